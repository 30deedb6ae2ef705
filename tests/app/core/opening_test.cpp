// Opening files by name: the start files RFQVIEW and AUTOVIEW, databases by
// their last four characters, everything else as Gerber; the Quick Load
// folder list and run; entries that are no regular files never opened.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "app/core/gerbercommands.h"
#include "app/core/orvaneapp.h"
#include "document/orvanedoc.h"
#include "fakes.h"
#include "gerber/gerbinoptions.h"
#include "platform/ui/headless_dialog.h"
#include "resources/resource.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"

namespace shelltest {
namespace {

using namespace vorplex;

// Compared as a whole with the last host message, line breaks included. The units test only counts
// how often it occurs, so a wording that drifts from the program's would make that count zero
// without any failure there.
const char* const kRefusal =
    "Not able to Automatically Load the Gerber file(s).\nYou must select File->Import->Gerber data,\nand select all "
    "necessary Gerber files.";

// Runs the application against a headless host, fake windows and a profile folder of its own.
// Host, Quick Load dialog and active document are process-wide settings that point into this
// object or a test's locals, so they must be cleared while those members still exist.
class OpeningTest : public ::testing::Test {
 protected:
  // The current folder belongs to the whole process, so it is noted before anything is opened and
  // put back in TearDown; otherwise a test that changes it would affect the ones after it.
  void SetUp() override {
    ui::SetHost(&host);
    app.SetWindows(&windows);
    startFolder = GetCurrentFolder();
  }
  // Runs before the members are destroyed. The active document may be one that windows owns, and
  // the host is a member, so both pointers would dangle into the next test if they were left set.
  void TearDown() override {
    SetQuickLoadDialog(nullptr);
    SetCurrentFolder(startFolder);
    SetActiveOrvaneDoc(nullptr);
    ui::SetHost(nullptr);
  }
  // Writes a small RS-274-X file that states its own format: two integer and four decimal digits,
  // inches, a 0.01 inch round aperture and one flash. X10000 therefore reads as 1.0000 inch.
  // Returns the full path, ready for a list of layers.
  std::string Gerber(const std::string& name) {
    folder.Write(name, "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\nD10*\nX10000Y10000D03*\nM02*\n");
    return folder.Path(name);
  }
  // The head holds the dialect, the leading digits, the trailing digits and the units, one to a
  // line. It has to end in a line break or the first path would join its last line. A second call
  // with the same name replaces the file.
  std::string AutoView(const std::string& head, const std::vector<std::string>& paths,
                       const std::string& name = "autoview") {
    std::string text = head;
    for (const std::string& p : paths) text += p + "\n";
    folder.Write(name, text);
    return folder.Path(name);
  }
  // Counts by file name, not by layer name, because a slot can hold a listed path that was never
  // read; the file name is what an import fills in. Layers count from 1, so slot 0 is left out.
  int LayersImported(const COrvaneDoc& doc) const {
    int n = 0;
    for (int i = 1; i <= 100; ++i) n += !doc.m_astrLayerFile[static_cast<size_t>(i)].empty();
    return n;
  }

