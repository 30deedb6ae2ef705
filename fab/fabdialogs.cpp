// The settings dialogs of the fill, outline, spread and epoxy tools.
#include "fab/fabdialogs.h"

#include "document/orvanedoc.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "resources/resource.h"

namespace vorplex {

namespace {

// Fills the list boxes from the active document, carries settings between the profile, the members
// and the controls, and on OK turns list choices into layer and D-code numbers. Opening fills the
// lists and members before the base OnInitDialog runs, the order MFC uses so that its data
// exchange finds both ready. On OK, UpdateData(true) comes first because the later steps read what
// the user edited. A refusal returns without EndDialog, so the dialog stays open. The active
// document is looked up afresh at each use and may be null.
bool MetricDocument() {
  const COrvaneDoc* doc = GetActiveOrvaneDoc();
  return doc && doc->m_nUnits == 1;
}

// Without a document only the two fixed entries are offered.
void FillTargetLayers(ui::DialogWindow* w, int id) {
  if (!w) return;
  w->ResetContent(id);
  const COrvaneDoc* doc = GetActiveOrvaneDoc();
  for (const std::string& e : TargetLayerEntries(doc)) w->AddString(id, e);
  w->SetCurSel(id, 0);
}

// A missing window reads as index -1 and, in EntryOf, as an empty text, so the OnOK methods need
// no window check of their own.
int SelectionOf(ui::DialogWindow* w, int id) { return w ? w->GetCurSel(id) : -1; }
std::string EntryOf(ui::DialogWindow* w, int id, int index) {
  return w && index >= 0 ? w->GetItemText(id, index) : std::string();
}

// A slot found or added as a D-code, 0 when the table is full.
int DcodeOfSlot(int nSlot) { return nSlot >= 0 ? nSlot + 10 : 0; }

}  // namespace

int OutlineDcodeOf(COrvaneDoc& doc, int nIndex, const std::string& strEntry) {
  int dcode = 0;
  if (nIndex == 1) {
    dcode = DcodeOfSlot(doc.FindOrAddAperture(true, 0, "Poex", 0.0, 0.0, 0));
  } else if (nIndex >= 2) {
    int d = 0;
    // "D12" followed by anything gives 12. A text that does not scan, or a number such as 7,
    // leaves dcode at 0 for the default below. The number is not looked up in the table here.
    if (StrScan(strEntry.c_str(), "D%d", &d) == 1 && d >= 10 && d <= 1000) dcode = d;
  }
  // Zero gathers several cases: the first entry, no selection, an unusable text, and a "Poex"
  // aperture that found no slot.
  if (dcode == 0) {
    // FindOrAddAperture takes document units, so the same width is given as 0.127 mm or 0.005 in.
    const double size = doc.m_nUnits == 1 ? 0.127 : 0.005;
    dcode = DcodeOfSlot(doc.FindOrAddAperture(true, 0, "Round", size, size, 0));
  }
  return dcode;
}

// ---- Fill Boundaries ----

CVectorFill::CVectorFill(ui::CWnd* pParent) : CDialog(res::IDD_VECTORFILL, pParent) {}

bool CVectorFill::OnInitDialog() {
  CenterWindow();
  FillTargetLayers(Window(), res::IDC_VFILL_LAYER);
  m_bDeleteOld = GetProfileInt("VectFill", "Delete", 1);
  m_nLayerChoice = GetProfileInt("VectFill", "Layer", 0);
  // Entries past the first two depend on the document's layers, so a stored index of, say, 4 could
  // name a different layer now; it falls back to 0.
  if (m_nLayerChoice != 0 && m_nLayerChoice != 1) m_nLayerChoice = 0;
  m_bSingleOffset = GetProfileInt("VectFill", "Offset", 1);
  m_bSingleTool = GetProfileInt("VectFill", "Single", 1);
  m_bSnake = GetProfileInt("VectFill", "Snake", 0);
  m_strToolSize = GetProfileString("VectFill", "ToolSize", "0.005");
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  return CDialog::OnInitDialog();
}

// One routine serves both directions: it shows the members when the dialog opens and reads the
// controls back for UpdateData(true) in OnOK.
void CVectorFill::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_CBIndex(pDX, res::IDC_VFILL_LAYER, m_nLayerChoice);
  ui::DDX_Check(pDX, res::IDC_VFILL_DELETE, m_bDeleteOld);
  ui::DDX_Check(pDX, res::IDC_VFILL_OFFSET, m_bSingleOffset);
  ui::DDX_Check(pDX, res::IDC_VFILL_SINGLE, m_bSingleTool);
  ui::DDX_Check(pDX, res::IDC_VFILL_SNAKE, m_bSnake);
  ui::DDX_Text(pDX, res::IDC_VFILL_TOOLSIZE, m_strToolSize);
}

