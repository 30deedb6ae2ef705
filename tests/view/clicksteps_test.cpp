// The left button's click order and the point steps of the drawing
// functions, driven by synthetic cursor points and clicks.
#include <cmath>

#include "nc/ncobjects.h"
#include "platform/profile.h"
#include "tests/view/click_fixture.h"

namespace vorplex {
namespace {

// Drives the view with mouse moves and clicks at world points and reads the results from the
// document: m_listBeams holds the objects present, m_listAdded those of the latest undo step.
// Clicks are given in mils while stored vertices are in thousandths of a mil, so a click at 10 is
// stored as 10000. A test calls Ready first, starts a function, queues the answer to a question
// before the click that raises it, and then clicks.
class ClickSteps : public ClickTest {
 protected:
  // A mouse move to the device point of a world point.
  static void MoveTo(COrvaneView& v, double x, double y) { v.OnMouseMove(0, v.WorldToDevice(x, y)); }
  // Copies the list so that it can be counted, indexed and compared. The pointers are the
  // document's own and stay valid only while it keeps the objects.
  std::vector<COrvaneBeam*> Added() const {
    std::vector<COrvaneBeam*> out;
    for (COrvaneBeam* p : doc_->m_listAdded) out.push_back(p);
    return out;
  }
  static std::vector<std::pair<double, double>> Vertices(const COrvaneBeam* p) {
    std::vector<std::pair<double, double>> out;
    for (int i = 0; i < p->m_nVertices; ++i) out.emplace_back(p->m_pVertices[i].m_dX, p->m_pVertices[i].m_dY);
    return out;
  }
  // Checks that the vertices lie on a circle of radius r about (cx, cy), in stored units. The
  // tolerance absorbs rounding of the vertices.
  static void ExpectAllAtDistance(const COrvaneBeam* p, double cx, double cy, double r, double tol) {
    ASSERT_GE(p->m_nVertices, 2);
    for (int i = 0; i < p->m_nVertices; ++i)
      EXPECT_NEAR(std::hypot(p->m_pVertices[i].m_dX - cx, p->m_pVertices[i].m_dY - cy), r, tol) << i;
  }
  // Queues a Cancel for the next question box, so it must be called before the click that opens
  // the box.
  void AnswerCancel() {
    host_.dialogScripts.push_back({res::IDD_EDITBOXASK, [](ui::HeadlessDialog& d) { d.Click(ui::IDCANCEL); }});
  }
  // A drawing function begun without its starter's preconditions.
  static void Begin(COrvaneView& v, int code) {
    // A failed ASSERT returns from this helper alone; the calling test carries on.
    ASSERT_EQ(v.BeginDrawFunction(), 1);
    v.m_nFunction = v.m_nLastFunction = code;
  }
  int Count() const { return doc_->m_listBeams.GetCount(); }
};

const char* const kOutside =
    "Point Selected is Outside of Extent Limits!\n\nFor reference, to View Extents box, Select ON from\nthe View "
    "Menu selection View->Extents Box";

// The limit of 32500 mils is inclusive, and 32500.001 is one stored unit beyond it. A refused
// click must leave the object count, the prompt, the last click point and the running function as
// they were. During a zoom window the same point is accepted without a message.
TEST_F(ClickSteps, ExtentLimitPassesAtTheEdgeAndRefusesBeyondUnlessAZoomWindowRuns) {
  COrvaneView& v = Ready();
  v.StartFunction(20);
  ClickAt(v, 32500.0, -32500.0);
  EXPECT_EQ(Count(), 1);
  EXPECT_TRUE(Messages().empty());
  v.StartFunction(20);
  // A marker text: had the prompt been refreshed, it would be gone.
  frame_.panes[1] = "before";
  const CPoint last = v.m_ptLastClick;
  ClickAt(v, 32500.001, 0.0);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], kOutside);
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(Prompt(), "before");          // no prompt refresh
  EXPECT_EQ(v.m_ptLastClick, last);       // nor the end of the click
  EXPECT_EQ(v.m_nFunction, 20);
  v.OnCancelFunction();
  v.m_nRepeat = 1;  // (with nothing running and no auto-repeat the zoom step ends with the click)
  for (int step : {1, 2}) {
    v.m_nZoomStep = step;
    v.m_ptLastClick = v.WorldToDevice(0, 0);
    ClickAt(v, 32500.001, 100.0);
    EXPECT_EQ(Messages().size(), 1u) << step;
    // The zoom step alternates, 1 to 2 and 2 back to 1, which shows that the click beyond the
    // limit was taken.
    EXPECT_EQ(v.m_nZoomStep, step == 1 ? 2 : 1);
    v.m_nZoomStep = 0;
  }
}

