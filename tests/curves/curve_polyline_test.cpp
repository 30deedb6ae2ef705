// Polyline curves: the counters, building, exploding, appends, trims, the
// walk over further blocks and failed appends.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "curve_test_util.h"

namespace {

using CurvePolylineTest = CurveMemoryTest;

// Casts the untyped list data back to a curve, so that CurveListFree can release the exploded
// curves together with the list that holds them.
void DestroyCurve(void* c) { CurveDestroy(static_cast<Curve*>(c)); }

CurvePoint At(const Curve* c, double t) {
  // The -99 values make a failed evaluation stand out in the comparisons that follow, since
  // EXPECT_TRUE records the failure but still lets the function return.
  CurvePoint p{-99, -99};
  EXPECT_TRUE(CurvePointAt(c, &t, &p)) << t;
  return p;
}

// With n points appended to the first vertex, m_dT1 is n, m_nInfo is n - 1 (the index of the last
// segment) and there are n + 1 vertices. A single vertex therefore starts at 0 and -1.
TEST_F(CurvePolylineTest, CountersFollowTheVertices) {
  CurvePoint p0 = P(0, 0);
  Curve* c = CurvePolylineBegin(&p0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->m_nKind, CURVE_KIND_POLYLINE);
  EXPECT_EQ(c->m_dT1, 0);
  EXPECT_EQ(c->m_nInfo, -1);
  EXPECT_EQ(static_cast<CurvePolylineData*>(c->m_pData)->m_nCapacity, 10);
  const CurvePoint pts[] = {P(3, 0), P(3, 4), P(-1, 4), P(-1, 1), P(2, 2)};
  int n = 0;
  for (const CurvePoint& p : pts) {
    ASSERT_EQ(CurvePolylineAddPoint(c, &p), c);
    ++n;
    EXPECT_EQ(c->m_dT1, n);
    EXPECT_EQ(c->m_nInfo, n - 1);
  }
  EXPECT_EQ(c->m_box.m_dMinX, -1);
  EXPECT_EQ(c->m_box.m_dMaxY, 4);
  // The last vertex (2, 2) differs from the first, so closing appends the start once more. After
  // five points the counters go from 5 and 4 to 6 and 5, and the vertex count becomes 7.
  ASSERT_EQ(CurvePolylineClose(c), c);
  EXPECT_EQ(c->m_dT1, n + 1);
  EXPECT_EQ(c->m_nInfo, n);
  EXPECT_EQ(CurvePolylineVertexCount(c), n + 2);
  CurvePoint last = At(c, c->m_dT1);
  EXPECT_EQ(last.m_dX, 0);
  EXPECT_EQ(last.m_dY, 0);
  EXPECT_TRUE(CurveIsClosed(c));
  CurveDestroy(c);
}

// The refusals differ by return type: null where a curve is expected, 0 for the counts. Trim is
// the exception and hands back the curve itself, untouched.
TEST_F(CurvePolylineTest, PolylineOperationsRefuseOtherKinds) {
  CurvePoint a = P(0, 0), b = P(1, 0);
  Curve* line = CurveLine(&a, &b);
  Curve* arc = CurveArcFromBulge(&a, &b, 0.5);
  for (Curve* c : {line, arc}) {
    // This copies the Curve struct alone. The later memcmp thus covers the counters, the box and
    // the payload pointer, but not what the pointer leads to.
    Curve before = *c;
    EXPECT_EQ(CurvePolylineAddPoint(c, &b), nullptr);
    EXPECT_EQ(CurvePolylineClose(c), nullptr);
    EXPECT_EQ(CurvePolylineVertexCount(c), 0);
    EXPECT_EQ(CurvePolylineSegmentCurve(c, 0), nullptr);
    EXPECT_EQ(CurvePolylineTrim(c, nullptr, nullptr), c);
    EXPECT_EQ(std::memcmp(&before, c, sizeof before), 0);
    EXPECT_EQ(CurveSelfIntersectionCount(c, nullptr), 0);
  }
  CurveDestroy(line);
  CurveDestroy(arc);
}

TEST_F(CurvePolylineTest, FromPointArrayAndSegmentCurves) {
  CurvePoint pts[] = {P(0, 0), P(4, 0), P(4, 3)};
  Curve* c = CurvePolylineFromPointArray(pts, 3);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->m_dT1, 2);
  EXPECT_EQ(c->m_nInfo, 1);
  EXPECT_EQ(c->m_box.m_dMaxX, 4);
  EXPECT_EQ(c->m_box.m_dMaxY, 3);
  for (int i = 0; i < 2; ++i) {
    Curve* s = CurvePolylineSegmentCurve(c, i);
    ASSERT_NE(s, nullptr) << i;
    EXPECT_EQ(s->m_nKind, CURVE_KIND_LINE);
    CurveDestroy(s);
  }
  // Three vertices make two segments with indices 0 and 1, so index 2 is already past the end.
  EXPECT_EQ(CurvePolylineSegmentCurve(c, 2), nullptr);
  // A polyline used only up to 1.5: its last segment curve ends at 0.5.
  c->m_dT1 = 1.5;
  Curve* s = CurvePolylineSegmentCurve(c, 1);
  EXPECT_DOUBLE_EQ(s->m_dT1, 0.5);
  EXPECT_EQ(s->m_nInfo, 1);
  CurveDestroy(s);
  CurveDestroy(c);
}

