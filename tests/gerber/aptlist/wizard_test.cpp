// Wizard templates: the compile step and its messages, the scan matcher,
// the loader's rule order and defaults, the template list and the wizard
// template files.
#include <gtest/gtest.h>

#include "fixture.h"
#include "gerber/aptwizard.h"
#include "platform/profile.h"

namespace apttest {
namespace {

using namespace vorplex;

// Follows a wizard rule from the text a user types to its use on a line of a list. The compile
// step turns a line format into a scan text, an identifying text and a value count; saving writes
// these as numbered template keys, and loading brings them into the document's rule arrays,
// longest identifying text first. The scan matcher then applies a scan text to a line and returns
// its numbers. Further tests cover the list of templates and the reader for wizard template files,
// whose fields go by line position.
struct CompileCase {
  const char* format;
  const char* search;
  const char* ident;
  int values;
};

TEST(WizardCompile, RulesCompileToScanTextAndCount) {
  // Value tags become %lf, quoted parts lose their quotes, and blanks stay as typed. The count is
  // what the reader later expects from a match, so S, which becomes %*s, must not add to it: D, X
  // and Y make 3.
  const CompileCase cases[] = {
      // The example rule: D11, two blanks, ROUND, two blanks, 0.0200.
      {"D<D>  \"ROUND\"  <X>", "D%lf  ROUND  %lf", "ROUND", 2},
      // An S tag passes over a word and is no value.
      {"<D> \"RECT\" <X> <S> <Y>", "%lf RECT %lf %*s %lf", "RECT", 3},
      // Several quoted parts make one identifying text.
      {"\"AP\"<A> \"THERM\" <O>/<I>", "AP%lf THERM %lf/%lf", "APTHERM", 3},
      // An unknown tag letter still counts as a value.
      {"<D> \"X\" <X> <Q>", "%lf X %lf %lf", "X", 3},
  };
  for (const CompileCase& c : cases) {
    CompiledWizardRule out;
    std::string msg;
    ASSERT_TRUE(CheckWizardLineFormat(c.format, msg)) << c.format;
    ASSERT_TRUE(CompileWizardRule(c.format, out, msg)) << c.format;
    EXPECT_EQ(out.m_strSearch, c.search) << c.format;
    EXPECT_EQ(out.m_strIdentify, c.ident) << c.format;
    EXPECT_EQ(out.m_nValues, c.values) << c.format;
  }
}

struct MessageCase {
  const char* format;
  std::string message;
  bool editWritten;  // the walk fails after EDIT and SHAPE were written
};

class WizardSave : public AptDocTest {};

TEST_F(WizardSave, EachRefusalShowsItsMessageAndEndsTheSave) {
  // The first three formats are refused before anything of their rule is written. The last two
  // pass that check and fail while being compiled, when SHAPE and EDIT are already stored.
  const MessageCase cases[] = {
      {"D<D> ROUND <X>", "Missing  End User Shape Definition on Standard Line Format\nD<D> ROUND <X>", false},
      {"\"R\" <X>",
       "Missing  Aperture or Dcode Number TypeCast on Standard Line Format\n\"R\" <X>\n\nExample:  <A> or <D>", false},
      {"<D> \"R\"",
       "Missing  Aperture Size Value TypeCast on Standard Line Format\n<D> \"R\"\n\nExample:  <I> <O> <X> <Y>", false},
      {"<D> \"R <X>", "Invalid Shape Definition:\nMissing Matching Quotation\n<D> \"R <X>", true},
      {"<D> \"R\" <X> <XY>",
       "Incorrect TypeCast Line Format\n<D> \"R\" <X> <XY>\n\nMust be one of these: <A> <D> <I> <O> <R> <S> <X> <Y>",
       true},
  };
  // Each case gets a file of its own, so keys left by one refused save cannot satisfy the checks
  // of the next.
  int n = 0;
  for (const MessageCase& c : cases) {
    const std::string file = Path("t" + std::to_string(n++) + ".awr");
    Profile p(file);
    // The middle rule stays empty. Keys are numbered by position, so the refused rule is number 3,
    // not 2.
    std::vector<WizardRuleInput> rules(3);
    rules[0] = {9, "D<D>  \"ROUND\"  <X>"};
    rules[2] = {10, c.format};
    host_.shown.clear();
    EXPECT_FALSE(SaveWizardRules(p, rules)) << c.format;
    ASSERT_EQ(host_.Messages().size(), 1u) << c.format;
    EXPECT_EQ(host_.Messages()[0], c.message);
    // The mask leaves the button bits, so an icon flag does not disturb the comparison.
    EXPECT_EQ(host_.shown[0].type & ui::MB_TYPEMASK, static_cast<unsigned>(ui::MB_OK));
    // A second profile on the same file shows what was really stored.
    Profile back(file);
    // The rule before the refused one is in the file, TotalShapes is not.
    EXPECT_EQ(back.GetString("APTWIZ", "SEARCH1", ""), "D%lf  ROUND  %lf");
    EXPECT_FALSE(back.HasKey("APTWIZ", "TotalShapes"));
    EXPECT_EQ(back.HasKey("APTWIZ", "EDIT3"), c.editWritten) << c.format;
    EXPECT_EQ(back.HasKey("APTWIZ", "SHAPE3"), c.editWritten) << c.format;
    EXPECT_FALSE(back.HasKey("APTWIZ", "SEARCH3")) << c.format;
  }
}

TEST_F(WizardSave, SavedRulesLoadBackAndEmptiedRulesKeepTheirOldKeys) {
  Profile p(WizardTemplatePath(dir_ + "/", "Mine"));
  std::vector<WizardRuleInput> rules(4);
  rules[0] = {9, "D<D>  \"ROUND\"  <X>"};
  rules[3] = {13, "\"T\"<D> <X> <Y>"};  // begins and ends without quotes
  ASSERT_TRUE(SaveWizardRules(p, rules));
  // Two rules are in use, at numbers 1 and 4.
  p.WriteInt("APTWIZ", "TotalShapes", 2);
  // Saving an emptied rule does not delete its earlier keys, so rule 1 still loads with its old
  // text.
  rules[0].m_strLineFormat.clear();
  ASSERT_TRUE(SaveWizardRules(p, rules));
  doc_->LoadWizardTemplate("Mine");
  EXPECT_EQ(doc_->m_astrWizardRules[1][0], "ROUND");  // kept from the first save
  // Row 1 of the rule table holds identifying texts and row 0 shape names. ROUND is longer than T,
  // so rule 4 comes second.
  EXPECT_EQ(doc_->m_astrWizardRules[1][1], "T");
  EXPECT_EQ(doc_->m_astrWizardRules[0][1], "Thermal");
  EXPECT_EQ(doc_->m_anWizardRules[1], 3);
}

TEST_F(WizardSave, QuotedSampleLineReadsBackUnchanged) {
  Profile p(WizardTemplatePath(dir_ + "/", "Q"));
  std::vector<WizardRuleInput> rules(1);
  // The format begins and ends with a quote. Profile values lose a surrounding pair when read, so
  // saving has to protect these two.
  rules[0] = {9, "\"R\"<D> <X> \"mm\""};
  ASSERT_TRUE(SaveWizardRules(p, rules));
  p.WriteInt("APTWIZ", "TotalShapes", 1);
  doc_->LoadWizardTemplate("Q");
  // Row 3 is the sample line as the user typed it.
  EXPECT_EQ(doc_->m_astrWizardRules[3][0], "\"R\"<D> <X> \"mm\"");
  EXPECT_EQ(doc_->m_astrWizardRules[1][0], "Rmm");
}

// The expected values count only for a matching line.
struct MatchCase {
  const char* search;
  const char* line;
  bool match;
  std::vector<double> values;
};

TEST(WizardScan, ScanFormatsMatchLikeTheirNotation) {
  // Matching follows scanf, with one addition: a number must be followed by another character,
  // which is why a line without its line end fails. In the last case 3,000 reads as 3 and 0, and
  // the remaining text is ignored.
  const MatchCase cases[] = {
      {"D%lf  ROUND  %lf", "D11  ROUND  0.0200\n", true, {11, 0.02}},
      {"D%lf  ROUND  %lf", "D11\tROUND 0.0200\n", true, {11, 0.02}},   // any white space run
      {"D%lf ROUND %lf", "D11ROUND0.0200\n", true, {11, 0.02}},        // ... also none
      {"D%lf  ROUND  %lf", "D11  ROUND  0.0200", false, {}},           // no character after the number
      {"D%lf  ROUND  %lf", "X11  ROUND  0.0200\n", false, {}},         // literal differs
      {"%lf %*s %lf", "10 word -2.5e1\n", true, {10, -25}},
      {"%lf %*s %lf", "10\n", false, {}},
      {"%lf%%%lf", "1%2\n", true, {1, 2}},
      {"%lf,%lf", "3,000,4\n", true, {3, 0}},
  };
  for (const MatchCase& c : cases) {
    WizardScanMatcher m;
    ASSERT_TRUE(m.Compile(c.search)) << c.search;
    std::vector<double> v;
    EXPECT_EQ(m.Match(c.line, v), c.match) << c.search << " / " << c.line;
    // After a failed match the contents of the vector are left unchecked.
    if (c.match) {
      EXPECT_EQ(v, c.values) << c.line;
    }
  }
}

TEST(WizardScan, ConversionsOtherThanNumbersAndWordsAreRefused) {
  // Besides %lf, %*s and %%, conversions are refused, including a lone percent sign at the end.
  for (const char* search : {"%s %lf", "%lf%n", "%d %lf", "%lf %99s", "%lf %", "%*d"}) {
    WizardScanMatcher m;
    EXPECT_FALSE(m.Compile(search)) << search;
    std::vector<double> v;
    // A matcher whose compile failed must match nothing, even if the caller goes on to use it.
    EXPECT_FALSE(m.Match("1 2 3 4\n", v)) << search;
  }
}

class WizardLoad : public AptDocTest {};

TEST_F(WizardLoad, RulesOrderedByDecreasingTextLength) {
  // Number 3 is missing, and two pairs of texts have equal length.
  WriteTemplate("Order",
                "TotalShapes=6\n"
                "SHAPE1=9\nENDSHAPE1=AB\nSEARCH1=a\nSSVAL1=2\n"
                "SHAPE2=10\nENDSHAPE2=ABCD\nSEARCH2=b\nSSVAL2=3\n"
                "SHAPE4=11\nENDSHAPE4=XY\nSEARCH4=c\nSSVAL4=4\n"
                "SHAPE5=5\nENDSHAPE5=ABC\nSEARCH5=d\nEDIT5=e5\nSSVAL5=5\n"
                "SHAPE6=4\nENDSHAPE6=QQQ\nSEARCH6=f\nSSVAL6=6\n");
  doc_->LoadWizardTemplate("Order");
  // Lengths run 4, 3, 3, 2, 2. Rules of equal length keep their file order, ABC from rule 5 before
  // QQQ from rule 6, and the gap closes so that the empty slot is last.
  const char* idents[] = {"ABCD", "ABC", "QQQ", "AB", "XY", ""};
  const char* shapes[] = {"Rect", "Oblong", "Donut", "Round", "Square", ""};
  // The counts must move with their rules, or a match would be checked against another rule's
  // number of values.
  const int counts[] = {3, 5, 6, 2, 4, 0};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(doc_->m_astrWizardRules[1][i], idents[i]) << i;
    EXPECT_EQ(doc_->m_astrWizardRules[0][i], shapes[i]) << i;
    EXPECT_EQ(doc_->m_anWizardRules[i], counts[i]) << i;
  }
  EXPECT_EQ(doc_->m_astrWizardRules[3][1], "e5");
}

TEST_F(WizardLoad, TotalShapesLimitsTheRulesByNumber) {
  // A total of two takes rules 1 and 3, passing over the missing number 2. Rule 4 stays out,
  // although its text is the longest and would sort first.
  WriteTemplate("Two", "TotalShapes=2\nENDSHAPE1=A\nENDSHAPE3=BBB\nENDSHAPE4=CCCC\n");
  doc_->LoadWizardTemplate("Two");
  EXPECT_EQ(doc_->m_astrWizardRules[1][0], "BBB");
  EXPECT_EQ(doc_->m_astrWizardRules[1][1], "A");
  EXPECT_EQ(doc_->m_astrWizardRules[1][2], "");
}

struct ScaleCase {
  const char* body;
  double scale;
};

TEST_F(WizardLoad, KeysAndTheirDefaults) {
  // A missing Scale means 1.0, but a key that is present with no number in it gives 0.0. Key names
  // ignore case, and blanks around the equals sign and quotes around the value are removed.
  const ScaleCase cases[] = {
      {"", 1.0}, {"Scale=\n", 0.0}, {"Scale=2.5\n", 2.5}, {"Scale=abc\n", 0.0}, {"SCALE = \"0.5\"\n", 0.5},
  };
  for (const ScaleCase& c : cases) {
    WriteTemplate("S", c.body);
    doc_->LoadWizardTemplate("S");
    EXPECT_EQ(doc_->m_dWizardScale, c.scale) << c.body;
  }
  WriteTemplate("K", "movETo= \"Aperture  Table\" \nStopAt=END\nMoveToAdditional=3\nUnits=1\nMultiple=1\n");
  doc_->LoadWizardTemplate("K");
  // The quotes are dropped while both inner blanks are kept, as the text is searched for in the
  // list.
  EXPECT_EQ(doc_->m_strWizardText1, "Aperture  Table");
  EXPECT_EQ(doc_->m_strWizardText2, "END");
  EXPECT_EQ(doc_->m_nWizardMoveToAdditional, 3);
  EXPECT_EQ(doc_->m_nWizardUnits, 1);
  EXPECT_EQ(doc_->m_nWizardMultiple, 1);
  // No file: the values of missing keys and no rule.
  doc_->LoadWizardTemplate("Missing");
  EXPECT_EQ(doc_->m_strWizardText1, "");
  EXPECT_EQ(doc_->m_dWizardScale, 1.0);
  EXPECT_EQ(doc_->m_nWizardTotalShapes, 0);
}

TEST_F(WizardLoad, ShapeNumbersGiveTheTableNames) {
  const char* names[] = {"", "Custom", "RoundRect", "Diamond", "Donut", "Oblong", "Octagon", "Poex",
                         "Poin", "Round", "Rect", "Square", "Target", "Thermal", ""};
  // The numbers 0 and 14 lie outside the table and give an empty name.
  for (int i = 0; i <= 14; ++i) EXPECT_EQ(COrvaneDoc::WizardShapeName(i), names[i]) << i;
  // A shape has up to three spellings: number 8 is Poin in the aperture table, Polygon Void in the
  // dialog and PolygonVoid in files.
  EXPECT_EQ(WizardShapeDialogName(8), "Polygon Void");
  EXPECT_EQ(WizardShapeFileName(8), "PolygonVoid");
  EXPECT_EQ(WizardShapeFromFileName("polygonvoid"), 8);
  // The lookup ignores case but not blanks, and an unknown name gives 0.
  EXPECT_EQ(WizardShapeFromFileName("Polygon Void"), 0);
}

TEST_F(WizardLoad, ListNamesTheTemplateFilesThenTheBuiltIns) {
  WriteTemplate("cam350", "Extension=gap\n");
  WriteTemplate("My.List", "");
  Write("APTWIZ/notes.txt", "x");
  std::vector<std::string> names = {"stale"};
  // Two template files and two built-ins. The old contents of the vector are replaced, and
  // notes.txt is left out for its extension.
  ASSERT_EQ(doc_->ListWizardTemplates(names), 4);
  EXPECT_EQ(names[0], "cam350");
  // Just the last extension is cut off, so a dot inside a template's name survives.
  EXPECT_EQ(names[1], "My.List");
  EXPECT_EQ(names[2], "Vorplex!");
  EXPECT_EQ(names[3], "Vorplex!  Metric");
  // A built-in template with a file of its own is listed once.
  WriteTemplate("Vorplex!", "Extension=LST\n");
  ASSERT_EQ(doc_->ListWizardTemplates(names), 4);
}

class WizardFile : public AptDocTest {};

TEST_F(WizardFile, FieldsByLine) {
  std::string text =
      "Some header\nmore\n"
      "WizardName: CAM 350 Gap  \n"
      "Ext: gap\n"
      "MoveTo: GAPFile   Version\n"
      "StopAt:\n"
      "Skip: 2\n"
      "Units: MILS\n"
      "unused line\n"
      "Shape1: round\n"
      "Format1: D<D> \"ROUND\" <X>\n"
      "Shape2: polygonvoid\n"
      "Format2: D<D> \"POIN\" <X>  \n"
      "Shape3: Blob\n"
      "Format3: x\n";
  Write("w.AWT", text);
  WizardTemplateFileData d;
  // Old values are planted here and in rule slot 10 to show that reading overwrites the first and
  // clears the second, even though the file has no eleventh rule.
  d.m_strStopAt = "old";
  d.m_anShape[10] = 4;
  ASSERT_TRUE(ReadWizardTemplateFile(Path("w.AWT"), d));
  EXPECT_EQ(d.m_strName, "CAM 350 Gap");
  EXPECT_EQ(d.m_strExtension, "gap");
  // Blanks inside a value are kept; those at its end are trimmed, as the name and the second
  // format show.
  EXPECT_EQ(d.m_strMoveTo, "GAPFile   Version");
  EXPECT_EQ(d.m_strStopAt, "");  // only the label: emptied
  EXPECT_EQ(d.m_nMoveToAdditional, 2);
  // MILS gives 1, the same number the list reader takes for mils.
  EXPECT_EQ(d.m_nUnits, 1);
  EXPECT_EQ(d.m_anShape[0], 9);
  EXPECT_EQ(d.m_astrLineFormat[0], "D<D> \"ROUND\" <X>");
  EXPECT_EQ(d.m_anShape[1], 8);
  EXPECT_EQ(d.m_astrLineFormat[1], "D<D> \"POIN\" <X>");
  EXPECT_EQ(d.m_anShape[2], 0);  // not a shape name
  EXPECT_EQ(d.m_anShape[10], 0);  // rules are cleared first
}

TEST_F(WizardFile, WithoutNameLineOrFileNothingIsRead) {
  Write("n.AWT", "Ext: gap\nUnits: mm.\n");
  WizardTemplateFileData d;
  // The name line is required; the extension and units alone do not make a template file.
  EXPECT_FALSE(ReadWizardTemplateFile(Path("n.AWT"), d));
  EXPECT_FALSE(ReadWizardTemplateFile(Path("none.AWT"), d));
  // A line longer than 117 characters counts as two.
  Write("l.AWT", "WizardName: N\nExt: " + std::string(120, 'e') + "\nMoveTo: M\n");
  ASSERT_TRUE(ReadWizardTemplateFile(Path("l.AWT"), d));
  // The first piece of the line has 117 characters, 5 for the label and its blank and 112 for the
  // value. The 8 left over become a line of their own and take the place where MoveTo is expected.
  EXPECT_EQ(d.m_strExtension, std::string(112, 'e'));
  EXPECT_EQ(d.m_strMoveTo, "");  // the rest of the long line ("eee") holds no text after its word
}

}  // namespace
}  // namespace apttest
