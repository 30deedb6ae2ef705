// Rout paths made from boundaries and flashes, and the edit of the
// modeless rout-path dialog: tool, side, direction, leads, cancel.
#include <cmath>

#include "nc/routpaths.h"
#include "tests/nc/rout_fixture.h"

namespace {

using namespace vorplex;
using nctest::RoutTest;

constexpr double kTol = 1.0;  // micro-inch

class RoutPathsTest : public RoutTest {
 protected:
  // Twice the area the vertices enclose: below 0 for clockwise.
  static double SignedArea(const COrvaneBeam* p) {
    // Sums the cross products of neighbouring vertices without adding a closing edge, so the path
    // must end where it starts. The unit square 0,0 1,0 1,1 0,1 0,0 gives 0 + 1 + 1 + 0 = 2.
    double a = 0.0;
    for (int i = 0; i + 1 < p->m_nVertices; ++i)
      a += V(p, i).x * V(p, i + 1).y - V(p, i + 1).x * V(p, i).y;
    return a;
  }
};

TEST_F(RoutPathsTest, CounterClockwiseRectangleBecomesClockwisePathOnItsRoutLayer) {
  COrvaneBeam* rect = Rectangle(0, 0, 2000000, 1000000);
  // A positive turning angle means counter-clockwise. Without this precondition the negative angle
  // expected of the path would not prove a reversal.
  ASSERT_GT(doc_->BoundaryTurningAngle(rect), 0.0);
  Select({rect});
  CreateRoutPaths(State(), View(), View().selectList);

  const int rl = LayerNamed("top~rout");
  ASSERT_GT(rl, 0);
  EXPECT_EQ(doc_->m_astrLayerType[static_cast<size_t>(rl)], "Rout/Mill");
  ASSERT_EQ(View().pathList.GetCount(), 1);
  COrvaneBeam* path = View().pathList.GetHead();
  EXPECT_NE(path, rect);
  EXPECT_TRUE(Live(rect));  // a drawing layer keeps its boundary
  EXPECT_EQ(path->m_nLayer, rl);
  EXPECT_EQ(path->m_nDcode, 11);
  // The tool's compensation of 1000 counts in ten-thousandths of an inch, giving 0.1; the sign is
  // positive because the dialog starts on the left side.
  EXPECT_DOUBLE_EQ(path->m_dX, 0.1);
  EXPECT_DOUBLE_EQ(path->m_dY, 1.0);
  EXPECT_LT(doc_->BoundaryTurningAngle(path), 0.0);
  // Clockwise from the lower left: up the left side first.
  EXPECT_NEAR(V(path, 0).x, 0, kTol);
  EXPECT_NEAR(V(path, 0).y, 0, kTol);
  EXPECT_NEAR(V(path, 1).x, 0, kTol);
  EXPECT_NEAR(V(path, 1).y, 1000000, kTol);
  // The path is recorded as added under undo state 1, so a single undo can take it out again.
  EXPECT_TRUE(doc_->m_listAdded.Contains(path));
  EXPECT_TRUE(View().createdList.Contains(path));
  EXPECT_EQ(doc_->m_nUndoState, 1);

  ui::HeadlessDialog* w = PathWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->IsModal());
  EXPECT_TRUE(w->IsShown());
  EXPECT_TRUE(w->ShownInactive());
  EXPECT_EQ(w->GetCaption(), "Create Rout Path(s)...");
  EXPECT_EQ(w->GetCheck(res::IDC_TOOLPATH_LEFT), 1);
  EXPECT_EQ(w->GetCheck(res::IDC_TOOLPATH_RIGHT), 0);
  // With one path the plunge and retract picks have a clear target; with several paths the two
  // buttons are disabled.
  EXPECT_TRUE(w->IsEnabled(res::IDC_TOOLPATH_PLUNGE));
  EXPECT_TRUE(w->IsEnabled(res::IDC_TOOLPATH_RETRACT));
  EXPECT_EQ(w->GetText(res::IDC_TOOLPATH_TOOL), "Tool# 1: 0.1000 C: 0.1000");
  EXPECT_EQ(View().Count("Redraw0"), 1);
  EXPECT_EQ(View().redraws.back().objects, std::vector<COrvaneBeam*>{path});
}

TEST_F(RoutPathsTest, SecondRunOnTheRoutLayerReplacesThePathInPlace) {
  Select({Rectangle(0, 0, 2000000, 1000000)});
  CreateRoutPaths(State(), View(), View().selectList);
  COrvaneBeam* first = View().pathList.GetHead();
  const int rl = first->m_nLayer;
  int named = 0;
  // Counts the layers that have a name. The same count after the second run shows that no rout
  // layer was made for the rout layer.
  for (const std::string& n : doc_->m_astrLayerName) named += !n.empty();

  // The source is now itself a path on a rout layer. It is retired to the deleted list and
  // replaced, whereas a boundary on a drawing layer stays.
  Select({first});
  CreateRoutPaths(State(), View(), View().selectList);
  int namedAfter = 0;
  for (const std::string& n : doc_->m_astrLayerName) namedAfter += !n.empty();
  EXPECT_EQ(namedAfter, named);
  ASSERT_EQ(View().pathList.GetCount(), 1);
  COrvaneBeam* second = View().pathList.GetHead();
  EXPECT_EQ(second->m_nLayer, rl);
  EXPECT_FALSE(Live(first));
  EXPECT_TRUE(doc_->m_listDeleted.Contains(first));
  EXPECT_TRUE(Live(second));
  EXPECT_EQ(View().Count("Retire"), 1);
}

