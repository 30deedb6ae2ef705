// Line and arc segments: evaluation and queries, boxes and extremes,
// points, constructions and transformations, and the arc payloads.
#include "curves/curve_segment.h"

#include <cmath>

#include "curves/curve_list.h"
#include "curves/curve_math.h"
#include "curves/curve_roots.h"

namespace {

// The derived quantities of one segment.
struct Geo {
  // Start point, bulge and end point in their stored order. The bulge is the tangent of a quarter
  // of the included angle: 0 is a line, 1 a half circle, and a positive value runs
  // counter-clockwise.
  double x0, y0, q, x1, y1;
  double dx, dy;  // chord
  double s, c;    // sine and cosine of half the included angle
};

Geo Read(const CurveSegment* seg) {
  Geo g;
  g.x0 = seg[0];
  g.y0 = seg[1];
  g.q = seg[2];
  g.x1 = seg[3];
  g.y1 = seg[4];
  g.dx = g.x1 - g.x0;
  g.dy = g.y1 - g.y0;
  // Half-angle identities replace trigonometric calls: from tan(θ/4) = q follow sin(θ/2) = 2q/(q²
  // + 1) and cos(θ/2) = 1 - q·s. For a half circle q = 1 gives s = 1, c = 0.
  g.s = 2 * g.q / (g.q * g.q + 1);
  g.c = 1 - g.q * g.s;
  return g;
}

// For small bulges 4q is close to the included angle itself, so the tolerance is one on the angle.
bool Straight(double q) { return std::fabs(4 * q) <= g_dCurveTol; }

void Write(CurveSegment* out, double x0, double y0, double q, double x1, double y1) {
  out[0] = x0;
  out[1] = y0;
  out[2] = q;
  out[3] = x1;
  out[4] = y1;
}

CurvePoint Pt(double x, double y) { return CurvePoint{x, y}; }

// Bulge of the join arc for the turn from unit direction i to unit direction
// o, with e = i·o and k = cross(i, o): tan of a quarter of the signed turn.
double TurnBulge(double e, double k) {
  // A quarter turn has e = 0, k = 1 and gives 1/(√2 + 1) = 0.4142. This form would become 0/0 at a
  // full reversal, so obtuse turns use the other one, where e = -1, k = 0 gives bulge 1.
  if (e >= 0) return k / (std::sqrt(2 * (e + 1)) + e + 1);
  double b = (std::sqrt(2 * (1 - e)) - std::fabs(k)) / (1 - e);
  return k < 0 ? -b : b;
}

}  // namespace

// Evaluates the segment as a rational quadratic with end weights 1 and middle weight cos(θ/2), so
// lines and arcs share one formula. Either output may be null. The denominator is 1 at both ends.
bool CurveSegmentEvaluate(const CurveSegment* seg, double t, CurvePoint* point, CurvePoint* deriv) {
  Geo g = Read(seg);
  double u = 1 - t;
  double a = u * u, b = 2 * t * u, e = t * t;
  double den = a + g.c * b + e;
  if (point) {
    // This is the middle control point already multiplied by its weight, which stays finite for a
    // half circle, where the weight is 0. From (1,0) to (-1,0) with bulge 1 it is (0,1), and t =
    // 0.5 gives 0.5/0.5, the top point (0,1).
    double cmx = (g.c * (g.x0 + g.x1) + g.s * g.dy) / 2;
    double cmy = (g.c * (g.y0 + g.y1) - g.s * g.dx) / 2;
    point->m_dX = (a * g.x0 + b * cmx + e * g.x1) / den;
    point->m_dY = (a * g.y0 + b * cmy + e * g.y1) / den;
  }
  if (deriv) {
    // Closed form of the quotient rule: k scales the chord and w its left normal. At t = 0 and t =
    // 1 it reduces to the vectors of CurveSegmentStartTangent and CurveSegmentEndTangent.
    double k = 2 * t * u + g.c * (u * u + t * t);
    double w = g.s * (2 * t - 1);
    double d2 = den * den;
    deriv->m_dX = (k * g.dx - w * g.dy) / d2;
    deriv->m_dY = (k * g.dy + w * g.dx) / d2;
  }
  return true;
}

// Orders 0 and 1 use the closed form and allocate nothing; from order 2 on the call can fail for
// lack of memory. out must hold order + 1 points.
bool CurveSegmentDerivatives(const CurveSegment* seg, double t, int order, CurvePoint* out) {
  if (order < 0) return true;
  if (order == 0) return CurveSegmentEvaluate(seg, t, &out[0], nullptr);
  if (order == 1) return CurveSegmentEvaluate(seg, t, &out[0], &out[1]);
  return CurveSegmentHigherDerivatives(seg, t, order, out);
}

bool CurveSegmentHigherDerivatives(const CurveSegment* seg, double t, int order, CurvePoint* out) {
  if (order < 0) return true;
  // The work is done at order 2 at least. For a lower request the results go through tmp, so that
  // no more than order + 1 points are written to out.
  int n = order < 2 ? 2 : order;
  auto* hom = static_cast<double*>(CurveAlloc(static_cast<int>(sizeof(double)) * 3 * (n + 1)));
  if (!hom) return false;
  double h[9];
  CurveSegmentControlPoints(seg, h);
  double coef[9];
  // Converts control points to powers of t: C0 = P0, C1 = 2(P1 - P0), C2 = P2 - 2·P1 + P0. This is
  // valid per component because the middle point is already weighted.
  for (int k = 0; k < 3; ++k) {
    coef[k] = h[k];
    coef[3 + k] = 2 * (h[3 + k] - h[k]);
    coef[6 + k] = h[6 + k] - 2 * h[3 + k] + h[k];
  }
  HomogeneousQuadraticDerivatives(coef, t, n, hom);
  bool ok = true;
  if (n == order) {
    ok = RationalDerivatives(hom, order, out);
  } else {
    CurvePoint tmp[3];
    ok = RationalDerivatives(hom, n, tmp);
    for (int i = 0; i <= order; ++i) out[i] = tmp[i];
  }
  CurveFree(hom);
  return ok;
}

