// The drawing stream: one 20480-byte window over the open file, with
// byte-aligned little-endian reads and the ASCII and binary DXF group
// readers.  Texts handed out point into the window and last until the next
// read; texts that must last are copied into the pool.
#pragma once

#include <cstdint>
#include <cstdio>

#include "drawingreader/model/common.h"

namespace tolvex {

class MemoryPool;

// Text conversions of the DXF reader (C locale, no allocation).
int32_t ParseDecimalInt(const char* text);
double ParseDecimalReal(const char* text);
uint64_t ParseHexHandle(const char* text);

// Powers of ten that a double holds exactly.
inline constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// The short road of the decimal conversion: digits with at most one point
// and no exponent, whose digits as one integer are at most 2^53 with at
// most 22 after the point.  That integer and the power of ten are exact
// doubles, so their quotient is the correctly rounded value, the one the
// full conversion gives.  Returns the end of the number with *value set,
// or null for any other text (no sign is taken).
inline const char* ParsePlainDecimal(const char* s, double* value) {
  uint64_t mantissa = 0;
  int32_t count = 0, fraction = 0;
  for (; *s >= '0' && *s <= '9' && count < 19; ++s, ++count) mantissa = mantissa * 10 + static_cast<uint64_t>(*s - '0');
  if (*s == '.') {
    ++s;
    for (; *s >= '0' && *s <= '9' && count < 19; ++s, ++count, ++fraction)
      mantissa = mantissa * 10 + static_cast<uint64_t>(*s - '0');
  }
  const char next = *s;
  if (count == 0 || (next >= '0' && next <= '9') || next == 'e' || next == 'E' || next == '.' ||
      mantissa > (uint64_t{1} << 53) || fraction > 22)
    return nullptr;
  *value = static_cast<double>(mantissa) / kExactPowersOfTen[fraction];
  return s;
}

constexpr int32_t kWindowSize = 20480;
constexpr int32_t kTextLookahead = 512;

class DrawingStream {
 public:
  DrawingStream() = default;
  DrawingStream(const DrawingStream&) = delete;
  DrawingStream& operator=(const DrawingStream&) = delete;

  // Links the stream to an open file and its window (kWindowSize + 1
  // bytes).  Used by the session when a read starts.
  void Attach(std::FILE* file, uint8_t* window, int32_t fileSize);
  void Detach();

  // Window and seeking.  Bytes of the window past the end of the file are
  // zero.
  int FillWindow(int32_t offset);
  int SeekTo(int32_t offset);
  int SeekBy(int32_t distance);
  int32_t AbsolutePosition() const { return windowOffset + position; }
  // Makes sure n bytes from the position lie in the window; 0 when n is
  // larger than the window.
  int EnsureInWindow(int32_t n);

  // Byte-aligned little-endian reads at the position.  Reads beyond the end
  // of the file yield zero bytes.
  int ReadBytes(void* destination, int32_t n);
  uint8_t ReadUInt8();
  int16_t ReadInt16();
  int32_t ReadInt32();
  int ReadInt32(int32_t* out);
  double ReadDouble();
  void ReadPoint3(double out[3]);
  // A 16-bit length and that many bytes, copied into the pool; null for a
  // negative length.  Throws "Invalid file" when the text runs past the end
  // of the file.
  char* ReadCountedString();

  // DXF: binary is set for binary DXF files.
  // An ASCII line: its text up to the first CR or the LF, NUL-terminated in
  // place; null when the data ends inside it.
  char* ReadDxfLine() {
    // A line that lies well inside the window and the file is found by a
    // short scan here; any other goes through the window's refill.
    if (ShortLineFits()) {
      const int32_t start = position;
      uint8_t* p = window + start;
      uint8_t* const stop = p + kShortLine;
      uint8_t* cr = nullptr;
      for (; p < stop; ++p) {
        const uint8_t c = *p;
        if (c == '\n') {
          if (cr) *cr = 0;
          *p = 0;
          position = static_cast<int32_t>(p - window) + 1;
          return reinterpret_cast<char*>(window + start);
        }
        if (c == '\r' && !cr) cr = p;
      }
    }
    return ScanTerminated('\n', true);
  }
  int16_t ReadAsciiGroupCode() {
    int32_t value = 0;
    if (ReadShortIntegerLine(&value)) return static_cast<int16_t>(value);
    const char* line = ReadDxfLine();
    if (!line) return -1;
    return static_cast<int16_t>(ParseDecimalInt(line));
  }
  int16_t ReadBinaryGroupCode();
  int16_t ReadDxfGroupCode() {
    if (hasPushedCode_) {
      hasPushedCode_ = false;
      return pushedCode_;
    }
    return binary ? ReadBinaryGroupCode() : ReadAsciiGroupCode();
  }
  // Hands a code read ahead back, so that the next ReadDxfGroupCode gives
  // it again.
  void PushBackGroupCode(int16_t code) {
    pushedCode_ = code;
    hasPushedCode_ = true;
  }
  char* ReadBinaryString();
  char* ReadDxfValueText() { return binary ? ReadBinaryString() : ReadDxfLine(); }
  char* ReadDxfString();
  int32_t ReadDxfInt16() { return ReadDxfInteger(2); }
  int32_t ReadDxfInt32() { return ReadDxfInteger(4); }
  double ReadDxfDouble() {
    double value = 0.0;
    if (!binary && ReadShortDecimalLine(&value)) return value;
    return ReadDxfDoubleValue();
  }
  uint64_t ReadDxfHandle();
  uint8_t* ReadDxfBinaryData(int16_t* count);
  // 0 when a numeric (or binary-chunk) value of a binary file was consumed,
  // 1 when the value is text and still to be read.
  int SkipBinaryValue(int16_t code);
  // Consumes a value; returns its text when it was text.
  char* SkipDxfValue(int16_t code);

