// The subcommand table of camdrive.  Each subcommand lives in its own
// source file and registers itself with a static CamdriveCommand.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vorplex {
class COrvaneDoc;
namespace ui {
class HeadlessHost;
}
}  // namespace vorplex

namespace camdrive {

using CommandFn = std::function<int(const std::vector<std::string>& args)>;

struct Command {
  const char* name;
  const char* usage;    // arguments, e.g. "FILE.cam"
  const char* summary;  // one line for --help
  CommandFn run;
};

// Adds a subcommand; called from static registrars.
void RegisterCommand(const Command& cmd);
const std::vector<Command>& Commands();

// Prints "camdrive: <message>" on stderr and returns the exit code 2 for
// bad usage, 1 for a failed operation.
int UsageError(const std::string& message);
int Failure(const std::string& message);

// Reads Gerber files into a new document as the program's import does,
// with the profile's import format; dialect -1 detects each file's.
void ImportGerberFiles(vorplex::COrvaneDoc& doc, const std::vector<std::string>& files, int dialect,
                       bool freshDocument = true);

// The kinds of file `camdrive import` reads; DetectImportKind tells them
// by content: DWG ("AC10" at byte 0), binary DXF (the reader's sentinel),
// ASCII DXF (a 0/SECTION or 999 group pair at the start), Excellon (M48,
// or a tool definition T..C before the first coordinate), HPGL (a
// two-letter mnemonic after PCL/PJL escapes and blanks), else Gerber.
enum ImportKind : int { kKindGerber, kKindDrill, kKindRout, kKindDxf, kKindDwg, kKindHpgl };
int DetectImportKind(const std::string& path);
// The last two tests of DetectImportKind: drill, HPGL or Gerber.
int DetectPlotOrDrill(const std::string& path);

// What the drawing imports of one run did, per entity type code (31 for
// any other code).
struct DrawingImportTotals {
  long converted[32] = {};
  long skipped[32] = {};
  long awaiting[32] = {};
  int files = 0;
  int refused = 0;
  double ucsShiftX = 0.0, ucsShiftY = 0.0;  // mils taken off the origin for the UCS
};
// Imports one drawing with the first selection of the import dialog and
// every question answered by default; units 0..5 and a non-empty scale
// replace the selection's.  An ASCII DXF whose name does not end ".dxf"
// is read through a symbolic link in a private temporary folder.
bool ImportDrawingFile(vorplex::COrvaneDoc& doc, const std::string& path, int kind, int units,
                       const std::string& scale, DrawingImportTotals& totals);
// The entity type names of the reader's codes ("OTHER" for 31).
const char* DrawingTypeName(int type);

// How LoadInputs reads inputs that are not one *.cam database.
enum InputFiles : int {
  kInputDatabase,  // the one input is a database, whatever its name
  kInputGerber,    // Gerber files into a new document, with the profile's import format
  kInputDrill,     // Excellon files into a new document, as the drill import reads them by default
  kInputRout,      // the same as rout files
};
// The one input loader of the commands: one *.cam database opened into
// the document, else the files read as `kind` says.  False when the
// database or one of the NC files cannot be read.
bool LoadInputs(vorplex::COrvaneDoc& doc, const std::vector<std::string>& inputs, InputFiles kind = kInputGerber);
// The messages the host showed, on stderr ("camdrive: message: ...").
void PrintMessages(const vorplex::ui::HeadlessHost& host);

// A new document that lives until the process ends: a command that reads
// a large board leaves its objects to the system at exit instead of freeing
// them one by one.  It stays reachable, so leak checks stay quiet.
vorplex::COrvaneDoc& DocumentUntilExit();

struct CommandRegistrar {
  explicit CommandRegistrar(const Command& cmd) { RegisterCommand(cmd); }
};

}  // namespace camdrive
