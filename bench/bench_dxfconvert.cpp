// The drawing import's converters at size: a million entities (lines, arcs,
// circles, wide and bulged polylines of 500 different widths, solids and
// points), and an array INSERT of 1000 cells placing a block of 100
// objects.  Time and peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "cadexchange/dxfimport.h"
#include "document/orvanedoc.h"
#include "platform/ui/uihost.h"

namespace {

// Leaves the file open just after the header section, so the caller adds its own sections, the EOF
// group and the close. When no temporary file can be made it returns null and does not touch
// *path.
FILE* OpenDrawing(std::string* path) {
  char name[] = "/tmp/vorplex_convXXXXXX.dxf";
  // The 4 is the length of ".dxf", which mkstemps keeps while it replaces the six X's in the array
  // itself.
  const int fd = mkstemps(name, 4);
  if (fd < 0) return nullptr;
  *path = name;
  FILE* f = fdopen(fd, "w");
  std::fputs("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n", f);
  return f;
}

// n entities of seven kinds in turn; the polylines take 500 widths.
std::string WriteMixed(int n) {
  std::string path;
  FILE* f = OpenDrawing(&path);
  if (!f) return "";
  std::fputs("0\nSECTION\n2\nENTITIES\n", f);
  for (int i = 0; i < n; ++i) {
    // Entity 2345 goes to x = 345 * 0.05 = 17.25 and y = 2 * 0.05 = 0.10; a million entities cover
    // about 50 by 50 units.
    const double x = (i % 1000) * 0.05, y = (i / 1000) * 0.05;
    const int layer = i % 16;
    // Widths run from 0.0001 to 0.05 in steps of 0.0001, which the five decimals of %.5f keep
    // apart. Both polylines of one group of seven share a width, and the widths start again at i =
    // 3500.
    const double w = 0.001 * (1 + (i / 7) % 500) / 10.0;
    switch (i % 7) {
      case 0:
        std::fprintf(f, "0\nLINE\n8\nL%d\n10\n%.4f\n20\n%.4f\n11\n%.4f\n21\n%.4f\n", layer, x, y, x + 0.04, y);
        break;
      case 1:
        std::fprintf(f, "0\nARC\n8\nL%d\n10\n%.4f\n20\n%.4f\n40\n0.02\n50\n10.0\n51\n170.0\n", layer, x, y);
        break;
      case 2:
        std::fprintf(f, "0\nCIRCLE\n8\nL%d\n10\n%.4f\n20\n%.4f\n40\n0.01\n", layer, x, y);
        break;
      case 3:
        // An open polyline whose first vertex alone has a bulge. A bulge is the tangent of a
        // quarter of the arc's angle, so 0.4 gives an arc of about 87 degrees, followed by a
        // straight segment.
        std::fprintf(f,
                     "0\nLWPOLYLINE\n8\nL%d\n90\n3\n70\n0\n43\n%.5f\n10\n%.4f\n20\n%.4f\n42\n0.4\n10\n%.4f\n20\n%.4f\n"
                     "10\n%.4f\n20\n%.4f\n",
                     layer, w, x, y, x + 0.02, y, x + 0.04, y + 0.02);
        break;
      case 4:
        std::fprintf(f, "0\nLWPOLYLINE\n8\nL%d\n90\n4\n70\n1\n43\n%.5f\n10\n%.4f\n20\n%.4f\n10\n%.4f\n20\n%.4f\n"
                        "10\n%.4f\n20\n%.4f\n10\n%.4f\n20\n%.4f\n",
                     layer, w, x, y, x + 0.03, y, x + 0.03, y + 0.03, x, y + 0.03);
        break;
      case 5:
        // The third and fourth corners coincide, which makes the solid a triangle.
        std::fprintf(f, "0\nSOLID\n8\nL%d\n10\n%.4f\n20\n%.4f\n11\n%.4f\n21\n%.4f\n12\n%.4f\n22\n%.4f\n13\n%.4f\n23\n%.4f\n",
                     layer, x, y, x + 0.02, y, x, y + 0.01, x, y + 0.01);
        break;
      default:
        std::fprintf(f, "0\nPOINT\n8\nL%d\n10\n%.4f\n20\n%.4f\n", layer, x, y);
    }
  }
  std::fputs("0\nENDSEC\n0\nEOF\n", f);
  std::fclose(f);
  return path;
}

// A block of 100 objects placed by one INSERT of 40 columns and 25 rows.
std::string WriteArray() {
  std::string path;
  FILE* f = OpenDrawing(&path);
  if (!f) return "";
  std::fputs("0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nCELL\n70\n0\n10\n0.0\n20\n0.0\n30\n0.0\n3\nCELL\n", f);
  for (int i = 0; i < 100; ++i) {
    // Ten objects to a row, circles in the even columns and lines in the odd ones. The cell is
    // about 0.1 units across, so copies stepped by 0.12 do not overlap.
    const double x = (i % 10) * 0.01, y = (i / 10) * 0.01;
    if (i % 2)
      std::fprintf(f, "0\nLINE\n8\n0\n10\n%.4f\n20\n%.4f\n11\n%.4f\n21\n%.4f\n", x, y, x + 0.008, y);
    else
      std::fprintf(f, "0\nCIRCLE\n8\n0\n10\n%.4f\n20\n%.4f\n40\n0.003\n", x, y);
  }
  std::fputs("0\nENDBLK\n8\n0\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n", f);
  // Groups 70 and 71 give 40 columns and 25 rows, so 1000 cells place 100,000 objects, with the
  // whole array turned by 30 degrees.
  std::fputs("0\nINSERT\n8\nA\n2\nCELL\n10\n0.0\n20\n0.0\n41\n1.0\n42\n1.0\n50\n30.0\n70\n40\n71\n25\n44\n0.12\n45\n0.12\n",
             f);
  std::fputs("0\nENDSEC\n0\nEOF\n", f);
  std::fclose(f);
  return path;
}

// Takes over the file at path and removes it at the end, also after a failed read, because the
// loop is left by break and not by return.
void Import(benchmark::State& state, const std::string& path) {
  vorplex::ui::HeadlessHost host;
  vorplex::ui::SetHost(&host);
  long objects = 0;
  for (auto _ : state) {
    // Each pass starts from an empty document, so its making and its freeing are part of the
    // measured time.
    vorplex::COrvaneDoc doc;
    doc.OnNewDocument();
    vorplex::DxfImporter importer(doc);
    importer.m_strReportPath = "/dev/null";
    if (!importer.OpenDrawing(path)) {
      state.SkipWithError("read failed");
      break;
    }
    vorplex::DxfImportSelection sel = importer.BuildFirstSelection();
    importer.RunDxfImport(sel);
    objects = doc.m_listBeams.GetCount();
  }
  vorplex::ui::SetHost(nullptr);
  std::remove(path.c_str());
  state.counters["objects"] = static_cast<double>(objects);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // This is the highest value since the process started, so a benchmark that runs later in the
  // same process cannot show a lower peak than an earlier one.
  state.counters["peak_RSS_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ImportMillionMixedEntities(benchmark::State& state) {
  Import(state, WriteMixed(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ImportMillionMixedEntities)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ImportThousandCellArray(benchmark::State& state) { Import(state, WriteArray()); }
BENCHMARK(BM_ImportThousandCellArray)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
