// The rout-path, rout options, auto-rout and mill dialogs.
#include "nc/routdialogs.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "document/orvanedoc.h"
#include "document/targetlayer.h"
#include "nc/tooltext.h"
#include "platform/constants.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "resources/resource.h"

namespace vorplex {

namespace {

// Runs the dialogs that choose a rout or mill tool and its settings, and passes the results on
// through their members. The rout-path dialog is modeless: its clicks go at once to the registered
// forwarders, which act on the paths while it stays open. The other dialogs load their last
// settings from the profile when they open and store them on OK. Tools are chosen by the text of a
// combo entry, which is parsed back into a tool number.
ToolPathForwarders* g_pForwarders = nullptr;

// Resolved at each use, so a dialog built without a document follows the active one. The result
// can still be null.
COrvaneDoc* DocOrActive(COrvaneDoc* pDoc) { return pDoc ? pDoc : GetActiveOrvaneDoc(); }

// The list is emptied before the document is tested, so without a document the combo ends up empty
// instead of keeping old tools.
void FillToolCombo(ui::CDialog& dlg, int id, const COrvaneDoc* pDoc, bool bRout) {
  ui::DialogWindow* w = dlg.Window();
  if (!w) return;
  w->ResetContent(id);
  if (!pDoc) return;
  for (const std::string& s : ToolChoiceList(*pDoc, bRout)) w->AddString(id, s);
}

// Gives the text of the selected list entry; no selection or no window gives an empty string,
// which callers then try to parse as a tool.
std::string SelectedText(const ui::CDialog& dlg, int id) {
  ui::DialogWindow* w = dlg.Window();
  if (!w) return std::string();
  const int sel = w->GetCurSel(id);
  return sel >= 0 ? w->GetItemText(id, sel) : std::string();
}

// A length typed in the document's unit, in micro-inch.
double MicroInches(double dValue, int nUnits) { return nUnits == 1 ? dValue * 1000000.0 / 25.4 : dValue * 1000000.0; }

}  // namespace

// Only the pointer is kept, with no ownership: whoever registers an object has to pass null before
// it goes away. While it is null, the dialog's clicks change only its own members.
void SetToolPathForwarders(ToolPathForwarders* pForwarders) { g_pForwarders = pForwarders; }
ToolPathForwarders* GetToolPathForwarders() { return g_pForwarders; }

// ---- CToolPathCam ----

CToolPathCam::CToolPathCam(COrvaneDoc* pDoc) : CDialog(res::IDD_TOOLPATHCAM), m_pDoc(pDoc) {
  OnClicked(res::IDC_TOOLPATH_LEFT, [this] { OnSide(kToolPathLeft); });
  OnClicked(res::IDC_TOOLPATH_RIGHT, [this] { OnSide(kToolPathRight); });
  OnClicked(res::IDC_TOOLPATH_NONE, [this] { OnSide(kToolPathNone); });
  OnControl(res::IDC_TOOLPATH_TOOL, ui::ControlEvent::kSelChange, [this] { OnToolChange(); });
  OnClicked(res::IDC_TOOLPATH_TOGGLE, [this] { OnToggle(); });
  OnClicked(res::IDC_TOOLPATH_PLUNGE, [] {
    if (g_pForwarders) g_pForwarders->PickToolPathPlunge();
  });
  OnClicked(res::IDC_TOOLPATH_RETRACT, [] {
    if (g_pForwarders) g_pForwarders->PickToolPathRetract();
  });
  OnClicked(res::IDC_TOOLPATH_OK, [this] { OnOK(); });
}

COrvaneDoc* CToolPathCam::Document() const { return DocOrActive(m_pDoc); }

bool CToolPathCam::ShowBeside(ui::CWnd* pParent) {
  // A window left from an earlier edit is destroyed first, so that OnInitDialog runs again with
  // the newly preset members. The members belong to the object and outlast the window.
  if (HasWindow()) DestroyWindow();
  return CreateModelessInactive(pParent);
}

bool CToolPathCam::OnInitDialog() {
  FillToolCombo(*this, res::IDC_TOOLPATH_TOOL, Document(), true);
  ui::DialogWindow* w = Window();
  if (w) {
    // Starts at the first entry as a fallback for a preset tool that is not listed; -1 means an
    // empty list and leaves m_strTool alone.
    int select = w->GetCount(res::IDC_TOOLPATH_TOOL) > 0 ? 0 : -1;
    for (int i = 0; i < w->GetCount(res::IDC_TOOLPATH_TOOL); ++i) {
      int nTool = 0;
      double dSize = 0.0;
      // Both values must convert for an entry to count. "Tool# 3: 0.125" gives 3 and 0.125, and is
      // selected when m_nTool is 3.
      if (std::sscanf(w->GetItemText(res::IDC_TOOLPATH_TOOL, i).c_str(), "Tool# %d: %lf", &nTool, &dSize) == 2 &&
          nTool == m_nTool) {
        select = i;
        break;
      }
    }
    if (select >= 0) m_strTool = w->GetItemText(res::IDC_TOOLPATH_TOOL, select);
  }
  EnableDlgItem(res::IDC_TOOLPATH_PLUNGE, m_bMultiple == 0);
  EnableDlgItem(res::IDC_TOOLPATH_RETRACT, m_bMultiple == 0);
  SetWindowText(m_bModify != 0 ? "Modify Rout Path(s)..." : "Create Rout Path(s)...");
  return CDialog::OnInitDialog();
}

void CToolPathCam::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_CBString(pDX, res::IDC_TOOLPATH_TOOL, m_strTool);
  // The radio value is the position of the button in its group, so left, right and none must stay
  // in the order of ToolPathSide; -1 leaves all three unmarked.
  ui::DDX_Radio(pDX, res::IDC_TOOLPATH_LEFT, m_nSide);
}

