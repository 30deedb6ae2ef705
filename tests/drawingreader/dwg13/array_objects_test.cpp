// DIMENSION, SPLINE, MTEXT and LWPOLYLINE objects of R13/R14 and R2000
// drawings, built by hand bit by bit.
#include "drawingreader/dwg13/array_objects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bits_builder.h"
#include "entity_fixture.h"

using namespace tolvex;
using namespace tolvex::dwg13;
using dwg13test::BitWriter;
using dwg13test::DD;
using dwg13test::Entity;
using dwg13test::Read;
using dwg13test::ReadEntity;

namespace {

// A BL of one byte, the form the SPLINE scenario and degree take.
void ByteBL(BitWriter& w, unsigned v) {
  w.BitsN(1, 2);
  w.RC(v);
}

// A point with values told apart by its DXF group.
void PointOf(BitWriter& w, int group) { w.P3(group, group + 0.5, group + 0.25); }

struct DimensionCase {
  int kind;
  std::vector<int> order;  // the points in file order; 16 is a 2RD
};

class DimensionKinds : public ::testing::TestWithParam<std::tuple<DimensionCase, bool>> {};

TEST_P(DimensionKinds, PointsInTheOrderOfTheKind) {
  const DimensionCase& c = std::get<0>(GetParam());
  const bool r2000 = std::get<1>(GetParam());
  BitWriter d, own;
  d.P3(0, 0, 1);     // extrusion: three BD in both forms
  d.RD(4.0);         // text midpoint x
  d.RD(5.0);         // text midpoint y
  d.BD(7.0);         // elevation
  d.RC(0x80);        // dimension flags
  d.T("<>");
  d.BD(0.25);        // text rotation
  d.BD(0.5);         // horizontal direction
  if (!r2000) {
    for (int i = 0; i < 4; ++i) d.BD(1.0);
  } else {
    d.RC(0x55);
    d.BS(5);         // attachment point
    d.RC(0x02);
    d.BitsN(1, 2);
    d.BD(1.0);
    d.BD(42.5);      // actual measurement
  }
  d.RD(8.0);         // clone insertion point
  d.RD(9.0);
  for (int g : c.order) {
    if (g == 16) {
      d.RD(16.0);
      d.RD(16.5);
    } else {
      PointOf(d, g);
    }
  }
  switch (c.kind) {
    case 20: d.RC(1); break;
    case 21:
      d.BD(0.125);   // oblique angle
      d.BD(0.375);   // dimension line rotation
      break;
    case 22: d.BD(0.125); break;
    case 25:
    case 26: d.BD(3.5); break;
    default: break;
  }
  own.H(5, 0x31);  // dimension style
  own.H(5, 0x32);  // anonymous block
  Read x;
  x.bytes = Entity(r2000, c.kind, d, own);
  ASSERT_NO_FATAL_FAILURE(ReadEntity(x, r2000));
  ASSERT_TRUE(x.classRead);
  EXPECT_FALSE(x.failed);
  EXPECT_TRUE(x.dataEndedAtHandles);
  auto* e = static_cast<DimensionEntity*>(x.entity);
  EXPECT_EQ(e->TypeCode(), 15);
  EXPECT_EQ(e->kind, c.kind);
  for (int g : c.order) {
    EXPECT_EQ(e->points[g - 10][0], g) << g;
    EXPECT_EQ(e->points[g - 10][1], g + 0.5) << g;
    EXPECT_EQ(e->points[g - 10][2], g == 16 ? 0.0 : g + 0.25) << g;
  }
  // Text midpoint and clone insertion point take the elevation as z.
  EXPECT_EQ(e->points[1][0], 4.0);
  EXPECT_EQ(e->points[1][2], 7.0);
  EXPECT_EQ(e->points[2][1], 9.0);
  EXPECT_EQ(e->points[2][2], 7.0);
  EXPECT_EQ(e->dimensionFlags, 0x80);
  EXPECT_STREQ(e->userText, "<>");
  EXPECT_EQ(e->rotation, 0.25);
  EXPECT_EQ(e->horizontalDirection, 0.5);
  EXPECT_EQ(e->attachment, r2000 ? 5 : 0);
  EXPECT_EQ(e->measurement, r2000 ? 42.5 : 0.0);
  EXPECT_EQ(e->obliqueAngle, (c.kind == 21 || c.kind == 22) ? 0.125 : 0.0);
  EXPECT_EQ(e->dimensionRotation, c.kind == 21 ? 0.375 : 0.0);
  EXPECT_EQ(e->leaderLength, (c.kind == 25 || c.kind == 26) ? 3.5 : 0.0);
  EXPECT_EQ(e->ordinateX, c.kind == 20 ? 1 : 0);
  EXPECT_EQ(HandleValue(e->style), 0x31u);
  EXPECT_EQ(HandleValue(e->block), 0x32u);
}

const DimensionCase kDimensionCases[] = {
    {20, {10, 13, 14}},         {21, {13, 14, 10}},     {22, {13, 14, 10}},
    {23, {10, 13, 14, 15}},     {24, {16, 13, 14, 15, 10}},
    {25, {10, 15}},             {26, {15, 10}},
};
INSTANTIATE_TEST_SUITE_P(Kinds, DimensionKinds,
                         ::testing::Combine(::testing::ValuesIn(kDimensionCases), ::testing::Bool()));

// A control-point spline: 4 points, no weights; the fourth `offset` off the
// plane z = 0 of the first three (whose normal has length 1).
BitWriter ControlSpline(bool r2000, double offset, const std::vector<double>& knots) {
  BitWriter d;
  ByteBL(d, 1);  // scenario: control points
  ByteBL(d, 3);  // degree
  d.Bit(0);      // rational
  d.Bit(0);      // closed
  d.Bit(0);      // periodic
  d.BD(1e-10);   // knot tolerance
  d.BD(1e-7);    // control tolerance
  if (r2000) {
    d.BitsN(1, 2);
    d.RC(unsigned(knots.size()));
    d.BitsN(1, 2);
    d.RC(4);
  } else {
    d.BL(int32_t(knots.size()));
    d.BL(4);
  }
  d.Bit(0);  // no weights
  for (double k : knots) d.BD(k);
  d.P3(0, 0, 0);
  d.P3(1, 0, 0);
  d.P3(0, 1, 0);
  d.P3(1, 1, offset);
  return d;
}

class SplinePlane : public ::testing::TestWithParam<bool> {};

TEST_P(SplinePlane, PlanarWithinOneMillionth) {
  const bool r2000 = GetParam();
  const std::vector<double> knots = {0, 0, 0, 0, 1, 1, 1, 1};
  struct {
    double offset;
    int16_t flags;
  } cases[] = {{2e-6, 0}, {5e-7, 8}, {0.0, 8}};
  for (auto& c : cases) {
    Read x;
    x.bytes = Entity(r2000, 36, ControlSpline(r2000, c.offset, knots), BitWriter());
    ASSERT_NO_FATAL_FAILURE(ReadEntity(x, r2000));
    EXPECT_FALSE(x.failed);
    EXPECT_TRUE(x.dataEndedAtHandles);
    auto* s = static_cast<SplineEntity*>(x.entity);
    EXPECT_EQ(s->TypeCode(), 18);
    EXPECT_EQ(s->flags, c.flags) << c.offset;
    EXPECT_EQ(s->kind, 1);
    EXPECT_EQ(s->degree, 3);
    ASSERT_EQ(s->knotCount, 8);
    EXPECT_EQ(s->knots[4], 1.0);
    ASSERT_EQ(s->controlCount, 4);
    EXPECT_EQ(s->controlPoints[9], 1.0);
    EXPECT_EQ(s->controlPoints[11], c.offset);
    EXPECT_EQ(s->weighted, 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s->weights[i], 1.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, SplinePlane, ::testing::Bool());

// Fit points: the R2000 form marks a fit curve that ends where it begins as
// closed and periodic; the R13 form does not.
TEST(SplineObject, ClosedFitCurveOnlyInR2000) {
  const double pts[5][3] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}};
  for (bool r2000 : {false, true}) {
    BitWriter d;
    ByteBL(d, 2);
    ByteBL(d, 3);
    d.BD(0.001);  // fit tolerance
    d.P3(1, 0, 0);
    d.P3(0, -1, 0);
    d.BitsN(1, 2);  // CL of one byte
    d.RC(5);
    for (auto& p : pts) d.P3(p[0], p[1], p[2]);
    Read x;
    x.bytes = Entity(r2000, 36, d, BitWriter());
    ASSERT_NO_FATAL_FAILURE(ReadEntity(x, r2000));
    EXPECT_TRUE(x.dataEndedAtHandles);
    auto* s = static_cast<SplineEntity*>(x.entity);
    EXPECT_EQ(s->flags, r2000 ? 3 | 8 : 8) << r2000;
    EXPECT_EQ(s->fitTolerance, 0.001);
    EXPECT_EQ(s->endTangent[1], -1.0);
    ASSERT_EQ(s->fitCount, 5);
    EXPECT_EQ(s->fitPoints[7], 2.0);
    EXPECT_EQ(s->controlCount, 0);
  }
}

TEST(SplineTests, LinearAndClosedByThePoints) {
  double line[4][3] = {{0, 0, 0}, {1, 1, 0}, {3, 3, 0}, {0, 0, 0}};
  SplineEntity s;
  s.kind = 1;
  s.controlCount = 4;
  s.controlPoints = &line[0][0];
  // A point equal to the first passes the line test.
  EXPECT_TRUE(SplineIsLinear(s));
  line[3][0] = line[3][1] = -1;  // behind the first point
  EXPECT_FALSE(SplineIsLinear(s));
  EXPECT_TRUE(SplineIsPlanar(s));
  s.controlCount = 2;
  EXPECT_TRUE(SplineIsLinear(s));
  s.controlCount = -3;  // counts as none
  EXPECT_FALSE(SplineIsLinear(s));
  EXPECT_TRUE(SplineIsPlanar(s));
  // A closed fit curve needs more than three fit points.
  double ring[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}};
  SplineEntity f;
  f.kind = 2;
  f.fitCount = 4;
  f.fitPoints = &ring[0][0];
  EXPECT_TRUE(SplineIsClosedFitCurve(f));
  ring[2][0] = 0.0;
  ring[2][1] = 0.0;
  f.fitCount = 3;
  EXPECT_FALSE(SplineIsClosedFitCurve(f));
}

