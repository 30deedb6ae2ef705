// Outlines of tracks and flashes: closed boundaries that follow the edge of
// the area an object covers, and the clockwise rout paths around flashes.
#include <algorithm>
#include <cmath>
#include <vector>

#include "document/orvanedoc.h"
#include "platform/complaint.h"

namespace vorplex {

namespace {

constexpr int kPointListBuffer = 16000;
constexpr int kInterpLimit = 15990;  // arc interpolation stops here

bool IsAreaKind(int kind) { return kind == 0 || kind == 11; }

}  // namespace

DPoint COrvaneDoc::OctagonCorner(int k, double hx, double hy) {
  // The octagon of the smaller size, stretched along the longer axis.
  const double r = std::min(hx, hy) * 1.0824;
  const double sx = hx >= hy ? hx - hy : 0.0;
  const double sy = hx >= hy ? 0.0 : hy - hx;
  PolarPoint(0.0, 0.0, kSixteenthTurnRounded + k * kEighthTurnRounded, r);
  const bool right = k <= 1 || k >= 6;
  const bool top = k <= 3 || k == 8;
  return DPoint(g_dResultX + (right ? sx : -sx), g_dResultY + (top ? sy : -sy));
}


void COrvaneDoc::CircleOutline(const double* pCentre, double dRadius, int nDir, int bTwice) {
  if (!pCentre || !(dRadius > 0.0) || !std::isfinite(dRadius)) return;
  // The scratch holds the whole circle (twice with bTwice) at the arc
  // step; a step too fine for any buffer is refused.
  const double step = m_dArcStep > 0.0 ? m_dArcStep : 0.07;
  const double need = (kFullTurnRounded / step + 16.0) * (bTwice ? 2 : 1);
  if (!(need <= kInterpLimit)) {
    AppendTooManySides(m_strImportErrorLog, TooManySides::kSkipped);
    return;
  }
  m_pImportBuffer.Allocate(std::max(800, static_cast<int>(need)));
  m_nBufferCount = 0;
  const size_t logBefore = m_strImportErrorLog.size();
  const DPoint c(pCentre[0], pCentre[1]);
  for (int lap = 0; lap < (bTwice ? 2 : 1); ++lap) {
    DPoint s(c.x + dRadius, c.y);
    InterpolateArc(s, DPoint(c.x - dRadius, c.y), c, nDir);
    DPoint t(c.x - dRadius, c.y);
    InterpolateArc(t, DPoint(c.x + dRadius, c.y), c, nDir);
  }
  // A circle cut short by the buffer is not a circle: nothing is made.
  if (m_strImportErrorLog.size() == logBefore) CommitImportBuffer(m_nCurrentAperture, m_nCurrentLayer);
  m_pImportBuffer.Release();
  m_nBufferCount = 0;
}

void COrvaneDoc::PointListOutline(const OutlinePoint* pPoints, int nCount, int nDir) {
  if (!pPoints || nCount < 1) return;
  m_pImportBuffer.Allocate(kPointListBuffer);
  m_nBufferCount = 0;
  const size_t logBefore = m_strImportErrorLog.size();
  bool full = false;
  for (int i = 0; i < nCount && !full;) {
    const OutlinePoint& p = pPoints[i];
    if (p.m_dKind == 0.0) {
      if (m_nBufferCount >= kInterpLimit || !AppendImportVertex(p.m_dX, p.m_dY, 0.0, 0)) full = true;
      ++i;
    } else if (p.m_dKind == 1.0) {
      // The arc from here to the record after the centre; that record is
      // then read in its turn.  An arc cut off by the end of the list
      // adds nothing, its centre neither.
      if (i + 2 >= nCount) break;
      DPoint s(p.m_dX, p.m_dY);
      const DPoint c(pPoints[i + 1].m_dX, pPoints[i + 1].m_dY);
      const DPoint e(pPoints[i + 2].m_dX, pPoints[i + 2].m_dY);
      InterpolateArc(s, e, c, nDir);
      i += 2;
    } else {
      ++i;
    }
  }
  if (full) AppendTooManySides(m_strImportErrorLog, TooManySides::kSkipped);
  // An outline cut short is refused whole.
  if (m_strImportErrorLog.size() == logBefore) CommitImportBuffer(m_nCurrentAperture, m_nCurrentLayer);
  m_pImportBuffer.Release();
  m_nBufferCount = 0;
}

void COrvaneDoc::FlashToOutline(COrvaneBeam* pFlash) {
  if (!pFlash || pFlash->m_nVertices > 1 || IsAreaKind(pFlash->m_nKind)) return;
  const int slot = pFlash->m_nDcode - 10;
  if (slot < 0 || slot >= kApertureSlots) return;
  const double X = m_pApertureSize[slot].x, Y = m_pApertureSize[slot].y;
  if (!(X >= 10) || !(Y >= 10)) return;
  const double hx = X * 100.0 / 2, hy = Y * 100.0 / 2;
  const double cx = pFlash->m_dX, cy = pFlash->m_dY;
  const double centre[2] = {cx, cy};
  std::vector<OutlinePoint> pts;
  auto pt = [&](double x, double y, double kind = 0.0) { pts.push_back(OutlinePoint{cx + x, cy + y, kind}); };
  switch (pFlash->m_nKind) {
    case kBeamRoundFlash:
    case kBeamTarget:
    case kBeamCustom:
      CircleOutline(centre, hx, kArcCounterClockwise, 0);
      return;
    case kBeamDonut:
    case kBeamThermal:
      CircleOutline(centre, hx, kArcCounterClockwise, 0);
      CircleOutline(centre, hy, kArcCounterClockwise, 0);
      return;
    case kBeamRectFlash:
      pt(hx, hy), pt(-hx, hy), pt(-hx, -hy), pt(hx, -hy), pt(hx, hy);
      break;
    case kBeamOblong:
      if (hx > hy) {
        const double d = hx - hy;
        pt(d, hy), pt(-d, hy, 1.0), pt(-d, 0), pt(-d, -hy), pt(d, -hy, 1.0), pt(d, 0), pt(d, hy);
      } else {
        const double d = hy - hx;
        pt(hx, -d), pt(hx, d, 1.0), pt(0, d), pt(-hx, d), pt(-hx, -d, 1.0), pt(0, -d), pt(hx, -d);
      }
      break;
    case kBeamOctagon:
      for (int k = 0; k <= 8; ++k) {
        const DPoint p = OctagonCorner(k, hx, hy);
        pt(p.x, p.y);
      }
      break;
    case kBeamRoundRect: {
      const double rc = std::min(hx, hy) / 2, a = hx - rc, b = hy - rc;
      pt(hx, -b), pt(hx, b, 1.0), pt(a, b), pt(a, hy), pt(-a, hy, 1.0), pt(-a, b), pt(-hx, b), pt(-hx, -b, 1.0),
          pt(-a, -b), pt(-a, -hy), pt(a, -hy, 1.0), pt(a, -b), pt(hx, -b);
      break;
    }
    case kBeamDiamond:
      pt(hx, 0), pt(0, hy), pt(-hx, 0), pt(0, -hy), pt(hx, 0);
      break;
    default:
      return;
  }
  PointListOutline(pts.data(), static_cast<int>(pts.size()), kArcCounterClockwise);
}

bool COrvaneDoc::RoutOutlineRecords(const COrvaneBeam* pFlash, int bCleanupCut, int bPlungeInCenter,
                                    std::vector<OutlinePoint>& out) const {
  out.clear();
  if (!pFlash || pFlash->m_nVertices > 1 || IsAreaKind(pFlash->m_nKind)) return false;
  const int slot = pFlash->m_nDcode - 10;
  if (slot < 0 || slot >= kApertureSlots) return false;
  const double X = m_pApertureSize[slot].x, Y = m_pApertureSize[slot].y;
  if (!(X >= 10) || !(Y >= 10)) return false;
  const double hx = X * 100.0 / 2, hy = Y * 100.0 / 2;
  const double cx = pFlash->m_dX, cy = pFlash->m_dY;
  const bool wide = hx > hy;
  std::vector<OutlinePoint> lap;
  auto pt = [&](double x, double y, double kind = 0.0) { lap.push_back(OutlinePoint{cx + x, cy + y, kind}); };
  // How the second lap repeats the first: 0 without its first record, 1
  // whole.
  int repeatWhole = 0;
  switch (pFlash->m_nKind) {
    case kBeamRoundFlash: {
      const double r = hy;
      pt(0, r, 1.0), pt(0, 0), pt(0, -r, 1.0), pt(0, 0), pt(0, r, 2.0);
      repeatWhole = 1;
      break;
    }
    case kBeamRectFlash:
      if (wide)
        pt(0, hy), pt(hx, hy), pt(hx, -hy), pt(-hx, -hy), pt(-hx, hy), pt(0, hy);
      else
        pt(hx, 0), pt(hx, -hy), pt(-hx, -hy), pt(-hx, hy), pt(hx, hy), pt(hx, 0);
      break;
    case kBeamOblong:
      if (wide) {
        const double d = hx - hy;
        pt(0, hy), pt(d, hy, 1.0), pt(d, 0), pt(d, -hy), pt(-d, -hy, 1.0), pt(-d, 0), pt(-d, hy), pt(0, hy);
      } else {
        const double d = hy - hx;
        pt(hx, 0), pt(hx, -d, 1.0), pt(0, -d), pt(-hx, -d), pt(-hx, d, 1.0), pt(0, d), pt(hx, d), pt(hx, 0);
      }
      break;
    case kBeamOctagon: {
      // The corners of the counter-clockwise octagon mirrored about the
      // centre line, from the middle of the right flat downwards.
      pt(hx, 0);
      for (int lapNo = 0; lapNo < (bCleanupCut ? 2 : 1); ++lapNo)
        for (int k = 0; k < 8; ++k) {
          const DPoint p = OctagonCorner(k, hx, hy);
          pt(p.x, -p.y);
        }
      pt(hx, 0);
      if (bPlungeInCenter) out.push_back(OutlinePoint{cx, cy, 0.0});
      out.insert(out.end(), lap.begin(), lap.end());
      return true;
    }
    case kBeamRoundRect:
      if (wide) {
        const double rc = hy / 2, a = hx - rc, b = hy - rc;
        pt(0, hy), pt(a, hy, 1.0), pt(a, b), pt(hx, b), pt(hx, -b, 1.0), pt(a, -b), pt(a, -hy), pt(-a, -hy, 1.0),
            pt(-a, -b), pt(-hx, -b), pt(-hx, b, 1.0), pt(-a, b), pt(-a, hy), pt(0, hy);
        repeatWhole = 1;
      } else {
        const double rc = hx / 2, a = hx - rc, b = hy - rc;
        pt(hx, 0), pt(hx, -b, 1.0), pt(a, -b), pt(a, -hy), pt(-a, -hy, 1.0), pt(-a, -b), pt(-hx, -b),
            pt(-hx, b, 1.0), pt(-a, b), pt(-a, hy), pt(a, hy, 1.0), pt(a, b), pt(hx, b), pt(hx, 0);
      }
      break;
    default:
      return false;  // Donut, Target, Thermal, Custom, Diamond
  }
  if (bPlungeInCenter) out.push_back(OutlinePoint{cx, cy, 0.0});
  out.insert(out.end(), lap.begin(), lap.end());
  if (bCleanupCut) out.insert(out.end(), lap.begin() + (repeatWhole ? 0 : 1), lap.end());
  return true;
}

int COrvaneDoc::FlashToRoutOutline(COrvaneBeam* pFlash, int bCleanupCut, int bPlungeInCenter) {
  std::vector<OutlinePoint> pts;
  if (!RoutOutlineRecords(pFlash, bCleanupCut, bPlungeInCenter, pts)) return 0;
  const COrvaneBeam* before = m_listBeams.GetTail();
  PointListOutline(pts.data(), static_cast<int>(pts.size()), kArcClockwise);
  // A locked layer or a refused outline makes nothing, and says so.
  return m_listBeams.GetTail() != before ? 1 : 0;
}

}  // namespace vorplex
