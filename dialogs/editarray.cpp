/*
 * Runs the Array dialog, from loading its starting values to accepting or previewing them. Typed
 * values reach the settings through the data exchange, and both OK and Preview run that exchange
 * before they use them. OK then applies the shared step rule and closes only if it accepts, while
 * Preview turns the same settings into a panel layout for a separately registered preview dialog.
 * The spacing choice decides which fields are enabled and how steps are worked out.
 */
#include "dialogs/editarray.h"

#include <cstdlib>
#include <string>

#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "resources/resource.h"

namespace vorplex {

namespace {

// Not owned here: it is only stored and handed back. While it is null the Preview button is
// disabled and OnPreview does nothing.
PanelPreviewDialog* g_pPanelPreview = nullptr;

constexpr const char* kSection = "Array";

}  // namespace

PanelPreviewDialog* GetPanelPreviewDialog() { return g_pPanelPreview; }
void SetPanelPreviewDialog(PanelPreviewDialog* pDialog) { g_pPanelPreview = pDialog; }

// Whichever of gap and pitch was typed, the other is derived from the image size, so the layout
// carries both.
PanelLayout ArrayPanelLayout(const ArraySettings& s) {
  PanelLayout p;
  p.m_dImageX = s.m_dImageX;
  p.m_dImageY = s.m_dImageY;
  if (s.m_nSpacing == 1) {
    p.m_dGapX = std::atof(s.m_strColGap.c_str());
    p.m_dGapY = std::atof(s.m_strRowGap.c_str());
    p.m_dPitchX = p.m_dGapX + s.m_dImageX;
    p.m_dPitchY = p.m_dGapY + s.m_dImageY;
  } else {
    p.m_dPitchX = std::atof(s.m_strColDistance.c_str());
    p.m_dPitchY = std::atof(s.m_strRowDistance.c_str());
    p.m_dGapX = p.m_dPitchX - s.m_dImageX;
    p.m_dGapY = p.m_dPitchY - s.m_dImageY;
  }
  // The last image has no gap after it, so one gap comes off: image 2, gap 0.1 and 3 columns give
  // pitch 2.1 and sheet 6.3 - 0.1 = 6.2.
  p.m_dSheetX = p.m_dPitchX * s.m_nColumns - p.m_dGapX;
  p.m_dSheetY = p.m_dPitchY * s.m_nRows - p.m_dGapY;
  p.m_nCountX = s.m_nColumns;
  p.m_nCountY = s.m_nRows;
  p.m_bNoSheet = 1;
  return p;
}

CEditArray::CEditArray(ui::CWnd* pParent) : CDialog(res::IDD_EDITARRAY, pParent) {
  OnClicked(res::IDC_ARRAY_DISTANCE, [this] { EnableSpacing(0); });
  OnClicked(res::IDC_ARRAY_GAP, [this] { EnableSpacing(1); });
  // The exchange fills only the text of the image size; the numbers used for steps and layout are
  // updated here, when the field loses focus.
  OnControl(res::IDC_ARRAY_COLIMAGE, ui::ControlEvent::kKillFocus,
            [this] { m_dImageX = std::atof(GetDlgItemText(res::IDC_ARRAY_COLIMAGE).c_str()); });
  OnControl(res::IDC_ARRAY_ROWIMAGE, ui::ControlEvent::kKillFocus,
            [this] { m_dImageY = std::atof(GetDlgItemText(res::IDC_ARRAY_ROWIMAGE).c_str()); });
  OnClicked(res::IDC_ARRAY_PREVIEW, [this] { OnPreview(); });
}

void CEditArray::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_Check(pDX, res::IDC_ARRAY_USESTEPREPEAT, m_bUseStepRepeat);
  ui::DDX_Text(pDX, res::IDC_ARRAY_COLIMAGE, m_strColImage);
  ui::DDX_Text(pDX, res::IDC_ARRAY_COLUMNS, m_nColumns);
  ui::DDV_MinMaxInt(pDX, m_nColumns, 1, 10000);
  ui::DDX_Text(pDX, res::IDC_ARRAY_COLDISTANCE, m_strColDistance);
  ui::DDX_Text(pDX, res::IDC_ARRAY_COLGAP, m_strColGap);
  ui::DDX_Text(pDX, res::IDC_ARRAY_ROWIMAGE, m_strRowImage);
  ui::DDX_Text(pDX, res::IDC_ARRAY_ROWS, m_nRows);
  ui::DDV_MinMaxInt(pDX, m_nRows, 1, 10000);
  ui::DDX_Text(pDX, res::IDC_ARRAY_ROWDISTANCE, m_strRowDistance);
  ui::DDX_Text(pDX, res::IDC_ARRAY_ROWGAP, m_strRowGap);
  ui::DDX_Radio(pDX, res::IDC_ARRAY_DISTANCE, m_nSpacing);
}

