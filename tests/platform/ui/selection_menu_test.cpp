// What the dialog layer offers dialogs that work on parts of an edit's
// text and dialogs with a menu: the selection an edit had when it lost the
// focus, the drop-down report of a combo box, and menu items that arrive
// as commands of their ids.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/headless_dialog.h"
#include "resources/resource.h"

namespace vorplex::ui {
namespace {

constexpr unsigned kMarkDialog = 60010;
enum : int { kFirst = 100, kSecond = 101, kNames = 102, kMark = 103, kOpen = 200 };

const DialogTemplate& MarkTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = kMarkDialog;
    d.caption = "Mark...";
    d.cx = 160;
    d.cy = 80;
    d.items = {
        {ControlKind::kEdit, kFirst, "", 5, 5, 100, 12, kTabStop | kBorder, 0},
        {ControlKind::kEdit, kSecond, "", 5, 20, 100, 12, kTabStop | kBorder, 0},
        {ControlKind::kComboBox, kNames, "", 5, 35, 100, 40, kTabStop | kSort, 0},
        {ControlKind::kPushButton, kMark, "&Mark", 110, 5, 40, 14, kTabStop, 0},
        {ControlKind::kPushButton, IDCANCEL, "Cancel", 110, 60, 40, 14, kTabStop, 0},
    };
    d.menus = {{"&File", {{kOpen, "&Open..."}, {kMark, "&Mark"}}}};
    return d;
  }();
  return t;
}

const DialogTemplate* FindMarkOrProgram(unsigned id) {
  return id == kMarkDialog ? &MarkTemplate() : res::FindDialog(id);
}

class CMarkDialog : public CDialog {
 public:
  CMarkDialog() : CDialog(kMarkDialog) {
    OnControl(kFirst, ControlEvent::kKillFocus, [this] { Window()->GetSel(kFirst, m_nStart, m_nEnd); });
    OnControl(kNames, ControlEvent::kDropDown, [this] {
      ++m_nDropDowns;
      Window()->ResetContent(kNames);
      for (const char* n : {"beta", "alpha"}) Window()->AddString(kNames, n);
    });
    OnClicked(kMark, [this] { ++m_nMarks; });
    OnClicked(kOpen, [this] { ++m_nOpens; });
  }
  int m_nStart = -1, m_nEnd = -1;
  int m_nDropDowns = 0, m_nMarks = 0, m_nOpens = 0;
};

class SelectionAndMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallResources(ResourceSource{&FindMarkOrProgram, &res::FindString});
    SetHost(&host);
  }
  void TearDown() override {
    SetHost(nullptr);
    res::InstallResources();
  }
  void Run(CMarkDialog& dlg, std::function<void(HeadlessDialog&)> act) {
    host.dialogScripts.push_back({kMarkDialog, std::move(act)});
    dlg.DoModal();
  }
  HeadlessHost host;
};

TEST_F(SelectionAndMenu, AnEditKeepsItsSelectionWhenTheFocusLeaves) {
  CMarkDialog dlg;
  Run(dlg, [&](HeadlessDialog& d) {
    EXPECT_TRUE(d.Type(kFirst, "D10 ROUND 0.0200"));
    int start = -1, end = -1;
    d.GetSel(kFirst, start, end);
    EXPECT_EQ(start, 16);  // the caret after the typed text
    EXPECT_EQ(end, 16);
    EXPECT_TRUE(d.SelectText(kFirst, 10, 16));
    EXPECT_TRUE(d.Click(kMark));  // the edit reports losing the focus first
    EXPECT_EQ(dlg.m_nStart, 10);
    EXPECT_EQ(dlg.m_nEnd, 16);
    d.GetSel(kFirst, start, end);
    EXPECT_EQ(start, 10);
    EXPECT_EQ(end, 16);
    // A text the program sets puts the caret at its start.
    d.SetText(kFirst, "other");
    d.GetSel(kFirst, start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
    // Only edits take a text selection.
    EXPECT_FALSE(d.SelectText(kMark, 0, 1));
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(dlg.m_nMarks, 1);
}

TEST_F(SelectionAndMenu, ComboBoxesReportTheirListOpening) {
  CMarkDialog dlg;
  Run(dlg, [&](HeadlessDialog& d) {
    EXPECT_TRUE(d.DropDown(kNames));
    EXPECT_EQ(dlg.m_nDropDowns, 1);
    EXPECT_EQ(d.GetFocus(), kNames);
    ASSERT_EQ(d.GetCount(kNames), 2);
    EXPECT_EQ(d.GetItemText(kNames, 0), "alpha");  // sorted
    EXPECT_FALSE(d.DropDown(kFirst));
    EXPECT_EQ(dlg.m_nDropDowns, 1);
    d.Click(IDCANCEL);
  });
}

TEST_F(SelectionAndMenu, MenuItemsArriveAsCommandsOfTheirIds) {
  const DialogMenuItem* open = MarkTemplate().FindMenuItem(kOpen);
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->text, "&Open...");
  EXPECT_EQ(MarkTemplate().FindMenuItem(kSecond), nullptr);
  CMarkDialog dlg;
  Run(dlg, [&](HeadlessDialog& d) {
    EXPECT_TRUE(d.ChooseMenu(kOpen));
    EXPECT_TRUE(d.ChooseMenu(kMark));  // shares its id with the button
    EXPECT_FALSE(d.ChooseMenu(kSecond));
    EXPECT_FALSE(d.ChooseMenu(IDCANCEL));
    EXPECT_FALSE(d.Ended());
    d.Click(IDCANCEL);
    EXPECT_FALSE(d.ChooseMenu(kOpen));  // nothing after the dialog ended
  });
  EXPECT_EQ(dlg.m_nOpens, 1);
  EXPECT_EQ(dlg.m_nMarks, 1);
}

}  // namespace
}  // namespace vorplex::ui
