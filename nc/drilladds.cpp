// The drill adds, drill text and path conversions (see nc/drilladds.h).
#include "nc/drilladds.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "cadexchange/shxtext.h"
#include "document/orvanedoc.h"
#include "nc/ncobjects.h"
#include "nc/tooltext.h"
#include "platform/constants.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "platform/ui/waitcursor.h"
#include "resources/resource.h"

namespace vorplex {

namespace {

// Serves the drill commands: two dialogs take a tool or a text, and the workers below build new
// objects from the selection. Workers that replace objects copy the selection's pointers, open an
// UndoStep, retire the originals and put the replacements in m_listAdded. AddDrillText prepares
// the undo lists by hand instead. Rebuilt paths pass through the document's single edit buffer,
// which has to be read out and freed before another path is pushed, and CommitEditBuffer turns its
// content into an object.
constexpr const char* kHeightInvalid = "The value for Text Height is Invalid!\n\nIt must be a value larger than 0.";
constexpr const char* kNothingToDo = "Nothing to Do!";
constexpr const char* kArcError = "Error Creating Arc";
constexpr int kHorizontalText = 97, kVerticalText = 98;

// Copies pointers, not objects, so a worker can go on through the selection after the list itself
// has changed.
std::vector<COrvaneBeam*> Snapshot(const BeamList& list) {
  std::vector<COrvaneBeam*> out;
  for (COrvaneBeam* p : list) out.push_back(p);
  return out;
}

using ui::WaitCursor;

// The slot a "Tool# %d:" entry names, or 0.
int EntrySlot(const std::string& entry) {
  int slot = 0;
  // "Tool# 12: ..." gives 12. Text of another form gives 0, which the preset in OnInitDialog never
  // matches.
  return StrScan(entry.c_str(), "Tool# %d:", &slot) == 1 ? slot : 0;
}

}  // namespace

// ---- Select Tool ----

CMillAdd::CMillAdd(ui::CWnd* pParent) : CDialog(IDD, pParent) {}

void CMillAdd::DoDataExchange(ui::CDataExchange* pDX) { ui::DDX_CBString(pDX, res::IDC_MILLADD_TOOL, m_strTool); }

bool CMillAdd::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  if (ui::DialogWindow* w = Window()) {
    w->ResetContent(res::IDC_MILLADD_TOOL);
    // Without a preset tool, or with one that is not listed, the first entry is chosen.
    int chosen = 0;
    if (const COrvaneDoc* doc = m_pDocument ? m_pDocument : GetActiveOrvaneDoc()) {
      const std::vector<std::string> entries = ToolChoiceList(*doc, false);
      for (size_t i = 0; i < entries.size(); ++i) {
        w->AddString(res::IDC_MILLADD_TOOL, entries[i]);
        if (m_nTool != 0 && EntrySlot(entries[i]) == m_nTool) chosen = static_cast<int>(i);
      }
    }
    if (w->GetCount(res::IDC_MILLADD_TOOL) > 0) w->SetCurSel(res::IDC_MILLADD_TOOL, chosen);
  }
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  return true;
}

void CMillAdd::OnOK() {
  if (!UpdateData(true)) return;
  int tool = 0;
  // A text that names no tool keeps the dialog open and leaves m_nTool as it was.
  if (!ReadToolChoice(m_strTool, &tool)) return;
  m_nTool = tool;
  EndDialog(ui::IDOK);
}

// ---- Drill Text ----

CDrillText::CDrillText(ui::CWnd* pParent) : CDialog(IDD, pParent) {
  OnControl(res::IDC_DRILLTEXT_MESSAGE, ui::ControlEvent::kKillFocus, [this] { UpdateData(true); });
}

void CDrillText::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_Text(pDX, res::IDC_DRILLTEXT_HEIGHT, m_strHeight);
  ui::DDX_CBIndex(pDX, res::IDC_DRILLTEXT_ORIENTATION, m_nOrientation);
  ui::DDX_Text(pDX, res::IDC_DRILLTEXT_MESSAGE, m_strMessage);
}

