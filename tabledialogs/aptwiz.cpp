// The Aperture Wizard dialog: loading a template into the dialog, the rule
// rows and their scrolling, the Shape and tag buttons on the remembered
// selection, Save, Clear, a wizard template file read through the File
// menu, and the frame's command that runs it.
#include "tabledialogs/aptwiz.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "shell/commandtarget.h"
#include "document/orvanedoc.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "resources/resource.h"

namespace vorplex {

namespace {

// The dialog edits one template held in members, with five rows as a window onto its list of
// rules. Choosing a name loads the stored keys, while opening a template file fills the same
// members from that file. Edits reach the members through UpdateData, and only SaveTemplate, run
// by Save or OK, writes them to the program's template. Leaving a rule's edit box records its row
// and selection, which the tag and quote buttons need because clicking them takes the focus away.
constexpr const char* kMissingNameMessage = "Missing  Wizard Name or  Aperture File Extension!";
constexpr const char* kNoSelectionMessage = "No Edit Box Selection Has Been Made";

// The shape lists: an empty item, then the wizard's shapes 1..13.
constexpr const char* kShapeItems[] = {"",         "Custom",  "RoundRect", "Diamond",      "Donut",
                                       "Oblong",   "Octagon", "Polygon",   "Polygon Void", "Round",
                                       "Rectangle", "Square", "Target",    "Thermal"};
// The order must match the button ids in IDC_APTWIZ_TAG, since the constructor pairs them by
// position.
constexpr const char* kTags[10] = {"<A>", "<D>", "<I>", "<O>", "<M>", "<R>", "<S>", "<T>", "<X>", "<Y>"};

}  // namespace

// The active document's folder comes first. The profile entry serves when no document is open, so
// the wizard can also run without one.
std::string WizardProgramFolder() {
  if (COrvaneDoc* doc = GetActiveOrvaneDoc()) return doc->m_strProgramFolder;
  return GetProfileString("PrefGeneral", "Path", "");
}

// Binds the controls to handlers that run one at a time through Guarded. Simple fields share the
// take handler, which reads all the controls back into the members at once.
CAptWiz::CAptWiz(ui::CWnd* pParent) : CDialog(res::IDD_APTWIZ, pParent) {
  OnControl(res::IDC_APTWIZ_NAME, ui::ControlEvent::kDropDown, [this] { Guarded([&] { FillTemplateList(); }); });
  OnControl(res::IDC_APTWIZ_NAME, ui::ControlEvent::kSelChange, [this] { Guarded([&] { OnNameChosen(); }); });
  // A row's shape and text go to the rule it shows with the other values.
  auto take = [this] { Guarded([&] { UpdateData(true); }); };
  for (int r = 0; r < kRows; ++r) {
    OnControl(res::IDC_APTWIZ_SHAPE[r], ui::ControlEvent::kSelChange, take);
    OnControl(res::IDC_APTWIZ_EDIT[r], ui::ControlEvent::kEditChange, take);
    OnControl(res::IDC_APTWIZ_EDIT[r], ui::ControlEvent::kKillFocus, [this, r] { Guarded([&] { OnRowKillFocus(r); }); });
  }
  OnControl(res::IDC_APTWIZ_SCALE, ui::ControlEvent::kKillFocus, take);
  OnClicked(res::IDC_APTWIZ_MULTIPLE, take);
  OnControl(res::IDC_APTWIZ_SCROLL, ui::ControlEvent::kScrolled, [this] { Guarded([&] { OnVScroll(); }); });
  // An empty tag asks OnMark to put quotes around the selection instead of replacing it.
  OnClicked(res::IDC_APTWIZ_QUOTE, [this] { Guarded([&] { OnMark(std::string()); }); });
  for (int k = 0; k < 10; ++k) {
    const std::string tag = kTags[k];
    OnClicked(res::IDC_APTWIZ_TAG[k], [this, tag] { Guarded([&] { OnMark(tag); }); });
  }
  OnClicked(res::IDC_APTWIZ_SAVE, [this] { Guarded([&] { SaveTemplate(); }); });
  OnClicked(res::IDC_APTWIZ_CLEAR, [this] { Guarded([&] { OnClear(); }); });
  OnClicked(res::IDM_APTWIZ_OPEN, [this] { Guarded([&] { OnOpenTemplateFile(); }); });
}

// Ignores events raised while a handler runs, such as the edit changes caused by filling the rows.
// Otherwise take could read the controls back while they are only partly refreshed.
template <typename F>
void CAptWiz::Guarded(F&& f) {
  if (m_bBusy || IsEnded()) return;
  m_bBusy = true;
  f();
  m_bBusy = false;
}

void CAptWiz::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_CBString(pDX, res::IDC_APTWIZ_NAME, m_strWizardName);
  ui::DDX_Text(pDX, res::IDC_APTWIZ_EXTENSION, m_strExtension);
  ui::DDV_MaxChars(pDX, m_strExtension, 3);
  ui::DDX_Text(pDX, res::IDC_APTWIZ_MOVETO, m_strMoveTo);
  ui::DDX_Text(pDX, res::IDC_APTWIZ_STOPAT, m_strStopAt);
  ui::DDX_CBIndex(pDX, res::IDC_APTWIZ_ADDITIONAL, m_nMoveToAdditional);
  ui::DDX_Check(pDX, res::IDC_APTWIZ_MULTIPLE, m_nMultiple);
  ui::DDX_CBIndex(pDX, res::IDC_APTWIZ_UNITS, m_nUnits);
  ui::DDX_Text(pDX, res::IDC_APTWIZ_SCALE, m_strScale);
  // The rows show rules first+1 to first+5.
  for (int r = 0; r < kRows; ++r) {
    // Applies in both directions, so m_nFirstRule must still belong to the rows on screen when
    // values are saved. With a first rule of 3, the rows exchange elements 3 to 7, which are rules
    // 4 to 8.
    const size_t rule = static_cast<size_t>(m_nFirstRule + r);
    ui::DDX_CBIndex(pDX, res::IDC_APTWIZ_SHAPE[r], m_anShape[rule]);
    ui::DDX_Text(pDX, res::IDC_APTWIZ_EDIT[r], m_astrLineFormat[rule]);
  }
  // The scroll bar is only set here, never read. OnVScroll alone takes its position, so saving the
  // rows cannot move them to other rules.
  if (!pDX->m_bSaveAndValidate && !pDX->m_bFailed) {
    if (ui::DialogWindow* w = Window()) w->SetPos(res::IDC_APTWIZ_SCROLL, m_nFirstRule);
  }
}

