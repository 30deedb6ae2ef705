// Boundary joining: loose lines, arcs and paths whose ends meet within a
// tolerance are chained into continuous paths, their joints snapped
// together or trimmed to their intersections, and rebuilt as new paths.
//
// The search for the next piece looks, as a scan of the remaining pieces
// in list order would, for the first piece whose first or last integer
// point lies in the window around the chain's free end; a hash of the end
// points by cell finds the candidates without visiting every piece.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "document/orvanedoc.h"
#include "platform/ui/uihost.h"

namespace vorplex {

namespace {

constexpr int kChainCapacity = 5000;
constexpr char kIntersectionFailed[] =
    "Intersection Join:\n\nOne or more boundaries could not be created.\nNo intersection was present at a "
    "particular vertex.\n\nPlease try the following:\n1) Select Undo.\n2) Re-Run Join using Fuzzy Join Logic.";

// End points of the pieces by cell.
class EndIndex {
 public:
  explicit EndIndex(int nCell) : m_nCell(std::max(nCell, 1)) {}
  void Add(const CPoint& p, uint32_t idx) { m_cells[Key(Cell(p.x), Cell(p.y))].push_back(idx); }
  // Every piece with an end point in the cells the window touches.
  template <typename Fn>
  void Each(const CRect& w, Fn fn) const {
    for (long long cy = Cell(w.top); cy <= Cell(w.bottom); ++cy)
      for (long long cx = Cell(w.left); cx <= Cell(w.right); ++cx) {
        auto it = m_cells.find(Key(cx, cy));
        if (it == m_cells.end()) continue;
        for (uint32_t idx : it->second) fn(idx);
      }
  }

 private:
  long long Cell(long long v) const {
    long long q = v / m_nCell;
    if (v % m_nCell != 0 && v < 0) --q;
    return q;
  }
  static uint64_t Key(long long cx, long long cy) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cy);
  }
  int m_nCell;
  std::unordered_map<uint64_t, std::vector<uint32_t>> m_cells;
};

}  // namespace

void COrvaneDoc::JoinBoundaries(const BeamList* pList, double dTol, bool bAll) {
  JoinBoundaryChains(pList, dTol, bAll, false);
}

void COrvaneDoc::JoinBoundariesAtIntersections(const BeamList* pList, double dTol, bool bAll) {
  JoinBoundaryChains(pList, dTol, bAll, true);
}

void COrvaneDoc::JoinBoundaryChains(const BeamList* pList, double dTol, bool bAll, bool bIntersect) {
  if (!pList || pList->IsEmpty()) return;
  int w = static_cast<int>(dTol / 1000.0);
  if (w < 2) w = 2;

  // The working list: the caller's objects in order; used ones are marked.
  std::vector<COrvaneBeam*> work;
  work.reserve(static_cast<size_t>(pList->GetCount()));
  for (COrvaneBeam* b : *pList) work.push_back(b);
  std::vector<uint8_t> used(work.size(), 0);
  size_t remaining = work.size();
  size_t head = 0;  // the first piece not used yet
  EndIndex ends(2 * w + 1);
  auto firstPt = [&](uint32_t i) { return work[i]->m_aPoints[0]; };
  auto lastPt = [&](uint32_t i) { return work[i]->m_aPoints[work[i]->m_aPoints.GetSize() - 1]; };
  for (uint32_t i = 0; i < work.size(); ++i) {
    if (work[i]->m_aPoints.GetSize() < 1) continue;
    ends.Add(firstPt(i), i);
    ends.Add(lastPt(i), i);
  }
  auto take = [&](uint32_t i) {
    used[i] = 1;
    --remaining;
  };

  std::vector<ContourSegment> chain(kChainCapacity);
  bool messageShown = false;
  bool firstChain = true;
  while (remaining > 0 && (bAll || firstChain)) {
    if (PollAbortKey()) return;
    while (head < work.size() && used[head]) ++head;
    if (head >= work.size()) break;
    COrvaneBeam* h = work[head];
    take(static_cast<uint32_t>(head));
    int n = 0;
    AppendObjectSegments(h, chain.data(), &n, true);
    if (n == 0) continue;  // nothing to chain from: the piece is skipped
    firstChain = false;
    if (!bAll) MoveBeamToDeleted(h);

    bool reversed = false;
    bool finished = false;
    while (remaining > 0 && !finished) {
      if (PollAbortKey()) return;
      const ContourSegment& last = chain[static_cast<size_t>(n - 1)];
      double exd, eyd;
      if (last.m_nKind == 0) {
        exd = last.m_dX2, eyd = last.m_dY2;
      } else {
        PolarPoint(last.m_dX1, last.m_dY1, last.m_dEndAngle, last.m_dRadius);
        exd = g_dResultX, eyd = g_dResultY;
      }
      const int ex = static_cast<int>(exd / 1000.0), ey = static_cast<int>(eyd / 1000.0);
      CRect window(ex - w, ey - w, ex + w, ey + w);
      window.NormalizeRect();
      // The first remaining piece in list order with an end in the window.
      uint32_t found = UINT32_MAX;
      ends.Each(window, [&](uint32_t i) {
        if (used[i] || i >= found) return;
        if (window.PtInRect(firstPt(i)) || window.PtInRect(lastPt(i))) found = i;
      });
      bool appended = false;
      if (found != UINT32_MAX && n < kChainCapacity) {
        const bool forward = window.PtInRect(firstPt(found));
        COrvaneBeam* o = work[found];
        // A piece that does not fit whole stays for a later chain.
        int k = SegmentCapacity(o);
        std::vector<ContourSegment> pieces(static_cast<size_t>(std::max(k, 1)));
        ExplodeToSegments(o, pieces.data(), &k, -1, -1);
        if (n + k <= kChainCapacity) {
          AppendObjectSegments(o, chain.data(), &n, forward);
          take(found);
          if (!bAll) MoveBeamToDeleted(o);
          appended = true;
        }
      }
      if (appended) continue;
      if (n > 1 && IsContourClosed(chain.data(), n, dTol))
        finished = true;
      else if (reversed)
        finished = true;
      else {
        ReverseContour(chain.data(), n);
        reversed = true;
      }
    }

    const bool closed = IsContourClosed(chain.data(), n, dTol);
    bool ok = true;
    if (bIntersect)
      ok = JoinSegmentsAtIntersections(chain.data(), n, closed);
    else
      SnapContourJoints(chain.data(), n, closed);
    if (!ok) {
      if (!messageShown) {
        ui::AfxMessageBox(kIntersectionFailed, ui::MB_OK);
        messageShown = true;
      }
      continue;
    }
    COrvaneBeam* nb = RebuildFromSegments(chain.data(), n, h->m_nDcode, h->m_nLayer);
    if (!nb) continue;  // refused (a locked layer): nothing to fill in
    nb->m_nPass = h->m_nPass;
    nb->m_nStepRepeat = h->m_nStepRepeat;
    nb->m_dX = h->m_dX;
    nb->m_dY = h->m_dY;
    m_listAdded.AddTail(nb);
  }
}

}  // namespace vorplex
