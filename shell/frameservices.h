// What the view, the document and the workspace panes ask of the main
// frame, and what the frame asks of the workspace bar.  Both are plain
// interfaces so that the toolkit-free view can reach the frame and the
// workspace bar can be plugged into it.  Every call is skipped while
// nothing is installed.
#pragma once

#include <string>

namespace vorplex {

// The workspace bar's operations the frame forwards to (the bar's window
// implements them).
class WorkspaceBarServices {
 public:
  virtual ~WorkspaceBarServices() = default;
  virtual void RefreshLayerTree() = 0;
  // Refill Layers, clear Info, DRC and Nets, show the Layers tab.
  virtual void ResetWorkspace() = 0;
  virtual void ShowLayersTab() = 0;
  virtual void ShowObjectInfo(int nVertex) = 0;
  virtual void SetInfoCaption(const std::string& caption) = 0;
  virtual void ClearInfoPane() = 0;
  virtual void ShowNetInfo(double dLength) = 0;
  virtual void ShowPointDistance(const double* p1, const double* p2) = 0;
  virtual void ShowObjectDistance(const double* p1, const double* p2) = 0;
  virtual void ShowDrcErrorList() = 0;
  virtual void ShowNetlist() = 0;
  virtual void ShowSelectionInfo() = 0;
};

// The main frame as the view, the document and the panes see it; the
// workspace bar's calls above reach the bar while it exists and do
// nothing otherwise (ResetWorkspace also empties the combo boxes).
class MainFrameServices : public WorkspaceBarServices {
 public:
  // Status pane 1 to 4 ("X=%.3f" into 2, "Y=%.3f" into 3), shown at once.
  virtual void SetStatusPaneText(int nPane, const std::string& text) = 0;
  // The coordinate box of status pane 0.
  virtual void SetCoordinateText(const std::string& text) = 0;
  // The only entry of combo box 123, 122, 125 or 126, selected.
  virtual void SetComboText(int nControlId, const std::string& text) = 0;
  virtual void SetLayerVisible(int nLayer, bool bOff) = 0;
  virtual void HighlightNet(int nNet) = 0;
  virtual void ShowDrcErrorAt(const double* pPoint) = 0;
  // The Main tree's entries: each runs one frame command.
  virtual void RunGeneralPreferences() = 0;
  virtual void RunPrinterPreferences() = 0;
  virtual void RunCuttingBoxPreferences() = 0;
  virtual void RunImportExportPreferences() = 0;
  virtual void RunDrawingModesPreferences() = 0;
  virtual void RunHelp() = 0;
  // The workspace bar plugs itself in (null: gone).
  virtual void SetWorkspaceBar(WorkspaceBarServices* pBar) = 0;
};

// The main frame, or null (no window, headless programs).
MainFrameServices* GetMainFrameServices();
void SetMainFrameServices(MainFrameServices* pFrame);

}  // namespace vorplex
