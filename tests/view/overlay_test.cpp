// Overlays and cursor feedback: the grid's density limit and its points on
// whole pitch multiples, the flash cursor's size, and the XOR feedback
// that erases itself bit for bit in the back buffer at several zooms.
#include <cmath>
#include <set>

#include "tests/view/view_fixture.h"

namespace vorplex {
namespace {

class OverlayTest : public ViewTest {
 protected:
  // Copies the back buffer row by row without padding, so pixel (x, y) sits at y * width + x.
  // Differences() turns an index back into a point by that rule and needs the same width.
  std::vector<uint32_t> Pixels(const COrvaneView& v) const {
    const CBitmap& b = v.GetBackBuffer();
    std::vector<uint32_t> out;
    for (int y = 0; y < b.Height(); ++y) out.insert(out.end(), b.Row(y), b.Row(y) + b.Width());
    return out;
  }
  // Device points where two snapshots differ.
  std::vector<CPoint> Differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width) const {
    std::vector<CPoint> out;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
      if (a[i] != b[i]) out.emplace_back(static_cast<int>(i % width), static_cast<int>(i / width));
    return out;
  }
  // Puts flashes and tracks of two colours in the drawing, so the feedback is drawn and erased
  // over varied pixels and not just over an empty background.
  void Board() {
    Layer(1, RGB(0, 160, 255));
    Layer(2, RGB(255, 80, 0));
    for (int i = 0; i < 8; ++i) {
      Flash(1, -2000 + i * 600, -1500 + i * 300);
      Track(2, -3000 + i * 500, 2000, -2500 + i * 700, -1800 + i * 100);
    }
  }
  // The SetPixelV points of a grid drawn into a recording context.
  std::vector<CPoint> GridPoints(COrvaneView& v, int l, int t, int r, int b) {
    // The mapping is applied first, as it would be for the screen. The recorded arguments are the
    // logical coordinates given to SetPixelV, so tests can compare them with the grid pitch
    // directly.
    CRecordingDC dc(CRect(0, 0, 1000, 700));
    v.ApplyScreenMapping(&dc);
    v.DrawGrid(&dc, l, t, r, b);
    std::vector<CPoint> out;
    for (const DcCall& c : dc.Calls())
      if (c.name == "SetPixelV") out.emplace_back(c.args[0], c.args[1]);
    return out;
  }
};

// The scale here is 1500 / m_nScaleDen mils a pixel: 15 at the starting value of 100, 1.5 at 1000
// and 10 at 150. The limit lies between 8 and 9 pixels.
TEST_F(OverlayTest, GridDensityLimit) {
  COrvaneView& v = View();
  v.m_dGridX = v.m_dGridY = 50.0;
  // 15 mils a pixel: 3.3 pixels apart, nothing drawn.
  EXPECT_TRUE(GridPoints(v, 0, 0, 1000, 1000).empty());
  // 1.5 mils a pixel: 33 pixels apart.
  v.m_nScaleDen = 1000;
  const auto pts = GridPoints(v, 0, 0, 1000, 1000);
  EXPECT_FALSE(pts.empty());
  // A pitch of exactly 9 pixels is drawn, one of 8 is not.
  v.m_nScaleDen = 150;
  v.m_dGridX = v.m_dGridY = 90.0;
  EXPECT_FALSE(GridPoints(v, 0, 0, 1000, 1000).empty());
  // Only the X pitch drops to 8 pixels while Y stays at 9: one axis that is too dense is enough to
  // suppress the whole grid.
  v.m_dGridX = 80.0;
  EXPECT_TRUE(GridPoints(v, 0, 0, 1000, 1000).empty());
}

TEST_F(OverlayTest, GridPointsOnWholePitchMultiplesForEveryOrigin) {
  COrvaneView& v = View();
  v.m_nScaleDen = 1000;
  v.m_ptOrigin = CPoint(-600, 500);
  v.m_dGridX = 50.0;
  v.m_dGridY = 40.0;
  // Covers no shift, a shift within one pitch, negative shifts, one of more than a pitch, and one
  // of a single mil to either side.
  const CPoint origins[] = {{0, 0}, {30, 10}, {-70, -25}, {130, 1005}, {-1, 1}};
  for (CPoint o : origins) {
    SCOPED_TRACE(o.x);
    doc_->m_dOriginX = o.x;
    doc_->m_dOriginY = o.y;
    // The edges are deliberately not multiples of the pitches, so the first column and row have to
    // be worked out by rounding.
    const auto pts = GridPoints(v, -333, -207, 411, 389);
    ASSERT_FALSE(pts.empty());
    std::set<int> xs, ys;
    for (CPoint p : pts) {
      // A point is on the grid when its document coordinate, world plus origin, is a multiple of
      // the pitch. The remainder of a negative number is negative in C++, so the pitch is added
      // before a second remainder: -20 becomes 30, not -20.
      EXPECT_EQ(((p.x + o.x) % 50 + 50) % 50, 0) << p.x;
      EXPECT_EQ(((p.y + o.y) % 40 + 40) % 40, 0) << p.y;
      xs.insert(p.x);
      ys.insert(p.y);
    }
    // Columns one pitch apart from the left edge to the right one, rows
    // from above the top down to the bottom edge.
    EXPECT_GE(xs.size(), 14u);
    // The area is 596 mils high, 14.9 pitches of 40; the rows reach past the edge, so at least 15
    // are expected.
    EXPECT_GE(ys.size(), 15u);
    // Allows the first column to start up to two pitches inside the left edge, at -233 at the
    // latest.
    EXPECT_LE(*xs.begin(), -333 + 100);
    EXPECT_GT(*xs.rbegin(), 411 - 50);
    EXPECT_GE(*ys.rbegin(), 389);
    // Starts at the second column, since each one is compared with its predecessor; a gap or a
    // doubled column would show as a step other than 50.
    for (auto it = std::next(xs.begin()); it != xs.end(); ++it) EXPECT_EQ(*it - *std::prev(it), 50);
  }
}

TEST_F(OverlayTest, GridInFineModeUsesTenthsFromTheFineOffset) {
  COrvaneView& v = View();
  v.m_nScaleDen = 4000;
  v.m_ptOrigin = CPoint(120, 340);
  v.SetFineMode(1);
  v.m_dGridX = v.m_dGridY = 25.0;
  doc_->m_dOriginX = 5.0;
  // The area is given in world mils, but the points come back in tenths of a mil counted from the
  // fine offset.
  const auto pts = GridPoints(v, 100, 200, 160, 260);
  ASSERT_FALSE(pts.empty());
  for (CPoint p : pts) {
    // Undoes the fine mapping. The division loses nothing as long as the point lies on a whole
    // mil, which the next check confirms.
    const int wx = p.x / 10 + v.m_ptFineOffset.x, wy = p.y / 10 + v.m_ptFineOffset.y;
    EXPECT_EQ(p.x % 10, 0);
    EXPECT_EQ(((wx + 5) % 25 + 25) % 25, 0);
    EXPECT_EQ((wy % 25 + 25) % 25, 0);
  }
}

// The aperture sizes are in tenths of a mil and the expected width and height in mils, so 500
// stands for 50.
struct FlashCase {
  const char* shape;
  int sizeX, sizeY;
  int width, height;  // mils
};

TEST_F(OverlayTest, FlashCursorShapeAndSize) {
  const FlashCase cases[] = {
      {"Donut", 500, 300, 50, 50},   // round: the height follows the width
      {"Rect", 5, 5, 2, 2},          // at least 2 mils each way
      {"Rect", 400, 200, 40, 20},
      {"Oblong", 600, 200, 60, 20},
      {"Bogus", 300, 100, 30, 30},   // another name: round
  };
  Layer(4, RGB(200, 200, 0));
  COrvaneView& v = View();
  for (const FlashCase& c : cases) {
    SCOPED_TRACE(c.shape);
    doc_->m_astrApertureShape[5] = c.shape;
    doc_->m_pApertureSize[5].x = c.sizeX;
    doc_->m_pApertureSize[5].y = c.sizeY;
    // The Y coordinate carries a fraction on purpose: the rectangle is centred on 200, so 200.7 is
    // cut and not rounded.
    v.DrawFlashCursor(100.0, 200.7, 5, 4, 0);
    const COrvaneBeam* p = v.GetFlashCursor();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_rect.Width(), c.width);
    EXPECT_EQ(p->m_rect.Height(), c.height);
    // Aperture index 5 corresponds to D-code 15, ten higher.
    EXPECT_EQ(p->m_nDcode, 15);
    EXPECT_EQ(p->m_nLayer, 4);
    // Object positions are held in thousandths of a mil, so 100 mils becomes 100000.
    EXPECT_DOUBLE_EQ(p->m_dX, 100000.0);
    EXPECT_EQ((p->m_rect.top + p->m_rect.bottom) / 2, 200);
    // A last argument of 1 erases the cursor that is standing; the other arguments need not repeat
    // where or how it was drawn.
    v.DrawFlashCursor(0, 0, 0, 0, 1);
    EXPECT_EQ(v.GetFlashCursor(), nullptr);
  }
  // Left standing for the repaint below. The repaint wipes its pixels, so a later XOR erase would
  // draw it instead of removing it.
  v.DrawFlashCursor(10.0, 10.0, 5, 4, 0);
  v.Invalidate();
  v.PaintStale();  // the repaint forgets it
  EXPECT_EQ(v.GetFlashCursor(), nullptr);
}

