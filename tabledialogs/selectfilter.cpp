/*
 * Shows the selection filter dialog: the history texts fill the two drop-down lists, and the data
 * exchange ties the two texts and the kind switch to their controls.
 */
#include "tabledialogs/selectfilter.h"

#include "resources/resource.h"

namespace vorplex {

CSelectFilter::CSelectFilter(ui::CWnd* pParent) : CDialog(res::IDD_SELECTFILTER, pParent) {}

void CSelectFilter::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_CBString(pDX, res::IDC_SELFILTER_DCODE, m_strDcode);
  ui::DDX_CBString(pDX, res::IDC_SELFILTER_LAYER, m_strLayer);
  // The radio group starts at the "both" button, so m_nKind is a position counted from there.
  ui::DDX_Radio(pDX, res::IDC_SELFILTER_BOTH, m_nKind);
}

bool CSelectFilter::OnInitDialog() {
  CenterWindow();
  // The history keeps its newest text last, so walking it backwards adds the newest one first.
  for (auto it = m_astrDcodeHistory.rbegin(); it != m_astrDcodeHistory.rend(); ++it)
    Window()->AddString(res::IDC_SELFILTER_DCODE, *it);
  for (auto it = m_astrLayerHistory.rbegin(); it != m_astrLayerHistory.rend(); ++it)
    Window()->AddString(res::IDC_SELFILTER_LAYER, *it);
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  return CDialog::OnInitDialog();
}

}  // namespace vorplex
