// The templates of the aperture dialogs: captions, sizes, the controls'
// kinds and texts, the bitmap buttons and the wizard's menu.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/uihost.h"
#include "resources/resource.h"

namespace {

using namespace vorplex;
using K = ui::ControlKind;

// The templates are looked up by number and compared with literal values, so a change to a dialog
// has to be made here as well. Three passes follow: the frames of the dialogs, single controls,
// and then the wizard's rows and menu.
TEST(ApertureDialogResources, TemplatesHoldTheControlsOfTheDialogs) {
  struct Dialog {
    unsigned id;
    const char* caption;
    int cx, cy;
  };
  for (const Dialog& want : {Dialog{242, "Special Aperture Definition...", 157, 124},
                             Dialog{162, "Import Aperture File...", 172, 117}, Dialog{160, "Aperture Wizard...", 312, 257}}) {
    const ui::DialogTemplate* t = res::FindDialog(want.id);
    ASSERT_NE(t, nullptr) << want.id;
    EXPECT_EQ(t->caption, want.caption);
    EXPECT_EQ(t->cx, want.cx);
    EXPECT_EQ(t->cy, want.cy);
    EXPECT_EQ(t->font, "MS Sans Serif");
    EXPECT_EQ(t->pointSize, 8);
    // All three dialogs must show the same pair of pictures on OK and Cancel, which is why the
    // numbers stand here and not in the table.
    EXPECT_EQ(t->Find(ui::IDOK)->bitmap, 303);
    EXPECT_EQ(t->Find(ui::IDCANCEL)->bitmap, 302);
  }
  // A control number means something only together with its dialog, so each row names both. The
  // failure messages print them in the same form, such as 160/1153.
  struct Item {
    unsigned dialog;
    int id;
    K kind;
    // The text as the template stores it: a single & marks the access key and && stands for one
    // visible ampersand. An empty text is compared too.
    const char* text;
  };
  const Item items[] = {
      {242, 1549, K::kEdit, ""},          {242, 1548, K::kComboBox, ""},      {242, 1550, K::kEdit, ""},
      {242, 1553, K::kStatic, ""},        {242, 1551, K::kStatic, "# of Spokes:"}, {242, 1552, K::kStatic, "Spoke Width:"},
      {162, 1155, K::kComboBox, ""},      {162, 1156, K::kEdit, ""},          {162, 1154, K::kPushButton, ".."},
      {160, 1153, K::kComboBox, ""},      {160, 1148, K::kEdit, ""},          {160, 1020, K::kEdit, ""},
      {160, 1022, K::kEdit, ""},          {160, 1137, K::kComboBox, ""},      {160, 1136, K::kComboBox, ""},
      {160, 1027, K::kEdit, ""},          {160, 1146, K::kScrollBar, ""},
      {160, 2035, K::kCheckBox, "&Multiple Definitions per Line"},
      {160, 1637, K::kPushButton, "\"Shape\""}, {160, 1638, K::kPushButton, "<&A>"}, {160, 1639, K::kPushButton, "<&D>"},
      {160, 1640, K::kPushButton, "<&I>"}, {160, 1641, K::kPushButton, "<&O>"}, {160, 1642, K::kPushButton, "<&M>"},
      {160, 1643, K::kPushButton, "<&R>"}, {160, 1644, K::kPushButton, "<&S>"}, {160, 1646, K::kPushButton, "<&T>"},
      {160, 1647, K::kPushButton, "<&X>"}, {160, 1648, K::kPushButton, "<&Y>"},
      {160, 1917, K::kPushButton, "&Clear"}, {160, 1916, K::kPushButton, "&Save"},
      {160, 1, K::kPushButton, "Save && Exit"}, {160, 2, K::kPushButton, "&Exit"},
  };
  for (const Item& want : items) {
    const ui::DialogItem* item = res::FindDialog(want.dialog)->Find(want.id);
    // An ASSERT, because the two lines below read through the pointer. A missing control therefore
    // ends the test and hides the results of later rows.
    ASSERT_NE(item, nullptr) << want.dialog << "/" << want.id;
    EXPECT_EQ(item->kind, want.kind) << want.dialog << "/" << want.id;
    EXPECT_EQ(item->text, want.text) << want.dialog << "/" << want.id;
  }
  // The rows of the wizard: shape lists beside line-format edits.
  const ui::DialogTemplate* wiz = res::FindDialog(160);
  // The two arrays are paired by index, so 1138 belongs with 1021 and 1141 with 1023. The numbers
  // have gaps, so they can't be computed from the row.
  const int shapes[5] = {1138, 1141, 1142, 1143, 1144}, edits[5] = {1021, 1023, 1024, 1025, 1026};
  for (int r = 0; r < 5; ++r) {
    EXPECT_TRUE(wiz->Find(shapes[r])->style & ui::kDropDownList) << r;
    EXPECT_EQ(wiz->Find(edits[r])->kind, K::kEdit) << r;
    // An equal y is what puts a shape list and its edit on one line of the dialog. Moving one of
    // them alone fails here.
    EXPECT_EQ(wiz->Find(shapes[r])->y, wiz->Find(edits[r])->y) << r;
  }
  // The style is a set of flags, so each one is tested by itself. Control 1153 must be sorted but
  // still accept typed text, while 1155 of the import dialog is sorted and offers its list only.
  EXPECT_TRUE(wiz->Find(1153)->style & ui::kSort);
  EXPECT_FALSE(wiz->Find(1153)->style & ui::kDropDownList);  // with an edit field
  EXPECT_TRUE(res::FindDialog(162)->Find(1155)->style & ui::kSort);
  EXPECT_TRUE(res::FindDialog(162)->Find(1155)->style & ui::kDropDownList);
  // The wizard's menu 240.
  EXPECT_EQ(wiz->menuId, 240u);
  // The sizes are asserted before the elements are indexed, both here and for the items of the
  // menu.
  ASSERT_EQ(wiz->menus.size(), 1u);
  EXPECT_EQ(wiz->menus[0].title, "&File");
  ASSERT_EQ(wiz->menus[0].items.size(), 2u);
  EXPECT_EQ(wiz->menus[0].items[0].id, 1530);
  EXPECT_EQ(wiz->menus[0].items[0].text, "&Open Aperture Wizard Template (*.AWT)");
  // This is the number of the &Save button in the table above, so the menu item and the button
  // stand for the same command.
  EXPECT_EQ(wiz->menus[0].items[1].id, 1916);
  EXPECT_EQ(wiz->menus[0].items[1].text, "&Save Aperture Wizard Rule file (*.AWR)");
}

}  // namespace
