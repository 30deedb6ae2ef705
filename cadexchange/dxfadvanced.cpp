// The advanced options of the DXF/DWG import.
#include "cadexchange/dxfadvanced.h"

#include "cadexchange/textoptions.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "resources/resource.h"

namespace vorplex {

namespace {
// Moves the import options between the DXFIn profile section, the dialog's members and its
// controls. OnInitDialog fills the members from the profile and then the controls; OnOK goes the
// other way and writes the profile only after the controls have passed DoDataExchange. Leaving the
// dialog without OK therefore writes none of these values.
constexpr char kSection[] = "DXFIn";
}  // namespace

CDXFAdvanced::CDXFAdvanced(ui::CWnd* pParent) : CDialog(res::IDD_DXFADVANCED, pParent) {
  OnClicked(res::IDC_DXFADV_TEXTOPTIONS, [this] { OnTextOptions(); });
  // Losing focus here runs the whole DoDataExchange, so the other controls are read and the
  // default line is range-checked too, not just the ratio.
  OnControl(res::IDC_DXFADV_RECTRATIO, ui::ControlEvent::kKillFocus, [this] { UpdateData(true); });
}

void CDXFAdvanced::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_Text(pDX, res::IDC_DXFADV_DEFLINE, m_dDefLine);
  ui::DDV_MinMaxDouble(pDX, m_dDefLine, kMinLine, kMaxLine);
  ui::DDX_Check(pDX, res::IDC_DXFADV_FLOATZERO, m_nFloatZero);
  ui::DDX_Check(pDX, res::IDC_DXFADV_IGNOREHATCH, m_nIgnoreHatch);
  ui::DDX_Radio(pDX, res::IDC_DXFADV_MODE1, m_nMode);
  ui::DDX_Text(pDX, res::IDC_DXFADV_RECTRATIO, m_strRectRatio);
  ui::DDX_Check(pDX, res::IDC_DXFADV_OWPENDCAP, m_nOwpEndcap);
  ui::DDX_Check(pDX, res::IDC_DXFADV_OWPFILL, m_nOwpFill);
  ui::DDX_Check(pDX, res::IDC_DXFADV_TRACEPEC, m_nTracePec);
}

bool CDXFAdvanced::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  m_dDefLine = AsciiToDouble(GetProfileString(kSection, "DefLine", "0.005").c_str());
  m_nFloatZero = GetProfileInt(kSection, "FloatZero", 1);
  m_nIgnoreHatch = GetProfileInt(kSection, "IgnoreHatch", 0);
  m_strRectRatio = GetProfileString(kSection, "RectRatio", "6.0");
  m_nMode = GetProfileInt(kSection, "Mode", 0);
  m_nOwpEndcap = GetProfileInt(kSection, "OwpEndcap", 0);
  m_nOwpFill = GetProfileInt(kSection, "OwpFill", 1);
  m_nTracePec = GetProfileInt(kSection, "TracePec", 0);
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  // Has to follow the profile reads: it copies the members into the controls, which would
  // otherwise show the constructor's values.
  UpdateData(false);
  return true;
}

void CDXFAdvanced::OnTextOptions() {
  CDxfText dlg(nullptr);
  dlg.DoModal();
}

void CDXFAdvanced::OnOK() {
  // A failed exchange, such as a default line outside 0.0001 to 25.4, leaves the dialog open with
  // nothing written.
  if (!UpdateData(true)) return;
  WriteProfileInt(kSection, "FloatZero", m_nFloatZero);
  WriteProfileInt(kSection, "IgnoreHatch", m_nIgnoreHatch);
  WriteProfileInt(kSection, "Mode", m_nMode);
  WriteProfileInt(kSection, "OwpEndcap", m_nOwpEndcap);
  WriteProfileInt(kSection, "OwpFill", m_nOwpFill);
  WriteProfileInt(kSection, "TracePec", m_nTracePec);
  // %lf gives six decimals, enough for the smallest accepted line: 0.0001 is stored as "0.000100".
  WriteProfileString(kSection, "DefLine", StrFormat("%lf", m_dDefLine));
  WriteProfileString(kSection, "RectRatio", m_strRectRatio);
  EndDialog(ui::IDOK);
}

}  // namespace vorplex
