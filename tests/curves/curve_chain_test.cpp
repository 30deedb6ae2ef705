// Chaining curves by their end points, polylines from chains, evaluation
// by kind, sampling and list boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "curve_test_util.h"

namespace {

using CurveChainTest = CurveMemoryTest;

// CurveListFree calls this with the elements as void pointers, so freeing a list with it also
// releases the curves. Where another list has taken the curves over, the emptied list is released
// with CurveListDelete instead.
void DestroyCurve(void* c) { CurveDestroy(static_cast<Curve*>(c)); }

Curve* Line(double x0, double y0, double x1, double y1) {
  CurvePoint a = P(x0, y0), b = P(x1, y1);
  return CurveLine(&a, &b);
}

// Turns a list into the 1-based positions of its curves in the vector, matched by pointer. A curve
// that is not in the vector adds nothing, so a foreign element shows up as a result that is too
// short.
std::vector<int> Order(const CurveList* list, const std::vector<Curve*>& curves) {
  std::vector<int> out;
  for (CurveListNode* n = CurveListHead(list); n; n = CurveNodeNext(n))
    for (size_t i = 0; i < curves.size(); ++i)
      if (CurveNodeData(n) == curves[i]) out.push_back(static_cast<int>(i) + 1);
  return out;
}

TEST_F(CurveChainTest, FourLinesChainInEndPointOrder) {
  std::vector<Curve*> c = {Line(0, 0, 1, 0), Line(2, 0, 3, 0), Line(1, 0, 2, 0), Line(3, 0, 4, 0)};
  CurveList* src = CurveListNew();
  for (Curve* k : c) CurveListAppend(src, k);
  // The outputs start from values the call must not leave, so the checks for 0 and null prove that
  // both were written.
  double gap = -1;
  void* before = V(1);
  int nodes = g_nCurveNodesLive;
  CurveList* chain = CurveChainByEndpoints(src, CurveStartPointOf, CurveEndPointOf, false, nullptr,
                                           &gap, &before, nullptr);
  ASSERT_NE(chain, nullptr);
  // Curve 1 ends at (1, 0) where 3 starts, 3 ends at (2, 0) where 2 starts, and 2 ends at (3, 0)
  // where 4 starts.
  EXPECT_EQ(Order(chain, c), (std::vector<int>{1, 3, 2, 4}));
  EXPECT_EQ(gap, 0);
  EXPECT_EQ(before, nullptr);
  EXPECT_EQ(CurveListCount(src), 0);  // the source was emptied
  EXPECT_EQ(g_nCurveNodesLive, nodes);  // nodes were moved, not copied
  ExpectListValid(chain);
  CurveListFree(chain, DestroyCurve);
  CurveListDelete(src);
}

TEST_F(CurveChainTest, ReversedLineIsAttachedByItsEnd) {
  std::vector<Curve*> c = {Line(0, 0, 1, 0), Line(3, 0, 2, 0), Line(2, 0, 1, 0)};
  CurveList* list = CurveListNew();
  for (Curve* k : c) CurveListAppend(list, k);
  ASSERT_EQ(CurveChainList(list, CurveStartPointOf, CurveEndPointOf, false, list), list);
  // Curve 3 meets the end of curve 1 with its own end, which leaves its start at (2, 0) free for
  // the end of curve 2.
  EXPECT_EQ(Order(list, c), (std::vector<int>{1, 3, 2}));
  // The curves themselves are not reversed.
  EXPECT_EQ(static_cast<CurveLineData*>(c[2]->m_pData)->m_ptStart.m_dX, 2);
  // With the direction kept a curve is placed only by its own start and end:
  // one whose end meets the chain's start goes in front.
  std::vector<Curve*> d = {Line(1, 0, 2, 0), Line(0, 0, 1, 0), Line(2, 0, 3, 0)};
  CurveList* kept = CurveListNew();
  for (Curve* k : d) CurveListAppend(kept, k);
  CurveList* out = CurveChainList(kept, CurveStartPointOf, CurveEndPointOf, true, nullptr);
  // d[1] ends at (1, 0), the start of d[0], and goes in front; d[2] starts at (2, 0), the end of
  // d[0], and goes behind.
  EXPECT_EQ(Order(out, d), (std::vector<int>{2, 1, 3}));
  CurveListFree(out, DestroyCurve);
  CurveListDelete(kept);
  CurveListFree(list, DestroyCurve);
}

TEST_F(CurveChainTest, LargestGapAndTheElementBeforeIt) {
  std::vector<Curve*> c = {Line(0, 0, 1, 0), Line(6, 0, 7, 0)};
  CurveList* list = CurveListNew();
  for (Curve* k : c) CurveListAppend(list, k);
  void *before = nullptr, *after = nullptr;
  EXPECT_DOUBLE_EQ(CurveChainGap(list, CurveStartPointOf, CurveEndPointOf, &before, &after), 5);
  EXPECT_EQ(before, c[0]);
  EXPECT_EQ(after, c[1]);
  EXPECT_EQ(Order(list, c), (std::vector<int>{1, 2}));  // the source is not changed
  double gap;
  CurveChainByEndpoints(list, CurveStartPointOf, CurveEndPointOf, false, list, &gap, nullptr, nullptr);
  EXPECT_DOUBLE_EQ(gap, 5);
  CurveListFree(list, DestroyCurve);
}

TEST_F(CurveChainTest, PolylinesFromChains) {
  // Each line is x0, y0, x1, y1. The expected vertex counts follow the order of the resulting
  // polylines, one entry per polyline.
  struct Case {
    std::vector<std::vector<double>> lines;
    int polylines;
    std::vector<int> vertices;
  };
  // Three joined lines share two joints and give 4 vertices. In the second case the step from (1,
  // 1) to (5, 5) exceeds the tolerance, so a new polyline starts there.
  const Case cases[] = {
      {{{0, 0, 1, 0}, {2, 0, 1, 0}, {2, 0, 2, 3}}, 1, {4}},
      {{{0, 0, 1, 0}, {1, 0, 1, 1}, {5, 5, 6, 5}, {6, 5, 6, 7}}, 2, {3, 3}},
      {{{1, 0, 0, 0}, {1, 0, 2, 0}}, 1, {3}},  // the first segment is turned round
  };
  for (const Case& cs : cases) {
    CurveList* list = CurveListNew();
    for (const auto& l : cs.lines) CurveListAppend(list, Line(l[0], l[1], l[2], l[3]));
    CurveList* polys = CurvePolylinesFromChain(list, 1e-9, nullptr);
    ASSERT_EQ(CurveListCount(polys), cs.polylines);
    int i = 0;
    for (CurveListNode* n = CurveListHead(polys); n; n = CurveNodeNext(n), ++i)
      EXPECT_EQ(CurvePolylineVertexCount(static_cast<Curve*>(CurveNodeData(n))), cs.vertices[i]);
    // The single form returns only the first polyline: 3 vertices in the second case. The source
    // list still owns its lines after both calls and is freed on its own.
    Curve* one = CurvePolylineFromChain(list, 1e-9);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(CurvePolylineVertexCount(one), cs.vertices[0]);
    CurveDestroy(one);
    CurveListFree(polys, DestroyCurve);
    CurveListFree(list, DestroyCurve);
  }
  CurveList* empty = CurveListNew();
  // With nothing to chain the single form returns null, while the plural form returns an empty
  // list that still has to be deleted.
  EXPECT_EQ(CurvePolylineFromChain(empty, 1), nullptr);
  CurveList* none = CurvePolylinesFromChain(empty, 1, nullptr);
  EXPECT_EQ(CurveListCount(none), 0);
  CurveListDelete(none);
  CurveListDelete(empty);
}

TEST_F(CurveChainTest, PolylineFromArcsKeepsTheirBulges) {
  CurvePoint a = P(0, 0), b = P(2, 0), c = P(4, 0);
  CurveList* list = CurveListNew();
  CurveListAppend(list, CurveArcFromBulge(&c, &b, -1));  // given from its far end
  CurveListAppend(list, CurveArcFromBulge(&a, &b, 1));
  Curve* poly = CurvePolylineFromChain(list, 1e-9);
  // The chain starts at (4, 0), the start of the first arc, and runs through the shared point (2,
  // 0) to (0, 0). The second arc is travelled backwards, which turns its bulge from 1 to -1.
  ASSERT_EQ(CurvePolylineVertexCount(poly), 3);
  auto* d = static_cast<CurvePolylineData*>(poly->m_pData);
  EXPECT_EQ(d->m_pVertices[0].m_dX, 4);
  EXPECT_EQ(d->m_pVertices[0].m_dBulge, -1);
  EXPECT_EQ(d->m_pVertices[1].m_dBulge, -1);  // joined by its end: negated
  EXPECT_EQ(d->m_pVertices[2].m_dX, 0);
  CurveDestroy(poly);
  CurveListFree(list, DestroyCurve);
}

TEST_F(CurveChainTest, EvaluationByKind) {
  CurvePoint a = P(0, 0), b = P(2, 0);
  Curve* line = CurveLine(&a, &b);
  Curve* arc = CurveArcFromBulge(&a, &b, 1);
  CurvePoint pts[] = {P(0, 0), P(1, 0), P(1, 1)};
  Curve* poly = CurvePolylineFromPointArray(pts, 3);
  // A polyline parameter holds the segment in its whole part and the position in its fraction: 1.5
  // is the middle of the segment from (1, 0) to (1, 1).
  double half = 0.5, t15 = 1.5;
  CurvePoint p, tan;
  ASSERT_TRUE(CurveEvaluate(line, &half, &p, &tan));
  EXPECT_EQ(p.m_dX, 1);
  EXPECT_EQ(tan.m_dX, 2);
  ASSERT_TRUE(CurvePointAt(arc, &half, &p));
  // Bulge 1 is a counter-clockwise half circle, so going from (0, 0) to (2, 0) it passes below the
  // chord, through (1, -1).
  EXPECT_NEAR(p.m_dY, -1, 1e-15);
  ASSERT_TRUE(CurvePointAt(poly, &t15, &p));
  EXPECT_EQ(p.m_dY, 0.5);
  EXPECT_NEAR(CurveTangentAngleAt(poly, &t15), 3.14159265358979323846 / 2, 1e-15);
  EXPECT_NEAR(CurveEndTangentAngle(arc), 3.14159265358979323846 / 2, 1e-15);
  CurvePoint s, e;
  ASSERT_TRUE(CurveStartPoint(poly, &s));
  ASSERT_TRUE(CurveEndPointTangent(poly, &e, &tan));
  EXPECT_EQ(e.m_dY, 1);
  EXPECT_EQ(tan.m_dY, 1);
  // The offset of the half circle (counter-clockwise) by 1 has radius 2.
  CurvePoint off[3];
  ASSERT_TRUE(CurveOffsetDerivatives(arc, &half, 2, 1, off));
  EXPECT_NEAR(off[0].m_dY, -2, 1e-12);
  ASSERT_TRUE(CurveOffsetPoint(line, &half, 1, &p));
  EXPECT_NEAR(p.m_dY, -1, 1e-15);  // right of the direction of travel
  // This copy shares m_pData with the line, so only the line is destroyed at the end.
  Curve bogus = *line;
  bogus.m_nKind = 3;
  CurvePoint untouched = P(-7, -7);
  EXPECT_FALSE(CurveEvaluateDerivatives(&bogus, &half, 0, &untouched));
  EXPECT_EQ(untouched.m_dX, -7);
  EXPECT_FALSE(CurveEvaluate(&bogus, &half, &untouched, nullptr));
  EXPECT_EQ(CurveTangentAngleAt(&bogus, &half), 0);
  CurveDestroy(line);
  CurveDestroy(arc);
  CurveDestroy(poly);
}

TEST_F(CurveChainTest, SamplingAtEqualSteps) {
  CurvePoint a = P(0, 0), b = P(4, 0);
  Curve* line = CurveLine(&a, &b);
  CurvePoint pts[5], t0, t1;
  ASSERT_TRUE(CurveSamplePoints(line, nullptr, nullptr, 5, pts, &t0, &t1));
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(pts[i].m_dX, i);
  EXPECT_EQ(t0.m_dX, 4);
  double from = 0.25, to = 0.75;
  ASSERT_TRUE(CurveSamplePoints(line, &from, &to, 2, pts, nullptr, nullptr));
  EXPECT_EQ(pts[0].m_dX, 1);
  EXPECT_EQ(pts[1].m_dX, 3);
  EXPECT_FALSE(CurveSamplePoints(line, nullptr, nullptr, 1, pts, nullptr, nullptr));
  CurvePoint c = P(1, 1), in = P(1, 0), out = P(0, 1);
  Curve* corner = CurveCorner(&c, &in, &out);
  EXPECT_TRUE(CurveSamplePoints(corner, nullptr, nullptr, 2, pts, &t0, &t1));
  EXPECT_EQ(t0.m_dX, 1);  // the incoming direction at 0
  EXPECT_EQ(t1.m_dY, 1);  // the outgoing one at 1
  EXPECT_TRUE(CurveSamplePoints(corner, nullptr, nullptr, 3, pts, nullptr, nullptr));
  CurveDestroy(line);
  CurveDestroy(corner);
}

TEST_F(CurveChainTest, ListBoxes) {
  CurveList* list = CurveListNew();
  CurveBox box{0, 0, 0, 0};
  EXPECT_FALSE(CurveListBox(list, &box));
  EXPECT_FALSE(CurveListBoxUnion(list, &box));
  CurveListAppend(list, Line(1, 1, 2, 3));
  CurveListAppend(list, Line(-1, 0, 0, 1));
  ASSERT_TRUE(CurveListBox(list, &box));
  EXPECT_EQ(box.m_dMinX, -1);
  EXPECT_EQ(box.m_dMaxY, 3);
  // The union form extends the box passed in: the low x of -1 comes from the list, the high x of 6
  // from the box itself.
  CurveBox grow{5, 5, 6, 6};
  ASSERT_TRUE(CurveListBoxUnion(list, &grow));
  EXPECT_EQ(grow.m_dMinX, -1);
  EXPECT_EQ(grow.m_dMaxX, 6);
  CurveListFree(list, DestroyCurve);
}

}  // namespace
