// The progress window, the one-value prompt and the colour swatches on the
// headless host.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "dialogs/colorselect.h"
#include "dialogs/editboxask.h"
#include "dialogs/progressdlg.h"
#include "platform/ui/headless_dialog.h"
#include "resources/resource.h"

namespace vorplex {
namespace {

using ui::HeadlessDialog;

// Three shared dialogs are run on a headless host, and the resource templates are then checked as
// plain data. The modal ones, the prompt and the swatch picker, get a script queued before
// DoModal, which plays it while the window is open. The progress window is modeless, so a test
// creates it, finds its window by template id and steps it directly. The fixture's host is the
// global one during a test, and dialog objects local to a test body are destroyed before TearDown
// clears it.
class SharedDialogs : public ::testing::Test {
 protected:
  void SetUp() override { ui::SetHost(&host); }
  void TearDown() override { ui::SetHost(nullptr); }
  ui::HeadlessHost host;
};

// ---- the one-value prompt ---------------------------------------------------

TEST_F(SharedDialogs, EditBoxAskShowsPromptAndProposalAndReturnsTheTypedValue) {
  // The public members carry the data both ways: prompt and proposal are set before DoModal, and
  // the typed value is read back from m_strValue.
  CEditBoxAsk ask;
  ask.m_strPrompt = "Enter New Layer Name:\nline two\nline three";
  ask.m_strValue = "TOP";
  host.dialogScripts.push_back({res::IDD_EDITBOXASK, [](HeadlessDialog& d) {
                                  EXPECT_EQ(d.GetText(res::IDC_EDITBOX_PROMPT),
                                            "Enter New Layer Name:\nline two\nline three");
                                  EXPECT_EQ(d.GetText(res::IDC_EDITBOX_VALUE), "TOP");
                                  EXPECT_EQ(d.GetCaption(), "");
                                  EXPECT_TRUE(d.IsCentered());
                                  EXPECT_EQ(d.GetFocus(), res::IDC_EDITBOX_VALUE);
                                  EXPECT_EQ(d.State(ui::IDOK)->bitmap, res::IDB_OK);
                                  EXPECT_EQ(d.State(ui::IDCANCEL)->bitmap, res::IDB_CANCEL);
                                  // Typing replaces the proposal instead of adding to it, so
                                  // nothing of "TOP" is left in the result.
                                  EXPECT_TRUE(d.Type(res::IDC_EDITBOX_VALUE, "BOTTOM COPPER"));
                                  EXPECT_TRUE(d.Click(ui::IDOK));
                                }});
  EXPECT_EQ(ask.DoModal(), ui::IDOK);
  EXPECT_EQ(ask.m_strValue, "BOTTOM COPPER");
  EXPECT_TRUE(host.Messages().empty());
}

TEST_F(SharedDialogs, EditBoxAskEndings) {
  // One row for each way the prompt can end. act plays the user, and value is what m_strValue must
  // hold afterwards.
  struct Case {
    const char* name;
    std::function<void(HeadlessDialog&)> act;
    int result;
    const char* value;
  };
  const Case cases[] = {
      {"cancel keeps the proposal",
       [](HeadlessDialog& d) {
         // The field is edited before the cancel, so this row fails if typed text reaches
         // m_strValue without an OK.
         d.Type(res::IDC_EDITBOX_VALUE, "edited");
         d.Click(ui::IDCANCEL);
       },
       ui::IDCANCEL, "12.5"},
      {"escape keeps the proposal",
       [](HeadlessDialog& d) {
         d.Type(res::IDC_EDITBOX_VALUE, "edited");
         d.PressEscape();
       },
       ui::IDCANCEL, "12.5"},
      {"enter in the field is OK",
       [](HeadlessDialog& d) {
         d.Type(res::IDC_EDITBOX_VALUE, "7");
         d.PressEnter();
       },
       ui::IDOK, "7"},
      {"an empty field is returned empty",
       [](HeadlessDialog& d) {
         d.Type(res::IDC_EDITBOX_VALUE, "");
         d.Click(ui::IDOK);
       },
       ui::IDOK, ""},
      {"any text is returned unchecked",
       [](HeadlessDialog& d) {
         // The prompt asks for a distance, yet the dialog accepts any text. Turning it into a
         // number is left to the caller.
         d.Type(res::IDC_EDITBOX_VALUE, "not a number");
         d.Click(ui::IDOK);
       },
       ui::IDOK, "not a number"},
      {"no answer at all cancels", nullptr, ui::IDCANCEL, "12.5"},
  };
  for (const Case& c : cases) {
    // A new object in each pass keeps one row's typed value from becoming the next row's proposal.
    CEditBoxAsk ask;
    ask.m_strPrompt = "Enter Distance:";
    ask.m_strValue = "12.5";
    // A null act queues no script at all, which is how the unanswered dialog is played. DoModal
    // must still return, with IDCANCEL.
    if (c.act) host.dialogScripts.push_back({res::IDD_EDITBOXASK, c.act});
    EXPECT_EQ(ask.DoModal(), c.result) << c.name;
    EXPECT_EQ(ask.m_strValue, c.value) << c.name;
    // The prompt is input only, so no ending may change it.
    EXPECT_EQ(ask.m_strPrompt, "Enter Distance:") << c.name;
  }
  EXPECT_TRUE(host.Messages().empty());
}

// ---- the colour swatches ----------------------------------------------------

struct Swatch {
  int control;
  const char* name;
  // As in a Windows COLORREF, red is in the low byte: 0x0000FF is red and 0xFF0000 is blue.
  COLORREF color;
};
// Entry n - 1 describes swatch n, whose control id is 1601 + n, so swatch 14 is control 1615. The
// paint test depends on this order, because it compares the fills with the table index by index.
const Swatch kSwatches[] = {
    {1602, "1", 0x0000FF},  {1603, "2", 0x00FF00},  {1604, "3", 0xFFFF00},  {1605, "4", 0xFF0000},
    {1606, "5", 0xFF00FF},  {1607, "6", 0x00FFFF},  {1608, "7", 0xC0C0C0},  {1609, "8", 0x000080},
    {1610, "9", 0x008000},  {1611, "10", 0x808000}, {1612, "11", 0x800000}, {1613, "12", 0x800080},
    {1614, "13", 0x008080}, {1615, "14", 0x808080},
};

// Joins the host fixture with a table row, so each swatch runs as a test of its own.
class SwatchClick : public SharedDialogs, public ::testing::WithParamInterface<Swatch> {};

TEST_P(SwatchClick, ReturnsTheSwatchColourAndNumber) {
  const Swatch& swatch = GetParam();
  // The second pass clicks the last point that still belongs to the swatch. A CRect does not
  // include its right and bottom edges, so that point is right - 1, bottom - 1.
  for (bool corner : {false, true}) {
    CColorSelect pick;
    host.dialogScripts.push_back({res::IDD_COLORSELECT, [&](HeadlessDialog& d) {
                                    CRect r = d.GetControlRect(swatch.control);
                                    ASSERT_FALSE(r.IsRectEmpty());
                                    // The press alone picks the colour and ends the dialog with
                                    // IDOK; the script clicks no button.
                                    d.MouseDown(corner ? CPoint(r.right - 1, r.bottom - 1) : r.CenterPoint());
                                  }});
    EXPECT_EQ(pick.DoModal(), ui::IDOK);
    EXPECT_EQ(pick.m_crColor, swatch.color);
    EXPECT_EQ(pick.m_strName, swatch.name);
  }
}

// The generated names, Swatch1 to Swatch14, use letters and digits only, as gtest requires of
// parameter names.
INSTANTIATE_TEST_SUITE_P(Palette, SwatchClick, ::testing::ValuesIn(kSwatches),
                         [](const ::testing::TestParamInfo<Swatch>& info) { return std::string("Swatch") + info.param.name; });

TEST_F(SharedDialogs, ColorSelectIgnoresClicksBetweenSwatchesAndCancelLeavesNothing) {
  CColorSelect pick;
  host.dialogScripts.push_back({res::IDD_COLORSELECT, [](HeadlessDialog& d) {
                                  // 1602 and 1603 are neighbours in the upper row, and 1609 starts
                                  // the lower row right below 1602.
                                  CRect first = d.GetControlRect(1602);
                                  CRect second = d.GetControlRect(1603);
                                  CRect below = d.GetControlRect(1609);
                                  // Between two swatches of a row, between the rows, outside all.
                                  d.MouseDown(CPoint(first.right, first.CenterPoint().y));
                                  d.MouseDown(CPoint((first.right + second.left) / 2, first.top));
                                  d.MouseDown(CPoint(first.left, first.bottom));
                                  d.MouseDown(CPoint(below.left, below.top - 1));
                                  d.MouseDown(CPoint(0, 0));
                                  d.MouseDown(CPoint(first.left - 1, first.top));
                                  EXPECT_FALSE(d.Ended());
                                  d.PressEnter();  // no button: nothing
                                  EXPECT_FALSE(d.Ended());
                                  d.PressEscape();
                                }});
  EXPECT_EQ(pick.DoModal(), ui::IDCANCEL);
  // After a cancel the members read as zero and an empty name, so a caller has to look at the
  // result of DoModal before using them.
  EXPECT_EQ(pick.m_crColor, 0u);
  EXPECT_EQ(pick.m_strName, "");
}

TEST_F(SharedDialogs, ColorSelectPaintsEachSwatchWithItsColour) {
  CColorSelect pick;
  std::vector<HeadlessDialog::Fill> fills;
  // Rectangles and fills are copied out by the script, because they are compared after DoModal has
  // returned and the window is no longer there to ask.
  std::vector<CRect> rects;
  host.dialogScripts.push_back({res::IDD_COLORSELECT, [&](HeadlessDialog& d) {
                                  fills = d.Paint();
                                  for (const Swatch& s : kSwatches) rects.push_back(d.GetControlRect(s.control));
                                  d.CloseBox();
                                }});
  EXPECT_EQ(pick.DoModal(), ui::IDCANCEL);
  // Exactly one fill for each swatch. The ASSERT also guards the loop below, which indexes both
  // the table and rects by fill.
  ASSERT_EQ(fills.size(), std::size(kSwatches));
  for (size_t i = 0; i < fills.size(); ++i) {
    EXPECT_EQ(fills[i].color, kSwatches[i].color) << i;
    EXPECT_EQ(fills[i].rect, rects[i]) << i;
  }
  // SwatchColor counts from 1 while the table counts from 0. The numbers just outside the range, 0
  // and 15, give 0.
  for (int n = 1; n <= CColorSelect::kSwatchCount; ++n) EXPECT_EQ(CColorSelect::SwatchColor(n), kSwatches[n - 1].color);
  EXPECT_EQ(CColorSelect::SwatchColor(0), 0u);
  EXPECT_EQ(CColorSelect::SwatchColor(15), 0u);
}

// ---- the progress window ----------------------------------------------------

// The percentage text and bar position after each step.
struct Shown {
  std::string text;
  int bar;
};

// Opens a progress window with the given total and notes what it shows after each step. The texts
// are copied because the window goes away with the local progress object on return.
std::vector<Shown> RunSteps(ui::HeadlessHost& host, int total, int steps) {
  std::vector<Shown> out;
  CProgressDlg progress;
  progress.m_nTotal = total;
  EXPECT_TRUE(progress.Create(nullptr));
  HeadlessDialog* window = host.FindOpenDialog(res::IDD_PROGRESS);
  EXPECT_NE(window, nullptr);
  // An ASSERT cannot be used in a function that returns a value, so a missing window ends the run
  // here. The callers then stop at their check of the size.
  if (!window) return out;
  for (int i = 0; i < steps; ++i) {
    EXPECT_TRUE(progress.StepProgress());
    out.push_back({window->GetText(res::IDC_PROGRESS_PERCENT), window->GetPos(res::IDC_PROGRESS_BAR)});
  }
  return out;
}

TEST_F(SharedDialogs, ProgressOfFourGoesByQuarters) {
  std::vector<Shown> shown = RunSteps(host, 4, 4);
  ASSERT_EQ(shown.size(), 4u);
  const char* texts[] = {"25%", "50%", "75%", "100%"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(shown[i].text, texts[i]);
    // One step of four is 25 percent, so the bar stands at 25, 50, 75 and 100.
    EXPECT_EQ(shown[i].bar, 25 * (i + 1));
  }
  // Each step pumps the events once, and creating the window adds no pump of its own.
  EXPECT_EQ(host.pumpCount, 4);
}

TEST_F(SharedDialogs, ProgressOfThreeHundredChangesEveryThirdStep) {
  std::vector<Shown> shown = RunSteps(host, 300, 300);
  ASSERT_EQ(shown.size(), 300u);
  // Starting from the first text makes step 1 count as unchanged, in line with the rule that only
  // multiples of 3 change it.
  std::string last = shown[0].text;
  EXPECT_EQ(shown[0].text, "") << "the percentage text is empty until the first whole percent";
  for (int step = 1; step <= 300; ++step) {
    const Shown& s = shown[step - 1];
    bool changed = s.text != last;
    // One percent of 300 is three steps and fractions are dropped: steps 1 and 2 are still below
    // 1%, step 3 shows "1%" and step 300 shows "100%".
    EXPECT_EQ(changed, step % 3 == 0) << "step " << step;
    if (step % 3 == 0) {
      EXPECT_EQ(s.text, std::to_string(step / 3) + "%") << "step " << step;
      EXPECT_EQ(s.bar, step / 3) << "step " << step;
    }
    last = s.text;
  }
  // The wait cursor is put back on every change only.
  EXPECT_EQ(host.waitCursorRestores, 100);
}

TEST_F(SharedDialogs, ProgressOfAHundredShowsEveryWholePercent) {
  std::vector<Shown> shown = RunSteps(host, 100, 100);
  ASSERT_EQ(shown.size(), 100u);
  for (int step = 1; step <= 100; ++step) EXPECT_EQ(shown[step - 1].text, std::to_string(step) + "%");
}

TEST_F(SharedDialogs, ProgressPastTheTotalKeepsTheBarFull) {
  std::vector<Shown> shown = RunSteps(host, 4, 6);
  ASSERT_EQ(shown.size(), 6u);
  // Step 5 of 4 is 125 percent. The text goes on counting past the total, while the bar stops at
  // the end of its range, 100.
  EXPECT_EQ(shown[4].text, "125%");
  EXPECT_EQ(shown[5].text, "150%");
  EXPECT_EQ(shown[4].bar, 100);
  EXPECT_EQ(shown[5].bar, 100);
}

TEST_F(SharedDialogs, ProgressWithATotalBelowOneCountsAsOne) {
  // A total of 0 cannot serve as a divisor. Counted as 1, it gives 100% after the first step and
  // 200% after the second.
  std::vector<Shown> shown = RunSteps(host, 0, 2);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "100%");
  EXPECT_EQ(shown[1].text, "200%");
}

TEST_F(SharedDialogs, ProgressWindowStartsAsTheTemplateSays) {
  CProgressDlg progress;
  // Set before Create, so the window has to pick the message up while it is being made.
  progress.m_strMessage = "Reading top.gbr";
  ASSERT_TRUE(progress.Create(nullptr));
  HeadlessDialog* w = host.FindOpenDialog(res::IDD_PROGRESS);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->IsModal());
  EXPECT_TRUE(w->IsShown());
  EXPECT_EQ(w->GetCaption(), "Working, Please Wait...");
  EXPECT_EQ(w->GetText(res::IDC_PROGRESS_MESSAGE), "Reading top.gbr");
  EXPECT_EQ(w->State(res::IDC_PROGRESS_BAR)->low, 0);
  EXPECT_EQ(w->State(res::IDC_PROGRESS_BAR)->high, 100);
  EXPECT_EQ(w->GetPos(res::IDC_PROGRESS_BAR), 0);
  EXPECT_EQ(w->State(res::IDC_PROGRESS_CANCEL)->bitmap, res::IDB_CANCEL);
  EXPECT_EQ(w->State(res::IDC_PROGRESS_PICTURE)->bitmap, res::IDB_PROGRESS);
  // The flag has to be true from the start, or a loop that polls it would not do its first unit of
  // work.
  EXPECT_TRUE(progress.m_bContinue);
  EXPECT_TRUE(w->MissingControls().empty());
  progress.SetMessage("Reading bottom.gbr");
  EXPECT_EQ(w->GetText(res::IDC_PROGRESS_MESSAGE), "Reading bottom.gbr");
  // A message set directly goes to the window with the next step.
  progress.m_strMessage = "Reading drill.drl";
  progress.StepProgress();
  EXPECT_EQ(w->GetText(res::IDC_PROGRESS_MESSAGE), "Reading drill.drl");
}

