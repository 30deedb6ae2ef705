// Boundary joining: chains of loose pieces, the search window, both joint
// rules and a large shuffled set of loops.
#include <algorithm>
#include <cmath>
#include <random>

#include "queries_fixture.h"

namespace vorplex {
namespace {


// Joins loose segments into paths and checks the result through the document's added, deleted and
// live object lists. Each test fills a list of pieces, whose first entry seeds the first chain,
// and passes it with a tolerance and a flag. With the flag false only that first chain is built
// and its pieces leave the document; with it true every chain is built, lone pieces included, and
// the sources stay. Coordinates and tolerances are in thousandths of a mil.
class JoinTest : public QueryTest {
 protected:
  void SetUp() override {
    QueryTest::SetUp();
    doc->SetAperture(0, "Round", 100, 100, "");  // D10
  }
  COrvaneBeam* Seg(int x0, int y0, int x1, int y1, int nLayer = 1) {
    return doc->AddSegmentObject(DPoint(x0, y0), DPoint(x1, y1), 10, nLayer);
  }
};

TEST_F(JoinTest, FourLinesMakeOneClosedPath) {
  BeamList list;
  list.AddTail(Seg(0, 0, 100000, 0));
  list.AddTail(Seg(0, 100000, 0, 1000));           // met at its last point: reversed
  list.AddTail(Seg(100000, 100000, 1000, 100000));
  list.AddTail(Seg(100000, 1000, 100000, 100000));
  // Three corners are open by 1,000 and one meets exactly, so a tolerance of 2,000 closes the
  // whole loop.
  doc->JoinBoundaries(&list, 2000.0, false);
  ASSERT_EQ(doc->m_listAdded.GetCount(), 1);
  EXPECT_EQ(doc->m_listDeleted.GetCount(), 4);
  EXPECT_EQ(doc->m_listBeams.GetCount(), 1);
  COrvaneBeam* p = doc->m_listAdded.GetHead();
  EXPECT_EQ(p->m_nVertices, 5);
  EXPECT_TRUE(doc->IsPolylineClosed(p));
  EXPECT_EQ(list.GetCount(), 4);  // the caller's list is untouched
}

TEST_F(JoinTest, SearchWindow) {
  // The tolerance is cut to whole mils and the window takes in its left edge but not its right:
  // 2,999 becomes 2, so a gap of 2 lies on the right edge and fails, while -2 joins.
  struct Case {
    double tol;
    int gap;  // mils from the chain's end to the next piece's start
    bool joined;
  } cases[] = {
      {2000.0, 1, true},  {2000.0, 2, false}, {2999.0, 2, false}, {5000.0, 4, true},
      {5000.0, 5, false}, {2000.0, -2, true},  // on the left edge: inside
  };
  for (const Case& c : cases) {
    // The cases share one document, so this is emptied to count only the current join.
    doc->m_listAdded.RemoveAll();
    BeamList list;
    list.AddTail(Seg(0, 0, 100000, 0));
    list.AddTail(Seg(100000 + c.gap * 1000, 0, 100000 + c.gap * 1000, 100000));
    doc->JoinBoundaries(&list, c.tol, true);
    EXPECT_EQ(doc->m_listAdded.GetCount(), c.joined ? 1 : 2) << c.tol << " " << c.gap;
  }
}

TEST_F(JoinTest, LonePieceIsRebuiltAndSourcesStayWithAll) {
  COrvaneBeam* a = Seg(0, 0, 100000, 0);
  BeamList list;
  list.AddTail(a);
  doc->JoinBoundaries(&list, 2000.0, true);
  ASSERT_EQ(doc->m_listAdded.GetCount(), 1);
  EXPECT_NE(doc->m_listAdded.GetHead(), a);
  EXPECT_TRUE(doc->m_listBeams.Contains(a));
  EXPECT_TRUE(doc->m_listDeleted.IsEmpty());
}

TEST_F(JoinTest, OnlyTheFirstChainWithoutAll) {
  BeamList list;
  list.AddTail(Seg(0, 0, 100000, 0));
  list.AddTail(Seg(500000, 0, 600000, 0));
  list.AddTail(Seg(100000, 0, 100000, 50000));
  doc->JoinBoundaries(&list, 2000.0, false);
  ASSERT_EQ(doc->m_listAdded.GetCount(), 1);
  EXPECT_EQ(doc->m_listAdded.GetHead()->m_nVertices, 3);
  EXPECT_EQ(doc->m_listDeleted.GetCount(), 2);
  // Three pieces, less the two joined, plus one new path.
  EXPECT_EQ(doc->m_listBeams.GetCount(), 2);  // the far piece and the new path
}

TEST_F(JoinTest, GrowsBothEndsOfTheHead) {
  BeamList list;
  list.AddTail(Seg(100000, 0, 200000, 0));   // head
  list.AddTail(Seg(0, 0, 100000, 0));        // before it
  list.AddTail(Seg(200000, 0, 200000, 90000));
  // The chain first grows from (200000, 0) to (200000, 90000), then is turned round so that the
  // piece ending at (100000, 0) can be added at its other end.
  doc->JoinBoundaries(&list, 2000.0, true);
  ASSERT_EQ(doc->m_listAdded.GetCount(), 1);
  COrvaneBeam* p = doc->m_listAdded.GetHead();
  ASSERT_EQ(p->m_nVertices, 4);
  // Reversed once: it starts at the far end of the first growth.
  EXPECT_EQ(p->m_pVertices[0].m_dY, 90000);
  EXPECT_EQ(p->m_pVertices[3].m_dX, 0);
}

TEST_F(JoinTest, IntersectionJoinOfCollinearPiecesFailsOnce) {
  BeamList list;
  list.AddTail(Seg(0, 0, 100000, 0));
  list.AddTail(Seg(101000, 0, 200000, 0));  // collinear, 1,000 apart
  list.AddTail(Seg(0, 500000, 100000, 500000));
  // This line runs back through (100000, 500000), exactly the end of the piece above, so the pair
  // has a real intersection.
  list.AddTail(Seg(101000, 501000, 200000, 600000));  // meets the line above at an angle
  list.AddTail(Seg(0, 900000, 100000, 900000));
  list.AddTail(Seg(101000, 900000, 200000, 900000));
  BeamList copy;
  for (COrvaneBeam* b : list) copy.AddTail(b);
  // Passing true keeps the sources in the document, so the same pieces can be joined again below
  // by the other rule.
  doc->JoinBoundaries(&copy, 2000.0, true);
  EXPECT_EQ(doc->m_listAdded.GetCount(), 3);  // the fuzzy join makes every chain
  doc->m_listAdded.RemoveAll();
  doc->JoinBoundariesAtIntersections(&list, 2000.0, true);
  EXPECT_EQ(doc->m_listAdded.GetCount(), 1);  // only the chain with a true corner
  // Two chains fail, the collinear pairs at y = 0 and y = 900000, but the user is told once.
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0],
            "Intersection Join:\n\nOne or more boundaries could not be created.\nNo intersection was present at "
            "a particular vertex.\n\nPlease try the following:\n1) Select Undo.\n2) Re-Run Join using Fuzzy Join "
            "Logic.");
}

