// The view's rout-path, auto-rout, tab and mill members: the workers of
// nc/ over this view's state, with the view as their host.
#include "nc/autorout.h"
#include "nc/ncview.h"
#include "nc/routdialogs.h"
#include "nc/routpaths.h"
#include "view/functionregistry.h"
#include "view/toolhost.h"
#include "view/orvaneview.h"

namespace vorplex {


// Passes the view's rout-path, border, tab and mill operations on to the free functions of the
// same names in vorplex, which get an NcViewState and an NcViewHost from RunNcWorker instead of
// the view. Operations on a list go through a lambda that captures the caller's BeamList by
// reference, so the lambda makes no copy of it; the others already have the two-argument shape and
// are passed directly. The path dialog is made on first request and kept in the view, so later
// requests reach the same object.
CToolPathCam& COrvaneView::ToolPathDialog() {
  if (!m_pToolPathDlg) m_pToolPathDlg = std::make_unique<CToolPathCam>(m_pDocument);
  return *m_pToolPathDlg;
}


void COrvaneView::CreateRoutPaths(BeamList& selection) {
  // The vorplex:: qualifier is needed: inside the member, the plain name would find the
  // one-argument member itself and hide the three-argument free function.
  RunNcWorker(*this, [&](NcViewState& s, NcViewHost& h) { vorplex::CreateRoutPaths(s, h, selection); });
}
void COrvaneView::ModifyRoutPaths(BeamList& selection) {
  RunNcWorker(*this, [&](NcViewState& s, NcViewHost& h) { vorplex::ModifyRoutPaths(s, h, selection); });
}
void COrvaneView::CreateToolPaths(BeamList& selection) {
  RunNcWorker(*this, [&](NcViewState& s, NcViewHost& h) { vorplex::CreateToolPaths(s, h, selection); });
}
void COrvaneView::ModifyToolPaths(BeamList& selection) {
  RunNcWorker(*this, [&](NcViewState& s, NcViewHost& h) { vorplex::ModifyToolPaths(s, h, selection); });
}
void COrvaneView::ApplyRoutPathSettings() { RunNcWorker(*this, vorplex::ApplyRoutPathSettings); }
void COrvaneView::ApplyRoutPathCompensationText() { RunNcWorker(*this, vorplex::ApplyRoutPathCompensationText); }
void COrvaneView::AddRoutLeadIn() { RunNcWorker(*this, vorplex::AddRoutLeadIn); }
void COrvaneView::AddRoutLeadOut() { RunNcWorker(*this, vorplex::AddRoutLeadOut); }
void COrvaneView::ToggleRoutDirection() { RunNcWorker(*this, vorplex::ToggleRoutDirection); }
void COrvaneView::RemoveRoutPathAttributes() { RunNcWorker(*this, vorplex::RemoveRoutPathAttributes); }
void COrvaneView::CancelRoutPathEdit() { RunNcWorker(*this, vorplex::CancelRoutPathEdit); }
void COrvaneView::EndRoutPathEdit() { RunNcWorker(*this, vorplex::EndRoutPathEdit); }
void COrvaneView::AutoRoutBorder(BeamList& list) {
  RunNcWorker(*this, [&](NcViewState& s, NcViewHost& h) { vorplex::AutoRoutBorder(s, h, list); });
}
void COrvaneView::AddRoutTabs(BeamList& list) {
  RunNcWorker(*this, [&](NcViewState& s, NcViewHost& h) { vorplex::AddRoutTabs(s, h, list); });
}
void COrvaneView::MillBoundary(BeamList& selection) {
  RunNcWorker(*this, [&](NcViewState& s, NcViewHost& h) { vorplex::MillBoundary(s, h, selection); });
}

// No state or host is passed here, so the call hands over nothing of this view.
void COrvaneView::OnRoutOptions() { vorplex::OnRoutOptions(); }

// Goes through the view's member rather than the free function, so RunNcWorker supplies the state
// and host on this route too.
void FunctionServices::EndRoutPathEdit(COrvaneView& view) { view.EndRoutPathEdit(); }

}  // namespace vorplex
