// The segment intersection solvers, overlap hits of lines and arcs, and
// the polyline block drivers that record the hits.
#include "curves/curve_hits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "curves/curve_block.h"
#include "curves/curve_list.h"
#include "curves/curve_math.h"
#include "curves/curve_roots.h"
#include "curves/curve_segment.h"

namespace {

// Intersections are found segment by segment: a quadratic gives up to two crossings, and a result
// of -1 says that both segments lie on one line or circle, where the overlap routines take over.
// The solvers fill parallel arrays of parameters, points and types, with negative types for
// overlap hits. The block drivers shift these local parameters by segment index and running
// offset, then hand them to CurveIntersectionAdd, which drops repeats and allocates the records. A
// block tested against itself goes through a grid that narrows down the segment pairs but keeps
// their order.
CurvePoint Start(const CurveSegment* s) { return CurvePoint{s[0], s[1]}; }
CurvePoint End(const CurveSegment* s) { return CurvePoint{s[3], s[4]}; }
CurvePoint Chord(const CurveSegment* s) { return CurvePoint{s[3] - s[0], s[4] - s[1]}; }
double L1(const CurvePoint& v) { return std::fabs(v.m_dX) + std::fabs(v.m_dY); }
// Gives the sine and cosine of twice the angle whose tangent is q, without trigonometric calls.
// For q = 0.5 the sine is 1 / 1.25 = 0.8 and the cosine 1 - 0.5 * 0.8 = 0.6; a straight segment
// with q = 0 gives 0 and 1.
void SinCos(double q, double* s, double* c) {
  *s = 2 * q / (q * q + 1);
  *c = 1 - q * *s;
}

bool Near(double a, double b) { return std::fabs(a - b) <= g_dCurveTol; }
// Arc parameters run from 0 to 2 around the full circle, so values that differ by 2 mean the same
// point.
bool NearMod2(double a, double b) {
  double d = std::fabs(a - b);
  return d <= g_dCurveTol || std::fabs(d - 2) <= g_dCurveTol;
}

void Put(double tA[], double tB[], CurvePoint pts[], int kinds[], int i, double a, double b,
         const CurvePoint& p, int kind) {
  tA[i] = a;
  tB[i] = b;
  pts[i] = p;
  kinds[i] = kind;
}

}  // namespace

// True means that a record was added; a repeat and a failed allocation both give false. The
// drivers pass their own count of added records as recent, which limits the search for repeats to
// the records of the current call.
bool CurveIntersectionAdd(double tA, int segmentA, double tB, int segmentB, const CurvePoint* pt,
                          int type, int recent, CurveList* list) {
  int seen = 0;
  for (CurveListNode* n = CurveListTail(list); n && seen < recent; n = n->m_pPrev, ++seen) {
    auto* r = static_cast<CurveIntersection*>(n->m_pData);
    if (std::fabs(tA - r->m_dParamA) <= g_dCurvePointTol ||
        std::fabs(tB - r->m_dParamB) <= g_dCurvePointTol) {
      // An overlap type is stronger than a plain crossing and replaces the type of the record
      // already there.
      if (type < 0) r->m_nType = type;
      return false;
    }
  }
  auto* r = static_cast<CurveIntersection*>(CurveAlloc(sizeof(CurveIntersection)));
  if (!r) return false;
  r->m_pt = *pt;
  r->m_dDistance = 0.0;
  r->m_dParamA = tA;
  r->m_nSegmentA = segmentA;
  r->m_dParamB = tB;
  r->m_nSegmentB = segmentB;
  r->m_nType = type;
  r->m_bNearTangent = 0;
  // The list takes over the record only if the append succeeds; otherwise it must be freed here.
  if (!CurveListAppend(list, r)) {
    CurveFree(r);
    return false;
  }
  return true;
}

// The four arrays describe the same hits and have to be swapped together. Equal parameters keep
// their order. With at most two hits from the solvers, a simple exchange sort is enough, and n is
// returned so that callers can pass it straight on.
int CurveIntersectSortByA(double tA[], double tB[], CurvePoint pts[], int kinds[], int n) {
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (int i = 0; i + 1 < n; ++i) {
      if (tA[i] <= tA[i + 1]) continue;
      std::swap(tA[i], tA[i + 1]);
      std::swap(tB[i], tB[i + 1]);
      std::swap(pts[i], pts[i + 1]);
      std::swap(kinds[i], kinds[i + 1]);
      swapped = true;
    }
  }
  return n;
}

