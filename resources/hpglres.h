// Resource ids and the dialog template of the HPGL import.
#pragma once

#include <vector>

#include "platform/ui/dlgtemplate.h"

namespace vorplex::res {

inline constexpr unsigned IDD_HPGLIMPORT = 329;
inline constexpr int IDC_HPGL_LAYERS = 1792;     // "Use &Layer(s)"
inline constexpr int IDC_HPGL_APERTURES = 1793;  // "Use &Aperture(s)"
inline constexpr int IDC_HPGL_NONE = 1795;       // "&None"
inline constexpr int IDC_HPGL_WIDTH = 1796;      // pen width, inches

// The Import HPGL/HPGL2 dialog.
std::vector<ui::DialogTemplate> HpglDialogs();

}  // namespace vorplex::res
