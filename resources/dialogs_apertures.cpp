// The dialog templates of the aperture dialogs: Special Aperture
// Definition, Import Aperture File and the Aperture Wizard with its menu.
#include "platform/ui/uihost.h"
#include "resources/dialogs.h"
#include "resources/resource.h"

namespace vorplex::res {

using ui::ControlKind;
using ui::DialogItem;
using ui::DialogTemplate;

namespace {

// Builds the aperture dialogs as plain data: each helper fills one DialogTemplate with an id, a
// caption, a size and a list of controls, and ApertureDialogs gathers the results into one vector.
// The helpers share nothing but the control id constants, so they can be called in any order. A
// control entry gives kind, id, text, x, y, width, height, style and a bitmap id, which is 0 for a
// control without a picture. Fields and buttons come first in each list because list order is also
// tab order; the labels and frames, which take no input, follow them.
DialogTemplate ApertureSpecial() {
  DialogTemplate d;
  d.id = IDD_APERTURESPECIAL;
  d.caption = "Special Aperture Definition...";
  d.cx = 157;
  d.cy = 124;
  // Each label sits two units below the top of its field so that the texts line up: Rotation is at
  // 28 beside an edit at 26, the count at 46 beside 44, the width at 64 beside 62. The heading,
  // the count label and the width label have ids of their own, so code can address them;
  // "Rotation:" has -1 and is fixed text.
  d.items = {
      {ControlKind::kEdit, IDC_SPECIAL_ROTATION, "", 74, 26, 40, 12, ui::kBorder | ui::kAutoHScroll | ui::kTabStop, 0},
      {ControlKind::kComboBox, IDC_SPECIAL_COUNT, "", 74, 44, 40, 60,
       ui::kDropDownList | ui::kVScroll | ui::kTabStop, 0},
      {ControlKind::kEdit, IDC_SPECIAL_WIDTH, "", 74, 62, 50, 12, ui::kBorder | ui::kAutoHScroll | ui::kTabStop, 0},
      {ControlKind::kPushButton, ui::IDOK, "OK", 20, 100, 50, 16, ui::kDefault | ui::kOwnerDraw | ui::kTabStop, IDB_OK},
      {ControlKind::kPushButton, ui::IDCANCEL, "Cancel", 86, 100, 50, 16, ui::kOwnerDraw | ui::kTabStop, IDB_CANCEL},
      {ControlKind::kStatic, IDC_SPECIAL_HEADING, "", 4, 8, 149, 10, ui::kAlignCenter, 0},
      {ControlKind::kStatic, -1, "Rotation:", 10, 28, 60, 10, ui::kAlignRight, 0},
      {ControlKind::kStatic, IDC_SPECIAL_COUNTLABEL, "# of Spokes:", 10, 46, 60, 10, ui::kAlignRight, 0},
      {ControlKind::kStatic, IDC_SPECIAL_WIDTHLABEL, "Spoke Width:", 10, 64, 60, 10, ui::kAlignRight, 0},
  };
  return d;
}

DialogTemplate OpenApt() {
  DialogTemplate d;
  d.id = IDD_OPENAPT;
  d.caption = "Import Aperture File...";
  d.cx = 172;
  d.cy = 117;
  // The template list has the sort style, so an entry's position need not be the order in which it
  // was added; look entries up by text rather than by a remembered index. Its height of 80 takes
  // in the opened list, which is why it runs past the frame that ends at 38.
  d.items = {
      {ControlKind::kComboBox, IDC_OPENAPT_TEMPLATE, "", 14, 18, 144, 80,
       ui::kDropDownList | ui::kSort | ui::kVScroll | ui::kTabStop, 0},
      {ControlKind::kEdit, IDC_OPENAPT_FILE, "", 14, 60, 122, 12, ui::kBorder | ui::kAutoHScroll | ui::kTabStop, 0},
      {ControlKind::kPushButton, IDC_OPENAPT_BROWSE, "..", 140, 60, 18, 12, ui::kTabStop, 0},
      {ControlKind::kPushButton, ui::IDOK, "OK", 28, 92, 50, 16, ui::kDefault | ui::kOwnerDraw | ui::kTabStop, IDB_OK},
      {ControlKind::kPushButton, ui::IDCANCEL, "Cancel", 94, 92, 50, 16, ui::kOwnerDraw | ui::kTabStop, IDB_CANCEL},
      {ControlKind::kGroupBox, -1, "Existing &Wizard Formats: ", 6, 4, 160, 34, 0, 0},
      {ControlKind::kGroupBox, -1, "Aperture &File:", 6, 46, 160, 34, 0, 0},
  };
  return d;
}

DialogTemplate AptWiz() {
  DialogTemplate d;
  d.id = IDD_APTWIZ;
  d.caption = "Aperture Wizard...";
  d.cx = 312;
  d.cy = 257;
  const unsigned edit = ui::kBorder | ui::kAutoHScroll | ui::kTabStop;
  const unsigned dropList = ui::kDropDownList | ui::kVScroll | ui::kTabStop;
  // This assigns the whole list, so it must stay ahead of every push_back below; moved after them
  // it would discard the controls they added.
  d.items = {
      {ControlKind::kComboBox, IDC_APTWIZ_NAME, "", 78, 14, 150, 80, ui::kSort | ui::kVScroll | ui::kTabStop, 0},
      {ControlKind::kEdit, IDC_APTWIZ_EXTENSION, "", 108, 30, 30, 12, edit, 0},
      {ControlKind::kEdit, IDC_APTWIZ_MOVETO, "", 50, 46, 130, 12, edit, 0},
      {ControlKind::kComboBox, IDC_APTWIZ_ADDITIONAL, "", 184, 46, 28, 100, dropList, 0},
      {ControlKind::kEdit, IDC_APTWIZ_STOPAT, "", 50, 62, 130, 12, edit, 0},
      {ControlKind::kCheckBox, IDC_APTWIZ_MULTIPLE, "&Multiple Definitions per Line", 12, 80, 120, 10, ui::kTabStop, 0},
      {ControlKind::kComboBox, IDC_APTWIZ_UNITS, "", 190, 74, 48, 60, dropList, 0},
      {ControlKind::kEdit, IDC_APTWIZ_SCALE, "", 252, 74, 44, 12, edit, 0},
      {ControlKind::kPushButton, IDC_APTWIZ_QUOTE, "\"Shape\"", 12, 112, 36, 12, ui::kTabStop, 0},
  };
  // The ampersand marks the access key and is not shown, so "<&A>" reads <A> on the button. The
  // entries pair by index with IDC_APTWIZ_TAG, and the loop bound has to match both.
  const char* const tags[10] = {"<&A>", "<&D>", "<&I>", "<&O>", "<&M>", "<&R>", "<&S>", "<&T>", "<&X>", "<&Y>"};
  // A pitch of 24 with a width of 22 leaves two units between buttons: the first starts at 52,
  // just right of the "Shape" button that ends at 48, and the tenth at 52 + 24 * 9 = 268, ending
  // at 290 inside the frame that ends at 306.
  for (int k = 0; k < 10; ++k)
    d.items.push_back({ControlKind::kPushButton, IDC_APTWIZ_TAG[k], tags[k], 52 + 24 * k, 112, 22, 12, ui::kTabStop, 0});
  // Five rows at y = 130, 146, 162, 178 and 194, each a shape list and its edit with the same
  // index r. The last row ends at 206, which is also where the scroll bar ends (130 + 76); another
  // row needs a taller bar and frame, and another id in both arrays.
  for (int r = 0; r < 5; ++r) {
    const int y = 130 + 16 * r;
    d.items.push_back({ControlKind::kComboBox, IDC_APTWIZ_SHAPE[r], "", 12, y, 70, 60, dropList, 0});
    d.items.push_back({ControlKind::kEdit, IDC_APTWIZ_EDIT[r], "", 86, y, 200, 12, edit, 0});
  }
  d.items.push_back({ControlKind::kScrollBar, IDC_APTWIZ_SCROLL, "", 290, 130, 10, 76, ui::kVertical, 0});
  d.items.push_back({ControlKind::kPushButton, IDC_APTWIZ_CLEAR, "&Clear", 12, 232, 50, 14, ui::kTabStop, 0});
  d.items.push_back({ControlKind::kPushButton, IDC_APTWIZ_SAVE, "&Save", 68, 232, 50, 14, ui::kTabStop, 0});
  // The doubled ampersand shows as a single one; a lone "&" would turn the following character
  // into an access key.
  d.items.push_back(
      {ControlKind::kPushButton, ui::IDOK, "Save && Exit", 178, 232, 60, 14, ui::kOwnerDraw | ui::kTabStop, IDB_OK});
  d.items.push_back(
      {ControlKind::kPushButton, ui::IDCANCEL, "&Exit", 244, 232, 56, 14, ui::kOwnerDraw | ui::kTabStop, IDB_CANCEL});
  d.items.push_back({ControlKind::kGroupBox, -1, "Initial Settings:", 6, 4, 300, 92, 0, 0});
  d.items.push_back({ControlKind::kStatic, -1, "Wizard Name:", 12, 16, 62, 10, 0, 0});
  d.items.push_back({ControlKind::kStatic, -1, "Aperture File Extension:", 12, 32, 94, 10, 0, 0});
  d.items.push_back({ControlKind::kStatic, -1, "Move To:", 12, 48, 36, 10, 0, 0});
  d.items.push_back({ControlKind::kStatic, -1, "+  Skip Additional Lines", 214, 48, 88, 10, 0, 0});
  d.items.push_back({ControlKind::kStatic, -1, "Stop At:", 12, 64, 36, 10, 0, 0});
  d.items.push_back({ControlKind::kGroupBox, -1, "&Units: ", 184, 62, 60, 30, 0, 0});
  d.items.push_back({ControlKind::kStatic, -1, "Scale:", 252, 64, 40, 10, 0, 0});
  d.items.push_back({ControlKind::kGroupBox, -1, "Standard Line Format:", 6, 100, 300, 114, 0, 0});
  d.menuId = IDR_APTWIZ_MENU;
  // The Save entry reuses the id of the Save button, so both raise the same command and one
  // handler serves them. Open has a menu id of its own because no button does the same.
  d.menus = {{"&File",
              {{IDM_APTWIZ_OPEN, "&Open Aperture Wizard Template (*.AWT)"},
               {IDC_APTWIZ_SAVE, "&Save Aperture Wizard Rule file (*.AWR)"}}}};
  return d;
}

}  // namespace

// A new helper in this file takes effect only once its result is added here, since the helpers are
// not visible outside the file.
std::vector<DialogTemplate> ApertureDialogs() {
  std::vector<DialogTemplate> out;
  out.push_back(ApertureSpecial());
  out.push_back(OpenApt());
  out.push_back(AptWiz());
  return out;
}

}  // namespace vorplex::res
