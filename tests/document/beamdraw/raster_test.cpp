// Object drawing on the Cairo raster: a board with every kind, drawn under
// the view's y-flipped mapping at two zooms in mils and once in
// ten-thousandths about an origin, copied and XORed.  Chosen points inside
// the shapes, just inside and just outside their edges, and in their holes
// and gaps, are read back.
#include <cmath>

#include "beamdraw_fixture.h"
#include "platform/draw/bitmap.h"
#include "platform/draw/cairodc.h"

namespace vorplex {
namespace {

constexpr COLORREF kColor = RGB(40, 200, 90);
constexpr COLORREF kBackground = RGB(30, 60, 120);
constexpr int kBoardW = 1400, kBoardH = 1300;  // mils

struct Probe {
  double x, y;  // mils
  bool painted;
  const char* what;
  bool black = false;  // painted black whatever the raster operation
};

struct View {
  int zoomTenths;  // device pixels per 10 mils
  int scaled;
  int orgX, orgY;  // fine origin, mils
};

class BoardTest : public BeamDrawTest {
 protected:
  void SetUp() override {
    BeamDrawTest::SetUp();
    doc_->m_bFill = 1;
    doc_->m_bTranslucent = 1;
    Aperture(0, "Round", 1000, 1000);
    Aperture(1, "Rect", 1000, 600);
    Aperture(2, "Donut", 1000, 500);
    Aperture(3, "Thermal", 1000, 600);
    Aperture(4, "Oblong", 1600, 600);
    Aperture(5, "Octagon", 1000, 1000);
    Aperture(6, "Diamond", 1000, 1000);
    Aperture(7, "RoundRect", 1000, 1000);
    Aperture(8, "Target", 1000, 1000);
    doc_->BuildCustomApertureRegion("RING*1,1,0.1000,0,0*1,0,0.0500,0,0*", 9);
    Aperture(9, "Custom", 1000, 1000);
    Aperture(10, "Round", 400, 400);
    Aperture(11, "Square", 400, 400);
    Aperture(12, "Rect", 3000, 2000);
    auto at = [](int mils) { return mils * 1000.0; };
    struct F {
      int kind, slot, x, y;
    } flashes[] = {{kBeamRoundFlash, 0, 200, 200},  {kBeamRectFlash, 1, 500, 200},   {kBeamDonut, 2, 800, 200},
                   {kBeamThermal, 3, 200, 500},     {kBeamOblong, 4, 500, 500},     {kBeamOctagon, 5, 800, 500},
                   {kBeamDiamond, 6, 1100, 200},    {kBeamRoundRect, 7, 1100, 500}, {kBeamTarget, 8, 200, 800},
                   {kBeamCustom, 9, 500, 800},      {kBeamRectFlash, 12, 1250, 1150}};
    for (const F& f : flashes) beams_.push_back(Flash(f.kind, f.slot, at(f.x), at(f.y)));
    beams_.push_back(Path(kBeamRoundPath, 10, {{at(800), at(800)}, {at(1000), at(800)}}, 40));
    beams_.push_back(Path(kBeamRectPath, 11, {{at(800), at(1100)}, {at(1000), at(1100)}}, 40));
    beams_.push_back(Path(kBeamPolygon, 10, {{at(1100), at(800)}, {at(1300), at(800)}, {at(1100), at(1000)}}, 1));
    // A clear polygon over the large rectangle (1100..1400, 1050..1250).
    beams_.push_back(Path(kBeamVoid, 10, {{at(1200), at(1100)}, {at(1300), at(1100)}, {at(1300), at(1200)}, {at(1200), at(1200)}}, 1));
  }

  std::vector<Probe> Probes() const {
    return {
        {200, 200, true, "round centre"},       {246, 200, true, "round inside edge"},
        {200, 254, false, "round outside edge"}, {238, 238, false, "round outside diagonal"},
        {500, 200, true, "rect centre"},        {453, 173, true, "rect inside corner"},
        {556, 200, false, "rect outside right"}, {500, 234, false, "rect outside top"},
        {800, 200, false, "donut hole"},        {837, 200, true, "donut ring"},
        {800, 163, true, "donut ring below"},   {855, 200, false, "donut outside"},
        {200, 500, false, "thermal hole"},      {240, 500, true, "thermal ring east"},
        {200, 460, true, "thermal ring south"}, {228, 528, false, "thermal gap 45"},
        {172, 472, false, "thermal gap 225"},   {256, 500, false, "thermal outside"},
        {500, 500, true, "oblong centre"},      {575, 500, true, "oblong east end"},
        {578, 527, false, "oblong rounded corner"}, {500, 535, false, "oblong above"},
        {800, 500, true, "octagon centre"},     {846, 500, true, "octagon east flat"},
        {847, 547, false, "octagon cut corner"},
        {1100, 200, true, "diamond centre"},    {1100, 246, true, "diamond north tip"},
        {1135, 235, false, "diamond outside"},
        {1100, 500, true, "roundrect centre"},  {1147, 500, true, "roundrect east"},
        {1148, 548, false, "roundrect corner"},
        {200, 840, true, "target vertical bar"}, {240, 800, true, "target horizontal bar"},
        {212, 812, false, "target inside circle"},        {218, 818, true, "target circle"},
        {500, 800, false, "custom hole"},       {537, 800, true, "custom ring"},
        {556, 800, false, "custom outside"},
        {900, 800, true, "track middle"},       {900, 826, false, "track beside"},
        {1015, 800, true, "track round end"},   {1018, 818, false, "track beyond round end"},
        {900, 1100, true, "square track middle"}, {1015, 1115, true, "square track corner"},
        {1026, 1100, false, "square track beyond"},
        {1150, 850, true, "polygon inside"},    {1250, 950, false, "polygon outside"},
        {1130, 1080, true, "rect under the void"}, {1250, 1150, true, "void", true},
    };
  }

