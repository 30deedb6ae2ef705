// Select Layers to Merge, Scale Layer X,Y and Set Layers ON/OFF.
#include "tabledialogs/layerselect.h"

#include <algorithm>

#include "tabledialogs/layercompos.h"
#include "platform/format.h"
#include "resources/resource.h"

namespace vorplex {

// ---- Select Layers to Merge -------------------------------------------------

CMultiSelect::CMultiSelect(ui::CWnd* pParent) : CDialog(res::IDD_MULTISELECT, pParent) {
  OnClicked(res::IDC_MULTI_ALL, [this] {
    // Index -1 stands for every line of the list.
    if (ui::DialogWindow* w = Window()) w->SetItemSelected(res::IDC_MULTI_LIST, -1, true);
  });
}

void CMultiSelect::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_Text(pDX, res::IDC_MULTI_NEWLAYER, m_strNewLayer);
  ui::DDX_Text(pDX, res::IDC_MULTI_LABEL, m_strNewLayerLabel);
}

bool CMultiSelect::OnInitDialog() {
  CenterWindow();
  m_strNewLayerLabel = "New Layer:";
  if (ui::DialogWindow* w = Window()) {
    w->ResetContent(res::IDC_MULTI_LIST);
    for (int n = 1; n <= 50; ++n) {
      const std::string& entry = m_astrLayerNames[static_cast<size_t>(n)];
      // Empty entries are skipped, so a line's position is not its layer number. With only layers
      // 1 and 4 named, the second line starts with "L4:", and OnOK reads the 4 back from that
      // text.
      if (!entry.empty()) w->AddString(res::IDC_MULTI_LIST, StrFormat("L%d: %s", n, entry.c_str()));
    }
  }
  // Without merge mode the dialog only picks layers, so the name field and its label are taken
  // away and OnOK asks for no name.
  if (m_bMergeMode == 0) {
    ShowDlgItem(res::IDC_MULTI_NEWLAYER, false);
    m_strNewLayerLabel.clear();
    SetWindowText("Select Layers...");
  }
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  return CDialog::OnInitDialog();
}

void CMultiSelect::OnOK() {
  if (!UpdateData(true)) return;
  ui::DialogWindow* w = Window();
  if (!w) return;
  std::vector<int> lines = w->GetSelItems(res::IDC_MULTI_LIST);
  m_nSelected = static_cast<int>(lines.size());
  // Keeps the loop below to 50 entries at most.
  if (lines.size() > 50) lines.resize(50);
  if (m_bMergeMode != 0) {
    if (lines.empty() || m_strNewLayer.empty()) {
      ui::AfxMessageBox("Missing  New Layer Name or\nNo Layers have been selected for merge!");
      return;
    }
  } else if (lines.empty()) {
    ui::AfxMessageBox("No Layers have been selected!");
    return;
  }
  // Clears what an earlier OK stored, so entries past the current selection read 0.
  m_anSelected.fill(0);
  for (size_t i = 0; i < lines.size(); ++i) {
    int layer = 0;
    StrScan(w->GetItemText(res::IDC_MULTI_LIST, lines[i]).c_str(), "L%d:", &layer);
    // A line without a readable number becomes -1, which keeps it distinct from the 0 of an unused
    // entry.
    m_anSelected[i] = layer == 0 ? -1 : layer;
  }
  EndDialog(ui::IDOK);
}

// ---- Scale Layer X,Y -------------------------------------------------------

CScaleLayer::CScaleLayer(ui::CWnd* pParent) : CDialog(res::IDD_SCALELAYER, pParent) {
  // The texts are percentages and the factors plain ratios, so "100.0" and 1.0 are the same
  // starting scale.
  m_astrScaleX.fill("100.0");
  m_astrScaleY.fill("100.0");
  m_adScaleX.fill(1.0);
  m_adScaleY.fill(1.0);
  for (int k = 0; k < kRows; ++k) {
    // Leaving either edit stores both texts of the row.
    OnControl(res::IDC_SCALE_X[k], ui::ControlEvent::kKillFocus, [this, k] { StoreRow(k); });
    OnControl(res::IDC_SCALE_Y[k], ui::ControlEvent::kKillFocus, [this, k] { StoreRow(k); });
  }
  OnControl(res::IDC_SCALE_SCROLL, ui::ControlEvent::kScrolled, [this] { OnVScroll(); });
}

