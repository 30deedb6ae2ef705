// Curve intersection: lines, circles and arcs, segment hits and overlaps,
// polyline and self crossings, bounded solvers, random cross-checks and
// geometry far from the origin.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "curve_test_util.h"

namespace {

using CurveIntersectTest = CurveMemoryTest;

Curve* Line(double x0, double y0, double x1, double y1) {
  CurvePoint a = P(x0, y0), b = P(x1, y1);
  return CurveLine(&a, &b);
}

// The checks below rely on how the parameter runs round this circle: 0 to 1 covers the upper half,
// 1 to 2 the lower half, and 1 is the leftmost point.
Curve* Circle(double x, double y, double r) {
  CurvePoint c = P(x, y);
  return CurveCircle(&c, r);
}

// The first point opens the polyline and the others are appended, so the list must not be empty.
// Nothing is closed here: a closed shape has to repeat its first point at the end.
Curve* Polygon(std::initializer_list<CurvePoint> pts) {
  auto it = pts.begin();
  Curve* c = CurvePolylineBegin(&*it);
  for (++it; it != pts.end(); ++it) CurvePolylineAddPoint(c, &*it);
  return c;
}

// The -9 and 9 are marks that the checks do not expect as results, so a slot that a call left
// alone can be told from one it filled. Two slots are enough because two lines, circles or arcs
// that do not coincide meet in at most two points.
struct Results {
  double tA[2] = {-9, -9}, tB[2] = {-9, -9};
  CurvePoint pts[2] = {{-9, -9}, {-9, -9}};
  int kinds[2] = {-9, -9};
  uint8_t flags[2] = {9, 9};
};

// The bounded form keeps hits within the parameter ranges of both curves, the unbounded one works
// on the whole line or circle. Both return the number of hits, or a negative code when there are
// no separate points to report.
int Intersect(const Curve* a, const Curve* b, Results* r, bool bounded = true) {
  return bounded ? CurveIntersect(a, b, r->tA, r->tB, r->pts, r->kinds, r->flags)
                 : CurveIntersectUnbounded(a, b, r->tA, r->tB, r->pts, r->kinds, r->flags);
}

// Copies the records out in list order, so the vector stays usable after the list and its records
// are freed. The list must hold CurveIntersection elements, since the cast is not checked.
std::vector<CurveIntersection> Records(const CurveList* list) {
  std::vector<CurveIntersection> out;
  for (CurveListNode* n = CurveListHead(list); n; n = CurveNodeNext(n))
    out.push_back(*static_cast<CurveIntersection*>(CurveNodeData(n)));
  return out;
}

TEST_F(CurveIntersectTest, CrossingLinesMeetHalfwayAtFiveZero) {
  Curve* a = Line(0, 0, 10, 0);
  Curve* b = Line(5, -5, 5, 5);
  Results r;
  ASSERT_EQ(Intersect(a, b, &r), 1);
  // The point x = 5 is half of the 10 along a, and b passes y = 0 halfway between -5 and 5.
  EXPECT_DOUBLE_EQ(r.tA[0], 0.5);
  EXPECT_DOUBLE_EQ(r.tB[0], 0.5);
  EXPECT_DOUBLE_EQ(r.pts[0].m_dX, 5);
  EXPECT_DOUBLE_EQ(r.pts[0].m_dY, 0);
  EXPECT_EQ(r.kinds[0], CURVE_HIT_CROSSING);
  EXPECT_EQ(r.flags[0], 0);
  CurveList* list = CurveListNew();
  EXPECT_EQ(CurveIntersectToList(a, b, list), 1);
  std::vector<CurveIntersection> rec = Records(list);
  ASSERT_EQ(rec.size(), 1u);
  // A plain line reports segment 1 here, whereas the polylines further down count their segments
  // from 0.
  EXPECT_EQ(rec[0].m_nSegmentA, 1);
  EXPECT_EQ(rec[0].m_nType, 1);
  EXPECT_EQ(rec[0].m_dDistance, 0);
  CurveListFree(list, CurveIntersectionFree);
  CurveDestroy(a);
  CurveDestroy(b);
}

TEST_F(CurveIntersectTest, TheSameCurveTwiceIsRefused) {
  Curve* a = Line(0, 0, 10, 0);
  Results r;
  // This is about one object passed twice. Two separate circles with the same geometry give
  // CURVE_RESULT_COINCIDE instead.
  EXPECT_EQ(Intersect(a, a, &r), CURVE_RESULT_SAME_CURVE);
  EXPECT_EQ(Intersect(a, a, &r, false), CURVE_RESULT_SAME_CURVE);
  EXPECT_EQ(r.tA[0], -9);  // nothing written
  EXPECT_EQ(r.kinds[0], -9);
  CurveDestroy(a);
}

TEST_F(CurveIntersectTest, KindsTheArrayDriversDoNotHandle) {
  Curve* line = Line(0, 0, 10, 10);
  Curve* poly = Polygon({P(0, 10), P(10, 0)});
  CurvePoint c = P(5, 5), in = P(1, 0), out = P(0, 1);
  Curve* corner = CurveCorner(&c, &in, &out);
  Results r;
  EXPECT_EQ(Intersect(line, poly, &r), CURVE_RESULT_BAD_KIND);
  EXPECT_EQ(Intersect(corner, line, &r), CURVE_RESULT_BAD_KIND);
  // Both BAD_KIND pairs above have overlapping boxes. This line lies outside the polyline's box,
  // so the answer is 0 and the kind does not matter; a caller cannot count on BAD_KIND for curves
  // that are far apart.
  Curve* far = Line(100, 100, 101, 101);
  EXPECT_EQ(Intersect(far, poly, &r), 0);  // the box test comes first
  for (Curve* k : {line, poly, corner, far}) CurveDestroy(k);
}

// The two last fields are the expected return values, not just hit counts: -1 means that the lines
// run along each other.
struct LineCase {
  const char* name;
  double a[4], b[4];
  int unbounded, bounded;
};

class LinePairTest : public CurveMemoryTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LinePairTest, ParallelCollinearAndOutsideCrossings) {
  const LineCase& c = GetParam();
  Curve* a = Line(c.a[0], c.a[1], c.a[2], c.a[3]);
  Curve* b = Line(c.b[0], c.b[1], c.b[2], c.b[3]);
  Results r;
  EXPECT_EQ(Intersect(a, b, &r, false), c.unbounded) << c.name;
  EXPECT_EQ(Intersect(a, b, &r, true), c.bounded) << c.name;
  CurveDestroy(a);
  CurveDestroy(b);
}

// The two outside crossings are turned down for different reasons. In "crossing outside" the boxes
// are already apart. In "crossing beyond one end" the boxes overlap, but the lines meet at (5, 5),
// which is parameter 1.25 of the second line. "Collinear apart" gives -1 only while the lines are
// taken as endless.
INSTANTIATE_TEST_SUITE_P(
    Curve, LinePairTest,
    ::testing::Values(LineCase{"parallel", {0, 0, 10, 0}, {0, 1, 10, 1}, 0, 0},
                      LineCase{"collinear overlapping", {0, 0, 10, 0}, {5, 0, 15, 0}, -1, -1},
                      LineCase{"collinear apart", {0, 0, 10, 0}, {20, 0, 30, 0}, -1, 0},
                      LineCase{"crossing outside", {0, 0, 10, 0}, {20, -5, 20, 5}, 1, 0},
                      LineCase{"crossing beyond one end", {0, 0, 10, 10}, {0, 10, 4, 6}, 1, 0},
                      LineCase{"touching at an end", {0, 0, 10, 0}, {10, 0, 10, 5}, 1, 1}));

