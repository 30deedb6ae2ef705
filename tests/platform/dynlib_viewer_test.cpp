// Library names resolved beside the program and missing libraries or
// entries; the text viewer's command and a missing viewer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dynlib.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/textviewer.h"
#include "tests/support/tempprofile.h"

namespace vorplex {
namespace {

// Covers loading a plugin by its Windows library name and handing a text file to an external
// viewer. The library tests map the name to a path, load the plugin and call its entry point, or
// check the error left by a failure. The viewer tests each run on a fresh temporary profile, whose
// TextViewer setting decides which command is built and started.
TEST(DynamicLibrary, WindowsNameResolvesBesideProgram) {
  EXPECT_EQ(ResolveLibraryPath("Lunsfont.dll"), ProgramFolder() + "/Lunsfont.so");
  // Only the extension is replaced, whatever its case; the base name keeps its capitals, which
  // matter on a case-sensitive file system.
  EXPECT_EQ(ResolveLibraryPath("LUNSPLOT.DLL"), ProgramFolder() + "/LUNSPLOT.so");
  EXPECT_EQ(ResolveLibraryPath("libm.so.6"), "libm.so.6");

  DynamicLibrary lib;
  ASSERT_TRUE(lib.Load("VorplexTestPlugin.dll")) << lib.Error();
  // The symbol carries no type, so the pointer type given here must match the C function's
  // signature. The plugin returns x * 2 + 1, hence 41 for 20.
  auto fn = lib.Function<int (*)(int)>("VorplexTestAnswer");
  ASSERT_NE(fn, nullptr) << lib.Error();
  EXPECT_EQ(fn(20), 41);
}

TEST(DynamicLibrary, MissingLibraryOrEntryIsAnError) {
  DynamicLibrary lib;
  EXPECT_FALSE(lib.Load("NoSuchLibrary.dll"));
  EXPECT_FALSE(lib.IsLoaded());
  EXPECT_FALSE(lib.Error().empty());
  EXPECT_EQ(lib.Symbol("Anything"), nullptr);

  // A failed load does not spoil the object; it can load another library afterwards.
  ASSERT_TRUE(lib.Load("VorplexTestPlugin.dll"));
  EXPECT_EQ(lib.Symbol("NoSuchEntry"), nullptr);
  EXPECT_NE(lib.Error().find("NoSuchEntry"), std::string::npos);
}

class Viewer : public ::testing::Test {
 protected:
  void SetUp() override {
    profile_ = std::make_unique<testsupport::TempProfile>(
        "viewer", testsupport::TempProfile::Options{.programFolder = false, .setHost = false});
    dir_ = profile_->Dir();
    // A fatal failure in SetUp keeps the test body from running without a folder.
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { profile_.reset(); }
  std::string dir_;
  std::unique_ptr<testsupport::TempProfile> profile_;
};

TEST_F(Viewer, DefaultIsXdgOpen) {
  EXPECT_EQ(TextViewerCommand("GERBREAD.ERR"), (std::vector<std::string>{"xdg-open", "GERBREAD.ERR"}));
}

// The path reaches the viewer as one argument, shell characters and all.
TEST_F(Viewer, PathIsOneArgumentNeverAShellLine) {
  // The script writes its argument count and arguments, each followed by a bar, and creates the
  // done file last, so args.txt is complete once done exists.
  std::string script = dir_ + "/viewer.sh";
  ASSERT_TRUE(WriteFileAtomic(script,
                              "#!/bin/sh\n"
                              "printf '%s|' \"$#\" \"$@\" > \"$(dirname \"$0\")/args.txt\"\n"
                              "touch \"$(dirname \"$0\")/done\"\n"));
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);
  // The setting is split at the space into program and option, while the file name is added whole.
  ASSERT_TRUE(WriteProfileString("PrefGeneral", "TextViewer", script + " --readonly"));

  std::string evil = dir_ + "/report; touch injected $(id).txt";
  EXPECT_EQ(TextViewerCommand(evil), (std::vector<std::string>{script, "--readonly", evil}));
  ASSERT_TRUE(ShowTextFile(evil));
  std::string args;
  // The viewer runs as a separate process, so its marker is polled for about 5 seconds at most.
  for (int i = 0; i < 500 && !FileExists(dir_ + "/done"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(ReadFileBytes(dir_ + "/args.txt", args));
  EXPECT_EQ(args, "2|--readonly|" + evil + "|");
  EXPECT_FALSE(FileExists(dir_ + "/report"));
}

TEST_F(Viewer, MissingViewerIsReported) {
  ASSERT_TRUE(WriteProfileString("PrefGeneral", "TextViewer", "/no/such/viewer"));
  EXPECT_FALSE(ShowTextFile("x.txt"));
}

}  // namespace
}  // namespace vorplex
