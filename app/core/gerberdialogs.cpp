/*
 * Runs the two modal dialogs of the Gerber import and turns what the user sets into a choice
 * structure. The two Run functions at the end copy a choice into a dialog's members, run it, and
 * copy the members back after OK, so Cancel leaves the caller's choice as it was. Import Gerber
 * moves text between controls and members through DoDataExchange, while Quick Load has no exchange
 * and reads its lists directly in OnOK. Both share the wizard list, the read options dialog and
 * the number format editor. Those helper dialogs change members only after their own OK, and
 * nothing reaches the caller before the outer OK.
 */
#include "app/core/gerberdialogs.h"

#include <sys/stat.h>

#include "app/core/gerbercommands.h"
#include "document/orvanedoc.h"
#include "gerber/gerbinoptions.h"
#include "gerber/gerbsetting.h"
#include "platform/paths.h"
#include "resources/gerberio.h"
#include "resources/resource.h"

namespace vorplex {

namespace {

// "Auto-Detect Apertures" and the wizard templates of the active document.
void FillWizardRules(ui::DialogWindow* w, int id) {
  // The automatic entry goes in first and is selected, so index 0 is there even without an active
  // document or any template.
  if (!w) return;
  w->ResetContent(id);
  w->AddString(id, kAutoDetectApertures);
  std::vector<std::string> names;
  if (COrvaneDoc* doc = GetActiveOrvaneDoc()) doc->ListWizardTemplates(names);
  for (const std::string& name : names) w->AddString(id, name);
  w->SetCurSel(id, 0);
}

// The read options in their own dialog; true after OK.
bool RunReadOptions(int& b360Arc, int& bNewline, int& chEndOfBlock) {
  CGerbinOptions dlg;
  dlg.m_b360Arc = b360Arc;
  dlg.m_bNewline = bNewline;
  // An end character of 0 stands for none and is shown as an empty text; any other value becomes a
  // text of one character.
  dlg.m_strEndOfBlock = chEndOfBlock != 0 ? std::string(1, static_cast<char>(chEndOfBlock)) : std::string();
  // Cancel returns before the three references are written, so the callers can pass their members
  // directly.
  if (dlg.DoModal() != ui::IDOK) return false;
  b360Arc = dlg.m_b360Arc;
  bNewline = dlg.m_bNewline;
  // The cast through unsigned char keeps bytes above 127 positive: 0xA7 comes back as 167 and not
  // as -89 where char is signed.
  chEndOfBlock = static_cast<unsigned char>(dlg.m_strEndOfBlock[0]);
  return true;
}

// stat follows symbolic links, so a link to a folder counts as a folder. A path that cannot be
// queried counts as none.
bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// ---- Import Gerber ----

CImportGerb::CImportGerb(ui::CWnd* pParent) : CDialog(res::IDD_IMPORTGERB, pParent) {
  m_strFormatLabel = FormatNumberFormatLabel(Format());
  OnClicked(res::IDC_IMPGERB_FORMAT, [this] { OnFormat(); });
  OnClicked(res::IDC_IMPGERB_SETTINGS, [this] { OnSettings(); });
  OnClicked(res::IDC_IMPGERB_OPTIONS, [this] { OnOptions(); });
  OnClicked(res::IDC_IMPGERB_APTPICK, [this] { OnApertureFile(); });
  // The check box, the aperture path and the wizard rule are read back as soon as they change or
  // lose the focus, so the members keep up with the controls while the dialog is open.
  OnClicked(res::IDC_IMPGERB_AUTODETECT, [this] { UpdateData(true); });
  OnControl(res::IDC_IMPGERB_APTFILE, ui::ControlEvent::kKillFocus, [this] { UpdateData(true); });
  OnControl(res::IDC_IMPGERB_WIZARD, ui::ControlEvent::kKillFocus, [this] { UpdateData(true); });
}

// One table for both directions. The dialect, the number format and the read options are missing
// here because their buttons write the members themselves.
void CImportGerb::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_Text(pDX, res::IDC_IMPGERB_APTFILE, m_strAptFile);
  ui::DDX_Text(pDX, res::IDC_IMPGERB_FORMATLABEL, m_strFormatLabel);
  ui::DDV_MaxChars(pDX, m_strFormatLabel, 25);
  ui::DDX_Check(pDX, res::IDC_IMPGERB_AUTODETECT, m_bAutoDetect);
  ui::DDX_CBString(pDX, res::IDC_IMPGERB_WIZARD, m_strWizardRule);
}

void CImportGerb::BuildLabel() {
  m_strFormatLabel = FormatNumberFormatLabel(Format());
  SetDlgItemText(res::IDC_IMPGERB_FORMATLABEL, m_strFormatLabel);
}

// The rule list is filled and the members are set before the base class runs. The rule is reset to
// automatic detection here, so a rule set before DoModal does not survive the opening.
bool CImportGerb::OnInitDialog() {
  CenterWindow();
  FillWizardRules(Window(), res::IDC_IMPGERB_WIZARD);
  // A rule set before DoModal does not survive the opening: the list was just refilled and starts
  // on automatic detection.
  m_strWizardRule = kAutoDetectApertures;
  SetDlgItemText(res::IDC_IMPGERB_FORMAT, GerberFormatButtonText(m_nGerberType));
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  m_strFormatLabel = FormatNumberFormatLabel(Format());
  return CDialog::OnInitDialog();
}

// Each click moves on to the next dialect. Only the button text is rewritten, which leaves text
// being typed in other controls alone.
void CImportGerb::OnFormat() {
  m_nGerberType = NextGerberFormat(m_nGerberType);
  // Only the button text is rewritten, which leaves text being typed in other controls alone.
  SetDlgItemText(res::IDC_IMPGERB_FORMAT, GerberFormatButtonText(m_nGerberType));
}

// The editor works on a copy; the members and the label change together after its OK.
void CImportGerb::OnSettings() {
  NumberFormat f = Format();
  if (!EditNumberFormat(f)) return;
  SetFormat(f);
  BuildLabel();
}

void CImportGerb::OnOptions() { RunReadOptions(m_b360Arc, m_bNewline, m_chEndOfBlock); }

void CImportGerb::OnApertureFile() {
  ui::FileDialogRequest req;
  req.open = true;
  // The filter is made of description and pattern pairs split by '|' and closed by "||". With
  // "*.LST" the first pair is "Aperture File (*.LST) |*.LST|".
  req.filter = "Aperture File (" + m_strAptFilter + ") |" + m_strAptFilter + "| All Files (*.*) |*.*||";
  ui::FileDialogResult picked = ui::Host().FileDialog(req);
  if (!picked.ok || picked.paths.empty()) return;
  m_strAptFile = picked.paths[0];
  SetDlgItemText(res::IDC_IMPGERB_APTFILE, m_strAptFile);
}

// A failed exchange keeps the dialog open, so IDOK is returned only with members that were read
// completely.
void CImportGerb::OnOK() {
  // A failed exchange keeps the dialog open, so IDOK is returned only after the members were read.
  if (!UpdateData(true)) return;
  EndDialog(ui::IDOK);
}

// ---- Quick Load ----

std::vector<std::string> QuickLoadFolderList(const std::string& folder) {
  // An empty folder is read as the current one, but still gets the ".." entry, since only "/" is
  // treated as the root.
  const std::string base = folder.empty() ? std::string(".") : folder;
  std::vector<std::string> out;
  if (folder != "/") out.push_back("..");
  for (const std::string& name : FolderEntries(base, [&base](const std::string& n) {
         return !n.empty() && n[0] != '.' && IsFolder(PathJoin(base, n));
       }))
    out.push_back(name);
  return out;
}

// Works on the text alone and does not touch the disk. From "/jobs/a", ".." gives "/jobs"; from
// "/jobs" the separator is at 0 and the result is "/", as it is from "/" itself. A name without
// any '/' has no parent in its text and is returned unchanged.
std::string CQuickLoad::EnterFolder(const std::string& folder, const std::string& entry) {
  if (entry != "..") return folder == "/" ? "/" + entry : PathJoin(folder, entry);
  const size_t sep = folder.find_last_of('/');
  if (sep == std::string::npos) return folder;
  return sep == 0 ? std::string("/") : folder.substr(0, sep);
}

CQuickLoad::CQuickLoad(ui::CWnd* pParent) : CDialog(res::IDD_QUICKLOAD, pParent) {
  OnControl(res::IDC_QUICK_FOLDERS, ui::ControlEvent::kDoubleClicked, [this] { OnFolderDoubleClicked(); });
  OnControl(res::IDC_QUICK_DRIVES, ui::ControlEvent::kSelChange, [this] { OnDrive(); });
  OnClicked(res::IDC_QUICK_OPTIONS, [this] { OnOptions(); });
  OnClicked(res::IDC_QUICK_UNITS, [this] { OnUnits(); });
}

// Rebuilds the path text and both lists from m_strFolder, so it must follow every change of that
// member. OnOK later takes the file names from the list filled here.
void CQuickLoad::ShowFolder() {
  ui::DialogWindow* w = Window();
  if (!w) return;
  SetDlgItemText(res::IDC_QUICK_FOLDER, m_strFolder);
  w->ResetContent(res::IDC_QUICK_FOLDERS);
  for (const std::string& name : QuickLoadFolderList(m_strFolder)) w->AddString(res::IDC_QUICK_FOLDERS, name);
  w->ResetContent(res::IDC_QUICK_FILES);
  for (const std::string& name : QuickLoadFileList(m_strFolder)) w->AddString(res::IDC_QUICK_FILES, name);
}

void CQuickLoad::BuildLabel() { SetDlgItemText(res::IDC_QUICK_LABEL, "Start Units:  " + FormatNumberFormatLabel(Format())); }

bool CQuickLoad::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  // Ending slashes are cut before the first listing, since EnterFolder looks for the last '/' to
  // go up: "/jobs/" would otherwise lead to "/jobs". The size check keeps a lone "/".
  if (m_strFolder.empty()) m_strFolder = GetCurrentFolder();
  while (m_strFolder.size() > 1 && m_strFolder.back() == '/') m_strFolder.pop_back();
  if (ui::DialogWindow* w = Window()) {
    w->ResetContent(res::IDC_QUICK_DRIVES);
    w->AddString(res::IDC_QUICK_DRIVES, "/");
    w->SetCurSel(res::IDC_QUICK_DRIVES, 0);
  }
  ShowFolder();
  FillWizardRules(Window(), res::IDC_QUICK_WIZARD);
  BuildLabel();
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  GotoDlgCtrl(res::IDC_QUICK_FOLDERS);
  return false;  // the focus is set
}

