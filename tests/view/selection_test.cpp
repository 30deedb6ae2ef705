// Picks, windows, keys, groups and the selection commands.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "tests/view/function_fixture.h"
#include "view/selection.h"

namespace vorplex {
namespace {

// Tests here share one sequence: Flash and Path put objects in the document, SelView opens the
// view, BeginSelectFunction sorts the objects into the view's three lists, At places the cursor,
// and then FindObjectAt, SelectInWindow or a command does the work under test. Objects have to
// exist before BeginSelectFunction runs if they are to show up in the lists.
class SelectionTest : public FunctionTest {
 protected:
  // A path of 2 or more vertices (mils) with a width.
  COrvaneBeam* Path(int layer, std::vector<CPoint> pts, int width = 100, int kind = kBeamRoundPath) {
    COrvaneBeam* b = doc_->NewBeam();
    std::vector<ImportVertex> v(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
      // Points are written in mils but an import vertex takes thousandths of a mil, so x = 500
      // goes in as 500000.0. The width further down stays in mils.
      v[i].m_dX = pts[i].x * 1000.0;
      v[i].m_dY = pts[i].y * 1000.0;
    }
    b->SetVertices(v.data(), static_cast<int>(v.size()));
    b->m_nKind = kind;
    b->m_nDcode = 10;
    b->m_nLayer = layer;
    b->m_nWidth = width;
    // This stays after the vertices and the width are set, because the rectangle of a path can
    // only follow from them.
    doc_->ApplyPathRect(b);
    return b;
  }
  // A view at one mil per pixel (pick box 5 mils each way).
  COrvaneView& SelView() {
    COrvaneView& v = FnView();
    v.m_nScaleNum = 100;
    v.m_nScaleDen = 100;
    return v;
  }
  // The board point and the device point are set independently, and nothing converts one into the
  // other. The device point decides whether a pick cycle goes on: leave it at the default to
  // continue the cycle, pass a different one to start a new cycle.
  static void At(COrvaneView& v, double x, double y, CPoint device = CPoint(10, 10)) {
    v.m_dCursorX = x;
    v.m_dCursorY = y;
    v.m_ptCursor = device;
  }
  // Every object of the document stands in exactly one of the three lists.
  void ExpectPartition(const COrvaneView& v) {
    for (COrvaneBeam* p : doc_->m_listBeams) {
      const int n = v.m_SelectList.Contains(p) + v.m_CandidateList.Contains(p) + v.m_ExcludedList.Contains(p);
      EXPECT_EQ(n, 1);
    }
    // The loop above only asks about objects the document knows. Comparing the totals also catches
    // an entry in one of the lists that is no longer in the document.
    EXPECT_EQ(v.m_SelectList.GetCount() + v.m_CandidateList.GetCount() + v.m_ExcludedList.GetCount(),
              doc_->m_listBeams.GetCount());
  }
  // The result keeps the list order, so a test can compare vectors where order matters and build a
  // set where it does not.
  static std::vector<COrvaneBeam*> Items(const BeamList& l) {
    std::vector<COrvaneBeam*> out;
    for (COrvaneBeam* p : l) out.push_back(p);
    return out;
  }
};

TEST_F(SelectionTest, ClicksOnOverlappingFlashesCycleThenFindNothing) {
  COrvaneBeam* a = Flash(1, 0, 0);
  COrvaneBeam* b = Flash(1, 2, 0);
  Flash(1, 5000, 5000);  // follows in the list, far from the click
  COrvaneView& v = SelView();
  v.BeginSelectFunction(0);
  At(v, 1, 0);
  // Both centres, at x = 0 and x = 2, are 1 mil from the click. Repeated picks walk the document's
  // list: first a, then b, then a miss that ends the cycle and leaves m_bPickFound at 0.
  EXPECT_EQ(v.FindObjectAt(1, 0), a);
  EXPECT_EQ(v.m_bPickFound, 1);
  EXPECT_EQ(v.FindObjectAt(1, 0), b);
  EXPECT_EQ(v.FindObjectAt(1, 0), nullptr);
  EXPECT_EQ(v.m_bPickFound, 0);
  // The next click starts at the head again.
  EXPECT_EQ(v.FindObjectAt(1, 0), a);
  // Moving the cursor starts afresh.
  At(v, 1, 0, CPoint(11, 10));
  // The pick just before this one returned a, so with an unchanged device point the next would be
  // b. Getting a again shows that the moved device point dropped the cycle.
  EXPECT_EQ(v.FindObjectAt(1, 0), a);
}

TEST_F(SelectionTest, CycleUnderAStillCursorGoesOnInListOrderWhenTheViewMoved) {
  // List order matters in this test: e, a, the flash at x = 2, c, then the tail. Two objects lie
  // near (0, 0) and two near (5000, 5000), one of the latter on each side of a.
  COrvaneBeam* e = Flash(1, 5000, 5000);  // before the first pick in the list
  COrvaneBeam* a = Flash(1, 0, 0);
  Flash(1, 2, 0);
  COrvaneBeam* c = Flash(1, 5001, 5000);
  Flash(1, 9000, 9000);  // the list's tail, far from both points
  COrvaneView& v = SelView();
  v.BeginSelectFunction(0);
  At(v, 1, 0);
  EXPECT_EQ(v.FindObjectAt(1, 0), a);
  // The view moved under the cursor: the device point stays, the board
  // point is elsewhere.  The cycle goes on after the last pick, so the
  // object before it in the list is not taken yet.
  At(v, 5000, 5000);
  // Going on after a, the flash at x = 2 is far from the new board point and is passed over, while
  // c is 1 mil away. The next pick reaches the end of the list and misses, and the one after it
  // starts at the head and finds e.
  EXPECT_EQ(v.FindObjectAt(1, 0), c);
  EXPECT_EQ(v.FindObjectAt(1, 0), nullptr);
  EXPECT_EQ(v.FindObjectAt(1, 0), e);
  // The last pick taken out of the list: the cycle goes on from the
  // object after it.
  At(v, 1, 0, CPoint(20, 20));
  EXPECT_EQ(v.FindObjectAt(1, 0), a);
  // The object is only unlinked here and stays alive during the next pick. Since it is no longer
  // in the document's list, the test destroys it by hand at the end.
  doc_->m_listBeams.RemoveAt(doc_->m_listBeams.Find(a));
  COrvaneBeam* next = v.FindObjectAt(1, 0);
  ASSERT_NE(next, nullptr);
  // m_dX is in thousandths of a mil, so 2000.0 is the flash placed at x = 2, the one that followed
  // a in the list.
  EXPECT_EQ(next->m_dX, 2000.0);
  doc_->DestroyBeam(a);
}

// The box limit is inclusive: an offset of 5 mils hits and 6 misses. The points at 6 and 40 mils
// are well inside the flash's 50 mil radius and still miss, so the flash's own size plays no part
// in a pick.
TEST_F(SelectionTest, FlashIsHitOnlyWithItsCentreInTheBox) {
  Flash(1, 0, 0);  // 100 mils across
  COrvaneView& v = SelView();
  struct Case {
    double x, y;
    bool hit;
  } cases[] = {{0, 0, true}, {5, 5, true}, {-5, 0, true}, {6, 0, false}, {40, 0, false}, {50, 0, false}, {0, -7, false}};
  for (const Case& c : cases) {
    // The device point is derived from the case, (0, 0) giving (100, 100) and (5, 5) giving (105,
    // 105). It differs from case to case, so no pick continues the cycle of the one before.
    At(v, c.x, c.y, CPoint(static_cast<int>(c.x) + 100, static_cast<int>(c.y) + 100));
    EXPECT_EQ(v.FindObjectAt(0, 0) != nullptr, c.hit) << c.x << "," << c.y;
  }
}

// Mode 0 takes an object only when the band encloses it, mode 1 also when the drawn width reaches
// into the band. The trace runs along y = x, so a corner lies |x - y| / 1.414 from its centre
// line: (100, 60) gives 28, under the half width of 50, and (100, 20) gives 57, over it.
TEST_F(SelectionTest, WindowThroughTraceLeavesItCrossingTakesItWhenWidthReachesIn) {
  COrvaneBeam* t = Path(1, {{0, 0}, {1000, 1000}});  // half width 50
  COrvaneView& v = SelView();
  struct Case {
    int mode;
    CRect band;
    bool taken;
  } cases[] = {
      {0, CRect(500, -100, 2000, 2000), false},  // cuts through
      {1, CRect(500, -100, 2000, 2000), true},
      {0, CRect(-100, -100, 1100, 1100), true},  // encloses
      {1, CRect(800, 0, 1000, 150), false},      // in the rectangle, 460 mils off the line
      {1, CRect(100, 0, 200, 60), true},         // the corner (100, 60) lies 28 mils off the line
      {1, CRect(100, 0, 200, 20), false},        // the corner (100, 20) lies 57 mils off
  };
  for (const Case& c : cases) {
    // Starting the function again for each case returns the trace to the candidates. Without it, a
    // trace taken by one case would still be selected when the next case expects it to be left
    // alone.
    v.BeginSelectFunction(0);
    v.m_rcSelectBand = c.band;
    v.SelectInWindow(c.mode, "", "");
    EXPECT_EQ(v.m_SelectList.Contains(t), c.taken) << c.mode << " " << c.band.left << "," << c.band.top;
    ExpectPartition(v);
  }
}

// Mode 3 selects without a band. The text group stays out even with both filters empty. A leading
// "!" turns a filter round, so "!10" leaves only f11, the one flash whose D-code is not 10; in
// "11,5-3" the backward range adds nothing to what 11 matches.
TEST_F(SelectionTest, SelectAllTakesNoTextGroupAndHonoursFilters) {
  COrvaneBeam* f10 = Flash(1, 0, 0);
  COrvaneBeam* f11 = Flash(1, 300, 0);
  f11->m_nDcode = 11;
  COrvaneBeam* head = Path(1, {{0, 500}, {3, 500}}, 3);
  head->m_nGroup = kGroupHead;
  COrvaneBeam* member = Path(1, {{0, 500}, {80, 580}}, 8);
  member->m_nGroup = kGroupMember;
  COrvaneBeam* onTwo = Flash(2, 600, 0);
  Layer(2, RGB(255, 0, 0));
  COrvaneView& v = SelView();
  struct Case {
    std::string dcodes, layers;
    std::set<COrvaneBeam*> selected;
  } cases[] = {
      {"", "", {f10, f11, onTwo}},
      {"!10", "", {f11}},
      {"11,5-3", "", {f11}},
      {"", "2", {onTwo}},
      {"", "60", {}},
      {"", "!1", {onTwo}},
  };
  for (const Case& c : cases) {
    v.BeginSelectFunction(0);
    v.SelectInWindow(3, c.dcodes, c.layers);
    const auto got = Items(v.m_SelectList);
    // Compared as sets, so the order in which Select All adds the objects is left open here.
    EXPECT_EQ(std::set<COrvaneBeam*>(got.begin(), got.end()), c.selected) << c.dcodes << "/" << c.layers;
    ExpectPartition(v);
  }
  // A crossing window takes the group whole; a window only when it holds it.
  v.BeginSelectFunction(0);
  // The band covers x -10 to 40. The member starts inside it at (0, 500) and runs out to x = 80,
  // so the crossing window touches it and brings in the head as well.
  v.m_rcSelectBand = CRect(-10, 450, 40, 600);
  v.SelectInWindow(1, "", "");
  EXPECT_EQ(Items(v.m_SelectList), (std::vector<COrvaneBeam*>{head, member}));
  v.BeginSelectFunction(0);
  // In a band ending at x = 40 the head, only 3 mils long, would fit by itself, but the member
  // reaches x = 80. The group counts as one thing, so neither is taken.
  v.SelectInWindow(0, "", "");
  EXPECT_TRUE(v.m_SelectList.IsEmpty());
  v.m_rcSelectBand = CRect(-100, 400, 200, 700);
  v.SelectInWindow(0, "", "");
  EXPECT_EQ(Items(v.m_SelectList), (std::vector<COrvaneBeam*>{head, member}));
  ExpectPartition(v);
}

// The window looks only at what the index finds under it; a crossing
// window still takes a group whose extents meet it where none of its
// objects does, and the objects it leaves keep their order.
TEST_F(SelectionTest, WindowsTakeGroupsByTheirExtentsAndLeaveTheRestInOrder) {
  // The document's order is before, head, low, high, inside, after. The two members sit at
  // opposite ends of the diagonal, so the extents of the group span about 0 to 1010 both ways
  // while its middle is empty except for the flash that does not belong to it.
  COrvaneBeam* before = Flash(1, 2000, 0);
  COrvaneBeam* head = Path(1, {{0, 0}, {3, 0}}, 3);
  head->m_nGroup = kGroupHead;
  COrvaneBeam* low = Path(1, {{0, 0}, {10, 10}}, 8);
  low->m_nGroup = kGroupMember;
  COrvaneBeam* high = Path(1, {{1000, 1000}, {1010, 1010}}, 8);
  high->m_nGroup = kGroupMember;
  COrvaneBeam* inside = Flash(1, 500, 500);
  COrvaneBeam* after = Flash(1, 3000, 0);
  COrvaneView& v = SelView();
  // In the first case inside comes ahead of the group although it stands behind it in the
  // document: the group is met only through its extents and is added after the objects the band
  // meets directly. In the third case the group is enclosed and the selection follows the
  // document's order.
  struct Case {
    int mode;
    CRect band;
    std::vector<COrvaneBeam*> selected, left;
  } cases[] = {
      {1, CRect(400, 400, 600, 600), {inside, head, low, high}, {before, after}},
      {0, CRect(400, 400, 600, 600), {inside}, {before, head, low, high, after}},
      {0, CRect(-100, -100, 1100, 1100), {head, low, high, inside}, {before, after}},
      {1, CRect(1900, -100, 3100, 100), {before, after}, {head, low, high, inside}},
  };
  for (const Case& c : cases) {
    v.BeginSelectFunction(0);
    v.m_rcSelectBand = c.band;
    v.SelectInWindow(c.mode, "", "");
    EXPECT_EQ(Items(v.m_SelectList), c.selected) << c.mode << " " << c.band.left;
    // The candidates are compared as a vector, so this also fails if taking objects out reorders
    // those that stay behind.
    EXPECT_EQ(Items(v.m_CandidateList), c.left) << c.mode << " " << c.band.left;
    ExpectPartition(v);
  }
}

// m_nSelectKind 0 lets both sorts through, 1 only flashes, 2 only traces. The flash comes first in
// the list and lies under the cursor in each case, so getting the trace for kind 2 means the flash
// was skipped, not merely beaten.
TEST_F(SelectionTest, FlashTraceSwitchOnPicksAndWindows) {
  COrvaneBeam* f = Flash(1, 0, 0);
  COrvaneBeam* t = Path(1, {{0, 0}, {1000, 0}});
  COrvaneView& v = SelView();
  struct Case {
    int kind;
    COrvaneBeam* pick;  // the pick at the flash's centre
    std::set<COrvaneBeam*> all;
  } cases[] = {{0, f, {f, t}}, {1, f, {f}}, {2, t, {t}}};
  for (const Case& c : cases) {
    v.BeginSelectFunction(0);
    v.m_nSelectKind = c.kind;
    // Using the kind as the device x gives each case its own device point and so a fresh pick
    // cycle.
    At(v, 0, 0, CPoint(c.kind, 0));
    EXPECT_EQ(v.FindObjectAt(1, 0), c.pick) << c.kind;
    v.SelectInWindow(3, "", "");
    const auto got = Items(v.m_SelectList);
    EXPECT_EQ(std::set<COrvaneBeam*>(got.begin(), got.end()), c.all) << c.kind;
  }
  // Type 0 ignores the switch.
  v.m_nSelectKind = 2;
  At(v, 0, 0, CPoint(50, 50));
  // With the switch still at traces only, a selection pick at this spot would give t. Pick type 0
  // returns f, the first object in the list.
  EXPECT_EQ(v.FindObjectAt(0, 0), f);
}

TEST_F(SelectionTest, HiddenLayersAreCandidatesNeverPickedLockedLayersExcluded) {
  Layer(2, RGB(255, 0, 0));
  Layer(3, RGB(0, 255, 0));
  COrvaneBeam* hidden = Flash(2, 0, 0);
  COrvaneBeam* locked = Flash(3, 0, 0);
  doc_->m_anLayerHidden[2] = 1;
  doc_->m_anLayerLocked[3] = 1;
  COrvaneView& v = SelView();
  v.BeginSelectFunction(0);
  EXPECT_TRUE(v.m_CandidateList.Contains(hidden));
  EXPECT_TRUE(v.m_ExcludedList.Contains(locked));
  // Both flashes lie at (0, 0) and the hidden one comes first in the list, so a pick that returns
  // the locked one has passed over the hidden one.
  At(v, 0, 0);
  // The locked flash is found by a query pick but not accepted by a selection pick.
  EXPECT_EQ(v.FindObjectAt(0, 0), locked);
  EXPECT_EQ(v.FindObjectAt(1, 0), nullptr);
  // Select All and a crossing window around both centres must each leave the selection empty. The
  // hidden flash stays a candidate and the locked one stays excluded, which the partition check at
  // the end confirms.
  v.SelectInWindow(3, "", "");
  v.m_rcSelectBand = CRect(-100, -100, 100, 100);
  v.SelectInWindow(1, "", "");
  EXPECT_TRUE(v.m_SelectList.IsEmpty());
  ExpectPartition(v);
}

// Type 3 needs a vertex in the pick box, type 4 the centre line of a segment, and type 0 takes
// either. The trace is 100 mils wide, yet type 4 misses at y = 6: only the centre line counts.
// Type 0 at x = 1003 is past the end but within 5 mils of the last vertex.
TEST_F(SelectionTest, VertexAndSegmentPickTypes) {
  COrvaneBeam* t = Path(1, {{0, 0}, {1000, 0}});
  COrvaneView& v = SelView();
  struct Case {
    int type;
    double x, y;
    bool hit;
  } cases[] = {{3, 0, 0, true},   {3, 500, 0, false}, {4, 500, 0, true}, {4, 500, 6, false},
               {0, 500, 4, true}, {0, 1003, 0, true}, {3, 4, 4, true},  {4, 500, -5, true}};
  int i = 0;
  for (const Case& c : cases) {
    // Counting i up moves the device point for each case. The same trace is the right answer
    // several times, and a continued cycle would look behind it and miss.
    At(v, c.x, c.y, CPoint(++i, 0));
    EXPECT_EQ(v.FindObjectAt(c.type, 0) == t, c.hit) << c.type << " " << c.x << "," << c.y;
  }
}

// After a hit, m_nPickVertex[0] holds the nearer end of the picked segment and [1] the other end.
// At (1000, 400) vertex 1 is 400 mils away and vertex 2 is 600, giving 1, 2. At (500, 0) both ends
// are 500 away and the later one goes first.
TEST_F(SelectionTest, PickVertexOrderAndTie) {
  Path(1, {{0, 0}, {1000, 0}, {1000, 1000}});
  COrvaneView& v = SelView();
  struct Case {
    double x, y;
    int first, second;
  } cases[] = {
      {300, 0, 0, 1},     // segment 0-1, nearer vertex 0
      {700, 0, 1, 0},     // nearer vertex 1
      {500, 0, 1, 0},     // a tie goes to the later vertex
      {0, 2, 0, 1},       // vertex 0
      {1000, 1000, 2, 1}, // the last vertex
      {1000, 400, 1, 2},  // segment 1-2
  };
  int i = 0;
  for (const Case& c : cases) {
    At(v, c.x, c.y, CPoint(++i, 0));
    // An assertion rather than an expectation, because the vertex numbers read below mean nothing
    // for this case if the pick found no object.
    ASSERT_NE(v.FindObjectAt(0, 1), nullptr) << c.x << "," << c.y;
    EXPECT_EQ(v.m_nPickVertex[0], c.first) << c.x << "," << c.y;
    EXPECT_EQ(v.m_nPickVertex[1], c.second) << c.x << "," << c.y;
  }
}

// The second argument of FindObjectAt narrows the pick: 0 takes the first object in the list, 1 a
// path, 2 a flash, 3 an object with a step-repeat number. All three objects lie under (0, 0), so
// only this argument decides which one comes back.
TEST_F(SelectionTest, KindsOfPick) {
  COrvaneBeam* f = Flash(1, 0, 0);
  COrvaneBeam* sr = Flash(1, 0, 0);
  sr->m_nStepRepeat = 2;
  COrvaneBeam* t = Path(1, {{0, 0}, {1000, 0}});
  COrvaneView& v = SelView();
  struct Case {
    int kind;
    COrvaneBeam* got;
  } cases[] = {{0, f}, {1, t}, {2, f}, {3, sr}};
  int i = 0;
  for (const Case& c : cases) {
    At(v, 0, 0, CPoint(++i, 0));
    EXPECT_EQ(v.FindObjectAt(0, c.kind), c.got) << c.kind;
  }
}

TEST_F(SelectionTest, RemoveModePicksAndWindowsFromTheSelection) {
  COrvaneBeam* a = Flash(1, 0, 0);
  COrvaneBeam* b = Flash(1, 500, 0);
  COrvaneView& v = SelView();
  v.BeginSelectFunction(0);
  v.SelectInWindow(3, "", "");
  ASSERT_EQ(v.m_SelectList.GetCount(), 2);
  // This command switches to remove mode, m_nSelectMode 1, in which picks and windows look at the
  // selected objects and windows put them back among the candidates.
  ASSERT_TRUE(v.ExecuteCommand(32876));
  EXPECT_EQ(v.m_nSelectMode, 1);
  At(v, 0, 0);
  EXPECT_EQ(v.FindObjectAt(1, 0), a);
  v.m_rcSelectBand = CRect(400, -100, 600, 100);
  EXPECT_EQ(v.SelectInWindow(0, "", ""), 1);
  // Only b has moved. The pick of a above merely reported the object and left it selected.
  EXPECT_EQ(Items(v.m_CandidateList), (std::vector<COrvaneBeam*>{b}));
  ASSERT_TRUE(v.ExecuteCommand(32875));
  EXPECT_EQ(v.m_nSelectMode, 0);
  ExpectPartition(v);
}

TEST_F(SelectionTest, SelectByKeyAndGroup) {
  COrvaneBeam* a = Flash(1, 0, 0);
  a->m_nStepRepeat = 3;
  COrvaneBeam* b = Flash(1, 100, 0, 2);
  COrvaneBeam* head = Path(1, {{0, 500}, {3, 500}}, 3);
  head->m_nGroup = kGroupHead;
  COrvaneBeam* m1 = Path(1, {{0, 500}, {80, 580}}, 8);
  m1->m_nGroup = kGroupMember;
  COrvaneBeam* m2 = Path(1, {{10, 500}, {90, 580}}, 8);
  m2->m_nGroup = kGroupMember;
  COrvaneBeam* c = Flash(1, 900, 0);
  COrvaneView& v = SelView();
  v.BeginSelectFunction(0);
  // The value returned is the size of the selection after the call, not the number of objects
  // added: 1 with a, 2 once b joins, and 5 when the group of three follows.
  EXPECT_EQ(v.SelectByKey(3, 0, 0), 1);
  EXPECT_EQ(v.SelectByKey(0, 0, 2), 2);
  EXPECT_EQ(Items(v.m_SelectList), (std::vector<COrvaneBeam*>{a, b}));
  // Starting from a member brings in the head and the other member too. The remove step below
  // starts from the head and takes the same three off, 5 - 3 = 2.
  EXPECT_EQ(v.SelectGroupOf(m2), 5);
  EXPECT_TRUE(v.m_CandidateList.Contains(c));
  v.m_nSelectMode = 1;
  EXPECT_EQ(v.SelectGroupOf(head), 2);
  // This clears both a, whose step-repeat number is 3, and b, which was picked out by 2 in the
  // third key. A key of 0 is therefore left out of the comparison.
  EXPECT_EQ(v.SelectByKey(0, 1, 0), 0);
  ExpectPartition(v);
}

TEST_F(SelectionTest, PreviousSelection) {
  COrvaneBeam* a = Flash(1, 0, 0);
  COrvaneBeam* b = Flash(1, 500, 0);
  COrvaneView& v = SelView();
  v.BeginSelectFunction(0);
  ASSERT_TRUE(v.ExecuteCommand(32958));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"No Previous Selection Made!"}));
  EXPECT_TRUE(v.m_SelectList.IsEmpty());
  // The command takes its objects from m_CreatedList. With that list empty it only shows the
  // message; with b in it, b is selected, or taken off again in remove mode.
  v.m_CreatedList.AddTail(b);
  ASSERT_TRUE(v.ExecuteCommand(32958));
  EXPECT_EQ(Items(v.m_SelectList), (std::vector<COrvaneBeam*>{b}));
  ASSERT_TRUE(v.ExecuteCommand(32958));  // already selected: no change
  EXPECT_EQ(v.m_SelectList.GetCount(), 1);
  v.m_nSelectMode = 1;
  ASSERT_TRUE(v.ExecuteCommand(32958));
  EXPECT_TRUE(v.m_SelectList.IsEmpty());
  EXPECT_TRUE(v.m_CandidateList.Contains(a));
  ExpectPartition(v);
}

