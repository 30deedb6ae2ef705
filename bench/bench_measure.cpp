// Query Net and the update-UI pass on a board of 1,000,000 objects (600,000
// 8-mil flashes, 300,000 two-point tracks, 100,000 closed outlines on a
// 25-mil grid): a click of Query Net on a net of 20,000 objects (the walk
// of the object list, the length sum, the highlight redraw), and one pass
// of the command-state handlers over every menu, accelerator and toolbar
// id of the document window.
#include <benchmark/benchmark.h>

#include <memory>
#include <set>

#include "app/core/documentcommands.h"
#include "bench/board_objects.h"
#include "bench/view_board.h"
#include "document/orvanedoc.h"
#include "platform/ui/uihost.h"
#include "resources/menus.h"
#include "resources/resource.h"
#include "view/orvaneview.h"
#include "view/viewwindow.h"

namespace {

using namespace vorplex;

struct Board : benchboard::ViewBoard {
  static constexpr long kObjects = 1000000;
  static constexpr long kNetSize = 20000;
  Board() {
    ui::SetHost(&host);
    benchboard::StartBoard(doc, false);
    // Net k holds the 20,000 objects of rows 20k to 20k+19.
    for (long i = 0; i < kObjects; ++i) benchboard::AddMixedObject(doc, i, 10)->m_nNet = static_cast<int>(i / kNetSize);
    OpenView(CSize(1000, 700));
    view->ZoomAll();
  }
};

Board& TheBoard() {
  static Board board;
  return board;
}

void BM_QueryNetOf20000Objects(benchmark::State& state) {
  Board& b = TheBoard();
  COrvaneView& v = *b.view;
  v.OnQueryNet();
  // A flash of net 25 (row 500, column 0: object 500,000).
  const double x = benchboard::CellX(500000) / 1000.0, y = benchboard::CellY(500000) / 1000.0;
  long highlighted = 0;
  int k = 0;
  for (auto _ : state) {
    // A moved cursor each time: the pick does not cycle on.
    v.DoMeasureQuery(CPoint(++k, 0), x, y);
    highlighted = b.doc.m_listHighlight.GetCount();
  }
  state.counters["net_objects"] = static_cast<double>(highlighted);
  v.OnCancelFunction();
}
BENCHMARK(BM_QueryNetOf20000Objects)->Unit(benchmark::kMillisecond);

void BM_UpdateUiPassOverEveryId(benchmark::State& state) {
  Board& b = TheBoard();
  COrvaneView& v = *b.view;
  DocumentCommands docCommands(b.doc);
  CommandRoute route{&v, &docCommands};
  std::set<int> ids;
  for (unsigned m : {res::IDR_MAINFRAME, res::IDR_CAMTYPE}) {
    for (const res::MenuItem* i : res::MenuCommands(*res::FindMenu(m))) ids.insert(i->id);
    for (const res::Accelerator& a : res::AcceleratorTable(m)) ids.insert(a.command);
  }
  for (const res::ToolbarDef& bar : res::Toolbars())
    for (int id : bar.buttons)
      if (id) ids.insert(id);
  long enabled = 0;
  for (auto _ : state) {
    enabled = 0;
    for (int id : ids) enabled += route.Query(id).m_bEnabled;
    benchmark::DoNotOptimize(enabled);
  }
  state.counters["ids"] = static_cast<double>(ids.size());
  state.counters["enabled"] = static_cast<double>(enabled);
}
BENCHMARK(BM_UpdateUiPassOverEveryId)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
