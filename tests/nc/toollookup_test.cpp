// The tool lookups, the tool length units and the tool choice texts.
#include <gtest/gtest.h>

#include "nc/tooltext.h"
#include "tests/nc/fixture.h"

namespace nctest {
namespace {

using namespace vorplex;

// D-code 0 marks an unbound slot, so looking it up gives the lowest free one, just as FindFreeTool
// does. Slots run from 1 to 99, which leaves 0 free to mean that nothing was found.
TEST_F(NcDocTest, DcodeZeroFindsTheFirstUnboundSlot) {
  EXPECT_TRUE(doc_->HasNoToolDcodes());
  EXPECT_EQ(doc_->FindToolForDcode(0), 1);
  EXPECT_EQ(doc_->FindFreeTool(), 1);
  BindTool(1, 500, 350);
  BindTool(2, 501, 400);
  EXPECT_FALSE(doc_->HasNoToolDcodes());
  EXPECT_EQ(doc_->FindToolForDcode(0), 3);
  EXPECT_EQ(doc_->FindFreeTool(), 3);
  EXPECT_EQ(doc_->FindToolForDcode(501), 2);
  // Writes D501 to D599 straight into the slots, replacing the two bindings above, so that no slot
  // holds D-code 0 and both lookups run out.
  for (int i = 1; i <= 99; ++i) Tool(i).m_nDcode = 500 + i;
  EXPECT_EQ(doc_->FindToolForDcode(0), 0);
  EXPECT_EQ(doc_->FindFreeTool(), 0);
}

// The arguments are compensation, feed, size, speed, depth and the create flag. The size may
// differ by less than 5: 354.9 and 345.1 are 4.9 away from 350 and match, while 355 is exactly 5
// away and does not. Compensation and feed get no such margin, as being off by 1 already fails.
TEST_F(NcDocTest, FindOrAddToolMatchesValuesAndSizeWithinFive) {
  DrillTool& t = Tool(4);
  t.m_nDcode = 503;
  t.m_dSize = 350;
  t.m_dComp = 10;
  t.m_dFeed = 200;
  t.m_dSpeed = 55;
  t.m_dDepth = 20;
  EXPECT_EQ(doc_->FindOrAddTool(10, 200, 354.9, 55, 20, false), 4);
  EXPECT_EQ(doc_->FindOrAddTool(10, 200, 345.1, 55, 20, false), 4);
  EXPECT_EQ(doc_->FindOrAddTool(10, 200, 355, 55, 20, false), 0);
  EXPECT_EQ(doc_->FindOrAddTool(11, 200, 350, 55, 20, false), 0);
  EXPECT_EQ(doc_->FindOrAddTool(10, 201, 350, 55, 20, false), 0);
}

TEST_F(NcDocTest, FindOrAddToolWithoutCreateChangesNothing) {
  BindTool(1, 500, 350);
  Aperture(500, "Round", 350, 350);
  EXPECT_EQ(doc_->FindOrAddTool(0, 0, 625, 0, 0, false), 0);
  // Aperture arrays start at D10, so the index is the D-code less 10 and 491 stands for D501.
  EXPECT_EQ(doc_->m_astrApertureShape[491], "");  // D501 still free
  EXPECT_EQ(Tool(2).m_nDcode, 0);
  EXPECT_EQ(Tool(2).m_dSize, 0.0);
  EXPECT_FALSE(doc_->IsModified());
}

// Slot 1 and D500 are both taken, so the new tool lands in slot 2 with D501. The size is also
// copied to the tab and to both sides of the round aperture.
TEST_F(NcDocTest, FindOrAddToolCreatesARoundApertureFromD500) {
  Aperture(500, "Round", 350, 350);
  BindTool(1, 500, 350);
  const int tool = doc_->FindOrAddTool(5, 100, 625, 30, 12, true);
  ASSERT_EQ(tool, 2);
  const DrillTool& t = Tool(2);
  EXPECT_EQ(t.m_nDcode, 501);
  EXPECT_EQ(t.m_dSize, 625);
  EXPECT_EQ(t.m_dTab, 625);
  EXPECT_EQ(t.m_dComp, 5);
  EXPECT_EQ(t.m_dFeed, 100);
  EXPECT_EQ(t.m_dSpeed, 30);
  EXPECT_EQ(t.m_dDepth, 12);
  EXPECT_EQ(doc_->m_astrApertureShape[491], "Round");
  EXPECT_EQ(doc_->m_pApertureSize[491].x, 625);
  EXPECT_EQ(doc_->m_pApertureSize[491].y, 625);
}

// Sizes are stored in ten-thousandths of an inch whatever the document's units, so 625 must not be
// converted on the way in.
TEST_F(NcDocTest, FindOrAddToolInAMetricDocumentKeepsTheSize) {
  doc_->m_nUnits = 1;
  ASSERT_EQ(doc_->FindOrAddTool(0, 0, 625, 0, 0, true), 1);
  EXPECT_EQ(doc_->m_pApertureSize[490].x, 625);
}

// The slots hold D11 to D109 with sizes 101 to 199, so 9000 matches none and D500 is free. The
// aperture is defined before the slot search fails, so a result of 0 with create set does not mean
// the document is unchanged.
TEST_F(NcDocTest, FindOrAddToolGivesZeroWhenNoSlotIsFree) {
  for (int i = 1; i <= 99; ++i) BindTool(i, 10 + i, 100 + i);
  EXPECT_EQ(doc_->FindOrAddTool(0, 0, 9000, 0, 0, true), 0);
  EXPECT_EQ(doc_->m_astrApertureShape[490], "Round");  // the aperture stays defined
}

TEST_F(NcDocTest, FindOrAddToolGivesZeroWhenNoApertureFromD500IsFree) {
  // Indexes 490 to 989 are D500 to D999, the whole range a new tool's aperture can come from. With
  // no aperture to be had, slot 1 must stay unbound.
  for (int slot = 490; slot < 990; ++slot) Aperture(slot + 10, "Square", 100, 100);
  EXPECT_EQ(doc_->FindOrAddTool(0, 0, 625, 0, 0, true), 0);
  EXPECT_EQ(Tool(1).m_nDcode, 0);
}

// The factor turns a displayed length into the stored one, and formatting divides by it and keeps
// four decimals: 625 / 393.7 gives 1.5875 mm.
TEST(ToolUnits, InchTimesTenThousandMillimetreTimes393point7) {
  EXPECT_DOUBLE_EQ(ToolLengthFactor(0), 10000.0);
  EXPECT_DOUBLE_EQ(ToolLengthFactor(1), 393.7);
  EXPECT_DOUBLE_EQ(ToolLengthFromUnits(0.035, 0), 350.0);
  EXPECT_DOUBLE_EQ(ToolLengthFromUnits(1.0, 1), 393.7);
  EXPECT_EQ(FormatToolLength(350, 0), "0.0350");
  EXPECT_EQ(FormatToolLength(393.7, 1), "1.0000");
  EXPECT_EQ(FormatToolLength(625, 1), "1.5875");
}

// The two texts differ in spacing as well as in the Z part, and both follow the document's units.
// The depth 393.7 reads 0.0394 in inches, rounded from 0.03937, and 1.0000 in millimetres.
TEST_F(NcDocTest, ToolChoiceTextsInBothUnits) {
  DrillTool& t = Tool(7);
  t.m_nDcode = 506;
  t.m_dSize = 625;
  t.m_dComp = 50;
  t.m_dDepth = 393.7;
  EXPECT_EQ(ToolChoiceText(*doc_, 7), "Tool# 7: 0.0625  C:0.0050  Z:0.0394");
  EXPECT_EQ(RoutToolChoiceText(*doc_, 7), "Tool# 7: 0.0625 C: 0.0050");
  doc_->m_nUnits = 1;
  EXPECT_EQ(ToolChoiceText(*doc_, 7), "Tool# 7: 1.5875  C:0.1270  Z:1.0000");
  EXPECT_EQ(RoutToolChoiceText(*doc_, 7), "Tool# 7: 1.5875 C: 0.1270");
}

TEST_F(NcDocTest, ToolChoiceListHasOneEntryPerBoundSlot) {
  BindTool(2, 501, 400);
  BindTool(9, 502, 250);
  Tool(5).m_dSize = 300;  // a size without a D-code is no tool
  std::vector<std::string> list = ToolChoiceList(*doc_, false);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], "Tool# 2: 0.0400  C:0.0000  Z:0.0000");
  EXPECT_EQ(list[1], "Tool# 9: 0.0250  C:0.0000  Z:0.0000");
  std::vector<std::string> rout = ToolChoiceList(*doc_, true);
  ASSERT_EQ(rout.size(), 2u);
  EXPECT_EQ(rout[1], "Tool# 9: 0.0250 C: 0.0000");
}

