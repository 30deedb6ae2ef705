// The grid control kind and the focus, scroll and Enter behaviour of the
// headless dialog window that the table dialogs rely on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/headless_dialog.h"
#include "resources/resource.h"

namespace vorplex::ui {
namespace {

// Runs a dialog with two grids, two edit fields and a scroll bar on the headless host. Scripts act
// as the user, and the handlers of GridDialog write down each event they receive with its cell and
// the text at that moment. After DoModal returns, the tests compare this record with the expected
// events and their order. Most scripts do not close the dialog; the host then cancels it.
constexpr unsigned kGridDialog = 60101;
enum : int { kTable = 300, kRows = 301, kEditA = 302, kEditB = 303, kBar = 304 };

const DialogTemplate& GridTemplate() {
  // Static, so the pointer that FindGridOrProgram returns stays valid after the call.
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = kGridDialog;
    d.caption = "Grid...";
    d.cx = 200;
    d.cy = 200;
    // Only kRows has kRowDrag, which lets one test compare a grid that allows dragging with one
    // that does not. No button has kDefault, so the Enter test relies on the dialog's own default
    // id.
    d.items = {
        {ControlKind::kGrid, kTable, "", 0, 0, 200, 80, kTabStop, 0},
        {ControlKind::kGrid, kRows, "", 0, 80, 200, 60, kTabStop | kRowDrag, 0},
        {ControlKind::kEdit, kEditA, "", 0, 150, 50, 12, kTabStop, 0},
        {ControlKind::kEdit, kEditB, "", 60, 150, 50, 12, kTabStop, 0},
        {ControlKind::kScrollBar, kBar, "", 190, 150, 10, 40, kVertical, 0},
        {ControlKind::kPushButton, IDOK, "OK", 120, 170, 40, 14, kTabStop, 0},
    };
    return d;
  }();
  return t;
}

const DialogTemplate* FindGridOrProgram(unsigned id) { return id == kGridDialog ? &GridTemplate() : res::FindDialog(id); }

// What a dialog sees of its controls' events.
class GridDialog : public CDialog {
 public:
  GridDialog() : CDialog(kGridDialog) {
    // Every event is registered for both grids, and the lambdas copy id and e because the loop
    // variables are gone by the time an event arrives.
    for (ControlEvent e : {ControlEvent::kCellClicked, ControlEvent::kHeaderRightClicked, ControlEvent::kRowDropped})
      for (int id : {kTable, kRows}) OnControl(id, e, [this, id, e] { Record(id, e); });
    for (int id : {kEditA, kEditB}) {
      OnControl(id, ControlEvent::kKillFocus, [this, id] { Record(id, ControlEvent::kKillFocus); });
      OnControl(id, ControlEvent::kSetFocus, [this, id] { Record(id, ControlEvent::kSetFocus); });
    }
    // Reads the position back from the window instead of from the event, so the recorded number is
    // the one already clamped to the range.
    OnControl(kBar, ControlEvent::kScrolled, [this] { scrolledTo.push_back(Window()->GetPos(kBar)); });
  }
  struct Seen {
    int id;
    ControlEvent event;
    // A copy, because GridEvent is reset once the handler has returned.
    GridEventInfo at;
    std::string cell;  // the clicked cell's text while the handler runs
  };
  std::vector<Seen> seen;
  std::vector<int> scrolledTo;
  // Must be set before DoModal, since OnInitDialog reads it. 0 leaves the default id as it is.
  int defId = 0;

 protected:
  bool OnInitDialog() override {
    // Together the four columns cover the cell kinds: read-only, text, choice and check. The texts
    // "new" and "0" are what new rows start with, and 40 is the height of the header.
    Window()->SetGridColumns(kTable,
                             {GridColumn{"#", 30, GridCellKind::kReadOnly, {}, "", true},
                              GridColumn{"Name", 80, GridCellKind::kText, {}, "new", true},
                              GridColumn{"Type", 60, GridCellKind::kChoice, {" ", "Top", "Bottom"}, "", true},
                              GridColumn{"On", 30, GridCellKind::kCheck, {}, "0", true}},
                             40);
    Window()->SetGridColumns(kRows, {GridColumn{"Layer", 150, GridCellKind::kReadOnly, {}, "", false}}, 0);
    Window()->SetRange(kBar, 0, 50);
    if (defId) SetDefID(defId);
    return CDialog::OnInitDialog();
  }

 private:
  void Record(int id, ControlEvent e) {
    std::string cell;
    // The text is read while the handler runs, because a check cell toggles right after it. Header
    // clicks and row drops have no clicked cell, so their text stays empty.
    if (e == ControlEvent::kCellClicked) cell = Window()->GetCellText(id, GridEvent().row, GridEvent().col);
    seen.push_back({id, e, GridEvent(), cell});
  }
};

class GridControl : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallResources(ResourceSource{&FindGridOrProgram, &res::FindString});
    SetHost(&host);
  }
  void TearDown() override {
    // The host belongs to the fixture, so the global pointer is cleared before the object is
    // destroyed.
    SetHost(nullptr);
    res::InstallResources();
  }
  HeadlessHost host;
};

