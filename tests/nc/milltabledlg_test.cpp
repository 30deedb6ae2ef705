// The Tool Table dialog run headless: the grid as it opens, typing and
// choosing in cells, OK, Cancel, Clear Table, Save... and Open....
#include <gtest/gtest.h>

#include "nc/milltabledlg.h"
#include "platform/paths.h"
#include "resources/resource.h"
#include "tests/nc/fixture.h"

namespace nctest {
namespace {

using namespace vorplex;
using ui::HeadlessDialog;

// Runs the tool table dialog without a screen: each script types, chooses and clicks while the
// dialog is up, and the test then checks the result, the document and what the host recorded. The
// dialog works on the active document, edits a grid filled from its tools and writes the tools
// back on OK only. Answers to the file dialogs are queued on the host before the dialog runs.
// Cells are given by row from 0 and by column: 1 is size, 2 compensation, 3 feed, 6 plated, 7
// D-code and 8 comment.
constexpr int kGrid = res::IDC_MILLTABLE_GRID;
constexpr unsigned kDialog = res::IDD_MILLTABLE;

class MillTableDlgTest : public NcDocTest {
 protected:
  // The script is queued before DoModal, which returns only when the dialog has ended. A script
  // that clicks neither OK nor Cancel gives IDCANCEL, as in the first test.
  int Run(std::function<void(HeadlessDialog&)> act) {
    Script(kDialog, std::move(act));
    CMillTable dlg;
    return dlg.DoModal();
  }
  // The answer of a file dialog closed with OK on one path.
  static ui::FileDialogResult Chosen(const std::string& path) {
    ui::FileDialogResult r;
    r.ok = true;
    r.paths.push_back(path);
    return r;
  }
};

TEST_F(MillTableDlgTest, OpensWithTheGridOfTheTools) {
  Aperture(500, "Round", 350, 350);
  Aperture(501, "Custom", 100, 100);
  Aperture(12, "Round", 100, 100);
  BindTool(1, 500, 350);
  Tool(1).m_szComment = "drill1";
  int result = Run([](HeadlessDialog& d) {
    EXPECT_EQ(d.GetCaption(), "Tool Table...");
    EXPECT_TRUE(d.IsCentered());
    const auto* grid = d.State(kGrid);
    // A failed ASSERT in a script leaves only the script, so the checks after Run still take
    // place.
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->columns.size(), 9u);
    EXPECT_EQ(grid->headerHeight, 35);
    EXPECT_EQ(grid->columns[0].header, "#");
    EXPECT_EQ(grid->columns[0].width, 20);
    EXPECT_EQ(grid->columns[0].kind, ui::GridCellKind::kReadOnly);
    EXPECT_EQ(grid->columns[1].header, "Size (Inch)");
    EXPECT_EQ(grid->columns[1].width, 50);
    EXPECT_EQ(grid->columns[6].kind, ui::GridCellKind::kCheck);
    EXPECT_EQ(grid->columns[7].kind, ui::GridCellKind::kChoice);
    EXPECT_EQ(grid->columns[8].width, 75);
    EXPECT_EQ(d.GetGridRowCount(kGrid), 99);
    EXPECT_EQ(d.GetCellText(kGrid, 0, 0), "1");
    EXPECT_EQ(d.GetCellText(kGrid, 98, 0), "99");
    EXPECT_EQ(d.GetCellText(kGrid, 0, 1), "0.0350");
    EXPECT_EQ(d.GetCellText(kGrid, 0, 7), "500");
    EXPECT_EQ(d.GetCellText(kGrid, 0, 8), "drill1");
    // Tool 2 was never set up, and an undefined tool shows as plated.
    EXPECT_EQ(d.GetCellText(kGrid, 1, 6), "1");
    // Choices from D500 up, Custom left out, under the title line.
    EXPECT_EQ(grid->columns[7].choices, (std::vector<std::string>{"500\tRound  0.0350 : 0.0350"}));
    EXPECT_EQ(d.GridChoiceTitle(kGrid, 7), "Dcode\tShape Description  ");
    // Row -1 asks for the tip of the column header, which can differ from the tip of the cells
    // below it.
    EXPECT_EQ(d.GridToolTip(kGrid, -1, 2), "Tool/Cutter Compensation");
    EXPECT_EQ(d.GridToolTip(kGrid, 4, 2), "Tool/Cutter Compensation (Leave Blank if Not required)");
    EXPECT_EQ(d.GridToolTip(kGrid, 4, 0), "Tool Number");
    EXPECT_EQ(d.GridToolTip(kGrid, -1, 8), "Your Comments/Notes");
    EXPECT_EQ(d.State(ui::IDOK)->bitmap, res::IDB_OK);
    EXPECT_EQ(d.State(ui::IDCANCEL)->bitmap, res::IDB_CANCEL);
    EXPECT_TRUE(d.MissingControls().empty());
  });
  EXPECT_EQ(result, ui::IDCANCEL);
}

TEST_F(MillTableDlgTest, SizeTypedInRowOneFillsCompensationAndDcode) {
  int result = Run([](HeadlessDialog& d) {
    // No aperture is defined from D500 up, so the size takes D500, and the choice list gains its
    // line while the dialog is still open.
    ASSERT_TRUE(d.TypeCell(kGrid, 0, 1, "0.0625"));
    EXPECT_EQ(d.GetCellText(kGrid, 0, 1), "0.0625");
    EXPECT_EQ(d.GetCellText(kGrid, 0, 2), "0.0625");
    EXPECT_EQ(d.GetCellText(kGrid, 0, 7), "500");
    EXPECT_EQ(d.State(kGrid)->columns[7].choices, (std::vector<std::string>{"500\tRound  0.0625 : 0.0625"}));
    ASSERT_TRUE(d.TypeCell(kGrid, 0, 3, "200"));
    EXPECT_EQ(d.GetCellText(kGrid, 0, 3), "200.0");
    // A click on the check cell turns its 1 into 0.
    ASSERT_TRUE(d.ClickCell(kGrid, 0, 6));  // not plated
    EXPECT_EQ(d.GetCellText(kGrid, 0, 6), "0");
    ASSERT_TRUE(d.TypeCell(kGrid, 0, 8, "first, drill"));
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(Tool(1).m_nDcode, 500);
  EXPECT_DOUBLE_EQ(Tool(1).m_dSize, 625);
  EXPECT_DOUBLE_EQ(Tool(1).m_dComp, 625);
  EXPECT_DOUBLE_EQ(Tool(1).m_dFeed, 200);
  EXPECT_EQ(Tool(1).m_bPlated, 0);
  EXPECT_EQ(Tool(1).m_szComment, "first, drill");
  EXPECT_EQ(doc_->m_astrApertureShape[490], "Round");
}

TEST_F(MillTableDlgTest, DcodeOfAnotherRowIsRefusedAndStaysInEdit) {
  Aperture(500, "Round", 350, 350);
  Aperture(501, "Round", 400, 400);
  BindTool(1, 500, 350);
  BindTool(2, 501, 400);
  int result = Run([this](HeadlessDialog& d) {
    // The last argument is the place in the choice list: 0 is D500 and 1 is D501. ChooseCell
    // returns true although the value is refused; the cell keeps 501 while the rejected 500 stays
    // in the open editor.
    ASSERT_TRUE(d.ChooseCell(kGrid, 1, 7, 0));  // D500, which tool 1 has
    EXPECT_EQ(d.GetCellText(kGrid, 1, 7), "501");
    const auto* edit = d.CellInEdit(kGrid);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->row, 1);
    EXPECT_EQ(edit->col, 7);
    EXPECT_EQ(edit->text, "500");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0],
              "Aperture/Dcode Reference Warning:\n\nEach Tool Must have its own unique Aperture/Dcode.");
    // OK leaves the cell first: refused again, the dialog stays open.
    d.Click(ui::IDOK);
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(Messages().size(), 2u);
    // An accepted value closes the editor, and only then can OK end the dialog. The message count
    // stays at 2 from here on.
    ASSERT_TRUE(d.ChooseCell(kGrid, 1, 7, 1));  // its own D-code
    EXPECT_EQ(d.CellInEdit(kGrid), nullptr);
    EXPECT_EQ(d.GetCellText(kGrid, 1, 7), "501");
    ASSERT_TRUE(d.ChooseCell(kGrid, 0, 7, 0));  // and tool 1 its own
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(Messages().size(), 2u);
  EXPECT_EQ(Tool(2).m_nDcode, 501);
}

TEST_F(MillTableDlgTest, CancelLeavesTheToolsAsTheyWere) {
  BindTool(1, 500, 350);
  int result = Run([](HeadlessDialog& d) {
    // The typed size and Clear Table both change only the grid, so Cancel has nothing to undo in
    // the tools.
    d.TypeCell(kGrid, 0, 1, "0.1");
    d.Click(res::IDC_MILLTABLE_CLEAR);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  EXPECT_EQ(Tool(1).m_nDcode, 500);
  EXPECT_DOUBLE_EQ(Tool(1).m_dSize, 350);
}

TEST_F(MillTableDlgTest, ClearTableThenOk) {
  BindTool(1, 500, 350);
  BindTool(30, 529, 100);
  // Not plated at first, so that the 1 after Clear Table shows a real change.
  Tool(30).m_bPlated = 0;
  int result = Run([](HeadlessDialog& d) {
    d.Click(res::IDC_MILLTABLE_CLEAR);
    // Column 6 is plated, the one cell that Clear Table sets to 1 instead of blank.
    for (int c = 1; c <= 8; ++c) EXPECT_EQ(d.GetCellText(kGrid, 29, c), c == 6 ? "1" : "") << c;
    EXPECT_EQ(d.GetCellText(kGrid, 29, 0), "30");
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_TRUE(doc_->HasNoToolDcodes());
  EXPECT_EQ(Tool(30).m_bPlated, 1);
}

TEST_F(MillTableDlgTest, SaveThenOpenThenCancelKeepsTheDocument) {
  Aperture(500, "Round", 350, 350);
  BindTool(1, 500, 350);
  Tool(1).m_szComment = "a, b";
  // The name offered for saving comes from the document's path: board.cam gives board.mts in the
  // same folder.
  doc_->SetPathName(Path("board.cam"));
  // The answer differs from the offered name, so finding the data in t.mts shows that the chosen
  // path was used.
  host_.fileAnswers.push_back(Chosen(Path("t.mts")));
  Run([](HeadlessDialog& d) {
    d.TypeCell(kGrid, 0, 1, "0.0400");  // saved from the grid, not the document (the empty
                                        // compensation follows the size)
    d.Click(res::IDC_MILLTABLE_SAVE);
    d.Click(ui::IDCANCEL);
  });
  ASSERT_EQ(host_.fileRequests.size(), 1u);
  const ui::FileDialogRequest& save = host_.fileRequests[0];
  EXPECT_FALSE(save.open);
  EXPECT_EQ(save.fileName, Path("board.mts"));
  EXPECT_EQ(save.filter, "Mill/Route Table Settings (*.mts) |*.mts||");
  EXPECT_EQ(save.defaultExt, "mts");
  EXPECT_TRUE(save.overwritePrompt);
  EXPECT_FALSE(save.showReadOnly);
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(Path("t.mts"), bytes));
  EXPECT_NE(bytes.find("\r\nTOOL=1,0.0400,0.0400,0,0,0,0,500,1,a, b\r\n"), std::string::npos);
  // The grid was saved with 0.0400, but Cancel leaves the tool at 350.
  EXPECT_DOUBLE_EQ(Tool(1).m_dSize, 350);

  // Emptied so that the values shown after opening can come only from the file.
  Tool(1) = DrillTool{};
  host_.fileAnswers.push_back(Chosen(Path("t.mts")));
  Run([](HeadlessDialog& d) {
    d.Click(res::IDC_MILLTABLE_OPEN);
    EXPECT_EQ(d.GetCellText(kGrid, 0, 1), "0.0400");
    EXPECT_EQ(d.GetCellText(kGrid, 0, 8), "a, b");
    d.Click(ui::IDCANCEL);
  });
  ASSERT_EQ(host_.fileRequests.size(), 2u);
  EXPECT_TRUE(host_.fileRequests[1].open);
  EXPECT_EQ(host_.fileRequests[1].filter, "Mill/Route Table Settings (*.mts) |*.mts||");
  EXPECT_EQ(Tool(1).m_nDcode, 0);  // Cancel: the opened file never reached the document

  host_.fileAnswers.push_back(Chosen(Path("t.mts")));
  int result = Run([](HeadlessDialog& d) {
    d.Click(res::IDC_MILLTABLE_OPEN);
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(Tool(1).m_nDcode, 500);
  EXPECT_DOUBLE_EQ(Tool(1).m_dSize, 400);
  EXPECT_EQ(Tool(1).m_szComment, "a, b");
  // OK also reshapes D500 from 350 to the file's 0.0400 inch, which is 400.
  EXPECT_EQ(doc_->m_pApertureSize[490].x, 400);
  // Each wait cursor begun while saving or opening has been ended again, after all three runs.
  EXPECT_EQ(host_.waitCursorDepth, 0);
}

TEST_F(MillTableDlgTest, OpenOfAFileWithoutVersionKeepsTheGrid) {
  BindTool(1, 500, 350);
  {
    // The second line is not a VER= line, so the file is refused as a whole and its size of 0.9
    // never reaches the grid.
    std::string text = "title\r\nno version\r\nTOOL=1,0.9,0.9,0,0,0,0,500,1,x\r\n";
    ASSERT_TRUE(WriteFileAtomic(Path("bad.mts"), text));
  }
  host_.fileAnswers.push_back(Chosen(Path("bad.mts")));
  Run([this](HeadlessDialog& d) {
    d.Click(res::IDC_MILLTABLE_OPEN);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Open Mill Table:  Unable to Open File!"}));
    EXPECT_EQ(d.GetCellText(kGrid, 0, 1), "0.0350");
  });
}

TEST_F(MillTableDlgTest, CancelledFileDialogsDoNothing) {
  BindTool(1, 500, 350);
  // No answer is queued, so both file dialogs come back cancelled. The host still records both
  // requests, which shows that the buttons did ask.
  Run([this](HeadlessDialog& d) {
    d.Click(res::IDC_MILLTABLE_SAVE);
    d.Click(res::IDC_MILLTABLE_OPEN);
    EXPECT_EQ(d.GetCellText(kGrid, 0, 1), "0.0350");
    EXPECT_TRUE(Messages().empty());
  });
  EXPECT_EQ(host_.fileRequests.size(), 2u);
}

TEST_F(MillTableDlgTest, MetricHeaders) {
  // Set before the dialog opens, so the grid is built with metric headers from the start.
  doc_->m_nUnits = 1;
  Run([](HeadlessDialog& d) {
    const auto* grid = d.State(kGrid);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->columns[1].header, "Size (mm.)");
    EXPECT_EQ(grid->columns[3].header, "Feed (mm/Sec.)");
    EXPECT_EQ(grid->columns[5].header, "Z-Axis (mm)");
  });
}

TEST_F(MillTableDlgTest, WithoutADocumentNothingOpens) {
  // Without an active document DoModal returns IDCANCEL before showing anything. That is why no
  // script is queued here and the host's record must be empty.
  SetActiveOrvaneDoc(nullptr);
  CMillTable dlg;
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  EXPECT_TRUE(host_.shown.empty());
}

}  // namespace
}  // namespace nctest
