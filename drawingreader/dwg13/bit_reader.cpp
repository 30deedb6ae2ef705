// BitReader: the bounds checks, seeking, and the reads of bits, raw and
// bit-coded values, handles, texts and object sizes.
#include "drawingreader/dwg13/bit_reader.h"

#include <cstring>

namespace tolvex::dwg13 {

// The request is compared with the bits remaining, not added to the position, so a huge request
// cannot overflow. This relies on the cursor not being past the limit, which the methods that move
// it or shrink the span maintain. It does not advance the cursor on success; the caller does.
bool BitReader::Need(uint64_t bits) {
  if (failed_) return false;
  if (bits > BitLimit() - bitPos_) {
    Fail();
    return false;
  }
  return true;
}

// Moves either way, and the limit itself is a valid position. A failed reader ignores the call, so
// seeking back does not revive it.
void BitReader::SeekBit(uint64_t bit) {
  if (failed_) return;
  if (bit > BitLimit()) {
    Fail();
    return;
  }
  bitPos_ = bit;
}

void BitReader::AdvanceBits(uint64_t bytes, unsigned bits) {
  // Beyond this bound the multiplication by 8 could wrap: 2^61 bytes would become 0 bits and pass
  // the check.
  if (bytes > (uint64_t(1) << 60)) {
    Fail();
    return;
  }
  if (!Need(bytes * 8 + bits)) return;
  bitPos_ += bytes * 8 + bits;
}

void BitReader::LimitTo(uint64_t limitBits) {
  // The span is held in whole bytes, so the limit is rounded up: 13 bits keep two bytes and give a
  // limit of 16.
  uint64_t bytes = (limitBits + 7) / 8;
  if (bytes < size_) size_ = size_t(bytes);
  if (bitPos_ > BitLimit()) Fail();
}

uint32_t BitReader::ReadBit() {
  if (!Need(1)) return 0;
  // At position 10 this takes byte 1 and shifts by 7 - 2 = 5, the third bit from the top.
  uint32_t b = (data_[bitPos_ >> 3] >> (7 - (bitPos_ & 7))) & 1u;
  ++bitPos_;
  return b;
}

uint32_t BitReader::ReadBits(int n) {
  // An n outside 1 to 32 gives 0 without moving the cursor or failing the reader.
  if (n <= 0 || n > 32 || !Need(uint64_t(n))) return 0;
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) {
    v = (v << 1) | ((data_[bitPos_ >> 3] >> (7 - (bitPos_ & 7))) & 1u);
    ++bitPos_;
  }
  return v;
}

// Stops after the first 0 bit, so the possible results are 0, 2, 6 and 7, from the codes 0, 10,
// 110 and 111.
uint32_t BitReader::Read3B() {
  uint32_t v = 0;
  for (int i = 0; i < 3; ++i) {
    uint32_t b = ReadBit();
    v = (v << 1) | b;
    if (b == 0) break;
  }
  return v;
}

uint8_t BitReader::ReadRawChar() {
  if (!Need(8)) return 0;
  size_t i = size_t(bitPos_ >> 3);
  unsigned shift = unsigned(bitPos_ & 7);
  uint8_t v;
  if (shift == 0) {
    v = data_[i];
  } else {
    // At shift 3 the low five bits of this byte become the high bits of the result and the top
    // three of the next byte fill the rest. Need has already ensured that the next byte is inside
    // the span.
    v = uint8_t((data_[i] << shift) | (data_[i + 1] >> (8 - shift)));
  }
  bitPos_ += 8;
  return v;
}

int16_t BitReader::ReadRawShort() {
  // Checking both bytes at once means a short span gives 0 and not half a value.
  if (!Need(16)) return 0;
  uint16_t lo = ReadRawChar();
  uint16_t hi = ReadRawChar();
  return int16_t(uint16_t(lo | (hi << 8)));
}

uint32_t BitReader::ReadRawLong() {
  if (!Need(32)) return 0;
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(ReadRawChar()) << (8 * i);
  return v;
}

double BitReader::ReadRawDouble() {
  if (!Need(64)) return 0.0;
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= uint64_t(ReadRawChar()) << (8 * i);
  double d;
  std::memcpy(&d, &v, sizeof d);
  return d;
}

// The one-byte form is unsigned, so the byte FF gives 255 and not -1. On a failed reader the code
// reads as 0 and the raw read then returns 0.
int16_t BitReader::ReadBitShort() {
  switch (ReadBits(2)) {
    case 0: return ReadRawShort();
    case 1: return int16_t(ReadRawChar());
    case 2: return 0;
    default: return -1;
  }
}

