// BeamIndex: the document's spatial index of its live objects.
//
// A uniform grid over the object rectangles (mils) that answers "which
// objects meet this box" in list order, so that a paint of a small part of
// a large board looks only at the objects near it.  The index follows the
// document's object list as it changes: the list reports every object it
// links or unlinks, the object transforms report rectangles changed in
// place (NoteChanged), and an object linked before its rectangle is set is
// placed at the next query.  The first query after a bulk change (an
// import, a load) builds the grid in one pass; later changes of single
// objects update only their cells.
//
// Each object carries an order key that grows along the list; a query
// sorts its hits by key.  An object linked between two neighbours takes a
// key between theirs, and the keys of the whole list are renumbered when
// no room is left.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "document/beamlist.h"
#include "platform/types.h"

namespace vorplex {

class COrvaneBeam;

// a / b rounded toward minus infinity (b > 0): the cell of a coordinate.
inline int FloorDivide(long long a, long long b) {
  long long q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<int>(q);
}

class BeamIndex : public BeamListObserver {
 public:
  BeamIndex() = default;
  BeamIndex(const BeamIndex&) = delete;
  BeamIndex& operator=(const BeamIndex&) = delete;

  // The list followed; set once by the document.
  void Attach(BeamList* pList);

  // The objects of the list whose rectangle (edges included) meets rc, in
  // list order.  *pExamined (when given) receives the number of objects
  // looked at.
  void Query(const CRect& rc, std::vector<COrvaneBeam*>* pOut, long long* pExamined = nullptr);
  // Calls fn(pBeam) for the objects meeting rc, in no particular order.
  template <typename Fn>
  void ForEachIn(const CRect& rc, Fn fn) {
    std::vector<COrvaneBeam*> hits;
    Query(rc, &hits);
    for (COrvaneBeam* p : hits) fn(p);
  }

  // Whether a stands before b in the list (both live).  Valid after a
  // query since the last change of the list, as the keys are then in step.
  bool ListOrderBefore(const COrvaneBeam* a, const COrvaneBeam* b) const { return KeyOf(a) < KeyOf(b); }

  // Forgets the grid; the next query builds it again.
  void Reset();

  // State, for tests and benchmarks.
  bool IsBuilt() const { return m_bBuilt; }
  int GetBuildCount() const { return m_nBuilds; }
  int GetRenumberCount() const { return m_nRenumbers; }
  int GetCellSize() const { return m_nCell; }

  // BeamListObserver.
  void OnLinked(COrvaneBeam* p, const COrvaneBeam* prev, const COrvaneBeam* next) override;
  void OnUnlinked(COrvaneBeam* p) override;
  void OnCleared() override;
  void OnChanged(const COrvaneBeam* p) override;

 private:
  struct Entry {
    COrvaneBeam* beam = nullptr;
    uint64_t key = 0;
    CRect rect;           // the rectangle the cells were chosen with
    bool placed = false;  // in its cells (or the wide list)
    bool wide = false;    // in the wide list, not in cells
    bool pending = false; // waiting in m_pending
  };
  static constexpr uint64_t kGap = 1ull << 20;
  static constexpr uint64_t kFirstKey = 1ull << 40;
  static constexpr int kMaxCellsPerObject = 64;

  void Build();
  void Renumber();
  void Place(uint32_t slot);
  void Unplace(uint32_t slot);
  void FlushPending();
  bool CellRange(const CRect& rc, int& c0, int& r0, int& c1, int& r1) const;
  uint64_t KeyOf(const COrvaneBeam* p) const;
  uint32_t NewSlot();

  BeamList* m_pList = nullptr;
  bool m_bBuilt = false;
  int m_nBuilds = 0;
  int m_nRenumbers = 0;
  int m_nCell = 1;
  int m_nLeft = 0, m_nTop = 0, m_nCols = 0, m_nRows = 0;
  bool m_bHaveAll = false;
  CRect m_rcAll;   // union of every rectangle placed since the build (never shrinks)
  std::vector<std::vector<uint32_t>> m_cells;
  std::vector<uint32_t> m_wide;
  std::vector<Entry> m_entries;
  std::vector<uint32_t> m_freeSlots;
  std::unordered_map<const COrvaneBeam*, uint32_t> m_slotOf;
  std::vector<uint32_t> m_pending;
  std::vector<uint32_t> m_stamps;
  uint32_t m_nStamp = 0;
  size_t m_nWideAtBuild = 0;
  size_t m_nCountAtBuild = 0;
};

}  // namespace vorplex
