// libFuzzer target: the bytes as an AUTOVIEW file and as an RFQVIEW file,
// read by the start-file readers (they read files by name, so the bytes
// go to a file of this process first).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/core/gerbercommands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/vorplex-fuzz-startfile-" + std::to_string(getpid());
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
  vorplex::AutoViewList list;
  bool opened = false;
  if (vorplex::ReadAutoViewFile(path, list, &opened)) {
    if (list.paths.size() > 100 || list.dialect < 0 || list.dialect > 2) __builtin_trap();
    for (const std::string& p : list.paths)
      if (p.size() > 149 || p.find('\\') != std::string::npos) __builtin_trap();
  }
  const std::string folder = vorplex::ReadRfqViewFolder(path);
  if (folder.size() > 244) __builtin_trap();
  std::remove(path.c_str());
  return 0;
}
