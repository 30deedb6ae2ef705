// Character sources of the reader: a buffered file (with rewind and
// switching files) and a string for tests.
#include "gerber/charsource.h"

namespace vorplex {

// Hands out bytes one at a time from a file or a string, with one step of pushback and byte 0xFF
// taken as the end. Once the end is reached, Get keeps returning -1; a file source starts afresh
// through Open, Rewind or Switch, while for a string the end is final.
FileCharSource::~FileCharSource() { Close(); }

bool FileCharSource::Open(const std::string& path) {
  Close();
  file_ = std::fopen(path.c_str(), "rb");
  len_ = pos_ = 0;
  ended_ = false;
  canUnget_ = false;
  return file_ != nullptr;
}

void FileCharSource::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  len_ = pos_ = 0;
}

void FileCharSource::Rewind() {
  if (!file_) return;
  std::rewind(file_);
  len_ = pos_ = 0;
  ended_ = false;
  canUnget_ = false;
}

int FileCharSource::Get() {
  if (!file_ || ended_) {
    canUnget_ = false;
    return -1;
  }
  if (pos_ >= len_) {
    len_ = std::fread(buf_, 1, sizeof(buf_), file_);
    pos_ = 0;
    if (len_ == 0) {
      ended_ = true;
      canUnget_ = false;
      return -1;
    }
  }
  int c = buf_[pos_++];
  if (c == 0xFF) {
    ended_ = true;
    canUnget_ = false;
    return -1;
  }
  canUnget_ = true;
  return c;
}

void FileCharSource::Unget() {
  if (canUnget_ && pos_ > 0) {
    --pos_;
    canUnget_ = false;
  }
}

// The new file is opened before the old one is closed, so a failed open leaves the current file
// and its position untouched. Close also empties the buffer, so the next Get reads from the new
// file.
bool FileCharSource::Switch(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  Close();
  file_ = f;
  ended_ = false;
  canUnget_ = false;
  return true;
}

int StringCharSource::Get() {
  canUnget_ = false;
  if (ended_ || pos_ >= text_.size()) {
    ended_ = true;
    return -1;
  }
  int c = static_cast<unsigned char>(text_[pos_++]);
  if (c == 0xFF) {
    ended_ = true;
    return -1;
  }
  canUnget_ = true;
  return c;
}

void StringCharSource::Unget() {
  if (canUnget_) --pos_;
  canUnget_ = false;
}

}  // namespace vorplex
