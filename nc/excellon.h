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

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gerber/reader/numformat.h"

namespace vorplex {

class COrvaneDoc;

// A coordinate number of the file in millionths of the file's unit, by the
// document's number format (zero suppression 1: the digits are the leading
// ones of integer + decimal digits, a minus sign taking one character).  A
// decimal point is not handled here.
int ParseNcNumber(const COrvaneDoc& doc, const std::string& text);

// The step-and-repeat copies one call makes at most; further copies are cut
// and the repeat line is logged once with @@3.
constexpr long kMaxRepeatCopies = 250000;
// Nested step-and-repeat blocks counted at most; deeper M25 lines are logged.
constexpr int kMaxRepeatNesting = 64;

// What the last call of ReadExcellonFiles counted besides the objects: the
// drill texts made into text groups (M97/M98 lines whose text was drawn
// whole) and the step-and-repeat copies it had to cut.
struct ExcellonReadResult {
  long texts = 0;
  long copiesCut = 0;
};
const ExcellonReadResult& LastExcellonRead();

// The reader over the bytes of one file already loaded (the fuzz target and
// the tests use it): the document's layer `layer` is filled as one file of
// a call; `name` names it in the log.  Returns 1.
int ReadExcellonBytes(COrvaneDoc& doc, std::string_view bytes, const std::string& name, double defaultSize,
                      int layer, int layerType);

// The number format a drill or rout file states in its header, where it
// states one: digits from a ";FILE_FORMAT=i:d" comment or from the format
// of an INCH/METRIC line ("METRIC,TZ,000.000"), the unit and the zeros
// from that line (",LZ": leading zeros kept, so trailing ones are left
// out; ",TZ" the other way round).  Blanks and case do not matter; the
// header ends at the first coordinate line or at "%" after "M48".
struct StatedNcFormat {
  std::optional<int> lead, trail, units, zero;
  bool Any() const { return lead || trail || units || zero; }
  // The stated fields laid over `format`.
  void ApplyTo(NumberFormat& format) const;
};
StatedNcFormat ReadStatedNcFormat(std::string_view head);
// The same, of the first 64 KB of a file; nothing stated when it cannot be
// read.
StatedNcFormat ReadStatedNcFormatOfFile(const std::string& path);

}  // namespace vorplex
