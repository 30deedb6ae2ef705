// The start files and Gerber Quick Load without windows: the AUTOVIEW and
// RFQVIEW readers, the check that keeps folders, pipes and devices away from
// the import, the file list of a Quick Load folder and the Quick Load run
// itself.  The commands run the program's own dialogs; a test may put a
// script of its own in their place.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gerber/reader/numformat.h"
#include "platform/regularfile.h"

namespace vorplex {

class COrvaneDoc;
class CommandTarget;

inline constexpr int kGerberQuickLoadCommand = 32924;  // File > Import > Gerber Quick Load...
inline constexpr int kImportGerberCommand = 32774;     // File > Import > Gerber...
// The document's Gerber import commands and File > Export > Gerber... on
// its command target.
void RegisterGerberCommands(CommandTarget& target, COrvaneDoc& doc);

// An AUTOVIEW file: dialect (0 RS-274-D, 1 RS-274-X, 2 Fire9000), digits,
// units and up to 100 Gerber paths ('\' turned into '/').
struct AutoViewList {
  int dialect = 0;
  NumberFormat format;
  std::vector<std::string> paths;
};
// False when the file cannot be opened or line 1, 2 or 3 is refused.
bool ReadAutoViewFile(const std::string& path, AutoViewList& out, bool* opened = nullptr);

// The folder an RFQVIEW file names: its first line (at most 244
// characters), blanks cut from both ends.  "" when the file cannot be read.
std::string ReadRfqViewFolder(const std::string& path);

// The files a Quick Load of `folder` lists: regular files, no dot files,
// sorted without regard to case.
std::vector<std::string> QuickLoadFileList(const std::string& folder);

// What the Quick Load dialog hands back on OK.
struct QuickLoadChoice {
  std::string folder;              // ends without '/'
  std::vector<std::string> files;  // names in the folder
  NumberFormat format;
  int newline = 0;        // 1: a line end closes a Gerber block
  int endOfBlock = '*';
  int arc360 = 0;
  std::string wizardRule;  // "Auto-Detect Apertures" or a template name
};
// The dialog: filled by the caller, returns false on Cancel.  Null puts
// the Quick Load dialog (CQuickLoad) back.
using QuickLoadDialog = std::function<bool(COrvaneDoc& doc, QuickLoadChoice& choice)>;
void SetQuickLoadDialog(QuickLoadDialog dialog);

// The dialog's starting values: the document's read options, the profile's
// "Lead", "Units", "Type", "Zero" and always three decimals.
QuickLoadChoice QuickLoadDefaults(const COrvaneDoc& doc);
// Steps 3 to 5 of Quick Load on a choice: the files into free layers,
// the options into the document, one import run.
void ApplyGerberQuickLoad(COrvaneDoc& doc, const QuickLoadChoice& choice);
// File > Import > Gerber Quick Load...: the dialog on the current folder,
// then ApplyGerberQuickLoad.  False when the dialog was cancelled.
bool OnGerberQuickLoad(COrvaneDoc& doc);
inline bool StartGerberQuickLoad(COrvaneDoc& doc) { return OnGerberQuickLoad(doc); }

// What the Import Gerber dialog shows and hands back on OK.
struct ImportGerberChoice {
  std::string aptFile;             // aperture list for RS-274-D
  int gerberType = 0;              // GerberFormat
  NumberFormat format;             // via "&Settings..."
  int autoDetect = 1;              // "&Auto Detect Gerber Formats"
  std::string wizardRule = "Auto-Detect Apertures";
  int newline = 0;
  int endOfBlock = '*';
  int arc360 = 0;
  std::string aptFilter = "*.LST";  // the aperture file picker's pattern
};
// The dialog: returns false on Cancel.  Null puts the Import Gerber
// dialog (CImportGerb) back.
using ImportGerberDialog = std::function<bool(COrvaneDoc& doc, ImportGerberChoice& choice)>;
void SetImportGerberDialog(ImportGerberDialog dialog);
// File > Import > Gerber...: the files into free layers, the dialog, one
// import run.  Cancel in the dialog takes back the layer names just
// written, so no later import reads files the user turned down.
bool OnImportGerber(COrvaneDoc& doc);

// The stored Gerber import and export defaults the Import/Export
// preferences edit (sections "GerberImportSettings" and
// "GerberExportSettings"): loaded when the dialog opens, written on OK.
struct ImportExportPrefs {
  int importType = 0;
  NumberFormat importFormat;
  std::string gerberExtension;
  std::string aptExtension;
  std::string quickSize;  // inches, stored as typed
  int newline = 1;
  std::string endString = "*";
  int arc360 = 0;
  int exportType = 1;
  NumberFormat exportFormat;
  int optimize = 0;

  void Load();
  void Save() const;
};
// The dialect buttons' texts: 0 "RS274-D", 1 "RS274-X", 2 "Fire9000".
const char* PrefsDialectText(int gerberFormat);

// The advanced export options, section "GerbExAdvanced"; written as soon
// as their own dialog ends with OK.
struct GerbExAdvancedPrefs {
  int step = 0, composite = 0, circular = 0, fireRes = 0, vector = 0;
  void Load();
  void Save() const;
};

// "Aperture &Header...": the program folder's APTHEAD.TXT (found without
// regard to case), created empty when missing, opened in the text viewer.
// The path that was opened, "" when it could not be created.
std::string OpenApertureHeader();

}  // namespace vorplex
