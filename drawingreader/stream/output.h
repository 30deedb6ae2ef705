// The library's output: one buffer of its own, the file the buffer goes
// to, and the place of the byte being filled with the next bit in it.  The
// DXF writers fill whole bytes; the DWG writers write bits into the same
// buffer.  Nothing of the input side is used: the reader frees its window
// when it closes its input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace tolvex {

constexpr int32_t kOutputBufferSize = 20480;

class OutputBuffer {
 public:
  OutputBuffer() = default;
  ~OutputBuffer();
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  // Creates the output at path and the buffer.  The bytes go to a file
  // beside it that takes the path's place when Close finds every write
  // done, so a failed write leaves what was at the path.  0, or -1 when
  // the file cannot be created.
  int Open(const char* path);
  bool IsOpen() const { return file_ != nullptr; }

  // Writes count buffer bytes from index first to the end of the file: the
  // number written.  After a failed write nothing more is written.
  int32_t WriteBytes(int32_t first, int32_t count);
  // The complete bytes of the buffer to the file; a partly written byte
  // (bitIndex not 0) moves to byte 0 and writing goes on in it.
  int Flush();
  // Flushes when n more bytes would not fit.
  void Reserve(int32_t n) {
    if (position + n > kOutputBufferSize) Flush();
  }
  // Appends n bytes, flushing whenever the buffer is full.
  void Put(const void* data, int32_t n);
  void PutByte(uint8_t b) { Put(&b, 1); }

  // Bit writing, the twin of the DWG bit reader (dwg13::BitReader): each
  // value kind in its shortest coding.  The byte at `position` is cleared
  // before its first bit is written; a write that would not fit flushes
  // the complete bytes first.
  void WriteBit(uint32_t bit);
  // The n low bits of value, bit n-1 first (n <= 64).
  void WriteBits(uint64_t value, int n);
  void WriteRawChar(uint8_t value);
  void WriteRawShort(int16_t value);
  void WriteRawLong(uint32_t value);
  void WriteRawDouble(double value);
  // BS: 0 as 10, -1 as 11, 1..255 as 01 and a byte, any other (256 too)
  // as 00 and an RS.
  void WriteBitShort(int16_t value);
  // BL: 0 as 10, -1 as 11, 1..255 as 01 and a byte, else 00 and an RL.
  void WriteBitLong(int32_t value);
  // CL: the fewest little-endian bytes that hold the count (2-bit byte
  // count 01 one, 10 two, 11 three, 00 four).
  void WriteByteCountLong(int32_t value);
  // BD: 0.0 (and -0.0) as 10, 1.0 as 01, else 00 and an RD.
  void WriteBitDouble(double value);
  // DD against a default: 00 equal; 01 the low four bytes; 10 bytes 5, 6,
  // 1, 2, 3, 4; 11 the whole RD.
  void WriteBitDoubleWithDefault(double value, double deflt);
  void Write3BitDouble(const double value[3]);
  void Write2RawDouble(const double value[2]);
  // The byte count and the bytes of an H, most significant first; the
  // handle 0 has the count 0 and no bytes.
  void WriteHandleValue(uint64_t handle);
  void WriteHandleRef(uint64_t handle, int code);
  void WriteSoftPointerRef(uint64_t handle) { WriteHandleRef(handle, 4); }
  // T: a BS length, then the characters; null writes the length 0.
  void WriteText(const char* text);

  // Object framing.  ResetOutput starts an object in the buffer;
  // OutputPosition is its byte count so far; MarkOutputPosition remembers
  // the current byte and bit for PatchRawLongAtMark, which lays an RL
  // there (in the file when that part was flushed already).
  void ResetOutput();
  int32_t OutputPosition() const { return flushedBytes + position; }
  void AlignOutputToByte();
  void MarkOutputPosition();
  void PatchRawLongAtMark(uint32_t value);
  // Flushes and starts the next object at the following file offset.
  int EndObjectOutput();
  // Puts the object's size (without its size bytes and its 2-byte check
  // value) into the two bytes it began with, or into a prefix of two
  // words when it is 32768 bytes or more, then EndObjectOutput.  0, or -1
  // when a write failed.
  int FinishObject();
  // Appends n bytes to the end of the file directly (a copied object):
  // the buffer must hold no bytes of an object.
  int AppendToFile(const void* data, int32_t n);
  // Writes n bytes at a file offset (a place written before: a size, a
  // section locator), then goes back to the end of the file.  False when
  // the write failed.
  bool WriteFileAt(int64_t offset, const uint8_t* data, int32_t n);

  // Flushes, closes the file and frees the buffer: 0 when every byte
  // reached the file (which then replaces the path), -1 otherwise (the
  // path keeps what it had).  Nothing is done when no output is open.
  int Close();

  uint8_t* bytes = nullptr;
  int32_t position = 0;
  int8_t bitIndex = 0;
  // The bytes of the current object already written to the file, and the
  // file offset at which the current object starts.
  int32_t flushedBytes = 0;
  int32_t outputOffset = 0;
  // One remembered place of the current object.
  int32_t markPosition = 0;
  int8_t markBit = 0;
  // A write to the file failed: reported to whoever drives the writers.
  bool failed = false;

 private:
  // BS and BL: the same codes, an RS or an RL for the full form.
  void WriteBitNumber(int32_t value, bool isLong);
  // Moves to the next byte, flushing when the buffer is nearly full, and
  // clears it.
  void NextByte();
  bool ReadFileAt(int64_t offset, uint8_t* data, int32_t n);

  std::FILE* file_ = nullptr;
  std::string path_;
  std::string temporary_;
};

}  // namespace tolvex