// Both lines must already be known to lie on one straight line, because just the parameters are
// compared here. The ranges must be ascending. For A over x = 0 to 10 and B over x = 5 to 15, the
// end of A gives (1, 0.5) and the start of B gives (0.5, 0); sorted by A these are the two ends of
// the shared part, both of type -2.
int CurveLineOverlap(const CurveLineData* a, double a0, double a1, const CurveLineData* b,
                     double b0, double b1, double tA[], double tB[], CurvePoint pts[],
                     int kinds[]) {
  CurvePoint pa0, pa1, pb0, pb1;
  CurveVecLerp(&a->m_ptStart, &a->m_ptEnd, a0, &pa0);
  CurveVecLerp(&a->m_ptStart, &a->m_ptEnd, a1, &pa1);
  CurveVecLerp(&b->m_ptStart, &b->m_ptEnd, b0, &pb0);
  CurveVecLerp(&b->m_ptStart, &b->m_ptEnd, b1, &pb1);
  bool same;
  // The directions are compared along the axis on which A is longer, so that rounding noise in a
  // nearly constant coordinate does not decide.
  if (std::fabs(pa1.m_dY - pa0.m_dY) >= std::fabs(pa1.m_dX - pa0.m_dX))
    same = (pa1.m_dY > pa0.m_dY) == (pb1.m_dY > pb0.m_dY);
  else
    same = (pa1.m_dX > pa0.m_dX) == (pb1.m_dX > pb0.m_dX);
  bool lenA = !CurvePointsEqual(&pa0, &pa1);
  bool lenB = !CurvePointsEqual(&pb0, &pb1);
  auto onB = [&](const CurvePoint& p, double* t) {
    *t = CurveLineParamOfPoint(b, &p, nullptr);
    return b0 <= *t && *t <= b1;
  };
  auto onA = [&](const CurvePoint& p, double* t) {
    *t = CurveLineParamOfPoint(a, &p, nullptr);
    return a0 <= *t && *t <= a1;
  };
  double t;
  if (lenA && lenB) {
    int n = 0;
    if (onB(pa0, &t)) Put(tA, tB, pts, kinds, n++, a0, t, pa0, -2);
    if (onB(pa1, &t)) Put(tA, tB, pts, kinds, n++, a1, t, pa1, -2);
    // The ends of B are needed only while fewer than two ends of A lie on B; two hits already
    // bound the shared part.
    for (int k = 0; k < 2 && n < 2; ++k) {
      const CurvePoint& pb = k == 0 ? pb0 : pb1;
      if (!onA(pb, &t)) continue;
      Put(tA, tB, pts, kinds, n++, t, k == 0 ? b0 : b1, pb, -2);
      if (n == 2 && std::fabs(tA[0] - tA[1]) <= g_dCurveTol) {
        // The two records are one point: an end-to-end touch when it is the
        // end of A from which B continues.
        double from = same ? (k == 0 ? a1 : a0) : (k == 0 ? a0 : a1);
        // With A over 0 to 10 and B over 10 to 20, the end of A and the start of B both give tA =
        // 1. This equals a1, the end from which B leads away, so a single hit of type -1 remains.
        // If B led back over A instead, from would be a0, and the search would go on for the other
        // end.
        if (Near(tA[0], from)) {
          kinds[0] = -1;
          return 1;
        }
        n = 1;
      }
    }
    if (n == 1 && same) kinds[0] = -1;
    return CurveIntersectSortByA(tA, tB, pts, kinds, n);
  }
  // A line of zero length is a mere point here, and is a hit if its parameter falls within the
  // other line's range.
  if (lenA) {
    if (!onA(pb0, &t)) return 0;
    Put(tA, tB, pts, kinds, 0, t, b0, pb0, -2);
    return 1;
  }
  if (lenB) {
    if (!onB(pa0, &t)) return 0;
    Put(tA, tB, pts, kinds, 0, a0, t, pa0, -2);
    return 1;
  }
  if (!CurvePointsEqual(&pa0, &pb0)) return 0;
  Put(tA, tB, pts, kinds, 0, a0, b0, pa0, -2);
  return 1;
}

