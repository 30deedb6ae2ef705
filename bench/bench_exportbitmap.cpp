// The bitmap export of a Select All of a board of 1,000,000 flashes (25 by
// 25 inches) at 100 and 300 dots per inch: dialog answers scripted, the
// file written to the temporary folder.  Peak memory is reported as the
// process's maximum resident size after the run (counter "peak_MiB").
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/board_objects.h"
#include "bench/view_board.h"
#include "app/core/exportbitmap.h"
#include "document/orvanedoc.h"
#include "platform/paths.h"
#include "platform/ui/headless_dialog.h"
#include "platform/ui/uihost.h"
#include "resources/gerberio.h"
#include "view/orvaneview.h"
#include "view/viewwindow.h"

namespace {

using namespace vorplex;

struct Board : benchboard::ViewBoard {
  Board() {
    ui::SetHost(&host);
    benchboard::StartBoard(doc, false);
    for (long i = 0; i < kObjects; ++i) benchboard::AddGridFlash(doc, i, 10);
    OpenView(CSize(1000, 700));
  }
  static constexpr long kObjects = 1000000;
};

Board& TheBoard() {
  static Board board;
  return board;
}

void BM_ExportBitmapSelectAll(benchmark::State& state) {
  Board& b = TheBoard();
  const std::string dpi = std::to_string(state.range(0));
  const std::string path = "/tmp/vorplex-bench-export-" + dpi + ".bmp";
  for (auto _ : state) {
    b.host.dialogScripts.push_back({res::IDD_EXPORTBITMAP, [&dpi](ui::HeadlessDialog& d) {
                                      d.Type(res::IDC_EXPBMP_DPI, dpi);
                                      d.Click(ui::IDOK);
                                    }});
    b.host.fileAnswers.push_back({true, {path}, 1, false});
    if (!ExportViewBitmap(*b.view, b.doc.m_listBeams)) state.SkipWithError("export failed");
  }
  state.counters["MiB_file"] = static_cast<double>(FileSize(path)) / (1 << 20);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  std::remove(path.c_str());
}
BENCHMARK(BM_ExportBitmapSelectAll)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
