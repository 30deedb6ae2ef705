// Object drawing: the entry of COrvaneBeam::Draw (skips, the one-pixel
// shortcut, the two coordinate modes, dispatch by kind), every flash kind
// and the drill and part marks.
//
// Drawing reads the object and the document and writes nothing into
// either.  A Donut or Thermal whose rectangle is not square (the builders
// make it X by Y, and Y is the inner diameter) is drawn, tested and skipped
// as the square of its width about the same centre.
#include <algorithm>
#include <cmath>

#include "document/beamdraw_support.h"

namespace vorplex {

using beamdraw::BrushScope;
using beamdraw::PenScope;
using beamdraw::TruncInt;

namespace {

// The thermal gaps' bars run at three and seven eighths of a turn (rounded).
constexpr double kThreeEighthsRounded = 2.3562;
constexpr double kSevenEighthsRounded = 5.4978;

bool IsPathKind(int kind) {
  return kind == kBeamPolygon || kind == kBeamRoundPath || kind == kBeamRectPath || kind == kBeamVoid;
}

bool IsFlashKind(int kind) {
  switch (kind) {
    case kBeamRoundFlash:
    case kBeamRectFlash:
    case kBeamDonut:
    case kBeamOblong:
    case kBeamTarget:
    case kBeamThermal:
    case kBeamCustom:
    case kBeamOctagon:
    case kBeamRoundRect:
    case kBeamDiamond: return true;
    default: return false;
  }
}

// The rectangle the object is drawn and tested with.
CRect DrawRect(const COrvaneBeam& b) {
  if ((b.m_nKind == kBeamDonut || b.m_nKind == kBeamThermal) && b.m_rect.Width() != b.m_rect.Height()) {
    const CPoint c = b.m_rect.CenterPoint();
    const int w = b.m_rect.Width();
    return COrvaneBeam::RectFromCenter(c.x, c.y, w, w);
  }
  return b.m_rect;
}

// The thermal ring with its four diagonal gaps about (0, 0): outer
// diameter D, inner d.  False when a region cannot be made.
bool ThermalRegion(int D, int d, CRgn* out) {
  const CRect ro = COrvaneBeam::RectFromCenter(0, 0, D, D);
  const CRect ri = COrvaneBeam::RectFromCenter(0, 0, d, d);
  const int q = (D - d) / 4;
  const int h = D / 2 + 2;
  PolarPoint(0.0, 0.0, kEighthTurnRounded, h);
  const CPoint a(TruncInt(g_dResultX), TruncInt(g_dResultY));
  PolarPoint(a.x, a.y, kSevenEighthsRounded, q);
  const CPoint pb(TruncInt(g_dResultX), TruncInt(g_dResultY));
  PolarPoint(a.x, a.y, kThreeEighthsRounded, q);
  const CPoint pc(TruncInt(g_dResultX), TruncInt(g_dResultY));
  const CPoint bar1[4] = {pb, pc, CPoint(-pb.x, -pb.y), CPoint(-pc.x, -pc.y)};
  const CPoint bar2[4] = {CPoint(-pb.x, pb.y), CPoint(-pc.x, pc.y), CPoint(pb.x, -pb.y), CPoint(pc.x, -pc.y)};
  CRgn outer, inner, r1, r2;
  if (!outer.CreateEllipticRgnIndirect(ro)) return false;
  if (!inner.CreateEllipticRgnIndirect(ri)) return false;
  if (!r1.CreatePolygonRgn(bar1, 4, WINDING)) return false;
  if (!r2.CreatePolygonRgn(bar2, 4, WINDING)) return false;
  CRgn ring, cut;
  if (ring.CombineRgn(&outer, &inner, RGN_DIFF) == RGN_ERROR) return false;
  if (cut.CombineRgn(&ring, &r1, RGN_DIFF) == RGN_ERROR) return false;
  if (out->CombineRgn(&cut, &r2, RGN_DIFF) == RGN_ERROR) return false;
  return true;
}

// Thermal regions are rebuilt for every draw of a size that was not the
// last one drawn; a board holds few thermal sizes, so a small cache by
// (D, d) keeps a repaint from building regions per flash.
CRgn* CachedThermalRegion(int D, int d) {
  struct Entry {
    int D, d;
    CRgn rgn;
  };
  thread_local std::vector<Entry> cache;
  for (Entry& e : cache)
    if (e.D == D && e.d == d) return &e.rgn;
  CRgn rgn;
  if (!ThermalRegion(D, d, &rgn)) return nullptr;
  if (cache.size() >= 32) cache.erase(cache.begin());
  cache.push_back({D, d, std::move(rgn)});
  return &cache.back().rgn;
}

}  // namespace

CRect COrvaneBeam::FlashDeviceRect(int nOrgX, int nOrgY, double dSizeX, double dSizeY, bool* pInside) const {
  const double vx = m_dX * 0.01 - nOrgX * 10.0;
  const double vy = m_dY * 0.01 - nOrgY * 10.0;
  const bool inside = std::fabs(vx) < beamdraw::kFineLimit && std::fabs(vy) < beamdraw::kFineLimit;
  if (pInside) *pInside = inside;
  if (!inside) return CRect();
  return RectFromCenter(static_cast<int>(vx), static_cast<int>(vy), TruncInt(dSizeX), TruncInt(dSizeY));
}

void COrvaneBeam::DrawDrillMark(CDC* pDC, CRect rc) const {
  PenScope pen(pDC, PS_SOLID, 2, beamdraw::MarkColor(pDC));
  const CPoint d1[2] = {CPoint(rc.left, rc.top), CPoint(rc.right, rc.bottom)};
  const CPoint d2[2] = {CPoint(rc.left, rc.bottom), CPoint(rc.right, rc.top)};
  pDC->Polyline(d1, 2);
  pDC->Polyline(d2, 2);
}

void COrvaneBeam::DrawPartMark(CDC* pDC, CRect rc) const {
  {
    PenScope pen(pDC, PS_SOLID, 2, beamdraw::MarkColor(pDC));
    const CPoint diag[2] = {CPoint(rc.left, rc.top), CPoint(rc.right, rc.bottom)};
    const CPoint frame[6] = {CPoint(rc.left, rc.bottom), CPoint(rc.right, rc.top),   CPoint(rc.right, rc.bottom),
                             CPoint(rc.left, rc.bottom), CPoint(rc.left, rc.top), CPoint(rc.right, rc.top)};
    pDC->Polyline(diag, 2);
    pDC->Polyline(frame, 6);
  }
  if (!m_strRefDes.empty()) {
    CRect box = rc;
    pDC->DrawText(m_strRefDes.str(), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

int COrvaneBeam::Draw(CDC* pDC, COLORREF color, int bScaled, int nOrgX, int nOrgY, const COrvaneDoc* pDoc,
                      int nMinSize) const {
  if (!pDC || !pDoc) return 0;
  if (m_nGroup == kGroupHead) return 0;
  const CRect rect = DrawRect(*this);
  const CRect square(-32499, -32499, 32499, 32499);
  if (UnionRect(rect, square) != square) return 0;
  const int kind = m_nKind;
  if (IsPathKind(kind)) return beamdraw::DrawPathKind(*this, pDC, color, bScaled, nOrgX, nOrgY, pDoc, nMinSize);
  if (!IsFlashKind(kind)) return 1;
  if (!bScaled && rect.Height() < nMinSize && rect.Width() < nMinSize) {
    const CPoint c = rect.CenterPoint();
    pDC->SetPixelV(c.x, c.y, color);
    return 1;
  }

  double sx = 0.0, sy = 0.0;
  beamdraw::ApertureSizes(pDoc, m_nDcode, &sx, &sy);
  CRect r = rect;
  int D, d;
  if (bScaled) {
    bool inside = false;
    r = FlashDeviceRect(nOrgX, nOrgY, sx, sy, &inside);
    if (!inside) return 1;
    D = TruncInt(sx);
    d = TruncInt(sy);
  } else {
    D = TruncInt(sx / 10.0);
    d = TruncInt(sy / 10.0);
  }
  const CPoint c = r.CenterPoint();
  const bool fill = pDoc->m_bFill == 1;

  switch (kind) {
    case kBeamRoundFlash:
      pDC->Ellipse(r);
      if (m_nNcCode != 0 && pDoc->m_bDrillSymbol) DrawDrillMark(pDC, r);
      break;
    case kBeamRectFlash:
      pDC->Rectangle(r);
      if (!m_strPartDetail.empty()) DrawPartMark(pDC, r);
      break;
    case kBeamOblong: {
      const int m = std::min(r.Width(), r.Height());
      pDC->RoundRect(r, CPoint(m, m));
      break;
    }
    case kBeamRoundRect: {
      const int m = std::min(r.Width(), r.Height());
      pDC->RoundRect(r, CPoint(m / 2, m / 2));
      break;
    }
    case kBeamDonut: {
      const int w = (D - d) / 2;
      const CRect mid = RectFromCenter(c.x, c.y, D - w, D - w);
      if (fill) {
        BrushScope brush(pDC);
        if (w > nMinSize) {
          PenScope pen(pDC, PS_SOLID, w, color);
          pDC->Ellipse(mid);
        } else {
          pDC->Ellipse(mid);
        }
      } else {
        pDC->Ellipse(mid);
      }
      break;
    }
    case kBeamTarget: {
      const int rr = r.Width() / 2;
      CRect e = r;
      e.InflateRect(-(rr / 2), -(rr / 2));
      const CPoint v[2] = {CPoint(c.x, c.y - rr), CPoint(c.x, c.y + rr)};
      const CPoint hz[2] = {CPoint(c.x - rr, c.y), CPoint(c.x + rr, c.y)};
      auto shape = [&] {
        pDC->Ellipse(e);
        pDC->Polyline(v, 2);
        pDC->Polyline(hz, 2);
      };
      if (fill) {
        PenScope pen(pDC, PS_SOLID, bScaled ? 60 : 6, color);
        BrushScope brush(pDC);
        shape();
      } else {
        shape();
      }
      break;
    }
    case kBeamThermal: {
      const int g = (D - d) / 2;
      if (!fill || nMinSize >= g) {
        const CRect m = RectFromCenter(c.x, c.y, D - g, D - g);
        pDC->Arc(m, CPoint(m.left - g, m.bottom - g), CPoint(m.left - g, m.top + g));
        pDC->Arc(m, CPoint(m.left + g, m.top - g), CPoint(m.right - g, m.top - g));
        pDC->Arc(m, CPoint(m.right + g, m.top + g), CPoint(m.right + g, m.bottom - g));
        pDC->Arc(m, CPoint(m.right - g, m.bottom + g), CPoint(m.left + g, m.bottom + g));
      } else {
        CRgn* rgn = CachedThermalRegion(D, d);
        if (!rgn) return 0;
        // The cached ring is moved to the flash and back, which leaves it
        // as it was for the next flash of the same size.
        if (rgn->OffsetRgn(c.x, c.y) == RGN_ERROR) return 0;
        pDC->PaintRgn(rgn);
        rgn->OffsetRgn(-c.x, -c.y);
      }
      break;
    }
    case kBeamCustom: {
      const int slot = m_nDcode - 10;
      const std::vector<CRgn>& images = bScaled ? pDoc->m_argnAperture2 : pDoc->m_argnAperture1;
      if (slot < 0 || static_cast<size_t>(slot) >= images.size()) break;
      const CRgn& image = images[static_cast<size_t>(slot)];
      if (!image.IsCreated()) break;
      CRgn moved;
      if (moved.CopyRgn(&image) == RGN_ERROR || moved.OffsetRgn(c.x, c.y) == RGN_ERROR) break;
      if (fill) {
        CBrush brush(color);
        pDC->FillRgn(&moved, &brush);
      } else {
        BrushScope brush(pDC, color);
        pDC->PaintRgn(&moved);
      }
      break;
    }
    case kBeamOctagon: {
      CPoint pts[9];
      beamdraw::OctagonOutline(c, r.Width() * 0.5, r.Height() * 0.5, pts);
      pDC->Polygon(pts, 9);
      break;
    }
    case kBeamDiamond: {
      CPoint pts[5];
      beamdraw::DiamondOutline(c, r.Width() * 0.5, r.Height() * 0.5, pts);
      pDC->Polygon(pts, 5);
      break;
    }
    default: break;
  }
  return 1;
}

}  // namespace vorplex
