// The object snap finders and the snap commands, points worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/profile.h"
#include "resources/cursors.h"
#include "tests/view/function_fixture.h"

namespace vorplex {
namespace {

// A test places paths with Path or Line, gets a view from SnapView and sends the cursor through a
// finder with Click, which reads the result back from the cursor itself. Finders take 0 for a
// click, which moves the cursor, and 1 for a preview, which does not.
class SnapTest : public FunctionTest {
 protected:
  // A vertex in mils with the arc flag and bulge that go into the import vertex unchanged. Both
  // are 0 for straight segments.
  struct V {
    int x, y, flag;
    double bulge;
  };
  COrvaneBeam* Path(int layer, std::vector<V> pts, int width = 100) {
    COrvaneBeam* b = doc_->NewBeam();
    std::vector<ImportVertex> v(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
      v[i].m_dX = pts[i].x * 1000.0;
      v[i].m_dY = pts[i].y * 1000.0;
      v[i].m_nArcFlag = pts[i].flag;
      v[i].m_dBulge = pts[i].bulge;
    }
    b->SetVertices(v.data(), static_cast<int>(v.size()));
    b->m_nKind = kBeamRoundPath;
    b->m_nDcode = 10;
    b->m_nLayer = layer;
    b->m_nWidth = width;
    doc_->ApplyPathRect(b);
    return b;
  }
  COrvaneBeam* Line(int x1, int y1, int x2, int y2) { return Path(1, {{x1, y1, 0, 0}, {x2, y2, 0, 0}}); }
  // 1 mil per pixel: the pick box is 5 mils each way.
  COrvaneView& SnapView(int fuzzy) {
    COrvaneView& v = FnView();
    v.m_nScaleNum = 100;
    v.m_nScaleDen = 100;
    v.m_ptOrigin = CPoint(-100, 500);
    // The m_nSnap of the view is the fuzzy switch: with 1, the vertex finders need a vertex in the
    // pick box; with 0, they take the nearer end of the picked segment. It is separate from the
    // document's m_nSnap, which holds the snap mode.
    v.m_nSnap = fuzzy;
    return v;
  }
  // Clicks at (x, y) with a finder; the point the cursor then holds.
  struct Result {
    int found;
    double x, y;
  };
  // Taking the finder as a member pointer lets one table run several of them. The device point is
  // worked out from the board point, so the two agree as they would under a real mouse.
  static Result Click(COrvaneView& v, double x, double y, int (COrvaneView::*finder)(int)) {
    v.m_dCursorX = x;
    v.m_dCursorY = y;
    v.m_ptCursor = v.WorldToDevice(x, y);
    // Clearing the pick cycle makes each click start at the head of the list, even when it falls
    // on the same device point as the last one.
    v.m_posPickCycle = nullptr;
    v.m_bPickFound = 0;
    const int found = (v.*finder)(0);
    return {found, v.m_dCursorX, v.m_dCursorY};
  }
};

struct FinderCase {
  const char* name;
  int fuzzy;
  double x, y;  // the click
  int found;
  double sx, sy;  // the point after it (the click when nothing is found)
};

TEST_F(SnapTest, FindersOnALine) {
  Line(0, 0, 1000, 0);  // 100 mils wide
  COrvaneView& v = SnapView(0);
  // On a segment from 0 to 1000, a click at 300 snaps to 0 and one at 700 to 1000. With fuzzy on,
  // 997 lies within 5 mils of the end and snaps, while 400 and 500 have no vertex near and stay
  // put. The edge finder keeps x and goes half the width, 50 mils, to the side the click is on, so
  // y = 3 gives 50 and y = -3 gives -50.
  struct Case {
    FinderCase c;
    int (COrvaneView::*finder)(int);
  } cases[] = {
      {{"auto near start", 0, 300, 2, 1, 0, 0}, &COrvaneView::SnapAutoCenterEnd},
      {{"auto near end", 0, 700, -2, 1, 1000, 0}, &COrvaneView::SnapAutoCenterEnd},
      {{"auto fuzzy mid", 1, 500, 0, 0, 500, 0}, &COrvaneView::SnapAutoCenterEnd},
      {{"auto fuzzy vertex", 1, 997, 3, 1, 1000, 0}, &COrvaneView::SnapAutoCenterEnd},
      {{"center on a line", 0, 300, 0, 0, 300, 0}, &COrvaneView::SnapCenter},
      {{"end fuzzy mid", 1, 400, 1, 0, 400, 1}, &COrvaneView::SnapEnd},
      {{"end fuzzy vertex", 1, 4, 4, 1, 0, 0}, &COrvaneView::SnapEnd},
      {{"end by segment", 0, 400, 1, 1, 0, 0}, &COrvaneView::SnapEnd},
      {{"mid", 0, 300, 3, 1, 500, 0}, &COrvaneView::SnapMid},
      {{"object centre", 0, 300, 3, 1, 500, 0}, &COrvaneView::SnapObjectCenter},
      {{"edge", 0, 300, 3, 1, 300, 50}, &COrvaneView::SnapEdge},
      {{"edge below", 0, 300, -3, 1, 300, -50}, &COrvaneView::SnapEdge},
      {{"centre line", 0, 300, 4, 1, 300, 0}, &COrvaneView::SnapCenterLine},
      {{"intersection of one", 0, 300, 0, 0, 300, 0}, &COrvaneView::SnapIntersection},
      {{"text insert ungrouped", 0, 300, 0, 0, 300, 0}, &COrvaneView::SnapTextInsert},
      {{"nothing there", 0, 300, 400, 0, 300, 400}, &COrvaneView::SnapMid},
  };
  for (const Case& k : cases) {
    // Overrides the value given to SnapView, because fuzzy and plain cases share this table.
    v.m_nSnap = k.c.fuzzy;
    const Result r = Click(v, k.c.x, k.c.y, k.finder);
    EXPECT_EQ(r.found, k.c.found) << k.c.name;
    EXPECT_NEAR(r.x, k.c.sx, 1e-6) << k.c.name;
    EXPECT_NEAR(r.y, k.c.sy, 1e-6) << k.c.name;
  }
}

TEST_F(SnapTest, AutoInsideAMultiPointArcTakesItsCentre) {
  // A half circle about (0, 0) of radius 1000 mils, counter-clockwise.
  Path(1, {{1000, 0, 0, 1.0}, {707, 707, 1, 1.0}, {0, 1000, 1, 1.0}, {-707, 707, 1, 1.0}, {-1000, 0, 2, 0}});
  COrvaneView& v = SnapView(1);
  // The click is 2 mils from the vertex (0, 1000) each way. That vertex lies in the middle of the
  // arc, so the result is the centre of the arc and not the vertex.
  Result r = Click(v, 2, 998, &COrvaneView::SnapAutoCenterEnd);
  EXPECT_EQ(r.found, 1);
  EXPECT_NEAR(r.x, 0, 1e-6);
  EXPECT_NEAR(r.y, 0, 1e-6);
  // At the first vertex there is no arc point before it: the vertex.
  r = Click(v, 998, 2, &COrvaneView::SnapAutoCenterEnd);
  EXPECT_EQ(r.found, 1);
  EXPECT_NEAR(r.x, 1000, 1e-6);
  EXPECT_NEAR(r.y, 0, 1e-6);
}

TEST_F(SnapTest, IntersectionOfTwoCrossingTracks) {
  Line(0, 0, 1000, 1000);
  Line(0, 1000, 1000, 0);
  COrvaneView& v = SnapView(0);
  // The click is 3 mils and 1 mil off the crossing, close enough for both centre lines to pass
  // through the pick box, and far enough that an unsnapped point would fail the check.
  const Result r = Click(v, 503, 499, &COrvaneView::SnapIntersection);
  EXPECT_EQ(r.found, 1);
  EXPECT_NEAR(r.x, 500, 1e-6);
  EXPECT_NEAR(r.y, 500, 1e-6);
}

TEST_F(SnapTest, TextInsertGivesTheHeadsFirstVertex) {
  COrvaneBeam* head = Path(1, {{100, 200, 0, 0}, {103, 200, 0, 0}}, 3);
  head->m_nGroup = kGroupHead;
  COrvaneBeam* member = Path(1, {{100, 200, 0, 0}, {180, 280, 0, 0}}, 8);
  member->m_nGroup = kGroupMember;
  COrvaneView& v = SnapView(0);
  // The click is about 1.4 mils off the member's stroke and some 57 mils from the head, so the
  // pick lands on the member and the finder has to go from there to the head.
  const Result r = Click(v, 141, 239, &COrvaneView::SnapTextInsert);
  EXPECT_EQ(r.found, 1);
  EXPECT_NEAR(r.x, 100, 1e-6);
  EXPECT_NEAR(r.y, 200, 1e-6);
}

TEST_F(SnapTest, FlashCentreAndQuadrant) {
  Flash(1, 200, 300);  // 100 mils across
  COrvaneView& v = SnapView(1);
  // The quadrant follows the larger offset from the centre: (204, 301) is 4 right and 1 up and
  // gives the right-hand point at 200 + 50, while (201, 304) gives the top at 300 + 50.
  struct Case {
    int (COrvaneView::*finder)(int);
    double x, y, sx, sy;
  } cases[] = {
      {&COrvaneView::SnapAutoCenterEnd, 203, 302, 200, 300},
      {&COrvaneView::SnapCenter, 197, 298, 200, 300},
      {&COrvaneView::SnapQuadrant, 204, 301, 250, 300},
      {&COrvaneView::SnapQuadrant, 201, 304, 200, 350},
      {&COrvaneView::SnapQuadrant, 196, 301, 150, 300},
  };
  for (const Case& c : cases) {
    const Result r = Click(v, c.x, c.y, c.finder);
    EXPECT_EQ(r.found, 1) << c.x << "," << c.y;
    EXPECT_NEAR(r.x, c.sx, 1e-6) << c.x << "," << c.y;
    EXPECT_NEAR(r.y, c.sy, 1e-6) << c.x << "," << c.y;
  }
}

TEST_F(SnapTest, PreviewMovesOnlyTheMarker) {
  Line(0, 0, 1000, 0);
  COrvaneView& v = SnapView(0);
  // The cursor is set by hand here because Click passes 0, and this test needs the preview form of
  // the finder.
  v.m_dCursorX = 300;
  v.m_dCursorY = 3;
  v.m_ptCursor = v.WorldToDevice(300, 3);
  const CPoint before = v.m_ptCursor;
  EXPECT_EQ(v.SnapMid(1), 1);
  const CPoint mid = v.WorldToDevice(500, 0);
  // The marker is a box of 5 pixels each way around the snapped point, while the cursor keeps both
  // its device point and its board point.
  EXPECT_EQ(v.m_rcMarker, CRect(mid.x - 5, mid.y - 5, mid.x + 5, mid.y + 5));
  EXPECT_EQ(v.m_ptCursor, before);
  EXPECT_EQ(v.m_dCursorX, 300);
  // A click that finds nothing leaves a blip at the unsnapped point.
  v.m_dCursorX = 300;
  v.m_dCursorY = 400;
  v.m_ptCursor = v.WorldToDevice(300, 400);
  const CPoint miss = v.m_ptCursor;
  EXPECT_EQ(v.SnapMid(0), 0);
  // The blip is drawn in white into the back buffer. A pixel 3 to the right of the cursor is
  // enough to show that it is there.
  EXPECT_EQ(v.GetBackBuffer().GetPixel(miss.x + 3, miss.y), RGB(255, 255, 255));
  EXPECT_EQ(v.m_ptCursor, miss);
}

TEST_F(SnapTest, SnapToggleAndModeCommands) {
  COrvaneView& v = SnapView(1);
  struct Case {
    int command, before, after;
  } cases[] = {{32882, 6, 0}, {32883, 0, 1}, {32884, 1, 2}};
  for (const Case& c : cases) {
    doc_->m_nSnap = c.before;
    ASSERT_TRUE(v.ExecuteCommand(c.command));
    EXPECT_EQ(doc_->m_nSnap, c.after) << c.command;
  }
  // Nothing stored yet: the toggle from Off turns Grid on.
  doc_->m_nSnap = 0;
  // The loop left mode 6 through command 32882, and the toggle still gives 1 and not 6. Only the
  // toggle itself stores the mode it turns off.
  ASSERT_TRUE(v.ExecuteCommand(32963));
  EXPECT_EQ(doc_->m_nSnap, 1);
  EXPECT_EQ(window_->m_nCursorShape, 0) << "Grid shows the arrow";
  doc_->m_nSnap = 7;
  ASSERT_TRUE(v.ExecuteCommand(32963));
  EXPECT_EQ(doc_->m_nSnap, 0);
  EXPECT_EQ(window_->m_nCursorShape, res::kCursorCrosshair) << "Off shows the crosshair at once";
  // The old mode goes to the profile, from where the next toggle brings it back. The default of -1
  // would show up here if nothing had been written.
  EXPECT_EQ(GetProfileInt("DrawSettings", "OldGrid", -1), 7);
  ASSERT_TRUE(v.ExecuteCommand(32963));
  EXPECT_EQ(doc_->m_nSnap, 7);
  EXPECT_EQ(window_->m_nCursorShape, res::kCursorSnap) << "an object snap shows its cursor at once";
  // Ortho.
  v.m_nOrtho = 0;
  ASSERT_TRUE(v.ExecuteCommand(32906));
  EXPECT_EQ(v.m_nOrtho, 1);
  ASSERT_TRUE(v.ExecuteCommand(32906));
  EXPECT_EQ(v.m_nOrtho, 0);
}

TEST_F(SnapTest, SnapByModeRunsTheModesFinder) {
  Line(0, 0, 1000, 0);
  COrvaneView& v = SnapView(0);
  // Modes 0 and 1 have no object finder and leave x at 300. Mode 8 goes to the middle at 500 and
  // mode 6 to the nearer end at 0. Mode 4 keeps x as well, so only the found value tells it from a
  // miss. Mode 12 is past the last mode and finds nothing.
  struct Case {
    int mode, found;
    double sx;
  } cases[] = {{0, 0, 300}, {1, 0, 300}, {8, 1, 500}, {6, 1, 0}, {4, 1, 300}, {12, 0, 300}};
  for (const Case& c : cases) {
    doc_->m_nSnap = c.mode;
    v.m_dCursorX = 300;
    v.m_dCursorY = 2;
    v.m_ptCursor = v.WorldToDevice(300, 2);
    // Each case uses the same device point. Without this reset, a pick would go on behind the only
    // line in the list and find nothing.
    v.m_posPickCycle = nullptr;
    EXPECT_EQ(v.SnapByMode(0), c.found) << c.mode;
    EXPECT_NEAR(v.m_dCursorX, c.sx, 1e-6) << c.mode;
  }
}

}  // namespace
}  // namespace vorplex
