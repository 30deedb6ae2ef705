// Line and arc segments: bulges, centres and radii, boxes, derivatives,
// lengths, constructions, transformations, offsets and arc payloads.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "curve_test_util.h"

namespace {

using CurveSegmentTest = CurveMemoryTest;

// Holds a segment in the layout the segment functions use: start x and y, bulge, end x and y. The
// two conversions let it be passed where a plain array of doubles is expected, for reading or for
// writing.
struct Seg {
  double v[5];
  Seg(double x0, double y0, double q, double x1, double y1) : v{x0, y0, q, x1, y1} {}
  operator const double*() const { return v; }
  operator double*() { return v; }
};

CurvePoint At(const double* seg, double t) {
  CurvePoint p;
  CurveSegmentEvaluate(seg, t, &p, nullptr);
  return p;
}

// The distance from chord to arc is |bulge| · chord / 2, here 0.3 · 1 / 2 = 0.15. For a chord
// along +x, a positive bulge puts the middle at y = -0.15.
TEST_F(CurveSegmentTest, BulgePointThreeTenthsBulgesToTheRightOfTheChord) {
  Seg s(0, 0, 0.3, 1, 0);
  CurvePoint m = At(s, 0.5);
  EXPECT_NEAR(m.m_dX, 0.5, 1e-15);
  EXPECT_NEAR(m.m_dY, -0.15, 1e-15);
  CurvePoint c;
  ASSERT_NE(CurveSegmentCenter(s, &c), nullptr);
  double r = CurveSegmentRadius(s);
  EXPECT_NEAR(CurveSegmentSagitta(s), 0.15, 1e-15);
  // Every point of the parameterisation lies on the circle, and the radial
  // projection of any point on the ray from the centre gives its parameter.
  for (double t : {0.0, 0.1, 0.25, 0.5, 0.8, 1.0}) {
    CurvePoint p = At(s, t);
    EXPECT_NEAR(CurveDist(&p, &c), r, 1e-14) << t;
    for (double k : {0.5, 1.0, 3.0}) {
      // Moves the point along its ray from the centre: halfway in, on the arc, and three radii
      // out. All three must project to the same foot and parameter.
      CurvePoint q = P(c.m_dX + k * (p.m_dX - c.m_dX), c.m_dY + k * (p.m_dY - c.m_dY));
      double u = -1;
      CurvePoint foot;
      ASSERT_TRUE(CurveSegmentPointParam(s, &q, &u, &foot)) << t << " " << k;
      EXPECT_NEAR(u, t, 1e-12) << t << " " << k;
      EXPECT_NEAR(foot.m_dX, p.m_dX, 1e-12);
    }
  }
}

TEST_F(CurveSegmentTest, StraightSegmentIsLinear) {
  Seg s(1, 2, 0, 5, 4);
  CurvePoint p = At(s, 0.25);
  EXPECT_DOUBLE_EQ(p.m_dX, 2);
  EXPECT_DOUBLE_EQ(p.m_dY, 2.5);
  CurvePoint c;
  EXPECT_EQ(CurveSegmentCenter(s, &c), nullptr);
  // A straight segment has no circle, so the centre is null and the radius is -1 instead of a very
  // large number.
  EXPECT_EQ(CurveSegmentRadius(s), -1);
  // A clockwise arc also has direction -1, so this value alone does not tell a straight segment
  // from an arc.
  EXPECT_EQ(CurveSegmentDirection(s), -1);
  double out[5];
  EXPECT_EQ(CurveSegmentComplement(s, out), nullptr);
  CurvePoint q = P(3, 6);  // orthogonal projection parameter ((2, 4)·(4, 2))/20 = 0.8
  double t;
  ASSERT_TRUE(CurveSegmentPointParam(s, &q, &t, nullptr));
  EXPECT_NEAR(t, 0.8, 1e-15);
  EXPECT_DOUBLE_EQ(CurveSegmentLength(s), std::sqrt(20.0));
  EXPECT_FALSE(CurveSegmentInfo(s, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
}

// With bulge 1 or -1 the centre is the middle of the chord and the radius half of it. The sign
// decides only which side the arc runs on.
TEST_F(CurveSegmentTest, HalfCirclesOfBothSenses) {
  for (double q : {1.0, -1.0}) {
    Seg s(0, 0, q, 2, 0);
    CurvePoint c;
    ASSERT_NE(CurveSegmentCenter(s, &c), nullptr);
    EXPECT_NEAR(c.m_dX, 1, 1e-15);
    EXPECT_NEAR(c.m_dY, 0, 1e-15);
    EXPECT_DOUBLE_EQ(CurveSegmentRadius(s), 1);
    CurvePoint m = At(s, 0.5);
    EXPECT_NEAR(m.m_dY, -q, 1e-15);  // counter-clockwise runs below the chord
    EXPECT_NEAR(CurveSegmentLength(s), kPi, 1e-15);
    EXPECT_EQ(CurveSegmentDirection(s), q > 0 ? 1 : -1);
  }
}

// The radius is chord · (1 + q²) / (4|q|) = 5 / 8. The arc is longer than a half circle, so the
// centre lies on the arc's side of the chord, at y = -3/8.
TEST_F(CurveSegmentTest, BulgeTwoCentreRadiusAndExtremes) {
  Seg s(0, 0, 2, 1, 0);
  CurvePoint c;
  ASSERT_NE(CurveSegmentCenter(s, &c), nullptr);
  EXPECT_NEAR(c.m_dX, 0.5, 1e-15);
  EXPECT_NEAR(c.m_dY, -0.375, 1e-15);
  EXPECT_NEAR(CurveSegmentRadius(s), 0.625, 1e-15);
  double ts[2];
  // The angle from the middle of the arc is 2·atan(q(2t - 1)). With q = 2 and t = 0.25 this is
  // -90°, the leftmost point, and t = 0.75 mirrors it. The parameter is therefore not proportional
  // to the angle.
  ASSERT_EQ(CurveSegmentExtremeParams(s, 0, ts), 2);
  EXPECT_NEAR(ts[0], 0.25, 1e-12);
  EXPECT_NEAR(ts[1], 0.75, 1e-12);
  CurvePoint lo = At(s, ts[0]), hi = At(s, ts[1]);
  EXPECT_NEAR(lo.m_dX, -0.125, 1e-12);
  EXPECT_NEAR(lo.m_dY, -0.375, 1e-12);
  EXPECT_NEAR(hi.m_dX, 1.125, 1e-12);
  EXPECT_NEAR(hi.m_dY, -0.375, 1e-12);
  ASSERT_EQ(CurveSegmentExtremeParams(s, 1, ts), 1);
  EXPECT_NEAR(ts[0], 0.5, 1e-12);
  CurvePoint bottom = At(s, ts[0]);
  EXPECT_NEAR(bottom.m_dX, 0.5, 1e-12);
  EXPECT_NEAR(bottom.m_dY, -1, 1e-12);
  CurveBox box;
  // Three sides of the box come from extremes inside the arc. The upper side, y = 0, comes from
  // the end points.
  CurveSegmentBox(s, 0, 1, &box);
  EXPECT_NEAR(box.m_dMinX, -0.125, 1e-12);
  EXPECT_NEAR(box.m_dMaxX, 1.125, 1e-12);
  EXPECT_NEAR(box.m_dMinY, -1, 1e-12);
  EXPECT_NEAR(box.m_dMaxY, 0, 1e-12);
  CurveBox part;
  CurveSegmentBox(s, 0, 0.4, &part);  // holds the left extreme, not the bottom
  EXPECT_NEAR(part.m_dMinX, -0.125, 1e-12);
  // At t = 0.4 the arc has come down to about y = -0.828, so the partial box must stop there and
  // not at the bottom, -1.
  EXPECT_GT(part.m_dMinY, -1 + 1e-3);
}

TEST_F(CurveSegmentTest, BoxesContainSampledPointsAndAreTight) {
  const Seg cases[] = {Seg(0, 0, 0.3, 1, 0), Seg(3, -1, -1.7, -2, 4), Seg(1, 1, 0.9, 1, 5),
                       Seg(-4, 2, -0.05, 6, 1), Seg(0, 0, 5, 0.1, 0.2)};
  for (const Seg& s : cases) {
    CurveBox box;
    CurveSegmentBox(s, 0, 1, &box);
    CurveBox sampled;
    CurvePoint p0 = At(s, 0);
    // The box has to be started from a real point before it is extended, so that its first limits
    // lie on the arc.
    CurveBoxInit(&sampled, &p0);
    for (int i = 1; i <= 4000; ++i) {
      CurvePoint p = At(s, i / 4000.0);
      EXPECT_TRUE(CurveBoxContains(&box, &p, 1e-12));
      CurveBoxExtend(&sampled, &p);
    }
    double size = CurveBoxWidth(&box) + CurveBoxHeight(&box);
    // The samples can miss an extreme by a small amount, so the sampled box may be slightly
    // smaller. The tolerance grows with the box to suit cases of different size.
    EXPECT_NEAR(box.m_dMinX, sampled.m_dMinX, 1e-5 * size);
    EXPECT_NEAR(box.m_dMaxY, sampled.m_dMaxY, 1e-5 * size);
  }
}

TEST_F(CurveSegmentTest, DerivativesAgreeWithFiniteDifferences) {
  const Seg cases[] = {Seg(0, 0, 0.3, 1, 0), Seg(3, -1, -1.7, -2, 4), Seg(1, 1, 0, 4, 5)};
  for (const Seg& s : cases) {
    for (double t : {0.0, 0.3, 0.5, 0.9, 1.0}) {
      CurvePoint d[4];
      // Order 3 fills four entries: the point and three derivatives.
      ASSERT_TRUE(CurveSegmentDerivatives(s, t, 3, d));
      CurvePoint point, first;
      CurveSegmentEvaluate(s, t, &point, &first);
      EXPECT_NEAR(d[0].m_dX, point.m_dX, 1e-13);
      EXPECT_NEAR(d[1].m_dY, first.m_dY, 1e-12);
      const double h = 1e-4;
      // At t = 0 and t = 1 one of the two samples lies outside the segment, so the evaluation must
      // continue past the ends. Clamping there would spoil the central differences.
      CurvePoint a = At(s, t - h), b = At(s, t + h);
      EXPECT_NEAR(first.m_dX, (b.m_dX - a.m_dX) / (2 * h), 1e-6 * (1 + first.m_dX * first.m_dX));
      EXPECT_NEAR(first.m_dY, (b.m_dY - a.m_dY) / (2 * h), 1e-6 * (1 + first.m_dY * first.m_dY));
      // Dividing by h² = 1e-8 enlarges the rounding errors of the points, hence the wider
      // tolerance.
      EXPECT_NEAR(d[2].m_dX, (b.m_dX - 2 * point.m_dX + a.m_dX) / (h * h), 1e-3);
      CurvePoint da[2], db[2];
      CurveSegmentEvaluate(s, t - h, nullptr, &da[1]);
      CurveSegmentEvaluate(s, t + h, nullptr, &db[1]);
      CurvePoint d2a[3], d2b[3];
      CurveSegmentDerivatives(s, t - h, 2, d2a);
      CurveSegmentDerivatives(s, t + h, 2, d2b);
      // The third derivative is compared with differences of the second one, because a third
      // difference of points would lose too many digits.
      EXPECT_NEAR(d[3].m_dY, (d2b[2].m_dY - d2a[2].m_dY) / (2 * h), 1e-2 * (1 + std::fabs(d[3].m_dY)));
    }
    CurvePoint st, en, d0, d1;
    CurveSegmentStartTangent(s, &st);
    CurveSegmentEndTangent(s, &en);
    CurveSegmentEvaluate(s, 0, nullptr, &d0);
    CurveSegmentEvaluate(s, 1, nullptr, &d1);
    EXPECT_NEAR(st.m_dX, d0.m_dX, 1e-12);
    EXPECT_NEAR(en.m_dY, d1.m_dY, 1e-12);
    // The derivative at the start has the length of the chord whatever the bulge is, which makes
    // the tangent usable without scaling by the radius.
    EXPECT_NEAR(CurveVecLength(&st), std::hypot(s.v[3] - s.v[0], s.v[4] - s.v[1]), 1e-12);
  }
}

// Derivatives of order 2 need a temporary buffer. When it cannot be allocated the call returns
// false, and it works again once failures are switched off.
TEST_F(CurveSegmentTest, HigherDerivativesReportAFailedBuffer) {
  Seg s(0, 0, 0.5, 1, 0);
  CurvePoint d[3];
  CurveAllocFailAfter(0);
  EXPECT_FALSE(CurveSegmentDerivatives(s, 0.5, 2, d));
  CurveAllocFailAfter(-1);
  EXPECT_TRUE(CurveSegmentDerivatives(s, 0.5, 2, d));
}

TEST_F(CurveSegmentTest, LengthAgreesWithAPolygonOfManyPoints) {
  for (double q : {0.1, 0.7, -1.0, 2.5, -4.0}) {
    Seg s(2, 1, q, -1, 3);
    double sum = 0;
    CurvePoint prev = At(s, 0);
    for (int i = 1; i <= 20000; ++i) {
      CurvePoint p = At(s, i / 20000.0);
      sum += CurveDist(&prev, &p);
      prev = p;
    }
    EXPECT_NEAR(CurveSegmentLength(s), sum, 1e-6) << q;
    double r = CurveSegmentRadius(s);
    // The sweep is 4·atan(q), so bulge 1 gives π and 2.5 gives about 4.76. The length is the
    // radius times its absolute value.
    EXPECT_NEAR(CurveSegmentLength(s), r * std::fabs(4 * std::atan(q)), 1e-12) << q;
    // The curvature carries the sign of the turn, so its absolute value is compared with 1 / r.
    EXPECT_NEAR(std::fabs(CurveSegmentCurvature(s)), 1 / r, 1e-12);
  }
}

TEST_F(CurveSegmentTest, ProjectionOfTheCentreFails) {
  Seg s(0, 0, 0.4, 2, 0);
  CurvePoint c;
  CurveSegmentCenter(s, &c);
  double t = -1;
  // The centre has no ray of its own, so no parameter can be derived. The call returns false but
  // still sets t to 0.5, the middle.
  EXPECT_FALSE(CurveSegmentPointParam(s, &c, &t, nullptr));
  EXPECT_EQ(t, 0.5);
  CurvePoint outside = P(1, 5);  // on the ray away from the arc's own side
  // The centre is at (1, 1.05) and the arc lies below the chord. The ray towards (1, 5) goes up
  // and does not meet the arc.
  EXPECT_FALSE(CurveSegmentPointParam(s, &outside, &t, nullptr));
}

TEST_F(CurveSegmentTest, NearPointUsesTheSumOfCoordinateDifferences) {
  Seg s(0, 0, 0, 10, 0);
  CurvePoint p = P(4, 0.3);
  double t, d;
  // The foot is (4, 0) and the coordinates differ by 0.3 in y alone. A distance equal to the limit
  // is accepted, while 0.29 is too small.
  EXPECT_TRUE(CurveSegmentNearPoint(s, &p, 0.3, &t, &d));
  EXPECT_NEAR(t, 0.4, 1e-15);
  EXPECT_NEAR(d, 0.3, 1e-15);
  EXPECT_FALSE(CurveSegmentNearPoint(s, &p, 0.29, &t, &d));
  CurvePoint beyond = P(11, 0);
  // The point projects to t = 1.1, past the end. It is rejected although it is just 1 away from
  // the end point and the limit is 5.
  EXPECT_FALSE(CurveSegmentNearPoint(s, &beyond, 5, &t, &d));
}

TEST_F(CurveSegmentTest, ConstructionsThroughPointAndFromTangents) {
  CurvePoint a = P(0, 0), b = P(1, 1), e = P(2, 0);
  double s[5];
  CurveSegmentThroughPoint(&a, &b, &e, s);
  EXPECT_NEAR(s[2], -1, 1e-15);  // clockwise half circle over the top
  CurvePoint on = P(1, 0.2), line[1] = {P(1, 0)};
  CurveSegmentThroughPoint(&a, &on, &e, s);
  double t;
  CurvePoint foot;
  ASSERT_TRUE(CurveSegmentPointParam(s, &on, &t, &foot));
  EXPECT_NEAR(CurveDist(&foot, &on), 0, 1e-14);
  // The three points lie on one line, so the result is an exactly straight segment and not an arc
  // with a huge radius.
  CurveSegmentThroughPoint(&a, &line[0], &e, s);
  EXPECT_EQ(s[2], 0);

  CurvePoint along = P(3, 0), up = P(0, 1), zero = P(0, 0);
  EXPECT_NE(CurveSegmentFromTangent(&a, &along, &e, s), nullptr);
  EXPECT_EQ(s[2], 0);
  EXPECT_NE(CurveSegmentFromTangent(&a, &up, &e, s), nullptr);
  EXPECT_NEAR(s[2], -1, 1e-15);  // leaving to the left of the chord: clockwise
  // The 5 makes it visible that a failed construction still resets the bulge to 0. Start and end
  // coincide here, so there is no chord.
  s[2] = 5;
  EXPECT_EQ(CurveSegmentFromTangent(&a, &up, &a, s), nullptr);
  EXPECT_EQ(s[2], 0);
  EXPECT_EQ(CurveSegmentFromTangent(&a, &zero, &e, s), nullptr);
  CurvePoint back = P(-1, 0);
  // A tangent pointing away from the end would need an infinite bulge. The call fails, and the
  // value left behind must still be finite.
  EXPECT_EQ(CurveSegmentFromTangent(&a, &back, &e, s), nullptr);
  EXPECT_TRUE(std::isfinite(s[2]));

  CurvePoint down = P(0, -1);
  ASSERT_NE(CurveSegmentFromTangents(&a, &up, &e, &down, s), nullptr);
  EXPECT_NEAR(s[2], -1, 1e-12);
  // Both tangents run along the chord, so they fix no circle. Unlike CurveSegmentFromTangent with
  // such a tangent, this gives null and not a straight segment.
  EXPECT_EQ(CurveSegmentFromTangents(&a, &along, &e, &along, s), nullptr);

  CurvePoint centre;
  // The centre lies on the normal to the tangent at the start and is equally far from both ends,
  // which gives (1, 0). A tangent along the chord leaves no such point.
  ASSERT_TRUE(CurveSegmentTangentCircleCenter(&a, &up, &e, &centre));
  EXPECT_NEAR(centre.m_dX, 1, 1e-15);
  EXPECT_NEAR(centre.m_dY, 0, 1e-15);
  EXPECT_FALSE(CurveSegmentTangentCircleCenter(&a, &along, &e, &centre));
  // The argument order differs from the call above: here the end comes before the tangent. All of
  // them are point pointers, so the compiler does not notice a swap.
  ASSERT_TRUE(CurveArcCenterFromTangent(&a, &e, &up, &centre));
  EXPECT_NEAR(centre.m_dX, 1, 1e-15);
  EXPECT_FALSE(CurveArcCenterFromTangent(&a, &a, &up, &centre));
  EXPECT_FALSE(CurveArcCenterFromTangent(&a, &e, &along, &centre));
}

struct AroundCase {
  CurvePoint start, end;
  // 1 means counter-clockwise; 0 and -1 both mean clockwise.
  int direction;
  CurvePoint middle;  // the point at t = 0.5
};

class AroundCenterTest : public CurveMemoryTest, public ::testing::WithParamInterface<AroundCase> {};

TEST_P(AroundCenterTest, RunsAroundTheCentreInTheGivenSense) {
  const AroundCase& c = GetParam();
  CurvePoint centre = P(0, 0);
  double s[5];
  ASSERT_NE(CurveSegmentAroundCenter(&c.start, &c.end, &centre, c.direction, s), nullptr);
  CurvePoint m = At(s, 0.5);
  EXPECT_NEAR(m.m_dX, c.middle.m_dX, 1e-12);
  EXPECT_NEAR(m.m_dY, c.middle.m_dY, 1e-12);
  CurvePoint cc;
  // Recomputing the centre from the stored segment shows that the bulge has the right size as well
  // as the right sign.
  ASSERT_NE(CurveSegmentCenter(s, &cc), nullptr);
  EXPECT_NEAR(cc.m_dX, 0, 1e-12);
  EXPECT_NEAR(cc.m_dY, 0, 1e-12);
}

const double r2 = std::sqrt(0.5);
// The direction decides, not the shorter way: from (2, 0) to (0, 2) clockwise takes 270° through
// the lower left, while from (0, 3) to (3, 0) clockwise takes 90°. With opposite ends both ways
// are equally long, and the direction alone picks the side.
INSTANTIATE_TEST_SUITE_P(
    Curve, AroundCenterTest,
    ::testing::Values(AroundCase{P(2, 0), P(0, 2), 1, P(2 * r2, 2 * r2)},
                      AroundCase{P(2, 0), P(0, 2), 0, P(-2 * r2, -2 * r2)},
                      AroundCase{P(2, 0), P(0, 2), -1, P(-2 * r2, -2 * r2)},
                      AroundCase{P(2, 0), P(-2, 0), 1, P(0, 2)},   // opposite: +90°
                      AroundCase{P(2, 0), P(-2, 0), 0, P(0, -2)},  // opposite: -90°
                      AroundCase{P(0, 3), P(3, 0), 0, P(3 * r2, 3 * r2)}));

TEST_F(CurveSegmentTest, UnequalRadiiLeaveAlongTheTurnedRadius) {
  CurvePoint s = P(2, 0), e = P(0, 3), c = P(0, 0);
  double seg[5];
  // The ends are 2 and 3 away from the given centre, so no circle around it passes through both.
  // The start tangent stays at right angles to the start radius.
  ASSERT_NE(CurveSegmentAroundCenter(&s, &e, &c, 1, seg), nullptr);
  CurvePoint tan;
  CurveSegmentStartTangent(seg, &tan);
  EXPECT_NEAR(tan.m_dX, 0, 1e-12);  // straight up: p turned by +90°
  EXPECT_GT(tan.m_dY, 0);
}

TEST_F(CurveSegmentTest, PolarAndHalfCircleConstructions) {
  CurvePoint c = P(1, 1);
  double s[5];
  CurveSegmentFromPolar(&c, 2, 0, kPi / 2, 1, s);
  EXPECT_NEAR(s[0], 3, 1e-15);
  EXPECT_NEAR(s[3], 1, 1e-15);
  EXPECT_NEAR(s[4], 3, 1e-15);
  EXPECT_NEAR(s[2], std::tan(kPi / 8), 1e-15);
  // The angle π/2 is a sweep and not an end angle: clockwise from angle 0 it leads to (1, -1), and
  // the bulge becomes negative.
  CurveSegmentFromPolar(&c, 2, 0, kPi / 2, 0, s);
  EXPECT_NEAR(s[4], -1, 1e-15);
  EXPECT_NEAR(s[2], -std::tan(kPi / 8), 1e-15);
  CurveSegmentHalfCircle(&c, 2, s);
  EXPECT_EQ(s[0], 3);
  EXPECT_EQ(s[3], -1);
  EXPECT_EQ(s[2], 1);
  CurvePoint st = P(1, 4);
  // The radius is taken from the given start, here 3, and the end is the start mirrored through
  // the centre: (1, 4) goes to (1, -2).
  CurveSegmentHalfCircleFrom(&c, &st, s);
  EXPECT_EQ(s[4], -2);
}

TEST_F(CurveSegmentTest, CornerArcsTurnTheShortWayEitherSide) {
  // Join arcs around a corner for left and right turns of 45°, 90°, 135°:
  // the bulge is tan(turn / 4) with the sign of the turn.
  CurvePoint corner = P(0, 0), in = P(1, 0);
  for (double turn : {kPi / 4, kPi / 2, 3 * kPi / 4, -kPi / 4, -kPi / 2, -3 * kPi / 4}) {
    CurvePoint out = P(std::cos(turn), std::sin(turn));
    double s[5];
    CurveSegmentAroundCorner(&corner, 2, &in, &out, s);
    EXPECT_NEAR(s[2], std::tan(turn / 4), 1e-12) << turn;
    EXPECT_NEAR(s[0], 0, 1e-15);
    EXPECT_NEAR(s[1], -2, 1e-15);  // start on the right-hand normal of in
    EXPECT_NEAR(CurveSegmentRadius(s), 2, 1e-12);
    CurvePoint q = P(5, 5);
    double t[5];
    // The start is offset from the first point and the end from the second, each along the
    // right-hand normal of its own direction. The bulge depends on the directions alone, so the
    // distance between the points does not change it.
    CurveSegmentBetweenOffsets(&corner, &q, &in, &out, 1, t);
    EXPECT_NEAR(t[2], std::tan(turn / 4), 1e-12) << turn;
    EXPECT_NEAR(t[3], 5 + std::sin(turn), 1e-12);
  }
}

TEST_F(CurveSegmentTest, ReverseComplementSubrangesAndHalves) {
  Seg s(0, 0, 0.5, 4, 0);
  double r[5];
  CurveSegmentReverse(s, r);
  EXPECT_EQ(r[0], 4);
  EXPECT_EQ(r[2], -0.5);
  // Input and output are the same array, so the function may not overwrite one end before it has
  // read the other.
  CurveSegmentReverse(r, r);  // in place
  EXPECT_EQ(r[0], 0);
  EXPECT_EQ(r[2], 0.5);
  double comp[5];
  ASSERT_NE(CurveSegmentComplement(s, comp), nullptr);
  // The complement has bulge 1 / q, here 1 / 0.5 = 2. Since 4·atan(q) + 4·atan(1 / q) = 2π, the
  // two arcs make up the whole circle.
  EXPECT_EQ(comp[2], 2);
  EXPECT_NEAR(CurveSegmentLength(s) + CurveSegmentLength(comp), 2 * kPi * CurveSegmentRadius(s), 1e-12);
  double sub[5];
  CurveSegmentSubrange(s, 0.2, 0.7, sub);
  CurvePoint a = At(s, 0.2), b = At(s, 0.7), mid = At(sub, 0.5);
  EXPECT_NEAR(sub[0], a.m_dX, 1e-15);
  EXPECT_NEAR(sub[4], b.m_dY, 1e-15);
  double t;
  ASSERT_TRUE(CurveSegmentPointParam(s, &mid, &t, nullptr));  // the middle lies on s
  EXPECT_GT(t, 0.2);
  EXPECT_LT(t, 0.7);
  double ext[5];
  // Extending the part back gives an arc of the same circle.
  ASSERT_NE(CurveSegmentExtendTo(sub, 0.2, 0.7, ext), nullptr);
  CurvePoint c1, c2;
  CurveSegmentCenter(s, &c1);
  CurveSegmentCenter(ext, &c2);
  EXPECT_NEAR(CurveDist(&c1, &c2), 0, 1e-12);
  EXPECT_NEAR(CurveSegmentRadius(ext), CurveSegmentRadius(s), 1e-12);
  Seg line(0, 0, 0, 4, 2);
  double part[5], back[5];
  CurveSegmentSubrange(line, 0.25, 0.75, part);
  ASSERT_NE(CurveSegmentExtendTo(part, 0.25, 0.75, back), nullptr);
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(back[k], line.v[k], 1e-15) << k;
  // A stretch without length does not determine the whole segment, so null is returned.
  EXPECT_EQ(CurveSegmentExtendTo(sub, 0.3, 0.3, ext), nullptr);
  double h1[5], h2[5];
  CurveSegmentSplitHalf(s, h1, h2);
  EXPECT_NEAR(CurveSegmentLength(h1) + CurveSegmentLength(h2), CurveSegmentLength(s), 1e-12);
  // The halves must share the very same value at the joint, not merely a close one, so that the
  // chain has no gap.
  EXPECT_EQ(h1[3], h2[0]);
}

TEST_F(CurveSegmentTest, OffsetsKeepAPositiveRadius) {
  CurvePoint c = P(0, 0);
  double s[5], o[5];
  CurveSegmentHalfCircle(&c, 10, s);  // counter-clockwise, radius 10
  // A positive distance moves to the right-hand side, which is outwards for a counter-clockwise
  // arc. At -10 the radius would be exactly 0 and is refused; -9 leaves 1.
  EXPECT_FALSE(CurveSegmentOffset(s, -10, o));
  EXPECT_TRUE(CurveSegmentOffset(s, -9, o));
  EXPECT_NEAR(CurveSegmentRadius(o), 1, 1e-12);
  EXPECT_TRUE(CurveSegmentOffset(s, 5, o));
  EXPECT_NEAR(CurveSegmentRadius(o), 15, 1e-12);
  CurveSegmentNegateBulge(s);  // clockwise: the right-hand side is inside
  EXPECT_FALSE(CurveSegmentOffset(s, 10, o));
  EXPECT_TRUE(CurveSegmentOffset(s, -10, o));
  EXPECT_NEAR(CurveSegmentRadius(o), 20, 1e-12);
  Seg line(0, 0, 0, 3, 4);
  // A line has no radius that could vanish, so any distance works. The right-hand normal of (3, 4)
  // is (0.8, -0.6), and -100 times that gives (-80, 60).
  EXPECT_TRUE(CurveSegmentOffset(line, -100, o));
  EXPECT_NEAR(o[0], -80, 1e-12);
  EXPECT_NEAR(o[1], 60, 1e-12);
  Seg point(1, 1, 0.5, 1, 1);
  // Start and end coincide, so there is no chord from which to derive a direction or a centre.
  EXPECT_FALSE(CurveSegmentOffset(point, 1, o));
  CurveSegmentHalfCircle(&c, 10, s);
  CurveSegmentConcentric(s, 4, o);
  EXPECT_NEAR(CurveSegmentRadius(o), 4, 1e-12);
  EXPECT_TRUE(CurveSegmentConcentricSigned(s, 4, o));
  CurveSegmentNegateBulge(s);
  // The radius is the same as two calls before, but the arc is now clockwise, and the signed form
  // refuses a positive 4 for it.
  EXPECT_FALSE(CurveSegmentConcentricSigned(s, 4, o));
}

TEST_F(CurveSegmentTest, InfoAndSweeps) {
  Seg s(1, 0, std::tan(kPi / 8), 0, 1);  // quarter circle around the origin
  CurvePoint c;
  double r, a, sw;
  int dir;
  ASSERT_TRUE(CurveSegmentInfo(s, &c, nullptr, &r, &a, &sw, &dir));
  EXPECT_NEAR(r, 1, 1e-15);
  EXPECT_NEAR(a, 0, 1e-15);
  EXPECT_NEAR(sw, kPi / 2, 1e-15);
  EXPECT_EQ(dir, 1);
  EXPECT_NEAR(CurveSegmentSweepRange(s, 0, 1), kPi / 2, 1e-15);
  // Parameters from 1 to 2 run over the complement, so 0 to 2 is the full circle. The result is
  // compared exactly, without a tolerance.
  EXPECT_EQ(CurveSegmentSweepRange(s, 0, 2), 6.283185307179586);
  // Half of the quarter is 45° and half of the 270° complement is 135°, together 180°.
  EXPECT_NEAR(CurveSegmentSweepRange(s, 0.5, 1.5), kPi, 1e-12);
  EXPECT_NEAR(CurveSegmentSweepRange(s, 1, 2), 1.5 * kPi, 1e-12);
  EXPECT_NEAR(CurveSegmentAngleAt(s, 0.5), kPi / 4, 1e-12);
  // This is the inverse of CurveSegmentAngleAt in the line before: 0.5 leads to π/4 and back
  // again.
  EXPECT_NEAR(CurveSegmentParamAtAngle(s, kPi / 4), 0.5, 1e-12);
}

// ---------------------------------------------------------------------------
// Arc payloads.

CurveArcData Arc(double x0, double y0, double q, double x1, double y1, bool zero = false) {
  // The last field marks an arc of radius zero. The other values remain filled in, since the
  // centre is still derived from them.
  return CurveArcData{P(x0, y0), q, P(x1, y1), static_cast<uint8_t>(zero)};
}

TEST_F(CurveSegmentTest, FullCircleQuarterBeyondTheComplementStart) {
  CurveArcData circle = Arc(1, 0, 1, -1, 0);  // half circle used from 0 to 2
  CurvePoint p, t;
  // Parameters above 1 run over the complement from the arc's end back to its start. The arc
  // passes over the top, so 1.5 is the middle of the lower half, (0, -1).
  CurveArcPointTangent(&circle, 1.5, &p, &t);
  EXPECT_NEAR(p.m_dX, 0, 1e-15);
  EXPECT_NEAR(p.m_dY, -1, 1e-15);
  EXPECT_GT(t.m_dX, 0);  // still counter-clockwise
  CurveArcPointTangent(&circle, 5, &p, nullptr);  // clamped to 2: the start
  EXPECT_NEAR(p.m_dX, 1, 1e-15);
  CurvePoint d[3];
  ASSERT_TRUE(CurveArcEval(&circle, 1.5, 2, d));
  EXPECT_NEAR(d[0].m_dY, -1, 1e-15);
  EXPECT_NEAR(CurveArcLength(&circle, 0, 2), 2 * kPi, 1e-12);
  EXPECT_NEAR(CurveArcLength(&circle, 0, 1), kPi, 1e-12);
  // The range crosses the joint at 1: a quarter from the arc plus a quarter from the complement
  // gives π.
  EXPECT_NEAR(CurveArcLength(&circle, 0.5, 1.5), kPi, 1e-12);
  EXPECT_NEAR(CurveArcLength(&circle, 1.5, 2), kPi / 2, 1e-12);
  EXPECT_NEAR(CurveArcLength(&circle, 0, 0.5), kPi / 2, 1e-12);  // the parameter is symmetric
  EXPECT_NEAR(CurveArcLength(&circle, 1.5, 2), kPi / 2, 1e-12);
  CurveBox box;
  CurveArcBox(&circle, 0, 2, &box);
  EXPECT_DOUBLE_EQ(box.m_dMinX, -1);
  EXPECT_DOUBLE_EQ(box.m_dMaxY, 1);
  EXPECT_DOUBLE_EQ(box.m_dMinY, -1);
}

TEST_F(CurveSegmentTest, ZeroRadiusArcIsItsCentre) {
  // The stored ends would describe a circle of radius 0.1 around the origin, but the flag takes
  // precedence and the origin itself is the whole curve.
  CurveArcData dot = Arc(0.1, 0, 1, -0.1, 0, true);
  CurvePoint d[2];
  ASSERT_TRUE(CurveArcEval(&dot, 0.3, 1, d));
  EXPECT_NEAR(d[0].m_dX, 0, 1e-15);
  EXPECT_EQ(d[1].m_dX, 0);
  EXPECT_EQ(CurveArcLength(&dot, 0, 1), 0);
  EXPECT_EQ(CurveArcDataRadius(&dot), 0);
  // Zero radius gives direction 0, which keeps it apart from a straight segment with -1.
  EXPECT_EQ(CurveArcDataDirection(&dot), 0);
  double k;
  EXPECT_FALSE(CurveArcDataCurvature(&dot, &k));
  CurvePoint s, e;
  EXPECT_FALSE(CurveArcDataSegment(&dot, 0, 1, &s, &e, nullptr));
  CurveBox box;
  CurveArcBox(&dot, 0, 2, &box);
  EXPECT_NEAR(box.m_dMaxX - box.m_dMinX, 0, 1e-15);
  CurvePoint near = P(0.01, 0.01);
  double t, dist;
  EXPECT_TRUE(CurveArcParamNear(&dot, 0, 1, &near, 0.02, &t, &dist));
  EXPECT_EQ(t, 0.5);
  EXPECT_NEAR(dist, std::sqrt(2e-4), 1e-15);
  // The limit is compared with the sum of the coordinate differences, 0.01 + 0.01 = 0.02, so 0.019
  // is too small. The distance reported above is the straight one, about 0.0141.
  EXPECT_FALSE(CurveArcParamNear(&dot, 0, 1, &near, 0.019, &t, &dist));
}

TEST_F(CurveSegmentTest, ArcParamOfPointOverArcAndComplement) {
  CurveArcData arc = Arc(1, 0, std::tan(kPi / 8), 0, 1);  // quarter, 0..90°
  CurvePoint onArc = P(std::cos(0.3), std::sin(0.3)), opposite = P(-2, -2), centre = P(0, 0);
  double t;
  CurvePoint foot;
  EXPECT_TRUE(CurveArcParamOfPoint(&arc, 0, 1, &onArc, &t, &foot));
  EXPECT_NEAR(CurveDist(&foot, &onArc), 0, 1e-12);
  EXPECT_FALSE(CurveArcParamOfPoint(&arc, 0, 1, &opposite, &t, &foot));
  // The point lies at 225°, the middle of the complement that runs from 90° to 360°. It is found
  // once the range reaches 2, whereas the range 0 to 1 rejects it.
  ASSERT_TRUE(CurveArcParamOfPoint(&arc, 0, 2, &opposite, &t, &foot));
  EXPECT_GT(t, 1);
  EXPECT_NEAR(foot.m_dX, -std::sqrt(0.5), 1e-12);
  // Unlike CurveSegmentPointParam, which returns false for the centre, the payload query accepts
  // it.
  EXPECT_TRUE(CurveArcParamOfPoint(&arc, 0, 1, &centre, &t, &foot));  // the centre rule
  EXPECT_DOUBLE_EQ(t, 0.5);
  EXPECT_TRUE(CurveArcParamNear(&arc, 0, 2, &opposite, 4, &t, nullptr));
  EXPECT_GT(t, 1);
}

TEST_F(CurveSegmentTest, ArcAxisExtremesWithinTheRange) {
  CurveArcData circle = Arc(1, 0, 1, -1, 0);
  CurveList* list = CurveListNew();
  // Axis 1 is y. Each record tells through m_nSegment whether the extreme lies on the arc (0) or
  // on its complement (1), and through m_nMark whether it is a maximum (1) or a minimum (-1).
  EXPECT_EQ(CurveArcAxisExtremes(&circle, 0, 2, 1, list), 2);
  ASSERT_EQ(CurveListCount(list), 2);
  auto* top = static_cast<CurveExtremum*>(CurveListFirstData(list));
  auto* bottom = static_cast<CurveExtremum*>(CurveListLastData(list));
  EXPECT_NEAR(top->m_dParam, 0.5, 1e-12);
  EXPECT_EQ(top->m_nSegment, 0);
  EXPECT_NEAR(top->m_dValue, 1, 1e-15);
  EXPECT_EQ(top->m_nMark, 1);
  EXPECT_NEAR(bottom->m_dParam, 1.5, 1e-12);
  EXPECT_EQ(bottom->m_nSegment, 1);
  EXPECT_EQ(bottom->m_nMark, -1);
  // New records are added behind the existing ones without clearing the list, which is why the
  // count is 3 afterwards.
  EXPECT_EQ(CurveArcAxisExtremes(&circle, 0, 1, 1, list), 1);  // only the top
  CurveArcData straight = Arc(0, 0, 0, 1, 1);
  EXPECT_EQ(CurveArcAxisExtremes(&straight, 0, 1, 0, list), 0);
  EXPECT_EQ(CurveListCount(list), 3);
  // A failed record allocation appends nothing.
  CurveAllocFailAfter(1);
  EXPECT_EQ(CurveArcAxisExtremes(&circle, 0, 2, 0, list), -1);
  CurveAllocFailAfter(-1);
  EXPECT_EQ(CurveListCount(list), 3);
  CurveListFree(list, CurveFree);
}

TEST_F(CurveSegmentTest, ArcPayloadTransformsAndQueries) {
  CurveArcData arc = Arc(1, 0, 0.5, -1, 0, false), out;
  // The complement starts where the arc ends, at (-1, 0), and keeps the sense of rotation: the
  // bulge goes from 0.5 to 2 with the same sign.
  ASSERT_NE(CurveArcDataComplement(&arc, &out), nullptr);
  EXPECT_EQ(out.m_dBulge, 2);
  EXPECT_EQ(out.m_ptStart.m_dX, -1);
  CurveArcDataReverse(&arc, &out);
  EXPECT_EQ(out.m_dBulge, -0.5);
  CurveArcData straight = Arc(0, 0, 0, 1, 0);
  EXPECT_EQ(CurveArcDataComplement(&straight, &out), nullptr);
  CurvePoint c;
  EXPECT_EQ(CurveArcDataCenter(&straight, &c), nullptr);
  EXPECT_EQ(CurveArcDataDirection(&straight), -1);
  EXPECT_EQ(CurveArcDataRadius(&straight), -1);
  CurveArcDataNegate(&arc);
  EXPECT_EQ(CurveArcDataBulge(&arc), -0.5);
  CurveArcData quarter = Arc(0, 1, std::tan(kPi / 8), -1, 0);
  EXPECT_NEAR(CurveArcDataStartAngle(&quarter), kPi / 2, 1e-15);
  EXPECT_NEAR(CurveArcDataSweep(&quarter, 0, 1), kPi / 2, 1e-15);
  CurvePoint s, e;
  double b;
  // Half of the parameter range is half of the 90° sweep here, because the parameter is symmetric
  // about the middle. The part sweeps π/4, so its bulge is tan(π/16).
  ASSERT_TRUE(CurveArcDataSegment(&quarter, 0, 0.5, &s, &e, &b));
  EXPECT_NEAR(b, std::tan(kPi / 16), 1e-15);
}

}  // namespace