// The side is stored before the forwarder runs, because the workers read it from the members. The
// final UpdateData shows whatever they changed there.
void CToolPathCam::OnSide(int nSide) {
  m_nSide = nSide;
  if (g_pForwarders) g_pForwarders->ApplyToolPathDialog();
  UpdateData(false);
}

void CToolPathCam::OnToolChange() {
  UpdateData(true);
  int nTool = 0;
  // A text that is no tool choice ends here, with m_nTool unchanged and nothing applied.
  if (!ReadToolChoice(m_strTool, &nTool)) return;
  m_nTool = nTool;
  if (g_pForwarders) g_pForwarders->ApplyToolPathDialog();
  UpdateData(false);
}

void CToolPathCam::OnToggle() {
  if (g_pForwarders) g_pForwarders->ReverseToolPathDirection();
  // Along the reversed direction left and right change places, so the radio is swapped to match.
  // None and the unset -1 have no opposite and stay.
  if (m_nSide == kToolPathLeft)
    m_nSide = kToolPathRight;
  else if (m_nSide == kToolPathRight)
    m_nSide = kToolPathLeft;
  UpdateData(false);
}

void CToolPathCam::OnOK() {
  // Applied before the controls are read, so it works with what OnSide and OnToolChange have
  // already stored.
  if (g_pForwarders) g_pForwarders->ApplyToolPathDialog();
  if (!UpdateData(true)) return;
  EndDialog(ui::IDOK);
  // The window is hidden and not destroyed here; ShowBeside removes it before it creates the next
  // one.
  Hide();
}

void CToolPathCam::OnCancel() {
  if (g_pForwarders) g_pForwarders->CancelToolPathDialog();
  EndDialog(ui::IDCANCEL);
  Hide();
}

// ---- CToolPathOptions ----

CToolPathOptions::CToolPathOptions() : CDialog(res::IDD_ROUTOPTIONS) {}

