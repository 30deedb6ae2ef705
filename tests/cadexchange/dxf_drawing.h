// A small ASCII DXF drawing built group by group for the import tests:
// layer rows, text styles, the UCS origin, blocks and the model-space
// entities.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/drawingreader/test_files.h"

namespace dxfdrawing {

using tolvex_test::DxfBuilder;

// Turns a few settings into the text of a small DXF drawing. A test fills in layers, fonts, an
// origin and callbacks, then Text() writes the sections in a fixed order and hands the same
// builder to each callback where its groups belong. Layer 0 is in the list from the start, so
// further layers are pushed behind it.
struct Drawing {
  std::vector<std::pair<std::string, int>> layers{{"0", 7}};
  std::vector<std::string> styleFonts;
  double ucs[3] = {0, 0, 0};
  bool ucsGiven = false;
  std::vector<std::function<void(DxfBuilder&)>> blocks;
  std::function<void(DxfBuilder&)> entities;

  std::string Text() const {
    DxfBuilder b;
    b.Section("HEADER").G(9, "$ACADVER").G(1, "AC1009");
    // Without ucsGiven the variable is left out, which is a different drawing from one whose
    // origin is given as 0,0,0.
    if (ucsGiven) b.G(9, "$UCSORG").Point(10, ucs[0], ucs[1], ucs[2]);
    b.EndSection();
    b.Section("TABLES").G(0, "TABLE").G(2, "LAYER").G(70, std::to_string(layers.size()));
    for (const auto& [name, colour] : layers)
      b.G(0, "LAYER").G(2, name).G(70, "0").G(62, std::to_string(colour)).G(6, "CONTINUOUS");
    b.G(0, "ENDTAB");
    if (!styleFonts.empty()) {
      b.G(0, "TABLE").G(2, "STYLE").G(70, std::to_string(styleFonts.size()));
      int n = 0;
      // Style names count up with the list, so the second font belongs to style S1.
      for (const std::string& font : styleFonts)
        b.G(0, "STYLE").G(2, "S" + std::to_string(n++)).G(70, "0").G(40, 0.0).G(41, 1.0).G(50, 0.0).G(71, "0")
            .G(42, 0.2).G(3, font).G(4, "");
      b.G(0, "ENDTAB");
    }
    b.EndSection();
    b.Section("BLOCKS");
    for (const auto& block : blocks) block(b);
    b.EndSection();
    b.Section("ENTITIES");
    if (entities) entities(b);
    b.EndSection().Eof();
    return b.Ascii();
  }
};

}  // namespace dxfdrawing
