// The combo boxes, extents panes, coordinate box and selection count the
// view sets on the main frame, and the Info pane names the frame maps.
#include "tests/view/recording_frame.h"
#include "tests/view/view_fixture.h"

namespace vorplex {
namespace {

// The view reports to a RecordingFrame in place of the main frame. Tests change the document, call
// the view's update and read the recorded combos, panes and calls.
class StatusBarTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    SetDocumentFrame(&frame_);
  }
  void TearDown() override {
    // The frame is unhooked before the base class takes the view down, so nothing done during that
    // step can reach it.
    SetDocumentFrame(nullptr);
    ViewTest::TearDown();
  }
  std::string ApertureText() {
    // Cleared first, so that the entries read below come from this update alone. Any count other
    // than one comes back as a text such as "<2 entries>", which makes a failed comparison
    // readable.
    frame_.combos.clear();
    view_->UpdateStatusBar(0);
    const auto e = frame_.Combo(kToolbarAperture, kComboAperture);
    return e.size() == 1 ? e[0] : "<" + std::to_string(e.size()) + " entries>";
  }
  RecordingFrame frame_;
};

TEST_F(StatusBarTest, ApertureComboForms) {
  View();
  doc_->m_nCurrentAperture = 0;
  EXPECT_EQ(ApertureText(), "D10    Round    0.1000 : 0.1000");
  doc_->m_nUnits = 1;
  EXPECT_EQ(ApertureText(), "D10    Round    2.5400 : 2.5400");
  doc_->m_nUnits = 0;
  // The list index is 10 below the D-code, so index 7 shows as D17. An empty shape reads as
  // Undefined, and a Custom one shows its definition only up to the "*".
  doc_->m_nCurrentAperture = 7;
  doc_->m_astrApertureShape[7].clear();
  EXPECT_EQ(ApertureText(), "D17    Undefined");
  doc_->m_astrApertureShape[7] = "Custom";
  doc_->m_astrApertureDefinition[7] = "PADX*1,1,0.5,0,0";
  EXPECT_EQ(ApertureText(), "D17    Custom    PADX");
  doc_->m_nCurrentAperture = 0;
  // A drill tool with the D-code of the current aperture replaces the aperture text. Its numbers
  // are in ten-thousandths of an inch: 350 shows as 0.0350, or times 25.4 as 0.8890 in mm.
  doc_->m_pDrillTools[3].m_nDcode = 10;
  doc_->m_pDrillTools[3].m_dSize = 350;
  doc_->m_pDrillTools[3].m_dComp = 10;
  doc_->m_pDrillTools[3].m_dDepth = 625;
  EXPECT_EQ(ApertureText(), "Tool# 3: 0.0350  C:0.0010  Z:0.0625");
  doc_->m_nUnits = 1;
  EXPECT_EQ(ApertureText(), "Tool# 3: 0.8890  C:0.0254  Z:1.5875");
}

TEST_F(StatusBarTest, LayerUnitsAndSnapCombos) {
  View();
  doc_->m_nCurrentLayer = 4;
  // Only the part after the last slash is shown. With no name at all, the text falls back to the
  // word Layer and the number.
  doc_->m_astrLayerName[4] = "/boards/top copper.gbr";
  view_->UpdateStatusBar(0);
  EXPECT_EQ(frame_.Combo(kToolbarMain, kComboLayer), std::vector<std::string>{"L4: top copper.gbr"});
  EXPECT_EQ(frame_.Combo(kToolbarMain, kComboUnits), std::vector<std::string>{"Inch"});
  doc_->m_astrLayerName[4].clear();
  doc_->m_nUnits = 1;
  view_->UpdateStatusBar(0);
  EXPECT_EQ(frame_.Combo(kToolbarMain, kComboLayer), std::vector<std::string>{"L4: Layer4"});
  EXPECT_EQ(frame_.Combo(kToolbarMain, kComboUnits), std::vector<std::string>{"mm."});
  const char* names[] = {"Off", "Grid", "Auto(Cen+End)", "Center", "CenterLine", "Edge",
                         "End", "Intersection", "Mid", "Object-Center", "Quadrant", "Text-Insert"};
  for (int m = 0; m < 12; ++m) {
    doc_->m_nSnap = m;
    view_->UpdateStatusBar(0);
    EXPECT_EQ(frame_.Combo(kToolbarMain, kComboSnap), std::vector<std::string>{names[m]}) << m;
  }
  // One past the last name in the table: the combo has to stay empty rather than show a wrong
  // entry.
  doc_->m_nSnap = 12;
  view_->UpdateStatusBar(0);
  EXPECT_TRUE(frame_.Combo(kToolbarMain, kComboSnap).empty());
  EXPECT_EQ(frame_.calls.front(), "RefreshLayerTree");
}