TEST_F(SharedDialogs, ProgressCaptionComesFromTheStringTable) {
  // This constructor takes the string id of the caption, where the other tests use the default.
  CProgressDlg progress(res::IDS_WORKING);
  ASSERT_TRUE(progress.Create(nullptr));
  EXPECT_EQ(host.FindOpenDialog(res::IDD_PROGRESS)->GetCaption(), "Working, Please Wait...");
  EXPECT_EQ(ui::LoadResString(res::IDS_WORKING), "Working, Please Wait...");
  // An id with no entry in the table gives an empty string.
  EXPECT_EQ(ui::LoadResString(59999), "");
}

TEST_F(SharedDialogs, CancelAtStepNEndsTheLoopThatPollsTheFlag) {
  for (int n : {1, 3, 7}) {
    int done = 0;
    {
      // The inner scope ends the object's life before the last check of the pass, which expects
      // its window to be gone.
      CProgressDlg progress;
      progress.m_nTotal = 10;
      progress.Create(nullptr);
      // All passes share one host, so n has to count from this call. When n is 3 the host has
      // already pumped once, and the click must still arrive in the third step of this pass.
      host.ClickAtPump(n, res::IDD_PROGRESS, res::IDC_PROGRESS_CANCEL);
      // The flag is read before each unit. With n = 3 the click comes in while the third step
      // pumps, so three units are done and a fourth is not begun.
      for (int i = 0; i < 10 && progress.m_bContinue; ++i) {
        ++done;  // one unit of work
        progress.StepProgress();
      }
      EXPECT_FALSE(progress.m_bContinue);
      // The window stays until the object goes.
      EXPECT_NE(host.FindOpenDialog(res::IDD_PROGRESS), nullptr);
      // The step in which the click arrived still counts.
      EXPECT_EQ(progress.m_nCount, n);
    }
    EXPECT_EQ(done, n);
    EXPECT_EQ(host.FindOpenDialog(res::IDD_PROGRESS), nullptr);
  }
}

