// Vector fill: the area of a closed boundary covered with tracks of one
// round aperture, keeping clear the holes inside it.  A first ring runs
// just inside the boundary, further rings (each with a tool twice the
// last while the tool is small) may follow it inward, and scan lines or a
// snake cover the centre.  The mill form makes compensated rout paths
// along the boundary and around every hole instead of keeping the rings.
#include "document/orvanedoc.h"

namespace vorplex {

namespace {

constexpr char kRound[] = "Round";

// Ring tools double while they are at most half an inch.
constexpr double kLargestDoubledInch = 0.5;
constexpr double kLargestDoubledMm = 12.7;

// The inward (nMode 1) or outward (2) parallel of pPath at dDist, built
// with the working D-code instead of the path's own.
COrvaneBeam* ParallelWithDcode(COrvaneDoc& doc, COrvaneBeam* pPath, double dDist, int nMode, int nDcode) {
  const int saved = pPath->m_nDcode;
  pPath->m_nDcode = nDcode;
  COrvaneBeam* p = doc.OffsetContour(pPath, dDist, nMode, 0, false);
  pPath->m_nDcode = saved;
  return p;
}

// A rout path of the working tool, compensated to side nSide.
void MakeRoutPath(COrvaneBeam* p, int nDcode, int nWidth, int nSide) {
  p->m_nKind = kBeamRoundPath;
  p->m_nDcode = nDcode;
  p->m_nWidth = nWidth;
  p->m_dX = nSide;
  p->m_dY = 1.0;
}

// Strictly inside on all four sides.
bool StrictlyInside(const CRect& a, const CRect& b) {
  return a.left > b.left && a.top > b.top && a.right < b.right && a.bottom < b.bottom;
}

}  // namespace

void COrvaneDoc::VectorFill(COrvaneBeam* pBoundary, double dToolSize, int nDcode, bool bSingleOffset,
                            bool bSingleTool, bool bSnake, const BeamList* pHoles, bool bOutline) {
  if (!pBoundary || pBoundary->m_nVertices < 2 || !pBoundary->m_pVertices) return;
  const bool bMetric = m_nUnits == 1;

  // The working aperture: a Round of the tool size, or the one given.
  int slot;
  double dTool = dToolSize;
  if (nDcode == 0) {
    if (bMetric) dTool *= 25.4;
    slot = FindOrAddAperture(true, 0, kRound, dTool, dTool, 0);
  } else {
    slot = nDcode - 10;
  }
  // No aperture to draw with (the table is full, or the D-code is not one
  // of the table's): nothing can be made.
  if (slot < 0 || slot >= kApertureSlots) return;
  if (nDcode != 0) dTool = m_pApertureSize[slot].x * (bMetric ? 0.00254 : 0.0001);
  double dDist = 0.0;
  auto useSlot = [&](int s) {
    m_nImportAperture = s;
    m_nImportWidth = static_cast<int>(m_pApertureSize[s].x) / 10;
    dDist = m_pApertureSize[s].x * 50.0;
  };
  useSlot(slot);

  // The first ring, just inside the boundary.
  COrvaneBeam* pFirst = ParallelWithDcode(*this, pBoundary, dDist, 1, slot + 10);
  if (!pFirst) return;
  CopyBeamAttributes(pBoundary, pFirst, 0);

  if (!bOutline) {
    m_listAdded.AddTail(pFirst);
  } else {
    // A rout path along the boundary itself.  It starts and ends halfway
    // along the first side when that side is a line, so that the tool
    // enters on a straight; a boundary that begins with an arc is followed
    // from its first vertex.
    const ImportVertex* v = pBoundary->m_pVertices;
    const int n = pBoundary->m_nVertices;
    auto push = [&](double x, double y, int nMode, double dBulge, int nArcFlag) {
      PushVertex(static_cast<int>(x), static_cast<int>(y), nMode, dBulge, nArcFlag);
    };
    if (v[1].m_nArcFlag == 0) {
      const DPoint a(v[0]), b(v[1]);
      PolarPoint(a.x, a.y, DirectionAngle(a, b), PointDistance(a, b) / 2.0);
      const DPoint mid(g_dResultX, g_dResultY);
      push(mid.x, mid.y, 0, 0.0, 0);
      for (int i = 1; i < n; ++i) push(v[i].m_dX, v[i].m_dY, 1, v[i].m_dBulge, v[i].m_nArcFlag);
      push(mid.x, mid.y, 1, 0.0, 0);
    } else {
      for (int i = 0; i < n; ++i) push(v[i].m_dX, v[i].m_dY, i == 0 ? 0 : 1, v[i].m_dBulge, v[i].m_nArcFlag);
    }
    COrvaneBeam* pPath = CommitEditBuffer(slot + 10, pBoundary->m_nLayer);
    if (!pPath) return;  // locked layer; the first ring stays as it is
    // The side on which the inside lies.
    OffsetContour(pBoundary, dDist, 1, 0, true);
    MakeRoutPath(pPath, slot + 10, m_nImportWidth, m_nOffsetSide);
    // The first ring is no longer drawn but still bounds the centre fill.
    MoveBeamToDeleted(pFirst);
    m_listAdded.AddTail(pPath);
  }

  // The holes, grown by half the tool; the centre fill keeps clear of them.
  BeamList grown;
  if (pHoles) {
    for (COrvaneBeam* pHole : *pHoles) {
      if (!pHole) continue;
      COrvaneBeam* pGrown = ParallelWithDcode(*this, pHole, dDist, 2, slot + 10);
      if (!pGrown) continue;
      CopyBeamAttributes(pHole, pGrown, 0);
      grown.AddTail(pGrown);
      if (!bOutline) {
        m_listAdded.AddTail(pGrown);
        continue;
      }
      // A rout path around the hole, compensated to its outside.
      COrvaneBeam* pCopy = NewBeam();
      CopyBeamWithOffset(pHole, pCopy, 0.0, 0.0);
      OffsetContour(pCopy, dDist, 2, 0, true);
      MakeRoutPath(pCopy, slot + 10, m_nImportWidth, m_nOffsetSide);
      pCopy->m_nGroup = kGroupNone;
      MoveBeamToDeleted(pGrown);
      m_listAdded.AddTail(pCopy);
    }
    if (!pHoles->IsEmpty()) bSingleOffset = true;
  }

  // Concentric rings inward.  Each one accepted lies strictly inside the
  // last, so the rings end within the boundary's size; the first
  // candidate that does not is removed and ends them.
  COrvaneBeam* pLast = pFirst;
  if (!bSingleOffset && !bOutline) {
    for (;;) {
      if (!bSingleTool) {
        if (dTool <= (bMetric ? kLargestDoubledMm : kLargestDoubledInch)) dTool *= 2.0;
        const int s = FindOrAddAperture(true, 0, kRound, dTool, dTool, 0);
        if (s < 0) break;  // the table is full: keep the rings made so far
        slot = s;
        useSlot(slot);
      }
      COrvaneBeam* pRing = OffsetContour(pLast, dDist, 1, 0, false);
      if (!pRing) break;
      if (pRing->m_nVertices <= 3 || !StrictlyInside(pRing->m_rect, pLast->m_rect)) {
        BeamList rejected;
        rejected.AddTail(pRing);
        DeleteBeamsFromList(rejected);
        break;
      }
      m_listAdded.AddTail(pRing);
      pRing->m_nKind = kBeamRoundPath;
      pRing->m_nDcode = slot + 10;
      pRing->m_nWidth = m_nImportWidth;
      pLast = pRing;
    }
  }

  // The centre, when the last ring leaves room for more than two widths.
  const int w = pLast->m_nWidth;
  if (2 * w >= pLast->m_rect.Width() || 2 * w >= pLast->m_rect.Height()) return;
  if (bSnake) {
    int nPitch = w;
    if (bOutline) {
      const double d = 0.75 * w;
      nPitch = d <= 2.0 ? 2 : static_cast<int>(d);
    }
    SnakeFillRegion(pLast, &grown, nPitch);
  } else {
    ScanFillRegion(pLast, &grown, w);
  }
}

}  // namespace vorplex
