// The workspace bar's windows: a tab window with icon-only tabs whose pages
// are the panes, each a tree under its caption (the Nets pane a tree list
// with its Length column).  The windows show the models of
// app/core/workspace.h and give them the user's clicks and keys as plain
// events; the models keep the truth.
#pragma once

#include <map>
#include <memory>

#include <wx/headerctrl.h>
#include <wx/aui/auibook.h>
#include <wx/panel.h>
#include <wx/treectrl.h>
#include <wx/treelist.h>

#include "app/core/mainviewhost.h"
#include "app/core/workspace.h"

namespace vorplex {

// One pane: the caption row and the tree.
class PaneWindowWx : public wxPanel, public PaneTreeWindow {
 public:
  PaneWindowWx(wxWindow* parent, int id, PaneTree& model, const std::vector<int>& icons, bool stateImages,
               bool columns);
  ~PaneWindowWx() override;

  PaneTree& Model() { return m_model; }
  // The tree (wxTreeCtrl), or the tree list's view for the Nets pane.
  wxWindow* TreeWindow() const;
  wxTreeCtrl* Tree() const { return m_pTree; }
  wxTreeListCtrl* TreeList() const { return m_pList; }
  // The shown item of a model item (the first column's rectangle), false
  // when it is not shown.
  bool ItemRect(PaneTree::Item item, wxRect& rect, bool textOnly = true) const;
  // The model shown again now: every item anew, or (the same items)
  // their texts, states, images and the selection.
  void Rebuild();
  void UpdateShown();
  void ShowCaption();

  // PaneTreeWindow.
  void PaneChanged() override;
  int TrackPopupMenu(const std::vector<PaneMenuItem>& menu) override;

 private:
  void AddItems(PaneTree::Item parent, const wxTreeItemId& into);
  void AddListItems(PaneTree::Item parent, const wxTreeListItem& into);
  PaneTree::Item ModelItem(const wxTreeItemId& id) const;
  PaneTree::Item ModelListItem(const wxTreeListItem& id) const;
  void OnTreeMouse(wxMouseEvent& e);
  void OnKey(wxKeyEvent& e);

  PaneTree& m_model;
  wxHeaderCtrlSimple* m_pHeader = nullptr;
  wxTreeCtrl* m_pTree = nullptr;
  wxTreeListCtrl* m_pList = nullptr;
  std::map<PaneTree::Item, wxTreeItemId> m_mapShown;
  std::map<void*, PaneTree::Item> m_mapModel;
  std::map<PaneTree::Item, wxTreeListItem> m_mapListShown;
  bool m_bSyncing = false;
  bool m_bPending = false;
  int m_nShownGeneration = -1;
  int m_nShownCount = -1;
  wxString m_strShownCaption;
};

// The bar: the model, the notebook and the five pane windows.
class WorkspaceBarWindow : public wxPanel, public WorkspaceTabWindow {
 public:
  // `route` gives the route of the moment (the Main tree runs its commands
  // along it).
  WorkspaceBarWindow(wxWindow* parent, int id, std::function<CommandRoute()> route);
  ~WorkspaceBarWindow() override;

  ProjectWorkspaceWnd& Bar() { return m_bar; }
  wxAuiNotebook* Notebook() const { return m_pNotebook; }
  PaneWindowWx* PaneWindow(int paneId) const;

  void TabsChanged() override;

 private:
  RouteMainViewHost m_host;
  ProjectWorkspaceWnd m_bar;
  wxAuiNotebook* m_pNotebook = nullptr;
  std::map<int, PaneWindowWx*> m_mapPanes;
  std::map<int, int> m_mapIconIndex;  // icon resource -> image list index
  bool m_bSyncing = false;
};

}  // namespace vorplex
