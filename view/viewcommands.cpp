// The view's painting commands: layer visibility, the display toggles,
// Highlight Dcode, and the layer and D-code list parser they share with the
// selection.
#include <algorithm>
#include <cctype>
#include <string>

#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "view/orvaneview.h"

namespace vorplex {

namespace {
// Null until SetKillLayersDialog supplies a dialog; while it is null, RunKillLayers returns
// without changing a layer.
KillLayersDialog* g_pKillLayers = nullptr;
}

KillLayersDialog* GetKillLayersDialog() { return g_pKillLayers; }
void SetKillLayersDialog(KillLayersDialog* pDialog) { g_pKillLayers = pDialog; }

// Fills pTable[0..nSize-1] with 1 for allowed and 0 for barred numbers. Items apply from left to
// right and a later one wins: "1,3-5,!4" leaves 1, 3 and 5 set, while "!4,3-5" leaves 4 set as
// well. Returns 0 on a number zero, with the items before it already applied. Spaces do not
// separate, so "1 2" reads as 12.
int ParseSelectFilter(const std::string& strText, int* pTable, int nSize) {
  bool blank = true;
  for (char c : strText)
    if (!std::isspace(static_cast<unsigned char>(c))) blank = false;
  if (blank) {
    for (int i = 0; i < nSize; ++i) pTable[i] = 1;
    return 1;
  }
  // A list made only of exclusions allows everything else.
  bool allExclusions = true, anyItem = false;
  {
    bool itemHasContent = false, itemExcludes = false;
    // The added comma closes the last item, so it needs no handling after the loop.
    for (char c : strText + ",") {
      if (c == ',') {
        if (itemHasContent) {
          anyItem = true;
          if (!itemExcludes) allExclusions = false;
        }
        itemHasContent = itemExcludes = false;
      } else if (c == '!') {
        itemExcludes = true;
        itemHasContent = true;
      } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') {
        itemHasContent = true;
      }
    }
  }
  // "!2,!5" starts from all ones and clears two entries; "!2,7" starts from zeros and ends with 7
  // alone. Text with no digit, dash or exclamation mark gives an all-zero table.
  const int initial = anyItem && allExclusions ? 1 : 0;
  for (int i = 0; i < nSize; ++i) pTable[i] = initial;
  long long num = 0, start = 0;
  bool hasNum = false, hasStart = false;
  int value = 1;
  for (char c : strText + ",") {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      // The cap keeps a long run of digits from overflowing; the fill loop stops at nSize anyway.
      num = std::min<long long>(num * 10 + (c - '0'), 1000000000LL);
      hasNum = true;
    } else if (c == '-') {
      // A dash with no number before it is ignored, so "-5" means 5. In "3-5-9" the second dash
      // replaces the start, giving 5 to 9.
      if (hasNum) {
        if (num == 0) return 0;
        start = num;
        hasStart = true;
        num = 0;
        hasNum = false;
      }
    } else if (c == '!') {
      value = 0;
    } else if (c == ',') {
      if (hasNum && num == 0) return 0;
      if (hasNum || hasStart) {
        // An open range such as "5-" has a start but no end and covers 5 alone.
        long long lo = hasStart ? start : num, hi = hasNum ? num : lo;
        // Ranges may be typed backwards: "9-5" equals "5-9".
        if (lo > hi) std::swap(lo, hi);
        for (long long i = std::max(lo, 0LL); i <= hi && i < nSize; ++i) pTable[i] = value;
      }
      num = start = 0;
      hasNum = hasStart = false;
      value = 1;
    }
  }
  return 1;
}

