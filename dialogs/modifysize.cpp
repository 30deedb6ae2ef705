#include "dialogs/modifysize.h"

#include <cstdio>

#include "platform/format.h"

namespace vorplex {

namespace {

// A millimetre value on the grid of ten-thousandths of an inch.
double SnapToTenThousandths(double mm) {
  const long long n = static_cast<long long>(mm / 0.00254 + 0.0001);
  return static_cast<double>(n) * 0.00254;
}

}  // namespace

std::string NormalizeModifySize(const std::string& text, const std::string& shape, bool bMetric) {
  double x = 0.0, y = 0.0;
  char sep = 0;
  const int fields = std::sscanf(text.c_str(), "%lf%c%lf", &x, &sep, &y);
  if (fields < 3 || shape == "Round" || shape == "Square" || shape == "Target") y = x;
  else if ((shape == "Donut" || shape == "Thermal") && y == x) y = 0.75 * x;
  if (!(x > 0.0 && y > 0.0)) return std::string();
  if (bMetric) {
    // Snapped, printed, read back and snapped once more.
    std::sscanf(StrFormat("%.4f", SnapToTenThousandths(x)).c_str(), "%lf", &x);
    std::sscanf(StrFormat("%.4f", SnapToTenThousandths(y)).c_str(), "%lf", &y);
    x = SnapToTenThousandths(x);
    y = SnapToTenThousandths(y);
  }
  return StrFormat("%.4f:%.4f", x, y);
}

}  // namespace vorplex
