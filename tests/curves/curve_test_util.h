// Shared helpers of the curve library tests.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "curves/curves.h"
#include "platform/constants.h"

using vorplex::kPi;
using vorplex::kTwoPi;

// Checks that a test gives back every block it took from the library's
// allocator and leaves failure injection off.
class CurveMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CurveAllocFailAfter(-1);
    m_nLiveAtStart = CurveAllocLiveBlocks();
  }
  void TearDown() override {
    CurveAllocFailAfter(-1);
    EXPECT_EQ(CurveAllocLiveBlocks(), m_nLiveAtStart) << "library blocks leaked";
  }
  long m_nLiveAtStart = 0;
};

inline CurvePoint P(double x, double y) { return CurvePoint{x, y}; }

// Runs op with the n-th allocation failing, for n = 0, 1, ... until op
// succeeds without a failure; check(ok) is called after every run.
template <typename Op>
int ForEachAllocationFailure(Op op) {
  for (int n = 0; n < 1000; ++n) {
    long before = CurveAllocCalls();
    CurveAllocFailAfter(n);
    bool ok = op(n);
    CurveAllocFailAfter(-1);
    long used = CurveAllocCalls() - before;
    if (ok && used <= n) return n;  // ran to the end without hitting the failure
  }
  return -1;
}

// Data values kept in lists as pointers.
inline void* V(long i) { return reinterpret_cast<void*>(i); }
inline long I(void* p) { return reinterpret_cast<long>(p); }

inline std::vector<long> Values(const CurveList* list) {
  std::vector<long> out;
  for (CurveListNode* n = CurveListHead(list); n; n = CurveNodeNext(n)) out.push_back(I(CurveNodeData(n)));
  return out;
}

// Walks both directions and checks the list's invariants.
inline void ExpectListValid(const CurveList* list) {
  ASSERT_NE(list, nullptr);
  int count = 0;
  const CurveListNode* prev = nullptr;
  for (CurveListNode* n = list->m_pHead; n; n = n->m_pNext) {
    EXPECT_EQ(n->m_pPrev, prev);
    prev = n;
    ++count;
  }
  EXPECT_EQ(list->m_pTail, prev);
  EXPECT_EQ(list->m_nCount, count);
  EXPECT_EQ(list->m_pHead == nullptr, list->m_nCount == 0);
  EXPECT_EQ(list->m_pTail == nullptr, list->m_nCount == 0);
}

inline CurveList* MakeList(std::initializer_list<long> values) {
  CurveList* list = CurveListNew();
  for (long v : values) CurveListAppend(list, V(v));
  return list;
}