// The segment with the longer chord is passed as x, the one whose parameter the quadratic is
// solved for. The parameter arrays are swapped along with the segments, so tA still belongs to a.
int CurveSegmentHits(const CurveSegment* a, const CurveSegment* b, double tA[], double tB[],
                     CurvePoint pts[], int types[]) {
  CurvePoint dA = Chord(a), dB = Chord(b);
  if (L1(dB) < L1(dA)) return CurveSegmentHitsOrdered(a, b, &dB, tA, tB, pts, types);
  return CurveSegmentHitsOrdered(b, a, &dA, tB, tA, pts, types);
}

// Returns the number of hits, or -1 when both segments lie on the same line or circle. The vector
// behind chordY is scaled in place, so the caller cannot use it as the chord afterwards.
int CurveSegmentHitsOrdered(const CurveSegment* x, const CurveSegment* y, CurvePoint* chordY,
                            double tX[], double tY[], CurvePoint pts[], int types[]) {
  const double pt = g_dCurvePointTol;
  double sX, cX, sY, cY;
  SinCos(x[2], &sX, &cX);
  SinCos(y[2], &sY, &cY);
  CurvePoint dX = Chord(x);
  CurvePoint a{x[0] - y[0], x[1] - y[1]}, b{x[3] - y[0], x[4] - y[1]};
  // All lengths are divided by a common size so that the coefficients do not depend on the scale
  // of the geometry. If both chords are practically zero there is nothing to divide by, and no hit
  // is reported.
  double len = std::hypot(L1(dX), L1(*chordY));
  if (std::fabs(len) <= pt) return 0;
  a.m_dX /= len;
  a.m_dY /= len;
  b.m_dX /= len;
  b.m_dY /= len;
  chordY->m_dX /= len;
  chordY->m_dY /= len;
  const CurvePoint& d = *chordY;
  double aa = CurveVecDot(&a, &a), ab = CurveVecDot(&a, &b), bb = CurveVecDot(&b, &b);
  double ad = CurveVecDot(&a, &d), bd = CurveVecDot(&b, &d);
  double axb = CurveVecCross(&a, &b), axd = CurveVecCross(&a, &d), bxd = CurveVecCross(&b, &d);
  // b0, b1 and b2 are the Bernstein coefficients of the equation that holds where x meets the line
  // or circle of y. With both bulges zero, b0 and b2 are the cross products of the ends of x with
  // the chord of y, and b1 is their mean. For x from (1,1) to (1,-1) and y from (0,0) to (2,0)
  // they are in the ratio -1 : 0 : 1, so the root is 0.5 and the point (1,0).
  double b0 = (aa - ad) * sY + cY * axd;
  double b1 = (sY * (2 * (ab * cX + axb * sX) - (ad + bd) * cX + (bxd - axd) * sX) +
               cY * ((axd + bxd) * cX + (bd - ad) * sX)) /
              2;
  double b2 = (bb - bd) * sY + cY * bxd;
  double roots[2];
  int mult[2];
  int n = BernsteinQuadraticRoots(b0, b1, b2, roots, mult);
  // The quadratic has no usable coefficients left, so the geometry itself has to tell a shared
  // circle or line from segments that merely fail to meet.
  if (n == -1) {
    CurvePoint cx, cy;
    if (CurveSegmentCenter(x, &cx) && CurveSegmentCenter(y, &cy)) {
      // Scaled with the size of the geometry, as in the circle solvers.
      double rx = CurveSegmentRadius(x), ry = CurveSegmentRadius(y);
      double m = std::max({std::fabs(cx.m_dX), std::fabs(cx.m_dY), std::fabs(cy.m_dX), std::fabs(cy.m_dY), rx, ry, 1.0});
      double tolC = pt * m;
      bool sameCircle = std::fabs(cx.m_dX - cy.m_dX) <= tolC && std::fabs(cx.m_dY - cy.m_dY) <= tolC &&
                        std::fabs(rx - ry) <= tolC;
      return sameCircle ? -1 : 0;
    }
    // The chord is read again from the segment because chordY has been scaled.
    CurvePoint dY = Chord(y);
    double k = CurveVecCross(&dX, &dY), kX = CurveVecCross(&a, &dX), kY = CurveVecCross(&a, &dY);
    double tauX = CurveVecLength(&dX) * pt, tauY = CurveVecLength(&dY) * pt;
    // Dividing both sides by the length of dX shows the test: the chords count as parallel if dY
    // strays from the direction of dX by no more than the tolerance. The sideways distance of the
    // start points then decides between overlap and no hit.
    if (std::fabs(k) <= tauX) return std::fabs(kX) <= tauX ? -1 : 0;
    if (std::fabs(k) <= tauY) return std::fabs(kY) <= tauY ? -1 : 0;
    return 0;
  }
  int hits = 0;
  for (int i = 0; i < n; ++i) {
    double t = roots[i];
    if (t < 0 || t > 1) continue;
    CurvePoint p;
    CurveSegmentEvaluate(x, t, &p, nullptr);
    double u;
    // A root lies somewhere on the full line or circle of y; this test drops the points for which
    // y has no parameter.
    if (!CurveSegmentPointParam(y, &p, &u, nullptr)) continue;
    tX[hits] = t;
    tY[hits] = u;
    pts[hits] = p;
    types[hits] = mult[i];
    ++hits;
  }
  return hits;
}

