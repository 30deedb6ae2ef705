// Object snap: the finders of the snap modes and the snap commands.
#include "platform/profile.h"
#include "view/orvaneview.h"

namespace vorplex {

namespace {
// Replaces the cursor position with an exact point of an object near it, and switches the snap and
// ortho modes. SnapByMode chooses a finder by the document's m_nSnap; the finder picks with
// FindObjectAt, reads m_nPickVertex and leaves its point in g_dResultX and g_dResultY. FinishSnap
// reads those globals, so nothing that changes them may come in between. It draws a marker for a
// preview and otherwise moves the cursor. Finders return 1 for a point and 0 for none; modes 0 and
// 1 have no finder.
enum SnapCommandId : int {
  ID_SNAP_OFF = 32882,
  ID_SNAP_GRID = 32883,
  ID_SNAP_OBJECT = 32884,
  ID_SNAP_TOGGLE = 32963,
  ID_ORTHO_TOGGLE = 32906,
};

bool IsArcPoint(const COrvaneBeam* p, int v) {
  // Tests the range and the pointer itself, so callers may pass a number such as v - 1 unchecked.
  return v >= 0 && v < p->m_nVertices && p->m_pVertices && p->m_pVertices[v].m_nArcFlag == 1;
}
}  // namespace

int COrvaneView::FinishSnap(int bPreview, bool bFound) {
  // Without a point the cursor stays where it is, and a preview draws nothing.
  if (!bFound) {
    if (!bPreview) DrawBlip(m_ptCursor.x, m_ptCursor.y);
    return 0;
  }
  // Results are in thousandths of a world unit: 12500 becomes 12.5.
  const double x = g_dResultX * 0.001, y = g_dResultY * 0.001;
  const CPoint pt = WorldToDevice(x, y);
  if (bPreview) {
    DrawSnapMarker(0, pt.x, pt.y);
    return 1;
  }
  DrawBlip(pt.x, pt.y);
  // The device and world forms of the cursor are set together, so that they name the same point.
  m_ptCursor = pt;
  m_dCursorX = x;
  m_dCursorY = y;
  UpdateStatusBar(1);
  return 1;
}

int COrvaneView::SnapAutoCenterEnd(int bPreview) {
  const COrvaneBeam* p = FindObjectAt(FuzzyPickType(), 0);
  if (!p) return FinishSnap(bPreview, false);
  if (p->IsFlash()) {
    g_dResultX = p->m_dX;
    g_dResultY = p->m_dY;
    return FinishSnap(bPreview, true);
  }
  const int v = m_nPickVertex[0];
  // The segment belongs to an arc only if both its ends are arc points. The centre is then worked
  // out from the two ends of the whole arc, not of this one segment, with the bulge stored at v.
  if (v > 0 && IsArcPoint(p, v) && IsArcPoint(p, v - 1)) {
    const int s = m_pDocument->FindArcStart(p, v), e = m_pDocument->FindArcEnd(p, v);
    const ImportVertex& a = p->m_pVertices[s];
    const ImportVertex& b = p->m_pVertices[e];
    m_pDocument->ArcCenterFromBulge(DPoint(a.m_dX, a.m_dY), DPoint(b.m_dX, b.m_dY), p->m_pVertices[v].m_dBulge);
    return FinishSnap(bPreview, true);
  }
  // The pick counted in m_aPoints, while m_pVertices is read here, so the number is checked
  // against m_nVertices first.
  if (v < 0 || v >= p->m_nVertices) return FinishSnap(bPreview, false);
  g_dResultX = p->m_pVertices[v].m_dX;
  g_dResultY = p->m_pVertices[v].m_dY;
  return FinishSnap(bPreview, true);
}

int COrvaneView::SnapCenter(int bPreview) {
  const COrvaneBeam* p = FindObjectAt(FuzzyPickType(), 0);
  // The null test comes first, so a missed pick asks the document nothing and ends as "no point".
  return FinishSnap(bPreview, p && m_pDocument->GetArcCenterPoint(p, m_nPickVertex[0]));
}

int COrvaneView::SnapEnd(int bPreview) {
  const COrvaneBeam* p = FindObjectAt(FuzzyPickType(), 1);
  return FinishSnap(bPreview,
                    p && m_pDocument->GetNearestEndPoint(p, m_nPickVertex[0], DPoint(m_dCursorX, m_dCursorY)));
}

int COrvaneView::SnapMid(int bPreview) {
  // Type 4 picks by segment and not by vertex, so both entries of m_nPickVertex describe the
  // segment near the cursor.
  const COrvaneBeam* p = FindObjectAt(4, 1);
  return FinishSnap(bPreview, p && m_pDocument->GetMidPoint(p, m_nPickVertex[0], m_nPickVertex[1]));
}

int COrvaneView::SnapObjectCenter(int bPreview) {
  const COrvaneBeam* p = FindObjectAt(0, 1);
  return FinishSnap(bPreview, p && m_pDocument->GetObjectCenterPoint(p));
}

int COrvaneView::SnapQuadrant(int bPreview) {
  const COrvaneBeam* p = FindObjectAt(0, 0);
  return FinishSnap(bPreview,
                    p && m_pDocument->GetQuadrantPoint(p, m_nPickVertex[0], DPoint(m_dCursorX, m_dCursorY)));
}

int COrvaneView::SnapIntersection(int bPreview) {
  const COrvaneBeam* a = FindObjectAt(0, 1);
  if (!a) return FinishSnap(bPreview, false);
  // Copied now because the second pick overwrites m_nPickVertex.
  const int a0 = m_nPickVertex[0], a1 = m_nPickVertex[1];
  // The second pick at the same point carries on after the first.
  const COrvaneBeam* b = FindObjectAt(0, 1);
  // The second search can come round to the same object, which gives no pair to intersect.
  if (!b || b == a) return FinishSnap(bPreview, false);
  return FinishSnap(bPreview, m_pDocument->GetIntersectionPoint(a, b, a0, a1, m_nPickVertex[0], m_nPickVertex[1],
                                                                DPoint(m_dCursorX, m_dCursorY)));
}

int COrvaneView::SnapEdge(int bPreview) {
  const COrvaneBeam* p = FindObjectAt(4, 0);
  return FinishSnap(bPreview, p && m_pDocument->GetEdgePoint(p, m_nPickVertex[0], m_nPickVertex[1],
                                                             DPoint(m_dCursorX, m_dCursorY)));
}

int COrvaneView::SnapCenterLine(int bPreview) {
  const COrvaneBeam* p = FindObjectAt(4, 0);
  return FinishSnap(bPreview, p && m_pDocument->GetCenterLinePoint(p, m_nPickVertex[0], m_nPickVertex[1],
                                                                   DPoint(m_dCursorX, m_dCursorY)));
}

int COrvaneView::SnapTextInsert(int bPreview) {
  const COrvaneBeam* p = FindObjectAt(4, 1);
  // The insertion point is the first vertex of the group's head, so an object outside a group has
  // none.
  const COrvaneBeam* head = p && p->m_nGroup != kGroupNone ? m_pDocument->GetGroupHead(p) : nullptr;
  if (!head || head->m_nVertices < 1 || !head->m_pVertices) return FinishSnap(bPreview, false);
  g_dResultX = head->m_pVertices[0].m_dX;
  g_dResultY = head->m_pVertices[0].m_dY;
  return FinishSnap(bPreview, true);
}

int COrvaneView::SnapByMode(int bPreview) {
  switch (m_pDocument ? m_pDocument->m_nSnap : 0) {
    case 2: return SnapAutoCenterEnd(bPreview);
    case 3: return SnapCenter(bPreview);
    case 4: return SnapCenterLine(bPreview);
    case 5: return SnapEdge(bPreview);
    case 6: return SnapEnd(bPreview);
    case 7: return SnapIntersection(bPreview);
    case 8: return SnapMid(bPreview);
    case 9: return SnapObjectCenter(bPreview);
    case 10: return SnapQuadrant(bPreview);
    case 11: return SnapTextInsert(bPreview);
    default: return 0;
  }
}

void COrvaneView::OnSnapToggle() {
  COrvaneDoc& doc = *m_pDocument;
  // The mode being switched off is saved in the profile and comes back on the next toggle: 6 goes
  // to 0 and then to 6 again. With nothing saved, mode 1 is set.
  if (doc.m_nSnap != 0) {
    WriteProfileInt("DrawSettings", "OldGrid", doc.m_nSnap);
    doc.m_nSnap = 0;
  } else {
    doc.m_nSnap = GetProfileInt("DrawSettings", "OldGrid", 1);
  }
  // The cursor shows the new mode at once, without waiting for a move.
  OnSetCursor();
  UpdateStatusBar(0);
}

void COrvaneView::RegisterSnapCommands() {
  OnCommand(ID_SNAP_OFF, [this] { m_pDocument->m_nSnap = 0; });
  OnCommand(ID_SNAP_GRID, [this] { m_pDocument->m_nSnap = 1; });
  OnCommand(ID_SNAP_OBJECT, [this] { m_pDocument->m_nSnap = 2; });
  OnCommand(ID_SNAP_TOGGLE, [this] { OnSnapToggle(); });
  OnCommand(ID_ORTHO_TOGGLE, [this] { m_nOrtho = m_nOrtho ? 0 : 1; });
}

}  // namespace vorplex
