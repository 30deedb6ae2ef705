// The one-value prompt: its data exchange, set-up and OK.
#include "dialogs/editboxask.h"

#include "resources/resource.h"

namespace vorplex {

// Shows a preset question and value and returns the typed text: OnInitDialog exchanges members
// into the controls, and OnOK exchanges them back.
CEditBoxAsk::CEditBoxAsk(ui::CWnd* pParent) : CDialog(res::IDD_EDITBOXASK, pParent) {}

void CEditBoxAsk::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_Text(pDX, res::IDC_EDITBOX_VALUE, m_strValue);
  ui::DDX_Text(pDX, res::IDC_EDITBOX_PROMPT, m_strPrompt);
}

bool CEditBoxAsk::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  UpdateData(false);
  return true;
}

void CEditBoxAsk::OnOK() {
  // Copies the fields out before EndDialog, so the caller finds the typed text in m_strValue.
  UpdateData(true);
  EndDialog(ui::IDOK);
}

}  // namespace vorplex
