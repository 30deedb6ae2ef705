// Region fills: parallel scan tracks over the area of a closed path less its
// holes, the same tracks linked into zigzag paths, a grid of flashes, and a
// zigzag over a path's bounding box.
//
// A region is the polygon of a path's integer points (mils) with the
// non-zero winding rule, less the polygons of its holes.  A scan line is
// sampled at a quarter of the pitch; where the samples fall inside the
// region is read from the region's own rectangles, band by band, which
// gives exactly what a point test at every sample would give at a cost
// that follows the region's shape rather than its size.
//
// Every fill works inside the drawing square: the part of a region beyond
// +-32,500 mils is not filled, so the work of each call is bounded by its
// pitch and steps whatever coordinates the region holds.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "document/orvanedoc.h"
#include "platform/ui/uihost.h"

namespace vorplex {

namespace {

constexpr int kDrawingSquare = 32500;  // mils
constexpr int kSnakeTableSize = 100;   // points of one line kept for linking
constexpr char kFillBoundaryError[] = "Error Creating Fill Boundary.";

enum class RegionResult { kMade, kNoRegion, kHoleFailed };

// The path's polygon with the winding rule.
bool PathRegion(const COrvaneBeam* pPath, CRgn& rgn) {
  if (!pPath || pPath->m_aPoints.GetSize() < 1) return false;
  return rgn.CreatePolygonRgn(pPath->m_aPoints.data(), pPath->m_aPoints.GetSize(), WINDING);
}

// The region of pRegion less every hole.  A hole that cannot be made (or
// not subtracted) ends the build when bStopAtHole is set and is skipped
// otherwise.
RegionResult BuildFillRegion(const COrvaneBeam* pRegion, const BeamList* pHoles, bool bStopAtHole, CRgn& rgn) {
  if (!PathRegion(pRegion, rgn)) return RegionResult::kNoRegion;
  if (!pHoles) return RegionResult::kMade;
  for (const COrvaneBeam* pHole : *pHoles) {
    CRgn hole;
    bool made = PathRegion(pHole, hole);
    if (made) made = rgn.CombineRgn(&rgn, &hole, RGN_DIFF) != RGN_ERROR;
    if (!made && bStopAtHole) return RegionResult::kHoleFailed;
  }
  return RegionResult::kMade;
}

// The region's box inside the drawing square.
CRect WorkBox(const CRgn& rgn) {
  CRect box;
  rgn.GetRgnBox(&box);
  box.left = std::max(box.left, -kDrawingSquare);
  box.top = std::max(box.top, -kDrawingSquare);
  box.right = std::min(box.right, kDrawingSquare);
  box.bottom = std::min(box.bottom, kDrawingSquare);
  return box;
}

// Smallest k >= 0 with from + k * step >= to.
long long StepsToReach(long long from, long long to, long long step) {
  if (to <= from) return 0;
  return (to - from + step - 1) / step;
}

// One run of inside samples along a scan line (mils along the line).
struct ScanRun {
  int nOpen;   // first inside sample + 1
  int nClose;  // last inside sample, or the box edge when the line ends inside
};

// The scan lines of a region: where each line lies across the line
// direction and its runs along it.
class RegionScan {
 public:
  // Horizontal lines when the box is wider than high, else vertical ones.
  RegionScan(const CRgn& rgn, const CRect& box, int nPitch) : m_nPitch(nPitch) {
    m_bHorizontal = box.Width() > box.Height();
    m_nStep = nPitch >= 4 ? nPitch / 4 : nPitch;
    // Lines from the near side plus half the pitch while at most the far
    // side; samples from the near end while before the far end.
    const int across0 = m_bHorizontal ? box.top : box.left;
    const int acrossEnd = m_bHorizontal ? box.bottom : box.right;
    m_nFirstLine = across0 + nPitch / 2;
    m_nLines = m_nFirstLine <= acrossEnd ? (acrossEnd - m_nFirstLine) / nPitch + 1 : 0;
    m_nAlong0 = m_bHorizontal ? box.left : box.top;
    m_nAlongEnd = m_bHorizontal ? box.right : box.bottom;
    m_nSamples = static_cast<int>(StepsToReach(m_nAlong0, m_nAlongEnd, m_nStep));
    m_spans.resize(static_cast<size_t>(m_nLines));
    if (m_nLines == 0 || m_nSamples == 0) return;
    // Each rectangle of the region lends its extent along the lines to
    // every line that crosses it.  The rectangles come band by band, so
    // each line receives its pieces in order along it.
    for (const CRect& r : rgn.GetRects()) {
      const int lo = m_bHorizontal ? r.top : r.left, hi = m_bHorizontal ? r.bottom : r.right;
      const int a = m_bHorizontal ? r.left : r.top, b = m_bHorizontal ? r.right : r.bottom;
      long long first = StepsToReach(m_nFirstLine, lo, nPitch);
      long long last = StepsToReach(m_nFirstLine, hi, nPitch) - 1;
      last = std::min<long long>(last, m_nLines - 1);
      for (long long i = first; i <= last; ++i) m_spans[static_cast<size_t>(i)].push_back({a, b});
    }
  }

