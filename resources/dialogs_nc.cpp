// The dialog templates of the NC side: the Tool Table.
#include "platform/ui/uihost.h"
#include "resources/dialogs.h"
#include "resources/resource.h"

namespace vorplex::res {

using ui::ControlKind;
using ui::DialogTemplate;

namespace {

DialogTemplate MillTable() {
  DialogTemplate d;
  d.id = IDD_MILLTABLE;
  d.caption = "Tool Table...";
  d.cx = 336;
  d.cy = 162;
  d.items.push_back({ControlKind::kGrid, IDC_MILLTABLE_GRID, "Mill Table Grid", 4, 4, 328, 132,
                     ui::kBorder | ui::kTabStop | ui::kGroup, 0});
  d.items.push_back({ControlKind::kPushButton, IDC_MILLTABLE_CLEAR, "&Clear Table", 4, 143, 56, 14, ui::kTabStop, 0});
  d.items.push_back({ControlKind::kPushButton, IDC_MILLTABLE_OPEN, "&Open...", 66, 143, 50, 14, ui::kTabStop, 0});
  d.items.push_back({ControlKind::kPushButton, IDC_MILLTABLE_SAVE, "&Save...", 122, 143, 50, 14, ui::kTabStop, 0});
  d.items.push_back({ControlKind::kPushButton, ui::IDOK, "OK", 226, 143, 50, 14,
                     ui::kOwnerDraw | ui::kDefault | ui::kTabStop, IDB_OK});
  d.items.push_back(
      {ControlKind::kPushButton, ui::IDCANCEL, "Cancel", 282, 143, 50, 14, ui::kOwnerDraw | ui::kTabStop, IDB_CANCEL});
  return d;
}

}  // namespace

std::vector<DialogTemplate> NcDialogs() {
  std::vector<DialogTemplate> out;
  out.push_back(MillTable());
  return out;
}

}  // namespace vorplex::res
