// Snap points, vertex fields, the self-crossing test, list extents and
// the pattern matcher.
#include <cmath>

#include "queries_fixture.h"

namespace vorplex {
namespace {


class SnapTest : public QueryTest {
 protected:
  void SetUp() override {
    QueryTest::SetUp();
    doc->SetAperture(0, "Round", 100, 100, "");   // D10: 0.010 in
    doc->SetAperture(1, "Rect", 1000, 500, "");   // D11: 0.100 x 0.050 in
    doc->SetAperture(2, "Donut", 1000, 500, "");  // D12
    doc->SetAperture(3, "Square", 400, 400, "");  // D13
    doc->SetAperture(4, "Poex", 0, 0, "");        // D14
  }
  // A counter-clockwise arc of radius r about (0, 0) from angle a0 to a1
  // (degrees), as the vertex encoding stores it: plain start, start with
  // flag 1, one interior point, end with flag 2.
  COrvaneBeam* Arc(double a0, double a1, double r, bool ccw = true) {
    double sweep = ccw ? a1 - a0 : a0 - a1;
    if (sweep <= 0) sweep += 360;
    const double b = (ccw ? 1 : -1) * std::tan(sweep * kPi / 180.0 / 4.0);
    const double mid = ccw ? a0 + sweep / 2 : a0 - sweep / 2;
    auto at = [&](double deg) { return DPoint(r * std::cos(deg * kPi / 180), r * std::sin(deg * kPi / 180)); };
    DPoint s = at(a0), m = at(mid), e = at(a1);
    return RawPath(10, {{s.x, s.y, 0, 0}, {s.x, s.y, b, 1}, {m.x, m.y, b, 1}, {e.x, e.y, b, 2}});
  }
};

TEST_F(SnapTest, VertexFields) {
  COrvaneBeam* p = RawPath(10, {{1, 2, 0, 0}, {3, 4, 0.5, 1}, {5, 6, 0.5, 2}});
  EXPECT_EQ(doc->GetVertexField(p, 1, 0), 3.0);
  EXPECT_EQ(doc->GetVertexField(p, 1, 1), 4.0);
  EXPECT_EQ(doc->GetVertexField(p, 1, 2), 0.5);
  EXPECT_EQ(doc->GetVertexField(p, 2, 3), 2.0);
  EXPECT_EQ(doc->GetVertexField(p, 2, 4), 0.0);
  EXPECT_EQ(doc->GetVertexField(p, 7, 0), 0.0);  // no such vertex
}

TEST_F(SnapTest, ArcCentreOnlyInsideAnArc) {
  COrvaneBeam* arc = Arc(0, 90, 100000);
  EXPECT_FALSE(doc->GetArcCenterPoint(arc, 0));
  EXPECT_FALSE(doc->GetArcCenterPoint(arc, 1));  // the start is not inside
  ASSERT_TRUE(doc->GetArcCenterPoint(arc, 2));
  EXPECT_NEAR(g_dResultX, 0, 1e-3);
  EXPECT_NEAR(g_dResultY, 0, 1e-3);
  COrvaneBeam* flash = Flash(10, 5000, 7000);
  ASSERT_TRUE(doc->GetArcCenterPoint(flash, 0));
  EXPECT_EQ(g_dResultX, 5000);
  EXPECT_EQ(g_dResultY, 7000);
}

TEST_F(SnapTest, NearestEnd) {
  COrvaneBeam* line = Path(10, {{0, 0}, {10000, 0}, {10000, 10000}});
  ASSERT_TRUE(doc->GetNearestEndPoint(line, 1, DPoint(-50, -50)));
  EXPECT_EQ(g_dResultX, 10000);  // a plain vertex whatever the cursor
  EXPECT_EQ(g_dResultY, 0);
  COrvaneBeam* arc = Arc(0, 180, 100000);  // ends (100000, 0) and (-100000, 0)
  ASSERT_TRUE(doc->GetNearestEndPoint(arc, 2, DPoint(90, 10)));
  EXPECT_NEAR(g_dResultX, 100000, 1e-6);
  ASSERT_TRUE(doc->GetNearestEndPoint(arc, 2, DPoint(0, 50)));  // equidistant: the end
  EXPECT_NEAR(g_dResultX, -100000, 1e-6);
  EXPECT_FALSE(doc->GetNearestEndPoint(Flash(10, 0, 0), 0, DPoint(0, 0)));
}

TEST_F(SnapTest, MidPoints) {
  COrvaneBeam* line = Path(10, {{0, 0}, {10000, 4000}});
  ASSERT_TRUE(doc->GetMidPoint(line, 0, 1));
  EXPECT_NEAR(g_dResultX, 5000, 1e-6);
  EXPECT_NEAR(g_dResultY, 2000, 1e-6);
  struct Case {
    double a0, a1;
    bool ccw;
    double mid;
  } cases[] = {
      {350, 80, true, 35},   // start angle above the end angle
      {10, 100, true, 55},
      {100, 10, false, 55},
      {10, 300, false, 335},
  };
  for (const Case& c : cases) {
    COrvaneBeam* arc = Arc(c.a0, c.a1, 100000, c.ccw);
    ASSERT_TRUE(doc->GetMidPoint(arc, 2, 3)) << c.a0;
    EXPECT_NEAR(g_dResultX, 100000 * std::cos(c.mid * kPi / 180), 1e-3) << c.a0 << " to " << c.a1;
    EXPECT_NEAR(g_dResultY, 100000 * std::sin(c.mid * kPi / 180), 1e-3) << c.a0 << " to " << c.a1;
  }
}

TEST_F(SnapTest, ObjectCentreUsesIntegerRectangleCentre) {
  COrvaneBeam* b = Flash(10, 0, 0);
  b->m_rect = CRect(-5, -4, 10, 7);
  ASSERT_TRUE(doc->GetObjectCenterPoint(b));
  EXPECT_EQ(g_dResultX, 2000);
  EXPECT_EQ(g_dResultY, 1000);
}

TEST_F(SnapTest, Quadrants) {
  COrvaneBeam* rect = Flash(11, 0, 0);
  COrvaneBeam* donut = Flash(12, 0, 0);
  struct Case {
    COrvaneBeam* b;
    DPoint cursor;  // mils
    DPoint want;
  } cases[] = {
      {rect, {0, 100}, {0, 25000}},       // above: the Y half size
      {rect, {100, 0}, {50000, 0}},       // right: the X half size
      {rect, {-100, 10}, {-50000, 0}},
      {rect, {0, -100}, {0, -25000}},
      {donut, {0, 100}, {0, 50000}},      // a Donut always uses X
      {rect, {10, 10}, {50000, 0}},       // exactly 0.25 pi: quadrant 0
      {rect, {-10, 10}, {0, 25000}},      // exactly 0.75 pi: quadrant 0.5 pi
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(doc->GetQuadrantPoint(c.b, 0, c.cursor));
    EXPECT_NEAR(g_dResultX, c.want.x, 1e-6) << c.cursor.x << "," << c.cursor.y;
    EXPECT_NEAR(g_dResultY, c.want.y, 1e-6) << c.cursor.x << "," << c.cursor.y;
  }
  // On an arc the quadrant lies on its full circle, even outside the sweep.
  COrvaneBeam* arc = Arc(0, 60, 100000);
  ASSERT_TRUE(doc->GetQuadrantPoint(arc, 2, DPoint(-500, 0)));
  EXPECT_NEAR(g_dResultX, -100000, 1e-3);
  EXPECT_NEAR(g_dResultY, 0, 1e-3);
  EXPECT_FALSE(doc->GetQuadrantPoint(arc, 0, DPoint(-500, 0)));
}

TEST_F(SnapTest, Edges) {
  COrvaneBeam* square = Flash(13, 0, 0);  // half size 20,000
  ASSERT_TRUE(doc->GetEdgePoint(square, 0, 0, DPoint(30, 30)));  // on the diagonal: top
  EXPECT_NEAR(g_dResultX, 30000, 1e-6);
  EXPECT_NEAR(g_dResultY, 20000, 1e-6);
  struct Case {
    DPoint cursor;  // mils
    DPoint want;    // the nearest side line, not clamped to the side
  } cases[] = {
      {{30, 5}, {20000, 5000}},       // right
      {{50, 10}, {50000, 20000}},     // top line is nearer than the right one
      {{-10, -60}, {-20000, -60000}}, // left
      {{5, -24}, {5000, -20000}},     // bottom
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(doc->GetEdgePoint(square, 0, 0, c.cursor));
    EXPECT_NEAR(g_dResultX, c.want.x, 1e-6) << c.cursor.x << "," << c.cursor.y;
    EXPECT_NEAR(g_dResultY, c.want.y, 1e-6) << c.cursor.x << "," << c.cursor.y;
  }
  COrvaneBeam* round = Flash(10, 0, 0);  // radius 5,000
  ASSERT_TRUE(doc->GetEdgePoint(round, 0, 0, DPoint(0, -100)));
  EXPECT_NEAR(g_dResultX, 0, 1e-6);
  EXPECT_NEAR(g_dResultY, -5000, 1e-6);
  // A track: the edge on the cursor's side, at the Y half size.
  COrvaneBeam* track = Path(11, {{0, 0}, {100000, 0}});
  ASSERT_TRUE(doc->GetEdgePoint(track, 0, 1, DPoint(40, -70)));
  EXPECT_NEAR(g_dResultX, 40000, 1e-6);
  EXPECT_NEAR(g_dResultY, -25000, 1e-6);
  EXPECT_FALSE(doc->GetEdgePoint(track, 0, 1, DPoint(140, -70)));  // no foot on the segment
}

TEST_F(SnapTest, CentreLine) {
  COrvaneBeam* track = Path(10, {{0, 0}, {100000, 0}});
  ASSERT_TRUE(doc->GetCenterLinePoint(track, 0, 1, DPoint(30, 12)));
  EXPECT_NEAR(g_dResultX, 30000, 1e-6);
  EXPECT_NEAR(g_dResultY, 0, 1e-6);
  EXPECT_FALSE(doc->GetCenterLinePoint(track, 0, 1, DPoint(-30, 12)));
  EXPECT_FALSE(doc->GetCenterLinePoint(Flash(10, 0, 0), 0, 1, DPoint(0, 0)));
}

TEST_F(SnapTest, IntersectionOfTwoSegments) {
  COrvaneBeam* a = Path(10, {{0, 0}, {10000, 0}});
  COrvaneBeam* parallel = Path(10, {{0, 5000}, {10000, 5000}});
  EXPECT_FALSE(doc->GetIntersectionPoint(a, parallel, 0, 1, 0, 1, DPoint(0, 0)));
  COrvaneBeam* far = Path(10, {{50000, 1000}, {50000, 2000}});  // its line crosses far outside both
  ASSERT_TRUE(doc->GetIntersectionPoint(a, far, 0, 1, 0, 1, DPoint(0, 0)));
  EXPECT_NEAR(g_dResultX, 50000, 1e-6);
  EXPECT_NEAR(g_dResultY, 0, 1e-6);
  COrvaneBeam* touching = Path(10, {{10050, 0}, {20000, 9000}});  // shares an end within 100
  ASSERT_TRUE(doc->GetIntersectionPoint(a, touching, 0, 1, 0, 1, DPoint(0, 0)));
  EXPECT_EQ(g_dResultX, 10000);
  EXPECT_FALSE(doc->GetIntersectionPoint(a, Flash(10, 0, 0), 0, 1, 0, 1, DPoint(0, 0)));
}

TEST_F(SnapTest, SelfIntersection) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> pts;
    bool crossing;
  } cases[] = {
      {"square", {{0, 0}, {100000, 0}, {100000, 100000}, {0, 100000}, {0, 0}}, false},
      {"a spike within a mil of the kept vertex is ignored",
       {{0, 0}, {100000, 0}, {100000, 100000}, {100500, 99600}, {0, 100000}, {0, 0}},
       false},
      {"two crossings",
       {{0, 0}, {100000, 0}, {100000, 100000}, {60000, -50000}, {40000, -50000}, {0, 100000}, {0, 0}},
       true},
  };
  for (const Case& c : cases) {
    std::vector<ImportVertex> v;
    for (auto [x, y] : c.pts) v.push_back({double(x), double(y), 0, 0});
    EXPECT_EQ(doc->IsSelfIntersecting(RawPath(14, v)), c.crossing) << c.what;
  }
}