TEST_F(ClickSteps, BlipWithSnapOffNoneWithGrid) {
  COrvaneView& v = Ready();
  v.m_nBlip = 1;
  const CPoint d = v.WorldToDevice(300, 300);
  // The mask drops the top byte, leaving the colour to compare.
  auto pixel = [&] { return v.GetBackBuffer().Row(d.y)[d.x] & 0xFFFFFFu; };
  ASSERT_EQ(pixel(), 0u);
  // The snapped click has to come first: a blip stays in the back buffer, so the opposite order
  // would find the pixel already white.
  doc_->m_nSnap = kSnapGrid;
  ClickAt(v, 300, 300);
  EXPECT_EQ(pixel(), 0u);
  doc_->m_nSnap = 0;
  ClickAt(v, 300, 300);
  EXPECT_EQ(pixel(), 0xFFFFFFu);
}

// The clicks are opposite corners. The outline starts at the first one, runs vertically to the
// second one's y, goes round, and repeats the start as a fifth vertex to close.
TEST_F(ClickSteps, RectangleBuildsItsFiveVertices) {
  COrvaneView& v = Ready();
  v.StartFunction(76);
  ClickAt(v, 10, 20);
  ClickAt(v, 30, 5);
  ASSERT_EQ(Added().size(), 1u);
  const std::vector<std::pair<double, double>> want = {
      {10000, 20000}, {10000, 5000}, {30000, 5000}, {30000, 20000}, {10000, 20000}};
  EXPECT_EQ(Vertices(Added()[0]), want);
  EXPECT_EQ(v.m_nFunction, 0);
}

// The clicks are the ends of a diameter: 0 and 100 mils give centre 50 and radius 50, stored as
// 50000.
TEST_F(ClickSteps, CircleByTwoPointsIsCentredBetweenThem) {
  COrvaneView& v = Ready();
  v.StartFunction(80);
  ClickAt(v, 0, 0);
  EXPECT_EQ(Count(), 0);
  ClickAt(v, 100, 0);
  ASSERT_EQ(Added().size(), 1u);
  ExpectAllAtDistance(Added()[0], 50000, 0, 50000, 2.0);
}

// The chord is 100000 units long and the radius 100000 / sqrt(2), about 70710. The centre lies at
// 45 degrees from the first point, near (50000, 50000) or (50000, -50000) depending on direction.
// The arc therefore reaches 70710 - 50000 = 20710 beyond the chord, which is why the bulge is
// tested against 20000.
TEST_F(ClickSteps, ArcByTwoPointsTurnsAboutTheEighthTurnCentre) {
  for (int dir : {kArcCounterClockwise, kArcClockwise}) {
    COrvaneView& v = Ready();
    v.m_nArcDir = dir;
    v.StartFunction(115);
    ClickAt(v, 0, 0);
    ClickAt(v, 100, 0);
    ASSERT_EQ(Added().size(), 1u) << dir;
    const double a = dir == kArcCounterClockwise ? 0.78534 : -0.78534;
    const double cx = 70710.0 * std::cos(a), cy = 70710.0 * std::sin(a);
    ExpectAllAtDistance(Added()[0], cx, cy, 70710.0, 10.0);
    double lowest = 0.0, highest = 0.0;
    for (auto [x, y] : Vertices(Added()[0])) {
      lowest = std::min(lowest, y);
      highest = std::max(highest, y);
    }
    // Counter-clockwise about a centre above the chord bulges below it.
    if (dir == kArcCounterClockwise) {
      EXPECT_LT(lowest, -20000.0);
    } else {
      EXPECT_GT(highest, 20000.0);
    }
    doc_->m_listAdded.RemoveAll();
  }
}

