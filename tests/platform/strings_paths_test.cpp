// Case folding, CP1252 round trips, trimming and line ends; path
// components and extensions; atomic writes, read-only files and folders.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/paths.h"
#include "platform/strings.h"

namespace vorplex {
namespace {

TEST(Strings, CaseBlindCompareFoldsAsciiOnly) {
  EXPECT_EQ(CompareNoCase("Custom", "CUSTOM"), 0);
  EXPECT_LT(CompareNoCase("abc", "ABD"), 0);
  EXPECT_GT(CompareNoCase("abcd", "ABC"), 0);
  EXPECT_TRUE(EqualsNoCase("RouND", "round"));
  // 0xC4 (A umlaut) and 0xE4 (a umlaut) stay different bytes.
  EXPECT_FALSE(EqualsNoCase("\xC4", "\xE4"));
  EXPECT_EQ(ToUpperAscii("gerb\xE4r.gbr"), "GERB\xE4R.GBR");
  EXPECT_EQ(FindNoCase("layer TOP copper", "top"), 6u);
  EXPECT_EQ(FindNoCase("abc", "zz"), std::string::npos);
  EXPECT_TRUE(StartsWithNoCase("%ADD10C", "%add"));
  EXPECT_TRUE(EndsWithNoCase("board.CAM", ".cam"));
}

TEST(Strings, Cp1252RoundTrip) {
  std::string bytes = "\x80 \xB0 \xE9 \x9F";  // euro, degree, e acute, Y diaeresis
  std::string utf8 = Cp1252ToUtf8(bytes);
  EXPECT_EQ(utf8, "\xE2\x82\xAC \xC2\xB0 \xC3\xA9 \xC5\xB8");
  EXPECT_EQ(Utf8ToCp1252(utf8), bytes);
  EXPECT_EQ(Cp1252ToUtf8("\x81"), "\xEF\xBF\xBD");  // undefined byte
  EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD"), "?");      // no CP1252 byte
  EXPECT_EQ(Utf8ToCp1252("ok\xC3"), "ok?");          // cut sequence
}

TEST(Strings, Trim) {
  EXPECT_EQ(Trim("  a b \r\n"), "a b");
  EXPECT_EQ(TrimLeft("\t x "), "x ");
  EXPECT_EQ(TrimRight(" x \t"), " x");
  EXPECT_EQ(Trim("   "), "");
}

TEST(Strings, ToCrLfPutsACarriageReturnBeforeEveryLineFeed) {
  const struct {
    std::string in, want;
  } cases[] = {
      {"", ""},
      {"no line end", "no line end"},
      {"a\nb\n", "a\r\nb\r\n"},
      {"\n\n", "\r\n\r\n"},
      {"x\r\ny", "x\r\r\ny"},  // a line feed after a carriage return gets one too
      {std::string("a\0\nb", 4), std::string("a\0\r\nb", 5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(ToCrLf(c.in), c.want);
  }
}

struct PathCase {
  const char* path;
  const char* fileName;
  const char* folder;
  const char* ext;
  const char* title;
};

TEST(Paths, ComponentsWithBothSeparators) {
  const PathCase cases[] = {
      {"C:\\boards\\top.gbr", "top.gbr", "C:\\boards", "gbr", "top"},
      {"/home/u/boards/top.gbr", "top.gbr", "/home/u/boards", "gbr", "top"},
      {"dir.v2/readme", "readme", "dir.v2", "", "readme"},
      {"dir.v2\\sub.x\\file", "file", "dir.v2\\sub.x", "", "file"},
      {"a/b.c.d", "b.c.d", "a", "d", "b.c"},
      {"plain", "plain", "", "", "plain"},
      {"/top.gbr", "top.gbr", "/", "gbr", "top"},
      {"mixed/dir\\name.LST", "name.LST", "mixed/dir", "LST", "name"},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(PathFileName(c.path), c.fileName);
    EXPECT_EQ(PathFolder(c.path), c.folder);
    EXPECT_EQ(PathExtension(c.path), c.ext);
    EXPECT_EQ(PathTitle(c.path), c.title);
  }
}

TEST(Paths, ReplaceExtensionNeverCutsIntoFolder) {
  EXPECT_EQ(PathReplaceExtension("out.d/board", "ERR"), "out.d/board.ERR");
  EXPECT_EQ(PathReplaceExtension("out.d\\board.gbr", "lst"), "out.d\\board.lst");
  EXPECT_EQ(PathReplaceExtension("board.gbr", ""), "board");
  EXPECT_EQ(PathJoin("a/", "b"), "a/b");
  EXPECT_EQ(PathJoin("a\\", "b"), "a\\b");
  EXPECT_EQ(PathJoin("a", "b"), "a/b");
  EXPECT_EQ(PathToNative("a\\b\\c.gbr"), "a/b/c.gbr");
}

TEST(Files, AtomicWriteReadOnlyAndCurrentFolder) {
  char tmpl[] = "/tmp/vorplex-files-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string dir = tmpl;
  std::string file = dir + "/data.bin";

  std::string payload("a\0b", 3);
  ASSERT_TRUE(WriteFileAtomic(file, payload));
  std::string back;
  ASSERT_TRUE(ReadFileBytes(file, back));
  EXPECT_EQ(back, payload);
  EXPECT_EQ(FileSize(file), 3);
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(FileExists(dir));
  EXPECT_TRUE(FolderExists(dir));

  EXPECT_FALSE(IsReadOnly(file));
  ASSERT_TRUE(SetReadOnly(file, true));
  EXPECT_TRUE(IsReadOnly(file));
  ASSERT_TRUE(SetReadOnly(file, false));
  EXPECT_FALSE(IsReadOnly(file));
  EXPECT_FALSE(IsReadOnly(dir + "/missing"));

  // A write into a folder that does not exist fails and leaves nothing.
  std::string error;
  EXPECT_FALSE(WriteFileAtomic(dir + "/no/such/file", "x", &error));
  EXPECT_FALSE(error.empty());

  std::string before = GetCurrentFolder();
  ASSERT_TRUE(SetCurrentFolder(dir));
  EXPECT_EQ(GetCurrentFolder(), dir);
  ASSERT_TRUE(SetCurrentFolder(before));

  std::remove(file.c_str());
  rmdir(dir.c_str());
}

TEST(Files, FolderEntriesAndFindFileNoCase) {
  char tmpl[] = "/tmp/vorplex-nocase-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  for (const char* name : {"Head.TXT", "a.txt", "A.TXT"}) ASSERT_TRUE(WriteFileAtomic(dir + "/" + name, "x"));
  ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0755), 0);

  // Sorted ignoring case, names equal but for case in byte order.
  EXPECT_EQ(FolderEntries(dir, [](const std::string&) { return true; }),
            (std::vector<std::string>{"A.TXT", "a.txt", "Head.TXT", "sub"}));
  EXPECT_EQ(FolderEntries(dir, [](const std::string& n) { return n.size() == 5; }),
            (std::vector<std::string>{"A.TXT", "a.txt"}));
  EXPECT_TRUE(FolderEntries(dir + "/missing", [](const std::string&) { return true; }).empty());

  const struct {
    const char* name;
    std::string want;
  } cases[] = {
      {"HEAD.txt", dir + "/Head.TXT"},
      {"a.txt", dir + "/a.txt"},  // the exact name first
      {"A.TXT", dir + "/A.TXT"},
      {"a.TXT", dir + "/A.TXT"},  // else the first entry in the folder's order
      {"SUB", ""},                // a folder is not a file
      {"none.txt", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindFileNoCase(dir, c.name), c.want);
  }
  EXPECT_EQ(FindFileNoCase(dir + "/missing", "a.txt"), "");

  // An empty folder is the current folder.
  const std::string before = GetCurrentFolder();
  ASSERT_TRUE(SetCurrentFolder(dir));
  EXPECT_EQ(FindFileNoCase("", "head.txt"), "./Head.TXT");
  ASSERT_TRUE(SetCurrentFolder(before));

  for (const char* name : {"Head.TXT", "a.txt", "A.TXT"}) std::remove((dir + "/" + name).c_str());
  rmdir((dir + "/sub").c_str());
  rmdir(dir.c_str());
}

// The file in pieces: the target keeps its old bytes until Commit, an
// abandoned file leaves nothing, a writer that could not open says why.
TEST(Files, AtomicFileWriterInPieces) {
  char tmpl[] = "/tmp/vorplex-pieces-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  const std::string file = dir + "/out.gbr";
  ASSERT_TRUE(WriteFileAtomic(file, "old"));
  auto entries = [&] { return FolderEntries(dir, [](const std::string&) { return true; }); };

  {
    AtomicFileWriter w;
    ASSERT_TRUE(w.Open(file));
    EXPECT_TRUE(w.Write("G04 a*\r\n"));
    EXPECT_TRUE(w.Write(std::string(3 << 20, 'x')));
    std::string back;
    ASSERT_TRUE(ReadFileBytes(file, back));
    EXPECT_EQ(back, "old");  // still the old file while writing
    EXPECT_EQ(entries().size(), 2u);  // the target and the temporary file
    ASSERT_TRUE(w.Commit());
    ASSERT_TRUE(ReadFileBytes(file, back));
    EXPECT_EQ(back, "G04 a*\r\n" + std::string(3 << 20, 'x'));
  }
  {
    AtomicFileWriter w;  // destroyed before Commit
    ASSERT_TRUE(w.Open(file));
    EXPECT_TRUE(w.Write("half"));
  }
  std::string back;
  ASSERT_TRUE(ReadFileBytes(file, back));
  EXPECT_EQ(back.size(), (3u << 20) + 8);
  EXPECT_EQ(entries(), std::vector<std::string>{"out.gbr"});

  // A writer that could not open writes nothing and commits nothing.
  AtomicFileWriter none;
  std::string error;
  EXPECT_FALSE(none.Open(dir + "/no/such/file", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(none.Write("x"));
  error.clear();
  EXPECT_FALSE(none.Commit(&error));
  EXPECT_FALSE(error.empty());

  std::remove(file.c_str());
  rmdir(dir.c_str());
}

}  // namespace
}  // namespace vorplex
