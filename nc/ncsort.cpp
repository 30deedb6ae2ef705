// The NC sort method dialog (see nc/ncsort.h).
#include "nc/ncsort.h"

#include "platform/format.h"
#include "platform/ui/uihost.h"
#include "resources/resource.h"

namespace vorplex {

// Lets the user pick a sort method and ends with IDOK, cancel or kSortSelectSequence. Each click
// on a method first reads the radio group into m_nMethod, from which EnableMethodControls decides
// which controls are usable. The sequence button closes the dialog at once, without passing
// through OnOK and its scan box check.
CSort::CSort(ui::CWnd* pParent) : CDialog(IDD, pParent) {
  for (int id : {res::IDC_SORT_AUTO, res::IDC_SORT_NONE, res::IDC_SORT_USER})
    OnClicked(id, [this] {
      UpdateData(true);
      EnableMethodControls();
    });
  OnClicked(res::IDC_SORT_SEQUENCE, [this] { EndDialog(kSortSelectSequence); });
}

void CSort::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_Radio(pDX, res::IDC_SORT_AUTO, m_nMethod);
  ui::DDX_Text(pDX, res::IDC_SORT_SCANBOX, m_strScanBox);
}

bool CSort::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  EnableMethodControls();
  return true;
}

void CSort::EnableMethodControls() {
  const bool automatic = m_nMethod == 0, user = m_nMethod == 2;
  for (int id : {res::IDC_SORT_SCANGROUP, res::IDC_SORT_SCANBOX, res::IDC_SORT_INCHES}) EnableDlgItem(id, automatic);
  for (int id : {res::IDC_SORT_USERGROUP, res::IDC_SORT_SEQUENCE}) EnableDlgItem(id, user);
}

void CSort::OnOK() {
  if (!UpdateData(true)) return;
  // The product is truncated: "0.5" gives 500, and "0.0005" gives 0, which is refused. Only method
  // 0 uses the check, so the other methods accept any number here.
  m_nScanBox = static_cast<int>(StrToDouble(m_strScanBox.c_str()) * 1000.0);
  if (m_nMethod == 0 && m_nScanBox <= 0) {
    ui::AfxMessageBox("Invalid Scanbox Size\n\nScanbox Size cannot be Zero");
    return;
  }
  EndDialog(ui::IDOK);
}

}  // namespace vorplex
