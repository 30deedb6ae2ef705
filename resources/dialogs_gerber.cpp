// The dialog templates of the Gerber group: the Gerber settings and the
// undefined apertures found on import.
#include "platform/ui/uihost.h"
#include "resources/dialogs.h"
#include "resources/resource.h"

namespace vorplex::res {

using ui::ControlKind;
using ui::DialogItem;
using ui::DialogTemplate;

// Builds two templates as plain data, each filled with an id, caption, size and item list and then
// moved into the returned vector. Nothing is shown here and no state is kept, so each call yields
// fresh, independent templates. An item gives its kind, control id, text, position, size, style
// bits and image id. Its place in the list fixes the tab order and the extent of the radio groups.
std::vector<DialogTemplate> GerberDialogs() {
  std::vector<DialogTemplate> out;

  // Controls come in tab order; labels and group frames follow the buttons
  // so that they never split a radio group.
  DialogTemplate settings;
  settings.id = IDD_GERBSETTING;
  settings.caption = "Settings...";
  settings.cx = 206;
  settings.cy = 126;
  // Each of the three exclusive choices opens with a kGroup item and runs to the next one, so
  // Leading, Trailing and None form one set that the kGroup on OK closes. Another kGroup control
  // placed among them would cut the set in two.
  settings.items = {
      {ControlKind::kEdit, IDC_GERB_LEAD, "", 50, 18, 30, 12, ui::kBorder | ui::kTabStop | ui::kGroup, 0},
      {ControlKind::kEdit, IDC_GERB_TRAIL, "", 50, 34, 30, 12, ui::kBorder | ui::kTabStop, 0},
      {ControlKind::kRadioButton, IDC_GERB_ABSOLUTE, "Absolute", 112, 18, 80, 10, ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kRadioButton, IDC_GERB_INCREMENTAL, "Incremental", 112, 32, 80, 10, 0, 0},
      {ControlKind::kRadioButton, IDC_GERB_ENGLISH, "English (In.)", 14, 70, 80, 10, ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kRadioButton, IDC_GERB_METRIC, "Metric (mm)", 14, 84, 80, 10, 0, 0},
      {ControlKind::kRadioButton, IDC_GERB_LEADING, "Leading", 112, 62, 80, 10, ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kRadioButton, IDC_GERB_TRAILING, "Trailing", 112, 74, 80, 10, 0, 0},
      {ControlKind::kRadioButton, IDC_GERB_NONE, "None", 112, 86, 80, 10, 0, 0},
      {ControlKind::kPushButton, ui::IDOK, "OK", 40, 104, 56, 16,
       ui::kGroup | ui::kDefault | ui::kOwnerDraw | ui::kTabStop, IDB_OK},
      {ControlKind::kPushButton, ui::IDCANCEL, "Cancel", 110, 104, 56, 16, ui::kOwnerDraw | ui::kTabStop, IDB_CANCEL},
      {ControlKind::kGroupBox, -1, "Digits:", 6, 6, 92, 46, 0, 0},
      {ControlKind::kStatic, -1, "Integer", 14, 20, 34, 10, 0, 0},
      {ControlKind::kStatic, -1, "Decimal", 14, 36, 34, 10, 0, 0},
      {ControlKind::kGroupBox, -1, "Type:", 104, 6, 96, 42, 0, 0},
      {ControlKind::kGroupBox, -1, "Units:", 6, 58, 92, 40, 0, 0},
      {ControlKind::kGroupBox, -1, "Zero Suppression:", 104, 52, 96, 46, 0, 0},
  };
  out.push_back(std::move(settings));

  DialogTemplate undefined;
  undefined.id = IDD_UNDEFAPT;
  undefined.caption = "Undefined Apertures Found...";
  undefined.cx = 220;
  undefined.cy = 118;
  // The message text and the hidden Assign frame share the rectangle at 10, 50 of 200 by 36, so
  // code that reveals the shape list and size field has to hide the message, or the two overlap.
  undefined.items = {
      {ControlKind::kPushButton, ui::IDOK, "OK", 82, 96, 56, 16, ui::kDefault | ui::kTabStop, 0},
      {ControlKind::kPicture, -1, "", 12, 8, 20, 20, 0, 182},
      {ControlKind::kPicture, -1, "", 100, 8, 20, 20, 0, 181},
      {ControlKind::kPicture, -1, "", 188, 8, 20, 20, 0, 183},
      {ControlKind::kStatic, -1, "There are Undefined Apertures Found!", 10, 34, 200, 10, ui::kAlignCenter, 0},
      {ControlKind::kStatic, IDC_UNDEFAPT_MESSAGE, "", 10, 50, 200, 36, ui::kAlignCenter, 0},
      {ControlKind::kGroupBox, -1, "&Assign Undefined Apertures: ", 10, 50, 200, 36, ui::kHidden, 0},
      {ControlKind::kComboBox, IDC_UNDEFAPT_SHAPE,
       "", 20, 64, 80, 40,
       ui::kHidden | ui::kDropDownList, 0},
      {ControlKind::kEdit, IDC_UNDEFAPT_SIZE, "", 110, 64, 60, 12, ui::kHidden | ui::kBorder, 0},
  };
  out.push_back(std::move(undefined));

  return out;
}

}  // namespace vorplex::res
