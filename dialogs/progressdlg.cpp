// The progress window: opening it with its owner disabled, the percentage
// step by step, the message line and closing it again.
#include "dialogs/progressdlg.h"

#include "platform/format.h"
#include "resources/resource.h"

namespace vorplex {

CProgressDlg::CProgressDlg(unsigned nCaptionID)
    : CDialog(res::IDD_PROGRESS), m_nCaptionID(nCaptionID == 0 ? res::IDS_WORKING : nCaptionID) {
  OnClicked(res::IDC_PROGRESS_CANCEL, [this] { m_bContinue = false; });
}

CProgressDlg::~CProgressDlg() {
  if (HasWindow()) DestroyWindow();
}

bool CProgressDlg::Create(ui::CWnd* pParent) {
  ui::UiHost& host = ui::Host();
  if (host.IsWindowEnabled(pParent)) {
    host.EnableWindow(pParent, false);
    m_bOwnerDisabled = true;
  }
  if (!CreateModeless(pParent)) {
    if (m_bOwnerDisabled) host.EnableWindow(pParent, true);
    m_bOwnerDisabled = false;
    return false;
  }
  return true;
}

bool CProgressDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (ui::DialogWindow* window = Window()) {
    window->SetRange(res::IDC_PROGRESS_BAR, 0, 100);
    window->SetPos(res::IDC_PROGRESS_BAR, 0);
  }
  m_bContinue = true;
  m_bTextsShown = false;
  SetWindowText(ui::LoadResString(m_nCaptionID));
  AttachBitmapButton(res::IDC_PROGRESS_CANCEL, res::IDB_CANCEL);
  ui::Host().BeginWaitCursor();
  return true;
}

void CProgressDlg::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_Text(pDX, res::IDC_PROGRESS_MESSAGE, m_strMessage);
  ui::DDX_Text(pDX, res::IDC_PROGRESS_PERCENT, m_strPercent);
}

bool CProgressDlg::StepProgress() {
  ui::Host().PumpEvents();
  ++m_nCount;
  // The whole percentage, truncated; in integers so that 29 of 100 shows
  // 29% (29.0 / 100 * 100 falls just short of 29 in floating point).  A
  // total below 1 counts as 1.
  long long total = m_nTotal < 1 ? 1 : m_nTotal;
  long long whole = static_cast<long long>(m_nCount) * 100 / total;
  int percent = whole > 2000000000 ? 2000000000 : (whole < -2000000000 ? -2000000000 : static_cast<int>(whole));
  if (percent != m_nLastPercent) {
    if (ui::DialogWindow* window = Window()) window->SetPos(res::IDC_PROGRESS_BAR, percent);
    m_strPercent = StrFormat("%d%c", percent, '%');
    ui::Host().RestoreWaitCursor();
    m_nLastPercent = percent;
  }
  // The texts go to the window when they changed (callers also assign the
  // message line directly between steps), not at every one of a million
  // steps.
  if (!HasWindow()) return true;
  if (m_bTextsShown && m_strPercent == m_strShownPercent && m_strMessage == m_strShownMessage) return true;
  return ShowTexts();
}

bool CProgressDlg::ShowTexts() {
  m_strShownPercent = m_strPercent;
  m_strShownMessage = m_strMessage;
  m_bTextsShown = true;
  return UpdateData(false);
}

void CProgressDlg::SetMessage(const std::string& text) {
  m_strMessage = text;
  if (HasWindow()) ShowTexts();
  ui::Host().RestoreWaitCursor();
}

bool CProgressDlg::DestroyWindow() {
  if (!HasWindow()) return false;
  ui::UiHost& host = ui::Host();
  host.EndWaitCursor();
  if (m_bOwnerDisabled) host.EnableWindow(GetParent(), true);
  m_bOwnerDisabled = false;
  return CDialog::DestroyWindow();
}

}  // namespace vorplex
