// TrueType text to outlines with the installed DejaVu Sans and Liberation
// Sans: heads and members, justification by advances, line steps, returns,
// "%%p", high bytes, rotation, fill, the three setting modes, and a
// contour longer than the edit buffer (through a glyph provider of the
// test's own).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cadexchange/ttfglyphs.h"
#include "document/orvanedoc.h"
#include "fontoracle.h"
#include "platform/profile.h"
#include "tests/document/doc_fixture.h"

namespace ttftexttest {
namespace {

using namespace vorplex;

// Converts text in a document with TextToOutlines and checks the objects made: for each line a
// head that carries the settings as a string, followed by one member per contour. Settings travel
// through the "Text" and "Dimension" profile keys, so a test writes its keys before Run and
// expects defaults for the others. Expected places come from the font's own tables through K, in
// inches, while vertices hold millionths of an inch. Box gathers extents; it starts inside out so
// that the first vertex sets all four sides, and stays so for an empty list.
struct Box {
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  void Add(const COrvaneBeam* b) {
    for (int i = 0; i < b->m_nVertices; ++i) {
      minX = std::min(minX, b->m_pVertices[i].m_dX);
      maxX = std::max(maxX, b->m_pVertices[i].m_dX);
      minY = std::min(minY, b->m_pVertices[i].m_dY);
      maxY = std::max(maxY, b->m_pVertices[i].m_dY);
    }
  }
  double CenterX() const { return (minX + maxX) / 2; }
  double CenterY() const { return (minY + maxY) / 2; }
};

// Each test runs once per face given at the instantiation below. The face is both the one asked
// for in Run and the one the expectations are read from.
class TrueTypeText : public DocTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    doc_ = NewDoc();
    // Aperture index 0 is D-code 10. The tests rely on this offset of 10 when they turn a D-code
    // back into an index.
    doc_->SetAperture(0, "Round", 50, 50, "");
    doc_->m_nCurrentAperture = 0;  // D10
    doc_->m_nCurrentLayer = 3;
    oracle_ = std::make_unique<fontoracle::Font>(fontoracle::Match(Face()).file);
    ASSERT_TRUE(oracle_->tables.ok) << Face();
    // Fontconfig answers a missing family with a substitute instead of failing, so the family name
    // has to be compared. Otherwise the expectations would come from another font.
    ASSERT_EQ(fontoracle::Match(Face()).family, Face());
  }
  void TearDown() override {
    // The document goes before the base fixture takes down what it was made with.
    doc_.reset();
    DocTest::TearDown();
  }
  std::string Face() const { return GetParam(); }
  // Inches per font unit of a text of height h.
  double K(double h) const { return h / oracle_->tables.typoAscender; }
  // The cast keeps a char above 127 from turning into a huge code where char is signed.
  double AdvanceIn(char c, double h) const { return oracle_->Advance(static_cast<unsigned char>(c)) * K(h); }
  // The step is the win cell plus the leading that the line gap adds beyond it. With a win total
  // of 2400, a leading of 100 and an ascender of 1250, a text of 0.5 in steps 2500 * 0.5 / 1250 =
  // 1 in.
  double LineStepIn(double h) const {
    const fontoracle::FontTables& t = oracle_->tables;
    const double win = t.winAscent + t.winDescent;
    const double gap = std::max(0.0, t.lineGap - (win - (t.hheaAscender - t.hheaDescender)));
    return (win + gap) * K(h);
  }
  std::vector<COrvaneBeam*> Objects() const {
    std::vector<COrvaneBeam*> out;
    // GetNextBeam moves the position on, and the loop ends when it becomes null. The pointers
    // still belong to the document.
    for (POSITION p = doc_->GetFirstBeamPosition(); p;) out.push_back(doc_->GetNextBeam(p));
    return out;
  }
  std::vector<COrvaneBeam*> Heads() const {
    std::vector<COrvaneBeam*> out;
    for (COrvaneBeam* b : Objects())
      if (b->m_nGroup == kGroupHead) out.push_back(b);
    return out;
  }
  // The members of line `line` (in object order).
  std::vector<COrvaneBeam*> Members(int line) const {
    std::vector<COrvaneBeam*> out;
    int at = -1;
    for (COrvaneBeam* b : Objects()) {
      if (b->m_nGroup == kGroupHead) ++at;
      else if (at == line && b->m_nGroup == kGroupMember) out.push_back(b);
    }
    return out;
  }
  static Box BoxOf(const std::vector<COrvaneBeam*>& list) {
    Box box;
    for (const COrvaneBeam* b : list) box.Add(b);
    return box;
  }
  // Copies the vertices by value, so that a result can be kept across Reset and compared with a
  // second run.
  static std::vector<ImportVertex> Vertices(const std::vector<COrvaneBeam*>& list) {
    std::vector<ImportVertex> out;
    for (const COrvaneBeam* b : list) out.insert(out.end(), b->m_pVertices, b->m_pVertices + b->m_nVertices);
    return out;
  }
  void Run(const std::string& text, double x, double y, double h, int mode = 0) {
    // Leaves only the objects of this run in the added list. Objects of earlier runs stay in the
    // document until Reset.
    doc_->m_listAdded.RemoveAll();
    doc_->TextToOutlines(text, Face(), x, y, h, mode);
  }
  // Needed between two runs in one test, because Heads and Members count from the first object of
  // the document. Profile keys are not touched and carry over to the next run.
  void Reset() {
    doc_->ClearObjects();
    doc_->m_listAdded.RemoveAll();
  }

