// Scroll-bar steps, multi-selection list boxes and the colour dialog of
// the headless host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/headless_dialog.h"
#include "resources/resource.h"

namespace vorplex::ui {
namespace {

// Scroll bars and list boxes are driven through a small dialog built in memory, while the colour
// test talks to the installed host without opening a dialog. CSteps fills its controls in
// OnInitDialog and keeps a record of the reports it gets. The dialog tests queue a script that
// plays the user and casts the window's dialog back to CSteps to read that record. The script runs
// inside DoModal, so it has to be queued before that call.
constexpr unsigned kStepsDialog = 60201;
enum : int { kBar = 100, kMulti = 101, kSingle = 102 };

const DialogTemplate* FindTestOrProgram(unsigned id) {
  static const DialogTemplate steps = [] {
    DialogTemplate d;
    d.id = kStepsDialog;
    d.caption = "Steps...";
    d.cx = 120;
    d.cy = 120;
    d.items = {
        {ControlKind::kScrollBar, kBar, "", 100, 5, 10, 100, kVertical, 0},
        {ControlKind::kListBox, kMulti, "", 5, 5, 80, 50, kMultiSel | kTabStop | kBorder, 0},
        {ControlKind::kListBox, kSingle, "", 5, 60, 80, 50, kTabStop | kBorder, 0},
        {ControlKind::kPushButton, IDOK, "OK", 5, 105, 40, 12, kDefault | kTabStop, 0},
    };
    return d;
  }();
  // The address of a static is returned, so the template outlives each dialog made from it. Other
  // ids go to the program's resources.
  return id == kStepsDialog ? &steps : res::FindDialog(id);
}

// Records what each scroll report asked for; the list box keeps three
// lines.
class CSteps : public CDialog {
 public:
  CSteps() : CDialog(kStepsDialog) {
    // The request must be read during the report, because outside one ScrollRequest gives kThumb.
    OnControl(kBar, ControlEvent::kScrolled, [this] { requests.push_back(ScrollRequest()); });
    OnControl(kMulti, ControlEvent::kSelChange, [this] { ++selChanges; });
  }
  std::vector<ScrollCode> requests;
  int selChanges = 0;

 protected:
  bool OnInitDialog() override {
    Window()->SetRange(kBar, 0, 40);
    for (const char* line : {"a", "b", "c"}) {
      Window()->AddString(kMulti, line);
      Window()->AddString(kSingle, line);
    }
    return CDialog::OnInitDialog();
  }
};

class StepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallResources(ResourceSource{&FindTestOrProgram, &res::FindString});
    SetHost(&host_);
  }
  void TearDown() override {
    SetHost(nullptr);
    res::InstallResources();
  }
  HeadlessHost host_;
};

TEST_F(StepsTest, ScrollStepsReportTheirRequestAndLeaveTheBoxToTheDialog) {
  host_.dialogScripts.push_back({kStepsDialog, [](HeadlessDialog& d) {
                                   // The cast holds because the dialog this test opens under
                                   // kStepsDialog is a CSteps.
                                   auto& dlg = static_cast<CSteps&>(d.Dialog());
                                   EXPECT_TRUE(d.Scroll(kBar, 12));
                                   EXPECT_TRUE(d.ScrollStep(kBar, ScrollCode::kPageDown));
                                   EXPECT_TRUE(d.ScrollStep(kBar, ScrollCode::kLineUp));
                                   // Scroll moved the box to 12 and the two steps after it only
                                   // reported. CSteps does not act on them, so the position is
                                   // unchanged.
                                   EXPECT_EQ(d.GetPos(kBar), 12);
                                   EXPECT_EQ(dlg.ScrollRequest(), ScrollCode::kThumb);  // outside a report
                                   // A list box is no scroll bar: the step is refused and adds
                                   // nothing to requests.
                                   EXPECT_FALSE(d.ScrollStep(kMulti, ScrollCode::kLineDown));
                                   d.Click(IDOK);
                                 }});
  CSteps dlg;
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.requests, (std::vector<ScrollCode>{ScrollCode::kThumb, ScrollCode::kPageDown, ScrollCode::kLineUp}));
}

