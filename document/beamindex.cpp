// The document's spatial index: grid upkeep and the box query.
#include "document/beamindex.h"

#include <algorithm>
#include <cmath>

#include "document/beam.h"

namespace vorplex {

namespace {
// Corners may come swapped; the tests below need left <= right and top <= bottom.
CRect Normal(CRect r) {
  r.NormalizeRect();
  return r;
}

// Both boxes must be normalised. Shared edges count: 0..10 and 10..20 meet.
bool Meets(const CRect& r, const CRect& rc) {
  return r.left <= rc.right && r.right >= rc.left && r.top <= rc.bottom && r.bottom >= rc.top;
}

CRect Union(const CRect& a, const CRect& b) {
  return CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
               std::max(a.bottom, b.bottom));
}
}  // namespace

// Leaves the index empty; the grid waits for the first Query. With a null list, queries give
// nothing.
void BeamIndex::Attach(BeamList* pList) {
  m_pList = pList;
  if (pList) pList->SetObserver(this);
  Reset();
}

// With m_bBuilt false, OnLinked, OnUnlinked and OnChanged return at once, so a bulk change costs
// no index work per object until a query builds again.
void BeamIndex::Reset() {
  m_bBuilt = false;
  m_cells.clear();
  m_cells.shrink_to_fit();
  m_wide.clear();
  m_entries.clear();
  m_entries.shrink_to_fit();
  m_freeSlots.clear();
  m_slotOf.clear();
  m_pending.clear();
  m_stamps.clear();
  m_nStamp = 0;
  m_nCols = m_nRows = 0;
  m_bHaveAll = false;
}

uint32_t BeamIndex::NewSlot() {
  if (!m_freeSlots.empty()) {
    const uint32_t s = m_freeSlots.back();
    m_freeSlots.pop_back();
    m_entries[s] = Entry{};
    return s;
  }
  // Growth may move the entries, so a reference to an Entry must be taken after this call, as
  // OnLinked does.
  m_entries.emplace_back();
  m_stamps.push_back(0);
  return static_cast<uint32_t>(m_entries.size() - 1);
}

// Gives inclusive cell bounds, or false when there is no grid. Coordinates outside are clamped to
// the border cells: with cell size 16, a left edge 5 before m_nLeft divides to -1 and becomes
// column 0. The subtraction is done in long long so that far coordinates cannot overflow.
bool BeamIndex::CellRange(const CRect& rc, int& c0, int& r0, int& c1, int& r1) const {
  if (m_nCols == 0 || m_nRows == 0) return false;
  const CRect r = Normal(rc);
  c0 = std::clamp(FloorDivide(static_cast<long long>(r.left) - m_nLeft, m_nCell), 0, m_nCols - 1);
  c1 = std::clamp(FloorDivide(static_cast<long long>(r.right) - m_nLeft, m_nCell), 0, m_nCols - 1);
  r0 = std::clamp(FloorDivide(static_cast<long long>(r.top) - m_nTop, m_nCell), 0, m_nRows - 1);
  r1 = std::clamp(FloorDivide(static_cast<long long>(r.bottom) - m_nTop, m_nCell), 0, m_nRows - 1);
  return true;
}

void BeamIndex::Place(uint32_t slot) {
  Entry& e = m_entries[slot];
  // The rectangle is kept because Unplace must find the same cells again after the object's own
  // rectangle has changed.
  e.rect = Normal(e.beam->m_rect);
  e.placed = true;
  m_rcAll = m_bHaveAll ? Union(m_rcAll, e.rect) : e.rect;
  m_bHaveAll = true;
  const CRect& r = e.rect;
  const bool inside = m_nCols > 0 && r.left >= m_nLeft && r.top >= m_nTop &&
                      r.right < m_nLeft + static_cast<long long>(m_nCols) * m_nCell &&
                      r.bottom < m_nTop + static_cast<long long>(m_nRows) * m_nCell;
  int c0 = 0, r0 = 0, c1 = -1, r1 = -1;
  if (inside) CellRange(r, c0, r0, c1, r1);
  const long long n = static_cast<long long>(c1 - c0 + 1) * (r1 - r0 + 1);
  // An object partly off the grid, or over more than 64 cells, goes to the wide list, which each
  // grid search scans in full. 8 by 8 cells still fit the grid; 9 by 8 make 72 and do not. With no
  // grid at all, everything lands here.
  if (!inside || n > kMaxCellsPerObject) {
    e.wide = true;
    m_wide.push_back(slot);
    return;
  }
  e.wide = false;
  for (int row = r0; row <= r1; ++row)
    for (int col = c0; col <= c1; ++col) m_cells[static_cast<size_t>(row) * m_nCols + col].push_back(slot);
}