void CurveSegmentControlPoints(const CurveSegment* seg, double out[9]) {
  Geo g = Read(seg);
  out[0] = g.x0;
  out[1] = g.y0;
  out[2] = 1.0;
  CurveSegmentWeightedMiddle(seg, out + 3);
  out[6] = g.x1;
  out[7] = g.y1;
  out[8] = 1.0;
}

// Gives x and y multiplied by the weight, so callers must not treat them as a position. For the
// half circle from (1,0) to (-1,0) the triple is (0, 1, 0), a direction with weight zero.
void CurveSegmentWeightedMiddle(const CurveSegment* seg, double out[3]) {
  Geo g = Read(seg);
  out[0] = (g.c * (g.x0 + g.x1) + g.s * g.dy) / 2;
  out[1] = (g.c * (g.y0 + g.y1) - g.s * g.dx) / 2;
  out[2] = g.c;
}

// The chord turned back by half the included angle. Its length is the chord length, not 1; for a
// half circle with chord (-2,0) it is (0,2).
CurvePoint* CurveSegmentStartTangent(const CurveSegment* seg, CurvePoint* out) {
  Geo g = Read(seg);
  out->m_dX = g.c * g.dx + g.s * g.dy;
  out->m_dY = g.c * g.dy - g.s * g.dx;
  return out;
}

// The chord turned forward by half the included angle, again with the chord's length.
CurvePoint* CurveSegmentEndTangent(const CurveSegment* seg, CurvePoint* out) {
  Geo g = Read(seg);
  out->m_dX = g.c * g.dx - g.s * g.dy;
  out->m_dY = g.c * g.dy + g.s * g.dx;
  return out;
}

CurvePoint* CurveSegmentCenter(const CurveSegment* seg, CurvePoint* out) {
  Geo g = Read(seg);
  if (Straight(g.q)) return nullptr;
  // The centre lies on the chord's left normal at (1 - q²)/(4q) chord lengths from the midpoint. A
  // half circle gives 0, a quarter arc 0.5, and a bulge above 1 moves it to the other side.
  double f = (1 - g.q * g.q) * 0.25 / g.q;
  out->m_dX = (g.x0 + g.x1) / 2 - f * g.dy;
  out->m_dY = (g.y0 + g.y1) / 2 + f * g.dx;
  return out;
}

// Chord·(q² + 1)/(4|q|), so chord 2 with bulge 1 gives 1. A straight segment returns -1, which
// callers must test before using the value as a length.
double CurveSegmentRadius(const CurveSegment* seg) {
  Geo g = Read(seg);
  if (Straight(g.q)) return -1.0;
  return std::hypot(g.dx, g.dy) * 0.25 * (g.q * g.q + 1) / std::fabs(g.q);
}

// A zero bulge also yields -1, so this result cannot tell a line from a clockwise arc.
int CurveSegmentDirection(const CurveSegment* seg) { return seg[2] > 0 ? 1 : -1; }
double CurveSegmentBulge(const CurveSegment* seg) { return seg[2]; }

void CurveSegmentEnds(const CurveSegment* seg, CurvePoint* start, CurvePoint* end, double* bulge) {
  if (start) *start = Pt(seg[0], seg[1]);
  if (end) *end = Pt(seg[3], seg[4]);
  if (bulge) *bulge = seg[2];
}

// The height of the arc over its chord follows directly from bulge = 2·height/chord.
double CurveSegmentSagitta(const CurveSegment* seg) {
  Geo g = Read(seg);
  return std::fabs(g.q) * std::hypot(g.dx, g.dy) / 2;
}

// Unit normal of the chord times the bulge, pointing from the chord towards the arc. The ends must
// differ, because the chord length is a divisor.
CurvePoint* CurveSegmentBulgeVector(const CurveSegment* seg, CurvePoint* out) {
  Geo g = Read(seg);
  double len = std::hypot(g.dx, g.dy);
  out->m_dX = -g.q * (g.y0 - g.y1) / len;
  out->m_dY = -g.q * (g.x1 - g.x0) / len;
  return out;
}

// Signed: positive for counter-clockwise arcs. A zero bulge gives 0 without a special case, and a
// chord of no length is answered with 0 before the division.
double CurveSegmentCurvature(const CurveSegment* seg) {
  Geo g = Read(seg);
  double len = std::hypot(g.dx, g.dy);
  if (len <= g_dCurvePointTol) return 0.0;
  return 4 * g.q / ((g.q * g.q + 1) * len);
}

double CurveSegmentLength(const CurveSegment* seg) {
  Geo g = Read(seg);
  double len = std::hypot(g.dx, g.dy);
  // The arc formula would be 0/0 for a zero bulge. For a half circle with chord 2 it gives
  // 2·2·(π/4) = π.
  if (Straight(g.q)) return len;
  return len * (g.q * g.q + 1) * std::atan(g.q) / g.q;
}

bool CurveSegmentInfo(const CurveSegment* seg, CurvePoint* centre, CurvePoint* end, double* radius,
                      double* startAngle, double* sweep, int* direction) {
  // The end point is delivered even for a straight segment, where the result is false and the
  // other outputs stay untouched.
  if (end) *end = Pt(seg[3], seg[4]);
  if (Straight(seg[2])) return false;
  double r = CurveSegmentRadius(seg);
  if (radius && r < 0) return false;
  CurvePoint c;
  CurveSegmentCenter(seg, &c);
  if (centre) *centre = c;
  if (radius) *radius = r;
  if (startAngle) {
    CurvePoint v = Pt(seg[0] - c.m_dX, seg[1] - c.m_dY);
    *startAngle = CurveVecAngle(&v);
  }
  if (sweep) *sweep = 4 * std::atan(seg[2]);
  if (direction) *direction = CurveSegmentDirection(seg);
  return true;
}

// Parameters 0 to 1 run along the segment and 1 to 2 along the rest of its circle, whose bulge is
// 1/q because the two quarter angles add up to 90 degrees. A range across 1 is split there and
// both sweeps are added; the result is unsigned.
double CurveSegmentSweepRange(const CurveSegment* seg, double a, double b) {
  const double tol = g_dCurveTol;
  double q = seg[2];
  if (std::fabs(a) <= tol && std::fabs(b - 1) <= tol) return std::fabs(4 * std::atan(q));
  if (std::fabs(a) <= tol && std::fabs(b - 2) <= tol) return kCurveTwoPi;
  if (b > 1 && a < 1)
    return std::fabs(CurveBulgeToAngle(CurveSubArcBulge(q, a, 1)) +
                     CurveBulgeToAngle(CurveSubArcBulge(1 / q, 0, b - 1)));
  if (b > 1) return std::fabs(CurveBulgeToAngle(CurveSubArcBulge(1 / q, a - 1, b - 1)));
  return std::fabs(CurveBulgeToAngle(CurveSubArcBulge(q, a, b)));
}

