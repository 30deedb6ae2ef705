// The output buffer and its file.
#include "drawingreader/stream/output.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace tolvex {

// Gathers whole bytes and single bits in a buffer and writes them in order to a temporary file,
// which takes the final name only when no write has failed. The value coders come down to WriteBit
// and WriteRawChar, which share position and bitIndex, and Flush empties the buffer but carries a
// half-filled byte over. ResetOutput starts an object, a marked place in it can be patched later,
// and FinishObject or EndObjectOutput moves outputOffset on to the next one. After the first
// failed write, nothing more reaches the file until it is opened anew.
OutputBuffer::~OutputBuffer() { Close(); }

int OutputBuffer::Open(const char* path) {
  Close();
  if (!path || !*path) return -1;
  path_ = path;
  temporary_ = path_ + ".part";
  // Read access too: the DWG framing patches and moves bytes of an object
  // already written.
  file_ = std::fopen(temporary_.c_str(), "w+b");
  if (!file_) return -1;
  // The buffer is the library's own: each write goes to the file at once,
  // so that a failure shows where it happens.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  // Zeroed memory matters here: WriteBit only sets bits, so the first byte has to start out clear.
  bytes = static_cast<uint8_t*>(std::calloc(kOutputBufferSize, 1));
  if (!bytes) {
    std::fclose(file_);
    file_ = nullptr;
    std::remove(temporary_.c_str());
    return -1;
  }
  position = 0;
  bitIndex = 0;
  flushedBytes = 0;
  outputOffset = 0;
  markPosition = 0;
  markBit = 0;
  failed = false;
  return 0;
}

int32_t OutputBuffer::WriteBytes(int32_t first, int32_t count) {
  if (!file_ || failed || count <= 0 || first < 0 || first + count > kOutputBufferSize) return 0;
  const size_t written = std::fwrite(bytes + first, 1, static_cast<size_t>(count), file_);
  if (written != static_cast<size_t>(count)) failed = true;
  return static_cast<int32_t>(written);
}

// position returns to 0 even after a failed write, so a loop such as the one in Put still ends;
// the failure shows in the result and in failed.
int OutputBuffer::Flush() {
  if (!bytes) return -1;
  WriteBytes(0, position);
  if (bitIndex != 0) {
    // With position 10 and bitIndex 3, bytes 0 to 9 go out and byte 10 becomes byte 0. bitIndex
    // stays 3, so the next bit lands right behind the three already there.
    bytes[0] = bytes[position];
  } else {
    bytes[0] = 0;
  }
  flushedBytes += position;
  position = 0;
  return failed ? -1 : 0;
}

// Takes no account of bitIndex, so the output has to stand on a byte boundary. Long data goes out
// in pieces: 50000 bytes put into an empty buffer are copied as 20480, 20480 and 9040.
void OutputBuffer::Put(const void* data, int32_t n) {
  if (!bytes) return;
  const auto* from = static_cast<const uint8_t*>(data);
  while (n > 0) {
    if (position >= kOutputBufferSize) Flush();
    const int32_t room = kOutputBufferSize - position;
    const int32_t part = n < room ? n : room;
    std::memcpy(bytes + position, from, static_cast<size_t>(part));
    position += part;
    from += part;
    n -= part;
  }
}

void OutputBuffer::NextByte() {
  bitIndex = 0;
  ++position;
  // A raw value of eight bytes at the most follows a bit write.
  if (position + 8 > kOutputBufferSize) Flush();
  // The clearing comes after the Flush because position may have changed, and it must hit the byte
  // that the next bit goes into.
  bytes[position] = 0;
}

void OutputBuffer::WriteBit(uint32_t bit) {
  if (!bytes) return;
  if (bit) bytes[position] = uint8_t(bytes[position] | (0x80u >> bitIndex));
  if (++bitIndex == 8) NextByte();
}

void OutputBuffer::WriteBits(uint64_t value, int n) {
  for (int i = n - 1; i >= 0; --i) WriteBit(uint32_t((value >> i) & 1u));
}

