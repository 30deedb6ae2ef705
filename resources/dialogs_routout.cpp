// The dialog templates of the rout output and of the drill/rout preview.
#include "platform/ui/uihost.h"
#include "resources/resource.h"
#include "resources/routres.h"

namespace vorplex::res {

using ui::ControlKind;
using ui::DialogTemplate;

namespace {

// Export Mill/Route Data... (327, menu 400): the layer choice, the header
// box, the settings group with Units..., the format summary and the step
// option, the tool table button, Save... and Cancel.
DialogTemplate MillExport() {
  DialogTemplate d;
  d.id = IDD_MILL_EXPORT;
  d.caption = "Export Mill/Route Data...";
  d.cx = 164;
  d.cy = 190;
  d.menuId = IDR_DRILLEXP_MENU;
  d.menus = {{"&Header File", {{IDM_HEADERFILE_OPEN, "&Open..."}}}};
  d.items = {
      {ControlKind::kStatic, -1, "Select &Layer:", 6, 7, 50, 10, 0, 0},
      {ControlKind::kComboBox, IDC_MILLEXP_LAYER, "", 58, 4, 100, 80,
       ui::kDropDownList | ui::kVScroll | ui::kTabStop, 0},
      {ControlKind::kGroupBox, -1, "&Header:", 6, 26, 152, 80, 0, 0},
      {ControlKind::kEdit, IDC_MILLEXP_HEADER, "", 12, 37, 140, 63,
       ui::kMultiline | ui::kAutoHScroll | ui::kVScroll | ui::kBorder | ui::kTabStop, 0},
      {ControlKind::kGroupBox, -1, "&Settings/Options: ", 6, 110, 152, 50, 0, 0},
      {ControlKind::kPushButton, IDC_MILLEXP_UNITS, "&Units...", 12, 122, 44, 14, ui::kTabStop | ui::kGroup, 0},
      {ControlKind::kStatic, IDC_MILLEXP_FORMAT, "", 60, 125, 94, 10, ui::kAlignCenter, 0},
      {ControlKind::kCheckBox, IDC_MILLEXP_STEP, "Use &Step && Repeat Codes (M25)", 12, 142, 140, 10, ui::kTabStop, 0},
      {ControlKind::kPushButton, IDC_MILLEXP_TOOLTABLE, "Tool &Table...", 6, 168, 50, 16, ui::kTabStop, 0},
      {ControlKind::kPushButton, ui::IDOK, "&Save...", 62, 168, 46, 16,
       ui::kGroup | ui::kDefault | ui::kOwnerDraw | ui::kTabStop, IDB_OK},
      {ControlKind::kPushButton, ui::IDCANCEL, "Cancel", 112, 168, 46, 16, ui::kOwnerDraw | ui::kTabStop, IDB_CANCEL},
  };
  return d;
}

// Animate Viewing... (350): the speed combo with its list, the note, OK
// and Cancel.
DialogTemplate Animate() {
  DialogTemplate d;
  d.id = IDD_ANIMATE;
  d.caption = "Animate Viewing...";
  d.cx = 176;
  d.cy = 86;
  d.items = {
      {ControlKind::kStatic, -1, "Choose Variable Redraw Speeds:", 8, 10, 110, 10, 0, 0},
      {ControlKind::kComboBox, IDC_ANIMATE_SPEED, "", 120, 8, 48, 74, ui::kVScroll | ui::kTabStop | ui::kGroup, 0},
      {ControlKind::kStatic, -1, "( Note:  Larger Value = Slower Redraws )", 8, 32, 160, 10, ui::kAlignCenter, 0},
      {ControlKind::kPushButton, ui::IDOK, "OK", 30, 58, 56, 16,
       ui::kGroup | ui::kDefault | ui::kOwnerDraw | ui::kTabStop, IDB_OK},
      {ControlKind::kPushButton, ui::IDCANCEL, "Cancel", 92, 58, 56, 16, ui::kOwnerDraw | ui::kTabStop, IDB_CANCEL},
  };
  return d;
}

}  // namespace

std::vector<DialogTemplate> RoutOutputDialogs() {
  std::vector<DialogTemplate> out;
  out.push_back(MillExport());
  out.push_back(Animate());
  return out;
}

}  // namespace vorplex::res
