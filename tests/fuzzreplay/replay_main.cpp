// Replays a fuzz target's inputs with the normal compiler: every file under
// the folders given on the command line (names beginning with "." left
// out), in name order, goes through LLVMFuzzerTestOneInput once.  Fails
// when a folder is missing, a file cannot be read or there is no input at
// all; a fault an input triggers ends the program (and the sanitizer build
// reports it).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  int failed = 0, replayed = 0;
  for (int i = 1; i < argc; ++i) {
    std::error_code ec;
    if (!fs::is_directory(argv[i], ec)) {
      std::printf("no folder %s\n", argv[i]);
      ++failed;
      continue;
    }
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(argv[i], ec))
      if (e.is_regular_file() && e.path().filename().string().front() != '.') files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files) {
      std::ifstream f(p, std::ios::binary);
      if (!f.is_open()) {
        std::printf("cannot read %s\n", p.c_str());
        ++failed;
        continue;
      }
      const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
      std::printf("%s\n", p.c_str());
      std::fflush(stdout);
      LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
      ++replayed;
    }
  }
  std::printf("%d inputs replayed, %d failed\n", replayed, failed);
  return failed == 0 && replayed > 0 ? 0 : 1;
}
