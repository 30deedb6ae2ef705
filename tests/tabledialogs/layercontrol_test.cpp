// Tables > Layers...: the layer grid, Apply, OK, Cancel, the colour cells,
// the header toggles, deleting layers and View Layer Order.
#include <string>
#include <vector>

#include "dialogs/colorselect.h"
#include "tabledialogs/layercontrol.h"
#include "resources/resource.h"
#include "tests/tabledialogs/dialogs_fixture.h"

using namespace vorplex;
using ui::HeadlessDialog;

namespace {

// Opens the layer dialog through OnLayerTable while a queued script works its grid, then checks
// the document's layer arrays. Rows stand for named layers only, in number order, so a row index
// is not a layer number: rows 0, 1 and 2 are layers 2, 5 and 9. Edits stay in the grid until
// Apply, OK or View Layer Order writes them to the document, and Cancel drops whatever was not yet
// written. Colour cells hold a palette number from 1 to 14 as text beside the colour they show.
constexpr int kGrid = res::IDC_LAYERCTRL_GRID;
using C = CLayerControl;

class LayerControlDialog : public dialogstest::DialogDocTest {
 protected:
  void SetUp() override {
    DialogDocTest::SetUp();
    doc_->SetAperture(0, "Round", 100, 100, "");
    NameLayer(2, "/jobs/top.gbr", "Top");
    NameLayer(5, "/jobs/bot.gbr", "Bottom");
    // Named without a type, so its type cell starts empty.
    NameLayer(9, "/jobs/drill.drl");
    doc_->m_aclrLayerDraw[2] = CColorSelect::SwatchColor(3);
    doc_->m_aclrLayerFlash[2] = CColorSelect::SwatchColor(14);
    doc_->m_aclrLayerDraw[5] = RGB(10, 20, 30);  // not a palette colour
    doc_->m_anLayerHidden[5] = 1;
    doc_->m_anLayerLocked[9] = 1;
    // One object for each layer, so the object count tells a kept layer, 1, from a cleared one, 0.
    for (int layer : {2, 5, 9}) Flash(10, layer);
  }
};

TEST_F(LayerControlDialog, GridShowsTheNamedLayersInLayerOrder) {
  // Layers 5 and 9 keep the colours of a new document.
  const std::string flash5 = C::ColorToPaletteIndex(doc_->m_aclrLayerFlash[5]);
  const std::string draw9 = C::ColorToPaletteIndex(doc_->m_aclrLayerDraw[9]);
  const std::string flash9 = C::ColorToPaletteIndex(doc_->m_aclrLayerFlash[9]);
  Script(res::IDD_LAYERCONTROL, [&](HeadlessDialog& d) {
    EXPECT_EQ(d.GetCaption(), "Layer Control...   (Use Rt. button to Select All for On,Lock,Delete)");
    ASSERT_EQ(d.GetGridRowCount(kGrid), 3);
    const auto& cols = d.State(kGrid)->columns;
    ASSERT_EQ(cols.size(), 8u);
    std::vector<std::string> heads;
    for (const auto& c : cols) heads.push_back(c.header);
    EXPECT_EQ(heads, (std::vector<std::string>{"#", "Name", "Type", "Draw", "Flash", "On", "Lock", "Delete"}));
    // Choices count from 0, so they run from 0, the blank, to 22, Clear Image.
    ASSERT_EQ(cols[C::kType].choices.size(), 23u);
    EXPECT_EQ(cols[C::kType].choices.front(), " ");
    EXPECT_EQ(cols[C::kType].choices.back(), "Clear Image");
    // On is the reverse of the hidden flag, so hidden layer 5 shows "0"; Lock repeats the lock
    // flag, so layer 9 shows "1". The draw colour of layer 5 is in no palette entry and falls back
    // to "1".
    const std::string want[3][8] = {{"2", "/jobs/top.gbr", "Top", "3", "14", "1", "0", "0"},
                                    {"5", "/jobs/bot.gbr", "Bottom", "1", flash5, "0", "0", "0"},
                                    {"9", "/jobs/drill.drl", "", draw9, flash9, "1", "1", "0"}};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 8; ++c) EXPECT_EQ(d.GetCellText(kGrid, r, c), want[r][c]) << r << "," << c;
    // Colour cells are swatches of the colour itself, the odd colour included.
    EXPECT_EQ(d.CellColors(kGrid, 0, C::kDraw), std::make_pair(CColorSelect::SwatchColor(3), CColorSelect::SwatchColor(3)));
    EXPECT_EQ(d.CellColors(kGrid, 1, C::kDraw), std::make_pair(RGB(10, 20, 30), RGB(10, 20, 30)));
    d.Click(ui::IDOK);
  });
  doc_->OnLayerTable();
  // OK writes the grid back: the odd colour becomes palette colour 1.
  EXPECT_EQ(doc_->m_aclrLayerDraw[5], CColorSelect::SwatchColor(1));
  EXPECT_EQ(doc_->m_aclrLayerDraw[2], CColorSelect::SwatchColor(3));
}

