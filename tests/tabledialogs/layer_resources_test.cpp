// The templates of the layer and preference dialogs: captions, sizes, the
// places the dialogs' own code relies on, and the texts the user reads.
#include <gtest/gtest.h>

#include <set>

#include "platform/ui/dlgtemplate.h"
#include "platform/ui/uihost.h"
#include "resources/resource.h"

namespace dialogstest {
namespace {

using namespace vorplex;
using ui::ControlKind;

// Looks dialog templates up by resource id and compares them with literal captions, sizes,
// positions, styles and texts. No dialog is opened and no document is needed, as the tests read
// the template data directly. Item is the shared lookup for one control; it gives null both when
// the dialog is unknown and when the dialog lacks the control. Controls that repeat by row have
// their ids in arrays, so a loop index picks the parts of one row.
const ui::DialogItem* Item(unsigned dialog, int id) {
  const ui::DialogTemplate* t = res::FindDialog(dialog);
  return t ? t->Find(id) : nullptr;
}

TEST(LayerPreferenceTemplates, CaptionsAndSizes) {
  struct Case {
    unsigned id;
    const char* caption;
    int cx, cy;
  };
  const Case cases[] = {
      {res::IDD_LAYERCOMPOS, "Composite Merge...", 192, 191},
      {res::IDD_MULTISELECT, "Select Layers to Merge...", 180, 192},
      {res::IDD_SCALELAYER, "Scale Layer X,Y:", 172, 192},
      {res::IDD_KILLLAYERS, "Set Layers OFF...", 186, 106},
      {res::IDD_PREFCOLOR, "Colors...", 83, 196},
      {res::IDD_PREFGENERAL, "General Preferences...", 387, 177},
      {res::IDD_GRIDSNAP, "Drawing Modes...", 232, 148},
      {res::IDD_PRINTSETUP, "Print Setup/Preferences...", 190, 252},
  };
  for (const Case& c : cases) {
    const ui::DialogTemplate* t = res::FindDialog(c.id);
    // Ends the test before a null template is read, and prints the id because no caption is at
    // hand yet.
    ASSERT_NE(t, nullptr) << c.id;
    EXPECT_EQ(t->caption, c.caption);
    EXPECT_EQ(t->cx, c.cx) << c.caption;
    EXPECT_EQ(t->cy, c.cy) << c.caption;
    // OK and Cancel carry their bitmaps.
    ASSERT_NE(t->Find(ui::IDOK), nullptr) << c.caption;
    EXPECT_EQ(t->Find(ui::IDOK)->bitmap, res::IDB_OK);
    EXPECT_EQ(t->Find(ui::IDCANCEL)->bitmap, res::IDB_CANCEL);
  }
}

TEST(LayerPreferenceTemplates, CompositeRowsAndColourRowsSitWhereTheDialogsExpect) {
  for (int k = 0; k < 8; ++k) {
    // Rows start at 45 and lie 15 units apart, so the last one, k = 7, sits at 45 + 105 = 150.
    const int y = 45 + 15 * k;
    const ui::DialogItem* combo = Item(res::IDD_LAYERCOMPOS, res::IDC_COMPOS_LAYER[k]);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->kind, ControlKind::kComboBox);
    // The masked value is zero only when both bits are off. A plain drop-down list would refuse
    // typed text, and sorting would move entries away from the order in which the dialog adds
    // them.
    EXPECT_FALSE(combo->style & (ui::kDropDownList | ui::kSort));  // editable, unsorted
    EXPECT_EQ(combo->x, 20);
    EXPECT_EQ(combo->y, y);
    EXPECT_EQ(combo->cx, 85);
    EXPECT_EQ(Item(res::IDD_LAYERCOMPOS, res::IDC_COMPOS_CLEAR[k])->x, 110);
    EXPECT_EQ(Item(res::IDD_LAYERCOMPOS, res::IDC_COMPOS_CLEAR[k])->text, "Clear");
    EXPECT_EQ(Item(res::IDD_LAYERCOMPOS, res::IDC_COMPOS_SPREAD[k])->x, 139);
    // The template holds the same text in each row; the running dialog writes the real row
    // numbers, "1" to "8" before any scrolling.
    EXPECT_EQ(Item(res::IDD_LAYERCOMPOS, res::IDC_COMPOS_NUMBER[k])->text, "50");
  }
  const ui::DialogItem* bar = Item(res::IDD_LAYERCOMPOS, res::IDC_COMPOS_SCROLL);
  ASSERT_NE(bar, nullptr);
  // Comparing the four values as one vector makes a failure print the whole rectangle. The bar
  // begins level with the first row and ends at 45 + 118 = 163, beside the last one.
  EXPECT_EQ(std::vector<int>({bar->x, bar->y, bar->cx, bar->cy}), std::vector<int>({174, 45, 15, 118}));
  EXPECT_EQ(Item(res::IDD_LAYERCOMPOS, res::IDC_COMPOS_NEGATIVE)->text, "Negative");
  EXPECT_EQ(Item(res::IDD_LAYERCOMPOS, ui::IDOK)->x, 38);
  EXPECT_EQ(Item(res::IDD_LAYERCOMPOS, ui::IDCANCEL)->y, 171);

