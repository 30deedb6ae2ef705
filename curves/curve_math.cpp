// Curve arithmetic: the tolerances, vectors and points, angles and bulges,
// boxes, and line payloads.
#include "curves/curve_math.h"

#include <cmath>

// Rescales the point tolerance along with the base one, so that the ratio between them survives.
// With a base of 0.001 and a point tolerance of 0.01, setting 0.002 gives 0.002 / 0.001 * 0.01 =
// 0.02, still ten times the base. The value must be nonzero, because the next call divides by it.
void CurveSetTolerance(double t) {
  // Must run before g_dCurveTol changes, since it divides by the old value.
  g_dCurvePointTol = t / g_dCurveTol * g_dCurvePointTol;
  g_dCurveTol = t;
  g_dCurveFineTol = t * 0.01;
}

void CurveSetPointTolRatio(double r) { g_dCurvePointTol = r * g_dCurveTol; }
double CurveGetTolerance() { return g_dCurveTol; }
double CurveGetPointTolRatio() { return g_dCurvePointTol / g_dCurveTol; }
bool CurveIsZero(double x) { return std::fabs(x) <= g_dCurvePointTol; }
bool CurveIsZeroParam(double x) { return std::fabs(x) <= g_dCurveTol; }
// Tests each axis on its own, so the accepted region is a square: a vector of 0.9 tolerances on
// both axes counts as zero although its length is about 1.27 tolerances.
bool CurveVecIsZero(const CurvePoint* v) {
  return std::fabs(v->m_dX) <= g_dCurvePointTol && std::fabs(v->m_dY) <= g_dCurvePointTol;
}
// Closeness within a tolerance does not chain: a may equal b and b may equal c while a and c
// differ by nearly two tolerances.
bool CurvePointsEqual(const CurvePoint* a, const CurvePoint* b) {
  return std::fabs(a->m_dX - b->m_dX) <= g_dCurvePointTol &&
         std::fabs(a->m_dY - b->m_dY) <= g_dCurvePointTol;
}
void CurveNoop() {}

namespace {
// Takes the coordinates by value, so callers have finished reading their inputs before out is
// written. That is what lets out be the same point as an input: turning (1, 2) in place with
// CurveVecRightNormal gives (2, -1), not a mix of old and new values.
CurvePoint* Set(CurvePoint* out, double x, double y) {
  out->m_dX = x;
  out->m_dY = y;
  return out;
}
}  // namespace

