// Nesting levels, islands, path reversal, turning angles, polyline
// explosion and the annular-ring check.
#include <cmath>

#include "queries_fixture.h"

namespace vorplex {
namespace {


// Aperture index n belongs to D-code n + 10, and sizes are in tenths of a mil, so 600 is a 60-mil
// pad. Vertices are in micro-inches, 1000 to the mil.
class NestTest : public QueryTest {
 protected:
  void SetUp() override {
    // The base SetUp has to run first, because the aperture calls below use doc.
    QueryTest::SetUp();
    doc->SetAperture(0, "Round", 100, 100, "");  // D10
    doc->SetAperture(1, "Poex", 0, 0, "");       // D11
    doc->SetAperture(2, "Round", 600, 600, "");  // D12: 60-mil pad
    doc->SetAperture(3, "Round", 400, 400, "");  // D13: 40-mil drill
  }
  // A closed square of side s (micro-inch) about (cx, cy), counter-clockwise
  // unless cw.
  COrvaneBeam* Square(int cx, int cy, int s, bool cw = false, int nDcode = 11, int nLayer = 1) {
    // Integer halving means an odd s gives a square one micro-inch smaller; the tests pass even
    // sides. The first corner is repeated at the end to close the outline.
    const int h = s / 2;
    if (cw) return Path(nDcode, {{cx - h, cy - h}, {cx - h, cy + h}, {cx + h, cy + h}, {cx + h, cy - h}, {cx - h, cy - h}}, nLayer);
    return Path(nDcode, {{cx - h, cy - h}, {cx + h, cy - h}, {cx + h, cy + h}, {cx - h, cy + h}, {cx - h, cy - h}}, nLayer);
  }
};

// Level 0 holds the outermost boundary and each further level the next one inside it. Three input
// orders show that the result depends on containment and not on the list order.
TEST_F(NestTest, ThreeSquaresGiveThreeLevels) {
  COrvaneBeam* outer = Square(0, 0, 300000);
  COrvaneBeam* middle = Square(0, 0, 200000);
  COrvaneBeam* inner = Square(0, 0, 100000);
  const std::vector<std::vector<COrvaneBeam*>> orders = {
      {outer, middle, inner}, {inner, middle, outer}, {middle, inner, outer}};
  for (const auto& order : orders) {
    BeamList src;
    for (COrvaneBeam* b : order) src.AddTail(b);
    // The call receives the array without its length, so the caller has to provide enough lists
    // for the levels it may fill.
    BeamList levels[10];
    doc->SortBoundariesByNesting(&src, levels);
    ASSERT_EQ(levels[0].GetCount(), 1);
    ASSERT_EQ(levels[1].GetCount(), 1);
    ASSERT_EQ(levels[2].GetCount(), 1);
    EXPECT_EQ(levels[0].GetHead(), outer);
    EXPECT_EQ(levels[1].GetHead(), middle);
    EXPECT_EQ(levels[2].GetHead(), inner);
    EXPECT_TRUE(levels[3].IsEmpty());
  }
}

TEST_F(NestTest, SameRectanglesAndTouchingEdgesDoNotNest) {
  COrvaneBeam* a = Square(0, 0, 200000);
  COrvaneBeam* b = Path(11, {{-100000, -100000}, {100000, -100000}, {0, 100000}, {-100000, -100000}});
  // Giving the triangle exactly a's rectangle tests equality: neither may count as inside the
  // other, or one would move to level 1.
  b->m_rect = a->m_rect;
  // A square whose rectangle reaches a's right edge.
  COrvaneBeam* c = Path(11, {{50000, 0}, {a->m_rect.right * 1000, 0}, {a->m_rect.right * 1000, 10000}, {50000, 0}});
  // The rectangle is in mils, while the vertices above are in micro-inches, hence their factor of
  // 1000. Its right edge coincides with a's, and such contact is not containment.
  c->m_rect = CRect(50, 0, a->m_rect.right, 10);
  BeamList src;
  for (COrvaneBeam* o : {a, b, c}) src.AddTail(o);
  BeamList levels[10];
  doc->SortBoundariesByNesting(&src, levels);
  EXPECT_EQ(levels[0].GetCount(), 3);
}

// The boundary goes to out[0] and the objects on its layer that lie in its area go to out[1], in
// candidate order. The flash on layer 2 and the path starting at 500 mils drop out.
TEST_F(NestTest, Islands) {
  COrvaneBeam* boundary = Square(0, 0, 200000);
  COrvaneBeam* flash = Flash(10, 30000, 30000);
  COrvaneBeam* otherLayer = Flash(10, 30000, 30000, 2);
  COrvaneBeam* path = Path(10, {{-50000, 0}, {50000, 0}});
  COrvaneBeam* outside = Path(10, {{500000, 0}, {600000, 0}});
  BeamList cand, out[2];
  // The boundary is itself a candidate, so the count of 2 below also proves that it is not listed
  // as its own island.
  for (COrvaneBeam* o : {flash, otherLayer, path, outside, boundary}) cand.AddTail(o);
  doc->CollectIslands(boundary, &cand, out);
  ASSERT_EQ(out[0].GetCount(), 1);
  EXPECT_EQ(out[0].GetHead(), boundary);
  ASSERT_EQ(out[1].GetCount(), 2);
  EXPECT_EQ(out[1].GetHead(), flash);
  EXPECT_EQ(out[1].GetTail(), path);
}

// A closed square has five vertices but only three inner corners, each turning by pi/2, which
// gives 1.5 pi; the corner at the start is not counted. Counter-clockwise is positive.
TEST_F(NestTest, TurningAngle) {
  struct Case {
    // Legs of 1000 micro-inches count and legs of 999 do not, so the two smallest sides pin the
    // limit from both sides.
    int side;
    bool cw;
    double want;
  } cases[] = {{1000, false, 1.5 * kPi}, {1000, true, -1.5 * kPi}, {999, false, 0.0}, {100000, false, 1.5 * kPi}};
  for (const Case& c : cases) {
    const double s = c.side;
    std::vector<ImportVertex> v;
    if (!c.cw)
      v = {{0, 0, 0, 0}, {s, 0, 0, 0}, {s, s, 0, 0}, {0, s, 0, 0}, {0, 0, 0, 0}};
    else
      v = {{0, 0, 0, 0}, {0, s, 0, 0}, {s, s, 0, 0}, {s, 0, 0, 0}, {0, 0, 0, 0}};
    EXPECT_NEAR(doc->BoundaryTurningAngle(RawPath(10, v)), c.want, 0.01) << c.side << " " << c.cw;
  }
  // A turn of 0.01 rad between long legs adds nothing.
  std::vector<ImportVertex> bend = {{0, 0, 0, 0}, {100000, 0, 0, 0}, {200000, 1000, 0, 0}};
  EXPECT_EQ(doc->BoundaryTurningAngle(RawPath(10, bend)), 0.0);
}

TEST_F(NestTest, ReverseAndExplode) {
  COrvaneBeam* p = Path(10, {{0, 0}, {100000, 0}, {100000, 50000}});
  COrvaneBeam* r = doc->ReversePathObject(p);
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->m_nVertices, 3);
  EXPECT_EQ(r->m_pVertices[0].m_dY, 50000);
  EXPECT_EQ(r->m_pVertices[2].m_dX, 0);
  EXPECT_EQ(r->m_nDcode, 10);

