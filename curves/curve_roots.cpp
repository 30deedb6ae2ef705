// Root solvers, rational and offset derivatives, and small helpers over
// arrays of doubles.
#include "curves/curve_roots.h"

#include <cmath>

// Solves a·x + b = 0 and writes *root in the one-root case alone. With a = 2 and b = -1 the root
// is 0.5; a near-zero a gives 0 for a contradiction or -1 when b vanishes too. mult may be null.
int LinearRoot(double a, double b, double* root, int* mult) {
  if (mult) *mult = 0;
  if (std::fabs(a) > g_dCurvePointTol) {
    if (mult) *mult = 1;
    *root = -b / a;
    return 1;
  }
  return std::fabs(b) > g_dCurvePointTol ? 0 : -1;
}

int QuadraticRoots(double a, double b, double c, double roots[2], int mult[2]) {
  const double tol = g_dCurveTol;
  mult[0] = mult[1] = 0;
  // Dividing by the sum of magnitudes makes the later tolerance tests independent of scale. x² -
  // 3x + 2 becomes 1/6, -1/2, 1/3 with the same roots. The zero test comes first because it guards
  // the division.
  double s = std::fabs(a) + std::fabs(b) + std::fabs(c);
  if (s <= g_dCurvePointTol) return -1;
  a /= s;
  b /= s;
  c /= s;
  if (std::fabs(a) <= tol) return LinearRoot(b, c, &roots[0], &mult[0]);
  if (std::fabs(b) <= tol) {
    if (std::fabs(c) <= tol) {
      roots[0] = 0.0;
      mult[0] = 2;
      return 1;
    }
    // Here a·x² = -c, so equal signs of a and c leave no real root.
    if ((c > 0) == (a > 0)) return 0;
    double r = std::sqrt(-c / a);
    roots[0] = -r;
    roots[1] = r;
    mult[0] = mult[1] = 1;
    return 2;
  }
  // Half-b form: the roots are (-h ± √(h² - ac)) / a. For 1/6, -1/2, 1/3 this gives h = -1/4, d =
  // 1/144, r = 1/12 and the roots 1 and 2.
  double h = b / 2;
  double d = h * h - a * c;
  // A discriminant near zero on either side counts as a double root. This test must precede the
  // sign test, or rounding below zero would lose a tangential root.
  if (std::fabs(a) * 0.5 * tol > std::fabs(d)) {
    roots[0] = -h / a;
    mult[0] = 2;
    return 1;
  }
  if (d < 0) return 0;
  double r = std::sqrt(d);
  mult[0] = mult[1] = 1;
  // Dividing by a negative a reverses the order, so the branches swap the signs to keep roots[0]
  // the smaller.
  if (a > 0) {
    roots[0] = (-h - r) / a;
    roots[1] = (-h + r) / a;
  } else {
    roots[0] = (-h + r) / a;
    roots[1] = (-h - r) / a;
  }
  return 2;
}

// Solves b0(1-t)² + 2·b1·t(1-t) + b2·t² = 0. Vanishing end coefficients are factored out first, so
// a root at 0 or 1 comes out exact; the rest goes to the power-basis solver.
int BernsteinQuadraticRoots(double b0, double b1, double b2, double roots[2], int mult[2]) {
  mult[0] = mult[1] = 0;
  const double eps = 10 * g_dCurveTol;
  double s = std::fabs(b0) + std::fabs(b1) + std::fabs(b2);
  if (s <= g_dCurvePointTol) return -1;
  b0 /= s;
  b1 /= s;
  b2 /= s;
  if (std::fabs(b0) <= eps) {
    if (std::fabs(b1) <= eps) {
      roots[0] = 0.0;
      mult[0] = 2;
      return 1;
    }
    // With b0 = 0 the factor t splits off and the other root is 2·b1 / (2·b1 - b2). For b1 = 1, b2
    // = -2 that is 2/4 = 0.5; a vanishing divisor means there is no second finite root.
    double q = 2 * b1 - b2;
    if (std::fabs(q) <= eps) {
      roots[0] = 0.0;
      mult[0] = 1;
      return 1;
    }
    double r = 2 * b1 / q;
    if (r > 0) {
      roots[0] = 0.0;
      roots[1] = r;
    } else {
      roots[0] = r;
      roots[1] = 0.0;
    }
    mult[0] = mult[1] = 1;
    return 2;
  }
  if (std::fabs(b2) <= eps) {
    if (std::fabs(b1) <= eps) {
      roots[0] = 1.0;
      mult[0] = 2;
      return 1;
    }
    // Mirror case: the factor (1 - t) splits off, leaving b0 / (b0 - 2·b1). Comparing with 1 keeps
    // the pair ascending.
    double q = b0 - 2 * b1;
    if (std::fabs(q) <= eps) {
      roots[0] = 1.0;
      mult[0] = 1;
      return 1;
    }
    double r = b0 / q;
    if (r > 1) {
      roots[0] = 1.0;
      roots[1] = r;
    } else {
      roots[0] = r;
      roots[1] = 1.0;
    }
    mult[0] = mult[1] = 1;
    return 2;
  }
  return QuadraticRoots(b2 - 2 * b1 + b0, 2 * (b1 - b0), b0, roots, mult);
}

