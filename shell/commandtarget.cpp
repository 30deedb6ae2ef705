/*
 * Keeps command and update handlers in two maps per target and finds the target that answers an
 * id. A route takes the first non-null target that has either kind of handler, then runs the
 * command or asks for its state there; later targets are not tried. Running a command consults its
 * update handler first, so menu state and execution follow the same rule.
 */
#include "shell/commandtarget.h"

#include <algorithm>

namespace vorplex {

void CommandTarget::OnCommand(int id, Handler handler) { m_mapCommand[id] = std::move(handler); }

void CommandTarget::OnCommandRange(int first, int last, std::function<void(int)> handler) {
  for (int id = first; id <= last; ++id) {
    // Each id gets its own copy of the handler with the id bound in: 5 to 7 makes three entries,
    // and first above last makes none.
    m_mapCommand[id] = [handler, id] { handler(id); };
  }
}

void CommandTarget::OnUpdate(int id, UpdateHandler handler) { m_mapUpdate[id] = std::move(handler); }

bool CommandTarget::HandlesCommand(int id) const {
  return m_mapCommand.count(id) != 0 || m_mapUpdate.count(id) != 0;
}

bool CommandTarget::ExecuteCommand(int id) {
  auto it = m_mapCommand.find(id);
  if (it == m_mapCommand.end() || !it->second) {
    return false;
  }
  // The state may forbid it (an update handler that disables the command):
  // a disabled command never runs, whichever way it arrives.
  CommandState state;
  UpdateCommand(id, state);
  if (!state.m_bEnabled) {
    // Refused, yet reported as handled, since this target does own the command.
    return true;
  }
  Handler handler = it->second;  // the handler may replace itself
  handler();
  return true;
}

bool CommandTarget::UpdateCommand(int id, CommandState& state) const {
  auto up = m_mapUpdate.find(id);
  if (up != m_mapUpdate.end() && up->second) {
    up->second(state);
    return true;
  }
  // Without an update handler the state stays as the caller passed it, enabled by default.
  return m_mapCommand.count(id) != 0;
}

std::vector<int> CommandTarget::HandledIds() const {
  std::vector<int> ids;
  ids.reserve(m_mapCommand.size() + m_mapUpdate.size());
  for (const auto& [id, handler] : m_mapCommand) ids.push_back(id);
  for (const auto& [id, handler] : m_mapUpdate) ids.push_back(id);
  // An id may be in both maps, and unique drops only neighbours: 7, 3, 3 becomes 3, 7.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

CommandTarget* CommandRoute::FindHandler(int id) const {
  for (CommandTarget* target : m_apTarget) {
    if (target != nullptr && target->HandlesCommand(id)) {
      return target;
    }
  }
  return nullptr;
}

bool CommandRoute::Execute(int id) const {
  CommandTarget* target = FindHandler(id);
  return target != nullptr && target->ExecuteCommand(id);
}

CommandState CommandRoute::Query(int id) const {
  CommandState state;
  CommandTarget* target = FindHandler(id);
  if (target == nullptr || !target->UpdateCommand(id, state)) {
    state.m_bEnabled = false;
  }
  return state;
}

}  // namespace vorplex
