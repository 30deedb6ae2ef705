// The commands of the main frame and of a document's child frame, and the
// route of the moment: active view, its document, its child frame, the
// main frame, the application.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/commandtarget.h"
#include "shell/frameservices.h"

namespace vorplex {

class COrvaneDoc;
class COrvaneApp;

// What the frame commands need of the frame's windows.
class FrameWindows {
 public:
  virtual ~FrameWindows() = default;
  virtual void RunToolbarsDialog() = 0;
  virtual void RunKeyMapDialog() = 0;
  virtual void ShowWorkspaceBar() = 0;
  virtual bool IsWorkspaceBarVisible() const = 0;
  // The "File" toolbar (59392) and the status bar (59393).
  virtual void ToggleBar(int id) = 0;
  virtual bool IsBarVisible(int id) const = 0;
  virtual void CloseMainWindow() = 0;
  virtual void OpenHelp(const std::string& path) = 0;
  // The status bar's panes, the coordinate box and the combo boxes.
  virtual void SetPaneText(int pane, const std::string& text) = 0;
  virtual void SetCoordsText(const std::string& text) = 0;
  // The list of a combo box; a single entry is also selected.
  virtual void SetComboEntries(int controlId, const std::vector<std::string>& entries) = 0;
  // Runs a command through the route of this moment.
  virtual bool RunCommand(int id) = 0;
};

// The main frame's forwarders: to the workspace bar while it exists, to
// the active view while there is one, to the frame's own controls.
class FrameForwarders : public MainFrameServices {
 public:
  explicit FrameForwarders(FrameWindows& windows) : m_windows(windows) {}

  void SetStatusPaneText(int nPane, const std::string& text) override;
  void SetCoordinateText(const std::string& text) override;
  void SetComboText(int nControlId, const std::string& text) override;
  void SetLayerVisible(int nLayer, bool bOff) override;
  void HighlightNet(int nNet) override;
  void ShowDrcErrorAt(const double* pPoint) override;
  void RefreshLayerTree() override;
  void ResetWorkspace() override;
  void ShowLayersTab() override;
  void ShowObjectInfo(int nVertex) override;
  void SetInfoCaption(const std::string& caption) override;
  void ClearInfoPane() override;
  void ShowNetInfo(double dLength) override;
  void ShowPointDistance(const double* p1, const double* p2) override;
  void ShowObjectDistance(const double* p1, const double* p2) override;
  void ShowDrcErrorList() override;
  void ShowNetlist() override;
  void ShowSelectionInfo() override;
  void RunGeneralPreferences() override;
  void RunPrinterPreferences() override;
  void RunCuttingBoxPreferences() override;
  void RunImportExportPreferences() override;
  void RunDrawingModesPreferences() override;
  void RunHelp() override;
  void SetWorkspaceBar(WorkspaceBarServices* pBar) override { m_pBar = pBar; }
  WorkspaceBarServices* WorkspaceBar() const { return m_pBar; }

 private:
  FrameWindows& m_windows;
  WorkspaceBarServices* m_pBar = nullptr;
};

class MainFrameCommands : public CommandTarget {
 public:
  // `programFolder` ends with a separator; the help file is looked for
  // there.
  MainFrameCommands(FrameWindows& windows, std::string programFolder);
  std::string HelpFile() const;

 private:
  FrameWindows& m_windows;
  std::string m_strFolder;
};

// A document window's own commands: Close; the pane keys have no split
// panes to move between.
class ChildFrameCommands : public CommandTarget {
 public:
  // `close` closes the window after asking to save.
  explicit ChildFrameCommands(std::function<void()> close);
};

// The route for the active document window (any of the pointers may be
// null).
CommandRoute MakeCommandRoute(CommandTarget* document, CommandTarget* childFrame, CommandTarget* mainFrame,
                              CommandTarget* app);

}  // namespace vorplex
