// The Explode workers: step-and-repeat images into real objects, paths
// into one object per segment, text into plain outlines and custom flashes
// into their primitives, and the two-point tracks the silkscreen trim
// works on.
#include <string>
#include <vector>

#include "dialogs/progressdlg.h"
#include "document/orvanedoc.h"
#include "document/steprepeat.h"
#include "platform/format.h"
#include "platform/ui/waitcursor.h"
#include "view/orvaneview.h"

namespace vorplex {

namespace {

// The "Round" aperture of 0.001 inch in the document's units: its slot, or
// -1 when the table has no room.
int ThousandthRound(COrvaneDoc& doc) {
  const double size = doc.m_nUnits == 1 ? 0.0254 : 0.001;
  return doc.FindOrAddAperture(true, 0, "Round", size, size, 0);
}

bool IsPolygonKind(const COrvaneBeam* p) { return p->m_nKind == kBeamPolygon || p->m_nKind == kBeamVoid; }

}  // namespace

void COrvaneView::ExplodeStepRepeat(BeamList& list) {
  if (!m_pDocument || list.IsEmpty()) return;
  COrvaneDoc& doc = *m_pDocument;
  const int def = list.GetHead()->m_nStepRepeat;
  // A definition that does not read as its five numbers makes no copies:
  // then the block stays and so does the last step.
  if (def <= 0 || !StepRepeatAt(doc.m_astrStepRepeat, def)) {
    RedrawObjectList(list, kRedrawNormal);
    return;
  }
  {
    ui::WaitCursor wait;
    BeginEdit(BeamList(), false);
    BeamList copies;
    doc.ExpandStepRepeat(def, 0, true, copies);
    RefreshStepRepeatPreviews();
  }
  Invalidate();
}

void COrvaneView::ExplodePolylines(BeamList& list) {
  if (!m_pDocument) return;
  COrvaneDoc& doc = *m_pDocument;
  RedrawObjectList(list, kRedrawErase);
  {
    ui::WaitCursor wait;
    BeginEdit(BeamList(), false);
    for (COrvaneBeam* p : list) {
      if (p->m_nVertices < 2 || !RetireObject(p)) continue;
      doc.ExplodePolyline(p);
    }
    for (COrvaneBeam* p : doc.m_listAdded) m_CreatedList.AddTail(p);
  }
  RedrawObjectList(doc.m_listAdded, kRedrawNormal);
}

void COrvaneView::ExplodeText(BeamList& list) {
  if (!m_pDocument) return;
  COrvaneDoc& doc = *m_pDocument;
  BeginEdit(list, true);
  BeamList made;
  {
    ui::WaitCursor wait;
    // The heads are not made again: the text loses its anchor and record.
    for (COrvaneBeam* src : list) {
      if (src->m_nGroup != kGroupMember) continue;
      COrvaneBeam* p = AddCopy(src, 0.0, 0.0, &made, true);
      p->m_nGroup = kGroupNone;
      p->m_strAttr = std::string();
      doc.CopyBeamAttributes(src, p, 0);
    }
  }
  RedrawObjectList(made, kRedrawNormal);
}

void COrvaneView::ExplodeCustomApertures(BeamList& list) {
  if (!m_pDocument) return;
  COrvaneDoc& doc = *m_pDocument;
  {
    ui::WaitCursor wait;
    BeginEdit(list, false);
    CProgressDlg progress;
    progress.m_nTotal = list.GetCount();
    progress.m_strMessage = "Exploding Custom Apertures...";
    progress.Create(nullptr);
    for (COrvaneBeam* p : list) {
      doc.ExplodeCustomFlash(p);
      progress.StepProgress();
    }
    progress.DestroyWindow();
  }
  Invalidate();
}

void COrvaneView::ExplodeToLineSegments(const BeamList& list) {
  if (!m_pDocument) return;
  COrvaneDoc& doc = *m_pDocument;
  int round = -2;  // not looked up yet
  for (COrvaneBeam* p : list) {
    if (p->m_nVertices < 1 || !p->m_pVertices) continue;
    if (!RetireObject(p)) continue;
    int dcode = p->m_nDcode;
    if (IsPolygonKind(p)) {
      if (round == -2) round = ThousandthRound(doc);
      // With a full aperture table the tracks keep the polygon's D-code.
      if (round >= 0) dcode = round + 10;
    }
    const ImportVertex* v = p->m_pVertices;
    for (int i = 0; i + 1 < p->m_nVertices; ++i) {
      if (doc.NearlyEqual(v[i].m_dX, v[i + 1].m_dX, 100.0) && doc.NearlyEqual(v[i].m_dY, v[i + 1].m_dY, 100.0))
        continue;
      COrvaneBeam* s = doc.AddSegmentObject(DPoint(v[i]), DPoint(v[i + 1]), dcode, p->m_nLayer);
      if (!s) continue;  // a locked layer
      doc.CopyBeamAttributes(p, s, 0);
      doc.m_listAdded.AddTail(s);
    }
  }
}

}  // namespace vorplex