int32_t BitReader::ReadBitLong() {
  switch (ReadBits(2)) {
    case 0: return int32_t(ReadRawLong());
    case 1: return int32_t(ReadRawChar());
    case 2: return 0;
    default: return -1;
  }
}

uint64_t BitReader::ReadBitLongLong() {
  uint32_t n = ReadBits(3);
  uint64_t v = 0;
  for (uint32_t i = 0; i < n; ++i) v |= uint64_t(ReadRawChar()) << (8 * i);
  return v;
}

int32_t BitReader::ReadByteCountLong() {
  uint32_t code = ReadBits(2);
  // Code 0 stands for four bytes; 1 to 3 are the byte count itself.
  int n = code == 0 ? 4 : int(code);
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v |= uint32_t(ReadRawChar()) << (8 * i);
  return int32_t(v);
}

double BitReader::ReadBitDouble() {
  if (ReadBit()) {
    // The second bit does not affect the value but belongs to the code and must be consumed.
    ReadBit();
    return 0.0;
  }
  if (ReadBit()) return 1.0;
  return ReadRawDouble();
}

// Patches the default's bytes in memory, which assumes a little-endian double. Code 1 replaces the
// low four bytes; code 2 replaces the low six, with bytes 4 and 5 stored ahead of 0 to 3. On a
// failed reader the code reads as 0 and the default is returned.
double BitReader::ReadBitDoubleWithDefault(double deflt) {
  uint32_t code = ReadBits(2);
  if (code == 0) return deflt;
  if (code == 3) return ReadRawDouble();
  uint8_t b[8];
  std::memcpy(b, &deflt, 8);
  if (code == 1) {
    for (int i = 0; i < 4; ++i) b[i] = ReadRawChar();
  } else {
    b[4] = ReadRawChar();
    b[5] = ReadRawChar();
    for (int i = 0; i < 4; ++i) b[i] = ReadRawChar();
  }
  double d;
  std::memcpy(&d, b, 8);
  return d;
}

void BitReader::Read3BitDouble(double out[3]) {
  out[0] = ReadBitDouble();
  out[1] = ReadBitDouble();
  out[2] = ReadBitDouble();
}

void BitReader::Read2RawDouble(double out[2]) {
  out[0] = ReadRawDouble();
  out[1] = ReadRawDouble();
}

double BitReader::ReadThickness(DwgRelease release) {
  // The order of the condition matters: the flag bit is consumed only in R2000.
  if (release == DwgRelease::kR2000 && ReadBit()) return 0.0;
  return ReadBitDouble();
}

void BitReader::ReadExtrusion(DwgRelease release, double out[3]) {
  if (release == DwgRelease::kR2000 && ReadBit()) {
    out[0] = 0.0;
    out[1] = 0.0;
    out[2] = 1.0;
    return;
  }
  Read3BitDouble(out);
}

uint64_t BitReader::ReadHandleValue() {
  uint32_t n = ReadBits(4);
  if (!Need(uint64_t(n) * 8)) return 0;
  uint64_t v = 0;
  // The first byte is the most significant: 01 2C gives 300.
  for (uint32_t i = 0; i < n; ++i) v = (v << 8) | ReadRawChar();
  return v;
}

HandleRef BitReader::ReadHandleRef() {
  HandleRef r;
  r.code = int16_t(ReadBits(4));
  r.handle = ReadHandleValue();
  return r;
}

uint64_t BitReader::ReadHandle() {
  ReadBits(4);
  return ReadHandleValue();
}

void BitReader::SkipHandle() {
  ReadBits(4);
  uint32_t n = ReadBits(4);
  AdvanceBits(n, 0);
}

// Code 11 yields 256, while other negative lengths, possible through the raw two-byte form, mark a
// null text.
int32_t BitReader::ReadTextLength() {
  int32_t len = ReadBitShort();
  if (len == -1) return 256;
  if (len < 0) return -1;
  return len;
}

void BitReader::ReadTextBytes(char* dst, int32_t length) {
  if (length <= 0) return;
  if (!Need(uint64_t(length) * 8)) {
    // Leaves the caller's buffer defined after a failure. No terminating NUL is written in either
    // case.
    std::memset(dst, 0, size_t(length));
    return;
  }
  for (int32_t i = 0; i < length; ++i) dst[i] = char(ReadRawChar());
}

bool BitReader::ReadText(std::string& out) {
  out.clear();
  int32_t len = ReadTextLength();
  if (len < 0 || failed_) return false;
  // Checked before the resize, so a false length does not cause an allocation.
  if (!Need(uint64_t(len) * 8)) return false;
  out.resize(size_t(len));
  ReadTextBytes(out.data(), len);
  return true;
}

void BitReader::SkipText() {
  int32_t len = ReadTextLength();
  if (len > 0) AdvanceBits(uint64_t(len), 0);
}

