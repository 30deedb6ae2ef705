// Curve objects: line and arc records, the arc constructors and queries,
// corners, arc payload offsets, the pool cache and allocation failures.
#include <gtest/gtest.h>

#include <cmath>

#include "curve_test_util.h"

namespace {

using CurveObjectTest = CurveMemoryTest;

// EXPECT is used because ASSERT needs a function that returns void.
CurvePoint PointAt(const Curve* c, double t) {
  CurvePoint p;
  EXPECT_TRUE(CurvePointAt(c, &t, &p));
  return p;
}

TEST_F(CurveObjectTest, LineRecord) {
  CurvePoint a = P(1, 2), b = P(4, -2);
  Curve* c = CurveLine(&a, &b);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->m_nKind, CURVE_KIND_LINE);
  EXPECT_EQ(c->m_dT0, 0);
  EXPECT_EQ(c->m_dT1, 1);
  EXPECT_EQ(c->m_nFlag, 1);
  EXPECT_EQ(c->m_nInfo, 2);
  EXPECT_EQ(c->m_box.m_dMinX, 1);
  EXPECT_EQ(c->m_box.m_dMinY, -2);
  EXPECT_EQ(c->m_box.m_dMaxX, 4);
  EXPECT_EQ(c->m_box.m_dMaxY, 2);
  CurvePoint s, e;
  // The odd start value proves that the query writes a 0 for a line and doesn't just leave the
  // variable alone.
  double bulge = 7;
  ASSERT_TRUE(CurveGetSegment(c, &s, &e, &bulge));
  EXPECT_EQ(bulge, 0);
  EXPECT_EQ(e.m_dX, 4);
  double r;
  EXPECT_FALSE(CurveArcRadius(c, &r));  // no arc
  CurveDestroy(c);
  CurveDestroy(nullptr);
  Curve* v = CurveLineFromVector(&a, &b);
  // The second argument is added to the start: 1 + 3 = 4 would be the end of x only if b were (3,
  // ...); with b = (4, -2) it is 1 + 4 = 5.
  EXPECT_EQ(static_cast<CurveLineData*>(v->m_pData)->m_ptEnd.m_dX, 5);
  Curve* w = CurveLineFromAngle(&a, kPi / 2);
  // A line made from an angle is 10 long: from (1, 2) straight up to (1, 12).
  EXPECT_NEAR(static_cast<CurveLineData*>(w->m_pData)->m_ptEnd.m_dY, 12, 1e-12);
  CurveDestroy(v);
  CurveDestroy(w);
}

TEST_F(CurveObjectTest, StartEqualToEndGivesAFullCircleWhateverTheDirection) {
  CurvePoint c = P(10, 20), s = P(13, 24);
  // The offset from centre to start is (3, 4), so the radius is 5 and the box is 10 ± 5 by 20 ± 5.
  // A full circle runs over the parameters 0..2, one half circle for each unit.
  for (int dir : {1, 0, -1}) {
    Curve* k = CurveArcFromCenter(&c, &s, &s, dir);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->m_dT1, 2);
    EXPECT_EQ(k->m_nInfo, 1);
    EXPECT_DOUBLE_EQ(k->m_box.m_dMinX, 5);
    EXPECT_DOUBLE_EQ(k->m_box.m_dMaxX, 15);
    EXPECT_DOUBLE_EQ(k->m_box.m_dMinY, 15);
    EXPECT_DOUBLE_EQ(k->m_box.m_dMaxY, 25);
    int d;
    ASSERT_TRUE(CurveArcDirection(k, &d));
    EXPECT_EQ(d, 1);  // the first half runs counter-clockwise from the start
    CurvePoint p = PointAt(k, 0);
    EXPECT_NEAR(p.m_dX, 13, 1e-12);
    double sweep;
    ASSERT_TRUE(CurveArcSweep(k, &sweep));
    EXPECT_NEAR(sweep, 2 * kPi, 1e-12);
    EXPECT_TRUE(CurveIsClosed(k));
    CurveDestroy(k);
  }
  // Centre and start coincide, so the radius is 0. The arc is still created, with a flag that
  // marks it as a point.
  Curve* dot = CurveArcFromCenter(&c, &c, &c, 1);
  ASSERT_NE(dot, nullptr);
  EXPECT_TRUE(static_cast<CurveArcData*>(dot->m_pData)->m_bZeroRadius);
  double r;
  ASSERT_TRUE(CurveArcRadius(dot, &r));
  EXPECT_EQ(r, 0);
  CurveDestroy(dot);
}

