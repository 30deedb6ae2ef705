// The dialog templates of the table dialogs: Apertures, Layer Control,
// View Layer Order and Layer Type Detection Template.
#include "platform/ui/uihost.h"
#include "resources/dialogs.h"
#include "resources/resource.h"

namespace vorplex::res {

using ui::ControlKind;
using ui::DialogItem;
using ui::DialogTemplate;

namespace {

// Builds four dialogs around tables as plain data, which LayerDialogs returns together. Apertures
// and LayerType lay out their rows from separate controls, with ids from arrays that hold one
// entry per row, while LayerControl and LayerSort leave the rows to a grid control. In the first
// two the index r links the items of a row across several loops, so those loops have to keep the
// same count and spacing. Item order is tab order, which is why one row is spread over the list.
DialogTemplate Apertures() {
  DialogTemplate d;
  d.id = IDD_APERTURES;
  d.caption = "Apertures...";
  d.cx = 327;
  d.cy = 207;
  // Gives the top of row r: 16 for the first and 142 for the tenth, whose fields end at 154, level
  // with the scroll bar at 16 + 138.
  auto rowY = [](int r) { return 16 + 14 * r; };
  // Tab order: the shape list and the size field of each row, the name
  // boxes, Next Undefined, OK, Cancel, the Special... buttons and the rest.
  for (int r = 0; r < 10; ++r) {
    d.items.push_back({ControlKind::kComboBox, IDC_APT_SHAPE[r], "", 32, rowY(r), 64, 60,
                       ui::kDropDownList | ui::kVScroll | ui::kTabStop | (r == 0 ? ui::kGroup : 0u), 0});
    d.items.push_back({ControlKind::kEdit, IDC_APT_SIZE[r], "", 100, rowY(r), 70, 12,
                       ui::kBorder | ui::kAutoHScroll | ui::kTabStop, 0});
  }
  // Names can be typed or picked, as kDropDownList is absent. With kSort the index of a name need
  // not follow the order in which it was added.
  for (int r = 0; r < 10; ++r)
    d.items.push_back({ControlKind::kComboBox, IDC_APT_NAME[r], "", 174, rowY(r), 80, 60,
                       ui::kSort | ui::kVScroll | ui::kTabStop, 0});
  d.items.push_back({ControlKind::kPushButton, IDC_APT_NEXTUNDEF, "&Next Undefined", 4, 162, 62, 14, ui::kTabStop, 0});
  // OK has no kDefault here, unlike in LayerSort and LayerType, so the template marks no default
  // button.
  d.items.push_back({ControlKind::kPushButton, ui::IDOK, "OK", 206, 187, 50, 14, ui::kOwnerDraw | ui::kTabStop, IDB_OK});
  d.items.push_back(
      {ControlKind::kPushButton, ui::IDCANCEL, "Cancel", 262, 187, 50, 14, ui::kOwnerDraw | ui::kTabStop, IDB_CANCEL});
  for (int r = 0; r < 10; ++r)
    d.items.push_back({ControlKind::kPushButton, IDC_APT_SPECIAL[r], "Special...", 258, rowY(r), 44, 12, ui::kTabStop, 0});
  d.items.push_back({ControlKind::kPushButton, IDC_APT_DELUNUSED, "&Delete Unused", 70, 162, 62, 14, ui::kTabStop, 0});
  // This button and Compress List start disabled and stay so until code enables them.
  d.items.push_back({ControlKind::kPushButton, IDC_APT_ASSIGN, "&Assign Undefined...", 136, 162, 76, 14,
                     ui::kDisabled | ui::kTabStop, 0});
  d.items.push_back({ControlKind::kPushButton, IDC_APT_COMPRESS, "&Compress List", 216, 162, 62, 14,
                     ui::kDisabled | ui::kTabStop, 0});
  d.items.push_back({ControlKind::kPushButton, IDC_APT_GOTO, "&Goto DCode", 4, 187, 50, 14, ui::kTabStop, 0});
  d.items.push_back({ControlKind::kEdit, IDC_APT_GOTOVALUE, "", 58, 188, 30, 12,
                     ui::kBorder | ui::kNumber | ui::kTabStop, 0});
  d.items.push_back({ControlKind::kScrollBar, IDC_APT_SCROLL, "", 305, 16, 10, 138, ui::kVertical, 0});
  // The DCode cells are static texts with ids, so code can renew them on scrolling while the user
  // cannot edit them.
  for (int r = 0; r < 10; ++r)
    d.items.push_back({ControlKind::kStatic, IDC_APT_DCODE[r], "", 4, rowY(r) + 2, 26, 10, ui::kAlignCenter, 0});
  d.items.push_back({ControlKind::kStatic, -1, "DCode", 4, 4, 26, 10, ui::kAlignCenter, 0});
  d.items.push_back({ControlKind::kStatic, -1, "Shape", 32, 4, 64, 10, ui::kAlignCenter, 0});
  d.items.push_back({ControlKind::kStatic, -1, "Size ( X : Y)", 100, 4, 70, 10, ui::kAlignCenter, 0});
  d.items.push_back({ControlKind::kStatic, -1, "Block/Custom Name", 174, 4, 80, 10, ui::kAlignCenter, 0});
  return d;
}

DialogTemplate LayerControl() {
  DialogTemplate d;
  d.id = IDD_LAYERCONTROL;
  d.caption = "Layer Control...   (Use Rt. button to Select All for On,Lock,Delete)";
  d.cx = 305;
  d.cy = 165;
  // The grid takes the full width and the top 140 units, which leaves 25 for the row of buttons.
  d.items = {
      {ControlKind::kGrid, IDC_LAYERCTRL_GRID, "Layer Control", 0, 0, 305, 140, ui::kTabStop | ui::kBorder, 0},
      {ControlKind::kPushButton, IDC_LAYERCTRL_ORDER, "View Layer &Order...", 1, 145, 95, 15,
       ui::kOwnerDraw | ui::kTabStop, IDB_LAYERORDER},
      {ControlKind::kPushButton, IDC_LAYERCTRL_APPLY, "&Apply", 99, 145, 63, 15, ui::kTabStop, 0},
      {ControlKind::kPushButton, ui::IDOK, "OK", 201, 146, 50, 14, ui::kOwnerDraw | ui::kTabStop, IDB_OK},
      {ControlKind::kPushButton, ui::IDCANCEL, "Cancel", 254, 146, 50, 14, ui::kOwnerDraw | ui::kTabStop, IDB_CANCEL},
  };
  return d;
}

DialogTemplate LayerSort() {
  DialogTemplate d;
  d.id = IDD_LAYERSORT;
  d.caption = "View Layer Order (Use Drag & Drop)...";
  d.cx = 186;
  d.cy = 213;
  // The kGroup on the grid closes the pair of radio buttons, and the frame around them comes last
  // so that it does not cut in. kRowDrag is what lets the user reorder rows by dragging.
  d.items = {
      {ControlKind::kRadioButton, IDC_LAYERSORT_TOPDOWN, "Top to Bottom", 14, 15, 72, 10, ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kRadioButton, IDC_LAYERSORT_BOTTOMUP, "Bottom to Top", 96, 15, 76, 10, 0, 0},
      {ControlKind::kGrid, IDC_LAYERSORT_LIST, "", 6, 34, 174, 144, ui::kRowDrag | ui::kBorder | ui::kTabStop | ui::kGroup,
       0},
      {ControlKind::kCheckBox, IDC_LAYERSORT_CURRENTLAST, "Draw &Current Layer Last", 6, 182, 120, 10, ui::kTabStop, 0},
      {ControlKind::kPushButton, ui::IDOK, "OK", 40, 196, 50, 14,
       ui::kGroup | ui::kDefault | ui::kOwnerDraw | ui::kTabStop, IDB_OK},
      {ControlKind::kPushButton, ui::IDCANCEL, "Cancel", 96, 196, 50, 14, ui::kOwnerDraw | ui::kTabStop, IDB_CANCEL},
      {ControlKind::kGroupBox, -1, "Draw from: ", 6, 4, 174, 26, 0, 0},
  };
  return d;
}

DialogTemplate LayerType() {
  // The label order has to match IDC_LAYERTYPE_EDIT, as both are indexed by the same r. The size
  // is fixed at 17: an extra label fails to compile, and a missing one would leave a null pointer.
  static const char* const kLabels[17] = {
      "Top:",       "Bottom:",     "Internal:",    "Neg. Plane:",  "Pos. Plane:", "Drill Top:",
      "Drill Bottom:", "Drill Internal:", "Silk Top:", "Silk Bottom:", "Mask Top:", "Mask Bottom:",
      "Paste Top:", "Paste Bottom:", "Refdes Top:", "Refdes Bot:",  "PCB Border:"};
  DialogTemplate d;
  d.id = IDD_LAYERTYPE;
  d.caption = "Layer Type Detection Template...";
  d.cx = 247;
  d.cy = 269;
  // The last row, r = 16, starts at 240 and ends at 252, one unit above the buttons at 253, so
  // another row needs lower buttons and a taller dialog.
  for (int r = 0; r < 17; ++r)
    d.items.push_back({ControlKind::kEdit, IDC_LAYERTYPE_EDIT[r], "", 62, 16 + 14 * r, 180, 12,
                       ui::kBorder | ui::kAutoHScroll | ui::kTabStop | (r == 0 ? ui::kGroup : 0u), 0});
  d.items.push_back(
      {ControlKind::kPushButton, ui::IDOK, "OK", 70, 253, 50, 14, ui::kDefault | ui::kOwnerDraw | ui::kTabStop, IDB_OK});
  d.items.push_back(
      {ControlKind::kPushButton, ui::IDCANCEL, "Cancel", 128, 253, 50, 14, ui::kOwnerDraw | ui::kTabStop, IDB_CANCEL});
  d.items.push_back({ControlKind::kStatic, -1, "Type:", 6, 4, 54, 10, 0, 0});
  d.items.push_back({ControlKind::kStatic, -1, "Layer Type String Template (use ',' to seperate):", 62, 4, 180, 10, 0, 0});
  for (int r = 0; r < 17; ++r)
    d.items.push_back({ControlKind::kStatic, -1, kLabels[r], 6, 18 + 14 * r, 54, 10, ui::kAlignRight, 0});
  return d;
}

}  // namespace

// Runs the builders afresh on each call and moves the results in, so the caller owns its templates
// outright.
std::vector<DialogTemplate> LayerDialogs() {
  std::vector<DialogTemplate> out;
  out.push_back(Apertures());
  out.push_back(LayerControl());
  out.push_back(LayerSort());
  out.push_back(LayerType());
  return out;
}

}  // namespace vorplex::res
