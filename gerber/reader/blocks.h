// The pieces of the Gerber import that look at files as a whole: telling
// Gerber files from aperture lists and other files, the dialect search,
// cutting a file into blocks, the auto-scale step and the report file.
#pragma once

#include <string>
#include <string_view>

#include "gerber/reader/charsource.h"
#include "gerber/reader/readstate.h"

namespace vorplex {

// True when one of the first 10 lines of the file (pieces of at most 199
// characters) holds one of "G04", "G54", "%AM", "D02", "D03", "%ADD", "G4",
// "D2*", "D3*".  A file that cannot be opened has no sign.
bool HasGerberSign(const std::string& path);
bool HasGerberSign(GerberCharSource& source);

// True when the path names a file that the Gerber import leaves out.
bool DroppedByName(const std::string& path, bool hasSign);

// The dialect of the file from its first 100 lines (at most 127
// characters): 1 for a line beginning "%FS", 2 for one beginning "G04%",
// the first hit deciding; 0 otherwise.
int DetectGerberDialect(const std::string& path);
int DetectGerberDialect(GerberCharSource& source);

// Reads the next block into the state's block buffer.  Returns 1 when a
// block of 2 to 199 characters is there (position 0), 0 when a block was
// read and is not to be parsed (one character, or 200 and more, which also
// loses the character after it), -1 at the end of the file.
int ReadNextBlock(GerberCharSource& source, char endOfBlock, char secondTerminator, GerberReadState& state);

// The auto-scale step (0 none, 1..3) for extents of w by h inches and the
// quick-load size q.
int AutoScaleStep(double w, double h, double q);

// The text of GERBREAD.ERR for the log (the log cut to 5000 characters),
// with LF line ends; WriteGerberReadReport writes it with CR LF.
std::string GerberReadReportText(std::string_view log);
bool WriteGerberReadReport(const std::string& path, std::string_view log);

}  // namespace vorplex
