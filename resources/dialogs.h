// The dialog templates, one function per group of dialogs.  A new group is
// added to the list in resources.cpp.
#pragma once

#include <vector>

#include "platform/ui/dlgtemplate.h"

namespace vorplex::res {

// The progress window, the one-value prompt and the colour swatches.
std::vector<ui::DialogTemplate> SharedDialogs();

}  // namespace vorplex::res