TEST_F(RoutPathsTest, PickedCircleStartsAtTheQuadrantOfThePick) {
  const double cx = 3000000, cy = 2000000, r = 1000000;
  struct Case {
    const char* name;
    double px, py;  // the vertex picked is the one nearest this point
    double angle;
  };
  // Keep 1.5707 as it is. With a radius of 1000000 its cosine puts the start about 96 micro-inches
  // right of the exact top, far more than the tolerance of 2.0, so a precise quarter turn would
  // not match.
  for (const Case& c : {Case{"right end", cx + r, cy, 0.0}, Case{"top", cx, cy + r, 1.5707}}) {
    SCOPED_TRACE(c.name);
    COrvaneBeam* circle = Circle(cx, cy, r);
    ASSERT_TRUE(doc_->IsCircleOfTwoArcs(circle));
    // Searches for the vertex nearest the wanted quadrant, so the test does not depend on where
    // the circle's vertices lie in the array.
    int nearest = 0;
    double best = 1e30;
    for (int i = 0; i < circle->m_nVertices; ++i) {
      const double d = std::hypot(V(circle, i).x - c.px, V(circle, i).y - c.py);
      if (d < best) best = d, nearest = i;
    }
    // Imitates a pick made in the view: the found flag and the two end vertices of the picked
    // segment.
    State().m_bPickFound = 1;
    State().m_nPickVertex[0] = nearest;
    State().m_nPickVertex[1] = nearest + 1;
    Select({circle});
    CreateRoutPaths(State(), View(), View().selectList);
    ASSERT_EQ(View().pathList.GetCount(), 1);
    COrvaneBeam* path = View().pathList.GetHead();
    EXPECT_NEAR(V(path, 0).x, cx + r * std::cos(c.angle), 2.0);
    EXPECT_NEAR(V(path, 0).y, cy + r * std::sin(c.angle), 2.0);
    EXPECT_TRUE(doc_->IsCircleOfTwoArcs(path));
    EXPECT_LT(SignedArea(path), 0.0);  // clockwise
    EXPECT_EQ(path->m_nDcode, 11);
    EXPECT_DOUBLE_EQ(path->m_dX, 0.1);
  }
}

TEST_F(RoutPathsTest, TwoCirclesBothStartAtTheirBottoms) {
  COrvaneBeam* a = Circle(1000000, 1000000, 500000);
  COrvaneBeam* b = Circle(4000000, 1000000, 250000);
  State().m_bPickFound = 1;
  State().m_nPickVertex[0] = 0;  // the rightmost point: ignored for several
  Select({a, b});
  CreateRoutPaths(State(), View(), View().selectList);
  std::vector<COrvaneBeam*> paths = Paths();
  ASSERT_EQ(paths.size(), 2u);
  // The bottom is the centre's y less the radius: 1000000 - 500000 = 500000 for the first circle
  // and 1000000 - 250000 = 750000 for the second. The paths come in the order of the selection.
  EXPECT_NEAR(V(paths[0], 0).x, 1000000, 2.0);
  EXPECT_NEAR(V(paths[0], 0).y, 500000, 2.0);
  EXPECT_NEAR(V(paths[1], 0).x, 4000000, 2.0);
  EXPECT_NEAR(V(paths[1], 0).y, 750000, 2.0);
  ui::HeadlessDialog* w = PathWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->IsEnabled(res::IDC_TOOLPATH_PLUNGE));  // several paths
  EXPECT_FALSE(w->IsEnabled(res::IDC_TOOLPATH_RETRACT));
}

