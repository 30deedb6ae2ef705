// What the writer tests share: a scratch folder and file reading.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace writertest {

class Scratch {
 public:
  Scratch() {
    dir_ = std::filesystem::temp_directory_path() /
           ("tolvex_writer_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
    std::filesystem::create_directories(dir_);
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

 private:
  static inline int counter_ = 0;
  std::filesystem::path dir_;
};

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline const std::string& CorpusDwgDir() {
  static const std::string dir = std::string(VORPLEX_CORPUS_DIR) + "/dwg/";
  return dir;
}

// Every DXF file of the corpus, ASCII and binary, in name order.
inline std::vector<std::string> CorpusDxfFiles() {
  std::vector<std::string> out;
  if (!std::filesystem::exists(CorpusDwgDir())) return out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(CorpusDwgDir())) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".dxf" || ext == ".dxfb")) out.push_back(entry.path().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

inline bool HaveEzdxf() { return std::system("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null") == 0; }

// ezdxf's drawing with every entity kind the reader keeps, ASCII and
// binary, in the folder; false without ezdxf.
inline bool WriteAllKinds(const Scratch& dir, std::string* ascii, std::string* binary) {
  const std::string script = std::string(VORPLEX_SOURCE_DIR) + "/tests/drawingreader/peer/write_all_kinds.py";
  *ascii = dir.Path("all_kinds.dxf");
  *binary = dir.Path("all_kinds.dxfb");
  return HaveEzdxf() && std::system(("/usr/bin/python3 '" + script + "' '" + *ascii + "' '" + *binary + "'").c_str()) == 0;
}

}  // namespace writertest