// The value may straddle two buffer bytes, and bitIndex is the same afterwards. At bitIndex 2 the
// value 0xB5 adds 0x2D to the current byte and starts the next one with 0x40.
void OutputBuffer::WriteRawChar(uint8_t value) {
  if (!bytes) return;
  if (position + 8 > kOutputBufferSize) Flush();
  if (bitIndex == 0) {
    bytes[position] = value;
    ++position;
    bytes[position] = 0;
    if (position + 8 > kOutputBufferSize) Flush();
    return;
  }
  // The high 8 - bitIndex bits end this byte, the rest begin the next.
  bytes[position] = uint8_t(bytes[position] | (value >> bitIndex));
  ++position;
  bytes[position] = uint8_t(value << (8 - bitIndex));
  if (position + 8 > kOutputBufferSize) Flush();
}

void OutputBuffer::WriteRawShort(int16_t value) {
  const auto v = uint16_t(value);
  WriteRawChar(uint8_t(v & 0xFF));
  WriteRawChar(uint8_t(v >> 8));
}

void OutputBuffer::WriteRawLong(uint32_t value) {
  for (int i = 0; i < 4; ++i) WriteRawChar(uint8_t(value >> (8 * i)));
}

void OutputBuffer::WriteRawDouble(double value) {
  uint64_t v = 0;
  std::memcpy(&v, &value, sizeof v);
  for (int i = 0; i < 8; ++i) WriteRawChar(uint8_t(v >> (8 * i)));
}

void OutputBuffer::WriteBitShort(int16_t value) { WriteBitNumber(value, false); }

void OutputBuffer::WriteBitLong(int32_t value) { WriteBitNumber(value, true); }

// The value 7 takes ten bits, 01 and 00000111, while 256 takes 00 and the full number, low byte
// first. A short arrives sign-extended, so the test for -1 serves both widths.
void OutputBuffer::WriteBitNumber(int32_t value, bool isLong) {
  if (value == 0) {
    WriteBits(2, 2);
  } else if (value == -1) {
    WriteBits(3, 2);
  } else if (value >= 1 && value <= 255) {
    WriteBits(1, 2);
    WriteRawChar(uint8_t(value));
  } else {
    WriteBits(0, 2);
    if (isLong) {
      WriteRawLong(uint32_t(value));
    } else {
      WriteRawShort(int16_t(value));
    }
  }
}

void OutputBuffer::WriteByteCountLong(int32_t value) {
  const auto v = uint32_t(value);
  const int n = v <= 0xFFu ? 1 : v <= 0xFFFFu ? 2 : v <= 0xFFFFFFu ? 3 : 4;
  // Four does not fit in two bits and becomes 0 through the mask. The value 300 (0x12C) needs two
  // bytes: the code 10, then 2C and 01. A negative value takes four.
  WriteBits(uint64_t(n & 3), 2);
  for (int i = 0; i < n; ++i) WriteRawChar(uint8_t(v >> (8 * i)));
}

void OutputBuffer::WriteBitDouble(double value) {
  if (value == 0.0) {
    WriteBits(2, 2);
  } else if (value == 1.0) {
    WriteBits(1, 2);
  } else {
    WriteBits(0, 2);
    WriteRawDouble(value);
  }
}

void OutputBuffer::WriteBitDoubleWithDefault(double value, double deflt) {
  if (value == deflt) {
    WriteBits(0, 2);
    return;
  }
  uint8_t v[8], d[8];
  std::memcpy(v, &value, 8);
  std::memcpy(d, &deflt, 8);
  // On a little-endian host v[7] and v[6] hold the sign, the exponent and the top of the fraction.
  // 1.03125 against the default 1.0 differs first in v[5] (0x80 against 0), so it takes the code
  // 10 and six bytes.
  if (std::memcmp(v + 4, d + 4, 4) == 0) {
    WriteBits(1, 2);
    for (int i = 0; i < 4; ++i) WriteRawChar(v[i]);
  } else if (v[6] == d[6] && v[7] == d[7]) {
    WriteBits(2, 2);
    WriteRawChar(v[4]);
    WriteRawChar(v[5]);
    for (int i = 0; i < 4; ++i) WriteRawChar(v[i]);
  } else {
    WriteBits(3, 2);
    WriteRawDouble(value);
  }
}

