// Object drawing of paths into a recording context: polygons and clear
// polygons, round and rectangular tracks, rout paths with their cutter
// compensation, marks and arrows.
#include <cmath>

#include "beamdraw_fixture.h"
#include "platform/draw/bitmap.h"
#include "platform/draw/cairodc.h"

namespace vorplex {
namespace {

constexpr COLORREF kColor = RGB(0, 200, 80);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

std::vector<DPoint> Mils(std::initializer_list<std::pair<int, int>> pts) {
  std::vector<DPoint> out;
  for (auto [x, y] : pts) out.emplace_back(x * 1000.0, y * 1000.0);
  return out;
}

std::vector<CPoint> Points(const COrvaneBeam* b) { return {b->m_aPoints.begin(), b->m_aPoints.end()}; }

// The offset a compensation of c inches gives after the truncation of the
// written points: r = |c| x 5000 turned by 1.5707.
int OffsetUnits(double c) { return static_cast<int>(std::fabs(c) * 5000.0 * std::sin(1.5707)); }

class RoutTest : public BeamDrawTest {
 protected:
  void SetUp() override {
    BeamDrawTest::SetUp();
    Aperture(4, "Round", 100, 100);
    doc_->m_pDrillTools[1].m_nDcode = 14;  // slot 4
    doc_->m_pDrillTools[1].m_dComp = 0.01;
  }
  COrvaneBeam* Rout(const std::vector<DPoint>& pts, double comp, int width = 10) {
    COrvaneBeam* b = Path(kBeamRoundPath, 4, pts, width);
    b->m_dY = 1.0;
    b->m_dX = comp;
    return b;
  }
  // n points exactly, so that a read past the end is caught.
  int Offset(std::vector<CPoint>& pts, int scaled, double comp, int dcode = 14) {
    return doc_->OffsetToolPath(pts.data(), dcode, static_cast<int>(pts.size()), scaled, comp);
  }
};

TEST_F(BeamDrawTest, PolygonOfItsPointsInBothModes) {
  Aperture(0, "Round", 10, 10);
  COrvaneBeam* b = Path(kBeamPolygon, 0, Mils({{0, 0}, {1000, 0}, {1000, 500}, {0, 0}}), 1);
  for (int fill : {1, 0}) {
    doc_->m_bFill = fill;
    CRecordingDC dc;
    Draw(dc, b, kColor, 0, 0, 0, 0);
    ASSERT_EQ(dc.Calls().size(), 1u);
    EXPECT_EQ(dc.Calls()[0].name, "Polygon");
    EXPECT_EQ(dc.Calls()[0].points, Points(b));
    EXPECT_EQ(dc.Calls()[0].brushHollow, fill == 0);
  }
  // Ten-thousandths about (100, -200) mils; vertices beyond 3.25 in are held at 32,500.
  COrvaneBeam* far = Path(kBeamPolygon, 0, {{0, 0}, {4000000, 0}, {4000000, -4000000}, {1234567, 2}}, 1);
  far->m_rect = CRect(-10, -10, 10, 10);  // pass the drawing square; the points are what is tested
  CRecordingDC dc;
  Draw(dc, far, kColor, 1, 100, -200, 0);
  ASSERT_EQ(dc.Calls().size(), 1u);
  EXPECT_EQ(dc.Calls()[0].points,
            (std::vector<CPoint>{{-1000, 2000}, {32500, 2000}, {32500, -32500}, {11345, 2000}}));
}

TEST_F(BeamDrawTest, ClearPolygonColours) {
  Aperture(0, "Round", 10, 10);
  COrvaneBeam* b = Path(kBeamVoid, 0, Mils({{0, 0}, {1000, 0}, {1000, 500}}), 1);
  const COLORREF layer = RGB(10, 20, 30);
  struct Case {
    bool printing;
    COLORREF color;
    COLORREF layerColour;
    int fill, translucent;
    bool hollow;
    COLORREF brush;
    int rop;
  } cases[] = {
      {false, kColor, layer, 1, 1, false, kBlack, R2_BLACK},
      {false, kColor, layer, 1, 0, false, kBlack, R2_XORPEN},
      {true, kColor, layer, 1, 1, false, kWhite, R2_XORPEN},
      {false, kBlack, layer, 1, 1, false, layer, R2_XORPEN},
      {false, kBlack, kBlack, 1, 1, false, kBlack, R2_BLACK},
      {true, kBlack, layer, 1, 1, false, kWhite, R2_XORPEN},
      {false, kColor, layer, 0, 1, true, 0, R2_XORPEN},
  };
  for (const Case& c : cases) {
    doc_->m_bFill = c.fill;
    doc_->m_bTranslucent = c.translucent;
    doc_->m_aclrLayerDraw[1] = c.layerColour;
    CRecordingDC dc;
    dc.SetPrinting(c.printing);
    Draw(dc, b, c.color, 0, 0, 0, 0, R2_XORPEN);
    ASSERT_EQ(dc.Calls().size(), 1u);
    const DcCall& p = dc.Calls()[0];
    EXPECT_EQ(p.name, "Polygon");
    EXPECT_EQ(p.points, Points(b));
    EXPECT_EQ(p.brushHollow, c.hollow);
    if (!c.hollow) {
      EXPECT_EQ(p.brushColor, c.brush) << c.printing << " " << c.color;
    }
    EXPECT_EQ(p.rop, c.rop) << c.printing << " " << c.color << " " << c.translucent;
  }
}

TEST_F(BeamDrawTest, RoundTrackPens) {
  Aperture(0, "Round", 100, 100);
  COrvaneBeam* b = Path(kBeamRoundPath, 0, Mils({{0, 0}, {1000, 0}, {1000, 700}}), 10);
  struct Case {
    int fill, scaled, minSize;
    int pen;
  } cases[] = {{1, 0, 9, 10}, {1, 0, 10, 1}, {0, 0, 0, 1}, {1, 1, 500, 100}, {0, 1, 0, 1}};
  for (const Case& c : cases) {
    doc_->m_bFill = c.fill;
    CRecordingDC dc;
    Draw(dc, b, kColor, c.scaled, 0, 0, c.minSize);
    ASSERT_EQ(dc.Calls().size(), 1u);
    const DcCall& l = dc.Calls()[0];
    EXPECT_EQ(l.name, "Polyline");
    EXPECT_EQ(l.penWidth, c.pen) << c.fill << " " << c.scaled << " " << c.minSize;
    EXPECT_EQ(l.points, c.scaled ? (std::vector<CPoint>{{0, 0}, {10000, 0}, {10000, 7000}}) : Points(b));
  }
}

// Every corner of the aperture rectangle at both ends lies in the polygon
// (on its edge or inside), and the polygon is closed.
void ExpectHull(const std::vector<CPoint>& poly, CPoint p, CPoint q, int hx, int hy) {
  ASSERT_EQ(poly.size(), 7u);
  EXPECT_EQ(poly.front(), poly.back());
  double area = 0;
  for (size_t i = 0; i + 1 < poly.size(); ++i) area += double(poly[i].x) * poly[i + 1].y - double(poly[i + 1].x) * poly[i].y;
  const double sense = area >= 0 ? 1 : -1;
  for (CPoint c : {p, q})
    for (int sx : {-1, 1})
      for (int sy : {-1, 1}) {
        const double x = c.x + sx * hx, y = c.y + sy * hy;
        for (size_t i = 0; i + 1 < poly.size(); ++i) {
          const double cross =
              double(poly[i + 1].x - poly[i].x) * (y - poly[i].y) - double(poly[i + 1].y - poly[i].y) * (x - poly[i].x);
          EXPECT_GE(cross * sense, 0) << "corner " << x << "," << y << " edge " << i;
        }
      }
}

TEST_F(BeamDrawTest, RectTrackSweepsItsAperture) {
  Aperture(4, "Rect", 300, 200);  // half sizes 15 x 10 mils, 150 x 100 units
  struct Dir {
    int dx, dy;
  } dirs[] = {{1000, 0}, {1000, 700}, {0, 1000}, {-700, 1000}, {-1000, 0}, {-600, -900}, {0, -1000}, {800, -300}};
  for (const Dir& d : dirs) {
    COrvaneBeam* b = Path(kBeamRectPath, 4, Mils({{2000, 2000}, {2000 + d.dx, 2000 + d.dy}}), 20);
    for (int scaled : {0, 1}) {
      CRecordingDC dc;
      Draw(dc, b, kColor, scaled, 0, 0, 0);
      ASSERT_EQ(dc.Calls().size(), 1u);
      EXPECT_EQ(dc.Calls()[0].name, "Polygon");
      const int k = scaled ? 10 : 1;
      ExpectHull(dc.Calls()[0].points, CPoint(2000 * k, 2000 * k), CPoint((2000 + d.dx) * k, (2000 + d.dy) * k),
                 15 * k, 10 * k);
    }
  }
  // Two equal points: the aperture rectangle.
  COrvaneBeam* dot = Path(kBeamRectPath, 4, Mils({{1000, 1000}, {1000, 1000}}), 20);
  CRecordingDC dc;
  Draw(dc, dot, kColor, 0, 0, 0, 0);
  ASSERT_EQ(dc.Calls().size(), 1u);
  EXPECT_EQ(dc.Calls()[0].points, (std::vector<CPoint>{{985, 1010}, {985, 990}, {1015, 990}, {1015, 990},
                                                       {1015, 1010}, {985, 1010}, {985, 1010}}));
  // Straight up (pi / 2 is below 1.5708): the first row of corners.
  COrvaneBeam* up = Path(kBeamRectPath, 4, Mils({{1000, 1000}, {1000, 2000}}), 20);
  dc.Clear();
  Draw(dc, up, kColor, 0, 0, 0, 0);
  ASSERT_EQ(dc.Calls().size(), 1u);
  EXPECT_EQ(dc.Calls()[0].points, (std::vector<CPoint>{{985, 1010}, {985, 990}, {1015, 990}, {1015, 1990},
                                                       {1015, 2010}, {985, 2010}, {985, 1010}}));
  // One polygon per segment.
  COrvaneBeam* three = Path(kBeamRectPath, 4, Mils({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}), 20);
  dc.Clear();
  Draw(dc, three, kColor, 0, 0, 0, 0);
  EXPECT_EQ(dc.CallsNamed("Polygon").size(), 3u);
}

TEST_F(BeamDrawTest, RectTrackOutlinesWhenNotSwept) {
  Aperture(4, "Rect", 300, 200);
  COrvaneBeam* b = Path(kBeamRectPath, 4, Mils({{0, 0}, {1000, 0}, {1000, 1000}}), 20);
  struct Case {
    int fill, scaled, minSize;
    const char* call;
  } cases[] = {{0, 0, 0, "Polyline"}, {1, 0, 20, "Polyline"}, {1, 0, 19, "Polygon"},
               {1, 1, 20, "Polygon"},  {0, 1, 0, "Polyline"}};
  for (const Case& c : cases) {
    doc_->m_bFill = c.fill;
    CRecordingDC dc;
    Draw(dc, b, kColor, c.scaled, 0, 0, c.minSize);
    ASSERT_FALSE(dc.Calls().empty());
    EXPECT_EQ(dc.Calls()[0].name, c.call) << c.fill << " " << c.scaled << " " << c.minSize;
    if (std::string(c.call) == "Polyline") {
      EXPECT_EQ(dc.Calls().size(), 1u);
      EXPECT_EQ(dc.Calls()[0].penWidth, 1);
    }
  }
}

TEST_F(RoutTest, CompensationMovesThePathToTheLeftOrRight) {
  const int off = OffsetUnits(0.01);
  ASSERT_GE(off, 49);
  ASSERT_LE(off, 50);
  struct Case {
    double comp;
    int side;  // +1 left of travel (+y for a path along +x)
  } cases[] = {{0.01, 1}, {-0.01, -1}};
  for (const Case& c : cases) {
    std::vector<CPoint> pts{{0, 0}, {10000, 0}, {20000, 0}};
    ASSERT_EQ(Offset(pts, 1, c.comp), 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(pts[i].x, i * 10000, 1) << i;
      EXPECT_EQ(pts[i].y, c.side * off) << i;
    }
    // Going up, left is -x.
    std::vector<CPoint> up{{0, 0}, {0, 10000}};
    ASSERT_EQ(Offset(up, 1, c.comp), 2);
    EXPECT_EQ(up[0].x, -c.side * off);
    EXPECT_EQ(up[1].x, -c.side * off);
  }
}

TEST_F(RoutTest, WhenTheOffsetLeavesThePointsAlone) {
  struct Case {
    std::vector<CPoint> pts;
    double comp;
    int dcode;
    double toolComp;
    int result;
  } cases[] = {
      {{{0, 0}, {100, 0}}, 0.01, 14, 0.01, 2},         // compensated
      {{{0, 0}, {100, 0}}, 0.01, 15, 0.01, 2},         // no tool: unchanged
      {{{0, 0}, {100, 0}}, 0.0, 14, 0.01, 2},          // no own compensation
      {{{0, 0}, {100, 0}}, 0.01, 14, 0.0, 2},          // tool without compensation
      {{{0, 0}}, 0.01, 14, 0.01, 0},                   // one point
      {{{7, 7}, {7, 7}}, 0.01, 14, 0.01, 0},           // two equal points
  };
  for (const Case& c : cases) {
    doc_->m_pDrillTools[1].m_dComp = c.toolComp;
    std::vector<CPoint> pts = c.pts;
    EXPECT_EQ(Offset(pts, 1, c.comp, c.dcode), c.result);
    const bool moved = c.dcode == 14 && c.comp != 0 && c.toolComp != 0 && c.result > 0;
    EXPECT_EQ(pts != c.pts, moved);
  }
  EXPECT_EQ(doc_->OffsetToolPath(nullptr, 14, 0, 1, 0.01), 0);
}

TEST_F(RoutTest, ClosedPathMeetsItselfAtTheCorner) {
  std::vector<CPoint> pts{{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}, {0, 0}};
  ASSERT_EQ(Offset(pts, 1, 0.01), 5);
  EXPECT_EQ(pts.front(), pts.back());
  EXPECT_NEAR(pts[0].x, 50, 1);
  EXPECT_NEAR(pts[0].y, 50, 1);
  // The inner corners of the square inside the left offset.
  EXPECT_NEAR(pts[1].x, 9950, 1);
  EXPECT_NEAR(pts[1].y, 50, 1);
  EXPECT_NEAR(pts[2].x, 9950, 1);
  EXPECT_NEAR(pts[2].y, 9950, 1);
  // Ends within 10 units count as closed too.
  std::vector<CPoint> near{{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}, {6, 4}};
  ASSERT_EQ(Offset(near, 1, 0.01), 5);
  EXPECT_EQ(near.front(), near.back());
  EXPECT_NEAR(near[0].y, 50, 1);
  // An open path keeps its ends on the offset lines of its end segments.
  std::vector<CPoint> open{{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}, {0, 5000}};
  ASSERT_EQ(Offset(open, 1, 0.01), 5);
  EXPECT_NEAR(open[0].x, 0, 1);
  EXPECT_NEAR(open[0].y, 50, 1);
  EXPECT_NEAR(open[4].x, 50, 1);
  EXPECT_NEAR(open[4].y, 5000, 1);
}

TEST_F(RoutTest, ShortFirstSegmentIsSkipped) {
  std::vector<CPoint> pts{{0, 0}, {3, 0}, {10000, 0}, {10000, 10000}};
  const int m = Offset(pts, 1, 0.01);
  ASSERT_EQ(m, 3);
  EXPECT_EQ(pts[0].x, 3);
  EXPECT_NEAR(pts[0].y, 50, 1);
  // Two points 3 units apart: nothing to skip to, the short segment is offset.
  std::vector<CPoint> two{{0, 0}, {3, 0}};
  ASSERT_EQ(Offset(two, 1, 0.01), 2);
  EXPECT_EQ(two[0].x, 0);
  EXPECT_EQ(two[1].x, 3);
  EXPECT_NEAR(two[0].y, 50, 1);
  // Three points whose first two are close: what remains is one segment.
  std::vector<CPoint> three{{0, 0}, {3, 0}, {10000, 0}};
  ASSERT_EQ(Offset(three, 1, 0.01), 2);
  EXPECT_EQ(three[0].x, 3);
  EXPECT_NEAR(three[1].x, 10000, 1);
  EXPECT_NEAR(three[1].y, 50, 1);
}

TEST_F(RoutTest, PointsCloserThanTheJointToleranceAreDropped) {
  // Fine tolerance 10 units: the point 6 units on is dropped, at 2 units
  // (the mil-mode tolerance) it is kept.
  std::vector<CPoint> fine{{0, 0}, {10000, 0}, {10006, 0}, {10006, 10000}};
  EXPECT_EQ(Offset(fine, 1, 0.01), 3);
  std::vector<CPoint> plain{{0, 0}, {10000, 0}, {10006, 0}, {10006, 10000}};
  EXPECT_EQ(Offset(plain, 0, 0.01), 4);
}

TEST_F(RoutTest, ThinDrawingDashesTheOffsetAndAddsTheCentreLine) {
  doc_->m_bFill = 0;
  doc_->m_bMillArrow = 0;
  doc_->m_bMillPlunge = 0;
  doc_->m_bMillRetract = 0;
  const std::vector<DPoint> v = Mils({{0, 0}, {1000, 0}, {1000, 1000}, {2000, 1000}});
  struct Case {
    double comp;
    int animating;
    size_t lines;
  } cases[] = {{0.01, 0, 2}, {0.0, 0, 1}, {0.01, 1, 2}, {0.0, 1, 1}};
  for (const Case& c : cases) {
    doc_->m_bRoutAnimating = c.animating;
    COrvaneBeam* b = Rout(v, c.comp);
    CRecordingDC dc;
    Draw(dc, b, kColor, 0, 0, 0, 0);
    std::vector<DcCall> lines = dc.CallsNamed("Polyline");
    ASSERT_EQ(lines.size(), c.lines) << c.comp;
    const DcCall& route = lines[0];
    EXPECT_EQ(route.points.size(), 4u - c.animating);
    if (c.comp != 0) {
      EXPECT_EQ(route.penStyle, PS_DASH);
      EXPECT_EQ(route.penWidth, 1);
      EXPECT_EQ(route.penColor, kColor);
      EXPECT_EQ(route.bkMode, TRANSPARENT);
      // 0.005 in to the left of the first segment: 5 mils up, less the truncations.
      EXPECT_NEAR(route.points[0].y, 5, 1);
      const DcCall& centre = lines[1];
      EXPECT_EQ(centre.penStyle, PS_SOLID);
      std::vector<CPoint> expect = Points(b);
      expect.resize(4 - c.animating);
      EXPECT_EQ(centre.points, expect);
    } else {
      EXPECT_EQ(route.penStyle, PS_SOLID);
      std::vector<CPoint> expect = Points(b);
      expect.resize(4 - c.animating);
      EXPECT_EQ(route.points, expect);
    }
  }
}

TEST_F(RoutTest, FineOutlineDrawsTheCentreLineFirst) {
  doc_->m_bFill = 0;
  doc_->m_bMillArrow = 0;
  doc_->m_bMillPlunge = 0;
  doc_->m_bMillRetract = 0;
  COrvaneBeam* b = Rout(Mils({{0, 0}, {1000, 0}, {1000, 1000}}), -0.01);
  CRecordingDC dc;
  Draw(dc, b, kColor, 1, 0, 0, 0);
  std::vector<DcCall> lines = dc.CallsNamed("Polyline");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].penStyle, PS_SOLID);
  EXPECT_EQ(lines[0].points, (std::vector<CPoint>{{0, 0}, {10000, 0}, {10000, 10000}}));
  EXPECT_EQ(lines[1].penStyle, PS_DASH);
  // -0.01: 50 units to the right of travel, below the first segment.
  EXPECT_EQ(lines[1].points[0].y, -OffsetUnits(0.01));
  EXPECT_NEAR(lines[1].points[1].x, 10050, 1);
}

