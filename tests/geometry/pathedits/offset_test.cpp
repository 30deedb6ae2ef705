// The parallel of a path: inner and outer squares, the side of a fixed
// offset, the side-only test and arcs that shrink away.
#include <cmath>

#include "pathedits_fixture.h"

namespace vorplex {
namespace {

constexpr double kPos = 5.0;  // micro-inch; the 1.5707 turn moves corners by less

TEST_F(PathEditTest, SquareInnerAndOuterParallel) {
  struct Case {
    bool ccw;
    int mode;
    double lo, hi;
  } cases[] = {{true, 1, 10000, 90000}, {true, 2, -10000, 110000}, {false, 1, 10000, 90000},
               {false, 2, -10000, 110000}};
  for (const Case& c : cases) {
    COrvaneBeam* sq = Square(0, 0, 100000, c.ccw);
    const int before = ObjectCount();
    COrvaneBeam* r = doc->OffsetContour(sq, 10000.0, c.mode, 0, false);
    ASSERT_NE(r, nullptr) << c.ccw << " " << c.mode;
    // One object more: the other side's parallel is gone again.
    EXPECT_EQ(ObjectCount(), before + 1);
    EXPECT_EQ(doc->m_listBeams.GetTail(), r);
    EXPECT_TRUE(doc->m_listBeams.Contains(sq));
    const Box b = VertexBox(r);
    EXPECT_NEAR(b.x0, c.lo, kPos);
    EXPECT_NEAR(b.y0, c.lo, kPos);
    EXPECT_NEAR(b.x1, c.hi, kPos);
    EXPECT_NEAR(b.y1, c.hi, kPos);
    EXPECT_EQ(r->m_nDcode, 10);
    EXPECT_EQ(r->m_nLayer, 1);
    EXPECT_TRUE(doc->IsPolylineClosed(r));
    EXPECT_EQ(r->m_nVertices, 5);
    // The source is unchanged.
    EXPECT_EQ(V(sq, 2).x, 100000.0);
    EXPECT_EQ(V(sq, 2).y, 100000.0);
  }
}

TEST_F(PathEditTest, FixedSideIsLeftOrRightOfTravel) {
  // Counter-clockwise: the left is the inside.
  struct Case {
    bool ccw;
    int side;
    double lo;
  } cases[] = {{true, 1, 10000}, {true, -1, -10000}, {false, 1, -10000}, {false, -1, 10000}};
  for (const Case& c : cases) {
    COrvaneBeam* sq = Square(0, 0, 100000, c.ccw);
    const int before = ObjectCount();
    COrvaneBeam* r = doc->OffsetContour(sq, 10000.0, 0, c.side, false);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(ObjectCount(), before + 1);
    EXPECT_NEAR(VertexBox(r).x0, c.lo, kPos) << c.ccw << " " << c.side;
  }
  COrvaneBeam* sq = Square(0, 0, 100000, true);
  const int before = ObjectCount();
  EXPECT_EQ(doc->OffsetContour(sq, 10000.0, 0, 0, false), nullptr);
  EXPECT_EQ(doc->OffsetContour(sq, 10000.0, 0, 2, false), nullptr);
  EXPECT_EQ(ObjectCount(), before);
}

TEST_F(PathEditTest, SideOnlyStoresTheSideAndKeepsNothing) {
  struct Case {
    bool ccw;
    int mode;
    int side;
  } cases[] = {{true, 1, 1}, {false, 1, -1}, {true, 2, -1}, {false, 2, 1}};
  for (const Case& c : cases) {
    COrvaneBeam* sq = Square(0, 0, 100000, c.ccw);
    doc->m_nOffsetSide = 0;
    const int before = ObjectCount();
    EXPECT_EQ(doc->OffsetContour(sq, 10000.0, c.mode, 0, true), nullptr);
    EXPECT_EQ(ObjectCount(), before);
    EXPECT_EQ(doc->m_listBeams.GetTail(), sq);
    EXPECT_EQ(doc->m_nOffsetSide, c.side) << c.ccw << " " << c.mode;
  }
}

TEST_F(PathEditTest, InwardOffsetTooLargeGivesNothing) {
  // A 10-mil square shrunk by 6 mils turns inside out: its box is no
  // longer inside the outline, so neither side qualifies as the inner one.
  COrvaneBeam* sq = Square(0, 0, 10000, true);
  const int before = ObjectCount();
  doc->m_nOffsetSide = 7;
  EXPECT_EQ(doc->OffsetContour(sq, 60000.0, 1, 0, false), nullptr);
  EXPECT_EQ(doc->OffsetContour(sq, 60000.0, 1, 0, true), nullptr);
  EXPECT_EQ(doc->m_nOffsetSide, 7);
  EXPECT_EQ(ObjectCount(), before);
}

// An open path: a line, a half circle of radius 5,000 about (10,000,
// 5,000) counter-clockwise, a line back.  Its left side is toward the
// arc's centre.
COrvaneBeam* Hairpin(COrvaneDoc& d) {
  ContourSegment s[3];
  s[0].m_nKind = 0, s[0].m_dX1 = 0, s[0].m_dY1 = 0, s[0].m_dX2 = 10000, s[0].m_dY2 = 0;
  s[1].m_nKind = 1, s[1].m_dX1 = 10000, s[1].m_dY1 = 5000, s[1].m_dRadius = 5000;
  s[1].m_dStartAngle = -1.5707963267948966 + 6.283185307179586, s[1].m_dEndAngle = 1.5707963267948966;
  s[1].m_dBulge = 1.0, s[1].m_bCcw = 1;
  s[2].m_nKind = 0, s[2].m_dX1 = 10000, s[2].m_dY1 = 10000, s[2].m_dX2 = 0, s[2].m_dY2 = 10000;
  return d.RebuildFromSegments(s, 3, 10, 1);
}

TEST_F(PathEditTest, ArcShrunkBelowTheLimitIsLeftOut) {
  COrvaneBeam* p = Hairpin(*doc);
  ASSERT_NE(p, nullptr);
  ASSERT_GT(CountFlag(p, 1), 0);
  // Radius 1,000 left: the arc stays.
  COrvaneBeam* kept = doc->OffsetContour(p, 4000.0, 0, 1, false);
  ASSERT_NE(kept, nullptr);
  EXPECT_GT(CountFlag(kept, 1), 0);
  // Radius 40 left: the arc is dropped and the two lines, 80 apart, meet
  // within the joint tolerance.
  COrvaneBeam* dropped = doc->OffsetContour(p, 4960.0, 0, 1, false);
  ASSERT_NE(dropped, nullptr);
  EXPECT_EQ(CountFlag(dropped, 1), 0);
  EXPECT_EQ(CountFlag(dropped, 2), 0);
  EXPECT_NEAR(VertexBox(dropped).y0, 4960.0, kPos);
  EXPECT_NEAR(VertexBox(dropped).y1, 10000.0 - 4960.0, kPos);
  // The right side grows the arc to 9,960.
  COrvaneBeam* grown = doc->OffsetContour(p, 4960.0, 0, -1, false);
  ASSERT_NE(grown, nullptr);
  EXPECT_NEAR(VertexBox(grown).x1, 10000.0 + 9960.0, 50.0);
}

TEST_F(PathEditTest, OffsetOfNothingIsNull) {
  EXPECT_EQ(doc->OffsetContour(nullptr, 1000.0, 1, 0, false), nullptr);
  COrvaneBeam* f = Flash(10, 0, 0);
  EXPECT_EQ(doc->OffsetContour(f, 1000.0, 1, 0, false), nullptr);
}

}  // namespace
}  // namespace vorplex
