// Path edits and offsets: the parallel of an outline, joining the tracks
// that continue a track, cutting a gap into a track, trimming a line at a
// pad, vertex and segment edits, and the lead-in and lead-out extension of
// rout paths.  Results are new objects made through the builders and the
// contour rebuild, on the source's layer with the source's D-code.
#include <algorithm>
#include <vector>

#include "document/orvanedoc.h"
#include "geometry/contourside.h"
#include "curves/curves.h"

namespace vorplex {

namespace {

constexpr double kJoinTol = 2000.0;     // track joining, micro-inch
constexpr double kNearEnd = 1000.0;     // ExtendPathEnds skips neighbours this close
constexpr double kPadArcEnd = 3.0;      // radians; only the pad arc's circle matters

// A rectangle lies in another when their union is the other.
bool RectInside(const CRect& a, const CRect& b) { return UnionRect(a, b) == b; }

int Trunc(double v) { return static_cast<int>(v); }

// Pushes a vertex with its arc data; bFirst starts a new edit buffer.
void PushCopy(COrvaneDoc& doc, const ImportVertex& v, bool bFirst) {
  doc.PushVertex(Trunc(v.m_dX), Trunc(v.m_dY), bFirst ? 0 : 1, v.m_dBulge, v.m_nArcFlag);
}

void PushPlain(COrvaneDoc& doc, const DPoint& p, bool bFirst) {
  doc.PushVertex(Trunc(p.x), Trunc(p.y), bFirst ? 0 : 1, 0.0, 0);
}

// Pushes no more than the edit buffer takes: 15,991 vertices.
constexpr int kEditVertexLimit = 15991;

}  // namespace

COrvaneBeam* COrvaneDoc::OffsetContour(COrvaneBeam* pPath, double dDist, int nMode, int nSide, bool bSideOnly) {
  if (!pPath || pPath->m_nVertices < 2 || !pPath->m_pVertices) return nullptr;
  const bool closed = IsPolylineClosed(pPath);
  int n = SegmentCapacity(pPath);
  if (n <= 0) return nullptr;
  std::vector<ContourSegment> chain(static_cast<size_t>(n));
  ExplodeToSegments(pPath, chain.data(), &n, -1, -1);

  // One side's object, or null when its joints do not meet.
  auto makeSide = [&](bool bLeft) -> COrvaneBeam* {
    std::vector<ContourSegment> side = OffsetChainSide(chain.data(), n, dDist, bLeft);
    const int k = static_cast<int>(side.size());
    if (!JoinSegmentsAtIntersections(side.data(), k, closed)) return nullptr;
    return RebuildFromSegments(side.data(), k, pPath->m_nDcode, pPath->m_nLayer);
  };
  COrvaneBeam* left = nMode != 0 || nSide == 1 ? makeSide(true) : nullptr;
  COrvaneBeam* right = nMode != 0 || nSide == -1 ? makeSide(false) : nullptr;

  COrvaneBeam* chosen = nullptr;
  if (nMode == 0) {
    if (nSide == 1 && left)
      chosen = left;
    else if (nSide == -1 && right)
      chosen = right;
  } else if (left && right) {
    const CRect o = pPath->m_rect, a = left->m_rect, b = right->m_rect;
    if (nMode == 1) {
      if (RectInside(a, o) && RectInside(a, b))
        chosen = left;
      else if (RectInside(b, o) && RectInside(b, a))
        chosen = right;
    } else {
      if (RectInside(b, a) && RectInside(o, a))
        chosen = left;
      else if (RectInside(a, b) && RectInside(o, b))
        chosen = right;
    }
  }
  if (chosen && bSideOnly) {
    m_nOffsetSide = chosen == left ? 1 : -1;
    chosen = nullptr;
  }

  BeamList unused;
  for (COrvaneBeam* p : {left, right})
    if (p && p != chosen) unused.AddTail(p);
  if (!unused.IsEmpty()) DeleteBeamsFromList(unused);
  return chosen;
}

COrvaneBeam* COrvaneDoc::JoinTracks(COrvaneBeam* pTrack) {
  if (!pTrack) return nullptr;
  BeamList list;
  list.AddTail(pTrack);
  for (POSITION pos = m_listBeams.GetHeadPosition(); pos;) {
    COrvaneBeam* b = m_listBeams.GetNext(pos);
    if (b == pTrack || b->m_nLayer != pTrack->m_nLayer || b->m_nDcode != pTrack->m_nDcode) continue;
    if (b->m_nVertices < 1 || IsPolylineClosed(b)) continue;
    list.AddTail(b);
  }
  // The join appends its path to the object list and to the added list.
  // The added list tells a new path from an old object that became the
  // tail because the pieces behind it were retired.
  COrvaneBeam* tail = m_listBeams.GetTail();
  COrvaneBeam* added = m_listAdded.GetTail();
  JoinBoundaries(&list, kJoinTol, false);
  COrvaneBeam* now = m_listBeams.GetTail();
  if (now == tail || m_listAdded.GetTail() == added || m_listAdded.GetTail() != now) return nullptr;
  return now;
}

int COrvaneDoc::BreakTrackAtPoint(COrvaneBeam* pTrack, const double* pt, int nVertex[2], double dGap) {
  if (!pTrack || !pt || !nVertex || !pTrack->m_pVertices) return 0;
  if (pTrack->m_nKind == kBeamPolygon || pTrack->m_nKind == kBeamVoid) return 0;
  const int n = pTrack->m_nVertices;
  const int lo = std::min(nVertex[0], nVertex[1]), hi = std::max(nVertex[0], nVertex[1]);
  if (lo < 0 || hi >= n || n > kEditVertexLimit) return 0;
  const ImportVertex* v = pTrack->m_pVertices;
  const DPoint p(pt[0] * 1000.0, pt[1] * 1000.0);
  const double seg[4] = {v[lo].m_dX, v[lo].m_dY, v[hi].m_dX, v[hi].m_dY};
  ClosestPointOnSegment(p, seg);
  const DPoint c = m_ptClosestB;
  const int slot = pTrack->m_nDcode - 10;
  const double sx = slot >= 0 && slot < kApertureSlots ? m_pApertureSize[slot].x : 0.0;
  const double r = sx * 50.0 + dGap / 2.0;

  const double d1 = PointDistance(c, DPoint(v[lo]));
  PolarPoint(c.x, c.y, DirectionAngle(c, DPoint(v[lo])), r);
  const DPoint e1(g_dResultX, g_dResultY);
  const double d2 = PointDistance(c, DPoint(v[hi]));
  PolarPoint(c.x, c.y, DirectionAngle(c, DPoint(v[hi])), r);
  const DPoint e2(g_dResultX, g_dResultY);
  const int nDcode = pTrack->m_nDcode, nLayer = pTrack->m_nLayer;

  int made = 0;
  for (int i = 0; i <= lo; ++i) PushCopy(*this, v[i], i == 0);
  if (d1 > r) PushPlain(*this, e1, false);
  if (CommitEditBuffer(nDcode, nLayer)) ++made;

  const bool gapEnd = d2 > r;
  if (gapEnd) PushPlain(*this, e2, true);
  for (int i = hi; i < n; ++i) PushCopy(*this, v[i], i == hi && !gapEnd);
  if (CommitEditBuffer(nDcode, nLayer)) ++made;
  return made;
}

int COrvaneDoc::TrimTrackEndsAtPad(COrvaneBeam* pLine, CRect rcPad, int nMode) {
  if (!pLine || !pLine->m_pVertices || pLine->m_nVertices < 2) return 0;
  const ImportVertex* v = pLine->m_pVertices;
  const DPoint ends[2] = {DPoint(v[0]), DPoint(v[1])};
  const int nDcode = pLine->m_nDcode, nLayer = pLine->m_nLayer;
  auto millPoint = [](const DPoint& q) { return CPoint(Trunc(q.x / 1000.0), Trunc(q.y / 1000.0)); };
  int made = 0;
  if (nMode == 1) {
    const CPoint mid = rcPad.CenterPoint();
    const DPoint centre(mid.x * 1000.0, mid.y * 1000.0);
    const double radius = rcPad.Height() * 500.0;
    CurvePoint p0, p1, cc, cs, ce;
    MakePoint2D(ends[0].x, ends[0].y, &p0);
    MakePoint2D(ends[1].x, ends[1].y, &p1);
    MakePoint2D(centre.x, centre.y, &cc);
    MakePoint2D(centre.x + radius, centre.y, &cs);
    PolarPoint(centre.x, centre.y, kPadArcEnd, radius);
    MakePoint2D(g_dResultX, g_dResultY, &ce);
    Curve* line = CurveLine(&p0, &p1);
    Curve* circle = CurveArcFromCenter(&cc, &cs, &ce, 1);
    for (int i = 0; i < 2 && line && circle; ++i) {
      if (rcPad.PtInRect(millPoint(ends[i]))) continue;
      if (IntersectCurves(line, circle, false, ends[i]) <= 0) continue;
      const DPoint q(g_dResultX, g_dResultY);
      if (!pLine->m_rect.PtInRect(millPoint(q))) {
        // The line's extension meets the pad: the line does not reach it.
        made = -1;
        break;
      }
      if (AddSegmentObject(ends[i], q, nDcode, nLayer)) ++made;
    }
    CurveDestroy(line);
    CurveDestroy(circle);
    return made;
  }
  const double corners[8] = {rcPad.right * 1000.0, rcPad.bottom * 1000.0, rcPad.left * 1000.0,
                             rcPad.bottom * 1000.0, rcPad.left * 1000.0,  rcPad.top * 1000.0,
                             rcPad.right * 1000.0, rcPad.top * 1000.0};
  for (int i = 0; i < 2; ++i) {
    if (rcPad.PtInRect(millPoint(ends[i]))) continue;
    if (!IntersectSegmentRect(ends[i], ends[1 - i], corners)) continue;
    const DPoint q(g_dResultX, g_dResultY);
    if (AddSegmentObject(ends[i], q, nDcode, nLayer)) ++made;
  }
  return made;
}

COrvaneBeam* COrvaneDoc::EditPathVertex(COrvaneBeam* pPath, int nMode, const double* pt, int nVertex[2]) {
  if (!pPath || !pt || !nVertex || !pPath->m_pVertices || pPath->m_nVertices < 2) return nullptr;
  const int n = pPath->m_nVertices;
  const int lo = std::min(nVertex[0], nVertex[1]), hi = std::max(nVertex[0], nVertex[1]);
  const DPoint p(pt[0] * 1000.0, pt[1] * 1000.0);
  // The chain is sized by what the vertices can explode to: an earlier
  // vertex edit may have left a line right after an arc's end, which the
  // count of plain vertices alone would not make room for.
  int count = SegmentCapacity(pPath);
  std::vector<ContourSegment> chain(static_cast<size_t>(std::max(count, 1)));
  const int k = ExplodeToSegments(pPath, chain.data(), &count, lo, hi);
  if (k < 0) return nullptr;
  const ImportVertex* v = pPath->m_pVertices;
  const int nDcode = pPath->m_nDcode, nLayer = pPath->m_nLayer;
  switch (nMode) {
    case 1:
      return RemoveContourSegment(chain.data(), k, count, nDcode, nLayer);
    case 2:
      // A path the edit buffer cannot hold with one vertex more is left
      // alone rather than cut short.
      if (lo >= n || n + 1 > kEditVertexLimit) return nullptr;
      for (int i = 0; i < n; ++i) {
        PushCopy(*this, v[i], i == 0);
        if (i == lo) PushPlain(*this, p, false);
      }
      return CommitEditBuffer(nDcode, nLayer);
    case 3:
      if (nVertex[0] < 0 || nVertex[0] >= n || n > kEditVertexLimit) return nullptr;
      for (int i = 0; i < n; ++i) {
        if (i == nVertex[0])
          PushPlain(*this, p, i == 0);
        else
          PushCopy(*this, v[i], i == 0);
      }
      return CommitEditBuffer(nDcode, nLayer);
    case 4:
      return RotateContourStart(chain.data(), k, count, p, nDcode, nLayer);
    default:
      return nullptr;
  }
}

void COrvaneDoc::ExtendPathEnds(COrvaneBeam* pPath, double dStart, double dEnd) {
  if (!pPath || !pPath->m_pVertices || pPath->m_nVertices < 2) return;
  ImportVertex* v = pPath->m_pVertices;
  const int n = pPath->m_nVertices;
  const DPoint first(v[0]), last(v[n - 1]);
  // The neighbour that gives an end its direction: the first vertex inward
  // at least 1000.0 away, else the last one looked at.  A two-point path
  // has no inner vertex; each end then takes its direction from the other.
  auto neighbour = [&](const DPoint& end, int from, int step, int fallback, const DPoint& other) {
    if (n == 2) return other;
    for (int i = from; i >= 1 && i <= n - 2; i += step)
      if (!PointsWithin(DPoint(v[i]), end, kNearEnd)) return DPoint(v[i]);
    return DPoint(v[fallback]);
  };
  auto extend = [&](ImportVertex& e, const DPoint& end, const DPoint& q, double d) {
    PolarPoint(q.x, q.y, DirectionAngle(q, end), PointDistance(q, end) + d);
    e.m_dX = g_dResultX;
    e.m_dY = g_dResultY;
    e.m_dBulge = 0.0;
    e.m_nArcFlag = 0;
  };
  const DPoint qStart = neighbour(first, 1, 1, n - 2, last);
  const DPoint qEnd = neighbour(last, n - 2, -1, 1, first);
  extend(v[0], first, qStart, dStart);
  extend(v[n - 1], last, qEnd, dEnd);
  // The points, the rectangle and the extents follow the moved ends.
  ApplyPathRect(pPath);
  UpdateLayerExtents(pPath);
}

}  // namespace vorplex
