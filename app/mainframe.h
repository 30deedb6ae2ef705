// CMainFrame: the main window.  A tabbed MDI frame (documents are tabs)
// whose one wxAuiManager holds the five toolbars, the docking place of the
// workspace bar and the documents' tab client as its centre; the status
// bar with the coordinate box.  Every menu, accelerator, toolbar and
// update-UI event goes to the command route.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/wx.h>
#include <wx/aui/aui.h>
#include <wx/aui/tabmdi.h>
#include <wx/combobox.h>
#include <wx/statusbr.h>

#include "app/core/combolists.h"
#include "app/core/framecommands.h"
#include "document/orvanedoc.h"
#include "app/wx/wxhost.h"
#include "resources/menus.h"

namespace vorplex {

class COrvaneApp;
class CChildFrame;
class WorkspaceBarWindow;

// The box in status pane 0.  Enter in it goes to the active view as
// command 32868, which reads the typed point; other keys stay its text.
class CCoordsEdit : public wxComboBox {
 public:
  CCoordsEdit(wxWindow* parent);
};

class CMainFrame : public wxAuiMDIParentFrame, public DocumentFrame, public FrameWindows {
 public:
  explicit CMainFrame(COrvaneApp& app);
  ~CMainFrame() override;

  // The creation steps: status bar, coordinate box, toolbars with their
  // combo boxes, workspace place, menus, saved layout.  False on failure.
  bool CreateFrame();

  // DocumentFrame.
  void ResetWorkspace() override;
  void ShowLayersTab() override;
  void RefreshLayerTree() override;
  void UpdateAllViews(COrvaneDoc* doc) override;
  // The Info pane, as the view and the inspection tools reach it.
  void SetInfoCaption(const std::string& text) override { m_forwarders.SetInfoCaption(text); }
  void ClearInfo() override { m_forwarders.ClearInfoPane(); }
  void ShowObjectSummary() override { m_forwarders.ShowSelectionInfo(); }
  void ShowObjectInfo(int nVertex) override { m_forwarders.ShowObjectInfo(nVertex); }
  void ShowDistanceInfo(const double* p1, const double* p2) override { m_forwarders.ShowPointDistance(p1, p2); }
  void ShowObjectDistanceInfo(const double* p1, const double* p2) override {
    m_forwarders.ShowObjectDistance(p1, p2);
  }
  void ShowNetInfo(double dLength) override { m_forwarders.ShowNetInfo(dLength); }
  std::string GetCoordinateText() const override;

  // The forwarders the view, the document and the panes call
  // (GetMainFrameServices() gives them too).
  FrameForwarders& Forwarders() { return m_forwarders; }

  // FrameWindows.
  void RunToolbarsDialog() override;
  void RunKeyMapDialog() override;
  void ShowWorkspaceBar() override;
  bool IsWorkspaceBarVisible() const override;
  void ToggleBar(int id) override;
  bool IsBarVisible(int id) const override;
  void CloseMainWindow() override;
  void OpenHelp(const std::string& path) override;
  void SetPaneText(int pane, const std::string& text) override;
  void SetCoordsText(const std::string& text) override;
  void SetComboEntries(int controlId, const std::vector<std::string>& entries) override;
  bool RunCommand(int id) override { return RouteCommand(id); }

  // Start-up has finished: a close asked for meanwhile happens now.
  void StartupDone();

  // The document windows.
  void AddDocumentWindow(std::unique_ptr<COrvaneDoc> doc);
  CChildFrame* ActiveChild() const;
  std::vector<CChildFrame*> Children() const;
  void ChildActivated(CChildFrame* child);
  void ChildClosed(CChildFrame* child);

  // The route of this moment, and running one command through it.
  CommandRoute CurrentRoute() const;
  bool RouteCommand(int id);
  // A key pressed in a view window: true when table 129 binds it to a
  // command that carries neither Ctrl nor Alt (that command then ran).
  bool RouteViewKey(int vk, unsigned modifiers);

  // Table 129 as the user's keyboard map has it.
  void InstallKeyTable(const std::vector<res::Accelerator>& table);
  void RebuildRecentFileMenus();
  wxMenuBar* BuildMenuBar(unsigned id);

  wxAuiManager& Manager() { return m_mgr; }
  wxAuiToolBar* Toolbar(int id) const;
  wxComboBox* Combo(int controlId) const;
  CCoordsEdit* CoordsBox() const { return m_wndCoords; }
  wxStatusBar* StatusBar() const { return m_wndStatusBar; }
  wxWindow* WorkspacePlace() const { return m_wndWorkspace; }
  WorkspaceBarWindow* WorkspaceBar() const { return m_pWorkspaceBar; }
  // Gives a window the frame's file-drop handling.
  void AcceptDroppedFiles(wxWindow* window);

 private:
  void OnMenu(wxCommandEvent& event);
  void OnUpdateUI(wxUpdateUIEvent& event);
  void OnCloseWindow(wxCloseEvent& event);
  void OnComboEvent(wxCommandEvent& event);
  void PlaceCoordsBox();
  void UpdateAccelerators();
  // "Vorplex - <document>" while a document window is active.
  void UpdateTitle(CChildFrame* child);
  wxString MenuLabel(const res::MenuItem& item, unsigned menuId) const;
  void SaveBarLayout();
  void LoadBarLayout();

  COrvaneApp& m_app;
  wxAuiManager m_mgr;
  std::unique_ptr<MainFrameCommands> m_pCommands;
  FrameForwarders m_forwarders{*this};
  FrameCombos m_combos;
  CCoordsEdit* m_wndCoords = nullptr;
  wxStatusBar* m_wndStatusBar = nullptr;
  wxWindow* m_wndWorkspace = nullptr;
  WorkspaceBarWindow* m_pWorkspaceBar = nullptr;
  std::map<int, wxAuiToolBar*> m_mapBars;
  std::map<int, wxComboBox*> m_mapCombos;
  std::set<int> m_setCommandIds;
  std::vector<res::Accelerator> m_aTable129;
  bool m_bHaveChild = false;
  wxMenuBar* m_pMenu128 = nullptr;  // owned by the frame
  bool m_bStarting = true;      // start-up still runs (and yields)
  bool m_bCloseWanted = false;  // closed meanwhile
};

CMainFrame* GetMainFrame();

}  // namespace vorplex
