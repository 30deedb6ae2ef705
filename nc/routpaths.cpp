// Rout path creation and the rout-path dialog's edit.
#include "nc/routpaths.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "document/orvanedoc.h"
#include "nc/ncobjects.h"
#include "nc/routdialogs.h"
#include "nc/routsteps.h"
#include "platform/constants.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "platform/ui/waitcursor.h"

namespace vorplex {

namespace rout {

// Turns selected objects into rout paths or drill hits, and rebuilds those paths each time the
// dialog's edit changes them. RunCreate and RunModify fill m_PathList and open the undo step.
// Later workers empty the edit's lists with TakeEditPaths, build new objects, register them
// through AddToEdit and then delete what they replaced. Deletion comes last because the new
// objects are built from the old ones' vertices and attributes. A path's m_dX carries its
// compensation in inches, m_dY its rout mark and m_nLeadFlags which ends are leads.
void MoveToLayer(COrvaneDoc& doc, COrvaneBeam* pBeam, int nLayer) {
  if (!pBeam || nLayer <= 0 || nLayer > kMaxLayer || pBeam->m_nLayer == nLayer) return;
  pBeam->m_nLayer = nLayer;
  doc.UpdateLayerExtents(pBeam);
}

// The count is also the index of the next free slot. A full or unopened buffer drops the vertex
// without any sign to the caller, and nothing is allocated here, so AddLead opens the buffer with
// PushVertex before it appends.
void AppendVertex(COrvaneDoc& doc, double x, double y, double dBulge, int nArcFlag) {
  const int k = doc.m_nBufferCount;
  if (!doc.m_pEditBuffer || k < 0 || k >= doc.m_pEditBuffer.Capacity()) return;
  ImportVertex& v = doc.m_pEditBuffer[k];
  v.m_dX = x;
  v.m_dY = y;
  v.m_dBulge = dBulge;
  v.m_nArcFlag = nArcFlag;
  doc.m_nBufferCount = k + 1;
}

void AppendVertex(COrvaneDoc& doc, const ImportVertex& v) { AppendVertex(doc, v.m_dX, v.m_dY, v.m_dBulge, v.m_nArcFlag); }

COrvaneBeam* CopyObject(COrvaneDoc& doc, const COrvaneBeam* pSrc) {
  COrvaneBeam* p = doc.NewBeam();
  doc.CopyBeamWithOffset(pSrc, p, 0.0, 0.0);
  return p;
}

void KeepEditObjects(const COrvaneDoc& doc, BeamList& list) {
  // Membership of the added list is tested first: it compares pointers
  // only, so an object that another edit has freed is never read.
  list.RemoveIf([&doc](const COrvaneBeam* p) { return !doc.m_listAdded.Contains(p) || !doc.m_listBeams.Contains(p); });
}

void DeleteObject(COrvaneDoc& doc, COrvaneBeam* pBeam) {
  if (!pBeam) return;
  BeamList one;
  one.AddTail(pBeam);
  doc.DeleteBeamsFromList(one);
}

}  // namespace rout

namespace {

using rout::AppendVertex;
using rout::CopyObject;

constexpr const char* kRoutLayerMark = "~rout";
constexpr const char* kRoutLayerType = "Rout/Mill";

// The quadrant a picked circle starts at: these values and bounds, not
// multiples of pi.
constexpr double kQuarter = 1.5707;
constexpr double kHalf = 3.1414;
constexpr double kThreeQuarters = 4.7121;

// The bounds are 0.5, 1.5, 2.5 and 3.5 times kQuarter, each upper bound belonging to the lower
// quadrant. An angle of 2.0 gives 1.5707, while 0.5 and 5.6 both give 0.
double SnapToQuadrant(double a) {
  if (a > 0.78535 && a <= 2.35605) return kQuarter;
  if (a > 2.35605 && a <= 3.92675) return kHalf;
  if (a > 3.92675 && a <= 5.49745) return kThreeQuarters;
  return 0.0;
}

using ui::WaitCursor;

// Separates paths from flashes throughout these workers; a null pointer counts as having no
// vertices.
bool HasVertices(const COrvaneBeam* p) { return p && p->m_nVertices > 0 && p->m_pVertices; }

// Which tool a new path gets, and what the worker is making.
struct CreateRules {
  bool bRoutLayers = true;   // the "~rout" layer rule and the default tool
  bool bConvertFlashes = true;
  int nDcode = 0;            // the D-code of new paths (rout paths)
  double dComp = 0.0;        // inches, left of travel
  int nCleanup = 0, nDrillRound = 1, nPlungeCenter = 0;
};

// The circle of two half arcs that src is, restarted clockwise at the
// pick's quadrant or at its bottom.
COrvaneBeam* RestartCircle(NcViewState& view, const COrvaneBeam* src, bool bUsePick, int nDcode, int nLayer) {
  // The document returns points through one shared result pair, so each point is copied into a
  // DPoint before the next call overwrites it.
  COrvaneDoc& doc = view.m_doc;
  doc.FindArcStart(src, 3);
  const DPoint start(doc.GetResultX(), doc.GetResultY());
  doc.FindArcEnd(src, 3);
  const DPoint end(doc.GetResultX(), doc.GetResultY());
  doc.ArcCenterFromBulge(start, end, src->m_pVertices[3].m_dBulge);
  const DPoint centre(doc.GetResultX(), doc.GetResultY());
  const double r = doc.CalcDistance(centre, start);
  DPoint first(centre.x, centre.y - r), opposite(centre.x, centre.y + r);
  if (bUsePick) {
    int k = view.m_nPickVertex[0];
    // A pick index outside the path falls back to vertex 0, so the angle is still taken from a
    // real vertex.
    if (k < 0 || k >= src->m_nVertices) k = 0;
    const double a = SnapToQuadrant(doc.CalcAngle(centre, DPoint(src->m_pVertices[k])));
    first = DPoint(centre.x + r * std::cos(a), centre.y + r * std::sin(a));
    opposite = DPoint(centre.x + r * std::cos(a + kHalf), centre.y + r * std::sin(a + kHalf));
  }
  // The buffer is opened with the start, which the first arc then begins
  // with itself.
  doc.PushVertex(static_cast<int>(first.x), static_cast<int>(first.y), 0, 0.0, 0);
  // Only the count goes back to zero; without this the start point would stand twice in the path.
  doc.m_nBufferCount = 0;
  doc.PushArc(centre, first, opposite, kArcClockwise);
  doc.PushArc(centre, opposite, first, kArcClockwise);
  return doc.CommitEditBuffer(nDcode, nLayer);
}

// The new rout path or drill hit of one selected object; null when it
// gives none.  *pbHit: the result is a drill hit (it gets no rout
// attributes).
COrvaneBeam* MakeFromObject(NcViewState& view, const CreateRules& rules, COrvaneBeam* src, bool bSingle,
                            int nTarget, bool* pbHit) {
  COrvaneDoc& doc = view.m_doc;
  *pbHit = false;
  if (HasVertices(src) && src->m_nVertices >= 2) {
    // Rout paths take the default tool's D-code, while the tool-path variant keeps the source's
    // own D-code and layer.
    const int nDcode = rules.bRoutLayers ? rules.nDcode : src->m_nDcode;
    const int nLayer = rules.bRoutLayers && nTarget > 0 ? nTarget : src->m_nLayer;
    // Circles are handled before the single and group cases because both restart them the same
    // way; only a single object can use the pick.
    if (doc.IsPolylineClosed(src) && doc.IsCircleOfTwoArcs(src))
      return RestartCircle(view, src, bSingle && view.m_bPickFound == 1, nDcode, nLayer);
    if (bSingle) {
      // An open path has no start to choose and keeps its drawn direction, so a plain copy is
      // enough.
      if (!doc.IsPolylineClosed(src)) return CopyObject(doc, src);
      COrvaneBeam* copy = nullptr;
      if (view.m_bPickFound == 1) {
        const double pt[2] = {view.m_dCursorX, view.m_dCursorY};
        copy = doc.EditPathVertex(src, 4, pt, view.m_nPickVertex);
      } else {
        copy = CopyObject(doc, src);
      }
      // RunCreate takes this null, for a single path, as the end of the run.
      if (!copy) return nullptr;
      // ReversePathObject makes a further object, so the first copy is deleted once the reversed
      // one exists. If the reversal fails, the copy is kept in its present direction.
      if (doc.BoundaryTurningAngle(copy) > 0.0) {
        // Closed paths are cut clockwise.
        if (COrvaneBeam* reversed = doc.ReversePathObject(copy)) {
          rout::DeleteObject(doc, copy);
          copy = reversed;
        }
      }
      doc.CopyBeamAttributes(src, copy, 1);
      return copy;
    }
    // With several objects no pick applies, so the source itself is reversed and there is no
    // intermediate copy to delete.
    if (doc.BoundaryTurningAngle(src) > 0.0) {
      if (COrvaneBeam* reversed = doc.ReversePathObject(src)) {
        doc.CopyBeamAttributes(src, reversed, 1);
        return reversed;
      }
    }
    return CopyObject(doc, src);
  }
  // A flash.
  if (!rules.bConvertFlashes) return CopyObject(doc, src);
  const int nLayer = nTarget > 0 ? nTarget : src->m_nLayer;
  if (src->m_nKind == kBeamRoundFlash && rules.nDrillRound != 0) {
    // Aperture slots start at D-code 10, so D-code 12 reads slot 2. A D-code outside the table
    // gives size 0 instead of reading past its end.
    const int slot = src->m_nDcode - 10;
    const double size = slot >= 0 && slot < kApertureSlots ? doc.m_pApertureSize[slot].x : 0.0;
    const int tool = doc.FindOrAddTool(0.0, 0.0, size, 0.0, 0.0, true);
    // A hit needs a tool bound to a D-code. After the message this flash yields nothing, and
    // RunCreate goes on with the next object.
    if (tool <= 0 || doc.m_pDrillTools[tool].m_nDcode == 0) {
      ui::AfxMessageBox("Error While Processing Group Rout", ui::MB_OK);
      return nullptr;
    }
    COrvaneBeam* hit = doc.AddFlashObject(static_cast<int>(src->m_dX), static_cast<int>(src->m_dY),
                                          doc.m_pDrillTools[tool].m_nDcode, nLayer);
    if (!hit) return nullptr;
    hit->m_nNcCode = NcDrillHit;
    *pbHit = true;
    return hit;
  }
  // m_nCurrentAperture holds the D-code itself during the call, and the D-code less 10 after it on
  // both exits.
  doc.m_nCurrentAperture = rules.nDcode;
  doc.m_nCurrentLayer = nLayer;
  // The new outline is picked up as the tail of the object list. Comparing it with the earlier
  // tail shows whether anything was really appended; otherwise an unrelated last object would be
  // taken for the path.
  const COrvaneBeam* before = doc.m_listBeams.GetTail();
  const int made = doc.FlashToRoutOutline(src, rules.nCleanup, rules.nPlungeCenter);
  COrvaneBeam* path = doc.m_listBeams.GetTail();
  if (made == 0 || path == before) {
    doc.m_nCurrentAperture = rules.nDcode - 10;
    return nullptr;
  }
  // The flag marks the first vertex as a lead-in, so that AddLead replaces it and
  // RemoveRoutPathAttributes can strip it.
  if (rules.nPlungeCenter == 1) path->m_nLeadFlags = kLeadIn;
  doc.m_nCurrentAperture = path->m_nDcode - 10;
  doc.m_nCurrentLayer = nLayer;
  return path;
}

// A negative nTool leaves the dialog's tool as it was, which the tool-path variant relies on. An
// empty selection counts as multiple, since only a count of exactly one clears m_bMultiple.
void PresetDialog(NcViewHost& host, const BeamList& selection, int bModify, int nSide, int nTool) {
  ToolPathCamData* dlg = host.PathDialog();
  if (!dlg) return;
  dlg->m_bMultiple = selection.GetCount() != 1 ? 1 : 0;
  dlg->m_bModify = bModify;
  dlg->m_nSide = nSide;
  if (nTool >= 0) dlg->m_nTool = nTool;
}

std::string FormatOffset(double d) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4lf", d);
  return buf;
}

void RunCreate(NcViewState& view, NcViewHost& host, BeamList& selection, bool bToolPaths) {
  COrvaneDoc& doc = view.m_doc;
  if (host.PathDialogWindowExists()) host.DestroyPathDialogWindow();
  view.m_PathList.RemoveAll();
  CreateRules rules;
  int nTool = 0;
  if (bToolPaths) {
    // The tool-path variant retires the whole selection first, so its
    // undo step opens at once.
    rules.bRoutLayers = false;
    rules.bConvertFlashes = false;
    // The stored size is in ten-thousandths, so 150 becomes 0.015 inch.
    rules.dComp = doc.m_nSavedInt2 * 0.0001;
  } else {
    nTool = DefaultRoutTool(doc);
    rules.nDcode = nTool > 0 ? doc.m_pDrillTools[nTool].m_nDcode : 0;
    rules.dComp = nTool > 0 ? doc.m_pDrillTools[nTool].m_dComp / 10000.0 : 0.0;
    // The options are read on every run, so a change to them counts from the next creation on.
    rules.nCleanup = GetProfileInt("RoutOptions", "m_nCleanup", 0);
    rules.nDrillRound = GetProfileInt("RoutOptions", "m_nDrillRound", 1);
    rules.nPlungeCenter = GetProfileInt("RoutOptions", "m_nPlungeCenter", 0);
  }
  WaitCursor wait;
  // The undo step opens once the first object results, so that a run
  // that makes nothing keeps the previous step.
  std::optional<UndoStep> step;
  auto open = [&] {
    if (!step) step.emplace(view, host);
  };
  if (bToolPaths && !selection.IsEmpty()) {
    open();
    step->Retire(selection);
  }
  // Decided once from the whole selection, because it selects the picked start, and whether a
  // failed path ends the run.
  const bool bSingle = selection.GetCount() == 1;
  std::vector<COrvaneBeam*> sources;
  // The loop runs over its own copy of the pointers, so list changes made while paths are created
  // cannot disturb it.
  for (COrvaneBeam* p : selection) sources.push_back(p);
  for (COrvaneBeam* src : sources) {
    if (!src) continue;
    bool bReplace = false;
    int nTarget = 0;
    // A target of 0 means no rout layer could be had; the new object then stays on its source's
    // layer.
    if (rules.bRoutLayers) nTarget = RoutLayerFor(doc, src->m_nLayer, &bReplace);
    bool bHit = false;
    COrvaneBeam* made = MakeFromObject(view, rules, src, bSingle, nTarget, &bHit);
    if (!made) {
      // A single flash that gives nothing does not stop here: the loop ends and the dialog is
      // still shown, with an empty path list.
      if (bSingle && HasVertices(src)) return;  // nothing further; no dialog
      continue;
    }
    open();
    // The source is retired only when it already lies on a rout layer, since the new path takes
    // its place there. Elsewhere the original stays beside the new path. It is retired after the
    // new object has been built from it.
    if (bReplace) step->Retire(src);
    step->Added(made);
    // For an object without vertices m_dX and m_dY are its position, so writing compensation and
    // mark there would move it. Paths alone get them.
    if (!bHit && HasVertices(made)) {
      if (rules.bRoutLayers) doc.SetBeamDcode(made, rules.nDcode);
      made->m_dX = rules.dComp;
      made->m_dY = kRoutMark;
    }
    view.m_PathList.AddTail(made);
    // Copies and reversed paths may still be on the source's layer; a circle or flash built on the
    // target already is left alone.
    if (rules.bRoutLayers) rout::MoveToLayer(doc, made, nTarget);
  }
  ToolPathCamData* dlg = host.PathDialog();
  if (bToolPaths) {
    if (dlg) dlg->m_strOffset = FormatOffset(rules.dComp);
    PresetDialog(host, selection, 0, kToolPathLeft, -1);
  } else {
    PresetDialog(host, selection, 0, kToolPathLeft, nTool);
  }
  host.InvalidateView();
  host.RedrawObjectList(view.m_PathList, kRedrawNormal);
  if (dlg) host.ShowPathDialog();
}

void RunModify(NcViewState& view, NcViewHost& host, BeamList& selection, bool bToolPaths) {
  COrvaneDoc& doc = view.m_doc;
  if (selection.IsEmpty()) return;
  if (host.PathDialogWindowExists()) host.DestroyPathDialogWindow();
  view.m_PathList.RemoveAll();
  WaitCursor wait;
  UndoStep step(view, host);
  // The originals are retired and not deleted, because the copies and the dialog presets below
  // still read them.
  step.Retire(selection);
  for (COrvaneBeam* src : selection) view.m_PathList.AddTail(step.Copy(src));
  const COrvaneBeam* first = selection.GetHead();
  // The first object speaks for the whole selection: its compensation and D-code preset the dialog
  // even when the others differ.
  const double dX = first ? first->m_dX : 0.0;
  if (bToolPaths) {
    if (ToolPathCamData* dlg = host.PathDialog()) dlg->m_strOffset = FormatOffset(std::fabs(dX));
    PresetDialog(host, selection, 1, dX > 0.0 ? kToolPathLeft : kToolPathRight, -1);
  } else {
    // The sign of the compensation is the side: 0.015 is left, -0.015 is right and 0 is none. The
    // tool-path variant above has no none case, so 0 shows as right there.
    const int nSide = dX > 0.0 ? kToolPathLeft : dX == 0.0 ? kToolPathNone : kToolPathRight;
    // D-code 0 marks an unbound tool slot, so it is not searched for and gives tool 0.
    const int nTool = first && first->m_nDcode != 0 ? doc.FindToolForDcode(first->m_nDcode) : 0;
    PresetDialog(host, selection, 1, nSide, nTool);
  }
  if (host.PathDialog()) host.ShowPathDialog();
}

// The edit's paths taken out of the lists for a rebuild: the still-live
// ones (an object another edit has freed is dropped unread).
std::vector<COrvaneBeam*> TakeEditPaths(NcViewState& view) {
  COrvaneDoc& doc = view.m_doc;
  // This must run before the added list is emptied, since membership in that list is what proves a
  // path still belongs to the edit. Afterwards the returned vector is the caller's only hold on
  // the paths, and each one that stays has to go back through AddToEdit.
  rout::KeepEditObjects(doc, view.m_PathList);
  std::vector<COrvaneBeam*> out;
  for (COrvaneBeam* p : view.m_PathList) out.push_back(p);
  view.m_PathList.RemoveAll();
  doc.m_listAdded.RemoveAll();
  view.m_CreatedList.RemoveAll();
  return out;
}

// The three lists are filled together because CancelRoutPathEdit compares the added list with the
// path list before it undoes anything.
void AddToEdit(NcViewState& view, COrvaneBeam* p) {
  view.m_doc.m_listAdded.AddTail(p);
  view.m_CreatedList.AddTail(p);
  view.m_PathList.AddTail(p);
}

void DeleteObjects(COrvaneDoc& doc, const std::vector<COrvaneBeam*>& objects) {
  BeamList list;
  for (COrvaneBeam* p : objects) list.AddTail(p);
  doc.DeleteBeamsFromList(list);
}

void FinishRebuild(NcViewHost& host) {
  host.CancelFunction();
  host.InvalidateView();
}

// Rebuild with a compensation and D-code; dcode < 0 keeps each path's.
void Rebuild(NcViewState& view, NcViewHost& host, double dComp, int nDcode) {
  COrvaneDoc& doc = view.m_doc;
  std::vector<COrvaneBeam*> old = TakeEditPaths(view);
  {
    WaitCursor wait;
    for (COrvaneBeam* p : old) {
      COrvaneBeam* copy = CopyObject(doc, p);
      // A zero m_dY means the path carries no rout attributes, for instance after
      // RemoveRoutPathAttributes, and it is then copied unchanged. Drill hits fail the vertex test
      // and are copied unchanged too.
      if (HasVertices(p) && p->m_dY != 0.0) {
        if (nDcode >= 0) doc.SetBeamDcode(copy, nDcode);
        copy->m_dX = dComp;
        copy->m_dY = kRoutMark;
      }
      AddToEdit(view, copy);
    }
    DeleteObjects(doc, old);
  }
  FinishRebuild(host);
}

// A lead-in or lead-out put on the first path of the edit.
void AddLead(NcViewState& view, NcViewHost& host, bool bLeadIn) {
  COrvaneDoc& doc = view.m_doc;
  ToolPathCamData* dlg = host.PathDialog();
  if (!dlg || !host.PathDialogWindowExists()) return;
  // The list is purged before its head is read, so a path that another edit freed is never
  // dereferenced.
  rout::KeepEditObjects(doc, view.m_PathList);
  COrvaneBeam* path = view.m_PathList.GetHead();
  // Leaving here, before TakeEditPaths, keeps the edit's lists as they were.
  if (!HasVertices(path) || path->m_nVertices < 2) return;
  std::vector<COrvaneBeam*> rest = TakeEditPaths(view);
  WaitCursor wait;
  const ImportVertex* v = path->m_pVertices;
  const int n = path->m_nVertices;
  const int flags = path->m_nLeadFlags;
  if (bLeadIn) {
    doc.PushVertex(static_cast<int>(dlg->m_dPlungeX), static_cast<int>(dlg->m_dPlungeY), 0, 0.0, 0);
    // An existing lead-in is skipped, so a second plunge pick replaces the first instead of adding
    // another vertex before it.
    const int from = flags == kLeadIn || flags == kLeadBoth ? 1 : 0;
    for (int i = from; i < n; ++i) AppendVertex(doc, v[i]);
  } else {
    doc.PushVertex(static_cast<int>(v[0].m_dX), static_cast<int>(v[0].m_dY), 0, v[0].m_dBulge, v[0].m_nArcFlag);
    // PushVertex takes whole coordinates; storing the vertex again restores its fraction, so
    // 1000.5 does not stay 1000.
    doc.m_pEditBuffer[0] = v[0];
    // An existing lead-out is left out in the same way: with 5 vertices, 0 to 3 are kept and the
    // old retract point 4 is dropped.
    const int last = flags == kLeadOut || flags == kLeadBoth ? n - 2 : n - 1;
    for (int i = 1; i <= last; ++i) AppendVertex(doc, v[i]);
    const int k = doc.m_nBufferCount - 1;
    // An end vertex flagged 2 is repeated with bulge 0 and flag 0, so that the retract move starts
    // from a plain vertex at the same place.
    if (k >= 0 && doc.m_pEditBuffer && doc.m_pEditBuffer[k].m_nArcFlag == 2) {
      const ImportVertex end = doc.m_pEditBuffer[k];
      AppendVertex(doc, end.m_dX, end.m_dY, 0.0, 0);
    }
    AppendVertex(doc, static_cast<double>(static_cast<int>(dlg->m_dRetractX)),
                 static_cast<double>(static_cast<int>(dlg->m_dRetractY)), 0.0, 0);
  }
  COrvaneBeam* made = doc.CommitEditBuffer(path->m_nDcode, path->m_nLayer);
  if (!made) {
    // The layer took nothing (locked): the path stays in the edit.
    for (COrvaneBeam* p : rest) AddToEdit(view, p);
    FinishRebuild(host);
    return;
  }
  // CommitEditBuffer receives only the D-code and layer, so compensation, mark and lead flags are
  // carried over by hand.
  made->m_dX = path->m_dX;
  made->m_dY = path->m_dY;
  made->m_nLeadFlags = bLeadIn ? LeadFlagsWithLeadIn(flags) : LeadFlagsWithLeadOut(flags);
  AddToEdit(view, made);
  // The old path goes last because v points into its vertices.
  rout::DeleteObject(doc, path);
  FinishRebuild(host);
}

}  // namespace