  // The steps between these rows vary from 13 to 15 units, so the positions are listed instead of
  // computed.
  const int colourY[10] = {11, 24, 39, 53, 66, 80, 95, 109, 124, 139};
  for (int r = 0; r < 10; ++r) {
    const ui::DialogItem* number = Item(res::IDD_PREFCOLOR, res::IDC_PREFCOLOR_NUMBER[r]);
    ASSERT_NE(number, nullptr);
    // The index counts from 0 and the labels from 1, so r = 9 must read "10".
    EXPECT_EQ(number->text, std::to_string(r + 1));
    EXPECT_EQ(number->y, colourY[r]);
    EXPECT_EQ(number->cx, 15);
  }
  const ui::DialogItem* colourBar = Item(res::IDD_PREFCOLOR, res::IDC_PREFCOLOR_SCROLL);
  EXPECT_EQ(std::vector<int>({colourBar->x, colourBar->y, colourBar->cx, colourBar->cy}),
            std::vector<int>({61, 10, 15, 140}));
}

TEST(LayerPreferenceTemplates, ChoicesAndGroupsOfThePreferenceDialogs) {
  EXPECT_TRUE(Item(res::IDD_MULTISELECT, res::IDC_MULTI_LIST)->style & ui::kMultiSel);
  EXPECT_EQ(Item(res::IDD_MULTISELECT, res::IDC_MULTI_ALL)->text, "&All");
  EXPECT_TRUE(Item(res::IDD_PREFGENERAL, res::IDC_PREFGEN_ARC)->style & ui::kSort);
  EXPECT_TRUE(Item(res::IDD_PREFGENERAL, res::IDC_PREFGEN_SUPPRESSUNDO)->style & ui::kDisabled);
  EXPECT_EQ(Item(res::IDD_PREFGENERAL, res::IDC_PREFGEN_COLORS)->text, "&Colors...");
  EXPECT_EQ(Item(res::IDD_PREFGENERAL, res::IDC_PREFGEN_BROWSEPATH)->text, "..");
  EXPECT_TRUE(Item(res::IDD_GRIDSNAP, res::IDC_GRID_SNAP)->style & ui::kDropDownList);
  // Without this style bit the field takes typed values as well as listed ones, unlike the one
  // checked just before it.
  EXPECT_FALSE(Item(res::IDD_GRIDSNAP, res::IDC_GRID_SIZE)->style & ui::kDropDownList);
  const ui::DialogItem* setup = Item(res::IDD_PRINTSETUP, res::IDC_PRINT_SETUP);
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(setup->text, "Printer Setup...");
  EXPECT_EQ(setup->bitmap, res::IDB_PRINTSETUP);
  // The radio groups the data exchange walks.
  struct Group {
    unsigned dialog;
    int first;
    // Compared as a whole vector, first button included, so a missing button, an extra one or a
    // changed order fails the check.
    std::vector<int> members;
  };
  const Group groups[] = {
      {res::IDD_GRIDSNAP, res::IDC_GRID_CLOCKWISE, {res::IDC_GRID_CLOCKWISE, res::IDC_GRID_COUNTERCLOCKWISE}},
      {res::IDD_GRIDSNAP, res::IDC_GRID_INCH, {res::IDC_GRID_INCH, res::IDC_GRID_METRIC}},
      {res::IDD_PRINTSETUP, res::IDC_PRINT_BLACKWHITE, {res::IDC_PRINT_BLACKWHITE, res::IDC_PRINT_COLOR}},
      {res::IDD_PRINTSETUP, res::IDC_PRINT_DISPLAY, {res::IDC_PRINT_DISPLAY, res::IDC_PRINT_EXTENTS}},
      {res::IDD_PRINTSETUP, res::IDC_PRINT_FIT, {res::IDC_PRINT_FIT, res::IDC_PRINT_USERSCALE}},
      {res::IDD_PRINTSETUP, res::IDC_PRINT_SINGLE, {res::IDC_PRINT_SINGLE, res::IDC_PRINT_DOUBLE, res::IDC_PRINT_QUADRANT}},
  };
  // RadioGroup gets only the first button and has to find where the group ends. The print dialog
  // has three groups, so a lost boundary would show up as extra ids.
  for (const Group& g : groups) EXPECT_EQ(res::FindDialog(g.dialog)->RadioGroup(g.first), g.members) << g.first;
  // The help lines of the layer list.
  std::set<std::string> texts;
  // Gathers the texts of all items, so the help lines are found wherever they sit and without
  // their control ids. In a set the count is 0 or 1: it tells that a line is present, not how
  // often.
  for (const ui::DialogItem& item : res::FindDialog(res::IDD_KILLLAYERS)->items) texts.insert(item.text);
  for (const char* line : {"Enter numbers and/or ranges separated by commas.", "For example,  1,3,5-12",
                           "Exclude  =  !   For example,   !10,!30-50", "ALL  =  Blank"})
    EXPECT_EQ(texts.count(line), 1u) << line;
}

}  // namespace
}  // namespace dialogstest
