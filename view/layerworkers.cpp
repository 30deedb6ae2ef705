// The workers that act on whole layers or turn a selection into a layer
// resource: Copy to Layers, Move a layer (Align Layers > Selective),
// Align Layers > Border, Scale Layers, Draw to Custom Aperture, and the
// two layer-visibility functions.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "dialogs/editboxask.h"
#include "document/orvanedoc.h"
#include "platform/format.h"
#include "platform/ui/uihost.h"
#include "platform/ui/waitcursor.h"
#include "tabledialogs/layerselect.h"
#include "view/functionregistry.h"
#include "view/functiontable.h"
#include "view/orvaneview.h"
#include "view/viewmath.h"

namespace vorplex {

namespace {

constexpr int kScaleLayersCommand = 32960;
constexpr int kMaxCustomSides = 2500;
// The last slot tried, inclusive: the search for a free slot runs over 0 to 990.
constexpr int kLastCustomSlot = 990;
// Borders of one board on other layers differ by at most this (mils).
constexpr int kBorderSizeTolerance = 3;

// Brings a layer number into the range of the per-layer arrays, so that -1 marks entry 0 instead
// of writing outside the array.
int LayerIndex(int nLayer) { return std::clamp(nLayer, 0, kMaxLayer); }

// A layer number outside the table counts as shown, so callers test the range themselves.
bool LayerHidden(const COrvaneDoc& doc, int nLayer) {
  return nLayer >= 0 && nLayer < kLayerSlots && doc.m_anLayerHidden[static_cast<size_t>(nLayer)] != 0;
}

// First and last vertex equal in X and Y.
bool EndsMeetExactly(const COrvaneBeam* p) {
  // An object without vertices does not count as closed. One with a single vertex does, since both
  // ends are then the same vertex. The comparison has no tolerance: ends a fraction apart are
  // open.
  if (!p->m_pVertices || p->m_nVertices < 1) return false;
  const ImportVertex& a = p->m_pVertices[0];
  const ImportVertex& b = p->m_pVertices[p->m_nVertices - 1];
  return a.m_dX == b.m_dX && a.m_dY == b.m_dY;
}

// The absolute value gives the same size whichever way round the rectangle's edges are stored.
int RectWidth(const CRect& r) { return std::abs(r.right - r.left); }
int RectHeight(const CRect& r) { return std::abs(r.bottom - r.top); }

// Both sides must fit: for a width of 1000, 997 to 1003 passes and 1004 does not.
bool SizeMatches(const COrvaneBeam* p, int nWidth, int nHeight) {
  return std::abs(RectWidth(p->m_rect) - nWidth) <= kBorderSizeTolerance &&
         std::abs(RectHeight(p->m_rect) - nHeight) <= kBorderSizeTolerance;
}

// The smallest X and Y over the vertices, micro-inches.
CPoint LowerLeft(const COrvaneBeam* p) {
  // Vertex 0 is read without a test, so the caller must pass an object that has vertices.
  double x = p->m_pVertices[0].m_dX, y = p->m_pVertices[0].m_dY;
  for (int i = 1; i < p->m_nVertices; ++i) {
    x = std::min(x, p->m_pVertices[i].m_dX);
    y = std::min(y, p->m_pVertices[i].m_dY);
  }
  return CPoint(TruncToInt(x), TruncToInt(y));
}

// The value behind pValue is both the proposed text and the result. It is left as it was when the
// dialog is cancelled.
bool AskName(const std::string& prompt, std::string* pValue) {
  CEditBoxAsk dlg;
  dlg.m_strPrompt = prompt;
  dlg.m_strValue = *pValue;
  if (dlg.DoModal() != ui::IDOK) return false;
  *pValue = dlg.m_strValue;
  return true;
}

// The document's metric flag held at 0 while a worker builds in inches,
// put back at every exit.
class InchUnits {
 public:
  // The flag is saved in the initializer list, before the body sets the document's flag to 0.
  explicit InchUnits(COrvaneDoc& doc) : m_doc(doc), m_nUnits(doc.m_nUnits) { doc.m_nUnits = 0; }
  ~InchUnits() { m_doc.m_nUnits = m_nUnits; }
  InchUnits(const InchUnits&) = delete;
  InchUnits& operator=(const InchUnits&) = delete;