// Each kind button toggles between its own kind and 0. 33089 goes to 2 from 0 or 1 and back to 0
// from 2; 33087 does the same with 1.
TEST_F(SelectionTest, ModeAndKindCommands) {
  Flash(1, 0, 0);
  COrvaneView& v = SelView();
  struct Case {
    int command, before, after;
  } kinds[] = {{33089, 0, 2}, {33089, 1, 2}, {33089, 2, 0}, {33087, 0, 1}, {33087, 2, 1}, {33087, 1, 0}};
  v.BeginSelectFunction(0);  // the buttons work during a selection
  for (const Case& c : kinds) {
    v.m_nSelectKind = c.before;
    ASSERT_TRUE(v.ExecuteCommand(c.command));
    EXPECT_EQ(v.m_nSelectKind, c.after) << c.command << " " << c.before;
  }
  // The window commands wait for a running selection.
  v.m_nSelectStep = 0;
  // The command still returns true when no selection is running, so the return value does not tell
  // whether a window was started. The step that stays at 0 does.
  ASSERT_TRUE(v.ExecuteCommand(32871));
  EXPECT_EQ(v.m_nSelectStep, 0);
  v.BeginSelectFunction(0);
  // A half-finished zoom is dropped when a selection window starts, so the next clicks cannot be
  // taken for zoom corners.
  v.m_nZoomStep = 2;
  ASSERT_TRUE(v.ExecuteCommand(32872));
  EXPECT_EQ(v.m_nWindowMode, 2);
  EXPECT_EQ(v.m_nSelectStep, 1);
  EXPECT_EQ(v.m_nZoomStep, 0);
  ASSERT_TRUE(v.ExecuteCommand(32871));
  EXPECT_EQ(v.m_nWindowMode, 1);
  v.m_nSelectStep = 3;
  ASSERT_TRUE(v.ExecuteCommand(32873));
  EXPECT_EQ(v.m_SelectList.GetCount(), 1);
  ASSERT_TRUE(v.ExecuteCommand(33090));
  EXPECT_EQ(v.m_nSelectMode, 0);
}

