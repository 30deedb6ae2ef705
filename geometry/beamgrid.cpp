// The object-rectangle grid and the pick and closest-path queries on it.
#include "geometry/beamgrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorplex {

// Sorts object pointers into square cells by their rectangles, and finds the path under a cursor
// or nearest to a point. Build lays out the cells and fills one flat entry array in two passes,
// first counting and then placing; queries walk the cells that CellRange picks. The two search
// templates take the object source as a callable, so the same code runs over a BeamGrid or the
// document's own index. Rectangles and windows are in mils while vertices are in micro-inches,
// hence the factors of 1000.
void BeamGrid::Clear() {
  m_beams.clear();
  m_cellStart.clear();
  m_entries.clear();
  m_oversize.clear();
  m_stamps.clear();
  m_nCols = m_nRows = 0;
}

// Places outside the grid are clamped to its border cells, so the result may name cells that rc
// does not touch; Query's own rectangle test drops such misses. The corners of rc may come in
// either order.
void BeamGrid::CellRange(const CRect& rc, int& c0, int& r0, int& c1, int& r1) const {
  auto col = [&](long long x) {
    return std::clamp(FloorDivide(x - m_nLeft, m_nCell), 0, std::max(m_nCols - 1, 0));
  };
  auto row = [&](long long y) {
    return std::clamp(FloorDivide(y - m_nTop, m_nCell), 0, std::max(m_nRows - 1, 0));
  };
  c0 = col(std::min(rc.left, rc.right));
  c1 = col(std::max(rc.left, rc.right));
  r0 = row(std::min(rc.top, rc.bottom));
  r1 = row(std::max(rc.top, rc.bottom));
  // With no cells the clamps still answer 0, so the column range is made empty here to keep the
  // caller's loops from running.
  if (m_nCols == 0 || m_nRows == 0) c1 = c0 - 1;
}

void BeamGrid::Build(const BeamList& list, int nCell) {
  Clear();
  m_nCell = std::max(nCell, 1);
  m_beams.reserve(static_cast<size_t>(list.GetCount()));
  CRect all;
  bool first = true;
  for (COrvaneBeam* b : list) {
    m_beams.push_back(b);
    CRect r = b->m_rect;
    r.NormalizeRect();
    if (first) {
      all = r;
      first = false;
    } else {
      all = CRect(std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
                  std::max(all.bottom, r.bottom));
    }
  }
  // Stamp 0 means not visited yet: Query raises m_nStamp before it compares, so fresh zeros match
  // no query.
  m_stamps.assign(m_beams.size(), 0);
  m_nStamp = 0;
  if (m_beams.empty()) return;
  m_nLeft = all.left;
  m_nTop = all.top;
  // The extra cell holds the far edge: an extent of 0 to 100 with cells of 50 needs columns 0, 1
  // and 2.
  const long long cols = (static_cast<long long>(all.right) - all.left) / m_nCell + 1;
  const long long rows = (static_cast<long long>(all.bottom) - all.top) / m_nCell + 1;
  // Keep the table about as large as the list: coarser cells otherwise.
  const long long limit = std::max<long long>(4LL * static_cast<long long>(m_beams.size()), 1024);
  if (cols * rows > limit) {
    // Growing the side by the square root of the excess shrinks the cell count by about the excess
    // itself. For 100 by 100 cells of 50 and a limit of 1024, f is 3.125 and the new side 157,
    // which gives 32 by 32 cells.
    const double f = std::sqrt(static_cast<double>(cols * rows) / static_cast<double>(limit));
    m_nCell = static_cast<int>(std::ceil(m_nCell * f));
    Build(list, m_nCell);
    return;
  }
  m_nCols = static_cast<int>(cols);
  m_nRows = static_cast<int>(rows);
  const size_t cells = static_cast<size_t>(m_nCols) * static_cast<size_t>(m_nRows);
  std::vector<uint32_t> counts(cells + 1, 0);
  // Returns false, without calling fn, for an object over the cell limit. Counting and placing
  // both go through here, so they visit the same cells and the offsets fit exactly.
  auto forCells = [&](uint32_t idx, auto fn) {
    int c0, r0, c1, r1;
    CellRange(m_beams[idx]->m_rect, c0, r0, c1, r1);
    const long long n = static_cast<long long>(c1 - c0 + 1) * (r1 - r0 + 1);
    if (n > kMaxCellsPerObject) return false;
    for (int row = r0; row <= r1; ++row)
      for (int col = c0; col <= c1; ++col)
        fn(static_cast<size_t>(row) * static_cast<size_t>(m_nCols) + static_cast<size_t>(col));
    return true;
  };
  std::vector<uint8_t> big(m_beams.size(), 0);
  // Counts are stored one slot up so that the running sum turns them into start offsets: cell
  // counts 2, 0, 3 are held as 0, 2, 0, 3 and become 0, 2, 2, 5.
  for (uint32_t i = 0; i < m_beams.size(); ++i)
    if (!forCells(i, [&](size_t cell) { ++counts[cell + 1]; })) big[i] = 1;
  for (size_t c = 0; c < cells; ++c) counts[c + 1] += counts[c];
  m_cellStart = counts;
  m_entries.resize(counts[cells]);
  // The next free entry of each cell; it moves during placing, while m_cellStart must keep the
  // starts.
  std::vector<uint32_t> fill(counts.begin(), counts.end() - 1);
  for (uint32_t i = 0; i < m_beams.size(); ++i) {
    if (big[i]) {
      m_oversize.push_back(i);
      continue;
    }
    forCells(i, [&](size_t cell) { m_entries[fill[cell]++] = i; });
  }
}

