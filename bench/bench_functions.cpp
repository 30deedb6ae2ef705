// The function engine on a board of 1,000,000 objects (600,000 flashes,
// 300,000 two-point tracks, 100,000 closed five-point outlines, their
// D-codes spread over 99 bound NC tools): the selection begin with
// filters 0 (everything), 6 (closed boundaries) and 17 (plain paths that
// are not of zero length), Cancel after a worker with its extents
// recomputation, and the automatic NC order over the 99 tools.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/board_objects.h"
#include "bench/view_board.h"
#include "document/orvanedoc.h"
#include "nc/drillorder.h"
#include "platform/ui/uihost.h"
#include "view/functionregistry.h"
#include "view/orvaneview.h"
#include "view/viewwindow.h"

namespace {

using namespace vorplex;

struct Board : benchboard::ViewBoard {
  static constexpr long kObjects = 1000000;
  Board() {
    ui::SetHost(&host);
    benchboard::StartBoard(doc, true);
    for (int t = 1; t <= 99; ++t) {
      doc.m_astrApertureShape[static_cast<size_t>(t - 1)] = "Round";
      doc.m_pApertureSize[static_cast<size_t>(t - 1)].x = doc.m_pApertureSize[static_cast<size_t>(t - 1)].y = 80;
      doc.m_pDrillTools[static_cast<size_t>(t)].m_nDcode = 9 + t;
    }
    for (long i = 0; i < kObjects; ++i) {
      COrvaneBeam* b = benchboard::AddMixedObject(doc, i, 10 + static_cast<int>(i % 99));
      if (b->m_nKind == kBeamRoundFlash) b->m_nNcCode = 1;
    }
    OpenView(CSize(1000, 700));
    view->SetFunctionRegistry(&registry);
  }
  ~Board() { view.reset(); }  // before the registry it uses
  FunctionRegistry registry{true};
};

Board& TheBoard() {
  static Board board;
  return board;
}

void BM_BeginSelectFunction(benchmark::State& state) {
  Board& b = TheBoard();
  const int filter = static_cast<int>(state.range(0));
  for (auto _ : state) {
    b.view->BeginSelectFunction(filter);
    benchmark::DoNotOptimize(b.view->m_CandidateList.GetCount());
  }
  state.counters["candidates"] = b.view->m_CandidateList.GetCount();
  state.counters["excluded"] = b.view->m_ExcludedList.GetCount();
  b.view->OnCancelFunction();
}
BENCHMARK(BM_BeginSelectFunction)->Arg(0)->Arg(6)->Arg(17)->Unit(benchmark::kMillisecond);

// Cancel as Execute runs it after a worker: a function current, its
// selection already handed over and emptied.
void BM_CancelAfterWorker(benchmark::State& state) {
  Board& b = TheBoard();
  for (auto _ : state) {
    state.PauseTiming();
    b.view->m_nFunction = 1;
    state.ResumeTiming();
    b.view->OnCancelFunction();
  }
  benchmark::DoNotOptimize(b.doc.m_rectExtents);
}
BENCHMARK(BM_CancelAfterWorker)->Unit(benchmark::kMillisecond);

void BM_BuildZigzagDrillOrder(benchmark::State& state) {
  Board& b = TheBoard();
  for (auto _ : state) {
    BuildZigzagDrillOrder(b.doc);
    benchmark::DoNotOptimize(b.doc.m_listUserOrder.GetCount());
  }
  state.counters["ordered"] = b.doc.m_listUserOrder.GetCount();
  state.counters["tools"] = 99;
  b.doc.m_listUserOrder.RemoveAll();
}
BENCHMARK(BM_BuildZigzagDrillOrder)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
