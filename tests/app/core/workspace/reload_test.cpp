// The Layers tree over real files: a Quick Load of a board folder lists
// its layers in alphabetical order with their swatches; the reloads read
// an edited copy as camdrive's import reads it, leave the layer alone when
// the copy is garbage or gone, and keep the document's number format.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/core/gerbercommands.h"
#include "app/core/workspace.h"
#include "document/orvanedoc.h"
#include "nc/ncimport.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/strings.h"
#include "platform/ui/uihost.h"
#include "tests/app/core/fakes.h"

namespace vorplex {
namespace {

namespace fs = std::filesystem;

// Binary mode in both helpers keeps bytes as they are, so the "\r\n" pairs the MILLREAD.ERR check
// expects survive on every platform. A file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces what the file held. The temporary stream closes at the end of the statement, so the
// text is on disk before the next call reads it.
void WriteAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

int ObjectsOn(const COrvaneDoc& doc, int layer) {
  int n = 0;
  for (const COrvaneBeam* b : doc.m_listBeams) n += b->m_nLayer == layer;
  return n;
}

// Joins a headless host, one document and the layers bar over a scratch folder. The host and the
// active document are process-wide, so each test sets them and takes them down again.
class Reload : public ::testing::Test {
 protected:
  // The host goes in first, so that messages of OnNewDocument land in it. The list is cleared
  // after that, and a test sees only what its own commands show.
  void SetUp() override {
    ui::SetHost(&host);
    doc.OnNewDocument();
    // A document of its own origin 0 and no start-up message.
    doc.m_dOriginX = doc.m_dOriginY = 0;
    host.shown.clear();
    SetActiveOrvaneDoc(&doc);
    bar.OnCreate(nullptr);
    start = GetCurrentFolder();
    SetCurrentFolder(profile.dir);  // the reports go here
  }
  // Runs before the members are destroyed, so neither global is left pointing at a dead host or
  // document.
  void TearDown() override {
    SetCurrentFolder(start);
    SetActiveOrvaneDoc(nullptr);
    ui::SetHost(nullptr);
  }
  // Reads one file into a new layer as the import commands do.
  int LoadGerber(const std::string& path) {
    // The full path goes in as the layer's name and is the import's input. Afterwards the name is
    // the bare file name and the path sits in m_astrLayerSource, which the first test checks.
    const int layer = doc.FindFreeLayer(1);
    doc.m_astrLayerName[static_cast<size_t>(layer)] = path;
    doc.m_astrLayerFile[static_cast<size_t>(layer)].clear();
    doc.m_bQuickLoad = 1;
    doc.RunGerberImport();
    return layer;
  }
  // Runs a context-menu command on the layer.
  void Run(int layer, int command) {
    // Sets by hand the layer that the menu commands act on, so no menu has to be opened.
    bar.m_wndLayers.m_nMenuLayer = layer;
    bar.m_wndLayers.ExecuteCommand(command);
  }
  NumberFormat Format() const { return DocumentNumberFormat(doc); }

