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
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string temporary_;
};

}  // namespace tolvex