CurvePoint* CurveVecAdd(const CurvePoint* a, const CurvePoint* b, CurvePoint* out) {
  return Set(out, a->m_dX + b->m_dX, a->m_dY + b->m_dY);
}
CurvePoint* CurveVecSub(const CurvePoint* a, const CurvePoint* b, CurvePoint* out) {
  return Set(out, a->m_dX - b->m_dX, a->m_dY - b->m_dY);
}
CurvePoint* CurveVecNeg(const CurvePoint* v, CurvePoint* out) { return Set(out, -v->m_dX, -v->m_dY); }
CurvePoint* CurveVecScale(const CurvePoint* v, double s, CurvePoint* out) {
  return Set(out, s * v->m_dX, s * v->m_dY);
}
CurvePoint* CurveVecAddScaled(const CurvePoint* p, const CurvePoint* v, double s, CurvePoint* out) {
  return Set(out, p->m_dX + s * v->m_dX, p->m_dY + s * v->m_dY);
}
CurvePoint* CurveVecCombine(const CurvePoint* a, double s, const CurvePoint* b, double t,
                            CurvePoint* out) {
  return Set(out, s * a->m_dX + t * b->m_dX, s * a->m_dY + t * b->m_dY);
}
CurvePoint* CurveVecAdd2Scaled(const CurvePoint* p, const CurvePoint* a, double s,
                               const CurvePoint* b, double t, CurvePoint* out) {
  return Set(out, p->m_dX + s * a->m_dX + t * b->m_dX, p->m_dY + s * a->m_dY + t * b->m_dY);
}
// The weights (1 - t) and t give a itself at t = 0 and b itself at t = 1, without the rounding
// that a + t * (b - a) can leave at the far end.
CurvePoint* CurveVecLerp(const CurvePoint* a, const CurvePoint* b, double t, CurvePoint* out) {
  return Set(out, (1 - t) * a->m_dX + t * b->m_dX, (1 - t) * a->m_dY + t * b->m_dY);
}
CurvePoint* CurveVecMidpoint(const CurvePoint* a, const CurvePoint* b, CurvePoint* out) {
  return Set(out, (a->m_dX + b->m_dX) / 2, (a->m_dY + b->m_dY) / 2);
}
// The right-hand normal of (x, y) is (y, -x), so along v = (1, 0) a positive s moves the point
// towards negative y. The shift is s times the length of v, which makes s a distance only for a
// unit vector.
CurvePoint* CurveVecAddRightNormal(const CurvePoint* p, const CurvePoint* v, double s,
                                   CurvePoint* out) {
  return Set(out, p->m_dX + s * v->m_dY, p->m_dY - s * v->m_dX);
}
CurvePoint* CurveVecRightNormal(const CurvePoint* v, CurvePoint* out) {
  return Set(out, v->m_dY, -v->m_dX);
}
double CurveVecDot(const CurvePoint* a, const CurvePoint* b) {
  return a->m_dX * b->m_dX + a->m_dY * b->m_dY;
}
// Positive when b lies counter-clockwise from a: (1, 0) with (0, 1) gives 1. The side, parallel
// and between tests rest on this sign or size.
double CurveVecCross(const CurvePoint* a, const CurvePoint* b) {
  return a->m_dX * b->m_dY - a->m_dY * b->m_dX;
}
double CurveVecLength(const CurvePoint* v) { return std::hypot(v->m_dX, v->m_dY); }
double CurveVecLengthSq(const CurvePoint* v) { return v->m_dX * v->m_dX + v->m_dY * v->m_dY; }
double CurveVecNormL1(const CurvePoint* v) { return std::fabs(v->m_dX) + std::fabs(v->m_dY); }
double CurveDist(const CurvePoint* a, const CurvePoint* b) {
  return std::hypot(a->m_dX - b->m_dX, a->m_dY - b->m_dY);
}
double CurveDistSq(const CurvePoint* a, const CurvePoint* b) {
  double dx = a->m_dX - b->m_dX, dy = a->m_dY - b->m_dY;
  return dx * dx + dy * dy;
}
double CurveDistL1(const CurvePoint* a, const CurvePoint* b) {
  return std::fabs(a->m_dX - b->m_dX) + std::fabs(a->m_dY - b->m_dY);
}

// Divides by the sum of the absolute coordinates first, so the square root works on values of
// ordinary size however long v is. For (3, 4) the sum is 7, the scaled vector (0.4286, 0.5714) has
// length 0.7143, and the result is (0.6, 0.8). A vector too short to have a direction gives false
// and leaves out unwritten.
bool CurveVecNormalize(const CurvePoint* v, CurvePoint* out) {
  double l1 = std::fabs(v->m_dX) + std::fabs(v->m_dY);
  if (l1 <= g_dCurveTol) return false;
  double x = v->m_dX / l1, y = v->m_dY / l1;
  double len = std::hypot(x, y);
  Set(out, x / len, y / len);
  return true;
}

// Scales so that the absolute coordinates add up to 1, which is not unit length: (3, -1) becomes
// (0.75, -0.25). The cut-off here is the point tolerance, unlike in CurveVecNormalize.
bool CurveVecScaleL1(const CurvePoint* v, CurvePoint* out) {
  double l1 = std::fabs(v->m_dX) + std::fabs(v->m_dY);
  if (l1 <= g_dCurvePointTol) return false;
  Set(out, v->m_dX / l1, v->m_dY / l1);
  return true;
}

