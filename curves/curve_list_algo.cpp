// The whole-list algorithms of curve lists: reversing and rotating,
// sorting and merging, nearest-neighbour order, copies and range moves.
#include "curves/curve_list.h"

// Reorders, merges, copies and cuts whole curve lists. Reversing, rotating and merging relink the
// existing nodes, while sorting and nearest-neighbour ordering exchange data pointers between
// nodes that stay in place, so a saved node pointer may afterwards lead to different data. Copies
// and range moves build new nodes through CurveListAppend and undo their work if that fails. The
// ordering callbacks answer whether the first item may stand before the second.
CurveList* CurveListReverse(CurveList* list) {
  if (!list || list->m_nCount < 2) return list;
  CurveListNode* n = list->m_pHead;
  while (n) {
    CurveListNode* next = n->m_pNext;
    n->m_pNext = n->m_pPrev;
    n->m_pPrev = next;
    n = next;
  }
  CurveListNode* head = list->m_pHead;
  list->m_pHead = list->m_pTail;
  list->m_pTail = head;
  return list;
}

// The node must belong to the list. Rotating A B C D to C gives C D A B with B as the tail; the
// count does not change.
CurveList* CurveListRotateTo(CurveList* list, CurveListNode* node) {
  if (!list || !node) return nullptr;
  if (list->m_pHead == node) return list;
  // Close the ring, then cut it before the node.
  list->m_pTail->m_pNext = list->m_pHead;
  list->m_pHead->m_pPrev = list->m_pTail;
  // The new tail is read from node->m_pPrev, so this must come before that link is cleared.
  list->m_pTail = node->m_pPrev;
  list->m_pHead = node;
  list->m_pTail->m_pNext = nullptr;
  node->m_pPrev = nullptr;
  return list;
}

