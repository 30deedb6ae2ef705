// Memory bitmaps and their pixels, and the BMP files written from them and
// read back.
#include "platform/draw/bitmap.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/draw/gdi.h"
#include "platform/paths.h"

namespace vorplex {

// Holds pixels in a cairo image surface and converts them to and from uncompressed BMP data of 1,
// 4, 8 or 24 bits. A CBitmap owns its surface, and m_data points into it, so pointer, sizes and
// stride change hands together. EncodeBmp maps each pixel to a fixed colour table through
// NearestIndex, except at 24 bits, and WriteBmpFile saves the result. DecodeBmp checks the headers
// and sizes before it reads pixels, and fills a bitmap of its own that reaches the caller only on
// success.
CBitmap::~CBitmap() {
  if (m_surface) cairo_surface_destroy(m_surface);
}

CBitmap::CBitmap(CBitmap&& o) noexcept
    : m_surface(o.m_surface), m_data(o.m_data), m_width(o.m_width), m_height(o.m_height),
      m_stride(o.m_stride) {
  // The source gives up the surface so that its destructor does not destroy it a second time; with
  // zero sizes its pixel loops do nothing.
  o.m_surface = nullptr;
  o.m_data = nullptr;
  o.m_width = o.m_height = o.m_stride = 0;
}

CBitmap& CBitmap::operator=(CBitmap&& o) noexcept {
  if (this != &o) {
    // The old surface moves into o and is freed when o is destroyed.
    std::swap(m_surface, o.m_surface);
    std::swap(m_data, o.m_data);
    std::swap(m_width, o.m_width);
    std::swap(m_height, o.m_height);
    std::swap(m_stride, o.m_stride);
  }
  return *this;
}

bool CBitmap::Create(int width, int height, COLORREF fill) {
  // The area is multiplied in 64 bits so that it cannot overflow before the comparison.
  if (width < 1 || height < 1 || width > kBitmapMaxSide || height > kBitmapMaxSide ||
      static_cast<long long>(width) * height > kBitmapMaxPixels)
    return false;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  // On failure cairo returns an error surface, not null. The members are untouched so far, so a
  // failed Create keeps the old bitmap.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return false;
  }
  if (m_surface) cairo_surface_destroy(m_surface);
  m_surface = s;
  // cairo wants pending drawing flushed before the pixels are reached directly.
  cairo_surface_flush(s);
  m_data = cairo_image_surface_get_data(s);
  m_stride = cairo_image_surface_get_stride(s);
  m_width = width;
  m_height = height;
  Fill(fill);
  return true;
}

// The stride is in bytes and may exceed four times the width, so rows are found by it. y is not
// checked here: callers keep it within 0 to height - 1.
uint32_t* CBitmap::Row(int y) { return reinterpret_cast<uint32_t*>(m_data + static_cast<size_t>(y) * m_stride); }

const uint32_t* CBitmap::Row(int y) const {
  return reinterpret_cast<const uint32_t*>(m_data + static_cast<size_t>(y) * m_stride);
}

COLORREF CBitmap::GetPixel(int x, int y) const {
  if (!m_surface || x < 0 || y < 0 || x >= m_width || y >= m_height) return CLR_INVALID;
  return PixelToColor(Row(y)[x]);
}

