// The rout writer over one layer of generated rout paths in Automatic
// order: 100,000 paths of ten vertices each (a plunge, lines and two
// quarter arcs) on 20 tools, the compensation alternating sides.  The
// document is built once outside the timed part; each iteration writes
// the whole file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench/gerber_generator.h"
#include "document/beam.h"
#include "document/orvanedoc.h"
#include "nc/millwrite.h"
#include "platform/constants.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"

namespace {

constexpr int kTools = 20;

std::unique_ptr<vorplex::COrvaneDoc> MakeBoard(long paths) {
  auto doc = std::make_unique<vorplex::COrvaneDoc>();
  doc->OnNewDocument();
  for (int t = 1; t <= kTools; ++t) {
    const int dcode = 499 + t;
    const int size = 300 + 10 * t;
    doc->SetAperture(dcode - 10, "Round", size, size, "");
    doc->m_pDrillTools[t].m_nDcode = dcode;
    doc->m_pDrillTools[t].m_dSize = size;
    doc->m_pDrillTools[t].m_dComp = size / 2.0;
  }
  doc->m_astrLayerName[1] = "bench.rte";
  const long side = 320;
  for (long i = 0; i < paths; ++i) {
    const long k = (i * 7919) % paths;
    const int x = static_cast<int>((k % side) * 55000 - 8800000);
    const int y = static_cast<int>((k / side) * 55000 - 8800000);
    // A plunge, two lines, a counter-clockwise and a clockwise quarter
    // arc of 0.01 in, two lines: ten vertices, the arcs as the builders
    // store them (start, first point with the bulge, end).
    const double q = 0.41421356237309503;  // tan(pi / 8)
    const vorplex::ImportVertex v[10] = {
        {double(x), y - 5000.0, 0, 0},         {double(x), double(y), 0, 0},
        {x + 20000.0, double(y), 0, 0},        {x + 20000.0, double(y), q, 1},
        {x + 30000.0, y + 10000.0, q, 2},      {x + 30000.0, y + 10000.0, 0, 0},
        {x + 30000.0, y + 10000.0, -q, 1},     {x + 40000.0, y + 20000.0, -q, 2},
        {x + 50000.0, y + 20000.0, 0, 0},      {x + 50000.0, y + 30000.0, 0, 0}};
    vorplex::COrvaneBeam* b = doc->NewBeam();
    b->SetVertices(v, 10);
    b->m_nKind = vorplex::kBeamRoundPath;
    b->m_nDcode = 500 + static_cast<int>(i % kTools);
    b->m_nLayer = 1;
    b->m_nWidth = 30;
    b->m_dX = (i % 2) ? 0.01 : -0.01;
    b->m_dY = 1.0;
    doc->ApplyPathRect(b);
    doc->UpdateLayerExtents(b);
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

void BM_WriteRoutLayer(benchmark::State& state) {
  vorplex::SetAppProfilePath("/tmp/vorplex-bench-millwrite-profile.ini");
  vorplex::ui::HeadlessHost host;
  vorplex::ui::SetHost(&host);
  const long paths = state.range(0);
  std::unique_ptr<vorplex::COrvaneDoc> doc = MakeBoard(paths);
  long vertices = 0;
  for (vorplex::POSITION pos = doc->GetFirstBeamPosition(); pos;) vertices += doc->GetNextBeam(pos)->m_nVertices;
  const std::string out = "/tmp/vorplex-bench-millwrite-" + std::to_string(getpid()) + ".rte";
  const std::string header = vorplex::RoutHeaderText(*doc, 2, 4, 0, 1);
  for (auto _ : state) {
    const bool ok = vorplex::WriteMillFile(*doc, 1, false, header, out);
    benchmark::DoNotOptimize(ok);
  }
  std::string bytes;
  vorplex::ReadFileBytes(out, bytes);
  state.SetBytesProcessed(state.iterations() * static_cast<long>(bytes.size()));
  state.counters["paths"] = static_cast<double>(paths);
  state.counters["vertices"] = static_cast<double>(vertices);
  state.counters["file_mb"] = static_cast<double>(bytes.size()) / (1024.0 * 1024.0);
  state.counters["peak_rss_mb"] = static_cast<double>(benchgen::PeakRssKb()) / 1024.0;
  std::remove(out.c_str());
  doc.reset();
  vorplex::ui::SetHost(nullptr);
}
BENCHMARK(BM_WriteRoutLayer)->Arg(100000)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
