// The application profile: INI-style sections and keys, read and written
// through the Get/Write calls the program's settings code uses.
//
// The file is $XDG_CONFIG_HOME/Vorplex.ini (~/.config/Vorplex.ini when the
// variable is unset).  Section and key names compare without ASCII case, as
// profile files always have.  Every write rewrites the file through a
// temporary file and a rename, so the file is never left half-written.
#pragma once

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

  // Rereads the file (another process may have changed it).
  void Reload();

 private:
  struct Entry {
    std::string key;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  const Entry* Find(std::string_view section, std::string_view key) const;
  bool Save();

  std::string path_;
  std::vector<Section> sections_;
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