bool CToolPathOptions::OnInitDialog() {
  CenterWindow();
  // The profile values replace whatever the members held before opening. OnOK writes the same
  // section and key names, so a renamed key has to change in both places.
  m_nCleanup = GetProfileInt("RoutOptions", "m_nCleanup", 0);
  m_nDrillRound = GetProfileInt("RoutOptions", "m_nDrillRound", 1);
  m_nPlungeCenter = GetProfileInt("RoutOptions", "m_nPlungeCenter", 0);
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  return CDialog::OnInitDialog();
}

void CToolPathOptions::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_Check(pDX, res::IDC_ROUTOPT_CLEANUP, m_nCleanup);
  ui::DDX_Check(pDX, res::IDC_ROUTOPT_DRILLROUND, m_nDrillRound);
  ui::DDX_Check(pDX, res::IDC_ROUTOPT_PLUNGECENTER, m_nPlungeCenter);
}

void CToolPathOptions::OnOK() {
  if (!UpdateData(true)) return;
  WriteProfileInt("RoutOptions", "m_nCleanup", m_nCleanup);
  WriteProfileInt("RoutOptions", "m_nDrillRound", m_nDrillRound);
  WriteProfileInt("RoutOptions", "m_nPlungeCenter", m_nPlungeCenter);
  EndDialog(ui::IDOK);
}

// ---- CMillAuto ----

const char* const CMillAuto::kMissingCompensation =
    "AutoPCB: Tool Selected Missing Cutter Compensation!\n\nThere is No Compensation value assigned for this "
    "Tool.\nDo you wish to assign a default value?";

CMillAuto::CMillAuto(COrvaneDoc* pDoc) : CDialog(res::IDD_MILLAUTO), m_pDoc(pDoc) {}

bool CMillAuto::OnInitDialog() {
  CenterWindow();
  m_strPlunge = GetProfileString("MillAuto", "Plunge", "0.100");
  m_strRetract = GetProfileString("MillAuto", "Retract", "0.100");
  FillToolCombo(*this, res::IDC_MILLAUTO_TOOL, DocOrActive(m_pDoc), false);
  if (Window() && Window()->GetCount(res::IDC_MILLAUTO_TOOL) > 0)
    m_strTool = Window()->GetItemText(res::IDC_MILLAUTO_TOOL, 0);
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  return CDialog::OnInitDialog();
}

void CMillAuto::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_CBString(pDX, res::IDC_MILLAUTO_TOOL, m_strTool);
  ui::DDX_Text(pDX, res::IDC_MILLAUTO_PLUNGE, m_strPlunge);
  ui::DDX_Text(pDX, res::IDC_MILLAUTO_RETRACT, m_strRetract);
}

