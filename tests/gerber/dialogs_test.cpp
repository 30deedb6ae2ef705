// The number format settings dialog and the undefined-aperture notice, run headless.
#include <gtest/gtest.h>

#include "gerber/gerbsetting.h"
#include "gerber/reader/numformat.h"
#include "gerber/undefined.h"
#include "platform/ui/headless_dialog.h"
#include "platform/ui/uihost.h"
#include "resources/resource.h"

using namespace vorplex;
using ui::ControlKind;
using ui::DialogItem;
using ui::DialogTemplate;

namespace {

// The two templates as the dialogs expect them: settings (144) and the
// undefined-aperture notice (179).
const DialogTemplate* TestDialog(unsigned id) {
  // Both templates are function-local statics filled by a lambda on the first call, so the
  // pointers returned here stay valid for later calls.
  static const DialogTemplate settings = [] {
    DialogTemplate t;
    t.id = 144;
    t.caption = "Settings...";
    t.cx = 200;
    t.cy = 120;
    // Adds kTabStop to every control. kGroup opens each radio set, so 1082-1083, 1076-1077 and
    // 1084-1086 switch independently; without it a click in one set could clear another.
    auto add = [&](ControlKind k, int id, const char* text, unsigned style = 0) {
      DialogItem i;
      i.kind = k;
      i.id = id;
      i.text = text;
      i.style = style | ui::kTabStop;
      t.items.push_back(i);
    };
    add(ControlKind::kEdit, 1042, "");
    add(ControlKind::kEdit, 1043, "");
    add(ControlKind::kRadioButton, 1082, "Absolute", ui::kGroup);
    add(ControlKind::kRadioButton, 1083, "Incremental");
    add(ControlKind::kRadioButton, 1076, "English (In.)", ui::kGroup);
    add(ControlKind::kRadioButton, 1077, "Metric (mm)");
    add(ControlKind::kRadioButton, 1084, "Leading", ui::kGroup);
    add(ControlKind::kRadioButton, 1085, "Trailing");
    add(ControlKind::kRadioButton, 1086, "None");
    add(ControlKind::kPushButton, 1, "OK", ui::kGroup | ui::kDefault | ui::kOwnerDraw);
    add(ControlKind::kPushButton, 2, "Cancel", ui::kOwnerDraw);
    return t;
  }();
  static const DialogTemplate undefined = [] {
    DialogTemplate t;
    t.id = 179;
    t.caption = "Undefined Apertures Found...";
    DialogItem msg;
    msg.kind = ControlKind::kStatic;
    msg.id = 1244;
    t.items.push_back(msg);
    DialogItem ok;
    ok.kind = ControlKind::kPushButton;
    ok.id = 1;
    ok.text = "OK";
    ok.style = ui::kDefault | ui::kTabStop;
    t.items.push_back(ok);
    return t;
  }();
  // Ids other than the two built here go to the program's own table.
  if (id == 144) return &settings;
  if (id == 179) return &undefined;
  return res::FindDialog(id);
}

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the dialog lookup is replaced; strings still come from res::FindString.
    ui::InstallResources(ui::ResourceSource{&TestDialog, &res::FindString});
    ui::SetHost(&host_);
  }
  void TearDown() override {
    // The host pointer is cleared while host_ still exists, and the program's resources are put
    // back for the tests that follow.
    ui::SetHost(nullptr);
    res::InstallResources();
  }
  ui::HeadlessHost host_;
};

struct DigitCase {
  const char* lead;
  const char* trail;
  bool accepted;
};

class DigitCounts : public Dialogs, public ::testing::WithParamInterface<DigitCase> {};

// The script types both counts and presses OK. A rejected OK leaves the dialog open, and once the
// script has run out DoModal gives IDCANCEL although nothing clicked Cancel.
TEST_P(DigitCounts, Range) {
  const DigitCase c = GetParam();
  bool endedOnOk = false;
  host_.dialogScripts.push_back({144, [&](ui::HeadlessDialog& d) {
                                   d.Type(1042, c.lead);
                                   d.Type(1043, c.trail);
                                   d.Click(ui::IDOK);
                                   // Read inside the script, while the dialog object is still
                                   // there to ask.
                                   endedOnOk = d.Ended();
                                 }});
  CGerbSetting dlg;
  int result = dlg.DoModal();
  EXPECT_EQ(endedOnOk, c.accepted) << c.lead << "." << c.trail;
  EXPECT_EQ(result, c.accepted ? ui::IDOK : ui::IDCANCEL);
  if (!c.accepted) {
    bool rangeMessage = false;
    // Other messages may have been shown too, so one match anywhere in the list is enough.
    for (const auto& s : host_.shown) rangeMessage |= s.text == "Please enter an integer between 1 and 6.";
    EXPECT_TRUE(rangeMessage);
  }
}

