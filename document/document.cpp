// COrvaneDoc: construction, the object lists, the one-step undo and the
// life cycle of a document.
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "document/orvanedoc.h"
#include "platform/paths.h"
#include "platform/ui/uihost.h"

namespace vorplex {

namespace {
// Owns the objects of a document and keeps the lists that point at them consistent. m_listBeams
// owns the live objects and m_listDeleted those set aside for undo, while the other lists hold
// plain pointers, so an object must leave those before it is freed; DeleteContents and
// DeleteBeamList see to that. Moves go through OffsetBeam, which shifts geometry and rectangle
// together, and MoveBeam then widens the layer extents. Coordinates are thousandths of a mil,
// rectangles whole mils.
COrvaneDoc* g_pActiveDoc = nullptr;

int TruncMils(double v) { return static_cast<int>(v / 1000.0); }
}  // namespace

COrvaneDoc* GetActiveOrvaneDoc() { return g_pActiveDoc; }
void SetActiveOrvaneDoc(COrvaneDoc* doc) { g_pActiveDoc = doc; }

// ------------------------------------------------------------ VertexBuffer

void VertexBuffer::Allocate(int n) {
  if (n <= 0) {
    Release();
    return;
  }
  // The old vertices are dropped here, not copied as in Reserve, and the new ones start
  // value-initialised.
  m_p.reset(new ImportVertex[static_cast<size_t>(n)]());
  m_nCapacity = n;
}

void VertexBuffer::Release() {
  m_p.reset();
  m_nCapacity = 0;
}

// Keeps the contents, and on failure returns false with the old block intact. A buffer of 16000
// asked for 16001 grows to 24000.
bool VertexBuffer::Reserve(int n) {
  if (n <= m_nCapacity) return true;
  // Growth by halves keeps the copies few on a long region.
  const long long want = std::max<long long>(n, static_cast<long long>(m_nCapacity) + m_nCapacity / 2);
  // The sum is made in 64 bits and cut to half the int range, so a larger request fails at the
  // next test instead of wrapping.
  const int capacity = static_cast<int>(std::min<long long>(want, std::numeric_limits<int>::max() / 2));
  if (capacity < n) return false;
  std::unique_ptr<ImportVertex[]> p(new (std::nothrow) ImportVertex[static_cast<size_t>(capacity)]());
  if (!p) return false;
  if (m_p) std::copy(m_p.get(), m_p.get() + m_nCapacity, p.get());
  m_p = std::move(p);
  m_nCapacity = capacity;
  return true;
}

void VertexBuffer::Swap(VertexBuffer& other) {
  m_p.swap(other.m_p);
  std::swap(m_nCapacity, other.m_nCapacity);
}

// -------------------------------------------------------------- COrvaneDoc

COrvaneDoc::COrvaneDoc()
    : m_pApertureSize(new ApertureSize[kApertureSlots]),
      m_pDrillTools(new DrillTool[kDrillToolCount]),
      m_pProcessTable(new ProcessTableRow[kProcessTableRows]),
      m_pProcessRows(new ProcessTableRow[kProcessWorkRows]) {
  RegisterBeamClass();
  m_beamIndex.Attach(&m_listBeams);
}

COrvaneDoc::~COrvaneDoc() {
  if (g_pActiveDoc == this) g_pActiveDoc = nullptr;
  DeleteContents();
}

void COrvaneDoc::SetPathName(const std::string& path) {
  m_strPathName = path;
  m_strTitle = PathFileName(path);
}

bool COrvaneDoc::OnNewDocument() {
  DeleteContents();
  m_strPathName.clear();
  m_strTitle = "Untitled";
  // Has to follow DeleteContents, which sets the modified flag when it frees objects held for
  // undo.
  m_bModified = false;
  ResetDocument();
  if (DocumentFrame* frame = GetDocumentFrame()) frame->ResetWorkspace();
  return true;
}

void COrvaneDoc::OnCloseDocument() {
  ui::Host().BeginWaitCursor();
  DeleteContents();
  m_bModified = false;
  if (DocumentFrame* frame = GetDocumentFrame()) frame->ResetWorkspace();
  ui::Host().EndWaitCursor();
}

void COrvaneDoc::DestroyBeam(COrvaneBeam* pBeam) {
  if (!pBeam) return;
  pBeam->FreeVertices();
  delete pBeam;  // takes itself out of its owning list
}

void COrvaneDoc::DeleteContents() {
  // The reference lists would point at freed objects: empty them first.
  m_beamIndex.Reset();
  m_listAdded.RemoveAll();
  m_listHighlight.RemoveAll();
  m_listReportTraces.RemoveAll();
  m_listPcbBorder.RemoveAll();
  m_listScratch1.RemoveAll();
  m_listScratch2.RemoveAll();
  m_listScratch3.RemoveAll();
  m_listImported.RemoveAll();
  m_listUserOrder.RemoveAll();
  m_pImportMark = nullptr;
  while (COrvaneBeam* p = m_listBeams.RemoveHead()) DestroyBeam(p);
  // Objects held for undo are no longer in m_listBeams, so the loop above does not reach them.
  if (!m_listDeleted.IsEmpty()) DeleteBeamList(m_listDeleted);
}

void COrvaneDoc::ClearObjects() {
  if (!m_listBeams.IsEmpty()) DeleteContents();
}

COrvaneBeam* COrvaneDoc::NewBeam() {
  COrvaneBeam* p = new COrvaneBeam(0, 0);
  m_listBeams.AddTail(p);
  SetModifiedFlag();
  return p;
}

// Only widens the rectangles: after a move or a deletion the old area stays covered until
// RecalcExtents rebuilds them. An object on layer 0 or outside the slots still counts in slot 0,
// the total.
void COrvaneDoc::UpdateLayerExtents(COrvaneBeam* pBeam) {
  if (!pBeam) return;
  if (m_aLayerExtents.size() < static_cast<size_t>(kLayerSlots)) m_aLayerExtents.resize(kLayerSlots);
  const CRect& r = pBeam->m_rect;
  if (pBeam->m_nLayer > 0 && pBeam->m_nLayer < kLayerSlots)
    m_aLayerExtents[pBeam->m_nLayer] = UnionRect(m_aLayerExtents[pBeam->m_nLayer], r);
  m_aLayerExtents[0] = UnionRect(m_aLayerExtents[0], r);
  m_rectExtents = m_aLayerExtents[0];
}

CRect COrvaneDoc::GetVisibleExtents() {
  CRect r(0, 0, 0, 0);
  for (int i = 1; i <= 100 && i < static_cast<int>(m_aLayerExtents.size()); ++i) {
    if (m_anLayerHidden[i] != 0) continue;
    r = UnionRect(r, m_aLayerExtents[i]);
  }
  // Replaces the total by the visible part; the next UpdateLayerExtents or RecalcExtents puts the
  // full one back.
  m_rectExtents = r;
  return r;
}

void COrvaneDoc::DeleteBeamList(BeamList& list) {
  // Tested once for the whole run: the loop only takes entries out of these lists, so lists empty
  // now stay empty.
  const bool bOthers = !m_listAdded.IsEmpty() || !m_listUserOrder.IsEmpty() || !m_listImported.IsEmpty() ||
                       !m_listScratch1.IsEmpty() || !m_listScratch2.IsEmpty() || !m_listScratch3.IsEmpty() ||
                       !m_listHighlight.IsEmpty() || !m_listReportTraces.IsEmpty() || !m_listPcbBorder.IsEmpty();
  while (COrvaneBeam* p = list.RemoveHead()) {
    if (bOthers) {
      // A freed object must not stay behind in a list of pointers.
      for (BeamList* l : {&m_listAdded, &m_listUserOrder, &m_listImported, &m_listScratch1, &m_listScratch2,
                          &m_listScratch3, &m_listHighlight, &m_listReportTraces, &m_listPcbBorder}) {
        // The list being emptied is left to the outer loop. The inner loop repeats because a
        // pointer may be listed more than once.
        if (l != &list && !l->IsEmpty())
          while (l->Remove(p)) {
          }
      }
      if (m_pImportMark == p) m_pImportMark = nullptr;
    }
    DestroyBeam(p);
  }
  SetModifiedFlag();
}

void COrvaneDoc::DeleteBeamsFromList(BeamList& list) {
  BeamList found;
  while (COrvaneBeam* p = list.RemoveHead()) {
    // Entries that are not in m_listBeams are dropped from the list without being freed.
    if (m_listBeams.Contains(p)) {
      m_listBeams.Remove(p);
      found.AddTail(p);
    }
  }
  // The same object may have been listed twice: free each once.
  BeamList unique;
  while (COrvaneBeam* p = found.RemoveHead()) {
    if (!unique.Contains(p)) unique.AddTail(p);
  }
  DeleteBeamList(unique);
  SetModifiedFlag();
}

// The object stays alive in m_listDeleted, so pointers to it remain valid until that list is
// freed.
COrvaneBeam* COrvaneDoc::MoveBeamToDeleted(COrvaneBeam* pBeam) {
  if (!pBeam || !m_listBeams.Contains(pBeam)) return nullptr;
  m_listDeleted.AddTail(pBeam);  // leaves m_listBeams
  m_nUndoState = 1;
  return pBeam;
}

void COrvaneDoc::OffsetBeam(COrvaneBeam* p, double dx, double dy) {
  if (!p) return;
  // Three moves of 400 from 0 give 400, 800 and 1200, so the rectangle shifts by 0, 0 and then 1
  // mil.
  if (p->m_nVertices <= 1 || !p->m_pVertices) {
    // The rectangle follows the centre's mil position, so that moves of
    // less than a mil add up instead of being lost.
    int mx = TruncMils(p->m_dX + dx) - TruncMils(p->m_dX);
    int my = TruncMils(p->m_dY + dy) - TruncMils(p->m_dY);
    p->m_dX += dx;
    p->m_dY += dy;
    p->m_rect.OffsetRect(mx, my);
    BeamList::NoteChanged(p);
    return;
  }
  // Paths: the points are rebuilt from the moved vertices and the
  // rectangle keeps its margin around them.
  p->RebuildPoints();
  CRect before = p->PointsBounds();
  for (int i = 0; i < p->m_nVertices; ++i) {
    p->m_pVertices[i].m_dX += dx;
    p->m_pVertices[i].m_dY += dy;
  }
  p->RebuildPoints();
  CRect after = p->PointsBounds();
  // With a left edge of 95 and points starting at 100, a move that brings the points to 130 puts
  // the edge at 125: the margin of 5 is kept.
  p->m_rect.left += after.left - before.left;
  p->m_rect.right += after.right - before.right;
  p->m_rect.top += after.top - before.top;
  p->m_rect.bottom += after.bottom - before.bottom;
  BeamList::NoteChanged(p);
}

void COrvaneDoc::OffsetBeams(BeamList& list, double dx, double dy) {
  for (POSITION pos = list.GetHeadPosition(); pos;) OffsetBeam(list.GetNext(pos), dx, dy);
}

void COrvaneDoc::MoveBeam(COrvaneBeam* b, double dx, double dy) {
  if (!b) return;
  OffsetBeam(b, dx, dy);
  UpdateLayerExtents(b);
}

// Slot 0 is never searched, so 0 can mean "no tool". FindFreeTool passes D-code 0 to get the first
// unused slot.
int COrvaneDoc::FindToolForDcode(int nDcode) const {
  for (int i = 1; i < kDrillToolCount; ++i)
    if (m_pDrillTools[i].m_nDcode == nDcode) return i;
  return 0;
}

}  // namespace vorplex
