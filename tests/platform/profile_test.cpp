// The application profile: defaults, writes that survive a reopen, case,
// hand-written files, removals and the file's place under XDG_CONFIG_HOME.
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <unistd.h>

#include "platform/paths.h"

namespace vorplex {
namespace {

// Checks the INI-backed Profile: lookups, lasting writes, removals, and values laid over the file
// in memory. Every test gets its own temporary folder, and path_ names a profile that does not
// exist until something writes it. To prove what reached the disk, tests open a second Profile on
// the same path or read the raw bytes, since the first object could answer from memory. The last
// two tests work through the application-wide profile, which they first point at path_.
class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/vorplex-profile-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    path_ = dir_ + "/Vorplex.ini";
  }
  void TearDown() override {
    DIR* d = opendir(dir_.c_str());
    while (dirent* e = d ? readdir(d) : nullptr) {
      std::string n = e->d_name;
      // rmdir removes only an empty folder, so every file goes first; the two dot entries are
      // skipped.
      if (n != "." && n != "..") unlink((dir_ + "/" + n).c_str());
    }
    if (d) closedir(d);
    rmdir(dir_.c_str());
  }
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> out;
    DIR* d = opendir(dir_.c_str());
    // A folder that cannot be opened gives a null handle, which ends the loop at once and returns
    // an empty list.
    while (dirent* e = d ? readdir(d) : nullptr) {
      std::string n = e->d_name;
      if (n != "." && n != "..") out.push_back(n);
    }
    if (d) closedir(d);
    return out;
  }
  std::string dir_;
  std::string path_;
};

TEST_F(ProfileTest, DefaultsWhenMissing) {
  Profile p(path_);
  EXPECT_EQ(p.GetInt("PrefGeneral", "Units", 7), 7);
  EXPECT_EQ(p.GetString("PrefGeneral", "Path", "none"), "none");
  // Reading defaults must not create the file.
  EXPECT_FALSE(FileExists(path_));
}

TEST_F(ProfileTest, WritesSurviveReopenAndIgnoreCase) {
  {
    // The inner block ends this object before the file is opened again, so the values below come
    // from disk.
    Profile p(path_);
    ASSERT_TRUE(p.WriteInt("DrawSettings", "ArcStep", -25));
    ASSERT_TRUE(p.WriteString("PrefGeneral", "Path", "/opt/vorplex/"));
    ASSERT_TRUE(p.WriteString("PrefGeneral", "XVal", "40.0"));
    ASSERT_TRUE(p.WriteString("prefgeneral", "path", "/opt/other/"));  // same key
  }
  Profile q(path_);
  EXPECT_EQ(q.GetInt("drawsettings", "ARCSTEP", 0), -25);
  EXPECT_EQ(q.GetString("PrefGeneral", "Path", ""), "/opt/other/");
  EXPECT_EQ(q.GetString("PrefGeneral", "XVal", ""), "40.0");
  EXPECT_EQ(q.GetInt("PrefGeneral", "XVal", 9), 40);  // leading digits
  // The default 9 is used only when the key is missing; a value that is present but has no digits
  // reads as 0.
  EXPECT_EQ(q.GetInt("PrefGeneral", "Path", 9), 0);   // no digits
  // The second write to path changed the value but kept the first spelling and position of the
  // key.
  EXPECT_EQ(q.Keys("PrefGeneral"), (std::vector<std::string>{"Path", "XVal"}));
  // Only the profile is left in the folder: no temporary file.
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"Vorplex.ini"}));
}

TEST_F(ProfileTest, ReadsHandWrittenFile) {
  // Mixes CR LF ends, spaces around key and value, and a line without an equals sign, which is
  // dropped. Only the first equals sign splits, so Name keeps a=b.
  ASSERT_TRUE(WriteFileAtomic(path_,
                              "; comment\r\n[Drill]\r\n  Plated = 1 \r\nName=a=b\r\n"
                              "garbage line\r\n[Empty]\r\n"));
  Profile p(path_);
  EXPECT_EQ(p.GetInt("Drill", "Plated", 0), 1);
  EXPECT_EQ(p.GetString("Drill", "Name", ""), "a=b");
  EXPECT_FALSE(p.HasKey("Drill", "garbage line"));
}

TEST_F(ProfileTest, ValueWithLineBreakStaysOneValue) {
  Profile p(path_);
  // The line break is stored as a space. Written as it is, the second half would be read back as a
  // separate key named two.
  ASSERT_TRUE(p.WriteString("S", "K", "one\ntwo=2"));
  Profile q(path_);
  EXPECT_EQ(q.GetString("S", "K", ""), "one two=2");
  EXPECT_FALSE(q.HasKey("S", "two"));
}

TEST_F(ProfileTest, RemoveKeyAndSection) {
  Profile p(path_);
  p.WriteInt("A", "x", 1);
  p.WriteInt("A", "y", 2);
  p.WriteInt("B", "z", 3);
  ASSERT_TRUE(p.Remove("A", "x"));
  // Without a key, Remove drops the whole section.
  ASSERT_TRUE(p.Remove("B"));
  Profile q(path_);
  EXPECT_FALSE(q.HasKey("A", "x"));
  EXPECT_TRUE(q.HasKey("A", "y"));
  EXPECT_FALSE(q.HasKey("B", "z"));
}

