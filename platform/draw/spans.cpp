// Scan conversion into spans: rows of rounded boxes, capsules and polygons,
// and normalising and subtracting span lists.
#include "platform/draw/spans.h"

#include <algorithm>
#include <cmath>

namespace vorplex::draw_detail {

namespace {

// The x range where a * x + c lies in [lo, hi]; false when there is none.
bool LinearRange(double a, double c, double lo, double hi, double* xa, double* xb) {
  // With a zero a the expression is the constant c, so either the whole line qualifies or none of
  // it.
  if (a == 0) {
    if (c < lo || c > hi) return false;
    *xa = -HUGE_VAL;
    *xb = HUGE_VAL;
    return true;
  }
  double u = (lo - c) / a;
  double v = (hi - c) / a;
  // A negative a reverses the ends: a = -2, c = 4 and [0, 2] give 2 and 1, stored as [1, 2].
  if (u > v) std::swap(u, v);
  *xa = u;
  *xb = v;
  return true;
}

}  // namespace

void RowRange(double top, double bottom, int rowMin, int rowMax, int* y0, int* y1) {
  int a = CeilCell(top - 0.5);
  int b = CeilCell(bottom - 0.5);
  *y0 = std::max(a, rowMin);
  *y1 = std::min(b, rowMax);
  if (*y1 < *y0) *y1 = *y0;
}

bool RoundedBoxRow(double l, double t, double r, double b, double rx, double ry, double yc,
                   double* xa, double* xb) {
  // Written with negation so that NaN misses too. A box that passes has positive size, which clamp
  // needs for its upper bounds.
  if (!(yc >= t && yc < b) || !(r > l)) return false;
  rx = std::clamp(rx, 0.0, (r - l) / 2);
  ry = std::clamp(ry, 0.0, (b - t) / 2);
  double dy = 0;
  if (yc < t + ry)
    dy = t + ry - yc;
  else if (yc > b - ry)
    dy = yc - (b - ry);
  // dy is how far the row lies beyond the corner's centre line, and the ellipse equation turns it
  // into a half chord h. In a box (0, 0, 20, 20) with radii 5, yc = 1 gives dy = 4, q = 0.8, h = 3
  // and the range 2 to 18.
  if (dy > 0 && rx > 0 && ry > 0) {
    double q = dy / ry;
    double h = rx * std::sqrt(std::max(0.0, 1.0 - q * q));
    *xa = l + rx - h;
    *xb = r - rx + h;
  } else {
    *xa = l;
    *xb = r;
  }
  return *xb > *xa;
}

bool CapsuleRow(DPoint p0, DPoint p1, double rad, double yc, double* xa, double* xb) {
  // The capsule is two end discs and the rectangle between them. It is convex, so the smallest
  // start and largest end of the parts met give the whole row.
  bool any = false;
  double lo = HUGE_VAL;
  double hi = -HUGE_VAL;
  auto add = [&](double a, double b) {
    if (b < a) return;
    any = true;
    lo = std::min(lo, a);
    hi = std::max(hi, b);
  };
  for (const DPoint& p : {p0, p1}) {
    double dy = yc - p.y;
    if (std::fabs(dy) < rad) {
      double h = std::sqrt(rad * rad - dy * dy);
      add(p.x - h, p.x + h);
    }
  }
  double dx = p1.x - p0.x;
  double dy = p1.y - p0.y;
  double len2 = dx * dx + dy * dy;
  if (len2 > 0) {
    double len = std::sqrt(len2);
    double qy = yc - p0.y;
    // Distance across the segment: |-dy * (x - x0) + dx * qy| <= rad * len.
    double a1, b1, a2, b2;
    // The rectangle's part is where both ranges hold; if they do not meet, add drops it. For (0,
    // 0)-(10, 0) with rad 2 and yc = 1 it is 0 to 10, and the discs widen it to about -1.73 to
    // 11.73.
    if (LinearRange(-dy, dy * p0.x + dx * qy, -rad * len, rad * len, &a1, &b1) &&
        // Position along it: 0 <= dx * (x - x0) + dy * qy <= len2.
        LinearRange(dx, -dx * p0.x + dy * qy, 0, len2, &a2, &b2))
      add(std::max(a1, a2), std::min(b1, b2));
  }
  if (!any) return false;
  *xa = lo;
  *xb = hi;
  return true;
}

Capsule::Capsule(DPoint p0, DPoint p1, double rad)
    : m_p0(p0), m_p1(p1), m_r2(rad * rad), m_dx(p1.x - p0.x), m_dy(p1.y - p0.y) {
  m_len2 = m_dx * m_dx + m_dy * m_dy;
  m_band = m_len2 > 0;
  m_across = rad * std::sqrt(m_len2);
  // Row tests m_dx and m_dy before using the inverses, so the zero is never multiplied in.
  m_invDx = m_dx != 0 ? 1 / m_dx : 0;
  m_invDy = m_dy != 0 ? 1 / m_dy : 0;
}

namespace {

struct Edge {
  double yTop;
  double yBottom;
  double xTop;
  double slope;  // dx per unit of y
  int dir;
};

}  // namespace

bool PolygonSpans(const DPoint* pts, const int* counts, int nPolys, bool winding, int rowMin,
                  int rowMax, int xMin, int xMax, std::vector<Span>* out, size_t maxSpans) {
  std::vector<Edge> edges;
  size_t base = 0;
  for (int k = 0; k < nPolys; ++k) {
    int n = counts[k];
    for (int i = 0; i < n; ++i) {
      DPoint a = pts[base + i];
      DPoint b = pts[base + (i + 1) % n];
      if (a.y == b.y) continue;
      Edge e;
      // The direction the outline ran, taken before the swap below hides it; the winding rule sums
      // it.
      e.dir = a.y < b.y ? 1 : -1;
      if (a.y > b.y) std::swap(a, b);
      e.yTop = a.y;
      e.yBottom = b.y;
      e.xTop = a.x;
      e.slope = (b.x - a.x) / (b.y - a.y);
      edges.push_back(e);
    }
    base += static_cast<size_t>(n);
  }
  if (edges.empty()) return true;
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.yTop < b.yTop; });
  double top = edges.front().yTop;
  double bottom = top;
  for (const Edge& e : edges) bottom = std::max(bottom, e.yBottom);
  int y0, y1;
  RowRange(top, bottom, rowMin, rowMax, &y0, &y1);

  struct Active {
    double x;  // crossing with the current row's centre line
    double xTop;
    double yTop;
    double slope;
    double yBottom;
    int dir;
  };
  std::vector<Active> active;
  size_t next = 0;
  for (int y = y0; y < y1; ++y) {
    double yc = y + 0.5;
    // An edge counts for yTop <= yc < yBottom, so an outline passing through a corner exactly on a
    // centre line crosses it once, not twice.
    std::erase_if(active, [yc](const Active& a) { return a.yBottom <= yc; });
    while (next < edges.size() && edges[next].yTop <= yc) {
      const Edge& e = edges[next++];
      if (e.yBottom > yc) active.push_back({0, e.xTop, e.yTop, e.slope, e.yBottom, e.dir});
    }
    for (Active& a : active) a.x = a.xTop + (yc - a.yTop) * a.slope;
    // The order changes little from row to row: insertion sort.
    for (size_t i = 1; i < active.size(); ++i) {
      Active a = active[i];
      size_t j = i;
      while (j > 0 && active[j - 1].x > a.x) {
        active[j] = active[j - 1];
        --j;
      }
      active[j] = a;
    }
    int wind = 0;
    double start = 0;
    size_t rowFirst = out->size();
    for (const Active& a : active) {
      bool wasIn = winding ? wind != 0 : (wind & 1) != 0;
      wind += winding ? a.dir : 1;
      bool isIn = winding ? wind != 0 : (wind & 1) != 0;
      if (!wasIn && isIn) {
        start = a.x;
      } else if (wasIn && !isIn) {
        int c0, c1;
        CellRange(start, a.x, &c0, &c1);
        c0 = std::max(c0, xMin);
        c1 = std::min(c1, xMax);
        if (c1 <= c0) continue;
        // Touching ranges merge to keep the spans disjoint: [2, 5) and [5, 8) become [2, 8). The
        // rowFirst test keeps the previous row's span out of it.
        if (out->size() > rowFirst && out->back().x1 >= c0) {
          out->back().x1 = std::max(out->back().x1, c1);
          continue;
        }
        if (out->size() >= maxSpans) return false;
        out->push_back({y, c0, c1});
      }
    }
  }
  return true;
}

