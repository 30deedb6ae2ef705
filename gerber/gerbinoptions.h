// "Import Gerber Options...": the block-reading options of the Gerber
// import (template 281).  Callers copy the three values in, run it modally
// and copy them back after OK.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

namespace vorplex {

class CGerbinOptions : public ui::CDialog {
 public:
  static constexpr unsigned IDD = 281;
  static constexpr int IDC_360ARC = 1643;   // "&Use 360 Degree Arcs as default"
  static constexpr int IDC_NEWLINE = 1644;  // "End Gerber Block at Newline"
  static constexpr int IDC_ENDBLOCK = 1645; // "End of Gerber Block Character:"
  static constexpr int kBitmapOk = 303;
  static constexpr int kBitmapCancel = 302;

  explicit CGerbinOptions(ui::CWnd* pParent = nullptr) : CDialog(IDD, pParent) {}

  int m_b360Arc = 0;
  int m_bNewline = 1;
  std::string m_strEndOfBlock = "*";

 protected:
  void DoDataExchange(ui::CDataExchange* pDX) override;
  bool OnInitDialog() override;
  void OnOK() override;
};

}  // namespace vorplex