int DefaultRoutTool(const COrvaneDoc& doc) {
  for (int i = 1; i < kDrillToolCount; ++i)
    if (doc.m_pDrillTools[i].m_nDcode != 0) return i;
  return 0;
}

// Callers must use the returned index and not assume the source layer: 0 means no rout layer, and
// *pbReplace is true only when the source's own layer is returned.
int RoutLayerFor(COrvaneDoc& doc, int nSourceLayer, bool* pbReplace) {
  *pbReplace = false;
  if (nSourceLayer < 0 || nSourceLayer > kMaxLayer) return 0;
  const std::string source = doc.m_astrLayerName[static_cast<size_t>(nSourceLayer)];
  if (source.find(kRoutLayerMark) != std::string::npos) {
    *pbReplace = true;
    return nSourceLayer;
  }
  const std::string name = doc.SplitFileName(source, 0) + kRoutLayerMark;
  // The current layer is remembered so that a failed add can put it back. On success it stays as
  // FindOrAddLayer leaves it.
  const int nCurrent = doc.m_nCurrentLayer;
  const int layer = doc.FindOrAddLayer(name, true);
  if (layer <= 0) {
    doc.m_nCurrentLayer = nCurrent;
    return 0;
  }
  // The type is written for a layer that was found as well as for one just added.
  doc.m_astrLayerType[static_cast<size_t>(layer)] = kRoutLayerType;
  return layer;
}

