// The Layers tree: one item per named layer, its check box, swatch and
// context menu, and the reloads of a layer's source file.
#include "app/core/workspace.h"

#include "dialogs/colorselect.h"
#include "document/orvanedoc.h"
#include "gerber/reader/numformat.h"
#include "nc/ncimport.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/strings.h"
#include "platform/ui/uihost.h"
#include "resources/menus.h"
#include "shell/viewservices.h"

namespace vorplex {

namespace {

bool IsLayerNumber(int n) { return n >= 1 && n <= kMaxLayer; }

void UpdateViews(COrvaneDoc* doc) {
  if (DocumentFrame* f = GetDocumentFrame()) f->UpdateAllViews(doc);
}

// The swatch colours in the order of the image list (those of CColorSelect).
constexpr COLORREF kSwatches[] = {0x0000FF, 0x00FF00, 0x00FFFF, 0xFFFF00, 0xFF0000, 0xFF00FF, 0x800000,
                                  0xC0C0C0, 0x808080, 0x000080, 0x008080, 0x008000, 0x808000, 0x800080};

// Shows or hides a layer: through the view when there is one (it erases
// or draws the layer), else the flag alone.
void SetLayerVisible(COrvaneDoc& doc, int nLayer, bool bOff) {
  if (GetActiveOrvaneView() && GetMainFrameServices()) {
    GetMainFrameServices()->SetLayerVisible(nLayer, bOff);
    return;
  }
  doc.m_anLayerHidden[static_cast<size_t>(nLayer)] = bOff ? 1 : 0;
  UpdateViews(&doc);
}

}  // namespace

std::string LayerSourceFile(const COrvaneDoc& doc, int nLayer) {
  if (!IsLayerNumber(nLayer)) return "";
  const size_t n = static_cast<size_t>(nLayer);
  const std::string& source = doc.m_astrLayerSource[n];
  const std::string& name = doc.m_astrLayerName[n];
  // The kept path counts while the layer still bears its file's name.
  if (!source.empty() && EqualsNoCase(doc.SplitFileName(source, 1), name) && FileExists(source)) return source;
  if (!name.empty() && FileExists(name)) return name;
  return "";
}

LayerView::LayerView() {
  auto need = [this](int id, void (LayerView::*fn)()) {
    OnCommand(id, [this, fn] {
      if (GetActiveOrvaneDoc() && IsLayerNumber(m_nMenuLayer)) (this->*fn)();
    });
  };
  need(ID_LAYER_ON, &LayerView::OnLayerOn);
  need(ID_LAYER_CURRENT, &LayerView::OnLayerCurrent);
  need(ID_LAYER_LOCK, &LayerView::OnLayerLock);
  need(ID_LAYER_DELETE, &LayerView::OnLayerDelete);
  need(ID_LAYER_RENAME, &LayerView::OnLayerRename);
  need(ID_LAYER_NOTEPAD, &LayerView::OnOpenWithNotepad);
  need(ID_LAYER_RELOAD_DRILL, &LayerView::OnReloadDrill);
  need(ID_LAYER_RELOAD_GERBER, &LayerView::OnReloadGerber);
}

const std::vector<int>& LayerView::PaneIcons() {
  static const std::vector<int> icons = {421, 420, 423, 422, 165, 424, 426, 430, 432, 431, 427, 440,
                                         433, 441, 434, 442, 435, 443, 436, 444, 437, 445, 438, 446,
                                         439, 447, 448, 449, 450, 452, 453, 454, 455, 456};
  return icons;
}

int LayerView::ColorImageIndex(COLORREF color) {
  for (size_t i = 0; i < std::size(kSwatches); ++i)
    if (kSwatches[i] == color) return 6 + 2 * static_cast<int>(i);
  return 6;
}

bool LayerView::SwatchOfImage(int index, COLORREF& color, bool& crossed) {
  const int k = index - 6;
  if (k < 0 || k >= 2 * static_cast<int>(std::size(kSwatches))) return false;
  color = kSwatches[k / 2];
  crossed = k % 2 == 1;
  return true;
}

int LayerView::OnCreate() {
  m_nMenuLayer = 0;
  return 0;
}

namespace {

// A layer's item in a tree: its file name, swatch (crossed for the current
// layer), check box and layer number.
PaneTree::Item InsertLayerItem(PaneTree& tree, const COrvaneDoc& doc, int nLayer) {
  const size_t n = static_cast<size_t>(nLayer);
  int image = LayerView::ColorImageIndex(doc.m_aclrLayerDraw[n]);
  if (doc.m_nCurrentLayer == nLayer) ++image;
  PaneTree::Item item = tree.InsertPaneItem(PaneTree::kRoot, doc.SplitFileName(doc.m_astrLayerName[n], 1),
                                            kPaneSortedWithImages, image, image);
  tree.SetItemState(item, doc.m_anLayerHidden[n] ? kLayerStateEmpty : kLayerStateTicked);
  tree.SetItemData(item, nLayer);
  return item;
}

bool SameItems(const PaneTree& a, const PaneTree& b) {
  const std::vector<PaneTree::Item>& x = a.GetChildren(PaneTree::kRoot);
  const std::vector<PaneTree::Item>& y = b.GetChildren(PaneTree::kRoot);
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i)
    if (a.GetItemText(x[i]) != b.GetItemText(y[i]) || a.GetItemImage(x[i]) != b.GetItemImage(y[i]) ||
        a.GetItemState(x[i]) != b.GetItemState(y[i]) || a.GetItemData(x[i]) != b.GetItemData(y[i]))
      return false;
  return true;
}

}  // namespace

