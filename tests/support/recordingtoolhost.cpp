/*
 * Stands in for the view behind a tool: each interface call that a worker makes is noted by name,
 * and the undo calls also change the document's lists. OpenUndoStep starts a step by freeing what
 * the last one had retired, the retire calls fill the deleted list and set the undo state to 1,
 * and EditUndo exchanges added and deleted objects once. Tests then read the call names, the
 * redraws and the document's lists.
 */
#include "tests/support/recordingtoolhost.h"

#include <unordered_set>

namespace testsupport {

using vorplex::BeamList;
using vorplex::COrvaneBeam;

// createdList and selectList are declared before record in the class, so they already exist when
// record is built over them. Keep that order.
RecordingToolHost::RecordingToolHost(vorplex::COrvaneDoc& doc)
    : record(doc, createdList, selectList), m_doc(doc) {}

void RecordingToolHost::RedrawObjectList(const BeamList& list, int nMode) {
  Redraw r;
  r.mode = nMode;
  for (COrvaneBeam* p : list) r.objects.push_back(p);
  redraws.push_back(r);
  calls.push_back("Redraw" + std::to_string(nMode));
}

void RecordingToolHost::InvalidateView() { calls.push_back("Invalidate"); }

void RecordingToolHost::CancelFunction() { calls.push_back("CancelFunction"); }

void RecordingToolHost::EditUndo() {
  calls.push_back("Undo");
  // Only state 1 can be undone, and the end of this method sets 2, so a second call is recorded
  // but changes nothing.
  if (m_doc.m_nUndoState != 1) return;
  // Both groups are collected before any list is changed. Objects taken out are added to the
  // deleted list further down, and reading that list afterwards would bring them straight back.
  std::vector<COrvaneBeam*> takenOut, restored;
  for (COrvaneBeam* p : m_doc.m_listAdded)
    if (m_doc.m_listBeams.Contains(p)) takenOut.push_back(p);
  for (COrvaneBeam* p : m_doc.m_listDeleted) restored.push_back(p);
  m_doc.m_listAdded.RemoveAll();
  for (COrvaneBeam* p : restored) m_doc.m_listBeams.AddTail(p);
  for (COrvaneBeam* p : takenOut) m_doc.m_listDeleted.AddTail(p);
  for (COrvaneBeam* p : restored) m_doc.m_listAdded.AddTail(p);
  createdList.RemoveAll();
  m_doc.m_nUndoState = 2;
}

void RecordingToolHost::RetireObject(COrvaneBeam* pBeam) {
  calls.push_back("Retire");
  // A null or foreign object is recorded but leaves the undo state alone, whereas RetireObjectList
  // sets the state even if no object qualifies.
  if (!pBeam || !m_doc.m_listBeams.Contains(pBeam)) return;
  m_doc.m_listDeleted.AddTail(pBeam);
  m_doc.m_nUndoState = 1;
}

void RecordingToolHost::RetireObjectList(const BeamList& list) {
  calls.push_back("RetireList");
  for (COrvaneBeam* p : list)
    if (m_doc.m_listBeams.Contains(p)) m_doc.m_listDeleted.AddTail(p);
  m_doc.m_nUndoState = 1;
}

void RecordingToolHost::OpenUndoStep(const BeamList& retire) {
  calls.push_back("OpenStep");
  m_doc.m_listAdded.RemoveAll();
  createdList.RemoveAll();
  // The old deleted objects must be freed before the new ones are retired. The other way round,
  // this call would free the objects just put into the list.
  DiscardObjects(m_doc.m_listDeleted);
  if (!retire.IsEmpty()) RetireObjectList(retire);
}

void RecordingToolHost::ForgetObjects(const BeamList& list) {
  if (list.IsEmpty()) return;
  std::unordered_set<const COrvaneBeam*> freed;
  for (COrvaneBeam* p : list) freed.insert(p);
  for (BeamList* l : m_ownLists) l->RemoveIf([&freed](const COrvaneBeam* p) { return freed.count(p) != 0; });
}

void RecordingToolHost::DiscardObjects(BeamList& list) {
  // The pointers have to leave the runner's own lists first, while the list still names them;
  // after the deletion they would dangle.
  ForgetObjects(list);
  m_doc.DeleteBeamList(list);
}

int RecordingToolHost::Count(const std::string& call) const {
  int n = 0;
  for (const std::string& c : calls) n += c == call;
  return n;
}

}  // namespace testsupport
