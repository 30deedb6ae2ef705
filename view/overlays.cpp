// What the view draws that is not a document object: the grid, the origin
// cross, the film box, the extents box and the step-and-repeat preview
// (drawn again after every repaint), the cursor feedback (crosshair, snap
// marker, blip, flash-shaped cursor) and the XOR rubber-band shapes of the
// pointer input, erased by drawing them a second time.  Everything goes
// into the back buffer; the changed device rectangle is then presented.
#include <cmath>
#include <cstdio>

#include "document/beamdraw_support.h"
#include "document/steprepeat.h"
#include "platform/draw/cairodc.h"
#include "platform/draw/dc.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "view/filmbox.h"
#include "view/functiontable.h"
#include "view/orvaneview.h"
#include "view/viewmath.h"

namespace vorplex {

using beamdraw::BrushScope;
using beamdraw::PenScope;
using beamdraw::RopScope;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kPureRed = RGB(255, 0, 0);

// Device coordinates on a DC that may carry the screen mapping.
void DeviceMapping(CDC* dc) {
  dc->SetMapMode(MM_TEXT);
  dc->SetWindowOrg(0, 0);
  dc->SetViewportOrg(0, 0);
}

// Each arm reaches 16 pixels from the centre, which is why callers present a margin of 17. Under
// an XOR pen a second call with the same centre takes the cross away again.
void CrossLines(CDC* dc, CPoint c) {
  dc->MoveTo(c.x, c.y + 16);
  dc->LineTo(c.x, c.y - 16);
  dc->MoveTo(c.x + 16, c.y);
  dc->LineTo(c.x - 16, c.y);
}

// The device rectangle a set of device points touches, with a margin for
// the pen.
CRect Around(std::initializer_list<CPoint> pts, int margin) {
  // The list must hold at least one point, because the first is read without a check. It seeds the
  // rectangle, so that (0, 0) is not pulled into the bounds.
  const CPoint f = *pts.begin();
  CRect r(f.x, f.y, f.x, f.y);
  for (CPoint p : pts) {
    r.left = std::min(r.left, p.x);
    r.top = std::min(r.top, p.y);
    r.right = std::max(r.right, p.x);
    r.bottom = std::max(r.bottom, p.y);
  }
  // A single point (100, 50) with margin 17 gives the rectangle (83, 33, 117, 67).
  r.InflateRect(margin, margin);
  return r;
}

}  // namespace

// ---- Presenting ----

void COrvaneView::PresentRect(CRect rc) {
  // Normalizing comes first, since a rectangle with swapped sides would count as empty in the
  // intersection. An empty result presents nothing, so callers may pass a default CRect when they
  // changed nothing.
  rc.NormalizeRect();
  rc = IntersectRect(rc, GetClientRect());
  if (m_pWindow && !rc.IsRectEmpty()) m_pWindow->Present(m_backBuffer, rc);
}

// ---- Grid ----

void COrvaneView::DrawGrid(CDC* pDC, int l, int t, int r, int b) {
  double gx = m_dGridX, gy = m_dGridY;
  // A pitch of zero would break the fmod calls below and keep the loops from advancing.
  if (gx == 0.0 || gy == 0.0 || !m_pDocument) return;
  const double ox = m_pDocument->m_dOriginX, oy = m_pDocument->m_dOriginY;
  // Grid points on whole multiples of the pitch in document coordinates.
  double x0 = (l - std::fmod(static_cast<double>(l), gx)) - std::fmod(ox, gx);
  // World plus origin gives the document coordinate. With b = 130, gy = 50 and oy = 20 the start
  // is 50 + 100 - 20 = 130, and 130 + 20 = 150 is a multiple of the pitch. The loop then runs
  // downwards from there to t, so b must be the numerically larger side.
  double y0 = gy + (b - std::fmod(static_cast<double>(b), gy)) - std::fmod(oy, gy);
  double x1 = r, y1 = t;
  // In fine mode the DC counts tenths from the fine offset, so start, limits and pitch must all be
  // converted together or the points leave the grid.
  if (m_bFineMode) {
    x0 = (x0 - m_ptFineOffset.x) * 10.0;
    x1 = (x1 - m_ptFineOffset.x) * 10.0;
    y0 = (y0 - m_ptFineOffset.y) * 10.0;
    y1 = (y1 - m_ptFineOffset.y) * 10.0;
    gx *= 10.0;
    gy *= 10.0;
  }
  // Stored before the two returns below, so the reference point is also updated when the grid is
  // too dense to be drawn.
  m_ptGridRef = CPoint(TruncToInt(x0), TruncToInt(y0));
  if (m_nScaleNum == 0) return;
  // Pixels per logical unit. At a scale of 10/1 a pitch of 50 comes to 5 pixels and is skipped,
  // while a pitch of 100 comes to 10 and is drawn.
  const double d = static_cast<double>(m_nScaleDen) / m_nScaleNum;
  // Grid points closer than 9 pixels are not drawn.
  if (TruncToInt(gx) * d < 9.0 || TruncToInt(gy) * d < 9.0) return;
  // The steps are added up in double and truncated only when plotting, so a fractional pitch does
  // not drift: 12.5 from 0 gives 0, 12, 25, 37.
  for (double y = y0; y >= y1; y -= gy)
    for (double x = x0; x <= x1; x += gx) pDC->SetPixelV(TruncToInt(x), TruncToInt(y), kWhite);
}

