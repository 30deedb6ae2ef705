// The advanced options of the DXF/DWG import: the outline mode of wide
// polylines with their fill and end cap, the default line width, the
// rectangle flash ratio, hatches, trace end caps and block objects of
// layer "0".  OK writes them to the DXFIn section; "&Text Options..."
// opens the text options, which keep their own values.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

namespace vorplex {

class CDXFAdvanced : public ui::CDialog {
 public:
  explicit CDXFAdvanced(ui::CWnd* pParent = nullptr);

  static constexpr double kMinLine = 0.0001;
  static constexpr double kMaxLine = 25.4;

  double m_dDefLine = 0.005;  // edit 1262, inches
  int m_nFloatZero = 0;       // check 1260
  int m_nIgnoreHatch = 0;     // check 1259
  int m_nMode = 0;            // radio 1885..1887
  std::string m_strRectRatio;  // edit 1263
  int m_nOwpEndcap = 0;       // check 1265
  int m_nOwpFill = 1;         // check 1264
  int m_nTracePec = 0;        // check 1266

 protected:
  void DoDataExchange(ui::CDataExchange* pDX) override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnTextOptions();
};

}  // namespace vorplex
