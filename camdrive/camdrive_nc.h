// camdrive's import of Excellon drill and rout files (camdrive/import_nc.cpp).
#pragma once

#include <string>
#include <vector>

#include "camdrive/camdrive.h"
#include "platform/ui/uihost.h"

namespace camdrive {

// The number format and default tool size of the --nc-* options; the
// defaults are those of the import dialogs (2.3 Trailing Abs Inch).
struct NcImportOptions {
  int lead = 2, trail = 3, units = 0, zero = 1;
  // Given on the command line: a drill file's stated format does not
  // replace these.
  bool digitsGiven = false, unitsGiven = false, zeroGiven = false;
  double toolSize = 0;  // 0: the dialog's default (0.032 in drill, 0.093 in rout)
};
// Takes one --nc-format, --nc-units, --nc-zero or --tool-size value; false
// with the usage text in `error` for a bad one.
bool ParseNcOption(const std::string& option, const std::string& value, NcImportOptions& o, std::string& error);
// Reads the files as the drill (or rout) import does, a new layer each,
// with the number format set for the read and restored after it (for
// drill files, what the first file stating its format states, where the
// command line did not give it); the
// report goes to the current folder when something was complained about.
// The read log is appended to `log`.  The files read.
int ImportNcFiles(vorplex::COrvaneDoc& doc, const std::vector<std::string>& files, bool rout,
                  const NcImportOptions& o, std::string& log);
// Per NC layer the objects by NC code, the tools, the complaints.
void PrintNcSummary(const vorplex::COrvaneDoc& doc, const std::string& log);

}  // namespace camdrive
