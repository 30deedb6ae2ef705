// The one-side pass of a contour offset, shared by the chain offset of
// contours.cpp and the path offset of pathedits.cpp.
#pragma once

#include <vector>

#include "document/orvanedoc.h"

namespace vorplex {

// The chain moved dDist to the left (bLeft) or right of its direction of
// travel: lines move along their direction turned by 1.5707, arcs grow or
// shrink and are left out at a radius of 100.0 or less.  The joints are
// not closed.
std::vector<ContourSegment> OffsetChainSide(const ContourSegment* pChain, int nCount, double dDist, bool bLeft);

}  // namespace vorplex