void BeamIndex::Unplace(uint32_t slot) {
  Entry& e = m_entries[slot];
  if (!e.placed) return;
  e.placed = false;
  // Filling the hole with the last slot disturbs the order within a cell, which is harmless
  // because Query sorts its hits by key.
  auto drop = [slot](std::vector<uint32_t>& v) {
    auto it = std::find(v.begin(), v.end(), slot);
    if (it != v.end()) {
      *it = v.back();
      v.pop_back();
    }
  };
  if (e.wide) {
    drop(m_wide);
    return;
  }
  int c0, r0, c1, r1;
  if (!CellRange(e.rect, c0, r0, c1, r1)) return;
  for (int row = r0; row <= r1; ++row)
    for (int col = c0; col <= c1; ++col) drop(m_cells[static_cast<size_t>(row) * m_nCols + col]);
}

void BeamIndex::Build() {
  Reset();
  if (!m_pList) return;
  ++m_nBuilds;
  const size_t n = static_cast<size_t>(m_pList->GetCount());
  m_entries.reserve(n);
  m_stamps.assign(n, 0);
  m_slotOf.reserve(n);
  CRect all;
  bool first = true;
  // Starting at 2^40 leaves room for smaller keys when objects are later put at the head.
  uint64_t key = kFirstKey;
  for (COrvaneBeam* p : *m_pList) {
    Entry e;
    e.beam = p;
    e.key = key;
    key += kGap;
    m_slotOf.emplace(p, static_cast<uint32_t>(m_entries.size()));
    m_entries.push_back(e);
    const CRect r = Normal(p->m_rect);
    all = first ? r : Union(all, r);
    first = false;
  }
  // Set even for an empty list, so that objects linked afterwards are reported and wait as
  // pending.
  m_bBuilt = true;
  m_nCountAtBuild = n;
  if (n == 0) return;
  // About as many cells as objects, each at least 16 mils.
  const double w = static_cast<double>(all.right) - all.left + 1, h = static_cast<double>(all.bottom) - all.top + 1;
  // 1000 objects over 10000 by 10000 give sqrt(100000) = 316.2, so cells of 317 and a grid of 32
  // by 32. Fewer than 64 objects are counted as 64.
  m_nCell = std::max(16, static_cast<int>(std::ceil(std::sqrt(w * h / static_cast<double>(std::max<size_t>(n, 64))))));
  m_nLeft = all.left;
  m_nTop = all.top;
  m_nCols = static_cast<int>(w / m_nCell) + 1;
  m_nRows = static_cast<int>(h / m_nCell) + 1;
  m_cells.assign(static_cast<size_t>(m_nCols) * m_nRows, {});
  m_rcAll = all;
  m_bHaveAll = true;
  for (uint32_t s = 0; s < m_entries.size(); ++s) Place(s);
  // Objects that are wide right after a build would be wide again after another, so FlushPending
  // allows for them.
  m_nWideAtBuild = m_wide.size();
}

// Cells hold slots rather than keys, so new keys leave the grid as it is.
void BeamIndex::Renumber() {
  ++m_nRenumbers;
  uint64_t key = kFirstKey;
  for (COrvaneBeam* p : *m_pList) {
    auto it = m_slotOf.find(p);
    if (it != m_slotOf.end()) m_entries[it->second].key = key;
    key += kGap;
  }
}

// 0 stands for an object not in the index; keys given out stay above it.
uint64_t BeamIndex::KeyOf(const COrvaneBeam* p) const {
  if (!p) return 0;
  auto it = m_slotOf.find(p);
  return it == m_slotOf.end() ? 0 : m_entries[it->second].key;
}

// Expects the object already linked, since Renumber walks the list. Only the key is settled here;
// the rectangle is not read until the flush.
void BeamIndex::OnLinked(COrvaneBeam* p, const COrvaneBeam* prev, const COrvaneBeam* next) {
  if (!m_bBuilt) return;
  const uint64_t a = prev ? KeyOf(prev) : 0, b = next ? KeyOf(next) : 0;
  const uint32_t slot = NewSlot();
  m_slotOf[p] = slot;
  Entry& e = m_entries[slot];
  e.beam = p;
  e.pending = true;
  m_pending.push_back(slot);
  if (!next) {
    e.key = (prev ? a : kFirstKey) + kGap;
  } else if (!prev) {
    // Each insertion at the head steps down by kGap; the test keeps keys from reaching 0.
    if (b > kGap) e.key = b - kGap;
    else Renumber();
  } else if (b > a + 1) {
    // The midpoint halves the gap. Inserting repeatedly before the same object uses up a gap of
    // 2^20 after 20 insertions, and the next one renumbers.
    e.key = a + (b - a) / 2;
  } else {
    Renumber();
  }
}

