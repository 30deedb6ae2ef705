// The model of one tree pane of the workspace bar: items with texts, a
// second column text, images, state images, bold and greyed marks, the
// expanded folders, the selection and the caption (the heading of the
// tree's first column).  The panes (MainView, LayerView, InfoView,
// NetlistView, DrcView) are such trees; the wx window of a pane shows the
// model and turns the user's clicks and keys into the plain events below,
// so headless tests drive the panes exactly as the window does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorplex {

// Where a new item goes among its siblings, and whether it shows images.
enum PaneItemKind {
  kPaneSorted = 0,              // sorted, no image
  kPaneAppendedWithImages = 1,  // after the last sibling, the given images
  kPaneAppended = 2,            // after the last sibling, no image
  kPaneSortedWithImages = 3,    // sorted, the given images
};

// Item texts pass through a buffer of this many characters.
inline constexpr size_t kPaneItemTextMax = 64;

// Where a click hit an item.
enum class PaneHit { kNowhere, kStateIcon, kIcon, kLabel };

// One entry of a pane's context menu: a command, a separator (id 0, no
// text) or a line that only informs (disabled).
struct PaneMenuItem {
  int id = 0;
  std::string text;
  bool enabled = true;
  bool checked = false;
  bool bold = false;  // the menu's default item
  std::vector<PaneMenuItem> items;  // a pop-up when not empty
};

// What a pane's model asks of the window that shows it.
class PaneTreeWindow {
 public:
  virtual ~PaneTreeWindow() = default;
  // The model changed: show it again (the pane's "repaint").
  virtual void PaneChanged() = 0;
  // The context menu at the pointer; the id chosen, 0 when none.
  virtual int TrackPopupMenu(const std::vector<PaneMenuItem>& menu) = 0;
};

class PaneTree {
 public:
  using Item = int;                  // 0: no item
  static constexpr Item kRoot = -1;  // the parent of the top-level items

  virtual ~PaneTree() = default;

  // ---- Items ----
  // Adds an item under `parent` (kRoot for the top level) as `kind` says;
  // the text is cut to kPaneItemTextMax characters.  Sorted items go after
  // the last sibling whose text compares, ignoring case, less than or equal
  // to theirs.  The images of kinds without images are -1.
  Item InsertPaneItem(Item parent, const std::string& text, PaneItemKind kind, int image = -1,
                      int selectedImage = -1);
  void DeleteAllItems();
  void DeleteItem(Item item);
  bool IsItem(Item item) const;
  int GetCount() const { return m_nCount; }
  // Counts the deletions: items a window shows stand for the model's
  // items while it is unchanged.
  int Generation() const { return m_nGeneration; }

  const std::string& GetItemText(Item item) const;
  void SetItemText(Item item, const std::string& text);
  // The second column's text (the Nets pane's lengths).
  const std::string& GetItemColumnText(Item item) const;
  void SetItemColumnText(Item item, const std::string& text);
  int GetItemImage(Item item) const;
  int GetItemSelectedImage(Item item) const;
  void SetItemImage(Item item, int image, int selectedImage);
  // State image index (0 none).
  int GetItemState(Item item) const;
  void SetItemState(Item item, int state);
  intptr_t GetItemData(Item item) const;
  void SetItemData(Item item, intptr_t data);
  bool IsItemGreyed(Item item) const;
  void SetItemGreyed(Item item, bool greyed);
  bool IsExpanded(Item item) const;
  void Expand(Item item);

  // ---- Structure ----
  Item GetParentItem(Item item) const;
  // The children of `parent` in their order (kRoot: the top level).
  const std::vector<Item>& GetChildren(Item parent) const;
  Item GetNextSibling(Item item) const;
  Item GetPrevSibling(Item item) const;

  // ---- Selection, scrolling ----
  Item GetSelectedItem() const { return m_nSelected; }
  void SelectItem(Item item);
  // The first item scrolled into view, as the last EnsureVisible asked.
  Item GetFirstVisible() const { return m_nFirstVisible; }
  void EnsureVisible(Item item);

  // ---- Caption, repaint ----
  const std::string& GetCaption() const { return m_strCaption; }
  void SetCaption(const std::string& caption);
  // Shows the model in its window.
  void Repaint();
  int RepaintCount() const { return m_nRepaints; }

  void SetWindow(PaneTreeWindow* window) { m_pWindow = window; }
  PaneTreeWindow* Window() const { return m_pWindow; }

  // ---- Events of the window (no effect unless the pane handles them) ----
  // A left click; `item` 0 when it hit no item.
  virtual void OnLButtonDown(Item item, PaneHit hit);
  virtual void OnLButtonDblClk();
  // A key before the tree handles it (virtual key codes); true when the
  // pane moved the selection itself, so the tree must not move it again.
  virtual bool OnKeyDown(int vk);
  virtual void OnRButtonUp(Item item);
  // The user selected an item in the window (by click or by the tree's
  // own keys): the model follows without a repaint.
  void NoteSelection(Item item);
  // The user opened or closed a folder.
  void NoteExpanded(Item item, bool expanded);

 private:
  struct Node {
    std::string text;
    std::string column;
    int image = -1;
    int selectedImage = -1;
    int state = 0;
    intptr_t data = 0;
    bool greyed = false;
    bool expanded = false;
    bool alive = false;
    Item parent = kRoot;
    std::vector<Item> children;
  };
  Node* Find(Item item);
  const Node* Find(Item item) const;
  std::vector<Item>& ChildList(Item parent);

  std::vector<Node> m_aNodes{1};  // index = item; 0 unused
  std::vector<Item> m_aTop;
  int m_nCount = 0;
  int m_nGeneration = 0;
  Item m_nSelected = 0;
  Item m_nFirstVisible = 0;
  std::string m_strCaption;
  int m_nRepaints = 0;
  PaneTreeWindow* m_pWindow = nullptr;
};

// Virtual key codes the panes look at.
inline constexpr int kVkUp = 38;
inline constexpr int kVkDown = 40;
inline constexpr int kVkDelete = 46;

}  // namespace vorplex