// The view states the XOR checks run at.
struct ZoomState {
  const char* name;
  int den;
  bool fine;
};

// Runs every kind of XOR feedback at three zooms against one snapshot. The erase is exact only if
// the second drawing touches the same pixels as the first, so rounding has to come out the same
// both times.
TEST_F(OverlayTest, XorFeedbackDrawnTwiceRestoresTheBackBuffer) {
  Board();
  doc_->m_bGridOn = 0;
  Layer(3, RGB(0, 255, 128));
  doc_->m_nCurrentLayer = 3;
  doc_->m_astrApertureShape[2] = "Square";
  doc_->m_pApertureSize[2].x = doc_->m_pApertureSize[2].y = 800;
  // About 15, 1.9 and 0.4 mils a pixel; the last one also switches to fine mode with its own
  // coordinates.
  const ZoomState states[] = {{"start", 100, false}, {"closer", 800, false}, {"fine", 4000, true}};
  for (const ZoomState& st : states) {
    SCOPED_TRACE(st.name);
    COrvaneView& v = View();
    v.m_ptOrigin = CPoint(-2500, 2000);
    v.m_nScaleDen = st.den;
    if (st.fine) v.SetFineMode(1);
    v.Invalidate();
    v.PaintStale();
    const auto start = Pixels(v);
    const int w = v.GetBackBuffer().Width();
    // Draws, checks that something changed, draws again and checks that the start is back. Without
    // the first check a routine that draws nothing would pass.
    auto twice = [&](const char* what, const std::function<void()>& draw) {
      SCOPED_TRACE(what);
      draw();
      const auto once = Pixels(v);
      EXPECT_FALSE(Differences(start, once, w).empty()) << "drew nothing";
      draw();
      EXPECT_TRUE(Differences(start, Pixels(v), w).empty());
    };
    // World coordinates near the window's upper left corner, which in fine mode is given by the
    // fine offset. Y grows upwards, so the shapes are placed at y minus something to stay in view.
    const int x = v.m_bFineMode ? v.m_ptFineOffset.x : -2500;
    const int y = v.m_bFineMode ? v.m_ptFineOffset.y : 2000;
    twice("XorRect 1", [&] { v.XorRect(CRect(100, 120, 400, 300), 1); });
    twice("XorRect 2", [&] { v.XorRect(CRect(100, 120, 400, 300), 2); });
    v.m_nDragMarker = 7;
    v.m_dDragAnchorX = 7.9;
    twice("XorRect focus by marker", [&] { v.XorRect(CRect(30, 40, 90, 95), 0); });
    // With style 0 the labels tie the look to marker and anchor: 7.9 and 8.0 lie on either side of
    // a whole-number step next to the marker 7.
    v.m_dDragAnchorX = 8.0;
    twice("XorRect outline by marker", [&] { v.XorRect(CRect(30, 40, 90, 95), 0); });
    twice("XorWorldRect", [&] { v.XorWorldRect(x + 20, y - 20, x + 80, y - 70, 1); });
    twice("XorCircle", [&] { v.XorCircle(x + 10, y - 10, x + 60, y - 60); });
    v.m_nArcDir = kArcClockwise;
    twice("XorArc cw", [&] { v.XorArc(x + 10, y - 10, x + 60, y - 60, CPoint(x + 10, y - 35), CPoint(x + 35, y - 10)); });
    // The same box and end points in the other direction cover the other part of the circle, so
    // both branches are checked.
    v.m_nArcDir = kArcCounterClockwise;
    twice("XorArc ccw", [&] { v.XorArc(x + 10, y - 10, x + 60, y - 60, CPoint(x + 10, y - 35), CPoint(x + 35, y - 10)); });
    // Aperture 2 is 80 mils wide and gives the wide form of the segment; aperture 0, set below,
    // gives the plain one.
    doc_->m_nCurrentAperture = 2;
    twice("XorSegment wide", [&] { v.XorSegment(x + 5, y - 5, x + 70, y - 40); });
    doc_->m_nCurrentAperture = 0;
    twice("XorSegment", [&] { v.XorSegment(x + 5, y - 5, x + 70, y - 40); });
    twice("XorLine", [&] { v.XorLine(CRect(50, 60, 300, 200)); });
    // Logical coordinates: tenths of a mil from the fine offset in fine mode.
    const CRect measure = v.m_bFineMode ? CRect(50, -50, 700, -400) : CRect(x + 5, y - 5, x + 70, y - 40);
    twice("DrawMeasureLine", [&] { v.DrawMeasureLine(measure, 1); });

    // Snap marker drawn, then erased.
    v.m_rcMarker = CRect();
    // The marker rectangle was emptied just before, which means nothing is standing. A leftover
    // rectangle would be XORed as an old marker and leave a mark of its own.
    v.DrawSnapMarker(0, 220, 240);
    EXPECT_FALSE(Differences(start, Pixels(v), w).empty());
    v.DrawSnapMarker(0, 260, 280);  // moves it
    // Erases at the remembered place, so the zero coordinates do not matter.
    v.DrawSnapMarker(1, 0, 0);
    EXPECT_TRUE(Differences(start, Pixels(v), w).empty());
    EXPECT_TRUE(v.m_rcMarker.IsRectEmpty());

    // Flash cursor drawn, then erased.
    v.DrawFlashCursor(x + 30.0, y - 30.0, 2, 3, 0);
    EXPECT_FALSE(Differences(start, Pixels(v), w).empty());
    v.DrawFlashCursor(x + 50.0, y - 50.0, 2, 3, 0);  // moves it
    v.DrawFlashCursor(0, 0, 2, 3, 1);
    EXPECT_TRUE(Differences(start, Pixels(v), w).empty());

    // Origin cross twice.
    doc_->m_dOriginX = -x - 40;
    // Document zero lies at world minus the origin, so these values put the cross at (x + 40, y -
    // 45), inside the window at all three zooms.
    doc_->m_dOriginY = -y + 45;
    twice("Origin cross", [&] { v.ExecuteCommand(ID_VIEW_ORIGIN_CROSS); });
    // Two commands toggle the flag on and off again, so state and pixels both end where they
    // began.
    EXPECT_EQ(v.m_bOriginCross, 0);
    doc_->m_dOriginX = doc_->m_dOriginY = 0;
    // The next zoom starts with a new view, free of this one's scale, fine mode and marker state.
    view_.reset();
  }
}

