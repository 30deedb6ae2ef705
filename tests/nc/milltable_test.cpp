// The tool table model: filling, validation, OK, Clear and the *.mts file.
#include <gtest/gtest.h>

#include "nc/milltable.h"
#include "platform/paths.h"
#include "tests/nc/fixture.h"

namespace nctest {
namespace {

using namespace vorplex;

// Tests the tool table as the same data moves between three forms: the document's drill tools, a
// grid of text cells and the text of an *.mts file. Fill formats the tools into cells, cell checks
// and file reading change the cells, and Store writes the cells back and reshapes the bound
// apertures. The tool records stay as they were until Store, but a size typed in an empty row puts
// its new aperture in the document at once. The document holds sizes in ten-thousandths of an inch
// whatever unit the grid shows, so 350 reads as 0.0350 inch or 0.8890 mm.
constexpr const char* kHead =
    "Vorplex 2000 Mill/Route Table Settings\r\nVER=2\r\nTOOL=#,SIZE,COMP,FEED,SPEED,ZAXIS,TAB,DCODE,PLATE,COMMENTS\r\n"
    "----------------------------------------------------------\r\n";

// Grid rows count from 0 and tools from 1, so tool n is in row n - 1. The aperture arrays are
// indexed by D-code less 10, so D500 is slot 490.
class MillTableTest : public NcDocTest {
 protected:
  // Tool 1 of the example: 0.035 inch, compensation 0.035, feed 200, speed
  // 55, bound to D500, plated, comment "drill1".
  void ExampleTool() {
    Aperture(500, "Round", 350, 350);
    DrillTool& t = Tool(1);
    t.m_nDcode = 500;
    t.m_dSize = 350;
    t.m_dComp = 350;
    t.m_dFeed = 200;
    t.m_dSpeed = 55;
    t.m_szComment = "drill1";
  }
  // One row as text in column order. Plated comes before the D-code here, while a line of the file
  // has the D-code before plated.
  std::vector<std::string> Row(const MillTableModel& m, int row) {
    std::vector<std::string> out;
    for (int c = 0; c < kMillColumnCount; ++c) out.push_back(m.Cell(row, c));
    return out;
  }
  // Splits at CR LF only, so a lone LF would stay inside a line and spoil the comparison. A
  // closing CR LF adds no empty last line.
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find("\r\n", start);
      if (end == std::string::npos) end = text.size();
      out.push_back(text.substr(start, end - start));
      start = end + 2;
    }
    return out;
  }
};

TEST_F(MillTableTest, FillShowsTheToolsInTheDocumentsUnit) {
  ExampleTool();
  // 393.7 is 0.03937 inch, shown as 0.0394; in millimetres it is 0.99998, shown as 1.0000. The
  // zero values of this tool show as blank cells, but plated shows its 0.
  Tool(2).m_dDepth = 393.7;
  Tool(2).m_bPlated = 0;
  MillTableModel m(*doc_);
  m.Fill();
  EXPECT_EQ(Row(m, 0), (std::vector<std::string>{"1", "0.0350", "0.0350", "200.0", "55.0", "", "1", "500", "drill1"}));
  EXPECT_EQ(Row(m, 1), (std::vector<std::string>{"2", "", "", "", "", "0.0394", "0", "", ""}));
  EXPECT_EQ(m.Cell(98, kMillNumber), "99");
  // The unit is read from the document at each Fill, so the same model now gives 0.0350 * 25.4 =
  // 0.8890. Feed and speed keep their numbers.
  doc_->m_nUnits = 1;
  m.Fill();
  EXPECT_EQ(Row(m, 0), (std::vector<std::string>{"1", "0.8890", "0.8890", "200.0", "55.0", "", "1", "500", "drill1"}));
  EXPECT_EQ(m.Cell(1, kMillDepth), "1.0000");
  EXPECT_EQ(m.HeaderText(kMillSize), "Size (mm.)");
}

