// The ordered object lists of the document.
#include "document/beamlist.h"

#include "document/beam.h"
#include "document/chunkstore.h"

#include <new>
#include <vector>

namespace vorplex {

namespace {
// Reference lists shorter than this are searched by walking them.
constexpr int kIndexThreshold = 16;
}  // namespace

namespace {
// Owning lists by number; entry i is list i + 1 (null once it is gone).
std::vector<BeamList*>& OwningLists() {
  // Numbers start at 1 because 0 in an object's m_nOwnerList means it is in no owning list.
  static std::vector<BeamList*> lists;
  return lists;
}
std::vector<uint32_t>& FreeListIds() {
  static std::vector<uint32_t> ids;
  return ids;
}
}  // namespace

BeamList::BeamList(Kind kind) : m_kind(kind) {
  if (kind != kOwning) return;
  if (!FreeListIds().empty()) {
    m_nId = FreeListIds().back();
    FreeListIds().pop_back();
    OwningLists()[m_nId - 1] = this;
  } else {
    OwningLists().push_back(this);
    m_nId = static_cast<uint32_t>(OwningLists().size());
  }
}

// The objects themselves are not deleted. RemoveAll sets their owner number to 0 before the number
// is freed, so a later list reusing it cannot be taken for their owner. An observer still set is
// called here and must be alive.
BeamList::~BeamList() {
  RemoveAll();
  if (m_nId != 0) {
    OwningLists()[m_nId - 1] = nullptr;
    FreeListIds().push_back(m_nId);
  }
}

// The id must not be 0, which would index before the first entry.
BeamList* BeamList::OwnerOf(uint32_t id) { return OwningLists()[id - 1]; }

// The list is found through the object, so a caller need not know it. Objects in no owning list
// are ignored.
void BeamList::NoteChanged(const COrvaneBeam* p) {
  if (!p || !p->m_nOwnerList) return;
  BeamList* owner = OwnerOf(p->m_nOwnerList);
  if (owner && owner->m_pObserver) owner->m_pObserver->OnChanged(p);
}

// A position is the object itself in an owning list and a Node in a reference list, so it may only
// be used with the list it came from. Null means the list is empty.
POSITION BeamList::GetHeadPosition() const {
  return m_kind == kOwning ? static_cast<POSITION>(m_pHeadBeam) : static_cast<POSITION>(m_pHeadNode);
}

POSITION BeamList::GetTailPosition() const {
  return m_kind == kOwning ? static_cast<POSITION>(m_pTailBeam) : static_cast<POSITION>(m_pTailNode);
}

// The position moves on before the object is returned, so the caller may remove that object and
// continue. Removing the object the position now names breaks the walk.
COrvaneBeam* BeamList::GetNext(POSITION& pos) const {
  if (!pos) return nullptr;
  if (m_kind == kOwning) {
    COrvaneBeam* p = static_cast<COrvaneBeam*>(pos);
    pos = p->m_pListNext;
    return p;
  }
  Node* n = static_cast<Node*>(pos);
  pos = n->next;
  return n->p;
}

COrvaneBeam* BeamList::GetPrev(POSITION& pos) const {
  if (!pos) return nullptr;
  if (m_kind == kOwning) {
    COrvaneBeam* p = static_cast<COrvaneBeam*>(pos);
    pos = p->m_pListPrev;
    return p;
  }
  Node* n = static_cast<Node*>(pos);
  pos = n->prev;
  return n->p;
}

COrvaneBeam* BeamList::GetAt(POSITION pos) const {
  if (!pos) return nullptr;
  if (m_kind == kOwning) return static_cast<COrvaneBeam*>(pos);
  return static_cast<Node*>(pos)->p;
}

COrvaneBeam* BeamList::GetHead() const { return GetAt(GetHeadPosition()); }
COrvaneBeam* BeamList::GetTail() const { return GetAt(GetTailPosition()); }

// A null before means the tail. The links live in the object, so it can stand in one owning list
// only and is first taken out of its present one. before must be in this list and must not be p
// itself.
void BeamList::LinkOwned(COrvaneBeam* p, COrvaneBeam* before) {
  if (p->m_nOwnerList) OwnerOf(p->m_nOwnerList)->UnlinkOwned(p);
  p->m_nOwnerList = m_nId;
  p->m_pListNext = before;
  p->m_pListPrev = before ? before->m_pListPrev : m_pTailBeam;
  if (p->m_pListPrev)
    p->m_pListPrev->m_pListNext = p;
  else
    m_pHeadBeam = p;
  if (before)
    before->m_pListPrev = p;
  else
    m_pTailBeam = p;
  ++m_nCount;
  // Called once links and owner are complete, because the observer may walk the list, as BeamIndex
  // does to renumber.
  if (m_pObserver) m_pObserver->OnLinked(p, p->m_pListPrev, p->m_pListNext);
}

void BeamList::UnlinkOwned(COrvaneBeam* p) {
  // The observer hears of it while the object is still linked and owned.
  if (m_pObserver) m_pObserver->OnUnlinked(p);
  if (p->m_pListPrev)
    p->m_pListPrev->m_pListNext = p->m_pListNext;
  else
    m_pHeadBeam = p->m_pListNext;
  if (p->m_pListNext)
    p->m_pListNext->m_pListPrev = p->m_pListPrev;
  else
    m_pTailBeam = p->m_pListPrev;
  p->m_pListPrev = p->m_pListNext = nullptr;
  p->m_nOwnerList = 0;
  --m_nCount;
}

// Reference lists may hold the same object several times, each in its own node. The lookup index
// is only kept up here if Find has already built it.
BeamList::Node* BeamList::LinkNode(COrvaneBeam* p, Node* before) {
  Node* n = new (TakeChunkCell(sizeof(Node))) Node{p, before ? before->prev : m_pTailNode, before};
  if (n->prev)
    n->prev->next = n;
  else
    m_pHeadNode = n;
  if (before)
    before->prev = n;
  else
    m_pTailNode = n;
  ++m_nCount;
  if (m_index) m_index->emplace(p, n);
  return n;
}

void BeamList::UnlinkNode(Node* n) {
  if (m_index) {
    // Only the entry for this very node may go: the object's other nodes stay findable, and an
    // entry left behind would lead Find to a node already given back.
    auto range = m_index->equal_range(n->p);
    for (auto it = range.first; it != range.second; ++it) {
      if (it->second == n) {
        m_index->erase(it);
        break;
      }
    }
  }
  if (n->prev)
    n->prev->next = n->next;
  else
    m_pHeadNode = n->next;
  if (n->next)
    n->next->prev = n->prev;
  else
    m_pTailNode = n->prev;
  --m_nCount;
  GiveChunkCell(n, sizeof(Node));
}

POSITION BeamList::AddTail(COrvaneBeam* p) {
  if (m_kind == kOwning) {
    if (!p) return nullptr;
    LinkOwned(p, nullptr);
    return p;
  }
  return LinkNode(p, nullptr);
}

POSITION BeamList::AddHead(COrvaneBeam* p) {
  if (m_kind == kOwning) {
    if (!p) return nullptr;
    // Must come before m_pHeadBeam is read. With A, B and p = A, unlinking makes B the head, and A
    // is then put before B; otherwise A would be linked before itself.
    if (p->m_nOwnerList) OwnerOf(p->m_nOwnerList)->UnlinkOwned(p);
    LinkOwned(p, m_pHeadBeam);
    return p;
  }
  return LinkNode(p, m_pHeadNode);
}

void BeamList::AddTail(const BeamList& other) {
  // A reference list appended to itself would keep meeting its own new nodes and never end.
  if (&other == this) return;
  // Between two owning lists this moves the objects and empties the other. The walk survives
  // because GetNext has stepped on before AddTail unlinks the object.
  for (POSITION pos = other.GetHeadPosition(); pos;) AddTail(other.GetNext(pos));
}

POSITION BeamList::InsertBefore(POSITION pos, COrvaneBeam* p) {
  if (!pos) return AddHead(p);
  if (m_kind == kOwning) {
    COrvaneBeam* before = static_cast<COrvaneBeam*>(pos);
    if (!p || p == before) return p;
    if (p->m_nOwnerList) OwnerOf(p->m_nOwnerList)->UnlinkOwned(p);
    LinkOwned(p, before);
    return p;
  }
  return LinkNode(p, static_cast<Node*>(pos));
}

POSITION BeamList::InsertAfter(POSITION pos, COrvaneBeam* p) {
  if (!pos) return AddTail(p);
  if (m_kind == kOwning) {
    COrvaneBeam* after = static_cast<COrvaneBeam*>(pos);
    if (!p || p == after) return p;
    // Unlinking first keeps the successor right: in A, B, C, putting B after A must read C, not B,
    // as A's next.
    if (p->m_nOwnerList) OwnerOf(p->m_nOwnerList)->UnlinkOwned(p);
    LinkOwned(p, after->m_pListNext);
    return p;
  }
  return LinkNode(p, static_cast<Node*>(pos)->next);
}

void BeamList::RemoveAt(POSITION pos) {
  if (!pos) return;
  if (m_kind == kOwning) {
    COrvaneBeam* p = static_cast<COrvaneBeam*>(pos);
    // An object owned by another list, or by none, is left alone. Reference positions get no such
    // check and must belong to this list.
    if (p->m_nOwnerList == m_nId) UnlinkOwned(p);
    return;
  }
  UnlinkNode(static_cast<Node*>(pos));
}

COrvaneBeam* BeamList::RemoveHead() {
  POSITION pos = GetHeadPosition();
  // Read before RemoveAt, which gives a reference node back. An empty list yields null.
  COrvaneBeam* p = GetAt(pos);
  RemoveAt(pos);
  return p;
}

COrvaneBeam* BeamList::RemoveTail() {
  POSITION pos = GetTailPosition();
  COrvaneBeam* p = GetAt(pos);
  RemoveAt(pos);
  return p;
}

// Takes out one occurrence, the first in list order.
bool BeamList::Remove(const COrvaneBeam* p) {
  POSITION pos = Find(p);
  if (!pos) return false;
  RemoveAt(pos);
  return true;
}

// Owned objects are released, not deleted, and the observer gets one OnCleared instead of a call
// per object.
void BeamList::RemoveAll() {
  if (m_kind == kOwning) {
    COrvaneBeam* p = m_pHeadBeam;
    while (p) {
      COrvaneBeam* next = p->m_pListNext;
      p->m_pListPrev = p->m_pListNext = nullptr;
      p->m_nOwnerList = 0;
      p = next;
    }
    m_pHeadBeam = m_pTailBeam = nullptr;
    if (m_pObserver) m_pObserver->OnCleared();
  } else {
    Node* n = m_pHeadNode;
    while (n) {
      Node* next = n->next;
      GiveChunkCell(n, sizeof(Node));
      n = next;
    }
    m_pHeadNode = m_pTailNode = nullptr;
    m_index.reset();
  }
  m_nCount = 0;
}

void BeamList::BuildIndex() const {
  m_index = std::make_unique<std::unordered_multimap<const COrvaneBeam*, Node*>>();
  m_index->reserve(static_cast<size_t>(m_nCount) * 2);
  for (Node* n = m_pHeadNode; n; n = n->next) m_index->emplace(n->p, n);
}

POSITION BeamList::Find(const COrvaneBeam* p) const {
  if (!p) return nullptr;
  // The owner number answers at once, without a search.
  if (m_kind == kOwning) return p->m_nOwnerList == m_nId ? const_cast<COrvaneBeam*>(p) : nullptr;
  // 15 nodes are walked; at 16 the index is built. Once built it serves even if the list shrinks,
  // until RemoveAll drops it.
  if (!m_index && m_nCount < kIndexThreshold) {
    for (Node* n = m_pHeadNode; n; n = n->next)
      if (n->p == p) return n;
    return nullptr;
  }
  if (!m_index) BuildIndex();
  auto range = m_index->equal_range(p);
  if (range.first == range.second) return nullptr;
  auto second = range.first;
  // A single entry is the answer. With duplicates the index does not tell which node comes first,
  // so the list is walked.
  if (++second == range.second) return range.first->second;
  // The object stands more than once: the first in list order.
  for (Node* n = m_pHeadNode; n; n = n->next)
    if (n->p == p) return n;
  return nullptr;
}

}  // namespace vorplex