TEST_F(RoutPathsTest, RoundFlashIsDrilledOrOutlinedByTheOption) {
  BindTool(2, 13, 500);  // the tool of the flash's size
  COrvaneBeam* flash = Flash(13, 1, 700, 300);
  Select({flash});
  // Nothing is stored for the drill option yet, and its default is on, so the flash becomes a hit.
  // The hit takes D-code 13 of the tool that fits the flash, not D-code 11 of the dialog's tool 1.
  CreateRoutPaths(State(), View(), View().selectList);
  ASSERT_EQ(View().pathList.GetCount(), 1);
  COrvaneBeam* hit = View().pathList.GetHead();
  EXPECT_EQ(hit->m_nVertices, 0);
  EXPECT_EQ(hit->m_nNcCode, NcDrillHit);
  EXPECT_EQ(hit->m_nDcode, 13);
  EXPECT_EQ(hit->m_nLayer, LayerNamed("top~rout"));
  // The flash was placed in mils and its centre is kept in micro-inches: 700 becomes 700000.
  EXPECT_DOUBLE_EQ(hit->m_dX, 700000);  // its centre, no rout attributes
  EXPECT_DOUBLE_EQ(hit->m_dY, 300000);
  EXPECT_TRUE(Live(flash));

  // With drilling off the same flash is outlined, and the outline is a normal rout path with tool
  // 1's D-code and offset. The options are read anew on each run, so a changed profile value takes
  // effect at once.
  WriteProfileInt("RoutOptions", "m_nDrillRound", 0);
  Select({flash});
  CreateRoutPaths(State(), View(), View().selectList);
  ASSERT_EQ(View().pathList.GetCount(), 1);
  COrvaneBeam* outline = View().pathList.GetHead();
  EXPECT_GE(outline->m_nVertices, 3);
  EXPECT_EQ(outline->m_nDcode, 11);
  EXPECT_DOUBLE_EQ(outline->m_dY, 1.0);
  EXPECT_DOUBLE_EQ(outline->m_dX, 0.1);
  EXPECT_EQ(outline->m_nLeadFlags, 0);
  EXPECT_EQ(outline->m_nLayer, LayerNamed("top~rout"));

  WriteProfileInt("RoutOptions", "m_nPlungeCenter", 1);
  Select({flash});
  CreateRoutPaths(State(), View(), View().selectList);
  ASSERT_EQ(View().pathList.GetCount(), 1);
  // Plunging at the centre gives the outline a lead-in from the start, without a pick in the
  // dialog.
  EXPECT_EQ(View().pathList.GetHead()->m_nLeadFlags, kLeadIn);
}

TEST_F(RoutPathsTest, RoundFlashWithoutAToolGivesTheGroupRoutError) {
  // No aperture from D500 up is free: no tool can be added.
  for (int d = 500; d <= 999; ++d) Aperture(d, "Square", 10, 10);
  COrvaneBeam* rect = Rectangle(0, 0, 1000000, 1000000);
  COrvaneBeam* flash = Flash(13, 1, 5000, 5000);
  // The flash comes first, so the rectangle's path shows that the failure does not stop the rest
  // of the group.
  Select({flash, rect});
  CreateRoutPaths(State(), View(), View().selectList);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Error While Processing Group Rout"});
  ASSERT_EQ(View().pathList.GetCount(), 1);  // the rectangle's path only
  // A closed rectangle has five vertices and a drill hit none, so this tells which object was
  // made.
  EXPECT_GE(View().pathList.GetHead()->m_nVertices, 5);
}

TEST_F(RoutPathsTest, RightNoneAndAToolSwitchThroughTheDialog) {
  BindTool(2, 13, 500);
  BindTool(3, 15, 200);
  Tool(3).m_dComp = 2000;
  COrvaneBeam* rect = Rectangle(0, 0, 1000000, 1000000);
  Select({rect, Flash(13, 1, 3000, 3000)});
  CreateRoutPaths(State(), View(), View().selectList);
  ui::HeadlessDialog* w = PathWindow();
  ASSERT_NE(w, nullptr);
  // Looks the path up on every call, because each click replaces the object and an older pointer
  // would be stale. Having vertices is what separates it from the drill hit.
  auto routPath = [&] {
    for (COrvaneBeam* p : Paths())
      if (p->m_nVertices > 0) return p;
    return static_cast<COrvaneBeam*>(nullptr);
  };
  auto hit = [&] {
    for (COrvaneBeam* p : Paths())
      if (p->m_nVertices == 0) return p;
    return static_cast<COrvaneBeam*>(nullptr);
  };
  // A click on a side applies at once; no OK is needed.
  ASSERT_TRUE(w->Click(res::IDC_TOOLPATH_RIGHT));
  ASSERT_NE(routPath(), nullptr);
  EXPECT_DOUBLE_EQ(routPath()->m_dX, -0.1);
  EXPECT_EQ(View().cam.m_nSide, kToolPathRight);
  ASSERT_TRUE(w->Click(res::IDC_TOOLPATH_NONE));
  EXPECT_DOUBLE_EQ(routPath()->m_dX, 0.0);
  // The offset is gone but the rout mark stays, so the object is still a rout path and can get a
  // side again.
  EXPECT_DOUBLE_EQ(routPath()->m_dY, 1.0);
  ASSERT_TRUE(w->Click(res::IDC_TOOLPATH_LEFT));
  EXPECT_DOUBLE_EQ(routPath()->m_dX, 0.1);

  // The third entry is tool 3.
  ASSERT_EQ(w->GetItemText(res::IDC_TOOLPATH_TOOL, 2), "Tool# 3: 0.0200 C: 0.2000");
  ASSERT_TRUE(w->Select(res::IDC_TOOLPATH_TOOL, 2));
  EXPECT_EQ(View().cam.m_nTool, 3);
  EXPECT_EQ(routPath()->m_nDcode, 15);
  EXPECT_DOUBLE_EQ(routPath()->m_dX, 0.2);
  ASSERT_NE(hit(), nullptr);
  EXPECT_EQ(hit()->m_nDcode, 13);  // drill hits keep their tool
  EXPECT_EQ(hit()->m_nNcCode, NcDrillHit);
  EXPECT_EQ(View().pathList.GetCount(), 2);
  // Four edits have run and the added list still holds just the path and the hit, so replaced
  // paths do not pile up in the undo step.
  EXPECT_EQ(doc_->m_listAdded.GetCount(), 2);
  // One for each edit: right, none, left and the change of tool.
  EXPECT_EQ(View().Count("CancelFunction"), 4);
}

