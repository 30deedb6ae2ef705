// The application profile: reading and saving the file, the keys of its
// sections, and the Get/Write calls on the program's profile.
#include "platform/profile.h"

#include <cstdlib>
#include <memory>
#include <sys/stat.h>

#include "platform/format.h"
#include "platform/initext.h"
#include "platform/paths.h"
#include "platform/strings.h"

namespace vorplex {

Profile::Profile(std::string path) : path_(std::move(path)) { Reload(); }

void Profile::Reload() {
  // Cleared before reading, so a missing or unreadable file leaves no sections and reads fall back
  // to the overlay and the defaults.
  sections_.clear();
  std::string text;
  if (!ReadFileBytes(path_, text)) return;
  // The index of the section entries go to (sections_ grows, so no pointer).
  size_t current = 0;
  bool inSection = false;
  ParseIniText(
      text,
      [&](const std::string& name) {
        inSection = true;
        // sections_.size() serves as the "not found" mark. If no name matches, the new section is
        // pushed at exactly that index; a repeated head leads back to the first section of that
        // name, so names stay unique ignoring case.
        current = sections_.size();
        for (size_t i = 0; i < sections_.size(); ++i)
          if (EqualsNoCase(sections_[i].name, name)) current = i;
        if (current == sections_.size()) sections_.push_back(Section{name, {}});
      },
      [&](const std::string& key, const std::string& value) {
        // Entries ahead of the first section head have no section to go to and are dropped.
        if (!inSection) return;
        bool replaced = false;
        // For a repeated key the last value wins but keeps the first one's place, so a section
        // holds each key once.
        for (Entry& e : sections_[current].entries) {
          if (EqualsNoCase(e.key, key)) {
            e.value = value;
            replaced = true;
          }
        }
        if (!replaced) sections_[current].entries.push_back(Entry{key, value});
      });
}

// The result points into sections_, so it is good only until the next write, removal or Reload.
const Profile::Entry* Profile::Find(std::string_view section, std::string_view key) const {
  for (const Section& s : sections_) {
    if (!EqualsNoCase(s.name, section)) continue;
    for (const Entry& e : s.entries) {
      if (EqualsNoCase(e.key, key)) return &e;
    }
  }
  return nullptr;
}

Profile::OverlayEntry* Profile::FindOverlay(std::string_view section, std::string_view key) {
  for (OverlayEntry& o : overlay_)
    if (EqualsNoCase(o.section, section) && EqualsNoCase(o.key, key)) return &o;
  return nullptr;
}

// The answer has three cases: null means not laid over, a pointer to nullopt means laid over as
// absent, and a pointer to a string gives the overlay value. The pointer lasts until the overlay
// changes.
const std::optional<std::string>* Profile::OverlayOf(std::string_view section, std::string_view key) const {
  for (const OverlayEntry& o : overlay_)
    if (EqualsNoCase(o.section, section) && EqualsNoCase(o.key, key)) return &o.value;
  return nullptr;
}

void Profile::LayOver(std::string_view section, std::string_view key, std::optional<std::string> value) {
  // Updating in place keeps at most one overlay entry per key, which is why DropOverlay can stop
  // at its first match.
  if (OverlayEntry* o = FindOverlay(section, key)) o->value = std::move(value);
  else overlay_.push_back(OverlayEntry{std::string(section), std::string(key), std::move(value)});
}

void Profile::DropOverlay(std::string_view section, std::string_view key) {
  for (size_t i = 0; i < overlay_.size(); ++i) {
    if (EqualsNoCase(overlay_[i].section, section) && EqualsNoCase(overlay_[i].key, key)) {
      overlay_.erase(overlay_.begin() + static_cast<long>(i));
      return;
    }
  }
}

const std::string* Profile::Value(std::string_view section, std::string_view key) const {
  // An overlay entry decides the read even when it holds nullopt: null is returned without asking
  // the file, so a key removed in memory stays hidden.
  if (const std::optional<std::string>* o = OverlayOf(section, key)) return *o ? &**o : nullptr;
  const Entry* e = Find(section, key);
  return e ? &e->value : nullptr;
}

bool Profile::HasKey(std::string_view section, std::string_view key) const {
  return Value(section, key) != nullptr;
}

// Lists the file's keys first, in file order and without those the overlay hides, then the keys
// that exist only in the overlay. The Find test keeps a key present in both from appearing twice.
std::vector<std::string> Profile::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  for (const Section& s : sections_) {
    if (!EqualsNoCase(s.name, section)) continue;
    for (const Entry& e : s.entries)
      if (HasKey(section, e.key)) keys.push_back(e.key);
  }
  for (const OverlayEntry& o : overlay_)
    if (EqualsNoCase(o.section, section) && o.value && !Find(section, o.key)) keys.push_back(o.key);
  return keys;
}

int Profile::GetInt(std::string_view section, std::string_view key, int defaultValue) const {
  const std::string* v = Value(section, key);
  if (!v) return defaultValue;
  // Like the framework: leading digits count, anything else reads as 0.
  return AsciiToInt(v->c_str());
}

std::string Profile::GetString(std::string_view section, std::string_view key,
                               std::string_view defaultValue) const {
  const std::string* v = Value(section, key);
  return v ? *v : std::string(defaultValue);
}

bool Profile::WriteInt(std::string_view section, std::string_view key, int value) {
  return WriteString(section, key, StrFormat("%d", value));
}