  // State, in the order the readers use it.
  int8_t bitIndex = 0;
  uint8_t* cursor = nullptr;
  int32_t sizePrefixWidth = 0;
  MemoryPool* pool = nullptr;
  uint8_t* window = nullptr;
  int32_t windowOffset = 0;
  int32_t fileSize = 0;
  int32_t position = 0;
  int16_t groupCodeWidth = 2;
  bool binary = false;

 private:
  // The bytes the short scans of ASCII lines look at.
  static constexpr int32_t kShortLine = 32;
  // Whether kShortLine bytes from the position lie in the window and the
  // file, with the window's refill not yet due.
  bool ShortLineFits() const {
    return position + kTextLookahead < kWindowSize &&
           static_cast<int64_t>(windowOffset) + position + kShortLine < fileSize;
  }
  // Ends a line that a short scan parsed up to end: when LF or CR LF
  // follow there, they become NULs as ReadDxfLine leaves them, the
  // position moves past them, and true is returned.
  bool EndShortLine(uint8_t* end) {
    if (end[0] == '\n' || (end[0] == '\r' && end[1] == '\n')) {
      const int32_t ending = end[0] == '\r' ? 2 : 1;
      end[0] = 0;
      end[ending - 1] = 0;
      position = static_cast<int32_t>(end - window) + ending;
      return true;
    }
    return false;
  }
  // A line of an optional minus and one to nine digits, converted where it
  // lies, as ParseDecimalInt converts it; false (nothing read) for any
  // other line.
  bool ReadShortIntegerLine(int32_t* value) {
    if (!ShortLineFits()) return false;
    uint8_t* p = window + position;
    const bool negative = *p == '-';
    p += negative;
    int32_t v = 0, n = 0;
    for (; n < 9 && p[n] >= '0' && p[n] <= '9'; ++n) v = v * 10 + (p[n] - '0');
    if (n == 0 || !EndShortLine(p + n)) return false;
    *value = negative ? -v : v;
    return true;
  }
  // The same for a decimal that ParsePlainDecimal takes.
  bool ReadShortDecimalLine(double* value) {
    if (!ShortLineFits()) return false;
    char* text = reinterpret_cast<char*>(window + position);
    const bool negative = *text == '-';
    double v = 0.0;
    const char* end = ParsePlainDecimal(text + negative, &v);
    if (!end || !EndShortLine(reinterpret_cast<uint8_t*>(text + (end - text)))) return false;
    *value = negative ? -v : v;
    return true;
  }
  int32_t ReadDxfInteger(int32_t width);
  double ReadDxfDoubleValue();
  char* ScanTerminated(uint8_t terminator, bool cutAtCr);
  bool ValueFits(int32_t size) const {
    return static_cast<int64_t>(windowOffset) + position + size < fileSize;
  }
  std::FILE* file_ = nullptr;
  int16_t pushedCode_ = 0;
  bool hasPushedCode_ = false;
};

inline char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
// 0 when the texts are equal ignoring the case of a-z; otherwise nonzero.
inline int CompareNoCase(const char* a, const char* b) {
  size_t i = 0;
  for (; a[i] && b[i]; ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return 1;
  }
  return static_cast<unsigned char>(UpperAscii(a[i])) - static_cast<unsigned char>(UpperAscii(b[i]));
}
int CompareNoCaseN(const char* a, const char* b, int n);
void UpperCaseInPlace(char* text);

}  // namespace tolvex
