// The NC sort method dialog ("Sort...", 379): Auto with the diameter of
// its scan box, None, or a user sequence (Select Sequence... ends the
// dialog with kSortSelectSequence so the caller can start the picks).
// No command opens it: the Drill/Rout sort options set the document's
// sort mode themselves.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

namespace vorplex {

class CSort : public ui::CDialog {
 public:
  static constexpr unsigned IDD = 379;
  static constexpr int kSortSelectSequence = 22;
  explicit CSort(ui::CWnd* pParent = nullptr);

  int m_nMethod = 0;                // 0 Auto, 1 None, 2 User
  std::string m_strScanBox = "1.000";  // inches
  int m_nScanBox = 1000;            // mils, set on OK

 protected:
  void DoDataExchange(ui::CDataExchange* pDX) override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  // The controls of the chosen method enabled, the others disabled.
  void EnableMethodControls();
};

}  // namespace vorplex