void CMillAuto::OnOK() {
  if (!UpdateData(true)) return;
  // Replaces the exchanged combo text by the selected list entry, so only a tool from the list is
  // parsed.
  m_strTool = SelectedText(*this, res::IDC_MILLAUTO_TOOL);
  // Cleared before the checks, so a refused OK leaves zeros instead of the results of an earlier
  // try.
  m_dToolRadius = m_dPlungeExt = m_dRetractExt = 0.0;
  COrvaneDoc* doc = DocOrActive(m_pDoc);
  int nTool = 0;
  double dSize = 0.0;
  // The number becomes an index into the document's tool table, so it must be from 1 to
  // kDrillToolCount - 1; slot 0 is not accepted.
  if (!doc || !ParseToolChoice(m_strTool, &nTool, &dSize) || nTool < 1 || nTool >= kDrillToolCount) {
    ui::AfxMessageBox(kInvalidToolMessage, ui::MB_ICONINFORMATION);
    return;
  }
  const int nUnits = doc->m_nUnits;
  // The entry shows a diameter, so the factor is half a million micro-inch per inch: 0.125 inch
  // gives 62500, and 2.54 mm gives 50000.
  m_dToolRadius = nUnits == 1 ? dSize * 500000.0 / 25.4 : dSize * 500000.0;
  m_nTool = nTool;
  DrillTool& tool = doc->m_pDrillTools[nTool];
  // Half the tool in micro-inch, from the size stored in the slot: 1250 gives 62500.
  const double dHalfTool = tool.m_dSize * 50.0;
  const double dPlunge = std::atof(m_strPlunge.c_str());
  const double dRetract = std::atof(m_strRetract.c_str());
  // Half the tool is added only to a positive length: 0.100 inch with a half tool of 62500 gives
  // 162500. Zero, a negative number or text that atof cannot read leaves the extension at 0.
  if (dPlunge > 0.0) m_dPlungeExt = MicroInches(dPlunge, nUnits) + dHalfTool;
  if (dRetract > 0.0) m_dRetractExt = MicroInches(dRetract, nUnits) + dHalfTool;
  // Yes writes the tool's size into the document's tool table as its compensation, not just into
  // this dialog. No keeps the zero, and the dialog still closes with OK.
  if (tool.m_dComp == 0.0 &&
      ui::AfxMessageBox(kMissingCompensation, ui::MB_YESNO | ui::MB_ICONINFORMATION) == ui::IDYES)
    tool.m_dComp = tool.m_dSize;
  WriteProfileString("MillAuto", "Plunge", m_strPlunge);
  WriteProfileString("MillAuto", "Retract", m_strRetract);
  EndDialog(ui::IDOK);
}

// ---- CMill ----

CMill::CMill(COrvaneDoc* pDoc) : CDialog(res::IDD_MILL), m_pDoc(pDoc) {}

bool CMill::OnInitDialog() {
  CenterWindow();
  COrvaneDoc* doc = DocOrActive(m_pDoc);
  if (ui::DialogWindow* w = Window()) {
    // The layer list is filled before the base call, as DoDataExchange works with an index into
    // it.
    w->ResetContent(res::IDC_MILL_LAYER);
    for (const std::string& e : TargetLayerEntries(doc)) w->AddString(res::IDC_MILL_LAYER, e);
  }
  FillToolCombo(*this, res::IDC_MILL_TOOL, doc, false);
  m_bDeleteOld = GetProfileInt("Mill", "Delete", 1);
  m_nLayerChoice = GetProfileInt("Mill", "Layer", 0);
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  return CDialog::OnInitDialog();
}

void CMill::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_CBIndex(pDX, res::IDC_MILL_LAYER, m_nLayerChoice);
  ui::DDX_Check(pDX, res::IDC_MILL_DELETEOLD, m_bDeleteOld);
  // The tool text is only read from the combo, never shown in it, so the user has to pick a tool.
  if (pDX->m_bSaveAndValidate) m_strTool = SelectedText(*this, res::IDC_MILL_TOOL);
}

void CMill::OnOK() {
  if (!UpdateData(true)) return;
  // Only the first two choices are remembered. From 2 on the entry is identified by its text as
  // well as its index, and that text comes from the document's own layer list.
  if (m_nLayerChoice == 0 || m_nLayerChoice == 1) WriteProfileInt("Mill", "Layer", m_nLayerChoice);
  m_nTargetLayer = TargetLayerOf(m_nLayerChoice, m_nLayerChoice >= 2 ? SelectedText(*this, res::IDC_MILL_LAYER) : "");
  int nTool = 0;
  if (!ReadToolChoice(m_strTool, &nTool)) return;
  // The same limits as in CMillAuto. m_nTool and the delete setting are stored only after the tool
  // has passed, and a refusal keeps the dialog open.
  if (nTool < 1 || nTool >= kDrillToolCount) {
    ui::AfxMessageBox(kInvalidToolMessage, ui::MB_ICONINFORMATION);
    return;
  }
  m_nTool = nTool;
  WriteProfileInt("Mill", "Delete", m_bDeleteOld);
  EndDialog(ui::IDOK);
}

}  // namespace vorplex
