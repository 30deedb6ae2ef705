// Curve intersection: the line and arc solvers, bounded and over arrays,
// polyline self and pair crossings, and the list drivers.
#include "curves/curve_intersect.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "curves/curve_block.h"
#include "curves/curve_chain.h"
#include "curves/curve_hits.h"
#include "curves/curve_list.h"
#include "curves/curve_math.h"
#include "curves/curve_object.h"
#include "curves/curve_polyline.h"
#include "curves/curve_segment.h"

namespace {

// The three helpers join a kind test with a cast: null means the curve is of another kind, so
// callers use the result both as the test and as the data. The curve itself must not be null, as
// its kind is read at once.
const CurveLineData* LineOf(const Curve* c) {
  return c->m_nKind == CURVE_KIND_LINE ? static_cast<const CurveLineData*>(c->m_pData) : nullptr;
}
const CurveArcData* ArcOf(const Curve* c) {
  return c->m_nKind == CURVE_KIND_ARC ? static_cast<const CurveArcData*>(c->m_pData) : nullptr;
}
const CurvePolylineData* PolyOf(const Curve* c) {
  return c->m_nKind == CURVE_KIND_POLYLINE ? static_cast<const CurvePolylineData*>(c->m_pData) : nullptr;
}

// Both ends are widened by g_dCurveTol, so a hit on an end point that rounding has put just
// outside still counts.
bool InRange(double t, double lo, double hi) { return t >= lo - g_dCurveTol && t <= hi + g_dCurveTol; }

// Keeps the results inside both ranges (widened by the base tolerance),
// moving parameters, point and kind together.
int Compact(int n, double a0, double a1, double b0, double b1, double tA[], double tB[],
            CurvePoint pts[], int kinds[]) {
  // Works in place: k never passes j, so no entry is overwritten before it is read. With tA =
  // {-0.5, 0.4} and the range 0..1, entry 1 moves to slot 0 and the result is 1, provided its tB
  // fits too.
  int k = 0;
  for (int j = 0; j < n; ++j) {
    if (!InRange(tA[j], a0, a1) || !InRange(tB[j], b0, b1)) continue;
    tA[k] = tA[j];
    tB[k] = tB[j];
    pts[k] = pts[j];
    kinds[k] = kinds[j];
    ++k;
  }
  return k;
}

CurveIntersection* Record(CurveListNode* n) { return static_cast<CurveIntersection*>(n->m_pData); }

// CurveIntersectionInsert over at most the last `limit` records (all when
// limit < 0).
bool Insert(CurveList* list, int limit, CurveParam a, CurveParam b, CurvePoint pt, double distance,
            int kind, uint8_t flag) {
  // The walk runs from the newest record backwards. A limit of 0 compares with nothing and appends
  // at once, which is how the first hit of a call is kept apart from older records.
  int seen = 0;
  for (CurveListNode* n = CurveListTail(list); n && (limit < 0 || seen < limit); n = n->m_pPrev, ++seen) {
    CurveIntersection* r = Record(n);
    // The higher of the two contact orders sets the tolerance. Parameters of a touch of order m
    // are uncertain by about the m-th root of the base error, so order 2 takes the square root and
    // order 3 the cube root; lower and negative kinds keep the base value.
    int m = std::max(kind, r->m_nType);
    double tol = g_dCurveTol;
    if (m == 2) tol = std::sqrt(g_dCurveTol);
    else if (m > 2) tol = std::pow(g_dCurveTol, 1.0 / m);
    // Both parameters have to agree for a duplicate; the points are not compared. A place that a
    // curve passes twice therefore keeps one record for each pair of parameters.
    if (std::fabs(r->m_dParamA - a.m_dT) > tol || std::fabs(r->m_dParamB - b.m_dT) > tol) continue;
    // The duplicate stays one record, but takes over the new data when a negative kind meets a
    // stored positive one or when the new distance is smaller. The result is false either way,
    // because callers count true results as records added.
    if ((kind < 0 && r->m_nType > 0) || r->m_dDistance > distance) {
      r->m_dParamA = a.m_dT;
      r->m_nSegmentA = a.m_nSegment;
      r->m_dParamB = b.m_dT;
      r->m_nSegmentB = b.m_nSegment;
      r->m_pt = pt;
      r->m_dDistance = distance;
      r->m_nType = kind;
    }
    return false;
  }
  // The list takes the record only if the append succeeds; otherwise it is still owned here and
  // has to be freed. A failed allocation or append gives false, just as a duplicate does.
  CurveIntersection* r = CurveIntersectionNew();
  if (!r) return false;
  r->m_pt = pt;
  r->m_dDistance = distance;
  r->m_dParamA = a.m_dT;
  r->m_nSegmentA = a.m_nSegment;
  r->m_dParamB = b.m_dT;
  r->m_nSegmentB = b.m_nSegment;
  r->m_nType = kind;
  r->m_bNearTangent = flag;
  if (!CurveListAppend(list, r)) {
    CurveIntersectionFree(r);
    return false;
  }
  return true;
}

// The point tolerance for geometry of the given magnitude.  The tolerances
// are absolute; far from the origin (the program passes millionths of an
// inch, so coordinates reach millions) computed points carry rounding far
// above g_dCurvePointTol, so the coincidence tests of the circle solvers
// scale it with the size of their input.
double ScaledPointTol(double magnitude) {
  return g_dCurvePointTol * (magnitude > 1 ? magnitude : 1);
}

double Magnitude(std::initializer_list<double> values) {
  double m = 0;
  for (double v : values) m = std::max(m, std::fabs(v));
  return m;
}

// A null array is allowed, for callers that want no flags. A negative n writes nothing, so a
// solver's result code can be passed as it is, and no more than two entries are written.
void SetFlags(uint8_t flags[], int n, uint8_t v) {
  if (!flags) return;
  for (int i = 0; i < n && i < 2; ++i) flags[i] = v;
}

}  // namespace

