// Small pieces shared by the object drawing files: pen and brush scopes
// that put the caller's objects back, safe number conversions and the
// per-thread point scratch.
#pragma once

#include <cmath>
#include <vector>

#include "document/orvanedoc.h"
#include "platform/draw/dc.h"

namespace vorplex::beamdraw {

// The fine coordinate range either way of the origin.
constexpr int kFineLimit = 32500;

// Truncation toward zero that stays defined for any double: values beyond
// +-1e9 are held there and NaN becomes 0.
inline int TruncInt(double v) {
  if (std::isnan(v)) return 0;
  if (v > 1e9) return 1000000000;
  if (v < -1e9) return -1000000000;
  return static_cast<int>(v);
}

// The outline of an octagon flash: nine points about c, the last closing
// it.  The flats touch the circle of radius min(hw, hh); the longer side is
// stretched by the difference of the half sides.
inline void OctagonOutline(CPoint c, double hw, double hh, CPoint (&pts)[9]) {
  double rho, dx = 0.0, dy = 0.0;
  if (hw >= hh) {
    rho = hh * 1.0824;
    dx = hw - hh;
  } else {
    rho = hw * 1.0824;
    dy = hh - hw;
  }
  double angle = kSixteenthTurnRounded;
  for (int k = 0; k <= 8; ++k, angle += kEighthTurnRounded) {
    PolarPoint(c.x, c.y, angle, rho);
    const double sxk = (k <= 1 || k >= 6) ? dx : -dx;
    const double syk = (k <= 3 || k == 8) ? dy : -dy;
    pts[k] = CPoint(TruncInt(g_dResultX + sxk), TruncInt(g_dResultY + syk));
  }
}

// The outline of a diamond flash through the midpoints of the sides, the
// last point closing it.
inline void DiamondOutline(CPoint c, double hw, double hh, CPoint (&pts)[5]) {
  pts[0] = CPoint(c.x, TruncInt(c.y + hh));
  pts[1] = CPoint(TruncInt(c.x - hw), c.y);
  pts[2] = CPoint(c.x, TruncInt(c.y - hh));
  pts[3] = CPoint(TruncInt(c.x + hw), c.y);
  pts[4] = pts[0];
}

// A pen selected for the scope's life.
class PenScope {
 public:
  PenScope(CDC* dc, int style, int width, COLORREF color) : m_dc(dc), m_pen(style, width, color) {
    m_old = dc->SelectObject(&m_pen);
  }
  ~PenScope() { m_dc->SelectObject(m_old); }
  PenScope(const PenScope&) = delete;
  PenScope& operator=(const PenScope&) = delete;

 private:
  CDC* m_dc;
  CPen m_pen;
  CPen* m_old;
};

// A solid brush, or the null brush, selected for the scope's life.
class BrushScope {
 public:
  BrushScope(CDC* dc, COLORREF color) : m_dc(dc), m_brush(color) { m_old = dc->SelectObject(&m_brush); }
  explicit BrushScope(CDC* dc) : m_dc(dc) {
    m_old = dc->SelectObject(static_cast<CBrush*>(GetStockObject(NULL_BRUSH)));
  }
  ~BrushScope() { m_dc->SelectObject(m_old); }
  BrushScope(const BrushScope&) = delete;
  BrushScope& operator=(const BrushScope&) = delete;

 private:
  CDC* m_dc;
  CBrush m_brush;
  CBrush* m_old;
};

// The raster operation of a scope, put back afterwards.
class RopScope {
 public:
  RopScope(CDC* dc, int rop) : m_dc(dc), m_old(dc->SetROP2(rop)) {}
  ~RopScope() { m_dc->SetROP2(m_old); }
  RopScope(const RopScope&) = delete;
  RopScope& operator=(const RopScope&) = delete;

 private:
  CDC* m_dc;
  int m_old;
};

// The colour of the markers: black on paper, white on screen.
inline COLORREF MarkColor(const CDC* dc) { return dc->IsPrinting() ? RGB(0, 0, 0) : RGB(255, 255, 255); }

// Point scratch of the drawing; one draw call at a time per thread.
inline CPoint* Scratch(int n) {
  thread_local std::vector<CPoint> buf;
  if (n < 1) n = 1;
  if (buf.size() < static_cast<size_t>(n)) buf.resize(static_cast<size_t>(n));
  return buf.data();
}

// The path's own integer points, never more than it has vertices.
inline int PlainPointCount(const COrvaneBeam& b) {
  int n = b.m_aPoints.GetSize();
  return n < b.m_nVertices ? n : b.m_nVertices;
}

// The path's vertex count, 0 when the vertex array is missing.
inline int VertexCount(const COrvaneBeam& b) { return b.m_pVertices ? (b.m_nVertices > 0 ? b.m_nVertices : 0) : 0; }

// Aperture X and Y of the object's slot (0 for a D-code outside the table).
inline void ApertureSizes(const COrvaneDoc* doc, int nDcode, double* x, double* y) {
  *x = *y = 0.0;
  const int slot = nDcode - 10;
  if (!doc->m_pApertureSize || slot < 0 || slot >= kApertureSlots) return;
  *x = doc->m_pApertureSize[slot].x;
  *y = doc->m_pApertureSize[slot].y;
}

// Paths drawn by beamdraw_paths.cpp: kinds 0, 3, 4 and 11.
int DrawPathKind(const COrvaneBeam& b, CDC* dc, COLORREF color, int bScaled, int nOrgX, int nOrgY,
                 const COrvaneDoc* doc, int nMinSize);

}  // namespace vorplex::beamdraw
