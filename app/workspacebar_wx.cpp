/*
 * Shows the workspace bar's tabs and pane models in toolkit controls and carries the user's input
 * back to the models. A pane window copies its model into a tree or a two-column list and keeps
 * maps between model items and toolkit items for both directions. A model change posts one
 * deferred pass, which updates the items in place or rebuilds them all. Input is passed on only
 * while the model's generation equals the one shown, since item handles of another generation
 * can't be relied on, and m_bSyncing keeps changes made by the code itself from coming back as the
 * user's.
 */
#include "app/workspacebar_wx.h"

#include <wx/dataview.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "app/mainframe.h"
#include "app/paneicons.h"
#include "app/wx/wxhost.h"

namespace vorplex {

namespace {

// The models' image numbers are used unchanged as indexes into this list, so the order of `icons`
// matters. The caller hands the list to a control with AssignImageList, which then owns it.
wxImageList* MakeImageList(const std::vector<int>& icons) {
  auto* list = new wxImageList(16, 16, true, static_cast<int>(icons.size()));
  for (int icon : icons) list->Add(app::PaneIcon(icon));
  return list;
}

// An item's text as the tree shows it: a tab (between a line's name and
// its value) as a wide space.
wxString Shown(const std::string& text) {
  wxString out = wx::ToWx(text);
  out.Replace("\t", "   ");
  return out;
}

// Keypad keys count as their main counterparts; 0 means a key the panes don't take, which OnKey
// leaves to the toolkit.
int VirtualKeyOfTreeKey(int code) {
  switch (code) {
    case WXK_UP:
    case WXK_NUMPAD_UP: return kVkUp;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN: return kVkDown;
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE: return kVkDelete;
    default: return 0;
  }
}

// Fills the menu recursively. An entry with entries of its own becomes a submenu whatever its id,
// and one with neither id nor text a separator.
void FillMenu(wxMenu& into, const std::vector<PaneMenuItem>& items) {
  for (const PaneMenuItem& m : items) {
    if (!m.items.empty()) {
      auto* sub = new wxMenu;
      FillMenu(*sub, m.items);
      into.AppendSubMenu(sub, wx::ToWx(m.text));
      continue;
    }
    if (m.id == 0 && m.text.empty()) {
      into.AppendSeparator();
      continue;
    }
    // A line that only informs gets an id of its own, never chosen.
    const int id = m.id ? WxIdOfCommand(m.id) : wxID_ANY;
    // The toolkit's menus here take no font of their own: the default
    // item (the type line) shows as the disabled first line.
    auto* item = new wxMenuItem(&into, id, wx::ToWx(m.text), wxEmptyString, m.checked ? wxITEM_CHECK : wxITEM_NORMAL);
    into.Append(item);
    // Only a checkable item may be checked, so the same flag chose the item's kind above.
    if (m.checked) item->Check(true);
    item->Enable(m.enabled);
  }
}

}  // namespace

// ---- One pane ---------------------------------------------------------------

PaneWindowWx::PaneWindowWx(wxWindow* parent, int id, PaneTree& model, const std::vector<int>& icons,
                           bool stateImages, bool columns)
    : wxPanel(parent, id), m_model(model) {
  // Exactly one of m_pList and m_pTree is made, and the other stays null; the other methods tell
  // the two kinds of pane apart by that.
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  if (columns) {
    m_pList = new wxTreeListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTL_SINGLE);
    m_pList->AssignImageList(MakeImageList(icons));
    m_pList->AppendColumn(wx::ToWx(model.GetCaption()), 80, wxALIGN_LEFT, wxCOL_RESIZABLE);
    m_pList->AppendColumn("Length", 60, wxALIGN_LEFT, wxCOL_RESIZABLE);
    sizer->Add(m_pList, 1, wxEXPAND);
    m_pList->Bind(wxEVT_TREELIST_SELECTION_CHANGED, [this](wxTreeListEvent& e) {
      // Skips selection changes caused by UpdateShown or Rebuild, and those that arrive while the
      // shown items are out of date.
      if (m_bSyncing || m_model.Generation() != m_nShownGeneration) return;
      const PaneTree::Item item = ModelListItem(e.GetItem());
      m_model.NoteSelection(item);
      // A click on an item: the pane's click handler reads the selection.
      CallAfter([this, item, generation = m_nShownGeneration] {
        // The model may change between the event and this call; the generation captured with the
        // item tells whether the item still means the same.
        if (m_model.Generation() == generation) m_model.OnLButtonDown(item, PaneHit::kLabel);
      });
    });
    // The list control is a composite whose inner view gets the keys, so the handler is bound
    // there.
    m_pList->GetView()->Bind(wxEVT_KEY_DOWN, &PaneWindowWx::OnKey, this);
  } else {
    m_pHeader = new wxHeaderCtrlSimple(this);
    m_strShownCaption = wx::ToWx(model.GetCaption());
    m_pHeader->AppendColumn(wxHeaderColumnSimple(m_strShownCaption, 400, wxALIGN_LEFT, 0));
    sizer->Add(m_pHeader, 0, wxEXPAND);
    // The toolkit's tree has a single root, so the model's top-level items hang under a hidden
    // one. A pane with state images has neither lines nor expand buttons.
    long style = wxTR_HIDE_ROOT | wxTR_SINGLE;
    style |= stateImages ? wxTR_NO_LINES : (wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT);
    m_pTree = new wxTreeCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
    m_pTree->AssignImageList(MakeImageList(icons));
    if (stateImages) {
      auto* states = new wxImageList(16, 16, true, 3);
      states->Add(app::CheckBoxStates());
      m_pTree->AssignStateImageList(states);
    }
    sizer->Add(m_pTree, 1, wxEXPAND);
    m_pTree->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent& e) {
      if (!m_bSyncing && m_model.Generation() == m_nShownGeneration) m_model.NoteSelection(ModelItem(e.GetItem()));
    });
    m_pTree->Bind(wxEVT_TREE_ITEM_EXPANDED, [this](wxTreeEvent& e) {
      if (!m_bSyncing && m_model.Generation() == m_nShownGeneration) m_model.NoteExpanded(ModelItem(e.GetItem()), true);
    });
    m_pTree->Bind(wxEVT_TREE_ITEM_COLLAPSED, [this](wxTreeEvent& e) {
      if (!m_bSyncing && m_model.Generation() == m_nShownGeneration)
        m_model.NoteExpanded(ModelItem(e.GetItem()), false);
    });
    m_pTree->Bind(wxEVT_LEFT_DOWN, &PaneWindowWx::OnTreeMouse, this);
    m_pTree->Bind(wxEVT_LEFT_DCLICK, &PaneWindowWx::OnTreeMouse, this);
    m_pTree->Bind(wxEVT_RIGHT_DOWN, &PaneWindowWx::OnTreeMouse, this);
    m_pTree->Bind(wxEVT_RIGHT_UP, &PaneWindowWx::OnTreeMouse, this);
    // The pane answers the context menu itself (on the right button's
    // release), so the tree's own handling of it does not run.
    m_pTree->Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
    m_pTree->Bind(wxEVT_TREE_ITEM_MENU, [](wxTreeEvent&) {});
    m_pTree->Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, [](wxTreeEvent&) {});
    m_pTree->Bind(wxEVT_KEY_DOWN, &PaneWindowWx::OnKey, this);
  }
  SetSizer(sizer);
  // Registered before the first fill, so that model changes from here on reach PaneChanged.
  model.SetWindow(this);
  Rebuild();
}

