// The aperture list reader: template rules applied to the lines of a list,
// the error counting and results, special apertures and template detection.
#include <gtest/gtest.h>

#include "fixture.h"
#include "gerber/aptwizard.h"

namespace apttest {
namespace {

using namespace vorplex;

// A template with one rule per line format given, all in inches.
std::string Rules(const std::vector<std::pair<int, std::string>>& rules, const std::string& head = "") {
  // The head comes before the rules and carries template-wide keys such as Units or MoveTo.
  std::string t = head;
  int n = 0;
  for (const auto& [shape, format] : rules) {
    ++n;
    // The derived keys come from the real rule compiler. For shape 9 with the round example they
    // are ENDSHAPE1=ROUND, SEARCH1 with two %lf conversions and SSVAL1=2.
    CompiledWizardRule c;
    std::string msg;
    EXPECT_TRUE(CompileWizardRule(format, c, msg)) << format;
    t += "SHAPE" + std::to_string(n) + "=" + std::to_string(shape) + "\n";
    t += "EDIT" + std::to_string(n) + "=" + format + "\n";
    t += "ENDSHAPE" + std::to_string(n) + "=" + c.m_strIdentify + "\n";
    t += "SEARCH" + std::to_string(n) + "=" + c.m_strSearch + "\n";
    t += "SSVAL" + std::to_string(n) + "=" + std::to_string(c.m_nValues) + "\n";
  }
  // Rules are numbered from 1 without gaps, so the last number is also the total.
  return t + "TotalShapes=" + std::to_string(n) + "\n";
}

class ListReader : public AptDocTest {
 protected:
  // Returns the reader's result code: 0 for a read without errors, otherwise an error count or a
  // special code. With quiet set to 1 no question is shown; pass 0 to test the prompt.
  int ReadList(const std::string& text, const std::string& tmpl = "T", int quiet = 1) {
    Write("list.txt", text);
    // The reader takes the list's path from the document, so it has to be set before the call.
    doc_->m_strApertureListFile = Path("list.txt");
    return doc_->ReadApertureFile(tmpl, quiet);
  }
  // Slot 0 holds D10. There is no range check, so pass 10 or more.
  const std::string& Shape(int dcode) { return doc_->m_astrApertureShape[static_cast<size_t>(dcode - 10)]; }
  // Sizes are kept in ten-thousandths of an inch: 0.0200 inch is 200.
  double X(int dcode) { return doc_->m_pApertureSize[dcode - 10].x; }
  double Y(int dcode) { return doc_->m_pApertureSize[dcode - 10].y; }
};

TEST_F(ListReader, ExampleRuleDefinesARoundAperture) {
  WriteTemplate("T", Rules({{9, "D<D>  \"ROUND\"  <X>"}}));
  EXPECT_EQ(ReadList("D11  ROUND  0.0200\nD12  ROUND  0.0050\n"), 0);
  EXPECT_EQ(Shape(11), "Round");
  EXPECT_EQ(X(11), 200);
  // The rule has no Y value, so a round aperture takes its height from X.
  EXPECT_EQ(Y(11), 200);
  EXPECT_EQ(X(12), 50);
  EXPECT_EQ(doc_->m_strImportErrorLog, "");
}

struct UnitCase {
  const char* head;
  const char* value;
  double size;
};

TEST_F(ListReader, UnitsAndScaleGiveTheSizeFactor) {
  // Units 0 is inches, 0.02 * 10000 = 200, and 1 is mils, 20 * 10 = 200. Unit 2 is millimetres:
  // 0.5 / 25.4 * 10000 = 196.85, cut to 196 rather than rounded. The value 7 behaves like 2, and
  // Scale multiplies the result.
  const UnitCase cases[] = {
      {"Units=0\n", "0.0200", 200}, {"Units=1\n", "20", 200},       {"Units=2\n", "0.5", 196},
      {"Units=7\n", "0.5", 196},    {"Units=0\nScale=0.5\n", "0.02", 100},
  };
  for (const UnitCase& c : cases) {
    WriteTemplate("T", Rules({{9, "D<D>  \"ROUND\"  <X>"}}, c.head));
    // A new document per case, because a D-code that is already defined keeps its first definition
    // and the repeated line would count as an error.
    doc_ = NewDoc();
    ASSERT_EQ(ReadList(std::string("D10  ROUND  ") + c.value + "\n"), 0) << c.head;
    EXPECT_EQ(X(10), c.size) << c.head;
  }
}

TEST_F(ListReader, NotReadableGivesTenWithAnEmptyLog) {
  WriteTemplate("T", Rules({{9, "D<D> \"R\" <X>"}}, "MoveTo=APERTURES\n"));
  // The list does not contain the MoveTo text, so no line is tried against the rules.
  EXPECT_EQ(ReadList("D10 R 0.01\n"), 10);
  // A result of 10 can also mean ten errors; the empty log is what tells the two apart.
  EXPECT_EQ(doc_->m_strImportErrorLog, "");
  EXPECT_EQ(Shape(10), "");
  doc_->m_strApertureListFile.clear();
  EXPECT_EQ(doc_->ReadApertureFile("T", 1), 10);
  doc_->m_strApertureListFile = Path("none.txt");
  EXPECT_EQ(doc_->ReadApertureFile("T", 1), 10);
  // The template stays loaded.
  EXPECT_EQ(doc_->m_strWizardText1, "APERTURES");
}

TEST_F(ListReader, MoveToAndAdditionalLines) {
  WriteTemplate("T", Rules({{9, "D<D> \"R\" <X>"}}, "MoveTo=TABLE\nMoveToAdditional=1\n"));
  // The MoveTo text may stand anywhere in a line. Reading goes past that line and one more, so D11
  // is skipped and D12 is the first line tried.
  EXPECT_EQ(ReadList("D10 R 0.01\nthe TABLE:\nD11 R 0.01\nD12 R 0.01\n"), 0);
  EXPECT_EQ(Shape(10), "");
  EXPECT_EQ(Shape(11), "");
  EXPECT_EQ(Shape(12), "Round");
  // An empty MoveTo still skips lines, counted from the start.
  WriteTemplate("T", Rules({{9, "D<D> \"R\" <X>"}}, "MoveToAdditional=2\n"));
  doc_ = NewDoc();
  EXPECT_EQ(ReadList("D10 R 0.01\nD11 R 0.01\nD12 R 0.01\n"), 0);
  EXPECT_EQ(Shape(10), "");
  EXPECT_EQ(Shape(11), "");
  EXPECT_EQ(Shape(12), "Round");
}

TEST_F(ListReader, StopAtLineDefinesAndEndsTheRead) {
  WriteTemplate("T", Rules({{9, "D<D> \"R\" <X>"}}, "StopAt=D11\n"));
  // The line holding the StopAt text is still tried against the rules before the read ends, so D11
  // is defined and D12 is never reached.
  EXPECT_EQ(ReadList("D10 R 0.01\nD11 R 0.02\nD12 R 0.03\n"), 0);
  EXPECT_EQ(Shape(11), "Round");
  EXPECT_EQ(Shape(12), "");
  // A StopAt line that defines nothing is no error.
  doc_ = NewDoc();
  WriteTemplate("T", Rules({{9, "D<D> \"R\" <X>"}}, "StopAt=END\n"));
  EXPECT_EQ(ReadList("D10 R 0.01\nEND of list\nD12 R 0.03\n"), 0);
  EXPECT_EQ(doc_->m_strImportErrorLog, "");
}

TEST_F(ListReader, LinesThatDefineNothingAreLoggedAsCleaned) {
  WriteTemplate("T", Rules({{9, "D<D> \"R\" <X>"}}));
  // Five of the six lines define nothing: the bad text, a D-code already defined, a D-code below
  // 10, a size above the limit and a last line without a line end.
  EXPECT_EQ(ReadList("D10 R 0.01\n   bad\x01\xe9 line\r\nD10 R 0.02\nD5 R 0.01\nD11 R 2.0\nD12 R 0.01"), 5);
  EXPECT_EQ(X(10), 100);  // the first definition stays
  EXPECT_EQ(Shape(11), "");  // larger than an inch
  EXPECT_EQ(Shape(12), "");  // no character after the last number
  // Leading blanks, the control and high bytes and the carriage return are gone from the logged
  // text, and the entries are joined by line feeds with none at the end.
  EXPECT_EQ(doc_->m_strImportErrorLog, "bad line\nD10 R 0.02\nD5 R 0.01\nD11 R 2.0\nD12 R 0.01");
}

// Builds a list with the good lines first, on distinct D-codes from D10 up, followed by lines that
// match no rule.
std::string Lines(int good, int bad) {
  std::string t;
  for (int i = 0; i < good; ++i) t += "D" + std::to_string(10 + i) + " R 0.01\n";
  for (int i = 0; i < bad; ++i) t += "junk " + std::to_string(i) + "\n";
  return t;
}

TEST_F(ListReader, QuietResultsByErrorsAndApertures) {
  WriteTemplate("T", Rules({{9, "D<D> \"R\" <X>"}}));
  struct Case {
    int good, bad, result;
  } cases[] = {{3, 10, 1}, {2, 10, 10}, {2, 11, 11}, {0, 15, 12}, {1, 9, 9}, {0, 0, 12}, {4, 16, 1}, {4, 17, 17}};
  for (const Case& c : cases) {
    doc_ = NewDoc();
    EXPECT_EQ(ReadList(Lines(c.good, c.bad)), c.result) << c.good << " " << c.bad;
  }
  // Nothing defined: a quiet read stops at ten errors.
  doc_ = NewDoc();
  EXPECT_EQ(ReadList(Lines(0, 10) + "D10 R 0.01\n"), 12);
  EXPECT_EQ(Shape(10), "");
}

TEST_F(ListReader, TenErrorsAskWhetherToGoOn) {
  WriteTemplate("T", Rules({{9, "D<D> \"R\" <X>"}}));
  // Answering no ends the read at the tenth error, so the last two bad lines are not reached.
  host_.messageAnswers = {ui::IDNO};
  EXPECT_EQ(ReadList(Lines(1, 12), "T", 0), 10);
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0],
            "NOTE: 10 Errors have occured while reading this aperture file\nContinue Reading?\n\nWizard Template "
            "Used: T");
  EXPECT_EQ(Shape(10), "Round");  // defined so far stays
  doc_ = NewDoc();
  // The first question is removed here, which makes the count of one below mean that twelve errors
  // ask just once.
  host_.shown.clear();
  host_.messageAnswers = {ui::IDYES};
  // After a yes, this read returns -998 and not its count of twelve.
  EXPECT_EQ(ReadList(Lines(1, 12), "T", 0), -998);
  EXPECT_EQ(host_.Messages().size(), 1u);
}

