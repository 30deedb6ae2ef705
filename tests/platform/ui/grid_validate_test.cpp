// Grid cells validated when the user leaves them, column tooltips and
// choice lists replaced at run time, in the headless dialog window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/headless_dialog.h"
#include "resources/resource.h"

namespace vorplex::ui {
namespace {

// A dialog built in memory takes the place of a resource template, and its grid handler records,
// rewrites or refuses what a script enters. Each test queues its script in the host before calling
// DoModal, so the expectations inside the lambda run while the dialog is open. The handler's work
// shows in two places: the cell texts in the window, and the seen list in the dialog object, which
// can still be read after DoModal returns. The template lookup and the host must both be installed
// before a dialog runs, and the fixture puts them back afterwards.
constexpr unsigned kValidateDialog = 60102;
enum : int { kGrid = 310, kOther = 311 };

// The static is built on the first call and then kept, so the pointer that FindTemplate hands out
// stays valid.
const DialogTemplate& ValidateTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = kValidateDialog;
    d.caption = "Validate...";
    d.cx = 200;
    d.cy = 120;
    d.items = {
        {ControlKind::kGrid, kGrid, "", 0, 0, 200, 80, kTabStop, 0},
        {ControlKind::kGrid, kOther, "", 0, 80, 200, 20, kTabStop, 0},
        {ControlKind::kPushButton, IDOK, "OK", 120, 100, 40, 14, kTabStop, 0},
    };
    return d;
  }();
  return t;
}

// Answers the test's own id and passes every other id on to the program's resources.
const DialogTemplate* FindTemplate(unsigned id) { return id == kValidateDialog ? &ValidateTemplate() : res::FindDialog(id); }

// Column 1 refuses "bad", writes numbers with two decimals and copies them
// into column 2; column 3 (a choice) and the check column 4 are recorded.
class ValidateDialog : public CDialog {
 public:
  ValidateDialog() : CDialog(kValidateDialog) {
    OnControl(kGrid, ControlEvent::kCellValidate, [this] {
      const GridEventInfo& e = GridEvent();
      // Recorded before the text is judged, so refused values appear as well: "bad" in row 1,
      // column 1 becomes "1,1=bad".
      seen.push_back(std::to_string(e.row) + "," + std::to_string(e.col) + "=" + e.text);
      if (e.text == "bad") {
        // The early return keeps a refused text out of column 2.
        RefuseGridEdit("No bad values.");
        return;
      }
      if (e.col == 1) {
        std::string text = e.text + ".00";
        // This changes the text about to be stored, while the next line writes a neighbouring
        // cell. A "5" typed at 0,1 ends as "5.00" in columns 1 and 2, and the write to column 2
        // adds no entry to seen.
        SetGridEditText(text);
        Window()->SetCellText(kGrid, e.row, 2, text);
      }
    });
  }
  std::vector<std::string> seen;
  // Starts true, so a false value shows that OnOK ran and the commit was refused.
  bool okCommitted = true;

 protected:
  bool OnInitDialog() override {
    Window()->SetGridColumns(kGrid,
                             {GridColumn{"#", 30, GridCellKind::kReadOnly, {}, "", true},
                              GridColumn{"A", 60, GridCellKind::kText, {}, "", true},
                              GridColumn{"B", 60, GridCellKind::kText, {}, "", true},
                              GridColumn{"C", 60, GridCellKind::kChoice, {"x", "y"}, "", true},
                              GridColumn{"D", 30, GridCellKind::kCheck, {}, "1", true}},
                             30);
    Window()->SetGridColumns(kOther, {GridColumn{"Z", 60, GridCellKind::kText, {}, "", true}}, 0);
    Window()->SetGridRowCount(kGrid, 3);
    Window()->SetGridRowCount(kOther, 1);
    return CDialog::OnInitDialog();
  }
  void OnOK() override {
    // Committing sends an open edit through the validate handler, so a bad text keeps the dialog
    // open. With no edit open the commit succeeds.
    okCommitted = Window()->CommitGridEdit(kGrid);
    if (okCommitted) EndDialog(IDOK);
  }
};

class GridValidate : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallResources(ResourceSource{&FindTemplate, &res::FindString});
    SetHost(&host);
  }
  void TearDown() override {
    // The host is a member of the fixture, so the global pointer is cleared before the fixture is
    // destroyed.
    SetHost(nullptr);
    res::InstallResources();
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const HeadlessHost::Shown& s : host.shown)
      if (s.kind == "message") out.push_back(s.text);
    return out;
  }
  HeadlessHost host;
};

