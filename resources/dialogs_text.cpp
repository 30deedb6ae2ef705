// The dialog templates of the text group: the text options of the
// drawing import, the text tool's dialog and the dimension settings.
#include "platform/ui/uihost.h"
#include "resources/dialogs.h"
#include "resources/resource.h"

namespace vorplex::res {

using ui::ControlKind;
using ui::DialogItem;
using ui::DialogTemplate;

// Fills three templates one after another in a single function and moves each into the result once
// it is complete. All of them use one shared edit style. In each list the input controls come
// first, then OK and Cancel, and the group frames last, so the position of an entry decides both
// how Tab moves and which controls form a group. Texts and values are left empty and have to be
// set by id.
std::vector<DialogTemplate> TextDialogs() {
  std::vector<DialogTemplate> out;

  // Controls come in tab order; labels and group frames follow the
  // buttons so that they never split a radio group.
  DialogTemplate text;
  text.id = IDD_DXFTEXT;
  text.caption = "Text Options...";
  text.cx = 232;
  text.cy = 176;
  // Leaves out kGroup, which is added only where a field must end the run before it. A change here
  // reaches the edit fields of all three dialogs, except the multiline message box, which has its
  // own flags.
  const unsigned edit = ui::kBorder | ui::kTabStop | ui::kAutoHScroll;
  // There are two separate radio choices here. SHX and TrueType form the first, ended by the
  // kGroup on the style field; the line width pair forms the second, ended by the kGroup on
  // IDC_DXFTEXT_DEFTEXT. If either flag is dropped, the run goes on into the controls behind it.
  // The two fields at 118 and 132 have no labels because they belong to the radio buttons at 120
  // and 134 on their left.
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
  // After the move text must not be read again; the next template starts from a fresh object.
  out.push_back(std::move(text));

  // Draw Text / Edit Text: the message, the font and its kind, the
  // options, and the TrueType options that only TrueType enables.
  DialogTemplate tool;
  tool.id = IDD_TEXT;
  tool.caption = "Draw Text...";
  tool.cx = 300;
  tool.cy = 236;
  // The TrueType frame and the Quality label have ids, unlike the other frames and labels here, so
  // that they can be switched together with the controls they belong to. Bold, Fill Font and
  // Quality lie inside that frame, which spans x 6 to 204 and y 156 to 186. Mirror and Italic,
  // from x 212 on, stand in the general Options frame. The kGroup on the font field ends the
  // Standard / TrueType choice.
  tool.items = {
      {ControlKind::kStatic, -1, "Message:", 6, 6, 60, 8, 0, 0},
      {ControlKind::kEdit, IDC_TEXT_MESSAGE, "", 6, 16, 288, 60,
       ui::kBorder | ui::kTabStop | ui::kMultiline | ui::kVScroll | ui::kGroup, 0},
      {ControlKind::kPushButton, IDC_TEXT_IMPORT, "&Import Text...", 222, 80, 72, 14, ui::kTabStop, 0},
      {ControlKind::kRadioButton, IDC_TEXT_STANDARD, "Use Standard", 14, 110, 70, 10, ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kRadioButton, IDC_TEXT_TRUETYPE, "Use &TrueType", 14, 124, 70, 10, 0, 0},
      {ControlKind::kStatic, IDC_TEXT_FONT, "", 90, 110, 108, 12, ui::kGroup | ui::kBorder, 0},
      {ControlKind::kPushButton, IDC_TEXT_SELECT, "&Select...", 133, 125, 65, 14, ui::kTabStop, 0},
      {ControlKind::kEdit, IDC_TEXT_HEIGHT, "", 250, 104, 40, 12, edit | ui::kGroup, 0},
      {ControlKind::kEdit, IDC_TEXT_XSCALE, "", 250, 118, 40, 12, edit, 0},
      {ControlKind::kEdit, IDC_TEXT_ROTATE, "", 250, 132, 40, 12, edit, 0},
      {ControlKind::kComboBox, IDC_TEXT_JUSTIFY, "", 212, 148, 78, 80,
       ui::kDropDownList | ui::kVScroll | ui::kTabStop, 0},
      {ControlKind::kCheckBox, IDC_TEXT_MIRROR, "&Mirror", 212, 170, 40, 10, ui::kTabStop, 0},
      {ControlKind::kCheckBox, IDC_TEXT_ITALIC, "&Italic", 254, 170, 38, 10, ui::kTabStop, 0},
      {ControlKind::kCheckBox, IDC_TEXT_BOLD, "&Bold", 14, 170, 40, 10, ui::kTabStop, 0},
      {ControlKind::kCheckBox, IDC_TEXT_FILL, "Fill Font", 60, 170, 50, 10, ui::kTabStop, 0},
      {ControlKind::kEdit, IDC_TEXT_QUALITY, "", 150, 168, 48, 12, edit, 0},
      {ControlKind::kPushButton, ui::IDOK, "OK", 84, 214, 60, 16,
       ui::kGroup | ui::kDefault | ui::kOwnerDraw | ui::kTabStop, IDB_OK},
      {ControlKind::kPushButton, ui::IDCANCEL, "Cancel", 156, 214, 60, 16, ui::kOwnerDraw | ui::kTabStop, IDB_CANCEL},
      {ControlKind::kGroupBox, -1, "&Font: ", 6, 98, 198, 46, 0, 0},
      {ControlKind::kGroupBox, -1, "&Options: ", 206, 96, 88, 90, 0, 0},
      {ControlKind::kStatic, -1, "&Height:", 212, 106, 36, 8, 0, 0},
      {ControlKind::kStatic, -1, "&X Scale:", 212, 120, 36, 8, 0, 0},
      {ControlKind::kStatic, -1, "&Rotate:", 212, 134, 36, 8, 0, 0},
      {ControlKind::kGroupBox, IDC_TEXT_TTGROUP, "&TrueType Options: ", 6, 156, 198, 30, 0, 0},
      {ControlKind::kStatic, IDC_TEXT_QUALITYLABEL, "&Quality:", 116, 170, 32, 8, 0, 0},
  };
  out.push_back(std::move(tool));

  // Dimension Settings: the text of the dimensions and its accuracy.
  DialogTemplate dim;
  // Room is kept for every row, shown or not: the Options frame runs from 122 to 182 and still
  // includes the hidden offset row at 164. OK and Cancel then stand at 190 and end at 206, which
  // leaves 8 of the 214.
  dim.id = IDD_DIMENSION;
  dim.caption = "Dimension Settings...";
  dim.cx = 220;
  dim.cy = 214;
  // The offset field and its label are both kHidden and belong together, so a change to one needs
  // the same change to the other. The label has the id -1 and cannot be found by an id of its own,
  // so showing it at run time would first need one. The accuracy label breaks its text with \n and
  // is 20 high to hold both lines.
  dim.items = {
      {ControlKind::kPicture, -1, "", 6, 4, 208, 36, 0, IDB_DIMENSION},
      {ControlKind::kStatic, IDC_DIMENSION_FONT, "", 14, 56, 120, 12, ui::kBorder, 0},
      {ControlKind::kPushButton, IDC_DIMENSION_SELECT, "&Font...", 140, 55, 64, 14, ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kEdit, IDC_DIMENSION_HEIGHT, "", 56, 76, 50, 12, edit | ui::kGroup, 0},
      {ControlKind::kEdit, IDC_DIMENSION_XSCALE, "", 154, 76, 50, 12, edit, 0},
      {ControlKind::kEdit, IDC_DIMENSION_QUALITY, "", 56, 92, 50, 12, edit, 0},
      {ControlKind::kComboBox, IDC_DIMENSION_ACCURACY, "", 160, 92, 44, 90,
       ui::kDropDownList | ui::kVScroll | ui::kTabStop, 0},
      {ControlKind::kCheckBox, IDC_DIMENSION_MIRROR, "&Mirror", 14, 134, 50, 10, ui::kTabStop, 0},
      {ControlKind::kCheckBox, IDC_DIMENSION_BOLD, "&Bold", 70, 134, 50, 10, ui::kTabStop, 0},
      {ControlKind::kCheckBox, IDC_DIMENSION_ITALIC, "&Italic", 126, 134, 50, 10, ui::kTabStop, 0},
      {ControlKind::kCheckBox, IDC_DIMENSION_UPSIDE, "&Upside Down", 14, 148, 60, 10, ui::kTabStop, 0},
      {ControlKind::kCheckBox, IDC_DIMENSION_FILL, "Fill Font", 126, 148, 50, 10, ui::kTabStop, 0},
      {ControlKind::kEdit, IDC_DIMENSION_OFFSET, "", 154, 164, 50, 12, edit | ui::kHidden, 0},
      {ControlKind::kPushButton, ui::IDOK, "OK", 42, 190, 60, 16,
       ui::kGroup | ui::kDefault | ui::kOwnerDraw | ui::kTabStop, IDB_OK},
      {ControlKind::kPushButton, ui::IDCANCEL, "Cancel", 118, 190, 60, 16, ui::kOwnerDraw | ui::kTabStop, IDB_CANCEL},
      {ControlKind::kGroupBox, -1, "&Text: ", 6, 44, 208, 76, 0, 0},
      {ControlKind::kStatic, -1, "&Height:", 14, 78, 40, 8, 0, 0},
      {ControlKind::kStatic, -1, "&X Scale:", 112, 78, 40, 8, 0, 0},
      {ControlKind::kStatic, -1, "&Quality:", 14, 94, 40, 8, 0, 0},
      {ControlKind::kStatic, -1, "&Accuracy\n(Decimal Pl.):", 112, 92, 46, 20, 0, 0},
      {ControlKind::kGroupBox, -1, "&Options: ", 6, 122, 208, 60, 0, 0},
      {ControlKind::kStatic, -1, "&Offset Text from Dimline:", 14, 166, 130, 8, ui::kHidden, 0},
  };
  out.push_back(std::move(dim));

  // The order is drawing import, text tool, dimensions; each template is found in the list by the
  // id it was given above, so keep those ids distinct.
  return out;
}

}  // namespace vorplex::res