// Feed is formatted by itself: a blank compensation must not blank it or change its decimals, and
// the metric unit must not convert it.
TEST_F(MillTableTest, FeedWithoutCompensationShowsOneDecimalInBothUnits) {
  Tool(3).m_dFeed = 200;
  for (int units : {0, 1}) {
    doc_->m_nUnits = units;
    MillTableModel m(*doc_);
    m.Fill();
    EXPECT_EQ(m.Cell(2, kMillFeed), "200.0") << units;
    EXPECT_EQ(m.Cell(2, kMillComp), "") << units;
  }
}

TEST_F(MillTableTest, HeadersAndTipsPerUnit) {
  MillTableModel m(*doc_);
  const char* inch[] = {"#", "Size (Inch)", "Comp. (Inch)", "Feed (In/Min)", "Speed (RPM)", "Z-Axis (Inch)",
                        "Plated", "Ref. Dcode", "Comments"};
  for (int c = 0; c < kMillColumnCount; ++c) EXPECT_EQ(m.HeaderText(c), inch[c]);
  // No Fill is needed after the change, since the header text follows the document's unit at the
  // time of the call. The tips are static and carry no unit.
  doc_->m_nUnits = 1;
  EXPECT_EQ(m.HeaderText(kMillComp), "Comp. (mm.)");
  EXPECT_EQ(m.HeaderText(kMillFeed), "Feed (mm/Sec.)");
  EXPECT_EQ(m.HeaderText(kMillDepth), "Z-Axis (mm)");
  EXPECT_STREQ(MillTableModel::HeaderTip(kMillComp), "Tool/Cutter Compensation");
  EXPECT_STREQ(MillTableModel::CellTip(kMillComp), "Tool/Cutter Compensation (Leave Blank if Not required)");
  EXPECT_STREQ(MillTableModel::HeaderTip(kMillDcode), "Aperture/Dcode Reference");
}

TEST_F(MillTableTest, SizeInAnEmptyRowSetsCompensationAndANewRoundFromD500) {
  Aperture(500, "Round", 350, 350);
  Aperture(502, "Square", 100, 100);
  MillTableModel m(*doc_);
  m.BuildDcodeChoices(4);
  ASSERT_EQ(m.DcodeChoices().size(), 2u);
  // A size above zero in an empty row is reformatted, copied to the compensation and given a round
  // aperture. D500 and D502 are taken, so it gets D501, slot 491, with 0.0625 * 10000 = 625 both
  // ways.
  MillTableModel::CellCheck c = m.ValidateCell(4, kMillSize, ".0625");
  ASSERT_TRUE(c.accepted);
  EXPECT_EQ(c.text, "0.0625");
  EXPECT_EQ(m.Cell(4, kMillSize), "0.0625");
  EXPECT_EQ(m.Cell(4, kMillComp), "0.0625");
  EXPECT_EQ(m.Cell(4, kMillDcode), "501");  // the first free slot from D500
  // The list holds the other cells that were rewritten, not the typed one.
  EXPECT_EQ(c.changed, (std::vector<int>{kMillComp, kMillDcode}));
  EXPECT_TRUE(c.choicesRebuilt);
  EXPECT_EQ(doc_->m_astrApertureShape[491], "Round");
  EXPECT_EQ(doc_->m_pApertureSize[491].x, 625);
  EXPECT_EQ(doc_->m_pApertureSize[491].y, 625);
  ASSERT_EQ(m.DcodeChoices().size(), 3u);
  EXPECT_EQ(m.DcodeChoices()[1], "501\tRound  0.0625 : 0.0625");
  // A second size in the same row keeps its compensation and D-code.
  c = m.ValidateCell(4, kMillSize, "0.07");
  EXPECT_TRUE(c.changed.empty());
  EXPECT_EQ(m.Cell(4, kMillComp), "0.0625");
  EXPECT_EQ(m.Cell(4, kMillDcode), "501");
  // D502 keeps its shape and D503, the next free slot, is still empty, so the second size made no
  // aperture.
  EXPECT_EQ(doc_->m_astrApertureShape[492], "Square");
  EXPECT_EQ(doc_->m_astrApertureShape[493], "");
}