// ---- Cursor feedback ----

void COrvaneView::DrawCrosshair(int x, int y) {
  // Moves the crosshair by XOR: the old one at m_ptCursor is drawn again to erase it, then the new
  // one is drawn at (x, y). The new position is not stored here, so m_ptCursor must hold it before
  // the next call, or the erase misses.
  EnsureBackBuffer();
  if (!m_backBuffer.IsCreated()) return;
  CCairoDC dc(&m_backBuffer);
  RopScope rop(&dc, R2_XORPEN);
  PenScope pen(&dc, PS_SOLID, 1, kWhite);
  // Starts with the area of the new cross and grows to include the old one, so that a single
  // present covers both.
  CRect changed = Around({CPoint(x, y)}, 17);
  if (!m_rcMarker.IsRectEmpty()) {
    CrossLines(&dc, m_ptCursor);
    changed = UnionRect(changed, Around({m_ptCursor}, 17));
  }
  CrossLines(&dc, CPoint(x, y));
  // Only a flag here: this method just tests whether the rectangle is empty, and the numbers are
  // not a position. DrawSnapMarker keeps the box it really drew in the same field.
  m_rcMarker = CRect(1, 1, 10, 10);
  PresentRect(changed);
}

void COrvaneView::DrawSnapMarker(int nMode, int x, int y) {
  // Erases the previous snap box, then draws one around (x, y) unless nMode is 1, which means
  // erase only.
  EnsureBackBuffer();
  if (!m_backBuffer.IsCreated()) return;
  CCairoDC dc(&m_backBuffer);
  RopScope rop(&dc, R2_XORPEN);
  PenScope pen(&dc, PS_SOLID, 1, kWhite);
  BrushScope brush(&dc);
  CRect changed;
  if (!m_rcMarker.IsRectEmpty()) {
    // The second XOR of the very same rectangle restores the pixels below, so m_rcMarker must hold
    // exactly what was drawn.
    dc.Rectangle(m_rcMarker);
    changed = Around({CPoint(m_rcMarker.left, m_rcMarker.top), CPoint(m_rcMarker.right, m_rcMarker.bottom)}, 2);
    // Cleared at once, so that in mode 1 the next call does not XOR the box back in.
    m_rcMarker = CRect();
  }
  if (nMode != 1) {
    m_rcMarker = CRect(x - 5, y - 5, x + 5, y + 5);
    dc.Rectangle(m_rcMarker);
    changed = UnionRect(changed, Around({CPoint(m_rcMarker.left, m_rcMarker.top), CPoint(m_rcMarker.right, m_rcMarker.bottom)}, 2));
  }
  PresentRect(changed);
}

void COrvaneView::DrawBlip(int x, int y) {
  // The blip is drawn without an XOR scope and its place is not remembered. Nothing here can erase
  // it; it stays until the buffer is repainted.
  if (m_nBlip != 1) return;
  EnsureBackBuffer();
  if (!m_backBuffer.IsCreated()) return;
  CCairoDC dc(&m_backBuffer);
  PenScope pen(&dc, PS_SOLID, 1, kWhite);
  dc.MoveTo(x - 5, y);
  dc.LineTo(x + 5, y);
  dc.MoveTo(x, y - 5);
  dc.LineTo(x, y + 5);
  PresentRect(Around({CPoint(x, y)}, 7));
}