TEST_F(LayerControlDialog, EditedRowsGoIntoTheLayerTable) {
  Script(res::IDD_LAYERCONTROL, [](HeadlessDialog& d) {
    EXPECT_TRUE(d.TypeCell(kGrid, 0, C::kName, "Top Copper"));
    // The number ties a row to its layer, so that cell takes no typing and the call gives false.
    EXPECT_FALSE(d.TypeCell(kGrid, 0, C::kNumber, "7"));
    EXPECT_TRUE(d.ChooseCell(kGrid, 0, C::kType, 22));  // Clear Image
    EXPECT_TRUE(d.ChooseCell(kGrid, 1, C::kType, 21));  // Dark Image
    EXPECT_TRUE(d.ChooseCell(kGrid, 2, C::kType, 0));   // the blank
    EXPECT_TRUE(d.ClickCell(kGrid, 1, C::kOn));         // on
    EXPECT_TRUE(d.ClickCell(kGrid, 2, C::kLock));       // unlocked
    d.Click(ui::IDOK);
  });
  // Set before the dialog opens, so that choosing Dark Image has a flag to turn off.
  doc_->m_anLayerClear[5] = 1;
  // Resets the flag so that the last check sees only what the dialog does.
  doc_->SetModifiedFlag(false);
  doc_->OnLayerTable();
  EXPECT_EQ(doc_->m_astrLayerName[2], "Top Copper");
  EXPECT_EQ(doc_->m_astrLayerFile[2], "/jobs/top.gbr");  // a rename leaves the file name
  EXPECT_EQ(doc_->m_astrLayerType[2], "Clear Image");
  // The type decides the clear flag: Clear Image sets it and Dark Image resets it.
  EXPECT_EQ(doc_->m_anLayerClear[2], 1);
  EXPECT_EQ(doc_->m_astrLayerType[5], "Dark Image");
  EXPECT_EQ(doc_->m_anLayerClear[5], 0);
  // The blank choice is stored as the single space it has in the list, not as an empty text.
  EXPECT_EQ(doc_->m_astrLayerType[9], " ");
  EXPECT_EQ(doc_->m_anLayerHidden[5], 0);
  EXPECT_EQ(doc_->m_anLayerLocked[9], 0);
  EXPECT_FALSE(doc_->IsModified());  // Apply alone does not mark the document
}

TEST_F(LayerControlDialog, CancelKeepsOnlyWhatApplyWrote) {
  Script(res::IDD_LAYERCONTROL, [](HeadlessDialog& d) {
    d.TypeCell(kGrid, 0, C::kName, "applied");
    d.Click(res::IDC_LAYERCTRL_APPLY);
    d.TypeCell(kGrid, 1, C::kName, "not applied");
    // Even a delete tick is only a grid edit until it is applied, so after Cancel layer 5 still
    // has its object.
    d.ClickCell(kGrid, 1, C::kDelete);
    d.Click(ui::IDCANCEL);
  });
  doc_->OnLayerTable();
  EXPECT_EQ(doc_->m_astrLayerName[2], "applied");
  EXPECT_EQ(doc_->m_astrLayerName[5], "/jobs/bot.gbr");
  EXPECT_EQ(ObjectsOnLayer(5), 1);
}