TEST_F(RoutPathsTest, AToolOfSizeZeroIsRefusedAndThePathsStay) {
  BindTool(2, 13, 0);
  Select({Rectangle(0, 0, 1000000, 1000000)});
  CreateRoutPaths(State(), View(), View().selectList);
  COrvaneBeam* path = View().pathList.GetHead();
  ui::HeadlessDialog* w = PathWindow();
  ASSERT_TRUE(w->Select(res::IDC_TOOLPATH_TOOL, 1));
  EXPECT_EQ(Messages(), std::vector<std::string>{kInvalidToolMessage});
  // The same pointer shows that the refusal comes before any path is replaced. The dialog's tool
  // also falls back to 1.
  EXPECT_EQ(View().pathList.GetHead(), path);
  EXPECT_EQ(path->m_nDcode, 11);
  EXPECT_EQ(View().cam.m_nTool, 1);
}

TEST_F(RoutPathsTest, ToggleMapsTheLeadsAndKeepsNone) {
  Select({Rectangle(0, 0, 1000000, 1000000)});
  CreateRoutPaths(State(), View(), View().selectList);
  View().cam.m_dPlungeX = -100000.7;
  View().cam.m_dPlungeY = -50000;
  AddRoutLeadIn(State(), View());
  COrvaneBeam* led = View().pathList.GetHead();
  ASSERT_EQ(led->m_nLeadFlags, kLeadIn);
  // The fraction is cut off, not rounded: -100000.7 becomes -100000, where rounding would give
  // -100001.
  EXPECT_DOUBLE_EQ(V(led, 0).x, -100000);  // whole micro-inches
  const int n = led->m_nVertices;

  ui::HeadlessDialog* w = PathWindow();
  ASSERT_TRUE(w->Click(res::IDC_TOOLPATH_TOGGLE));
  COrvaneBeam* toggled = View().pathList.GetHead();
  // Reversing the vertices makes the lead-in the lead-out. Left must become right as well, since a
  // path run backwards needs the opposite side to keep the tool on the same side of the contour.
  EXPECT_EQ(toggled->m_nLeadFlags, kLeadOut);
  EXPECT_DOUBLE_EQ(toggled->m_dX, -0.1);
  EXPECT_NEAR(V(toggled, toggled->m_nVertices - 1).x, -100000, kTol);  // the plunge point is now last
  EXPECT_GT(doc_->BoundaryTurningAngle(toggled), 0.0);
  // The reversal may drop one vertex at most.
  EXPECT_GE(toggled->m_nVertices, n - 1);
  EXPECT_EQ(View().cam.m_nSide, kToolPathRight);
  EXPECT_EQ(w->GetCheck(res::IDC_TOOLPATH_RIGHT), 1);
  EXPECT_FALSE(Live(led));

  ASSERT_TRUE(w->Click(res::IDC_TOOLPATH_NONE));
  // None has no opposite, so the side stays, but the direction still turns and the lead-out
  // becomes a lead-in again.
  ASSERT_TRUE(w->Click(res::IDC_TOOLPATH_TOGGLE));
  EXPECT_EQ(View().cam.m_nSide, kToolPathNone);
  EXPECT_EQ(w->GetCheck(res::IDC_TOOLPATH_NONE), 1);
  EXPECT_DOUBLE_EQ(View().pathList.GetHead()->m_dX, 0.0);
  EXPECT_EQ(View().pathList.GetHead()->m_nLeadFlags, kLeadIn);
}

