// General Preferences, Drawing Modes and Print Setup/Preferences: their
// checks, and the commands that load, store and apply them.
#include "tabledialogs/preferences.h"

#include <cmath>

#include "shell/commandtarget.h"
#include "tabledialogs/prefcolor.h"
#include "document/orvanedoc.h"
#include "platform/constants.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "resources/resource.h"
#include "shell/viewservices.h"

namespace vorplex {

namespace {

// Moves settings between the profile, three modal dialogs and the open document and view. A
// command function fills the dialog's members, runs it, and on OK writes them back and hands them
// to the document and view if both exist; the Drawing Modes command of a view works on live values
// and leaves the profile alone. Tables of keys and member pointers drive loading and storing of
// the integer settings, while texts and grid pitches are handled one by one. Each dialog's OnOK
// checks the input and keeps the dialog open when it is refused. RegisterPreferenceCommands
// connects the functions to the frame.
constexpr int kPrintSetupCommand = 57606;

const char* const kArcChoices[] = {"0.1", "0.5", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
const char* const kGridChoices[] = {"100.0:100.0", "50.0:50.0", "25.0:25.0", "10.0:10.0",
                                    "5.0:5.0",     "1.0:1.0",   "0.5:0.5",   "0.1:0.1"};
// Index = snap mode value.
const char* const kSnapModes[] = {"Off", "Grid",         "Auto(Cen+End)", "Center", "CenterLine", "Edge",
                                  "End", "Intersection", "Mid",           "Object-Center", "Quadrant", "Text-Insert"};

// A check box or choice of a preference dialog kept in the profile as an
// int: its key, the member and the value while nothing is stored.
template <class Dialog>
struct IntKey {
  // The key is looked up in the section that the caller passes to LoadInts or StoreInts, so the
  // same key, such as "Snap", can occur in two tables without a clash.
  const char* key;
  int Dialog::*member;
  int fallback;
};

// The array is taken by reference so that N is deduced; a new entry in a table is then loaded and
// stored without further changes here.
template <class Dialog, size_t N>
void LoadInts(Dialog& dlg, const char* section, const IntKey<Dialog> (&keys)[N]) {
  for (const IntKey<Dialog>& k : keys) dlg.*k.member = GetProfileInt(section, k.key, k.fallback);
}

template <class Dialog, size_t N>
void StoreInts(const Dialog& dlg, const char* section, const IntKey<Dialog> (&keys)[N]) {
  for (const IntKey<Dialog>& k : keys) WriteProfileInt(section, k.key, dlg.*k.member);
}

// "Current" is the same profile value that the View Layer Order dialog reads and writes, also with
// 1 as its default, so a change in either dialog shows in the other.
const IntKey<CPrefGeneral> kGeneralInts[] = {
    {"CenterLoad", &CPrefGeneral::m_bCenterLoad, 0}, {"Repeat", &CPrefGeneral::m_bRepeat, 1},
    {"Trans", &CPrefGeneral::m_bTrans, 0},           {"Current", &CPrefGeneral::m_bCurrentLast, 1},
    {"Snap", &CPrefGeneral::m_bFuzzySnap, 1},        {"Apt", &CPrefGeneral::m_bAptMils, 1},
};
// The pitches are missing from this table because they are doubles; the command keeps them as text
// under "GX" and "GY".
const IntKey<CGridSnap> kDrawInts[] = {
    {"GridOn", &CGridSnap::m_bGridOn, 1},
    {"Ortho", &CGridSnap::m_bOrtho, 0},
    {"Blip", &CGridSnap::m_bBlips, 1},
    {"ArcDir", &CGridSnap::m_nArcDir, kArcCounterClockwise},
    {"Snap", &CGridSnap::m_nSnapMode, 0},
    {"Units", &CGridSnap::m_nUnits, 0},
};
// The radio groups are stored as the zero-based index of the chosen button, so reordering the
// buttons of a group would change the meaning of stored values.
const IntKey<CBrellisPrint> kPrintInts[] = {
    {"Color", &CBrellisPrint::m_nColor, 0},          {"What", &CBrellisPrint::m_nWhat, 0},
    {"Scale", &CBrellisPrint::m_nScale, 0},          {"Center", &CBrellisPrint::m_bCenter, 0},
    {"Page", &CBrellisPrint::m_bPagePerLayer, 0},    {"Number", &CBrellisPrint::m_nLayersPerPage, 0},
    {"Header", &CBrellisPrint::m_bHeader, 1},
};

// Without an active document the answer is false, so the grid dialog then works in mils.
bool MetricDocument() {
  const COrvaneDoc* doc = GetActiveOrvaneDoc();
  return doc && doc->m_nUnits == 1;
}

// A pitch as the profile holds it: 0 (or no number) reads as 100.0.
double StoredPitch(const char* key) {
  const double v = AsciiToDouble(GetProfileString("DrawSettings", key, "100.0").c_str());
  return v == 0.0 ? 100.0 : v;
}

// Hands the grid switch to the document and the pitches and modes to the
// view; true when the grid switch or a pitch changed (the view repaints).
bool ApplyDrawingModes(const CGridSnap& dlg, COrvaneDoc& doc, OrvaneViewServices& view) {
  // The comparison must come before the assignments, or the old and new values would be equal.
  // Ortho, blips and arc direction are applied too but do not count as a change. Units and snap
  // mode are left to the caller.
  const bool changed = doc.m_bGridOn != dlg.m_bGridOn || view.m_dGridX != dlg.m_dGridX || view.m_dGridY != dlg.m_dGridY;
  doc.m_bGridOn = dlg.m_bGridOn;
  view.m_dGridX = dlg.m_dGridX;
  view.m_dGridY = dlg.m_dGridY;
  view.m_nOrtho = dlg.m_bOrtho;
  view.m_nBlip = dlg.m_bBlips;
  view.m_nArcDir = dlg.m_nArcDir;
  return changed;
}

// Emptying the list first keeps a second fill from doubling the entries. The order must be kept,
// because the snap mode is stored as the index in its list.
void AddChoices(ui::DialogWindow* w, int id, const char* const* first, const char* const* last) {
  if (!w) return;
  w->ResetContent(id);
  for (const char* const* c = first; c != last; ++c) w->AddString(id, *c);
}

}  // namespace

// ---- General Preferences ---------------------------------------------------

CPrefGeneral::CPrefGeneral(ui::CWnd* pParent) : CDialog(res::IDD_PREFGENERAL, pParent) {
  OnClicked(res::IDC_PREFGEN_BROWSEPATH, [this] { Browse(m_strPath); });
  OnClicked(res::IDC_PREFGEN_BROWSEBROWSER, [this] { Browse(m_strBrowser); });
  // The colour dialog writes the profile itself on its own OK, so those colours stay even if this
  // dialog is then cancelled.
  OnClicked(res::IDC_PREFGEN_COLORS, [this] {
    CPrefColor colors(this);
    colors.DoModal();
  });
}

void CPrefGeneral::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_CBString(pDX, res::IDC_PREFGEN_ARC, m_strArc);
  ui::DDX_Text(pDX, res::IDC_PREFGEN_PATH, m_strPath);
  ui::DDX_Check(pDX, res::IDC_PREFGEN_REPEAT, m_bRepeat);
  ui::DDX_Check(pDX, res::IDC_PREFGEN_TRANS, m_bTrans);
  ui::DDX_Text(pDX, res::IDC_PREFGEN_HEIGHT, m_strHeight);
  ui::DDX_Text(pDX, res::IDC_PREFGEN_WIDTH, m_strWidth);
  ui::DDX_Check(pDX, res::IDC_PREFGEN_CENTERLOAD, m_bCenterLoad);
  ui::DDX_Check(pDX, res::IDC_PREFGEN_APTMILS, m_bAptMils);
  ui::DDX_Check(pDX, res::IDC_PREFGEN_SUPPRESSUNDO, m_bSuppressUndo);
  ui::DDX_Text(pDX, res::IDC_PREFGEN_BROWSER, m_strBrowser);
  ui::DDX_Check(pDX, res::IDC_PREFGEN_CURRENTLAST, m_bCurrentLast);
  ui::DDX_Check(pDX, res::IDC_PREFGEN_FUZZYSNAP, m_bFuzzySnap);
}

bool CPrefGeneral::OnInitDialog() {
  CenterWindow();
  AddChoices(Window(), res::IDC_PREFGEN_ARC, std::begin(kArcChoices), std::end(kArcChoices));
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  return CDialog::OnInitDialog();
}

void CPrefGeneral::Browse(std::string& folder) {
  // Reading the controls first saves what was typed in the other fields; otherwise the
  // UpdateData(false) below would overwrite it with old values.
  if (!UpdateData(true)) return;
  // The picker starts from the present folder and works on a copy, so a cancelled choice leaves
  // the member unchanged.
  std::string chosen = folder;
  if (!ui::Host().PickFolder("Select Directory", chosen)) return;
  folder = chosen;
  UpdateData(false);
}

void CPrefGeneral::OnOK() {
  if (!UpdateData(true)) return;
  // The dialog promises 1 to 65 inches; sizes below 1 (zero and negative
  // ones among them) would put the origin outside the drawing square.
  const double x = AsciiToDouble(m_strWidth.c_str());
  const double y = AsciiToDouble(m_strHeight.c_str());
  // Written as a negated range so that a value that is not a number is refused too; it would slip
  // through separate tests for below 1 and above 65.
  if (!(x >= 1.0 && x <= 65.0)) {
    ui::AfxMessageBox("Invalid Number is Entered for X Size\n\nMust be non-zero and not Greater than 65");
    return;
  }
  if (!(y >= 1.0 && y <= 65.0)) {
    ui::AfxMessageBox("Invalid Number is Entered for Y Size\n\nMust be non-zero and not Greater than 65");
    return;
  }
  // The folder is stored with a closing separator: "/plots" becomes "/plots/". An empty path stays
  // empty, as a lone separator would name the root.
  if (!m_strPath.empty() && !IsPathSeparator(m_strPath.back())) m_strPath += '/';
  UpdateData(false);
  EndDialog(ui::IDOK);
}

// Runs the dialog on the profile's values. The view may be null: the settings are then stored but
// not applied to an open document.
void GeneralPreferencesCommand(OrvaneViewServices* view) {
  CPrefGeneral dlg(nullptr);
  dlg.m_strArc = GetProfileString("PrefGeneral", "Arc", "4");
  dlg.m_strPath = GetProfileString("PrefGeneral", "Path", "");
  dlg.m_strHeight = GetProfileString("PrefGeneral", "YVal", "40.0");
  dlg.m_strWidth = GetProfileString("PrefGeneral", "XVal", "40.0");
  dlg.m_strBrowser = GetProfileString("PrefGeneral", "Path2", "");
  LoadInts(dlg, "PrefGeneral", kGeneralInts);
  if (dlg.DoModal() != ui::IDOK) return;
  StoreInts(dlg, "PrefGeneral", kGeneralInts);
  WriteProfileString("PrefGeneral", "XVal", dlg.m_strWidth);
  WriteProfileString("PrefGeneral", "YVal", dlg.m_strHeight);
  // An arc value that is zero, negative or no number is not written, so the profile keeps its
  // earlier one. The rest of the dialog is still stored.
  if (AsciiToDouble(dlg.m_strArc.c_str()) > 0.0) WriteProfileString("PrefGeneral", "Arc", dlg.m_strArc);
  WriteProfileString("PrefGeneral", "Path", dlg.m_strPath);
  WriteProfileString("PrefGeneral", "Path2", dlg.m_strBrowser);
  COrvaneDoc* doc = GetActiveOrvaneDoc();
  if (!doc || !view) return;
  // Loading comes after the writes above, so whatever these calls read from the profile is already
  // the new value.
  doc->LoadPreferences();
  view->LoadDrawSettings();
  doc->m_strProgramFolder = dlg.m_strPath;
  view->m_nRepeat = dlg.m_bRepeat;
}

// ---- Drawing Modes ---------------------------------------------------------

CGridSnap::CGridSnap(ui::CWnd* pParent) : CDialog(res::IDD_GRIDSNAP, pParent) {}

void CGridSnap::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_Check(pDX, res::IDC_GRID_ON, m_bGridOn);
  ui::DDX_Check(pDX, res::IDC_GRID_BLIPS, m_bBlips);
  ui::DDX_Check(pDX, res::IDC_GRID_ORTHO, m_bOrtho);
  ui::DDX_CBString(pDX, res::IDC_GRID_SIZE, m_strGridSize);
  ui::DDX_Text(pDX, res::IDC_GRID_SIZELABEL, m_strSizeLabel);
  // The radio group works on m_nArcRadio, not on the direction itself: OnInitDialog derives it
  // from m_nArcDir and OnOK turns it back, so the constants need not match the button order.
  ui::DDX_Radio(pDX, res::IDC_GRID_CLOCKWISE, m_nArcRadio);
  ui::DDX_CBIndex(pDX, res::IDC_GRID_SNAP, m_nSnapMode);
  ui::DDX_Radio(pDX, res::IDC_GRID_INCH, m_nUnits);
}

