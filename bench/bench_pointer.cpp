// Pointer tracking on a board of 1,000,000 objects (600,000 flashes,
// 300,000 tracks, 100,000 outlines on a 25-mil grid, 25 by 25 inches), in
// a 1000 x 700 window, at Zoom All and with about 1 % of the board shown:
// a mouse move resting over an end point with End snap (the hover finder
// runs), a mouse move with Draw Line's rubber line, one drag-pan step and
// one wheel step (each repaints every object).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/board_objects.h"
#include "bench/view_board.h"
#include "document/orvanedoc.h"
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
    for (long i = 0; i < kObjects; ++i) benchboard::AddMixedObject(doc, i, 10);
    OpenView(CSize(1000, 700));
    view->SetFunctionRegistry(&registry);
    view->m_nRepeat = 0;
  }
  // Zoom All, or 10 % of each side about the middle of the board.
  void Show(bool bAll) {
    view->ZoomAll();
    if (!bAll) {
      CRect r(11250, 11250, 13750, 13750);
      view->ZoomToRect(r);
    }
    view->Invalidate();
    view->PaintStale();
  }
  ~Board() { view.reset(); }  // before the registry it uses
  FunctionRegistry registry{true};
};

Board& TheBoard() {
  static Board board;
  return board;
}

// The device point of the end of a track near the middle of the board.
CPoint TrackEnd(COrvaneView& v) {
  const long i = 500L * 1000 + 506;  // kind 6: a track
  return v.WorldToDevice(benchboard::CellX(i) / 1000.0, benchboard::CellY(i) / 1000.0);
}

void BM_MouseMoveEndHover(benchmark::State& state) {
  Board& b = TheBoard();
  b.Show(state.range(0) == 1);
  COrvaneView& v = *b.view;
  b.doc.m_nSnap = 6;  // End
  const CPoint p = TrackEnd(v);
  v.OnMouseMove(0, p);
  for (auto _ : state) v.OnMouseMove(0, p);  // at rest: the finder runs every time
  state.counters["marker"] = v.m_rcMarker.IsRectNull() ? 0 : 1;
  b.doc.m_nSnap = 0;
  v.OnMouseMove(0, CPoint(0, 0));
}
BENCHMARK(BM_MouseMoveEndHover)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_MouseMoveRubberLine(benchmark::State& state) {
  Board& b = TheBoard();
  b.Show(state.range(0) == 1);
  COrvaneView& v = *b.view;
  v.StartFunction(21);
  v.OnMouseMove(0, CPoint(300, 300));
  v.OnLButtonDown(0, CPoint(300, 300));
  int k = 0;
  for (auto _ : state) {
    ++k;
    v.OnMouseMove(0, CPoint(500 + (k % 2) * 200, 200 + (k % 3) * 100));
  }
  v.OnCancelFunction();
}
BENCHMARK(BM_MouseMoveRubberLine)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_DragPanStep(benchmark::State& state) {
  Board& b = TheBoard();
  b.Show(state.range(0) == 1);
  COrvaneView& v = *b.view;
  v.m_nZoomStep = 5;
  v.OnMouseMove(0, CPoint(500, 350));
  int k = 0;
  for (auto _ : state) v.OnMouseMove(0, CPoint(500 + (++k % 2 ? 10 : 0), 350));
  v.m_nZoomStep = 0;
  state.counters["drawn"] = static_cast<double>(v.GetLastDrawn());
}
BENCHMARK(BM_DragPanStep)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_WheelStep(benchmark::State& state) {
  Board& b = TheBoard();
  b.Show(state.range(0) == 1);
  COrvaneView& v = *b.view;
  int k = 0;
  for (auto _ : state) v.OnMouseWheel(0, ++k % 2 ? 120 : -120, CPoint(0, 0));
  state.counters["drawn"] = static_cast<double>(v.GetLastDrawn());
}
BENCHMARK(BM_WheelStep)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
