// The view's drill adds and conversions: each fills the NC workers' record
// from the view and passes the view's drawing, retirement and undo to the
// worker of the same name (nc/drilladds.h).
#include "nc/drilladds.h"
#include "view/orvaneview.h"

namespace vorplex {

namespace {

// The view as the drill workers see it.  The rout-path dialog and the
// border join are not the drill workers' business: none here.
class DrillViewHost : public NcViewHost {
 public:
  explicit DrillViewHost(COrvaneView& view) : view_(view) {}
  void RedrawObjectList(const BeamList& list, int nMode) override { view_.RedrawObjectList(list, nMode); }
  void InvalidateView() override { view_.Invalidate(); }
  void CancelFunction() override { view_.OnCancelFunction(); }
  void EditUndo() override { view_.OnEditUndo(); }
  COrvaneBeam* JoinBorderOnAllLayers(COrvaneBeam*) override { return nullptr; }
  void RetireObject(COrvaneBeam* pBeam) override { view_.RetireObject(pBeam); }
  void RetireObjectList(const BeamList& list) override { view_.RetireObjectList(list); }
  ToolPathCamData* PathDialog() override { return nullptr; }
  bool PathDialogWindowExists() const override { return false; }
  void DestroyPathDialogWindow() override {}
  void ShowPathDialog() override {}

 private:
  COrvaneView& view_;
};

template <typename Fn>
void RunDrillWorker(COrvaneView& view, COrvaneDoc* doc, BeamList& path, BeamList& created, BeamList& select,
                    Fn fn) {
  if (!doc) return;
  NcViewState s(*doc, path, created, select);
  s.m_nPickVertex[0] = view.m_nPickVertex[0];
  s.m_nPickVertex[1] = view.m_nPickVertex[1];
  s.m_bPickFound = view.m_bPickFound;
  s.m_dCursorX = view.m_dCursorX;
  s.m_dCursorY = view.m_dCursorY;
  s.m_nArcDirection = view.m_nArcDir;
  s.m_pPickObject = view.m_pPickObject;
  DrillViewHost host(view);
  fn(s, host);
}

}  // namespace

#define VORPLEX_DRILL_WORKER(call)                                                                  \
  RunDrillWorker(*this, m_pDocument, m_PathList, m_CreatedList, m_SelectList,                       \
                 [&](NcViewState& s, NcViewHost& host) { call; })

void COrvaneView::AddDrillText() { VORPLEX_DRILL_WORKER(vorplex::AddDrillText(s, host)); }
void COrvaneView::ConvertFlashesToDrills(BeamList& list) {
  VORPLEX_DRILL_WORKER(vorplex::ConvertFlashesToDrills(s, host, list));
}
void COrvaneView::ModifyDrills(BeamList& list) { VORPLEX_DRILL_WORKER(vorplex::ModifyDrills(s, host, list)); }
void COrvaneView::AddDrillToPlungePoint(BeamList& list) {
  VORPLEX_DRILL_WORKER(vorplex::AddDrillToPlungePoint(s, host, list));
}
void COrvaneView::ConvertLinesToArc() { VORPLEX_DRILL_WORKER(vorplex::ConvertLinesToArc(s, host)); }
void COrvaneView::ConvertLinesToCircle(BeamList& list) {
  VORPLEX_DRILL_WORKER(vorplex::ConvertLinesToCircle(s, host, list));
}
void COrvaneView::DrillToFabDrawing(BeamList& list) { VORPLEX_DRILL_WORKER(vorplex::DrillToFabDrawing(s, host, list)); }

#undef VORPLEX_DRILL_WORKER

}  // namespace vorplex