// Unlike CurveSegmentHits this never returns -1, as the overlap case is settled inside. For
// crossings, tL is stored without a range test.
int CurveSegmentLineHits(const CurveSegment* s, const CurveLineData* line, double tS[],
                         double tL[], CurvePoint pts[], int types[]) {
  double sn, cs;
  SinCos(s[2], &sn, &cs);
  CurvePoint a{s[0] - line->m_ptStart.m_dX, s[1] - line->m_ptStart.m_dY};
  CurvePoint b{s[3] - line->m_ptStart.m_dX, s[4] - line->m_ptStart.m_dY};
  CurvePoint dS = Chord(s), dir, n;
  CurveVecSub(&line->m_ptEnd, &line->m_ptStart, &dir);
  if (!CurveVecScaleL1(&dir, &n)) return 0;
  // The cross products measure how far the start and end of s lie to either side of the line. For
  // a straight segment sn = 0 and cs = 1, so b1 is the mean of the two; side distances of -1 and 1
  // give b1 = 0 and a root at 0.5.
  double b0 = CurveVecCross(&a, &n), b2 = CurveVecCross(&b, &n);
  double b1 = ((b0 + b2) * cs + CurveVecDot(&dS, &n) * sn) / 2;
  double roots[2];
  int mult[2];
  int k = BernsteinQuadraticRoots(b0, b1, b2, roots, mult);
  // The whole segment lies on the line, so its chord stands in for it and the shared stretch is
  // found from the ends.
  if (k == -1) {
    CurveLineData chord{Start(s), End(s)};
    return CurveLineOverlap(&chord, 0, 1, line, 0, 1, tS, tL, pts, types);
  }
  int hits = 0;
  for (int i = 0; i < k; ++i) {
    double t = roots[i];
    if (t < -g_dCurveTol || t > 1 + g_dCurveTol) continue;
    CurvePoint p;
    CurveSegmentEvaluate(s, t, &p, nullptr);
    tS[hits] = t;
    tL[hits] = CurveLineParamOfPoint(line, &p, nullptr);
    pts[hits] = p;
    types[hits] = mult[i];
    ++hits;
  }
  return hits;
}

// The candidate must already be stored at index n, with the count not yet raised, and is compared
// with the entries before it. Types other than -1 pass untested. An end of a circle found at 0 and
// again at 2, with the same tB, counts once.
bool CurveOverlapHitIsNew(const double tA[], const double tB[], int type, int n) {
  if (type != -1) return true;
  for (int i = 0; i < n; ++i)
    if (NearMod2(tA[n], tA[i]) && NearMod2(tB[n], tB[i])) return false;
  return true;
}

bool CurveArcOverlapIsNew(const double tA[], const double tB[], int type, int n) {
  return CurveOverlapHitIsNew(tA, tB, type, n);
}

