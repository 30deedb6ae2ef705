// The layer edits on a board of 1,000,000 objects through the view:
// Move of a 100,000-object layer and its Undo (counters move_ms and
// undo_ms), and Edit > Join > Group of 100,000 loose segments, the four
// sides of 25,000 small squares, on layer 3 of the same board (join_ms,
// and undo_ms for taking the boundaries back).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/board_objects.h"
#include "bench/view_board.h"
#include "document/orvanedoc.h"
#include "platform/ui/headless_dialog.h"
#include "platform/ui/uihost.h"
#include "resources/resource.h"
#include "resources/treskres.h"
#include "view/orvaneview.h"
#include "view/viewwindow.h"

namespace {

using namespace vorplex;

constexpr long kObjects = 1000000;
constexpr long kLayerObjects = 100000;
constexpr long kSquares = 25000;

// Adds one two-point track on layer 3, the layer from which the join benchmark takes its
// selection. The rectangle and the layer extents come last, when vertices, width and layer are
// set.
COrvaneBeam* AddSegment(COrvaneDoc& doc, double x1, double y1, double x2, double y2) {
  COrvaneBeam* b = doc.NewBeam();
  ImportVertex v[2];
  v[0].m_dX = x1;
  v[0].m_dY = y1;
  v[1].m_dX = x2;
  v[1].m_dY = y2;
  b->SetVertices(v, 2);
  b->m_nKind = kBeamRoundPath;
  b->m_nDcode = 10;
  b->m_nLayer = 3;
  b->m_nWidth = 8;
  doc.ApplyPathRect(b);
  doc.UpdateLayerExtents(b);
  return b;
}

// One board serves both benchmarks, so each must undo its edit before the next pass or the other
// benchmark works on it.
struct Board : benchboard::ViewBoard {
  Board() {
    ui::SetHost(&host);
    doc.OnNewDocument();
    for (int l = 1; l <= 3; ++l) {
      doc.m_astrLayerName[static_cast<size_t>(l)] = "L" + std::to_string(l);
      doc.m_aclrLayerDraw[static_cast<size_t>(l)] = doc.m_aclrLayerFlash[static_cast<size_t>(l)] = RGB(0, 200, 0);
    }
    doc.m_astrApertureShape[0] = "Round";
    doc.m_pApertureSize[0].x = doc.m_pApertureSize[0].y = 80;
    // The four sides of each square count as objects: 1,000,000 - 4 * 25,000 leaves 900,000
    // flashes. Every ninth of these is exactly the 100,000 wanted on layer 2, the last being
    // number 899,991.
    const long flashes = kObjects - 4 * kSquares;
    for (long i = 0; i < flashes; ++i) {
      COrvaneBeam* b = benchboard::AddGridFlash(doc, i, 10);
      // Every ninth flash on layer 2: 100,000 of them.
      if (i % 9 == 0 && i / 9 < kLayerObjects) b->m_nLayer = 2;
    }
    // The squares, 10 mils a side, in the cells above the flashes.
    for (long k = 0; k < kSquares; ++k) {
      // Cell numbers run on from the last flash, so no square shares a cell with one. Coordinates
      // are in thousandths of a mil, hence 10000 for 10 mils. Each side starts where the one
      // before it ends, and the fourth returns to the first corner.
      const double x = benchboard::CellX(flashes + k), y = benchboard::CellY(flashes + k), s = 10000.0;
      AddSegment(doc, x, y, x + s, y);
      AddSegment(doc, x + s, y, x + s, y + s);
      AddSegment(doc, x + s, y + s, x, y + s);
      AddSegment(doc, x, y + s, x, y);
    }
    ShowView();
  }
};

// Built on the first call, which both benchmarks make ahead of their timing loop, so the setup is
// not measured.
Board& TheBoard() {
  static Board board;
  return board;
}

using benchboard::Ms;

void BM_MoveLayerAndUndo(benchmark::State& state) {
  Board& board = TheBoard();
  COrvaneView& v = *board.view;
  double move = 0.0, undo = 0.0;
  for (auto _ : state) {
    // The clock is read by hand because one pass holds two edits; the benchmark's own time is
    // their sum. Each part includes its repaint.
    auto t = std::chrono::steady_clock::now();
    v.MoveLayer(2, 12500, -12500);
    v.Invalidate();
    v.PaintStale();
    move += Ms(t);
    t = std::chrono::steady_clock::now();
    // Takes the layer back to its old place, so that the next pass moves it from the same position
    // instead of drifting further by 12500 each time.
    v.OnEditUndo();
    v.PaintStale();
    undo += Ms(t);
    benchmark::DoNotOptimize(board.doc.m_listBeams.GetCount());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["move_ms"] = move / n;
  state.counters["undo_ms"] = undo / n;
}
BENCHMARK(BM_MoveLayerAndUndo)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_JoinGroupOfLooseSegments(benchmark::State& state) {
  Board& board = TheBoard();
  COrvaneView& v = *board.view;
  double join = 0.0, undo = 0.0;
  for (auto _ : state) {
    // The selection is filled straight from the object list, without picking. This falls inside
    // the benchmark's own time but before the clock for join_ms starts.
    v.BeginSelectFunction(14);
    for (COrvaneBeam* p : board.doc.m_listBeams)
      if (p->m_nLayer == 3) v.m_SelectList.AddTail(p);
    // Queued before the join, so the answers are ready when the dialog asks for the tolerance.
    // Each pass needs its own script.
    board.host.dialogScripts.push_back({res::IDD_TRESK, [](ui::HeadlessDialog& d) {
                                          d.Type(res::IDC_TRESK_TOLERANCE, "0.002");
                                          d.Click(res::IDC_TRESK_FUZZY);
                                          d.Click(ui::IDOK);
                                        }});
    auto t = std::chrono::steady_clock::now();
    v.JoinAndFixBoundaries(v.m_SelectList);
    v.m_SelectList.RemoveAll();
    v.OnCancelFunction();
    v.PaintStale();
    join += Ms(t);
    // One boundary is expected per square, so 25,000 in all. The test must precede the undo, which
    // takes the boundaries back. SkipWithError does not leave the loop body, so the undo still
    // runs after a failure.
    if (board.doc.m_listAdded.GetCount() != kSquares) state.SkipWithError("the squares did not close");
    t = std::chrono::steady_clock::now();
    v.OnEditUndo();
    v.PaintStale();
    undo += Ms(t);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["join_ms"] = join / n;
  state.counters["undo_ms"] = undo / n;
}
BENCHMARK(BM_JoinGroupOfLooseSegments)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