void CreateRoutPaths(NcViewState& view, NcViewHost& host, BeamList& selection) {
  RunCreate(view, host, selection, false);
}

void CreateToolPaths(NcViewState& view, NcViewHost& host, BeamList& selection) {
  RunCreate(view, host, selection, true);
}

void ModifyRoutPaths(NcViewState& view, NcViewHost& host, BeamList& selection) {
  RunModify(view, host, selection, false);
}

void ModifyToolPaths(NcViewState& view, NcViewHost& host, BeamList& selection) {
  RunModify(view, host, selection, true);
}

void ApplyRoutPathSettings(NcViewState& view, NcViewHost& host) {
  ToolPathCamData* dlg = host.PathDialog();
  if (!dlg || !host.PathDialogWindowExists()) return;
  COrvaneDoc& doc = view.m_doc;
  // A tool number outside the table falls back to slot 0 instead of indexing past it.
  const int nTool = dlg->m_nTool >= 0 && dlg->m_nTool < kDrillToolCount ? dlg->m_nTool : 0;
  const DrillTool& tool = doc.m_pDrillTools[nTool];
  double dComp = tool.m_dComp / 10000.0;
  // The tool's compensation becomes signed inches: 313 on the right side gives -0.0313, and no
  // side gives 0 whatever the tool holds.
  if (dlg->m_nSide == kToolPathRight) dComp = -dComp;
  if (dlg->m_nSide == kToolPathNone) dComp = 0.0;
  Rebuild(view, host, dComp, tool.m_nDcode);
}

