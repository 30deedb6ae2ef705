// Writing Gerber blocks: a layer of 1,000,000 objects (flashes and
// two-vertex tracks) into the output text, RS-274-X, 2.4 leading absolute.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "document/beam.h"
#include "document/orvanedoc.h"

namespace {

void BM_WriteMillionObjects(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<vorplex::COrvaneBeam>> beams;
  beams.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    auto b = std::make_unique<vorplex::COrvaneBeam>();
    const double x = (i % 1000) * 10000.0, y = (i / 1000) * 10000.0;
    b->m_nDcode = 10 + (i % 7);
    if (i % 2 == 0) {
      b->m_nKind = vorplex::kBeamRoundFlash;
      b->m_dX = x;
      b->m_dY = y;
    } else {
      b->m_nKind = vorplex::kBeamRoundPath;
      vorplex::ImportVertex v[2] = {{x, y, 0, 0}, {x + 5000.0, y + 2500.0, 0, 0}};
      b->SetVertices(v, 2);
    }
    beams.push_back(std::move(b));
  }
  vorplex::COrvaneDoc doc;
  doc.m_nIntDigits = 2;
  doc.m_nDecimals = 4;
  doc.m_nExportFormat = 1;
  doc.m_dExportScale = 0.01;
  size_t bytes = 0;
  for (auto _ : state) {
    doc.m_strGerberOut.clear();
    doc.ResetGerberWriter();
    doc.m_nExportDcode = -1;
    for (auto& b : beams) {
      doc.WriteGerberSelect(b.get());
      if (b->m_nVertices < 2) {
        doc.WriteGerberFlash(b.get());
      } else {
        doc.WriteGerberPath(b.get(), 0);
      }
    }
    bytes = doc.m_strGerberOut.size();
    benchmark::DoNotOptimize(doc.m_strGerberOut.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_WriteMillionObjects)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