TEST(SplineObject, CountBeyondTheObjectFailsWithoutArrays) {
  BitWriter d;
  ByteBL(d, 2);
  ByteBL(d, 3);
  d.BD(0.0);
  d.P3(0, 0, 0);
  d.P3(0, 0, 0);
  d.BitsN(0, 2);  // CL of four bytes
  d.RL(50000000);
  d.P3(1, 2, 3);
  Read x;
  x.bytes = Entity(true, 36, d, BitWriter());
  ASSERT_NO_FATAL_FAILURE(ReadEntity(x, true));
  EXPECT_TRUE(x.failed);
  auto* s = static_cast<SplineEntity*>(x.entity);
  EXPECT_EQ(s->fitCount, 0);
  EXPECT_EQ(s->fitPoints, nullptr);
}

TEST(MtextObject, R2000ValuesAndStyle) {
  BitWriter d, own;
  d.P3(1, 2, 3);
  d.P3(0, 0, 1);
  d.P3(1, 0, 0);
  d.BD(40.0);   // reference width
  d.BD(2.5);    // height
  d.BS(5);      // attachment
  d.BS(1);      // drawing direction
  d.BD(12.0);   // character width
  d.BD(7.5);    // vertical height
  d.T("{\\fArial;two}\\Plines");
  d.BS(2);      // line spacing style
  d.BD(1.5);
  d.Bit(1);
  own.H(5, 0x11);
  Read x;
  x.bytes = Entity(true, 44, d, own);
  ASSERT_NO_FATAL_FAILURE(ReadEntity(x, true));
  EXPECT_FALSE(x.failed);
  EXPECT_TRUE(x.dataEndedAtHandles);
  auto* m = static_cast<MtextEntity*>(x.entity);
  EXPECT_EQ(m->TypeCode(), 21);
  EXPECT_EQ(m->insertion[2], 3.0);
  EXPECT_EQ(m->xAxis[0], 1.0);
  EXPECT_EQ(m->referenceWidth, 40.0);
  EXPECT_EQ(m->height, 2.5);
  EXPECT_EQ(m->attachment, 5);
  EXPECT_EQ(m->drawingDirection, 1);
  EXPECT_EQ(m->characterWidth, 12.0);
  EXPECT_EQ(m->verticalHeight, 7.5);
  EXPECT_STREQ(m->text, "{\\fArial;two}\\Plines");
  EXPECT_EQ(m->spacingStyle, 2);
  EXPECT_EQ(m->spacingFactor, 1.5);
  EXPECT_EQ(m->r2000Value, 1);
  EXPECT_EQ(HandleValue(m->style), 0x11u);
}

