// CSelectFilter: the selection's D-code and layer filter texts and its
// flash/trace switch (Dcode, Layer Filter on the selection toolbar).
#pragma once

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

namespace vorplex {

class CSelectFilter : public ui::CDialog {
 public:
  explicit CSelectFilter(ui::CWnd* pParent = nullptr);

  std::string m_strDcode;  // numbers and ranges, "!" excluding; blank = all
  std::string m_strLayer;
  int m_nKind = 0;         // 0 both, 1 flashes only, 2 traces only
  // The texts used before, newest last; the lists show them newest first.
  std::vector<std::string> m_astrDcodeHistory, m_astrLayerHistory;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::CDataExchange* pDX) override;
};

}  // namespace vorplex
