// Comparing our pictures with a peer's: BMP files read back, and the
// pixels that differ beyond the edges.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/bitmap.h"
#include "platform/paths.h"

namespace vorplex::peer {

inline bool ReadBmp(const std::string& path, CBitmap* out) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return false;
  std::vector<uint8_t> v(bytes.begin(), bytes.end());
  int bpp = 0;
  std::string error;
  return DecodeBmp(v, out, &bpp, &error);
}

inline bool Dark(uint32_t px) {
  const int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
  return r * 299 + g * 587 + b * 114 < 128 * 1000;
}

// Pixels that differ with all eight neighbours differing too, over the
// area both pictures cover.
inline long ErodedDifference(const CBitmap& a, const CBitmap& b, long* pixels) {
  const int w = std::min(a.Width(), b.Width()), h = std::min(a.Height(), b.Height());
  *pixels = static_cast<long>(w) * h;
  std::vector<uint8_t> d(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) d[static_cast<size_t>(y) * w + x] = Dark(a.Row(y)[x]) != Dark(b.Row(y)[x]);
  long n = 0;
  for (int y = 1; y + 1 < h; ++y)
    for (int x = 1; x + 1 < w; ++x) {
      bool all = true;
      for (int dy = -1; dy <= 1 && all; ++dy)
        for (int dx = -1; dx <= 1 && all; ++dx) all = d[static_cast<size_t>(y + dy) * w + (x + dx)] != 0;
      n += all;
    }
  return n;
}

}  // namespace vorplex::peer