// Each rejected pair has one count just outside 1 to 6 and the other inside it, so a failure
// points at one field. The accepted pairs put both limits in both fields.
INSTANTIATE_TEST_SUITE_P(Settings, DigitCounts,
                         ::testing::Values(DigitCase{"0", "4", false}, DigitCase{"7", "4", false},
                                           DigitCase{"3", "0", false}, DigitCase{"3", "7", false},
                                           DigitCase{"1", "6", true}, DigitCase{"6", "1", true}));

// One button is picked from each radio set, each different from the default, so a set that is not
// read back shows up in the label.
TEST_F(Dialogs, OkReturnsTheFormatAndTheLabelFollows) {
  host_.dialogScripts.push_back({144, [](ui::HeadlessDialog& d) {
                                   d.Type(1042, "2");
                                   d.Type(1043, "5");
                                   d.Click(1083);
                                   d.Click(1077);
                                   d.Click(1085);
                                   d.Click(ui::IDOK);
                                 }});
  NumberFormat caller;
  CGerbSetting dlg;
  dlg.SetFormat(caller);
  ASSERT_EQ(dlg.DoModal(), ui::IDOK);
  caller = dlg.GetFormat();
  EXPECT_EQ(FormatNumberFormatLabel(caller), "2.5 Trailing Inc mm");
}

TEST_F(Dialogs, CancelLeavesTheCallerAlone) {
  host_.dialogScripts.push_back({144, [](ui::HeadlessDialog& d) {
                                   // The default format is loaded into the controls before the
                                   // script runs: the 3 of 3.4.
                                   EXPECT_EQ(d.GetText(1042), "3");
                                   EXPECT_TRUE(d.IsCentered());
                                   // Both buttons are owner-drawn, so each needs its bitmap by the
                                   // time the script looks.
                                   EXPECT_EQ(d.State(1)->bitmap, 303);
                                   EXPECT_EQ(d.State(2)->bitmap, 302);
                                   d.Type(1042, "5");
                                   d.Type(1043, "2");
                                   d.Click(1083);
                                   d.Click(1077);
                                   d.Click(1086);
                                   d.Click(ui::IDCANCEL);
                                 }});
  NumberFormat caller;
  CGerbSetting dlg;
  dlg.SetFormat(caller);
  // The format is taken over only on IDOK. The 5.2, incremental, metric and None entered above are
  // dropped, and the label still reads 3.4 Leading Abs Inch.
  if (dlg.DoModal() == ui::IDOK) caller = dlg.GetFormat();
  EXPECT_EQ(FormatNumberFormatLabel(caller), "3.4 Leading Abs Inch");
}

TEST_F(Dialogs, UndefinedApertureNoticeShowsItsMessage) {
  std::string shown;
  // The text is copied out during the script because the control belongs to the running dialog.
  host_.dialogScripts.push_back({179, [&](ui::HeadlessDialog& d) {
                                   shown = d.GetText(1244);
                                   d.Click(ui::IDOK);
                                 }});
  CUndefApt dlg;
  dlg.m_strMessage = "To Locate them, select button:  'Next Undefined'";
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(shown, "To Locate them, select button:  'Next Undefined'");
}

TEST(NumberFormatLabel, Cases) {
  NumberFormat f;
  EXPECT_EQ(FormatNumberFormatLabel(f), "3.4 Leading Abs Inch");
  f = {2, 5, 1, 1, 1};
  EXPECT_EQ(FormatNumberFormatLabel(f), "2.5 Trailing Inc mm");
  // Only the fifth value is non-zero among the three choices, which ties it to zero suppression: 0
  // reads Leading, 1 Trailing and 2 None.
  f = {6, 6, 0, 0, 2};
  EXPECT_EQ(FormatNumberFormatLabel(f), "6.6 None Abs Inch");
  EXPECT_STREQ(GerberFormatButtonText(0), "Gerber RS-274");
  EXPECT_STREQ(GerberFormatButtonText(1), "Gerber RS-274-X");
  EXPECT_STREQ(GerberFormatButtonText(2), "Gerber FIRE9000");
  // Three steps from 0 come back to 0, so the button cycles through the three formats.
  EXPECT_EQ(NextGerberFormat(NextGerberFormat(NextGerberFormat(0))), 0);
}

}  // namespace
