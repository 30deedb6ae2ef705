// Pick and closest-point queries in a document of a million objects, with
// the object-rectangle grid skipping far objects; the plain scan over the
// object list for comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "document/orvanedoc.h"
#include "geometry/beamgrid.h"

namespace vorplex {
namespace {

// Object coordinates are in thousandths of a mil, while the probes and the object rectangles are
// in mils: positions up to 30,000,000 and probes up to 30,000 cover the same area. The fixed seed
// repeats the same board on every run of a build.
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
    // Built after the last object is added, so that the grid covers the whole list. The benchmarks
    // that share this document must not change it.
    grid.Build(doc->m_listBeams, 100);
    std::uniform_int_distribution<int> probe(-30000, 30000);
    // Drawn in advance to keep the random generator out of the timed loops, which cycle through
    // these 1024 points.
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
    // The pick takes its point in mils, unlike FindClosestPath below.
    hits += PickPathSegment(*d.doc, d.grid, d.probes[k++ % d.probes.size()], 30.0, &seg) != nullptr;
    benchmark::DoNotOptimize(seg);
  }
  // Shows how far the time is that of misses: 50 hits in 1,000 picks give 0.05.
  state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PickWithGrid)->Unit(benchmark::kMicrosecond);

void BM_ClosestPathWithGrid(benchmark::State& state) {
  MillionDoc& d = Doc();
  size_t k = 0;
  for (auto _ : state) {
    const DPoint& p = d.probes[k++ % d.probes.size()];
    // Scaled from mils to document units: a probe at 12,345 becomes 12,345,000.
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
    // The search window in mils, 30 to each side and one more at the right and bottom: a probe at
    // x = 100 gives 70 to 131.
    const CRect w(static_cast<int>(c.x) - 30, static_cast<int>(c.y) - 30, static_cast<int>(c.x) + 31,
                  static_cast<int>(c.y) + 31);
    const DPoint q(c.x * 1000.0, c.y * 1000.0);
    const COrvaneBeam* best = nullptr;
    double bestDist = 1e300;
    for (const COrvaneBeam* b : d.doc->m_listBeams) {
      const CRect& r = b->m_rect;
      // Rectangles that merely touch the window pass, as the comparisons are strict. Objects with
      // fewer than two vertices have no segment to measure.
      if (r.left > w.right || r.right < w.left || r.top > w.bottom || r.bottom < w.top || b->m_nVertices < 2) continue;
      // PerpendicularFoot leaves its distance in the global g_dResultDist, so it must stay first
      // in the condition. That distance is in document units, 30000 being the 30 mils of the
      // window; on a tie the earlier object stays.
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
    // The grid is local to the pass, so the time includes freeing it.
    BeamGrid g;
    g.Build(d.doc->m_listBeams, 100);
    benchmark::DoNotOptimize(g.GetCount());
  }
}
BENCHMARK(BM_BuildGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

// Joining 100,000 shuffled segments (half of them reversed) that form
// 1,000 closed loops of 100 sides.
void BM_JoinThousandLoops(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<COrvaneDoc>();
    doc->OnNewDocument();
    doc->SetAperture(0, "Round", 80, 80, "");
    std::mt19937 rng(3);
    std::vector<COrvaneBeam*> all;
    all.reserve(100000);
    for (int loop = 0; loop < 1000; ++loop) {
      // Centres stand 32 to a row, 2,000,000 apart. With a radius of 800,000 neighbours keep a gap
      // of about 400,000, far above the join tolerance of 2000, so loops cannot merge. Loop 33 is
      // centred at (-29,000,000, -29,000,000).
      const double cx = (loop % 32) * 2000000.0 - 31000000.0, cy = (loop / 32) * 2000000.0 - 31000000.0;
      std::vector<DPoint> pts;
      for (int k = 0; k < 100; ++k)
        pts.push_back(DPoint(std::trunc(cx + 800000 * std::cos(2 * kPi * k / 100)),
                             std::trunc(cy + 800000 * std::sin(2 * kPi * k / 100))));
      for (int k = 0; k < 100; ++k) {
        // The modulo closes the loop: side 99 runs from point 99 back to point 0. Neighbouring
        // sides share the very same stored point, so their ends match exactly.
        DPoint a = pts[static_cast<size_t>(k)], b = pts[static_cast<size_t>((k + 1) % 100)];
        if (rng() % 2) std::swap(a, b);
        all.push_back(doc->AddSegmentObject(a, b, 10, 1));
      }
    }
    std::shuffle(all.begin(), all.end(), rng);
    BeamList list;
    for (COrvaneBeam* b : all) list.AddTail(b);
    state.ResumeTiming();
    doc->JoinBoundaries(&list, 2000.0, true);
    state.PauseTiming();
    int closed = 0;
    // A joined loop of 100 sides has 101 vertices, because the first point is repeated at the end.
    for (COrvaneBeam* p : doc->m_listAdded) closed += doc->IsPolylineClosed(p) && p->m_nVertices == 101;
    if (closed != 1000) state.SkipWithError("the join did not return the 1,000 loops");
    state.counters["loops"] = closed;
    // Freed here while the clock is paused; otherwise the end of the loop body would free it in
    // timed code.
    doc.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_JoinThousandLoops)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vorplex

BENCHMARK_MAIN();
