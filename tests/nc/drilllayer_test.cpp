// Flashes to drill hits, the PTH drill template, its command and the
// plated filter.
#include <gtest/gtest.h>

#include "nc/ncobjects.h"
#include "tests/nc/fixture.h"

namespace nctest {
namespace {

using namespace vorplex;

// Checks how flashes become drill hits and how a drill layer is derived from matching top and
// bottom pads. The conversion gives each pad size a drill D-code, taken from a tool of that size
// or newly made from 500 upward, and binds new codes to free tool slots. The template builder
// looks for top pads with a bottom pad close by and puts hits on the first free layer, and the
// command adds questions and messages around it. The plated filter then works on a list by way of
// each object's tool. Tests read results from the document's objects, tool table and recorded
// messages.
constexpr const char* kConvertError = "An error occurred while converting Flashes to Drill.";

class DrillLayerTest : public NcDocTest {
 protected:
  // Keeps the order of the document's object list, which is what lets tests address results by
  // index.
  std::vector<COrvaneBeam*> OnLayer(int layer) {
    std::vector<COrvaneBeam*> out;
    for (COrvaneBeam* b : doc_->m_listBeams)
      if (b->m_nLayer == layer) out.push_back(b);
    return out;
  }
  // A converted object must have all three: the drill hit code, the round flash kind even if the
  // pad was square, and the new D-code.
  static bool IsHitOf(const COrvaneBeam* b, int dcode) {
    return b->m_nNcCode == NcDrillHit && b->m_nKind == kBeamRoundFlash && b->m_nDcode == dcode;
  }
};

// Tools go by size and not by shape or source D-code: the round and the square 600 pad share
// D-code 500, and the 400 pad gets 501.
TEST_F(DrillLayerTest, TwoAperturesOfOneSizeMapToOneTool) {
  Aperture(10, "Round", 600, 600);
  Aperture(11, "Square", 600, 600);
  Aperture(12, "Round", 400, 400);
  BeamList list;
  list.AddTail(Flash(10, 1));
  list.AddTail(Flash(11, 1, 50, 0));
  list.AddTail(Flash(12, 1, 100, 0));
  list.AddTail(Flash(10, 1, 150, 0));
  doc_->FlashesToDrill(list);
  std::vector<COrvaneBeam*> objs = OnLayer(1);
  ASSERT_EQ(objs.size(), 4u);
  EXPECT_TRUE(IsHitOf(objs[0], 500));
  EXPECT_TRUE(IsHitOf(objs[1], 500));
  EXPECT_TRUE(IsHitOf(objs[2], 501));
  EXPECT_TRUE(IsHitOf(objs[3], 500));
  EXPECT_EQ(Tool(1).m_nDcode, 500);
  EXPECT_EQ(Tool(1).m_dSize, 600);
  EXPECT_EQ(Tool(2).m_nDcode, 501);
  EXPECT_EQ(Tool(2).m_dSize, 400);
  EXPECT_EQ(Tool(3).m_nDcode, 0);
  // Aperture arrays start at D-code 10, so D-code 500 is at index 490.
  EXPECT_EQ(doc_->m_astrApertureShape[490], "Round");
  EXPECT_EQ(doc_->m_pApertureSize[490].x, 600);
  EXPECT_TRUE(Messages().empty());
}

// The whole tool table is searched for the size before a free slot is used. Tool 3 matches, so its
// D-code 520 is taken and the empty tool 1 is left alone.
TEST_F(DrillLayerTest, AToolOfTheSameSizeGivesItsDcode) {
  Aperture(10, "Round", 600, 600);
  Aperture(520, "Round", 600, 600);
  BindTool(3, 520, 600);
  BeamList list;
  list.AddTail(Flash(10, 1));
  doc_->FlashesToDrill(list);
  EXPECT_TRUE(IsHitOf(list.GetHead(), 520));
  EXPECT_EQ(Tool(1).m_nDcode, 0);
}

// A slot with the pad's size but no D-code can give no code to the flash. The conversion reports
// this once and ends, keeping the flashes already converted and leaving the failing one and those
// after it untouched.
TEST_F(DrillLayerTest, PadOfAnUnboundSlotsSizeStopsTheConversion) {
  Aperture(10, "Round", 600, 600);
  Aperture(12, "Round", 625, 625);
  Tool(5).m_dSize = 625;  // a size without a D-code
  BeamList list;
  COrvaneBeam* first = Flash(10, 1);
  COrvaneBeam* bad = Flash(12, 1, 50, 0);
  COrvaneBeam* after = Flash(10, 1, 100, 0);
  list.AddTail(first);
  list.AddTail(bad);
  list.AddTail(after);
  doc_->FlashesToDrill(list);
  EXPECT_TRUE(IsHitOf(first, 500));
  EXPECT_EQ(bad->m_nDcode, 12);
  EXPECT_EQ(bad->m_nNcCode, NcNone);
  EXPECT_EQ(after->m_nDcode, 10);  // the run stopped
  EXPECT_EQ(after->m_nNcCode, NcNone);
  EXPECT_EQ(Messages(), (std::vector<std::string>{kConvertError}));
}

// Neither a segment nor a flash that already has a drill code is converted, and no tool is bound
// for them although their aperture has a usable size.
TEST_F(DrillLayerTest, OnlyPlainFlashesAreConverted) {
  Aperture(10, "Round", 600, 600);
  BeamList list;
  COrvaneBeam* path = doc_->AddSegmentObject(DPoint{0, 0}, DPoint{100000, 0}, 10, 1);
  COrvaneBeam* slot = Flash(10, 1);
  slot->m_nNcCode = NcDrillSlotG85;
  list.AddTail(path);
  list.AddTail(slot);
  doc_->FlashesToDrill(list);
  EXPECT_EQ(path->m_nDcode, 10);
  EXPECT_EQ(slot->m_nDcode, 10);
  EXPECT_EQ(slot->m_nNcCode, NcDrillSlotG85);
  EXPECT_TRUE(doc_->HasNoToolDcodes());
}

TEST_F(DrillLayerTest, WithoutAFreeSlotFlashesConvertButBindNoTool) {
  // Fills all 99 slots with sizes 1001 to 1099, so none matches the 600 pad and none is free. The
  // D-codes used, 11 to 109, stay clear of 500.
  for (int i = 1; i <= 99; ++i) BindTool(i, 10 + i, 1000 + i);
  Aperture(10, "Round", 600, 600);
  BeamList list;
  list.AddTail(Flash(10, 1));
  doc_->FlashesToDrill(list);
  EXPECT_TRUE(IsHitOf(list.GetHead(), 500));
  EXPECT_EQ(doc_->FindToolForDcode(500), 0);
}

class TemplateTest : public DrillLayerTest {
 protected:
  void SetUp() override {
    // The base must run first, since the layers and apertures are set on the document it prepares.
    DrillLayerTest::SetUp();
    NameLayer(1, "top.gbr", "Top");
    NameLayer(2, "bot.gbr", "Bottom");
    Aperture(10, "Round", 600, 600);
    Aperture(11, "Oblong", 800, 400);
    Aperture(13, "Square", 500, 500);
  }
};

// Each matched top pad gives one hit at the top pad's own position, whatever the small offset or
// number of bottom pads. Hit sizes come from the top pads: 600 becomes D-code 500 and 500 becomes
// 501.
TEST_F(TemplateTest, MatchedRoundAndSquarePadsBecomeDrillHits) {
  COrvaneBeam* a = Flash(10, 1, 100, 100);  // matched 3 and 2 mils away
  Flash(10, 2, 103, 98);
  Flash(11, 1, 200, 200);  // oblong: never
  Flash(11, 2, 200, 200);
  Flash(10, 1, 300, 300);  // 5 mils away: not matched
  Flash(10, 2, 305, 300);
  COrvaneBeam* d = Flash(10, 1, 400, 400);  // two bottom pads: one hit
  Flash(10, 2, 400, 400);
  Flash(10, 2, 401, 401);
  COrvaneBeam* e = Flash(13, 1, 500, 500);  // square on round
  Flash(10, 2, 500, 500);
  Flash(10, 2, 600, 600);  // a bottom pad alone
  ASSERT_TRUE(doc_->BuildDrillTemplate());
  // Layers 1 and 2 are named in the setup, so 3 is the first free one.
  EXPECT_EQ(doc_->m_astrLayerName[3], "DrillTemplate");
  EXPECT_EQ(doc_->m_astrLayerFile[3], "DrillTemplate");
  EXPECT_EQ(doc_->m_astrLayerType[3], "Drill Top");
  EXPECT_EQ(doc_->m_anLayerHidden[3], 0);
  std::vector<COrvaneBeam*> hits = OnLayer(3);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_TRUE(IsHitOf(hits[0], 500));
  EXPECT_EQ(hits[0]->m_dX, a->m_dX);
  EXPECT_EQ(hits[0]->m_dY, a->m_dY);
  EXPECT_TRUE(IsHitOf(hits[1], 500));
  EXPECT_EQ(hits[1]->m_dX, d->m_dX);
  EXPECT_TRUE(IsHitOf(hits[2], 501));
  EXPECT_EQ(hits[2]->m_dX, e->m_dX);
  EXPECT_EQ(a->m_nNcCode, NcNone);  // the pads stay as they were
  EXPECT_EQ(a->m_nDcode, 10);
  EXPECT_EQ(e->m_nDcode, 13);
  EXPECT_EQ(Tool(1).m_nDcode, 500);
  EXPECT_EQ(Tool(2).m_nDcode, 501);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(TemplateTest, FourMilsAwayIsStillMatched) {
  Flash(10, 1, 300, 300);
  // The limit holds for each axis separately and includes 4. This pad is 4 mils off on both axes,
  // about 5.7 mils in a straight line, and still matches, while 5 mils on X alone does not.
  Flash(10, 2, 304, 296);
  ASSERT_TRUE(doc_->BuildDrillTemplate());
  EXPECT_EQ(OnLayer(3).size(), 1u);
}

TEST_F(TemplateTest, UsesTheFirstLayersOfEachType) {
  NameLayer(4, "top2.gbr", "Top");
  Flash(10, 4, 100, 100);
  Flash(10, 2, 100, 100);
  ASSERT_TRUE(doc_->BuildDrillTemplate());
  // Layer 4 is also a top layer, but only layer 1 is searched, and it is empty. A template without
  // hits still counts as success.
  EXPECT_EQ(OnLayer(3).size(), 0u);
}

TEST_F(TemplateTest, MissingBottomLayerGivesFalseSilently) {
  doc_->m_astrLayerType[2] = "Internal";
  Flash(10, 1, 100, 100);
  EXPECT_FALSE(doc_->BuildDrillTemplate());
  EXPECT_TRUE(Messages().empty());
  // The layer types are checked before a layer is claimed, so a failed call leaves layer 3
  // unnamed.
  EXPECT_EQ(doc_->m_astrLayerName[3], "");
}

TEST_F(TemplateTest, NoFreeLayer) {
  // Names alone occupy a layer, even with no type; 3 to 50 take up all that the setup left free.
  for (int n = 3; n <= 50; ++n) NameLayer(n, "l" + std::to_string(n), "");
  EXPECT_FALSE(doc_->BuildDrillTemplate());
  std::vector<std::string> m = Messages();
  // Two messages appear, and just the last one belongs to the template.
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[1], "Unable to create a Drill Template Layer.");
}

TEST_F(TemplateTest, CommandNeedsTopAndBottomLayers) {
  doc_->m_astrLayerType[1] = "";
  // Unlike BuildDrillTemplate, which returns false without a word, the command tells the user
  // which layers are needed.
  doc_->OnBuildDrillLayerPth();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"The Top and/or Bottom route Layers have not yet been defined.\n\n"
                                                  "Please define these Layer types before proceeding."}));
  EXPECT_EQ(doc_->m_astrLayerName[3], "");
}