struct MidCase {
  // 1 means counter-clockwise; the other values used here, 0 and 2, give a clockwise arc.
  int direction;
  double mx, my;  // the point at t = 0.5, radius 2 around the origin
};

class ArcFromCenterTest : public CurveMemoryTest, public ::testing::WithParamInterface<MidCase> {};

TEST_P(ArcFromCenterTest, MidPointOfCounterClockwiseAndClockwiseArcs) {
  // From (2, 0) to (0, 2) the counter-clockwise arc is a quarter circle and the clockwise one the
  // remaining three quarters.
  CurvePoint c = P(0, 0), s = P(2, 0), e = P(0, 2);
  Curve* k = CurveArcFromCenter(&c, &s, &e, GetParam().direction);
  ASSERT_NE(k, nullptr);
  CurvePoint m = PointAt(k, 0.5);
  EXPECT_NEAR(m.m_dX, GetParam().mx, 1e-12);
  EXPECT_NEAR(m.m_dY, GetParam().my, 1e-12);
  CurvePoint cc;
  ASSERT_TRUE(CurveArcCenter(k, &cc));
  EXPECT_NEAR(cc.m_dX, 0, 1e-12);
  int d;
  CurveArcDirection(k, &d);
  // The query reports clockwise as -1, whatever value the arc was made with.
  EXPECT_EQ(d, GetParam().direction == 1 ? 1 : -1);
  double sweep;
  CurveArcSweep(k, &sweep);
  // The sweep is positive for both directions; only CurveArcDirection tells them apart.
  EXPECT_NEAR(sweep, GetParam().direction == 1 ? kPi / 2 : 1.5 * kPi, 1e-12);
  // The box holds the circle's axis points that the arc passes.
  EXPECT_NEAR(k->m_box.m_dMinX, GetParam().direction == 1 ? 0 : -2, 1e-12);
  CurveDestroy(k);
}

// The coordinate of the 45° point on a circle of radius 2, about 1.414. The clockwise arc has its
// middle on the opposite side, at 225°.
const double kR2 = 2 / std::sqrt(2.0);
INSTANTIATE_TEST_SUITE_P(Curve, ArcFromCenterTest,
                         ::testing::Values(MidCase{1, kR2, kR2}, MidCase{0, -kR2, -kR2},
                                           MidCase{2, -kR2, -kR2}));

TEST_F(CurveObjectTest, OppositePointsUseTheQuarterPoint) {
  // The chord runs through the centre, so its midpoint gives no direction in which to look for the
  // middle of the arc; the requested direction alone decides between (0, 3) and (0, -3).
  CurvePoint c = P(0, 0), s = P(3, 0), e = P(-3, 0);
  Curve* ccw = CurveArcFromCenter(&c, &s, &e, 1);
  Curve* cw = CurveArcFromCenter(&c, &s, &e, 0);
  EXPECT_NEAR(PointAt(ccw, 0.5).m_dY, 3, 1e-12);
  EXPECT_NEAR(PointAt(cw, 0.5).m_dY, -3, 1e-12);
  CurveDestroy(ccw);
  CurveDestroy(cw);
}

TEST_F(CurveObjectTest, CollinearThreePointsGiveAStraightArc) {
  CurvePoint a = P(0, 0), b = P(1, 1), d = P(3, 3);
  Curve* k = CurveArcThrough3Points(&a, &b, &d);
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(static_cast<CurveArcData*>(k->m_pData)->m_dBulge, 0);
  // The fill value shows whether a failed query touches its output.
  CurvePoint centre = P(-99, -99);
  EXPECT_FALSE(CurveArcCenter(k, &centre));
  EXPECT_EQ(centre.m_dX, -99);  // left unwritten
  int dir = 5;
  ASSERT_TRUE(CurveArcDirection(k, &dir));
  // A straight arc still answers these queries: a bulge of 0 is not positive, so the direction is
  // -1, and the radius is -1 as a sign that there is no circle.
  EXPECT_EQ(dir, -1);
  double r;
  CurveArcRadius(k, &r);
  EXPECT_EQ(r, -1);
  // The rest of the circle doesn't exist for a straight arc, so there is no complement.
  EXPECT_EQ(CurveArcComplement(k), nullptr);
  CurveDestroy(k);
  // Coincident ends: no chord, no arc.
  EXPECT_EQ(CurveArcThrough3Points(&a, &b, &a), nullptr);
}

