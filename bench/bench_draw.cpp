// Rendering many small objects into a screen-sized raster: 1,000,000
// round-ended tracks and 1,000,000 flashes (round and rectangular, a few
// pixels each) into 2000 x 1500 pixels, copied and XORed.  Each object
// selects its own pen or brush, as the object drawing does, under the
// view's y-flipped mapping.  The figure to read is objects/s.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

#include "platform/draw/cairodc.h"

namespace {

using vorplex::CPoint;
using vorplex::CRect;

constexpr int kWidth = 2000;
constexpr int kHeight = 1500;
constexpr int kTracks = 1000000;
constexpr int kFlashes = 1000000;

struct Track {
  CPoint a, b;
  int width;
};

struct Flash {
  CRect rc;
  bool round;
};

struct Scene {
  std::vector<Track> tracks;
  std::vector<Flash> flashes;
};

// Logical coordinates of the view's mapping: x to the right, y upwards,
// one logical unit per pixel, origin at the bottom-left corner.
const Scene& GetScene() {
  static const Scene scene = [] {
    Scene s;
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1), len(-6, 6),
        width(2, 6), size(2, 7), coin(0, 1);
    s.tracks.reserve(kTracks);
    for (int i = 0; i < kTracks; ++i) {
      CPoint a(x(rng), y(rng));
      s.tracks.push_back({a, CPoint(a.x + len(rng), a.y + len(rng)), width(rng)});
    }
    s.flashes.reserve(kFlashes);
    for (int i = 0; i < kFlashes; ++i) {
      int cx = x(rng), cy = y(rng), w = size(rng), h = coin(rng) ? w : size(rng);
      bool round = coin(rng) != 0;
      if (round) h = w;
      s.flashes.push_back({CRect(cx - w / 2, cy - h / 2, cx - w / 2 + w, cy - h / 2 + h), round});
    }
    return s;
  }();
  return scene;
}

void ViewMapping(vorplex::CDC& dc) {
  dc.SetMapMode(vorplex::MM_ISOTROPIC);
  dc.SetWindowOrg(0, kHeight);
  dc.SetWindowExt(100, -100);
  dc.SetViewportOrg(0, 0);
  dc.SetViewportExt(100, 100);
}

void DrawAll(vorplex::CDC& dc, const Scene& s) {
  const vorplex::COLORREF colour = vorplex::RGB(0, 200, 80);
  vorplex::CPen thin(vorplex::PS_SOLID, 1, colour);
  vorplex::CBrush brush(colour);
  vorplex::CPen* oldPen = dc.SelectObject(&thin);
  vorplex::CBrush* oldBrush = dc.SelectObject(&brush);
  for (const Track& t : s.tracks) {
    vorplex::CPen pen(vorplex::PS_SOLID, t.width, colour);
    vorplex::CPen* prev = dc.SelectObject(&pen);
    const CPoint pts[2] = {t.a, t.b};
    dc.Polyline(pts, 2);
    dc.SelectObject(prev);
  }
  for (const Flash& f : s.flashes) {
    if (f.round)
      dc.Ellipse(f.rc);
    else
      dc.Rectangle(f.rc);
  }
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);
}

void BM_DrawTracksAndFlashes(benchmark::State& state) {
  const Scene& scene = GetScene();
  const int rop = static_cast<int>(state.range(0));
  vorplex::CBitmap bmp;
  if (!bmp.Create(kWidth, kHeight, vorplex::RGB(0, 0, 0))) {
    state.SkipWithError("bitmap cannot be made");
    return;
  }
  vorplex::CCairoDC dc(&bmp);
  ViewMapping(dc);
  dc.SetROP2(rop);
  for (auto _ : state) {
    DrawAll(dc, scene);
    benchmark::DoNotOptimize(bmp.Row(0));
  }
  const double objects = static_cast<double>(kTracks + kFlashes);
  state.counters["objects/s"] =
      benchmark::Counter(objects * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(rop == vorplex::R2_XORPEN ? "XORPEN" : "COPYPEN");
}
BENCHMARK(BM_DrawTracksAndFlashes)
    ->Arg(vorplex::R2_COPYPEN)
    ->Arg(vorplex::R2_XORPEN)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
