// The Gerber road as a user walks it: a board imported through the Import
// Gerber dialog and written through the export dialog gives the files
// camdrive export-gerber writes from the same input; a Quick Load of a
// folder gives the layers and object counts of camdrive import.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "app/core/exportdialogs.h"
#include "app/core/gerbercommands.h"
#include "document/orvanedoc.h"
#include "fakes.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/ui/headless_dialog.h"
#include "platform/ui/uihost.h"
#include "resources/gerberio.h"

namespace shelltest {
namespace {

using namespace vorplex;
namespace r = vorplex::res;
namespace fs = std::filesystem;

const std::string kCamdrive = std::string(VORPLEX_BIN_DIR) + "/camdrive";
const std::string kCorpus = VORPLEX_CORPUS_DIR;

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// camdrive with the test's profile; its standard output.
std::string Camdrive(const std::string& profileDir, const std::string& args, int* status = nullptr) {
  const std::string command = "XDG_CONFIG_HOME=" + Quote(profileDir) + " " + Quote(kCamdrive) + " " + args;
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int rc = pclose(p);
  if (status) *status = rc;
  return out;
}

std::vector<std::string> FilesOf(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class GerberRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!FileExists(kCamdrive)) GTEST_SKIP() << "no " << kCamdrive;
    ui::SetHost(&host);
    // As camdrive's first start would: the program folder in the profile.
    WriteProfileString("PrefGeneral", "Path", std::string(VORPLEX_BIN_DIR) + "/");
    doc.OnNewDocument();
    SetActiveOrvaneDoc(&doc);
    startFolder = GetCurrentFolder();
  }
  void TearDown() override {
    SetCurrentFolder(startFolder);
    SetActiveOrvaneDoc(nullptr);
    ui::SetHost(nullptr);
  }
  // "layer N: NAME objects K" of camdrive import, keyed by file name.
  static std::map<std::string, long> CamdriveLayers(const std::string& summary) {
    std::map<std::string, long> out;
    std::istringstream in(summary);
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("layer ", 0) != 0) continue;
      const size_t colon = line.find(": ");
      const size_t objects = line.find("  objects ");
      if (colon == std::string::npos || objects == std::string::npos) continue;
      out[PathFileName(line.substr(colon + 2, objects - colon - 2))] = std::stol(line.substr(objects + 10));
    }
    return out;
  }
  ProfileFolder folder;
  ui::HeadlessHost host;
  COrvaneDoc doc;
  std::string startFolder;
};

TEST_F(GerberRoadTest, BoardThroughTheImportAndExportDialogsEqualsCamdriveExport) {
  const std::string board = kCorpus + "/tracespace/boards/arduino-uno";
  if (!FolderExists(board)) GTEST_SKIP() << "no " << board;
  std::vector<std::string> inputs;
  for (const char* ext : {"cmp", "sol", "plc", "stc", "sts", "gko"}) inputs.push_back(board + "/arduino-uno." + ext);

  // File > Import > Gerber...: the files, then OK in dialog 134.
  host.fileAnswers.push_back({true, inputs, 1, false});
  host.dialogScripts.push_back({r::IDD_IMPORTGERB, [](ui::HeadlessDialog& d) {
                                  EXPECT_EQ(d.GetCheck(r::IDC_IMPGERB_AUTODETECT), 1);
                                  d.Click(ui::IDOK);
                                }});
  ASSERT_TRUE(OnImportGerber(doc));
  ASSERT_EQ(doc.m_astrLayerFile[6], "arduino-uno.gko");

  // File > Export > Gerber...: RS-274-X into a folder of its own.  The
  // files name their path in their header, so camdrive writes into the
  // same folder once the dialog's files have been moved aside.
  const std::string out = folder.Path("out");
  const std::string mine = folder.Path("dialog");
  host.dialogScripts.push_back({r::IDD_EXPORTGERB, [&out](ui::HeadlessDialog& d) {
                                  EXPECT_EQ(d.GetText(r::IDC_EXPGERB_FORMAT), "RS-274-X");
                                  EXPECT_EQ(d.GetText(r::IDC_EXPGERB_ROWEDIT[0]), "arduino-uno.cmp");
                                  d.Type(r::IDC_EXPGERB_DIRECTORY, out);
                                  d.Click(r::IDC_EXPGERB_APPLYDIR);
                                  d.Click(ui::IDOK);
                                }});
  ASSERT_TRUE(OnExportGerber(doc));
  SetCurrentFolder(startFolder);
  fs::rename(out, mine);

  const std::string theirs = out;
  fs::create_directories(theirs);
  std::string args = "export-gerber";
  for (const std::string& f : inputs) args += " " + Quote(f);
  int status = -1;
  const std::string said = Camdrive(folder.dir, args + " --format 274x --out " + Quote(theirs), &status);
  ASSERT_EQ(status, 0) << said;
  const std::vector<std::string> names = FilesOf(theirs);
  ASSERT_EQ(names.size(), inputs.size()) << said;
  EXPECT_EQ(FilesOf(mine), names);
  for (const std::string& name : names) {
    std::string a, b;
    ASSERT_TRUE(ReadFileBytes(mine + "/" + name, a)) << name;
    ASSERT_TRUE(ReadFileBytes(theirs + "/" + name, b)) << name;
    EXPECT_GT(a.size(), 1000u) << name;
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    EXPECT_TRUE(a == b) << name << " differs from camdrive export-gerber at byte " << at << ": "
                        << a.substr(at > 40 ? at - 40 : 0, 120) << "\n---\n" << b.substr(at > 40 ? at - 40 : 0, 120);
  }
}

