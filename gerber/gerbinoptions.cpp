// The Gerber block-reading options dialog.
#include "gerber/gerbinoptions.h"

#include "platform/ui/uihost.h"

namespace vorplex {

// Moves the three block-reading options between members and controls, and lets OK close the dialog
// only with a usable end character.
void CGerbinOptions::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_Check(pDX, IDC_360ARC, m_b360Arc);
  ui::DDX_Check(pDX, IDC_NEWLINE, m_bNewline);
  ui::DDX_Text(pDX, IDC_ENDBLOCK, m_strEndOfBlock);
}

bool CGerbinOptions::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  AttachBitmapButton(ui::IDOK, kBitmapOk);
  AttachBitmapButton(ui::IDCANCEL, kBitmapCancel);
  return true;
}

void CGerbinOptions::OnOK() {
  if (!UpdateData(true)) return;
  // Tested after UpdateData has fetched the text; an empty or longer entry leaves the dialog open.
  if (m_strEndOfBlock.size() != 1) {
    ui::AfxMessageBox("Invalid End of Gerber Block Character.\n\nPlease correct", ui::MB_OK);
    return;
  }
  EndDialog(ui::IDOK);
}

}  // namespace vorplex