bool CDrillText::OnInitDialog() {
  if (ui::DialogWindow* w = Window()) {
    w->ResetContent(res::IDC_DRILLTEXT_ORIENTATION);
    w->AddString(res::IDC_DRILLTEXT_ORIENTATION, "Horizontal");
    w->AddString(res::IDC_DRILLTEXT_ORIENTATION, "Vertical");
  }
  // The two entries and the stored index have to be in place before the base call, which moves the
  // members into the controls.
  m_nOrientation = GetProfileInt("DrillText", "Rotate", 0);
  CDialog::OnInitDialog();
  CenterWindow();
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  return true;
}

void CDrillText::OnOK() {
  if (!UpdateData(true)) return;
  m_dHeight = StrToDouble(m_strHeight.c_str());
  // Written as a negation so that a value that is not a number is refused along with zero and
  // negative heights.
  if (!(m_dHeight > 0.0)) {
    ui::AfxMessageBox(kHeightInvalid, ui::MB_OK);
    return;
  }
  if (m_strMessage.empty()) {
    ui::AfxMessageBox(kNothingToDo, ui::MB_OK);
    return;
  }
  WriteProfileInt("DrillText", "Rotate", m_nOrientation);
  EndDialog(ui::IDOK);
}

// The size is scaled by 100, grown by 7.2 times itself and brought to inches. A size of 100 gives
// 10000, then 82000, then "0.082"; with nUnits 1 it gives "2.083".
std::string DrillTextHeightText(double dApertureX, int nUnits) {
  double h = dApertureX * 100.0;
  h = h + h * 1.2 * 6.0;
  h *= 0.000001;
  if (nUnits == 1) h *= 25.4;
  return StrFormat("%.3lf", h);
}

// ---- The workers ----

void AddDrillText(NcViewState& s, NcViewHost& host) {
  COrvaneDoc& doc = s.m_doc;
  const int slot = doc.m_nCurrentAperture;
  // A slot outside the table offers a height of 0.000, which CDrillText::OnOK refuses, so no text
  // is made for it.
  const bool validSlot = slot >= 0 && slot < kApertureSlots;
  CDrillText dlg;
  dlg.m_strHeight = DrillTextHeightText(validSlot ? doc.m_pApertureSize[static_cast<size_t>(slot)].x : 0.0, doc.m_nUnits);
  if (dlg.DoModal() != ui::IDOK) return;
  {
    WaitCursor wait;
    // Done after the dialog is accepted, so cancelling keeps the previous undo step. The added
    // list only lets go of its objects, while the retired ones are destroyed.
    doc.m_listAdded.RemoveAll();
    doc.DeleteBeamList(doc.m_listDeleted);
  }
  double height = dlg.m_dHeight;
  // The dialog works in the document's unit, but the text is built in inches: 25.4 becomes 1.0.
  if (doc.m_nUnits == 1) height /= 25.4;
  if (validSlot && doc.m_astrApertureShape[static_cast<size_t>(slot)].empty())
    doc.m_astrApertureShape[static_cast<size_t>(slot)] = "Undefined";
  WriteProfileInt("Text", "Fill", 0);
  ShxTextParams p;
  p.text = dlg.m_strMessage;
  p.font = "txt.shx";
  p.x = s.m_dCursorX / 1000.0;
  p.y = s.m_dCursorY / 1000.0;
  p.height = height;
  p.rotation = 0.0;
  p.xscale = 0.0;
  p.mode = 1;
  doc.ShxTextToOutlines(p);
  const int code = dlg.m_nOrientation == 0 ? kHorizontalText : kVerticalText;
  // The added list was emptied above, so the objects in it now belong to this text, and no older
  // object gets the code.
  for (COrvaneBeam* b : doc.m_listAdded) b->m_nNcCode = code;
  host.RedrawObjectList(doc.m_listAdded, kRedrawNormal);
  // Set here because no UndoStep is used that could record that there is something to undo.
  doc.m_nUndoState = 1;
}