namespace {

// The two queries over any grid: query(rc, fn) calls fn for the objects
// meeting rc.
template <typename Query>
COrvaneBeam* PickPathSegmentIn(const COrvaneDoc& doc, Query query, const DPoint& cursor, double dTol, int* pSegment) {
  const int tol = static_cast<int>(std::ceil(dTol));
  const int cx = static_cast<int>(std::floor(cursor.x)), cy = static_cast<int>(std::floor(cursor.y));
  // Rounded outwards so that the tolerance fits inside: a cursor at x = 10.4 with dTol 2.5 gives 7
  // to 14, around the exact 7.9 to 12.9.
  const CRect window(cx - tol, cy - tol, cx + tol + 1, cy + tol + 1);
  const DPoint q(cursor.x * 1000.0, cursor.y * 1000.0);
  COrvaneBeam* best = nullptr;
  double bestDist = std::numeric_limits<double>::max();
  int bestSeg = -1;
  query(window, [&](COrvaneBeam* b) {
    if (b->m_nVertices < 2 || !b->m_pVertices) return;
    for (int i = 0; i + 1 < b->m_nVertices; ++i) {
      if (!doc.PerpendicularFoot(DPoint(b->m_pVertices[i]), DPoint(b->m_pVertices[i + 1]), q)) continue;
      const double d = g_dResultDist / 1000.0;
      // The strict comparison keeps the segment visited first when two are equally near.
      if (d <= dTol && d < bestDist) {
        bestDist = d;
        best = b;
        bestSeg = i;
      }
    }
  });
  if (pSegment) *pSegment = bestSeg;
  return best;
}

template <typename Query>
COrvaneBeam* FindClosestPathIn(COrvaneDoc& doc, Query query, const DPoint& p, int nReach) {
  const int px = static_cast<int>(std::floor(p.x / 1000.0)), py = static_cast<int>(std::floor(p.y / 1000.0));
  DPoint bestA, bestB;
  // Small windows come first, so a close path is found without measuring distant ones. The counter
  // is 64-bit so that doubling can pass nReach without overflow.
  for (long long reach = 1;; reach *= 2) {
    const int r = static_cast<int>(std::min<long long>(reach, std::max(nReach, 1)));
    COrvaneBeam* best = nullptr;
    double bestDist = std::numeric_limits<double>::max();
    query(CRect(px - r, py - r, px + r + 1, py + r + 1), [&](COrvaneBeam* b) {
      if (b->m_nVertices < 2 || !b->m_pVertices) return;
      doc.ClosestPointOnPath(p, b);
      const double d = PointDistance(doc.m_ptClosestA, doc.m_ptClosestB);
      if (d < bestDist) {
        bestDist = d;
        best = b;
        bestA = doc.m_ptClosestA;
        bestB = doc.m_ptClosestB;
      }
    });
    // A path found within the window is the nearest one only when no path
    // outside the window could come closer: the window must reach past it.
    if (best && (bestDist / 1000.0 + 1.0 <= r || r >= nReach)) {
      // Each measured path overwrites these members, so the winner's pair is put back before
      // returning.
      doc.m_ptClosestA = bestA;
      doc.m_ptClosestB = bestB;
      return best;
    }
    if (r >= nReach) return nullptr;
  }
}

}  // namespace

COrvaneBeam* PickPathSegment(const COrvaneDoc& doc, const BeamGrid& grid, const DPoint& cursor, double dTol,
                             int* pSegment) {
  return PickPathSegmentIn(
      doc, [&grid](const CRect& rc, auto fn) { grid.Query(rc, fn); }, cursor, dTol, pSegment);
}

COrvaneBeam* PickPathSegment(COrvaneDoc& doc, const DPoint& cursor, double dTol, int* pSegment) {
  return PickPathSegmentIn(
      doc, [&doc](const CRect& rc, auto fn) { doc.m_beamIndex.ForEachIn(rc, fn); }, cursor, dTol, pSegment);
}

COrvaneBeam* FindClosestPath(COrvaneDoc& doc, const BeamGrid& grid, const DPoint& p, int nReach) {
  return FindClosestPathIn(
      doc, [&grid](const CRect& rc, auto fn) { grid.Query(rc, fn); }, p, nReach);
}

COrvaneBeam* FindClosestPath(COrvaneDoc& doc, const DPoint& p, int nReach) {
  return FindClosestPathIn(
      doc, [&doc](const CRect& rc, auto fn) { doc.m_beamIndex.ForEachIn(rc, fn); }, p, nReach);
}

}  // namespace vorplex
