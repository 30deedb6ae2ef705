// Excellon import of a generated drill file of 100,000 hits over 20 tools
// with slots and rout paths, beside the Gerber import of a generated file
// of as many objects in the same run: time, bytes per second, peak memory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "tabledialogs/tabledialogs.h"
#include "bench/gerber_generator.h"
#include "document/orvanedoc.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"

namespace {

constexpr long kHits = 100000;
constexpr int kTools = 20;

std::string TempName(const char* ext) { return "/tmp/vorplex-bench-excellon-" + std::to_string(getpid()) + ext; }

// Hits on a grid per tool; every 50th hit of a tool is a G85 slot, and each
// tool ends with a rout path of 40 points.
bool WriteDrillFile(const std::string& path) {
  std::string text = "M48\nINCH,TZ\n";
  for (int t = 1; t <= kTools; ++t) text += vorplex::StrFormat("T%02dC%.3f\n", t, 0.010 + 0.005 * t);
  text += "%\nG90\nG05\n";
  const long perTool = kHits / kTools;
  for (int t = 1; t <= kTools; ++t) {
    text += vorplex::StrFormat("T%02d\n", t);
    for (long i = 0; i < perTool; ++i) {
      const long x = (i % 250) * 400 + t * 7, y = (i / 250) * 400 + t * 11;
      if (i % 50 == 49)
        text += vorplex::StrFormat("X%ldY%ldG85X%ldY%ld\n", x, y, x + 150, y);
      else
        text += vorplex::StrFormat("X%ldY%ld\n", x, y);
    }
    text += "G00X0Y0\n";
    for (int k = 1; k < 40; ++k) text += vorplex::StrFormat("G01X%dY%d\n", k * 500, (k % 2) * 700 + t * 100);
    text += "M16\nG05\n";
  }
  text += "M30\n";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

long FileBytes(const std::string& path) {
  return static_cast<long>(std::ifstream(path, std::ios::ate | std::ios::binary).tellg());
}

struct Host {
  Host() {
    vorplex::SetAppProfilePath("/tmp/vorplex-bench-excellon-profile.ini");
    vorplex::ui::SetHost(&host);
    vorplex::InstallTableDialogs();
  }
  ~Host() { vorplex::ui::SetHost(nullptr); }
  vorplex::ui::HeadlessHost host;
};

// Imports `path` once per iteration into a fresh document (`read` runs the
// import); the document is freed outside the timed part.
template <class Read>
void TimeImport(benchmark::State& state, const std::string& path, Read read) {
  Host host;
  long made = 0;
  for (auto _ : state) {
    auto doc = std::make_unique<vorplex::COrvaneDoc>();
    doc->OnNewDocument();
    read(*doc);
    made = doc->m_listBeams.GetCount();
    benchmark::DoNotOptimize(made);
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * FileBytes(path));
  state.counters["objects"] = static_cast<double>(made);
  state.counters["peak_rss_mb"] = static_cast<double>(benchgen::PeakRssKb()) / 1024.0;
  state.counters["file_mb"] = static_cast<double>(FileBytes(path)) / (1024.0 * 1024.0);
  std::remove(path.c_str());
}

void BM_ImportDrill(benchmark::State& state) {
  const std::string path = TempName(".drl");
  if (!WriteDrillFile(path)) {
    state.SkipWithError("cannot write the generated file");
    return;
  }
  TimeImport(state, path, [&path](vorplex::COrvaneDoc& doc) {
    doc.m_nIntDigits = 2;
    doc.m_nZeroSuppression = 0;
    doc.SetNumberFormat(4);
    doc.ReadExcellonFiles({path}, 0.032, 0, 1);
  });
}
BENCHMARK(BM_ImportDrill)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ImportGerberSameCount(benchmark::State& state) {
  const std::string path = TempName(".gbr");
  if (!benchgen::WriteGerberTracksAndFlashes(path, kHits)) {
    state.SkipWithError("cannot write the generated file");
    return;
  }
  TimeImport(state, path, [&path](vorplex::COrvaneDoc& doc) {
    doc.m_astrLayerName[1] = path;
    doc.m_bQuickLoad = 1;
    doc.SetNumberFormat(4);
    doc.RunGerberImport();
  });
}
BENCHMARK(BM_ImportGerberSameCount)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