int QuadraticRootsPlain(double a, double b, double c, double roots[2]) {
  if (std::fabs(a) + std::fabs(b) + std::fabs(c) <= g_dCurvePointTol) return -1;
  if (std::fabs(a) <= g_dCurvePointTol) return LinearRoot(b, c, &roots[0], nullptr);
  double h = b / 2;
  double d = h * h - a * c;
  // A negative discriminant is clamped to zero, so an equation without real roots yields its
  // vertex -b/(2a) twice and still returns 2.
  double r = d > 0 ? std::sqrt(d) : 0.0;
  double x0 = (-h - r) / a, x1 = (-h + r) / a;
  roots[0] = x0 < x1 ? x0 : x1;
  roots[1] = x0 < x1 ? x1 : x0;
  return 2;
}

// Finds where (a·t² + b·t + c) / (d·t² + e·t + f) has zero slope. The cubic terms of N'D - ND'
// cancel, leaving a quadratic. Scaling N and D separately multiplies the ratio by a constant and
// moves no critical point; (t² + 1)/t gives -1 and 1.
int RatioCriticalPoints(double a, double b, double c, double d, double e, double f,
                        double roots[2], int mult[2]) {
  double s1 = std::fabs(a) + std::fabs(b) + std::fabs(c);
  double s2 = std::fabs(d) + std::fabs(e) + std::fabs(f);
  if (s1 > 0) {
    a /= s1;
    b /= s1;
    c /= s1;
  }
  if (s2 > 0) {
    d /= s2;
    e /= s2;
    f /= s2;
  }
  return QuadraticRoots(b * d - a * e, 2 * (d * c - a * f), e * c - b * f, roots, mult);
}

// Compares the ratio at critical points in [0, 1] and ignores the interval ends, which a caller
// must check itself. *t stays untouched on false, which includes a constant ratio (-1 roots). The
// denominator must not vanish at a critical point.
bool RatioMinimumAt(double a, double b, double c, double d, double e, double f, double* t) {
  double roots[2];
  int mult[2];
  int n = RatioCriticalPoints(a, b, c, d, e, f, roots, mult);
  bool found = false;
  double best = 0.0;
  for (int i = 0; i < n; ++i) {
    double x = roots[i];
    if (x < -g_dCurveTol || x > 1 + g_dCurveTol) continue;
    double v = (x * (a * x + b) + c) / (x * (d * x + e) + f);
    if (!found || v < best) {
      best = v;
      *t = x;
      found = true;
    }
  }
  return found;
}

// Fills the lower triangle of an m by m table; entries right of the diagonal stay unwritten. Half
// a row is summed from the row above and mirrored: row 4 takes 1+3 and 3+3 to give 1 4 6 4 1.
void BinomialTable(int m, double* table) {
  for (int i = 0; i < m; ++i) {
    double* row = table + i * m;
    row[0] = 1.0;
    row[i] = 1.0;
    for (int j = 1; 2 * j <= i; ++j) {
      const double* prev = table + (i - 1) * m;
      row[j] = prev[j - 1] + prev[j];
      row[i - j] = row[j];
    }
  }
}

void HomogeneousQuadraticDerivatives(const double coefficients[9], double t, int n, double* out) {
  if (n < 0) return;
  for (int k = 0; k < 3; ++k) {
    double c0 = coefficients[k], c1 = coefficients[3 + k], c2 = coefficients[6 + k];
    out[k] = t * (t * c2 + c1) + c0;
    if (n >= 1) out[3 + k] = 2 * t * c2 + c1;
    if (n >= 2) out[6 + k] = 2 * c2;
    // Orders above 2 of a quadratic are zero, but must be written because RationalDerivatives
    // reads them all.
    for (int j = 3; j <= n; ++j) out[3 * j + k] = 0.0;
  }
}