void ConvertFlashesToDrills(NcViewState& s, NcViewHost& host, const BeamList& list) {
  COrvaneDoc& doc = s.m_doc;
  const std::vector<COrvaneBeam*> selected = Snapshot(list);
  {
    WaitCursor wait;
    UndoStep step(s, host);
    step.Retire(list);
    // The copies are turned into drill hits in the next step, while the retired originals keep
    // their form for the undo.
    for (COrvaneBeam* b : selected) step.Copy(b, 0.0, 0.0, false);
    doc.FlashesToDrill(doc.m_listAdded);
  }
  host.InvalidateView();
}

void ModifyDrills(NcViewState& s, NcViewHost& host, const BeamList& list) {
  COrvaneDoc& doc = s.m_doc;
  const std::vector<COrvaneBeam*> selected = Snapshot(list);
  CMillAdd dlg;
  dlg.m_pDocument = &doc;
  // A mixed selection is offered the tool of its first object; the chosen tool then applies to all
  // of it.
  if (!selected.empty()) dlg.m_nTool = doc.FindToolForDcode(selected.front()->m_nDcode);
  if (dlg.DoModal() == ui::IDOK) {
    WaitCursor wait;
    // Opened after OK, so a cancelled dialog costs nothing but a repaint.
    UndoStep step(s, host);
    step.Retire(list);
    const int dcode = doc.m_pDrillTools[dlg.m_nTool].m_nDcode;
    for (COrvaneBeam* b : selected) doc.SetBeamDcode(step.Copy(b, 0.0, 0.0, false), dcode);
  }
  host.InvalidateView();
}

void AddDrillToPlungePoint(NcViewState& s, NcViewHost& host, const BeamList& list) {
  COrvaneDoc& doc = s.m_doc;
  const std::vector<COrvaneBeam*> selected = Snapshot(list);
  {
    WaitCursor wait;
    UndoStep step(s, host);
    step.Retire(list);
    for (COrvaneBeam* p : selected) {
      if (p->m_nVertices < 2 || !p->m_pVertices) continue;
      step.Copy(p);
      const int t = doc.FindToolForDcode(p->m_nDcode);
      const int slot = ApertureSlotOfDcode(p->m_nDcode);
      // A D-code without an aperture slot has size 0.
      const double size = slot >= 0 ? doc.m_pApertureSize[static_cast<size_t>(slot)].x : 0.0;
      if (doc.FindOrAddTool(0.0, 0.0, size, 0.0, 0.0, true) == 0) continue;
      const ImportVertex& v0 = p->m_pVertices[0];
      const ImportVertex* v1 = &p->m_pVertices[1];
      // A path may start with the same point twice, as those of AutoRoutBorder do. Vertices within
      // 1 unit of each other give no usable direction, so the third one is taken.
      if (std::fabs(v0.m_dX - v1->m_dX) <= 1.0 && std::fabs(v0.m_dY - v1->m_dY) <= 1.0 && p->m_nVertices > 2)
        v1 = &p->m_pVertices[2];
      double angle = std::atan2(v1->m_dY - v0.m_dY, v1->m_dX - v0.m_dX);
      // The sign of the path's compensation picks the side of the first segment on which the tool
      // runs; 0 counts as positive.
      angle += p->m_dX >= 0.0 ? kQuarterTurnCut : -kQuarterTurnCut;
      // Half the tool's compensation, scaled to coordinates: 1000 gives 50000. For a path starting
      // along angle 0 with positive m_dX, the hit lies 50000 above the start.
      const double reach = doc.m_pDrillTools[t].m_dComp * 50.0;
      const double x = v0.m_dX + reach * std::cos(angle), y = v0.m_dY + reach * std::sin(angle);
      COrvaneBeam* hit = doc.AddFlashObject(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                                            p->m_nDcode, p->m_nLayer);
      if (!hit) continue;
      hit->m_nNcCode = NcDrillHit;
      step.Added(hit);
    }
  }
  host.InvalidateView();
}