TEST_F(MillTableTest, MetricChoicesAfterANewApertureHaveTwoDecimals) {
  doc_->m_nUnits = 1;
  MillTableModel m(*doc_);
  m.BuildDcodeChoices(4);
  // With no aperture defined from D500 up, the new one takes D500. Its choice line rounds 1.5875
  // to 1.59.
  ASSERT_TRUE(m.ValidateCell(0, kMillSize, "1.5875").accepted);
  ASSERT_EQ(m.DcodeChoices().size(), 1u);
  EXPECT_EQ(m.DcodeChoices()[0], "500\tRound  1.59 : 1.59");
}

TEST_F(MillTableTest, SizeNotAboveZeroChangesNothingElse) {
  MillTableModel m(*doc_);
  // Zero, negative, unreadable and empty text is accepted and kept exactly as typed. Only a size
  // above zero fills the compensation and makes an aperture, so slot 490 must stay empty.
  for (const char* typed : {"0", "-1", "abc", ""}) {
    MillTableModel::CellCheck c = m.ValidateCell(0, kMillSize, typed);
    EXPECT_TRUE(c.accepted);
    EXPECT_EQ(c.text, typed);
    EXPECT_EQ(m.Cell(0, kMillComp), "");
    EXPECT_EQ(m.Cell(0, kMillDcode), "");
  }
  EXPECT_EQ(doc_->m_astrApertureShape[490], "");
}

TEST_F(MillTableTest, ColumnRewrites) {
  MillTableModel m(*doc_);
  // Numbers above zero are rewritten, lengths to four decimals and feed and speed to one, so 55.56
  // becomes 55.6. Zero, negative and unreadable text stays as typed, and so do plated and the
  // comment.
  struct Case {
    int col;
    const char* typed;
    const char* kept;
  } cases[] = {
      {kMillComp, "0.005", "0.0050"}, {kMillComp, "0", "0"},      {kMillComp, "x", "x"},
      {kMillDepth, "2", "2.0000"},    {kMillFeed, "200", "200.0"}, {kMillSpeed, "55.56", "55.6"},
      {kMillSpeed, "-3", "-3"},       {kMillPlated, "0", "0"},    {kMillPlated, "1", "1"},
      {kMillComment, "a, b", "a, b"},
  };
  for (const Case& c : cases) {
    MillTableModel::CellCheck check = m.ValidateCell(3, c.col, c.typed);
    EXPECT_TRUE(check.accepted) << c.col << " " << c.typed;
    EXPECT_EQ(check.text, c.kept) << c.col << " " << c.typed;
    EXPECT_EQ(m.Cell(3, c.col), c.kept) << c.col << " " << c.typed;
  }
}

TEST_F(MillTableTest, DcodeOfAnotherRowIsRefusedItsOwnAccepted) {
  BindTool(2, 505, 300);
  MillTableModel m(*doc_);
  m.Fill();
  // The check looks at the D-codes of the other rows, which Fill has put in the grid. Row 5 may
  // not take the 505 of row 1 and keeps its blank cell, while row 1 may enter its own D-code
  // again.
  MillTableModel::CellCheck c = m.ValidateCell(5, kMillDcode, "505");
  EXPECT_FALSE(c.accepted);
  EXPECT_EQ(c.message, "Aperture/Dcode Reference Warning:\n\nEach Tool Must have its own unique Aperture/Dcode.");
  EXPECT_EQ(m.Cell(5, kMillDcode), "");
  c = m.ValidateCell(1, kMillDcode, "505");
  EXPECT_TRUE(c.accepted);
  EXPECT_TRUE(m.ValidateCell(5, kMillDcode, "506").accepted);
  EXPECT_EQ(m.Cell(5, kMillDcode), "506");
}