TEST_F(SelectionTest, SelectDisplayTakesWhatTheWindowShows) {
  // 1 mil per pixel, origin at the top left: the 1000 x 700 client area
  // shows x 0..1000, y 0..700.
  COrvaneBeam* in = Flash(1, 100, 100);
  COrvaneBeam* edge = Flash(1, 1020, 350);  // its rectangle reaches in
  COrvaneBeam* out = Flash(1, 1500, 100);
  // With a half width of 50, this trace ends at y = 600 and reaches well below the upper edge at
  // 700. The next one ends at 800 and reaches down only to 750, so it stays outside.
  COrvaneBeam* across = Path(1, {{500, 1000}, {500, 600}});
  COrvaneBeam* beyond = Path(1, {{500, 1000}, {500, 800}});
  COrvaneView& v = SelView();
  v.m_ptOrigin = CPoint(0, 700);
  v.BeginSelectFunction(0);
  v.SelectInWindow(2, "", "");
  const auto got = Items(v.m_SelectList);
  EXPECT_EQ(std::set<COrvaneBeam*>(got.begin(), got.end()), (std::set<COrvaneBeam*>{in, edge, across}));
  EXPECT_TRUE(v.m_CandidateList.Contains(out));
  EXPECT_TRUE(v.m_CandidateList.Contains(beyond));
}

