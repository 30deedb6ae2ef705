// Pointer tracking (ortho, grid snap, hover markers, drag pan and zoom),
// the right and middle buttons, the wheel, the keys, typed points and the
// cursor of each state, driven by synthetic events.
#include <algorithm>
#include <cmath>
#include <random>

#include "resources/cursors.h"
#include "resources/menus.h"
#include "tests/view/click_fixture.h"

namespace vorplex {
namespace {

// Feeds mouse, wheel, key and typed events straight to a view's handlers and compares the state
// left behind with fixed numbers, or the window's pixels with an earlier picture. Most tests take
// a view from Ready(), then either start a function by its code or set step fields such as
// m_nZoomStep directly, send events and read the view's members back. The order of events matters,
// because drags, ortho and rubber bands are measured from the cursor or anchor that the previous
// event left. Typed points travel another way: the text goes into the recording frame, and
// OnEnterKey fetches it from there.
class Pointer : public ClickTest {
 protected:
  // The move comes first so that the press acts on a cursor already tracked to p. No release is
  // sent, so a drag armed by the press stays armed until the test calls OnLButtonUp.
  static void ClickDevice(COrvaneView& v, CPoint p) {
    v.OnMouseMove(0, p);
    v.OnLButtonDown(0, p);
  }
  // The world point at a device point.
  static std::pair<double, double> World(COrvaneView& v, CPoint p) {
    // DeviceToWorld leaves its result in m_dWorldX and m_dWorldY, which the next call overwrites.
    // The pair is a copy, so a test can hold one point while it asks for another.
    v.DeviceToWorld(p.x, p.y);
    return {v.m_dWorldX, v.m_dWorldY};
  }
  // The user origin at 0 (a new document has its own).
  void ZeroOrigin() { doc_->m_dOriginX = doc_->m_dOriginY = 0.0; }
  // Enter reads the text only while a function runs; when the view is idle it repeats the last
  // function instead. Start a function before calling this.
  void Type(COrvaneView& v, const std::string& text) {
    frame_.coordinates = text;
    v.OnEnterKey();
  }
};

// Where two pictures of the window differ: "" when they are the same,
// else the count and the box of the differing pixels.
std::string Differ(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width = 1000) {
  // The pixels are one flat array, so width must be the window's real width or the reported box is
  // wrong. With 1000, index 2005 is x 5, y 2.
  if (a.size() != b.size()) return "sizes differ";
  long n = 0;
  // The box starts inside out, with huge minimums and maximums of -1, so the first differing pixel
  // sets all four sides.
  int l = 1 << 30, t = 1 << 30, r = -1, bt = -1;
  for (size_t i = 0; i < a.size(); ++i) {
    // The mask compares the low 24 bits only; a difference in the top byte does not count.
    if ((a[i] & 0xFFFFFFu) == (b[i] & 0xFFFFFFu)) continue;
    ++n;
    const int x = static_cast<int>(i % static_cast<size_t>(width)), y = static_cast<int>(i / static_cast<size_t>(width));
    l = std::min(l, x);
    r = std::max(r, x);
    t = std::min(t, y);
    bt = std::max(bt, y);
  }
  if (n == 0) return "";
  return std::to_string(n) + " pixels in (" + std::to_string(l) + "," + std::to_string(t) + ")-(" + std::to_string(r) +
         "," + std::to_string(bt) + ")";
}

// ---- Tracking ----

TEST_F(Pointer, OrthoTakesExactly45DegreesAsVertical) {
  COrvaneView& v = Ready();
  v.m_nOrtho = 1;
  v.StartFunction(21);
  const CPoint a(300, 400);
  ClickDevice(v, a);
  const auto [ax, ay] = World(v, a);
  ASSERT_EQ(v.m_nStep, 1);
  // 200 across and 200 up is an exact tie, and the tie goes to vertical: X stays at the anchor.
  // Device y grows downward and world y upward, so a smaller device y must raise m_dCursorY.
  v.OnMouseMove(0, CPoint(a.x + 200, a.y - 200));  // 45 degrees up and right
  EXPECT_EQ(v.m_dCursorX, ax);
  EXPECT_EQ(v.m_ptCursor.x, a.x);
  EXPECT_GT(v.m_dCursorY, ay);
  // One pixel more across than up, 287 against 286, is enough to turn the lock to horizontal.
  v.OnMouseMove(0, CPoint(a.x + 287, a.y - 286));  // 44.9 degrees
  EXPECT_EQ(v.m_dCursorY, ay);
  EXPECT_EQ(v.m_ptCursor.y, a.y);
  EXPECT_GT(v.m_dCursorX, ax);
  // Down and left by equal amounts is a tie again, so the rule holds in the opposite quadrant too.
  v.OnMouseMove(0, CPoint(a.x - 200, a.y + 200));  // 225 degrees
  EXPECT_EQ(v.m_dCursorX, ax);
}

TEST_F(Pointer, GridSnapRoundsHalfStepsTowardZero) {
  COrvaneView& v = Ready();
  v.m_dGridX = v.m_dGridY = 100.0;
  // With the reference at 0 the grid lines are the multiples of 100, which the table below counts
  // on. 150 is halfway and falls back to 100, 150.1 goes on to 200, and -150 goes to -100, not
  // -200.
  v.m_ptGridRef = CPoint(0, 0);
  const std::pair<double, double> cases[] = {{150.0, 100.0}, {150.1, 200.0}, {-150.0, -100.0}, {-250.1, -300.0},
                                             {49.0, 0.0},    {0.0, 0.0},     {-51.0, -100.0}};
  for (auto [in, want] : cases) {
    double x = in, y = in;
    int dx = 0, dy = 0;
    v.SnapToGrid(x, y, dx, dy);
    EXPECT_EQ(x, want) << in;
    EXPECT_EQ(y, want) << in;
    // SnapToGrid also hands back the device point, which must be that of the snapped world point
    // and not of the one passed in.
    EXPECT_EQ(v.WorldToDevice(x, y), CPoint(dx, dy)) << in;
  }
  // Through the mouse move, with the grid cross drawn there.
  doc_->m_nSnap = kSnapGrid;
  v.OnMouseMove(0, CPoint(333, 222));
  EXPECT_EQ(std::fmod(v.m_dCursorX, 100.0), 0.0);
  EXPECT_EQ(std::fmod(v.m_dCursorY, 100.0), 0.0);
  EXPECT_FALSE(v.m_rcMarker.IsRectNull());
  // A pitch of 0 does not snap.
  v.m_dGridX = 0.0;
  // Only the X pitch is 0 and Y is still 100, yet neither axis snaps: one zero pitch turns the
  // whole snap off.
  v.OnMouseMove(0, CPoint(337, 229));
  EXPECT_EQ(std::make_pair(v.m_dCursorX, v.m_dCursorY), World(v, CPoint(337, 229)));
}

TEST_F(Pointer, EndMarkerShowsAtRestAndGoesAfterTwoPixels) {
  Track(1, 0, 0, 2000, 0);
  COrvaneView& v = Ready();
  doc_->m_nSnap = 6;  // End
  const std::vector<uint32_t> clean = Pixels(v);
  const CPoint end = v.WorldToDevice(0, 0);
  // The first move brings the mouse one pixel from the end point. The marker is looked for only
  // after a second move to the same place, which counts as rest.
  v.OnMouseMove(0, CPoint(end.x + 1, end.y));
  v.OnMouseMove(0, CPoint(end.x + 1, end.y));  // at rest
  ASSERT_FALSE(v.m_rcMarker.IsRectNull());
  // The box is centred on the end point, five pixels each way, not on the mouse one pixel to its
  // right.
  EXPECT_EQ(v.m_rcMarker, CRect(end.x - 5, end.y - 5, end.x + 5, end.y + 5));
  EXPECT_NE(Pixels(v), clean);
  v.OnMouseMove(0, CPoint(end.x + 3, end.y));  // 2 pixels on
  EXPECT_TRUE(v.m_rcMarker.IsRectNull());
  // Taking the marker away must restore the pixels under it exactly, not just clear m_rcMarker.
  EXPECT_EQ(Pixels(v), clean);
}

TEST_F(Pointer, DragPanFollowsTheMouseAndHoldsTheDrawingSquare) {
  COrvaneView& v = Ready();
  // The pan distances below rest on 15 world units per pixel.
  ASSERT_EQ(v.m_nScaleNum / v.m_nScaleDen, 15);
  v.m_nZoomStep = 5;
  // A drag is measured from m_ptCursor, so it is set by hand in place of a press. Ten pixels to
  // the left at 15 units each then move the origin by 150.
  v.m_ptCursor = CPoint(500, 300);
  const CPoint origin = v.m_ptOrigin;
  v.OnMouseMove(0, CPoint(490, 300));
  EXPECT_EQ(v.m_ptOrigin, CPoint(origin.x + 150, origin.y));
  // Ten pixels up would take the origin from -32400 to -32550, but it is held at -32500, the edge
  // of the drawing square.
  v.m_ptOrigin.y = -32400;
  v.OnMouseMove(0, CPoint(490, 290));
  EXPECT_EQ(v.m_ptOrigin.y, -32500);
  EXPECT_EQ(v.m_nZoomStep, 5);
}

TEST_F(Pointer, DragZoomSwitchesFineModeAndKeepsTheCentre) {
  COrvaneView& v = Ready();
  v.m_nScaleDen = 1600;
  const CPoint centre(500, 350);
  const auto before = World(v, centre);
  v.m_nZoomStep = 7;
  v.m_ptCursor = CPoint(500, 300);
  // One pixel up zooms in by 15 percent: 1600 * 1.15 = 1840. The same move has to switch
  // m_bFineMode on.
  v.OnMouseMove(0, CPoint(500, 299));
  EXPECT_EQ(v.m_bFineMode, 1);
  EXPECT_EQ(v.m_nScaleDen, 1840);
  const auto after = World(v, centre);
  // Kept to the rounding of the centre: two pixels of the old scale.
  EXPECT_NEAR(after.first, before.first, 2.0);
  EXPECT_NEAR(after.second, before.second, 2.0);
  // Out at 11 gives 10, then nothing more.
  v.SetFineMode(2);
  v.m_nScaleDen = 11;
  v.OnMouseMove(0, CPoint(500, 320));
  EXPECT_EQ(v.m_nScaleDen, 10);
  const CPoint o = v.m_ptOrigin;
  // At the floor of 10 a further drag must leave the origin alone as well, or the picture would
  // slide while the scale stands still.
  v.OnMouseMove(0, CPoint(500, 340));
  EXPECT_EQ(v.m_nScaleDen, 10);
  EXPECT_EQ(v.m_ptOrigin, o);
}

TEST_F(Pointer, LeftButtonArmsAndReleasesTheDrags) {
  COrvaneView& v = Ready();
  // With m_nRepeat at 1 the release goes back to step 4, so the pan stays ready for another drag.
  v.m_nRepeat = 1;
  v.m_nZoomStep = 4;
  ClickDevice(v, CPoint(400, 300));
  EXPECT_EQ(v.m_nZoomStep, 5);
  EXPECT_TRUE(window_->m_bCapture);
  EXPECT_EQ(window_->m_nCursorShape, res::kCursorPanDrag);
  v.OnLButtonUp(0, CPoint(400, 300));
  EXPECT_EQ(v.m_nZoomStep, 4);
  EXPECT_FALSE(window_->m_bCapture);
  EXPECT_EQ(window_->m_nCursorShape, res::kCursorPan);
}

TEST_F(Pointer, RubberBandsEraseThemselves) {
  COrvaneView& v = Ready();
  v.m_nBlip = 0;
  // The clean picture is taken once, before the loop, so anything one function leaves behind also
  // fails the functions after it.
  const std::vector<uint32_t> clean = Pixels(v);
  for (int code : {21, 76, 106, 115, 30}) {
    v.StartFunction(code);
    ClickDevice(v, CPoint(300, 300));
    for (CPoint p : {CPoint(350, 320), CPoint(420, 250), CPoint(500, 380)}) v.OnMouseMove(0, p);
    // This guards against an empty pass: if no band were drawn, the comparison after the cancel
    // would hold without proving anything.
    EXPECT_NE(Pixels(v), clean) << code;
    v.OnCancelFunction();
    EXPECT_EQ(Differ(Pixels(v), clean), "") << code;
  }
}

// ---- Buttons, wheel and keys ----

TEST_F(Pointer, RightButtonExecutesFinishesCancelsOrShowsAMenu) {
  COrvaneBeam* flash = Flash(1, 0, 0);
  COrvaneView& v = Ready();
  v.StartCommand(32823);  // Erase, a selection function
  // What the right button does depends on the selection. With one object picked it runs the
  // function and ran_ gets an entry; with none, further down, it cancels and ran_ stays at one.
  Pick(v, {flash});
  v.OnRButtonDown(0, CPoint(10, 10));
  ASSERT_EQ(ran_.size(), 1u);
  EXPECT_EQ(ran_[0].code, 1);
  v.StartCommand(32823);
  v.OnRButtonDown(0, CPoint(10, 10));
  EXPECT_EQ(v.m_nFunction, 0);  // nothing selected: cancelled
  EXPECT_EQ(ran_.size(), 1u);
  v.StartFunction(21);
  ClickAt(v, 0, 0);
  // One point of function 21 has been placed, and the button cancels outright without showing a
  // menu.
  v.OnRButtonDown(0, CPoint(10, 10));
  EXPECT_EQ(v.m_nFunction, 0);
  EXPECT_TRUE(window_->m_menusShown.empty());
  // Polyline: menu 224; its choice is routed (End with too few points).
  v.StartFunction(kFnPolyline);
  ClickAt(v, 0, 0);
  // The answer is queued before the press, because the menu is shown and its choice routed inside
  // OnRButtonDown.
  window_->m_menuChoices = {32886};
  v.OnRButtonDown(0, CPoint(10, 20));
  ASSERT_EQ(window_->m_menusShown.size(), 1u);
  EXPECT_EQ(window_->m_menusShown[0].menu, res::IDR_POLYLINE_MENU);
  EXPECT_EQ(window_->m_menusShown[0].screen, window_->ClientToScreen(CPoint(10, 20)));
  // Only one point was clicked, so End is refused. The message proves that the choice reached its
  // handler.
  EXPECT_EQ(Messages().back(), "Polyline must have at least 2 defined Boundary points!");
  v.OnCancelFunction();
  // No function: menu 221; Window arms the zoom window.
  window_->m_menuChoices = {32783};
  v.OnRButtonDown(0, CPoint(10, 20));
  EXPECT_EQ(window_->m_menusShown.back().menu, res::IDR_VIEW_MENU);
  EXPECT_EQ(v.m_nZoomStep, 1);
  // Polygon: the right button closes it.
  v.m_nZoomStep = 0;
  // The step is put back to 0 first because Window, chosen from the menu above, left the zoom
  // window armed and it would take the clicks meant for the polygon.
  v.StartFunction(kFnPolygon);
  for (auto [x, y] : {std::pair{0, 0}, {300, 0}, {300, 300}}) ClickAt(v, x, y);
  const int before = doc_->m_listBeams.GetCount();
  v.OnRButtonDown(0, CPoint(10, 20));
  // Three corners are enough, and closing them adds exactly one object to the list.
  EXPECT_EQ(doc_->m_listBeams.GetCount(), before + 1);
}

TEST_F(Pointer, ContextMenusHoldTheirCommands) {
  const res::Menu* m221 = res::FindMenu(res::IDR_VIEW_MENU);
  const res::Menu* m224 = res::FindMenu(res::IDR_POLYLINE_MENU);
  ASSERT_TRUE(m221 && m224);
  // Entries with id 0 are kept, so the lists below check the grouping of the commands as well as
  // their order.
  auto ids = [](const res::Menu* m) {
    std::vector<int> out;
    for (const res::MenuItem& i : m->popups.front().items) out.push_back(i.id);
    return out;
  };
  EXPECT_EQ(m221->popups.front().text, "Standard");
  EXPECT_EQ(ids(m221), (std::vector<int>{32870, 32904, 0, 32780, 32902, 0, 32961, 32998, 32777, 32778, 32779, 32783,
                                         0, 32963}));
  EXPECT_EQ(ids(m224),
            (std::vector<int>{32886, 32887, 0, 33174, 0, 33175, 0, 33209, 33210, 0, 33176, 0, 32963, 32870}));
  EXPECT_EQ(m221->popups.front().items[0].text, "&Cancel\tEsc");
  // Every command of both menus has a handler on the view.
  COrvaneView& v = Ready();
  for (const res::Menu* m : {m221, m224})
    for (const res::MenuItem* i : res::MenuCommands(*m)) EXPECT_TRUE(v.HandlesCommand(i->id)) << i->id;
}

TEST_F(Pointer, TypedPointsInEveryForm) {
  COrvaneView& v = Ready();
  ZeroOrigin();
  v.StartFunction(21);
  // Comma and colon are both separators. Typed values are multiplied by 1000 here, so 1.5 becomes
  // 1500.
  for (const char* text : {"1.5,2", "1.5:2"}) {
    Type(v, text);
    EXPECT_EQ(v.m_dAnchorX, 1500.0) << text;
    EXPECT_EQ(v.m_dAnchorY, 2000.0) << text;
  }
  EXPECT_EQ(doc_->m_listBeams.GetCount(), 1);  // the second is a zero-length line
  const size_t shown = Messages().size();
  // A space is no separator. The text is refused with exactly one message, and a leading '@'
  // decides which of the two help texts is shown.
  Type(v, "1.5 2");
  ASSERT_EQ(Messages().size(), shown + 1);
  EXPECT_EQ(Messages().back(),
            "\nInvalid Point Entered!\n\nThere are 2 Methods to enter Points:\nABSOLUTE:  X,Y\nABSOLUTE:  X:Y");
  Type(v, "@1 90");
  EXPECT_EQ(Messages().back(),
            "\nInvalid Point Entered!\n\nThere are 2 Methods to enter Incremental '@' Points:\nVECTOR:   "
            "@X,Y\nPOLAR:  @DISTANCE<ANGLE");
  // The refused texts must not have moved the anchor, since the next point is drawn from it.
  EXPECT_EQ(v.m_dAnchorX, 1500.0);
  // The click sets a round anchor for the relative forms: "@1<90" adds 1000 straight up and gives
  // (1000, 2000). That check has a tolerance because the cosine of 90 degrees does not come out as
  // exactly 0.
  ClickAt(v, 1000, 1000);
  Type(v, "@1<90");
  EXPECT_NEAR(v.m_dAnchorX, 1000.0, 1e-6);
  EXPECT_NEAR(v.m_dAnchorY, 2000.0, 1e-6);
  ClickAt(v, 1000, 1000);
  Type(v, "@0.5,0");
  EXPECT_EQ(std::make_pair(v.m_dAnchorX, v.m_dAnchorY), std::make_pair(1500.0, 1000.0));
  // Relative to the user origin, and metric.
  doc_->m_dOriginX = 100.0;
  // The user origin is subtracted from what is typed: 1 gives 1000 - 100 = 900. The click at the
  // end of the polar case does not matter here, as the form is absolute.
  Type(v, "1,1");
  EXPECT_EQ(std::make_pair(v.m_dAnchorX, v.m_dAnchorY), std::make_pair(900.0, 1000.0));
  doc_->m_dOriginX = 0.0;
  doc_->m_nUnits = 1;
  // With m_nUnits at 1 the text is in millimetres, and 25.4 of them make 1000 units.
  Type(v, "25.4,0");
  EXPECT_NEAR(v.m_dAnchorX, 1000.0, 1e-9);
  EXPECT_EQ(v.m_dAnchorY, 0.0);
}

TEST_F(Pointer, TypedPointIgnoresTheObjectSnapAndKeepsTheMode) {
  Track(1, 1500, 2000, 3000, 2000);
  COrvaneView& v = Ready();
  ZeroOrigin();
  doc_->m_nSnap = 6;  // End
  v.StartFunction(21);
  // The typed point lies 10 units right of and above the track's end, near enough for the snap to
  // catch it, as the click at the same place below shows.
  Type(v, "1.51,2.01");
  EXPECT_NEAR(v.m_dAnchorX, 1510.0, 1e-9);
  EXPECT_NEAR(v.m_dAnchorY, 2010.0, 1e-9);
  EXPECT_EQ(doc_->m_nSnap, 6);
  // The edit buffer holds a thousandth of the cursor's unit, so 1510 is stored as 1510000.
  EXPECT_EQ(doc_->GetEditVertexX(0), 1510000);
  // A click there snaps.
  ClickAt(v, 1510, 2010);
  EXPECT_EQ(std::make_pair(v.m_dAnchorX, v.m_dAnchorY), std::make_pair(1500.0, 2000.0));
}

TEST_F(Pointer, EnterRepeatsWhenIdleAndReadsTheBoxDuringAFunction) {
  COrvaneView& v = Ready();
  ZeroOrigin();
  v.StartFunction(21);
  v.OnCancelFunction();
  ASSERT_EQ(v.m_nFunction, 0);
  // The box already holds a valid point while the view is idle. The first Enter must ignore it and
  // only restart function 21 at step 0; the second reads it and gives 9000.
  frame_.coordinates = "9,9";
  v.ExecuteCommand(ID_VIEW_ENTER_KEY);
  EXPECT_EQ(v.m_nFunction, 21);
  EXPECT_EQ(v.m_nStep, 0);
  v.ExecuteCommand(ID_VIEW_ENTER_KEY);
  EXPECT_EQ(v.m_nStep, 1);
  EXPECT_EQ(v.m_dAnchorX, 9000.0);
}

TEST_F(Pointer, WheelCountsOnlyTheSign) {
  COrvaneView& v = Ready();
  struct State {
    int den;
    CPoint origin, fine, cursor;
    bool operator==(const State&) const = default;
  };
  auto state = [&] { return State{v.m_nScaleDen, v.m_ptOrigin, v.m_ptFineOffset, v.m_ptCursor}; };
  const State start = state();
  v.OnMouseWheel(0, 120, CPoint(10, 10));
  const State one = state();
  EXPECT_EQ(one.den, 115);
  // The wheel zooms about the centre of the window and puts the cursor there, whatever point the
  // event carries.
  EXPECT_EQ(one.cursor, CPoint(500, 350));
  v.OnMouseWheel(0, -120, CPoint(10, 10));
  // Scale and origin are put back by hand, so the next zoom starts exactly where the first did,
  // whatever rounding the zoom out left.
  v.m_nScaleDen = start.den;
  v.m_ptOrigin = start.origin;
  // 240 is two notches in one event, yet it must give the same state as 120.
  v.OnMouseWheel(0, 240, CPoint(10, 10));
  EXPECT_EQ(state(), one);
  v.OnMouseWheel(0, 0, CPoint(10, 10));  // zero zooms out
  EXPECT_EQ(v.m_nScaleDen, 100);
}

TEST_F(Pointer, PlusZoomsOnlyWhileTheViewHasTheFocus) {
  COrvaneView& v = Ready();
  // Without the focus the key must do nothing. With it '+' doubles the scale's denominator, '-'
  // halves it, and other characters change nothing.
  window_->m_bFocus = false;  // the layer tree has it
  v.OnChar('+');
  EXPECT_EQ(v.m_nScaleDen, 100);
  window_->m_bFocus = true;
  v.OnChar('+');
  EXPECT_EQ(v.m_nScaleDen, 200);
  v.OnChar('-');
  EXPECT_EQ(v.m_nScaleDen, 100);
  v.OnChar('x');
  EXPECT_EQ(v.m_nScaleDen, 100);
}

TEST_F(Pointer, MiddleDragPansAndKeepsTheDrawStep) {
  COrvaneView& v = Ready();
  v.StartFunction(21);
  ClickAt(v, 0, 0);
  ASSERT_EQ(v.m_nStep, 1);
  // The click left the cursor elsewhere, so it is set to the point of the press. The drag of 20
  // pixels at 15 units each then gives 300.
  v.m_ptCursor = CPoint(400, 300);
  v.OnMButtonDown(0, CPoint(400, 300));
  EXPECT_TRUE(window_->m_bCapture);
  const CPoint origin = v.m_ptOrigin;
  v.OnMouseMove(0, CPoint(380, 300));
  EXPECT_EQ(v.m_ptOrigin.x, origin.x + 300);
  v.OnMButtonUp(0, CPoint(380, 300));
  EXPECT_FALSE(window_->m_bCapture);
  EXPECT_EQ(v.m_nZoomStep, 0);
  // The middle button borrows the zoom step for the drag and returns it to 0; the line in progress
  // must be able to go on from its first point.
  EXPECT_EQ(v.m_nFunction, 21);
  EXPECT_EQ(v.m_nStep, 1);
}

TEST_F(Pointer, CursorRules) {
  COrvaneView& v = Ready();
  // The rows fix which state wins. Zoom step 1 beats inspect step 3, inspect step 6 beats snap 2,
  // and a pan drag ignores snap 1. The handler returns false just where the crosshair is expected.
  struct Case {
    int select, function, step, zoom, inspect, snap;
    int cursor;
    bool handled;
  } cases[] = {
      {3, 0, 0, 0, 0, 0, res::kCursorPick, true},       {0, 108, 2, 0, 0, 0, res::kCursorPick, true},
      {0, 61, 0, 0, 0, 0, res::kCursorPick, true},       {0, 61, 1, 0, 0, 0, res::kCursorCrosshair, false},
      {0, 0, 0, 0, 3, 0, res::kCursorQuery, true},       {0, 0, 0, 0, 6, 2, res::kCursorQuery, true},
      {0, 0, 0, 1, 3, 0, res::kCursorCrosshair, false},  {0, 0, 0, 0, 4, 0, res::kCursorPick, true},
      {0, 0, 0, 4, 0, 0, res::kCursorPan, true},         {0, 0, 0, 5, 0, 1, res::kCursorPanDrag, true},
      {0, 0, 0, 6, 0, 0, res::kCursorZoomDrag, true},    {0, 0, 0, 7, 0, 0, res::kCursorZoomDrag, true},
      {0, 21, 1, 0, 0, kSnapGrid, 0, true},              {0, 21, 1, 0, 0, 0, res::kCursorCrosshair, false},
      {0, 21, 1, 0, 0, 12, res::kCursorCrosshair, false}, {0, 21, 1, 0, 0, 6, res::kCursorSnap, true},
  };
  for (const Case& c : cases) {
    // Each row sets all six fields, so nothing carries over from the row before.
    v.m_nSelectStep = c.select;
    v.m_nFunction = c.function;
    v.m_nStep = c.step;
    v.m_nZoomStep = c.zoom;
    v.m_nInspectStep = c.inspect;
    doc_->m_nSnap = c.snap;
    EXPECT_EQ(v.OnSetCursor(), c.handled) << c.function << "/" << c.zoom << "/" << c.inspect;
    EXPECT_EQ(window_->m_nCursorShape, c.cursor) << c.function << "/" << c.zoom << "/" << c.inspect;
  }
}

TEST_F(Pointer, CursorPicturesAndHotSpots) {
  const std::tuple<int, int, int> spots[] = {{150, 16, 16}, {151, 6, 5},   {215, 16, 16}, {218, 16, 16},
                                             {263, 10, 12}, {264, 10, 14}, {288, 12, 10}};
  for (auto [id, x, y] : spots) {
    const res::CursorImage* c = res::FindCursor(id);
    ASSERT_NE(c, nullptr) << id;
    EXPECT_EQ(c->hotX, x);
    EXPECT_EQ(c->hotY, y);
    ASSERT_EQ(c->rows.size(), 32u);
    for (const std::string& r : c->rows) EXPECT_EQ(r.size(), 32u) << id;
  }
  // The crosshair crosses the whole cell at its hot spot; the pick box has
  // no cross.
  const res::CursorImage* cross = res::FindCursor(150);
  // Row 16 and column 16 must be set from edge to edge, without a gap at the hot spot (16, 16).
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(cross->rows[16][static_cast<size_t>(i)], 'X');
    EXPECT_EQ(cross->rows[static_cast<size_t>(i)][16], 'X');
  }
  EXPECT_EQ(res::FindCursor(218)->rows[16][16], ' ');
  EXPECT_EQ(res::FindCursor(215)->rows[10][16], 'X');
  EXPECT_EQ(res::FindCursor(1), nullptr);
}

// Random moves, clicks, right clicks, Enter and Cancel over the drawing
// codes: once the function ends, the back buffer is what a fresh paint
// gives.  (The drill adds stay out: a paint draws the drill symbols over
// everything, where a new object is drawn over the symbols before it.)
TEST_F(Pointer, RandomEventsLeaveTheBackBufferAsAFreshPaint) {
  Track(1, 100, 100, 2500, 1800);
  Flash(1, 1200, 900);
  Track(1, -800, 400, 900, -600);
  // The seed is fixed, so the round and code in a failure message lead to the same events on the
  // next run.
  std::mt19937 rng(41);
  const int codes[] = {20, 21, 22, 30, 31, 32, 76, 80, 84, 85, 106, 113, 115};
  for (int round = 0; round < 60; ++round) {
    COrvaneView& v = Ready();
    v.m_nBlip = 0;
    v.m_nRepeat = static_cast<int>(rng() % 2);
    doc_->m_nSnap = rng() % 3 == 0 ? 6 : 0;
    v.m_nArcDir = rng() % 2 ? kArcClockwise : kArcCounterClockwise;
    const int code = codes[rng() % (sizeof(codes) / sizeof(codes[0]))];
    v.StartFunction(code);
    for (int e = 0; e < 25; ++e) {
      const CPoint p(static_cast<int>(rng() % 1000), static_cast<int>(rng() % 700));
      // Of ten events on average six are plain moves, two are clicks, one is a right button or
      // polyline mode change, and one is a cancel or a typed point.
      switch (rng() % 10) {
        case 0: case 1: case 2: case 3: case 4: case 5:
          v.OnMouseMove(0, p);
          break;
        case 6: case 7:
          v.OnMouseMove(0, p);
          v.OnLButtonDown(0, p);
          v.OnLButtonUp(0, p);
          break;
        case 8:
          // A polyline gets arc, line and menu about equally often: a third, then half of the
          // remaining two thirds, then the rest. Other functions go straight to the right button.
          if (code == kFnPolyline && rng() % 3 == 0) {
            v.OnPolylineArc();
          } else if (code == kFnPolyline && rng() % 2 == 0) {
            v.OnPolylineLine();
          } else {
            // The right button: the polyline's menu (End or nothing
            // chosen), a polygon closed, any other function cancelled.
            window_->m_menuChoices = {rng() % 2 ? 32886 : 0};
            v.OnRButtonDown(0, p);
          }
          break;
        default:
          if (rng() % 3 == 0) {
            v.OnCancelFunction();  // Esc; Enter then repeats the function
          } else {
            frame_.coordinates = std::to_string(rng() % 3) + "," + std::to_string(rng() % 2);
            v.OnEnterKey();
          }
          break;
      }
    }
    // The cancel comes before the picture, because an unfinished function would still have its
    // rubber band on the screen.
    v.OnCancelFunction();
    v.OnMouseMove(0, CPoint(999, 699));  // away from every end point: no marker
    v.OnMouseMove(0, CPoint(995, 695));
    // What is already stale is painted before the first picture. Invalidate then marks the whole
    // window, so the second picture is drawn from the document alone and shows up any trace left
    // by the events.
    v.PaintStale();
    const std::vector<uint32_t> got = Pixels(v);
    v.Invalidate();
    v.PaintStale();
    ASSERT_EQ(Differ(got, Pixels(v)), "") << "round " << round << " code " << code;
  }
}

}  // namespace
}  // namespace vorplex