TEST_F(SharedDialogs, EscapeAndTheCloseBoxDoNothingToTheProgressWindow) {
  CProgressDlg progress;
  progress.Create(nullptr);
  HeadlessDialog* w = host.FindOpenDialog(res::IDD_PROGRESS);
  ASSERT_NE(w, nullptr);
  // None of these three may clear m_bContinue or destroy the window. Cancelling goes through the
  // window's own Cancel button.
  w->PressEscape();
  w->CloseBox();
  w->PressEnter();
  EXPECT_TRUE(progress.m_bContinue);
  EXPECT_TRUE(progress.HasWindow());
  // The same pointer as before shows that the window was kept, not closed and made again.
  EXPECT_EQ(host.FindOpenDialog(res::IDD_PROGRESS), w);
}

TEST_F(SharedDialogs, ProgressDisablesItsOwnerAndShowsTheWaitCursorWhileUp) {
  {
    CProgressDlg progress;
    // With no parent given, the main window is the owner that gets disabled.
    ASSERT_TRUE(progress.Create(nullptr));
    EXPECT_FALSE(host.mainWindowEnabled);
    // Remembers that this object did the disabling, which decides whether the owner is enabled
    // again at the end.
    EXPECT_TRUE(progress.m_bOwnerDisabled);
    EXPECT_EQ(host.waitCursorDepth, 1);
    progress.StepProgress();
    EXPECT_FALSE(host.mainWindowEnabled);
  }
  // Leaving the scope destroyed the object, and that alone gave back both the owner and the
  // cursor.
  EXPECT_TRUE(host.mainWindowEnabled);
  EXPECT_EQ(host.waitCursorDepth, 0);
}

