// Picks, snap finders and window selections on a board of 1,000,000
// objects (600,000 8-mil flashes, 300,000 two-point 8-mil tracks, 100,000
// closed five-point outlines on a 25-mil grid, 25 by 25 inches).  The pick
// benchmarks report the mean and, as the counter worst_us, the slowest
// single pick by the wall clock; worst_cpu_us is the slowest by the
// thread's own processor time, which a busy machine's scheduling does not
// stretch; worst_cpu_nofault_us the slowest by processor time among the
// picks during which the thread took no page fault (a fault of a page the
// system took away is the system's time, not the pick's), and faulted the
// number of picks that took one.  The index's build is timed apart.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include <sys/resource.h>
#include <time.h>

#include "bench/board_objects.h"
#include "bench/view_board.h"
#include "document/orvanedoc.h"
#include "platform/ui/uihost.h"
#include "view/orvaneview.h"
#include "view/viewwindow.h"

namespace {

using namespace vorplex;

struct Board : benchboard::ViewBoard {
  static constexpr long kObjects = 1000000;
  Board() {
    ui::SetHost(&host);
    benchboard::StartBoard(doc, false);
    for (long i = 0; i < kObjects; ++i) benchboard::AddMixedObject(doc, i, 10);
    OpenView(CSize(1000, 700));
    view->m_nScaleNum = 100;  // 1 mil per pixel: the pick box is 5 mils each way
    view->m_nScaleDen = 100;
  }
};

// The thread's processor time in microseconds.
double ThreadMicros() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

// Page faults the thread has taken so far.
long ThreadFaults() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return u.ru_minflt + u.ru_majflt;
}

// The slowest single pick, by the wall clock and by processor time.
struct WorstPick {
  double wall = 0.0, cpu = 0.0, cpuNoFault = 0.0;
  long faulted = 0;
  template <class Pick>
  void Time(Pick&& pick) {
    const long f0 = ThreadFaults();
    const double c0 = ThreadMicros();
    const auto t0 = std::chrono::steady_clock::now();
    pick();
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    const double pickCpu = ThreadMicros() - c0;
    const bool fault = ThreadFaults() != f0;
    wall = std::max(wall, us);
    cpu = std::max(cpu, pickCpu);
    if (fault)
      ++faulted;
    else
      cpuNoFault = std::max(cpuNoFault, pickCpu);
  }
  void Report(benchmark::State& state) const {
    state.counters["worst_us"] = wall;
    state.counters["worst_cpu_us"] = cpu;
    state.counters["worst_cpu_nofault_us"] = cpuNoFault;
    state.counters["faulted"] = static_cast<double>(faulted);
  }
};

Board& TheBoard() {
  static Board board;
  return board;
}

// Points of a kind: 0 flash hits, 1 path hits (mid-track), 2 misses.
std::vector<CPoint> Points(int nKind) {
  std::mt19937 rng(113 + nKind);
  std::vector<CPoint> out;
  while (out.size() < 4096) {
    const long i = std::uniform_int_distribution<long>(0, Board::kObjects - 1)(rng);
    const int x = static_cast<int>(i % 1000) * 25, y = static_cast<int>(i / 1000) * 25;
    const long kind = i % 10;
    if (nKind == 0 && kind < 6) out.push_back(CPoint(x + 1, y - 1));
    if (nKind == 1 && kind >= 6) out.push_back(CPoint(x + 5, y + 1));
    if (nKind == 2) out.push_back(CPoint(x + 18, y + 18));
  }
  return out;
}

void RunPicks(benchmark::State& state, int nKind, bool bCycle) {
  Board& b = TheBoard();
  COrvaneView& v = *b.view;
  v.BeginSelectFunction(0);
  const std::vector<CPoint> pts = Points(nKind);
  v.FindObjectAt(1, 0);  // the index is built by the first query after a change
  WorstPick worst;
  size_t k = 0;
  long found = 0;
  for (auto _ : state) {
    const CPoint p = pts[k++ % pts.size()];
    v.m_dCursorX = p.x;
    v.m_dCursorY = p.y;
    if (!bCycle) v.m_ptCursor = CPoint(static_cast<int>(k), 0);
    COrvaneBeam* got = nullptr;
    worst.Time([&] { got = v.FindObjectAt(1, 0); });
    found += got != nullptr;
    benchmark::DoNotOptimize(got);
  }
  worst.Report(state);
  state.counters["found"] = benchmark::Counter(static_cast<double>(found) / static_cast<double>(state.iterations()));
}

