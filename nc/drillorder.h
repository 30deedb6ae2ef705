// The order in which the NC writers and the drill/rout preview take a
// document's NC objects.
//
// The document's m_nNcOrderMode says which order is in force (NcSortMode,
// saved with the document): Automatic sorts each tool's objects in a
// zigzag over bands of the sort box size (m_nSortBand, mils), None keeps
// the object order, UserSelect uses the document's user order list.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "document/beamlist.h"

namespace vorplex {

class COrvaneDoc;
class COrvaneBeam;

enum NcSortMode : int {
  kNcSortAutomatic = 0,
  kNcSortNone = 1,
  kNcSortUser = 2,
};

// Fills the document's user order list with the automatic order: first
// the objects without vertices, then those with more than one; within a
// pass, tool by tool (1 to 99, tools with a D-code), each tool's objects
// in object-list order reordered by COrvaneDoc::ZigzagSort over the sort
// box size.  A tool whose objects the sort refuses keeps them in object
// order.  O(N log N) in the number of objects.
void BuildZigzagDrillOrder(COrvaneDoc& doc);

// The same rule over a list of one's own, group by group: pass 0 (objects
// without vertices), then pass 1 (objects with more than one); within a
// pass the tools 1 to 99 bound to a D-code, in slot order.  A tool's group
// is made when its turn comes: the objects of the pass with the tool's
// D-code, in the order of `objects`, for which take(index) holds at that
// moment, reordered by ZigzagSort over the sort box size when bSort (the
// sort brings a drill text's members along with its head).  visit gets
// each non-empty group with its pass and tool.  The objects are bucketed
// once, so the whole walk is O(N log N).
void VisitNcOrder(COrvaneDoc& doc, const std::vector<COrvaneBeam*>& objects, bool bSort,
                  const std::function<bool(size_t)>& take,
                  const std::function<void(int nPass, int nTool, BeamList& group)>& visit);

}  // namespace vorplex