// The analytic region test against the region the document builds.
TEST_F(SelectionTest, AnalyticRegionTestAgreesWithObjectRegion) {
  // A fixed seed repeats the same shapes on each run with a given library. The distributions are
  // not specified to the bit, so another standard library may draw different ones.
  std::mt19937 rng(35);
  auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int compared = 0, met = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<CPoint> pts;
    const int n = uni(2, 5);
    for (int i = 0; i < n; ++i) pts.push_back(CPoint(uni(-500, 500), uni(-500, 500)));
    if (uni(0, 5) == 0) pts[static_cast<size_t>(n - 1)] = pts[0];  // closed
    if (uni(0, 5) == 0) pts[1].x = pts[0].x;                      // axis-parallel stroke
    const int kind = uni(0, 6) == 0 ? kBeamPolygon : kBeamRoundPath;
    // A polygon needs three points to enclose an area, so a shorter draw is dropped and the round
    // adds nothing to the counts.
    if (kind == kBeamPolygon && n < 3) continue;
    COrvaneBeam* b = Path(1, pts, uni(0, 200), kind);
    // The region is built once a round into m_rgnWork and the ten boxes below are tested against
    // it, so nothing in the inner loop may overwrite that work region.
    ASSERT_TRUE(doc_->ObjectToRegion(b, 0));
    for (int k = 0; k < 10; ++k) {
      const int x = uni(-700, 700), y = uni(-700, 700);
      // Sides are at least 3 mils long, which leaves the shrunken box at least 1 mil across after
      // it loses one on each side.
      const CRect rc(x, y, x + uni(3, 120), y + uni(3, 120));
      CRect grown = rc, shrunk = rc;
      grown.InflateRect(1, 1);
      shrunk.InflateRect(-1, -1);
      // The box lies between its shrunken and grown copies. When both give the same answer the box
      // must give it too, and the whole-mil rounding of the region cannot tip the result.
      const bool outer = DrawnRegionMeetsRect(*doc_, *b, grown), inner = DrawnRegionMeetsRect(*doc_, *b, shrunk);
      if (outer != inner) continue;  // within a mil of the edge
      // The region's cells are half-open: the closed box covers one more.
      CRect cells = rc;
      // A box from 0 to 3 includes its far edge and so touches cells 0, 1, 2 and 3, while
      // RectInRegion stops short of right and bottom. Ending at 4 makes both sides cover the same
      // cells.
      cells.right += 1;
      cells.bottom += 1;
      EXPECT_EQ(DrawnRegionMeetsRect(*doc_, *b, rc), doc_->m_rgnWork.RectInRegion(&cells))
          << "round " << round << " kind " << kind << " w " << b->m_nWidth << " pts " << [&] {
               std::string t;
               for (const CPoint& q : pts) t += std::to_string(q.x) + "," + std::to_string(q.y) + " ";
               return t;
             }() << " box " << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
      ++compared;
      met += inner;
    }
  }
  // At most 30000 boxes can be compared. The two limits keep the test from passing with nearly
  // everything skipped, or with hardly a box that meets its shape.
  EXPECT_GT(compared, 20000);
  EXPECT_GT(met, 2000);
}

}  // namespace
}  // namespace vorplex

