// Bit-stream reading of DWG R13, R14 and R2000 data.
//
// The objects of these drawings are bit streams: values of many small kinds
// follow one another without byte alignment.  Bits are taken from the most
// significant bit of a byte first; values of more than one byte are
// little-endian, except handle values, whose bytes come most significant
// first.
//
// A BitReader reads over one bounded byte span (an object, a section).  No
// read ever touches a byte outside that span: a read that would pass its end
// sets the reader's failed state, yields 0 (or an empty value) and leaves the
// cursor at the end.  Callers test `failed()` where a decision depends on the
// data read, and bound every count from the file with `BitsLeft()`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "drawingreader/dwg13/release.h"

namespace tolvex::dwg13 {

// An H value: 4-bit reference code and the handle.
struct HandleRef {
  int16_t code = 0;
  uint64_t handle = 0;
};

class BitReader {
 public:
  BitReader() = default;
  BitReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  // Position in bits from the first byte of the span.
  uint64_t BitPosition() const { return bitPos_; }
  uint64_t BitLimit() const { return uint64_t(size_) * 8; }
  uint64_t BitsLeft() const { return failed_ ? 0 : BitLimit() - bitPos_; }
  size_t ByteIndex() const { return size_t(bitPos_ >> 3); }
  int BitIndex() const { return int(bitPos_ & 7); }
  bool failed() const { return failed_; }
  // Marks the data as unusable (a reader found an impossible value).
  void Fail() {
    failed_ = true;
    bitPos_ = BitLimit();
  }
  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

  // Moves the cursor to an absolute bit position; a position past the end
  // fails.
  void SeekBit(uint64_t bit);
  // Moves the cursor forward by bytes and bits; a move past the end fails.
  void AdvanceBits(uint64_t bytes, unsigned bits);
  // Makes the reader stop at bit `limit` (never beyond the span's end).
  void LimitTo(uint64_t limitBits);

  // B, BB, 3B and n single bits (n <= 32, the first bit the highest).
  uint32_t ReadBit();
  uint32_t ReadBits(int n);
  uint32_t Read2Bits() { return ReadBits(2); }
  uint32_t Read3B();
  // RC, RS, RL, RD: 1, 2, 4 and 8 bytes at the bit cursor, little-endian.
  uint8_t ReadRawChar();
  int16_t ReadRawShort();
  uint32_t ReadRawLong();
  double ReadRawDouble();
  // BS: the code 11 gives -1, which stands for 256 where a number is meant.
  int16_t ReadBitShort();
  // BL: the code 11 gives -1.
  int32_t ReadBitLong();
  // BLL: a 3-bit byte count, then that many bytes, little-endian.
  uint64_t ReadBitLongLong();
  // CL: a 2-bit byte count (00 = 4), then the bytes little-endian.
  int32_t ReadByteCountLong();
  // BD: 00 RD, 01 1.0, 10 and 11 0.0.
  double ReadBitDouble();
  // DD: a double coded against a default.
  double ReadBitDoubleWithDefault(double deflt);
  // 3BD.
  void Read3BitDouble(double out[3]);
  // 2RD, 3RD.
  void Read2RawDouble(double out[2]);
  // BT: R2000 one bit (1 = 0.0) then BD; R13/R14 a plain BD.
  double ReadThickness(DwgRelease release);
  // BE: R2000 one bit (1 = (0,0,1)) then 3BD; R13/R14 a plain 3BD.
  void ReadExtrusion(DwgRelease release, double out[3]);
  // CMC: a colour index; in R13 to R2000 a BS.
  int16_t ReadColor() { return ReadBitShort(); }

  // H: the count and bytes without the code.
  uint64_t ReadHandleValue();
  HandleRef ReadHandleRef();
  uint64_t ReadHandle();
  void SkipHandle();

  // T (and TV, its R13 to R2000 form): a BS length (-1 taken as 256), then
  // that many RC.  Returns false for a null text (a negative length) and
  // for a length that passes the end of the data (the reader then fails).
  bool ReadText(std::string& out);
  // The length of a T; -1 for a null text.  The bytes are read with
  // ReadTextBytes.
  int32_t ReadTextLength();
  void ReadTextBytes(char* dst, int32_t length);
  void SkipText();

  // MS at the cursor as the object framing reads it: at most two words;
  // `prefixWidth` becomes 2 or 4.
  int32_t ReadObjectSize(int* prefixWidth);
  // The BS of the multiline-style flags, with their bit order exchanged.
  int32_t ReadMlineStyleFlags();
  // Passes over the extended-data blocks of an object.
  void SkipExtendedData();

 private:
  bool Need(uint64_t bits);

  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  uint64_t bitPos_ = 0;
  bool failed_ = false;
};

// Byte-aligned modular values of the handles section.  Each reads at
// `pos` within [data, data + size), adds the bytes read to `pos` and to
// `count`, and returns false (nothing consumed) when the value runs past the
// end or is longer than any value of its width.
bool ReadModularChar(const uint8_t* data, size_t size, size_t& pos, int32_t& value, int& count);
bool ReadModularChar64(const uint8_t* data, size_t size, size_t& pos, uint64_t& value, int& count);
// MS read byte-aligned (a 16-bit word chain; any number of words up to a
// 32-bit value).
bool ReadModularShort(const uint8_t* data, size_t size, size_t& pos, uint32_t& value, int& count);

}  // namespace tolvex::dwg13
