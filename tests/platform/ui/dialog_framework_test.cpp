// The dialog layer on the headless host: data exchange in both directions,
// the checks and their messages, radio groups, lists, handlers, Enter and
// Esc, nested dialogs, and runs that never block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/headless_dialog.h"
#include "resources/resource.h"

namespace vorplex::ui {
namespace {

// Drives whole dialogs without a screen or a user. A test queues a script on the HeadlessHost
// under a template id, then DoModal finds the template, fills the controls from the members and
// runs the script, which plays the user through HeadlessDialog. OK moves the controls back into
// the members, and the test checks these after DoModal returns, together with the host's record of
// dialogs and messages. The host and the resource lookup are global, so the fixture sets both
// before a test and resets them after it. The last tests check unit conversion, radio groups and
// message boxes without opening a dialog.
constexpr unsigned kFormDialog = 60001;
constexpr unsigned kInnerDialog = 60002;
// Carried by no template in TestTemplates, so a lookup falls through to the program's resources
// and has to fail there as well.
constexpr unsigned kUnknownDialog = 60099;

enum : int {
  kName = 100,
  kCount = 101,
  kSize = 102,
  kHoles = 103,
  kFlag = 104,
  kOption = 105,
  kUnitInch = 110,
  kUnitMm = 111,
  kZeroLead = 120,
  kZeroTrail = 121,
  kZeroNone = 122,
  kList = 130,
  kCombo = 131,
  kPick = 132,
  kMore = 140,
  kHidden = 141,
  kInnerValue = 200,
};

// A form dialog of every control kind, and a small dialog it opens.
std::vector<DialogTemplate>& TestTemplates() {
  // Built on the first call and kept for the whole run, because FindTestOrProgram hands out
  // pointers into this vector. Adding or removing templates later could leave such pointers
  // dangling.
  static std::vector<DialogTemplate> templates = [] {
    DialogTemplate form;
    form.id = kFormDialog;
    form.caption = "Form...";
    form.cx = 200;
    form.cy = 160;
    // The order of the items matters. The first focus goes to the first item with kTabStop, which
    // is kName because the static text has none. A radio group starts at a button with kGroup and
    // stops before the next item with kGroup, so the three zero buttons end at the list box, which
    // carries the flag too.
    form.items = {
        {ControlKind::kStatic, -1, "Name:", 5, 5, 40, 8, 0, 0},
        {ControlKind::kEdit, kName, "", 50, 5, 100, 12, kTabStop | kBorder, 0},
        {ControlKind::kEdit, kCount, "", 50, 20, 40, 12, kTabStop | kBorder, 0},
        {ControlKind::kEdit, kSize, "", 50, 35, 40, 12, kTabStop | kBorder, 0},
        {ControlKind::kEdit, kHoles, "", 50, 50, 40, 12, kTabStop | kBorder, 0},
        {ControlKind::kCheckBox, kFlag, "&Flag", 100, 20, 50, 10, kTabStop, 0},
        {ControlKind::kCheckBox, kOption, "&Option", 150, 20, 45, 10, kTabStop, 0},
        {ControlKind::kRadioButton, kUnitInch, "Inch", 5, 70, 40, 10, kGroup | kTabStop, 0},
        {ControlKind::kRadioButton, kUnitMm, "mm", 50, 70, 40, 10, 0, 0},
        {ControlKind::kRadioButton, kZeroLead, "Leading", 5, 85, 40, 10, kGroup | kTabStop, 0},
        {ControlKind::kRadioButton, kZeroTrail, "Trailing", 50, 85, 40, 10, 0, 0},
        {ControlKind::kRadioButton, kZeroNone, "None", 95, 85, 40, 10, 0, 0},
        {ControlKind::kListBox, kList, "", 5, 100, 60, 40, kGroup | kTabStop | kSort | kNotify, 0},
        {ControlKind::kComboBox, kCombo, "", 70, 100, 60, 40, kTabStop, 0},
        {ControlKind::kComboBox, kPick, "", 135, 100, 60, 40, kTabStop | kDropDownList, 0},
        {ControlKind::kPushButton, kMore, "&More...", 5, 140, 50, 14, kTabStop, 0},
        {ControlKind::kPushButton, kHidden, "Hidden", 60, 140, 30, 14, kHidden, 0},
        {ControlKind::kPushButton, IDOK, "OK", 95, 140, 50, 14, kTabStop | kDefault, 0},
        {ControlKind::kPushButton, IDCANCEL, "Cancel", 145, 140, 50, 14, kTabStop, 0},
    };
    DialogTemplate inner;
    inner.id = kInnerDialog;
    inner.caption = "Inner...";
    inner.cx = 100;
    inner.cy = 40;
    inner.items = {
        {ControlKind::kEdit, kInnerValue, "", 5, 5, 90, 12, kTabStop, 0},
        {ControlKind::kPushButton, IDOK, "OK", 5, 22, 40, 14, kTabStop, 0},
        {ControlKind::kPushButton, IDCANCEL, "Cancel", 50, 22, 40, 14, kTabStop, 0},
    };
    return std::vector<DialogTemplate>{form, inner};
  }();
  return templates;
}

// Searches the test templates before the program's own, so both can be opened while this lookup is
// installed. A pointer to a test template refers to the static table and must not be freed.
const DialogTemplate* FindTestOrProgram(unsigned id) {
  for (const DialogTemplate& t : TestTemplates()) {
    if (t.id == id) return &t;
  }
  return res::FindDialog(id);
}

class CInnerDialog : public CDialog {
 public:
  CInnerDialog() : CDialog(kInnerDialog) {}
  int m_nValue = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    // The exchange stores the typed number in m_nValue and the check then reads it from there, so
    // the two calls must keep this order. Typing 5 stores 5, which then fails against 10 to 999.
    DDX_Text(pDX, kInnerValue, m_nValue);
    DDV_MinMaxInt(pDX, m_nValue, 10, 999);
  }
};

class CFormDialog : public CDialog {
 public:
  CFormDialog() : CDialog(kFormDialog) {
    // Opens a second modal dialog from inside a handler of the first. The counter goes up before
    // DoModal, so cancelled runs are counted too, while m_nInner changes only when the inner
    // dialog ends with IDOK.
    OnClicked(kMore, [this] {
      CInnerDialog inner;
      inner.m_nValue = m_nInner;
      ++m_nMoreClicks;
      if (inner.DoModal() == IDOK) m_nInner = inner.m_nValue;
    });
    // EndDialog closes the dialog directly rather than by way of the OK button, so the handler has
    // to fetch the control values itself, and it does so before ending the dialog.
    OnControl(kList, ControlEvent::kDoubleClicked, [this] {
      UpdateData(true);
      EndDialog(IDOK);
    });
  }
  std::string m_strName = "first";
  int m_nCount = 3;
  double m_dSize = 2.5;
  unsigned m_nHoles = 7;
  // One int and one bool member, so that DDX_Check is exercised with both types.
  int m_bFlag = 1;
  bool m_bOption = false;
  // A radio member holds the zero-based place of the checked button within its group. Here 1 means
  // kUnitMm, and the 2 in m_nZero means kZeroNone.
  int m_nUnits = 1;
  int m_nZero = 2;
  // Stands for no selection; a chosen row gives its index from 0 up.
  int m_nListIndex = -1;
  std::string m_strListItem;
  std::string m_strCombo = "typed";
  std::string m_strPick = "beta";
  int m_nInner = 50;
  int m_nMoreClicks = 0;

