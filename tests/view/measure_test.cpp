// Measure, Query, Query Net and Status over a headless view: the clicks
// and moves the click handler and pointer tracking hand over, the Info
// pane calls, the back buffer and the Status dialog's figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <cstdio>
#include <memory>

#include "resources/cursors.h"
#include "tests/view/function_fixture.h"
#include "view/statusdlg.h"

namespace vorplex {
namespace {

// The Info pane calls with both points in full.
class PointFrame : public RecordingFrame {
 public:
  // Copies the four coordinates out at once as {ax, ay, bx, by}, so the record does not depend on
  // the caller's buffers. Nothing is added to calls, which is why checks on calls.back() see the
  // last caption or clear call and not a distance.
  void ShowDistanceInfo(const double* a, const double* b) override {
    distances.push_back({a[0], a[1], b[0], b[1]});
  }
  void ShowObjectDistanceInfo(const double* a, const double* b) override {
    objectDistances.push_back({a[0], a[1], b[0], b[1]});
  }
  std::vector<std::array<double, 4>> distances, objectDistances;
};

// Fixture for the inspect commands: a view at a known scale, with PointFrame in place as the frame
// that receives the Info pane calls.
class Inspect : public FunctionTest {
 protected:
  void SetUp() override {
    FunctionTest::SetUp();
    // The frame is in place before the view is activated, so any pane call from then on lands in
    // points_.
    SetDocumentFrame(&points_);
    COrvaneView& v = FnView();
    // World (0, 0) at client (333, 333), 15 mils a pixel.
    v.m_ptOrigin = CPoint(-5000, 5000);
    v.OnActivateView(true);
    v.Invalidate();
    // Paints once up front, so the first Pixels() snapshot of a test holds a finished picture to
    // compare with.
    v.PaintStale();
  }
  // The active document is cleared first, while the base fixture has not yet taken its own objects
  // down.
  void TearDown() override {
    SetActiveOrvaneDoc(nullptr);
    FunctionTest::TearDown();
  }
  COrvaneView& V() { return *view_; }
  // A click at a world point (mils), as the click handler hands it over.
  void Click(double x, double y) { V().DoMeasureQuery(V().WorldToDevice(x, y), x, y); }
  // Hands over the pointer both ways: the device point is rounded to whole pixels, the world point
  // stays exact. At 15 mils a pixel that difference matters, since the tests expect exact lengths
  // such as 500.
  void Move(double x, double y) {
    const CPoint d = V().WorldToDevice(x, y);
    V().TrackMeasureLine(d.x, d.y, x, y);
  }
  // Distance from the first point to the second; {0, 0, 300, 400} gives 500.
  static double Length(const std::array<double, 4>& p) { return std::hypot(p[2] - p[0], p[3] - p[1]); }
  // Returns a copy, so a test can hold it as a snapshot and compare it with a later one.
  std::vector<std::string> Calls() const { return points_.calls; }
  PointFrame points_;
};

// Runs each inspect command on top of a running selection and checks that the selection state is
// gone and the command's own first step is set.
TEST_F(Inspect, CommandsStartTheirStepsWithTheirTitles) {
  struct Case {
    int command, step;
    const char* title;
  };
  const Case cases[] = {{32797, 1, "Measure: Point to Point..."},
                        {32967, 4, "Measure: Object to Object..."},
                        {32798, 3, "Query Object..."},
                        {33257, 6, "Query Netlist..."}};
  Flash(1, 0, 0);
  for (const Case& c : cases) {
    V().ExecuteCommand(32823);  // a running selection is cancelled first
    ASSERT_EQ(V().m_nSelectStep, 3);
    // Drops what the selection command reported, so the calls checked below come from the inspect
    // command.
    points_.calls.clear();
    ASSERT_TRUE(V().ExecuteCommand(c.command));
    EXPECT_EQ(V().m_nInspectStep, c.step) << c.command;
    EXPECT_EQ(V().m_nSelectStep, 0);
    EXPECT_EQ(V().m_nFunction, 0);
    EXPECT_EQ(V().m_nLastFunction, 0);
    EXPECT_TRUE(V().m_CandidateList.IsEmpty());
    // Guards the index below: with fewer than two calls, size() - 2 would wrap round. The order
    // matters too, as a clear after the caption would wipe the title.
    ASSERT_GE(points_.calls.size(), 2u);
    EXPECT_EQ(points_.calls[points_.calls.size() - 2], "ClearInfo");
    EXPECT_EQ(points_.calls.back(), std::string("SetInfoCaption ") + c.title);
  }
}

TEST_F(Inspect, QueryCommandsShowTheQueryCursorAtOnce) {
  for (int command : {32798, 33257}) {
    // Set to another shape before each command, so a command that leaves the cursor alone fails
    // the check.
    window_->m_nCursorShape = res::kCursorPan;
    ASSERT_TRUE(V().ExecuteCommand(command));
    EXPECT_EQ(window_->m_nCursorShape, res::kCursorQuery) << command;
  }
}

// Follows one measurement through both clicks, then a second one that is cancelled halfway,
// comparing the back buffer with the first snapshot wherever the line should be gone.
TEST_F(Inspect, PointToPointFollowsTheMouseKeepsTheFiguresAndErasesOnTheNextStart) {
  const std::vector<uint32_t> before = Pixels(V());
  V().OnMeasurePointToPoint();
  Click(0, 0);
  EXPECT_EQ(V().m_nInspectStep, 2);
  Move(300, 400);
  Move(600, 800);
  ASSERT_EQ(points_.distances.size(), 2u);
  EXPECT_DOUBLE_EQ(Length(points_.distances[0]), 500.0);
  // The second move is measured from the first click, not from the previous move, which would give
  // 500 again.
  EXPECT_DOUBLE_EQ(Length(points_.distances[1]), 1000.0);
  EXPECT_NE(Pixels(V()), before);  // the rubber line
  Click(900, 1200);
  EXPECT_EQ(V().m_nInspectStep, 1);
  // The second click reports once more itself, so two moves and a click make three records; (900,
  // 1200) is 1500 from the start.
  ASSERT_EQ(points_.distances.size(), 3u);
  EXPECT_DOUBLE_EQ(Length(points_.distances[2]), 1500.0);
  // The figures stay: nothing clears the pane after the second click.
  EXPECT_NE(points_.calls.back(), "ClearInfo");
  const std::vector<uint32_t> withLine = Pixels(V());
  EXPECT_NE(withLine, before);
  // The next first click erases the old line.
  Click(-500, -500);
  EXPECT_EQ(Pixels(V()), before);
  EXPECT_EQ(points_.calls.back(), "SetInfoCaption Measure: Point to Point...");
  // Leaves a rubber line standing in the middle of a measurement, so the cancel has something to
  // erase.
  Move(-200, -100);
  V().OnCancelFunction();
  EXPECT_EQ(Pixels(V()), before);
  EXPECT_EQ(V().m_nInspectStep, 0);
}

// The second pick must differ from the first object. Both flashes are 100 mils wide, so a covers x
// -50..50 and b -30..70, and their distance is zero.
TEST_F(Inspect, SameObjectTwiceDoesNothingAndAnOverlappingOneTouches) {
  COrvaneBeam* a = Flash(1, 0, 0);
  COrvaneBeam* b = Flash(1, 20, 0);  // overlaps a
  V().OnMeasureObjectToObject();
  Click(0, 0);
  ASSERT_EQ(V().m_nInspectStep, 5);
  ASSERT_EQ(doc_->m_listHighlight.GetCount(), 1);
  ASSERT_EQ(doc_->m_listHighlight.GetHead(), a);
  // a again, picked from elsewhere on it.
  Click(-40, 0);
  EXPECT_EQ(V().m_nInspectStep, 5);
  // The object already listed is not added a second time, and the step stays at 5 to wait for
  // another one.
  EXPECT_EQ(doc_->m_listHighlight.GetCount(), 1);
  EXPECT_TRUE(points_.objectDistances.empty());
  // The same point again picks the next object under it.
  Click(-40, 0);
  // An accepted second object completes the measurement and goes back to step 4, ready for the
  // next first pick.
  EXPECT_EQ(V().m_nInspectStep, 4);
  ASSERT_EQ(doc_->m_listHighlight.GetCount(), 2);
  EXPECT_EQ(doc_->m_listHighlight.GetTail(), b);
  ASSERT_EQ(points_.objectDistances.size(), 1u);
  EXPECT_EQ(points_.objectDistances[0], (std::array<double, 4>{0, 0, 0, 0}));  // "Objects Touch!"
  // Touching objects have no line between them, so the stored end point is zero and the line
  // rectangle stays null.
  EXPECT_EQ(V().m_dMeasureX1, 0.0);
  EXPECT_TRUE(V().m_rcMeasureLine.IsRectNull());
}

// Closest distances of two round flashes, a flash and a trace, and two
// traces (100-mil apertures, mils).
TEST_F(Inspect, ClosestDistancesEqualHandValues) {
  struct Case {
    const char* name;
    // Makes the two objects about (ox, 0).
    std::function<void(int ox)> make;
    double firstX, firstY, secondX, secondY;  // the two clicks, relative
    double distance;
  };
  // Each distance is the gap between centres or centre lines less a 50-mil radius at both ends:
  // 300 - 100 = 200 for two flashes, 200 - 100 = 100 for flash and trace. The mixed pair runs in
  // both orders, since the object clicked first may take another path than the second.
  const Case cases[] = {
      {"flash-flash", [this](int ox) { Flash(1, ox, 0), Flash(1, ox + 300, 0); }, 0, 0, 300, 0, 200.0},
      {"flash-trace", [this](int ox) { Flash(1, ox, 0), Track(1, ox + 200, -100, ox + 200, 100); }, 0, 0, 200, 0,
       100.0},
      {"trace-flash", [this](int ox) { Track(1, ox + 200, -100, ox + 200, 100), Flash(1, ox, 0); }, 200, 0, 0, 0,
       100.0},
      {"trace-trace", [this](int ox) { Track(1, ox, 0, ox + 400, 0), Track(1, ox, 300, ox + 400, 300); }, 200, 0,
       200, 300, 200.0},
  };
  int ox = -12000;
  for (const Case& c : cases) {
    // Earlier objects stay in the document, so each case moves 5000 mils on (-7000, -2000, 3000,
    // 8000). The cases are at most about 500 mils wide, so a click cannot catch a neighbour's
    // objects.
    ox += 5000;
    c.make(ox);
    points_.objectDistances.clear();
    V().OnMeasureObjectToObject();
    Click(ox + c.firstX, c.firstY);
    Click(ox + c.secondX, c.secondY);
    ASSERT_EQ(points_.objectDistances.size(), 1u) << c.name;
    EXPECT_NEAR(Length(points_.objectDistances[0]), c.distance, 1e-6) << c.name;
    // The view keeps the same first point that it gave the pane, so line and figures agree.
    EXPECT_EQ(V().m_dMeasureX1, points_.objectDistances[0][0]) << c.name;
    EXPECT_FALSE(V().m_rcMeasureLine.IsRectNull()) << c.name;
    // Ends the measurement and its line before the next case makes new objects.
    V().OnCancelFunction();
  }
}

// Checks that a finished line survives a repaint and is still erased exactly by a cancel after it.
TEST_F(Inspect, CancelAfterObjectToObjectLeavesTheBackBufferAsBefore) {
  Flash(1, 0, 0);
  Flash(1, 400, 300);
  // The snapshot must already contain both flashes; otherwise the later comparison would differ by
  // the objects themselves.
  V().Invalidate();
  V().PaintStale();
  const std::vector<uint32_t> before = Pixels(V());
  V().OnMeasureObjectToObject();
  Click(0, 0);
  Click(400, 300);
  ASSERT_EQ(points_.objectDistances.size(), 1u);
  // The centres are hypot(400, 300) = 500 apart, less two 50-mil radii.
  EXPECT_NEAR(Length(points_.objectDistances[0]), 400.0, 1e-6);
  EXPECT_NE(Pixels(V()), before);
  // A repaint in step 4 draws the line again.
  V().Invalidate();
  V().PaintStale();
  EXPECT_FALSE(V().m_rcMeasureLine.IsRectNull());
  V().OnCancelFunction();
  // The repaint has to draw the line exactly once. Since drawing it inverts pixels, a missing or
  // doubled line would make the cancel leave a trace here.
  EXPECT_EQ(Pixels(V()), before);
  EXPECT_TRUE(doc_->m_listHighlight.IsEmpty());
  EXPECT_NE(std::find(points_.calls.begin(), points_.calls.end(), "ClearInfo"), points_.calls.end());
}

// A query takes the one member that was hit, not its whole group, and moves the current layer and
// aperture to that member's.
TEST_F(Inspect, QueryOnATextGroupMemberListsItAndMakesItsLayerAndApertureCurrent) {
  Layer(3, RGB(255, 0, 0));
  doc_->m_astrApertureShape[4] = "Round";
  doc_->m_pApertureSize[4].x = doc_->m_pApertureSize[4].y = 200;
  COrvaneBeam* head = Track(3, -300, 0, -200, 0);
  head->m_nGroup = kGroupHead;
  COrvaneBeam* member = Flash(3, 500, 500);
  member->m_nGroup = kGroupMember;
  // D-code 14 belongs to aperture index 4, as D-codes start at 10; the check on the current
  // aperture below relies on this.
  member->m_nDcode = 14;
  // Layer and aperture start at values other than the member's, so the checks below show that the
  // click changed them.
  doc_->m_nCurrentLayer = 1;
  doc_->m_nCurrentAperture = 0;
  V().OnQuery();
  Click(500, 500);
  // The step does not move on after a hit, so further objects can be queried without starting the
  // command again.
  EXPECT_EQ(V().m_nInspectStep, 3);
  ASSERT_EQ(doc_->m_listHighlight.GetCount(), 1);
  EXPECT_EQ(doc_->m_listHighlight.GetHead(), member);
  EXPECT_EQ(doc_->m_nCurrentLayer, 3);
  EXPECT_EQ(doc_->m_nCurrentAperture, 4);
  const auto calls = Calls();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "SetInfoCaption Query Object..."), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "ShowObjectInfo 0"), calls.end());
  // Empty space picks nothing and keeps the list.
  Click(5000, 5000);
  EXPECT_EQ(doc_->m_listHighlight.GetCount(), 1);
}

