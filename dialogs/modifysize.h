// The Modify/Change dialog's size text: two numbers joined by ":",
// completed for the chosen shape when the edit loses the focus.
#pragma once

#include <string>

namespace vorplex {

// "%lf%c%lf" read from text; fewer than three fields, or a Round, Square
// or Target shape, give y = x; a Donut or Thermal with y equal to x gets
// y = 0.75 x.  Both above 0: "x:y" each "%.4f" (metric: snapped to whole
// ten-thousandths of an inch first); otherwise "".
std::string NormalizeModifySize(const std::string& text, const std::string& shape, bool bMetric);

}  // namespace vorplex
