// The object lists: order, stable positions, removal while walking, the
// move between owning lists and lookups in long reference lists.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "document/beam.h"
#include "document/beamlist.h"

namespace vorplex {
namespace {

// Reads the list as layer numbers, which the parameterized tests use as object identities. GetNext
// returns the object at pos and moves pos on, so the loop needs no step of its own and ends when
// pos turns null.
std::vector<int> Layers(const BeamList& l) {
  std::vector<int> out;
  for (POSITION pos = l.GetHeadPosition(); pos;) out.push_back(l.GetNext(pos)->m_nLayer);
  return out;
}

std::vector<int> LayersBackward(const BeamList& l) {
  std::vector<int> out;
  for (POSITION pos = l.GetTailPosition(); pos;) out.push_back(l.GetPrev(pos)->m_nLayer);
  return out;
}

// Runs each TEST_P once per list kind. The fixture holds the objects through unique_ptr, so even a
// kOwning list must not delete them; each list is local to a test body and is gone before beams_.
class BeamListTest : public ::testing::TestWithParam<BeamList::Kind> {
 protected:
  void SetUp() override {
    for (int i = 0; i < 40; ++i) {
      beams_.push_back(std::make_unique<COrvaneBeam>(1, 1));
      // Layer equals index, so an expected {1, 2, 4} means B(1), B(2), B(4).
      beams_.back()->m_nLayer = i;
    }
  }
  void TearDown() override {}  // the lists go before the objects
  COrvaneBeam* B(int i) { return beams_[static_cast<size_t>(i)].get(); }
  std::vector<std::unique_ptr<COrvaneBeam>> beams_;
};

TEST_P(BeamListTest, KeepsOrderAndRemovesWhileWalking) {
  BeamList list(GetParam());
  for (int i = 0; i < 10; ++i) list.AddTail(B(i));
  EXPECT_EQ(list.GetCount(), 10);
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    // pos already stands on the following object when p is removed, so the walk survives the
    // removal. Layers 0, 3, 6 and 9 go.
    COrvaneBeam* p = list.GetNext(pos);
    if (p->m_nLayer % 3 == 0) {
      EXPECT_TRUE(list.Remove(p));
    }
  }
  EXPECT_EQ(Layers(list), (std::vector<int>{1, 2, 4, 5, 7, 8}));
  EXPECT_EQ(LayersBackward(list), (std::vector<int>{8, 7, 5, 4, 2, 1}));
  // B(0) left during the walk, so a second removal reports false.
  EXPECT_FALSE(list.Remove(B(0)));
  list.AddHead(B(0));
  list.InsertAfter(list.Find(B(2)), B(3));
  list.InsertBefore(list.Find(B(1)), B(9));
  EXPECT_EQ(Layers(list), (std::vector<int>{0, 9, 1, 2, 3, 4, 5, 7, 8}));
  EXPECT_EQ(list.RemoveHead(), B(0));
  EXPECT_EQ(list.RemoveTail(), B(8));
  EXPECT_EQ(list.GetHead(), B(9));
  EXPECT_EQ(list.GetTail(), B(7));
  // The list is 9, 1, 2, 3, 4, 5, 7 here; 1, 2 and 3 match, and the count of removed objects comes
  // back.
  EXPECT_EQ(list.RemoveIf([](COrvaneBeam* p) { return p->m_nLayer < 4; }), 3);
  EXPECT_EQ(Layers(list), (std::vector<int>{9, 4, 5, 7}));
  list.RemoveAll();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
  EXPECT_EQ(list.RemoveHead(), nullptr);
}

TEST_P(BeamListTest, FindsInLongLists) {
  BeamList list(GetParam());
  for (int i = 0; i < 40; ++i) list.AddTail(B(i));
  for (int i = 0; i < 40; i += 2) EXPECT_TRUE(list.Remove(B(i)));
  for (int i = 0; i < 40; ++i) EXPECT_EQ(list.Contains(B(i)), i % 2 == 1) << i;
  // An object removed earlier must be found again once re-added: 20 odd layers plus this one make
  // 21.
  list.AddTail(B(0));
  EXPECT_TRUE(list.Contains(B(0)));
  EXPECT_EQ(list.GetAt(list.Find(B(0))), B(0));
  EXPECT_EQ(list.GetCount(), 21);
  int n = 0;
  // Iteration must agree with GetCount and yield no null for the removed entries.
  for (COrvaneBeam* p : list) n += p != nullptr;
  EXPECT_EQ(n, 21);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BeamListTest, ::testing::Values(BeamList::kOwning, BeamList::kReference));

TEST(BeamList, AnObjectStandsInOneOwningListOnly) {
  // Declared before the lists, so the lists are destroyed first.
  COrvaneBeam a(1, 1), b(1, 1);
  BeamList live(BeamList::kOwning), undo(BeamList::kOwning), refs;
  live.AddTail(&a);
  live.AddTail(&b);
  refs.AddTail(&a);
  undo.AddTail(&a);  // moves
  EXPECT_FALSE(live.Contains(&a));
  EXPECT_TRUE(undo.Contains(&a));
  EXPECT_EQ(live.GetCount(), 1);
  EXPECT_TRUE(refs.Contains(&a));
  live.AddTail(&b);  // already there: goes to the tail, once
  EXPECT_EQ(live.GetCount(), 1);
  live.AddTail(undo);  // owning to owning: the objects move
  EXPECT_TRUE(undo.IsEmpty());
  EXPECT_EQ(live.GetCount(), 2);
}

TEST(BeamList, ReferenceListsMayHoldAnObjectTwice) {
  COrvaneBeam a(1, 1), b(1, 1);
  a.m_nLayer = 1;
  b.m_nLayer = 2;
  BeamList refs;
  for (int i = 0; i < 20; ++i) refs.AddTail(&b);
  refs.AddTail(&a);
  refs.AddTail(&a);
  EXPECT_EQ(refs.GetCount(), 22);
  // Takes out one occurrence per call: 22 entries become 21, then 20.
  EXPECT_TRUE(refs.Remove(&a));
  EXPECT_TRUE(refs.Contains(&a));
  EXPECT_TRUE(refs.Remove(&a));
  EXPECT_FALSE(refs.Contains(&a));
  EXPECT_EQ(refs.GetCount(), 20);
}

TEST(BeamList, ADeletedObjectLeavesItsOwningList) {
  BeamList live(BeamList::kOwning);
  auto* a = new COrvaneBeam(1, 1);
  COrvaneBeam b(1, 1);
  live.AddTail(a);
  live.AddTail(&b);
  // The object's destruction must unlink it from live, leaving b as head.
  delete a;
  EXPECT_EQ(live.GetCount(), 1);
  EXPECT_EQ(live.GetHead(), &b);
}

}  // namespace
}  // namespace vorplex
