// Curve lists: nodes, creating and freeing lists, the accessors, inserting
// and removing, searches, filters and copies.
#include "curves/curve_list.h"

// Implements doubly linked lists whose nodes carry borrowed data pointers. Single insertions pass
// through NewNode and LinkAfter, single removals through Unlink and FreeNode, and the public calls
// add null checks and choose the position. Between calls a list keeps three rules: head and tail
// are both null when it is empty, the outer links of the end nodes are null, and m_nCount equals
// the number of nodes. Data is destroyed only where a caller passes a destroy callback.
int g_nCurveListsLive = 0;
// Both counters are plain ints changed without a lock, so list calls have to stay on one thread at
// a time, even for separate lists.
int g_nCurveNodesLive = 0;

namespace {

CurveListNode* NewNode(void* data) {
  auto* node = static_cast<CurveListNode*>(CurveAlloc(sizeof(CurveListNode)));
  ++g_nCurveNodesLive;
  if (!node) return nullptr;
  node->m_pPrev = nullptr;
  node->m_pNext = nullptr;
  node->m_pData = data;
  return node;
}

void FreeNode(CurveListNode* node) {
  --g_nCurveNodesLive;
  CurveFree(node);
}

// The node must belong to this list: a null link is taken to mean that the node is the head or
// tail, and the list's own pointer is then rewritten. The node's links are cleared so that it can
// be linked in again.
void Unlink(CurveList* list, CurveListNode* node) {
  if (node->m_pPrev) node->m_pPrev->m_pNext = node->m_pNext;
  else list->m_pHead = node->m_pNext;
  if (node->m_pNext) node->m_pNext->m_pPrev = node->m_pPrev;
  else list->m_pTail = node->m_pPrev;
  node->m_pPrev = node->m_pNext = nullptr;
  --list->m_nCount;
}

// Links a detached node after `after` (at the head when null).
void LinkAfter(CurveList* list, CurveListNode* after, CurveListNode* node) {
  // The successor is read before any link changes. On an empty list both `after` and `next` are
  // null, so the new node becomes head and tail at once.
  CurveListNode* next = after ? after->m_pNext : list->m_pHead;
  node->m_pNext = next;
  node->m_pPrev = after;
  if (next) next->m_pPrev = node;
  else list->m_pTail = node;
  if (after) after->m_pNext = node;
  else list->m_pHead = node;
  ++list->m_nCount;
}

// Removes the last n nodes of a list (used to undo appends).
void DropTail(CurveList* list, int n) {
  for (int i = 0; i < n && list->m_pTail; ++i) CurveListRemoveTail(list);
}

}  // namespace

CurveList* CurveListNew() {
  ++g_nCurveListsLive;
  auto* list = static_cast<CurveList*>(CurveAlloc(sizeof(CurveList)));
  if (!list) return nullptr;
  list->m_pHead = nullptr;
  list->m_pTail = nullptr;
  list->m_nCount = 0;
  return list;
}

void CurveListDelete(CurveList* list) {
  if (!list) return;
  // Nodes go first, since they can only be reached through the list. The data they point to stays
  // alive.
  CurveListClear(list);
  --g_nCurveListsLive;
  CurveFree(list);
}

void CurveListFree(CurveList* list, CurveDataFn destroy) {
  if (!list) return;
  // The data is destroyed while the nodes still lead to it. A pointer stored in two nodes is
  // passed to destroy twice, so duplicates need care here.
  if (destroy)
    for (CurveListNode* n = list->m_pHead; n; n = n->m_pNext) destroy(n->m_pData);
  CurveListDelete(list);
}

CurveList* CurveListClear(CurveList* list) {
  if (!list) return nullptr;
  CurveListNode* n = list->m_pHead;
  while (n) {
    // The next pointer has to be saved before FreeNode releases the memory that holds it.
    CurveListNode* next = n->m_pNext;
    FreeNode(n);
    n = next;
  }
  list->m_pHead = list->m_pTail = nullptr;
  list->m_nCount = 0;
  return list;
}

// The list and node caches are never filled, so a reset only has the
// counter to clear.
void CurveListReset() { g_nCurveListsLive = 0; }