TEST_F(CurveIntersectTest, LineAndCircle) {
  Curve* circle = Circle(0, 0, 1000);
  Curve* tangent = Line(-2000, 1000, 2000, 1000);
  Results r;
  ASSERT_EQ(Intersect(tangent, circle, &r), 1);
  EXPECT_EQ(r.kinds[0], CURVE_HIT_TOUCHING);
  EXPECT_EQ(r.flags[0], 0);
  EXPECT_NEAR(r.pts[0].m_dX, 0, 1e-9);
  // The top of the circle is the middle of its upper half, hence parameter 0.5.
  EXPECT_NEAR(r.tB[0], 0.5, 1e-12);
  // Short of the radius by less than the point tolerance, the crossing
  // points still more than that apart: two results flagged near-tangent.
  Curve* near = Line(-2000, 1000 - 5e-12, 2000, 1000 - 5e-12);
  // The line is 5e-12 below the top of a circle of radius 1000, so half the chord is about sqrt(2
  // * 1000 * 5e-12) = 1e-4 and the two points are some 2e-4 apart.
  ASSERT_EQ(Intersect(near, circle, &r), 2);
  EXPECT_EQ(r.kinds[0], CURVE_HIT_CROSSING);
  EXPECT_EQ(r.kinds[1], CURVE_HIT_CROSSING);
  EXPECT_EQ(r.flags[0], 1);
  EXPECT_EQ(r.flags[1], 1);
  // A line through a full circle: both arc parameters in [0, 2].
  Curve* through = Line(-2000, 500, 2000, 500);
  ASSERT_EQ(Intersect(through, circle, &r), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_GE(r.tB[i], 0);
    EXPECT_LE(r.tB[i], 2);
    EXPECT_NEAR(std::hypot(r.pts[i].m_dX, r.pts[i].m_dY), 1000, 1e-9);
    EXPECT_EQ(r.flags[i], 0);
  }
  EXPECT_LT(r.tB[0], 1);  // both on the upper half, the arc proper
  EXPECT_LT(r.tB[1], 1);
  Curve* below = Line(-2000, -500, 2000, -500);
  Results lower;
  ASSERT_EQ(Intersect(below, circle, &lower), 2);
  EXPECT_GT(lower.tB[0], 1);  // both on the complement
  EXPECT_GT(lower.tB[1], 1);
  CurveDestroy(below);
  // Arc and line in the other order: tA belongs to the arc.
  ASSERT_EQ(Intersect(circle, through, &r), 2);
  EXPECT_LE(r.tA[0], 2);
  // The line meets the circle at x = +-866.03 and is 4000 long with its middle at x = 0, so its
  // parameter is 0.5 +- 0.2165. The order of the two hits is left open, so the sign is taken from
  // the point itself.
  EXPECT_NEAR(r.tB[0], 0.5 + std::sqrt(1000.0 * 1000 - 500 * 500) / 4000 * (r.pts[0].m_dX > 0 ? 1 : -1), 1e-12);
  Curve* miss = Line(-2000, 1001, 2000, 1001);
  EXPECT_EQ(Intersect(miss, circle, &r), 0);
  for (Curve* k : {circle, tangent, near, through, miss}) CurveDestroy(k);
}

TEST_F(CurveIntersectTest, CirclesTouchingCrossingAndConcentric) {
  Curve* a = Circle(0, 0, 5);
  Curve* touching = Circle(8, 0, 3);
  Curve* crossing = Circle(6, 0, 5);
  Curve* same = Circle(0, 0, 5);
  Curve* inner = Circle(0, 0, 2);
  Results r;
  // The centres are 8 apart and the radii add up to 5 + 3, so the circles share just the point (5,
  // 0).
  ASSERT_EQ(Intersect(a, touching, &r), 1);
  EXPECT_EQ(r.kinds[0], CURVE_HIT_TOUCHING);
  EXPECT_NEAR(r.pts[0].m_dX, 5, 1e-12);
  EXPECT_NEAR(r.pts[0].m_dY, 0, 1e-12);
  EXPECT_NEAR(r.tB[0], 1, 1e-12);  // the far point of the second circle
  ASSERT_EQ(Intersect(a, crossing, &r), 2);
  // Equal radii put the crossings midway between the centres, at x = 3, with y = +-sqrt(25 - 9) =
  // +-4. Only the size of y is checked because either point may come first.
  EXPECT_NEAR(r.pts[0].m_dX, 3, 1e-12);
  EXPECT_NEAR(std::fabs(r.pts[0].m_dY), 4, 1e-12);
  EXPECT_EQ(r.kinds[1], CURVE_HIT_CROSSING);
  EXPECT_EQ(Intersect(a, same, &r), CURVE_RESULT_COINCIDE);
  EXPECT_EQ(Intersect(a, inner, &r), 0);
  CurveList* list = CurveListNew();
  EXPECT_EQ(CurveIntersectToList(a, same, list), 2);  // the overlap records of full circles
  for (const CurveIntersection& rec : Records(list)) EXPECT_EQ(rec.m_nType, -2);
  CurveListFree(list, CurveIntersectionFree);
  for (Curve* k : {a, touching, crossing, same, inner}) CurveDestroy(k);
}

TEST_F(CurveIntersectTest, ArcsKeepOnlyResultsWithinTheirRanges) {
  CurvePoint c1 = P(0, 0), c2 = P(6, 0), s1 = P(5, 0), e1 = P(0, 5), s2 = P(1, 0), e2 = P(6, 5);
  Curve* a = CurveArcFromCenter(&c1, &s1, &e1, 1);  // upper right quarter
  Curve* b = CurveArcFromCenter(&c2, &e2, &s2, 1);  // upper left quarter
  Results r;
  // The full circles cross at (3, 4) and (3, -4). Both quarters lie in the upper half, so the
  // bounded call keeps only the first of them.
  ASSERT_EQ(Intersect(a, b, &r, false), 2);
  ASSERT_EQ(Intersect(a, b, &r), 1);
  EXPECT_NEAR(r.pts[0].m_dX, 3, 1e-12);
  EXPECT_NEAR(r.pts[0].m_dY, 4, 1e-12);
  EXPECT_LT(r.tA[0], 1);
  CurveDestroy(a);
  CurveDestroy(b);
}

