// Resource ids and dialog templates of the rout output and the drill/rout
// preview: Export Mill/Route Data (with the Header File menu of the drill
// export) and Animate Viewing.
#pragma once

#include <vector>

#include "platform/ui/dlgtemplate.h"

namespace vorplex::res {

inline constexpr unsigned IDD_MILL_EXPORT = 327;
inline constexpr int IDC_MILLEXP_HEADER = 1014;
inline constexpr int IDC_MILLEXP_FORMAT = 1780;
inline constexpr int IDC_MILLEXP_UNITS = 1781;
inline constexpr int IDC_MILLEXP_TOOLTABLE = 1782;
inline constexpr int IDC_MILLEXP_LAYER = 1783;
inline constexpr int IDC_MILLEXP_STEP = 1785;

inline constexpr unsigned IDD_ANIMATE = 350;
inline constexpr int IDC_ANIMATE_SPEED = 1862;

std::vector<ui::DialogTemplate> RoutOutputDialogs();

}  // namespace vorplex::res
