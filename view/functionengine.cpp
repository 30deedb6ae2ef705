// The function engine: the two begins, Execute Function, Cancel, Repeat,
// the polyline popup's sub-commands and the closing of polygons.
#include <string>

#include "document/orvanedoc.h"
#include "platform/ui/uihost.h"
#include "platform/ui/waitcursor.h"
#include "view/functiontable.h"
#include "view/orvaneview.h"
#include "view/viewmath.h"

namespace vorplex {

namespace {

// Runs an editing function from its begin to its end. A begin resets the pick state and, for
// selecting functions, sorts the objects into candidates and excluded ones; OnExecuteFunction then
// chooses by the work kind in the starter row what happens to m_SelectList. Most paths end in
// OnCancelFunction, which erases the feedback and clears the shared state, and AutoRepeat may then
// start m_nLastFunction again. Polylines and polygons skip the selection and commit the document's
// edit buffer before the same ending. Rubber figures are XOR drawn, so they must be erased before
// the state that shapes them changes.
constexpr int kPromptPane = 1;

// A layer number outside the lock table counts as unlocked; the range test also has to come before
// the index.
bool LayerLocked(const COrvaneDoc& doc, int nLayer) {
  return nLayer >= 0 && nLayer < kLockSlots && doc.m_anLayerLocked[static_cast<size_t>(nLayer)] != 0;
}

// Rectangles and keys go together, since ReferencePatternSet looks at the rectangles alone to tell
// the two pair phases apart.
void ClearReferencePattern(COrvaneDoc& doc) {
  doc.m_aPatternRects.clear();
  doc.m_aPatternKeys.clear();
}

bool ReferencePatternSet(const COrvaneDoc& doc) { return !doc.m_aPatternRects.empty(); }

}  // namespace

// ---- Begins ----

void COrvaneView::EndRoutPathEditAtBegin() {
  // The repeat right after the worker that opened the edit keeps it.
  if (m_bRoutEditOpened) {
    // The flag serves for one begin only: it is used up here, and the following begin ends the
    // edit through the service.
    m_bRoutEditOpened = false;
    return;
  }
  Functions().Services().EndRoutPathEdit(*this);
}

// Returns 1 when drawing may start and 0 when the current layer is locked. The lists, steps and
// edit buffer are already cleared by the time the lock is tested, so a refusal also drops the
// earlier function's state.
int COrvaneView::BeginDrawFunction() {
  COrvaneDoc& doc = *m_pDocument;
  EndRoutPathEditAtBegin();
  m_SelectList.RemoveAll();
  m_CandidateList.RemoveAll();
  m_ExcludedList.RemoveAll();
  m_nZoomStep = m_nSelectStep = m_nSelectFilter = m_nSelectMode = m_nWindowMode = m_nFunction = 0;
  m_rcSelectionBox = CRect();
  m_rcLineBand = CRect();
  m_nStep = 0;
  m_nHighlightDcode = 0;
  m_dUndoOriginX = doc.m_dOriginX;
  m_dUndoOriginY = doc.m_dOriginY;
  doc.FreeEditBuffer();
  m_nInspectStep = 0;
  if (doc.m_nCurrentLayer >= 0 && doc.m_nCurrentLayer < kLockSlots &&
      doc.m_anLayerLocked[static_cast<size_t>(doc.m_nCurrentLayer)] == 1) {
    ui::AfxMessageBox("Current Layer is Locked!\n\nNo Drawing can be preformed on this Layer!",
                      ui::MB_ICONINFORMATION);
    return 0;
  }
  return 1;
}

// Every object of the document lands in exactly one of the two lists: locked or filtered out means
// excluded, the rest are candidates. m_nFunction is zeroed here, so a caller sets its code after
// this call, as ExecutePairPhase does.
int COrvaneView::BeginSelectFunction(int nFilter) {
  COrvaneDoc& doc = *m_pDocument;
  EndRoutPathEditAtBegin();
  m_SelectList.RemoveAll();
  m_CandidateList.RemoveAll();
  m_ExcludedList.RemoveAll();
  for (COrvaneBeam* p : doc.m_listBeams) {
    if (LayerLocked(doc, p->m_nLayer) || !PassesSelectFilter(doc, *p, nFilter))
      m_ExcludedList.AddTail(p);
    else
      m_CandidateList.AddTail(p);
  }
  m_nSelectFilter = nFilter;
  m_nZoomStep = 0;
  m_nSelectStep = 3;
  m_nSelectMode = 0;
  m_nWindowMode = 0;
  m_strDcodeFilter.clear();
  m_strLayerFilter.clear();
  m_nFunction = 0;
  // The point step of a function abandoned here would otherwise carry over
  // (Move's rubber box follows any step above 0).
  m_nStep = 0;
  m_nSelectKind = 0;
  m_rcSelectionBox = CRect();
  m_rcLineBand = CRect();
  m_nHighlightDcode = 0;
  m_posPickCycle = nullptr;
  m_bPickFound = 0;
  m_dUndoOriginX = doc.m_dOriginX;
  m_dUndoOriginY = doc.m_dOriginY;
  doc.FreeEditBuffer();
  m_nInspectStep = 0;
  return 1;
}

// ---- Execute ----

bool COrvaneView::RunWorker(int nCode, BeamList& list) {
  // The list is handed on by reference, so a worker may change the selection itself. False means
  // the table has no worker for the code and nothing was done.
  const FunctionWork* work = Functions().WorkOf(nCode);
  if (!work || !work->worker) return false;
  work->worker(*this, list);
  return true;
}

// The flag is cleared after the repeat, not before, because the begin inside the repeat has to see
// it to keep the rout path edit open. Without a repeat it is cleared at once, so the next begin
// ends that edit.
void COrvaneView::AutoRepeat() {
  if (m_nRepeat == 1) OnRepeatFunction();
  m_bRoutEditOpened = false;
}

void COrvaneView::OnExecuteFunction() {
  if (!m_pDocument) return;
  COrvaneDoc& doc = *m_pDocument;
  if (m_SelectList.IsEmpty()) {
    ui::AfxMessageBox("No Objects have been selected!\nThere is Nothing to do!", ui::MB_ICONINFORMATION);
    OnCancelFunction();
    return;
  }
  m_nZoomStep = m_nSelectStep = m_nSelectFilter = m_nSelectMode = m_nStep = 0;
  UpdatePrompt(m_ptCursor);
  // The code is copied because OnCancelFunction sets m_nFunction to zero before some of the
  // branches are finished.
  const int code = m_nFunction;
  const StarterRow* row = FindStarterRow(code);
  if (!row) return;
  switch (row->m_work) {
    case WorkKind::kWorker:
      RunWorker(code, m_SelectList);
      // Emptied before the cancel, which redraws whatever is still selected; the worker may have
      // retired or replaced these objects.
      m_SelectList.RemoveAll();
      OnCancelFunction();
      if (row->m_bRepeat) AutoRepeat();
      break;
    case WorkKind::kMoveBox: {
      ui::WaitCursor wait;
      // The box is only drawn here and the function stays active with its selection. The corners
      // are kept in m_rcSelectionBox so that EraseFeedback can draw the same box once more to
      // remove it.
      m_rcSelectionBox = doc.BeamListExtents(m_SelectList);
      XorWorldRect(m_rcSelectionBox.left, m_rcSelectionBox.top, m_rcSelectionBox.right, m_rcSelectionBox.bottom, 1);
      break;
    }
    case WorkKind::kDrc:
      RunWorker(code, m_SelectList);
      m_SelectList.RemoveAll();
      OnCancelFunction();
      if (doc.FindOrAddLayer("DrcError", false) > 0) Functions().Services().ShowDrcErrors(*this);
      break;
    case WorkKind::kPcbReport:
      ExecutePcbReport();
      break;
    case WorkKind::kPairPhases:
      ExecutePairPhase(code);
      break;
    case WorkKind::kFabDrawing:
      // The head exists because an empty selection was turned away above. It must have vertices to
      // serve as the border; a flash has none, so the function starts again for a new pick.
      if (m_SelectList.GetHead()->m_nVertices > 0) {
        RunWorker(code, m_SelectList);
        m_SelectList.RemoveAll();
        OnCancelFunction();
      } else {
        ui::AfxMessageBox("Drill to Fab Drawing: No Draw/Trace has been Selected for the Border.\nPlease try Again",
                          ui::MB_ICONINFORMATION);
        RedrawObjectList(m_SelectList, kRedrawNormal);
        m_SelectList.RemoveAll();
        OnCancelFunction();
        StartFunction(kFnFabDrawing);
      }
      break;
    case WorkKind::kStepRepeatAdd:
      // No cancel here: the selection stays, picking is switched off and the function goes on with
      // its first point step.
      m_nStep = 1;
      m_nSelectStep = 0;
      UpdatePrompt(m_ptCursor);
      break;
    case WorkKind::kQueryGroup:
      // The objects are copied to the highlight list so that the selection can be emptied. They
      // stay there until OnCancelFunction redraws and drops them.
      doc.m_listHighlight.RemoveAll();
      for (COrvaneBeam* p : m_SelectList) doc.m_listHighlight.AddTail(p);
      if (DocumentFrame* frame = GetDocumentFrame()) frame->ShowSelectionInfo();
      RedrawObjectList(m_SelectList, kRedrawNormal);
      m_SelectList.RemoveAll();
      break;
    case WorkKind::kClickSteps:
    case WorkKind::kNone:
      break;
  }
}

// One function takes two Executes. The first stores the picked objects as the reference pattern
// and opens a new selection; the second finds the pattern set and runs the worker on what was
// picked then. For homebase and epoxy, for instance, two flashes are picked first and the area to
// convert second.
void COrvaneView::ExecutePairPhase(int nCode) {
  COrvaneDoc& doc = *m_pDocument;
  FunctionServices& services = Functions().Services();
  if (ReferencePatternSet(doc)) {
    // Phase 2: the whole area.
    RunWorker(nCode, m_SelectList);
    // The pattern must be gone before AutoRepeat, or the next Execute would be taken for phase 2
    // again.
    ClearReferencePattern(doc);
    m_SelectList.RemoveAll();
    OnCancelFunction();
    AutoRepeat();
    // Set last because OnCancelFunction zeroes it. While it is 1, the next phase 1 skips
    // RunPairSettings and goes on with the settings already made.
    if (nCode != kFnDrawToFlashSelective && m_nRepeat == 1) m_bPrintScreen = 1;
    return;
  }
  // Phase 1: the initial pair (any group for Draw to Flash).
  if (nCode != kFnDrawToFlashSelective && m_SelectList.GetCount() != 2) {
    ui::AfxMessageBox(nCode == kFnHomebase ? "Flash->Homebase Conversion:\n\nOnly a Flash Pair (2 Flashes) may be "
                                             "Initially Selected.\nTry Again."
                                           : "Add Epoxy:\n\nOnly a Flash Pair (2 Flashes) may be Initially "
                                             "Selected.\nTry Again.",
                      ui::MB_ICONINFORMATION);
    RedrawObjectList(m_SelectList, kRedrawNormal);
    // The begin empties the selection and zeroes m_nFunction, so the redraw has to come before it
    // and the code has to be set after it.
    BeginSelectFunction(0);
    m_nFunction = m_nLastFunction = nCode;
    UpdatePrompt(m_ptCursor);
    return;
  }
  // The pattern is taken from the selection before BeginSelectFunction below empties it. That
  // begin leaves the pattern alone, which is how phase 2 recognizes itself.
  doc.SetMatchPattern(m_SelectList);
  const bool ok = (nCode != kFnDrawToFlashSelective && m_bPrintScreen == 1) || services.RunPairSettings(*this, nCode);
  if (ok) {
    RedrawObjectList(m_SelectList, kRedrawNormal);
    BeginSelectFunction(0);
    m_nFunction = m_nLastFunction = nCode;
    UpdatePrompt(m_ptCursor);
  } else {
    // Without this a refused settings dialog would leave the pattern behind and the next Execute
    // would skip the first pick.
    ClearReferencePattern(doc);
    RedrawObjectList(m_SelectList, kRedrawNormal);
    m_SelectList.RemoveAll();
    OnCancelFunction();
  }
}

// Each state fills in its part of the report data, and every path ends by running the report
// dialog again, also after a pick that was turned down.
void COrvaneView::ExecutePcbReport() {
  COrvaneDoc& doc = *m_pDocument;
  const int state = PcbReportPickState();
  COrvaneBeam* first = m_SelectList.GetHead();
  if (state == -1) {
    ui::WaitCursor wait;
    doc.m_listReportTraces.RemoveAll();
    for (COrvaneBeam* p : m_SelectList) {
      // Only open paths count as traces, so flashes and closed outlines are passed over.
      if (p->m_nVertices <= 1 || doc.IsPolylineClosed(p)) continue;
      const int l = p->m_nLayer;
      // A layer number outside the type table gives an empty type, which matches none of the three
      // names below.
      const std::string type =
          l >= 0 && l < static_cast<int>(doc.m_astrLayerType.size()) ? doc.m_astrLayerType[static_cast<size_t>(l)] : "";
      if (type == "Top" || type == "Bottom" || type == "Internal") doc.m_listReportTraces.AddTail(p);
    }
  } else if (state == -2) {
    if (first->m_nVertices == 0)
      ui::AfxMessageBox("Build PCB Report:\n\nItem Selected was Not a Trace.\nPlease Try Again!",
                        ui::MB_ICONINFORMATION);
  } else if (state == 0) {
    ui::WaitCursor wait;
    doc.m_listPcbBorder.RemoveAll();
    // The picked object is the border to begin with. If it is open, a joined outline replaces it,
    // and when the join yields nothing the pick itself remains.
    doc.m_listPcbBorder.AddTail(first);
    if (!doc.IsPolylineClosed(first)) {
      if (COrvaneBeam* joined = Functions().Services().JoinBorderOnAllLayers(*this, first)) {
        doc.m_listPcbBorder.RemoveAll();
        doc.m_listPcbBorder.AddTail(joined);
        RedrawObjectList(doc.m_listPcbBorder, kRedrawNormal);
      }
    }
  }
  RunPcbReportDialog();
}

// ---- Cancel ----

void COrvaneView::EraseRubberSegment() {
  // Drawing the same figure a second time removes it. The rectangle is not reset here, so each
  // caller empties m_rcShapeBand afterwards; otherwise a second call would draw the figure back.
  if (m_rcShapeBand.IsRectNull()) return;
  if (m_bPolylineArc == 1)
    XorArc(m_rcShapeBand.left, m_rcShapeBand.top, m_rcShapeBand.right, m_rcShapeBand.bottom,
           CPoint(TruncToInt(m_dArcStartX), TruncToInt(m_dArcStartY)),
           CPoint(TruncToInt(m_dArcEndX), TruncToInt(m_dArcEndY)));
  else
    XorSegment(m_rcShapeBand.left, m_rcShapeBand.top, m_rcShapeBand.right, m_rcShapeBand.bottom);
}

// Takes the function code as an argument because OnCancelFunction has already zeroed m_nFunction.
// Each band is drawn once more only if it is not null and then reset, so calling this twice does
// no harm to the screen.
void COrvaneView::EraseFeedback(int nFunction) {
  if (!m_rcZoomBand.IsRectNull()) XorRect(m_rcZoomBand, 1);
  m_rcZoomBand = CRect();
  if (!m_rcShapeBand.IsRectNull()) {
    const CRect& r = m_rcShapeBand;
    // The figure has to be the one the function drew, or the XOR would add a new shape instead of
    // removing the old. Codes without a case just drop their band.
    switch (nFunction) {
      case 76:
        XorWorldRect(r.left, r.top, r.right, r.bottom, 1);
        break;
      case 106:
        XorCircle(r.left, r.top, r.right, r.bottom);
        break;
      case 22:
      case 113:
      case 115:
        XorArc(r.left, r.top, r.right, r.bottom, CPoint(TruncToInt(m_dArcStartX), TruncToInt(m_dArcStartY)),
               CPoint(TruncToInt(m_dArcEndX), TruncToInt(m_dArcEndY)));
        break;
      case kFnPolyline:
      case kFnPolygon:
      case kFnPolygonVoid:
        EraseRubberSegment();
        break;
      default:
        break;
    }
  }
  m_rcShapeBand = CRect();
  if (!m_rcSelectBand.IsRectNull()) {
    const CRect& r = m_rcSelectBand;
    XorWorldRect(r.left, r.top, r.right, r.bottom, SelectBandStyle());
  }
  m_rcSelectBand = CRect();
  m_nWindowMode = 0;
  if (!m_rcSelectionBox.IsRectNull())
    XorWorldRect(m_rcSelectionBox.left, m_rcSelectionBox.top, m_rcSelectionBox.right, m_rcSelectionBox.bottom, 1);
  m_rcSelectionBox = CRect();
  if (!m_rcLineBand.IsRectNull()) XorLine(m_rcLineBand);
  m_rcLineBand = CRect();
}

void COrvaneView::OnCancelFunction() {
  if (!m_pDocument) return;
  COrvaneDoc& doc = *m_pDocument;
  // Kept for EraseFeedback, which needs the code long after m_nFunction is cleared.
  // m_nLastFunction is left alone, so a repeat can follow the cancel.
  const int code = m_nFunction;
  // The edit buffer's preview leaves with its function.
  if (!m_rcEditPreview.IsRectEmpty()) Invalidate(&m_rcEditPreview);
  m_rcEditPreview = CRect();
  // 1-3: steps and pick state.
  m_nZoomStep = 0;
  m_bPrintScreen = 0;
  // The extents are worked out again only if a function was really active; a cancel with nothing
  // running skips the work.
  if (code > 0) doc.RecalcExtents();
  m_nSelectStep = m_nSelectFilter = 0;
  m_posPickCycle = nullptr;
  m_bPickFound = 0;
  m_nFunction = 0;
  m_nStep = 0;
  m_nPickStepRepeat = 0;
  // 4-5: the selection and the function's document state.
  if (!m_SelectList.IsEmpty()) {
    // Redrawn in the normal style while the list still knows its objects.
    RedrawObjectList(m_SelectList, kRedrawNormal);
    m_SelectList.RemoveAll();
  }
  m_CandidateList.RemoveAll();
  m_ExcludedList.RemoveAll();
  // A cancel between the two pair phases therefore forgets the reference pattern, and the next
  // Execute starts at phase 1.
  ClearReferencePattern(doc);
  doc.m_bRoutAnimating = 0;
  // 6: measure, query and highlight.
  if (m_nInspectStep != 0 || !doc.m_listHighlight.IsEmpty()) {
    if (!m_rcMeasureLine.IsRectNull()) {
      // The step tells how the line was drawn and so how to erase it, which is why m_nInspectStep
      // is reset only afterwards.
      if (m_nInspectStep == 1 || m_nInspectStep == 2) XorLine(m_rcMeasureLine);
      else if (m_nInspectStep == 4) DrawMeasureLine(m_rcMeasureLine, 1);
    }
    m_rcMeasureLine = CRect();
    m_nInspectStep = 0;
    if (!doc.m_listHighlight.IsEmpty()) RedrawObjectList(doc.m_listHighlight, kRedrawNormal);
    doc.m_listHighlight.RemoveAll();
    if (DocumentFrame* frame = GetDocumentFrame()) frame->ClearInfoPane();
  }
  // 7: the rubber bands (a polyline's in the shape of its segment mode,
  // which returns to lines only afterwards).
  EraseFeedback(code);
  m_bPolylineArc = 0;
  // 8: the edit buffer, the prompt, the report lists.
  doc.FreeEditBuffer();
  SetStatusPane(kPromptPane, "");
  doc.m_bPaintSuspended = 0;
  doc.m_listReportTraces.RemoveAll();
  doc.m_listPcbBorder.RemoveAll();
  // 9: the panes and the previews.
  if (DocumentFrame* frame = GetDocumentFrame()) frame->RefreshLayerTree();
  Functions().Services().RefreshStepRepeatPreviews(*this);
  ShowSelectionCount();
  if (m_pFlashCursor) DrawFlashCursor(0.0, 0.0, -1, 0, 1);
}

// ---- Repeat ----

void COrvaneView::OnRepeatFunction() {
  // A code outside 1 to kFunctionCodeMax, such as 0, starts nothing.
  const int code = m_nLastFunction;
  if (code < 1 || code > kFunctionCodeMax) return;
  if (code == kFnObjectLayerOff) {
    // The layers just turned off must disappear before the next pick.
    Invalidate();
    PaintStale();
  }
  StartFunction(code, true);
}

// ---- Polylines and polygons ----

void COrvaneView::CommitEditPath(int nDcode) {
  COrvaneDoc& doc = *m_pDocument;
  // The undo step opens only once the object exists: a failed commit
  // keeps the previous step.
  RecordNewObject(doc.CommitEditBuffer(nDcode, doc.m_nCurrentLayer), true);
}

void COrvaneView::FinishPolyline(bool bClose) {
  if (!m_pDocument) return;
  COrvaneDoc& doc = *m_pDocument;
  // The rubber segment goes first (also when the path is refused: the
  // next move draws a new one).
  EraseRubberSegment();
  m_rcShapeBand = CRect();
  // Closing takes three points, an open path two. A refusal leaves the edit buffer and the
  // function as they are, so the user can go on adding points.
  if (doc.GetEditVertexCount() < (bClose ? 3 : 2)) {
    ui::AfxMessageBox(bClose ? "Polyline must have at least 3 defined Boundary points to close!"
                             : "Polyline must have at least 2 defined Boundary points!");
    return;
  }
  {
    ui::WaitCursor wait;
    // Pushed after the count test, so the closing entry never makes up for a missing point.
    if (bClose) doc.PushVertex(0, 0, 2, 0.0, 0);
    const int slot = doc.m_nCurrentAperture;
    // A slot without a shape gets a name before the new object refers to it; the range test
    // protects the index.
    if (slot >= 0 && slot < kApertureSlots && doc.m_astrApertureShape[static_cast<size_t>(slot)].empty())
      doc.m_astrApertureShape[static_cast<size_t>(slot)] = "Undefined";
    // D-codes lie 10 above their slot: slot 0 is D-code 10, slot 5 is 15.
    CommitEditPath(slot + 10);
  }
  m_rcShapeBand = CRect();
  // Must follow the commit, because the cancel frees the edit buffer that the path is built from.
  OnCancelFunction();
  AutoRepeat();
}

void COrvaneView::OnPolylineEnd() { FinishPolyline(false); }
void COrvaneView::OnPolylineClose() { FinishPolyline(true); }

// The rubber figure on the screen goes whichever mode drew it: a second
// Line or Arc in a row would otherwise leave it behind.
void COrvaneView::OnPolylineLine() {
  // Erased while m_bPolylineArc still has its old value, since that flag decides whether an arc or
  // a line is drawn over.
  EraseRubberSegment();
  m_bPolylineArc = 0;
  m_rcShapeBand = CRect();
}

void COrvaneView::OnPolylineArc() {
  EraseRubberSegment();
  m_bPolylineArc = 1;
  m_rcShapeBand = CRect();
}

void COrvaneView::OnPolylineDirection(int nDirection) {
  // The old figure goes before the direction changes, and the empty band keeps it from being
  // erased a second time.
  EraseRubberSegment();
  m_nArcDir = nDirection;
  m_rcShapeBand = CRect();
}

void COrvaneView::OnPolylineUndo() {
  if (!m_pDocument) return;
  m_pDocument->UndoPolylineSegment();
  // Only a line is erased directly; in arc mode the band is just dropped, and the repaint of the
  // whole view below clears the figure.
  if (m_bPolylineArc == 0) EraseRubberSegment();
  m_rcShapeBand = CRect();
  Invalidate();
}

// A polygon is always closed, so three points are the minimum. bFilled chooses only the aperture
// shape, "Poex" or "Poin"; the rest of the path is the same for both.
void COrvaneView::FinishPolygon(int bFilled) {
  if (!m_pDocument) return;
  COrvaneDoc& doc = *m_pDocument;
  EraseRubberSegment();
  m_rcShapeBand = CRect();
  if (doc.GetEditVertexCount() < 3) {
    ui::AfxMessageBox("Polylgon/Polygon Void must have at least 3 defined Boundary points to close!");
    return;
  }
  {
    ui::WaitCursor wait;
    doc.PushVertex(0, 0, 2, 0.0, 0);
    const int slot = doc.FindOrAddAperture(true, 0, bFilled ? "Poex" : "Poin", 0.0, 0.0, 0);
    // A negative slot means no aperture could be had: the path is thrown away without a new
    // object, and the function still ends normally.
    if (slot >= 0) CommitEditPath(slot + 10);
    else doc.FreeEditBuffer();
  }
  m_rcShapeBand = CRect();
  OnCancelFunction();
  AutoRepeat();
}

}  // namespace vorplex