void CQuickLoad::OnFolderDoubleClicked() {
  ui::DialogWindow* w = Window();
  if (!w) return;
  const int sel = w->GetCurSel(res::IDC_QUICK_FOLDERS);
  if (sel < 0) return;
  const std::string next = EnterFolder(m_strFolder, w->GetItemText(res::IDC_QUICK_FOLDERS, sel));
  // The entry may have been removed since the list was filled; the dialog then stays in the folder
  // it shows.
  if (!IsFolder(next)) return;
  m_strFolder = next;
  ShowFolder();
}

void CQuickLoad::OnDrive() {
  m_strFolder = "/";
  ShowFolder();
}

void CQuickLoad::OnOptions() { RunReadOptions(m_b360Arc, m_bNewline, m_chEndOfBlock); }

void CQuickLoad::OnUnits() {
  NumberFormat f = Format();
  if (!EditNumberFormat(f)) return;
  SetFormat(f);
  BuildLabel();
}

// Takes every listed file, whatever is selected in the file list. The old names are cleared first,
// and an unselected wizard list gives an empty rule.
void CQuickLoad::OnOK() {
  ui::DialogWindow* w = Window();
  // Every listed file is taken, whatever is selected in the list. Without a selected wizard entry
  // the rule becomes empty.
  m_astrFiles.clear();
  if (w) {
    for (int i = 0; i < w->GetCount(res::IDC_QUICK_FILES); ++i)
      m_astrFiles.push_back(w->GetItemText(res::IDC_QUICK_FILES, i));
    const int sel = w->GetCurSel(res::IDC_QUICK_WIZARD);
    m_strWizardRule = sel >= 0 ? w->GetItemText(res::IDC_QUICK_WIZARD, sel) : std::string();
  }
  EndDialog(ui::IDOK);
}

