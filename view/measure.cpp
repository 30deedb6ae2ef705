// Inspect: Measure Point to Point and Object to Object, Query, Query Net
// and Status.  The inspection modes live in m_nInspectStep; the click
// handler hands each click to DoMeasureQuery and pointer tracking each
// move of steps 2 and 4 to TrackMeasureLine.  Results go to the Info pane
// of the workspace bar through the document frame.
#include <cmath>
#include <string>

#include "document/orvanedoc.h"
#include "platform/draw/region.h"
#include "platform/ui/uihost.h"
#include "view/orvaneview.h"
#include "view/statusdlg.h"
#include "view/viewmath.h"

namespace vorplex {

namespace {

enum InspectCommandId : int {
  ID_MEASURE_POINT = 32797,
  ID_MEASURE_OBJECT = 32967,
  ID_QUERY = 32798,
  ID_QUERY_NET = 33257,
  ID_STATUS = 32910,
  ID_STATUS_REPORT = 33292,
};

constexpr int kPickAny = 0;

void ClearInfo(const char* pszTitle) {
  if (DocumentFrame* frame = GetDocumentFrame()) {
    frame->ClearInfoPane();
    frame->AddInfoLine(pszTitle);
  }
}

CRect Normalised(const CRect& r) {
  CRect n = r;
  n.NormalizeRect();
  return n;
}

// The connectivity area of one object: a rectangle flash by its box, any
// other flash by the ellipse in its box, a path or polygon by the
// document's object region.  False when the object has none.  It stands
// for the netlist tools' own net region until they come.
bool ObjectArea(COrvaneDoc& doc, const COrvaneBeam* pBeam, CRgn& out) {
  if (pBeam->m_nVertices == 0) {
    const CRect r = Normalised(pBeam->m_rect);
    if (r.IsRectEmpty()) return false;
    return pBeam->m_nKind == kBeamRectFlash ? out.CreateRectRgnIndirect(r) : out.CreateEllipticRgnIndirect(r);
  }
  if (!doc.ObjectToRegion(pBeam, 0)) return false;
  return out.CopyRgn(&doc.m_rgnWork) != RGN_ERROR;
}

// Whether the areas of two objects overlap; false also when the first has
// no area (*pbFirstFailed then set).
bool AreasOverlap(COrvaneDoc& doc, const COrvaneBeam* pFirst, const COrvaneBeam* pSecond, bool* pbFirstFailed) {
  CRgn first;
  *pbFirstFailed = !ObjectArea(doc, pFirst, first);
  if (*pbFirstFailed) return false;
  CRect box;
  first.GetRgnBox(&box);
  const CRect meet = IntersectRect(Normalised(pSecond->m_rect), box);
  if (meet.IsRectEmpty()) return false;
  CRgn second, both;
  if (!ObjectArea(doc, pSecond, second)) return false;
  const int kind = both.CombineRgn(&first, &second, RGN_AND);
  return kind != RGN_ERROR && kind != NULLREGION;
}

}  // namespace

// ---- Starting an inspection ----

void COrvaneView::StartInspection(int nStep, const char* pszTitle) {
  if (!m_pDocument) return;
  OnCancelFunction();
  ClearInfo(pszTitle);
  m_nInspectStep = nStep;
  m_dMeasureX1 = m_dMeasureY1 = 0.0;
  m_nZoomStep = 0;
  m_rcMeasureLine = CRect();
  m_nFunction = m_nLastFunction = m_nSelectStep = m_nStep = 0;
  UpdatePrompt(m_ptCursor);
  m_SelectList.RemoveAll();
}

void COrvaneView::OnMeasurePointToPoint() { StartInspection(1, "Measure: Point to Point..."); }
void COrvaneView::OnMeasureObjectToObject() { StartInspection(4, "Measure: Object to Object..."); }
// Query and Query Net show the query cursor at once, not at the next move.
void COrvaneView::OnQuery() {
  StartInspection(3, "Query Object...");
  OnSetCursor();
}
void COrvaneView::OnQueryNet() {
  StartInspection(6, "Query Netlist...");
  OnSetCursor();
}

// ---- The clicks ----

void COrvaneView::RemoveHighlight() {
  COrvaneDoc& doc = *m_pDocument;
  if (!doc.m_listHighlight.IsEmpty()) RedrawObjectList(doc.m_listHighlight, kRedrawNormal);
}

COrvaneBeam* COrvaneView::HighlightPicked() {
  COrvaneDoc& doc = *m_pDocument;
  RemoveHighlight();
  COrvaneBeam* picked = FindObjectAt(0, kPickAny);
  if (!picked) return nullptr;
  doc.m_listHighlight.RemoveAll();
  doc.m_listHighlight.AddTail(picked);
  RedrawObjectList(doc.m_listHighlight, kRedrawHighlight);
  return picked;
}

void COrvaneView::DoMeasureQuery(CPoint ptDevice, double dX, double dY) {
  if (!m_pDocument) return;
  COrvaneDoc& doc = *m_pDocument;
  m_ptCursor = ptDevice;
  m_dCursorX = dX;
  m_dCursorY = dY;
  switch (m_nInspectStep) {
    case 1:
      if (!m_rcMeasureLine.IsRectNull()) XorLine(m_rcMeasureLine);
      m_rcMeasureLine = CRect();
      m_dMeasureX1 = dX;
      m_dMeasureY1 = dY;
      m_nInspectStep = 2;
      ClearInfo("Measure: Point to Point...");
      break;
    case 2:
      // The last rubber line stays drawn and its figures listed.
      TrackMeasureLine(ptDevice.x, ptDevice.y, dX, dY);
      m_nInspectStep = 1;
      break;
    case 3: {
      COrvaneBeam* picked = HighlightPicked();
      if (!picked) break;
      ClearInfo("Query Object...");
      if (DocumentFrame* frame = GetDocumentFrame()) frame->ShowObjectInfo(m_nPickVertex[0]);
      doc.m_nCurrentAperture = picked->m_nDcode - 10;
      doc.m_nCurrentLayer = picked->m_nLayer;
      UpdateStatusBar(0);
      break;
    }
    case 4: {
      if (!m_rcMeasureLine.IsRectNull()) DrawMeasureLine(m_rcMeasureLine, 1);
      m_rcMeasureLine = CRect();
      if (!HighlightPicked()) break;
      m_nInspectStep = 5;
      ClearInfo("Measure: Object to Object...");
      break;
    }
    case 5: {
      COrvaneBeam* picked = FindObjectAt(0, kPickAny);
      if (!picked || (!doc.m_listHighlight.IsEmpty() && picked == doc.m_listHighlight.GetHead())) break;
      MeasureSecondObject(picked);
      break;
    }
    case 6: {
      RemoveHighlight();
      COrvaneBeam* picked = FindObjectAt(0, kPickAny);
      if (!picked || picked->m_nNet == -1) break;
      QueryNetAt(picked);
      break;
    }
    default:
      break;
  }
}

void COrvaneView::MeasureSecondObject(COrvaneBeam* pSecond) {
  COrvaneDoc& doc = *m_pDocument;
  if (doc.m_listHighlight.IsEmpty()) return;
  COrvaneBeam* first = doc.m_listHighlight.GetHead();
  doc.m_listHighlight.AddTail(pSecond);
  RedrawObjectList(doc.m_listHighlight, kRedrawHighlight);
  bool firstFailed = false;
  const bool touch = AreasOverlap(doc, first, pSecond, &firstFailed);
  if (firstFailed) {
    ui::AfxMessageBox("Measure Object->Object Error!");
    return;
  }
  double a[2] = {0.0, 0.0}, b[2] = {0.0, 0.0};
  if (touch) {
    m_dMeasureX1 = m_dMeasureY1 = 0.0;
  } else {
    const bool firstFlash = first->m_nVertices == 0, secondFlash = pSecond->m_nVertices == 0;
    if (firstFlash && secondFlash) doc.ClosestPointsFlashFlash(first, pSecond);
    else if (firstFlash) doc.ClosestPointsFlashTrace(first, pSecond);
    else if (secondFlash) doc.ClosestPointsFlashTrace(pSecond, first);
    else doc.ClosestPointsTraceTrace(pSecond, first);
    a[0] = m_dMeasureX1 = doc.m_ptClosestA.x * 0.001;
    a[1] = m_dMeasureY1 = doc.m_ptClosestA.y * 0.001;
    b[0] = doc.m_ptClosestB.x * 0.001;
    b[1] = doc.m_ptClosestB.y * 0.001;
    // First end in (left, bottom), second in (right, top).
    m_rcMeasureLine = CRect(TruncToInt(a[0]), TruncToInt(b[1]), TruncToInt(b[0]), TruncToInt(a[1]));
    DrawMeasureLine(m_rcMeasureLine, 0);
  }
  if (DocumentFrame* frame = GetDocumentFrame()) frame->ShowObjectDistance(a, b);
  m_nInspectStep = 4;
}

void COrvaneView::QueryNetAt(COrvaneBeam* pPicked) {
  COrvaneDoc& doc = *m_pDocument;
  const int net = pPicked->m_nNet;
  doc.m_listHighlight.RemoveAll();
  double sum = 0.0;
  for (COrvaneBeam* p : doc.m_listBeams) {
    if (p->m_nNet != net) continue;
    doc.m_listHighlight.AddTail(p);
    if (p->m_nVertices > 0) sum += doc.PolylineLength(p);
  }
  const double length = doc.m_nUnits == 1 ? sum * 0.0000254 : sum * 0.000001;
  RedrawObjectList(doc.m_listHighlight, kRedrawHighlight);
  ClearInfo("Query Netlist...");
  if (DocumentFrame* frame = GetDocumentFrame()) frame->ShowNetInfo(length);
  doc.m_nCurrentAperture = pPicked->m_nDcode - 10;
  doc.m_nCurrentLayer = pPicked->m_nLayer;
  UpdateStatusBar(0);
}

// ---- The rubber line ----

void COrvaneView::TrackMeasureLine(int nDeviceX, int nDeviceY, double dX, double dY) {
  if (!m_pDocument) return;
  if (m_nInspectStep == 4) {
    if (!m_rcMeasureLine.IsRectNull()) DrawMeasureLine(m_rcMeasureLine, 0);
    return;
  }
  if (!m_rcMeasureLine.IsRectNull()) XorLine(m_rcMeasureLine);
  m_rcMeasureLine = CRect();
  if (m_nZoomStep == 0 && m_nScaleDen != 0) {
    const CPoint first = WorldToDevice(m_dMeasureX1, m_dMeasureY1);
    m_rcMeasureLine = CRect(nDeviceX, first.y, first.x, nDeviceY);
    XorLine(m_rcMeasureLine);
  }
  const double from[2] = {m_dMeasureX1, m_dMeasureY1}, to[2] = {dX, dY};
  if (DocumentFrame* frame = GetDocumentFrame()) frame->ShowPointDistance(from, to);
}

// ---- Status ----

void COrvaneView::OnStatus() {
  if (!m_pDocument) return;
  COrvaneDoc& doc = *m_pDocument;
  CStatus dlg;
  doc.RecalcExtents();
  doc.m_bPaintSuspended = 1;
  dlg.Fill(ReadSystemFigures(), doc);
  dlg.DoModal();
  doc.m_bPaintSuspended = 0;
}

void COrvaneView::RunStatusReport() { RunCommandEntry(ID_STATUS); }

void COrvaneView::RegisterInspectCommands() {
  OnCommand(ID_MEASURE_POINT, [this] { OnMeasurePointToPoint(); });
  OnCommand(ID_MEASURE_OBJECT, [this] { OnMeasureObjectToObject(); });
  OnCommand(ID_QUERY, [this] { OnQuery(); });
  OnCommand(ID_QUERY_NET, [this] { OnQueryNet(); });
  OnCommand(ID_STATUS, [this] { OnStatus(); });
  OnCommand(ID_STATUS_REPORT, [this] { RunStatusReport(); });
}

}  // namespace vorplex
