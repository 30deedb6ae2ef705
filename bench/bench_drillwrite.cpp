// The drill writer over one layer of generated drill hits on 50 tools in
// Automatic order (each tool's hits zigzag-sorted): 100,000 and 1,000,000
// hits, time and peak memory.  The document is built once per size outside
// the timed part; each iteration writes the whole file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench/gerber_generator.h"
#include "document/orvanedoc.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"

namespace {

constexpr int kTools = 50;

// Hits on a scattered grid: hit i of the layer belongs to tool i % 50, so
// every tool's hits are spread over the whole board.
std::unique_ptr<vorplex::COrvaneDoc> MakeBoard(long hits) {
  auto doc = std::make_unique<vorplex::COrvaneDoc>();
  doc->OnNewDocument();
  for (int t = 1; t <= kTools; ++t) {
    const int dcode = 499 + t;
    const int size = 100 + 10 * t;  // ten-thousandths
    doc->SetAperture(dcode - 10, "Round", size, size, "");
    doc->m_pDrillTools[t].m_nDcode = dcode;
    doc->m_pDrillTools[t].m_dSize = size;
  }
  doc->m_astrLayerName[1] = "bench.drl";
  const long side = 1000;
  for (long i = 0; i < hits; ++i) {
    const long k = (i * 7919) % hits;  // not in grid order
    const int x = static_cast<int>((k % side) * 18000 - 9000000);
    const int y = static_cast<int>((k / side) * 18000 - 9000000);
    vorplex::COrvaneBeam* b = doc->AddFlashObject(x, y, 500 + static_cast<int>(i % kTools), 1);
    b->m_nNcCode = 1;
  }
  doc->RecalcExtents();
  doc->m_nNcOrderMode = 0;
  doc->m_nSortBand = 1000;
  doc->m_nIntDigits = 2;
  doc->m_nUnits = 0;
  doc->m_nZeroSuppression = 1;
  doc->m_nCoordMode = 0;
  doc->SetNumberFormat(4);
  doc->PrepareExportScale();
  return doc;
}

void BM_WriteDrillLayer(benchmark::State& state) {
  vorplex::SetAppProfilePath("/tmp/vorplex-bench-drillwrite-profile.ini");
  vorplex::ui::HeadlessHost host;
  vorplex::ui::SetHost(&host);
  const long hits = state.range(0);
  std::unique_ptr<vorplex::COrvaneDoc> doc = MakeBoard(hits);
  const std::string out = "/tmp/vorplex-bench-drillwrite-" + std::to_string(getpid()) + ".drl";
  const std::string header = doc->BuildDrillHeader();
  for (auto _ : state) {
    const bool ok = doc->WriteDrillFile(1, false, false, header, out, false);
    benchmark::DoNotOptimize(ok);
  }
  std::string bytes;
  vorplex::ReadFileBytes(out, bytes);
  state.SetBytesProcessed(state.iterations() * static_cast<long>(bytes.size()));
  state.counters["hits"] = static_cast<double>(hits);
  state.counters["file_mb"] = static_cast<double>(bytes.size()) / (1024.0 * 1024.0);
  state.counters["peak_rss_mb"] = static_cast<double>(benchgen::PeakRssKb()) / 1024.0;
  std::remove(out.c_str());
  doc.reset();
  vorplex::ui::SetHost(nullptr);
}
BENCHMARK(BM_WriteDrillLayer)->Arg(100000)->Arg(1000000)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
