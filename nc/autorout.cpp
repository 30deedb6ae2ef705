// Auto-rout of the board border, tabs and mill boundary.
#include "nc/autorout.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/progressdlg.h"
#include "document/orvanedoc.h"
#include "document/targetlayer.h"
#include "nc/ncobjects.h"
#include "nc/routdialogs.h"
#include "nc/routpaths.h"
#include "nc/routsteps.h"
#include "platform/constants.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "platform/ui/waitcursor.h"

namespace vorplex {

// Turns board geometry into rout paths: one path round a closed border, tabs cut into existing
// paths, and passes that fill nested boundaries. Bad input, a cancelled dialog or a path that
// cannot be cut ends the work before an UndoStep opens, so the previous step survives. Replaced
// objects are retired through the step, yet their vertices and attributes are still read
// afterwards, so they must stay alive until the work is done. New objects go into m_listAdded and
// carry kRoutMark in m_dY, or take over the attributes of the path they came from.
const char* const kOpenBorderMessage =
    "Mill/Rout Create Path: Open Boundary Selected!\n\nA Continuous Closed Boundary is Required to Create A "
    "Mill/Route Path.\nYou Must Explode & Cleanup the boundary yourself before proceeding.\nUse Explode "
    "Polylines to seperate the boundary. (Located: Edit|Explode|Polylines)\nUse Tresk to cleanup the boundary. "
    "(Located: Bonus|Tresk)";

namespace {

using ui::WaitCursor;

// Closed by the auto-rout's own test: first and last vertices exactly equal.
bool EndsMeet(const COrvaneBeam* p) {
  // A null object or fewer than two vertices counts as open, so the reads below stay within the
  // vertex array.
  if (!p || !p->m_pVertices || p->m_nVertices < 2) return false;
  const ImportVertex& a = p->m_pVertices[0];
  const ImportVertex& b = p->m_pVertices[p->m_nVertices - 1];
  // The comparison has no tolerance: ends that differ by the smallest amount send the border to
  // the join.
  return a.m_dX == b.m_dX && a.m_dY == b.m_dY;
}

void RedrawOne(NcViewHost& host, COrvaneBeam* p, int nMode) {
  BeamList one;
  one.AddTail(p);
  host.RedrawObjectList(one, nMode);
}

// The border's vertex written for backward travel: the arc data turned
// round (see AutoRoutBorder).
void AppendBackward(COrvaneDoc& doc, const ImportVertex* v, int i) {
  // In forward order flag 1 vertices run along an arc and flag 2 ends it. Forward flags 0, 1, 1, 2
  // come out backward as 0, 1, 1, 2, 0: the old end is written as a plain point and then as the
  // first arc vertex, and the old first arc vertex becomes the end. The bulge changes sign because
  // the arc now turns the other way.
  const ImportVertex& x = v[i];
  if (x.m_nArcFlag == 2) {
    rout::AppendVertex(doc, x.m_dX, x.m_dY, 0.0, 0);
    rout::AppendVertex(doc, x.m_dX, x.m_dY, -x.m_dBulge, 1);
  } else if (x.m_nArcFlag == 1) {
    // The test of i keeps the look-back inside the array; a flag 1 vertex without another before
    // it is where the backward arc ends.
    const bool bOnArc = i > 0 && v[i - 1].m_nArcFlag == 1;
    rout::AppendVertex(doc, x.m_dX, x.m_dY, -x.m_dBulge, bOnArc ? 1 : 2);
  } else {
    rout::AppendVertex(doc, x.m_dX, x.m_dY, 0.0, 0);
  }
}

// The objects after `before` in the object list (all of it for null).
std::vector<COrvaneBeam*> ObjectsAfter(const COrvaneDoc& doc, COrvaneBeam* before) {
  std::vector<COrvaneBeam*> out;
  // Callers pass the tail they saw earlier, and null means the list was empty then, so everything
  // in it now is new. An object that is not found gives an empty result.
  POSITION pos = before ? doc.m_listBeams.Find(before) : doc.m_listBeams.GetHeadPosition();
  if (before && pos) doc.m_listBeams.GetNext(pos);
  while (pos) out.push_back(doc.m_listBeams.GetNext(pos));
  return out;
}

}  // namespace

void AutoRoutBorder(NcViewState& view, NcViewHost& host, BeamList& list) {
  COrvaneDoc& doc = view.m_doc;
  COrvaneBeam* border = list.GetHead();
  if (!border || !border->m_pVertices || border->m_nVertices < 2) return;
  if (!EndsMeet(border)) {
    // The join may hand back another object, so border is replaced and its ends are tested again
    // before anything is built from it.
    border = host.JoinBorderOnAllLayers(border);
    if (!border) return;
    if (!EndsMeet(border)) {
      ui::AfxMessageBox(kOpenBorderMessage, ui::MB_OK);
      host.InvalidateView();
      return;
    }
  }
  CMillAuto dlg(&doc);
  if (dlg.DoModal() != ui::IDOK) {
    RedrawOne(host, border, kRedrawNormal);
    return;
  }
  const int n = border->m_nVertices;
  int k = view.m_nPickVertex[0];
  // The picked index is checked against the border as it now stands, because v[prev] and v[next]
  // are read from it below.
  if (k < 0 || k >= n || n < 3) return;
  // The undo step opens only now that the path will be made: a refused
  // border or a cancelled dialog keeps the previous step.
  UndoStep step(view, host);
  bool bReplace = false;
  const int nTarget = RoutLayerFor(doc, border->m_nLayer, &bReplace);
  if (bReplace) step.Retire(border);
  const int nDcode = doc.m_pDrillTools[dlg.m_nTool].m_nDcode;

  // The side the outside lies on, from a working copy on the target layer.
  COrvaneBeam* work = rout::CopyObject(doc, border);
  if (nTarget > 0) rout::MoveToLayer(doc, work, nTarget);
  if (nDcode >= 10) doc.SetBeamDcode(work, nDcode);
  // Cleared first, so an offset that settles no side gives a compensation of 0 and not the side of
  // an earlier call.
  doc.m_nOffsetSide = 0;
  doc.OffsetContour(work, dlg.m_dToolRadius, 2, 0, true);
  // Dividing by 500000 doubles the radius and scales it down by a million: a radius of 25000 on
  // side 1 gives 0.05.
  double dComp = dlg.m_dToolRadius / 500000.0 * doc.m_nOffsetSide;

  const ImportVertex* v = border->m_pVertices;
  const DPoint a(view.m_ptAutoRoutStart[0], view.m_ptAutoRoutStart[1]);
  const DPoint d(view.m_ptAutoRoutDirection[0], view.m_ptAutoRoutDirection[1]);
  // The last vertex repeats vertex 0, so the neighbours skip the duplicate. With n = 5, k = 0 has
  // prev 3, and k = 4 has next 1.
  const int prev = k == 0 ? n - 2 : k - 1;
  const int next = k == n - 1 ? 1 : k + 1;
  const double aD = doc.CalcAngle(a, d);
  double dP = std::fabs(doc.CalcAngle(a, DPoint(v[prev])) - aD);
  double dN = std::fabs(doc.CalcAngle(a, DPoint(v[next])) - aD);
  // Differences over half a turn are folded back, so that directions on both sides of angle zero
  // compare as close: 6.0 becomes 0.2832.
  if (dP > 3.1416) dP = 6.2832 - dP;
  if (dN > 3.1416) dN = 6.2832 - dN;
  // The neighbour whose direction lies nearer the second picked point decides the way round; a tie
  // goes backward.
  const bool bForward = dN < dP;

  doc.PushVertex(static_cast<int>(a.x), static_cast<int>(a.y), 0, 0.0, 0);
  rout::AppendVertex(doc, a.x, a.y, 0.0, 0);
  if (bForward) {
    // With n = 5 and k = 2 this writes 3, 4 and then 1, 2. For k = 4 the first loop already makes
    // the whole round from 1 to 4, so the second must not run.
    for (int i = next; i <= n - 1; ++i) rout::AppendVertex(doc, v[i]);
    if (k != n - 1)
      for (int i = 1; i <= k; ++i) rout::AppendVertex(doc, v[i]);
  } else {
    // With n = 5 and k = 2 this writes 1 and then 4, 3, 2. Vertex 0 is left out because vertex 4
    // is the same point.
    for (int i = prev; i >= 1; --i) AppendBackward(doc, v, i);
    for (int i = n - 1; i > prev; --i) AppendBackward(doc, v, i);
    // Travelling the other way puts the outside on the other hand of the path, so the sign must
    // turn with it.
    dComp = -dComp;
  }
  rout::AppendVertex(doc, a.x, a.y, 0.0, 0);
  COrvaneBeam* path = doc.CommitEditBuffer(nDcode, nTarget > 0 ? nTarget : border->m_nLayer);
  // The working copy goes before the result is tested, so it is removed on failure too.
  rout::DeleteObject(doc, work);
  if (!path) return;
  doc.m_listAdded.AddTail(path);
  path->m_dX = dComp;
  path->m_dY = kRoutMark;
  path->m_nLeadFlags = kLeadNone;
  // Extensions of 10 units or less count as none.
  if (dlg.m_dPlungeExt > 10.0 || dlg.m_dRetractExt > 10.0)
    doc.ExtendPathEnds(path, dlg.m_dPlungeExt, dlg.m_dRetractExt);
  BeamList drawn;
  if (!bReplace) drawn.AddTail(border);
  drawn.AddTail(path);
  host.RedrawObjectList(drawn, kRedrawNormal);
}

void AddRoutTabs(NcViewState& view, NcViewHost& host, BeamList& list) {
  COrvaneDoc& doc = view.m_doc;
  // An inch entry is scaled by a million, so 0.100 gives 100000. With m_nUnits 1 the entry is in
  // millimetres, and 2.54 gives the same 100000.
  double dDefaultGap = std::atof(GetProfileString("Break", "Distance", "0.100").c_str()) * 1000000.0;
  if (doc.m_nUnits == 1) dDefaultGap /= 25.4;
  // The profile text may parse as an infinity or as not a number, which must not reach the cut.
  if (!std::isfinite(dDefaultGap)) dDefaultGap = 0.0;
  host.RedrawObjectList(list, kRedrawErase);
  std::vector<COrvaneBeam*> paths;
  for (COrvaneBeam* p : list)
    if (p) paths.push_back(p);
  BeamList made, kept;
  {
    WaitCursor wait;
    // Opened at the first successful cut only, so a click that cuts nothing keeps the previous
    // undo step.
    std::optional<UndoStep> step;
    for (COrvaneBeam* path : paths) {
      double dGap = dDefaultGap;
      // The first tool from slot 1 up with the path's D-code sets the gap, and a tab of 500
      // becomes 50000. Without such a tool the profile distance stands.
      for (int i = 1; i < kDrillToolCount; ++i) {
        if (doc.m_pDrillTools[i].m_nDcode == path->m_nDcode) {
          dGap = doc.m_pDrillTools[i].m_dTab * 100.0;
          break;
        }
      }
      const double pt[2] = {view.m_dCursorX, view.m_dCursorY};
      int seg[2] = {view.m_nPickVertex[0], view.m_nPickVertex[1]};
      const int pieces = doc.BreakTrackAtPoint(path, pt, seg, dGap);
      if (pieces <= 0) {
        // Nothing could be cut: the path stays as it was.
        kept.AddTail(path);
        continue;
      }
      if (!step) step.emplace(view, host);
      step->Retire(path);
      // The pieces are the last objects in the list. Walking back from the tail and inserting at
      // the front restores their order: for two pieces A, B the walk meets B, then A, and yields
      // A, B.
      POSITION pos = doc.m_listBeams.GetTailPosition();
      std::vector<COrvaneBeam*> newest;
      for (int i = 0; i < pieces && pos; ++i) newest.insert(newest.begin(), doc.m_listBeams.GetPrev(pos));
      for (COrvaneBeam* piece : newest) {
        made.AddTail(piece);
        doc.m_listAdded.AddTail(piece);
        doc.CopyBeamAttributes(path, piece, 1);
      }
    }
  }
  if (!kept.IsEmpty()) host.RedrawObjectList(kept, kRedrawNormal);
  host.RedrawObjectList(made, kRedrawNormal);
}

void MillBoundary(NcViewState& view, NcViewHost& host, BeamList& selection) {
  COrvaneDoc& doc = view.m_doc;
  CMill dlg(&doc);
  if (dlg.DoModal() != ui::IDOK) {
    host.RedrawObjectList(selection, kRedrawNormal);
    return;
  }
  host.RedrawObjectList(selection, kRedrawErase);
  WaitCursor wait;
  UndoStep step(view, host);
  if (dlg.m_bDeleteOld) step.Retire(selection);

  int nTarget = dlg.m_nTargetLayer;
  if (nTarget == -1) nTarget = MakeTargetLayer(doc, "Rout/Mill");
  const int nDcode = dlg.m_nTool > 0 && dlg.m_nTool < kDrillToolCount ? doc.m_pDrillTools[dlg.m_nTool].m_nDcode : 0;

  BeamList levels[10];
  // Boundaries on even levels are filled, and the level after each is handed to the fill as its
  // islands. Level 0 is thus cleared around level 1, and level 2, lying inside those islands, is
  // cleared around level 3.
  doc.SortBoundariesByNesting(&selection, levels);
  CProgressDlg progress;
  progress.m_nTotal = 0;
  for (int level = 0; level < 10; level += 2) progress.m_nTotal += levels[level].GetCount();
  progress.Create(nullptr);
  progress.SetMessage("Mill: Processing...");
  for (int level = 0; level < 10 && progress.m_bContinue; level += 2) {
    std::vector<COrvaneBeam*> boundaries;
    for (COrvaneBeam* p : levels[level]) boundaries.push_back(p);
    for (COrvaneBeam* boundary : boundaries) {
      if (!progress.m_bContinue) break;
      // Both tails are noted before the fill, so that what it adds to either list can be told from
      // what was there.
      COrvaneBeam* before = doc.m_listBeams.GetTail();
      COrvaneBeam* deletedBefore = doc.m_listDeleted.GetTail();
      doc.VectorFill(boundary, 0.0, nDcode, true, true, true, level + 1 < 10 ? &levels[level + 1] : nullptr, true);
      // The fill's own working rings went to the undo list; an undo must
      // not bring them back.
      BeamList scratch;
      // Entries up to deletedBefore, such as boundaries retired above, stay for the undo; only
      // those behind it are destroyed.
      POSITION pos = deletedBefore ? doc.m_listDeleted.Find(deletedBefore) : doc.m_listDeleted.GetHeadPosition();
      if (deletedBefore && pos) doc.m_listDeleted.GetNext(pos);
      std::vector<COrvaneBeam*> rings;
      while (pos) rings.push_back(doc.m_listDeleted.GetNext(pos));
      for (COrvaneBeam* r : rings) scratch.AddTail(r);
      if (!scratch.IsEmpty()) doc.DeleteBeamList(scratch);
      for (COrvaneBeam* p : ObjectsAfter(doc, before)) {
        p->m_dY = kRoutMark;
        // The fill may have listed the object already, and a second entry would make the undo meet
        // it twice.
        if (!doc.m_listAdded.Contains(p)) doc.m_listAdded.AddTail(p);
        if (nTarget > 0) rout::MoveToLayer(doc, p, nTarget);
      }
      progress.StepProgress();
    }
  }
  host.InvalidateView();
  progress.DestroyWindow();
}

}  // namespace vorplex