  // Declared first and so destroyed last: the application and the windows with their documents are
  // gone before the folder is.
  ProfileFolder folder;
  ui::HeadlessHost host;
  FakeWindows windows;
  COrvaneApp app;
  std::string startFolder;
};

// Mode 0 gives the name without its last extension, mode 1 the name with it, mode 2 the folder
// without a closing slash. Only the last dot counts, so "board.cam.gbr" gives "board.cam", and the
// dot in the folder "/a.b" cuts nothing.
TEST(SplitPathName, ModesAsTheDocumentSplitsNames) {
  struct Case {
    const char* path;
    int mode;
    const char* want;
  } cases[] = {
      {"/a/b/rfqview.txt", 0, "rfqview"}, {"/a/b/AUTOVIEW", 0, "AUTOVIEW"}, {"/a.b/board.cam.gbr", 0, "board.cam"},
      {"/a/b/TOP.GBR", 1, "TOP.GBR"},     {"/a/b/TOP.GBR", 2, "/a/b"},      {"TOP.GBR", 0, "TOP"},
  };
  COrvaneDoc doc;
  for (const Case& c : cases) {
    EXPECT_EQ(COrvaneApp::SplitPathName(c.path, c.mode), c.want) << c.path << " " << c.mode;
    // The application and the document each have such a function; this check makes them change
    // together.
    EXPECT_EQ(COrvaneApp::SplitPathName(c.path, c.mode), doc.SplitFileName(c.path, c.mode)) << c.path;
  }
}

TEST_F(OpeningTest, AutoviewLoadsItsFilesWithItsFormatAndStoresTheDefaults) {
  std::string a = Gerber("a.gbr"), b = Gerber("b.gbr"), c = Gerber("c.gbr");
  // The head reads as dialect 4, two leading and five trailing digits, units 1. The blanks after
  // the second path must be trimmed, or b.gbr would not be found and layer 2 would stay empty.
  COrvaneDoc* doc = app.OpenDocumentFile(AutoView("4\n2\n5\n1\n", {a, b + "   ", c}));
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(windows.docs.size(), 1u);
  EXPECT_EQ(doc, windows.docs[0].get());
  EXPECT_EQ(doc->m_astrLayerFile[1], "a.gbr");
  EXPECT_EQ(doc->m_astrLayerFile[2], "b.gbr");
  EXPECT_EQ(doc->m_astrLayerFile[3], "c.gbr");
  EXPECT_EQ(LayersImported(*doc), 3);
  EXPECT_TRUE(doc->IsModified());
  // The fallback of -1 tells a stored value from a missing key. Type and Zero have no line in the
  // start file, yet both are written, as 0.
  EXPECT_EQ(GetProfileInt("GerberImportSettings", "Lead", -1), 2);
  EXPECT_EQ(GetProfileInt("GerberImportSettings", "Trail", -1), 5);
  EXPECT_EQ(GetProfileInt("GerberImportSettings", "Units", -1), 1);
  EXPECT_EQ(GetProfileInt("GerberImportSettings", "Type", -1), 0);
  EXPECT_EQ(GetProfileInt("GerberImportSettings", "Zero", -1), 0);
  // What the document was given before the run: 4 is taken as Fire9000.
  AutoViewList list;
  ASSERT_TRUE(ReadAutoViewFile(folder.Path("autoview"), list));
  EXPECT_EQ(list.dialect, 2);
  // Leading and trailing digits come first, units are the fourth value and zero suppression the
  // fifth, so the 1 here is the units line of the head.
  EXPECT_EQ(list.format, (NumberFormat{2, 5, 0, 1, 0}));
  EXPECT_EQ(list.paths, (std::vector<std::string>{a, b, c}));
}

TEST_F(OpeningTest, BadAutoviewHeadIsRefusedWithoutDocumentOrProfileWrite) {
  // The last three pass the first-character test but name no dialect or
  // digit count.
  const char* heads[] = {"5\n2\n4\n0\n", "\n2\n4\n0\n", "1\n0\n4\n0\n", "1\n2\n7\n0\n",
                         "1\n2\n",         "09\n2\n4\n0\n", "1\n15\n4\n0\n", "1\n2\n4294967297\n0\n"};
  // The one listed path is good, so each refusal comes from the head alone: an unknown or empty
  // dialect, 0 leading digits, 7 trailing digits, or missing lines. 4294967297 is 2^32 + 1 and
  // would become an acceptable 1 if it were cut to 32 bits.
  std::string a = Gerber("a.gbr");
  for (const char* head : heads) {
    host.messageAnswers.clear();
    // Messages pile up over the whole loop, so each head is measured against the count just before
    // it: exactly one more, neither silence nor a second box.
    size_t before = host.Messages().size();
    EXPECT_EQ(app.OpenDocumentFile(AutoView(head, {a})), nullptr) << head;
    ASSERT_EQ(host.Messages().size(), before + 1) << head;
    EXPECT_EQ(host.Messages().back(), kRefusal);
  }
  EXPECT_TRUE(windows.docs.empty());
  // Still the fallback: the head is checked completely before any import default is stored, so a
  // refused file leaves the user's settings alone.
  EXPECT_EQ(GetProfileInt("GerberImportSettings", "Lead", -1), -1);
}

TEST_F(OpeningTest, AutoviewUnitsOtherThanZeroOrOneMeanInch) {
  std::string a = Gerber("a.gbr");
  // The name also shows that a start file is known in mixed case and with an extension, since only
  // the part before the extension is compared.
  std::string file = AutoView("3\n3\n4\nx\n", {a}, "AutoView.txt");
  COrvaneDoc* doc = app.OpenDocumentFile(file);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(LayersImported(*doc), 1);
  // Taken once, so that begin and end belong to the same vector even if each call of Messages()
  // returns a copy.
  const std::vector<std::string> messages = host.Messages();
  EXPECT_EQ(std::count(messages.begin(), messages.end(), std::string(kRefusal)), 0);
  EXPECT_EQ(GetProfileInt("GerberImportSettings", "Units", -1), 0);
  AutoViewList list;
  ASSERT_TRUE(ReadAutoViewFile(file, list));
  EXPECT_EQ(list.format.m_nUnits, 0);
  EXPECT_EQ(list.dialect, 1);  // 3 is taken as RS-274-X
}

// The import reads layers 1 to 50 only, while the list itself is still copied to later slots.
// Slots count from 1 and the vector from 0, so slot 60 holds paths[59].
TEST_F(OpeningTest, SixtyAutoviewPathsFillFiftyLayers) {
  std::vector<std::string> paths;
  for (int i = 1; i <= 60; ++i) paths.push_back(Gerber("l" + std::to_string(i) + ".gbr"));
  COrvaneDoc* doc = app.OpenDocumentFile(AutoView("1\n2\n4\n0\n", paths));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(LayersImported(*doc), 50);
  EXPECT_EQ(doc->m_astrLayerFile[50], "l50.gbr");
  EXPECT_EQ(doc->m_astrLayerName[60], paths[59]);  // listed, never read by the import
  EXPECT_TRUE(doc->m_astrLayerFile[51].empty());
}

TEST_F(OpeningTest, AutoviewBackslashesAndLongLines) {
  std::filesystem::create_directory(folder.Path("sub"));
  folder.Write("sub/x.gbr", "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\nD10*\nX10000Y10000D03*\nM02*\n");
  // Only the part below the test folder is written with backslashes. On this platform a backslash
  // is an ordinary character in a file name, so the file is found only if the reader turns them
  // into slashes.
  std::string back = folder.dir + "\\sub\\x.gbr";
  COrvaneDoc* doc = app.OpenDocumentFile(AutoView("1\n2\n4\n0\n", {back}));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->m_astrLayerFile[1], "x.gbr");
  // A line of 200 characters is read as a line of 149 and one of 51.
  AutoViewList list;
  // The reader is called directly, so the name "long" need not be that of a start file. It lists
  // paths without looking for them on disk: neither piece of the split line exists, and both are
  // still returned.
  ASSERT_TRUE(ReadAutoViewFile(AutoView("1\n2\n4\n0\n", {std::string(200, 'p')}, "long"), list));
  ASSERT_EQ(list.paths.size(), 2u);
  EXPECT_EQ(list.paths[0].size(), 149u);
  EXPECT_EQ(list.paths[1].size(), 51u);
}

// A skipped entry keeps its place, so the good file at the fourth position lands on layer 4 and
// the list is not closed up. The pipe and the folder are reported on stderr; the missing file is
// passed over without a word there.
TEST_F(OpeningTest, AutoviewNamingAPipeAFolderAndAMissingFileSkipsThem) {
  std::string fifo = folder.Path("pipe.gbr"), dir = folder.Path("dir.gbr"), missing = folder.Path("gone.gbr");
  // Opening a pipe for reading waits until someone writes to it, and nobody does here. If the
  // check on the file type were lost, the test would hang instead of failing.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directory(dir);
  std::string a = Gerber("a.gbr");
  testing::internal::CaptureStderr();
  COrvaneDoc* doc = app.OpenDocumentFile(AutoView("1\n2\n4\n0\n", {fifo, dir, missing, a}));
  // Each capture must be ended by this call, and it comes before the first assertion that can
  // leave the test, so stderr is never left redirected.
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_NE(doc, nullptr);
  EXPECT_NE(err.find("vorplex: not a regular file, skipped: " + fifo), std::string::npos) << err;
  EXPECT_NE(err.find("vorplex: not a regular file, skipped: " + dir), std::string::npos) << err;
  EXPECT_EQ(err.find("gone.gbr"), std::string::npos) << err;
  EXPECT_TRUE(doc->m_astrLayerName[1].empty());
  EXPECT_TRUE(doc->m_astrLayerName[2].empty());
  EXPECT_TRUE(doc->m_astrLayerFile[3].empty());
  EXPECT_EQ(doc->m_astrLayerFile[4], "a.gbr");
  EXPECT_EQ(LayersImported(*doc), 1);
}

// The two entries take different branches: the pipe ends like a database, the folder is named like
// a start file. In both, the type of the entry is checked before the name decides anything, and
// the only trace is a line on stderr, with no document and no message box.
TEST_F(OpeningTest, NonRegularEntriesNeverOpenAsDocuments) {
  std::string fifo = folder.Path("pipe.cam");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directory(folder.Path("AUTOVIEW"));
  testing::internal::CaptureStderr();
  EXPECT_EQ(app.OpenDocumentFile(fifo), nullptr);
  EXPECT_EQ(app.OpenDocumentFile(folder.Path("AUTOVIEW")), nullptr);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("skipped: " + fifo), std::string::npos) << err;
  EXPECT_NE(err.find("skipped: " + folder.Path("AUTOVIEW")), std::string::npos) << err;
  EXPECT_TRUE(windows.docs.empty());
  EXPECT_TRUE(host.Messages().empty());
}