PaneWindowWx::~PaneWindowWx() {
  // Another window may have been registered with the model since; its registration must not be
  // cleared.
  if (m_model.Window() == this) m_model.SetWindow(nullptr);
}

wxWindow* PaneWindowWx::TreeWindow() const {
  if (m_pTree) return m_pTree;
  return m_pList ? m_pList->GetView() : nullptr;
}

// Gives 0 for a toolkit item that isn't in the map, such as the hidden root.
PaneTree::Item PaneWindowWx::ModelItem(const wxTreeItemId& id) const {
  auto it = m_mapModel.find(id.GetID());
  return it == m_mapModel.end() ? 0 : it->second;
}

PaneTree::Item PaneWindowWx::ModelListItem(const wxTreeListItem& id) const {
  auto it = m_mapModel.find(id.GetID());
  return it == m_mapModel.end() ? 0 : it->second;
}

void PaneWindowWx::PaneChanged() {
  // Shown once the event that changed the model is over (the tree may be
  // inside its own handling of it).
  if (m_bPending) return;
  // Several changes within one event lead to a single pass, which reads the model as it is by
  // then.
  m_bPending = true;
  CallAfter([this] {
    // Cleared before the work, so that a change reported during it posts another pass.
    m_bPending = false;
    // With generation and item count both unchanged the maps still hold, and an update keeps the
    // scroll position and open folders. Otherwise the items are made anew.
    if (m_model.Generation() == m_nShownGeneration && m_model.GetCount() == m_nShownCount)
      UpdateShown();
    else
      Rebuild();
  });
}

