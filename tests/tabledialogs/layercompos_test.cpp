// The Composite Merge dialog: its checks, scrolling, polarity buttons, the
// three modes and the spread conversion.
#include <gtest/gtest.h>

#include "tabledialogs/layercompos.h"
#include "dialogs_fixture.h"
#include "resources/resource.h"

namespace dialogstest {
namespace {

using namespace vorplex;
using ui::HeadlessDialog;
using ui::ScrollCode;

// Drives CLayerCompos with scripts that run inside DoModal, then reads the dialog's members once
// it has closed. Eight of the 50 rows are on screen at a time; the row arrays count from 1 and the
// control id arrays from 0, so at scroll position p control k shows row p + k + 1. The mode
// decides how rows come back: mode 0 cuts them to layer names and numbers, while mode 2 asks about
// dropped composites and leaves the texts alone. Both checks on OK share the one message below.
const char kMissing[] = "Missing  New Layer Name or\nNo Layers have been selected for composite!";

class LayerComposTest : public DialogDocTest {
 protected:
  // The visible row numbers, "1" to "8" at the top.
  static std::vector<std::string> Numbers(HeadlessDialog& d) {
    std::vector<std::string> out;
    for (int k = 0; k < CLayerCompos::kVisible; ++k) out.push_back(d.GetText(res::IDC_COMPOS_NUMBER[k]));
    return out;
  }
};

TEST_F(LayerComposTest, NoNameOrNoUsedRowKeepsTheDialogOpen) {
  struct Case {
    const char* name;
    const char* row;
  };
  // The first case lacks the name and the second a used row; either one alone is enough to refuse
  // the OK.
  for (const Case& c : {Case{"", "L1: Top"}, Case{"Comp", ""}}) {
    // Emptied for each case, because the message list is compared as a whole.
    host_.shown.clear();
    bool stayed = false;
    Script(res::IDD_LAYERCOMPOS, [&](HeadlessDialog& d) {
      d.Type(res::IDC_COMPOS_NAME, c.name);
      d.Type(res::IDC_COMPOS_LAYER[0], c.row);
      d.Click(ui::IDOK);
      // Has to be read inside the script. A script that ends with the dialog still open makes
      // DoModal return Cancel, which alone would not show that OK was refused.
      stayed = !d.Ended();
    });
    CLayerCompos dlg;
    dlg.m_aLayerList[1] = "L1: Top";
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL) << c.name;
    EXPECT_TRUE(stayed) << c.name;
    EXPECT_EQ(host_.Messages(), std::vector<std::string>{kMissing}) << c.name;
  }
}

TEST_F(LayerComposTest, ScrollingShowsTheLastRowsAndKeepsWhatWasTyped) {
  Script(res::IDD_LAYERCOMPOS, [&](HeadlessDialog& d) {
    // 50 rows with 8 visible leave 50 - 8 = 42 as the last scroll position.
    EXPECT_EQ(d.State(res::IDC_COMPOS_SCROLL)->high, 42);
    EXPECT_EQ(Numbers(d), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
    d.Type(res::IDC_COMPOS_LAYER[0], "L1: A");
    d.Type(res::IDC_COMPOS_SPREAD[0], "0.002");
    d.Scroll(res::IDC_COMPOS_SCROLL, 42);
    EXPECT_EQ(Numbers(d), (std::vector<std::string>{"43", "44", "45", "46", "47", "48", "49", "50"}));
    // The same edit field now stands for row 43, which has no spread yet, so the text typed for
    // row 1 must not remain in it.
    EXPECT_EQ(d.GetText(res::IDC_COMPOS_SPREAD[0]), "0.000");
    d.Type(res::IDC_COMPOS_LAYER[7], "L2: B");  // row 50
    d.Scroll(res::IDC_COMPOS_SCROLL, 40);
    // A full page from 40 would pass the end, so the position is held at 42.
    d.ScrollStep(res::IDC_COMPOS_SCROLL, ScrollCode::kPageDown);
    EXPECT_EQ(d.GetPos(res::IDC_COMPOS_SCROLL), 42);
    EXPECT_EQ(d.GetText(res::IDC_COMPOS_NUMBER[0]), "43");
    // A page is 8 rows: 42 - 8 = 34, which puts row 35 on top.
    d.ScrollStep(res::IDC_COMPOS_SCROLL, ScrollCode::kPageUp);
    EXPECT_EQ(d.GetText(res::IDC_COMPOS_NUMBER[0]), "35");
    d.ScrollStep(res::IDC_COMPOS_SCROLL, ScrollCode::kLineUp);
    EXPECT_EQ(d.GetPos(res::IDC_COMPOS_SCROLL), 33);
    d.Scroll(res::IDC_COMPOS_SCROLL, 0);
    // A step up from the first position stays at 0 and must not go negative.
    d.ScrollStep(res::IDC_COMPOS_SCROLL, ScrollCode::kLineUp);
    EXPECT_EQ(d.GetPos(res::IDC_COMPOS_SCROLL), 0);
    EXPECT_EQ(d.GetText(res::IDC_COMPOS_LAYER[0]), "L1: A");
    EXPECT_EQ(d.GetText(res::IDC_COMPOS_SPREAD[0]), "0.002");
    d.Type(res::IDC_COMPOS_NAME, "Comp");
    d.Click(ui::IDOK);
  });
  CLayerCompos dlg;
  ASSERT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(dlg.m_aRowLayer[1], "L1: A");
  EXPECT_EQ(dlg.m_aRowLayer[50], "L2: B");
  // 0.002 on each side is 0.004 of full width, or 40 ten-thousandths.
  EXPECT_EQ(dlg.m_anSpread[1], 40);
}

TEST_F(LayerComposTest, NegativeInvertsEveryRowAndTwiceRestoresThem) {
  Script(res::IDD_LAYERCOMPOS, [&](HeadlessDialog& d) {
    EXPECT_EQ(d.GetText(res::IDC_COMPOS_NEGATIVE), "Positive");
    EXPECT_EQ(d.GetText(res::IDC_COMPOS_CLEAR[0]), "Dark");
    d.Click(res::IDC_COMPOS_CLEAR[0]);
    EXPECT_EQ(d.GetText(res::IDC_COMPOS_CLEAR[0]), "Clear");
    d.Click(res::IDC_COMPOS_NEGATIVE);
    EXPECT_EQ(d.GetText(res::IDC_COMPOS_NEGATIVE), "Negative");
    // The button flips the state of each row, not only its own label: row 1 goes from clear to
    // dark, and the untouched row 3 from dark to clear.
    EXPECT_EQ(d.GetText(res::IDC_COMPOS_CLEAR[0]), "Dark");
    EXPECT_EQ(d.GetText(res::IDC_COMPOS_CLEAR[1]), "Dark");  // row 2 was preloaded clear
    EXPECT_EQ(d.GetText(res::IDC_COMPOS_CLEAR[2]), "Clear");
    d.Click(res::IDC_COMPOS_NEGATIVE);
    EXPECT_EQ(d.GetText(res::IDC_COMPOS_NEGATIVE), "Positive");
    EXPECT_EQ(d.GetText(res::IDC_COMPOS_CLEAR[0]), "Clear");
    EXPECT_EQ(d.GetText(res::IDC_COMPOS_CLEAR[1]), "Clear");
    EXPECT_EQ(d.GetText(res::IDC_COMPOS_CLEAR[2]), "Dark");
    // This third click leaves the negative on, so OK returns the inverted flags. Rows that were
    // never on screen are inverted too, which is why row 50 comes back as 1.
    d.Click(res::IDC_COMPOS_NEGATIVE);
    d.Type(res::IDC_COMPOS_NAME, "Comp");
    d.Type(res::IDC_COMPOS_LAYER[0], "L1: A");
    d.Click(ui::IDOK);
  });
  CLayerCompos dlg;
  dlg.m_anClear[2] = 1;
  ASSERT_EQ(dlg.DoModal(), ui::IDOK);
  // The polarity of the whole composite is kept in the same array as the row flags, under an index
  // of its own.
  EXPECT_EQ(dlg.m_anClear[CLayerCompos::kNegative], 1);
  EXPECT_EQ(dlg.m_anClear[1], 0);
  EXPECT_EQ(dlg.m_anClear[2], 0);
  EXPECT_EQ(dlg.m_anClear[50], 1);
}

TEST_F(LayerComposTest, BuildModeReturnsTheLayerNameOfTheChosenEntry) {
  Script(res::IDD_LAYERCOMPOS, [&](HeadlessDialog& d) {
    // A blank first choice, then the listed layers.
    ASSERT_EQ(d.GetCount(res::IDC_COMPOS_LAYER[3]), 3);
    EXPECT_EQ(d.GetItemText(res::IDC_COMPOS_LAYER[3], 0), "");
    d.Type(res::IDC_COMPOS_NAME, "Comp");
    // Only named layers are listed: layer 1 is choice 1 and layer 3 is choice 2, since the gap at
    // layer 2 adds no entry.
    d.Select(res::IDC_COMPOS_LAYER[0], 2);
    d.Type(res::IDC_COMPOS_LAYER[1], "Bottom");  // no blank after a first word: not a used row
    d.Click(ui::IDOK);
  });
  CLayerCompos dlg;
  dlg.m_nMode = 0;
  dlg.m_aLayerList[1] = "L1: Bottom";
  dlg.m_aLayerList[3] = "L3: Top Copper";
  ASSERT_EQ(dlg.DoModal(), ui::IDOK);
  // The text up to the first blank is dropped and later blanks are kept, so "L3: Top Copper" gives
  // "Top Copper" with number 3. "Bottom" has no blank and comes back whole, with number 0.
  EXPECT_EQ(dlg.m_aRowLayer[1], "Top Copper");
  EXPECT_EQ(dlg.m_anRowLayerNumber[1], 3);
  EXPECT_EQ(dlg.m_aRowLayer[2], "Bottom");
  EXPECT_EQ(dlg.m_anRowLayerNumber[2], 0);
}

TEST_F(LayerComposTest, RefusedBuildKeepsTheRowsOutOfSight) {
  // Row 20 is cut down only by an OK that goes through.
  Script(res::IDD_LAYERCOMPOS, [&](HeadlessDialog& d) {
    // Refused for want of a name. Had this OK already cut row 20 to "Top Copper", the next one
    // would cut it again to "Copper".
    d.Click(ui::IDOK);
    d.Type(res::IDC_COMPOS_NAME, "Comp");
    d.Click(ui::IDOK);
  });
  CLayerCompos dlg;
  dlg.m_nMode = 0;
  dlg.m_aLayerList[3] = "L3: Top Copper";
  dlg.m_aRowLayer[20] = "L3: Top Copper";
  ASSERT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(host_.Messages(), std::vector<std::string>{kMissing});
  EXPECT_EQ(dlg.m_aRowLayer[20], "Top Copper");
  EXPECT_EQ(dlg.m_anRowLayerNumber[20], 3);
}

TEST_F(LayerComposTest, ModifyModeAsksBeforeLevelsAreDropped) {
  const std::string question =
      "The following Composite Layers will be Removed\nfrom the database if you continue:\n\nC2: Extra\n\nDo you want "
      "to continue?";
  // The answers are used in order: No to the first OK, Yes to the second.
  host_.messageAnswers = {ui::IDNO, ui::IDYES};
  Script(res::IDD_LAYERCOMPOS, [&](HeadlessDialog& d) {
    d.Click(ui::IDOK);
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.GetText(res::IDC_COMPOS_LAYER[0]), "c1: base");
    EXPECT_EQ(d.GetText(res::IDC_COMPOS_LAYER[1]), "L3: Top");
    EXPECT_EQ(d.GetText(res::IDC_COMPOS_NAME), "Comp");
    d.Click(ui::IDOK);
  });
  CLayerCompos dlg;
  dlg.m_nMode = 2;
  dlg.m_strNewLayer = "Comp";
  dlg.m_aLayerList[1] = "C1: Base";
  // Listed but used in no row, so this is the one entry the question names.
  dlg.m_aLayerList[2] = "C2: Extra";
  dlg.m_aLayerList[3] = "L3: Top";
  dlg.m_aRowLayer[1] = "c1: base";  // matched without regard to case
  dlg.m_aRowLayer[2] = "L3: Top";
  ASSERT_EQ(dlg.DoModal(), ui::IDOK);
  ASSERT_EQ(host_.shown.size(), 3u);  // the dialog and the question twice
  EXPECT_EQ(host_.Messages(), (std::vector<std::string>{question, question}));
  // Entry 0 is the dialog itself, so entry 1 is the first question.
  EXPECT_EQ(host_.shown[1].type, ui::MB_YESNO | ui::MB_ICONINFORMATION);
  // Mode 2 returns the rows as they stand.
  EXPECT_EQ(dlg.m_aRowLayer[1], "c1: base");
  EXPECT_EQ(dlg.m_aRowLayer[2], "L3: Top");
}

TEST_F(LayerComposTest, SpreadsBecomeTheFullWidthInTenThousandths) {
  struct Case {
    int units;
    const char* text;
    int spread;
  };
  // Unit 0 is inches: 0.005 twice is 0.01, or 100. Unit 1 is millimetres: 0.127 is 0.005 inch and
  // gives 100 again, while 0.1 gives 78.74, which is cut to 78 and not rounded up. An empty text
  // or one that is no number counts as 0.
  const Case cases[] = {
      {0, "abc", 0}, {0, "-0.005", -100}, {0, "0.005", 100}, {1, "0.1", 78}, {1, "0.127", 100}, {0, "", 0},
  };
  for (const Case& c : cases) {
    doc_->m_nUnits = c.units;
    Script(res::IDD_LAYERCOMPOS, [&](HeadlessDialog& d) {
      d.Type(res::IDC_COMPOS_NAME, "Comp");
      // OK needs at least one used row, and the row under test has only a spread.
      d.Type(res::IDC_COMPOS_LAYER[0], "A");
      // At position 5 the top row is 6, so the last control, index 7, is row 13.
      d.Scroll(res::IDC_COMPOS_SCROLL, 5);
      d.Type(res::IDC_COMPOS_SPREAD[7], c.text);  // row 13
      d.Click(ui::IDOK);
    });
    CLayerCompos dlg;
    ASSERT_EQ(dlg.DoModal(), ui::IDOK) << c.text;
    EXPECT_EQ(dlg.m_anSpread[13], c.spread) << c.text << " unit " << c.units;
    EXPECT_EQ(dlg.m_aRowSpread[13], c.text);
    EXPECT_EQ(dlg.m_anSpread[1], 0);
  }
}

}  // namespace
}  // namespace dialogstest