// From P = w·C, the i-th derivative of P is the sum of binomial(i, j)·w^(i-j)·C^(j). Solving for
// C^(i) needs the lower orders, so out is filled upward; orders 0 and 1 skip the work table.
bool RationalDerivatives(const double* hom, int n, CurvePoint* out) {
  double w0 = hom[2];
  if (std::fabs(w0) <= g_dCurveTol) return false;
  if (n < 0) return true;
  out[0].m_dX = hom[0] / w0;
  out[0].m_dY = hom[1] / w0;
  if (n == 0) return true;
  if (n == 1) {
    out[1].m_dX = (hom[3] - out[0].m_dX * hom[5]) / w0;
    out[1].m_dY = (hom[4] - out[0].m_dY * hom[5]) / w0;
    return true;
  }
  int m = n + 1;
  auto* table = static_cast<double*>(CurveAlloc(static_cast<int>(sizeof(double)) * m * m));
  if (!table) return false;
  BinomialTable(m, table);
  for (int i = 1; i <= n; ++i) {
    double x = hom[3 * i], y = hom[3 * i + 1];
    for (int j = 0; j < i; ++j) {
      double k = table[i * m + j] * hom[3 * (i - j) + 2];
      x -= k * out[j].m_dX;
      y -= k * out[j].m_dY;
    }
    out[i].m_dX = x / w0;
    out[i].m_dY = y / w0;
  }
  CurveFree(table);
  return true;
}

namespace {
double Dot(const CurvePoint& a, const CurvePoint& b) { return a.m_dX * b.m_dX + a.m_dY * b.m_dY; }
}  // namespace

bool SpeedDerivatives(const CurvePoint* first, const double* table, int n, double* out) {
  // first[k] is the (k + 1)-th derivative of the curve; s = |C'|.
  double s = std::sqrt(Dot(first[0], first[0]));
  // A vanishing first derivative has no direction, and the recurrence divides by s. The table must
  // have rows of n + 1 entries.
  if (std::fabs(s) <= g_dCurveTol) return false;
  int m = n + 1;
  out[0] = s;
  for (int j = 1; j <= n; ++j) {
    // Leibniz on s·s = C'·C', solved for the j-th derivative of s.
    double sum = Dot(first[0], first[j]);
    for (int k = 1; k <= j - 1; ++k)
      sum += 0.5 * table[j * m + k] * (Dot(first[k], first[j - k]) - out[k] * out[j - k]);
    out[j] = sum / s;
  }
  return true;
}

// The normal of order i uses curve order i + 1, so deriv must hold orders 0 to n + 1. The
// recurrence solves N·s = C' turned clockwise, which puts the normal on the right of travel.
bool UnitNormalDerivatives(const CurvePoint* deriv, int n, CurvePoint* out) {
  if (n < 0) return false;
  int m = n + 1;
  auto* speed = static_cast<double*>(CurveAlloc(static_cast<int>(sizeof(double)) * m));
  auto* table = static_cast<double*>(CurveAlloc(static_cast<int>(sizeof(double)) * m * m));
  bool ok = false;
  if (speed && table) {
    BinomialTable(m, table);
    ok = SpeedDerivatives(deriv + 1, table, n, speed);
    if (ok) {
      double s = speed[0];
      for (int i = 0; i <= n; ++i) {
        double x = deriv[i + 1].m_dY, y = -deriv[i + 1].m_dX;
        for (int j = 0; j < i; ++j) {
          double k = table[i * m + j] * speed[i - j];
          x -= k * out[j].m_dX;
          y -= k * out[j].m_dY;
        }
        out[i].m_dX = x / s;
        out[i].m_dY = y / s;
      }
    }
  }
  CurveFree(speed);
  CurveFree(table);
  return ok;
}

// out first receives the normal's derivatives and is then turned into C + distance·N, so it must
// not overlap deriv. A positive distance lies to the right of travel.
bool OffsetCurveDerivatives(const CurvePoint* deriv, double distance, int n, CurvePoint* out) {
  if (!UnitNormalDerivatives(deriv, n, out)) return false;
  for (int i = 0; i <= n; ++i) {
    out[i].m_dX = distance * out[i].m_dX + deriv[i].m_dX;
    out[i].m_dY = distance * out[i].m_dY + deriv[i].m_dY;
  }
  return true;
}

// Intervals that merely touch, or miss by up to the point tolerance, count as overlapping. Both
// must be given low end first.
bool IntervalsOverlap(double lo1, double hi1, double lo2, double hi2) {
  return lo2 <= hi1 + g_dCurvePointTol && lo1 <= hi2 + g_dCurvePointTol;
}

double* CopyDoubles(const double* src, int n, double* dst) {
  for (int i = 0; i < n; ++i) dst[i] = src[i];
  return dst;
}

void ZeroDoubles(double* values, int n) {
  for (int i = 0; i < n; ++i) values[i] = 0.0;
}

// A null array gives 1.0, whereas an empty one gives 0.0.
double MaxAbsDouble(const double* values, int n) {
  if (!values) return 1.0;
  double m = 0.0;
  for (int i = 0; i < n; ++i)
    if (std::fabs(values[i]) > m) m = std::fabs(values[i]);
  return m;
}

void OrderPair(double a, double b, double* low, double* high) {
  if (a >= b) {
    *low = b;
    *high = a;
  } else {
    *low = a;
    *high = b;
  }
}

void SwapDoubleArrays(double* a, double* b, int n) {
  for (int i = 0; i < n; ++i) {
    double t = a[i];
    a[i] = b[i];
    b[i] = t;
  }
}