// One click on any object of a net lists the whole net; an object without a net must leave list,
// pane, layer and aperture alone.
TEST_F(Inspect, QueryNetListsTheNetLengthAndNetMinusOneChangesNothing) {
  COrvaneBeam* a = Track(1, 0, 0, 1000, 0);
  COrvaneBeam* b = Track(1, 1000, 0, 1000, 2000);
  COrvaneBeam* pad = Flash(1, 3000, 3000);
  COrvaneBeam* loose = Flash(1, -3000, -3000);
  // The pad is on the net but adds no length: three objects are listed, while the length comes
  // from the two tracks. The loose flash keeps its net of -1.
  a->m_nNet = b->m_nNet = pad->m_nNet = 7;
  V().OnQueryNet();
  // Net -1: nothing changes.
  const std::vector<std::string> callsBefore = Calls();
  const int layer = doc_->m_nCurrentLayer, aperture = doc_->m_nCurrentAperture;
  (void)loose;
  Click(-3000, -3000);
  EXPECT_EQ(Calls(), callsBefore);
  EXPECT_TRUE(doc_->m_listHighlight.IsEmpty());
  EXPECT_EQ(doc_->m_nCurrentLayer, layer);
  EXPECT_EQ(doc_->m_nCurrentAperture, aperture);
  Click(3000, 3000);
  EXPECT_EQ(V().m_nInspectStep, 6);
  EXPECT_EQ(doc_->m_listHighlight.GetCount(), 3);
  // Counts exact matches over the whole record, so a result of 1 also shows that the call was not
  // repeated.
  auto shown = [this](const char* call) {
    const auto calls = Calls();
    return std::count(calls.begin(), calls.end(), call);
  };
  EXPECT_EQ(shown("ShowNetInfo 3.000000"), 1);  // 1,000 + 2,000 mils
  EXPECT_EQ(doc_->m_nCurrentLayer, 1);
  EXPECT_EQ(doc_->m_nCurrentAperture, 0);
  doc_->m_nUnits = 1;
  Click(3020, 3000);  // elsewhere on the pad: the same point would pick on past it
  // With units 1 the same 3 inches are shown in millimetres: 3 * 25.4 = 76.2.
  EXPECT_EQ(shown("ShowNetInfo 76.200000"), 1);
}