TEST_F(CurveIntersectTest, StraightArcsGoThroughTheSegmentSolver) {
  CurvePoint p = P(-2, 1), q = P(2, 1), s = P(1, 0), e = P(-1, 0), m = P(0, 3);
  Curve* flat = CurveArcFromBulge(&p, &q, 0);
  Curve* half = CurveArcFromBulge(&s, &e, 1);
  Curve* line = CurveLine(&p, &q);
  Results r;
  // Bulge 0 makes an arc that runs straight along y = 1, where it touches the top of the unit half
  // circle at (0, 1).
  ASSERT_EQ(Intersect(flat, half, &r), 1);
  EXPECT_EQ(r.kinds[0], CURVE_HIT_TOUCHING);
  EXPECT_NEAR(r.pts[0].m_dY, 1, 1e-12);
  ASSERT_EQ(Intersect(line, flat, &r, false), 2);  // a straight arc on the line: its two ends
  Curve* other = CurveArcFromBulge(&m, &s, 0);
  // The other straight arc falls from (0, 3) to (1, 0) and passes y = 1 at x = 2/3, within the
  // flat one.
  ASSERT_EQ(Intersect(flat, other, &r, false), 1);
  for (Curve* k : {flat, half, line, other}) CurveDestroy(k);
}

// ---------------------------------------------------------------------------
// Segment solvers.

TEST_F(CurveIntersectTest, SegmentHitsAgreeWithTheLineFormula) {
  // A segment is five numbers: start x, start y, bulge, end x, end y. These two are straight and
  // match the line data la and lb below; they meet near (5.577, 2.231), at about 0.558 of a and
  // 0.596 of b.
  double a[5] = {0, 0, 0, 10, 4}, b[5] = {2, 7, 0, 8, -1};
  double tA[2], tB[2];
  CurvePoint pts[2];
  int types[2];
  ASSERT_EQ(CurveSegmentHits(a, b, tA, tB, pts, types), 1);
  EXPECT_EQ(types[0], 1);
  CurveLineData la{P(0, 0), P(10, 4)}, lb{P(2, 7), P(8, -1)};
  double uA[2], uB[2];
  CurvePoint q[2];
  int k[2];
  ASSERT_EQ(CurveLineLineSolve(&la, &lb, uA, uB, q, k, nullptr), 1);
  EXPECT_NEAR(tA[0], uA[0], 1e-14);
  EXPECT_NEAR(tB[0], uB[0], 1e-14);
  EXPECT_NEAR(pts[0].m_dX, q[0].m_dX, 1e-13);
}

TEST_F(CurveIntersectTest, SegmentTouchingAHalfCircleAtItsTop) {
  double line[5] = {-2, 1, 0, 2, 1}, half[5] = {1, 0, 1, -1, 0};
  double tA[2], tB[2];
  CurvePoint pts[2];
  int types[2];
  ASSERT_EQ(CurveSegmentHits(line, half, tA, tB, pts, types), 1);
  // Type 1 is a crossing and type 2 a touching point; the negative types seen in the next tests
  // mark the ends of an overlap.
  EXPECT_EQ(types[0], 2);
  // Along the segment the tolerance is far wider than across it. Near the top of the circle the
  // height changes with the square of x, so an x that is off by 1e-7 alters y by only 5e-15.
  EXPECT_NEAR(pts[0].m_dX, 0, 1e-7);
  EXPECT_NEAR(pts[0].m_dY, 1, 1e-12);
  EXPECT_NEAR(tA[0], 0.5, 1e-7);
  EXPECT_NEAR(tB[0], 0.5, 1e-7);
  CurveLineData l{P(-2, 1), P(2, 1)};
  ASSERT_EQ(CurveSegmentLineHits(half, &l, tA, tB, pts, types), 1);
  EXPECT_EQ(types[0], 2);
}