TEST_F(RoutTest, WideRoutPathHasMarksAndArrows) {
  doc_->m_pDrillTools[1].m_dComp = 0.0;  // drawn unshifted
  COrvaneBeam* b = Rout(Mils({{0, 0}, {1000, 0}, {1000, 1000}}), 0.01, 10);
  CRecordingDC dc;
  Draw(dc, b, kColor, 0, 0, 0, 0);
  // Polyline, plunge (circle, triangle), retract (circle, triangle), arrow.
  const std::vector<DcCall>& calls = dc.Calls();
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0].name, "Polyline");
  EXPECT_EQ(calls[0].penWidth, 10);
  EXPECT_EQ(calls[0].points, Points(b));
  EXPECT_EQ(calls[1].name, "Ellipse");
  EXPECT_EQ(calls[1].args, (std::vector<int>{-5, -5, 5, 5}));
  EXPECT_EQ(calls[1].penWidth, 2);
  EXPECT_EQ(calls[1].penColor, kWhite);
  EXPECT_TRUE(calls[1].brushHollow);
  EXPECT_EQ(calls[2].points, (std::vector<CPoint>{{-5, 0}, {5, 0}, {0, -5}, {-5, 0}}));
  EXPECT_EQ(calls[3].args, (std::vector<int>{995, 995, 1005, 1005}));
  EXPECT_EQ(calls[4].points, (std::vector<CPoint>{{995, 1000}, {1005, 1000}, {1000, 1005}, {995, 1000}}));
  // Three vertices: the arrow on segment 1-2, pointing up from its midpoint.
  EXPECT_EQ(calls[5].name, "Polygon");
  ASSERT_EQ(calls[5].points.size(), 4u);
  EXPECT_EQ(calls[5].points[0], CPoint(1000, 500));
  EXPECT_EQ(calls[5].points[3], CPoint(1000, 500));
  EXPECT_LT(calls[5].points[1].y, 500);  // wings trail behind the tip
  EXPECT_LT(calls[5].points[2].y, 500);
  EXPECT_EQ(calls[5].penWidth, 1);
  EXPECT_FALSE(calls[5].brushHollow);
  // Animating: one point shorter, the retract mark on the new last point.
  doc_->m_bRoutAnimating = 1;
  dc.Clear();
  Draw(dc, b, kColor, 0, 0, 0, 0);
  ASSERT_GE(dc.Calls().size(), 4u);
  EXPECT_EQ(dc.Calls()[0].points.size(), 2u);
  EXPECT_EQ(dc.Calls()[3].args, (std::vector<int>{995, -5, 1005, 5}));
}

