// The aperture preview into a recording context: the outline each kind
// draws, the octagon's stretch, and the custom image drawn only when it
// fits its rectangle, with no message box while drawing.
#include "beamdraw_fixture.h"

namespace vorplex {
namespace {

std::vector<int> Args(const DcCall& c) { return c.args; }

class PreviewTest : public BeamDrawTest {
 protected:
  std::vector<DcCall> Draw(CRect rect, int kind, int dcode = 10, bool* tooLarge = nullptr) {
    CRecordingDC dc;
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    CBrush brush(RGB(255, 0, 0));
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    EXPECT_EQ(doc_->DrawAperturePreview(&dc, rect, kind, dcode, tooLarge), 1);
    return dc.Calls();
  }
  // A custom image of the slot: a rectangle about the centre, in mils.
  void CustomImage(int slot, int halfW, int halfH) {
    doc_->m_astrApertureShape[static_cast<size_t>(slot)] = "Custom";
    doc_->m_argnAperture1[static_cast<size_t>(slot)].DeleteObject();
    ASSERT_TRUE(doc_->m_argnAperture1[static_cast<size_t>(slot)].CreateRectRgn(-halfW, -halfH, halfW, halfH));
  }
};

TEST_F(PreviewTest, SquareOblongIsACircleAndRoundRectHasQuarterSideCorners) {
  auto oblong = Draw(CRect(10, 20, 70, 80), kBeamOblong);
  ASSERT_EQ(oblong.size(), 1u);
  EXPECT_EQ(oblong[0].name, "RoundRect");
  EXPECT_EQ(Args(oblong[0]), (std::vector<int>{10, 20, 70, 80, 60, 60}));

  auto roundRect = Draw(CRect(10, 20, 70, 80), kBeamRoundRect);
  ASSERT_EQ(roundRect.size(), 1u);
  EXPECT_EQ(roundRect[0].name, "RoundRect");
  // A 30 x 30 corner ellipse: radius 15, a quarter of the side 60.
  EXPECT_EQ(Args(roundRect[0]), (std::vector<int>{10, 20, 70, 80, 30, 30}));

  auto oblongLong = Draw(CRect(0, 0, 100, 40), kBeamOblong);
  EXPECT_EQ(Args(oblongLong[0]), (std::vector<int>{0, 0, 100, 40, 40, 40}));
}

TEST_F(PreviewTest, WideOctagonKeepsItsHeightAndLengthensTheFlats) {
  auto calls = Draw(CRect(0, 0, 100, 50), kBeamOctagon);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].name, "Polygon");
  // r = 25 x 1.0824; each point moved 25 outward in x.  The flats at
  // y 0 and 50 run from 14 to 85 (a regular octagon's: 39 to 60).
  const std::vector<CPoint> want = {{100, 35}, {85, 50}, {14, 50}, {0, 35}, {0, 14},
                                    {14, 0},   {85, 0},  {100, 14}, {100, 35}};
  EXPECT_EQ(calls[0].points, want);

  auto tall = Draw(CRect(0, 0, 50, 100), kBeamOctagon);
  ASSERT_EQ(tall.size(), 1u);
  int top = 1000, bottom = -1000;
  for (const CPoint& p : tall[0].points) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  // A tall one is stretched in y instead: 100 high, the side flats
  // lengthened.
  EXPECT_EQ(top, 0);
  EXPECT_EQ(bottom, 100);
  EXPECT_EQ(tall[0].points[0], CPoint(50, 85));
}

TEST_F(PreviewTest, EachKindDrawsItsOutline) {
  struct Case {
    int kind;
    const char* call;
  };
  const Case cases[] = {
      {kBeamRoundFlash, "Ellipse"}, {kBeamDiamond, "Polygon"}, {kBeamDonut, "Rectangle"},
      {kBeamTarget, "Rectangle"},   {kBeamThermal, "Rectangle"}, {kBeamRectFlash, "Rectangle"},
      {kBeamPolygon, "Rectangle"},  {kBeamVoid, "Rectangle"},    {20, "Rectangle"},
  };
  for (const Case& c : cases) {
    auto calls = Draw(CRect(0, 0, 40, 20), c.kind);
    ASSERT_EQ(calls.size(), 1u) << c.kind;
    EXPECT_EQ(calls[0].name, c.call) << c.kind;
    if (c.call == std::string("Rectangle") || c.call == std::string("Ellipse")) {
      EXPECT_EQ(Args(calls[0]), (std::vector<int>{0, 0, 40, 20})) << c.kind;
    }
  }
  auto diamond = Draw(CRect(0, 0, 40, 20), kBeamDiamond);
  const std::vector<CPoint> want = {{20, 20}, {0, 10}, {20, 0}, {40, 10}, {20, 20}};
  EXPECT_EQ(diamond[0].points, want);
}

TEST_F(PreviewTest, CustomImageIsDrawnOnlyWhenItFitsAndNeverAsksDuringTheDraw) {
  // The image spans 40 x 20 about the centre (50, 50).
  CustomImage(3, 20, 10);
  bool tooLarge = false;
  auto touching = Draw(CRect(30, 40, 70, 60), kBeamCustom, 13, &tooLarge);
  ASSERT_EQ(touching.size(), 1u);
  EXPECT_EQ(touching[0].name, "FillRgn");
  EXPECT_EQ(touching[0].regionBox, CRect(30, 40, 70, 60));
  EXPECT_EQ(touching[0].brushColor, RGB(255, 0, 0));
  EXPECT_FALSE(tooLarge);

  auto crossing = Draw(CRect(31, 40, 69, 60), kBeamCustom, 13, &tooLarge);
  EXPECT_TRUE(tooLarge);
  for (const DcCall& c : crossing) EXPECT_NE(c.name, "FillRgn");
  EXPECT_FALSE(crossing.empty());  // the crossed frame in its place
  EXPECT_TRUE(host_.shown.empty());

  // A D-code outside the table draws the frame too.
  bool outside = false;
  Draw(CRect(0, 0, 10, 10), kBeamCustom, 5, &outside);
  EXPECT_TRUE(outside);
  EXPECT_TRUE(host_.shown.empty());
}

}  // namespace
}  // namespace vorplex
