// The HPGL and HP-GL/2 reader behind Lunsplot.so: a plot file's bytes
// become lines, arcs, circles and labels in plotter units (1/1016 inch),
// each with its pen.  The reader never fails on a file: what it cannot
// read it skips up to the next command.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lunsplot {

// Plotter units per centimetre and per inch.
inline constexpr double kUnitsPerCm = 400.0;
inline constexpr double kUnitsPerInch = 1016.0;
// Every coordinate handed out stays within this many plotter units of 0.
inline constexpr double kCoordinateLimit = 1e9;
// A label longer than this is cut.
inline constexpr size_t kMaxLabelChars = 255;
// Entities of one file at most; the rest of the file is not read.
inline constexpr size_t kMaxEntities = 8'000'000;

enum EntityKind : int { kLine = 0, kArc = 1, kCircle = 2, kLabel = 3 };

struct PlotEntity {
  int kind = kLine;
  // Line: from (x1, y1) to (x2, y2).  Arc and circle: centre (x1, y1).
  // Label: start of its baseline at (x1, y1), its length along the
  // baseline in x2 and the height of its characters in y2.
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double radius = 0;
  // Arc: counter-clockwise from angle1 to angle2 (degrees, angle1 in
  // [0, 360), angle2 above it by less than 360).  Label: its direction.
  double angle1 = 0, angle2 = 0;
  int pen = 1;
  std::string text;  // label only
};

// Reads a whole plot.  `truncated` (when given) tells whether the entity
// limit stopped the read.
std::vector<PlotEntity> ReadPlot(std::string_view bytes, bool* truncated = nullptr);

// HP-GL/2 encoded numbers of PE: the value of the digits from `pos` on
// in base 64 (or 32 in seven-bit mode), sign in the lowest bit, divided by
// 2^fractionBits.  False (pos unmoved) when no digit is there; a number
// whose terminating digit is missing ends with the data.
bool DecodePeNumber(std::string_view data, size_t& pos, bool sevenBit, int fractionBits, double* value);

}  // namespace lunsplot
