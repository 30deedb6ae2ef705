// Excellon rout/mill output: the program of one layer (or of all) with
// its drill objects and rout paths, tool by tool (nc/millwrite.cpp), and
// the header the export dialog offers for it.
//
// Like the drill program it is built in the document's output text and
// written through a temporary file put in place at the end, so a failed or
// cancelled write leaves the target as it was.
#pragma once

#include <string>

namespace vorplex {

class COrvaneDoc;

// The header of the rout export for a number format of its own over the
// document's tool table: "G92", "M48", the unit line, "FMAT,2", a
// "CP,<tool>,<compensation>" line per tool with a compensation, one line
// per tool with a size, "DETECT,ON", "%"; lines end in CR LF.
std::string RoutHeaderText(const COrvaneDoc& doc, int lead, int trail, int units, int zero);

// The rout/mill program of layer nLayer (0: every layer): the header
// without its CR characters, then pass 0 (objects without vertices) and
// pass 1 (paths), each tool by tool in the document's NC order, and M30.
// bStepRepeatCodes keeps repeat definitions as M25 blocks.  The caller
// sets the number format and the export scale.  True when the file was
// written.
bool WriteMillFile(COrvaneDoc& doc, int nLayer, bool bStepRepeatCodes, const std::string& strHeader,
                   const std::string& strPath);

// What the last WriteMillFile did besides the file: the objects written per
// tool, the definitions written unexpanded, the objects left out for want
// of a tool.
struct MillWriteResult {
  bool written = false;
  bool cancelled = false;
  long counts[100] = {};
  int badDefinitions = 0;
  long unbound = 0;
};
const MillWriteResult& LastMillWrite();

}  // namespace vorplex
