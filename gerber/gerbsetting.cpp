// The number format settings dialog: data exchange of one NumberFormat.
#include "gerber/gerbsetting.h"

namespace vorplex {

void CGerbSetting::SetFormat(const NumberFormat& f) {
  m_nLead = f.m_nLead;
  m_nTrail = f.m_nTrail;
  m_nType = f.m_nType;
  m_nUnits = f.m_nUnits;
  m_nZero = f.m_nZero;
}

NumberFormat CGerbSetting::GetFormat() const {
  NumberFormat f;
  f.m_nLead = m_nLead;
  f.m_nTrail = m_nTrail;
  f.m_nType = m_nType;
  f.m_nUnits = m_nUnits;
  f.m_nZero = m_nZero;
  return f;
}

void CGerbSetting::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_Text(pDX, IDC_LEAD, m_nLead);
  ui::DDV_MinMaxInt(pDX, m_nLead, 1, 6);
  ui::DDX_Text(pDX, IDC_TRAIL, m_nTrail);
  ui::DDV_MinMaxInt(pDX, m_nTrail, 1, 6);
  ui::DDX_Radio(pDX, IDC_ABSOLUTE, m_nType);
  ui::DDX_Radio(pDX, IDC_INCH, m_nUnits);
  ui::DDX_Radio(pDX, IDC_LEADING, m_nZero);
}

bool CGerbSetting::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  AttachBitmapButton(ui::IDOK, kBitmapOk);
  AttachBitmapButton(ui::IDCANCEL, kBitmapCancel);
  return true;
}

}  // namespace vorplex