TEST_F(RoutPathsTest, SecondLeadInReplacesTheFirst) {
  Select({Rectangle(0, 0, 1000000, 1000000)});
  CreateRoutPaths(State(), View(), View().selectList);
  // The vertex count without leads, against which the counts below are measured.
  const int n = View().pathList.GetHead()->m_nVertices;
  View().cam.m_dPlungeX = -200000;
  View().cam.m_dPlungeY = 0;
  AddRoutLeadIn(State(), View());
  View().cam.m_dPlungeX = 0;
  View().cam.m_dPlungeY = -300000;
  AddRoutLeadIn(State(), View());
  COrvaneBeam* path = View().pathList.GetHead();
  // One vertex more than the bare path. If the first plunge point had not been removed, there
  // would be n + 2.
  EXPECT_EQ(path->m_nVertices, n + 1);
  EXPECT_DOUBLE_EQ(V(path, 0).x, 0);
  EXPECT_DOUBLE_EQ(V(path, 0).y, -300000);
  // The contour's own start, the corner 0,0, follows directly after the new plunge point.
  EXPECT_DOUBLE_EQ(V(path, 1).x, 0);
  EXPECT_DOUBLE_EQ(V(path, 1).y, 0);
  EXPECT_EQ(path->m_nLeadFlags, kLeadIn);
  EXPECT_DOUBLE_EQ(path->m_dX, 0.1);
  EXPECT_EQ(doc_->m_listAdded.GetCount(), 1);
  EXPECT_EQ(View().pathList.GetCount(), 1);
  // A lead-out keeps the lead-in: both.
  View().cam.m_dRetractX = 50000;
  View().cam.m_dRetractY = -300000;
  AddRoutLeadOut(State(), View());
  path = View().pathList.GetHead();
  EXPECT_EQ(path->m_nLeadFlags, kLeadBoth);
  // The plunge point is at index 0, the contour at 1 to n and the retract point at n + 1.
  EXPECT_EQ(path->m_nVertices, n + 2);
  // A second lead-out replaces the first.
  View().cam.m_dRetractX = 70000;
  AddRoutLeadOut(State(), View());
  path = View().pathList.GetHead();
  EXPECT_EQ(path->m_nVertices, n + 2);
  EXPECT_DOUBLE_EQ(V(path, n + 1).x, 70000);
}

TEST_F(RoutPathsTest, LeadOutAfterAnArcEndLeavesFromAPlainDuplicate) {
  Select({Circle(1000000, 1000000, 500000)});
  CreateRoutPaths(State(), View(), View().selectList);
  COrvaneBeam* circle = View().pathList.GetHead();
  const int n = circle->m_nVertices;
  ASSERT_EQ(circle->m_pVertices[n - 1].m_nArcFlag, 2);
  const DPoint end = V(circle, n - 1);
  View().cam.m_dRetractX = 2000000;
  View().cam.m_dRetractY = 0;
  AddRoutLeadOut(State(), View());
  COrvaneBeam* path = View().pathList.GetHead();
  // The straight lead needs a start without an arc flag, so the end point is repeated: index n - 1
  // keeps flag 2, n is the same place with flag 0, and n + 1 is the retract point.
  ASSERT_EQ(path->m_nVertices, n + 2);
  EXPECT_EQ(path->m_pVertices[n - 1].m_nArcFlag, 2);
  EXPECT_EQ(path->m_pVertices[n].m_nArcFlag, 0);
  EXPECT_DOUBLE_EQ(V(path, n).x, end.x);
  EXPECT_DOUBLE_EQ(V(path, n).y, end.y);
  EXPECT_DOUBLE_EQ(V(path, n + 1).x, 2000000);
  EXPECT_EQ(path->m_pVertices[n + 1].m_nArcFlag, 0);
  EXPECT_EQ(path->m_nLeadFlags, kLeadOut);
}

TEST_F(RoutPathsTest, LeadsDoNothingForADrillHitOrWithoutTheWindow) {
  BindTool(2, 13, 500);
  Select({Flash(13, 1, 100, 100)});
  CreateRoutPaths(State(), View(), View().selectList);
  COrvaneBeam* hit = View().pathList.GetHead();
  AddRoutLeadIn(State(), View());
  AddRoutLeadOut(State(), View());
  EXPECT_EQ(View().pathList.GetHead(), hit);
  // Both lead workers leave before they cancel the running function, because a hit has no vertices
  // to lead into or out of.
  EXPECT_EQ(View().Count("CancelFunction"), 0);
  // From here on there is no dialog window, and the three workers must return without changing the
  // paths or the undo state.
  View().cam.DestroyWindow();
  ApplyRoutPathSettings(State(), View());
  ToggleRoutDirection(State(), View());
  CancelRoutPathEdit(State(), View());
  EXPECT_EQ(View().pathList.GetHead(), hit);
  EXPECT_EQ(View().Count("Undo"), 0);
}

