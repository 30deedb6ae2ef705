// The left button: the click order (extent check, snap, zoom, measure,
// selection, point step, end of click), the selection click, the terms
// the point steps share and the point steps of the drawing functions.
#include <cmath>
#include <string>

#include "dialogs/editboxask.h"
#include "document/orvanedoc.h"
#include "nc/ncobjects.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "platform/ui/waitcursor.h"
#include "view/functiontable.h"
#include "view/orvaneview.h"
#include "view/viewmath.h"

namespace vorplex {

namespace {

constexpr double kEighthTurn = 0.78534;   // the quarter arcs' offset from the chord
constexpr double kHalfDiagonal = 0.7071;  // their radius per chord length
constexpr double kDegreeToRadian = 0.017453;

enum EndRule : int { kEndNone = 0, kEndAuto = 1, kEndAlways = 2 };

const char* const kOutsideExtent =
    "Point Selected is Outside of Extent Limits!\n\nFor reference, to View Extents box, Select ON from\nthe View "
    "Menu selection View->Extents Box";

// What the refusal of a pick adds for the selection filter.
const char* FilterText(int nFilter) {
  switch (nFilter) {
    case 1: return "\n\nFlashes Only.";
    case 2: return "\n\nDraws Only.";
    case 3: return "\n\nText Only.";
    case 4: return "\n\nComposites Only.";
    case 5: return "\n\nStep & Repeat Blocks Only.";
    case 6: return "\n\nClosed Boundaries Only.";
    case 7: return "\n\nMill/Rout Objects Only.";
    case 8: return "\n\nCustom Aperture Objects Only.";
    case 10: return "\n\nText Not Permitted.";
    case 11: return "\n\nFlashes Not Permitted.";
    case 13: return "\n\nClosed Boundaries Only.";
    default: return "";
  }
}

int Micro(double mils) { return TruncToInt(mils * 1000.0); }

DPoint EditBufferPoint(const COrvaneDoc& doc, int i) { return DPoint(doc.GetEditVertexX(i), doc.GetEditVertexY(i)); }

// The point is already in micro-inches and is not scaled again, unlike the arguments of
// PushCursorPoint.
void PushMicro(COrvaneDoc& doc, const DPoint& p, int nMode) {
  doc.PushVertex(TruncToInt(p.x), TruncToInt(p.y), nMode, 0.0, 0);
}

// The polar point from p (result of PolarPoint).
DPoint Polar(const DPoint& p, double dAngle, double r) {
  // PolarPoint leaves its result in two globals, so they are copied out at once, before another
  // call can overwrite them.
  PolarPoint(p.x, p.y, dAngle, r);
  return DPoint(g_dResultX, g_dResultY);
}

// The one-value question of a point step: the answer, or false on Cancel.
bool AskStepValue(const char* pszPrompt, const char* pszSection, const char* pszKey, const char* pszDefault,
                  double* pValue) {
  CEditBoxAsk dlg;
  dlg.m_strPrompt = pszPrompt;
  dlg.m_strValue = GetProfileString(pszSection, pszKey, pszDefault);
  if (dlg.DoModal() != ui::IDOK) return false;
  WriteProfileString(pszSection, pszKey, dlg.m_strValue);
  *pValue = StrToDouble(dlg.m_strValue.c_str());
  return true;
}

}  // namespace

// ---- Terms of the point steps ----

bool COrvaneView::TakeObject(COrvaneBeam* pObject, bool bRedraw) {
  // Removal from the candidates doubles as the test: an object that is not offered, or is already
  // taken, returns false and is not redrawn.
  if (!pObject || !m_CandidateList.Remove(pObject)) return false;
  if (bRedraw) {
    BeamList one;
    one.AddTail(pObject);
    RedrawObjectList(one, kRedrawHighlight);
  }
  m_SelectList.AddTail(pObject);
  return true;
}

// Takes mils. In the calls here mode 0 goes with the first point of a sequence and mode 1 with the
// points that follow it.
void COrvaneView::PushCursorPoint(double x, double y, int nMode) {
  m_pDocument->PushVertex(Micro(x), Micro(y), nMode, 0.0, 0);
}

COrvaneBeam* COrvaneView::RecordNewObject(COrvaneBeam* pMade, bool bOpenStep) {
  if (!pMade) return nullptr;
  COrvaneDoc& doc = *m_pDocument;
  // An opened step forgets what the last one added and gives up the objects it had retired, so the
  // last step can no longer be taken back. With false the object joins the step already open.
  if (bOpenStep) {
    ui::WaitCursor wait;
    doc.m_listAdded.RemoveAll();
    doc.DeleteBeamList(doc.m_listDeleted);
  }
  // The flash preview goes first: drawn over, its erase would mark the
  // new object.
  // The marker or grid cross at the cursor is lifted for the drawing and
  // put back on top, so that its next erase gives the object back.
  if (m_pFlashCursor) DrawFlashCursor(0.0, 0.0, -1, 0, 1);
  ToggleCursorMark();
  BeamList one;
  one.AddTail(pMade);
  RedrawObjectList(one, kRedrawNormal);
  ToggleCursorMark();
  doc.m_listAdded.AddTail(pMade);
  doc.m_nUndoState = 1;
  return pMade;
}

// The mark is drawn by XOR, so a second call at the same cursor takes it off again;
// RecordNewObject relies on this when it calls before and after the drawing. An empty marker
// rectangle means there is no mark to toggle, the grid cross included.
void COrvaneView::ToggleCursorMark() {
  if (m_rcMarker.IsRectEmpty() || !m_pDocument) return;
  if (m_pDocument->m_nSnap == kSnapGrid) {
    const CPoint c = m_ptCursor;
    XorLine(CRect(c.x, c.y + 16, c.x, c.y - 16));
    XorLine(CRect(c.x - 16, c.y, c.x + 16, c.y));
  } else {
    XorRect(m_rcMarker, 1);
  }
}

int COrvaneView::NamedCurrentDcode() {
  COrvaneDoc& doc = *m_pDocument;
  const int slot = doc.m_nCurrentAperture;
  // Naming is a side effect: a slot without a shape name gets one before an object refers to it.
  // The range test comes first because the slot indexes the array.
  if (slot >= 0 && slot < kApertureSlots && doc.m_astrApertureShape[static_cast<size_t>(slot)].empty())
    doc.m_astrApertureShape[static_cast<size_t>(slot)] = "Undefined";
  // Slot 0 gives D-code 10 and slot 5 gives 15.
  return slot + 10;
}

void COrvaneView::FinishPointStep(int nRule, bool bRanWorker) {
  // The selection goes before the cancel, and the repeat comes last, because OnCancelFunction ends
  // the running function and would end a restarted one too.
  if (bRanWorker) m_SelectList.RemoveAll();
  OnCancelFunction();
  if (nRule == kEndAlways) OnRepeatFunction();
  else if (nRule == kEndAuto) AutoRepeat();
}

// Turns off the chord by an eighth turn, to the left for counter-clockwise and to the right for
// clockwise, and goes that way by the radius of a quarter circle. For a counter-clockwise arc from
// (0, 0) to (1000, 0) the centre comes to about (500, 500), 707 from both ends. The result is in
// the unit of the arguments.
void COrvaneView::QuarterArcCentre(double sx, double sy, double ex, double ey, double* pcx, double* pcy) const {
  const DPoint s(sx, sy), e(ex, ey);
  const double a = DirectionAngle(s, e) + (m_nArcDir == kArcCounterClockwise ? kEighthTurn : -kEighthTurn);
  const DPoint c = Polar(s, a, PointDistance(s, e) * kHalfDiagonal);
  *pcx = c.x;
  *pcy = c.y;
}

// A forced window mode fixes the style; otherwise the position of the band against the anchor
// decides. With the anchor at x 500, a band from 200 to 500 gives 2 and one from 500 to 800 gives
// 1. This must stay in step with the crossing value in SelectionClick, where 1 pairs with style 2.
int COrvaneView::SelectBandStyle() const {
  if (m_nWindowMode == 1) return 1;
  if (m_nWindowMode == 2) return 2;
  return m_rcSelectBand.right == TruncToInt(m_dAnchorX) ? 2 : 1;
}

// ---- The click ----

void COrvaneView::OnLButtonDown(unsigned /*nFlags*/, CPoint point) {
  if (!m_pDocument) return;
  COrvaneDoc& doc = *m_pDocument;
  // 1. Extent check.
  if ((std::fabs(m_dCursorX) > kDrawingSquare || std::fabs(m_dCursorY) > kDrawingSquare) && m_nZoomStep != 1 &&
      m_nZoomStep != 2) {
    // The corners of a zoom window, steps 1 and 2, may lie outside. A refused click returns before
    // anything is stored, so the anchor and a figure in progress stay as they were.
    ui::AfxMessageBox(kOutsideExtent);
    return;
  }
  // 2. Snap of the click.
  if (m_nInspectStep < 3 && m_nSelectStep == 0 && m_nFunction != 12) {
    // During a selection the pick cycle is kept from click to click, and SelectionClick resets it
    // in its own step 1.
    m_posPickCycle = nullptr;
    m_bPickFound = 0;
    if (doc.m_nSnap == 0) DrawBlip(m_ptCursor.x, m_ptCursor.y);
    else if (doc.m_nSnap >= 2 && doc.m_nSnap <= 11) SnapByMode(0);
  }
  // 3. Zoom step.
  switch (m_nZoomStep) {
    case 1:
      m_nZoomStep = 2;
      m_rcZoomBand = CRect();
      break;
    case 2: {
      // The first corner comes from the last click, in device units, because the anchor is not
      // moved while a zoom runs.
      DeviceToWorld(m_ptLastClick.x, m_ptLastClick.y);
      CRect r(TruncToInt(m_dWorldX), TruncToInt(m_dWorldY), TruncToInt(m_dCursorX), TruncToInt(m_dCursorY));
      r.NormalizeRect();
      // The band goes before the zoom repaints the window.
      if (!m_rcZoomBand.IsRectNull()) XorRect(m_rcZoomBand, 1);
      m_rcZoomBand = CRect();
      ZoomToRect(r);
      m_nZoomStep = 1;
      break;
    }
    case 3:
      PanToCursor();
      Invalidate();
      PushViewState();
      break;
    case 4:
    case 6:
      if (m_nZoomStep == 6) PanToCursor();
      m_nZoomStep = m_nZoomStep == 4 ? 5 : 7;
      OnSetCursor();
      if (m_pWindow && !m_pWindow->HasCapture()) m_pWindow->SetCapture();
      break;
    default:
      break;
  }
  // 4-6. Measure, selection, point step.
  if (m_nInspectStep != 0 && m_nZoomStep == 0) {
    // A zoom click has left m_nZoomStep non-zero by now, so it cannot count as a point as well.
    // Otherwise the measure query goes before a selection, and a selection before the function's
    // points.
    Functions().Services().DoMeasureQuery(*this);
  } else if (m_nZoomStep == 0 && m_nSelectStep > 0) {
    SelectionClick();
    ShowSelectionCount();
  } else if (m_nZoomStep == 0 && m_nFunction > 0 && m_nFunction <= 136) {
    bool handled = false;
    // False drops the click: the last click, the anchor and the prompt are not updated. True with
    // handled unset passes the code on to the edit steps and then to the click step of the
    // function table.
    if (!RunDrawPointStep(m_nFunction, &handled)) return;
    if (!handled) handled = RunEditPointStep(m_nFunction);
    if (!handled) {
      if (const FunctionWork* work = Functions().WorkOf(m_nFunction); work && work->clickStep) work->clickStep(*this);
    }
  }
  // 7. End of click.
  m_ptLastClick = m_ptCursor;
  // This click becomes the anchor, which the next point step reads as its previous point. It is
  // held still during a zoom, so a figure can be continued after zooming in between.
  if (m_nZoomStep == 0) {
    m_dAnchorX = m_dCursorX;
    m_dAnchorY = m_dCursorY;
  }
  // Waiting work gets the next click back after a zoom. Step 2 is spared because its second corner
  // is still to come.
  if (m_nZoomStep != 2 && (m_nInspectStep != 0 || m_nSelectStep > 0 || m_nFunction > 0 || m_nRepeat == 0))
    m_nZoomStep = 0;
  UpdatePrompt(point);
}

void COrvaneView::SelectionClick() {
  switch (m_nSelectStep) {
    case 1:
      m_nSelectStep = 2;
      m_rcSelectBand = CRect();
      m_posPickCycle = nullptr;
      m_bPickFound = 0;
      break;
    case 2: {
      const int crossing = m_nWindowMode == 0 ? (m_rcSelectBand.right == TruncToInt(m_dAnchorX) ? 1 : 0)
                                              : (m_nWindowMode == 1 ? 0 : 1);
      SelectInWindow(crossing, m_strDcodeFilter, m_strLayerFilter);
      RedrawObjectList(m_SelectList, kRedrawHighlight);
      m_nSelectStep = 3;
      // The erase must use the style the band was drawn in. SelectBandStyle reads both the band
      // and the window mode, so these are reset after it.
      if (!m_rcSelectBand.IsRectNull())
        XorWorldRect(m_rcSelectBand.left, m_rcSelectBand.top, m_rcSelectBand.right, m_rcSelectBand.bottom,
                     SelectBandStyle());
      m_rcSelectBand = CRect();
      m_nWindowMode = 0;
      break;
    }
    case 3: {
      // The pick of the lists; where it finds nothing, an object under the
      // point that the lists do not offer still answers (the refusal and
      // the add and remove rules below need to see it).
      COrvaneBeam* p = FindObjectAt(1, 0);
      if (!p) p = FindObjectAt(5, 0);
      if (!p) {
        // A click on an empty spot counts at once as the first corner of a new window, since the
        // end of the click makes it the anchor.
        m_nSelectStep = 2;
        m_rcSelectBand = CRect();
        break;
      }
      const bool selected = m_SelectList.Contains(p), candidate = m_CandidateList.Contains(p);
      if (!selected && !candidate) {
        ui::AfxMessageBox(std::string("Selected Object may not be used for the Current Function.") +
                              FilterText(m_nSelectFilter),
                          ui::MB_ICONINFORMATION);
        break;
      }
      if (m_nFunction == kFnObjectLayerOff) {
        m_SelectList.AddTail(p);
        OnExecuteFunction();
        break;
      }
      // An object of group 0 stands alone. Add mode moves it from the candidates to the selection
      // and remove mode moves it back; a selected object clicked in add mode changes nothing.
      if (p->m_nGroup == 0) {
        BeamList one;
        one.AddTail(p);
        if (m_nSelectMode == 0 && candidate && !selected) {
          RedrawObjectList(one, kRedrawHighlight);
          m_SelectList.AddTail(p);
          m_CandidateList.Remove(p);
        } else if (m_nSelectMode == 1 && selected && !candidate) {
          RedrawObjectList(one, kRedrawNormal);
          m_SelectList.Remove(p);
          m_CandidateList.AddTail(p);
        }
        break;
      }
      const int before = m_SelectList.GetCount();
      // The result is held against the old count, so a pick that leaves the selection as large as
      // before costs no redraw.
      if (SelectGroupOf(p) != before) RedrawObjectList(m_SelectList, kRedrawHighlight);
      break;
    }
    default:
      break;
  }
}

// ---- Point steps of the drawing functions ----

bool COrvaneView::RunDrawPointStep(int nCode, bool* pHandled) {
  // Runs one click of the drawing function nCode; m_nStep is 0 on the first. The result false
  // drops the click, while *pHandled tells whether the code belongs here. cx, cy and ax, ay are
  // this click and the anchor in mils, C and A the same points in micro-inches.
  COrvaneDoc& doc = *m_pDocument;
  FunctionServices& services = Functions().Services();
  const double cx = m_dCursorX, cy = m_dCursorY, ax = m_dAnchorX, ay = m_dAnchorY;
  const DPoint C(cx * 1000.0, cy * 1000.0), A(ax * 1000.0, ay * 1000.0);
  const int layer = doc.m_nCurrentLayer;
  *pHandled = true;
  // A step that builds takes its rubber band and the flash preview off
  // the screen first, so that the new object is drawn on a clean picture.
  auto clearFeedback = [&] {
    EraseFeedback(nCode);
    if (m_pFlashCursor) DrawFlashCursor(0.0, 0.0, -1, 0, 1);
  };
  auto eraseLine = [&] {
    // A second XOR stroke erases the line; the band is then emptied so that a later erase does not
    // draw it again.
    if (!m_rcLineBand.IsRectNull()) XorLine(m_rcLineBand);
    m_rcLineBand = CRect();
  };
  // Step 0 of the figures whose first click starts the edit buffer.
  auto startBuffer = [&] {
    PushCursorPoint(cx, cy, 0);
    m_nStep = 1;
    return true;
  };
  // The last click of a figure: its object recorded, the function ended.
  auto built = [&](COrvaneBeam* pMade) {
    // A null object records nothing, but the function still ends.
    RecordNewObject(pMade, true);
    FinishPointStep(kEndAuto, false);
    return true;
  };
  // An arc about M from S to E.
  auto arcAbout = [&](const DPoint& M, const DPoint& S, const DPoint& E, int nDir) {
    // AddArcFromCenter takes the buffer in the order centre, start, end.
    PushMicro(doc, M, 0);
    PushMicro(doc, S, 1);
    PushMicro(doc, E, 1);
    return built(doc.AddArcFromCenter(NamedCurrentDcode(), layer, nDir));
  };
  switch (nCode) {
    case 20:  // Draw > Flash
    case 119: {  // Add Drill Point
      clearFeedback();
      COrvaneBeam* made = doc.AddFlashObject(Micro(cx), Micro(cy), NamedCurrentDcode(), layer);
      // The NC code is set before built() records and draws the object.
      if (made && nCode == 119) made->m_nNcCode = NcDrillHit;
      return built(made);
    }
    case 21:     // Draw > Line
    case 121: {  // Add Drill Slot
      // Clicks P, Q and R give the segments PQ and QR, the end of one being pushed again as the
      // start of the next. The first object made opens the undo step and later ones join it, so
      // the run is one step. This case does not end the function itself.
      if (m_nStep == 0) {
        PushCursorPoint(cx, cy, 0);
        m_nStep = 1;
        m_bRunUndoOpen = false;
        return true;
      }
      eraseLine();
      PushCursorPoint(cx, cy, 1);
      COrvaneBeam* made = doc.CommitEditBuffer(NamedCurrentDcode(), layer);
      if (made && nCode == 121) made->m_nNcCode = NcDrillSlotG85;
      if (RecordNewObject(made, !m_bRunUndoOpen)) m_bRunUndoOpen = true;
      PushCursorPoint(cx, cy, 0);
      return true;
    }
    case 22:    // Draw > Arc > 3-Points
    case 31: {  // Draw > Circle > 3-Points
      if (m_nStep == 0) return startBuffer();
      if (m_nStep == 1) {
        PushCursorPoint(cx, cy, 1);
        m_nStep = 2;
        return true;
      }
      clearFeedback();
      if (nCode == 22) {
        // The clicks are start, end and a point on the arc, while AddArcThrough3Points takes that
        // point in the middle. Both ends are copied out before the sequence starts again with mode
        // 0. A circle comes out the same in either order.
        const DPoint v0 = EditBufferPoint(doc, 0), v1 = EditBufferPoint(doc, 1);
        PushMicro(doc, v0, 0);
        PushCursorPoint(cx, cy, 1);
        PushMicro(doc, v1, 1);
      } else {
        PushCursorPoint(cx, cy, 1);
      }
      return built(doc.AddArcThrough3Points(NamedCurrentDcode(), layer, nCode == 31));
    }
    case 25:
      services.CreateText(*this);
      FinishPointStep(kEndAuto, false);
      return true;
    case kFnPolyline:
    case kFnPolygon:
    case kFnPolygonVoid: {
      if (m_nStep == 0) return startBuffer();
      if (nCode != kFnPolyline) {
        eraseLine();
        PushCursorPoint(cx, cy, 1);
      } else {
        EraseRubberSegment();
        m_rcShapeBand = CRect();
        if (m_bPolylineArc == 1) {
          const int n = doc.GetEditVertexCount();
          if (n < 2) return false;
          const DPoint L = EditBufferPoint(doc, n - 1);
          double mx = 0.0, my = 0.0;
          QuarterArcCentre(L.x, L.y, C.x, C.y, &mx, &my);
          doc.PushArc(DPoint(mx, my), L, C, m_nArcDir);
        } else {
          PushCursorPoint(cx, cy, 1);
        }
      }
      // The path stays in the buffer and grows with the clicks; this step neither commits it nor
      // ends the function.
      services.DrawEditBufferPreview(*this);
      return true;
    }
    case 32:    // Draw > Circle > Center,Tangent Point
    case 106: {  // Draw > Ellipse
      if (m_nStep == 0) return startBuffer();
      clearFeedback();
      PushCursorPoint(cx, cy, 1);
      const int dcode = NamedCurrentDcode();
      return built(nCode == 32 ? doc.AddCircleFromCenter(dcode, layer) : doc.AddEllipseInBox(dcode, layer));
    }
    case 76: {  // Draw > Rectangle
      if (m_nStep == 0) return startBuffer();
      clearFeedback();
      // The first click already opened the buffer. Clicks at (0, 0) and (400, 200) give (0, 0),
      // (0, 200), (400, 200), (400, 0), (0, 0), closed by the repeated corner.
      PushCursorPoint(ax, cy, 1);
      PushCursorPoint(cx, cy, 1);
      PushCursorPoint(cx, ay, 1);
      PushCursorPoint(ax, ay, 1);
      return built(doc.CommitEditBuffer(NamedCurrentDcode(), layer));
    }
    case 80: {  // Draw > Circle > 2-Points
      if (m_nStep == 0) {
        m_nStep = 1;
        return true;
      }
      clearFeedback();
      const DPoint a(ax, ay), c(cx, cy);
      // The clicks are the ends of a diameter: (0, 0) and (1000, 0) give the centre (500, 0), with
      // the second click as the point on the circle.
      const DPoint centre = Polar(a, DirectionAngle(a, c), PointDistance(a, c) / 2.0);
      PushCursorPoint(centre.x, centre.y, 0);
      PushCursorPoint(cx, cy, 1);
      return built(doc.AddCircleFromCenter(NamedCurrentDcode(), layer));
    }
    case 102:  // Dimension > Ordinate
      if (m_nStep == 0) {
        PushCursorPoint(cx, cy, 0);
        m_nStep = 1;
        m_nOrtho = 1;
        return true;
      }
      PushCursorPoint(cx, cy, 1);
      services.CreateDimension(*this, 0);
      return true;
    case 103:  // Dimension > Horizontal
    case 104:  // Dimension > Vertical
      // The step counts 0, 1, 2: the first two clicks add points, and the third adds its own and
      // creates the dimension.
      PushCursorPoint(cx, cy, m_nStep == 0 ? 0 : 1);
      if (m_nStep < 2) ++m_nStep;
      else services.CreateDimension(*this, nCode == 103 ? 1 : 2);
      return true;
    case 105:  // Dimension > Radius
      if (m_nStep == 0) {
        COrvaneBeam* p = FindObjectAt(0, 0);
        const int v = m_nPickVertex[0];
        // The vertex index is checked against the path before the vertex is read. A hit that is
        // not on an arc gives the message, a click on nothing passes silently, and in both cases
        // step 0 stays, so the next click is a new try.
        if (!p || v < 0 || v >= p->m_nVertices || !p->m_pVertices || p->m_pVertices[v].m_nArcFlag != 1) {
          if (p) ui::AfxMessageBox("Dimension-Radius: Arc has not been Selected!\n\nPlease try Again.");
          return true;
        }
        m_pPickObject = p;
        eraseLine();
        PushCursorPoint(cx, cy, 0);
        services.DrawEditBufferPreview(*this);
        m_nStep = 1;
        return true;
      }
      eraseLine();
      PushCursorPoint(cx, cy, 1);
      services.DrawEditBufferPreview(*this);
      return true;
    case 113: {  // Arc > Center, Start, End
      if (m_nStep < 2) {
        PushCursorPoint(cx, cy, m_nStep == 0 ? 0 : 1);
        ++m_nStep;
        return true;
      }
      clearFeedback();
      // The third click gives just the direction of the end; the radius stays that of the start.
      // With the centre at (0, 0), the start at (1000, 0) and a click at (0, 3000), the arc ends
      // at (0, 1000).
      const DPoint M = EditBufferPoint(doc, 0), S = EditBufferPoint(doc, 1);
      return arcAbout(M, S, Polar(M, DirectionAngle(M, C), PointDistance(M, S)), m_nArcDir);
    }
    case 114: {  // Arc > Center, Start, Sweep Angle
      if (m_nStep == 0) {
        m_nStep = 1;
        return true;
      }
      const DPoint M = A, S = C;
      double degrees = 0.0;
      if (!AskStepValue("Enter Sweep Angle Degrees\n(Pos=C-Clockwise / Neg=Clockwise):", "Arc", "Sweep", "90.0",
                        &degrees))
        return true;
      const double sweep = degrees * kDegreeToRadian;
      // The limit 0.017 lies just under one degree, 0.017453: a sweep of 1 passes and 0.5 is
      // refused, whatever the sign.
      if (doc.NearlyEqual(sweep, 0.0, 0.017)) {
        ui::AfxMessageBox("Sweep Angle Value Must be Greater than 1 degree");
        OnCancelFunction();
        return false;
      }
      // The sign serves twice, for the direction and for the end point: about (0, 0) from (1000,
      // 0), -90 runs clockwise to about (0, -1000).
      const int dir = sweep >= 0.0 ? kArcCounterClockwise : kArcClockwise;
      const DPoint E = Polar(M, DirectionAngle(M, S) + sweep, PointDistance(M, S));
      clearFeedback();
      return arcAbout(M, S, E, dir);
    }
    case 115: {  // Arc > 2-Points
      if (m_nStep == 0) {
        m_nStep = 2;
        return true;
      }
      clearFeedback();
      double mx = 0.0, my = 0.0;
      QuarterArcCentre(A.x, A.y, C.x, C.y, &mx, &my);
      return arcAbout(DPoint(mx, my), A, C, m_nArcDir);
    }
    case 117: {  // Circle > Center, Radius
      double value = 0.0;
      if (!AskStepValue("Enter Radius for Circle:", "Circle", "Radius", "1.000", &value)) return true;
      // The value becomes micro-inches: 1 inch or 25.4 mm gives 1000000. It is asked before the
      // feedback is erased, so Cancel leaves the picture alone.
      double r = value * 1000000.0;
      if (doc.m_nUnits == 1) r /= 25.4;
      clearFeedback();
      PushCursorPoint(cx, cy, 0);
      doc.PushVertex(TruncToInt(cx * 1000.0 + r), Micro(cy), 1, 0.0, 0);
      return built(doc.AddCircleFromCenter(NamedCurrentDcode(), layer));
    }
    case 120: {  // Add Drill Circle (G84)
      if (m_nStep == 0) {
        m_nStep = 1;
        return true;
      }
      clearFeedback();
      const int slot = doc.m_nCurrentAperture;
      const double tool =
          slot >= 0 && slot < kApertureSlots ? doc.m_pApertureSize[static_cast<size_t>(slot)].x * 50.0 : 0.0;
      // The tool's share comes off the distance: 50000 between the clicks less 20000 leaves 30000.
      // A slot out of range takes nothing off. What is left must exceed 1000, which also refuses
      // the negative result of a tool larger than the distance.
      const double r = PointDistance(A, C) - tool;
      if (r <= 1000.0) {
        ui::AfxMessageBox("Circle radius is invalid.");
      } else {
        PushMicro(doc, A, 0);
        PushMicro(doc, Polar(A, DirectionAngle(A, C), r), 1);
        COrvaneBeam* made = doc.AddCircleFromCenter(slot + 10, layer);
        if (made) made->m_nNcCode = NcDrillCircleG84;
        RecordNewObject(made, true);
      }
      FinishPointStep(kEndAuto, false);
      return true;
    }
    case 123:    // Add Circle Clockwise (G32)
    case 124: {  // Add Circle C-Clockwise (G33)
      const bool clockwise = nCode == 123;
      // The profile holds a diameter, hence the half million: 0.5000 inch gives a radius of 250000
      // micro-inches.
      double r = StrToDouble(GetProfileString("Circle", clockwise ? "G32" : "G33", "0.5000").c_str()) * 500000.0;
      if (doc.m_nUnits == 1) r /= 25.4;
      const int dir = clockwise ? kArcClockwise : kArcCounterClockwise;
      clearFeedback();
      PushCursorPoint(cx, cy, 0);
      // The turn is made of two half circles, top to bottom and back to the top.
      const DPoint top(C.x, C.y + r), bottom(C.x, C.y - r);
      doc.PushArc(C, top, bottom, dir);
      doc.PushArc(C, bottom, top, dir);
      COrvaneBeam* made = doc.CommitEditBuffer(doc.m_nCurrentAperture + 10, layer);
      if (made) {
        made->m_dX = clockwise ? -1.0 : 1.0;
        made->m_dY = kRoutMark;
        made->m_nNcCode = clockwise ? NcCircleG32 : NcCircleG33;
      }
      return built(made);
    }
    case 127:
      services.AddDrillText(*this);
      FinishPointStep(kEndAuto, false);
      return true;
    // The code is left for RunEditPointStep and the function table; true lets the click go on to
    // its end.
    default:
      *pHandled = false;
      return true;
  }
}

}  // namespace vorplex
