// ProjectWorkspaceWnd: the panes, the tabs and the operations the frame's
// forwarders reach; and the DRC pane's stand-in.
#include "app/core/workspace.h"

#include "platform/ui/uihost.h"

namespace vorplex {

const std::vector<int>& DrcView::PaneIcons() {
  static const std::vector<int> icons = {kIconOpenFolder, kIconClosedFolder};
  return icons;
}

int DrcView::OnCreate() {
  SetCaption("DRC/DFM Error List...");
  return 0;
}

void DrcView::ResetErrorList() {
  DeleteAllItems();
  SetCaption("DRC/DFM Error List...");
  Repaint();
}

// All five panes are built here, although DRC and Nets get no tab yet, so Pane() and
// ResetWorkspace() can reach them before their tabs exist.
int ProjectWorkspaceWnd::OnCreate(MainViewHost* host) {
  m_wndMain.OnCreate(host);
  m_wndLayers.OnCreate();
  m_wndInfo.OnCreate();
  m_wndDrc.OnCreate();
  m_wndNets.OnCreate();
  // The order is a rule: the literal indices 1 and 2 passed to ActivateTab() in the methods below
  // mean Layers and Info.
  m_aTabs = {{kMainPaneId, "", kIconMainTab}, {kLayersPaneId, "", kIconLayersTab}, {kInfoPaneId, "", kIconInfoTab}};
  ActivateTab(1);
  return 0;
}

PaneTree* ProjectWorkspaceWnd::Pane(int paneId) {
  switch (paneId) {
    case kLayersPaneId: return &m_wndLayers;
    case kInfoPaneId: return &m_wndInfo;
    case kMainPaneId: return &m_wndMain;
    case kDrcPaneId: return &m_wndDrc;
    case kNetsPaneId: return &m_wndNets;
    default: return nullptr;
  }
}

void ProjectWorkspaceWnd::ActivateTab(int n) {
  if (n < 0 || n >= static_cast<int>(m_aTabs.size())) return;
  m_nActiveTab = n;
  if (m_pTabWindow) m_pTabWindow->TabsChanged();
}

// Unlike ActivateTab(), this only records the index and does not call TabsChanged(), so a choice
// reported by the window is not echoed back to it.
void ProjectWorkspaceWnd::NoteActiveTab(int n) {
  if (n >= 0 && n < static_cast<int>(m_aTabs.size())) m_nActiveTab = n;
}

bool ProjectWorkspaceWnd::GetTabLabel(int n, std::string& label) const {
  if (n < 0 || n >= static_cast<int>(m_aTabs.size())) return false;
  label = m_aTabs[static_cast<size_t>(n)].label;
  return true;
}

bool ProjectWorkspaceWnd::OnCloseRequest() {
  ui::AfxMessageBox(kWorkspaceCloseMessage, ui::MB_ICONINFORMATION);
  return false;
}

void ProjectWorkspaceWnd::RefreshLayerTree() { m_wndLayers.FillLayerTree(); }

// Tabs added on demand stay in the list; only the panes behind them are emptied.
void ProjectWorkspaceWnd::ResetWorkspace() {
  m_wndLayers.FillLayerTree();
  m_wndInfo.ClearInfo();
  m_wndDrc.ResetErrorList();
  m_wndNets.ClearNets();
  ActivateTab(1);
}

void ProjectWorkspaceWnd::ShowLayersTab() { ActivateTab(1); }

void ProjectWorkspaceWnd::ShowObjectInfo(int nVertex) {
  ActivateTab(2);
  m_wndInfo.ShowObjectInfo(nVertex);
}

void ProjectWorkspaceWnd::SetInfoCaption(const std::string& caption) {
  ActivateTab(2);
  m_wndInfo.SetInfoCaption(caption);
}

void ProjectWorkspaceWnd::ClearInfoPane() { m_wndInfo.ClearInfo(); }

void ProjectWorkspaceWnd::ShowNetInfo(double dLength) {
  ActivateTab(2);
  m_wndInfo.ShowNetInfo(dLength);
}

void ProjectWorkspaceWnd::ShowPointDistance(const double* p1, const double* p2) {
  ActivateTab(2);
  m_wndInfo.ShowDistanceInfo(p1, p2);
}

void ProjectWorkspaceWnd::ShowObjectDistance(const double* p1, const double* p2) {
  ActivateTab(2);
  m_wndInfo.ShowObjectDistanceInfo(p1, p2);
}

void ProjectWorkspaceWnd::ShowSelectionInfo() {
  ActivateTab(2);
  m_wndInfo.ShowObjectSummary();
}

// Indices 3 and 4 go to whichever pane is asked for first. If "Nets" comes first it takes 3; "Drc"
// then finds four tabs and another label at 3, so it is appended and activated at 4. A later
// "Nets" matches the label at 3 and only activates it.
bool ProjectWorkspaceWnd::ShowOnDemandTab(int paneId, const char* label, int icon) {
  const int n = static_cast<int>(m_aTabs.size());
  if (n == 3) {
    m_aTabs.push_back({paneId, label, icon});
    ActivateTab(3);
    return true;
  }
  std::string third;
  // This fails only with fewer than three tabs, as before OnCreate(), since exactly three was
  // dealt with above.
  if (!GetTabLabel(3, third)) {
    ui::AfxMessageBox("Unable to Display Report!");
    return false;
  }
  if (third == label) {
    ActivateTab(3);
    return true;
  }
  // With five tabs the second report already has its place and is not added again.
  if (n == 4) m_aTabs.push_back({paneId, label, icon});
  ActivateTab(4);
  return true;
}

void ProjectWorkspaceWnd::ShowDrcErrorList() {
  // The tab has to be there first; on failure the pane keeps its old contents.
  if (!ShowOnDemandTab(kDrcPaneId, "Drc", kIconDrcTab)) return;
  m_wndDrc.ResetErrorList();
  m_wndDrc.FillErrorList();
}

void ProjectWorkspaceWnd::ShowNetlist() {
  if (!ShowOnDemandTab(kNetsPaneId, "Nets", kIconNetsTab)) return;
  m_wndNets.ClearNets();
  m_wndNets.FillNets();
}

}  // namespace vorplex
