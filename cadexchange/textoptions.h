// The Text Options dialog of the drawing import: the default font (an SHX
// file name or a TrueType face), the TrueType quality and fill, and how
// the stroke width of SHX text is chosen.  It edits the DXFIn section of
// the profile on OK; the caller reads nothing from it.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

namespace vorplex {

class CDxfText : public ui::CDialog {
 public:
  explicit CDxfText(ui::CWnd* pParent = nullptr);

  std::string m_strTextRatio;  // edit 1312: text height / stroke width
  std::string m_strDefText;    // edit 1311: the one stroke width, inches
  int m_nTextOption = 0;       // radio 1309 (same width) / 1310 (ratio)
  std::string m_strQuality;    // edit 1314: 100 to 20000
  std::string m_strTextStyle;  // static 1729: font file name or face
  int m_bFill = 0;             // check 1730
  int m_nShx = 0;              // radio 2070 (SHX) / 2071 (TrueType): what "&Select..." picks

 protected:
  void DoDataExchange(ui::CDataExchange* pDX) override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnSelect();
};

}  // namespace vorplex
