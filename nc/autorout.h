// Rout paths made from board geometry in one step: the auto-rout of the
// closed board border, tabs cut into a rout path, and the mill passes that
// clear the area inside closed boundaries.  Each opens one undo step and
// marks its paths with the rout attributes (nc/ncobjects.h).
#pragma once

#include "document/beamlist.h"
#include "nc/ncview.h"

namespace vorplex {

// "Mill/Rout Create Path: Open Boundary Selected!..."
extern const char* const kOpenBorderMessage;

// Drill/Rout > Auto-Rout PCB Border (function 87): one rout path around the
// border (the first object of list) from the picked vertex
// (m_nPickVertex[0], whose point is m_ptAutoRoutStart) in the direction of
// m_ptAutoRoutDirection, compensated to the outside, with the extensions
// of CMillAuto.
void AutoRoutBorder(NcViewState& view, NcViewHost& host, BeamList& list);
// Drill/Rout > Add Tabs (function 62): each listed path cut at the clicked
// point on the picked segment, with its tool's tab width or the "Break"
// distance.
void AddRoutTabs(NcViewState& view, NcViewHost& host, BeamList& list);
// Drill/Rout > Mill Boundary (function 94): the selected closed boundaries
// filled with passes of the CMill tool, nested islands left standing.
void MillBoundary(NcViewState& view, NcViewHost& host, BeamList& selection);

}  // namespace vorplex
