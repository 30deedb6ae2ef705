/*
 * Binds the commands of the main frame and of a document window to handlers, and passes requests
 * from the rest of the program on to the window that can carry them out. Calls meant for the
 * workspace bar or the active view do nothing while there is none. Preference and help requests go
 * out again as command ids through RunCommand, so they take the same route as a menu choice. The
 * handlers capture `this` and the windows are held by reference, so both must outlive the command
 * table.
 */
#include "app/core/framecommands.h"

#include "app/core/documentcommands.h"
#include "platform/paths.h"
#include "resources/menus.h"
#include "shell/viewservices.h"

namespace vorplex {

MainFrameCommands::MainFrameCommands(FrameWindows& windows, std::string programFolder)
    : m_windows(windows), m_strFolder(std::move(programFolder)) {
  OnCommand(cmd::kToolbars, [this] { m_windows.RunToolbarsDialog(); });
  OnCommand(cmd::kKeyboardMap, [this] { m_windows.RunKeyMapDialog(); });
  OnCommand(cmd::kShowWorkspace, [this] { m_windows.ShowWorkspaceBar(); });
  OnUpdate(cmd::kShowWorkspace, [this](CommandState& s) { s.SetCheck(m_windows.IsWorkspaceBarVisible()); });
  // `id` is captured by value because the handlers run long after the loop variable is gone.
  for (int id : {cmd::kViewToolbar, cmd::kViewStatusBar}) {
    OnCommand(id, [this, id] { m_windows.ToggleBar(id); });
    OnUpdate(id, [this, id](CommandState& s) { s.SetCheck(m_windows.IsBarVisible(id)); });
  }
  OnCommand(cmd::kAppExit, [this] { m_windows.CloseMainWindow(); });
  // The file is looked up again here even though the update handler greys the command, since it
  // may have gone in between.
  OnCommand(cmd::kHelpFinder, [this] {
    std::string help = HelpFile();
    if (!help.empty()) m_windows.OpenHelp(help);
  });
  OnUpdate(cmd::kHelpFinder, [this](CommandState& s) { s.Enable(!HelpFile().empty()); });
  // Documents are tabs: there is nothing to cascade, tile or arrange.
  for (int id : {cmd::kWindowArrange, cmd::kWindowCascade, cmd::kWindowTile}) {
    OnCommand(id, [] {});
    OnUpdate(id, [](CommandState& s) { s.Enable(false); });
  }
}

// An empty result means there is no help file; both help handlers test for that.
std::string MainFrameCommands::HelpFile() const {
  return FindFileNoCase(m_strFolder.empty() ? std::string() : m_strFolder, "CONTEXT.HLP");
}

ChildFrameCommands::ChildFrameCommands(std::function<void()> close) {
  OnCommand(cmd::kFileClose, std::move(close));
  for (int id : {cmd::kNextPane, cmd::kPrevPane}) {
    OnCommand(id, [] {});
    OnUpdate(id, [](CommandState& s) { s.Enable(false); });
  }
}

// Panes 1 to 4 can be written from here; pane 0 or any other number is dropped silently.
void FrameForwarders::SetStatusPaneText(int nPane, const std::string& text) {
  if (nPane >= 1 && nPane <= 4) m_windows.SetPaneText(nPane, text);
}
void FrameForwarders::SetCoordinateText(const std::string& text) { m_windows.SetCoordsText(text); }
// The one-entry list replaces what the box held, and a single entry is also selected, so `text`
// becomes the shown choice.
void FrameForwarders::SetComboText(int nControlId, const std::string& text) {
  m_windows.SetComboEntries(nControlId, {text});
}
// The flag runs against the method's name: SetLayerVisible(3, true) turns layer 3 off.
void FrameForwarders::SetLayerVisible(int nLayer, bool bOff) {
  OrvaneViewServices* view = GetActiveOrvaneView();
  if (!view) return;
  if (bOff)
    view->TurnLayerOff(nLayer);
  else
    view->TurnLayerOn(nLayer);
}
void FrameForwarders::HighlightNet(int nNet) {
  if (OrvaneViewServices* view = GetActiveOrvaneView()) view->HighlightNet(nNet);
}
void FrameForwarders::ShowDrcErrorAt(const double* pPoint) {
  if (OrvaneViewServices* view = GetActiveOrvaneView()) view->ShowDrcErrorAt(pPoint);
}
void FrameForwarders::RefreshLayerTree() {
  if (m_pBar) m_pBar->RefreshLayerTree();
}
void FrameForwarders::ResetWorkspace() {
  if (m_pBar) m_pBar->ResetWorkspace();
  // The combo boxes belong to the frame, so they are emptied even when there is no workspace bar.
  for (int id : {res::IDC_COMBO_APERTURE, res::IDC_COMBO_LAYER, res::IDC_COMBO_SNAP, res::IDC_COMBO_UNITS})
    m_windows.SetComboEntries(id, {});
}
void FrameForwarders::ShowLayersTab() {
  if (m_pBar) m_pBar->ShowLayersTab();
}
void FrameForwarders::ShowObjectInfo(int nVertex) {
  if (m_pBar) m_pBar->ShowObjectInfo(nVertex);
}
void FrameForwarders::SetInfoCaption(const std::string& caption) {
  if (m_pBar) m_pBar->SetInfoCaption(caption);
}
void FrameForwarders::ClearInfoPane() {
  if (m_pBar) m_pBar->ClearInfoPane();
}
void FrameForwarders::ShowNetInfo(double dLength) {
  if (m_pBar) m_pBar->ShowNetInfo(dLength);
}
void FrameForwarders::ShowPointDistance(const double* p1, const double* p2) {
  if (m_pBar) m_pBar->ShowPointDistance(p1, p2);
}
void FrameForwarders::ShowObjectDistance(const double* p1, const double* p2) {
  if (m_pBar) m_pBar->ShowObjectDistance(p1, p2);
}
void FrameForwarders::ShowDrcErrorList() {
  if (m_pBar) m_pBar->ShowDrcErrorList();
}
void FrameForwarders::ShowNetlist() {
  if (m_pBar) m_pBar->ShowNetlist();
}
void FrameForwarders::ShowSelectionInfo() {
  if (m_pBar) m_pBar->ShowSelectionInfo();
}
void FrameForwarders::RunGeneralPreferences() { m_windows.RunCommand(33224); }
void FrameForwarders::RunPrinterPreferences() { m_windows.RunCommand(33225); }
void FrameForwarders::RunCuttingBoxPreferences() { m_windows.RunCommand(33226); }
// The same number as kImportExportPrefsCommand in exportdialogs.h; the two must change together.
void FrameForwarders::RunImportExportPreferences() { m_windows.RunCommand(33228); }
void FrameForwarders::RunDrawingModesPreferences() { m_windows.RunCommand(33227); }
void FrameForwarders::RunHelp() { m_windows.RunCommand(cmd::kHelpFinder); }

// The active view is looked up at this call, so build a route for each command; a stored one could
// still point at a view that has closed.
CommandRoute MakeCommandRoute(CommandTarget* document, CommandTarget* childFrame, CommandTarget* mainFrame,
                              CommandTarget* app) {
  return CommandRoute{GetActiveOrvaneView(), document, childFrame, mainFrame, app};
}

}  // namespace vorplex
