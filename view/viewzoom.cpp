// Zoom and pan: zoom in and out by two about the window centre or the
// cursor, the Zoom Previous stack, zoom to the current D-code, the
// half-screen pans, the cursor nudges, the centre pan, the design-rule
// marker lookup, and the command table of these operations.
#include <cmath>

#include "platform/format.h"
#include "platform/ui/uihost.h"
#include "view/orvaneview.h"
#include "view/viewmath.h"

namespace vorplex {

namespace {
// Moves and rescales a view by rewriting its origin, its scale fraction and, in fine mode, a
// separate fine offset. The fraction m_nScaleNum / m_nScaleDen turns pixels into origin units, so
// doubling the denominator zooms in and halving it zooms out. Both zoom steps end in
// FinishZoomStep, which pushes the new state; ZoomPrevious reads such states back from strings and
// takes the top one as the current view. RegisterZoomCommands binds the command ids to these
// methods.
constexpr int kZoomInLimit = 16350;
constexpr int kZoomOutLimit = 10;
// Zooming in cannot step over this range: a denominator of 1500 or less doubles to at most 3000,
// so it either stays below the range or lands inside it.
constexpr int kFineLow = 1500;
constexpr int kFineHigh = 3000;
}  // namespace

// The two flags separate entries that share a key: kKeyHome appears three times, and each arrow
// key pans with no flag set and nudges the cursor with the first one set.
const ViewCommandKey kViewCommandKeys[] = {
    {ID_VIEW_ZOOM_ALL, kKeyHome, false, false},     {ID_VIEW_ZOOM_FILMBOX, kKeyHome, true, false},
    {ID_VIEW_ZOOM_DCODE, kKeyHome, false, true},    {ID_VIEW_ZOOM_PREVIOUS, 'V', false, false},
    {ID_VIEW_ZOOM_WINDOW, 'W', false, false},       {ID_VIEW_PAN_CENTER, 'P', false, false},
    {ID_VIEW_PAN_DYNAMIC, 'D', false, false},       {ID_VIEW_PAN_UP, kKeyUp, false, false},
    {ID_VIEW_PAN_DOWN, kKeyDown, false, false},     {ID_VIEW_PAN_LEFT, kKeyLeft, false, false},
    {ID_VIEW_PAN_RIGHT, kKeyRight, false, false},   {ID_CURSOR_NUDGE_UP, kKeyUp, true, false},
    {ID_CURSOR_NUDGE_DOWN, kKeyDown, true, false},  {ID_CURSOR_NUDGE_LEFT, kKeyLeft, true, false},
    {ID_CURSOR_NUDGE_RIGHT, kKeyRight, true, false}, {ID_DRAW_DRAWING_MODES, 'G', false, false},
    {ID_VIEW_FILM_BOX_SHOW, 'B', false, false},     {ID_VIEW_EXTENTS_BOX, 'E', false, false},
};
const int kViewCommandKeyCount = static_cast<int>(sizeof(kViewCommandKeys) / sizeof(kViewCommandKeys[0]));

CPoint COrvaneView::ClientCentre() const {
  const CRect rc = GetClientRect();
  return CPoint(rc.Width() / 2, rc.Height() / 2);
}

// In fine mode a tenth of the origin moves into the fine offset and the origin restarts at zero.
// The tenth is truncated: an origin of 57 adds 5, and -57 adds -5.
void COrvaneView::FoldOrigin() {
  if (!m_bFineMode) return;
  m_ptFineOffset.x += TruncToInt(m_ptOrigin.x * 0.1);
  m_ptFineOffset.y += TruncToInt(m_ptOrigin.y * 0.1);
  m_ptOrigin = CPoint(0, 0);
}

// What Zoom In and Zoom Out do after the scale changed: fold and clamp
// the origin, repaint, push the state, and refresh the pointer feedback
// (not while grid snap holds a fine-mode view).
void COrvaneView::FinishZoomStep(bool bAtCursor) {
  FoldOrigin();
  ClampOrigin(m_ptOrigin);
  Invalidate();
  // Pushed only once origin and scale are final, since ZoomPrevious discards the top entry as the
  // view now on screen.
  PushViewState();
  if (m_pDocument && m_pDocument->m_nSnap == kSnapGrid && m_bFineMode) return;
  if (bAtCursor) CentreCursor();
  if (m_pWindow) m_pWindow->PostMouseMove(0, CPoint(0, 0));
}

void COrvaneView::ZoomIn(bool bAtCursor) {
  // The mode switch precedes the limit test and the ratio, so both use the scale as it stands
  // after SetFineMode.
  if (m_nScaleDen > kFineLow && m_nScaleDen <= kFineHigh && !m_bFineMode) SetFineMode(1);
  if (m_nScaleDen >= kZoomInLimit || m_nScaleDen == 0) return;
  const double ratio = static_cast<double>(m_nScaleNum) / m_nScaleDen;
  const CPoint c = ClientCentre();
  const CPoint p = bAtCursor ? WorldToDevice(m_dCursorX, m_dCursorY) : c;
  m_ptCursor = p;
  // Puts the point p at the window centre after the doubling. With a width of 1000, c.x is 500;
  // for p at the centre the origin moves 250 old pixels, and the new half width covers another
  // 250, so the centre stays put.
  m_ptOrigin.x += TruncToInt((p.x - c.x / 2) * ratio);
  m_ptOrigin.y += TruncToInt((c.y / 2 - p.y) * ratio);
  m_nScaleDen *= 2;
  FinishZoomStep(bAtCursor);
}

void COrvaneView::ZoomOut(bool bAtCursor) {
  if (m_nScaleDen > kFineLow && m_nScaleDen <= kFineHigh && m_bFineMode) SetFineMode(2);
  if (m_nScaleDen <= kZoomOutLimit) return;
  const double ratio = static_cast<double>(m_nScaleNum) / m_nScaleDen;
  const CPoint c = ClientCentre();
  const CPoint p = bAtCursor ? WorldToDevice(m_dCursorX, m_dCursorY) : c;
  m_ptCursor = p;
  // The same aim for a doubled ratio: at a width of 1000 the origin moves back 500 old pixels, and
  // the new half width spans 1000 of them, which leaves the centre in place.
  m_ptOrigin.x += TruncToInt((p.x - 2 * c.x) * ratio);
  m_ptOrigin.y += TruncToInt((2 * c.y - p.y) * ratio);
  m_nScaleDen /= 2;
  FinishZoomStep(bAtCursor);
}

void COrvaneView::ZoomToDcode() {
  COrvaneDoc* doc = m_pDocument;
  if (!doc) return;
  const int dcode = doc->m_nCurrentAperture + 10;
  CRect u;
  for (COrvaneBeam* p : doc->m_listBeams) {
    const int l = p->m_nLayer;
    // The layer range is tested before the layer indexes m_anLayerHidden; beams on hidden layers
    // do not widen the box.
    if (p->m_nDcode != dcode || l < 1 || l > kMaxLayer || doc->m_anLayerHidden[static_cast<size_t>(l)] != 0) continue;
    CRect r = p->m_rect;
    r.NormalizeRect();
    u = UnionRect(u, r);
  }
  if (u.IsRectEmpty()) {
    ui::AfxMessageBox("Warning: the current dcode\nis not displayed.", ui::MB_ICONINFORMATION);
    return;
  }
  if (m_nHighlightDcode == 1) OnViewHighlightDcode();
  ZoomToRect(u);
  OnViewHighlightDcode();
  CentreCursor();
  m_nZoomStep = 0;
  m_rcZoomBand = CRect();
}

// With A, B, C on the stack and C current, C is dropped and B is restored but stays on top as the
// new current entry. A lone entry is put back after the message, so the current view is not lost.
void COrvaneView::ZoomPrevious() {
  std::string kept;
  if (!m_astrViewStack.empty()) {
    kept = m_astrViewStack.back();
    m_astrViewStack.pop_back();
  }
  if (m_astrViewStack.empty()) {
    ui::AfxMessageBox("No Previous View!", ui::MB_ICONINFORMATION);
    if (!kept.empty()) m_astrViewStack.push_back(kept);
    return;
  }
  int f[9] = {0};
  if (StrScan(m_astrViewStack.back().c_str(), "%d,%d,%d,%d,%d,%d,%d,%d,%d", &f[0], &f[1], &f[2], &f[3], &f[4], &f[5],
              &f[6], &f[7], &f[8]) != 9) {
    // An entry that does not yield nine integers is removed and the view stays as it was.
    m_astrViewStack.pop_back();
    return;
  }
  // The field order is the stack's text format; whatever writes these strings must keep to it.
  m_ptOrigin = CPoint(f[0], f[1]);
  m_nScaleNum = f[2];
  m_ptViewportOrg = CPoint(f[3], f[4]);
  m_nScaleDen = f[5];
  m_ptFineOffset = CPoint(f[6], f[7]);
  m_bFineMode = f[8];
  Invalidate();
}

// Converts pixels to origin units, truncating toward zero: at a scale of 1/2, 351 pixels give 175
// and -351 give -175. Both callers rule out a zero denominator first.
int COrvaneView::PanStep(int nPixels) const {
  const float f = static_cast<float>(m_nScaleNum) / static_cast<float>(m_nScaleDen);
  return TruncToInt(static_cast<double>(f * static_cast<float>(nPixels)));
}

void COrvaneView::PanHalfScreen(int nDirection) {
  if (!m_pWindow || !m_pWindow->HasFocus() || m_nScaleDen == 0) return;
  if (nDirection < kPanUp || nDirection > kPanRight) return;
  const CRect rc = GetClientRect();
  // Up and down move y by half the height, left and right x by half the
  // width; up and right are positive.
  const bool vertical = nDirection == kPanUp || nDirection == kPanDown;
  const bool positive = nDirection == kPanUp || nDirection == kPanRight;
  const int half = (vertical ? rc.Height() : rc.Width()) / 2;
  const int s = PanStep(positive ? half : -half);
  int& axis = vertical ? m_ptOrigin.y : m_ptOrigin.x;
  axis += s;
  // Up and right: not above 32,500 - s; down and left: not below s - 32,500.
  if (positive && axis > kDrawingSquare - s) axis = kDrawingSquare - s;
  // Here s is negative, so a step of -500 holds the axis at -33,000, while a step of 500 above
  // holds it at 32,000.
  if (!positive && axis < s - kDrawingSquare) axis = s - kDrawingSquare;
  // The fine offset takes a tenth of the step itself, not of the held axis, so the limits above
  // have no effect in fine mode.
  if (m_bFineMode) {
    (vertical ? m_ptFineOffset.y : m_ptFineOffset.x) += TruncToInt(s * 0.1);
    m_ptOrigin = CPoint(0, 0);
  }
  Invalidate();
}

void COrvaneView::NudgeCursor(int nDirection) {
  if (!m_pWindow || !m_pWindow->HasFocus()) return;
  const bool vertical = nDirection == kPanUp || nDirection == kPanDown;
  int step = 1;
  if (m_pDocument && m_pDocument->m_nSnap == kSnapGrid && m_dGridX > 0.0 && m_dGridY > 0.0 && m_nScaleNum != 0) {
    // Grid spacing in pixels, by the inverse of the pan ratio: a scale of 1/20 and a grid of 0.5
    // give 10 pixels, or 100 in fine mode. A grid finer than one pixel truncates to 0 and leaves
    // the step at 1.
    double pixels = static_cast<double>(m_nScaleDen) / m_nScaleNum * (vertical ? m_dGridY : m_dGridX);
    if (m_bFineMode) pixels *= 10.0;
    const int grid = TruncToInt(pixels);
    if (grid > 0) step = grid;
  }
  CPoint pos = m_pWindow->GetCursorPos();
  switch (nDirection) {
    // Screen y grows downward, so up subtracts.
    case kPanUp: pos.y -= step; break;
    case kPanDown: pos.y += step; break;
    case kPanLeft: pos.x -= step; break;
    case kPanRight: pos.x += step; break;
    default: return;
  }
  m_pWindow->SetCursorPos(pos);
}

// Shifts the origin by the cursor's distance from the window centre, with y reversed because the
// origin's y grows upward. Unlike PanHalfScreen it does not call Invalidate itself.
void COrvaneView::PanToCursor() {
  if (m_nScaleDen == 0) return;
  const CPoint c = ClientCentre();
  const CPoint step(PanStep(m_ptCursor.x - c.x), PanStep(c.y - m_ptCursor.y));
  m_ptOrigin.x += step.x;
  m_ptOrigin.y += step.y;
  auto hold = [](int& v) {
    // 32,500 itself is kept, but 32,501 becomes 32,600.
    if (v > kDrawingSquare) v = 32600;
    else if (v < -kDrawingSquare) v = -32600;
  };
  hold(m_ptOrigin.x);
  hold(m_ptOrigin.y);
  if (m_bFineMode) {
    m_ptFineOffset.x += TruncToInt(step.x * 0.1);
    m_ptFineOffset.y += TruncToInt(step.y * 0.1);
    m_ptOrigin = CPoint(0, 0);
  }
}

void COrvaneView::ShowDrcErrorAt(const double* pPoint) {
  COrvaneDoc* doc = m_pDocument;
  if (!doc || !pPoint) return;
  // The point is in the document's units; the origin offset is in mils
  // whatever the units, so only the point is converted.
  const double k = doc->m_nUnits == 1 ? 1.0 / 25.4 : 1.0;
  // With m_nUnits at 1, a coordinate of 25.4 becomes 1000 mils; at a zero origin offset the box
  // then runs from 900 to 1100.
  const double a = pPoint[0] * 1000.0 * k - doc->m_dOriginX;
  const double b = pPoint[1] * 1000.0 * k - doc->m_dOriginY;
  CRect box(TruncToInt(a - 100), TruncToInt(b - 100), TruncToInt(a + 100), TruncToInt(b + 100));
  box.NormalizeRect();
  const int layer = doc->FindOrAddLayer("DrcError", false);
  if (layer == 0) {
    ui::AfxMessageBox("DrcError Layer Not Found.\n\nDrc Error List cannot be created. Please run DRC/DFM first.",
                      ui::MB_ICONINFORMATION);
    return;
  }
  m_nHighlightDcode = 0;
  doc->m_listHighlight.RemoveAll();
  // Unhides the marker layer before the zoom.
  doc->m_anLayerHidden[static_cast<size_t>(layer)] = 0;
  BeamList flashes;
  doc->FilterObjects(doc->m_listBeams, flashes, layer, 0, 1, -1);
  for (COrvaneBeam* p : flashes) {
    if (doc->RectCentersMatch(p->m_rect, box, 5)) {
      // The list receives the document's own beam pointer, not a copy. The first match ends the
      // search, and the zoom below happens even without one.
      doc->m_listHighlight.AddTail(p);
      break;
    }
  }
  flashes.RemoveAll();
  m_nInspectStep = 8;
  ZoomToRect(box);
  m_nZoomStep = 0;
  m_rcZoomBand = CRect();
}

void COrvaneView::RegisterZoomCommands() {
  OnCommand(ID_VIEW_ZOOM_IN, [this] { ZoomIn(false); });
  OnCommand(ID_VIEW_ZOOM_OUT, [this] { ZoomOut(false); });
  OnCommand(ID_POPUP_ZOOM_IN, [this] { ZoomIn(true); });
  OnCommand(ID_POPUP_ZOOM_OUT, [this] { ZoomOut(true); });
  OnCommand(ID_VIEW_ZOOM_FILMBOX, [this] { ZoomFilmBox(); });
  OnCommand(ID_VIEW_ZOOM_DCODE, [this] { ZoomToDcode(); });
  OnCommand(ID_VIEW_ZOOM_PREVIOUS, [this] { ZoomPrevious(); });
  auto step = [this](int id, int nStep, bool cancel) {
    OnCommand(id, [this, nStep, cancel] {
      // Cancelling comes before the assignment, so the new step is the value that remains.
      if (cancel) OnCancelFunction();
      m_nZoomStep = nStep;
      UpdatePrompt(m_ptCursor);
    });
  };
  step(ID_VIEW_ZOOM_WINDOW, 1, false);
  step(ID_VIEW_ZOOM_DYNAMIC, 6, true);
  step(ID_VIEW_PAN_CENTER, 3, false);
  step(ID_VIEW_PAN_DYNAMIC, 4, true);
  const std::pair<int, int> pans[] = {
      {ID_VIEW_PAN_UP, kPanUp}, {ID_VIEW_PAN_DOWN, kPanDown}, {ID_VIEW_PAN_LEFT, kPanLeft}, {ID_VIEW_PAN_RIGHT, kPanRight}};
  // Each handler holds its own copy of the direction, as the table is gone once this method
  // returns; it also holds this, so the view must outlive its handlers.
  for (const auto& [id, dir] : pans) OnCommand(id, [this, dir = dir] { PanHalfScreen(dir); });
  const std::pair<int, int> nudges[] = {{ID_CURSOR_NUDGE_UP, kPanUp},
                                        {ID_CURSOR_NUDGE_DOWN, kPanDown},
                                        {ID_CURSOR_NUDGE_LEFT, kPanLeft},
                                        {ID_CURSOR_NUDGE_RIGHT, kPanRight}};
  for (const auto& [id, dir] : nudges) OnCommand(id, [this, dir = dir] { NudgeCursor(dir); });
}

}  // namespace vorplex
