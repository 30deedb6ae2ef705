// The Cairo-backed device context.
//
// On a bitmap (screen back buffer, bitmap export, thumbnail) it draws with
// its own aliased scan conversion (spans.h) and applies the raster
// operation bit by bit on the 24-bit pixels: one call covers each pixel at
// most once, so an XOR drawing made twice restores the picture exactly.
// Text is laid out by Cairo into a coverage mask and then written like any
// other shape.
//
// On any other Cairo context (printing, PDF) shapes become Cairo paths.
// Device coordinates are doubles cut to a margin around the device area
// before Cairo sees them, so deep zoom never overflows Cairo's fixed-point
// numbers.  Raster operations that Cairo cannot give are approximated by
// blend operators there (see the operator choice in cairodc.cpp).
#pragma once

#include <vector>

#include "platform/draw/bitmap.h"
#include "platform/draw/dc.h"
#include "platform/draw/spans.h"

typedef struct _cairo cairo_t;

namespace vorplex {

class CCairoDC : public CDC {
 public:
  // Draws on the bitmap, which must outlive this context; its size is the
  // device area.
  explicit CCairoDC(CBitmap* bitmap);
  // Draws on a Cairo context whose user units are the device units; the
  // device area is (0, 0, width, height).  The context is referenced, and
  // its state saved and restored around each call.
  CCairoDC(cairo_t* cr, int width, int height);
  ~CCairoDC() override;

  CBitmap* GetBitmap() const { return m_bitmap; }

  using CDC::Arc;
  using CDC::Ellipse;
  using CDC::LineTo;
  using CDC::MoveTo;
  using CDC::Rectangle;
  using CDC::RoundRect;

  bool LineTo(int x, int y) override;
  bool Polyline(const CPoint* pts, int count) override;
  bool Polygon(const CPoint* pts, int count) override;
  bool Rectangle(int left, int top, int right, int bottom) override;
  bool RoundRect(int left, int top, int right, int bottom, int ellipseW, int ellipseH) override;
  bool Ellipse(int left, int top, int right, int bottom) override;
  bool Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
           int yEnd) override;
  COLORREF SetPixel(int x, int y, COLORREF color) override;
  bool SetPixelV(int x, int y, COLORREF color) override;
  COLORREF GetPixel(int x, int y) const override;
  bool PaintRgn(const CRgn* rgn) override;
  bool FillRgn(const CRgn* rgn, CBrush* brush) override;
  void FillRect(const CRect* rc, CBrush* brush) override;
  void FillSolidRect(const CRect& rc, COLORREF color) override;
  int DrawText(const std::string& text, CRect* rc, unsigned format) override;
  bool TextOut(int x, int y, const std::string& text) override;
  void DrawFocusRect(const CRect* rc) override;
  bool BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc,
              uint32_t rop) override;

 private:
  using Spans = std::vector<draw_detail::Span>;
  draw_detail::DPoint Dev(int x, int y) const;
  bool IsPenDrawn() const;
  // Raster side.
  void ApplySpans(const Spans& spans, COLORREF color, int rop);
  void StrokeSpans(const draw_detail::DPoint* pts, int count, bool closed, Spans* pen, Spans* gaps);
  void ThinLine(draw_detail::DPoint a, draw_detail::DPoint b, long long* dashPos, Spans* pen,
                Spans* gaps) const;
  void BoxSpans(double l, double t, double r, double b, double rx, double ry, Spans* pen,
                Spans* fill);
  void PaintPenAndFill(Spans* pen, Spans* gaps, Spans* fill);
  void RegionSpans(const CRgn& rgn, Spans* out) const;
  int TextRaster(const std::string& text, const CRect& box, unsigned format, bool atPoint);
  // Vector side.
  bool VectorStroke(const std::vector<draw_detail::DPoint>& pts, bool closed);
  bool VectorShape(const std::vector<draw_detail::DPoint>& outline, bool closed, bool fillable);
  void VectorFillPath(COLORREF color, bool useRop);
  void VectorSetSource(COLORREF color, bool useRop);
  void VectorClip();
  int TextVector(const std::string& text, const CRect& box, unsigned format, bool atPoint);

  CBitmap* m_bitmap = nullptr;
  cairo_t* m_cr = nullptr;
  Spans m_spanPen, m_spanGaps, m_spanFill;
  std::vector<draw_detail::DPoint> m_points;
};

}  // namespace vorplex
