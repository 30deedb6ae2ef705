// The glyph provider in use, and the flattening of glyph contours.
#include "cadexchange/ttfglyphs.h"

#include <cmath>

#include "platform/format.h"

namespace vorplex {

namespace {

// Hands out the glyph source in use and turns glyph contours into integer points placed in
// micro-inch. FlattenGlyphContour converts a contour to device points, halves its spline pieces in
// FlattenCubic until they are flat, and rounds the result. PlaceGlyphPoint then scales, mirrors,
// shifts and turns one such point, reading the turned position from g_dResultX and g_dResultY
// after PolarPoint.
GlyphProvider* g_pInstalled = nullptr;

struct Pt {
  double x, y;
};

// Flatness of a cubic: the larger distance of the control points from the
// chord (from the start when the chord is a point).
double CubicDeviation(const Pt& p0, const Pt& p1, const Pt& p2, const Pt& p3) {
  const double dx = p3.x - p0.x, dy = p3.y - p0.y;
  const double len = std::hypot(dx, dy);
  auto dist = [&](const Pt& p) {
    // A chord of no length would make the division below divide by zero.
    if (len == 0.0) return std::hypot(p.x - p0.x, p.y - p0.y);
    // Cross product over chord length gives the distance from the line: for a chord from (0,0) to
    // (4,0) and the point (1,3) it is 12 / 4 = 3.
    return std::fabs((p.x - p0.x) * dy - (p.y - p0.y) * dx) / len;
  };
  return std::max(dist(p1), dist(p2));
}

// Appends the points after p0 of the cubic, split in halves until each
// piece is flat; 16 halvings at most.
void FlattenCubic(const Pt& p0, const Pt& p1, const Pt& p2, const Pt& p3, int depth, std::vector<Pt>& out) {
  if (depth >= 16 || CubicDeviation(p0, p1, p2, p3) <= kGlyphFlatness) {
    out.push_back(p3);
    return;
  }
  const Pt a{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2}, b{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
  const Pt c{(p2.x + p3.x) / 2, (p2.y + p3.y) / 2};
  const Pt ab{(a.x + b.x) / 2, (a.y + b.y) / 2}, bc{(b.x + c.x) / 2, (b.y + c.y) / 2};
  const Pt m{(ab.x + bc.x) / 2, (ab.y + bc.y) / 2};
  // The first half goes first, so the points are appended in path order.
  FlattenCubic(p0, a, ab, m, depth + 1, out);
  FlattenCubic(m, bc, c, p3, depth + 1, out);
}

// Truncates towards a, so the order matters: (0, 3) gives 1 and (3, 0) gives 2.
int Midpoint(int a, int b) { return a + (b - a) / 2; }

}  // namespace

GlyphProvider& GetGlyphProvider() {
  if (g_pInstalled) return *g_pInstalled;
  // Built on the first call that finds nothing installed, so a test that installs its provider
  // beforehand never starts the real one.
  static const std::unique_ptr<GlyphProvider> own = MakeFreeTypeGlyphProvider();
  return *own;
}

void SetGlyphProvider(GlyphProvider* provider) { g_pInstalled = provider; }

std::vector<CPoint> FlattenGlyphContour(const GlyphContour& contour) {
  const CPoint start = COrvaneDoc::FixedPointToPoint(contour.start);
  std::vector<Pt> path{{static_cast<double>(start.x), static_cast<double>(start.y)}};
  CPoint s = start;  // the last on-curve point
  for (const GlyphCurve& curve : contour.curves) {
    const size_t n = curve.points.size();
    std::vector<CPoint> q(n);
    for (size_t i = 0; i < n; ++i) q[i] = COrvaneDoc::FixedPointToPoint(curve.points[i]);
    // A spline record needs a control point and an end; a shorter one is taken as line points.
    if (curve.kind != kGlyphQSpline || n < 2) {
      for (const CPoint& p : q) path.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
      if (n > 0) s = q[n - 1];
      continue;
    }
    for (size_t j = 0; j + 1 < n; ++j) {
      // A record Q0, Q1, E gives two pieces: one ending halfway between Q0 and Q1, the next at E.
      const CPoint e = j + 2 < n ? CPoint(Midpoint(q[j].x, q[j + 1].x), Midpoint(q[j].y, q[j + 1].y)) : q[n - 1];
      const Pt p0{static_cast<double>(s.x), static_cast<double>(s.y)};
      FlattenCubic(p0, p0, {static_cast<double>(q[j].x), static_cast<double>(q[j].y)},
                   {static_cast<double>(e.x), static_cast<double>(e.y)}, 0, path);
      s = e;
    }
  }
  path.push_back({static_cast<double>(start.x), static_cast<double>(start.y)});
  std::vector<CPoint> out;
  out.reserve(path.size());
  for (const Pt& p : path) {
    const CPoint c(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
    // Drops repeats that rounding or the closing point produce, so neighbouring points always
    // differ.
    if (out.empty() || !(out.back() == c)) out.push_back(c);
  }
  return out;
}

CPoint PlaceGlyphPoint(const CPoint& pt, const GlyphPlacement& g) {
  double xp = (pt.x + g.xOffset) * g.scale * g.xscale;
  double yp = (pt.y + g.lineOffset) * g.scale;
  if (g.mirror) xp = -xp;
  if (g.upside) yp = -yp;
  int px = SaturatingInt(xp * 1000000.0) + SaturatingInt(g.shiftX);
  int py = SaturatingInt(yp * 1000000.0) - SaturatingInt(g.shiftY);
  // Skipping the turn at angle 0 keeps the integer position free of rounding through angle and
  // distance.
  if (g.rotation != 0.0) {
    const DPoint origin(0.0, 0.0), p(px, py);
    PolarPoint(0.0, 0.0, DirectionAngle(origin, p) + g.rotation, PointDistance(origin, p));
    px = SaturatingInt(g_dResultX);
    py = SaturatingInt(g_dResultY);
  }
  return CPoint(px, py);
}

}  // namespace vorplex
