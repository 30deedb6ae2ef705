// The dialog templates of the text group: the text options of the
// drawing import.
#include "platform/ui/uihost.h"
#include "resources/dialogs.h"
#include "resources/resource.h"

namespace vorplex::res {

using ui::ControlKind;
using ui::DialogItem;
using ui::DialogTemplate;

std::vector<DialogTemplate> TextDialogs() {
  std::vector<DialogTemplate> out;

  // Controls come in tab order; labels and group frames follow the
  // buttons so that they never split a radio group.
  DialogTemplate text;
  text.id = IDD_DXFTEXT;
  text.caption = "Text Options...";
  text.cx = 232;
  text.cy = 176;
  const unsigned edit = ui::kBorder | ui::kTabStop | ui::kAutoHScroll;
  text.items = {
      {ControlKind::kRadioButton, IDC_DXFTEXT_SHX, "Use &SHX", 14, 18, 70, 10, ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kRadioButton, IDC_DXFTEXT_TRUETYPE, "Use &TrueType", 14, 32, 70, 10, 0, 0},
      {ControlKind::kStatic, IDC_DXFTEXT_STYLE, "", 92, 18, 128, 12, ui::kGroup | ui::kBorder, 0},
      {ControlKind::kPushButton, IDC_DXFTEXT_SELECT, "&Select...", 155, 35, 65, 14, ui::kTabStop, 0},
      {ControlKind::kEdit, IDC_DXFTEXT_QUALITY, "", 130, 72, 50, 12, edit | ui::kGroup, 0},
      {ControlKind::kCheckBox, IDC_DXFTEXT_FILL, "Use Polygon/Raster &Fill on TrueTypes:", 14, 88, 160, 10,
       ui::kTabStop, 0},
      {ControlKind::kRadioButton, IDC_DXFTEXT_SAMEWIDTH, "Use &Same Line Width for All:", 14, 120, 130, 10,
       ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kRadioButton, IDC_DXFTEXT_RATIO, "Use &Ratio (Height/Line Width):", 14, 134, 130, 10, 0, 0},
      {ControlKind::kEdit, IDC_DXFTEXT_DEFTEXT, "", 150, 118, 50, 12, edit | ui::kGroup, 0},
      {ControlKind::kEdit, IDC_DXFTEXT_TEXTRATIO, "", 150, 132, 50, 12, edit, 0},
      {ControlKind::kPushButton, ui::IDOK, "OK", 46, 154, 60, 16,
       ui::kGroup | ui::kDefault | ui::kOwnerDraw | ui::kTabStop, IDB_OK},
      {ControlKind::kPushButton, ui::IDCANCEL, "Cancel", 126, 154, 60, 16, ui::kOwnerDraw | ui::kTabStop, IDB_CANCEL},
      {ControlKind::kGroupBox, -1, "&Default Font Style: ", 6, 5, 220, 50, 0, 0},
      {ControlKind::kGroupBox, -1, "TrueType Font Options: ", 6, 60, 220, 44, 0, 0},
      {ControlKind::kStatic, -1, "Select TrueType Font &Quality:", 14, 74, 112, 8, 0, 0},
      {ControlKind::kGroupBox, -1, "Text &Line Width / Fill Method:", 6, 108, 220, 42, 0, 0},
  };
  out.push_back(std::move(text));

  return out;
}

}  // namespace vorplex::res