// ---- Status ----

TEST_F(Inspect, StatusOfAnEmptyDocumentShowsZeroSizesAndHoldsThePainting) {
  std::map<int, std::string> texts;
  // Starts at -1, a value the script never reads from the document, so a dialog that did not run
  // shows up as neither 0 nor 1.
  int suspended = -1;
  // The script runs while the command is still executing and writes to the locals above through
  // references. It has to press OK itself, as that is what ends the dialog.
  host_.dialogScripts.push_back({res::IDD_STATUS, [&](ui::HeadlessDialog& d) {
                                   EXPECT_EQ(d.GetCaption(), "Status...");
                                   for (int id : {res::IDC_STATUS_SIZEX, res::IDC_STATUS_SIZEY, res::IDC_STATUS_EXTMIN,
                                                  res::IDC_STATUS_EXTMAX, res::IDC_STATUS_DISK, res::IDC_STATUS_PATH})
                                     texts[id] = d.GetText(id);
                                   suspended = doc_->m_bPaintSuspended;
                                   d.Click(ui::IDOK);
                                 }});
  ASSERT_TRUE(V().ExecuteCommand(32910));
  EXPECT_EQ(texts[res::IDC_STATUS_SIZEX], "0.000");
  EXPECT_EQ(texts[res::IDC_STATUS_SIZEY], "0.000");
  EXPECT_EQ(texts[res::IDC_STATUS_EXTMIN], "0.000,0.000");
  EXPECT_EQ(texts[res::IDC_STATUS_EXTMAX], "0.000,0.000");
  // The free space depends on the machine, so the test looks for the unit text alone.
  EXPECT_NE(texts[res::IDC_STATUS_DISK].find("\tMegabyte(s) free"), std::string::npos);
  // Painting is held while the dialog is open and released again once it has closed.
  EXPECT_EQ(suspended, 1);
  EXPECT_EQ(doc_->m_bPaintSuspended, 0);
}