namespace {

int FlashKindOf(const std::string& shape) {
  static const std::pair<const char*, int> kinds[] = {
      {"Round", kBeamRoundFlash}, {"Diamond", kBeamDiamond}, {"Donut", kBeamRoundFlash},
      {"Square", kBeamRectFlash}, {"RoundRect", kBeamRoundRect}, {"Rect", kBeamRectFlash},
      {"Oblong", kBeamOblong},    {"Octagon", kBeamOctagon},     {"Target", kBeamRoundFlash},
      {"Thermal", kBeamThermal},  {"Custom", kBeamRectFlash}};
  // The match is exact and case-sensitive. Several shapes share a simpler outline, such as "Donut"
  // as a round flash and "Custom" as a rectangle, and an unknown name falls back to round.
  for (const auto& [name, kind] : kinds)
    if (shape == name) return kind;
  return kBeamRoundFlash;
}

}  // namespace

void COrvaneView::DrawFlashCursor(double x, double y, int nSlot, int nLayer, int nMode) {
  // Keeps at most one preview, owned by the view through m_pFlashCursor. Mode 1 only erases the
  // old one, mode 2 drops the old one without drawing over it, and other values erase the old and
  // draw the new. Mode 2 fits only when the old preview is no longer in the buffer, since
  // otherwise its pixels would remain.
  COrvaneDoc* doc = m_pDocument;
  if (!doc) return;
  EnsureBackBuffer();
  if (!m_backBuffer.IsCreated()) return;
  auto colourOf = [doc](int l) {
    return l >= 0 && l < kLayerSlots ? doc->m_aclrLayerDraw[static_cast<size_t>(l)] : kWhite;
  };
  CCairoDC dc(&m_backBuffer);
  ApplyScreenMapping(&dc);
  RopScope rop(&dc, R2_XORPEN);
  CRect changed;
  // Each preview in the colour of its own layer, so that the erase of the
  // old one (whatever layer the caller names) takes it away exactly.
  auto draw = [&](const COrvaneBeam* p) {
    const COLORREF colour = colourOf(p->m_nLayer);
    PenScope pen(&dc, PS_SOLID, 1, colour);
    BrushScope brush(&dc, colour);
    // Erase and draw both pass through here with the beam's own stored data. The XOR cancels only
    // while the scale, scroll position, fine mode and layer colour are the same as when it was
    // drawn.
    p->Draw(&dc, colour, m_bFineMode, m_ptFineOffset.x, m_ptFineOffset.y, doc, 0);
    changed = UnionRect(changed, DeviceRectOf(p->m_rect));
  };
  if (m_pFlashCursor) {
    if (nMode != 2) draw(m_pFlashCursor);
    // Freed in each mode, even when the XOR erase was skipped, so the pointer never refers to a
    // preview that was given up.
    delete m_pFlashCursor;
    m_pFlashCursor = nullptr;
  }
  // With a slot out of range the call ends up as a plain erase.
  if (nMode != 1 && nSlot >= 0 && nSlot < kApertureSlots) {
    const std::string& shape = doc->m_astrApertureShape[static_cast<size_t>(nSlot)];
    const int kind = FlashKindOf(shape);
    auto* p = new COrvaneBeam(1, kind);
    // Slot 0 is D-code 10, so slot 5 becomes D-code 15.
    p->m_nDcode = nSlot + 10;
    p->m_nLayer = nLayer;
    p->m_nPass = 0;
    p->m_nStepRepeat = 0;
    p->m_dX = x * 1000.0;
    p->m_dY = y * 1000.0;
    const ApertureSize& size = doc->m_pApertureSize[static_cast<size_t>(nSlot)];
    // The table size is divided by 10, truncated and held to at least 2, so that a tiny aperture
    // still shows: 605 gives 60, and 15 gives 1, raised to 2.
    const int w = std::max(2, TruncToInt(size.x / 10.0));
    int h = std::max(2, TruncToInt(size.y / 10.0));
    // Shapes shown as a round flash take their height from the width, whatever the y size in the
    // table says.
    if (kind == kBeamRoundFlash) h = w;
    p->m_rect = COrvaneBeam::RectFromCenter(TruncToInt(x), TruncToInt(y), w, h);
    m_pFlashCursor = p;
    draw(p);
  }
  // An empty rectangle must stay empty: inflated, it would become (-2, -2, 2, 2) and a corner of
  // the window would be presented for nothing.
  if (!changed.IsRectEmpty()) changed.InflateRect(2, 2);
  PresentRect(changed);
}

// ---- Persistent overlays ----

namespace {

void OriginCrossLines(CDC* dc, CPoint p, const CRect& client) {
  dc->MoveTo(p.x, client.top);
  dc->LineTo(p.x, client.bottom);
  dc->MoveTo(client.left, p.y);
  dc->LineTo(client.right, p.y);
}

}  // namespace

