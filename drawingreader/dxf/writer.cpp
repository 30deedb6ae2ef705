// The DXF value primitives: each value as an ASCII line or in its binary
// form, by the drawing's outputMode, through the output buffer.
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "drawingreader/model/session.h"

namespace tolvex {

namespace {

// Room for the longest number text and its line end.
constexpr int32_t kNumberText = 48;

void PutLittleEndian(OutputBuffer& out, uint64_t v, int32_t bytes) {
  uint8_t b[8];
  for (int32_t i = 0; i < bytes; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
  out.Reserve(bytes);
  out.Put(b, bytes);
}

}  // namespace

int32_t DrawingSession::OpenOutputFile(const char* target) { return output.Open(target) == 0 ? 0 : -1; }

int32_t DrawingSession::WriteOutputBytes(int32_t first, int32_t count) { return output.WriteBytes(first, count); }

int DrawingSession::FlushOutput() { return output.Flush(); }

// One ASCII line: flushed first when the text and its CR LF would not fit.
static void PutLine(OutputBuffer& out, const char* text, int32_t length) {
  out.Reserve(length + 2);
  out.Put(text, length);
  out.Put("\r\n", 2);
}

void DrawingSession::WriteDxfGroupCode(const char* code) {
  if (!BinaryOutput()) {
    PutLine(output, code, static_cast<int32_t>(std::strlen(code)));
    return;
  }
  WriteDxfGroupCode(ParseDecimalInt(code));
}

void DrawingSession::WriteDxfGroupCode(int32_t code) {
  if (!BinaryOutput()) {
    char text[kNumberText];
    const auto r = std::to_chars(text, text + sizeof text, code);
    PutLine(output, text, static_cast<int32_t>(r.ptr - text));
    return;
  }
  // R12 binary files have one-byte codes; 255 announces a two-byte one.
  if (outputMode % 100 == 12) {
    if (code >= 0 && code < 255) {
      PutLittleEndian(output, static_cast<uint64_t>(code), 1);
      return;
    }
    PutLittleEndian(output, 255, 1);
  }
  PutLittleEndian(output, static_cast<uint16_t>(code), 2);
}

void DrawingSession::WriteDxfString(const char* text) {
  const int32_t n = text ? static_cast<int32_t>(std::strlen(text)) : 0;
  if (!BinaryOutput()) {
    // A line holds no control characters: they are written in the caret
    // form of DXF texts (^J for a line feed), which keeps the file's lines.
    bool control = false;
    for (int32_t i = 0; i < n && !control; ++i) control = static_cast<unsigned char>(text[i]) < 32;
    if (!control) {
      PutLine(output, text ? text : "", n);
      return;
    }
    std::string escaped;
    for (int32_t i = 0; i < n; ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      if (c < 32) {
        escaped += '^';
        escaped += static_cast<char>(c + 64);
      } else {
        escaped += static_cast<char>(c);
      }
    }
    PutLine(output, escaped.c_str(), static_cast<int32_t>(escaped.size()));
    return;
  }
  output.Reserve(n + 1);
  output.Put(text ? text : "", n);
  output.PutByte(0);
}

void DrawingSession::WriteDxfBinaryData(const uint8_t* data, int32_t count) {
  if (count < 0 || !data) count = 0;
  if (!BinaryOutput()) {
    static const char kHex[] = "0123456789ABCDEF";
    output.Reserve(2 * count + 2);
    for (int32_t i = 0; i < count; ++i) {
      const char pair[2] = {kHex[data[i] >> 4], kHex[data[i] & 15]};
      output.Put(pair, 2);
    }
    output.Put("\r\n", 2);
    return;
  }
  // The count is one byte.
  if (count > 255) count = 255;
  output.Reserve(count + 1);
  output.PutByte(static_cast<uint8_t>(count));
  output.Put(data, count);
}

void DrawingSession::WriteDxfHandle(const DwgHandle& handle) {
  char text[kNumberText];
  const auto r = std::to_chars(text, text + sizeof text, HandleValue(handle), 16);
  int32_t n = static_cast<int32_t>(r.ptr - text);
  for (int32_t i = 0; i < n; ++i) text[i] = UpperAscii(text[i]);
  text[n] = '\0';
  WriteDxfString(text);
}

// An integer of that many bytes: its decimal text, or its bytes
// little-endian.
static void PutInteger(DrawingSession& d, int32_t value, int32_t bytes) {
  const int64_t v = bytes == 1 ? int64_t{static_cast<int8_t>(value)}
                    : bytes == 2 ? int64_t{static_cast<int16_t>(value)}
                                 : int64_t{value};
  if (d.BinaryOutput()) {
    PutLittleEndian(d.output, static_cast<uint64_t>(v), bytes);
    return;
  }
  char text[kNumberText];
  const auto r = std::to_chars(text, text + sizeof text, v);
  PutLine(d.output, text, static_cast<int32_t>(r.ptr - text));
}

void DrawingSession::WriteDxfInt8(int32_t value) { PutInteger(*this, value, 1); }
void DrawingSession::WriteDxfInt16(int32_t value) { PutInteger(*this, value, 2); }
void DrawingSession::WriteDxfInt32(int32_t value) { PutInteger(*this, value, 4); }

void DrawingSession::WriteDxfReal(double value) {
  if (BinaryOutput()) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutLittleEndian(output, bits, 8);
    return;
  }
  // k: the integer digits less one; the value keeps k + 7 significant
  // digits.
  int k = 0;
  if (std::isfinite(value)) {
    for (double x = std::fabs(value) * 0.1; x >= 1.0 && k < 400; x *= 0.1) ++k;
  }
  char text[kNumberText + 400];
  const auto r = std::to_chars(text, text + sizeof text - 3, value, std::chars_format::general, k + 7);
  int32_t n = static_cast<int32_t>(r.ptr - text);
  bool plain = std::isfinite(value);
  for (int32_t i = 0; i < n; ++i)
    if (text[i] == '.' || text[i] == 'e') plain = false;
  // A whole number gets its decimal point and one 0.
  if (plain) {
    text[n++] = '.';
    text[n++] = '0';
  }
  PutLine(output, text, n);
}

void DrawingSession::WriteDxfPoint(int32_t code, double x, double y, double z) {
  WriteDxfGroupCode(code);
  WriteDxfReal(x);
  WriteDxfGroupCode(code + 10);
  WriteDxfReal(y);
  WriteDxfGroupCode(code + 20);
  WriteDxfReal(z);
}

}  // namespace tolvex