  ui::HeadlessHost host;
  shelltest::ProfileFolder profile;
  COrvaneDoc doc;
  ProjectWorkspaceWnd bar;
  std::string start;
};

// Makes three objects: one draw with D10 and two flashes with D11; the D02 move makes none. The
// header sets inches with 2.4 digits, so X10000 is 1.0000 inch.
const char* const kGerber =
    "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\n%ADD11R,0.0500X0.0300*%\nD10*\nX0Y0D02*\nX10000Y0D01*\n"
    "D11*\nX5000Y5000D03*\nX6000Y5000D03*\nM02*\n";
// One tool of 0.0240 inch and two hits, hence the count of 2 in the drill tests.
const char* const kDrill = "M48\nINCH,TZ\nT01C0.0240\n%\nT01\nX16910Y10810\nX15010Y12410\nM30\n";

TEST_F(Reload, MissingSourceShowsTheMessageAndKeepsTheObjects) {
  const std::string path = profile.Path("top.gbr");
  WriteAll(path, kGerber);
  const int layer = LoadGerber(path);
  ASSERT_EQ(doc.m_astrLayerName[static_cast<size_t>(layer)], "top.gbr");
  EXPECT_EQ(doc.m_astrLayerSource[static_cast<size_t>(layer)], path);
  const int before = ObjectsOn(doc, layer);
  ASSERT_EQ(before, 3);
  fs::remove(path);
  // The three commands share one message. Clearing the list in each round makes the comparison
  // demand exactly one message per command, not one in total.
  for (int command : {ID_LAYER_RELOAD_GERBER, ID_LAYER_RELOAD_DRILL, ID_LAYER_NOTEPAD}) {
    host.shown.clear();
    Run(layer, command);
    EXPECT_EQ(host.Messages(), std::vector<std::string>{kMissingSourceMessage}) << command;
    EXPECT_EQ(ObjectsOn(doc, layer), before) << command;
    EXPECT_EQ(doc.m_astrLayerName[static_cast<size_t>(layer)], "top.gbr");
  }
}

TEST_F(Reload, ReloadGerberReadsTheEditedFileAndKeepsTheFormat) {
  const std::string path = profile.Path("top.gbr");
  WriteAll(path, kGerber);
  const int layer = LoadGerber(path);
  ASSERT_EQ(ObjectsOn(doc, layer), 3);
  // Another flash in the file.
  std::string edited = kGerber;
  // Placed before M02, since that ends the program. D11 is still selected there, so the line adds
  // one flash and the count goes from 3 to 4.
  edited.insert(edited.find("M02*"), "X7000Y5000D03*\n");
  WriteAll(path, edited);
  // Differs from the file's own header, 5 trailing digits against 4. A reload that left the file's
  // format in the document would fail the comparison below.
  NumberFormat odd;
  odd.m_nLead = 2;
  odd.m_nTrail = 5;
  odd.m_nUnits = 1;
  odd.m_nType = 1;
  odd.m_nZero = 2;
  SetDocumentNumberFormat(doc, odd);
  Run(layer, ID_LAYER_RELOAD_GERBER);
  EXPECT_EQ(ObjectsOn(doc, layer), 4);
  EXPECT_EQ(doc.m_astrLayerName[static_cast<size_t>(layer)], "top.gbr");
  EXPECT_EQ(Format(), odd);
  EXPECT_TRUE(doc.IsModified());
  // Open with Notepad shows the kept path.
  host.shown.clear();
  Run(layer, ID_LAYER_NOTEPAD);
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.shown[0].kind, "text");
  EXPECT_EQ(host.shown[0].text, path);
}

TEST_F(Reload, GarbageOrAnEmptyReadLeavesTheLayer) {
  const std::string gerber = profile.Path("top.gbr");
  const std::string drill = profile.Path("holes.drl");
  WriteAll(gerber, kGerber);
  WriteAll(drill, kDrill);
  const int g = LoadGerber(gerber);
  // Set before the drill file is read, because its INCH,TZ line gives units and zeros but no digit
  // counts.
  SetDocumentNumberFormat(doc, NumberFormat{2, 4, 0, 0, 1});
  doc.ReadExcellonFiles({drill}, 0.093, 0, 1);
  // The read gives back no layer number here, so the layer is looked up by the file's name.
  const int d = doc.FindOrAddLayer("holes.drl", false);
  ASSERT_GT(d, 0);
  ASSERT_EQ(ObjectsOn(doc, d), 2);
  // A reload that rebuilt the layer could lose its hidden flag and its type, so both are compared
  // after each failed read.
  doc.m_anLayerHidden[static_cast<size_t>(d)] = 1;
  doc.m_aclrLayerDraw[static_cast<size_t>(d)] = 0x00FF00;
  const std::string type = doc.m_astrLayerType[static_cast<size_t>(d)];
  // Two rounds, bytes that form no statement and then an empty file. The second round works on the
  // layers the first one left, so repeated failures must not wear them down either.
  for (const std::string& junk : {std::string("\x01\x02garbage\xff"), std::string()}) {
    WriteAll(gerber, junk);
    WriteAll(drill, junk);
    Run(g, ID_LAYER_RELOAD_GERBER);
    Run(d, ID_LAYER_RELOAD_DRILL);
    EXPECT_EQ(ObjectsOn(doc, g), 3);
    EXPECT_EQ(ObjectsOn(doc, d), 2);
    EXPECT_EQ(doc.m_astrLayerName[static_cast<size_t>(g)], "top.gbr");
    EXPECT_EQ(doc.m_astrLayerFile[static_cast<size_t>(g)], "top.gbr");
    EXPECT_EQ(doc.m_astrLayerName[static_cast<size_t>(d)], "holes.drl");
    EXPECT_EQ(doc.m_astrLayerType[static_cast<size_t>(d)], type);
    EXPECT_EQ(doc.m_anLayerHidden[static_cast<size_t>(d)], 1);
  }
}

TEST_F(Reload, ReloadDrillWritesMillreadAndRestoresTheFormat) {
  const std::string drill = profile.Path("holes.drl");
  WriteAll(drill, kDrill);
  doc.ReadExcellonFiles({drill}, 0.093, 0, 1);
  const int d = doc.FindOrAddLayer("holes.drl", false);
  ASSERT_GT(d, 0);
  // An unknown statement: a complaint in the log, so the report.
  WriteAll(drill, "M48\nINCH,TZ\nT01C0.0240\n%\nT01\nX16910Y10810\nQQQ\nX15010Y12410\nX1Y1\nM30\n");
  // Taken after the first read, so only a change made by the reload itself would show.
  const NumberFormat before = Format();
  Run(d, ID_LAYER_RELOAD_DRILL);
  // The two old hits and X1Y1 make three. QQQ adds nothing and does not stop the read, as the hits
  // after it still count.
  EXPECT_EQ(ObjectsOn(doc, d), 3);
  EXPECT_EQ(Format(), before);
  const std::string report = ReadAll(profile.Path("MILLREAD.ERR"));
  ASSERT_NE(doc.m_strImportErrorLog.find("@@"), std::string::npos);
  // Only the start of the report is compared: the title, a rule of 48 equal signs, and CR LF after
  // each.
  const std::string head = "Excellon Rout/Mill Report\r\n" + std::string(48, '=') + "\r\n";
  EXPECT_EQ(report.substr(0, head.size()), head);
  EXPECT_NE(report.find("QQQ"), std::string::npos);
  EXPECT_EQ(host.shown.back().kind, "text");
  EXPECT_NE(host.shown.back().text.find("MILLREAD.ERR"), std::string::npos);
}

#ifdef VORPLEX_TEST_BOARD

// "layer 1: name  objects N ...  apertures M" of camdrive's import.
std::pair<int, int> CamdriveCounts(const std::string& args) {
  std::string out;
  if (FILE* p = popen((std::string(VORPLEX_TEST_CAMDRIVE) + " import " + args + " 2>/dev/null").c_str(), "r")) {
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
  }
  std::smatch m;
  // The dot does not match a line break, so both numbers must come from the same line. A command
  // that failed or printed something else gives -1 twice, which the callers' ASSERT_GT on the
  // first number rejects.
  if (!std::regex_search(out, m, std::regex("layer 1: .*objects (\\d+).*apertures (\\d+)"))) return {-1, -1};
  return {std::stoi(m[1]), std::stoi(m[2])};
}

// Gives the number of objects and of distinct D-codes on the layer, in the same order as
// CamdriveCounts, so the pairs compare directly.
std::pair<int, int> Counts(const COrvaneDoc& doc, int layer) {
  std::set<int> dcodes;
  int n = 0;
  for (const COrvaneBeam* b : doc.m_listBeams)
    if (b->m_nLayer == layer) {
      ++n;
      dcodes.insert(b->m_nDcode);
    }
  return {n, static_cast<int>(dcodes.size())};
}

TEST_F(Reload, QuickLoadedBoardListsItsLayersAlphabetically) {
  QuickLoadChoice choice = QuickLoadDefaults(doc);
  choice.folder = VORPLEX_TEST_BOARD;
  choice.files = QuickLoadFileList(choice.folder);
  ApplyGerberQuickLoad(doc, choice);
  bar.RefreshLayerTree();
  const LayerView& l = bar.m_wndLayers;
  std::vector<std::string> names;
  // Layers count from 1, and an empty name marks one not in use. The source must be the folder
  // joined to the name.
  for (int layer = 1; layer <= kMaxLayer; ++layer)
    if (!doc.m_astrLayerName[static_cast<size_t>(layer)].empty()) {
      names.push_back(doc.m_astrLayerName[static_cast<size_t>(layer)]);
      EXPECT_EQ(doc.m_astrLayerSource[static_cast<size_t>(layer)], choice.folder + "/" + names.back());
    }
  // Without this guard a folder that loaded nothing would pass, as two empty lists are equal.
  ASSERT_GE(names.size(), 6u);
  // The expected order ignores case. The sort is stable, so names that differ only in case stay in
  // layer order.
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return CompareNoCase(a, b) < 0;
  });
  std::vector<std::string> shown;
  for (PaneTree::Item i : l.GetChildren(PaneTree::kRoot)) {
    shown.push_back(l.GetItemText(i));
    const int layer = l.LayerFromItem(i);
    // The current layer uses the image right after the plain swatch of its colour: if the plain
    // one is 6, the current layer shows 7.
    const int swatch = LayerView::ColorImageIndex(doc.m_aclrLayerDraw[static_cast<size_t>(layer)]) +
                       (layer == doc.m_nCurrentLayer ? 1 : 0);
    EXPECT_EQ(l.GetItemImage(i), swatch) << shown.back();
    EXPECT_EQ(l.GetItemState(i), kLayerStateTicked);
  }
  EXPECT_EQ(shown, names);
}

