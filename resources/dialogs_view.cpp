// The dialog templates of the view: the Film Box dialog.
#include "platform/ui/uihost.h"
#include "resources/dialogs.h"
#include "resources/resource.h"

namespace vorplex::res {

using ui::ControlKind;
using ui::DialogTemplate;

namespace {

// Describes one dialog as plain data: BoundBox fills a DialogTemplate with its frame and controls,
// and ViewDialogs hands it out in a new vector on each call, so the caller owns what it gets.
DialogTemplate BoundBox() {
  DialogTemplate d;
  d.id = IDD_BOUNDBOX;
  d.caption = "Film Box...";
  d.cx = 200;
  d.cy = 118;
  // Each row is kind, id, text, x, y, width, height, style and an image id, which only the two
  // owner-drawn buttons set. The labels share id -1, so an id can't tell them apart. The right
  // edges meet at 192 (56 + 136, 140 + 52, 142 + 50), which leaves a margin of 8 in the width of
  // 200.
  d.items = {
      {ControlKind::kStatic, -1, "Box Name:", 8, 10, 44, 10, 0, 0},
      {ControlKind::kComboBox, IDC_BOUNDBOX_NAME, "", 56, 8, 136, 70,
       ui::kSort | ui::kVScroll | ui::kTabStop | ui::kGroup, 0},
      {ControlKind::kStatic, -1, "Box &Size (Inch):", 8, 30, 70, 10, 0, 0},
      {ControlKind::kEdit, IDC_BOUNDBOX_WIDTH, "", 82, 28, 52, 12, ui::kBorder | ui::kAutoHScroll | ui::kTabStop, 0},
      {ControlKind::kEdit, IDC_BOUNDBOX_HEIGHT, "", 140, 28, 52, 12, ui::kBorder | ui::kAutoHScroll | ui::kTabStop, 0},
      {ControlKind::kStatic, -1, "Lower Left &Corner (Inch):", 8, 50, 72, 18, 0, 0},
      {ControlKind::kEdit, IDC_BOUNDBOX_CORNERX, "", 82, 50, 52, 12, ui::kBorder | ui::kAutoHScroll | ui::kTabStop, 0},
      {ControlKind::kEdit, IDC_BOUNDBOX_CORNERY, "", 140, 50, 52, 12, ui::kBorder | ui::kAutoHScroll | ui::kTabStop, 0},
      {ControlKind::kCheckBox, IDC_BOUNDBOX_STARTUP, "&Display Box at StartUP", 8, 74, 120, 10, ui::kTabStop, 0},
      {ControlKind::kPushButton, ui::IDOK, "OK", 86, 96, 50, 14, ui::kOwnerDraw | ui::kDefault | ui::kTabStop, IDB_OK},
      {ControlKind::kPushButton, ui::IDCANCEL, "Cancel", 142, 96, 50, 14, ui::kOwnerDraw | ui::kTabStop, IDB_CANCEL},
  };
  return d;
}

}  // namespace

std::vector<DialogTemplate> ViewDialogs() {
  std::vector<DialogTemplate> out;
  out.push_back(BoundBox());
  return out;
}

}  // namespace vorplex::res
