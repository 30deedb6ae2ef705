// libFuzzer target: each input is written to a file of its own, opened with
// CDBStartFileReading and walked through every export.  The file name ends
// in ".dxf", so that text that is not a DWG or binary DXF is read as an
// ASCII DXF drawing.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/drawingreader/fuzz/walk.h"

namespace {

// The file of the inputs; it goes when the process ends.
const std::string& InputPath() {
  static const std::string* const path = [] {
    const char* dir = std::getenv("TOLVEX_FUZZ_DIR");
    auto* p = new std::string(std::string(dir && *dir ? dir : "/dev/shm") + "/tolvex_fuzz_" +
                              std::to_string(getpid()) + ".dxf");
    std::atexit([] { std::remove(InputPath().c_str()); });
    return p;
  }();
  return *path;
}

// Asked about each read error: go on reading.
int32_t GoOn(int32_t) { return 0; }
void Progress() {}

}  // namespace

// Inputs of odd length are read with callbacks that go on past read errors,
// so that the recovery paths are fuzzed as well.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CDBSetErrorCallback(size & 1 ? GoOn : nullptr);
  CDBSetProgressCallback(size & 1 ? Progress : nullptr);
  const std::string& path = InputPath();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  drawingwalk::WalkResult result;
  result.keepEntities = false;
  drawingwalk::WalkFile(path.c_str(), &result);
  return 0;
}
