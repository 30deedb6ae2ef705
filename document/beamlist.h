// BeamList: an ordered list of COrvaneBeam pointers with stable positions.
//
// Two kinds share one interface:
// - an owning list (the document's object list and undo list) links its
//   objects through fields inside COrvaneBeam, so finding or removing an
//   object costs O(1) whatever the length.  An object is in at most one
//   owning list: adding it to another one takes it out of the first.
// - a reference list (every other list) holds pointers in nodes of its
//   own; an object may stand in it more than once.  Find and Remove use an
//   index that the list builds on first use, so they cost O(1) as well.
//
// Positions stay valid while other entries come and go; removing the entry
// at a position invalidates that position only.  The usual walk is
//   for (POSITION pos = list.GetHeadPosition(); pos;) { p = list.GetNext(pos); ... }
// and the entry just returned may be removed inside the loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace vorplex {

class COrvaneBeam;
using POSITION = void*;

// Told of every change of an owning list's membership (the document's
// spatial index follows its object list this way).
class BeamListObserver {
 public:
  virtual ~BeamListObserver() = default;
  // p now stands between prev and next (either may be null).
  virtual void OnLinked(COrvaneBeam* p, const COrvaneBeam* prev, const COrvaneBeam* next) = 0;
  virtual void OnUnlinked(COrvaneBeam* p) = 0;
  // Every entry left at once.
  virtual void OnCleared() = 0;
  // The rectangle of p, which stands in the list, changed in place.
  virtual void OnChanged(const COrvaneBeam* p) = 0;
};

class BeamList {
 public:
  enum Kind { kReference, kOwning };
  explicit BeamList(Kind kind = kReference);
  ~BeamList();
  BeamList(const BeamList&) = delete;
  BeamList& operator=(const BeamList&) = delete;

  bool IsOwning() const { return m_kind == kOwning; }
  // Owning lists: the observer told of every change (null: none).
  void SetObserver(BeamListObserver* pObserver) { m_pObserver = pObserver; }
  // Tells the observer of p's owning list that p's rectangle changed.
  static void NoteChanged(const COrvaneBeam* p);
  int GetCount() const { return m_nCount; }
  int GetSize() const { return m_nCount; }
  bool IsEmpty() const { return m_nCount == 0; }

  POSITION GetHeadPosition() const;
  POSITION GetTailPosition() const;
  // The entry at pos; pos moves to the next (previous) entry or null.
  COrvaneBeam* GetNext(POSITION& pos) const;
  COrvaneBeam* GetPrev(POSITION& pos) const;
  COrvaneBeam* GetAt(POSITION pos) const;
  COrvaneBeam* GetHead() const;  // null when empty
  COrvaneBeam* GetTail() const;

  POSITION AddTail(COrvaneBeam* p);
  POSITION AddHead(COrvaneBeam* p);
  // Appends every entry of another list (which is left as it is, unless
  // both are owning lists: then the objects move).
  void AddTail(const BeamList& other);
  POSITION InsertBefore(POSITION pos, COrvaneBeam* p);  // null pos: at the head
  POSITION InsertAfter(POSITION pos, COrvaneBeam* p);   // null pos: at the tail

  void RemoveAt(POSITION pos);
  COrvaneBeam* RemoveHead();  // null when empty
  COrvaneBeam* RemoveTail();
  // Removes the first entry holding p; false when there is none.
  bool Remove(const COrvaneBeam* p);
  // Empties the list; deletes nothing.
  void RemoveAll();

  // The position of the first entry holding p, or null.
  POSITION Find(const COrvaneBeam* p) const;
  bool Contains(const COrvaneBeam* p) const { return Find(p) != nullptr; }

  // Removes every entry for which pred(p) holds, in one pass.
  template <typename Pred>
  int RemoveIf(Pred pred) {
    int n = 0;
    for (POSITION pos = GetHeadPosition(); pos;) {
      POSITION at = pos;
      COrvaneBeam* p = GetNext(pos);
      if (pred(p)) {
        RemoveAt(at);
        ++n;
      }
    }
    return n;
  }

  // Range-for over the entries (do not remove entries inside such a loop).
  class const_iterator {
   public:
    const_iterator(const BeamList* l, POSITION pos) : m_list(l), m_pos(pos) {}
    COrvaneBeam* operator*() const { return m_list->GetAt(m_pos); }
    const_iterator& operator++() {
      m_list->GetNext(m_pos);
      return *this;
    }
    bool operator!=(const const_iterator& o) const { return m_pos != o.m_pos; }
    bool operator==(const const_iterator& o) const { return m_pos == o.m_pos; }

   private:
    const BeamList* m_list;
    POSITION m_pos;
  };
  const_iterator begin() const { return const_iterator(this, GetHeadPosition()); }
  const_iterator end() const { return const_iterator(this, nullptr); }

 private:
  struct Node {
    COrvaneBeam* p;
    Node* prev;
    Node* next;
  };
  void LinkOwned(COrvaneBeam* p, COrvaneBeam* before);
  void UnlinkOwned(COrvaneBeam* p);
  Node* LinkNode(COrvaneBeam* p, Node* before);
  void UnlinkNode(Node* n);
  void BuildIndex() const;
  // Owning lists are known by a small number, which the objects keep
  // instead of a pointer.
  static BeamList* OwnerOf(uint32_t id);
  friend class COrvaneBeam;

  Kind m_kind;
  uint32_t m_nId = 0;  // owning lists: 1 and up
  BeamListObserver* m_pObserver = nullptr;
  int m_nCount = 0;
  // Owning list.
  COrvaneBeam* m_pHeadBeam = nullptr;
  COrvaneBeam* m_pTailBeam = nullptr;
  // Reference list.
  Node* m_pHeadNode = nullptr;
  Node* m_pTailNode = nullptr;
  mutable std::unique_ptr<std::unordered_multimap<const COrvaneBeam*, Node*>> m_index;
};

}  // namespace vorplex
