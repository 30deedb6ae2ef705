// The dialog templates of the composite merge, the layer choices (Select
// Layers to Merge, Scale Layer X,Y, Set Layers ON/OFF) and the colour,
// general, drawing-mode and print preferences.
#include "platform/ui/uihost.h"
#include "resources/dialogs.h"
#include "resources/resource.h"

namespace vorplex::res {

using ui::ControlKind;
using ui::DialogItem;
using ui::DialogTemplate;

namespace {

// Builds nine dialog templates as plain data, one builder each, and LayerPreferenceDialogs
// collects them. A builder sets id, caption and size and then adds the items in tab order, often
// with the labels last. AddOkCancel supplies the two closing buttons where they sit on one line;
// SelectFilter and PrefColor stack theirs and add them by hand. In tables of rows the position
// comes from the row index and the ids from arrays, so a scroll bar can move data through a fixed
// set of controls.
constexpr unsigned kEdit = ui::kBorder | ui::kAutoHScroll | ui::kTabStop;

// Appends OK and then Cancel, both 14 high at the same y, to the end of the list, so the place of
// the call decides where they fall in the tab order. A call before an assignment to d.items would
// lose both. Neither sets kGroup, so the pair joins the group that is open at that point.
void AddOkCancel(DialogTemplate& d, int okX, int cancelX, int y, int cx) {
  d.items.push_back(
      {ControlKind::kPushButton, ui::IDOK, "OK", okX, y, cx, 14, ui::kDefault | ui::kOwnerDraw | ui::kTabStop, IDB_OK});
  d.items.push_back({ControlKind::kPushButton, ui::IDCANCEL, "Cancel", cancelX, y, cx, 14, ui::kOwnerDraw | ui::kTabStop,
                     IDB_CANCEL});
}

DialogTemplate LayerCompos() {
  DialogTemplate d;
  d.id = IDD_LAYERCOMPOS;
  d.caption = "Composite Merge...";
  d.cx = 192;
  d.cy = 191;
  d.items.push_back({ControlKind::kEdit, IDC_COMPOS_NAME, "", 45, 5, 95, 15, kEdit | ui::kGroup, 0});
  d.items.push_back({ControlKind::kPushButton, IDC_COMPOS_NEGATIVE, "Negative", 144, 5, 45, 15, ui::kTabStop, 0});
  for (int k = 0; k < 8; ++k) {
    // Rows are 15 apart, from 45 for k = 0 to 150 for k = 7, where the spread field ends at 163,
    // level with the scroll bar at 45 + 118. The number labels further down repeat the formula
    // with 2 added, so the spacing has to change in both loops.
    const int y = 45 + 15 * k;
    d.items.push_back({ControlKind::kComboBox, IDC_COMPOS_LAYER[k], "", 20, y, 85, 40, ui::kVScroll | ui::kTabStop, 0});
    d.items.push_back({ControlKind::kPushButton, IDC_COMPOS_CLEAR[k], "Clear", 110, y, 25, 13, ui::kTabStop, 0});
    d.items.push_back({ControlKind::kEdit, IDC_COMPOS_SPREAD[k], "", 139, y, 30, 13, kEdit, 0});
  }
  d.items.push_back({ControlKind::kScrollBar, IDC_COMPOS_SCROLL, "", 174, 45, 15, 118, ui::kVertical, 0});
  AddOkCancel(d, 38, 103, 171, 50);
  d.items.push_back({ControlKind::kStatic, -1, "New Layer:", 4, 8, 40, 10, 0, 0});
  d.items.push_back({ControlKind::kStatic, -1, "Select Layer(s)", 20, 33, 85, 10, 0, 0});
  d.items.push_back({ControlKind::kStatic, -1, "Polarity", 108, 33, 30, 10, ui::kAlignCenter, 0});
  d.items.push_back({ControlKind::kStatic, -1, "Spread \n(per side)", 139, 25, 35, 18, 0, 0});
  // The row numbers have ids of their own, so the text 50 is just what the template starts with
  // and can be replaced for each row.
  for (int k = 0; k < 8; ++k)
    d.items.push_back({ControlKind::kStatic, IDC_COMPOS_NUMBER[k], "50", 5, 47 + 15 * k, 14, 10, 0, 0});
  return d;
}

DialogTemplate MultiSelect() {
  DialogTemplate d;
  d.id = IDD_MULTISELECT;
  d.caption = "Select Layers to Merge...";
  d.cx = 180;
  d.cy = 192;
  // kMultiSel lets several layers be marked at once. The assignment sets the whole list, so
  // AddOkCancel and the label have to come after it.
  d.items = {
      {ControlKind::kEdit, IDC_MULTI_NEWLAYER, "", 48, 5, 127, 12, kEdit | ui::kGroup, 0},
      {ControlKind::kListBox, IDC_MULTI_LIST, "", 5, 22, 170, 130, ui::kMultiSel | ui::kVScroll | ui::kBorder | ui::kTabStop, 0},
      {ControlKind::kPushButton, IDC_MULTI_ALL, "&All", 5, 156, 40, 14, ui::kTabStop, 0},
  };
  AddOkCancel(d, 65, 125, 174, 50);
  d.items.push_back({ControlKind::kStatic, IDC_MULTI_LABEL, "", 5, 7, 42, 10, 0, 0});
  return d;
}

DialogTemplate ScaleLayer() {
  DialogTemplate d;
  d.id = IDD_SCALELAYER;
  d.caption = "Scale Layer X,Y:";
  d.cx = 172;
  d.cy = 192;
  for (int k = 0; k < 10; ++k) {
    // Ten rows 14 apart run from 16 to 142, and the last field ends at 154, which matches the
    // scroll bar at 16 + 138.
    const int y = 16 + 14 * k;
    // X and Y are added as a pair, so Tab goes across a row before it goes down. The first X field
    // alone sets kGroup, and 0u adds no style bit for the other rows.
    d.items.push_back({ControlKind::kEdit, IDC_SCALE_X[k], "", 95, y, 30, 12, kEdit | (k == 0 ? ui::kGroup : 0u), 0});
    d.items.push_back({ControlKind::kEdit, IDC_SCALE_Y[k], "", 128, y, 30, 12, kEdit, 0});
  }
  d.items.push_back({ControlKind::kScrollBar, IDC_SCALE_SCROLL, "", 160, 16, 10, 138, ui::kVertical, 0});
  AddOkCancel(d, 26, 92, 172, 50);
  d.items.push_back({ControlKind::kStatic, -1, "Layer:", 5, 4, 85, 10, 0, 0});
  d.items.push_back({ControlKind::kStatic, -1, "X(%):", 95, 4, 30, 10, 0, 0});
  d.items.push_back({ControlKind::kStatic, -1, "Y(%):", 128, 4, 30, 10, 0, 0});
  for (int k = 0; k < 10; ++k)
    d.items.push_back({ControlKind::kStatic, IDC_SCALE_LABEL[k], "", 5, 18 + 14 * k, 88, 10, 0, 0});
  return d;
}

DialogTemplate KillLayers() {
  DialogTemplate d;
  d.id = IDD_KILLLAYERS;
  d.caption = "Set Layers OFF...";
  d.cx = 186;
  d.cy = 106;
  // The field is drawn below the help text yet stands first in the list, so it comes first in the
  // tab order.
  d.items.push_back({ControlKind::kEdit, IDC_KILL_LAYERS, "", 8, 54, 170, 12, kEdit | ui::kGroup, 0});
  AddOkCancel(d, 38, 98, 84, 50);
  // The template explains the syntax but does not check it, so these texts have to agree with the
  // code that reads the field. By them 1,3,5-12 names ten layers (1, 3 and 5 to 12), !10 leaves
  // one out and a blank field means every layer.
  d.items.push_back({ControlKind::kStatic, -1, "Enter numbers and/or ranges separated by commas.", 8, 6, 170, 10, 0, 0});
  d.items.push_back({ControlKind::kStatic, -1, "For example,  1,3,5-12", 8, 16, 170, 10, 0, 0});
  d.items.push_back({ControlKind::kStatic, -1, "Exclude  =  !   For example,   !10,!30-50", 8, 26, 170, 10, 0, 0});
  d.items.push_back({ControlKind::kStatic, -1, "ALL  =  Blank", 8, 36, 170, 10, 0, 0});
  return d;
}

DialogTemplate SelectFilter() {
  DialogTemplate d;
  d.id = IDD_SELECTFILTER;
  d.caption = "Selection Filter";
  d.cx = 200;
  d.cy = 160;
  // Both boxes lack kDropDownList and have kAutoHScroll, as the user types lists such as 1,3,5-12
  // that may outgrow the field.
  d.items.push_back({ControlKind::kComboBox, IDC_SELFILTER_DCODE, "", 40, 48, 150, 80,
                     ui::kVScroll | ui::kAutoHScroll | ui::kTabStop | ui::kGroup, 0});
  d.items.push_back({ControlKind::kComboBox, IDC_SELFILTER_LAYER, "", 40, 68, 150, 80,
                     ui::kVScroll | ui::kAutoHScroll | ui::kTabStop, 0});
  d.items.push_back({ControlKind::kGroupBox, -1, "Flash/Trace  Filter:", 8, 88, 120, 50, 0, 0});
  // This button opens the set and the next two carry no kGroup, so the three choices exclude each
  // other. The frame is added before it to keep the run unbroken.
  d.items.push_back(
      {ControlKind::kRadioButton, IDC_SELFILTER_BOTH, "&Both Flash && Trace", 14, 99, 110, 10, ui::kGroup | ui::kTabStop, 0});
  d.items.push_back({ControlKind::kRadioButton, IDC_SELFILTER_FLASH, "&Flash Only", 14, 111, 110, 10, 0, 0});
  d.items.push_back({ControlKind::kRadioButton, IDC_SELFILTER_TRACE, "&Trace Only", 14, 123, 110, 10, 0, 0});
  d.items.push_back(
      {ControlKind::kPushButton, ui::IDOK, "OK", 140, 100, 50, 14, ui::kDefault | ui::kOwnerDraw | ui::kTabStop, IDB_OK});
  d.items.push_back({ControlKind::kPushButton, ui::IDCANCEL, "Cancel", 140, 120, 50, 14, ui::kOwnerDraw | ui::kTabStop,
                     IDB_CANCEL});
  d.items.push_back({ControlKind::kStatic, -1, "DCode:", 8, 50, 30, 10, 0, 0});
  d.items.push_back({ControlKind::kStatic, -1, "Layer:", 8, 70, 30, 10, 0, 0});
  d.items.push_back({ControlKind::kStatic, -1, "Enter numbers and/or ranges separated by commas.", 8, 6, 185, 10, 0, 0});
  d.items.push_back({ControlKind::kStatic, -1, "For example,  1,3,5-12", 8, 16, 185, 10, 0, 0});
  d.items.push_back({ControlKind::kStatic, -1, "Exclude  =  !   For example,   !10,!30-65", 8, 26, 185, 10, 0, 0});
  d.items.push_back({ControlKind::kStatic, -1, "ALL  =  Blank", 8, 36, 185, 10, 0, 0});
  return d;
}

DialogTemplate PrefColor() {
  // The gaps between rows vary from 13 to 15 units, so the positions come from a table and not
  // from a formula. The last label ends at 149, within the scroll bar's 10 to 150.
  static const int kRowY[10] = {11, 24, 39, 53, 66, 80, 95, 109, 124, 139};
  DialogTemplate d;
  d.id = IDD_PREFCOLOR;
  d.caption = "Colors...";
  d.cx = 83;
  d.cy = 196;
  d.items.push_back({ControlKind::kScrollBar, IDC_PREFCOLOR_SCROLL, "", 61, 10, 15, 140, ui::kVertical | ui::kTabStop, 0});
  d.items.push_back(
      {ControlKind::kPushButton, ui::IDOK, "OK", 14, 156, 55, 14, ui::kDefault | ui::kOwnerDraw | ui::kTabStop, IDB_OK});
  d.items.push_back(
      {ControlKind::kPushButton, ui::IDCANCEL, "Cancel", 14, 171, 55, 14, ui::kOwnerDraw | ui::kTabStop, IDB_CANCEL});
  d.items.push_back({ControlKind::kStatic, -1, "Draw/Flash", 7, 1, 54, 8, ui::kAlignCenter, 0});
  // The labels read 1 to 10 at the left edge. Beside them, from x 15 to the scroll bar at 61, the
  // template places no control, so that strip stays free.
  for (int r = 0; r < 10; ++r)
    d.items.push_back(
        {ControlKind::kStatic, IDC_PREFCOLOR_NUMBER[r], std::to_string(r + 1), 0, kRowY[r], 15, 10, ui::kAlignCenter, 0});
  return d;
}

DialogTemplate PrefGeneral() {
  DialogTemplate d;
  d.id = IDD_PREFGENERAL;
  d.caption = "General Preferences...";
  d.cx = 387;
  d.cy = 177;
  // The two columns of frames end level at 114 (54 + 60 and 80 + 34), so the Path frame can span
  // both from 118. The range of 1 to 65 inches is just a text; no style on the edit fields
  // enforces it. Suppress Undo starts disabled. The arc list is sorted, so the index of an entry
  // may differ from the order in which it was added.
  d.items = {
      {ControlKind::kGroupBox, -1, "&Load: ", 5, 4, 185, 46, 0, 0},
      {ControlKind::kCheckBox, IDC_PREFGEN_CENTERLOAD, "&Center Image in database", 12, 17, 170, 10,
       ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kCheckBox, IDC_PREFGEN_TRANS, "&Translucent Viewing Default", 12, 32, 170, 10, ui::kTabStop, 0},
      {ControlKind::kGroupBox, -1, "Initial Positive Area: ", 5, 54, 185, 60, 0, 0},
      {ControlKind::kStatic, -1, "Width:", 12, 70, 30, 10, 0, 0},
      {ControlKind::kEdit, IDC_PREFGEN_WIDTH, "", 44, 68, 40, 12, kEdit | ui::kGroup, 0},
      {ControlKind::kStatic, -1, "Height:", 94, 70, 30, 10, 0, 0},
      {ControlKind::kEdit, IDC_PREFGEN_HEIGHT, "", 128, 68, 40, 12, kEdit, 0},
      {ControlKind::kStatic, -1, "Valid range between 1 - 65 inches", 12, 92, 170, 10, 0, 0},
      {ControlKind::kGroupBox, -1, "&Edit/Info/Aperture: ", 195, 4, 187, 72, 0, 0},
      {ControlKind::kCheckBox, IDC_PREFGEN_REPEAT, "Auto &Repeat Functions", 202, 16, 175, 10, ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kCheckBox, IDC_PREFGEN_APTMILS, "Display Aperture List in &MILS (English Units)", 202, 29, 175, 10,
       ui::kTabStop, 0},
      {ControlKind::kCheckBox, IDC_PREFGEN_SUPPRESSUNDO, "Suppress Undo (Increase Edit Speed)", 202, 42, 175, 10,
       ui::kDisabled | ui::kTabStop, 0},
      {ControlKind::kStatic, -1, "Arc Resolution (Degrees):", 202, 58, 90, 10, 0, 0},
      {ControlKind::kComboBox, IDC_PREFGEN_ARC, "", 296, 56, 70, 90, ui::kSort | ui::kVScroll | ui::kTabStop, 0},
      {ControlKind::kGroupBox, -1, "&View: ", 195, 80, 187, 34, 0, 0},
      {ControlKind::kCheckBox, IDC_PREFGEN_CURRENTLAST, "Draw &Current Layer Last", 202, 90, 175, 10,
       ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kCheckBox, IDC_PREFGEN_FUZZYSNAP, "Object &Snap within pickbox (Fuzzy Mode)", 202, 102, 175, 10,
       ui::kTabStop, 0},
      {ControlKind::kGroupBox, -1, "&Path: ", 5, 118, 377, 34, 0, 0},
      {ControlKind::kStatic, -1, "&Program\nDirectory:", 12, 126, 40, 18, 0, 0},
      {ControlKind::kEdit, IDC_PREFGEN_PATH, "", 54, 130, 120, 12, kEdit | ui::kGroup, 0},
      {ControlKind::kPushButton, IDC_PREFGEN_BROWSEPATH, "..", 176, 130, 16, 12, ui::kTabStop, 0},
      {ControlKind::kStatic, -1, "Web Browser Path:", 195, 132, 65, 10, 0, 0},
      {ControlKind::kEdit, IDC_PREFGEN_BROWSER, "", 262, 130, 98, 12, kEdit, 0},
      {ControlKind::kPushButton, IDC_PREFGEN_BROWSEBROWSER, "..", 362, 130, 16, 12, ui::kTabStop, 0},
      {ControlKind::kPushButton, IDC_PREFGEN_COLORS, "&Colors...", 5, 158, 60, 14, ui::kGroup | ui::kTabStop, 0},
  };
  AddOkCancel(d, 262, 324, 158, 55);
  return d;
}

DialogTemplate GridSnap() {
  DialogTemplate d;
  d.id = IDD_GRIDSNAP;
  d.caption = "Drawing Modes...";
  d.cx = 232;
  d.cy = 148;
  // Each radio choice runs up to the next kGroup, so the Object Snap list closes the pair for the
  // arc direction. The grid size can be typed, while the snap mode has to be picked. The size
  // label names mils and has an id, so its text can follow a change of units.
  d.items = {
      {ControlKind::kGroupBox, -1, "&Grid:", 5, 4, 110, 60, 0, 0},
      {ControlKind::kCheckBox, IDC_GRID_ON, "ON", 12, 16, 40, 10, ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kStatic, IDC_GRID_SIZELABEL, "Size X:Y (mils)", 12, 30, 95, 10, 0, 0},
      {ControlKind::kComboBox, IDC_GRID_SIZE, "", 12, 42, 95, 90, ui::kVScroll | ui::kTabStop, 0},
      {ControlKind::kGroupBox, -1, "&Modes:", 120, 4, 107, 34, 0, 0},
      {ControlKind::kCheckBox, IDC_GRID_ORTHO, "Ortho", 128, 18, 40, 10, ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kCheckBox, IDC_GRID_BLIPS, "Blips", 175, 18, 40, 10, ui::kTabStop, 0},
      {ControlKind::kGroupBox, -1, "&Arc Direction:", 120, 42, 107, 34, 0, 0},
      {ControlKind::kRadioButton, IDC_GRID_CLOCKWISE, "&Clockwise", 126, 56, 48, 10, ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kRadioButton, IDC_GRID_COUNTERCLOCKWISE, "C-Clockwise", 175, 56, 50, 10, 0, 0},
      {ControlKind::kGroupBox, -1, "&Object Snap:", 5, 68, 110, 34, 0, 0},
      {ControlKind::kComboBox, IDC_GRID_SNAP, "", 12, 82, 95, 60,
       ui::kDropDownList | ui::kVScroll | ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kGroupBox, -1, "&Units:", 120, 80, 107, 34, 0, 0},
      {ControlKind::kRadioButton, IDC_GRID_INCH, "&Inch", 126, 94, 40, 10, ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kRadioButton, IDC_GRID_METRIC, "Metric (mm)", 170, 94, 55, 10, 0, 0},
  };
  AddOkCancel(d, 55, 125, 126, 50);
  return d;
}

DialogTemplate PrintSetup() {
  DialogTemplate d;
  d.id = IDD_PRINTSETUP;
  d.caption = "Print Setup/Preferences...";
  d.cx = 190;
  d.cy = 252;
  // The three pictures are listed before Single, Double and Quadrant, not between them, which
  // keeps that radio set whole; pictures and buttons are both spaced 55 apart so that they line
  // up. The kGroup on the scale field closes Fit to Page and User Scale, and the one on Print Page
  // Info Header closes the page layout set.
  d.items = {
      {ControlKind::kGroupBox, IDC_PRINT_COLORGROUP, "Print &Color:", 5, 4, 180, 28, 0, 0},
      {ControlKind::kRadioButton, IDC_PRINT_BLACKWHITE, "&Black and White", 12, 16, 85, 10, ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kRadioButton, IDC_PRINT_COLOR, "&Color", 110, 16, 60, 10, 0, 0},
      {ControlKind::kGroupBox, IDC_PRINT_AREAGROUP, "Print &Area:", 5, 36, 180, 28, 0, 0},
      {ControlKind::kRadioButton, IDC_PRINT_DISPLAY, "&Display", 12, 48, 85, 10, ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kRadioButton, IDC_PRINT_EXTENTS, "&Extents", 110, 48, 60, 10, 0, 0},
      {ControlKind::kGroupBox, IDC_PRINT_SCALEGROUP, "Print &Scaling:", 5, 68, 180, 44, 0, 0},
      {ControlKind::kRadioButton, IDC_PRINT_FIT, "&Fit to Page", 12, 80, 85, 10, ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kRadioButton, IDC_PRINT_USERSCALE, "User &Scale", 12, 96, 55, 10, 0, 0},
      {ControlKind::kEdit, IDC_PRINT_SCALEFACTOR, "", 70, 94, 40, 12, kEdit | ui::kGroup, 0},
      {ControlKind::kGroupBox, IDC_PRINT_OPTIONSGROUP, "Print &Options:", 5, 116, 180, 110, 0, 0},
      {ControlKind::kCheckBox, IDC_PRINT_CENTER, "&Center Image on Page", 12, 128, 160, 10, ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kCheckBox, IDC_PRINT_PAGEPERLAYER, "&Separate Page for Each Layer", 12, 142, 160, 10, ui::kTabStop, 0},
      {ControlKind::kPicture, -1, "", 22, 156, 32, 32, 0, IDB_PRINT_SINGLE},
      {ControlKind::kPicture, -1, "", 77, 156, 32, 32, 0, IDB_PRINT_DOUBLE},
      {ControlKind::kPicture, -1, "", 132, 156, 32, 32, 0, IDB_PRINT_QUADRANT},
      {ControlKind::kRadioButton, IDC_PRINT_SINGLE, "&Single", 16, 192, 50, 10, ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kRadioButton, IDC_PRINT_DOUBLE, "&Double", 71, 192, 50, 10, 0, 0},
      {ControlKind::kRadioButton, IDC_PRINT_QUADRANT, "&Quadrant", 126, 192, 55, 10, 0, 0},
      {ControlKind::kCheckBox, IDC_PRINT_HEADER, "Print Page Info &Header", 12, 208, 160, 10, ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kPushButton, IDC_PRINT_SETUP, "Printer Setup...", 5, 232, 70, 14,
       ui::kOwnerDraw | ui::kTabStop | ui::kGroup, IDB_PRINTSETUP},
  };
  AddOkCancel(d, 80, 135, 232, 50);
  return d;
}

}  // namespace

// The builders above are local to this source, so a new template reaches the caller once its
// builder is added here. They do not depend on each other, and their order just fixes the
// positions in the vector.
std::vector<DialogTemplate> LayerPreferenceDialogs() {
  std::vector<DialogTemplate> out;
  out.push_back(LayerCompos());
  out.push_back(MultiSelect());
  out.push_back(ScaleLayer());
  out.push_back(KillLayers());
  out.push_back(SelectFilter());
  out.push_back(PrefColor());
  out.push_back(PrefGeneral());
  out.push_back(GridSnap());
  out.push_back(PrintSetup());
  return out;
}

}  // namespace vorplex::res
