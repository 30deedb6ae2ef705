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

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace tolvex_test {

// A DXF drawing built group by group, written in ASCII or binary form.
class DxfBuilder {
 public:
  DxfBuilder& G(int code, const std::string& value) {
    groups_.emplace_back(code, value);
    return *this;
  }
  DxfBuilder& G(int code, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", value);
    return G(code, std::string(buf));
  }
  DxfBuilder& Point(int code, double x, double y, double z) {
    return G(code, x).G(code + 10, y).G(code + 20, z);
  }
  DxfBuilder& Section(const std::string& name) { return G(0, "SECTION").G(2, name); }
  DxfBuilder& EndSection() { return G(0, "ENDSEC"); }
  DxfBuilder& Eof() { return G(0, "EOF"); }

  std::string Ascii(const char* lineEnd = "\n") const {
    std::string out;
    for (const auto& [code, value] : groups_) out += std::to_string(code) + lineEnd + value + lineEnd;
    return out;
  }

  // Binary form: the sentinel, then each code (2 bytes, or 1 byte with 255
  // announcing 2 more) and its value in the width of its code.
  std::string Binary(bool oneByteCodes = false) const {
    std::string out("AutoCAD Binary DXF\r\n\x1a\0", 22);
    for (const auto& [code, value] : groups_) {
      if (oneByteCodes) {
        if (code >= 255) {
          out.push_back('\xFF');
          Put16(out, code);
        } else {
          out.push_back(static_cast<char>(code));
        }
      } else {
        Put16(out, code);
      }
      switch (Kind(code)) {
        case 'h': Put16(out, std::atoi(value.c_str())); break;
        case 'l': {
          const int32_t v = std::atoi(value.c_str());
          for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
          break;
        }
        case 'd': {
          const double d = std::strtod(value.c_str(), nullptr);
          char b[8];
          std::memcpy(b, &d, 8);
          out.append(b, 8);
          break;
        }
        default:
          out += value;
          out.push_back('\0');
      }
    }
    return out;
  }

 private:
  static void Put16(std::string& out, int v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
  }
  static char Kind(int c) {
    auto in = [c](int lo, int hi) { return c >= lo && c <= hi; };
    if (in(60, 79) || in(170, 179) || in(270, 289) || in(370, 389) || in(1060, 1070)) return 'h';
    if (in(90, 99) || c == 1071) return 'l';
    if (in(10, 59) || in(110, 149) || in(210, 239) || in(1010, 1059)) return 'd';
    return 's';
  }
  std::vector<std::pair<int, std::string>> groups_;
};

}  // namespace tolvex_test
