// The dialog templates of the Edit menu's workers: Modify/Change and Array.
#include "platform/ui/uihost.h"
#include "resources/dialogs.h"
#include "resources/resource.h"

namespace vorplex::res {

using ui::ControlKind;
using ui::DialogTemplate;

namespace {

// Lays out two editing dialogs as data: Modify places its controls one by one, while EditArray
// runs a small table through a loop to draw the same block for columns and for rows. Both use the
// shared styles for edits and drop-down lists, and EditDialogs returns the two templates. List
// order is tab order here, with each frame or label added before the controls it describes.
constexpr unsigned kEdit = ui::kBorder | ui::kAutoHScroll | ui::kTabStop;
// Drop-down lists accept only a listed entry. The heights given with this style cover the opened
// list, so they exceed the room the closed control takes.
constexpr unsigned kList = ui::kDropDownList | ui::kVScroll | ui::kTabStop;

DialogTemplate Modify() {
  DialogTemplate d;
  d.id = IDD_MODIFY;
  d.caption = "Modify/Change...";
  d.cx = 220;
  d.cy = 150;
  // Tells the user that a field left blank leaves that property as it is, so the lists and the
  // size edit need a blank state.
  d.items.push_back({ControlKind::kStatic, -1, "No Modify  =  BLANK", 8, 6, 140, 10, 0, 0});
  d.items.push_back({ControlKind::kGroupBox, -1, "New &Shape:", 6, 20, 208, 72, 0, 0});
  d.items.push_back({ControlKind::kCheckBox, IDC_MODIFY_USEDCODE, "Use &Dcode", 14, 32, 70, 10,
                     ui::kGroup | ui::kTabStop, 0});
  d.items.push_back({ControlKind::kComboBox, IDC_MODIFY_APERTURE, "", 86, 30, 122, 100, kList, 0});
  d.items.push_back({ControlKind::kComboBox, IDC_MODIFY_SHAPE, "", 14, 52, 96, 90, kList, 0});
  d.items.push_back({ControlKind::kEdit, IDC_MODIFY_SIZE, "", 116, 52, 92, 13, kEdit, 0});
  d.items.push_back({ControlKind::kGroupBox, -1, "New &Layer:", 6, 96, 208, 30, 0, 0});
  // Spans y = 108 to 148, past its frame (126) and over the buttons at 131, because the height
  // counts the opened list.
  d.items.push_back({ControlKind::kComboBox, IDC_MODIFY_LAYER, "", 14, 108, 194, 40, kList, 0});
  d.items.push_back({ControlKind::kPushButton, ui::IDOK, "OK", 50, 131, 50, 14,
                     ui::kDefault | ui::kOwnerDraw | ui::kTabStop, IDB_OK});
  d.items.push_back({ControlKind::kPushButton, ui::IDCANCEL, "Cancel", 120, 131, 50, 14, ui::kOwnerDraw | ui::kTabStop,
                     IDB_CANCEL});
  return d;
}

DialogTemplate EditArray() {
  DialogTemplate d;
  d.id = IDD_EDITARRAY;
  d.caption = "Array";
  d.cx = 250;
  d.cy = 170;
  // Column and row groups side by side, each: image size, count, distance, gap.
  struct Side {
    const char* title;
    const char* count;
    // The ids are all plain ints in a fixed order, so two swapped values in the table below still
    // compile and merely attach a control to the wrong place. Keep the initialisers in exactly
    // this order.
    int x, image, imageLabel, number, distance, distanceLabel, gap, gapLabel;
  };
  const Side sides[2] = {
      {"&X Direction (Columns ||| ) :", "Number of Columns:", 6, IDC_ARRAY_COLIMAGE, IDC_ARRAY_COLIMAGELABEL,
       IDC_ARRAY_COLUMNS, IDC_ARRAY_COLDISTANCE, IDC_ARRAY_COLDISTLABEL, IDC_ARRAY_COLGAP, IDC_ARRAY_COLGAPLABEL},
      {"&Y Direction (Rows --- ):", "Number of Rows:", 126, IDC_ARRAY_ROWIMAGE, IDC_ARRAY_ROWIMAGELABEL,
       IDC_ARRAY_ROWS, IDC_ARRAY_ROWDISTANCE, IDC_ARRAY_ROWDISTLABEL, IDC_ARRAY_ROWGAP, IDC_ARRAY_ROWGAPLABEL},
  };
  // Each pass adds nine controls offset from s.x. The frames are 118 wide, so X covers 6 to 124
  // and Y covers 126 to 244 in a window of 250; the Y edits start at 126 + 72 = 198. The edits
  // step by 16 from y = 16 to 64, with each label two units lower.
  for (const Side& s : sides) {
    d.items.push_back({ControlKind::kGroupBox, -1, s.title, s.x, 4, 118, 78, 0, 0});
    d.items.push_back({ControlKind::kStatic, s.imageLabel, "Image Size:", s.x + 6, 18, 64, 10, 0, 0});
    d.items.push_back({ControlKind::kEdit, s.image, "", s.x + 72, 16, 40, 13, kEdit | ui::kGroup, 0});
    d.items.push_back({ControlKind::kStatic, -1, s.count, s.x + 6, 34, 64, 10, 0, 0});
    // Only the count has kNumber, which limits typing to digits; sizes, distances and gaps may
    // need a decimal point or a sign. Its label has id -1, while the labels of the other three
    // edits can be addressed.
    d.items.push_back({ControlKind::kEdit, s.number, "", s.x + 72, 32, 40, 13, kEdit | ui::kNumber, 0});
    d.items.push_back({ControlKind::kStatic, s.distanceLabel, "Distance:", s.x + 6, 50, 64, 10, 0, 0});
    d.items.push_back({ControlKind::kEdit, s.distance, "", s.x + 72, 48, 40, 13, kEdit, 0});
    d.items.push_back({ControlKind::kStatic, s.gapLabel, "Gap:", s.x + 6, 66, 64, 10, 0, 0});
    d.items.push_back({ControlKind::kEdit, s.gap, "", s.x + 72, 64, 40, 13, kEdit, 0});
  }
  d.items.push_back({ControlKind::kGroupBox, -1, "&Spacing Method:", 6, 86, 118, 42, 0, 0});
  // Opens the radio pair; kGroup on the step and repeat check box ends it, so Gap must stay
  // directly after this button.
  d.items.push_back({ControlKind::kRadioButton, IDC_ARRAY_DISTANCE, "&Distance", 14, 98, 90, 10,
                     ui::kGroup | ui::kTabStop, 0});
  d.items.push_back({ControlKind::kRadioButton, IDC_ARRAY_GAP, "&Gap", 14, 112, 90, 10, 0, 0});
  d.items.push_back({ControlKind::kCheckBox, IDC_ARRAY_USESTEPREPEAT, "Use Step && Repeat Codes", 132, 98, 112, 10,
                     ui::kGroup | ui::kTabStop, 0});
  // Three buttons of 60 with gaps of 15 start at 20, 95 and 170 and leave 20 units at either edge.
  // PreView has an id of its own, so it raises neither OK nor Cancel.
  d.items.push_back({ControlKind::kPushButton, IDC_ARRAY_PREVIEW, "&PreView...", 20, 148, 60, 16,
                     ui::kOwnerDraw | ui::kTabStop, IDB_PREVIEW});
  d.items.push_back({ControlKind::kPushButton, ui::IDOK, "&OK", 95, 148, 60, 16,
                     ui::kDefault | ui::kOwnerDraw | ui::kTabStop, IDB_OK});
  d.items.push_back({ControlKind::kPushButton, ui::IDCANCEL, "&Cancel", 170, 148, 60, 16,
                     ui::kOwnerDraw | ui::kTabStop, IDB_CANCEL});
  return d;
}

}  // namespace

std::vector<DialogTemplate> EditDialogs() { return {Modify(), EditArray()}; }

}  // namespace vorplex::res
