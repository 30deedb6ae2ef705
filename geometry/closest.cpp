// Closest points between segments, paths, flashes and tracks (left in
// m_ptClosestA / m_ptClosestB), the track-on-pad test, and the object
// region in m_rgnWork with the track test against it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "document/orvanedoc.h"

namespace vorplex {

namespace {

// Finds where two objects come closest, first on centrelines, centres and straight edges, then
// moving the points out by the radius or half the track width. The path methods try each segment
// through the two segment helpers, which write m_ptClosestA and m_ptClosestB, and keep the best
// pair in locals because the next try overwrites those members. PolarPoint and the foot search
// answer through the globals g_dResultX and g_dResultY, which must be copied before the next such
// call. Vertices are in micro-inches, rectangles and integer points in mils. ObjectToRegion must
// fill m_rgnWork before TraceHitsObjectRegion tests against it.
constexpr double kNoFoot = 99000000.0;

DPoint SegStart(const double* s) { return DPoint(s[0], s[1]); }
DPoint SegEnd(const double* s) { return DPoint(s[2], s[3]); }
DPoint Result() { return DPoint(g_dResultX, g_dResultY); }
DPoint Polar(const DPoint& p, double a, double r) {
  PolarPoint(p.x, p.y, a, r);
  return Result();
}

bool IsCircleKind(int k) {
  // These kinds are measured as plain discs of the aperture's half x size; the other kinds count
  // as rectangles.
  return k == kBeamRoundFlash || k == kBeamDonut || k == kBeamTarget || k == kBeamThermal;
}

// Truncates towards zero, so -1500 becomes -1 and not -2.
int TruncMil(double v) { return static_cast<int>(v * 0.001); }

// One straight side of a rectangle flash, as a segment.
struct Edge {
  // Start x, start y, end x, end y: the layout that SegStart and SegEnd read.
  double s[4];
};

Edge MakeEdge(double x0, double y0, double x1, double y1) { return Edge{{x0, y0, x1, y1}}; }

}  // namespace

// Flash shape for distance work: a circle of radius hw, or a rectangle of
// half sizes hw, hh (each at least 1000.0 when below 500.0).
struct FlashShape {
  bool circle = true;
  double hw = 0.0, hh = 0.0;
  DPoint c;
};

static void ApertureHalf(const COrvaneDoc& doc, const COrvaneBeam* b, double& hx, double& hy) {
  // Codes start at 10, which maps to slot 0. A code outside the table, or a missing table, gives
  // zero half sizes, so the object is measured as if it had no width.
  const int slot = b->m_nDcode - 10;
  if (slot < 0 || slot >= kApertureSlots || !doc.m_pApertureSize) {
    hx = hy = 0.0;
    return;
  }
  // Half the table size in micro-inches: an entry of 200 gives 10000, or 10 mils.
  hx = doc.m_pApertureSize[slot].x * 50.0;
  hy = doc.m_pApertureSize[slot].y * 50.0;
}

static FlashShape ShapeOf(const COrvaneDoc& doc, const COrvaneBeam* b) {
  FlashShape f;
  f.c = DPoint(b->m_dX, b->m_dY);
  ApertureHalf(doc, b, f.hw, f.hh);
  f.circle = IsCircleKind(b->m_nKind);
  if (!f.circle) {
    // The replacement also keeps hw above zero, which FacingEdge needs because it divides by it. A
    // half size of 400 becomes 1000, while 600 stays as it is.
    if (f.hw < 500.0) f.hw = 1000.0;
    if (f.hh < 500.0) f.hh = 1000.0;
  }
  return f;
}

// The edge of rectangle f that faces direction theta (flash A) or that
// faces back along theta (flash B).
static Edge FacingEdge(const FlashShape& f, double theta, bool bSecond) {
  const double x = f.c.x, y = f.c.y, hw = f.hw, hh = f.hh;
  // The angle from the centre to the top right corner. The four corner directions phi, pi - phi,
  // pi + phi and 2 pi - phi cut the turn into one wedge per side. With hw 2000 and hh 1000, phi is
  // about 26.6 degrees, so a theta of 30 degrees picks the top and 20 degrees the right side.
  const double phi = std::atan(hh / hw);
  const Edge top = MakeEdge(x + hw, y + hh, x - hw, y + hh);
  const Edge left = MakeEdge(x - hw, y + hh, x - hw, y - hh);
  const Edge bottom = MakeEdge(x - hw, y - hh, x + hw, y - hh);
  const Edge right = MakeEdge(x + hw, y - hh, x + hw, y + hh);
  if (!bSecond) {
    if (phi < theta && theta <= kPi - phi) return top;
    if (kPi - phi < theta && theta <= kPi + phi) return left;
    if (kPi + phi < theta && theta <= 2.0 * kPi - phi) return bottom;
    // The right side's wedge spans angle zero, so it is what remains after the other three tests.
    return right;
  }
  // Theta still points from A to B, so B's facing side is the opposite one: at 30 degrees in the
  // same example, it is the bottom.
  if (kPi + phi < theta && theta <= 2.0 * kPi - phi) return top;
  if (kPi - phi < theta && theta <= kPi + phi) return right;
  if (phi < theta && theta <= kPi - phi) return bottom;
  return left;
}

void COrvaneDoc::ClosestPointOnSegment(const DPoint& p, const double* seg) {
  m_ptClosestA = p;
  const DPoint a = SegStart(seg), b = SegEnd(seg);
  // A result of kNoFoot or more means that the perpendicular from p misses the segment; the nearer
  // end is then used, and the end point b on a tie.
  if (PointSegmentDistance(a, b, p, 1) < kNoFoot) {
    m_ptClosestB = Result();
    return;
  }
  m_ptClosestB = PointDistance(p, a) >= PointDistance(p, b) ? b : a;
}

// Takes the closest pair of ends, then tries to improve it by dropping a perpendicular from each
// of the two onto the other segment. For (0,0)-(10,0) and (4,3)-(4,20) the ends (0,0) and (4,3)
// are 5 apart; (4,3) has its foot at (4,0), so the answer is (4,0) and (4,3), 3 apart.
void COrvaneDoc::ClosestPointsSegmentSegment(const double* s1, const double* s2) {
  const DPoint p0 = SegStart(s1), p1 = SegEnd(s1), q0 = SegStart(s2), q1 = SegEnd(s2);
  const double d[4] = {PointDistance(p0, q0), PointDistance(p0, q1), PointDistance(p1, q0), PointDistance(p1, q1)};
  const DPoint gs[4] = {p0, p0, p1, p1};
  const DPoint hs[4] = {q0, q1, q0, q1};
  // The last pair is the default, so the loop needs to test just the first three. Equal distances
  // do not rule a pair out, and the lowest index wins.
  int pick = 3;
  for (int i = 0; i < 3; ++i) {
    bool best = true;
    for (int j = 0; j < 4; ++j)
      if (j != i && d[i] > d[j]) best = false;
    if (best) {
      pick = i;
      break;
    }
  }
  const DPoint g = gs[pick], h = hs[pick];
  const double dg = PointSegmentDistance(q0, q1, g, 1);
  // Copied now, because the next distance call overwrites the shared result.
  const DPoint fg = Result();
  const double dh = PointSegmentDistance(p0, p1, h, 1);
  const DPoint fh = Result();
  if (dg > kNoFoot && dh > kNoFoot) {
    m_ptClosestA = g;
    m_ptClosestB = h;
  } else if (dg < dh) {
    m_ptClosestA = g;
    m_ptClosestB = fg;
  } else {
    m_ptClosestA = fh;
    m_ptClosestB = h;
  }
}

// Returns the index of the nearest segment's first vertex. It is also -1 for a usable path when no
// segment comes strictly closer than vertex 0, as when vertex 0 itself is nearest, so -1 alone
// does not mean failure; the closest points are set in either case.
int COrvaneDoc::ClosestPointOnPath(const DPoint& p, const COrvaneBeam* pPath) {
  if (!pPath || !pPath->m_pVertices || pPath->m_nVertices < 1) {
    m_ptClosestA = m_ptClosestB = p;
    return -1;
  }
  const ImportVertex* v = pPath->m_pVertices;
  DPoint bestA = p, bestB = DPoint(v[0]);
  double best = PointDistance(p, bestB);
  int result = -1;
  for (int i = 0; i + 1 < pPath->m_nVertices; ++i) {
    const double seg[4] = {v[i].m_dX, v[i].m_dY, v[i + 1].m_dX, v[i + 1].m_dY};
    ClosestPointOnSegment(p, seg);
    const double d = PointDistance(m_ptClosestA, m_ptClosestB);
    if (d < best) {
      best = d;
      bestA = m_ptClosestA;
      bestB = m_ptClosestB;
      result = i;
    }
  }
  m_ptClosestA = bestA;
  m_ptClosestB = bestB;
  return result;
}

void COrvaneDoc::ClosestPointsFlashFlash(const COrvaneBeam* pA, const COrvaneBeam* pB) {
  if (!pA || !pB) return;
  const FlashShape a = ShapeOf(*this, pA), b = ShapeOf(*this, pB);
  const double theta = DirectionAngle(a.c, b.c);
  if (a.circle && b.circle) {
    // Each point lies on its own circle along the line of centres, B's looking back by half a
    // turn.
    m_ptClosestA = Polar(a.c, theta, a.hw);
    m_ptClosestB = Polar(b.c, theta + kPi, b.hw);
  } else if (a.circle) {
    // The circle is reduced to its centre for the search, and its point is moved out to the rim
    // afterwards.
    const Edge e = FacingEdge(b, theta, true);
    ClosestPointOnSegment(a.c, e.s);
    m_ptClosestA = Polar(a.c, DirectionAngle(m_ptClosestA, m_ptClosestB), a.hw);
  } else if (b.circle) {
    const Edge e = FacingEdge(a, theta, false);
    ClosestPointOnSegment(b.c, e.s);
    m_ptClosestA = Polar(b.c, DirectionAngle(m_ptClosestA, m_ptClosestB), b.hw);
  } else {
    const Edge ea = FacingEdge(a, theta, false), eb = FacingEdge(b, theta, true);
    ClosestPointsSegmentSegment(ea.s, eb.s);
  }
}

void COrvaneDoc::ClosestPointsFlashTrace(const COrvaneBeam* pFlash, const COrvaneBeam* pPath) {
  if (!pFlash || !pPath || !pPath->m_pVertices || pPath->m_nVertices < 1) return;
  const FlashShape f = ShapeOf(*this, pFlash);
  const ImportVertex* v = pPath->m_pVertices;
  const int n = pPath->m_nVertices;
  const CPoint firstPt(TruncMil(v[0].m_dX), TruncMil(v[0].m_dY));
  const CPoint lastPt(TruncMil(v[n - 1].m_dX), TruncMil(v[n - 1].m_dY));
  // A track that starts or ends inside the flash rectangle counts as touching: both points go to
  // the centre, so their distance is zero.
  if (pFlash->m_rect.PtInRect(firstPt) || pFlash->m_rect.PtInRect(lastPt)) {
    m_ptClosestA = m_ptClosestB = f.c;
    return;
  }
  double th, unused;
  // A track's half width is the x half size of its aperture; the y half is not used.
  ApertureHalf(*this, pPath, th, unused);
  if (f.circle) {
    DPoint bestA = f.c, bestB = DPoint(v[0]);
    double best = PointDistance(bestA, bestB);
    for (int i = 0; i + 1 < n; ++i) {
      const double seg[4] = {v[i].m_dX, v[i].m_dY, v[i + 1].m_dX, v[i + 1].m_dY};
      ClosestPointOnSegment(f.c, seg);
      const double d = PointDistance(m_ptClosestA, m_ptClosestB);
      if (d < best) {
        best = d;
        bestA = m_ptClosestA;
        bestB = m_ptClosestB;
      }
    }
    // The search ran from the centre to the track's centreline. Both points now move towards each
    // other, by the flash radius and by half the track width.
    const double a = DirectionAngle(bestA, bestB);
    m_ptClosestA = Polar(f.c, a, f.hw);
    m_ptClosestB = Polar(bestB, a + kPi, th);
    return;
  }
  const double x = f.c.x, y = f.c.y;
  // All four sides are tried against each segment, since a long track may pass a side other than
  // the one facing its first vertex.
  const Edge edges[4] = {MakeEdge(x + f.hw, y + f.hh, x - f.hw, y + f.hh),
                         MakeEdge(x - f.hw, y + f.hh, x - f.hw, y - f.hh),
                         MakeEdge(x - f.hw, y - f.hh, x + f.hw, y - f.hh),
                         MakeEdge(x + f.hw, y - f.hh, x + f.hw, y + f.hh)};
  DPoint bestA(x + f.hw, y + f.hh), bestB = DPoint(v[0]);
  double best = PointDistance(bestA, bestB);
  for (const Edge& e : edges) {
    for (int i = 0; i + 1 < n; ++i) {
      const double seg[4] = {v[i].m_dX, v[i].m_dY, v[i + 1].m_dX, v[i + 1].m_dY};
      ClosestPointsSegmentSegment(e.s, seg);
      const double d = PointDistance(m_ptClosestA, m_ptClosestB);
      if (d < best) {
        best = d;
        bestA = m_ptClosestA;
        bestB = m_ptClosestB;
      }
    }
  }
  m_ptClosestA = bestA;
  // The flash point already lies on the outline, so just the track point moves, by half the track
  // width.
  m_ptClosestB = Polar(bestB, DirectionAngle(bestB, bestA), th);
}

void COrvaneDoc::ClosestPointsTraceTrace(const COrvaneBeam* pA, const COrvaneBeam* pB) {
  if (!pA || !pB || !pA->m_pVertices || !pB->m_pVertices || pA->m_nVertices < 1 || pB->m_nVertices < 1) return;
  const ImportVertex* va = pA->m_pVertices;
  const ImportVertex* vb = pB->m_pVertices;
  DPoint bestA = DPoint(va[0]), bestB = DPoint(vb[0]);
  double best = PointDistance(bestA, bestB);
  // Every segment of A is tried against every segment of B, so the work grows with the product of
  // the vertex counts.
  for (int i = 0; i + 1 < pA->m_nVertices; ++i) {
    const double sa[4] = {va[i].m_dX, va[i].m_dY, va[i + 1].m_dX, va[i + 1].m_dY};
    for (int j = 0; j + 1 < pB->m_nVertices; ++j) {
      const double sb[4] = {vb[j].m_dX, vb[j].m_dY, vb[j + 1].m_dX, vb[j + 1].m_dY};
      ClosestPointsSegmentSegment(sa, sb);
      const double d = PointDistance(m_ptClosestA, m_ptClosestB);
      if (d < best) {
        best = d;
        bestA = m_ptClosestA;
        bestB = m_ptClosestB;
      }
    }
  }
  double ha, hb, unused;
  ApertureHalf(*this, pA, ha, unused);
  ApertureHalf(*this, pB, hb, unused);
  // The angle is taken once, before either point moves, so both shifts follow the same line.
  const double a = DirectionAngle(bestA, bestB);
  m_ptClosestA = Polar(bestA, a, ha);
  m_ptClosestB = Polar(bestB, a + kPi, hb);
}

// Returns 2 when the track's centreline passes within dTol of the flash centre, 1 when just the
// track's edge reaches the flash, and 0 otherwise.
int COrvaneDoc::TraceConnectsToFlash(const COrvaneBeam* pFlash, const COrvaneBeam* pPath, double dTol) {
  if (!pFlash || !pPath || !pPath->m_pVertices || pPath->m_nVertices < 1) return 0;
  const DPoint c(pFlash->m_dX, pFlash->m_dY);
  const ImportVertex* v = pPath->m_pVertices;
  const int n = pPath->m_nVertices;
  if (PointDistance(DPoint(v[0]), c) < dTol || PointDistance(DPoint(v[n - 1]), c) < dTol) return 2;
  // Vertex n - 2 is left to the segment loop below, where the nearest point of an adjoining
  // segment is at least as close as the vertex.
  for (int i = 1; i <= n - 3; ++i)
    if (PointDistance(DPoint(v[i]), c) < dTol) return 2;
  DPoint nearest = DPoint(v[0]);
  double best = PointDistance(c, nearest);
  for (int i = 0; i + 1 < n; ++i) {
    const double seg[4] = {v[i].m_dX, v[i].m_dY, v[i + 1].m_dX, v[i + 1].m_dY};
    ClosestPointOnSegment(c, seg);
    const double d = PointDistance(c, m_ptClosestB);
    if (d < dTol) return 2;
    if (d < best) {
      best = d;
      nearest = m_ptClosestB;
    }
  }
  double fr, unused, th;
  ApertureHalf(*this, pFlash, fr, unused);
  ApertureHalf(*this, pPath, th, unused);
  const double a = DirectionAngle(c, nearest);
  const DPoint flashPt = Polar(c, a, fr);
  const DPoint edge = Polar(nearest, a + kPi, th);
  // Only this last stage sets the two rim points; a return of 2 does not leave them.
  m_ptClosestA = flashPt;
  m_ptClosestB = edge;
  // With a flash radius of 30000 and half a track width of 5000, a centreline 33000 away has its
  // edge at 28000 and connects, while one 36000 away has it at 31000 and does not. Other kinds are
  // tested by their rectangle in whole mils.
  if (pFlash->m_nKind == kBeamRoundFlash) return PointDistance(c, edge) <= PointDistance(c, flashPt) ? 1 : 0;
  return pFlash->m_rect.PtInRect(CPoint(TruncMil(edge.x), TruncMil(edge.y))) ? 1 : 0;
}

// Replaces m_rgnWork as its last step, so a failure in building the shape leaves the former region
// there. Callers must check the result before testing against it.
bool COrvaneDoc::ObjectToRegion(const COrvaneBeam* pBeam, int nGrow) {
  if (!pBeam) return false;
  const int n = pBeam->m_aPoints.GetSize();
  if (n < 1) return false;  // a flash has no outline here
  const CPoint* pt = pBeam->m_aPoints.data();
  // Filled shapes use their outline as it is: neither the width nor nGrow applies.
  if (pBeam->m_nKind == kBeamPolygon || pBeam->m_nKind == kBeamVoid) {
    CRgn poly;
    if (!poly.CreatePolygonRgn(pt, n, WINDING)) return false;
    return m_rgnWork.CopyRgn(&poly) != RGN_ERROR;
  }
  // Integer halves: a width of 7 with no growth gives 3. Zero is raised to 1 so that a hairline
  // still covers some area.
  int h = pBeam->m_nWidth / 2 + nGrow;
  if (h == 0) h = 1;
  CRgn result;
  bool built = false;
  std::vector<CPoint> polys;
  std::vector<int> counts;
  int s = 0;
  for (int i = 1; i < n; ++i) {
    const int w = std::abs(pt[i].x - pt[s].x), ht = std::abs(pt[i].y - pt[s].y);
    // Steps no longer than h on both axes are merged: s stays put until a point is far enough
    // away. With h = 5 and x at 0, 3 and 6, the middle point is skipped and one piece runs from 0
    // to 6.
    if (w <= h && ht <= h) continue;
    // A nearly level or upright piece becomes its bounding box grown by h, which also extends it
    // past both ends.
    if (w < 2 || ht < 2) {
      CRect box(std::min(pt[s].x, pt[i].x), std::min(pt[s].y, pt[i].y), std::max(pt[s].x, pt[i].x),
                std::max(pt[s].y, pt[i].y));
      box.InflateRect(h, h);
      CRgn r;
      if (!r.CreateRectRgnIndirect(box)) return false;
      if (!built) {
        if (result.CopyRgn(&r) == RGN_ERROR) return false;
        built = true;
      } else if (result.CombineRgn(&result, &r, RGN_OR) == RGN_ERROR) {
        return false;
      }
    } else {
      const double a = DirectionAngle(DPoint(pt[s].x, pt[s].y), DPoint(pt[i].x, pt[i].y));
      // The offset is square to the piece and h long; adding and subtracting it at both ends gives
      // the four corners of the strip.
      PolarPoint(0.0, 0.0, a + kQuarterTurnRounded, h);
      const double dx = g_dResultX, dy = g_dResultY;
      auto at = [](int base, double d) { return static_cast<int>(base + d); };
      polys.push_back(CPoint(at(pt[s].x, dx), at(pt[s].y, dy)));
      polys.push_back(CPoint(at(pt[s].x, -dx), at(pt[s].y, -dy)));
      polys.push_back(CPoint(at(pt[i].x, -dx), at(pt[i].y, -dy)));
      polys.push_back(CPoint(at(pt[i].x, dx), at(pt[i].y, dy)));
      polys.push_back(CPoint(at(pt[s].x, dx), at(pt[s].y, dy)));
      // Five points, because the first corner is repeated to close the strip.
      counts.push_back(5);
    }
    s = i;
  }
  if (!counts.empty()) {
    CRgn pp;
    // All slanted strips go into one region call. They turn the same way, so under WINDING their
    // overlaps add up and stay filled, where the alternate rule would leave holes.
    if (!pp.CreatePolyPolygonRgn(polys.data(), counts.data(), static_cast<int>(counts.size()), WINDING))
      return false;
    if (!built) {
      if (result.CopyRgn(&pp) == RGN_ERROR) return false;
      built = true;
    } else if (result.CombineRgn(&result, &pp, RGN_OR) == RGN_ERROR) {
      return false;
    }
  }
  // An open path gets a round cap at each end. Caps are also made when nothing was built, as for a
  // single point or points all within h of the first, so that the region is a disc and not empty.
  if (!IsPolylineClosed(pBeam) || !built) {
    const CPoint ends[2] = {pt[0], pt[n - 1]};
    for (int k = 0; k < 2; ++k) {
      CRgn cap;
      const bool ok = cap.CreateEllipticRgn(ends[k].x - h, ends[k].y - h, ends[k].x + h, ends[k].y + h);
      if (!built) {
        // A cap that fails is fatal only while there is no other shape to keep.
        if (!ok || result.CopyRgn(&cap) == RGN_ERROR) return false;
        built = true;
      } else if (ok) {
        result.CombineRgn(&result, &cap, RGN_OR);
      }
    }
  }
  return m_rgnWork.CopyRgn(&result) != RGN_ERROR;
}

// Returns 2 when a tested point of the path lies in the region, 1 when a segment's box touches it,
// and 0 for neither. Both ends are tested first; after that the path is walked in order, so a box
// hit returns 1 before later inner points are looked at.
int COrvaneDoc::TraceHitsObjectRegion(const COrvaneBeam* pPath) const {
  if (!pPath) return 0;
  const int n = pPath->m_aPoints.GetSize();
  if (n < 1) return 0;
  const CPoint* pt = pPath->m_aPoints.data();
  if (m_rgnWork.PtInRegion(pt[0]) || m_rgnWork.PtInRegion(pt[n - 1])) return 2;
  int e = 0;
  const int slot = pPath->m_nDcode - 10;
  // Half the track width in mils: an entry of 200 gives 10. Zero becomes 1 so that the boxes below
  // are never empty.
  if (slot >= 0 && slot < kApertureSlots && m_pApertureSize) e = static_cast<int>(m_pApertureSize[slot].x) / 20;
  if (e == 0) e = 1;
  for (int i = 0; i + 1 < n; ++i) {
    if (m_rgnWork.PtInRegion(pt[i])) return 2;
    CRect box(pt[i].x, pt[i].y, pt[i + 1].x, pt[i + 1].y);
    box.NormalizeRect();
    if (box.Width() < 2 || box.Height() < 2) {
      box.InflateRect(e, e);
    } else {
      const DPoint a(pt[i].x, pt[i].y), b(pt[i + 1].x, pt[i + 1].y);
      PolarPoint(a.x, a.y, DirectionAngle(a, b), PointDistance(a, b) / 2.0);
      const int mx = static_cast<int>(g_dResultX), my = static_cast<int>(g_dResultY);
      // A slanted segment is represented by a square around its midpoint: for (0,0)-(40,20) with e
      // = 5 it runs from (15,5) to (25,15).
      box = CRect(mx - e, my - e, mx + e, my + e);
    }
    if (m_rgnWork.RectInRegion(&box)) return 1;
  }
  return 0;
}

}  // namespace vorplex
