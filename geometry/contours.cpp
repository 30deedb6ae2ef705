// Contour chains: a path's vertex list as an array of lines and arcs with
// explicit geometry, the edits on such chains (reverse, remove a segment,
// move or rotate the start), closing their joints by snapping or at
// intersections, offsetting them to either side, and rebuilding a path
// from a chain through the edit buffer.
#include <algorithm>
#include <cmath>
#include <vector>

#include "document/orvanedoc.h"
#include "geometry/contourside.h"
#include "curves/curves.h"

namespace vorplex {

namespace {

// A gap up to this size counts as a closed joint, and ExplodeToSegments also drops lines this
// short in both x and y.
constexpr double kJointTol = 100.0;     // micro-inch
constexpr double kMinRadius = 100.0;
// AppendObjectSegments fills the caller's array up to this count, so that array must have room for
// this many segments.
constexpr int kJoinCapacity = 5000;

// The geometry helpers leave their point in two globals. Read it before the next helper call,
// since StartOf and EndOf overwrite it for an arc.
DPoint Result() { return DPoint(g_dResultX, g_dResultY); }

// A line keeps its two ends in X1, Y1, X2 and Y2. An arc keeps its centre in X1, Y1, and its ends
// are worked out from radius and angle.
DPoint StartOf(const ContourSegment& s) {
  if (s.m_nKind == 0) return DPoint(s.m_dX1, s.m_dY1);
  PolarPoint(s.m_dX1, s.m_dY1, s.m_dStartAngle, s.m_dRadius);
  return Result();
}

DPoint EndOf(const ContourSegment& s) {
  if (s.m_nKind == 0) return DPoint(s.m_dX2, s.m_dY2);
  PolarPoint(s.m_dX1, s.m_dY1, s.m_dEndAngle, s.m_dRadius);
  return Result();
}

ContourSegment Line(const DPoint& a, const DPoint& b) {
  ContourSegment s;
  s.m_nKind = 0;
  s.m_dX1 = a.x;
  s.m_dY1 = a.y;
  s.m_dX2 = b.x;
  s.m_dY2 = b.y;
  return s;
}

// Rounds toward zero, so 1999.9 gives 1999 and -1999.9 gives -1999. The value must fit an int.
int Trunc(double v) { return static_cast<int>(v); }

}  // namespace

// An arc from start to end with the bulge b, its centre from the bulge.
static ContourSegment FitArc(const COrvaneDoc& doc, const DPoint& start, const DPoint& end, double b) {
  doc.ArcCenterFromBulge(start, end, b);
  const DPoint c = Result();
  ContourSegment s;
  s.m_nKind = 1;
  s.m_dX1 = c.x;
  s.m_dY1 = c.y;
  // The radius is measured to the start only. The end survives just as an angle, so EndOf gives
  // the point of this circle in that direction.
  s.m_dRadius = PointDistance(c, start);
  s.m_dStartAngle = DirectionAngle(c, start);
  s.m_dEndAngle = DirectionAngle(c, end);
  s.m_dBulge = b;
  s.m_bCcw = b >= 0.0 ? 1 : 0;
  return s;
}

// Sizes the array for ExplodeToSegments, and the result also serves as its incoming count. A path
// of 5 vertices gives at least 4, one of fewer than two gives 0.
int COrvaneDoc::SegmentCapacity(const COrvaneBeam* pBeam) const {
  if (!pBeam || !pBeam->m_pVertices || pBeam->m_nVertices < 2) return 0;
  // Each segment takes at least one vertex beyond the first, so n - 1
  // holds a chain even where damaged arc flags make the flag count short.
  return std::max(CountPathSegments(pBeam), pBeam->m_nVertices - 1);
}

// On entry *pnCount is the room in pChain, on return the number of segments written. The result is
// the index of the segment holding the vertex or vertex pair asked for, or -1.
int COrvaneDoc::ExplodeToSegments(const COrvaneBeam* pBeam, ContourSegment* pChain, int* pnCount, int nVertex,
                                  int nVertex2) {
  if (!pnCount) return -1;
  // The capacity is read before the count is cleared, so the early return below still leaves an
  // empty chain.
  const int cap = *pnCount;
  *pnCount = 0;
  if (!pBeam || !pBeam->m_pVertices || !pChain || cap <= 0) return -1;
  const ImportVertex* v = pBeam->m_pVertices;
  const int n = pBeam->m_nVertices;
  int q = 0, result = -1;
  bool matched = false;
  // r is the far vertex of the segment being read and r - 1 the near one. A path with more
  // segments than cap is cut short.
  for (int r = 1; r < n && q < cap; ++r) {
    // An arc begins where the flag goes from 0 to 1, and its bulge is taken from that first
    // flagged vertex.
    if (v[r - 1].m_nArcFlag == 0 && v[r].m_nArcFlag == 1) {
      const double b = v[r].m_dBulge;
      FindArcStart(pBeam, r);
      const DPoint s = Result();
      int e = FindArcEnd(pBeam, r);
      // An arc without its end vertex (a damaged file) ends at the last
      // vertex of the path.
      if (e < r) e = n - 1;
      const DPoint end(v[e]);
      ContourSegment seg = FitArc(*this, s, end, b);
      seg.m_dStartAngle = DirectionAngle(DPoint(seg.m_dX1, seg.m_dY1), s);
      // A bulge of exactly zero gets flag 0 here, while FitArc gives it 1. OffsetChainSide reads
      // this flag to decide whether the arc grows or shrinks.
      seg.m_bCcw = b > 0.0 ? 1 : 0;
      pChain[q] = seg;
      // An arc matches on nVertex alone, anywhere from r to e, and the first match stands.
      if (nVertex != -1 && !matched && r <= nVertex && nVertex <= e) {
        result = q;
        matched = true;
      }
      ++q;
      // The loop then goes on at e + 1, so the vertices inside the arc make no segments of their
      // own.
      r = e;
    } else if (v[r].m_nArcFlag == 0) {
      // The skipped step leaves a small gap, because the next line starts at v[r] and not at the
      // end of the last segment kept.
      if (NearlyEqual(v[r - 1].m_dX, v[r].m_dX, kJointTol) && NearlyEqual(v[r - 1].m_dY, v[r].m_dY, kJointTol))
        continue;
      pChain[q] = Line(DPoint(v[r - 1]), DPoint(v[r]));
      // The pair must be in path order: (3, 4) matches the line ending at vertex 4, (4, 3) does
      // not.
      if (nVertex != -1 && !matched && nVertex == r - 1 && nVertex2 == r) {
        result = q;
        matched = true;
      }
      ++q;
    }
  }
  *pnCount = q;
  // Falls back to the ends of the path. The second test wins when both hold, so the pair (n - 1,
  // 0) across the closing point gives the last segment.
  if (!matched) {
    if (nVertex == 0 || nVertex2 == 0) result = 0;
    if (nVertex == n - 1 || nVertex2 == n - 1) result = q - 1;
  }
  return result;
}

// Adds the path's segments after the *pnCount already in pChain, so several paths can be strung
// into one chain. Segments beyond the capacity are dropped without notice.
void COrvaneDoc::AppendObjectSegments(const COrvaneBeam* pBeam, ContourSegment* pChain, int* pnCount,
                                      bool bForward) {
  if (!pBeam || !pChain || !pnCount) return;
  int n = SegmentCapacity(pBeam);
  if (n <= 0) return;
  // A separate array is needed because ExplodeToSegments writes from index 0 and resets the count
  // it is given.
  std::vector<ContourSegment> tmp(static_cast<size_t>(n));
  ExplodeToSegments(pBeam, tmp.data(), &n, -1, -1);
  if (!bForward) ReverseContour(tmp.data(), n);
  for (int i = 0; i < n && *pnCount < kJoinCapacity; ++i) pChain[(*pnCount)++] = tmp[static_cast<size_t>(i)];
}

// Writes the chain into the edit buffer in whole micro-inches and commits it as a path. A line
// after the first segment adds only its end, so its own start is ignored and the joints should
// already be closed.
COrvaneBeam* COrvaneDoc::RebuildFromSegments(const ContourSegment* pChain, int nCount, int nDcode, int nLayer) {
  if (!pChain || nCount <= 0) {
    FreeEditBuffer();
    return nullptr;
  }
  for (int i = 0; i < nCount; ++i) {
    const ContourSegment& s = pChain[i];
    if (s.m_nKind == 0) {
      if (i == 0) {
        PushVertex(Trunc(s.m_dX1), Trunc(s.m_dY1), 0, 0.0, 0);
      } else if (pChain[i - 1].m_nKind == 1) {
        // A line after an arc needs a plain vertex to start from, so the arc's last point is
        // repeated without flag or bulge. ExplodeToSegments makes no segment of such a zero-length
        // step.
        const int k = m_nBufferCount;
        if (m_pEditBuffer && k > 0 && k < m_pEditBuffer.Capacity() && k < 15991) {
          m_pEditBuffer[k] = m_pEditBuffer[k - 1];
          m_pEditBuffer[k].m_dBulge = 0.0;
          m_pEditBuffer[k].m_nArcFlag = 0;
          ++m_nBufferCount;
        }
      }
      PushVertex(Trunc(s.m_dX2), Trunc(s.m_dY2), 1, 0.0, 0);
    } else {
      const DPoint c(s.m_dX1, s.m_dY1);
      const DPoint a = StartOf(s), e = EndOf(s);
      // The direction comes from the sign of the bulge, not from m_bCcw, so code that turns an arc
      // round must change both.
      const int dir = s.m_dBulge >= 0.0 ? kArcCounterClockwise : kArcClockwise;
      if (i == 0) {
        PushVertex(Trunc(a.x), Trunc(a.y), 0, 0.0, 0);
        m_nBufferCount = 0;
      } else if (pChain[i - 1].m_nKind == 0 && m_nBufferCount > 0) {
        // The end of the line before is taken off again, so the arc's points begin in its place
        // and the joint is not stored twice.
        --m_nBufferCount;
      }
      PushArc(c, a, e, dir);
    }
  }
  return CommitEditBuffer(nDcode, nLayer);
}

// Moves both ends of each open joint to where the two segments cross. It stops at the first joint
// without a crossing, and the joints before it stay changed, so pass a copy if the chain must
// survive a failure.
bool COrvaneDoc::JoinSegmentsAtIntersections(ContourSegment* pChain, int nCount, bool bClosed) {
  if (!pChain || nCount <= 0) return true;
  // A closed chain has one joint more: 4 segments give 0-1, 1-2, 2-3 and, through the modulo, 3-0.
  const int joints = bClosed ? nCount : nCount - 1;
  for (int j = 0; j < joints; ++j) {
    ContourSegment& a = pChain[j];
    ContourSegment& b = pChain[(j + 1) % nCount];
    const DPoint aEnd = EndOf(a), bStart = StartOf(b);
    if (PointsWithin(aEnd, bStart, kJointTol)) continue;
    if (a.m_nKind == 0 && b.m_nKind == 0) {
      // For example, a line along y = 5000 ending at x = 1000000 and one along x = 995000 starting
      // at y = 0 both get the joint (995000, 5000).
      if (IntersectSegments(StartOf(a), aEnd, bStart, EndOf(b), false, kJointTol) <= 0) return false;
      const DPoint p = Result();
      a.m_dX2 = p.x, a.m_dY2 = p.y;
      b.m_dX1 = p.x, b.m_dY1 = p.y;
    } else if (a.m_nKind == 1 && b.m_nKind == 1) {
      if (IntersectCircles(DPoint(a.m_dX1, a.m_dY1), a.m_dRadius, DPoint(b.m_dX1, b.m_dY1), b.m_dRadius, aEnd) == 0)
        return false;
      const DPoint p = Result();
      // Only the angles change, so both arcs stay on their circles. RebuildFromSegments needs just
      // the sign of the bulge, which trimming leaves alone.
      a.m_dEndAngle = DirectionAngle(DPoint(a.m_dX1, a.m_dY1), p);
      b.m_dStartAngle = DirectionAngle(DPoint(b.m_dX1, b.m_dY1), p);
    } else {
      ContourSegment& line = a.m_nKind == 0 ? a : b;
      ContourSegment& arc = a.m_nKind == 0 ? b : a;
      const DPoint ls = StartOf(line), le = EndOf(line);
      const DPoint as = StartOf(arc), ae = EndOf(arc);
      CurvePoint p0, p1, cc, cs, ce;
      MakePoint2D(ls.x, ls.y, &p0);
      MakePoint2D(le.x, le.y, &p1);
      MakePoint2D(arc.m_dX1, arc.m_dY1, &cc);
      MakePoint2D(as.x, as.y, &cs);
      MakePoint2D(ae.x, ae.y, &ce);
      Curve* cl = CurveLine(&p0, &p1);
      Curve* ca = CurveArcFromCenter(&cc, &cs, &ce, arc.m_dBulge >= 0.0 ? 1 : -1);
      // The reference is the line's end at this joint, whichever of the two segments is the line.
      const DPoint ref = a.m_nKind == 0 ? aEnd : bStart;
      const int n = cl && ca ? IntersectCurves(cl, ca, false, ref) : 0;
      // Both curves are released before the failure return. The crossing is in the result globals
      // by then and does not depend on them.
      CurveDestroy(cl);
      CurveDestroy(ca);
      if (n <= 0) return false;
      const DPoint p = Result();
      if (a.m_nKind == 0) {
        a.m_dX2 = p.x, a.m_dY2 = p.y;
        b.m_dStartAngle = DirectionAngle(DPoint(b.m_dX1, b.m_dY1), p);
      } else {
        b.m_dX1 = p.x, b.m_dY1 = p.y;
        a.m_dEndAngle = DirectionAngle(DPoint(a.m_dX1, a.m_dY1), p);
      }
    }
  }
  return true;
}

// Closes joints without looking for a crossing, so it cannot fail. A line gives way where there is
// one, which leaves the arc beside it untouched.
bool COrvaneDoc::SnapContourJoints(ContourSegment* pChain, int nCount, bool bClosed) {
  if (!pChain || nCount <= 0) return true;
  const int joints = bClosed ? nCount : nCount - 1;
  for (int j = 0; j < joints; ++j) {
    ContourSegment& a = pChain[j];
    ContourSegment& b = pChain[(j + 1) % nCount];
    const DPoint aEnd = EndOf(a), bStart = StartOf(b);
    if (PointsWithin(aEnd, bStart, kJointTol)) continue;
    if (a.m_nKind == 0) {
      a.m_dX2 = bStart.x, a.m_dY2 = bStart.y;
    } else if (b.m_nKind == 0) {
      b.m_dX1 = aEnd.x, b.m_dY1 = aEnd.y;
    } else {
      // Between two arcs the first is fitted anew with the same bulge. Its start stays put, so the
      // joint before it remains closed, but its centre and radius change.
      a = FitArc(*this, StartOf(a), bStart, a.m_dBulge);
    }
  }
  return true;
}

bool COrvaneDoc::ReverseContour(ContourSegment* pChain, int nCount) {
  if (!pChain || nCount <= 0) return true;
  // The segments are gathered aside, since writing in place would overwrite those still to be
  // read.
  std::vector<ContourSegment> tmp(static_cast<size_t>(nCount));
  for (int i = 0; i < nCount; ++i) {
    ContourSegment s = pChain[nCount - 1 - i];
    if (s.m_nKind == 0) {
      std::swap(s.m_dX1, s.m_dX2);
      std::swap(s.m_dY1, s.m_dY2);
    } else {
      std::swap(s.m_dStartAngle, s.m_dEndAngle);
      // The sign and the flag turn together: rebuilding reads the one, offsetting the other. A
      // bulge of 0.5 with flag 1 becomes -0.5 with flag 0.
      s.m_dBulge = -s.m_dBulge;
      s.m_bCcw = s.m_bCcw ? 0 : 1;
    }
    tmp[static_cast<size_t>(i)] = s;
  }
  std::copy(tmp.begin(), tmp.end(), pChain);
  return true;
}

// The chain itself is left unchanged. Removing its only segment leaves nothing to rebuild, which
// frees the edit buffer and returns null.
COrvaneBeam* COrvaneDoc::RemoveContourSegment(const ContourSegment* pChain, int nIndex, int nCount, int nDcode,
                                              int nLayer) {
  if (!pChain || nCount <= 0 || nIndex < 0 || nIndex >= nCount) return nullptr;
  std::vector<ContourSegment> out;
  out.reserve(static_cast<size_t>(nCount));
  for (int i = 0; i < nCount; ++i) {
    const ContourSegment& s = pChain[i];
    if (i != nIndex) {
      out.push_back(s);
      continue;
    }
    // An end segment is simply left out and the path becomes shorter.
    if (i == 0 || i == nCount - 1) continue;
    if (s.m_nKind == 1) {
      // An arc in the middle is replaced by its chord, so its neighbours still meet it.
      out.push_back(Line(StartOf(s), EndOf(s)));
      continue;
    }
    // A line in the middle gives its end to the segment before it.
    const DPoint e = EndOf(s);
    // There is a segment before this one, because index 0 was handled above. Its new end is where
    // the next segment starts, so no gap opens.
    ContourSegment& prev = out.back();
    if (prev.m_nKind == 0)
      prev.m_dX2 = e.x, prev.m_dY2 = e.y;
    else
      prev = FitArc(*this, StartOf(prev), e, prev.m_dBulge);
  }
  return RebuildFromSegments(out.data(), static_cast<int>(out.size()), nDcode, nLayer);
}

COrvaneBeam* COrvaneDoc::MoveContourStart(ContourSegment* pChain, int nIndex, int nCount, const DPoint& pt,
                                          int nDcode, int nLayer) {
  if (!pChain || nCount <= 0) return nullptr;
  // Only index 0 moves anything, and it alters the caller's chain too. With another index the path
  // is rebuilt as it stands.
  if (nIndex == 0) {
    ContourSegment& s = pChain[0];
    if (s.m_nKind == 0)
      s.m_dX1 = pt.x, s.m_dY1 = pt.y;
    else
      s = FitArc(*this, pt, EndOf(s), s.m_dBulge);
  }
  return RebuildFromSegments(pChain, nCount, nDcode, nLayer);
}

COrvaneBeam* COrvaneDoc::RotateContourStart(const ContourSegment* pChain, int nIndex, int nCount, const DPoint& pt,
                                            int nDcode, int nLayer) {
  if (!pChain || nCount <= 0 || nIndex < 0 || nIndex >= nCount) return nullptr;
  const double dS = PointDistance(pt, StartOf(pChain[nIndex]));
  const double dE = PointDistance(pt, EndOf(pChain[nIndex]));
  // The new start is the end of the segment nearer to pt, and a tie keeps the segment's own start.
  // If the last segment's end is nearer, s equals nCount and the order stays the same.
  const int s = dE < dS ? nIndex + 1 : nIndex;
  std::vector<ContourSegment> out;
  out.reserve(static_cast<size_t>(nCount));
  // With 4 segments and s = 2 the order becomes 2, 3, 0, 1. The chain should be closed, since
  // segment 3 now runs on into segment 0.
  for (int i = s; i < nCount; ++i) out.push_back(pChain[i]);
  for (int i = 0; i < s; ++i) out.push_back(pChain[i]);
  return RebuildFromSegments(out.data(), nCount, nDcode, nLayer);
}

std::vector<ContourSegment> OffsetChainSide(const ContourSegment* pChain, int n, double d, bool bLeft) {
  std::vector<ContourSegment> out;
  out.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    ContourSegment s = pChain[i];
    if (s.m_nKind == 1) {
      // The centre lies left of a counterclockwise arc and right of a clockwise one, so moving
      // toward it shrinks the radius. A radius of 5000 moved by 2000 becomes 3000 or 7000.
      const bool shrink = bLeft == (s.m_bCcw == 1);
      s.m_dRadius = shrink ? s.m_dRadius - d : s.m_dRadius + d;
      // This also drops radii that went negative. The neighbours of a dropped arc become adjacent,
      // and the joint between them is left to the caller.
      if (s.m_dRadius > kMinRadius) out.push_back(s);
      continue;
    }
    const DPoint a(s.m_dX1, s.m_dY1), b(s.m_dX2, s.m_dY2);
    // Both ends move by the same angle and distance, so the line keeps its direction and length.
    const double ang = DirectionAngle(a, b) + (bLeft ? kQuarterTurnCut : -kQuarterTurnCut);
    PolarPoint(a.x, a.y, ang, d);
    s.m_dX1 = g_dResultX, s.m_dY1 = g_dResultY;
    PolarPoint(b.x, b.y, ang, d);
    s.m_dX2 = g_dResultX, s.m_dY2 = g_dResultY;
    out.push_back(s);
  }
  return out;
}