// An arc segment needs a line segment before it. With just the start vertex the click is dropped,
// and neither the prompt nor the last click point changes.
TEST_F(ClickSteps, ArcPolylineWithOnlyItsStartIgnoresTheClick) {
  COrvaneView& v = Ready();
  v.StartFunction(kFnPolyline);
  ClickAt(v, 0, 0);
  v.m_bPolylineArc = 1;
  frame_.panes[1] = "kept";
  const CPoint last = v.m_ptLastClick;
  ClickAt(v, 100, 100);
  EXPECT_EQ(doc_->GetEditVertexCount(), 1);
  EXPECT_EQ(Prompt(), "kept");
  EXPECT_EQ(v.m_ptLastClick, last);
  // With a line before it the arc is appended.
  v.m_bPolylineArc = 0;
  ClickAt(v, 100, 0);
  v.m_bPolylineArc = 1;
  ClickAt(v, 200, 100);
  // The start and the line make two vertices and one straight segment would make three; more than
  // three shows that the arc was added as several chords.
  EXPECT_GT(doc_->GetEditVertexCount(), 3);
  EXPECT_NEAR(doc_->GetEditVertexX(doc_->GetEditVertexCount() - 1), 200000, 2);
}

TEST_F(ClickSteps, ThreeLineClicksMakeTwoObjectsOfOneUndoStep) {
  COrvaneView& v = Ready();
  COrvaneBeam* before = Track(1, 0, 500, 100, 500);
  // Plants an earlier undo step. Starting the line must replace it, so Added holds two objects
  // afterwards, not three.
  doc_->m_listAdded.AddTail(before);
  doc_->m_nUndoState = 1;
  v.StartFunction(21);
  ClickAt(v, 0, 0);
  ClickAt(v, 100, 0);
  ClickAt(v, 100, 100);
  ASSERT_EQ(Added().size(), 2u);
  EXPECT_EQ(Vertices(Added()[0]), (std::vector<std::pair<double, double>>{{0, 0}, {100000, 0}}));
  EXPECT_EQ(Vertices(Added()[1]), (std::vector<std::pair<double, double>>{{100000, 0}, {100000, 100000}}));
  // The function keeps running after a segment, with the last click as the start of the next one.
  EXPECT_EQ(v.m_nFunction, 21);
  EXPECT_EQ(v.m_nStep, 1);
  v.OnCancelFunction();
  v.OnEditUndo();
  // A single undo removes both lines and leaves the earlier track alone.
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(doc_->m_listBeams.GetHead(), before);
}

TEST_F(ClickSteps, DrillCircleRefusesARadiusOfExactly1000) {
  COrvaneView& v = Ready();
  // Slot 0 is 1000 ten-thousandths wide: the tool radius is 50 mils.
  Begin(v, 120);
  ClickAt(v, 0, 0);
  // The tool radius is taken off the distance: 51 - 50 leaves 1 mil, or 1000 units, which is
  // refused. The later click at 51.002 leaves 1002 and passes.
  ClickAt(v, 51, 0);
  ASSERT_EQ(Messages(), std::vector<std::string>{"Circle radius is invalid."});
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(v.m_nFunction, 0);
  Begin(v, 120);
  ClickAt(v, 0, 0);
  ClickAt(v, 51.002, 0);
  ASSERT_EQ(Added().size(), 1u);
  EXPECT_EQ(Added()[0]->m_nNcCode, NcDrillCircleG84);
  ExpectAllAtDistance(Added()[0], 0, 0, 1002, 2.0);
}

