// The main frame's toolbar combo boxes, status panes and coordinate box as
// the view fills them.
#include <cmath>

#include "platform/format.h"
#include "view/orvaneview.h"
#include "view/viewmath.h"

namespace vorplex {

namespace {

// Aperture and tool sizes are ten-thousandths of an inch.
double SizeDivisor(const COrvaneDoc& doc) { return doc.m_nUnits == 1 ? 393.7 : 10000.0; }

}  // namespace

// The D code is the slot plus 10, so slot 0 reads D10. The checks run in order of precedence: a
// slot outside the table or without a shape is Undefined, a drill tool assigned to the D code
// hides the shape, a Custom shape shows its name, and what is left shows its two sizes.
std::string COrvaneView::ApertureComboText() const {
  const COrvaneDoc& doc = *m_pDocument;
  const int slot = doc.m_nCurrentAperture;
  const int dcode = slot + 10;
  if (slot < 0 || slot >= kApertureSlots) return StrFormat("D%d    Undefined", dcode);
  const std::string& shape = doc.m_astrApertureShape[static_cast<size_t>(slot)];
  if (shape.empty()) return StrFormat("D%d    Undefined", dcode);
  const double k = SizeDivisor(doc);
  const int tool = doc.FindToolForDcode(dcode);
  // Tool number 0 counts as no tool, so entry 0 of the tool table is not shown here.
  if (tool > 0 && tool < kDrillToolCount && doc.m_pDrillTools) {
    const DrillTool& t = doc.m_pDrillTools[static_cast<size_t>(tool)];
    // In a metric document a stored size of 1000 (0.1 inch) gives 1000 / 393.7 = 2.5400 mm; in
    // inches it gives 0.1000.
    return StrFormat("Tool# %d: %.4lf  C:%.4lf  Z:%.4lf", tool, t.m_dSize / k, t.m_dComp / k, t.m_dDepth / k);
  }
  if (shape == "Custom")
    return StrFormat("D%d    %s    %s", dcode, shape.c_str(), doc.GetCustomApertureName(slot).c_str());
  const ApertureSize& s = doc.m_pApertureSize[static_cast<size_t>(slot)];
  return StrFormat("D%d    %s    %.4f : %.4f", dcode, shape.c_str(), s.x / k, s.y / k);
}

std::string COrvaneView::LayerComboText() const {
  const COrvaneDoc& doc = *m_pDocument;
  const int layer = doc.m_nCurrentLayer;
  const std::string name =
      layer >= 0 && layer < kLayerSlots ? doc.m_astrLayerName[static_cast<size_t>(layer)] : std::string();
  // A layer number outside the table has taken the empty name above, so it also ends here.
  if (name.empty()) return StrFormat("L%d: Layer%d", layer, layer);
  return StrFormat("L%d: %s", layer, doc.SplitFileName(name, 1).c_str());
}

std::string COrvaneView::CursorText() const {
  // The limit applies to the raw cursor position, before the document's origin is added.
  if (std::fabs(m_dCursorX) > kDrawingSquare || std::fabs(m_dCursorY) > kDrawingSquare) return "Out of Limits!";
  const COrvaneDoc* doc = m_pDocument;
  const bool mm = doc && doc->m_nUnits == 1;
  // The cursor is in thousandths of an inch: 1500 with a zero origin reads 1.5000 inch or 38.100
  // mm.
  const double k = mm ? 0.0254 : 0.001;
  const double ox = doc ? doc->m_dOriginX : 0.0, oy = doc ? doc->m_dOriginY : 0.0;
  return StrFormat(mm ? "%.3f:%.3f" : "%.4f:%.4f", (m_dCursorX + ox) * k, (m_dCursorY + oy) * k);
}

// Mode 1 touches the coordinate box only and returns, while mode 0 refreshes the tree, the combos
// and the extents but not the coordinates. Other modes change nothing.
void COrvaneView::UpdateStatusBar(int nMode) {
  DocumentFrame* frame = GetDocumentFrame();
  if (!frame || !m_pDocument) return;
  const COrvaneDoc& doc = *m_pDocument;
  if (nMode == 1) {
    frame->SetCoordinateText(CursorText());
    return;
  }
  if (nMode != 0) return;
  frame->RefreshLayerTree();
  frame->FillToolbarCombo(kToolbarAperture, kComboAperture, {ApertureComboText()});
  frame->FillToolbarCombo(kToolbarMain, kComboLayer, {LayerComboText()});
  frame->FillToolbarCombo(kToolbarMain, kComboUnits, {doc.m_nUnits == 1 ? "mm." : "Inch"});
  std::vector<std::string> snap;
  // A snap mode without a name leaves the list empty; constructing a string from the null pointer
  // would be undefined behaviour.
  if (const char* name = SnapModeName(doc.m_nSnap)) snap.emplace_back(name);
  frame->FillToolbarCombo(kToolbarMain, kComboSnap, snap);
  // The extents of the shown layers 1 to 50.
  CRect u;
  for (int l = 1; l <= kMaxLayer && l < static_cast<int>(doc.m_aLayerExtents.size()); ++l) {
    if (doc.m_anLayerHidden[static_cast<size_t>(l)] != 0) continue;
    CRect r = doc.m_aLayerExtents[static_cast<size_t>(l)];
    // The edges are put in order first, so that an upside-down extent joins the union with a
    // positive width and height.
    r.NormalizeRect();
    u = UnionRect(u, r);
  }
  // The origin is left out because it cancels in a width or height: 2000 units give 2.000 inch or
  // 50.800 mm.
  const double k = doc.m_nUnits == 1 ? 0.0254 : 0.001;
  frame->SetStatusPaneText(2, StrFormat("X=%.3f", u.Width() * k));
  frame->SetStatusPaneText(3, StrFormat("Y=%.3f", u.Height() * k));
}

void COrvaneView::SetStatusPane(int nPane, const std::string& text) {
  if (DocumentFrame* frame = GetDocumentFrame()) frame->SetStatusPaneText(nPane, text);
}

void COrvaneView::ShowSelectionCount() {
  const int n = m_SelectList.GetCount();
  // A count of 0 writes an empty text, which clears the number left by the previous selection.
  SetStatusPane(4, n == 0 ? std::string() : StrFormat("%d", n));
}

}  // namespace vorplex