int CurveSegmentOverlapHits(const CurveSegment* a, const CurveSegment* b, double tA[], double tB[],
                            CurvePoint pts[], int types[]) {
  const double tol = g_dCurveTol;
  int n = 0;
  // Ends of a that lie on b are collected first. Ends of b are tried only if fewer than two were
  // found, so the output never exceeds two entries.
  for (int k = 0; k < 2 && n < 2; ++k) {
    CurvePoint p = k == 0 ? Start(a) : End(a);
    double u;
    if (!CurveSegmentPointParam(b, &p, &u, nullptr) || u < -tol || u > 1 + tol) continue;
    // The hit is written before it is tested; if it is a repeat, n stays and the next one
    // overwrites it. Type -1 marks a point that is an end of both segments, -2 an end inside the
    // other one.
    Put(tA, tB, pts, types, n, k, u, p, std::fabs(u) <= tol || std::fabs(u - 1) <= tol ? -1 : -2);
    if (CurveOverlapHitIsNew(tA, tB, types[n], n)) ++n;
  }
  if (n == 2) {
    if (types[0] == -1 && types[1] == -1 && std::fabs(tA[0]) <= tol && std::fabs(tB[0]) <= tol &&
        std::fabs(tA[1] - 1) <= tol && std::fabs(tB[1]) <= tol) {
      tB[1] = 1;
      types[0] = types[1] = -2;
    }
  } else {
    for (int k = 0; k < 2 && n < 2; ++k) {
      CurvePoint p = k == 0 ? Start(b) : End(b);
      double u;
      if (!CurveSegmentPointParam(a, &p, &u, nullptr) || u < -tol || u > 1 + tol) continue;
      Put(tA, tB, pts, types, n, u, k, p, std::fabs(u) <= tol || std::fabs(u - 1) <= tol ? -1 : -2);
      if (CurveOverlapHitIsNew(tA, tB, types[n], n)) ++n;
    }
    if (n == 2 && types[0] == -1 && types[1] == -1 && Near(tA[0], 0) && Near(tA[1], 1) &&
        Near(tB[0], 0) && Near(tB[1], 1))
      types[0] = types[1] = -2;
  }
  return CurveIntersectSortByA(tA, tB, pts, types, n);
}

// Both arcs must lie on the same circle. The ends of A are looked up on B, and then the ends of B
// on A if a second hit is still missing.
int CurveArcOverlapHits(const CurveArcData* a, double a0, double a1, const CurveArcData* b,
                        double b0, double b1, double tA[], double tB[], CurvePoint pts[],
                        int types[]) {
  const double tol = g_dCurveTol;
  bool fullA = std::fabs(a0) <= tol && std::fabs(a1 - 2) <= tol;
  bool fullB = std::fabs(b0) <= tol && std::fabs(b1 - 2) <= tol;
  int n = 0;
  for (int k = 0; k < 2 && n < 2; ++k) {
    double ta = k == 0 ? a0 : a1;
    CurvePoint p;
    CurveArcPointTangent(a, ta, &p, nullptr);
    double u;
    if (!CurveArcParamOfPoint(b, b0, b1, &p, &u, nullptr)) continue;
    bool inside = std::fabs(u - b0) > tol && std::fabs(u - b1) > tol;
    // A full circle has no real ends, so its hits are typed as overlap (-2) wherever they fall.
    // For partial arcs, a meeting of two ends starts out as a touch (-1).
    Put(tA, tB, pts, types, n, ta, u, p, fullA || fullB || inside ? -2 : -1);
    if (CurveArcOverlapIsNew(tA, tB, types[n], n)) ++n;
  }
  if (fullA && fullB && n == 2) {
    if (types[0] == -1 && types[1] == -1 && Near(tA[0], a0) && Near(tA[1], a1) && Near(tB[0], b0) &&
        Near(tB[1], b0)) {
      tB[1] = b1;
      types[0] = types[1] = -2;
    }
  } else {
    for (int k = 0; k < 2 && n < 2; ++k) {
      double tb = k == 0 ? b0 : b1;
      CurvePoint p;
      CurveArcPointTangent(b, tb, &p, nullptr);
      double u;
      if (!CurveArcParamOfPoint(a, a0, a1, &p, &u, nullptr)) continue;
      bool inside = std::fabs(u - a0) > tol && std::fabs(u - a1) > tol;
      Put(tA, tB, pts, types, n, u, tb, p, fullA || fullB || inside ? -2 : -1);
      if (CurveArcOverlapIsNew(tA, tB, types[n], n)) ++n;
    }
    // Two touches that pair start with start and end with end mean that the arcs coincide. With
    // both ranges 0 to 1 the hits are (0, 0) and (1, 1), and they become overlap hits instead of
    // touches.
    if (n == 2 && types[0] == -1 && types[1] == -1 && Near(tA[0], a0) && Near(tA[1], a1) &&
        Near(tB[0], b0) && Near(tB[1], b1))
      types[0] = types[1] = -2;
  }
  return CurveIntersectSortByA(tA, tB, pts, types, n);
}

