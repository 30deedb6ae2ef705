// Truncations and byte flips of an R12 drawing, each read through the file
// opening (run by hand, so that a long run can be split over processes):
// every run must end with the drawing read (0) or with a read
// failure (CDB_DRAWING_CORRUPTED).  Any other result makes the program fail.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>
#include <unistd.h>

#include "drawingreader/model/session.h"

using namespace tolvex;

namespace {

int ReadOnce(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  DrawingSession s(path.c_str());
  SetCurrentDrawing(&s);
  const int result = s.OpenDrawingFile();
  SetCurrentDrawing(nullptr);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s file.dwg [flips] [seed] [step] [first]\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<uint8_t> original((std::istreambuf_iterator<char>(in)), {});
  if (original.size() < 6) return 2;
  const long flips = argc > 2 ? std::atol(argv[2]) : 10000;
  const unsigned seed = argc > 3 ? unsigned(std::atol(argv[3])) : 1u;
  // Truncations at first, first + step, ...; a step of 0 makes none.
  const long step = argc > 4 ? std::atol(argv[4]) : 1;
  const size_t first = argc > 5 ? size_t(std::atol(argv[5])) : 0;
  const std::string path = "/tmp/r12mutate" + std::to_string(getpid()) + ".dwg";
  long ok = 0, failed = 0, other = 0;
  auto count = [&](int r) { (r == 0 ? ok : r == CDB_DRAWING_CORRUPTED ? failed : other)++; };
  auto t0 = std::chrono::steady_clock::now();
  for (size_t n = first; step > 0 && n < original.size(); n += size_t(step))
    count(ReadOnce(path, std::vector<uint8_t>(original.begin(), original.begin() + long(n))));
  auto t1 = std::chrono::steady_clock::now();
  std::printf("truncations: %ld read, %ld failed, %ld other, %.1f s\n", ok, failed, other,
              std::chrono::duration<double>(t1 - t0).count());
  const long otherTruncations = other;
  std::mt19937 rng(seed);
  ok = failed = other = 0;
  for (long i = 0; i < flips; ++i) {
    std::vector<uint8_t> m = original;
    const int k = 1 + int(rng() % 8);
    for (int j = 0; j < k; ++j) m[rng() % m.size()] ^= uint8_t(1 + rng() % 255);
    count(ReadOnce(path, m));
  }
  auto t2 = std::chrono::steady_clock::now();
  std::printf("flips: %ld read, %ld failed, %ld other, %.1f s\n", ok, failed, other,
              std::chrono::duration<double>(t2 - t1).count());
  std::remove(path.c_str());
  return other + otherTruncations == 0 ? 0 : 1;
}