// Fills the lists before the base call, because an index can select only an item that already
// exists.
bool CAptWiz::OnInitDialog() {
  CenterWindow();
  if (ui::DialogWindow* w = Window()) {
    for (int n = 0; n <= 10; ++n) w->AddString(res::IDC_APTWIZ_ADDITIONAL, StrFormat("%d", n));
    // The position in this list is the number stored under Units: 0 for Inch, 1 for MILS and 2 for
    // mm.
    for (const char* u : {"Inch", "MILS", "mm."}) w->AddString(res::IDC_APTWIZ_UNITS, u);
    for (int r = 0; r < kRows; ++r)
      for (const char* item : kShapeItems) w->AddString(res::IDC_APTWIZ_SHAPE[r], item);
    w->SetRange(res::IDC_APTWIZ_SCROLL, 0, kLastFirstRule);
  }
  // The toolkit may not open an empty list, so the names are there from
  // the start too.
  FillTemplateList();
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  return CDialog::OnInitDialog();
}

void CAptWiz::FillTemplateList() {
  ui::DialogWindow* w = Window();
  if (!w) return;
  // Emptying the list may also clear the box, so the typed name is put back after the refill.
  const std::string typed = w->GetText(res::IDC_APTWIZ_NAME);
  w->ResetContent(res::IDC_APTWIZ_NAME);
  for (const std::string& name : ListWizardTemplateNames(WizardProgramFolder())) w->AddString(res::IDC_APTWIZ_NAME, name);
  w->SetText(res::IDC_APTWIZ_NAME, typed);
}

// Also returns the rows to the first rule. The controls keep their old content until the caller
// runs UpdateData(false).
void CAptWiz::ClearRules() {
  m_anShape.fill(0);
  for (std::string& f : m_astrLineFormat) f.clear();
  m_nFirstRule = 0;
}

// Loads the chosen template over the dialog's values. The old rules are cleared first, as rules
// absent from the template are skipped below and would otherwise remain from the previous one.
void CAptWiz::OnNameChosen() {
  ui::DialogWindow* w = Window();
  const int sel = w ? w->GetCurSel(res::IDC_APTWIZ_NAME) : -1;
  if (sel < 0) return;
  m_strWizardName = w->GetItemText(res::IDC_APTWIZ_NAME, sel);
  ClearRules();
  WizardTemplateKeys keys;
  keys.Load(WizardProgramFolder(), m_strWizardName);
  m_strExtension = keys.GetString("Extension", "");
  m_strMoveTo = keys.GetString("MoveTo", "");
  m_strStopAt = keys.GetString("StopAt", "");
  m_nMoveToAdditional = keys.GetInt("MoveToAdditional", 0);
  m_nLineFormat = keys.GetInt("LineFormat", 0);
  m_nUnits = keys.GetInt("Units", 0);
  m_nMultiple = keys.GetInt("Multiple", 0);
  m_strScale = keys.GetString("Scale", "1.0");
  // Rule rows are read only for line format 0. With another value they stay empty.
  if (m_nLineFormat == 0) {
    for (int n = 1; n <= kWizardShapeRules; ++n) {
      std::string edit = keys.GetString(StrFormat("EDIT%d", n), "");
      // A rule without text is skipped together with its shape. Keys count from 1 and the arrays
      // from 0, so EDIT3 and SHAPE3 go to element 2.
      if (edit.empty()) continue;
      m_astrLineFormat[static_cast<size_t>(n - 1)] = edit;
      m_anShape[static_cast<size_t>(n - 1)] = keys.GetInt(StrFormat("SHAPE%d", n), 0);
    }
  }
  UpdateData(false);
}