TEST_F(CurveIntersectTest, OverlapsOfSegments) {
  double a[5] = {0, 0, 0, 4, 0}, b[5] = {2, 0, 0, 6, 0}, c[5] = {5, 0, 0, 9, 0};
  double tA[2], tB[2];
  CurvePoint pts[2];
  int types[2];
  EXPECT_EQ(CurveSegmentHits(a, b, tA, tB, pts, types), -1);
  // On the x axis a covers 0 to 4 and b covers 2 to 6, so the common stretch is 2 to 4. Its far
  // end is at (4 - 2) / 4 = 0.5 of b.
  ASSERT_EQ(CurveSegmentOverlapHits(a, b, tA, tB, pts, types), 2);
  EXPECT_DOUBLE_EQ(tA[0], 0.5);  // b's start, inside a
  EXPECT_DOUBLE_EQ(tB[0], 0);
  EXPECT_EQ(types[0], -2);
  EXPECT_DOUBLE_EQ(tA[1], 1);  // a's end, inside b
  EXPECT_DOUBLE_EQ(tB[1], 0.5);
  EXPECT_EQ(types[1], -2);
  // Sharing one end and running on: the shared end is an overlap end (-1).
  double d[5] = {0, 0, 0, 6, 0};
  // Both start at x = 0. The stretch stops at x = 4, the end of a, which lies inside d and
  // therefore has type -2.
  ASSERT_EQ(CurveSegmentOverlapHits(a, d, tA, tB, pts, types), 2);
  EXPECT_EQ(types[0], -1);
  EXPECT_DOUBLE_EQ(tB[1], 4.0 / 6);
  EXPECT_EQ(types[1], -2);
  // The return value -1 only says that both lie on one line. Whether they share anything is
  // decided by CurveSegmentOverlapHits, which finds nothing between 0..4 and 5..9.
  EXPECT_EQ(CurveSegmentHits(a, c, tA, tB, pts, types), -1);
  EXPECT_EQ(CurveSegmentOverlapHits(a, c, tA, tB, pts, types), 0);
  // Two arcs of one circle.
  double q = std::tan(kPi / 8);
  double arc1[5] = {1, 0, q, 0, 1}, arc2[5] = {std::sqrt(0.5), std::sqrt(0.5), q, -std::sqrt(0.5), std::sqrt(0.5)};
  EXPECT_EQ(CurveSegmentHits(arc1, arc2, tA, tB, pts, types), -1);
  ASSERT_EQ(CurveSegmentOverlapHits(arc1, arc2, tA, tB, pts, types), 2);
  EXPECT_NEAR(pts[0].m_dX, std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(pts[1].m_dX, 0, 1e-12);
  // Collinear segments touching end to end in one point.
  CurveLineData la{P(0, 0), P(1, 0)}, lb{P(1, 0), P(2, 0)};
  ASSERT_EQ(CurveLineOverlap(&la, 0, 1, &lb, 0, 1, tA, tB, pts, types), 1);
  EXPECT_EQ(types[0], -1);
  EXPECT_DOUBLE_EQ(tA[0], 1);
  EXPECT_DOUBLE_EQ(tB[0], 0);
  CurveLineData lc{P(0.5, 0), P(3, 0)};
  // The common stretch is x = 0.5 to 1. The order check shows that the overlap ends come sorted
  // along the first line.
  ASSERT_EQ(CurveLineOverlap(&la, 0, 1, &lc, 0, 1, tA, tB, pts, types), 2);
  EXPECT_EQ(types[0], -2);
  EXPECT_LT(tA[0], tA[1]);
}

TEST_F(CurveIntersectTest, PolylineDriversRecordOverlapsButSelfHitsDoNot) {
  CurvePolylineData* a = CurvePolylineDataNew(nullptr, 2);
  CurvePolylineData* b = CurvePolylineDataNew(nullptr, 2);
  CurvePoint p0 = P(0, 0), p1 = P(4, 0), q0 = P(2, 0), q1 = P(6, 0);
  CurvePolylineAppend(a, &p0, 0);
  CurvePolylineAppend(a, &p1, 0);
  CurvePolylineAppend(b, &q0, 0);
  CurvePolylineAppend(b, &q1, 0);
  CurveList* list = CurveListNew();
  // Each offset is the parameter given to the first vertex of its block. The call adds it to the
  // recorded parameters and advances it by the block's segment count, here one each.
  int oa = 0, ob = 10;
  EXPECT_EQ(CurvePolylineHits(a, &oa, b, &ob, list), 2);
  EXPECT_EQ(oa, 1);
  EXPECT_EQ(ob, 11);
  std::vector<CurveIntersection> rec = Records(list);
  EXPECT_EQ(rec[0].m_nType, -2);
  EXPECT_DOUBLE_EQ(rec[0].m_dParamA, 0.5);
  EXPECT_DOUBLE_EQ(rec[0].m_dParamB, 10);  // offset of B's block
  EXPECT_DOUBLE_EQ(rec[1].m_dParamA, 1);
  // The overlap ends at x = 4, halfway along b's segment from 2 to 6, so the parameter is 10 +
  // 0.5.
  EXPECT_DOUBLE_EQ(rec[1].m_dParamB, 10.5);
  CurveListFree(list, CurveIntersectionFree);
  // A block folding back on itself overlaps, which is no self-crossing.
  CurvePolylineData* fold = CurvePolylineDataNew(nullptr, 3);
  // The second segment runs back from x = 4 to x = 1 on top of the first. Unlike
  // CurvePolylineHits, the self search does not turn such a pair into overlap records.
  CurvePoint r0 = P(0, 0), r1 = P(4, 0), r2 = P(1, 0);
  CurvePolylineAppend(fold, &r0, 0);
  CurvePolylineAppend(fold, &r1, 0);
  CurvePolylineAppend(fold, &r2, 0);
  list = CurveListNew();
  int of = 0;
  EXPECT_EQ(CurvePolylineSelfHits(fold, &of, list), 0);
  EXPECT_EQ(CurveListCount(list), 0);
  CurveListDelete(list);
  CurvePolylineDataFree(a);
  CurvePolylineDataFree(b);
  CurvePolylineDataFree(fold);
}

TEST_F(CurveIntersectTest, ASquareHasOnlyItsClosingVertex) {
  Curve* sq = Polygon({P(0, 0), P(10, 0), P(10, 10), P(0, 10), P(0, 0)});
  CurveList* list = CurveListNew();
  int off = 0;
  // The first and the last segment meet at (0, 0), with parameters 0 and 4. The other corners are
  // joints between neighbours, where both parameters are equal, for example 1 and 1, and they are
  // not reported.
  EXPECT_EQ(CurvePolylineSelfHits(static_cast<CurvePolylineData*>(sq->m_pData), &off, list), 1);
  std::vector<CurveIntersection> rec = Records(list);
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_NEAR(rec[0].m_dParamA, 0, 1e-15);
  EXPECT_NEAR(rec[0].m_dParamB, 4, 1e-15);
  CurveListFree(list, CurveIntersectionFree);
  list = CurveListNew();
  // The count for a whole curve leaves out the meeting of start and end that the block search
  // above reports, so a plain closed outline gives 0 and an empty list.
  EXPECT_EQ(CurveSelfIntersectionCount(sq, list), 0);
  EXPECT_EQ(CurveListCount(list), 0);
  CurveListDelete(list);
  CurveDestroy(sq);
}

TEST_F(CurveIntersectTest, AFigureEightCrossesItselfOnce) {
  Curve* eight = Polygon({P(0, 0), P(20, 20), P(20, 0), P(0, 20), P(0, 0)});
  CurveList* list = CurveListNew();
  // The diagonals are segments 0 and 2 and meet in the middle of both, at (10, 10), hence the
  // parameters 0.5 and 2.5. The closing vertex is not counted.
  ASSERT_EQ(CurveSelfIntersectionCount(eight, list), 1);
  std::vector<CurveIntersection> rec = Records(list);
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_NEAR(rec[0].m_pt.m_dX, 10, 1e-12);
  EXPECT_NEAR(rec[0].m_pt.m_dY, 10, 1e-12);
  EXPECT_NEAR(rec[0].m_dParamA, 0.5, 1e-12);
  EXPECT_NEAR(rec[0].m_dParamB, 2.5, 1e-12);
  EXPECT_EQ(rec[0].m_nSegmentA, 0);
  EXPECT_EQ(rec[0].m_nSegmentB, 2);
  EXPECT_EQ(rec[0].m_nType, 1);
  CurveListFree(list, CurveIntersectionFree);
  // Open, it still crosses once; a line and an arc have no self-crossing.
  Curve* open = Polygon({P(0, 0), P(20, 20), P(20, 0), P(0, 20)});
  list = CurveListNew();
  EXPECT_EQ(CurveSelfIntersectionCount(open, list), 1);
  CurveListFree(list, CurveIntersectionFree);
  CurveDestroy(open);
  CurveDestroy(eight);
}

TEST_F(CurveIntersectTest, RepeatedHitsAreRecordedOnceAndNegativeTypesWin) {
  CurveList* list = CurveListNew();
  CurvePoint p = P(1, 1);
  // The number before the list says how many of the latest records the new hit is compared with;
  // it is 0 here because the list is still empty.
  EXPECT_TRUE(CurveIntersectionAdd(0.5, 0, 1.5, 1, &p, 1, 0, list));
  // One equal parameter is enough for a match here: tB is 7.5 against 1.5, yet the hit is taken as
  // a repeat.
  EXPECT_FALSE(CurveIntersectionAdd(0.5, 0, 7.5, 7, &p, 1, 1, list));  // same tA
  // A repeat adds no record, but its negative type replaces the 1 stored before.
  EXPECT_FALSE(CurveIntersectionAdd(0.9, 0, 1.5, 1, &p, -2, 1, list));  // same tB, negative type
  ASSERT_EQ(CurveListCount(list), 1);
  EXPECT_EQ(static_cast<CurveIntersection*>(CurveListFirstData(list))->m_nType, -2);
  EXPECT_TRUE(CurveIntersectionAdd(0.5, 0, 1.5, 1, &p, 1, 0, list));  // no recent records to compare
  EXPECT_EQ(CurveListCount(list), 2);
  // Insert: matching needs both parameters, within a tolerance that widens
  // for touching points.
  CurveList* ins = CurveListNew();
  EXPECT_TRUE(CurveIntersectionInsert(ins, {0.5, 0}, {0.25, 0}, p, 0, 1, 0));
  EXPECT_TRUE(CurveIntersectionInsert(ins, {0.5, 0}, {0.75, 0}, p, 0, 1, 0));
  // This hit has type 2 and is only 1e-7 off in tA, so it counts as the first record. The next one
  // has type 1 and is 1e-5 off in tB, which is enough to make it a record of its own.
  EXPECT_FALSE(CurveIntersectionInsert(ins, {0.5 + 1e-7, 0}, {0.25, 0}, p, 0, 2, 1));
  EXPECT_TRUE(CurveIntersectionInsert(ins, {0.5 + 1e-7, 0}, {0.25 + 1e-5, 0}, p, 0, 1, 0));
  // Both parameters match the second record. The call returns false, but the negative type takes
  // over that record together with the new point (3, 3).
  EXPECT_FALSE(CurveIntersectionInsert(ins, {0.5, 0}, {0.75, 0}, P(3, 3), 0, -1, 0));
  std::vector<CurveIntersection> rec = Records(ins);
  ASSERT_EQ(rec.size(), 3u);
  EXPECT_EQ(rec[1].m_nType, -1);
  EXPECT_EQ(rec[1].m_pt.m_dX, 3);
  CurveIntersectionSwapAB(ins, 1);
  // The third record went in with 0.5 + 1e-7 for A and 0.25 + 1e-5 for B; after the swap the old B
  // value is found under A.
  EXPECT_DOUBLE_EQ(Records(ins)[2].m_dParamA, 0.25 + 1e-5);
  CurveListFree(list, CurveIntersectionFree);
  CurveListFree(ins, CurveIntersectionFree);
}

TEST_F(CurveIntersectTest, ClosedCurves) {
  Curve* circle = Circle(0, 0, 1);
  Curve* line = Line(0, 0, 1, 0);
  Curve* sq = Polygon({P(0, 0), P(1, 0), P(1, 1), P(0, 0)});
  Curve* open = Polygon({P(0, 0), P(1, 0), P(1, 1)});
  EXPECT_TRUE(CurveIsClosed(circle));
  EXPECT_FALSE(CurveIsClosed(line));
  EXPECT_TRUE(CurveIsClosed(sq));
  EXPECT_FALSE(CurveIsClosed(open));
  // The range now starts halfway round the upper half and no longer covers the full turn, although
  // the circle's data is unchanged.
  circle->m_dT0 = 0.5;
  EXPECT_FALSE(CurveIsClosed(circle));
  line->m_dT1 = 0;
  EXPECT_TRUE(CurveIsClosed(line));  // no length at all
  for (Curve* k : {circle, line, sq, open}) CurveDestroy(k);
}

TEST_F(CurveIntersectTest, PolylinesAgainstLinesArcsAndPolylines) {
  Curve* sq = Polygon({P(0, 0), P(10, 0), P(10, 10), P(0, 10), P(0, 0)});
  Curve* line = Line(-5, 5, 15, 5);
  CurveList* list = CurveListNew();
  // The line leaves through the right side, halfway up segment 1, at (10 + 5) / 20 = 0.75 of its
  // length. It enters through the left side, halfway along segment 3. The records follow the
  // square's segments, not the line's direction.
  ASSERT_EQ(CurveIntersectAllToList(sq, line, list), 2);
  std::vector<CurveIntersection> rec = Records(list);
  EXPECT_NEAR(rec[0].m_dParamA, 1.5, 1e-12);
  EXPECT_NEAR(rec[0].m_dParamB, 0.75, 1e-12);
  EXPECT_EQ(rec[0].m_nSegmentA, 1);
  EXPECT_NEAR(rec[1].m_dParamA, 3.5, 1e-12);
  CurveListFree(list, CurveIntersectionFree);
  list = CurveListNew();
  ASSERT_EQ(CurveIntersectAllToList(line, sq, list), 2);  // swapped: A is the line
  rec = Records(list);
  EXPECT_NEAR(rec[0].m_dParamA, 0.75, 1e-12);
  EXPECT_NEAR(rec[0].m_dParamB, 1.5, 1e-12);
  CurveListFree(list, CurveIntersectionFree);
  // A circle through two corners, and a polyline crossing the square.
  Curve* circle = Circle(10, 10, 10);
  list = CurveListNew();
  // The circle passes through the corners (10, 0) and (0, 10). Each corner belongs to two segments
  // and could be found twice, so a count of 2 also shows that repeats are merged.
  int n = CurveIntersectToList(sq, circle, list);
  EXPECT_EQ(n, 2);
  for (const CurveIntersection& r : Records(list)) {
    EXPECT_NEAR(std::hypot(r.m_pt.m_dX - 10, r.m_pt.m_dY - 10), 10, 1e-9);
  }
  CurveListFree(list, CurveIntersectionFree);
  Curve* zig = Polygon({P(5, -5), P(5, 15), P(6, 15), P(6, -5)});
  list = CurveListNew();
  // The legs at x = 5 and x = 6 each cross the bottom and the top of the square; the piece that
  // joins them at y = 15 stays outside.
  EXPECT_EQ(CurveIntersectToList(sq, zig, list), 4);
  CurveListFree(list, CurveIntersectionFree);
  // Bounded: a line that stops inside the square crosses it once.
  Curve* stub = Line(5, 5, 15, 5);
  list = CurveListNew();
  EXPECT_EQ(CurveIntersectToList(stub, sq, list), 1);
  CurveListFree(list, CurveIntersectionFree);
  for (Curve* k : {sq, line, circle, zig, stub}) CurveDestroy(k);
}

TEST_F(CurveIntersectTest, CollinearLinesGiveTheirCommonStretch) {
  Curve* a = Line(0, 0, 10, 0);
  Curve* b = Line(4, 0, 14, 0);
  Curve* c = Line(10, 0, 20, 0);
  CurveList* list = CurveListNew();
  ASSERT_EQ(CurveIntersectToList(a, b, list), 2);
  std::vector<CurveIntersection> rec = Records(list);
  EXPECT_DOUBLE_EQ(rec[0].m_pt.m_dX, 4);
  EXPECT_DOUBLE_EQ(rec[1].m_pt.m_dX, 10);
  CurveListFree(list, CurveIntersectionFree);
  list = CurveListNew();
  // These lines share only the point x = 10, the end of one and the start of the other, so there
  // is a single record instead of a pair.
  ASSERT_EQ(CurveIntersectToList(a, c, list), 1);
  EXPECT_EQ(Records(list)[0].m_nType, -1);
  CurveListFree(list, CurveIntersectionFree);
  for (Curve* k : {a, b, c}) CurveDestroy(k);
}

TEST_F(CurveIntersectTest, BoundedSolvers) {
  CurveLineData a{P(0, 0), P(10, 0)}, b{P(5, -5), P(5, 5)};
  double tA[2], tB[2];
  CurvePoint pts[2];
  int kinds[2];
  EXPECT_EQ(CurveLineLineSolveBounded(&a, 0, 1, &b, 0, 1, tA, tB, pts, kinds), 1);
  // Parameter 0.4 stops at x = 4, short of the crossing at x = 5.
  EXPECT_EQ(CurveLineLineSolveBounded(&a, 0, 0.4, &b, 0, 1, tA, tB, pts, kinds), 0);
  CurveArcData half{P(5, 0), 1, P(-5, 0), 0};  // the upper half of radius 5
  CurveLineData h{P(-10, 3), P(10, 3)};
  EXPECT_EQ(CurveLineArcSolveBounded(&h, 0, 1, &half, 0, 1, tA, tB, pts, kinds), 2);
  // The height y = 3 meets radius 5 at x = -4 and x = 4, which are 0.3 and 0.7 of this line. A
  // range up to 0.5 keeps the first.
  EXPECT_EQ(CurveLineArcSolveBounded(&h, 0, 0.5, &half, 0, 1, tA, tB, pts, kinds), 1);
  CurveLineData low{P(-10, -3), P(10, -3)};
  EXPECT_EQ(CurveLineArcSolveBounded(&low, 0, 1, &half, 0, 1, tA, tB, pts, kinds), 0);
  // The hits at y = -3 lie on the lower half. They appear only when the arc's range is widened to
  // 2, which takes in the rest of its circle.
  EXPECT_EQ(CurveLineArcSolveBounded(&low, 0, 1, &half, 0, 2, tA, tB, pts, kinds), 2);
  CurveArcData other{P(8, 0), 1, P(-2, 0), 0};
  // The second circle has its centre at (3, 0), so the two meet at x = 1.5 and y of about +-4.77.
  // The upper halves share one of these points, the full circles both.
  EXPECT_EQ(CurveArcArcSolveBounded(&half, 0, 1, &other, 0, 1, tA, tB, pts, kinds), 1);
  EXPECT_EQ(CurveArcArcSolveBounded(&half, 0, 2, &other, 0, 2, tA, tB, pts, kinds), 2);
}

// ---------------------------------------------------------------------------
// Randomized cross-check of lines and arcs.

double DistanceToCurve(const Curve* c, const CurvePoint& p) {
  // Dense sampling refined by the radial or orthogonal foot.
  if (c->m_nKind == CURVE_KIND_LINE) {
    auto* l = static_cast<const CurveLineData*>(c->m_pData);
    CurvePoint foot;
    double t = CurveLineParamOfPoint(l, &p, &foot);
    // Holding the parameter within the curve's range makes a point beyond an end measure its
    // distance to that end. The foot has to be computed again afterwards, because the first one
    // may lie outside the range.
    t = std::clamp(t, c->m_dT0, c->m_dT1);
    CurveVecLerp(&l->m_ptStart, &l->m_ptEnd, t, &foot);
    return CurveDist(&foot, &p);
  }
  auto* a = static_cast<const CurveArcData*>(c->m_pData);
  CurvePoint centre;
  CurveArcDataCenter(a, &centre);
  // This is the distance to the whole circle and ignores where the arc ends. The callers cover the
  // range by evaluating the curve at the reported parameter and comparing points.
  return std::fabs(CurveDist(&centre, &p) - CurveSegmentRadius(CurveArcSegment(a)));
}

// True when each segment has its end points clearly on both sides of the other. Touching,
// collinear and barely crossing pairs give false. The limit eps applies to a cross product, twice
// a triangle's area, and not to a length.
bool ProperCross(const CurvePoint& a, const CurvePoint& b, const CurvePoint& c, const CurvePoint& d,
                 double eps) {
  auto orient = [](const CurvePoint& p, const CurvePoint& q, const CurvePoint& r) {
    return (q.m_dX - p.m_dX) * (r.m_dY - p.m_dY) - (q.m_dY - p.m_dY) * (r.m_dX - p.m_dX);
  };
  double o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
  return ((o1 > eps && o2 < -eps) || (o1 < -eps && o2 > eps)) &&
         ((o3 > eps && o4 < -eps) || (o3 < -eps && o4 > eps));
}

TEST_F(CurveIntersectTest, RandomLinesAndArcsCrossCheck) {
  // A fixed seed repeats the same pairs in each run, so the iteration number printed by a failed
  // check leads back to its pair.
  std::mt19937_64 rng(20261216);
  std::uniform_real_distribution<double> coord(-100, 100), bulge(-3, 3), unit(0, 1);
  const int kSamples = 96;
  int pairsWithCrossings = 0, reported = 0;
  for (int iter = 0; iter < 10000; ++iter) {
    Curve* k[2];
    for (Curve*& c : k) {
      CurvePoint s = P(coord(rng), coord(rng)), e = P(coord(rng), coord(rng));
      double pick = unit(rng);
      // The draw gives about 35 percent lines, 50 percent arcs and 15 percent full circles.
      if (pick < 0.35) {
        c = CurveLine(&s, &e);
      } else if (pick < 0.85) {
        double q = bulge(rng);
        // A bulge close to 0 gives an enormous circle: a chord of 100 with bulge 0.001 has a
        // radius of about 25000.
        if (std::fabs(q) < 1e-3) q = 0.5;
        c = CurveArcFromBulge(&s, &e, q);
      } else {
        c = CurveCircleThroughPoint(&s, &e);
      }
      ASSERT_NE(c, nullptr);
    }
    double tA[2], tB[2];
    CurvePoint pts[2];
    int kinds[2];
    int n = CurveIntersect(k[0], k[1], tA, tB, pts, kinds, nullptr);
    // A result of -1 is accepted here; the loop over the hits is then skipped.
    ASSERT_GE(n, -1);
    double scale = 1e-9 * 400;
    for (int i = 0; i < n; ++i) {
      EXPECT_LT(DistanceToCurve(k[0], pts[i]), scale) << iter;
      EXPECT_LT(DistanceToCurve(k[1], pts[i]), scale) << iter;
      CurvePoint pa, pb;
      // The point and the parameters are separate outputs, so each curve is evaluated at its own
      // parameter and must come back to the reported point.
      ASSERT_TRUE(CurvePointAt(k[0], &tA[i], &pa));
      ASSERT_TRUE(CurvePointAt(k[1], &tB[i], &pb));
      EXPECT_LT(CurveDist(&pa, &pts[i]), scale) << iter;
      EXPECT_LT(CurveDist(&pb, &pts[i]), scale) << iter;
      EXPECT_GE(tA[i], k[0]->m_dT0 - 1e-12);
      EXPECT_LE(tB[i], k[1]->m_dT1 + 1e-12);
    }
    // Where the sampled curves cross clearly, an intersection must be found.
    CurvePoint sa[kSamples], sb[kSamples];
    ASSERT_TRUE(CurveSamplePoints(k[0], nullptr, nullptr, kSamples, sa, nullptr, nullptr));
    ASSERT_TRUE(CurveSamplePoints(k[1], nullptr, nullptr, kSamples, sb, nullptr, nullptr));
    bool crosses = false;
    for (int i = 1; i + 2 < kSamples && !crosses; ++i)
      for (int j = 1; j + 2 < kSamples && !crosses; ++j)
        crosses = ProperCross(sa[i], sa[i + 1], sb[j], sb[j + 1], 1e-3);
    // The check works in one direction. A clear crossing of the sampled chords demands a hit, but
    // a hit without one is fine, since touching points and crossings near the ends escape the
    // sampling.
    if (crosses) {
      ++pairsWithCrossings;
      EXPECT_GE(n, 1) << "pair " << iter << " crosses but no intersection was reported";
      if (n >= 1) ++reported;
    }
    CurveDestroy(k[0]);
    CurveDestroy(k[1]);
  }
  // Without this limit the test could pass on pairs that hardly ever cross.
  EXPECT_GT(pairsWithCrossings, 1000);  // the check exercised many crossings
  EXPECT_EQ(reported, pairsWithCrossings);
}

// ---------------------------------------------------------------------------
// The self-crossing search over candidate pairs gives the records of the
// full double loop over all segment pairs.

std::vector<CurveIntersection> AllPairsSelfHits(const CurvePolylineData* block) {
  CurveList* list = CurveListNew();
  int n = 0;
  // A block of m_nCount vertices has m_nCount - 1 segments, and segment i starts at vertex i.
  for (int i = 0; i < block->m_nCount - 1; ++i) {
    for (int j = i + 1; j < block->m_nCount - 1; ++j) {
      double tA[2], tB[2];
      CurvePoint pts[2];
      int types[2];
      // Segments that run along each other return -1, so the loop below does nothing and overlaps
      // leave no record, as in the search under test.
      int k = CurveSegmentHits(CurvePolylineSegmentPtr(block, i), CurvePolylineSegmentPtr(block, j),
                               tA, tB, pts, types);
      for (int h = 0; h < k; ++h) {
        // Neighbours meet at their common vertex: the end of segment i has parameter i + 1, and so
        // has the start of segment i + 1. The difference is 0 and the joint is passed over.
        if (std::fabs(tA[h] + i - tB[h] - j) <= g_dCurvePointTol) continue;
        // Passing n compares the hit with all records so far. The count rises only when a record
        // was really added, so it stays equal to the list's length.
        if (CurveIntersectionAdd(tA[h] + i, i, tB[h] + j, j, &pts[h], types[h], n, list)) ++n;
      }
    }
  }
  std::vector<CurveIntersection> out = Records(list);
  CurveListFree(list, CurveIntersectionFree);
  return out;
}

TEST_F(CurveIntersectTest, CandidatePairsGiveTheSameSelfHitsAsAllPairs) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> step(-10, 10), bulge(-0.8, 0.8), unit(0, 1);
  for (int count : {40, 150, 600, 2000}) {
    CurvePoint p = P(0, 0);
    Curve* c = CurvePolylineBegin(&p);
    for (int i = 0; i < count; ++i) {
      CurvePoint q = P(p.m_dX + step(rng), p.m_dY + step(rng));
      if (unit(rng) < 0.3) {
        CurvePoint e = q;
        auto* d = static_cast<CurvePolylineData*>(c->m_pData);
        ASSERT_NE(CurvePolylineAppend(d, &e, 0), nullptr);
        // A vertex carries the bulge of the segment that leaves it, so the value belongs to the
        // vertex before the new one: with three vertices, index 1. Since the append works on the
        // block alone, the curve's m_dT1 and m_nInfo are raised by hand below.
        d->m_pVertices[d->m_nCount - 2].m_dBulge = bulge(rng);
        c->m_dT1 += 1;
        c->m_nInfo += 1;
      } else {
        CurvePolylineAddPoint(c, &q);
      }
      p = q;
    }
    auto* block = static_cast<CurvePolylineData*>(c->m_pData);
    std::vector<CurveIntersection> expected = AllPairsSelfHits(block);
    CurveList* list = CurveListNew();
    int off = 0;
    int n = CurvePolylineSelfHits(block, &off, list);
    std::vector<CurveIntersection> got = Records(list);
    ASSERT_EQ(n, static_cast<int>(expected.size())) << count;
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_GT(n, count / 20) << "the walk should cross itself often";
    // The values are compared exactly and in order. The faster search must therefore pass the same
    // segment pairs to the solver and record their hits in the same sequence as the double loop.
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].m_dParamA, expected[i].m_dParamA) << i;
      EXPECT_EQ(got[i].m_dParamB, expected[i].m_dParamB) << i;
      EXPECT_EQ(got[i].m_nType, expected[i].m_nType) << i;
    }
    CurveListFree(list, CurveIntersectionFree);
    CurveDestroy(c);
  }
}