// For tree panes only, as a list pane has no m_pHeader. The caption is changed by replacing the
// header's single column, which gets the pane's width but at least 160: a pane 90 wide gives 160,
// one 300 wide gives 300.
void PaneWindowWx::ShowCaption() {
  const wxString caption = wx::ToWx(m_model.GetCaption());
  if (caption == m_strShownCaption) return;
  m_strShownCaption = caption;
  if (m_pHeader->GetColumnCount() > 0) m_pHeader->DeleteColumn(0);
  m_pHeader->AppendColumn(wxHeaderColumnSimple(caption, std::max(GetClientSize().x, 160), wxALIGN_LEFT, 0));
}

void PaneWindowWx::UpdateShown() {
  // Selecting an item below raises the toolkit's selection event, which must not be reported to
  // the model as the user's choice.
  m_bSyncing = true;
  if (m_pTree) {
    // Each value is compared before it is set, so that unchanged items are not redrawn.
    for (const auto& [item, id] : m_mapShown) {
      const wxString text = Shown(m_model.GetItemText(item));
      if (m_pTree->GetItemText(id) != text) m_pTree->SetItemText(id, text);
      const int state = m_model.GetItemState(item);
      if (state > 0 && m_pTree->GetItemState(id) != state) m_pTree->SetItemState(id, state);
      if (m_pTree->GetItemImage(id) != m_model.GetItemImage(item)) {
        m_pTree->SetItemImage(id, m_model.GetItemImage(item));
        m_pTree->SetItemImage(id, m_model.GetItemSelectedImage(item), wxTreeItemIcon_Selected);
      }
    }
    auto sel = m_mapShown.find(m_model.GetSelectedItem());
    if (sel != m_mapShown.end() && m_pTree->GetSelection() != sel->second) m_pTree->SelectItem(sel->second);
    ShowCaption();
  } else if (m_pList) {
    // In the list this pass touches just the selection and the first column's title; item texts
    // are written by AddListItems during a rebuild.
    auto sel = m_mapListShown.find(m_model.GetSelectedItem());
    if (sel != m_mapListShown.end()) {
      m_pList->Select(sel->second);
      m_pList->EnsureVisible(sel->second);
    }
    if (wxDataViewColumn* c = m_pList->GetDataView()->GetColumn(0)) c->SetTitle(wx::ToWx(m_model.GetCaption()));
  }
  m_bSyncing = false;
}