TEST_F(GridValidate, LeftCellsAreRewrittenOrRefusedAndStayInEdit) {
  ValidateDialog dlg;
  host.dialogScripts.push_back({kValidateDialog, [&dlg, this](HeadlessDialog& d) {
                                  // A failed ASSERT leaves only this lambda, so the checks after
                                  // DoModal still run.
                                  ASSERT_TRUE(d.TypeCell(kGrid, 0, 1, "5"));
                                  EXPECT_EQ(d.GetCellText(kGrid, 0, 1), "5.00");
                                  EXPECT_EQ(d.GetCellText(kGrid, 0, 2), "5.00");
                                  EXPECT_EQ(d.CellInEdit(kGrid), nullptr);
                                  ASSERT_TRUE(d.TypeCell(kGrid, 1, 1, "bad"));
                                  // The refused text lives in the open edit only; the stored cell
                                  // keeps its old, empty text.
                                  EXPECT_EQ(d.GetCellText(kGrid, 1, 1), "");
                                  ASSERT_NE(d.CellInEdit(kGrid), nullptr);
                                  EXPECT_EQ(d.CellInEdit(kGrid)->row, 1);
                                  EXPECT_EQ(d.CellInEdit(kGrid)->text, "bad");
                                  ASSERT_EQ(Messages(), std::vector<std::string>{"No bad values."});
                                  // OK commits the open edit: refused again, the dialog stays.
                                  d.Click(IDOK);
                                  EXPECT_FALSE(d.Ended());
                                  EXPECT_FALSE(dlg.okCommitted);
                                  // One message came from leaving the cell and one from OK.
                                  EXPECT_EQ(Messages().size(), 2u);
                                  ASSERT_TRUE(d.TypeCell(kGrid, 1, 1, "7"));
                                  EXPECT_EQ(d.CellInEdit(kGrid), nullptr);
                                  EXPECT_TRUE(d.CommitGridEdit(kGrid));
                                  // Choices and check boxes are validated too; a grid without a
                                  // handler takes everything.
                                  ASSERT_TRUE(d.ChooseCell(kGrid, 2, 3, 1));
                                  ASSERT_TRUE(d.ClickCell(kGrid, 2, 4));
                                  EXPECT_EQ(d.GetCellText(kGrid, 2, 4), "0");
                                  ASSERT_TRUE(d.TypeCell(kOther, 0, 0, "bad"));
                                  EXPECT_EQ(d.GetCellText(kOther, 0, 0), "bad");
                                  d.Click(IDOK);
                                }});
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // "1,1=bad" stands twice because OK validated the open edit again. "2,3=y" is choice index 1 of
  // {"x", "y"}. The text typed into kOther is absent, since the handler is bound to kGrid.
  EXPECT_EQ(dlg.seen, (std::vector<std::string>{"0,1=5", "1,1=bad", "1,1=bad", "1,1=7", "2,3=y", "2,4=0"}));
}

TEST_F(GridValidate, TipsAndChoicesReplacedAtRunTime) {
  ValidateDialog dlg;
  host.dialogScripts.push_back({kValidateDialog, [](HeadlessDialog& d) {
                                  // Row -1 addresses the column header, and 0 to 2 are the cell
                                  // rows.
                                  EXPECT_EQ(d.GridToolTip(kGrid, -1, 1), "");
                                  d.SetGridColumnTips(kGrid, 1, "Header of A", "Cells of A");
                                  d.SetGridColumnTips(kGrid, 9, "none", "none");  // no such column
                                  EXPECT_EQ(d.GridToolTip(kGrid, -1, 1), "Header of A");
                                  EXPECT_EQ(d.GridToolTip(kGrid, 2, 1), "Cells of A");
                                  EXPECT_EQ(d.GridToolTip(kGrid, 3, 1), "");  // no such row
                                  EXPECT_EQ(d.GridToolTip(kGrid, 0, 2), "");
                                  d.SetGridChoices(kGrid, 3, "Key\tWhat", {"10\tten things", "20\ttwenty"});
                                  EXPECT_EQ(d.GridChoiceTitle(kGrid, 3), "Key\tWhat");
                                  // The new choices replace the old pair; appending would give 4.
                                  EXPECT_EQ(d.State(kGrid)->columns[3].choices.size(), 2u);
                                  ASSERT_TRUE(d.ChooseCell(kGrid, 0, 3, 1));
                                  // The cell keeps just the key, the part before the tab:
                                  // "20\ttwenty" is stored as "20".
                                  EXPECT_EQ(d.GetCellText(kGrid, 0, 3), "20");
                                  EXPECT_FALSE(d.ChooseCell(kGrid, 0, 3, 2));
                                }});
  dlg.DoModal();
  // The first tab ends the key and later tabs play no part. A text without a tab is its own key.
  EXPECT_EQ(GridChoiceKey("10\tten\tthings"), "10");
  EXPECT_EQ(GridChoiceKey("plain"), "plain");
  EXPECT_EQ(GridChoiceKey(""), "");
}

}  // namespace
}  // namespace vorplex::ui
