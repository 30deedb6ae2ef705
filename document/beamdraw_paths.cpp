// Object drawing of the kinds with a vertex list: filled and clear
// polygons, round-ended tracks (and rout paths with their cutter
// compensation, plunge and retract marks and arrows) and tracks swept by a
// rectangular aperture.
//
// The points of a path are computed into a scratch buffer of the drawing;
// the object's vertices, points and rectangle are only read, and no read
// goes past the last vertex.
#include <algorithm>
#include <cmath>

#include "document/beamdraw_support.h"

namespace vorplex {

using beamdraw::BrushScope;
using beamdraw::PenScope;
using beamdraw::TruncInt;

namespace {

// The comparison is exact, with no tolerance. An arc's start is stored twice with the same
// coordinates, so this finds the zero-length step between the two records.
bool SameXY(const ImportVertex& a, const ImportVertex& b) { return a.m_dX == b.m_dX && a.m_dY == b.m_dY; }

DPoint ToD(const CPoint& p) { return DPoint(p.x, p.y); }

// PolarPoint leaves its result in the globals g_dResultX and g_dResultY. They are copied out at
// once, so a later call cannot overwrite a point still in use.
DPoint Polar(const DPoint& p, double a, double r) {
  PolarPoint(p.x, p.y, a, r);
  return DPoint(g_dResultX, g_dResultY);
}

// Where the infinite lines a0-a1 and b0-b1 meet, with the program's rules
// for ends within dTol of each other and for degenerate segments in front:
// 1 and the point, 0 for parallel lines, -1 for collinear ones.
int IntersectLines(const COrvaneDoc& doc, const DPoint& a0, const DPoint& a1, const DPoint& b0, const DPoint& b1,
                   double dTol, DPoint* out) {
  if (doc.PointsWithin(a0, b0, dTol) || doc.PointsWithin(a0, b1, dTol)) {
    *out = a0;
    return 1;
  }
  if (doc.PointsWithin(a1, b0, dTol) || doc.PointsWithin(a1, b1, dTol)) {
    *out = a1;
    return 1;
  }
  // A segment this short has no usable direction. The answer is the point halfway from a0 to the
  // nearer end of the other segment.
  if (doc.PointsWithin(a0, a1, dTol)) {
    const DPoint& t = PointDistance(a0, b0) < PointDistance(a0, b1) ? b0 : b1;
    *out = Polar(a0, DirectionAngle(a0, t), PointDistance(a0, t) / 2);
    return 1;
  }
  if (doc.PointsWithin(b0, b1, dTol)) {
    const DPoint& t = PointDistance(b0, a0) < PointDistance(b0, a1) ? a0 : a1;
    *out = Polar(b0, DirectionAngle(b0, t), PointDistance(b0, t) / 2);
    return 1;
  }
  const double ax = a1.x - a0.x, ay = a1.y - a0.y;
  const double bx = b1.x - b0.x, by = b1.y - b0.y;
  const double cross = ax * by - ay * bx;
  const double scale = std::hypot(ax, ay) * std::hypot(bx, by);
  // The cross product is compared with the product of the lengths, so the test depends on the
  // angle between the lines and not on how long the segments are.
  if (std::fabs(cross) <= 1e-12 * scale) {
    const double off = (b0.x - a0.x) * ay - (b0.y - a0.y) * ax;
    return std::fabs(off) <= 1e-12 * std::hypot(ax, ay) * std::hypot(b0.x - a0.x, b0.y - a0.y) ? -1 : 0;
  }
  // t is not limited to 0..1, so the point may lie beyond either segment. With a from (0, 0) to
  // (10, 0) and b from (20, -5) to (20, 5), cross is 100, t is 200 / 100 = 2 and the point is (20,
  // 0).
  const double t = ((b0.x - a0.x) * by - (b0.y - a0.y) * bx) / cross;
  *out = DPoint(a0.x + t * ax, a0.y + t * ay);
  return 1;
}

// The corner of the offset lines of p0-p1 (direction a) and p1-p2
// (direction b), or the end of the first offset line when they do not meet.
DPoint OffsetCorner(const COrvaneDoc& doc, const DPoint& p0, const DPoint& p1, double a, const DPoint& p2,
                    double b, double s, double r, double t) {
  const DPoint l0 = Polar(p0, a + s, r), l1 = Polar(p1, a + s, r);
  const DPoint m0 = Polar(p1, b + s, r), m1 = Polar(p2, b + s, r);
  DPoint hit;
  // On a straight run l1 and m0 fall together, and the tolerance test returns l1 before any
  // division. A path that doubles back gives parallel lines and also ends at l1.
  if (IntersectLines(doc, l0, l1, m0, m1, t, &hit) < 1) return l1;
  return hit;
}

CPoint ToInt(const DPoint& p) { return CPoint(TruncInt(p.x), TruncInt(p.y)); }

// A midpoint in micro-inches as a drawing point: mils, or ten-thousandths
// about the origin.
void MidToDrawing(const DPoint& m, int bScaled, int nOrgX, int nOrgY, double* out) {
  out[0] = m.x * 0.001;
  out[1] = m.y * 0.001;
  // For example, 1,500,000 micro-inches are 1500 mils; with the origin at 1000 mils the scaled
  // value is 15000 - 10000 = 5000.
  if (bScaled) {
    out[0] = out[0] * 10.0 - nOrgX * 10.0;
    out[1] = out[1] * 10.0 - nOrgY * 10.0;
  }
}

void DrawPolygon(CDC* dc, const CPoint* pts, int n) {
  if (n > 0) dc->Polygon(pts, n);
}

// Callers may pass a count already lowered by the animation step, so zero and negative counts must
// draw nothing.
void DrawPolyline(CDC* dc, const CPoint* pts, int n) {
  if (n > 0) dc->Polyline(pts, n);
}

// The offset rout polyline: dashed when the path is compensated.
void DrawRoutLine(CDC* dc, const CPoint* pts, int m, double dComp, COLORREF color) {
  if (dComp != 0.0) {
    PenScope pen(dc, PS_DASH, 1, color);
    // With a transparent background the gaps between dashes keep what is already drawn there. The
    // mode belongs to the caller's device context and is put back after the line.
    const int oldBk = dc->SetBkMode(TRANSPARENT);
    dc->Polyline(pts, m);
    dc->SetBkMode(oldBk);
  } else {
    dc->Polyline(pts, m);
  }
}

}  // namespace

void COrvaneBeam::VerticesToDevice(int nOrgX, int nOrgY, CPoint* pts) const {
  const int n = beamdraw::VertexCount(*this);
  auto conv = [](double v) {
    // clamp would pass a NaN through, and converting that to int is undefined, so it becomes 0
    // first. Clamping before the cast keeps large coordinates within the int range.
    if (std::isnan(v)) return 0;
    v = std::clamp(v, -static_cast<double>(beamdraw::kFineLimit), static_cast<double>(beamdraw::kFineLimit));
    return static_cast<int>(v);
  };
  for (int i = 0; i < n; ++i)
    pts[i] = CPoint(conv(m_pVertices[i].m_dX * 0.01 - nOrgX * 10.0), conv(m_pVertices[i].m_dY * 0.01 - nOrgY * 10.0));
}

// Unlike VerticesToDevice this applies no origin and no clamp. pts must have room for the full
// vertex count.
void COrvaneBeam::VerticesToTenthMils(CPoint* pts) const {
  const int n = beamdraw::VertexCount(*this);
  for (int i = 0; i < n; ++i) pts[i] = CPoint(TruncInt(m_pVertices[i].m_dX * 0.01), TruncInt(m_pVertices[i].m_dY * 0.01));
}

// Shifts the path sideways in place: pts is both input and output, and the result is the number of
// points left, at most n. Both modes pass ten-thousandths of an inch, so t is 1 mil when scaled
// and 0.2 mil otherwise. 0 means there is nothing to draw.
int COrvaneDoc::OffsetToolPath(CPoint* pts, int nDcode, int n, int bScaled, double dComp) const {
  const double t = bScaled ? 10.0 : 2.0;
  if (!pts || n < 2) return 0;
  if (n == 2 && pts[0] == pts[1]) return 0;
  const int tool = FindToolForDcode(nDcode);
  // Without a tool, or with either compensation zero, the points stay as they are and still count
  // as drawable. The tool's value is just tested here; the distance comes from dComp.
  if (tool == 0 || !m_pDrillTools || m_pDrillTools[tool].m_dComp == 0.0 || dComp == 0.0) return n;
  // The offset is half the compensation: a dComp of 0.125 gives 625 units, or 62.5 mils. Its sign
  // picks the side through s, positive being left of the direction of travel.
  const double r = std::fabs(dComp * 5000.0);
  const double s = dComp > 0 ? kQuarterTurnCut : -kQuarterTurnCut;
  // This has to be decided before the first write, because pts[0] and pts[n - 1] are overwritten
  // below.
  const bool closed = NearlyEqual(pts[0].x, pts[n - 1].x, 10.0) && NearlyEqual(pts[0].y, pts[n - 1].y, 10.0);

  DPoint p0 = ToD(pts[0]), p1 = ToD(pts[1]);
  int k = 2;
  // A first segment shorter than 5 units is skipped, unless nothing would
  // be left to offset.
  if (n > 2 && PointsWithin(p0, p1, 5.0)) {
    p0 = p1;
    p1 = ToD(pts[2]);
    k = 3;
  }
  // The points the offset works on: pts[k - 2 ..] after the skip.
  const bool twoPoints = n - (k - 2) == 2;
  double a = DirectionAngle(p0, p1);
  int w = 0;
  pts[w++] = ToInt(Polar(p0, a + s, r));
  // With two working points k already equals n, so the corner block below would read past the end.
  // Both ends are simply shifted square to the one segment.
  if (twoPoints) {
    pts[w++] = ToInt(Polar(p1, a + s, r));
    return w;
  }
  {
    const DPoint p2 = ToD(pts[k++]);
    const double b = DirectionAngle(p1, p2);
    const DPoint corner = OffsetCorner(*this, p0, p1, a, p2, b, s, r, t);
    // Both segments must be longer than t for the corner to count. Otherwise p0, p1 and a stay as
    // they are and the loop goes on with the following point.
    if (!PointsWithin(p0, p1, t) && !PointsWithin(p1, p2, t)) {
      pts[w++] = ToInt(corner);
      p0 = p1;
      p1 = p2;
      a = b;
    }
  }
  // w stays below k throughout, so a write never reaches a point that is still to be read. For (0,
  // 0), (1000, 0), (1000, 1000) with r = 100 to the left, the output is near (0, 100), (900, 100),
  // (900, 1000).
  for (; k < n; ++k) {
    const DPoint p2 = ToD(pts[k]);
    const double b = DirectionAngle(p1, p2);
    // A point this close to p1 gives no dependable direction. It is dropped and p1 is kept, so the
    // next point is measured from p1 again.
    if (PointsWithin(p1, p2, t)) continue;
    pts[w++] = ToInt(OffsetCorner(*this, p0, p1, a, p2, b, s, r, t));
    p0 = p1;
    p1 = p2;
    a = b;
  }
  pts[w++] = ToInt(Polar(p1, a + s, r));
  // A closed path meets itself: its first and last offset points move to
  // where the last and the first offset segments cross.  With only two
  // points both segments are the same one, which has no such corner.
  if (closed && w >= 3) {
    DPoint hit;
    // If the path starts in the middle of a straight side, the two ends lie within t and the
    // tolerance test joins them. For parallel or collinear segments further apart, both ends stay
    // where they are.
    if (IntersectLines(*this, ToD(pts[w - 2]), ToD(pts[w - 1]), ToD(pts[0]), ToD(pts[1]), t, &hit) >= 1) {
      pts[0] = ToInt(hit);
      pts[w - 1] = pts[0];
    }
  }
  return w;
}

void COrvaneBeam::DrawPlungeRetractMarks(CDC* pDC, int bPlunge, int bRetract, CPoint first, CPoint last,
                                         int nSize) const {
  if (!bPlunge && !bRetract) return;
  PenScope pen(pDC, PS_SOLID, 2, beamdraw::MarkColor(pDC));
  BrushScope brush(pDC);
  const int h = static_cast<int>(nSize / 2.0);
  auto mark = [&](CPoint p, bool apexTop) {
    // The far sides are measured from the near ones, so the square is exactly nSize wide for odd
    // sizes too: nSize 5 gives h = 2 and runs from p - 2 to p + 3.
    CRect sq(p.x - h, p.y - h, p.x - h + nSize, p.y - h + nSize);
    sq.NormalizeRect();
    const CPoint c = sq.CenterPoint();
    pDC->Ellipse(sq);
    // Polyline does not close a figure, so the first corner is repeated. The apex tells the marks
    // apart: at sq.top for a plunge, at sq.bottom for a retract.
    const CPoint tri[4] = {CPoint(sq.left, c.y), CPoint(sq.right, c.y), CPoint(c.x, apexTop ? sq.top : sq.bottom),
                           CPoint(sq.left, c.y)};
    pDC->Polyline(tri, 4);
  };
  if (bPlunge) mark(first, true);
  if (bRetract) mark(last, false);
}

void COrvaneBeam::DrawArrowHead(CDC* pDC, const double* pt, double dAngle, double dSize) const {
  // 2.35 radians is about 135 degrees, so both wings point backwards at about 45 degrees to the
  // shaft. w1 must be taken from the globals before the second PolarPoint call replaces them.
  PolarPoint(pt[0], pt[1], dAngle + 2.35, dSize);
  const CPoint w1(TruncInt(g_dResultX), TruncInt(g_dResultY));
  PolarPoint(pt[0], pt[1], dAngle - 2.35, dSize);
  const CPoint w2(TruncInt(g_dResultX), TruncInt(g_dResultY));
  const CPoint tip(TruncInt(pt[0]), TruncInt(pt[1]));
  const CPoint head[4] = {tip, w1, w2, tip};
  pDC->Polygon(head, 4);
}

void COrvaneBeam::DrawPathArrows(CDC* pDC, double dSize, int nOrgX, int nOrgY, int bScaled) const {
  const int n = beamdraw::VertexCount(*this);
  if (n < 2) return;
  PenScope pen(pDC, PS_SOLID, 1, beamdraw::MarkColor(pDC));
  const ImportVertex* v = m_pVertices;
  auto midpoint = [&](int i, int j) {
    const DPoint a(v[i]), b(v[j]);
    return Polar(a, DirectionAngle(a, b), PointDistance(a, b) / 2);
  };
  // These codes get a circle of the path's width at the middle of the first segment instead of an
  // arrow.
  if (m_nNcCode == 84 || m_nNcCode == 85 || m_nNcCode == 97 || m_nNcCode == 98) {
    const int s = bScaled ? m_nWidth * 10 : m_nWidth;
    double m[2];
    MidToDrawing(midpoint(0, 1), bScaled, nOrgX, nOrgY, m);
    pDC->Ellipse(RectFromCenter(TruncInt(m[0]), TruncInt(m[1]), s, s));
    return;
  }
  auto arrow = [&](int i, int j) {
    double m[2];
    MidToDrawing(midpoint(i, j), bScaled, nOrgX, nOrgY, m);
    DrawArrowHead(pDC, m, DirectionAngle(DPoint(v[i]), DPoint(v[j])), dSize);
  };
  if (n == 2) {
    arrow(0, 1);
  } else if (n <= 5) {
    // If vertices 1 and 2 coincide, the segment between them has no direction, so the next one is
    // used. The n > 3 test makes sure that v[3] exists.
    if (n > 3 && SameXY(v[1], v[2]))
      arrow(2, 3);
    else
      arrow(1, 2);
  } else {
    const DPoint firstMils(v[0].m_dX * 0.001, v[0].m_dY * 0.001);
    const DPoint lastMils(v[n - 1].m_dX * 0.001, v[n - 1].m_dY * 0.001);
    // Longer paths get up to two arrows, about one and two thirds along the vertex list: n = 10
    // tries segments 3 and 6. A repeated vertex moves the choice one segment on, if there is one.
    for (int j : {n / 3, 2 * (n / 3)}) {
      int i = j;
      if (SameXY(v[j], v[j + 1]) && j + 2 < n) i = j + 1;
      if (SameXY(v[i], v[i + 1])) continue;
      const DPoint mid = midpoint(i, i + 1);
      const DPoint midMils(mid.x * 0.001, mid.y * 0.001);
      if (PointDistance(midMils, firstMils) > dSize && PointDistance(midMils, lastMils) > dSize) arrow(i, i + 1);
    }
  }
}

namespace beamdraw {

namespace {

// Kind 3 in either mode.
void DrawRoundPath(const COrvaneBeam& b, CDC* dc, COLORREF color, int bScaled, int nOrgX, int nOrgY,
                   const COrvaneDoc* doc, int nMinSize) {
  // For this kind m_dY marks a rout path and m_dX holds its compensation; neither is a position
  // here.
  const bool rout = b.m_dY != 0.0;
  const bool fill = doc->m_bFill == 1;
  // While a rout is being animated, the last point is left off the drawn line.
  const int animate = doc->m_bRoutAnimating ? 1 : 0;
  const int nv = VertexCount(b);
  // Reads pts[0] and pts[m - 1], so m must be at least 1; the callers check that first.
  auto marksAndArrows = [&](const CPoint* pts, int m, int size) {
    b.DrawPlungeRetractMarks(dc, doc->m_bMillPlunge, doc->m_bMillRetract, pts[0], pts[m - 1], size);
    if (doc->m_bMillArrow) b.DrawPathArrows(dc, size, nOrgX, nOrgY, bScaled);
  };

  if (!bScaled) {
    const int np = PlainPointCount(b);
    const bool wide = fill && b.m_nWidth > nMinSize;
    // The offset is worked out in ten-thousandths and reduced to mils afterwards, which keeps a
    // digit that whole mils would lose before the corners are computed. The points stay in the
    // scratch buffer.
    auto routPoints = [&](CPoint** out) {
      CPoint* pts = Scratch(nv);
      b.VerticesToTenthMils(pts);
      int m = doc->OffsetToolPath(pts, b.m_nDcode, nv, 0, b.m_dX);
      if (m > 0) {
        for (int i = 0; i < m; ++i) pts[i] = CPoint(pts[i].x / 10, pts[i].y / 10);
        m -= animate;
        if (m < 1) m = 0;
      }
      *out = pts;
      return m;
    };
    if (wide) {
      PenScope pen(dc, PS_SOLID, b.m_nWidth, color);
      if (!rout) {
        DrawPolyline(dc, b.m_aPoints.data(), np);
      } else {
        CPoint* pts;
        const int m = routPoints(&pts);
        if (m > 0) {
          dc->Polyline(pts, m);
          marksAndArrows(pts, m, b.m_nWidth);
        }
      }
      return;
    }
    if (!rout) {
      DrawPolyline(dc, b.m_aPoints.data(), np);
      return;
    }
    CPoint* pts;
    const int m = routPoints(&pts);
    if (m > 0) {
      DrawRoutLine(dc, pts, m, b.m_dX, color);
      marksAndArrows(pts, m, b.m_nWidth);
    }
    // The centre line can follow the offset line here because it comes from m_aPoints, which
    // OffsetToolPath does not touch.
    if (doc->m_bMillCenter && b.m_dX != 0.0) DrawPolyline(dc, b.m_aPoints.data(), np - animate);
    return;
  }

  // Ten-thousandths about the origin.
  CPoint* pts = Scratch(nv);
  b.VerticesToDevice(nOrgX, nOrgY, pts);
  double sx = 0.0, sy = 0.0;
  ApertureSizes(doc, b.m_nDcode, &sx, &sy);
  const int P = TruncInt(sx);
  if (fill) {
    PenScope pen(dc, PS_SOLID, P, color);
    if (!rout) {
      DrawPolyline(dc, pts, nv);
      return;
    }
    int m = doc->OffsetToolPath(pts, b.m_nDcode, nv, bScaled, b.m_dX);
    if (m > 0) m -= animate;
    if (m > 0) {
      dc->Polyline(pts, m);
      marksAndArrows(pts, m, P);
    }
    return;
  }
  if (!rout) {
    DrawPolyline(dc, pts, nv);
    return;
  }
  // The centre line must be drawn before the next call, which overwrites the same buffer with the
  // offset points.
  if (doc->m_bMillCenter && b.m_dX != 0.0) DrawPolyline(dc, pts, nv - animate);
  int m = doc->OffsetToolPath(pts, b.m_nDcode, nv, bScaled, b.m_dX);
  if (m > 0) m -= animate;
  if (m > 0) {
    DrawRoutLine(dc, pts, m, b.m_dX, color);
    marksAndArrows(pts, m, P);
  }
}

// Kind 4: each segment as the hull of the aperture rectangle at its ends.
void DrawRectPath(const COrvaneBeam& b, CDC* dc, int bScaled, int nOrgX, int nOrgY, const COrvaneDoc* doc,
                  int nMinSize) {
  const CPoint* pts;
  int n;
  if (bScaled) {
    n = VertexCount(b);
    CPoint* s = Scratch(n);
    b.VerticesToDevice(nOrgX, nOrgY, s);
    pts = s;
  } else {
    n = PlainPointCount(b);
    pts = b.m_aPoints.data();
  }
  // In the scaled mode the sweep is drawn whatever the width; nMinSize counts in the mil mode
  // alone.
  const bool swept = doc->m_bFill == 1 && (b.m_nWidth > nMinSize || bScaled != 0);
  if (!swept) {
    DrawPolyline(dc, pts, n);
    return;
  }
  double sx = 0.0, sy = 0.0;
  ApertureSizes(doc, b.m_nDcode, &sx, &sy);
  // Half the aperture in drawing units: a size of 250 ten-thousandths gives 125 when scaled and 12
  // in mils.
  const int hx = bScaled ? TruncInt(sx) / 2 : TruncInt(sx) / 20;
  const int hy = bScaled ? TruncInt(sy) / 2 : TruncInt(sy) / 20;
  for (int i = 1; i < n; ++i) {
    const CPoint p = pts[i - 1], q = pts[i];
    const double a = DirectionAngle(ToD(p), ToD(q));
    CPoint c[7];
    // The quadrant of the direction decides which three corners at p and which three at q form the
    // outline. For p (0, 0), q (100, 50), hx 10 and hy 5 they are (-10, 5), (-10, -5), (10, -5),
    // (110, 45), (110, 55), (90, 55). If p equals q, each case gives the plain aperture rectangle.
    if (a < kQuarterTurnRounded) {
      c[0] = CPoint(p.x - hx, p.y + hy), c[1] = CPoint(p.x - hx, p.y - hy), c[2] = CPoint(p.x + hx, p.y - hy);
      c[3] = CPoint(q.x + hx, q.y - hy), c[4] = CPoint(q.x + hx, q.y + hy), c[5] = CPoint(q.x - hx, q.y + hy);
    } else if (a < kHalfTurnRounded) {
      c[0] = CPoint(p.x - hx, p.y - hy), c[1] = CPoint(p.x + hx, p.y - hy), c[2] = CPoint(p.x + hx, p.y + hy);
      c[3] = CPoint(q.x + hx, q.y + hy), c[4] = CPoint(q.x - hx, q.y + hy), c[5] = CPoint(q.x - hx, q.y - hy);
    } else if (a < kThreeQuartersRounded) {
      c[0] = CPoint(p.x + hx, p.y - hy), c[1] = CPoint(p.x + hx, p.y + hy), c[2] = CPoint(p.x - hx, p.y + hy);
      c[3] = CPoint(q.x - hx, q.y + hy), c[4] = CPoint(q.x - hx, q.y - hy), c[5] = CPoint(q.x + hx, q.y - hy);
    } else {
      c[0] = CPoint(p.x + hx, p.y + hy), c[1] = CPoint(p.x - hx, p.y + hy), c[2] = CPoint(p.x - hx, p.y - hy);
      c[3] = CPoint(q.x - hx, q.y - hy), c[4] = CPoint(q.x + hx, q.y - hy), c[5] = CPoint(q.x + hx, q.y + hy);
    }
    c[6] = c[0];
    dc->Polygon(c, 7);
  }
}

}  // namespace

int DrawPathKind(const COrvaneBeam& b, CDC* dc, COLORREF color, int bScaled, int nOrgX, int nOrgY,
                 const COrvaneDoc* doc, int nMinSize) {
  switch (b.m_nKind) {
    case kBeamRoundPath: DrawRoundPath(b, dc, color, bScaled, nOrgX, nOrgY, doc, nMinSize); break;
    case kBeamRectPath: DrawRectPath(b, dc, bScaled, nOrgX, nOrgY, doc, nMinSize); break;
    case kBeamPolygon:
    case kBeamVoid: {
      const CPoint* pts;
      int n;
      if (bScaled) {
        n = VertexCount(b);
        CPoint* s = Scratch(n);
        b.VerticesToDevice(nOrgX, nOrgY, s);
        pts = s;
      } else {
        n = PlainPointCount(b);
        pts = b.m_aPoints.data();
      }
      // A polygon, or a void with fill off, uses the brush the caller selected. A filled void goes
      // on to choose its own clearing colour.
      if (b.m_nKind == kBeamPolygon || doc->m_bFill != 1) {
        DrawPolygon(dc, pts, n);
        break;
      }
      COLORREF c;
      if (dc->IsPrinting())
        c = RGB(255, 255, 255);
      else if (color != 0)
        c = RGB(0, 0, 0);
      else
        c = (b.m_nLayer >= 0 && b.m_nLayer < kLayerSlots) ? doc->m_aclrLayerDraw[static_cast<size_t>(b.m_nLayer)] : 0;
      // Under a raster operation that merges colours, black would leave the pixels below
      // unchanged. R2_BLACK writes black whatever is there, so the void still clears.
      const bool black = doc->m_bTranslucent == 1 && c == 0;
      const int oldRop = black ? dc->SetROP2(R2_BLACK) : 0;
      {
        // The inner block ends the brush's scope before the raster operation is put back.
        BrushScope brush(dc, c);
        DrawPolygon(dc, pts, n);
      }
      if (black) dc->SetROP2(oldRop);
      break;
    }
    default: break;
  }
  // The result is 1 even when the vertex list is empty and nothing was drawn.
  return 1;
}

}  // namespace beamdraw

}  // namespace vorplex
