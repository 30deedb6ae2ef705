// Self-crossing count of closed polylines (the polygon check of the
// document) and the full segment-pair loop it replaces.
#include <benchmark/benchmark.h>

#include <cmath>

#include "curves/curves.h"
#include "platform/constants.h"

namespace {

using vorplex::kTwoPi;

// A closed wavy ring of n segments, in millionths of an inch; with a twist
// it crosses itself once.
Curve* Ring(int n, bool twisted) {
  auto at = [&](int i) {
    double a = kTwoPi * i / n;
    double r = 1e6 * (1 + 0.1 * std::sin(7 * a));
    CurvePoint p{r * std::cos(a), r * std::sin(a)};
    if (twisted && i > n / 2) p.m_dY = -p.m_dY;
    return p;
  };
  CurvePoint p = at(0);
  Curve* c = CurvePolylineBeginCap(&p, n + 1);
  for (int i = 1; i < n; ++i) {
    p = at(i);
    CurvePolylineAddPoint(c, &p);
  }
  CurvePolylineClose(c);
  return c;
}

void SelfCrossings(benchmark::State& state) {
  Curve* c = Ring(static_cast<int>(state.range(0)), state.range(1) != 0);
  int found = 0;
  for (auto _ : state) {
    CurveList* list = CurveListNew();
    found = CurveSelfIntersectionCount(c, list);
    CurveListFree(list, CurveIntersectionFree);
    benchmark::DoNotOptimize(found);
  }
  state.counters["crossings"] = found;
  CurveDestroy(c);
}
BENCHMARK(SelfCrossings)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

// Every segment pair, as a plain double loop would visit them.
void AllSegmentPairs(benchmark::State& state) {
  Curve* c = Ring(static_cast<int>(state.range(0)), false);
  auto* block = static_cast<CurvePolylineData*>(c->m_pData);
  long hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (int i = 0; i < block->m_nCount - 1; ++i)
      for (int j = i + 1; j < block->m_nCount - 1; ++j) {
        double tA[2], tB[2];
        CurvePoint pts[2];
        int types[2];
        hits += CurveSegmentHits(CurvePolylineSegmentPtr(block, i), CurvePolylineSegmentPtr(block, j), tA,
                                 tB, pts, types);
      }
    benchmark::DoNotOptimize(hits);
  }
  CurveDestroy(c);
}
BENCHMARK(AllSegmentPairs)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