// Turns the pitches, which are held in mils, into text in the unit of the active document. The
// caller must have set m_dGridX and m_dGridY before DoModal.
bool CGridSnap::OnInitDialog() {
  CenterWindow();
  AddChoices(Window(), res::IDC_GRID_SIZE, std::begin(kGridChoices), std::end(kGridChoices));
  AddChoices(Window(), res::IDC_GRID_SNAP, std::begin(kSnapModes), std::end(kSnapModes));
  if (MetricDocument()) {
    m_strSizeLabel = "Size X:Y (mm)";
    // One millimetre is 39.37 mils, so a pitch of 100 mils is shown as 2.540.
    m_strGridSize = StrFormat("%.3lf:%.3lf", m_dGridX / 39.37, m_dGridY / 39.37);
  } else {
    m_strSizeLabel = "Size X:Y (mils)";
    m_strGridSize = StrFormat("%.1lf:%.1lf", m_dGridX, m_dGridY);
  }
  // A direction other than kArcClockwise selects the second button.
  m_nArcRadio = m_nArcDir == kArcClockwise ? 0 : 1;
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  return CDialog::OnInitDialog();
}

// Reads the size text back into mils. The unit is that of the active document, as in OnInitDialog,
// and not the one picked with the unit radio, since the text was shown in the document's unit.
void CGridSnap::OnOK() {
  if (!UpdateData(true)) return;
  const bool metric = MetricDocument();
  double x = 0.0, y = 0.0;
  if (!m_strGridSize.empty()) {
    char separator = 0;
    const int fields = StrScan(m_strGridSize.c_str(), "%lf%c%lf", &x, &separator, &y);
    // A single number sets both pitches: "50" fills one field and gives 50 by 50, while "25:10"
    // fills three. Text without a number leaves x and y at 0 and is refused below.
    if (fields < 3) y = x;
  } else {
    // An empty field stands for the default pitch. In metric, 2.54 times 39.37 gives 99.9998,
    // practically the 100 mils of the other case.
    x = y = metric ? 2.54 : 100.0;
  }
  if (metric) {
    x *= 39.37;
    y *= 39.37;
  }
  m_dGridX = x;
  m_dGridY = y;
  // Catches zero, negative and unreadable sizes after the conversion. The members are already set
  // by then, but the dialog stays open and the next OK sets them again.
  if (!(x > 0.0) || !(y > 0.0)) {
    ui::AfxMessageBox("Grid Size cannot be Zero!\n\nPlease Change!");
    return;
  }
  m_nArcDir = m_nArcRadio == 1 ? kArcCounterClockwise : kArcClockwise;
  EndDialog(ui::IDOK);
}

