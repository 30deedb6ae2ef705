// The view's painters on a large board: the full paint at Zoom All and
// with about 1 % of the board shown, the redraw of 1,000 objects, the
// upkeep of the spatial index after a one-object edit, the densest grid
// and Zoom In with its repaint.
//
//   bench_view --write-board PATH N   writes the synthetic board of N
//                                     objects (for bench/render_vs_gerbv.sh)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench/board_objects.h"
#include "bench/gerber_generator.h"
#include "bench/view_board.h"
#include "document/orvanedoc.h"
#include "platform/draw/cairodc.h"
#include "platform/ui/uihost.h"
#include "view/orvaneview.h"
#include "view/viewwindow.h"

namespace {

using namespace vorplex;

// One board for all benchmarks: a grid of tracks and flashes.
struct Board : benchboard::ViewBoard {
  Board() {
    ui::SetHost(&host);
    benchboard::StartBoard(doc, true);
    for (long i = 0; i < kObjects; ++i) benchboard::AddGridFlash(doc, i, 10);
    OpenView(CSize(2000, 1500));
    view->ZoomAll();
  }
  static constexpr long kObjects = 1000000;
};

Board& TheBoard() {
  static Board board;
  return board;
}

void Paint(benchmark::State& state, bool zoomAll) {
  Board& b = TheBoard();
  COrvaneView& v = *b.view;
  v.ZoomAll();
  if (!zoomAll) {
    // 10 % of each side: 1 % of the area, about the middle.
    v.m_nScaleDen *= 10;
    v.m_ptOrigin = CPoint(12500 - 1250, 12500 + 1250);
  }
  CBitmap bmp;
  bmp.Create(2000, 1500, RGB(0, 0, 0));
  for (auto _ : state) {
    CCairoDC dc(&bmp);
    v.OnDraw(&dc);
    benchmark::DoNotOptimize(bmp.GetPixel(1000, 750));
  }
  state.counters["drawn"] = static_cast<double>(v.GetLastDrawn());
  state.counters["examined"] = static_cast<double>(v.GetLastExamined());
}

void BM_OnDrawZoomAll(benchmark::State& state) { Paint(state, true); }
BENCHMARK(BM_OnDrawZoomAll)->Unit(benchmark::kMillisecond);

void BM_OnDrawOnePercent(benchmark::State& state) { Paint(state, false); }
BENCHMARK(BM_OnDrawOnePercent)->Unit(benchmark::kMillisecond);

void BM_RedrawObjectList1000(benchmark::State& state) {
  Board& b = TheBoard();
  b.view->ZoomAll();
  BeamList list;
  int n = 0;
  for (COrvaneBeam* p : b.doc.m_listBeams) {
    if (n++ % 997 == 0) list.AddTail(p);
    if (list.GetCount() == 1000) break;
  }
  for (auto _ : state) b.view->RedrawObjectList(list, kRedrawNormal);
  state.counters["objects"] = list.GetCount();
}
BENCHMARK(BM_RedrawObjectList1000)->Unit(benchmark::kMillisecond);

void BM_IndexUpkeepOneObject(benchmark::State& state) {
  Board& b = TheBoard();
  std::vector<COrvaneBeam*> out;
  b.doc.m_beamIndex.Query(CRect(0, 0, 10, 10), &out);  // built
  COrvaneBeam* p = b.doc.m_listBeams.GetHead();
  double dx = 1000.0;
  for (auto _ : state) {
    BeamList one;
    one.AddTail(p);
    b.doc.OffsetBeams(one, dx, 0.0);
    dx = -dx;
    b.doc.m_beamIndex.Query(CRect(0, 0, 10, 10), &out);
  }
  state.counters["builds"] = b.doc.m_beamIndex.GetBuildCount();
}
BENCHMARK(BM_IndexUpkeepOneObject)->Unit(benchmark::kMicrosecond);

// The grid at its densest: points 9 pixels apart over the whole client
// area of 2000 x 1500 (about 37,000 points).
void BM_DrawGridDensest(benchmark::State& state) {
  Board& b = TheBoard();
  COrvaneView& v = *b.view;
  v.ZoomAll();
  v.m_nScaleDen = 1500;  // one mil a pixel
  v.m_ptOrigin = CPoint(0, 1500);
  v.m_dGridX = v.m_dGridY = 9.0;
  CBitmap bmp;
  bmp.Create(2000, 1500, RGB(0, 0, 0));
  long points = 0;
  for (auto _ : state) {
    CCairoDC dc(&bmp);
    v.ApplyScreenMapping(&dc);
    v.DrawGrid(&dc, 0, 0, 2000, 1500);
    benchmark::DoNotOptimize(bmp.GetPixel(9, 9));
  }
  for (int y = 0; y < 1500; ++y)
    for (int x = 0; x < 2000; ++x) points += bmp.GetPixel(x, y) != 0;
  state.counters["points"] = static_cast<double>(points);
  v.m_dGridX = v.m_dGridY = 100.0;
}
BENCHMARK(BM_DrawGridDensest)->Unit(benchmark::kMillisecond);

// Zoom In at the window centre from Zoom All, with the repaint it asks
// for, on the 1,000,000-object board.
void BM_ZoomInWithRepaint(benchmark::State& state) {
  Board& b = TheBoard();
  COrvaneView& v = *b.view;
  v.ZoomAll();
  v.PaintStale();
  const int den = v.m_nScaleDen;
  const CPoint origin = v.m_ptOrigin;
  for (auto _ : state) {
    v.ZoomIn(false);
    v.PaintStale();
    state.PauseTiming();
    v.m_nScaleDen = den;
    v.m_ptOrigin = origin;
    v.m_bFineMode = 0;
    v.m_nScaleNum = 1500;
    state.ResumeTiming();
  }
  state.counters["drawn"] = static_cast<double>(v.GetLastDrawn());
}
BENCHMARK(BM_ZoomInWithRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--write-board") == 0)
    return benchgen::WriteGerberTracksAndFlashes(argv[2], std::atol(argv[3])) ? 0 : 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