 protected:
  bool OnInitDialog() override {
    DialogWindow* w = Window();
    // The lists are filled before the base class call, because the members reach the controls
    // after this point and m_strPick can only select an item that is already there. The fruit
    // names are deliberately out of order, so the kSort flag of kList has something to do.
    for (const char* item : {"pear", "Apple", "fig"}) w->AddString(kList, item);
    for (const char* item : {"one", "two"}) w->AddString(kCombo, item);
    for (const char* item : {"alpha", "beta", "gamma"}) w->AddString(kPick, item);
    return CDialog::OnInitDialog();
  }
  void DoDataExchange(CDataExchange* pDX) override {
    // The same calls serve both directions: they fill the controls when the dialog opens and the
    // members on OK. Each check comes right after the exchange of its own member, so that a
    // failure concerns the control just read and the focus can be put there.
    DDX_Text(pDX, kName, m_strName);
    DDV_MaxChars(pDX, m_strName, 8);
    DDX_Text(pDX, kCount, m_nCount);
    DDV_MinMaxInt(pDX, m_nCount, 1, 6);
    DDX_Text(pDX, kSize, m_dSize);
    DDV_MinMaxDouble(pDX, m_dSize, 0.0001, 25.4);
    DDX_Text(pDX, kHoles, m_nHoles);
    DDX_Check(pDX, kFlag, m_bFlag);
    DDX_Check(pDX, kOption, m_bOption);
    DDX_Radio(pDX, kUnitInch, m_nUnits);
    DDX_Radio(pDX, kZeroLead, m_nZero);
    // Two members share one list box, one taking the index and the other the text. Selecting the
    // last row gives 2 and "pear".
    DDX_LBIndex(pDX, kList, m_nListIndex);
    DDX_LBString(pDX, kList, m_strListItem);
    DDX_CBString(pDX, kCombo, m_strCombo);
    DDX_CBString(pDX, kPick, m_strPick);
  }
};

class DialogFramework : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallResources(ResourceSource{&FindTestOrProgram, &res::FindString});
    SetHost(&host);
  }
  void TearDown() override {
    // The host is a member of the fixture and is destroyed after TearDown, so the global pointer
    // is cleared while the object still exists. The next call replaces the test lookup with the
    // program's own.
    SetHost(nullptr);
    res::InstallResources();
  }
  // Runs `dialog` with one script and returns its result.
  int Run(CDialog& dialog, std::function<void(HeadlessDialog&)> act) {
    host.dialogScripts.push_back({dialog.GetTemplateId(), std::move(act)});
    return dialog.DoModal();
  }
  HeadlessHost host;
};