CurveListNode* CurveListHead(const CurveList* list) { return list ? list->m_pHead : nullptr; }
CurveListNode* CurveListTail(const CurveList* list) { return list ? list->m_pTail : nullptr; }
CurveListNode* CurveListSecond(const CurveList* list) {
  return list && list->m_pHead ? list->m_pHead->m_pNext : nullptr;
}
void* CurveListFirstData(const CurveList* list) {
  return list && list->m_pHead ? list->m_pHead->m_pData : nullptr;
}
void* CurveListLastData(const CurveList* list) {
  return list && list->m_pTail ? list->m_pTail->m_pData : nullptr;
}
int CurveListCount(const CurveList* list) { return list ? list->m_nCount : 0; }
CurveListNode* CurveNodeNext(const CurveListNode* node) { return node ? node->m_pNext : nullptr; }
CurveListNode* CurveNodePrev(const CurveListNode* node) { return node ? node->m_pPrev : nullptr; }
void* CurveNodeData(const CurveListNode* node) { return node ? node->m_pData : nullptr; }

// Wraps from the tail to the head. A one-node list gives the same node back, so a loop needs its
// own stop condition; a null node starts at the head.
CurveListNode* CurveNodeNextCyclic(const CurveListNode* node, const CurveList* list) {
  if (node && node->m_pNext) return node->m_pNext;
  return CurveListHead(list);
}

CurveListNode* CurveNodePrevCyclic(const CurveListNode* node, const CurveList* list) {
  if (node && node->m_pPrev) return node->m_pPrev;
  return CurveListTail(list);
}

CurveListNode* CurveListAppend(CurveList* list, void* data) {
  if (!list) return nullptr;
  // The tail of an empty list is null, which InsertAfter reads as "at the head"; for an empty list
  // that is the same place.
  return CurveListInsertAfter(list, list->m_pTail, data);
}

CurveListNode* CurveListInsertAfter(CurveList* list, CurveListNode* node, void* data) {
  if (!list) return nullptr;
  CurveListNode* n = NewNode(data);
  if (!n) return nullptr;
  LinkAfter(list, node, n);
  return n;
}

CurveListNode* CurveListInsertBefore(CurveList* list, CurveListNode* node, void* data) {
  if (!list) return nullptr;
  // A null node means the end here but the head in CurveListInsertAfter: before nothing is last,
  // after nothing is first.
  if (!node) return CurveListAppend(list, data);
  CurveListNode* n = NewNode(data);
  if (!n) return nullptr;
  // When node is the head its m_pPrev is null, and LinkAfter then makes the new node the head.
  LinkAfter(list, node->m_pPrev, n);
  return n;
}

CurveListNode* CurveListAdd(CurveList* list, void* data, bool atHead) {
  return atHead ? CurveListInsertAfter(list, nullptr, data) : CurveListAppend(list, data);
}

void CurveListRemoveNode(CurveList* list, CurveListNode* node) {
  if (!list || !node || list->m_nCount <= 0) return;
  Unlink(list, node);
  FreeNode(node);
}

void CurveListRemoveHead(CurveList* list) {
  if (list) CurveListRemoveNode(list, list->m_pHead);
}

void CurveListRemoveTail(CurveList* list) {
  if (list) CurveListRemoveNode(list, list->m_pTail);
}

int CurveListRemoveData(CurveList* list, void* data) {
  // Only the first node holding the pointer is removed; later duplicates stay.
  CurveListNode* n = CurveListFind(list, data);
  if (!n) return 0;
  CurveListRemoveNode(list, n);
  return 1;
}

int CurveListDestroyData(CurveList* list, void* data, CurveDataFn destroy) {
  CurveListNode* n = CurveListFind(list, data);
  // Runs whether or not the list holds the pointer, so a result of 0 means that no node was
  // removed, not that the data survived.
  if (destroy) destroy(data);
  if (!n) return 0;
  CurveListRemoveNode(list, n);
  return 1;
}

void CurveListMoveToFront(CurveList* list, CurveListNode* node) {
  if (!list || !node || list->m_pHead == node) return;
  // The node is relinked rather than recreated, so pointers to it stay valid and the count drops
  // by one and comes back.
  Unlink(list, node);
  LinkAfter(list, nullptr, node);
}

void CurveListMoveToBack(CurveList* list, CurveListNode* node) {
  if (!list || !node || list->m_pTail == node) return;
  Unlink(list, node);
  LinkAfter(list, list->m_pTail, node);
}

CurveListNode* CurveListFind(const CurveList* list, const void* data) {
  for (CurveListNode* n = CurveListHead(list); n; n = n->m_pNext)
    if (n->m_pData == data) return n;
  return nullptr;
}