TEST_F(RoutPathsTest, CancelAfterSeveralAppliesIsOneUndoOfTheObjectsBeforeTheEdit) {
  COrvaneBeam* a = Rectangle(0, 0, 1000000, 1000000);
  COrvaneBeam* b = Rectangle(2000000, 0, 3000000, 1000000);
  // An offset and the rout mark set by hand turn the plain rectangles into rout paths on the right
  // side, which the dialog then shows.
  a->m_dX = -0.1, a->m_dY = 1.0;
  b->m_dX = -0.1, b->m_dY = 1.0;
  const int before = doc_->m_listBeams.GetCount();
  Select({a, b});
  ModifyRoutPaths(State(), View(), View().selectList);
  ui::HeadlessDialog* w = PathWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetCaption(), "Modify Rout Path(s)...");
  EXPECT_EQ(w->GetCheck(res::IDC_TOOLPATH_RIGHT), 1);
  // Modify retires the originals as soon as it starts, before any button is pressed.
  EXPECT_FALSE(Live(a));
  ASSERT_TRUE(w->Click(res::IDC_TOOLPATH_LEFT));
  ASSERT_TRUE(w->Click(res::IDC_TOOLPATH_TOGGLE));
  ASSERT_TRUE(w->Click(res::IDC_TOOLPATH_NONE));
  // Three edits later the deleted list still holds only the two originals and none of the copies
  // in between. That is why one undo leads back to the state before the edit.
  ASSERT_EQ(doc_->m_listDeleted.GetCount(), 2);
  EXPECT_TRUE(doc_->m_listDeleted.Contains(a));
  EXPECT_TRUE(doc_->m_listDeleted.Contains(b));
  // The original can still be read because the deleted list keeps it, and its offset was never
  // touched.
  EXPECT_DOUBLE_EQ(a->m_dX, -0.1);

  ASSERT_TRUE(w->Click(ui::IDCANCEL));
  EXPECT_EQ(View().Count("Undo"), 1);
  EXPECT_TRUE(View().pathList.IsEmpty());
  EXPECT_TRUE(View().selectList.IsEmpty());
  EXPECT_TRUE(Live(a));
  EXPECT_TRUE(Live(b));
  // The count matches the start, so the undo has also taken out the paths made by the edit.
  EXPECT_EQ(doc_->m_listBeams.GetCount(), before);
  EXPECT_FALSE(w->IsShown());
  EXPECT_TRUE(View().cam.HasWindow());  // hidden, not destroyed
}

TEST_F(RoutPathsTest, OkAppliesAndHides) {
  Select({Rectangle(0, 0, 1000000, 1000000)});
  CreateRoutPaths(State(), View(), View().selectList);
  ui::HeadlessDialog* w = PathWindow();
  // Sets the side in the dialog's data without a click, so the path is unchanged until OK applies
  // it.
  View().cam.m_nSide = kToolPathRight;
  ASSERT_TRUE(w->Click(res::IDC_TOOLPATH_OK));
  EXPECT_FALSE(w->IsShown());
  EXPECT_DOUBLE_EQ(View().pathList.GetHead()->m_dX, -0.1);
  ASSERT_TRUE(Live(View().pathList.GetHead()));
}

TEST_F(RoutPathsTest, PlungeAndRetractButtonsCallTheForwarders) {
  Select({Rectangle(0, 0, 1000000, 1000000)});
  CreateRoutPaths(State(), View(), View().selectList);
  ui::HeadlessDialog* w = PathWindow();
  ASSERT_TRUE(w->Click(res::IDC_TOOLPATH_PLUNGE));
  ASSERT_TRUE(w->Click(res::IDC_TOOLPATH_RETRACT));
  EXPECT_EQ(View().Count("PickPlunge"), 1);
  EXPECT_EQ(View().Count("PickRetract"), 1);
  // Without forwarders the buttons do nothing.
  SetToolPathForwarders(nullptr);
  // Without a receiver the click still succeeds, but no worker runs: the path remains the same
  // object with its left offset.
  COrvaneBeam* path = View().pathList.GetHead();
  ASSERT_TRUE(w->Click(res::IDC_TOOLPATH_RIGHT));
  EXPECT_EQ(View().pathList.GetHead(), path);
  EXPECT_DOUBLE_EQ(path->m_dX, 0.1);
  SetToolPathForwarders(&View());
}

TEST_F(RoutPathsTest, NoToolGivesDcodeZeroAndAnEmptyCombo) {
  // An empty tool leaves nothing to list. The path is still made, without a D-code and without an
  // offset.
  Tool(1) = DrillTool();
  Select({Rectangle(0, 0, 1000000, 1000000)});
  CreateRoutPaths(State(), View(), View().selectList);
  COrvaneBeam* path = View().pathList.GetHead();
  EXPECT_EQ(path->m_nDcode, 0);
  EXPECT_DOUBLE_EQ(path->m_dX, 0.0);
  EXPECT_EQ(PathWindow()->GetCount(res::IDC_TOOLPATH_TOOL), 0);
}

TEST_F(RoutPathsTest, AClosedPathRestartedAtThePick) {
  COrvaneBeam* rect = Rectangle(0, 0, 2000000, 1000000);
  State().m_bPickFound = 1;
  // The cursor's 1800 mils are 1800000 micro-inches, 200000 from the right end of the segment and
  // 1800000 from the left, so the path restarts at x = 2000000.
  State().m_dCursorX = 1800;  // mils: on the bottom side, nearer its right end
  State().m_dCursorY = 0;
  State().m_nPickVertex[0] = 0;
  State().m_nPickVertex[1] = 1;
  Select({rect});
  CreateRoutPaths(State(), View(), View().selectList);
  COrvaneBeam* path = View().pathList.GetHead();
  ASSERT_NE(path, nullptr);
  // The restart is at the picked segment's end nearer the click.
  EXPECT_NEAR(V(path, 0).x, 2000000, kTol);
  EXPECT_NEAR(V(path, 0).y, 0, kTol);
  EXPECT_LT(doc_->BoundaryTurningAngle(path), 0.0);
  EXPECT_NEAR(V(path, 1).x, 0, kTol);  // clockwise: back along the bottom
  EXPECT_NEAR(V(path, 1).y, 0, kTol);
}