// Scales the tolerance by the size of both vectors, so the answer does not depend on their
// lengths. Opposite directions count as parallel, and a zero vector is parallel to everything
// because both sides become 0.
bool CurveVecParallel(const CurvePoint* a, const CurvePoint* b) {
  return CurveVecNormL1(b) * CurveVecNormL1(a) * g_dCurveTol >= std::fabs(CurveVecCross(a, b));
}
double CurveVecSinAngle(const CurvePoint* a, const CurvePoint* b) {
  return CurveVecCross(a, b) / (CurveVecLength(a) * CurveVecLength(b));
}
double CurveVecCosAngle(const CurvePoint* a, const CurvePoint* b) {
  return CurveVecDot(a, b) / (CurveVecLength(a) * CurveVecLength(b));
}
// Cross and dot are the sine and cosine scaled by both lengths, and the common factor drops out of
// the angle. The result runs counter-clockwise from a to b. Neither vector is normalised, so the
// tolerances in CurveAngle2 apply to the raw products.
double CurveVecAngleBetween(const CurvePoint* a, const CurvePoint* b) {
  return CurveAngle2(CurveVecCross(a, b), CurveVecDot(a, b));
}
// Normalises first so that the axis snapping in CurveAngle2 acts on the direction, not on the
// length of v. A vector too short to normalise gives 0.
double CurveVecAngle(const CurvePoint* v) {
  CurvePoint n;
  if (!CurveVecNormalize(v, &n)) return 0.0;
  return CurveAngle2(n.m_dY, n.m_dX);
}
// Asks whether v lies strictly inside the smaller sector between a and b, in whichever turning
// sense leads from a to b. For a = (1, 0) and b = (0, 1), v = (1, 1) gives three positive products
// and passes, while v along a gives 0 and fails. Exactly parallel a and b bound no sector, and
// then v is accepted whatever it is.
bool CurveVecBetween(const CurvePoint* a, const CurvePoint* b, const CurvePoint* v) {
  double ab = CurveVecCross(a, b);
  if (ab > 0) return CurveVecCross(a, v) > 0 && CurveVecCross(v, b) > 0;
  if (ab < 0) return CurveVecCross(a, v) < 0 && CurveVecCross(v, b) < 0;
  return true;
}
CurvePoint* CurveVecRotate(const CurvePoint* v, double angle, CurvePoint* out) {
  return CurveVecRotateCS(v, std::cos(angle), std::sin(angle), out);
}
// Turns counter-clockwise for a positive sine: (1, 0) with cs = 0 and sn = 1 gives (0, 1). The
// pair must satisfy cs * cs + sn * sn = 1, or the vector is scaled as well.
CurvePoint* CurveVecRotateCS(const CurvePoint* v, double cs, double sn, CurvePoint* out) {
  double x = v->m_dX, y = v->m_dY;
  return Set(out, x * cs - y * sn, x * sn + y * cs);
}
CurvePoint* CurvePointRotate(const CurvePoint* p, const CurvePoint* centre, double angle,
                             CurvePoint* out) {
  return CurvePointRotateCS(p, centre, std::cos(angle), std::sin(angle), out);
}
CurvePoint* CurvePointRotateCS(const CurvePoint* p, const CurvePoint* centre, double cs,
                               double sn, CurvePoint* out) {
  double x = p->m_dX - centre->m_dX, y = p->m_dY - centre->m_dY;
  return Set(out, centre->m_dX + x * cs - y * sn, centre->m_dY + x * sn + y * cs);
}
// Mirrors in the line through q perpendicular to n, by taking away twice the distance along n.
// With q at the origin and n = (1, 0), the point (3, 5) has k = 6 and lands on (-3, 5). n must be
// a unit vector.
CurvePoint* CurvePointMirror(const CurvePoint* p, const CurvePoint* q, const CurvePoint* n,
                             CurvePoint* out) {
  double k = 2 * ((p->m_dX - q->m_dX) * n->m_dX + (p->m_dY - q->m_dY) * n->m_dY);
  return Set(out, p->m_dX - k * n->m_dX, p->m_dY - k * n->m_dY);
}
CurvePoint* CurveVecReflect(const CurvePoint* v, const CurvePoint* n, CurvePoint* out) {
  double k = 2 * CurveVecDot(v, n);
  return Set(out, v->m_dX - k * n->m_dX, v->m_dY - k * n->m_dY);
}
// Twice the signed area, positive for counter-clockwise corners: (0, 0), (1, 0), (0, 1) gives 1.
double CurveTriangleArea2(const CurvePoint* a, const CurvePoint* b, const CurvePoint* c) {
  return a->m_dX * b->m_dY - a->m_dY * b->m_dX + b->m_dX * c->m_dY - b->m_dY * c->m_dX +
         a->m_dY * c->m_dX - a->m_dX * c->m_dY;
}
// Drops p onto the infinite line through a and b; t is not clamped to the segment. For a = (0, 0),
// b = (4, 0) and p = (1, 3), t = 4 / 16 = 0.25 and the foot is (1, 0). The points a and b must
// differ, since the squared chord is the divisor.
double CurveProjectParam(const CurvePoint* a, const CurvePoint* b, const CurvePoint* p,
                         CurvePoint* out) {
  double dx = b->m_dX - a->m_dX, dy = b->m_dY - a->m_dY;
  double t = (dx * (p->m_dX - a->m_dX) + dy * (p->m_dY - a->m_dY)) / (dx * dx + dy * dy);
  if (out) Set(out, a->m_dX + t * dx, a->m_dY + t * dy);
  return t;
}
// Gives 1 on the right of the direction v, -1 on the left. With q at the origin and v = (1, 0), p
// = (0, -2) gives h = 2 and so 1. h is the distance times the length of v, so the tolerance is a
// true distance only when v has unit length.
int CurvePointSide(const CurvePoint* p, const CurvePoint* q, const CurvePoint* v) {
  CurvePoint d;
  CurveVecSub(p, q, &d);
  double h = CurveVecCross(&d, v);
  if (h > g_dCurvePointTol) return 1;
  if (h < -g_dCurvePointTol) return -1;
  return 0;
}
// Expresses p in a frame whose unit is the chord itself: u runs along it and v to its left. For a
// = (0, 0), b = (4, 0) and p = (1, 2), u = 4 / 16 = 0.25 and v = 8 / 16 = 0.5. Left is positive
// here, the opposite of CurvePointSide.
void CurveChordCoords(const CurvePoint* a, const CurvePoint* b, const CurvePoint* p, double* u,
                      double* v) {
  CurvePoint h, w;
  CurveVecSub(b, a, &h);
  CurveVecSub(p, a, &w);
  double hh = CurveVecDot(&h, &h);
  *u = CurveVecDot(&h, &w) / hh;
  *v = CurveVecCross(&h, &w) / hh;
}

