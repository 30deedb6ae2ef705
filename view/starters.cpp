// The command starters: one starter over the rows of view/functiontable,
// the cases the rows cannot say (DRC, Join Group, the PCB report, Venting,
// the user drill order, Extend's and Trim's Repeat, the rout-path dialog's
// point picks, Query Group), the sort commands and the commands' state.
#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/editboxask.h"
#include "document/orvanedoc.h"
#include "nc/drillorder.h"
#include "nc/ncobjects.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "view/functiontable.h"
#include "view/orvaneview.h"

namespace vorplex {

namespace {

// Tools 1..99 with a bound D-code.
int CountDefinedTools(const COrvaneDoc& doc) {
  // A missing tool table counts as no tools, which leads CheckPreconditions to the same message as
  // an empty one.
  if (!doc.m_pDrillTools) return 0;
  int n = 0;
  for (int t = 1; t < kDrillToolCount; ++t)
    if (doc.m_pDrillTools[static_cast<size_t>(t)].m_nDcode != 0) ++n;
  return n;
}

// The first of layers 1..50 with the name, or 0.
int FirstLayerNamed(const COrvaneDoc& doc, const char* pszName) {
  // The match is exact, including case, and the lowest layer wins. As layers begin at 1, 0 can
  // stand for "not found".
  for (int l = 1; l <= kMaxLayer; ++l)
    if (doc.m_astrLayerName[static_cast<size_t>(l)] == pszName) return l;
  return 0;
}

// The one-value question: false on Cancel.
bool AskValue(const COrvaneDoc& doc, const ValueQuestion& q) {
  CEditBoxAsk dlg;
  dlg.m_strPrompt = doc.m_nUnits == 1 ? q.pszMillimetre : q.pszInch;
  // The last answer is offered again, or the default when there is none. The new one goes to the
  // profile only, as typed and unchecked, so whoever needs the value reads it from that section
  // and key.
  dlg.m_strValue = GetProfileString(q.pszSection, q.pszKey, q.pszDefault);
  if (dlg.DoModal() != ui::IDOK) return false;
  WriteProfileString(q.pszSection, q.pszKey, dlg.m_strValue);
  return true;
}

}  // namespace

// ---- Preconditions ----

bool COrvaneView::CheckPreconditions(const StarterRow& row, bool bRepeat) {
  COrvaneDoc& doc = *m_pDocument;
  // Repeat of the drill adds, Chamfer and Fillet enters after the dialogs.
  if (bRepeat && row.m_repeat == RepeatRule::kAfterDialogs) return true;
  // The checks run in a fixed order and the first refusal ends the start, so later questions are
  // not asked in vain.
  if (row.m_pszApertures && doc.CheckUndefinedApertures(row.m_pszApertures) != 0) return false;
  if (row.m_pszNoTools && CountDefinedTools(doc) == 0) {
    ui::AfxMessageBox(row.m_pszNoTools, ui::MB_ICONINFORMATION);
    if (!Functions().Services().RunToolTable(doc)) return false;
    // Counted again because the table can be closed without a tool having been defined.
    if (CountDefinedTools(doc) == 0) return false;
  }
  if (row.m_bToolChoice) {
    int tool = 0;
    if (!Functions().Services().ChooseDrillTool(doc, &tool)) return false;
    // The aperture number is the D-code less 10, so a tool with D-code 15 gives aperture 5. A tool
    // number outside the table leaves the current aperture alone, and the start still goes on.
    if (tool >= 1 && tool < kDrillToolCount && doc.m_pDrillTools)
      doc.m_nCurrentAperture = doc.m_pDrillTools[static_cast<size_t>(tool)].m_nDcode - 10;
  }
  if (row.m_bLayerTypes && !doc.CheckLayerTypesDefined()) return false;
  if (row.m_pQuestion && !AskValue(doc, *row.m_pQuestion)) return false;
  return true;
}

// ---- Begin, code, pick steps ----

bool COrvaneView::BeginOfRow(const StarterRow& row, int nFilter) {
  // Only a draw begin can refuse here; the select begin has no result to test.
  if (row.m_start == StartKind::kDraw) {
    if (!BeginDrawFunction()) return false;
  } else {
    BeginSelectFunction(nFilter);
  }
  // Set after the begin, so a refused draw begin returns before this function becomes the current
  // or last one.
  m_nFunction = m_nLastFunction = row.m_nCode;
  // Both pick kinds end the selection phase that BeginSelectFunction opened; kPick also resets the
  // function's own step.
  if (row.m_start == StartKind::kPick) {
    m_nSelectStep = 0;
    m_nStep = 0;
  } else if (row.m_start == StartKind::kPickSelect) {
    m_nSelectStep = 0;
  }
  return true;
}

// Runs a start in order: preconditions, set-up of the document, begin, snap and ortho, prompt,
// follow-up. Direct rows leave after the preconditions, and a refused begin ends the start after
// the set-up has been done.
void COrvaneView::RunStarter(const StarterRow& row, int nCommand, bool bRepeat) {
  COrvaneDoc& doc = *m_pDocument;
  const int code = row.m_nCode;
  // A full start of Extend forgets the remembered edge. The Repeat that reuses it returns from
  // StartFunction before coming here.
  if (code == kFnExtend) m_pPickObject = nullptr;
  if (!CheckPreconditions(row, bRepeat)) return;
  if (row.m_start == StartKind::kDirect) {
    RunDirect(row);
    return;
  }
  // Set-up before the begin.
  if (code == kFnDrc) {
    if (const int l = FirstLayerNamed(doc, "DrcError")) doc.ClearLayer(l);
  } else if (code == kFnTresk) {
    if (const int l = FirstLayerNamed(doc, "Tresk Open Markers")) {
      BeamList markers;
      for (COrvaneBeam* p : doc.m_listBeams)
        if (p->m_nLayer == l) markers.AddTail(p);
      // The markers must be erased from the screen while they still exist. The list is then
      // emptied before ClearLayer, so that it keeps no pointers to objects of the cleared layer.
      if (!markers.IsEmpty()) RedrawObjectList(markers, kRedrawErase);
      markers.RemoveAll();
      doc.ClearLayer(l);
    }
  } else if (code == kFnSortUserSelect) {
    // The old user order is dropped, so the new one starts empty.
    doc.m_nNcOrderMode = kNcSortUser;
    doc.m_listUserOrder.RemoveAll();
  }
  if (row.m_bClearPattern) {
    doc.m_aPatternRects.clear();
    doc.m_aPatternKeys.clear();
  }
  if (!BeginOfRow(row, row.m_nFilter)) return;
  // Extras.
  if (row.m_nSnapMode >= 0 && !row.m_bSnapAfterPrompt) doc.m_nSnap = row.m_nSnapMode;
  if (row.m_nOrtho >= 0) m_nOrtho = row.m_nOrtho;
  if (code == kFnQueryGroup) {
    // Objects lit by an earlier query are repainted before the list is emptied; afterwards nothing
    // would say which ones to restore.
    if (!doc.m_listHighlight.IsEmpty()) RedrawObjectList(doc.m_listHighlight, kRedrawNormal);
    doc.m_listHighlight.RemoveAll();
    if (DocumentFrame* frame = GetDocumentFrame()) {
      frame->ClearInfoPane();
      frame->AddInfoLine("Query Group...");
    }
  }
  UpdatePrompt(m_ptCursor);
  // For these rows the prompt above is made while the previous snap mode is still in force.
  if (row.m_bSnapAfterPrompt) doc.m_nSnap = row.m_nSnapMode;
  // Follow-up.
  switch (row.m_followUp) {
    case FollowUp::kOffsetSettings:
      Functions().Services().RunOffsetSettings(*this);
      break;
    case FollowUp::kVenting:
      RunVenting();
      break;
    case FollowUp::kPcbReport:
      // The quote and the report share one row and one code, so only the command tells them apart.
      // m_nQuoteMode keeps the choice for the dialog and for Repeat, and the quote skips the
      // layer-type check.
      if (nCommand == ID_PCB_QUOTE) {
        m_nQuoteMode = 1;
      } else {
        m_nQuoteMode = 0;
        // On No the selection phase stays open without the report.
        if (!doc.CheckLayerTypesDefined()) return;
      }
      RunPcbReportDialog();
      break;
    case FollowUp::kNone:
      break;
  }
}

void COrvaneView::RunDirect(const StarterRow& row) {
  COrvaneDoc& doc = *m_pDocument;
  if (row.m_nCode == kFnTrimSilkscreen) {
    // Silk and mask must both be there on the same side: a top silk layer with only a bottom mask
    // does not count.
    const bool top = doc.CollectLayersOfType("Silk Top", nullptr) > 0 && doc.CollectLayersOfType("Mask Top", nullptr) > 0;
    const bool bottom =
        doc.CollectLayersOfType("Silk Bot", nullptr) > 0 && doc.CollectLayersOfType("Mask Bot", nullptr) > 0;
    if (!top && !bottom) {
      ui::AfxMessageBox(
          "The Silkscreen and/or SolderMask Layers have not yet been defined.\n\nPlease define these Layer types "
          "before proceeding.");
      return;
    }
  }
  // An open path edit is ended before the worker runs. The selection is emptied before
  // OnCancelFunction, which therefore finds nothing selected.
  EndRoutPathEditAtBegin();
  RunWorker(row.m_nCode, m_SelectList);
  m_SelectList.RemoveAll();
  OnCancelFunction();
}

void COrvaneView::RunVenting() {
  COrvaneDoc& doc = *m_pDocument;
  for (int l = 1; l <= kMaxLayer; ++l) {
    if (doc.m_astrLayerName[static_cast<size_t>(l)] != "Vent_Border") continue;
    BeamList borders;
    for (COrvaneBeam* p : doc.m_listBeams)
      if (p->m_nLayer == l && p->m_nVertices > 0) borders.AddTail(p);
    // A layer with the right name but no usable object is passed over, and a later one of the same
    // name may still serve. If none does, the function stays begun and the borders can be selected
    // by hand.
    if (borders.IsEmpty()) continue;
    RunWorker(kFnVenting, borders);
    m_SelectList.RemoveAll();
    OnCancelFunction();
    return;
  }
}

void COrvaneView::RunPcbReportDialog() {
  const int result = Functions().Services().RunPcbReport(*this, m_nQuoteMode);
  // OK and Cancel both finish the function. Any other result goes back to picking, with the old
  // selection painted as normal first.
  if (result == ui::IDOK || result == ui::IDCANCEL) {
    m_SelectList.RemoveAll();
    OnCancelFunction();
    Invalidate();
    return;
  }
  if (!m_SelectList.IsEmpty()) RedrawObjectList(m_SelectList, kRedrawNormal);
  RestartPcbReport();
}

void COrvaneView::RestartPcbReport() {
  BeginSelectFunction(0);
  m_nFunction = m_nLastFunction = kFnPcbReport;
  const int state = PcbReportPickState();
  // These two states go straight to a window pick; with any other, the selection stays as
  // BeginSelectFunction set it up.
  if (state == -1 || state == -4) {
    m_nWindowMode = state == -1 ? 2 : 1;
    m_nZoomStep = 0;
    m_nSelectStep = 1;
  }
  UpdatePrompt(m_ptCursor);
}

// ---- Entry points ----

void COrvaneView::StartFunction(int nCode, bool bRepeat) {
  if (!m_pDocument) return;
  const StarterRow* row = FindStarterRow(nCode);
  // Unknown codes and rows that cannot be started by code end here without a message.
  if (!row || row->m_start == StartKind::kNone || row->m_start == StartKind::kDirectBegin) return;
  if (!Functions().IsBuilt(nCode)) return;
  int command = row->m_nCommand;
  // The row holds one command only, so repeating a quote needs its own command put back, or
  // RunStarter would take it for the report.
  if (nCode == kFnPcbReport && m_nQuoteMode == 1) command = ID_PCB_QUOTE;
  if (bRepeat) {
    switch (row->m_repeat) {
      case RepeatRule::kNothing:
        return;
      case RepeatRule::kFilterZero:
        // Goes straight to the begin with filter 0, leaving out the preconditions, the set-up and
        // the follow-up.
        BeginOfRow(*row, 0);
        UpdatePrompt(m_ptCursor);
        return;
      case RepeatRule::kExtend: {
        COrvaneBeam* edge = m_pPickObject;
        // Both breaks in this case lead to RunStarter below, so a lost edge turns Repeat into a
        // full start.
        if (!edge) break;
        BeginSelectFunction(2);
        // The remembered edge may have gone since: it counts only while it
        // is still one of the candidates.
        if (!m_CandidateList.Contains(edge)) break;
        m_nFunction = m_nLastFunction = nCode;
        // Puts the function where it would be after the edge was picked: no selection phase, step
        // 1, and the edge moved from the candidates to the selection.
        m_nSelectStep = 0;
        m_nStep = 1;
        m_CandidateList.Remove(edge);
        m_SelectList.AddTail(edge);
        RedrawObjectList(m_SelectList, kRedrawHighlight);
        UpdatePrompt(m_ptCursor);
        return;
      }
      case RepeatRule::kAfterDialogs:
      case RepeatRule::kStarter:
        break;
    }
    // The last argument is true only for kAfterDialogs, which makes CheckPreconditions ask
    // nothing; kStarter goes through the questions again.
    RunStarter(*row, command, row->m_repeat == RepeatRule::kAfterDialogs);
    return;
  }
  RunStarter(*row, command, false);
}

void COrvaneView::StartCommand(int nCommand) {
  const int code = FunctionOfCommand(nCommand);
  const StarterRow* row = FindStarterRow(code);
  if (!row || !m_pDocument || !Functions().IsBuilt(code)) return;
  // The command is passed on as given, because the code alone would not tell the PCB quote from
  // the report.
  RunStarter(*row, nCommand, false);
}

void COrvaneView::BeginLeadPointPick(int nCode) {
  if (!m_pDocument || !Functions().IsBuilt(nCode)) return;
  static const char* const kMissing = "Missing Rout Path Selection.  Please try Again.";
  if (m_PathList.IsEmpty()) {
    ui::AfxMessageBox(kMissing);
    return;
  }
  m_nSelectStep = 0;
  m_nStep = 0;
  m_nFunction = m_nLastFunction = nCode;
  UpdatePrompt(m_ptCursor);
  const COrvaneBeam* path = m_PathList.GetHead();
  if (!path || path->m_nVertices < 1 || !path->m_pVertices) {
    ui::AfxMessageBox(kMissing);
    return;
  }
  const int n = path->m_nVertices;
  const int flags = path->m_nLeadFlags;
  int vertex;
  // A lead-in takes up vertex 0 and a lead-out the last vertex, so the anchor moves one vertex
  // inwards. With 6 vertices, the plunge anchor is 1 with a lead-in and 0 without, and the other
  // end is 4 with a lead-out and 5 without.
  if (nCode == kFnPlungePoint)
    vertex = flags == kLeadIn || flags == kLeadBoth ? 1 : 0;
  else
    vertex = n - (flags == kLeadOut || flags == kLeadBoth ? 2 : 1);
  // Very short paths can fall outside the range: one vertex with a lead-out gives 1 - 2 = -1,
  // which becomes 0.
  if (vertex < 0) vertex = 0;
  if (vertex >= n) vertex = n - 1;
  // The step moves on only once a vertex is known; after the message above it is still 0.
  m_nStep = 1;
  m_dAnchorX = path->m_pVertices[vertex].m_dX / 1000.0;
  m_dAnchorY = path->m_pVertices[vertex].m_dY / 1000.0;
}

// ---- NC order ----

void COrvaneView::OnSortNone() {
  if (!m_pDocument) return;
  m_pDocument->m_nNcOrderMode = kNcSortNone;
  m_pDocument->m_listUserOrder.RemoveAll();
}

void COrvaneView::OnSortAutomatic() {
  if (!m_pDocument) return;
  COrvaneDoc& doc = *m_pDocument;
  // The band is kept in thousandths: 500 is shown as 0.500, and 0.5 typed in becomes 500.
  std::string text = StrFormat("%.3lf", doc.m_nSortBand / 1000.0);
  for (;;) {
    CEditBoxAsk dlg;
    dlg.m_strPrompt = "Enter Automatic Sort Scan-Box Size:";
    dlg.m_strValue = text;
    if (dlg.DoModal() != ui::IDOK) return;
    // Kept so that after a refusal the dialog comes back with what was typed.
    text = dlg.m_strValue;
    // A size of 0 or below would give the zigzag sort no band to walk.
    const int size = SaturatingInt(AsciiToDouble(text.c_str()) * 1000.0);
    if (size <= 0) {
      ui::AfxMessageBox("Invalid Scan-Box size!  Cannot be zero.\nPlease Select Again.");
      continue;
    }
    // Nothing is changed before the size has passed the test, so Cancel keeps the old order mode,
    // user order and band.
    doc.m_nNcOrderMode = kNcSortAutomatic;
    doc.m_listUserOrder.RemoveAll();
    doc.m_nSortBand = size;
    WriteProfileInt("PrefGeneral", "BeamSortSize", size);
    return;
  }
}

void COrvaneView::BuildZigzagDrillOrder() {
  if (m_pDocument) vorplex::BuildZigzagDrillOrder(*m_pDocument);
}

// ---- Commands ----

void COrvaneView::RegisterFunctionCommands() {
  const std::vector<int>& never = FunctionCodesNeverOffered();
  for (const StarterRow& row : StarterRows()) {
    if (!row.m_nCommand || std::find(never.begin(), never.end(), row.m_nCode) != never.end()) continue;
    // Copied so that the handlers hold plain numbers and do not refer back to the row.
    const int command = row.m_nCommand, code = row.m_nCode;
    OnCommand(command, [this, command] { StartCommand(command); });
    OnUpdate(command, [this, code](CommandState& s) { s.Enable(Functions().IsBuilt(code)); });
  }
  OnCommand(ID_PCB_QUOTE, [this] { StartCommand(ID_PCB_QUOTE); });
  // The quote has no code of its own, so it is enabled whenever the PCB report is built.
  OnUpdate(ID_PCB_QUOTE, [this](CommandState& s) { s.Enable(Functions().IsBuilt(kFnPcbReport)); });
  OnCommand(ID_FUNC_EXECUTE, [this] { OnExecuteFunction(); });
  OnCommand(ID_FUNC_CANCEL, [this] { OnCancelFunction(); });
  OnCommand(ID_FUNC_CANCEL_KEY, [this] { OnCancelFunction(); });
  OnCommand(ID_FUNC_REPEAT, [this] { OnRepeatFunction(); });
  OnCommand(ID_POLY_END, [this] { OnPolylineEnd(); });
  OnCommand(ID_POLY_CLOSE, [this] { OnPolylineClose(); });
  OnCommand(ID_POLY_LINE, [this] { OnPolylineLine(); });
  OnCommand(ID_POLY_ARC, [this] { OnPolylineArc(); });
  OnCommand(ID_POLY_CLOCKWISE, [this] { OnPolylineDirection(kArcClockwise); });
  OnCommand(ID_POLY_COUNTER_CLOCKWISE, [this] { OnPolylineDirection(kArcCounterClockwise); });
  OnCommand(ID_POLY_UNDO, [this] { OnPolylineUndo(); });
  OnCommand(ID_SORT_AUTOMATIC, [this] { OnSortAutomatic(); });
  OnCommand(ID_SORT_NONE, [this] { OnSortNone(); });
}

}  // namespace vorplex
