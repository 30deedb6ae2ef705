// Auto-rout of the board border, tabs and mill boundary, with the
// CMillAuto and CMill dialogs driven as a user would.
#include <cmath>
#include <set>

#include "nc/autorout.h"
#include "nc/routdialogs.h"
#include "tests/nc/rout_fixture.h"

namespace {

using namespace vorplex;
using nctest::RoutTest;

// Coordinates here are micro-inches, so 1000000 is one inch and this tolerance is a millionth of
// an inch. It absorbs rounding in the computed points and is far smaller than the offsets the
// tests look for.
constexpr double kTol = 1.0;

// A test sets the picks with Square, names the side to start towards with Towards, queues the
// dialog's answers with AnswerMillAuto and then calls RunAutoRout. The answers have to be queued
// before the run, because the dialog opens inside it.
class AutoRoutTest : public RoutTest {
 protected:
  // The square border v0 (0,0), v1 (1,0), v2 (1,1), v3 (0,1), v4 = v0 in
  // inches, counter-clockwise, picked at vertex 2.
  COrvaneBeam* Square() {
    COrvaneBeam* b = Rectangle(0, 0, 1000000, 1000000);
    // The two picked vertices name the edge from vertex 2 to vertex 3, and the start point below
    // is vertex 2 itself, (1,1) in inches.
    State().m_nPickVertex[0] = 2;
    State().m_nPickVertex[1] = 3;
    State().m_ptAutoRoutStart[0] = 1000000;
    State().m_ptAutoRoutStart[1] = 1000000;
    return b;
  }
  // The direction is a point in board coordinates, not a vector from the start. From the start at
  // (1000000, 1000000), the point (-500000, 1000000) lies along the top edge past vertex 3, so the
  // path sets off that way.
  void Towards(double x, double y) {
    State().m_ptAutoRoutDirection[0] = x;
    State().m_ptAutoRoutDirection[1] = y;
  }
  // CMillAuto answered with the first tool and the two extensions.
  void AnswerMillAuto(const std::string& plunge, const std::string& retract) {
    // The texts are captured by value because the script runs later, when the dialog opens, and
    // the references passed in here may be gone by then.
    Script(res::IDD_MILLAUTO, [plunge, retract](ui::HeadlessDialog& d) {
      d.Select(res::IDC_MILLAUTO_TOOL, 0);
      d.Type(res::IDC_MILLAUTO_PLUNGE, plunge);
      d.Type(res::IDC_MILLAUTO_RETRACT, retract);
      d.Click(ui::IDOK);
    });
  }
  // Finds the new path by comparing the tail of the document's list before and after the run. An
  // unchanged tail means nothing was made and gives null. The border has to be in the document
  // already, so that there is a tail to compare with.
  COrvaneBeam* RunAutoRout(COrvaneBeam* border) {
    BeamList list;
    list.AddTail(border);
    COrvaneBeam* tail = doc_->m_listBeams.GetTail();
    AutoRoutBorder(State(), View(), list);
    COrvaneBeam* made = doc_->m_listBeams.GetTail();
    return made == tail ? nullptr : made;
  }
  // The count is checked first so that the loop can't read past the path's vertices. ASSERT_EQ
  // leaves this helper alone, not the test that called it, so the checks after the call still run.
  static void ExpectPoints(const COrvaneBeam* p, const std::vector<DPoint>& pts) {
    ASSERT_EQ(p->m_nVertices, static_cast<int>(pts.size()));
    for (size_t i = 0; i < pts.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(p->m_pVertices[i].m_dX, pts[i].x, kTol);
      EXPECT_NEAR(p->m_pVertices[i].m_dY, pts[i].y, kTol);
    }
  }
};

const DPoint v0(0, 0), v1(1000000, 0), v2(1000000, 1000000), v3(0, 1000000);

TEST_F(AutoRoutTest, SquareTowardsVertexThreeRunsForwardWithTheCutterOutside) {
  COrvaneBeam* border = Square();
  Towards(-500000, 1000000);  // beyond vertex 3
  AnswerMillAuto("0", "0");
  COrvaneBeam* path = RunAutoRout(border);
  ASSERT_NE(path, nullptr);
  const DPoint a = v2;
  // Seven points come from a square: the plunge point, the start A, the corners v3, v0 and v1,
  // then A again to close the round, and the retract point. A typed extension of 0 gets no half
  // tool added, so both end points fall on A.
  ExpectPoints(path, {a, a, v3, v0, v1, v2, a});
  // Counter-clockwise travel: the outside is on the right (G42), by the
  // tool's full size.
  EXPECT_DOUBLE_EQ(path->m_dX, -0.1);
  // This and the negative 0.1 above are the path's compensation data. The sign gives the side and
  // the 0.1 is the full tool size in inches, not its radius.
  EXPECT_DOUBLE_EQ(path->m_dY, 1.0);
  EXPECT_EQ(path->m_nLeadFlags, 0);
  EXPECT_EQ(path->m_nDcode, 11);
  EXPECT_EQ(path->m_nLayer, LayerNamed("top~rout"));
  // The path joins the undo step as an added object, while the border it follows stays live and
  // isn't retired.
  EXPECT_TRUE(doc_->m_listAdded.Contains(path));
  EXPECT_TRUE(Live(border));
  EXPECT_EQ(doc_->m_nUndoState, 1);
  // The profile keeps the text as it was typed, so the next dialog can show it again.
  EXPECT_EQ(GetProfileString("MillAuto", "Plunge", ""), "0");
}

TEST_F(AutoRoutTest, SquareTowardsVertexOneRunsBackwardWithTheOppositeSign) {
  COrvaneBeam* border = Square();
  Towards(1000000, -500000);  // beyond vertex 1
  AnswerMillAuto("0", "0");
  COrvaneBeam* path = RunAutoRout(border);
  ASSERT_NE(path, nullptr);
  const DPoint a = v2;
  // The same square is walked the other way, v2, v1, v0, v3, v2, which is clockwise. The outside
  // is then on the left, so the offset keeps its size of 0.1 but turns positive.
  ExpectPoints(path, {a, a, v1, v0, v3, v2, a});
  EXPECT_DOUBLE_EQ(path->m_dX, 0.1);
}

TEST_F(AutoRoutTest, ExtensionsMoveTheEndsAlongTheFirstAndLastEdges) {
  COrvaneBeam* border = Square();
  Towards(-500000, 1000000);
  // The dialog's 0.05 in becomes 50000, and the tool's radius adds another 50000, so each end
  // moves by 100000 along its own edge.
  AnswerMillAuto("0.05", "0.05");  // plus half of the 0.1-inch tool
  COrvaneBeam* path = RunAutoRout(border);
  ASSERT_NE(path, nullptr);
  // First edge A -> v3 runs in -x: the plunge point lies 0.1 in beyond A
  // in +x.  Last edge v1 -> A runs in +y: the retract point 0.1 in above A.
  ExpectPoints(path, {DPoint(1100000, 1000000), v2, v3, v0, v1, v2, DPoint(1000000, 1100000)});
}

TEST_F(AutoRoutTest, MetricExtensionsAreMillimetres) {
  // The units are set before the run because the dialog reads its texts in the document's units.
  // Read as inches, 2.54 would put the plunge point far off the board.
  doc_->m_nUnits = 1;
  COrvaneBeam* border = Square();
  Towards(-500000, 1000000);
  AnswerMillAuto("2.54", "0");
  COrvaneBeam* path = RunAutoRout(border);
  ASSERT_NE(path, nullptr);
  // 2.54 mm = 0.1 in, plus half the tool (0.05 in).
  EXPECT_NEAR(path->m_pVertices[0].m_dX, 1150000, kTol);
  // The retract text is 0, so that end stays on the start point at y = 1000000 even though the
  // plunge end was extended.
  EXPECT_NEAR(path->m_pVertices[path->m_nVertices - 1].m_dY, 1000000, kTol);
}

TEST_F(AutoRoutTest, ABorderOpenByAHairGoesThroughTheJoin) {
  // The last point is (0, 1), one micro-inch away from v0. That gap is enough for the border to
  // count as open and be handed to the join.
  COrvaneBeam* open = Polyline({v0, v1, v2, v3, DPoint(0, 1)});
  // Square also sets the picks and the start point. They fit the open outline as well, since its
  // vertices 2 and 3 have the same coordinates.
  COrvaneBeam* closed = Square();
  State().m_ptAutoRoutStart[0] = 1000000;
  Towards(-500000, 1000000);
  // The join gives nothing: the worker ends without a word.
  View().joinAnswer = nullptr;
  EXPECT_EQ(RunAutoRout(open), nullptr);
  ASSERT_EQ(View().joinAsked.size(), 1u);
  EXPECT_EQ(View().joinAsked[0], open);
  EXPECT_TRUE(Messages().empty());
  // The join gives a closed border: the path goes round it.
  View().joinAnswer = closed;
  AnswerMillAuto("0", "0");
  COrvaneBeam* path = RunAutoRout(open);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->m_nVertices, 7);
  // The join gives one still open: the open-border message.
  View().joinAnswer = open;
  EXPECT_EQ(RunAutoRout(open), nullptr);
  EXPECT_EQ(Messages(), std::vector<std::string>{kOpenBorderMessage});
  // The count covers the three runs together, so the view was invalidated once in all.
  EXPECT_EQ(View().Count("Invalidate"), 1);
}

