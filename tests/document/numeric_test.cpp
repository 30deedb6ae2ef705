// Plane-geometry helpers, the numeric and arc helpers and the abort poll.
#include <gtest/gtest.h>

#include <cmath>

#include "document/orvanedoc.h"
#include "platform/ui/uihost.h"

namespace vorplex {
namespace {


// Checks the geometry helpers, some free functions and some COrvaneDoc methods, and then the key
// poll. Several helpers hand a point back through the shared globals g_dResultX and g_dResultY, so
// a test reads them right after the call, before another helper can overwrite them. Where a helper
// must leave them alone, the test plants a marker value first and looks for it afterwards. Path
// tests load the fixture's beam through SetPath, and the poll tests install a headless host and
// remove it again.
class NumericTest : public ::testing::Test {
 protected:
  COrvaneDoc doc;  // the helpers use no document data: no reset needed
  COrvaneBeam path{1, kBeamRoundPath};
  // Replaces the beam's vertices, so one test can try several paths. Each vertex is x, y, bulge
  // and a mark: 0 for a plain vertex, 1 for a vertex within an arc, 2 for the arc's last vertex.
  void SetPath(std::initializer_list<ImportVertex> v) {
    std::vector<ImportVertex> vv(v);
    path.SetVertices(vv.data(), static_cast<int>(vv.size()));
  }
};

// The angle runs counter-clockwise from the x axis and is never negative in these cases: (3, -4)
// gives -0.9273 + 6.2832 = 5.3559. Coinciding points give 0.
TEST_F(NumericTest, DirectionAngle) {
  struct Case {
    DPoint q;
    double want;
  } cases[] = {
      {{1, 0}, 0.0},        {{0, 1}, kPi / 2},           {{-1, 0}, kPi},          {{0, -1}, 3 * kPi / 2},
      {{1, 1}, kPi / 4},    {{-1, 1}, 3 * kPi / 4},      {{-1, -1}, 5 * kPi / 4}, {{1, -1}, 7 * kPi / 4},
      {{0, 0}, 0.0},        {{3, -4}, std::atan2(-4, 3) + 2 * kPi},
  };
  for (const Case& c : cases) EXPECT_NEAR(DirectionAngle(DPoint(0, 0), c.q), c.want, 1e-12) << c.q.x << "," << c.q.y;
}

TEST_F(NumericTest, PolarPointAndDistances) {
  // Centre, angle, radius: (1 + 3 cos 0, 2 + 3 sin 0) = (4, 2), left in the result globals.
  PolarPoint(1, 2, 0, 3);
  EXPECT_DOUBLE_EQ(g_dResultX, 4);
  EXPECT_DOUBLE_EQ(g_dResultY, 2);
  EXPECT_DOUBLE_EQ(PointDistance(DPoint(0, 0), DPoint(3, 4)), 5);
  EXPECT_DOUBLE_EQ(SinOfQuotient(kPi, 2), 1.0);
  EXPECT_DOUBLE_EQ(doc.CathetusLength(5, 3), 4);
  EXPECT_DOUBLE_EQ(doc.Hypotenuse(3, 4), 5);
  // The hypotenuse comes first. A hypotenuse of 3 with a side of 5 would need the root of 9 - 25,
  // so the answer is NaN and callers must order the arguments correctly.
  EXPECT_TRUE(std::isnan(doc.CathetusLength(3, 5)));
  EXPECT_EQ(doc.GetResultExtra(), 0.0);
}

// Mode 1 requires the perpendicular foot to fall on the segment, ends included, and returns
// 99999999 otherwise. Mode 0 measures to the extended line: (15, 5) is 5 away although its foot, x
// = 15, lies past the end at 10.
TEST_F(NumericTest, PointSegmentDistance) {
  struct Case {
    DPoint p;
    int mode;
    double want;
    bool foot;  // the result point moves to (fx, 0)
    double fx;
  } cases[] = {
      {{5, 5}, 1, 5, true, 5},     {{15, 5}, 1, 99999999.0, false, 0}, {{-5, 5}, 1, 99999999.0, false, 0},
      {{15, 5}, 0, 5, false, 0},   {{3, -2}, 1, 2, true, 3},           {{10, 0}, 1, 0, true, 10},
  };
  for (const Case& c : cases) {
    // The marker 777 shows whether the call wrote a foot; with the foot off the segment both
    // globals stay as they were, even in mode 0.
    g_dResultX = g_dResultY = 777;
    double d = PointSegmentDistance(DPoint(0, 0), DPoint(10, 0), c.p, c.mode);
    EXPECT_NEAR(d, c.want, 1e-9) << c.p.x << "," << c.p.y;
    if (c.foot) {
      EXPECT_NEAR(g_dResultX, c.fx, 1e-9);
      EXPECT_NEAR(g_dResultY, 0, 1e-9);
    } else {
      EXPECT_EQ(g_dResultX, 777);
    }
  }
  EXPECT_NEAR(doc.CalcSegmentDistance(DPoint(0, 0), DPoint(10, 0), DPoint(5, 5), 0), 5, 1e-9);
}

// Only exact halves go toward zero, on both sides of it: 2.5 gives 2 and -2.5 gives -2, while
// 2.5000001 already gives 3.
TEST_F(NumericTest, RoundNearestHalvesGoTowardZero) {
  struct Case {
    double x;
    int want;
  } cases[] = {{2.5, 2}, {-2.5, -2}, {2.5000001, 3}, {-0.6, -1}, {2.6, 3}, {-2.6, -3}, {0.4, 0}, {-0.4, 0}, {7, 7}};
  for (const Case& c : cases) EXPECT_EQ(doc.RoundNearest(c.x), c.want) << c.x;
}

TEST_F(NumericTest, TolerancesAreStrict) {
  // A difference must be less than the tolerance, not equal to it, so a zero tolerance rejects
  // even identical values.
  EXPECT_FALSE(doc.NearlyEqual(1.0, 1.0, 0.0));
  EXPECT_TRUE(doc.NearlyEqual(1.0, 1.5, 0.6));
  EXPECT_FALSE(doc.NearlyEqual(1.0, 1.5, 0.5));
  EXPECT_TRUE(doc.PointsWithin(DPoint(3, 3), DPoint(3, 3), 100.0));
  EXPECT_FALSE(doc.PointsWithin(DPoint(0, 0), DPoint(100, 0), 100.0));
  EXPECT_TRUE(doc.PointsWithinXY(0, 0, 99.9, 0, 100.0));
  EXPECT_TRUE(doc.RectsMatch(CRect(0, 0, 10, 10), CRect(1, -1, 11, 9), 2));
  // The left edges differ by exactly 2, which is not below the tolerance of 2; one such edge is
  // enough to fail the match.
  EXPECT_FALSE(doc.RectsMatch(CRect(0, 0, 10, 10), CRect(2, 0, 10, 10), 2));
  // Centres (5, 5) and (4, 4): integer halves truncate toward zero.
  EXPECT_TRUE(doc.RectCentersMatch(CRect(0, 0, 10, 10), CRect(0, 0, 9, 9), 2));
  EXPECT_FALSE(doc.RectCentersMatch(CRect(0, 0, 10, 10), CRect(0, 0, 9, 9), 1));
  // Centres -1 (not -1.5 or -2) and 0.
  EXPECT_TRUE(doc.RectCentersMatch(CRect(-3, -3, 0, 0), CRect(-1, -1, 0, 0), 2));
  EXPECT_FALSE(doc.RectCentersMatch(CRect(-3, -3, 0, 0), CRect(-1, -1, 0, 0), 1));
}

// The result is b - a, brought back by 6.2828 rather than by 2 pi. The switch lies between 3.1413,
// which is kept, and 3.1415, which becomes -3.1413. For the same reason a true full turn leaves
// about 0.000385 instead of 0.
TEST_F(NumericTest, AngleDifferenceWrapsAtTheFixedConstants) {
  struct Case {
    double a, b, want;
  } cases[] = {
      {0.1, 6.2, 6.1 - 6.2828}, {6.2, 0.1, 0.1828}, {1.0, 1.0, 0.0},      {0.0, 3.1415, 3.1415 - 6.2828},
      {0.0, 3.1413, 3.1413},    {3.1413, 0.0, -3.1413}, {0.0, 2 * kPi, 2 * kPi - 6.2828},
  };
  for (const Case& c : cases) EXPECT_NEAR(doc.AngleDifference(c.a, c.b), c.want, 1e-12) << c.a << " " << c.b;
  // MidAngle adds half the wrapped difference to the first angle: 0.1 - 0.1828 / 2 = 0.0086, the
  // middle of the short way across zero and not 3.15.
  EXPECT_NEAR(MidAngle(0.1, 6.2), 0.1 + (6.1 - 6.2828) / 2, 1e-12);
  EXPECT_NEAR(MidAngle(1.0, 2.0), 1.5, 1e-12);
  EXPECT_NEAR(MidAngle(2.0, 1.0), 1.5, 1e-12);
  EXPECT_EQ(MidAngle(1.0, 1.0), 1.0);
}

// The bulge is the tangent of a quarter of the sweep, negative when clockwise. A quarter arc gives
// tan(pi/8) = 0.4142, a half circle 1, and three quarters tan(3 pi/8) = 2.4142, which is 1 / q.
TEST_F(NumericTest, ArcBulge) {
  const double q = std::tan(kPi / 8);  // a quarter arc
  struct Case {
    DPoint s, e, c;
    int dir;
    double want;
  } cases[] = {
      {{1, 0}, {0, 1}, {0, 0}, kArcCounterClockwise, q},
      {{0, 1}, {1, 0}, {0, 0}, kArcClockwise, -q},
      {{1, 0}, {-1, 0}, {0, 0}, kArcCounterClockwise, 1.0},
      {{1, 0}, {-1, 0}, {0, 0}, kArcClockwise, -1.0},
      {{1, 0}, {0, -1}, {0, 0}, kArcCounterClockwise, 1.0 / q},  // three quarters counter-clockwise
      {{5, 5}, {5, 5}, {0, 5}, kArcCounterClockwise, 1.0},  // full circle: the half-circle value, not infinity
      {{5, 5}, {5, 5}, {0, 5}, kArcClockwise, -1.0},
  };
  for (const Case& c : cases) {
    double b = doc.ArcBulge(c.s, c.e, c.c, c.dir);
    EXPECT_TRUE(std::isfinite(b));
    EXPECT_NEAR(b, c.want, 1e-9) << c.s.x << "," << c.s.y << " dir " << c.dir;
  }
  // The call also overwrites the result globals, so a point that a caller still needs from there
  // must be saved first.
  doc.ArcBulge(DPoint(1, 0), DPoint(0, 1), DPoint(0, 0), kArcCounterClockwise);
  EXPECT_NEAR(g_dResultX, 0.5, 1e-12);  // the chord's midpoint is left behind
  EXPECT_NEAR(g_dResultY, 0.5, 1e-12);
}

// The reverse of ArcBulge, with the centre left in the result globals. The sign picks the side of
// the chord: (1, 0) to (0, 1) has its centre at (0, 0) for +q and at (1, 1) for -q. At a bulge of
// 1 the centre is the chord's midpoint, and beyond 1 it crosses to the other side.
TEST_F(NumericTest, ArcCenterFromBulge) {
  const double q = std::tan(kPi / 8);
  struct Case {
    DPoint s, e;
    double bulge;
    DPoint want;
  } cases[] = {
      {{0, 0}, {2, 0}, 1.0, {1, 0}},
      {{0, 0}, {2, 0}, -1.0, {1, 0}},
      {{1, 0}, {0, 1}, -0.41421356, {1, 1}},
      {{1, 0}, {0, 1}, q, {0, 0}},
      {{1, 0}, {0, -1}, 1.0 / q, {0, 0}},   // more than a half circle, counter-clockwise
      {{0, -1}, {1, 0}, -1.0 / q, {0, 0}},  // more than a half circle, clockwise
  };
  for (const Case& c : cases) {
    doc.ArcCenterFromBulge(c.s, c.e, c.bulge);
    EXPECT_NEAR(g_dResultX, c.want.x, 1e-6) << c.bulge;
    EXPECT_NEAR(g_dResultY, c.want.y, 1e-6) << c.bulge;
  }
}

TEST_F(NumericTest, FindArcEndAndStart) {
  // line vertex, arc (start copy, two interior, end), line vertex
  SetPath({{0, 0, 0, 0}, {100, 0, 0, 0}, {100, 0, 0.4, 1}, {150, 50, 0.4, 1}, {180, 90, 0.4, 1},
           {200, 100, 0.4, 2}, {300, 100, 0, 0}});
  // Searches forward for the vertex marked 2 and leaves its position in the result globals.
  EXPECT_EQ(doc.FindArcEnd(&path, 2), 5);
  EXPECT_EQ(g_dResultX, 200);
  // With no arc end ahead the return is 0 and the globals keep the marker, so the return must be
  // checked before the point is used.
  g_dResultX = -1;
  EXPECT_EQ(doc.FindArcEnd(&path, 6), 0);
  EXPECT_EQ(g_dResultX, -1);
  // The return is the index before the arc's first vertex, while the globals hold the first vertex
  // itself.
  EXPECT_EQ(doc.FindArcStart(&path, 4), 1);
  EXPECT_EQ(g_dResultX, 100);  // vertex 2, the arc's first vertex
  // An arc that begins at vertex 0.
  SetPath({{0, 0, 0, 0}, {0, 0, 1, 1}, {50, 50, 1, 1}, {100, 0, 1, 2}});
  g_dResultX = -1;
  // Here 0 is a real answer, the vertex before the arc, unlike the 0 that FindArcEnd returns for
  // no arc.
  EXPECT_EQ(doc.FindArcStart(&path, 2), 0);
  EXPECT_EQ(g_dResultX, 0);
  EXPECT_EQ(g_dResultY, 0);
}

TEST_F(NumericTest, PathShapeTests) {
  SetPath({{0, 0, 0, 0}, {1000, 0, 0, 0}, {0, 1000, 0, 0}, {0, 0, 0, 0}});
  EXPECT_TRUE(doc.IsPolylineClosed(&path));
  SetPath({{0, 0, 0, 0}, {1000, 0, 0, 0}, {0, 1000, 0, 0}});
  EXPECT_FALSE(doc.IsPolylineClosed(&path));
  // A total of 190 still counts as zero length and 200 does not, so the limit lies between them.
  SetPath({{0, 0, 0, 0}, {95, 0, 0, 0}, {190, 0, 0, 0}});
  EXPECT_TRUE(doc.IsZeroLengthPath(&path));
  SetPath({{0, 0, 0, 0}, {95, 0, 0, 0}, {200, 0, 0, 0}});
  EXPECT_FALSE(doc.IsZeroLengthPath(&path));
  EXPECT_DOUBLE_EQ(doc.PolylineLength(&path), 200.0);
  // A flash is no path: the shape tests answer false and its length is 0.
  COrvaneBeam flash(1, kBeamRoundFlash);
  EXPECT_FALSE(doc.IsZeroLengthPath(&flash));
  EXPECT_FALSE(doc.IsPolylineClosed(&flash));
  EXPECT_EQ(doc.PolylineLength(&flash), 0.0);
}

// Both bulges must be close to 1 in size and agree in sign. An error of 0.0005 passes and one of
// 0.002 fails; opposite signs would retrace the same half.
TEST_F(NumericTest, CircleOfTwoArcs) {
  struct Case {
    double b1, b2;
    bool want;
  } cases[] = {{1.0005, 0.9996, true}, {1.0, -1.0, false}, {-1.0, -1.0, true}, {0.5, 0.5, false}, {1.0, 1.002, false}};
  for (const Case& c : cases) {
    SetPath({{1000, 0, 0, 0}, {1000, 0, c.b1, 1}, {-1000, 0, c.b1, 2}, {-1000, 0, c.b2, 1}, {0, -1000, c.b2, 1},
             {1000, 0, c.b2, 2}});
    EXPECT_EQ(doc.IsCircleOfTwoArcs(&path), c.want) << c.b1 << " " << c.b2;
  }
}

TEST_F(NumericTest, CountPathSegments) {
  SetPath({{0, 0, 0, 0}, {10, 0, 0, 0}});
  EXPECT_EQ(doc.CountPathSegments(&path), 1);
  SetPath({{0, 0, 0, 0}, {0, 0, 1, 1}, {50, 50, 1, 1}, {100, 0, 1, 2}});
  EXPECT_EQ(doc.CountPathSegments(&path), 1);
  // An arc counts once however many interior vertices it has, and the plain vertex repeating its
  // end point adds nothing. That leaves the arc and the line to (200, 0), so 2.
  SetPath({{0, 0, 0, 0}, {0, 0, 1, 1}, {100, 0, 1, 2}, {100, 0, 0, 0}, {200, 0, 0, 0}});
  EXPECT_EQ(doc.CountPathSegments(&path), 2);
  COrvaneBeam one(1, 3);
  ImportVertex v{};
  one.SetVertices(&v, 1);
  EXPECT_EQ(doc.CountPathSegments(&one), 0);
}

TEST(PollAbortKey, AsksOnAKeyAndLeavesOtherInput) {
  ui::HeadlessHost host;
  ui::SetHost(&host);
  host.input.push_back({ui::InputEvent::kMouse, 0});
  EXPECT_FALSE(PollAbortKey());
  EXPECT_EQ(host.input.size(), 1u);  // the click is still waiting
  EXPECT_TRUE(host.Messages().empty());
  host.input.push_back({ui::InputEvent::kKeyDown, 27});
  host.messageAnswers.push_back(ui::IDNO);
  EXPECT_FALSE(PollAbortKey());
  ASSERT_EQ(host.Messages().size(), 1u);
  EXPECT_EQ(host.Messages()[0], "Do you wish to abort?");
  // The mask keeps just the button set, so icon or default-button flags do not affect the
  // comparison.
  EXPECT_EQ(host.shown[0].type & ui::MB_TYPEMASK, ui::MB_YESNO);
  host.input.push_back({ui::InputEvent::kKeyDown, 32});
  host.messageAnswers.push_back(ui::IDYES);
  EXPECT_TRUE(PollAbortKey());
  // Both keys were taken from the queue, though the click stood ahead of them.
  EXPECT_EQ(host.input.size(), 1u);
  EXPECT_EQ(host.input.front().kind, ui::InputEvent::kMouse);
  // The host is a local object, so the global pointer must be cleared before it goes out of scope.
  ui::SetHost(nullptr);
}

TEST(PollAbortKey, AsksOnlyForKeys) {
  ui::HeadlessHost host;
  ui::SetHost(&host);
  EXPECT_FALSE(PollAbortKey());  // nothing waiting
  host.input.push_back({ui::InputEvent::kOther, 0});
  EXPECT_FALSE(PollAbortKey());
  EXPECT_TRUE(host.Messages().empty());
  host.input.push_back({ui::InputEvent::kKeyDown, 13});
  EXPECT_TRUE(PollAbortKey());  // the default answer of a Yes/No box is Yes
  ASSERT_EQ(host.input.size(), 1u);  // the other event is still waiting
  EXPECT_EQ(host.input.front().kind, ui::InputEvent::kOther);
  ui::SetHost(nullptr);
}

}  // namespace
}  // namespace vorplex