TEST_F(CurvePolylineTest, ExplodeGivesLinesAndArcs) {
  CurvePoint a = P(0, 0), b = P(2, 0), e = P(4, 0);
  Curve* c = CurvePolylineBegin(&a);
  CurvePolylineAddPoint(c, &b);
  // The chord from (2, 0) to (4, 0) has length 2. A bulge of 1 means a sweep of 4·atan(1) = π, so
  // the radius is half the chord, 1.
  ASSERT_NE(CurvePolylineAddSegment(c, &b, &e, 1.0, 1e-9), nullptr);  // a half circle
  CurveList* list = CurvePolylineExplode(c, nullptr);
  ASSERT_EQ(CurveListCount(list), 2);
  auto* first = static_cast<Curve*>(CurveListFirstData(list));
  auto* second = static_cast<Curve*>(CurveListLastData(list));
  EXPECT_EQ(first->m_nKind, CURVE_KIND_LINE);
  EXPECT_EQ(second->m_nKind, CURVE_KIND_ARC);
  double r;
  ASSERT_TRUE(CurveArcRadius(second, &r));
  EXPECT_DOUBLE_EQ(r, 1);
  CurveListFree(list, DestroyCurve);
  // Explode into a given list and with failing allocations.
  long live = CurveAllocLiveBlocks();
  int n = ForEachAllocationFailure([&](int) {
    CurveList* l = CurvePolylineExplode(c, nullptr);
    bool ok = l != nullptr;
    CurveListFree(l, DestroyCurve);
    EXPECT_EQ(CurveAllocLiveBlocks(), live);
    return ok;
  });
  EXPECT_GE(n, 1);
  CurveDestroy(c);
}

TEST_F(CurvePolylineTest, AddSegmentJoinsByEitherEnd) {
  CurvePoint a = P(0, 0), b = P(1, 0), c2 = P(1, 1), far = P(9, 9);
  Curve* c = CurvePolylineBegin(&a);
  CurvePolylineAddPoint(c, &b);
  // Joined by its end: the start is appended with the bulge negated.
  ASSERT_NE(CurvePolylineAddSegment(c, &c2, &b, 0.4, 1e-9), nullptr);
  auto* d = static_cast<CurvePolylineData*>(c->m_pData);
  EXPECT_EQ(d->m_pVertices[2].m_dY, 1);
  EXPECT_EQ(d->m_pVertices[1].m_dBulge, -0.4);
  EXPECT_EQ(c->m_dT1, 2);
  // Neither end of the segment lies within the tolerance of an end of the polyline, so nothing is
  // appended and the counter stays at 2.
  EXPECT_EQ(CurvePolylineAddSegment(c, &far, &far, 0, 1e-9), nullptr);
  EXPECT_EQ(c->m_dT1, 2);
  CurveDestroy(c);
  // A polyline of two vertices whose first vertex meets the segment is
  // turned round first.
  Curve* t = CurvePolylineBegin(&a);
  CurvePolylineAddPoint(t, &b);
  CurvePoint below = P(0, -1);
  // The vertices (0, 0), (1, 0) become (1, 0), (0, 0) before (0, -1) is appended. Without the turn
  // the segment would start at the wrong end of the chain.
  ASSERT_NE(CurvePolylineAddSegment(t, &a, &below, 0, 1e-9), nullptr);
  auto* td = static_cast<CurvePolylineData*>(t->m_pData);
  EXPECT_EQ(td->m_pVertices[0].m_dX, 1);
  EXPECT_EQ(td->m_pVertices[2].m_dY, -1);
  CurveDestroy(t);
}

