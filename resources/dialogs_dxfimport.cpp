// The dialog templates of the DXF/DWG import: the import dialog with its
// layer grid and File menu, the advanced options, the merge of drawing
// layers into composite layers, and the import wizard.
#include "platform/ui/uihost.h"
#include "resources/dialogs.h"
#include "resources/resource.h"

namespace vorplex::res {

using ui::ControlKind;
using ui::DialogItem;
using ui::DialogTemplate;

namespace {

// Describes the dialogs of the drawing import as data, one helper per window, and DxfImportDialogs
// returns them together. The helpers share two style constants and the OkButton and CancelButton
// builders, so a change to one of these reaches all four windows. Controls are listed in tab
// order, and kGroup marks where a group of controls starts. OpenDxf also adjusts two finished
// entries by their index, so the order of its list matters beyond tabbing.
constexpr unsigned kEdit = ui::kBorder | ui::kTabStop | ui::kAutoHScroll;
constexpr unsigned kButton = ui::kTabStop;

// Takes only the position; size, style and bitmap are fixed, and the width is 60. kGroup makes OK
// end whatever group stands before it, such as a set of radio buttons.
DialogItem OkButton(int x, int y) {
  return {ControlKind::kPushButton, ui::IDOK, "OK", x, y, 60, 16,
          ui::kGroup | ui::kDefault | ui::kOwnerDraw | ui::kTabStop, IDB_OK};
}
// Has no kGroup, so it belongs to the group that OkButton opens; add it directly after OK.
DialogItem CancelButton(int x, int y) {
  return {ControlKind::kPushButton, ui::IDCANCEL, "Cancel", x, y, 60, 16, ui::kOwnerDraw | ui::kTabStop, IDB_CANCEL};
}

DialogTemplate OpenDxf() {
  DialogTemplate d;
  d.id = IDD_OPENDXF;
  d.caption = "Import  DXF/DWG...";
  d.cx = 330;
  d.cy = 214;
  // The entries at index 7 and 8, OK and Cancel, are changed by number below, so a control
  // inserted ahead of them shifts those numbers. The list box at the end is hidden and has no tab
  // stop, so the user never reaches it. The check box is 20 high and multiline to let its long
  // text wrap.
  d.items = {
      {ControlKind::kGrid, IDC_OPENDXF_GRID, "DXF Grid", 6, 6, 200, 186, ui::kTabStop | ui::kBorder, 0},
      {ControlKind::kComboBox, IDC_OPENDXF_UNITS, "", 222, 20, 96, 80,
       ui::kGroup | ui::kTabStop | ui::kDropDownList | ui::kVScroll, 0},
      {ControlKind::kEdit, IDC_OPENDXF_SCALE, "", 254, 38, 64, 12, kEdit, 0},
      {ControlKind::kPushButton, IDC_OPENDXF_APERTURES, "&Apertures...", 222, 62, 96, 14, kButton | ui::kGroup, 0},
      {ControlKind::kPushButton, IDC_OPENDXF_OPTIONS, "&Options...", 222, 80, 96, 14, kButton, 0},
      {ControlKind::kPushButton, IDC_OPENDXF_MERGE, "&Merge Layers...", 222, 98, 96, 14, kButton, 0},
      {ControlKind::kCheckBox, IDC_OPENDXF_HIDEWIZARD, "&Hide DXF/DWG Import Wizard", 212, 122, 112, 20,
       ui::kGroup | ui::kTabStop | ui::kMultiline, 0},
      OkButton(214, 172),
      CancelButton(264 + 2, 172),
      {ControlKind::kStatic, IDC_OPENDXF_TOTAL, "", 6, 198, 200, 10, ui::kGroup, 0},
      {ControlKind::kGroupBox, -1, "&Units/Scale: ", 212, 6, 112, 50, 0, 0},
      {ControlKind::kStatic, -1, "Scale:", 222, 40, 30, 10, 0, 0},
      {ControlKind::kListBox, IDC_OPENDXF_SORT, "", 212, 150, 40, 12, ui::kHidden | ui::kSort, 0},
  };
  // The buttons sit side by side: OK, then Cancel.
  d.items[7].cx = 50;
  // The shared width of 60 is too much here: OK at 214 would reach 274 and cover the start of
  // Cancel. At 50 wide OK ends at 264 and Cancel runs from 270 to 320, inside the window's 330.
  d.items[8].x = 270;
  d.items[8].cx = 50;
  // The menu's commands have IDM_ ids of their own, so they need handling apart from the buttons,
  // Exit included: it does not share the id of Cancel.
  d.menuId = IDR_OPENDXF_MENU;
  d.menus = {{"&File",
              {{IDM_OPENDXF_OPENSETTINGS, "&Open DXF/DWG Settings..."},
               {IDM_OPENDXF_SAVESETTINGS, "&Save DXF/DWG Settings..."},
               {IDM_OPENDXF_OPENAPERTURES, "Open &Aperture File..."},
               {IDM_OPENDXF_SAVEAPERTURES, "&Save Aperture File...", true},
               {IDM_OPENDXF_EXIT, "&Exit"}}}};
  return d;
}

DialogTemplate DxfAdvanced() {
  DialogTemplate d;
  d.id = IDD_DXFADVANCED;
  d.caption = "Advanced Options...";
  d.cx = 300;
  d.cy = 170;
  // The mode buttons come first without a break, from kGroup on Mode 1 to kGroup on "Fill (OWP)".
  // Their pictures are listed after the buttons and matched by position alone: the modes are at y
  // = 20, 56 and 92, the pictures four units higher at 16, 52 and 88. Move a mode and its picture
  // together.
  d.items = {
      {ControlKind::kRadioButton, IDC_DXFADV_MODE1, "Mode 1", 14, 20, 50, 10, ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kRadioButton, IDC_DXFADV_MODE2, "Mode 2", 14, 56, 50, 10, 0, 0},
      {ControlKind::kRadioButton, IDC_DXFADV_MODE3, "Mode 3", 14, 92, 50, 10, 0, 0},
      {ControlKind::kCheckBox, IDC_DXFADV_OWPFILL, "Fill (OWP)", 14, 124, 60, 10, ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kCheckBox, IDC_DXFADV_OWPENDCAP, "Add Endcap to (OWP)", 74, 124, 80, 10, ui::kTabStop, 0},
      {ControlKind::kCheckBox, IDC_DXFADV_IGNOREHATCH, "Ignore &Hatch Patterns", 172, 20, 116, 10,
       ui::kGroup | ui::kTabStop, 0},
      {ControlKind::kCheckBox, IDC_DXFADV_FLOATZERO, "Move Block 0-Layer Objects", 172, 34, 116, 10, ui::kTabStop, 0},
      {ControlKind::kCheckBox, IDC_DXFADV_TRACEPEC, "Exclude Trace &Endcap", 172, 48, 116, 10, ui::kTabStop, 0},
      {ControlKind::kEdit, IDC_DXFADV_DEFLINE, "", 240, 64, 48, 12, kEdit | ui::kGroup, 0},
      {ControlKind::kEdit, IDC_DXFADV_RECTRATIO, "", 240, 80, 48, 12, kEdit, 0},
      {ControlKind::kPushButton, IDC_DXFADV_TEXTOPTIONS, "&Text Options...", 190, 100, 98, 14, kButton | ui::kGroup, 0},
      OkButton(90, 148),
      CancelButton(160, 148),
      {ControlKind::kPicture, -1, "", 70, 16, 80, 30, 0, IDB_OWPMODE1},
      {ControlKind::kPicture, -1, "", 70, 52, 80, 30, 0, IDB_OWPMODE2},
      {ControlKind::kPicture, -1, "", 70, 88, 80, 30, 0, IDB_OWPMODE3},
      {ControlKind::kGroupBox, -1, "&Outline Width Polyline (OWP) Mode:  ", 6, 6, 156, 136, 0, 0},
      {ControlKind::kGroupBox, -1, "Options:", 166, 6, 128, 136, 0, 0},
      {ControlKind::kStatic, -1, "&Line Width", 172, 66, 64, 10, 0, 0},
      {ControlKind::kStatic, -1, "Rectagle Flash &Ratio", 172, 82, 66, 10, 0, 0},
  };
  return d;
}

DialogTemplate LayerMerge() {
  DialogTemplate d;
  d.id = IDD_LAYERMERGE;
  d.caption = "Merge DXF Layers...";
  d.cx = 200;
  d.cy = 200;
  // Row k holds a button captioned k + 1 and the edit beside it, both indexed by k in their id
  // arrays. Tops run from 18 to 18 + 15 * 9 = 153, and the tenth row ends at 166, level with the
  // scroll bar (18 + 148). Only the first button opens a group, so all ten rows form one.
  for (int k = 0; k < 10; ++k) {
    const int y = 18 + 15 * k;
    d.items.push_back({ControlKind::kPushButton, IDC_LAYERMERGE_ROW[k], std::to_string(k + 1), 8, y, 24, 13,
                       ui::kTabStop | (k == 0 ? ui::kGroup : 0u), 0});
    d.items.push_back({ControlKind::kEdit, IDC_LAYERMERGE_NAME[k], "", 36, y, 132, 13, kEdit, 0});
  }
  d.items.push_back({ControlKind::kScrollBar, IDC_LAYERMERGE_SCROLL, "", 172, 18, 10, 148, ui::kVertical, 0});
  d.items.push_back(OkButton(34, 176));
  d.items.push_back(CancelButton(106, 176));
  d.items.push_back({ControlKind::kStatic, -1, "Composite Layer Name (button: choose its layers)", 8, 5, 180, 10, 0, 0});
  return d;
}

DialogTemplate DxfWizard() {
  DialogTemplate d;
  d.id = IDD_DXFWIZARD;
  d.caption = "DXF/DWG Import Wizard...";
  d.cx = 330;
  d.cy = 180;
  // The texts pair by index with IDC_DXFWIZ_TYPE. The index is also the position on screen, so
  // reordering them without the ids changes what a choice means to the code that reads it.
  const char* const types[5] = {"Standard &PCB (Double Sided, etc.):", "&Mircowave RF or Flex PCB:",
                                "&Chemical Milling or LCD Displays:",
                                "&Fab Drawings, Silkscreen Panels, or Mill/Rout: (Default Wizard)", "&Skip Wizard:"};
  // The five choices stand at y = 20 to 84 in steps of 16 and form one radio group, opened by the
  // first and ended by kGroup on the units list below.
  for (int k = 0; k < 5; ++k)
    d.items.push_back({ControlKind::kRadioButton, IDC_DXFWIZ_TYPE[k], types[k], 14, 20 + 16 * k, 210, 10,
                       k == 0 ? (ui::kGroup | ui::kTabStop) : 0u, 0});
  d.items.push_back({ControlKind::kComboBox, IDC_DXFWIZ_UNITS, "", 14, 124, 90, 50,
                     ui::kGroup | ui::kTabStop | ui::kDropDownList | ui::kVScroll, 0});
  d.items.push_back(
      {ControlKind::kCheckBox, IDC_DXFWIZ_FILL, "&Fill TrueType Fonts", 130, 126, 100, 10, ui::kGroup | ui::kTabStop, 0});
  d.items.push_back(OkButton(100, 158));
  d.items.push_back(CancelButton(170, 158));
  // The picture starts at 238, clear of the type frame that ends at 232. It takes no input, so it
  // can follow the buttons without affecting the tab order.
  d.items.push_back({ControlKind::kPicture, -1, "", 238, 14, 84, 88, 0, IDB_DXFWIZARD});
  d.items.push_back({ControlKind::kGroupBox, -1, "Select Your Type: ", 6, 6, 226, 100, 0, 0});
  d.items.push_back({ControlKind::kGroupBox, -1, "&Units:", 6, 112, 106, 32, 0, 0});
  return d;
}

}  // namespace

std::vector<DialogTemplate> DxfImportDialogs() {
  std::vector<DialogTemplate> out;
  out.push_back(OpenDxf());
  out.push_back(DxfAdvanced());
  out.push_back(LayerMerge());
  out.push_back(DxfWizard());
  return out;
}

}  // namespace vorplex::res
