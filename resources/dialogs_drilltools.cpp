// The dialog templates of the drill tools: Create Fab Drawing from Drill
// Data (286), Select Tool (398), Drill Text (404) and Sort (379).
#include "platform/ui/uihost.h"
#include "resources/dialogs.h"
#include "resources/resource.h"

namespace vorplex::res {

using ui::ControlKind;
using ui::DialogTemplate;

namespace {

// 323 x 116: the sheet sizes on the left, the PCB dimensions and the title
// block texts on the right, OK and Cancel below them.
DialogTemplate CreateFab() {
  DialogTemplate d;
  d.id = IDD_CREATEFAB;
  d.caption = "Create Fab Drawing from Drill Data...";
  d.cx = 323;
  d.cy = 116;
  // The strings pair by index with IDC_CREATEFAB_SIZE, so a change of order here must be made in
  // the id array too.
  const char* sizes[5] = {"&A Size ( 10.5\"  X  8\" ) ", "&B Size ( 16\"  X  10\" ) ", "&C Size ( 21\"  X  16\" ) ",
                          "&D Size ( 33\"  X  21\" ) ", "&E Size ( 43\"  X  33\" ) "};
  d.items.push_back({ControlKind::kGroupBox, -1, "Fab Drawing &Size (In.): ", 6, 6, 118, 84, 0, 0});
  // Only the first button has kGroup and kTabStop: it opens the radio group, Tab enters there, and
  // the arrow keys move among the five. The tops run 18, 32, 46, 60, 74, so the last button ends
  // at 84, inside the frame that ends at 90.
  for (int i = 0; i < 5; ++i)
    d.items.push_back({ControlKind::kRadioButton, IDC_CREATEFAB_SIZE[i], sizes[i], 14, 18 + 14 * i, 104, 10,
                       i == 0 ? ui::kGroup | ui::kTabStop : 0u, 0});
  d.items.push_back({ControlKind::kStatic, -1, "PCB Overall Dimensions", 132, 8, 90, 10, 0, 0});
  d.items.push_back({ControlKind::kStatic, -1, "X Dim.:", 226, 8, 26, 10, ui::kAlignRight, 0});
  // kGroup here closes the radio group opened by the A size. Without it the group would run on
  // into the dimension edits.
  d.items.push_back(
      {ControlKind::kEdit, IDC_CREATEFAB_XDIM, "", 254, 6, 62, 12, ui::kBorder | ui::kTabStop | ui::kGroup, 0});
  d.items.push_back({ControlKind::kStatic, -1, "Y Dim.:", 226, 22, 26, 10, ui::kAlignRight, 0});
  d.items.push_back({ControlKind::kEdit, IDC_CREATEFAB_YDIM, "", 254, 20, 62, 12, ui::kBorder | ui::kTabStop, 0});
  d.items.push_back({ControlKind::kGroupBox, -1, "Your &Information: ", 130, 36, 187, 54, 0, 0});
  // The labels and ids are parallel arrays: entry i of one names the edit given by entry i of the
  // other.
  const char* labels[3] = {"Company:", "Contact:", "P/N:"};
  const int ids[3] = {IDC_CREATEFAB_COMPANY, IDC_CREATEFAB_CONTACT, IDC_CREATEFAB_PN};
  // The edits are 12 high on a pitch of 13, with tops at 47, 60 and 73, so the third ends at 85
  // inside the frame that ends at 90. Each label is added just before its edit and sits two units
  // lower to line up with the text typed in it.
  for (int i = 0; i < 3; ++i) {
    d.items.push_back({ControlKind::kStatic, -1, labels[i], 136, 49 + 13 * i, 36, 10, ui::kAlignRight, 0});
    d.items.push_back(
        {ControlKind::kEdit, ids[i], "", 176, 47 + 13 * i, 134, 12, ui::kBorder | ui::kTabStop | ui::kAutoHScroll, 0});
  }
  // kGroup starts a group for the two buttons, apart from the edits; Cancel omits the flag and so
  // stays in the group with OK.
  d.items.push_back({ControlKind::kPushButton, ui::IDOK, "OK", 104, 96, 56, 16,
                     ui::kGroup | ui::kDefault | ui::kOwnerDraw | ui::kTabStop, IDB_OK});
  d.items.push_back(
      {ControlKind::kPushButton, ui::IDCANCEL, "Cancel", 166, 96, 56, 16, ui::kOwnerDraw | ui::kTabStop, IDB_CANCEL});
  return d;
}

// The tool list of the drill adds and of Modify Drill(s).
DialogTemplate MillAdd() {
  DialogTemplate d;
  d.id = IDD_MILLADD;
  d.caption = "Select Tool...";
  d.cx = 186;
  d.cy = 64;
  // The combo box spans y = 16 to 60, past its frame (36) and over the buttons at 42. That is no
  // clash, as the height of a drop-down list includes the part that opens. The buttons are
  // centred: 32 units are left on either side of the pair in a width of 186.
  d.items = {
      {ControlKind::kGroupBox, -1, "&Tool: ", 6, 4, 174, 32, 0, 0},
      {ControlKind::kComboBox, IDC_MILLADD_TOOL, "", 12, 16, 162, 44,
       ui::kDropDownList | ui::kVScroll | ui::kTabStop | ui::kGroup, 0},
      {ControlKind::kPushButton, ui::IDOK, "OK", 32, 42, 56, 16,
       ui::kGroup | ui::kDefault | ui::kOwnerDraw | ui::kTabStop, IDB_OK},
      {ControlKind::kPushButton, ui::IDCANCEL, "Cancel", 98, 42, 56, 16, ui::kOwnerDraw | ui::kTabStop, IDB_CANCEL},
  };
  return d;
}

// The message and orientation of a drill text; the height is shown only.
DialogTemplate DrillText() {
  DialogTemplate d;
  d.id = IDD_DRILLTEXT;
  d.caption = "Drill Text...";
  d.cx = 200;
  d.cy = 92;
  // The height edit is disabled and has no kTabStop, so Tab goes from the message straight to the
  // orientation list. As in MillAdd, that list's height of 50 covers its opened part and may
  // overlap the buttons.
  d.items = {
      {ControlKind::kStatic, -1, "&Message:", 6, 8, 34, 10, 0, 0},
      {ControlKind::kEdit, IDC_DRILLTEXT_MESSAGE, "", 42, 6, 152, 12,
       ui::kBorder | ui::kTabStop | ui::kAutoHScroll | ui::kGroup, 0},
      {ControlKind::kGroupBox, -1, "Options: ", 6, 24, 188, 42, 0, 0},
      {ControlKind::kStatic, -1, "&Height:", 12, 38, 28, 10, 0, 0},
      {ControlKind::kEdit, IDC_DRILLTEXT_HEIGHT, "", 42, 36, 50, 12, ui::kBorder | ui::kDisabled, 0},
      {ControlKind::kComboBox, IDC_DRILLTEXT_ORIENTATION, "", 102, 36, 86, 50,
       ui::kDropDownList | ui::kVScroll | ui::kTabStop, 0},
      {ControlKind::kPushButton, ui::IDOK, "OK", 38, 72, 56, 16,
       ui::kGroup | ui::kDefault | ui::kOwnerDraw | ui::kTabStop, IDB_OK},
      {ControlKind::kPushButton, ui::IDCANCEL, "Cancel", 106, 72, 56, 16, ui::kOwnerDraw | ui::kTabStop, IDB_CANCEL},
  };
  return d;
}

// The NC sort method: Auto with its scan box, None, or a user sequence.
DialogTemplate Sort() {
  DialogTemplate d;
  d.id = IDD_SORT;
  d.caption = "Sort...";
  d.cx = 210;
  d.cy = 118;
  // The three radio buttons must stay together at the head of the list: Auto opens their group and
  // the next kGroup, on the scan box edit, ends it. The two frames and the "Inches" label have
  // ids, unlike the note, so code can address them along with the controls they surround.
  d.items = {
      {ControlKind::kRadioButton, IDC_SORT_AUTO, "&Auto", 12, 8, 40, 10, ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kRadioButton, IDC_SORT_NONE, "&None", 12, 22, 40, 10, 0, 0},
      {ControlKind::kRadioButton, IDC_SORT_USER, "&User", 12, 36, 40, 10, 0, 0},
      {ControlKind::kGroupBox, IDC_SORT_SCANGROUP, "Auto-Scan Box Diameter:", 60, 4, 144, 30, 0, 0},
      {ControlKind::kEdit, IDC_SORT_SCANBOX, "", 68, 16, 50, 12, ui::kBorder | ui::kTabStop | ui::kGroup, 0},
      {ControlKind::kStatic, IDC_SORT_INCHES, "Inches", 122, 18, 30, 10, 0, 0},
      {ControlKind::kGroupBox, IDC_SORT_USERGROUP, "User Select: ", 60, 38, 144, 30, 0, 0},
      {ControlKind::kPushButton, IDC_SORT_SEQUENCE, "&Select Sequence...", 68, 50, 80, 14, ui::kTabStop, 0},
      {ControlKind::kStatic, -1, "Note:  Use Animate->All to Preview sort order.", 6, 76, 198, 10, 0, 0},
      {ControlKind::kPushButton, ui::IDOK, "OK", 44, 94, 56, 16,
       ui::kGroup | ui::kDefault | ui::kOwnerDraw | ui::kTabStop, IDB_OK},
      {ControlKind::kPushButton, ui::IDCANCEL, "Cancel", 110, 94, 56, 16, ui::kOwnerDraw | ui::kTabStop, IDB_CANCEL},
  };
  return d;
}

// A window of one grid over the laser process table, OK and Cancel.
DialogTemplate ProcessGrid(unsigned id, int grid, const char* caption, int cx, int cy) {
  DialogTemplate d;
  d.id = id;
  d.caption = caption;
  d.cx = cx;
  d.cy = cy;
  // The grid leaves four units at the left, top and right, and 30 below for the buttons. For 400 x
  // 70 it is 392 x 40 and ends at y = 44; the buttons start at 49 and end at 65, with OK at x =
  // 276 and Cancel at 338 to 394. cx must be well above 124 and cy above 30, or OK falls off the
  // left edge and the grid loses its height.
  d.items = {
      {ControlKind::kGrid, grid, "Process Grid", 4, 4, cx - 8, cy - 30, ui::kBorder | ui::kTabStop | ui::kGroup, 0},
      {ControlKind::kPushButton, ui::IDOK, "OK", cx - 124, cy - 21, 56, 16,
       ui::kGroup | ui::kDefault | ui::kOwnerDraw | ui::kTabStop, IDB_OK},
      {ControlKind::kPushButton, ui::IDCANCEL, "Cancel", cx - 62, cy - 21, 56, 16, ui::kOwnerDraw | ui::kTabStop,
       IDB_CANCEL},
  };
  return d;
}

}  // namespace

// ProcessGrid is called twice with different window and grid ids, which keeps the two windows
// apart although their layout is the same. The braced list copies each template into the vector,
// which costs little for data of this size.
std::vector<DialogTemplate> DrillToolDialogs() {
  return {CreateFab(),
          MillAdd(),
          DrillText(),
          Sort(),
          ProcessGrid(IDD_PROCESSTABLEGRID, IDC_PROCESSTABLE_GRID, "Process Table", 400, 70),
          ProcessGrid(IDD_PROCESSGRID, IDC_PROCESSGRID_GRID, "Processes", 330, 160)};
}

}  // namespace vorplex::res