// Quick Load hands every file of the folder to the Gerber import; camdrive
// import sends drill files to the drill reader.  The Gerber layers agree.
TEST_F(GerberRoadTest, QuickLoadGivesTheLayersAndObjectsOfCamdriveImport) {
  struct Case {
    const char* folder;
    std::vector<std::string> camdriveOnly;  // read as drill files by camdrive
  } cases[] = {{"tracespace/boards/arduino-uno", {"arduino-uno.drd"}},
               {"gerbv/example/orcad", {"thruhole.tap"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const std::string source = kCorpus + "/" + c.folder;
    if (!FolderExists(source)) continue;
    const std::string copy = folder.Path(PathFileName(c.folder));
    fs::copy(source, copy, fs::copy_options::recursive);
    COrvaneDoc quick;
    quick.OnNewDocument();
    SetActiveOrvaneDoc(&quick);
    ASSERT_TRUE(SetCurrentFolder(copy));
    host.dialogScripts.push_back({r::IDD_QUICKLOAD, [](ui::HeadlessDialog& d) { d.Click(ui::IDOK); }});
    ASSERT_TRUE(OnGerberQuickLoad(quick));
    std::map<std::string, long> counts;
    {
      std::map<int, long> perLayer;
      for (POSITION pos = quick.GetFirstBeamPosition(); pos;) ++perLayer[quick.GetNextBeam(pos)->m_nLayer];
      for (int layer = 1; layer <= kMaxLayer; ++layer)
        if (!quick.m_astrLayerName[static_cast<size_t>(layer)].empty())
          counts[PathFileName(quick.m_astrLayerName[static_cast<size_t>(layer)])] = perLayer[layer];
    }
    std::string args = "import";
    for (const std::string& f : QuickLoadFileList(copy)) args += " " + Quote(copy + "/" + f);
    const std::map<std::string, long> theirs = CamdriveLayers(Camdrive(folder.dir, args));
    ASSERT_FALSE(theirs.empty());
    std::map<std::string, long> gerberOnly = theirs;
    for (const std::string& name : c.camdriveOnly) {
      EXPECT_EQ(gerberOnly.erase(name), 1u) << name;
      EXPECT_EQ(counts.count(name), 0u) << name << " is no Gerber layer of the Quick Load";
    }
    EXPECT_EQ(counts, gerberOnly);
    long objects = 0;
    for (const auto& [name, n] : counts) objects += n;
    EXPECT_GT(objects, 100);
    SetActiveOrvaneDoc(&doc);
  }
}

}  // namespace
}  // namespace shelltest
