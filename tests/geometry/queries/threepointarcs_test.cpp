// Arcs and circles through three points.
#include <cmath>

#include "queries_fixture.h"

namespace vorplex {
namespace {

// Builds arcs and circles from three points and checks their geometry, the clean-up afterwards and
// the refusals. CircleFrom3Points works on bare points: it returns the sense of travel and leaves
// the centre in g_dResultX and g_dResultY. AddArcThrough3Points takes its points from the edit
// buffer instead, so they must be pushed before the call. It empties that buffer whether it
// succeeds or refuses, which lets the loops here push the next points straight away.
class ThreePointTest : public QueryTest {
 protected:
  void SetUp() override {
    QueryTest::SetUp();
    doc->SetAperture(0, "Round", 100, 100, "");  // D10
  }
  // The first vertex has mode 0 and starts the path; the others have mode 1 and continue it.
  // Coordinates are cut to whole micro-inches.
  void Push3(DPoint a, DPoint b, DPoint c) {
    doc->PushVertex(static_cast<int>(a.x), static_cast<int>(a.y), 0, 0.0, 0);
    doc->PushVertex(static_cast<int>(b.x), static_cast<int>(b.y), 1, 0.0, 0);
    doc->PushVertex(static_cast<int>(c.x), static_cast<int>(c.y), 1, 0.0, 0);
  }
};

TEST_F(ThreePointTest, CentreAndSense) {
  struct Case {
    DPoint p1, p2, p3;
    int dir;
    DPoint centre;
  } cases[] = {
      {{0, 0}, {1000, 1000}, {2000, 0}, kArcClockwise, {1000, 0}},
      {{0, 0}, {1000, -1000}, {2000, 0}, kArcCounterClockwise, {1000, 0}},
      {{0, 0}, {5000, 5000}, {0, 10000}, kArcCounterClockwise, {0, 5000}},
  };
  for (const Case& c : cases) {
    // Set to a value that is no expected centre, so a result left over from the previous case
    // cannot pass.
    g_dResultX = g_dResultY = -1;
    EXPECT_EQ(doc->CircleFrom3Points(c.p1, c.p2, c.p3), c.dir) << c.p2.y;
    EXPECT_NEAR(g_dResultX, c.centre.x, 1e-6);
    EXPECT_NEAR(g_dResultY, c.centre.y, 1e-6);
  }
  g_dResultX = g_dResultY = -1;
  // Points on one line have no circle: the return value is 0, and callers must not read the centre
  // then.
  EXPECT_EQ(doc->CircleFrom3Points(DPoint(0, 0), DPoint(1000, 1000), DPoint(2000, 2000)), 0);
  EXPECT_EQ(g_dResultX, -1);  // untouched
}

TEST_F(ThreePointTest, ArcFromFirstToThirdPoint) {
  for (int sense : {1, -1}) {
    Push3(DPoint(0, 0), DPoint(1000000, sense * 1000000.0), DPoint(2000000, 0));
    COrvaneBeam* arc = doc->AddArcThrough3Points(10, 1, false);
    ASSERT_NE(arc, nullptr);
    const ImportVertex* v = arc->m_pVertices;
    const int n = arc->m_nVertices;
    // An arc takes at least four vertices: the plain start, the start again with its bulge, an
    // interior point and the end.
    ASSERT_GE(n, 4);
    EXPECT_EQ(v[0].m_dX, 0);
    EXPECT_EQ(v[n - 1].m_dX, 2000000);
    EXPECT_EQ(v[n - 1].m_nArcFlag, 2);
    // Through the upper point the arc runs clockwise (negative bulge).
    EXPECT_NEAR(v[1].m_dBulge, -sense * 1.0, 1e-9);
    // Vertex 0 only repeats the start, so the distance check begins at 1.
    for (int i = 1; i < n; ++i)
      EXPECT_NEAR(PointDistance(DPoint(v[i]), DPoint(1000000, 0)), 1000000, 1.0) << i;
    EXPECT_FALSE(doc->m_pEditBuffer.IsAllocated());
    EXPECT_FALSE(doc->m_pImportBuffer.IsAllocated());
    EXPECT_EQ(doc->m_nBufferCount, 0);
  }
  EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(ThreePointTest, CircleOfTwoHalfArcsWhateverTheOrder) {
  const DPoint pts[3] = {DPoint(0, 0), DPoint(1000000, 1000000), DPoint(2000000, 0)};
  // The first order runs clockwise and the other two counter-clockwise, yet the circle must come
  // out with the same start and a positive bulge.
  const int orders[3][3] = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}};
  for (const auto& o : orders) {
    Push3(pts[o[0]], pts[o[1]], pts[o[2]]);
    COrvaneBeam* c = doc->AddArcThrough3Points(10, 1, true);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(doc->IsCircleOfTwoArcs(c));
    EXPECT_NEAR(c->m_pVertices[0].m_dX, 2000000, 1e-6);  // starts right of the centre
    EXPECT_NEAR(c->m_pVertices[0].m_dY, 0, 1e-6);
    EXPECT_GT(c->m_pVertices[1].m_dBulge, 0.0);
  }
}

TEST_F(ThreePointTest, Refusals) {
  // Three points on a slanted line pass the first check and fail only as an arc, as do equal end
  // points. Horizontal and vertical lines are refused earlier, with the message that two points
  // get.
  struct Case {
    const char* what;
    std::vector<DPoint> pts;
    int locked;
    const char* message;
  } cases[] = {
      {"collinear slanted", {{0, 0}, {1000, 1000}, {2000, 2000}}, 0, "Invalid Arc Entity!\n\nCannot create Arc"},
      {"one horizontal line", {{0, 0}, {1000, 0}, {2000, 0}}, 0,
       "Invalid 3-Point Arc or Circle!\n\nMust have 3 properly defined points"},
      {"one vertical line", {{0, 0}, {0, 1000}, {0, 2000}}, 0,
       "Invalid 3-Point Arc or Circle!\n\nMust have 3 properly defined points"},
      {"two points", {{0, 0}, {1000, 1000}}, 0,
       "Invalid 3-Point Arc or Circle!\n\nMust have 3 properly defined points"},
      {"first and third the same", {{0, 0}, {1000, 1000}, {0, 0}}, 0, "Invalid Arc Entity!\n\nCannot create Arc"},
      {"locked layer", {{0, 0}, {1000, 1000}, {2000, 0}}, 1,
       "Current Layer is Locked!\n\nNo Drawing can be preformed in this Layer!"},
  };
  for (const Case& c : cases) {
    host_.shown.clear();
    // Written in every case, so a lock never carries over into the next one.
    doc->m_anLayerLocked[1] = c.locked;
    int mode = 0;
    for (const DPoint& p : c.pts) {
      doc->PushVertex(static_cast<int>(p.x), static_cast<int>(p.y), mode, 0.0, 0);
      mode = 1;
    }
    const int before = doc->m_listBeams.GetCount();
    EXPECT_EQ(doc->AddArcThrough3Points(10, 1, false), nullptr) << c.what;
    ASSERT_EQ(host_.Messages().size(), 1u) << c.what;
    EXPECT_EQ(host_.Messages()[0], c.message) << c.what;
    // A refusal must leave the document's objects as they were.
    EXPECT_EQ(doc->m_listBeams.GetCount(), before);
    EXPECT_FALSE(doc->m_pEditBuffer.IsAllocated()) << c.what;
    EXPECT_EQ(doc->m_nBufferCount, 0) << c.what;
  }
}

}  // namespace
}  // namespace vorplex
