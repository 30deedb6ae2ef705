// Move of a 100,000-object window selection on a board of 1,000,000
// objects through the view, then its Undo and Redo: retirement, the new
// objects, the spatial index's upkeep, the extents and the repaint each
// time.  The three times are the counters move_ms, undo_ms and redo_ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/board_objects.h"
#include "bench/view_board.h"
#include "document/orvanedoc.h"
#include "platform/ui/uihost.h"
#include "view/orvaneview.h"
#include "view/viewwindow.h"

namespace {

using namespace vorplex;

constexpr long kObjects = 1000000;
constexpr int kSelected = 100000;

struct Board : benchboard::ViewBoard {
  Board() {
    ui::SetHost(&host);
    benchboard::StartBoard(doc, true);
    for (long i = 0; i < kObjects; ++i) benchboard::AddGridFlash(doc, i, 10);
    ShowView();
  }
};

using benchboard::Ms;

void BM_ViewMoveUndoRedo(benchmark::State& state) {
  static Board board;
  COrvaneView& v = *board.view;
  double move = 0.0, undo = 0.0, redo = 0.0;
  for (auto _ : state) {
    // The window selection: the bottom hundred rows of the board.
    v.BeginSelectFunction(0);
    for (int i = 0; i < kSelected; ++i) v.m_SelectList.AddTail(v.m_CandidateList.RemoveHead());
    auto t = std::chrono::steady_clock::now();
    v.MoveObjects(v.m_SelectList, 10000, 0);
    v.m_SelectList.RemoveAll();
    v.OnCancelFunction();
    v.PaintStale();
    move += Ms(t);
    t = std::chrono::steady_clock::now();
    v.OnEditUndo();
    v.PaintStale();
    undo += Ms(t);
    t = std::chrono::steady_clock::now();
    v.OnEditRedo();
    v.PaintStale();
    redo += Ms(t);
    benchmark::DoNotOptimize(board.doc.m_listBeams.GetCount());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["move_ms"] = move / n;
  state.counters["undo_ms"] = undo / n;
  state.counters["redo_ms"] = redo / n;
}
BENCHMARK(BM_ViewMoveUndoRedo)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
