// The view's rout-path, auto-rout, tab and mill members: the workers of
// nc/ over this view's state, with the view as their host.
#include "nc/autorout.h"
#include "nc/ncview.h"
#include "nc/routpaths.h"
#include "view/functionregistry.h"
#include "view/orvaneview.h"

namespace vorplex {

namespace {

class ViewNcHost : public NcViewHost {
 public:
  explicit ViewNcHost(COrvaneView& view) : m_view(view) {}

  void RedrawObjectList(const BeamList& list, int nMode) override { m_view.RedrawObjectList(list, nMode); }
  void InvalidateView() override { m_view.Invalidate(); }
  void CancelFunction() override { m_view.OnCancelFunction(); }
  void EditUndo() override { m_view.OnEditUndo(); }
  COrvaneBeam* JoinBorderOnAllLayers(COrvaneBeam* pBorder) override {
    return m_view.Functions().Services().JoinBorderOnAllLayers(m_view, pBorder);
  }
  void RetireObject(COrvaneBeam* pBeam) override { m_view.RetireObject(pBeam); }
  void RetireObjectList(const BeamList& list) override { m_view.RetireObjectList(list); }
  ToolPathCamData* PathDialog() override { return &m_view.ToolPathDialog(); }
  bool PathDialogWindowExists() const override { return m_view.ToolPathDialog().HasWindow(); }
  void DestroyPathDialogWindow() override { m_view.ToolPathDialog().DestroyWindow(); }
  void ShowPathDialog() override {
    m_view.ToolPathDialog().ShowBeside(nullptr);
    // The automatic repeat right after this worker keeps the edit open.
    m_view.NoteRoutPathEditOpened();
  }
  void HidePathDialog() override { m_view.ToolPathDialog().Hide(); }

 private:
  COrvaneView& m_view;
};

// The workers' record of the view: its own lists, copies of the pick and
// cursor values.
struct ViewRecord {
  explicit ViewRecord(COrvaneView& v)
      : state(*v.GetDocument(), v.m_PathList, v.m_CreatedList, v.m_SelectList), host(v) {
    state.m_nPickVertex[0] = v.m_nPickVertex[0];
    state.m_nPickVertex[1] = v.m_nPickVertex[1];
    state.m_bPickFound = v.m_bPickFound;
    state.m_dCursorX = v.m_dCursorX;
    state.m_dCursorY = v.m_dCursorY;
    for (int i = 0; i < 2; ++i) {
      state.m_ptAutoRoutStart[i] = v.m_ptAutoRoutStart[i];
      state.m_ptAutoRoutDirection[i] = v.m_ptAutoRoutDirection[i];
    }
    state.m_nArcDirection = v.m_nArcDir;
    state.m_pPickObject = v.m_pPickObject;
  }
  NcViewState state;
  ViewNcHost host;
};

}  // namespace

CToolPathCam& COrvaneView::ToolPathDialog() {
  if (!m_pToolPathDlg) m_pToolPathDlg = std::make_unique<CToolPathCam>(m_pDocument);
  return *m_pToolPathDlg;
}

namespace {

template <class Work>
void RunRoutWorker(COrvaneView& view, Work work) {
  if (!view.GetDocument()) return;
  ViewRecord r(view);
  work(r.state, r.host);
}

}  // namespace

void COrvaneView::CreateRoutPaths(BeamList& selection) {
  RunRoutWorker(*this, [&](NcViewState& s, NcViewHost& h) { vorplex::CreateRoutPaths(s, h, selection); });
}
void COrvaneView::ModifyRoutPaths(BeamList& selection) {
  RunRoutWorker(*this, [&](NcViewState& s, NcViewHost& h) { vorplex::ModifyRoutPaths(s, h, selection); });
}
void COrvaneView::CreateToolPaths(BeamList& selection) {
  RunRoutWorker(*this, [&](NcViewState& s, NcViewHost& h) { vorplex::CreateToolPaths(s, h, selection); });
}
void COrvaneView::ModifyToolPaths(BeamList& selection) {
  RunRoutWorker(*this, [&](NcViewState& s, NcViewHost& h) { vorplex::ModifyToolPaths(s, h, selection); });
}
void COrvaneView::ApplyRoutPathSettings() { RunRoutWorker(*this, vorplex::ApplyRoutPathSettings); }
void COrvaneView::ApplyRoutPathCompensationText() { RunRoutWorker(*this, vorplex::ApplyRoutPathCompensationText); }
void COrvaneView::AddRoutLeadIn() { RunRoutWorker(*this, vorplex::AddRoutLeadIn); }
void COrvaneView::AddRoutLeadOut() { RunRoutWorker(*this, vorplex::AddRoutLeadOut); }
void COrvaneView::ToggleRoutDirection() { RunRoutWorker(*this, vorplex::ToggleRoutDirection); }
void COrvaneView::RemoveRoutPathAttributes() { RunRoutWorker(*this, vorplex::RemoveRoutPathAttributes); }
void COrvaneView::CancelRoutPathEdit() { RunRoutWorker(*this, vorplex::CancelRoutPathEdit); }
void COrvaneView::EndRoutPathEdit() { RunRoutWorker(*this, vorplex::EndRoutPathEdit); }
void COrvaneView::AutoRoutBorder(BeamList& list) {
  RunRoutWorker(*this, [&](NcViewState& s, NcViewHost& h) { vorplex::AutoRoutBorder(s, h, list); });
}
void COrvaneView::AddRoutTabs(BeamList& list) {
  RunRoutWorker(*this, [&](NcViewState& s, NcViewHost& h) { vorplex::AddRoutTabs(s, h, list); });
}
void COrvaneView::MillBoundary(BeamList& selection) {
  RunRoutWorker(*this, [&](NcViewState& s, NcViewHost& h) { vorplex::MillBoundary(s, h, selection); });
}

void COrvaneView::OnRoutOptions() { vorplex::OnRoutOptions(); }

void FunctionServices::EndRoutPathEdit(COrvaneView& view) { view.EndRoutPathEdit(); }

}  // namespace vorplex
