// Start-up steps of the application that need no window: the program
// folder in the profile, the tip of the day's profile keys, the recent-file
// list and the lists of the units and snap boxes.
#pragma once

#include <string>
#include <vector>

#include "platform/profile.h"

namespace vorplex {

inline constexpr int kDocVersion = 217;  // format version of saved databases

// PrefGeneral/Path: an empty value becomes the program's folder with a
// trailing '/'; the value is always written back.  Returns the folder.
// The headless driver runs this too, so no program start meets an empty
// folder.
std::string EnsureProgramFolder(Profile& profile);

// What the tip of the day shows.  `tipFile` is the program folder plus
// "CAM.TIP" (found without regard to case); `show` is false when it cannot
// be read, and then nothing may be written either.
struct TipPlan {
  bool show = false;
  std::string tipFile;
  int firstTip = 0;           // 0-based index of the tip shown first (= CurrentTip)
  bool showAtStartup = true;  // state of the dialog's start-up box
};
// At start-up (`fromCommand` false) the dialog shows only while ShowTip is
// not 0; Help > Tip of the Day shows it in any case with its box set.
TipPlan PlanTipOfTheDay(const Profile& profile, const std::string& programFolder, bool fromCommand);
// After the dialog: the number of the last tip shown and the box.
void StoreTipOfTheDay(Profile& profile, int currentTip, bool showAtStartup);
// Whether CAM.TIP can be read (Help > Tip of the Day is disabled otherwise).
bool TipFileReadable(const std::string& programFolder);

// The framework's recent-file list: four entries in section
// "Recent File List", keys "File1" to "File4", newest first.
class RecentFileList {
 public:
  static constexpr int kSize = 4;
  static constexpr size_t kMenuTextLength = 30;

  void Load(const Profile& profile);
  void Save(Profile& profile) const;
  // Puts the path first (once).
  void Add(const std::string& path);
  void Remove(const std::string& path);
  const std::vector<std::string>& Files() const { return m_astrFiles; }
  // The menu text of entry i: the path shortened to 30 characters,
  // keeping the file name ("/home/.../board.cam").
  std::string MenuText(size_t i) const;

 private:
  std::vector<std::string> m_astrFiles;
};
std::string AbbreviatePath(const std::string& path, size_t maxLength);

// The fixed lists of the units box (125) and the snap box (126).
const std::vector<std::string>& UnitsComboEntries();
const std::vector<std::string>& SnapComboEntries();

}  // namespace vorplex
