// Files and paths.  Names read from files and settings may use '\' or '/'
// between folders; both separate here.  Extension and title helpers only
// look at the last name component, so a '.' in a folder name is never taken
// for an extension.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vorplex {

bool IsPathSeparator(char c);
// Position of the last '/' or '\', or npos.
size_t LastSeparator(std::string_view path);

std::string PathFileName(std::string_view path);   // "a/b.c.gbr" -> "b.c.gbr"
std::string PathFolder(std::string_view path);     // "a/b.gbr" -> "a" ("" when none)
std::string PathExtension(std::string_view path);  // "a.x/b.gbr" -> "gbr"; "a.x/b" -> ""
std::string PathTitle(std::string_view path);      // file name without extension
std::string PathWithoutExtension(std::string_view path);
std::string PathReplaceExtension(std::string_view path, std::string_view ext);  // ext without '.'
// Joins with '/' unless `folder` already ends with a separator.
std::string PathJoin(std::string_view folder, std::string_view name);
// Turns every '\' into '/', for opening a name written on another system.
std::string PathToNative(std::string_view path);

std::string GetCurrentFolder();
bool SetCurrentFolder(const std::string& folder);

bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
// True when the file exists and may not be written by this process.
bool IsReadOnly(const std::string& path);
bool SetReadOnly(const std::string& path, bool readOnly);
int64_t FileSize(const std::string& path);  // -1 when missing

// The entries of a folder ("" the current folder) whose names satisfy
// `want`, without "." and "..", sorted ignoring case (names that differ
// only in case in byte order).
std::vector<std::string> FolderEntries(const std::string& folder, const std::function<bool(const std::string&)>& want);
// The path of the entry of `folder` whose name equals `name` without
// regard to case (the exact name first), or "" when there is none.
std::string FindFileNoCase(const std::string& folder, const std::string& name);

// The folder holding the running program (from /proc/self/exe).
std::string ProgramFolder();

// Whole-file helpers.  WriteFileAtomic writes a temporary file beside the
// target and renames it over the target, so a failed write never leaves a
// half-written file behind.
bool ReadFileBytes(const std::string& path, std::string& out);
bool WriteFileAtomic(const std::string& path, std::string_view data, std::string* error = nullptr);

// WriteFileAtomic in pieces: Open makes the temporary file, Write appends,
// Commit syncs it and renames it over the target.  A file not committed
// (a failed write, a destroyed writer) is removed and the target stays as
// it was.  The first failure is kept: later writes do nothing and Commit
// reports it.
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  ~AtomicFileWriter() { Abandon(); }
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  bool Open(const std::string& path, std::string* error = nullptr);
  bool IsOpen() const { return m_fd >= 0; }
  bool Write(std::string_view data);
  bool Commit(std::string* error = nullptr);
  void Abandon();

 private:
  int m_fd = -1;
  std::string m_strPath, m_strTemp;
  std::string m_strError;  // the first failure
};

}  // namespace vorplex