// The size comes back in the units shown, 0.0625, and not as the stored 625. Both text layouts
// must parse, and slot 3 is accepted although no tool is bound there.
TEST_F(NcDocTest, ToolChoicesReadBackWithSlotAndSize) {
  BindTool(12, 511, 625);
  int tool = 0;
  double size = 0;
  ASSERT_TRUE(ParseToolChoice(ToolChoiceText(*doc_, 12), &tool, &size));
  EXPECT_EQ(tool, 12);
  EXPECT_DOUBLE_EQ(size, 0.0625);
  ASSERT_TRUE(ParseToolChoice(RoutToolChoiceText(*doc_, 12), &tool, &size));
  EXPECT_EQ(tool, 12);
  EXPECT_TRUE(ReadToolChoice("Tool# 3: 0.0100 C: 0.0000", &tool));
  EXPECT_EQ(tool, 3);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(NcDocTest, BadToolChoicesAreRefusedWithTheMessage) {
  const char* bad[] = {"", "Tool#", "Tool# 4", "Tool# 4: 0.0000  C:0.0000  Z:0.0000", "Tool# 4: -0.5",
                       "Tool# 4 0.5", "Tool# x: 0.5", "Tool# 0: 0.5", "Tool# 100: 0.5",
                       "Tool# 99999999999999999999: 0.5", "tool# 4: 0.5"};
  // A refused text must leave the caller's slot untouched, which the -7 shows. The size pointer
  // may be null.
  for (const char* text : bad) {
    int tool = -7;
    EXPECT_FALSE(ParseToolChoice(text, &tool, nullptr)) << text;
    EXPECT_EQ(tool, -7) << text;
  }
  // ReadToolChoice differs from ParseToolChoice in that it reports the refusal itself, with
  // exactly one message box.
  int tool = 0;
  EXPECT_FALSE(ReadToolChoice("Tool# 4: 0.0000  C:0.0000  Z:0.0000", &tool));
  ASSERT_EQ(host_.shown.size(), 1u);
  EXPECT_EQ(host_.shown[0].text, "Invalid Tool Selected!\n\nPlease Try Again.");
  EXPECT_EQ(host_.shown[0].type & ui::MB_ICONMASK, unsigned(ui::MB_ICONINFORMATION));
}

}  // namespace
}  // namespace nctest