TEST_F(GridControl, NewRowsTakeTheColumnDefaultsAndCellsOutsideTheGridAreEmpty) {
  GridDialog dlg;
  host.dialogScripts.push_back({kGridDialog, [](HeadlessDialog& d) {
                                  d.SetGridRowCount(kTable, 2);
                                  EXPECT_EQ(d.GetGridRowCount(kTable), 2);
                                  EXPECT_EQ(d.GetCellText(kTable, 1, 1), "new");
                                  EXPECT_EQ(d.GetCellText(kTable, 1, 3), "0");
                                  d.SetCellText(kTable, 0, 0, "7");
                                  // Writes outside the grid are ignored rather than adding rows or
                                  // columns, and reads outside it give an empty text, also for a
                                  // negative row.
                                  d.SetCellText(kTable, 5, 0, "x");   // no such row
                                  d.SetCellText(kTable, 0, 9, "x");   // no such column
                                  EXPECT_EQ(d.GetCellText(kTable, 0, 0), "7");
                                  EXPECT_EQ(d.GetCellText(kTable, 2, 0), "");
                                  EXPECT_EQ(d.GetCellText(kTable, -1, 0), "");
                                  d.SetCellColors(kTable, 0, 1, RGB(1, 2, 3), RGB(4, 5, 6));
                                  EXPECT_EQ(d.CellColors(kTable, 0, 1), std::make_pair(RGB(1, 2, 3), RGB(4, 5, 6)));
                                  // Shrinking drops the last rows; growing again gives defaults.
                                  d.SetGridRowCount(kTable, 0);
                                  // The row comes back with the column defaults, so the "7"
                                  // written before the shrink is gone.
                                  d.SetGridRowCount(kTable, 1);
                                  EXPECT_EQ(d.GetCellText(kTable, 0, 0), "");
                                  EXPECT_EQ(d.GetCellText(kTable, 0, 1), "new");
                                  EXPECT_EQ(d.State(kTable)->headerHeight, 40);
                                }});
  dlg.DoModal();
}

TEST_F(GridControl, UsersEditCellsByTheirColumnsKind) {
  GridDialog dlg;
  host.dialogScripts.push_back({kGridDialog, [](HeadlessDialog& d) {
                                  d.SetGridRowCount(kTable, 1);
                                  // The text column keeps what is typed, capitals included.
                                  EXPECT_TRUE(d.TypeCell(kTable, 0, 1, "TOP"));
                                  EXPECT_FALSE(d.TypeCell(kTable, 0, 0, "9"));     // read-only
                                  EXPECT_FALSE(d.TypeCell(kTable, 0, 2, "Top"));   // a choice is chosen
                                  // Choices count from 0, so 2 is "Bottom" in the list of blank,
                                  // Top and Bottom, and 3 is past its end.
                                  EXPECT_TRUE(d.ChooseCell(kTable, 0, 2, 2));
                                  EXPECT_FALSE(d.ChooseCell(kTable, 0, 2, 3));     // no such choice
                                  EXPECT_FALSE(d.ChooseCell(kTable, 0, 1, 0));     // not a choice cell
                                  EXPECT_FALSE(d.TypeCell(kTable, 1, 1, "x"));     // no such row
                                  EXPECT_EQ(d.GetCellText(kTable, 0, 1), "TOP");
                                  EXPECT_EQ(d.GetCellText(kTable, 0, 2), "Bottom");
                                  EXPECT_EQ(d.GetCellText(kTable, 0, 0), "");
                                }});
  dlg.DoModal();
}

TEST_F(GridControl, ClicksAreReportedWithTheirCellBeforeCheckCellsToggle) {
  GridDialog dlg;
  host.dialogScripts.push_back({kGridDialog, [](HeadlessDialog& d) {
                                  d.SetGridRowCount(kTable, 2);
                                  // Column 3 is the check column and starts at "0", so two clicks
                                  // take it to "1" and back.
                                  EXPECT_TRUE(d.ClickCell(kTable, 1, 3));
                                  EXPECT_EQ(d.GetCellText(kTable, 1, 3), "1");
                                  EXPECT_TRUE(d.ClickCell(kTable, 1, 3));
                                  EXPECT_EQ(d.GetCellText(kTable, 1, 3), "0");
                                  EXPECT_TRUE(d.ClickCell(kTable, 0, 1));
                                  EXPECT_EQ(d.GetCellText(kTable, 0, 1), "new");  // text cells do not change
                                  EXPECT_TRUE(d.RightClickHeader(kTable, 3));
                                  EXPECT_FALSE(d.RightClickHeader(kTable, 4));
                                  EXPECT_FALSE(d.ClickCell(kTable, 2, 0));
                                }});
  dlg.DoModal();
  // Three cell clicks and one header click. The two refused calls, on column 4 and row 2, are past
  // the end of the grid and send no event.
  ASSERT_EQ(dlg.seen.size(), 4u);
  EXPECT_EQ(dlg.seen[0].event, ControlEvent::kCellClicked);
  EXPECT_EQ(dlg.seen[0].at.row, 1);
  EXPECT_EQ(dlg.seen[0].at.col, 3);
  EXPECT_EQ(dlg.seen[0].cell, "0");  // the handler runs before the toggle
  EXPECT_EQ(dlg.seen[1].cell, "1");
  EXPECT_EQ(dlg.seen[2].at.col, 1);
  EXPECT_EQ(dlg.seen[3].event, ControlEvent::kHeaderRightClicked);
  // A header belongs to no row, hence -1.
  EXPECT_EQ(dlg.seen[3].at.row, -1);
  EXPECT_EQ(dlg.seen[3].at.col, 3);
  EXPECT_EQ(dlg.GridEvent().row, -1);  // only valid while a handler runs
}