// DrawCrosshair first erases the cross at m_ptCursor, if one is standing, and then draws at the
// new point. It does not move m_ptCursor itself, so the test does that between the calls.
TEST_F(OverlayTest, CrosshairMovesAndLeavesOnlyTheNewCross) {
  Board();
  COrvaneView& v = View();
  v.Invalidate();
  v.PaintStale();
  const auto start = Pixels(v);
  const int w = v.GetBackBuffer().Width();
  const CPoint p(200, 150), q(600, 420);
  v.DrawCrosshair(p.x, p.y);
  v.m_ptCursor = p;
  v.DrawCrosshair(q.x, q.y);
  // The rectangle says nothing about where the cross is; a fixed non-empty value merely marks that
  // one is standing and must be erased next time.
  EXPECT_EQ(v.m_rcMarker, CRect(1, 1, 10, 10));
  const auto diff = Differences(start, Pixels(v), w);
  ASSERT_FALSE(diff.empty());
  for (CPoint d : diff) {
    const bool onVertical = d.x == q.x && std::abs(d.y - q.y) <= 16;
    const bool onHorizontal = d.y == q.y && std::abs(d.x - q.x) <= 16;
    EXPECT_TRUE(onVertical || onHorizontal) << d.x << "," << d.y;
  }
  // Two 32-pixel arms through q (the crossing pixel flips twice).
  EXPECT_GE(diff.size(), 60u);
  // Two arms of 32 pixels make 64; the range leaves a little room for the end points and the
  // crossing pixel.
  EXPECT_LE(diff.size(), 66u);
  // A crosshair at the point it stands on erases and redraws it: still
  // one cross.
  v.m_ptCursor = q;
  v.DrawCrosshair(q.x, q.y);
  EXPECT_EQ(Differences(start, Pixels(v), w), diff);
  // A repaint forgets it: the next one erases nothing.
  v.Invalidate();
  v.PaintStale();
  // The emptied rectangle tells the next DrawCrosshair that the old cross went with the repaint.
  // Otherwise it would XOR a stray one into the fresh picture.
  EXPECT_TRUE(v.m_rcMarker.IsRectEmpty());
  EXPECT_TRUE(Differences(start, Pixels(v), w).empty());
}