TEST_F(SharedDialogs, ProgressOverADisabledOwnerLeavesItDisabled) {
  host.mainWindowEnabled = false;
  {
    CProgressDlg progress;
    ASSERT_TRUE(progress.Create(nullptr));
    // The owner was disabled before, so the object makes no claim on it and must not enable it
    // when it goes. The wait cursor is still given back.
    EXPECT_FALSE(progress.m_bOwnerDisabled);
  }
  EXPECT_FALSE(host.mainWindowEnabled);
  EXPECT_EQ(host.waitCursorDepth, 0);
}

TEST_F(SharedDialogs, ProgressOverADialogDisablesThatDialog) {
  CEditBoxAsk ask;
  // Both flags start at the opposite of what is expected, so a script that never ran would fail
  // the test.
  bool askEnabledDuring = true;
  bool askEnabledAfter = false;
  host.dialogScripts.push_back({res::IDD_EDITBOXASK, [&](HeadlessDialog& d) {
                                  {
                                    CProgressDlg progress;
                                    // The prompt is open at this point, and passing it as parent
                                    // makes it the owner in place of the main window.
                                    progress.Create(&ask);
                                    askEnabledDuring = d.windowEnabled;
                                  }
                                  // The inner scope has closed, so the progress object is gone
                                  // while the prompt is still open.
                                  askEnabledAfter = d.windowEnabled;
                                  d.Click(ui::IDOK);
                                }});
  EXPECT_EQ(ask.DoModal(), ui::IDOK);
  EXPECT_FALSE(askEnabledDuring);
  EXPECT_TRUE(askEnabledAfter);
  EXPECT_TRUE(host.mainWindowEnabled);
}

