// Gerber import of a generated RS-274-X file of a million objects (half
// tracks, half flashes): time and peak memory of the process.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <malloc.h>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "tabledialogs/tabledialogs.h"
#include "bench/gerber_generator.h"
#include "document/chunkstore.h"
#include "document/orvanedoc.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"

namespace {

// The path is static, so the first call fixes the object count and later calls return the same
// file whatever they ask for. After a failed write the path is empty again: the caller must test
// for that, and the next call tries once more.
const std::string& GeneratedFile(long objects) {
  static std::string path;
  if (path.empty()) {
    path = "/tmp/vorplex-bench-gerber-" + std::to_string(getpid()) + ".gbr";
    if (!benchgen::WriteGerberTracksAndFlashes(path, objects)) path.clear();
  }
  return path;
}

// Heap bytes in use plus the cells of the document's chunk store: what the
// document holds after the import, its lists and import buffers included.
size_t HeapInUse() {
  // uordblks counts the ordinary blocks and hblkhd the blocks malloc maps separately; large
  // buffers often land in the second, so both are summed.
  struct mallinfo2 mi = mallinfo2();
  return mi.uordblks + mi.hblkhd + vorplex::ChunkCellBytesInUse();
}

void BM_ImportMillionObjects(benchmark::State& state) {
  const long objects = state.range(0);
  const std::string& path = GeneratedFile(objects);
  if (path.empty()) {
    state.SkipWithError("cannot write the generated file");
    return;
  }
  vorplex::SetAppProfilePath("/tmp/vorplex-bench-gerber-profile.ini");
  vorplex::ui::HeadlessHost host;
  vorplex::ui::SetHost(&host);
  vorplex::InstallTableDialogs();
  long made = 0;
  double bytesPerObject = 0;
  std::unique_ptr<vorplex::COrvaneDoc> kept;
  for (auto _ : state) {
    // Read before the document exists, so the difference taken after the import includes the
    // document object itself.
    const size_t before = HeapInUse();
    auto doc = std::make_unique<vorplex::COrvaneDoc>();
    doc->OnNewDocument();
    doc->m_astrLayerName[1] = path;
    doc->m_bQuickLoad = 1;
    doc->SetNumberFormat(4);
    doc->RunGerberImport();
    made = doc->m_listBeams.GetCount();
    benchmark::DoNotOptimize(made);
    bytesPerObject = made ? static_cast<double>(HeapInUse() - before) / static_cast<double>(made) : 0.0;
    state.PauseTiming();
    // Left in doc, the document would be destroyed at the end of the loop body, after the clock
    // has resumed.
    kept = std::move(doc);  // freed outside the timed part
    kept.reset();
    state.ResumeTiming();
  }
  vorplex::ui::SetHost(nullptr);
  state.counters["objects"] = static_cast<double>(made);
  state.counters["bytes_per_object"] = bytesPerObject;
  // Opening at the end makes tellg the file size; kIsRate divides it by the measured time. This is
  // right for the single iteration registered below, as the size is not multiplied by the number
  // of passes.
  state.counters["file_mb_per_s"] = benchmark::Counter(
      static_cast<double>(std::ifstream(path, std::ios::ate | std::ios::binary).tellg()) / (1024.0 * 1024.0),
      benchmark::Counter::kIsRate);
  state.counters["peak_rss_mb"] = static_cast<double>(benchgen::PeakRssKb()) / 1024.0;
  state.counters["file_mb"] = static_cast<double>(std::ifstream(path, std::ios::ate | std::ios::binary).tellg()) /
                              (1024.0 * 1024.0);
}
BENCHMARK(BM_ImportMillionObjects)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Written out instead of BENCHMARK_MAIN so that the generated file can be removed after the runs.
// The name must match the one built in GeneratedFile.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::remove(("/tmp/vorplex-bench-gerber-" + std::to_string(getpid()) + ".gbr").c_str());
  return 0;
}