// The box of a chain's end points (micro-inch).  The side choice of the
// offset compares these: the mil box of ContourBounds drops a segment whose
// ends differ by a rounding error across the axis, which an offset of an
// axis-parallel line gives as often as not.
struct EndBox {
  double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
};
// Only end points count, so an arc that swells past its ends is not fully covered. An empty chain
// gives the zero box.
static EndBox EndPointBox(const ContourSegment* pChain, int n) {
  EndBox b;
  bool first = true;
  for (int i = 0; i < n; ++i) {
    for (const DPoint& p : {StartOf(pChain[i]), EndOf(pChain[i])}) {
      // The first point sets the box; starting from the zeros would pull the origin in.
      if (first) {
        b = EndBox{p.x, p.y, p.x, p.y};
        first = false;
        continue;
      }
      b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y);
      b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
    }
  }
  return b;
}
// Touching sides count as inside, so equal boxes lie inside each other.
static bool Inside(const EndBox& a, const EndBox& b) {
  return a.x0 >= b.x0 && a.y0 >= b.y0 && a.x1 <= b.x1 && a.y1 <= b.y1;
}

// Mode 0 takes the side named by nSide, 1 for left and -1 for right. Mode 1 takes the inner
// offset, other modes the outer one. On false the chain and its count are unchanged.
bool COrvaneDoc::OffsetSegmentChain(ContourSegment* pChain, int* pnCount, double dDist, int nMode, int nSide) {
  if (!pChain || !pnCount || *pnCount <= 0) return false;
  const int n = *pnCount;
  // The offset distance is the tolerance here, so ends up to dDist apart are joined as a closed
  // chain.
  const bool closed = IsContourClosed(pChain, n, dDist);
  std::vector<ContourSegment> left, right;
  bool okL = false, okR = false;
  if (nMode != 0 || nSide == 1) {
    left = OffsetChainSide(pChain, n, dDist, true);
    okL = JoinSegmentsAtIntersections(left.data(), static_cast<int>(left.size()), closed);
  }
  if (nMode != 0 || nSide == -1) {
    right = OffsetChainSide(pChain, n, dDist, false);
    okR = JoinSegmentsAtIntersections(right.data(), static_cast<int>(right.size()), closed);
  }
  const std::vector<ContourSegment>* chosen = nullptr;
  if (nMode == 0) {
    if (nSide == 1 && okL)
      chosen = &left;
    else if (nSide == -1 && okR)
      chosen = &right;
  } else if (okL && okR) {
    const EndBox b0 = EndPointBox(pChain, n);
    const EndBox bl = EndPointBox(left.data(), static_cast<int>(left.size()));
    const EndBox br = EndPointBox(right.data(), static_cast<int>(right.size()));
    // A counterclockwise square from 0 to 100000 moved by 5000 gives about 5000 to 95000 on the
    // left and -5000 to 105000 on the right; mode 1 takes the left. The two offsets of a single
    // straight line do not nest, so none is chosen.
    if (nMode == 1) {
      if (Inside(bl, b0) && Inside(bl, br))
        chosen = &left;
      else if (Inside(br, b0) && Inside(br, bl))
        chosen = &right;
    } else {
      if (Inside(br, bl) && Inside(b0, bl))
        chosen = &left;
      else if (Inside(bl, br) && Inside(b0, br))
        chosen = &right;
    }
  }
  // An offset chain is never longer than the chain it replaces.
  if (!chosen || chosen->empty() || static_cast<int>(chosen->size()) > n) return false;
  CopyContour(chosen->data(), pChain, static_cast<int>(chosen->size()));
  *pnCount = static_cast<int>(chosen->size());
  return true;
}