// Snaps to the axes within the point tolerance, so that rounding noise cannot tip an axis
// direction to one side, and moves negative angles up by a full turn: (x, y) = (1, -1) gives 7/4
// pi.
double CurveAngle2(double y, double x) {
  bool xz = std::fabs(x) <= g_dCurvePointTol;
  bool yz = std::fabs(y) <= g_dCurvePointTol;
  if (xz && yz) return 0.0;
  if (xz) return y > 0 ? kCurvePi / 2 : 3 * kCurvePi / 2;
  if (yz) return x > 0 ? 0.0 : kCurvePi;
  double a = std::atan2(y, x);
  // Angles just below zero, within the tolerance, are left as they are, so they do not jump to
  // nearly a full turn.
  if (a < -g_dCurveTol) a += 2 * kCurvePi;
  return a;
}

double CurveBulgeToAngle(double b) { return 4 * std::atan(b); }
// Gives tan(a / 2) from x = tan(a) without a subtraction that would lose digits near zero. For x =
// 1 it gives 1 / 2.4142 = 0.4142, which turns the bulge of a half circle into that of a quarter
// circle.
double CurveTanHalf(double x) { return x / (std::sqrt(x * x + 1) + 1); }

// The bulge of the part from t0 to t1 of an arc with bulge b. It is the half-angle formula of
// CurveTanHalf with the fraction cleared. The whole range gives b back; b = 1 from 0 to 0.5 gives
// 1 / (sqrt(2) + 1) = 0.4142. Swapping t0 and t1 flips the sign.
double CurveSubArcBulge(double b, double t0, double t1) {
  double d = 2 * t0 - 1, g = 2 * t1 - 1, f = b * b;
  return b * (g - d) / (std::sqrt((d * d * f + 1) * (g * g * f + 1)) + d * g * f + 1);
}