bool CEditArray::OnInitDialog() {
  CenterWindow();
  if (m_bModifyStepRepeat) {
    SetWindowText("Modify Step & Repeat...");
    ShowDlgItem(res::IDC_ARRAY_USESTEPREPEAT, false);
    // Forces distance spacing and empties the gaps, so the saved gap preferences play no part when
    // modifying.
    m_nSpacing = 0;
    m_strColGap.clear();
    m_strRowGap.clear();
  } else {
    m_strColGap = GetProfileString(kSection, "ColGap", "0.100");
    m_strRowGap = GetProfileString(kSection, "RowGap", "0.100");
    // Any stored value other than 1 becomes 0, which keeps the radio index valid.
    m_nSpacing = GetProfileInt(kSection, "Space", 0) == 1 ? 1 : 0;
  }
  AttachBitmapButton(res::IDC_ARRAY_PREVIEW, res::IDB_PREVIEW);
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  // The members are set before this call, following the MFC pattern in which the base class moves
  // them into the controls. Enabling follows it.
  const bool result = CDialog::OnInitDialog();
  EnableSpacing(m_nSpacing);
  EnableDlgItem(res::IDC_ARRAY_PREVIEW, GetPanelPreviewDialog() != nullptr);
  return result;
}

void CEditArray::EnableSpacing(int nSpacing) {
  const bool distance = nSpacing == 0;
  for (int id : {res::IDC_ARRAY_COLDISTLABEL, res::IDC_ARRAY_ROWDISTLABEL, res::IDC_ARRAY_COLDISTANCE,
                 res::IDC_ARRAY_ROWDISTANCE})
    EnableDlgItem(id, distance);
  // The image size is editable only with gap spacing, where it is part of the step.
  for (int id : {res::IDC_ARRAY_COLGAPLABEL, res::IDC_ARRAY_ROWGAPLABEL, res::IDC_ARRAY_COLGAP, res::IDC_ARRAY_ROWGAP,
                 res::IDC_ARRAY_COLIMAGELABEL, res::IDC_ARRAY_ROWIMAGELABEL, res::IDC_ARRAY_COLIMAGE,
                 res::IDC_ARRAY_ROWIMAGE})
    EnableDlgItem(id, !distance);
}

void CEditArray::OnOK() {
  if (!UpdateData(true)) return;
  const std::string refusal = ApplyArraySteps(*this);
  if (!refusal.empty()) {
    ui::AfxMessageBox(refusal, ui::MB_ICONEXCLAMATION);
    return;
  }
  // Skipped when modifying, since the gaps were cleared on opening and saving them would overwrite
  // the user's preferences with blanks.
  if (!m_bModifyStepRepeat) {
    WriteProfileString(kSection, "ColGap", m_strColGap);
    WriteProfileString(kSection, "RowGap", m_strRowGap);
    WriteProfileInt(kSection, "Space", m_nSpacing);
  }
  EndDialog(ui::IDOK);
}

// Does not apply the step rule, so a one-by-one array can be previewed although OK refuses it.
void CEditArray::OnPreview() {
  PanelPreviewDialog* preview = GetPanelPreviewDialog();
  if (!preview || !UpdateData(true)) return;
  preview->Run(ArrayPanelLayout(*this));
}

}  // namespace vorplex