TEST_F(LayerControlDialog, AnEmptyNameIsRefusedAndTheLayerKeepsItsName) {
  Script(res::IDD_LAYERCONTROL, [](HeadlessDialog& d) {
    d.TypeCell(kGrid, 1, C::kName, "");
    d.Click(res::IDC_LAYERCTRL_APPLY);
    // Apply puts the old name back into the cell. The OK that follows then finds a valid name,
    // which is why one message is expected and not two.
    EXPECT_EQ(d.GetCellText(kGrid, 1, C::kName), "/jobs/bot.gbr");
    d.Click(ui::IDOK);
  });
  doc_->OnLayerTable();
  EXPECT_EQ(doc_->m_astrLayerName[5], "/jobs/bot.gbr");
  EXPECT_EQ(ObjectsOnLayer(5), 1);
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0], "Layer 5 needs a name: it keeps the name it had.");
}

TEST_F(LayerControlDialog, MarkedLayersAreClearedAndLeaveTheGrid) {
  Script(res::IDD_LAYERCONTROL, [](HeadlessDialog& d) {
    d.ClickCell(kGrid, 0, C::kDelete);
    d.ClickCell(kGrid, 2, C::kDelete);
    d.Click(res::IDC_LAYERCTRL_APPLY);
    // The grid is filled again after the deletion, so layer 5 moves up from row 1 to row 0.
    ASSERT_EQ(d.GetGridRowCount(kGrid), 1);
    EXPECT_EQ(d.GetCellText(kGrid, 0, C::kNumber), "5");
    d.Click(ui::IDOK);
  });
  doc_->OnLayerTable();
  for (int layer : {2, 9}) {
    EXPECT_EQ(ObjectsOnLayer(layer), 0) << layer;
    // A layer counts as present by its name, so the empty name is what keeps it out of the grid.
    EXPECT_EQ(doc_->m_astrLayerName[static_cast<size_t>(layer)], "");
    EXPECT_EQ(doc_->m_astrLayerFile[static_cast<size_t>(layer)], "");
    EXPECT_EQ(doc_->m_astrLayerType[static_cast<size_t>(layer)], "");
  }
  EXPECT_EQ(ObjectsOnLayer(5), 1);
  // Deleting marks the document as changed, while an Apply of edited cells alone doesn't.
  EXPECT_TRUE(doc_->IsModified());
  // The extents follow the objects: emptied for a cleared layer, kept for layer 5.
  EXPECT_TRUE(doc_->m_aLayerExtents[2].IsRectEmpty());
  EXPECT_FALSE(doc_->m_aLayerExtents[5].IsRectEmpty());
}

TEST_F(LayerControlDialog, ARightClickOnAHeaderSetsTheWholeColumnFromItsFirstRow) {
  Script(res::IDD_LAYERCONTROL, [](HeadlessDialog& d) {
    // Joins the cells of a column from the top down, so "101" means layers 2 and 9 are on and
    // layer 5 is off.
    auto column = [&d](int col) {
      std::string s;
      for (int r = 0; r < d.GetGridRowCount(kGrid); ++r) s += d.GetCellText(kGrid, r, col);
      return s;
    };
    EXPECT_EQ(column(C::kOn), "101");
    d.RightClickHeader(kGrid, C::kOn);   // row 1 ticked: all cleared
    EXPECT_EQ(column(C::kOn), "000");
    d.RightClickHeader(kGrid, C::kOn);
    EXPECT_EQ(column(C::kOn), "111");
    // The lock column starts as "001". Its first row is off, so the whole column is set, and layer
    // 9 stays locked instead of being flipped.
    d.RightClickHeader(kGrid, C::kLock);
    EXPECT_EQ(column(C::kLock), "111");
    d.RightClickHeader(kGrid, C::kName);  // other headers do nothing
    EXPECT_EQ(d.GetCellText(kGrid, 0, C::kName), "/jobs/top.gbr");
    d.Click(ui::IDCANCEL);
  });
  doc_->OnLayerTable();
  EXPECT_EQ(doc_->m_anLayerHidden[5], 1);  // nothing applied
}