void ApplyRoutPathCompensationText(NcViewState& view, NcViewHost& host) {
  ToolPathCamData* dlg = host.PathDialog();
  if (!dlg || !host.PathDialogWindowExists()) return;
  // Text that holds no number reads as 0, and text such as inf or nan is turned into 0 by the next
  // line.
  double dComp = std::atof(dlg->m_strOffset.c_str());
  if (!std::isfinite(dComp)) dComp = 0.0;
  // The right side forces a negative value, so 0.02 and -0.02 both give -0.02. For the other sides
  // the typed sign is kept. The -1 passed on leaves each path's D-code alone.
  if (dlg->m_nSide == kToolPathRight) dComp = -std::fabs(dComp);
  Rebuild(view, host, dComp, -1);
}

void AddRoutLeadIn(NcViewState& view, NcViewHost& host) { AddLead(view, host, true); }

void AddRoutLeadOut(NcViewState& view, NcViewHost& host) { AddLead(view, host, false); }

void ToggleRoutDirection(NcViewState& view, NcViewHost& host) {
  if (!host.PathDialog() || !host.PathDialogWindowExists()) return;
  COrvaneDoc& doc = view.m_doc;
  std::vector<COrvaneBeam*> old = TakeEditPaths(view);
  {
    WaitCursor wait;
    for (COrvaneBeam* p : old) {
      COrvaneBeam* made = nullptr;
      if (HasVertices(p)) {
        made = doc.ReversePathObject(p);
        if (made) {
          // The attributes are copied first, because ReverseRoutAttributes then works on the
          // values the new path has received.
          doc.CopyBeamAttributes(p, made, 1);
          ReverseRoutAttributes(*made);
        }
      }
      // An object without vertices, or one whose reversal failed, is copied instead, so the edit
      // keeps all its objects and every old one can be deleted below.
      if (!made) made = CopyObject(doc, p);
      AddToEdit(view, made);
    }
    DeleteObjects(doc, old);
  }
  FinishRebuild(host);
}