TEST_F(CurveObjectTest, ThreePointArcsRunThroughTheMiddlePoint) {
  // Half circles of radius 1000 around the origin. The second uses the same points in reverse
  // order, which must turn the direction round and move the start angle from 0 to π.
  CurvePoint a = P(1000, 0), b = P(0, 1000), d = P(-1000, 0);
  Curve* ccw = CurveArcThrough3Points(&a, &b, &d);
  Curve* cw = CurveArcThrough3Points(&d, &b, &a);
  int d1, d2;
  CurveArcDirection(ccw, &d1);
  CurveArcDirection(cw, &d2);
  EXPECT_EQ(d1, 1);
  EXPECT_EQ(d2, -1);
  CurvePoint c;
  ASSERT_TRUE(CurveArcCenter(ccw, &c));
  EXPECT_NEAR(c.m_dX, 0, 1e-9);
  EXPECT_NEAR(c.m_dY, 0, 1e-9);
  CurvePoint m = PointAt(ccw, 0.5);
  EXPECT_NEAR(m.m_dY, 1000, 1e-9);
  double a0;
  ASSERT_TRUE(CurveArcStartAngle(ccw, &a0));
  EXPECT_NEAR(a0, 0, 1e-12);
  ASSERT_TRUE(CurveArcStartAngle(cw, &a0));
  EXPECT_NEAR(a0, kPi, 1e-12);
  CurveDestroy(ccw);
  CurveDestroy(cw);
}

TEST_F(CurveObjectTest, OtherArcConstructors) {
  CurvePoint c = P(0, 0), s = P(1, 0), e = P(0, 1), up = P(0, 1), left = P(-1, 0);
  Curve* polar = CurveArcFromAngles(&c, 2, 0, kPi / 2, 1);
  EXPECT_NEAR(PointAt(polar, 1).m_dY, 2, 1e-12);
  // A sweep of 2π switches to the two-segment form with parameters 0..2.
  Curve* full = CurveArcFromAngles(&c, 2, 0, 2 * kPi, 1);
  EXPECT_EQ(full->m_dT1, 2);
  EXPECT_NEAR(full->m_box.m_dMinY, -2, 1e-12);
  // With radius 0 each angle gives the same place, so the arc is marked as a point and evaluates
  // to the centre.
  Curve* tiny = CurveArcFromAngles(&c, 0, 0, kPi / 2, 1);
  EXPECT_TRUE(static_cast<CurveArcData*>(tiny->m_pData)->m_bZeroRadius);
  EXPECT_NEAR(PointAt(tiny, 0.3).m_dX, 0, 1e-12);
  // Leaving (1, 0) upwards and ending in (0, 1) fixes the quarter of the unit circle. The end
  // tangent (-1, 0) describes the same arc, hence the equal bulges further down.
  Curve* st = CurveArcFromStartTangent(&s, &up, &e);
  ASSERT_NE(st, nullptr);
  CurvePoint cc;
  ASSERT_TRUE(CurveArcCenter(st, &cc));
  EXPECT_NEAR(cc.m_dX, 0, 1e-12);
  Curve* et = CurveArcFromEndTangent(&s, &e, &left);
  ASSERT_NE(et, nullptr);
  EXPECT_NEAR(static_cast<CurveArcData*>(et->m_pData)->m_dBulge,
              static_cast<CurveArcData*>(st->m_pData)->m_dBulge, 1e-12);
  // Without a chord or with a zero tangent the arc isn't determined, and the constructors return
  // null.
  EXPECT_EQ(CurveArcFromStartTangent(&s, &up, &s), nullptr);
  CurvePoint zero = P(0, 0);
  EXPECT_EQ(CurveArcFromEndTangent(&s, &e, &zero), nullptr);
  Curve* tt = CurveArcFromTangents(&s, &up, &e, &left);
  ASSERT_NE(tt, nullptr);
  EXPECT_NEAR(static_cast<CurveArcData*>(tt->m_pData)->m_dBulge, std::tan(kPi / 8), 1e-12);
  // This is the direction of the chord from s to e. With both tangents along it there is no turn
  // and so no arc.
  CurvePoint along = P(-1, 1);
  EXPECT_EQ(CurveArcFromTangents(&s, &along, &e, &along), nullptr);
  Curve* comp = CurveArcComplement(st);
  ASSERT_NE(comp, nullptr);
  double sw;
  CurveArcSweep(comp, &sw);
  // The complement covers what the quarter leaves of the circle: 2π - π/2.
  EXPECT_NEAR(sw, 1.5 * kPi, 1e-12);
  CurvePoint p, q = P(5, 5);
  EXPECT_EQ(CurveArcComplement(nullptr), nullptr);
  Curve* line = CurveLine(&s, &q);
  EXPECT_EQ(CurveArcComplement(line), nullptr);
  Curve* circ = CurveCircle(&q, 3);
  EXPECT_EQ(circ->m_dT1, 2);
  EXPECT_NEAR(circ->m_box.m_dMaxX, 8, 1e-12);
  Curve* through = CurveCircleThroughPointDir(&c, &s, 0);
  int dir;
  CurveArcDirection(through, &dir);
  EXPECT_EQ(dir, -1);
  // On a full circle 0.5 is a quarter turn, here clockwise from (1, 0) to (0, -1).
  p = PointAt(through, 0.5);
  EXPECT_NEAR(p.m_dY, -1, 1e-12);
  for (Curve* k : {polar, full, tiny, st, et, tt, comp, line, circ, through}) CurveDestroy(k);
}