// Solves start + t * direction for both lines with cross products; the parameters may lie far
// outside 0..1. For a from (0,0) to (4,0) and b from (1,-1) to (1,1), den is 8 and k is 4, so tA =
// 2/8 = 0.25, tB = 4/8 = 0.5 and the point is (1,0). kinds is required, while pts and flags may be
// null.
int CurveLineLineSolve(const CurveLineData* a, const CurveLineData* b, double tA[], double tB[],
                       CurvePoint pts[], int kinds[], uint8_t flags[]) {
  CurvePoint dA, dB, w;
  CurveVecSub(&a->m_ptEnd, &a->m_ptStart, &dA);
  CurveVecSub(&b->m_ptEnd, &b->m_ptStart, &dB);
  CurveVecSub(&b->m_ptStart, &a->m_ptStart, &w);
  double den = dA.m_dX * dB.m_dY - dA.m_dY * dB.m_dX;
  if (flags) flags[0] = 0;
  double k = w.m_dX * dA.m_dY - w.m_dY * dA.m_dX;
  // Scaling by both lengths makes this a test of the angle between the lines, not of their size.
  // The >= also catches a line of no length, where both sides are 0, so the divisions by den below
  // never see zero.
  if (CurveVecNormL1(&dB) * CurveVecNormL1(&dA) * g_dCurveTol >= std::fabs(den)) {
    double pt = ScaledPointTol(Magnitude({a->m_ptStart.m_dX, a->m_ptStart.m_dY, a->m_ptEnd.m_dX,
                                          a->m_ptEnd.m_dY, b->m_ptStart.m_dX, b->m_ptStart.m_dY,
                                          b->m_ptEnd.m_dX, b->m_ptEnd.m_dY}));
    // k is the distance of b's start from line a times the length of a, so the limit is multiplied
    // by a's size too. Parallel lines within the tolerance coincide; others have no hit.
    return std::fabs(k) <= CurveVecNormL1(&dA) * pt ? CURVE_RESULT_COINCIDE : 0;
  }
  tA[0] = (w.m_dX * dB.m_dY - w.m_dY * dB.m_dX) / den;
  tB[0] = k / den;
  if (pts) CurveVecAddScaled(&a->m_ptStart, &dA, tA[0], &pts[0]);
  kinds[0] = CURVE_HIT_CROSSING;
  return 1;
}

