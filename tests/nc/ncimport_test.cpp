// The NC import commands run headless: the file and import dialogs, the
// size field, the number format around the read, the 50-file limit and
// the reports DRLREAD.ERR and MILLREAD.ERR.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "shell/commandtarget.h"
#include "nc/ncimport.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "resources/resource.h"
#include "tests/nc/fixture.h"

namespace nctest {
namespace {

using namespace vorplex;
using ui::HeadlessDialog;

// The arguments are lead, trail, zero, coordinate mode and units. The word for zero names the
// zeros that are dropped: 0 leading, 1 trailing, 2 none.
TEST(NcImportTexts, FormatSummary) {
  EXPECT_EQ(NcFormatSummary(2, 3, 1, 0, 0), "2.3 Trailing Abs Inch");
  EXPECT_EQ(NcFormatSummary(3, 4, 0, 1, 1), "3.4 Leading Inc mm");
  EXPECT_EQ(NcFormatSummary(2, 4, 2, 0, 1), "2.4 None Abs mm");
}

TEST(NcImportTexts, DrillSizeFieldWhenLeft) {
  struct Case {
    const char* typed;
    int units;
    const char* shown;
  };
  // A single number is used for both halves, and a zero, a negative or a missing number empties
  // the field. Metric sizes come back as whole ten-thousandths of an inch: 0.8128 mm is exactly
  // 320 and stays, while 1 mm is 393.7 and comes down to 392, shown as 0.9957.
  const Case cases[] = {
      {"0.5:0.25", 0, "0.5000:0.2500"}, {"0.04", 0, "0.0400:0.0400"}, {"1", 1, "0.9957:0.9957"},
      {"0.8128", 1, "0.8128:0.8128"},   {"0", 0, ""},                 {"0.5:-1", 0, ""},
      {"abc", 0, ""},                   {"", 0, ""},                  {"0.5x0.25", 0, "0.5000:0.2500"},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalizeDrillSizeText(c.typed, c.units), c.shown) << c.typed;
}

// The drill size is the first of two numbers, so it expects the text as the field leaves it; the
// mill size is a single number. The metric defaults are the inch ones times 25.4: 0.032 gives
// 0.8128 and 0.093 gives 2.3622.
TEST(NcImportTexts, DefaultSizesOnOk) {
  EXPECT_DOUBLE_EQ(DrillDefaultSize("0.5000:0.2500", 0), 0.5);
  EXPECT_DOUBLE_EQ(DrillDefaultSize("0.5", 0), 0.032);  // not two numbers
  EXPECT_DOUBLE_EQ(DrillDefaultSize("", 1), 0.8128);
  EXPECT_DOUBLE_EQ(MillDefaultSize("0.125", 0), 0.125);
  EXPECT_DOUBLE_EQ(MillDefaultSize("", 0), 0.093);
  EXPECT_DOUBLE_EQ(MillDefaultSize("", 1), 2.3622);
}

// Each test queues the chosen files and a script for the import dialog, runs the command and then
// looks at the document, the messages and the report files. Queue and script must be in place
// before the command, which runs its dialogs to the end.
class NcImportTest : public NcDocTest {
 protected:
  void SetUp() override {
    NcDocTest::SetUp();
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    oldCwd_ = cwd;
    ASSERT_EQ(chdir(dir_.c_str()), 0);  // the reports go to the current folder
    // The document starts at 3.4 with leading zeros dropped, unlike the dialogs' default of 2.3
    // with trailing zeros dropped, so a format that was not put back after the import would show.
    doc_->m_nIntDigits = 3;
    doc_->m_nUnits = 0;
    doc_->m_nZeroSuppression = 0;
    doc_->m_nCoordMode = 0;
    doc_->SetNumberFormat(4);
  }
  // The current folder belongs to the whole process, so it is put back before the base teardown
  // and later tests do not start in this one's folder.
  void TearDown() override {
    ASSERT_EQ(chdir(oldCwd_.c_str()), 0);
    NcDocTest::TearDown();
  }
  std::string File(const std::string& name, const std::string& text) {
    const std::string p = Path(name);
    EXPECT_TRUE(WriteFileAtomic(p, text));
    return p;
  }
  void Choose(const std::vector<std::string>& paths) {
    ui::FileDialogResult r;
    r.ok = true;
    r.paths = paths;
    host_.fileAnswers.push_back(r);
  }
  // The path must match exactly as it was shown; the reports are shown by bare file name, relative
  // to the current folder.
  bool ShownText(const std::string& path) const {
    for (const auto& s : host_.shown)
      if (s.kind == "text" && s.text == path) return true;
    return false;
  }
  std::string oldCwd_;
};

TEST_F(NcImportTest, DrillDialogOpensWithItsDefaultsAndTidiesTheSize) {
  Choose({File("a.drl", "T01\nX0Y0\n")});
  Script(res::IDD_DRILL_IMPORT, [](HeadlessDialog& d) {
    EXPECT_EQ(d.GetCaption(), "Import Drill Data...");
    EXPECT_TRUE(d.IsCentered());
    EXPECT_EQ(d.GetText(res::IDC_DRILL_FORMAT), "2.3 Trailing Abs Inch");
    EXPECT_EQ(d.GetText(res::IDC_DRILL_SIZE), "0.0320:0.0320");
    EXPECT_EQ(d.State(ui::IDOK)->bitmap, res::IDB_OK);
    EXPECT_EQ(d.State(ui::IDCANCEL)->bitmap, res::IDB_CANCEL);
    EXPECT_TRUE(d.Type(res::IDC_DRILL_SIZE, "0.5:0.25"));
    // Typing alone does not tidy the field; moving the focus to another control does.
    EXPECT_TRUE(d.FocusOn(res::IDC_DRILL_TOOLTABLE));
    EXPECT_EQ(d.GetText(res::IDC_DRILL_SIZE), "0.5000:0.2500");
    d.Click(ui::IDOK);
  });
  doc_->OnImportDrill();
  ASSERT_EQ(host_.fileRequests.size(), 1u);
  EXPECT_EQ(host_.fileRequests[0].title, "Select Drill File(s) - use Shift or Ctrl for multiple files");
  EXPECT_EQ(host_.fileRequests[0].filter, "Drill File(*.drl;*.dpt)|*.drl;*.dpt|All Files(*.*)|*.*||");
  EXPECT_TRUE(host_.fileRequests[0].multiSelect);
  // Tool 1 had no diameter: the default size 0.5 in.
  EXPECT_DOUBLE_EQ(Tool(1).m_dSize, 5000.0);
  // The chosen file took the first free layer, and the drill import gave that layer its type.
  EXPECT_EQ(doc_->m_astrLayerType[1], "Drill Top");
  EXPECT_TRUE(doc_->IsModified());
  // Restored afterwards.
  EXPECT_EQ(doc_->m_nIntDigits, 3);
  EXPECT_EQ(doc_->m_nDecimals, 4);
}

TEST_F(NcImportTest, DrillDialogProposesTheFormatTheFileStates) {
  // The first file states no format, so the proposal of 2.4 comes from the second. Its TZ keeps
  // trailing zeros, which the dialog words as Leading, and X16910 is then 1.6910 inches.
  Choose({File("plain.drl", "T01\nX0Y0\n"), File("stated.drd", "M48\n;FILE_FORMAT=2:4\nINCH,TZ\nT01C0.024\n%\nT01\nX16910Y10810\nM30\n")});
  Script(res::IDD_DRILL_IMPORT, [](HeadlessDialog& d) {
    EXPECT_EQ(d.GetText(res::IDC_DRILL_FORMAT), "2.4 Leading Abs Inch");
    d.Click(ui::IDOK);
  });
  doc_->OnImportDrill();
  // The stated file's hit stands 1.6910, 1.0810 in (micro-inches) from the
  // plain file's hit at 0,0.
  std::vector<const COrvaneBeam*> hits[3];
  for (const COrvaneBeam* b : Objects())
    if (b->m_nVertices == 0 && b->m_nLayer >= 1 && b->m_nLayer <= 2) hits[b->m_nLayer].push_back(b);
  ASSERT_EQ(hits[1].size(), 1u);
  ASSERT_EQ(hits[2].size(), 1u);
  // Measuring one hit from the other leaves out any offset common to both.
  EXPECT_NEAR(hits[2][0]->m_dX - hits[1][0]->m_dX, 1691000.0, 1.0);
  EXPECT_NEAR(hits[2][0]->m_dY - hits[1][0]->m_dY, 1081000.0, 1.0);
}

TEST(NcStatedFormat, HeaderLines) {
  struct Case {
    const char* text;
    int lead, trail, units, zero;  // -1: not stated
  } cases[] = {
      {"M48\n;FILE_FORMAT=2:4\nINCH,TZ\nT01C0.024\n%\n", 2, 4, 0, 0},
      {"M48\nMETRIC,LZ,000.000\n%\nX1Y1\n", 3, 3, 1, 1},
      {"M48\n; file_format = 3:3\nmetric\n%\n", 3, 3, 1, -1},
      {"M48\nINCH,00.0000\n%\n", 2, 4, 0, -1},
      {"T01\nX100Y100\n;FILE_FORMAT=2:4\n", -1, -1, -1, -1},  // after the first hit: not the header
      {"M48\n;FILE_FORMAT=9:4\nINCHES\n%\n", -1, -1, -1, -1},  // out of range, not a unit line
      {"M48\n%\n;FILE_FORMAT=2:5\n", -1, -1, -1, -1},          // after the header's end
      {"", -1, -1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const StatedNcFormat s = ReadStatedNcFormat(c.text);
    // Absent values turn into -1, the mark used in the table, so "not stated" is told apart from a
    // stated 0 such as inch units.
    EXPECT_EQ(s.lead.value_or(-1), c.lead);
    EXPECT_EQ(s.trail.value_or(-1), c.trail);
    EXPECT_EQ(s.units.value_or(-1), c.units);
    EXPECT_EQ(s.zero.value_or(-1), c.zero);
  }
}

TEST_F(NcImportTest, MillimetreSizeFieldKeepsWholeTenThousandths) {
  Choose({File("a.drl", "X0Y0\n")});
  Script(res::IDD_DRILL_IMPORT, [](HeadlessDialog& d) {
    EXPECT_TRUE(d.Click(res::IDC_DRILL_UNITS));  // runs the settings dialog below
    EXPECT_EQ(d.GetText(res::IDC_DRILL_FORMAT), "2.3 Trailing Abs mm");
    d.Type(res::IDC_DRILL_SIZE, "1");
    d.FocusOn(ui::IDOK);
    EXPECT_EQ(d.GetText(res::IDC_DRILL_SIZE), "0.9957:0.9957");
    d.Type(res::IDC_DRILL_SIZE, "0.8128");
    d.FocusOn(ui::IDOK);
    EXPECT_EQ(d.GetText(res::IDC_DRILL_SIZE), "0.8128:0.8128");
    d.Click(ui::IDCANCEL);
  });
  // This dialog opens from within the import dialog, when its units button is clicked. Its script
  // is found by dialog id, so it may be registered after the outer one, but it must be there
  // before the command runs.
  Script(res::IDD_GERBSETTING, [](HeadlessDialog& d) {
    EXPECT_EQ(d.GetText(res::IDC_GERB_LEAD), "2");
    EXPECT_EQ(d.GetText(res::IDC_GERB_TRAIL), "3");
    d.Click(res::IDC_GERB_METRIC);
    d.Click(ui::IDOK);
  });
  doc_->OnImportDrill();
  EXPECT_TRUE(doc_->m_astrLayerName[1].empty());  // cancelled: nothing read
  EXPECT_FALSE(doc_->IsModified());
}

TEST_F(NcImportTest, RoutDialogUsesTheMillProfileKeys) {
  // Just the units are stored, so the digits and zeros in the format text below are the defaults.
  WriteProfileInt("Mill", "Units", 1);
  Choose({File("a.rte", "T01\nG00X0Y0\nG01X1000Y0\nM16\n")});
  Script(res::IDD_MILL_IMPORT, [](HeadlessDialog& d) {
    EXPECT_EQ(d.GetCaption(), "Import Mill/Route Data...");
    EXPECT_EQ(d.GetText(res::IDC_MILL_FORMAT), "2.3 Trailing Abs mm");
    EXPECT_EQ(d.GetText(res::IDC_MILL_SIZE), "0.093");
    // The empty field is stored as it is, and the read falls back on the metric default of 2.3622
    // mm, which is 930 ten-thousandths of an inch.
    d.Type(res::IDC_MILL_SIZE, "");
    d.Click(ui::IDOK);
  });
  doc_->OnImportMillRout();
  EXPECT_EQ(host_.fileRequests[0].title, "Select Mill/Rout File(s) - use Shift or Ctrl for multiple files");
  EXPECT_EQ(GetProfileString("Mill", "Size", "x"), "");
  EXPECT_EQ(GetProfileInt("Mill", "Lead", 0), 2);
  // 2.3622 mm, read while the format was metric.
  EXPECT_NEAR(Tool(1).m_dSize, 2.3622 * 393.7, 0.5);
  EXPECT_EQ(doc_->m_astrLayerType[1], "Rout/Mill");
  EXPECT_EQ(doc_->m_nUnits, 0);
}

TEST_F(NcImportTest, AtMostFiftyFilesAreRead) {
  std::vector<std::string> paths;
  // The fifty missing files use up the limit: it counts chosen paths and not files that could be
  // read.
  for (int i = 0; i < 50; ++i) paths.push_back(Path("missing" + std::to_string(i) + ".drl"));
  for (int i = 0; i < 10; ++i) paths.push_back(File("f" + std::to_string(i) + ".drl", "X0Y0\n"));
  Choose(paths);
  Script(res::IDD_DRILL_IMPORT, [](HeadlessDialog& d) { d.Click(ui::IDOK); });
  doc_->OnImportDrill();
  // The ten readable files came after the fiftieth path.
  for (int layer = 1; layer <= kMaxLayer; ++layer) EXPECT_TRUE(doc_->m_astrLayerName[layer].empty()) << layer;
}

TEST_F(NcImportTest, CleanImportWritesNoReport) {
  Choose({File("a.drl", "M48\nINCH,TZ\nT01C0.035\n%\nT01\nX0Y0\nM30\n")});
  Script(res::IDD_DRILL_IMPORT, [](HeadlessDialog& d) { d.Click(ui::IDOK); });
  doc_->OnImportDrill();
  // In the log @@ marks a reported line. Without one, no report file is written and no text is
  // shown.
  EXPECT_EQ(doc_->m_strImportErrorLog.find("@@"), std::string::npos);
  EXPECT_FALSE(FileExists(Path("DRLREAD.ERR")));
  for (const auto& s : host_.shown) EXPECT_NE(s.kind, "text");
  EXPECT_EQ(doc_->m_nZeroSuppression, 0);  // INCH,TZ did not stay in force
}

TEST_F(NcImportTest, ReportsAreWrittenWithCrLfAndShown) {
  // The lower-case t01 is not taken as a tool code and gives exactly one entry, which fixes the
  // whole report byte for byte.
  const std::string a = File("a.drl", "t01\n");
  Choose({a});
  Script(res::IDD_DRILL_IMPORT, [](HeadlessDialog& d) { d.Click(ui::IDOK); });
  doc_->OnImportDrill();
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(Path("DRLREAD.ERR"), bytes));
  EXPECT_EQ(bytes, "Excellon Drill Report\r\n" + std::string(43, '=') + "\r\n\r\nDrill/Rout File: " + a +
                       "\r\nt01\t\tNon-Essential/Unrecognized Code - SKIPPED\t\t\t@@3\r\n");
  EXPECT_TRUE(ShownText("DRLREAD.ERR"));

  // METRIC,TZ is understood and stays out of the report; the Q alone is listed.
  const std::string r = File("a.rte", "METRIC,TZ\nQ\n");
  Choose({r});
  Script(res::IDD_MILL_IMPORT, [](HeadlessDialog& d) { d.Click(ui::IDOK); });
  doc_->OnImportMillRout();
  ASSERT_TRUE(ReadFileBytes(Path("MILLREAD.ERR"), bytes));
  EXPECT_EQ(bytes, "Excellon Rout/Mill Report\r\n" + std::string(48, '=') + "\r\n\r\nDrill/Rout File: " + r +
                       "\r\nQ\t\tNon-Essential/Unrecognized Code - SKIPPED\t\t\t@@3\r\n");
  EXPECT_TRUE(ShownText("MILLREAD.ERR"));
  EXPECT_EQ(doc_->m_nUnits, 0);  // METRIC did not stay in force
}

TEST_F(NcImportTest, TheReportKeepsTheFirst5000CharactersOfTheLog) {
  std::string text;
  // Each of the 400 lines is reported with a message of more than 40 characters, so the full log
  // would run well past the 5000 that are kept.
  for (int i = 0; i < 400; ++i) text += "QQQQQQQQQQ\n";
  Choose({File("a.drl", text)});
  Script(res::IDD_DRILL_IMPORT, [](HeadlessDialog& d) { d.Click(ui::IDOK); });
  doc_->OnImportDrill();
  EXPECT_EQ(doc_->m_strImportErrorLog.size(), 5000u);
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(Path("DRLREAD.ERR"), bytes));
  // The 23 bytes are the 21 letters and spaces of the title and its CR LF, which shows that the
  // cut is made at the end and the heading stays.
  EXPECT_EQ(bytes.substr(0, 23), "Excellon Drill Report\r\n");
}

TEST_F(NcImportTest, AReportThatCannotBeWrittenIsReported) {
  // A folder cannot be opened as a file for writing, so the report fails while the import itself
  // goes through.
  ASSERT_EQ(mkdir(Path("DRLREAD.ERR").c_str(), 0755), 0);  // a folder in the report's place
  Choose({File("a.drl", "t01\nX0Y0\n")});
  Script(res::IDD_DRILL_IMPORT, [](HeadlessDialog& d) { d.Click(ui::IDOK); });
  doc_->OnImportDrill();
  const auto messages = Messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages.back().find("Unable to write the import report DRLREAD.ERR"), std::string::npos);
  EXPECT_FALSE(ShownText("DRLREAD.ERR"));
  EXPECT_EQ(doc_->m_astrLayerName[1], "a.drl");  // the import stands
}

TEST_F(NcImportTest, CancelInTheFileDialogChangesNothing) {
  // A result left at its defaults counts as Cancel, so the command ends before the import dialog
  // opens.
  host_.fileAnswers.push_back(ui::FileDialogResult{});
  doc_->OnImportDrill();
  EXPECT_TRUE(host_.dialogs.empty());
  EXPECT_FALSE(doc_->IsModified());
}

TEST_F(NcImportTest, CommandsRegisterOnATarget) {
  CommandTarget target;
  RegisterNcImportCommands(target, *doc_);
  EXPECT_TRUE(target.HandlesCommand(32808));
  EXPECT_TRUE(target.HandlesCommand(33012));
  // The queued Cancel ends the command after the file dialog. Its filter, with *.rte and *.rou,
  // shows that 33012 is the rout import.
  host_.fileAnswers.push_back(ui::FileDialogResult{});
  EXPECT_TRUE(target.ExecuteCommand(33012));
  ASSERT_EQ(host_.fileRequests.size(), 1u);
  EXPECT_EQ(host_.fileRequests[0].filter, "Mill/Rout Data File(*.rte;*.rou)|*.rte;*.rou|All Files(*.*)|*.*||");
}

}  // namespace
}  // namespace nctest
