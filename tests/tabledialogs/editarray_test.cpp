// The Array dialog on the headless host: its spacing switch, the checks of
// its OK, the profile it keeps, its modify mode and the panel preview.
#include <gtest/gtest.h>

#include "dialogs/editarray.h"
#include "dialogs_fixture.h"
#include "platform/profile.h"
#include "resources/resource.h"

namespace dialogstest {
namespace {

using namespace vorplex;
using ui::HeadlessDialog;
namespace r = vorplex::res;

using EditArrayTest = DialogDocTest;

const int kDistanceControls[] = {r::IDC_ARRAY_COLDISTLABEL, r::IDC_ARRAY_ROWDISTLABEL, r::IDC_ARRAY_COLDISTANCE,
                                 r::IDC_ARRAY_ROWDISTANCE};
const int kGapControls[] = {r::IDC_ARRAY_COLGAPLABEL,   r::IDC_ARRAY_ROWGAPLABEL,   r::IDC_ARRAY_COLGAP,
                            r::IDC_ARRAY_ROWGAP,        r::IDC_ARRAY_COLIMAGELABEL, r::IDC_ARRAY_ROWIMAGELABEL,
                            r::IDC_ARRAY_COLIMAGE,      r::IDC_ARRAY_ROWIMAGE};

// Both groups are checked on each call, since a switch has to enable one and disable the other.
// The id is printed to tell which control failed.
void ExpectSpacing(HeadlessDialog& d, bool distance) {
  for (int id : kDistanceControls) EXPECT_EQ(d.IsEnabled(id), distance) << id;
  for (int id : kGapControls) EXPECT_EQ(d.IsEnabled(id), !distance) << id;
}

TEST_F(EditArrayTest, DistanceStepsGiveTheRecordAndTheGapsGoToTheProfile) {
  Script(r::IDD_EDITARRAY, [&](HeadlessDialog& d) {
    EXPECT_EQ(d.GetCaption(), "Array");
    EXPECT_TRUE(d.IsVisible(r::IDC_ARRAY_USESTEPREPEAT));
    EXPECT_EQ(d.GetText(r::IDC_ARRAY_COLGAP), "0.100");  // the profile's defaults
    EXPECT_EQ(d.GetText(r::IDC_ARRAY_ROWGAP), "0.100");
    EXPECT_EQ(d.GetText(r::IDC_ARRAY_COLIMAGE), "0.800");
    EXPECT_EQ(d.GetCheck(r::IDC_ARRAY_DISTANCE), 1);
    ExpectSpacing(d, true);
    EXPECT_FALSE(d.IsEnabled(r::IDC_ARRAY_PREVIEW));  // no panel preview installed
    d.Type(r::IDC_ARRAY_COLUMNS, "3");
    d.Type(r::IDC_ARRAY_ROWS, "2");
    d.Type(r::IDC_ARRAY_COLDISTANCE, "0.5");
    d.Type(r::IDC_ARRAY_ROWDISTANCE, "0.25");
    d.Click(r::IDC_ARRAY_USESTEPREPEAT);
    d.Click(ui::IDOK);
  });
  CEditArray dlg;
  // The image size is set both as a number and as the text of its edit; the script above finds
  // that text in the edit.
  dlg.m_dImageX = 0.8;
  dlg.m_strColImage = "0.800";
  ASSERT_EQ(dlg.DoModal(), ui::IDOK);
  // The record is columns, rows, column distance and row distance, the last two with six decimals.
  EXPECT_EQ(dlg.m_strStepRepeat, "3,2,0.500000,0.250000");
  // Steps are whole millionths of an inch: 0.5 gives 500000.
  EXPECT_EQ(dlg.m_nColStep, 500000);
  EXPECT_EQ(dlg.m_nRowStep, 250000);
  EXPECT_EQ(dlg.m_bUseStepRepeat, 1);
  EXPECT_EQ(GetProfileString("Array", "ColGap", "x"), "0.100");
  EXPECT_EQ(GetProfileString("Array", "RowGap", "x"), "0.100");
  // The spacing is stored as 0 for Distance and 1 for Gap. The default of 9 is neither, so a value
  // that was not written shows.
  EXPECT_EQ(GetProfileInt("Array", "Space", 9), 0);
}

TEST_F(EditArrayTest, GapSpacingAddsTheImageSizeLeftInItsEdit) {
  Script(r::IDD_EDITARRAY, [&](HeadlessDialog& d) {
    d.Click(r::IDC_ARRAY_GAP);
    ExpectSpacing(d, false);
    d.Type(r::IDC_ARRAY_COLIMAGE, "0.8");  // read when the edit loses the focus
    d.Type(r::IDC_ARRAY_COLGAP, "0.1");
    d.Type(r::IDC_ARRAY_COLUMNS, "2");
    d.Click(ui::IDOK);
  });
  CEditArray dlg;
  ASSERT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_DOUBLE_EQ(dlg.m_dImageX, 0.8);
  // In Gap spacing the step is the image size plus the gap: 0.8 + 0.1 = 0.9, stored as 900000.
  EXPECT_EQ(dlg.m_nColStep, 900000);
  // The row count was left at 1 and no row image size was given, so the row step is 0 plus the gap
  // of 0.100.
  EXPECT_EQ(dlg.m_strStepRepeat, "2,1,0.900000,0.100000");  // the row gap of the profile, 0.100
  EXPECT_EQ(GetProfileInt("Array", "Space", 9), 1);
  // The gap is stored as typed, not brought to three decimals.
  EXPECT_EQ(GetProfileString("Array", "ColGap", "x"), "0.1");
  // The next Array starts in Gap spacing with the gaps typed.
  Script(r::IDD_EDITARRAY, [&](HeadlessDialog& d) {
    EXPECT_EQ(d.GetCheck(r::IDC_ARRAY_GAP), 1);
    EXPECT_EQ(d.GetText(r::IDC_ARRAY_COLGAP), "0.1");
    ExpectSpacing(d, false);
    d.Click(r::IDC_ARRAY_DISTANCE);
    ExpectSpacing(d, true);
    d.Click(ui::IDCANCEL);
  });
  CEditArray again;
  EXPECT_EQ(again.DoModal(), ui::IDCANCEL);
}

TEST_F(EditArrayTest, BadValuesAreRefusedAndTheDialogStaysOpen) {
  struct Case {
    const char* columns;
    const char* rows;
    const char* colDistance;
    const char* rowDistance;
    const char* message;
  };
  // Each case spoils one thing and keeps the other fields acceptable, so that the message can be
  // tied to it. A null message marks the counts outside the range, where just the limit of 10000
  // is looked for in the text.
  const Case cases[] = {
      {"1", "1", "0.5", "0.5", "Nothing to Do!\n\nEither Row or Column count must be greater than 1."},
      {"2", "1", "0.0", "0.5", "The value for Column Distance is Invalid!"},
      {"1", "3", "0.5", "abc", "The value for Row Distance is Invalid!"},
      {"10001", "1", "0.5", "0.5", nullptr},  // out of the count's range
      {"0", "2", "0.5", "0.5", nullptr},
  };
  for (const Case& c : cases) {
    // The profile and host are shared by the cases, so the messages of the case before have to go
    // or the count of one would fail.
    host_.shown.clear();
    int result = -1;
    Script(r::IDD_EDITARRAY, [&](HeadlessDialog& d) {
      d.Type(r::IDC_ARRAY_COLUMNS, c.columns);
      d.Type(r::IDC_ARRAY_ROWS, c.rows);
      d.Type(r::IDC_ARRAY_COLDISTANCE, c.colDistance);
      d.Type(r::IDC_ARRAY_ROWDISTANCE, c.rowDistance);
      d.Click(ui::IDOK);
      // 0 means that the dialog was still open after OK, and -1 would mean that the script did not
      // run. The Cancel that follows is needed to let DoModal return.
      result = d.Ended() ? d.Result() : 0;
      d.Click(ui::IDCANCEL);
    });
    CEditArray dlg;
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL) << c.columns;
    EXPECT_EQ(result, 0) << c.columns;
    ASSERT_EQ(host_.Messages().size(), 1u) << c.columns;
    if (c.message) EXPECT_EQ(host_.Messages()[0], c.message);
    else EXPECT_NE(host_.Messages()[0].find("10000"), std::string::npos) << host_.Messages()[0];
  }
  // The default comes back because no case wrote the key.
  EXPECT_EQ(GetProfileInt("Array", "Space", 9), 9);  // nothing stored by a refusal
}

TEST_F(EditArrayTest, ModifyModeHidesTheCodesSwitchAndLeavesTheProfile) {
  // The stored values differ from what this mode must show, Distance spacing and empty gaps, so
  // any use of the profile would be noticed.
  WriteProfileInt("Array", "Space", 1);
  WriteProfileString("Array", "ColGap", "0.300");
  Script(r::IDD_EDITARRAY, [&](HeadlessDialog& d) {
    EXPECT_EQ(d.GetCaption(), "Modify Step & Repeat...");
    EXPECT_FALSE(d.IsVisible(r::IDC_ARRAY_USESTEPREPEAT));
    EXPECT_EQ(d.GetCheck(r::IDC_ARRAY_DISTANCE), 1);
    EXPECT_EQ(d.GetText(r::IDC_ARRAY_COLGAP), "");
    EXPECT_EQ(d.GetText(r::IDC_ARRAY_ROWGAP), "");
    ExpectSpacing(d, true);
    EXPECT_EQ(d.GetText(r::IDC_ARRAY_COLUMNS), "4");
    d.Type(r::IDC_ARRAY_COLDISTANCE, "25.4");
    // Switching to Gap and back must neither change the typed distance nor reach the profile, even
    // though OK follows.
    d.Click(r::IDC_ARRAY_GAP);
    d.Click(r::IDC_ARRAY_DISTANCE);
    d.Click(ui::IDOK);
  });
  CEditArray dlg;
  dlg.m_bModifyStepRepeat = 1;
  dlg.m_bMetric = 1;
  dlg.m_nColumns = 4;
  ASSERT_EQ(dlg.DoModal(), ui::IDOK);
  // 25.4 mm / 25.4 = 1 inch, which the step below holds as 1000000. The untouched row distance
  // counts as 0 and is accepted because there is a single row.
  EXPECT_EQ(dlg.m_strStepRepeat, "4,1,1.000000,0.000000");  // millimetres read as inches / 25.4
  EXPECT_EQ(dlg.m_nColStep, 1000000);
  EXPECT_EQ(GetProfileInt("Array", "Space", 9), 1);
  EXPECT_EQ(GetProfileString("Array", "ColGap", "x"), "0.300");
}

// Stands in for the real preview and keeps a copy of each layout, so the first can still be
// checked after the second was shown.
class RecordingPreview : public PanelPreviewDialog {
 public:
  void Run(const PanelLayout& layout) override { shown.push_back(layout); }
  std::vector<PanelLayout> shown;
};

TEST_F(EditArrayTest, PreviewShowsThePanelOfTheTypedValues) {
  RecordingPreview preview;
  // Installed before the dialog opens; with no preview installed the button is disabled, as the
  // first test expects.
  SetPanelPreviewDialog(&preview);
  Script(r::IDD_EDITARRAY, [&](HeadlessDialog& d) {
    EXPECT_TRUE(d.IsEnabled(r::IDC_ARRAY_PREVIEW));
    d.Type(r::IDC_ARRAY_COLUMNS, "3");
    d.Type(r::IDC_ARRAY_ROWS, "2");
    d.Type(r::IDC_ARRAY_COLDISTANCE, "1.0");
    d.Type(r::IDC_ARRAY_ROWDISTANCE, "0.5");
    d.Click(r::IDC_ARRAY_PREVIEW);
    d.Click(r::IDC_ARRAY_GAP);
    d.Type(r::IDC_ARRAY_COLGAP, "0.1");
    d.Type(r::IDC_ARRAY_ROWGAP, "0.2");
    d.Click(r::IDC_ARRAY_PREVIEW);
    // The preview works from the edits as they stand, so both layouts are there although the
    // dialog is cancelled.
    d.Click(ui::IDCANCEL);
  });
  CEditArray dlg;
  dlg.m_dImageX = 0.8;
  dlg.m_dImageY = 0.25;
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  // The preview is a local object, so its pointer must be withdrawn before the test returns; left
  // in place it would dangle and would also enable the button in other tests.
  SetPanelPreviewDialog(nullptr);
  ASSERT_EQ(preview.shown.size(), 2u);
  // Distance: pitches 1.0 and 0.5, gaps 0.2 and 0.25, sheet 3 x 1.0 - 0.2 by 2 x 0.5 - 0.25.
  const PanelLayout& a = preview.shown[0];
  EXPECT_DOUBLE_EQ(a.m_dPitchX, 1.0);
  EXPECT_DOUBLE_EQ(a.m_dPitchY, 0.5);
  EXPECT_NEAR(a.m_dGapX, 0.2, 1e-12);
  EXPECT_DOUBLE_EQ(a.m_dGapY, 0.25);
  EXPECT_NEAR(a.m_dSheetX, 2.8, 1e-12);
  EXPECT_DOUBLE_EQ(a.m_dSheetY, 0.75);
  EXPECT_EQ(a.m_nCountX, 3);
  EXPECT_EQ(a.m_nCountY, 2);
  EXPECT_EQ(a.m_bNoSheet, 1);
  EXPECT_EQ(a.m_dMarginX, 0.0);
  // Gap: gaps 0.1 and 0.2, pitches 0.9 and 0.45, sheet 3 x 0.9 - 0.1 by 2 x 0.45 - 0.2.
  const PanelLayout& b = preview.shown[1];
  EXPECT_DOUBLE_EQ(b.m_dGapX, 0.1);
  EXPECT_NEAR(b.m_dPitchX, 0.9, 1e-12);
  EXPECT_NEAR(b.m_dPitchY, 0.45, 1e-12);
  EXPECT_NEAR(b.m_dSheetX, 2.6, 1e-12);
  EXPECT_NEAR(b.m_dSheetY, 0.7, 1e-12);
  EXPECT_DOUBLE_EQ(b.m_dImageX, 0.8);
}

}  // namespace
}  // namespace dialogstest
