// Path names (file name, folder, extension, title, joining), the current
// folder, file and folder queries, and whole-file reads and writes.
#include "platform/paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/strings.h"

namespace vorplex {

bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

size_t LastSeparator(std::string_view path) {
  // i runs one above the index it tests, so the unsigned counter can stop at 0 without wrapping;
  // an empty path gives npos.
  for (size_t i = path.size(); i > 0; --i) {
    if (IsPathSeparator(path[i - 1])) return i - 1;
  }
  return std::string_view::npos;
}

std::string PathFileName(std::string_view path) {
  size_t sep = LastSeparator(path);
  return std::string(sep == std::string_view::npos ? path : path.substr(sep + 1));
}

std::string PathFolder(std::string_view path) {
  size_t sep = LastSeparator(path);
  if (sep == std::string_view::npos) return std::string();
  // Keeps the root: "/a.gbr" gives "/", because an empty result would mean that the path names no
  // folder.
  if (sep == 0) return std::string(path.substr(0, 1));
  return std::string(path.substr(0, sep));
}

namespace {
// Position of the extension dot inside the last component, or npos.
size_t ExtensionDot(std::string_view path) {
  size_t sep = LastSeparator(path);
  size_t start = sep == std::string_view::npos ? 0 : sep + 1;
  size_t dot = path.rfind('.');
  // In "a.x/b" the separator is at 3, so start is 4 and the dot at 1 belongs to the folder. A
  // leading dot does count: ".ini" has the extension "ini" and an empty title.
  if (dot == std::string_view::npos || dot < start) return std::string_view::npos;
  return dot;
}
}  // namespace

std::string PathExtension(std::string_view path) {
  size_t dot = ExtensionDot(path);
  return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
}

std::string PathWithoutExtension(std::string_view path) {
  size_t dot = ExtensionDot(path);
  return std::string(dot == std::string_view::npos ? path : path.substr(0, dot));
}

std::string PathTitle(std::string_view path) { return PathWithoutExtension(PathFileName(path)); }

std::string PathReplaceExtension(std::string_view path, std::string_view ext) {
  std::string out = PathWithoutExtension(path);
  // An empty ext strips the extension together with its dot: "a.gbr" becomes "a".
  if (!ext.empty()) {
    out.push_back('.');
    out.append(ext);
  }
  return out;
}

std::string PathJoin(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  std::string out(folder);
  if (!IsPathSeparator(out.back())) out.push_back('/');
  out.append(name);
  return out;
}

std::string PathToNative(std::string_view path) {
  std::string out(path);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

std::string GetCurrentFolder() {
  char buf[PATH_MAX];
  if (!getcwd(buf, sizeof buf)) return std::string();
  return buf;
}

bool SetCurrentFolder(const std::string& folder) { return chdir(folder.c_str()) == 0; }

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> FolderEntries(const std::string& folder, const std::function<bool(const std::string&)>& want) {
  std::vector<std::string> out;
  DIR* d = opendir(folder.empty() ? "." : folder.c_str());
  // A folder that cannot be opened gives the same empty list as one without matches.
  if (!d) return out;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (want(name)) out.push_back(name);
  }
  closedir(d);
  // readdir returns names in no fixed order. The byte comparison breaks ties between names that
  // differ only in case, so the result is the same on each run.
  std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    int c = CompareNoCase(a, b);
    return c != 0 ? c < 0 : a < b;
  });
  return out;
}

// Falls back to the sorted entries when the exact name is no regular file, and takes the first
// match that is one, so a folder of that name is passed over. An empty folder becomes ".", so the
// result then starts with "./".
std::string FindFileNoCase(const std::string& folder, const std::string& name) {
  const std::string dir = folder.empty() ? std::string(".") : folder;
  if (FileExists(PathJoin(dir, name))) return PathJoin(dir, name);
  for (const std::string& n : FolderEntries(dir, [&](const std::string& e) { return EqualsNoCase(e, name); }))
    if (FileExists(PathJoin(dir, n))) return PathJoin(dir, n);
  return std::string();
}

bool IsReadOnly(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  // The write bits say what the user asked for; access() adds what this
  // process may actually do (root passes access() on a 0444 file).
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  return access(path.c_str(), W_OK) != 0;
}