// Turns a position s inside the piece t0..t1 into a parameter of the whole arc. The arc parameter
// does not run evenly with angle, hence the weights: for b = 1, t0 = 0, t1 = 0.5 and s = 0.5 the
// result is 0.293, the middle of the piece by angle, where a plain average would give 0.25. With b
// = 0 the weights are equal and the blend is linear.
double CurveArcParamBlend(double b, double s, double t0, double t1) {
  double w0 = std::sqrt((2 * t0 - 1) * (2 * t0 - 1) * b * b + 1);
  double w1 = std::sqrt((2 * t1 - 1) * (2 * t1 - 1) * b * b + 1);
  return ((1 - s) / w0 * t0 + s / w1 * t1) / ((1 - s) / w0 + s / w1);
}

// Finds the parameter reached after turning by the angle from the arc's start. For b = 1 half a
// turn gives 1 and a quarter turn gives 0.5. b is a divisor, so a straight segment must be handled
// by the caller.
double CurveBulgeParamAtAngle(double angle, double b) {
  double a = angle / 2;
  return (b * b + 1) * std::sin(a) / (2 * b * (b * std::sin(a) + std::cos(a)));
}

// The reverse of CurveBulgeParamAtAngle, passing the sine and cosine of the turned angle to
// CurveAngle2. For b = 1 and t = 0.5 they are 1 and 0, a quarter turn. With b = -1 the sine is -1
// and the result is 3/2 pi, because the angle is reported counter-clockwise.
double CurveBulgeAngleAtParam(double t, double b) {
  double e = 1 - 2 * t, f = b * b, g = (f + 1) * (f * e * e + 1);
  return CurveAngle2(4 * t * b * (e * f + 1) / g, 1 - 8 * t * t * f / g);
}

CurveParam* CurveParamSetSegment(CurveParam* param) {
  param->m_nSegment = static_cast<int32_t>(std::trunc(param->m_dT));
  return param;
}

