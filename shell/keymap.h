// The user's keyboard map: the accelerator table of the document menu as
// the user changed it, kept in "vorplex.MAC" (looked for in the
// configuration folder first, then beside the program), and the editing
// model of the keyboard-map dialog.
//
// File layout: the line "Vorplex keyboard map 1", then one line per
// accelerator, "<command> <virtual key> <modifiers>" (decimal; modifiers
// 1 Shift, 2 Ctrl, 4 Alt).  A file that does not follow it is refused as a
// whole.
#pragma once

#include <string>
#include <vector>

#include "resources/menus.h"

namespace vorplex {

inline constexpr const char* kKeyMapFileName = "vorplex.MAC";

// The folders searched for the keyboard map, in order.
std::vector<std::string> KeyMapSearchFolders();
// Where the keyboard-map dialog writes the file.
std::string KeyMapWritePath();

std::string FormatKeyMap(const std::vector<res::Accelerator>& table);
// False (and `table` untouched) for a damaged text.
bool ParseKeyMap(const std::string& text, std::vector<res::Accelerator>& table);
// The first readable, sound file of `folders`; false when none.
bool LoadKeyMap(const std::vector<std::string>& folders, std::vector<res::Accelerator>& table,
                std::string* loadedFrom = nullptr);
bool SaveKeyMap(const std::string& path, const std::vector<res::Accelerator>& table, std::string* error = nullptr);

// Keys of the document menu's table that carry neither Ctrl nor Alt
// (letters, arrows, Home, Page keys, Enter, Esc, F6, Print): they act only
// while the view's window has the keyboard, never inside a combo box or
// the coordinate box.
bool IsViewOnlyKey(const res::Accelerator& accel);

// The command list of the keyboard-map dialog: every distinct command of
// menu 129 in menu order, with its plain menu text, and the table being
// edited.
class KeyMapEditor {
 public:
  struct Command {
    int id = 0;
    std::string text;  // "File > Save As..."
  };
  explicit KeyMapEditor(std::vector<res::Accelerator> table);

  const std::vector<Command>& Commands() const { return m_aCommands; }
  const std::vector<res::Accelerator>& Table() const { return m_aTable; }
  // The keys of one command, as menus show them.
  std::vector<std::string> KeysOf(int command) const;
  // The command a key is bound to, or 0.
  int CommandOfKey(int key, unsigned modifiers) const;
  // Binds the key to the command, taking it from any other command.
  void Assign(int command, int key, unsigned modifiers);
  // Removes every key of the command.
  void RemoveKeys(int command);
  bool Changed() const { return m_bChanged; }

 private:
  std::vector<Command> m_aCommands;
  std::vector<res::Accelerator> m_aTable;
  bool m_bChanged = false;
};

}  // namespace vorplex
