// Geometry of the selection: whether an object's drawn region meets a
// rectangle, worked out from the path itself rather than from a region
// built per candidate.
#pragma once

#include "document/orvanedoc.h"
#include "platform/types.h"

namespace vorplex {

// True when the region COrvaneDoc::ObjectToRegion(pBeam, 0) would build
// meets rc (mils, either way round, edges included): per stroke the band of
// half the width (at least 1 mil) about it, discs at the ends of an open
// path, a filled polygon by its edges and by containment.  False for
// objects without points.
bool DrawnRegionMeetsRect(const COrvaneDoc& doc, const COrvaneBeam& beam, const CRect& rc);

// Closed-rectangle tests on normalised rectangles (edges included).
inline bool RectsMeet(const CRect& a, const CRect& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}
inline bool RectWithin(const CRect& inner, const CRect& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}
inline CRect Normalised(CRect r) {
  r.NormalizeRect();
  return r;
}

}  // namespace vorplex
