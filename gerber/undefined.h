// The "Undefined Apertures Found..." dialog (template 179), shown when
// objects use apertures that the document does not know.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

namespace vorplex {

class CUndefApt : public ui::CDialog {
 public:
  static constexpr unsigned IDD = 179;
  static constexpr int IDC_MESSAGE = 1244;
  CUndefApt() : CDialog(IDD) {}

  std::string m_strMessage;

 protected:
  void DoDataExchange(ui::CDataExchange* pDX) override { ui::DDX_Text(pDX, IDC_MESSAGE, m_strMessage); }
  bool OnInitDialog() override;
};

// The first used slot (0..989) whose shape is "Undefined", or -1: objects
// with D-codes outside D10..D999 flag nothing.
class COrvaneDoc;
int FindUsedUndefinedSlot(const COrvaneDoc& doc);

}  // namespace vorplex
