// The dialog templates of the rout and mill tools: the modeless rout-path
// dialog, the rout options, Auto Route PCB... and Milling....
#include "platform/ui/uihost.h"
#include "resources/dialogs.h"
#include "resources/resource.h"

namespace vorplex::res {

using ui::ControlKind;
using ui::DialogTemplate;

namespace {

// Builds four templates for routing and milling and returns them in one list through RoutDialogs.
// Each builder is independent and holds only layout, styles and control ids; tools, layers and
// lengths have to be filled in at run time. The rout-path dialog differs from the others in its
// buttons: they are plain ones without pictures, and its OK has an id of its own.
DialogTemplate ToolPathCam() {
  DialogTemplate d;
  d.id = IDD_TOOLPATHCAM;
  d.caption = "Create Rout Path...";
  d.cx = 180;
  d.cy = 112;
  // OK is IDC_TOOLPATH_OK and not ui::IDOK, so a handler that waits for IDOK will not see it,
  // while Cancel does send the usual IDCANCEL. The three offsets form one radio group that starts
  // at Left and ends at Toggle Direction, whose kGroup must stay for that reason.
  d.items = {
      {ControlKind::kComboBox, IDC_TOOLPATH_TOOL, "", 6, 6, 168, 80,
       ui::kDropDownList | ui::kVScroll | ui::kTabStop | ui::kGroup, 0},
      {ControlKind::kGroupBox, -1, "Tool  &Offset:", 6, 24, 90, 62, 0, 0},
      {ControlKind::kRadioButton, IDC_TOOLPATH_LEFT, "&Left", 14, 36, 60, 12, ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kRadioButton, IDC_TOOLPATH_RIGHT, "&Right", 14, 52, 60, 12, 0, 0},
      {ControlKind::kRadioButton, IDC_TOOLPATH_NONE, "&None", 14, 68, 60, 12, 0, 0},
      {ControlKind::kPushButton, IDC_TOOLPATH_TOGGLE, "Toggle &Direction", 102, 28, 72, 14,
       ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kPushButton, IDC_TOOLPATH_PLUNGE, "&Plunge...", 102, 48, 72, 14, ui::kTabStop, 0},
      {ControlKind::kPushButton, IDC_TOOLPATH_RETRACT, "&Retract...", 102, 68, 72, 14, ui::kTabStop, 0},
      {ControlKind::kPushButton, IDC_TOOLPATH_OK, "&OK", 36, 92, 50, 14, ui::kDefault | ui::kTabStop, 0},
      {ControlKind::kPushButton, ui::IDCANCEL, "&Cancel", 94, 92, 50, 14, ui::kTabStop, 0},
  };
  return d;
}

DialogTemplate RoutOptions() {
  DialogTemplate d;
  d.id = IDD_ROUTOPTIONS;
  d.caption = "Create Rout Options...";
  d.cx = 170;
  d.cy = 92;
  // The rows are 14 apart, and the last box ends at 58 inside a frame that ends at 64. Another
  // option needs the frame, the buttons and the height moved by 14.
  d.items = {
      {ControlKind::kGroupBox, -1, "Gerber &Flash Options:", 6, 6, 158, 58, 0, 0},
      {ControlKind::kCheckBox, IDC_ROUTOPT_CLEANUP, "Add &Cleanup Cut", 16, 18, 140, 12, ui::kGroup | ui::kTabStop,
       0},
      {ControlKind::kCheckBox, IDC_ROUTOPT_DRILLROUND, "&Drill Round Flashes", 16, 32, 140, 12, ui::kTabStop, 0},
      {ControlKind::kCheckBox, IDC_ROUTOPT_PLUNGECENTER, "&Plunge in Center", 16, 46, 140, 12, ui::kTabStop, 0},
      {ControlKind::kPushButton, ui::IDOK, "OK", 30, 70, 50, 16,
       ui::kGroup | ui::kDefault | ui::kOwnerDraw | ui::kTabStop, IDB_OK},
      {ControlKind::kPushButton, ui::IDCANCEL, "Cancel", 90, 70, 50, 16, ui::kOwnerDraw | ui::kTabStop, IDB_CANCEL},
  };
  return d;
}

DialogTemplate MillAuto() {
  DialogTemplate d;
  d.id = IDD_MILLAUTO;
  d.caption = "Auto Route PCB...";
  d.cx = 220;
  d.cy = 142;
  // Each label stands directly before its edit field because, as on Windows, the underlined letter
  // of a label moves the focus to the next control that can take it. The two rows are 30 apart, so
  // the pictures at 54 and 84, each 24 high, stay inside the frame that ends at 114.
  d.items = {
      {ControlKind::kGroupBox, -1, "&Tool Selection:", 6, 6, 208, 30, 0, 0},
      {ControlKind::kComboBox, IDC_MILLAUTO_TOOL, "", 14, 17, 192, 80,
       ui::kDropDownList | ui::kVScroll | ui::kTabStop | ui::kGroup, 0},
      {ControlKind::kGroupBox, -1, "Path &Extension:", 6, 42, 208, 72, 0, 0},
      {ControlKind::kPicture, -1, "", 14, 54, 30, 24, 0, IDB_MILLAUTO_PLUNGE},
      {ControlKind::kStatic, -1, "&Plunge Point Extension:", 50, 58, 100, 10, 0, 0},
      {ControlKind::kEdit, IDC_MILLAUTO_PLUNGE, "", 152, 56, 54, 12, ui::kBorder | ui::kTabStop | ui::kGroup, 0},
      {ControlKind::kPicture, -1, "", 14, 84, 30, 24, 0, IDB_MILLAUTO_RETRACT},
      {ControlKind::kStatic, -1, "&Retract Point Extension:", 50, 88, 100, 10, 0, 0},
      {ControlKind::kEdit, IDC_MILLAUTO_RETRACT, "", 152, 86, 54, 12, ui::kBorder | ui::kTabStop, 0},
      {ControlKind::kPushButton, ui::IDOK, "OK", 50, 120, 56, 16,
       ui::kGroup | ui::kDefault | ui::kOwnerDraw | ui::kTabStop, IDB_OK},
      {ControlKind::kPushButton, ui::IDCANCEL, "Cancel", 114, 120, 56, 16, ui::kOwnerDraw | ui::kTabStop, IDB_CANCEL},
  };
  return d;
}

DialogTemplate Mill() {
  DialogTemplate d;
  d.id = IDD_MILL;
  d.caption = "Milling...";
  d.cx = 220;
  d.cy = 128;
  // The IDC_MILL_ prefix is shared with the mill import dialog in dialogs_nc.cpp, so check both
  // dialogs before adding or renaming such an id. Layer and tool each open a group of their own.
  d.items = {
      {ControlKind::kPicture, -1, "", 6, 8, 40, 40, 0, IDB_MILL},
      {ControlKind::kGroupBox, -1, "&Layer: ", 52, 4, 162, 30, 0, 0},
      {ControlKind::kComboBox, IDC_MILL_LAYER, "", 60, 15, 146, 80,
       ui::kDropDownList | ui::kVScroll | ui::kTabStop | ui::kGroup, 0},
      {ControlKind::kGroupBox, -1, "&Tool: ", 52, 38, 162, 30, 0, 0},
      {ControlKind::kComboBox, IDC_MILL_TOOL, "", 60, 49, 146, 72,
       ui::kDropDownList | ui::kVScroll | ui::kTabStop | ui::kGroup, 0},
      {ControlKind::kCheckBox, IDC_MILL_DELETEOLD, "Delete &Old Objects", 60, 78, 120, 12,
       ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kPushButton, ui::IDOK, "OK", 50, 104, 56, 16,
       ui::kGroup | ui::kDefault | ui::kOwnerDraw | ui::kTabStop, IDB_OK},
      {ControlKind::kPushButton, ui::IDCANCEL, "Cancel", 114, 104, 56, 16, ui::kOwnerDraw | ui::kTabStop, IDB_CANCEL},
  };
  return d;
}

}  // namespace

// The braces make an initializer list, whose elements are copied into the vector, so each template
// is built once and copied once.
std::vector<DialogTemplate> RoutDialogs() { return {ToolPathCam(), RoutOptions(), MillAuto(), Mill()}; }

}  // namespace vorplex::res
