// NC objects: drill hits, drilled slots and circles, routed circles, drill
// text and rout paths are ordinary COrvaneBeam objects; what makes them NC
// objects is their NC code (m_nNcCode), the rout attributes of paths and
// their D-code, which binds them to a tool of the document's tool table.
//
// Forms by code (coordinates in micro-inch, as for every object):
//   NcDrillHit        a flash (no vertices) at the hole, D-code of its tool
//   NcCircleG32/G33   a path: the centre, the top point, then two half arcs
//                     clockwise (32) or counter-clockwise (33) back to the top
//   NcDrillCircleG84  a closed path of two counter-clockwise half arcs from
//                     the rightmost point; no centre vertex
//   NcDrillSlotG85    a two-vertex path from the slot's start to its end
//   NcDrillTextM97/98 every object of a vectorised text group (the head
//                     holds the text); 98 is turned a quarter turn
//   NcNone            any plain object; a path with the rout mark is a rout
//                     path
//
// Rout attributes of a path (the fields flashes use for their centre):
//   m_dX         signed cutter compensation in inches: > 0 left of the
//                direction of travel (G41), < 0 right (G42), 0 none
//   m_dY         the rout mark: exactly kRoutMark for a path a router
//                follows, 0.0 for a plain drawn path
//   m_nLeadFlags RoutLeadFlags: a plunge point before the path's start, a
//                retract point after its end, or both
//   m_nDcode     the tool: COrvaneDoc::FindToolForDcode(m_nDcode), 0 none
#pragma once

namespace vorplex {

class COrvaneBeam;
class COrvaneDoc;

// The values equal the Excellon G or M number of the construct, so readers
// and writers pass them straight through.  No other values exist.
enum NcObjectCode : int {
  NcNone = 0,
  NcDrillHit = 1,
  NcCircleG32 = 32,
  NcCircleG33 = 33,
  NcDrillCircleG84 = 84,
  NcDrillSlotG85 = 85,
  NcDrillTextM97 = 97,
  NcDrillTextM98 = 98,
};

// True for the eight values above.
bool IsNcObjectCode(int nCode);

enum RoutLeadFlags : int {
  kLeadNone = 0,
  kLeadIn = 1,    // the first vertex is a plunge point placed before the path's own start
  kLeadOut = 2,   // the last vertex is a retract point placed after the path's own end
  kLeadBoth = 3,
};

// The value of m_dY that marks a rout path.
constexpr double kRoutMark = 1.0;

// A drill hit: NC code 1 on an object without vertices.
bool IsDrillHit(const COrvaneBeam& beam);
// A rout path: at least one vertex and a rout mark other than 0.
bool IsRoutPath(const COrvaneBeam& beam);

// The tool of an object (its D-code's tool); 0 when it has none.
int ToolOfObject(const COrvaneDoc& doc, const COrvaneBeam& beam);

// The side of a path's cutter compensation: +1 left, -1 right, 0 none.
int CompensationSide(const COrvaneBeam& beam);

// Lead flags after reversing a path (lead-in and lead-out swap), after
// adding a lead-in and after adding a lead-out.  Values outside 0..3 are
// taken as none.
int ReversedLeadFlags(int nFlags);
int LeadFlagsWithLeadIn(int nFlags);
int LeadFlagsWithLeadOut(int nFlags);

// The rout attributes of a reversed path: the compensation changes side,
// lead-in and lead-out swap.  The vertices are the caller's.
void ReverseRoutAttributes(COrvaneBeam& beam);

}  // namespace vorplex
