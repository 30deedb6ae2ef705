// libFuzzer target: the NC header file reader over arbitrary bytes (the
// first byte chooses the drill dialog's form, codes from 128 as spaces, or
// the rout dialog's, kept); the text must keep every line end as CR LF.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "nc/drillwrite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const bool highToSpace = size > 0 && (data[0] & 1);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = vorplex::NcHeaderFileText(bytes, highToSpace);
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n' && (i == 0 || text[i - 1] != '\r')) std::abort();
    if (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) std::abort();
    if (c < 32 && c != '\r' && c != '\n') std::abort();
    if (highToSpace && c >= 128) std::abort();
  }
  return 0;
}
