// The import driver: file sets, dialects, layers and the report file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "gerber/reader/blocks.h"
#include "platform/paths.h"
#include "platform/ui/uihost.h"
#include "tests/gerber/reader_fixture.h"

using namespace vorplex;

namespace {

// Runs the import driver on small files in a temporary folder and checks the recorded objects,
// log, layer names, progress and report. A test puts paths into the target's layer slots, queues
// any answers to questions, and calls RunGerberImport, which sorts the files into Gerber data,
// aperture lists and dropped ones before reading. This progress sink keeps what the driver tells
// it. The target keeps its contents between runs, so a test with two runs clears what it counts.
class CountingProgress : public ImportProgress {
 public:
  void Begin(int n) override { total = n; }
  void SetMessage(const std::string& text) override { messages.push_back(text); }
  void Step() override { ++steps; }
  // Starting at -1 tells a run that never called Begin from one that announced no files.
  int total = -1, steps = 0;
  std::vector<std::string> messages;
};

class Driver : public gerbertest::ReaderTest {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this must be a writable array.
    char tmpl[] = "/tmp/vorplex-gerber-drv-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    ui::SetHost(&host_);
    reader.SetProgress(&progress_);
    // Keeps the report in the temporary folder, where TearDown removes it with the rest.
    reader.SetReportPath(dir_ + "/GERBREAD.ERR");
  }
  void TearDown() override {
    ui::SetHost(nullptr);
    std::string cmd = "rm -rf '" + dir_ + "'";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE();
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string ReadReport() {
    std::ifstream in(dir_ + "/GERBREAD.ERR", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool ReportExists() { return FileExists(dir_ + "/GERBREAD.ERR"); }

  std::string dir_;
  ui::HeadlessHost host_;
  CountingProgress progress_;
};

TEST_F(Driver, ClassifiesByContentAndName) {
  target.layerName[1] = Write("TOP.GBR", "%FSLAX24Y24*%\n%ADD10C,0.010*%\nX0Y0D02*X10000Y0D01*M02*");
  target.layerName[2] = Write("TOP.APT", "D10 ROUND 10\nD11 SQUARE 20\n");
  // The content reads as Gerber, but the .NC name drops the file, so one file is announced and
  // slot 3 ends empty.
  target.layerName[3] = Write("DRILL.NC", "G04 drill\nX0Y0D03*\n");
  reader.RunGerberImport();
  EXPECT_EQ(progress_.total, 1);
  ASSERT_EQ(target.listsRead.size(), 1u);
  EXPECT_EQ(PathFileName(target.listsRead[0]), "TOP.APT");
  // The FS parameter in TOP.GBR selects RS-274-X.
  EXPECT_EQ(target.gerberFormat, 1);
  EXPECT_EQ(target.layerName[1], "TOP.GBR");
  EXPECT_EQ(target.layerFile[1], "TOP.GBR");
  EXPECT_EQ(target.layerName[2], "");
  EXPECT_EQ(target.layerName[3], "");
  EXPECT_EQ(target.made.size(), 1u);
  EXPECT_EQ(target.apertures[0].shape, "Round");
  EXPECT_EQ(progress_.messages, std::vector<std::string>{"Reading Gerber File: TOP.GBR"});
  EXPECT_FALSE(ReportExists());
  EXPECT_TRUE(target.zoom);
  EXPECT_FALSE(target.busy);
}

TEST_F(Driver, ListsArePairedByName) {
  target.layerName[1] = Write("BOARD.GBR", "G54D10*X0Y0D02*X100Y0D01*");
  target.layerName[2] = Write("BOARD.LST", "D10 ROUND 10\n");
  target.log = "";
  reader.RunGerberImport();
  // The list is counted twice here, against once in the RS-274-X case above; the shared name BOARD
  // links it to the Gerber file.
  ASSERT_EQ(target.listsRead.size(), 2u);
  EXPECT_EQ(PathFileName(target.listsRead[1]), "BOARD.LST");
  EXPECT_EQ(target.made.size(), 1u);
}

TEST_F(Driver, SignOnlyInTheFirstTenLines) {
  std::string text;
  for (int i = 0; i < 10; ++i) text += "X100Y100\n";
  target.layerName[1] = Write("LATE.GBR", text + "G04 sign*\n");
  reader.RunGerberImport();
  EXPECT_EQ(target.listsRead.size(), 1u);
  EXPECT_EQ(target.made.size(), 0u);
  text.resize(text.size() - 9);
  target.listsRead.clear();
  target.layerName[1] = Write("EARLY.GBR", text + "G04 sign*\nX0Y0D03*");
  reader.RunGerberImport();
  EXPECT_EQ(target.listsRead.size(), 0u);
  EXPECT_EQ(target.made.size(), 1u);
}

// The flag matters for .plt, which is dropped only when it is false. That match is case-sensitive,
// while the mixed-case .Rte is still dropped.
TEST_F(Driver, DroppedNames) {
  EXPECT_TRUE(DroppedByName("/a/b.ipc", true));
  EXPECT_TRUE(DroppedByName("/a/b.Rte", true));
  EXPECT_TRUE(DroppedByName("/a/b.nc", true));
  EXPECT_TRUE(DroppedByName("/a/b.plt", false));
  EXPECT_FALSE(DroppedByName("/a/b.plt", true));
  EXPECT_FALSE(DroppedByName("/a/b.PLT", false));
  EXPECT_FALSE(DroppedByName("/a/b.gbr", false));
}

TEST_F(Driver, DialectFromTheFirstLines) {
  // The first deciding line wins: the Fire9000 parameter comes before %FS here and after it in the
  // next case.
  StringCharSource f9k("G04 x\nG04 y\nG04%UNIT=I;%*\nX1\n%FSLAX24Y24*%\n");
  EXPECT_EQ(DetectGerberDialect(f9k), 2);
  StringCharSource x("G04 x\n%FSLAX24Y24*%\nG04%UNIT=I;%*\n");
  EXPECT_EQ(DetectGerberDialect(x), 1);
  // The leading blank keeps %FS from starting the line, so the dialect stays 0.
  StringCharSource d(" %FSLAX24Y24*%\n");
  EXPECT_EQ(DetectGerberDialect(d), 0);
}

TEST_F(Driver, ByteFFEndsTheFile) {
  // The hex escape ends at X, which is not a hex digit, so the string holds one byte FF followed
  // by two flashes that must not be read.
  target.layerName[1] = Write("FF.GBR", std::string("G04 x*X0Y0D03*\xFFX10Y10D03*X20Y20D03*"));
  reader.RunGerberImport();
  EXPECT_EQ(target.made.size(), 1u);
}

TEST_F(Driver, ReportForAComplaint) {
  target.layerName[1] = Write("BAD.GBR", "G04 x*G99*X0Y0D03*");
  reader.RunGerberImport();
  ASSERT_TRUE(ReportExists());
  // The report is compared byte for byte, so this text has to change together with the driver's.
  // The log sits between the fixed parts, its LF turned into CR LF.
  const std::string sep(65, '=');
  const std::string expected =
      "Could Not Determine these following Gerber Statements!\r\n\r\n" + sep +
      "\r\n"
      "NOTE:  We Suggest that you may verfiy the following:\r\n"
      "* View & Inspect the Loaded Gerber files. In most cases there are\r\n"
      "  invalid Gerber Block Statements which were ignored.\r\n\r\n"
      "If the are visual irregularities:\r\n"
      "1) Re-Select Gerber Files (Goto Menu: File|Import|Gerber Data...)\r\n"
      "2) Verify the Following:\r\n"
      "\t* Turn OFF 'Auto Detect Gerber & Apt Formats'\r\n"
      "\t* Gerber Load Options ( Use 360 degree Arcs as Defaults | End Gerber Block at Newline | End of Gerber "
      "Block Character )\r\n"
      "\t* Gerber Settings ( Digits | Type | Zero Suppression | Units )\r\n" +
      sep + "\r\n\r\n\r\nGerber File: " + dir_ + "/BAD.GBR\r\nG99\t\tInvalid GCode\t\t\t@@40\r\n\r\n\r\n\r\n" + sep +
      "\r\n" + sep;
  EXPECT_EQ(ReadReport(), expected);
  ASSERT_FALSE(host_.shown.empty());
  EXPECT_EQ(host_.shown.back().kind, "text");
  // The report is also shown to the user, by its path, as the last thing the host records.
  EXPECT_EQ(host_.shown.back().text, dir_ + "/GERBREAD.ERR");
}

TEST_F(Driver, NoReportForHeadingsOnly) {
  target.layerName[1] = Write("GOOD.GBR", "G04 x*X0Y0D03*");
  reader.RunGerberImport();
  // Each file read puts a heading in the log; a heading without a complaint does not lead to a
  // report.
  EXPECT_NE(target.log.find("Gerber File: "), std::string::npos);
  EXPECT_FALSE(ReportExists());
}

TEST_F(Driver, ReportCutTo5000Characters) {
  std::string text = "G04 x*";
  // One complaint is 26 characters long, so 1000 of them would need 26000.
  for (int i = 0; i < 1000; ++i) text += "G99*";
  target.layerName[1] = Write("MANY.GBR", text);
  reader.RunGerberImport();
  std::string report = ReadReport();
  EXPECT_EQ(target.log.size(), 5000u);
  // The allowance covers the fixed text and the CR added to each of the roughly 190 lines that
  // fit.
  EXPECT_LT(report.size(), 5000u + 1400u);
}

TEST_F(Driver, AutoScaleOfGuessedFormats) {
  // At three decimals the board is 400 by 300. Scaling by 0.01 gives 4 by 3 and moves two digits
  // behind the point, hence 5 decimals for this layer, the next one and the format itself.
  target.format.m_nTrail = 3;
  target.layerName[1] = Write("BIG.GBR", "G04 x*X0Y0D02*X400000Y300000D01*");
  target.layerName[2] = Write("NEXT.GBR", "G04 x*X1Y1D03*");
  reader.RunGerberImport();
  EXPECT_DOUBLE_EQ(target.scaledBy, 0.01);
  EXPECT_EQ(state.m_anLayerDecimals[1], 5);
  EXPECT_EQ(state.m_anLayerDecimals[2], 5);
  EXPECT_EQ(target.format.m_nTrail, 5);
}

TEST_F(Driver, NarrowBoardIsNotScaled) {
  target.format.m_nTrail = 3;
  // 400 by 20 at three decimals: one large side alone does not trigger the scaling.
  target.layerName[1] = Write("WIDE.GBR", "G04 x*X0Y0D02*X400000Y20000D01*");
  reader.RunGerberImport();
  EXPECT_DOUBLE_EQ(target.scaledBy, 1.0);
  EXPECT_EQ(state.m_anLayerDecimals[2], 3);
}

// No clears the old object before reading, so just the new flash remains.
TEST_F(Driver, MergeQuestionAnsweredNo) {
  gerbertest::Made old;
  old.layer = 1;
  target.made.push_back(old);
  target.layerFile[1] = "OLD.GBR";
  target.layerName[1] = Write("NEW.GBR", "G04 x*X0Y0D03*");
  // Queued before the run because the question comes up in the middle of it.
  host_.messageAnswers.push_back(ui::IDNO);
  reader.RunGerberImport();
  ASSERT_FALSE(host_.shown.empty());
  EXPECT_EQ(host_.shown[0].text, "Data Already Exists on Layer:   OLD.GBR\nDo You Wish to Merge?");
  EXPECT_EQ(target.clears, 1);
  EXPECT_EQ(target.made.size(), 1u);
  EXPECT_EQ(target.layerName[1], "NEW.GBR");
}

TEST_F(Driver, MergeQuestionAnsweredYes) {
  gerbertest::Made old;
  old.layer = 1;
  target.made.push_back(old);
  target.layerFile[1] = "OLD.GBR";
  target.layerName[1] = Write("NEW.GBR", "G04 x*X0Y0D03*");
  // With Yes nothing is cleared, and the old object and the new flash are both present.
  host_.messageAnswers.push_back(ui::IDYES);
  reader.RunGerberImport();
  EXPECT_EQ(target.clears, 0);
  EXPECT_EQ(target.made.size(), 2u);
}

TEST_F(Driver, MergedLayerWithoutNewObjectsKeepsItsNames) {
  gerbertest::Made old;
  old.layer = 1;
  target.made.push_back(old);
  target.layerFile[1] = "OLD.GBR";
  // A comment passes as Gerber but draws nothing, so the layer takes back the names of the data it
  // still holds.
  target.layerName[1] = Write("EMPTY.GBR", "G04 nothing*");
  host_.messageAnswers.push_back(ui::IDYES);
  reader.RunGerberImport();
  EXPECT_EQ(target.layerName[1], "OLD.GBR");
  EXPECT_EQ(target.layerFile[1], "OLD.GBR");
}

// Reading B.LST for B.GBR must not wipe the complaint already logged for A.GBR.
TEST_F(Driver, ComplaintsSurviveAPairedList) {
  target.layerName[1] = Write("A.GBR", "G04 x*G99*X0Y0D03*");
  target.layerName[2] = Write("B.GBR", "G04 x*X0Y0D03*");
  target.layerName[3] = Write("B.LST", "D10 ROUND 10\n");
  reader.RunGerberImport();
  EXPECT_NE(target.log.find("G99\t\tInvalid GCode\t\t\t@@40\n"), std::string::npos);
  EXPECT_TRUE(ReportExists());
}

TEST_F(Driver, NothingOpened) {
  target.layerName[1] = "/nonexistent/X.GBR";
  reader.RunGerberImport();
  // With no file opened the driver skips the closing steps, the zoom and the extent check.
  EXPECT_FALSE(target.zoom);
  EXPECT_EQ(target.extentChecks, 0);
}

}  // namespace
