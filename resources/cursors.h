// The view's mouse cursors (32 x 32, two colours and transparency) with
// their hot spots, drawn here so that every toolkit shows the same images.
#pragma once

#include <string>
#include <vector>

namespace vorplex::res {

inline constexpr int kCursorCrosshair = 150;
inline constexpr int kCursorQuery = 151;
inline constexpr int kCursorSnap = 215;
inline constexpr int kCursorPick = 218;
inline constexpr int kCursorPan = 263;
inline constexpr int kCursorPanDrag = 264;
inline constexpr int kCursorZoomDrag = 288;

struct CursorImage {
  int id = 0;
  int hotX = 0, hotY = 0;
  // 32 rows of 32 characters: 'X' black, '.' white, ' ' transparent.
  std::vector<std::string> rows;
};

// The image of a cursor id above; null for any other id.
const CursorImage* FindCursor(int nId);

}  // namespace vorplex::res
