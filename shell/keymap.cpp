/*
 * Turns an accelerator table into a small text file and back, and edits such a table in memory.
 * Loading walks the given folders in order and hands each file's text to the parser, which
 * replaces the caller's table once the whole text has passed. The editor works on its own copy, so
 * its changes last only when the caller takes Table() and saves it.
 */
#include "shell/keymap.h"

#include <set>
#include <sstream>

#include "platform/paths.h"
#include "platform/profile.h"

namespace vorplex {

namespace {
constexpr const char* kHeader = "Vorplex keyboard map 1";

// The recursion shares one `seen` set, so a command found in several menus is listed once, under
// the first path met. Entries with id 0 and no popup are left out.
void CollectCommands(const std::vector<res::MenuItem>& items, const std::string& path, std::set<int>& seen,
                     std::vector<KeyMapEditor::Command>& out) {
  for (const res::MenuItem& item : items) {
    std::string text = res::PlainMenuText(item.text);
    if (item.popup) {
      CollectCommands(item.items, path.empty() ? text : path + " > " + text, seen, out);
    } else if (item.id != 0 && seen.insert(item.id).second) {
      out.push_back({item.id, path + " > " + text});
    }
  }
}
}  // namespace

std::vector<std::string> KeyMapSearchFolders() {
  return {PathFolder(AppProfile().Path()), ProgramFolder()};
}

std::string KeyMapWritePath() { return PathJoin(PathFolder(AppProfile().Path()), kKeyMapFileName); }

std::string FormatKeyMap(const std::vector<res::Accelerator>& table) {
  std::string out = std::string(kHeader) + "\n";
  for (const res::Accelerator& a : table)
    out += std::to_string(a.command) + " " + std::to_string(a.key) + " " + std::to_string(a.modifiers) + "\n";
  return out;
}

bool ParseKeyMap(const std::string& text, std::vector<res::Accelerator>& table) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line != kHeader) return false;
  std::vector<res::Accelerator> read;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::istringstream fields(line);
    long command = 0, key = 0, modifiers = 0;
    std::string rest;
    // The second extraction has to fail: a line with a fourth field is refused just like one with
    // a missing number.
    if (!(fields >> command >> key >> modifiers) || (fields >> rest)) return false;
    // Modifiers are a sum of the bits 1, 2 and 4, hence the limit of 7.
    if (command <= 0 || command > 65535 || key <= 0 || key > 255 || modifiers < 0 || modifiers > 7) return false;
    read.push_back({static_cast<int>(key), static_cast<unsigned>(modifiers), static_cast<int>(command)});
  }
  table = std::move(read);
  return true;
}

bool LoadKeyMap(const std::vector<std::string>& folders, std::vector<res::Accelerator>& table,
                std::string* loadedFrom) {
  for (const std::string& folder : folders) {
    std::string path = PathJoin(folder, kKeyMapFileName);
    std::string text;
    // Neither an unreadable nor a damaged file ends the search; the next folder still gets its
    // turn.
    if (!ReadFileBytes(path, text)) continue;
    if (ParseKeyMap(text, table)) {
      if (loadedFrom) *loadedFrom = path;
      return true;
    }
  }
  return false;
}

bool SaveKeyMap(const std::string& path, const std::vector<res::Accelerator>& table, std::string* error) {
  return WriteFileAtomic(path, FormatKeyMap(table), error);
}

bool IsViewOnlyKey(const res::Accelerator& accel) {
  // Shift does not count: modifiers 1 (Shift) gives true, 3 (Shift and Ctrl) gives false.
  return (accel.modifiers & (res::kModCtrl | res::kModAlt)) == 0;
}

KeyMapEditor::KeyMapEditor(std::vector<res::Accelerator> table) : m_aTable(std::move(table)) {
  std::set<int> seen;
  if (const res::Menu* menu = res::FindMenu(res::IDR_CAMTYPE)) CollectCommands(menu->popups, "", seen, m_aCommands);
}

std::vector<std::string> KeyMapEditor::KeysOf(int command) const {
  std::vector<std::string> keys;
  for (const res::Accelerator& a : m_aTable)
    if (a.command == command) keys.push_back(res::AcceleratorText(a));
  return keys;
}

int KeyMapEditor::CommandOfKey(int key, unsigned modifiers) const {
  for (const res::Accelerator& a : m_aTable)
    if (a.key == key && a.modifiers == modifiers) return a.command;
  return 0;
}

void KeyMapEditor::Assign(int command, int key, unsigned modifiers) {
  // Rewrites the first entry with this key, the same one CommandOfKey finds, so both agree even if
  // a loaded table lists a key twice. Binding a key to the command it already has leaves the
  // changed flag alone.
  for (res::Accelerator& a : m_aTable) {
    if (a.key == key && a.modifiers == modifiers) {
      if (a.command != command) {
        a.command = command;
        m_bChanged = true;
      }
      return;
    }
  }
  m_aTable.push_back({key, modifiers, command});
  m_bChanged = true;
}

void KeyMapEditor::RemoveKeys(int command) {
  size_t before = m_aTable.size();
  std::erase_if(m_aTable, [command](const res::Accelerator& a) { return a.command == command; });
  if (m_aTable.size() != before) m_bChanged = true;
}

}  // namespace vorplex