int CurvePolylineHits(const CurvePolylineData* a, int* offsetA, const CurvePolylineData* b,
                      int* offsetB, CurveList* list) {
  // One block passed twice needs the pairs i < j only, as a segment compared with itself would
  // overlap. In this case offsetB is left as it is.
  if (a == b) return CurvePolylineSelfHits(a, offsetA, list);
  int n = 0;
  for (int i = 0; i < a->m_nCount - 1; ++i) {
    const CurveSegment* sa = CurvePolylineSegmentPtr(a, i);
    for (int j = 0; j < b->m_nCount - 1; ++j) {
      const CurveSegment* sb = CurvePolylineSegmentPtr(b, j);
      double tA[2], tB[2];
      CurvePoint pts[2];
      int types[2];
      int k = CurveSegmentHits(sa, sb, tA, tB, pts, types);
      // A negative count means that the segments share a line or circle, and the ends of the
      // shared part are recorded instead.
      if (k < 0) k = CurveSegmentOverlapHits(sa, sb, tA, tB, pts, types);
      for (int h = 0; h < k; ++h)
        if (CurveIntersectionAdd(tA[h] + i + *offsetA, i + *offsetA, tB[h] + j + *offsetB,
                                 j + *offsetB, &pts[h], types[h], n, list))
          ++n;
    }
  }
  // The offsets move on even without hits, so that the next block of a longer polyline continues
  // the numbering. After a block of 4 vertices at offset 0, a hit at 0.5 on segment 1 of the next
  // block is recorded as 4.5. The test keeps an empty block from lowering the offset.
  if (a->m_nCount > 1) *offsetA += a->m_nCount - 1;
  if (b->m_nCount > 1) *offsetB += b->m_nCount - 1;
  return n;
}

