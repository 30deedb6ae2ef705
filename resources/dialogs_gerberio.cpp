// The dialog templates of the Gerber import and export commands: the
// block-reading options of the import.
#include "platform/ui/uihost.h"
#include "resources/dialogs.h"
#include "resources/resource.h"

namespace vorplex::res {

using ui::ControlKind;
using ui::DialogTemplate;

namespace {
constexpr unsigned IDD_GERBINOPTIONS = 281;  // "Import Gerber Options..."
constexpr int IDC_GERBIN_360ARC = 1643;
constexpr int IDC_GERBIN_NEWLINE = 1644;
constexpr int IDC_GERBIN_ENDBLOCK = 1645;
}  // namespace

std::vector<DialogTemplate> GerberIoDialogs() {
  std::vector<DialogTemplate> out;

  DialogTemplate options;
  options.id = IDD_GERBINOPTIONS;
  options.caption = "Import Gerber Options...";
  options.cx = 196;
  options.cy = 92;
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
  return out;
}

}  // namespace vorplex::res