TEST_F(ListReader, ApertureNumbersBecomeDcodes) {
  WriteTemplate("T", Rules({{9, "<A> \"R\" <X>"}}));
  // Aperture numbers do not map in one run: 1 to 10 start at D10, 11 and 12 go to D70 and D71, 13
  // to 22 start at D20, 23 and 24 go to D72 and D73, 25 to 64 start at D30, and 65 continues at
  // D74. The list holds the ends of these runs.
  const int numbers[] = {1, 10, 11, 12, 13, 22, 23, 24, 25, 64, 65, 100};
  const int dcodes[] = {10, 19, 70, 71, 20, 29, 72, 73, 30, 69, 74, 109};
  std::string list;
  for (int n : numbers) list += std::to_string(n) + " R 0.01\n";
  EXPECT_EQ(ReadList(list), 0);
  for (int d : dcodes) EXPECT_EQ(Shape(d), "Round") << d;
}

TEST_F(ListReader, SizesAreCompletedByShape) {
  WriteTemplate("T", Rules({{4, "<D> \"DONUT\" <X>"},
                            {13, "<D> \"THERMIN\" <Y>"},
                            {5, "<D> \"OBLONG\" <X>"},
                            {9, "<D> \"ROUNDY\" <Y>"}}));
  EXPECT_EQ(ReadList("10 DONUT 0.04\n11 THERMIN 0.03\n12 OBLONG 0.05\n13 ROUNDY 0.02\n"), 0);
  EXPECT_EQ(Shape(10), "Donut");
  EXPECT_EQ(X(10), 400);
  // A donut without a second size gets three quarters of the first: 400 * 0.75 = 300.
  EXPECT_EQ(Y(10), 300);
  EXPECT_EQ(Shape(11), "Thermal");
  // This rule supplies Y alone, and the missing outer size is worked out from it: 300 / 0.8 = 375.
  EXPECT_EQ(X(11), 375);
  EXPECT_EQ(Y(11), 300);
  EXPECT_EQ(Shape(12), "Oblong");
  EXPECT_EQ(X(12), 500);
  EXPECT_EQ(Y(12), 500);
  EXPECT_EQ(Shape(13), "Round");
  EXPECT_EQ(X(13), 200);
}