TEST_F(TemplateTest, CommandAsksWhenADrillLayerExistsAndNoStops) {
  Flash(10, 1, 100, 100);
  Flash(10, 2, 100, 100);
  // Each of the three drill types must raise the question on its own. Layer 5 is retyped in each
  // round, so one drill layer exists at a time.
  for (const char* type : {"Drill Top", "Drill Int", "Drill Bot"}) {
    NameLayer(5, "drill.drl", type);
    host_.shown.clear();
    host_.messageAnswers.push_back(ui::IDNO);
    // Cleared before the call so that a set flag afterwards could come only from the command.
    doc_->SetModifiedFlag(false);
    doc_->OnBuildDrillLayerPth();
    ASSERT_EQ(host_.shown.size(), 1u) << type;
    EXPECT_EQ(host_.shown[0].text, "Currently a Drill layer has already been defined.\n\nDo you wish to proceed?");
    EXPECT_EQ(host_.shown[0].type & ui::MB_TYPEMASK, unsigned(ui::MB_YESNO));
    EXPECT_EQ(doc_->m_astrLayerName[3], "") << type;
    EXPECT_FALSE(doc_->IsModified()) << type;
  }
  // Layer 5 is still a drill layer from the last round, so the question comes again and is now
  // answered with Yes.
  host_.messageAnswers.push_back(ui::IDYES);
  doc_->OnBuildDrillLayerPth();
  EXPECT_EQ(doc_->m_astrLayerName[3], "DrillTemplate");
  EXPECT_EQ(OnLayer(3).size(), 1u);
  EXPECT_TRUE(doc_->IsModified());
  EXPECT_EQ(host_.waitCursorDepth, 0);
}