int CurveLineArcSolve(const CurveLineData* line, const CurveArcData* arc, double tLine[],
                      double tArc[], CurvePoint pts[], int kinds[], uint8_t flags[]) {
  CurvePoint c;
  // An arc without a centre is handled by the segment solver. That solver takes the segment first,
  // hence tArc before tLine.
  if (!CurveArcDataCenter(arc, &c)) {
    int n = CurveSegmentLineHits(CurveArcSegment(arc), line, tArc, tLine, pts, kinds);
    SetFlags(flags, n, 0);
    return n;
  }
  // The foot of the perpendicular from the centre gives d, and the hits lie half a chord to either
  // side of it. With r = 5 and d = 3 the half chord is 4; on a line of length 8 that makes s =
  // 0.5, since dir is not of unit length.
  double r = CurveSegmentRadius(CurveArcSegment(arc));
  CurvePoint dir, foot;
  CurveVecSub(&line->m_ptEnd, &line->m_ptStart, &dir);
  double len = CurveVecLength(&dir);
  if (len <= g_dCurvePointTol) return 0;  // a line of no length has no direction
  CurveLineParamOfPoint(line, &c, &foot);
  double d = CurveDist(&foot, &c);
  double e = r - d;
  const double pt = ScaledPointTol(Magnitude({c.m_dX, c.m_dY, r, line->m_ptStart.m_dX,
                                              line->m_ptStart.m_dY, line->m_ptEnd.m_dX,
                                              line->m_ptEnd.m_dY}));
  // A line that misses the circle by no more than pt goes on with s = 0. Both candidates then fall
  // on the foot and are reported below as one touch.
  if (e < -pt) return 0;
  double s = e > 0 ? std::sqrt(r * r - d * d) / len : 0.0;
  CurvePoint p[2];
  CurveVecAddScaled(&foot, &dir, s, &p[0]);
  CurveVecAddScaled(&foot, &dir, -s, &p[1]);
  int n;
  if (CurveDist(&p[0], &p[1]) <= pt) {
    CurveVecMidpoint(&p[0], &p[1], &pts[0]);
    kinds[0] = CURVE_HIT_TOUCHING;
    SetFlags(flags, 1, 0);
    n = 1;
  } else {
    pts[0] = p[0];
    pts[1] = p[1];
    kinds[0] = kinds[1] = CURVE_HIT_CROSSING;
    // Marks a pair of crossings as nearly tangent when the line dips less than pt into the circle.
    // Such hits can still be well apart: at r = 100 a depth of 0.0001 gives a half chord of about
    // 0.14.
    SetFlags(flags, 2, e < pt ? 1 : 0);
    n = 2;
  }
  // Parameters are taken from the final points, so a merged touch gets those of the midpoint. On
  // the arc, 0..1 is the arc itself and 1..2 the rest of its circle.
  for (int i = 0; i < n; ++i) {
    tLine[i] = CurveLineParamOfPoint(line, &pts[i], nullptr);
    CurveArcParamOfPoint(arc, 0, 2, &pts[i], &tArc[i], nullptr);
  }
  return n;
}

