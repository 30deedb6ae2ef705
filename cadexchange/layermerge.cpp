// The Merge DXF Layers dialog.
#include "cadexchange/layermerge.h"

#include <algorithm>

#include "tabledialogs/layercompos.h"
#include "cadexchange/dxfmerge.h"
#include "platform/format.h"
#include "resources/resource.h"

namespace vorplex {

// A fixed set of visible rows scrolls over two parallel lists, one of layer names and one of merge
// definitions in text form. Visible row k stands for entry m_nScroll + 1 + k, so entry 0 is never
// shown. Scrolling stores the visible names, moves the offset and then refills the rows. A row's
// button opens the layer composition dialog on its definition, and leaving a name field carries
// the new name into that definition.
CLayerMerge::CLayerMerge(ui::CWnd* pParent)
    : CDialog(res::IDD_LAYERMERGE, pParent),
      m_astrDxfLayers(1),
      m_astrNames(kEntries + 1),
      m_astrDefinitions(kEntries + 1) {
  for (int k = 0; k < kRows; ++k) {
    OnClicked(res::IDC_LAYERMERGE_ROW[k], [this, k] { OnRowButton(k); });
    OnControl(res::IDC_LAYERMERGE_NAME[k], ui::ControlEvent::kKillFocus, [this, k] { OnRowKillFocus(k); });
  }
  OnControl(res::IDC_LAYERMERGE_SCROLL, ui::ControlEvent::kScrolled, [this] { OnVScroll(); });
}

void CLayerMerge::DoDataExchange(ui::CDataExchange* pDX) {
  for (int k = 0; k < kRows; ++k) {
    ui::DDX_Text(pDX, res::IDC_LAYERMERGE_NAME[k], m_astrRowText[static_cast<size_t>(k)]);
    ui::DDX_Text(pDX, res::IDC_LAYERMERGE_ROW[k], m_astrRowNumber[static_cast<size_t>(k)]);
  }
}

bool CLayerMerge::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  // Entries are numbered from 1, so the lists need one element more than kEntries. Resizing keeps
  // names and definitions already present.
  m_astrNames.resize(kEntries + 1);
  m_astrDefinitions.resize(kEntries + 1);
  if (ui::DialogWindow* w = Window()) {
    w->SetRange(res::IDC_LAYERMERGE_SCROLL, 0, kLastScroll);
    w->SetPos(res::IDC_LAYERMERGE_SCROLL, 0);
  }
  m_nScroll = 0;
  RefreshRows();
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  UpdateData(false);
  return true;
}

void CLayerMerge::RefreshRows() {
  for (int k = 0; k < kRows; ++k) {
    // With an offset of 10, row 2 shows entry 13. The largest offset plus the row count must stay
    // within kEntries.
    const size_t e = static_cast<size_t>(m_nScroll + 1 + k);
    m_astrRowNumber[static_cast<size_t>(k)] = StrFormat("%d", static_cast<int>(e));
    m_astrRowText[static_cast<size_t>(k)] = m_astrNames[e];
  }
  UpdateData(false);
}

void CLayerMerge::StoreRows() {
  UpdateData(true);
  for (int k = 0; k < kRows; ++k)
    m_astrNames[static_cast<size_t>(m_nScroll + 1 + k)] = m_astrRowText[static_cast<size_t>(k)];
}

void CLayerMerge::OnVScroll() {
  // The typed names must be stored under the old offset; once m_nScroll has changed they would
  // land in the wrong entries.
  StoreRows();
  ui::DialogWindow* w = Window();
  const int thumb = w ? w->GetPos(res::IDC_LAYERMERGE_SCROLL) : m_nScroll;
  m_nScroll = CLayerCompos::ScrollTarget(m_nScroll, ScrollRequest(), thumb, kRows, kLastScroll);
  RefreshRows();
  if (w) w->SetPos(res::IDC_LAYERMERGE_SCROLL, m_nScroll);
}

void CLayerMerge::OnRowKillFocus(int k) {
  UpdateData(true);
  const size_t e = static_cast<size_t>(m_nScroll + 1 + k);
  const std::string& text = m_astrRowText[static_cast<size_t>(k)];
  m_astrNames[e] = text;
  // An empty definition stays empty, so typing a name alone does not create a merge.
  if (!m_astrDefinitions[e].empty()) m_astrDefinitions[e] = DxfMergeDefinition::Renamed(m_astrDefinitions[e], text);
}

void CLayerMerge::OnRowButton(int k) {
  const size_t e = static_cast<size_t>(m_nScroll + 1 + k);
  CLayerCompos dlg(nullptr);
  dlg.m_nMode = 1;
  for (size_t i = 0; i < m_astrDxfLayers.size() && i < dlg.m_aLayerList.size(); ++i)
    dlg.m_aLayerList[i] = m_astrDxfLayers[i];
  if (!m_astrDefinitions[e].empty()) {
    const DxfMergeDefinition def = DxfMergeDefinition::Parse(m_astrDefinitions[e]);
    // Only the character '0' clears the flag; any other character counts as set.
    dlg.m_anClear[CLayerCompos::kNegative] = def.m_cNegative == '0' ? 0 : 1;
    size_t row = 1;
    for (const DxfMergeMember& m : def.m_aMembers) {
      if (row > static_cast<size_t>(CLayerCompos::kRows)) break;
      dlg.m_aRowLayer[row] = m.m_strLayer;
      dlg.m_anClear[row] = m.m_cClear == '0' ? 0 : 1;
      dlg.m_aRowSpread[row] = m.m_strSpread;
      ++row;
    }
  }
  dlg.m_strNewLayer = m_astrNames[e];
  if (dlg.DoModal() != ui::IDOK) return;
  DxfMergeDefinition def;
  def.m_strName = dlg.m_strNewLayer;
  def.m_cNegative = dlg.m_anClear[CLayerCompos::kNegative] != 0 ? '1' : '0';
  for (size_t row = 1; row <= static_cast<size_t>(CLayerCompos::kRows); ++row) {
    // Empty rows are left out, so gaps close up: rows 1 and 3 become the first and second members.
    if (dlg.m_aRowLayer[row].empty()) continue;
    def.m_aMembers.push_back({dlg.m_aRowLayer[row], dlg.m_anClear[row] != 0 ? '1' : '0', dlg.m_aRowSpread[row]});
  }
  m_astrNames[e] = dlg.m_strNewLayer;
  // The row text is updated along with the list, or the next StoreRows would write the old name
  // back.
  m_astrRowText[static_cast<size_t>(k)] = dlg.m_strNewLayer;
  UpdateData(false);
  m_astrDefinitions[e] = def.Format();
}

void CLayerMerge::OnOK() {
  UpdateData(true);
  EndDialog(ui::IDOK);
}

}  // namespace vorplex