TEST_F(LayerControlDialog, AColourCellTakesThePickedSwatchOnlyWhenOneIsPicked) {
  Script(res::IDD_LAYERCONTROL, [this](HeadlessDialog& d) {
    // The chooser closed without a pick.
    Script(res::IDD_COLORSELECT, [](HeadlessDialog& c) { c.Click(ui::IDCANCEL); });
    // The chooser opens and closes inside this call, so its script must be queued beforehand, from
    // within the script of the outer dialog. The cell can be read straight after.
    d.ClickCell(kGrid, 0, C::kFlash);
    EXPECT_EQ(d.GetCellText(kGrid, 0, C::kFlash), "14");
    // Swatch 6 picked.
    Script(res::IDD_COLORSELECT, [](HeadlessDialog& c) {
      // Swatch ids follow each other from swatch 1, so an offset of 5 is swatch 6. The mouse press
      // alone makes the pick, with no OK.
      c.MouseDown(c.GetControlRect(res::IDC_COLOR_FIRST + 5).CenterPoint());
    });
    d.ClickCell(kGrid, 0, C::kFlash);
    EXPECT_EQ(d.GetCellText(kGrid, 0, C::kFlash), "6");
    EXPECT_EQ(d.CellColors(kGrid, 0, C::kFlash), std::make_pair(CColorSelect::SwatchColor(6), CColorSelect::SwatchColor(6)));
    // Other cells open no chooser.
    d.ClickCell(kGrid, 0, C::kName);
    d.Click(ui::IDOK);
  });
  doc_->OnLayerTable();
  EXPECT_EQ(doc_->m_aclrLayerFlash[2], CColorSelect::SwatchColor(6));
  int choosers = 0;
  // Each chooser opened adds 1: two clicks on the flash cell, and none from the click on the name.
  for (const auto& r : host_.dialogs) choosers += r.templateId == res::IDD_COLORSELECT;
  EXPECT_EQ(choosers, 2);
}

TEST_F(LayerControlDialog, ViewLayerOrderAppliesTheGridFirst) {
  Script(res::IDD_LAYERCONTROL, [this](HeadlessDialog& d) {
    d.TypeCell(kGrid, 0, C::kName, "renamed");
    Script(res::IDD_LAYERSORT, [](HeadlessDialog& s) {
      bool found = false;
      // The list can show the new name only if the grid was written to the document before it
      // opened. All rows are searched, so the row's place doesn't matter.
      for (int r = 0; r < s.GetGridRowCount(res::IDC_LAYERSORT_LIST); ++r)
        found |= s.GetCellText(res::IDC_LAYERSORT_LIST, r, 0) == "L2: renamed";
      EXPECT_TRUE(found);
      s.Click(ui::IDCANCEL);
    });
    d.Click(res::IDC_LAYERCTRL_ORDER);
    // Cancel doesn't take back what the order button has already applied.
    d.Click(ui::IDCANCEL);
  });
  doc_->OnLayerTable();
  EXPECT_EQ(doc_->m_astrLayerName[2], "renamed");
}

TEST_F(LayerControlDialog, PaletteNumbersAndColours) {
  // Colours are held as 0x00BBGGRR, so 0x0000FF is red.
  EXPECT_EQ(C::PaletteIndexToColor("1"), 0x0000FFu);
  EXPECT_EQ(C::PaletteIndexToColor("14"), 0x808080u);
  // Numbers outside 1 to 14, an empty text, a leading zero and letters all give the colour of
  // entry 1.
  for (const char* odd : {"0", "15", "", "01", "x"}) EXPECT_EQ(C::PaletteIndexToColor(odd), 0x0000FFu) << odd;
  EXPECT_EQ(C::ColorToPaletteIndex(0x008080), "13");
  // A colour outside the palette becomes "1", so turning it into a number and back loses it.
  EXPECT_EQ(C::ColorToPaletteIndex(0x123456), "1");
}

TEST_F(LayerControlDialog, ADocumentWithoutNamedLayersOpensAnEmptyGrid) {
  // Only the names are emptied; the objects stay on their layers, and OK on an empty grid must
  // leave them there.
  for (int layer : {2, 5, 9}) NameLayer(layer, "");
  Script(res::IDD_LAYERCONTROL, [](HeadlessDialog& d) {
    EXPECT_EQ(d.GetGridRowCount(kGrid), 0);
    d.Click(ui::IDOK);
  });
  doc_->OnLayerTable();
  EXPECT_EQ(ObjectsOnLayer(2), 1);
}

}  // namespace