// The layer names are set by hand, past the start file and the application, so what is tested is
// the import run's own check. It clears the pipe's slot and goes on to the next layer.
TEST_F(OpeningTest, TheImportRunNeverOpensAPipeNamedAsALayer) {
  std::string fifo = folder.Path("pipe.gbr");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string a = Gerber("a.gbr");
  COrvaneDoc doc;
  doc.OnNewDocument();
  doc.m_astrLayerName[1] = fifo;
  doc.m_astrLayerName[2] = a;
  testing::internal::CaptureStderr();
  doc.RunGerberImport();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("vorplex: not a regular file, skipped: " + fifo), std::string::npos) << err;
  EXPECT_TRUE(doc.m_astrLayerName[1].empty());
  EXPECT_TRUE(doc.m_astrLayerFile[1].empty());
  EXPECT_EQ(doc.m_astrLayerFile[2], "a.gbr");
}

// Only the first line of the file counts, trimmed at both ends, and it is the folder the dialog
// starts with. The dialog callback stands in for the user: true means OK with the files it filled
// in, false means Cancel.
TEST_F(OpeningTest, RfqviewAnywhereQuickLoadsTheFolderItNames) {
  std::filesystem::create_directories(folder.Path("job"));
  folder.Write("job/TOP.GBR", "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\nD10*\nX10000Y10000D03*\nM02*\n");
  folder.Write("rfqview.txt", "   " + folder.Path("job") + "  \nnot read\n");
  std::string seen;
  SetQuickLoadDialog([&seen](COrvaneDoc&, QuickLoadChoice& c) {
    seen = c.folder;
    c.files = QuickLoadFileList(c.folder);
    return true;
  });
  COrvaneDoc* doc = app.OpenDocumentFile(folder.Path("rfqview.txt"));
  ASSERT_NE(doc, nullptr);
  // Compared in canonical form, because the same folder may be spelled with a symbolic link or a
  // closing separator on one of the two sides.
  EXPECT_EQ(std::filesystem::canonical(seen), std::filesystem::canonical(folder.Path("job")));
  EXPECT_EQ(doc->m_astrLayerFile[1], "TOP.GBR");
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(doc->m_bQuickLoad, 0);  // detection only for the one run
  // Cancel in the folder dialog: the new document stays, empty.
  SetQuickLoadDialog([](COrvaneDoc&, QuickLoadChoice&) { return false; });
  // This name is in capitals and has no extension, unlike the first one, and is recognised all the
  // same.
  folder.Write("RFQVIEW", folder.Path("job") + "\n");
  COrvaneDoc* empty = app.OpenDocumentFile(folder.Path("RFQVIEW"));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(LayersImported(*empty), 0);
  // Each opening creates its document before the dialog is asked, so the cancelled one counts too.
  EXPECT_EQ(windows.docs.size(), 2u);
}