// Edits the stored drawing modes and applies them to the active document. Units and snap mode go
// only to the profile here; the open document keeps its own.
void DrawingModesPreferencesCommand(OrvaneViewServices* view) {
  CGridSnap dlg(nullptr);
  dlg.m_dGridX = StoredPitch("GX");
  dlg.m_dGridY = StoredPitch("GY");
  LoadInts(dlg, "DrawSettings", kDrawInts);
  if (dlg.DoModal() != ui::IDOK) return;
  StoreInts(dlg, "DrawSettings", kDrawInts);
  // Pitches are written in mils whatever the document's unit, which is how StoredPitch hands them
  // back to the dialog.
  WriteProfileString("DrawSettings", "GX", StrFormat("%lf", dlg.m_dGridX));
  WriteProfileString("DrawSettings", "GY", StrFormat("%lf", dlg.m_dGridY));
  COrvaneDoc* doc = GetActiveOrvaneDoc();
  if (!doc || !view) return;
  if (ApplyDrawingModes(dlg, *doc, *view))
    if (DocumentFrame* frame = GetDocumentFrame()) frame->UpdateAllViews(doc);
}

// Edits the modes of one open view, starting from its live values. Nothing is written to the
// profile, so the stored defaults stay as they are.
void DrawingModesViewCommand(OrvaneViewServices& view) {
  COrvaneDoc* doc = view.GetDocument();
  if (!doc) return;
  CGridSnap dlg(nullptr);
  dlg.m_bGridOn = doc->m_bGridOn;
  dlg.m_dGridX = view.m_dGridX;
  dlg.m_dGridY = view.m_dGridY;
  dlg.m_bOrtho = view.m_nOrtho;
  dlg.m_bBlips = view.m_nBlip;
  dlg.m_nArcDir = view.m_nArcDir;
  dlg.m_nUnits = doc->m_nUnits;
  dlg.m_nSnapMode = doc->m_nSnap;
  if (dlg.DoModal() != ui::IDOK) return;
  const bool repaint = ApplyDrawingModes(dlg, *doc, view);
  // The unit is changed only after the dialog has closed, because the dialog reads the document's
  // unit when it converts the pitch text.
  doc->m_nUnits = dlg.m_nUnits;
  doc->m_nSnap = dlg.m_nSnapMode;
  if (repaint) {
    if (DocumentFrame* frame = GetDocumentFrame()) frame->UpdateAllViews(doc);
  } else {
    // Units, snap mode and the other modes do not make ApplyDrawingModes report a change, so a
    // status bar update is enough when the grid stays the same.
    view.UpdateStatusBar();
  }
}

