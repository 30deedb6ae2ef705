// Pointer tracking: the mouse move (focus, ortho, grid snap, hover
// markers), the rubber bands of the function in progress, the drag pan and
// drag zoom, the one zoom step about the window centre and the release of
// the left button.
#include <cmath>

#include "document/orvanedoc.h"
#include "view/functiontable.h"
#include "view/orvaneview.h"
#include "view/viewmath.h"

namespace vorplex {

namespace {

constexpr double kRadianToDegree = 180.0 / kPi;
constexpr double kZoomFactor = 1.15;
// Limits of m_nScaleDen, which grows when zooming in. They are tested before a step, so the last
// step in may pass this one: 16349 becomes 18801.
constexpr int kZoomInLimit = 16350;
constexpr int kZoomOutLimit = 10;

// Toward zero on an exact half step, else to the nearer grid line.
double SnapAxis(double p, double g) {
  // The remainder is the distance to the grid line on the side of zero, whatever the sign of p.
  // With g = 5, 7.5 gives 5, -7 gives -5 and -8 gives -10. g must be above zero, which OnMouseMove
  // checks.
  const double r = std::fabs(std::fmod(p, g));
  if (g / 2.0 >= r) return p >= 0.0 ? p - r : p + r;
  return p >= 0.0 ? p + (g - r) : p - (g - r);
}

// Codes without the generic rubber line from the anchor.
bool DrawsNoRubberLine(int nCode, int nStep) {
  switch (nCode) {
    case 12: case 15: case 22: case 30: case 31: case 53: case 57: case 61: case 62: case 66: case 75: case 76:
    case 81: case 84: case 85: case 90: case 99: case 103: case 104: case 106: case 108: case 109: case 110:
    case 112: case 113: case 114: case 115: case 116:
      return true;
    case kFnConvertLinesToArc:
      return nStep >= 2;
    default:
      return false;
  }
}

bool ShowsFlashPreview(int nCode, int nStep) {
  switch (nCode) {
    case 20: case 21: case 22: case 30: case 106: case 113: case 119: case 121:
      return true;
    case 82: case 83: case kFnPlungePoint: case kFnRetractPoint:
      return nStep != 0;
    default:
      return false;
  }
}

// A drag may run in any direction, so the corners are put in order before a band is stored and
// drawn.
CRect Normalised(int l, int t, int r, int b) {
  CRect rc(l, t, r, b);
  rc.NormalizeRect();
  return rc;
}

}  // namespace

// In fine mode the point is first magnified tenfold about m_ptFineOffset, the scale on which
// origin and grid reference are applied, and taken back at the end. With offset 100, reference 0
// and grid 0.1, 100.37 becomes 3.7, snaps to 4 and returns as 100.4.
void COrvaneView::SnapToGrid(double& wx, double& wy, int& x, int& y) const {
  double gx = m_dGridX, gy = m_dGridY;
  if (m_bFineMode) {
    wx = (wx - m_ptFineOffset.x) * 10.0;
    wy = (wy - m_ptFineOffset.y) * 10.0;
    gx *= 10.0;
    gy *= 10.0;
  }
  // Snapping the distance from m_ptGridRef makes the grid lines pass through that point instead of
  // through zero.
  wx = SnapAxis(wx - m_ptGridRef.x, gx) + m_ptGridRef.x;
  wy = SnapAxis(wy - m_ptGridRef.y, gy) + m_ptGridRef.y;
  const double ratio = static_cast<double>(m_nScaleNum) / m_nScaleDen;
  // The device point is recomputed from the snapped one, so that crosshair and device bands sit on
  // the grid point. y changes sign because world y grows upward and device y downward.
  x = TruncToInt((wx - m_ptOrigin.x) / ratio);
  y = -TruncToInt((wy - m_ptOrigin.y) / ratio);
  if (m_bFineMode) {
    wx = wx / 10.0 + m_ptFineOffset.x;
    wy = wy / 10.0 + m_ptFineOffset.y;
  }
}

// Splits the circle into four sectors of 90 degrees. The lower bound belongs to the sector: 45
// degrees is vertical, 135 is horizontal.
bool COrvaneView::OrthoIsVertical(const DPoint& anchor, const DPoint& p) {
  const double angle = DirectionAngle(anchor, p) * kRadianToDegree;
  return (angle >= 45.0 && angle < 135.0) || (angle >= 225.0 && angle < 315.0);
}

void COrvaneView::OnMouseMove(unsigned /*nFlags*/, CPoint point) {
  if (!m_pDocument || m_nScaleDen == 0) return;
  COrvaneDoc& doc = *m_pDocument;
  // 1. The view takes the focus.
  if (m_pWindow && !m_pWindow->HasFocus()) m_pWindow->SetFocus();
  // 2. The world point.
  int x = point.x, y = point.y;
  DeviceToWorld(x, y);
  double wx = m_dWorldX, wy = m_dWorldY;
  // 3. Ortho.
  if (m_nOrtho == 1 &&
      ((m_nFunction > 0 && m_nZoomStep == 0 && m_nSelectStep == 0 && m_nStep != 0) || m_nInspectStep == 2)) {
    // The locked axis is replaced in both the device and the world point, because some bands below
    // are drawn from one and some from the other. Ortho comes before the grid, which therefore
    // snaps the constrained point.
    const CPoint a = WorldToDevice(m_dAnchorX, m_dAnchorY);
    if (OrthoIsVertical(DPoint(m_dAnchorX, m_dAnchorY), DPoint(wx, wy))) {
      x = a.x;
      wx = m_dAnchorX;
    } else {
      y = a.y;
      wy = m_dAnchorY;
    }
  }
  // 4. Grid snap.
  if (doc.m_nSnap == kSnapGrid && m_dGridX > 0.0 && m_dGridY > 0.0) {
    SnapToGrid(wx, wy, x, y);
    DrawCrosshair(x, y);
  }
  // 5. Object-snap markers while the mouse rests.
  if (doc.m_nSnap >= 2 && doc.m_nSnap <= 11 && m_nInspectStep < 3 && m_nSelectStep == 0 && m_nFunction != 12) {
    int found = 0;
    // m_ptCursor still holds the position of the previous move, so this asks whether the mouse
    // travelled less than two pixels since then.
    if (std::hypot(static_cast<double>(x - m_ptCursor.x), static_cast<double>(y - m_ptCursor.y)) < 2.0) {
      m_posPickCycle = nullptr;
      m_bPickFound = 0;
      found = SnapByMode(1);
    }
    if (!found && !m_rcMarker.IsRectNull()) DrawSnapMarker(1, 0, 0);
  }
  // 6-8.
  TrackRubberBand(x, y, wx, wy);
  // Stored only after TrackRubberBand, whose drag pan and drag zoom measure the movement against
  // the previous position. Set earlier, both would see no movement.
  m_ptCursor = CPoint(x, y);
  m_dCursorX = wx;
  m_dCursorY = wy;
  UpdateStatusBar(1);
}

// The bands are drawn by XOR: drawing the same figure again removes it. So each band first repeats
// its stored figure, then stores the new one and draws it. A stored rectangle that no longer
// matches the screen would leave traces behind.
void COrvaneView::TrackRubberBand(int x, int y, double wx, double wy) {
  if (!m_pDocument) return;
  COrvaneDoc& doc = *m_pDocument;
  const int code = m_nFunction;
  const int ax = TruncToInt(m_dAnchorX), ay = TruncToInt(m_dAnchorY);
  const int px = TruncToInt(wx), py = TruncToInt(wy);
  // 1. Zoom window.
  if (m_nZoomStep == 2) {
    if (!m_rcZoomBand.IsRectNull()) XorRect(m_rcZoomBand, 1);
    m_rcZoomBand = Normalised(m_ptLastClick.x, m_ptLastClick.y, x, y);
    XorRect(m_rcZoomBand, 1);
  }
  // 2-3. Rectangle and ellipse.
  if ((code == 76 || code == 106) && m_nStep == 1) {
    // The rectangle, the ellipse, the arcs and the polyline segment share m_rcShapeBand; function
    // code and step decide which figure it holds.
    CRect& b = m_rcShapeBand;
    const bool rect = code == 76;
    if (!b.IsRectNull()) {
      if (rect) XorWorldRect(b.left, b.top, b.right, b.bottom, 1);
      else XorCircle(b.left, b.top, b.right, b.bottom);
    }
    b = Normalised(ax, ay, px, py);
    if (rect) XorWorldRect(b.left, b.top, b.right, b.bottom, 1);
    else XorCircle(b.left, b.top, b.right, b.bottom);
  }
  // 4-5. Arcs, and the polyline segment in progress.
  auto eraseArc = [this] {
    const CRect& b = m_rcShapeBand;
    if (!b.IsRectNull())
      XorArc(b.left, b.top, b.right, b.bottom, CPoint(TruncToInt(m_dArcStartX), TruncToInt(m_dArcStartY)),
             CPoint(TruncToInt(m_dArcEndX), TruncToInt(m_dArcEndY)));
  };
  // The radius runs from the centre to the start point, and the band is the square around that
  // circle: centre (10, 10) and start (13, 14) give radius 5 and the band 5, 5, 15, 15. The end
  // points are kept because eraseArc must repeat exactly this arc.
  auto drawArc = [this](double sx, double sy, double ex, double ey, double cx, double cy) {
    const double r = PointDistance(DPoint(cx, cy), DPoint(sx, sy));
    m_rcShapeBand = Normalised(TruncToInt(cx - r), TruncToInt(cy - r), TruncToInt(cx + r), TruncToInt(cy + r));
    m_dArcStartX = sx;
    m_dArcStartY = sy;
    m_dArcEndX = ex;
    m_dArcEndY = ey;
    XorArc(m_rcShapeBand.left, m_rcShapeBand.top, m_rcShapeBand.right, m_rcShapeBand.bottom,
           CPoint(TruncToInt(sx), TruncToInt(sy)), CPoint(TruncToInt(ex), TruncToInt(ey)));
  };
  if ((code == 22 || code == 113 || code == 115) && m_nStep == 2) {
    eraseArc();
    // Emptied at once, since no new arc may follow. Otherwise the next move would draw the erased
    // arc back.
    m_rcShapeBand = CRect();
    double sx = m_dAnchorX, sy = m_dAnchorY, ex = wx, ey = wy, cx = 0.0, cy = 0.0;
    bool draw = true;
    if (code == 22) {
      // Edit vertices are held in thousandths of the world unit. Vertices 0 and 1 are the ends of
      // the arc, and the cursor is the third point it passes through.
      sx = doc.GetEditVertexX(0) / 1000.0;
      sy = doc.GetEditVertexY(0) / 1000.0;
      ex = doc.GetEditVertexX(1) / 1000.0;
      ey = doc.GetEditVertexY(1) / 1000.0;
      m_nArcDir = doc.CircleFrom3Points(DPoint(sx, sy), DPoint(wx, wy), DPoint(ex, ey));
      // CircleFrom3Points leaves the centre in these globals, so they are read directly after the
      // call.
      cx = g_dResultX;
      cy = g_dResultY;
      // Three points in a line have no circle to show.
      draw = m_nArcDir != 0;
    } else if (code == 113) {
      // Here vertex 0 is the centre and vertex 1 the start. The cursor only gives the end, so the
      // radius stays fixed while the mouse moves.
      cx = doc.GetEditVertexX(0) / 1000.0;
      cy = doc.GetEditVertexY(0) / 1000.0;
      sx = doc.GetEditVertexX(1) / 1000.0;
      sy = doc.GetEditVertexY(1) / 1000.0;
    } else {
      QuarterArcCentre(sx, sy, ex, ey, &cx, &cy);
    }
    if (draw) drawArc(sx, sy, ex, ey, cx, cy);
  }
  if ((code == kFnPolyline || code == kFnPolygon || code == kFnPolygonVoid) && m_nStep != 0) {
    const int n = doc.GetEditVertexCount() - 1;
    if (n < 0) return;
    const double lx = doc.GetEditVertexX(n) / 1000.0, ly = doc.GetEditVertexY(n) / 1000.0;
    EraseRubberSegment();
    m_rcShapeBand = CRect();
    if (m_bPolylineArc == 0) {
      // Not normalised: the corners are the two ends of the segment. Ordering them would turn a
      // line from (0, 10) to (10, 0) into the other diagonal.
      m_rcShapeBand = CRect(TruncToInt(lx), TruncToInt(ly), px, py);
      XorSegment(m_rcShapeBand.left, m_rcShapeBand.top, m_rcShapeBand.right, m_rcShapeBand.bottom);
    } else {
      double cx = 0.0, cy = 0.0;
      QuarterArcCentre(lx, ly, wx, wy, &cx, &cy);
      drawArc(lx, ly, wx, wy, cx, cy);
    }
  }
  // 6. Measure.
  if (m_nInspectStep == 2 || m_nInspectStep == 4) Functions().Services().TrackMeasure(*this, x, y, wx, wy);
  // 7. Selection window.
  if (m_nSelectStep == 2) {
    CRect& b = m_rcSelectBand;
    if (!b.IsRectNull()) XorWorldRect(b.left, b.top, b.right, b.bottom, SelectBandStyle());
    b = Normalised(ax, ay, px, py);
    XorWorldRect(b.left, b.top, b.right, b.bottom, SelectBandStyle());
  }
  // 8. The moving box of Move, Copy and Copy Multiple.
  if ((code == kFnMove || code == kFnCopy || code == kFnCopyMultiple) && m_nStep > 0 && m_nZoomStep == 0) {
    CRect& b = m_rcSelectionBox;
    if (!b.IsRectNull()) XorWorldRect(b.left, b.top, b.right, b.bottom, 1);
    const CRect& o = m_rcSelectionOffset;
    // m_rcSelectionOffset holds the box relative to the cursor: a left offset of -20 with the
    // cursor at 150 puts the edge at 130.
    b = Normalised(TruncToInt(o.left + wx), TruncToInt(o.top + wy), TruncToInt(o.right + wx),
                   TruncToInt(o.bottom + wy));
    XorWorldRect(b.left, b.top, b.right, b.bottom, 1);
  }
  // 9. The rubber line from the anchor.
  if (code > 0 && m_nStep > 0 && m_nZoomStep == 0 && !DrawsNoRubberLine(code, m_nStep)) {
    if (!m_rcLineBand.IsRectNull()) XorLine(m_rcLineBand);
    const CPoint a = WorldToDevice(m_dAnchorX, m_dAnchorY);
    // Device pixels, with the anchor at (right, top) and the cursor at (left, bottom). The
    // rectangle stays unordered so that the line keeps its slope.
    m_rcLineBand = CRect(x, a.y, a.x, y);
    XorLine(m_rcLineBand);
  }
  // 10-11. Drag pan and drag zoom.
  if (m_nZoomStep == 5) DragPanTo(x, y);
  // One zoom step per move event, however far the mouse went: upward zooms in, downward out.
  if (m_nZoomStep == 7 && y != m_ptCursor.y) ZoomStepAboutCentre(y < m_ptCursor.y);
  // 12. The flash preview.
  if (ShowsFlashPreview(code, m_nStep)) DrawFlashCursor(wx, wy, doc.m_nCurrentAperture, doc.m_nCurrentLayer, 0);
  // 13.
  UpdatePrompt(CPoint(x, y));
}

void COrvaneView::DragPanTo(int x, int y) {
  // The origin moves against the drag, so the drawing follows the mouse. Ten pixels to the right
  // at two units per pixel lower the origin by 20.
  const int dx = m_ptCursor.x - x, dy = y - m_ptCursor.y;
  if (dx == 0 && dy == 0) return;
  const double ratio = static_cast<double>(m_nScaleNum) / m_nScaleDen;
  const CPoint shift(TruncToInt(dx * ratio), TruncToInt(dy * ratio));
  m_ptOrigin.x = std::clamp(m_ptOrigin.x + shift.x, -kDrawingSquare, kDrawingSquare);
  m_ptOrigin.y = std::clamp(m_ptOrigin.y + shift.y, -kDrawingSquare, kDrawingSquare);
  if (m_bFineMode) {
    // In fine mode the offset carries the pan at a tenth of the shift, and the origin returns to
    // zero: a shift of 25 moves the offset by 2.
    m_ptFineOffset.x += TruncToInt(shift.x * 0.1);
    m_ptFineOffset.y += TruncToInt(shift.y * 0.1);
    m_ptOrigin = CPoint(0, 0);
  }
  if (m_pDocument) RedrawObjectList(m_pDocument->m_listBeams, kRedrawRepaint);
}

void COrvaneView::ZoomStepAboutCentre(bool bIn) {
  if (!m_pDocument || m_nScaleDen == 0) return;
  const COrvaneDoc& doc = *m_pDocument;
  // Saved before SetFineMode is called, so that a refused step can restore the state from before
  // the switch.
  const CPoint savedFine = m_ptFineOffset, savedOrigin = m_ptOrigin;
  const int savedDen = m_nScaleDen, savedFineMode = m_bFineMode, savedNum = m_nScaleNum;
  // The range is as wide as one zoom step: 1500 goes to 1725, and 1726 back to 1501. Stepping
  // therefore cannot jump over the place where fine mode switches.
  if (m_nScaleDen > 1500 && m_nScaleDen < 1726) {
    if (bIn && !m_bFineMode) SetFineMode(1);
    else if (!bIn && m_bFineMode) SetFineMode(2);
  }
  if (bIn ? m_nScaleDen >= kZoomInLimit : m_nScaleDen <= kZoomOutLimit) return;
  const double ratio = static_cast<double>(m_nScaleNum) / m_nScaleDen;
  const CPoint p = ClientCentre();
  CPoint q;
  if (bIn) {
    // The origin shift keeps the window centre on the same world point. Zooming in with the centre
    // at pixel 500 gives q = 435, and 65 pixels at the old ratio of 2 move the origin by 130. The
    // ratio must therefore be taken before m_nScaleDen changes.
    q = CPoint(doc.RoundNearest(p.x / kZoomFactor), doc.RoundNearest(p.y / kZoomFactor));
    m_nScaleDen = doc.RoundNearest(m_nScaleDen * kZoomFactor);
  } else {
    q = CPoint(doc.RoundNearest(p.x * kZoomFactor), doc.RoundNearest(p.y * kZoomFactor));
    m_nScaleDen = doc.RoundNearest(m_nScaleDen / kZoomFactor);
  }
  m_ptOrigin.x += TruncToInt((p.x - q.x) * ratio);
  m_ptOrigin.y += TruncToInt((q.y - p.y) * ratio);
  FoldOrigin();
  if (m_ptOrigin.x < -kDrawingSquare || m_ptOrigin.y > kDrawingSquare) {
    // The fine-mode switch goes back with the rest.
    m_ptFineOffset = savedFine;
    m_ptOrigin = savedOrigin;
    m_nScaleDen = savedDen;
    m_bFineMode = savedFineMode;
    m_nScaleNum = savedNum;
    return;
  }
  RedrawObjectList(m_pDocument->m_listBeams, kRedrawRepaint);
}

void COrvaneView::OnLButtonUp(unsigned /*nFlags*/, CPoint /*point*/) {
  if (m_nZoomStep == 5 || m_nZoomStep == 7) {
    // Back to the steps in which a mouse move neither pans nor zooms.
    m_nZoomStep = m_nZoomStep == 5 ? 4 : 6;
    if (m_pWindow) m_pWindow->ReleaseCapture();
    OnSetCursor();
  } else if (m_pWindow && m_pWindow->HasCapture() && m_nZoomStep != 5) {
    // A drag the click's end disarmed (a function runs) still holds the
    // mouse: it is let go here.
    m_pWindow->ReleaseCapture();
  }
}

}  // namespace vorplex