TEST_F(DialogFramework, MembersReachTheControlsWhenTheDialogOpens) {
  CFormDialog dlg;
  int result = Run(dlg, [](HeadlessDialog& d) {
    EXPECT_EQ(d.GetText(kName), "first");
    EXPECT_EQ(d.GetText(kCount), "3");
    EXPECT_EQ(d.GetText(kSize), "2.5");
    EXPECT_EQ(d.GetText(kHoles), "7");
    EXPECT_EQ(d.GetCheck(kFlag), 1);
    EXPECT_EQ(d.GetCheck(kOption), 0);
    // With m_nUnits at 1 and m_nZero at 2, the second button of the first group and the third of
    // the second group are checked, and the others in both groups are clear.
    EXPECT_EQ(d.GetCheck(kUnitInch), 0);
    EXPECT_EQ(d.GetCheck(kUnitMm), 1);
    EXPECT_EQ(d.GetCheck(kZeroLead), 0);
    EXPECT_EQ(d.GetCheck(kZeroTrail), 0);
    EXPECT_EQ(d.GetCheck(kZeroNone), 1);
    // A plain combo box can show a text that is not among its items. The drop-down list kPick
    // instead shows "beta" by selecting it, at index 1 of alpha, beta and gamma.
    EXPECT_EQ(d.GetText(kCombo), "typed");
    EXPECT_EQ(d.GetCurSel(kPick), 1);
    EXPECT_EQ(d.GetText(kPick), "beta");
    // The sorted list keeps its items in order, ignoring case.
    ASSERT_EQ(d.GetCount(kList), 3);
    EXPECT_EQ(d.GetItemText(kList, 0), "Apple");
    EXPECT_EQ(d.GetItemText(kList, 1), "fig");
    EXPECT_EQ(d.GetItemText(kList, 2), "pear");
    // The focus starts on the first control of the tab order.
    EXPECT_EQ(d.GetFocus(), kName);
    EXPECT_EQ(d.GetCaption(), "Form...");
    d.PressEscape();
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(host.Messages().empty());
}

TEST_F(DialogFramework, OkMovesEveryControlIntoItsMember) {
  CFormDialog dlg;
  int result = Run(dlg, [](HeadlessDialog& d) {
    EXPECT_TRUE(d.Type(kName, "second"));
    // Number fields accept more than bare digits: blanks around the 6, an exponent and a leading
    // plus sign. The value 1e-4 equals the lower bound of 0.0001, so it also shows that this bound
    // belongs to the range.
    EXPECT_TRUE(d.Type(kCount, " 6 "));
    EXPECT_TRUE(d.Type(kSize, "1e-4"));
    EXPECT_TRUE(d.Type(kHoles, "+12"));
    // A click toggles a check box, so kFlag goes from 1 to 0 and kOption from 0 to 1.
    EXPECT_TRUE(d.Click(kFlag));
    EXPECT_TRUE(d.Click(kOption));
    EXPECT_TRUE(d.Click(kUnitInch));
    EXPECT_TRUE(d.Click(kZeroTrail));
    // The index counts in sorted order, Apple, fig, pear. In the order of adding, index 2 would
    // have been "fig".
    EXPECT_TRUE(d.Select(kList, 2));
    EXPECT_TRUE(d.Select(kCombo, 1));
    EXPECT_TRUE(d.Select(kPick, 2));
    EXPECT_TRUE(d.Click(IDOK));
  });
  ASSERT_EQ(result, IDOK);
  EXPECT_EQ(dlg.m_strName, "second");
  EXPECT_EQ(dlg.m_nCount, 6);
  EXPECT_DOUBLE_EQ(dlg.m_dSize, 0.0001);
  EXPECT_EQ(dlg.m_nHoles, 12u);
  EXPECT_EQ(dlg.m_bFlag, 0);
  EXPECT_TRUE(dlg.m_bOption);
  EXPECT_EQ(dlg.m_nUnits, 0);
  EXPECT_EQ(dlg.m_nZero, 1);
  EXPECT_EQ(dlg.m_nListIndex, 2);
  EXPECT_EQ(dlg.m_strListItem, "pear");
  EXPECT_EQ(dlg.m_strCombo, "two");
  EXPECT_EQ(dlg.m_strPick, "gamma");
}

TEST_F(DialogFramework, CancelLeavesTheMembersAsTheCallerSetThem) {
  CFormDialog dlg;
  int result = Run(dlg, [](HeadlessDialog& d) {
    // These entries would all pass the checks, with 7 characters in the name and 5 lying within 1
    // to 6. The old values survive because Cancel copies nothing back, not because a check stopped
    // the exchange.
    d.Type(kName, "changed");
    d.Type(kCount, "5");
    d.Click(kFlag);
    d.Click(kZeroLead);
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(dlg.m_strName, "first");
  EXPECT_EQ(dlg.m_nCount, 3);
  EXPECT_EQ(dlg.m_bFlag, 1);
  EXPECT_EQ(dlg.m_nZero, 2);
}

// A bad value keeps the dialog open with the control's text, names the
// problem and puts the focus on the control; the member keeps its value.
struct BadValue {
  const char* name;
  int control;
  const char* typed;
  // Compared as a whole, so a change to a range in CFormDialog has to be repeated in the expected
  // text.
  const char* message;
};

class DialogBadValues : public DialogFramework, public ::testing::WithParamInterface<BadValue> {};

TEST_P(DialogBadValues, KeepTheDialogOpenAndLoseNothing) {
  const BadValue& bad = GetParam();
  CFormDialog dlg;
  // These start values would fail the expectations below, so a script that did not run cannot go
  // unnoticed.
  bool endedAfterBadOk = true;
  int focusAfterBadOk = 0;
  std::string textAfterBadOk;
  int result = Run(dlg, [&](HeadlessDialog& d) {
    // Sets a valid name so that only the field under test is wrong. When the name itself is under
    // test, the next line overwrites it.
    d.Type(kName, "kept");
    ASSERT_TRUE(d.Type(bad.control, bad.typed));
    d.Click(IDOK);
    // The state just after the refused OK is copied out here, because the Cancel that follows ends
    // the dialog and the test looks at these values only after DoModal has returned.
    endedAfterBadOk = d.Ended();
    focusAfterBadOk = d.GetFocus();
    textAfterBadOk = d.GetText(bad.control);
    d.Click(IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_FALSE(endedAfterBadOk);
  EXPECT_EQ(focusAfterBadOk, bad.control);
  EXPECT_EQ(textAfterBadOk, bad.typed);
  ASSERT_EQ(host.Messages().size(), 1u);
  EXPECT_EQ(host.Messages()[0], bad.message);
  EXPECT_EQ(host.shown.back().type, static_cast<unsigned>(MB_ICONEXCLAMATION));
  // A text that is no number never reaches its member.
  if (bad.control == kHoles) {
    EXPECT_EQ(dlg.m_nHoles, 7u);
  }
  // The message tells unreadable text from a value out of range. Only the first leaves the member
  // alone: a 7 can be read, so it is already in m_nCount when the range check, which is given that
  // member, rejects it.
  if (bad.control == kCount && std::string(bad.message) == "Please enter an integer.") {
    EXPECT_EQ(dlg.m_nCount, 3);
  }
  if (bad.control == kSize && std::string(bad.message) == "Please enter a number.") {
    EXPECT_DOUBLE_EQ(dlg.m_dSize, 2.5);
  }
}

// Each case breaks one rule of CFormDialog. 99999999999 has only digits but exceeds a 32-bit int,
// so it counts as no integer. The C library's strtod reads nan and inf as numbers, so parsing
// alone would not refuse them. 0 and 7 lie just outside 1 to 6, and "ninechars" has 9 characters
// where 8 are allowed. The names become parts of test names, so they must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Messages, DialogBadValues,
    ::testing::Values(BadValue{"EmptyInteger", kCount, "", "Please enter an integer."},
                      BadValue{"IntegerWithLetters", kCount, "12abc", "Please enter an integer."},
                      BadValue{"IntegerWithDecimals", kCount, "1.5", "Please enter an integer."},
                      BadValue{"IntegerTooLong", kCount, "99999999999", "Please enter an integer."},
                      BadValue{"IntegerBelowRange", kCount, "0", "Please enter an integer between 1 and 6."},
                      BadValue{"IntegerAboveRange", kCount, "7", "Please enter an integer between 1 and 6."},
                      BadValue{"NumberWithComma", kSize, "1,5", "Please enter a number."},
                      BadValue{"NumberNotANumber", kSize, "nan", "Please enter a number."},
                      BadValue{"NumberInfinite", kSize, "inf", "Please enter a number."},
                      BadValue{"NumberAboveRange", kSize, "25.5", "Please enter a number between 0.0001 and 25.4."},
                      BadValue{"NumberZero", kSize, "0", "Please enter a number between 0.0001 and 25.4."},
                      BadValue{"NegativeCount", kHoles, "-1", "Please enter a positive integer."},
                      BadValue{"NameTooLong", kName, "ninechars", "Enter no more than 8 characters."}),
    [](const ::testing::TestParamInfo<BadValue>& info) { return std::string(info.param.name); });

TEST_F(DialogFramework, RangeBoundsAreAccepted) {
  // Both ends of 1 to 6 are tried, each in a new dialog so that the rounds share no member values.
  // The size uses its upper bound of 25.4.
  for (const char* typed : {"1", "6"}) {
    CFormDialog dlg;
    int result = Run(dlg, [&](HeadlessDialog& d) {
      d.Type(kCount, typed);
      d.Type(kSize, "25.4");
      d.Click(IDOK);
    });
    EXPECT_EQ(result, IDOK) << typed;
    EXPECT_EQ(dlg.m_nCount, std::stoi(typed));
    EXPECT_DOUBLE_EQ(dlg.m_dSize, 25.4);
  }
  EXPECT_TRUE(host.Messages().empty());
}

TEST_F(DialogFramework, AFixedValueIsAcceptedOnTheNextOk) {
  CFormDialog dlg;
  int result = Run(dlg, [](HeadlessDialog& d) {
    // The 9 is refused and the dialog stays open, then 4 passes. The single message shows that the
    // second OK checks the new text and does not repeat the earlier failure.
    d.Type(kCount, "9");
    d.Click(IDOK);
    ASSERT_FALSE(d.Ended());
    d.Type(kCount, "4");
    d.Click(IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dlg.m_nCount, 4);
  EXPECT_EQ(host.Messages().size(), 1u);
}

TEST_F(DialogFramework, EnterPressesTheDefaultButtonAndEscapeCancels) {
  {
    CFormDialog dlg;
    // The focus is still on the name field when Enter is pressed, so the key works from an edit
    // control. The stored name shows that it goes through the same exchange as a click on OK.
    EXPECT_EQ(Run(dlg, [](HeadlessDialog& d) {
                d.Type(kName, "enter");
                d.PressEnter();
              }),
              IDOK);
    EXPECT_EQ(dlg.m_strName, "enter");
  }
  {
    CFormDialog dlg;
    EXPECT_EQ(Run(dlg, [](HeadlessDialog& d) {
                d.Type(kName, "escape");
                d.PressEscape();
              }),
              IDCANCEL);
    EXPECT_EQ(dlg.m_strName, "first");
  }
  {
    CFormDialog dlg;
    // Closing the window by its box gives the same result as Cancel.
    EXPECT_EQ(Run(dlg, [](HeadlessDialog& d) { d.CloseBox(); }), IDCANCEL);
  }
}

TEST_F(DialogFramework, DisabledAndHiddenControlsTakeNoInput) {
  CFormDialog dlg;
  int result = Run(dlg, [&](HeadlessDialog& d) {
    EXPECT_FALSE(d.Click(kHidden));
    EXPECT_FALSE(d.IsVisible(kHidden));
    // dlg and d act on the same open dialog: the program's side changes a control through dlg, and
    // the user's side sees the effect through d.
    dlg.EnableDlgItem(kMore, false);
    EXPECT_FALSE(d.IsEnabled(kMore));
    EXPECT_FALSE(d.Click(kMore));
    dlg.EnableDlgItem(IDOK, false);
    d.PressEnter();  // the default button is disabled
    EXPECT_FALSE(d.Ended());
    dlg.EnableDlgItem(kMore, true);
    // No script is queued for the inner dialog, so the host cancels it at once. The counter ends
    // at 1, which shows that the refused click before did not reach the handler.
    EXPECT_TRUE(d.Click(kMore));
    dlg.ShowDlgItem(kHidden, true);
    EXPECT_TRUE(d.IsVisible(kHidden));
    // Typing goes only to text fields, clicks only to buttons.
    EXPECT_FALSE(d.Type(kFlag, "x"));
    EXPECT_FALSE(d.Click(kName));
    // Three items have the indexes 0 to 2, so 3 is out of range.
    EXPECT_FALSE(d.Select(kList, 3));
    d.PressEscape();
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(dlg.m_nMoreClicks, 1);
}

TEST_F(DialogFramework, AHandlerRunsANestedDialogWithItsOwnScript) {
  CFormDialog dlg;
  // Scripts are matched by template id, and those with the same id are used in the order they were
  // queued. This one waits inside Click(kMore) until the inner dialog has ended, then goes on.
  host.dialogScripts.push_back({kFormDialog, [](HeadlessDialog& d) {
                                  d.Click(kMore);  // inner dialog: bad value, then fixed
                                  d.Click(kMore);  // inner dialog: Cancel
                                  d.Click(IDOK);
                                }});
  host.dialogScripts.push_back({kInnerDialog, [](HeadlessDialog& d) {
                                  EXPECT_EQ(d.GetText(kInnerValue), "50");
                                  // 5 is below the minimum of 10, so the first OK leaves the inner
                                  // dialog open with one message, and 120 then passes.
                                  d.Type(kInnerValue, "5");
                                  d.Click(IDOK);
                                  EXPECT_FALSE(d.Ended());
                                  d.Type(kInnerValue, "120");
                                  d.Click(IDOK);
                                }});
  host.dialogScripts.push_back({kInnerDialog, [](HeadlessDialog& d) {
                                  EXPECT_EQ(d.GetText(kInnerValue), "120");
                                  // 300 is within the range, so Cancel alone keeps it out of
                                  // m_nInner, which stays at 120.
                                  d.Type(kInnerValue, "300");
                                  d.Click(IDCANCEL);
                                }});
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_nMoreClicks, 2);
  EXPECT_EQ(dlg.m_nInner, 120);
  EXPECT_EQ(host.Messages(), std::vector<std::string>{"Please enter an integer between 10 and 999."});
  // Runs are recorded in the order the dialogs open, so the form is at index 0 although it ends
  // last.
  ASSERT_EQ(host.dialogs.size(), 3u);
  EXPECT_EQ(host.dialogs[0].templateId, kFormDialog);
  EXPECT_EQ(host.dialogs[1].result, IDOK);
  EXPECT_EQ(host.dialogs[2].result, IDCANCEL);
  EXPECT_TRUE(host.dialogScripts.empty());
  EXPECT_TRUE(host.openDialogs.empty());
}

TEST_F(DialogFramework, ADoubleClickHandlerCanEndTheDialog) {
  CFormDialog dlg;
  // The double click selects row 0 of the sorted list before the handler reads it. IDOK comes from
  // the handler's EndDialog, as no button is pressed.
  EXPECT_EQ(Run(dlg, [](HeadlessDialog& d) { d.DoubleClick(kList, 0); }), IDOK);
  EXPECT_EQ(dlg.m_strListItem, "Apple");
  EXPECT_EQ(dlg.m_nListIndex, 0);
}

TEST_F(DialogFramework, ListEditsKeepTheSelectionOnItsItem) {
  CFormDialog dlg;
  Run(dlg, [](HeadlessDialog& d) {
    // The combo box starts as one, two with index 1 selected. Inserting "zero" in front moves the
    // selection to 2, and deleting it moves it back to 1. Deleting the selected item leaves -1.
    // InsertString returns the new index and DeleteString the number of items left, while both
    // return -1 for an index outside the list.
    d.Select(kCombo, 1);  // "two"
    EXPECT_EQ(d.InsertString(kCombo, 0, "zero"), 0);
    EXPECT_EQ(d.GetCurSel(kCombo), 2);
    EXPECT_EQ(d.DeleteString(kCombo, 0), 2);
    EXPECT_EQ(d.GetCurSel(kCombo), 1);
    EXPECT_EQ(d.DeleteString(kCombo, 1), 1);
    EXPECT_EQ(d.GetCurSel(kCombo), -1);
    EXPECT_EQ(d.DeleteString(kCombo, 5), -1);
    EXPECT_EQ(d.InsertString(kCombo, 9, "far"), -1);
    d.ResetContent(kList);
    EXPECT_EQ(d.GetCount(kList), 0);
    EXPECT_EQ(d.GetCurSel(kList), -1);
    d.PressEscape();
  });
}

TEST_F(DialogFramework, ADialogWithoutAScriptIsCancelledAndNeverBlocks) {
  CFormDialog dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(host.dialogs.size(), 1u);
  // The usual Cancel handling was enough to end the dialog, so the host did not have to force it.
  EXPECT_FALSE(host.dialogs[0].forced);
}

class CStubbornDialog : public CDialog {
 public:
  CStubbornDialog() : CDialog(kInnerDialog) {}

 protected:
  // Leaves out the base class call that would end the dialog, so Escape has no effect and the host
  // must end the run itself.
  void OnCancel() override {}
};

TEST_F(DialogFramework, ADialogThatRefusesCancelIsEndedByTheHost) {
  CStubbornDialog dlg;
  EXPECT_EQ(Run(dlg, [](HeadlessDialog& d) { d.PressEscape(); }), IDCANCEL);
  ASSERT_EQ(host.dialogs.size(), 1u);
  EXPECT_TRUE(host.dialogs[0].forced);
}

TEST_F(DialogFramework, AnUnknownTemplateGivesMinusOne) {
  CDialog dlg(kUnknownDialog);
  EXPECT_EQ(dlg.DoModal(), -1);
  // A modeless dialog reports the same failure as false, and neither attempt leaves a record on
  // the host.
  EXPECT_FALSE(dlg.CreateModeless(nullptr));
  EXPECT_TRUE(host.dialogs.empty());
}

TEST_F(DialogFramework, ControlsTheTemplateLacksAreReported) {
  CDialog dlg(kInnerDialog);
  std::vector<int> missing;
  Run(dlg, [&](HeadlessDialog& d) {
    // A missing id does no harm to the run: the write has no effect and the read gives an empty
    // text. Both calls use 4711, yet it is reported once.
    dlg.SetDlgItemText(4711, "nowhere");
    EXPECT_EQ(dlg.GetDlgItemText(4711), "");
    missing = d.MissingControls();
    d.PressEscape();
  });
  EXPECT_EQ(missing, std::vector<int>{4711});
}

TEST_F(DialogFramework, ControlRectanglesAreTheTemplatePlacesInPixels) {
  CFormDialog dlg;
  Run(dlg, [&](HeadlessDialog& d) {
    const DialogItem* item = dlg.GetTemplate()->Find(kList);
    ASSERT_NE(item, nullptr);
    // The template stores a width and height, while CRect takes right and bottom, hence the sums.
    // The list at 5, 100 with size 60 by 40 becomes 5, 100, 65, 140, and the host doubles each
    // number to 10, 200, 130, 280.
    CRect expected = d.MapDialogRect(CRect(item->x, item->y, item->x + item->cx, item->y + item->cy));
    EXPECT_EQ(d.GetControlRect(kList), expected);
    EXPECT_EQ(expected, CRect(10, 200, 130, 280));
    d.PressEscape();
  });
}

// Horizontal values are multiplied by the base width and divided by 4, vertical ones by the base
// height and divided by 8. Results round to the nearest pixel, with halves going away from zero: 5
// * 6 / 4 is 7.5 and gives 8, and -3 * 6 / 4 is -4.5 and gives -5.
TEST(DialogUnits, ScaleByAQuarterAndAnEighthOfTheBaseUnits) {
  // The base units of an 8-point dialog font of 6 x 13 pixels.
  EXPECT_EQ(DialogUnitsToPixels(CRect(5, 8, 165, 51), 6, 13), CRect(8, 13, 248, 83));
  EXPECT_EQ(DialogUnitsToPixels(CRect(0, 0, 4, 8), 8, 16), CRect(0, 0, 8, 16));
  EXPECT_EQ(DialogUnitsToPixels(CRect(-3, -5, 1, 1), 6, 13), CRect(-5, -8, 2, 2));
}

TEST(RadioGroups, RunFromTheirFirstButtonToTheNextGroup) {
  const DialogTemplate& form = TestTemplates()[0];
  EXPECT_EQ(form.RadioGroup(kUnitInch), (std::vector<int>{kUnitInch, kUnitMm}));
  EXPECT_EQ(form.RadioGroup(kZeroLead), (std::vector<int>{kZeroLead, kZeroTrail, kZeroNone}));
  // Starting in the middle of a group gives only the buttons from there on, so callers who want
  // the whole group must pass its first button.
  EXPECT_EQ(form.RadioGroup(kZeroTrail), (std::vector<int>{kZeroTrail, kZeroNone}));
  // A check box and a static text are no radio buttons, so they give an empty group.
  EXPECT_TRUE(form.RadioGroup(kFlag).empty());
  EXPECT_TRUE(form.RadioGroup(-1).empty());
  EXPECT_EQ(form.DefaultButton(), IDOK);
}

TEST(HeadlessMessages, NeverBlockAndAnswerWithTheDefaultButton) {
  HeadlessHost host;
  SetHost(&host);
  struct Case {
    unsigned type;
    int answer;
  };
  // With no answer queued, the result is the button that Enter would press: the first one, or the
  // second with MB_DEFBUTTON2. An icon flag alone leaves the style at MB_OK, which is 0.
  const Case cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO | MB_ICONQUESTION, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL, IDYES},
      {MB_ICONINFORMATION, IDOK},
  };
  for (const Case& c : cases) EXPECT_EQ(AfxMessageBox("question", c.type), c.answer) << c.type;
  // Queued answers are used up in order before the defaults apply again, so the third question
  // gets IDYES.
  host.messageAnswers = {IDNO, IDCANCEL};
  EXPECT_EQ(AfxMessageBox("Do you wish to abort?", MB_YESNO), IDNO);
  EXPECT_EQ(AfxMessageBox("PLEASE NOTE:\nsecond", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(AfxMessageBox("third", MB_YESNO), IDYES);
  ASSERT_EQ(host.shown.size(), std::size(cases) + 3);
  // The first queued question follows the table's entries directly, so one further on is the
  // second, with its line break kept.
  EXPECT_EQ(host.shown[std::size(cases) + 1].text, "PLEASE NOTE:\nsecond");
  EXPECT_EQ(host.shown[std::size(cases) + 1].caption, "Vorplex");
  // The host is a local object, so the global pointer must be cleared before it goes out of scope.
  SetHost(nullptr);
  // With no host installed the default host answers as well.
  EXPECT_EQ(AfxMessageBox("nobody listens", MB_YESNO), IDYES);
}

}  // namespace
}  // namespace vorplex::ui
