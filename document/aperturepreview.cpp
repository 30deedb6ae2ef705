// The aperture preview: one aperture outline drawn into a rectangle of a
// dialog's device context, for the sample pictures of the fill, pour and
// venting dialogs.
#include <algorithm>
#include <cmath>

#include "document/orvanedoc.h"
#include "platform/draw/dc.h"

namespace vorplex {

namespace {

int TruncToInt(double v) {
  if (!std::isfinite(v)) return 0;
  if (v > 2e9) return 2000000000;
  if (v < -2e9) return -2000000000;
  return static_cast<int>(v);
}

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
      const double hw = w / 2.0, hh = h / 2.0;
      double r, dx = 0.0, dy = 0.0;
      if (hw < hh) {
        r = hw * 1.0824;
        dy = hh - hw;
      } else {
        r = hh * 1.0824;
        dx = hw - hh;
      }
      CPoint pts[9];
      double angle = 0.3927;
      for (int i = 0; i < 9; ++i, angle += 0.7854) {
        PolarPoint(cx, cy, angle, r);
        const double sx = (i <= 1 || i == 8 || i >= 6) ? dx : -dx;
        const double sy = (i <= 3 || i == 8) ? dy : -dy;
        pts[i] = CPoint(TruncToInt(g_dResultX + sx), TruncToInt(g_dResultY + sy));
      }
      pts[8] = pts[0];
      dc.Polygon(pts, 9);
      break;
    }
    case kBeamDiamond: {
      const CPoint pts[5] = {
          CPoint(cx, TruncToInt(cy + h / 2.0)), CPoint(TruncToInt(cx - w / 2.0), cy),
          CPoint(cx, TruncToInt(cy - h / 2.0)), CPoint(TruncToInt(cx + w / 2.0), cy),
          CPoint(cx, TruncToInt(cy + h / 2.0)),
      };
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