TEST_F(ClickSteps, DrillAddsSetTheirNcCodes) {
  COrvaneView& v = Ready();
  // Diameters in inches: 0.2 is 200000 stored units, so the path runs at a radius of 100000; 0.4
  // gives 200000.
  WriteProfileString("Circle", "G32", "0.2");
  WriteProfileString("Circle", "G33", "0.4");
  struct Case {
    int code;
    int nc;
    double mx;
  } cases[] = {{119, NcDrillHit, 0}, {123, NcCircleG32, -1.0}, {124, NcCircleG33, 1.0}};
  for (const Case& c : cases) {
    Begin(v, c.code);
    ClickAt(v, 1000, 1000);
    ASSERT_EQ(Added().size(), 1u) << c.code;
    const COrvaneBeam* p = Added()[0];
    EXPECT_EQ(p->m_nNcCode, c.nc) << c.code;
    if (c.code != 119) {
      // For these two circles m_dX and m_dY carry marks, not the clicked position of 1000000.
      EXPECT_EQ(p->m_dX, c.mx);
      EXPECT_EQ(p->m_dY, kRoutMark);
      // The path starts at the centre, then runs round at half the diameter.
      const double r = c.code == 123 ? 100000 : 200000;
      EXPECT_NEAR(std::hypot(p->m_pVertices[p->m_nVertices - 1].m_dX - 1000000,
                             p->m_pVertices[p->m_nVertices - 1].m_dY - 1000000),
                  r, 2);
    }
  }
  Begin(v, 121);
  ClickAt(v, 0, 0);
  ClickAt(v, 100, 0);
  ClickAt(v, 200, 0);
  // Slots chain like lines, so three clicks make two objects.
  ASSERT_EQ(Added().size(), 2u);
  for (COrvaneBeam* p : Added()) EXPECT_EQ(p->m_nNcCode, NcDrillSlotG85);
}

// The sweep is asked for at the second click, so its answer is queued between the two. A refused
// value ends the function and adds nothing, yet it is still stored in the profile. Both 1.0 and
// -45 are accepted, the sign giving the direction.
TEST_F(ClickSteps, SweepAngleBelowOneDegreeIsRefusedAndCancels) {
  COrvaneView& v = Ready();
  v.StartFunction(114);
  ClickAt(v, 0, 0);
  AnswerQuestion("0.9");
  ClickAt(v, 100, 0);
  ASSERT_EQ(Messages(), std::vector<std::string>{"Sweep Angle Value Must be Greater than 1 degree"});
  EXPECT_EQ(v.m_nFunction, 0);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(GetProfileString("Arc", "Sweep", ""), "0.9");
  for (const char* sweep : {"1.0", "-45"}) {
    doc_->m_listAdded.RemoveAll();
    v.StartFunction(114);
    ClickAt(v, 0, 0);
    AnswerQuestion(sweep);
    ClickAt(v, 100, 0);
    ASSERT_EQ(Added().size(), 1u) << sweep;
    const COrvaneBeam* p = Added()[0];
    ExpectAllAtDistance(p, 0, 0, 100000, 10.0);
    const auto& last = p->m_pVertices[p->m_nVertices - 1];
    // The arc's centre is the origin, so the angle of its last vertex is the sweep itself.
    const double end = std::atan2(last.m_dY, last.m_dX) * 180.0 / kPi;
    EXPECT_NEAR(end, std::string(sweep) == "1.0" ? 1.0 : -45.0, 0.01) << sweep;
    // Clockwise for the negative sweep: the second vertex lies below the start.
    if (std::string(sweep) == "-45") {
      EXPECT_LT(p->m_pVertices[p->m_nVertices / 2].m_dY, 0.0);
    }
  }
}