// ---- Print Setup/Preferences -----------------------------------------------

CBrellisPrint::CBrellisPrint(ui::CWnd* pParent) : CDialog(res::IDD_PRINTSETUP, pParent) {
  // The check box must be read into its member first, because EnableLayersPerPage decides by the
  // member and not by the control.
  OnClicked(res::IDC_PRINT_PAGEPERLAYER, [this] {
    UpdateData(true);
    EnableLayersPerPage();
  });
  OnClicked(res::IDC_PRINT_USERSCALE, [this] {
    UpdateData(true);
    EnableCenter();
  });
  OnClicked(res::IDC_PRINT_FIT, [this] {
    UpdateData(true);
    EnableCenter();
    UpdateData(false);
  });
  OnClicked(res::IDC_PRINT_SETUP, [this] {
    // The route is optional; without one the button does nothing.
    if (m_pRoute) m_pRoute->Execute(kPrintSetupCommand);
  });
}

void CBrellisPrint::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_Radio(pDX, res::IDC_PRINT_BLACKWHITE, m_nColor);
  ui::DDX_Radio(pDX, res::IDC_PRINT_DISPLAY, m_nWhat);
  ui::DDX_Radio(pDX, res::IDC_PRINT_FIT, m_nScale);
  ui::DDX_Text(pDX, res::IDC_PRINT_SCALEFACTOR, m_strScaleFactor);
  ui::DDX_Check(pDX, res::IDC_PRINT_CENTER, m_bCenter);
  ui::DDX_Check(pDX, res::IDC_PRINT_PAGEPERLAYER, m_bPagePerLayer);
  ui::DDX_Radio(pDX, res::IDC_PRINT_SINGLE, m_nLayersPerPage);
  ui::DDX_Check(pDX, res::IDC_PRINT_HEADER, m_bHeader);
}