PaneTree::Item LayerView::AddLayerItem(int nLayer) {
  COrvaneDoc* doc = GetActiveOrvaneDoc();
  if (!doc || !IsLayerNumber(nLayer)) return 0;
  return InsertLayerItem(*this, *doc, nLayer);
}

void LayerView::FillLayerTree() {
  const COrvaneDoc* doc = GetActiveOrvaneDoc();
  // The view refreshes the tree at every paint: when the items would come
  // out as they are, they stay (and the tree keeps its scrolling); the
  // current layer's item is selected again either way.
  PaneTree fresh;
  if (doc)
    for (int layer = 1; layer <= kMaxLayer; ++layer)
      if (!doc->m_astrLayerName[static_cast<size_t>(layer)].empty()) InsertLayerItem(fresh, *doc, layer);
  if (GetCount() != fresh.GetCount() || !SameItems(*this, fresh)) {
    DeleteAllItems();
    if (doc)
      for (int layer = 1; layer <= kMaxLayer; ++layer)
        if (!doc->m_astrLayerName[static_cast<size_t>(layer)].empty()) AddLayerItem(layer);
  }
  SelectItem(0);
  if (doc)
    for (Item i : GetChildren(kRoot))
      if (LayerFromItem(i) == doc->m_nCurrentLayer) SelectItem(i);
  SetCaption("Layers...");
  Repaint();
}

int LayerView::LayerFromItem(Item item) const {
  if (!IsItem(item) || GetItemText(item).empty()) return 0;
  const int layer = static_cast<int>(GetItemData(item));
  return IsLayerNumber(layer) ? layer : 0;
}

void LayerView::StepLayer(bool bNext) {
  COrvaneDoc* doc = GetActiveOrvaneDoc();
  if (!doc) return;
  const Item sel = GetSelectedItem();
  const Item to = bNext ? GetNextSibling(sel) : GetPrevSibling(sel);
  const int layer = LayerFromItem(to);
  if (!layer) return;
  doc->m_nCurrentLayer = layer;
  if (OrvaneViewServices* view = GetActiveOrvaneView()) {
    view->ShowOnlyLayer(layer);
  } else {
    for (int l = 1; l <= kMaxLayer; ++l) doc->m_anLayerHidden[static_cast<size_t>(l)] = l == layer ? 0 : 1;
    UpdateViews(doc);
  }
  // The tree's own move of the selection.
  SelectItem(to);
  Repaint();
}

void LayerView::OnLButtonDown(Item item, PaneHit hit) {
  COrvaneDoc* doc = GetActiveOrvaneDoc();
  const int layer = LayerFromItem(item);
  if (!doc || !layer) return;
  m_nMenuLayer = layer;
  if (hit == PaneHit::kStateIcon) {
    const int state = GetItemState(item) == kLayerStateEmpty ? kLayerStateTicked : kLayerStateEmpty;
    SetItemState(item, state);
    Repaint();
    const int generation = Generation();
    SetLayerVisible(*doc, layer, state == kLayerStateEmpty);
    // The view's redraw may have refilled the tree on the way: shown again
    // as the document now is.
    if (Generation() != generation && GetActiveOrvaneDoc() == doc) FillLayerTree();
  } else if (hit == PaneHit::kIcon) {
    CColorSelect dlg;
    if (dlg.DoModal() != ui::IDOK || dlg.m_crColor == 0) return;
    // The dialog may have outlived the document.
    if (GetActiveOrvaneDoc() != doc) return;
    doc->m_aclrLayerDraw[static_cast<size_t>(layer)] = dlg.m_crColor;
    doc->m_aclrLayerFlash[static_cast<size_t>(layer)] = dlg.m_crColor;
    doc->RecalcExtents();
    UpdateViews(doc);
  }
}