TEST_F(CurveObjectTest, ArcParamAtAngleAndProperties) {
  CurvePoint c = P(0, 0);
  Curve* k = CurveArcFromAngles(&c, 1, 0, kPi, 1);
  double t;
  int seg;
  ASSERT_TRUE(CurveArcParamAtAngle(k, kPi / 2, &t, &seg));
  EXPECT_NEAR(t, 0.5, 1e-12);
  EXPECT_EQ(seg, 0);
  // 1.5π is not on this half circle. The parameter goes on into the second half instead of
  // failing: 1.5, in segment 1.
  ASSERT_TRUE(CurveArcParamAtAngle(k, 1.5 * kPi, &t, &seg));
  EXPECT_NEAR(t, 1.5, 1e-12);
  EXPECT_EQ(seg, 1);
  double angle;
  ASSERT_TRUE(CurveArcAngleAt(k, 0.5, &angle));
  EXPECT_NEAR(angle, kPi / 2, 1e-12);
  CurvePoint centre;
  double r, a0, sweep;
  int dir;
  ASSERT_TRUE(CurveArcProperties(k, &centre, &r, &a0, &sweep, &dir));
  EXPECT_NEAR(r, 1, 1e-12);
  EXPECT_NEAR(sweep, kPi, 1e-12);
  // The query corrects the curve itself: a start parameter beyond 2 is cut to 2 and stored. On the
  // circle that is one full turn, so the angle is 0 again.
  k->m_dT0 = 2.5;
  ASSERT_TRUE(CurveArcStartAngle(k, &a0));
  EXPECT_EQ(k->m_dT0, 2);  // clamped in the curve
  EXPECT_NEAR(a0, 0, 1e-12);
  CurveDestroy(k);
}

