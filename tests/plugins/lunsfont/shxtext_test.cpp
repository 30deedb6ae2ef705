// SHX text in the document: ImportShxText and ShxTextToOutlines on a font
// the test compiles (above 10: 'A' a vertical stroke, 'B' a horizontal
// one, both advancing 10; 'L' one stroke of 5,000 vectors) and on our own
// romans.shx, through Lunsfont.so and its variants.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "cadexchange/shxtext.h"
#include "cadexchange/textgroup.h"
#include "document/orvanedoc.h"
#include "platform/profile.h"
#include "shxfont.h"
#include "tests/document/doc_fixture.h"
#include "text_objects.h"

namespace shxtexttest {
namespace {

using namespace vorplex;

constexpr const char* kRootPathMessage =
    "Cannot locate shx font file.\nPlease verify that the correct Root Path is defined.\nGoto menu:  "
    "File|Preferences|General|Root Directory,\nand choose the proper location.";

std::string TestFontSource() {
  std::string zigzag;
  for (int i = 0; i < 5000; ++i) zigzag += i % 2 ? "01F," : "011,";
  return "*0,4,Test\n10,2,0,0\n*32,space=>5\n*65,a=0,0 0,10>10\n*66,b=0,0 10,0>10\n*76,0,long\n" + zigzag + "0\n";
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ShxText : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    doc_ = NewDoc();
    ASSERT_EQ(doc_->m_strProgramFolder, dir_ + "/");
    ASSERT_EQ(mkdir((dir_ + "/SHXFONT").c_str(), 0755), 0);
    std::string font, error;
    ASSERT_TRUE(lunsfont::CompileShapeSource(TestFontSource(), &font, &error)) << error;
    WriteFile(dir_ + "/SHXFONT/Test.shx", font);
    WriteFile(dir_ + "/SHXFONT/romans.shx", ReadFile(std::string(VORPLEX_BIN_DIR) + "/SHXFONT/romans.shx"));
    doc_->SetNumberFormat(6);
    doc_->ResetImportState();
    doc_->m_nImportLayer = 2;
    doc_->SetAperture(0, "Round", 50, 50, "");
    doc_->m_nCurrentAperture = 0;
    doc_->m_nCurrentLayer = 3;
  }
  void TearDown() override {
    SetShxLibraryName("");
    doc_.reset();
    DocTest::TearDown();
  }
  ShxImportTextParams Import(const std::string& text, const std::string& font = "test.shx") {
    ShxImportTextParams p;
    p.text = text;
    p.font = font;
    p.insert = insert_;
    p.height = 0.1;
    p.ownAperture = 1;
    return p;
  }
  ShxTextParams Tool(const std::string& text, const std::string& font = "test.shx") {
    ShxTextParams p;
    p.text = text;
    p.font = font;
    p.x = 1.0;
    p.y = 2.0;
    p.height = 0.1;
    return p;
  }
  std::vector<COrvaneBeam*> Group(int role) const { return textobjects::Objects(*doc_, role); }
  std::vector<COrvaneBeam*> All() const { return textobjects::Objects(*doc_); }
  // Vertex x, y in micro-inch of the drawing (the import builders take the
  // document origin off).
  double X(const COrvaneBeam* b, int i) const { return b->m_pVertices[i].m_dX + origin_x(); }
  double Y(const COrvaneBeam* b, int i) const { return b->m_pVertices[i].m_dY + origin_y(); }
  double origin_x() const { return imported_ ? doc_->m_dOriginX * 1000.0 : 0.0; }
  double origin_y() const { return imported_ ? doc_->m_dOriginY * 1000.0 : 0.0; }
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& s : host_.shown)
      if (s.kind == "message") out.push_back(s.text);
    return out;
  }

  std::unique_ptr<COrvaneDoc> doc_;
  double insert_[2] = {1000000.0, 2000000.0};
  bool imported_ = true;
};