  // The pixel under a point in mils.
  static CPoint DevicePixel(const CDC& dc, const View& v, double x, double y) {
    double lx = x, ly = y;
    if (v.scaled) {
      lx = (x - v.orgX) * 10.0;
      ly = (y - v.orgY) * 10.0;
    }
    return CPoint(static_cast<int>(std::floor(dc.ToDeviceX(lx))), static_cast<int>(std::floor(dc.ToDeviceY(ly))));
  }

  static void Map(CDC& dc, const View& v) {
    dc.SetMapMode(MM_ANISOTROPIC);
    if (v.scaled) {
      dc.SetWindowOrg(-v.orgX * 10, (kBoardH - v.orgY) * 10);
      dc.SetWindowExt(1000, -1000);
      dc.SetViewportExt(v.zoomTenths * 10, v.zoomTenths * 10);
    } else {
      dc.SetWindowOrg(0, kBoardH);
      dc.SetWindowExt(100, -100);
      dc.SetViewportExt(v.zoomTenths * 10, v.zoomTenths * 10);
    }
    dc.SetViewportOrg(0, 0);
  }

  void DrawBoard(CCairoDC& dc, const View& v, int rop) {
    for (const COrvaneBeam* b : beams_) {
      // The clear polygon comes after the rectangle it clears; everything
      // else is drawn once.
      const int r = Draw(dc, b, kColor, v.scaled, v.orgX, v.orgY, v.scaled ? 0 : 2, rop);
      EXPECT_EQ(r, 1) << b->m_nKind;
    }
  }

  std::vector<COrvaneBeam*> beams_;
};

TEST_F(BoardTest, EveryKindAtTwoZoomsAndInTenThousandths) {
  const View views[] = {{5, 0, 0, 0}, {15, 0, 0, 0}, {15, 1, 600, 600}};
  for (const View& v : views) {
    for (int rop : {R2_COPYPEN, R2_XORPEN}) {
      CBitmap bmp;
      ASSERT_TRUE(bmp.Create(kBoardW * v.zoomTenths / 10, kBoardH * v.zoomTenths / 10, kBackground));
      CCairoDC dc(&bmp);
      Map(dc, v);
      DrawBoard(dc, v, rop);
      const COLORREF painted = rop == R2_COPYPEN ? kColor : (kColor ^ kBackground);
      for (const Probe& p : Probes()) {
        const CPoint d = DevicePixel(dc, v, p.x, p.y);
        const COLORREF want = p.black ? RGB(0, 0, 0) : p.painted ? painted : kBackground;
        EXPECT_EQ(bmp.GetPixel(d.x, d.y), want)
            << p.what << " zoom " << v.zoomTenths << " scaled " << v.scaled << " rop " << rop << " at " << d.x
            << "," << d.y;
      }
    }
  }
}

TEST_F(BoardTest, ThermalOutlineIsFourShortArcs) {
  // Outline drawing: four arcs of the mid circle (radius 40 mils) in the
  // device's counter-clockwise sense under the y-flip, one per side, with
  // the gaps on the diagonals.
  doc_->m_bFill = 0;
  for (int zoom : {10, 20}) {
    const View v{zoom, 0, 0, 0};
    CBitmap bmp;
    ASSERT_TRUE(bmp.Create(kBoardW * zoom / 10, kBoardH * zoom / 10, kBackground));
    CCairoDC dc(&bmp);
    Map(dc, v);
    Draw(dc, beams_[3], kColor, 0, 0, 0, 0);
    for (int deg = 0; deg < 360; deg += 15) {
      const double a = deg * M_PI / 180.0;
      // Look along the ray for a painted pixel between radius 37 and 43.
      bool painted = false;
      for (double r = 37; r <= 43; r += 0.25) {
        const CPoint d = DevicePixel(dc, v, 200 + r * std::cos(a), 500 + r * std::sin(a));
        painted = painted || bmp.GetPixel(d.x, d.y) == kColor;
      }
      const bool gap = deg % 90 == 45 || deg % 90 == 30 || deg % 90 == 60;
      EXPECT_EQ(painted, !gap) << deg << " degrees, zoom " << zoom;
    }
    // Nothing inside or outside the ring.
    for (CPoint p : {CPoint(200, 500), CPoint(200, 560), CPoint(140, 500)}) {
      const CPoint d = DevicePixel(dc, v, p.x, p.y);
      EXPECT_EQ(bmp.GetPixel(d.x, d.y), kBackground);
    }
  }
}

TEST_F(BoardTest, XorDrawnTwiceLeavesTheBackground) {
  // Every object covers each pixel once per call, so a second XOR drawing
  // takes the whole board away again (the clear polygon paints black and
  // is left out here).
  beams_.pop_back();
  const View v{10, 0, 0, 0};
  CBitmap bmp, ref;
  ASSERT_TRUE(bmp.Create(kBoardW, kBoardH, kBackground));
  ASSERT_TRUE(ref.Create(kBoardW, kBoardH, kBackground));
  CCairoDC dc(&bmp);
  Map(dc, v);
  DrawBoard(dc, v, R2_XORPEN);
  EXPECT_FALSE(bmp == ref);
  DrawBoard(dc, v, R2_XORPEN);
  EXPECT_TRUE(bmp == ref);
}

}  // namespace
}  // namespace vorplex