int CurveArcArcSolve(const CurveArcData* a, const CurveArcData* b, double tA[], double tB[],
                     CurvePoint pts[], int kinds[], uint8_t flags[]) {
  const double tol = g_dCurveTol;
  CurvePoint c1, c2;
  // The closed form divides by both radii and needs both centres; if any of these is lacking, the
  // segment solver below takes over.
  if (!a->m_bZeroRadius && !b->m_bZeroRadius && CurveArcDataCenter(a, &c1) && CurveArcDataCenter(b, &c2)) {
    double r1 = CurveSegmentRadius(CurveArcSegment(a)), r2 = CurveSegmentRadius(CurveArcSegment(b));
    const double pt = ScaledPointTol(Magnitude({c1.m_dX, c1.m_dY, c2.m_dX, c2.m_dY, r1, r2}));
    CurvePoint d;
    CurveVecSub(&c2, &c1, &d);
    // Circles with a common centre either coincide or never meet. They must leave here, because
    // the next lines divide by the squared distance between the centres.
    if (std::fabs(d.m_dX) <= pt && std::fabs(d.m_dY) <= pt)
      return std::fabs(r1 - r2) <= pt ? CURVE_RESULT_COINCIDE : 0;
    // u1 and u2 are the squared radii measured in units of the centre distance; k is the share of
    // the way from c1 to c2 and h the offset to the side. With both radii 5 and centres 6 apart,
    // u1 = u2 = 25/36, k = 1/2 and h = 2/3, so the hits lie 3 along and 4 to each side.
    double u1 = 1 / ((d.m_dX / r1) * (d.m_dX / r1) + (d.m_dY / r1) * (d.m_dY / r1));
    double u2 = 1 / ((d.m_dX / r2) * (d.m_dX / r2) + (d.m_dY / r2) * (d.m_dY / r2));
    double k = (1 + u1 - u2) / 2;
    double h2 = u1 - k * k;
    // A negative h2 means the circles do not quite meet, or not at all. Both candidates then sit
    // on the centre line, and the comparison of the projected points decides whether that is a
    // hit.
    double h = h2 > 0 ? std::sqrt(h2) : 0.0;
    CurvePoint m{c1.m_dX + k * d.m_dX, c1.m_dY + k * d.m_dY};
    CurvePoint cand[2] = {{m.m_dX - h * d.m_dY, m.m_dY + h * d.m_dX},
                          {m.m_dX + h * d.m_dY, m.m_dY - h * d.m_dX}};
    int n = 0;
    for (const CurvePoint& p : cand) {
      double ta, tb;
      CurvePoint fa, fb;
      if (!CurveArcParamOfPoint(a, 0, 2, &p, &ta, &fa) || !CurveArcParamOfPoint(b, 0, 2, &p, &tb, &fb))
        continue;
      // The candidate's projections onto the two circles must agree. Two circles of radius 1 with
      // centres 3 apart give a candidate at 1.5, which projects to 1 and 2 and is dropped.
      if (std::fabs(fa.m_dX - fb.m_dX) > pt || std::fabs(fa.m_dY - fb.m_dY) > pt) continue;
      tA[n] = ta;
      tB[n] = tb;
      CurveVecMidpoint(&fa, &fb, &pts[n]);
      kinds[n] = CURVE_HIT_CROSSING;
      ++n;
    }
    SetFlags(flags, n, 0);
    if (n == 2 && std::fabs(pts[0].m_dX - pts[1].m_dX) <= pt && std::fabs(pts[0].m_dY - pts[1].m_dY) <= pt) {
      // One touching point, found twice.  Across the seam of a circle the
      // parameter near 0 is kept.
      auto merge = [](double first, double second) {
        // Parameters 0 and 2 are the same point of the circle. The plain mean of 0.000001 and
        // 1.999999 would be 1, which is the far end of the arc and not the touching point.
        if (second < 0.5 && first > 1.5) return second;
        if (first < 0.5 && second > 1.5) return first;
        return (first + second) / 2;
      };
      tA[0] = merge(tA[0], tA[1]);
      tB[0] = merge(tB[0], tB[1]);
      CurveVecMidpoint(&pts[0], &pts[1], &pts[0]);
      kinds[0] = CURVE_HIT_TOUCHING;
      SetFlags(flags, 1, 0);
      return 1;
    }
    // Two separate hits are flagged when the centre distance is within pt of the sum of the radii
    // (touching from outside) or of their difference (from inside).
    if (n == 2 && flags) {
      double dl = CurveVecLength(&d);
      bool near = std::fabs(dl - r1 - r2) <= pt || std::fabs(dl - r1 + r2) <= pt ||
                  std::fabs(dl + r1 - r2) <= pt;
      SetFlags(flags, 2, near ? 1 : 0);
    }
    return n;
  }
  // A straight or zero-radius arc: the arc parts, then the complements.
  int n = CurveSegmentHits(CurveArcSegment(a), CurveArcSegment(b), tA, tB, pts, kinds);
  if (n < 0) return n;
  double compA[5], compB[5];
  bool hasA = CurveSegmentComplement(CurveArcSegment(a), compA) != nullptr;
  bool hasB = CurveSegmentComplement(CurveArcSegment(b), compB) != nullptr;
  // Pass 0 pairs a's complement with arc b, pass 1 arc a with b's complement, and pass 2 both
  // complements. A pass whose complement does not exist is skipped.
  for (int pass = 0; pass < 3; ++pass) {
    bool onA = pass != 1, onB = pass != 0;
    if ((onA && !hasA) || (onB && !hasB)) continue;
    double ta[2], tb[2];
    CurvePoint ps[2];
    int ks[2];
    int k = CurveSegmentHits(onA ? compA : CurveArcSegment(a), onB ? compB : CurveArcSegment(b), ta,
                             tb, ps, ks);
    // A negative k adds nothing. The bound on n keeps the results within the two entries that
    // callers provide.
    for (int i = 0; i < k && n < 2; ++i) {
      // Ends of a complement are also ends of its arc, so hits there are left to the arc parts and
      // not reported again.
      if (onA && !(ta[i] > tol && ta[i] < 1 - tol)) continue;
      if (onB && !(tb[i] > tol && tb[i] < 1 - tol)) continue;
      // A complement runs over 1..2 of its arc, so a hit at 0.25 on it is stored as 1.25.
      tA[n] = onA ? ta[i] + 1 : ta[i];
      tB[n] = onB ? tb[i] + 1 : tb[i];
      pts[n] = ps[i];
      kinds[n] = ks[i];
      ++n;
    }
  }
  SetFlags(flags, n, 0);
  return n;
}

int CurveLineLineSolveBounded(const CurveLineData* a, double a0, double a1, const CurveLineData* b,
                              double b0, double b1, double tA[], double tB[], CurvePoint pts[],
                              int kinds[]) {
  // A coincidence code is returned without any range test. When the hit is out of range the result
  // is 0, yet the output arrays have already been written.
  int n = CurveLineLineSolve(a, b, tA, tB, pts, kinds, nullptr);
  if (n != 1) return n;
  return InRange(tA[0], a0, a1) && InRange(tB[0], b0, b1) ? 1 : 0;
}