// Works out sizes and corners in inches, then in millimetres. The origin shifts the corners but
// not the sizes: x runs from -50 + 1000 = 950 to 1050 + 1000 = 2050 mils, still 1100 wide. In
// millimetres 0.950 becomes 0.950 * 25.4 = 24.130.
TEST_F(Inspect, StatusSizesFollowTheDocumentUnits) {
  Track(1, 0, 0, 1000, 0);  // a 100-mil track: extents -50..1050 by -50..50
  doc_->m_dOriginX = 1000.0;
  doc_->m_dOriginY = 0.0;
  for (int units : {0, 1}) {
    doc_->m_nUnits = units;
    CStatus dlg;
    doc_->RecalcExtents();
    // Default system figures will do here, since only the document's part of the dialog is
    // checked.
    dlg.Fill(SystemFigures{}, *doc_);
    if (units == 0) {
      EXPECT_EQ(dlg.m_strSizeX, "1.100");
      EXPECT_EQ(dlg.m_strSizeY, "0.100");
      EXPECT_EQ(dlg.m_strExtentMin, "0.950, -0.050");
      EXPECT_EQ(dlg.m_strExtentMax, "2.050, 0.050");
    } else {
      EXPECT_EQ(dlg.m_strSizeX, "27.940");
      EXPECT_EQ(dlg.m_strSizeY, "2.540");
      EXPECT_EQ(dlg.m_strExtentMin, "24.130, -1.270");
      EXPECT_EQ(dlg.m_strExtentMax, "52.070, 1.270");
    }
  }
}

