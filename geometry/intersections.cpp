// Document-level intersections: two segments with the program's shared-end
// and degenerate-segment rules in front of the curve library, two curves,
// two circles, a segment against a four-sided box, and the perpendicular
// pick test of the view.  Points go to the shared result point.
#include <cmath>

#include "document/orvanedoc.h"
#include "curves/curves.h"

namespace vorplex {

namespace {

// Finds where segments, curves, circles and box sides meet, and where a point falls on a line. The
// answer travels in two parts: the return value tells whether or how many points were found, and
// the coordinates go to g_dResultX and g_dResultY. Those globals are shared by all these methods,
// so a caller must copy them before the next call. IntersectSegmentRect does this while it runs
// IntersectSegments against the four sides.
CurvePoint ToCurve(const DPoint& p) {
  CurvePoint c;
  MakePoint2D(p.x, p.y, &c);
  return c;
}

// The point half way from `from` toward `to`, formed as the polar point.
void HalfWay(const DPoint& from, const DPoint& to) {
  // PolarPoint leaves its point in the shared result, so nothing is returned here.
  PolarPoint(from.x, from.y, DirectionAngle(from, to), PointDistance(from, to) / 2.0);
}

}  // namespace

// The tests run from special to general, and the first that applies decides. bBounded matters just
// for the last one, the curve library; shared ends and degenerate segments give the same answer
// either way.
int COrvaneDoc::IntersectSegments(const DPoint& a0, const DPoint& a1, const DPoint& b0, const DPoint& b1,
                                  bool bBounded, double dTol) const {
  // Shared ends: the a-point of the first pair that meets.
  const DPoint* ends[4][2] = {{&a0, &b0}, {&a0, &b1}, {&a1, &b0}, {&a1, &b1}};
  for (const auto& e : ends) {
    if (PointsWithin(*e[0], *e[1], dTol)) {
      g_dResultX = e[0]->x;
      g_dResultY = e[0]->y;
      return 1;
    }
  }
  // A degenerate segment meets the other half way to its nearer end.
  if (PointsWithin(a0, a1, dTol)) {
    // With a0 and a1 both at (0,0) and b from (10,0) to (30,0), b0 is nearer and the result is
    // (5,0). Equal distances take b1.
    const DPoint& to = PointDistance(a0, b0) < PointDistance(a0, b1) ? b0 : b1;
    HalfWay(a0, to);
    return 1;
  }
  if (PointsWithin(b0, b1, dTol)) {
    const DPoint& to = PointDistance(b0, a0) < PointDistance(b0, a1) ? a0 : a1;
    HalfWay(b0, to);
    return 1;
  }
  CurvePoint pa0 = ToCurve(a0), pa1 = ToCurve(a1), pb0 = ToCurve(b0), pb1 = ToCurve(b1);
  Curve* ca = CurveLine(&pa0, &pa1);
  Curve* cb = CurveLine(&pb0, &pb1);
  int n = 0;
  // If either curve could not be made, n stays 0 and the shared point keeps its old value.
  if (ca && cb) {
    double tA[2], tB[2];
    CurvePoint pts[2];
    int kinds[2];
    uint8_t flags[2] = {0, 0};
    n = bBounded ? CurveIntersect(ca, cb, tA, tB, pts, kinds, flags)
                 : CurveIntersectUnbounded(ca, cb, tA, tB, pts, kinds, flags);
    if (n > 0) {
      g_dResultX = pts[0].m_dX;
      g_dResultY = pts[0].m_dY;
    }
  }
  CurveDestroy(ca);
  CurveDestroy(cb);
  return n;
}

// ref matters when there are two points: the one nearer to it is stored, and a tie keeps the
// library's first. The curves stay the caller's.
int COrvaneDoc::IntersectCurves(const Curve* a, const Curve* b, bool bBounded, const DPoint& ref) const {
  double tA[2], tB[2];
  CurvePoint pts[2];
  int kinds[2];
  uint8_t flags[2] = {0, 0};
  int n = bBounded ? CurveIntersect(a, b, tA, tB, pts, kinds, flags)
                   : CurveIntersectUnbounded(a, b, tA, tB, pts, kinds, flags);
  if (n > 0) {
    g_dResultX = pts[0].m_dX;
    g_dResultY = pts[0].m_dY;
    if (n == 2) {
      DPoint p0(pts[0].m_dX, pts[0].m_dY), p1(pts[1].m_dX, pts[1].m_dY);
      if (PointDistance(p1, ref) < PointDistance(p0, ref)) {
        g_dResultX = p1.x;
        g_dResultY = p1.y;
      }
    }
  }
  return n;
}

// Works in fractions of the centre distance: a is the way along it to the common chord, s the half
// chord. Centres (0,0) and (8,0) with both radii 5 give a = 0.5, h2 = 0.140625 and s = 0.375, so
// the points are (4,-3) and (4,3).
int COrvaneDoc::IntersectCircles(const DPoint& c1, double r1, const DPoint& c2, double r2, const DPoint& ref) const {
  constexpr double eps = 1e-6;
  const double dx = c2.x - c1.x, dy = c2.y - c1.y;
  const double d2 = dx * dx + dy * dy;
  // Centres that practically coincide would divide by zero below; even two equal circles count as
  // not meeting.
  if (d2 <= eps) return 0;
  const double a = ((r1 * r1 - r2 * r2) / d2 + 1.0) * 0.5;
  const double h2 = r1 * r1 / d2 - a * a;
  const DPoint base(c1.x + a * dx, c1.y + a * dy);
  if (h2 >= eps) {
    const double s = std::sqrt(h2);
    const DPoint p1(base.x + s * dy, base.y - s * dx);
    const DPoint p2(base.x - s * dy, base.y + s * dx);
    const DPoint& best = PointDistance(p1, ref) < PointDistance(p2, ref) ? p1 : p2;
    g_dResultX = best.x;
    g_dResultY = best.y;
    return 2;
  }
  // Within eps of zero the circles touch, and the single point lies on the centre line.
  if (h2 >= -eps) {
    g_dResultX = base.x;
    g_dResultY = base.y;
    return 1;
  }
  return 0;
}

// corners holds four x,y pairs in order around the box; the last side closes back to the first
// corner.
bool COrvaneDoc::IntersectSegmentRect(const DPoint& p0, const DPoint& p1, const double* corners) const {
  if (!corners) return false;
  DPoint found[4];
  bool hit[4] = {false, false, false, false};
  bool any = false;
  for (int side = 0; side < 4; ++side) {
    const DPoint c0(corners[2 * side], corners[2 * side + 1]);
    const int next = (side + 1) % 4;
    const DPoint c1(corners[2 * next], corners[2 * next + 1]);
    if (IntersectSegments(p0, p1, c0, c1, true, 0.0) > 0) {
      found[side] = DPoint(g_dResultX, g_dResultY);
      hit[side] = true;
      any = true;
    }
  }
  // Of the sides hit, the point nearest p0 wins, so p0 sets the direction of the search.
  double best = 9999999999.0;
  for (int side = 0; side < 4; ++side) {
    if (!hit[side]) continue;
    const double d = PointDistance(found[side], p0);
    if (d < best) {
      best = d;
      g_dResultX = found[side].x;
      g_dResultY = found[side].y;
    }
  }
  return any;
}

// Stores the distance to the endless line and the foot even when it returns false. For p0 (0,0),
// p1 (10,0) and q (3,4) the distance is 4, t is 0.3 and the foot is (3,0).
bool COrvaneDoc::PerpendicularFoot(const DPoint& p0, const DPoint& p1, const DPoint& q) const {
  const double a1 = DirectionAngle(p0, p1);
  const double a2 = DirectionAngle(p0, q);
  const double len = PointDistance(p0, q);
  const double d = AngleDifference(a1, a2);
  g_dResultDist = std::fabs(len * std::sin(d));
  // The exact foot of the perpendicular: q is beside the segment when it
  // falls between p0 and p1 (ends included).
  const double dx = p1.x - p0.x, dy = p1.y - p0.y;
  const double l2 = dx * dx + dy * dy;
  if (l2 == 0.0) {
    g_dResultX = p0.x;
    g_dResultY = p0.y;
    return len == 0.0;
  }
  const double t = ((q.x - p0.x) * dx + (q.y - p0.y) * dy) / l2;
  g_dResultX = p0.x + t * dx;
  g_dResultY = p0.y + t * dy;
  return t >= 0.0 && t <= 1.0;
}

bool COrvaneDoc::IntersectLinesBySlope(const DPoint& a0, const DPoint& a1, const DPoint& b0,
                                       const DPoint& b1) const {
  // A vertical line has no slope, so it is refused here rather than divided by zero. The lines are
  // otherwise endless: the given points do not bound the result.
  if (a0.x == a1.x || b0.x == b1.x) return false;
  const double m1 = (a1.y - a0.y) / (a1.x - a0.x);
  const double m2 = (b1.y - b0.y) / (b1.x - b0.x);
  if (m1 == m2) return false;
  const double c1 = a0.y - m1 * a0.x;
  const double c2 = b0.y - m2 * b0.x;
  const double x = (c2 - c1) / (m1 - m2);
  g_dResultX = x;
  g_dResultY = c1 + m1 * x;
  return true;
}

}  // namespace vorplex