TEST_F(CurveObjectTest, CornerCurves) {
  // A corner is one point with an incoming and an outgoing direction, so its box has no extent.
  CurvePoint p = P(1, 1), in = P(1, 0), out = P(0, 1);
  Curve* k = CurveCorner(&p, &in, &out);
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->m_nKind, CURVE_KIND_CORNER);
  EXPECT_EQ(k->m_box.m_dMinX, 1);
  EXPECT_EQ(k->m_box.m_dMaxY, 1);
  CurvePoint d[3];
  // The first derivative is the incoming direction at t = 0 and the outgoing one at t = 1. In
  // between the direction is undefined and the call fails, although the position is still
  // available.
  double t0 = 0, t1 = 1, mid = 0.5;
  ASSERT_TRUE(CurveEvaluateDerivatives(k, &t0, 2, d));
  EXPECT_EQ(d[1].m_dX, 1);
  EXPECT_EQ(d[2].m_dX, 0);
  ASSERT_TRUE(CurveEvaluateDerivatives(k, &t1, 1, d));
  EXPECT_EQ(d[1].m_dY, 1);
  EXPECT_FALSE(CurveEvaluateDerivatives(k, &mid, 1, d));
  EXPECT_TRUE(CurvePointAt(k, &mid, d));
  EXPECT_EQ(d[0].m_dX, 1);
  auto* data = static_cast<CurveCornerData*>(k->m_pData);
  CurveArcData arc;
  EXPECT_FALSE(CurveCornerOffsetArc(data, 1e-12, &arc));
  // Each end is the corner moved 2 along the right-hand normal of its direction: (1, 1) + 2 · (0,
  // -1) = (1, -1) and (1, 1) + 2 · (1, 0) = (3, 1).
  ASSERT_TRUE(CurveCornerOffsetArc(data, 2, &arc));
  EXPECT_NEAR(arc.m_dBulge, std::tan(kPi / 8), 1e-12);  // a left turn of 90°
  EXPECT_NEAR(arc.m_ptStart.m_dY, -1, 1e-12);
  EXPECT_NEAR(arc.m_ptEnd.m_dX, 3, 1e-12);
  CurveDestroy(k);
  Curve* j = CurveArcAroundCorner(&p, 0, &in, &out);
  EXPECT_TRUE(static_cast<CurveArcData*>(j->m_pData)->m_bZeroRadius);
  // Both offset points are the same, so nothing is left to connect and the arc becomes a point.
  Curve* b = CurveArcBetweenOffsets(&p, &p, &in, &out, 1);
  EXPECT_TRUE(static_cast<CurveArcData*>(b->m_pData)->m_bZeroRadius);
  CurveDestroy(j);
  CurveDestroy(b);
}

TEST_F(CurveObjectTest, ArcPayloadOffsets) {
  // The fields are start, bulge, end and the zero-radius flag. This is a half circle of radius 1,
  // so an offset of 2 gives radius 3 and one of -1 gives 0.
  CurveArcData src{P(1, 0), 1, P(-1, 0), 0}, dst;
  ASSERT_TRUE(CurveArcDataOffset(&src, 2, &dst));  // counter-clockwise: outwards
  EXPECT_NEAR(CurveArcDataRadius(&dst), 3, 1e-12);
  EXPECT_FALSE(dst.m_bZeroRadius);
  ASSERT_TRUE(CurveArcDataOffset(&src, -1, &dst));  // down to nothing
  EXPECT_TRUE(dst.m_bZeroRadius);
  // With the flag set, the end points don't count for the radius: the offset gives 2, not 2.5.
  // They and the bulge still carry the direction in which the arc opens.
  CurveArcData dot{P(0.5, 0), 1, P(-0.5, 0), 1};
  EXPECT_TRUE(CurveArcDataOffset(&dot, 2, &dst));
  EXPECT_NEAR(CurveArcDataRadius(&dst), 2, 1e-12);
  EXPECT_FALSE(dst.m_bZeroRadius);
  // For a clockwise arc the right-hand side is the inside, so a positive offset would need a
  // radius below 0, and the call fails.
  CurveArcData dotCw{P(0.5, 0), -1, P(-0.5, 0), 1};
  EXPECT_FALSE(CurveArcDataOffset(&dotCw, 2, &dst));
  CurveArcData* dup = CurveArcDataDup(&src);
  ASSERT_NE(dup, nullptr);
  EXPECT_EQ(dup->m_dBulge, 1);
  CurveArcDataFree(dup);
  CurveLineData l{P(1, 1), P(2, 2)};
  CurveLineData* ld = CurveLineDataDup(&l);
  EXPECT_EQ(ld->m_ptEnd.m_dX, 2);
  CurveLineDataFree(ld);
}