int32_t BitReader::ReadObjectSize(int* prefixWidth) {
  uint16_t w0 = uint16_t(ReadRawShort());
  if (w0 & 0x8000u) {
    uint16_t w1 = uint16_t(ReadRawShort());
    if (prefixWidth) *prefixWidth = 4;
    // The top bit of the first word announces a second one, which supplies the higher part: 8005
    // and 0002 (hex) give 2 * 32768 + 5 = 65541.
    return int32_t(uint32_t(w1) * 32768u + (w0 & 0x7FFFu));
  }
  if (prefixWidth) *prefixWidth = 2;
  return int32_t(w0 & 0x7FFFu);
}

namespace {
uint32_t SwapBitPair(uint32_t v, int a, int b) {
  uint32_t ba = (v >> a) & 1u, bb = (v >> b) & 1u;
  v &= ~((1u << a) | (1u << b));
  return v | (ba << b) | (bb << a);
}
}  // namespace

// The one-byte form swaps two pairs, since bits 9 and 10 do not exist there: 21 (hex) becomes 42.
// Code 3 gives 256 directly, unlike ReadBitShort.
int32_t BitReader::ReadMlineStyleFlags() {
  uint32_t code = ReadBits(2);
  uint32_t v;
  if (code == 2) return 0;
  if (code == 3) return 256;
  if (code == 0) {
    v = uint16_t(ReadRawShort());
    v = SwapBitPair(v, 0, 1);
    v = SwapBitPair(v, 5, 6);
    v = SwapBitPair(v, 9, 10);
    return int32_t(int16_t(uint16_t(v)));
  }
  v = ReadRawChar();
  v = SwapBitPair(v, 0, 1);
  v = SwapBitPair(v, 5, 6);
  return int32_t(v);
}

void BitReader::SkipExtendedData() {
  // Every block holds at least its size and a handle code, so the loop ends
  // with the data.
  while (!failed_) {
    int32_t size = ReadBitShort();
    if (size == -1) size = 256;
    // A size of zero ends the list; a failed read also gives 0 and leaves here.
    if (size <= 0) break;
    SkipHandle();
    AdvanceBits(uint64_t(size), 0);
  }
}

// Continued bytes carry seven bits, lowest first; the last carries six and a sign in 0x40. So 85
// 41 (hex) is 5 + 128 with the sign set, -133. The work is done on local copies, so pos and count
// stay unchanged on failure.
bool ReadModularChar(const uint8_t* data, size_t size, size_t& pos, int32_t& value, int& count) {
  size_t p = pos;
  uint32_t v = 0;
  int shift = 0;
  int bytes = 0;
  for (;;) {
    if (p >= size || bytes >= 5) return false;
    uint8_t b = data[p++];
    ++bytes;
    if (b & 0x80) {
      if (shift < 28) v |= uint32_t(b & 0x7F) << shift;
      shift += 7;
      continue;
    }
    if (shift < 32) v |= uint32_t(b & 0x3F) << shift;
    // Masking to 31 bits keeps r from being negative, so negating it cannot overflow.
    int32_t r = int32_t(v & 0x7FFFFFFFu);
    value = (b & 0x40) ? -r : r;
    break;
  }
  count += bytes;
  pos = p;
  return true;
}

bool ReadModularChar64(const uint8_t* data, size_t size, size_t& pos, uint64_t& value, int& count) {
  size_t p = pos;
  uint64_t v = 0;
  int shift = 0;
  int bytes = 0;
  for (;;) {
    // Ten bytes suffice for 64 bits: nine give 63 and the tenth supplies the last. There is no
    // sign bit, so 85 01 (hex) is 133.
    if (p >= size || bytes >= 10) return false;
    uint8_t b = data[p++];
    ++bytes;
    if (shift < 64) v |= uint64_t(b & 0x7F) << shift;
    shift += 7;
    if (!(b & 0x80)) break;
  }
  value = v;
  count += bytes;
  pos = p;
  return true;
}

bool ReadModularShort(const uint8_t* data, size_t size, size_t& pos, uint32_t& value, int& count) {
  size_t p = pos;
  uint32_t v = 0;
  int shift = 0;
  int bytes = 0;
  for (;;) {
    // Shifts of 0, 15 and 30 are allowed, so a chain has at most three words, the third adding the
    // top two bits.
    if (p + 2 > size || shift > 30) return false;
    uint16_t w = uint16_t(data[p] | (data[p + 1] << 8));
    p += 2;
    bytes += 2;
    v |= uint32_t(w & 0x7FFF) << shift;
    shift += 15;
    if (!(w & 0x8000)) break;
  }
  value = v;
  count += bytes;
  pos = p;
  return true;
}

}  // namespace tolvex::dwg13
