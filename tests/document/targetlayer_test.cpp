// The target-layer choice of the tools and the D-code list of their dialogs.
#include "document/targetlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc_fixture.h"

namespace vorplex {
namespace {

// Checks how tools offer a target layer and turn the choice back into a layer number. The list
// starts with two fixed entries, followed by the named layers in slot order, with paths cut to the
// file name. A choice maps to 0 for the same layer, -1 for a new one, or the layer's own number,
// and MakeTargetLayer then claims a free slot. The last test covers the aperture list.
TEST_F(DocTest, TargetLayerEntriesListNamedLayers) {
  auto doc = NewDoc();
  EXPECT_EQ(TargetLayerEntries(*doc), (std::vector<std::string>{"Same Layer", "New Layer"}));
  EXPECT_EQ(TargetLayerEntries(static_cast<const COrvaneDoc*>(nullptr)),
            (std::vector<std::string>{"Same Layer", "New Layer"}));
  doc->m_astrLayerName[2] = "/work/boards/BOTTOM.GBR";
  doc->m_astrLayerName[7] = "Drill";
  doc->m_astrLayerName[50] = "last";
  EXPECT_EQ(TargetLayerEntries(*doc),
            (std::vector<std::string>{"Same Layer", "New Layer", "L2: BOTTOM.GBR", "L7: Drill", "L50: last"}));
  // This variant leaves out the two fixed entries and takes the separator from the caller.
  EXPECT_EQ(NamedLayerEntries(*doc, "    "), (std::vector<std::string>{"L2    BOTTOM.GBR", "L7    Drill", "L50    last"}));
}

// By index, only 0 and 1 are decided by position. From 2 on the number is read from the entry
// text, because unnamed layers are skipped: index 4 with "L50    x" gives 50. Numbers outside 1 to
// 50 and unreadable text fall back to 0.
TEST(TargetLayer, ChoiceByIndexAndByEntry) {
  struct Case {
    int index;
    const char* entry;
    int byIndex;
    int byEntry;
  };
  const Case cases[] = {
      {0, "Same Layer", 0, 0}, {1, "New Layer", -1, -1}, {2, "L1: TOP.GBR", 1, 1}, {4, "L50    x", 50, 50},
      {2, "L51: x", 0, 0},     {2, "L0: x", 0, 0},       {2, "Lx", 0, 0},          {0, "", 0, 0},
      {-1, "", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TargetLayerOf(c.index, c.entry), c.byIndex) << c.index << " " << c.entry;
    EXPECT_EQ(TargetLayerOf(std::string(c.entry)), c.byEntry) << c.entry;
  }
}

TEST_F(DocTest, MakeTargetLayerTakesTheFirstFreeLayer) {
  struct Case {
    const char* type;
    int want;
  };
  const Case cases[] = {{"", 2}, {"Rout/Mill", 2}};
  for (const Case& c : cases) {
    auto doc = NewDoc();
    doc->m_astrLayerName[1] = "top";
    // Slot 2 has no name, so it counts as free despite its leftover hidden flag and type; both
    // must be reset when it is taken.
    doc->m_anLayerHidden[2] = 1;
    doc->m_astrLayerType[2] = "Silk";
    doc->m_nCurrentLayer = 1;
    ASSERT_EQ(MakeTargetLayer(*doc, c.type), c.want) << c.type;
    EXPECT_EQ(doc->m_astrLayerName[2], "Layer2");
    EXPECT_EQ(doc->m_astrLayerFile[2], "Layer2");
    EXPECT_EQ(doc->m_anLayerHidden[2], 0);
    EXPECT_EQ(doc->m_astrLayerType[2], c.type);
    EXPECT_EQ(doc->m_nCurrentLayer, 2);
    EXPECT_EQ(doc->m_astrLayerName[1], "top");
  }
  EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(DocTest, MakeTargetLayerRefusesWhenNoneIsFree) {
  auto doc = NewDoc();
  for (int i = 1; i <= kMaxLayer; ++i) doc->m_astrLayerName[i] = "x";
  doc->m_nCurrentLayer = 3;
  // 0 reports failure, and the current layer must stay unchanged.
  EXPECT_EQ(MakeTargetLayer(*doc), 0);
  EXPECT_EQ(doc->m_nCurrentLayer, 3);
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0].rfind("Layer Error:", 0), 0u);
}

TEST_F(DocTest, ApertureListEntriesInTheDocumentsUnits) {
  auto doc = NewDoc();
  // Slots with an empty shape are not listed, so clearing them leaves just the three set below.
  for (std::string& s : doc->m_astrApertureShape) s.clear();
  doc->m_astrApertureShape[0] = "Round";
  doc->m_pApertureSize[0] = {50.0, 50.0};  // 0.005 in
  doc->m_astrApertureShape[5] = "Rectangle";
  doc->m_pApertureSize[5] = {100.0, 250.0};
  doc->m_astrApertureShape[7] = "Custom";
  doc->m_astrApertureDefinition[7] = "THERMAL*1,1,0.1,0,0*";
  doc->m_nUnits = 0;
  EXPECT_EQ(ApertureListEntries(*doc),
            (std::vector<std::string>{"D10    Round    0.0050 : 0.0050", "D15    Rectangle    0.0100 : 0.0250",
                                      "D17    Custom    THERMAL"}));
  doc->m_nUnits = 1;
  // The D-code is the slot plus 10. Stored sizes are ten-thousandths of an inch: 100 is 0.0100 in,
  // times 25.4 gives 0.2540 mm.
  EXPECT_EQ(ApertureListEntries(*doc)[1], "D15    Rectangle    0.2540 : 0.6350");
}

}  // namespace
}  // namespace vorplex