int CurveLineArcSolveBounded(const CurveLineData* line, double a0, double a1,
                             const CurveArcData* arc, double b0, double b1, double tA[],
                             double tB[], CurvePoint pts[], int kinds[]) {
  int n;
  // The whole circle is needed only if the arc range leaves 0..1; otherwise the arc's own segment
  // is enough. The two solvers take their parameter arrays in opposite order.
  if (b0 < -g_dCurveTol || b1 > 1 + g_dCurveTol)
    n = CurveLineArcSolve(line, arc, tA, tB, pts, kinds, nullptr);
  else
    n = CurveSegmentLineHits(CurveArcSegment(arc), line, tB, tA, pts, kinds);
  if (n <= 0) return n;
  return Compact(n, a0, a1, b0, b1, tA, tB, pts, kinds);
}

int CurveArcArcSolveBounded(const CurveArcData* a, double a0, double a1, const CurveArcData* b,
                            double b0, double b1, double tA[], double tB[], CurvePoint pts[],
                            int kinds[]) {
  // The parts 0..1 suffice only when both ranges stay on the arcs proper.
  bool parts = b0 >= -g_dCurveTol && b1 <= 1 + g_dCurveTol && a0 >= -g_dCurveTol &&
               a1 <= 1 + g_dCurveTol;
  int n = parts ? CurveSegmentHits(CurveArcSegment(a), CurveArcSegment(b), tA, tB, pts, kinds)
                : CurveArcArcSolve(a, b, tA, tB, pts, kinds, nullptr);
  // No hit or a coincidence code passes straight through, so a caller learns of a shared circle
  // even where the two ranges do not overlap.
  if (n <= 0) return n;
  return Compact(n, a0, a1, b0, b1, tA, tB, pts, kinds);
}

int CurveIntersectUnbounded(const Curve* a, const Curve* b, double tA[], double tB[],
                            CurvePoint pts[], int kinds[], uint8_t flags[]) {
  // Compared before the null test, so two null curves also give CURVE_RESULT_SAME_CURVE. Polylines
  // reach the last line and give CURVE_RESULT_BAD_KIND.
  if (a == b) return CURVE_RESULT_SAME_CURVE;
  if (!a || !b || !a->m_pData || !b->m_pData) return CURVE_RESULT_BAD_KIND;
  if (LineOf(a) && LineOf(b)) return CurveLineLineSolve(LineOf(a), LineOf(b), tA, tB, pts, kinds, flags);
  if (LineOf(a) && ArcOf(b)) return CurveLineArcSolve(LineOf(a), ArcOf(b), tA, tB, pts, kinds, flags);
  // The line solver wants the line first; swapping the parameter arrays along with the curves
  // keeps tA belonging to a.
  if (ArcOf(a) && LineOf(b)) return CurveLineArcSolve(LineOf(b), ArcOf(a), tB, tA, pts, kinds, flags);
  if (ArcOf(a) && ArcOf(b)) return CurveArcArcSolve(ArcOf(a), ArcOf(b), tA, tB, pts, kinds, flags);
  return CURVE_RESULT_BAD_KIND;
}

int CurveIntersect(const Curve* a, const Curve* b, double tA[], double tB[], CurvePoint pts[],
                   int kinds[], uint8_t flags[]) {
  if (!a || !b) return CURVE_RESULT_BAD_KIND;
  // Curves with disjoint boxes give 0 before any solving, so hits on their extensions and
  // coincidence codes are reported only when the boxes overlap.
  if (!CurveBoxesOverlap(&a->m_box, &b->m_box)) return 0;
  int n = CurveIntersectUnbounded(a, b, tA, tB, pts, kinds, flags);
  if (n <= 0) return n;
  return Compact(n, a->m_dT0, a->m_dT1, b->m_dT0, b->m_dT1, tA, tB, pts, kinds);
}

bool CurveIntersectionInsert(CurveList* list, CurveParam a, CurveParam b, CurvePoint pt,
                             double distance, int kind, uint8_t flag) {
  return Insert(list, -1, a, b, pt, distance, kind, flag);
}

