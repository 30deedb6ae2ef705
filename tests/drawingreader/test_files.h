// Small helpers for tests that write drawing files to a scratch folder.
#pragma once

#include <cstdio>
#include <string>
#include <vector>
#include <unistd.h>

#include <gtest/gtest.h>

namespace tolvex_test {

// A scratch folder removed with its files when the object goes.
class ScratchDir {
 public:
  ScratchDir() {
    std::string base = ::testing::TempDir() + "tolvexXXXXXX";
    std::vector<char> buf(base.begin(), base.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data())) dir_ = buf.data();
  }
  ~ScratchDir() {
    for (const std::string& f : files_) std::remove(f.c_str());
    if (!dir_.empty()) rmdir(dir_.c_str());
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ + "/" + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    files_.push_back(path);
    return path;
  }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
  std::vector<std::string> files_;
};

// An ASCII DXF with an empty ENTITIES section.
inline std::string EmptyEntitiesDxf() { return "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n"; }

}  // namespace tolvex_test