void COrvaneView::RegisterCommands() {
  OnCommand(ID_VIEW_REDRAW, [this] { OnViewRedraw(); });
  OnCommand(ID_VIEW_ENTER_KEY, [this] { OnEnterKey(); });
  OnCommand(ID_VIEW_ZOOM_ALL, [this] { ZoomAll(); });
  OnCommand(ID_VIEW_NEGATIVE, [this] { OnViewNegative(); });
  OnCommand(ID_VIEW_FILL, [this] { OnViewFill(); });
  OnCommand(ID_VIEW_TRANSLUCENT, [this] { OnViewTranslucent(); });
  OnCommand(ID_VIEW_DIFFERENCE, [this] { OnViewDifference(); });
  OnCommand(ID_VIEW_HIGHLIGHT_DCODE, [this] { OnViewHighlightDcode(); });
  OnCommand(ID_VIEW_LAYERS_SELECT_OFF, [this] { OnLayersSelectOff(); });
  OnCommand(ID_VIEW_LAYERS_SELECT_ON, [this] { OnLayersSelectOn(); });
  OnCommand(ID_VIEW_LAYERS_ALL_OFF, [this] { OnLayersAllOff(); });
  OnCommand(ID_VIEW_LAYERS_ALL_ON, [this] { OnLayersAllOn(); });
  // Isolate Object Layer and Select Object Layer OFF start the layer
  // functions, and are offered only while those are.
  const std::pair<int, int> forwards[] = {{ID_VIEW_LAYERS_ISOLATE_OBJECT, ID_FUNC_ISOLATE_LAYER},
                                          {ID_VIEW_LAYERS_OBJECT_OFF, ID_FUNC_OBJECT_LAYER_OFF}};
  for (const auto& [id, target] : forwards) {
    // The init-capture copies target, because C++17 does not let a lambda capture a structured
    // binding directly.
    OnCommand(id, [this, target = target] { ExecuteCommand(target); });
    OnUpdate(id, [this, target = target](CommandState& s) {
      CommandState inner;
      s.Enable(UpdateCommand(target, inner) && inner.m_bEnabled);
    });
  }
  // Read once, at registration: without a document the drill toggles are not registered, and those
  // that are keep addresses inside this document, which must outlive them.
  COrvaneDoc* doc = m_pDocument;
  // The handlers keep section and key as bare pointers, so pass string literals.
  auto toggle = [this](int id, int* flag, const char* section, const char* key) {
    OnCommand(id, [this, flag, section, key] { ToggleProfileFlag(flag, section, key); });
  };
  if (doc) {
    toggle(ID_DRILL_VIEW_CENTERLINE, &doc->m_bMillCenter, "Mill", "Center");
    toggle(ID_DRILL_VIEW_PLUNGE, &doc->m_bMillPlunge, "Mill", "Plunge");
    toggle(ID_DRILL_VIEW_RETRACT, &doc->m_bMillRetract, "Mill", "Retract");
    toggle(ID_DRILL_VIEW_ARROWS, &doc->m_bMillArrow, "Mill", "Arrow");
    toggle(ID_DRILL_VIEW_SYMBOL, &doc->m_bDrillSymbol, "Drill", "Symbol");
  }
}

// Any value other than 1 becomes 1, and the result goes to the profile as well as to the flag.
void COrvaneView::ToggleProfileFlag(int* pFlag, const char* pszSection, const char* pszKey) {
  *pFlag = *pFlag == 1 ? 0 : 1;
  WriteProfileInt(pszSection, pszKey, *pFlag);
  Invalidate();
}

void COrvaneView::OnViewNegative() {
  // Values other than 0 and 1 are left as they are.
  int& v = m_pDocument->m_bNegativeView;
  if (v == 1) v = 0;
  else if (v == 0) v = 1;
  Invalidate();
}

void COrvaneView::OnViewFill() {
  m_pDocument->m_bFill = m_pDocument->m_bFill == 1 ? 0 : 1;
  Invalidate();
}

void COrvaneView::OnViewTranslucent() {
  // RedrawObjectList briefly sets 2 ahead of its erase pass; from 2, as from 0, this goes to 1.
  m_pDocument->m_bTranslucent = m_pDocument->m_bTranslucent == 1 ? 0 : 1;
  Invalidate();
}

void COrvaneView::OnViewDifference() {
  // OnDraw then paints red with XOR on screen, so where two filled objects overlap the red cancels
  // to black.
  m_bDifference = m_bDifference == 0 ? 1 : 0;
  Invalidate();
}

// ---- Layer visibility ----

namespace {
void CollectLayer(const COrvaneDoc& doc, int nLayer, BeamList* pOut) {
  for (COrvaneBeam* p : doc.m_listBeams)
    if (p->m_nLayer == nLayer) pOut->AddTail(p);
}
// Entry 0 of the layer tables is not a layer.
bool IsLayer(int n) { return n >= 1 && n <= kMaxLayer; }
}  // namespace