// Only the newest n records are turned round, so those of earlier curve pairs keep their sides.
// Each segment number moves with its parameter.
void CurveIntersectionSwapAB(CurveList* list, int n) {
  int k = 0;
  for (CurveListNode* node = CurveListTail(list); node && k < n; node = node->m_pPrev, ++k) {
    CurveIntersection* r = Record(node);
    std::swap(r->m_dParamA, r->m_dParamB);
    std::swap(r->m_nSegmentA, r->m_nSegmentB);
  }
}

// Among the newest n records, drops those at endParam on the last segment, where a closed curve's
// end repeats its start. Side 1 looks at A, any other value at B. Records whose type is not
// positive stay, and the caller has to subtract the result from its count.
int CurveIntersectionDropClosing(double endParam, int lastSegment, int side, CurveList* list, int n) {
  int removed = 0, k = 0;
  CurveListNode* node = CurveListTail(list);
  while (node && k < n) {
    // Read before the node can be removed. Removed nodes count in k as well, so the walk never
    // reaches past the original n records.
    CurveListNode* prev = node->m_pPrev;
    CurveIntersection* r = Record(node);
    int seg = side == 1 ? r->m_nSegmentA : r->m_nSegmentB;
    double t = side == 1 ? r->m_dParamA : r->m_dParamB;
    if (seg == lastSegment && r->m_nType > 0 && std::fabs(t - endParam) <= g_dCurveTol) {
      CurveIntersectionFree(r);
      CurveListRemoveNode(list, node);
      ++removed;
    }
    node = prev;
    ++k;
  }
  return removed;
}

bool CurveIsClosed(const Curve* curve) {
  if (!curve) return false;
  if (std::fabs(curve->m_dT1 - curve->m_dT0) <= g_dCurveTol) return true;
  switch (curve->m_nKind) {
    case CURVE_KIND_ARC:
      return curve->m_dT0 <= g_dCurveTol && curve->m_dT1 >= 2 - g_dCurveTol;
    case CURVE_KIND_POLYLINE: {
      CurvePoint s, e;
      return CurveStartPoint(curve, &s) && CurveEndPoint(curve, &e) && CurvePointsEqual(&s, &e);
    }
    default:
      return false;
  }
}

namespace {

// Segment pairs of two different blocks of one polyline, as the self-hits
// of one block: overlaps give nothing and the joint of two blocks is no
// crossing.
int CrossBlockSelfHits(const CurvePolylineData* a, int offA, const CurvePolylineData* b, int offB,
                       CurveList* list, int recent) {
  int n = 0;
  for (int i = 0; i < a->m_nCount - 1; ++i) {
    for (int j = 0; j < b->m_nCount - 1; ++j) {
      double tA[2], tB[2];
      CurvePoint pts[2];
      int types[2];
      // Overlapping segments give a negative k, so the loop over the hits does not run.
      int k = CurveSegmentHits(CurvePolylineSegmentPtr(a, i), CurvePolylineSegmentPtr(b, j), tA, tB,
                               pts, types);
      for (int h = 0; h < k; ++h) {
        double ta = tA[h] + i + offA, tb = tB[h] + j + offB;
        // At the joint, the end of one block and the start of the next have the same parameter. If
        // the first block has 10 segments from offset 0, its last hit is at 1 + 9 = 10 and the
        // next block's first at 0 + 10.
        if (std::fabs(ta - tb) <= g_dCurvePointTol) continue;
        if (CurveIntersectionAdd(ta, i + offA, tb, j + offB, &pts[h], types[h], recent + n, list)) ++n;
      }
    }
  }
  return n;
}

struct BlockRef {
  const CurvePolylineData* block;
  int offset;
};

}  // namespace

int CurvePolylineSelfIntersect(const CurvePolylineData* data, CurveList* list) {
  int total = 0;
  CurvePolylineForEachBlock(data, [&](const CurvePolylineData* a, int offA) {
    // The block driver advances the offset it is given, so it gets a copy and offA stays valid for
    // the inner walk.
    int off = offA;
    total += CurvePolylineSelfHits(a, &off, list);
    bool seen = false;
    CurvePolylineForEachBlock(data, [&](const CurvePolylineData* b, int offB) {
      // Testing seen before setting it leaves out block a itself and the blocks before it. Each
      // pair of blocks is thus solved once, with the earlier one on the A side.
      if (seen) total += CrossBlockSelfHits(a, offA, b, offB, list, total);
      if (b == a) seen = true;
      return true;
    });
    return true;
  });
  return total;
}