  std::unique_ptr<COrvaneDoc> doc_;
  std::unique_ptr<fontoracle::Font> oracle_;
};

TEST_P(TrueTypeText, OneLineMakesAHeadAndClosedMembers) {
  Run("Hi", 1.5, -2.0, 0.25);
  const std::vector<COrvaneBeam*> all = Objects();
  ASSERT_GE(all.size(), 2u);
  const COrvaneBeam* head = all[0];
  EXPECT_EQ(head->m_nGroup, kGroupHead);
  ASSERT_EQ(head->m_nVertices, 2);
  EXPECT_EQ(head->m_pVertices[0].m_dX, 1500000);
  EXPECT_EQ(head->m_pVertices[0].m_dY, -2000000);
  EXPECT_EQ(head->m_pVertices[1].m_dX, 1500000);
  // The head is a short upright stroke from the insertion point, 3000 units or 0.003 in long:
  // -2000000 + 3000 = -1997000.
  EXPECT_EQ(head->m_pVertices[1].m_dY, -1997000);
  // After the face come four 0 or 1 switches, then height, rotation, x scale, quality,
  // justification, upside and the text of the line.
  EXPECT_EQ(head->m_strAttr.str(), Face() + ",0,0,0,0,0.2500,0.000,1.000,5000,0,0,Hi");
  EXPECT_EQ(static_cast<int>(all.size()) - 1, oracle_->Contours('H') + oracle_->Contours('i'));
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i]->m_nDcode, 10);
    EXPECT_EQ(all[i]->m_nLayer, 3);
    if (i == 0) continue;
    EXPECT_EQ(all[i]->m_nGroup, kGroupMember);
    EXPECT_TRUE(all[i]->m_strAttr.empty());
    const ImportVertex& first = all[i]->m_pVertices[0];
    const ImportVertex& last = all[i]->m_pVertices[all[i]->m_nVertices - 1];
    // Compared exactly: a contour closes on the very same vertex, not merely near it.
    EXPECT_EQ(first.m_dX, last.m_dX);
    EXPECT_EQ(first.m_dY, last.m_dY);
  }
  // Every object made joins the added list, in order.
  std::vector<COrvaneBeam*> added;
  for (COrvaneBeam* b : doc_->m_listAdded) added.push_back(b);
  EXPECT_EQ(added, all);
}

// Not even a head is made, so nothing reaches the added list either.
TEST_P(TrueTypeText, AnEmptyTextMakesNothing) {
  Run("", 0, 0, 1.0);
  EXPECT_TRUE(Objects().empty());
  EXPECT_TRUE(doc_->m_listAdded.IsEmpty());
}