TEST(StatusFigures, DiskFigureEqualsDfWithinOneUnit) {
  // Free space moves while other programs write, so the figure is read
  // between two runs of df and must lie within one unit of what they span.
  auto dfAvail = [] {
    // The block size equals the unit of nDiskFree, 1024000 bytes, and tail drops the heading. The
    // deleter closes the pipe on both ways out; a failed start or unreadable number returns -1,
    // which the ASSERT_GE checks catch.
    std::unique_ptr<FILE, int (*)(FILE*)> df(popen("df -B 1024000 --output=avail . | tail -1", "r"), pclose);
    long long avail = -1;
    if (!df || std::fscanf(df.get(), "%lld", &avail) != 1) return -1LL;
    return avail;
  };
  const long long before = dfAvail();
  const SystemFigures f = ReadSystemFigures();
  const long long after = dfAvail();
  ASSERT_GE(before, 0);
  ASSERT_GE(after, 0);
  EXPECT_GE(f.nDiskFree, std::min(before, after) - 1) << "df " << before << " then " << after;
  EXPECT_LE(f.nDiskFree, std::max(before, after) + 1) << "df " << before << " then " << after;
  EXPECT_GT(f.nTotalMemory, 0);
  EXPECT_FALSE(f.strCurrentPath.empty());
}

