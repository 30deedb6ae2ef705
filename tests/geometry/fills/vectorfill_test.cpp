// Vector fill: first ring, further rings, centre scan or snake, holes and
// the mill form with its compensated rout paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/geometry/fills/fills_fixture.h"

namespace vorplex {
namespace {

// The offsets turn by 1.5707 and truncate to whole micro-inches: corners
// land within a few micro-inches of the exact parallel.
bool Near(double a, double b) { return std::abs(a - b) < 0.01; }

class VectorFillTest : public FillTest {
 protected:
  // The aperture X size (inch or millimetre as the document counts) of a D-code.
  double ToolOf(const COrvaneBeam* b) const {
    const double x = doc->m_pApertureSize[b->m_nDcode - 10].x;
    return doc->m_nUnits == 1 ? x / 393.7 : x / 10000.0;
  }
  std::vector<COrvaneBeam*> Added() const {
    std::vector<COrvaneBeam*> v;
    for (COrvaneBeam* b : doc->m_listAdded) v.push_back(b);
    return v;
  }
  // The objects made that are not in the added list: the centre tracks.
  std::vector<COrvaneBeam*> CentreTracks() const {
    std::vector<COrvaneBeam*> v;
    for (COrvaneBeam* b : Made())
      if (!doc->m_listAdded.Contains(b)) v.push_back(b);
    return v;
  }
  // A circle of two arcs about (cx, cy) mils.
  COrvaneBeam* Circle(int nDcode, int cx, int cy, int r) {
    doc->PushVertex(cx * 1000, cy * 1000, 0, 0.0, 0);
    doc->PushVertex((cx + r) * 1000, cy * 1000, 1, 0.0, 0);
    return doc->AddCircleFromCenter(nDcode, 1);
  }
  BeamList noHoles;
};

TEST_F(VectorFillTest, FirstRingAndCentreScan) {
  COrvaneBeam* box = Box(Round(0.002), 0, 0, 1000, 500);
  const int boxDcode = box->m_nDcode;
  Mark();
  doc->VectorFill(box, 0.01, 0, true, true, false, &noHoles, false);
  EXPECT_EQ(box->m_nDcode, boxDcode);  // restored
  std::vector<COrvaneBeam*> added = Added();
  ASSERT_EQ(added.size(), 1u);
  COrvaneBeam* ring = added[0];
  EXPECT_EQ(ring->m_nKind, kBeamRoundPath);
  EXPECT_DOUBLE_EQ(ToolOf(ring), 0.01);
  EXPECT_EQ(doc->m_nImportAperture, ring->m_nDcode - 10);
  EXPECT_EQ(doc->m_nImportWidth, 10);
  // Half the tool inside the boundary.
  auto v = Mils(ring);
  ASSERT_GE(v.size(), 4u);
  for (auto [x, y] : v) {
    EXPECT_TRUE(Near(x, 5) || Near(x, 995)) << x;
    EXPECT_TRUE(Near(y, 5) || Near(y, 495)) << y;
  }
  // The centre: lines of the ring's polygon (its mil points) every ring
  // width, from half a width below its top, each across the whole ring.
  int left = 99999, right = -99999, top = 99999, bottom = -99999;
  for (const CPoint& p : ring->m_aPoints) {
    left = std::min(left, p.x), right = std::max(right, p.x);
    top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  }
  std::vector<COrvaneBeam*> tracks = CentreTracks();
  ASSERT_EQ(tracks.size(), static_cast<size_t>((bottom - top - 5) / 10 + 1));
  for (size_t i = 0; i < tracks.size(); ++i) {
    auto t = Mils(tracks[i]);
    const double y = top + 5 + 10.0 * i;
    EXPECT_EQ(t[0], std::make_pair(left + 1.0, y));
    EXPECT_EQ(t[1], std::make_pair(1.0 * right, y));
    EXPECT_EQ(tracks[i]->m_nDcode, ring->m_nDcode);
  }
}

TEST_F(VectorFillTest, BoundaryTooSmallForTheToolGivesNothing) {
  // The inward parallel of a circle of radius 4 mils at 5 mils is empty.
  COrvaneBeam* c = Circle(Round(0.002), 100, 100, 4);
  ASSERT_NE(c, nullptr);
  const int dcode = c->m_nDcode;
  Mark();
  doc->VectorFill(c, 0.01, 0, false, false, true, &noHoles, false);
  EXPECT_TRUE(Made().empty());
  EXPECT_TRUE(doc->m_listAdded.IsEmpty());
  EXPECT_EQ(c->m_nDcode, dcode);
}

struct RingCase {
  int units;  // 0 inch, 1 millimetre
  double tool;
};

class RingTools : public VectorFillTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(RingTools, ToolsDoubleUpToTheFirstAboveHalfAnInch) {
  doc->m_nUnits = GetParam().units;
  const double unit = GetParam().units == 1 ? 25.4 : 1.0;
  COrvaneBeam* box = Box(Round(0.002 * unit), 0, 0, 10000, 10000);
  Mark();
  doc->VectorFill(box, GetParam().tool, 0, false, false, false, &noHoles, false);
  std::vector<COrvaneBeam*> rings = Added();
  ASSERT_GT(rings.size(), 9u);
  std::vector<double> expected = {0.005, 0.01, 0.02, 0.04, 0.08, 0.16, 0.32, 0.64};
  while (expected.size() < rings.size()) expected.push_back(0.64);
  for (size_t i = 0; i < rings.size(); ++i) {
    EXPECT_NEAR(ToolOf(rings[i]) / unit, expected[i], 0.0002) << i;
    EXPECT_EQ(rings[i]->m_nKind, kBeamRoundPath) << i;
    if (i > 0) {
      const CRect &a = rings[i]->m_rect, &b = rings[i - 1]->m_rect;
      EXPECT_TRUE(a.left > b.left && a.top > b.top && a.right < b.right && a.bottom < b.bottom) << i;
    }
  }
  // No candidate that was turned down stays in the drawing: every path
  // made is a recorded ring or a two-point centre track.
  for (COrvaneBeam* b : CentreTracks()) EXPECT_EQ(b->m_nVertices, 2);
}

INSTANTIATE_TEST_SUITE_P(Units, RingTools, ::testing::Values(RingCase{0, 0.005}, RingCase{1, 0.005}));

TEST_F(VectorFillTest, SameToolRingsEndWhenTheyNoLongerShrink) {
  // With one tool the same offset repeats until the rings meet in the
  // middle; the candidate that no longer lies inside ends the loop.
  const int d = Round(0.01);
  COrvaneBeam* box = Box(Round(0.002), 0, 0, 200, 100);
  Mark();
  doc->VectorFill(box, 0.0, d, false, true, false, &noHoles, false);
  std::vector<COrvaneBeam*> rings = Added();
  ASSERT_GE(rings.size(), 5u);
  ASSERT_LE(rings.size(), 10u);
  for (size_t i = 0; i < rings.size(); ++i) {
    EXPECT_EQ(rings[i]->m_nDcode, d);
    auto v = Mils(rings[i]);
    // Ring i lies 5 + 5 i mils inside the box.
    const double inset = 5.0 + 5.0 * i;
    for (auto [x, y] : v) {
      EXPECT_TRUE(Near(x, inset) || Near(x, 200 - inset)) << i << " " << x;
      EXPECT_TRUE(Near(y, inset) || Near(y, 100 - inset)) << i << " " << y;
    }
  }
  for (COrvaneBeam* b : CentreTracks()) EXPECT_EQ(b->m_nVertices, 2);
}

TEST_F(VectorFillTest, RingThatDoesNotShrinkEndsTheRingsAndIsRemoved) {
  // A tool of 0.0005 in steps a quarter of a mil inward: the next ring's
  // mil rectangle is the first one's, and with one tool it would be the
  // same candidate every time.
  const int d = Round(0.0005);
  COrvaneBeam* box = Box(Round(0.002), 0, 0, 100, 60);
  Mark();
  doc->VectorFill(box, 0.0, d, false, true, false, &noHoles, false);
  std::vector<COrvaneBeam*> rings = Added();
  ASSERT_GE(rings.size(), 1u);
  std::vector<COrvaneBeam*> rest = CentreTracks();
  for (COrvaneBeam* b : rest) EXPECT_EQ(b->m_nVertices, 2);
  EXPECT_EQ(Made().size(), rings.size() + rest.size());
}

TEST_F(VectorFillTest, HolesStopTheRingsAndStayClear) {
  const int d = Round(0.002);
  COrvaneBeam* box = Box(d, 0, 0, 2000, 1000);
  BeamList holes;
  COrvaneBeam* hole = Box(d, 900, 400, 1100, 600);
  holes.AddTail(hole);
  Mark();
  doc->VectorFill(box, 0.01, 0, false, false, false, &holes, false);
  std::vector<COrvaneBeam*> added = Added();
  ASSERT_EQ(added.size(), 2u);  // the first ring and the grown hole
  COrvaneBeam* grown = added[1];
  for (auto [x, y] : Mils(grown)) {
    EXPECT_TRUE(Near(x, 895) || Near(x, 1105)) << x;
    EXPECT_TRUE(Near(y, 395) || Near(y, 605)) << y;
  }
  // The centre tracks keep out of the grown hole.
  std::vector<COrvaneBeam*> tracks = CentreTracks();
  ASSERT_FALSE(tracks.empty());
  for (COrvaneBeam* t : tracks) {
    auto p = Mils(t);
    const double y = p[0].second, x1 = p[0].first, x2 = p[1].first;
    if (y < 395 || y > 605) continue;
    EXPECT_TRUE(x2 < 896 || x1 > 1104) << x1 << " " << x2 << " at " << y;
  }
}

struct CentreCase {
  int width;
};
void PrintTo(const CentreCase& c, std::ostream* os) { *os << "width " << c.width; }

class CentreThreshold : public VectorFillTest, public ::testing::WithParamInterface<CentreCase> {};

TEST_P(CentreThreshold, CentreNeedsMoreThanTwoWidths) {
  // The ring of a box at 0.01 in lies 5 mils inside; with the aperture
  // its rectangle is about as wide as the box, against twice its width
  // of 10 mils.  Both ways round: narrow boxes and low ones.
  for (bool low : {false, true}) {
    const int w = GetParam().width;
    COrvaneBeam* box = low ? Box(Round(0.002), 0, 0, 400, w) : Box(Round(0.002), 0, 0, w, 400);
    doc->m_listAdded.RemoveAll();
    Mark();
    doc->VectorFill(box, 0.01, 0, true, true, false, &noHoles, false);
    ASSERT_EQ(Added().size(), 1u);
    const CRect& r = Added()[0]->m_rect;
    const int side = low ? r.Height() : r.Width();
    EXPECT_NEAR(side, w, 1);
    EXPECT_EQ(!CentreTracks().empty(), side > 20) << side;
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, CentreThreshold,
                         ::testing::Values(CentreCase{19}, CentreCase{20}, CentreCase{21}, CentreCase{60}));

TEST_F(VectorFillTest, MillFormRoutsBoundaryAndHoles) {
  const int d = Round(0.002);
  COrvaneBeam* box = Box(d, 0, 0, 1000, 600);  // counter-clockwise
  BeamList holes;
  holes.AddTail(Box(d, 400, 200, 600, 400));
  const int tool = Round(0.02);
  Mark();
  doc->VectorFill(box, 0.0, tool, true, true, true, &holes, true);
  std::vector<COrvaneBeam*> added = Added();
  ASSERT_GE(added.size(), 3u);
  // The boundary's rout path: from the middle of the first side round to it.
  COrvaneBeam* rout = added[0];
  auto v = Mils(rout);
  ASSERT_EQ(v.size(), 6u);
  EXPECT_EQ(v.front(), std::make_pair(500.0, 0.0));
  EXPECT_EQ(v[1], std::make_pair(1000.0, 0.0));
  EXPECT_EQ(v.back(), std::make_pair(500.0, 0.0));
  EXPECT_EQ(rout->m_nKind, kBeamRoundPath);
  EXPECT_EQ(rout->m_nDcode, tool);
  EXPECT_EQ(rout->m_nWidth, 20);
  EXPECT_EQ(rout->m_dX, 1.0);  // the inside lies to the left
  EXPECT_EQ(rout->m_dY, 1.0);
  // The hole's rout path: the hole itself, compensated to its outside.
  COrvaneBeam* holeRout = added[1];
  auto h = Mils(holeRout);
  ASSERT_EQ(h.size(), 5u);
  EXPECT_EQ(h.front(), std::make_pair(400.0, 200.0));
  EXPECT_EQ(holeRout->m_dX, -1.0);
  EXPECT_EQ(holeRout->m_dY, 1.0);
  EXPECT_EQ(holeRout->m_nDcode, tool);
  // The first ring and the grown hole were retired to the undo list.
  EXPECT_EQ(doc->m_listDeleted.GetCount(), 2);
  // The centre snake: paths at 0.75 of the width (15 mils apart).
  ASSERT_GT(added.size(), 2u);
  for (size_t i = 2; i < added.size(); ++i) EXPECT_EQ(added[i]->m_nDcode, tool);
  auto s = Mils(added[2]);
  ASSERT_GT(s.size(), 3u);
  bool pitch15 = false;
  for (size_t i = 1; i < s.size(); ++i)
    if (std::abs(std::abs(s[i].second - s[i - 1].second) - 15.0) < 1e-9) pitch15 = true;
  EXPECT_TRUE(pitch15);
}

TEST_F(VectorFillTest, MillFormOfAnArcCircleStartsAtItsFirstVertex) {
  COrvaneBeam* c = Circle(Round(0.002), 0, 0, 500);
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->m_pVertices[1].m_nArcFlag, 0);
  Mark();
  doc->VectorFill(c, 0.02, 0, true, true, true, &noHoles, true);
  ASSERT_FALSE(doc->m_listAdded.IsEmpty());
  COrvaneBeam* rout = doc->m_listAdded.GetHead();
  ASSERT_EQ(rout->m_nVertices, c->m_nVertices);
  for (int i = 0; i < c->m_nVertices; ++i) {
    EXPECT_EQ(rout->m_pVertices[i].m_dX, std::trunc(c->m_pVertices[i].m_dX)) << i;
    EXPECT_EQ(rout->m_pVertices[i].m_nArcFlag, c->m_pVertices[i].m_nArcFlag) << i;
  }
  EXPECT_EQ(rout->m_dY, 1.0);
  EXPECT_TRUE(rout->m_dX == 1.0 || rout->m_dX == -1.0);
}

TEST_F(VectorFillTest, LockedLayerGetsNothing) {
  COrvaneBeam* box = Box(Round(0.002), 0, 0, 1000, 600);
  doc->m_anLayerLocked[1] = 1;
  for (bool outline : {false, true}) {
    Mark();
    doc->VectorFill(box, 0.02, 0, false, false, true, &noHoles, outline);
    EXPECT_TRUE(Made().empty());
    EXPECT_TRUE(doc->m_listAdded.IsEmpty());
    EXPECT_TRUE(doc->m_listDeleted.IsEmpty());
  }
}

TEST_F(VectorFillTest, FullApertureTableMakesNothingWithoutAnAperture) {
  COrvaneBeam* box = Box(Round(0.002), 0, 0, 1000, 600);
  for (int i = 0; i < kUsedApertureSlots; ++i)
    if (doc->m_astrApertureShape[i].empty()) doc->SetAperture(i, "Square", 50 + i, 50 + i, "");
  ASSERT_EQ(doc->NextFreeDcode(0), -1);
  Mark();
  doc->VectorFill(box, 0.0123, 0, false, false, false, &noHoles, false);
  EXPECT_TRUE(Made().empty());
  // A D-code outside the table is refused the same way.
  doc->VectorFill(box, 0.0, 5, false, false, false, &noHoles, false);
  doc->VectorFill(box, 0.0, 1200, false, false, false, &noHoles, false);
  EXPECT_TRUE(Made().empty());
}

TEST_F(VectorFillTest, FullApertureTableKeepsTheRingsMadeSoFar) {
  const int d = Round(0.01);
  COrvaneBeam* box = Box(d, 0, 0, 1000, 600);
  for (int i = 0; i < kUsedApertureSlots; ++i)
    if (doc->m_astrApertureShape[i].empty()) doc->SetAperture(i, "Square", 50 + i, 50 + i, "");
  Mark();
  doc->VectorFill(box, 0.0, d, false, false, false, &noHoles, false);
  ASSERT_EQ(Added().size(), 1u);  // no Round of 0.02 in can be had
  for (COrvaneBeam* b : Made()) EXPECT_EQ(b->m_nDcode, d);
  EXPECT_FALSE(CentreTracks().empty());
}

// Every form of the fill ends on degenerate input.
TEST_F(VectorFillTest, DegenerateInputsEnd) {
  const int d = Round(0.002);
  COrvaneBeam* box = Box(d, 0, 0, 100, 50);
  COrvaneBeam* flash = doc->AddFlashObject(0, 0, d, 1);
  COrvaneBeam* huge = Box(d, -100000, -100000, 100000, 100000);
  for (bool outline : {false, true}) {
    for (bool snake : {false, true}) {
      for (bool single : {false, true}) {
        // No boundary at all, and a flash for a boundary.
        doc->VectorFill(nullptr, 0.01, 0, single, single, snake, &noHoles, outline);
        doc->VectorFill(flash, 0.01, 0, single, single, snake, &noHoles, outline);
        // A tool of no size, and one too small for a whole mil of width.
        for (double tool : {0.0, 0.0005}) {
          Mark();
          doc->VectorFill(box, tool, 0, single, single, snake, nullptr, outline);
          for (COrvaneBeam* b : Made()) {
            EXPECT_GE(b->m_rect.left, -5);
            EXPECT_LE(b->m_rect.right, 105);
          }
        }
      }
      // A boundary far beyond the drawing square, with a large tool.
      Mark();
      doc->VectorFill(huge, 1.0, 0, true, true, snake, &noHoles, outline);
      EXPECT_FALSE(Made().empty());
    }
  }
}

}  // namespace
}  // namespace vorplex
