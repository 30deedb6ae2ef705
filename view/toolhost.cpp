// The view as every worker's host (see view/toolhost.h).
#include "view/toolhost.h"

#include "nc/routdialogs.h"

#include "view/functionregistry.h"

namespace vorplex {

void ViewToolHost::RedrawObjectList(const BeamList& list, int nMode) { m_view.RedrawObjectList(list, nMode); }
void ViewToolHost::InvalidateView() { m_view.Invalidate(); }
void ViewToolHost::CancelFunction() { m_view.OnCancelFunction(); }
void ViewToolHost::EditUndo() { m_view.OnEditUndo(); }
void ViewToolHost::RetireObject(COrvaneBeam* pBeam) { m_view.RetireObject(pBeam); }
void ViewToolHost::RetireObjectList(const BeamList& list) { m_view.RetireObjectList(list); }

// The step is opened before the retire call, so that the retiring happens inside the new step. An
// empty list still opens a step and only skips the retire call.
void ViewToolHost::OpenUndoStep(const BeamList& retire) {
  m_view.OpenUndoStep();
  if (!retire.IsEmpty()) m_view.RetireObjectList(retire);
}

void ViewToolHost::ForgetObjects(const BeamList& list) { m_view.ForgetObjects(list); }
void ViewToolHost::DiscardObjects(BeamList& list) { m_view.DiscardObjects(list); }

COrvaneBeam* ViewNcHost::JoinBorderOnAllLayers(COrvaneBeam* pBorder) {
  return m_view.Functions().Services().JoinBorderOnAllLayers(m_view, pBorder);
}
ToolPathCamData* ViewNcHost::PathDialog() { return &m_view.ToolPathDialog(); }
bool ViewNcHost::PathDialogWindowExists() const { return m_view.ToolPathDialog().HasWindow(); }
// Only the window goes here. PathDialog still hands out the address of the view's dialog object,
// so PathDialogWindowExists has to be asked separately.
void ViewNcHost::DestroyPathDialogWindow() { m_view.ToolPathDialog().DestroyWindow(); }
void ViewNcHost::ShowPathDialog() {
  m_view.ToolPathDialog().ShowBeside(nullptr);
  // The automatic repeat right after this worker keeps the edit open.
  m_view.NoteRoutPathEditOpened();
}
void ViewNcHost::HidePathDialog() { m_view.ToolPathDialog().Hide(); }

void ViewFabHost::RefreshStepRepeatPreviews() { m_view.RefreshStepRepeatPreviews(); }
int ViewFabHost::PcbReportPickState() const { return m_view.PcbReportPickState(); }

// The record gets a snapshot: a worker sees the pick and the cursor as they were when its record
// was built. The picked object is shared through its pointer, not duplicated.
void CopyViewPicks(const COrvaneView& v, ToolRecord& r) {
  r.m_nPickVertex[0] = v.m_nPickVertex[0];
  r.m_nPickVertex[1] = v.m_nPickVertex[1];
  r.m_bPickFound = v.m_bPickFound;
  r.m_dCursorX = v.m_dCursorX;
  r.m_dCursorY = v.m_dCursorY;
  r.m_pPickObject = v.m_pPickObject;
}

// The document is dereferenced here, so the view must have one before a record is built;
// RunNcWorker returns early without it.
ViewRecord<NcViewState>::ViewRecord(COrvaneView& v)
    : NcViewState(*v.GetDocument(), v.m_PathList, v.m_CreatedList, v.m_SelectList) {
  CopyViewPicks(v, *this);
  for (int i = 0; i < 2; ++i) {
    m_ptAutoRoutStart[i] = v.m_ptAutoRoutStart[i];
    m_ptAutoRoutDirection[i] = v.m_ptAutoRoutDirection[i];
  }
  m_nArcDirection = v.m_nArcDir;
}

}  // namespace vorplex
