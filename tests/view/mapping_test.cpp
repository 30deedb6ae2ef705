// View state: construction from the profile, the world-device mapping in
// both modes, the active view, Zoom All and the view-state stack, and the
// layer list parser.
#include <cmath>

#include "tests/view/view_fixture.h"

namespace vorplex {
namespace {

// Adds nothing to ViewTest but a suite name. The tests share one model: the origin is the world
// point, in mils, at the upper left pixel; m_nScaleNum / m_nScaleDen is the number of mils to a
// pixel; and world y grows upward while device y grows downward.
class MappingTest : public ViewTest {};

TEST_F(MappingTest, DefaultProfileGivesScaleAndOrigin) {
  COrvaneView& v = View();
  EXPECT_EQ(v.m_nScaleNum, 1500);
  EXPECT_EQ(v.m_nScaleDen, 100);
  EXPECT_EQ(v.m_ptOrigin, CPoint(-8500, -2500));
  EXPECT_EQ(v.m_ptViewportOrg, CPoint(0, 0));
  EXPECT_EQ(v.m_bFineMode, 0);
  ASSERT_EQ(v.GetViewStack().size(), 1u);
  // The first two fields are the origin, the third the scale's numerator and the sixth its
  // denominator: 1500 / 100, or 15 mils a pixel.
  EXPECT_EQ(v.GetViewStack()[0], "-8500,-2500,1500,0,0,100,0,0,0");
  EXPECT_EQ(v.m_ptPrintWindowOrg, v.m_ptOrigin);
  EXPECT_EQ(v.m_ptGridRef, v.m_ptOrigin);
  EXPECT_EQ(v.m_nPrintWindowExt, 1500);
  EXPECT_EQ(v.m_nCurrentLast, 1);
  EXPECT_EQ(v.m_nRepeat, 1);
  EXPECT_EQ(v.m_nBlip, 1);
  EXPECT_EQ(v.m_nOrtho, 0);
}

TEST_F(MappingTest, OriginFromProfileTruncatesTowardZero) {
  // Written before View(), because the origin is taken from the profile when the view is
  // constructed.
  WriteProfileString("PrefGeneral", "XVal", "33.5005");
  WriteProfileString("PrefGeneral", "YVal", "30.0");
  COrvaneView& v = View();
  // x: -trunc(1000.5) - 1000; y: -trunc(-2500) + 5000.
  EXPECT_EQ(v.m_ptOrigin, CPoint(-2000, 7500));
}

TEST_F(MappingTest, GridPitchFromProfile) {
  // A zero pitch, written as 0 or 0.0, is replaced by 100 on its own axis, and the other axis
  // keeps its value.
  struct Case {
    const char* gx;
    const char* gy;
    double wantX, wantY;
  } cases[] = {{"0", "25", 100.0, 25.0}, {"25", "0", 25.0, 100.0}, {"12.5", "0.0", 12.5, 100.0}};
  for (const Case& c : cases) {
    WriteProfileString("DrawSettings", "GX", c.gx);
    WriteProfileString("DrawSettings", "GY", c.gy);
    COrvaneView& v = View();
    EXPECT_DOUBLE_EQ(v.m_dGridX, c.wantX) << c.gx;
    EXPECT_DOUBLE_EQ(v.m_dGridY, c.wantY) << c.gy;
  }
  // Read again after the preference dialogs change them.
  WriteProfileString("DrawSettings", "GX", "50");
  WriteProfileInt("PrefGeneral", "Current", 0);
  // Reloads into the existing view, without constructing it again.
  view_->LoadDrawSettings();
  EXPECT_DOUBLE_EQ(view_->m_dGridX, 50.0);
  EXPECT_EQ(view_->m_nCurrentLast, 0);
}

TEST_F(MappingTest, FarPointClampsOnlyItsAxis) {
  COrvaneView& v = View();
  // At 15 mils a pixel, 150 mils below the origin is 10 pixels down. The far x stops at 32500,
  // inside the range of a 16-bit coordinate, and leaves y exact.
  const CPoint right = v.WorldToDevice(1.0e9, -2500.0 - 15.0 * 10);
  EXPECT_EQ(right.x, 32500);
  EXPECT_EQ(right.y, 10);
  const CPoint below = v.WorldToDevice(-8500.0 + 15.0 * 20, 1.0e9);
  EXPECT_EQ(below.x, 20);
  // A huge world y lies far above the window, so the device value is clamped on the negative side.
  EXPECT_EQ(below.y, -32500);
  const CPoint left = v.WorldToDevice(-1.0e9, -1.0e9);
  EXPECT_EQ(left, CPoint(-32500, 32500));
}

TEST_F(MappingTest, DeviceWorldRoundTripWithinAPixel) {
  COrvaneView& v = View();
  const CPoint points[] = {{0, 0}, {1, 1}, {999, 699}, {-7, 13}, {500, 350}, {123, 456}};
  for (int mode = 0; mode < 2; ++mode) {
    if (mode == 1) {
      // 1500 / 4000 is 0.375 mil a pixel, finer than the whole mils an integer origin can hold
      // outside fine mode.
      v.m_nScaleDen = 4000;
      v.SetFineMode(1);
      // Set after the switch, which would otherwise move it into m_ptFineOffset and leave the
      // origin at zero. The mapping has to add both.
      v.m_ptOrigin = CPoint(37, -91);  // not yet folded into the offset
    }
    for (CPoint p : points) {
      // The result is left in m_dWorldX and m_dWorldY, so it has to be used before the next
      // conversion overwrites it.
      v.DeviceToWorld(p.x, p.y);
      const CPoint back = v.WorldToDevice(v.m_dWorldX, v.m_dWorldY);
      EXPECT_LE(std::abs(back.x - p.x), 1) << "mode " << mode << " x " << p.x;
      EXPECT_LE(std::abs(back.y - p.y), 1) << "mode " << mode << " y " << p.y;
    }
  }
}

TEST_F(MappingTest, FineModeOnAndOffKeepsPointsAndOrigin) {
  COrvaneView& v = View();
  // Gives 0.75 mil a pixel, which is also the distance a point may shift when the mode changes.
  v.m_nScaleDen = 2000;
  v.m_ptOrigin = CPoint(1234, -5678);
  const CPoint before = v.m_ptOrigin;
  std::vector<std::pair<double, double>> world;
  const CPoint points[] = {{0, 0}, {10, 20}, {999, 699}};
  for (CPoint p : points) {
    // The world positions are recorded before the switch, to be compared with the same pixels
    // afterwards.
    v.DeviceToWorld(p.x, p.y);
    world.emplace_back(v.m_dWorldX, v.m_dWorldY);
  }
  v.SetFineMode(1);
  EXPECT_EQ(v.m_bFineMode, 1);
  // Fine mode counts in tenths of a mil, so the numerator grows tenfold; the old origin moves into
  // the offset and the origin restarts at zero.
  EXPECT_EQ(v.m_nScaleNum, 15000);
  EXPECT_EQ(v.m_ptFineOffset, before);
  EXPECT_EQ(v.m_ptOrigin, CPoint(0, 0));
  const double pixel = 1500.0 / 2000.0;
  for (size_t i = 0; i < world.size(); ++i) {
    v.DeviceToWorld(points[i].x, points[i].y);
    EXPECT_NEAR(v.m_dWorldX, world[i].first, pixel);
    EXPECT_NEAR(v.m_dWorldY, world[i].second, pixel);
  }
  // The value 2 switches fine mode off, which brings the offset back as the origin and divides the
  // numerator by ten.
  v.SetFineMode(2);
  EXPECT_EQ(v.m_bFineMode, 0);
  EXPECT_EQ(v.m_nScaleNum, 1500);
  EXPECT_EQ(v.m_ptOrigin, before);
  v.SetFineMode(3);  // neither on nor off
  EXPECT_EQ(v.m_bFineMode, 0);
  EXPECT_EQ(v.m_ptOrigin, before);
}

TEST_F(MappingTest, ScreenMappingOfADeviceContext) {
  COrvaneView& v = View();
  CRecordingDC dc(CRect(0, 0, 1000, 700));
  v.ApplyScreenMapping(&dc);
  EXPECT_EQ(dc.GetMapMode(), MM_ISOTROPIC);
  EXPECT_EQ(dc.GetWindowOrg(), v.m_ptOrigin);
  // The negative height is what makes world y grow upward on the device.
  EXPECT_EQ(dc.GetWindowExt(), CSize(1500, -1500));
  EXPECT_EQ(dc.GetViewportExt(), CSize(100, 100));
  // The context's mapping and the view's agree.
  CPoint p(-8500 + 1500, -2500 - 3000);
  dc.LPtoDP(&p);
  EXPECT_EQ(p, v.WorldToDevice(-8500 + 1500, -2500 - 3000));
}

// A view that offers the common services but is not a COrvaneView. The empty overrides are there
// so that it can be instantiated.
class OtherView : public OrvaneViewServices {
 public:
  COrvaneDoc* GetDocument() const override { return nullptr; }
  void ZoomAll() override {}
  void ZoomFilmBox() override {}
  void ToggleDcodeHighlight() override {}
  void BeginPlungePointPick() override {}
  void BeginRetractPointPick() override {}
  void LoadDrawSettings() override {}
  void TurnLayerOff(int) override {}
  void TurnLayerOn(int) override {}
  void ShowOnlyLayer(int) override {}
  void HighlightNet(int) override {}
  void ShowDrcErrorAt(const double*) override {}
  void RunPcbSalesQuote() override {}
  void RunStatusReport() override {}
  void RunXYReport() override {}
  void UpdateStatusBar() override {}
  void ApplyRoutPathSettings() override {}
  void ToggleRoutDirection() override {}
  void CancelRoutPathEdit() override {}
};

TEST_F(MappingTest, ActiveViewLookup) {
  SetActiveOrvaneView(nullptr);
  EXPECT_EQ(GetActiveOrvaneView(), nullptr);  // no document window
  EXPECT_EQ(GetActiveCOrvaneView(), nullptr);
  OtherView other;
  SetActiveOrvaneView(&other);  // a window showing another kind of view
  EXPECT_EQ(GetActiveOrvaneView(), &other);
  // The general lookup finds the other view, while the typed one gives null instead of treating it
  // as a COrvaneView.
  EXPECT_EQ(GetActiveCOrvaneView(), nullptr);
  COrvaneView& v = View();
  v.OnActivateView(true);
  EXPECT_EQ(GetActiveCOrvaneView(), &v);
  // Activating the view makes its document the active one as well.
  EXPECT_EQ(GetActiveOrvaneDoc(), doc_.get());
  v.OnActivateView(false);
  EXPECT_EQ(GetActiveOrvaneView(), nullptr);
  v.OnActivateView(true);
  // Destroying the active view must clear the registration, or the lookup would return a dangling
  // pointer. From here on v no longer refers to a live view.
  view_.reset();  // the window closes
  EXPECT_EQ(GetActiveOrvaneView(), nullptr);
  // The active document is global state, so it is cleared before the fixture's document goes away.
  SetActiveOrvaneDoc(nullptr);
}

TEST_F(MappingTest, ZoomAllFitsAndCentres) {
  struct Case {
    CRect extents;
    int wantDen;
    CPoint wantOrigin;
  } cases[] = {
      // 2,000 x 1,000 mils in 1000 x 700: 0.5 px a mil, 100 px above and below.
      {CRect(0, 0, 2000, 1000), 750, CPoint(0, 1200)},
      // 200 x 100 mils: 1500 / 7500 is 0.2 mil a pixel, not 0.
      {CRect(0, 0, 200, 100), 7500, CPoint(0, 120)},
      // Taller than wide: centred sideways.
      {CRect(-500, -500, 500, 1500), 525, CPoint(-1428, 1500)},
  };
  for (const Case& c : cases) {
    // A new view for each case brings back the starting scale and a stack of one entry, which the
    // size of 2 below relies on.
    COrvaneView& v = View();
    Flash(1, 0, 0);
    // Sets the extents by hand, so the fit follows this rectangle and not the small flash. The
    // bottom member holds the larger y.
    doc_->m_aLayerExtents[1] = c.extents;
    Layer(1, RGB(0, 255, 0));
    v.ZoomAll();
    // In the first case 2000 mils over 1000 pixels is 2 mils a pixel, hence 750; the spare 100
    // pixels are 200 mils, so the top is 1200. In the third, 2000 mils over 700 pixels gives 525;
    // the width takes 350 pixels, and 325 spare ones on the left are about 928 mils: -500 - 928 =
    // -1428.
    EXPECT_EQ(v.m_nScaleDen, c.wantDen);
    EXPECT_EQ(v.m_nScaleNum, 1500);
    EXPECT_EQ(v.m_ptOrigin, c.wantOrigin);
    EXPECT_EQ(v.m_bFineMode, 0);
    EXPECT_EQ(v.GetViewStack().size(), 2u);
    // The cursor goes to the centre of the client area, on the screen.
    ASSERT_FALSE(window_->m_cursorMoves.empty());
    // The centre of the 1000 by 700 client area is (500, 350); the client area itself starts at
    // (100, 50) on the screen.
    EXPECT_EQ(window_->m_cursorMoves.back(), CPoint(100 + 500, 50 + 350));
    EXPECT_TRUE(v.HasStaleArea());
    doc_->ClearObjects();
  }
  // The first case's board lies 100 pixels from the top and the bottom.
  COrvaneView& v = View();
  Flash(1, 0, 0);
  doc_->m_aLayerExtents[1] = CRect(0, 0, 2000, 1000);
  v.ZoomAll();
  EXPECT_EQ(v.WorldToDevice(0, 1000), CPoint(0, 100));
  EXPECT_EQ(v.WorldToDevice(2000, 0), CPoint(1000, 600));
}

TEST_F(MappingTest, ZoomAllOnEmptyOrFlatDocumentDoesNothing) {
  COrvaneView& v = View();
  // With no objects there is nothing to fit, so neither the scale nor the stack changes.
  v.ZoomAll();
  EXPECT_EQ(v.m_nScaleDen, 100);
  EXPECT_EQ(v.GetViewStack().size(), 1u);
  Flash(1, 0, 0);
  // Has width but no height. It is refused just like an empty document, although an object exists.
  doc_->m_aLayerExtents[1] = CRect(0, 0, 2000, 0);
  v.ZoomAll();
  EXPECT_EQ(v.m_nScaleDen, 100);
  EXPECT_EQ(v.m_ptOrigin, CPoint(-8500, -2500));
  EXPECT_TRUE(window_->m_cursorMoves.empty());
}

TEST_F(MappingTest, FirstPaintAfterImportZoomsAll) {
  COrvaneView& v = View();
  Layer(1, RGB(0, 255, 0));
  Flash(1, 0, 0);
  doc_->m_aLayerExtents[1] = CRect(0, 0, 2000, 1000);
  // Two extra states make the stack three deep, so a final size of 1 shows that the paint emptied
  // it.
  v.PushViewState();
  v.PushViewState();
  doc_->m_bZoomAllPending = 1;
  // PaintStale works on the stale area, so the view has to be invalidated for the pending zoom to
  // be noticed.
  v.Invalidate();
  v.PaintStale();
  EXPECT_EQ(doc_->m_bZoomAllPending, 0);
  EXPECT_EQ(v.m_nScaleDen, 750);
  ASSERT_EQ(v.GetViewStack().size(), 1u);  // emptied, then the new state
  EXPECT_EQ(v.GetViewStack()[0], "0,1200,1500,0,0,750,0,0,0");
  // The repaint the zoom asked for ran in the same paint: the board shows.
  EXPECT_FALSE(v.HasStaleArea());
  const CPoint c = v.WorldToDevice(0, 0);
  // At 2 mils a pixel this point is 20 mils right of and above the flash's centre, still inside
  // the pad.
  EXPECT_EQ(v.GetBackBuffer().GetPixel(c.x + 10, c.y - 10), RGB(0, 255, 0));
}

TEST_F(MappingTest, ParseSelectFilterCases) {
  struct Case {
    const char* text;
    int size;
    int result;
    std::vector<int> allowed;  // the entries that are 1
  } cases[] = {
      {"", 51, 1, {}},  // all: checked below
      {"10,20-25", 1003, 1, {10, 20, 21, 22, 23, 24, 25}},
      {"5-3", 51, 1, {3, 4, 5}},
      {"60", 51, 1, {}},
      {"0", 51, 0, {}},
      {"1, 3 ,5-7", 51, 1, {1, 3, 5, 6, 7}},
  };
  for (const Case& c : cases) {
    // Filled with -1, so entries that the parser fails to write do not pass for allowed ones.
    std::vector<int> table(static_cast<size_t>(c.size), -1);
    // The result does not tell whether an entry was allowed: 60 lies outside the table and still
    // gives 1 with nothing set, whereas 0 gives 0.
    EXPECT_EQ(ParseSelectFilter(c.text, table.data(), c.size), c.result) << c.text;
    if (std::string(c.text).empty()) {
      for (int v : table) EXPECT_EQ(v, 1);
      continue;
    }
    std::vector<int> got;
    for (int i = 0; i < c.size; ++i)
      if (table[static_cast<size_t>(i)] == 1) got.push_back(i);
    EXPECT_EQ(got, c.allowed) << c.text;
  }
  // Exclusions only: everything else is allowed.
  std::vector<int> t(1003, -1);
  EXPECT_EQ(ParseSelectFilter("!10", t.data(), 1003), 1);
  EXPECT_EQ(t[10], 0);
  EXPECT_EQ(t[11], 1);
  EXPECT_EQ(t[0], 1);
  // The same table is used again, which works because a call rewrites the entries in its range
  // instead of adding to the old ones.
  EXPECT_EQ(ParseSelectFilter("!10,!30-65", t.data(), 1003), 1);
  for (int i = 0; i < 1003; ++i) EXPECT_EQ(t[static_cast<size_t>(i)], (i == 10 || (i >= 30 && i <= 65)) ? 0 : 1) << i;
  // A list mixing both starts from none allowed.
  EXPECT_EQ(ParseSelectFilter("5-8,!6", t.data(), 51), 1);
  for (int i = 0; i < 51; ++i) EXPECT_EQ(t[static_cast<size_t>(i)], (i == 5 || i == 7 || i == 8) ? 1 : 0) << i;
}

TEST_F(MappingTest, PrintScaleFactorIsChecked) {
  COrvaneView& v = View();
  Layer(1, RGB(0, 255, 0));
  Flash(1, 0, 0);
  doc_->m_nPrintScale = 1;
  doc_->m_nPrintColor = 1;
  struct Case {
    const char* factor;
    bool refused;
  } cases[] = {{"0.05", true}, {"0.1", false}, {"1.0", false}, {"abc", true}};
  // The factor is read from the profile at drawing time, so one view serves all the cases. The
  // limit 0.1 is itself accepted, and text that is not a number is refused.
  for (const Case& c : cases) {
    WriteProfileString("PrintSettings", "ScaleFactor", c.factor);
    // Drops the messages of the previous case, so that the count below belongs to this one.
    host_.shown.clear();
    CRecordingDC dc(CRect(0, 0, 4000, 4000));
    dc.SetPrinting(true);
    dc.SetResolution(600, 600);
    v.m_ptPrintWindowOrg = CPoint(-1000, 1000);
    v.OnDraw(&dc);
    const std::vector<std::string> msgs = host_.Messages();
    if (c.refused) {
      ASSERT_EQ(msgs.size(), 1u) << c.factor;
      EXPECT_EQ(msgs[0], "Invalid Scale Factor!\n\nScale Factor Must be Numberic and Greater than 0.1\nPlease change");
      // Refusal comes before any drawing: the message is shown and no shape reaches the printer.
      EXPECT_TRUE(ShapeColours(dc).empty());
    } else {
      EXPECT_TRUE(msgs.empty()) << c.factor;
      EXPECT_EQ(dc.GetWindowExt(), CSize(1000, -1000));
      const double f = std::atof(c.factor);
      // A window of 1000 mils is one inch and maps to 600 pixels times the factor, so 0.1 prints
      // an inch on 60 pixels.
      EXPECT_EQ(dc.GetViewportExt(), CSize(static_cast<int>(600 * f), static_cast<int>(600 * f)));
      EXPECT_EQ(ShapeColours(dc).size(), 1u);
    }
    // The wait cursor must be released on the refused path as well as on the normal one.
    EXPECT_EQ(host_.waitCursorDepth, 0);
  }
}

}  // namespace
}  // namespace vorplex
