// The drawing stream: the file window, seeking, the little-endian and DXF
// group reads, skipping values, and the number, handle and text helpers.
#include "drawingreader/stream/stream.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "drawingreader/model/pool.h"

namespace tolvex {

// Reads a drawing through a window of kWindowSize bytes that slides over the file, and builds
// numbers, strings and DXF values from it. A read first makes sure that its bytes lie in the
// window, reloading through FillWindow from the current place if they do not, and then moves
// position, which counts from windowOffset. Attach loads nothing, so a FillWindow has to come
// before the first read. Pointers into the window hold only until the next reload, so strings that
// must last go through the pool. The free functions at the end work on text alone.
void DrawingStream::Attach(std::FILE* file, uint8_t* win, int32_t size) {
  file_ = file;
  window = win;
  fileSize = size;
  windowOffset = 0;
  position = 0;
  cursor = win;
  bitIndex = 0;
}

// Only the pointers are dropped: the file is not closed and the window is not freed, so both
// remain the caller's to release.
void DrawingStream::Detach() {
  file_ = nullptr;
  window = nullptr;
  cursor = nullptr;
}

int DrawingStream::FillWindow(int32_t offset) {
  if (offset < 0) offset = 0;
  // Stays 0 when there is no file, the offset is at or past the end, or the seek fails; the whole
  // window then reads as zero. The clearing covers kWindowSize + 1 bytes, so the window must be
  // allocated with that extra byte.
  size_t got = 0;
  if (file_ && offset < fileSize && std::fseek(file_, offset, SEEK_SET) == 0)
    got = std::fread(window, 1, kWindowSize, file_);
  // Bytes past the end of the file read as zero.
  std::memset(window + got, 0, static_cast<size_t>(kWindowSize) + 1 - got);
  windowOffset = offset;
  position = 0;
  cursor = window;
  bitIndex = 0;
  return 1;
}

int DrawingStream::SeekTo(int32_t offset) {
  if (offset < 0 || offset > fileSize) return 0;
  const int64_t rel = static_cast<int64_t>(offset) - windowOffset;
  // A rel equal to kWindowSize is accepted: position then stands just behind the window and the
  // next read reloads from there. A move inside the window leaves cursor and bitIndex as they
  // were.
  if (rel >= 0 && rel <= kWindowSize) {
    position = static_cast<int32_t>(rel);
    return 1;
  }
  FillWindow(offset);
  return 1;
}

int DrawingStream::SeekBy(int32_t distance) {
  // The sums are made in 64 bits so that a large distance cannot overflow before the range check.
  // A refused move changes nothing.
  const int64_t rel = static_cast<int64_t>(position) + distance;
  const int64_t target = windowOffset + rel;
  if (target < 0 || target > fileSize) return 0;
  if (rel >= 0 && rel <= kWindowSize) {
    position = static_cast<int32_t>(rel);
    return 1;
  }
  FillWindow(static_cast<int32_t>(target));
  return 1;
}

int DrawingStream::EnsureInWindow(int32_t n) {
  if (n < 0 || n > kWindowSize) return 0;
  // The reload makes the current byte index 0, so bytes already read leave the window and earlier
  // pointers into it go stale.
  if (position + n > kWindowSize) FillWindow(windowOffset + position);
  return 1;
}

// Returns 0 only for an n that is negative or larger than the window. Bytes past the end of the
// file arrive as zeros and still count as success.
int DrawingStream::ReadBytes(void* destination, int32_t n) {
  if (n < 0 || n > kWindowSize) return 0;
  EnsureInWindow(n);
  std::memcpy(destination, window + position, static_cast<size_t>(n));
  position += n;
  return 1;
}

uint8_t DrawingStream::ReadUInt8() {
  EnsureInWindow(1);
  return window[position++];
}

int16_t DrawingStream::ReadInt16() {
  EnsureInWindow(2);
  // The pointer is taken after EnsureInWindow, because a reload there changes position.
  const uint8_t* p = window + position;
  position += 2;
  return static_cast<int16_t>(p[0] | (p[1] << 8));
}

int32_t DrawingStream::ReadInt32() {
  EnsureInWindow(4);
  const uint8_t* p = window + position;
  position += 4;
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) |
                              (static_cast<uint32_t>(p[3]) << 24));
}

