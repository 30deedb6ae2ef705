// The Nets pane: one item per net in use with its track length.
#include "app/core/workspace.h"

#include <map>

#include "document/orvanedoc.h"
#include "platform/format.h"
#include "platform/ui/uihost.h"

namespace vorplex {

const std::vector<int>& NetlistView::PaneIcons() {
  static const std::vector<int> icons = {kIconOpenFolder, kIconClosedFolder};
  return icons;
}

int NetlistView::OnCreate() {
  SetCaption("Nets...");
  return 0;
}

void NetlistView::ClearNets() {
  DeleteAllItems();
  SetCaption("Nets...");
  Repaint();
}

// One walk over the objects adds up every net's length; the list is the
// nets in use in ascending order, as a walk per net number would give it.
void NetlistView::FillNets() {
  const COrvaneDoc* doc = GetActiveOrvaneDoc();
  if (!doc) return;
  ui::Host().BeginWaitCursor();
  std::map<int, double> lengths;
  for (const COrvaneBeam* b : doc->m_listBeams) {
    if (b->m_nNet < 0) continue;
    double& sum = lengths[b->m_nNet];
    if (b->m_nVertices > 0) sum += doc->PolylineLength(b);
  }
  const double factor = doc->m_nUnits != 0 ? 0.0000254 : 0.000001;
  for (const auto& [net, length] : lengths) {
    Item item = InsertPaneItem(kRoot, StrFormat("$Net%ld", static_cast<long>(net)), kPaneAppendedWithImages, 1, 0);
    if (item) SetItemColumnText(item, StrFormat("%.3lf", length * factor));
  }
  ui::Host().EndWaitCursor();
  Repaint();
}

void NetlistView::HighlightItem(Item item) const {
  long net = 0;
  if (StrScan(GetItemText(item).c_str(), "$Net%ld", &net) != 1) return;
  if (MainFrameServices* frame = GetMainFrameServices()) frame->HighlightNet(static_cast<int>(net));
}

void NetlistView::OnClick() {
  if (!GetActiveOrvaneDoc()) return;
  HighlightItem(GetSelectedItem());
}

void NetlistView::OnLButtonDown(Item item, PaneHit hit) {
  // The tree selects the item under the pointer first.
  if (item && hit != PaneHit::kNowhere) NoteSelection(item);
  OnClick();
}

void NetlistView::StepNet(bool bNext) {
  if (!GetActiveOrvaneDoc()) return;
  const Item sel = GetSelectedItem();
  const Item to = bNext ? GetNextSibling(sel) : GetPrevSibling(sel);
  if (!to) return;
  SelectItem(to);
  Repaint();
  HighlightItem(to);
}

bool NetlistView::OnKeyDown(int vk) {
  if (vk != kVkUp && vk != kVkDown) return false;
  if (!GetActiveOrvaneDoc()) return false;
  StepNet(vk == kVkDown);
  return true;
}

}  // namespace vorplex
