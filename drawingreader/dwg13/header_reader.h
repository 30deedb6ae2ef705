// The header variables section of DWG R13, R14 and R2000 drawings (section
// locator record 0): one bit stream of values in a fixed order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace tolvex {
class HeaderVariables;
}

namespace tolvex::dwg13 {

class ByteSource;

// What the header readers need from the drawing: a lasting copy of a text
// and the recoverable-error report (which may throw to end the read).
struct HeaderReadContext {
  std::function<const char*(const char* text, size_t length)> copyText;
  std::function<void(int32_t code)> report;
};

// 0 after reading, -435 when the section starts at or beyond the end of the
// file (nothing read).  Reports -435 when the section runs past the end of
// the file, -436 for a tree depth other than 3020 and -437 for a missing
// menu name.
int32_t ReadR13Header(ByteSource& file, HeaderVariables& header, HeaderReadContext& context);
int32_t ReadR2000Header(ByteSource& file, HeaderVariables& header, HeaderReadContext& context);

// The same over the section's bytes (from its 16-byte marker on).
void ParseR13Header(const uint8_t* data, size_t size, HeaderVariables& header,
                    HeaderReadContext& context);
void ParseR2000Header(const uint8_t* data, size_t size, HeaderVariables& header,
                      HeaderReadContext& context);

// R2000 keeps date fractions as the file's milliseconds times 11.574074.
int32_t R2000DateFraction(int32_t milliseconds);

}  // namespace tolvex::dwg13
