// libFuzzer target: a shape font read from the input and one line
// vectorised with it.  Byte 0 is the length of the text, the text
// follows, and the rest of the input is the font.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "shxfont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t n = std::min<size_t>(data[0], size - 1);
  const std::string_view text(reinterpret_cast<const char*>(data + 1), n);
  const std::string_view font(reinterpret_cast<const char*>(data + 1 + n), size - 1 - n);
  lunsfont::ShxFont f;
  if (f.Load(font) != lunsfont::kShxOk) return 0;
  std::vector<lunsfont::ShxStroke> strokes;
  if (f.Vectorize(text, 100000.0, &strokes) != lunsfont::kShxOk) return 0;
  // Every stroke the reader hands out has two points or more.
  for (const lunsfont::ShxStroke& s : strokes)
    if (s.size() < 2) __builtin_trap();
  return 0;
}
