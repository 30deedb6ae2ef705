// Small steps the rout, tab and mill workers share.
#pragma once

#include "document/beamlist.h"
#include "platform/ui/uihost.h"

namespace vorplex {

class COrvaneBeam;
class COrvaneDoc;
struct ImportVertex;

namespace rout {

// An object moved to layer nLayer (nothing for 0).
void MoveToLayer(COrvaneDoc& doc, COrvaneBeam* pBeam, int nLayer);
// A vertex appended to the edit buffer as it is (a path the buffer cannot
// hold more of stops growing).
void AppendVertex(COrvaneDoc& doc, const ImportVertex& v);
void AppendVertex(COrvaneDoc& doc, double x, double y, double dBulge, int nArcFlag);
// A copy of pSrc (offset 0), last in the object list, in no list of the
// step yet (inside an open step: UndoStep::Copy).
COrvaneBeam* CopyObject(COrvaneDoc& doc, const COrvaneBeam* pSrc);
// The objects of list that are still the edit's own: live and named by the
// document's added list (no other edit has replaced them).
void KeepEditObjects(const COrvaneDoc& doc, BeamList& list);
// One object deleted from the document.
void DeleteObject(COrvaneDoc& doc, COrvaneBeam* pBeam);

}  // namespace rout

}  // namespace vorplex