TEST_F(ListReader, ThermalWithThirdSizeIsASpecialAperture) {
  WriteTemplate("T", Rules({{13, "<D> \"TH\" <X> <Y> <T> <R>"}}));
  // For a thermal, R is a choice and not an angle: 0 gives 90 degrees in the name and 1 gives 45.
  // The third size, 0.005, appears as 50.
  EXPECT_EQ(ReadList("10 TH 0.06 0.04 0.005 0\n11 TH 0.06 0.04 0.005 1\n12 TH 0.06 0.04 0 0\n"), 0);
  EXPECT_EQ(Shape(10), "Custom");
  EXPECT_EQ(doc_->GetCustomApertureName(0), "CM_TH_90_0_50_600_400");
  EXPECT_EQ(doc_->GetCustomApertureName(1), "CM_TH_45_0_50_600_400");
  // Neither a rotation nor a third size: a plain thermal.
  EXPECT_EQ(Shape(12), "Thermal");
  EXPECT_EQ(X(12), 600);
  EXPECT_EQ(Y(12), 400);
}

TEST_F(ListReader, RotationIsPassedOverForRoundShapes) {
  WriteTemplate("T", Rules({{9, "<D> \"RO\" <X> <R>"}, {10, "<D> \"RE\" <X> <Y> <R>"}}));
  // Both lines carry 30 degrees. It means nothing for a circle, but a rectangle can hold it only
  // as a special aperture.
  EXPECT_EQ(ReadList("10 RO 0.02 30\n11 RE 0.06 0.02 30\n"), 0);
  EXPECT_EQ(Shape(10), "Round");
  EXPECT_EQ(Shape(11), "Custom");
  EXPECT_EQ(doc_->GetCustomApertureName(1), "CM_RE_30_0_0_600_200");
}

