// The control ids of Group:  Join & Fix Polylines... (dialog 274).
#pragma once

namespace vorplex::res {

inline constexpr unsigned IDD_TRESK = 274;
inline constexpr int IDC_TRESK_TOLERANCE = 1633;
inline constexpr int IDC_TRESK_FUZZY = 2114;
inline constexpr int IDC_TRESK_INTERSECTION = 2115;
inline constexpr int IDC_TRESK_MARKERS = 1653;
inline constexpr int IDC_TRESK_FILL = 1654;
inline constexpr int IDB_TRESK = 276;

}  // namespace vorplex::res