// A host that cannot make windows.
class NoWindowHost : public ui::HeadlessHost {
 public:
  // Only window creation is replaced. Pumps and wait cursors are still counted by the base class.
  std::unique_ptr<ui::DialogWindow> CreateDialogWindow(ui::CDialog&, const ui::DialogTemplate&, bool) override {
    return nullptr;
  }
};

TEST(ProgressWithoutWindow, CountsAndPumpsAndEnablesTheOwnerAgain) {
  NoWindowHost host;
  ui::SetHost(&host);
  {
    CProgressDlg progress;
    progress.m_nTotal = 2;
    EXPECT_FALSE(progress.Create(nullptr));
    // A failed Create must not leave the owner disabled, since no progress window is there to
    // finish the work.
    EXPECT_TRUE(host.mainWindowEnabled);
    EXPECT_FALSE(progress.m_bOwnerDisabled);
    EXPECT_TRUE(progress.StepProgress());
    EXPECT_TRUE(progress.StepProgress());
    EXPECT_EQ(progress.m_nCount, 2);
    // With no control to show it, the percentage can still be read from the member.
    EXPECT_EQ(progress.m_strPercent, "100%");
    EXPECT_EQ(host.pumpCount, 2);
    // There is no window to destroy, so the call reports false.
    EXPECT_FALSE(progress.DestroyWindow());
  }
  EXPECT_TRUE(host.mainWindowEnabled);
  EXPECT_EQ(host.waitCursorDepth, 0);
  // The host is a local variable, so the global pointer is cleared before it goes out of scope.
  // The progress object has ended earlier, while the host was still installed.
  ui::SetHost(nullptr);
}