TEST_F(ProfileTest, OverlayReadsFirstAndNeverWritesTheFile) {
  const std::string text = "[Mill]\nDepth=12\nFeed=30\n\n";
  ASSERT_TRUE(WriteFileAtomic(path_, text));
  Profile p(path_);
  p.LayOver("mill", "DEPTH", std::string("40"));
  // An empty optional hides the file's key, so it reads as missing and yields the default.
  p.LayOver("Mill", "Feed", std::nullopt);
  // An overlay can also add a key the file does not have; Keys then lists it after the file's own.
  p.LayOver("Mill", "Speed", std::string("900"));
  EXPECT_EQ(p.GetInt("Mill", "Depth", 0), 40);
  EXPECT_FALSE(p.HasKey("Mill", "Feed"));
  EXPECT_EQ(p.GetString("Mill", "Feed", "none"), "none");
  EXPECT_EQ(p.GetInt("Mill", "Speed", 0), 900);
  EXPECT_EQ(p.Keys("Mill"), (std::vector<std::string>{"Depth", "Speed"}));
  // Writing and removing a key laid over change the overlay only.
  ASSERT_TRUE(p.WriteInt("Mill", "Depth", 41));
  ASSERT_TRUE(p.Remove("Mill", "Speed"));
  EXPECT_EQ(p.GetInt("Mill", "Depth", 0), 41);
  EXPECT_FALSE(p.HasKey("Mill", "Speed"));
  // Reloading rereads the file but keeps the overlay, so Depth stays 41 rather than going back to
  // 12.
  p.Reload();
  EXPECT_EQ(p.GetInt("Mill", "Depth", 0), 41);
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(path_, bytes));
  EXPECT_EQ(bytes, text);
  // Dropped, the keys read from the file again.
  p.DropOverlay("Mill", "Depth");
  p.DropOverlay("Mill", "Feed");
  EXPECT_EQ(p.GetInt("Mill", "Depth", 0), 12);
  EXPECT_EQ(p.GetInt("Mill", "Feed", 0), 30);
  EXPECT_EQ(p.OverlayOf("Mill", "Depth"), nullptr);
}

TEST_F(ProfileTest, WritesKeptInMemoryLeaveTheFile) {
  const std::string text = "[A]\nx=1\ny=2\n\n";
  ASSERT_TRUE(WriteFileAtomic(path_, text));
  Profile p(path_);
  // From here writes and removals go to memory only, even for keys that had no overlay before.
  p.KeepWritesInMemory(true);
  ASSERT_TRUE(p.WriteInt("A", "x", 5));
  ASSERT_TRUE(p.WriteString("B", "new", "v"));
  ASSERT_TRUE(p.Remove("A", "y"));
  EXPECT_EQ(p.GetInt("A", "x", 0), 5);
  EXPECT_EQ(p.GetString("B", "new", ""), "v");
  EXPECT_FALSE(p.HasKey("A", "y"));
  // Removing the section must hide the value just kept in memory as well as the keys from the
  // file.
  ASSERT_TRUE(p.Remove("A"));
  EXPECT_TRUE(p.Keys("A").empty());
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(path_, bytes));
  EXPECT_EQ(bytes, text);
  // Off again: a key never laid over is written to the file.
  p.KeepWritesInMemory(false);
  ASSERT_TRUE(p.WriteInt("C", "z", 3));
  EXPECT_EQ(Profile(path_).GetInt("C", "z", 0), 3);
  // Switching the mode off does not write out the earlier changes: x is still 1 on disk, not 5.
  EXPECT_EQ(Profile(path_).GetInt("A", "x", 0), 1);
}

TEST_F(ProfileTest, ValueForRunPutsTheFormerOverlayBack) {
  // ProfileValueForRun and the free functions take no path, so the application profile is pointed
  // at the test's file first.
  SetAppProfilePath(path_);
  ASSERT_TRUE(WriteProfileString("HPGLLOAD", "PEN", "1"));
  {
    const ProfileValueForRun outer("HPGLLOAD", "PEN", "2");
    EXPECT_EQ(GetProfileInt("HPGLLOAD", "PEN", 0), 2);
    {
      // Each object puts back the overlay it found, and nested scopes end in reverse order. PEN
      // therefore reads 3, then 2, then 1 from the file; the lower-case spelling reaches the same
      // key.
      const ProfileValueForRun inner("hpglload", "pen", "3");
      EXPECT_EQ(GetProfileInt("HPGLLOAD", "PEN", 0), 3);
    }
    EXPECT_EQ(GetProfileInt("HPGLLOAD", "PEN", 0), 2);
  }
  EXPECT_EQ(GetProfileInt("HPGLLOAD", "PEN", 0), 1);
  EXPECT_EQ(AppProfile().OverlayOf("HPGLLOAD", "PEN"), nullptr);
  EXPECT_EQ(Profile(path_).GetInt("HPGLLOAD", "PEN", 0), 1);
}

TEST_F(ProfileTest, AppProfileFollowsXdgConfigHome) {
  const char* old = getenv("XDG_CONFIG_HOME");
  // The values are copied because changing the environment may invalidate the pointers getenv
  // returned.
  std::string saved = old ? old : "";
  const char* oldHome = getenv("HOME");
  std::string savedHome = oldHome ? oldHome : "";
  setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  EXPECT_EQ(DefaultProfilePath(), dir_ + "/Vorplex.ini");
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(DefaultProfilePath(), "/home/someone/.config/Vorplex.ini");
  // Restored only if it was set before; otherwise it stays unset, as it was.
  if (old) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  if (oldHome) setenv("HOME", savedHome.c_str(), 1);

  // Redirected before the first write, so the user's own profile is not changed.
  SetAppProfilePath(path_);
  ASSERT_TRUE(WriteProfileInt("Mill", "Depth", 12));
  EXPECT_EQ(GetProfileInt("Mill", "Depth", 0), 12);
  EXPECT_EQ(GetProfileString("Mill", "Missing", "dflt"), "dflt");
  EXPECT_EQ(Profile(path_).GetInt("Mill", "Depth", 0), 12);
}

}  // namespace
}  // namespace vorplex