TEST_F(RoutPathsTest, NothingMadeKeepsThePreviousUndoStepAndOpensNoDialog) {
  COrvaneBeam* old = Rectangle(5000000, 0, 6000000, 1000000);
  BeamList prior;
  prior.AddTail(old);
  // Opens an earlier undo step, with the old rectangle on the deleted list.
  View().RetireObjectList(prior);
  // A pick on a segment the path does not have: no restart.
  State().m_bPickFound = 1;
  // The rectangle's vertices are 0 to 4, so segment 7 to 8 does not exist and no path comes out.
  State().m_nPickVertex[0] = 7;
  State().m_nPickVertex[1] = 8;
  Select({Rectangle(0, 0, 1000000, 1000000)});
  CreateRoutPaths(State(), View(), View().selectList);
  // The worker must not clear the earlier step until it has a result, or this object would be lost
  // for undo.
  EXPECT_TRUE(doc_->m_listDeleted.Contains(old));
  EXPECT_EQ(View().dialogShows, 0);
  EXPECT_EQ(PathWindow(), nullptr);
}

TEST_F(RoutPathsTest, EndOfTheEditHidesTheDialogAndKeepsThePaths) {
  Select({Rectangle(0, 0, 1000000, 1000000)});
  CreateRoutPaths(State(), View(), View().selectList);
  COrvaneBeam* path = View().pathList.GetHead();
  // Unlike cancel, this undoes nothing: the list is emptied and the path stays in the document.
  EndRoutPathEdit(State(), View());
  EXPECT_TRUE(View().pathList.IsEmpty());
  EXPECT_FALSE(PathWindow()->IsShown());
  EXPECT_TRUE(Live(path));
}

// ---- The edit after another worker freed its objects ----

TEST_F(RoutPathsTest, ApplyToggleLeadAndCancelAfterAnotherEditFreedThePaths) {
  COrvaneBeam* other = Rectangle(5000000, 0, 6000000, 1000000);
  Select({Rectangle(0, 0, 1000000, 1000000)});
  CreateRoutPaths(State(), View(), View().selectList);
  COrvaneBeam* path = View().pathList.GetHead();
  COrvaneBeam* made = Rectangle(7000000, 0, 8000000, 1000000);
  // Another worker opens its own step and deletes the edit's path.
  doc_->m_listAdded.RemoveAll();
  doc_->DeleteBeamList(doc_->m_listDeleted);
  BeamList gone;
  // After this the view's path list still points at an object that has been deleted.
  gone.AddTail(path);
  doc_->DeleteBeamsFromList(gone);
  BeamList retired;
  retired.AddTail(other);
  // The other worker's step now has its own retired object and, below, its own added one. An undo
  // by the rout edit would wrongly revert both.
  View().RetireObjectList(retired);
  doc_->m_listAdded.AddTail(made);
  const int count = doc_->m_listBeams.GetCount();

  // Each worker has to compare the listed pointers with the document's live objects before reading
  // them. Here that empties the list and changes nothing else.
  ApplyRoutPathSettings(State(), View());
  EXPECT_TRUE(View().pathList.IsEmpty());
  View().pathList.AddTail(path);  // the stale pointer again (never read)
  ToggleRoutDirection(State(), View());
  EXPECT_TRUE(View().pathList.IsEmpty());
  View().pathList.AddTail(path);
  AddRoutLeadIn(State(), View());
  View().pathList.AddTail(path);
  CancelRoutPathEdit(State(), View());
  // The other edit's step is not undone.
  EXPECT_EQ(View().Count("Undo"), 0);
  EXPECT_TRUE(doc_->m_listDeleted.Contains(other));
  EXPECT_TRUE(Live(made));
  EXPECT_EQ(doc_->m_listBeams.GetCount(), count);
  EXPECT_TRUE(View().pathList.IsEmpty());
}

// ---- The tool-path variant and the workers without callers ----

