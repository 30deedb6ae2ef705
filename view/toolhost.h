// The view as every worker's host: ViewToolHost answers the common tool
// contract (document/toolhost.h) over COrvaneView once; ViewNcHost adds
// what the NC workers ask (the rout-path dialog, the border join) and
// ViewFabHost what the fabrication workers ask (fab/fabhost.h).  A worker
// runs on a record of the view's own lists with copies of its pick and
// cursor values (ViewRecord).
#pragma once

#include "document/toolhost.h"
#include "fab/fabhost.h"
#include "nc/ncview.h"
#include "view/orvaneview.h"

namespace vorplex {

class ViewToolHost : public virtual ToolHost {
 public:
  explicit ViewToolHost(COrvaneView& view) : m_view(view) {}

  void RedrawObjectList(const BeamList& list, int nMode) override;
  void InvalidateView() override;
  void CancelFunction() override;
  void EditUndo() override;
  void RetireObject(COrvaneBeam* pBeam) override;
  void RetireObjectList(const BeamList& list) override;
  // The view's own step (COrvaneView::OpenUndoStep), then retire retired.
  void OpenUndoStep(const BeamList& retire) override;
  // Out of the view's candidate, excluded and path lists (then freed).
  void ForgetObjects(const BeamList& list) override;
  void DiscardObjects(BeamList& list) override;

 protected:
  COrvaneView& m_view;
};

class ViewNcHost final : public NcViewHost, public ViewToolHost {
 public:
  explicit ViewNcHost(COrvaneView& view) : ViewToolHost(view) {}

  COrvaneBeam* JoinBorderOnAllLayers(COrvaneBeam* pBorder) override;
  ToolPathCamData* PathDialog() override;
  bool PathDialogWindowExists() const override;
  void DestroyPathDialogWindow() override;
  void ShowPathDialog() override;
  void HidePathDialog() override;
};

class ViewFabHost final : public FabHost, public ViewToolHost {
 public:
  explicit ViewFabHost(COrvaneView& view) : ViewToolHost(view) {}

  void RefreshStepRepeatPreviews() override;
  int PcbReportPickState() const override;
};

// The pick and cursor values of the view copied into a record.
void CopyViewPicks(const COrvaneView& view, ToolRecord& record);

// A worker's record over the view: ToolRecord or NcViewState.
template <class Record>
struct ViewRecord;

template <>
struct ViewRecord<ToolRecord> : ToolRecord {
  explicit ViewRecord(COrvaneView& v) : ToolRecord(*v.GetDocument(), v.m_CreatedList, v.m_SelectList) {
    CopyViewPicks(v, *this);
  }
};

template <>
struct ViewRecord<NcViewState> : NcViewState {
  explicit ViewRecord(COrvaneView& v);
};

// An undo step of the view's own edits: an UndoStep over a record of the
// view with the view as its host.  The view has a document.
class ViewUndoStep {
 public:
  explicit ViewUndoStep(COrvaneView& view) : m_record(view), m_host(view), m_step(m_record, m_host) {}
  UndoStep& operator*() { return m_step; }
  UndoStep* operator->() { return &m_step; }

 private:
  ViewRecord<ToolRecord> m_record;
  ViewToolHost m_host;
  UndoStep m_step;
};

// A worker run on the view: work(record, host) over a record and a host of
// the given kinds; nothing without a document.
template <class Record = NcViewState, class Host = ViewNcHost, class Work>
inline void RunNcWorker(COrvaneView& view, Work work) {
  if (!view.GetDocument()) return;
  ViewRecord<Record> record(view);
  Host host(view);
  work(static_cast<Record&>(record), host);
}

}  // namespace vorplex