TEST_F(ShxText, ThreeImportedLinesMakeThreeHeadsEachFollowedByItsStrokes) {
  ASSERT_EQ(doc_->ImportShxText(Import("A\rAA\\PA")), 1);
  const auto all = All();
  const std::vector<int> roles = {1, 2, 1, 2, 2, 1, 2};
  ASSERT_EQ(all.size(), roles.size());
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i]->m_nGroup, roles[i]) << i;
  const auto heads = Group(kGroupHead);
  for (int line = 0; line < 3; ++line) {
    EXPECT_DOUBLE_EQ(X(heads[line], 0), 1000000.0);
    EXPECT_NEAR(Y(heads[line], 0), 2000000.0 - line * 166700.0, 1e-6) << line;
    EXPECT_NEAR(Y(heads[line], 1) - Y(heads[line], 0), 3000.0, 1e-6);
  }
  EXPECT_EQ(heads[0]->m_strAttr, "test.shx,0,0,0,0,0.1000,0.0000,1.0000,500,0,0,A");
  EXPECT_EQ(heads[1]->m_strAttr, "test.shx,0,0,0,0,0.1000,0.0000,1.0000,500,0,0,AA");
  // The stroke of line 2's second A: 0.01 in further on, one height tall.
  const COrvaneBeam* s = all[4];
  ASSERT_EQ(s->m_nVertices, 2);
  EXPECT_NEAR(X(s, 0), 1100000.0, 1e-6);
  EXPECT_NEAR(Y(s, 0), 2000000.0 - 166700.0, 1e-6);
  EXPECT_NEAR(Y(s, 1), 2000000.0 - 166700.0 + 100000.0, 1e-6);
  // The caller's point ends one line step below the last line.
  EXPECT_NEAR(insert_[1], 2000000.0 - 3 * 166700.0, 1e-6);
  // The own Round of the default width 0.007 in.
  EXPECT_EQ(doc_->m_astrApertureShape[static_cast<size_t>(s->m_nDcode - 10)], "Round");
  EXPECT_DOUBLE_EQ(doc_->m_pApertureSize[static_cast<size_t>(s->m_nDcode - 10)].x, 70.0);
  EXPECT_EQ(s->m_nWidth, 7);
  EXPECT_TRUE(doc_->m_strImportErrorLog.empty());
}

TEST_F(ShxText, ToolLinesStepDownAndJoinTheAddedList) {
  imported_ = false;
  ShxTextParams p = Tool("AB\rA\\PA");
  p.justify = 0;
  doc_->ShxTextToOutlines(p);
  const auto heads = Group(kGroupHead);
  ASSERT_EQ(heads.size(), 2u);  // "\P" is drawn, not a line break
  EXPECT_DOUBLE_EQ(Y(heads[0], 0), 2000000.0);
  EXPECT_DOUBLE_EQ(Y(heads[1], 0), std::trunc((2.0 - 0.1 * 1.667) * 1000000.0));
  EXPECT_EQ(heads[0]->m_strAttr, "test.shx,0,0,0,0,0.1000,0.0000,1.0000,0,0,0,AB");
  EXPECT_EQ(heads[1]->m_strAttr, "test.shx,0,0,0,0,0.1000,0.0000,1.0000,0,0,0,A\\PA");
  for (const COrvaneBeam* b : All()) {
    EXPECT_EQ(b->m_nLayer, 3);
    EXPECT_EQ(b->m_nDcode, 10);
  }
  EXPECT_EQ(doc_->m_listAdded.GetCount(), static_cast<int>(All().size()));
  EXPECT_EQ(Group(kGroupMember).size(), 4u);  // A, B, A, A: the test font has no backslash or P
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ShxText, MissingFontInTheImportIsReplacedByTheDefaultFont) {
  ASSERT_EQ(doc_->ImportShxText(Import("A", "nofont.shx")), 1);
  EXPECT_EQ(doc_->m_strImportErrorLog, "Cannot locate shx font file " + dir_ +
                                           "/SHXFONT//nofont.shx.  Font Replaced with romans.shx\t\t\t@@1\n");
  // romans.shx draws its A in two strokes.
  EXPECT_EQ(Group(kGroupMember).size(), 2u);
  EXPECT_EQ(Group(kGroupHead)[0]->m_strAttr.str().substr(0, 11), "nofont.shx,");
}