TEST_F(AutoRoutTest, ARefusedOrCancelledAutoRoutKeepsThePreviousUndoStep) {
  COrvaneBeam* old = Rectangle(5000000, 0, 6000000, 1000000);
  COrvaneBeam* prev = Rectangle(7000000, 0, 8000000, 1000000);
  BeamList prior;
  prior.AddTail(old);
  // Retiring one object and listing another as added builds a finished undo step by hand. The runs
  // below have to leave both lists alone, or undo would lose the earlier edit.
  View().RetireObjectList(prior);
  doc_->m_listAdded.AddTail(prev);
  COrvaneBeam* open = Polyline({v0, v1, v2, v3, DPoint(0, 1)});
  View().joinAnswer = open;
  // The join hands back the same open outline, so the run is refused after the join has been
  // asked. This is the first of the two ways out that must not touch the undo step.
  RunAutoRout(open);
  EXPECT_TRUE(doc_->m_listDeleted.Contains(old));
  EXPECT_TRUE(doc_->m_listAdded.Contains(prev));
  // Cancel in CMillAuto.
  COrvaneBeam* border = Square();
  Towards(-500000, 1000000);
  Script(res::IDD_MILLAUTO, [](ui::HeadlessDialog& d) { d.Click(ui::IDCANCEL); });
  EXPECT_EQ(RunAutoRout(border), nullptr);
  EXPECT_TRUE(doc_->m_listDeleted.Contains(old));
  EXPECT_TRUE(doc_->m_listAdded.Contains(prev));
  EXPECT_EQ(doc_->m_nUndoState, 1);
  EXPECT_EQ(View().Count("Redraw0"), 1);  // the border drawn normally again
  // Undo has to act on the earlier edit, not on the cancelled one: the retired rectangle comes
  // back and the one added in that step goes.
  View().EditUndo();
  EXPECT_TRUE(Live(old));
  EXPECT_FALSE(Live(prev));
}