TEST_F(CurveObjectTest, PoolCacheKeepsAndHandsBackBlocks) {
  // No curve may be live at this point, because the pool takes over the cache size when its first
  // curve is made.
  ASSERT_EQ(CurvePoolOfCurves()->m_nLive, 0);
  CurveSetPoolCacheSize(2);
  CurvePoint a = P(0, 0), b = P(1, 1);
  Curve* keep = CurveLine(&a, &b);  // the pool starts with a cache of 2
  Curve* c1 = CurveLine(&a, &b);
  Curve* c2 = CurveLine(&a, &b);
  Curve* c3 = CurveLine(&a, &b);
  long live = CurveAllocLiveBlocks();
  CurveDestroy(c1);
  CurveDestroy(c2);
  CurveDestroy(c3);  // the cache is full: this one is freed
  // The two cached records stay allocated; their payloads went back.
  EXPECT_EQ(CurveAllocLiveBlocks(), live - 3 - 1);
  Curve* d1 = CurveCreate();
  Curve* d2 = CurveCreate();
  // Cached records come back in the order in which they were destroyed, with the payload pointer
  // cleared so that no new curve sees the freed block.
  EXPECT_EQ(d1, c1);
  EXPECT_EQ(d2, c2);
  EXPECT_EQ(d1->m_pData, nullptr);
  // The cache is empty by now, so this record needs a fresh allocation.
  Curve* d3 = CurveCreate();
  EXPECT_NE(d3, nullptr);
  CurveDestroy(d1);
  CurveDestroy(d2);
  CurveDestroy(d3);
  CurveDestroy(keep);  // the last live curve: every cached block is freed
  EXPECT_EQ(CurvePoolOfCurves()->m_nLive, 0);
  EXPECT_EQ(CurvePoolOfCurves()->m_pCache, nullptr);
  // The size is a global setting; 0 puts the cache out of use for the tests that follow.
  CurveSetPoolCacheSize(0);
}

TEST_F(CurveObjectTest, ConstructorsLeakNothingWhenAllocationsFail) {
  CurvePoint c = P(0, 0), s = P(2, 0), e = P(0, 2), in = P(1, 0), out = P(0, 1);
  // The lambdas capture nothing, so they convert to plain function pointers. One shared signature
  // lets the loop pass the same five points to each constructor, which ignores those it doesn't
  // need.
  Curve* (*makers[])(const CurvePoint*, const CurvePoint*, const CurvePoint*, const CurvePoint*,
                     const CurvePoint*) = {
      [](const CurvePoint* c, const CurvePoint* s, const CurvePoint* e, const CurvePoint*,
         const CurvePoint*) { return CurveArcFromCenter(c, s, e, 1); },
      [](const CurvePoint*, const CurvePoint* s, const CurvePoint* e, const CurvePoint*,
         const CurvePoint*) { return CurveLine(s, e); },
      [](const CurvePoint* c, const CurvePoint*, const CurvePoint*, const CurvePoint* in,
         const CurvePoint* out) { return CurveCorner(c, in, out); },
      [](const CurvePoint* c, const CurvePoint*, const CurvePoint*, const CurvePoint*,
         const CurvePoint*) { return CurveCircle(c, 4); },
      [](const CurvePoint*, const CurvePoint* s, const CurvePoint*, const CurvePoint*,
         const CurvePoint*) { return CurvePolylineBegin(s); },
  };
  long live = CurveAllocLiveBlocks();
  for (auto make : makers) {
    int n = ForEachAllocationFailure([&](int) {
      Curve* k = make(&c, &s, &e, &in, &out);
      // The result is noted before the curve is destroyed. CurveDestroy accepts null, so a failed
      // and a successful attempt go through the same checks, and both must end with the block
      // count from before the loop and no live curve.
      bool ok = k != nullptr;
      CurveDestroy(k);
      EXPECT_EQ(CurveAllocLiveBlocks(), live);
      EXPECT_EQ(CurvePoolOfCurves()->m_nLive, 0);
      return ok;
    });
    EXPECT_GE(n, 1);
  }
}

TEST_F(CurveObjectTest, SmallRecords) {
  CurvePoint* p = CurvePointNew(3, 4);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->m_dY, 4);
  CurvePoint q;
  CurvePointCopy(p, &q);
  EXPECT_EQ(q.m_dX, 3);
  CurvePointClear(p);
  EXPECT_EQ(p->m_dX, 0);
  CurvePointFree(p);
  CurvePointFree(nullptr);
  CurveIntersection* r = CurveIntersectionNew();
  ASSERT_NE(r, nullptr);
  CurveIntersectionFree(r);
  CurveIntersectionFree(nullptr);
  // Pins the record's size, so that a changed field or different padding shows up here.
  EXPECT_EQ(sizeof(CurveIntersection), 64u);
}

}  // namespace