TEST_F(OpeningTest, QuickLoadListsRegularFilesAndHandsAllToTheImport) {
  std::string job = folder.Path("job");
  std::filesystem::create_directories(job + "/sub");
  folder.Write("job/TOP.GBR", "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\nD10*\nX10000Y10000D03*\nM02*\n");
  folder.Write("job/TOP.LST", "D10 ROUND 0.010\n");
  folder.Write("job/NOTES.TXT", "some notes\n");
  folder.Write("job/DRILL.NC", "M48\nT01C0.035\n%\nT01\nX01Y01\nM30\n");
  folder.Write("job/.hidden", "x");
  ASSERT_EQ(mkfifo((job + "/fifo").c_str(), 0600), 0);
  // Compared in order, so the list must come back sorted by name. The subfolder, the pipe and the
  // dot file are left out; the text and aperture files stay in, because sorting out what is Gerber
  // is left to the import.
  std::vector<std::string> want = {"DRILL.NC", "NOTES.TXT", "TOP.GBR", "TOP.LST"};
  EXPECT_EQ(QuickLoadFileList(job), want);

  COrvaneDoc doc;
  doc.OnNewDocument();
  // Stored before the defaults are asked for, since QuickLoadDefaults takes its format from the
  // profile: 2 and 1 come through, while the 5 is replaced by 3.
  WriteProfileInt("GerberImportSettings", "Lead", 2);
  WriteProfileInt("GerberImportSettings", "Trail", 5);
  WriteProfileInt("GerberImportSettings", "Units", 1);
  QuickLoadChoice c = QuickLoadDefaults(doc);
  EXPECT_EQ(c.format.m_nLead, 2);
  EXPECT_EQ(c.format.m_nTrail, 3);  // three decimals whatever "Trail" says
  EXPECT_EQ(c.format.m_nUnits, 1);
  c.folder = job;
  c.files = QuickLoadFileList(job);
  c.wizardRule = "Auto-Detect Apertures";
  ApplyGerberQuickLoad(doc, c);
  bool drill = false, top = false;
  // All 50 import layers are searched, so the test does not depend on which one TOP.GBR gets. The
  // drill file is looked for as part of the layer name, which may hold a full path; the file name
  // is the bare name.
  for (int i = 1; i <= 50; ++i) {
    drill |= doc.m_astrLayerName[static_cast<size_t>(i)].find("DRILL.NC") != std::string::npos;
    top |= doc.m_astrLayerFile[static_cast<size_t>(i)] == "TOP.GBR";
  }
  EXPECT_FALSE(drill);  // dropped by name
  EXPECT_TRUE(top);
  // Choosing the auto-detect rule leaves no wizard template behind in the document.
  EXPECT_TRUE(doc.m_strWizardTemplate.empty());
  EXPECT_EQ(doc.m_bQuickLoad, 0);
}

