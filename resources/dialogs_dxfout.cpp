// The dialog template of the DXF export: the layers, the output style and
// the D-codes left out.
#include "platform/ui/uihost.h"
#include "resources/dialogs.h"
#include "resources/resource.h"

namespace vorplex::res {

using ui::ControlKind;
using ui::DialogTemplate;

std::vector<DialogTemplate> DxfOutDialogs() {
  std::vector<DialogTemplate> out;

  // Controls in tab order; labels and group frames after the buttons so
  // that they never split the radio group.
  DialogTemplate d;
  d.id = IDD_DXFOUT;
  d.caption = "Export DXF...";
  d.cx = 260;
  d.cy = 178;
  const unsigned edit = ui::kBorder | ui::kTabStop | ui::kAutoHScroll;
  d.items = {
      {ControlKind::kListBox, IDC_DXFOUT_LAYERS, "", 7, 18, 120, 150,
       ui::kMultiSel | ui::kVScroll | ui::kBorder | ui::kTabStop | ui::kGroup, 0},
      {ControlKind::kRadioButton, IDC_DXFOUT_WIDTH, "0 - Width", 142, 18, 100, 10, ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kRadioButton, IDC_DXFOUT_FILLED, "Filled (No Endcaps)", 142, 32, 100, 10, 0, 0},
      {ControlKind::kRadioButton, IDC_DXFOUT_ENDCAPS, "Filled (End Caps)", 142, 46, 100, 10, 0, 0},
      {ControlKind::kEdit, IDC_DXFOUT_FILTER, "", 142, 88, 104, 12, edit | ui::kGroup, 0},
      {ControlKind::kCheckBox, IDC_DXFOUT_EXPLODE, "Convert &Text to Plines", 142, 106, 104, 10,
       ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kPushButton, ui::IDOK, "Save...", 136, 152, 55, 16,
       ui::kGroup | ui::kDefault | ui::kOwnerDraw | ui::kTabStop, IDB_OK},
      {ControlKind::kPushButton, ui::IDCANCEL, "Cancel", 198, 152, 55, 16, ui::kOwnerDraw | ui::kTabStop, IDB_CANCEL},
      {ControlKind::kStatic, -1, "Select Layers (for DXF Output):", 7, 6, 120, 10, 0, 0},
      {ControlKind::kGroupBox, -1, "Output &Control:", 134, 6, 119, 56, 0, 0},
      {ControlKind::kGroupBox, -1, "Options:", 134, 66, 119, 58, 0, 0},
      {ControlKind::kStatic, -1, "Dcode Filter:", 142, 78, 100, 8, 0, 0},
  };
  out.push_back(std::move(d));

  return out;
}

}  // namespace vorplex::res
