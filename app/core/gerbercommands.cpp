/*
 * Runs the Gerber Quick Load and import commands, reads the small text files that describe a set
 * of layers, and loads and saves the import and export preferences. Both commands take one path: a
 * choice is filled from the document and the profile, a dialog edits it, the answer is copied into
 * the document's layer names and format fields, and then RunGerberImport is called. The fields
 * must therefore be set before that call. m_bQuickLoad carries the detection mode only for the
 * import and the view update, and is cleared after them.
 */
#include "app/core/gerbercommands.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

#include "app/core/exportdialogs.h"
#include "app/core/gerberdialogs.h"
#include "shell/commandtarget.h"
#include "document/orvanedoc.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/regularfile.h"
#include "platform/ui/uihost.h"

namespace vorplex {

namespace {

// Built on the first call, so it can be set at any time, even during static initialisation. While
// it is empty, OnImportGerber runs RunImportGerbDialog instead.
ImportGerberDialog& ImportDialog() {
  static ImportGerberDialog dialog;
  return dialog;
}

QuickLoadDialog& Dialog() {
  static QuickLoadDialog dialog;
  return dialog;
}

// One line as a 150-character buffer reads it: up to and including the
// line end, or 149 characters when the line is longer.
bool ReadBufferLine(FILE* f, std::string& line) {
  line.clear();
  int c = 0;
  // The length is tested before fgetc, so no character is lost at the limit: a line of 200
  // characters comes back as 149 and then 51.
  while (line.size() < 149 && (c = std::fgetc(f)) != EOF) {
    line.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  // A blank line still holds its '\n' and counts as read; false means end of input or a read
  // error.
  return !line.empty();
}

// The leading decimal number: blanks skipped, an optional sign, digits.
int LeadingInt(const std::string& s) {
  // Text without a number gives 0, and "12abc" gives 12. The clamp keeps the cast in range where
  // long is wider than int.
  const long v = std::strtol(s.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string CutTrailing(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

// The lines come in a fixed order: dialect, leading digits, trailing digits, units, then up to 100
// paths. Each step runs only if the one before it passed, and all of them end at the single
// fclose. After a failure `out` may be partly filled, so use it only when the result is true.
// `opened` lets the caller tell a file that could not be opened from one with bad contents.
bool ReadAutoViewFile(const std::string& path, AutoViewList& out, bool* opened) {
  if (opened) *opened = false;
  out = AutoViewList{};
  if (!IsRegularInput(path)) return false;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  if (opened) *opened = true;
  std::string line;
  // A line whose first character passes but whose number does not ("09",
  // "15") is refused too: such a dialect or digit count is none.
  bool ok = ReadBufferLine(f, line) && line[0] >= '0' && line[0] <= '4' && LeadingInt(line) <= 4;
  if (ok) {
    out.dialect = LeadingInt(line);
    // Dialects 3 and 4 are folded onto 1 and 2, so callers see only 0, 1 or 2.
    if (out.dialect == 3) out.dialect = 1;
    if (out.dialect == 4) out.dialect = 2;
    // The first character must itself be a digit from 1 to 6, so " 3" is refused although strtol
    // would skip the blank.
    ok = ReadBufferLine(f, line) && line[0] >= '1' && line[0] <= '6' && IsValidDigitCount(LeadingInt(line));
  }
  if (ok) {
    out.format.m_nLead = LeadingInt(line);
    ok = ReadBufferLine(f, line) && line[0] >= '1' && line[0] <= '6' && IsValidDigitCount(LeadingInt(line));
  }
  if (ok) {
    out.format.m_nTrail = LeadingInt(line);
    // Units are optional: a missing line, or one that starts with neither 0 nor 1, gives 0 and
    // does not fail the read. The line is used up either way, so paths start at the fifth line.
    out.format.m_nUnits = ReadBufferLine(f, line) && (line[0] == '0' || line[0] == '1') ? LeadingInt(line) : 0;
    out.format.m_nType = 0;
    out.format.m_nZero = 0;
    while (out.paths.size() < 100 && ReadBufferLine(f, line)) out.paths.push_back(PathToNative(CutTrailing(line)));
  }
  std::fclose(f);
  // True vouches for the dialect and digit lines only; the list of paths may be empty.
  return ok;
}

// Only the first line counts, up to 244 characters, with blanks cut from both ends.
std::string ReadRfqViewFolder(const std::string& path) {
  if (!IsRegularInput(path)) return "";
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return "";
  std::string line;
  int c = 0;
  while (line.size() < 244 && (c = std::fgetc(f)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
  std::fclose(f);
  // On a line of blanks `b` reaches line.size(), where substr is still valid and gives an empty
  // string.
  size_t b = 0;
  while (b < line.size() && IsBlank(line[b])) ++b;
  return PathToNative(CutTrailing(line.substr(b)));
}

std::vector<std::string> QuickLoadFileList(const std::string& folder) {
  // stat needs a real folder to join the name to, so an empty one becomes the current directory.
  std::string base = folder.empty() ? std::string(".") : folder;
  return FolderEntries(folder, [&base](const std::string& name) {
    if (name.empty() || name[0] == '.') return false;
    struct stat st {};
    // stat follows links: a link to a regular file is listed, while folders and dangling links are
    // left out.
    return ::stat(PathJoin(base, name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
  });
}

// The handlers keep a reference to `doc`, so the document must outlive the target's commands.
// Their results are dropped; a cancelled dialog is not reported to the target.
void RegisterGerberCommands(CommandTarget& target, COrvaneDoc& doc) {
  target.OnCommand(kGerberQuickLoadCommand, [&doc] { OnGerberQuickLoad(doc); });
  target.OnCommand(kImportGerberCommand, [&doc] { OnImportGerber(doc); });
  target.OnCommand(kExportGerberCommand, [&doc] { OnExportGerber(doc); });
}

void SetQuickLoadDialog(QuickLoadDialog dialog) { Dialog() = std::move(dialog); }

QuickLoadChoice QuickLoadDefaults(const COrvaneDoc& doc) {
  QuickLoadChoice c;
  c.folder = GetCurrentFolder();
  // The document stores the newline setting as 10 or 0, the dialog as 1 or 0; ApplyGerberQuickLoad
  // turns it back.
  c.newline = doc.m_nNewline != 0 ? 1 : 0;
  c.endOfBlock = doc.m_cEndOfBlock;
  c.arc360 = doc.m_b360Arc;
  c.format = LoadGerberImportFormat().format;
  c.format.m_nTrail = 3;  // Quick Load always starts from three decimals
  return c;
}

// Files go to the free layers in ascending order, and names already present are kept. With layers
// 1 and 3 taken, three files land on 2, 4 and 5. `next` is not advanced after a store, because the
// search loop then finds that layer taken and steps past it.
void ApplyGerberQuickLoad(COrvaneDoc& doc, const QuickLoadChoice& choice) {
  size_t next = 1;
  for (const std::string& name : choice.files) {
    while (next <= static_cast<size_t>(kMaxLayer) && !doc.m_astrLayerName[next].empty()) ++next;
    if (next > static_cast<size_t>(kMaxLayer)) break;  // no free layer: the rest is not imported
    doc.m_astrLayerName[next] = PathJoin(choice.folder, name);
  }
  doc.m_nNewline = choice.newline ? 10 : 0;
  doc.m_cEndOfBlock = choice.endOfBlock;
  doc.m_b360Arc = choice.arc360;
  doc.m_bQuickLoad = 1;
  doc.m_nGerberFormat = 0;
  doc.m_nIntDigits = choice.format.m_nLead;
  doc.m_nDecimals = choice.format.m_nTrail;
  doc.m_nUnits = choice.format.m_nUnits;
  doc.m_nCoordMode = choice.format.m_nType;
  doc.m_nZeroSuppression = choice.format.m_nZero;
  // The "Auto-Detect Apertures" entry is no template name; it is stored as an empty string.
  doc.m_strWizardTemplate = choice.wizardRule == "Auto-Detect Apertures" ? std::string() : choice.wizardRule;
  doc.RunGerberImport();
  doc.SetModifiedFlag(true);
  if (DocumentFrame* f = GetDocumentFrame()) f->UpdateAllViews(&doc);
  doc.m_bQuickLoad = 0;
}

bool OnGerberQuickLoad(COrvaneDoc& doc) {
  QuickLoadChoice choice = QuickLoadDefaults(doc);
  // Cleared before the dialog, so a template from an earlier import does not remain after Cancel
  // either.
  doc.m_strWizardTemplate.clear();
  const bool ok = Dialog() ? Dialog()(doc, choice) : RunQuickLoadDialog(doc, choice);
  if (!ok) return false;
  ApplyGerberQuickLoad(doc, choice);
  return true;
}

void SetImportGerberDialog(ImportGerberDialog dialog) { ImportDialog() = std::move(dialog); }

// The picked files are put on layers before the options dialog runs, because the dialog is given
// the document. The layers filled here are remembered in `written`, so that Cancel empties their
// names and leaves layers that were in use before alone.
bool OnImportGerber(COrvaneDoc& doc) {
  const std::string ext = GetProfileString("GerberImportSettings", "Extension", "*.GBR;*.GER;*.PHO");
  ui::FileDialogRequest req;
  req.open = true;
  req.multiSelect = true;
  req.title = "Select Gerber File(s) - use Shift or Ctrl for multiple files";
  req.filter = "Gerber File (" + ext + ") |" + ext + "| All Files (*.*) |*.*||";
  doc.m_strWizardTemplate.clear();
  ui::FileDialogResult picked = ui::Host().FileDialog(req);
  if (!picked.ok) return false;
  std::vector<size_t> written;
  for (size_t i = 0; i < picked.paths.size() && i < static_cast<size_t>(kMaxLayer); ++i) {
    // Asked again for each file, since the previous pass has just filled a layer. Zero or less
    // means that none is free, and the file is skipped.
    int layer = doc.FindFreeLayer(1);
    if (layer <= 0) continue;
    auto n = static_cast<size_t>(layer);
    doc.m_astrLayerName[n] = picked.paths[i];
    doc.m_anLayerHidden[n] = 0;
    doc.m_nCurrentLayer = layer;
    written.push_back(n);
  }
  doc.m_bQuickLoad = 0;
  const GerberImportFormat profile = LoadGerberImportFormat();
  // The stored profile replaces the document's format before the dialog opens, so the dialog
  // starts from the preferences and not from the last import.
  doc.m_nGerberFormat = profile.gerberType;
  doc.m_nIntDigits = profile.format.m_nLead;
  doc.m_nDecimals = profile.format.m_nTrail;
  doc.m_nUnits = profile.format.m_nUnits;
  doc.m_nCoordMode = profile.format.m_nType;
  doc.m_nZeroSuppression = profile.format.m_nZero;
  ImportGerberChoice c;
  c.aptFile = doc.m_strApertureListFile;
  c.gerberType = doc.m_nGerberFormat;
  c.format = profile.format;
  c.aptFilter = GetProfileString("GerberImportSettings", "AptExtension", "*.LST;*.APT;*.APR;*.REP");
  c.newline = doc.m_nNewline != 0 ? 1 : 0;
  c.endOfBlock = doc.m_cEndOfBlock;
  c.arc360 = doc.m_b360Arc;
  const bool ok = ImportDialog() ? ImportDialog()(doc, c) : RunImportGerbDialog(doc, c);
  if (!ok) {
    for (size_t n : written) doc.m_astrLayerName[n].clear();
    return false;
  }
  doc.m_strApertureListFile = c.aptFile;
  doc.m_strWizardTemplate = c.wizardRule == "Auto-Detect Apertures" ? std::string() : c.wizardRule;
  doc.m_nGerberFormat = c.gerberType;
  doc.m_nIntDigits = c.format.m_nLead;
  doc.m_nDecimals = c.autoDetect ? 3 : c.format.m_nTrail;  // detection starts from three decimals
  doc.m_nUnits = c.format.m_nUnits;
  doc.m_nCoordMode = c.format.m_nType;
  doc.m_nZeroSuppression = c.format.m_nZero;
  doc.m_nNewline = c.newline ? 10 : 0;
  doc.m_cEndOfBlock = c.endOfBlock;
  doc.m_b360Arc = c.arc360;
  // With detection on, the import runs under the same flag as Quick Load.
  doc.m_bQuickLoad = c.autoDetect;
  doc.RunGerberImport();
  doc.SetModifiedFlag(true);
  if (DocumentFrame* f = GetDocumentFrame()) f->UpdateAllViews(&doc);
  doc.m_bQuickLoad = 0;
  // The setting holds for this import only; the next dialog starts with it off unless something
  // sets it again.
  doc.m_b360Arc = 0;
  return true;
}

namespace {
// Section names of the stored profile. Renaming one, or a key below, makes settings already saved
// fall back to their defaults.
constexpr const char* kImport = "GerberImportSettings";
constexpr const char* kExport = "GerberExportSettings";
constexpr const char* kAdvanced = "GerbExAdvanced";

// Import and export use the same keys and differ only by section. Defaults apply key by key, so a
// section holding only "Lead" = 2 loads as 2.4 digits.
NumberFormat LoadFormat(const char* section) {
  NumberFormat f;
  f.m_nLead = GetProfileInt(section, "Lead", 3);
  f.m_nTrail = GetProfileInt(section, "Trail", 4);
  f.m_nUnits = GetProfileInt(section, "Units", 0);
  f.m_nType = GetProfileInt(section, "Type", 0);
  f.m_nZero = GetProfileInt(section, "Zero", 0);
  return f;
}

// Must write the same keys that LoadFormat reads.
void SaveFormat(const char* section, const NumberFormat& f) {
  WriteProfileInt(section, "Lead", f.m_nLead);
  WriteProfileInt(section, "Trail", f.m_nTrail);
  WriteProfileInt(section, "Units", f.m_nUnits);
  WriteProfileInt(section, "Type", f.m_nType);
  WriteProfileInt(section, "Zero", f.m_nZero);
}
}  // namespace

void ImportExportPrefs::Load() {
  // Read through the loader that the import commands use, so the preferences show what an import
  // will start from. Save writes these values itself and has to stay in step with that loader.
  const GerberImportFormat in = LoadGerberImportFormat();
  importType = in.gerberType;
  importFormat = in.format;
  gerberExtension = GetProfileString(kImport, "Extension", "*.GBR;*.GER;*.PHO");
  aptExtension = GetProfileString(kImport, "AptExtension", "*.LST;*.APT;*.APR;*.REP");
  quickSize = GetProfileString(kImport, "GerberQuickSize", "27.5");
  newline = GetProfileInt(kImport, "Newline", 0);
  endString = GetProfileString(kImport, "EndString", "*");
  arc360 = GetProfileInt(kImport, "360Arc", 0);
  // With nothing saved the export dialect is 1, which PrefsDialectText shows as RS274-X.
  exportType = GetProfileInt(kExport, "GerberType", 1);
  exportFormat = LoadFormat(kExport);
  optimize = GetProfileInt(kExport, "Optimize", 1);
}

void ImportExportPrefs::Save() const {
  WriteProfileInt(kImport, "GerberType", importType);
  SaveFormat(kImport, importFormat);
  WriteProfileString(kImport, "Extension", gerberExtension);
  WriteProfileString(kImport, "AptExtension", aptExtension);
  WriteProfileString(kImport, "GerberQuickSize", quickSize);
  WriteProfileInt(kImport, "Newline", newline);
  WriteProfileString(kImport, "EndString", endString);
  WriteProfileInt(kImport, "360Arc", arc360);
  WriteProfileInt(kExport, "GerberType", exportType);
  SaveFormat(kExport, exportFormat);
  WriteProfileInt(kExport, "Optimize", optimize);
}

// Zero and any unknown value read as RS274-D. The results are string literals, so the caller may
// keep the pointer.
const char* PrefsDialectText(int gerberFormat) {
  switch (gerberFormat) {
    case 1:
      return "RS274-X";
    case 2:
      return "Fire9000";
    default:
      return "RS274-D";
  }
}

// All of these options are 0 until Save has stored something else.
void GerbExAdvancedPrefs::Load() {
  step = GetProfileInt(kAdvanced, "Step", 0);
  composite = GetProfileInt(kAdvanced, "Composite", 0);
  circular = GetProfileInt(kAdvanced, "Circular", 0);
  fireRes = GetProfileInt(kAdvanced, "FireRes", 0);
  vector = GetProfileInt(kAdvanced, "Vector", 0);
}

void GerbExAdvancedPrefs::Save() const {
  WriteProfileInt(kAdvanced, "Step", step);
  WriteProfileInt(kAdvanced, "Composite", composite);
  WriteProfileInt(kAdvanced, "Circular", circular);
  WriteProfileInt(kAdvanced, "FireRes", fireRes);
  WriteProfileInt(kAdvanced, "Vector", vector);
}

// Looks in the folder from the general preferences, or in the current directory when none is set,
// and creates an empty file if there is none, so the viewer has something to open. Returns the
// path shown, or an empty string when the file could not be created.
std::string OpenApertureHeader() {
  const std::string folder = GetProfileString("PrefGeneral", "Path", "");
  std::string path = FindFileNoCase(folder.empty() ? std::string(".") : folder, "APTHEAD.TXT");
  if (path.empty()) {
    path = folder.empty() ? std::string("APTHEAD.TXT") : PathJoin(folder, "APTHEAD.TXT");
    if (!WriteFileAtomic(path, "")) return "";
  }
  ui::Host().ShowTextFile(path);
  return path;
}

}  // namespace vorplex