TEST(LwpolylineObject, R2000PointsAgainstThePreviousAndBulges) {
  BitWriter d;
  d.BS(512 | 16 | 8);  // closed, bulges, elevation
  d.BD(2.0);           // elevation
  d.BL(3);
  d.BL(3);             // bulges
  d.RD(10.0);
  d.RD(20.0);
  d.BitsN(0, 2);       // DD 00: the previous value
  d.BitsN(0, 2);
  DD(d, 11.0, 10.0);
  DD(d, 25.0, 20.0);
  d.BD(0.0);
  d.BD(1.0);
  d.BD(-0.5);
  Read x;
  x.bytes = Entity(true, 77, d, BitWriter());
  ASSERT_NO_FATAL_FAILURE(ReadEntity(x, true));
  EXPECT_FALSE(x.failed);
  EXPECT_TRUE(x.dataEndedAtHandles);
  auto* p = static_cast<LwpolylineEntity*>(x.entity);
  EXPECT_EQ(p->TypeCode(), 25);
  EXPECT_EQ(p->flags, 512 | 16 | 8);
  EXPECT_EQ(p->elevation, 2.0);
  ASSERT_EQ(p->vertexCount, 3);
  const double want[] = {10, 20, 10, 20, 11, 25};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(p->vertices[i], want[i]) << i;
  ASSERT_EQ(p->bulgeCount, 3);
  EXPECT_EQ(p->bulges[2], -0.5);
  EXPECT_EQ(p->widthCount, 0);
  EXPECT_EQ(p->startWidths, nullptr);
}

