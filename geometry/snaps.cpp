// The object-snap queries of the view's snap modes, the vertex field
// reader, the self-crossing test of polygons, the extents of an object
// list and the pattern matcher that finds a remembered group of objects
// again at another place.
#include <algorithm>
#include <cmath>
#include <vector>

#include "document/orvanedoc.h"
#include "curves/curves.h"

namespace vorplex {

namespace {

constexpr double kNoFoot = 99000000.0;  // PointSegmentDistance says "no foot" above this

// Tests run left to right, so a null object or an object without vertices is turned down before
// the index is looked at. Vertex() does no checking of its own and relies on this.
bool HasVertex(const COrvaneBeam* b, int i) {
  return b && b->m_pVertices && i >= 0 && i < b->m_nVertices;
}

DPoint Vertex(const COrvaneBeam* b, int i) { return DPoint(b->m_pVertices[i]); }

DPoint FlashCentre(const COrvaneBeam* b) { return DPoint(b->m_dX, b->m_dY); }

DPoint ResultPoint() { return DPoint(g_dResultX, g_dResultY); }

// Snap results travel through the globals g_dResultX and g_dResultY, which PolarPoint also writes.
// That is why const queries can deliver a point, and why a result still needed must be copied
// before the next geometry call.
void SetResult(const DPoint& p) {
  g_dResultX = p.x;
  g_dResultY = p.y;
}

// Vertex n lies inside an arc: it and the vertex before it are on the arc.
bool InsideArc(const COrvaneBeam* b, int n) {
  // Testing n > 0 before reading n - 1 keeps vertex 0 from reaching in front of the array. A
  // vertex with flag 1 whose predecessor has another flag gives false, so callers treat it as a
  // plain vertex.
  return HasVertex(b, n) && n > 0 && b->m_pVertices[n].m_nArcFlag == 1 && b->m_pVertices[n - 1].m_nArcFlag == 1;
}

}  // namespace

// Aperture half sizes (micro-inch) of an object's D-code; 0 for a D-code
// outside the table.
static void HalfSizes(const COrvaneDoc& doc, const COrvaneBeam* b, double& hx, double& hy) {
  // Slot 0 of the aperture table belongs to D-code 10.
  const int slot = b->m_nDcode - 10;
  if (slot < 0 || slot >= kApertureSlots || !doc.m_pApertureSize) {
    hx = hy = 0.0;
    return;
  }
  // Table sizes count units of 100 micro-inches, so half a size is the entry times 50: an entry of
  // 120 is 12000 wide and gives 6000.
  hx = doc.m_pApertureSize[slot].x * 50.0;
  hy = doc.m_pApertureSize[slot].y * 50.0;
}

// Start and end of the arc holding vertex n.  An arc whose end flag is
// missing (a damaged file) ends at the path's last vertex.
static void ArcEnds(const COrvaneDoc& doc, const COrvaneBeam* b, int n, DPoint& a, DPoint& e) {
  // FindArcStart leaves the start point in the result globals, so it is copied out at once.
  doc.FindArcStart(b, n);
  a = ResultPoint();
  int end = doc.FindArcEnd(b, n);
  // An end index of 0 has two meanings: no end was found, or the arc really ends on vertex 0. Flag
  // 2 on vertex 0 confirms the second. Otherwise a path of 12 vertices falls back to index 11.
  if (end == 0 && b->m_pVertices[0].m_nArcFlag != 2) end = b->m_nVertices - 1;
  e = Vertex(b, end);
}

// A bad index or an unknown field gives 0.0, which a caller cannot tell from a stored zero.
double COrvaneDoc::GetVertexField(const COrvaneBeam* pBeam, int nVertex, int nField) const {
  if (!HasVertex(pBeam, nVertex)) return 0.0;
  const ImportVertex& v = pBeam->m_pVertices[nVertex];
  switch (nField) {
    case 0: return v.m_dX;
    case 1: return v.m_dY;
    case 2: return v.m_dBulge;
    case 3: return static_cast<double>(v.m_nArcFlag);
    default: return 0.0;
  }
}

bool COrvaneDoc::GetArcCenterPoint(const COrvaneBeam* pBeam, int nVertex) const {
  if (!pBeam) return false;
  // A flash has no vertices and answers with its own position, whatever nVertex holds.
  if (pBeam->m_nVertices == 0) {
    SetResult(FlashCentre(pBeam));
    return true;
  }
  if (!InsideArc(pBeam, nVertex)) return false;
  DPoint a, e;
  ArcEnds(*this, pBeam, nVertex, a, e);
  ArcCenterFromBulge(a, e, pBeam->m_pVertices[nVertex].m_dBulge);
  return true;
}

bool COrvaneDoc::GetNearestEndPoint(const COrvaneBeam* pBeam, int nVertex, const DPoint& cursor) const {
  if (!pBeam || pBeam->m_nVertices == 0 || !HasVertex(pBeam, nVertex)) return false;
  // Off an arc the snap is the picked vertex itself and the cursor plays no part; on an arc the
  // picked vertex is only an interpolated point, so the choice is between the arc's true ends.
  if (!InsideArc(pBeam, nVertex)) {
    SetResult(Vertex(pBeam, nVertex));
    return true;
  }
  // The cursor comes in mils while vertices are in micro-inches, hence the factor 1000.
  const DPoint c(cursor.x * 1000.0, cursor.y * 1000.0);
  DPoint a, e;
  ArcEnds(*this, pBeam, nVertex, a, e);
  // The comparison is strict, so a cursor equally far from both ends gets the arc's end.
  SetResult(PointDistance(a, c) < PointDistance(e, c) ? a : e);
  return true;
}

bool COrvaneDoc::GetMidPoint(const COrvaneBeam* pBeam, int nVertex, int nVertex2) const {
  if (!pBeam || pBeam->m_nVertices == 0 || !HasVertex(pBeam, nVertex)) return false;
  // Only the straight case needs nVertex2; on an arc the middle is that of the whole arc, not of
  // the short chord that was picked.
  if (!InsideArc(pBeam, nVertex)) {
    if (!HasVertex(pBeam, nVertex2)) return false;
    const DPoint p = Vertex(pBeam, nVertex), q = Vertex(pBeam, nVertex2);
    PolarPoint(p.x, p.y, DirectionAngle(p, q), PointDistance(p, q) / 2.0);
    return true;
  }
  DPoint a, e;
  ArcEnds(*this, pBeam, nVertex, a, e);
  const double b = pBeam->m_pVertices[nVertex].m_dBulge;
  ArcCenterFromBulge(a, e, b);
  const DPoint c = ResultPoint();
  double aA = DirectionAngle(c, a);
  double aB = DirectionAngle(c, e);
  const double r = PointDistance(c, a);
  double mid;
  // The sign of the bulge gives the direction of travel, and the end angle is shifted by a full
  // turn so that it lies ahead in that direction. With a start of 1.5 pi and an end of 0.5 pi, a
  // positive bulge makes the end 2.5 pi and the middle 2 pi, the rightmost point. Without the
  // shift the middle would land on the opposite side, at pi.
  if (b >= 0.0) {
    if (aB < aA) aB += 2.0 * kPi;
    mid = aA + std::fabs(aB - aA) / 2.0;
  } else {
    if (aA < aB) aB -= 2.0 * kPi;
    mid = aA - std::fabs(aB - aA) / 2.0;
  }
  PolarPoint(c.x, c.y, mid, r);
  return true;
}

bool COrvaneDoc::GetObjectCenterPoint(const COrvaneBeam* pBeam) const {
  if (!pBeam) return false;
  const CRect& r = pBeam->m_rect;
  // The sum is halved in whole mils before scaling, so edges at 10 and 15 give 12 and a result of
  // 12000.
  g_dResultX = static_cast<double>((r.left + r.right) / 2) * 1000.0;
  g_dResultY = static_cast<double>((r.top + r.bottom) / 2) * 1000.0;
  return true;
}

bool COrvaneDoc::GetQuadrantPoint(const COrvaneBeam* pBeam, int nVertex, const DPoint& cursor) const {
  if (!pBeam) return false;
  const DPoint c(cursor.x * 1000.0, cursor.y * 1000.0);
  DPoint p;
  double r = 0.0;
  const bool flash = pBeam->m_nVertices == 0;
  if (flash) {
    p = FlashCentre(pBeam);
  } else {
    if (!InsideArc(pBeam, nVertex)) return false;
    DPoint a, e;
    ArcEnds(*this, pBeam, nVertex, a, e);
    ArcCenterFromBulge(a, e, pBeam->m_pVertices[nVertex].m_dBulge);
    p = ResultPoint();
    r = PointDistance(p, a);
  }
  const double ang = DirectionAngle(p, c);
  double q;
  // Each quadrant point owns the quarter turn centred on it. The sector around angle 0 straddles
  // the wrap, so it needs two tests joined by "or". An upper bound belongs to its own sector:
  // exactly 0.25 pi still gives 0.
  if (ang > 1.75 * kPi || ang <= 0.25 * kPi)
    q = 0.0;
  else if (ang <= 0.75 * kPi)
    q = 0.5 * kPi;
  else if (ang <= 1.25 * kPi)
    q = kPi;
  else
    q = 1.5 * kPi;
  if (flash) {
    double hx, hy;
    HalfSizes(*this, pBeam, hx, hy);
    // For donuts and thermals the Y size describes the inner circle, so the outer radius hx serves
    // all four directions. The exact comparisons hold because q was assigned from these same
    // constants.
    const bool useX = q == 0.0 || q == kPi || pBeam->m_nKind == kBeamDonut || pBeam->m_nKind == kBeamThermal;
    r = useX ? hx : hy;
  }
  PolarPoint(p.x, p.y, q, r);
  return true;
}

bool COrvaneDoc::GetIntersectionPoint(const COrvaneBeam* pA, const COrvaneBeam* pB, int iA0, int iA1, int iB0,
                                      int iB1, const DPoint& /*cursor*/) const {
  // Only the straight lines between the given vertex pairs are tested; bulges are not passed on,
  // and flashes have no line to offer.
  if (!pA || !pB || pA->m_nVertices == 0 || pB->m_nVertices == 0) return false;
  if (!HasVertex(pA, iA0) || !HasVertex(pA, iA1) || !HasVertex(pB, iB0) || !HasVertex(pB, iB1)) return false;
  return IntersectSegments(Vertex(pA, iA0), Vertex(pA, iA1), Vertex(pB, iB0), Vertex(pB, iB1), false, 100.0) > 0;
}

bool COrvaneDoc::GetEdgePoint(const COrvaneBeam* pBeam, int nVertex, int nVertex2, const DPoint& cursor) const {
  if (!pBeam) return false;
  const DPoint c(cursor.x * 1000.0, cursor.y * 1000.0);
  double hx, hy;
  HalfSizes(*this, pBeam, hx, hy);
  if (pBeam->m_nVertices > 0) {
    if (!HasVertex(pBeam, nVertex) || !HasVertex(pBeam, nVertex2)) return false;
    if (PointSegmentDistance(Vertex(pBeam, nVertex), Vertex(pBeam, nVertex2), c, 1) >= kNoFoot) return false;
    const DPoint f = ResultPoint();
    // From the foot on the centre line the point moves half an aperture towards the cursor, so the
    // cursor's side picks the edge. A D-code outside the table has half size 0 and leaves the
    // point on the centre line.
    PolarPoint(f.x, f.y, DirectionAngle(f, c), hy);
    return true;
  }
  const DPoint centre = FlashCentre(pBeam);
  const int k = pBeam->m_nKind;
  const bool boxy = k == kBeamRectFlash || k == kBeamOblong || k == kBeamOctagon || k == kBeamRoundRect ||
                    k == kBeamDiamond;
  // Every other flash kind is handled as a circle of radius hx.
  if (!boxy) {
    PolarPoint(centre.x, centre.y, DirectionAngle(centre, c), hx);
    return true;
  }
  // Distances to the side lines: top, left, bottom, right.
  const double d[4] = {std::fabs(c.y - (centre.y + hy)), std::fabs(c.x - (centre.x - hx)),
                       std::fabs(c.y - (centre.y - hy)), std::fabs(c.x - (centre.x + hx))};
  int side = 3;
  for (int i = 0; i < 4; ++i) {
    bool best = true;
    // A side wins when no other is closer, and on a tie the earlier one in the order of d is
    // taken. With hx 10000, hy 5000 and the cursor at (9000, 3000) from the centre, the distances
    // are 2000, 19000, 8000 and 1000, so the right side wins and the result is (10000, 3000).
    for (int j = 0; j < 4; ++j)
      if (j != i && d[i] > d[j]) best = false;
    if (best) {
      side = i;
      break;
    }
  }
  switch (side) {
    case 0: SetResult(DPoint(c.x, centre.y + hy)); break;
    case 1: SetResult(DPoint(centre.x - hx, c.y)); break;
    case 2: SetResult(DPoint(c.x, centre.y - hy)); break;
    default: SetResult(DPoint(centre.x + hx, c.y)); break;
  }
  return true;
}

bool COrvaneDoc::GetCenterLinePoint(const COrvaneBeam* pBeam, int nVertex, int nVertex2,
                                    const DPoint& cursor) const {
  if (!pBeam || pBeam->m_nVertices == 0) return false;
  if (!HasVertex(pBeam, nVertex) || !HasVertex(pBeam, nVertex2)) return false;
  const DPoint c(cursor.x * 1000.0, cursor.y * 1000.0);
  // The foot found on the centre line is itself the snap point, so only its existence has to be
  // checked.
  return PointSegmentDistance(Vertex(pBeam, nVertex), Vertex(pBeam, nVertex2), c, 1) < kNoFoot;
}

bool COrvaneDoc::IsSelfIntersecting(const COrvaneBeam* pBeam) const {
  if (!pBeam || !pBeam->m_pVertices || pBeam->m_nVertices < 1) return false;
  CurvePoint first;
  MakePoint2D(pBeam->m_pVertices[0].m_dX, pBeam->m_pVertices[0].m_dY, &first);
  Curve* poly = CurvePolylineBegin(&first);
  if (!poly) return false;
  DPoint last = Vertex(pBeam, 0);
  for (int i = 0; i < pBeam->m_nVertices; ++i) {
    const DPoint v = Vertex(pBeam, i);
    // Points within 1000 micro-inches of the last kept one are dropped, so tiny edges do not enter
    // the test. Vertex 0 is skipped this way too, having already begun the polyline.
    if (PointsWithin(v, last, 1000.0)) continue;
    CurvePoint cp;
    MakePoint2D(v.x, v.y, &cp);
    if (CurvePolylineAddPoint(poly, &cp)) last = v;
  }
  CurvePolylineClose(poly);
  CurveList* list = CurveListNew();
  int n = list ? CurveSelfIntersectionCount(poly, list) : 0;
  if (list) CurveListFree(list, CurveIntersectionFree);
  CurveDestroy(poly);
  // A single reported intersection does not count as self-crossing. If the list could not be made,
  // n is 0 and the answer is false.
  return n != 0 && n != 1;
}

void COrvaneDoc::ObjectListExtents(const BeamList& list, bool bNoAperture) {
  // The first object seeds the limits instead of zero, which would pull the origin into the
  // extents. An empty list stores four zeros.
  bool first = true;
  double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
  for (const COrvaneBeam* b : list) {
    double x0, x1, y0, y1;
    if (b->m_nVertices == 0 || !b->m_pVertices) {
      x0 = x1 = b->m_dX;
      y0 = y1 = b->m_dY;
    } else {
      x0 = x1 = b->m_pVertices[0].m_dX;
      y0 = y1 = b->m_pVertices[0].m_dY;
      for (int i = 1; i < b->m_nVertices; ++i) {
        x0 = std::min(x0, b->m_pVertices[i].m_dX);
        x1 = std::max(x1, b->m_pVertices[i].m_dX);
        y0 = std::min(y0, b->m_pVertices[i].m_dY);
        y1 = std::max(y1, b->m_pVertices[i].m_dY);
      }
    }
    // Polygons and voids are areas whose vertices already lie on the boundary; other objects grow
    // by half the aperture on each side.
    if (!bNoAperture && b->m_nKind != kBeamPolygon && b->m_nKind != kBeamVoid) {
      double hx, hy;
      HalfSizes(*this, b, hx, hy);
      x0 -= hx;
      x1 += hx;
      y0 -= hy;
      y1 += hy;
    }
    if (first) {
      minX = x0, maxX = x1, minY = y0, maxY = y1;
      first = false;
    } else {
      minX = std::min(minX, x0), maxX = std::max(maxX, x1);
      minY = std::min(minY, y0), maxY = std::max(maxY, y1);
    }
  }
  m_dExtMinX = minX;
  m_dExtMaxX = maxX;
  m_dExtMaxY = maxY;
  m_dExtMinY = minY;
}

// Rectangles and keys are parallel arrays in list order, and entry 0 is the reference that
// MatchPatternAt lines up with its anchor. The stored extents are replaced as well.
void COrvaneDoc::SetMatchPattern(const BeamList& list) {
  m_aPatternRects.clear();
  m_aPatternKeys.clear();
  for (const COrvaneBeam* b : list) {
    m_aPatternRects.push_back(b->m_rect);
    m_aPatternKeys.push_back(CSize(b->m_nDcode, b->m_nVertices));
  }
  ObjectListExtents(list, false);
}

bool COrvaneDoc::MatchPatternAt(const BeamList& candidates, BeamList& out, const COrvaneBeam* pAnchor, int nTol) {
  if (!pAnchor || m_aPatternRects.empty() || m_aPatternKeys.size() != m_aPatternRects.size()) return false;
  // The anchor only supplies the shift. If entry 0 has its left edge at 100 and the anchor at 350,
  // dx is 250, and an entry with left edge 140 is looked for at 390.
  const int dx = pAnchor->m_rect.left - m_aPatternRects[0].left;
  const int dy = pAnchor->m_rect.top - m_aPatternRects[0].top;
  std::vector<COrvaneBeam*> found;
  found.reserve(m_aPatternRects.size());
  for (size_t i = 0; i < m_aPatternRects.size(); ++i) {
    CRect moved = m_aPatternRects[i];
    moved.OffsetRect(dx, dy);
    for (COrvaneBeam* c : candidates) {
      if (c->m_nDcode == m_aPatternKeys[i].cx && c->m_nVertices == m_aPatternKeys[i].cy &&
          RectsMatch(c->m_rect, moved, nTol)) {
        found.push_back(c);
        break;
      }
    }
  }
  // The match is all or nothing: one entry without a partner makes the counts differ, and out is
  // left untouched.
  if (found.size() != m_aPatternRects.size()) return false;
  for (COrvaneBeam* b : found) out.AddTail(b);
  return true;
}

}  // namespace vorplex