TEST_F(CurvePolylineTest, ArcAppendsAndBoxes) {
  CurvePoint a = P(0, 0), b = P(2, 0), top = P(3, 1), e = P(4, 0);
  Curve* c = CurvePolylineBegin(&a);
  CurvePolylineAddPoint(c, &b);
  // The half circle from (2, 0) through (3, 1) to (4, 0) has its centre at (3, 0) and radius 1.
  // Its top is no vertex, so a box grown by end points alone would miss it.
  ASSERT_NE(CurvePolylineAddArcThrough(c, &top, &e), nullptr);
  EXPECT_NEAR(c->m_box.m_dMaxY, 1, 1e-12);  // the box grew by the arc's top
  EXPECT_EQ(c->m_dT1, 2);
  CurvePoint centre = P(4, 2), e2 = P(6, 2);
  // From (4, 0) around (4, 2) to (6, 2) is a counter-clockwise quarter of radius 2. It becomes
  // segment 2, which is queried further down.
  ASSERT_NE(CurvePolylineAddArcCenter(c, &centre, &e2), nullptr);
  CurvePoint e3 = P(2, 2);
  // The previous arc arrives at (6, 2) heading straight up, so the tangent arc to (2, 2) stays on
  // the same circle around (4, 2) and reaches y = 4.
  ASSERT_NE(CurvePolylineAddTangentArc(c, &e3), nullptr);
  EXPECT_NEAR(c->m_box.m_dMaxY, 4, 1e-12);
  CurvePoint side = P(7, 0);
  ASSERT_NE(CurvePolylineAddTangentLine(c, &side), nullptr);
  CurvePoint tangent = P(1, 0), e4 = P(5, -3);
  ASSERT_NE(CurvePolylineAddArcStartTangent(c, &e4, &tangent), nullptr);
  EXPECT_EQ(c->m_dT1, 6);
  EXPECT_EQ(c->m_nInfo, 5);
  // Keeps the box that grew append by append, because CurveUpdateBox overwrites it with one
  // computed afresh. The two have to agree.
  CurveBox box = c->m_box;
  CurveUpdateBox(c);
  EXPECT_NEAR(box.m_dMinY, c->m_box.m_dMinY, 1e-12);
  EXPECT_NEAR(box.m_dMaxX, c->m_box.m_dMaxX, 1e-12);
  // A failed arc append leaves the curve as it was.
  CurvePoint same = e4;
  Curve before = *c;
  EXPECT_EQ(CurvePolylineAddArcStartTangent(c, &same, &tangent), nullptr);
  EXPECT_EQ(c->m_dT1, before.m_dT1);
  EXPECT_EQ(c->m_nInfo, before.m_nInfo);
  uint8_t isArc = 9;
  CurvePoint cc, end;
  double r, a0, sw;
  int dir;
  ASSERT_TRUE(CurvePolylineSegmentArc(c, 2, &isArc, &cc, &end, &r, &a0, &sw, &dir));
  EXPECT_EQ(isArc, 1);
  EXPECT_NEAR(cc.m_dX, 4, 1e-12);
  EXPECT_NEAR(sw, kPi / 2, 1e-12);
  // A straight segment is still a successful query: the call returns true and reports the kind
  // through isArc. False is kept for an index out of range, such as 6 with segments 0 to 5.
  ASSERT_TRUE(CurvePolylineSegmentArc(c, 0, &isArc, &cc, &end, &r, &a0, &sw, &dir));
  EXPECT_EQ(isArc, 0);
  EXPECT_FALSE(CurvePolylineSegmentArc(c, 6, &isArc, &cc, &end, &r, &a0, &sw, &dir));
  CurvePoint s0, e0;
  double bulge;
  ASSERT_TRUE(CurvePolylineSegmentGeometry(c, 1, &s0, &e0, &bulge));
  EXPECT_EQ(s0.m_dX, 2);
  EXPECT_FALSE(CurvePolylineSegmentGeometry(c, -1, &s0, &e0, &bulge));
  CurveDestroy(c);
}

