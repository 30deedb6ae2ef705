// Excellon drill output: the header layout, the drill program of one layer
// (COrvaneDoc::WriteDrillFile, nc/drillwrite.cpp) with the report beside
// it, the NC header files (*.hdr) read into a header text, and the NC
// reports of the whole document (nc/ncreports.cpp).
//
// The program is built in the document's output text and written through a
// temporary file put in place at the end, so a failed or cancelled write
// leaves the target as it was.
#pragma once

#include <string>
#include <string_view>

namespace vorplex {

class COrvaneDoc;

// The header layout of BuildDrillHeader for a number format of its own
// (integer and decimal digits, units 0 inch / 1 mm, zero suppression 0
// leading / 1 trailing / 2 none) over the document's tool table: "G92",
// "M48", the unit line, "FMAT,2", one line per tool with a size,
// "DETECT,ON", "%"; lines end in CR LF.
std::string DrillHeaderText(const COrvaneDoc& doc, int lead, int trail, int units, int zero);

// The text of a header file as the export dialogs show it: LF becomes
// CR LF, TAB five spaces, other codes below 32 a space; codes from 128 a
// space when `highToSpace` (the drill dialog), else kept (the rout dialog).
std::string NcHeaderFileText(std::string_view bytes, bool highToSpace);

// The name of the report beside a drill file: its extension replaced by
// ".rpt" ("board.drl" gives "board.rpt", "ab" gives "ab.rpt").
std::string DrillReportName(const std::string& file);

// What the last WriteDrillFile did besides the file: the objects written
// per tool (0..99), the definitions written unexpanded because their text
// does not read as five numbers, the objects left out for want of a tool.
struct DrillWriteResult {
  bool written = false;
  bool cancelled = false;
  long counts[100] = {};
  int badDefinitions = 0;
  long unbound = 0;
};
const DrillWriteResult& LastDrillWrite();

}  // namespace vorplex