void COrvaneView::DrawOriginCross() {
  // The cross is XORed, so calling this a second time removes it. OnViewOriginCross relies on that
  // to switch it off without a repaint.
  if (!m_pDocument) return;
  EnsureBackBuffer();
  if (!m_backBuffer.IsCreated()) return;
  CCairoDC dc(&m_backBuffer);
  DrawOriginCrossTo(&dc);
  PresentRect(GetClientRect());
}

void COrvaneView::DrawOriginCrossTo(CDC* pDC) {
  // Callers must have checked m_pDocument. Document zero lies at minus the origin in world
  // coordinates. The lines are drawn in pixels, and the DC is left in device mapping afterwards.
  const CPoint p = WorldToDeviceUnclamped(-m_pDocument->m_dOriginX, -m_pDocument->m_dOriginY);
  DeviceMapping(pDC);
  RopScope rop(pDC, R2_XORPEN);
  PenScope pen(pDC, PS_SOLID, 1, kWhite);
  OriginCrossLines(pDC, p, GetClientRect());
}

void COrvaneView::SetFilmBox(int x, int y, int cx, int cy) {
  // Writes the same four numbers to both sets of fields so that they agree. It draws nothing; the
  // new box appears with the next film box drawing.
  m_nFilmX = x;
  m_nFilmY = y;
  m_nFilmCX = cx;
  m_nFilmCY = cy;
  m_anFilmBox[0] = x;
  m_anFilmBox[1] = y;
  m_anFilmBox[2] = cx;
  m_anFilmBox[3] = cy;
}

void COrvaneView::DrawFilmBox() {
  EnsureBackBuffer();
  if (!m_backBuffer.IsCreated()) return;
  CCairoDC dc(&m_backBuffer);
  DrawFilmBoxTo(&dc);
  PresentRect(GetClientRect());
}

void COrvaneView::DrawFilmBoxTo(CDC* pDC) {
  if (m_bFineMode || !m_pDocument) return;
  // Width and height both zero mean that no box has been set yet. The profile entry "Current" then
  // names the entry that holds the record. If the name is missing or the record does not parse,
  // nothing is drawn and the next call tries again.
  if (m_nFilmCX == 0 && m_nFilmCY == 0) {
    const std::string key = GetProfileString("BoxNames", "Current", "");
    FilmBoxRecord rec;
    if (key.empty() || !ParseFilmBoxRecord(GetProfileString("BoxNames", key, ""), &rec)) return;
    // The record's numbers are scaled by 1000 and truncated, so 1.5 becomes 1500.
    SetFilmBox(TruncToInt(rec.x * 1000.0), TruncToInt(rec.y * 1000.0), TruncToInt(rec.cx * 1000.0),
               TruncToInt(rec.cy * 1000.0));
  }
  // World units per pixel, the inverse of the factor used in DrawGrid.
  const double ratio = static_cast<double>(m_nScaleNum) / m_nScaleDen;
  const double ox = -m_pDocument->m_dOriginX - m_ptOrigin.x, oy = -m_pDocument->m_dOriginY - m_ptOrigin.y;
  // Position and size are truncated separately, so the box keeps its pixel size while the view
  // scrolls. With ratio 10, no offsets, m_nFilmX = 1000 and m_nFilmCX = 5000, left is 100 and
  // right is 600.
  const int left = TruncToInt(ox / ratio) + TruncToInt(m_nFilmX / ratio);
  const int top = -TruncToInt(oy / ratio) - TruncToInt(m_nFilmY / ratio);
  const int right = left + TruncToInt(m_nFilmCX / ratio);
  // Device y runs downwards, so the height is subtracted and bottom ends up numerically above top
  // on the screen: a height of 3000 at ratio 10 puts it 300 pixels higher.
  const int bottom = top - TruncToInt(m_nFilmCY / ratio);
  DeviceMapping(pDC);
  // The box overwrites the pixels below it, so drawing it again does not erase it. Hiding it takes
  // a repaint.
  RopScope rop(pDC, R2_COPYPEN);
  PenScope pen(pDC, PS_SOLID, 1, kWhite);
  BrushScope brush(pDC);
  pDC->Rectangle(left, top, right, bottom);
}

void COrvaneView::DrawExtentsBox(CDC* pDC) {
  if (m_bFineMode) return;
  ApplyScreenMapping(pDC);
  RopScope rop(pDC, R2_COPYPEN);
  PenScope pen(pDC, PS_DASH, 1, kPureRed);
  BrushScope brush(pDC);
  // With a transparent background the gaps between the dashes keep the drawing below. The old mode
  // is put back because the DC belongs to the caller.
  const int oldBk = pDC->SetBkMode(TRANSPARENT);
  // The square is centred on world zero, not on the document origin.
  pDC->Rectangle(-kDrawingSquare, -kDrawingSquare, kDrawingSquare, kDrawingSquare);
  pDC->SetBkMode(oldBk);
}