void CVectorFill::OnOK() {
  if (!UpdateData(true)) return;
  // The fixed choices are kept even when a check below refuses.
  if (m_nLayerChoice == 0 || m_nLayerChoice == 1) WriteProfileInt("VectFill", "Layer", m_nLayerChoice);
  // The index alone does not identify a document layer, so the entry's text goes along with it.
  m_nTargetLayer = TargetLayerOf(m_nLayerChoice, EntryOf(Window(), res::IDC_VFILL_LAYER, m_nLayerChoice));
  const double size = AsciiToDouble(m_strToolSize.c_str());
  // Written as a negated comparison so that a NaN is refused together with zero and negative
  // sizes.
  if (!(size > 0.0)) {
    ui::AfxMessageBox("Fill Boundaries:  Invalid Tool Size!\n\nMust be a Positive value.");
    return;
  }
  COrvaneDoc* doc = GetActiveOrvaneDoc();
  // Runs after the size check, so a refused size adds no aperture. Slot 3 becomes D-code 13;
  // without a document the result is 0.
  m_nToolDcode = doc ? DcodeOfSlot(doc->FindOrAddAperture(true, 1, "Round", size, size, 0)) : 0;
  WriteProfileInt("VectFill", "Delete", m_bDeleteOld);
  WriteProfileInt("VectFill", "Offset", m_bSingleOffset);
  WriteProfileInt("VectFill", "Single", m_bSingleTool);
  WriteProfileInt("VectFill", "Snake", m_bSnake);
  WriteProfileString("VectFill", "ToolSize", m_strToolSize);
  EndDialog(ui::IDOK);
}

// ---- Vector to Outline ----

CVect2Out::CVect2Out(ui::CWnd* pParent) : CDialog(res::IDD_VECT2OUT, pParent) {}

bool CVect2Out::OnInitDialog() {
  CenterWindow();
  const COrvaneDoc* doc = GetActiveOrvaneDoc();
  ui::DialogWindow* w = Window();
  FillTargetLayers(w, res::IDC_V2OUT_LAYER);
  if (w) {
    const int id = res::IDC_V2OUT_DCODE;
    w->ResetContent(id);
    // The order is fixed: OutlineDcodeOf reads index 0 as the default, 1 as the polygon and 2
    // upwards as aperture entries.
    w->AddString(id, "0.005in (0.127mm) Default");
    w->AddString(id, "Polygon");
    if (doc)
      for (const std::string& e : ApertureListEntries(*doc)) w->AddString(id, e);
  }
  m_nMode = GetProfileInt("Vect2Out", "Mode", 2);
  m_bDeleteOld = GetProfileInt("Vect2Out", "Delete", 1);
  const int layer = GetProfileInt("Vect2Out", "Layer", 0), dcode = GetProfileInt("Vect2Out", "Dcode", 0);
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  const bool result = CDialog::OnInitDialog();
  if (w) {
    // DoDataExchange does not cover these two lists, so their selections are set directly on the
    // controls. Only 0 and 1 are restored; another stored value selects the first entry.
    w->SetCurSel(res::IDC_V2OUT_LAYER, layer == 1 ? 1 : 0);
    w->SetCurSel(res::IDC_V2OUT_DCODE, dcode == 1 ? 1 : 0);
  }
  return result;
}

void CVect2Out::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_Check(pDX, res::IDC_V2OUT_DELETE, m_bDeleteOld);
  ui::DDX_Radio(pDX, res::IDC_V2OUT_MODE1, m_nMode);
}

void CVect2Out::OnOK() {
  if (!UpdateData(true)) return;
  WriteProfileInt("Vect2Out", "Mode", m_nMode);
  WriteProfileInt("Vect2Out", "Delete", m_bDeleteOld);
  ui::DialogWindow* w = Window();
  const int layer = SelectionOf(w, res::IDC_V2OUT_LAYER);
  m_nTargetLayer = TargetLayerOf(layer, EntryOf(w, res::IDC_V2OUT_LAYER, layer));
  // Picking one of the document's own layers leaves the stored choice as it was. The D-code below
  // follows the same rule.
  if (layer == 0 || layer == 1) WriteProfileInt("Vect2Out", "Layer", layer);
  const int dcode = SelectionOf(w, res::IDC_V2OUT_DCODE);
  COrvaneDoc* doc = GetActiveOrvaneDoc();
  m_nOutlineDcode = doc ? OutlineDcodeOf(*doc, dcode, EntryOf(w, res::IDC_V2OUT_DCODE, dcode)) : 0;
  if (dcode == 0 || dcode == 1) WriteProfileInt("Vect2Out", "Dcode", dcode);
  EndDialog(ui::IDOK);
}

// ---- Spread / Reduce Sizes ----

CSpread::CSpread(ui::CWnd* pParent) : CDialog(res::IDD_SPREAD, pParent) {}

bool CSpread::OnInitDialog() {
  CenterWindow();
  FillTargetLayers(Window(), res::IDC_SPREAD_LAYER);
  m_bDeleteOld = GetProfileInt("Spread", "Delete", 1);
  m_strSize = GetProfileString("Spread", "Size", "0.000");
  m_strSizeLabel = MetricDocument() ? "Size(mm.): (per side)\n (Use (-) value for Reduction)"
                                     : "Size(in.): (per side)\n (Use (-) value for Reduction)";
  // The layer choice is not kept in the profile; each opening starts from this entry.
  m_strLayerChoice = "Same Layer";
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  return CDialog::OnInitDialog();
}

