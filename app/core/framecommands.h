// The commands of the main frame and of a document's child frame, and the
// route of the moment: active view, its document, its child frame, the
// main frame, the application.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/shell/commandtarget.h"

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