void BM_IndexBuild(benchmark::State& state) {
  Board& b = TheBoard();
  for (auto _ : state) {
    b.doc.m_beamIndex.Reset();
    std::vector<COrvaneBeam*> hits;
    b.doc.m_beamIndex.Query(CRect(0, 0, 10, 10), &hits);
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_IndexBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FindObjectAtFlash(benchmark::State& state) { RunPicks(state, 0, false); }
void BM_FindObjectAtPath(benchmark::State& state) { RunPicks(state, 1, false); }
void BM_FindObjectAtMiss(benchmark::State& state) { RunPicks(state, 2, false); }
// Flash hits under a cursor that stays on the same pixel while the view
// moves under it: each pick goes on after the last one, which lies
// elsewhere.
void BM_FindObjectAtViewMoved(benchmark::State& state) { RunPicks(state, 0, true); }
// The same point again and again: the pick cycle.
void BM_FindObjectAtCycle(benchmark::State& state) {
  Board& b = TheBoard();
  COrvaneView& v = *b.view;
  v.BeginSelectFunction(0);
  v.m_dCursorX = 1;
  v.m_dCursorY = -1;
  v.m_ptCursor = CPoint(5, 5);
  v.FindObjectAt(0, 0);
  WorstPick worst;
  for (auto _ : state) worst.Time([&] { benchmark::DoNotOptimize(v.FindObjectAt(0, 0)); });
  worst.Report(state);
}
BENCHMARK(BM_FindObjectAtFlash)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindObjectAtPath)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindObjectAtMiss)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindObjectAtViewMoved)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindObjectAtCycle)->Unit(benchmark::kMicrosecond);

void BM_Finder(benchmark::State& state) {
  Board& b = TheBoard();
  COrvaneView& v = *b.view;
  int (COrvaneView::*finders[])(int) = {&COrvaneView::SnapAutoCenterEnd, &COrvaneView::SnapCenter,
                                        &COrvaneView::SnapEnd,           &COrvaneView::SnapMid,
                                        &COrvaneView::SnapObjectCenter,  &COrvaneView::SnapQuadrant,
                                        &COrvaneView::SnapIntersection,  &COrvaneView::SnapEdge,
                                        &COrvaneView::SnapCenterLine,    &COrvaneView::SnapTextInsert};
  const auto finder = finders[state.range(0)];
  const std::vector<CPoint> pts = Points(1);
  size_t k = 0;
  for (auto _ : state) {
    const CPoint p = pts[k++ % pts.size()];
    v.m_dCursorX = p.x;
    v.m_dCursorY = p.y;
    v.m_ptCursor = CPoint(static_cast<int>(k), 1);
    benchmark::DoNotOptimize((v.*finder)(1));
  }
}
BENCHMARK(BM_Finder)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);

// Mode 0 window, 1 crossing (a tenth of the board's area), 3 Select All;
// the second argument 1: the candidate list's membership index (built by
// the first pick or window of a selection) made beforehand, so that only
// the window's own work is timed.
void BM_SelectInWindow(benchmark::State& state) {
  Board& b = TheBoard();
  COrvaneView& v = *b.view;
  const int mode = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    v.BeginSelectFunction(0);
    v.m_rcSelectBand = CRect(5000, 5000, 5000 + 7906, 5000 + 7906);
    if (state.range(1)) benchmark::DoNotOptimize(v.m_CandidateList.Contains(v.m_CandidateList.GetHead()));
    state.ResumeTiming();
    benchmark::DoNotOptimize(v.SelectInWindow(mode, "", ""));
  }
  state.counters["selected"] = v.m_SelectList.GetCount();
}
BENCHMARK(BM_SelectInWindow)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({3, 0})
    ->Unit(benchmark::kMillisecond);

// The index's part of a window: the objects under a tenth of the board.
void BM_IndexQueryTenth(benchmark::State& state) {
  Board& b = TheBoard();
  std::vector<COrvaneBeam*> hits;
  for (auto _ : state) {
    hits.clear();
    b.doc.m_beamIndex.Query(CRect(5000, 5000, 5000 + 7906, 5000 + 7906), &hits);
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_IndexQueryTenth)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