int CurvePolylinePairIntersect(const CurvePolylineData* a, const CurvePolylineData* b,
                               CurveList* list) {
  int total = 0;
  CurvePolylineForEachBlock(a, [&](const CurvePolylineData* ba, int offA) {
    CurvePolylineForEachBlock(b, [&](const CurvePolylineData* bb, int offB) {
      // Fresh copies for each pair, since the driver advances both. With a shared x, the second
      // block of b would see the segments of ba numbered too high.
      int x = offA, y = offB;
      total += CurvePolylineHits(ba, &x, bb, &y, list);
      return true;
    });
    return true;
  });
  return total;
}

int CurvePolylineLineIntersect(const CurvePolylineData* data, const CurveLineData* line,
                               CurveList* list) {
  int total = 0;
  CurvePolylineForEachBlock(data, [&](const CurvePolylineData* b, int off) {
    int o = off;
    total += CurvePolylineLineHits(b, &o, line, list);
    return true;
  });
  return total;
}

int CurvePolylineArcIntersect(const CurvePolylineData* data, const CurveArcData* arc,
                              bool fullCircle, CurveList* list) {
  int total = 0;
  CurvePolylineForEachBlock(data, [&](const CurvePolylineData* b, int off) {
    int o = off;
    total += CurvePolylineArcHits(b, &o, arc, fullCircle, list);
    return true;
  });
  return total;
}

// Gives 0 for null or for a curve that is not a polyline. The result is the number of records left
// after the closing vertex is dropped.
int CurveSelfIntersectionCount(const Curve* polyline, CurveList* list) {
  const CurvePolylineData* d = polyline ? PolyOf(polyline) : nullptr;
  if (!d) return 0;
  int n = CurvePolylineSelfIntersect(d, list);
  // In a pair i < j the last segment is always the second one, so the
  // closing vertex of a closed polyline shows on the B side.
  if (CurveIsClosed(polyline))
    n -= CurveIntersectionDropClosing(polyline->m_dT1, polyline->m_nInfo, 2, list, n);
  return n;
}

// Records hits without checking them against the curves' ranges; CurveIntersectToList trims them
// afterwards. Coincidence of two single curves is returned as its code with nothing recorded, and
// the other error codes become 0.
int CurveIntersectAllToList(const Curve* a, const Curve* b, CurveList* list) {
  if (a == b) return CurveSelfIntersectionCount(a, list);
  if (!a || !b || !a->m_pData || !b->m_pData || !list) return 0;
  const CurvePolylineData* pa = PolyOf(a);
  const CurvePolylineData* pb = PolyOf(b);
  if (pa || pb) {
    int n = 0;
    if (pa && pb) {
      n = CurvePolylinePairIntersect(pa, pb, list);
    } else if (pb && (LineOf(a) || ArcOf(a))) {
      // m_nInfo depends on the kind: 1 on an arc asks for the full circle, while on a polyline it
      // is passed on below as the number of the last segment.
      n = LineOf(a) ? CurvePolylineLineIntersect(pb, LineOf(a), list)
                    : CurvePolylineArcIntersect(pb, ArcOf(a), a->m_nInfo == 1, list);
      // The drivers put the polyline on the A side, but here it is b. The swap has to come before
      // the closing hits are dropped, because that step looks for b's on side 2.
      CurveIntersectionSwapAB(list, n);
    } else if (pa && (LineOf(b) || ArcOf(b))) {
      n = LineOf(b) ? CurvePolylineLineIntersect(pa, LineOf(b), list)
                    : CurvePolylineArcIntersect(pa, ArcOf(b), b->m_nInfo == 1, list);
    } else {
      return 0;
    }
    // n shrinks with the first drop, so the second one looks only at records that are left from
    // this call.
    if (pa && CurveIsClosed(a)) n -= CurveIntersectionDropClosing(a->m_dT1, a->m_nInfo, 1, list, n);
    if (pb && CurveIsClosed(b)) n -= CurveIntersectionDropClosing(b->m_dT1, b->m_nInfo, 2, list, n);
    return n;
  }
  double tA[2], tB[2];
  CurvePoint pts[2];
  int kinds[2];
  uint8_t flags[2] = {0, 0};
  int n = CurveIntersectUnbounded(a, b, tA, tB, pts, kinds, flags);
  if (n < 0) return n == CURVE_RESULT_COINCIDE ? n : 0;
  // For an arc range that starts after 0 and runs to 2, a hit at 0 is the range's end point. On
  // 0.5..2 it is rewritten as 2, as it would otherwise fail the later range check.
  for (const Curve* c : {a, b}) {
    if (!ArcOf(c) || !(c->m_dT0 > g_dCurveTol && c->m_dT1 >= 2 - g_dCurveTol)) continue;
    double* t = c == a ? tA : tB;
    for (int i = 0; i < n; ++i)
      if (std::fabs(t[i]) <= g_dCurvePointTol) t[i] = 2;
  }
  // Hits along an arc a are put in rising order of tA, with all five arrays swapped together. For
  // a line a the solver's order stays.
  if (ArcOf(a) && n == 2 && tA[1] < tA[0]) {
    std::swap(tA[0], tA[1]);
    std::swap(tB[0], tB[1]);
    std::swap(pts[0], pts[1]);
    std::swap(kinds[0], kinds[1]);
    std::swap(flags[0], flags[1]);
  }
  int added = 0;
  for (int i = 0; i < n; ++i) {
    // A line has the single segment number 1. On an arc the whole part of the parameter is used:
    // 0.4 gives 0, 1.25 gives 1 and exactly 2 gives 2.
    CurveParam pa2{tA[i], LineOf(a) ? 1 : static_cast<int32_t>(std::trunc(tA[i]))};
    CurveParam pb2{tB[i], LineOf(b) ? 1 : static_cast<int32_t>(std::trunc(tB[i]))};
    // With added as the limit, a hit is compared only with records of this call, so the newest
    // records in the list are exactly the ones counted.
    if (Insert(list, added, pa2, pb2, pts[i], 0.0, kinds[i], flags[i])) ++added;
  }
  return added;
}