bool Profile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  // A value is one line: a line break would start a new key on reading.
  std::string v(value);
  for (char& c : v) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  // A key already laid over is written to the overlay even when inMemory_ is off, so a value set
  // for one run does not leak into the file.
  if (inMemory_ || OverlayOf(section, key)) {
    LayOver(section, key, std::move(v));
    return true;
  }
  Section* target = nullptr;
  for (Section& s : sections_) {
    if (EqualsNoCase(s.name, section)) target = &s;
  }
  if (!target) {
    sections_.push_back(Section{std::string(section), {}});
    // Taken after the push_back, which may move the sections; sections_ does not grow again while
    // target is in use.
    target = &sections_.back();
  }
  Entry* entry = nullptr;
  for (Entry& e : target->entries) {
    if (EqualsNoCase(e.key, key)) entry = &e;
  }
  if (entry) {
    entry->value = v;
  } else {
    target->entries.push_back(Entry{std::string(key), v});
  }
  // The entry has already changed in memory, so after a failed save this object still reads the
  // new value.
  return Save();
}

bool Profile::Remove(std::string_view section, std::string_view key) {
  if (key.empty() && inMemory_) {
    // Keys returns a copy, so LayOver may change the overlay during the loop. Each key visible now
    // is laid over as absent; the file's section stays.
    for (const std::string& k : Keys(section)) LayOver(section, k, std::nullopt);
    return true;
  }
  if (!key.empty() && (inMemory_ || OverlayOf(section, key))) {
    LayOver(section, key, std::nullopt);
    return true;
  }
  for (size_t i = 0; i < sections_.size(); ++i) {
    Section& s = sections_[i];
    if (!EqualsNoCase(s.name, section)) continue;
    if (key.empty()) {
      // The erase shifts the later sections and leaves s stale, so the function returns at once.
      sections_.erase(sections_.begin() + static_cast<long>(i));
      return Save();
    }
    for (size_t k = 0; k < s.entries.size(); ++k) {
      if (EqualsNoCase(s.entries[k].key, key)) {
        s.entries.erase(s.entries.begin() + static_cast<long>(k));
        return Save();
      }
    }
  }
  // Nothing to remove counts as success, and the file is not rewritten.
  return true;
}

// Builds the whole file from sections_ alone: overlay values are never saved, and lines that
// Reload skipped, such as ';' comments, are not written back.
bool Profile::Save() {
  std::string text;
  for (const Section& s : sections_) {
    text += "[" + s.name + "]\n";
    for (const Entry& e : s.entries) text += e.key + "=" + e.value + "\n";
    text += "\n";
  }
  std::string folder = PathFolder(path_);
  // Creates only the last folder level. A failure here is not checked, because the write below
  // then fails and reports it.
  if (!folder.empty() && !FolderExists(folder)) mkdir(folder.c_str(), 0755);
  return WriteFileAtomic(path_, text);
}

ProfileValueForRun::ProfileValueForRun(std::string section, std::string key, const std::string& value)
    : section_(std::move(section)), key_(std::move(key)) {
  Profile& p = AppProfile();
  if (const std::optional<std::string>* o = p.OverlayOf(section_, key_)) {
    // Needed beside former_, whose nullopt could mean either no overlay or a key laid over as
    // absent; the destructor drops the entry in one case and restores it in the other.
    hadOverlay_ = true;
    former_ = *o;
  }
  p.LayOver(section_, key_, value);
}

// Scopes on the same key must end in reverse order of creation, or an older value would be put
// back over a newer one.
ProfileValueForRun::~ProfileValueForRun() {
  Profile& p = AppProfile();
  if (hadOverlay_) p.LayOver(section_, key_, former_);
  else p.DropOverlay(section_, key_);
}

std::string DefaultProfilePath() {
  const char* xdg = getenv("XDG_CONFIG_HOME");
  // A variable set to an empty string counts as unset, here and for HOME, where "." stands in.
  if (xdg && *xdg) return PathJoin(xdg, "Vorplex.ini");
  const char* home = getenv("HOME");
  return PathJoin(PathJoin(home && *home ? home : ".", ".config"), "Vorplex.ini");
}

namespace {
std::unique_ptr<Profile>& ProfileSlot() {
  static std::unique_ptr<Profile> profile;
  return profile;
}
}  // namespace

Profile& AppProfile() {
  auto& slot = ProfileSlot();
  // Built on first use, so calling SetAppProfilePath beforehand keeps the default file from being
  // read at all.
  if (!slot) slot = std::make_unique<Profile>(DefaultProfilePath());
  return *slot;
}

// Destroys the former profile with its overlay and in-memory setting; references obtained from
// AppProfile are invalid afterwards.
void SetAppProfilePath(const std::string& path) { ProfileSlot() = std::make_unique<Profile>(path); }

int GetProfileInt(std::string_view section, std::string_view key, int defaultValue) {
  return AppProfile().GetInt(section, key, defaultValue);
}
std::string GetProfileString(std::string_view section, std::string_view key,
                             std::string_view defaultValue) {
  return AppProfile().GetString(section, key, defaultValue);
}
bool WriteProfileInt(std::string_view section, std::string_view key, int value) {
  return AppProfile().WriteInt(section, key, value);
}
bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value) {
  return AppProfile().WriteString(section, key, value);
}

}  // namespace vorplex
