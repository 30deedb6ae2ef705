// The "CM_" names of special apertures: written and read by one pair of
// functions, the shape codes and their table, and the names the list
// reader's definer gives.
#include <gtest/gtest.h>

#include "fixture.h"
#include "gerber/customaperturename.h"

namespace apttest {
namespace {

using namespace vorplex;

// Converts special aperture parameters to "CM_" names and back, and looks up the shapes that have
// such names. A name holds the code, rotation, count, width, X and Y in that order, joined by
// underscores. FormatSpecialApertureName and ParseSpecialApertureName must agree on this order,
// because the document's DefineSpecialAperture stores its result as a name that the last test
// parses again.
TEST(SpecialApertureNames, AreWrittenWithEveryParameter) {
  SpecialApertureName n;
  n.m_strCode = "RE";
  // Count and width are left unset here and are written as 0, so a name has all its fields even
  // when a shape does not use them.
  n.m_nRotation = 45;
  n.m_dX = 600;
  n.m_dY = 300.9;  // truncated
  EXPECT_EQ(FormatSpecialApertureName(n), "CM_RE_45_0_0_600_300");
  n = SpecialApertureName{"TH", 30, 4, 100, 600, 400};
  EXPECT_EQ(FormatSpecialApertureName(n), "CM_TH_30_4_100_600_400");
}

// A name with too few numbers, without the prefix or with a one-letter code is refused as a whole.
TEST(SpecialApertureNames, AreReadOnlyWhenComplete) {
  struct Case {
    const char* text;
    bool complete;
    const char* code;
    int rotation, count;
    long width;
    double x, y;
  };
  const Case cases[] = {
      {"CM_TH_30_4_100_600_400", true, "TH", 30, 4, 100, 600, 400},
      {"CM_RR_0_0_156_625_625", true, "RR", 0, 0, 156, 625, 625},
      {"CM_ZZ_1_2_3_4_5", true, "ZZ", 1, 2, 3, 4, 5},  // read; the dialog checks the code
      {"CM_RE_45_0", false, "", 0, 0, 0, 0, 0},
      {"CM_RE_45_0_0_600", false, "", 0, 0, 0, 0, 0},
      {"PAD", false, "", 0, 0, 0, 0, 0},
      {"CM_R_45_0_0_600_300", false, "", 0, 0, 0, 0, 0},
      {"", false, "", 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SpecialApertureName n;
    EXPECT_EQ(ParseSpecialApertureName(c.text, n), c.complete) << c.text;
    // In refused rows the remaining columns are only fillers, so nothing is compared with them.
    if (!c.complete) continue;
    EXPECT_EQ(n.m_strCode, c.code) << c.text;
    EXPECT_EQ(n.m_nRotation, c.rotation) << c.text;
    EXPECT_EQ(n.m_nCount, c.count) << c.text;
    EXPECT_EQ(n.m_nWidth, c.width) << c.text;
    EXPECT_EQ(n.m_dX, c.x) << c.text;
    EXPECT_EQ(n.m_dY, c.y) << c.text;
  }
}

TEST(SpecialApertureNames, EightShapesHaveACode) {
  struct Row {
    const char* code;
    int choice;
    const char* shape;
  };
  const Row rows[] = {{"DI", 1, "Diamond"},    {"OB", 3, "Oblong"}, {"OC", 4, "Octagon"}, {"RR", 8, "RoundRect"},
                      {"RE", 9, "Rect"},        {"SQ", 10, "Square"}, {"TA", 11, "Target"}, {"TH", 12, "Thermal"}};
  for (const Row& r : rows) {
    const SpecialApertureShape* s = SpecialShapeByCode(r.code);
    ASSERT_NE(s, nullptr) << r.code;
    EXPECT_EQ(s->m_nChoice, r.choice);
    EXPECT_STREQ(s->m_pszShape, r.shape);
    // Pointers are compared, so the lookups by code, choice and name must all return the same
    // table entry.
    EXPECT_EQ(SpecialShapeByChoice(r.choice), s);
    EXPECT_EQ(SpecialShapeByName(r.shape), s);
  }
  // The choice numbers have gaps: 2, 5, 6 and 7 lie inside the range but have no special form.
  for (int choice : {0, 2, 5, 6, 7, 13}) EXPECT_EQ(SpecialShapeByChoice(choice), nullptr) << choice;
  EXPECT_EQ(SpecialShapeByName("Round"), nullptr);
  EXPECT_EQ(SpecialShapeByCode("ZZ"), nullptr);
}

TEST_F(AptDocTest, TheListReadersDefinerNamesItsApertures) {
  doc_->DefineSpecialAperture(0, "Thermal", 600, 400, 30, 0);
  SpecialApertureName n;
  ASSERT_TRUE(ParseSpecialApertureName(doc_->GetCustomApertureName(0), n));
  EXPECT_EQ(n.m_strCode, "TH");
  // The definer adds the turn itself: 30 + 45 = 75. Code that reads the name back gets the turned
  // angle, not the one passed in.
  EXPECT_EQ(n.m_nRotation, 75);  // a Thermal's spokes stand 45 degrees on
  EXPECT_EQ(n.m_nCount, 0);
  EXPECT_EQ(n.m_nWidth, 100);
  EXPECT_EQ(n.m_dX, 600);
  EXPECT_EQ(n.m_dY, 400);
  // The shape table says only "Custom"; that this is a Thermal can be told from the code in the
  // name.
  EXPECT_EQ(doc_->m_astrApertureShape[0], "Custom");
  // Shapes without a special form get a plain aperture.
  doc_->DefineSpecialAperture(1, "Round", 500, 500, 30, 0);
  EXPECT_EQ(doc_->m_astrApertureShape[1], "Round");
  EXPECT_EQ(doc_->m_astrApertureDefinition[1], "");
}

}  // namespace
}  // namespace apttest