TEST_F(OpeningTest, QuickLoadSkipsFilesBeyondTheFreeLayersSilently) {
  COrvaneDoc doc;
  doc.OnNewDocument();
  // Names and file names are both filled for 1 to 49, so these layers count as taken whichever of
  // the two is looked at.
  for (int i = 1; i <= 49; ++i) doc.m_astrLayerName[static_cast<size_t>(i)] = "taken" + std::to_string(i);
  std::vector<std::string> names;
  std::string job = folder.Path("many");
  std::filesystem::create_directories(job);
  QuickLoadChoice c = QuickLoadDefaults(doc);
  c.folder = job;
  c.files = {"one.gbr", "two.gbr"};
  for (const std::string& n : c.files)
    folder.Write("many/" + n, "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\nD10*\nX10000Y10000D03*\nM02*\n");
  // Only layer 50 is free: the first file takes it, the second is not imported.
  for (int i = 1; i <= 49; ++i) doc.m_astrLayerFile[static_cast<size_t>(i)] = "taken";
  ApplyGerberQuickLoad(doc, c);
  EXPECT_EQ(doc.m_astrLayerFile[50], "one.gbr");
  // The import stops at layer 50; the second file must not spill into the slots above it.
  for (int i = 51; i <= 100; ++i) EXPECT_TRUE(doc.m_astrLayerName[static_cast<size_t>(i)].empty()) << i;
  // Other messages are allowed here, so each one is searched for this wording instead of requiring
  // an empty list.
  for (const std::string& m : host.Messages()) EXPECT_EQ(m.find("no more layers available"), std::string::npos) << m;
}

TEST_F(OpeningTest, DatabasesByTheirLastFourCharactersInAnyCase) {
  COrvaneDoc src;
  src.OnNewDocument();
  // No TOP.GBR is ever written to disk, so finding this name after opening proves that the
  // document was read from the database and not imported.
  src.m_astrLayerName[1] = "TOP.GBR";
  src.m_astrLayerFile[1] = "TOP.GBR";
  ASSERT_TRUE(src.OnSaveDocument(folder.Path("board.CAM")));
  // A copy byte for byte: only the ending differs, so both endings must lead to the same loading
  // code.
  std::filesystem::copy_file(folder.Path("board.CAM"), folder.Path("board.KVR"));
  // Holds ".cam" in the middle but ends in ".gbr". A search for the ending anywhere in the name
  // would take it for a database.
  std::string gbr = Gerber("board.cam.gbr");
  // One drop of a Gerber file and two databases: each by its own rule.
  for (const std::string& p : {gbr, folder.Path("board.CAM"), folder.Path("board.KVR")}) app.OpenDocumentFile(p);
  ASSERT_EQ(windows.docs.size(), 3u);
  EXPECT_EQ(windows.docs[0]->m_astrLayerFile[1], "board.cam.gbr");
  // An import leaves unsaved work behind, so the document is modified; one loaded from a database
  // equals its file and is not.
  EXPECT_TRUE(windows.docs[0]->IsModified());
  EXPECT_EQ(windows.docs[1]->m_astrLayerName[1], "TOP.GBR");
  EXPECT_FALSE(windows.docs[1]->IsModified());
  EXPECT_FALSE(windows.docs[2]->IsModified());
  // One "reset" for each of the two databases and none for the import.
  EXPECT_EQ(std::count(windows.shown.begin(), windows.shown.end(), "reset"), 2);
}

