// The device context: what the program draws with.
//
// CDC holds the state every device shares (selected pen, brush and font,
// raster operation, fill mode, arc direction, text colours, current
// position, the mapping from logical to device units and the clip region)
// and declares the drawing calls.  CCairoDC draws them on an image or any
// Cairo context; CRecordingDC records them for tests.
//
// Mapping: device = (logical - window origin) * viewport extent / window
// extent + viewport origin on each axis (MM_TEXT: device = logical - window
// origin + viewport origin).  MM_ISOTROPIC makes both axes use the smaller
// magnitude of the two scales.  Points are rounded to whole device units.
#pragma once

#include <cstdint>
#include <string>

#include "platform/draw/gdi.h"
#include "platform/draw/region.h"
#include "platform/types.h"

namespace vorplex {

class CDC {
 public:
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  // Selection: each returns the object selected before (never null).
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  CGdiObject* SelectObject(CGdiObject* obj);
  CGdiObject* SelectStockObject(int index);
  CPen* GetCurrentPen() const { return m_pen; }
  CBrush* GetCurrentBrush() const { return m_brush; }
  CFont* GetCurrentFont() const { return m_font; }

  // Modes: each returns the previous value (0 for a value not accepted).
  int SetROP2(int rop);
  int GetROP2() const { return m_rop; }
  int SetPolyFillMode(int mode);
  int GetPolyFillMode() const { return m_fillMode; }
  int SetArcDirection(int dir);
  int GetArcDirection() const { return m_arcDirection; }
  int SetBkMode(int mode);
  int GetBkMode() const { return m_bkMode; }
  COLORREF SetBkColor(COLORREF c);
  COLORREF GetBkColor() const { return m_bkColor; }
  COLORREF SetTextColor(COLORREF c);
  COLORREF GetTextColor() const { return m_textColor; }

  // Mapping.
  int SetMapMode(int mode);
  int GetMapMode() const { return m_mapMode; }
  CPoint SetWindowOrg(int x, int y);
  CPoint SetWindowOrg(CPoint p) { return SetWindowOrg(p.x, p.y); }
  CPoint GetWindowOrg() const { return m_windowOrg; }
  // Extents are used in the isotropic and anisotropic modes only; a zero
  // extent is refused (the previous one stays and is returned).
  CSize SetWindowExt(int cx, int cy);
  CSize SetWindowExt(CSize s) { return SetWindowExt(s.cx, s.cy); }
  CSize GetWindowExt() const { return m_windowExt; }
  CPoint SetViewportOrg(int x, int y);
  CPoint SetViewportOrg(CPoint p) { return SetViewportOrg(p.x, p.y); }
  CPoint GetViewportOrg() const { return m_viewportOrg; }
  CSize SetViewportExt(int cx, int cy);
  CSize SetViewportExt(CSize s) { return SetViewportExt(s.cx, s.cy); }
  CSize GetViewportExt() const { return m_viewportExt; }
  void LPtoDP(CPoint* pts, int count = 1) const;
  void DPtoLP(CPoint* pts, int count = 1) const;
  void LPtoDP(CRect* rc) const;  // both corners; not normalised
  void DPtoLP(CRect* rc) const;
  // Device units per logical unit on each axis (signed).
  double ScaleX() const;
  double ScaleY() const;
  double ToDeviceX(double x) const { return (x - m_windowOrg.x) * ScaleX() + m_viewportOrg.x; }
  double ToDeviceY(double y) const { return (y - m_windowOrg.y) * ScaleY() + m_viewportOrg.y; }
  // Device width of a pen: its logical width through the mapping, at
  // least one pixel.
  int DevicePenWidth(const CPen& pen) const;

  // Clipping.  The clip region is in device units (null: none); the clip
  // box is the visible part of the device in logical units, normalised.
  // SelectClipRgn returns the kind of the new clip region (RGN_ERROR for a
  // region never created).
  int SelectClipRgn(const CRgn* rgn);
  int GetClipBox(CRect* rc) const;
  // The device rectangle drawing may touch: the device bounds, cut to the
  // clip region's box.
  CRect DeviceClipBox() const;
  const CRgn* ClipRegion() const { return m_hasClip ? &m_clip : nullptr; }

