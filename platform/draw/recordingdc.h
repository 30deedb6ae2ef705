// A device context that draws nothing and records every drawing call with
// its arguments and the objects and modes in force, for tests.
#pragma once

#include <string>
#include <vector>

#include "platform/draw/dc.h"

namespace vorplex {

struct DcCall {
  std::string name;           // "Polyline", "Ellipse", "PaintRgn", ...
  std::vector<int> args;      // the call's integer arguments in order
  std::vector<CPoint> points; // point lists (Polyline, Polygon, MoveTo/LineTo ends)
  std::string text;           // DrawText and TextOut
  unsigned format = 0;        // DrawText flags
  // The state at the time of the call.
  int penStyle = PS_SOLID;
  int penWidth = 0;
  COLORREF penColor = 0;
  bool brushHollow = false;
  COLORREF brushColor = 0;   // the brush used (FillRgn's argument, else the selected one)
  int rop = R2_COPYPEN;
  int fillMode = ALTERNATE;
  int arcDirection = AD_COUNTERCLOCKWISE;
  int bkMode = OPAQUE;
  COLORREF textColor = 0;
  int fontHeight = 0;         // the selected font
  int fontWeight = 0;
  std::string fontFace;
  CRect regionBox;            // PaintRgn and FillRgn: the region's box
  int regionRects = 0;        // and its rectangle count
};

class CRecordingDC : public CDC {
 public:
  // A device of the given size in pixels.
  explicit CRecordingDC(CRect bounds = CRect(0, 0, 1000, 1000));

  const std::vector<DcCall>& Calls() const { return m_calls; }
  void Clear() { m_calls.clear(); }
  // The calls with this name, in order.
  std::vector<DcCall> CallsNamed(const std::string& name) const;

  using CDC::Arc;
  using CDC::Ellipse;
  using CDC::LineTo;
  using CDC::MoveTo;
  using CDC::Rectangle;
  using CDC::RoundRect;

  CPoint MoveTo(int x, int y) override;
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
  DcCall& Add(const std::string& name, std::vector<int> args);
  std::vector<DcCall> m_calls;
};

}  // namespace vorplex
