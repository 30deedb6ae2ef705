// The DWG releases the R13+ reader handles.  R14 differs from R13 in a few
// values only; R2000 changes many of the objects' layouts.
#pragma once

#include <cstdint>

namespace tolvex::dwg13 {

enum class DwgRelease : uint8_t { kR13, kR14, kR2000 };

}  // namespace tolvex::dwg13
