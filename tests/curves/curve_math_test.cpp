// Curve arithmetic: tolerances, vectors, bulges, boxes, line payloads, the
// memory functions, the root solvers and the derivatives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "curve_test_util.h"
#include "platform/constants.h"

// The library keeps angle constants of its own; they are the program's.
static_assert(kCurvePi == vorplex::kPi && kCurveHalfPi == vorplex::kHalfPi && kCurveTwoPi == vorplex::kTwoPi);

namespace {

using CurveMathTest = CurveMemoryTest;

// The three tolerances must equal their literals exactly. Only the ratio gets a few ulps of slack,
// since 1e-11 / 1e-12 need not come out as exactly 10 in floating point.
TEST_F(CurveMathTest, StandardTolerancesAndTheirRatio) {
  EXPECT_EQ(g_dCurvePointTol, 1e-11);
  EXPECT_EQ(g_dCurveTol, 1e-12);
  EXPECT_EQ(g_dCurveFineTol, 1e-14);
  EXPECT_DOUBLE_EQ(CurveGetPointTolRatio(), 10.0);
  EXPECT_EQ(CurveGetTolerance(), 1e-12);
}

// One call moves three globals: with a base of 1e-10 the point tolerance becomes ten times the
// base, 1e-9, and the fine one a hundredth of it, 1e-12.
TEST_F(CurveMathTest, SetToleranceKeepsTheRatio) {
  CurveSetTolerance(1e-10);
  // The values are copied out first because the next call overwrites the globals.
  double point = g_dCurvePointTol, base = g_dCurveTol, fine = g_dCurveFineTol;
  CurveSetTolerance(1e-12);  // back to the standard values
  EXPECT_DOUBLE_EQ(point, 1e-9);
  EXPECT_DOUBLE_EQ(base, 1e-10);
  EXPECT_DOUBLE_EQ(fine, 1e-12);
  EXPECT_DOUBLE_EQ(g_dCurvePointTol, 1e-11);
  // A new ratio acts on the point tolerance at once: 5 · 1e-12 = 5e-12. The ratio is global state
  // too, so it has to go back to 10 before another test compares against 1e-11.
  CurveSetPointTolRatio(5);
  EXPECT_DOUBLE_EQ(g_dCurvePointTol, 5e-12);
  CurveSetPointTolRatio(10);
  EXPECT_DOUBLE_EQ(g_dCurvePointTol, 1e-11);
}

TEST_F(CurveMathTest, ZeroTestsUseTheirTolerance) {
  // The limits are inclusive: a value equal to the tolerance still counts as zero. CurveIsZero
  // works with the point tolerance, CurveIsZeroParam with the ten times smaller base tolerance,
  // and the sign doesn't matter.
  EXPECT_TRUE(CurveIsZero(1e-11));
  EXPECT_FALSE(CurveIsZero(2e-11));
  EXPECT_TRUE(CurveIsZeroParam(-1e-12));
  EXPECT_FALSE(CurveIsZeroParam(2e-12));
  // Points are compared coordinate by coordinate. a and b differ by 9e-12 in both x and y, which
  // passes although their distance, about 1.27e-11, is above the tolerance; c fails on x alone.
  CurvePoint a = P(1, 1), b = P(1 + 9e-12, 1 - 9e-12), c = P(1 + 3e-11, 1);
  EXPECT_TRUE(CurvePointsEqual(&a, &b));
  EXPECT_FALSE(CurvePointsEqual(&a, &c));
  CurvePoint z = P(1e-11, -1e-11);
  EXPECT_TRUE(CurveVecIsZero(&z));
}

// y comes before x, as in the arguments of atan2 and CurveAngle2.
struct AngleCase {
  double y, x, angle;
};

class Angle2Test : public ::testing::TestWithParam<AngleCase> {};

TEST_P(Angle2Test, DirectionAngleSnapsToTheAxes) {
  EXPECT_DOUBLE_EQ(CurveAngle2(GetParam().y, GetParam().x), GetParam().angle);
}

// Angles run from 0 up to 2π, not from -π to π: y = -1, x = 1 gives 1.75π. The rows next to an
// axis guard the seam: y = -1e-13 with x = 1 must snap to 0 instead of landing just under 2π. The
// zero vector gives 0.
INSTANTIATE_TEST_SUITE_P(Curve, Angle2Test,
                         ::testing::Values(AngleCase{0, -1, kPi}, AngleCase{-1, 0, 1.5 * kPi},
                                           AngleCase{1, 0, 0.5 * kPi}, AngleCase{1e-12, 1, 0},
                                           AngleCase{-1e-13, 1, 0}, AngleCase{1e-12, -1, kPi},
                                           AngleCase{0, 0, 0}, AngleCase{1, 1, 0.25 * kPi},
                                           AngleCase{-1, 1, 1.75 * kPi},
                                           AngleCase{-1, -1, 1.25 * kPi}));

TEST_F(CurveMathTest, NormalizeAndScaleL1) {
  // CurveVecScaleL1 divides by |x| + |y| = 7, CurveVecNormalize by the length 5.
  CurvePoint v = P(3, 4), out;
  ASSERT_TRUE(CurveVecScaleL1(&v, &out));
  EXPECT_DOUBLE_EQ(out.m_dX, 3.0 / 7);
  EXPECT_DOUBLE_EQ(out.m_dY, 4.0 / 7);
  ASSERT_TRUE(CurveVecNormalize(&v, &out));
  EXPECT_DOUBLE_EQ(out.m_dX, 0.6);
  EXPECT_DOUBLE_EQ(out.m_dY, 0.8);
  CurvePoint tiny = P(5e-12, 4e-12);  // 1-norm 9e-12: below the point tolerance
  EXPECT_FALSE(CurveVecScaleL1(&tiny, &out));
  EXPECT_TRUE(CurveVecNormalize(&tiny, &out));  // still above the base tolerance
  // With a length of about 6.4e-13 this vector is below the base tolerance as well, so it counts
  // as having no direction: normalizing fails, and the angle is 0 rather than the 0.67 that atan2
  // would give.
  CurvePoint tinier = P(5e-13, 4e-13);
  EXPECT_FALSE(CurveVecNormalize(&tinier, &out));
  EXPECT_EQ(CurveVecAngle(&tinier), 0.0);
}

TEST_F(CurveMathTest, VectorArithmetic) {
  CurvePoint a = P(1, 2), b = P(3, -1), o;
  // a + 2a - b = (1 + 2 - 3, 2 + 4 + 1) = (0, 7).
  CurveVecAdd2Scaled(&a, &a, 2, &b, -1, &o);
  EXPECT_DOUBLE_EQ(o.m_dX, 0);
  EXPECT_DOUBLE_EQ(o.m_dY, 7);
  // The right-hand normal of (x, y) is (y, -x), here (-1, -3), and it isn't brought to unit
  // length: (1, 2) + 2 · (-1, -3) = (-1, -4).
  CurveVecAddRightNormal(&a, &b, 2, &o);
  EXPECT_DOUBLE_EQ(o.m_dX, -1);
  EXPECT_DOUBLE_EQ(o.m_dY, -4);
  EXPECT_DOUBLE_EQ(CurveVecCross(&a, &b), -7);
  EXPECT_DOUBLE_EQ(CurveVecDot(&a, &b), 1);
  EXPECT_DOUBLE_EQ(CurveDistL1(&a, &b), 5);
  // o still holds (-1, -4) from the call above. The terms are -13 + 2 - 7 = -18, twice the signed
  // area, negative because a, b, o run clockwise.
  EXPECT_DOUBLE_EQ(CurveTriangleArea2(&a, &b, &o), CurveVecCross(&b, &o) - CurveVecCross(&a, &o) + CurveVecCross(&a, &b));
  CurvePoint x = P(1, 0), y = P(0, 1), d = P(1, 1), m = P(1, -1);
  // The angle is measured counter-clockwise from the first vector to the second, so swapping the
  // two gives 2π minus the angle, not a negative one.
  EXPECT_NEAR(CurveVecAngleBetween(&x, &y), kPi / 2, 1e-15);
  EXPECT_NEAR(CurveVecAngleBetween(&y, &x), 1.5 * kPi, 1e-15);
  EXPECT_TRUE(CurveVecBetween(&x, &y, &d));
  EXPECT_FALSE(CurveVecBetween(&x, &y, &m));
  EXPECT_TRUE(CurveVecBetween(&y, &x, &d));  // clockwise pair: the same wedge
  EXPECT_TRUE(CurveVecParallel(&d, &d));
  EXPECT_FALSE(CurveVecParallel(&d, &m));
  CurveVecRotate(&x, kPi / 2, &o);
  // cos(π/2) is about 6e-17 in doubles, not 0, so the check needs an absolute bound.
  EXPECT_NEAR(o.m_dX, 0, 1e-16);
  EXPECT_NEAR(o.m_dY, 1, 1e-16);
  CurvePoint n = P(0, 1), q = P(0, 2), p = P(5, 3);
  // The mirror line is given by a point on it and its normal: through (0, 2) with normal (0, 1) it
  // is y = 2, which takes (5, 3) to (5, 1).
  CurvePointMirror(&p, &q, &n, &o);
  EXPECT_DOUBLE_EQ(o.m_dX, 5);
  EXPECT_DOUBLE_EQ(o.m_dY, 1);
  CurvePoint left = P(0, 1), origin = P(0, 0);
  EXPECT_EQ(CurvePointSide(&left, &origin, &x), -1);
  EXPECT_EQ(CurvePointSide(&m, &origin, &x), 1);
  EXPECT_EQ(CurvePointSide(&x, &origin, &x), 0);
  double u, v;
  CurvePoint e = P(2, 0), pt = P(1, 1);
  // Both coordinates are fractions of the chord length. The chord is 2 long and the point lies 1
  // along it and 1 to its left, so u = v = 0.5.
  CurveChordCoords(&origin, &e, &pt, &u, &v);
  EXPECT_DOUBLE_EQ(u, 0.5);
  EXPECT_DOUBLE_EQ(v, 0.5);
  EXPECT_DOUBLE_EQ(CurveProjectParam(&origin, &e, &pt, &o), 0.5);
  EXPECT_DOUBLE_EQ(o.m_dX, 1);
}

TEST_F(CurveMathTest, BulgeFormulas) {
  // A bulge is the tangent of a quarter of the sweep, positive for counter-clockwise arcs. A bulge
  // of 1 is a half circle: 4 · atan(1) = π.
  EXPECT_DOUBLE_EQ(CurveBulgeToAngle(1), kPi);
  EXPECT_NEAR(CurveTanHalf(1), std::tan(kPi / 8), 1e-15);
  // The part 0..0.5 of a half circle is a quarter circle.
  EXPECT_NEAR(CurveSubArcBulge(1, 0, 0.5), std::tan(kPi / 8), 1e-15);
  EXPECT_NEAR(CurveSubArcBulge(0.3, 0, 1), 0.3, 1e-15);
  for (double b : {0.2, 1.0, -0.7, 2.0}) {
    for (double t : {0.1, 0.5, 0.9}) {
      double angle = CurveBulgeAngleAtParam(t, b);
      // For a clockwise arc the first function gives the angle 2π too high for its inverse, which
      // expects it negative. With b = -0.7 and t = 0.5 the angle is about 5.062, and 5.062 - 2π =
      // -1.221 is half of the sweep.
      double signedAngle = b < 0 ? angle - 2 * kPi : angle;
      EXPECT_NEAR(CurveBulgeParamAtAngle(signedAngle, b), t, 1e-12) << b << " " << t;
    }
  }
  EXPECT_DOUBLE_EQ(CurveArcParamBlend(0, 0.5, 0.2, 0.6), 0.4);
  CurveParam param{2.7, 0};
  EXPECT_EQ(CurveParamSetSegment(&param)->m_nSegment, 2);
  // A parameter before the start belongs to segment 0, not to -1 as rounding down would give.
  param.m_dT = -0.5;
  EXPECT_EQ(CurveParamSetSegment(&param)->m_nSegment, 0);
}

TEST_F(CurveMathTest, Boxes) {
  CurvePoint pts[] = {P(1, 5), P(-2, 3), P(4, -1)};
  CurveBox box;
  CurveBoxFromPoints(pts, 3, &box);
  EXPECT_EQ(box.m_dMinX, -2);
  EXPECT_EQ(box.m_dMinY, -1);
  EXPECT_EQ(box.m_dMaxX, 4);
  EXPECT_EQ(box.m_dMaxY, 5);
  CurveBox same = box;
  // A point inside must leave all four limits untouched, so the boxes are compared byte for byte.
  CurvePoint inside = P(0, 0);
  CurveBoxExtend(&same, &inside);
  EXPECT_EQ(std::memcmp(&same, &box, sizeof box), 0);
  EXPECT_EQ(CurveBoxWidth(&box), 6);
  EXPECT_EQ(CurveBoxHeight(&box), 6);
  // Boxes that miss each other by exactly the point tolerance still overlap, by twice that they
  // don't. A margin of 1e-11 then bridges the gap of 2e-11, so it comes on top of the built-in
  // slack.
  CurveBox far = {4 + 1e-11, 0, 6, 1}, farther = {4 + 2e-11, 0, 6, 1};
  EXPECT_TRUE(CurveBoxesOverlap(&box, &far));
  EXPECT_FALSE(CurveBoxesOverlap(&box, &farther));
  EXPECT_TRUE(CurveBoxesOverlapMargin(&box, &farther, 1e-11));
  CurveBox c;
  // Without a centre the box lies around the origin, and a negative width counts by its size: -4
  // gives x from -2 to 2.
  CurveBoxFromCenter(&c, nullptr, -4, 2);
  EXPECT_EQ(c.m_dMinX, -2);
  EXPECT_EQ(c.m_dMaxY, 1);
  CurvePoint edge = P(4.5, 0);
  EXPECT_FALSE(CurveBoxContains(&box, &edge, 0.4));
  EXPECT_TRUE(CurveBoxContains(&box, &edge, 0.5));
}

TEST_F(CurveMathTest, LinePayloads) {
  CurveLineData line{P(1, 1), P(4, 5)};
  CurvePoint out[4];
  // Order 3 fills four entries: the point, the first derivative (3, 4), and zeros for the higher
  // orders of a straight line. The output array must hold order + 1 points.
  CurveLineEval(&line, 0.5, 3, out);
  EXPECT_DOUBLE_EQ(out[0].m_dX, 2.5);
  EXPECT_DOUBLE_EQ(out[1].m_dY, 4);
  EXPECT_EQ(out[2].m_dX, 0);
  EXPECT_EQ(out[3].m_dY, 0);
  // The length is the parameter span times the full length: 0.4 · 5 = 2.
  EXPECT_DOUBLE_EQ(CurveLineLength(&line, 0.2, 0.6), 2);
  EXPECT_DOUBLE_EQ(CurveLineSpanL1(&line), 7);
  EXPECT_EQ(CurveLineSpanL1(nullptr), 0);
  CurveLineData off;
  CurveLineOffset(&line, 5, &off);  // right-hand normal of (3, 4) is (0.8, -0.6)
  EXPECT_DOUBLE_EQ(off.m_ptStart.m_dX, 5);
  EXPECT_DOUBLE_EQ(off.m_ptStart.m_dY, -2);
  CurvePoint p = P(4, 5), foot;
  EXPECT_DOUBLE_EQ(CurveLineParamOfPoint(&line, &p, &foot), 1);
  // A line without length has no direction to project on; the result is parameter 0 with the start
  // point as foot.
  CurveLineData zero{P(2, 3), P(2, 3)};
  EXPECT_EQ(CurveLineParamOfPoint(&zero, &p, &foot), 0);
  EXPECT_EQ(foot.m_dX, 2);
  EXPECT_EQ(foot.m_dY, 3);
  CurveLineData* made = CurveLineDataFromPoints(&line.m_ptEnd, &line.m_ptStart);
  ASSERT_NE(made, nullptr);
  // Source and target are the same record, so the reversal has to work in place without losing an
  // end point.
  CurveLineReverse(made, made);
  EXPECT_EQ(made->m_ptStart.m_dX, 1);
  CurveFreeBlock(made);
}

TEST_F(CurveMathTest, MemoryFunctions) {
  CurveFree(nullptr);
  void* b = CurveAlloc(0);
  ASSERT_NE(b, nullptr);
  std::memset(b, 0xab, 32);  // a zero-size request still gives 32 usable bytes
  // b belongs to CurveRealloc from here on; only the block it returns may be freed.
  void* c = CurveRealloc(b, 64);
  ASSERT_NE(c, nullptr);
  CurveFree(c);
  EXPECT_EQ(CurveAlloc(-1), nullptr);
  CurveAllocFailAfter(0);
  EXPECT_EQ(CurveAlloc(8), nullptr);
  // The failure setting outlasts the test, so it is switched off again; otherwise later
  // allocations would fail as well.
  CurveAllocFailAfter(-1);
}

// ---------------------------------------------------------------------------
// Root solvers.

struct QuadCase {
  double a, b, c;
  // The number of distinct real roots, or -1 when the polynomial is zero everywhere and any value
  // solves it.
  int result;
  double r0, r1;
  // Multiplicities: 1 for a simple root, 2 for a double one, 0 for an unused slot.
  int m0, m1;
};

class QuadraticTest : public ::testing::TestWithParam<QuadCase> {};

TEST_P(QuadraticTest, RootsAndMultiplicities) {
  const QuadCase& q = GetParam();
  // The fill values can't be mistaken for results. Roots are checked only as far as the returned
  // count, but both multiplicities are checked in each case, so the solver must write 0 into
  // unused slots even when it finds nothing.
  double roots[2] = {-99, -99};
  int mult[2] = {-9, -9};
  EXPECT_EQ(QuadraticRoots(q.a, q.b, q.c, roots, mult), q.result);
  if (q.result >= 1) {
    EXPECT_NEAR(roots[0], q.r0, 1e-12);
  }
  if (q.result >= 2) {
    EXPECT_NEAR(roots[1], q.r1, 1e-12);
  }
  EXPECT_EQ(mult[0], q.m0);
  EXPECT_EQ(mult[1], q.m1);
}

// Two roots come back in ascending order whatever the sign of the leading coefficient: -x² + 3x -
// 2 still gives 1, 2. With a = 0 the linear equation is solved instead, and a non-zero constant
// has no roots.
INSTANTIATE_TEST_SUITE_P(
    Curve, QuadraticTest,
    ::testing::Values(QuadCase{1, -3, 2, 2, 1, 2, 1, 1}, QuadCase{1, -2, 1, 1, 1, 0, 2, 0},
                      QuadCase{1, 0, 1, 0, 0, 0, 0, 0}, QuadCase{0, 2, -4, 1, 2, 0, 1, 0},
                      QuadCase{0, 0, 0, -1, 0, 0, 0, 0}, QuadCase{0, 0, 5, 0, 0, 0, 0, 0},
                      QuadCase{1, 0, -4, 2, -2, 2, 1, 1}, QuadCase{-1, 0, -4, 0, 0, 0, 0, 0},
                      QuadCase{-1, 3, -2, 2, 1, 2, 1, 1}, QuadCase{2, 0, 0, 1, 0, 0, 2, 0}));

// Here a, b and c are Bernstein coefficients, a(1 - t)² + 2bt(1 - t) + ct², not powers of t.
class BernsteinTest : public ::testing::TestWithParam<QuadCase> {};

TEST_P(BernsteinTest, RootsOnTheUnitForm) {
  const QuadCase& q = GetParam();
  double roots[2] = {-99, -99};
  int mult[2] = {-9, -9};
  EXPECT_EQ(BernsteinQuadraticRoots(q.a, q.b, q.c, roots, mult), q.result);
  if (q.result >= 1) {
    EXPECT_NEAR(roots[0], q.r0, 1e-12);
  }
  if (q.result >= 2) {
    EXPECT_NEAR(roots[1], q.r1, 1e-12);
  }
  EXPECT_EQ(mult[0], q.m0);
  EXPECT_EQ(mult[1], q.m1);
}

// Roots outside 0..1 are kept, such as 2 in the first row. The last row expands to -3.2t² + 3.2t -
// 0.6, that is t² - t + 0.1875 = 0, with the roots 0.25 and 0.75.
INSTANTIATE_TEST_SUITE_P(
    Curve, BernsteinTest,
    ::testing::Values(QuadCase{0, 1, 1, 2, 0, 2, 1, 1},     // t·(2 - t)
                      QuadCase{1, -1, 1, 1, 0.5, 0, 2, 0},  // (1 - 2t)²
                      QuadCase{0, 0, 0, -1, 0, 0, 0, 0},
                      QuadCase{0, 0, 1, 1, 0, 0, 2, 0},     // t²
                      QuadCase{0, 0.5, 1, 1, 0, 0, 1, 0},   // 2b1 - b2 = 0: t = 0 only
                      QuadCase{0, -1, 1, 2, 0, 2.0 / 3, 1, 1},
                      QuadCase{1, 0, 0, 1, 1, 0, 2, 0},     // (1 - t)²
                      QuadCase{1, 1, 0, 2, -1, 1, 1, 1},    // (1 - t)(1 + t)
                      QuadCase{-1, 1, -1, 1, 0.5, 0, 2, 0},  // -(2t - 1)²
                      QuadCase{1, 1, 1, 0, 0, 0, 0, 0},
                      QuadCase{-0.6, 1, -0.6, 2, 0.25, 0.75, 1, 1}));

TEST(CurveRoots, LinearAndPlain) {
  double r = 0;
  int m = -1;
  EXPECT_EQ(LinearRoot(2, -3, &r, &m), 1);
  EXPECT_DOUBLE_EQ(r, 1.5);
  EXPECT_EQ(m, 1);
  // A slope of 1e-12 counts as zero, so the equation has no root rather than one at -1e12, and the
  // multiplicity is reset to 0.
  EXPECT_EQ(LinearRoot(1e-12, 1, &r, &m), 0);
  EXPECT_EQ(m, 0);
  EXPECT_EQ(LinearRoot(0, 0, &r, nullptr), -1);
  double roots[2];
  EXPECT_EQ(QuadraticRootsPlain(1, -3, 2, roots), 2);
  EXPECT_DOUBLE_EQ(roots[0], 1);
  EXPECT_DOUBLE_EQ(roots[1], 2);
  EXPECT_EQ(QuadraticRootsPlain(1, 0, 1, roots), 2);  // no real root: -h/a twice
  EXPECT_EQ(roots[0], 0);
  EXPECT_EQ(roots[1], 0);
  EXPECT_EQ(QuadraticRootsPlain(0, 2, -4, roots), 1);
  EXPECT_DOUBLE_EQ(roots[0], 2);
  EXPECT_EQ(QuadraticRootsPlain(0, 0, 0, roots), -1);
}

TEST(CurveRoots, RatioCriticalPointsAndMinimum) {
  // (x² - x + 1)/1 has its minimum at 0.5.
  double t = -1;
  // The first three numbers are the numerator's coefficients from x² down, the next three the
  // denominator's.
  EXPECT_TRUE(RatioMinimumAt(1, -1, 1, 0, 0, 1, &t));
  EXPECT_NEAR(t, 0.5, 1e-12);
  // x²/(x² + 1) is smallest at 0 (and grows towards 1).
  EXPECT_TRUE(RatioMinimumAt(1, 0, 0, 1, 0, 1, &t));
  EXPECT_NEAR(t, 0, 1e-12);
  // (x - 3)² has its critical point outside [0, 1].
  EXPECT_FALSE(RatioMinimumAt(1, -6, 9, 0, 0, 1, &t));
}

TEST(CurveRoots, BinomialTableOfFour) {
  double table[16];
  // The fill value shows that only the lower triangle is written; the cells above the diagonal
  // keep whatever the caller had there.
  for (double& v : table) v = -7;
  BinomialTable(4, table);
  const double rows[4][4] = {{1, -7, -7, -7}, {1, 1, -7, -7}, {1, 2, 1, -7}, {1, 3, 3, 1}};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(table[i * 4 + j], rows[i][j]) << i << "," << j;
  double big[36];
  BinomialTable(6, big);
  EXPECT_EQ(big[5 * 6 + 2], 10);
  EXPECT_EQ(big[5 * 6 + 3], 10);
}

TEST_F(CurveMathTest, RationalDerivativesOfAQuadraticCurve) {
  // The unit circle's rational quadratic quarter: (1 - t², 2t, 1 + t²).
  double coef[9] = {1, 0, 1, 0, 2, 0, -1, 0, 1};
  // Four triples (x, y, w), one for each order from 0 to 3, so hom[3 * k + 2] is the k-th
  // derivative of w.
  double hom[12];
  HomogeneousQuadraticDerivatives(coef, 0.5, 3, hom);
  EXPECT_DOUBLE_EQ(hom[0], 0.75);
  EXPECT_DOUBLE_EQ(hom[5], 1.0);  // w' = 2t
  EXPECT_EQ(hom[9], 0.0);
  CurvePoint out[4];
  ASSERT_TRUE(RationalDerivatives(hom, 3, out));
  // x(t) = (1 - t²)/(1 + t²), y = 2t/(1 + t²); check against finite differences.
  auto xy = [](double t) { return P((1 - t * t) / (1 + t * t), 2 * t / (1 + t * t)); };
  // The central differences are off by about h² = 1e-8, and rounding is magnified by 1 / h² in the
  // second one, so the bounds here are far wider than for the point itself.
  const double h = 1e-4;
  CurvePoint p0 = xy(0.5), pp = xy(0.5 + h), pm = xy(0.5 - h);
  EXPECT_NEAR(out[0].m_dX, p0.m_dX, 1e-15);
  EXPECT_NEAR(out[1].m_dX, (pp.m_dX - pm.m_dX) / (2 * h), 1e-7);
  EXPECT_NEAR(out[2].m_dY, (pp.m_dY - 2 * p0.m_dY + pm.m_dY) / (h * h), 1e-5);
  // With w = 0 the point is at infinity and the division is refused.
  double zero[3] = {1, 1, 0};
  EXPECT_FALSE(RationalDerivatives(zero, 0, out));
}

TEST_F(CurveMathTest, OffsetDerivativesOfACircle) {
  // C(t) = (cos t, sin t) runs counter-clockwise: the right-hand normal
  // points outwards, so an offset by 0.25 gives the circle of radius 1.25.
  double t = 0.3;
  // Each derivative turns the vector by another quarter turn. An offset of order 2 needs
  // derivatives up to order 3, because the normal is itself built from the first derivative.
  CurvePoint d[4];
  for (int k = 0; k < 4; ++k) {
    double phase = t + k * kPi / 2;
    d[k] = P(std::cos(phase), std::sin(phase));
  }
  CurvePoint out[3];
  ASSERT_TRUE(OffsetCurveDerivatives(d, 0.25, 2, out));
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(out[k].m_dX, 1.25 * d[k].m_dX, 1e-14) << k;
    EXPECT_NEAR(out[k].m_dY, 1.25 * d[k].m_dY, 1e-14) << k;
  }
  double table[9];
  BinomialTable(3, table);
  double speed[3];
  // The input starts at the first derivative, hence d + 1. The circle is run at the constant speed
  // 1, so the derivative of the speed is 0.
  ASSERT_TRUE(SpeedDerivatives(d + 1, table, 1, speed));
  EXPECT_NEAR(speed[0], 1, 1e-15);
  EXPECT_NEAR(speed[1], 0, 1e-15);
  // A curve that stands still has no tangent, so there is no unit normal to derive.
  CurvePoint still[3] = {P(0, 0), P(0, 0), P(0, 0)};
  EXPECT_FALSE(UnitNormalDerivatives(still, 1, out));
}

TEST(CurveRoots, SmallArrayHelpers) {
  EXPECT_TRUE(IntervalsOverlap(0, 1, 1 + 1e-11, 2));
  EXPECT_FALSE(IntervalsOverlap(0, 1, 1 + 2e-11, 2));
  double a[3] = {1, -5, 2}, b[3] = {0, 0, 0};
  EXPECT_EQ(MaxAbsDouble(a, 3), 5);
  EXPECT_EQ(MaxAbsDouble(a, 0), 0);
  // A missing array gives 1, unlike an empty one, which gives 0.
  EXPECT_EQ(MaxAbsDouble(nullptr, 3), 1);
  CopyDoubles(a, 3, b);
  EXPECT_EQ(b[1], -5);
  ZeroDoubles(b, 2);
  EXPECT_EQ(b[0], 0);
  EXPECT_EQ(b[2], 2);
  SwapDoubleArrays(a, b, 3);
  EXPECT_EQ(a[0], 0);
  EXPECT_EQ(b[1], -5);
  double lo, hi;
  OrderPair(3, 1, &lo, &hi);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 3);
}

}  // namespace