// Adds the model's children of `parent` under the toolkit item `into`, depth first, and enters
// each in both maps. The model's root itself gets no entry.
void PaneWindowWx::AddItems(PaneTree::Item parent, const wxTreeItemId& into) {
  for (PaneTree::Item item : m_model.GetChildren(parent)) {
    wxTreeItemId id = m_pTree->AppendItem(into, Shown(m_model.GetItemText(item)), m_model.GetItemImage(item),
                                          m_model.GetItemSelectedImage(item));
    // A state of 0 or less leaves the new item without a state image.
    if (m_model.GetItemState(item) > 0) m_pTree->SetItemState(id, m_model.GetItemState(item));
    if (m_model.IsItemGreyed(item)) m_pTree->SetItemTextColour(id, wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    m_mapShown[item] = id;
    m_mapModel[id.GetID()] = item;
    AddItems(item, id);
    // Must follow the adding of the children, because an item without children can't be expanded.
    if (m_model.IsExpanded(item) && m_pTree->ItemHasChildren(id)) m_pTree->Expand(id);
  }
}

// The list's counterpart of AddItems; it shares m_mapModel with it, which is unambiguous because a
// pane has only one of the two controls.
void PaneWindowWx::AddListItems(PaneTree::Item parent, const wxTreeListItem& into) {
  for (PaneTree::Item item : m_model.GetChildren(parent)) {
    wxTreeListItem id = m_pList->AppendItem(into, Shown(m_model.GetItemText(item)), m_model.GetItemImage(item),
                                            m_model.GetItemSelectedImage(item));
    // Column 1 is the one titled Length; column 0 was filled by AppendItem.
    m_pList->SetItemText(id, 1, wx::ToWx(m_model.GetItemColumnText(item)));
    m_mapListShown[item] = id;
    m_mapModel[id.GetID()] = item;
    AddListItems(item, id);
    if (m_model.IsExpanded(item)) m_pList->Expand(id);
  }
}

// Drops all toolkit items and copies the model afresh, then restores the selection and, in a tree,
// the scroll position.
void PaneWindowWx::Rebuild() {
  m_bSyncing = true;
  // The maps hold ids of toolkit items about to be deleted, so they are emptied first.
  m_mapShown.clear();
  m_mapListShown.clear();
  m_mapModel.clear();
  if (m_pTree) {
    // No redrawing until Thaw, so the half-filled tree is not seen.
    m_pTree->Freeze();
    m_pTree->DeleteAllItems();
    const wxTreeItemId root = m_pTree->AddRoot("");
    AddItems(PaneTree::kRoot, root);
    auto sel = m_mapShown.find(m_model.GetSelectedItem());
    if (sel != m_mapShown.end()) m_pTree->SelectItem(sel->second);
    // Scrolling comes after the selection, so that the model's first visible item decides the
    // final position.
    auto first = m_mapShown.find(m_model.GetFirstVisible());
    if (first != m_mapShown.end()) m_pTree->ScrollTo(first->second);
    m_pTree->Thaw();
    ShowCaption();
  } else if (m_pList) {
    m_pList->Freeze();
    m_pList->DeleteAllItems();
    AddListItems(PaneTree::kRoot, m_pList->GetRootItem());
    auto sel = m_mapListShown.find(m_model.GetSelectedItem());
    if (sel != m_mapListShown.end()) m_pList->Select(sel->second);
    m_pList->Thaw();
    if (wxDataViewColumn* c = m_pList->GetDataView()->GetColumn(0)) c->SetTitle(wx::ToWx(m_model.GetCaption()));
  }
  // From here the event handlers accept input again, as they compare the model's generation with
  // this one.
  m_nShownGeneration = m_model.Generation();
  m_nShownCount = m_model.GetCount();
  m_bSyncing = false;
}

// False for a list pane, for an item not shown, and where the toolkit has no rectangle because the
// item is not visible; `rect` is of use only on true.
bool PaneWindowWx::ItemRect(PaneTree::Item item, wxRect& rect, bool textOnly) const {
  auto it = m_mapShown.find(item);
  if (!m_pTree || it == m_mapShown.end()) return false;
  return m_pTree->GetBoundingRect(it->second, rect, textOnly);
}

// Turns the tree's mouse events into calls on the model. The calls are posted, so they run after
// the tree has dealt with the click and its selection is up to date.
void PaneWindowWx::OnTreeMouse(wxMouseEvent& e) {
  int flags = 0;
  const wxTreeItemId id = m_pTree->HitTest(e.GetPosition(), flags);
  const PaneTree::Item item = id.IsOk() ? ModelItem(id) : 0;
  const int generation = m_nShownGeneration;
  if (m_model.Generation() != generation) return;
  const wxEventType type = e.GetEventType();
  if (type == wxEVT_RIGHT_DOWN) {
    // As the press is not skipped, the tree neither selects the item nor takes the focus by
    // itself; the focus is therefore set here.
    m_pTree->SetFocus();
    return;  // swallowed
  }
  if (type == wxEVT_RIGHT_UP) {
    // The item is the one under the pointer at release, 0 beside the items; it need not be the
    // selected one.
    CallAfter([this, item, generation] {
      if (m_model.Generation() == generation) m_model.OnRButtonUp(item);
    });
    return;
  }
  e.Skip();  // the tree selects the item, expands a folder
  // The first press of the double click has already gone to the model as an ordinary left click.
  if (type == wxEVT_LEFT_DCLICK) {
    CallAfter([this, generation] {
      if (m_model.Generation() == generation) m_model.OnLButtonDblClk();
    });
    return;
  }
  PaneHit hit = PaneHit::kNowhere;
  // A press on an item's row but off its icons and label, for instance on the expand button, stays
  // kNowhere and is reported below with item 0.
  if (item) {
    if (flags & wxTREE_HITTEST_ONITEMSTATEICON)
      hit = PaneHit::kStateIcon;
    else if (flags & wxTREE_HITTEST_ONITEMICON)
      hit = PaneHit::kIcon;
    else if (flags & wxTREE_HITTEST_ONITEMLABEL)
      hit = PaneHit::kLabel;
  }
  CallAfter([this, item, hit, generation] {
    if (m_model.Generation() == generation) m_model.OnLButtonDown(hit == PaneHit::kNowhere ? 0 : item, hit);
  });
}

// Keys with modifiers, and keys pressed while the shown items are out of date, go to the tree's
// own handling.
void PaneWindowWx::OnKey(wxKeyEvent& e) {
  const int vk = VirtualKeyOfTreeKey(e.GetKeyCode());
  if (vk == 0 || e.HasAnyModifiers() || m_model.Generation() != m_nShownGeneration) {
    e.Skip();
    return;
  }
  // The pane moved the selection itself: the tree must not move it again.
  if (!m_model.OnKeyDown(vk)) e.Skip();
}

// Shows the menu and waits for the choice; returns the command id, or 0 for none.
int PaneWindowWx::TrackPopupMenu(const std::vector<PaneMenuItem>& items) {
  wxMenu menu;
  FillMenu(menu, items);
  const int chosen = m_pTree ? m_pTree->GetPopupMenuSelectionFromUser(menu) : GetPopupMenuSelectionFromUser(menu);
  if (chosen == wxID_NONE) return 0;
  const int command = CommandOfWxId(chosen);
  // Only the menu's own commands count.
  std::function<bool(const std::vector<PaneMenuItem>&)> known = [&](const std::vector<PaneMenuItem>& list) {
    // Searches submenus too. A disabled entry doesn't count, nor does a purely informing line,
    // whose id is 0 whatever id the toolkit gave it.
    for (const PaneMenuItem& m : list)
      if ((m.id && m.id == command && m.enabled) || known(m.items)) return true;
    return false;
  };
  return known(items) ? command : 0;
}

// ---- The bar ------------------------------------------------------------------

WorkspaceBarWindow::WorkspaceBarWindow(wxWindow* parent, int id, std::function<CommandRoute()> route)
    : wxPanel(parent, id), m_host(std::move(route)) {
  // Comes before the panes are fetched below, since `add` dereferences what Pane returns.
  m_bar.OnCreate(&m_host);
  // Tabs as narrow as their icons; none can be closed or dragged away.
  m_pNotebook = new wxAuiNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_NB_TOP);
  auto* tabIcons = new wxImageList(16, 16, true, 5);
  for (int icon : {kIconMainTab, kIconLayersTab, kIconInfoTab, kIconDrcTab, kIconNetsTab}) {
    // The count before adding is the index the new image gets: 0 for the first, 1 for the second.
    m_mapIconIndex[icon] = tabIcons->GetImageCount();
    tabIcons->Add(app::PaneIcon(icon));
  }
  m_pNotebook->AssignImageList(tabIcons);
  auto add = [this](int paneId, const std::vector<int>& icons, bool states, bool columns) {
    auto* w = new PaneWindowWx(m_pNotebook, paneId, *m_bar.Pane(paneId), icons, states, columns);
    // Hidden until TabsChanged makes it a page, so that a pane without a tab doesn't show over the
    // notebook.
    w->Hide();
    m_mapPanes[paneId] = w;
  };
  add(kMainPaneId, MainView::PaneIcons(), false, false);
  add(kLayersPaneId, LayerView::PaneIcons(), true, false);
  add(kInfoPaneId, InfoView::PaneIcons(), false, false);
  add(kDrcPaneId, DrcView::PaneIcons(), false, false);
  add(kNetsPaneId, NetlistView::PaneIcons(), false, true);
  // The bar's page events end here: notebook events travel up the window
  // chain, and the frame's document notebook would take a change of the
  // bar's tab for a change of the active document (whose index may not
  // even exist there).
  m_pNotebook->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, [this](wxAuiNotebookEvent& e) {
    if (!m_bSyncing) m_bar.NoteActiveTab(e.GetSelection());
    e.StopPropagation();
  });
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(m_pNotebook, 1, wxEXPAND);
  SetSizer(sizer);
  // Registered first for later changes; the direct call then adds the tabs the bar already has.
  m_bar.SetTabWindow(this);
  TabsChanged();
}

