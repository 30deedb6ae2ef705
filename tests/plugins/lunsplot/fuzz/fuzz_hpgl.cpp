// libFuzzer target: any bytes read as a plot.  Every entity the reader
// hands out must be finite, within the coordinate limit, of a known kind,
// and a label must fit the text buffer.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "hpglreader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const lunsplot::PlotEntity& e : lunsplot::ReadPlot(bytes)) {
    for (double v : {e.x1, e.y1, e.x2, e.y2, e.radius, e.angle1, e.angle2})
      if (!std::isfinite(v) || std::fabs(v) > lunsplot::kCoordinateLimit) __builtin_trap();
    if (e.kind < lunsplot::kLine || e.kind > lunsplot::kLabel) __builtin_trap();
    if (e.text.size() > lunsplot::kMaxLabelChars) __builtin_trap();
    if (e.kind == lunsplot::kArc && !(e.angle1 >= 0 && e.angle1 < 360 && e.angle2 > e.angle1 && e.angle2 < e.angle1 + 360))
      __builtin_trap();
  }
  return 0;
}