int DrawingStream::ReadInt32(int32_t* out) {
  *out = ReadInt32();
  return 1;
}

double DrawingStream::ReadDouble() {
  EnsureInWindow(8);
  uint64_t bits = 0;
  // Going from the last byte to the first builds the value whatever the host's byte order: 00 00
  // 00 00 00 00 F0 3F gives 0x3FF0000000000000, which is 1.0.
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | window[position + i];
  position += 8;
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

void DrawingStream::ReadPoint3(double out[3]) {
  out[0] = ReadDouble();
  out[1] = ReadDouble();
  out[2] = ReadDouble();
}

char* DrawingStream::ReadCountedString() {
  const int16_t length = ReadInt16();
  // A negative length, such as FF FF read as -1, gives null with only the two length bytes
  // consumed.
  if (length < 0) return nullptr;
  if (static_cast<int64_t>(AbsolutePosition()) + length > fileSize || !EnsureInWindow(length))
    Fail("Invalid file");
  char* copy = pool->CopyString(reinterpret_cast<const char*>(window + position),
                                static_cast<size_t>(length));
  position += length;
  return copy;
}

// The scan shared by DXF lines and binary strings: the value ends at the
// terminator, which becomes a NUL; with cutAtCr every CR becomes a NUL too.
// A value that reaches the end of the file gives null; one that cannot fit
// in the window throws "Invalid dxf file".
char* DrawingStream::ScanTerminated(uint8_t terminator, bool cutAtCr) {
  if (position + kTextLookahead >= kWindowSize) FillWindow(windowOffset + position);
  // Two passes are enough. If the first meets the window's end, the reload puts the start of the
  // value at index 0, and a second miss means that the value is longer than the window.
  for (int pass = 0; pass < 2; ++pass) {
    const int32_t start = position;
    // The bytes of the window that lie inside the file.
    const int64_t inFile = static_cast<int64_t>(fileSize) - windowOffset;
    const int32_t limit = static_cast<int32_t>(inFile < kWindowSize ? (inFile < 0 ? 0 : inFile) : kWindowSize);
    if (start >= limit) {
      position = start;
      return nullptr;
    }
    auto* found = static_cast<uint8_t*>(std::memchr(window + start, terminator, static_cast<size_t>(limit - start)));
    if (found) {
      if (cutAtCr) {
        // The text ends at its first CR.
        if (auto* cr = static_cast<uint8_t*>(std::memchr(window + start, '\r', static_cast<size_t>(found - (window + start)))))
          *cr = 0;
      }
      *found = 0;
      // The text is returned in place, not copied, and the terminator was overwritten in the
      // window only; a reload brings back the file's bytes.
      position = static_cast<int32_t>(found - window) + 1;
      return reinterpret_cast<char*>(window + start);
    }
    if (limit < kWindowSize) {
      position = limit;  // the data ended inside the value
      return nullptr;
    }
    if (start == 0) Fail("Invalid dxf file");
    FillWindow(windowOffset + start);
  }
  Fail("Invalid dxf file");
}

char* DrawingStream::ReadBinaryString() { return ScanTerminated(0, false); }

int16_t DrawingStream::ReadBinaryGroupCode() {
  const int32_t w = groupCodeWidth;
  // The result is also -1 when the code would be the last thing in the file, with no byte of a
  // value behind it.
  if (static_cast<int64_t>(AbsolutePosition()) + w >= fileSize) return -1;
  if (position + w >= kWindowSize) FillWindow(windowOffset + position);
  if (w == 1) {
    const uint8_t code = window[position];
    // In files with one-byte codes the byte 255 announces a two-byte code
    // (extended data, 1000 and up).
    if (code == 255 && static_cast<int64_t>(AbsolutePosition()) + 3 < fileSize) {
      // FF E8 03 gives the code 1000: the marker is stepped over and E8 03 is read as a
      // little-endian number.
      position += 1;
      return ReadInt16();
    }
    position += 1;
    return code;
  }
  return ReadInt16();
}

char* DrawingStream::ReadDxfString() {
  const char* text = ReadDxfValueText();
  return pool->CopyString(text ? text : "");
}

// When no value can be read the result is -1, the same as a stored -1. The width matters only in
// binary files, where 2 reads two bytes and other widths read four.
int32_t DrawingStream::ReadDxfInteger(int32_t width) {
  if (!binary) {
    int32_t value = 0;
    if (ReadShortIntegerLine(&value)) return value;
    const char* line = ReadDxfLine();
    return line ? ParseDecimalInt(line) : -1;
  }
  if (!ValueFits(width)) return -1;
  return width == 2 ? ReadInt16() : ReadInt32();
}

double DrawingStream::ReadDxfDoubleValue() {
  if (!binary) {
    const char* line = ReadDxfLine();
    return line ? ParseDecimalReal(line) : -1.0;
  }
  if (!ValueFits(8)) return -1.0;
  return ReadDouble();
}

uint64_t DrawingStream::ReadDxfHandle() {
  const char* text = ReadDxfValueText();
  return text ? ParseHexHandle(text) : 0;
}

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A hexadecimal conversion of at most n characters: blanks, a sign, an
// optional 0x, then digits up to the first other character.
uint64_t HexGroup(const char* s, size_t n) {
  size_t i = 0;
  while (i < n && IsBlank(s[i])) ++i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i + 1 < n && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X') && i + 2 < n &&
      HexDigit(s[i + 2]) >= 0)
    i += 2;
  uint64_t v = 0;
  for (; i < n && HexDigit(s[i]) >= 0; ++i) v = (v << 4) | static_cast<uint64_t>(HexDigit(s[i]));
  return negative ? (0 - v) & 0xFFFFFFFFFFFFFFFFull : v;
}
}  // namespace