TEST_F(RoutTest, FineWideRoutPathUsesTheAperturePen) {
  doc_->m_bMillArrow = 0;
  COrvaneBeam* b = Rout(Mils({{0, 0}, {1000, 0}}), 0.01, 10);
  CRecordingDC dc;
  Draw(dc, b, kColor, 1, 0, 0, 10000);  // no size test in ten-thousandths
  const std::vector<DcCall>& calls = dc.Calls();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].name, "Polyline");
  EXPECT_EQ(calls[0].penWidth, 100);  // aperture X, 0.0100 in
  EXPECT_EQ(calls[0].points,
            (std::vector<CPoint>{{0, OffsetUnits(0.01)}, {10000, OffsetUnits(0.01)}}));
  // Marks of the pen's size on the offset ends.
  EXPECT_EQ(calls[1].args, (std::vector<int>{-50, OffsetUnits(0.01) - 50, 50, OffsetUnits(0.01) + 50}));
  EXPECT_EQ(calls[3].args, (std::vector<int>{9950, OffsetUnits(0.01) - 50, 10050, OffsetUnits(0.01) + 50}));
  // Animating: one point fewer, so no line is left and both marks sit on
  // the first point.
  const std::vector<int> plunge = calls[1].args;
  doc_->m_bRoutAnimating = 1;
  dc.Clear();
  Draw(dc, b, kColor, 1, 0, 0, 0);
  for (const DcCall& c : dc.CallsNamed("Polyline")) EXPECT_NE(c.penWidth, 100);
  std::vector<DcCall> marks = dc.CallsNamed("Ellipse");
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0].args, marks[1].args);
  EXPECT_EQ(marks[0].args, plunge);
}