  int LineCount() const { return m_nLines; }
  int LinePosition(int i) const { return m_nFirstLine + i * m_nPitch; }

  // The runs of line i in order along it.
  void Runs(int i, std::vector<ScanRun>& runs) const {
    runs.clear();
    struct SampleRun {
      long long k0, k1;
    };
    std::vector<SampleRun> sampleRuns;
    for (const Span& s : m_spans[static_cast<size_t>(i)]) {
      const int a = std::max(s.a, m_nAlong0), b = std::min(s.b, m_nAlongEnd);
      if (a >= b) continue;
      const long long k0 = StepsToReach(m_nAlong0, a, m_nStep);
      const long long k1 = StepsToReach(m_nAlong0, b, m_nStep) - 1;
      if (k0 > k1) continue;  // no sample falls in this piece
      // No sample between two pieces lies outside: one run.
      if (!sampleRuns.empty() && sampleRuns.back().k1 + 1 == k0)
        sampleRuns.back().k1 = k1;
      else
        sampleRuns.push_back({k0, k1});
    }
    for (const SampleRun& sr : sampleRuns) {
      const int open = static_cast<int>(m_nAlong0 + sr.k0 * m_nStep + 1);
      const int close = sr.k1 == m_nSamples - 1 ? m_nAlongEnd : static_cast<int>(m_nAlong0 + sr.k1 * m_nStep);
      runs.push_back({open, close});
    }
  }

  // A point of line i at nAlong, in micro-inch.
  DPoint Point(int i, int nAlong) const {
    const double across = LinePosition(i) * 1000.0, along = nAlong * 1000.0;
    return m_bHorizontal ? DPoint(along, across) : DPoint(across, along);
  }
  // The coordinate along the lines of a point.
  double Along(const DPoint& p) const { return m_bHorizontal ? p.x : p.y; }