TEST_F(CurveIntersectTest, SelfCrossingCountSurvivesAllocationFailures) {
  Curve* eight = Polygon({P(0, 0), P(20, 20), P(20, 0), P(0, 20), P(0, 0)});
  // The baseline is taken once the polyline exists, so inside the loop anything above it was left
  // behind by the call or the list.
  long live = CurveAllocLiveBlocks();
  int n = ForEachAllocationFailure([&](int) {
    CurveList* list = CurveListNew();
    if (!list) return false;
    int k = CurveSelfIntersectionCount(eight, list);
    CurveListFree(list, CurveIntersectionFree);
    EXPECT_EQ(CurveAllocLiveBlocks(), live);
    // A failed allocation may lose the crossing but must not invent another. The callback returns
    // true only when the full answer came through.
    EXPECT_LE(k, 1);
    return k == 1;
  });
  EXPECT_GE(n, 1);
  CurveDestroy(eight);
}

}  // namespace

namespace {

TEST_F(CurveIntersectTest, ALargeSimpleRingDoesNotCrossItself) {
  const int n = 30000;
  // The radius swings by 10 percent around 1e6 in seven waves, but each angle has just one radius,
  // so the ring cannot cross itself.
  auto at = [&](int i) {
    double a = kTwoPi * i / n, r = 1e6 * (1 + 0.1 * std::sin(7 * a));
    return P(r * std::cos(a), r * std::sin(a));
  };
  CurvePoint p = at(0);
  Curve* c = CurvePolylineBeginCap(&p, n + 1);
  // The loop stops before n, because at(n) would equal the first point only up to rounding.
  // CurvePolylineClose supplies the closing piece, and the capacity of n + 1 leaves room for its
  // vertex.
  for (int i = 1; i < n; ++i) {
    p = at(i);
    CurvePolylineAddPoint(c, &p);
  }
  CurvePolylineClose(c);
  EXPECT_TRUE(CurveIsClosed(c));
  CurveList* list = CurveListNew();
  EXPECT_EQ(CurveSelfIntersectionCount(c, list), 0);
  EXPECT_EQ(CurveListCount(list), 0);
  CurveListFree(list, CurveIntersectionFree);
  CurveDestroy(c);
}

}  // namespace

