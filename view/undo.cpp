// The one step of undo as the view keeps it: retiring objects into the
// document's undo list, Edit > Undo and Edit > Redo, and the begin that
// every edit of the document shares.
#include <unordered_set>
#include <utility>
#include <vector>

#include "document/orvanedoc.h"
#include "platform/ui/uihost.h"
#include "platform/ui/waitcursor.h"
#include "view/orvaneview.h"

namespace vorplex {

namespace {

constexpr int ID_EDIT_UNDO = 57643;
constexpr int ID_EDIT_REDO = 57644;

}  // namespace

COrvaneDoc* COrvaneView::RetireObject(COrvaneBeam* pBeam) {
  if (!m_pDocument || !pBeam) return nullptr;
  COrvaneDoc& doc = *m_pDocument;
  if (!doc.m_listBeams.Contains(pBeam)) return nullptr;
  doc.m_listDeleted.AddTail(pBeam);  // leaves the object list
  doc.m_nUndoState = 1;
  return &doc;
}

void COrvaneView::RetireObjectList(const BeamList& list) {
  if (!m_pDocument) return;
  COrvaneDoc& doc = *m_pDocument;
  BeamList& live = doc.m_listBeams;
  for (COrvaneBeam* p : list)
    if (live.Contains(p)) doc.m_listDeleted.AddTail(p);
  doc.m_nUndoState = 1;

  // The order the selection leaves: candidates, then excluded objects.
  // Usually the object list already stands so (nothing was excluded), and
  // only the part after the first difference is rebuilt.
  std::vector<COrvaneBeam*> order;
  order.reserve(static_cast<size_t>(m_CandidateList.GetCount() + m_ExcludedList.GetCount()));
  for (const BeamList* l : {&m_CandidateList, &m_ExcludedList})
    for (COrvaneBeam* p : *l)
      if (live.Contains(p)) order.push_back(p);
  POSITION pos = live.GetHeadPosition();
  size_t k = 0;
  while (k < order.size() && pos && live.GetAt(pos) == order[k]) {
    live.GetNext(pos);
    ++k;
  }
  if (k == order.size()) return;  // the rest are objects in neither list, already last
  std::unordered_set<const COrvaneBeam*> placed(order.begin() + static_cast<std::ptrdiff_t>(k), order.end());
  // Live objects in neither list keep their order after the excluded ones.
  std::vector<COrvaneBeam*> others;
  for (POSITION at = pos; at;) {
    COrvaneBeam* p = live.GetNext(at);
    if (!placed.count(p)) others.push_back(p);
  }
  std::unordered_set<const COrvaneBeam*> moved;
  for (size_t i = k; i < order.size(); ++i)
    if (moved.insert(order[i]).second) live.AddTail(order[i]);  // an owning list moves it to its end
  for (COrvaneBeam* p : others) live.AddTail(p);
}

void COrvaneView::BeginEdit(const BeamList& list, bool bErase) {
  if (bErase) RedrawObjectList(list, kRedrawErase);
  OpenUndoStep();
  RetireObjectList(list);
}

void COrvaneView::OpenUndoStep() {
  COrvaneDoc& doc = *m_pDocument;
  doc.m_listAdded.RemoveAll();
  m_CreatedList.RemoveAll();
  ui::WaitCursor wait;
  // What the last step removed is freed now.
  DiscardObjects(doc.m_listDeleted);
}

void COrvaneView::ForgetObjects(const BeamList& list) {
  // The view's own lists must not keep what is freed.
  if (list.IsEmpty() || (m_CandidateList.IsEmpty() && m_ExcludedList.IsEmpty() && m_PathList.IsEmpty())) return;
  std::unordered_set<const COrvaneBeam*> freed;
  for (COrvaneBeam* p : list) freed.insert(p);
  for (BeamList* l : {&m_CandidateList, &m_ExcludedList, &m_PathList})
    if (!l->IsEmpty()) l->RemoveIf([&freed](const COrvaneBeam* p) { return freed.count(p) != 0; });
}

void COrvaneView::DiscardObjects(BeamList& list) {
  ForgetObjects(list);
  m_pDocument->DeleteBeamList(list);
}

COrvaneBeam* COrvaneView::AddCopy(const COrvaneBeam* pSrc, double dx, double dy, BeamList* pOut, bool bCreated) {
  COrvaneDoc& doc = *m_pDocument;
  COrvaneBeam* p = doc.NewBeam();
  doc.CopyBeamWithOffset(pSrc, p, dx, dy);
  doc.m_listAdded.AddTail(p);
  if (pOut) pOut->AddTail(p);
  if (bCreated) m_CreatedList.AddTail(p);
  return p;
}

void COrvaneView::OnEditUndo() {
  if (!m_pDocument) return;
  COrvaneDoc& doc = *m_pDocument;
  if (doc.m_nUndoState != 1) {
    ui::AfxMessageBox("Cannot Undo!", ui::MB_OK);
    return;
  }
  {
    ui::WaitCursor wait;
    // Created objects that are still live come out; restored ones go to
    // the end of the object list, above everything else of their layer.
    std::vector<COrvaneBeam*> takenOut, restored;
    for (COrvaneBeam* p : doc.m_listAdded)
      if (doc.m_listBeams.Contains(p)) takenOut.push_back(p);
    for (COrvaneBeam* p : doc.m_listDeleted) restored.push_back(p);
    doc.m_listAdded.RemoveAll();
    for (COrvaneBeam* p : restored) doc.m_listBeams.AddTail(p);  // leaves the undo list
    for (COrvaneBeam* p : takenOut) doc.m_listDeleted.AddTail(p);
    for (COrvaneBeam* p : restored) doc.m_listAdded.AddTail(p);
  }
  m_CreatedList.RemoveAll();
  m_nLastFunction = 0;
  doc.m_nUndoState = 2;
  OnCancelFunction();
  std::swap(doc.m_dOriginX, m_dUndoOriginX);
  std::swap(doc.m_dOriginY, m_dUndoOriginY);
  doc.RecalcExtents();
  Invalidate();
}

void COrvaneView::OnEditRedo() {
  if (!m_pDocument) return;
  COrvaneDoc& doc = *m_pDocument;
  if (doc.m_nUndoState != 2) {
    ui::AfxMessageBox("Cannot Redo!", ui::MB_OK);
    return;
  }
  doc.m_nUndoState = 1;
  OnEditUndo();
  doc.m_nUndoState = 1;
}

void COrvaneView::RefreshStepRepeatPreviews() {
  if (!m_pDocument) return;
  COrvaneDoc& doc = *m_pDocument;
  if (doc.m_astrStepRepeatExtent.empty()) return;
  const int n = static_cast<int>(doc.m_astrStepRepeat.size());
  for (int i = 0; i < n; ++i) doc.UpdateStepRepeatRecord(i);
}

void COrvaneView::AutoFlashObjects(BeamList& list) { Functions().Services().AutoFlashObjects(*this, list); }

void COrvaneView::RegisterUndoCommands() {
  OnCommand(ID_EDIT_UNDO, [this] { OnEditUndo(); });
  OnCommand(ID_EDIT_REDO, [this] { OnEditRedo(); });
  OnUpdate(ID_EDIT_UNDO, [this](CommandState& s) { s.Enable(m_pDocument && m_pDocument->m_nUndoState == 1); });
  OnUpdate(ID_EDIT_REDO, [this](CommandState& s) { s.Enable(m_pDocument && m_pDocument->m_nUndoState == 2); });
}

}  // namespace vorplex