double CurveSegmentAngleAt(const CurveSegment* seg, double t) {
  if (t > 1) return CurveBulgeAngleAtParam(t - 1, 1 / seg[2]);
  return CurveBulgeAngleAtParam(t, seg[2]);
}

double CurveSegmentParamAtAngle(const CurveSegment* seg, double angle) {
  double q = seg[2];
  // An angle beyond the segment's own sweep continues on the rest of the circle. With q = 1 the
  // sweep is π, so 3π/2 becomes 1 plus the parameter of the remaining π/2.
  double full = 4 * std::atan(q);
  if (angle <= full) return CurveBulgeParamAtAngle(angle, q);
  return 1 + CurveBulgeParamAtAngle(angle - full, 1 / q);
}

int CurveSegmentExtremeParams(const CurveSegment* seg, int axis, double out[2]) {
  Geo g = Read(seg);
  double dk = axis == 0 ? g.dx : g.dy;
  double pk = axis == 0 ? -g.dy : g.dx;
  double roots[2];
  int mult[2];
  // The numerator of one derivative component is a Bernstein quadratic whose coefficients are the
  // start tangent, chord and end tangent on that axis. The half circle from (1,0) to (-1,0) has 2,
  // 0, -2 in y, giving t = 0.5 at the top.
  int n = BernsteinQuadraticRoots(g.c * dk - g.s * pk, dk, g.c * dk + g.s * pk, roots, mult);
  int k = 0;
  // A coordinate that is constant along the segment makes the solver return -1, which skips the
  // loop and reports no extremes.
  for (int i = 0; i < n; ++i)
    if (roots[i] >= -g_dCurveTol && roots[i] <= 1 + g_dCurveTol) out[k++] = roots[i];
  return k;
}

CurveBox* CurveSegmentBox(const CurveSegment* seg, double a, double b, CurveBox* box) {
  CurvePoint p;
  CurveSegmentEvaluate(seg, a, &p, nullptr);
  CurveBoxInit(box, &p);
  return CurveSegmentAddExtremes(seg, a, b, box);
}

// The point at a is not added, so the box must already contain it, for instance as the end of the
// preceding segment.
CurveBox* CurveSegmentBoxExtend(const CurveSegment* seg, double a, double b, CurveBox* box) {
  return CurveSegmentAddExtremes(seg, a, b, box);
}

// The box of a piece is spanned by its ends and its axis extremes. A half circle with both ends at
// y = 0 gets its height from the extreme at t = 0.5 alone.
CurveBox* CurveSegmentAddExtremes(const CurveSegment* seg, double a, double b, CurveBox* box) {
  CurvePoint p;
  CurveSegmentEvaluate(seg, b, &p, nullptr);
  CurveBoxExtend(box, &p);
  for (int axis = 0; axis < 2; ++axis) {
    double ts[2];
    int n = CurveSegmentExtremeParams(seg, axis, ts);
    for (int i = 0; i < n; ++i) {
      // The extremes belong to the full segment, so those outside [a, b] would inflate the box of
      // a partial range.
      if (ts[i] < a - g_dCurveTol || ts[i] > b + g_dCurveTol) continue;
      CurveSegmentEvaluate(seg, ts[i], &p, nullptr);
      CurveBoxExtend(box, &p);
    }
  }
  return box;
}

// Projects p onto the segment along the radius, or at right angles for a line. With c = 1 and s =
// 0 the formula reduces to t = u. *t may be written even when the result is false; foot is written
// on success.
bool CurveSegmentPointParam(const CurveSegment* seg, const CurvePoint* p, double* t,
                            CurvePoint* foot) {
  const double tol = g_dCurveTol;
  Geo g = Read(seg);
  CurvePoint a = Pt(g.x0, g.y0), b = Pt(g.x1, g.y1);
  double u, v;
  CurveChordCoords(&a, &b, p, &u, &v);
  double m = g.c * u - g.s * v;
  double h = u - 0.5;
  double disc = m * m - 2 * g.c * m * h + h * h;
  if (disc < -tol) return false;
  double r = disc > tol ? std::sqrt(disc) : 0.0;
  double den = m - h + r;
  if (std::fabs(den) > tol) {
    *t = m / den;
  } else {
    // A zero denominator has two causes. At the centre no direction is preferred, so t = 0.5 is
    // stored and the call fails. Otherwise m and the denominator vanish together, and the limit is
    // 1/(1 - c): the end of a half circle has c = 0 and gives t = 1.
    CurvePoint c;
    bool atCentre = CurveSegmentCenter(seg, &c) && std::fabs(p->m_dX - c.m_dX) <= g_dCurvePointTol &&
                    std::fabs(p->m_dY - c.m_dY) <= g_dCurvePointTol;
    if (std::fabs(m) > tol || atCentre) {
      *t = 0.5;
      return false;
    }
    *t = 1 / (1 - g.c);
  }
  if (*t < -tol || *t > 1 + tol) return false;
  if (foot) CurveSegmentEvaluate(seg, *t, foot, nullptr);
  return true;
}

bool CurveSegmentNearPoint(const CurveSegment* seg, const CurvePoint* p, double maxDistance,
                           double* t, double* distance) {
  CurvePoint foot;
  double tt;
  if (!CurveSegmentPointParam(seg, p, &tt, &foot)) return false;
  if (tt < -g_dCurveTol || tt > 1 + g_dCurveTol) return false;
  // The limit is tested with CurveDistL1 while the reported value comes from CurveDist, so the two
  // numbers need not agree. t and distance may be null.
  if (CurveDistL1(&foot, p) > maxDistance) return false;
  if (t) *t = tt;
  if (distance) *distance = CurveDist(&foot, p);
  return true;
}

