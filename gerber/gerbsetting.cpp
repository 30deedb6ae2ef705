// The number format settings dialog: data exchange of one NumberFormat.
#include "gerber/gerbsetting.h"

namespace vorplex {

// Edits a NumberFormat through a dialog that works on its own copy: the values go in, the controls
// exchange them, and they come back only after OK.
void CGerbSetting::SetFormat(const NumberFormat& f) { SetFormatMembers(*this, f); }

NumberFormat CGerbSetting::GetFormat() const { return FormatMembers(*this); }

bool EditNumberFormat(NumberFormat& format) {
  CGerbSetting dlg;
  dlg.SetFormat(format);
  if (dlg.DoModal() != ui::IDOK) return false;
  format = dlg.GetFormat();
  return true;
}

void CGerbSetting::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_Text(pDX, IDC_LEAD, m_nLead);
  // Both digit counts are limited to 1 to 6, so the two together give 2 to 12 digits.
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
