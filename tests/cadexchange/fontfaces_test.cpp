// The font face table: stems to faces (first key equal without regard to
// case, else "DEFAULTFONT") and faces back to stems.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "cadexchange/fontfaces.h"
#include "platform/strings.h"

namespace fontfacestest {
namespace {

using namespace vorplex;

TEST(FontFaces, StemsFindTheirFaces) {
  struct Case {
    const char* stem;
    const char* face;
  };
  // The stems differ from the table's keys in case but must have the same padding. "swissl" stands
  // in the table twice; the expected "Swis721 Lt BT" pins which of the two rows wins.
  const Case cases[] = {
      {"txt_____", "Txt"},       {"ROMANS__", "RomanS"},        {"simplex_", "Simplex"},
      {"gdt_____", "GDT"},       {"CityB___", "CityBlueprint"}, {"arial", "Arial"},
      {"Ariblk", "Arial Black"}, {"times", "Times New Roman"},  {"Cour", "Courier New"},
      {"comic", "Comic Sans MS"}, {"tt0202m_", "Futura BdCn BT"}, {"Padding", "Paddington"},
      {"WINGDING", "Wingdings"}, {"swissl", "Swis721 Lt BT"},   {"bar39fh", "Bar Code 39 f HR"},
      {"ALGER", "Alger"},        {"romanc__", "romanc"},        {"Rock_c__", "Rock_c"},
      {"Wqt_p_tt", "Wqt_p_tt"},  {"Wingding2", "Wingding2"},
  };
  for (const Case& c : cases) EXPECT_EQ(DxfFontFaceName(c.stem), c.face) << c.stem;
}

TEST(FontFaces, AnUnknownStemGivesTheDefaultFont) {
  // Near misses: "romanc" lacks the padding of the key "romanc__", "Arial.ttf" has an extension
  // and "swissl " a trailing blank. None of these is tidied up before the comparison.
  for (const char* stem : {"nosuchfont", "", "romanc", "Arial.ttf", "swissl "}) {
    EXPECT_EQ(DxfFontFaceName(stem), "DEFAULTFONT") << stem;
  }
}

// Two faces lead to "swissl", so going from "Swis721 LtCn BT" to its stem and back gives the other
// face. A face that is not in the table comes back unchanged, as "DejaVu Sans" does.
TEST(FontFaces, FacesGoBackToTheirStems) {
  EXPECT_EQ(DxfFontFile("Swis721 LtCn BT"), "swissl");
  EXPECT_EQ(DxfFontFile("swis721 lt bt"), "swissl");
  EXPECT_EQ(DxfFontFile("Times New Roman"), "Times");
  EXPECT_EQ(DxfFontFile("romanc"), "romanc__");
  EXPECT_EQ(DxfFontFile("DejaVu Sans"), "DejaVu Sans");
}

TEST(FontFaces, TheTableHasItsRowsWithDistinctFaces) {
  const auto rows = FontFaceTable();
  ASSERT_EQ(rows.size(), 217u);
  EXPECT_STREQ(rows.front().key, "txt_____");
  EXPECT_STREQ(rows[15].key, "Arial");
  EXPECT_STREQ(rows.back().key, "bar39fh");
  // Keys exempt from the rule at the end of the loop, that the face is the key without its
  // padding.
  const std::set<std::string> named = {"txt_____", "romans__", "simplex_", "gdt_____", "cityb___",
                                       "Arial",    "Ariblk",   "Times",    "Cour",     "Comic",
                                       "Tt0202m_", "Padding",  "Wingding", "swissl",   "bar39fh"};
  std::set<std::string> faces;
  int swissl = 0;
  for (const FontFaceRow& row : rows) {
    std::string folded = row.face;
    MakeUpperAscii(folded);
    // Faces are compared in upper case because DxfFontFile ignores case; two that differ in case
    // alone would hide one row from it.
    EXPECT_TRUE(faces.insert(folded).second) << row.face;
    // So the inverse gives every row its own key.
    EXPECT_EQ(DxfFontFile(row.face), row.key) << row.face;
    if (std::string(row.key) == "swissl") ++swissl;
    if (named.count(row.key)) continue;
    // A face not named otherwise is its key without the padding.
    std::string key = row.key;
    while (!key.empty() && key.back() == '_') key.pop_back();
    // Only trailing underscores go: "romanc__" gives "romanc", but "Wqt_p_tt" keeps its inner
    // ones.
    EXPECT_EQ(row.face, key) << row.key;
  }
  EXPECT_EQ(swissl, 2);
}

}  // namespace
}  // namespace fontfacestest