TEST_F(ListReader, LongerTextWinsUnlessMultiple) {
  const std::string rules = Rules({{9, "<D> \"R\" <X>"}, {10, "<D> \"RECT\" <X> <Y>"}});
  WriteTemplate("T", rules);
  // The line contains both identifying texts, R and RECT; the loader puts the longer one first.
  EXPECT_EQ(ReadList("10 RECT 0.02 0.01\n"), 0);
  EXPECT_EQ(Shape(10), "Rect");
  // With Multiple, each rule may define from the same line.
  WriteTemplate("T", Rules({{10, "<D> \"RECT\" <X> <Y>"}, {9, "<S> <S> <S> <S> <D> \"R\" <X>"}}, "Multiple=1\n"));
  doc_ = NewDoc();
  // The four S tags pass over 10, RECT, 0.02 and 0.01, which leaves 11 and 0.03 for the second
  // rule.
  EXPECT_EQ(ReadList("10 RECT 0.02 0.01 11 R 0.03\n"), 0);
  EXPECT_EQ(Shape(10), "Rect");
  EXPECT_EQ(Shape(11), "Round");
  EXPECT_EQ(X(11), 300);
}

TEST_F(ListReader, CustomRulesAndHostileScanFormatsNeverApply) {
  // Shape 1 is a custom shape, which a rule cannot define. The second search text has conversions
  // the matcher refuses, and the third promises three values where its search text yields two.
  WriteTemplate("T",
                "TotalShapes=3\n"
                "SHAPE1=1\nENDSHAPE1=C\nSEARCH1=%lf C %lf\nEDIT1=<D> \"C\" <X>\nSSVAL1=2\n"
                "SHAPE2=9\nENDSHAPE2=R\nSEARCH2=%lf R %s %n %lf\nEDIT2=<D> \"R\" <X>\nSSVAL2=2\n"
                "SHAPE3=9\nENDSHAPE3=Q\nSEARCH3=%lf Q %lf\nEDIT3=<D> \"Q\" <X>\nSSVAL3=3\n");
  EXPECT_EQ(ReadList("10 C 0.01\n11 R xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx 0.01\n12 Q 0.01\n"), 12);
}

