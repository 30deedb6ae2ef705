// The workspace bar's own pictures: the 16 x 16 icons the panes and tabs
// name by resource number (folders, locks, layer swatches, the Main tree's
// subjects, the tab icons) and the check-box cells "CHKBOXS".
#pragma once

#include <wx/bitmap.h>

namespace vorplex::app {

// The icon of a resource number, with a mask; a blank one for a
// number without a picture.
wxBitmap PaneIcon(int resource);
// 48 x 16: cell 0 unused, 1 an empty box, 2 a ticked box; red is the mask.
wxBitmap CheckBoxStates();

}  // namespace vorplex::app