TEST_F(MillTableTest, OkStoresEveryColumn) {
  MillTableModel m(*doc_);
  m.Fill();
  // Set after Fill, to show that Store leaves the tab alone when no file was read. Reading a file
  // is different: there the tab of the file replaces the tool's.
  Tool(1).m_dTab = 77;
  m.SetCell(0, kMillSize, "0.0350");
  m.SetCell(0, kMillComp, "0.0100");
  m.SetCell(0, kMillFeed, "200.0");
  m.SetCell(0, kMillSpeed, "55.0");
  m.SetCell(0, kMillDepth, "0.0500");
  m.SetCell(0, kMillPlated, "0");
  m.SetCell(0, kMillDcode, "500");
  m.SetCell(0, kMillComment, std::string(150, 'c'));
  m.SetCell(0, kMillNumber, "7");  // the number column is not the user's
  m.Store();
  const DrillTool& t = Tool(1);
  EXPECT_DOUBLE_EQ(t.m_dSize, 350);
  EXPECT_DOUBLE_EQ(t.m_dComp, 100);
  EXPECT_DOUBLE_EQ(t.m_dFeed, 200);
  EXPECT_DOUBLE_EQ(t.m_dSpeed, 55);
  EXPECT_DOUBLE_EQ(t.m_dDepth, 500);
  EXPECT_EQ(t.m_bPlated, 0);
  EXPECT_EQ(t.m_nDcode, 500);
  // A comment keeps its first 103 characters, so 47 of the 150 are dropped.
  EXPECT_EQ(t.m_szComment, std::string(103, 'c'));
  EXPECT_DOUBLE_EQ(t.m_dTab, 77);  // not shown, not touched
  EXPECT_EQ(m.Cell(0, kMillNumber), "1");
}

TEST_F(MillTableTest, OkReshapesBoundAperturesFromD500WithTruncatedSizes) {
  // D500 starts square so that its flash has to change kind as well as size. The flashes of D501,
  // which no tool uses, and of D12 must keep their rectangles.
  Aperture(500, "Square", 200, 200);
  Aperture(501, "Round", 400, 400);
  Aperture(12, "Square", 800, 800);
  COrvaneBeam* bound = Flash(500, 1);
  COrvaneBeam* unbound = Flash(501, 1);
  COrvaneBeam* gerber = Flash(12, 1);
  ASSERT_EQ(bound->m_nKind, kBeamRectFlash);
  const CRect unboundRect = unbound->m_rect, gerberRect = gerber->m_rect;
  MillTableModel m(*doc_);
  m.Fill();
  // 0.03125 inch is 312.5 ten-thousandths. The tool keeps the fraction, the aperture drops it to
  // 312, and the flash is 31 whole mils wide.
  m.SetCell(0, kMillSize, "0.03125");
  m.SetCell(0, kMillDcode, "500");
  m.SetCell(1, kMillSize, "0.0100");
  m.SetCell(1, kMillDcode, "12");  // below D500: never changed by the table
  m.Store();
  EXPECT_DOUBLE_EQ(Tool(1).m_dSize, 312.5);
  EXPECT_EQ(doc_->m_pApertureSize[490].x, 312);
  EXPECT_EQ(doc_->m_pApertureSize[490].y, 312);
  EXPECT_EQ(bound->m_nKind, kBeamRoundFlash);
  EXPECT_EQ(bound->m_rect.Width(), 31);
  EXPECT_EQ(bound->m_rect.Height(), 31);
  EXPECT_EQ(doc_->m_pApertureSize[491].x, 400);
  EXPECT_EQ(unbound->m_rect, unboundRect);
  EXPECT_EQ(doc_->m_pApertureSize[2].x, 800);
  EXPECT_EQ(gerber->m_rect, gerberRect);
  EXPECT_EQ(gerber->m_nKind, kBeamRectFlash);
}