TEST(LwpolylineObject, R13RawPointsWidthsAndPlinegenCode) {
  BitWriter d;
  d.BitsN(3, 2);  // BS code 11: plinegen (256)
  d.BL(2);
  Read x0;
  // 256 alone: no widths; then a second object with widths.
  d.RD(1.0);
  d.RD(2.0);
  d.RD(3.0);
  d.RD(4.0);
  x0.bytes = Entity(false, 77, d, BitWriter());
  ASSERT_NO_FATAL_FAILURE(ReadEntity(x0, false));
  EXPECT_TRUE(x0.dataEndedAtHandles);
  auto* p0 = static_cast<LwpolylineEntity*>(x0.entity);
  EXPECT_EQ(p0->flags, 256);
  ASSERT_EQ(p0->vertexCount, 2);
  EXPECT_EQ(p0->vertices[3], 4.0);

  BitWriter w;
  w.BS(32 | 4 | 2);
  w.BD(0.5);  // constant width
  w.BD(3.0);  // thickness
  w.BL(2);
  w.BL(2);    // widths
  w.RD(0.0);
  w.RD(0.0);
  w.RD(5.0);
  w.RD(0.0);
  w.BD(1.0);
  w.BD(2.0);
  w.BD(3.0);
  w.BD(4.0);
  Read x;
  x.bytes = Entity(false, 77, w, BitWriter());
  ASSERT_NO_FATAL_FAILURE(ReadEntity(x, false));
  EXPECT_FALSE(x.failed);
  EXPECT_TRUE(x.dataEndedAtHandles);
  auto* p = static_cast<LwpolylineEntity*>(x.entity);
  EXPECT_EQ(p->constantWidth, 0.5);
  EXPECT_EQ(p->thickness, 3.0);
  EXPECT_EQ(p->vertices[2], 5.0);
  ASSERT_EQ(p->widthCount, 2);
  EXPECT_EQ(p->startWidths[1], 3.0);
  EXPECT_EQ(p->endWidths[1], 4.0);
  EXPECT_EQ(p->bulgeCount, 0);
}

TEST(LwpolylineObject, PointCountBeyondTheObjectFails) {
  for (bool r2000 : {false, true}) {
    BitWriter d;
    d.BS(0);
    d.BL(1000000);
    d.RD(1.0);
    d.RD(2.0);
    Read x;
    x.bytes = Entity(r2000, 77, d, BitWriter());
    ASSERT_NO_FATAL_FAILURE(ReadEntity(x, r2000));
    EXPECT_TRUE(x.failed);
    auto* p = static_cast<LwpolylineEntity*>(x.entity);
    EXPECT_EQ(p->vertexCount, 0);
    EXPECT_EQ(p->vertices, nullptr);
  }
}

}  // namespace