// The band covers x 0 to 1200 and y 0 to 1000. The flash at (500, 500) lies inside it, while the
// track from x 400 to 3000 sticks out. Dragging right takes only what is enclosed, the flash;
// dragging left also takes the track it crosses. Select step 3 waits for a pick and step 2 for the
// second corner.
TEST_F(ClickSteps, EmptySpacePickStartsAWindowRightForWindowLeftForCrossing) {
  Layer(1, RGB(0, 160, 255));
  COrvaneBeam* flash = Flash(1, 500, 500);
  COrvaneBeam* track = Track(1, 400, 300, 3000, 300);
  for (bool right : {true, false}) {
    COrvaneView& v = Ready();
    v.StartCommand(32823);  // Edit > Erase
    ASSERT_EQ(v.m_nSelectStep, 3);
    const double x0 = right ? 0 : 1200, x1 = right ? 1200 : 0;
    ClickAt(v, x0, 0);
    EXPECT_EQ(v.m_nSelectStep, 2);
    MoveTo(v, x1, 1000);
    EXPECT_FALSE(v.m_rcSelectBand.IsRectNull());
    v.OnLButtonDown(0, v.m_ptCursor);
    EXPECT_EQ(v.m_nSelectStep, 3);
    EXPECT_TRUE(v.m_rcSelectBand.IsRectNull());
    EXPECT_TRUE(v.m_SelectList.Contains(flash)) << right;
    EXPECT_EQ(v.m_SelectList.Contains(track), !right);
    v.OnCancelFunction();
  }
}

// The click hits the middle of a track while the selection accepts flashes only, so the object is
// found but refused, with the filter named in the message.
TEST_F(ClickSteps, FilteredPickIsRefusedWithTheFilterText) {
  Track(1, 0, 0, 1000, 0);
  COrvaneView& v = Ready();
  v.BeginSelectFunction(1);
  v.m_nFunction = 1;
  ClickAt(v, 500, 0);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "Selected Object may not be used for the Current Function.\n\nFlashes Only.");
  EXPECT_TRUE(v.m_SelectList.IsEmpty());
}

TEST_F(ClickSteps, PickAddsAndRemovesByMode) {
  COrvaneBeam* flash = Flash(1, 0, 0);
  COrvaneView& v = Ready();
  v.StartCommand(32823);
  ClickAt(v, 0, 0);
  EXPECT_TRUE(v.m_SelectList.Contains(flash));
  EXPECT_FALSE(v.m_CandidateList.Contains(flash));
  // Mode 1 turns a pick into a removal, which moves the object back from the selection to the
  // candidates.
  v.m_nSelectMode = 1;
  ClickAt(v, 0, 0);
  EXPECT_FALSE(v.m_SelectList.Contains(flash));
  EXPECT_TRUE(v.m_CandidateList.Contains(flash));
}

// Without auto-repeat the function ends after one flash, so the click at 200 adds nothing. With
// it, the clicks at 400 and 600 both draw, making three in total.
TEST_F(ClickSteps, DrawFlashRepeatsOnlyWithAutoRepeat) {
  COrvaneView& v = Ready();
  v.StartFunction(20);
  ClickAt(v, 0, 0);
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(v.m_nFunction, 0);
  ClickAt(v, 200, 0);
  EXPECT_EQ(Count(), 1);
  v.m_nRepeat = 1;
  v.StartFunction(20);
  ClickAt(v, 400, 0);
  ClickAt(v, 600, 0);
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(v.m_nFunction, 20);
  EXPECT_EQ(doc_->m_listBeams.GetTail()->m_dX, 600000);
}