TEST_F(MillTableTest, OnlyTheFirstToolOfADcodeReshapesIt) {
  Aperture(500, "Round", 200, 200);
  // The shared D-code is written straight into the tools because ValidateCell would refuse it.
  // Tool 3 comes first, so D500 goes from 200 to 300; letting the last tool win would give 900.
  Tool(3).m_nDcode = 500;
  Tool(3).m_dSize = 300;
  Tool(5).m_nDcode = 500;  // a second tool of the same D-code (an old database)
  Tool(5).m_dSize = 900;
  MillTableModel m(*doc_);
  m.Fill();
  m.Store();
  EXPECT_EQ(doc_->m_pApertureSize[490].x, 300);
}

TEST_F(MillTableTest, ClearThenOkLeavesEveryToolUndefinedAndPlated) {
  ExampleTool();
  Tool(9).m_nDcode = 509;
  Tool(9).m_bPlated = 0;
  MillTableModel m(*doc_);
  m.Fill();
  m.Clear();
  EXPECT_EQ(Tool(1).m_nDcode, 500);  // Clear alone changes the grid only
  m.Store();
  // Store after Clear has to reset all 99 records, not just the two set above. Plated is the one
  // field that does not go to zero or empty: tool 9 changes from 0 to 1.
  for (int i = 1; i <= 99; ++i) {
    EXPECT_EQ(Tool(i).m_nDcode, 0) << i;
    EXPECT_EQ(Tool(i).m_bPlated, 1) << i;
    EXPECT_EQ(Tool(i).m_dSize, 0.0) << i;
    EXPECT_EQ(Tool(i).m_szComment, "") << i;
  }
}

TEST_F(MillTableTest, SaveWritesTheExampleLines) {
  ExampleTool();
  MillTableModel m(*doc_);
  m.Fill();
  std::vector<std::string> lines = Lines(m.SaveText());
  // Five head lines, then one line for each of the 99 tools, defined or not. Tool n is therefore
  // at index n + 4: tool 7 at 11 and tool 99 at 103.
  ASSERT_EQ(lines.size(), 5u + 99u);
  EXPECT_EQ(lines[0], "Vorplex 2000 Mill/Route Table Settings");
  EXPECT_EQ(lines[1], "VER=2");
  EXPECT_EQ(lines[2], "UNITS=INCH");
  EXPECT_EQ(lines[3], "TOOL=#,SIZE,COMP,FEED,SPEED,ZAXIS,TAB,DCODE,PLATE,COMMENTS");
  EXPECT_EQ(lines[4], std::string(58, '-'));
  EXPECT_EQ(lines[5], "TOOL=1,0.0350,0.0350,200.0,55.0,0,0,500,1,drill1");
  // Blank number cells are written as 0, plated is 1 and nothing follows the last comma.
  EXPECT_EQ(lines[11], "TOOL=7,0,0,0,0,0,0,0,1,");
  EXPECT_EQ(lines[103], "TOOL=99,0,0,0,0,0,0,0,1,");
  EXPECT_EQ(m.SaveText().find('\n'), m.SaveText().find("\r\n") + 1);
  // The unit line is taken from the document when the text is made, not when the grid was filled.
  doc_->m_nUnits = 1;
  EXPECT_EQ(Lines(m.SaveText())[2], "UNITS=MM");
}