void CBitmap::SetPixel(int x, int y, COLORREF c) {
  if (!m_surface || x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  Row(y)[x] = ColorToPixel(c);
}

void CBitmap::Fill(COLORREF c) {
  uint32_t p = ColorToPixel(c);
  for (int y = 0; y < m_height; ++y) std::fill_n(Row(y), m_width, p);
}

// The top byte of a pixel is unused in this format, so it is masked off. Two empty bitmaps are
// equal.
bool CBitmap::operator==(const CBitmap& o) const {
  if (m_width != o.m_width || m_height != o.m_height) return false;
  for (int y = 0; y < m_height; ++y)
    for (int x = 0; x < m_width; ++x)
      if ((Row(y)[x] & 0xFFFFFF) != (o.Row(y)[x] & 0xFFFFFF)) return false;
  return true;
}

namespace {

struct Rgb {
  int r, g, b;
};

std::vector<Rgb> ColourTable(int bpp) {
  std::vector<Rgb> t;
  if (bpp == 1) {
    t = {{0, 0, 0}, {255, 255, 255}};
  } else if (bpp == 4) {
    t = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
         {0, 0, 128},   {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
         {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
         {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
  } else if (bpp == 8) {
    // A cube of six levels per channel, 0 to 255 in steps of 51. The loop order gives index r * 36
    // + g * 6 + b, which NearestIndex computes directly.
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b) t.push_back({r * 51, g * 51, b * 51});
    for (int i = 0; i < 40; ++i) {
      // Greys at 216 to 255, from 6 up to 248; black and white are already in the cube.
      int v = (i + 1) * 255 / 41;
      t.push_back({v, v, v});
    }
  }
  return t;
}

// The squared distance is enough for comparing, and its largest value, 195,075, fits an int.
int Dist(const Rgb& a, const Rgb& b) {
  int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

int NearestIndex(const std::vector<Rgb>& table, int bpp, Rgb c) {
  if (bpp == 8) {
    // Rounds to the nearest cube level: 76 gives 1 (51), 77 gives 2 (102). Only the 40 greys then
    // need a search, and a tie keeps the cube colour.
    auto level = [](int v) { return (v + 25) / 51; };
    int cube = level(c.r) * 36 + level(c.g) * 6 + level(c.b);
    int best = cube;
    int bestD = Dist(table[cube], c);
    for (int i = 216; i < 256; ++i) {
      int d = Dist(table[i], c);
      if (d < bestD) {
        bestD = d;
        best = i;
      }
    }
    return best;
  }
  int best = 0;
  int bestD = Dist(table[0], c);
  for (size_t i = 1; i < table.size(); ++i) {
    int d = Dist(table[i], c);
    if (d < bestD) {
      bestD = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

void Put16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(x & 0xFF);
  v.push_back((x >> 8) & 0xFF);
}

void Put32(std::vector<uint8_t>& v, uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}

uint32_t Get16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t Get32(const uint8_t* p) { return Get16(p) | (Get16(p + 2) << 16); }

}  // namespace

std::vector<uint8_t> EncodeBmp(const CBitmap& bmp, int bpp) {
  std::vector<uint8_t> out;
  if (!bmp.IsCreated() || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24)) return out;
  std::vector<Rgb> table = ColourTable(bpp);
  const int w = bmp.Width(), h = bmp.Height();
  // Rows are padded to whole 4-byte units: 3 pixels at 24 bits are 9 bytes, stored as 12.
  const uint32_t rowBytes = static_cast<uint32_t>((static_cast<long long>(w) * bpp + 31) / 32 * 4);
  const uint32_t imageSize = rowBytes * static_cast<uint32_t>(h);
  // File header, information header and 4 bytes per colour: 62 for 1 bit, 1,078 for 8 bits, 54 for
  // 24 bits, which has no table.
  const uint32_t offBits = 14 + 40 + 4 * static_cast<uint32_t>(table.size());
  out.reserve(offBits + imageSize);
  out.push_back('B');
  out.push_back('M');
  Put32(out, offBits + imageSize);
  Put16(out, 0);
  Put16(out, 0);
  Put32(out, offBits);
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(w));
  // A positive height means the bottom row comes first, which is why the loop below runs from h -
  // 1 down.
  Put32(out, static_cast<uint32_t>(h));
  Put16(out, 1);
  Put16(out, static_cast<uint32_t>(bpp));
  Put32(out, 0);  // no compression
  Put32(out, imageSize);
  // Two resolutions, then the colours used and important. Zero colours used stands for a full
  // table, which is what is written.
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  for (const Rgb& c : table) {
    out.push_back(static_cast<uint8_t>(c.b));
    out.push_back(static_cast<uint8_t>(c.g));
    out.push_back(static_cast<uint8_t>(c.r));
    out.push_back(0);
  }
  std::vector<uint8_t> row(rowBytes);
  for (int y = h - 1; y >= 0; --y) {
    // Pixels are OR-ed into the row, so bits of the previous row must go; this also keeps the
    // padding zero.
    std::fill(row.begin(), row.end(), 0);
    const uint32_t* src = bmp.Row(y);
    for (int x = 0; x < w; ++x) {
      uint32_t p = src[x];
      Rgb c{static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>(p & 0xFF)};
      if (bpp == 24) {
        row[3 * x] = static_cast<uint8_t>(c.b);
        row[3 * x + 1] = static_cast<uint8_t>(c.g);
        row[3 * x + 2] = static_cast<uint8_t>(c.r);
        continue;
      }
      int idx = NearestIndex(table, bpp, c);
      int perByte = 8 / bpp;
      // The leftmost pixel takes the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by 0; at
      // 1 bit, x = 9 falls in byte 1 with shift 6.
      int shift = 8 - bpp * (x % perByte + 1);
      row[x / perByte] |= static_cast<uint8_t>(idx << shift);
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

bool WriteBmpFile(const std::string& path, const CBitmap& bmp, int bpp) {
  std::vector<uint8_t> bytes = EncodeBmp(bmp, bpp);
  // An empty result means no bitmap or an unsupported depth, so no file is written.
  if (bytes.empty()) return false;
  return WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool DecodeBmp(const std::vector<uint8_t>& b, CBitmap* out, int* bitsPerPixel,
               std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  // Covers the fixed header fields read below, the last of which ends at byte 49.
  if (b.size() < 14 + 40) return fail("file too short for the headers");
  if (b[0] != 'B' || b[1] != 'M') return fail("not a bitmap file (no \"BM\")");
  // Kept in 64 bits so that the range sums below cannot wrap.
  const uint64_t offBits = Get32(&b[10]);
  const uint32_t hdrSize = Get32(&b[14]);
  if (hdrSize < 40 || 14ULL + hdrSize > b.size()) return fail("bad information header size");
  const int32_t w = static_cast<int32_t>(Get32(&b[18]));
  const int32_t hRaw = static_cast<int32_t>(Get32(&b[22]));
  const uint32_t planes = Get16(&b[26]);
  const uint32_t bpp = Get16(&b[28]);
  const uint32_t compression = Get32(&b[30]);
  const uint32_t clrUsed = Get32(&b[46]);
  if (planes != 1) return fail("planes is not 1");
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24) return fail("unsupported bits per pixel");
  if (compression != 0) return fail("compressed bitmaps are not read");
  // This value has no positive counterpart in 32 bits, so it must go before the negation.
  if (hRaw == INT32_MIN) return fail("bad height");
  const bool topDown = hRaw < 0;
  const int32_t h = topDown ? -hRaw : hRaw;
  if (w < 1 || h < 1 || w > kBitmapMaxSide || h > kBitmapMaxSide ||
      static_cast<long long>(w) * h > kBitmapMaxPixels)
    return fail("bad bitmap size");
  uint32_t colours = 0;
  if (bpp <= 8) {
    // Zero stands for the full table, such as 16 entries at 4 bits. At 24 bits colours stays 0,
    // and a table in the file is skipped through offBits.
    colours = clrUsed ? clrUsed : (1u << bpp);
    if (colours > (1u << bpp)) return fail("colour table too long");
  }
  const uint64_t tableAt = 14ULL + hdrSize;
  // The table must lie inside the file and end before the pixels start.
  if (tableAt + 4ULL * colours > b.size() || offBits < tableAt + 4ULL * colours)
    return fail("colour table outside the file");
  const uint64_t rowBytes = (static_cast<uint64_t>(w) * bpp + 31) / 32 * 4;
  // Once this holds, the row reads below stay inside b.
  if (offBits + rowBytes * static_cast<uint64_t>(h) > b.size()) return fail("pixel rows cut short");
  CBitmap bmp;
  if (!bmp.Create(w, h)) return fail("bitmap cannot be made");
  for (int32_t r = 0; r < h; ++r) {
    const uint8_t* src = &b[offBits + rowBytes * static_cast<uint64_t>(r)];
    // With h = 3 a bottom-up file's first row goes to y = 2.
    int y = topDown ? r : h - 1 - r;
    uint32_t* dst = bmp.Row(y);
    for (int32_t x = 0; x < w; ++x) {
      if (bpp == 24) {
        dst[x] = (static_cast<uint32_t>(src[3 * x + 2]) << 16) | (src[3 * x + 1] << 8) | src[3 * x];
        continue;
      }
      int perByte = 8 / static_cast<int>(bpp);
      int shift = 8 - static_cast<int>(bpp) * (x % perByte + 1);
      uint32_t idx = (src[x / perByte] >> shift) & ((1u << bpp) - 1);
      // A table may be shorter than the depth allows: with 3 colours at 4 bits, index 3 is refused
      // instead of reading past the table.
      if (idx >= colours) return fail("colour index beyond the table");
      const uint8_t* e = &b[tableAt + 4 * idx];
      dst[x] = (static_cast<uint32_t>(e[2]) << 16) | (e[1] << 8) | e[0];
    }
  }
  *out = std::move(bmp);
  if (bitsPerPixel) *bitsPerPixel = static_cast<int>(bpp);
  return true;
}

}  // namespace vorplex
