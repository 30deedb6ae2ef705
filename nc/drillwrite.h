// Excellon drill output: the header layout, the drill program of one layer
// (COrvaneDoc::WriteDrillFile, nc/drillwrite.cpp) with the report beside
// it, the NC header files (*.hdr) read into a header text, and the NC
// reports of the whole document (nc/ncreports.cpp).
//
// The program is built in the document's output text and written through a
// temporary file put in place at the end, so a failed or cancelled write
// leaves the target as it was.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorplex {

class COrvaneDoc;

// The header layout of BuildDrillHeader for a number format of its own
// (integer and decimal digits, units 0 inch / 1 mm, zero suppression 0
// leading / 1 trailing / 2 none) over the document's tool table: "G92",
// "M48", the unit line, "FMAT,2", one line per tool with a size,
// "DETECT,ON", "%"; lines end in CR LF.
std::string DrillHeaderText(const COrvaneDoc& doc, int lead, int trail, int units, int zero);
// The same, with bCompensation a "CP,<tool>,<compensation>" line for each
// tool with a compensation before the tool lines (the rout header).
std::string NcHeaderText(const COrvaneDoc& doc, int lead, int trail, int units, int zero, bool bCompensation);

// Whole micro-inches of a coordinate, truncated toward zero and kept in
// the int range; a value within a millionth of a whole one is taken as
// that one, so the arithmetic noise of a computed point costs no unit.
int NcMicro(double v);
class BeamList;
class COrvaneBeam;
// The record of a drilled circle (G84, from the arc that holds vertex 3),
// a drilled slot (G85) or drill text (M97/M98 with its position, from the
// group head; its strokes write nothing) appended to record in the number
// format; false for any other path, which the caller writes its own way.
bool AppendNcShapeRecord(COrvaneDoc& doc, const COrvaneBeam* b, std::string& record);
// The counts and steps of a step-and-repeat definition's text; false when
// it does not read as five numbers (index, nx, ny, dx, dy in inches).
bool ReadNcStepRepeat(const COrvaneDoc& doc, int def, int& nx, int& ny, double& dx, double& dy);

// The objects an NC output writes, those of `onLayer` in source order: with
// repeat codes each as it stands; without, a repeat definition is replaced
// by its copies (expanded once, the copies owned by `copies`), and one that
// does not read is written as it stands and counted once (-1 in expanded,
// badDefinitions).
std::vector<COrvaneBeam*> CollectNcPending(COrvaneDoc& doc, const BeamList& source,
                                           const std::function<bool(const COrvaneBeam*)>& onLayer,
                                           bool bStepRepeatCodes, BeamList& copies,
                                           std::unordered_map<int, int>& expanded, int& badDefinitions);

// The step-and-repeat block an NC output has open (M25 written, its
// repeat codes still to come).
struct NcStepRepeatBlock {
  int def = 0, nx = 0, ny = 0;
  double dx = 0.0, dy = 0.0;
  bool IsOpen() const { return nx != 0 && ny != 0; }
};
// Before an object of definition nStepRepeat is written with repeat codes:
// the open block is closed with its codes when the object leaves it, and
// the object's own block opened (M25) when its definition reads.  An
// unreadable definition is counted once (-1 in expanded, badDefinitions)
// and its objects are written where they stand.
void StepNcStepRepeatBlock(COrvaneDoc& doc, NcStepRepeatBlock& block, int nStepRepeat,
                           std::unordered_map<int, int>& expanded, int& badDefinitions);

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
