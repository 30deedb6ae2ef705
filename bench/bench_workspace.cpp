// The workspace panes on a large board: the Nets pane filled from a
// document of a million objects in 20,000 nets (one walk over the objects),
// and the Info summary of 10,000 highlighted objects.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "app/core/workspace.h"
#include "document/orvanedoc.h"
#include "platform/ui/uihost.h"

namespace vorplex {
namespace {

// Times filling the Nets pane and the Info summary against one shared document. The document is
// built once, on the first call of Doc, and serves both benchmarks. Each benchmark installs its
// own headless host before it asks for the document, makes the document active, creates its view,
// and then clears and refills that view in every timed pass.
struct NetDoc {
  std::unique_ptr<COrvaneDoc> doc = std::make_unique<COrvaneDoc>();
  NetDoc() {
    doc->OnNewDocument();
    doc->SetAperture(0, "Round", 80, 80, "");
    doc->m_astrLayerName[1] = doc->m_astrLayerFile[1] = "top.gbr";
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pos(-30000000, 30000000), len(-60000, 60000);
    for (int i = 0; i < 1000000; ++i) {
      const int x = pos(rng), y = pos(rng);
      COrvaneBeam* b = i % 2 == 0 ? doc->AddFlashObject(x, y, 10, 1)
                                  : doc->AddSegmentObject(DPoint(x, y), DPoint(x + len(rng), y + len(rng)), 10, 1);
      // Objects 0, 20000, 40000 and so on share net 0, so a net gets at most 50 objects. As 20000
      // is even, a net holds either flashes or tracks, not both.
      if (b) b->m_nNet = i % 20000;
    }
    int n = 0;
    for (COrvaneBeam* b : doc->m_listBeams) {
      if (n++ % 100 == 0) doc->m_listHighlight.AddTail(b);
      if (doc->m_listHighlight.GetCount() == 10000) break;
    }
  }
};

NetDoc& Doc() {
  static NetDoc d;
  return d;
}

void BM_FillNets20000Of1M(benchmark::State& state) {
  ui::HeadlessHost host;
  ui::SetHost(&host);
  SetActiveOrvaneDoc(Doc().doc.get());
  NetlistView nets;
  nets.OnCreate();
  for (auto _ : state) {
    // The clearing lies inside the timed loop, so its cost counts with the fill.
    nets.ClearNets();
    nets.FillNets();
    benchmark::DoNotOptimize(nets.GetCount());
  }
  state.counters["nets"] = nets.GetCount();
  SetActiveOrvaneDoc(nullptr);
  // The host is a local of this function, so its address must not stay registered after the
  // return.
  ui::SetHost(nullptr);
}
BENCHMARK(BM_FillNets20000Of1M)->Unit(benchmark::kMillisecond);

void BM_InfoSummary10000(benchmark::State& state) {
  ui::HeadlessHost host;
  ui::SetHost(&host);
  SetActiveOrvaneDoc(Doc().doc.get());
  InfoView info;
  info.OnCreate();
  for (auto _ : state) {
    info.ClearInfo();
    info.ShowObjectSummary();
    benchmark::DoNotOptimize(info.GetCount());
  }
  state.counters["items"] = info.GetCount();
  SetActiveOrvaneDoc(nullptr);
  ui::SetHost(nullptr);
}
BENCHMARK(BM_InfoSummary10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorplex

BENCHMARK_MAIN();
