// Closest points between flashes and tracks, the track-on-pad test and
// object regions.
#include <cmath>

#include "queries_fixture.h"

namespace vorplex {
namespace {

class ClosestTest : public QueryTest {
 protected:
  void SetUp() override {
    QueryTest::SetUp();
    doc->SetAperture(0, "Round", 100, 100, "");   // D10: radius 5,000
    doc->SetAperture(1, "Round", 200, 200, "");   // D11: radius 10,000
    doc->SetAperture(2, "Rect", 9.98, 9.98, "");   // D12: half size 499 -> 1000
    doc->SetAperture(3, "Rect", 10, 10, "");      // D13: half size 500
    doc->SetAperture(4, "Rect", 400, 200, "");    // D14: 20,000 x 10,000
    doc->SetAperture(5, "Donut", 600, 500, "");   // D15: radius 30,000, rectangle 60 x 50 mils
    doc->SetAperture(6, "Round", 600, 600, "");   // D16: radius 30,000
    doc->SetAperture(7, "Poex", 0, 0, "");        // D17
  }
  double Gap() const { return PointDistance(doc->m_ptClosestA, doc->m_ptClosestB); }
};

TEST_F(ClosestTest, PointAndSegment) {
  const double seg[4] = {0, 0, 10000, 0};
  struct Case {
    DPoint p;
    DPoint want;
  } cases[] = {{{5000, 3000}, {5000, 0}}, {{-2000, 100}, {0, 0}}, {{12000, -100}, {10000, 0}}};
  for (const Case& c : cases) {
    doc->ClosestPointOnSegment(c.p, seg);
    EXPECT_EQ(doc->m_ptClosestA.x, c.p.x);
    EXPECT_NEAR(doc->m_ptClosestB.x, c.want.x, 1e-6) << c.p.x;
    EXPECT_NEAR(doc->m_ptClosestB.y, c.want.y, 1e-6) << c.p.x;
  }
}

TEST_F(ClosestTest, SegmentAndSegmentUseTheNearestEndPair) {
  const double s1[4] = {0, 0, 10000, 0};
  const double s2[4] = {4000, 3000, 4000, 9000};  // nearest end (4000, 3000) has a foot on s1
  doc->ClosestPointsSegmentSegment(s1, s2);
  EXPECT_NEAR(doc->m_ptClosestA.x, 4000, 1e-6);
  EXPECT_NEAR(doc->m_ptClosestA.y, 0, 1e-6);
  EXPECT_NEAR(doc->m_ptClosestB.y, 3000, 1e-6);
  // Parallel segments side by side with no foot of an end on the other.
  const double s3[4] = {20000, 5000, 30000, 5000};
  doc->ClosestPointsSegmentSegment(s1, s3);
  EXPECT_EQ(doc->m_ptClosestA.x, 10000);
  EXPECT_EQ(doc->m_ptClosestB.x, 20000);
}

TEST_F(ClosestTest, PointAndPath) {
  COrvaneBeam* path = Path(10, {{0, 0}, {10000, 0}, {10000, 10000}});
  EXPECT_EQ(doc->ClosestPointOnPath(DPoint(-3000, -3000), path), -1);  // nearest to vertex 0
  EXPECT_EQ(doc->m_ptClosestB.x, 0);
  EXPECT_EQ(doc->ClosestPointOnPath(DPoint(13000, -3000), path), 0);   // the shared vertex: earlier segment
  EXPECT_NEAR(doc->m_ptClosestB.x, 10000, 1e-6);
  EXPECT_EQ(doc->ClosestPointOnPath(DPoint(12000, 6000), path), 1);
  EXPECT_NEAR(doc->m_ptClosestB.y, 6000, 1e-6);
}

TEST_F(ClosestTest, FlashPairs) {
  // Two Rounds 15,000 apart with radii 5,000 and 10,000 touch.
  doc->ClosestPointsFlashFlash(Flash(10, 0, 0), Flash(11, 15000, 0));
  EXPECT_NEAR(doc->m_ptClosestA.x, 5000, 1e-6);
  EXPECT_NEAR(doc->m_ptClosestB.x, 5000, 1e-6);
  EXPECT_NEAR(Gap(), 0, 1e-6);
  // Rectangle half sizes below 500 count as 1000; 500 stays.  A round B:
  // the second point lies on A's facing edge.
  struct Case {
    int dcode;
    double edge;
  } cases[] = {{12, 1000}, {13, 500}};
  for (const Case& c : cases) {
    doc->ClosestPointsFlashFlash(Flash(c.dcode, 0, 0), Flash(10, 100000, 0));
    EXPECT_NEAR(doc->m_ptClosestB.x, c.edge, 1e-6) << c.dcode;
    EXPECT_NEAR(doc->m_ptClosestA.x, 95000, 1e-6) << c.dcode;  // on B, moved by B's radius
  }
  // Two rectangles facing each other.
  doc->ClosestPointsFlashFlash(Flash(14, 0, 0), Flash(14, 100000, 0));
  EXPECT_NEAR(doc->m_ptClosestA.x, 20000, 1e-6);
  EXPECT_NEAR(doc->m_ptClosestB.x, 80000, 1e-6);
  EXPECT_NEAR(Gap(), 60000, 1e-6);
  // A round A and a rectangle B above it: B's bottom edge faces A.
  doc->ClosestPointsFlashFlash(Flash(10, 0, 0), Flash(14, 0, 100000));
  EXPECT_NEAR(doc->m_ptClosestA.y, 5000, 1e-6);
  EXPECT_NEAR(doc->m_ptClosestB.y, 90000, 1e-6);
}

TEST_F(ClosestTest, CornerDirectionUsesTheSideEdge) {
  // B lies exactly in A's corner direction (theta = phi = atan(1/2)):
  // A faces B with its right edge, so A's point lies on x = 20,000 below
  // the corner.
  COrvaneBeam* a = Flash(14, 0, 0);
  doc->SetAperture(8, "Rect", 200, 2000, "");  // D18: tall, its left edge faces A
  COrvaneBeam* b = Flash(18, 200000, 100000);
  doc->ClosestPointsFlashFlash(a, b);
  EXPECT_NEAR(doc->m_ptClosestA.x, 20000, 1e-6);
  EXPECT_LT(doc->m_ptClosestA.y, 10000 - 1);
  EXPECT_NEAR(doc->m_ptClosestB.x, 190000, 1e-6);
}

TEST_F(ClosestTest, FlashAndTrack) {
  // The first vertex inside the pad: both points at the centre.
  COrvaneBeam* pad = Flash(16, 0, 0);
  COrvaneBeam* leaving = Path(10, {{10000, 0}, {500000, 0}});
  doc->ClosestPointsFlashTrace(pad, leaving);
  EXPECT_EQ(doc->m_ptClosestA.x, 0);
  EXPECT_EQ(doc->m_ptClosestB.x, 0);
  // A round pad and a track passing above it: pad edge and track edge.
  COrvaneBeam* above = Path(10, {{-100000, 100000}, {100000, 100000}});
  doc->ClosestPointsFlashTrace(pad, above);
  EXPECT_NEAR(doc->m_ptClosestA.y, 30000, 1e-6);
  EXPECT_NEAR(doc->m_ptClosestB.y, 95000, 1e-6);
  // A rectangle pad: the point stays on the rectangle, the track point
  // moves by the half width.
  COrvaneBeam* rect = Flash(14, 0, 0);
  doc->ClosestPointsFlashTrace(rect, above);
  EXPECT_NEAR(doc->m_ptClosestA.y, 10000, 1e-6);
  EXPECT_NEAR(doc->m_ptClosestB.y, 95000, 1e-6);
  EXPECT_NEAR(Gap(), 85000, 1e-6);
}

TEST_F(ClosestTest, TrackAndTrack) {
  COrvaneBeam* a = Path(10, {{0, 0}, {100000, 0}});
  COrvaneBeam* b = Path(11, {{50000, 40000}, {50000, 90000}});
  doc->ClosestPointsTraceTrace(a, b);
  EXPECT_NEAR(doc->m_ptClosestA.x, 50000, 1e-6);
  EXPECT_NEAR(doc->m_ptClosestA.y, 5000, 1e-6);
  EXPECT_NEAR(doc->m_ptClosestB.y, 30000, 1e-6);
}

TEST_F(ClosestTest, TrackEndsOnFlash) {
  COrvaneBeam* round = Flash(16, 0, 0);
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> pts;
    int want;
  } cases[] = {
      {"first vertex on the centre", {{500, 0}, {100000, 0}}, 2},
      {"last vertex on the centre", {{100000, 0}, {0, 1000}}, 2},
      {"second-to-last vertex on the centre", {{100000, 0}, {0, 0}, {0, 100000}}, 2},
      {"a segment over the centre", {{-100000, 1000}, {100000, 1000}}, 2},
      {"edge reaches the circle", {{-100000, 34000}, {100000, 34000}}, 1},
      {"edge outside the circle", {{-100000, 36000}, {100000, 36000}}, 0},
  };
  for (const Case& c : cases) {
    std::vector<ImportVertex> v;
    for (auto [x, y] : c.pts) v.push_back({double(x), double(y), 0, 0});
    EXPECT_EQ(doc->TraceConnectsToFlash(round, RawPath(10, v), 1500.0), c.want) << c.what;
  }
}

TEST_F(ClosestTest, DonutUsesItsRectangleRoundItsCircle) {
  // The track edge lands 35,000 from the centre at 45 degrees, (24,748,
  // 24,748): inside the 60 x 50 mil rectangle but outside the circle of
  // radius 30,000.
  const double d = 35000 + 5000;  // distance of the centre line from the centre
  const double s = d / std::sqrt(2.0);
  std::vector<ImportVertex> v = {{s - 100000, s + 100000, 0, 0}, {s + 100000, s - 100000, 0, 0}};
  COrvaneBeam* donut = Flash(15, 0, 0);
  COrvaneBeam* round = Flash(16, 0, 0);
  EXPECT_EQ(doc->TraceConnectsToFlash(donut, RawPath(10, v), 1500.0), 1);
  EXPECT_EQ(doc->TraceConnectsToFlash(round, RawPath(10, v), 1500.0), 0);
}

TEST_F(ClosestTest, TrackRegionIsRectangleAndCaps) {
  COrvaneBeam* track = Path(10, {{0, 0}, {100000, 0}});
  track->m_nWidth = 10;
  ASSERT_TRUE(doc->ObjectToRegion(track, 0));
  CRgn want, rect, cap0, cap1;
  ASSERT_TRUE(rect.CreateRectRgn(-5, -5, 105, 5));
  ASSERT_TRUE(cap0.CreateEllipticRgn(-5, -5, 5, 5));
  ASSERT_TRUE(cap1.CreateEllipticRgn(95, -5, 105, 5));
  want.CombineRgn(&rect, &cap0, RGN_OR);
  want.CombineRgn(&want, &cap1, RGN_OR);
  EXPECT_TRUE(doc->m_rgnWork.EqualRgn(&want));
  EXPECT_TRUE(doc->m_rgnWork.PtInRegion(-5, -5));
  EXPECT_FALSE(doc->m_rgnWork.PtInRegion(105, 5));
  // nGrow widens the half width.
  ASSERT_TRUE(doc->ObjectToRegion(track, 3));
  EXPECT_TRUE(doc->m_rgnWork.PtInRegion(50, 7));
  EXPECT_FALSE(doc->m_rgnWork.PtInRegion(50, 9));
}

TEST_F(ClosestTest, ShortTrackRegionIsOnlyItsCaps) {
  COrvaneBeam* track = Path(10, {{0, 0}, {3000, 2000}, {1000, 4000}});
  track->m_nWidth = 10;
  ASSERT_TRUE(doc->ObjectToRegion(track, 0));
  CRgn want, cap1;
  ASSERT_TRUE(want.CreateEllipticRgn(-5, -5, 5, 5));
  ASSERT_TRUE(cap1.CreateEllipticRgn(-4, -1, 6, 9));
  want.CombineRgn(&want, &cap1, RGN_OR);
  EXPECT_TRUE(doc->m_rgnWork.EqualRgn(&want));
}

TEST_F(ClosestTest, SlantedTrackAndPolygonRegions) {
  COrvaneBeam* slanted = Path(10, {{0, 0}, {100000, 100000}});
  slanted->m_nWidth = 10;
  ASSERT_TRUE(doc->ObjectToRegion(slanted, 0));
  EXPECT_TRUE(doc->m_rgnWork.PtInRegion(50, 50));
  EXPECT_TRUE(doc->m_rgnWork.PtInRegion(47, 52));
  EXPECT_FALSE(doc->m_rgnWork.PtInRegion(40, 60));
  COrvaneBeam* poly = Path(17, {{0, 0}, {100000, 0}, {100000, 100000}, {0, 0}});
  ASSERT_TRUE(doc->ObjectToRegion(poly, 0));
  EXPECT_TRUE(doc->m_rgnWork.PtInRegion(80, 20));
  EXPECT_FALSE(doc->m_rgnWork.PtInRegion(20, 80));
  // A flash has no outline here; the work region keeps what it held.
  EXPECT_FALSE(doc->ObjectToRegion(Flash(10, 0, 0), 0));
  EXPECT_TRUE(doc->m_rgnWork.PtInRegion(80, 20));
}

TEST_F(ClosestTest, TrackAgainstTheRegion) {
  ASSERT_TRUE(doc->m_rgnWork.CreateRectRgn(40, 40, 60, 60));
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> pts;
    int want;
  } cases[] = {
      {"an end inside", {{50000, 50000}, {200000, 200000}}, 2},
      {"a middle vertex inside", {{0, 0}, {50000, 50000}, {0, 200000}}, 2},
      {"a straight segment through it", {{0, 50000}, {200000, 50000}}, 1},
      {"a slanted segment with its middle in it", {{0, 0}, {100000, 100000}}, 1},
      {"a slanted segment crossing off its middle", {{0, 45000}, {200000, 60000}}, 0},
      {"far away", {{100000, 0}, {200000, 0}}, 0},
  };
  for (const Case& c : cases) {
    std::vector<ImportVertex> v;
    for (auto [x, y] : c.pts) v.push_back({double(x), double(y), 0, 0});
    EXPECT_EQ(doc->TraceHitsObjectRegion(RawPath(10, v)), c.want) << c.what;
  }
}

}  // namespace
}  // namespace vorplex