TEST_P(TrueTypeText, JustifyOneCentresByAdvancesNotBlackBoxes) {
  WriteProfileInt("Text", "Justify", 1);
  // The trailing spaces draw nothing but have advances, which sets the two ways of centring apart.
  // If T were 0.6 in wide and a space 0.3 in, the width would be 1.2 in, so the T would start at
  // 2.0 - 0.6 = 1.4 and have its centre at 1.7.
  Run("T  ", 2.0, 1.0, 1.0);
  const double width = AdvanceIn('T', 1.0) + 2 * AdvanceIn(' ', 1.0);
  const Box box = BoxOf(Members(0));
  // The line, from the T's black box, starts half its advance width left.
  EXPECT_NEAR(box.minX, (2.0 - width / 2) * 1e6, 2000.0);
  // Black-box centring would have put the T on x.
  EXPECT_LT(box.CenterX(), (2.0 - 0.9 * AdvanceIn(' ', 1.0)) * 1e6);
  // The head stays at the unjustified start.
  EXPECT_EQ(Heads().at(0)->m_pVertices[0].m_dX, 2000000);
}

TEST_P(TrueTypeText, ReturnAndLineFeedMakeTwoHeadsOneLineStepApart) {
  Run("AB\r\nCD", 0.5, 3.0, 0.5);
  const std::vector<COrvaneBeam*> heads = Heads();
  ASSERT_EQ(heads.size(), 2u);
  // Neither the return nor the line feed may end up in the text that a head stores.
  EXPECT_EQ(heads[0]->m_strAttr.str().substr(heads[0]->m_strAttr.size() - 3), ",AB");
  EXPECT_EQ(heads[1]->m_strAttr.str().substr(heads[1]->m_strAttr.size() - 3), ",CD");
  EXPECT_EQ(heads[1]->m_pVertices[0].m_dX, 500000);
  EXPECT_NEAR(heads[1]->m_pVertices[0].m_dY, (3.0 - LineStepIn(0.5)) * 1e6, 500.0);
  // The second line's contours are those of "CD" alone, one line step lower.
  const std::vector<ImportVertex> second = Vertices(Members(1));
  // The step is read from the heads, so this comparison tests only that glyphs move with their
  // head. The size of the step was checked above.
  const double step = heads[0]->m_pVertices[0].m_dY - heads[1]->m_pVertices[0].m_dY;
  Reset();
  Run("CD", 0.5, 3.0, 0.5);
  const std::vector<ImportVertex> alone = Vertices(Members(0));
  ASSERT_EQ(second.size(), alone.size());
  ASSERT_FALSE(alone.empty());
  for (size_t i = 0; i < alone.size(); ++i) {
    EXPECT_EQ(second[i].m_dX, alone[i].m_dX);
    // Each height is rounded on its own, hence two units of slack, while x must agree exactly.
    EXPECT_NEAR(alone[i].m_dY - second[i].m_dY, step, 2.0);
  }
}

TEST_P(TrueTypeText, ALoneReturnStartsALineAndKeepsTheNextCharacter) {
  // A line feed after a return is swallowed, but any other character there has to survive. The
  // contour count of the second line shows that the B is drawn and not merely stored.
  Run("A\rB", 0, 0, 1.0);
  const std::vector<COrvaneBeam*> heads = Heads();
  ASSERT_EQ(heads.size(), 2u);
  EXPECT_EQ(heads[1]->m_strAttr.str().back(), 'B');
  EXPECT_EQ(static_cast<int>(Members(1).size()), oracle_->Contours('B'));
  EXPECT_EQ(static_cast<int>(Members(0).size()), oracle_->Contours('A'));
}