uint8_t* DrawingStream::ReadDxfBinaryData(int16_t* count) {
  if (!binary) {
    char* line = ReadDxfLine();
    if (!line) return nullptr;
    const size_t len = std::strlen(line);
    size_t pairs = len / 2;
    auto* out = reinterpret_cast<uint8_t*>(line);
    // Decoding in place works because byte i is stored only after characters 2i and 2i + 1 were
    // read, so no unread character is lost. The text 4142 becomes 0x41 0x42; an odd last digit is
    // left out.
    for (size_t i = 0; i < pairs; ++i) out[i] = static_cast<uint8_t>(HexGroup(line + 2 * i, 2));
    if (count) *count = static_cast<int16_t>(pairs);
    return out;
  }
  // The length byte is unsigned: chunks hold up to 255 bytes.
  if (!ValueFits(1)) return nullptr;
  const int32_t length = ReadUInt8();
  if (static_cast<int64_t>(AbsolutePosition()) + length >= fileSize) return nullptr;
  // The whole chunk has to lie in the window at once, since the caller gets a pointer into it.
  if (position + length >= kWindowSize) FillWindow(windowOffset + position);
  uint8_t* data = window + position;
  position += length;
  if (count) *count = static_cast<int16_t>(length);
  return data;
}

// Returns 1 when nothing was consumed, because the file is text or the code is in none of the
// ranges below; SkipDxfValue then reads a line or a string. Otherwise returns 0.
int DrawingStream::SkipBinaryValue(int16_t code) {
  if (!binary) return 1;
  auto in = [code](int lo, int hi) { return code >= lo && code <= hi; };
  if (in(60, 79) || in(170, 179) || in(270, 289) || in(370, 389) || in(400, 409) ||
      in(1060, 1070)) {
    ReadDxfInt16();
  } else if (in(90, 99) || in(420, 459) || code == 1071) {
    ReadDxfInt32();
  } else if (in(10, 59) || in(110, 149) || in(160, 169) || in(210, 239) || in(460, 469) ||
             in(1010, 1059)) {
    // 160-169 are 64-bit integers, as wide as a double.
    ReadDxfDouble();
  } else if (in(290, 299)) {
    if (ValueFits(1)) ReadUInt8();
  } else if (in(310, 319) || code == 1004) {
    int16_t n = 0;
    ReadDxfBinaryData(&n);
  } else {
    return 1;
  }
  return 0;
}