CurveSegment* CurveSegmentThroughPoint(const CurvePoint* start, const CurvePoint* through,
                                       const CurvePoint* end, CurveSegment* out) {
  double u, v;
  CurveChordCoords(start, end, through, &u, &v);
  double q = 0.0;
  // A point on the chord line leaves the bulge at 0. Otherwise the angle seen from the point fixes
  // the arc: u = 0.5, v = -0.5 gives w = 0 and q = 1, a half circle.
  if (std::fabs(v) > g_dCurveTol) {
    double w = u * (1 - u) - v * v;
    q = -v / (std::sqrt(v * v + w * w) + w);
  }
  Write(out, start->m_dX, start->m_dY, q, end->m_dX, end->m_dY);
  return out;
}

CurveSegment* CurveSegmentFromTangent(const CurvePoint* start, const CurvePoint* tangent,
                                      const CurvePoint* end, CurveSegment* out) {
  // The straight chord is stored first, so out holds a usable line even when the result is null.
  Write(out, start->m_dX, start->m_dY, 0.0, end->m_dX, end->m_dY);
  CurvePoint d;
  CurveVecSub(end, start, &d);
  if (CurveVecIsZero(&d) || CurveVecIsZero(tangent)) return nullptr;
  double den = CurveVecLength(tangent) * CurveVecLength(&d) + CurveVecDot(&d, tangent);
  // A tangent pointing straight back along the chord has no arc.
  if (den <= g_dCurveTol * CurveVecLength(tangent) * CurveVecLength(&d)) return nullptr;
  // The angle between tangent and chord is half the included angle, and its half-angle tangent is
  // the bulge. Tangent (1,0) and chord (1,1) give 1/(√2 + 1) = 0.4142, a quarter arc turning left.
  out[2] = -CurveVecCross(&d, tangent) / den;
  return out;
}

// tan(θ/2) for the angle θ of (x, y), in the form without cancellation on
// each side; a vector along +x or -x gives 0.
double HalfAngleTangent(double x, double y) {
  if (std::fabs(y) <= g_dCurvePointTol) return 0.0;
  double r = std::sqrt(x * x + y * y);
  if (r <= g_dCurvePointTol) return 1.0;
  if (x >= 0) return y / (r + x);
  // For a left-pointing vector r + x would cancel, so the reciprocal form is used: (-1,1) gives
  // (√2 + 1)/1 = 2.414.
  return (r - x) / y;
}

CurveSegment* CurveSegmentFromTangents(const CurvePoint* start, const CurvePoint* startTangent,
                                       const CurvePoint* end, const CurvePoint* endTangent,
                                       CurveSegment* out) {
  Write(out, start->m_dX, start->m_dY, 0.0, end->m_dX, end->m_dY);
  CurvePoint d, u0, u1;
  CurveVecSub(end, start, &d);
  if (CurveVecIsZero(&d)) return nullptr;
  if (!CurveVecScaleL1(startTangent, &u0) || !CurveVecScaleL1(endTangent, &u1)) return nullptr;
  // On a true arc both tangents make the same angle with the chord, so h0 and h1 agree; for other
  // input the bulge is their mean. A tangent along the chord gives null, with the straight chord
  // left in out.
  double h0 = HalfAngleTangent(CurveVecDot(&u0, &d), CurveVecCross(&u0, &d));
  double h1 = HalfAngleTangent(CurveVecDot(&d, &u1), CurveVecCross(&d, &u1));
  if (std::fabs(h0) <= g_dCurveTol || std::fabs(h1) <= g_dCurveTol) return nullptr;
  out[2] = (h0 + h1) / 2;
  return out;
}

CurveSegment* CurveSegmentAroundCenter(const CurvePoint* start, const CurvePoint* end,
                                       const CurvePoint* centre, int direction, CurveSegment* out) {
  CurvePoint p, q;
  CurveVecSub(start, centre, &p);
  CurveVecSub(end, centre, &q);
  double pp = CurveVecDot(&p, &p), qq = CurveVecDot(&q, &q), pq = CurveVecDot(&p, &q);
  // The ends lie at different distances from the centre, so no circle about it passes through
  // both. The arc then keeps the start, the end and the tangent at right angles to the start
  // radius, and the centre shifts.
  if (std::fabs(pp - qq) > g_dCurvePointTol) {
    CurvePoint tan, unit;
    CurveVecRotate(&p, direction == 1 ? kCurveHalfPi : -kCurveHalfPi, &tan);
    if (!CurveVecScaleL1(&tan, &unit)) unit = tan;
    return CurveSegmentFromTangent(start, &unit, end, out);
  }
  CurvePoint m;
  // With the ends opposite each other p + q vanishes and gives no bisector, so the middle point
  // comes from turning the start radius by 90 degrees in the wanted direction.
  if (std::fabs(pp + pq) <= g_dCurveTol * pp) {
    if (direction == 1) m = Pt(centre->m_dX - p.m_dY, centre->m_dY + p.m_dX);
    else m = Pt(centre->m_dX + p.m_dY, centre->m_dY - p.m_dX);
  } else {
    // Scales p + q to the radius to get the point halfway round. p = (1,0) and q = (0,1) give k =
    // 0.7071 and the point (0.7071, 0.7071). A negative k selects the opposite point when the
    // direction asks for the long way round.
    double k = std::sqrt((pp / 2) / (pp + pq));
    if ((direction == 1) != (CurveVecCross(&p, &q) > 0)) k = -k;
    m = Pt(centre->m_dX + k * (p.m_dX + q.m_dX), centre->m_dY + k * (p.m_dY + q.m_dY));
  }
  return CurveSegmentThroughPoint(start, &m, end, out);
}

// Upper half, counter-clockwise from angle 0. Its complement also has bulge 1, so parameters 0 to
// 2 of an arc built on it cover the full circle.
CurveSegment* CurveSegmentHalfCircle(const CurvePoint* centre, double radius, CurveSegment* out) {
  Write(out, centre->m_dX + radius, centre->m_dY, 1.0, centre->m_dX - radius, centre->m_dY);
  return out;
}