void ConvertLinesToArc(NcViewState& s, NcViewHost& host) {
  COrvaneDoc& doc = s.m_doc;
  COrvaneBeam* line = s.m_pPickObject;
  if (!line || line->m_nVertices < 2 || !line->m_pVertices || doc.GetEditVertexCount() < 3) return;
  const int n = line->m_nVertices;
  // The picks must be taken out of the edit buffer before it is freed below for the arc.
  int r = doc.GetEditVertexFlag(0), e = doc.GetEditVertexFlag(1);
  const int m = doc.GetEditVertexFlag(2);
  DPoint p1(doc.GetEditVertexX(0), doc.GetEditVertexY(0));
  DPoint p2(doc.GetEditVertexX(1), doc.GetEditVertexY(1));
  const DPoint p3(doc.GetEditVertexX(2), doc.GetEditVertexY(2));
  // Index 0 of a closed path stands for its closing vertex on the nearer side.
  if (r == 0 && n - e < e) r = n - 1;
  else if (e == 0 && n - r < r) e = n - 1;
  // The points are swapped with the indices, so p1 still belongs to r and p2 to e.
  if (e < r) {
    std::swap(r, e);
    std::swap(p1, p2);
  }
  const bool outside = m < r || m > e;  // the third pick lies on the part through the closing point
  // With r = 2, e = 6 and m = 8 the arc replaces the part through the closing point, so it has to
  // run from the point at e to the point at r.
  if (outside) std::swap(p1, p2);
  // The indices come from pick data, so they are limited to the path before they select vertices.
  r = std::max(0, std::min(r, n - 1));
  e = std::max(0, std::min(e, n - 1));

  // The arc first: when it cannot be made, the path and the previous undo
  // step stay as they were.
  doc.FreeEditBuffer();
  // The through point goes in the middle; the first and last vertices fix the ends and the
  // direction of travel.
  doc.PushVertex(static_cast<int>(p1.x), static_cast<int>(p1.y), 0, 0.0, 0);
  doc.PushVertex(static_cast<int>(p3.x), static_cast<int>(p3.y), 1, 0.0, 0);
  doc.PushVertex(static_cast<int>(p2.x), static_cast<int>(p2.y), 1, 0.0, 0);
  COrvaneBeam* arc = doc.AddArcThrough3Points(line->m_nDcode, line->m_nLayer, false);
  if (!arc) {
    ui::AfxMessageBox(kArcError, ui::MB_OK);
    return;
  }

  UndoStep step(s, host);
  step.Retire(line);
  BeamList erased;
  erased.AddTail(line);
  host.RedrawObjectList(erased, kRedrawErase);

  // The three arc points must go before the new path is gathered in the same buffer.
  doc.FreeEditBuffer();
  bool first = true;
  // The third argument is 0 for the vertex that starts the path and 1 for those that follow,
  // whichever branch below pushes first.
  auto push = [&](const ImportVertex& v) {
    doc.PushVertex(static_cast<int>(v.m_dX), static_cast<int>(v.m_dY), first ? 0 : 1, v.m_dBulge,
                   v.m_nArcFlag);
    first = false;
  };
  auto pushArc = [&] {
    for (int i = 0; i < arc->m_nVertices; ++i) push(arc->m_pVertices[i]);
  };
  if (outside) {
    // With r = 2 and e = 6 this keeps 2 to 5, and the arc then leads from 6 back to 2, which
    // closes the path.
    for (int i = r; i < e; ++i) push(line->m_pVertices[i]);
    pushArc();
  } else if (r <= 0) {
    pushArc();
    for (int i = e + 1; i < n; ++i) push(line->m_pVertices[i]);
  } else {
    // With n = 10, r = 2 and e = 6 the result is 0, 1, the arc, then 7, 8, 9; the arc's own ends
    // stand in for vertices 2 and 6.
    for (int i = 0; i < r; ++i) push(line->m_pVertices[i]);
    pushArc();
    for (int i = e + 1; i < n; ++i) push(line->m_pVertices[i]);
  }
  BeamList temporary;
  temporary.AddTail(arc);
  // The arc was only a source of vertices. It can go now that they are in the buffer, and must not
  // be read after this.
  doc.DeleteBeamsFromList(temporary);
  COrvaneBeam* result = doc.CommitEditBuffer(line->m_nDcode, line->m_nLayer);
  if (!result) return;
  doc.CopyBeamAttributes(line, result, 1);
  doc.m_listAdded.AddTail(result);
  BeamList drawn;
  drawn.AddTail(result);
  host.RedrawObjectList(drawn, kRedrawNormal);
}