std::vector<CPoint> ArrowTips(const CRecordingDC& dc) {
  std::vector<CPoint> tips;
  for (const DcCall& c : dc.CallsNamed("Polygon"))
    if (c.points.size() == 4 && c.points[0] == c.points[3]) tips.push_back(c.points[0]);
  return tips;
}

TEST_F(RoutTest, ArrowsSitOnChosenSegments) {
  doc_->m_bMillPlunge = 0;
  doc_->m_bMillRetract = 0;
  struct Case {
    std::vector<DPoint> v;
    std::vector<CPoint> tips;
  } cases[] = {
      // 7 vertices: segments 2-3 and 4-5.
      {Mils({{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}, {4000, 0}, {5000, 0}, {6000, 0}}), {{2500, 0}, {4500, 0}}},
      // 4 vertices: segment 1-2; with vertices 1 and 2 equal, segment 2-3.
      {Mils({{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}}), {{1500, 0}}},
      {Mils({{0, 0}, {1000, 0}, {1000, 0}, {3000, 0}}), {{2000, 0}}},
      // 2 vertices: the only segment.
      {Mils({{0, 0}, {1000, 0}}), {{500, 0}}},
      // 6 vertices whose 4th and 5th (0-based) agree: the second arrow would need a 7th.
      {Mils({{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}, {4000, 0}, {4000, 0}}), {{2500, 0}}},
      // 6 vertices with 2 and 3 equal: segment 3-4 instead of 2-3.
      {Mils({{0, 0}, {1000, 0}, {2000, 0}, {2000, 0}, {4000, 0}, {5000, 0}}), {{3000, 0}, {4500, 0}}},
      // Midpoints within the arrow size (10 mils) of an end get none.
      {Mils({{0, 0}, {3, 0}, {6, 0}, {9, 0}, {12, 0}, {15, 0}, {18, 0}}), {}},
  };
  for (const Case& c : cases) {
    COrvaneBeam* b = Rout(c.v, 0.0, 10);
    CRecordingDC dc;
    Draw(dc, b, kColor, 0, 0, 0, 0);
    EXPECT_EQ(ArrowTips(dc), c.tips) << c.v.size();
  }
  // Fine mode: the tip in ten-thousandths about the origin.
  COrvaneBeam* b = Rout(Mils({{0, 0}, {1000, 0}}), 0.0, 10);
  CRecordingDC dc;
  Draw(dc, b, kColor, 1, 100, 0, 0);
  EXPECT_EQ(ArrowTips(dc), (std::vector<CPoint>{{4000, 0}}));
  // Arrows are left out when their flag is off.
  doc_->m_bMillArrow = 0;
  dc.Clear();
  Draw(dc, b, kColor, 0, 0, 0, 0);
  EXPECT_TRUE(ArrowTips(dc).empty());
}

