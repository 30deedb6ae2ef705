// Object transforms: move, copy with an offset, attribute copies, mirror,
// rotate and scale.  After a change the integer points and the rectangle
// agree with the vertices again.
#include <algorithm>
#include <climits>
#include <cmath>

#include "document/orvanedoc.h"

namespace vorplex {

namespace {
// Changes a beam's double coordinates and then brings its integer points and rectangle back in
// line with them. A beam with more than one vertex is treated as a path: its vertices are changed
// and ApplyPathRect rebuilds points and rectangle. Anything else is a flash with a single centre,
// and ApplyFlashRect builds its rectangle from the D-code's size. Copying instead shifts the
// source's rectangle, so that its margin survives. The doubles count thousandths of the integer
// unit, so coordinates pass through TruncMils on their way to a rectangle.
int Trunc(double v) { return static_cast<int>(v); }
int TruncMils(double v) { return static_cast<int>(v / 1000.0); }

// Works in polar form: the direction from c to v is turned by angle, in radians, and the distance
// is multiplied by scale. With scale 2, a point 500 away from c ends up 1000 away. PolarPoint
// leaves its answer in two globals, so they must be read before anything else calls it.
DPoint Turned(const DPoint& c, const DPoint& v, double angle, double scale) {
  PolarPoint(c.x, c.y, DirectionAngle(c, v) + angle, scale * PointDistance(c, v));
  return DPoint(g_dResultX, g_dResultY);
}
}  // namespace

void COrvaneDoc::ApplyFlashRect(COrvaneBeam* b) const {
  // D-codes start at 10, so D10 uses slot 0. A code outside the table keeps size 0 and gets the
  // smallest rectangle.
  const int slot = b->m_nDcode - 10;
  double sx = 0.0, sy = 0.0;
  if (slot >= 0 && slot < kApertureSlots) {
    sx = m_pApertureSize[slot].x;
    sy = m_pApertureSize[slot].y;
  }
  // A tenth of the size, cut to a whole number and at least 2: a size of 605 gives 60, and 15
  // gives 1, which is raised to 2.
  int w = std::max(Trunc(sx) / 10, 2);
  int h = std::max(Trunc(sy) / 10, 2);
  b->m_rect = COrvaneBeam::RectFromCenter(TruncMils(b->m_dX), TruncMils(b->m_dY), w, h);
  BeamList::NoteChanged(b);
}

void COrvaneDoc::ApplyPathRect(COrvaneBeam* b, int* pHalfX) const {
  b->RebuildPoints();
  // Without points there is nothing to enclose, so the rectangle and *pHalfX keep their values.
  if (b->m_aPoints.IsEmpty()) return;
  int minX = b->m_aPoints[0].x, maxX = minX, minY = b->m_aPoints[0].y, maxY = minY;
  for (const CPoint& p : b->m_aPoints) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  const int slot = b->m_nDcode - 10;
  double sx = 0.0, sy = 0.0;
  if (slot >= 0 && slot < kApertureSlots) {
    sx = m_pApertureSize[slot].x;
    sy = m_pApertureSize[slot].y;
  }
  // std::clamp passes a NaN through, and a NaN has no integer value to round to, so sizes that are
  // not finite become 0 first.
  if (!std::isfinite(sx)) sx = 0.0;
  if (!std::isfinite(sy)) sy = 0.0;
  // A half width beyond the drawing square means nothing; keeping it
  // bounded keeps the edges below from overflowing.
  constexpr double kMaxHalf = 1.0e8;
  // Half of a tenth of the size, on the same scale as a flash: a size of 600 gives 30 on each
  // side.
  int hx = RoundNearest(std::clamp(sx * 0.05, -kMaxHalf, kMaxHalf));
  int hy = RoundNearest(std::clamp(sy * 0.05, -kMaxHalf, kMaxHalf));
  const bool polygon = b->m_nKind == kBeamPolygon || b->m_nKind == kBeamVoid;
  // An outline that encloses an area may go without a margin. Lines, and polygons that are flat in
  // one direction, get at least 1 on each side so that the rectangle is never empty.
  if (!polygon || minX == maxX || minY == maxY) {
    hx = std::max(hx, 1);
    hy = std::max(hy, 1);
  }
  auto edge = [](int v, int d) {
    long long e = static_cast<long long>(v) + d;
    return static_cast<int>(std::clamp<long long>(e, INT_MIN, INT_MAX));
  };
  CRect r(edge(minX, -hx), edge(minY, -hy), edge(maxX, hx), edge(maxY, hy));
  // A negative size can swap the edges of a polygon: 0 to 10 with a half width of -20 gives left
  // 20 and right -10, which become -10 and 20.
  r.NormalizeRect();
  b->m_rect = r;
  BeamList::NoteChanged(b);
  if (pHalfX) *pHalfX = hx;
}

void COrvaneDoc::CopyBeamAttributes(const COrvaneBeam* pSrc, COrvaneBeam* pDst, int nMode) const {
  // Mode 0 copies the step-repeat and pass numbers, mode 2 adds the NC code and lead flags, and
  // mode 1 adds the position as well. Another mode changes nothing.
  if (!pSrc || !pDst || nMode < 0 || nMode > 2) return;
  pDst->m_nStepRepeat = pSrc->m_nStepRepeat;
  pDst->m_nPass = pSrc->m_nPass;
  if (nMode == 0) return;
  pDst->m_nNcCode = pSrc->m_nNcCode;
  pDst->m_nLeadFlags = pSrc->m_nLeadFlags;
  if (nMode == 1) {
    pDst->m_dX = pSrc->m_dX;
    pDst->m_dY = pSrc->m_dY;
  }
}

void COrvaneDoc::CopyBeamWithOffset(const COrvaneBeam* s, COrvaneBeam* d, double dx, double dy) {
  // A beam cannot be copied onto itself, because the target is overwritten while the source is
  // still being read.
  if (!s || !d || s == d) return;
  d->m_nDcode = s->m_nDcode;
  d->m_nWidth = s->m_nWidth;
  d->m_nLayer = s->m_nLayer;
  d->m_nKind = s->m_nKind;
  d->m_rect = s->m_rect;
  d->m_nStepRepeat = s->m_nStepRepeat;
  d->m_nPass = s->m_nPass;
  d->m_nGroup = s->m_nGroup;
  d->m_strAttr = s->m_strAttr;
  d->m_nNcCode = s->m_nNcCode;
  d->m_nLeadFlags = s->m_nLeadFlags;
  d->m_strPartDetail = s->m_strPartDetail;
  d->m_strRefDes = s->m_strRefDes;
  d->m_strDrc = s->m_strDrc;
  // The source's net number is not carried over; the copy starts with -1.
  d->m_nNet = -1;
  if (s->m_nVertices > 1 && s->m_pVertices) {
    ImportVertex* v = d->AllocVertices(s->m_nVertices);
    for (int i = 0; i < s->m_nVertices; ++i) {
      v[i] = s->m_pVertices[i];
      v[i].m_dX += dx;
      v[i].m_dY += dy;
    }
    d->m_nVertices = s->m_nVertices;
    d->m_dX = s->m_dX;
    d->m_dY = s->m_dY;
    // The rectangle keeps its margin around the points, which follow the
    // vertices (so that copies by fractions of a mil land where drawn).
    CRect before = s->m_rect;
    int oldMinX = 0, oldMinY = 0, oldMaxX = 0, oldMaxY = 0;
    bool first = true;
    for (int i = 0; i < s->m_nVertices; ++i) {
      int x = TruncMils(s->m_pVertices[i].m_dX), y = TruncMils(s->m_pVertices[i].m_dY);
      if (first) {
        oldMinX = oldMaxX = x;
        oldMinY = oldMaxY = y;
        first = false;
      }
      oldMinX = std::min(oldMinX, x);
      oldMaxX = std::max(oldMaxX, x);
      oldMinY = std::min(oldMinY, y);
      oldMaxY = std::max(oldMaxY, y);
    }
    d->RebuildPoints();
    int minX = d->m_aPoints[0].x, maxX = minX, minY = d->m_aPoints[0].y, maxY = minY;
    for (const CPoint& p : d->m_aPoints) {
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
    // Each edge moves by as much as the outermost point on its side. If the left edge is 70 and
    // the lowest x goes from 100 to 150, the new left edge is 120 and the margin of 30 is kept.
    d->m_rect = CRect(before.left + (minX - oldMinX), before.top + (minY - oldMinY), before.right + (maxX - oldMaxX),
                      before.bottom + (maxY - oldMaxY));
  } else {
    d->m_nVertices = 0;
    d->m_dX = s->m_dX + dx;
    d->m_dY = s->m_dY + dy;
    // Truncates both positions before subtracting. From 1900 with dx 200 the centre goes from 1 to
    // 2, so the rectangle moves by 1, while truncating dx alone would give 0.
    d->m_rect.OffsetRect(TruncMils(d->m_dX) - TruncMils(s->m_dX), TruncMils(d->m_dY) - TruncMils(s->m_dY));
  }
  BeamList::NoteChanged(d);
  // Comes last because the rectangle must be final by then.
  UpdateLayerExtents(d);
}

bool COrvaneDoc::MirrorBeam(COrvaneBeam* b, const double* p1, const double* p2) {
  if (!b || !p1 || !p2) return false;
  int axis = -1;  // 0 mirror x (vertical line), 1 mirror y (horizontal line)
  // The two points may differ by up to about one integer unit and still count as a straight axis.
  // When they are close in both directions the second test wins and y is mirrored.
  if (NearlyEqual(p1[0], p2[0], 1000.0)) axis = 0;
  if (NearlyEqual(p1[1], p2[1], 1000.0)) axis = 1;
  if (axis < 0) return false;  // an oblique line is no mirror axis here
  const double c = axis == 0 ? p1[0] : p1[1];
  // Both branches come to 2c - v: with c at 5000, 8000 becomes 2000 and 2000 becomes 8000.
  auto mirror = [c](double v) { return v >= c ? v - 2.0 * std::fabs(v - c) : v + 2.0 * std::fabs(v - c); };
  if (b->m_nVertices > 1 && b->m_pVertices) {
    for (int i = 0; i < b->m_nVertices; ++i) {
      ImportVertex& v = b->m_pVertices[i];
      if (axis == 0)
        v.m_dX = mirror(v.m_dX);
      else
        v.m_dY = mirror(v.m_dY);
      // Mirroring reverses the sense in which an arc runs, so its bulge changes sign.
      if (v.m_nArcFlag != 0) v.m_dBulge = -v.m_dBulge;
    }
    ApplyPathRect(b);
  } else {
    if (axis == 0)
      b->m_dX = mirror(b->m_dX);
    else
      b->m_dY = mirror(b->m_dY);
    ApplyFlashRect(b);
  }
  return true;
}

void COrvaneDoc::RotateBeam(COrvaneBeam* b, const double* pCentre, double dDegrees) {
  if (!b || !pCentre) return;
  const double angle = dDegrees * (kPi / 180.0);
  const DPoint c(pCentre[0], pCentre[1]);
  if (b->m_nVertices > 1 && b->m_pVertices) {
    for (int i = 0; i < b->m_nVertices; ++i) {
      // Bulges stay as they are, since a rotation keeps both the shape and the sense of an arc.
      DPoint p = Turned(c, DPoint(b->m_pVertices[i]), angle, 1.0);
      b->m_pVertices[i].m_dX = p.x;
      b->m_pVertices[i].m_dY = p.y;
    }
    ApplyPathRect(b);
  } else {
    DPoint p = Turned(c, DPoint(b->m_dX, b->m_dY), angle, 1.0);
    b->m_dX = p.x;
    b->m_dY = p.y;
    ApplyFlashRect(b);
  }
}

void COrvaneDoc::ScaleBeam(COrvaneBeam* b, const double* pCentre, double dScale, double dShiftX, double dShiftY) {
  if (!b || !pCentre) return;
  const DPoint c(pCentre[0], pCentre[1]);
  if (b->m_nVertices > 1 && b->m_pVertices) {
    for (int i = 0; i < b->m_nVertices; ++i) {
      // Scaling about the centre comes first and the shift is then subtracted unscaled. With the
      // centre at 0, scale 1.5 and shift 500, 2000 becomes 3000 and then 2500.
      DPoint p = Turned(c, DPoint(b->m_pVertices[i]), 0.0, dScale);
      b->m_pVertices[i].m_dX = p.x - dShiftX;
      b->m_pVertices[i].m_dY = p.y - dShiftY;
    }
    int hx = 0;
    ApplyPathRect(b, &hx);
    // The width follows from the D-code's size by way of the half width, not from dScale. It
    // becomes 0 when the beam has no points.
    b->m_nWidth = 2 * hx;
  } else {
    DPoint p = Turned(c, DPoint(b->m_dX, b->m_dY), 0.0, dScale);
    b->m_dX = p.x - dShiftX;
    b->m_dY = p.y - dShiftY;
    ApplyFlashRect(b);
  }
}

}  // namespace vorplex