CurveSegment* CurveSegmentHalfCircleFrom(const CurvePoint* centre, const CurvePoint* start,
                                         CurveSegment* out) {
  // The end is the start mirrored through the centre, which is why no radius is needed.
  Write(out, start->m_dX, start->m_dY, 1.0, 2 * centre->m_dX - start->m_dX,
        2 * centre->m_dY - start->m_dY);
  return out;
}

// sweep is a size and direction gives the sign; values other than 1 mean clockwise. The sweep must
// stay below a full turn, where the ends meet and tan(sweep/4) grows without bound.
CurveSegment* CurveSegmentFromPolar(const CurvePoint* centre, double radius, double startAngle,
                                    double sweep, int direction, CurveSegment* out) {
  double endAngle = direction == 1 ? startAngle + sweep : startAngle - sweep;
  double q = direction == 1 ? std::tan(sweep / 4) : -std::tan(sweep / 4);
  Write(out, centre->m_dX + radius * std::cos(startAngle), centre->m_dY + radius * std::sin(startAngle),
        q, centre->m_dX + radius * std::cos(endAngle), centre->m_dY + radius * std::sin(endAngle));
  return out;
}

namespace {
// The normal points to the right of v. v must have a length, since it is divided by it.
void UnitAndNormal(const CurvePoint* v, CurvePoint* unit, CurvePoint* normal) {
  double len = CurveVecLength(v);
  *unit = Pt(v->m_dX / len, v->m_dY / len);
  *normal = Pt(unit->m_dY, -unit->m_dX);
}
}  // namespace

// Joins two offset lines with an arc about the corner. Directions (1,0) and (0,1) at the origin
// with radius 1 give an arc from (0,-1) to (1,0) with bulge 0.4142. A negative radius places it on
// the left.
CurveSegment* CurveSegmentAroundCorner(const CurvePoint* corner, double radius,
                                       const CurvePoint* in, const CurvePoint* outDir,
                                       CurveSegment* out) {
  CurvePoint i, o, ni, no;
  UnitAndNormal(in, &i, &ni);
  UnitAndNormal(outDir, &o, &no);
  double q = TurnBulge(CurveVecDot(&i, &o), CurveVecCross(&i, &o));
  Write(out, corner->m_dX + radius * ni.m_dX, corner->m_dY + radius * ni.m_dY, q,
        corner->m_dX + radius * no.m_dX, corner->m_dY + radius * no.m_dY);
  return out;
}

// Like CurveSegmentAroundCorner, but each end is offset from its own point, so the arc is centred
// on the corner only when first and second coincide.
CurveSegment* CurveSegmentBetweenOffsets(const CurvePoint* first, const CurvePoint* second,
                                         const CurvePoint* in, const CurvePoint* outDir,
                                         double distance, CurveSegment* out) {
  CurvePoint i, o, ni, no;
  UnitAndNormal(in, &i, &ni);
  UnitAndNormal(outDir, &o, &no);
  double q = TurnBulge(CurveVecDot(&i, &o), CurveVecCross(&i, &o));
  Write(out, first->m_dX + distance * ni.m_dX, first->m_dY + distance * ni.m_dY, q,
        second->m_dX + distance * no.m_dX, second->m_dY + distance * no.m_dY);
  return out;
}

CurveSegment* CurveSegmentStraight(const CurvePoint* start, const CurvePoint* end,
                                   CurveSegment* out) {
  return CurveSegmentMake(start, end, 0.0, out);
}

CurveSegment* CurveSegmentMake(const CurvePoint* start, const CurvePoint* end, double bulge,
                               CurveSegment* out) {
  Write(out, start->m_dX, start->m_dY, bulge, end->m_dX, end->m_dY);
  return out;
}

CurveSegment* CurveSegmentCopy(const CurveSegment* src, CurveSegment* dst) {
  if (!src || !dst) return nullptr;
  // Reading all five values before writing lets src and dst be the same segment; Reverse,
  // Complement and SplitHalf use the same buffer.
  double v[5] = {src[0], src[1], src[2], src[3], src[4]};
  Write(dst, v[0], v[1], v[2], v[3], v[4]);
  return dst;
}

// The centre satisfies two conditions: its offset is at right angles to the tangent, and it is
// equally far from both points. Point (0,0), tangent (1,0) and other (1,1) give g = 2, m = 2, h =
// 1, o = 2 and the centre (0,1). It fails when other lies on the tangent line.
bool CurveSegmentTangentCircleCenter(const CurvePoint* point, const CurvePoint* tangent,
                                     const CurvePoint* other, CurvePoint* out) {
  CurvePoint d;
  CurveVecSub(other, point, &d);
  if (CurveVecIsZero(&d) || CurveVecIsZero(tangent)) return false;
  double g = CurveVecDot(&d, &d);
  double m = g * CurveVecDot(tangent, tangent);
  double h = CurveVecDot(&d, tangent);
  double o = 2 * (m - h * h);
  if (std::fabs(o) <= g_dCurveTol) return false;
  out->m_dX = point->m_dX + (m / o) * d.m_dX - (g * h / o) * tangent->m_dX;
  out->m_dY = point->m_dY + (m / o) * d.m_dY - (g * h / o) * tangent->m_dY;
  return true;
}

CurveSegment* CurveSegmentReverse(const CurveSegment* src, CurveSegment* dst) {
  double v[5] = {src[0], src[1], src[2], src[3], src[4]};
  // Swapping the ends alone would mirror the arc; negating the bulge as well keeps the same
  // points, travelled backwards.
  Write(dst, v[3], v[4], -v[2], v[0], v[1]);
  return dst;
}

CurveSegment* CurveSegmentNegateBulge(CurveSegment* seg) {
  seg[2] = -seg[2];
  return seg;
}

CurveSegment* CurveSegmentComplement(const CurveSegment* seg, CurveSegment* out) {
  double v[5] = {seg[0], seg[1], seg[2], seg[3], seg[4]};
  out[0] = v[3];
  out[1] = v[4];
  out[3] = v[0];
  out[4] = v[1];
  // A straight segment has no finite complement: the swapped ends are already stored, but out[2]
  // is left unwritten. A quarter arc of bulge 0.4142 becomes a three-quarter arc of 2.4142.
  if (Straight(v[2])) return nullptr;
  out[2] = 1 / v[2];
  return out;
}