CurveBox* CurveBoxInit(CurveBox* box, const CurvePoint* p) {
  box->m_dMinX = box->m_dMaxX = p->m_dX;
  box->m_dMinY = box->m_dMaxY = p->m_dY;
  return box;
}
// The else branches rely on min <= max, under which a coordinate cannot fall outside both limits.
CurveBox* CurveBoxExtend(CurveBox* box, const CurvePoint* p) {
  if (p->m_dX < box->m_dMinX) box->m_dMinX = p->m_dX;
  else if (p->m_dX > box->m_dMaxX) box->m_dMaxX = p->m_dX;
  if (p->m_dY < box->m_dMinY) box->m_dMinY = p->m_dY;
  else if (p->m_dY > box->m_dMaxY) box->m_dMaxY = p->m_dY;
  return box;
}
CurveBox* CurveBoxFromPoints(const CurvePoint* points, int n, CurveBox* out) {
  if (n <= 0) return out;
  CurveBoxInit(out, &points[0]);
  for (int i = 1; i < n; ++i) CurveBoxExtend(out, &points[i]);
  return out;
}
CurveBox* CurveBoxUnion(CurveBox* box, const CurveBox* other) {
  if (other->m_dMinX < box->m_dMinX) box->m_dMinX = other->m_dMinX;
  if (other->m_dMinY < box->m_dMinY) box->m_dMinY = other->m_dMinY;
  if (other->m_dMaxX > box->m_dMaxX) box->m_dMaxX = other->m_dMaxX;
  if (other->m_dMaxY > box->m_dMaxY) box->m_dMaxY = other->m_dMaxY;
  return box;
}
// Works in a local box so that out may be the same box as a or b.
CurveBox* CurveBoxUnionTo(const CurveBox* a, const CurveBox* b, CurveBox* out) {
  CurveBox t = *a;
  CurveBoxUnion(&t, b);
  *out = t;
  return out;
}
CurveBox* CurveBoxCopy(const CurveBox* src, CurveBox* dst) {
  *dst = *src;
  return dst;
}
// A negative m shrinks the box, and one beyond half the width or height turns min and max round.
CurveBox* CurveBoxInflate(CurveBox* box, double m) {
  box->m_dMinX -= m;
  box->m_dMinY -= m;
  box->m_dMaxX += m;
  box->m_dMaxY += m;
  return box;
}
CurveBox* CurveBoxFromCenter(CurveBox* box, const CurvePoint* centre, double w, double h) {
  double cx = centre ? centre->m_dX : 0.0, cy = centre ? centre->m_dY : 0.0;
  double hw = std::fabs(w) / 2, hh = std::fabs(h) / 2;
  box->m_dMinX = cx - hw;
  box->m_dMaxX = cx + hw;
  box->m_dMinY = cy - hh;
  box->m_dMaxY = cy + hh;
  return box;
}
CurvePoint* CurveBoxCenter(const CurveBox* box, CurvePoint* out) {
  return Set(out, (box->m_dMinX + box->m_dMaxX) / 2, (box->m_dMinY + box->m_dMaxY) / 2);
}
double CurveBoxWidth(const CurveBox* box) { return std::fabs(box->m_dMaxX - box->m_dMinX); }
double CurveBoxHeight(const CurveBox* box) { return std::fabs(box->m_dMaxY - box->m_dMinY); }
bool CurveBoxContains(const CurveBox* box, const CurvePoint* p, double m) {
  return box->m_dMinX - m <= p->m_dX && p->m_dX <= box->m_dMaxX + m && box->m_dMinY - m <= p->m_dY &&
         p->m_dY <= box->m_dMaxY + m;
}
// The margin m is the whole gap allowed between the boxes, not a margin for each of them. Boxes
// ending at 1 and starting at 1.5 overlap with m = 0.5, because touching counts.
bool CurveBoxesOverlapBy(const CurveBox* a, const CurveBox* b, double m) {
  if (b->m_dMinX - m > a->m_dMaxX || a->m_dMinX - m > b->m_dMaxX) return false;
  if (b->m_dMinY - m > a->m_dMaxY || a->m_dMinY - m > b->m_dMaxY) return false;
  return true;
}
bool CurveBoxesOverlap(const CurveBox* a, const CurveBox* b) {
  return CurveBoxesOverlapBy(a, b, g_dCurvePointTol);
}
bool CurveBoxesOverlapMargin(const CurveBox* a, const CurveBox* b, double m) {
  return CurveBoxesOverlapBy(a, b, m + g_dCurvePointTol);
}
// Two points are enough because a straight line has its extremes at its ends; t0 may be larger
// than t1.
CurveBox* CurveLineBox(const CurveLineData* line, double t0, double t1, CurveBox* box) {
  CurvePoint p;
  CurveVecLerp(&line->m_ptStart, &line->m_ptEnd, t0, &p);
  CurveBoxInit(box, &p);
  CurveVecLerp(&line->m_ptStart, &line->m_ptEnd, t1, &p);
  return CurveBoxExtend(box, &p);
}

