// The dialog templates shared by the program: the progress window, the
// one-value prompt and the colour picker.
#include "resources/dialogs.h"
#include "platform/ui/uihost.h"
#include "resources/resource.h"

namespace vorplex::res {

using ui::ControlKind;
using ui::DialogItem;
using ui::DialogTemplate;

// Fills three general-purpose templates in turn and moves each into the returned list. All three
// set their style explicitly, and their variable texts, values and colours are left to be set by
// id at run time.
std::vector<DialogTemplate> SharedDialogs() {
  std::vector<DialogTemplate> out;

  DialogTemplate progress;
  progress.id = IDD_PROGRESS;
  progress.cx = 187;
  progress.cy = 138;
  // A bare popup without kCaption, which is why no caption is set above.
  progress.style = ui::kPopup;
  progress.items = {
      {ControlKind::kStatic, IDC_PROGRESS_MESSAGE, "", 9, 10, 170, 10, 0, 0},
      {ControlKind::kStatic, IDC_PROGRESS_PERCENT, " 0 %", 7, 25, 173, 8, ui::kAlignCenter, 0},
      {ControlKind::kProgress, IDC_PROGRESS_BAR, "", 15, 36, 154, 13, ui::kBorder, 0},
      {ControlKind::kPicture, IDC_PROGRESS_PICTURE, "", 6, 55, 175, 47, 0, IDB_PROGRESS},
      {ControlKind::kPushButton, IDC_PROGRESS_CANCEL, "&Cancel", 63, 116, 61, 17, ui::kOwnerDraw | ui::kTabStop, 0},
  };
  out.push_back(std::move(progress));

  DialogTemplate ask;
  ask.id = IDD_EDITBOXASK;
  ask.caption = "";
  ask.cx = 172;
  ask.cy = 97;
  ask.style = ui::kCaption | ui::kSysMenu;
  // The edit field comes first so that it is the first tab stop, although it lies below the
  // prompt.
  ask.items = {
      {ControlKind::kEdit, IDC_EDITBOX_VALUE, "", 5, 58, 160, 15, ui::kAutoHScroll | ui::kBorder | ui::kTabStop, 0},
      {ControlKind::kStatic, IDC_EDITBOX_PROMPT, "", 5, 8, 160, 43, 0, 0},
      {ControlKind::kPushButton, ui::IDCANCEL, "Cancel", 90, 76, 60, 16, ui::kOwnerDraw | ui::kTabStop, 0},
      {ControlKind::kPushButton, ui::IDOK, "OK", 20, 76, 60, 16, ui::kOwnerDraw | ui::kDefault | ui::kTabStop, 0},
  };
  out.push_back(std::move(ask));

  DialogTemplate color;
  color.id = IDD_COLORSELECT;
  color.caption = "Select Color...";
  color.cx = 147;
  color.cy = 37;
  color.style = ui::kCaption | ui::kSysMenu;
  // Lays out two rows of seven swatches with consecutive ids, so IDC_COLOR_FIRST to
  // IDC_COLOR_FIRST + 13 must stay reserved. For i = 9, column 2 and row 1 give x 45 and y 20.
  for (int i = 0; i < 14; ++i) {
    int column = i % 7;
    int row = i / 7;
    color.items.push_back(
        DialogItem{ControlKind::kFrame, IDC_COLOR_FIRST + i, "", 5 + 20 * column, 5 + 15 * row, 17, 12, 0, 0});
  }
  out.push_back(std::move(color));

  return out;
}

}  // namespace vorplex::res
