// Contour chains: exploding paths, edits, joints, offsets, bounds and
// rebuilding.
#include <algorithm>
#include <cmath>
#include <vector>

#include "queries_fixture.h"

namespace vorplex {
namespace {


class ContourTest : public QueryTest {
 protected:
  void SetUp() override {
    QueryTest::SetUp();
    doc->SetAperture(0, "Round", 100, 100, "");  // D10
  }
  static ContourSegment L(double x1 = 0, double y1 = 0, double x2 = 0, double y2 = 0) {
    ContourSegment s;
    s.m_nKind = 0;
    s.m_dX1 = x1, s.m_dY1 = y1, s.m_dX2 = x2, s.m_dY2 = y2;
    return s;
  }
  // An arc about (cx, cy) from angle a0 to a1 (radians) with the bulge of
  // a sweep of `sweep` radians (sign = sense).
  static ContourSegment A(double cx, double cy, double r, double a0, double a1, double sweep) {
    ContourSegment s;
    s.m_nKind = 1;
    s.m_dX1 = cx, s.m_dY1 = cy, s.m_dRadius = r;
    s.m_dStartAngle = a0, s.m_dEndAngle = a1;
    s.m_dBulge = std::tan(sweep / 4);
    s.m_bCcw = s.m_dBulge > 0 ? 1 : 0;
    return s;
  }
  static bool Same(const ContourSegment& a, const ContourSegment& b) {
    return a.m_nKind == b.m_nKind && a.m_dX1 == b.m_dX1 && a.m_dY1 == b.m_dY1 && a.m_dX2 == b.m_dX2 &&
           a.m_dY2 == b.m_dY2 && a.m_dStartAngle == b.m_dStartAngle && a.m_dEndAngle == b.m_dEndAngle &&
           a.m_dRadius == b.m_dRadius && a.m_dBulge == b.m_dBulge && a.m_bCcw == b.m_bCcw;
  }
  std::vector<ContourSegment> Explode(COrvaneBeam* b, int nVertex = -1, int nVertex2 = -1, int* pResult = nullptr) {
    int n = doc->SegmentCapacity(b);
    std::vector<ContourSegment> chain(static_cast<size_t>(std::max(n, 1)));
    int r = doc->ExplodeToSegments(b, chain.data(), &n, nVertex, nVertex2);
    if (pResult) *pResult = r;
    chain.resize(static_cast<size_t>(n));
    return chain;
  }
};

TEST_F(ContourTest, ShortLinesAreSkipped) {
  struct Case {
    int dx, dy;
    size_t segments;
  } cases[] = {{99, 99, 0}, {100, 0, 1}, {0, 100, 1}, {99, 0, 0}, {5000, 5000, 1}};
  for (const Case& c : cases) {
    COrvaneBeam* p = RawPath(10, {{0, 0, 0, 0}, {double(c.dx), double(c.dy), 0, 0}});
    EXPECT_EQ(Explode(p).size(), c.segments) << c.dx << "," << c.dy;
  }
}

TEST_F(ContourTest, ExplodeFindsTheSegmentOfAVertexPair) {
  // A closed square of four lines.
  COrvaneBeam* sq = Path(10, {{0, 0}, {100000, 0}, {100000, 100000}, {0, 100000}, {0, 0}});
  struct Case {
    int v1, v2, want;
  } cases[] = {{1, 2, 1}, {2, 3, 2}, {0, 4, 3}, {4, 0, 3}, {1, 3, -1}, {0, 2, 0}, {-1, -1, -1}};
  for (const Case& c : cases) {
    int r = 99;
    std::vector<ContourSegment> chain = Explode(sq, c.v1, c.v2, &r);
    EXPECT_EQ(chain.size(), 4u);
    EXPECT_EQ(r, c.want) << c.v1 << "," << c.v2;
  }
}

TEST_F(ContourTest, ExplodeArcs) {
  // A line, a counter-clockwise quarter arc about (100000, 100000), a line.
  const double b = std::tan(kPi / 8);
  COrvaneBeam* p = RawPath(10, {{0, 0, 0, 0},
                                 {100000, 0, 0, 0},
                                 {100000, 0, b, 1},
                                 {170711, 29289, b, 1},
                                 {200000, 100000, b, 2},
                                 {200000, 300000, 0, 0}});
  int r = 0;
  std::vector<ContourSegment> c = Explode(p, 3, 4, &r);
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(c[1].m_nKind, 1);
  EXPECT_NEAR(c[1].m_dX1, 100000, 1e-3);
  EXPECT_NEAR(c[1].m_dY1, 100000, 1e-3);
  EXPECT_NEAR(c[1].m_dRadius, 100000, 1e-3);
  EXPECT_NEAR(c[1].m_dStartAngle, 1.5 * kPi, 1e-9);
  EXPECT_NEAR(std::cos(c[1].m_dEndAngle), 1.0, 1e-9);
  EXPECT_EQ(c[1].m_bCcw, 1);
  EXPECT_EQ(c[2].m_nKind, 0);
  EXPECT_EQ(c[2].m_dY2, 300000);
  // An arc whose end vertex is missing ends at the last vertex, and the
  // chain never outgrows its capacity.
  COrvaneBeam* broken = RawPath(10, {{100000, 0, 0, 0}, {100000, 0, b, 1}, {170711, 29289, b, 1},
                                      {200000, 100000, b, 1}});
  std::vector<ContourSegment> d = Explode(broken);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_NEAR(std::cos(d[0].m_dEndAngle), 1.0, 1e-9);
  int one = 1;
  ContourSegment single;
  doc->ExplodeToSegments(p, &single, &one, -1, -1);
  EXPECT_EQ(one, 1);
}

TEST_F(ContourTest, ReverseTwiceIsTheIdentity) {
  std::vector<ContourSegment> c = {L(0, 0, 100000, 0), A(100000, 100000, 100000, 1.5 * kPi, 0, kPi / 2),
                                   L(200000, 100000, 200000, 300000)};
  std::vector<ContourSegment> r = c;
  ASSERT_TRUE(doc->ReverseContour(r.data(), 3));
  EXPECT_EQ(r[0].m_dX1, 200000);
  EXPECT_EQ(r[0].m_dY1, 300000);
  EXPECT_EQ(r[1].m_dStartAngle, 0);
  EXPECT_LT(r[1].m_dBulge, 0);
  EXPECT_EQ(r[1].m_bCcw, 0);
  ASSERT_TRUE(doc->ReverseContour(r.data(), 3));
  for (size_t i = 0; i < c.size(); ++i) EXPECT_TRUE(Same(r[i], c[i])) << i;
}

TEST_F(ContourTest, RebuildStartingWithAnArc) {
  std::vector<ContourSegment> c = {A(0, 0, 100000, 0, kPi / 2, kPi / 2), L(0, 100000, -100000, 100000)};
  COrvaneBeam* b = doc->RebuildFromSegments(c.data(), 2, 10, 1);
  ASSERT_NE(b, nullptr);
  const ImportVertex* v = b->m_pVertices;
  EXPECT_NEAR(v[0].m_dX, 100000, 1e-6);
  EXPECT_EQ(v[0].m_nArcFlag, 0);
  EXPECT_EQ(v[1].m_nArcFlag, 1);  // no duplicated plain start
  int k = 1;
  while (k < b->m_nVertices && v[k].m_nArcFlag != 2) ++k;
  ASSERT_LT(k + 2, b->m_nVertices);
  EXPECT_EQ(v[k + 1].m_nArcFlag, 0);  // the arc's end again, as the line's start
  EXPECT_NEAR(v[k + 1].m_dX, v[k].m_dX, 1e-9);
  EXPECT_EQ(v[b->m_nVertices - 1].m_dX, -100000);
  // Exploded again, the path gives the same two segments.
  std::vector<ContourSegment> again = Explode(b);
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(again[0].m_nKind, 1);
  EXPECT_NEAR(again[0].m_dRadius, 100000, 1.0);
  // An empty chain rebuilds to nothing.
  EXPECT_EQ(doc->RebuildFromSegments(c.data(), 0, 10, 1), nullptr);
}

TEST_F(ContourTest, JoinAtIntersections) {
  // Two lines that meet beyond their ends.
  std::vector<ContourSegment> c = {L(0, 0, 90000, 0), L(100000, 10000, 100000, 90000)};
  ASSERT_TRUE(doc->JoinSegmentsAtIntersections(c.data(), 2, false));
  EXPECT_NEAR(c[0].m_dX2, 100000, 1e-6);
  EXPECT_NEAR(c[1].m_dY1, 0, 1e-6);
  // Parallel lines: a gap of 100.0 or more fails, under 100.0 is left.
  std::vector<ContourSegment> p = {L(0, 0, 100000, 0), L(100000, 100, 200000, 100)};
  EXPECT_FALSE(doc->JoinSegmentsAtIntersections(p.data(), 2, false));
  std::vector<ContourSegment> q = {L(0, 0, 100000, 0), L(100000, 99, 200000, 99)};
  ASSERT_TRUE(doc->JoinSegmentsAtIntersections(q.data(), 2, false));
  EXPECT_EQ(q[0].m_dX2, 100000);
  EXPECT_EQ(q[1].m_dY1, 99);
  // A line and an arc: the line's end and the arc's start angle move.
  std::vector<ContourSegment> la = {L(-200000, 50000, -150000, 50000), A(0, 0, 100000, kPi / 2, 0, -kPi / 2)};
  ASSERT_TRUE(doc->JoinSegmentsAtIntersections(la.data(), 2, false));
  EXPECT_NEAR(la[0].m_dX2, -std::sqrt(100000.0 * 100000 - 50000.0 * 50000), 1e-3);
  EXPECT_NEAR(la[1].m_dStartAngle, kPi - std::asin(0.5), 1e-9);
  // Open chains never touch the joint from the last segment to the first.
  std::vector<ContourSegment> open = {L(0, 0, 100000, 0), L(100000, 0, 100000, 100000),
                                      L(100000, 100000, 5000, 100000)};
  ASSERT_TRUE(doc->JoinSegmentsAtIntersections(open.data(), 3, false));
  EXPECT_EQ(open[2].m_dX2, 5000);
  EXPECT_EQ(open[0].m_dX1, 0);
  ASSERT_TRUE(doc->SnapContourJoints(open.data(), 3, false));
  EXPECT_EQ(open[2].m_dX2, 5000);
}

TEST_F(ContourTest, SnapJoints) {
  std::vector<ContourSegment> c = {L(0, 0, 99000, 0), L(100000, 1000, 100000, 90000),
                                   A(0, 90000, 100000, 0, kPi / 2, kPi / 2)};
  ASSERT_TRUE(doc->SnapContourJoints(c.data(), 3, true));
  EXPECT_EQ(c[0].m_dX2, 100000);  // the line gives way
  EXPECT_EQ(c[0].m_dY2, 1000);
  EXPECT_NEAR(c[1].m_dY2, 90000, 1e-9);  // line then arc: the line's end moves onto the arc's start
  EXPECT_NEAR(c[1].m_dX2, 100000, 1e-6);
  EXPECT_NEAR(c[0].m_dX1, 0, 1e-6);     // arc then line: the line's start moves to the arc's end
  EXPECT_NEAR(c[0].m_dY1, 190000, 1e-6);
}

TEST_F(ContourTest, RemoveRotateAndMoveTheStart) {
  const double q = kPi / 2;
  // Square of side 100,000 with its top right corner rounded by an arc.
  std::vector<ContourSegment> c = {L(0, 0, 100000, 0), L(100000, 0, 100000, 50000),
                                   A(50000, 50000, 50000, 0, q, q), L(50000, 100000, 0, 100000),
                                   L(0, 100000, 0, 0)};
  auto segs = [&](COrvaneBeam* b) { return Explode(b); };
  COrvaneBeam* noFirst = doc->RemoveContourSegment(c.data(), 0, 5, 10, 1);
  ASSERT_NE(noFirst, nullptr);
  EXPECT_EQ(segs(noFirst).size(), 4u);
  EXPECT_EQ(noFirst->m_pVertices[0].m_dX, 100000);
  COrvaneBeam* chord = doc->RemoveContourSegment(c.data(), 2, 5, 10, 1);
  std::vector<ContourSegment> ch = segs(chord);
  ASSERT_EQ(ch.size(), 5u);
  EXPECT_EQ(ch[2].m_nKind, 0);  // the arc became its chord
  COrvaneBeam* noLine = doc->RemoveContourSegment(c.data(), 1, 5, 10, 1);
  std::vector<ContourSegment> nl = segs(noLine);
  ASSERT_EQ(nl.size(), 4u);
  EXPECT_EQ(nl[0].m_dX2, 100000);
  EXPECT_EQ(nl[0].m_dY2, 50000);  // the line before took the dropped line's end
  // The last segment is dropped even when it is an arc (no chord).
  std::vector<ContourSegment> arcLast = {L(0, 0, 100000, 0), A(100000, 50000, 50000, 1.5 * kPi, q, kPi)};
  COrvaneBeam* arcDropped = doc->RemoveContourSegment(arcLast.data(), 1, 2, 10, 1);
  ASSERT_NE(arcDropped, nullptr);
  EXPECT_EQ(arcDropped->m_nVertices, 2);
  EXPECT_EQ(arcDropped->m_pVertices[1].m_dX, 100000);
}

TEST_F(ContourTest, RotateStart) {
  std::vector<ContourSegment> c = {L(0, 0, 100000, 0), L(100000, 0, 100000, 100000), L(100000, 100000, 0, 100000),
                                   L(0, 100000, 0, 0)};
  struct Case {
    int k;
    DPoint p;
    double firstX, firstY;
  } cases[] = {
      {1, {100000, 50000}, 100000, 0},      // equally far: starts at segment k
      {1, {100000, 90000}, 100000, 100000},  // nearer the end: segment k + 1
      {3, {0, 1000}, 0, 0},                  // last segment, nearer its end: order unchanged
  };
  for (const Case& cs : cases) {
    COrvaneBeam* b = doc->RotateContourStart(c.data(), cs.k, 4, cs.p, 10, 1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_pVertices[0].m_dX, cs.firstX) << cs.k << " " << cs.p.y;
    EXPECT_EQ(b->m_pVertices[0].m_dY, cs.firstY) << cs.k << " " << cs.p.y;
    EXPECT_EQ(b->m_nVertices, 5);
  }
  std::vector<ContourSegment> m = c;
  COrvaneBeam* moved = doc->MoveContourStart(m.data(), 0, 4, DPoint(-5000, 0), 10, 1);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->m_pVertices[0].m_dX, -5000);
  EXPECT_EQ(m[0].m_dX1, -5000);
}

TEST_F(ContourTest, ClosureAndBounds) {
  std::vector<ContourSegment> circle = {A(0, 0, 50000, 0.3, 0.3, 2 * kPi)};
  EXPECT_TRUE(doc->IsContourClosed(circle.data(), 1, 1.0));
  std::vector<ContourSegment> lineArc = {L(50000, 0, 100000, 0), A(0, 0, 50000, kPi / 2, 0, -kPi / 2)};
  EXPECT_TRUE(doc->IsContourClosed(lineArc.data(), 2, 1.0));  // compares with the arc's end (50000, 0)
  lineArc[0].m_dX1 = 49000;
  EXPECT_FALSE(doc->IsContourClosed(lineArc.data(), 2, 100.0));

  EXPECT_EQ(doc->ContourBounds(nullptr, 0), CRect(0, 0, 0, 0));
  std::vector<ContourSegment> v = {L(5000, 0, 5000, 9000)};
  EXPECT_EQ(doc->ContourBounds(v.data(), 1), CRect(4, 0, 6, 9));
  std::vector<ContourSegment> thin = {L(5100, 0, 5900, 9000), L(0, 0, 20000, 30000)};
  EXPECT_EQ(doc->ContourBounds(thin.data(), 1), CRect(0, 0, 0, 0));  // truncates to zero width
  EXPECT_EQ(doc->ContourBounds(thin.data(), 2), CRect(0, 0, 20, 30));
}

TEST_F(ContourTest, OffsetArcsAndLines) {
  // A counter-clockwise arc of radius 10,100 offset inward by 10,000 is
  // dropped (100.0 left); by 9,999.999 it is kept.
  for (auto [d, kept] : {std::pair{10000.0, false}, std::pair{9999.999, true}}) {
    std::vector<ContourSegment> c = {A(0, 0, 10100, 0, kPi / 2, kPi / 2)};
    int n = 1;
    const bool ok = doc->OffsetSegmentChain(c.data(), &n, d, 0, 1);
    EXPECT_EQ(ok, kept) << d;
    EXPECT_EQ(n, 1);
    if (kept) {
      EXPECT_NEAR(c[0].m_dRadius, 10100 - d, 1e-9);
    }
  }
  // A line moves along its direction turned by 1.5707, not pi/2.
  std::vector<ContourSegment> line = {L(0, 0, 100000, 0)};
  int n = 1;
  ASSERT_TRUE(doc->OffsetSegmentChain(line.data(), &n, 10000, 0, -1));
  EXPECT_NEAR(line[0].m_dX1, 10000 * std::cos(-1.5707), 1e-9);
  EXPECT_NEAR(line[0].m_dY1, -10000 * std::sin(1.5707), 1e-9);
  EXPECT_GT(std::fabs(line[0].m_dX1), 0.9);
}

TEST_F(ContourTest, OffsetASquareInAndOut) {
  // A 100-mil square (counter-clockwise) offset by 10,000 each way.
  auto square = [] {
    return std::vector<ContourSegment>{L(0, 0, 100000, 0), L(100000, 0, 100000, 100000),
                                       L(100000, 100000, 0, 100000), L(0, 100000, 0, 0)};
  };
  struct Case {
    int mode;
    CRect want;
  } cases[] = {{1, CRect(10, 10, 90, 90)}, {2, CRect(-10, -10, 110, 110)}};
  for (const Case& c : cases) {
    std::vector<ContourSegment> s = square();
    int n = 4;
    ASSERT_TRUE(doc->OffsetSegmentChain(s.data(), &n, 10000, c.mode, 0)) << c.mode;
    ASSERT_EQ(n, 4);
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const ContourSegment& g : s) {
      x0 = std::min({x0, g.m_dX1, g.m_dX2}), x1 = std::max({x1, g.m_dX1, g.m_dX2});
      y0 = std::min({y0, g.m_dY1, g.m_dY2}), y1 = std::max({y1, g.m_dY1, g.m_dY2});
    }
    EXPECT_NEAR(x0, c.want.left * 1000.0, 1) << c.mode;
    EXPECT_NEAR(x1, c.want.right * 1000.0, 1) << c.mode;
    EXPECT_NEAR(y0, c.want.top * 1000.0, 1) << c.mode;
    EXPECT_NEAR(y1, c.want.bottom * 1000.0, 1) << c.mode;
    EXPECT_TRUE(doc->IsContourClosed(s.data(), n, 100.0));
  }
  // The chain stays as it was when no side can be chosen.
  std::vector<ContourSegment> s = square();
  int n = 4;
  EXPECT_FALSE(doc->OffsetSegmentChain(s.data(), &n, 10000, 0, 0));
  EXPECT_EQ(n, 4);
  EXPECT_EQ(s[0].m_dX2, 100000);
}

