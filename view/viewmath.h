// Arithmetic the view's coordinate code shares: the drawing-square limit
// and the truncation toward zero of a double, held to the int range.
#pragma once

#include <algorithm>
#include <cmath>

namespace vorplex {

constexpr int kDrawingSquare = 32500;

inline int TruncToInt(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::clamp(v, -2.0e9, 2.0e9));
}

// The origin's lower x bound and upper y bound (the other two are not held).
template <typename Point>
void ClampOrigin(Point& o) {
  if (o.x < -kDrawingSquare) o.x = -kDrawingSquare;
  if (o.y > kDrawingSquare) o.y = kDrawingSquare;
}

}  // namespace vorplex