void NormalizeSpans(std::vector<Span>* spans) {
  std::vector<Span>& s = *spans;
  std::erase_if(s, [](const Span& a) { return a.x1 <= a.x0; });
  if (s.size() < 2) return;
  std::sort(s.begin(), s.end(),
            [](const Span& a, const Span& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; });
  // w marks the last span kept and never passes i, so merging works in place. [0, 4), [4, 6), [8,
  // 9) on one row become [0, 6), [8, 9).
  size_t w = 0;
  for (size_t i = 1; i < s.size(); ++i) {
    if (s[i].y == s[w].y && s[i].x0 <= s[w].x1)
      s[w].x1 = std::max(s[w].x1, s[i].x1);
    else
      s[++w] = s[i];
  }
  s.resize(w + 1);
}

void SubtractSpans(std::vector<Span>* a, const std::vector<Span>& b) {
  if (b.empty() || a->empty()) return;
  std::vector<Span> out;
  out.reserve(a->size());
  size_t j = 0;
  for (Span s : *a) {
    while (j < b.size() && (b[j].y < s.y || (b[j].y == s.y && b[j].x1 <= s.x0))) ++j;
    // j never moves back, as both lists are sorted; k scans ahead separately because one span of b
    // can also cut the next span of a.
    size_t k = j;
    int x = s.x0;
    while (k < b.size() && b[k].y == s.y && b[k].x0 < s.x1) {
      // x is the first cell not yet decided. Taking [2, 4) and [6, 12) from [0, 10) leaves [0, 2)
      // and [4, 6), with no tail.
      if (b[k].x0 > x) out.push_back({s.y, x, b[k].x0});
      x = std::max(x, b[k].x1);
      ++k;
    }
    if (x < s.x1) out.push_back({s.y, x, s.x1});
  }
  a->swap(out);
}

}  // namespace vorplex::draw_detail