namespace {

// A segment with a centre is measured against its full circle, a straight one against its endless
// line. The ends are not considered, so the caller checks the parameters for 0 to 1 separately.
double DistanceToSegment(const double* seg, const CurvePoint& p) {
  CurvePoint c;
  if (CurveSegmentCenter(seg, &c)) return std::fabs(CurveDist(&c, &p) - CurveSegmentRadius(seg));
  CurvePoint a{seg[0], seg[1]}, b{seg[3], seg[4]};
  CurveLineData l{a, b};
  CurvePoint foot;
  CurveLineParamOfPoint(&l, &p, &foot);
  return CurveDist(&foot, &p);
}

TEST_F(CurveIntersectTest, RandomSegmentPairsCrossCheck) {
  std::mt19937_64 rng(99);
  std::uniform_real_distribution<double> coord(-100, 100), bulge(-2.5, 2.5), unit(0, 1);
  const int kSamples = 80;
  int crossingPairs = 0;
  for (int iter = 0; iter < 6000; ++iter) {
    double s[2][5];
    for (auto& seg : s) {
      seg[0] = coord(rng);
      seg[1] = coord(rng);
      // An exact 0 in about 30 percent of the draws mixes straight segments with the arcs.
      seg[2] = unit(rng) < 0.3 ? 0.0 : bulge(rng);
      seg[3] = coord(rng);
      seg[4] = coord(rng);
    }
    double tA[2], tB[2];
    CurvePoint pts[2];
    int types[2];
    int n = CurveSegmentHits(s[0], s[1], tA, tB, pts, types);
    // Negative results stand for overlaps, which random segments are not expected to produce.
    ASSERT_GE(n, 0) << iter;
    for (int i = 0; i < n; ++i) {
      EXPECT_LT(DistanceToSegment(s[0], pts[i]), 1e-8) << iter;
      EXPECT_LT(DistanceToSegment(s[1], pts[i]), 1e-8) << iter;
      EXPECT_GE(tA[i], -1e-12);
      EXPECT_LE(tA[i], 1 + 1e-12);
      EXPECT_GE(tB[i], -1e-12);
      EXPECT_LE(tB[i], 1 + 1e-12);
      CurvePoint pa, pb;
      CurveSegmentEvaluate(s[0], tA[i], &pa, nullptr);
      CurveSegmentEvaluate(s[1], tB[i], &pb, nullptr);
      EXPECT_LT(CurveDist(&pa, &pts[i]), 1e-8) << iter;
      EXPECT_LT(CurveDist(&pb, &pts[i]), 1e-8) << iter;
    }
    CurvePoint sa[kSamples], sb[kSamples];
    for (int i = 0; i < kSamples; ++i) {
      CurveSegmentEvaluate(s[0], i / (kSamples - 1.0), &sa[i], nullptr);
      CurveSegmentEvaluate(s[1], i / (kSamples - 1.0), &sb[i], nullptr);
    }
    // Chords at the ends are left out: there a chord can cross where the
    // curve itself has already ended.
    int crossings = 0;
    for (int i = 1; i + 2 < kSamples; ++i)
      for (int j = 1; j + 2 < kSamples; ++j) crossings += ProperCross(sa[i], sa[i + 1], sb[j], sb[j + 1], 1e-3);
    if (crossings > 0) {
      ++crossingPairs;
      // Two or more sampled crossings demand two hits, the most that two different circles or
      // lines can have.
      EXPECT_GE(n, crossings > 1 ? 2 : 1) << "pair " << iter;
    }
    // The same pair as curves agrees with the circle and line solvers.
    CurvePoint a0{s[0][0], s[0][1]}, a1{s[0][3], s[0][4]}, b0{s[1][0], s[1][1]}, b1{s[1][3], s[1][4]};
    Curve* ca = CurveArcFromBulge(&a0, &a1, s[0][2]);
    Curve* cb = CurveArcFromBulge(&b0, &b1, s[1][2]);
    double uA[2], uB[2];
    CurvePoint q[2];
    int k[2];
    int m = CurveIntersect(ca, cb, uA, uB, q, k, nullptr);
    // Negative codes are passed over, and the counts are compared only for pairs that clearly
    // cross in the samples.
    if (m >= 0 && crossings > 0) {
      EXPECT_EQ(m, n) << iter;
    }
    CurveDestroy(ca);
    CurveDestroy(cb);
  }
  EXPECT_GT(crossingPairs, 800);
}

}  // namespace