TEST_P(TrueTypeText, PercentPercentPDrawsPlusOverUnderscore) {
  // With this value the line ends at x, so its start reveals the width that was measured.
  WriteProfileInt("Text", "Justify", 2);
  Run("%%p", 4.0, 0.0, 1.0);
  const std::vector<COrvaneBeam*> heads = Heads();
  ASSERT_EQ(heads.size(), 1u);
  // The head keeps the three characters as typed, although two other glyphs are drawn for them.
  EXPECT_EQ(heads[0]->m_strAttr.str().substr(heads[0]->m_strAttr.size() - 4), ",%%p");
  const std::vector<COrvaneBeam*> members = Members(0);
  const int plus = oracle_->Contours('+');
  ASSERT_EQ(static_cast<int>(members.size()), plus + oracle_->Contours('_'));
  // The width of all three characters ends the line on x; the '+' starts it.
  const double width = 2 * AdvanceIn('%', 1.0) + AdvanceIn('p', 1.0);
  // Members follow the drawing order, so the contours of the '+' come first and the split is by
  // its contour count.
  const std::vector<COrvaneBeam*> plusMembers(members.begin(), members.begin() + plus);
  const std::vector<COrvaneBeam*> underMembers(members.begin() + plus, members.end());
  const Box p = BoxOf(plusMembers), u = BoxOf(underMembers);
  EXPECT_NEAR(p.minX, (4.0 - width) * 1e6, 2000.0);
  // The '_' is drawn from the same place: the '+' does not advance.
  const double shift = (oracle_->BlackBox('_').first - oracle_->BlackBox('+').first) * K(1.0);
  EXPECT_NEAR(u.minX, p.minX + shift * 1e6, 2000.0);
  EXPECT_LT(u.maxY, 0.0);
  EXPECT_GE(p.minY, 0.0);
}

TEST_P(TrueTypeText, HighBytesAreNeitherDrawnNorMeasured) {
  // Centring makes the measured width visible: if a high byte were measured, the whole line would
  // shift left by half its advance.
  WriteProfileInt("Text", "Justify", 1);
  // The literal is split because a hex escape takes in every hex digit that follows, and B is one.
  Run("A\xE9\x80" "B", 1.0, 1.0, 0.5);
  const std::vector<ImportVertex> withHigh = Vertices(Members(0));
  EXPECT_EQ(Heads().at(0)->m_strAttr.str().substr(Heads().at(0)->m_strAttr.size() - 3), ",AB");
  Reset();
  Run("AB", 1.0, 1.0, 0.5);
  const std::vector<ImportVertex> plain = Vertices(Members(0));
  ASSERT_EQ(withHigh.size(), plain.size());
  for (size_t i = 0; i < plain.size(); ++i) {
    EXPECT_EQ(withHigh[i].m_dX, plain[i].m_dX);
    EXPECT_EQ(withHigh[i].m_dY, plain[i].m_dY);
  }
}

TEST_P(TrueTypeText, RotateNinetyRunsUpward) {
  WriteProfileString("Text", "Rotate", "90");
  Run("II", 1.0, 1.0, 1.0);
  const std::vector<COrvaneBeam*> members = Members(0);
  ASSERT_EQ(static_cast<int>(members.size()), 2 * oracle_->Contours('I'));
  const Box first = BoxOf({members.front()}), second = BoxOf({members.back()});
  EXPECT_NEAR(second.CenterY() - first.CenterY(), AdvanceIn('I', 1.0) * 1e6, 2000.0);
  EXPECT_NEAR(second.CenterX(), first.CenterX(), 1000.0);
  // Glyph tops point to -x; the line starts at the insertion point.
  const Box all = BoxOf(members);
  EXPECT_LT(all.maxX, 1000000 + 1000.0);
  EXPECT_NEAR(all.minY, 1000000, 1000.0);
  // The rotation appears as it was written in the profile, 90 and not 90.000, while the height is
  // always formatted with four decimals.
  EXPECT_EQ(Heads().at(0)->m_strAttr.str(), Face() + ",0,0,0,0,1.0000,90,1.000,5000,0,0,II");
}

