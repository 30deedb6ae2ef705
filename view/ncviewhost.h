// The view as the NC workers of nc/ see it: their host (drawing,
// retirement, undo, the rout-path dialog, the border join) and their record
// of the view's lists, picks and cursor.  One for the rout, tab, mill and
// drill members of the view.
#pragma once

#include "nc/ncview.h"
#include "nc/routdialogs.h"
#include "view/functionregistry.h"
#include "view/orvaneview.h"

namespace vorplex {

class ViewNcHost final : public NcViewHost {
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

template <class Work>
inline void RunNcWorker(COrvaneView& view, Work work) {
  if (!view.GetDocument()) return;
  ViewRecord r(view);
  work(r.state, r.host);
}

}  // namespace vorplex
