/*
 * Prepares what the application needs before a window exists, reading and writing it through the
 * profile passed in. The program folder settled first is what the tip functions expect as their
 * argument. The tip plan is computed without writing; storing the result is a separate call for
 * after the dialog. The recent-file list lives in memory between Load and Save, so a change to it
 * reaches the profile with the next Save.
 */
#include "shell/startup.h"

#include <algorithm>
#include <cstdio>

#include "platform/paths.h"

namespace vorplex {

std::string EnsureProgramFolder(Profile& profile) {
  std::string folder = profile.GetString("PrefGeneral", "Path", "");
  if (folder.empty()) {
    folder = ProgramFolder();
    if (!folder.empty() && !IsPathSeparator(folder.back())) folder += '/';
  }
  profile.WriteString("PrefGeneral", "Path", folder);
  return folder;
}

namespace {
std::string TipFilePath(const std::string& programFolder) {
  // The fallback name is joined by plain concatenation, so the folder has to end in a separator.
  std::string found = FindFileNoCase(programFolder.empty() ? std::string() : programFolder, "CAM.TIP");
  return found.empty() ? programFolder + "CAM.TIP" : found;
}

bool Readable(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  // On POSIX systems a directory can be opened for reading too, so folders are ruled out
  // separately.
  return !FolderExists(path);
}
}  // namespace

bool TipFileReadable(const std::string& programFolder) { return Readable(TipFilePath(programFolder)); }

TipPlan PlanTipOfTheDay(const Profile& profile, const std::string& programFolder, bool fromCommand) {
  TipPlan plan;
  plan.tipFile = TipFilePath(programFolder);
  if (!Readable(plan.tipFile)) return plan;
  // A negative stored index would point before the first tip, so it becomes 0.
  plan.firstTip = std::max(0, profile.GetInt("PrefGeneral", "CurrentTip", 0));
  int showTip = profile.GetInt("PrefGeneral", "ShowTip", 1);
  plan.show = fromCommand || showTip != 0;
  plan.showAtStartup = fromCommand || showTip != 0;
  return plan;
}

void StoreTipOfTheDay(Profile& profile, int currentTip, bool showAtStartup) {
  profile.WriteInt("PrefGeneral", "CurrentTip", currentTip);
  profile.WriteInt("PrefGeneral", "ShowTip", showAtStartup ? 1 : 0);
}

void RecentFileList::Load(const Profile& profile) {
  m_astrFiles.clear();
  for (int i = 1; i <= kSize; ++i) {
    std::string path = profile.GetString("Recent File List", "File" + std::to_string(i), "");
    // Gaps close up: with File1 and File3 stored, the list has two entries, and Save writes them
    // as File1 and File2 and removes File3.
    if (!path.empty()) m_astrFiles.push_back(path);
  }
}

void RecentFileList::Save(Profile& profile) const {
  for (int i = 1; i <= kSize; ++i) {
    std::string key = "File" + std::to_string(i);
    if (static_cast<size_t>(i) <= m_astrFiles.size())
      profile.WriteString("Recent File List", key, m_astrFiles[i - 1]);
    else if (profile.HasKey("Recent File List", key))
      profile.Remove("Recent File List", key);
  }
}

void RecentFileList::Add(const std::string& path) {
  // Removing the path first moves a known file to the front instead of listing it twice. The
  // comparison is exact, including case.
  Remove(path);
  m_astrFiles.insert(m_astrFiles.begin(), path);
  if (m_astrFiles.size() > static_cast<size_t>(kSize)) m_astrFiles.resize(kSize);
}

void RecentFileList::Remove(const std::string& path) { std::erase(m_astrFiles, path); }

std::string RecentFileList::MenuText(size_t i) const {
  return i < m_astrFiles.size() ? AbbreviatePath(m_astrFiles[i], kMenuTextLength) : std::string();
}

// Example with a limit of 30: "/home/user/projects/boards/main/board.cam" has 41 characters. The
// head is "/home/"; adding "main/" gives 24 characters in all, adding "boards/" as well would give
// 31, so the result is "/home/.../main/board.cam".
std::string AbbreviatePath(const std::string& path, size_t maxLength) {
  if (path.size() <= maxLength) return path;
  std::string name = PathFileName(path);
  if (name.size() >= maxLength) return name.substr(0, maxLength);
  // Keep the first folder and as many of the last folders as fit.
  size_t firstSep = path.find_first_of("/\\", 1);
  std::string head = firstSep == std::string::npos ? std::string() : path.substr(0, firstSep + 1);
  const std::string dots = "...";
  std::string tail = name;
  size_t end = path.size() - name.size();  // the separator before the name is at end - 1
  while (end > 1) {
    // The search starts at end - 2 to step over the separator at end - 1; the loop condition keeps
    // that index from wrapping below zero.
    size_t sep = path.find_last_of("/\\", end - 2);
    if (sep == std::string::npos || sep + 1 <= head.size()) break;
    std::string longer = path.substr(sep + 1, end - sep - 1) + tail;
    if (head.size() + dots.size() + 1 + longer.size() > maxLength) break;
    tail = longer;
    end = sep + 1;
  }
  std::string out = head + dots + "/" + tail;
  // A long first folder is dropped before the file name is touched. If even the dots do not fit,
  // as with a 28-character name and a limit of 30, the bare name is returned.
  if (out.size() > maxLength) out = dots + "/" + name;
  if (out.size() > maxLength) out = name.substr(0, maxLength);
  return out;
}

const std::vector<std::string>& UnitsComboEntries() {
  static const std::vector<std::string> entries = {"Inch", "mm."};
  return entries;
}

const std::vector<std::string>& SnapComboEntries() {
  static const std::vector<std::string> entries = {
      "Off", "Grid",         "Auto(Cen+End)", "Center", "CenterLine",    "Edge",
      "End", "Intersection", "Mid",           "Object-Center", "Quadrant", "Text-Insert",
  };
  return entries;
}

}  // namespace vorplex