// The choice of single, double or quadrant can be changed only while the page-per-layer box is
// checked. Disabling the buttons leaves m_nLayersPerPage as it is.
void CBrellisPrint::EnableLayersPerPage() {
  for (int id : {res::IDC_PRINT_SINGLE, res::IDC_PRINT_DOUBLE, res::IDC_PRINT_QUADRANT})
    EnableDlgItem(id, m_bPagePerLayer != 0);
}

// Fit is the first button of the scale group and so gives 0, which keeps the centre box enabled;
// value 1 disables it.
void CBrellisPrint::EnableCenter() { EnableDlgItem(res::IDC_PRINT_CENTER, m_nScale != 1); }

bool CBrellisPrint::OnInitDialog() {
  CenterWindow();
  // Both calls can run before any data exchange, since the command has already loaded the members
  // they test.
  EnableLayersPerPage();
  EnableCenter();
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  AttachBitmapButton(res::IDC_PRINT_SETUP, res::IDB_PRINTSETUP);
  return CDialog::OnInitDialog();
}

void CBrellisPrint::OnOK() {
  if (!UpdateData(true)) return;
  // Text without a number reads as 0 and is refused, while 0.1 itself passes. The factor is
  // checked whichever scale button is chosen.
  if (!(AsciiToDouble(m_strScaleFactor.c_str()) >= 0.1)) {
    ui::AfxMessageBox("Invalid Scale Factor!\n\nScale Factor Must be Numberic and Greater than 0.1\nPlease change");
    return;
  }
  EndDialog(ui::IDOK);
}