TEST_P(TrueTypeText, RotationTurnsByTheTextDegreeAboutTheInsertionPoint) {
  Run("MW", 0, 0, 1.0);
  const std::vector<ImportVertex> flat = Vertices(Members(0));
  Reset();
  WriteProfileString("Text", "Rotate", "90");
  Run("MW", 0, 0, 1.0);
  const std::vector<ImportVertex> turned = Vertices(Members(0));
  ASSERT_EQ(turned.size(), flat.size());
  ASSERT_FALSE(flat.empty());
  // This gives 1.5705 where a quarter turn is about 1.570796. The difference of 0.000296 moves a
  // point one inch out by some 296 units.
  const double a = 90 * 0.01745;  // not pi / 2
  double apart = 0.0;             // how far a quarter turn would put the points
  for (size_t i = 0; i < flat.size(); ++i) {
    const double x = flat[i].m_dX, y = flat[i].m_dY;
    EXPECT_NEAR(turned[i].m_dX, x * std::cos(a) - y * std::sin(a), 2.0) << i;
    EXPECT_NEAR(turned[i].m_dY, x * std::sin(a) + y * std::cos(a), 2.0) << i;
    apart = std::max(apart, std::fabs(turned[i].m_dX - (-y)));
  }
  // Proves that the text is wide enough to tell the two angles apart, since the comparisons above
  // allow only two units.
  EXPECT_GT(apart, 200.0);
}

TEST_P(TrueTypeText, MirrorXScaleAndItalicSetTheLineExtent) {
  // "HH" from the first H's black box: the second H starts one advance on
  // (only the black box with Italic, which also takes the italic font).
  const auto box = oracle_->BlackBox('H');
  const double b = (box.second - box.first) * K(1.0);
  // With an advance of 1.0 in and a black box of 0.8 in, the plain text spans 0 to 1.8, the
  // doubled one 0 to 3.6 and the mirrored one -1.8 to 0.
  const double plain = AdvanceIn('H', 1.0) + b;
  fontoracle::Font italic(fontoracle::Match(Face(), false, true).file);
  ASSERT_TRUE(italic.tables.ok);
  const auto ibox = italic.BlackBox('H');
  // The italic file has its own ascender, so K, which holds for the regular file, would give a
  // wrong scale here.
  const double italicB = (ibox.second - ibox.first) / static_cast<double>(italic.tables.typoAscender);
  struct Case {
    const char* name;
    int mirror;
    const char* xscale;
    int italic;
    double minX, maxX;  // inches from the insertion point
  };
  const Case cases[] = {
      {"plain", 0, "1.000", 0, 0.0, plain},
      {"x scale 2", 0, "2", 0, 0.0, 2 * plain},
      {"mirrored", 1, "1.000", 0, -plain, 0.0},
      {"italic advances by the black box", 0, "1.000", 1, 0.0, 2 * italicB},
  };
  for (const Case& c : cases) {
    Reset();
    // Every case writes all three keys, because those of the case before are still in the profile.
    WriteProfileInt("Text", "Mirror", c.mirror);
    WriteProfileString("Text", "XScale", c.xscale);
    WriteProfileInt("Text", "Italic", c.italic);
    Run("HH", 1.0, 0.0, 1.0);
    const Box got = BoxOf(Members(0));
    EXPECT_NEAR(got.minX, (1.0 + c.minX) * 1e6, 2000.0) << c.name;
    EXPECT_NEAR(got.maxX, (1.0 + c.maxX) * 1e6, 2000.0) << c.name;
  }
}

TEST_P(TrueTypeText, FilledBIsOneFilledAndTwoClearContoursAtTheEnd) {
  WriteProfileInt("Text", "Fill", 1);
  Run("B", 0, 0, 1.0);
  const std::vector<COrvaneBeam*> all = Objects();
  // The head, the outer contour and the two holes of the B, in this order. The holes have to
  // follow the contour they clear.
  ASSERT_EQ(all.size(), 4u);
  const COrvaneBeam* outer = all[1];
  EXPECT_EQ(outer->m_nKind, kBeamPolygon);
  // The D-code less 10 is the index of the aperture. Filled contours and holes leave the current
  // D10 for apertures of their own, told apart by the shape name.
  EXPECT_EQ(doc_->m_astrApertureShape.at(static_cast<size_t>(outer->m_nDcode - 10)), "Poex");
  for (size_t i = 2; i < 4; ++i) {
    EXPECT_EQ(all[i]->m_nKind, kBeamVoid) << i;
    EXPECT_EQ(doc_->m_astrApertureShape.at(static_cast<size_t>(all[i]->m_nDcode - 10)), "Poin") << i;
    EXPECT_EQ(all[i]->m_nGroup, kGroupMember);
  }
  EXPECT_EQ(all[0]->m_strAttr.str(), Face() + ",0,0,0,1,1.0000,0.000,1.000,5000,0,0,B");
}

