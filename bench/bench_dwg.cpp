// Reading DWG drawings through the drawing-file reader's exported
// functions: a real R2000 drawing of the corpus and a large R2000 drawing
// of LINEs written here, read and walked entity by entity.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "drawingreader/tolvex.h"
#include "tests/drawingreader/dwg13/drawing_builder.h"

namespace {

// An R2000 drawing of one layer "0" and `lines` LINEs in model space.
std::vector<uint8_t> LargeDrawing(int lines) {
  dwg13test::Builder b;
  const uint64_t first = 0x40, last = first + uint64_t(lines) - 1;
  b.LayerControl({0x10});
  b.Layer(0x10, "0", 7, 0);
  b.BlockControl();
  b.BlockHeader(0x1F, "*Model_Space", 0x20, first, last, 0x21);
  b.BlockHeader(0x1B, "*Paper_Space", 0x1C, 0, 0, 0x1D);
  b.BlockEnds(0x20, 0x21, "*Model_Space");
  b.BlockEnds(0x1C, 0x1D, "*Paper_Space");
  const dwg13test::EntityLink link;
  for (int i = 0; i < lines; ++i) {
    const double x = i * 0.5, y = (i % 977) * 0.25;
    b.Line(first + uint64_t(i), x, y, x + 10.0, y + 5.0, link);
  }
  b.header.handseed = last + 1;
  return b.File();
}

std::string WriteTemp(const std::vector<uint8_t>& bytes) {
  char name[] = "/tmp/tolvex_bench_dwgXXXXXX.dwg";
  const int fd = mkstemps(name, 4);
  if (fd < 0) return "";
  close(fd);
  std::ofstream f(name, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return name;
}

long FileSize(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return -1;
  std::fseek(f, 0, SEEK_END);
  const long n = std::ftell(f);
  std::fclose(f);
  return n;
}

// Reads the drawing and walks every model-space entity's record.
void ReadLoop(benchmark::State& state, const std::string& path) {
  const long size = FileSize(path);
  if (size <= 0) {
    state.SkipWithError("drawing not present");
    return;
  }
  int64_t entities = 0;
  for (auto _ : state) {
    const int32_t slot = CDBStartFileReading(path.c_str());
    if (slot < 0) {
      state.SkipWithError("drawing does not read");
      return;
    }
    const DwgHandle* model = nullptr;
    const DwgHandle* h = nullptr;
    DxfEntityRecord r;
    if (CDBBlockTableFindHandle(slot, "*MODEL_SPACE", &model) == 0 && CDBFirstEntity(slot, model, &h) == 0) {
      do {
        CDBGetCurrentEntity(slot, &r);
        benchmark::DoNotOptimize(r.type);
        ++entities;
      } while (CDBNextEntity(slot, &h) == 0);
    }
    CDBEndOperation(slot);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * size);
  state.counters["entities"] = benchmark::Counter(double(entities) / double(state.iterations()));
}

// The corpus lies beside the source tree.
std::string CorpusDir() {
  std::string source = __FILE__;
  source.erase(source.rfind("/bench/"));
  return source + "/../shared/corpus";
}

void BM_ReadSample2000(benchmark::State& state) { ReadLoop(state, CorpusDir() + "/dwg/sample_2000.dwg"); }
BENCHMARK(BM_ReadSample2000)->Unit(benchmark::kMillisecond);

// The written drawing, removed when the program ends.
struct TempDrawing {
  explicit TempDrawing(int lines) : path(WriteTemp(LargeDrawing(lines))) {}
  ~TempDrawing() { std::remove(path.c_str()); }
  std::string path;
};

void BM_ReadLargeR2000(benchmark::State& state) {
  static const TempDrawing drawing(int(state.range(0)));
  ReadLoop(state, drawing.path);
}
BENCHMARK(BM_ReadLargeR2000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
