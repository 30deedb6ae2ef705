// Teardrops: where a track leaves a round pad the joint is widened, either
// by one Round flash at the exit point (type Pad) or by a fan of short
// V-shaped strokes drawn with the track's aperture (type Line).  New
// objects go to the added list; pad and track stay as they are.
#include <cmath>

#include "document/orvanedoc.h"

namespace vorplex {

namespace {
constexpr double kEighthTurn = 0.785398;
constexpr double kPerpendicularReach = 100000.0;  // micro-inch
}  // namespace

COrvaneBeam* COrvaneDoc::AddTeardrop(COrvaneBeam* pPad, COrvaneBeam* pTrack, double dTol, int nType,
                                     double dFactor) {
  if (!pPad || !pTrack) return nullptr;
  const int n = pTrack->m_aPoints.GetSize();
  if (n < 2 || pTrack->m_nVertices < n) return nullptr;
  const CRect& pad = pPad->m_rect;
  // The whole track within the pad's rectangle: nothing leaves it.
  if (UnionRect(pad, pTrack->m_rect) == pad) return nullptr;
  auto inside = [&](int k) { return pad.PtInRect(pTrack->m_aPoints[k]); };

  if (inside(0)) {
    for (int k = 1; k < n; ++k)
      if (!inside(k)) return BuildTeardrop(pPad, pTrack, dTol, k - 1, k, nType, dFactor);
    return nullptr;
  }
  if (inside(n - 1)) {
    for (int k = n - 2; k >= 0; --k)
      if (!inside(k)) return BuildTeardrop(pPad, pTrack, dTol, k + 1, k, nType, dFactor);
    return nullptr;
  }
  for (int j = 1; j < n; ++j) {
    if (!inside(j)) continue;
    COrvaneBeam* last = BuildTeardrop(pPad, pTrack, dTol, j, j - 1, nType, dFactor);
    for (int k = j; k < n; ++k)
      if (!inside(k)) return BuildTeardrop(pPad, pTrack, dTol, k - 1, k, nType, dFactor);
    return last;
  }
  // No point in the pad: a segment passing over its centre gets a
  // teardrop on each side.
  const DPoint c(pPad->m_dX, pPad->m_dY);
  const ImportVertex* v = pTrack->m_pVertices;
  for (int i = 0; i + 1 < pTrack->m_nVertices; ++i) {
    const double seg[4] = {v[i].m_dX, v[i].m_dY, v[i + 1].m_dX, v[i + 1].m_dY};
    ClosestPointOnSegment(c, seg);
    if (PointDistance(m_ptClosestB, c) < dTol && !inside(i) && !inside(i + 1)) {
      BuildTeardrop(pPad, pTrack, dTol, i, i + 1, nType, dFactor);
      return BuildTeardrop(pPad, pTrack, dTol, i + 1, i, nType, dFactor);
    }
  }
  return nullptr;
}

COrvaneBeam* COrvaneDoc::BuildTeardrop(COrvaneBeam* pPad, COrvaneBeam* pTrack, double dTol, int nInner,
                                       int nOuter, int nType, double dFactor) {
  if (!pPad || !pTrack || !pTrack->m_pVertices) return nullptr;
  if (nInner < 0 || nOuter < 0 || nInner >= pTrack->m_nVertices || nOuter >= pTrack->m_nVertices) return nullptr;
  const int padSlot = pPad->m_nDcode - 10, trackSlot = pTrack->m_nDcode - 10;
  if (padSlot < 0 || padSlot >= kApertureSlots || trackSlot < 0 || trackSlot >= kApertureSlots) return nullptr;
  const double padX = m_pApertureSize[padSlot].x, trackX = m_pApertureSize[trackSlot].x;
  const double radius = padX * 50.0;
  if (!(radius > 0.0)) return nullptr;

  int dcode = pTrack->m_nDcode;
  const double h = trackX * 50.0;
  if (nType == 0) {
    const double s = std::fabs(padX - trackX) / 2.0 + trackX;
    double size = s * 0.0001;
    if (m_nUnits == 1) size *= 25.4;
    const int slot = FindOrAddAperture(true, 0, "Round", size, size, 5);
    // A full table gives no slot: no flash is made.
    if (slot < 0) return nullptr;
    dcode = slot + 10;
  } else if (!(h > 0.0)) {
    // A track without width has no strokes to draw.
    return nullptr;
  }

  const DPoint v1(pTrack->m_pVertices[nInner]), v2(pTrack->m_pVertices[nOuter]);
  const DPoint c(pPad->m_dX, pPad->m_dY);
  const double at = DirectionAngle(v1, v2);
  PolarPoint(c.x, c.y, at + kQuarterTurnRounded, kPerpendicularReach);
  const DPoint q(g_dResultX, g_dResultY);
  if (IntersectSegments(v1, v2, c, q, false, dTol) <= 0) return nullptr;
  const DPoint foot(g_dResultX, g_dResultY);
  const double d = PointDistance(c, foot);
  if (d > radius) return nullptr;

  double a = at;
  if (d >= dTol) {
    const double b = DirectionAngle(c, foot);
    const double phi = std::acos(d / radius);
    PolarPoint(c.x, c.y, b - phi, radius);
    const DPoint e1(g_dResultX, g_dResultY);
    PolarPoint(c.x, c.y, b + phi, radius);
    const DPoint e2(g_dResultX, g_dResultY);
    a = PointDistance(e1, v2) < PointDistance(e2, v2) ? b - phi : b + phi;
  }
  PolarPoint(c.x, c.y, a, radius);
  const DPoint exit(g_dResultX, g_dResultY);

  if (nType == 0) {
    COrvaneBeam* flash = AddFlashObject(static_cast<int>(exit.x), static_cast<int>(exit.y), dcode,
                                        pTrack->m_nLayer);
    if (flash) m_listAdded.AddTail(flash);
    return flash;
  }

  double f = dFactor;
  const double reach = PointDistance(exit, v2) / h;
  if (reach < f) f = reach;
  COrvaneBeam* last = nullptr;
  auto stroke = [&](double k) {
    PolarPoint(c.x, c.y, a - kEighthTurn, radius - h);
    PushVertex(static_cast<int>(g_dResultX), static_cast<int>(g_dResultY), 0, 0.0, 0);
    PolarPoint(exit.x, exit.y, at, h * k);
    PushVertex(static_cast<int>(g_dResultX), static_cast<int>(g_dResultY), 1, 0.0, 0);
    PolarPoint(c.x, c.y, a + kEighthTurn, radius - h);
    PushVertex(static_cast<int>(g_dResultX), static_cast<int>(g_dResultY), 1, 0.0, 0);
    if (COrvaneBeam* b = CommitEditBuffer(pTrack->m_nDcode, pTrack->m_nLayer)) {
      m_listAdded.AddTail(b);
      last = b;
    }
  };
  for (double k = 1.0; k < f; k += 2.0) stroke(k);
  stroke(f);
  return last;
}

}  // namespace vorplex
