// Scan conversion shared by the regions and the raster device context.
//
// Every shape is turned into spans: runs of whole cells of one row.  A cell
// (x, y) is the unit square from (x, y) to (x + 1, y + 1); it belongs to a
// shape when its centre (x + 0.5, y + 0.5) does, with left and top edges
// inside and right and bottom edges outside.  So the rectangle (0, 0, 10, 5)
// covers the cells x 0..9, y 0..4, whichever primitive describes it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace vorplex::draw_detail {

struct Span {
  int y;
  int x0;  // first cell
  int x1;  // one past the last cell
};

struct DPoint {
  double x = 0;
  double y = 0;
};

// The smallest integer not below v, clamped to +-2^30 (NaN gives the
// lower bound).
inline int CeilCell(double v) {
  constexpr double kLimit = 1073741824.0;
  if (!(v > -kLimit)) return -static_cast<int>(kLimit);
  if (v > kLimit) return static_cast<int>(kLimit);
  int i = static_cast<int>(v);
  return i < v ? i + 1 : i;
}

// Cells whose centre x lies in [a, b): the range [*x0, *x1).
inline void CellRange(double a, double b, int* x0, int* x1) {
  *x0 = CeilCell(a - 0.5);
  *x1 = CeilCell(b - 0.5);
}

// Rows whose centre lies in [top, bottom), as [*y0, *y1), clamped to
// [rowMin, rowMax).
void RowRange(double top, double bottom, int rowMin, int rowMax, int* y0, int* y1);

// The line y = yc inside a box [l, r) x [t, b) with corner ellipses of
// radii rx, ry (0 for a sharp corner; the box of an ellipse has rx = half
// its width and ry = half its height).  Returns false when it misses.
bool RoundedBoxRow(double l, double t, double r, double b, double rx, double ry, double yc,
                   double* xa, double* xb);

// The line y = yc inside the capsule of radius rad around the segment
// p0-p1 (a disc when both ends agree).  Returns false when it misses.
bool CapsuleRow(DPoint p0, DPoint p1, double rad, double yc, double* xa, double* xb);

// A capsule prepared for many row queries (the same answers as CapsuleRow).
class Capsule {
 public:
  Capsule(DPoint p0, DPoint p1, double rad);
  bool Row(double yc, double* xa, double* xb) const {
    double lo = 1e300, hi = -1e300;
    double d0 = yc - m_p0.y, d1 = yc - m_p1.y;
    if (d0 * d0 < m_r2) {
      double h = std::sqrt(m_r2 - d0 * d0);
      lo = m_p0.x - h;
      hi = m_p0.x + h;
    }
    if (d1 * d1 < m_r2) {
      double h = std::sqrt(m_r2 - d1 * d1);
      lo = std::min(lo, m_p1.x - h);
      hi = std::max(hi, m_p1.x + h);
    }
    if (m_band) {
      // Across: |-dy * x + c| <= rad * len; along: 0 <= dx * x + e <= len2.
      double c = m_dy * m_p0.x + m_dx * d0;
      double e = -m_dx * m_p0.x + m_dy * d0;
      double a1 = -1e300, b1 = 1e300, a2 = -1e300, b2 = 1e300;
      bool ok = true;
      if (m_dy != 0) {
        a1 = (c - m_across) * m_invDy;
        b1 = (c + m_across) * m_invDy;
        if (a1 > b1) std::swap(a1, b1);
      } else {
        ok = c >= -m_across && c <= m_across;
      }
      if (m_dx != 0) {
        a2 = -e * m_invDx;
        b2 = (m_len2 - e) * m_invDx;
        if (a2 > b2) std::swap(a2, b2);
      } else {
        ok = ok && e >= 0 && e <= m_len2;
      }
      double a = std::max(a1, a2), b = std::min(b1, b2);
      if (ok && a <= b) {
        lo = std::min(lo, a);
        hi = std::max(hi, b);
      }
    }
    if (lo > hi) return false;
    *xa = lo;
    *xb = hi;
    return true;
  }

 private:
  DPoint m_p0, m_p1;
  double m_r2, m_dx, m_dy, m_len2, m_across, m_invDx, m_invDy;
  bool m_band;
};

// Spans of one or more polygons (counts[i] points each, consecutive in
// pts, each closed implicitly) by the alternate (even-odd) or winding
// (non-zero) rule, for rows [rowMin, rowMax) and cells [xMin, xMax).
// Spans come out sorted by row then x, disjoint.  Returns false, with the
// output cut short, when more than maxSpans spans would be made.
bool PolygonSpans(const DPoint* pts, const int* counts, int nPolys, bool winding, int rowMin,
                  int rowMax, int xMin, int xMax, std::vector<Span>* out, size_t maxSpans);

// Sorts spans by row then x and merges the ones that overlap or touch.
void NormalizeSpans(std::vector<Span>* spans);

// Removes from a (normalised) every cell of b (normalised).
void SubtractSpans(std::vector<Span>* a, const std::vector<Span>& b);

}  // namespace vorplex::draw_detail