void CAptWiz::OnRowKillFocus(int row) {
  UpdateData(true);
  // Kept from 1 upward, so that OnMark can treat values below 1 as no row.
  m_nRememberedRow = row + 1;
  if (ui::DialogWindow* w = Window()) w->GetSel(res::IDC_APTWIZ_EDIT[row], m_nSelStart, m_nSelEnd);
}

void CAptWiz::OnVScroll() {
  ui::DialogWindow* w = Window();
  if (!w) return;
  // The rows were stored as they were edited, so only a load follows. Saving after this change
  // would write the old rows' text into the newly shown rules.
  m_nFirstRule = std::clamp(w->GetPos(res::IDC_APTWIZ_SCROLL), 0, kLastFirstRule);
  UpdateData(false);
}

// Works on the text of the remembered row. With "D10 ROUND 60" and the selection from 10 to 12,
// the tag <X> gives "D10 ROUND <X>", and the quote button gives D10 ROUND "60". An empty selection
// only brings the message.
void CAptWiz::OnMark(const std::string& tag) {
  if (m_nRememberedRow < 1 || m_nRememberedRow > kRows || m_nSelStart == m_nSelEnd) {
    ui::AfxMessageBox(kNoSelectionMessage, ui::MB_ICONINFORMATION);
    return;
  }
  const int row = m_nRememberedRow - 1;
  const int id = res::IDC_APTWIZ_EDIT[row];
  const std::string text = GetDlgItemText(id);
  // The ends are put in order and limited to the text length, because substr throws when its start
  // lies past the end.
  const size_t start = std::min(static_cast<size_t>(std::max(0, std::min(m_nSelStart, m_nSelEnd))), text.size());
  const size_t end = std::min(static_cast<size_t>(std::max(m_nSelStart, m_nSelEnd)), text.size());
  std::string marked = text.substr(0, start);
  if (tag.empty()) marked += "\"" + text.substr(start, end - start) + "\"";
  else marked += tag;
  marked += text.substr(end);
  SetDlgItemText(id, marked);
  // What the edit's change would store: the rule shown in that row.
  m_astrLineFormat[static_cast<size_t>(m_nFirstRule + row)] = marked;
  UpdateData(false);
}

// Returns 1 when the template was written and 0 when the input or the rules were refused. Both the
// name and the extension are required, and they are checked before the folder or the file is
// touched.
int CAptWiz::SaveTemplate() {
  if (!UpdateData(true)) return 0;
  if (m_strWizardName.empty() || m_strExtension.empty()) {
    ui::AfxMessageBox(kMissingNameMessage, ui::MB_OK);
    return 0;
  }
  const std::string folder = WizardProgramFolder();
  std::error_code ec;
  // The form with an error code is used so that a folder that cannot be made does not throw out of
  // the handler.
  std::filesystem::create_directories(WizardTemplateFolder(folder), ec);
  Profile file(WizardTemplatePath(folder, m_strWizardName));
  WriteWizardKeyString(file, "Extension", m_strExtension);
  WriteWizardKeyString(file, "MoveTo", m_strMoveTo);
  WriteWizardKeyString(file, "StopAt", m_strStopAt);
  file.WriteInt("APTWIZ", "MoveToAdditional", m_nMoveToAdditional);
  file.WriteInt("APTWIZ", "LineFormat", m_nLineFormat);
  file.WriteInt("APTWIZ", "Units", m_nUnits);
  file.WriteInt("APTWIZ", "Multiple", m_nMultiple);
  WriteWizardKeyString(file, "Scale", m_strScale);
  // With another line format the rule keys in the file stay untouched, and the save still counts
  // as done.
  if (m_nLineFormat != 0) return 1;
  std::vector<WizardRuleInput> rules(kWizardShapeRules);
  int written = 0;
  for (int k = 0; k < kWizardShapeRules; ++k) {
    rules[static_cast<size_t>(k)] = {m_anShape[static_cast<size_t>(k)], m_astrLineFormat[static_cast<size_t>(k)]};
    // A rule needs both text and a shape, since shape 0 is the empty list item. Dropped rules
    // leave a gap and the others keep their numbers.
    const bool kept = !rules[static_cast<size_t>(k)].m_strLineFormat.empty() && rules[static_cast<size_t>(k)].m_nShape > 0;
    if (kept) {
      ++written;
      continue;
    }
    // A rule taken out of the dialog must not be read from an older save.
    for (const char* key : {"EDIT%d", "SHAPE%d", "ENDSHAPE%d", "SEARCH%d", "SSVAL%d"})
      file.Remove("APTWIZ", StrFormat(key, k + 1));
  }
  if (!SaveWizardRules(file, rules)) return 0;
  // Counts the kept rules, which is not the highest rule number: with only rules 1 and 4 filled,
  // the value is 2.
  file.WriteInt("APTWIZ", "TotalShapes", written);
  return 1;
}

