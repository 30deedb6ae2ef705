// Memory bitmaps (24-bit colour held in Cairo image surfaces) and the
// Windows bitmap file format (BMP) they are exported to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

typedef struct _cairo_surface cairo_surface_t;

namespace vorplex {

constexpr int kBitmapMaxSide = 32767;
constexpr long long kBitmapMaxPixels = 1LL << 27;

class CBitmap {
 public:
  CBitmap() = default;
  ~CBitmap();
  CBitmap(const CBitmap&) = delete;
  CBitmap& operator=(const CBitmap&) = delete;
  CBitmap(CBitmap&& other) noexcept;
  CBitmap& operator=(CBitmap&& other) noexcept;

  // A width x height bitmap filled with fill.  Refuses sides below 1 or
  // above kBitmapMaxSide and more than kBitmapMaxPixels pixels.
  bool Create(int width, int height, COLORREF fill = RGB(255, 255, 255));
  bool IsCreated() const { return m_surface != nullptr; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  CRect Bounds() const { return CRect(0, 0, m_width, m_height); }

  // Pixels as colours (CLR_INVALID outside).
  COLORREF GetPixel(int x, int y) const;
  void SetPixel(int x, int y, COLORREF c);
  void Fill(COLORREF c);
  bool operator==(const CBitmap& other) const;

  // Raw rows: 32 bits per pixel, 0x00RRGGBB, stride bytes apart.
  uint32_t* Row(int y);
  const uint32_t* Row(int y) const;
  int Stride() const { return m_stride; }
  cairo_surface_t* Surface() const { return m_surface; }

 private:
  cairo_surface_t* m_surface = nullptr;
  unsigned char* m_data = nullptr;
  int m_width = 0;
  int m_height = 0;
  int m_stride = 0;
};

// Colour and pixel value conversions (COLORREF is 0x00BBGGRR).
constexpr uint32_t ColorToPixel(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF PixelToColor(uint32_t p) {
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

// The BMP file image of a bitmap at 1, 4, 8 or 24 bits per pixel: the
// 14-byte file header, the 40-byte information header (no compression,
// image size = row bytes x height, rows padded to 4 bytes, bottom row
// first), the colour table (2, 16 or 256 entries; none at 24 bits) and
// the rows.  Below 24 bits each pixel takes the nearest table colour: black
// and white; the 16 standard colours; a 6 x 6 x 6 cube with 40 greys.
// Empty on a bitmap never created or an unknown depth.
std::vector<uint8_t> EncodeBmp(const CBitmap& bmp, int bitsPerPixel);
bool WriteBmpFile(const std::string& path, const CBitmap& bmp, int bitsPerPixel);

// Reads an uncompressed BMP file image of 1, 4, 8 or 24 bits per pixel
// (rows bottom-up or top-down).  Returns false with a reason on anything
// short, inconsistent or unsupported.
bool DecodeBmp(const std::vector<uint8_t>& bytes, CBitmap* out, int* bitsPerPixel,
               std::string* error);

}  // namespace vorplex