 private:
  struct Span {
    int a, b;
  };
  int m_nPitch;
  int m_nStep = 1;
  bool m_bHorizontal = true;
  int m_nFirstLine = 0, m_nLines = 0;
  int m_nAlong0 = 0, m_nAlongEnd = 0, m_nSamples = 0;
  std::vector<std::vector<Span>> m_spans;
};

// The points of one snake line: run starts at even places, run ends at odd
// ones, as far as the table holds.
struct SnakeTable {
  DPoint pts[kSnakeTableSize];
  int n = 0;
  void Add(const DPoint& p) {
    if (n < kSnakeTableSize) pts[n++] = p;
  }
};

// The scan and the snake share the region, the lines and the tracks; the
// snake also keeps the table of the line before and links the lines.
void ScanOrSnakeFill(COrvaneDoc& doc, COrvaneBeam* pRegion, const BeamList* pHoles, int nPitch,
                            bool bSnake) {
  // A pitch under one mil would never advance.
  if (!pRegion || nPitch < 1) return;
  CRgn rgn;
  switch (BuildFillRegion(pRegion, pHoles, true, rgn)) {
    case RegionResult::kNoRegion:
      return;
    case RegionResult::kHoleFailed:
      ui::AfxMessageBox(kFillBoundaryError, ui::MB_OK);
      return;
    case RegionResult::kMade:
      break;
  }
  const CRect box = WorkBox(rgn);
  if (box.left >= box.right || box.top >= box.bottom) return;
  const RegionScan scan(rgn, box, nPitch);
  const int nDcode = pRegion->m_nDcode, nLayer = pRegion->m_nLayer;

  BeamList collected;
  SnakeTable tables[2];
  SnakeTable* prev = &tables[0];
  SnakeTable* cur = &tables[1];
  int mode = 0;
  std::vector<ScanRun> runs;
  for (int i = 0; i < scan.LineCount(); ++i) {
    scan.Runs(i, runs);
    for (const ScanRun& run : runs) {
      const DPoint p1 = scan.Point(i, run.nOpen), p2 = scan.Point(i, run.nClose);
      if (bSnake) cur->Add(p1);
      COrvaneBeam* track = doc.AddSegmentObject(p1, p2, nDcode, nLayer);
      if (!bSnake || !track) continue;
      collected.AddTail(track);
      cur->Add(p2);
    }
    if (!bSnake) continue;
    // Link the run ends (then the run starts) of the line before to the
    // first point of this line within twice the pitch along the lines.
    if (mode != 0) {
      for (int j = mode == 1 ? 1 : 0; j < prev->n; j += 2) {
        const DPoint& from = prev->pts[j];
        for (int k = 0; k < cur->n; ++k) {
          if (!doc.NearlyEqual(scan.Along(from), scan.Along(cur->pts[k]), nPitch * 2000.0)) continue;
          if (COrvaneBeam* link = doc.AddSegmentObject(from, cur->pts[k], nDcode, nLayer)) collected.AddTail(link);
          break;
        }
      }
    }
    mode = mode == 1 ? 2 : 1;
    std::swap(prev, cur);
    cur->n = 0;
  }
  if (collected.IsEmpty()) return;
  doc.JoinBoundaries(&collected, 2000.0, true);
  doc.DeleteBeamsFromList(collected);
}

}  // namespace

void COrvaneDoc::ScanFillRegion(COrvaneBeam* pRegion, const BeamList* pHoles, int nPitch) {
  ScanOrSnakeFill(*this, pRegion, pHoles, nPitch, false);
}

void COrvaneDoc::SnakeFillRegion(COrvaneBeam* pRegion, const BeamList* pHoles, int nPitch) {
  ScanOrSnakeFill(*this, pRegion, pHoles, nPitch, true);
}

void COrvaneDoc::FillRegionWithFlashes(COrvaneBeam* pBoundary, const BeamList* pHoles, int nLayer, int nDcode,
                                       int nStepX, int nStepY, int nOffsetX, int nOffsetY) {
  const int slot = nDcode - 10;
  if (!pBoundary || nStepX < 1 || nStepY < 1 || slot < 0 || slot >= kApertureSlots) return;
  CRgn rgn;
  if (BuildFillRegion(pBoundary, pHoles, false, rgn) != RegionResult::kMade) return;
  const CRect box = WorkBox(rgn);
  if (box.left >= box.right || box.top >= box.bottom) return;
  // Half sizes of the flash, rounded up to whole mils.
  const int hx = static_cast<int>(m_pApertureSize[slot].x / 20.0) + 1;
  const int hy = static_cast<int>(m_pApertureSize[slot].y / 20.0) + 1;
  // The grid keeps its place however far the offsets move its start; a
  // start before the box is brought in by whole steps.
  long long x0 = static_cast<long long>(box.left) + nStepX + nOffsetX;
  long long y0 = static_cast<long long>(box.top) + nStepY + nOffsetY;
  x0 += StepsToReach(x0, box.left, nStepX) * nStepX;
  y0 += StepsToReach(y0, box.top, nStepY) * nStepY;
  for (long long x = x0; x < box.right; x += nStepX) {
    for (long long y = y0; y < box.bottom; y += nStepY) {
      const int ix = static_cast<int>(x), iy = static_cast<int>(y);
      if (!rgn.PtInRegion(ix, iy) || !rgn.PtInRegion(ix - hx, iy - hy) || !rgn.PtInRegion(ix + hx, iy + hy))
        continue;
      if (COrvaneBeam* flash = AddFlashObject(ix * 1000, iy * 1000, nDcode, nLayer)) m_listAdded.AddTail(flash);
    }
  }
}

void COrvaneDoc::FillBoxZigzag(COrvaneBeam* pRegion, int nPitch) {
  if (!pRegion || nPitch < 1) return;
  CRgn rgn;
  if (!PathRegion(pRegion, rgn)) return;
  const CRect box = WorkBox(rgn);
  if (box.left >= box.right || box.top >= box.bottom) return;
  // Lines across the shorter side, spaced evenly over it: one gap more
  // than fits at the pitch when the rest would be a wide strip.
  const bool bVertical = box.Width() <= box.Height();
  const int span = bVertical ? box.Width() : box.Height();
  int gaps = span / nPitch;
  const int rest = span % nPitch;
  double spacing = nPitch;
  if ((bVertical && gaps == 0) || (rest > 3 && rest + 3 > nPitch)) {
    ++gaps;
    spacing = static_cast<double>(span) / gaps;
  }
  const double near0 = (bVertical ? box.top : box.left) * 1000.0;
  const double far0 = (bVertical ? box.bottom : box.right) * 1000.0;
  const double across0 = bVertical ? box.left : box.top;
  auto point = [&](double across, double along) {
    return bVertical ? DPoint(across * 1000.0, along) : DPoint(along, across * 1000.0);
  };
  const int nDcode = pRegion->m_nDcode, nLayer = pRegion->m_nLayer;
  BeamList collected;
  for (int j = 0; j <= gaps; ++j) {
    const double across = across0 + j * spacing;
    if (COrvaneBeam* line = AddSegmentObject(point(across, near0), point(across, far0), nDcode, nLayer))
      collected.AddTail(line);
    if (j == gaps) break;
    // Far ends after even lines, near ends after odd ones.
    const double end = j % 2 == 0 ? far0 : near0;
    if (COrvaneBeam* link = AddSegmentObject(point(across, end), point(across + spacing, end), nDcode, nLayer))
      collected.AddTail(link);
  }
  if (collected.IsEmpty()) return;
  JoinBoundaries(&collected, 2000.0, true);
  DeleteBeamsFromList(collected);
}

}  // namespace vorplex