// The out pointers receive the last match of each value, while the result depends on the earliest
// match of either. For the list a, b, a, outA is the third node and the result is true. It is
// false when neither is found, and a missing value gives a null out pointer.
bool CurveListFindPair(const CurveList* list, const void* a, const void* b,
                       CurveListNode** outA, CurveListNode** outB) {
  CurveListNode* lastA = nullptr;
  CurveListNode* lastB = nullptr;
  bool aFirst = false;
  bool decided = false;
  for (CurveListNode* n = CurveListHead(list); n; n = n->m_pNext) {
    if (n->m_pData == a) {
      lastA = n;
      if (!decided) { aFirst = true; decided = true; }
    }
    if (n->m_pData == b) {
      lastB = n;
      if (!decided) { aFirst = false; decided = true; }
    }
  }
  if (outA) *outA = lastA;
  if (outB) *outB = lastB;
  return aFirst;
}

void* CurveListForEach(CurveList* list, CurveDataFn fn) {
  if (!list || !fn) return nullptr;
  // The next link is read after the callback returns, so fn must not remove the node being
  // visited.
  for (CurveListNode* n = list->m_pHead; n; n = n->m_pNext) fn(n->m_pData);
  return nullptr;
}

void* CurveListForEachArg(CurveList* list, CurveDataArgFn fn, int user) {
  if (!list || !fn) return nullptr;
  for (CurveListNode* n = list->m_pHead; n; n = n->m_pNext) fn(n->m_pData, user);
  return nullptr;
}

// An empty or null list gives true, as no item fails the test.
bool CurveListAll(const CurveList* list, CurvePredicate pred) {
  for (CurveListNode* n = CurveListHead(list); n; n = n->m_pNext)
    if (!pred(n->m_pData)) return false;
  return true;
}

CurveList* CurveListFilter(const CurveList* list, CurvePredicateArg pred, int user,
                           CurveList* into) {
  CurveList* out = into ? into : CurveListNew();
  if (!out) return nullptr;
  int added = 0;
  for (CurveListNode* n = CurveListHead(list); n; n = n->m_pNext) {
    if (!pred(n->m_pData, user)) continue;
    // The new node shares the data pointer with the source list, so the data must not be destroyed
    // through both lists.
    if (!CurveListAppend(out, n->m_pData)) {
      DropTail(out, added);
      if (out->m_nCount == 0) CurveListDelete(out);
      return nullptr;
    }
    ++added;
  }
  if (out->m_nCount == 0) {
    CurveListDelete(out);
    return nullptr;
  }
  return out;
}

// With `into` given, the items are added after those it already holds. A null source gives null
// even then, so the result should not overwrite the caller's only pointer to `into`.
CurveList* CurveListCopy(const CurveList* list, CurveList* into) {
  if (!list) return nullptr;
  CurveList* out = into ? into : CurveListNew();
  if (!out) return nullptr;
  if (!CurveListAppendAll(out, list)) {
    if (!into) CurveListDelete(out);
    return nullptr;
  }
  return out;
}

CurveList* CurveListAppendAll(CurveList* list, const CurveList* other) {
  if (!list) return nullptr;
  if (!other) return list;
  // Count first: appending a list to itself must stop at its old tail.
  int n = other->m_nCount;
  int added = 0;
  CurveListNode* node = other->m_pHead;
  // Appending x, y to itself takes n = 2 and ends as x, y, x, y; without the fixed count the walk
  // would keep reaching nodes it had just added.
  for (int i = 0; i < n && node; ++i, node = node->m_pNext) {
    if (!CurveListAppend(list, node->m_pData)) {
      // Removes exactly the nodes added by this call, which are the last ones, so the earlier
      // contents remain.
      DropTail(list, added);
      return nullptr;
    }
    ++added;
  }
  return list;
}

// Moves the nodes themselves in constant time, with no allocation that could fail. The other list
// ends empty but still exists, and its owner still has to delete it.
CurveList* CurveListSplice(CurveList* list, CurveList* other) {
  if (!list) return nullptr;
  if (!other || other == list || other->m_nCount == 0) return list;
  if (!list->m_pHead) {
    list->m_pHead = other->m_pHead;
  } else {
    list->m_pTail->m_pNext = other->m_pHead;
    other->m_pHead->m_pPrev = list->m_pTail;
  }
  // Has to follow the branch above, which uses the old tail as the joining point.
  list->m_pTail = other->m_pTail;
  list->m_nCount += other->m_nCount;
  other->m_pHead = other->m_pTail = nullptr;
  other->m_nCount = 0;
  return list;
}

// Trades the contents and leaves the links alone, so a node pointer kept elsewhere now leads to
// the other item.
void CurveNodeSwapData(CurveListNode* a, CurveListNode* b) {
  if (!a || !b) return;
  void* t = a->m_pData;
  a->m_pData = b->m_pData;
  b->m_pData = t;
}
