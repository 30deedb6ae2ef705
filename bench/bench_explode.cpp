// The explodes on a board of 1,000,000 mixed objects through the view:
// Explode Polylines of its 100,000 five-point outlines (400,000 tracks
// made) and the Undo of it, and Explode Step and Repeat of a 10 x 10 block
// of 1,000 objects (100,000 copies) and its Undo.  Times are the counters
// explode_ms and undo_ms; each includes the repaint.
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

struct Board : benchboard::ViewBoard {
  Board() {
    ui::SetHost(&host);
    benchboard::StartBoard(doc, true);
    for (long i = 0; i < kObjects; ++i) benchboard::AddMixedObject(doc, i, 10);
    // The block: the first 1,000 objects, stepped 10 x 10 an inch apart
    // beyond the board's corner.
    doc.m_astrStepRepeat.resize(2);
    doc.m_astrStepRepeat[1] = "1,10,10,26.0,1.0";
    long k = 0;
    for (COrvaneBeam* p : doc.m_listBeams) {
      if (k++ == 1000) break;
      p->m_nStepRepeat = 1;
    }
    doc.UpdateStepRepeatRecord(1);
    ShowView();
  }
};

Board& TheBoard() {
  static Board board;
  return board;
}

using benchboard::Ms;

template <class Select, class Explode>
void Run(benchmark::State& state, Select select, Explode explode) {
  Board& board = TheBoard();
  COrvaneView& v = *board.view;
  double ex = 0.0, undo = 0.0;
  for (auto _ : state) {
    BeamList list;
    select(board.doc, list);
    auto t = std::chrono::steady_clock::now();
    explode(v, list);
    v.PaintStale();
    ex += Ms(t);
    state.counters["made"] = static_cast<double>(board.doc.m_listAdded.GetCount());
    t = std::chrono::steady_clock::now();
    v.OnEditUndo();
    v.PaintStale();
    undo += Ms(t);
    benchmark::DoNotOptimize(board.doc.m_listBeams.GetCount());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["explode_ms"] = ex / n;
  state.counters["undo_ms"] = undo / n;
}

void BM_ExplodePolylines(benchmark::State& state) {
  Run(
      state,
      [](COrvaneDoc& doc, BeamList& list) {
        for (COrvaneBeam* p : doc.m_listBeams)
          if (p->m_nVertices == 5) list.AddTail(p);
      },
      [](COrvaneView& v, BeamList& list) { v.ExplodePolylines(list); });
}
BENCHMARK(BM_ExplodePolylines)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ExplodeStepRepeat(benchmark::State& state) {
  Run(
      state,
      [](COrvaneDoc& doc, BeamList& list) {
        for (COrvaneBeam* p : doc.m_listBeams)
          if (p->m_nStepRepeat == 1) list.AddTail(p);
      },
      [](COrvaneView& v, BeamList& list) { v.ExplodeStepRepeat(list); });
}
BENCHMARK(BM_ExplodeStepRepeat)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