void CurveLineEval(const CurveLineData* line, double t, int order, CurvePoint* out) {
  if (order < 0) return;
  CurveVecLerp(&line->m_ptStart, &line->m_ptEnd, t, &out[0]);
  if (order >= 1) CurveVecSub(&line->m_ptEnd, &line->m_ptStart, &out[1]);
  for (int k = 2; k <= order; ++k) Set(&out[k], 0.0, 0.0);
}
void CurveLinePointTangent(const CurveLineData* line, double t, CurvePoint* point,
                           CurvePoint* tangent) {
  if (point) CurveVecLerp(&line->m_ptStart, &line->m_ptEnd, t, point);
  if (tangent) CurveVecSub(&line->m_ptEnd, &line->m_ptStart, tangent);
}
// Falls back to t = 0, with the start as the foot, when the line is shorter than the point
// tolerance on both axes, where the division would be meaningless.
double CurveLineParamOfPoint(const CurveLineData* line, const CurvePoint* p, CurvePoint* foot) {
  CurvePoint d, w;
  CurveVecSub(&line->m_ptEnd, &line->m_ptStart, &d);
  CurveVecSub(p, &line->m_ptStart, &w);
  double t = 0.0;
  if (std::fabs(d.m_dX) > g_dCurvePointTol || std::fabs(d.m_dY) > g_dCurvePointTol)
    t = CurveVecDot(&w, &d) / CurveVecDot(&d, &d);
  if (foot) CurveVecAddScaled(&line->m_ptStart, &d, t, foot);
  return t;
}
// A positive distance moves the line to its right: (0, 0) to (10, 0) moved by 2 ends up at y = -2.
CurveLineData* CurveLineOffset(const CurveLineData* src, double distance, CurveLineData* dst) {
  CurvePoint d, u;
  CurveVecSub(&src->m_ptEnd, &src->m_ptStart, &d);
  if (!CurveVecNormalize(&d, &u)) u = d;
  // Copies the ends first, so that dst may be src.
  CurvePoint s = src->m_ptStart, e = src->m_ptEnd;
  CurveVecAddRightNormal(&s, &u, distance, &dst->m_ptStart);
  CurveVecAddRightNormal(&e, &u, distance, &dst->m_ptEnd);
  return dst;
}
double CurveLineLength(const CurveLineData* line, double t0, double t1) {
  return CurveDist(&line->m_ptEnd, &line->m_ptStart) * (t1 - t0);
}
double CurveLineSpanL1(const CurveLineData* line) {
  return line ? CurveDistL1(&line->m_ptStart, &line->m_ptEnd) : 0.0;
}
CurveLineData* CurveLineReverse(const CurveLineData* src, CurveLineData* dst) {
  CurvePoint s = src->m_ptStart;
  dst->m_ptStart = src->m_ptEnd;
  dst->m_ptEnd = s;
  return dst;
}
bool CurveLineSegment(const CurveLineData* line, double t0, double t1, CurvePoint* start,
                      CurvePoint* end, double* bulge) {
  CurvePoint a, b;
  CurveVecLerp(&line->m_ptStart, &line->m_ptEnd, t0, &a);
  CurveVecLerp(&line->m_ptStart, &line->m_ptEnd, t1, &b);
  if (start) *start = a;
  if (end) *end = b;
  if (bulge) *bulge = 0.0;
  return true;
}
// The block comes straight from CurveAlloc and is not counted by the line pool. Handing it to
// CurveLineDataFree would lower that pool's live count for a block it did not give out;
// CurveFreeBlock is its counterpart.
CurveLineData* CurveLineDataFromPoints(const CurvePoint* p, const CurvePoint* q) {
  auto* line = static_cast<CurveLineData*>(CurveAlloc(sizeof(CurveLineData)));
  if (!line) return nullptr;
  line->m_ptStart = *p;
  line->m_ptEnd = *q;
  return line;
}
void CurveFreeBlock(void* block) { CurveFree(block); }
