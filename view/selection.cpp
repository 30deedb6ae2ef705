// Selection: single picks, windows, keys and groups, Previous Selection
// and the selection commands.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/ui/uihost.h"
#include "view/orvaneview.h"
#include "view/selection.h"

namespace vorplex {

namespace {

// Finds objects by cursor, window, key or group and moves them between the candidate list and the
// selection. m_nSelectMode gives the direction: 1 takes objects out of m_SelectList, and 0 takes
// them into it. FindObjectAt moves nothing; it leaves the object, the place to go on from and the
// picked segment's ends in members, so that a second call at the same point can reach the next
// object. SelectInWindow and MoveMatching repaint only what leaves the selection, so highlighting
// what joins it falls to the caller. The commands registered at the end set the mode, kind and
// filters that these searches read.
bool LayerShown(const COrvaneDoc& doc, int l) {
  return l >= 1 && l <= kMaxLayer && doc.m_anLayerHidden[static_cast<size_t>(l)] == 0;
}

// Takes doubles so that a centre such as 10.5 is compared without rounding; points on the edges
// count as inside.
bool PointInBox(double x, double y, const CRect& box) {
  return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
}

enum SelectionCommandId : int {
  ID_SELECT_ADD = 32875,
  ID_SELECT_ADD_TOOL = 33090,
  ID_SELECT_REMOVE = 32876,
  ID_SELECT_WINDOW = 32871,
  ID_SELECT_CROSSING = 32872,
  ID_SELECT_DISPLAY = 32874,
  ID_SELECT_ALL = 32873,
  ID_SELECT_FLASH = 33089,
  ID_SELECT_DRAWS = 33087,
  ID_SELECT_PREVIOUS = 32958,
  ID_SELECT_FILTER = 32877,
};

// The getter and setter below share this one pointer. It is null until a dialog is set, and
// nothing here deletes it.
SelectFilterDialog*& SelectFilterHook() {
  static SelectFilterDialog* p = nullptr;
  return p;
}

bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Keeps a text once, ignoring case: with "Top" in the list, "TOP" adds nothing, and the first
// spelling keeps its place.
void Remember(std::vector<std::string>& history, const std::string& text) {
  if (text.empty()) return;
  for (const std::string& h : history)
    if (SameText(h, text)) return;
  history.push_back(text);
}

}  // namespace

int COrvaneView::PickTolerance() const {
  // The tolerance grows with the scale ratio but is never below 5. A ratio of 4 gives 20 normally,
  // and 2 raised to 5 in fine mode; fine mode passes the minimum only from a ratio of 12.
  if (m_nScaleDen == 0) return 5;
  const double ratio = static_cast<double>(m_nScaleNum) / m_nScaleDen;
  const int t = static_cast<int>(ratio * (m_bFineMode ? 0.5 : 5.0));
  return t < 5 ? 5 : t;
}

// nKind 1 leaves flashes out, 2 leaves paths out and 3 asks for a non-zero m_nStepRepeat. nType 1
// accepts only objects of the list that the select mode takes from, and 1 and 5 obey
// m_nSelectKind. For paths, nType 3 looks at vertices only and 4 at segments only. Flashes are
// tried before paths, whatever their order in the list.
COrvaneBeam* COrvaneView::FindObjectAt(int nType, int nKind) {
  if (!m_pDocument) return nullptr;
  COrvaneDoc& doc = *m_pDocument;
  const int px = static_cast<int>(m_dCursorX), py = static_cast<int>(m_dCursorY);
  const int t = PickTolerance();
  const CRect box(px - t, py - t, px + t, py + t);
  std::vector<COrvaneBeam*> hits;  // objects whose rectangle meets the box, list order
  doc.m_beamIndex.Query(box, &hits);

  // Where the search starts: after the last pick when the cursor has not
  // moved since.
  std::vector<COrvaneBeam*> fromResume;
  bool resumed = false, resumeOnPath = false;
  // The stored position is that of the object after the last pick. It is null after a failed
  // search or a pick of the list's last object, and then the search starts from the top again.
  if (m_ptLastPick == m_ptCursor && m_posPickCycle) {
    const COrvaneBeam* at = doc.m_listBeams.GetAt(m_posPickCycle);
    resumed = true;
    // The next object decides which pass goes on. If it is a path, the flash pass is skipped and
    // the path pass takes only the rest; otherwise the flash pass takes the rest and paths are
    // searched from the start.
    resumeOnPath = at && at->IsPath();
    auto it = m_pPickObject ? std::find(hits.begin(), hits.end(), m_pPickObject) : hits.end();
    if (it != hits.end()) {
      fromResume.assign(it + 1, hits.end());
    } else if (at) {
      // The last pick is no longer under the box (the view moved under a
      // still cursor, or the object went): on from the object after it,
      // which are the hits not before that one in the list.
      for (COrvaneBeam* p : hits)
        if (!doc.m_beamIndex.ListOrderBefore(p, at)) fromResume.push_back(p);
    }
  }
  // Cleared before the search, so that a search without a hit leaves no place to resume from.
  m_posPickCycle = nullptr;
  m_bPickFound = 0;
  m_ptLastPick = m_ptCursor;

  // Records the pick and returns it, or returns null for an object outside the wanted list, in
  // which case the loops go on to the next hit.
  auto accept = [&](COrvaneBeam* p) -> COrvaneBeam* {
    if (nType == 1) {
      const BeamList& from = m_nSelectMode == 1 ? m_SelectList : m_CandidateList;
      if (!from.Contains(p)) return nullptr;
    }
    POSITION pos = doc.m_listBeams.Find(p);
    if (pos) doc.m_listBeams.GetNext(pos);
    m_posPickCycle = pos;
    m_pPickObject = p;
    m_bPickFound = 1;
    return p;
  };
  auto kindPasses = [&](const COrvaneBeam* p) { return nKind != 3 || p->m_nStepRepeat != 0; };
  const bool honourSwitch = nType == 1 || nType == 5;

  // Flashes: the centre of the rectangle must lie in the box.
  if (nKind != 1 && !resumeOnPath) {
    for (COrvaneBeam* p : resumed ? fromResume : hits) {
      if (!LayerShown(doc, p->m_nLayer) || p->IsPath() || !kindPasses(p)) continue;
      if (honourSwitch && m_nSelectKind == 2) continue;
      const CRect r = Normalised(p->m_rect);
      if (!RectsMeet(r, box)) continue;
      if (!PointInBox((r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0, box)) continue;
      if (COrvaneBeam* got = accept(p)) return got;
    }
  }
  if (nKind == 2) return nullptr;

  // Paths: a vertex in the box, else a segment within t of the point.
  const DPoint q(m_dCursorX, m_dCursorY);
  for (COrvaneBeam* p : resumeOnPath ? fromResume : hits) {
    if (!LayerShown(doc, p->m_nLayer) || !p->IsPath() || !kindPasses(p)) continue;
    if (honourSwitch && m_nSelectKind == 1) continue;
    // The rectangle is the cheap test; the drawn region then rules out paths whose rectangle meets
    // the box while their strokes do not.
    if (!RectsMeet(Normalised(p->m_rect), box) || !DrawnRegionMeetsRect(doc, *p, box)) continue;
    const int n = p->m_aPoints.GetSize();
    const CPoint* pt = p->m_aPoints.data();
    // k becomes the second end of the picked segment, v + 1 for a hit on vertex v or on the
    // segment from v to v + 1. It stays -1 while nothing is found.
    int k = -1;
    if (nType != 4)
      for (int v = 0; v < n && k < 0; ++v)
        if (PointInBox(pt[v].x, pt[v].y, box)) k = v + 1;
    if (k < 0 && nType != 3) {
      for (int v = 0; v + 1 < n && k < 0; ++v) {
        // Equal neighbours give a segment without direction, on which no perpendicular can be
        // dropped.
        if (pt[v] == pt[v + 1]) continue;
        CRect seg = Normalised(CRect(pt[v].x, pt[v].y, pt[v + 1].x, pt[v + 1].y));
        seg.InflateRect(t, t);
        if (!RectsMeet(seg, box)) continue;
        if (!doc.PerpendicularFoot(DPoint(pt[v].x, pt[v].y), DPoint(pt[v + 1].x, pt[v + 1].y), q)) continue;
        if (g_dResultDist <= t) k = v + 1;
      }
    }
    if (k < 0) continue;
    // A hit on the last vertex has no segment after it, so the one before is used: with n = 4 and
    // v = 3, k goes from 4 to 3. A path of one point ends at k = 0 and leaves m_nPickVertex as it
    // was.
    if (k == n) --k;
    if (k > 0) {
      const double d0 = std::hypot(pt[k - 1].x - q.x, pt[k - 1].y - q.y);
      const double d1 = std::hypot(pt[k].x - q.x, pt[k].y - q.y);
      // The end nearer the cursor goes first. The snap finders use entry 0 as the picked vertex
      // and both entries as the picked segment.
      m_nPickVertex[0] = d0 < d1 ? k - 1 : k;
      m_nPickVertex[1] = d0 < d1 ? k : k - 1;
    }
    if (COrvaneBeam* got = accept(p)) return got;
  }
  return nullptr;
}

// Modes 0 and 1 use the dragged band, 2 the visible client area and any other a fixed large
// square. For a single object, mode 0 demands that it lie within the window, while the others also
// take objects that only meet it. The return value is the size of the selection, not the number
// moved.
int COrvaneView::SelectInWindow(int nMode, const std::string& strDcodeFilter, const std::string& strLayerFilter) {
  ui::Host().BeginWaitCursor();
  const bool remove = m_nSelectMode == 1;
  BeamList& origin = remove ? m_SelectList : m_CandidateList;
  BeamList& target = remove ? m_CandidateList : m_SelectList;

  CRect w;
  if (nMode == 0 || nMode == 1) {
    w = m_rcSelectBand;
  } else if (nMode == 2) {
    // DeviceToWorld leaves its result in m_dWorldX and m_dWorldY, so the old values are saved here
    // and put back after both corners are converted.
    const double sx = m_dWorldX, sy = m_dWorldY;
    const CRect client = GetClientRect();
    DeviceToWorld(client.left, client.top);
    const double x0 = m_dWorldX, y0 = m_dWorldY;
    DeviceToWorld(client.right, client.bottom);
    w = CRect(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(m_dWorldX), static_cast<int>(m_dWorldY));
    m_dWorldX = sx;
    m_dWorldY = sy;
  } else {
    w = CRect(-32500, -32500, 32500, 32500);
  }
  // A band may be dragged in any direction, and the rectangle tests below need left <= right and
  // top <= bottom.
  w.NormalizeRect();
  // The filter texts become tables of flags by D-code and by layer, so that testing an object is a
  // plain lookup.
  ParseSelectFilter(strDcodeFilter, m_aDcodeFilter.data(), static_cast<int>(m_aDcodeFilter.size()));
  ParseSelectFilter(strLayerFilter, m_aLayerFilter.data(), static_cast<int>(m_aLayerFilter.size()));

  COrvaneDoc& doc = *m_pDocument;
  auto filtersPass = [&](const COrvaneBeam* p) {
    const int l = p->m_nLayer, d = p->m_nDcode;
    // Must come first: it limits l to 1..kMaxLayer, and the last line uses l as an index without a
    // further check.
    if (!LayerShown(doc, l)) return false;
    if (m_nSelectKind == 1 && p->m_nVertices >= 2) return false;
    if (m_nSelectKind == 2 && p->m_nVertices <= 1) return false;
    if (d < 0 || d >= static_cast<int>(m_aDcodeFilter.size()) || !m_aDcodeFilter[static_cast<size_t>(d)]) return false;
    return m_aLayerFilter[static_cast<size_t>(l)] != 0;
  };
  // Whether the window takes an object, or a group head with its members.
  BeamList group;
  auto takes = [&](COrvaneBeam* p, const std::vector<COrvaneBeam*>& members) {
    if (!filtersPass(p)) return false;
    if (p->m_nGroup == kGroupHead) {
      group.RemoveAll();
      group.AddTail(p);
      // A group is judged by the extents of the head and its members together. Only the head went
      // through the filters, so a member's layer or D-code does not hold the group back.
      for (COrvaneBeam* m : members) group.AddTail(m);
      const CRect r = Normalised(doc.BeamListExtents(group));
      return RectsMeet(r, w) && (nMode == 1 || (nMode == 0 && RectWithin(r, w)));
    }
    const CRect r = Normalised(p->m_rect);
    if (!RectsMeet(r, w)) return false;
    // The costly drawn-region test comes last and is reached only in modes 1 and 2, for a path
    // that sticks out of the window. A flash is taken there as soon as its rectangle meets it.
    return nMode == 3 || RectWithin(r, w) || (nMode != 0 && !p->IsPath()) ||
           ((nMode == 1 || nMode == 2) && DrawnRegionMeetsRect(doc, *p, w));
  };

  std::vector<COrvaneBeam*> removed;
  std::vector<COrvaneBeam*> members;
  if (nMode == 3) {
    // Everything is looked at: one pass through the list.
    std::vector<COrvaneBeam*> work;
    // The origin list is emptied into work first, because objects that are not taken go back to
    // that same list.
    work.reserve(static_cast<size_t>(origin.GetCount()));
    while (COrvaneBeam* p = origin.RemoveHead()) work.push_back(p);
    std::vector<char> taken(work.size(), 0);  // members placed with their head
    for (size_t i = 0; i < work.size(); ++i) {
      COrvaneBeam* p = work[i];
      if (p->m_nGroup == kGroupMember) continue;
      size_t end = i + 1;  // members of a head: those that follow it
      if (p->m_nGroup == kGroupHead)
        while (end < work.size() && work[end]->m_nGroup == kGroupMember) ++end;
      // A group stands in the list as a head directly followed by its members. For head, member,
      // member, plain object, end is 3 and the members are entries 1 and 2.
      members.assign(work.begin() + static_cast<long>(i) + 1, work.begin() + static_cast<long>(end));
      const bool inside = takes(p, members);
      BeamList& to = inside ? target : origin;
      to.AddTail(p);
      if (inside && remove) removed.push_back(p);
      for (size_t j = i + 1; j < end; ++j) {
        to.AddTail(work[j]);
        taken[j] = 1;
        if (inside && remove) removed.push_back(work[j]);
      }
    }
    // Members that follow no head were passed over above. They must go back, as the origin list
    // was emptied and they would be lost from both lists.
    for (size_t j = 0; j < work.size(); ++j)
      if (work[j]->m_nGroup == kGroupMember && !taken[j]) origin.AddTail(work[j]);
  } else {
    // Only what the index finds under the window can be taken: an object
    // meets the window, or a group lies within it through its objects.  A
    // member stands for the head it follows in the list it is in.  A
    // crossing window takes a group whose extents meet it, which none of
    // its objects need do: the heads are looked for apart.
    std::vector<COrvaneBeam*> hits;
    doc.m_beamIndex.Query(w, &hits);
    if (nMode == 1)
      for (COrvaneBeam* p : origin)
        if (p->m_nGroup == kGroupHead) hits.push_back(p);
    std::unordered_set<const COrvaneBeam*> seen;
    std::vector<COrvaneBeam*> chosen;
    for (COrvaneBeam* hit : hits) {
      // The index covers the whole document, so hits that are not in the origin list are dropped
      // here.
      POSITION pos = origin.Find(hit);
      if (!pos) continue;
      COrvaneBeam* p = hit;
      // Steps back over members to their head. If the start of the list comes first, pos is null
      // and p ends the loop as null.
      while (p && p->m_nGroup == kGroupMember) {
        origin.GetPrev(pos);
        p = pos ? origin.GetAt(pos) : nullptr;
      }
      if (!p || (p != hit && p->m_nGroup != kGroupHead)) continue;  // a member without its head
      // A plain object is found once; a head may be reached through each member.
      if (p->m_nGroup == kGroupHead && !seen.insert(p).second) continue;
      members.clear();
      if (p->m_nGroup == kGroupHead) {
        POSITION next = origin.Find(p);
        origin.GetNext(next);
        while (next) {
          COrvaneBeam* m = origin.GetAt(next);
          if (m->m_nGroup != kGroupMember) break;
          members.push_back(m);
          origin.GetNext(next);
        }
      }
      if (!takes(p, members)) continue;
      chosen.push_back(p);
      chosen.insert(chosen.end(), members.begin(), members.end());
    }
    // Moving waits until the search is over: taking objects out earlier would break the runs of
    // head and members that the loop above walks.
    for (COrvaneBeam* p : chosen) {
      origin.Remove(p);
      target.AddTail(p);
      if (remove) removed.push_back(p);
    }
  }
  if (!removed.empty()) {
    BeamList list;
    for (COrvaneBeam* p : removed) list.AddTail(p);
    RedrawObjectList(list, kRedrawNormal);
  }
  ui::Host().EndWaitCursor();
  return m_SelectList.GetCount();
}

namespace {
// Moves the objects matching pred from one list to the other by the mode;
// the objects that left the selection are repainted.
template <typename Pred>
int MoveMatching(COrvaneView& v, Pred pred) {
  ui::Host().BeginWaitCursor();
  const bool remove = v.m_nSelectMode == 1;
  BeamList& origin = remove ? v.m_SelectList : v.m_CandidateList;
  BeamList& target = remove ? v.m_CandidateList : v.m_SelectList;
  std::vector<COrvaneBeam*> work;
  while (COrvaneBeam* p = origin.RemoveHead()) work.push_back(p);
  BeamList moved;
  // Each object is asked about once, in list order, and then goes to one of the two lists.
  // SelectGroupOf carries a flag from call to call and depends on this order.
  for (size_t i = 0; i < work.size(); ++i) {
    const bool match = pred(work, i);
    (match ? target : origin).AddTail(work[i]);
    if (match && remove) moved.AddTail(work[i]);
  }
  if (!moved.IsEmpty()) v.RedrawObjectList(moved, kRedrawNormal);
  ui::Host().EndWaitCursor();
  return v.m_SelectList.GetCount();
}
}  // namespace

int COrvaneView::SelectByKey(int nStepRepeat, int nLayer, int nPass) {
  // A key of 0 is not used, and one matching key is enough: (0, 3, 0) moves what is on layer 3,
  // and three zeros move nothing.
  return MoveMatching(*this, [&](const std::vector<COrvaneBeam*>& work, size_t i) {
    const COrvaneBeam* p = work[i];
    return (nStepRepeat != 0 && p->m_nStepRepeat == nStepRepeat) || (nLayer != 0 && p->m_nLayer == nLayer) ||
           (nPass != 0 && p->m_nPass == nPass);
  });
}

int COrvaneView::SelectGroupOf(COrvaneBeam* pObject) {
  const COrvaneBeam* head = pObject ? m_pDocument->GetGroupHead(pObject) : nullptr;
  if (!head) return m_SelectList.GetCount();
  // The head, then the members that directly follow it in the work list.
  bool inGroup = false;
  return MoveMatching(*this, [&](const std::vector<COrvaneBeam*>& work, size_t i) {
    // The assignments set the flag and give the answer at once. In head, member, member, plain,
    // member, the plain object ends the run, so the last member is not taken.
    if (work[i] == head) return inGroup = true;
    if (inGroup && work[i]->m_nGroup == kGroupMember) return true;
    return inGroup = false;
  });
}

void COrvaneView::OnPreviousSelection() {
  if (m_CreatedList.IsEmpty()) {
    ui::AfxMessageBox("No Previous Selection Made!");
    return;
  }
  BeamList added, removed;
  // Only objects that really change sides are gathered, so repeating the command in the same mode
  // moves and repaints nothing.
  for (COrvaneBeam* p : m_CreatedList) {
    const bool selected = m_SelectList.Contains(p);
    if (m_nSelectMode == 0 && !selected) {
      // Taken out of both other lists, since it may be in either and must not also stay there once
      // selected.
      m_CandidateList.Remove(p);
      m_ExcludedList.Remove(p);
      m_SelectList.AddTail(p);
      added.AddTail(p);
    } else if (m_nSelectMode == 1 && selected) {
      m_SelectList.Remove(p);
      m_CandidateList.AddTail(p);
      removed.AddTail(p);
    }
  }
  if (!added.IsEmpty()) RedrawObjectList(added, kRedrawHighlight);
  if (!removed.IsEmpty()) RedrawObjectList(removed, kRedrawNormal);
}

SelectFilterDialog* GetSelectFilterDialog() { return SelectFilterHook(); }
void SetSelectFilterDialog(SelectFilterDialog* pDialog) { SelectFilterHook() = pDialog; }

void COrvaneView::OnSelectFilter() {
  SelectFilterDialog* dlg = GetSelectFilterDialog();
  if (!dlg) return;
  // The dialog works on copies, so that leaving it without acceptance changes neither the filters
  // nor the histories.
  std::string dcodes = m_strDcodeFilter, layers = m_strLayerFilter;
  int kind = m_nSelectKind;
  if (!dlg->Run(&dcodes, &layers, &kind, m_astrDcodeHistory, m_astrLayerHistory)) return;
  m_nSelectKind = kind;
  m_strDcodeFilter = dcodes;
  m_strLayerFilter = layers;
  Remember(m_astrDcodeHistory, dcodes);
  Remember(m_astrLayerHistory, layers);
}

void COrvaneView::RegisterSelectionCommands() {
  OnCommand(ID_SELECT_ADD, [this] { m_nSelectMode = 0; });
  OnCommand(ID_SELECT_ADD_TOOL, [this] { m_nSelectMode = 0; });
  OnCommand(ID_SELECT_REMOVE, [this] { m_nSelectMode = 1; });
  // Switches between 2, which leaves flashes out, and 0, which leaves nothing out; from 1 it goes
  // straight to 2. The next command does the same for paths with 1.
  OnCommand(ID_SELECT_FLASH, [this] { m_nSelectKind = m_nSelectKind == 0 || m_nSelectKind == 1 ? 2 : 0; });
  OnCommand(ID_SELECT_DRAWS, [this] { m_nSelectKind = m_nSelectKind == 0 || m_nSelectKind == 2 ? 1 : 0; });
  // Only prepares the window pick; nothing is selected yet. Step 0 means that no selection is
  // going on, and the command is then ignored.
  auto window = [this](int nMode) {
    if (m_nSelectStep == 0) return;
    m_nWindowMode = nMode;
    m_nZoomStep = 0;
    m_nSelectStep = 1;
    UpdatePrompt(m_ptCursor);
  };
  OnCommand(ID_SELECT_WINDOW, [window] { window(1); });
  OnCommand(ID_SELECT_CROSSING, [window] { window(2); });
  // Needs no picked corners, so the selection is made at once with the stored filters. The repaint
  // covers the whole selection, including what was selected before.
  auto whole = [this](int nMode) {
    if (m_nSelectStep == 0) return;
    if (SelectInWindow(nMode, m_strDcodeFilter, m_strLayerFilter) > 0) RedrawObjectList(m_SelectList, kRedrawHighlight);
    ShowSelectionCount();
  };
  OnCommand(ID_SELECT_DISPLAY, [whole] { whole(2); });
  OnCommand(ID_SELECT_ALL, [whole] { whole(3); });
  OnCommand(ID_SELECT_FILTER, [this] {
    if (m_nSelectStep != 0) OnSelectFilter();
  });
  OnCommand(ID_SELECT_PREVIOUS, [this] {
    if (m_nSelectStep != 0) OnPreviousSelection();
  });
}

}  // namespace vorplex