void COrvaneView::DrawStepRepeatPreview(const std::vector<int>& flags) {
  EnsureBackBuffer();
  if (!m_backBuffer.IsCreated()) return;
  CCairoDC dc(&m_backBuffer);
  DrawStepRepeatPreviewTo(&dc, flags);
  PresentRect(GetClientRect());
}

void COrvaneView::DrawStepRepeatPreviewTo(CDC* pDC, const std::vector<int>& flags) {
  if (m_bFineMode || !m_pDocument) return;
  const std::vector<std::string>& records = m_pDocument->m_astrStepRepeatExtent;
  ApplyScreenMapping(pDC);
  RopScope rop(pDC, R2_COPYPEN);
  PenScope pen(pDC, PS_SOLID, 1, kWhite);
  BrushScope brush(pDC);
  // flags[i] belongs to records[i]. If the lengths differ, the surplus on either side is ignored,
  // and records that do not parse are skipped.
  for (size_t i = 0; i < records.size() && i < flags.size(); ++i) {
    if (!flags[i]) continue;
    const std::optional<StepRepeatExtent> e = StepRepeatExtent::Parse(records[i]);
    if (!e) continue;
    for (int j = 0; j < e->ny; ++j)
      for (int k = 0; k < e->nx; ++k) {
        // One outline for each copy, shifted by whole steps. With x1 = 0, x2 = 100, dx = 150 and
        // nx = 3 the columns span 0 to 100, 150 to 250 and 300 to 400. A count of zero draws
        // nothing.
        CRect r(e->x1 + k * e->dx, e->y1 + j * e->dy, e->x2 + k * e->dx, e->y2 + j * e->dy);
        // Corners may come in either order, so the sides are sorted before drawing.
        r.NormalizeRect();
        pDC->Rectangle(r);
      }
  }
}

// What OnDraw (bFromOnDraw) and the redraw of lists in Normal and Repaint
// mode draw after the objects.
void COrvaneView::DrawOverlays(CDC* pDC, bool bFromOnDraw) {
  COrvaneDoc* doc = m_pDocument;
  if (!doc) return;
  if (bFromOnDraw) DrawStepRepeatPreviewTo(pDC, m_anStepRepeatShown);
  if (doc->m_bGridOn != 0) {
    ApplyScreenMapping(pDC);
    // The clip box is read after the mapping is set, since DrawGrid expects world coordinates.
    const CRect clip = WorldClipBox(pDC);
    DrawGrid(pDC, clip.left, clip.top, clip.right, clip.bottom);
  }
  // Forgets the cursor marker. If it were kept after its pixels were painted over, the next XOR
  // meant to erase it would draw it instead.
  m_rcMarker = CRect();
  if (m_bOriginCross == 1) DrawOriginCrossTo(pDC);
  if (doc->m_bFilmBox == 1) DrawFilmBoxTo(pDC);
  if (m_bExtentsBox == 1) DrawExtentsBox(pDC);
  if ((m_nFunction == kFnPolyline || m_nFunction == kFnPolygon || m_nFunction == kFnPolygonVoid) && m_nStep == 1)
    DrawEditBufferPreviewTo(pDC);
  if (bFromOnDraw && m_pFlashCursor) {
    // The repaint has wiped it.
    delete m_pFlashCursor;
    m_pFlashCursor = nullptr;
  }
  // The origin cross and the film box leave the DC in device mapping, so the screen mapping is set
  // again for whatever the caller draws next.
  ApplyScreenMapping(pDC);
}

// ---- XOR rubber bands ----

void COrvaneView::XorRect(const CRect& rcIn, int nStyle) {
  // Takes device coordinates. To erase, call it again with the same rectangle and the same choice
  // of outline.
  EnsureBackBuffer();
  if (!m_backBuffer.IsCreated()) return;
  CRect rc = rcIn;
  CCairoDC dc(&m_backBuffer);
  RopScope rop(&dc, R2_XORPEN);
  PenScope pen(&dc, PS_SOLID, 1, kWhite);
  BrushScope brush(&dc);
  // Style 2 forces the focus rectangle and style 1 the plain one. For other values the drag marker
  // decides, so m_nDragMarker and m_dDragAnchorX must not change between drawing and erasing.
  const bool focus =
      nStyle == 2 || (nStyle != 1 && m_nDragMarker == static_cast<int>(m_dDragAnchorX));
  if (focus) dc.DrawFocusRect(&rc);
  else dc.Rectangle(rc);
  // Sorted before inflating, because a rectangle with swapped sides would shrink instead of
  // growing.
  rc.NormalizeRect();
  rc.InflateRect(2, 2);
  PresentRect(rc);
}

