/*
 * Asks for a tolerance, a join method and the marker and fill options. The last choices come from
 * the "Tresk" profile section, pass between members and controls in DoDataExchange, and are
 * converted and saved only on OK. If the transfer fails, the dialog stays open and nothing is
 * written.
 */
#include "view/treskdlg.h"

#include "document/orvanedoc.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "resources/resource.h"
#include "resources/treskres.h"
#include "view/viewmath.h"

namespace vorplex {

CTresk::CTresk(COrvaneDoc* pDoc, ui::CWnd* pParent) : CDialog(res::IDD_TRESK, pParent), m_pDoc(pDoc) {}

bool CTresk::OnInitDialog() {
  CenterWindow();
  if (ui::DialogWindow* w = Window()) {
    w->ResetContent(res::IDC_TRESK_TOLERANCE);
    for (const char* t : {"0.0001", "0.001", "0.002", "0.005", "0.010"}) w->AddString(res::IDC_TRESK_TOLERANCE, t);
  }
  // Loaded before the base call at the end, so that the controls can start with the stored values.
  m_bDisplayMarkers = GetProfileInt("Tresk", "DisplayErr", 1);
  m_bFillClosed = GetProfileInt("Tresk", "Fcb", 0);
  m_nJoinMethod = GetProfileInt("Tresk", "Join", 1);
  m_strTolerance = GetProfileString("Tresk", "Tol", "0.002");
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  return CDialog::OnInitDialog();
}

void CTresk::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_CBString(pDX, res::IDC_TRESK_TOLERANCE, m_strTolerance);
  ui::DDX_Radio(pDX, res::IDC_TRESK_FUZZY, m_nJoinMethod);
  ui::DDX_Check(pDX, res::IDC_TRESK_MARKERS, m_bDisplayMarkers);
  ui::DDX_Check(pDX, res::IDC_TRESK_FILL, m_bFillClosed);
}

void CTresk::OnOK() {
  if (!UpdateData(true)) return;
  const double value = AsciiToDouble(m_strTolerance.c_str());
  // "0.002" gives 2 here and 2000 in m_dTolerance. The integer drops fractions: "0.0001" gives 0,
  // while m_dTolerance keeps 100.
  m_nTolerance = TruncToInt(value * 1000.0);
  m_dTolerance = value * 1000000.0;
  if (m_pDoc && m_pDoc->m_nUnits == 1) {
    m_nTolerance /= 25;
    m_dTolerance /= 25.4;
  }
  m_nMarkerLayer = m_pDoc ? m_pDoc->FindFreeLayer(1) : 0;
  WriteProfileInt("Tresk", "DisplayErr", m_bDisplayMarkers);
  WriteProfileInt("Tresk", "Fcb", m_bFillClosed);
  WriteProfileInt("Tresk", "Join", m_nJoinMethod);
  WriteProfileString("Tresk", "Tol", m_strTolerance);
  EndDialog(ui::IDOK);
}

}  // namespace vorplex