TEST_F(SnapTest, ListExtents) {
  BeamList list;
  doc->ObjectListExtents(list, false);
  EXPECT_EQ(doc->m_dExtMinX, 0.0);
  EXPECT_EQ(doc->m_dExtMaxY, 0.0);
  list.AddTail(Flash(10, 0, 0));
  doc->ObjectListExtents(list, false);
  EXPECT_EQ(doc->m_dExtMinX, -5000);
  EXPECT_EQ(doc->m_dExtMaxX, 5000);
  EXPECT_EQ(doc->m_dExtMinY, -5000);
  EXPECT_EQ(doc->m_dExtMaxY, 5000);
  doc->ObjectListExtents(list, true);
  EXPECT_EQ(doc->m_dExtMinX, 0.0);
  EXPECT_EQ(doc->m_dExtMaxX, 0.0);
  EXPECT_EQ(doc->m_dExtMinY, 0.0);
  EXPECT_EQ(doc->m_dExtMaxY, 0.0);
  // A polygon is not grown; a track by both half sizes.
  list.AddTail(Path(14, {{20000, 30000}, {40000, 30000}, {40000, 60000}, {20000, 30000}}));
  list.AddTail(Path(11, {{-20000, 0}, {-10000, 0}}));
  doc->ObjectListExtents(list, false);
  EXPECT_EQ(doc->m_dExtMinX, -70000);
  EXPECT_EQ(doc->m_dExtMaxX, 40000);
  EXPECT_EQ(doc->m_dExtMinY, -25000);
  EXPECT_EQ(doc->m_dExtMaxY, 60000);
}

