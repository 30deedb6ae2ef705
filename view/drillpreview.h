// The speed dialog of the drill/rout preview (Drill/Rout > Preview
// Drill/Rout..., view/drillpreview.cpp): CAnimate, "Animate Viewing..."
// (350), which keeps the speed in the profile as "Animate"/"Speed".
#pragma once

#include <string>

#include "platform/ui/dialog.h"

namespace vorplex {

class CAnimate : public ui::CDialog {
 public:
  static constexpr unsigned IDD = 350;
  explicit CAnimate(ui::CWnd* pParent = nullptr);
  std::string m_strSpeed;  // the editable combo's text

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(ui::CDataExchange* pDX) override;
};

// The preview's pause of a speed text: the number it reads as, at most
// 32000; 0 when it is no positive number (the preview does not run).
int PreviewSpeedOf(const std::string& strSpeed);

}  // namespace vorplex
