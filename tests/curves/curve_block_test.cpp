// Polyline vertex blocks: growth, segments by parameter, evaluation, boxes,
// appends, subranges, nearest points, extremes and allocation failures.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "curve_test_util.h"

namespace {

using CurveBlockTest = CurveMemoryTest;

// A block holding the given vertices (x, y, bulge of the segment after it).
CurvePolylineData* MakeBlock(std::initializer_list<CurveVertex> vertices) {
  // Builds a block by writing the vertex array directly, without using the append functions under
  // test. The result of the allocation is not checked, so call it only while allocations are not
  // being made to fail. The caller frees the block.
  int n = static_cast<int>(vertices.size());
  CurvePolylineData* b = CurvePolylineDataNew(nullptr, n);
  int i = 0;
  for (const CurveVertex& v : vertices) {
    b->m_pVertices[i].m_dX = v.m_dX;
    b->m_pVertices[i].m_dY = v.m_dY;
    // A bulge belongs to the segment after its vertex, so the one given for the last vertex is
    // ignored.
    if (i < n - 1) b->m_pVertices[i].m_dBulge = v.m_dBulge;
    ++i;
  }
  // A new block has room for n vertices but a count of zero, so the count is set once they are
  // filled in.
  b->m_nCount = n;
  return b;
}

std::vector<CurvePoint> Points(const CurvePolylineData* b) {
  // Copies the coordinates, so the result stays valid when the block grows or is freed.
  std::vector<CurvePoint> out;
  for (int i = 0; i < b->m_nCount; ++i) out.push_back(P(b->m_pVertices[i].m_dX, b->m_pVertices[i].m_dY));
  return out;
}

TEST_F(CurveBlockTest, NewBlockAndGrowthByTenSpare) {
  CurvePolylineData* b = CurvePolylineDataNew(nullptr, 10);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(CurvePolylineCapacity(b), 10);
  EXPECT_EQ(CurvePolylineCount(b), 0);
  EXPECT_EQ(b->m_pPieces, nullptr);
  for (int i = 0; i < 10; ++i) {
    CurvePoint p = P(i, i * i);
    ASSERT_NE(CurvePolylineAppendPoint(b, &p), nullptr);
  }
  EXPECT_EQ(CurvePolylineCapacity(b), 10);
  CurvePoint p = P(10, 100);
  ASSERT_NE(CurvePolylineAppendPoint(b, &p), nullptr);
  // The eleventh point does not fit, and the block grows to the 11 needed plus 10 spare.
  EXPECT_EQ(CurvePolylineCapacity(b), 21);
  EXPECT_EQ(CurvePolylineCount(b), 11);
  // Growth has to carry the old vertices over; y = i * i makes a lost or shifted one show.
  for (int i = 0; i < 11; ++i) EXPECT_EQ(b->m_pVertices[i].m_dY, i * i);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(b->m_pVertices[i].m_dBulge, 0);
  CurvePolylineDataFree(b);
  CurvePolylineDataFree(nullptr);
  // Capacity zero still gives a block, just without a vertex array, and it is freed like the
  // others.
  CurvePolylineData* none = CurvePolylineDataNew(nullptr, 0);
  EXPECT_EQ(none->m_pVertices, nullptr);
  CurvePolylineDataFree(none);
}

// A parameter put in, and the return value, segment and rewritten parameter expected back.
struct SegmentAtCase {
  double t;
  bool result;
  int segment;
  double tOut;
};

class SegmentAtTest : public CurveMemoryTest, public ::testing::WithParamInterface<SegmentAtCase> {};

TEST_P(SegmentAtTest, ParameterToSegment) {
  CurvePolylineData* b = MakeBlock({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  double t = GetParam().t;
  // A value no case expects, so a segment index left unwritten is noticed.
  int seg = -5;
  EXPECT_EQ(CurvePolylineSegmentAt(b, &t, &seg), GetParam().result);
  EXPECT_EQ(seg, GetParam().segment);
  EXPECT_DOUBLE_EQ(t, GetParam().tOut);
  CurvePolylineDataFree(b);
}

// Two segments cover parameters 0 to 2. A shared vertex belongs to the segment it ends, so 1.0 is
// in segment 0. Below the start the parameter becomes 0. Beyond the end it becomes the excess over
// 2: 2.5 gives 0.5 and still succeeds, 3.5 gives 1.5 and fails.
INSTANTIATE_TEST_SUITE_P(Curve, SegmentAtTest,
                         ::testing::Values(SegmentAtCase{2.0, true, 1, 2.0},   // local 1
                                           SegmentAtCase{1.0, true, 0, 1.0},   // local 1
                                           SegmentAtCase{0.0, true, 0, 0.0},
                                           SegmentAtCase{1.5, true, 1, 1.5},
                                           SegmentAtCase{-1.5, true, 0, 0.0},
                                           SegmentAtCase{2.5, true, 1, 0.5},   // beyond the end
                                           SegmentAtCase{3.5, false, 1, 1.5}));

TEST_F(CurveBlockTest, EvaluationWithinTheBlock) {
  CurvePolylineData* one = MakeBlock({{3, 4, 0}});
  // Filled with nines, so the zeros expected for a lone vertex must have been written by the call.
  CurvePoint d[3] = {P(9, 9), P(9, 9), P(9, 9)};
  ASSERT_TRUE(CurvePolylineDerivatives(one, 0.7, 2, d));
  EXPECT_EQ(d[0].m_dX, 3);
  EXPECT_EQ(d[0].m_dY, 4);
  EXPECT_EQ(d[1].m_dX, 0);
  EXPECT_EQ(d[2].m_dY, 0);

  CurvePolylineData* b = MakeBlock({{0, 0, 0}, {2, 0, 1}, {4, 0, 0}});  // line, then half circle
  CurvePoint p, t;
  ASSERT_TRUE(CurvePolylinePointTangent(b, 0.5, &p, &t));
  EXPECT_DOUBLE_EQ(p.m_dX, 1);
  // A bulge is the tangent of a quarter of the arc's angle, positive for counter-clockwise. Bulge
  // 1 from (2, 0) to (4, 0) is thus a half circle of radius 1 through (3, -1).
  ASSERT_TRUE(CurvePolylinePointTangent(b, 1.5, &p, &t));
  EXPECT_NEAR(p.m_dX, 3, 1e-15);
  EXPECT_NEAR(p.m_dY, -1, 1e-15);
  ASSERT_TRUE(CurvePolylinePointTangent(b, 2.0, &p, nullptr));
  EXPECT_NEAR(p.m_dX, 4, 1e-15);
  EXPECT_FALSE(CurvePolylinePointTangent(b, 2.5, &p, nullptr));
  double k;
  ASSERT_TRUE(CurvePolylineCurvature(b, 1.2, &k));
  // Curvature is one over the radius, which is 1 here.
  EXPECT_NEAR(k, 1, 1e-15);
  ASSERT_TRUE(CurvePolylineDerivatives(b, 1.5, 2, d));
  EXPECT_NEAR(d[0].m_dY, -1, 1e-15);
  EXPECT_NEAR(CurvePolylineLength(b, 0, 2, 0), 2 + kPi, 1e-12);
  EXPECT_NEAR(CurvePolylineLength(b, 0.5, 1.5, 0), 1 + kPi / 2, 1e-12);
  // The last argument is the parameter at which the block starts, so 10.5 to 11.5 covers the same
  // piece as 0.5 to 1.5.
  EXPECT_NEAR(CurvePolylineLength(b, 10.5, 11.5, 10), 1 + kPi / 2, 1e-12);  // with an offset
  CurvePolylineDataFree(one);
  CurvePolylineDataFree(b);
}

TEST_F(CurveBlockTest, BoxesOfRanges) {
  CurvePolylineData* b = MakeBlock({{0, 0, 0}, {2, 0, 1}, {4, 0, 0}, {4, 3, 0}});
  CurveBox box;
  ASSERT_TRUE(CurvePolylineBoxRange(b, 0, 3, 0, &box));
  // The lowest point lies inside the arc and not at a vertex, so a box of the vertices alone would
  // stop at 0.
  EXPECT_NEAR(box.m_dMinY, -1, 1e-12);
  EXPECT_NEAR(box.m_dMaxY, 3, 1e-12);
  EXPECT_NEAR(box.m_dMaxX, 4, 1e-12);
  ASSERT_TRUE(CurvePolylineBoxRange(b, 0.5, 1.4, 0, &box));
  EXPECT_NEAR(box.m_dMinX, 1, 1e-12);
  EXPECT_GT(box.m_dMinY, -1 + 1e-3);  // the bottom of the half circle is at 1.5
  // With the block starting at 5 this is 0.5 to 1.5, which ends exactly at the bottom of the arc.
  ASSERT_TRUE(CurvePolylineBoxRange(b, 5.5, 6.5, 5, &box));
  EXPECT_NEAR(box.m_dMinY, -1, 1e-12);
  CurveBox grow;
  CurvePoint far = P(-5, -5);
  // The box starts as a single distant point. Extending must keep that corner and add the range,
  // where starting afresh would lose -5.
  CurveBoxInit(&grow, &far);
  ASSERT_TRUE(CurvePolylineBoxRangeExtend(b, 2, 3, 0, &grow));
  EXPECT_EQ(grow.m_dMinX, -5);
  EXPECT_NEAR(grow.m_dMaxY, 3, 1e-12);
  CurvePolylineData* empty = CurvePolylineDataNew(nullptr, 4);
  EXPECT_FALSE(CurvePolylineBoxRange(empty, 0, 1, 0, &box));
  CurvePolylineDataFree(b);
  CurvePolylineDataFree(empty);
}

TEST_F(CurveBlockTest, AppendEndsReversesALoneSegmentToContinueTheChain) {
  CurvePolylineData* b = MakeBlock({{0, 0, 0.5}, {10, 0, 0}});
  CurvePoint p = P(0, 0), q = P(0, 10);
  // The new segment starts at the block's first vertex, not its last. With one segment the block
  // can be turned round: it becomes (10, 0) to (0, 0) with the bulge negated, and (0, 10) follows.
  ASSERT_NE(CurvePolylineAppendEnds(b, &p, &q, 0.25, 1e-6), nullptr);
  std::vector<CurvePoint> pts = Points(b);
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_EQ(pts[0].m_dX, 10);
  EXPECT_EQ(pts[1].m_dX, 0);
  EXPECT_EQ(pts[2].m_dY, 10);
  EXPECT_EQ(b->m_pVertices[0].m_dBulge, -0.5);
  EXPECT_EQ(b->m_pVertices[1].m_dBulge, 0.25);
  // Joined by its end: the start is appended with the bulge negated.
  CurvePoint r = P(5, 15);
  ASSERT_NE(CurvePolylineAppendEnds(b, &r, &q, 0.1, 1e-6), nullptr);
  EXPECT_EQ(b->m_pVertices[3].m_dX, 5);
  EXPECT_EQ(b->m_pVertices[2].m_dBulge, -0.1);
  CurvePoint x = P(50, 50), y = P(60, 60);
  // Neither end touches the chain, so the call returns null and the count stays at 4.
  EXPECT_EQ(CurvePolylineAppendEnds(b, &x, &y, 0, 1e-6), nullptr);
  EXPECT_EQ(CurvePolylineCount(b), 4);
  CurvePolylineDataFree(b);
}

TEST_F(CurveBlockTest, ArcAppendsStartAtTheLastVertex) {
  CurvePolylineData* b = MakeBlock({{0, 0, 0}, {2, 0, 0}});
  CurvePoint top = P(3, 1), end = P(4, 0);
  ASSERT_NE(CurvePolylineAppendThrough(b, &top, &end), nullptr);
  // From (2, 0) over (3, 1) to (4, 0) is a half circle run clockwise, hence -1.
  EXPECT_NEAR(b->m_pVertices[1].m_dBulge, -1, 1e-15);
  CurvePoint centre = P(4, 2), end2 = P(6, 2);
  ASSERT_NE(CurvePolylineAppendAround(b, &centre, &end2), nullptr);
  EXPECT_NEAR(b->m_pVertices[2].m_dBulge, std::tan(kPi / 8), 1e-12);  // quarter, counter-clockwise
  // Leaving along the end tangent (straight up) to (4, 4): a half circle.
  CurvePoint end3 = P(2, 2);
  // The last vertex is (6, 2) and the arc ends at (2, 2), half a turn round (4, 2), so the bulge
  // is the tangent of 45 degrees.
  ASSERT_NE(CurvePolylineAppendTangentArc(b, &end3), nullptr);
  EXPECT_NEAR(b->m_pVertices[3].m_dBulge, 1, 1e-12);
  CurvePoint tangent;
  CurveSegmentEndTangent(CurvePolylineLastSegment(b), &tangent);
  EXPECT_NEAR(tangent.m_dX, 0, 1e-12);
  EXPECT_LT(tangent.m_dY, 0);
  CurvePoint side = P(7, 2);
  // The previous arc arrives at (2, 2) heading down, so the new segment lies on x = 2. The foot of
  // (7, 2) on that line is (2, 2) itself, and vertex 5 repeats vertex 4.
  ASSERT_NE(CurvePolylineAppendStraight(b, &side), nullptr);  // foot on the downward line
  EXPECT_NEAR(b->m_pVertices[5].m_dX, 2, 1e-12);
  EXPECT_NEAR(b->m_pVertices[5].m_dY, 2, 1e-12);
  CurvePoint up = P(1, 0), e4 = P(4, 4);
  ASSERT_NE(CurvePolylineAppendWithTangent(b, &e4, &up), nullptr);
  // Without a segment the call still succeeds but appends nothing, as the count of 7 below shows.
  EXPECT_NE(CurvePolylineAppendSegmentIf(b, nullptr, 1), nullptr);
  double seg[5] = {0, 0, 0.3, 9, 9};
  CurvePolylineAppendSegmentIf(b, seg, 0);
  EXPECT_EQ(CurvePolylineCount(b), 7);
  // With the flag set one vertex is added. The third number, 0.3, becomes the bulge of vertex 6,
  // which was the last one before.
  CurvePolylineAppendSegmentIf(b, seg, 1);
  EXPECT_EQ(CurvePolylineCount(b), 8);
  EXPECT_EQ(b->m_pVertices[6].m_dBulge, 0.3);
  ASSERT_NE(CurvePolylineCloseBlock(b), nullptr);
  EXPECT_TRUE(CurvePolylineIsClosed(b));
  CurvePolylineDataFree(b);
  CurvePolylineData* single = MakeBlock({{0, 0, 0}});
  // Both functions continue the direction of the last segment, and a single vertex has none.
  EXPECT_EQ(CurvePolylineAppendTangentArc(single, &end), nullptr);
  EXPECT_EQ(CurvePolylineAppendStraight(single, &end), nullptr);
  CurvePolylineDataFree(single);
}

TEST_F(CurveBlockTest, SubrangeOfAStraightThreeVertexBlock) {
  CurvePolylineData* b = MakeBlock({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  // The cut points become new end vertices and the vertex between them is kept, giving x = 0.5, 1
  // and 1.5.
  CurvePolylineData* sub = CurvePolylineSubrange(b, 0.5, 1.5, 0, nullptr);
  ASSERT_NE(sub, nullptr);
  std::vector<CurvePoint> pts = Points(sub);
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_DOUBLE_EQ(pts[0].m_dX, 0.5);
  EXPECT_DOUBLE_EQ(pts[1].m_dX, 1);
  EXPECT_DOUBLE_EQ(pts[2].m_dX, 1.5);
  CurvePolylineDataFree(sub);
  CurvePolylineData* inner = CurvePolylineSubrange(b, 1.25, 1.75, 0, nullptr);
  ASSERT_EQ(CurvePolylineCount(inner), 2);
  EXPECT_DOUBLE_EQ(inner->m_pVertices[0].m_dX, 1.25);
  EXPECT_DOUBLE_EQ(inner->m_pVertices[1].m_dX, 1.75);
  // Ranges that touch the block at no more than its end or its start give no subrange.
  EXPECT_EQ(CurvePolylineSubrange(b, 2, 3, 0, nullptr), nullptr);
  EXPECT_EQ(CurvePolylineSubrange(b, -3, 0, 0, nullptr), nullptr);
  CurvePolylineData* back = CurvePolylineSubrange(b, 1.7, 1.2, 0, nullptr);  // within one segment
  ASSERT_EQ(CurvePolylineCount(back), 2);
  EXPECT_DOUBLE_EQ(back->m_pVertices[0].m_dX, 1.7);
  EXPECT_DOUBLE_EQ(back->m_pVertices[1].m_dX, 1.2);
  CurvePolylineDataFree(back);
  // A backward range works inside one segment, but this one would cross the vertex at 1.
  EXPECT_EQ(CurvePolylineSubrange(b, 1.7, 0.2, 0, nullptr), nullptr);
  // Into a given block that must grow.
  CurvePolylineData* dest = CurvePolylineDataNew(nullptr, 1);
  // The result goes into the block passed in, which grows from one vertex to three. The same
  // pointer comes back, so there is only dest to free.
  ASSERT_EQ(CurvePolylineSubrange(b, 10, 12, 10, dest), dest);
  EXPECT_EQ(Points(dest).size(), 3u);
  EXPECT_DOUBLE_EQ(dest->m_pVertices[2].m_dX, 2);
  CurvePolylineDataFree(inner);
  CurvePolylineDataFree(dest);
  CurvePolylineDataFree(b);
}

TEST_F(CurveBlockTest, SubrangeKeepsArcsOnTheirCircles) {
  CurvePolylineData* b = MakeBlock({{0, 0, 1}, {2, 0, 0}, {2, 5, -0.5}, {6, 5, 0}});
  // Both cuts fall inside arcs, and a shortened arc needs a smaller bulge to stay on its circle.
  // Equal centres show that it does, and equal lengths that the cuts are in the right places.
  CurvePolylineData* sub = CurvePolylineSubrange(b, 0.3, 2.6, 0, nullptr);
  ASSERT_EQ(CurvePolylineCount(sub), 4);
  CurvePoint c0, c1;
  CurveSegmentCenter(CurvePolylineSegmentPtr(b, 0), &c0);
  CurveSegmentCenter(CurvePolylineSegmentPtr(sub, 0), &c1);
  EXPECT_NEAR(CurveDist(&c0, &c1), 0, 1e-12);
  CurveSegmentCenter(CurvePolylineSegmentPtr(b, 2), &c0);
  CurveSegmentCenter(CurvePolylineSegmentPtr(sub, 2), &c1);
  EXPECT_NEAR(CurveDist(&c0, &c1), 0, 1e-12);
  EXPECT_NEAR(CurvePolylineLength(sub, 0, 3, 0), CurvePolylineLength(b, 0.3, 2.6, 0), 1e-12);
  CurvePolylineDataFree(sub);
  CurvePolylineDataFree(b);
}

TEST_F(CurveBlockTest, NearestAndClosestPoints) {
  CurvePolylineData* b = MakeBlock({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  CurvePoint p = P(9, 4);
  double t = -1, best = 100;
  // With a place for the distance, the whole range is searched for the nearest point. (9, 4) is 4
  // from the first segment and 1 from the second, so the answer is 1.4.
  ASSERT_TRUE(CurvePolylineNearPoint(b, 0, 2, 0, &p, 5, &t, &best));
  EXPECT_NEAR(t, 1.4, 1e-12);  // one unit from the second segment
  EXPECT_NEAR(best, 1, 1e-12);
  EXPECT_TRUE(CurvePolylineNearPoint(b, 0, 2, 0, &p, 5, &t, nullptr));
  EXPECT_NEAR(t, 0.9, 1e-12);  // the first segment found within 5
  // Up to 0.5 the nearest point is (5, 0), about 5.66 away and outside the limit of 5.
  EXPECT_FALSE(CurvePolylineNearPoint(b, 0, 0.5, 0, &p, 5, &t, nullptr));
  CurvePoint foot;
  ASSERT_TRUE(CurvePolylineClosestPoint(b, 3, 3.95, 3, &p, &t, &foot));  // offset 3, first segment only
  EXPECT_NEAR(t, 3.9, 1e-12);
  EXPECT_NEAR(foot.m_dY, 0, 1e-12);
  ASSERT_TRUE(CurvePolylineClosestPoint(b, 0, 2, 0, &p, &t, &foot));
  EXPECT_NEAR(t, 1.4, 1e-12);
  EXPECT_NEAR(foot.m_dX, 10, 1e-12);
  CurvePolylineDataFree(b);
}

TEST_F(CurveBlockTest, ExtremesAcrossSegments) {
  CurvePolylineData* b = MakeBlock({{0, 0, 1}, {2, 0, 1}, {4, 0, 0}});  // two half circles
  CurveList* list = CurveListNew();
  // The argument before the list picks the coordinate, 1 for y and 0 for x. Both half circles
  // bulge downward, so y has one extreme in the middle of each.
  EXPECT_EQ(CurvePolylineExtremes(b, 0, 2, 0, 1, list), 2);
  auto* first = static_cast<CurveExtremum*>(CurveListFirstData(list));
  auto* second = static_cast<CurveExtremum*>(CurveListLastData(list));
  EXPECT_NEAR(first->m_dParam, 0.5, 1e-12);
  EXPECT_NEAR(first->m_dValue, -1, 1e-12);
  EXPECT_EQ(first->m_nMark, 1);
  EXPECT_NEAR(second->m_dParam, 1.5, 1e-12);
  EXPECT_EQ(second->m_nSegment, 1);
  // x has zero derivative at the shared vertex of both halves: one record.
  CurveList* xs = CurveListNew();
  int n = CurvePolylineExtremes(b, 0, 2, 0, 0, xs);
  int atVertex = 0;
  for (CurveListNode* node = CurveListHead(xs); node; node = CurveNodeNext(node))
    if (std::fabs(static_cast<CurveExtremum*>(CurveNodeData(node))->m_dParam - 1) < 1e-9) ++atVertex;
  EXPECT_EQ(atVertex, 1);
  EXPECT_EQ(n, CurveListCount(xs));
  // A failed allocation returns -1 and must leave the list as it was, with the two earlier
  // records. Passing -1 turns the failures off again.
  CurveAllocFailAfter(1);
  EXPECT_EQ(CurvePolylineExtremes(b, 0, 2, 0, 1, list), -1);
  CurveAllocFailAfter(-1);
  EXPECT_EQ(CurveListCount(list), 2);
  // The records are allocated one by one, so the list is given the function that frees them.
  CurveListFree(list, CurveFree);
  CurveListFree(xs, CurveFree);
  CurvePolylineDataFree(b);
}

TEST_F(CurveBlockTest, SmallOperations) {
  CurvePolylineData* b = MakeBlock({{0, 0, 0.5}, {1, 0, 0}, {1, 1, 0}});
  int index = 1;
  EXPECT_EQ(CurvePolylineSegmentByIndex(b, &index), CurvePolylineSegmentPtr(b, 1));
  index = 5;
  EXPECT_EQ(CurvePolylineSegmentByIndex(b, &index), nullptr);
  // An index beyond the end is changed to the vertex count, here 3.
  EXPECT_EQ(index, 3);
  index = -1;
  EXPECT_EQ(CurvePolylineSegmentByIndex(b, &index), nullptr);
  EXPECT_EQ(CurvePolylineLastSegment(b), CurvePolylineSegmentPtr(b, 1));
  CurvePoint p;
  ASSERT_TRUE(CurvePolylineLastPoint(b, &p));
  EXPECT_EQ(p.m_dY, 1);
  CurvePoint q = P(7, 8);
  // Only the position of the first vertex changes; the clone below still shows its bulge of 0.5.
  CurvePolylineSetFirst(b, &q);
  EXPECT_EQ(CurvePolylineFirstVertex(b)->m_dX, 7);
  CurvePolylineData* clone = CurvePolylineDataClone(b);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->m_nCount, 3);
  EXPECT_EQ(clone->m_pVertices[0].m_dBulge, 0.5);
  EXPECT_EQ(clone->m_pVertices[2].m_dY, 1);
  EXPECT_EQ(CurvePolylineRemoveLast(clone), clone);
  EXPECT_EQ(CurvePolylineRemoveLast(clone), clone);
  // Null here means that the last vertex is gone, not that the call failed. The block itself
  // remains and is filled again below.
  EXPECT_EQ(CurvePolylineRemoveLast(clone), nullptr);
  EXPECT_EQ(CurvePolylineCount(clone), 0);
  EXPECT_FALSE(CurvePolylineFirstPoint(clone, &p));
  CurvePolylineData* one = MakeBlock({{1, 1, 0}});
  EXPECT_EQ(CurvePolylineRemoveLast(one), nullptr);
  CurvePoint pts[3] = {P(1, 2), P(3, 4), P(5, 6)};
  // The emptied clone still has room for three vertices.
  ASSERT_NE(CurvePolylineFromPoints(pts, 3, clone), nullptr);
  EXPECT_EQ(clone->m_nCount, 0);  // the count is the caller's to set
  CurvePolylineDataSetCount(clone, 3);
  EXPECT_EQ(clone->m_pVertices[1].m_dBulge, 0);
  EXPECT_FALSE(CurvePolylineIsClosed(clone));
  CurvePolylineDataFree(clone);
  CurvePolylineDataFree(one);
  CurvePolylineDataFree(b);
}

TEST_F(CurveBlockTest, AllocationFailuresOfBlockOperationsLeakNothing) {
  // Blocks in use before an operation; each run must return to this number whether it succeeds or
  // fails.
  long live = CurveAllocLiveBlocks();
  // Runs the operation with allocation failures injected and compares the live blocks after each
  // run. The final count must be at least 1, or the operation never met a failure and proved
  // nothing.
  auto check = [&](const char* name, auto op) {
    int n = ForEachAllocationFailure([&](int) {
      bool ok = op();
      EXPECT_EQ(CurveAllocLiveBlocks(), live) << name;
      return ok;
    });
    EXPECT_GE(n, 1) << name;
  };
  check("new", [] {
    CurvePolylineData* b = CurvePolylineDataNew(nullptr, 5);
    if (!b) return false;
    CurvePolylineDataFree(b);
    return true;
  });
  check("grow by appending", [] {
    CurvePolylineData* b = CurvePolylineDataNew(nullptr, 2);
    if (!b) return false;
    bool ok = true;
    // Thirty points starting from room for two force the block to grow more than once, so failures
    // at later growths are covered too.
    for (int i = 0; i < 30 && ok; ++i) {
      CurvePoint p = P(i, 0);
      int before = b->m_nCount;
      ok = CurvePolylineAppendPoint(b, &p) != nullptr;
      if (!ok) {
        EXPECT_EQ(b->m_nCount, before);  // the block is unchanged and still valid
      }
    }
    if (!ok) {
      // The x of a point equals its index, so the last vertex shows that the old contents
      // survived. The first two appends need no growth, so the block is not empty here.
      EXPECT_EQ(b->m_pVertices[b->m_nCount - 1].m_dX, b->m_nCount - 1);
    }
    CurvePolylineDataFree(b);
    return ok;
  });
  CurvePolylineData* src = MakeBlock({{0, 0, 0.2}, {1, 0, 0}, {2, 1, -0.3}, {3, 3, 0}});
  // The source block stays alive during the checks that follow, so the base is counted again. The
  // lambda holds live by reference and sees the new value.
  live = CurveAllocLiveBlocks();
  check("clone", [&] {
    CurvePolylineData* c = CurvePolylineDataClone(src);
    if (!c) return false;
    CurvePolylineDataFree(c);
    return true;
  });
  check("subrange", [&] {
    CurvePolylineData* c = CurvePolylineSubrange(src, 0.5, 2.5, 0, nullptr);
    if (!c) return false;
    CurvePolylineDataFree(c);
    return true;
  });
  check("extremes", [&] {
    CurveList* list = CurveListNew();
    if (!list) return false;
    int n = CurvePolylineExtremes(src, 0, 3, 0, 1, list);
    // Zero would be a valid result without extremes; only a negative number is a failure, and it
    // must leave no records in the list.
    if (n < 0) {
      EXPECT_EQ(CurveListCount(list), 0);
    }
    CurveListFree(list, CurveFree);
    return n >= 0;
  });
  CurvePolylineDataFree(src);
}

}  // namespace

namespace {

TEST_F(CurveBlockTest, EndParameterOfALargeBlockIsItsLastVertex) {
  // At 20,000 the base tolerance is below the spacing of doubles, so the
  // end parameter cannot be nudged back into the last segment.
  const int n = 20001;
  // Allocated at full size, so the appends need no growth.
  CurvePolylineData* b = CurvePolylineDataNew(nullptr, n);
  for (int i = 0; i < n; ++i) {
    CurvePoint p = P(i, (i % 2) * 0.5);
    ASSERT_NE(CurvePolylineAppend(b, &p, 0), nullptr);
  }
  CurvePoint d[2];
  ASSERT_TRUE(CurvePolylineDerivatives(b, n - 1, 1, d));
  // Compared exactly: the last vertex must come back as stored. Index 20,000 is even, so its y is
  // 0.
  EXPECT_EQ(d[0].m_dX, n - 1);
  EXPECT_EQ(d[0].m_dY, 0);
  EXPECT_EQ(d[1].m_dX, 1);
  // Half a parameter past the last vertex is outside, even at this size.
  EXPECT_FALSE(CurvePolylineDerivatives(b, n - 0.5, 0, d));
  // From 19998.5 to 20000: the cut point, vertex 19999 and the last vertex make three.
  CurvePolylineData* sub = CurvePolylineSubrange(b, n - 2.5, n - 1, 0, nullptr);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(CurvePolylineCount(sub), 3);
  EXPECT_EQ(sub->m_pVertices[2].m_dX, n - 1);
  CurveBox box;
  ASSERT_TRUE(CurvePolylineBoxRange(b, n - 1.5, n - 1, 0, &box));
  EXPECT_EQ(box.m_dMaxX, n - 1);
  EXPECT_NEAR(CurvePolylineLength(b, n - 2, n - 1, 0), std::hypot(1, 0.5), 1e-9);
  CurvePolylineDataFree(sub);
  CurvePolylineDataFree(b);
}

}  // namespace