void RemoveRoutPathAttributes(NcViewState& view, NcViewHost& host) {
  if (!host.PathDialog() || !host.PathDialogWindowExists()) return;
  COrvaneDoc& doc = view.m_doc;
  std::vector<COrvaneBeam*> old = TakeEditPaths(view);
  // Unlike the other workers, this one keeps an unchanged path as the same object, so only those
  // actually replaced are collected for deletion.
  std::vector<COrvaneBeam*> replaced;
  {
    WaitCursor wait;
    for (COrvaneBeam* p : old) {
      COrvaneBeam* cur = p;
      // More than two vertices are required so that a path is left once a lead vertex is gone.
      if (HasVertices(cur) && cur->m_nVertices > 2) {
        const int flags = cur->m_nLeadFlags;
        if (flags & kLeadIn) {
          const double pt[2] = {cur->m_pVertices[0].m_dX / 1000.0, cur->m_pVertices[0].m_dY / 1000.0};
          int seg[2] = {0, 1};
          if (COrvaneBeam* r = doc.EditPathVertex(cur, 1, pt, seg)) {
            // Only intermediate objects are queued here; p itself is queued once, further down.
            // With both leads replaced, the list receives the first result and then p.
            if (cur != p) replaced.push_back(cur);
            cur = r;
          }
        }
        // The count is tested again because the lead-in step may have shortened the path: one left
        // with 2 vertices keeps its lead-out.
        if ((flags & kLeadOut) && cur->m_nVertices > 2) {
          const int n = cur->m_nVertices;
          const double pt[2] = {cur->m_pVertices[n - 1].m_dX / 1000.0, cur->m_pVertices[n - 1].m_dY / 1000.0};
          int seg[2] = {n - 2, n - 1};
          if (COrvaneBeam* r = doc.EditPathVertex(cur, 1, pt, seg)) {
            if (cur != p) replaced.push_back(cur);
            cur = r;
          }
        }
      }
      if (cur != p) {
        // Copied from the original p, not from an intermediate object, and before the clearing
        // below so that the copy cannot bring the old values back.
        doc.CopyBeamAttributes(p, cur, 0);
        replaced.push_back(p);
      }
      cur->m_dX = 0.0;
      cur->m_dY = 0.0;
      cur->m_nLeadFlags = kLeadNone;
      AddToEdit(view, cur);
    }
    DeleteObjects(doc, replaced);
  }
  FinishRebuild(host);
}

