// The aperture preview: one aperture outline drawn into a rectangle of a
// dialog's device context, for the sample pictures of the fill, pour and
// venting dialogs.
#include <algorithm>

#include "document/beamdraw_support.h"
#include "document/orvanedoc.h"
#include "platform/draw/dc.h"

namespace vorplex {

namespace {

// A frame with its diagonals, in the selected pen: the place of a custom
// image that does not fit.
void DrawPlaceholder(CDC& dc, const CRect& r) {
  dc.MoveTo(r.left, r.top);
  dc.LineTo(r.right, r.top);
  dc.LineTo(r.right, r.bottom);
  dc.LineTo(r.left, r.bottom);
  dc.LineTo(r.left, r.top);
  dc.LineTo(r.right, r.bottom);
  dc.MoveTo(r.right, r.top);
  dc.LineTo(r.left, r.bottom);
}

}  // namespace

int COrvaneDoc::DrawAperturePreview(CDC* pDC, CRect rect, int nKind, int nDcode, bool* pbTooLarge) {
  if (!pDC) return 1;
  CDC& dc = *pDC;
  const int w = rect.right - rect.left;
  const int h = rect.bottom - rect.top;
  const int cx = (rect.left + rect.right) / 2;
  const int cy = (rect.top + rect.bottom) / 2;
  switch (nKind) {
    case kBeamRoundFlash:
      dc.Ellipse(rect);
      break;
    case kBeamOblong: {
      const int m = std::min(w, h);
      dc.RoundRect(rect.left, rect.top, rect.right, rect.bottom, m, m);
      break;
    }
    case kBeamRoundRect: {
      const int k = std::min(w, h) / 2;
      dc.RoundRect(rect.left, rect.top, rect.right, rect.bottom, k, k);
      break;
    }
    case kBeamOctagon: {
      CPoint pts[9];
      beamdraw::OctagonOutline(CPoint(cx, cy), w / 2.0, h / 2.0, pts);
      dc.Polygon(pts, 9);
      break;
    }
    case kBeamDiamond: {
      CPoint pts[5];
      beamdraw::DiamondOutline(CPoint(cx, cy), w / 2.0, h / 2.0, pts);
      dc.Polygon(pts, 5);
      break;
    }
    case kBeamCustom: {
      const int slot = ApertureSlotOfDcode(nDcode);
      CRgn image;
      CRect box;
      bool fits = false;
      if (slot >= 0 && static_cast<size_t>(slot) < m_argnAperture1.size() &&
          m_argnAperture1[static_cast<size_t>(slot)].IsCreated() &&
          image.CopyRgn(&m_argnAperture1[static_cast<size_t>(slot)]) != RGN_ERROR) {
        image.OffsetRgn(cx, cy);
        image.GetRgnBox(&box);
        fits = IntersectRect(box, rect) == box;
      }
      if (fits) {
        CBrush red(RGB(255, 0, 0));
        dc.FillRgn(&image, &red);
      } else {
        // No message box here: the caller is painting.
        DrawPlaceholder(dc, rect);
        if (pbTooLarge) *pbTooLarge = true;
      }
      break;
    }
    default:
      dc.Rectangle(rect);
      break;
  }
  return 1;
}

}  // namespace vorplex