// Runs the print dialog and copies the result to the document and the profile. The dialog keeps
// only the pointer to the route, so the route must outlive DoModal.
void PrinterPreferencesCommand(const CommandRoute* route, OrvaneViewServices* view) {
  CBrellisPrint dlg(nullptr);
  dlg.m_pRoute = route;
  LoadInts(dlg, "PrintSettings", kPrintInts);
  dlg.m_strScaleFactor = GetProfileString("PrintSettings", "ScaleFactor", "1.0");
  if (dlg.DoModal() != ui::IDOK) return;
  COrvaneDoc* doc = GetActiveOrvaneDoc();
  // The document takes the values even when there is no view. Without a document they still reach
  // the profile below.
  if (doc) {
    doc->m_nPrintColor = dlg.m_nColor;
    doc->m_nPrintWhat = dlg.m_nWhat;
    doc->m_nPrintScale = dlg.m_nScale;
    doc->m_nPrintCenter = dlg.m_bCenter;
    doc->m_nPrintPage = dlg.m_bPagePerLayer;
    doc->m_nPrintNumber = dlg.m_nLayersPerPage;
    doc->m_nPrintHeader = dlg.m_bHeader;
  }
  StoreInts(dlg, "PrintSettings", kPrintInts);
  WriteProfileString("PrintSettings", "ScaleFactor", dlg.m_strScaleFactor);
  if (!doc || !view) return;
  doc->LoadPreferences();
  view->LoadDrawSettings();
}

// Binds three command numbers to the preference dialogs. Both functions are copied into the
// handlers, so the caller's own objects may go away afterwards.
void RegisterPreferenceCommands(CommandTarget& frame, std::function<OrvaneViewServices*()> activeView,
                                std::function<CommandRoute()> route) {
  // The view is looked up when a command runs, not at registration, so the command meets the view
  // active at that moment. An empty function gives null, which the commands accept.
  auto view = [activeView] { return activeView ? activeView() : nullptr; };
  frame.OnCommand(33224, [view] { GeneralPreferencesCommand(view()); });
  frame.OnCommand(33227, [view] { DrawingModesPreferencesCommand(view()); });
  frame.OnCommand(33225, [view, route] {
    // The route is held in a local variable because the print dialog uses its address until it
    // closes.
    const CommandRoute now = route ? route() : CommandRoute();
    PrinterPreferencesCommand(&now, view());
  });
}

}  // namespace vorplex
