// Writing Gerber blocks: a layer of 1,000,000 objects (flashes and
// two-vertex tracks) into the output text, RS-274-X, 2.4 leading absolute;
// and the whole export run of the million-object layer of the reading
// benchmark as one RS-274-X file, and as one DXF file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "tabledialogs/tabledialogs.h"
#include "bench/gerber_generator.h"
#include "cadexchange/dxfexport.h"
#include "document/beam.h"
#include "document/orvanedoc.h"
#include "gerber/gerbexport.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"

namespace {

void BM_WriteMillionObjects(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<vorplex::COrvaneBeam>> beams;
  beams.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    auto b = std::make_unique<vorplex::COrvaneBeam>();
    const double x = (i % 1000) * 10000.0, y = (i / 1000) * 10000.0;
    b->m_nDcode = 10 + (i % 7);
    if (i % 2 == 0) {
      b->m_nKind = vorplex::kBeamRoundFlash;
      b->m_dX = x;
      b->m_dY = y;
    } else {
      b->m_nKind = vorplex::kBeamRoundPath;
      vorplex::ImportVertex v[2] = {{x, y, 0, 0}, {x + 5000.0, y + 2500.0, 0, 0}};
      b->SetVertices(v, 2);
    }
    beams.push_back(std::move(b));
  }
  vorplex::COrvaneDoc doc;
  doc.m_nIntDigits = 2;
  doc.m_nDecimals = 4;
  doc.m_nExportFormat = 1;
  doc.m_dExportScale = 0.01;
  size_t bytes = 0;
  for (auto _ : state) {
    doc.m_strGerberOut.clear();
    doc.ResetGerberWriter();
    doc.m_nExportDcode = -1;
    for (auto& b : beams) {
      doc.WriteGerberSelect(b.get());
      if (b->m_nVertices < 2) {
        doc.WriteGerberFlash(b.get());
      } else {
        doc.WriteGerberPath(b.get(), 0);
      }
    }
    bytes = doc.m_strGerberOut.size();
    benchmark::DoNotOptimize(doc.m_strGerberOut.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_WriteMillionObjects)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Import (not timed), then the export run: layer list, blocks, header and
// the atomic write of the file.
// The generated file read into a new document as layer 1 (not timed).
std::unique_ptr<vorplex::COrvaneDoc> ImportGeneratedLayer(const std::string& in) {
  vorplex::InstallTableDialogs();
  auto doc = std::make_unique<vorplex::COrvaneDoc>();
  doc->OnNewDocument();
  doc->m_astrLayerName[1] = in;
  doc->m_bQuickLoad = 1;
  doc->SetNumberFormat(4);
  doc->RunGerberImport();
  return doc;
}

void BM_ExportMillionObjectLayer(benchmark::State& state) {
  const std::string base = "/tmp/vorplex-bench-gerberwrite-" + std::to_string(getpid());
  const std::string in = base + "-in.gbr", out = base + "-out.gbr";
  if (!benchgen::WriteGerberTracksAndFlashes(in, state.range(0))) {
    state.SkipWithError("cannot write the generated file");
    return;
  }
  vorplex::SetAppProfilePath(base + ".ini");
  vorplex::ui::HeadlessHost host;
  vorplex::ui::SetHost(&host);
  auto doc = ImportGeneratedLayer(in);
  const long peakBefore = benchgen::PeakRssKb();
  vorplex::GerberExportOptions o;
  doc->PrepareGerberExport(o);
  o.m_nFormat = vorplex::kGerberRs274x;
  o.m_format.m_nLead = 2;
  o.m_format.m_nTrail = 4;
  o.m_astrFiles[1] = out;
  o.m_abWrite[1] = 1;
  for (auto _ : state) {
    std::remove(out.c_str());
    const vorplex::GerberExportResult r = doc->ExportGerber(o);
    if (r.m_nFiles != 1) state.SkipWithError("the file was not written");
  }
  vorplex::ui::SetHost(nullptr);
  state.counters["objects"] = static_cast<double>(doc->m_listBeams.GetCount());
  state.counters["peak_rss_mb"] = static_cast<double>(benchgen::PeakRssKb()) / 1024.0;
  state.counters["export_extra_mb"] = static_cast<double>(benchgen::PeakRssKb() - peakBefore) / 1024.0;
  state.counters["file_mb"] =
      static_cast<double>(std::ifstream(out, std::ios::ate | std::ios::binary).tellg()) / (1024.0 * 1024.0);
  doc.reset();
  std::remove(in.c_str());
  std::remove(out.c_str());
  std::remove((base + ".ini").c_str());
}
BENCHMARK(BM_ExportMillionObjectLayer)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same layer through the DXF export run, in mode 1 (one polyline per
// track) and mode 2 (a polyline per segment and the aperture flashed at
// every vertex): import not timed, then blocks, entities and the atomic
// write of the file.
void BM_ExportDxfMillionObjectLayer(benchmark::State& state) {
  const std::string base = "/tmp/vorplex-bench-dxfexport-" + std::to_string(getpid());
  const std::string in = base + "-in.gbr", out = base + "-out.dxf";
  if (!benchgen::WriteGerberTracksAndFlashes(in, state.range(0))) {
    state.SkipWithError("cannot write the generated file");
    return;
  }
  vorplex::SetAppProfilePath(base + ".ini");
  vorplex::ui::HeadlessHost host;
  vorplex::ui::SetHost(&host);
  auto doc = ImportGeneratedLayer(in);
  const long peakBefore = benchgen::PeakRssKb();
  vorplex::DxfExportChoice choice;
  choice.m_abLayers[1] = 1;
  choice.m_nTrace = static_cast<int>(state.range(1));
  for (auto _ : state) {
    std::remove(out.c_str());
    const vorplex::DxfExportResult r = vorplex::WriteDxfExportFile(*doc, choice, out);
    if (!r.m_bWritten) state.SkipWithError("the file was not written");
  }
  vorplex::ui::SetHost(nullptr);
  state.counters["objects"] = static_cast<double>(doc->m_listBeams.GetCount());
  state.counters["peak_rss_mb"] = static_cast<double>(benchgen::PeakRssKb()) / 1024.0;
  state.counters["export_extra_mb"] = static_cast<double>(benchgen::PeakRssKb() - peakBefore) / 1024.0;
  state.counters["file_mb"] =
      static_cast<double>(std::ifstream(out, std::ios::ate | std::ios::binary).tellg()) / (1024.0 * 1024.0);
  doc.reset();
  std::remove(in.c_str());
  std::remove(out.c_str());
  std::remove((base + ".ini").c_str());
}
BENCHMARK(BM_ExportDxfMillionObjectLayer)
    ->Args({1000000, 1})
    ->Args({1000000, 2})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
