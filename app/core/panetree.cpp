/*
 * Keeps a pane's tree as a flat vector of nodes whose index is the item number, with child lists
 * holding numbers instead of pointers. Find is the gate for item numbers: 0, kRoot, out-of-range
 * and deleted ones give null, which getters turn into a neutral value and setters into no action.
 * Deleting marks a node dead and keeps its slot, so numbers are not reused until DeleteAllItems.
 * Changes alter the model alone; the window learns of them when Repaint is called.
 */
#include "app/core/panetree.h"

#include <algorithm>

#include "platform/strings.h"

namespace vorplex {

namespace {
// Getters return references, so the values for a missing item need objects that outlive the call.
const std::string kEmpty;
const std::vector<PaneTree::Item> kNoChildren;
}  // namespace

// The pointer lasts only until the next insertion or DeleteAllItems, since either may move or
// destroy the nodes.
PaneTree::Node* PaneTree::Find(Item item) {
  if (item <= 0 || static_cast<size_t>(item) >= m_aNodes.size() || !m_aNodes[static_cast<size_t>(item)].alive)
    return nullptr;
  return &m_aNodes[static_cast<size_t>(item)];
}

const PaneTree::Node* PaneTree::Find(Item item) const { return const_cast<PaneTree*>(this)->Find(item); }

// The parent must be kRoot or a live item, as the result of Find is not tested here.
std::vector<PaneTree::Item>& PaneTree::ChildList(Item parent) {
  if (parent == kRoot) return m_aTop;
  return Find(parent)->children;
}

PaneTree::Item PaneTree::InsertPaneItem(Item parent, const std::string& text, PaneItemKind kind, int image,
                                        int selectedImage) {
  // An unknown or deleted parent, 0 included, adds nothing and yields 0.
  if (parent != kRoot && !Find(parent)) return 0;
  Node node;
  node.text = text.substr(0, kPaneItemTextMax);
  node.alive = true;
  node.parent = parent;
  const bool images = kind == kPaneAppendedWithImages || kind == kPaneSortedWithImages;
  node.image = images ? image : -1;
  node.selectedImage = images ? selectedImage : -1;
  // Slot 0 is occupied from the start, so the first item gets number 1.
  const Item item = static_cast<Item>(m_aNodes.size());
  m_aNodes.push_back(std::move(node));
  // Fetched after push_back, which may move the nodes and with them the parent's child list.
  std::vector<Item>& siblings = ChildList(parent);
  auto at = siblings.end();
  if (kind == kPaneSorted || kind == kPaneSortedWithImages) {
    // After the last sibling that is not greater than the new text.
    const std::string& t = m_aNodes.back().text;
    while (at != siblings.begin() && CompareNoCase(m_aNodes[static_cast<size_t>(*(at - 1))].text, t) > 0) --at;
  }
  siblings.insert(at, item);
  ++m_nCount;
  return item;
}

void PaneTree::DeleteAllItems() {
  ++m_nGeneration;
  // Slot 0 is kept and numbering restarts at 1, so an old number may now name a new item; the
  // raised generation reveals this.
  m_aNodes.assign(1, Node());
  m_aTop.clear();
  m_nCount = 0;
  m_nSelected = 0;
  m_nFirstVisible = 0;
}

void PaneTree::DeleteItem(Item item) {
  Node* n = Find(item);
  if (!n) return;
  ++m_nGeneration;
  // A copy, because each recursive call erases its item from this node's own child list. Children
  // go before the node is marked dead, as ChildList needs a live parent. A folder with two leaves
  // lowers the count and raises the generation by three.
  std::vector<Item> children = n->children;
  for (Item c : children) DeleteItem(c);
  n = Find(item);
  std::vector<Item>& siblings = ChildList(n->parent);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), item), siblings.end());
  n->alive = false;
  n->children.clear();
  --m_nCount;
  if (m_nSelected == item) m_nSelected = 0;
  if (m_nFirstVisible == item) m_nFirstVisible = 0;
}

bool PaneTree::IsItem(Item item) const { return Find(item) != nullptr; }

const std::string& PaneTree::GetItemText(Item item) const {
  const Node* n = Find(item);
  return n ? n->text : kEmpty;
}

