// Teardrops at the joints of tracks and round pads.
#include <cmath>

#include "queries_fixture.h"

namespace vorplex {
namespace {

// Adds teardrops where tracks leave a round pad and checks their form, place and number. SetUp
// flashes the pad at (0, 0) on D10; each test then draws a track on D11 and passes both to
// AddTeardrop. A fourth argument of 0 gives a round flash, 1 gives a group of strokes. New objects
// are read back from doc->m_listAdded, and the call returns the last one, or null when it makes
// nothing. Sizes are in tenths of a mil and coordinates in micro-inch, so a size of 600 has a half
// size of 30,000.
class TeardropTest : public QueryTest {
 protected:
  // The base SetUp must run first, because it creates the doc that the apertures and the pad go
  // into.
  void SetUp() override {
    QueryTest::SetUp();
    doc->SetAperture(0, "Round", 600, 600, "");  // D10: 60-mil pad, R = 30,000
    doc->SetAperture(1, "Round", 100, 100, "");  // D11: 10-mil track, h = 5,000
    pad = Flash(10, 0, 0);
  }
  COrvaneBeam* Track(std::initializer_list<std::pair<int, int>> pts) { return Path(11, pts); }
  COrvaneBeam* pad = nullptr;
};

TEST_F(TeardropTest, PadTypeFromTheCentre) {
  COrvaneBeam* track = Track({{0, 0}, {200000, 0}});
  COrvaneBeam* t = doc->AddTeardrop(pad, track, 1500.0, 0, 2.0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->m_nVertices, 0);
  // D-codes start at 10, so D-code minus 10 is the slot in the aperture tables.
  EXPECT_EQ(doc->m_astrApertureShape[static_cast<size_t>(t->m_nDcode - 10)], "Round");
  EXPECT_EQ(doc->m_pApertureSize[t->m_nDcode - 10].x, 350);  // (600 - 100) / 2 + 100
  EXPECT_EQ(doc->m_pApertureSize[t->m_nDcode - 10].y, 350);
  EXPECT_NEAR(t->m_dX, 30000, 1.0);
  EXPECT_NEAR(t->m_dY, 0, 1.0);
  EXPECT_EQ(t->m_nLayer, track->m_nLayer);
  EXPECT_EQ(doc->m_listAdded.GetCount(), 1);
  EXPECT_EQ(doc->m_listAdded.GetHead(), t);
  // A second teardrop finds the same aperture.
  COrvaneBeam* t2 = doc->AddTeardrop(pad, Track({{0, 0}, {0, 200000}}), 1500.0, 0, 2.0);
  ASSERT_NE(t2, nullptr);
  EXPECT_EQ(t2->m_nDcode, t->m_nDcode);
  EXPECT_NEAR(t2->m_dY, 30000, 1.0);
}

TEST_F(TeardropTest, PadTypeHasTheSameSizeInAMetricDocument) {
  // The stored size must stay 350 whatever the document's units are, so no conversion may leak
  // into the aperture table.
  doc->m_nUnits = 1;
  COrvaneBeam* t = doc->AddTeardrop(pad, Track({{0, 0}, {200000, 0}}), 1500.0, 0, 2.0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(doc->m_pApertureSize[t->m_nDcode - 10].x, 350);
}

TEST_F(TeardropTest, PadTypeWithAFullApertureTableMakesNothing) {
  // Only empty slots are filled, which keeps D10 and D11. The fillers are Square, so none of them
  // can pass for the Round 350 aperture the teardrop needs.
  for (int i = 0; i < kUsedApertureSlots; ++i)
    if (doc->m_astrApertureShape[static_cast<size_t>(i)].empty()) doc->SetAperture(i, "Square", 5, 5, "");
  const int before = doc->m_listBeams.GetCount();
  EXPECT_EQ(doc->AddTeardrop(pad, Track({{0, 0}, {200000, 0}}), 1500.0, 0, 2.0), nullptr);
  EXPECT_EQ(doc->m_listBeams.GetCount(), before + 1);  // only the track
  EXPECT_TRUE(doc->m_listAdded.IsEmpty());
}

TEST_F(TeardropTest, LineTypeStrokes) {
  struct Case {
    // The last tip lies at factor times h: 2.0 * 5,000 = 10,000. Tips start at h and advance by 2h
    // until that limit cuts them off, so 4.0 gives 5,000, 15,000 and 20,000, while 0.5 stops the
    // very first one at 2,500.
    double factor;
    std::vector<double> reach;  // distance of each stroke's tip from the exit point
  } cases[] = {{2.0, {5000, 10000}}, {0.5, {2500}}, {4.0, {5000, 15000, 20000}}};
  for (const Case& c : cases) {
    // Emptied for each factor, so that the count and the stroke index k concern this case alone.
    doc->m_listAdded.RemoveAll();
    COrvaneBeam* track = Track({{0, 0}, {200000, 0}});
    COrvaneBeam* last = doc->AddTeardrop(pad, track, 1500.0, 1, c.factor);
    ASSERT_NE(last, nullptr) << c.factor;
    ASSERT_EQ(doc->m_listAdded.GetCount(), static_cast<int>(c.reach.size())) << c.factor;
    size_t k = 0;
    for (COrvaneBeam* s : doc->m_listAdded) {
      // A stroke is a V: one end on the pad, the tip on the track, the other end on the pad.
      ASSERT_EQ(s->m_nVertices, 3);
      EXPECT_EQ(s->m_nDcode, 11);
      EXPECT_NEAR(s->m_pVertices[1].m_dX, 30000 + c.reach[k], 1.0) << c.factor << " stroke " << k;
      EXPECT_NEAR(s->m_pVertices[1].m_dY, 0, 1.0);
      // The ends sit on the pad circle inset by h, 45 degrees either side.
      const double r = 25000;
      EXPECT_NEAR(s->m_pVertices[0].m_dX, r * std::cos(0.785398), 1.0);
      EXPECT_NEAR(s->m_pVertices[0].m_dY, -r * std::sin(0.785398), 1.0);
      EXPECT_NEAR(s->m_pVertices[2].m_dY, r * std::sin(0.785398), 1.0);
      ++k;
    }
    EXPECT_EQ(last, doc->m_listAdded.GetTail());
  }
}

TEST_F(TeardropTest, LineTypeNeverReachesPastTheOuterVertex) {
  // The outer vertex lies 3,000 beyond the exit: L = 0.6 cuts the factor.
  COrvaneBeam* track = Track({{0, 0}, {33000, 0}});
  ASSERT_NE(doc->AddTeardrop(pad, track, 1500.0, 1, 2.0), nullptr);
  ASSERT_EQ(doc->m_listAdded.GetCount(), 1);
  // 3,000 / 5,000 = 0.6, so the limit is below h and a single stroke ends exactly on the track's
  // vertex.
  EXPECT_NEAR(doc->m_listAdded.GetHead()->m_pVertices[1].m_dX, 33000, 1.0);
}

// Both ends of this track are outside the pad, so it leaves the pad twice and one call makes two
// teardrops.
TEST_F(TeardropTest, ACrossingTrackGetsTwo) {
  COrvaneBeam* track = Track({{-200000, 1000}, {200000, 1000}});
  COrvaneBeam* last = doc->AddTeardrop(pad, track, 1500.0, 0, 2.0);
  ASSERT_NE(last, nullptr);
  ASSERT_EQ(doc->m_listAdded.GetCount(), 2);
  EXPECT_NEAR(doc->m_listAdded.GetHead()->m_dX, 30000, 1.0);  // toward the second vertex first
  EXPECT_NEAR(last->m_dX, -30000, 1.0);
}

TEST_F(TeardropTest, OffCentreExitLiesOnThePadCircle) {
  // A track from inside the pad, off its centre line.
  COrvaneBeam* track = Track({{5000, 10000}, {200000, 10000}});
  COrvaneBeam* t = doc->AddTeardrop(pad, track, 1500.0, 0, 2.0);
  ASSERT_NE(t, nullptr);
  // At a height of 10,000 the circle is met at x = 28,284, not at 30,000 as on the centre line.
  EXPECT_NEAR(t->m_dX, std::sqrt(30000.0 * 30000.0 - 10000.0 * 10000.0), 1.0);
  EXPECT_NEAR(t->m_dY, 10000, 1.0);
}

TEST_F(TeardropTest, NoTeardrop) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> pts;
  } cases[] = {
      {"the track stays inside the pad's rectangle", {{-5000, 0}, {5000, 0}}},
      {"its line passes outside the pad's circle", {{-200000, 40000}, {200000, 40000}}},
      {"it passes beside the pad without touching", {{-200000, 25000}, {200000, 25000}}},
  };
  for (const Case& c : cases) {
    int mode = 0;
    for (auto [x, y] : c.pts) {
      doc->PushVertex(x, y, mode, 0.0, 0);
      mode = 1;
    }
    COrvaneBeam* track = doc->CommitEditBuffer(11, 1);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(doc->AddTeardrop(pad, track, 1500.0, 0, 2.0), nullptr) << c.what;
    EXPECT_TRUE(doc->m_listAdded.IsEmpty()) << c.what;
  }
}

}  // namespace
}  // namespace vorplex