bool CScaleLayer::OnInitDialog() {
  CenterWindow();
  if (ui::DialogWindow* w = Window()) w->SetRange(res::IDC_SCALE_SCROLL, 0, kLastTop);
  // Set before FillRows, which works out the layer of each row from it.
  m_nTopLayer = 0;
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  FillRows();
  return true;
}

// Shows layers m_nTopLayer + 1 onwards and moves the scroll bar to match. It overwrites the edits,
// so their texts must have been stored by then.
void CScaleLayer::FillRows() {
  for (int k = 0; k < kRows; ++k) {
    const size_t n = static_cast<size_t>(m_nTopLayer + 1 + k);
    SetDlgItemText(res::IDC_SCALE_LABEL[k], m_astrLayer[n]);
    SetDlgItemText(res::IDC_SCALE_X[k], m_astrScaleX[n]);
    SetDlgItemText(res::IDC_SCALE_Y[k], m_astrScaleY[n]);
  }
  if (ui::DialogWindow* w = Window()) w->SetPos(res::IDC_SCALE_SCROLL, m_nTopLayer);
}

// Uses the same row mapping as FillRows, so it must run before m_nTopLayer changes, or the texts
// would go to other layers.
void CScaleLayer::StoreRow(int k) {
  const size_t n = static_cast<size_t>(m_nTopLayer + 1 + k);
  m_astrScaleX[n] = GetDlgItemText(res::IDC_SCALE_X[k]);
  m_astrScaleY[n] = GetDlgItemText(res::IDC_SCALE_Y[k]);
}

void CScaleLayer::OnVScroll() {
  ui::DialogWindow* w = Window();
  if (!w) return;
  // The rows shown are kept first: a scroll bar click leaves the focus in
  // the edit being typed in, so its text would be lost otherwise.
  for (int k = 0; k < kRows; ++k) StoreRow(k);
  m_nTopLayer = CLayerCompos::ScrollTarget(m_nTopLayer, ScrollRequest(), w->GetPos(res::IDC_SCALE_SCROLL), kRows,
                                           kLastTop);
  FillRows();
}

void CScaleLayer::OnOK() {
  // Picks up an edit that still has the focus and so has not been stored by its focus handler.
  for (int k = 0; k < kRows; ++k) StoreRow(k);
  // The factors are worked out in copies, so a refused OK leaves the members as they were, even if
  // earlier layers had already converted.
  std::array<double, 51> x = m_adScaleX, y = m_adScaleY;
  for (size_t n = 1; n <= 50; ++n) {
    // Layers without an entry are not checked and keep the factor they had, 1.0 at first.
    if (m_astrLayer[n].empty()) continue;
    // "50" gives 0.5, and "0" gives 0.0, which is refused below while the dialog stays open.
    x[n] = AsciiToDouble(m_astrScaleX[n].c_str()) / 100.0;
    y[n] = AsciiToDouble(m_astrScaleY[n].c_str()) / 100.0;
    if (x[n] == 0.0 || y[n] == 0.0) {
      ui::AfxMessageBox("Invalid X,Y Scale Factor Used!\n\n1) Scale Factor must be a Numeric, Non-Zero value.");
      return;
    }
  }
  m_adScaleX = x;
  m_adScaleY = y;
  EndDialog(ui::IDOK);
}

// ---- Set Layers ON/OFF -----------------------------------------------------

CKillLayers::CKillLayers(ui::CWnd* pParent) : CDialog(res::IDD_KILLLAYERS, pParent) {}

void CKillLayers::DoDataExchange(ui::CDataExchange* pDX) { ui::DDX_Text(pDX, res::IDC_KILL_LAYERS, m_strLayers); }

bool CKillLayers::OnInitDialog() {
  CenterWindow();
  // m_bOn changes only the title here; the layers typed in are held as plain text in m_strLayers.
  SetWindowText(m_bOn != 0 ? "Set Layers ON..." : "Set Layers OFF...");
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  return CDialog::OnInitDialog();
}

}  // namespace vorplex
