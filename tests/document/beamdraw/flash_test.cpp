// Object drawing into a recording context: what is skipped, the one-pixel
// shortcut, the two coordinate modes and every flash kind with its marks.
#include <cmath>

#include "beamdraw_fixture.h"

namespace vorplex {
namespace {

// Neither black nor white, so a part drawn in the object's own colour can be told from a mark,
// which comes out white on screen and black on a printer.
constexpr COLORREF kColor = RGB(0, 200, 80);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Gives the corners in the order the recorder keeps them in args, so a whole rectangle is compared
// in one step.
std::vector<int> Box(const CRect& r) { return {r.left, r.top, r.right, r.bottom}; }

// Each object is drawn twice as a head and once as a member. The member pass is the control: it
// shows that the group value alone stopped the drawing, not a kind or rectangle that would have
// produced no calls anyway.
TEST_F(BeamDrawTest, GroupHeadDrawsNothingWhateverItsKind) {
  Aperture(0, "Round", 100, 100);
  // Kind 10 is left out because it has no shape. As a member it would record no calls, and the
  // second half of the loop expects some.
  for (int kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14}) {
    COrvaneBeam* b = (kind == 0 || kind == 3 || kind == 4 || kind == 11)
                         ? Path(kind, 0, {{0, 0}, {100000, 0}, {100000, 100000}}, 10)
                         : Flash(kind, 0, 50000, 50000);
    b->m_nGroup = kGroupHead;
    for (int scaled : {0, 1}) {
      CRecordingDC dc;
      EXPECT_EQ(Draw(dc, b, kColor, scaled, 0, 0, 0), 0) << kind;
      EXPECT_TRUE(dc.Calls().empty()) << kind;
    }
    b->m_nGroup = kGroupMember;
    CRecordingDC dc;
    EXPECT_EQ(Draw(dc, b, kColor, 0, 0, 0, 0), 1) << kind;
    EXPECT_FALSE(dc.Calls().empty()) << kind;
  }
}

// An edge at 32500 or -32500 mils puts the object out, one at 32499 or -32499 keeps it in, and
// each of the four sides is tried on its own. An empty rectangle at the origin still counts as
// inside and is drawn.
TEST_F(BeamDrawTest, OnlyObjectsInsideTheDrawingSquareAreDrawn) {
  Aperture(0, "Round", 100, 100);
  struct Case {
    CRect rect;
    int result;
  } cases[] = {
      {{32400, 0, 32500, 10}, 0},   {{32399, 0, 32499, 10}, 1},   {{-32500, 0, -32400, 10}, 0},
      {{-32499, 0, -32399, 10}, 1}, {{0, 32400, 10, 32500}, 0},   {{0, 32399, 10, 32499}, 1},
      {{0, -32500, 10, -32400}, 0}, {{0, -32499, 10, -32399}, 1}, {{0, 0, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    COrvaneBeam* b = Flash(kBeamRoundFlash, 0, 0, 0);
    // Replaces the rectangle that Flash worked out. The mil mode places a flash by this stored
    // rectangle, so the centre of (0, 0) has no part in the result.
    b->m_rect = c.rect;
    CRecordingDC dc;
    EXPECT_EQ(Draw(dc, b, kColor, 0, 0, 0, 0), c.result) << c.rect.left << "," << c.rect.top;
    EXPECT_EQ(dc.Calls().empty(), c.result == 0);
  }
  // A path reaching the edge is skipped as well.
  COrvaneBeam* p = Path(kBeamRoundPath, 0, {{0, 0}, {32499000, 0}}, 10);
  CRecordingDC dc;
  EXPECT_EQ(Draw(dc, p, kColor, 0, 0, 0, 0), 0);
  EXPECT_TRUE(dc.Calls().empty());
}

// The shortcut asks for a size strictly below nMinSize. The flash is 3 mils wide, so a minimum of
// 4 gives a pixel and a minimum of 3 gives the ellipse.
TEST_F(BeamDrawTest, SmallFlashesBecomeOnePixelInTheMilMode) {
  Aperture(0, "Round", 30, 30);  // 3 x 3 mils
  COrvaneBeam* b = Flash(kBeamRoundFlash, 0, 1000000, 2000000);
  ASSERT_EQ(b->m_rect.Width(), 3);
  // A rectangle 3 units wide has no whole number at its middle, so the expected pixel comes from
  // CenterPoint and follows its rounding.
  const CPoint centre = b->m_rect.CenterPoint();
  {
    CRecordingDC dc;
    EXPECT_EQ(Draw(dc, b, kColor, 0, 0, 0, 4), 1);
    ASSERT_EQ(dc.Calls().size(), 1u);
    EXPECT_EQ(dc.Calls()[0].name, "SetPixelV");
    EXPECT_EQ(dc.Calls()[0].args, (std::vector<int>{centre.x, centre.y, static_cast<int>(kColor)}));
  }
  {
    // Not smaller than nMinSize: the ellipse of the rectangle.
    CRecordingDC dc;
    EXPECT_EQ(Draw(dc, b, kColor, 0, 0, 0, 3), 1);
    ASSERT_EQ(dc.CallsNamed("Ellipse").size(), 1u);
    EXPECT_EQ(dc.CallsNamed("Ellipse")[0].args, Box(b->m_rect));
    EXPECT_TRUE(dc.CallsNamed("SetPixelV").empty());
  }
  {
    // The fine mode has no shortcut: 30 x 30 units about (10000, 20000).
    CRecordingDC dc;
    EXPECT_EQ(Draw(dc, b, kColor, 1, 0, 0, 4), 1);
    ASSERT_EQ(dc.Calls().size(), 1u);
    EXPECT_EQ(dc.Calls()[0].name, "Ellipse");
    // 1000000 micro-inches are 10000 units of a ten-thousandth, and half of the 30 unit aperture
    // is 15, hence 9985 to 10015.
    EXPECT_EQ(dc.Calls()[0].args, (std::vector<int>{9985, 19985, 10015, 20015}));
  }
  {
    // Tracks never take the shortcut.
    COrvaneBeam* p = Path(kBeamRoundPath, 0, {{0, 0}, {1000, 0}}, 1);
    CRecordingDC dc;
    EXPECT_EQ(Draw(dc, p, kColor, 0, 0, 0, 100), 1);
    EXPECT_TRUE(dc.CallsNamed("SetPixelV").empty());
    EXPECT_EQ(dc.CallsNamed("Polyline").size(), 1u);
  }
}

// The result is 1, not 0: such an object passes the tests for being skipped and then has nothing
// to draw.
TEST_F(BeamDrawTest, KindsWithoutAShapeDrawNothing) {
  Aperture(0, "Round", 30, 30);
  for (int kind : {10, -1, 15, 99}) {
    COrvaneBeam* b = Flash(kBeamRoundFlash, 0, 0, 0);
    b->m_nKind = kind;
    // The flash is 3 mils wide, so with a minimum of 4 its size alone would ask for the single
    // pixel. An unknown kind must not get even that.
    for (int minSize : {0, 4}) {
      CRecordingDC dc;
      EXPECT_EQ(Draw(dc, b, kColor, 0, 0, 0, minSize), 1) << kind;
      EXPECT_TRUE(dc.Calls().empty()) << kind;
    }
  }
}

// The limit applies to the centre after the origin is taken off, and the origin is in mils. With x
// = 4250000 and orgX = 1000 the centre is 42500 - 10000 = 32500 and the flash is dropped; one
// micro-inch less and it is drawn. The stored rectangles reach 4255 mils at most, so the drawing
// square does not interfere.
TEST_F(BeamDrawTest, FineModeCutsFlashesOffAt32500Units) {
  Aperture(0, "Round", 100, 100);
  struct Case {
    double x, y;
    int orgX, orgY;
    bool drawn;
  } cases[] = {
      {3250000, 0, 0, 0, false},  {3249999, 0, 0, 0, true},    {-3250000, 0, 0, 0, false},
      {-3249999, 0, 0, 0, true},  {0, 3250000, 0, 0, false},   {0, -3249999, 0, 0, true},
      {4250000, 0, 1000, 0, false}, {4249999, 0, 1000, 0, true}, {0, -1250000, 0, 2000, false},
  };
  for (const Case& c : cases) {
    COrvaneBeam* b = Flash(kBeamRoundFlash, 0, c.x, c.y);
    CRecordingDC dc;
    // A flash dropped here still returns 1, unlike one outside the drawing square, which returns
    // 0.
    EXPECT_EQ(Draw(dc, b, kColor, 1, c.orgX, c.orgY, 0), 1);
    EXPECT_EQ(dc.CallsNamed("Ellipse").size(), c.drawn ? 1u : 0u) << c.x << "," << c.y;
    // Starts as the opposite of the expected answer, so the check below passes only if
    // FlashDeviceRect really writes the flag.
    bool inside = !c.drawn;
    CRect r = b->FlashDeviceRect(c.orgX, c.orgY, 100, 100, &inside);
    EXPECT_EQ(inside, c.drawn);
    if (c.drawn) {
      EXPECT_EQ(dc.CallsNamed("Ellipse")[0].args, Box(r));
      EXPECT_EQ(r.Width(), 100);
    }
  }
}

// The aperture's X is the outer diameter and its Y the inner one, which is why the stored
// rectangle is 60 x 30 and not square. A pen of (60 - 30) / 2 = 15 on a circle of (60 + 30) / 2 =
// 45 covers exactly the band between the two. Half of 45 is 22.5, and the fractions are cut off:
// 4977.5 becomes 4977 and 5022.5 becomes 5022.
TEST_F(BeamDrawTest, DonutIsOneCircleAsWideAsItsRing) {
  Aperture(1, "Donut", 600, 300);
  COrvaneBeam* b = Flash(kBeamDonut, 1, 5000000, 3000000);
  const CRect stored = b->m_rect;
  ASSERT_EQ(stored.Width(), 60);
  ASSERT_EQ(stored.Height(), 30);
  // D 60, d 30: ring 15, mid circle 45 across about (5000, 3000).
  const std::vector<int> mid{4977, 2977, 5022, 3022};
  struct Case {
    int fill, minSize;
    int penWidth;
    bool hollow;
  } cases[] = {{1, 0, 15, true}, {1, 14, 15, true}, {1, 15, 1, true}, {0, 0, 1, true}};
  // The wide pen needs fill on and a ring wider than nMinSize: 15 passes against 14 but not
  // against 15. The brush stays hollow in each case, or the hole would be painted over.
  for (const Case& c : cases) {
    doc_->m_bFill = c.fill;
    CRecordingDC dc;
    EXPECT_EQ(Draw(dc, b, kColor, 0, 0, 0, c.minSize), 1);
    ASSERT_EQ(dc.Calls().size(), 1u);
    const DcCall& e = dc.Calls()[0];
    EXPECT_EQ(e.name, "Ellipse");
    EXPECT_EQ(e.args, mid);
    EXPECT_EQ(e.penWidth, c.penWidth) << c.fill << " " << c.minSize;
    EXPECT_EQ(e.penColor, kColor);
    EXPECT_EQ(e.brushHollow, c.hollow);
  }
  // The object keeps its rectangle.
  EXPECT_EQ(b->m_rect, stored);
  // Ten-thousandths about (4000, 2000) mils: ring 150, mid 450 about (10000, 10000).
  doc_->m_bFill = 1;
  CRecordingDC dc;
  Draw(dc, b, kColor, 1, 4000, 2000, 0);
  ASSERT_EQ(dc.CallsNamed("Ellipse").size(), 1u);
  EXPECT_EQ(dc.Calls()[0].args, (std::vector<int>{9775, 9775, 10225, 10225}));
  EXPECT_EQ(dc.Calls()[0].penWidth, 150);
}

TEST_F(BeamDrawTest, DonutIsTestedAsTheSquareOfItsWidth) {
  // 60 x 30 stored, 60 x 60 drawn: the square reaches the edge of the
  // drawing square while the stored rectangle does not.
  Aperture(1, "Donut", 600, 300);
  // The centre is at 32480 mils. The stored half height of 15 ends at 32495, inside the limit,
  // while the half width of 30 ends at 32510, outside it.
  COrvaneBeam* b = Flash(kBeamDonut, 1, 0, 32480000);
  ASSERT_LT(b->m_rect.bottom, 32499);
  CRecordingDC dc;
  EXPECT_EQ(Draw(dc, b, kColor, 0, 0, 0, 0), 0);
  EXPECT_TRUE(dc.Calls().empty());
}

// The ring is (80 - 60) / 2 = 10 wide. With fill on and a minimum below 10 it is painted as one
// region; otherwise four thin arcs on the middle circle stand for it. In the arc arguments the box
// is followed by a start and an end point. Those points only give directions from the centre, so
// they may lie off the circle, here at 35 + 10 and 35 - 10.
TEST_F(BeamDrawTest, ThermalArcsOrRegion) {
  Aperture(2, "Thermal", 800, 600);  // D 80, d 60, gap 10
  COrvaneBeam* b = Flash(kBeamThermal, 2, 0, 0);
  const CRect stored = b->m_rect;
  // Mid circle 70 across: (-35, -35, 35, 35).
  const std::vector<std::vector<int>> arcs{
      {-35, -35, 35, 35, -45, 25, -45, -25},
      {-35, -35, 35, 35, -25, -45, 25, -45},
      {-35, -35, 35, 35, 45, -25, 45, 25},
      {-35, -35, 35, 35, 25, 45, -25, 45},
  };
  struct Case {
    int fill, minSize;
    bool region;
  } cases[] = {{0, 0, false}, {1, 10, false}, {1, 11, false}, {1, 9, true}, {1, 0, true}};
  for (const Case& c : cases) {
    doc_->m_bFill = c.fill;
    CRecordingDC dc;
    EXPECT_EQ(Draw(dc, b, kColor, 0, 0, 0, c.minSize), 1);
    if (c.region) {
      ASSERT_EQ(dc.Calls().size(), 1u);
      const DcCall& p = dc.Calls()[0];
      EXPECT_EQ(p.name, "PaintRgn");
      EXPECT_EQ(p.brushColor, kColor);
      EXPECT_FALSE(p.brushHollow);
      // The box is checked loosely because a region is made of whole units and its curved edge may
      // fall short of the ideal one. It may not pass 40 on either side and may lose at most 2 of
      // the 80 units of width.
      EXPECT_GE(p.regionBox.left, -40);
      EXPECT_LE(p.regionBox.right, 40);
      EXPECT_GE(p.regionBox.Width(), 78);
    } else {
      std::vector<DcCall> got = dc.CallsNamed("Arc");
      ASSERT_EQ(got.size(), 4u) << c.fill << " " << c.minSize;
      // Together with the count above this shows that the arcs are the only calls, with no region
      // painted as well.
      EXPECT_EQ(dc.Calls().size(), 4u);
      for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(got[i].args, arcs[i]) << i;
        EXPECT_EQ(got[i].penWidth, 1);
      }
    }
  }
  EXPECT_EQ(b->m_rect, stored);
}

TEST_F(BeamDrawTest, ThermalRegionThatCannotBeMadeDrawsNothing) {
  Aperture(2, "Thermal", 2.0e9, 1.0e9);  // far beyond what a region can hold
  COrvaneBeam* b = Flash(kBeamThermal, 2, 0, 0);
  // A small rectangle gets the object past the drawing square. With one that matched the aperture,
  // the result of 0 could come from that test and the region would never be tried.
  b->m_rect = CRect(-40, -40, 40, 40);
  CRecordingDC dc;
  EXPECT_EQ(Draw(dc, b, kColor, 0, 0, 0, 0), 0);
  EXPECT_TRUE(dc.Calls().empty());
}

// The part detail brings the mark and the reference text needs m_strRefDes too, so the object is
// drawn with neither, with the detail, and with both.
TEST_F(BeamDrawTest, RectWithPartDetailGetsItsMark) {
  Aperture(3, "Rect", 500, 300);
  COrvaneBeam* b = Flash(kBeamRectFlash, 3, 1000000, 1000000);
  const CRect r = b->m_rect;
  const std::vector<CPoint> diag{{r.left, r.top}, {r.right, r.bottom}};
  // One stroke without lifting the pen: the second diagonal first, then the right, bottom, left
  // and top sides. With diag this makes a crossed box from two polylines.
  const std::vector<CPoint> frame{{r.left, r.bottom}, {r.right, r.top}, {r.right, r.bottom},
                                  {r.left, r.bottom}, {r.left, r.top},  {r.right, r.top}};
  {
    CRecordingDC dc;
    Draw(dc, b, kColor, 0, 0, 0, 0);
    ASSERT_EQ(dc.Calls().size(), 1u);
    EXPECT_EQ(dc.Calls()[0].name, "Rectangle");
    EXPECT_EQ(dc.Calls()[0].args, Box(r));
  }
  b->m_strPartDetail = "0402";
  for (bool printing : {false, true}) {
    CRecordingDC dc;
    dc.SetPrinting(printing);
    Draw(dc, b, kColor, 0, 0, 0, 0);
    std::vector<DcCall> lines = dc.CallsNamed("Polyline");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].points, diag);
    EXPECT_EQ(lines[1].points, frame);
    for (const DcCall& l : lines) {
      EXPECT_EQ(l.penWidth, 2);
      EXPECT_EQ(l.penColor, printing ? RGB(0, 0, 0) : kWhite);
    }
    EXPECT_TRUE(dc.CallsNamed("DrawText").empty());
  }
  b->m_strRefDes = "U7";
  CRecordingDC dc;
  Draw(dc, b, kColor, 0, 0, 0, 0);
  std::vector<DcCall> text = dc.CallsNamed("DrawText");
  ASSERT_EQ(text.size(), 1u);
  EXPECT_EQ(text[0].text, "U7");
  EXPECT_EQ(text[0].args, Box(r));
  EXPECT_EQ(text[0].format, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  EXPECT_EQ(text[0].penWidth, 1);  // the mark's pen is back before the text
}

// The mark needs both a non-zero NC code and the document's drill symbol flag; either one at zero
// leaves the plain circle. It runs between the corners of the flash's rectangle, so its ends lie
// outside the circle.
TEST_F(BeamDrawTest, DrillMarkOnRoundFlashesWithAnNcCode) {
  Aperture(0, "Round", 400, 400);
  COrvaneBeam* b = Flash(kBeamRoundFlash, 0, 0, 0);
  const CRect r = b->m_rect;
  struct Case {
    int ncCode, symbol;
    size_t lines;
  } cases[] = {{0, 1, 0}, {1, 1, 2}, {1, 0, 0}, {84, 1, 2}};
  for (const Case& c : cases) {
    b->m_nNcCode = c.ncCode;
    doc_->m_bDrillSymbol = c.symbol;
    CRecordingDC dc;
    Draw(dc, b, kColor, 0, 0, 0, 0);
    EXPECT_EQ(dc.CallsNamed("Ellipse").size(), 1u);
    std::vector<DcCall> lines = dc.CallsNamed("Polyline");
    ASSERT_EQ(lines.size(), c.lines);
    if (c.lines == 2) {
      EXPECT_EQ(lines[0].points, (std::vector<CPoint>{{r.left, r.top}, {r.right, r.bottom}}));
      EXPECT_EQ(lines[1].points, (std::vector<CPoint>{{r.left, r.bottom}, {r.right, r.top}}));
      EXPECT_EQ(lines[0].penWidth, 2);
      EXPECT_EQ(lines[0].penColor, kWhite);
    }
  }
}

// The last two arguments are the full width and height of the corner ellipse, not radii. For a box
// of 60 x 20 the oblong uses the whole short side, 20, which makes the ends half circles; the
// rounded rectangle uses half of it, 10. With fill off the hollow brush is the one the Draw helper
// selected.
TEST_F(BeamDrawTest, RoundedShapesUseTheCallersPenAndBrush) {
  Aperture(4, "Oblong", 600, 200);
  Aperture(5, "RoundRect", 600, 200);
  struct Case {
    int kind, slot;
    int ellipse;
  } cases[] = {{kBeamOblong, 4, 20}, {kBeamRoundRect, 5, 10}};
  for (const Case& c : cases) {
    COrvaneBeam* b = Flash(c.kind, c.slot, 0, 0);
    for (int fill : {1, 0}) {
      doc_->m_bFill = fill;
      CRecordingDC dc;
      Draw(dc, b, kColor, 0, 0, 0, 0);
      ASSERT_EQ(dc.Calls().size(), 1u);
      const DcCall& rr = dc.Calls()[0];
      EXPECT_EQ(rr.name, "RoundRect");
      EXPECT_EQ(rr.args, (std::vector<int>{-30, -10, 30, 10, c.ellipse, c.ellipse}));
      EXPECT_EQ(rr.brushHollow, fill == 0);
      EXPECT_EQ(rr.penWidth, 1);
    }
  }
}

// The circle is half as wide as the box while the cross spans all of it. The filled pen is 0.15 of
// the aperture width in either mode: 6 for 40 mils, 60 for 400 units. With fill off it drops to 1,
// and the circle stays hollow throughout.
TEST_F(BeamDrawTest, TargetIsACircleAndACross) {
  Aperture(5, "Target", 400, 400);
  COrvaneBeam* b = Flash(kBeamTarget, 5, 0, 0);
  ASSERT_EQ(b->m_rect, CRect(-20, -20, 20, 20));
  struct Case {
    int fill, scaled;
    int pen;
    bool hollow;
  } cases[] = {{1, 0, 6, true}, {1, 1, 60, true}, {0, 0, 1, true}};
  for (const Case& c : cases) {
    doc_->m_bFill = c.fill;
    CRecordingDC dc;
    Draw(dc, b, kColor, c.scaled, 0, 0, 0);
    ASSERT_EQ(dc.Calls().size(), 3u);
    // Half the aperture in the units of the mode, so one set of expressions serves both.
    const int r = c.scaled ? 200 : 20;
    EXPECT_EQ(dc.Calls()[0].name, "Ellipse");
    EXPECT_EQ(dc.Calls()[0].args, (std::vector<int>{-r / 2, -r / 2, r / 2, r / 2}));
    EXPECT_EQ(dc.Calls()[1].points, (std::vector<CPoint>{{0, -r}, {0, r}}));
    EXPECT_EQ(dc.Calls()[2].points, (std::vector<CPoint>{{-r, 0}, {r, 0}}));
    for (const DcCall& call : dc.Calls()) {
      EXPECT_EQ(call.penWidth, c.pen);
      EXPECT_EQ(call.brushHollow, c.hollow);
    }
  }
}

// The two oblong sizes make sure that width and height are each taken from their own axis; a
// square alone would not show them swapped.
TEST_F(BeamDrawTest, OctagonTouchesItsBoxWithFlats) {
  struct Case {
    double x, y;
  } cases[] = {{1000, 1000}, {1000, 600}, {600, 1000}};
  for (const Case& c : cases) {
    Aperture(6, "Octagon", c.x, c.y);
    COrvaneBeam* b = Flash(kBeamOctagon, 6, 2000000, 1000000);
    const CRect r = b->m_rect;
    CRecordingDC dc;
    Draw(dc, b, kColor, 0, 0, 0, 0);
    ASSERT_EQ(dc.Calls().size(), 1u);
    const std::vector<CPoint>& p = dc.Calls()[0].points;
    ASSERT_EQ(p.size(), 9u);
    EXPECT_EQ(p.front(), p.back());
    int minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const CPoint& q : p) {
      minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
      minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
    }
    // The flats lie on the box (within the truncation of one unit).
    EXPECT_NEAR(minX, r.left, 1) << c.x << "x" << c.y;
    EXPECT_NEAR(maxX, r.right, 1);
    EXPECT_NEAR(minY, r.top, 1);
    EXPECT_NEAR(maxY, r.bottom, 1);
    // Eight different corners, two on each flat.
    int onRight = 0;
    // Stops before the ninth point, which repeats the first and could be counted twice. An octagon
    // standing on its corners would have one point at the right edge, so a count of 2 proves a
    // flat side there.
    for (int k = 0; k < 8; ++k)
      if (std::abs(p[k].x - r.right) <= 1) ++onRight;
    EXPECT_EQ(onRight, 2);
  }
}

