// Zoom and pan: the limits of Zoom In and Out, the fine-mode band and the
// anchor, the Zoom Previous stack, the film box and D-code zooms, the
// half-screen pans and nudges, the centre pan and the design-rule marker
// lookup.
#include <cmath>

#include "tests/view/view_fixture.h"

namespace vorplex {
namespace {

// Drives a headless view through its zoom, pan and marker-lookup calls and checks the numbers that
// result. The tests rest on one scale rule: m_nScaleNum / m_nScaleDen is the world size of a
// pixel, 1500 / 100 = 15 mils in a new view, and each zoom step doubles or halves the denominator.
// In fine mode the numerator is 15000, the unit a tenth of a mil, and the position lives in
// m_ptFineOffset instead of m_ptOrigin. World y grows upward while device y grows downward. Pans
// and nudges need window_->m_bFocus set first, or they do nothing.
class ZoomTest : public ViewTest {
 protected:
  // The world point under the window centre.
  std::pair<double, double> CentreWorld(COrvaneView& v) {
    // DeviceToWorld leaves its result in m_dWorldX and m_dWorldY, so the pair is copied out before
    // another call overwrites it. Pixel (500, 350) is the centre only of the default 1000 x 700
    // window.
    v.DeviceToWorld(500, 350);
    return {v.m_dWorldX, v.m_dWorldY};
  }
  bool Shown(const std::string& text) const {
    for (const auto& s : host_.shown)
      if (s.kind == "message" && s.text == text) return true;
    return false;
  }
  // A board of 2000 x 1000 mils: two flashes at opposite corners.
  void Board() {
    // The centres lie 50 mils inside the corners and the flashes have a radius of 50, so the
    // extents are exactly 0 to 2000 by 0 to 1000.
    Layer(1, RGB(0, 255, 0));
    Flash(1, 50, 50);
    Flash(1, 1950, 950);
  }
};

TEST_F(ZoomTest, EightZoomInStepsThenRefused) {
  COrvaneView& v = View();
  ASSERT_EQ(v.m_nScaleDen, 100);
  const int expected[] = {200, 400, 800, 1600, 3200, 6400, 12800, 25600};
  for (int want : expected) {
    v.ZoomIn(false);
    EXPECT_EQ(v.m_nScaleDen, want);
  }
  EXPECT_EQ(v.m_bFineMode, 1);
  const size_t records = v.GetViewStack().size();
  const CPoint offset = v.m_ptFineOffset;
  // A ninth step would pass 25600. The refused zoom must leave no trace: scale, fine offset and
  // stack depth all stay, so Zoom Previous gains no duplicate record.
  v.ZoomIn(false);
  EXPECT_EQ(v.m_nScaleDen, 25600);
  EXPECT_EQ(v.GetViewStack().size(), records);
  EXPECT_EQ(v.m_ptFineOffset, offset);
}

TEST_F(ZoomTest, FineModeBandKeepsTheAnchorUnderTheCentre) {
  COrvaneView& v = View();
  v.m_nScaleDen = 2000;
  v.m_ptOrigin = CPoint(1000, 3000);
  const auto before = CentreWorld(v);
  // A pixel goes from 1500 / 2000 = 0.75 mil to 15000 / 4000 = 3.75 tenths, half as much. The
  // centre x is 1000 + 500 * 0.75 = 1375 mils before and after, within the mil that the integer
  // offset can lose.
  v.ZoomIn(false);
  EXPECT_EQ(v.m_bFineMode, 1);
  EXPECT_EQ(v.m_nScaleNum, 15000);
  EXPECT_EQ(v.m_nScaleDen, 4000);
  EXPECT_EQ(v.m_ptOrigin, CPoint(0, 0));  // folded into the fine offset
  auto after = CentreWorld(v);
  EXPECT_NEAR(after.first, before.first, 1.0);
  EXPECT_NEAR(after.second, before.second, 1.0);

  // Zoom Out at 2000 with fine mode on switches it off before halving.
  v.m_nScaleDen = 2000;
  const auto before2 = CentreWorld(v);
  v.ZoomOut(false);
  EXPECT_EQ(v.m_bFineMode, 0);
  EXPECT_EQ(v.m_nScaleNum, 1500);
  EXPECT_EQ(v.m_nScaleDen, 1000);
  after = CentreWorld(v);
  EXPECT_NEAR(after.first, before2.first, 1.0);
  EXPECT_NEAR(after.second, before2.second, 1.0);
}

TEST_F(ZoomTest, ZoomOutLimit) {
  COrvaneView& v = View();
  // The limit is tested on the current denominator, not on the result: 11 is still accepted and
  // halves to 5 by integer division, while 10 is refused without a new record.
  v.m_nScaleDen = 11;
  v.ZoomOut(false);
  EXPECT_EQ(v.m_nScaleDen, 5);
  v.m_nScaleDen = 10;
  const CPoint origin = v.m_ptOrigin;
  const size_t records = v.GetViewStack().size();
  v.ZoomOut(false);
  EXPECT_EQ(v.m_nScaleDen, 10);
  EXPECT_EQ(v.m_ptOrigin, origin);
  EXPECT_EQ(v.GetViewStack().size(), records);
}

TEST_F(ZoomTest, ZoomAtCursorCentresThePointAndPostsAMove) {
  COrvaneView& v = View();
  v.m_dCursorX = v.m_ptOrigin.x + 200 * 15.0;  // device (200, 100)
  v.m_dCursorY = v.m_ptOrigin.y - 100 * 15.0;
  const double wx = v.m_dCursorX, wy = v.m_dCursorY;
  v.ZoomIn(true);
  EXPECT_EQ(v.m_ptCursor, CPoint(200, 100));
  v.DeviceToWorld(500, 350);
  // After the step a pixel is 7.5 mils wide, so a tolerance of 8 allows about one pixel of
  // rounding.
  EXPECT_NEAR(v.m_dWorldX, wx, 8.0);
  EXPECT_NEAR(v.m_dWorldY, wy, 8.0);
  ASSERT_FALSE(window_->m_cursorMoves.empty());
  // The pointer follows the point to the client centre (500, 350), given in screen coordinates
  // with the headless window's client area at (100, 50).
  EXPECT_EQ(window_->m_cursorMoves.back(), CPoint(100 + 500, 50 + 350));
  ASSERT_FALSE(window_->m_postedMoves.empty());
  EXPECT_EQ(window_->m_postedMoves.back().flags, 0u);
  EXPECT_EQ(window_->m_postedMoves.back().point, CPoint(0, 0));
}

TEST_F(ZoomTest, GridSnapInFineModePostsNoMove) {
  COrvaneView& v = View();
  doc_->m_nSnap = kSnapGrid;
  v.m_nScaleDen = 2000;
  // Snap to grid together with fine mode suppresses both the pointer jump and the posted move that
  // a zoom at the cursor otherwise makes.
  v.ZoomIn(true);
  EXPECT_EQ(v.m_bFineMode, 1);
  EXPECT_TRUE(window_->m_postedMoves.empty());
  EXPECT_TRUE(window_->m_cursorMoves.empty());
}

TEST_F(ZoomTest, ZoomPreviousAfterConstructionKeepsTheRecord) {
  COrvaneView& v = View();
  const std::vector<std::string> stack = v.GetViewStack();
  // The single record describes the view now on screen. Zoom Previous needs another one below it,
  // so here it only reports and must not pop the last record.
  ASSERT_EQ(stack.size(), 1u);
  v.ZoomPrevious();
  EXPECT_TRUE(Shown("No Previous View!"));
  EXPECT_EQ(v.GetViewStack(), stack);
}

TEST_F(ZoomTest, ZoomInThenPreviousRestoresExactly) {
  COrvaneView& v = View();
  v.m_ptOrigin = CPoint(-1234, 5678);
  v.m_nScaleDen = 1400;
  // The origin and scale were written straight into the members, so they are pushed by hand;
  // without this record the two steps back would end at the constructed view. The denominator runs
  // 1400, 2800, 5600 and back.
  v.PushViewState();
  v.ZoomIn(false);
  v.ZoomIn(false);  // into fine mode
  ASSERT_EQ(v.m_bFineMode, 1);
  v.ZoomPrevious();
  v.ZoomPrevious();
  EXPECT_EQ(v.m_ptOrigin, CPoint(-1234, 5678));
  EXPECT_EQ(v.m_nScaleDen, 1400);
  EXPECT_EQ(v.m_nScaleNum, 1500);
  EXPECT_EQ(v.m_bFineMode, 0);
  EXPECT_EQ(v.m_ptFineOffset, CPoint(0, 0));
  EXPECT_EQ(v.GetViewStack().back(), "-1234,5678,1500,0,0,1400,0,0,0");
}

TEST_F(ZoomTest, UnreadableRecordIsDropped) {
  COrvaneView& v = View();
  v.ZoomIn(false);
  v.ZoomIn(false);
  // The record below the one on screen is damaged.
  auto& stack = const_cast<std::vector<std::string>&>(v.GetViewStack());
  // Two zooms make three records, with the top one on screen. Going back drops that one and then
  // the damaged one beneath it, which leaves one record, and the scale stays because nothing
  // readable was restored.
  stack[1] = "1,2,3";
  const int den = v.m_nScaleDen;
  v.ZoomPrevious();
  EXPECT_EQ(v.GetViewStack().size(), 1u);
  EXPECT_EQ(v.m_nScaleDen, den);
}

TEST_F(ZoomTest, ZoomAllOfTheWorkedExample) {
  Board();
  COrvaneView& v = View();
  v.ZoomAll();
  // The tighter side decides: the width gives 1500 * 1000 / 2000 = 750 and the height 1500 * 700 /
  // 1000 = 1050. At 750 a pixel is 2 mils and the board just fills the 1000 pixels.
  EXPECT_EQ(v.m_nScaleDen, 750);
}

TEST_F(ZoomTest, SmallFilmBoxFallsBackToZoomAll) {
  Board();
  COrvaneView& v = View();
  doc_->m_bFilmBox = 1;
  v.SetFilmBox(0, 0, 900, 2000);
  v.ZoomFilmBox();
  EXPECT_EQ(v.m_nScaleDen, 750);  // Zoom All's fit of the 2000 x 1000 board
  v.SetFilmBox(0, 0, 2000, 2000);
  v.ZoomFilmBox();
  EXPECT_EQ(v.m_nScaleDen, 525);  // trunc(1500 * 700 / 2000)
}

TEST_F(ZoomTest, PanRightAndUpStopAtTheLimit) {
  COrvaneView& v = View();
  window_->m_bFocus = true;
  const int step = 7500;  // trunc(15.0f * 500)
  v.m_ptOrigin = CPoint(32500, 0);
  v.PanHalfScreen(kPanRight);
  // Right normally adds a step to the origin, but from 32500 that would give 40000. The origin
  // ends one step below the limit instead, at 25000.
  EXPECT_EQ(v.m_ptOrigin.x, 32500 - step);
  v.m_ptOrigin = CPoint(0, 32500);
  v.PanHalfScreen(kPanUp);
  EXPECT_EQ(v.m_ptOrigin.y, 32500 - 5250);  // trunc(15.0f * 350)
  v.m_ptOrigin = CPoint(100, 200);
  v.PanHalfScreen(kPanLeft);
  EXPECT_EQ(v.m_ptOrigin, CPoint(100 - step, 200));
  v.PanHalfScreen(kPanDown);
  EXPECT_EQ(v.m_ptOrigin, CPoint(100 - step, 200 - 5250));
  // Without the focus a pan is ignored, so the origin keeps the values of the pan before.
  window_->m_bFocus = false;
  v.PanHalfScreen(kPanRight);
  EXPECT_EQ(v.m_ptOrigin, CPoint(100 - step, 200 - 5250));
}

TEST_F(ZoomTest, PanStepIsSinglePrecision) {
  COrvaneView& v = View(CSize(1000, 700));
  window_->m_bFocus = true;
  // 1500 / 70 * 350: 7500 with the factor in single precision, 7499 as a
  // double product.
  v.m_nScaleDen = 70;
  v.m_ptOrigin = CPoint(0, 0);
  v.PanHalfScreen(kPanUp);
  // The step is truncated to whole mils, so a product just below 7500 would lose a full mil.
  EXPECT_EQ(v.m_ptOrigin.y, 7500);
}

TEST_F(ZoomTest, PanInFineModeMovesTheFineOffset) {
  COrvaneView& v = View();
  window_->m_bFocus = true;
  v.m_nScaleDen = 4000;
  v.SetFineMode(1);
  // Taken once fine mode is on, so that the comparison measures the pan's own shift and nothing
  // the switch did to the offset.
  const CPoint offset = v.m_ptFineOffset;
  v.PanHalfScreen(kPanRight);
  // 15000 / 4000 * 500 = 1875 tenths: 187 mils.
  EXPECT_EQ(v.m_ptFineOffset, CPoint(offset.x + 187, offset.y));
  EXPECT_EQ(v.m_ptOrigin, CPoint(0, 0));
}

TEST_F(ZoomTest, NudgeMovesThePointerByAPixelOrAGridStep) {
  COrvaneView& v = View();
  window_->m_bFocus = true;
  window_->m_ptCursor = CPoint(300, 300);
  v.NudgeCursor(kPanLeft);
  EXPECT_EQ(window_->m_ptCursor, CPoint(299, 300));
  doc_->m_nSnap = kSnapGrid;
  // A grid step is turned into pixels by the inverse scale, so 150 and 300 mils at 15 mils a pixel
  // move the pointer 10 and 20 pixels. Anything shorter still moves it one pixel, so a nudge is
  // never lost.
  v.m_dGridX = 150.0;
  v.m_dGridY = 300.0;
  v.NudgeCursor(kPanRight);  // 100 / 1500 * 150 = 10 pixels
  EXPECT_EQ(window_->m_ptCursor, CPoint(309, 300));
  v.NudgeCursor(kPanUp);  // 20 pixels
  EXPECT_EQ(window_->m_ptCursor, CPoint(309, 280));
  v.m_dGridY = 10.0;  // under a pixel: one pixel
  v.NudgeCursor(kPanDown);
  EXPECT_EQ(window_->m_ptCursor, CPoint(309, 281));
  window_->m_bFocus = false;
  v.NudgeCursor(kPanDown);
  EXPECT_EQ(window_->m_ptCursor, CPoint(309, 281));
}

TEST_F(ZoomTest, PanToCursorMovesThePointToTheCentre) {
  COrvaneView& v = View();
  v.m_ptOrigin = CPoint(0, 0);
  v.m_ptCursor = CPoint(600, 300);
  v.PanToCursor();
  // The cursor is 100 pixels right of the centre and 50 above it: 100 * 15 = 1500 and 50 * 15 =
  // 750.
  EXPECT_EQ(v.m_ptOrigin, CPoint(1500, 750));
  // Beyond the square: 32,600, not 32,500.
  v.m_ptOrigin = CPoint(32000, -32000);
  v.m_ptCursor = CPoint(1000, 700);
  v.PanToCursor();
  // Unclamped, the origin would be 32000 + 7500 = 39500 and -32000 - 5250 = -37250; each axis is
  // held on its own.
  EXPECT_EQ(v.m_ptOrigin, CPoint(32600, -32600));
}

TEST_F(ZoomTest, ZoomToDcodeWithNothingShownWarns) {
  Layer(1, RGB(0, 255, 0));
  // The only object carries another D-code than the view's current one, so there is nothing to fit
  // and both scale and highlight must stay as they were.
  Flash(1, 100, 100)->m_nDcode = 11;
  COrvaneView& v = View();
  const int den = v.m_nScaleDen;
  v.ZoomToDcode();
  EXPECT_TRUE(Shown("Warning: the current dcode\nis not displayed."));
  EXPECT_EQ(v.m_nScaleDen, den);
  EXPECT_EQ(v.m_nHighlightDcode, 0);
}

TEST_F(ZoomTest, ZoomToDcodeFitsAndHighlights) {
  Layer(1, RGB(0, 255, 0));
  Flash(1, 0, 0);
  Flash(1, 950, 650);
  // With D-code 11 this flash must stay out of the fit; its distant position would otherwise
  // enlarge the box and change the scale.
  Flash(1, 5000, 5000)->m_nDcode = 11;
  COrvaneView& v = View();
  v.m_nZoomStep = 3;
  v.ZoomToDcode();
  // (-50, -50) to (1000, 700): 1050 x 750 in 1000 x 700.
  EXPECT_EQ(v.m_nScaleDen, static_cast<int>(1500.0 * 700.0 / 750.0));
  EXPECT_EQ(v.m_nHighlightDcode, 1);
  EXPECT_EQ(v.m_SelectList.GetCount(), 2);
  EXPECT_EQ(v.m_nZoomStep, 0);
}

// One lookup: units is 0 for inches and 1 for millimetres, and the point includes the import
// origin. So 1.2 inch is 1200 mils, less the origin of 200 gives 1000, the marker's x; 30.48 mm is
// the same 1.2 inch.
struct DrcCase {
  int units;
  double x, y;  // document units
  bool found;
};

TEST_F(ZoomTest, ShowDrcErrorAtInInchAndMillimetreDocuments) {
  const DrcCase cases[] = {
      {0, 1.2, 0.6, true},
      {1, 30.48, 15.24, true},
      {1, 1.2, 0.6, false},  // inch figures in a millimetre document
      {0, 3.0, 3.0, false},
  };
  for (const DrcCase& c : cases) {
    SCOPED_TRACE(c.x);
    doc_->OnNewDocument();
    doc_->m_astrApertureShape[0] = "Round";
    doc_->m_pApertureSize[0].x = doc_->m_pApertureSize[0].y = 1000;
    Layer(1, RGB(0, 255, 0));
    // An ordinary flash at the marker's own position, which shows that the lookup takes objects of
    // the DrcError layer alone.
    Flash(1, 1000, 500);
    doc_->m_astrLayerName[3] = "DrcError";
    doc_->m_anLayerHidden[3] = 1;
    COrvaneBeam* marker = Flash(3, 1000, 500);
    doc_->m_nUnits = c.units;
    doc_->m_dOriginX = 200.0;
    doc_->m_dOriginY = 100.0;
    COrvaneView& v = View();
    v.m_nHighlightDcode = 1;
    const double pt[2] = {c.x, c.y};
    v.ShowDrcErrorAt(pt);
    // The layer is shown, the D-code highlight cleared and the inspect step set even when no
    // marker lies at the point.
    EXPECT_EQ(doc_->m_anLayerHidden[3], 0);
    EXPECT_EQ(v.m_nHighlightDcode, 0);
    EXPECT_EQ(v.m_nInspectStep, 8);
    ASSERT_EQ(doc_->m_listHighlight.GetCount(), c.found ? 1 : 0);
    if (c.found) {
      EXPECT_EQ(doc_->m_listHighlight.GetHead(), marker);
    }
    doc_->m_listHighlight.RemoveAll();
    // The view holds a raw pointer to window_, which the next View() replaces before it replaces
    // the view, so the old view goes first.
    view_.reset();
  }
}

TEST_F(ZoomTest, ShowDrcErrorAtWithoutTheLayer) {
  COrvaneView& v = View();
  const double pt[2] = {1.0, 1.0};
  v.ShowDrcErrorAt(pt);
  EXPECT_TRUE(Shown("DrcError Layer Not Found.\n\nDrc Error List cannot be created. Please run DRC/DFM first."));
  EXPECT_EQ(v.m_nInspectStep, 0);
}

TEST_F(ZoomTest, StepCommandsSetTheZoomStep) {
  COrvaneView& v = View();
  const std::pair<int, int> cases[] = {{ID_VIEW_ZOOM_WINDOW, 1},
                                       {ID_VIEW_PAN_CENTER, 3},
                                       {ID_VIEW_PAN_DYNAMIC, 4},
                                       {ID_VIEW_ZOOM_DYNAMIC, 6}};
  for (const auto& [id, step] : cases) {
    v.m_nZoomStep = 0;
    // A running function, so that the loop can tell steps that leave it alone from steps that end
    // it.
    v.m_nFunction = 12;
    EXPECT_TRUE(v.ExecuteCommand(id));
    EXPECT_EQ(v.m_nZoomStep, step);
    // The dynamic steps end the running function first.
    EXPECT_EQ(v.m_nFunction, id == ID_VIEW_PAN_DYNAMIC || id == ID_VIEW_ZOOM_DYNAMIC ? 0 : 12);
  }
  EXPECT_TRUE(v.ExecuteCommand(ID_VIEW_ZOOM_IN));
  EXPECT_EQ(v.m_nScaleDen, 200);
  EXPECT_TRUE(v.ExecuteCommand(ID_VIEW_ZOOM_OUT));
  EXPECT_EQ(v.m_nScaleDen, 100);
  // These are only asked about, not executed, so the check is that each command has a handler and
  // not what it does.
  for (int id : {ID_POPUP_ZOOM_IN, ID_POPUP_ZOOM_OUT, ID_VIEW_ZOOM_FILMBOX, ID_VIEW_ZOOM_DCODE, ID_VIEW_ZOOM_PREVIOUS,
                 ID_VIEW_PAN_UP, ID_VIEW_PAN_DOWN, ID_VIEW_PAN_LEFT, ID_VIEW_PAN_RIGHT, ID_CURSOR_NUDGE_UP,
                 ID_CURSOR_NUDGE_DOWN, ID_CURSOR_NUDGE_LEFT, ID_CURSOR_NUDGE_RIGHT})
    EXPECT_TRUE(v.HandlesCommand(id)) << id;
}

}  // namespace
}  // namespace vorplex
