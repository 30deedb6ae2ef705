// The values of the Array dialog and the rule its OK applies: the column
// and row steps from the spacing method, the checks of the counts and
// steps, and the step-and-repeat record.  Kept apart from the window so
// that the Array worker and the step-and-repeat tools share one rule.
#pragma once

#include <string>

namespace vorplex {

struct ArraySettings {
  double m_dImageX = 0.0, m_dImageY = 0.0;  // one image, the document's units
  int m_bModifyStepRepeat = 0;
  int m_bUseStepRepeat = 0;
  int m_nColumns = 1, m_nRows = 1;
  std::string m_strColDistance = "0.0", m_strRowDistance = "0.0";
  int m_nSpacing = 0;  // 0 distance, 1 gap
  std::string m_strColGap, m_strRowGap;
  std::string m_strColImage, m_strRowImage;
  int m_bMetric = 0;
  // Results.
  std::string m_strStepRepeat;  // "columns,rows,column step,row step" (inches)
  int m_nColStep = 0, m_nRowStep = 0;  // micro-inches
};

// OK's rule: the message that refuses the values (the dialog stays open),
// or empty with the results filled.
std::string ApplyArraySteps(ArraySettings& s);

}  // namespace vorplex