TEST_F(StatusBarTest, ExtentsPanesCountShownLayersOnly) {
  Layer(1, RGB(0, 255, 0));
  Layer(2, RGB(255, 0, 0));
  // The flashes are 100 mils across, so those on layer 1 span 0 to 2000 by 0 to 1000 mils, which
  // is 2.000 by 1.000 inch. The one on the hidden layer would stretch both to about 10 inches if
  // it were counted.
  Flash(1, 50, 50);
  Flash(1, 1950, 950);
  Flash(2, 9950, 9950);
  doc_->m_anLayerHidden[2] = 1;
  View();
  view_->UpdateStatusBar(0);
  EXPECT_EQ(frame_.panes[2], "X=2.000");
  EXPECT_EQ(frame_.panes[3], "Y=1.000");
  doc_->m_nUnits = 1;
  view_->UpdateStatusBar(0);
  EXPECT_EQ(frame_.panes[2], "X=50.800");
  EXPECT_EQ(frame_.panes[3], "Y=25.400");
}

TEST_F(StatusBarTest, CoordinateBoxTexts) {
  View();
  struct Case {
    int units;
    double x, y;
    const char* text;
  } cases[] = {
      {0, 1234, -250, "1.3340:-0.2000"},
      {1, 1234, -250, "33.884:-5.080"},
      {0, 32500, -32500, "32.6000:-32.4500"},
      {0, 32501, 0, "Out of Limits!"},
      {1, 0, -32500.5, "Out of Limits!"},
  };
  // The origin is added for display: 1234 + 100 gives 1.3340 and -250 + 50 gives -0.2000. The
  // limit is checked on the board point before that, so 32500 is still accepted although it shows
  // as 32.6000, and -32500.5 is already out.
  doc_->m_dOriginX = 100;
  doc_->m_dOriginY = 50;
  for (const Case& c : cases) {
    doc_->m_nUnits = c.units;
    view_->m_dCursorX = c.x;
    view_->m_dCursorY = c.y;
    view_->UpdateStatusBar(1);
    EXPECT_EQ(frame_.coordinates, c.text);
  }
}

TEST_F(StatusBarTest, SelectionCountInPaneFour) {
  Layer(1, RGB(0, 255, 0));
  COrvaneBeam* a = Flash(1, 0, 0);
  COrvaneBeam* b = Flash(1, 100, 0);
  View();
  view_->m_SelectList.AddTail(a);
  view_->m_SelectList.AddTail(b);
  view_->ShowSelectionCount();
  EXPECT_EQ(frame_.panes[4], "2");
  view_->m_SelectList.RemoveAll();
  view_->ShowSelectionCount();
  // An empty selection clears the pane instead of showing a 0.
  EXPECT_EQ(frame_.panes[4], "");
  view_->SetStatusPane(1, "Pick a point");
  EXPECT_EQ(frame_.panes[1], "Pick a point");
}

TEST_F(StatusBarTest, PaintUpdatesTheBar) {
  View();
  view_->Invalidate();
  // No update is called by hand here; painting the stale area has to fill the bar by itself.
  view_->PaintStale();
  EXPECT_FALSE(frame_.Combo(kToolbarMain, kComboUnits).empty());
}

TEST_F(StatusBarTest, InfoPaneNamesReachTheFramesForwarders) {
  // Calls go through the base class, so its names are the ones used here while the recording frame
  // notes the names they are forwarded to.
  DocumentFrame& f = frame_;
  // Four different values make a swapped argument visible: the point distance line records the
  // first x and the second y, the object distance line the first y and the second x.
  const double p1[2] = {1.5, 2.5}, p2[2] = {3.5, 4.5};
  f.AddInfoLine("Query Object...");
  f.ClearInfoPane();
  f.ShowSelectionInfo();
  f.ShowObjectInfo(3);
  f.ShowPointDistance(p1, p2);
  f.ShowObjectDistance(p1, p2);
  f.ShowNetInfo(12.5);
  const std::vector<std::string> want = {"SetInfoCaption Query Object...",
                                         "ClearInfo",
                                         "ShowObjectSummary",
                                         "ShowObjectInfo 3",
                                         "ShowDistanceInfo 1.500000 4.500000",
                                         "ShowObjectDistanceInfo 2.500000 3.500000",
                                         "ShowNetInfo 12.500000"};
  EXPECT_EQ(frame_.calls, want);
}

}  // namespace
}  // namespace vorplex