TEST_F(StepsTest, MultiSelectionFollowsClicksInsertsAndDeletes) {
  host_.dialogScripts.push_back({kStepsDialog, [](HeadlessDialog& d) {
                                   auto& dlg = static_cast<CSteps&>(d.Dialog());
                                   EXPECT_TRUE(d.GetSelItems(kMulti).empty());
                                   EXPECT_TRUE(d.ToggleItem(kMulti, 2));
                                   EXPECT_TRUE(d.ToggleItem(kMulti, 0));
                                   // The answer is in line order, not click order: 2 was toggled
                                   // before 0.
                                   EXPECT_EQ(d.GetSelItems(kMulti), (std::vector<int>{0, 2}));
                                   EXPECT_TRUE(d.ToggleItem(kMulti, 0));
                                   EXPECT_EQ(d.GetSelItems(kMulti), (std::vector<int>{2}));
                                   // Taking a selection away is reported just like making one, so
                                   // three toggles give three reports.
                                   EXPECT_EQ(dlg.selChanges, 3);
                                   // The three lines have indexes 0 to 2, so 3 is past the end.
                                   EXPECT_FALSE(d.ToggleItem(kMulti, 3));
                                   EXPECT_FALSE(d.ToggleItem(kSingle, 0));  // not a multi-selection list
                                   // Selected lines move with inserts and deletes.
                                   d.InsertString(kMulti, 0, "first");
                                   EXPECT_EQ(d.GetSelItems(kMulti), (std::vector<int>{3}));
                                   d.DeleteString(kMulti, 1);
                                   EXPECT_EQ(d.GetSelItems(kMulti), (std::vector<int>{2}));
                                   EXPECT_EQ(d.GetItemText(kMulti, 2), "c");
                                   // Index -1 addresses every line at once.
                                   d.SetItemSelected(kMulti, -1, true);
                                   EXPECT_EQ(d.GetSelItems(kMulti), (std::vector<int>{0, 1, 2}));
                                   d.SetItemSelected(kMulti, 1, false);
                                   EXPECT_EQ(d.GetSelItems(kMulti), (std::vector<int>{0, 2}));
                                   d.SetItemSelected(kSingle, -1, true);
                                   EXPECT_TRUE(d.GetSelItems(kSingle).empty());
                                   d.ResetContent(kMulti);
                                   d.AddString(kMulti, "z");
                                   EXPECT_TRUE(d.GetSelItems(kMulti).empty());
                                   d.Click(IDOK);
                                 }});
  CSteps dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(StepsTest, ColourDialogAnswersInOrderAndRecordsTheRequests) {
  // The first answer has a bit set above the 24 colour bits, and 0x1000123456 has to come back as
  // 0x123456. The -1 answers Cancel.
  host_.colorAnswers = {0x1000123456, -1};
  unsigned color = 7;
  ColorPickRequest request;
  request.color = 0x00FF00;
  EXPECT_TRUE(Host().PickColor(request, color));
  EXPECT_EQ(color, 0x123456u);  // only the colour bits
  EXPECT_FALSE(Host().PickColor(request, color));
  EXPECT_FALSE(Host().PickColor(request, color));  // no answer left: Cancel
  // Neither Cancel wrote to color, so the first pick is still there.
  EXPECT_EQ(color, 0x123456u);
  ASSERT_EQ(host_.colorRequests.size(), 3u);
  EXPECT_EQ(host_.colorRequests[0].color, 0x00FF00u);
  // The test never sets full, so this checks the request's default.
  EXPECT_TRUE(host_.colorRequests[0].full);
  ASSERT_EQ(host_.shown.size(), 3u);
  EXPECT_EQ(host_.shown[0].kind, "color");
  // The default host, with nothing queued, answers Cancel.
  SetHost(nullptr);
  EXPECT_FALSE(Host().PickColor(request, color));
}

}  // namespace
}  // namespace vorplex::ui
