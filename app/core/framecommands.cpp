#include "app/core/framecommands.h"

#include "app/core/documentcommands.h"
#include "platform/paths.h"
#include "view/viewservices.h"

namespace vorplex {

MainFrameCommands::MainFrameCommands(FrameWindows& windows, std::string programFolder)
    : m_windows(windows), m_strFolder(std::move(programFolder)) {
  OnCommand(cmd::kToolbars, [this] { m_windows.RunToolbarsDialog(); });
  OnCommand(cmd::kKeyboardMap, [this] { m_windows.RunKeyMapDialog(); });
  OnCommand(cmd::kShowWorkspace, [this] { m_windows.ShowWorkspaceBar(); });
  OnUpdate(cmd::kShowWorkspace, [this](CommandState& s) { s.SetCheck(m_windows.IsWorkspaceBarVisible()); });
  for (int id : {cmd::kViewToolbar, cmd::kViewStatusBar}) {
    OnCommand(id, [this, id] { m_windows.ToggleBar(id); });
    OnUpdate(id, [this, id](CommandState& s) { s.SetCheck(m_windows.IsBarVisible(id)); });
  }
  OnCommand(cmd::kAppExit, [this] { m_windows.CloseMainWindow(); });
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

CommandRoute MakeCommandRoute(CommandTarget* document, CommandTarget* childFrame, CommandTarget* mainFrame,
                              CommandTarget* app) {
  return CommandRoute{GetActiveOrvaneView(), document, childFrame, mainFrame, app};
}

}  // namespace vorplex
