// The drawn-region test of picks and crossing windows.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "view/selection.h"

namespace vorplex {

namespace {

// Tests whether the area an object covers meets a rectangle, by arithmetic on its points alone.
// DrawnRegionMeetsRect turns the rectangle into a Box with l <= r and t <= b, an order the helpers
// rely on. Polygons and voids are clipped to the box; other kinds are walked as strokes, tested as
// upright bands or turned quadrilaterals, with discs at the two ends where needed. Touching is
// enough for strokes and discs, while a polygon must share some area with the box.
struct Box {
  double l, t, r, b;
};

bool DiscMeetsBox(double cx, double cy, double rad, const Box& bx) {
  // Per axis, the distance from the centre to the box, 0 while the centre is within its span. With
  // l = 0, r = 10 and cx = 13, dx is 3; if cy is within the span, a radius of 3 just touches and
  // counts.
  const double dx = cx < bx.l ? bx.l - cx : (cx > bx.r ? cx - bx.r : 0.0);
  const double dy = cy < bx.t ? bx.t - cy : (cy > bx.b ? cy - bx.b : 0.0);
  return dx * dx + dy * dy <= rad * rad;
}

// The convex quadrilateral q[4] against the box: separating axes of both.
bool QuadMeetsBox(const double (*q)[2], const Box& bx) {
  double minx = q[0][0], maxx = q[0][0], miny = q[0][1], maxy = q[0][1];
  for (int i = 1; i < 4; ++i) {
    minx = std::min(minx, q[i][0]);
    maxx = std::max(maxx, q[i][0]);
    miny = std::min(miny, q[i][1]);
    maxy = std::max(maxy, q[i][1]);
  }
  if (maxx < bx.l || minx > bx.r || maxy < bx.t || miny > bx.b) return false;
  const double corners[4][2] = {{bx.l, bx.t}, {bx.r, bx.t}, {bx.r, bx.b}, {bx.l, bx.b}};
  // Two edges suffice because the caller passes a rectangle, whose opposite edges are parallel.
  // The box's own axes were settled by the extents test above.
  for (int e = 0; e < 2; ++e) {
    // The edge's normal is left unscaled: both shapes are projected on it, so its length changes
    // neither the order nor the overlap.
    const double ax = -(q[e + 1][1] - q[e][1]), ay = q[e + 1][0] - q[e][0];
    double qmin = 1e300, qmax = -1e300, bmin = 1e300, bmax = -1e300;
    for (int i = 0; i < 4; ++i) {
      const double pq = q[i][0] * ax + q[i][1] * ay, pb = corners[i][0] * ax + corners[i][1] * ay;
      qmin = std::min(qmin, pq);
      qmax = std::max(qmax, pq);
      bmin = std::min(bmin, pb);
      bmax = std::max(bmax, pb);
    }
    if (qmax < bmin || bmax < qmin) return false;
  }
  return true;
}

// The filled polygon against the box: the polygon clipped to the box
// (Sutherland-Hodgman) keeps some area.  Edges without area (a polygon
// folded back on itself) fill nothing, as in the drawn region.
bool PolygonMeetsBox(const CPoint* pt, int n, const Box& bx) {
  std::vector<std::pair<double, double>> poly, next;
  poly.reserve(static_cast<size_t>(n) + 4);
  for (int i = 0; i < n; ++i) poly.emplace_back(pt[i].x, pt[i].y);
  // Each pass clips the result of the pass before against one side: left, right, top, bottom. An
  // empty result ends the loop, which also keeps the modulo below from dividing by zero.
  for (int side = 0; side < 4 && !poly.empty(); ++side) {
    auto inside = [&](const std::pair<double, double>& p) {
      switch (side) {
        case 0: return p.first >= bx.l;
        case 1: return p.first <= bx.r;
        case 2: return p.second >= bx.t;
        default: return p.second <= bx.b;
      }
    };
    // Called only when one end is inside the side and the other is not, so the two differ on that
    // axis and the divisor is not zero. From x = -4 to x = 6 with the edge at 0, u is 0.4.
    auto cut = [&](const std::pair<double, double>& a, const std::pair<double, double>& b) {
      const double edge = side == 0 ? bx.l : side == 1 ? bx.r : side == 2 ? bx.t : bx.b;
      if (side < 2) {
        const double u = (edge - a.first) / (b.first - a.first);
        return std::make_pair(edge, a.second + u * (b.second - a.second));
      }
      const double u = (edge - a.second) / (b.second - a.second);
      return std::make_pair(a.first + u * (b.first - a.first), edge);
    };
    next.clear();
    for (size_t i = 0; i < poly.size(); ++i) {
      const auto& cur = poly[i];
      const auto& prev = poly[(i + poly.size() - 1) % poly.size()];
      const bool ci = inside(cur), pi = inside(prev);
      if (ci) {
        if (!pi) next.push_back(cut(prev, cur));
        next.push_back(cur);
      } else if (pi) {
        next.push_back(cut(prev, cur));
      }
    }
    poly.swap(next);
  }
  // Sums twice the signed area. The sign follows the direction of the points, hence fabs, and the
  // small threshold absorbs rounding.
  double area = 0.0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const auto& a = poly[i];
    const auto& b = poly[(i + 1) % poly.size()];
    area += a.first * b.second - b.first * a.second;
  }
  return std::fabs(area) > 1e-9;
}

}  // namespace