// Closes the dialog only after a successful save, so a missing name leaves it open with the input
// intact. The busy flag blocks events caused by the message box and is released before EndDialog.
void CAptWiz::OnOK() {
  if (m_bBusy) return;
  m_bBusy = true;
  const int saved = SaveTemplate();
  m_bBusy = false;
  if (saved == 1) EndDialog(ui::IDOK);
}

// Empties the dialog's fields without touching the stored template. The name is cleared after the
// list is refilled, because FillTemplateList puts the typed name back.
void CAptWiz::OnClear() {
  FillTemplateList();
  ClearRules();
  m_strExtension.clear();
  m_strMoveTo.clear();
  m_strStopAt.clear();
  m_nMoveToAdditional = 0;
  m_nLineFormat = 0;
  m_nUnits = 0;
  m_strWizardName.clear();
  UpdateData(false);
}

void CAptWiz::OnOpenTemplateFile() {
  ui::FileDialogRequest request;
  request.open = true;
  request.defaultExt = "awt";
  request.filter = "Aperture Wizard Template File (*.AWT) |*.awt||";
  ui::FileDialogResult result = ui::Host().FileDialog(request);
  if (!result.ok || result.paths.empty()) return;
  const std::string& path = result.paths.front();
  // Opened once just to tell an unreadable file from one without a template, as only the first
  // case shows a message.
  if (std::FILE* f = std::fopen(PathToNative(path).c_str(), "rb")) {
    std::fclose(f);
  } else {
    ui::AfxMessageBox("PLEASE NOTE:\nCannot Open File for Reading!\nFile: " + path, ui::MB_OK);
    return;
  }
  WizardTemplateFileData data;
  // The current values are passed in as the starting point, so a field the reader does not set
  // comes back unchanged. The rules are not passed in and are replaced as a whole below.
  data.m_strName = m_strWizardName;
  data.m_strExtension = m_strExtension;
  data.m_strMoveTo = m_strMoveTo;
  data.m_strStopAt = m_strStopAt;
  data.m_nMoveToAdditional = m_nMoveToAdditional;
  data.m_nUnits = m_nUnits;
  if (!ReadWizardTemplateFile(path, data)) return;  // no "WizardName:" line: nothing changes
  m_strWizardName = data.m_strName;
  m_strExtension = data.m_strExtension;
  m_strMoveTo = data.m_strMoveTo;
  m_strStopAt = data.m_strStopAt;
  m_nMoveToAdditional = data.m_nMoveToAdditional;
  m_nUnits = data.m_nUnits;
  for (int k = 0; k < kWizardShapeRules; ++k) {
    m_anShape[static_cast<size_t>(k)] = data.m_anShape[k];
    m_astrLineFormat[static_cast<size_t>(k)] = data.m_astrLineFormat[k];
  }
  m_nFirstRule = 0;
  UpdateData(false);
}

// Painting of the document is suspended while the dialog runs. The document may be null, and the
// wizard then works with the profile's folder.
void ApertureWizardCommand() {
  COrvaneDoc* doc = GetActiveOrvaneDoc();
  if (doc) doc->m_bPaintSuspended = 1;
  CAptWiz dlg(nullptr);
  dlg.DoModal();
  if (doc) doc->m_bPaintSuspended = 0;
}

void RegisterApertureWizardCommand(CommandTarget& frame) {
  // The handler captures nothing and looks up the active document on each run, so it does not
  // depend on the lifetime of one document.
  frame.OnCommand(kCmdApertureListWizard, [] { ApertureWizardCommand(); });
}

}  // namespace vorplex
