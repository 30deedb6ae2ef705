// The right and middle buttons, the wheel, the character keys, Enter, the
// typed coordinates of the coordinate box and the cursor of each state.
#include <cmath>
#include <string>

#include "document/orvanedoc.h"
#include "platform/format.h"
#include "platform/ui/uihost.h"
#include "resources/cursors.h"
#include "resources/menus.h"
#include "view/functiontable.h"
#include "view/orvaneview.h"

namespace vorplex {

namespace {

// Turns mouse buttons, wheel, keys and typed coordinates into view actions. Right click and Enter
// both first execute a running function that has a selection waiting; otherwise they fall through
// to their own choices. Typed coordinates become a world point in mils and are then fed to
// OnLButtonDown like a click, so functions see one kind of input. The step and function members
// that these handlers set also decide the cursor shape. This constant converts typed degrees to
// radians.
constexpr double kTypedDegree = 0.017453292519943295;

const char* const kBadRelative =
    "\nInvalid Point Entered!\n\nThere are 2 Methods to enter Incremental '@' Points:\nVECTOR:   @X,Y\nPOLAR:  "
    "@DISTANCE<ANGLE";
const char* const kBadAbsolute =
    "\nInvalid Point Entered!\n\nThere are 2 Methods to enter Points:\nABSOLUTE:  X,Y\nABSOLUTE:  X:Y";

bool OneOf(int n, std::initializer_list<int> codes) {
  for (int c : codes)
    if (c == n) return true;
  return false;
}

}  // namespace

void COrvaneView::ShowContextMenu(unsigned nMenu, CPoint point) {
  if (!m_pWindow) return;
  // The menu needs screen coordinates, while the mouse handlers deliver client ones. A result of 0
  // means that nothing was chosen.
  const int chosen = m_pWindow->TrackPopupMenu(nMenu, m_pWindow->ClientToScreen(point));
  if (chosen) ExecuteCommand(chosen);
}

void COrvaneView::OnRButtonDown(unsigned /*nFlags*/, CPoint point) {
  // The order matters: the specific functions must come before the general test for a running
  // function, which would cancel them. The view's own menu appears only when no function runs.
  if (!m_SelectList.IsEmpty() && m_nFunction > 0 && m_nSelectStep != 0) OnExecuteFunction();
  else if (m_nFunction == kFnPolyline) ShowContextMenu(res::IDR_POLYLINE_MENU, point);
  else if (m_nFunction == kFnPolygon) FinishPolygon(1);
  else if (m_nFunction == kFnPolygonVoid) FinishPolygon(0);
  else if (m_nFunction == 105) Functions().Services().CreateDimension(*this, 3);
  else if (m_nFunction > 0) OnCancelFunction();
  else ShowContextMenu(res::IDR_VIEW_MENU, point);
}

void COrvaneView::OnMButtonDown(unsigned /*nFlags*/, CPoint /*point*/) {
  m_nZoomStep = 5;
  OnSetCursor();
  // With the capture held, the button's release arrives even when the pointer has left the window,
  // so the drag can end.
  if (m_pWindow && !m_pWindow->HasCapture()) m_pWindow->SetCapture();
}

void COrvaneView::OnMButtonUp(unsigned /*nFlags*/, CPoint /*point*/) {
  // If another zoom step has replaced the drag, neither that step nor the capture is touched.
  if (m_nZoomStep != 5) return;
  m_nZoomStep = 0;
  if (m_pWindow) m_pWindow->ReleaseCapture();
  OnSetCursor();
}

void COrvaneView::OnMouseWheel(unsigned /*nFlags*/, int zDelta, CPoint /*point*/) {
  if (m_nScaleDen == 0) return;
  // The wheel zooms about the window centre and ignores where the pointer is.
  m_ptCursor = ClientCentre();
  ZoomStepAboutCentre(zDelta > 0);
}

void COrvaneView::OnChar(unsigned nChar) {
  if (!m_pWindow || !m_pWindow->HasFocus()) return;
  if (nChar == '+') ExecuteCommand(ID_POPUP_ZOOM_IN);
  else if (nChar == '-') ExecuteCommand(ID_POPUP_ZOOM_OUT);
}

void COrvaneView::OnEnterKey() {
  if (!m_SelectList.IsEmpty() && m_nFunction > 0 && m_nSelectStep != 0) OnExecuteFunction();
  else if (m_nFunction == 0 && m_nLastFunction > 0) OnRepeatFunction();
  else ParseTypedPoint();
}

void COrvaneView::ParseTypedPoint() {
  if (!m_pDocument) return;
  COrvaneDoc& doc = *m_pDocument;
  DocumentFrame* frame = GetDocumentFrame();
  const std::string text = frame ? frame->GetCoordinateText() : std::string();
  // Inches per document unit.
  const double unit = doc.m_nUnits == 1 ? 1.0 / 25.4 : 1.0;
  double a = 0.0, b = 0.0, wx = 0.0, wy = 0.0;
  if (!text.empty() && text[0] == '@') {
    const bool polar = text.find('<') != std::string::npos;
    // Both numbers must be read; "@5" yields one and ends in the message, without a click.
    if (StrScan(text.c_str(), polar ? "@%lf<%lf" : "@%lf,%lf", &a, &b) != 2) {
      ui::AfxMessageBox(kBadRelative);
      return;
    }
    double dx = a, dy = b;
    if (polar) {
      // PolarPoint leaves its result in two globals, so they are copied at once.
      PolarPoint(0.0, 0.0, b * kTypedDegree, a);
      dx = g_dResultX;
      dy = g_dResultY;
    }
    // The anchor is in mils and the offset in document units, so they are added in inches. In a
    // millimetre document, "@25.4,0" from x = 500 gives (0.5 + 1) * 1000 = 1500.
    wx = (m_dAnchorX / 1000.0 + dx * unit) * 1000.0;
    wy = (m_dAnchorY / 1000.0 + dy * unit) * 1000.0;
  } else {
    const bool colon = text.find(':') != std::string::npos;
    if (StrScan(text.c_str(), colon ? "%lf:%lf" : "%lf,%lf", &a, &b) != 2) {
      ui::AfxMessageBox(kBadAbsolute);
      return;
    }
    // Absolute figures include the import origin, which world coordinates do not: 1.2 inch with an
    // origin of 200 is world 1000.
    wx = a * unit * 1000.0 - doc.m_dOriginX;
    wy = b * unit * 1000.0 - doc.m_dOriginY;
  }
  const CPoint d = WorldToDevice(wx, wy);
  TrackRubberBand(d.x, d.y, wx, wy);
  m_ptCursor = d;
  // The click carries only a whole pixel, so the exact typed point is stored before it.
  m_dCursorX = wx;
  m_dCursorY = wy;
  const int snap = doc.m_nSnap;
  // Snapping is off during the click, or the typed point could be pulled to the grid or an object;
  // the user's setting is put back afterwards.
  doc.m_nSnap = 0;
  OnLButtonDown(0, d);
  doc.m_nSnap = snap;
}

int COrvaneView::CursorOfState() const {
  const int f = m_nFunction;
  // The first match wins. Functions of the first list keep the pick cursor even during a pan or
  // zoom step, while those of the second have it only before their first point and with no zoom
  // step active.
  if (m_nSelectStep == 3 ||
      OneOf(f, {12, 14, 53, 57, 67, 68, 69, 70, 71, 99, 101, 108, 109, 110, 112, 116, 129, 132}) ||
      (m_nStep == 0 && m_nZoomStep == 0 && OneOf(f, {61, 62, 81, 82, 83, 87, 90, 105, 135, 136})))
    return res::kCursorPick;
  if ((m_nInspectStep == 3 || m_nInspectStep == 6) && m_nZoomStep == 0) return res::kCursorQuery;
  if ((m_nInspectStep == 4 || m_nInspectStep == 5) && m_nZoomStep == 0) return res::kCursorPick;
  if (m_nZoomStep == 4) return res::kCursorPan;
  if (m_nZoomStep == 5) return res::kCursorPanDrag;
  if (m_nZoomStep == 6 || m_nZoomStep == 7) return res::kCursorZoomDrag;
  const int snap = m_pDocument ? m_pDocument->m_nSnap : 0;
  if (snap == kSnapGrid) return 0;
  if (snap >= 2 && snap <= 11) return res::kCursorSnap;
  return res::kCursorCrosshair;
}

bool COrvaneView::OnSetCursor() {
  const int cursor = CursorOfState();
  if (m_pWindow) m_pWindow->SetCursorShape(cursor);
  // The crosshair of snap Off leaves the rest of the message to the
  // default processing.
  return cursor != res::kCursorCrosshair;
}

}  // namespace vorplex
