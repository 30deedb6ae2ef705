// Reading a large ASCII DXF drawing through the drawing-file reader's
// exported functions, and importing it into a document: throughput and
// peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "cadexchange/dxfimport.h"
#include "document/orvanedoc.h"
#include "drawingreader/tolvex.h"
#include "platform/ui/uihost.h"

namespace {

// A drawing of n LINE, ARC, CIRCLE and LWPOLYLINE entities in turn, about
// 100 bytes each.
std::string WriteDrawing(int n) {
  // The reader knows ASCII DXF files by the name's last letters.
  char name[] = "/tmp/tolvex_benchXXXXXX.dxf";
  const int fd = mkstemps(name, 4);
  if (fd < 0) return "";
  FILE* f = fdopen(fd, "w");
  std::fputs("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n", f);
  for (int i = 0; i < n; ++i) {
    const double x = i * 0.001, y = i * 0.002;
    switch (i % 4) {
      case 0:
        std::fprintf(f, "0\nLINE\n5\n%X\n8\nL%d\n10\n%.6f\n20\n%.6f\n30\n0.0\n11\n%.6f\n21\n%.6f\n31\n0.0\n", i + 100,
                     i % 16, x, y, x + 1, y + 1);
        break;
      case 1:
        std::fprintf(f, "0\nARC\n5\n%X\n8\nL%d\n10\n%.6f\n20\n%.6f\n30\n0.0\n40\n2.5\n50\n10.0\n51\n80.0\n", i + 100,
                     i % 16, x, y);
        break;
      case 2:
        std::fprintf(f, "0\nCIRCLE\n5\n%X\n8\nL%d\n10\n%.6f\n20\n%.6f\n30\n0.0\n40\n1.25\n", i + 100, i % 16, x, y);
        break;
      default:
        std::fprintf(f, "0\nLWPOLYLINE\n5\n%X\n8\nL%d\n90\n3\n70\n1\n10\n%.6f\n20\n%.6f\n10\n%.6f\n20\n%.6f\n10\n%.6f\n20\n%.6f\n",
                     i + 100, i % 16, x, y, x + 1, y, x + 1, y + 1);
    }
  }
  std::fputs("0\nENDSEC\n0\nEOF\n", f);
  std::fclose(f);
  return name;
}

void BM_ReadLargeAsciiDxf(benchmark::State& state) {
  const std::string path = WriteDrawing(static_cast<int>(state.range(0)));
  FILE* f = std::fopen(path.c_str(), "rb");
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fclose(f);
  int64_t entities = 0;
  for (auto _ : state) {
    const int32_t slot = CDBStartFileReading(path.c_str());
    if (slot < 0) {
      state.SkipWithError("read failed");
      break;
    }
    const DwgHandle* model = nullptr;
    CDBBlockTableFindHandle(slot, "*MODEL_SPACE", &model);
    const DwgHandle* h = nullptr;
    DxfEntityRecord r;
    for (int rc = CDBFirstEntity(slot, model, &h); rc == 0; rc = CDBNextEntity(slot, &h)) {
      CDBGetCurrentEntity(slot, &r);
      ++entities;
    }
    CDBEndOperation(slot);
  }
  std::remove(path.c_str());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
  state.counters["entities"] = static_cast<double>(entities) / static_cast<double>(state.iterations());
  state.counters["file_MB"] = static_cast<double>(size) / 1e6;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_RSS_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
// Rates by wall time: the pool's helper threads fault in pages beside
// the reading thread, so its processor time alone would flatter it.
BENCHMARK(BM_ReadLargeAsciiDxf)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The same drawing imported into a document with the import dialog's first
// selection (every question answered by default), in mils so that it
// stays under the 65 in above which the import asks to scale down; the
// reader's share is the time of opening the drawing.
void BM_ImportLargeAsciiDxf(benchmark::State& state) {
  const std::string path = WriteDrawing(static_cast<int>(state.range(0)));
  vorplex::ui::HeadlessHost host;
  vorplex::ui::SetHost(&host);
  double readSeconds = 0.0, totalSeconds = 0.0;
  long objects = 0;
  for (auto _ : state) {
    vorplex::COrvaneDoc doc;
    doc.OnNewDocument();
    vorplex::DxfImporter importer(doc);
    importer.m_strReportPath = "/dev/null";
    const auto t0 = std::chrono::steady_clock::now();
    if (!importer.OpenDrawing(path)) {
      state.SkipWithError("read failed");
      break;
    }
    const auto t1 = std::chrono::steady_clock::now();
    vorplex::DxfImportSelection sel = importer.BuildFirstSelection();
    sel.m_nUnits = 3;  // mils: the drawing's 2000 units stay under 65 in
    importer.RunDxfImport(sel);
    const auto t2 = std::chrono::steady_clock::now();
    readSeconds += std::chrono::duration<double>(t1 - t0).count();
    totalSeconds += std::chrono::duration<double>(t2 - t0).count();
    objects = doc.m_listBeams.GetCount();
  }
  vorplex::ui::SetHost(nullptr);
  std::remove(path.c_str());
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["reader_share"] = totalSeconds > 0 ? readSeconds / totalSeconds : 0.0;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_RSS_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_ImportLargeAsciiDxf)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
