// The object-rectangle grid against a plain scan, and the pick and
// closest-path queries on it.
#include <algorithm>
#include <random>
#include <set>

#include "geometry/beamgrid.h"
#include "queries_fixture.h"

namespace vorplex {
namespace {

// Checks the spatial index over the document's objects: window queries must agree with a linear
// scan, and path picks must give answers worked out by hand. Tests add objects in thousandths of a
// mil, build a grid from the document's list, then query it with windows and pick points in mils.
// The last test picks through the document's own index and moves an object between picks to see
// that index keep up.
class GridTest : public QueryTest {
 protected:
  void SetUp() override {
    QueryTest::SetUp();
    doc->SetAperture(0, "Round", 100, 100, "");  // D10
  }
};

TEST_F(GridTest, QueryFindsExactlyTheObjectsMeetingTheWindow) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> pos(-30000000, 30000000), len(-200000, 200000);
  for (int i = 0; i < 3000; ++i) {
    const int x = pos(rng), y = pos(rng);
    if (i % 3 == 0)
      Flash(10, x, y);
    else
      Path(10, {{x, y}, {x + len(rng), y + len(rng)}});
  }
  Path(10, {{-30000000, 0}, {30000000, 0}});  // spans far more cells than the others
  BeamGrid grid;
  grid.Build(doc->m_listBeams, 100);
  EXPECT_EQ(grid.GetCount(), doc->m_listBeams.GetCount());
  for (int k = 0; k < 200; ++k) {
    // Half sizes run 0, 300, 600, 900 and 1,200 mils, so every fifth window is a single point;
    // touching edges count as meeting.
    const int x = pos(rng) / 1000, y = pos(rng) / 1000, r = (k % 5) * 300;
    const CRect w(x - r, y - r, x + r, y + r);
    // A multiset, so that an object lying in several cells and reported twice shows up as a
    // mismatch.
    std::multiset<const COrvaneBeam*> got, want;
    grid.Query(w, [&](COrvaneBeam* b) { got.insert(b); });
    for (COrvaneBeam* b : doc->m_listBeams) {
      const CRect& q = b->m_rect;
      if (q.left <= w.right && q.right >= w.left && q.top <= w.bottom && q.bottom >= w.top) want.insert(b);
    }
    EXPECT_EQ(got, want) << k;
  }
  BeamGrid empty;
  BeamList none;
  empty.Build(none, 10);
  int calls = 0;
  empty.Query(CRect(0, 0, 10, 10), [&](COrvaneBeam*) { ++calls; });
  EXPECT_EQ(calls, 0);
}

TEST_F(GridTest, PickAndClosestPath) {
  COrvaneBeam* a = Path(10, {{0, 0}, {100000, 0}});
  COrvaneBeam* b = Path(10, {{0, 20000}, {100000, 20000}, {100000, 120000}});
  // Its centre is 4 mils from the first pick point, as near as a's centre line, yet the pick must
  // return a path.
  Flash(10, 50000, 8000);
  COrvaneBeam* far = Path(10, {{5000000, 5000000}, {5100000, 5000000}});
  BeamGrid grid;
  grid.Build(doc->m_listBeams, 50);
  int seg = -7;
  EXPECT_EQ(PickPathSegment(*doc, grid, DPoint(50, 4), 5, &seg), a);
  EXPECT_EQ(seg, 0);
  EXPECT_EQ(PickPathSegment(*doc, grid, DPoint(50, 16), 5, &seg), b);
  EXPECT_EQ(PickPathSegment(*doc, grid, DPoint(103, 60), 5, &seg), b);
  EXPECT_EQ(seg, 1);
  EXPECT_EQ(PickPathSegment(*doc, grid, DPoint(50, 10), 5, &seg), nullptr);  // 10 mils from both
  EXPECT_EQ(seg, -1);
  EXPECT_EQ(PickPathSegment(*doc, grid, DPoint(120, 0), 50, &seg), nullptr);  // beyond the end

  EXPECT_EQ(FindClosestPath(*doc, grid, DPoint(30000, 12000), 10000), b);
  EXPECT_NEAR(doc->m_ptClosestB.y, 20000, 1e-6);
  // The limit is in mils although the point is in thousandths: far's start is about 1,005 mils
  // away, inside 10,000 here but outside the 100 used below.
  EXPECT_EQ(FindClosestPath(*doc, grid, DPoint(4000000, 4900000), 10000), far);
  EXPECT_NEAR(doc->m_ptClosestB.x, 5000000, 1e-6);
  EXPECT_EQ(FindClosestPath(*doc, grid, DPoint(4000000, 4900000), 100), nullptr);
}

TEST_F(GridTest, PicksThroughTheDocumentIndexFollowEdits) {
  COrvaneBeam* a = Path(10, {{0, 0}, {100000, 0}});
  COrvaneBeam* b = Path(10, {{0, 20000}, {100000, 20000}, {100000, 120000}});
  int seg = -7;
  EXPECT_EQ(PickPathSegment(*doc, DPoint(50, 4), 5, &seg), a);
  EXPECT_EQ(PickPathSegment(*doc, DPoint(103, 60), 5, &seg), b);
  EXPECT_EQ(seg, 1);
  EXPECT_EQ(FindClosestPath(*doc, DPoint(30000, 12000), 10000), b);
  // b moves far away: the index follows without being built again.
  const int builds = doc->m_beamIndex.GetBuildCount();
  BeamList one;
  one.AddTail(b);
  doc->OffsetBeams(one, 3000000.0, 0.0);
  EXPECT_EQ(PickPathSegment(*doc, DPoint(50, 16), 5, &seg), nullptr);
  EXPECT_EQ(PickPathSegment(*doc, DPoint(3050, 16), 5, &seg), b);
  EXPECT_EQ(FindClosestPath(*doc, DPoint(30000, 12000), 10000), a);
  // The count was taken after the first picks, so a build they caused is not blamed on the move.
  EXPECT_EQ(doc->m_beamIndex.GetBuildCount(), builds);
}

}  // namespace
}  // namespace vorplex