TEST_F(OverlayTest, BlipStaysAndOnlyWhenSwitchedOn) {
  COrvaneView& v = View();
  v.Invalidate();
  v.PaintStale();
  const auto start = Pixels(v);
  const int w = v.GetBackBuffer().Width();
  v.m_nBlip = 0;
  v.DrawBlip(100, 100);
  EXPECT_TRUE(Differences(start, Pixels(v), w).empty());
  v.m_nBlip = 1;
  v.DrawBlip(100, 100);
  v.DrawBlip(100, 100);  // not XOR: still there
  const auto diff = Differences(start, Pixels(v), w);
  // Two arms of ten pixels that share their centre make 19.
  EXPECT_GE(diff.size(), 19u);
  for (CPoint d : diff) EXPECT_TRUE((d.x == 100 && std::abs(d.y - 100) <= 5) || (d.y == 100 && std::abs(d.x - 100) <= 5));
  // The centre is plain white even after two drawings, where XOR would have restored the
  // background. The mask ignores the top byte.
  EXPECT_EQ(v.GetBackBuffer().Row(100)[100] & 0xFFFFFF, 0xFFFFFFu);
}

// Switches the extents box and the film box on and off by command and compares with an empty
// picture, to show that the flags alone bring them back on a repaint.
TEST_F(OverlayTest, PersistentOverlaysAreRepaintedWithTheirFlags) {
  COrvaneView& v = View();
  doc_->m_bGridOn = 0;
  v.Invalidate();
  v.PaintStale();
  const auto start = Pixels(v);
  const int w = v.GetBackBuffer().Width();
  // Extents box: a dashed red square around the drawing square.
  v.m_nScaleDen = 10;
  v.m_ptOrigin = CPoint(-40000, 30000);
  v.ExecuteCommand(ID_VIEW_EXTENTS_BOX);
  EXPECT_EQ(v.m_bExtentsBox, 1);
  v.PaintStale();
  std::set<uint32_t> colours;
  for (uint32_t px : Pixels(v)) colours.insert(px);
  bool red = false;
  // Accepts red at either end of the pixel value, so the check does not depend on the byte order
  // of the buffer.
  for (uint32_t px : Pixels(v)) red |= (px & 0xFFFFFF) == 0xFF0000u || (px & 0xFFFFFF) == 0x0000FFu;
  EXPECT_TRUE(red);
  v.ExecuteCommand(ID_VIEW_EXTENTS_BOX);
  v.PaintStale();
  // Returns to the scale the first snapshot was taken at before comparing with it.
  v.m_nScaleDen = 100;
  v.m_ptOrigin = CPoint(-8500, -2500);
  v.Invalidate();
  v.PaintStale();
  EXPECT_TRUE(Differences(start, Pixels(v), w).empty());

  // The film box: shown through View Film Box, gone after the second.
  // Its corner is in document coordinates.
  doc_->m_dOriginX = 300.0;
  doc_->m_dOriginY = -150.0;
  v.SetFilmBox(-8000, -5000, 3000, 1500);
  v.ExecuteCommand(ID_VIEW_FILM_BOX_SHOW);
  EXPECT_EQ(doc_->m_bFilmBox, 1);
  const auto shown = Differences(start, Pixels(v), w);
  ASSERT_FALSE(shown.empty());
  // Left edge: trunc((-300 + 8500) / 15) + trunc(-8000 / 15) = 13; lower
  // corner: -trunc((150 + 2500) / 15) - trunc(-5000 / 15) = 157; 200 by
  // 100 pixels, the outline inside the right and bottom ends.
  bool left = false, top = false;
  for (CPoint d : shown) {
    // The box is 3000 / 15 = 200 by 1500 / 15 = 100 pixels, so its lines are at 13 and 13 + 199 =
    // 212, and at 157 - 100 = 57 and 156. Each quotient is cut on its own: a single division for
    // the lower corner, 2350 / 15, would give 156 instead of 157.
    EXPECT_TRUE(d.x == 13 || d.x == 212 || d.y == 57 || d.y == 156) << d.x << "," << d.y;
    left |= d.x == 13;
    top |= d.y == 57;
  }
  EXPECT_TRUE(left && top);
  v.Invalidate();
  v.PaintStale();
  // A full repaint draws the box again from the stored values, covering as many pixels as the
  // command did.
  EXPECT_EQ(Differences(start, Pixels(v), w).size(), shown.size());
  v.ExecuteCommand(ID_VIEW_FILM_BOX_SHOW);
  v.PaintStale();
  EXPECT_EQ(doc_->m_bFilmBox, 0);
  EXPECT_TRUE(Differences(start, Pixels(v), w).empty());
}