namespace vorplex {
namespace {

// Stands in for the filter dialog so that a test can script the user's answer: ok chooses between
// OK and Cancel, and the other fields are what the user would have typed.
class ScriptedFilter : public SelectFilterDialog {
 public:
  bool Run(std::string* pDcode, std::string* pLayer, int* pKind, const std::vector<std::string>& dcodeHistory,
           const std::vector<std::string>& layerHistory) override {
    seen = {*pDcode, *pLayer, std::to_string(*pKind), std::to_string(dcodeHistory.size()),
            std::to_string(layerHistory.size())};
    // Cancel returns before the outputs are written, so the caller keeps the texts and the kind it
    // passed in.
    if (!ok) return false;
    *pDcode = dcode;
    *pLayer = layer;
    *pKind = kind;
    return true;
  }
  bool ok = true;
  std::string dcode, layer;
  int kind = 0;
  std::vector<std::string> seen;
};

TEST_F(SelectionTest, FilterDialogSetsTheFiltersAndKeepsHistories) {
  Flash(1, 0, 0);
  COrvaneBeam* d11 = Flash(1, 300, 0);
  d11->m_nDcode = 11;
  ScriptedFilter dlg;
  SetSelectFilterDialog(&dlg);
  COrvaneView& v = SelView();
  v.BeginSelectFunction(0);
  struct Case {
    bool ok;
    std::string dcode, layer;
    int kind;
    std::vector<std::string> dcodeHistory;
  } cases[] = {
      {true, "!10", "", 1, {"!10"}},
      {true, "!10", "1", 0, {"!10"}},
      {true, "11", "", 0, {"!10", "11"}},
      {false, "12", "", 2, {"!10", "11"}},  // Cancel keeps everything
      {true, "!10", "", 0, {"!10", "11"}},  // compared without case: no second entry
  };
  // The cases build on each other and their order matters: "!10" enters the history once, "11" is
  // appended, the cancelled "12" leaves no trace, and the last "!10" is already there.
  for (const Case& c : cases) {
    dlg.ok = c.ok;
    dlg.dcode = c.dcode;
    dlg.layer = c.layer;
    dlg.kind = c.kind;
    ASSERT_TRUE(v.ExecuteCommand(32877));
    EXPECT_EQ(v.m_astrDcodeHistory, c.dcodeHistory) << c.dcode;
    if (c.ok) {
      EXPECT_EQ(v.m_strDcodeFilter, c.dcode);
      EXPECT_EQ(v.m_nSelectKind, c.kind);
    }
  }
  // Only the second case that was confirmed had a layer text. The empty ones did not enter the
  // history.
  EXPECT_EQ(v.m_astrLayerHistory, std::vector<std::string>{"1"});
  // Select All then uses the texts.
  ASSERT_TRUE(v.ExecuteCommand(32873));
  // The last confirmed case left "!10", no layer text and kind 0, so the D-code 10 flash is
  // filtered out and only d11 remains.
  EXPECT_EQ(Items(v.m_SelectList), std::vector<COrvaneBeam*>{d11});
  // The dialog is a local of this test, so its pointer is withdrawn before it goes out of scope.
  SetSelectFilterDialog(nullptr);
}

}  // namespace
}  // namespace vorplex