TEST_F(MillTableTest, ReadsTheExampleLines) {
  Tool(1).m_dTab = 99;
  MillTableModel m(*doc_);
  m.Fill();
  // kHead has no UNITS line, so the numbers are taken in the document's unit. Its column line also
  // starts with TOOL= but is not counted as a tool, so the result is 2.
  std::string file = std::string(kHead) + "TOOL=1,0.0350,0.0350,200.0,55.0,0,0,500,1,drill1\r\nTOOL=7,0,0,0,0,0,0,0,1,\r\n";
  EXPECT_EQ(m.ReadText(file), 2);
  EXPECT_EQ(Row(m, 0), (std::vector<std::string>{"1", "0.0350", "0.0350", "200.0", "55.0", "", "1", "500", "drill1"}));
  // A 0 in the file comes back as a blank cell, the reverse of saving.
  EXPECT_EQ(Row(m, 6), (std::vector<std::string>{"7", "", "", "", "", "", "1", "", ""}));
  EXPECT_EQ(Tool(1).m_nDcode, 0);  // the grid only, until OK
  m.Store();
  EXPECT_EQ(Tool(1).m_nDcode, 500);
  EXPECT_DOUBLE_EQ(Tool(1).m_dSize, 350);
  EXPECT_DOUBLE_EQ(Tool(1).m_dComp, 350);
  EXPECT_DOUBLE_EQ(Tool(1).m_dFeed, 200);
  EXPECT_DOUBLE_EQ(Tool(1).m_dSpeed, 55);
  EXPECT_DOUBLE_EQ(Tool(1).m_dTab, 0);  // the file's tab
  EXPECT_EQ(Tool(1).m_szComment, "drill1");
  EXPECT_EQ(Tool(7).m_nDcode, 0);
}

TEST_F(MillTableTest, SaveThenOpenKeepsEverythingAndCommasInComments) {
  ExampleTool();
  // The comment is the last field and takes the rest of the line. Splitting at each comma would
  // cut it to "drill".
  Tool(1).m_szComment = "drill, first pass, 1/32";
  Tool(1).m_dTab = 123;
  Tool(1).m_dDepth = 500;
  Tool(4).m_nDcode = 503;
  Tool(4).m_dSize = 1250;
  Tool(4).m_bPlated = 0;
  Tool(4).m_szComment = "no commas";
  MillTableModel saved(*doc_);
  saved.Fill();
  ASSERT_TRUE(saved.Save(Path("t.mts")));
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(Path("t.mts"), bytes));
  EXPECT_EQ(bytes, saved.SaveText());

  // The tools are emptied so that the values compared below can come only from the file.
  for (int i = 1; i <= 99; ++i) Tool(i) = DrillTool{};
  MillTableModel opened(*doc_);
  opened.Fill();
  ASSERT_TRUE(opened.Open(Path("t.mts")));
  for (int r = 0; r < 99; ++r) EXPECT_EQ(Row(opened, r), Row(saved, r)) << r;
  opened.Store();
  EXPECT_EQ(Tool(1).m_szComment, "drill, first pass, 1/32");
  EXPECT_DOUBLE_EQ(Tool(1).m_dDepth, 500);
  EXPECT_DOUBLE_EQ(Tool(1).m_dTab, 0);  // tab is written as 0
  EXPECT_EQ(Tool(4).m_bPlated, 0);
  EXPECT_EQ(Tool(4).m_nDcode, 503);
  EXPECT_DOUBLE_EQ(Tool(4).m_dSize, 1250);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(MillTableTest, MillimetreFileInAnInchDocument) {
  const std::string tool = "TOOL=2,1.5875,0.2540,3.0,10.0,2.5400,0,501,1,mm\r\n";
  // With the unit line the numbers are converted.
  {
    MillTableModel m(*doc_);
    // The lengths are divided by 25.4: 1.5875 gives 0.0625, 0.2540 gives 0.0100 and 2.5400 gives
    // 0.1000.
    std::string file = "Vorplex 2000 Mill/Route Table Settings\r\nVER=2\r\nUNITS=MM\r\n"
                       "TOOL=#,SIZE,COMP,FEED,SPEED,ZAXIS,TAB,DCODE,PLATE,COMMENTS\r\n" + tool;
    ASSERT_EQ(m.ReadText(file), 1);
    EXPECT_EQ(m.Cell(1, kMillSize), "0.0625");
    EXPECT_EQ(m.Cell(1, kMillComp), "0.0100");
    EXPECT_EQ(m.Cell(1, kMillFeed), "3.0");  // feed and speed as written
    EXPECT_EQ(m.Cell(1, kMillSpeed), "10.0");
    EXPECT_EQ(m.Cell(1, kMillDepth), "0.1000");
  }
  // Without it they are taken in the document's unit.
  {
    MillTableModel m(*doc_);
    ASSERT_EQ(m.ReadText(std::string(kHead) + tool), 1);
    EXPECT_EQ(m.Cell(1, kMillSize), "1.5875");
    EXPECT_EQ(m.Cell(1, kMillDepth), "2.5400");
  }
}

