// Pick and closest-point queries in a document of a million objects, with
// the object-rectangle grid skipping far objects; the plain scan over the
// object list for comparison.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "document/orvanedoc.h"
#include "geometry/beamgrid.h"

namespace vorplex {
namespace {

struct MillionDoc {
  std::unique_ptr<COrvaneDoc> doc = std::make_unique<COrvaneDoc>();
  BeamGrid grid;
  std::vector<DPoint> probes;  // mils
  MillionDoc() {
    doc->OnNewDocument();
    doc->SetAperture(0, "Round", 80, 80, "");
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> pos(-30000000, 30000000), len(-60000, 60000);
    for (int i = 0; i < 1000000; ++i) {
      const int x = pos(rng), y = pos(rng);
      if (i % 2 == 0) {
        doc->AddFlashObject(x, y, 10, 1 + i % 8);
      } else {
        doc->AddSegmentObject(DPoint(x, y), DPoint(x + len(rng), y + len(rng)), 10, 1 + i % 8);
      }
    }
    grid.Build(doc->m_listBeams, 100);
    std::uniform_int_distribution<int> probe(-30000, 30000);
    for (int i = 0; i < 1024; ++i) probes.push_back(DPoint(probe(rng), probe(rng)));
  }
};

MillionDoc& Doc() {
  static MillionDoc d;
  return d;
}

void BM_PickWithGrid(benchmark::State& state) {
  MillionDoc& d = Doc();
  size_t k = 0;
  int hits = 0;
  for (auto _ : state) {
    int seg = 0;
    hits += PickPathSegment(*d.doc, d.grid, d.probes[k++ % d.probes.size()], 30.0, &seg) != nullptr;
    benchmark::DoNotOptimize(seg);
  }
  state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PickWithGrid)->Unit(benchmark::kMicrosecond);

void BM_ClosestPathWithGrid(benchmark::State& state) {
  MillionDoc& d = Doc();
  size_t k = 0;
  for (auto _ : state) {
    const DPoint& p = d.probes[k++ % d.probes.size()];
    benchmark::DoNotOptimize(FindClosestPath(*d.doc, d.grid, DPoint(p.x * 1000.0, p.y * 1000.0), 65000));
  }
}
BENCHMARK(BM_ClosestPathWithGrid)->Unit(benchmark::kMicrosecond);

// The same pick as a walk over every object, testing its rectangle first.
void BM_PickByListScan(benchmark::State& state) {
  MillionDoc& d = Doc();
  size_t k = 0;
  for (auto _ : state) {
    const DPoint c = d.probes[k++ % d.probes.size()];
    const CRect w(static_cast<int>(c.x) - 30, static_cast<int>(c.y) - 30, static_cast<int>(c.x) + 31,
                  static_cast<int>(c.y) + 31);
    const DPoint q(c.x * 1000.0, c.y * 1000.0);
    const COrvaneBeam* best = nullptr;
    double bestDist = 1e300;
    for (const COrvaneBeam* b : d.doc->m_listBeams) {
      const CRect& r = b->m_rect;
      if (r.left > w.right || r.right < w.left || r.top > w.bottom || r.bottom < w.top || b->m_nVertices < 2) continue;
      for (int i = 0; i + 1 < b->m_nVertices; ++i)
        if (d.doc->PerpendicularFoot(DPoint(b->m_pVertices[i]), DPoint(b->m_pVertices[i + 1]), q) &&
            g_dResultDist < bestDist && g_dResultDist <= 30000.0) {
          bestDist = g_dResultDist;
          best = b;
        }
    }
    benchmark::DoNotOptimize(best);
  }
}
BENCHMARK(BM_PickByListScan)->Unit(benchmark::kMillisecond);

void BM_BuildGrid(benchmark::State& state) {
  MillionDoc& d = Doc();
  for (auto _ : state) {
    BeamGrid g;
    g.Build(d.doc->m_listBeams, 100);
    benchmark::DoNotOptimize(g.GetCount());
  }
}
BENCHMARK(BM_BuildGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vorplex

BENCHMARK_MAIN();