void LayerView::OnLButtonDblClk() {
  COrvaneDoc* doc = GetActiveOrvaneDoc();
  const int layer = LayerFromItem(GetSelectedItem());
  if (!doc || !layer) return;
  doc->m_nCurrentLayer = layer;
  doc->m_anLayerHidden[static_cast<size_t>(layer)] = 0;
  doc->RecalcExtents();
  UpdateViews(doc);
}

bool LayerView::OnKeyDown(int vk) {
  COrvaneDoc* doc = GetActiveOrvaneDoc();
  if (!doc) return false;
  if (vk == kVkUp || vk == kVkDown) {
    StepLayer(vk == kVkDown);
    return true;
  }
  if (vk == kVkDelete) {
    const Item item = GetSelectedItem();
    const int layer = LayerFromItem(item);
    if (!layer) return false;
    DeleteItem(item);
    Repaint();
    doc->ClearLayer(layer);
    doc->RecalcExtents();
    UpdateViews(doc);
    return true;
  }
  return false;
}

std::vector<PaneMenuItem> LayerView::ContextMenu(int nLayer) const {
  std::vector<PaneMenuItem> menu;
  const COrvaneDoc* doc = GetActiveOrvaneDoc();
  if (!doc || !IsLayerNumber(nLayer)) return menu;
  const size_t n = static_cast<size_t>(nLayer);
  const res::Menu* resource = res::FindMenu(res::IDR_LAYER_MENU);
  if (!resource || resource->popups.empty()) return menu;
  for (const res::MenuItem& item : resource->popups.front().items) {
    PaneMenuItem m;
    m.id = item.id;
    m.text = item.text;
    for (const res::MenuItem& sub : item.items) {
      PaneMenuItem entry;
      entry.id = sub.id;
      entry.text = sub.text;
      m.items.push_back(std::move(entry));
    }
    m.checked = (item.id == ID_LAYER_CURRENT && doc->m_nCurrentLayer == nLayer) ||
                (item.id == ID_LAYER_ON && doc->m_anLayerHidden[n] == 0) ||
                (item.id == ID_LAYER_LOCK && doc->m_anLayerLocked[n] == 1);
    menu.push_back(std::move(m));
  }
  const std::string& type = doc->m_astrLayerType[n];
  menu.insert(menu.begin(), PaneMenuItem());
  PaneMenuItem title;
  title.text = StrFormat("Type: %s", type.empty() ? "Undefined" : type.c_str());
  title.enabled = false;
  title.bold = true;
  menu.insert(menu.begin(), title);
  return menu;
}

void LayerView::OnRButtonUp(Item item) {
  const int layer = LayerFromItem(item);
  if (!GetActiveOrvaneDoc() || !layer) return;
  m_nMenuLayer = layer;
  if (!Window()) return;
  const int chosen = Window()->TrackPopupMenu(ContextMenu(layer));
  if (chosen) ExecuteCommand(chosen);
}

void LayerView::OnLayerOn() {
  COrvaneDoc* doc = GetActiveOrvaneDoc();
  int& hidden = doc->m_anLayerHidden[static_cast<size_t>(m_nMenuLayer)];
  hidden = hidden ? 0 : 1;
  doc->RecalcExtents();
  UpdateViews(doc);
}

void LayerView::OnLayerCurrent() {
  COrvaneDoc* doc = GetActiveOrvaneDoc();
  doc->m_nCurrentLayer = m_nMenuLayer;
  doc->RecalcExtents();
  UpdateViews(doc);
}

void LayerView::OnLayerLock() {
  int& locked = GetActiveOrvaneDoc()->m_anLayerLocked[static_cast<size_t>(m_nMenuLayer)];
  locked = locked == 1 ? 0 : 1;
}

void LayerView::OnLayerDelete() {
  COrvaneDoc* doc = GetActiveOrvaneDoc();
  doc->ClearLayer(m_nMenuLayer);
  doc->RecalcExtents();
  UpdateViews(doc);
}

void LayerView::OnLayerRename() {
  GetActiveOrvaneDoc()->RenameLayer(m_nMenuLayer);
  FillLayerTree();
}