// The item keeps its place: sorted siblings are not put in order again after a new text.
void PaneTree::SetItemText(Item item, const std::string& text) {
  if (Node* n = Find(item)) n->text = text.substr(0, kPaneItemTextMax);
}

const std::string& PaneTree::GetItemColumnText(Item item) const {
  const Node* n = Find(item);
  return n ? n->column : kEmpty;
}

void PaneTree::SetItemColumnText(Item item, const std::string& text) {
  if (Node* n = Find(item)) n->column = text.substr(0, kPaneItemTextMax);
}

int PaneTree::GetItemImage(Item item) const {
  const Node* n = Find(item);
  return n ? n->image : -1;
}

int PaneTree::GetItemSelectedImage(Item item) const {
  const Node* n = Find(item);
  return n ? n->selectedImage : -1;
}

void PaneTree::SetItemImage(Item item, int image, int selectedImage) {
  if (Node* n = Find(item)) {
    n->image = image;
    n->selectedImage = selectedImage;
  }
}

int PaneTree::GetItemState(Item item) const {
  const Node* n = Find(item);
  return n ? n->state : 0;
}

void PaneTree::SetItemState(Item item, int state) {
  if (Node* n = Find(item)) n->state = state;
}

intptr_t PaneTree::GetItemData(Item item) const {
  const Node* n = Find(item);
  return n ? n->data : 0;
}

void PaneTree::SetItemData(Item item, intptr_t data) {
  if (Node* n = Find(item)) n->data = data;
}

bool PaneTree::IsItemGreyed(Item item) const {
  const Node* n = Find(item);
  return n && n->greyed;
}

void PaneTree::SetItemGreyed(Item item, bool greyed) {
  if (Node* n = Find(item)) n->greyed = greyed;
}

bool PaneTree::IsExpanded(Item item) const {
  const Node* n = Find(item);
  return n && n->expanded;
}

void PaneTree::Expand(Item item) { NoteExpanded(item, true); }

// A top-level item gives kRoot (-1), a missing item 0, so callers can tell them apart.
PaneTree::Item PaneTree::GetParentItem(Item item) const {
  const Node* n = Find(item);
  return n ? n->parent : 0;
}

// Refers to the live list; a loop that inserts or deletes items must work on a copy.
const std::vector<PaneTree::Item>& PaneTree::GetChildren(Item parent) const {
  if (parent == kRoot) return m_aTop;
  const Node* n = Find(parent);
  return n ? n->children : kNoChildren;
}

PaneTree::Item PaneTree::GetNextSibling(Item item) const {
  const Node* n = Find(item);
  if (!n) return 0;
  const std::vector<Item>& s = GetChildren(n->parent);
  auto it = std::find(s.begin(), s.end(), item);
  return it != s.end() && it + 1 != s.end() ? *(it + 1) : 0;
}

PaneTree::Item PaneTree::GetPrevSibling(Item item) const {
  const Node* n = Find(item);
  if (!n) return 0;
  const std::vector<Item>& s = GetChildren(n->parent);
  auto it = std::find(s.begin(), s.end(), item);
  return it != s.end() && it != s.begin() ? *(it - 1) : 0;
}

void PaneTree::SelectItem(Item item) { m_nSelected = Find(item) ? item : 0; }

void PaneTree::EnsureVisible(Item item) {
  // A missing item leaves the old position, whereas SelectItem clears the selection.
  if (Find(item)) m_nFirstVisible = item;
}

void PaneTree::SetCaption(const std::string& caption) { m_strCaption = caption; }

void PaneTree::Repaint() {
  // Counted even without a window, so repaints can be checked headless.
  ++m_nRepaints;
  if (m_pWindow) m_pWindow->PaneChanged();
}

void PaneTree::OnLButtonDown(Item, PaneHit) {}
void PaneTree::OnLButtonDblClk() {}
bool PaneTree::OnKeyDown(int) { return false; }
void PaneTree::OnRButtonUp(Item) {}

void PaneTree::NoteSelection(Item item) { m_nSelected = Find(item) ? item : 0; }

void PaneTree::NoteExpanded(Item item, bool expanded) {
  if (Node* n = Find(item)) n->expanded = expanded;
}

}  // namespace vorplex
