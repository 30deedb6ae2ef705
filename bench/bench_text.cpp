// Drawing text: one-line TEXT entities imported one after another in our
// romans.shx (the font library loaded and the font opened for each line)
// and in DejaVu Sans (the TrueType road); the time per line.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

#include "cadexchange/dxfimport.h"
#include "document/orvanedoc.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"

namespace {

using namespace vorplex;

void BM_ImportTextLine(benchmark::State& state, const char* font) {
  ui::HeadlessHost host;
  ui::SetHost(&host);
  const std::string profile = "/tmp/vorplex_bench_text_" + std::to_string(getpid()) + ".ini";
  SetAppProfilePath(profile);
  WriteProfileString("PrefGeneral", "Path", ProgramFolder());
  auto doc = std::make_unique<COrvaneDoc>();
  doc->OnNewDocument();
  doc->SetNumberFormat(6);
  doc->ResetImportState();
  doc->m_nImportLayer = 1;
  DxfImporter importer(*doc);
  importer.m_aDxfStyleHandles = {DwgHandle{}};
  importer.m_aDxfStyleFonts = {font};
  auto rec = std::make_unique<DxfEntityRecord>();
  rec->type = DxfImporter::kText;
  rec->text.text = "R12 C4 U7 0.1uF";
  rec->text.height = 0.05;
  rec->text.widthFactor = 1.0;
  double y = 0.0;
  for (auto _ : state) {
    rec->text.insertion[1] = y;
    y += 0.1;
    importer.ImportDxfText(*rec, 1);
  }
  state.counters["objects"] = doc->m_listBeams.GetCount();
  state.SetItemsProcessed(state.iterations());
  ui::SetHost(nullptr);
  std::remove(profile.c_str());
}

BENCHMARK_CAPTURE(BM_ImportTextLine, romans_shx, "romans.shx")->Iterations(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ImportTextLine, dejavu_sans, "DejaVu Sans")->Iterations(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