TEST_F(CurvePolylineTest, DropLastPoint) {
  CurvePoint a = P(0, 0), b = P(1, 0);
  Curve* c = CurvePolylineBegin(&a);
  CurvePolylineAddPoint(c, &b);
  // Dropping undoes one append, counters included, back to the state after CurvePolylineBegin. The
  // sole remaining vertex cannot be dropped, so the second call returns null.
  ASSERT_EQ(CurvePolylineDropLastPoint(c), c);
  EXPECT_EQ(c->m_dT1, 0);
  EXPECT_EQ(c->m_nInfo, -1);
  EXPECT_EQ(CurvePolylineVertexCount(c), 1);
  EXPECT_EQ(CurvePolylineDropLastPoint(c), nullptr);
  CurveDestroy(c);
}

TEST_F(CurvePolylineTest, TrimMakesPiecesThatContinueTheChain) {
  CurvePoint pts[] = {P(0, 0), P(1, 0), P(2, 0), P(3, 0)};
  Curve* c = CurvePolylineFromPointArray(pts, 4);
  double t0 = 0.5, t1 = 2.5;
  // The cut ends become vertices of their own: 0.5, 1, 2 and 2.5 on the x axis. The result is
  // renumbered from 0, so three segments cover 0 to 3 and the old parameter 2.5 is now 3.
  ASSERT_EQ(CurvePolylineTrim(c, &t0, &t1), c);
  EXPECT_EQ(c->m_dT0, 0);
  EXPECT_EQ(c->m_dT1, 3);
  EXPECT_EQ(c->m_nInfo, 2);
  EXPECT_DOUBLE_EQ(At(c, 0).m_dX, 0.5);
  EXPECT_DOUBLE_EQ(At(c, 3).m_dX, 2.5);
  CurveDestroy(c);
}

// A payload of a first block and two pieces, as sub-ranges make them.
CurvePolylineData* ThreeBlocks() {
  // The first block covers parameters 0 to 2, the first piece 2 to 3 and the second piece 3 to 5.
  CurvePolylineData* d = CurvePolylineDataNew(nullptr, 3);
  CurvePoint a = P(0, 0), b = P(2, 0), c = P(2, 2);
  CurvePolylineAppend(d, &a, 0);
  CurvePolylineAppend(d, &b, 0);
  CurvePolylineAppend(d, &c, 0);
  d->m_pPieces = CurveListNew();
  CurvePolylineData* p1 = CurvePolylineDataNew(nullptr, 2);
  CurvePoint e = P(0, 2);
  // Each piece repeats the last vertex of the block before it as its own first vertex. This keeps
  // the chain connected, and the repeated vertex must not be counted twice.
  CurvePolylineAppend(p1, &c, 0);
  // The bulge passed here belongs to the segment that ends at the appended point. Running left
  // from (2, 2) to (0, 2) with bulge 1, the arc passes through (1, 3).
  CurvePolylineAppend(p1, &e, 1.0);  // a half circle above
  CurveListAppend(d->m_pPieces, p1);
  CurvePolylineData* p2 = CurvePolylineDataNew(nullptr, 3);
  CurvePoint f = P(0, 1), g = P(1, 1);
  CurvePolylineAppend(p2, &e, 0);
  CurvePolylineAppend(p2, &f, 0);
  CurvePolylineAppend(p2, &g, 0);
  CurveListAppend(d->m_pPieces, p2);
  return d;
}

