// The file being read, one character at a time out of a large buffer.
// The byte 0xFF counts as the end of the file.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace vorplex {

// Characters come out of a window of bytes that the source refills when it
// runs dry; taking a character is an inline step, not a call.
class GerberCharSource {
 public:
  virtual ~GerberCharSource() = default;
  // The next character (0..254), or -1 at the end of the file.
  int Get() {
    if (pos_ < len_ && !ended_) {
      const int c = data_[pos_++];
      if (c != 0xFF) {
        canUnget_ = true;
        return c;
      }
      ended_ = true;
      canUnget_ = false;
      return -1;
    }
    return GetAfterRefill();
  }
  // Moves back by the one character last read.
  void Unget() {
    if (canUnget_ && pos_ > 0) --pos_;
    canUnget_ = false;
  }
  // The bytes of the window not read yet, up to at most max; empty when the
  // window is used up or the end was met.  Skip(n) then takes n of them as
  // read, as n calls of Get would.
  std::string_view Ahead(size_t max) const {
    if (ended_ || pos_ >= len_) return {};
    const size_t n = len_ - pos_ < max ? len_ - pos_ : max;
    return {reinterpret_cast<const char*>(data_) + pos_, n};
  }
  void Skip(size_t n) {
    pos_ += n;
    canUnget_ = true;
  }
  // Reads another file from its start; false when it cannot be opened (the
  // current file then goes on).
  virtual bool Switch(const std::string& path) = 0;

 protected:
  // Points the window at the next bytes; false at the end of the input.
  virtual bool Refill() = 0;
  // Empties the window and clears the end mark.
  void ResetWindow() {
    len_ = pos_ = 0;
    ended_ = false;
    canUnget_ = false;
  }
  void SetWindow(const unsigned char* data, size_t len) {
    data_ = data;
    len_ = len;
    pos_ = 0;
  }
  void MarkEnded() {
    ended_ = true;
    canUnget_ = false;
  }

 private:
  int GetAfterRefill();

  const unsigned char* data_ = nullptr;
  size_t len_ = 0, pos_ = 0;
  bool ended_ = false;
  bool canUnget_ = false;
};

class FileCharSource : public GerberCharSource {
 public:
  FileCharSource() = default;
  ~FileCharSource() override;
  FileCharSource(const FileCharSource&) = delete;
  FileCharSource& operator=(const FileCharSource&) = delete;

  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }
  // Back to the start of the file.
  void Rewind();

  bool Switch(const std::string& path) override;

 protected:
  bool Refill() override;

 private:
  static constexpr size_t kBufferBytes = size_t{256} << 10;
  std::FILE* file_ = nullptr;
  std::unique_ptr<unsigned char[]> buf_;
};

// A text held in memory, for the library reader and the tests.
class StringCharSource : public GerberCharSource {
 public:
  explicit StringCharSource(std::string text) : text_(std::move(text)) {}
  bool Switch(const std::string&) override { return false; }

 protected:
  bool Refill() override;

 private:
  std::string text_;
  bool given_ = false;  // the window has held the text
};

}  // namespace vorplex
