// Outlines of wide tracks: a long zigzag track traced by each mode, and a
// layer of flashes outlined.
#include <benchmark/benchmark.h>

#include <memory>

#include "document/orvanedoc.h"
#include "platform/ui/uihost.h"

namespace {

using namespace vorplex;

// Apertures are indexed from D-code 10: index 0 is D-code 10, and index 1 is D-code 11, the round
// one that Zigzag draws with.
std::unique_ptr<COrvaneDoc> NewDoc() {
  auto d = std::make_unique<COrvaneDoc>();
  d->OnNewDocument();
  d->SetAperture(0, "Poex", 0, 0, "");
  d->SetAperture(1, "Round", 100, 100, "");
  d->m_nCurrentAperture = 10;
  d->m_nCurrentLayer = 2;
  return d;
}

// A track of n vertices zigzagging at right angles (every vertex mitred).
COrvaneBeam* Zigzag(COrvaneDoc& d, int n) {
  // The first vertex is pushed with 0 as its third argument, the later ones with 1. The points run
  // (0, 0), (20000, 20000), (40000, 0), so the slope turns from +1 to -1 at each inner vertex.
  d.PushVertex(0, 0, 0, 0.0, 0);
  for (int i = 1; i < n; ++i) d.PushVertex(i * 20000, (i % 2) * 20000, 1, 0.0, 0);
  return d.CommitEditBuffer(11, 1);
}

// Each pass gets a new document and track, since tracing adds to the document. Both are made, and
// the document freed, with the clock paused.
void BM_VectorToOutline(benchmark::State& state) {
  ui::HeadlessHost host;
  ui::SetHost(&host);
  const int mode = static_cast<int>(state.range(0));
  const int n = static_cast<int>(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    auto d = NewDoc();
    COrvaneBeam* t = Zigzag(*d, n);
    state.ResumeTiming();
    d->VectorToOutline(t, mode);
    benchmark::DoNotOptimize(d->m_listBeams.GetCount());
    state.PauseTiming();
    d.reset();
    state.ResumeTiming();
  }
  // Counting vertices as items lets the runs of 1000 and 5000 vertices be compared by rate.
  state.SetItemsProcessed(state.iterations() * n);
  ui::SetHost(nullptr);
}
BENCHMARK(BM_VectorToOutline)->Args({1, 1000})->Args({2, 5000})->Args({3, 5000})->Unit(benchmark::kMillisecond);

// One flash, of D-code 12 (index 2), is outlined over and over in the same document; the time
// reported covers both calls together.
void BM_FlashToOutline(benchmark::State& state) {
  ui::HeadlessHost host;
  ui::SetHost(&host);
  auto d = NewDoc();
  d->SetAperture(2, "RoundRect", 800, 400, "");
  COrvaneBeam* f = d->AddFlashObject(0, 0, 12, 1);
  for (auto _ : state) {
    d->FlashToOutline(f);
    d->FlashToRoutOutline(f, 1, 1);
  }
  ui::SetHost(nullptr);
}
BENCHMARK(BM_FlashToOutline)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