TEST_F(ContourTest, AppendObjectSegmentsAndLineHelpers) {
  COrvaneBeam* p = Path(10, {{0, 0}, {100000, 0}, {100000, 100000}});
  std::vector<ContourSegment> chain(5000);
  int n = 0;
  doc->AppendObjectSegments(p, chain.data(), &n, true);
  doc->AppendObjectSegments(p, chain.data(), &n, false);
  ASSERT_EQ(n, 4);
  EXPECT_EQ(chain[2].m_dX1, 100000);
  EXPECT_EQ(chain[2].m_dY1, 100000);
  EXPECT_EQ(chain[3].m_dX2, 0);
  n = 4998;
  doc->AppendObjectSegments(p, chain.data(), &n, true);
  EXPECT_EQ(n, 5000);  // never past 5,000
  std::vector<ContourSegment> c = {L(0, 0, 1000, 0), L(), L()};
  doc->PrependLineSegment(c.data(), 1, -500, 0);
  EXPECT_EQ(c[0].m_dX1, -500);
  EXPECT_EQ(c[0].m_dX2, 0);
  EXPECT_EQ(c[1].m_dX2, 1000);
  doc->AppendLineSegment(c.data(), 2, 1000, 700);
  EXPECT_EQ(c[2].m_dX1, 1000);
  EXPECT_EQ(c[2].m_dY2, 700);
}

}  // namespace
}  // namespace vorplex