// The start file stands between the two Gerber files on purpose: a and b must still share one
// document as layers 1 and 2, while the start file gets a document of its own.
TEST_F(OpeningTest, CommandLineGerberFilesAndAStartFileEachByTheirRule) {
  std::string a = Gerber("a.gbr"), b = Gerber("b.gbr"), c = Gerber("c.gbr");
  std::string av = AutoView("1\n2\n4\n0\n", {c});
  ASSERT_TRUE(app.InitInstance({a, av, b}));
  ASSERT_EQ(windows.docs.size(), 2u);
  // The order in which the two documents are created is left open, so they are told apart by
  // content.
  const COrvaneDoc* gerber = windows.docs[0]->m_astrLayerFile[1] == "a.gbr" ? windows.docs[0].get() : windows.docs[1].get();
  const COrvaneDoc* auto_ = gerber == windows.docs[0].get() ? windows.docs[1].get() : windows.docs[0].get();
  EXPECT_EQ(gerber->m_astrLayerFile[1], "a.gbr");
  EXPECT_EQ(gerber->m_astrLayerFile[2], "b.gbr");
  EXPECT_EQ(LayersImported(*gerber), 2);
  EXPECT_EQ(auto_->m_astrLayerFile[1], "c.gbr");
  EXPECT_EQ(LayersImported(*auto_), 1);
}

}  // namespace
}  // namespace shelltest

namespace shelltest {
namespace {

using namespace vorplex;

class ImportGerberTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::SetHost(&host);
    doc.OnNewDocument();
    // RS-274-D without a format statement: the decimals come from the dialog.
    folder.Write("top.gbr", "G01*\nD10*\nX10000Y10000D03*\nM02*\n");
    folder.Write("bot.gbr", "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\nD10*\nX10000Y10000D03*\nM02*\n");
  }
  void TearDown() override {
    SetImportGerberDialog(nullptr);
    ui::SetHost(nullptr);
  }
  // Queues one accepted file pick, so it must run before OnImportGerber and once for each call
  // that gets that far. The order of the names is the order of the layers.
  void Pick(const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    for (const std::string& n : names) paths.push_back(folder.Path(n));
    host.fileAnswers.push_back({true, paths, 1, false});
  }
  ProfileFolder folder;
  ui::HeadlessHost host;
  COrvaneDoc doc;
};

TEST_F(ImportGerberTest, DialogGetsTheProfileFormatAndTheFilters) {
  WriteProfileString("GerberImportSettings", "Extension", "*.ART");
  WriteProfileString("GerberImportSettings", "AptExtension", "*.REP");
  WriteProfileInt("GerberImportSettings", "GerberType", 1);
  WriteProfileInt("GerberImportSettings", "Lead", 2);
  WriteProfileInt("GerberImportSettings", "Trail", 5);
  WriteProfileInt("GerberImportSettings", "Zero", 1);
  Pick({"bot.gbr"});
  ImportGerberChoice seen;
  SetImportGerberDialog([&seen](COrvaneDoc&, ImportGerberChoice& c) {
    seen = c;
    return true;
  });
  ASSERT_TRUE(OnImportGerber(doc));
  ASSERT_EQ(host.fileRequests.size(), 1u);
  EXPECT_EQ(host.fileRequests[0].filter, "Gerber File (*.ART) |*.ART| All Files (*.*) |*.*||");
  EXPECT_EQ(host.fileRequests[0].title, "Select Gerber File(s) - use Shift or Ctrl for multiple files");
  EXPECT_TRUE(host.fileRequests[0].multiSelect);
  EXPECT_EQ(seen.gerberType, 1);
  // Zero 1 arrives as the last value; units were never stored and become 0. Trail stays 5 here
  // even with auto-detect on: the three decimals are applied when the files are read, not to what
  // the dialog shows.
  EXPECT_EQ(seen.format, (NumberFormat{2, 5, 0, 0, 1}));
  EXPECT_EQ(seen.aptFilter, "*.REP");
  EXPECT_EQ(seen.autoDetect, 1);
  EXPECT_EQ(seen.wizardRule, "Auto-Detect Apertures");
  EXPECT_EQ(doc.m_astrLayerFile[1], "bot.gbr");
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.m_bQuickLoad, 0);
  EXPECT_EQ(doc.m_b360Arc, 0);
}

// Uses the file without a format statement, as one that states its format would hide the
// difference. X10000 means 10 with three decimals and 0.1 with five.
TEST_F(ImportGerberTest, AutoDetectReadsWithThreeDecimalsWhateverTrailSays) {
  WriteProfileInt("GerberImportSettings", "Trail", 5);
  struct Case {
    int autoDetect;
    int decimals;
  } cases[] = {{1, 3}, {0, 5}};
  for (const Case& k : cases) {
    // A new document for each case, so the decimals left by the first cannot pass for the result
    // of the second.
    COrvaneDoc d;
    d.OnNewDocument();
    Pick({"top.gbr"});
    SetImportGerberDialog([&k](COrvaneDoc&, ImportGerberChoice& c) {
      c.autoDetect = k.autoDetect;
      return true;
    });
    ASSERT_TRUE(OnImportGerber(d));
    EXPECT_EQ(d.m_nDecimals, k.decimals) << k.autoDetect;
  }
}

