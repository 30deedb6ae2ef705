// Start-up steps on profile fixtures: the program folder, the tip of the
// day's keys, the recent-file list, and the keyboard map file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/keymap.h"
#include "shell/startup.h"
#include "platform/paths.h"
#include "platform/profile.h"

namespace vorplex {
namespace {

namespace fs = std::filesystem;

// Each test gets a folder named after the process and the test, so runs at the same time do not
// share a profile.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vorplex_startup_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted run with the same process number may have left.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    profilePath_ = (dir_ / "Vorplex.ini").string();
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Write(const std::string& name, const std::string& text) {
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the next line reads it. Binary mode keeps the line breaks as given, and an existing
    // file is replaced.
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  // Ends in a slash because file names are appended to it directly.
  std::string Folder() const { return dir_.string() + "/"; }

  fs::path dir_;
  std::string profilePath_;
};

TEST_F(StartupTest, EmptyPathBecomesTheProgramFolderWithSeparator) {
  Profile profile(profilePath_);
  std::string folder = EnsureProgramFolder(profile);
  std::string expected = ProgramFolder() + "/";
  EXPECT_EQ(folder, expected);
  // A second Profile on the same path shows that the value reached the file and not only the first
  // object's memory.
  Profile reread(profilePath_);
  EXPECT_EQ(reread.GetString("PrefGeneral", "Path", "?"), expected);
}

TEST_F(StartupTest, SetPathIsKeptAndWrittenBack) {
  Write("Vorplex.ini", "[PrefGeneral]\nPath=/opt/cam/\n");
  Profile profile(profilePath_);
  EXPECT_EQ(EnsureProgramFolder(profile), "/opt/cam/");
  EXPECT_EQ(Profile(profilePath_).GetString("PrefGeneral", "Path", ""), "/opt/cam/");
}

TEST_F(StartupTest, TipOfTheDayFollowsShowTipAndCurrentTip) {
  Write("CAM.TIP", "one\ntwo\nthree\nfour\nfive\nsix\nseven\n");
  struct Case {
    const char* profile;
    bool fromCommand;
    bool show;
    int first;
    bool box;
  };
  // CurrentTip counts from 0. ShowTip=0 suppresses the tip at start-up, but asking for it by
  // command shows it anyway, with the box for the next start still cleared.
  for (const Case& c : {
           Case{"", false, true, 0, true},
           Case{"[PrefGeneral]\nCurrentTip=5\n", false, true, 5, true},  // index 5 is tip 6
           Case{"[PrefGeneral]\nShowTip=0\n", false, false, 0, false},
           Case{"[PrefGeneral]\nShowTip=0\nCurrentTip=2\n", true, true, 2, true},
       }) {
    Write("Vorplex.ini", c.profile);
    Profile profile(profilePath_);
    TipPlan plan = PlanTipOfTheDay(profile, Folder(), c.fromCommand);
    EXPECT_EQ(plan.show, c.show) << c.profile;
    // Without a tip to show, the other fields of the plan mean nothing and are not checked.
    if (!plan.show) continue;
    EXPECT_EQ(plan.firstTip, c.first) << c.profile;
    EXPECT_EQ(plan.showAtStartup, c.box) << c.profile;
    EXPECT_EQ(plan.tipFile, Folder() + "CAM.TIP");
  }
}

TEST_F(StartupTest, NoTipFileShowsNothing) {
  Write("Vorplex.ini", "[PrefGeneral]\nCurrentTip=3\n");
  Profile profile(profilePath_);
  EXPECT_FALSE(PlanTipOfTheDay(profile, Folder(), false).show);
  // Even the command shows nothing when there is no file to read from.
  EXPECT_FALSE(PlanTipOfTheDay(profile, Folder(), true).show);
  EXPECT_FALSE(TipFileReadable(Folder()));
  Write("cam.tip", "a tip\n");
  EXPECT_TRUE(TipFileReadable(Folder()));  // found without regard to case
  StoreTipOfTheDay(profile, 4, false);
  Profile reread(profilePath_);
  EXPECT_EQ(reread.GetInt("PrefGeneral", "CurrentTip", -1), 4);
  EXPECT_EQ(reread.GetInt("PrefGeneral", "ShowTip", -1), 0);
}

TEST_F(StartupTest, RecentFilesKeepFourNewestFirst) {
  Write("Vorplex.ini", "[Recent File List]\nFile1=/a/one.cam\nFile2=/a/two.cam\n");
  Profile profile(profilePath_);
  RecentFileList list;
  list.Load(profile);
  ASSERT_EQ(list.Files().size(), 2u);
  // Traced from one, two: three gives three, one, two; four goes in front; adding one again moves
  // it up instead of listing it twice; five makes it five, one, four, three and pushes two out.
  for (const char* p : {"/a/three.cam", "/a/four.cam", "/a/one.cam", "/a/five.cam"}) list.Add(p);
  EXPECT_EQ(list.Files(), (std::vector<std::string>{"/a/five.cam", "/a/one.cam", "/a/four.cam", "/a/three.cam"}));
  list.Save(profile);
  Profile reread(profilePath_);
  EXPECT_EQ(reread.GetString("Recent File List", "File1", ""), "/a/five.cam");
  EXPECT_EQ(reread.GetString("Recent File List", "File4", ""), "/a/three.cam");
}

TEST(RecentFileText, CutToThirtyCharactersKeepingTheName) {
  EXPECT_EQ(AbbreviatePath("/short/board.cam", 30), "/short/board.cam");
  std::string cut = AbbreviatePath("/home/someone/projects/boards/rev-b/board.cam", 30);
  EXPECT_LE(cut.size(), 30u);
  // Whole folders are dropped from the middle. This result has 25 characters; keeping "/boards" as
  // well would make 32, over the limit.
  EXPECT_EQ(cut, "/home/.../rev-b/board.cam");
  // The name alone is longer than 30 characters, so the folders go completely and the name is cut
  // at its end.
  EXPECT_EQ(AbbreviatePath("/x/a-very-long-file-name-of-a-board.cam", 30), "a-very-long-file-name-of-a-boa");
}

// A map file has a title line and then command, key and modifiers on each line. It is taken
// completely or not at all: a missing title, a field too few or too many, key 300 or a negative
// command must leave the caller's table as it was.
TEST_F(StartupTest, KeyMapReplacesTheTableADamagedOneDoesNot) {
  std::vector<res::Accelerator> table = res::AcceleratorTable(res::IDR_CAMTYPE);
  std::vector<res::Accelerator> mine = {{'O', res::kModCtrl, 57601}, {'Q', 0, 32798}};
  ASSERT_TRUE(SaveKeyMap((dir_ / kKeyMapFileName).string(), mine));
  std::string from;
  ASSERT_TRUE(LoadKeyMap({Folder()}, table, &from));
  EXPECT_EQ(table, mine);
  EXPECT_EQ(from, Folder() + kKeyMapFileName);

  for (const char* damaged : {"", "Vorplex keyboard map 1\n57601 79\n", "Vorplex keyboard map 1\n57601 79 2 x\n",
                              "something else\n57601 79 2\n", "Vorplex keyboard map 1\n57601 300 2\n",
                              "Vorplex keyboard map 1\n-5 79 2\n"}) {
    // Taken afresh for each case, so a table half replaced by one damaged file cannot hide behind
    // the next.
    std::vector<res::Accelerator> kept = res::AcceleratorTable(res::IDR_CAMTYPE);
    Write(kKeyMapFileName, damaged);
    EXPECT_FALSE(LoadKeyMap({Folder()}, kept)) << damaged;
    EXPECT_EQ(kept, res::AcceleratorTable(res::IDR_CAMTYPE)) << damaged;
  }
}

TEST_F(StartupTest, KeyMapIsLookedForInTheConfigFolderFirst) {
  fs::create_directories(dir_ / "config");
  fs::create_directories(dir_ / "program");
  std::vector<res::Accelerator> a = {{'A', 0, 1}}, b = {{'B', 0, 2}};
  ASSERT_TRUE(SaveKeyMap((dir_ / "program" / kKeyMapFileName).string(), b));
  std::vector<res::Accelerator> got;
  // The config folder is still empty, so the search goes on to the second. These folders have no
  // closing slash, while the test above passes one with it; both forms must work.
  ASSERT_TRUE(LoadKeyMap({(dir_ / "config").string(), (dir_ / "program").string()}, got));
  EXPECT_EQ(got, b);
  ASSERT_TRUE(SaveKeyMap((dir_ / "config" / kKeyMapFileName).string(), a));
  ASSERT_TRUE(LoadKeyMap({(dir_ / "config").string(), (dir_ / "program").string()}, got));
  EXPECT_EQ(got, a);
  // A damaged file in the first folder gives way to a sound one after it.
  std::ofstream(dir_ / "config" / kKeyMapFileName) << "junk";
  ASSERT_TRUE(LoadKeyMap({(dir_ / "config").string(), (dir_ / "program").string()}, got));
  EXPECT_EQ(got, b);
}

TEST(KeyMapEditor, AssignTakesTheKeyFromItsOldCommand) {
  KeyMapEditor ed(res::AcceleratorTable(res::IDR_CAMTYPE));
  EXPECT_EQ(ed.Commands().size(), 204u);
  EXPECT_EQ(ed.Commands().front().text, "File > New");
  EXPECT_EQ(ed.KeysOf(32905), (std::vector<std::string>{"Ctrl+O"}));
  EXPECT_FALSE(ed.Changed());
  // A key belongs to one command at a time, so Ctrl+O leaves 32905. A command may have several
  // keys: the next assignment adds F7 beside it.
  ed.Assign(57601, 'O', res::kModCtrl);
  EXPECT_TRUE(ed.Changed());
  EXPECT_EQ(ed.CommandOfKey('O', res::kModCtrl), 57601);
  EXPECT_TRUE(ed.KeysOf(32905).empty());
  ed.Assign(57601, res::VK_F6 + 1, 0);
  EXPECT_EQ(ed.KeysOf(57601), (std::vector<std::string>{"Ctrl+O", "F7"}));
  ed.RemoveKeys(57601);
  EXPECT_TRUE(ed.KeysOf(57601).empty());
  // Depends on the built-in table; a shortcut added there changes this number.
  EXPECT_EQ(ed.Table().size(), 56u);
}

// Without Ctrl or Alt a key belongs to the view, and Shift alone does not change that.
TEST(KeyMap, PlainKeysBelongToTheView) {
  EXPECT_TRUE(IsViewOnlyKey({'A', 0, 32786}));
  EXPECT_TRUE(IsViewOnlyKey({res::VK_F6, res::kModShift, 57681}));
  EXPECT_TRUE(IsViewOnlyKey({res::VK_PRINT, 0, 33015}));
  EXPECT_FALSE(IsViewOnlyKey({'O', res::kModCtrl, 32905}));
  EXPECT_FALSE(IsViewOnlyKey({'K', res::kModAlt, 33005}));
}

TEST(ComboLists, UnitsAndSnapNames) {
  EXPECT_EQ(UnitsComboEntries(), (std::vector<std::string>{"Inch", "mm."}));
  ASSERT_EQ(SnapComboEntries().size(), 12u);
  // Entries are checked at fixed positions, so one inserted in the middle fails even if all names
  // are still there.
  EXPECT_EQ(SnapComboEntries()[2], "Auto(Cen+End)");
  EXPECT_EQ(SnapComboEntries()[11], "Text-Insert");
}

}  // namespace
}  // namespace vorplex
