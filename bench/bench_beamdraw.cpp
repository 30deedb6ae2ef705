// Drawing a document's objects the way the view paints them: a million
// mixed objects (round-ended tracks, round and rectangular flashes, small
// filled polygons) of a 2000 x 1500 mil board through COrvaneBeam::Draw into
// a 2000 x 1500 raster, one mil per pixel under the view's y-flipped
// mapping, copied and XORed; and the same board in ten-thousandths about an
// origin.  The figure to read is objects/s.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "document/orvanedoc.h"
#include "platform/draw/cairodc.h"
#include "platform/profile.h"

namespace {

using vorplex::COrvaneBeam;
using vorplex::COrvaneDoc;
using vorplex::ImportVertex;

constexpr int kWidth = 2000;
constexpr int kHeight = 1500;
// Also the number of successful draws that BM_DrawObjects expects from a pass.
constexpr int kObjects = 1000000;

// Slots 0..5 Round 2..7 mils, 6..11 Square 2..7 mils.
std::unique_ptr<COrvaneDoc> BuildBoard() {
  // Set before the document is made, so that its settings come from this scratch profile.
  vorplex::SetAppProfilePath("/tmp/vorplex-bench-beamdraw.ini");
  vorplex::WriteProfileString("PrefGeneral", "Path", "/tmp/");
  auto doc = std::make_unique<COrvaneDoc>();
  doc->OnNewDocument();
  for (int s = 0; s < 6; ++s) {
    doc->m_astrApertureShape[static_cast<size_t>(s)] = "Round";
    // Sizes are stored as ten times the mils: slot 3 is 5 mils and gets 50.0.
    doc->m_pApertureSize[s] = {(s + 2) * 10.0, (s + 2) * 10.0};
    doc->m_astrApertureShape[static_cast<size_t>(s + 6)] = "Square";
    doc->m_pApertureSize[s + 6] = {(s + 2) * 10.0, (s + 2) * 10.0};
  }
  // The fixed seed gives the same board in each run, which keeps the timings comparable.
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1), len(-6, 6), slot(0, 5), pick(0, 99);
  for (int i = 0; i < kObjects; ++i) {
    COrvaneBeam* b = doc->NewBeam();
    b->m_nLayer = 1;
    // Of the values 0 to 99, 0..39 make tracks, 40..64 round flashes, 65..89 rectangular flashes
    // and 90..99 polygons: about 40, 25, 25 and 10 percent.
    const int what = pick(rng);
    // Coordinates hold 1000 units per mil, so x = 1234 becomes 1234000.
    const double cx = x(rng) * 1000.0, cy = y(rng) * 1000.0;
    if (what < 40) {
      // Round-ended track.
      const int s = slot(rng);
      b->m_nKind = vorplex::kBeamRoundPath;
      // Codes start at 10, so slot 3 is code 15.
      b->m_nDcode = s + 10;
      // The end lies up to 6 mils away on each axis; both offsets can be 0, giving a track of no
      // length.
      ImportVertex v[2] = {{cx, cy, 0.0, 0}, {cx + len(rng) * 1000.0, cy + len(rng) * 1000.0, 0.0, 0}};
      b->SetVertices(v, 2);
      doc->ApplyPathRect(b);
      b->m_nWidth = s + 2;
    } else if (what < 90) {
      const bool round = what < 65;
      // Square apertures sit six slots above the round ones of the same size.
      const int s = slot(rng) + (round ? 0 : 6);
      b->m_nKind = round ? vorplex::kBeamRoundFlash : vorplex::kBeamRectFlash;
      b->m_nDcode = s + 10;
      b->m_dX = cx;
      b->m_dY = cy;
      // Called after the code and centre are set, as the rectangle depends on them.
      doc->ApplyFlashRect(b);
    } else {
      // A small filled quadrilateral.
      b->m_nKind = vorplex::kBeamPolygon;
      b->m_nDcode = 10;
      const double d = 2000.0 + slot(rng) * 1000.0;
      // The fifth vertex repeats the first to close the shape. With d = 3000 the corners lie at
      // (0, 0), (3000, 0), (3000, 2100) and (600, 3000) from the start.
      ImportVertex v[5] = {{cx, cy, 0.0, 0},
                           {cx + d, cy, 0.0, 0},
                           {cx + d, cy + d * 0.7, 0.0, 0},
                           {cx + d * 0.2, cy + d, 0.0, 0},
                           {cx, cy, 0.0, 0}};
      b->SetVertices(v, 5);
      doc->ApplyPathRect(b);
    }
  }
  return doc;
}

// Built on the first call and shared by the variants, which only draw it. The call comes before
// the timed loop, so building is not measured.
COrvaneDoc& Board() {
  static std::unique_ptr<COrvaneDoc> doc = BuildBoard();
  return *doc;
}

void BM_DrawObjects(benchmark::State& state) {
  COrvaneDoc& doc = Board();
  const int rop = static_cast<int>(state.range(0));
  const int scaled = static_cast<int>(state.range(1));
  vorplex::CBitmap bmp;
  if (!bmp.Create(kWidth, kHeight, vorplex::RGB(0, 0, 0))) {
    state.SkipWithError("bitmap cannot be made");
    return;
  }
  vorplex::CCairoDC dc(&bmp);
  // Selected before the extents, since a fixed mapping mode would ignore them.
  dc.SetMapMode(vorplex::MM_ANISOTROPIC);
  if (scaled) {
    // Ten-thousandths about the board's centre.
    dc.SetWindowOrg(-10000, 7500);
    // Ten units per pixel with y flipped: the origin lands on pixel (1000, 750), the middle of the
    // raster.
    dc.SetWindowExt(1000, -1000);
  } else {
    dc.SetWindowOrg(0, kHeight);
    // One unit per pixel with y flipped: y = 1500 maps to row 0 and y = 1 to row 1499.
    dc.SetWindowExt(100, -100);
  }
  dc.SetViewportOrg(0, 0);
  dc.SetViewportExt(100, 100);
  dc.SetROP2(rop);
  const vorplex::COLORREF colour = vorplex::RGB(0, 200, 80);
  vorplex::CPen pen(vorplex::PS_SOLID, 1, colour);
  vorplex::CBrush brush(colour);
  dc.SelectObject(&pen);
  dc.SelectObject(&brush);
  long drawn = 0;
  for (auto _ : state) {
    // The count restarts but the bitmap is not cleared, so under R2_XORPEN a second pass cancels
    // the first.
    drawn = 0;
    for (vorplex::POSITION pos = doc.GetFirstBeamPosition(); pos;)
      drawn += doc.GetNextBeam(pos)->Draw(&dc, colour, scaled, 1000, 750, &doc, 0);
    benchmark::DoNotOptimize(bmp.Row(0));
  }
  // Checks the last pass only; a total other than kObjects voids the result, since the rate below
  // assumes that all were drawn.
  if (drawn != kObjects) state.SkipWithError("not every object was drawn");
  state.counters["objects/s"] =
      benchmark::Counter(static_cast<double>(kObjects) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  state.SetLabel(std::string(rop == vorplex::R2_XORPEN ? "XORPEN" : "COPYPEN") + (scaled ? " fine" : " mils"));
}
// The arguments are the raster operation and the scale flag: copy and XOR in mils, then copy in
// ten-thousandths.
BENCHMARK(BM_DrawObjects)
    ->Args({vorplex::R2_COPYPEN, 0})
    ->Args({vorplex::R2_XORPEN, 0})
    ->Args({vorplex::R2_COPYPEN, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
