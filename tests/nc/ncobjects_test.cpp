// NC codes, the drill-hit and rout-path tests, the lead-flag rules and the
// rout attributes of a reversed path.
#include <gtest/gtest.h>

#include "nc/ncobjects.h"
#include "tests/nc/fixture.h"

namespace nctest {
namespace {

using namespace vorplex;

// Checks the rules that tell drilled and routed objects apart: which numbers count as NC codes,
// what makes a drill hit or a rout path, and how lead flags and signed offset change when a path
// is reversed. The object tests build a flash or a one-segment path in the fixture's document, set
// its fields by hand and question the predicates. The lead-flag tests run on plain integers from 0
// to 3 and need no document.
TEST(NcObjectCodes, EqualTheExcellonNumbers) {
  EXPECT_EQ(NcNone, 0);
  EXPECT_EQ(NcDrillHit, 1);
  EXPECT_EQ(NcCircleG32, 32);
  EXPECT_EQ(NcCircleG33, 33);
  EXPECT_EQ(NcDrillCircleG84, 84);
  EXPECT_EQ(NcDrillSlotG85, 85);
  EXPECT_EQ(NcDrillTextM97, 97);
  EXPECT_EQ(NcDrillTextM98, 98);
  for (int code : {0, 1, 32, 33, 84, 85, 97, 98}) EXPECT_TRUE(IsNcObjectCode(code)) << code;
  for (int code : {-1, 2, 31, 34, 83, 86, 96, 99, 100}) EXPECT_FALSE(IsNcObjectCode(code)) << code;
}

TEST_F(NcDocTest, DrillHitIsCodeOneWithoutVertices) {
  COrvaneBeam* hit = Flash(500, 1);
  EXPECT_FALSE(IsDrillHit(*hit));
  hit->m_nNcCode = NcDrillHit;
  EXPECT_TRUE(IsDrillHit(*hit));
  COrvaneBeam* slot = doc_->AddSegmentObject(DPoint{0, 0}, DPoint{1000, 0}, 500, 1);
  ASSERT_NE(slot, nullptr);
  // The code alone does not decide: this object carries code 1 too, but it has vertices.
  slot->m_nNcCode = NcDrillHit;
  EXPECT_FALSE(IsDrillHit(*slot));
}

TEST_F(NcDocTest, RoutPathHasVerticesAndTheRoutMark) {
  COrvaneBeam* path = doc_->AddSegmentObject(DPoint{0, 0}, DPoint{1000, 0}, 500, 1);
  ASSERT_NE(path, nullptr);
  path->m_dY = 0.0;
  EXPECT_FALSE(IsRoutPath(*path));
  path->m_dY = kRoutMark;
  EXPECT_TRUE(IsRoutPath(*path));
  COrvaneBeam* flash = Flash(500, 1, 3, 4);  // m_dY holds the centre
  EXPECT_FALSE(IsRoutPath(*flash));
}

TEST_F(NcDocTest, HitOfAnUnboundDcodeHasNoTool) {
  BindTool(3, 501, 400);
  COrvaneBeam* hit = Flash(502, 1);
  hit->m_nNcCode = NcDrillHit;
  // A hit is judged by code and vertices only, so it stays one even though D-code 502 leads to
  // tool 0.
  EXPECT_TRUE(IsDrillHit(*hit));
  EXPECT_EQ(ToolOfObject(*doc_, *hit), 0);
  hit->m_nDcode = 501;
  EXPECT_EQ(ToolOfObject(*doc_, *hit), 3);
}

TEST(RoutLeadFlags, ReverseSwapsLeadInAndLeadOut) {
  // Lead-in is bit 1 and lead-out bit 2, so a reversal turns 1 into 2 while 0 and 3 stay.
  const int cases[][2] = {{0, 0}, {1, 2}, {2, 1}, {3, 3}};
  for (const auto& c : cases) EXPECT_EQ(ReversedLeadFlags(c[0]), c[1]) << c[0];
}

TEST(RoutLeadFlags, AddingLeadsCombines) {
  // flags before -> after a lead-in, after a lead-out
  const int cases[][3] = {{0, 1, 2}, {1, 1, 3}, {2, 3, 2}, {3, 3, 3}};
  for (const auto& c : cases) {
    EXPECT_EQ(LeadFlagsWithLeadIn(c[0]), c[1]) << c[0];
    EXPECT_EQ(LeadFlagsWithLeadOut(c[0]), c[2]) << c[0];
  }
}

TEST_F(NcDocTest, ReversedPathChangesCompensationSideKeepingItsSize) {
  COrvaneBeam* path = doc_->AddSegmentObject(DPoint{0, 0}, DPoint{1000, 0}, 500, 1);
  ASSERT_NE(path, nullptr);
  path->m_dX = -0.005;
  path->m_dY = kRoutMark;
  path->m_nLeadFlags = kLeadIn;
  EXPECT_EQ(CompensationSide(*path), -1);  // right
  // Only the sign of the offset flips. The rout mark in m_dY has to survive, or IsRoutPath would
  // no longer accept the path.
  ReverseRoutAttributes(*path);
  EXPECT_EQ(CompensationSide(*path), 1);  // left
  EXPECT_DOUBLE_EQ(path->m_dX, 0.005);
  EXPECT_EQ(path->m_nLeadFlags, kLeadOut);
  EXPECT_EQ(path->m_dY, kRoutMark);
  path->m_dX = 0.0;
  EXPECT_EQ(CompensationSide(*path), 0);
}

}  // namespace
}  // namespace nctest