// The corners are the middles of the sides of a 60 x 40 box, and the first is repeated at the end
// to close the outline.
TEST_F(BeamDrawTest, DiamondCorners) {
  Aperture(7, "Diamond", 600, 400);
  COrvaneBeam* b = Flash(kBeamDiamond, 7, 0, 0);
  CRecordingDC dc;
  Draw(dc, b, kColor, 0, 0, 0, 0);
  ASSERT_EQ(dc.Calls().size(), 1u);
  EXPECT_EQ(dc.Calls()[0].name, "Polygon");
  EXPECT_EQ(dc.Calls()[0].points, (std::vector<CPoint>{{0, 20}, {-30, 0}, {0, -20}, {30, 0}, {0, 20}}));
}

TEST_F(BeamDrawTest, CustomFlashPaintsItsImageInTheLayerColour) {
  doc_->BuildCustomApertureRegion("RING*1,1,0.0500,0,0*1,0,0.0300,0,0*", 8);
  Aperture(8, "Custom", 500, 500);
  COrvaneBeam* b = Flash(kBeamCustom, 8, 2000000, 1000000);
  CRect coarse, fine;
  doc_->m_argnAperture1[8].GetRgnBox(&coarse);
  doc_->m_argnAperture2[8].GetRgnBox(&fine);
  // The outer circle of 0.0500 inch is 50 mils across, hence 25 to each side. The inner circle of
  // 0.0300 lies within it and does not change the box.
  ASSERT_EQ(coarse, CRect(-25, -25, 25, 25));
  for (int fill : {1, 0}) {
    doc_->m_bFill = fill;
    CRecordingDC dc;
    Draw(dc, b, kColor, 0, 0, 0, 0);
    ASSERT_EQ(dc.Calls().size(), 1u);
    const DcCall& c = dc.Calls()[0];
    // The call differs with the fill state but the colour must not. PaintRgn takes the brush
    // selected in the context, and with fill off the caller's is hollow, so Draw has to select a
    // solid one for the call and put the caller's back.
    EXPECT_EQ(c.name, fill ? "FillRgn" : "PaintRgn");
    EXPECT_EQ(c.brushColor, kColor);
    EXPECT_FALSE(c.brushHollow);
    EXPECT_EQ(c.regionBox, CRect(1975, 975, 2025, 1025));
  }
  // Ten-thousandths: the fine image about (20000 - 10000, 10000).
  CRecordingDC dc;
  Draw(dc, b, kColor, 1, 1000, 0, 0);
  ASSERT_EQ(dc.Calls().size(), 1u);
  CRect expect = fine;
  expect.OffsetRect(10000, 10000);
  EXPECT_EQ(dc.Calls()[0].regionBox, expect);
  // The document's images are untouched.
  CRect after;
  doc_->m_argnAperture1[8].GetRgnBox(&after);
  // The image is shared by all flashes of the slot. If drawing moved it in place, the next flash
  // would start from a shifted image.
  EXPECT_EQ(after, coarse);
}