TEST_F(Reload, ReloadsOfEditedBoardFilesCountAsCamdriveImportsThem) {
  const std::string copper = profile.Path("arduino-uno.cmp");
  const std::string drill = profile.Path("arduino-uno.drd");
  fs::copy_file(std::string(VORPLEX_TEST_BOARD) + "/arduino-uno.cmp", copper);
  fs::copy_file(std::string(VORPLEX_TEST_BOARD) + "/arduino-uno.drd", drill);
  const int g = LoadGerber(copper);
  ASSERT_GT(ObjectsOn(doc, g), 1000);
  doc.ReadExcellonFiles({drill}, 0.093, 0, 1);
  const int d = doc.FindOrAddLayer("arduino-uno.drd", false);
  ASSERT_GT(ObjectsOn(doc, d), 50);

  // Edited copies: the copper's second half of lines gone (its end kept),
  // the drill file's hits after the first 60 lines gone.
  std::string text = ReadAll(copper);
  // Cuts at the first line end past the middle, so no statement is split, and then adds the end
  // statement again.
  size_t cut = text.find('\n', text.size() / 2);
  WriteAll(copper, text.substr(0, cut + 1) + "M02*\n");
  text = ReadAll(drill);
  cut = 0;
  for (int i = 0; i < 60; ++i) cut = text.find('\n', cut) + 1;
  WriteAll(drill, text.substr(0, cut) + "M30\n");

  Run(g, ID_LAYER_RELOAD_GERBER);
  Run(d, ID_LAYER_RELOAD_DRILL);
  // Run on the edited copies, so the expected numbers come from a separate process and not from
  // this document.
  const std::pair<int, int> gerberWant = CamdriveCounts(copper);
  const std::pair<int, int> drillWant = CamdriveCounts("--kind drill " + drill);
  ASSERT_GT(gerberWant.first, 0);
  ASSERT_GT(drillWant.first, 0);
  EXPECT_EQ(Counts(doc, g), gerberWant);
  // For the drill layer only the object counts are compared, not the number of tools.
  EXPECT_EQ(Counts(doc, d).first, drillWant.first);

  // Cut to garbage: the layers stay as they are.
  const std::pair<int, int> gBefore = Counts(doc, g), dBefore = Counts(doc, d);
  WriteAll(copper, "\x7f\x45\x4c\x46 not a plot at all");
  WriteAll(drill, "\x7f\x45\x4c\x46 not a drill file");
  Run(g, ID_LAYER_RELOAD_GERBER);
  Run(d, ID_LAYER_RELOAD_DRILL);
  EXPECT_EQ(Counts(doc, g), gBefore);
  EXPECT_EQ(Counts(doc, d), dBefore);
}

#endif

}  // namespace
}  // namespace vorplex
