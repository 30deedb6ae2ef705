// The dialog templates of the Gerber import and export commands: the
// block-reading options of the import, Import Gerber, Quick Load, the
// export and its advanced options, the Import/Export preferences, and the
// bitmap export of the view.
#include <string>
#include <vector>

#include "platform/ui/uihost.h"
#include "resources/dialogs.h"
#include "resources/gerberio.h"
#include "resources/resource.h"

namespace vorplex::res {

using ui::ControlKind;
using ui::DialogTemplate;

namespace {
// Describes seven dialogs as data: six come from builder functions, and the import options are
// filled in directly by GerberIoDialogs, which gathers them all in one vector. Each builder sets
// id, caption and size, then the items in tab order, and returns a template that shares nothing
// with the others. The style constants keep edit fields and the OK and Cancel pairs alike across
// the builders. Items with id -1 are fixed texts and frames, while labels with an id of their own
// start out empty and can be filled by code.
constexpr unsigned IDD_GERBINOPTIONS = 281;  // "Import Gerber Options..."
// These control ids are local to this source through the unnamed namespace, so code elsewhere that
// reads the import options has to use the same numbers.
constexpr int IDC_GERBIN_360ARC = 1643;
constexpr int IDC_GERBIN_NEWLINE = 1644;
constexpr int IDC_GERBIN_ENDBLOCK = 1645;

using K = ControlKind;
// The kGroup on OK ends a radio group left open before it. In GerbAdvDialog that keeps 1/4, 1/8
// and 1/16 mil as a set of three.
constexpr unsigned kOkStyle = ui::kGroup | ui::kDefault | ui::kOwnerDraw | ui::kTabStop;
constexpr unsigned kCancelStyle = ui::kOwnerDraw | ui::kTabStop;
constexpr unsigned kEditStyle = ui::kBorder | ui::kTabStop | ui::kAutoHScroll;

DialogTemplate ImportGerbDialog() {
  DialogTemplate t;
  t.id = IDD_IMPORTGERB;
  t.caption = "Import Gerber files...";
  t.cx = 250;
  t.cy = 170;
  // The wizard list has a height of 80, which from y 69 reaches 149, past the frame that starts at
  // 94. As in Windows templates, a combo box height counts the opened list, so the closed field
  // covers no neighbour.
  t.items = {
      {K::kGroupBox, -1, "Gerber Settings/Options: ", 6, 4, 238, 84, 0, 0},
      {K::kPushButton, IDC_IMPGERB_FORMAT, "Gerber RS-274", 14, 18, 100, 14, ui::kGroup | ui::kTabStop, 0},
      {K::kStatic, IDC_IMPGERB_FORMATLABEL, "", 122, 21, 116, 10, ui::kAlignCenter, 0},
      {K::kPushButton, IDC_IMPGERB_SETTINGS, "&Settings...", 14, 36, 64, 14, ui::kTabStop, 0},
      {K::kPushButton, IDC_IMPGERB_OPTIONS, "Load &Options...", 84, 36, 70, 14, ui::kTabStop, 0},
      {K::kCheckBox, IDC_IMPGERB_AUTODETECT, "&Auto Detect Gerber Formats", 14, 55, 150, 10, ui::kTabStop, 0},
      {K::kStatic, -1, "Aperture Wizard Rule:", 14, 71, 80, 10, 0, 0},
      {K::kComboBox, IDC_IMPGERB_WIZARD, "", 96, 69, 142, 80, ui::kDropDownList | ui::kVScroll | ui::kTabStop, 0},
      {K::kGroupBox, -1, "Aperture List (required for Gerber RS-274D only): ", 6, 94, 238, 44, 0, 0},
      {K::kEdit, IDC_IMPGERB_APTFILE, "", 14, 108, 156, 12, kEditStyle, 0},
      {K::kPushButton, IDC_IMPGERB_APTPICK, "Aperture file...", 176, 107, 62, 14, ui::kTabStop, 0},
      {K::kPushButton, ui::IDOK, "OK", 62, 146, 56, 16, kOkStyle, IDB_OK},
      {K::kPushButton, ui::IDCANCEL, "Cancel", 132, 146, 56, 16, kCancelStyle, IDB_CANCEL},
  };
  return t;
}

DialogTemplate QuickLoadDialog() {
  DialogTemplate t;
  t.id = IDD_QUICKLOAD;
  t.caption = "Gerber Quick Load...";
  t.cx = 280;
  t.cy = 200;
  // The file list is disabled and has no tab stop, so it shows names without letting the user pick
  // one; the folder list beside it takes the input. Both end at y 128 (18 + 110 and 30 + 98), so
  // their heights have to change together. The Drives label stands right before its combo box
  // because its mnemonic goes to the next control that can take the focus.
  t.items = {
      {K::kStatic, -1, "File(s) in Directory:", 6, 6, 120, 10, 0, 0},
      {K::kListBox, IDC_QUICK_FILES, "", 6, 18, 124, 110, ui::kVScroll | ui::kBorder | ui::kDisabled, 0},
      {K::kStatic, -1, "&Directories:", 140, 6, 120, 10, 0, 0},
      {K::kStatic, IDC_QUICK_FOLDER, "", 140, 18, 134, 10, 0, 0},
      {K::kListBox, IDC_QUICK_FOLDERS, "", 140, 30, 134, 98,
       ui::kVScroll | ui::kBorder | ui::kNotify | ui::kGroup | ui::kTabStop, 0},
      {K::kStatic, -1, "Dri&ves:", 140, 134, 40, 10, 0, 0},
      {K::kComboBox, IDC_QUICK_DRIVES, "", 182, 132, 92, 40, ui::kDropDownList | ui::kTabStop, 0},
      {K::kPushButton, IDC_QUICK_OPTIONS, "&Options...", 6, 134, 60, 14, ui::kTabStop, 0},
      {K::kPushButton, IDC_QUICK_UNITS, "&Units...", 70, 134, 60, 14, ui::kTabStop, 0},
      {K::kStatic, IDC_QUICK_LABEL, "", 6, 154, 268, 10, 0, 0},
      {K::kStatic, -1, "Aperture Wizard Rule:", 6, 170, 80, 10, 0, 0},
      {K::kComboBox, IDC_QUICK_WIZARD, "", 88, 168, 186, 30, ui::kDropDownList | ui::kVScroll | ui::kTabStop, 0},
      {K::kPushButton, ui::IDOK, "OK", 148, 182, 56, 16, kOkStyle, IDB_OK},
      {K::kPushButton, ui::IDCANCEL, "Cancel", 218, 182, 56, 16, kCancelStyle, IDB_CANCEL},
  };
  return t;
}

DialogTemplate ExportGerbDialog() {
  DialogTemplate t;
  t.id = IDD_EXPORTGERB;
  t.caption = "Export Gerber Data...";
  t.cx = 300;
  t.cy = 250;
  // Holds the items down to the Layers frame. This assignment replaces the whole list, so it has
  // to run before the rows are appended.
  t.items = {
      {K::kGroupBox, -1, "Format: ", 6, 4, 288, 52, 0, 0},
      {K::kPushButton, IDC_EXPGERB_FORMAT, "RS-274-X", 14, 16, 70, 14, ui::kGroup | ui::kTabStop, 0},
      {K::kPushButton, IDC_EXPGERB_SETTINGS, "&Settings...", 90, 16, 60, 14, ui::kTabStop, 0},
      {K::kStatic, IDC_EXPGERB_FORMATLABEL, "", 156, 19, 130, 10, ui::kAlignCenter, 0},
      {K::kPushButton, IDC_EXPGERB_APTPICK, "Aperture File...", 14, 36, 70, 14, ui::kTabStop, 0},
      {K::kStatic, IDC_EXPGERB_APTFILE, "", 90, 39, 196, 10, 0, 0},
      {K::kStatic, -1, "Directory:", 6, 64, 40, 10, 0, 0},
      {K::kEdit, IDC_EXPGERB_DIRECTORY, "", 48, 62, 162, 12, kEditStyle, 0},
      {K::kPushButton, IDC_EXPGERB_BROWSE, "..", 214, 61, 24, 14, ui::kTabStop, 0},
      {K::kPushButton, IDC_EXPGERB_APPLYDIR, "Apply &Directory", 242, 61, 52, 14, ui::kTabStop, 0},
      {K::kStatic, -1, "Extension:", 6, 82, 40, 10, 0, 0},
      {K::kEdit, IDC_EXPGERB_EXTENSION, "", 48, 80, 30, 12, kEditStyle, 0},
      {K::kPushButton, IDC_EXPGERB_APPLYEXT, "Apply Gerber File &Extension", 84, 79, 110, 14, ui::kTabStop, 0},
      {K::kPushButton, IDC_EXPGERB_WRITEALL, "Clear All", 200, 79, 52, 14, ui::kTabStop, 0},
      {K::kGroupBox, -1, "Layers: ", 6, 98, 288, 88, 0, 0},
  };
  // The five rows: write flag, file button with the layer's number, file name.
  for (int k = 0; k < 5; ++k) {
    // Rows are 14 units apart: k = 0 gives 110 and k = 4 gives 166, whose edit field ends at 178,
    // level with the scroll bar at 110 + 68. Another row would need a larger frame, a longer
    // scroll bar and a further entry in each of the three id arrays.
    const int y = 110 + 14 * k;
    t.items.push_back({K::kCheckBox, IDC_EXPGERB_ROWCHECK[k], "", 14, y + 2, 10, 10,
                       k == 0 ? ui::kGroup | ui::kTabStop : ui::kTabStop, 0});
    // The buttons start out as 1 to 5; each has its own id, so the numbers can be replaced when
    // other layers come into view.
    t.items.push_back({K::kPushButton, IDC_EXPGERB_ROWBUTTON[k], std::to_string(k + 1), 28, y, 20, 13, ui::kTabStop, 0});
    t.items.push_back({K::kEdit, IDC_EXPGERB_ROWEDIT[k], "", 52, y, 222, 12, kEditStyle, 0});
  }
  // These items follow the rows in tab order, so they wait in a list of their own until the loop
  // is done. The double ampersand in the Step && Repeat caption shows as one, since a single one
  // would mark a mnemonic.
  const std::vector<ui::DialogItem> rest = {
      {K::kScrollBar, IDC_EXPGERB_SCROLL, "", 278, 110, 10, 68, ui::kVertical | ui::kTabStop, 0},
      {K::kCheckBox, IDC_EXPGERB_ARCS, "Use &Arcs (G75)", 10, 192, 130, 10, ui::kGroup | ui::kTabStop, 0},
      {K::kCheckBox, IDC_EXPGERB_STEPREPEAT, "Use &Step && Repeat Codes (if any)", 146, 192, 148, 10, ui::kTabStop, 0},
      {K::kCheckBox, IDC_EXPGERB_SEPARATE, "Separate &Composite layers to individual Files", 10, 206, 180, 10,
       ui::kTabStop, 0},
      {K::kCheckBox, IDC_EXPGERB_VECTORFILL, "Convert Polygons to Vector Fill (Line Strokes)", 10, 220, 180, 10,
       ui::kTabStop, 0},
      {K::kPushButton, ui::IDOK, "OK", 196, 212, 46, 16, kOkStyle, IDB_OK},
      {K::kPushButton, ui::IDCANCEL, "Cancel", 248, 212, 46, 16, kCancelStyle, IDB_CANCEL},
  };
  t.items.insert(t.items.end(), rest.begin(), rest.end());
  return t;
}

DialogTemplate GerbAdvDialog() {
  DialogTemplate t;
  t.id = IDD_GERBADV;
  t.caption = "Advanced Gerber Options...";
  t.cx = 210;
  t.cy = 140;
  // The four check boxes offer the same choices as those in ExportGerbDialog but have ids of their
  // own, so each dialog has to be filled and read separately. The resolution frame has an id too,
  // so code can address it along with its three buttons.
  t.items = {
      {K::kCheckBox, IDC_GERBADV_ARCS, "Use &Arcs (G75)", 10, 8, 190, 10, ui::kGroup | ui::kTabStop, 0},
      {K::kCheckBox, IDC_GERBADV_STEPREPEAT, "Use &Step && Repeat Codes (if any)", 10, 22, 190, 10, ui::kTabStop, 0},
      {K::kCheckBox, IDC_GERBADV_SEPARATE, "Seperate Composite layers to individual Files", 10, 36, 190, 10,
       ui::kTabStop, 0},
      {K::kCheckBox, IDC_GERBADV_VECTORFILL, "Convert Polygons to Vector Fill (Line Strokes)", 10, 50, 190, 10,
       ui::kTabStop, 0},
      {K::kGroupBox, IDC_GERBADV_RESGROUP, "Fire9000 Resolution", 6, 66, 198, 36, 0, 0},
      {K::kRadioButton, IDC_GERBADV_RES4, "1/4 mil", 14, 82, 56, 10, ui::kGroup | ui::kTabStop, 0},
      {K::kRadioButton, IDC_GERBADV_RES8, "1/8 mil ", 76, 82, 56, 10, 0, 0},
      {K::kRadioButton, IDC_GERBADV_RES16, "1/16 mil", 138, 82, 56, 10, 0, 0},
      {K::kPushButton, ui::IDOK, "OK", 40, 114, 56, 16, kOkStyle, IDB_OK},
      {K::kPushButton, ui::IDCANCEL, "Cancel", 114, 114, 56, 16, kCancelStyle, IDB_CANCEL},
  };
  return t;
}

DialogTemplate ImportExportDialog() {
  DialogTemplate t;
  t.id = IDD_IMPORTEXPORT;
  t.caption = "Import/Export Preferences...";
  t.cx = 222;
  t.cy = 247;
  // There is no radio button here, so the items before OK can run as one group. Static labels take
  // no tab stop, so Tab goes from type to settings to advanced options in both halves, although
  // the import label is listed in between. The export label is 120 wide instead of 198 because
  // Aperture Header starts at x 144 beside it.
  t.items = {
      {K::kGroupBox, -1, "Gerber &Import: ", 6, 4, 210, 112, 0, 0},
      {K::kStatic, -1, "Gerber File Extensions:", 12, 18, 90, 10, 0, 0},
      {K::kEdit, IDC_IMPEXP_GERBEREXT, "", 104, 16, 106, 12, kEditStyle, 0},
      {K::kStatic, -1, "Aperture File Extensions:", 12, 34, 90, 10, 0, 0},
      {K::kEdit, IDC_IMPEXP_APTEXT, "", 104, 32, 106, 12, kEditStyle, 0},
      {K::kPushButton, IDC_IMPEXP_IMPORTTYPE, "RS274-D", 12, 50, 56, 14, ui::kTabStop, 0},
      {K::kPushButton, IDC_IMPEXP_IMPORTSETTINGS, "&Import Settings", 74, 50, 64, 14, ui::kTabStop, 0},
      {K::kStatic, IDC_IMPEXP_IMPORTLABEL, "", 12, 70, 198, 10, ui::kAlignCenter, 0},
      {K::kPushButton, IDC_IMPEXP_IMPORTOPTIONS, "Advanced &Options...", 144, 50, 66, 14, ui::kTabStop, 0},
      {K::kStatic, -1, "Quick Load Max. Size (Inches):", 12, 92, 110, 10, 0, 0},
      {K::kEdit, IDC_IMPEXP_QUICKSIZE, "", 124, 90, 50, 12, kEditStyle, 0},
      {K::kGroupBox, -1, "Gerber &Export:", 6, 122, 210, 64, 0, 0},
      {K::kPushButton, IDC_IMPEXP_EXPORTTYPE, "RS274-X", 12, 136, 56, 14, ui::kTabStop, 0},
      {K::kPushButton, IDC_IMPEXP_EXPORTSETTINGS, "&Export Settings", 74, 136, 64, 14, ui::kTabStop, 0},
      {K::kPushButton, IDC_IMPEXP_EXPORTOPTIONS, "&Advanced Options...", 144, 136, 66, 14, ui::kTabStop, 0},
      {K::kStatic, IDC_IMPEXP_EXPORTLABEL, "", 12, 156, 120, 10, ui::kAlignCenter, 0},
      {K::kPushButton, IDC_IMPEXP_HEADER, "Aperture &Header...", 144, 153, 66, 14, ui::kTabStop, 0},
      {K::kGroupBox, -1, "&Options :", 6, 190, 210, 28, 0, 0},
      {K::kCheckBox, IDC_IMPEXP_OPTIMIZE, "&Optimize Exported Gerber, Drill, Rout file size.", 12, 203, 198, 10,
       ui::kTabStop, 0},
      {K::kPushButton, ui::IDOK, "OK", 48, 226, 56, 16, kOkStyle, IDB_OK},
      {K::kPushButton, ui::IDCANCEL, "Cancel", 118, 226, 56, 16, kCancelStyle, IDB_CANCEL},
  };
  return t;
}

DialogTemplate ExportBitmapDialog() {
  DialogTemplate t;
  t.id = IDD_EXPORTBITMAP;
  t.caption = "Export Bitmap...";
  t.cx = 190;
  t.cy = 110;
  // The DPI box lacks kDropDownList, so a value can be typed as well as picked, while the colour
  // scheme has to come from its list. The two size texts are blank and have ids, so the final size
  // can be written into them.
  t.items = {
      {K::kStatic, -1, "DPI (Dots per Inch):", 8, 10, 76, 10, 0, 0},
      {K::kComboBox, IDC_EXPBMP_DPI, "", 88, 8, 60, 90, ui::kVScroll | ui::kTabStop | ui::kGroup, 0},
      {K::kStatic, -1, "Color Scheme:", 8, 30, 76, 10, 0, 0},
      {K::kComboBox, IDC_EXPBMP_COLOR, "", 88, 28, 90, 40, ui::kDropDownList | ui::kTabStop, 0},
      {K::kGroupBox, -1, "Bitmap Final &Size (Pels):  ", 6, 46, 178, 30, 0, 0},
      {K::kStatic, IDC_EXPBMP_SIZEX, "", 14, 60, 76, 10, 0, 0},
      {K::kStatic, IDC_EXPBMP_SIZEY, "", 98, 60, 76, 10, 0, 0},
      {K::kPushButton, ui::IDOK, "OK", 30, 86, 56, 16, kOkStyle, IDB_OK},
      {K::kPushButton, ui::IDCANCEL, "Cancel", 104, 86, 56, 16, kCancelStyle, IDB_CANCEL},
  };
  return t;
}

}  // namespace

std::vector<DialogTemplate> GerberIoDialogs() {
  std::vector<DialogTemplate> out;

  DialogTemplate options;
  options.id = IDD_GERBINOPTIONS;
  options.caption = "Import Gerber Options...";
  options.cx = 196;
  options.cy = 92;
  // The label of the block character follows the buttons in the list although it is drawn left of
  // its field, at x 12 against 132; screen position and tab order are independent.
  options.items = {
      {ControlKind::kCheckBox, IDC_GERBIN_360ARC, "&Use 360 Degree Arcs as default", 12, 10, 170, 10,
       ui::kTabStop | ui::kGroup, 0},
      {ControlKind::kCheckBox, IDC_GERBIN_NEWLINE, "End Gerber Block at Newline", 12, 26, 170, 10, ui::kTabStop, 0},
      {ControlKind::kEdit, IDC_GERBIN_ENDBLOCK, "", 132, 42, 24, 12, ui::kBorder | ui::kTabStop, 0},
      {ControlKind::kPushButton, ui::IDOK, "OK", 34, 68, 56, 16,
       ui::kGroup | ui::kDefault | ui::kOwnerDraw | ui::kTabStop, IDB_OK},
      {ControlKind::kPushButton, ui::IDCANCEL, "Cancel", 106, 68, 56, 16, ui::kOwnerDraw | ui::kTabStop, IDB_CANCEL},
      {ControlKind::kStatic, -1, "End of Gerber Block Character:", 12, 44, 116, 10, 0, 0},
  };
  out.push_back(std::move(options));
  // Each builder's result is a temporary that push_back moves in. A new builder has to be added
  // here, as nothing else in this source hands its template out.
  out.push_back(ImportGerbDialog());
  out.push_back(QuickLoadDialog());
  out.push_back(ExportGerbDialog());
  out.push_back(GerbAdvDialog());
  out.push_back(ImportExportDialog());
  out.push_back(ExportBitmapDialog());
  return out;
}

}  // namespace vorplex::res