void ConvertLinesToCircle(NcViewState& s, NcViewHost& host, const BeamList& list) {
  COrvaneDoc& doc = s.m_doc;
  const std::vector<COrvaneBeam*> selected = Snapshot(list);
  BeamList drawn;
  {
    WaitCursor wait;
    host.RedrawObjectList(list, kRedrawErase);
    UndoStep step(s, host);
    step.Retire(list);
    for (COrvaneBeam* b : selected) {
      BeamList one;
      one.AddTail(b);
      doc.ObjectListExtents(one, true);
      const double cx = (doc.m_dExtMinX + doc.m_dExtMaxX) / 2.0, cy = (doc.m_dExtMinY + doc.m_dExtMaxY) / 2.0;
      // The radius comes from the width alone. Extents of 0 to 100 by 0 to 60 give centre (50, 30)
      // and radius 50.
      const double radius = (doc.m_dExtMaxX - doc.m_dExtMinX) / 2.0;
      const DPoint centre(cx, cy), top(cx, cy + radius), bottom(cx, cy - radius);
      doc.FreeEditBuffer();
      doc.PushVertex(static_cast<int>(top.x), static_cast<int>(top.y), 0, 0.0, 0);
      // Drawn as two half circles, because one arc with the same start and end point could not be
      // told from an arc of no length.
      doc.PushArc(centre, top, bottom, s.m_nArcDirection);
      doc.PushArc(centre, bottom, top, s.m_nArcDirection);
      COrvaneBeam* circle = doc.CommitEditBuffer(b->m_nDcode, b->m_nLayer);
      if (!circle) continue;
      doc.CopyBeamAttributes(b, circle, 1);
      doc.m_listAdded.AddTail(circle);
      drawn.AddTail(circle);
    }
  }
  host.RedrawObjectList(drawn, kRedrawNormal);
}

void DrillToFabDrawing(NcViewState& s, NcViewHost& host, const BeamList& list) {
  COrvaneDoc& doc = s.m_doc;
  {
    WaitCursor wait;
    doc.m_listPcbBorder.RemoveAll();
    if (!list.IsEmpty()) {
      COrvaneBeam* border = list.GetHead();
      doc.m_listPcbBorder.AddTail(border);
      // A closed border is used as it is. If the join fails, the open border stays in the list and
      // the drawing is made with it; an empty selection leaves the list empty.
      if (!doc.IsPolylineClosed(border)) {
        if (COrvaneBeam* joined = host.JoinBorderOnAllLayers(border)) {
          doc.m_listPcbBorder.RemoveAll();
          doc.m_listPcbBorder.AddTail(joined);
          host.RedrawObjectList(doc.m_listPcbBorder, kRedrawNormal);
        }
      }
    }
  }
  doc.CreateFabDrawing();
  host.InvalidateView();
}

}  // namespace vorplex
