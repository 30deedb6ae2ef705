// The application profile: INI-style sections and keys, read and written
// through the Get/Write calls the program's settings code uses.
//
// The file is $XDG_CONFIG_HOME/Vorplex.ini (~/.config/Vorplex.ini when the
// variable is unset).  Section and key names compare without ASCII case, as
// profile files always have.  Every write rewrites the file through a
// temporary file and a rename, so the file is never left half-written.
//
// An overlay lies over the file in memory: a key laid over reads as its
// overlay value (or as absent), and writing or removing it changes only
// the overlay.  A headless run lays its settings there, and may keep every
// write in memory, so the user's file is never rewritten by it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorplex {

class Profile {
 public:
  explicit Profile(std::string path);

  const std::string& Path() const { return path_; }

  int GetInt(std::string_view section, std::string_view key, int defaultValue) const;
  std::string GetString(std::string_view section, std::string_view key,
                        std::string_view defaultValue) const;
  bool WriteInt(std::string_view section, std::string_view key, int value);
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);
  // Removes a key; removes the whole section when `key` is empty.
  bool Remove(std::string_view section, std::string_view key = {});
  bool HasKey(std::string_view section, std::string_view key) const;
  std::vector<std::string> Keys(std::string_view section) const;

  // Rereads the file (another process may have changed it); the overlay
  // stays.
  void Reload();

  // Lays `value` over the key (nullopt: the key reads as absent).
  void LayOver(std::string_view section, std::string_view key, std::optional<std::string> value);
  // The key's overlay entry (null when the key is not laid over).
  const std::optional<std::string>* OverlayOf(std::string_view section, std::string_view key) const;
  // Takes the key's overlay away: it reads from the file again.
  void DropOverlay(std::string_view section, std::string_view key);
  // While on, every write and removal goes into the overlay.
  void KeepWritesInMemory(bool on) { inMemory_ = on; }
  bool WritesInMemory() const { return inMemory_; }

 private:
  struct Entry {
    std::string key;
    std::string value;
  };
  struct OverlayEntry {
    std::string section;
    std::string key;
    std::optional<std::string> value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  const Entry* Find(std::string_view section, std::string_view key) const;
  OverlayEntry* FindOverlay(std::string_view section, std::string_view key);
  // The value a read sees: the overlay's, else the file's (null: absent).
  const std::string* Value(std::string_view section, std::string_view key) const;
  bool Save();

  std::string path_;
  std::vector<Section> sections_;
  std::vector<OverlayEntry> overlay_;
  bool inMemory_ = false;
};

// One key laid over the profile for the time of a scope (a headless run's
// setting): the key's former overlay, if any, comes back at the end.  The
// file is not touched.
class ProfileValueForRun {
 public:
  ProfileValueForRun(std::string section, std::string key, const std::string& value);
  ~ProfileValueForRun();
  ProfileValueForRun(const ProfileValueForRun&) = delete;
  ProfileValueForRun& operator=(const ProfileValueForRun&) = delete;

 private:
  std::string section_, key_;
  bool hadOverlay_ = false;
  std::optional<std::string> former_;
};

// The profile the program uses.  Tests point it at a file of their own.
Profile& AppProfile();
void SetAppProfilePath(const std::string& path);
std::string DefaultProfilePath();

// Shorthands with the framework's names.
int GetProfileInt(std::string_view section, std::string_view key, int defaultValue);
std::string GetProfileString(std::string_view section, std::string_view key,
                             std::string_view defaultValue = {});
bool WriteProfileInt(std::string_view section, std::string_view key, int value);
bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value);

}  // namespace vorplex