// Every kind in both modes and both fill states leaves the object as it was.
TEST_F(BeamDrawTest, DrawingNeverChangesTheObject) {
  Aperture(0, "Round", 300, 300);
  Aperture(1, "Donut", 600, 300);
  Aperture(2, "Thermal", 800, 600);
  doc_->BuildCustomApertureRegion("PAD*1,1,0.0500,0,0*", 3);
  Aperture(3, "Custom", 500, 500);
  Aperture(4, "Rect", 300, 200);
  // D-code 14 belongs to slot 4. Without a tool that has its own compensation the rout path below
  // would not be shifted, and the riskiest case would go untested.
  doc_->m_pDrillTools[1].m_nDcode = 14;
  doc_->m_pDrillTools[1].m_dComp = 0.01;
  std::vector<COrvaneBeam*> beams;
  for (int kind : {1, 2, 5, 6, 7, 8, 9, 12, 13, 14}) {
    int slot = kind == 5 ? 1 : kind == 8 ? 2 : kind == 9 ? 3 : 0;
    // The position is not a whole number of mils or ten-thousandths, so a rounded value written
    // back to the object would show up.
    beams.push_back(Flash(kind, slot, 1234567, -7654321));
  }
  for (int kind : {0, 3, 4, 11}) beams.push_back(Path(kind, 4, {{0, 0}, {500000, 0}, {500000, 300000}, {0, 1}}, 20));
  // For this path m_dX holds the compensation, not a position. OffsetToolPath changes the points
  // it is given in place, so drawing must pass it a copy; if it passed m_aPoints, the comparison
  // at the end of the loop would fail.
  COrvaneBeam* rout = Path(kBeamRoundPath, 4, {{0, 0}, {500000, 0}, {500000, 300000}, {0, 0}}, 20);
  rout->m_dY = 1.0;
  rout->m_dX = 0.02;
  beams.push_back(rout);
  for (COrvaneBeam* b : beams) {
    // The state is copied once, before all four draws, so a small change that builds up from one
    // draw to the next is caught too.
    const CRect rect = b->m_rect;
    const double x = b->m_dX, y = b->m_dY;
    std::vector<ImportVertex> v(b->m_pVertices, b->m_pVertices + b->m_nVertices);
    std::vector<CPoint> pts(b->m_aPoints.begin(), b->m_aPoints.end());
    for (int fill : {0, 1})
      for (int scaled : {0, 1}) {
        doc_->m_bFill = fill;
        CRecordingDC dc;
        // The origin is not zero, so a shift applied to the object's own data could not go
        // unnoticed.
        Draw(dc, b, kColor, scaled, 100, -100, 0);
        EXPECT_EQ(b->m_rect, rect) << b->m_nKind;
        EXPECT_EQ(b->m_dX, x);
        EXPECT_EQ(b->m_dY, y);
        // Stops the test if the count has changed, because the loop below would otherwise read
        // past one of the arrays.
        ASSERT_EQ(b->m_nVertices, static_cast<int>(v.size()));
        for (size_t i = 0; i < v.size(); ++i) {
          EXPECT_EQ(b->m_pVertices[i].m_dX, v[i].m_dX);
          EXPECT_EQ(b->m_pVertices[i].m_dY, v[i].m_dY);
        }
        EXPECT_EQ(std::vector<CPoint>(b->m_aPoints.begin(), b->m_aPoints.end()), pts);
      }
  }
}

}  // namespace
}  // namespace vorplex
