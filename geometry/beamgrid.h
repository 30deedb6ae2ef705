// BeamGrid: a uniform grid over the rectangles (mils) of a list of
// objects, so that the pick and closest-point queries of a large document
// look only at the objects near the place they ask about.
//
// The grid holds pointers; it is built from a list and must be rebuilt
// when objects of that list move, are added or are freed.  The document's
// own objects are indexed by its BeamIndex (document/beamindex.h), which
// follows every change; the pick queries below take either.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "document/orvanedoc.h"

namespace vorplex {

class BeamGrid {
 public:
  // nCell: side of a cell in mils (at least 1).  Objects whose rectangle
  // spans more than kMaxCellsPerObject cells are kept aside and looked at
  // by every query.
  void Build(const BeamList& list, int nCell);
  void Clear();
  int GetCount() const { return static_cast<int>(m_beams.size()); }
  bool IsEmpty() const { return m_beams.empty(); }

  // Calls fn(pBeam) once for every object whose rectangle (edges included)
  // meets rc.
  template <typename Fn>
  void Query(const CRect& rc, Fn fn) const {
    if (m_beams.empty()) return;
    if (++m_nStamp == 0) {
      std::fill(m_stamps.begin(), m_stamps.end(), 0u);
      m_nStamp = 1;
    }
    auto visit = [&](uint32_t idx) {
      if (m_stamps[idx] == m_nStamp) return;
      m_stamps[idx] = m_nStamp;
      const CRect& r = m_beams[idx]->m_rect;
      if (r.left <= rc.right && r.right >= rc.left && r.top <= rc.bottom && r.bottom >= rc.top) fn(m_beams[idx]);
    };
    for (uint32_t idx : m_oversize) visit(idx);
    int c0, r0, c1, r1;
    CellRange(rc, c0, r0, c1, r1);
    for (int row = r0; row <= r1; ++row)
      for (int col = c0; col <= c1; ++col) {
        const size_t cell = static_cast<size_t>(row) * static_cast<size_t>(m_nCols) + static_cast<size_t>(col);
        for (uint32_t k = m_cellStart[cell]; k < m_cellStart[cell + 1]; ++k) visit(m_entries[k]);
      }
  }

  static constexpr int kMaxCellsPerObject = 64;

 private:
  void CellRange(const CRect& rc, int& c0, int& r0, int& c1, int& r1) const;

  int m_nCell = 1;
  int m_nLeft = 0, m_nTop = 0;
  int m_nCols = 0, m_nRows = 0;
  std::vector<COrvaneBeam*> m_beams;
  std::vector<uint32_t> m_cellStart;  // m_nCols * m_nRows + 1 offsets into m_entries
  std::vector<uint32_t> m_entries;    // object indexes, cell by cell
  std::vector<uint32_t> m_oversize;
  mutable std::vector<uint32_t> m_stamps;
  mutable uint32_t m_nStamp = 0;
};

// The path segment under the cursor (mils): of the paths whose rectangle
// lies within dTol mils of the cursor, the segment whose perpendicular pick
// test holds with the smallest distance not above dTol.  The segment's
// first vertex index goes to *pSegment; null when none is hit.
COrvaneBeam* PickPathSegment(const COrvaneDoc& doc, const BeamGrid& grid, const DPoint& cursor, double dTol,
                             int* pSegment);
// The same over the document's own index of its live objects.
COrvaneBeam* PickPathSegment(COrvaneDoc& doc, const DPoint& cursor, double dTol, int* pSegment);

// The path nearest to p (micro-inch) among those whose rectangle lies
// within nReach mils of p, searched in windows that double from one cell;
// the closest pair is left in m_ptClosestA / m_ptClosestB.  Null when no
// path lies that near.
COrvaneBeam* FindClosestPath(COrvaneDoc& doc, const BeamGrid& grid, const DPoint& p, int nReach);
COrvaneBeam* FindClosestPath(COrvaneDoc& doc, const DPoint& p, int nReach);

}  // namespace vorplex