 private:
  COrvaneDoc& m_doc;
  int m_nUnits;
};

}  // namespace

// ---- Copy to Layers ----

void COrvaneView::CopyToLayers(BeamList& list) {
  if (!m_pDocument) return;
  COrvaneDoc& doc = *m_pDocument;
  CMultiSelect dlg;
  for (int l = 1; l <= kMaxLayer; ++l) {
    const std::string& name = doc.m_astrLayerName[static_cast<size_t>(l)];
    if (!name.empty()) dlg.m_astrLayerNames[static_cast<size_t>(l)] = doc.SplitFileName(name, 1);
  }
  dlg.m_bMergeMode = 0;
  if (dlg.DoModal() == ui::IDOK) {
    BeginEdit(list, false);
    ui::WaitCursor wait;
    BeamList made;
    // Every selected object first gets one copy with no offset and no change of layer. The loop
    // below therefore passes over an object's own layer, or a second copy would lie on the first.
    for (COrvaneBeam* p : list) AddCopy(p, 0.0, 0.0, &made, false);
    // The dialog's count is held to the size of its array, so the loop over k cannot read past the
    // end.
    const int chosen = std::clamp(dlg.m_nSelected, 0, static_cast<int>(dlg.m_anSelected.size()));
    for (COrvaneBeam* p : list) {
      for (int k = 0; k < chosen; ++k) {
        const int layer = dlg.m_anSelected[static_cast<size_t>(k)];
        // Layer 0 is no target either. An object on layer 3 with layers 2, 3 and 5 chosen gets
        // further copies on 2 and 5 only.
        if (layer == -1 || layer == p->m_nLayer || layer < 1 || layer > kMaxLayer) continue;
        COrvaneBeam* copy = AddCopy(p, 0.0, 0.0, &made, false);
        copy->m_nLayer = layer;
        // This must follow the change of m_nLayer, so that the extents updated are those of the
        // target layer.
        doc.UpdateLayerExtents(copy);
      }
    }
  }
  // Reached after Cancel as well, so the selection is redrawn either way.
  RedrawObjectList(list, kRedrawNormal);
}

// ---- Move a layer ----

void COrvaneView::MoveLayer(int nLayer, int dx, int dy) {
  if (!m_pDocument) return;
  COrvaneDoc& doc = *m_pDocument;
  OpenUndoStep();
  ui::WaitCursor wait;
  // The layer's objects are gathered first, so that the loop which retires and adds objects does
  // not walk m_listBeams while doing so.
  std::vector<COrvaneBeam*> sources;
  for (COrvaneBeam* p : doc.m_listBeams)
    if (p->m_nLayer == nLayer) sources.push_back(p);
  for (COrvaneBeam* src : sources) {
    COrvaneBeam* p = doc.NewBeam();
    // The source is retired before it is copied from, so a retired object has to stay readable at
    // least until CopyBeamWithOffset is done.
    RetireObject(src);
    doc.m_listAdded.AddTail(p);
    doc.CopyBeamWithOffset(src, p, dx, dy);
  }
}

// ---- Align Layers > Border ----

void COrvaneView::AlignLayersByBorder(COrvaneBeam* pBorder) {
  if (!m_pDocument || !pBorder || !pBorder->m_pVertices || pBorder->m_nVertices < 1) return;
  COrvaneDoc& doc = *m_pDocument;
  OpenUndoStep();
  COrvaneBeam* border = pBorder;
  // An open border is joined first, and from here on the joined object is the reference for size,
  // D-code and position.
  if (!EndsMeetExactly(border)) {
    border = JoinBorderOnAllLayers(border);
    if (!border) return;
  }
  const int width = RectWidth(border->m_rect), height = RectHeight(border->m_rect);
  // Offsets are only collected during the walk over m_listBeams. MoveLayer changes the document's
  // objects, so it runs after the walk has ended.
  std::vector<std::pair<int, CPoint>> moves;  // layer, offset
  {
    ui::WaitCursor wait;
    std::array<bool, kMaxLayer + 1> done{};
    // The reference layer counts as done from the start and is never moved.
    done[static_cast<size_t>(LayerIndex(border->m_nLayer))] = true;
    const CPoint reference = LowerLeft(border);
    for (COrvaneBeam* p : doc.m_listBeams) {
      const int l = p->m_nLayer;
      // The first object that passes all the tests settles its layer; later ones on that layer are
      // skipped. Hidden layers stay where they are.
      if (l < 0 || l > kMaxLayer || done[static_cast<size_t>(l)] || LayerHidden(doc, l)) continue;
      if (p->m_nDcode != border->m_nDcode || p->m_nVertices < 1 || !p->m_pVertices || !EndsMeetExactly(p)) continue;
      if (!SizeMatches(p, width, height)) continue;
      done[static_cast<size_t>(l)] = true;
      const CPoint own = LowerLeft(p);
      // Micro-inches from this layer's corner to the reference corner: with the reference at x
      // 1000000 and the own corner at 950000, the layer moves by +50000.
      const CPoint offset(reference.x - own.x, reference.y - own.y);
      // A layer already in place is left out, which also spares an undo step that would change
      // nothing.
      if (offset.x != 0 || offset.y != 0) moves.emplace_back(l, offset);
    }
  }
  // Each move is its own step of undo: Undo takes back the last layer.
  for (const auto& [layer, offset] : moves) MoveLayer(layer, offset.x, offset.y);
  {
    ui::WaitCursor wait;
    RefreshStepRepeatPreviews();
  }
  Invalidate();
}

// Joins the border on its own layer, then one matching object on each other shown layer. Only the
// result for the border's own layer is returned, and null there stops the work before other layers
// are touched.
COrvaneBeam* COrvaneView::JoinBorderOnAllLayers(COrvaneBeam* pBorder) {
  if (!m_pDocument || !pBorder) return nullptr;
  COrvaneDoc& doc = *m_pDocument;
  // Size, layer and D-code are read before JoinTracks, so the search below compares with the
  // border as it was picked and does not depend on what joining does to it.
  const int width = RectWidth(pBorder->m_rect), height = RectHeight(pBorder->m_rect);
  const int layer = pBorder->m_nLayer, dcode = pBorder->m_nDcode;
  COrvaneBeam* joined = doc.JoinTracks(pBorder);
  if (!joined) return nullptr;
  ui::WaitCursor wait;
  std::array<bool, kMaxLayer + 1> done{};
  done[static_cast<size_t>(LayerIndex(layer))] = true;
  std::vector<COrvaneBeam*> pieces;
  for (COrvaneBeam* p : doc.m_listBeams) {
    const int l = p->m_nLayer;
    if (l < 0 || l > kMaxLayer || LayerHidden(doc, l) || p->m_nDcode != dcode || p->m_nVertices < 1 ||
        done[static_cast<size_t>(l)])
      continue;
    if (!SizeMatches(p, width, height)) continue;
    done[static_cast<size_t>(l)] = true;
    pieces.push_back(p);
  }
  // Joined only after the search, so that the walk over m_listBeams is not disturbed. A failed
  // join on one of these layers does not stop the others.
  for (COrvaneBeam* p : pieces) doc.JoinTracks(p);
  return joined;
}

COrvaneBeam* FunctionServices::JoinBorderOnAllLayers(COrvaneView& view, COrvaneBeam* pBorder) {
  return view.JoinBorderOnAllLayers(pBorder);
}

// ---- Scale Layers ----

void COrvaneView::OnToolsScaleLayers() {
  if (!m_pDocument) return;
  m_CreatedList.RemoveAll();
  m_pDocument->ScaleLayers();
  Invalidate();
}

// ---- Draw to Custom Aperture ----

void COrvaneView::DrawToCustomAperture(BeamList& list) {
  if (!m_pDocument) return;
  COrvaneDoc& doc = *m_pDocument;
  // Used as "return refuse(...)", so each refusal shows its text, redraws the selection as normal
  // and leaves the worker.
  auto refuse = [&](const std::string& text) {
    ui::AfxMessageBox(text);
    RedrawObjectList(list, kRedrawNormal);
  };
  // Proposes the next number: with two entries in the library the name is Custom3.
  std::string name = StrFormat("Custom%d", static_cast<int>(doc.m_astrCustomLibrary.size()) + 1);
  if (!AskName("Enter Custom Aperture Name:\n(Do Not Use Asterisk '*')", &name)) return RedrawObjectList(list, kRedrawNormal);
  // The lookup includes the asterisk because a definition begins with its name and an asterisk.
  // Each clash proposes the rejected name with a tilde added, such as Custom3~, and asks again
  // until the name is free or the user cancels.
  while (doc.FindLibraryApertureByName(name + "*") >= 0) {
    ui::AfxMessageBox(StrFormat("Custom Aperture Name:  %s\nAlready Exists!  Select Another Name.", name.c_str()));
    name += "~";
    if (!AskName("Enter Custom Aperture Name:\n(Do Not Use Asterisk '*')", &name))
      return RedrawObjectList(list, kRedrawNormal);
  }
  // The objects the aperture is made of: the selection on each shown,
  // named layer, layers in drawing order, each layer once.
  std::vector<COrvaneBeam*> parts;
  for (int layer : LayerOrder(false)) {
    if (layer < 1 || layer > kMaxLayer || doc.m_astrLayerName[static_cast<size_t>(layer)].empty() ||
        LayerHidden(doc, layer))
      continue;
    for (COrvaneBeam* p : list)
      if (p->m_nLayer == layer) parts.push_back(p);
  }
  // Everything is checked before anything is retired: a refusal leaves
  // the selection and the last step of undo as they were.
  for (const COrvaneBeam* p : parts) {
    if (p->m_nVertices > kMaxCustomSides)
      return refuse("Error Building Custom Flash\n\nAll Traces/Draws Must have less than 2500 sides!");
    if (p->m_nVertices == 0 && p->m_nKind == kBeamCustom)
      return refuse(
          "Error Building Custom Flash\n\nAn existing Custom Flash cannot be redefined\ninside a New Custom Flash!");
  }
  int slot = -1;
  // Takes the lowest slot with an empty shape name; slot stays -1 when there is none.
  for (int s = 0; s <= kLastCustomSlot && slot < 0; ++s)
    if (doc.m_astrApertureShape[static_cast<size_t>(s)].empty()) slot = s;
  if (slot < 0) return refuse("Error Building Custom Flash\n\nThe Aperture Table is Full!");

  {
    ui::WaitCursor wait;
    OpenUndoStep();
    // Emptied before the parts are processed, because the definition below takes whatever text is
    // here after the loop.
    doc.m_strMacroText.clear();
    CRect extents = doc.BeamListExtents(list);
    extents.NormalizeRect();
    // The middle of the box, scaled from mils to micro-inches. Dividing by 2.0 keeps half mils:
    // edges at 1 and 4 give 2.5, so 2500.
    const int centreX = TruncToInt((extents.left + extents.right) / 2.0 * 1000.0);
    const int centreY = TruncToInt((extents.top + extents.bottom) / 2.0 * 1000.0);
    // Lives to the end of this block, so the macro and the region are both built in inches, and
    // the user's units are back before the redraw and the status bar.
    InchUnits inches(doc);
    for (COrvaneBeam* p : parts) {
      RetireObject(p);
      doc.MacroFromSelection(p, centreX, centreY);
    }
    const std::string definition = name + "*" + doc.m_strMacroText;
    if (doc.FindLibraryApertureByName(definition) < 0) doc.m_astrCustomLibrary.push_back(definition);
    const size_t s = static_cast<size_t>(slot);
    doc.m_astrApertureShape[s] = "Custom";
    doc.m_astrApertureDefinition[s] = definition;
    const CRect box = doc.BuildCustomApertureRegion(definition, slot);
    doc.m_pApertureSize[s].x = RectWidth(box) * 10.0;
    doc.m_pApertureSize[s].y = RectHeight(box) * 10.0;
    // The slot number, not the D-code, which is 10 higher: slot 5 belongs to D-code 15.
    doc.m_nCurrentAperture = slot;
  }
  RedrawObjectList(list, kRedrawErase);
  doc.SetModifiedFlag();
  UpdateStatusBar(0);
}

// ---- Layer visibility ----

void COrvaneView::IsolateObjectLayer(BeamList& list) {
  if (!m_pDocument) return;
  COrvaneDoc& doc = *m_pDocument;
  std::array<bool, kMaxLayer + 1> used{};
  for (const COrvaneBeam* p : list)
    if (p->m_nLayer >= 0 && p->m_nLayer <= kMaxLayer) used[static_cast<size_t>(p->m_nLayer)] = true;
  // Also shows a used layer that was hidden before. With an empty list every layer from 0 to
  // kMaxLayer is hidden.
  for (int l = 0; l <= kMaxLayer; ++l) doc.m_anLayerHidden[static_cast<size_t>(l)] = used[static_cast<size_t>(l)] ? 0 : 1;
  Invalidate();
}

void COrvaneView::TurnObjectLayerOff(BeamList& list) {
  if (!m_pDocument || list.IsEmpty()) return;
  COrvaneDoc& doc = *m_pDocument;
  // Only the first object's layer is turned off, whatever layers the rest of the selection is on.
  const int layer = list.GetHead()->m_nLayer;
  if (layer < 0 || layer >= kLayerSlots) return;
  // A notice only: the layer still goes off and stays the current one.
  if (layer == doc.m_nCurrentLayer) ui::AfxMessageBox("Current Layer will be turned Off!", ui::MB_ICONINFORMATION);
  BeamList shown;
  for (COrvaneBeam* p : doc.m_listBeams)
    if (p->m_nLayer == layer) shown.AddTail(p);
  // The objects are erased while their layer still counts as shown; the hidden flag is set last.
  RedrawObjectList(shown, kRedrawErase);
  shown.RemoveAll();
  doc.m_anLayerHidden[static_cast<size_t>(layer)] = 1;
}

void COrvaneView::RegisterLayerEditCommands() {
  OnCommand(kScaleLayersCommand, [this] { OnToolsScaleLayers(); });
}

// Only the workers that take a selection list are registered by code. MoveLayer and
// AlignLayersByBorder take other arguments, and Scale Layers runs straight from its command.
void RegisterLayerWorkers(FunctionRegistry& registry) {
  RegisterFunctionRows(registry, {
                                     {11, &COrvaneView::CopyToLayers, nullptr},
                                     {13, &COrvaneView::DrawToCustomAperture, nullptr},
                                     {51, &COrvaneView::IsolateObjectLayer, nullptr},
                                     {kFnObjectLayerOff, &COrvaneView::TurnObjectLayerOff, nullptr},
                                 });
}

}  // namespace vorplex