void OutputBuffer::Write3BitDouble(const double value[3]) {
  for (int i = 0; i < 3; ++i) WriteBitDouble(value[i]);
}

void OutputBuffer::Write2RawDouble(const double value[2]) {
  WriteRawDouble(value[0]);
  WriteRawDouble(value[1]);
}

void OutputBuffer::WriteHandleValue(uint64_t handle) {
  int n = 0;
  for (uint64_t t = handle; t; t >>= 8) ++n;
  // The handle 0x1A2 gives the count 2, then 01 and A2. A 64-bit handle has at most eight bytes,
  // which the four bits can hold.
  WriteBits(uint64_t(n), 4);
  for (int i = n - 1; i >= 0; --i) WriteRawChar(uint8_t(handle >> (8 * i)));
}

void OutputBuffer::WriteHandleRef(uint64_t handle, int code) {
  WriteBits(uint64_t(code & 0x0F), 4);
  WriteHandleValue(handle);
}

void OutputBuffer::WriteText(const char* text) {
  const size_t n = text ? std::strlen(text) : 0;
  // A T holds at most 32767 characters.
  const auto length = int16_t(n > 32767 ? 32767 : n);
  WriteBitShort(length);
  for (int16_t i = 0; i < length; ++i) WriteRawChar(uint8_t(text[i]));
}

void OutputBuffer::ResetOutput() {
  if (!bytes) return;
  flushedBytes = 0;
  position = 0;
  bitIndex = 0;
  std::memset(bytes, 0, 8);
}

void OutputBuffer::AlignOutputToByte() {
  if (bitIndex != 0) NextByte();
}

void OutputBuffer::MarkOutputPosition() {
  // Counted from the start of the object, flushed part included, so a later Flush does not shift
  // the remembered place.
  markPosition = flushedBytes + position;
  markBit = bitIndex;
}

bool OutputBuffer::WriteFileAt(int64_t offset, const uint8_t* data, int32_t n) {
  if (!file_ || failed) return false;
  bool ok = std::fseek(file_, long(offset), SEEK_SET) == 0 &&
            std::fwrite(data, 1, size_t(n), file_) == size_t(n);
  // WriteBytes does not seek, so the file has to be left at its end or the next flush would
  // overwrite earlier output.
  if (std::fseek(file_, 0, SEEK_END) != 0) ok = false;
  if (!ok) failed = true;
  return ok;
}

bool OutputBuffer::ReadFileAt(int64_t offset, uint8_t* data, int32_t n) {
  if (!file_ || failed) return false;
  bool ok = std::fseek(file_, long(offset), SEEK_SET) == 0 &&
            std::fread(data, 1, size_t(n), file_) == size_t(n);
  if (std::fseek(file_, 0, SEEK_END) != 0) ok = false;
  if (!ok) failed = true;
  return ok;
}

