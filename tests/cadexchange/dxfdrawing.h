// Small drawings written group by group for the import tests: layer rows,
// text styles, the UCS origin, blocks and the model-space entities.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/drawingreader/test_files.h"

namespace dxfdrawing {

using tolvex_test::DxfBuilder;

// A drawing: layer rows, text styles, the UCS origin, blocks and the
// model-space entities.
struct Drawing {
  std::vector<std::pair<std::string, int>> layers{{"0", 7}};
  std::vector<std::string> styleFonts;
  double ucs[3] = {0, 0, 0};
  bool ucsGiven = false;
  std::string version = "AC1009";
  bool completeTables = true;  // false: without LTYPE and DIMSTYLE
  std::vector<std::function<void(DxfBuilder&)>> blocks;
  std::function<void(DxfBuilder&)> entities;

  std::string Text() const {
    DxfBuilder b;
    b.Section("HEADER").G(9, "$ACADVER").G(1, version);
    if (ucsGiven) b.G(9, "$UCSORG").Point(10, ucs[0], ucs[1], ucs[2]);
    b.EndSection();
    b.Section("TABLES").G(0, "TABLE").G(2, "LAYER").G(70, std::to_string(layers.size()));
    for (const auto& [name, colour] : layers)
      b.G(0, "LAYER").G(2, name).G(70, "0").G(62, std::to_string(colour)).G(6, "CONTINUOUS");
    b.G(0, "ENDTAB");
    // The style, line-type and dimension-style tables are always there
    // (perhaps empty), so that the import never reads a repaired copy.
    b.G(0, "TABLE").G(2, "STYLE").G(70, std::to_string(styleFonts.size()));
    int n = 0;
    for (const std::string& font : styleFonts)
      b.G(0, "STYLE").G(2, "S" + std::to_string(n++)).G(70, "0").G(40, 0.0).G(41, 1.0).G(50, 0.0).G(71, "0")
          .G(42, 0.2).G(3, font).G(4, "");
    b.G(0, "ENDTAB");
    if (completeTables) {
      b.G(0, "TABLE").G(2, "LTYPE").G(70, "0").G(0, "ENDTAB");
      b.G(0, "TABLE").G(2, "DIMSTYLE").G(70, "0").G(0, "ENDTAB");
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

inline void Line(DxfBuilder& b, const std::string& layer, double x1, double y1, double x2, double y2) {
  b.G(0, "LINE").G(8, layer).Point(10, x1, y1, 0).Point(11, x2, y2, 0);
}
inline void Arc(DxfBuilder& b, const std::string& layer, double cx, double cy, double r, double a0, double a1) {
  b.G(0, "ARC").G(8, layer).Point(10, cx, cy, 0).G(40, r).G(50, a0).G(51, a1);
}
inline void Block(DxfBuilder& b, const std::string& name, double bx, double by, const std::function<void(DxfBuilder&)>& body) {
  b.G(0, "BLOCK").G(8, "0").G(2, name).G(70, "0").Point(10, bx, by, 0).G(3, name);
  if (body) body(b);
  b.G(0, "ENDBLK").G(8, "0");
}
inline void Insert(DxfBuilder& b, const std::string& layer, const std::string& block, double x, double y, double scale = 1,
            double rot = 0) {
  b.G(0, "INSERT").G(8, layer).G(2, block).Point(10, x, y, 0).G(41, scale).G(42, scale).G(43, scale).G(50, rot);
}

}  // namespace dxfdrawing
