// Resource descriptions the dialog layer builds its windows from: dialog
// templates (controls with ids, texts, kinds, styles and places in dialog
// units) and string-table entries.  The descriptions themselves are data in
// resources/; they reach this layer through InstallResources, which the
// resources library calls for itself as soon as any code including
// "resources/resource.h" is linked.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace vorplex::ui {

enum class ControlKind {
  kStatic,      // text label
  kFrame,       // empty static rectangle (swatches, separators)
  kPicture,     // static bitmap
  kEdit,
  kPushButton,
  kCheckBox,
  kRadioButton,
  kGroupBox,
  kListBox,
  kComboBox,
  kProgress,    // progress bar
  kScrollBar,
  kGrid,        // rows of cells under column headers; columns set at run time
};

// Control styles.  A control of kGroup starts a group (radio buttons that
// follow it without kGroup belong to it); kTabStop puts it in the tab order.
enum ControlStyle : unsigned {
  kGroup = 1u << 0,
  kTabStop = 1u << 1,
  kDisabled = 1u << 2,
  kHidden = 1u << 3,
  kDefault = 1u << 4,       // push button: the default button (Enter)
  kOwnerDraw = 1u << 5,     // push button: drawn with a bitmap
  kAlignCenter = 1u << 6,   // static text
  kAlignRight = 1u << 7,    // static text
  kMultiline = 1u << 8,     // edit
  kAutoHScroll = 1u << 9,   // edit
  kReadOnly = 1u << 10,     // edit
  kPassword = 1u << 11,     // edit
  kNumber = 1u << 12,       // edit: digits only
  kSort = 1u << 13,         // list and combo box: items kept sorted
  kDropDownList = 1u << 14, // combo box: the list only, no edit field
  kVScroll = 1u << 15,
  kBorder = 1u << 16,
  kNotify = 1u << 17,       // list box: reports double-clicks
  kTriState = 1u << 18,     // check box
  kVertical = 1u << 19,     // scroll bar
  kRowDrag = 1u << 20,      // grid: whole rows are selected and can be dragged to a new place
  kMultiSel = 1u << 21,     // list box: any number of items selected (Ctrl and Shift clicks)
};

// Dialog window styles.
enum DialogStyle : unsigned {
  kCaption = 1u << 0,   // a title bar (possibly with an empty text)
  kSysMenu = 1u << 1,   // a close box on the title bar
  kPopup = 1u << 2,
  kCenter = 1u << 3,
};

// One control of a dialog template.  Places are dialog units relative to
// the dialog's client area.
struct DialogItem {
  ControlKind kind = ControlKind::kStatic;
  int id = -1;  // -1 for labels nobody addresses
  std::string text;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  unsigned style = 0;
  int bitmap = 0;  // picture controls and bitmap buttons: the bitmap resource
};

// A dialog's menu: popups of items; choosing an item sends its id to the
// dialog as a click (a menu item may share its id with a button).
struct DialogMenuItem {
  int id = 0;
  std::string text;
  bool disabled = false;  // shown greyed; choosing it does nothing
};
struct DialogMenu {
  std::string title;  // "&File"
  std::vector<DialogMenuItem> items;
};

struct DialogTemplate {
  unsigned id = 0;
  std::string caption;
  int cx = 0;  // client size in dialog units
  int cy = 0;
  unsigned style = kCaption | kSysMenu;
  std::string font = "MS Sans Serif";
  int pointSize = 8;
  std::vector<DialogItem> items;  // in tab (creation) order
  unsigned menuId = 0;             // the menu resource, 0 none
  std::vector<DialogMenu> menus;

  // The menu item of `id`, or null.
  const DialogMenuItem* FindMenuItem(int id) const;

  // The item of control `id`, or null.
  const DialogItem* Find(int id) const;
  // The radio buttons of the group that starts at `firstId` (the first one
  // included), in template order; empty when `firstId` is not a radio button.
  std::vector<int> RadioGroup(int firstId) const;
  // The id of the default push button, or 0 when there is none.
  int DefaultButton() const;
};

// Where the resource descriptions come from.
struct ResourceSource {
  const DialogTemplate* (*findDialog)(unsigned id) = nullptr;
  // Copies string-table entry `id` into `text`; false when there is none.
  bool (*findString)(unsigned id, std::string& text) = nullptr;
};

void InstallResources(const ResourceSource& source);
// The template of dialog resource `id`, or null.
const DialogTemplate* FindDialogTemplate(unsigned id);
// String-table entry `id`; empty when there is none.
std::string LoadResString(unsigned id);

// Dialog units to pixels for a font whose average character is
// `baseX` x `baseY` pixels (a dialog unit is a quarter of the width and an
// eighth of the height).
CRect DialogUnitsToPixels(const CRect& dialogUnits, int baseX, int baseY);

}  // namespace vorplex::ui