// ---- Installed into the commands ----

bool RunImportGerbDialog(COrvaneDoc&, ImportGerberChoice& c) {
  CImportGerb dlg;
  dlg.m_strAptFile = c.aptFile;
  dlg.m_nGerberType = c.gerberType;
  dlg.SetFormat(c.format);
  dlg.m_strFormatLabel = FormatNumberFormatLabel(c.format);
  dlg.m_bAutoDetect = c.autoDetect;
  dlg.m_bNewline = c.newline;
  dlg.m_chEndOfBlock = c.endOfBlock;
  dlg.m_b360Arc = c.arc360;
  dlg.m_strAptFilter = c.aptFilter;
  if (dlg.DoModal() != ui::IDOK) return false;
  c.aptFile = dlg.m_strAptFile;
  c.gerberType = dlg.m_nGerberType;
  c.format = dlg.Format();
  c.autoDetect = dlg.m_bAutoDetect;
  // The rule travels only in this direction, because the dialog sets its own on opening.
  c.wizardRule = dlg.m_strWizardRule;
  c.newline = dlg.m_bNewline;
  c.endOfBlock = dlg.m_chEndOfBlock;
  c.arc360 = dlg.m_b360Arc;
  return true;
}

// The folder and the file names are a pair, since the names carry no path. The rule is only read
// back, as the dialog selects the first one on opening.
bool RunQuickLoadDialog(COrvaneDoc&, QuickLoadChoice& c) {
  CQuickLoad dlg;
  dlg.m_strFolder = c.folder;
  dlg.m_bNewline = c.newline;
  dlg.m_chEndOfBlock = c.endOfBlock;
  dlg.m_b360Arc = c.arc360;
  dlg.SetFormat(c.format);
  if (dlg.DoModal() != ui::IDOK) return false;
  // The folder and the file names belong together, since the names carry no path.
  c.folder = dlg.m_strFolder;
  c.files = dlg.m_astrFiles;
  c.newline = dlg.m_bNewline;
  c.endOfBlock = dlg.m_chEndOfBlock;
  c.arc360 = dlg.m_b360Arc;
  c.format = dlg.Format();
  c.wizardRule = dlg.m_strWizardRule;
  return true;
}

}  // namespace vorplex