bool SetReadOnly(const std::string& path, bool readOnly) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  mode_t mode = st.st_mode & 07777;
  // Setting clears write permission for everyone, but unsetting gives it back to the owner only:
  // 0664 becomes 0444 and then 0644.
  mode = readOnly ? (mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
  return chmod(path.c_str(), mode) == 0;
}

int64_t FileSize(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

std::string ProgramFolder() {
  char buf[PATH_MAX];
  // readlink does not terminate its result, so one byte is held back for the NUL added below.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return GetCurrentFolder();
  buf[n] = '\0';
  return PathFolder(buf);
}

// Replaces the content of out. It is empty when the file cannot be opened, and after a read error
// it holds the bytes read up to that point, so check the result before using it.
bool ReadFileBytes(const std::string& path, std::string& out) {
  out.clear();
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return false;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  // fread returns 0 both at the end and on an error; only ferror tells them apart, and it must be
  // asked before fclose.
  bool ok = !ferror(f);
  fclose(f);
  return ok;
}

bool WriteFileAtomic(const std::string& path, std::string_view data, std::string* error) {
  AtomicFileWriter file;
  if (!file.Open(path, error)) return false;
  // The result can be ignored here: the writer keeps its first failure, and Commit reports it and
  // removes the temporary file.
  file.Write(data);
  return file.Commit(error);
}

bool AtomicFileWriter::Open(const std::string& path, std::string* error) {
  // Reusing a writer drops an uncommitted file first, which would otherwise leak its descriptor
  // and stay on disk.
  Abandon();
  // The temporary file sits in the target's folder because rename cannot cross file systems.
  // mkstemp overwrites the X's in place, so temp then holds the real name.
  std::string temp = path + ".tmp-XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) {
    if (error) *error = strerror(errno);
    return false;
  }
  // Keep the mode an existing file had (mkstemp makes 0600).
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    fchmod(fd, st.st_mode & 07777);
  } else {
    // The mask can only be read by setting it, hence the second call that puts it back. With a
    // mask of 022 a new file gets 0644.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
  }
  m_fd = fd;
  m_strPath = path;
  m_strTemp = std::move(temp);
  m_strError.clear();
  return true;
}

bool AtomicFileWriter::Write(std::string_view data) {
  if (m_fd < 0 || !m_strError.empty()) return false;
  const char* p = data.data();
  size_t left = data.size();
  // write may accept fewer bytes than asked, so the loop goes on from where it stopped. An
  // interrupted call (EINTR) wrote nothing and is simply repeated.
  while (left > 0) {
    ssize_t w = write(m_fd, p, left);
    if (w < 0) {
      if (errno == EINTR) continue;
      m_strError = strerror(errno);
      return false;
    }
    p += w;
    left -= static_cast<size_t>(w);
  }
  return true;
}

bool AtomicFileWriter::Commit(std::string* error) {
  if (m_fd < 0) {
    if (error) *error = strerror(EBADF);
    return false;
  }
  if (!m_strError.empty()) {
    if (error) *error = m_strError;
    Abandon();
    return false;
  }
  // The data is synced before the rename, so that after a crash the target's name does not stand
  // for content that never reached the disk.
  bool synced = fsync(m_fd) == 0;
  // Saved at once because close may overwrite errno.
  int syncErrno = errno;
  bool closed = close(m_fd) == 0;
  // The descriptor is given up even when close failed, since closing it again could hit an
  // unrelated file. Abandon does nothing from here on, so the failure paths below unlink the
  // temporary file themselves.
  m_fd = -1;
  if (!synced || !closed) {
    if (error) *error = strerror(synced ? errno : syncErrno);
    unlink(m_strTemp.c_str());
    return false;
  }
  if (rename(m_strTemp.c_str(), m_strPath.c_str()) != 0) {
    if (error) *error = strerror(errno);
    unlink(m_strTemp.c_str());
    return false;
  }
  return true;
}

void AtomicFileWriter::Abandon() {
  // Makes the call harmless on a writer never opened or already committed, as happens in the
  // destructor after a successful Commit.
  if (m_fd < 0) return;
  close(m_fd);
  m_fd = -1;
  unlink(m_strTemp.c_str());
}

}  // namespace vorplex