void CancelRoutPathEdit(NcViewState& view, NcViewHost& host) {
  if (!host.PathDialog() || !host.PathDialogWindowExists()) return;
  COrvaneDoc& doc = view.m_doc;
  // Undo only while the step is still the edit's own: the added list
  // names exactly the edit's paths.  After another edit it would undo
  // that one instead.
  bool bOwn = doc.m_nUndoState == 1 && doc.m_listAdded.GetCount() == view.m_PathList.GetCount();
  // Equal counts alone would not do, as another edit may have added just as many objects. The loop
  // compares pointers only, so a freed path is not read.
  if (bOwn)
    for (COrvaneBeam* p : view.m_PathList)
      if (!doc.m_listAdded.Contains(p)) bOwn = false;
  if (bOwn) host.EditUndo();
  // Both lists are emptied even when no undo was made, so no later command picks up the ended
  // edit's paths.
  view.m_PathList.RemoveAll();
  view.m_SelectList.RemoveAll();
}

void EndRoutPathEdit(NcViewState& view, NcViewHost& host) {
  view.m_PathList.RemoveAll();
  if (host.PathDialogWindowExists()) host.HidePathDialog();
}

void OnRoutOptions() {
  CToolPathOptions dlg;
  dlg.DoModal();
}

}  // namespace vorplex
