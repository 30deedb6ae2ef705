// The output buffer and its file.
#include "drawingreader/stream/output.h"

#include <cstdlib>
#include <cstring>

namespace tolvex {

OutputBuffer::~OutputBuffer() { Close(); }

int OutputBuffer::Open(const char* path) {
  Close();
  if (!path || !*path) return -1;
  path_ = path;
  temporary_ = path_ + ".part";
  file_ = std::fopen(temporary_.c_str(), "wb");
  if (!file_) return -1;
  // The buffer is the library's own: each write goes to the file at once,
  // so that a failure shows where it happens.
  std::setvbuf(file_, nullptr, _IONBF, 0);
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

int OutputBuffer::Flush() {
  if (!bytes) return -1;
  WriteBytes(0, position);
  if (bitIndex != 0) {
    bytes[0] = bytes[position];
  } else {
    bytes[0] = 0;
  }
  flushedBytes += position;
  position = 0;
  return failed ? -1 : 0;
}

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
  if (failed || std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    failed = true;
    std::remove(temporary_.c_str());
    result = -1;
  }
  return result;
}

}  // namespace tolvex
