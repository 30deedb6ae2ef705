// Curve lists: insertions and removals, moves, searches, splices, filters,
// copies, sorting, nearest order, ranges and allocation failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "curve_test_util.h"

namespace {

using CurveListTest = CurveMemoryTest;
using V_ = std::vector<long>;

TEST_F(CurveListTest, InsertAfterNullIntoEmptyMakesHeadAndTail) {
  CurveList* list = CurveListNew();
  // A null node makes InsertAfter put the data at the front. An empty list has no neighbour to
  // link to, so the new node must be set as head and as tail.
  CurveListNode* n = CurveListInsertAfter(list, nullptr, V(7));
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(CurveListHead(list), n);
  EXPECT_EQ(CurveListTail(list), n);
  EXPECT_EQ(CurveListCount(list), 1);
  ExpectListValid(list);
  CurveListDelete(list);
}

TEST_F(CurveListTest, InsertionsKeepOrderAndLinks) {
  CurveList* list = MakeList({2, 4});
  CurveListNode* four = CurveListTail(list);
  // The list goes from 2, 4 to 2, 3, 4 here, and each insertion below adds at one of the ends, so
  // the result reads 0 to 7 without a gap only if every link and end pointer was updated.
  CurveListInsertBefore(list, four, V(3));
  CurveListInsertAfter(list, nullptr, V(1));
  // The null node is mirrored between the two calls: InsertAfter with null adds at the front,
  // InsertBefore with null adds at the back.
  CurveListInsertBefore(list, nullptr, V(5));
  CurveListInsertAfter(list, CurveListTail(list), V(6));
  // The flag of CurveListAdd picks the end: true for the front, false for the back.
  CurveListAdd(list, V(0), true);
  CurveListAdd(list, V(7), false);
  EXPECT_EQ(Values(list), (V_{0, 1, 2, 3, 4, 5, 6, 7}));
  ExpectListValid(list);
  EXPECT_EQ(I(CurveNodeData(CurveListSecond(list))), 1);
  EXPECT_EQ(I(CurveListFirstData(list)), 0);
  EXPECT_EQ(I(CurveListLastData(list)), 7);
  // The cyclic steps wrap around at the ends, which is why they need the list as well as the node.
  EXPECT_EQ(CurveNodeNextCyclic(CurveListTail(list), list), CurveListHead(list));
  EXPECT_EQ(CurveNodePrevCyclic(CurveListHead(list), list), CurveListTail(list));
  CurveListDelete(list);
}

TEST_F(CurveListTest, NullListAndNodeQueries) {
  EXPECT_EQ(CurveListHead(nullptr), nullptr);
  EXPECT_EQ(CurveListTail(nullptr), nullptr);
  EXPECT_EQ(CurveListSecond(nullptr), nullptr);
  EXPECT_EQ(CurveListFirstData(nullptr), nullptr);
  EXPECT_EQ(CurveListCount(nullptr), 0);
  EXPECT_EQ(CurveNodeNext(nullptr), nullptr);
  EXPECT_EQ(CurveNodePrev(nullptr), nullptr);
  EXPECT_EQ(CurveNodeData(nullptr), nullptr);
  // A test over no elements holds, even with a predicate that rejects everything.
  EXPECT_TRUE(CurveListAll(nullptr, [](void*) { return false; }));
  // These calls have no result to compare; the test passes when they return without touching the
  // null list.
  CurveListRemoveNode(nullptr, nullptr);
  CurveListRemoveHead(nullptr);
  CurveListDelete(nullptr);
  CurveListFree(nullptr, CurveFree);
  CurveList* one = MakeList({1});
  EXPECT_EQ(CurveListSecond(one), nullptr);
  CurveListDelete(one);
}

TEST_F(CurveListTest, RemovingTheOnlyNodeEmptiesTheList) {
  CurveList* list = MakeList({9});
  CurveListRemoveNode(list, CurveListHead(list));
  EXPECT_EQ(list->m_pHead, nullptr);
  EXPECT_EQ(list->m_pTail, nullptr);
  EXPECT_EQ(list->m_nCount, 0);
  // Removing from a list that is already empty must change nothing; the count has to stay at 0
  // instead of dropping to -1.
  CurveListRemoveHead(list);
  CurveListRemoveTail(list);
  EXPECT_EQ(list->m_nCount, 0);
  CurveListDelete(list);
}

TEST_F(CurveListTest, RemovalsByPositionAndData) {
  CurveList* list = MakeList({1, 2, 3, 2, 4});
  CurveListRemoveHead(list);
  CurveListRemoveTail(list);
  EXPECT_EQ(Values(list), (V_{2, 3, 2}));
  // Only the first match goes, so 2, 3, 2 becomes 3, 2. The return value is 1 when the data was
  // found and 0 when it was not.
  EXPECT_EQ(CurveListRemoveData(list, V(2)), 1);
  EXPECT_EQ(Values(list), (V_{3, 2}));
  EXPECT_EQ(CurveListRemoveData(list, V(8)), 0);
  ExpectListValid(list);
  CurveListDelete(list);
}

TEST_F(CurveListTest, DestroyDataCallsTheDestroyerAlsoWhenAbsent) {
  CurveList* list = CurveListNew();
  void* a = CurveAlloc(8);
  void* b = CurveAlloc(8);
  CurveListAppend(list, a);
  // The return value says whether the data was in the list, not whether the destroyer ran. Either
  // way the block is gone after the call, so the caller must not use or free it again.
  EXPECT_EQ(CurveListDestroyData(list, a, CurveFree), 1);
  EXPECT_EQ(CurveListCount(list), 0);
  EXPECT_EQ(CurveListDestroyData(list, b, CurveFree), 0);  // b is freed all the same
  CurveListDelete(list);
}

TEST_F(CurveListTest, MoveToFrontAndBack) {
  CurveList* list = MakeList({1, 2, 3});
  CurveListMoveToFront(list, CurveListTail(list));
  EXPECT_EQ(Values(list), (V_{3, 1, 2}));
  CurveListMoveToBack(list, CurveListHead(list));
  EXPECT_EQ(Values(list), (V_{1, 2, 3}));
  // The tail is already in place, so this move must leave the links as they are.
  CurveListMoveToBack(list, CurveListTail(list));
  EXPECT_EQ(Values(list), (V_{1, 2, 3}));
  ExpectListValid(list);
  CurveListDelete(list);
}

struct FindPairCase {
  std::vector<long> list;
  long a, b;
  // True when a is met before b or when only a is present; false when b comes first, when only b
  // is present and when neither is.
  bool result;
  int indexA, indexB;  // of the last nodes holding a and b, -1 for none
};

class FindPairTest : public CurveMemoryTest, public ::testing::WithParamInterface<FindPairCase> {};

// A null node is never matched, since the loop ends before it could be compared, so a missing node
// yields -1 as the cases expect.
int IndexOf(CurveList* list, CurveListNode* node) {
  int i = 0;
  for (CurveListNode* n = CurveListHead(list); n; n = CurveNodeNext(n), ++i)
    if (n == node) return i;
  return -1;
}

TEST_P(FindPairTest, WritesLastNodesAndTellsWhichCameFirst) {
  const FindPairCase& c = GetParam();
  CurveList* list = CurveListNew();
  for (long v : c.list) CurveListAppend(list, V(v));
  CurveListNode* na = reinterpret_cast<CurveListNode*>(1);
  CurveListNode* nb = reinterpret_cast<CurveListNode*>(1);
  EXPECT_EQ(CurveListFindPair(list, V(c.a), V(c.b), &na, &nb), c.result);
  EXPECT_EQ(IndexOf(list, na), c.indexA);
  EXPECT_EQ(IndexOf(list, nb), c.indexB);
  CurveListDelete(list);
}

// The repeated case 1, 3, 1, 3 pins down that later matches overwrite earlier ones: the nodes
// reported are at 2 and 3, not at 0 and 1.
INSTANTIATE_TEST_SUITE_P(Curve, FindPairTest,
                         ::testing::Values(FindPairCase{{1, 2, 3}, 1, 3, true, 0, 2},
                                           FindPairCase{{3, 2, 1}, 1, 3, false, 2, 0},
                                           FindPairCase{{5, 3, 6}, 1, 3, false, -1, 1},
                                           FindPairCase{{5, 1, 6}, 1, 3, true, 1, -1},
                                           FindPairCase{{1, 3, 1, 3}, 1, 3, true, 2, 3},
                                           FindPairCase{{}, 1, 3, false, -1, -1}));

TEST_F(CurveListTest, SpliceMovesAllNodesWithoutAllocating) {
  struct Case {
    std::vector<long> a, b, joined;
  };
  // An empty list on either side is a case of its own: with a empty, its head has to be taken over
  // from b, and with b empty, the tail of a must stay.
  for (const Case& c : {Case{{1, 2}, {3, 4}, {1, 2, 3, 4}}, Case{{}, {3, 4}, {3, 4}},
                        Case{{1, 2}, {}, {1, 2}}}) {
    CurveList* a = CurveListNew();
    CurveList* b = CurveListNew();
    for (long v : c.a) CurveListAppend(a, V(v));
    for (long v : c.b) CurveListAppend(b, V(v));
    // Read after both lists are filled, so that only allocations made by the splice itself would
    // show.
    long calls = CurveAllocCalls();
    EXPECT_EQ(CurveListSplice(a, b), a);
    EXPECT_EQ(CurveAllocCalls(), calls);
    EXPECT_EQ(Values(a), c.joined);
    ExpectListValid(a);
    ExpectListValid(b);
    // The emptied b outlives the splice and still belongs to the caller. It may hold no link to
    // the moved nodes, or deleting both lists would free them twice.
    EXPECT_EQ(b->m_nCount, 0);
    CurveListDelete(a);
    CurveListDelete(b);
  }
  CurveList* a = MakeList({1});
  EXPECT_EQ(CurveListSplice(a, nullptr), a);
  EXPECT_EQ(Values(a), (V_{1}));
  CurveListDelete(a);
}

// The second parameter is the user value that the filter hands to its predicate; this one has no
// use for it.
bool IsEven(void* d, int) { return I(d) % 2 == 0; }
bool Above(void* d, int user) { return I(d) > user; }

TEST_F(CurveListTest, FilterCollectsMatchesIntoNewOrGivenList) {
  CurveList* list = MakeList({1, 2, 3, 4, 5, 6});
  CurveList* even = CurveListFilter(list, IsEven, 0, nullptr);
  EXPECT_EQ(Values(even), (V_{2, 4, 6}));
  // Matches are added behind what the given list already holds, and duplicates stay: 5 and 6
  // follow 2, 4, 6. The returned pointer is the given list, so it is deleted once.
  CurveList* more = CurveListFilter(list, Above, 4, even);
  EXPECT_EQ(more, even);
  EXPECT_EQ(Values(even), (V_{2, 4, 6, 5, 6}));
  CurveListDelete(even);
  CurveListDelete(list);
}

TEST_F(CurveListTest, FilterThatMatchesNothingLeavesNoList) {
  CurveList* list = MakeList({1, 3, 5});
  int lists = g_nCurveListsLive;
  // No match gives null, not an empty list, so a caller has to check the result before using it.
  EXPECT_EQ(CurveListFilter(list, IsEven, 0, nullptr), nullptr);
  EXPECT_EQ(g_nCurveListsLive, lists);
  CurveList* given = CurveListNew();
  // The caller's pointer is dead after this call and must not be deleted again.
  EXPECT_EQ(CurveListFilter(list, IsEven, 0, given), nullptr);  // the given list is deleted
  EXPECT_EQ(g_nCurveListsLive, lists);
  CurveListDelete(list);
}

TEST_F(CurveListTest, FreeCallsTheDestroyerOncePerData) {
  CurveList* list = CurveListNew();
  for (int i = 0; i < 5; ++i) CurveListAppend(list, CurveAlloc(16));
  // Both counters are read after the list is filled, so the differences below are exactly this
  // list and its five nodes.
  int lists = g_nCurveListsLive;
  int nodes = g_nCurveNodesLive;
  CurveListFree(list, CurveFree);
  EXPECT_EQ(g_nCurveListsLive, lists - 1);
  EXPECT_EQ(g_nCurveNodesLive, nodes - 5);
}

TEST_F(CurveListTest, CopyAppendAllAndForEach) {
  CurveList* a = MakeList({1, 2, 3});
  CurveList* b = CurveListCopy(a, nullptr);
  EXPECT_EQ(Values(b), (V_{1, 2, 3}));
  // The walk has to end at the tail as it was before the call; one that ran on until null would
  // keep meeting the nodes it had just added.
  EXPECT_EQ(CurveListAppendAll(b, b), b);  // a list appended to itself doubles once
  EXPECT_EQ(Values(b), (V_{1, 2, 3, 1, 2, 3}));
  EXPECT_EQ(CurveListCopy(nullptr, nullptr), nullptr);
  // Static, so that the lambdas can reach it without a capture and still convert to plain function
  // pointers.
  static long sum;
  // Set apart from the declaration because a static is initialised once, and a repeated run of the
  // test would start from the old sum.
  sum = 0;
  CurveListForEach(b, [](void* d) { sum += I(d); });
  EXPECT_EQ(sum, 12);
  // The extra argument is passed to each call: 12 + 10 * (1 + 2 + 3) = 72.
  CurveListForEachArg(a, [](void* d, int k) { sum += k * I(d); }, 10);
  EXPECT_EQ(sum, 72);
  EXPECT_TRUE(CurveListAll(a, [](void* d) { return I(d) > 0; }));
  EXPECT_FALSE(CurveListAll(a, [](void* d) { return I(d) < 3; }));
  // The data trade places while the nodes stay where they are, so 1, 2, 3 reads 3, 2, 1.
  CurveNodeSwapData(CurveListHead(a), CurveListTail(a));
  EXPECT_EQ(Values(a), (V_{3, 2, 1}));
  CurveListDelete(a);
  CurveListDelete(b);
}

TEST_F(CurveListTest, ClearFreesNodesAndKeepsTheList) {
  CurveList* list = MakeList({1, 2, 3});
  int nodes = g_nCurveNodesLive;
  EXPECT_EQ(CurveListClear(list), list);
  EXPECT_EQ(g_nCurveNodesLive, nodes - 3);
  ExpectListValid(list);
  // Appending after the clear works only if head and tail were reset along with the count.
  CurveListAppend(list, V(4));
  EXPECT_EQ(Values(list), (V_{4}));
  CurveListDelete(list);
}

// ---------------------------------------------------------------------------
// Whole-list algorithms.

bool LessEq(void* a, void* b) { return I(a) <= I(b); }
// The distance used by the nearest-order tests: the absolute difference, so the order of the
// arguments does not matter.
double Gap(void* a, void* b) { return std::labs(I(a) - I(b)); }

TEST_F(CurveListTest, ReverseAndRotate) {
  CurveList* one = MakeList({1});
  CurveListReverse(one);
  EXPECT_EQ(Values(one), (V_{1}));
  CurveList* abc = MakeList({1, 2, 3});
  CurveListReverse(abc);
  EXPECT_EQ(Values(abc), (V_{3, 2, 1}));
  ExpectListValid(abc);
  CurveList* abcd = MakeList({1, 2, 3, 4});
  // The third node, holding 3. Rotating makes it the head and moves the nodes before it, 1 and 2,
  // behind the old tail.
  CurveListNode* c = CurveNodeNext(CurveNodeNext(CurveListHead(abcd)));
  EXPECT_EQ(CurveListRotateTo(abcd, c), abcd);
  EXPECT_EQ(Values(abcd), (V_{3, 4, 1, 2}));
  ExpectListValid(abcd);
  // A null node is refused with a null result. The list keeps its order, as the comparison after
  // the next call shows, and rotating to the current head changes nothing either.
  EXPECT_EQ(CurveListRotateTo(abcd, nullptr), nullptr);
  CurveListRotateTo(abcd, CurveListHead(abcd));
  EXPECT_EQ(Values(abcd), (V_{3, 4, 1, 2}));
  CurveListDelete(one);
  CurveListDelete(abc);
  CurveListDelete(abcd);
}

// A global, since the comparison takes just the two data pointers and has no argument through
// which a counter could be passed.
int g_nTests = 0;
bool CountingLessEq(void* a, void* b) {
  // Counts calls so that the number of passes can be told from outside. Equal values count as
  // being in order, which lets a pass over duplicates end without a swap.
  ++g_nTests;
  return I(a) <= I(b);
}

TEST_F(CurveListTest, BubbleSortSortsAndStopsAfterACleanPass) {
  CurveList* sorted = MakeList({1, 2, 3, 4});
  g_nTests = 0;
  CurveListBubbleSort(sorted, CountingLessEq);
  EXPECT_EQ(g_nTests, 3);  // one pass over three neighbour pairs
  EXPECT_EQ(Values(sorted), (V_{1, 2, 3, 4}));
  CurveList* list = MakeList({5, 1, 4, 2, 3});
  CurveListNode* head = CurveListHead(list);
  // Sorting moves the data between the nodes. The head node held 5 before and holds 1 afterwards,
  // so a node pointer kept across a sort may lead to other data.
  CurveListBubbleSort(list, LessEq);
  EXPECT_EQ(Values(list), (V_{1, 2, 3, 4, 5}));
  EXPECT_EQ(CurveListHead(list), head);  // nodes are not relinked
  // The extra argument reaches the comparison as sign. With -1 the pair 5, 4 is in order because
  // -5 <= -4, which turns the result into a descending list.
  CurveListBubbleSortWith(list, [](void* a, void* b, int sign) { return sign * I(a) <= sign * I(b); },
                          -1);
  EXPECT_EQ(Values(list), (V_{5, 4, 3, 2, 1}));
  CurveListDelete(sorted);
  CurveListDelete(list);
}

TEST_F(CurveListTest, InsertSortedKeepsASortedListSorted) {
  CurveList* list = MakeList({2, 4, 6});
  // The values cover each position: 5 goes between 4 and 6, 0 becomes the new head, 7 the new
  // tail, and the second 4 is kept next to the first.
  for (long v : {5, 0, 7, 4, 3}) ASSERT_NE(CurveListInsertSorted(list, V(v), LessEq), nullptr);
  EXPECT_EQ(Values(list), (V_{0, 2, 3, 4, 4, 5, 6, 7}));
  ExpectListValid(list);
  CurveList* empty = CurveListNew();
  CurveListInsertSorted(empty, V(1), LessEq);
  EXPECT_EQ(Values(empty), (V_{1}));
  CurveListDelete(list);
  CurveListDelete(empty);
}

TEST_F(CurveListTest, MergeSortedRelinksTheOtherList) {
  struct Case {
    std::vector<long> a, b, merged;
  };
  // Both inputs must already be sorted. The cases are interleaved values, b wholly in front of a,
  // either list empty, and b reaching around the single node of a on both sides.
  for (const Case& c : {Case{{1, 4, 6}, {2, 3, 7}, {1, 2, 3, 4, 6, 7}},
                        Case{{3, 4}, {1, 2}, {1, 2, 3, 4}}, Case{{}, {1, 2}, {1, 2}},
                        Case{{1, 2}, {}, {1, 2}}, Case{{5}, {1, 9}, {1, 5, 9}}}) {
    CurveList* a = CurveListNew();
    CurveList* b = CurveListNew();
    for (long v : c.a) CurveListAppend(a, V(v));
    for (long v : c.b) CurveListAppend(b, V(v));
    long calls = CurveAllocCalls();
    CurveListMergeSorted(a, b, LessEq);
    EXPECT_EQ(CurveAllocCalls(), calls);
    EXPECT_EQ(Values(a), c.merged);
    // The stored count is compared on its own, since relinking nodes without adjusting it would
    // still give the right values.
    EXPECT_EQ(a->m_nCount, static_cast<int>(c.merged.size()));
    ExpectListValid(a);
    CurveListDelete(b);  // left empty, so this frees no node of a
    CurveListDelete(a);
  }
}

TEST_F(CurveListTest, NearestOrderBuildsAGreedyPath) {
  CurveList* list = MakeList({0, 10, 1, 2});
  // From 0 the nearest remaining value is 1, from 1 it is 2, and 10 is left for last.
  CurveListNearestOrder(list, CurveListHead(list), Gap, nullptr);
  EXPECT_EQ(Values(list), (V_{0, 1, 2, 10}));
  CurveList* withRef = MakeList({0, 10, 1, 2});
  // A reference value decides the first element in place of the start node: 10 is nearest to 9
  // with a gap of 1. The path then goes on from 10 to 2, 1 and 0.
  CurveListNearestOrder(withRef, CurveListHead(withRef), Gap, V(9));
  EXPECT_EQ(Values(withRef), (V_{10, 2, 1, 0}));
  CurveList* noStart = MakeList({0, 10, 1, 2});
  // With neither a start node nor a reference there is nothing to measure from, and the order
  // stays.
  CurveListNearestOrder(noStart, nullptr, Gap, nullptr);
  EXPECT_EQ(Values(noStart), (V_{0, 10, 1, 2}));
  // The list now reads 0, 1, 2, 10; a null node gives the value nearest to the head.
  EXPECT_EQ(I(CurveNodeData(CurveListNearestAfter(list, nullptr, Gap))), 1);
  CurveListDelete(list);
  CurveListDelete(withRef);
  CurveListDelete(noStart);
}

TEST_F(CurveListTest, MoveNearestFirstTakesTheFirstOfEqualMinima) {
  CurveList* list = MakeList({5, 3, 7, 3});
  CurveListMoveNearestFirst(list, nullptr, Gap, V(5));
  EXPECT_EQ(Values(list), (V_{5, 3, 7, 3}));
  // The search begins at the second node, so the leading 5 takes no part. Against 8 the gaps of 3,
  // 7, 3 are 5, 1, 5, and 7 comes to stand at the start of that part.
  CurveListMoveNearestFirst(list, CurveListSecond(list), Gap, V(8));
  EXPECT_EQ(Values(list), (V_{5, 7, 3, 3}));
  // Without a reference value nothing is moved.
  CurveListMoveNearestFirst(list, nullptr, Gap, nullptr);
  EXPECT_EQ(Values(list), (V_{5, 7, 3, 3}));
  CurveListDelete(list);
}

TEST_F(CurveListTest, RangesRemoveDestroyAndMove) {
  CurveList* list = MakeList({1, 2, 3, 4, 5});
  CurveListNode* second = CurveListSecond(list);
  // Ranges include their first node and exclude their end node, so equal ends describe an empty
  // range.
  CurveListRemoveRange(list, second, second);
  EXPECT_EQ(Values(list), (V_{1, 2, 3, 4, 5}));
  CurveListNode* fourth = CurveNodeNext(CurveNodeNext(second));
  // Removes 2 and 3; the end node 4 stays. The node in second is freed here, which is why the next
  // call looks up the second node afresh.
  CurveListRemoveRange(list, second, fourth);
  EXPECT_EQ(Values(list), (V_{1, 4, 5}));
  // A null end node means up to and including the tail, and a null target list makes the call
  // create one, which the caller then has to delete.
  CurveList* moved = CurveListMoveRange(list, CurveListSecond(list), nullptr, nullptr);
  EXPECT_EQ(Values(moved), (V_{4, 5}));
  EXPECT_EQ(Values(list), (V_{1}));
  ExpectListValid(list);
  ExpectListValid(moved);
  // Null at both ends covers the whole list.
  CurveListRemoveRange(list, nullptr, nullptr);
  EXPECT_EQ(CurveListCount(list), 0);

  CurveList* owned = CurveListNew();
  for (int i = 0; i < 3; ++i) CurveListAppend(owned, CurveAlloc(4));
  // A null first node starts at the head, and the tail is excluded as the end. Two blocks are
  // destroyed with their nodes; the third is left for the CurveListFree below.
  CurveListDestroyRange(owned, nullptr, CurveListTail(owned), CurveFree);
  EXPECT_EQ(CurveListCount(owned), 1);
  CurveListFree(owned, CurveFree);
  CurveListDelete(list);
  CurveListDelete(moved);
}

void* CopyBlock(void* d) {
  void* c = CurveAlloc(sizeof(long));
  // A failed allocation is passed on as null, so that the deep copy can notice it.
  if (c) *static_cast<long*>(c) = *static_cast<long*>(d);
  return c;
}

TEST_F(CurveListTest, ShallowAndDeepCopies) {
  long values[] = {4, 5, 6};
  CurveList* list = CurveListNew();
  // The nodes hold addresses of a local array, so this list and its shallow copy are released with
  // CurveListDelete. CurveListFree would hand stack memory to CurveFree.
  for (long& v : values) CurveListAppend(list, &v);
  CurveList* shallow = CurveListShallowCopy(list);
  EXPECT_EQ(CurveListFirstData(shallow), &values[0]);
  // The deep copy owns new blocks and is therefore released with CurveListFree. The destroyer
  // passed here lets a copy that fails halfway give back the blocks it has already made.
  CurveList* deep = CurveListDeepCopy(list, CopyBlock, CurveFree);
  ASSERT_EQ(CurveListCount(deep), 3);
  EXPECT_NE(CurveListFirstData(deep), &values[0]);
  EXPECT_EQ(*static_cast<long*>(CurveListLastData(deep)), 6);
  EXPECT_EQ(CurveListDeepCopy(nullptr, CopyBlock), nullptr);
  CurveListFree(deep, CurveFree);
  CurveListDelete(shallow);
  CurveListDelete(list);
}

// ---------------------------------------------------------------------------
// Allocation failures: every allocation of an operation is made to fail in
// turn; the operation reports the failure and leaves nothing behind.

TEST_F(CurveListTest, AllocationFailuresOfListOperationsLeakNothing) {
  CurveList* src = MakeList({1, 2, 3, 4});
  // The baseline is taken once src exists, so its own blocks are part of what must still be live
  // after every run.
  long live = CurveAllocLiveBlocks();
  struct Op {
    const char* name;
    // Returns false when an allocation failed. On both outcomes it has to release what it made and
    // leave src as it found it, because the same list serves the next run and the next operation.
    bool (*run)(CurveList* src);
  };
  const Op ops[] = {
      {"new", [](CurveList*) {
         CurveList* l = CurveListNew();
         if (!l) return false;
         CurveListDelete(l);
         return true;
       }},
      {"append", [](CurveList* s) {
         std::vector<long> before = Values(s);
         CurveListNode* n = CurveListAppend(s, V(9));
         if (!n) {
           EXPECT_EQ(Values(s), before);
           return false;
         }
         // Takes the 9 out again so that src is back at 1, 2, 3, 4.
         CurveListRemoveNode(s, n);
         return true;
       }},
      {"insert before", [](CurveList* s) {
         CurveListNode* n = CurveListInsertBefore(s, CurveListHead(s), V(9));
         if (!n) return false;
         CurveListRemoveNode(s, n);
         return true;
       }},
      {"copy", [](CurveList* s) {
         CurveList* c = CurveListCopy(s, nullptr);
         if (!c) return false;
         CurveListDelete(c);
         return true;
       }},
      {"copy into", [](CurveList* s) {
         CurveList* into = MakeList({7});
         // Building the target list allocates too, so the failure may strike here and leave no
         // list or one without its node. CurveListDelete accepts either.
         if (!into || CurveListCount(into) != 1) {
           CurveListDelete(into);
           return false;
         }
         CurveList* c = CurveListCopy(s, into);
         // A failed copy must also drop the nodes it had already added, bringing the target back
         // to 7 alone. The target stays with the caller in both cases and is deleted below.
         bool ok = c == into;
         if (!ok) {
           EXPECT_EQ(Values(into), (V_{7}));
         }
         CurveListDelete(into);
         return ok;
       }},
      {"filter", [](CurveList* s) {
         // Null would also mean that nothing matched, but src holds 2 and 4, so here it can only
         // come from a failed allocation.
         CurveList* c = CurveListFilter(s, IsEven, 0, nullptr);
         if (!c) return false;
         CurveListDelete(c);
         return true;
       }},
      {"shallow copy", [](CurveList* s) {
         CurveList* c = CurveListShallowCopy(s);
         if (!c) return false;
         CurveListDelete(c);
         return true;
       }},
      {"deep copy", [](CurveList* s) {
         long values[] = {1, 2, 3};
         CurveList* l = CurveListNew();
         if (!l) return false;
         for (long& v : values)
           if (!CurveListAppend(l, &v)) {
             CurveListDelete(l);
             return false;
           }
         (void)s;
         CurveList* c = CurveListDeepCopy(l, CopyBlock, CurveFree);
         // The copy has blocks of its own, so the source list can go before the result is checked,
         // which covers both outcomes with one call.
         CurveListDelete(l);
         if (!c) return false;
         CurveListFree(c, CurveFree);
         return true;
       }},
      {"move range", [](CurveList* s) {
         std::vector<long> before = Values(s);
         // Moves 2, 3 and 4 out and leaves 1. The new list has to be obtained before any node is
         // unlinked or the change undone, since a failure must show src unchanged.
         CurveList* m = CurveListMoveRange(s, CurveListSecond(s), nullptr, nullptr);
         if (!m) {
           EXPECT_EQ(Values(s), before);
           return false;
         }
         // Splicing puts the moved nodes back behind 1; m is empty afterwards but still has to be
         // deleted.
         CurveListSplice(s, m);
         CurveListDelete(m);
         CurveListBubbleSort(s, LessEq);
         return true;
       }},
  };
  for (const Op& op : ops) {
    int failures = ForEachAllocationFailure([&](int) {
      bool ok = op.run(src);
      // Checked after each run, failed or successful, so a leak is reported with the operation
      // that caused it.
      EXPECT_EQ(CurveAllocLiveBlocks(), live) << op.name;
      return ok;
    });
    // Guards the sweep itself: an operation in which no allocation failed would otherwise pass
    // without having tested anything.
    EXPECT_GE(failures, 1) << op.name << ": no allocation was ever made to fail";
    EXPECT_EQ(Values(src), (V_{1, 2, 3, 4})) << op.name;
  }
  CurveListDelete(src);
}

}  // namespace