TEST_P(TrueTypeText, ModeTwoReadsTheDimensionSettings) {
  WriteProfileInt("Text", "Justify", 0);
  WriteProfileString("Text", "Rotate", "0.000");
  WriteProfileString("Dimension", "Rotate", "12.5");
  WriteProfileString("Dimension", "XScale", "0.800");
  WriteProfileString("Dimension", "Quality", "4000");
  WriteProfileInt("Dimension", "Bold", 1);
  WriteProfileInt("Dimension", "Mirror", 1);
  WriteProfileInt("Dimension", "Justify", 7);
  // The Text keys hold other values than the Dimension keys, so each field of the string shows
  // which section it was read from. The height comes from the argument in both runs.
  Run("12", 0, 0, 0.25, 2);
  EXPECT_EQ(Heads().at(0)->m_strAttr.str(), Face() + ",1,1,0,0,0.2500,12.5,0.800,4000,7,0,12");
  Reset();
  // The same profile in mode 0 must show no trace of the Dimension keys.
  Run("12", 0, 0, 0.25, 0);
  EXPECT_EQ(Heads().at(0)->m_strAttr.str(), Face() + ",0,0,0,0,0.2500,0.000,1.000,5000,0,0,12");
}

TEST_P(TrueTypeText, ModeOneFixesAllButUpside) {
  // Every Text setting is moved away from its default, so that one leaking into mode 1 would show
  // in the head. The Dimension key for Upside is set the other way to show that the 1 comes from
  // Text.
  WriteProfileInt("Text", "Bold", 1);
  WriteProfileInt("Text", "Fill", 1);
  WriteProfileInt("Text", "Italic", 1);
  WriteProfileInt("Text", "Mirror", 1);
  WriteProfileInt("Text", "Justify", 4);
  WriteProfileInt("Text", "Upside", 1);
  WriteProfileString("Text", "Rotate", "30");
  WriteProfileString("Text", "XScale", "2");
  WriteProfileString("Text", "Quality", "3000");
  WriteProfileInt("Dimension", "Upside", 0);
  Run("H", 1.0, 1.0, 1.0, 1);
  // The quality is 10000 here, neither the 3000 of the profile nor the default 5000.
  EXPECT_EQ(Heads().at(0)->m_strAttr.str(), Face() + ",0,0,0,0,1.0000,0.000,1.000,10000,0,1,H");
  const std::vector<COrvaneBeam*> members = Members(0);
  ASSERT_FALSE(members.empty());
  const Box box = BoxOf(members);
  // Upside down, not mirrored, not justified: below and right of the point.
  EXPECT_LT(box.maxY, 1000000 + 1.0);
  EXPECT_GT(box.minX, 1000000 - 1.0);
  const double cap = oracle_->tables.capHeight * K(1.0);
  EXPECT_NEAR(box.minY, (1.0 - cap) * 1e6, 0.01 * cap * 1e6);
  for (const COrvaneBeam* b : members) EXPECT_EQ(b->m_nDcode, 10);
  // Fill is ignored in this mode, so no aperture for filled contours or holes may have been added.
  for (const std::string& shape : doc_->m_astrApertureShape) {
    EXPECT_NE(shape, "Poex");
    EXPECT_NE(shape, "Poin");
  }
}