TEST_F(ShxText, MissingFontAndMissingDefaultReturnZeroAfterOneLine) {
  doc_->m_strTextStyle = "gone.shx";
  EXPECT_EQ(doc_->ImportShxText(Import("A", "nofont.shx")), 0);
  EXPECT_EQ(doc_->m_strImportErrorLog, "Cannot locate shx font file " + dir_ +
                                           "/SHXFONT//nofont.shx.  Font Replaced with gone.shx\t\t\t@@1\n");
  EXPECT_TRUE(Group(kGroupMember).empty());
}

TEST_F(ShxText, MissingFontInTheToolShowsTheRootPathMessageAndLeavesOneEmptyHead) {
  imported_ = false;
  doc_->ShxTextToOutlines(Tool("A\rA", "nofont.shx"));
  EXPECT_EQ(Messages(), std::vector<std::string>{kRootPathMessage});
  EXPECT_EQ(Group(kGroupHead).size(), 1u);
  EXPECT_TRUE(Group(kGroupMember).empty());
}

TEST_F(ShxText, FontNamesArePlainFileNamesInsideShxfont) {
  // A font beside SHXFONT and one at an absolute path are never opened.
  std::string font, error;
  ASSERT_TRUE(lunsfont::CompileShapeSource(TestFontSource(), &font, &error));
  WriteFile(dir_ + "/x.shx", font);
  for (const std::string& name : {std::string("../x.shx"), dir_ + "/x.shx", std::string("SHXFONT/../x.shx"),
                                   std::string("..\\x.shx")}) {
    EXPECT_EQ(FindShxFont(dir_ + "/", name), "") << name;
    doc_->m_strImportErrorLog.clear();
    doc_->m_strTextStyle = "gone.shx";
    EXPECT_EQ(doc_->ImportShxText(Import("A", name)), 0) << name;
    EXPECT_NE(doc_->m_strImportErrorLog.find("Cannot locate shx font file"), std::string::npos) << name;
  }
  EXPECT_TRUE(Group(kGroupMember).empty());
  // Letter case does not matter inside the folder.
  EXPECT_EQ(FindShxFont(dir_ + "/", "TEST.SHX"), dir_ + "/SHXFONT/Test.shx");
}

TEST_F(ShxText, SpacesOnlyMakeHeadsWithoutMembers) {
  ASSERT_EQ(doc_->ImportShxText(Import("   \r  ")), 1);
  EXPECT_EQ(Group(kGroupHead).size(), 2u);
  EXPECT_TRUE(Group(kGroupMember).empty());
  imported_ = false;
  ShxTextParams p = Tool("  ");
  p.justify = 8;
  doc_->ShxTextToOutlines(p);
  EXPECT_EQ(Group(kGroupHead).size(), 3u);
  EXPECT_TRUE(Group(kGroupMember).empty());
}

TEST_F(ShxText, MirroredLineWithJustifyTwoEndsAtTheInsertionPoint) {
  // "AB" mirrored: A at 0, B from 0 to -0.1 in before the justification;
  // the line's end (its left edge when mirrored) goes to the point.
  ShxImportTextParams p = Import("AB");
  p.generation = 2;
  p.justify = 2;
  ASSERT_EQ(doc_->ImportShxText(p), 1);
  const auto m = Group(kGroupMember);
  ASSERT_EQ(m.size(), 2u);
  double minX = 1e300, maxX = -1e300;
  for (const COrvaneBeam* b : m)
    for (int i = 0; i < b->m_nVertices; ++i) {
      minX = std::min(minX, X(b, i));
      maxX = std::max(maxX, X(b, i));
    }
  // The drawn edge (the extent takes the stroke's half width in whole mils).
  const double half = (m[0]->m_nWidth / 2) * 1000.0;
  EXPECT_NEAR(minX - half, 1000000.0, 1.0);
  EXPECT_NEAR(maxX - half, 1000000.0 + 200000.0, 1.0);
  // A, drawn first, sits at the far end: mirrored text runs in -x.
  EXPECT_NEAR(X(m[0], 0) - half, 1200000.0, 1.0);
  EXPECT_EQ(Group(kGroupHead)[0]->m_strAttr.str().substr(0, 11), "test.shx,1,");
}

