// The one-value prompt: a question, one edit field, OK and Cancel.  The
// caller sets m_strPrompt and the proposed m_strValue, runs DoModal and on
// IDOK parses m_strValue itself; the dialog checks nothing.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

namespace vorplex {

class CEditBoxAsk : public ui::CDialog {
 public:
  explicit CEditBoxAsk(ui::CWnd* pParent = nullptr);

  std::string m_strValue;   // edit field 1465
  std::string m_strPrompt;  // prompt text 1464, several lines

 protected:
  void DoDataExchange(ui::CDataExchange* pDX) override;
  bool OnInitDialog() override;
  void OnOK() override;
};

}  // namespace vorplex