TEST_P(TrueTypeText, TheCapHeightOfAnInchHIsTheFontsCapHeightOverItsAscender) {
  // A font that records no cap height would make the expected value 0, and with it the tolerance.
  ASSERT_GT(oracle_->tables.capHeight, 0);
  Run("H", 0, 0, 1.0);
  const Box box = BoxOf(Members(0));
  // With a cap height of 1400 and an ascender of 1500 units, an H of one inch is 933,333
  // millionths high.
  const double want = 1e6 * oracle_->tables.capHeight / oracle_->tables.typoAscender;
  EXPECT_NEAR(box.maxY, want, want * 0.01);
  EXPECT_NEAR(box.minY, 0.0, want * 0.01);
}

INSTANTIATE_TEST_SUITE_P(Fonts, TrueTypeText, ::testing::Values("DejaVu Sans", "Liberation Sans"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           // Test names may hold only letters, digits and underscores, so "DejaVu
                           // Sans" becomes "DejaVuSans".
                           name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                           return name;
                         });

// A provider whose one glyph is a contour of 20,000 distinct points.
class LongGlyphFont : public GlyphFont {
 public:
  LongGlyphFont() {
    m_.face = "Long";
    // With a text height of 1.0 the ascent of 1000 makes one unit 1/1000 in, which keeps the
    // expected vertices round numbers.
    m_.ascent = 1000;
    m_.height = 1200;
  }
  const GlyphFontMetrics& Metrics() const override { return m_; }
  std::array<GlyphAbc, 256> AbcWidths() const override {
    std::array<GlyphAbc, 256> w{};
    w.fill(GlyphAbc{0, 100, 0});
    return w;
  }
  GlyphOutline Outline(unsigned char code) const override {
    GlyphOutline o;
    // Other characters have a width but no contour.
    if (code != 'X') return o;
    GlyphContour c;
    GlyphCurve line{kGlyphLine, {}};
    // The y values alternate between 0 and 5, so no point repeats its neighbour or lies on a line
    // with both, and none can be dropped on such grounds. The largest x, 20000 * 65536 =
    // 1,310,720,000, still fits a 32-bit integer.
    for (int i = 1; i <= 20000; ++i) line.points.push_back(FixedPoint{i * 65536, (i % 2) * 5 * 65536});
    c.curves.push_back(line);
    o.contours.push_back(c);
    return o;
  }

 private:
  GlyphFontMetrics m_;
};

class LongGlyphProvider : public GlyphProvider {
 public:
  std::vector<std::string> FaceNames() override { return {"Long"}; }
  // Ignores the face, height and style asked for, so the text settings have no influence on the
  // contour.
  std::unique_ptr<GlyphFont> OpenFont(const std::string&, int, bool, bool) override {
    return std::make_unique<LongGlyphFont>();
  }
};

using TrueTypeTextBuffer = DocTest;

TEST_F(TrueTypeTextBuffer, AContourLongerThanTheEditBufferIsCutAtItsCapacity) {
  LongGlyphProvider provider;
  // The provider is a local object, so the pointer has to be taken back before it goes out of
  // scope. That happens right after the conversion, ahead of the assertions that could leave the
  // test early.
  SetGlyphProvider(&provider);
  std::unique_ptr<COrvaneDoc> doc = NewDoc();
  doc->SetAperture(0, "Round", 50, 50, "");
  doc->TextToOutlines("X", "Long", 0, 0, 1.0, 0);
  SetGlyphProvider(nullptr);
  std::vector<COrvaneBeam*> all;
  for (POSITION p = doc->GetFirstBeamPosition(); p;) all.push_back(doc->GetNextBeam(p));
  ASSERT_EQ(all.size(), 2u);
  const COrvaneBeam* c = all[1];
  // The start and its 20,000 points are cut to 15990 vertices, and one more closes the contour.
  ASSERT_EQ(c->m_nVertices, 15991);
  // Scale 1/1000 in per unit: point k (k < 15990) is (k, 0 or 5) units.
  EXPECT_EQ(c->m_pVertices[15989].m_dX, 15989000);
  // The last vertex repeats the first, so even the shortened contour is closed.
  EXPECT_EQ(c->m_pVertices[15990].m_dX, c->m_pVertices[0].m_dX);
  EXPECT_EQ(c->m_pVertices[15990].m_dY, c->m_pVertices[0].m_dY);
}

}  // namespace
}  // namespace ttftexttest