TEST_F(RoutPathsTest, ToolPathsTakeTheStoredSizeAndKeepLayerAndDcode) {
  // The offset comes from this stored size, not from a tool: 500 ten-thousandths are 0.05 inch.
  doc_->m_nSavedInt2 = 500;
  COrvaneBeam* rect = Rectangle(0, 0, 1000000, 1000000);
  COrvaneBeam* flash = Flash(13, 1, 100, 200);
  Select({rect, flash});
  CreateToolPaths(State(), View(), View().selectList);
  // Tool paths replace their sources even on a drawing layer, and they stay on that layer instead
  // of moving to a rout layer.
  EXPECT_FALSE(Live(rect));
  EXPECT_FALSE(Live(flash));
  std::vector<COrvaneBeam*> paths = Paths();
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths[0]->m_nLayer, 1);
  EXPECT_EQ(paths[0]->m_nDcode, 12);
  EXPECT_DOUBLE_EQ(paths[0]->m_dX, 0.05);
  EXPECT_DOUBLE_EQ(paths[0]->m_dY, 1.0);
  EXPECT_LT(doc_->BoundaryTurningAngle(paths[0]), 0.0);
  EXPECT_EQ(paths[1]->m_nVertices, 0);  // the flash copied where it was
  EXPECT_DOUBLE_EQ(paths[1]->m_dX, 100000);
  EXPECT_DOUBLE_EQ(paths[1]->m_dY, 200000);
  EXPECT_EQ(View().cam.m_strOffset, "0.0500");
  EXPECT_EQ(View().cam.m_nSide, kToolPathLeft);
  EXPECT_EQ(LayerNamed("top~rout"), 0);
  ASSERT_NE(PathWindow(), nullptr);

  Select({paths[0]});
  // The dialog splits the signed offset: -0.025 is shown as the size 0.0250 with the side right.
  paths[0]->m_dX = -0.025;
  ModifyToolPaths(State(), View(), View().selectList);
  EXPECT_EQ(View().cam.m_strOffset, "0.0250");
  EXPECT_EQ(View().cam.m_nSide, kToolPathRight);
  EXPECT_EQ(View().cam.m_bModify, 1);

  View().cam.m_strOffset = "0.0125";
  View().cam.m_nSide = kToolPathLeft;
  // Puts the two together again: the text 0.0125 with the side left gives a positive offset.
  ApplyRoutPathCompensationText(State(), View());
  EXPECT_DOUBLE_EQ(View().pathList.GetHead()->m_dX, 0.0125);
  EXPECT_EQ(doc_->m_listAdded.GetCount(), 1);
}

TEST_F(RoutPathsTest, RemoveRoutPathAttributesStripsLeadsAndClears) {
  Select({Rectangle(0, 0, 1000000, 1000000)});
  CreateRoutPaths(State(), View(), View().selectList);
  const int n = View().pathList.GetHead()->m_nVertices;
  View().cam.m_dPlungeX = -100000;
  AddRoutLeadIn(State(), View());
  View().cam.m_dRetractX = -200000;
  AddRoutLeadOut(State(), View());
  // The rectangle ends in a plain vertex, so each lead adds just one point and no repeated end as
  // after an arc.
  ASSERT_EQ(View().pathList.GetHead()->m_nVertices, n + 2);
  RemoveRoutPathAttributes(State(), View());
  ASSERT_EQ(View().pathList.GetCount(), 1);
  COrvaneBeam* path = View().pathList.GetHead();
  EXPECT_EQ(path->m_nVertices, n);
  EXPECT_NEAR(V(path, 0).x, 0, kTol);
  EXPECT_NEAR(V(path, n - 1).x, 0, kTol);
  EXPECT_DOUBLE_EQ(path->m_dX, 0.0);
  // The rout mark is cleared too, so the object no longer counts as a rout path.
  EXPECT_DOUBLE_EQ(path->m_dY, 0.0);
  EXPECT_EQ(path->m_nLeadFlags, 0);
  EXPECT_EQ(doc_->m_listAdded.GetCount(), 1);
}

TEST_F(RoutPathsTest, OptionsDialogLoadsAndWritesTheRoutOptions) {
  Script(res::IDD_ROUTOPTIONS, [](ui::HeadlessDialog& d) {
    EXPECT_EQ(d.GetCaption(), "Create Rout Options...");
    EXPECT_EQ(d.GetCheck(res::IDC_ROUTOPT_CLEANUP), 0);
    EXPECT_EQ(d.GetCheck(res::IDC_ROUTOPT_DRILLROUND), 1);
    EXPECT_EQ(d.GetCheck(res::IDC_ROUTOPT_PLUNGECENTER), 0);
    // The clicks toggle the boxes from their defaults: cleanup goes from 0 to 1 and drill round
    // from 1 to 0.
    d.Click(res::IDC_ROUTOPT_CLEANUP);
    d.Click(res::IDC_ROUTOPT_DRILLROUND);
    d.Click(ui::IDOK);
  });
  OnRoutOptions();
  EXPECT_EQ(GetProfileInt("RoutOptions", "m_nCleanup", -1), 1);
  EXPECT_EQ(GetProfileInt("RoutOptions", "m_nDrillRound", -1), 0);
  // The fallback of -1 would show a value that was never written, so 0 proves that OK stores the
  // unchanged option too.
  EXPECT_EQ(GetProfileInt("RoutOptions", "m_nPlungeCenter", -1), 0);
  // Cancel writes nothing.
  Script(res::IDD_ROUTOPTIONS, [](ui::HeadlessDialog& d) {
    d.Click(res::IDC_ROUTOPT_PLUNGECENTER);
    d.Click(ui::IDCANCEL);
  });
  OnRoutOptions();
  // Still the 0 written by the first run, although the box was ticked before the cancel.
  EXPECT_EQ(GetProfileInt("RoutOptions", "m_nPlungeCenter", -1), 0);
}

}  // namespace