char* DrawingStream::SkipDxfValue(int16_t code) {
  if (!binary) return ReadDxfLine();
  if (SkipBinaryValue(code) == 1) return ReadBinaryString();
  // Null also follows a skipped number or data chunk, so by itself it does not mean the end of the
  // data.
  return nullptr;
}

int32_t ParseDecimalInt(const char* s) {
  size_t i = 0;
  while (IsBlank(s[i])) ++i;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
  int64_t v = 0;
  for (; s[i] >= '0' && s[i] <= '9'; ++i) {
    // Further digits are ignored once v reaches 2^40, so no length of text can overflow it, and
    // the limits below still apply: 3000000000 gives 2147483647. Text without digits gives 0.
    if (v < (int64_t{1} << 40)) v = v * 10 + (s[i] - '0');
  }
  if (negative) v = -v;
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

double ParseDecimalReal(const char* s) {
  size_t i = 0;
  while (IsBlank(s[i])) ++i;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
  // The sign is left out of the converted range and put back on return, because std::from_chars
  // does not accept a leading plus.
  const size_t start = i;
  double plain = 0.0;
  if (ParsePlainDecimal(s + i, &plain)) return negative ? -plain : plain;
  size_t digits = 0;
  while (s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (s[i] == '.') {
    ++i;
    while (s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return 0.0;
  size_t end = i;
  // The exponent is taken in only when it has a digit: for 2.5e+ the end stays behind the 5.
  if (s[i] == 'e' || s[i] == 'E') {
    size_t j = i + 1;
    if (s[j] == '+' || s[j] == '-') ++j;
    if (s[j] >= '0' && s[j] <= '9') {
      while (s[j] >= '0' && s[j] <= '9') ++j;
      end = j;
    }
  }
  double v = 0.0;
  auto r = std::from_chars(s + start, s + end, v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Too large gives infinity, too small zero, as the C library does.
    const char* e = nullptr;
    // std::from_chars leaves v unchanged on a range error, so the sign of the exponent tells the
    // cases apart: 1e400 gives infinity, 1e-400 gives zero.
    for (size_t k = start; k < end; ++k)
      if (s[k] == 'e' || s[k] == 'E') e = s + k;
    v = (e && e[1] == '-') ? 0.0 : std::numeric_limits<double>::infinity();
  } else if (r.ec != std::errc()) {
    v = 0.0;
  }
  return negative ? -v : v;
}

uint64_t ParseHexHandle(const char* text) {
  {
    // Up to 16 hexadecimal digits and nothing else: the groups of four
    // below put each digit where a plain conversion does.
    uint64_t v = 0;
    size_t k = 0;
    for (int digit; k < 16 && (digit = HexDigit(text[k])) >= 0; ++k) v = (v << 4) | static_cast<uint64_t>(digit);
    if (k > 0 && text[k] == '\0') return v;
  }
  const size_t n = std::strlen(text);
  uint64_t groups[4] = {0, 0, 0, 0};
  size_t end = n;
  // Groups of four are taken from the right and groups[3] gets all that is left. For
  // 123456789ABCDEF01 that is 12345, of which the shift by 48 keeps 2345, so the low 64 bits
  // remain.
  for (int g = 0; g < 3 && end > 0; ++g) {
    const size_t begin = end >= 4 ? end - 4 : 0;
    groups[g] = HexGroup(text + begin, end - begin);
    end = begin;
  }
  if (end > 0) groups[3] = HexGroup(text, end);
  return (groups[0] & 0xFFFFFFFFFFFFFFFFull) + (groups[1] << 16) + (groups[2] << 32) +
         (groups[3] << 48);
}

int CompareNoCaseN(const char* a, const char* b, int n) {
  int i = 0;
  for (; i < n && a[i] && b[i]; ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return 1;
  }
  return static_cast<unsigned char>(UpperAscii(a[i])) -
         static_cast<unsigned char>(UpperAscii(b[i]));
}

void UpperCaseInPlace(char* text) {
  // A null pointer is accepted and nothing happens, as the pointer is tested before the character.
  for (; text && *text; ++text) *text = UpperAscii(*text);
}

}  // namespace tolvex
