// Command routing.  Every menu item, accelerator and toolbar button carries a
// command id; the window side forwards each command and each update-UI
// request to a CommandRoute, which asks its targets in order (active view,
// its document, the child frame, the main frame, the application) and the
// first target with a handler answers.  A command no target handles is
// disabled.
#pragma once

#include <functional>
#include <initializer_list>
#include <unordered_map>
#include <vector>

namespace vorplex {

// What an update handler may set for one command.  `m_bCheckable` is set by
// SetCheck, so a window knows whether to show a check mark at all.
struct CommandState {
  bool m_bEnabled = true;
  bool m_bChecked = false;
  bool m_bCheckable = false;
  void Enable(bool enable) { m_bEnabled = enable; }
  void SetCheck(bool check) {
    m_bChecked = check;
    m_bCheckable = true;
  }
};

class CommandTarget {
 public:
  using Handler = std::function<void()>;
  using UpdateHandler = std::function<void(CommandState&)>;

  virtual ~CommandTarget() = default;

  // One handler per id; a second registration replaces the first.
  void OnCommand(int id, Handler handler);
  void OnCommandRange(int first, int last, std::function<void(int)> handler);
  void OnUpdate(int id, UpdateHandler handler);

  bool HandlesCommand(int id) const;
  // Runs the handler; false when this target has none for the id.
  bool ExecuteCommand(int id);
  // Fills `state` from the update handler (enabled when there is a command
  // handler but no update handler); false when this target has no handler.
  bool UpdateCommand(int id, CommandState& state) const;

  // Every id this target handles, for the checks of the command tables.
  std::vector<int> HandledIds() const;

 private:
  std::unordered_map<int, Handler> m_mapCommand;
  std::unordered_map<int, UpdateHandler> m_mapUpdate;
};

// The route of one moment: targets asked in the order given; null entries
// (no view, no document) are skipped.
class CommandRoute {
 public:
  CommandRoute() = default;
  CommandRoute(std::initializer_list<CommandTarget*> targets) : m_apTarget(targets) {}
  void SetTargets(std::vector<CommandTarget*> targets) { m_apTarget = std::move(targets); }

  // The target that would answer the id, or null.
  CommandTarget* FindHandler(int id) const;
  // Runs the first handler; false when none answers.
  bool Execute(int id) const;
  // The state a window shows: disabled when no target answers.
  CommandState Query(int id) const;

 private:
  std::vector<CommandTarget*> m_apTarget;
};

}  // namespace vorplex