void COrvaneView::XorWorldRect(int x1, int y1, int x2, int y2, int nStyle) {
  const CPoint a = WorldToDevice(x1, y1), b = WorldToDevice(x2, y2);
  CRect r(a.x, a.y, b.x, b.y);
  // The corners may arrive in any order, and converting to device coordinates can swap top and
  // bottom.
  r.NormalizeRect();
  XorRect(r, nStyle);
}

int COrvaneView::XorPenWidth() const {
  const COrvaneDoc* doc = m_pDocument;
  const int slot = doc ? doc->m_nCurrentAperture : -1;
  double size = 0.0;
  if (doc && slot >= 0 && slot < kApertureSlots) size = doc->m_pApertureSize[static_cast<size_t>(slot)].x;
  // Aperture size in device pixels: a size of 600 at scale 10/1 gives 600 / 10 / 10 = 6. Without a
  // document, a valid slot or a scale the result is 1.
  const int w = m_nScaleNum != 0 ? TruncToInt(size / 10.0 * m_nScaleDen / m_nScaleNum) : 1;
  return std::max(1, w);
}

namespace {

// The device rectangle of world points, widened by a pen.
template <typename View>
CRect DeviceBounds(const View& v, std::initializer_list<CPoint> world, int width) {
  CRect r;
  bool first = true;
  for (CPoint p : world) {
    const CPoint d = v.WorldToDevice(p.x, p.y);
    // The first point seeds the rectangle, so that the default corner (0, 0) does not widen the
    // bounds.
    if (first) r = CRect(d.x, d.y, d.x, d.y);
    first = false;
    r.left = std::min(r.left, d.x);
    r.top = std::min(r.top, d.y);
    r.right = std::max(r.right, d.x);
    r.bottom = std::max(r.bottom, d.y);
  }
  // The pen spreads only half its width to each side, so a full width plus 2 leaves room for
  // rounding.
  r.InflateRect(width + 2, width + 2);
  return r;
}

}  // namespace

// Runs draw on the back buffer in the screen mapping with the XOR pen of
// the current layer's colour and the current aperture's width.
template <typename Draw>
static void XorWorldShape(COrvaneView& view, CBitmap& buffer, const COrvaneDoc* doc, int width, Draw draw) {
  // The caller must have created the buffer and must present the result itself. The shape vanishes
  // only if the second call finds the same layer colour, aperture width and mapping as the first.
  CCairoDC dc(&buffer);
  view.ApplyScreenMapping(&dc);
  const int layer = doc ? doc->m_nCurrentLayer : 0;
  const COLORREF colour =
      doc && layer >= 0 && layer < kLayerSlots ? doc->m_aclrLayerDraw[static_cast<size_t>(layer)] : kWhite;
  RopScope rop(&dc, R2_XORPEN);
  // The pen width is in device pixels: logical units scale it.
  const int logicalWidth = view.m_nScaleDen != 0 ? width * view.m_nScaleNum / view.m_nScaleDen : width;
  PenScope pen(&dc, PS_SOLID, std::max(1, logicalWidth), colour);
  BrushScope brush(&dc);
  // Runs while the scopes still hold the XOR mode, pen and brush, so the callback only has to
  // issue the lines.
  draw(&dc);
}

namespace {
// Logical coordinates of a world point (tenths of a mil from the fine
// offset in fine mode).
CPoint Logical(const COrvaneView& v, int x, int y) {
  if (!v.m_bFineMode) return CPoint(x, y);
  // With a fine offset of 500, world x = 512 becomes logical 120.
  return CPoint((x - v.m_ptFineOffset.x) * 10, (y - v.m_ptFineOffset.y) * 10);
}
}  // namespace

void COrvaneView::XorCircle(int x1, int y1, int x2, int y2) {
  EnsureBackBuffer();
  if (!m_backBuffer.IsCreated()) return;
  const int width = XorPenWidth();
  XorWorldShape(*this, m_backBuffer, m_pDocument, width, [&](CDC* dc) {
    const CPoint a = Logical(*this, x1, y1), b = Logical(*this, x2, y2);
    // An arc whose start and end coincide is a full ellipse, so one point at the middle of the
    // left side serves for both. For corners (0, 0) and (100, 100) it is (0, 50).
    const CPoint start(std::min(a.x, b.x), (a.y + b.y) / 2);
    dc->Arc(a.x, a.y, b.x, b.y, start.x, start.y, start.x, start.y);
  });
  // Uses the plain world points, not the Logical ones, because WorldToDevice takes world
  // coordinates.
  PresentRect(DeviceBounds(*this, {CPoint(x1, y1), CPoint(x2, y2)}, width));
}