WorkspaceBarWindow::~WorkspaceBarWindow() {
  // Taken back first, so that the bar no longer calls a window being torn down.
  m_bar.SetTabWindow(nullptr);
  // The pane windows show models this window owns: they go first.
  DestroyChildren();
  // The frame may point to another bar by now, so its pointer is cleared only if it is this one.
  if (CMainFrame* frame = GetMainFrame())
    if (frame->Forwarders().WorkspaceBar() == &m_bar) frame->Forwarders().SetWorkspaceBar(nullptr);
}

PaneWindowWx* WorkspaceBarWindow::PaneWindow(int paneId) const {
  auto it = m_mapPanes.find(paneId);
  return it == m_mapPanes.end() ? nullptr : it->second;
}

// Only tabs beyond the present page count are added: with 3 pages and 5 tabs, those at index 3 and
// 4. Existing pages are neither removed nor renamed, so new tabs are expected at the end.
void WorkspaceBarWindow::TabsChanged() {
  m_bSyncing = true;
  const std::vector<WorkspaceTab>& tabs = m_bar.Tabs();
  for (size_t i = m_pNotebook->GetPageCount(); i < tabs.size(); ++i) {
    PaneWindowWx* page = PaneWindow(tabs[i].paneId);
    if (!page) continue;
    page->Show();
    m_pNotebook->AddPage(page, wx::ToWx(tabs[i].label), false, m_mapIconIndex[tabs[i].icon]);
  }
  // The active tab's index serves as the page index; a negative one or one past the pages leaves
  // the selection as it is.
  if (m_bar.ActiveTab() >= 0 && static_cast<size_t>(m_bar.ActiveTab()) < m_pNotebook->GetPageCount())
    m_pNotebook->ChangeSelection(static_cast<size_t>(m_bar.ActiveTab()));
  m_bSyncing = false;
}

}  // namespace vorplex