namespace {

// Intersects segments i < j of a block and records the crossings.
void SelfPair(const CurvePolylineData* block, int i, int j, int offset, CurveList* list, int* n) {
  double tA[2], tB[2];
  CurvePoint pts[2];
  int types[2];
  // Neighbours on one line or circle give -1, the loop below then does not run, and no overlap is
  // recorded.
  int k = CurveSegmentHits(CurvePolylineSegmentPtr(block, i), CurvePolylineSegmentPtr(block, j), tA,
                           tB, pts, types);
  for (int h = 0; h < k; ++h) {
    double a = tA[h] + i + offset, b = tB[h] + j + offset;
    if (std::fabs(a - b) <= g_dCurvePointTol) continue;  // the vertex two neighbours share
    if (CurveIntersectionAdd(a, i + offset, b, j + offset, &pts[h], types[h], *n, list)) ++*n;
  }
}

// A growable array of 64-bit values from the library's allocator.
struct PairBuffer {
  // The buffer owns this array and frees it in the destructor, so it is passed by pointer; a copy
  // would free it twice.
  uint64_t* m_p = nullptr;
  long m_nCount = 0;
  long m_nCapacity = 0;
  bool Push(uint64_t v) {
    if (m_nCount == m_nCapacity) {
      long cap = m_nCapacity ? m_nCapacity * 2 : 1024;
      // The allocator takes an int, so a larger byte size is refused. When growing fails, m_p
      // still holds the old array for the destructor.
      if (cap * 8 > 0x7fffffffL) return false;
      void* p = CurveRealloc(m_p, static_cast<int>(cap * 8));
      if (!p) return false;
      m_p = static_cast<uint64_t*>(p);
      m_nCapacity = cap;
    }
    m_p[m_nCount++] = v;
    return true;
  }
  ~PairBuffer() { CurveFree(m_p); }
};

// Gives null for a count below one and for sizes that do not fit the allocator's int. The elements
// are not initialised.
template <typename T>
T* AllocArray(long n) {
  long bytes = n * static_cast<long>(sizeof(T));
  if (n <= 0 || bytes > 0x7fffffffL) return nullptr;
  return static_cast<T*>(CurveAlloc(static_cast<int>(bytes)));
}

// The segment pairs i < j of a block whose boxes (widened by a margin that
// covers rounding) meet, in ascending order of (i, j), found with a uniform
// grid.  Pairs whose boxes do not meet have no crossing, so visiting only
// these in the same order as the full double loop gives the same records.
// False when the work arrays cannot be allocated.
bool CandidatePairs(const CurvePolylineData* block, PairBuffer* pairs) {
  const int segs = block->m_nCount - 1;
  CurveBox* boxes = AllocArray<CurveBox>(segs);
  if (!boxes) return false;
  CurveBox all;
  for (int i = 0; i < segs; ++i) {
    CurveBox& bx = boxes[i];
    CurveSegmentBox(CurvePolylineSegmentPtr(block, i), 0, 1, &bx);
    double size = (bx.m_dMaxX - bx.m_dMinX) + (bx.m_dMaxY - bx.m_dMinY);
    double mag = std::fabs(bx.m_dMinX) + std::fabs(bx.m_dMinY) + std::fabs(bx.m_dMaxX) +
                 std::fabs(bx.m_dMaxY);
    CurveBoxInflate(&bx, 1e-9 * size + 1e-12 * mag + g_dCurvePointTol);
    if (i == 0) all = bx;
    else CurveBoxUnion(&all, &bx);
  }
  double w = all.m_dMaxX - all.m_dMinX, h = all.m_dMaxY - all.m_dMinY;
  if (!std::isfinite(w) || !std::isfinite(h)) {  // no grid over such input: the plain loop
    CurveFree(boxes);
    return false;
  }
  double cells = segs;
  // The grid aims at about one cell per segment, with cells close to square. For 100 segments in a
  // 400 by 100 area, gx = sqrt(400) = 20 and gy = 100 / 20 = 5, so each cell is 20 by 20. A zero
  // width or height counts as 1 to avoid a division by zero.
  long gx = std::lround(std::sqrt(cells * (w > 0 ? w : 1) / (h > 0 ? h : 1)));
  gx = std::clamp(gx, 1L, 4096L);
  long gy = std::clamp(static_cast<long>(std::ceil(cells / gx)), 1L, 4096L);
  double cw = w / gx, ch = h / gy;
  // A point on the far edge would get index gx, and the clamp brings it back into the last column.
  // With zero width everything falls in column 0.
  auto cellX = [&](double x) {
    long c = cw > 0 ? static_cast<long>((x - all.m_dMinX) / cw) : 0;
    return std::clamp(c, 0L, gx - 1);
  };
  auto cellY = [&](double y) {
    long c = ch > 0 ? static_cast<long>((y - all.m_dMinY) / ch) : 0;
    return std::clamp(c, 0L, gy - 1);
  };
  long ncell = gx * gy;
  long* start = AllocArray<long>(ncell + 1);
  if (!start) {
    CurveFree(boxes);
    return false;
  }
  for (long c = 0; c <= ncell; ++c) start[c] = 0;
  long total = 0;
  for (int i = 0; i < segs; ++i) {
    long x0 = cellX(boxes[i].m_dMinX), x1 = cellX(boxes[i].m_dMaxX);
    long y0 = cellY(boxes[i].m_dMinY), y1 = cellY(boxes[i].m_dMaxY);
    // The count of cell c is kept at index c + 1, so that the running sum turns it into the start
    // of the next cell.
    for (long y = y0; y <= y1; ++y)
      for (long x = x0; x <= x1; ++x) ++start[y * gx + x + 1];
    total += (x1 - x0 + 1) * (y1 - y0 + 1);
  }
  int* entries = AllocArray<int>(total);
  long* fill = AllocArray<long>(ncell);
  bool ok = entries && fill;
  if (ok) {
    // Counts of 2, 0 and 3 become the starts 0, 2, 2 and 5, and the entries of cell c run from
    // start[c] up to start[c + 1]. The cursors in fill are a separate copy because these bounds
    // are needed again below.
    for (long c = 0; c < ncell; ++c) start[c + 1] += start[c];
    for (long c = 0; c < ncell; ++c) fill[c] = start[c];
    for (int i = 0; i < segs; ++i) {
      long x0 = cellX(boxes[i].m_dMinX), x1 = cellX(boxes[i].m_dMaxX);
      long y0 = cellY(boxes[i].m_dMinY), y1 = cellY(boxes[i].m_dMaxY);
      for (long y = y0; y <= y1; ++y)
        for (long x = x0; x <= x1; ++x) entries[fill[y * gx + x]++] = i;
    }
    for (long c = 0; c < ncell && ok; ++c) {
      for (long p = start[c]; p < start[c + 1] && ok; ++p) {
        const CurveBox& bp = boxes[entries[p]];
        for (long q = p + 1; q < start[c + 1]; ++q) {
          const CurveBox& bq = boxes[entries[q]];
          if (!CurveBoxesOverlapBy(&bp, &bq, 0)) continue;
          // Each pair is taken in the one cell that holds the corner of the
          // two boxes' common part.
          double mx = std::max(bp.m_dMinX, bq.m_dMinX), my = std::max(bp.m_dMinY, bq.m_dMinY);
          // Both boxes contain this corner, so its cell lists both segments and no pair is lost.
          // The cell has to come from the same functions as the listing, or rounding could put the
          // corner elsewhere.
          if (cellY(my) * gx + cellX(mx) != c) continue;
          // Segments were entered in ascending order, so i < j holds. With i in the upper 32 bits,
          // sorting the plain numbers orders the pairs by i and then by j.
          uint64_t i = static_cast<uint64_t>(entries[p]), j = static_cast<uint64_t>(entries[q]);
          if (!pairs->Push(i << 32 | j)) {
            ok = false;
            break;
          }
        }
      }
    }
  }
  CurveFree(fill);
  CurveFree(entries);
  CurveFree(start);
  CurveFree(boxes);
  if (ok) std::sort(pairs->m_p, pairs->m_p + pairs->m_nCount);
  return ok;
}

}  // namespace