void CSpread::DoDataExchange(ui::CDataExchange* pDX) {
  // The layer is exchanged as text, which is why OnOK asks the control for the index separately.
  ui::DDX_CBString(pDX, res::IDC_SPREAD_LAYER, m_strLayerChoice);
  ui::DDX_Text(pDX, res::IDC_SPREAD_SIZE, m_strSize);
  ui::DDX_Check(pDX, res::IDC_SPREAD_DELETE, m_bDeleteOld);
  ui::DDX_Text(pDX, res::IDC_SPREAD_SIZELABEL, m_strSizeLabel);
}

void CSpread::OnOK() {
  if (!UpdateData(true)) return;
  const int index = SelectionOf(Window(), res::IDC_SPREAD_LAYER);
  m_nTargetLayer = TargetLayerOf(index, m_strLayerChoice);
  double size = AsciiToDouble(m_strSize.c_str());
  // From here on size is in inches, while m_strSize keeps the text as typed for the profile.
  if (MetricDocument()) size /= 25.4;
  if (size == 0.0) {
    ui::AfxMessageBox("Spread Compensation Size Cannot be 0 or Non-Numeric Value");
    return;
  }
  // Two sides times 10000: 0.127 mm per side is 0.005 in and gives 100, that is 0.010 in on the
  // whole size. A reduction stays negative, so -0.001 in gives -20.
  m_dSizeDelta = size * 20000.0;
  WriteProfileInt("Spread", "Delete", m_bDeleteOld);
  WriteProfileString("Spread", "Size", m_strSize);
  EndDialog(ui::IDOK);
}

// ---- Add Epoxy Bars ----

CEpoxy::CEpoxy(ui::CWnd* pParent) : CDialog(res::IDD_EPOXY, pParent) {}

bool CEpoxy::OnInitDialog() {
  CenterWindow();
  ui::DialogWindow* w = Window();
  FillTargetLayers(w, res::IDC_EPOXY_LAYER);
  if (w) {
    for (int id : {res::IDC_EPOXY_LENGTH, res::IDC_EPOXY_WIDTH}) {
      w->ResetContent(id);
      for (const char* f : {"10", "25", "33", "40", "50"}) w->AddString(id, f);
    }
  }
  m_bDeleteOld = GetProfileInt("Epoxy", "Delete", 1);
  m_strTolerance = GetProfileString("Epoxy", "Tol", "0.002");
  m_strLengthFactor = GetProfileString("Epoxy", "Length", "100");
  m_strWidthFactor = GetProfileString("Epoxy", "Wide", "50");
  m_strLayerChoice = "Same Layer";
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  return CDialog::OnInitDialog();
}

void CEpoxy::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_Check(pDX, res::IDC_EPOXY_DELETE, m_bDeleteOld);
  ui::DDX_CBString(pDX, res::IDC_EPOXY_LENGTH, m_strLengthFactor);
  ui::DDX_CBString(pDX, res::IDC_EPOXY_WIDTH, m_strWidthFactor);
  ui::DDX_Text(pDX, res::IDC_EPOXY_TOLERANCE, m_strTolerance);
  ui::DDX_CBString(pDX, res::IDC_EPOXY_LAYER, m_strLayerChoice);
}

void CEpoxy::OnOK() {
  if (!UpdateData(true)) return;
  // The layer is resolved before the checks, but nothing reaches the profile until all of them
  // pass.
  m_nTargetLayer = TargetLayerOf(SelectionOf(Window(), res::IDC_EPOXY_LAYER), m_strLayerChoice);
  if (AsciiToDouble(m_strTolerance.c_str()) < 0.0) {
    ui::AfxMessageBox("Homebase Warning:\n\nTolerance Must have a Positive Value.");
    return;
  }
  auto inRange = [](const std::string& text) {
    const double v = AsciiToDouble(text.c_str());
    return v >= 10.0 && v <= 100.0;
  };
  if (!inRange(m_strLengthFactor)) {
    ui::AfxMessageBox("Homebase Warning:\n\nLength Factor Must have a Positive Value between (1-50%).");
    return;
  }
  if (!inRange(m_strWidthFactor)) {
    ui::AfxMessageBox("Homebase Warning:\n\nWidth Factor Must have a Positive Value between (1-50%).");
    return;
  }
  // The worker reads these values from the profile, so they must be written before EndDialog. The
  // layer is stored as the resolved number, not as the list index the other dialogs store.
  WriteProfileInt("Epoxy", "Delete", m_bDeleteOld);
  WriteProfileString("Epoxy", "Tol", m_strTolerance);
  WriteProfileString("Epoxy", "Length", m_strLengthFactor);
  WriteProfileString("Epoxy", "Wide", m_strWidthFactor);
  WriteProfileInt("Epoxy", "Layer", m_nTargetLayer);
  EndDialog(ui::IDOK);
}

}  // namespace vorplex