CurveSegment* CurveSegmentSubrange(const CurveSegment* seg, double a, double b, CurveSegment* out) {
  CurvePoint s, e;
  double q;
  CurveSegmentSubrangeEnds(seg, a, b, &s, &e, &q);
  Write(out, s.m_dX, s.m_dY, q, e.m_dX, e.m_dY);
  return out;
}

bool CurveSegmentSubrangeEnds(const CurveSegment* seg, double a, double b, CurvePoint* start,
                              CurvePoint* end, double* bulge) {
  // Ends and bulge are computed into locals first, so the outputs may overlap the source segment.
  CurvePoint s, e;
  CurveSegmentEvaluate(seg, a, &s, nullptr);
  CurveSegmentEvaluate(seg, b, &e, nullptr);
  double q = CurveSubArcBulge(seg[2], a, b);
  *start = s;
  *end = e;
  *bulge = q;
  return true;
}

// Inverts the linear map from 0..1 to a..b and takes seg over the resulting range, which may reach
// past its ends. With a = 0.25, b = 0.75 the range is -0.5 to 1.5. An empty interval gives null.
CurveSegment* CurveSegmentExtendTo(const CurveSegment* seg, double a, double b, CurveSegment* out) {
  double w = b - a;
  if (std::fabs(w) <= g_dCurveTol) return nullptr;
  return CurveSegmentSubrange(seg, -a / w, (1 - a) / w, out);
}

void CurveSegmentSplitHalf(const CurveSegment* seg, CurveSegment* first, CurveSegment* second) {
  double v[5] = {seg[0], seg[1], seg[2], seg[3], seg[4]};
  CurvePoint m;
  // By symmetry t = 0.5 is the middle of the arc, so both halves share one bulge.
  CurveSegmentEvaluate(v, 0.5, &m, nullptr);
  double q = CurveTanHalf(v[2]);
  Write(first, v[0], v[1], q, m.m_dX, m.m_dY);
  Write(second, m.m_dX, m.m_dY, q, v[3], v[4]);
}

bool CurveSegmentOffset(const CurveSegment* seg, double distance, CurveSegment* out) {
  Geo g = Read(seg);
  if (std::fabs(g.dx) <= g_dCurvePointTol && std::fabs(g.dy) <= g_dCurvePointTol) return false;
  double len = std::hypot(g.dx, g.dy);
  double gg = distance * g.s / len;
  double f = distance * g.c / len;
  Write(out, g.x0 - gg * g.dx + f * g.dy, g.y0 - gg * g.dy - f * g.dx, g.q,
        g.x1 + gg * g.dx + f * g.dy, g.y1 + gg * g.dy - f * g.dx);
  // The new chord is 1 + 2·gg times the old one. At gg = -0.5 the radius has shrunk to nothing and
  // beyond that the arc is turned inside out, so the result is false although out is filled.
  return gg > -0.5 + g_dCurveTol;
}

CurveSegment* CurveSegmentConcentric(const CurveSegment* seg, double radius, CurveSegment* out) {
  CurvePoint c;
  if (!CurveSegmentCenter(seg, &c)) return CurveSegmentCopy(seg, out);
  // Scales the ends about the centre, which leaves the included angle and so the bulge unchanged.
  // Lines have no centre and are copied.
  double k = radius / CurveSegmentRadius(seg);
  double v[5] = {seg[0], seg[1], seg[2], seg[3], seg[4]};
  Write(out, c.m_dX + k * (v[0] - c.m_dX), c.m_dY + k * (v[1] - c.m_dY), v[2],
        c.m_dX + k * (v[3] - c.m_dX), c.m_dY + k * (v[4] - c.m_dY));
  return out;
}

bool CurveSegmentConcentricSigned(const CurveSegment* seg, double radius, CurveSegment* out) {
  // The sign of radius is read relative to the arc's direction. out is written in either case, and
  // false means the effective radius was not positive.
  if (seg[2] <= 0) radius = -radius;
  CurveSegmentConcentric(seg, radius, out);
  return radius > 0;
}

// ---------------------------------------------------------------------------
// Arc payloads.

namespace {

// Gives the chord midpoint when the segment has no centre, so c is filled on both results.
bool ZeroCentre(const CurveArcData* arc, CurvePoint* c) {
  if (CurveSegmentCenter(CurveArcSegment(arc), c)) return true;
  *c = Pt((arc->m_ptStart.m_dX + arc->m_ptEnd.m_dX) / 2, (arc->m_ptStart.m_dY + arc->m_ptEnd.m_dY) / 2);
  return false;
}

// The complement of an arc (its segment from end to start with bulge 1/b);
// false for a straight arc, which has none.
bool Complement(const CurveArcData* arc, double out[5]) {
  return CurveSegmentComplement(CurveArcSegment(arc), out) != nullptr;
}

double PartLength(const CurveSegment* seg, double a, double b) {
  double sub[5];
  CurveSegmentSubrange(seg, a, b, sub);
  return CurveSegmentLength(sub);
}

}  // namespace

bool CurveArcEval(const CurveArcData* arc, double t, int order, CurvePoint* out) {
  if (order < 0) return true;
  // An arc flagged as zero radius is a single point for every t, hence zero derivatives at each
  // order.
  if (arc->m_bZeroRadius) {
    ZeroCentre(arc, &out[0]);
    for (int k = 1; k <= order; ++k) out[k] = Pt(0.0, 0.0);
    return true;
  }
  if (t < 0) t = 0;
  double comp[5];
  // Parameters above 1 run along the complement and are capped at 2. For a half circle from (1,0)
  // to (-1,0), t = 1.5 is the complement at 0.5, the point (0,-1). A straight arc has no
  // complement and is evaluated past its end.
  if (t > 1 && Complement(arc, comp))
    return CurveSegmentDerivatives(comp, (t < 2 ? t : 2) - 1, order, out);
  return CurveSegmentDerivatives(CurveArcSegment(arc), t, order, out);
}

void CurveArcPointTangent(const CurveArcData* arc, double t, CurvePoint* point,
                          CurvePoint* tangent) {
  if (arc->m_bZeroRadius) {
    if (point) ZeroCentre(arc, point);
    if (tangent) *tangent = Pt(0.0, 0.0);
    return;
  }
  if (t < 0) t = 0;
  if (t > 2) t = 2;
  double comp[5];
  if (t > 1 && Complement(arc, comp)) {
    CurveSegmentEvaluate(comp, t - 1, point, tangent);
    return;
  }
  CurveSegmentEvaluate(CurveArcSegment(arc), t, point, tangent);
}

