// The dialog templates of the NC side: the Tool Table, the two NC import
// dialogs and the two drill export dialogs.
#include "platform/ui/uihost.h"
#include "resources/dialogs.h"
#include "resources/resource.h"

namespace vorplex::res {

using ui::ControlKind;
using ui::DialogTemplate;

namespace {

// Builds five templates for tool tables and for drill and mill data, and hands them over through
// NcDialogs. The two import dialogs share one layout: DrillImport and MillImport pass an
// ImportLayout to ImportDialog, which places the common controls, and then append their own frames
// and labels behind the buttons. The other three list their controls directly. The format
// summaries are empty texts with ids of their own, to be filled in at run time.
DialogTemplate MillTable() {
  DialogTemplate d;
  d.id = IDD_MILLTABLE;
  d.caption = "Tool Table...";
  d.cx = 336;
  d.cy = 162;
  // The grid leaves a margin of 4 on each side: 4 + 328 = 332 of 336. Cancel ends at the same 332,
  // and the gap from 172 to 226 sets the table commands apart from OK and Cancel.
  d.items.push_back({ControlKind::kGrid, IDC_MILLTABLE_GRID, "Mill Table Grid", 4, 4, 328, 132,
                     ui::kBorder | ui::kTabStop | ui::kGroup, 0});
  d.items.push_back({ControlKind::kPushButton, IDC_MILLTABLE_CLEAR, "&Clear Table", 4, 143, 56, 14, ui::kTabStop, 0});
  d.items.push_back({ControlKind::kPushButton, IDC_MILLTABLE_OPEN, "&Open...", 66, 143, 50, 14, ui::kTabStop, 0});
  d.items.push_back({ControlKind::kPushButton, IDC_MILLTABLE_SAVE, "&Save...", 122, 143, 50, 14, ui::kTabStop, 0});
  d.items.push_back({ControlKind::kPushButton, ui::IDOK, "OK", 226, 143, 50, 14,
                     ui::kOwnerDraw | ui::kDefault | ui::kTabStop, IDB_OK});
  d.items.push_back(
      {ControlKind::kPushButton, ui::IDCANCEL, "Cancel", 282, 143, 50, 14, ui::kOwnerDraw | ui::kTabStop, IDB_CANCEL});
  return d;
}

// Import Drill Data (156) and Import Mill/Route Data (324): a settings
// group with Units... and the centred format summary, the default size,
// the tool table button, OK and Cancel.
struct ImportLayout {
  // Both callers fill the members by position, so their order must not change on its own. Two
  // swapped ints would still compile and would only show as a misplaced control or a wrong id.
  unsigned id;
  // Both callers pass string literals here and for tableText, so the pointers stay valid for the
  // whole run.
  const char* caption;
  int units, format, size, table;
  const char* tableText;
  int sizeX, sizeY, sizeWidth;  // the size field
  int tableX, tableY, tableWidth;
  int buttonsY;                 // OK and Cancel
};

// Derives the height from the button row: 16 for the buttons and 8 below them. Drill data passes
// 102 and gets 126, mill data passes 88 and gets 112. Frames are left to the callers because the
// two dialogs group the same controls differently.
DialogTemplate ImportDialog(const ImportLayout& l) {
  DialogTemplate d;
  d.id = l.id;
  d.caption = l.caption;
  d.cx = 190;
  d.cy = l.buttonsY + 24;
  d.items = {
      {ControlKind::kPushButton, l.units, "&Units...", 14, 18, 50, 14, ui::kTabStop | ui::kGroup, 0},
      {ControlKind::kStatic, l.format, "", 70, 21, 110, 10, ui::kAlignCenter, 0},
      {ControlKind::kEdit, l.size, "", l.sizeX, l.sizeY, l.sizeWidth, 12, ui::kBorder | ui::kTabStop, 0},
      {ControlKind::kPushButton, l.table, l.tableText, l.tableX, l.tableY, l.tableWidth, 14, ui::kTabStop, 0},
      {ControlKind::kPushButton, ui::IDOK, "OK", 36, l.buttonsY, 56, 16,
       ui::kGroup | ui::kDefault | ui::kOwnerDraw | ui::kTabStop, IDB_OK},
      {ControlKind::kPushButton, ui::IDCANCEL, "Cancel", 100, l.buttonsY, 56, 16, ui::kOwnerDraw | ui::kTabStop,
       IDB_CANCEL},
  };
  return d;
}

// The first frame covers only the units row, from 6 to 38. The size field at 58 has a second
// frame, from 44 to 78, which ends at x 118, so the table button at 124 stands outside it.
DialogTemplate DrillImport() {
  DialogTemplate d = ImportDialog({IDD_DRILL_IMPORT, "Import Drill Data...", IDC_DRILL_UNITS, IDC_DRILL_FORMAT,
                                   IDC_DRILL_SIZE, IDC_DRILL_TOOLTABLE, "Tool &Table...", 14, 58, 100, 124, 57, 56,
                                   102});
  d.items.push_back({ControlKind::kGroupBox, -1, "&Settings:", 6, 6, 178, 32, 0, 0});
  d.items.push_back({ControlKind::kGroupBox, -1, "Shape/Default Hole Size: ", 6, 44, 112, 34, 0, 0});
  return d;
}

// A single frame from 6 to 58 takes in the units row and the size field at 40, with room for a
// label on the field's left. The table button therefore moves below the frame, to 64.
DialogTemplate MillImport() {
  DialogTemplate d = ImportDialog({IDD_MILL_IMPORT, "Import Mill/Route Data...", IDC_MILL_UNITS, IDC_MILL_FORMAT,
                                   IDC_MILL_SIZE, IDC_MILL_TOOLTABLE, "&Mill &Table...", 90, 40, 60, 14, 64, 60, 88});
  d.items.push_back({ControlKind::kStatic, -1, "Default Tool &Size:", 14, 42, 72, 10, 0, 0});
  d.items.push_back({ControlKind::kGroupBox, -1, "&Settings/Options:", 6, 6, 178, 52, 0, 0});
  return d;
}

// Export Drill Data... (1543, 164 x 206, menu 400): the layer choice, the
// header box, the settings group with Units..., the format summary and
// the two options, the tool table button, Save... and Cancel.
DialogTemplate DrillExport() {
  DialogTemplate d;
  d.id = IDD_DRILL_EXPORT;
  d.caption = "Export Drill Data...";
  d.cx = 164;
  d.cy = 206;
  // MillExport in dialogs_routout.cpp sets the same menu id and the same single command, so a
  // change to this menu has to be made there as well.
  d.menuId = IDR_DRILLEXP_MENU;
  d.menus = {{"&Header File", {{IDM_HEADERFILE_OPEN, "&Open..."}}}};
  // In a caption a single & underlines the next letter and && shows one &, so the option reads
  // "Step & Repeat". Save... keeps the id IDOK and thus sends the same command as OK in the other
  // dialogs.
  d.items = {
      {ControlKind::kStatic, -1, "Select &Layer:", 6, 7, 50, 10, 0, 0},
      {ControlKind::kComboBox, IDC_DRILLEXP_LAYER, "", 58, 4, 100, 80,
       ui::kDropDownList | ui::kVScroll | ui::kTabStop, 0},
      {ControlKind::kGroupBox, -1, "&Header:", 6, 26, 152, 80, 0, 0},
      {ControlKind::kEdit, IDC_DRILLEXP_HEADER, "", 12, 37, 140, 63,
       ui::kMultiline | ui::kAutoHScroll | ui::kVScroll | ui::kBorder | ui::kTabStop, 0},
      {ControlKind::kGroupBox, -1, "&Settings/Options: ", 6, 110, 152, 66, 0, 0},
      {ControlKind::kPushButton, IDC_DRILLEXP_UNITS, "&Units...", 12, 122, 44, 14, ui::kTabStop | ui::kGroup, 0},
      {ControlKind::kStatic, IDC_DRILLEXP_FORMAT, "", 60, 125, 94, 10, ui::kAlignCenter, 0},
      {ControlKind::kCheckBox, IDC_DRILLEXP_STEP, "Use &Step && Repeat Codes (M25)", 12, 142, 140, 10, ui::kTabStop, 0},
      {ControlKind::kCheckBox, IDC_DRILLEXP_REPORT, "Write Report file (*.RPT)", 12, 158, 140, 10, ui::kTabStop, 0},
      {ControlKind::kPushButton, IDC_DRILLEXP_TOOLTABLE, "Tool &Table...", 6, 184, 50, 16, ui::kTabStop, 0},
      {ControlKind::kPushButton, ui::IDOK, "&Save...", 62, 184, 46, 16,
       ui::kGroup | ui::kDefault | ui::kOwnerDraw | ui::kTabStop, IDB_OK},
      {ControlKind::kPushButton, ui::IDCANCEL, "Cancel", 112, 184, 46, 16, ui::kOwnerDraw | ui::kTabStop, IDB_CANCEL},
  };
  return d;
}

// Export Drill Data - Basic... (406): the layer choice, the units group
// with the format summary and its button, OK and Cancel.
DialogTemplate DrillEasy() {
  DialogTemplate d;
  d.id = IDD_DRILL_EASY;
  d.caption = "Export Drill Data - Basic...";
  d.cx = 170;
  d.cy = 104;
  // The format summary has no tab stop; the small button beside it is the only control in the
  // units frame that takes the focus.
  d.items = {
      {ControlKind::kGroupBox, -1, "Select &Layer: ", 6, 6, 158, 36, 0, 0},
      {ControlKind::kComboBox, IDC_DRILLEASY_LAYER, "", 12, 18, 146, 80,
       ui::kDropDownList | ui::kVScroll | ui::kTabStop | ui::kGroup, 0},
      {ControlKind::kGroupBox, -1, "&Units:", 6, 48, 158, 28, 0, 0},
      {ControlKind::kStatic, IDC_DRILLEASY_FORMAT, "", 12, 60, 120, 10, ui::kAlignCenter, 0},
      {ControlKind::kPushButton, IDC_DRILLEASY_UNITS, "&..", 136, 58, 22, 14, ui::kTabStop, 0},
      {ControlKind::kPushButton, ui::IDOK, "OK", 28, 82, 56, 16,
       ui::kGroup | ui::kDefault | ui::kOwnerDraw | ui::kTabStop, IDB_OK},
      {ControlKind::kPushButton, ui::IDCANCEL, "Cancel", 90, 82, 56, 16, ui::kOwnerDraw | ui::kTabStop, IDB_CANCEL},
  };
  return d;
}

}  // namespace

// Each call builds the templates anew, so the caller may change its list without touching a later
// one.
std::vector<DialogTemplate> NcDialogs() {
  std::vector<DialogTemplate> out;
  out.push_back(MillTable());
  out.push_back(DrillImport());
  out.push_back(MillImport());
  out.push_back(DrillExport());
  out.push_back(DrillEasy());
  return out;
}

}  // namespace vorplex::res