TEST_F(GridControl, RowsAreDraggedOnlyInAGridThatAllowsIt) {
  GridDialog dlg;
  host.dialogScripts.push_back({kGridDialog, [](HeadlessDialog& d) {
                                  d.SetGridRowCount(kRows, 3);
                                  d.SetGridRowCount(kTable, 3);
                                  // The first grid lacks kRowDrag, so even valid rows are refused.
                                  EXPECT_FALSE(d.DragRow(kTable, 0, 1));
                                  EXPECT_TRUE(d.DragRow(kRows, 0, 2));
                                  // A drop row of -1 is accepted and handed to the handler
                                  // unchanged. With three rows, 3 is refused both as the source
                                  // and as the target.
                                  EXPECT_TRUE(d.DragRow(kRows, 2, -1));
                                  EXPECT_FALSE(d.DragRow(kRows, 3, 0));
                                  EXPECT_FALSE(d.DragRow(kRows, 0, 3));
                                  EXPECT_TRUE(d.ClickCell(kRows, 1, 0));
                                  EXPECT_EQ(d.GetGridSelection(kRows), 1);
                                }});
  dlg.DoModal();
  // Two accepted drags and the click; the refused drags leave no trace.
  ASSERT_EQ(dlg.seen.size(), 3u);
  EXPECT_EQ(dlg.seen[0].event, ControlEvent::kRowDropped);
  EXPECT_EQ(dlg.seen[0].at.row, 0);
  EXPECT_EQ(dlg.seen[0].at.dropRow, 2);
  EXPECT_EQ(dlg.seen[1].at.row, 2);
  EXPECT_EQ(dlg.seen[1].at.dropRow, -1);
}

TEST_F(GridControl, FocusMovesReportKillFocusBeforeTheNewControlActs) {
  GridDialog dlg;
  host.dialogScripts.push_back({kGridDialog, [](HeadlessDialog& d) {
                                  EXPECT_TRUE(d.FocusOn(kEditA));
                                  // Typing moves the focus first, so the field being left gets
                                  // kKillFocus before the new one gets kSetFocus and the text.
                                  EXPECT_TRUE(d.Type(kEditB, "typed"));   // leaves A
                                  EXPECT_TRUE(d.FocusOn(kEditB));         // already there: nothing
                                  // The button takes the focus before it acts, so the handler of
                                  // the field being left can still run while the dialog is open.
                                  EXPECT_TRUE(d.Click(IDOK));              // leaves B before OK
                                }});
  EXPECT_EQ(dlg.DoModal(), IDOK);
  std::vector<std::pair<int, ControlEvent>> got;
  for (const auto& s : dlg.seen) got.emplace_back(s.id, s.event);
  std::vector<std::pair<int, ControlEvent>> want = {{kEditA, ControlEvent::kSetFocus},
                                                    {kEditA, ControlEvent::kKillFocus},
                                                    {kEditB, ControlEvent::kSetFocus},
                                                    {kEditB, ControlEvent::kKillFocus}};
  EXPECT_EQ(got, want);
}

TEST_F(GridControl, ScrollBarsReportTheNewPlaceClampedToTheirRange) {
  GridDialog dlg;
  host.dialogScripts.push_back({kGridDialog, [](HeadlessDialog& d) {
                                  EXPECT_TRUE(d.Scroll(kBar, 12));
                                  // 99 lies beyond the range of 0 to 50, so it is accepted but
                                  // reported as 50.
                                  EXPECT_TRUE(d.Scroll(kBar, 99));
                                  EXPECT_FALSE(d.Scroll(kEditA, 1));
                                }});
  dlg.DoModal();
  EXPECT_EQ(dlg.scrolledTo, (std::vector<int>{12, 50}));
}

TEST_F(GridControl, EnterPressesTheDefaultIdAControlWithoutHandlerIgnoresIt) {
  // With 0 the default id is untouched and Enter acts as OK. The scroll bar has a handler for
  // scrolling only, so as the default id it makes Enter do nothing; the script then ends with the
  // dialog open, and the host's cancel gives IDCANCEL.
  for (int defId : {0, static_cast<int>(kBar)}) {
    GridDialog dlg;
    dlg.defId = defId;
    host.dialogScripts.push_back({kGridDialog, [](HeadlessDialog& d) { d.PressEnter(); }});
    EXPECT_EQ(dlg.DoModal(), defId == 0 ? IDOK : IDCANCEL) << defId;
  }
}

}  // namespace
}  // namespace vorplex::ui