int CurveLineOverlapToList(const Curve* a, const Curve* b, CurveList* list) {
  if (!a || !b || !LineOf(a) || !LineOf(b)) return 0;
  double tA[2], tB[2];
  CurvePoint pts[2];
  int kinds[2];
  // On a common line the ranges decide what is recorded, so they go into the solver. A result of 0
  // or less leaves the list as it is.
  int n = CurveLineOverlap(LineOf(a), a->m_dT0, a->m_dT1, LineOf(b), b->m_dT0, b->m_dT1, tA, tB, pts, kinds);
  int added = 0;
  for (int i = 0; i < n; ++i)
    if (CurveIntersectionInsert(list, CurveParam{tA[i], 1}, CurveParam{tB[i], 1}, pts[i], 0.0, kinds[i], 0))
      ++added;
  return added;
}

int CurveArcOverlapToList(const Curve* a, const Curve* b, CurveList* list) {
  if (!a || !b || !ArcOf(a) || !ArcOf(b)) return 0;
  double tA[2], tB[2];
  CurvePoint pts[2];
  int kinds[2];
  int n = CurveArcOverlapHits(ArcOf(a), a->m_dT0, a->m_dT1, ArcOf(b), b->m_dT0, b->m_dT1, tA, tB, pts, kinds);
  int added = 0;
  for (int i = 0; i < n; ++i) {
    CurveParam pa{tA[i], static_cast<int32_t>(std::trunc(tA[i]))};
    CurveParam pb{tB[i], static_cast<int32_t>(std::trunc(tB[i]))};
    // Compared with the whole list, so an overlap end that is already recorded is not counted
    // again.
    if (CurveIntersectionInsert(list, pa, pb, pts[i], 0.0, kinds[i], 0)) ++added;
  }
  return added;
}

int CurveIntersectToList(const Curve* a, const Curve* b, CurveList* list) {
  if (a == b) return CurveSelfIntersectionCount(a, list);
  if (!a || !b) return 0;
  // The self-intersection case has already returned, so this test concerns two different curves
  // only. Disjoint boxes leave the list unchanged.
  if (!CurveBoxesOverlap(&a->m_box, &b->m_box)) return 0;
  int n = CurveIntersectAllToList(a, b, list);
  // Nothing has been recorded at this point, so the overlap solvers can add their end-point hits.
  // A line lying on a straight arc fits neither case and returns the code itself.
  if (n == CURVE_RESULT_COINCIDE) {
    if (LineOf(a) && LineOf(b)) return CurveLineOverlapToList(a, b, list);
    if (ArcOf(a) && ArcOf(b)) return CurveArcOverlapToList(a, b, list);
    return n;
  }
  // added keeps the number of records to visit while n falls with each removal. Only this call's
  // records are trimmed; older ones were checked against other ranges, or not at all, and stay.
  int added = n;
  CurveListNode* node = CurveListTail(list);
  for (int k = 0; node && k < added; ++k) {
    CurveListNode* prev = node->m_pPrev;
    CurveIntersection* r = Record(node);
    if (!InRange(r->m_dParamA, a->m_dT0, a->m_dT1) || !InRange(r->m_dParamB, b->m_dT0, b->m_dT1)) {
      CurveIntersectionFree(r);
      CurveListRemoveNode(list, node);
      --n;
    }
    node = prev;
  }
  return n;
}