TEST_F(CurvePolylineTest, PayloadWalksOverPieces) {
  CurvePolylineData* d = ThreeBlocks();
  // The blocks hold 3, 2 and 3 vertices, but the first vertex of each piece is a repeat, which
  // leaves 6.
  EXPECT_EQ(CurvePolylineDataVertexCount(d), 3 + 1 + 2);
  CurvePoint p, t;
  ASSERT_TRUE(CurvePolylineDataPointTangent(d, 2.5, &p, &t));  // on the half circle
  EXPECT_NEAR(p.m_dX, 1, 1e-12);
  EXPECT_NEAR(p.m_dY, 3, 1e-12);
  CurvePoint out[2];
  // Parameter 4.5 is halfway from (0, 1) to (1, 1). Order 1 writes the point and one derivative,
  // so out needs two entries.
  ASSERT_TRUE(CurvePolylineDataEval(d, 4.5, 1, out));
  EXPECT_NEAR(out[0].m_dX, 0.5, 1e-12);
  EXPECT_NEAR(out[0].m_dY, 1, 1e-12);
  EXPECT_FALSE(CurvePolylineDataEval(d, -1, 0, out));
  EXPECT_EQ(out[0].m_dX, 0);  // evaluated at 0 all the same
  EXPECT_NEAR(CurvePolylineDataCurvatureAt(d, 2.5), 1, 1e-12);
  EXPECT_NEAR(CurvePolylineDataLength(d, 0, 5), 2 + 2 + kPi + 1 + 1, 1e-12);
  EXPECT_NEAR(CurvePolylineDataLength(d, 1, 4.5), 1 + 2 + kPi + 0.5, 1e-12);
  CurveBox box;
  ASSERT_TRUE(CurvePolylineDataBox(d, 0, 5, &box));
  EXPECT_NEAR(box.m_dMaxY, 3, 1e-12);
  ASSERT_TRUE(CurvePolylineDataBox(d, 3.2, 5, &box));  // starts at (0, 1.8) on the last piece
  EXPECT_NEAR(box.m_dMaxY, 1.8, 1e-12);
  EXPECT_NEAR(box.m_dMaxX, 1, 1e-12);
  // Segment 2 is the first one of the first piece, so the index has to carry over from the first
  // block. The bulge sits at position 2 of the five values, between the end points.
  const CurveSegment* seg = CurvePolylineDataSegment(d, 2);
  ASSERT_NE(seg, nullptr);
  EXPECT_EQ(seg[2], 1.0);
  EXPECT_EQ(CurvePolylineDataSegment(d, 5), nullptr);
  CurvePoint s, e;
  ASSERT_TRUE(CurvePolylineDataStartPoint(d, &s));
  ASSERT_TRUE(CurvePolylineDataEndPoint(d, &e));
  EXPECT_EQ(e.m_dX, 1);
  EXPECT_FALSE(CurvePolylineDataIsClosed(d));
  CurveList* ext = CurveListNew();
  // Axis 1 is y. Corners are not reported even where y turns round there; the extreme has to lie
  // inside an arc.
  EXPECT_EQ(CurvePolylineDataAxisExtremes(d, 0, 5, 1, ext), 1);  // the top of the half circle
  EXPECT_NEAR(static_cast<CurveExtremum*>(CurveListFirstData(ext))->m_dParam, 2.5, 1e-12);
  CurveListFree(ext, CurveFree);
  CurvePoint q = P(0.8, 1.2);
  double tq, best = 1;
  // The foot on the last segment is (0.8, 1), at distance 0.2, which gives 4 + 0.8. The segment
  // along x = 0 is 0.8 away and falls outside the limit of 0.5.
  ASSERT_TRUE(CurvePolylineDataParamNear(d, 0, 5, &q, 0.5, &tq, &best));
  EXPECT_NEAR(tq, 4.8, 1e-12);
  ASSERT_TRUE(CurvePolylineDataParamOfPoint(d, 0, 5, &q, &tq, &p));
  CurvePolylineData* copy = CurvePolylineDataDeepCopy(d);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(CurvePolylineDataVertexCount(copy), 6);
  EXPECT_NE(CurveListFirstData(copy->m_pPieces), CurveListFirstData(d->m_pPieces));
  // The cut gives (2, 1), (2, 2), (0, 2), (0, 1) and (0.5, 1): five vertices over the new range 0
  // to 4.
  CurvePolylineData* sub = CurvePolylineDataSub(d, 1.5, 4.5);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(CurvePolylineDataVertexCount(sub), 5);
  EXPECT_NEAR(CurvePolylineDataLength(sub, 0, 4), CurvePolylineDataLength(d, 1.5, 4.5), 1e-12);
  ASSERT_NE(CurvePolylineDataClose(copy), nullptr);
  EXPECT_TRUE(CurvePolylineDataIsClosed(copy));
  CurvePolylineDataDestroy(copy);
  CurvePolylineDataDestroy(sub);
  long live = CurveAllocLiveBlocks();
  // The unary plus turns each lambda into a plain function pointer, which gives both list entries
  // the same type.
  for (auto op : {+[](CurvePolylineData* x) { return CurvePolylineDataDeepCopy(x); },
                  +[](CurvePolylineData* x) { return CurvePolylineDataSub(x, 0.5, 4.5); }}) {
    int n = ForEachAllocationFailure([&](int) {
      CurvePolylineData* r = op(d);
      CurvePolylineDataDestroy(r);
      EXPECT_EQ(CurveAllocLiveBlocks(), live);
      return r != nullptr;
    });
    EXPECT_GE(n, 2);
  }
  CurvePolylineDataDestroy(d);
}