// The paths are written to the first free layers before the options dialog opens, here 2 and 3
// because 1 is taken. Cancel must clear exactly those and leave earlier layers and the modified
// state alone.
TEST_F(ImportGerberTest, CancelTakesBackThePathsItWrote) {
  doc.m_astrLayerName[1] = "kept from before";
  Pick({"top.gbr", "bot.gbr"});
  std::vector<std::string> namesAtDialog;
  SetImportGerberDialog([&namesAtDialog](COrvaneDoc& d, ImportGerberChoice&) {
    // Read inside the dialog, the one moment when the names are present; after the cancel they are
    // gone.
    namesAtDialog = {d.m_astrLayerName[2], d.m_astrLayerName[3]};
    return false;
  });
  EXPECT_FALSE(OnImportGerber(doc));
  EXPECT_EQ(namesAtDialog, (std::vector<std::string>{folder.Path("top.gbr"), folder.Path("bot.gbr")}));
  EXPECT_EQ(doc.m_astrLayerName[1], "kept from before");
  EXPECT_TRUE(doc.m_astrLayerName[2].empty());
  EXPECT_TRUE(doc.m_astrLayerName[3].empty());
  EXPECT_FALSE(doc.IsModified());
  // Cancel of the file pick changes nothing either.
  host.fileAnswers.push_back({false, {}, 1, false});
  EXPECT_FALSE(OnImportGerber(doc));
  EXPECT_TRUE(doc.m_astrLayerName[2].empty());
}

}  // namespace
}  // namespace shelltest

namespace shelltest {
namespace {

using namespace vorplex;

// Drives the dialog by control number: 1645 holds the end-of-block text, 1644 the newline check
// and 1643 the switch that ends up in m_b360Arc. Two characters or none are refused with a
// message; exactly one is accepted.
TEST(GerbinOptions, OpensFromItsTemplateAndRefusesAnythingButOneCharacter) {
  const ui::DialogTemplate* t = res::FindDialog(281);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->caption, "Import Gerber Options...");
  ui::HeadlessHost host;
  ui::SetHost(&host);
  struct Case {
    const char* text;
    bool accepted;
  } cases[] = {{"*;", false}, {"", false}, {"#", true}};
  for (const Case& c : cases) {
    host.messageAnswers.clear();
    size_t messages = host.Messages().size();
    bool ended = false;
    std::string shownEnd;
    int shownNewline = -1;
    // The script runs inside DoModal and captures locals by reference, so it must be queued first.
    // It reads the controls before typing, which shows what the dialog loaded from its members.
    host.dialogScripts.push_back({281, [&](ui::HeadlessDialog& d) {
                                    shownEnd = d.GetText(1645);
                                    shownNewline = d.GetCheck(1644);
                                    d.Click(1643);
                                    d.Type(1645, c.text);
                                    d.Click(ui::IDOK);
                                    // Taken right after OK: a refused OK keeps the dialog open, an
                                    // accepted one has already ended it.
                                    ended = d.Ended();
                                  }});
    CGerbinOptions dlg;
    dlg.m_bNewline = 1;
    dlg.m_strEndOfBlock = "*";
    int result = dlg.DoModal();
    EXPECT_EQ(shownEnd, "*");
    EXPECT_EQ(shownNewline, 1);
    EXPECT_EQ(ended, c.accepted) << c.text;
    if (c.accepted) {
      EXPECT_EQ(result, ui::IDOK);
      EXPECT_EQ(dlg.m_strEndOfBlock, "#");
      EXPECT_EQ(dlg.m_b360Arc, 1);
      EXPECT_EQ(host.Messages().size(), messages);
    } else {
      // The script does nothing more after the refused OK, so the dialog closes without having
      // been accepted.
      EXPECT_NE(result, ui::IDOK) << c.text;
      ASSERT_EQ(host.Messages().size(), messages + 1) << c.text;
      EXPECT_EQ(host.Messages().back(), "Invalid End of Gerber Block Character.\n\nPlease correct");
    }
  }
  ui::SetHost(nullptr);
}

}  // namespace
}  // namespace shelltest