void OutputBuffer::PatchRawLongAtMark(uint32_t value) {
  if (!bytes) return;
  // The 32 bits from markBit of the marked byte on: five bytes touched,
  // the first and the last in part when markBit is not 0.
  uint8_t v[4];
  for (int i = 0; i < 4; ++i) v[i] = uint8_t(value >> (8 * i));
  const int shift = markBit;
  // With markBit 3 the first byte keeps its top three bits (0xE0) and the fifth its low five
  // (0x1F); the three between are replaced whole.
  for (int k = 0; k < 5; ++k) {
    uint8_t put;
    uint8_t keepMask;
    if (k == 0) {
      put = uint8_t(v[0] >> shift);
      keepMask = uint8_t(~(0xFFu >> shift));
    } else if (k < 4) {
      put = uint8_t((v[k - 1] << (8 - shift)) | (v[k] >> shift));
      if (shift == 0) put = v[k];
      keepMask = 0;
    } else {
      if (shift == 0) break;
      put = uint8_t(v[3] << (8 - shift));
      keepMask = uint8_t(0xFFu >> shift);
    }
    const int32_t at = markPosition + k;
    // Tested for each byte, because a Flush may have split the field between the file and the
    // buffer.
    if (at >= flushedBytes) {
      uint8_t& b = bytes[at - flushedBytes];
      b = uint8_t((b & keepMask) | put);
    } else {
      // That part of the object is in the file already.
      uint8_t b = 0;
      if (ReadFileAt(int64_t(outputOffset) + at, &b, 1)) {
        b = uint8_t((b & keepMask) | put);
        WriteFileAt(int64_t(outputOffset) + at, &b, 1);
      }
    }
  }
}

int OutputBuffer::EndObjectOutput() {
  if (!bytes) return -1;
  // Only complete bytes go out and a partial one is dropped below, so AlignOutputToByte has to
  // come first if its bits are to be kept.
  Flush();
  outputOffset += flushedBytes;
  flushedBytes = 0;
  position = 0;
  bitIndex = 0;
  bytes[0] = 0;
  return failed ? -1 : 0;
}

int OutputBuffer::FinishObject() {
  if (!bytes) return -1;
  const int64_t size = int64_t(flushedBytes) + position - 4;
  if (size < 0x8000) {
    const uint8_t two[2] = {uint8_t(size & 0xFF), uint8_t((size >> 8) & 0xFF)};
    if (flushedBytes == 0) {
      bytes[0] = two[0];
      bytes[1] = two[1];
    } else {
      WriteFileAt(outputOffset, two, 2);
    }
    return EndObjectOutput();
  }
  // From 32768 bytes the size takes two words: the object moves up by
  // two bytes behind the longer prefix.
  Flush();
  const int32_t total = flushedBytes;
  std::vector<uint8_t> object(size_t(total) + 2);
  // Reading to index 2 puts the old two size bytes at indexes 2 and 3, where the second word
  // replaces them.
  if (!ReadFileAt(outputOffset, object.data() + 2, total)) return -1;
  // A size of 40000 (0x9C40) is stored as 40 9C 01 00: the low 15 bits with the top bit set to
  // announce a second word, then 40000 >> 15 = 1.
  object[0] = uint8_t(size & 0xFF);
  object[1] = uint8_t(((size >> 8) & 0x7F) | 0x80);
  object[2] = uint8_t((size >> 15) & 0xFF);
  object[3] = uint8_t((size >> 23) & 0x7F);
  WriteFileAt(outputOffset, object.data(), total + 2);
  outputOffset += total + 2;
  flushedBytes = 0;
  position = 0;
  bitIndex = 0;
  bytes[0] = 0;
  return failed ? -1 : 0;
}

int OutputBuffer::AppendToFile(const void* data, int32_t n) {
  if (!file_ || failed) return -1;
  if (n > 0 && std::fwrite(data, 1, size_t(n), file_) != size_t(n)) failed = true;
  outputOffset += n;
  return failed ? -1 : 0;
}

int OutputBuffer::Close() {
  if (!file_) {
    std::free(bytes);
    bytes = nullptr;
    return 0;
  }
  if (position > 0 || bitIndex != 0) {
    // A partly written byte ends the output as it is.
    if (bitIndex != 0) {
      ++position;
      bitIndex = 0;
    }
    WriteBytes(0, position);
    position = 0;
  }
  if (std::fflush(file_) != 0) failed = true;
  if (std::fclose(file_) != 0) failed = true;
  file_ = nullptr;
  std::free(bytes);
  bytes = nullptr;
  int result = 0;
  // The rename is tried only after the file is closed and only if nothing failed before.
  if (failed || std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    failed = true;
    std::remove(temporary_.c_str());
    result = -1;
  }
  return result;
}

}  // namespace tolvex