TEST_F(ListReader, SpecialAperturesAreInInchesInAMetricDocument) {
  for (int units : {0, 1}) {
    doc_ = NewDoc();
    doc_->m_nUnits = units;
    // The arguments after the shape are width, height, rotation and third size. The same numbers
    // are passed for both unit settings and must give the same result.
    doc_->DefineSpecialAperture(0, "Rect", 600, 200, 90, 0);
    EXPECT_EQ(doc_->m_astrApertureShape[0], "Custom");
    const std::string& def = doc_->m_astrApertureDefinition[0];
    EXPECT_EQ(def.substr(0, def.find('*')), "CM_RE_90_0_0_600_200");
    // Turned a quarter: 0.02 wide and 0.06 high, in inches.
    EXPECT_NEAR(doc_->m_pApertureSize[0].x, 200, 20) << units;
    EXPECT_NEAR(doc_->m_pApertureSize[0].y, 600, 20) << units;
  }
  // A shape without a code is a plain aperture.
  doc_->DefineSpecialAperture(1, "Donut", 500, 200, 30, 10);
  // The rotation of 30 and the third size of 10 are dropped, since without a definition there is
  // nowhere to keep them.
  EXPECT_EQ(doc_->m_astrApertureShape[1], "Donut");
  EXPECT_EQ(doc_->m_astrApertureDefinition[1], "");
}

TEST_F(ListReader, LongLinesAreReadInPiecesAndDamagedFilesEndCleanly) {
  WriteTemplate("T", Rules({{9, "D<D> \"R\" <X>"}}));
  // 239 characters make one piece; the rest of the line is the next one.
  std::string list = std::string(239, 'x') + "D10 R 0.01\n";
  // The first piece matches no rule and is the one error; the second piece is a complete line and
  // defines D10.
  EXPECT_EQ(ReadList(list), 1);
  EXPECT_EQ(Shape(10), "Round");
  std::string bytes;
  // The step is odd, so each run of 256 bytes goes through every byte value, NUL and line feed
  // included, and the data is the same on every run.
  for (int i = 0; i < 20000; ++i) bytes += static_cast<char>((i * 7919) % 256);
  for (const std::string& damaged : {bytes, std::string(5000, '\0'), std::string(100000, '\n')}) {
    doc_ = NewDoc();
    EXPECT_EQ(ReadList(damaged), 12);
    for (int slot = 0; slot < kUsedApertureSlots; ++slot) EXPECT_EQ(doc_->m_astrApertureShape[slot], "") << slot;
  }
  // Numbers a double cannot hold, and D-codes beyond any slot, define nothing.
  doc_ = NewDoc();
  // Four refused lines and one definition: the reader goes on after a number it cannot use.
  EXPECT_EQ(ReadList("D10 R 1e999999\nD11 R -nan\nD13 R 0.5e400\nD99999999999999999999 R 0.01\nD12 R 0.01\n"), 4);
  EXPECT_EQ(Shape(10), "");
  EXPECT_EQ(Shape(11), "");
  EXPECT_EQ(Shape(13), "");
  EXPECT_EQ(Shape(12), "Round");
}