int CurvePolylineSelfHits(const CurvePolylineData* block, int* offset, CurveList* list) {
  int n = 0;
  const int segs = block->m_nCount - 1;
  PairBuffer pairs;
  // Short blocks go straight to the double loop, which at 32 segments makes 496 pairs. If the grid
  // fails part way, the pairs gathered so far are ignored and the full loop runs from the
  // beginning.
  if (segs > 32 && CandidatePairs(block, &pairs)) {
    for (long k = 0; k < pairs.m_nCount; ++k)
      SelfPair(block, static_cast<int>(pairs.m_p[k] >> 32),
               static_cast<int>(pairs.m_p[k] & 0xffffffffu), *offset, list, &n);
  } else {
    for (int i = 0; i < segs; ++i)
      for (int j = i + 1; j < segs; ++j) SelfPair(block, i, j, *offset, list, &n);
  }
  if (block->m_nCount > 1) *offset += block->m_nCount - 1;
  return n;
}

// No test for a negative count is needed, because CurveSegmentLineHits resolves overlaps itself.
int CurvePolylineLineHits(const CurvePolylineData* block, int* offset, const CurveLineData* line,
                          CurveList* list) {
  int n = 0;
  for (int i = 0; i < block->m_nCount - 1; ++i) {
    double tS[2], tL[2];
    CurvePoint pts[2];
    int types[2];
    int k = CurveSegmentLineHits(CurvePolylineSegmentPtr(block, i), line, tS, tL, pts, types);
    for (int h = 0; h < k; ++h)
      if (CurveIntersectionAdd(tS[h] + i + *offset, i + *offset, tL[h], 1, &pts[h], types[h], n, list))
        ++n;
  }
  if (block->m_nCount > 1) *offset += block->m_nCount - 1;
  return n;
}

int CurvePolylineArcHits(const CurvePolylineData* block, int* offset, const CurveArcData* arc,
                         bool fullCircle, CurveList* list) {
  int n = 0;
  double comp[5];
  // A full circle is treated as the arc's own segment plus the segment that completes it. Without
  // a complement just the arc itself is tested.
  bool hasComp = fullCircle && CurveSegmentComplement(CurveArcSegment(arc), comp);
  for (int i = 0; i < block->m_nCount - 1; ++i) {
    const CurveSegment* s = CurvePolylineSegmentPtr(block, i);
    for (int part = 0; part < (hasComp ? 2 : 1); ++part) {
      const CurveSegment* other = part == 0 ? CurveArcSegment(arc) : comp;
      double tS[2], tK[2];
      CurvePoint pts[2];
      int types[2];
      int k = CurveSegmentHits(s, other, tS, tK, pts, types);
      if (k < 0) k = CurveSegmentOverlapHits(s, other, tS, tK, pts, types);
      for (int h = 0; h < k; ++h)
        if (CurveIntersectionAdd(tS[h] + i + *offset, i + *offset, tK[h] + part, part, &pts[h],
                                 types[h], n, list))
          ++n;
    }
  }
  if (block->m_nCount > 1) *offset += block->m_nCount - 1;
  return n;
}
