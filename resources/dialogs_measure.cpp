// The dialog templates of the inspection and fabrication settings: Status,
// Fill Boundaries, Vector to Outline, Spread / Reduce Sizes, Add Epoxy
// Bars, and the options of Join & Fix Polylines.
#include "platform/ui/uihost.h"
#include "resources/dialogs.h"
#include "resources/resource.h"
#include "resources/treskres.h"

namespace vorplex::res {

using ui::ControlKind;
using ui::DialogTemplate;

namespace {

// Builds six settings dialogs as plain data: each builder fills an id, a caption, a size and a
// list of controls, and InspectDialogs collects the results. A control is written as kind, id,
// text, x, y, width, height, style and picture, where id -1 marks fixed decoration and picture 0
// means none. The order of the controls matters, since it gives the tab order and kGroup opens a
// run that lasts until the next kGroup. No value is read or checked here; the ids let other code
// do that.
constexpr unsigned kEditStyle = ui::kBorder | ui::kAutoHScroll | ui::kTabStop;
// Limits the choice to the entries of the list, so no layer name can be typed. kGroup is left out
// and added where a combo must open a new run, as for the layer in VectorFill.
constexpr unsigned kLayerList = ui::kDropDownList | ui::kVScroll | ui::kTabStop;

// Fixes the size at 50 x 14, so the caller only places it. In VectorFill, OK at 120 ends at 170,
// Cancel at 176 ends at 226, and 6 of the 232 remain as margin. kDefault makes this the button
// that Enter presses, so a dialog should hold just one.
ui::DialogItem OkButton(int x, int y) {
  return {ControlKind::kPushButton, ui::IDOK, "OK", x, y, 50, 14, ui::kOwnerDraw | ui::kDefault | ui::kTabStop, IDB_OK};
}
// Carries no kDefault because OK holds it. Keep its size in step with OkButton, as the builders
// space the two as a pair.
ui::DialogItem CancelButton(int x, int y) {
  return {ControlKind::kPushButton, ui::IDCANCEL, "Cancel", x, y, 50, 14, ui::kOwnerDraw | ui::kTabStop, IDB_CANCEL};
}

// Gives each reading its own IDC_STATUS_ id and an empty text, so that it can be set by id, while
// the labels share -1. OK is the only tab stop and there is no Cancel, since nothing can be
// edited.
DialogTemplate Status() {
  DialogTemplate d;
  d.id = IDD_STATUS;
  d.caption = "Status...";
  d.cx = 250;
  d.cy = 196;
  d.items = {
      {ControlKind::kStatic, -1, "Disk Space:", 8, 8, 60, 10, 0, 0},
      {ControlKind::kStatic, IDC_STATUS_DISK, "", 72, 8, 170, 10, 0, 0},
      {ControlKind::kStatic, -1, "Total Memory:", 8, 22, 60, 10, 0, 0},
      {ControlKind::kStatic, IDC_STATUS_TOTALMEMORY, "", 72, 22, 170, 10, 0, 0},
      {ControlKind::kStatic, -1, "Memory Load:  (When 0, Disk is used for storage)", 8, 38, 234, 10, 0, 0},
      {ControlKind::kProgress, IDC_STATUS_MEMORYBAR, "", 8, 50, 190, 10, ui::kBorder, 0},
      {ControlKind::kStatic, IDC_STATUS_MEMORYFREE, "", 204, 50, 38, 10, 0, 0},
      {ControlKind::kStatic, -1, "Virtual Memory Available:", 8, 66, 234, 10, 0, 0},
      {ControlKind::kProgress, IDC_STATUS_VIRTUALBAR, "", 8, 78, 190, 10, ui::kBorder, 0},
      {ControlKind::kStatic, IDC_STATUS_VIRTUALFREE, "", 204, 78, 38, 10, 0, 0},
      {ControlKind::kGroupBox, -1, "Image Size:", 8, 94, 112, 40, 0, 0},
      {ControlKind::kStatic, -1, "X:", 14, 106, 12, 10, 0, 0},
      {ControlKind::kStatic, IDC_STATUS_SIZEX, "", 28, 106, 88, 10, 0, 0},
      {ControlKind::kStatic, -1, "Y:", 14, 118, 12, 10, 0, 0},
      {ControlKind::kStatic, IDC_STATUS_SIZEY, "", 28, 118, 88, 10, 0, 0},
      {ControlKind::kGroupBox, -1, "Image Extents:", 126, 94, 116, 40, 0, 0},
      {ControlKind::kStatic, -1, "MIN:", 132, 106, 20, 10, 0, 0},
      {ControlKind::kStatic, IDC_STATUS_EXTMIN, "", 154, 106, 84, 10, 0, 0},
      {ControlKind::kStatic, -1, "MAX:", 132, 118, 20, 10, 0, 0},
      {ControlKind::kStatic, IDC_STATUS_EXTMAX, "", 154, 118, 84, 10, 0, 0},
      {ControlKind::kStatic, -1, "Current Path:", 8, 140, 60, 10, 0, 0},
      {ControlKind::kStatic, IDC_STATUS_PATH, "", 8, 152, 234, 20, 0, 0},
      OkButton(100, 176),
  };
  return d;
}

DialogTemplate VectorFill() {
  DialogTemplate d;
  d.id = IDD_VECTORFILL;
  d.caption = "Fill Boundaries...";
  d.cx = 232;
  d.cy = 160;
  // The combo's height of 80 takes in its dropped list, as in Windows templates, which is why it
  // may exceed the 30 of the frame around it.
  d.items = {
      {ControlKind::kGroupBox, -1, "&Layer: ", 6, 4, 140, 30, 0, 0},
      {ControlKind::kComboBox, IDC_VFILL_LAYER, "", 12, 15, 128, 80, kLayerList | ui::kGroup, 0},
      {ControlKind::kGroupBox, -1, "Minimum &Tool Size: ", 6, 38, 140, 30, 0, 0},
      {ControlKind::kEdit, IDC_VFILL_TOOLSIZE, "", 12, 50, 60, 12, kEditStyle, 0},
      {ControlKind::kGroupBox, -1, "&Options:", 6, 72, 220, 62, 0, 0},
      {ControlKind::kCheckBox, IDC_VFILL_DELETE, "Delete &Old Objects", 12, 82, 120, 10, ui::kTabStop, 0},
      {ControlKind::kCheckBox, IDC_VFILL_OFFSET, "Use Single Internal &Offset", 12, 94, 120, 10, ui::kTabStop, 0},
      {ControlKind::kCheckBox, IDC_VFILL_SINGLE, "Use &Single Tool", 12, 106, 120, 10, ui::kTabStop, 0},
      {ControlKind::kCheckBox, IDC_VFILL_SNAKE, "Use '&Snake' Pattern for Internal Area", 12, 118, 150, 10,
       ui::kTabStop, 0},
      {ControlKind::kPicture, -1, "", 154, 8, 72, 60, 0, IDB_VECTORFILL},
      OkButton(120, 140),
      CancelButton(176, 140),
  };
  return d;
}

DialogTemplate VectToOutline() {
  DialogTemplate d;
  d.id = IDD_VECT2OUT;
  d.caption = "Vector to Outline...";
  d.cx = 250;
  d.cy = 182;
  // Only the first radio button has kGroup and kTabStop, so the three modes form one choice with a
  // single tab stop. The run ends at the layer combo, the next item with kGroup. Rows are 32
  // apart: Mode 2 at 52 goes with the picture at 44, Mode 3 at 84 with the one at 76.
  d.items = {
      {ControlKind::kGroupBox, -1, "Trace &Outline Mode:  ", 6, 4, 238, 100, 0, 0},
      {ControlKind::kRadioButton, IDC_V2OUT_MODE1, "Mode 1", 12, 20, 50, 10, ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kRadioButton, IDC_V2OUT_MODE2, "Mode 2", 12, 52, 50, 10, 0, 0},
      {ControlKind::kRadioButton, IDC_V2OUT_MODE3, "Mode 3", 12, 84, 50, 10, 0, 0},
      {ControlKind::kPicture, -1, "", 70, 12, 80, 28, 0, IDB_OWPMODE1},
      {ControlKind::kPicture, -1, "", 70, 44, 80, 28, 0, IDB_OWPMODE2},
      {ControlKind::kPicture, -1, "", 70, 76, 80, 28, 0, IDB_OWPMODE3},
      {ControlKind::kGroupBox, -1, "&Layer / Dcode for New Objects: ", 6, 108, 238, 46, 0, 0},
      {ControlKind::kComboBox, IDC_V2OUT_LAYER, "", 12, 120, 100, 60, kLayerList | ui::kGroup, 0},
      {ControlKind::kComboBox, IDC_V2OUT_DCODE, "", 118, 120, 120, 60, kLayerList, 0},
      {ControlKind::kCheckBox, IDC_V2OUT_DELETE, "Delete &Old Objects", 12, 138, 100, 10, ui::kTabStop, 0},
      OkButton(138, 162),
      CancelButton(194, 162),
  };
  return d;
}

DialogTemplate Spread() {
  DialogTemplate d;
  d.id = IDD_SPREAD;
  d.caption = "Spread / Reduce Sizes...";
  d.cx = 200;
  d.cy = 126;
  // The size label has an id but no text, so its wording has to be supplied at run time.
  d.items = {
      {ControlKind::kGroupBox, -1, "&Settings:  ", 6, 4, 188, 56, 0, 0},
      {ControlKind::kStatic, IDC_SPREAD_SIZELABEL, "", 12, 16, 110, 20, 0, 0},
      {ControlKind::kEdit, IDC_SPREAD_SIZE, "", 126, 16, 60, 12, kEditStyle | ui::kGroup, 0},
      {ControlKind::kCheckBox, IDC_SPREAD_DELETE, "Delete &Old Objects", 12, 44, 100, 10, ui::kTabStop, 0},
      {ControlKind::kGroupBox, -1, "&Layer for New Objects: ", 6, 64, 188, 30, 0, 0},
      {ControlKind::kComboBox, IDC_SPREAD_LAYER, "", 12, 75, 176, 50, kLayerList | ui::kGroup, 0},
      OkButton(88, 106),
      CancelButton(144, 106),
  };
  return d;
}

DialogTemplate Epoxy() {
  DialogTemplate d;
  d.id = IDD_EPOXY;
  d.caption = "Add Epoxy Bars...";
  d.cx = 236;
  d.cy = 160;
  // The field labelled Height is IDC_EPOXY_LENGTH, so look for it under that name. The 10 - 100%
  // ranges are label text only; the template itself sets no limits.
  d.items = {
      {ControlKind::kGroupBox, -1, "Gap &Factor: ", 6, 4, 140, 54, 0, 0},
      {ControlKind::kStatic, -1, "Height ( 10 - 100%):", 12, 16, 74, 10, 0, 0},
      {ControlKind::kComboBox, IDC_EPOXY_LENGTH, "", 90, 14, 50, 70, ui::kVScroll | ui::kTabStop | ui::kGroup, 0},
      {ControlKind::kStatic, -1, "Width ( 10 - 100%):", 12, 38, 74, 10, 0, 0},
      {ControlKind::kComboBox, IDC_EPOXY_WIDTH, "", 90, 36, 50, 70, ui::kVScroll | ui::kTabStop, 0},
      {ControlKind::kPicture, -1, "", 152, 4, 36, 54, 0, IDB_EPOXY1},
      {ControlKind::kPicture, -1, "", 192, 4, 36, 54, 0, IDB_EPOXY2},
      {ControlKind::kGroupBox, -1, "&Other Options: ", 6, 62, 224, 72, 0, 0},
      {ControlKind::kStatic, -1, "Flash &Tolerance (in):", 12, 74, 80, 10, 0, 0},
      {ControlKind::kEdit, IDC_EPOXY_TOLERANCE, "", 96, 72, 50, 12, kEditStyle, 0},
      {ControlKind::kCheckBox, IDC_EPOXY_DELETE, "Delete &Old Objects", 12, 90, 100, 10, ui::kTabStop, 0},
      {ControlKind::kComboBox, IDC_EPOXY_LAYER, "", 12, 106, 212, 50, kLayerList, 0},
      OkButton(124, 140),
      CancelButton(180, 140),
  };
  return d;
}

DialogTemplate Tresk() {
  DialogTemplate d;
  d.id = IDD_TRESK;
  d.caption = "Group:  Join & Fix Polylines...";
  d.cx = 200;
  d.cy = 178;
  // The marker check box carries kGroup to end the run that Fuzzy opens; without it the check
  // boxes would fall into the group of the join method.
  d.items = {
      {ControlKind::kPicture, -1, "", 6, 4, 188, 36, 0, IDB_TRESK},
      {ControlKind::kStatic, -1, "&Tolerance:", 10, 48, 44, 10, 0, 0},
      {ControlKind::kComboBox, IDC_TRESK_TOLERANCE, "", 56, 46, 60, 70,
       ui::kVScroll | ui::kAutoHScroll | ui::kTabStop | ui::kGroup, 0},
      {ControlKind::kGroupBox, -1, "&Join Method:", 6, 64, 188, 26, 0, 0},
      {ControlKind::kRadioButton, IDC_TRESK_FUZZY, "&Fuzzy", 14, 75, 70, 10, ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kRadioButton, IDC_TRESK_INTERSECTION, "&Intersection", 100, 75, 80, 10, 0, 0},
      {ControlKind::kGroupBox, -1, "&Options:", 6, 94, 188, 44, 0, 0},
      {ControlKind::kCheckBox, IDC_TRESK_MARKERS, "Display &Open Boundary Marker(s)", 14, 106, 170, 10,
       ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kCheckBox, IDC_TRESK_FILL, "Fill Closed Boundary(s)", 14, 121, 170, 10, ui::kTabStop, 0},
      OkButton(40, 156),
      CancelButton(110, 156),
  };
  return d;
}

}  // namespace

// The builders are hidden in the unnamed namespace, so a new dialog reaches the rest of the
// program only once it is added here.
std::vector<DialogTemplate> InspectDialogs() {
  std::vector<DialogTemplate> out;
  out.push_back(Status());
  out.push_back(VectorFill());
  out.push_back(VectToOutline());
  out.push_back(Spread());
  out.push_back(Epoxy());
  out.push_back(Tresk());
  return out;
}

}  // namespace vorplex::res