// Feeds fixed texts to the parser, then checks the disk arithmetic: 2147483648 * 4096 =
// 8796093022208 bytes, divided by 1024000 is 8589934.59, cut to 8589934.
TEST(StatusFigures, MemoryFiguresAndSixtyFourBitDisk) {
  struct Case {
    const char* meminfo;
    long long total;
    int memoryFree, virtualFree;
  };
  // Free memory comes from MemAvailable, not MemFree: 4000000 of 16000000 is 25 per cent. In the
  // second case 33.3 per cent shows as 34, the same as 100 less a used share cut to 66, while (333
  // + 1000) / 2000 = 66.65 shows as 66. Text without the expected keys leaves zeros, with no
  // division by a zero total.
  const Case cases[] = {
      {"MemTotal:       16000000 kB\nMemFree: 1 kB\nMemAvailable:    4000000 kB\nSwapTotal: 0 kB\nSwapFree: 0 kB\n",
       16000, 25, 25},
      {"MemTotal: 1000 kB\nMemAvailable: 333 kB\nSwapTotal: 1000 kB\nSwapFree: 1000 kB\n", 1, 34, 66},
      {"garbage\n", 0, 0, 0},
  };
  for (const Case& c : cases) {
    // A fresh object for each case, so figures from the one before cannot hide a key that was not
    // read.
    SystemFigures f;
    ParseMemInfo(c.meminfo, f);
    EXPECT_EQ(f.nTotalMemory, c.total) << c.meminfo;
    EXPECT_EQ(f.nMemoryFree, c.memoryFree) << c.meminfo;
    EXPECT_EQ(f.nVirtualFree, c.virtualFree) << c.meminfo;
  }
  // 8 TB free in 4 KB blocks: beyond 32 bits.
  EXPECT_EQ(DiskFreeUnits(2147483648ULL, 4096), 8589934LL);
}

}  // namespace
}  // namespace vorplex