void COrvaneView::XorArc(int x1, int y1, int x2, int y2, CPoint ptStart, CPoint ptEnd) {
  EnsureBackBuffer();
  if (!m_backBuffer.IsCreated()) return;
  const int width = XorPenWidth();
  XorWorldShape(*this, m_backBuffer, m_pDocument, width, [&](CDC* dc) {
    // The direction decides which of the two arcs between start and end is drawn. If m_nArcDir
    // changed between draw and erase, the other arc would be drawn and the first would remain.
    const int old = dc->SetArcDirection(m_nArcDir == kArcClockwise ? AD_CLOCKWISE : AD_COUNTERCLOCKWISE);
    const CPoint a = Logical(*this, x1, y1), b = Logical(*this, x2, y2);
    const CPoint s = Logical(*this, ptStart.x, ptStart.y), e = Logical(*this, ptEnd.x, ptEnd.y);
    dc->Arc(a.x, a.y, b.x, b.y, s.x, s.y, e.x, e.y);
    dc->SetArcDirection(old);
  });
  // Presents the whole bounding box of the ellipse, which covers the arc whichever part is drawn.
  PresentRect(DeviceBounds(*this, {CPoint(x1, y1), CPoint(x2, y2)}, width));
}

void COrvaneView::XorSegment(int x1, int y1, int x2, int y2) {
  EnsureBackBuffer();
  if (!m_backBuffer.IsCreated()) return;
  const int width = XorPenWidth();
  XorWorldShape(*this, m_backBuffer, m_pDocument, width, [&](CDC* dc) {
    // Both ends go through Logical, so the segment also fits the tenfold coordinates of fine mode.
    const CPoint pts[2] = {Logical(*this, x1, y1), Logical(*this, x2, y2)};
    dc->Polyline(pts, 2);
  });
  PresentRect(DeviceBounds(*this, {CPoint(x1, y1), CPoint(x2, y2)}, width));
}

void COrvaneView::XorLine(const CRect& rc) {
  EnsureBackBuffer();
  if (!m_backBuffer.IsCreated()) return;
  CCairoDC dc(&m_backBuffer);
  RopScope rop(&dc, R2_XORPEN);
  PenScope pen(&dc, PS_SOLID, 1, kWhite);
  // Takes device coordinates and runs from the top right to the bottom left corner. The rectangle
  // is not normalized, since swapping its sides could turn the line into the other diagonal.
  dc.MoveTo(rc.right, rc.top);
  dc.LineTo(rc.left, rc.bottom);
  PresentRect(Around({CPoint(rc.left, rc.top), CPoint(rc.right, rc.bottom)}, 2));
}

void COrvaneView::DrawMeasureLine(const CRect& rc, int bXor) {
  EnsureBackBuffer();
  if (!m_backBuffer.IsCreated()) return;
  CCairoDC dc(&m_backBuffer);
  // rc is in logical coordinates, so the mapping must be set before drawing and before LPtoDP
  // turns the ends into pixels for presenting.
  ApplyScreenMapping(&dc);
  DrawMeasureLineTo(&dc, rc, bXor);
  CPoint pts[2] = {CPoint(rc.right, rc.top), CPoint(rc.left, rc.bottom)};
  dc.LPtoDP(pts, 2);
  PresentRect(Around({pts[0], pts[1]}, 3));
}

void COrvaneView::DrawMeasureLineTo(CDC* pDC, const CRect& rc, int bXor) {
  // Only bXor equal to 1 gives a line that a second call erases; other values leave a solid line.
  // The DC must already carry the screen mapping.
  RopScope rop(pDC, bXor == 1 ? R2_XORPEN : R2_COPYPEN);
  // One device pixel wide whatever the scale.
  const int width = m_nScaleDen != 0 ? std::max(1, m_nScaleNum / m_nScaleDen) : 1;
  PenScope pen(pDC, PS_SOLID, width, kWhite);
  pDC->MoveTo(rc.right, rc.top);
  pDC->LineTo(rc.left, rc.bottom);
}

// ---- Commands ----

namespace {
// Null until SetGridSnapDialog is called. The pointer is only kept and handed out here, never
// deleted.
GridSnapDialog* g_pGridSnap = nullptr;
}

