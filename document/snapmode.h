// The snap modes' names.
#pragma once

namespace vorplex {

// The names of the snap modes (the document's m_nSnap), as the snap combo
// box shows them; another value has no name.
constexpr int kSnapModeCount = 12;
constexpr int kSnapGrid = 1;
inline constexpr const char* kSnapModeNames[kSnapModeCount] = {
    "Off",  "Grid", "Auto(Cen+End)",  "Center",   "CenterLine",  "Edge",
    "End",  "Intersection", "Mid", "Object-Center", "Quadrant", "Text-Insert"};
// Null for a value without a name.
inline const char* SnapModeName(int nMode) {
  return nMode >= 0 && nMode < kSnapModeCount ? kSnapModeNames[nMode] : nullptr;
}

}  // namespace vorplex
