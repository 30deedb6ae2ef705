// The step-and-repeat records of a database.  A definition
// (`COrvaneDoc::m_astrStepRepeat`, entry 0 an empty placeholder) is
// "<index>,<nx>,<ny>,<dx>,<dy>" with the steps in inches; its extent record
// (`m_astrStepRepeatExtent`) is "<nx>,<ny>,<dx>,<dy>,<x1>,<y1>,<x2>,<y2>" with
// the steps in thousandths and the block's box in object units.  Both are kept
// as text in the database; these records read and write that text.
//
// Header-only over platform/format.h, so the Gerber reader core, which links
// only the platform, writes the definitions it reads the same way.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/format.h"

namespace vorplex {

struct StepRepeatDef {
  int index = 0;  // the definition's own number
  int nx = 0;     // copies along x and y
  int ny = 0;
  double dx = 0.0;  // step between copies, inches
  double dy = 0.0;

  // The record read from its first five fields (what follows them is not
  // read); nothing when they do not read.
  static std::optional<StepRepeatDef> Parse(const std::string& text) {
    StepRepeatDef d;
    if (StrScan(text.c_str(), "%d,%d,%d,%lf,%lf", &d.index, &d.nx, &d.ny, &d.dx, &d.dy) != 5) return std::nullopt;
    return d;
  }
  std::string Format() const { return StrFormat("%d,%d,%d,%lf,%lf", index, nx, ny, dx, dy); }
};

// Definition nDef of a table of definitions; nothing when nDef is outside
// the table or its text does not read.
inline std::optional<StepRepeatDef> StepRepeatAt(const std::vector<std::string>& defs, int nDef) {
  if (nDef < 0 || nDef >= static_cast<int>(defs.size())) return std::nullopt;
  return StepRepeatDef::Parse(defs[static_cast<size_t>(nDef)]);
}

struct StepRepeatExtent {
  int nx = 0;  // copies along x and y
  int ny = 0;
  int dx = 0;  // step between copies, thousandths of an inch
  int dy = 0;
  int x1 = 0;  // the block's box: left, bottom, right, top
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;

  static std::optional<StepRepeatExtent> Parse(const std::string& text) {
    StepRepeatExtent e;
    if (StrScan(text.c_str(), "%d,%d,%d,%d,%d,%d,%d,%d", &e.nx, &e.ny, &e.dx, &e.dy, &e.x1, &e.y1, &e.x2, &e.y2) != 8)
      return std::nullopt;
    return e;
  }
  std::string Format() const { return StrFormat("%d,%d,%d,%d,%d,%d,%d,%d", nx, ny, dx, dy, x1, y1, x2, y2); }
};

}  // namespace vorplex