// ---- the resource descriptions ----------------------------------------------

TEST(SharedDialogResources, EveryControlIsInsideItsDialogWithAUniqueId) {
  for (const ui::DialogTemplate* t : res::AllDialogs()) {
    // The set is new for each dialog, so an id may be used again in another one.
    std::set<int> ids;
    for (const ui::DialogItem& item : t->items) {
      // Items with the id -1 are left out of the check, so a dialog may hold several of them.
      if (item.id != -1) {
        // insert gives false in second when the id is already in the set.
        EXPECT_TRUE(ids.insert(item.id).second) << t->id << " repeats " << item.id;
      }
      EXPECT_GE(item.x, 0) << t->id << "/" << item.id;
      EXPECT_GE(item.y, 0) << t->id << "/" << item.id;
      EXPECT_LE(item.x + item.cx, t->cx) << t->id << "/" << item.id;
      EXPECT_LE(item.y + item.cy, t->cy) << t->id << "/" << item.id;
    }
    // Comparing addresses also catches two templates that share an id, because the lookup can
    // return only one of them.
    EXPECT_EQ(res::FindDialog(t->id), t);
  }
  EXPECT_EQ(res::FindDialog(1), nullptr);
}

TEST(SharedDialogResources, TemplatesHoldThePlacesAndTextsOfTheDialogs) {
  struct Item {
    unsigned dialog;
    int id;
    ui::ControlKind kind;
    const char* text;
    CRect place;  // x, y, x + cx, y + cy
  };
  using K = ui::ControlKind;
  // Places are written as edges, not as sizes: control 1004 at x 7 to 180 and y 25 to 33 is 173
  // wide and 8 high.
  const Item items[] = {
      {102, 1354, K::kStatic, "", CRect(9, 10, 179, 20)},
      {102, 1004, K::kStatic, " 0 %", CRect(7, 25, 180, 33)},
      {102, 1003, K::kProgress, "", CRect(15, 36, 169, 49)},
      {102, 2130, K::kPicture, "", CRect(6, 55, 181, 102)},
      {102, 1670, K::kPushButton, "&Cancel", CRect(63, 116, 124, 133)},
      {227, 1465, K::kEdit, "", CRect(5, 58, 165, 73)},
      {227, 1464, K::kStatic, "", CRect(5, 8, 165, 51)},
      {227, 2, K::kPushButton, "Cancel", CRect(90, 76, 150, 92)},
      {227, 1, K::kPushButton, "OK", CRect(20, 76, 80, 92)},
      {428, 1605, K::kFrame, "", CRect(65, 5, 82, 17)},
      {428, 1615, K::kFrame, "", CRect(125, 20, 142, 32)},
      {428, 1609, K::kFrame, "", CRect(5, 20, 22, 32)},
  };
  for (const Item& want : items) {
    const ui::DialogTemplate* t = res::FindDialog(want.dialog);
    ASSERT_NE(t, nullptr) << want.dialog;
    const ui::DialogItem* item = t->Find(want.id);
    // Stops the test before the null pointer would be used by the checks below.
    ASSERT_NE(item, nullptr) << want.dialog << "/" << want.id;
    EXPECT_EQ(item->kind, want.kind) << want.id;
    EXPECT_EQ(item->text, want.text) << want.id;
    EXPECT_EQ(CRect(item->x, item->y, item->x + item->cx, item->y + item->cy), want.place) << want.id;
  }
  const ui::DialogTemplate* progress = res::FindDialog(102);
  EXPECT_EQ(CSize(progress->cx, progress->cy), CSize(187, 138));
  EXPECT_FALSE(progress->style & ui::kCaption);
  const ui::DialogTemplate* ask = res::FindDialog(227);
  EXPECT_EQ(CSize(ask->cx, ask->cy), CSize(172, 97));
  EXPECT_TRUE(ask->style & ui::kCaption);
  EXPECT_EQ(ask->caption, "");
  EXPECT_EQ(ask->DefaultButton(), ui::IDOK);
  EXPECT_EQ(ask->items.front().id, res::IDC_EDITBOX_VALUE) << "the edit field is first in the tab order";
  const ui::DialogTemplate* color = res::FindDialog(428);
  EXPECT_EQ(CSize(color->cx, color->cy), CSize(147, 37));
  EXPECT_EQ(color->caption, "Select Color...");
  // The count equals the number of swatches, which leaves no room for a button. That is why Enter
  // does nothing in this dialog.
  EXPECT_EQ(color->items.size(), 14u);
}

}  // namespace
}  // namespace vorplex
