// Joining, breaking, pad trims, vertex edits and end extension of tracks.
#include <cmath>

#include "pathedits_fixture.h"

namespace vorplex {
namespace {

TEST_F(PathEditTest, JoinTracksNullExactlyWhenNothingIsAdded) {
  COrvaneBeam* a = Path(10, {{0, 0}, {100000, 0}});
  COrvaneBeam* b = Path(10, {{101000, 0}, {200000, 0}});   // 1 mil off: joins
  COrvaneBeam* c = Path(10, {{200000, 0}, {200000, 50000}});
  COrvaneBeam* other = Path(11, {{0, 0}, {0, 90000}});       // another D-code
  COrvaneBeam* r = doc->JoinTracks(a);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(doc->m_listBeams.GetTail(), r);
  EXPECT_EQ(r->m_nDcode, 10);
  // The three pieces went to the deleted list; the other D-code stayed.
  EXPECT_TRUE(doc->m_listDeleted.Contains(a));
  EXPECT_TRUE(doc->m_listDeleted.Contains(b));
  EXPECT_TRUE(doc->m_listDeleted.Contains(c));
  EXPECT_TRUE(doc->m_listBeams.Contains(other));
  const Box box = VertexBox(r);
  EXPECT_NEAR(box.x0, 0, 1);
  EXPECT_NEAR(box.x1, 200000, 1);
  EXPECT_NEAR(box.y1, 50000, 1);

  // A locked layer: the join makes nothing, and the object left at the
  // tail is not taken for a new path.
  doc->m_anLayerLocked[2] = 1;
  COrvaneBeam* x = Path(10, {{0, 0}, {0, 10000}}, 1);
  COrvaneBeam* y = doc->NewBeam();
  y->m_nLayer = 2, y->m_nDcode = 10, y->m_nKind = kBeamRoundPath;
  const ImportVertex yv[2] = {{0, 0, 0, 0}, {5000, 0, 0, 0}};
  y->SetVertices(yv, 2);
  doc->ApplyPathRect(y);
  const int before = ObjectCount();
  EXPECT_EQ(doc->JoinTracks(y), nullptr);
  EXPECT_EQ(doc->m_listBeams.GetTail(), x);
  EXPECT_EQ(ObjectCount(), before - 1);  // y went to the deleted list
  EXPECT_EQ(doc->JoinTracks(nullptr), nullptr);
}

TEST_F(PathEditTest, BreakLeavesTheGapBetweenTrackEdges) {
  // A 10-mil track (X = 100) with a 20,000 gap: the facing ends lie
  // 30,000 apart.
  COrvaneBeam* t = Path(10, {{0, 0}, {100000, 0}});
  int vx[2] = {1, 0};
  const double pt[2] = {50.0, 3.0};  // mils, off the line: the foot is (50,000, 0)
  const int before = ObjectCount();
  EXPECT_EQ(doc->BreakTrackAtPoint(t, pt, vx, 20000.0), 2);
  ASSERT_EQ(ObjectCount(), before + 2);
  POSITION pos = doc->m_listBeams.GetTailPosition();
  COrvaneBeam* second = doc->m_listBeams.GetPrev(pos);
  COrvaneBeam* first = doc->m_listBeams.GetPrev(pos);
  ASSERT_EQ(first->m_nVertices, 2);
  ASSERT_EQ(second->m_nVertices, 2);
  EXPECT_NEAR(V(first, 1).x, 35000, 1);
  EXPECT_NEAR(V(second, 0).x, 65000, 1);
  EXPECT_NEAR(V(second, 0).x - V(first, 1).x, 30000, 2);
  EXPECT_EQ(V(first, 0).x, 0);
  EXPECT_EQ(V(second, 1).x, 100000);
  EXPECT_TRUE(doc->m_listBeams.Contains(t));
}

TEST_F(PathEditTest, BreakNearAnEndLeavesOnePiece) {
  struct Case {
    double x;  // mils
    int pieces;
    double end;  // the remaining piece's free end
  } cases[] = {{10.0, 1, 25000}, {90.0, 1, 75000}, {15.5, 2, 0}};
  for (const Case& c : cases) {
    COrvaneBeam* t = Path(10, {{0, 0}, {100000, 0}});
    int vx[2] = {0, 1};
    const double pt[2] = {c.x, 0.0};
    const int before = ObjectCount();
    EXPECT_EQ(doc->BreakTrackAtPoint(t, pt, vx, 20000.0), c.pieces) << c.x;
    EXPECT_EQ(ObjectCount(), before + c.pieces);
    if (c.pieces == 1) {
      COrvaneBeam* r = doc->m_listBeams.GetTail();
      const Box b = VertexBox(r);
      EXPECT_NEAR(c.x < 50 ? b.x0 : b.x1, c.end, 1);
    }
  }
}

TEST_F(PathEditTest, BreakKeepsTheOtherVertices) {
  COrvaneBeam* t = Path(10, {{0, 0}, {100000, 0}, {100000, 100000}, {0, 100000}});
  int vx[2] = {2, 1};
  const double pt[2] = {100.0, 50.0};
  EXPECT_EQ(doc->BreakTrackAtPoint(t, pt, vx, 0.0), 2);
  POSITION pos = doc->m_listBeams.GetTailPosition();
  COrvaneBeam* second = doc->m_listBeams.GetPrev(pos);
  COrvaneBeam* first = doc->m_listBeams.GetPrev(pos);
  ASSERT_EQ(first->m_nVertices, 3);
  ASSERT_EQ(second->m_nVertices, 3);
  EXPECT_NEAR(V(first, 2).y, 45000, 1);
  EXPECT_NEAR(V(second, 0).y, 55000, 1);
  EXPECT_EQ(V(second, 2).x, 0);
}

TEST_F(PathEditTest, PolygonsAreNotBroken) {
  doc->SetAperture(5, "Poex", 10, 10, "");
  COrvaneBeam* poly = Square(0, 0, 100000, true, 15);
  ASSERT_EQ(poly->m_nKind, kBeamPolygon);
  int vx[2] = {0, 1};
  const double pt[2] = {50.0, 0.0};
  const int before = ObjectCount();
  EXPECT_EQ(doc->BreakTrackAtPoint(poly, pt, vx, 1000.0), 0);
  EXPECT_EQ(ObjectCount(), before);
}

TEST_F(PathEditTest, TrimAtRoundPad) {
  // A pad of 40 mils about (100, 0) mils.
  const CRect pad(80, -20, 120, 20);
  struct Case {
    int x0, x1;
    int result;
  } cases[] = {
      {0, 100000, 1},       // into the centre: one outer piece
      {0, 200000, 2},       // through: both outer pieces
      {0, 50000, -1},       // ends short: its extension meets the pad
      {90000, 110000, 0},   // inside: nothing
  };
  for (const Case& c : cases) {
    COrvaneBeam* line = Path(10, {{c.x0, 0}, {c.x1, 0}});
    const int before = ObjectCount();
    EXPECT_EQ(doc->TrimTrackEndsAtPad(line, pad, 1), c.result) << c.x0 << ".." << c.x1;
    EXPECT_EQ(ObjectCount(), before + std::max(c.result, 0));
    if (c.result >= 1) {
      POSITION pos = doc->m_listBeams.GetTailPosition();
      if (c.result == 2) {
        COrvaneBeam* right = doc->m_listBeams.GetPrev(pos);
        EXPECT_NEAR(V(right, 0).x, c.x1, 1);
        EXPECT_NEAR(V(right, 1).x, 120000, 2);
      }
      COrvaneBeam* left = doc->m_listBeams.GetPrev(pos);
      EXPECT_NEAR(V(left, 0).x, 0, 1);
      EXPECT_NEAR(V(left, 1).x, 80000, 2);
    }
  }
}

TEST_F(PathEditTest, TrimAtRectPad) {
  const CRect pad(80, -20, 120, 20);
  COrvaneBeam* line = Path(10, {{0, 0}, {200000, 0}});
  EXPECT_EQ(doc->TrimTrackEndsAtPad(line, pad, 0), 2);
  POSITION pos = doc->m_listBeams.GetTailPosition();
  COrvaneBeam* right = doc->m_listBeams.GetPrev(pos);
  COrvaneBeam* left = doc->m_listBeams.GetPrev(pos);
  EXPECT_NEAR(V(left, 1).x, 80000, 1);
  EXPECT_NEAR(V(right, 0).x, 200000, 1);
  EXPECT_NEAR(V(right, 1).x, 120000, 1);
  // Short of the pad: no crossing, no piece.
  COrvaneBeam* shorty = Path(10, {{0, 0}, {50000, 0}});
  EXPECT_EQ(doc->TrimTrackEndsAtPad(shorty, pad, 0), 0);
  COrvaneBeam* in = Path(10, {{0, 0}, {100000, 0}});
  EXPECT_EQ(doc->TrimTrackEndsAtPad(in, pad, 0), 1);
}

TEST_F(PathEditTest, VertexEdits) {
  COrvaneBeam* p = Path(10, {{0, 0}, {100000, 0}, {100000, 100000}});
  const double pt[2] = {50.0, 50.0};
  int v12[2] = {1, 2};
  COrvaneBeam* ins = doc->EditPathVertex(p, 2, pt, v12);
  ASSERT_NE(ins, nullptr);
  ASSERT_EQ(ins->m_nVertices, 4);
  EXPECT_EQ(V(ins, 2).x, 50000);
  EXPECT_EQ(V(ins, 2).y, 50000);
  EXPECT_EQ(V(ins, 3).y, 100000);

  int v21[2] = {2, 1};
  COrvaneBeam* mv = doc->EditPathVertex(p, 3, pt, v21);
  ASSERT_NE(mv, nullptr);
  ASSERT_EQ(mv->m_nVertices, 3);
  EXPECT_EQ(V(mv, 2).x, 50000);
  EXPECT_EQ(V(mv, 1).x, 100000);
  EXPECT_EQ(V(mv, 1).y, 0);

  int v01[2] = {0, 1};
  COrvaneBeam* rm = doc->EditPathVertex(p, 1, pt, v01);
  ASSERT_NE(rm, nullptr);
  ASSERT_EQ(rm->m_nVertices, 2);
  EXPECT_EQ(V(rm, 0).x, 100000);
  EXPECT_EQ(V(rm, 0).y, 0);

  EXPECT_EQ(doc->EditPathVertex(p, 5, pt, v01), nullptr);
  int none[2] = {0, 2};  // no segment, but vertex 0: the first segment
  EXPECT_NE(doc->EditPathVertex(p, 3, pt, none), nullptr);
  // The source is unchanged by all of them.
  EXPECT_EQ(p->m_nVertices, 3);
  EXPECT_EQ(V(p, 2).y, 100000);
}

TEST_F(PathEditTest, RestartClosedContourAtPickedSegment) {
  COrvaneBeam* sq = Square(0, 0, 100000, true);
  int v23[2] = {2, 3};
  const double nearEnd[2] = {10.0, 100.0};  // nearer vertex 3: start there
  COrvaneBeam* r = doc->EditPathVertex(sq, 4, nearEnd, v23);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(V(r, 0).x, 0);
  EXPECT_EQ(V(r, 0).y, 100000);
  const double nearStart[2] = {90.0, 100.0};
  r = doc->EditPathVertex(sq, 4, nearStart, v23);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(V(r, 0).x, 100000);
  EXPECT_EQ(V(r, 0).y, 100000);
}

TEST_F(PathEditTest, ArcEndFollowedByAPlainVertexKeepsEverySegment) {
  // An arc whose end is followed by a plain vertex without the repeated
  // end a builder writes: the count of plain vertices alone gives room
  // for one segment, the path has two.
  const double b = std::tan(3.141592653589793 / 8);  // a quarter turn
  COrvaneBeam* p = RawPath(10, {{100000, 0, 0, 0},
                                {100000, 0, b, 1},
                                {70711, 70711, b, 1},
                                {0, 100000, b, 2},
                                {-100000, 100000, 0, 0}});
  ASSERT_EQ(doc->CountPathSegments(p), 1);
  const double pt[2] = {0, 0};
  int arc[2] = {1, 2};
  // Removing the arc leaves the line.
  COrvaneBeam* r = doc->EditPathVertex(p, 1, pt, arc);
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->m_nVertices, 2);
  EXPECT_NEAR(V(r, 0).x, 0, 1);
  EXPECT_NEAR(V(r, 1).x, -100000, 1);
  // The offset keeps the line too.
  COrvaneBeam* o = doc->OffsetContour(p, 1000.0, 0, 1, false);
  ASSERT_NE(o, nullptr);
  EXPECT_NEAR(VertexBox(o).x0, -100000, 2);
}

TEST_F(PathEditTest, ExtendSkipsTheNearNeighbour) {
  // Vertex 1 lies 800 from vertex 0: the start's direction is measured
  // from vertex 2.
  COrvaneBeam* p = Path(10, {{0, 0}, {800, 0}, {0, 100000}, {100000, 100000}});
  doc->ExtendPathEnds(p, 50000.0, 20000.0);
  EXPECT_NEAR(V(p, 0).x, 0, 1);
  EXPECT_NEAR(V(p, 0).y, -50000, 1);
  EXPECT_NEAR(V(p, 3).x, 120000, 1);
  EXPECT_NEAR(V(p, 3).y, 100000, 1);
  EXPECT_EQ(V(p, 1).x, 800);
  // Points, rectangle and extents follow the moved ends.
  EXPECT_EQ(p->m_aPoints[0].y, -50);
  EXPECT_EQ(p->m_aPoints[3].x, 120);
  EXPECT_LE(p->m_rect.top, -55);
  EXPECT_GE(p->m_rect.right, 125);
  EXPECT_LE(doc->m_aLayerExtents[1].top, -55);
  EXPECT_GE(doc->m_aLayerExtents[1].right, 125);
}

TEST_F(PathEditTest, ExtendTwoPointPathAlongItself) {
  struct Case {
    double dStart, dEnd, x0, x1;
  } cases[] = {{10000, 20000, -10000, 120000}, {-10000, -20000, 10000, 80000}};
  for (const Case& c : cases) {
    COrvaneBeam* p = Path(10, {{0, 0}, {100000, 0}});
    doc->ExtendPathEnds(p, c.dStart, c.dEnd);
    EXPECT_NEAR(V(p, 0).x, c.x0, 1);
    EXPECT_NEAR(V(p, 1).x, c.x1, 1);
    EXPECT_NEAR(V(p, 0).y, 0, 1);
    EXPECT_NEAR(V(p, 1).y, 0, 1);
    EXPECT_EQ(p->m_aPoints[0].x, static_cast<int>(c.x0 / 1000));
  }
}

TEST_F(PathEditTest, ExtendWithAllNeighboursNearUsesTheLastOneTested) {
  // Every inner vertex lies within 1000.0 of vertex 0: the start uses
  // vertex n - 2.
  COrvaneBeam* p = Path(10, {{0, 0}, {500, 0}, {0, 900}, {100000, 0}});
  doc->ExtendPathEnds(p, 9100.0, 0.0);
  EXPECT_NEAR(V(p, 0).x, 0, 1);
  EXPECT_NEAR(V(p, 0).y, -9100, 1);
}

}  // namespace
}  // namespace vorplex