TEST_F(TemplateTest, CommandBuildsWithoutAskingWhenNoDrillLayerExists) {
  Flash(10, 1, 100, 100);
  Flash(10, 2, 100, 100);
  doc_->OnBuildDrillLayerPth();
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(OnLayer(3).size(), 1u);
}

TEST_F(DrillLayerTest, PlatedFilterKeepsOrderAndDropsToolLessObjects) {
  BindTool(1, 500, 300);
  // Both tools have the same size, so the filter can tell them apart only by D-code.
  BindTool(2, 501, 300);
  Tool(2).m_bPlated = 0;
  COrvaneBeam* a = Flash(500, 1);
  COrvaneBeam* b = Flash(501, 1);
  COrvaneBeam* c = Flash(502, 1);  // no tool
  COrvaneBeam* d = Flash(500, 1, 10, 10);
  BeamList list;
  // The list order differs from the order of creation, which shows that the filter keeps the
  // list's own order: d, b, c, a becomes d, a.
  for (COrvaneBeam* o : {d, b, c, a}) list.AddTail(o);
  doc_->KeepPlatedDrills(list);
  std::vector<COrvaneBeam*> kept;
  for (COrvaneBeam* o : list) kept.push_back(o);
  EXPECT_EQ(kept, (std::vector<COrvaneBeam*>{d, a}));
  // Objects are dropped from the passed list only; the document still owns all four.
  EXPECT_EQ(doc_->m_listBeams.GetCount(), 4);
}

}  // namespace
}  // namespace nctest
