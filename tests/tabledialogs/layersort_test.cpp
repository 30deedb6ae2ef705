// View > Layers > View Layer Order: the order list, dragging rows and the
// draw order written on OK.
#include <map>
#include <string>
#include <vector>

#include "tabledialogs/layersort.h"
#include "resources/resource.h"
#include "tests/tabledialogs/dialogs_fixture.h"

using namespace vorplex;
using ui::HeadlessDialog;

namespace {

constexpr int kList = res::IDC_LAYERSORT_LIST;

// Takes column 0 from top to bottom as copies, so a list read before a drag can still be compared
// with the one read after it.
std::vector<std::string> Rows(const HeadlessDialog& d) {
  std::vector<std::string> out;
  for (int r = 0; r < d.GetGridRowCount(kList); ++r) out.push_back(d.GetCellText(kList, r, 0));
  return out;
}

// The current layer is the middle one of three. Putting it last therefore changes the order
// whether the list runs up or down, which a layer at either end would not show.
class LayerSortDialog : public dialogstest::DialogDocTest {
 protected:
  void SetUp() override {
    DialogDocTest::SetUp();
    NameLayer(1, "top.gbr", "Top");
    NameLayer(2, "bot.gbr", "Bottom");
    NameLayer(3, "drill.drl", "Drill Top");
    doc_->m_nCurrentLayer = 2;
  }
};

// Draw 0 lists the layers upwards from 1, Draw 1 downwards. With Current set, layer 2 leaves its
// place for the row painted last: the bottom row for Draw 0, the top row for Draw 1.
TEST_F(LayerSortDialog, ListsNamedLayersInDrawOrderWithTheCurrentLayerApart) {
  struct Case {
    int draw, current;
    std::vector<std::string> rows;
  } cases[] = {
      {0, 1, {"L1: top.gbr", "L3: drill.drl", "L2: bot.gbr"}},
      {1, 1, {"L2: bot.gbr", "L3: drill.drl", "L1: top.gbr"}},
      {0, 0, {"L1: top.gbr", "L2: bot.gbr", "L3: drill.drl"}},
      {1, 0, {"L3: drill.drl", "L2: bot.gbr", "L1: top.gbr"}},
  };
  for (const Case& c : cases) {
    // The starting order comes from these two values, so they are stored before the dialog is
    // opened.
    WriteProfileInt("PrefGeneral", "Draw", c.draw);
    WriteProfileInt("PrefGeneral", "Current", c.current);
    Script(res::IDD_LAYERSORT, [&c](HeadlessDialog& d) {
      EXPECT_EQ(Rows(d), c.rows) << c.draw << c.current;
      EXPECT_EQ(d.GetCheck(c.draw ? res::IDC_LAYERSORT_BOTTOMUP : res::IDC_LAYERSORT_TOPDOWN), 1);
      EXPECT_EQ(d.GetCheck(res::IDC_LAYERSORT_CURRENTLAST), c.current);
      const std::map<std::string, std::string> types = {
          {"L1: top.gbr", "Top"}, {"L2: bot.gbr", "Bottom"}, {"L3: drill.drl", "Drill Top"}};
      // The expected type is looked up by the row's label, not by its number, so a type that
      // stayed behind when its layer changed rows would be noticed.
      for (int r = 0; r < 3; ++r) EXPECT_EQ(d.GetCellText(kList, r, 1), types.at(c.rows[static_cast<size_t>(r)]));
    });
    CLayerSort dlg;
    dlg.DoModal();
  }
}

TEST_F(LayerSortDialog, DraggingMovesRowsAndOkWritesThePermutation) {
  Script(res::IDD_LAYERSORT, [](HeadlessDialog& d) {
    // With no stored values the list opens as L1, L3, L2: top-down with the current layer last.
    // This drag is allowed because L2 keeps the bottom row.
    EXPECT_TRUE(d.DragRow(kList, 0, 1));  // top.gbr below drill.drl
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"L3: drill.drl", "L1: top.gbr", "L2: bot.gbr"}));
    d.Click(ui::IDOK);
  });
  doc_->OnViewLayerOrder();
  // The index is the layer and the value its place in the draw order, not the other way round. L3
  // in the first row gets 1, L1 gets 2 and L2 gets 3.
  EXPECT_EQ(doc_->m_anLayerOrder[3], 1);
  EXPECT_EQ(doc_->m_anLayerOrder[1], 2);
  EXPECT_EQ(doc_->m_anLayerOrder[2], 3);
  // The unnamed layers follow in ascending layer number.
  EXPECT_EQ(doc_->m_anLayerOrder[4], 4);
  // The three named layers take 1 to 3, so here each unnamed layer ends with its own number.
  EXPECT_EQ(doc_->m_anLayerOrder[50], 50);
  EXPECT_EQ(doc_->m_anLayerOrder[0], 0);
  // OK stores both options even when neither was touched, so the defaults appear in the profile.
  EXPECT_EQ(GetProfileInt("PrefGeneral", "Current", -1), 1);
  EXPECT_EQ(GetProfileInt("PrefGeneral", "Draw", -1), 0);
}

