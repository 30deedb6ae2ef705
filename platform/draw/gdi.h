// Drawing objects and the constants of the device contexts: pens, brushes,
// fonts, raster operations, mapping modes and text flags.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

namespace vorplex {

// Pen styles.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;  // drawn dashed at a device width of one pixel only
constexpr int PS_NULL = 5;

// Raster operations: how the pen or brush colour P meets the pixel D.
constexpr int R2_BLACK = 1;         // 0
constexpr int R2_XORPEN = 7;        // P ^ D
constexpr int R2_NOTXORPEN = 10;    // ~(P ^ D)
constexpr int R2_COPYPEN = 13;      // P
constexpr int R2_MERGEPENNOT = 14;  // P | ~D
constexpr int R2_MERGEPEN = 15;     // P | D

// Arc directions, as seen on the device.
constexpr int AD_COUNTERCLOCKWISE = 1;
constexpr int AD_CLOCKWISE = 2;

// Background modes of text and dashed lines.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Mapping modes.
constexpr int MM_TEXT = 1;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

// DrawText flags.
constexpr unsigned DT_TOP = 0x0;
constexpr unsigned DT_LEFT = 0x0;
constexpr unsigned DT_CENTER = 0x1;
constexpr unsigned DT_RIGHT = 0x2;
constexpr unsigned DT_VCENTER = 0x4;
constexpr unsigned DT_BOTTOM = 0x8;
constexpr unsigned DT_SINGLELINE = 0x20;
constexpr unsigned DT_NOCLIP = 0x100;

// GetDeviceCaps indices.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;

// Font weights.
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

// BitBlt operation: copy the source.
constexpr uint32_t SRCCOPY = 0x00CC0020;

// Returned by GetPixel where there is no pixel.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

class CGdiObject {
 public:
  enum class Kind { kPen, kBrush, kFont };
  Kind GetKind() const { return m_kind; }
  bool IsStock() const { return m_stock; }
  virtual ~CGdiObject() = default;

 protected:
  explicit CGdiObject(Kind kind) : m_kind(kind) {}
  CGdiObject(const CGdiObject&) = default;
  CGdiObject& operator=(const CGdiObject&) = default;
  friend CGdiObject* GetStockObject(int index);
  Kind m_kind;
  bool m_stock = false;
};

class CPen : public CGdiObject {
 public:
  CPen() : CGdiObject(Kind::kPen) {}
  CPen(int style, int width, COLORREF color) : CGdiObject(Kind::kPen) { CreatePen(style, width, color); }
  // Width is in logical units; 0 draws one device pixel wide.  Stock pens
  // cannot be changed.
  bool CreatePen(int style, int width, COLORREF color);
  int GetStyle() const { return m_style; }
  int GetWidth() const { return m_width; }
  COLORREF GetColor() const { return m_color; }

 private:
  int m_style = PS_SOLID;
  int m_width = 0;
  COLORREF m_color = 0;
};

class CBrush : public CGdiObject {
 public:
  CBrush() : CGdiObject(Kind::kBrush) {}
  explicit CBrush(COLORREF color) : CGdiObject(Kind::kBrush) { CreateSolidBrush(color); }
  bool CreateSolidBrush(COLORREF color);
  bool IsHollow() const { return m_hollow; }
  COLORREF GetColor() const { return m_color; }

 private:
  friend CGdiObject* GetStockObject(int index);
  bool m_hollow = false;
  COLORREF m_color = RGB(255, 255, 255);
};

class CFont : public CGdiObject {
 public:
  CFont() : CGdiObject(Kind::kFont) {}
  // Height in logical units (its magnitude is used), weight FW_NORMAL or
  // FW_BOLD, a fontconfig family name ("" for the default face).
  bool CreateFont(int height, int weight, const std::string& face);
  int GetHeight() const { return m_height; }
  int GetWeight() const { return m_weight; }
  const std::string& GetFace() const { return m_face; }

 private:
  int m_height = 13;
  int m_weight = FW_NORMAL;
  std::string m_face;
};

// The stock pens and brushes (and the default font for index -1); null for
// an unknown index.  They live as long as the program and cannot be
// changed.
CGdiObject* GetStockObject(int index);
CFont* GetDefaultFont();

}  // namespace vorplex
