// Character sources of the reader: a buffered file (with rewind and
// switching files) and a string for tests.
#include "gerber/reader/charsource.h"

namespace vorplex {

int GerberCharSource::GetAfterRefill() {
  // Once ended_ is set, no further refill is tried, so bytes behind a 0xFF stay unread. A Refill
  // that returns true must supply at least one byte, since Get would otherwise come straight back
  // here.
  if (ended_ || !Refill()) {
    MarkEnded();
    return -1;
  }
  return Get();
}

FileCharSource::~FileCharSource() { Close(); }

bool FileCharSource::Open(const std::string& path) {
  Close();
  file_ = std::fopen(path.c_str(), "rb");
  ResetWindow();
  return file_ != nullptr;
}

void FileCharSource::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  ResetWindow();
}

void FileCharSource::Rewind() {
  if (!file_) return;
  std::rewind(file_);
  ResetWindow();
}

bool FileCharSource::Refill() {
  if (!file_) return false;
  // Allocated at the first read and kept across Close, so later files reuse it.
  if (!buf_) buf_ = std::make_unique_for_overwrite<unsigned char[]>(kBufferBytes);
  const size_t n = std::fread(buf_.get(), 1, kBufferBytes, file_);
  SetWindow(buf_.get(), n);
  return n > 0;
}

bool FileCharSource::Switch(const std::string& path) {
  // The new file is opened before the old one is closed; on failure the position and window of the
  // current file are untouched.
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  Close();
  file_ = f;
  return true;
}

bool StringCharSource::Refill() {
  // The text is handed out once; the second call means the end.
  if (given_) return false;
  given_ = true;
  SetWindow(reinterpret_cast<const unsigned char*>(text_.data()), text_.size());
  return !text_.empty();
}

}  // namespace vorplex