// Top-down the rows are L1, L3, L2, bottom-up L2, L3, L1. A target of -1 means below the last row.
// A drag is refused when it would move L2 off its end of the list, even if another row is the one
// dragged.
TEST_F(LayerSortDialog, TheCurrentLayerPaintedLastCannotLeaveItsRow) {
  struct Case {
    bool bottomUp;
    int from, to;
    bool refused;
  } cases[] = {
      {false, 2, 0, true},    // dragging the current layer's row
      {false, 0, 2, true},    // onto it
      {false, 0, -1, true},   // below the last row
      {false, 0, 1, false},
      {true, 0, 2, true},     // the current layer's row is the first one
      {true, 2, 0, true},
      {true, 1, -1, false},   // to the end
  };
  for (const Case& c : cases) {
    // The refused cases expect exactly one message and the others none, so nothing may remain from
    // the case before.
    host_.shown.clear();
    std::vector<std::string> before, after;
    WriteProfileInt("PrefGeneral", "Draw", c.bottomUp ? 1 : 0);
    Script(res::IDD_LAYERSORT, [&](HeadlessDialog& d) {
      before = Rows(d);
      // The script only records what happened. The drag is judged after DoModal by the rows and
      // the messages.
      d.DragRow(kList, c.from, c.to);
      after = Rows(d);
    });
    CLayerSort dlg;
    dlg.DoModal();
    const auto messages = host_.Messages();
    if (c.refused) {
      // This has to stop the test on a mismatch, because the next check reads messages[0].
      ASSERT_EQ(messages.size(), 1u) << c.from << "->" << c.to;
      EXPECT_EQ(messages[0],
                "You cannot move the current layer from the top position,\nunless the option 'Draw Current Layer "
                "Last' is checked (OFF).");
      EXPECT_EQ(after, before);
    } else {
      EXPECT_TRUE(messages.empty());
      EXPECT_NE(after, before) << c.from << "->" << c.to;
    }
  }
}

// Bottom-up the values are counted from the last row: L2, L1, L3 from top to bottom get 3, 2, 1.
TEST_F(LayerSortDialog, BottomToTopGivesTheTopRowTheHighestValue) {
  // With the current-layer rule on, the first row would be L2 and the drag to the end would be
  // refused.
  WriteProfileInt("PrefGeneral", "Current", 0);
  Script(res::IDD_LAYERSORT, [](HeadlessDialog& d) {
    d.Click(res::IDC_LAYERSORT_BOTTOMUP);
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"L3: drill.drl", "L2: bot.gbr", "L1: top.gbr"}));
    // Without the current-layer rule the first row may go to the end.
    EXPECT_TRUE(d.DragRow(kList, 0, -1));
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"L2: bot.gbr", "L1: top.gbr", "L3: drill.drl"}));
    d.Click(ui::IDOK);
  });
  doc_->OnViewLayerOrder();
  // The top row is painted last.
  EXPECT_EQ(doc_->m_anLayerOrder[2], 3);
  EXPECT_EQ(doc_->m_anLayerOrder[1], 2);
  EXPECT_EQ(doc_->m_anLayerOrder[3], 1);
  EXPECT_EQ(GetProfileInt("PrefGeneral", "Draw", -1), 1);
  EXPECT_EQ(GetProfileInt("PrefGeneral", "Current", -1), 0);
}

// The rows open as L1, L3, L2. Clearing the box leaves them so, and the next radio click rebuilds
// the list without the rule. That holds even for the radio button already chosen.
TEST_F(LayerSortDialog, TheCheckBoxAloneMovesNoRowUntilARadioButtonIsClicked) {
  Script(res::IDD_LAYERSORT, [](HeadlessDialog& d) {
    const auto first = Rows(d);
    d.Click(res::IDC_LAYERSORT_CURRENTLAST);  // off
    EXPECT_EQ(Rows(d), first);
    d.Click(res::IDC_LAYERSORT_TOPDOWN);
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"L1: top.gbr", "L2: bot.gbr", "L3: drill.drl"}));
    d.Click(ui::IDOK);
  });
  doc_->OnViewLayerOrder();
  EXPECT_EQ(GetProfileInt("PrefGeneral", "Current", -1), 0);
  // Layer 2 would have the value 3 if it were still painted last.
  EXPECT_EQ(doc_->m_anLayerOrder[2], 2);
}

// The script changes both the rows and the direction before it cancels, so a write made too early
// would show in the document or in the profile.
TEST_F(LayerSortDialog, CancelChangesNeitherTheOrderNorTheProfile) {
  auto order = doc_->m_anLayerOrder;
  Script(res::IDD_LAYERSORT, [](HeadlessDialog& d) {
    d.DragRow(kList, 0, 1);
    d.Click(res::IDC_LAYERSORT_BOTTOMUP);
    d.Click(ui::IDCANCEL);
  });
  doc_->OnViewLayerOrder();
  EXPECT_EQ(doc_->m_anLayerOrder, order);
  // Reading back the default -1 means that the key was never written.
  EXPECT_EQ(GetProfileInt("PrefGeneral", "Draw", -1), -1);
  EXPECT_EQ(GetProfileInt("PrefGeneral", "Current", -1), -1);
}

TEST_F(LayerSortDialog, WithoutNamedLayersOkNumbersTheLayersInOrder) {
  for (int i = 1; i <= 3; ++i) NameLayer(i, "");
  // The value 7 is wrong for all layers but the seventh, so the loop at the end passes only if OK
  // really rewrites the array without any rows to go by.
  doc_->m_anLayerOrder.fill(7);
  Script(res::IDD_LAYERSORT, [](HeadlessDialog& d) {
    EXPECT_EQ(d.GetGridRowCount(kList), 0);
    d.Click(ui::IDOK);
  });
  doc_->OnViewLayerOrder();
  for (int i = 1; i <= kMaxLayer; ++i) EXPECT_EQ(doc_->m_anLayerOrder[static_cast<size_t>(i)], i);
}

}  // namespace