class Detection : public ListReader {};

TEST_F(Detection, TheFirstTemplateThatReadsTheListIsTaken) {
  WriteTemplate("a-wrong-ext", Rules({{9, "<D> \"R\" <X>"}}, "Extension=gap\n"));
  WriteTemplate("b-mm", Rules({{9, "<D> \"R\" <X>"}}, "Extension=apt\nUnits=2\n"));
  WriteTemplate("c-bad", Rules({{13, "<D> \"R\" <X> <Y> <T>"}}, "Extension=APT\n"));
  WriteTemplate("d-good", Rules({{9, "<D> \"R\" <X>"}}, "Extension=apt\n"));
  WriteTemplate("e-later", Rules({{10, "<D> \"R\" <X>"}}, "Extension=apt\n"));
  // c-bad defines a thermal (a custom aperture with its library entry)
  // from the first line and fails on the others.
  std::string list = "10 R 0.05 0.03 0.005\n";
  // These eleven lines have a single size. They fail c-bad's rule, which wants three, and pass
  // d-good's, which leaves the rest of a line unread.
  for (int i = 0; i < 11; ++i) list += std::to_string(20 + i) + " R 0.01\n";
  Write("board.apt", list);
  // Slot 100 is D110, which is not in the list, so it shows that trying templates does not lose
  // apertures defined earlier.
  doc_->SetAperture(100, "Square", 300, 300, "");
  doc_->m_anApertureRemap.fill(-1);
  // A remap entry set beforehand must survive the failed attempts too.
  doc_->m_anApertureRemap[5] = 100;
  const size_t libraryBefore = doc_->m_astrCustomLibrary.size();
  doc_->m_strApertureListFile = Path("board.apt");
  doc_->DetectWizardTemplate(Path("board.apt"));
  EXPECT_EQ(doc_->m_strApertureListFormat, "d-good");
  EXPECT_EQ(Shape(10), "Round");  // d-good's, not c-bad's thermal
  // In inches 0.05 gives 500; had b-mm been taken, 0.05 mm would have given 19.
  EXPECT_EQ(X(10), 500);
  EXPECT_EQ(Shape(20), "Round");
  EXPECT_EQ(Shape(110), "Square");
  // The library entry made by c-bad's thermal has to go together with the aperture, or each failed
  // attempt would leave one behind.
  EXPECT_EQ(doc_->m_astrCustomLibrary.size(), libraryBefore);
  EXPECT_EQ(doc_->m_anApertureRemap[5], 100);
}

TEST_F(Detection, AChosenTemplateIsUsedAlone) {
  WriteTemplate("mine", Rules({{10, "<D> \"R\" <X>"}}, "Extension=xyz\n"));
  WriteTemplate("other", Rules({{9, "<D> \"R\" <X>"}}, "Extension=apt\n"));
  Write("board.apt", "10 R 0.01\n");
  doc_->m_strApertureListFile = Path("board.apt");
  // With a template chosen, its extension is not compared: xyz does not fit board.apt, yet mine is
  // used and the matching other is not. No detected format is recorded.
  doc_->m_strWizardTemplate = "mine";
  doc_->DetectWizardTemplate(Path("board.apt"));
  EXPECT_EQ(Shape(10), "Rect");
  EXPECT_EQ(doc_->m_strApertureListFormat, "");
}

TEST_F(Detection, NoTemplateReadsTheListAndTheTableIsUnchanged) {
  WriteTemplate("x", Rules({{9, "<D> \"R\" <X>"}}, "Extension=apt\n"));
  // The template defines D10 from the first line and then fails on twenty, so the empty slot
  // checked below shows that the partial result was undone.
  Write("board.apt", Lines(1, 20));
  doc_->m_strApertureListFile = Path("board.apt");
  doc_->DetectWizardTemplate(Path("board.apt"));
  EXPECT_EQ(Shape(10), "");
  EXPECT_EQ(doc_->m_strApertureListFormat, "");
}

}  // namespace
}  // namespace apttest