bool DrawnRegionMeetsRect(const COrvaneDoc& doc, const COrvaneBeam& beam, const CRect& rcIn) {
  const int n = beam.m_aPoints.GetSize();
  if (n < 1) return false;
  const CRect rc = Normalised(rcIn);
  const Box bx{static_cast<double>(rc.left), static_cast<double>(rc.top), static_cast<double>(rc.right),
               static_cast<double>(rc.bottom)};
  const CPoint* pt = beam.m_aPoints.data();
  if (beam.m_nKind == kBeamPolygon || beam.m_nKind == kBeamVoid) return n >= 3 && PolygonMeetsBox(pt, n, bx);
  int h = beam.m_nWidth / 2;
  if (h == 0) h = 1;
  bool built = false;
  int s = 0;
  // s is the start of the current stroke and stays put while points are within h of it on both
  // axes, so short steps add up. With h = 5 and points at x = 0, 3 and 6, the 3 is passed over and
  // one stroke runs from 0 to 6.
  for (int i = 1; i < n; ++i) {
    const int w = std::abs(pt[i].x - pt[s].x), ht = std::abs(pt[i].y - pt[s].y);
    if (w <= h && ht <= h) continue;
    built = true;
    if (w < 2 || ht < 2) {
      const Box band{std::min(pt[s].x, pt[i].x) - static_cast<double>(h), std::min(pt[s].y, pt[i].y) - static_cast<double>(h),
                     std::max(pt[s].x, pt[i].x) + static_cast<double>(h), std::max(pt[s].y, pt[i].y) + static_cast<double>(h)};
      if (band.r >= bx.l && band.l <= bx.r && band.b >= bx.t && band.t <= bx.b) return true;
    } else {
      const double len = std::hypot(static_cast<double>(pt[i].x - pt[s].x), static_cast<double>(pt[i].y - pt[s].y));
      // The stroke's normal scaled to half the width: from (0,0) to (30,40) with h = 5, len is 50
      // and the offset is (-4,3). The corners below go round the outline in order, as QuadMeetsBox
      // takes its edges from neighbouring corners.
      const double nx = -(pt[i].y - pt[s].y) / len * h, ny = (pt[i].x - pt[s].x) / len * h;
      const double q[4][2] = {{pt[s].x + nx, pt[s].y + ny},
                              {pt[s].x - nx, pt[s].y - ny},
                              {pt[i].x - nx, pt[i].y - ny},
                              {pt[i].x + nx, pt[i].y + ny}};
      if (QuadMeetsBox(q, bx)) return true;
    }
    s = i;
  }
  // A closed path needs the discs only when its points were too close together to give a stroke;
  // otherwise nothing of it would be tested.
  if (!doc.IsPolylineClosed(&beam) || !built) {
    if (DiscMeetsBox(pt[0].x, pt[0].y, h, bx) || DiscMeetsBox(pt[n - 1].x, pt[n - 1].y, h, bx)) return true;
  }
  return false;
}

}  // namespace vorplex