GridSnapDialog* GetGridSnapDialog() { return g_pGridSnap; }
void SetGridSnapDialog(GridSnapDialog* pDialog) { g_pGridSnap = pDialog; }

void COrvaneView::OnDrawingModes() {
  COrvaneDoc* doc = m_pDocument;
  GridSnapDialog* dlg = GetGridSnapDialog();
  if (!doc || !dlg) return;
  dlg->m_bGridOn = doc->m_bGridOn;
  dlg->m_dGridX = m_dGridX;
  dlg->m_dGridY = m_dGridY;
  dlg->m_bOrtho = m_nOrtho;
  dlg->m_bBlip = m_nBlip;
  dlg->m_nArcDirection = m_nArcDir;
  dlg->m_nUnits = doc->m_nUnits;
  dlg->m_nSnapMode = doc->m_nSnap;
  // A false result leaves view and document untouched, since the dialog works on its own copies.
  if (!dlg->Run()) return;
  // Must be worked out before the values are copied back, or both sides would be equal and the
  // grid would never be redrawn.
  const bool gridChanged = dlg->m_bGridOn != doc->m_bGridOn || dlg->m_dGridX != m_dGridX || dlg->m_dGridY != m_dGridY;
  doc->m_bGridOn = dlg->m_bGridOn;
  m_dGridX = dlg->m_dGridX;
  m_dGridY = dlg->m_dGridY;
  m_nOrtho = dlg->m_bOrtho;
  m_nBlip = dlg->m_bBlip;
  m_nArcDir = dlg->m_nArcDirection;
  doc->m_nUnits = dlg->m_nUnits;
  doc->m_nSnap = dlg->m_nSnapMode;
  // Only grid changes alter what is already on the screen; the other settings just need the status
  // bar.
  if (gridChanged) Invalidate();
  else UpdateStatusBar(0);
}

void COrvaneView::OnViewOriginCross() {
  m_bOriginCross = m_bOriginCross == 1 ? 0 : 1;
  // One call serves for both showing and hiding, because the XOR lines cancel the ones already in
  // the buffer.
  DrawOriginCross();
}

void COrvaneView::OnViewFilmBoxSet() {
  CBoundBox dlg;
  if (dlg.DoModal() != ui::IDOK) return;
  // Only stores the box. Neither a repaint nor the show flag is touched here.
  SetFilmBox(dlg.m_nCornerX, dlg.m_nCornerY, dlg.m_nWidth, dlg.m_nHeight);
}

void COrvaneView::OnViewFilmBoxShow() {
  if (!m_pDocument) return;
  // Hiding needs a full repaint because the box has overwritten the pixels below it, while showing
  // can simply draw on top.
  if (m_pDocument->m_bFilmBox == 1) {
    m_pDocument->m_bFilmBox = 0;
    Invalidate();
  } else {
    m_pDocument->m_bFilmBox = 1;
    DrawFilmBox();
  }
}

void COrvaneView::OnViewExtentsBox() {
  m_bExtentsBox = m_bExtentsBox == 1 ? 0 : 1;
  // Repaints in both directions; DrawOverlays then draws the box if the flag is set.
  Invalidate();
}

void COrvaneView::RegisterOverlayCommands() {
  // The handlers capture this, so they must not be called after the view is gone.
  OnCommand(ID_DRAW_DRAWING_MODES, [this] { OnDrawingModes(); });
  OnCommand(ID_VIEW_ORIGIN_CROSS, [this] { OnViewOriginCross(); });
  OnCommand(ID_VIEW_FILM_BOX_SET, [this] { OnViewFilmBoxSet(); });
  OnCommand(ID_VIEW_FILM_BOX_SHOW, [this] { OnViewFilmBoxShow(); });
  OnCommand(ID_VIEW_EXTENTS_BOX, [this] { OnViewExtentsBox(); });
}

bool RunCuttingBoxPreferences() {
  CBoundBox dlg;
  if (dlg.DoModal() != ui::IDOK) return false;
  if (COrvaneDoc* doc = GetActiveOrvaneDoc()) doc->LoadPreferences();
  if (COrvaneView* view = GetActiveCOrvaneView()) {
    view->LoadDrawSettings();
    // Set after both loads, so that the numbers entered in the dialog are the ones that stand. No
    // repaint is requested, and the result is true even without an active document or view.
    view->SetFilmBox(dlg.m_nCornerX, dlg.m_nCornerY, dlg.m_nWidth, dlg.m_nHeight);
  }
  return true;
}

}  // namespace vorplex