namespace {

class FarFromTheOriginTest : public CurveMemoryTest, public ::testing::WithParamInterface<double> {};

// The program's coordinates are millionths of an inch: the circle solvers
// find the same intersections at any scale.
TEST_P(FarFromTheOriginTest, CircleSolversFindTheSameResultsAtAnyScale) {
  const double sc = GetParam();
  // Both circles have radius 5 and centres 6 apart, shifted by (0.1, 0.3) before scaling. They
  // cross at x = 3.1 and y = 0.3 +- 4, all times sc.
  CurvePoint c1 = P(0.1 * sc, 0.3 * sc), c2 = P(6.1 * sc, 0.3 * sc), s1 = P(5.1 * sc, 0.3 * sc),
             s2 = P(1.1 * sc, 0.3 * sc);
  Curve* a = CurveCircleThroughPoint(&c1, &s1);
  Curve* b = CurveCircleThroughPoint(&c2, &s2);
  Results r;
  ASSERT_EQ(Intersect(a, b, &r), 2);
  EXPECT_NEAR(r.pts[0].m_dX, 3.1 * sc, 1e-12 * sc + 1e-12);
  EXPECT_NEAR(std::fabs(r.pts[0].m_dY - 0.3 * sc), 4 * sc, 1e-12 * sc + 1e-12);
  CurvePoint x0 = P(0.1 * sc, 0.3 * sc), x1 = P(3.1 * sc, 4.3 * sc), x2 = P(5.1 * sc, 0.3 * sc);
  Curve* arc = CurveArcThrough3Points(&x0, &x1, &x2);
  // The arc's middle point is the upper crossing of the two circles and so lies on b. The other
  // place where its circle meets b is below the chord, outside the arc.
  EXPECT_EQ(Intersect(arc, b, &r), 1);
  CurvePoint t0 = P(-10 * sc, 5.3 * sc), t1 = P(10 * sc, 5.3 * sc);
  Curve* tangent = CurveLine(&t0, &t1);
  ASSERT_EQ(Intersect(tangent, a, &r), 1);
  EXPECT_EQ(r.kinds[0], CURVE_HIT_TOUCHING);
  // The same circle given by another point on it.
  CurvePoint s3 = P(0.1 * sc, 5.3 * sc);
  Curve* again = CurveCircleThroughPoint(&c1, &s3);
  // The two circles start at different points, so their stored data differ. They must be
  // recognised as equal by centre and radius, with a tolerance that still holds at the largest
  // scale.
  EXPECT_EQ(Intersect(a, again, &r), CURVE_RESULT_COINCIDE);
  for (Curve* k : {a, b, arc, tangent, again}) CurveDestroy(k);
}

INSTANTIATE_TEST_SUITE_P(Curve, FarFromTheOriginTest, ::testing::Values(1.0, 1e3, 1e6, 3.7e6));

}  // namespace

namespace {

TEST_F(CurveIntersectTest, SelfCrossingsOfPolylinesWithoutFiniteCoordinates) {
  // Bad coordinates give no grid; the count still runs to the end.
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  CurvePoint p = P(0, 0);
  Curve* c = CurvePolylineBegin(&p);
  for (int i = 1; i < 60; ++i) {
    CurvePoint q = P(i, (i % 2) * 3);
    // One bad vertex spoils the two segments that meet there, numbers 29 and 30; the rest of the
    // zigzag stays finite.
    if (i == 30) q = P(inf, nan);
    CurvePolylineAddPoint(c, &q);
  }
  CurveList* list = CurveListNew();
  int n = CurveSelfIntersectionCount(c, list);
  EXPECT_GE(n, 0);
  // No particular number of crossings is required, only that the returned count and the list
  // agree.
  EXPECT_EQ(n, CurveListCount(list));
  CurveListFree(list, CurveIntersectionFree);
  CurveDestroy(c);
}

}  // namespace
