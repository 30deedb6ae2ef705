// Select Layers to Merge, Scale Layer X,Y and Set Layers ON/OFF.
#include <gtest/gtest.h>

#include "tabledialogs/layerselect.h"
#include "dialogs_fixture.h"
#include "platform/format.h"
#include "resources/resource.h"

namespace dialogstest {
namespace {

using namespace vorplex;
using ui::HeadlessDialog;

// The refusal is compared whole, line breaks included, so a change to the dialog's wording must be
// repeated here.
const char kScaleRefused[] = "Invalid X,Y Scale Factor Used!\n\n1) Scale Factor must be a Numeric, Non-Zero value.";
const char kMergeMissing[] = "Missing  New Layer Name or\nNo Layers have been selected for merge!";

using LayerSelectTest = DialogDocTest;

// Each pass opens a new dialog with its own m_bOn, which picks the caption. The typed text comes
// back unparsed: neither the range "5-12" nor the "!4" is expanded or checked on OK.
TEST_F(LayerSelectTest, KillLayersCaptionAndTheListAsTyped) {
  struct Case {
    int on;
    const char* caption;
    const char* typed;
  };
  for (const Case& c : {Case{1, "Set Layers ON...", ""}, Case{0, "Set Layers OFF...", "1,3,5-12,!4"}}) {
    Script(res::IDD_KILLLAYERS, [&](HeadlessDialog& d) {
      EXPECT_EQ(d.GetCaption(), c.caption);
      EXPECT_EQ(d.GetText(res::IDC_KILL_LAYERS), "");
      d.Type(res::IDC_KILL_LAYERS, c.typed);
      d.Click(ui::IDOK);
    });
    CKillLayers dlg;
    dlg.m_bOn = c.on;
    ASSERT_EQ(dlg.DoModal(), ui::IDOK);
    EXPECT_EQ(dlg.m_strLayers, c.typed);
  }
}

TEST_F(LayerSelectTest, ScaleLayerStartsAtOneHundredAndRefusesZeroAndText) {
  // One bad text is a number but zero, the other is no number at all; both must end in the same
  // message.
  for (const char* bad : {"0", "abc"}) {
    // Both passes share one host, and the message check below expects exactly one entry, so the
    // first pass's refusal has to be dropped.
    host_.shown.clear();
    Script(res::IDD_SCALELAYER, [&](HeadlessDialog& d) {
      // Rows count from 0 and layers from 1, so with the list unscrolled layer 2 sits in row 1.
      EXPECT_EQ(d.GetText(res::IDC_SCALE_LABEL[1]), "L2: top.gbr");
      EXPECT_EQ(d.GetText(res::IDC_SCALE_X[1]), "100.0");
      EXPECT_EQ(d.GetText(res::IDC_SCALE_Y[1]), "100.0");
      d.Type(res::IDC_SCALE_X[1], bad);
      d.Click(ui::IDOK);
      EXPECT_FALSE(d.Ended());
      // Percent become a factor on OK: -50 / 100 = -0.5. A negative factor is accepted.
      d.Type(res::IDC_SCALE_X[1], "-50");
      d.Type(res::IDC_SCALE_X[0], "abc");  // layer 1 is not offered: not read
      d.Click(ui::IDOK);
    });
    CScaleLayer dlg;
    dlg.m_astrLayer[2] = "L2: top.gbr";
    ASSERT_EQ(dlg.DoModal(), ui::IDOK) << bad;
    EXPECT_EQ(host_.Messages(), std::vector<std::string>{kScaleRefused}) << bad;
    EXPECT_DOUBLE_EQ(dlg.m_adScaleX[2], -0.5);
    EXPECT_DOUBLE_EQ(dlg.m_adScaleY[2], 1.0);
    // Layer 1 has no name, so it keeps the factor 1.0 although its row holds "abc" when OK is
    // clicked.
    EXPECT_DOUBLE_EQ(dlg.m_adScaleX[1], 1.0);
  }
}

TEST_F(LayerSelectTest, ScaleLayerReachesLayerFiftyAndRefusesTextInAnyY) {
  Script(res::IDD_SCALELAYER, [&](HeadlessDialog& d) {
    // Ten rows show fifty layers, so the last top position is 50 - 10 = 40, where row 9 shows
    // layer 40 + 9 + 1 = 50.
    d.Scroll(res::IDC_SCALE_SCROLL, 45);  // clamped to 40
    EXPECT_EQ(d.GetPos(res::IDC_SCALE_SCROLL), 40);
    EXPECT_EQ(d.GetText(res::IDC_SCALE_LABEL[9]), "L50: f50");
    d.Type(res::IDC_SCALE_Y[9], "abc");
    // The text typed is kept while scrolling away and back.
    d.ScrollStep(res::IDC_SCALE_SCROLL, ui::ScrollCode::kPageUp);
    // A page is ten layers: position 40 goes back to 30, and row 0 then shows layer 31. Row 9
    // belongs to layer 40 meanwhile, so the text of layer 50 has to be held outside the control.
    EXPECT_EQ(d.GetText(res::IDC_SCALE_LABEL[0]), "L31: f31");
    d.ScrollStep(res::IDC_SCALE_SCROLL, ui::ScrollCode::kPageDown);
    EXPECT_EQ(d.GetText(res::IDC_SCALE_Y[9]), "abc");
    d.Click(ui::IDOK);
    EXPECT_FALSE(d.Ended());
    d.Type(res::IDC_SCALE_Y[9], "200");
    d.ScrollStep(res::IDC_SCALE_SCROLL, ui::ScrollCode::kLineDown);
    EXPECT_EQ(d.GetPos(res::IDC_SCALE_SCROLL), 40);
    d.Click(ui::IDOK);
  });
  CScaleLayer dlg;
  for (int n = 1; n <= 50; ++n) dlg.m_astrLayer[static_cast<size_t>(n)] = StrFormat("L%d: f%d", n, n);
  ASSERT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(host_.Messages(), std::vector<std::string>{kScaleRefused});
  EXPECT_DOUBLE_EQ(dlg.m_adScaleY[50], 2.0);
}

TEST_F(LayerSelectTest, MultiSelectMergeModeNeedsANameAndALayer) {
  struct Case {
    const char* name;
    bool choose;
  };
  // Each case supplies just one of the two things needed: a chosen layer without a name, then a
  // name without a layer. m_bMergeMode is left alone, so merging is the mode a new dialog starts
  // in.
  for (const Case& c : {Case{"", true}, Case{"Merged", false}}) {
    host_.shown.clear();
    Script(res::IDD_MULTISELECT, [&](HeadlessDialog& d) {
      EXPECT_EQ(d.GetCaption(), "Select Layers to Merge...");
      EXPECT_EQ(d.GetText(res::IDC_MULTI_LABEL), "New Layer:");
      EXPECT_TRUE(d.GetSelItems(res::IDC_MULTI_LIST).empty());
      d.Type(res::IDC_MULTI_NEWLAYER, c.name);
      if (c.choose) d.ToggleItem(res::IDC_MULTI_LIST, 1);
      d.Click(ui::IDOK);
    });
    CMultiSelect dlg;
    dlg.m_astrLayerNames[2] = "top.gbr";
    dlg.m_astrLayerNames[7] = "drill.drl";
    // The refused OK leaves the dialog open and the script ends there, which DoModal reports as a
    // cancel.
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(host_.Messages(), std::vector<std::string>{kMergeMissing}) << c.name;
  }
}

TEST_F(LayerSelectTest, MultiSelectChoiceModeAndAll) {
  Script(res::IDD_MULTISELECT, [&](HeadlessDialog& d) {
    EXPECT_EQ(d.GetCaption(), "Select Layers...");
    EXPECT_FALSE(d.IsVisible(res::IDC_MULTI_NEWLAYER));
    EXPECT_EQ(d.GetText(res::IDC_MULTI_LABEL), "");
    // Unnamed layers get no row, so layers 2, 7 and 40 fill rows 0, 1 and 2. The result must turn
    // these rows back into layer numbers.
    ASSERT_EQ(d.GetCount(res::IDC_MULTI_LIST), 3);
    EXPECT_EQ(d.GetItemText(res::IDC_MULTI_LIST, 0), "L2: top.gbr");
    EXPECT_EQ(d.GetItemText(res::IDC_MULTI_LIST, 2), "L40: bottom.gbr");
    d.Click(ui::IDOK);
    EXPECT_FALSE(d.Ended());
    d.Click(res::IDC_MULTI_ALL);
    EXPECT_EQ(d.GetSelItems(res::IDC_MULTI_LIST), (std::vector<int>{0, 1, 2}));
    d.Click(ui::IDOK);
  });
  CMultiSelect dlg;
  dlg.m_bMergeMode = 0;
  dlg.m_astrLayerNames[2] = "top.gbr";
  dlg.m_astrLayerNames[7] = "drill.drl";
  dlg.m_astrLayerNames[40] = "bottom.gbr";
  ASSERT_EQ(dlg.DoModal(), ui::IDOK);
  // Only the first OK, clicked with nothing selected, adds a message; the one after All is
  // accepted.
  EXPECT_EQ(host_.Messages(), std::vector<std::string>{"No Layers have been selected!"});
  EXPECT_EQ(dlg.m_nSelected, 3);
  EXPECT_EQ(dlg.m_anSelected[0], 2);
  EXPECT_EQ(dlg.m_anSelected[1], 7);
  EXPECT_EQ(dlg.m_anSelected[2], 40);
}

}  // namespace
}  // namespace dialogstest