namespace {
template <typename Test>
CurveList* BubbleSort(CurveList* list, Test test) {
  if (!list) return nullptr;
  // Each full pass carries one more item to its final place at the end, so m_nCount - 1 passes are
  // enough.
  for (int pass = 0; pass < list->m_nCount - 1; ++pass) {
    bool swapped = false;
    for (CurveListNode* n = list->m_pHead; n && n->m_pNext; n = n->m_pNext) {
      // The test should give true for equal items; otherwise ties are swapped on every pass and
      // the early exit is not reached.
      if (!test(n->m_pData, n->m_pNext->m_pData)) {
        CurveNodeSwapData(n, n->m_pNext);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
  return list;
}
}  // namespace

CurveList* CurveListBubbleSort(CurveList* list, CurveInOrder inOrder) {
  return BubbleSort(list, [inOrder](void* a, void* b) { return inOrder(a, b); });
}

CurveList* CurveListBubbleSortWith(CurveList* list, CurveInOrderArg inOrder, int user) {
  return BubbleSort(list, [inOrder, user](void* a, void* b) { return inOrder(a, b, user); });
}

CurveListNode* CurveListInsertSorted(CurveList* list, void* data, CurveInOrder inOrder) {
  if (!list) return nullptr;
  // Data that belongs strictly before the head becomes the new head, so a
  // sorted list stays sorted.
  if (list->m_pHead && inOrder(data, list->m_pHead->m_pData) &&
      !inOrder(list->m_pHead->m_pData, data))
    return CurveListInsertAfter(list, nullptr, data);
  // Expects a sorted list and a callback that is true on ties. Inserting 7 into 1, 5, 9 fails at 1
  // because 7 may not precede 5, then succeeds at 5, between 1 and 9, and gives 1, 5, 7, 9.
  for (CurveListNode* p = list->m_pHead; p; p = p->m_pNext) {
    bool afterPrev = !p->m_pPrev || inOrder(p->m_pPrev->m_pData, data);
    bool beforeNext = !p->m_pNext || inOrder(data, p->m_pNext->m_pData);
    if (afterPrev && beforeNext) return CurveListInsertAfter(list, p, data);
  }
  // An empty list ends up here, as the loop has no node to test.
  return CurveListAppend(list, data);
}

// Both lists must already be sorted by the same callback. Merging 2, 3, 10 into 1, 4, 9 links 2, 3
// before 4 as one block, then hangs 10 on the end. If the callback is true on ties, items from the
// other list land ahead of their equals.
CurveList* CurveListMergeSorted(CurveList* list, CurveList* other, CurveInOrder inOrder) {
  if (!list || !other || other == list || other->m_nCount == 0) return list;
  CurveListNode* p = list->m_pHead;
  CurveListNode* q = other->m_pHead;
  int added = other->m_nCount;
  while (p && q) {
    if (!inOrder(q->m_pData, p->m_pData)) {
      p = p->m_pNext;
      continue;
    }
    // The run of B nodes that belong before p is linked in as one block.
    CurveListNode* first = q;
    CurveListNode* last = q;
    while (last->m_pNext && inOrder(last->m_pNext->m_pData, p->m_pData)) last = last->m_pNext;
    q = last->m_pNext;
    CurveListNode* before = p->m_pPrev;
    first->m_pPrev = before;
    if (before) before->m_pNext = first;
    else list->m_pHead = first;
    last->m_pNext = p;
    p->m_pPrev = last;
  }
  // Whatever remains belongs after the old tail, and this also covers an empty first list. If
  // nothing remains, the last block went in before some p, so the tail is still right.
  if (q) {
    q->m_pPrev = list->m_pTail;
    if (list->m_pTail) list->m_pTail->m_pNext = q;
    else list->m_pHead = q;
    list->m_pTail = other->m_pTail;
  }
  list->m_nCount += added;
  // The other list's nodes now belong to the first; leave it empty so that
  // deleting it later cannot free them twice.
  other->m_pHead = other->m_pTail = nullptr;
  other->m_nCount = 0;
  return list;
}

void CurveListMoveNearestFirst(CurveList* list, CurveListNode* start, CurveDistanceFn dist,
                               void* reference) {
  if (!list || !reference) return;
  CurveListNode* s = start ? start : list->m_pHead;
  if (!s) return;
  CurveListNode* best = nullptr;
  double bestDist = 0.0;
  for (CurveListNode* n = s; n; n = n->m_pNext) {
    double d = dist(reference, n->m_pData);
    // The strict comparison keeps the earliest of equally near items.
    if (!best || d < bestDist) {
      best = n;
      bestDist = d;
    }
  }
  CurveNodeSwapData(s, best);
}

CurveListNode* CurveListNearestAfter(CurveList* list, CurveListNode* node, CurveDistanceFn dist) {
  if (!list) return nullptr;
  CurveListNode* p = node ? node : list->m_pHead;
  if (!p) return nullptr;
  CurveListNode* best = nullptr;
  double bestDist = 0.0;
  // Nodes before p are ignored, which lets CurveListNearestOrder leave its finished part alone.
  // The result is null when p is the tail.
  for (CurveListNode* n = p->m_pNext; n; n = n->m_pNext) {
    double d = dist(p->m_pData, n->m_pData);
    if (!best || d < bestDist) {
      best = n;
      bestDist = d;
    }
  }
  return best;
}

CurveList* CurveListNearestOrder(CurveList* list, CurveListNode* start, CurveDistanceFn dist,
                                 void* reference) {
  if (!list) return nullptr;
  CurveListMoveNearestFirst(list, start, dist, reference);
  if (list->m_nCount <= 2) return list;
  for (CurveListNode* p = start; p; p = p->m_pNext) {
    // Greedy step: the nearest remaining item is swapped into the next place. Positions 0, 9, 2, 5
    // become 0, 2, 9, 5 and then 0, 2, 5, 9. Each choice is local, so the total path need not be
    // the shortest.
    CurveListNode* q = CurveListNearestAfter(list, p, dist);
    if (q) CurveNodeSwapData(q, p->m_pNext);
  }
  return list;
}

CurveList* CurveListShallowCopy(const CurveList* list) {
  if (!list) return nullptr;
  return CurveListCopy(list, nullptr);
}

CurveList* CurveListDeepCopy(const CurveList* list, CurveCopyFn copy, CurveDataFn destroy) {
  if (!list) return nullptr;
  CurveList* out = CurveListNew();
  if (!out) return nullptr;
  for (CurveListNode* n = list->m_pHead; n; n = n->m_pNext) {
    void* c = copy(n->m_pData);
    if (!c || !CurveListAppend(out, c)) {
      // This copy is not in the list yet, so CurveListFree would miss it; the earlier copies are
      // destroyed by that call.
      if (c && destroy) destroy(c);
      CurveListFree(out, destroy);
      return nullptr;
    }
  }
  return out;
}

void CurveListRemoveRange(CurveList* list, CurveListNode* from, CurveListNode* to) {
  CurveListDestroyRange(list, from, to, nullptr);
}

// The range includes `from` and stops before `to`. A null `from` means the head and a null `to`
// runs through the tail; equal non-null ends remove nothing.
void CurveListDestroyRange(CurveList* list, CurveListNode* from, CurveListNode* to,
                           CurveDataFn destroy) {
  if (!list) return;
  CurveListNode* n = from ? from : list->m_pHead;
  while (n && n != to) {
    CurveListNode* next = n->m_pNext;
    if (destroy) destroy(n->m_pData);
    CurveListRemoveNode(list, n);
    n = next;
  }
}

// Moving from B to D in A B C D leaves A D and appends B, C to the result. The data pointers move
// into new nodes, so node pointers into the moved range become invalid.
CurveList* CurveListMoveRange(CurveList* list, CurveListNode* from, CurveListNode* to,
                              CurveList* other) {
  if (!list) return other;
  CurveList* out = other ? other : CurveListNew();
  if (!out) return nullptr;
  int added = 0;
  CurveListNode* first = from ? from : list->m_pHead;
  for (CurveListNode* n = first; n && n != to; n = n->m_pNext) {
    if (!CurveListAppend(out, n->m_pData)) {
      // Takes back only this call's nodes, so items already in `other` stay.
      for (int i = 0; i < added; ++i) CurveListRemoveTail(out);
      if (!other) CurveListDelete(out);
      return nullptr;
    }
    ++added;
  }
  // The source is cut only after every append has succeeded, which keeps it whole on failure.
  CurveListRemoveRange(list, first, to);
  return out;
}
