// The one progress window of the program.  Long operations run on the UI
// thread in a loop of their own:
//
//   CProgressDlg progress;
//   progress.m_nTotal = count;
//   progress.Create(nullptr);
//   for (int i = 0; i < count && progress.m_bContinue; ++i) {
//     DoOneUnit(i);
//     progress.StepProgress();
//   }
//
// While the window is up its owner (the main window) is disabled and every
// step dispatches the waiting window events; Cancel only clears
// m_bContinue, and the window goes away with the object.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

namespace vorplex {

class CProgressDlg : public ui::CDialog {
 public:
  // 0 selects string 103 "Working, Please Wait..." for the window text;
  // anything else is the string id of the window text.
  explicit CProgressDlg(unsigned nCaptionID = 0);
  ~CProgressDlg() override;

  // Shows the window over `pParent` (null: the main window).  False when
  // the window cannot be made; stepping still counts and pumps then.
  bool Create(ui::CWnd* pParent = nullptr);
  // Counts one unit of work; true.
  bool StepProgress();
  // Replaces the message line at once.
  void SetMessage(const std::string& text);
  bool DestroyWindow() override;

  int m_nCount = 0;           // units done
  int m_nTotal = 100;         // units in all, set before the first step
  int m_nLastPercent = 0;     // percentage last shown
  bool m_bContinue = true;    // cleared by the Cancel button
  std::string m_strMessage;   // message line (control 1354)
  std::string m_strPercent;   // percentage text (control 1004)
  unsigned m_nCaptionID;      // string id of the window text
  bool m_bOwnerDisabled = false;  // this window keeps its owner disabled

 private:
  bool m_bTextsShown = false;    // the texts below stand in the window
  std::string m_strShownPercent;
  std::string m_strShownMessage;

 protected:
  void DoDataExchange(ui::CDataExchange* pDX) override;
  bool OnInitDialog() override;
  // Exchanges both texts into the window and remembers them as shown.
  bool ShowTexts();
  // Esc and the system close do nothing.
  void OnCancel() override {}
};

}  // namespace vorplex