TEST_F(OverlayTest, StepRepeatPreviewOutlinesEveryCopy) {
  Layer(1, RGB(0, 255, 0));
  // Three by two copies, hence the six rectangles expected below. Index 0 stays blank, and the
  // flash refers to entry 1 and sits in the middle of the box from (-8000, -3000) to (-7500,
  // -3400).
  doc_->m_astrStepRepeatExtent = {"", "3,2,1000,800,-8000,-3000,-7500,-3400"};
  doc_->m_astrStepRepeat = {"", "1"};
  COrvaneBeam* b = Flash(1, -7750, -3200);
  b->m_nStepRepeat = 1;
  doc_->m_bGridOn = 0;
  COrvaneView& v = View();
  CRecordingDC dc(CRect(0, 0, 1000, 700));
  v.OnDraw(&dc);
  int rects = 0;
  // Counts by pen colour as well as by name, so other rectangles drawn in the layer's colour are
  // left out.
  for (const DcCall& c : dc.Calls())
    if (c.name == "Rectangle" && c.penColor == RGB(255, 255, 255)) ++rects;
  EXPECT_EQ(rects, 6);
  // In fine mode nothing.
  v.m_nScaleDen = 4000;
  v.SetFineMode(1);
  CRecordingDC fine(CRect(0, 0, 1000, 700));
  v.OnDraw(&fine);
  rects = 0;
  for (const DcCall& c : fine.Calls())
    if (c.name == "Rectangle" && c.penColor == RGB(255, 255, 255)) ++rects;
  EXPECT_EQ(rects, 0);
}