TEST_F(MillTableTest, InchFileSavedFromAMillimetreGridOpensInAMillimetreDocument) {
  doc_->m_nUnits = 1;
  Tool(1).m_nDcode = 500;
  Tool(1).m_dSize = 625;
  MillTableModel saved(*doc_);
  saved.Fill();
  // The tool's 625 is saved as 1.5875 under UNITS=MM, and the inch document below converts it back
  // to 0.0625. The lines of undefined tools count as read too, which makes 99.
  const std::string text = saved.SaveText();
  doc_->m_nUnits = 0;
  MillTableModel m(*doc_);
  ASSERT_EQ(m.ReadText(text), 99);
  EXPECT_EQ(m.Cell(0, kMillSize), "0.0625");
}

TEST_F(MillTableTest, OpenWithoutVersionChangesNothing) {
  ExampleTool();
  MillTableModel m(*doc_);
  m.Fill();
  // A file needs a VER= line with a number. The result -1 marks a refused file, while 0 means that
  // the file was accepted but no tool line could be used.
  for (const char* file : {"", "Vorplex 2000 Mill/Route Table Settings\r\n",
                           "title\r\nVERSION=2\r\nTOOL=1,0.5,0.5,0,0,0,0,500,1,x\r\n",
                           "title\r\nVER=\r\nTOOL=1,0.5,0.5,0,0,0,0,500,1,x\r\n"}) {
    // Cleared for each file, so that the comparison shows exactly one message per refusal.
    host_.shown.clear();
    EXPECT_EQ(m.ReadText(file), -1) << file;
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Open Mill Table:  Unable to Open File!"})) << file;
    EXPECT_EQ(m.Cell(0, kMillSize), "0.0350");
  }
}

TEST_F(MillTableTest, DamagedLinesChangeOnlyWhatReads) {
  // A line counts as a whole: one bad field leaves the row as it was, so old and new values are
  // not mixed. The D-codes 5 and 5000 are plain numbers but have no aperture slot.
  struct Case {
    const char* line;
    int read;
    const char* size;     // row 1's size cell after reading
    const char* comment;  // row 1's comment cell
  } cases[] = {
      {"TOOL=1,0.1,0.1,0,0,0,0,500,1,ok", 1, "0.1000", "ok"},
      {"TOOL=1,0.1,0.1,0,0,0,0,500", 1, "0.1000", ""},        // through DCODE: plated 1, no comment
      {"TOOL=1,0.1,0.1,0,0,0,0", 0, "0.0350", "drill1"},       // missing fields
      {"TOOL=1,0.1,abc,0,0,0,0,500,1,x", 0, "0.0350", "drill1"},  // a number that is not one
      {"TOOL=1,0.1,nan,0,0,0,0,500,1,x", 0, "0.0350", "drill1"},
      {"TOOL=1,1e999,0.1,0,0,0,0,500,1,x", 0, "0.0350", "drill1"},
      {"TOOL=1,0.1,0.1,0,0,0,0,99999999999,1,x", 0, "0.0350", "drill1"},
      {"TOOL=1,0.1,0.1,0,0,0,0,5000,1,x", 0, "0.0350", "drill1"},  // no such D-code
      {"TOOL=1,0.1,0.1,0,0,0,0,5,1,x", 0, "0.0350", "drill1"},
      {"TOOL=0,0.1,0.1,0,0,0,0,500,1,x", 0, "0.0350", "drill1"},   // tools outside 1..99
      {"TOOL=100,0.1,0.1,0,0,0,0,500,1,x", 0, "0.0350", "drill1"},
      {"TOOL=-5,0.1,0.1,0,0,0,0,500,1,x", 0, "0.0350", "drill1"},
      {"TOOL=1;0.1,0.1,0,0,0,0,500,1,x", 0, "0.0350", "drill1"},
      {"tool=1,0.1,0.1,0,0,0,0,500,1,x", 0, "0.0350", "drill1"},
      {"", 0, "0.0350", "drill1"},
  };
  for (const Case& c : cases) {
    // The row is filled afresh for each case, so 0.0350 and drill1 mark a row that was not
    // touched. A skipped line gives no message, unlike a missing version.
    ExampleTool();
    MillTableModel m(*doc_);
    m.Fill();
    EXPECT_EQ(m.ReadText(std::string(kHead) + c.line + "\r\n"), c.read) << c.line;
    EXPECT_EQ(m.Cell(0, kMillSize), c.size) << c.line;
    EXPECT_EQ(m.Cell(0, kMillComment), c.comment) << c.line;
    EXPECT_TRUE(Messages().empty()) << c.line;
  }
}