// Splits the range at 1, where the stored arc hands over to its complement. The whole arc and the
// full circle are answered directly, without cutting a subrange.
double CurveArcLength(const CurveArcData* arc, double t0, double t1) {
  if (arc->m_bZeroRadius) return 0.0;
  const double pt = g_dCurvePointTol;
  const CurveSegment* seg = CurveArcSegment(arc);
  double comp[5];
  if (!Complement(arc, comp)) return PartLength(seg, t0, t1);
  if (std::fabs(t0) <= pt && std::fabs(t1 - 1) <= pt) return CurveSegmentLength(seg);
  if (std::fabs(t0) <= pt && std::fabs(t1 - 2) <= pt)
    return CurveSegmentLength(seg) + CurveSegmentLength(comp);
  if (t1 >= 1 && t0 <= 1) return PartLength(seg, t0, 1) + PartLength(comp, 0, t1 - 1);
  if (t0 > 1) return PartLength(comp, t0 - 1, t1 - 1);
  return PartLength(seg, t0, t1);
}

bool CurveArcParamNear(const CurveArcData* arc, double tMin, double tMax, const CurvePoint* p,
                       double tolerance, double* t, double* distance) {
  const double tol = g_dCurveTol;
  if (arc->m_bZeroRadius) {
    CurvePoint c;
    ZeroCentre(arc, &c);
    *t = 0.5;
    if (CurveDistL1(p, &c) > tolerance) return false;
    if (distance) *distance = CurveDist(p, &c);
    return true;
  }
  double tt, dd;
  // The stored arc is tried first and a hit ends the search, even if the complement is nearer. The
  // complement is tried when the range reaches beyond 1.
  if (CurveSegmentNearPoint(CurveArcSegment(arc), p, tolerance, &tt, &dd) && tt >= tMin - tol &&
      tt <= tMax + tol) {
    *t = tt;
    if (distance) *distance = dd;
    return true;
  }
  double comp[5];
  if (tMax > 1 + tol && Complement(arc, comp) &&
      CurveSegmentNearPoint(comp, p, tolerance, &tt, &dd) && tt + 1 >= tMin - tol &&
      tt + 1 <= tMax + tol) {
    *t = tt + 1;
    if (distance) *distance = dd;
    return true;
  }
  return false;
}

bool CurveArcParamOfPoint(const CurveArcData* arc, double tMin, double tMax, const CurvePoint* p,
                          double* t, CurvePoint* foot) {
  const double tol = g_dCurveTol;
  const CurveSegment* seg = CurveArcSegment(arc);
  double t1 = 0.0, t2 = 0.0;
  CurvePoint f1, f2;
  bool ok1 = false, ok2 = false;
  // Within the stored arc a found foot decides the result, and *t and foot are written even if the
  // parameter then misses the range.
  if (tMax <= 1) {
    if (CurveSegmentPointParam(seg, p, &t1, &f1)) {
      *t = t1;
      if (foot) *foot = f1;
      return t1 >= tMin - tol && t1 <= tMax + tol;
    }
  } else {
    if (tMin < 1 && CurveSegmentPointParam(seg, p, &t1, &f1) && t1 >= tMin - tol &&
        t1 <= tMax + tol)
      ok1 = true;
    double comp[5];
    // The test on t2 excludes the far end of the complement, which is the start point again; it is
    // thus reported as parameter 0 and not as 2.
    if (Complement(arc, comp) && CurveSegmentPointParam(comp, p, &t2, &f2) &&
        t2 + 1 >= tMin - tol && t2 + 1 <= tMax + tol && t2 <= 1 - tol)
      ok2 = true;
    if (ok1 && ok2) {
      // A point can project onto both parts of the circle, so the nearer foot wins.
      if (CurveDist(&f2, p) < CurveDist(&f1, p)) ok1 = false;
      else ok2 = false;
    }
    if (ok1) {
      *t = t1;
      if (foot) *foot = f1;
      return true;
    }
    if (ok2) {
      *t = t2 + 1;
      if (foot) *foot = f2;
      return true;
    }
  }
  // The centre itself projects onto every point of the arc.
  CurvePoint c;
  if (CurveSegmentCenter(seg, &c) && std::fabs(p->m_dX - c.m_dX) <= g_dCurvePointTol &&
      std::fabs(p->m_dY - c.m_dY) <= g_dCurvePointTol) {
    *t = (tMin + tMax) / 2;
    if (foot) CurveArcPointTangent(arc, *t, foot, nullptr);
    return true;
  }
  return false;
}

// The candidates are the centre plus and minus the radius along the axis, kept if they fall within
// the range. Marks are 1 for the maximum and -1 for the minimum. The records are allocated here
// and stay in the list.
int CurveArcAxisExtremes(const CurveArcData* arc, double tMin, double tMax, int axis,
                         CurveList* list) {
  CurvePoint c;
  if (arc->m_bZeroRadius || !CurveSegmentCenter(CurveArcSegment(arc), &c)) return 0;
  double r = CurveSegmentRadius(CurveArcSegment(arc));
  int added = 0;
  for (int side = 0; side < 2; ++side) {
    double sign = side == 0 ? 1.0 : -1.0;
    CurvePoint p = c;
    if (axis == 0) p.m_dX += sign * r;
    else p.m_dY += sign * r;
    double t;
    if (!CurveArcParamOfPoint(arc, tMin, tMax, &p, &t, nullptr)) continue;
    auto* rec = static_cast<CurveExtremum*>(CurveAlloc(sizeof(CurveExtremum)));
    if (!rec || !CurveListAppend(list, rec)) {
      // The record that failed is freed, then the ones added by this call are taken off the tail,
      // so earlier list entries survive and -1 reports the failure.
      CurveFree(rec);
      for (int i = 0; i < added; ++i) {
        CurveFree(CurveListLastData(list));
        CurveListRemoveTail(list);
      }
      return -1;
    }
    rec->m_dParam = t;
    rec->m_nSegment = t > 1 ? 1 : 0;
    rec->m_dValue = axis == 0 ? p.m_dX : p.m_dY;
    rec->m_nMark = side == 0 ? 1 : -1;
    ++added;
  }
  return added;
}