// Plays the user in the dialog: records the values the view filled in, then writes new ones and
// returns the chosen answer. It writes them even when ok is false, so a cancelled run shows
// whether the view ignores them.
class ScriptedGridSnap : public GridSnapDialog {
 public:
  bool Run() override {
    ++runs;
    seenGridX = m_dGridX;
    seenSnap = m_nSnapMode;
    m_dGridX = newGridX;
    m_nSnapMode = 8;
    return ok;
  }
  int runs = 0;
  double seenGridX = 0, newGridX = 0;
  int seenSnap = -1;
  bool ok = true;
};

TEST_F(OverlayTest, DrawingModesStoresTheDialogsSettings) {
  ScriptedGridSnap dlg;
  // The dialog is a local object, so it has to be unregistered again before the test returns.
  SetGridSnapDialog(&dlg);
  COrvaneView& v = View();
  doc_->m_nSnap = 3;
  v.m_dGridX = 100.0;
  dlg.newGridX = 100.0;
  // Painting is brought up to date before the requests are counted, so an earlier one is not
  // mistaken for the command's.
  v.PaintStale();
  const int paints = window_->m_nPaintRequests;
  v.ExecuteCommand(ID_DRAW_DRAWING_MODES);
  EXPECT_EQ(dlg.seenSnap, 3);
  EXPECT_EQ(doc_->m_nSnap, 8);
  EXPECT_EQ(window_->m_nPaintRequests, paints);  // grid unchanged: only the status bar
  dlg.newGridX = 25.0;
  v.ExecuteCommand(ID_DRAW_DRAWING_MODES);
  EXPECT_DOUBLE_EQ(v.m_dGridX, 25.0);
  // A changed pitch has to ask for a repaint, as the grid on screen no longer matches.
  EXPECT_GT(window_->m_nPaintRequests, paints);
  dlg.ok = false;
  dlg.newGridX = 5.0;
  v.ExecuteCommand(ID_DRAW_DRAWING_MODES);
  // The dialog wrote 5.0 but was cancelled, so the pitch from the last accepted run stays.
  EXPECT_DOUBLE_EQ(v.m_dGridX, 25.0);
  SetGridSnapDialog(nullptr);
}

}  // namespace
}  // namespace vorplex
