// The Excellon drill and rout reader: COrvaneDoc::ReadExcellonFiles reads
// each file into a layer, line by line, deciding by the first character.
// Drill hits, drilled circles (G84) and slots (G85), routed circles
// (G32/G33), rout paths (G00..M16) and drill text (M97/M98) become NC
// objects; tool lines define and bind the tools of the NC tool table; and
// step-and-repeat blocks (M25 .. M01, M02 / R<n>M02 .. M08) are expanded
// into copies.  Nothing stops the read: every line the reader does not
// take goes to the document's import log with an "@@" tag.
//
// Coordinates are the file's integer counts (the value in the file's unit
// times 10^d, d the decimal digits of the document's number format) until
// the import commit turns them into micro-inches.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorplex {

class COrvaneDoc;

// A coordinate number of the file in millionths of the file's unit, by the
// document's number format (zero suppression 1: the digits are the leading
// ones of integer + decimal digits, a minus sign taking one character).  A
// decimal point is not handled here.
int ParseNcNumber(const COrvaneDoc& doc, const std::string& text);

// One drill-text line (M97 horizontal, M98 turned 1.5707 radians) as the
// reader found it: the text (without its line end), the position of the
// line after it in inches (file coordinates; a metric file's millimetres
// converted), the height in inches (8.2 times the tool diameter) and the
// code.
struct NcCannedText {
  std::string text;
  double x = 0.0, y = 0.0;  // inches
  double height = 0.0;      // inches
  double rotation = 0.0;    // radians
  int code = 0;             // 97 or 98
  int layer = 0;
};

// The step-and-repeat copies one call makes at most; further copies are cut
// and the repeat line is logged once with @@3.
constexpr long kMaxRepeatCopies = 250000;
// Nested step-and-repeat blocks counted at most; deeper M25 lines are logged.
constexpr int kMaxRepeatNesting = 64;

// What the last call of ReadExcellonFiles left besides the objects: the
// drill texts read (their glyphs are made by the drawing-text builder where
// one is linked) and the step-and-repeat copies it had to cut.
struct ExcellonReadResult {
  std::vector<NcCannedText> texts;
  long copiesCut = 0;
};
const ExcellonReadResult& LastExcellonRead();

// The reader over the bytes of one file already loaded (the fuzz target and
// the tests use it): the document's layer `layer` is filled as one file of
// a call; `name` names it in the log.  Returns 1.
int ReadExcellonBytes(COrvaneDoc& doc, std::string_view bytes, const std::string& name, double defaultSize,
                      int layer, int layerType);

}  // namespace vorplex
