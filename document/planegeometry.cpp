// Plane-geometry helpers on points of two doubles, the shared result
// point they write and the other program-wide results and state.
#include "document/planegeometry.h"

#include <cmath>

namespace vorplex {

// Holds the program-wide result variables and the angle and distance helpers, which work in
// radians. PointSegmentDistance takes its bearings from DirectionAngle and its lengths from
// PointDistance, then leaves the foot in the shared result point through PolarPoint. The next
// PolarPoint call overwrites that point, so a caller must copy it first.
double g_dResultX = 0.0;
double g_dResultY = 0.0;
double g_dResultDist = 0.0;
int g_nTokenPos = 0;
double g_dImportScale = 0.1;
int g_nImportPass = 0;
int g_nImportPathState = 0;
int g_bResetApertureRemap = 0;

namespace {
constexpr double kThreeHalfPi = 3 * kHalfPi;
}  // namespace

void PolarPoint(double x, double y, double dAngle, double r) {
  g_dResultX = x + r * std::cos(dAngle);
  g_dResultY = y + r * std::sin(dAngle);
}

double SinOfQuotient(double a, double b) { return std::sin(a / b); }

double DirectionAngle(const DPoint& p, const DPoint& q) {
  double dx = q.x - p.x;
  double dy = q.y - p.y;
  if (dx == 0.0 && dy == 0.0) return 0.0;
  if (dx == 0.0) return dy > 0.0 ? kHalfPi : kThreeHalfPi;
  if (dy == 0.0) return dx > 0.0 ? 0.0 : kPi;
  double t = std::atan(dy / dx);
  // A negative slope means the second or fourth quadrant; the shift makes t the angle past that
  // quadrant's starting axis. For (-1, 1), -pi/4 becomes pi/4 and the result is 3 pi/4.
  if (t < 0.0) t += kHalfPi;
  if (dx > 0.0 && dy > 0.0) return t;
  if (dx < 0.0 && dy > 0.0) return t + kHalfPi;
  if (dx < 0.0 && dy < 0.0) return t + kPi;
  return t + kThreeHalfPi;
}

double PointDistance(const DPoint& p, const DPoint& q) {
  double dx = q.x - p.x;
  double dy = q.y - p.y;
  return std::sqrt(dx * dx + dy * dy);
}

double PointSegmentDistance(const DPoint& a, const DPoint& b, const DPoint& p, int nMode) {
  double alpha = DirectionAngle(a, b);
  double beta = DirectionAngle(a, p);
  double theta = std::fabs(beta - alpha);
  double f = PointDistance(a, p);
  double d = std::fabs(std::sin(theta) * f);
  if (nMode != 1) return d;
  double h = PointDistance(a, b);
  double m2 = f * f - d * d;
  double m = std::sqrt(m2 > 0.0 ? m2 : 0.0);
  // Folds the difference across the 0 / 2 pi seam: 6.1 becomes about 0.18. Without it a foot just
  // ahead of a would count as behind it.
  if (theta > kPi) theta = std::fabs(theta - 2.0 * kPi);
  if (theta > kHalfPi || m > h) return 99999999.0;
  PolarPoint(a.x, a.y, alpha, m);
  return d;
}

double MidAngle(double a, double b) {
  if (a < b) {
    // The result is not brought back into [0, 2 pi): 0.1 and 6.1 give 0.1 - 0.1414 = -0.0414.
    double d = b - a;
    if (d > kWrapHalfTurn) d -= kWrapFullTurn;
    return a + d / 2.0;
  }
  if (a > b) {
    double d = a - b;
    if (d > kWrapHalfTurn) d -= kWrapFullTurn;
    return a - d / 2.0;
  }
  return a;
}

}  // namespace vorplex