void LayerView::OnOpenWithNotepad() {
  const std::string path = LayerSourceFile(*GetActiveOrvaneDoc(), m_nMenuLayer);
  if (path.empty()) {
    ui::AfxMessageBox(kMissingSourceMessage, ui::MB_ICONINFORMATION);
    return;
  }
  ui::Host().ShowTextFile(path);
}

namespace {

int CountLayerObjects(const COrvaneDoc& doc, int nLayer) {
  int n = 0;
  for (const COrvaneBeam* b : doc.m_listBeams) n += b->m_nLayer == nLayer;
  return n;
}

// The file a reload reads, or "" after the missing-file message.
std::string ReloadSource(const COrvaneDoc& doc, int nLayer) {
  std::string path = LayerSourceFile(doc, nLayer);
  if (path.empty()) ui::AfxMessageBox(kMissingSourceMessage, ui::MB_ICONINFORMATION);
  return path;
}

// A format from a profile section: the keys and their defaults.
NumberFormat ProfileFormat(const char* section, NumberFormat f) {
  f.m_nLead = GetProfileInt(section, "Lead", f.m_nLead);
  f.m_nTrail = GetProfileInt(section, "Trail", f.m_nTrail);
  f.m_nUnits = GetProfileInt(section, "Units", f.m_nUnits);
  f.m_nType = GetProfileInt(section, "Type", f.m_nType);
  f.m_nZero = GetProfileInt(section, "Zero", f.m_nZero);
  return f;
}

// After the read: the layer keeps what was read (and its type) and the
// held objects go; a read that brought nothing puts the layer back.
// True when something was read.
bool FinishReload(COrvaneDoc& doc, int nLayer, COrvaneDoc::HeldLayer& held, bool bRead) {
  if (!bRead || CountLayerObjects(doc, nLayer) == 0) {
    doc.RestoreHeldLayer(held);
    return false;
  }
  std::string& type = doc.m_astrLayerType[static_cast<size_t>(nLayer)];
  if (type.empty()) type = held.m_strType;
  doc.DropHeldLayer(held);
  return true;
}

}  // namespace

// The layer's objects wait aside while the file is read into the layer;
// they go only when the read brought something, so a failed or empty read
// leaves the layer as it was.
void LayerView::OnReloadDrill() {
  COrvaneDoc* doc = GetActiveOrvaneDoc();
  const int layer = m_nMenuLayer;
  const std::string path = ReloadSource(*doc, layer);
  if (path.empty()) return;
  COrvaneDoc::HeldLayer held;
  doc->HoldLayer(layer, held);
  const NumberFormat saved = DocumentNumberFormat(*doc);
  const NumberFormat mill = ProfileFormat("Mill", NumberFormat{2, 3, 0, 0, 1});
  SetDocumentNumberFormat(*doc, mill);
  const double size = MillDefaultSize(GetProfileString("Mill", "Size", "0.093"), mill.m_nUnits);
  const int read = doc->ReadExcellonFiles({path}, size, layer, 0);
  if (FinishReload(*doc, layer, held, read > 0)) {
    doc->CheckImportExtents();
    doc->m_bZoomAllPending = 1;
  }
  WriteNcReadReport(*doc, true, "MILLREAD.ERR");
  SetDocumentNumberFormat(*doc, saved);
  doc->SetModifiedFlag();
  UpdateViews(doc);
}

void LayerView::OnReloadGerber() {
  COrvaneDoc* doc = GetActiveOrvaneDoc();
  const int layer = m_nMenuLayer;
  const std::string path = ReloadSource(*doc, layer);
  if (path.empty()) return;
  COrvaneDoc::HeldLayer held;
  doc->HoldLayer(layer, held);
  // An empty file name marks the layer as waiting for its import.
  doc->m_astrLayerName[static_cast<size_t>(layer)] = path;
  doc->m_astrLayerFile[static_cast<size_t>(layer)].clear();
  const NumberFormat saved = DocumentNumberFormat(*doc);
  doc->m_nGerberFormat = GetProfileInt("GerberImportSettings", "GerberType", 0);
  // Three decimals whatever the profile holds.
  NumberFormat gerber = ProfileFormat("GerberImportSettings", NumberFormat{3, 3, 0, 0, 0});
  gerber.m_nTrail = 3;
  SetDocumentNumberFormat(*doc, gerber);
  doc->m_bQuickLoad = 1;  // automatic format detection
  doc->RunGerberImport();
  FinishReload(*doc, layer, held, true);
  SetDocumentNumberFormat(*doc, saved);
  doc->SetModifiedFlag();
  UpdateViews(doc);
}

}  // namespace vorplex