TEST_F(JoinTest, LockedLayerMakesNothing) {
  BeamList list;
  list.AddTail(Seg(0, 0, 100000, 0, 2));
  list.AddTail(Seg(100000, 0, 100000, 100000, 2));
  // The pieces meet exactly, so only the lock can explain an empty result.
  doc->m_anLayerLocked[2] = 1;
  doc->JoinBoundaries(&list, 2000.0, true);
  EXPECT_TRUE(doc->m_listAdded.IsEmpty());
}

TEST_F(JoinTest, AbortEndsTheJoin) {
  BeamList list;
  list.AddTail(Seg(0, 0, 100000, 0));
  list.AddTail(Seg(100000, 0, 100000, 100000));
  ui::InputEvent key;
  key.kind = ui::InputEvent::kKeyDown;
  // The key press and the answer to the prompt must both be queued before the join starts, because
  // it reads them while running.
  host_.input.push_back(key);
  host_.messageAnswers.push_back(ui::IDYES);
  doc->JoinBoundaries(&list, 2000.0, true);
  EXPECT_TRUE(doc->m_listAdded.IsEmpty());
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0], "Do you wish to abort?");
}

TEST_F(JoinTest, ShuffledLoopsComeBackWhole) {
  // 40 loops of 50 segments, shuffled and half of them reversed.
  std::mt19937 rng(5);
  BeamList list;
  std::vector<COrvaneBeam*> all;
  for (int loop = 0; loop < 40; ++loop) {
    // Centres are 3,000,000 apart and radii 800,000, which leaves at least 1,400,000 between
    // loops, far beyond the tolerance, so no piece can join a neighbouring loop.
    const double cx = (loop % 8) * 3000000.0 - 12000000.0, cy = (loop / 8) * 3000000.0 - 8000000.0;
    std::vector<DPoint> pts;
    for (int k = 0; k < 50; ++k)
      pts.push_back(DPoint(std::trunc(cx + 800000 * std::cos(2 * kPi * k / 50)),
                           std::trunc(cy + 800000 * std::sin(2 * kPi * k / 50))));
    for (int k = 0; k < 50; ++k) {
      DPoint a = pts[k], b = pts[(k + 1) % 50];
      // Swapped ends make some joints start-to-start or end-to-end, so the join has to turn pieces
      // round.
      if (rng() % 2) std::swap(a, b);
      all.push_back(doc->AddSegmentObject(a, b, 10, 1));
    }
  }
  std::shuffle(all.begin(), all.end(), rng);
  for (COrvaneBeam* b : all) list.AddTail(b);
  doc->JoinBoundaries(&list, 2000.0, true);
  ASSERT_EQ(doc->m_listAdded.GetCount(), 40);
  for (COrvaneBeam* p : doc->m_listAdded) {
    // Fifty segments share their corners, and the first point is repeated at the end: 50 + 1.
    EXPECT_EQ(p->m_nVertices, 51);
    EXPECT_TRUE(doc->IsPolylineClosed(p));
  }
}

}  // namespace
}  // namespace vorplex
