// Curve lists: doubly linked lists of data pointers that the list does not
// own, and the whole-list algorithms over them.
#pragma once

#include "curves/curve_base.h"

struct CurveListNode {
  CurveListNode* m_pPrev;
  CurveListNode* m_pNext;
  void* m_pData;  // not owned
};

struct CurveList {
  CurveListNode* m_pHead;
  CurveListNode* m_pTail;
  int32_t m_nCount;
};

using CurveDataFn = void (*)(void* data);
using CurveDataArgFn = void (*)(void* data, int user);
using CurvePredicate = bool (*)(void* data);
using CurvePredicateArg = bool (*)(void* data, int user);
using CurveInOrder = bool (*)(void* a, void* b);
using CurveInOrderArg = bool (*)(void* a, void* b, int user);
using CurveDistanceFn = double (*)(void* a, void* b);
using CurveCopyFn = void* (*)(void* data);

// Leak accounting: lists created and not deleted, nodes made and not freed.
extern int g_nCurveListsLive;
extern int g_nCurveNodesLive;

CurveList* CurveListNew();
void CurveListDelete(CurveList* list);
void CurveListFree(CurveList* list, CurveDataFn destroy);
CurveList* CurveListClear(CurveList* list);
void CurveListReset();

CurveListNode* CurveListHead(const CurveList* list);
CurveListNode* CurveListTail(const CurveList* list);
CurveListNode* CurveListSecond(const CurveList* list);
void* CurveListFirstData(const CurveList* list);
void* CurveListLastData(const CurveList* list);
int CurveListCount(const CurveList* list);
CurveListNode* CurveNodeNext(const CurveListNode* node);
CurveListNode* CurveNodePrev(const CurveListNode* node);
void* CurveNodeData(const CurveListNode* node);
CurveListNode* CurveNodeNextCyclic(const CurveListNode* node, const CurveList* list);
CurveListNode* CurveNodePrevCyclic(const CurveListNode* node, const CurveList* list);

CurveListNode* CurveListAppend(CurveList* list, void* data);
CurveListNode* CurveListInsertAfter(CurveList* list, CurveListNode* node, void* data);
CurveListNode* CurveListInsertBefore(CurveList* list, CurveListNode* node, void* data);
CurveListNode* CurveListAdd(CurveList* list, void* data, bool atHead);
void CurveListRemoveNode(CurveList* list, CurveListNode* node);
void CurveListRemoveHead(CurveList* list);
void CurveListRemoveTail(CurveList* list);
int CurveListRemoveData(CurveList* list, void* data);
int CurveListDestroyData(CurveList* list, void* data, CurveDataFn destroy);
void CurveListMoveToFront(CurveList* list, CurveListNode* node);
void CurveListMoveToBack(CurveList* list, CurveListNode* node);
CurveListNode* CurveListFind(const CurveList* list, const void* data);
bool CurveListFindPair(const CurveList* list, const void* a, const void* b,
                       CurveListNode** outA, CurveListNode** outB);
void* CurveListForEach(CurveList* list, CurveDataFn fn);
void* CurveListForEachArg(CurveList* list, CurveDataArgFn fn, int user);
bool CurveListAll(const CurveList* list, CurvePredicate pred);
// On an allocation failure the filter and the copies leave a list the
// caller passed as it was (a list they made themselves is deleted) and give
// null.
CurveList* CurveListFilter(const CurveList* list, CurvePredicateArg pred, int user,
                           CurveList* into);
CurveList* CurveListCopy(const CurveList* list, CurveList* into);
CurveList* CurveListAppendAll(CurveList* list, const CurveList* other);
CurveList* CurveListSplice(CurveList* list, CurveList* other);
void CurveNodeSwapData(CurveListNode* a, CurveListNode* b);

// Whole-list algorithms.
CurveList* CurveListReverse(CurveList* list);
CurveList* CurveListRotateTo(CurveList* list, CurveListNode* node);
CurveList* CurveListBubbleSort(CurveList* list, CurveInOrder inOrder);
CurveList* CurveListBubbleSortWith(CurveList* list, CurveInOrderArg inOrder, int user);
CurveListNode* CurveListInsertSorted(CurveList* list, void* data, CurveInOrder inOrder);
CurveList* CurveListMergeSorted(CurveList* list, CurveList* other, CurveInOrder inOrder);
CurveList* CurveListNearestOrder(CurveList* list, CurveListNode* start, CurveDistanceFn dist,
                                 void* reference);
void CurveListMoveNearestFirst(CurveList* list, CurveListNode* start, CurveDistanceFn dist,
                               void* reference);
CurveListNode* CurveListNearestAfter(CurveList* list, CurveListNode* node, CurveDistanceFn dist);
CurveList* CurveListShallowCopy(const CurveList* list);
// A copy callback that gives null counts as a failure; on any failure the
// copies made so far are passed to destroy (when given) and the result is null.
CurveList* CurveListDeepCopy(const CurveList* list, CurveCopyFn copy,
                             CurveDataFn destroy = nullptr);
void CurveListRemoveRange(CurveList* list, CurveListNode* from, CurveListNode* to);
void CurveListDestroyRange(CurveList* list, CurveListNode* from, CurveListNode* to,
                           CurveDataFn destroy);
// On an allocation failure nothing is moved and the result is null.
CurveList* CurveListMoveRange(CurveList* list, CurveListNode* from, CurveListNode* to,
                              CurveList* other);
