// The file being read, one character at a time through a 2048-byte buffer.
// The byte 0xFF counts as the end of the file.
#pragma once

#include <cstdio>
#include <string>

namespace vorplex {

class GerberCharSource {
 public:
  virtual ~GerberCharSource() = default;
  // The next character (0..254), or -1 at the end of the file.
  virtual int Get() = 0;
  // Moves back by the one character last read.
  virtual void Unget() = 0;
  // Reads another file from its start; false when it cannot be opened (the
  // current file then goes on).
  virtual bool Switch(const std::string& path) = 0;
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

  int Get() override;
  void Unget() override;
  bool Switch(const std::string& path) override;

 private:
  std::FILE* file_ = nullptr;
  unsigned char buf_[2048];
  size_t len_ = 0, pos_ = 0;
  bool ended_ = false;
  bool canUnget_ = false;
};

// A text held in memory, for the library reader and the tests.
class StringCharSource : public GerberCharSource {
 public:
  explicit StringCharSource(std::string text) : text_(std::move(text)) {}
  int Get() override;
  void Unget() override;
  bool Switch(const std::string&) override { return false; }

 private:
  std::string text_;
  size_t pos_ = 0;
  bool ended_ = false;
  bool canUnget_ = false;
};

}  // namespace vorplex