namespace shelltest {
namespace {

using namespace vorplex;

TEST(ImportExportPrefs, EmptyProfileDefaultsAndDialectCycle) {
  ProfileFolder folder;
  ImportExportPrefs p;
  p.Load();
  EXPECT_STREQ(PrefsDialectText(p.importType), "RS274-D");
  EXPECT_STREQ(PrefsDialectText(p.exportType), "RS274-X");
  EXPECT_EQ(FormatNumberFormatLabel(p.importFormat), "3.4 Leading Abs Inch");
  EXPECT_EQ(FormatNumberFormatLabel(p.exportFormat), "3.4 Leading Abs Inch");
  EXPECT_EQ(p.gerberExtension, "*.GBR;*.GER;*.PHO");
  EXPECT_EQ(p.aptExtension, "*.LST;*.APT;*.APR;*.REP");
  EXPECT_EQ(p.quickSize, "27.5");
  EXPECT_EQ(p.optimize, 1);
  // The dialect button runs through three values, so three steps from any start must come back to
  // the same text.
  for (int start = 0; start <= 2; ++start) {
    int t = start;
    for (int i = 0; i < 3; ++i) t = NextGerberFormat(t);
    EXPECT_STREQ(PrefsDialectText(t), PrefsDialectText(start));
  }
}

// Follows the values from the preferences through the profile to the import command. The two
// formats differ in several places, so a mix-up between the import and export keys would show.
TEST(ImportExportPrefs, SavedValuesReachTheNextImportGerberDialog) {
  ProfileFolder folder;
  ui::HeadlessHost host;
  ui::SetHost(&host);
  ImportExportPrefs p;
  p.Load();
  p.gerberExtension = "*.ART";
  p.aptExtension = "*.REP";
  p.importType = 2;
  p.importFormat = NumberFormat{2, 5, 1, 1, 2};
  p.exportFormat = NumberFormat{4, 4, 0, 1, 0};
  p.Save();
  ImportExportPrefs again;
  again.Load();
  EXPECT_EQ(again.exportFormat, p.exportFormat);
  EXPECT_EQ(again.quickSize, "27.5");
  COrvaneDoc doc;
  doc.OnNewDocument();
  folder.Write("a.art", "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\nD10*\nX10000Y10000D03*\nM02*\n");
  host.fileAnswers.push_back({true, {folder.Path("a.art")}, 1, false});
  ImportGerberChoice seen;
  SetImportGerberDialog([&seen](COrvaneDoc&, ImportGerberChoice& c) {
    seen = c;
    // Cancel is enough: the choice has been copied by then, and no import is wanted.
    return false;
  });
  OnImportGerber(doc);
  // There is no fixture to do this, and the callback refers to a local variable that ends with the
  // test.
  SetImportGerberDialog(nullptr);
  ASSERT_EQ(host.fileRequests.size(), 1u);
  EXPECT_EQ(host.fileRequests[0].filter, "Gerber File (*.ART) |*.ART| All Files (*.*) |*.*||");
  EXPECT_EQ(seen.gerberType, 2);
  EXPECT_EQ(seen.format, p.importFormat);
  EXPECT_EQ(seen.aptFilter, "*.REP");
  // The advanced export options are stored by themselves.
  GerbExAdvancedPrefs adv;
  adv.Load();
  // One sum checks that the five options start switched off in an empty profile.
  EXPECT_EQ(adv.step + adv.composite + adv.circular + adv.fireRes + adv.vector, 0);
  adv.circular = 1;
  adv.fireRes = 2;
  adv.Save();
  GerbExAdvancedPrefs back;
  back.Load();
  EXPECT_EQ(back.circular, 1);
  EXPECT_EQ(back.fireRes, 2);
  ui::SetHost(nullptr);
}

TEST(ImportExportPrefs, ApertureHeaderIsFoundWithoutCaseOrCreatedEmpty) {
  ProfileFolder folder;
  ui::HeadlessHost host;
  ui::SetHost(&host);
  // The folder is stored with its closing slash, the form in which the program keeps it.
  WriteProfileString("PrefGeneral", "Path", folder.dir + "/");
  std::string created = OpenApertureHeader();
  EXPECT_EQ(created, folder.Path("APTHEAD.TXT"));
  // Starts as "x", so an empty result shows that the file was really read and not that the string
  // was left untouched.
  std::string bytes = "x";
  ASSERT_TRUE(ReadFileBytes(created, bytes));
  EXPECT_EQ(bytes, "");
  // Removed so that only the mixed-case name is there for the second call, which must find it
  // instead of creating another file in capitals.
  std::filesystem::remove(created);
  folder.Write("AptHead.txt", "G04 header*\n");
  EXPECT_EQ(OpenApertureHeader(), folder.Path("AptHead.txt"));
  std::vector<std::string> texts;
  for (const auto& s : host.shown)
    if (s.kind == "text") texts.push_back(s.text);
  EXPECT_EQ(texts, (std::vector<std::string>{folder.Path("APTHEAD.TXT"), folder.Path("AptHead.txt")}));
  ui::SetHost(nullptr);
}

}  // namespace
}  // namespace shelltest
