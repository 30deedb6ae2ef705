// Rout paths: selected boundaries and flashes made into rout paths (and
// round flashes into drill hits), and the edit of the modeless rout-path
// dialog that adjusts them before they are kept: tool, compensation side,
// direction, plunge and retract points.
//
// A path edit begins with CreateRoutPaths or ModifyRoutPaths and holds its
// paths in m_PathList.  Each apply, lead or toggle replaces those paths by
// new objects and deletes the replaced ones, so the document's added list
// names exactly the current paths and the undo step stays the one the
// edit's first worker opened; CancelRoutPathEdit undoes that step.  Any
// other function ends the edit (EndRoutPathEdit): its paths stay.
//
// Every worker here but the two that open the dialog does nothing while
// the dialog's window does not exist.
#pragma once

#include "document/beamlist.h"
#include "nc/ncview.h"

namespace vorplex {

class COrvaneBeam;
class COrvaneDoc;

// The "~rout" layer of a source layer: the layer itself when its name
// holds "~rout" (*pbReplace true: the source object is to be retired), else
// the layer named after it plus "~rout", found or added with the type
// "Rout/Mill".  0 when no layer can be added.
int RoutLayerFor(COrvaneDoc& doc, int nSourceLayer, bool* pbReplace);
// The tool new rout paths get: the lowest slot 1..99 bound to a D-code,
// else 0 (D-code and compensation 0).
int DefaultRoutTool(const COrvaneDoc& doc);

// Drill/Rout > Create Rout Path(s) (function 138) on the selection.
void CreateRoutPaths(NcViewState& view, NcViewHost& host, BeamList& selection);
// Drill/Rout > Modify Rout Path(s) (function 139) on the selection.
void ModifyRoutPaths(NcViewState& view, NcViewHost& host, BeamList& selection);
// The older tool-path variant (functions 134 and 137): no rout layer and
// no default tool; the compensation is the document's stored tool-path
// size (m_nSavedInt2, ten-thousandths of an inch).
void CreateToolPaths(NcViewState& view, NcViewHost& host, BeamList& selection);
void ModifyToolPaths(NcViewState& view, NcViewHost& host, BeamList& selection);

// The dialog's tool and side applied to every path of the edit.
void ApplyRoutPathSettings(NcViewState& view, NcViewHost& host);
// The same with the compensation read from the dialog's m_strOffset.
void ApplyRoutPathCompensationText(NcViewState& view, NcViewHost& host);
// The dialog's plunge point before, or its retract point after, the first
// path of the edit (after the clicks of functions 135 and 136).
void AddRoutLeadIn(NcViewState& view, NcViewHost& host);
void AddRoutLeadOut(NcViewState& view, NcViewHost& host);
// Every path of the edit reversed.
void ToggleRoutDirection(NcViewState& view, NcViewHost& host);
// The lead vertices stripped and the rout attributes cleared.
void RemoveRoutPathAttributes(NcViewState& view, NcViewHost& host);
// The dialog's Cancel: the edit's undo step undone (only while it is still
// the edit's own), then the edit's list and the selection emptied.
void CancelRoutPathEdit(NcViewState& view, NcViewHost& host);
// Another function begins: the edit ends, its paths stay, the dialog is
// hidden.
void EndRoutPathEdit(NcViewState& view, NcViewHost& host);

// Drill/Rout > Options... (command 33252): the rout options, modally.
void OnRoutOptions();

}  // namespace vorplex