void BeamIndex::OnUnlinked(COrvaneBeam* p) {
  if (!m_bBuilt) return;
  auto it = m_slotOf.find(p);
  if (it == m_slotOf.end()) return;
  const uint32_t slot = it->second;
  m_slotOf.erase(it);
  // Must run before the entry is cleared, as it needs the stored rectangle and flags.
  Unplace(slot);
  // A pending slot stays in m_pending (a search there would cost the
  // whole list per object); the flush skips it unless it is pending again.
  m_entries[slot] = Entry{};
  m_freeSlots.push_back(slot);
}

void BeamIndex::OnCleared() { Reset(); }

// Takes the object out of its cells once; further changes before the next query find it pending
// and cost nothing more.
void BeamIndex::OnChanged(const COrvaneBeam* p) {
  if (!m_bBuilt) return;
  auto it = m_slotOf.find(p);
  if (it == m_slotOf.end()) return;
  Entry& e = m_entries[it->second];
  if (e.pending) return;
  Unplace(it->second);
  e.pending = true;
  m_pending.push_back(it->second);
}

void BeamIndex::FlushPending() {
  for (uint32_t slot : m_pending) {
    Entry& e = m_entries[slot];
    if (!e.pending) continue;  // unlinked since, or listed twice after reuse
    e.pending = false;
    Place(slot);
  }
  m_pending.clear();
  // Objects beyond the grid pile up in the wide list: make a new grid when
  // they are many.
  const size_t live = m_slotOf.size();
  // With 16384 live objects, more than 2048 wide ones beyond those at the build trigger a new
  // grid. A grid built for 100 objects is also replaced above 1424.
  if (m_wide.size() > std::max<size_t>(1024, live / 8) + m_nWideAtBuild || live > 4 * m_nCountAtBuild + 1024) Build();
}

void BeamIndex::Query(const CRect& rcIn, std::vector<COrvaneBeam*>* pOut, long long* pExamined) {
  pOut->clear();
  if (!m_pList) return;
  if (!m_bBuilt) Build();
  FlushPending();
  const CRect rc = Normal(rcIn);
  long long examined = 0;
  // A box holding everything: the list itself, in its order.
  if (m_slotOf.empty()) {
    if (pExamined) *pExamined = 0;
    return;
  }
  // m_rcAll never shrinks, so after removals this shortcut may be missed, but the grid search
  // still gives the same objects.
  if (rc.left <= m_rcAll.left && rc.top <= m_rcAll.top && rc.right >= m_rcAll.right && rc.bottom >= m_rcAll.bottom) {
    pOut->reserve(m_slotOf.size());
    for (COrvaneBeam* p : *m_pList) pOut->push_back(p);
    if (pExamined) *pExamined = static_cast<long long>(pOut->size());
    return;
  }
  // Stamp 0 marks slots not yet visited, so when the counter wraps the old stamps are wiped and
  // counting resumes at 1.
  if (++m_nStamp == 0) {
    std::fill(m_stamps.begin(), m_stamps.end(), 0u);
    m_nStamp = 1;
  }
  if (m_stamps.size() < m_entries.size()) m_stamps.resize(m_entries.size(), 0);
  std::vector<std::pair<uint64_t, COrvaneBeam*>> hits;
  auto visit = [&](uint32_t slot) {
    // An object spanning several cells is met several times; the stamp lets it through once per
    // query.
    if (m_stamps[slot] == m_nStamp) return;
    m_stamps[slot] = m_nStamp;
    ++examined;
    const Entry& e = m_entries[slot];
    // Cells only narrow the choice; the rectangle itself decides, which also drops objects from
    // clamped border cells.
    if (Meets(Normal(e.beam->m_rect), rc)) hits.emplace_back(e.key, e.beam);
  };
  for (uint32_t s : m_wide) visit(s);
  int c0, r0, c1, r1;
  if (CellRange(rc, c0, r0, c1, r1))
    for (int row = r0; row <= r1; ++row)
      for (int col = c0; col <= c1; ++col)
        for (uint32_t s : m_cells[static_cast<size_t>(row) * m_nCols + col]) visit(s);
  std::sort(hits.begin(), hits.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  pOut->reserve(hits.size());
  for (const auto& h : hits) pOut->push_back(h.second);
  if (pExamined) *pExamined = examined;
}

}  // namespace vorplex