TEST_F(MillTableTest, LongLinesAreCutAt197Characters) {
  MillTableModel m(*doc_);
  // This start takes 29 characters, so the cut at 197 leaves 168 of the 300 letters, and the
  // comment limit then keeps 103.
  const std::string start = "TOOL=3,0.1,0.1,0,0,0,0,500,1,";
  const std::string line = start + std::string(300, 'x') + ",more";
  ASSERT_EQ(m.ReadText(std::string(kHead) + line + "\r\nTOOL=4,0.2,0,0,0,0,0,501,0,next\r\n"), 2);
  EXPECT_EQ(m.Cell(2, kMillComment), std::string(103, 'x'));
  EXPECT_EQ(m.Cell(3, kMillComment), "next");  // the rest of the long line is not read as a line
  EXPECT_EQ(m.Cell(3, kMillPlated), "0");
  // A line cut inside its numbers reads as far as it goes.
  const std::string cut = "TOOL=5," + std::string(190, '0') + "1,0.1,0,0,0,0,502,1,x";
  // "TOOL=5," and the 190 zeros fill exactly 197 characters, so the 1 and the fields after it are
  // lost and the line is skipped. Read whole, it would be a tool of size 1.
  ASSERT_EQ(m.ReadText(std::string(kHead) + cut + "\r\n"), 0);
}

TEST_F(MillTableTest, VersionOneKeepsPlatedAndDropsComments) {
  MillTableModel m(*doc_);
  // Version 1 takes the numbers but not the last two fields: the file's 0 for plated still shows
  // as 1, and the comment stays blank.
  ASSERT_EQ(m.ReadText("title\r\nVER=1\r\ncolumns\r\nTOOL=2,0.1,0,0,0,0,0,501,0,comment\r\n"), 1);
  EXPECT_EQ(m.Cell(1, kMillPlated), "1");
  EXPECT_EQ(m.Cell(1, kMillComment), "");
  // Version 0 is accepted, since the result is 0 and not -1, but its tool line is skipped.
  ASSERT_EQ(m.ReadText("title\r\nVER=0\r\ncolumns\r\nTOOL=3,0.1,0,0,0,0,0,502,0,c\r\n"), 0);
}

TEST_F(MillTableTest, FileMessages) {
  MillTableModel m(*doc_);
  // Open and Save show their own message, with the full path, and return false.
  EXPECT_FALSE(m.Open(Path("missing.mts")));
  EXPECT_FALSE(m.Save(Path("no/such/folder/t.mts")));
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "PLEASE NOTE:\nCannot Open File for Reading!\nFile: " + Path("missing.mts"),
                            "PLEASE NOTE:\nCannot Open File for Writing!\nFile: " + Path("no/such/folder/t.mts")}));
}

}  // namespace
}  // namespace nctest