TEST_F(RoutTest, DrilledShapesShowACircleInsteadOfArrows) {
  doc_->m_bMillPlunge = 0;
  doc_->m_bMillRetract = 0;
  for (int code : {84, 85, 97, 98}) {
    COrvaneBeam* b = Rout(Mils({{0, 0}, {1000, 0}, {1000, 1000}}), 0.0, 40);
    b->m_nNcCode = code;
    CRecordingDC dc;
    Draw(dc, b, kColor, 0, 0, 0, 0);
    EXPECT_TRUE(ArrowTips(dc).empty());
    std::vector<DcCall> circles = dc.CallsNamed("Ellipse");
    ASSERT_EQ(circles.size(), 1u) << code;
    EXPECT_EQ(circles[0].args, (std::vector<int>{480, -20, 520, 20}));
  }
}

}  // namespace
}  // namespace vorplex

namespace vorplex {
namespace {

// Objects as a damaged file may leave them: values no drawing can place,
// vertex counts that disagree with the arrays.  Each is drawn on the
// raster in both modes without a read past its arrays, and every point
// handed to the context is a whole number of limited size.
TEST_F(RoutTest, DamagedObjectsAreDrawnSafely) {
  const double nan = std::nan("");
  Aperture(5, "Thermal", nan, 1e300);
  Aperture(6, "Rect", -1e300, 1e300);
  // Made by hand: the vertices hold what no builder would make, the
  // integer points and rectangle are small.
  auto damaged = [&](int kind, int slot, int nv) {
    COrvaneBeam* b = doc_->NewBeam();
    b->m_nKind = kind;
    b->m_nDcode = slot + 10;
    b->m_nLayer = 1;
    b->m_nWidth = 10;
    b->m_rect = CRect(-10, -10, 10, 10);
    b->m_dX = nan;
    b->m_dY = 1e300;
    if (nv > 0) {
      const double xs[] = {0, nan, -1e300, 3, 0, 0}, ys[] = {0, 1e300, 5, nan, 0, 0};
      ImportVertex* v = b->AllocVertices(nv);
      for (int i = 0; i < nv; ++i) v[i] = {xs[i % 6], ys[i % 6], 0.0, 0};
      b->m_nVertices = nv;
      for (int i = 0; i < nv; ++i) b->m_aPoints.Add(CPoint(i, -i));
    }
    return b;
  };
  std::vector<COrvaneBeam*> beams;
  for (int kind : {0, 3, 4, 11}) beams.push_back(damaged(kind, 6, 4));
  COrvaneBeam* rout = damaged(kBeamRoundPath, 4, 6);
  rout->m_dX = 0.01;
  rout->m_dY = 1.0;
  beams.push_back(rout);
  for (int kind : {1, 2, 5, 6, 7, 8, 12, 13, 14}) beams.push_back(damaged(kind, kind == 8 ? 5 : 6, 0));
  // Fewer integer points than vertices, and a count without an array.
  COrvaneBeam* shortPoints = Path(kBeamRoundPath, 4, Mils({{0, 0}, {100, 0}, {100, 100}}), 10);
  shortPoints->m_aPoints.SetSize(2);
  beams.push_back(shortPoints);
  COrvaneBeam* noArray = Path(kBeamRectPath, 4, Mils({{0, 0}, {100, 0}}), 10);
  noArray->FreeVertices();
  noArray->m_aPoints.RemoveAll();
  beams.push_back(noArray);

  for (COrvaneBeam* b : beams)
    for (int fill : {0, 1})
      for (int scaled : {0, 1}) {
        doc_->m_bFill = fill;
        CRecordingDC rec;
        Draw(rec, b, kColor, scaled, 0, 0, 0);
        for (const DcCall& c : rec.Calls())
          for (const CPoint& p : c.points) {
            EXPECT_LE(std::abs(static_cast<long long>(p.x)), 1000000000LL) << c.name;
            EXPECT_LE(std::abs(static_cast<long long>(p.y)), 1000000000LL) << c.name;
          }
        if (b == shortPoints && !scaled) {
          for (const DcCall& c : rec.CallsNamed("Polyline")) EXPECT_EQ(c.points.size(), 2u);
        }
        if (b == noArray) {
          EXPECT_TRUE(rec.CallsNamed("Polygon").empty());
          EXPECT_TRUE(rec.CallsNamed("Polyline").empty());
        }
        CBitmap bmp;
        ASSERT_TRUE(bmp.Create(200, 200, kBlack));
        CCairoDC dc(&bmp);
        Draw(dc, b, kColor, scaled, 0, 0, 0);
      }
}

}  // namespace
}  // namespace vorplex