// A refused or cancelled step keeps the undo step before it.
TEST_F(ClickSteps, RefusalsKeepTheEarlierUndoStep) {
  COrvaneView& v = Ready();
  v.StartFunction(21);
  ClickAt(v, 0, 0);
  ClickAt(v, 100, 0);
  v.OnCancelFunction();
  ASSERT_EQ(Added().size(), 1u);
  COrvaneBeam* line = Added()[0];
  // The same line pointer, undo state and object count must survive; a step that cleared the added
  // list before it was refused would fail here.
  auto intact = [&](const char* what) {
    EXPECT_EQ(Added(), std::vector<COrvaneBeam*>{line}) << what;
    EXPECT_EQ(doc_->m_nUndoState, 1) << what;
    EXPECT_EQ(Count(), 1) << what;
  };
  v.StartFunction(114);
  ClickAt(v, 0, 500);
  AnswerQuestion("0.5");
  ClickAt(v, 100, 500);
  intact("refused sweep");
  v.StartFunction(114);
  ClickAt(v, 0, 500);
  AnswerCancel();
  ClickAt(v, 100, 500);
  intact("cancelled sweep");
  // Cancelling the question goes back to waiting for the second point, whereas a refused value
  // ends the function. That is why the function is cancelled by hand next.
  EXPECT_EQ(v.m_nStep, 1);
  v.OnCancelFunction();
  v.StartFunction(117);
  // This function asks for its radius at the first click.
  AnswerCancel();
  ClickAt(v, 0, 500);
  intact("cancelled radius");
  EXPECT_EQ(v.m_nFunction, 117);
  v.OnCancelFunction();
  Begin(v, 120);
  ClickAt(v, 0, 0);
  // 10 mils from the centre is less than the 50 mil tool radius.
  ClickAt(v, 10, 0);
  intact("invalid drill circle");
  v.StartFunction(115);
  ClickAt(v, 0, 900);
  ClickAt(v, 0, 900);  // a builder that returns nothing
  intact("null builder result");
  // The kept step must still work: undo removes the line.
  v.OnEditUndo();
  EXPECT_EQ(Count(), 0);
}

// Every drawing code of this table builds through its steps, one undo
// step per object (Line and Drill Slot one per run).
TEST_F(ClickSteps, DrawingCodesBuildFromTheirClicks) {
  struct Case {
    int code;
    std::vector<std::pair<double, double>> clicks;
    int objects;
    // Null for functions that ask nothing. The "0.25" is inches, giving the 250000 radius checked
    // at the end.
    const char* answer;
  } cases[] = {
      {20, {{0, 0}}, 1, nullptr},           {22, {{0, 0}, {200, 0}, {100, 80}}, 1, nullptr},
      {31, {{0, 0}, {200, 0}, {100, 80}}, 1, nullptr}, {32, {{0, 0}, {50, 0}}, 1, nullptr},
      {106, {{0, 0}, {300, 100}}, 1, nullptr},        {113, {{0, 0}, {100, 0}, {0, 300}}, 1, nullptr},
      {117, {{0, 0}}, 1, "0.25"},
  };
  for (const Case& c : cases) {
    COrvaneView& v = Ready();
    const int before = Count();
    v.StartFunction(c.code);
    if (c.answer) AnswerQuestion(c.answer);
    for (auto [x, y] : c.clicks) ClickAt(v, x, y);
    // Objects pile up over the cases, so the total is compared as a difference; Added is compared
    // directly because every function starts its own undo step.
    EXPECT_EQ(Count() - before, c.objects) << c.code;
    EXPECT_EQ(static_cast<int>(Added().size()), c.objects) << c.code;
    EXPECT_EQ(v.m_nFunction, 0) << c.code;
    EXPECT_TRUE(Messages().empty()) << c.code << " " << (Messages().empty() ? "" : Messages()[0]);
  }
  // Center, Radius, the last of the table: the circle of the answer.
  ExpectAllAtDistance(Added()[0], 0, 0, 250000, 2.0);
}

}  // namespace
}  // namespace vorplex
