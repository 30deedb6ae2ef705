// Segment, curve, circle and box intersections and the pick test.
#include <cmath>

#include "curves/curves.h"
#include "queries_fixture.h"

namespace vorplex {
namespace {

using IntersectTest = QueryTest;

// Each row runs one call with its own ends, mode and tolerance. In the first row a1 (1000, 0) and
// b0 (1000, 50) are 50 apart, within the tolerance of 100, so the call reports a1 although the
// segments are parallel. Swapping the pairs makes (1000, 50) the a-end.
TEST_F(IntersectTest, Segments) {
  struct Case {
    const char* what;
    DPoint a0, a1, b0, b1;
    // True accepts a crossing only within both segments; false treats them as endless lines, so
    // the same four points give 0 or 1.
    bool bounded;
    double tol;
    // Collinear overlap has no single point and returns -1; 0 means no meeting and 1 means that a
    // point was written. A segment of zero length also returns 1, with the middle between it and
    // the nearer end of the other segment: (0, 0) against (100, 0) gives (50, 0), even though that
    // gap exceeds the tolerance of 10.
    int count;
    DPoint want;  // checked for a positive count
  } cases[] = {
      {"shared end gives the a-end", {0, 0}, {1000, 0}, {1000, 50}, {2000, 50}, true, 100.0, 1, {1000, 0}},
      {"shared end, other pair order", {1000, 50}, {2000, 50}, {0, 0}, {1000, 0}, true, 100.0, 1, {1000, 50}},
      {"parallel without tolerance", {0, 0}, {1000, 0}, {1000, 50}, {2000, 50}, false, 0.0, 0, {}},
      {"crossing", {0, 0}, {1000, 1000}, {0, 1000}, {1000, 0}, true, 0.0, 1, {500, 500}},
      {"beyond the ends, bounded", {0, 0}, {100, 100}, {1000, 0}, {900, 100}, true, 0.0, 0, {}},
      {"beyond the ends, unbounded", {0, 0}, {100, 100}, {1000, 0}, {900, 100}, false, 0.0, 1, {500, 500}},
      {"degenerate first segment", {0, 0}, {0, 0}, {100, 0}, {300, 0}, true, 10.0, 1, {50, 0}},
      {"degenerate first, b1 nearer", {0, 0}, {0, 0}, {300, 0}, {100, 0}, true, 10.0, 1, {50, 0}},
      {"degenerate second segment", {0, 1000}, {0, 3000}, {0, 0}, {0, 0}, true, 10.0, 1, {0, 500}},
      {"collinear overlapping", {0, 0}, {1000, 0}, {500, 0}, {1500, 0}, true, 0.0, -1, {}},
      {"collinear apart, bounded", {0, 0}, {1000, 0}, {5000, 0}, {6000, 0}, true, 0.0, 0, {}},
  };
  for (const Case& c : cases) {
    // No expected point uses -777, so a value still in place afterwards proves that the call wrote
    // nothing. That matters for the counts 0 and -1.
    g_dResultX = g_dResultY = -777;
    int n = doc->IntersectSegments(c.a0, c.a1, c.b0, c.b1, c.bounded, c.tol);
    EXPECT_EQ(n, c.count) << c.what;
    if (c.count > 0) {
      EXPECT_NEAR(g_dResultX, c.want.x, 1e-6) << c.what;
      EXPECT_NEAR(g_dResultY, c.want.y, 1e-6) << c.what;
    } else {
      EXPECT_EQ(g_dResultX, -777) << c.what << ": no point is written";
    }
  }
}

// With radii 5 and centres 8 apart the crossings lie at x = 4 and y = 3 or -3, since 25 - 16 = 9.
// The reference point decides which one is written, but the returned count stays 2.
TEST_F(IntersectTest, Circles) {
  struct Case {
    DPoint c1;
    double r1;
    DPoint c2;
    double r2;
    DPoint ref;
    int count;
    DPoint want;
  } cases[] = {
      {{0, 0}, 5, {8, 0}, 5, {0, 10}, 2, {4, 3}},
      {{0, 0}, 5, {8, 0}, 5, {0, -10}, 2, {4, -3}},
      {{0, 0}, 5, {8, 0}, 5, {0, 0}, 2, {4, 3}},  // a tie takes the second candidate
      {{0, 0}, 5, {10, 0}, 5, {0, 0}, 1, {5, 0}},  // touching
      {{0, 0}, 5, {0, 0}, 7, {0, 0}, 0, {}},       // concentric
      {{0, 0}, 5, {20, 0}, 5, {0, 0}, 0, {}},      // apart
      {{0, 0}, 10, {2, 0}, 3, {0, 0}, 0, {}},      // one inside the other
  };
  for (const Case& c : cases) {
    g_dResultX = g_dResultY = -777;
    // The second centre's x and the reference's y together differ for each row, so the message
    // identifies the failing case.
    EXPECT_EQ(doc->IntersectCircles(c.c1, c.r1, c.c2, c.r2, c.ref), c.count) << c.c2.x << " " << c.ref.y;
    if (c.count > 0) {
      EXPECT_NEAR(g_dResultX, c.want.x, 1e-9);
      EXPECT_NEAR(g_dResultY, c.want.y, 1e-9);
    }
  }
}

// The line lies on the x axis and the circle has radius 5000, so they cross at x = -5000 and x =
// 5000. The call returns the number of crossings and writes just the one nearer the reference.
TEST_F(IntersectTest, CurvesChooseTheCrossingNearerTheReference) {
  CurvePoint a{-10000, 0}, b{10000, 0}, c{0, 0};
  Curve* line = CurveLine(&a, &b);
  Curve* circle = CurveCircle(&c, 5000);
  ASSERT_TRUE(line && circle);
  EXPECT_EQ(doc->IntersectCurves(line, circle, true, DPoint(-9000, 0)), 2);
  EXPECT_NEAR(g_dResultX, -5000, 1e-6);
  EXPECT_EQ(doc->IntersectCurves(line, circle, true, DPoint(9000, 0)), 2);
  EXPECT_NEAR(g_dResultX, 5000, 1e-6);
  // On a tie the first point stays.
  double first = 0;
  {
    double tA[2], tB[2];
    CurvePoint pts[2];
    int kinds[2];
    uint8_t flags[2] = {0, 0};
    // The tie check must not assume which crossing is found first, so it asks CurveIntersect
    // directly with the same curves in the same order.
    ASSERT_EQ(CurveIntersect(line, circle, tA, tB, pts, kinds, flags), 2);
    first = pts[0].m_dX;
  }
  // (0, 3000) is equally far from both crossings, so only their order can decide.
  EXPECT_EQ(doc->IntersectCurves(line, circle, true, DPoint(0, 3000)), 2);
  EXPECT_NEAR(g_dResultX, first, 1e-6);
  // A short bounded line inside the circle meets nothing; unbounded it does.
  CurvePoint s{-1000, 0}, e{1000, 0};
  // Both ends lie within the radius of 5000, so the segment stops short of the circle, while its
  // extension crosses it twice.
  Curve* inner = CurveLine(&s, &e);
  EXPECT_EQ(doc->IntersectCurves(inner, circle, true, DPoint(0, 0)), 0);
  EXPECT_EQ(doc->IntersectCurves(inner, circle, false, DPoint(0, 0)), 2);
  // IntersectCurves does not consume its curves: they are passed in repeatedly, and the test
  // destroys them itself.
  CurveDestroy(inner);
  CurveDestroy(line);
  CurveDestroy(circle);
}

// The hit nearest p0 is reported, so swapping the ends of the vertical segment through the box
// moves the result from y = 1000 to y = -1000. A segment that starts inside reports the point
// where it leaves.
TEST_F(IntersectTest, SegmentAgainstBox) {
  // Corners in drawing order: side 0-1 the top, 3-0 the left side.
  const double box[8] = {1000, 1000, -1000, 1000, -1000, -1000, 1000, -1000};
  struct Case {
    DPoint p0, p1;
    bool hit;
    DPoint want;
  } cases[] = {
      {{-3000, 3000}, {0, 0}, true, {-1000, 1000}},   // corner of sides 0-1 and 1-2: the first side wins
      {{-3000, 1500}, {1000, -500}, true, {-1000, 500}},
      {{0, 0}, {0, 5000}, true, {0, 1000}},
      {{0, 5000}, {0, -5000}, true, {0, 1000}},        // two crossings: the one nearer p0
      {{0, -5000}, {0, 5000}, true, {0, -1000}},
      {{2000, 2000}, {3000, 3000}, false, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(doc->IntersectSegmentRect(c.p0, c.p1, box), c.hit) << c.p0.x << "," << c.p0.y;
    if (c.hit) {
      EXPECT_NEAR(g_dResultX, c.want.x, 1e-6) << c.p0.x << "," << c.p0.y;
      EXPECT_NEAR(g_dResultY, c.want.y, 1e-6) << c.p0.x << "," << c.p0.y;
    }
  }
}

TEST_F(IntersectTest, SegmentAgainstBoxTieKeepsTheEarlierSide) {
  // The segment passes through the corner shared by sides 3-0 and 0-1.
  const double box[8] = {0, 0, 1000, 0, 1000, 1000, 0, 1000};
  // The end (500, 500) lies inside the box, so the shared corner (0, 0) is the only meeting point,
  // and both sides give it at the same distance from p0.
  EXPECT_TRUE(doc->IntersectSegmentRect(DPoint(-1000, -1000), DPoint(500, 500), box));
  EXPECT_NEAR(g_dResultX, 0, 1e-6);
  EXPECT_NEAR(g_dResultY, 0, 1e-6);
}

// The return value tells whether the foot falls on the segment, with both ends included: x = 0 and
// x = 10000 still count as beside.
TEST_F(IntersectTest, PerpendicularFoot) {
  struct Case {
    DPoint q;
    bool beside;
    double dist;
    DPoint foot;
  } cases[] = {
      {{5000, 3000}, true, 3000, {5000, 0}},
      {{5000, -3000}, true, 3000, {5000, 0}},
      {{10000, 200}, true, 200, {10000, 0}},
      {{10500, 200}, false, 200, {}},   // beyond p1
      {{-100, 200}, false, 200, {}},    // behind p0
      {{0, 700}, true, 700, {0, 0}},
  };
  for (const Case& c : cases) {
    // A distance can't be negative, so -1 shows that the distance is written even when the foot
    // lies beyond an end.
    g_dResultDist = -1;
    EXPECT_EQ(doc->PerpendicularFoot(DPoint(0, 0), DPoint(10000, 0), c.q), c.beside) << c.q.x << "," << c.q.y;
    // Below the segment the angle difference wraps with 6.2828 instead of
    // 2 pi, which moves the distance by a few parts in ten thousand.
    double want = c.dist;
    // For (5000, -3000) this gives about 2998.07 instead of 3000, because the angle is off by
    // about 0.000385 rad and the point is 5000 along the segment.
    if (c.q.y < 0) want = std::fabs(PointDistance(DPoint(0, 0), c.q) * std::sin(DirectionAngle(DPoint(0, 0), c.q) - 6.2828));
    EXPECT_NEAR(g_dResultDist, want, 1e-6) << c.q.x << "," << c.q.y;
    // The relative bound of 0.001 allows 3 units at a distance of 3000, enough for the wrap error
    // of about 1.93.
    EXPECT_NEAR(g_dResultDist, c.dist, c.dist * 1e-3);
    if (c.beside) {
      EXPECT_NEAR(g_dResultX, c.foot.x, 1e-6);
      EXPECT_NEAR(g_dResultY, c.foot.y, 1e-6);
    }
  }
  // A slanted segment.
  EXPECT_TRUE(doc->PerpendicularFoot(DPoint(0, 0), DPoint(1000, 1000), DPoint(0, 1000)));
  // The distance is half the diagonal of a square of side 1000, about 707.1, and the foot is its
  // centre.
  EXPECT_NEAR(g_dResultDist, std::sqrt(2.0) * 500, 1e-6);
  EXPECT_NEAR(g_dResultX, 500, 1e-6);
  EXPECT_NEAR(g_dResultY, 500, 1e-6);
}

TEST_F(IntersectTest, LinesBySlope) {
  EXPECT_TRUE(doc->IntersectLinesBySlope(DPoint(0, 0), DPoint(10, 10), DPoint(0, 10), DPoint(10, 0)));
  EXPECT_DOUBLE_EQ(g_dResultX, 5);
  EXPECT_DOUBLE_EQ(g_dResultY, 5);
  // A vertical line has no finite slope and is refused, even though these two lines meet at (0,
  // 10).
  EXPECT_FALSE(doc->IntersectLinesBySlope(DPoint(0, 0), DPoint(0, 10), DPoint(0, 10), DPoint(10, 0)));
  // Both lines have slope 1 and are 5 apart in y, so there is no crossing to solve for.
  EXPECT_FALSE(doc->IntersectLinesBySlope(DPoint(0, 0), DPoint(10, 10), DPoint(0, 5), DPoint(10, 15)));
}

}  // namespace
}  // namespace vorplex
