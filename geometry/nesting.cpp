// Boundary nesting (levels of boundaries inside boundaries), islands of a
// boundary, and the boundary tools: reversal, turning angle, explosion of
// a polyline into its segments and the annular-ring check of a drill.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "document/orvanedoc.h"

namespace vorplex {

namespace {

// Works out which boundaries lie inside others and takes paths apart into segments. Containment is
// decided in two steps, a quick rectangle test and then one point against the outer outline's
// region; both the level sort and the island search rely on it. Reversal and explosion share
// another route: SegmentCapacity gives the room needed, ExplodeToSegments fills it and sets the
// real count, and the segments are rebuilt as one object or committed one by one. The ring check
// needs just rectangles and aperture sizes.
constexpr int kLevels = 10;

// A rectangle can fit into the notch of an L-shaped boundary and still be outside it, so callers
// follow this with a region test.
bool CornersInside(const CRect& p, const CRect& q) {
  return q.PtInRect(CPoint(p.left, p.top)) && q.PtInRect(CPoint(p.left, p.bottom)) &&
         q.PtInRect(CPoint(p.right, p.top)) && q.PtInRect(CPoint(p.right, p.bottom));
}

// One point stands for the whole object, so outlines that cross are judged by where this point
// falls.
CPoint TestPoint(const COrvaneBeam* p) {
  if (p->m_nVertices > 0 && p->m_aPoints.GetSize() > 0) return p->m_aPoints[0];
  return p->m_rect.CenterPoint();
}

// P lies inside boundary Q.
bool Contains(const COrvaneBeam* q, const COrvaneBeam* p) {
  // Equal rectangles are ruled out, or two duplicates would contain each other and both sink a
  // level at a time.
  if (p->m_rect == q->m_rect || !CornersInside(p->m_rect, q->m_rect)) return false;
  // A flash has no outline to test, so its rectangle decides.
  if (q->m_nVertices < 2) return true;
  CRgn rgn;
  if (!rgn.CreatePolygonRgn(q->m_aPoints.data(), q->m_aPoints.GetSize(), WINDING)) return false;
  return rgn.PtInRegion(TestPoint(p));
}

}  // namespace

// pLevels must point to kLevels lists. A pass keeps the objects no other object of its level
// contains and hands the rest down. With A around B around C, the first pass keeps A and moves B
// and C; the second keeps B and moves C.
void COrvaneDoc::SortBoundariesByNesting(const BeamList* pSrc, BeamList* pLevels) {
  if (!pSrc || !pLevels) return;
  for (COrvaneBeam* b : *pSrc) pLevels[0].AddTail(b);
  // The last list is not sorted further: it takes whatever is nested deeper.
  for (int i = 0; i < kLevels - 1; ++i) {
    std::vector<COrvaneBeam*> level;
    for (COrvaneBeam* b : pLevels[i]) level.push_back(b);
    std::vector<COrvaneBeam*> inside, outside;
    for (COrvaneBeam* p : level) {
      bool in = false;
      for (COrvaneBeam* q : level) {
        if (q != p && Contains(q, p)) {
          in = true;
          break;
        }
      }
      (in ? inside : outside).push_back(p);
    }
    pLevels[i].RemoveAll();
    for (COrvaneBeam* b : outside) pLevels[i].AddTail(b);
    pLevels[i + 1].RemoveAll();
    for (COrvaneBeam* b : inside) pLevels[i + 1].AddTail(b);
  }
}

// pOut must point to two lists: the first receives the boundary, the second its islands. Both stay
// untouched when the region cannot be made.
void COrvaneDoc::CollectIslands(const COrvaneBeam* pBoundary, const BeamList* pCandidates, BeamList* pOut) {
  if (!pBoundary || !pCandidates || !pOut || pBoundary->m_aPoints.GetSize() < 1) return;
  CRgn rgn;
  if (!rgn.CreatePolygonRgn(pBoundary->m_aPoints.data(), pBoundary->m_aPoints.GetSize(), WINDING)) return;
  for (COrvaneBeam* q : *pCandidates) {
    // The equal-rectangle test also keeps the boundary from becoming its own island when it is
    // among the candidates.
    if (q->m_nLayer != pBoundary->m_nLayer || q->m_rect == pBoundary->m_rect) continue;
    if (!CornersInside(q->m_rect, pBoundary->m_rect)) continue;
    if (q->m_nVertices >= 2 && !rgn.PtInRegion(q->m_aPoints[0])) continue;
    pOut[1].AddTail(q);
  }
  pOut[0].AddTail(const_cast<COrvaneBeam*>(pBoundary));
}

COrvaneBeam* COrvaneDoc::ReversePathObject(const COrvaneBeam* pPath) {
  int n = SegmentCapacity(pPath);
  if (n <= 0) return nullptr;
  std::vector<ContourSegment> chain(static_cast<size_t>(n));
  ExplodeToSegments(pPath, chain.data(), &n, -1, -1);
  ReverseContour(chain.data(), n);
  return RebuildFromSegments(chain.data(), n, pPath->m_nDcode, pPath->m_nLayer);
}

// Adds up the signed turns, in radians, so the sign tells the direction. A closed square whose
// last point repeats the first gives three quarter turns, about 4.71 in size, since the corner at
// the start is not part of the sum.
double COrvaneDoc::BoundaryTurningAngle(const COrvaneBeam* pBoundary) const {
  if (!pBoundary || !pBoundary->m_pVertices || pBoundary->m_nVertices < 3) return 0.0;
  // Plain and arc-end vertices, as many as the path holds.
  std::vector<DPoint> pts;
  pts.reserve(static_cast<size_t>(pBoundary->m_nVertices));
  for (int i = 0; i < pBoundary->m_nVertices; ++i)
    if (pBoundary->m_pVertices[i].m_nArcFlag != 1) pts.push_back(DPoint(pBoundary->m_pVertices[i]));
  double sum = 0.0;
  for (size_t i = 0; i + 2 < pts.size(); ++i) {
    const DPoint &p0 = pts[i], &p1 = pts[i + 1], &p2 = pts[i + 2];
    // Points within a mil of each other give no dependable direction.
    if (PointsWithin(p0, p1, 1000.0) || PointsWithin(p1, p2, 1000.0)) continue;
    const double a1 = DirectionAngle(p0, p1), a2 = DirectionAngle(p1, p2);
    // Turns below 0.015 radian, under one degree, are dropped so that small wobbles do not add up.
    if (!NearlyEqual(a1, a2, 0.015)) sum += AngleDifference(a1, a2);
  }
  return sum;
}

// The path itself is left in place; the new pieces go to the added list.
void COrvaneDoc::ExplodePolyline(const COrvaneBeam* pPath) {
  if (!pPath) return;
  int dcode = pPath->m_nDcode;
  const int layer = pPath->m_nLayer;
  if (pPath->m_nKind == kBeamPolygon || pPath->m_nKind == kBeamVoid) {
    // Areas are given a 1 mil round aperture to draw their edges with: 0.0254 mm or 0.001 in.
    const double size = m_nUnits == 1 ? 0.0254 : 0.001;
    const int slot = FindOrAddAperture(true, 0, "Round", size, size, 0);
    // With a full table no Round aperture can be had: nothing is made.
    if (slot < 0) return;
    dcode = slot + 10;
  }
  int n = SegmentCapacity(pPath);
  if (n <= 0) return;
  std::vector<ContourSegment> chain(static_cast<size_t>(n));
  ExplodeToSegments(pPath, chain.data(), &n, -1, -1);
  for (int i = 0; i < n; ++i) {
    const ContourSegment& s = chain[static_cast<size_t>(i)];
    if (s.m_nKind == 0) {
      PushVertex(static_cast<int>(s.m_dX1), static_cast<int>(s.m_dY1), 0, 0.0, 0);
      PushVertex(static_cast<int>(s.m_dX2), static_cast<int>(s.m_dY2), 1, 0.0, 0);
    } else {
      // For an arc, X1 and Y1 are the centre, and the ends are found from the angles. PolarPoint
      // answers in the shared result, so the first end is copied before the second call.
      PolarPoint(s.m_dX1, s.m_dY1, s.m_dStartAngle, s.m_dRadius);
      const DPoint a(g_dResultX, g_dResultY);
      PolarPoint(s.m_dX1, s.m_dY1, s.m_dEndAngle, s.m_dRadius);
      const DPoint e(g_dResultX, g_dResultY);
      PushVertex(static_cast<int>(a.x), static_cast<int>(a.y), 0, 0.0, 0);
      PushArc(DPoint(s.m_dX1, s.m_dY1), a, e, s.m_dBulge >= 0.0 ? kArcCounterClockwise : kArcClockwise);
    }
    // Each piece stays in the path's step-and-repeat block and polarity
    // pass, as the pieces of the other explodes do: the board looks as
    // it did.
    if (COrvaneBeam* b = CommitEditBuffer(dcode, layer)) {
      CopyBeamAttributes(pPath, b, 0);
      m_listAdded.AddTail(b);
    }
  }
}

// Returns 1 when the ring is too thin or the drill breaks out of the pad, 0 otherwise. A 30 mil
// drill centred in a 60 mil pad leaves 30 * 500 = 15000, or 15 mils; moved 5 mils aside it leaves
// 10000, which fails a dMin of 12000.
int COrvaneDoc::CheckAnnularRing(const COrvaneBeam* pDrill, const COrvaneBeam* pPad, double dMin) const {
  if (!pDrill || !pPad) return 0;
  const CRect& d = pDrill->m_rect;
  const CRect& p = pPad->m_rect;
  // A drill that does not touch this pad has no ring here to check.
  if (IntersectRect(d, p).IsRectEmpty()) return 0;
  // The union equals the pad's rectangle just when the drill lies wholly within it.
  if (!(UnionRect(d, p) == p)) return 1;
  double rx = std::abs(d.Width() - p.Width()) * 500.0;
  double ry = std::abs(d.Height() - p.Height()) * 500.0;
  // For a thermal the inner diameter counts, not the pad's edge: a size of 500 is 50 mils, so a 30
  // mil drill has 10 mils around it.
  if (pPad->m_nKind == kBeamThermal) {
    const int slot = pPad->m_nDcode - 10;
    const double inner = slot >= 0 && slot < kApertureSlots ? m_pApertureSize[slot].y / 10.0 : 0.0;
    rx = std::fabs(d.Width() - inner) * 500.0;
    ry = std::fabs(d.Height() - inner) * 500.0;
  }
  const int dx = (d.left + d.right) / 2 - (p.left + p.right) / 2;
  const int dy = (d.top + d.bottom) / 2 - (p.top + p.bottom) / 2;
  // An offset centre thins the ring on one side by the whole offset.
  if (dx != 0) rx -= std::fabs(dx * 1000.0);
  if (dy != 0) ry -= std::fabs(dy * 1000.0);
  return rx < dMin || ry < dMin ? 1 : 0;
}

}  // namespace vorplex