TEST_F(SnapTest, PatternMatch) {
  BeamList pattern;
  pattern.AddTail(Flash(10, 0, 0));
  pattern.AddTail(Path(11, {{10000, 0}, {30000, 0}}));
  doc->SetMatchPattern(pattern);
  ASSERT_EQ(doc->m_aPatternRects.size(), 2u);
  EXPECT_EQ(doc->m_aPatternKeys[1], CSize(11, 2));
  EXPECT_EQ(doc->m_dExtMinX, -40000);  // the extents are taken too (the track's X half size)

  // The same pair 100 mils to the right, in reverse list order.
  COrvaneBeam* f2 = Flash(10, 100000, 0);
  COrvaneBeam* p2 = Path(11, {{110000, 0}, {130000, 0}});
  BeamList candidates, out;
  candidates.AddTail(p2);
  candidates.AddTail(f2);
  ASSERT_TRUE(doc->MatchPatternAt(candidates, out, f2, 1));
  ASSERT_EQ(out.GetCount(), 2);
  EXPECT_EQ(out.GetHead(), f2);
  EXPECT_EQ(out.GetTail(), p2);

  BeamList onlyOne, out2;
  onlyOne.AddTail(f2);
  EXPECT_FALSE(doc->MatchPatternAt(onlyOne, out2, f2, 1));
  EXPECT_TRUE(out2.IsEmpty());
  // A different D-code does not match.
  COrvaneBeam* wrong = Flash(12, 200000, 0);
  BeamList c3, out3;
  c3.AddTail(wrong);
  c3.AddTail(Path(11, {{210000, 0}, {230000, 0}}));
  EXPECT_FALSE(doc->MatchPatternAt(c3, out3, wrong, 1));
}

}  // namespace
}  // namespace vorplex
