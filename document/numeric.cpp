// Numeric and arc helpers of the document: rounding, tolerances, angle
// differences, the two arc forms, arc-end searches, path tests and the
// abort poll.  They read and write no document data; results that are
// points go to g_dResultX / g_dResultY.
#include <cmath>

#include "document/orvanedoc.h"
#include "platform/ui/uihost.h"

namespace vorplex {

namespace {
// Both users compare with a strict less-than, so vertices exactly 100 micro-inch (0.1 mil) apart
// already count as separate.
constexpr double kCoincident = 100.0;  // micro-inch

DPoint VertexAt(const COrvaneBeam* b, int i) { return DPoint(b->m_pVertices[i]); }
// Tested before a path's vertices are read, so a null object or an empty path gives the caller's
// neutral result.
bool HasVertices(const COrvaneBeam* b) { return b && b->m_pVertices && b->m_nVertices > 0; }
}  // namespace

bool PollAbortKey() {
  // The key press is consumed even when the question is then answered with No.
  if (!ui::Host().TakeKeyPress()) return false;
  return ui::AfxMessageBox("Do you wish to abort?", ui::MB_YESNO) == ui::IDYES;
}

double COrvaneDoc::CalcDistance(const DPoint& p, const DPoint& q) const { return PointDistance(p, q); }
double COrvaneDoc::CalcAngle(const DPoint& p, const DPoint& q) const { return DirectionAngle(p, q); }
void COrvaneDoc::CalcPolarPoint(double x, double y, double dAngle, double dRadius) const {
  PolarPoint(x, y, dAngle, dRadius);
}
double COrvaneDoc::CalcSegmentDistance(const DPoint& a, const DPoint& b, const DPoint& p, int nMode) const {
  return PointSegmentDistance(a, b, p, nMode);
}
// The result globals are shared by the helpers, so read them before another call that stores a
// point.
double COrvaneDoc::GetResultX() const { return g_dResultX; }
double COrvaneDoc::GetResultY() const { return g_dResultY; }
double COrvaneDoc::GetResultDistance() const { return g_dResultDist; }
double COrvaneDoc::GetResultExtra() const { return 0.0; }
// a is the hypotenuse; when b is the longer one, the root of a negative number gives NaN.
double COrvaneDoc::CathetusLength(double a, double b) const { return std::sqrt(a * a - b * b); }
double COrvaneDoc::Hypotenuse(double a, double b) const { return std::sqrt(a * a + b * b); }

double COrvaneDoc::PolylineLength(const COrvaneBeam* pBeam) const {
  if (!HasVertices(pBeam)) return 0.0;
  double total = 0.0;
  // Sums straight chords; bulges are not considered, so an arc counts only through its stored
  // vertices.
  for (int i = 1; i < pBeam->m_nVertices; ++i) total += PointDistance(VertexAt(pBeam, i - 1), VertexAt(pBeam, i));
  return total;
}

int COrvaneDoc::RoundNearest(double x) const {
  // The fraction, as fmod(x, 1.0) gives it: the difference is exact.
  double f = x - std::trunc(x);
  // The cast drops the fraction, and an exact half stays dropped: 2.5 gives 2 and -2.5 gives -2,
  // while 2.6 gives 3 and -2.6 gives -3. x must fit an int.
  int n = static_cast<int>(x);
  if (f > 0.5) return n + 1;
  if (f < 0.0 && std::fabs(f) > 0.5) return n - 1;
  return n;
}

// The comparison is strict, so a tolerance of 0 rejects even equal values; the rectangle tests
// inherit this.
bool COrvaneDoc::NearlyEqual(double a, double b, double dTol) const { return std::fabs(a - b) < dTol; }

bool COrvaneDoc::RectsMatch(const CRect& a, const CRect& b, int nTol) const {
  return NearlyEqual(a.left, b.left, nTol) && NearlyEqual(a.top, b.top, nTol) &&
         NearlyEqual(a.right, b.right, nTol) && NearlyEqual(a.bottom, b.bottom, nTol);
}

bool COrvaneDoc::RectCentersMatch(const CRect& a, const CRect& b, int nTol) const {
  // Integer halving drops half a mil: edges 1 and 2 have their centre at 1.
  int ax = (a.left + a.right) / 2, ay = (a.top + a.bottom) / 2;
  int bx = (b.left + b.right) / 2, by = (b.top + b.bottom) / 2;
  return NearlyEqual(ax, bx, nTol) && NearlyEqual(ay, by, nTol);
}

bool COrvaneDoc::PointsWithin(const DPoint& p, const DPoint& q, double dTol) const {
  return PointDistance(p, q) < dTol;
}

bool COrvaneDoc::PointsWithinXY(double x1, double y1, double x2, double y2, double dTol) const {
  return PointsWithin(DPoint(x1, y1), DPoint(x2, y2), dTol);
}

// Signed turn from a to b, positive when b is ahead. Only one full turn is taken off, so the
// angles must lie within one turn of each other.
double COrvaneDoc::AngleDifference(double a, double b) const {
  if (a < b) {
    double d = b - a;
    if (d > kWrapHalfTurn) d -= kWrapFullTurn;
    return d;
  }
  if (a > b) {
    double d = a - b;
    if (d > kWrapHalfTurn) return kWrapFullTurn - d;
    return -d;
  }
  return 0.0;
}

double COrvaneDoc::ArcBulge(const DPoint& start, const DPoint& end, const DPoint& centre, int nDir) const {
  double chord = PointDistance(start, end);
  double r = PointDistance(centre, start);
  // Runs before the full-circle return so that the result point is set in that case too.
  PolarPoint(start.x, start.y, DirectionAngle(start, end), chord * 0.5);
  DPoint mid(g_dResultX, g_dResultY);
  // A full circle (start on end) has no chord to measure: its bulge would
  // be infinite.  InterpolateArc splits such arcs into two half arcs; here
  // the half-circle value of the arc's sense is returned.
  if (chord == 0.0) return nDir == kArcClockwise ? -1.0 : 1.0;
  double aS = DirectionAngle(centre, start);
  double aE = DirectionAngle(centre, end);
  double sweep;
  // Equal end angles fall into the second branch of either sense and count as a full turn.
  if (nDir == kArcCounterClockwise)
    sweep = aE > aS ? aE - aS : 2.0 * kPi - (aS - aE);
  else
    sweep = aS > aE ? aS - aE : 2.0 * kPi - (aE - aS);
  double cm = PointDistance(centre, mid);
  // Past a half turn the centre lies between chord and arc, so its distance is added. For radius
  // 1, a quarter arc has chord 1.414 and sagitta 0.293, bulge 0.414; the three-quarter arc has
  // sagitta 1.707, bulge 2.414.
  double sagitta = sweep > kPi ? r + cm : r - cm;
  double bulge = 2.0 * sagitta / chord;
  return nDir == kArcClockwise ? -bulge : bulge;
}

void COrvaneDoc::ArcCenterFromBulge(const DPoint& start, const DPoint& end, double dBulge) const {
  double a = DirectionAngle(start, end);
  double h = PointDistance(start, end) / 2.0;
  PolarPoint(start.x, start.y, a, h);
  if (dBulge == 0.0) {
    // A straight segment has no centre: the chord's midpoint stays.
    return;
  }
  double s = dBulge * h;
  // s is the signed sagitta and t the signed distance from chord to centre. With h = 1 and bulge
  // 0.414, t is 1 and the radius 1.414.
  double t = (h / dBulge - s) / 2.0;
  double radius = std::fabs(t + s);
  double phi = std::atan2(std::fabs(t), h);
  double dir = 0.0;
  // The centre lies left of the chord for a positive bulge up to 1 and crosses to the right beyond
  // it; negative bulges mirror this. From (0,0) to (2,0), bulge 0.414 gives (1,1) and bulge 2
  // gives (1,-0.75).
  if (dBulge > 0.0 && dBulge <= 1.0)
    dir = a + phi;
  else if (dBulge < 0.0 && dBulge >= -1.0)
    dir = a - phi;
  else if (dBulge > 1.0)
    dir = a - phi;
  else
    dir = a + phi;
  PolarPoint(start.x, start.y, dir, radius);
}

int COrvaneDoc::FindArcEnd(const COrvaneBeam* pBeam, int nFrom) const {
  if (!HasVertices(pBeam)) return 0;
  for (int i = nFrom < 0 ? 0 : nFrom; i < pBeam->m_nVertices; ++i) {
    if (pBeam->m_pVertices[i].m_nArcFlag == 2) {
      g_dResultX = pBeam->m_pVertices[i].m_dX;
      g_dResultY = pBeam->m_pVertices[i].m_dY;
      return i;
    }
  }
  // 0 also stands for nothing found; the result point then keeps its earlier value.
  return 0;
}

int COrvaneDoc::FindArcStart(const COrvaneBeam* pBeam, int nFrom) const {
  if (!HasVertices(pBeam)) return 0;
  int k = nFrom - 1;
  if (k >= pBeam->m_nVertices) k = pBeam->m_nVertices - 1;
  for (; k > 0; --k) {
    // The index returned is the vertex before the run of flag 1, but the result point is the run's
    // first vertex. With flags 0,0,1,1,2 and nFrom 4, it returns 1 and stores vertex 2.
    if (pBeam->m_pVertices[k].m_nArcFlag != 1) {
      int first = k + 1 < pBeam->m_nVertices ? k + 1 : k;
      g_dResultX = pBeam->m_pVertices[first].m_dX;
      g_dResultY = pBeam->m_pVertices[first].m_dY;
      return k;
    }
  }
  g_dResultX = pBeam->m_pVertices[0].m_dX;
  g_dResultY = pBeam->m_pVertices[0].m_dY;
  return 0;
}

bool COrvaneDoc::IsPolylineClosed(const COrvaneBeam* pBeam) const {
  if (!HasVertices(pBeam) || pBeam->m_nVertices < 4) return false;
  return PointsWithin(VertexAt(pBeam, 0), VertexAt(pBeam, pBeam->m_nVertices - 1), kCoincident);
}

bool COrvaneDoc::IsCircleOfTwoArcs(const COrvaneBeam* pBeam) const {
  if (!IsPolylineClosed(pBeam)) return false;
  const ImportVertex* v = pBeam->m_pVertices;
  int n = pBeam->m_nVertices;
  if (v[0].m_nArcFlag != 0 || v[1].m_nArcFlag != 1) return false;
  double b1 = v[1].m_dBulge;
  if (v[n - 1].m_nArcFlag != 2 || v[n - 2].m_nArcFlag != 1) return false;
  double b2 = v[n - 2].m_dBulge;
  // The bulges are compared with their signs, so both arcs must turn the same way.
  return NearlyEqual(b1, b2, 0.001) && NearlyEqual(std::fabs(b1), 1.0, 0.001);
}

bool COrvaneDoc::IsZeroLengthPath(const COrvaneBeam* pBeam) const {
  if (!HasVertices(pBeam) || pBeam->m_nVertices < 2) return false;
  // Each step is tested on its own, so many short steps may add up to more than the tolerance.
  for (int i = 1; i < pBeam->m_nVertices; ++i)
    if (!PointsWithin(VertexAt(pBeam, i - 1), VertexAt(pBeam, i), kCoincident)) return false;
  return true;
}

int COrvaneDoc::CountPathSegments(const COrvaneBeam* pBeam) const {
  if (!HasVertices(pBeam) || pBeam->m_nVertices < 2) return 0;
  int n = 0;
  for (int i = 0; i < pBeam->m_nVertices; ++i)
    if (pBeam->m_pVertices[i].m_nArcFlag == 0) ++n;
  // A flag 0 vertex counts as the start of a segment, but the last vertex starts none: flags 0,0,0
  // give 2.
  if (pBeam->m_pVertices[pBeam->m_nVertices - 1].m_nArcFlag == 0) --n;
  return n;
}

}  // namespace vorplex