  // The device.
  bool IsPrinting() const { return m_printing; }
  void SetPrinting(bool printing) { m_printing = printing; }
  int GetDeviceCaps(int index) const;
  void SetResolution(int dpiX, int dpiY);
  // Size of the drawing surface in device pixels.
  CRect DeviceBounds() const { return m_bounds; }

  // Drawing.  Every shape takes logical coordinates.
  virtual CPoint MoveTo(int x, int y);
  CPoint MoveTo(CPoint p) { return MoveTo(p.x, p.y); }
  CPoint GetCurrentPosition() const { return m_pos; }
  virtual bool LineTo(int x, int y) = 0;
  bool LineTo(CPoint p) { return LineTo(p.x, p.y); }
  virtual bool Polyline(const CPoint* pts, int count) = 0;
  virtual bool Polygon(const CPoint* pts, int count) = 0;
  virtual bool Rectangle(int left, int top, int right, int bottom) = 0;
  bool Rectangle(const CRect& rc) { return Rectangle(rc.left, rc.top, rc.right, rc.bottom); }
  virtual bool RoundRect(int left, int top, int right, int bottom, int ellipseW, int ellipseH) = 0;
  bool RoundRect(const CRect& rc, CPoint ellipse) {
    return RoundRect(rc.left, rc.top, rc.right, rc.bottom, ellipse.x, ellipse.y);
  }
  virtual bool Ellipse(int left, int top, int right, int bottom) = 0;
  bool Ellipse(const CRect& rc) { return Ellipse(rc.left, rc.top, rc.right, rc.bottom); }
  // The part of the ellipse in the rectangle from the ray through the start
  // point to the ray through the end point, in the arc direction (equal
  // rays: the whole ellipse).
  virtual bool Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
                   int yEnd) = 0;
  bool Arc(const CRect& rc, CPoint start, CPoint end) {
    return Arc(rc.left, rc.top, rc.right, rc.bottom, start.x, start.y, end.x, end.y);
  }
  // Single pixels take the colour as it is, whatever the raster operation.
  virtual COLORREF SetPixel(int x, int y, COLORREF color) = 0;
  virtual bool SetPixelV(int x, int y, COLORREF color) = 0;
  virtual COLORREF GetPixel(int x, int y) const = 0;
  // Regions are in logical units; PaintRgn uses the selected brush.
  virtual bool PaintRgn(const CRgn* rgn) = 0;
  virtual bool FillRgn(const CRgn* rgn, CBrush* brush) = 0;
  // Rectangle fills with a brush or a colour, copying whatever the raster
  // operation (right and bottom edges outside).
  virtual void FillRect(const CRect* rc, CBrush* brush) = 0;
  virtual void FillSolidRect(const CRect& rc, COLORREF color) = 0;
  // Text in the selected font and the text colour (with the background
  // colour behind it in OPAQUE mode); returns the text height.
  virtual int DrawText(const std::string& text, CRect* rc, unsigned format) = 0;
  virtual bool TextOut(int x, int y, const std::string& text) = 0;
  // A dotted rectangle outline drawn by inverting pixels: drawn twice it
  // disappears.
  virtual void DrawFocusRect(const CRect* rc) = 0;
  // Copies a block of pixels from another device context; coordinates are
  // logical in each.
  virtual bool BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc,
                      uint32_t rop) = 0;

 protected:
  explicit CDC(CRect bounds);
  CPoint m_pos;

 private:
  CPen* m_pen;
  CBrush* m_brush;
  CFont* m_font;
  int m_rop = R2_COPYPEN;
  int m_fillMode = ALTERNATE;
  int m_arcDirection = AD_COUNTERCLOCKWISE;
  int m_bkMode = OPAQUE;
  COLORREF m_bkColor = RGB(255, 255, 255);
  COLORREF m_textColor = RGB(0, 0, 0);
  int m_mapMode = MM_TEXT;
  CPoint m_windowOrg;
  CSize m_windowExt{1, 1};
  CPoint m_viewportOrg;
  CSize m_viewportExt{1, 1};
  CRect m_bounds;
  CRgn m_clip;
  bool m_hasClip = false;
  bool m_printing = false;
  int m_dpiX = 96;
  int m_dpiY = 96;
};

}  // namespace vorplex