TEST_F(ShxText, DrillTextIsVerticalWhateverTheCallerPassed) {
  imported_ = false;
  WriteProfileString("DrillText", "Rotate", "1");
  ShxTextParams p = Tool("B");
  p.mode = 1;
  p.rotation = 33.0;
  p.xscale = 3.0;
  p.mirror = 1;
  doc_->ShxTextToOutlines(p);
  const auto m = Group(kGroupMember);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_NEAR(X(m[0], 0), X(m[0], 1), 2.0);
  EXPECT_NEAR(std::fabs(Y(m[0], 1) - Y(m[0], 0)), 100000.0, 2.0);
  EXPECT_EQ(Group(kGroupHead)[0]->m_strAttr, "test.shx,0,0,0,0,0.1000,90.0000,1.0000,0,0,0,B");
}

TEST_F(ShxText, ItalicSlantsByTanOf0872AndQuillmarkIsRomans) {
  imported_ = false;
  ShxTextParams p = Tool("A");
  p.italic = 1;
  doc_->ShxTextToOutlines(p);
  auto m = Group(kGroupMember);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_NEAR(X(m[0], 1) - X(m[0], 0), std::trunc(std::tan(0.0872) * 100000.0), 1.0);
  // The import's oblique angle slants by its own tangent, away from a mirror.
  ShxImportTextParams q = Import("A");
  q.oblique = 0.3;
  q.generation = 2;
  imported_ = true;
  ASSERT_EQ(doc_->ImportShxText(q), 1);
  m = Group(kGroupMember);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_NEAR(X(m[1], 1) - X(m[1], 0), -std::tan(0.3) * 100000.0, 1e-6);
  imported_ = false;
  doc_->ShxTextToOutlines(Tool("A", "QUILLMARK"));
  EXPECT_EQ(Group(kGroupHead).back()->m_strAttr.str().substr(0, 11), "romans.shx,");
  EXPECT_EQ(Group(kGroupMember).size(), 4u);  // romans' A has two strokes
}

TEST_F(ShxText, AStrokeLongerThanTheBufferGoesOnAsNewMembers) {
  ASSERT_EQ(doc_->ImportShxText(Import("L")), 1);
  const auto m = Group(kGroupMember);
  // 5,001 points through a buffer of 1,000: each member starts where the
  // last one ended.
  ASSERT_EQ(m.size(), 6u);
  int points = 0;
  for (size_t i = 0; i < m.size(); ++i) {
    points += m[i]->m_nVertices;
    if (i) {
      EXPECT_DOUBLE_EQ(X(m[i], 0), X(m[i - 1], m[i - 1]->m_nVertices - 1));
      EXPECT_DOUBLE_EQ(Y(m[i], 0), Y(m[i - 1], m[i - 1]->m_nVertices - 1));
    }
  }
  EXPECT_EQ(points, 5001 + 5);
  EXPECT_NEAR(X(m.back(), m.back()->m_nVertices - 1), 1000000.0 + 5000 * 10000.0, 1e-3);
  // The tool's buffer takes 15,991 vertices: one member.
  imported_ = false;
  doc_->ShxTextToOutlines(Tool("L"));
  EXPECT_EQ(Group(kGroupMember).size(), 7u);
}

TEST_F(ShxText, ImportWithoutItsOwnApertureUsesTheCallersBufferAndAperture) {
  doc_->m_nImportAperture = 0;
  doc_->m_nImportWidth = 5;
  doc_->m_pImportBuffer.Allocate(300);
  ShxImportTextParams p = Import("L");
  p.ownAperture = 0;
  p.ncCode = 97;
  ASSERT_EQ(doc_->ImportShxText(p), 1);
  EXPECT_EQ(doc_->m_pImportBuffer.Capacity(), 300);
  const auto m = Group(kGroupMember);
  EXPECT_EQ(m.size(), 17u);  // 5,001 points, 299 new ones a member after the first 300
  for (const COrvaneBeam* b : All()) {
    EXPECT_EQ(b->m_nDcode, 10);
    EXPECT_EQ(b->m_nNcCode, 97);
  }
}