TEST_F(AutoRoutTest, YesToTheCompensationQuestionSetsItToTheSize) {
  // A compensation of 0 is what brings up the question. The message answer is queued before the
  // run because the box opens while the run is under way.
  Tool(1).m_dComp = 0;
  COrvaneBeam* border = Square();
  Towards(-500000, 1000000);
  AnswerMillAuto("0", "0");
  host_.messageAnswers.push_back(ui::IDYES);
  ASSERT_NE(RunAutoRout(border), nullptr);
  EXPECT_EQ(Messages(), std::vector<std::string>{CMillAuto::kMissingCompensation});
  // Tool sizes and compensations are held in ten-thousandths of an inch, so the 0.1-inch tool
  // gives 1000 here, where a coordinate would be 100000.
  EXPECT_DOUBLE_EQ(Tool(1).m_dComp, 1000);
  // No leaves it at 0.
  Tool(1).m_dComp = 0;
  AnswerMillAuto("0", "0");
  host_.messageAnswers.push_back(ui::IDNO);
  // Answering No still produces a path. The answer decides only whether the tool's compensation is
  // filled in.
  ASSERT_NE(RunAutoRout(border), nullptr);
  EXPECT_DOUBLE_EQ(Tool(1).m_dComp, 0);
}

TEST_F(AutoRoutTest, MillAutoChecksTheToolAndKeepsItsTexts) {
  // Only the plunge text is stored, so the retract field shows its default of 0.100 and the two
  // sources can be told apart.
  WriteProfileString("MillAuto", "Plunge", "0.250");
  CMillAuto dlg(doc_.get());
  Script(res::IDD_MILLAUTO, [](ui::HeadlessDialog& d) {
    EXPECT_EQ(d.GetCaption(), "Auto Route PCB...");
    EXPECT_EQ(d.GetText(res::IDC_MILLAUTO_PLUNGE), "0.250");
    EXPECT_EQ(d.GetText(res::IDC_MILLAUTO_RETRACT), "0.100");
    // The entry shows the tool's size, then its compensation after C and its depth after Z. The
    // stored ten-thousandths are shown as inches, so 1000 reads 0.1000.
    EXPECT_EQ(d.GetItemText(res::IDC_MILLAUTO_TOOL, 0), "Tool# 1: 0.1000  C:0.1000  Z:0.0000");
    EXPECT_EQ(d.GetCurSel(res::IDC_MILLAUTO_TOOL), 0);
    EXPECT_TRUE(d.IsCentered());
    d.Type(res::IDC_MILLAUTO_RETRACT, "0.3");
    d.Click(ui::IDOK);
  });
  ASSERT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(dlg.m_nTool, 1);
  EXPECT_DOUBLE_EQ(dlg.m_dToolRadius, 50000);
  // The typed lengths come back with the radius added: 0.250 in is 250000 plus 50000, and 0.3 in
  // is 300000 plus 50000. The profile below keeps the bare 0.3, so the radius isn't added again
  // the next time.
  EXPECT_DOUBLE_EQ(dlg.m_dPlungeExt, 300000);
  EXPECT_DOUBLE_EQ(dlg.m_dRetractExt, 350000);
  EXPECT_EQ(GetProfileString("MillAuto", "Retract", ""), "0.3");

  // A tool of size 0: refused, the dialog stays open (then Cancel).
  Tool(1).m_dSize = 0;
  CMillAuto refused(doc_.get());
  Script(res::IDD_MILLAUTO, [](ui::HeadlessDialog& d) {
    d.Click(ui::IDOK);
    EXPECT_FALSE(d.Ended());
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(refused.DoModal(), ui::IDCANCEL);
  EXPECT_EQ(Messages(), std::vector<std::string>{kInvalidToolMessage});
}

// ---- Tabs ----

class TabsTest : public RoutTest {
 protected:
  // A two-point rout path of tool 1 (D11, 0.01 in wide) from (0,0) to
  // (1,0) in, cut in its middle.
  COrvaneBeam* Track(int dcode = 11) {
    // The path runs along the x axis, so the cut shows in the x of the pieces' ends and the tests
    // need to check nothing else.
    COrvaneBeam* p = Polyline({DPoint(0, 0), DPoint(1000000, 0)}, 1, dcode);
    p->m_dX = 0.1;
    p->m_dY = 1.0;
    p->m_nNcCode = 0;
    // The cursor is in mils while the vertices are in micro-inches: 500 here is x = 500000, the
    // middle of the track.
    State().m_dCursorX = 500;
    State().m_dCursorY = 0;
    State().m_nPickVertex[0] = 0;
    State().m_nPickVertex[1] = 1;
    return p;
  }
  // Returns what the undo step lists as added, in list order, so the first entry is the piece
  // before the cut. A second cut in the same test again gives two entries, which shows that the
  // list starts afresh with each successful cut.
  std::vector<COrvaneBeam*> Cut(COrvaneBeam* p) {
    BeamList list;
    list.AddTail(p);
    AddRoutTabs(State(), View(), list);
    std::vector<COrvaneBeam*> out;
    for (COrvaneBeam* q : doc_->m_listAdded) out.push_back(q);
    return out;
  }
};

TEST_F(TabsTest, TheToolsTabOfZeroCutsTheWidthOnly) {
  // With no tab the gap is just the path's own width of 10000, so the pieces end at 500000 - 5000
  // and start at 500000 + 5000.
  Tool(1).m_dTab = 0;
  COrvaneBeam* path = Track();
  std::vector<COrvaneBeam*> pieces = Cut(path);
  ASSERT_EQ(pieces.size(), 2u);
  // Half the 0.01-inch width each side of the cut.
  EXPECT_NEAR(V(pieces[0], pieces[0]->m_nVertices - 1).x, 495000, kTol);
  EXPECT_NEAR(V(pieces[1], 0).x, 505000, kTol);
  for (COrvaneBeam* q : pieces) {
    EXPECT_DOUBLE_EQ(q->m_dX, 0.1);
    EXPECT_DOUBLE_EQ(q->m_dY, 1.0);
  }
  EXPECT_FALSE(Live(path));
  EXPECT_TRUE(doc_->m_listDeleted.Contains(path));
  // The whole path is erased first and the two pieces are drawn last. The order matters, because
  // erasing afterwards would wipe out the new pieces where they overlap the old path.
  EXPECT_EQ(View().redraws.front().mode, kRedrawErase);
  EXPECT_EQ(View().redraws.back().mode, kRedrawNormal);
  EXPECT_EQ(View().redraws.back().objects.size(), 2u);
}

TEST_F(TabsTest, TheToolsTabOrTheBreakDistance) {
  // Half of the 40000 tab plus half of the 10000 width is 25000, which puts the end of the first
  // piece at 475000.
  Tool(1).m_dTab = 400;  // 0.04 in
  std::vector<COrvaneBeam*> pieces = Cut(Track());
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_NEAR(V(pieces[0], pieces[0]->m_nVertices - 1).x, 475000, kTol);
  // A path of no tool's D-code: "Break"/"Distance", 0.100 by default.
  pieces = Cut(Track(12));
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_NEAR(V(pieces[0], pieces[0]->m_nVertices - 1).x, 447500, kTol);  // 0.0025 half width + 0.05
  // The distance is read from the profile at each cut, so a changed setting applies at once:
  // 100000 for half of it plus 2500 for half the width gives 397500.
  WriteProfileString("Break", "Distance", "0.2");
  pieces = Cut(Track(12));
  EXPECT_NEAR(V(pieces[0], pieces[0]->m_nVertices - 1).x, 397500, kTol);
  // Millimetres in a metric document.
  doc_->m_nUnits = 1;
  WriteProfileString("Break", "Distance", "2.54");
  pieces = Cut(Track(12));
  EXPECT_NEAR(V(pieces[0], pieces[0]->m_nVertices - 1).x, 447500, kTol);
}

TEST_F(TabsTest, AnUncuttableTabKeepsItsPathAndThePreviousStep) {
  COrvaneBeam* old = Rectangle(5000000, 0, 6000000, 1000000);
  BeamList prior;
  prior.AddTail(old);
  View().RetireObjectList(prior);
  COrvaneBeam* path = Track();
  // The path has vertices 0 and 1 only, so the segment from 4 to 5 can't be found and the cut
  // fails.
  State().m_nPickVertex[0] = 4;  // no such segment
  State().m_nPickVertex[1] = 5;
  BeamList list;
  list.AddTail(path);
  AddRoutTabs(State(), View(), list);
  EXPECT_TRUE(Live(path));
  EXPECT_FALSE(doc_->m_listDeleted.Contains(path));
  EXPECT_TRUE(doc_->m_listDeleted.Contains(old));
  EXPECT_EQ(View().redraws.back().mode, kRedrawNormal);
  // A normal redraw still follows a failed cut, with no pieces in it.
  EXPECT_EQ(View().redraws.back().objects, std::vector<COrvaneBeam*>{});
}

// ---- Mill boundary ----

class MillTest : public RoutTest {
 protected:
  // The base set-up comes first because the aperture and the tool go into the document it makes.
  // Tool 1 is bound there already, so tool 4 becomes index 1 in the tool list.
  void SetUp() override {
    RoutTest::SetUp();
    Aperture(16, "Round", 1000, 1000);
    BindTool(4, 16, 1000);  // 0.1 in
  }
  void AnswerMill(int layerIndex, int toolIndex, bool deleteOld) {
    Script(res::IDD_MILL, [=](ui::HeadlessDialog& d) {
      d.Select(res::IDC_MILL_LAYER, layerIndex);
      d.Select(res::IDC_MILL_TOOL, toolIndex);
      // A click flips the box, and the box opens in the state the last run stored. It is therefore
      // clicked only when it differs from what the test wants.
      if ((d.GetCheck(res::IDC_MILL_DELETEOLD) == 1) != deleteOld) d.Click(res::IDC_MILL_DELETEOLD);
      d.Click(ui::IDOK);
    });
  }
  // Milling can add many paths, so the new ones are found by comparing the list with a set taken
  // before the run. Comparing tails, as for a single path, would miss the others.
  std::vector<COrvaneBeam*> Mill(std::initializer_list<COrvaneBeam*> boundaries) {
    BeamList sel;
    for (COrvaneBeam* b : boundaries) sel.AddTail(b);
    std::set<COrvaneBeam*> before;
    for (COrvaneBeam* p : doc_->m_listBeams) before.insert(p);
    MillBoundary(State(), View(), sel);
    std::vector<COrvaneBeam*> out;
    for (COrvaneBeam* p : doc_->m_listBeams)
      if (!before.count(p)) out.push_back(p);
    return out;
  }
  static bool Inside(const DPoint& p, double x0, double y0, double x1, double y1) {
    return p.x > x0 && p.x < x1 && p.y > y0 && p.y < y1;
  }
};

TEST_F(MillTest, ARingIsMilledBetweenItsBoundariesAndAnIslandInsideTheInnerToo) {
  COrvaneBeam* outer = Rectangle(0, 0, 4000000, 4000000);
  COrvaneBeam* inner = Rectangle(1000000, 1000000, 3000000, 3000000);
  AnswerMill(1, 1, true);  // New Layer, tool 4 (the second entry)
  std::vector<COrvaneBeam*> passes = Mill({outer, inner});
  ASSERT_FALSE(passes.empty());
  // The name is looked up after the run because the layer doesn't exist until the milling makes
  // it.
  const int layer = LayerNamed("Layer2");
  ASSERT_GT(layer, 0);
  EXPECT_EQ(doc_->m_astrLayerType[static_cast<size_t>(layer)], "Rout/Mill");
  EXPECT_EQ(doc_->m_nCurrentLayer, layer);
  bool bRing = false;
  for (COrvaneBeam* p : passes) {
    EXPECT_DOUBLE_EQ(p->m_dY, 1.0);
    EXPECT_EQ(p->m_nLayer, layer);
    EXPECT_TRUE(doc_->m_listAdded.Contains(p));
    for (int i = 0; i < p->m_nVertices; ++i) {
      // Nothing inside the inner boundary (the tool's edge may touch it).
      EXPECT_FALSE(Inside(V(p, i), 1000000 + 1000, 1000000 + 1000, 3000000 - 1000, 3000000 - 1000))
          << V(p, i).x << "," << V(p, i).y << " of " << p->m_nVertices << " dX " << p->m_dX;
      // Strictly between the outer and the inner boundary, left of the
      // inner one.
      bRing |= Inside(V(p, i), 1000, 1000, 1000000 - 1000, 4000000 - 1000);
    }
  }
  EXPECT_TRUE(bRing);
  EXPECT_FALSE(Live(outer));  // Delete Old Objects
  EXPECT_TRUE(doc_->m_listDeleted.Contains(inner));
  // Only the boundaries stand in the undo step, not the fill's own rings.
  EXPECT_EQ(doc_->m_listDeleted.GetCount(), 2);
  EXPECT_EQ(GetProfileInt("Mill", "Layer", -1), 1);
  EXPECT_EQ(GetProfileInt("Mill", "Delete", -1), 1);

  // With an island inside the inner boundary, the island is milled too.
  COrvaneBeam* o2 = Rectangle(10000000, 0, 14000000, 4000000);
  COrvaneBeam* i2 = Rectangle(11000000, 1000000, 13000000, 3000000);
  COrvaneBeam* island = Rectangle(11500000, 1500000, 12500000, 2500000);
  AnswerMill(0, 1, false);  // Same Layer, keep the boundaries
  passes = Mill({o2, i2, island});
  bool bIsland = false, bBetween = false;
  for (COrvaneBeam* p : passes) {
    EXPECT_EQ(p->m_nLayer, 1);
    for (int i = 0; i < p->m_nVertices; ++i) {
      const DPoint v = V(p, i);
      bIsland |= Inside(v, 11500000 + 1000, 1500000 + 1000, 12500000 - 1000, 2500000 - 1000);
      // A vertex counts here if it is inside the inner boundary but outside the island. The island
      // is grown by 1000 so that passes along its edge aren't counted. The band has to stay
      // unmilled, since material is cut between alternate boundaries.
      bBetween |= Inside(v, 11000000 + 1000, 1000000 + 1000, 13000000 - 1000, 3000000 - 1000) &&
                  !Inside(v, 11500000 - 1000, 1500000 - 1000, 12500000 + 1000, 2500000 + 1000);
    }
  }
  EXPECT_TRUE(bIsland);
  EXPECT_FALSE(bBetween);
  EXPECT_TRUE(Live(o2));
  EXPECT_EQ(doc_->m_nUndoState, 1);
  EXPECT_EQ(GetProfileInt("Mill", "Delete", -1), 0);
}

TEST_F(MillTest, MillDialogListsLayersAndChecksTheTool) {
  NameLayer(3, "/boards/inner.gbr", "");
  CMill dlg(doc_.get());
  Script(res::IDD_MILL, [](ui::HeadlessDialog& d) {
    EXPECT_EQ(d.GetCaption(), "Milling...");
    // Two fixed entries and two named layers make four. Layer 2 has no name and is left out, so an
    // entry's index doesn't follow from the layer's number, and layer 3 is shown without its
    // folder.
    ASSERT_EQ(d.GetCount(res::IDC_MILL_LAYER), 4);
    EXPECT_EQ(d.GetItemText(res::IDC_MILL_LAYER, 0), "Same Layer");
    EXPECT_EQ(d.GetItemText(res::IDC_MILL_LAYER, 1), "New Layer");
    EXPECT_EQ(d.GetItemText(res::IDC_MILL_LAYER, 2), "L1: top");
    EXPECT_EQ(d.GetItemText(res::IDC_MILL_LAYER, 3), "L3: inner.gbr");
    EXPECT_EQ(d.GetCurSel(res::IDC_MILL_LAYER), 0);
    EXPECT_EQ(d.GetCurSel(res::IDC_MILL_TOOL), -1);
    EXPECT_EQ(d.GetCheck(res::IDC_MILL_DELETEOLD), 1);
    // No tool is selected when the dialog opens, so this OK is refused and leaves the dialog open
    // for the second attempt in the same script.
    d.Click(ui::IDOK);  // no tool chosen
    EXPECT_FALSE(d.Ended());
    d.Select(res::IDC_MILL_LAYER, 3);
    d.Select(res::IDC_MILL_TOOL, 1);
    d.Click(ui::IDOK);
  });
  ASSERT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(Messages(), std::vector<std::string>{kInvalidToolMessage});
  EXPECT_EQ(dlg.m_nTargetLayer, 3);
  // Entry 1 of the tool list stands for tool 4. The dialog returns the tool's number, not its
  // position in the list.
  EXPECT_EQ(dlg.m_nTool, 4);
  // A chosen layer entry is not remembered: the 0 of the refused first OK
  // stays.
  EXPECT_EQ(GetProfileInt("Mill", "Layer", -1), 0);

  WriteProfileInt("Mill", "Layer", 1);
  WriteProfileInt("Mill", "Delete", 0);
  CMill again(doc_.get());
  Script(res::IDD_MILL, [](ui::HeadlessDialog& d) {
    EXPECT_EQ(d.GetCurSel(res::IDC_MILL_LAYER), 1);
    EXPECT_EQ(d.GetCheck(res::IDC_MILL_DELETEOLD), 0);
    d.Select(res::IDC_MILL_TOOL, 0);
    d.Click(ui::IDOK);
  });
  ASSERT_EQ(again.DoModal(), ui::IDOK);
  // New Layer is returned as -1, which tells the caller to make a layer, while a listed layer
  // comes back as its own number.
  EXPECT_EQ(again.m_nTargetLayer, -1);
  EXPECT_EQ(again.m_nTool, 1);
}

TEST_F(MillTest, CancelDrawsTheSelectionAgainAndChangesNothing) {
  COrvaneBeam* outer = Rectangle(0, 0, 4000000, 4000000);
  Script(res::IDD_MILL, [](ui::HeadlessDialog& d) { d.Click(ui::IDCANCEL); });
  EXPECT_TRUE(Mill({outer}).empty());
  EXPECT_TRUE(Live(outer));
  // The single redraw in normal mode restores the selection's look. The size is asserted first
  // because the next line indexes the list.
  ASSERT_EQ(View().redraws.size(), 1u);
  EXPECT_EQ(View().redraws[0].mode, kRedrawNormal);
}

}  // namespace