TEST_F(CurvePolylineTest, PolylineCurveOverPiecesExplodes) {
  Curve* c = CurvePolylineNew(1, 0);
  ASSERT_NE(c, nullptr);
  // The payload made by CurvePolylineNew must be destroyed before its pointer is overwritten, or
  // its block would leak. The new payload then belongs to the curve and goes with CurveDestroy.
  CurvePolylineDataDestroy(static_cast<CurvePolylineData*>(c->m_pData));
  c->m_pData = ThreeBlocks();
  // Swapping the payload does not touch the counters, so they are set by hand for five segments
  // before the box is recomputed from them.
  c->m_dT1 = 5;
  c->m_nInfo = 4;
  CurveUpdateBox(c);
  EXPECT_NEAR(c->m_box.m_dMaxY, 3, 1e-12);
  CurveList* list = CurvePolylineExplode(c, nullptr);
  ASSERT_EQ(CurveListCount(list), 5);
  int arcs = 0;
  for (CurveListNode* n = CurveListHead(list); n; n = CurveNodeNext(n))
    arcs += static_cast<Curve*>(CurveNodeData(n))->m_nKind == CURVE_KIND_ARC;
  EXPECT_EQ(arcs, 1);
  CurveListFree(list, DestroyCurve);
  CurveDestroy(c);
}

}  // namespace

namespace {

TEST_F(CurvePolylineTest, FailedAppendsLeaveTheCurveAsItWas) {
  CurvePoint p = P(0, 0);
  Curve* c = CurvePolylineBeginCap(&p, 2);
  CurvePoint q = P(1, 0);
  ASSERT_NE(CurvePolylineAddPoint(c, &q), nullptr);  // the block is full now
  Curve before = *c;
  CurvePoint r = P(1, 1);
  // From here the next allocation fails. The block holds two vertices and is full, so both the
  // append and the close need memory for a third one.
  CurveAllocFailAfter(0);
  EXPECT_EQ(CurvePolylineAddPoint(c, &r), nullptr);
  EXPECT_EQ(CurvePolylineClose(c), nullptr);
  CurveAllocFailAfter(-1);
  EXPECT_EQ(c->m_dT1, before.m_dT1);
  EXPECT_EQ(c->m_nInfo, before.m_nInfo);
  // Had the box grown before the allocation was tried, (1, 1) would have raised its upper edge
  // from 0 to 1.
  EXPECT_EQ(std::memcmp(&c->m_box, &before.m_box, sizeof before.m_box), 0);
  EXPECT_EQ(CurvePolylineVertexCount(c), 2);
  ASSERT_NE(CurvePolylineAddPoint(c, &r), nullptr);  // and it still works afterwards
  ASSERT_NE(CurvePolylineClose(c), nullptr);
  EXPECT_EQ(CurvePolylineVertexCount(c), 4);
  EXPECT_TRUE(CurveIsClosed(c));
  CurveDestroy(c);
}

}  // namespace