void COrvaneView::TurnLayerOff(int nLayer) {
  if (!m_pDocument || !IsLayer(nLayer)) return;
  // The layer must count as visible during the erase, since DrawListToDC skips hidden layers and
  // would leave the objects on screen. It is hidden only afterwards.
  m_pDocument->m_anLayerHidden[static_cast<size_t>(nLayer)] = 0;
  BeamList objs;
  CollectLayer(*m_pDocument, nLayer, &objs);
  RedrawObjectList(objs, kRedrawErase);
  m_pDocument->m_anLayerHidden[static_cast<size_t>(nLayer)] = 1;
}

void COrvaneView::TurnLayerOn(int nLayer) {
  if (!m_pDocument || !IsLayer(nLayer)) return;
  // Cleared before the redraw, which would otherwise skip every object of the layer.
  m_pDocument->m_anLayerHidden[static_cast<size_t>(nLayer)] = 0;
  BeamList objs;
  CollectLayer(*m_pDocument, nLayer, &objs);
  RedrawObjectList(objs, kRedrawNormal);
}

// A number outside 1 to kMaxLayer hides all layers.
void COrvaneView::ShowOnlyLayer(int nLayer) {
  if (!m_pDocument) return;
  for (int l = 1; l <= kMaxLayer; ++l) m_pDocument->m_anLayerHidden[static_cast<size_t>(l)] = 1;
  if (IsLayer(nLayer)) m_pDocument->m_anLayerHidden[static_cast<size_t>(nLayer)] = 0;
  Invalidate();
}

void COrvaneView::OnLayersAllOff() {
  for (int l = 1; l <= kMaxLayer; ++l) m_pDocument->m_anLayerHidden[static_cast<size_t>(l)] = 1;
  Invalidate();
}

void COrvaneView::OnLayersAllOn() {
  for (int l = 1; l <= kMaxLayer; ++l) m_pDocument->m_anLayerHidden[static_cast<size_t>(l)] = 0;
  Invalidate();
}

// Mode 0 hides the listed layers and any other mode shows them; unlisted layers keep their state.
// With mode 0, "2-4" hides 2, 3 and 4, and blank text hides all. m_aLayerFilter needs at least
// kMaxLayer + 1 entries.
void COrvaneView::RunKillLayers(int nMode) {
  KillLayersDialog* dlg = GetKillLayersDialog();
  std::string text;
  if (!dlg || !dlg->Run(nMode, &text)) return;
  ParseSelectFilter(text, m_aLayerFilter.data(), static_cast<int>(m_aLayerFilter.size()));
  for (int l = 1; l <= kMaxLayer; ++l)
    if (m_aLayerFilter[static_cast<size_t>(l)]) m_pDocument->m_anLayerHidden[static_cast<size_t>(l)] = nMode == 0 ? 1 : 0;
  Invalidate();
}

// ---- Highlight Dcode ----

void COrvaneView::OnViewHighlightDcode() {
  if (m_nFunction != 0) {
    ui::AfxMessageBox("Cannot Highlight when an Editing/Drawing Function is Active!", ui::MB_ICONINFORMATION);
    return;
  }
  if (m_nHighlightDcode == 1) {
    m_nHighlightDcode = 0;
    // Redrawn before the list is emptied, as the list tells which objects to restore.
    if (!m_SelectList.IsEmpty()) RedrawObjectList(m_SelectList, kRedrawNormal);
    m_SelectList.RemoveAll();
    return;
  }
  // Stays 1 even when nothing matches; the next call then just switches it off.
  m_nHighlightDcode = 1;
  m_nSelectMode = 0;
  m_CandidateList.RemoveAll();
  for (COrvaneBeam* p : m_pDocument->m_listBeams) m_CandidateList.AddTail(p);
  // The aperture is passed as text with 10 added: m_nCurrentAperture 5 searches for "15".
  if (SelectInWindow(3, std::to_string(m_pDocument->m_nCurrentAperture + 10), "") > 0)
    RedrawObjectList(m_SelectList, kRedrawHighlight);
  // The candidates served only this search. m_SelectList stays filled, and OnDraw highlights it
  // again after each screen paint.
  m_CandidateList.RemoveAll();
}

void COrvaneView::ToggleDcodeHighlight() {
  OnViewHighlightDcode();
  // Focus returns to the window even when the highlight was refused.
  if (m_pWindow) m_pWindow->SetFocus();
}

}  // namespace vorplex