CurveArcData* CurveArcDataComplement(const CurveArcData* src, CurveArcData* dst) {
  double comp[5];
  if (!Complement(src, comp)) return nullptr;
  // The flag is saved before writing, so src and dst may be the same arc. A straight arc gives
  // null and leaves dst unchanged.
  uint8_t flag = src->m_bZeroRadius;
  CurveSegmentCopy(comp, CurveArcSegment(dst));
  dst->m_bZeroRadius = flag;
  return dst;
}

CurveArcData* CurveArcDataReverse(const CurveArcData* src, CurveArcData* dst) {
  uint8_t flag = src->m_bZeroRadius;
  CurveSegmentReverse(CurveArcSegment(src), CurveArcSegment(dst));
  dst->m_bZeroRadius = flag;
  return dst;
}

CurveArcData* CurveArcDataNegate(CurveArcData* arc) {
  // The ends stay, so the arc flips to the other side of its chord.
  arc->m_dBulge = -arc->m_dBulge;
  return arc;
}

double CurveArcDataRadius(const CurveArcData* arc) {
  return arc->m_bZeroRadius ? 0.0 : CurveSegmentRadius(CurveArcSegment(arc));
}
double CurveArcDataSweep(const CurveArcData* arc, double t0, double t1) {
  return arc->m_bZeroRadius ? 0.0 : CurveSegmentSweepRange(CurveArcSegment(arc), t0, t1);
}
double CurveArcDataAngleAt(const CurveArcData* arc, double t) {
  return arc->m_bZeroRadius ? 0.0 : CurveSegmentAngleAt(CurveArcSegment(arc), t);
}
double CurveArcDataParamAtAngle(const CurveArcData* arc, double angle) {
  return arc->m_bZeroRadius ? 0.0 : CurveSegmentParamAtAngle(CurveArcSegment(arc), angle);
}
int CurveArcDataDirection(const CurveArcData* arc) {
  // Zero marks an arc without direction, distinct from the 1 and -1 of ordinary arcs.
  if (arc->m_bZeroRadius) return 0;
  return arc->m_dBulge > 0 ? 1 : -1;
}
double CurveArcDataBulge(const CurveArcData* arc) { return arc->m_bZeroRadius ? 0.0 : arc->m_dBulge; }

bool CurveArcDataCurvature(const CurveArcData* arc, double* out) {
  // A point has no finite curvature, so *out stays untouched; a straight arc succeeds with 0.
  if (arc->m_bZeroRadius) return false;
  *out = CurveSegmentCurvature(CurveArcSegment(arc));
  return true;
}

double CurveArcDataStartAngle(const CurveArcData* arc) {
  CurvePoint c;
  if (!CurveSegmentCenter(CurveArcSegment(arc), &c)) return 0.0;
  CurvePoint v = Pt(arc->m_ptStart.m_dX - c.m_dX, arc->m_ptStart.m_dY - c.m_dY);
  return CurveVecAngle(&v);
}

CurvePoint* CurveArcDataCenter(const CurveArcData* arc, CurvePoint* out) {
  return CurveSegmentCenter(CurveArcSegment(arc), out);
}

bool CurveArcCenterFromTangent(const CurvePoint* start, const CurvePoint* end,
                               const CurvePoint* tangent, CurvePoint* out) {
  CurvePoint d;
  CurveVecSub(end, start, &d);
  if (CurveVecIsZero(&d) || CurveVecIsZero(tangent)) return false;
  // The centre lies on the normal of the tangent at start, at equal distance
  // from start and end.
  CurvePoint n = Pt(-tangent->m_dY, tangent->m_dX);
  double den = 2 * CurveVecDot(&n, &d);
  if (std::fabs(den) <= g_dCurveTol) return false;
  // Equal distance from both ends requires k = |d|²/(2·n·d). Start (0,0), end (1,1) and tangent
  // (1,0) give n = (0,1), k = 2/2 = 1 and the centre (0,1). An end on the tangent line makes the
  // divisor vanish.
  double k = CurveVecDot(&d, &d) / den;
  out->m_dX = start->m_dX + k * n.m_dX;
  out->m_dY = start->m_dY + k * n.m_dY;
  return true;
}

bool CurveArcDataIsZeroRadius(const CurveArcData* arc) { return arc->m_bZeroRadius != 0; }

// Gives the ends and bulge of a parameter range; each output may be null. A zero-radius arc fails
// and writes nothing.
bool CurveArcDataSegment(const CurveArcData* arc, double t0, double t1, CurvePoint* start,
                         CurvePoint* end, double* bulge) {
  if (arc->m_bZeroRadius) return false;
  CurvePoint a, b;
  CurveArcPointTangent(arc, t0, &a, nullptr);
  CurveArcPointTangent(arc, t1, &b, nullptr);
  if (start) *start = a;
  if (end) *end = b;
  if (bulge) *bulge = CurveSubArcBulge(arc->m_dBulge, t0, t1);
  return true;
}

CurveBox* CurveArcBox(const CurveArcData* arc, double t0, double t1, CurveBox* box) {
  CurvePoint c;
  if (arc->m_bZeroRadius) {
    ZeroCentre(arc, &c);
    return CurveBoxInit(box, &c);
  }
  const CurveSegment* seg = CurveArcSegment(arc);
  // Up to parameter 1 the box is tight. Past it the box of the whole circle is returned, which can
  // be larger than the piece itself.
  if (t1 <= 1 + g_dCurveTol) return CurveSegmentBox(seg, t0, t1, box);
  if (CurveSegmentCenter(seg, &c)) {
    double r = CurveSegmentRadius(seg);
    return CurveBoxFromCenter(box, &c, 2 * r, 2 * r);
  }
  // A straight arc reaching past 1 has no circle, so the box spans the points at both parameters.
  CurvePoint p;
  CurveArcPointTangent(arc, t0, &p, nullptr);
  CurveBoxInit(box, &p);
  CurveArcPointTangent(arc, t1, &p, nullptr);
  return CurveBoxExtend(box, &p);
}