TEST_F(ShxText, FullApertureTableMakesNothingAndIsCounted) {
  for (int s = 0; s < kApertureSlots; ++s) doc_->SetAperture(s, "Square", 10 + s, 10 + s, "");
  EXPECT_EQ(doc_->ImportShxText(Import("A")), 0);
  EXPECT_TRUE(All().empty());
  EXPECT_EQ(doc_->m_nTextApertureFull, 1);
}

TEST_F(ShxText, EmptyTextMakesNothing) {
  EXPECT_EQ(doc_->ImportShxText(Import("")), 0);
  doc_->ShxTextToOutlines(Tool(""));
  EXPECT_TRUE(All().empty());
}

// ---- The library missing, its entry points missing, its close failing ----

struct LibraryCase {
  const char* file;  // in the variants folder; "" a file that is not there
  const char* log;
  const char* message;
};

class ShxLibrary : public ShxText, public ::testing::WithParamInterface<LibraryCase> {};

TEST_P(ShxLibrary, ImportLogsAndToolShowsTheFailure) {
  const LibraryCase& c = GetParam();
  SetShxLibraryName(std::string(LUNSFONT_VARIANT_DIR) + "/" + (*c.file ? c.file : "Missing.so"));
  EXPECT_EQ(doc_->ImportShxText(Import("A\rA")), 0);
  EXPECT_EQ(doc_->m_strImportErrorLog, c.log);
  EXPECT_EQ(Group(kGroupHead).size(), 1u);  // the first line stops it
  imported_ = false;
  doc_->ShxTextToOutlines(Tool("A\rA"));
  EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
  EXPECT_EQ(Group(kGroupHead).size(), 2u);
  // The strokes are read before the close is looked for; the other
  // failures come before them.
  const std::string file = c.file;
  EXPECT_EQ(Group(kGroupMember).size(), file == "Lunsfont_CLOSE_FAILS.so" || file == "Lunsfont_WITHOUT_CLOSE.so" ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, ShxLibrary,
    ::testing::Values(
        LibraryCase{"", "Unable to load file dll, Lunsfont.dll\t\t@@1\n", "Unable to load file dll, Lunsfont.dll"},
        LibraryCase{"Lunsfont_WITHOUT_OPEN.so", "Cannot find the \"OpenSHXFont\" process\t\t@@1\n",
                    "Cannot find the \"OpenSHXFont\" process"},
        LibraryCase{"Lunsfont_WITHOUT_VECTORIZE.so", "Cannot find the \"VectorizeSHXText\" process\t\t\t@@1\n",
                    "Cannot find the \"VectorizeSHXText\" process"},
        LibraryCase{"Lunsfont_WITHOUT_ENTITY.so", "Cannot find the \"GetSHXEntity\" process\t\t\t@@1\n",
                    "Cannot find the \"GetSHXEntity\" process"},
        LibraryCase{"Lunsfont_WITHOUT_CLOSE.so", "Cannot find the \"CloseSHXFont\" process\t\t\t@@1\n",
                    "Cannot find the \"CloseSHXFont\" process"},
        LibraryCase{"Lunsfont_CLOSE_FAILS.so", "Unable to clear font memory\t\t\t@@1\n", "Unable to clear font memory"}));

TEST_F(ShxText, VectorizeFailureShowsTheLibrarysNumber) {
  // A font whose A calls itself: the library's subshape depth error, 12.
  std::string font, error;
  ASSERT_TRUE(lunsfont::CompileShapeSource("*0,4,T\n10,2,0,0\n*65,0,a\n7,65,0\n", &font, &error));
  WriteFile(dir_ + "/SHXFONT/loop.shx", font);
  EXPECT_EQ(doc_->ImportShxText(Import("A", "loop.shx")), 0);
  EXPECT_EQ(doc_->m_strImportErrorLog, "Font File Open Error: 12\t\t\t@@1\n");
  doc_->ShxTextToOutlines(Tool("A", "loop.shx"));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Font File Open Error: 12"});
}

}  // namespace
}  // namespace shxtexttest
