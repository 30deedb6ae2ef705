// Outlines of tracks and flashes: closed boundaries that follow the edge of
// the area an object covers, and the clockwise rout paths around flashes.
#include <algorithm>
#include <cmath>
#include <vector>

#include "document/orvanedoc.h"

namespace vorplex {

DPoint COrvaneDoc::OctagonCorner(int k, double hx, double hy) {
  // The octagon of the smaller size, stretched along the longer axis.
  const double r = std::min(hx, hy) * 1.0824;
  const double sx = hx >= hy ? hx - hy : 0.0;
  const double sy = hx >= hy ? 0.0 : hy - hx;
  PolarPoint(0.0, 0.0, 0.3927 + k * 0.7854, r);
  const bool right = k <= 1 || k >= 6;
  const bool top = k <= 3 || k == 8;
  return DPoint(g_dResultX + (right ? sx : -sx), g_dResultY + (top ? sy : -sy));
}

}  // namespace vorplex