  COrvaneBeam* tri = Path(11, {{0, 0}, {100000, 0}, {0, 100000}, {0, 0}});
  // Emptying the list first makes the count below cover only the pieces of this call.
  doc->m_listAdded.RemoveAll();
  doc->ExplodePolyline(tri);
  ASSERT_EQ(doc->m_listAdded.GetCount(), 3);
  for (COrvaneBeam* s : doc->m_listAdded) {
    EXPECT_EQ(s->m_nVertices, 2);
    // D11 is a polygon aperture of size 0, so the sides are drawn with a Round aperture of size
    // 10, which is 1 mil.
    EXPECT_EQ(doc->m_astrApertureShape[static_cast<size_t>(s->m_nDcode - 10)], "Round");
    EXPECT_EQ(doc->m_pApertureSize[s->m_nDcode - 10].x, 10);
  }
  // An arc explodes to one arc path whose first point is doubled.
  const double b = std::tan(kPi / 8);
  COrvaneBeam* arc = RawPath(10, {{100000, 0, 0, 0}, {100000, 0, b, 1}, {70711, 70711, b, 1}, {0, 100000, b, 2}});
  doc->m_listAdded.RemoveAll();
  doc->ExplodePolyline(arc);
  ASSERT_EQ(doc->m_listAdded.GetCount(), 1);
  COrvaneBeam* e = doc->m_listAdded.GetHead();
  ASSERT_GE(e->m_nVertices, 4);
  EXPECT_NEAR(e->m_pVertices[0].m_dX, e->m_pVertices[1].m_dX, 1e-6);  // the start twice, then the arc
  EXPECT_NEAR(e->m_pVertices[0].m_dY, e->m_pVertices[1].m_dY, 1e-6);
  // Flag 1 marks points of an arc and flag 2 its last point, so the arc run begins at vertex 2,
  // after the doubled start.
  EXPECT_EQ(e->m_pVertices[1].m_nArcFlag, 0);
  EXPECT_EQ(e->m_pVertices[2].m_nArcFlag, 1);
  EXPECT_EQ(e->m_pVertices[e->m_nVertices - 1].m_nArcFlag, 2);
}

TEST_F(NestTest, ExplodedPiecesStayInTheBlockAndPassOfTheirPath) {
  COrvaneBeam* p = Path(10, {{0, 0}, {100000, 0}, {100000, 50000}});
  p->m_nStepRepeat = 3;
  p->m_nPass = 2;
  doc->m_listAdded.RemoveAll();
  doc->ExplodePolyline(p);
  ASSERT_EQ(doc->m_listAdded.GetCount(), 2);
  for (COrvaneBeam* s : doc->m_listAdded) {
    EXPECT_EQ(s->m_nStepRepeat, 3);
    EXPECT_EQ(s->m_nPass, 2);
    // D10 is already Round, so the pieces keep the code of the path, unlike those of the D11
    // outline above.
    EXPECT_EQ(s->m_nDcode, 10);
  }
}

// The ring is (60 - 40) / 2 = 10 mils, or 10000 micro-inches, less the drill offset. Exactly the
// minimum passes with 0; an offset of 1000 leaves 9000 and returns 1. At 25000 the drill breaks
// out of the pad and fails even a minimum of 1, while at 1000000 it misses the pad and returns 0.
TEST_F(NestTest, AnnularRing) {
  COrvaneBeam* pad = Flash(12, 0, 0);
  struct Case {
    int dx;  // drill offset, micro-inch
    double min;
    int want;
  } cases[] = {{0, 10000.0, 0}, {1000, 10000.0, 1}, {0, 10001.0, 1}, {25000, 1.0, 1}, {1000000, 10000.0, 0}};
  for (const Case& c : cases) {
    COrvaneBeam* drill = Flash(13, c.dx, 0);
    EXPECT_EQ(doc->CheckAnnularRing(drill, pad, c.min), c.want) << c.dx << " " << c.min;
  }
}

}  // namespace
}  // namespace vorplex
