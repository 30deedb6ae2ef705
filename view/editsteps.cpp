// The point steps of the editing functions: the base point of a move or
// copy, the mirror line, the centre of a rotation or scaling, the origins,
// and the picks of the join, offset, break, vertex, corner, tab, alignment,
// step-and-repeat, composite, text and rout edits.  Each step checks its
// pick, refuses with its message (nothing changes and the step stays), or
// hands the picked objects to the worker.  Workers of other parts of the
// program (rout and drill tools, the step-and-repeat block and composite
// edits, text, copper pour) are reached through the function registry
// under the code.
#include <cmath>
#include <string>

#include "dialogs/editboxask.h"
#include "document/orvanedoc.h"
#include "nc/ncobjects.h"
#include "nc/routdialogs.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "platform/ui/waitcursor.h"
#include "view/functiontable.h"
#include "view/orvaneview.h"
#include "view/toolhost.h"
#include "view/viewmath.h"

namespace vorplex {

namespace {

// First argument of FinishPointStep. Opening a composite (70) passes kEndNone; offset, break,
// tabs, the vertex edits and selective layer alignment pass kEndAlways; the other steps that
// finish through it pass kEndAuto.
enum EndRule : int { kEndNone = 0, kEndAuto = 1, kEndAlways = 2 };

// Objects keep their coordinates in thousandths of a mil while the cursor is in mils, so a click
// at 12.5 becomes 12500.
int Micro(double mils) { return TruncToInt(mils * 1000.0); }

// Reads the vertex without a range check; callers test the index with ValidVertex first.
DPoint VertexMils(const COrvaneBeam* p, int i) {
  return DPoint(p->m_pVertices[i].m_dX / 1000.0, p->m_pVertices[i].m_dY / 1000.0);
}

// Accepts null, so a FindObjectAt result can be passed straight in. Flashes (no vertices) and
// members of a group are turned down.
bool IsPlainPath(const COrvaneBeam* p) { return p && p->m_nVertices > 0 && p->m_pVertices && p->m_nGroup == 0; }

// Pick indices go through this before they index m_pVertices; null objects and negative indices
// simply give false.
bool ValidVertex(const COrvaneBeam* p, int i) { return p && p->m_pVertices && i >= 0 && i < p->m_nVertices; }

// The picked segment is an arc: the single test looks at the nearer
// vertex only, the double test also at the one before it.
bool ArcPicked(const COrvaneBeam* p, const int* pick, bool bBoth) {
  const int i = pick[0];
  // An index outside the path counts as no arc, so the caller goes on instead of refusing.
  if (!ValidVertex(p, i) || p->m_pVertices[i].m_nArcFlag != 1) return false;
  if (!bBoth) return true;
  // With pick[0] at 3, vertices 3 and 2 must both carry the flag. The i > 0 test guards the read
  // before the array, so a pick at vertex 0 never counts as an arc here.
  return i > 0 && p->m_pVertices[i - 1].m_nArcFlag == 1;
}

// Dereferences p, so it must follow the IsPlainPath test.
bool IsPolygonKind(const COrvaneBeam* p) { return p->m_nKind == kBeamPolygon || p->m_nKind == kBeamVoid; }

void Info(const char* text) { ui::AfxMessageBox(text, ui::MB_ICONINFORMATION); }

// A flash's position or the picked vertex, in mils.
DPoint ReferencePoint(const COrvaneBeam* p, int nVertex) {
  // A flash has no vertex array; its place is in m_dX and m_dY.
  if (p->m_nVertices == 0 || !ValidVertex(p, nVertex)) return DPoint(p->m_dX / 1000.0, p->m_dY / 1000.0);
  return VertexMils(p, nVertex);
}

// The proposal after a stored reference designator: one letter and a
// number count on (R5 gives R6); anything else is proposed as it stands.
std::string NextReferenceDesignator(const std::string& stored) {
  char letter = 0;
  int number = 0;
  // Both fields must be read for the count to go on: TP5 stops after the T, gives one field and is
  // proposed unchanged. An empty text is not scanned at all.
  if (!stored.empty() && StrScan(stored.c_str(), "%c%d", &letter, &number) == 2)
    return StrFormat("%c%d", letter, number + 1);
  return stored;
}

}  // namespace

// Sets the world position and its device point together, so later code that reads either one sees
// the same place.
void COrvaneView::MoveCursorTo(double x, double y) {
  m_dCursorX = x;
  m_dCursorY = y;
  m_ptCursor = WorldToDevice(x, y);
}

// Handles one click of function nCode; m_nStep carries the progress from click to click. True
// means that the code belongs here, not that anything was edited: a refused pick also returns true
// and leaves the function waiting. The document must exist, as it is dereferenced at once.
bool COrvaneView::RunEditPointStep(int nCode) {
  COrvaneDoc& doc = *m_pDocument;
  // Copies of the click: MoveCursorTo further down changes the members, but cx and cy keep the
  // point that was clicked.
  const double cx = m_dCursorX, cy = m_dCursorY;
  // A pointer, not a copy: read after FindObjectAt it shows the vertices of the new pick, and in a
  // step without a pick those of the earlier one.
  const int* pick = m_nPickVertex;
  // The worker of another part, under the code of the function.
  auto worker = [&](int code) { RunWorker(code, m_SelectList); };
  auto highlightSelection = [&] { RedrawObjectList(m_SelectList, kRedrawHighlight); };
  // Without the redraw: the caller draws the whole selection.
  auto moveToSelection = [&](COrvaneBeam* p) {
    // Fails when p is no longer a candidate, as when a second click lands on the path that the
    // first one took. The object is then not added to the selection twice.
    if (!m_CandidateList.Remove(p)) return false;
    m_SelectList.AddTail(p);
    return true;
  };
  // The construct workers read the click from the anchor.
  auto clickAsAnchor = [&] {
    m_dAnchorX = cx;
    m_dAnchorY = cy;
  };
  // The box is drawn by XOR, so drawing the same rectangle once more removes it. Emptying it
  // afterwards keeps a second call from bringing it back.
  auto eraseMovingBox = [&] {
    if (!m_rcSelectionBox.IsRectNull())
      XorWorldRect(m_rcSelectionBox.left, m_rcSelectionBox.top, m_rcSelectionBox.right, m_rcSelectionBox.bottom, 1);
    m_rcSelectionBox = CRect();
  };
  // Distance from the base point to the click in object units: base (100, 50) and click (112.5,
  // 50) give dx 12500 and dy 0.
  auto offsetFromBase = [&](int* dx, int* dy) {
    *dx = TruncToInt((cx - m_dBaseX) * 1000.0);
    *dy = TruncToInt((cy - m_dBaseY) * 1000.0);
  };
  auto setBase = [&] {
    m_dBaseX = cx;
    m_dBaseY = cy;
  };
  // Select block by step-and-repeat index or layer, then the worker.
  auto blockWorker = [&](int nStepRepeat, int nLayer, const char* pszNone) {
    // Nothing found under the key means a message and an early return, so neither the worker nor
    // FinishPointStep runs and the user can click again.
    if (SelectByKey(nStepRepeat, nLayer, 0) == 0) {
      Info(pszNone);
      return;
    }
    highlightSelection();
    worker(nCode);
    FinishPointStep(nCode == 70 ? kEndNone : kEndAuto, true);
  };
  switch (nCode) {
    case kFnMove:
    case kFnCopy:
    case kFnCopyMultiple: {
      // The first click only fixes the base point; the edit itself waits for the second.
      if (m_nStep == 0) {
        setBase();
        // Keeps the box relative to the base point: edges 100 and 200 with a base at 150 become
        // -50 and 50.
        m_rcSelectionOffset = m_rcSelectionBox;
        m_rcSelectionOffset.left -= TruncToInt(cx);
        m_rcSelectionOffset.right -= TruncToInt(cx);
        m_rcSelectionOffset.top -= TruncToInt(cy);
        m_rcSelectionOffset.bottom -= TruncToInt(cy);
        m_nStep = 1;
        return true;
      }
      int dx = 0, dy = 0;
      offsetFromBase(&dx, &dy);
      // Must come before the objects change and are redrawn, because the XOR only cancels out over
      // the same pixels it was drawn on.
      eraseMovingBox();
      if (nCode == kFnMove) {
        MoveObjects(m_SelectList, dx, dy);
      } else if (nCode == kFnCopy) {
        CopyObjects(m_SelectList, dx, dy);
      } else {
        // Every further click adds one more copy of the selection, made
        // from the objects the first step remade in place.
        if (m_nStep == 1) CopyObjectsMultiple(m_SelectList, 1, dx, dy);
        else CopyObjectsMultiple(m_CreatedList, 2, dx, dy);
        // Returning without FinishPointStep keeps the function running. The base point is not
        // moved either, so each offset is measured from the first click and not from the previous
        // copy.
        m_nStep = 2;
        return true;
      }
      FinishPointStep(kEndAuto, true);
      return true;
    }
    case 6: {  // Edit > Mirror
      if (m_nStep == 0) {
        setBase();
        // The user's ortho setting is parked in the profile before it is forced on; the second
        // click reads it back. Saving after the assignment would store the forced 1.
        WriteProfileInt("DrawSettings", "OrthoTemp", m_nOrtho);
        m_nOrtho = 1;
        m_nStep = 1;
        return true;
      }
      // A snapped or typed point bypasses the ortho of pointer tracking:
      // the line is put on the axis through the base point here, so that
      // the mirror line is always vertical or horizontal.
      double ex = cx, ey = cy;
      // With base (0, 0) and click (10, 80), a vertical answer gives the line to (0, 80);
      // otherwise it runs to (10, 0).
      if (OrthoIsVertical(DPoint(m_dBaseX, m_dBaseY), DPoint(cx, cy))) ex = m_dBaseX;
      else ey = m_dBaseY;
      MoveCursorTo(ex, ey);
      MirrorObjects(m_SelectList, m_dBaseX, m_dBaseY, ex, ey);
      m_nOrtho = GetProfileInt("DrawSettings", "OrthoTemp", 0);
      FinishPointStep(kEndAuto, true);
      return true;
    }
    case 7:  // Edit > Rotate
      // The click is the centre, so a single step is enough.
      RotateObjects(m_SelectList, cx, cy);
      FinishPointStep(kEndAuto, true);
      return true;
    case 10:  // Edit > Scale
      ScaleObjects(m_SelectList, cx, cy);
      FinishPointStep(kEndAuto, true);
      return true;
    case 8: {  // Set Database Origin
      // This shift opens no undo step. The undo state and the created list are cleared before the
      // coordinates change, so that Undo does not work from positions of before the shift.
      doc.m_nUndoState = 0;
      m_CreatedList.RemoveAll();
      {
        ui::WaitCursor wait;
        // Moves every object so that the clicked point lands on the origin set by function 9,
        // which is stored negated. With m_dOriginX at -100 and a click at 250 the shift is -250 +
        // 100 = -150 mils, which takes the point to 100.
        doc.OffsetBeams(doc.m_listBeams, (-cx - doc.m_dOriginX) * 1000.0, (-cy - doc.m_dOriginY) * 1000.0);
      }
      m_SelectList.RemoveAll();
      OnCancelFunction();
      Invalidate();
      return true;
    }
    case 9: {  // Tools > Set Origin
      ViewUndoStep step(*this);
      // Undo gives the origin the run began with back.
      m_dUndoOriginX = doc.m_dOriginX;
      m_dUndoOriginY = doc.m_dOriginY;
      // This call has to run while the document still holds the old origin; the one below runs
      // after the new origin is stored.
      if (m_bOriginCross) DrawOriginCross();
      // Stored negated, so that adding the origin to a coordinate gives 0 at the clicked point: a
      // click at 250 stores -250.
      doc.m_dOriginX = -cx;
      doc.m_dOriginY = -cy;
      OnMouseMove(0, m_ptCursor);
      if (m_bOriginCross) DrawOriginCross();
      OnCancelFunction();
      return true;
    }
    case 12: {  // Tools > Align Layers > Selective
      // Picked in both steps: first the reference object, then an object on the layer that is to
      // move.
      COrvaneBeam* p = FindObjectAt(1, 0);
      if (m_nStep == 0) {
        if (!p) return true;
        const DPoint r = ReferencePoint(p, pick[0]);
        m_dBaseX = r.x;
        m_dBaseY = r.y;
        TakeObject(p, true);
        // The current layer serves as the reference layer in the second step, where picks on it
        // are passed over.
        doc.m_nCurrentLayer = p->m_nLayer;
        m_nStep = 1;
        return true;
      }
      // On the reference layer: the pick cycle offers the next object
      // under the cursor.
      if (p && p->m_nLayer == doc.m_nCurrentLayer) p = FindObjectAt(1, 0);
      // The cycle comes back to the reference layer when nothing else
      // lies there: the function waits for another click.
      if (!p || p->m_nLayer == doc.m_nCurrentLayer) return true;
      const DPoint t = ReferencePoint(p, pick[0]);
      // Moves the whole layer by the gap between the two points: reference x 100 and picked x 97.5
      // give +2500.
      MoveLayer(p->m_nLayer, TruncToInt((m_dBaseX - t.x) * 1000.0), TruncToInt((m_dBaseY - t.y) * 1000.0));
      RefreshStepRepeatPreviews();
      Invalidate();
      FinishPointStep(kEndAlways, false);
      return true;
    }
    case 14:     // Bonus > Explode S/R
    case 129: {  // Modify Step&Repeat (toolbar)
      COrvaneBeam* p = FindObjectAt(1, 0);
      if (!p) return true;
      // Index 0 means that the object belongs to no step-and-repeat block.
      if (p->m_nStepRepeat == 0) {
        Info(nCode == 14 ? "Explode Step/Repeat:  No Step&Repeat has been Selected.\nPlease try Again"
                         : "Modify Step/Repeat:  No Step&Repeat has been Selected.\nPlease try Again");
        return true;
      }
      // One picked member is enough: the selection is filled with the block that shares its index.
      if (SelectByKey(p->m_nStepRepeat, 0, 0) == 0) return true;
      highlightSelection();
      if (nCode == 14) ExplodeStepRepeat(m_SelectList);
      else worker(nCode);
      FinishPointStep(kEndAuto, true);
      return true;
    }
    case 53: {  // Tools > Align Layers > Border (Auto-Detect)
      COrvaneBeam* p = FindObjectAt(1, 0);
      if (!p) return true;
      if (p->m_nVertices == 0) {
        Info("Layer Border Alignment:  Flash Selected\n\nBorder Alignment Requires the Selection of a "
             "Draw/Trace.\nPlease try Again");
        return true;
      }
      TakeObject(p, true);
      AlignLayersByBorder(p);
      FinishPointStep(kEndAuto, true);
      return true;
    }
    case 57: {  // Edit > Join > Single
      // Remembered before the pick, so that a click on nothing usable can put it back and the next
      // click still finds the path to unhighlight.
      COrvaneBeam* last = m_pPickObject;
      COrvaneBeam* p = FindObjectAt(1, 0);
      if (!IsPlainPath(p)) {
        m_pPickObject = last;
        return true;
      }
      // The path joined by the previous click is still highlighted. It is drawn normally only if
      // it is still a candidate, so a pointer that has left the list is not drawn.
      if (last && m_CandidateList.Contains(last)) {
        BeamList one;
        one.AddTail(last);
        RedrawObjectList(one, kRedrawNormal);
        m_pPickObject = nullptr;
      }
      if (doc.IsPolylineClosed(p)) {
        Info("Join:  Selected Object is Already Closed!\n\nPlease try Again");
        return true;
      }
      // Opened after the refusals, so that a rejected pick starts no undo step.
      ViewUndoStep step(*this);
      // The path is erased in its old shape and leaves the candidates before the join, which may
      // hand back a different object.
      if (m_CandidateList.Contains(p)) {
        BeamList one;
        one.AddTail(p);
        RedrawObjectList(one, kRedrawErase);
        m_CandidateList.Remove(p);
      }
      COrvaneBeam* joined = doc.JoinTracks(p);
      BeamList one;
      one.AddTail(joined ? joined : p);
      if (joined) {
        doc.m_nUndoState = 1;
        RedrawObjectList(one, kRedrawHighlight);
      } else {
        // Nothing joined: the path is shown again, and Undo says there is
        // nothing to take back instead of restoring nothing.
        RedrawObjectList(one, kRedrawNormal);
        doc.m_nUndoState = 0;
      }
      // Becomes "last" at the next click, which takes the highlight off again; null when nothing
      // was joined.
      m_pPickObject = joined;
      FinishPointStep(kEndAuto, false);
      return true;
    }
    case kFnOffset: {
      if (m_nStep == 0) {
        COrvaneBeam* p = FindObjectAt(1, 1);
        if (!IsPlainPath(p) || !TakeObject(p, true)) return true;
        m_pPickObject = p;
        m_nStep = 1;
        return true;
      }
      // No new pick is made in this step. The click only tells the side, while pick still holds
      // the segment chosen by the first click.
      const COrvaneBeam* p = m_pPickObject;
      const int i = pick[0], j = pick[1];
      if (!ValidVertex(p, i) || !ValidVertex(p, j)) return true;
      int side = 1;
      const DPoint c(cx, cy);
      if (p->m_pVertices[i].m_nArcFlag == 0) {
        // The ends are put in index order, so the side refers to the path's own direction
        // whichever end was nearer to the click.
        const DPoint a = VertexMils(p, i < j ? i : j), b = VertexMils(p, i < j ? j : i);
        const double a1 = doc.CalcAngle(a, b), a2 = doc.CalcAngle(a, c);
        // Compares the segment's direction with the direction to the click. Angles of 1.0 and 1.5
        // give side 1; 0.1 and 6.2 differ by more than half a turn, so the comparison is reversed
        // and gives -1.
        if (std::fabs(a1 - a2) <= 3.1416) side = a1 <= a2 ? 1 : -1;
        else side = a1 <= a2 ? -1 : 1;
      } else {
        const double bulge = p->m_pVertices[i].m_dBulge;
        const int si = doc.FindArcStart(p, i), ei = doc.FindArcEnd(p, i);
        if (!ValidVertex(p, si) || !ValidVertex(p, ei)) return true;
        const DPoint s = VertexMils(p, si), e = VertexMils(p, ei);
        // The centre comes back in the globals g_dResultX and g_dResultY, which must be read
        // before another call can overwrite them.
        doc.ArcCenterFromBulge(s, e, bulge);
        const DPoint m(g_dResultX, g_dResultY);
        const double r = PointDistance(m, s), d = PointDistance(m, c);
        // Inside the circle the side follows the sign of the bulge, outside it is the opposite.
        // Bulge 0.5 and radius 100 give 1 at a distance of 80 and -1 at 120; a click exactly on
        // the arc counts as inside.
        if (d <= r) side = bulge > 0.0 ? 1 : -1;
        else side = bulge > 0.0 ? -1 : 1;
      }
      OffsetObjects(m_SelectList, side);
      FinishPointStep(kEndAlways, true);
      return true;
    }
    case 62:     // Drill/Rout > Add Tabs
    case 128: {  // Edit > Break
      COrvaneBeam* p = FindObjectAt(1, 1);
      if (!IsPlainPath(p)) return true;
      const bool tabs = nCode == 62;
      // Arcs and polygons are refused before TakeObject, so a refused path stays out of the
      // selection.
      if (ArcPicked(p, pick, true)) {
        ui::AfxMessageBox(tabs ? "Break/Tab: Cannot Break an Arc!\n\nPlease try Again"
                               : "Break: Cannot Break an Arc!\n\nPlease try Again");
        return true;
      }
      if (IsPolygonKind(p)) {
        ui::AfxMessageBox(tabs ? "Break/Tab: Cannot Break a Polygon!\n\nPlease try Again"
                               : "Break: Cannot Break a Polygon!\n\nPlease try Again");
        return true;
      }
      if (!TakeObject(p, true)) return true;
      clickAsAnchor();
      if (tabs) worker(nCode);
      else BreakObjects(m_SelectList);
      FinishPointStep(kEndAlways, true);
      return true;
    }
    case 67: {  // Bonus > Modify S/R
      COrvaneBeam* p = FindObjectAt(1, 0);
      if (!p || p->m_nStepRepeat == 0) return true;
      blockWorker(p->m_nStepRepeat, 0, "Modify Step/Repeat:  No Step&Repeat has been Selected.\nPlease try Again");
      return true;
    }
    case 68:    // Bonus > Explode Composite
    case 69:    // Bonus > Modify Composite
    case 70: {  // Bonus > Open Composite for editing
      COrvaneBeam* p = FindObjectAt(1, 0);
      // Pass 0 means that the object is not in a composite; such a click is passed over without a
      // message.
      if (!p || p->m_nPass == 0) return true;
      const char* none = nCode == 68   ? "Explode Composite:  No Step&Repeat has been Selected.\nPlease try Again"
                         : nCode == 69 ? "Modify Composite:  No Step&Repeat has been Selected.\nPlease try Again"
                                       : "Open Composite:  No Step&Repeat has been Selected.\nPlease try Again";
      // A composite layer records its highest polarity pass.
      const int layer = p->m_nLayer;
      // The range is tested first because the layer indexes the array.
      if (layer < 0 || layer >= kLayerSlots || doc.m_anLayerLastPass[static_cast<size_t>(layer)] == 0) {
        Info(none);
        return true;
      }
      // The block is selected by layer alone, with step-and-repeat index 0, unlike function 67,
      // which selects by index and leaves the layer 0.
      blockWorker(0, layer, none);
      return true;
    }
    case 71: {  // Edit > Text
      COrvaneBeam* p = FindObjectAt(1, 0);
      if (!p || p->m_nGroup == 0) return true;
      // Fills the selection with the text block around the picked object; an empty result leads to
      // the message and another try.
      SelectGroupOf(p);
      if (m_SelectList.IsEmpty()) {
        Info("Edit Text:  No Text Block has been Selected (or Text Information may not be Present).\nPlease try "
             "Again");
        return true;
      }
      highlightSelection();
      worker(nCode);
      FinishPointStep(kEndAuto, true);
      return true;
    }
    case 81: {  // Edit > Vertex > Delete
      COrvaneBeam* p = FindObjectAt(1, 1);
      if (!IsPlainPath(p)) return true;
      // Counts stored vertices: a polygon or void with four is refused, one with five may go down
      // to four.
      if (p->m_nVertices < 5 && IsPolygonKind(p)) {
        ui::AfxMessageBox("Delete Vertex: Cannot Delete a Polygon vertex with less than 3 sides!\n\nPlease try Again");
        return true;
      }
      if (p->m_nVertices == 2) {
        ui::AfxMessageBox("Delete Vertex: Cannot Delete a Vertex from a Line (2 Points Only)!\n\nPlease try Again");
        return true;
      }
      if (!moveToSelection(p)) return true;
      clickAsAnchor();
      // The second argument selects the edit: 1 deletes, 2 adds and 3 moves a vertex.
      EditVertex(m_SelectList, 1);
      FinishPointStep(kEndAlways, true);
      return true;
    }
    case 82:    // Edit > Vertex > Add
    case 83: {  // Edit > Vertex > Move
      // Tested before any pick, because this click is the new position and need not lie on an
      // object. A fresh pick would also replace the vertex chosen by the first click.
      if (m_nStep == 1) {
        clickAsAnchor();
        EditVertex(m_SelectList, nCode == 82 ? 2 : 3);
        FinishPointStep(kEndAlways, true);
        return true;
      }
      COrvaneBeam* p = FindObjectAt(1, 1);
      if (!IsPlainPath(p)) return true;
      if (ArcPicked(p, pick, true)) {
        ui::AfxMessageBox(nCode == 82 ? "Add Vertex: Cannot Add a Vertex to an Arc!\n\nPlease try Again"
                                      : "Move Vertex: Cannot Add a Vertex to an Arc!\n\nPlease try Again");
        return true;
      }
      if (moveToSelection(p)) highlightSelection();
      auto takeAperture = [&] {
        // Aperture D-codes start at 10, so D12 is aperture 2.
        doc.m_nCurrentAperture = p->m_nDcode - 10;
        doc.m_nCurrentLayer = p->m_nLayer;
        m_nStep = 1;
      };
      if (nCode == 82) {
        // The search works in object units, hence the factor of 1000 here and the division below.
        // A negative result means no point on the path, and the step does not advance.
        if (doc.ClosestPointOnPath(DPoint(cx * 1000.0, cy * 1000.0), p) < 0) return true;
        takeAperture();
        MoveCursorTo(doc.m_ptClosestB.x / 1000.0, doc.m_ptClosestB.y / 1000.0);
      } else {
        takeAperture();
        // The cursor jumps onto the picked vertex, so that the move starts from the vertex and not
        // from the click beside it.
        if (ValidVertex(p, pick[0])) {
          const DPoint v = VertexMils(p, pick[0]);
          MoveCursorTo(v.x, v.y);
        }
      }
      return true;
    }
    case 87: {  // Drill/Rout > Auto-Rout PCB Border
      if (m_nStep == 0) {
        COrvaneBeam* p = FindObjectAt(1, 0);
        // Only a closed path can serve as the board edge; other picks are ignored without a
        // message.
        if (!p || !doc.IsPolylineClosed(p)) return true;
        TakeObject(p, true);
        m_pPickObject = p;
        m_nStep = 1;
        if (ValidVertex(p, pick[0])) {
          m_ptAutoRoutStart[0] = m_ptAutoRoutStartCopy[0] = p->m_pVertices[pick[0]].m_dX;
          m_ptAutoRoutStart[1] = m_ptAutoRoutStartCopy[1] = p->m_pVertices[pick[0]].m_dY;
          MoveCursorTo(m_ptAutoRoutStart[0] / 1000.0, m_ptAutoRoutStart[1] / 1000.0);
        }
        return true;
      }
      // Written before the check. A refused direction does no harm to the step, which stays at 1,
      // and the next click overwrites it.
      m_ptAutoRoutDirection[0] = cx * 1000.0;
      m_ptAutoRoutDirection[1] = cy * 1000.0;
      // The empty test must come first, since GetHead needs an object.
      if (m_SelectList.IsEmpty() ||
          doc.ClosestPointOnPath(DPoint(m_ptAutoRoutDirection[0], m_ptAutoRoutDirection[1]),
                                 m_SelectList.GetHead()) < 0) {
        ui::AfxMessageBox("Auto PCB Rout:\n\nDirection point must be adjacent to PCB edge.\nSelect Again.");
        return true;
      }
      m_nStep = 0;
      worker(nCode);
      m_SelectList.RemoveAll();
      OnCancelFunction();
      return true;
    }
    case 90: {  // Drill/Rout > Redraw a Rout Path
      if (m_nStep == 1) {
        worker(nCode);
        return true;
      }
      COrvaneBeam* p = FindObjectAt(1, 0);
      // On a path m_dY holds the rout mark instead of a position, so this lets only rout paths
      // through.
      if (!p || p->m_nVertices == 0 || p->m_dY != kRoutMark) return true;
      if (doc.FindToolForDcode(p->m_nDcode) == 0) {
        Info("Animate Path:  Mill/Rout Path Not Selected\n\nAnimate Path Requires the Selection of a Path with a "
             "Valid Tool Number.\nPlease try Again");
        return true;
      }
      if (!TakeObject(p, true)) return true;
      // Set before the worker runs, because AnimateRoutPath takes m_nStep as the vertex to start
      // from: with 1 and no arc flag there, the first drawing ends at vertex 2 and shows two
      // segments.
      m_nStep = 1;
      worker(nCode);
      return true;
    }
    case kFnAddToStepRepeat: {
      // Clicks count only in step 1, where the target block is picked.
      if (m_nStep != 1) return true;
      COrvaneBeam* p = FindObjectAt(1, 3);
      if (!p || p->m_nStepRepeat == 0) return true;
      // The worker is handed only the selection, so the number of the target block travels in this
      // member.
      m_nPickStepRepeat = p->m_nStepRepeat;
      worker(nCode);
      FinishPointStep(kEndAuto, true);
      return true;
    }
    case 101: {  // Fab > Copper Pour
      if (!TakeObject(FindObjectAt(1, 0), true)) return true;
      worker(nCode);
      FinishPointStep(kEndAuto, true);
      return true;
    }
    case kFnChamfer:
    case 109:    // Edit > Fillet
    case 112:    // Draw > Circle > Tangent,Tangent,Radius
    case 116: {  // Draw > Arc > Tangent, Tangent, Radius
      COrvaneBeam* p = FindObjectAt(5, 1);
      if (!IsPlainPath(p)) return true;
      const char* refusal = nullptr;
      // Chamfer needs the arc flag on both vertices before it refuses. The other three refuse as
      // soon as the nearer vertex has it, even when the one before it does not.
      if (nCode == kFnChamfer && ArcPicked(p, pick, true)) refusal = "Chamfer: Cannot Chamfer an Arc!\n\nPlease try Again";
      else if (nCode != kFnChamfer && ArcPicked(p, pick, false))
        refusal = nCode == 109   ? "Fillet: Cannot Fillet an Arc!\n\nPlease try Again"
                  : nCode == 112 ? "Circle T,T,R: Cannot use an Arc for a Tangent side!\n\nPlease try Again"
                                 : "Arc T,T,R: Cannot use an Arc for a Tangent side!\n\nPlease try Again";
      if (refusal) {
        ui::AfxMessageBox(refusal);
        return true;
      }
      // Both sides may lie on one path. The second click then finds it already taken, skips the
      // redraw and still goes on.
      if (moveToSelection(p)) highlightSelection();
      if (m_nStep == 0) {
        // Chamfers and fillets take aperture and layer from the first picked path; the tangent
        // circle and arc keep the current ones.
        if (nCode == kFnChamfer || nCode == 109) {
          doc.m_nCurrentAperture = p->m_nDcode - 10;
          doc.m_nCurrentLayer = p->m_nLayer;
        }
        // Carries a pick instead of a point: the coordinates stay 0, the third argument numbers
        // the side (0, then 1), and the last two hold the picked vertex indices.
        doc.PushVertex(0, 0, 0, static_cast<double>(pick[0]), pick[1]);
        m_nStep = 1;
        return true;
      }
      doc.PushVertex(0, 0, 1, static_cast<double>(pick[0]), pick[1]);
      if (nCode == kFnChamfer) ChamferObjects(m_SelectList);
      else if (nCode == 109) FilletObjects(m_SelectList);
      else TangentTangentRadius(m_SelectList, nCode == 112 ? 1 : 0);
      FinishPointStep(kEndAuto, true);
      return true;
    }
    case kFnExtend: {
      COrvaneBeam* p = FindObjectAt(1, 1);
      if (!IsPlainPath(p)) return true;
      if (moveToSelection(p)) highlightSelection();
      if (m_nStep == 0) {
        m_pPickObject = p;
        m_nStep = 1;
        return true;
      }
      // Only the second click becomes the anchor; the first just takes its object into the
      // selection.
      clickAsAnchor();
      ExtendObject(m_SelectList);
      FinishPointStep(kEndAuto, true);
      return true;
    }
    case kFnConvertLinesToArc: {
      // Kept so that every refusal below can restore it; the later clicks are compared with this
      // path.
      COrvaneBeam* first = m_pPickObject;
      COrvaneBeam* p = FindObjectAt(3, 1);
      if (!IsPlainPath(p) || p->m_nVertices <= 2) {
        m_pPickObject = first;
        return true;
      }
      // The third click is exempt from the arc test, so the last point may be a vertex that
      // carries the flag.
      if (ValidVertex(p, pick[0]) && p->m_pVertices[pick[0]].m_nArcFlag == 1 && m_nStep != 2) {
        m_pPickObject = first;
        ui::AfxMessageBox("Convert Lines to Arc: Selected object is already an arc!\n\nPlease try Again");
        return true;
      }
      if (m_nStep == 0) {
        doc.PushVertex(Micro(cx), Micro(cy), 0, 0.0, pick[0]);
        m_pPickObject = p;
        m_nStep = 1;
        return true;
      }
      // All three points must come from one path. On refusal the points already pushed and the
      // step remain, so only this click is repeated.
      if (p != first) {
        m_pPickObject = first;
        ui::AfxMessageBox("Arc Points must be on the same object.\nPlease Join this boundary first before proceeding.");
        return true;
      }
      doc.PushVertex(Micro(cx), Micro(cy), 1, 0.0, pick[0]);
      // The second click stops here; the third falls through to the worker with three points
      // pushed. ConvertLinesToArc takes no object list, so nothing is put into the selection.
      if (m_nStep == 1) {
        m_nStep = 2;
        return true;
      }
      worker(nCode);
      OnCancelFunction();
      AutoRepeat();
      return true;
    }
    case 132: {  // Fab > Assembly Utilities > Assign Ref Designators
      COrvaneBeam* p = FindObjectAt(1, 0);
      if (!p) return true;
      // A part is a flash that carries detail text; paths and plain flashes are refused.
      if (p->m_nVertices != 0 || p->m_strPartDetail.size() == 0) {
        Info("Assign Part Ref. Designator:  No Part has been Selected.\nPlease try Again");
        return true;
      }
      BeamList one;
      one.AddTail(p);
      RedrawObjectList(one, kRedrawHighlight);
      CEditBoxAsk dlg;
      dlg.m_strPrompt = "Assign Part Ref. Designator:";
      dlg.m_strValue = NextReferenceDesignator(GetProfileString("RefDes", "Assign", ""));
      const bool ok = dlg.DoModal() == ui::IDOK;
      if (ok) {
        // Stored only on OK, so the next proposal counts on from the accepted text: after R6 comes
        // R7, while a cancelled dialog proposes R6 again.
        WriteProfileString("RefDes", "Assign", dlg.m_strValue);
        p->m_strRefDes = dlg.m_strValue;
        // The designator is written straight into the object, so the document has to be marked as
        // changed here.
        doc.SetModifiedFlag();
      }
      RedrawObjectList(one, kRedrawNormal);
      // After Cancel the function stays active and waits for another part.
      if (ok) {
        m_SelectList.RemoveAll();
        OnCancelFunction();
        AutoRepeat();
      }
      return true;
    }
    case kFnPlungePoint:
    case kFnRetractPoint: {
      // The click goes into the dialog's fields in object units before the worker runs. This step
      // neither finishes nor cancels the function itself.
      CToolPathCam& dlg = ToolPathDialog();
      if (nCode == kFnPlungePoint) {
        dlg.m_dPlungeX = cx * 1000.0;
        dlg.m_dPlungeY = cy * 1000.0;
      } else {
        dlg.m_dRetractX = cx * 1000.0;
        dlg.m_dRetractY = cy * 1000.0;
      }
      worker(nCode);
      return true;
    }
    default:
      // The code has no point step here; false tells the caller that the click was not handled.
      return false;
  }
}

}  // namespace vorplex
