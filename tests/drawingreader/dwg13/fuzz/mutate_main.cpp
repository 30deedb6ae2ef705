// Truncations and byte flips of a DWG R13+ drawing, each read from memory:
// every run must end with the drawing read or with a read failure.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "drawingreader/dwg13/dwg_reader.h"
#include "drawingreader/model/session.h"

using namespace tolvex;

namespace {

// Reads damaged copies of one drawing and counts how many are read and how many are refused. main
// makes the copies, first by cutting and then by flipping bytes, and ReadOnce gives each a session
// of its own. ReadOnce turns a ReadFailure into a result code; another exception or a crash ends
// the run. The current drawing points to a local session, so it is cleared before that session
// goes away.
int ReadOnce(const std::vector<uint8_t>& bytes, bool r2000) {
  DrawingSession s("");
  SetCurrentDrawing(&s);
  s.EnsureObjectMap();
  dwg13::MemorySource src(bytes.data(), bytes.size());
  int result = 0;
  try {
    dwg13::ReadDwgFromSource(s, src, r2000 ? dwg13::DwgRelease::kR2000 : dwg13::DwgRelease::kR13);
  } catch (const ReadFailure&) {
    result = CDB_DRAWING_CORRUPTED;
  }
  SetCurrentDrawing(nullptr);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s file.dwg [flips] [seed] [truncation-step]\n", argv[0]);
    return 2;
  }
  std::ifstream f(argv[1], std::ios::binary);
  std::vector<uint8_t> original((std::istreambuf_iterator<char>(f)), {});
  if (original.size() < 6) return 2;
  // The release is taken from the undamaged file, so a flip in the version bytes does not change
  // which form is read.
  const bool r2000 = std::memcmp(original.data(), "AC1015", 6) == 0;
  const long flips = argc > 2 ? std::atol(argv[2]) : 10000;
  const unsigned seed = argc > 3 ? unsigned(std::atol(argv[3])) : 1u;
  const long step = argc > 4 ? std::atol(argv[4]) : 1;
  auto t0 = std::chrono::steady_clock::now();
  long ok = 0, failed = 0;
  // Starts with an empty file and stops short of the full one. A step of 0 or less becomes 1, as
  // the loop would otherwise not end.
  for (size_t n = 0; n < original.size(); n += size_t(step > 0 ? step : 1)) {
    std::vector<uint8_t> cut(original.begin(), original.begin() + long(n));
    (ReadOnce(cut, r2000) == 0 ? ok : failed)++;
  }
  auto t1 = std::chrono::steady_clock::now();
  std::printf("truncations: %ld read, %ld failed, %.1f s\n", ok, failed,
              std::chrono::duration<double>(t1 - t0).count());
  std::mt19937 rng(seed);
  ok = failed = 0;
  for (long i = 0; i < flips; ++i) {
    std::vector<uint8_t> m = original;
    const int count = 1 + int(rng() % 8);
    // The mask lies between 1 and 255, so a single flip always changes its byte. The fixed seed
    // makes a run repeatable.
    for (int k = 0; k < count; ++k) m[rng() % m.size()] ^= uint8_t(1 + rng() % 255);
    (ReadOnce(m, r2000) == 0 ? ok : failed)++;
  }
  auto t2 = std::chrono::steady_clock::now();
  std::printf("flips: %ld read, %ld failed, %.1f s\n", ok, failed,
              std::chrono::duration<double>(t2 - t1).count());
  return 0;
}
