// The Text Options dialog: the DXFIn text keys, "&Select..." for an SHX
// file or a TrueType face, and the Quality check on OK.
#include "cadexchange/textoptions.h"

#include "cadexchange/texttool.h"

#include "platform/format.h"
#include "platform/profile.h"
#include "resources/resource.h"

namespace vorplex {

namespace {
constexpr char kSection[] = "DXFIn";
constexpr char kBadQuality[] = "The value for Text Quality is Invalid!\n\nIt must be a value between 100 - 20000.";
}  // namespace

CDxfText::CDxfText(ui::CWnd* pParent) : CDialog(res::IDD_DXFTEXT, pParent) {
  OnClicked(res::IDC_DXFTEXT_SELECT, [this] { OnSelect(); });
}

void CDxfText::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_Text(pDX, res::IDC_DXFTEXT_TEXTRATIO, m_strTextRatio);
  ui::DDX_Text(pDX, res::IDC_DXFTEXT_DEFTEXT, m_strDefText);
  ui::DDX_Radio(pDX, res::IDC_DXFTEXT_SAMEWIDTH, m_nTextOption);
  ui::DDX_Text(pDX, res::IDC_DXFTEXT_QUALITY, m_strQuality);
  ui::DDX_Text(pDX, res::IDC_DXFTEXT_STYLE, m_strTextStyle);
  ui::DDX_Check(pDX, res::IDC_DXFTEXT_FILL, m_bFill);
  ui::DDX_Radio(pDX, res::IDC_DXFTEXT_SHX, m_nShx);
}

bool CDxfText::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  m_strTextStyle = GetProfileString(kSection, "TextStyle", "romans.shx");
  m_nShx = GetProfileInt(kSection, "Shx", 0);
  m_strQuality = GetProfileString(kSection, "Quality", "5000");
  m_bFill = GetProfileInt(kSection, "Fill", 1);
  m_nTextOption = GetProfileInt(kSection, "TextOption", 0);
  m_strDefText = GetProfileString(kSection, "DefText", "0.007");
  m_strTextRatio = GetProfileString(kSection, "TextRatio", "10");
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  UpdateData(false);
  return true;
}

void CDxfText::OnSelect() {
  UpdateData(true);
  if (m_nShx == 1) {
    const std::string face = PickTrueTypeFace(m_strTextStyle);
    if (!face.empty()) m_strTextStyle = face;
  } else {
    const std::string file = PickShxFontFile();
    if (!file.empty()) m_strTextStyle = file;
  }
  UpdateData(false);
}

void CDxfText::OnOK() {
  if (!UpdateData(true)) return;
  const double quality = AsciiToDouble(m_strQuality.c_str());
  if (quality < 100.0 || quality > 20000.0) {
    ui::AfxMessageBox(kBadQuality);
    return;
  }
  WriteProfileString(kSection, "DefText", m_strDefText);
  WriteProfileString(kSection, "TextRatio", m_strTextRatio);
  WriteProfileString(kSection, "TextStyle", m_strTextStyle);
  WriteProfileInt(kSection, "TextOption", m_nTextOption);
  WriteProfileString(kSection, "Quality", m_strQuality);
  WriteProfileInt(kSection, "Fill", m_bFill);
  WriteProfileInt(kSection, "Shx", m_nShx);
  EndDialog(ui::IDOK);
}

}  // namespace vorplex
