// Scan, snake, flash-grid and box zigzag fills of regions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "tests/geometry/fills/fills_fixture.h"

namespace vorplex {
namespace {

using Track = std::tuple<double, double, double, double>;  // mils

std::vector<Track> Tracks(const std::vector<COrvaneBeam*>& objs) {
  std::vector<Track> out;
  for (const COrvaneBeam* b : objs) {
    EXPECT_EQ(b->m_nVertices, 2);
    if (b->m_nVertices != 2) continue;
    auto v = Mils(b);
    out.emplace_back(v[0].first, v[0].second, v[1].first, v[1].second);
  }
  return out;
}

// The scan as a point test at every sample would make it: an independent
// reading of the scan rules against which the fill is compared.
std::vector<Track> SampledScan(const COrvaneBeam* pRegion, const std::vector<COrvaneBeam*>& holes, int nPitch) {
  CRgn rgn;
  if (!rgn.CreatePolygonRgn(pRegion->m_aPoints.data(), pRegion->m_aPoints.GetSize(), WINDING)) return {};
  for (const COrvaneBeam* h : holes) {
    CRgn hr;
    EXPECT_TRUE(hr.CreatePolygonRgn(h->m_aPoints.data(), h->m_aPoints.GetSize(), WINDING));
    rgn.CombineRgn(&rgn, &hr, RGN_DIFF);
  }
  CRect box;
  rgn.GetRgnBox(&box);
  const int step = nPitch >= 4 ? nPitch / 4 : nPitch;
  std::vector<Track> out;
  const bool horizontal = box.Width() > box.Height();
  const int acrossStart = horizontal ? box.top : box.left, acrossEnd = horizontal ? box.bottom : box.right;
  const int alongStart = horizontal ? box.left : box.top, alongEnd = horizontal ? box.right : box.bottom;
  for (int c = acrossStart + nPitch / 2; c <= acrossEnd; c += nPitch) {
    bool open = false;
    int from = 0;
    auto emit = [&](int to) {
      if (horizontal)
        out.emplace_back(from, c, to, c);
      else
        out.emplace_back(c, from, c, to);
    };
    for (int a = alongStart; a < alongEnd; a += step) {
      const bool in = horizontal ? rgn.PtInRegion(a, c) : rgn.PtInRegion(c, a);
      if (in && !open) {
        open = true;
        from = a + 1;
      } else if (!in && open) {
        open = false;
        emit(a - step);
      }
    }
    if (open) emit(alongEnd);
  }
  return out;
}

TEST_F(FillTest, BoxScanGivesFiveHorizontalTracks) {
  COrvaneBeam* box = Box(Round(0.01), 0, 0, 100, 50);
  Mark();
  doc->ScanFillRegion(box, nullptr, 10);
  std::vector<Track> expected;
  for (int y : {5, 15, 25, 35, 45}) expected.emplace_back(1, y, 100, y);
  EXPECT_EQ(Tracks(Made()), expected);
  for (COrvaneBeam* b : Made()) {
    EXPECT_EQ(b->m_nDcode, box->m_nDcode);
    EXPECT_EQ(b->m_nLayer, 1);
    EXPECT_FALSE(doc->m_listAdded.Contains(b));
  }
}

TEST_F(FillTest, SquareRegionIsScannedWithVerticalLines) {
  COrvaneBeam* box = Box(Round(0.01), 0, 0, 50, 50);
  Mark();
  doc->ScanFillRegion(box, nullptr, 10);
  std::vector<Track> expected;
  for (int x : {5, 15, 25, 35, 45}) expected.emplace_back(x, 1, x, 50);
  EXPECT_EQ(Tracks(Made()), expected);
}

TEST_F(FillTest, HoleSplitsEveryLine) {
  const int d = Round(0.01);
  COrvaneBeam* box = Box(d, 0, 0, 100, 50);
  BeamList holes;
  holes.AddTail(Box(d, 40, -10, 60, 60));
  Mark();
  doc->ScanFillRegion(box, &holes, 10);
  std::vector<Track> expected;
  for (int y : {5, 15, 25, 35, 45}) {
    expected.emplace_back(1, y, 38, y);
    expected.emplace_back(61, y, 100, y);
  }
  EXPECT_EQ(Tracks(Made()), expected);
}

TEST_F(FillTest, RunOfOneSampleEndsBeforeItStarts) {
  // Only the cells x = 0 and x = 40 remain of the strip; the box is
  // 41 wide and 10 high, sampled every 2 mils on the line y = 5.
  const int d = Round(0.01);
  COrvaneBeam* strip = Box(d, 0, 0, 100, 10);
  BeamList holes;
  holes.AddTail(Box(d, 1, -5, 40, 15));
  holes.AddTail(Box(d, 41, -5, 120, 15));
  Mark();
  doc->ScanFillRegion(strip, &holes, 10);
  std::vector<Track> expected = {{1, 5, 0, 5}, {41, 5, 41, 5}};
  EXPECT_EQ(Tracks(Made()), expected);
}

struct ShapeCase {
  const char* name;
  std::vector<std::pair<int, int>> outline;
  std::vector<std::vector<std::pair<int, int>>> holes;
  int pitch;
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class ScanShapes : public FillTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ScanShapes, RunsMatchAPointTestAtEverySample) {
  const ShapeCase& c = GetParam();
  const int d = Round(0.01);
  COrvaneBeam* region = Polygon(d, c.outline);
  BeamList holes;
  std::vector<COrvaneBeam*> holeObjs;
  for (const auto& h : c.holes) {
    holeObjs.push_back(Polygon(d, h));
    holes.AddTail(holeObjs.back());
  }
  std::vector<Track> expected = SampledScan(region, holeObjs, c.pitch);
  ASSERT_FALSE(expected.empty());
  Mark();
  doc->ScanFillRegion(region, &holes, c.pitch);
  EXPECT_EQ(Tracks(Made()), expected);
}

std::vector<std::pair<int, int>> Star(int cx, int cy, int r1, int r2, int points) {
  std::vector<std::pair<int, int>> v;
  for (int i = 0; i < 2 * points; ++i) {
    const double a = i * 3.14159265358979 / points;
    const int r = i % 2 ? r2 : r1;
    v.emplace_back(cx + static_cast<int>(r * std::cos(a)), cy + static_cast<int>(r * std::sin(a)));
  }
  return v;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ScanShapes,
    ::testing::Values(
        ShapeCase{"star", Star(500, 300, 400, 150, 7), {}, 10},
        ShapeCase{"tall_star_with_holes", Star(0, 0, 300, 120, 5), {Star(0, 0, 60, 30, 4), {{100, 100}, {140, 100}, {140, 180}}}, 7},
        // Self-crossing outline: the winding rule fills the middle too.
        ShapeCase{"bow_tie", {{0, 0}, {300, 200}, {300, 0}, {0, 200}}, {}, 3},
        ShapeCase{"comb", {{0, 0}, {200, 0}, {200, 50}, {150, 50}, {150, 10}, {140, 10}, {140, 50}, {101, 50}, {101, 9},
                           {100, 9}, {100, 50}, {0, 50}}, {}, 9},
        ShapeCase{"pitch_one", Star(50, 40, 40, 15, 6), {}, 1},
        ShapeCase{"pitch_two", Star(50, 40, 40, 15, 6), {}, 2}),
    [](const ::testing::TestParamInfo<ShapeCase>& i) { return std::string(i.param.name); });

TEST_F(FillTest, HoleThatCannotBeMadeStopsTheScanWithAMessage) {
  const int d = Round(0.01);
  COrvaneBeam* box = Box(d, 0, 0, 100, 50);
  BeamList holes;
  holes.AddTail(doc->AddFlashObject(50000, 25000, d, 1));  // no polygon
  for (bool snake : {false, true}) {
    host_.shown.clear();
    Mark();
    if (snake)
      doc->SnakeFillRegion(box, &holes, 10);
    else
      doc->ScanFillRegion(box, &holes, 10);
    EXPECT_TRUE(Made().empty());
    ASSERT_EQ(host_.shown.size(), 1u);
    EXPECT_EQ(host_.shown[0].text, "Error Creating Fill Boundary.");
  }
}

TEST_F(FillTest, SnakeLinksTheLinesIntoOneZigzagPath) {
  COrvaneBeam* box = Box(Round(0.01), 0, 0, 100, 50);
  Mark();
  doc->SnakeFillRegion(box, nullptr, 10);
  std::vector<COrvaneBeam*> made = Made();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(doc->m_listAdded.Contains(made[0]));
  auto v = Mils(made[0]);
  std::vector<std::pair<double, double>> zigzag = {{1, 5},     {100, 5},  {100, 15}, {1, 15},  {1, 25},
                                                   {100, 25},  {100, 35}, {1, 35},   {1, 45},  {100, 45}};
  if (!v.empty() && v.front() != zigzag.front()) std::reverse(v.begin(), v.end());
  // The joined path may repeat a joint; drop repeats before comparing.
  v.erase(std::unique(v.begin(), v.end()), v.end());
  EXPECT_EQ(v, zigzag);
}

TEST_F(FillTest, SnakeAroundAHoleKeepsEveryTrackCovered) {
  // Each line has two runs; the links join the ends within twice the
  // pitch, so the tracks end up in joined paths and none is left loose.
  const int d = Round(0.01);
  COrvaneBeam* box = Box(d, 0, 0, 200, 60);
  BeamList holes;
  holes.AddTail(Box(d, 90, 20, 110, 40));
  Mark();
  doc->SnakeFillRegion(box, &holes, 10);
  std::vector<COrvaneBeam*> made = Made();
  ASSERT_FALSE(made.empty());
  for (COrvaneBeam* b : made) {
    EXPECT_TRUE(doc->m_listAdded.Contains(b));
    EXPECT_GT(b->m_nVertices, 2);
  }
}

TEST_F(FillTest, SnakeOverMoreRunsThanTheLineTableHolds) {
  // A comb of 60 teeth on a solid base: the lines across the teeth have
  // 60 runs, 120 points, of which the table keeps 100.  Every track still
  // ends up in a joined path.
  const int d = Round(0.002);
  COrvaneBeam* comb = Box(d, 0, 0, 480, 40);
  BeamList holes;
  for (int k = 0; k < 60; ++k) holes.AddTail(Box(d, 8 * k + 4, 10, 8 * k + 8, 50));
  Mark();
  doc->SnakeFillRegion(comb, &holes, 4);
  std::vector<COrvaneBeam*> made = Made();
  ASSERT_FALSE(made.empty());
  std::vector<bool> toothReached(60, false);
  for (COrvaneBeam* b : made) {
    EXPECT_TRUE(doc->m_listAdded.Contains(b));
    for (auto [x, y] : Mils(b))
      if (y > 10 && x >= 0 && x < 480) toothReached[static_cast<size_t>(x) / 8] = true;
  }
  for (int k = 0; k < 60; ++k) EXPECT_TRUE(toothReached[k]) << k;
}

struct GridCase {
  int offset;
  std::vector<int> xs, ys;
};
void PrintTo(const GridCase& c, std::ostream* os) { *os << "offset " << c.offset; }

class FlashGrid : public FillTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(FlashGrid, FlashesWhereTheyFit) {
  const GridCase& c = GetParam();
  const int d = Round(0.01);  // test half sizes 6 mils
  COrvaneBeam* box = Box(d, 0, 0, 100, 50);
  BeamList holes;
  holes.AddTail(doc->AddFlashObject(0, 0, d, 1));  // no polygon: skipped quietly
  Mark();
  doc->FillRegionWithFlashes(box, &holes, 3, d, 20, 20, c.offset, c.offset);
  std::vector<std::pair<double, double>> expected, got;
  for (int x : c.xs)
    for (int y : c.ys) expected.emplace_back(x * 1000.0, y * 1000.0);
  for (COrvaneBeam* b : Made()) {
    EXPECT_TRUE(b->IsFlash());
    EXPECT_EQ(b->m_nLayer, 3);
    EXPECT_EQ(b->m_nDcode, d);
    EXPECT_TRUE(doc->m_listAdded.Contains(b));
    got.emplace_back(b->m_dX, b->m_dY);
  }
  EXPECT_EQ(got, expected);
  EXPECT_TRUE(host_.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Offsets, FlashGrid,
                         ::testing::Values(GridCase{0, {20, 40, 60, 80}, {20, 40}},
                                           GridCase{-10, {10, 30, 50, 70, 90}, {10, 30}},
                                           // Far offsets keep the grid's place.
                                           GridCase{-1000000010, {10, 30, 50, 70, 90}, {10, 30}}));

TEST_F(FillTest, FlashMustFitAtBothCorners) {
  // A Round of 0.03 in: half sizes 16 mils; of the grid points of a
  // 100 x 50 box at steps of 20 only those 16 mils from every side stay.
  const int d = Round(0.03);
  COrvaneBeam* box = Box(d, 0, 0, 100, 50);
  Mark();
  doc->FillRegionWithFlashes(box, nullptr, 1, d, 20, 20, 0, 0);
  std::vector<std::pair<double, double>> got;
  for (COrvaneBeam* b : Made()) got.emplace_back(b->m_dX / 1000.0, b->m_dY / 1000.0);
  std::vector<std::pair<double, double>> expected = {{20, 20}, {40, 20}, {60, 20}, {80, 20}};
  EXPECT_EQ(got, expected);
}

struct ZigzagCase {
  int width, height, pitch;
  bool vertical;
  std::vector<double> lines;  // positions across the lines, mils
};
void PrintTo(const ZigzagCase& c, std::ostream* os) { *os << c.width << " x " << c.height << " pitch " << c.pitch; }

class BoxZigzag : public FillTest, public ::testing::WithParamInterface<ZigzagCase> {};

TEST_P(BoxZigzag, OnePathOverTheBox) {
  const ZigzagCase& c = GetParam();
  COrvaneBeam* box = Box(Round(0.01), 0, 0, c.width, c.height);
  Mark();
  doc->FillBoxZigzag(box, c.pitch);
  std::vector<COrvaneBeam*> made = Made();
  ASSERT_EQ(made.size(), 1u);
  auto v = Mils(made[0]);
  v.erase(std::unique(v.begin(), v.end()), v.end());
  // Every line is visited end to end, one after the other.
  const double far = c.vertical ? c.height : c.width;
  std::vector<std::pair<double, double>> expected;
  for (size_t j = 0; j < c.lines.size(); ++j) {
    double a = j % 2 == 0 ? 0 : far, b = j % 2 == 0 ? far : 0;
    for (double along : {a, b})
      expected.push_back(c.vertical ? std::make_pair(c.lines[j], along) : std::make_pair(along, c.lines[j]));
  }
  if (!v.empty() && v.front() != expected.front()) std::reverse(v.begin(), v.end());
  ASSERT_EQ(v.size(), expected.size());
  for (size_t i = 0; i < v.size(); ++i) {
    EXPECT_NEAR(v[i].first, expected[i].first, 0.002) << i;
    EXPECT_NEAR(v[i].second, expected[i].second, 0.002) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, BoxZigzag,
    ::testing::Values(ZigzagCase{100, 50, 10, false, {0, 10, 20, 30, 40, 50}},
                      ZigzagCase{50, 100, 10, true, {0, 10, 20, 30, 40, 50}},
                      // A rest of 7 with 7 + 3 not above the pitch: no extra gap.
                      ZigzagCase{47, 100, 10, true, {0, 10, 20, 30, 40}},
                      // A rest of 8: one gap more, spaced evenly.
                      ZigzagCase{48, 100, 10, true, {0, 9.6, 19.2, 28.8, 38.4, 48}},
                      // Narrower than the pitch: one gap across it when vertical...
                      ZigzagCase{6, 100, 10, true, {0, 6}},
                      // ... but a single line when horizontal.
                      ZigzagCase{100, 2, 10, false, {0}}));

// Every fill ends on the inputs that would make a naive loop run forever
// or overrun: zero pitch or step, a tool of no size, an empty region, a
// region beyond the drawing square, a locked layer.
TEST_F(FillTest, DegenerateInputsEnd) {
  const int d = Round(0.01);
  const int d0 = doc->FindOrAddAperture(true, 0, "Round", 0.0, 0.0, 0) + 10;
  COrvaneBeam* box = Box(d, 0, 0, 100, 50);
  COrvaneBeam* flat = Polygon(d, {{0, 0}, {100, 0}, {50, 0}});
  COrvaneBeam* point = doc->AddFlashObject(0, 0, d, 1);
  for (int pitch : {0, -5}) {
    Mark();
    doc->ScanFillRegion(box, nullptr, pitch);
    doc->SnakeFillRegion(box, nullptr, pitch);
    doc->FillBoxZigzag(box, pitch);
    doc->FillRegionWithFlashes(box, nullptr, 1, d, pitch, 20, 0, 0);
    doc->FillRegionWithFlashes(box, nullptr, 1, d, 20, pitch, 0, 0);
    EXPECT_TRUE(Made().empty()) << pitch;
  }
  for (COrvaneBeam* empty : {flat, point}) {
    Mark();
    doc->ScanFillRegion(empty, nullptr, 10);
    doc->SnakeFillRegion(empty, nullptr, 10);
    doc->FillBoxZigzag(point, 10);
    doc->FillRegionWithFlashes(empty, nullptr, 1, d, 20, 20, 0, 0);
    EXPECT_TRUE(Made().empty());
  }
  // A flash of no size still needs its centre a mil clear of the edge.
  Mark();
  doc->FillRegionWithFlashes(box, nullptr, 1, d0, 20, 20, 0, 0);
  EXPECT_EQ(Made().size(), 8u);
  // An aperture that is not in the table makes no grid.
  Mark();
  doc->FillRegionWithFlashes(box, nullptr, 1, 5, 20, 20, 0, 0);
  doc->FillRegionWithFlashes(box, nullptr, 1, 2000, 20, 20, 0, 0);
  EXPECT_TRUE(Made().empty());
  EXPECT_TRUE(host_.shown.empty());
}

TEST_F(FillTest, RegionBeyondTheDrawingSquareIsFilledInsideIt) {
  const int d = Round(0.01);
  COrvaneBeam* huge = Box(d, -100000, -100000, 100000, 100000);
  for (int which = 0; which < 4; ++which) {
    Mark();
    switch (which) {
      case 0: doc->ScanFillRegion(huge, nullptr, 1000); break;
      case 1: doc->SnakeFillRegion(huge, nullptr, 1000); break;
      case 2: doc->FillBoxZigzag(huge, 1000); break;
      case 3: doc->FillRegionWithFlashes(huge, nullptr, 1, d, 1000, 1000, 0, 0); break;
    }
    std::vector<COrvaneBeam*> made = Made();
    ASSERT_FALSE(made.empty()) << which;
    for (COrvaneBeam* b : made) {
      EXPECT_GE(b->m_rect.left, -32500 - 10) << which;
      EXPECT_LE(b->m_rect.right, 32500 + 10) << which;
      EXPECT_GE(b->m_rect.top, -32500 - 10) << which;
      EXPECT_LE(b->m_rect.bottom, 32500 + 10) << which;
    }
    if (which == 0) {
      EXPECT_EQ(made.size(), 65u);
    }
    if (which == 3) {
      EXPECT_EQ(made.size(), 64u * 64u);
    }
  }
}

TEST_F(FillTest, LockedLayerGetsNothing) {
  const int d = Round(0.01);
  COrvaneBeam* box = Box(d, 0, 0, 100, 50);
  doc->m_anLayerLocked[1] = 1;
  Mark();
  doc->ScanFillRegion(box, nullptr, 10);
  doc->SnakeFillRegion(box, nullptr, 10);
  doc->FillBoxZigzag(box, 10);
  doc->FillRegionWithFlashes(box, nullptr, 1, d, 20, 20, 0, 0);
  EXPECT_TRUE(Made().empty());
  EXPECT_TRUE(doc->m_listAdded.IsEmpty());
}

}  // namespace
}  // namespace vorplex
