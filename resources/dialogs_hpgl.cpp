// The dialog template of the HPGL import: pen separation and pen width.
#include "resources/hpglres.h"

#include "platform/ui/uihost.h"
#include "resources/resource.h"

namespace vorplex::res {

using ui::ControlKind;
using ui::DialogTemplate;

// Describes the HPGL import dialog as data: one template is filled in and returned as a vector of
// one, copied through the initializer list.
std::vector<DialogTemplate> HpglDialogs() {
  DialogTemplate d;
  d.id = IDD_HPGLIMPORT;
  d.caption = "Import HPGL/HPGL2...";
  d.cx = 170;
  d.cy = 108;
  // Use Layer(s) opens the radio set and the kGroup on the Pen Width frame closes it after None,
  // which leaves the width field outside the set. OK then opens a group of its own for the two
  // buttons.
  d.items = {
      {ControlKind::kGroupBox, -1, "Pen &Separation: ", 6, 6, 92, 64, 0, 0},
      {ControlKind::kRadioButton, IDC_HPGL_LAYERS, "Use &Layer(s)", 14, 20, 78, 10, ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kRadioButton, IDC_HPGL_APERTURES, "Use &Aperture(s)", 14, 36, 78, 10, 0, 0},
      {ControlKind::kRadioButton, IDC_HPGL_NONE, "&None", 14, 52, 78, 10, 0, 0},
      {ControlKind::kGroupBox, -1, "Pen &Width: ", 104, 6, 60, 34, ui::kGroup, 0},
      {ControlKind::kEdit, IDC_HPGL_WIDTH, "", 112, 20, 44, 12, ui::kBorder | ui::kTabStop, 0},
      {ControlKind::kPushButton, ui::IDOK, "OK", 24, 82, 56, 16,
       ui::kGroup | ui::kDefault | ui::kOwnerDraw | ui::kTabStop, IDB_OK},
      {ControlKind::kPushButton, ui::IDCANCEL, "Cancel", 90, 82, 56, 16, ui::kOwnerDraw | ui::kTabStop, IDB_CANCEL},
  };
  return {d};
}

}  // namespace vorplex::res