bool COrvaneDoc::IsContourClosed(const ContourSegment* pChain, int nCount, double dTol) const {
  if (!pChain || nCount <= 0) return false;
  const DPoint s = StartOf(pChain[0]);
  const DPoint e = EndOf(pChain[nCount - 1]);
  return PointsWithin(s, e, dTol);
}

void COrvaneDoc::CopyContour(const ContourSegment* pSrc, ContourSegment* pDst, int nCount) const {
  if (!pSrc || !pDst || nCount <= 0) return;
  std::copy(pSrc, pSrc + nCount, pDst);
}

// The box is in mils and, like EndPointBox, covers end points only.
CRect COrvaneDoc::ContourBounds(const ContourSegment* pChain, int nCount) const {
  CRect acc(0, 0, 0, 0);
  if (!pChain) return acc;
  for (int i = nCount - 1; i >= 0; --i) {
    const DPoint s = StartOf(pChain[i]), e = EndOf(pChain[i]);
    double x1 = s.x / 1000.0, y1 = s.y / 1000.0, x2 = e.x / 1000.0, y2 = e.y / 1000.0;
    // An axis-parallel line would have an empty box, so it is widened by one mil each way: x = 5
    // becomes 4 to 6.
    if (x1 == x2) {
      x1 -= 1.0;
      x2 += 1.0;
    }
    if (y1 == y2) {
      y1 -= 1.0;
      y2 += 1.0;
    }
    CRect r(Trunc(x1), Trunc(y1), Trunc(x2), Trunc(y2));
    // The ends come in either order, and a box with its sides swapped would count as empty in the
    // next test.
    r.NormalizeRect();
    if (!r.IsRectEmpty()) acc = UnionRect(acc, r);  // an empty box adds nothing
  }
  acc.NormalizeRect();
  return acc;
}

// The array needs room for nCount + 1 segments, and the caller raises its own count. An empty
// chain gets a zero-length line at the point.
void COrvaneDoc::PrependLineSegment(ContourSegment* pChain, int nCount, double x, double y) {
  if (!pChain || nCount < 0) return;
  std::vector<ContourSegment> tmp;
  tmp.reserve(static_cast<size_t>(nCount) + 1);
  tmp.push_back(Line(DPoint(x, y), nCount > 0 ? StartOf(pChain[0]) : DPoint(x, y)));
  for (int i = 0; i < nCount; ++i) tmp.push_back(pChain[i]);
  std::copy(tmp.begin(), tmp.end(), pChain);
}

// Writes at index nCount, so that slot must exist, and the caller raises its count. An empty chain
// has no end to start from and is returned unchanged.
ContourSegment* COrvaneDoc::AppendLineSegment(ContourSegment* pChain, int nCount, double x, double y) {
  if (!pChain || nCount <= 0) return pChain;
  pChain[nCount] = Line(EndOf(pChain[nCount - 1]), DPoint(x, y));
  return pChain;
}

}  // namespace vorplex
