// The order in which the NC writers and the drill/rout preview take a
// document's NC objects.
//
// The document's m_nNcOrderMode says which order is in force (NcSortMode,
// saved with the document): Automatic sorts each tool's objects in a
// zigzag over bands of the sort box size (m_nSortBand, mils), None keeps
// the object order, UserSelect uses the document's user order list.
#pragma once

namespace vorplex {

class COrvaneDoc;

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

}  // namespace vorplex
