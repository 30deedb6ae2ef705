// The test boards' builder: sizes and places in named units become the
// document's units, apertures are shared by size, paths close where asked.
#include <gtest/gtest.h>

#include "document/orvanedoc.h"
#include "tests/document/doc_fixture.h"
#include "tests/support/boardbuilder.h"

namespace vorplex {
namespace {

using testsupport::BoardBuilder;
using testsupport::Units;

TEST_F(DocTest, BoardBuilderPlacesInNamedUnits) {
  auto doc = NewDoc();
  struct Case {
    Units units;
    double size, x;  // 10 mils and 1 inch in the units
  };
  for (const Case& c : {Case{Units::kMil, 10.0, 1000.0}, Case{Units::kInch, 0.01, 1.0}, Case{Units::kMm, 0.254, 25.4}}) {
    BoardBuilder b(*doc, c.units);
    const int d = b.Round(c.size);
    const size_t slot = static_cast<size_t>(d - 10);
    EXPECT_EQ(doc->m_astrApertureShape[slot], "Round");
    EXPECT_NEAR(doc->m_pApertureSize[slot].x, 100.0, 1e-9);  // tenths of a mil
    COrvaneBeam* f = b.Flash(3, d, c.x, 2 * c.x);
    ASSERT_NE(f, nullptr);
    EXPECT_NEAR(f->m_dX, 1e6, 1e-3);  // thousandths of a mil
    EXPECT_NEAR(f->m_dY, 2e6, 1e-3);
    EXPECT_EQ(f->m_nLayer, 3);
  }
  // One size, one aperture, whatever the units it was asked in.
  EXPECT_EQ(BoardBuilder(*doc, Units::kInch).Round(0.01), BoardBuilder(*doc).Round(10.0));
  EXPECT_NE(BoardBuilder(*doc).Square(10.0), BoardBuilder(*doc).Round(10.0));
}

TEST_F(DocTest, BoardBuilderPathsBoxesPolygonsAndHits) {
  auto doc = NewDoc();
  BoardBuilder b(*doc, Units::kInch);
  const int d = b.Round(0.008);
  COrvaneBeam* track = b.Track(1, d, {{0, 0}, {1, 0}, {1, 1}});
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(track->m_nVertices, 3);
  EXPECT_EQ(track->m_nKind, kBeamRoundPath);
  EXPECT_NEAR(track->m_pVertices[2].m_dY, 1e6, 1e-3);
  EXPECT_EQ(doc->m_astrLayerName[1], "Layer1");

  COrvaneBeam* box = b.Box(2, b.Rect(0.01, 0.02), 0, 0, 2, 1);
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->m_nVertices, 5);
  EXPECT_EQ(box->m_nKind, kBeamRectPath);
  EXPECT_NEAR(box->m_pVertices[2].m_dX, 2e6, 1e-3);
  EXPECT_EQ(box->m_pVertices[4].m_dX, box->m_pVertices[0].m_dX);
  EXPECT_TRUE(doc->IsPolylineClosed(box));

  COrvaneBeam* poly = b.Polygon(2, {{0, 0}, {1, 0}, {0, 1}});
  ASSERT_NE(poly, nullptr);
  EXPECT_EQ(poly->m_nKind, kBeamPolygon);
  EXPECT_EQ(poly->m_nVertices, 4);

  COrvaneBeam* hit = b.DrillHit(4, 0.035, 1, 1);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->m_nNcCode, 1);
  int tool = 0;
  for (int t = 1; t < kDrillToolCount; ++t)
    if (doc->m_pDrillTools[t].m_nDcode == hit->m_nDcode) tool = t;
  ASSERT_NE(tool, 0);
  EXPECT_NEAR(doc->m_pDrillTools[tool].m_dSize, 350.0, 1e-9);
  // A second hit of the size takes the same tool.
  EXPECT_EQ(b.DrillHit(4, 0.035, 2, 1)->m_nDcode, hit->m_nDcode);
  EXPECT_EQ(doc->m_listBeams.GetCount(), 5);
}

}  // namespace
}  // namespace vorplex
