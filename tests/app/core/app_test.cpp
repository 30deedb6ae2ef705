// The application object and the frame's logic without windows: the route
// order, the combo boxes, start-up on profile fixtures and the interim
// rule of OpenDocumentFile.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/core/combolists.h"
#include "app/core/documentcommands.h"
#include "app/core/framecommands.h"
#include "app/core/orvaneapp.h"
#include "shell/keymap.h"
#include "document/orvanedoc.h"
#include "fakes.h"
#include "platform/paths.h"
#include "platform/ui/uihost.h"

namespace shelltest {
namespace {

using namespace vorplex;

// Runs the application object against a headless host and fake windows, with a profile folder of
// its own. The folder is declared first and therefore destroyed last, after the application,
// windows and host.
class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::SetHost(&host);
    app.SetWindows(&windows);
  }
  // The active view and document are plain pointers, and a view local to a test body is already
  // destroyed when this runs. Clearing them keeps the next test from starting with a dangling
  // pointer.
  void TearDown() override {
    SetActiveOrvaneView(nullptr);
    SetActiveOrvaneDoc(nullptr);
    ui::SetHost(nullptr);
  }
  // A small RS-274-X file with one flash.
  std::string Gerber(const std::string& name) {
    // The format has two integer and four decimal digits in inches, so X10000 is 1.0000 inch. D10
    // is a round aperture of 0.0100 inch, and D03 flashes it once.
    folder.Write(name, "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\nD10*\nX10000Y10000D03*\nM02*\n");
    return folder.Path(name);
  }
  // Saves a database with a layer name and one flash through a temporary document, so a test can
  // open it as a file that already exists.
  std::string Database(const std::string& name) {
    COrvaneDoc doc;
    doc.OnNewDocument();
    doc.m_astrLayerName[1] = "TOP.GBR";
    doc.m_astrLayerFile[1] = "TOP.GBR";
    doc.AddFlashObject(1000, 1000, 10, 1);
    EXPECT_TRUE(doc.OnSaveDocument(folder.Path(name)));
    return folder.Path(name);
  }
  // Counts the document's objects; GetNextBeam moves the position on, and a null result adds
  // nothing.
  int Objects(const COrvaneDoc& doc) const {
    int n = 0;
    for (POSITION p = doc.GetFirstBeamPosition(); p;) n += doc.GetNextBeam(p) != nullptr;
    return n;
  }

  ProfileFolder folder;
  ui::HeadlessHost host;
  FakeWindows windows;
  COrvaneApp app;
};

// Each target records its slot's name for the same id, so the order of names in ran shows who
// answered as the route loses its front members one by one.
TEST_F(AppTest, AnIdAnsweredInEverySlotGoesToTheView) {
  std::vector<std::string> ran;
  FakeView view;
  CommandTarget doc, child, frame, appTarget;
  std::vector<std::pair<std::string, CommandTarget*>> slots = {
      {"view", &view}, {"document", &doc}, {"child", &child}, {"frame", &frame}, {"app", &appTarget}};
  for (auto& [name, t] : slots) {
    // A structured binding cannot be captured by a lambda before C++20, so the name is copied
    // first; the handler then keeps its own copy.
    std::string n = name;
    t->OnCommand(100, [&ran, n] { ran.push_back(n); });
  }
  // Only the frame answers 200, so the route has to pass the document and the child before it
  // finds a handler.
  frame.OnCommand(200, [&ran] { ran.push_back("frame 200"); });
  SetActiveOrvaneView(&view);
  EXPECT_TRUE(MakeCommandRoute(&doc, &child, &frame, &appTarget).Execute(100));
  // The view is not an argument of MakeCommandRoute; it comes from the active view. With none set,
  // the document is the first to answer.
  SetActiveOrvaneView(nullptr);
  EXPECT_TRUE(MakeCommandRoute(&doc, &child, &frame, &appTarget).Execute(100));
  EXPECT_TRUE(MakeCommandRoute(nullptr, nullptr, &frame, &appTarget).Execute(100));
  EXPECT_TRUE(MakeCommandRoute(nullptr, nullptr, nullptr, &appTarget).Execute(100));
  EXPECT_TRUE(MakeCommandRoute(&doc, &child, &frame, &appTarget).Execute(200));
  EXPECT_EQ(ran, (std::vector<std::string>{"view", "document", "frame", "app", "frame 200"}));
}

// ---- Combo boxes ----

class FakeBox : public ComboBoxControl {
 public:
  std::string text;
  std::vector<std::string> entries;
  int selected = -1;
  std::string GetText() const override { return text; }
  // Drops the selection and the text with the old entries, so whatever a test finds in the box
  // afterwards was put there by the combo code.
  void SetEntries(const std::vector<std::string>& e) override {
    entries = e;
    selected = -1;
    text.clear();
  }
  // An index outside the list, such as -1, empties the text as well as the selection.
  void Select(int i) override {
    selected = i;
    text = i >= 0 && i < static_cast<int>(entries.size()) ? entries[i] : "";
  }
  std::string SelectedText() const override { return text; }
  // The user picks entry i.
  void Pick(int i) { Select(i); }
};

// Adds a document whose aperture table gives one line of each kind. Index 0 of the table is D10,
// so index 2 is D12.
class ComboTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    doc.OnNewDocument();
    // D10 100 x 100, custom D11, tool 3 on D12.
    doc.m_astrApertureShape[0] = "Round";
    // Sizes count in 0.0001 inch: 100 is listed as 0.0100 inch, and the drill size of 300 below as
    // 0.0300.
    doc.m_pApertureSize[0] = {100, 100};
    doc.m_astrApertureShape[1] = "Custom";
    doc.m_astrApertureDefinition[1] = "PADX*1,1,0.05,0,0*";
    doc.m_astrApertureShape[2] = "Round";
    doc.m_pApertureSize[2] = {300, 300};
    // Assigning D12 to tool 3 makes the list show a tool line in place of the ordinary line for
    // D12.
    doc.m_pDrillTools[3].m_nDcode = 12;
    doc.m_pDrillTools[3].m_dSize = 300;
    doc.m_pDrillTools[3].m_dComp = 0;
    doc.m_pDrillTools[3].m_dDepth = 500;
    SetActiveOrvaneDoc(&doc);
  }
  COrvaneDoc doc;
  FrameCombos combos;
};

// Expects one line per aperture: a round one with its two sizes, a custom one with its name, and a
// drill with size, compensation and depth.
TEST_F(ComboTest, ApertureListInInchAndMillimetre) {
  std::vector<std::string> inch = ApertureComboEntries(doc);
  ASSERT_EQ(inch.size(), 3u);
  EXPECT_EQ(inch[0], "D10    Round    0.0100 : 0.0100");
  EXPECT_EQ(inch[1], "D11    Custom    " + doc.GetCustomApertureName(1));
  EXPECT_EQ(inch[2], "Tool# 3: 0.0300  C:0.0000  Z:0.0500");
  // Searching backwards from position 0 can only match at the start, so this tests that no entry
  // begins with D12.
  for (const std::string& e : inch) EXPECT_NE(e.rfind("D12", 0), 0u) << "D12 has a line of its own";
  doc.m_nUnits = 1;
  // The stored size stays as it is and only the display changes: 0.0100 inch times 25.4 is 0.2540
  // mm.
  EXPECT_EQ(ApertureComboEntries(doc)[0], "D10    Round    0.2540 : 0.2540");
}

// Box 123 is the aperture box. With highlighting on, a new choice has to toggle the old D-code off
// before it toggles the new one on, which gives two calls in that order.
TEST_F(ComboTest, ChoosingTheToolMakesItsDcodeCurrentAndRehighlights) {
  FakeView view;
  view.doc = &doc;
  view.m_nHighlightDcode = 1;
  SetActiveOrvaneView(&view);
  FakeBox box;
  box.text = "D10    Round    0.0100 : 0.0100";
  combos.OnDropDown(123, box, &doc);
  EXPECT_EQ(box.entries.size(), 3u);
  EXPECT_EQ(box.selected, 0);  // the entry the box showed
  box.Pick(2);
  EXPECT_TRUE(combos.OnSelectionChange(123, box, &doc));
  // The tool line is matched back to its D-code: tool 3 uses D12, which is index 2 of the aperture
  // table.
  EXPECT_EQ(doc.m_nCurrentAperture, 2);  // D12
  EXPECT_EQ(view.calls, (std::vector<std::string>{"ToggleDcodeHighlight D10", "ToggleDcodeHighlight D12"}));
  // Choosing the current one again changes nothing.
  EXPECT_FALSE(combos.OnSelectionChange(123, box, &doc));
}

// The text in the box matches no aperture line exactly, so it can't be rebuilt from the document.
TEST_F(ComboTest, ClosingWithoutAChoiceKeepsThePreviousText) {
  FakeBox box;
  box.text = "D11    Custom    x";
  combos.OnDropDown(123, box, &doc);
  // This also empties the fake box's text, so the text restored on closing must be the one
  // remembered at drop-down.
  box.Select(-1);  // nothing chosen
  combos.OnCloseUp(123, box, &doc);
  EXPECT_EQ(box.entries, (std::vector<std::string>{"D11    Custom    x"}));
  EXPECT_EQ(box.text, "D11    Custom    x");
  EXPECT_EQ(doc.m_nCurrentAperture, 0);
  FakeBox units;
  doc.m_nUnits = 1;
  // This box was never dropped down, so its text comes from the document's unit: 1 gives "mm.".
  combos.OnCloseUp(125, units, &doc);
  EXPECT_EQ(units.text, "mm.");
}

// Goes through the boxes for apertures, layers, units and snap. Without a document each handler
// must leave entries and text alone, and a selection must report no change.
TEST_F(ComboTest, NoDocumentChangesNothing) {
  for (int id : {123, 122, 125, 126}) {
    FakeBox box;
    box.text = "kept";
    box.entries = {"kept"};
    combos.OnDropDown(id, box, nullptr);
    EXPECT_FALSE(combos.OnSelectionChange(id, box, nullptr));
    combos.OnCloseUp(id, box, nullptr);
    EXPECT_EQ(box.entries, (std::vector<std::string>{"kept"})) << id;
    EXPECT_EQ(box.text, "kept") << id;
  }
}

// Layers without a name get no line, and the folder is cut off after either kind of slash.
TEST_F(ComboTest, LayerListShowsTheFileNamePart) {
  doc.m_astrLayerName[1] = "C:\\GBR\\TOP.GBR";
  doc.m_astrLayerName[4] = "/boards/x/BOTTOM.GBR";
  std::vector<std::string> layers = LayerComboEntries(doc);
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers[0], "L1: TOP.GBR");
  EXPECT_EQ(layers[1], "L4: BOTTOM.GBR");
  FakeBox box;
  box.text = "L1: TOP.GBR";
  combos.OnDropDown(122, box, &doc);
  EXPECT_EQ(box.selected, 0);
  box.Pick(1);
  EXPECT_TRUE(combos.OnSelectionChange(122, box, &doc));
  // The second line is layer 4, so the layer comes from the entry's own number and not from its
  // place in the list.
  EXPECT_EQ(doc.m_nCurrentLayer, 4);
}

// In these two lists the position is the value itself: entry 1 stores unit 1, and entry 9 stores
// snap mode 9.
TEST_F(ComboTest, UnitsAndSnapChoices) {
  FakeBox units;
  combos.OnDropDown(125, units, &doc);
  EXPECT_EQ(units.entries, (std::vector<std::string>{"Inch", "mm."}));
  EXPECT_EQ(units.selected, 0);
  units.Pick(1);
  combos.OnSelectionChange(125, units, &doc);
  EXPECT_EQ(doc.m_nUnits, 1);
  FakeBox snap;
  doc.m_nSnap = 3;
  combos.OnDropDown(126, snap, &doc);
  // One entry for each snap mode from 0 to 11; mode 3 is shown as "Center".
  EXPECT_EQ(snap.entries.size(), 12u);
  EXPECT_EQ(snap.text, "Center");
  snap.Pick(9);
  combos.OnSelectionChange(126, snap, &doc);
  EXPECT_EQ(doc.m_nSnap, 9);
}

// The search ignores case, begins at index 1 and comes to index 0 last. So "d10" finds "D100 b" at
// 1 although entry 0 matches too, while "D10 a" fits entry 0 alone and is still found.
TEST(ComboPrefix, SearchStartsAfterTheFirstEntry) {
  std::vector<std::string> e = {"D10 a", "D100 b", "D10 c"};
  EXPECT_EQ(FindComboPrefix(e, "d10"), 1);
  EXPECT_EQ(FindComboPrefix(e, "D10 a"), 0);
  EXPECT_EQ(FindComboPrefix(e, "D2"), -1);
  EXPECT_EQ(FindComboPrefix({}, "x"), -1);
}

// ---- Start-up ----

TEST_F(AppTest, StartupOnAnEmptyProfileAsksNothing) {
  ASSERT_TRUE(app.InitInstance({}));
  EXPECT_EQ(app.m_nDocVersion, 217);
  EXPECT_EQ(app.m_strPath, ProgramFolder() + "/");
  // With no stored path, start-up falls back to the program folder and writes it to the profile.
  EXPECT_EQ(GetProfileString("PrefGeneral", "Path", ""), ProgramFolder() + "/");
  // The streamed part is evaluated only when the check fails, so Messages()[0] is not read from an
  // empty list.
  EXPECT_TRUE(host.Messages().empty()) << host.Messages()[0];
  ASSERT_EQ(windows.docs.size(), 1u);  // a new empty document
  EXPECT_EQ(windows.docs[0]->GetTitle(), "CAM1");
  EXPECT_EQ(windows.shown, (std::vector<std::string>{"splash", "frame", "maximised"}));
  // Start-up must not leave a file of this name in the working directory.
  EXPECT_FALSE(FileExists("blank.cam"));
}

// The stored number is the last tip shown, so start-up shows the one after it: 5 leads to tip 6.
TEST_F(AppTest, StartupShowsTheTipAndStoresWhereItStopped) {
  folder.Write("CAM.TIP", "a\nb\nc\nd\ne\nf\ng\nh\n");
  WriteProfileString("PrefGeneral", "Path", folder.dir + "/");
  WriteProfileInt("PrefGeneral", "CurrentTip", 5);
  // These two are what the fake tip dialog hands back: the tip it stopped at and the cleared box
  // for showing tips at start-up. Both have to reach the profile.
  windows.tipAnswerCurrent = 6;
  windows.tipAnswerBox = false;
  ASSERT_TRUE(app.InitInstance({}));
  EXPECT_EQ(windows.shown.back(), "tip 6");
  EXPECT_EQ(GetProfileInt("PrefGeneral", "CurrentTip", -1), 6);
  EXPECT_EQ(GetProfileInt("PrefGeneral", "ShowTip", -1), 0);
  // ShowTip 0: no tip at the next start, but the command still shows it.
  FakeWindows again;
  COrvaneApp second;
  second.SetWindows(&again);
  ASSERT_TRUE(second.InitInstance({}));
  EXPECT_EQ(std::count(again.shown.begin(), again.shown.end(), "tip 7"), 0);
  CommandState tipState;
  ASSERT_TRUE(second.UpdateCommand(32968, tipState));
  EXPECT_TRUE(tipState.m_bEnabled);
  second.ExecuteCommand(32968);
  // The first run stored 6, so the command goes on with 7. It also stores the box as this second
  // fake returns it, which sets ShowTip back to 1.
  EXPECT_EQ(again.shown.back(), "tip 7");
  EXPECT_EQ(GetProfileInt("PrefGeneral", "ShowTip", -1), 1);
}

// The test folder holds no CAM.TIP. HasKey is used because reading a value with a default can't
// tell a missing key from a stored one.
TEST_F(AppTest, NoTipFileWritesNothingAndDisablesTheCommand) {
  WriteProfileString("PrefGeneral", "Path", folder.dir + "/");
  ASSERT_TRUE(app.InitInstance({}));
  EXPECT_FALSE(AppProfile().HasKey("PrefGeneral", "CurrentTip"));
  EXPECT_FALSE(AppProfile().HasKey("PrefGeneral", "ShowTip"));
  CommandState s;
  ASSERT_TRUE(app.UpdateCommand(32968, s));
  EXPECT_FALSE(s.m_bEnabled);
}

// A second application object stands for the next program start, since the key map is read in
// InitInstance.
TEST_F(AppTest, KeyMapFileReplacesTableAtStartADamagedOneDoesNot) {
  std::vector<res::Accelerator> mine = {{'O', res::kModCtrl, 57601}};
  ASSERT_TRUE(SaveKeyMap(folder.Path(kKeyMapFileName), mine));
  ASSERT_TRUE(app.InitInstance({}));
  EXPECT_EQ(windows.installed, mine);
  EXPECT_EQ(app.KeyTable(), mine);

  // The first line is a proper heading, but the entry below it names no key. The file is refused,
  // nothing is installed and the built-in table stays.
  folder.Write(kKeyMapFileName, "Vorplex keyboard map 1\n57601 nonsense\n");
  FakeWindows again;
  COrvaneApp second;
  second.SetWindows(&again);
  ASSERT_TRUE(second.InitInstance({}));
  EXPECT_TRUE(again.installed.empty());
  EXPECT_EQ(second.KeyTable(), res::AcceleratorTable(res::IDR_CAMTYPE));
}

// Reads the file back with LoadKeyMap, so the stored form is checked by the same reader that is
// used elsewhere for key maps.
TEST_F(AppTest, StoreKeyMapWritesTheFileAndInstallsIt) {
  std::vector<res::Accelerator> mine = {{'Q', res::kModCtrl, 57665}};
  ASSERT_TRUE(app.StoreKeyMap(mine));
  std::vector<res::Accelerator> back;
  ASSERT_TRUE(LoadKeyMap({folder.dir}, back));
  EXPECT_EQ(back, mine);
  EXPECT_EQ(windows.installed, mine);
}

// Without a frame, start-up has to stop before it creates the first document.
TEST_F(AppTest, FrameThatCannotBeCreatedEndsStartup) {
  windows.frameFails = true;
  EXPECT_FALSE(app.InitInstance({}));
  EXPECT_TRUE(windows.docs.empty());
}

// ---- Opening files ----

TEST_F(AppTest, CommandLineGerberFilesGoIntoOneDocument) {
  std::string a = Gerber("a.gbr"), b = Gerber("b.gbr");
  // Both files arrive in one call and fill layers 1 and 2 of the same document. The two objects
  // are one flash from each, and the import leaves the document modified because no database holds
  // it yet.
  ASSERT_TRUE(app.InitInstance({a, b}));
  ASSERT_EQ(windows.docs.size(), 1u);
  COrvaneDoc& doc = *windows.docs[0];
  EXPECT_EQ(doc.m_astrLayerFile[1], "a.gbr");
  EXPECT_EQ(doc.m_astrLayerFile[2], "b.gbr");
  EXPECT_EQ(Objects(doc), 2);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(AppTest, UnreadableCommandLineFileEndsStartup) {
  testing::internal::CaptureStderr();
  EXPECT_FALSE(app.InitInstance({folder.Path("missing.gbr")}));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("missing.gbr"), std::string::npos) << err;
}

// The upper-case .KVR shows that the extension is compared without regard to case, and
// board.cam.gbr that only the last extension counts.
TEST_F(AppTest, DatabasesOpenByExtensionOtherFilesImport) {
  ASSERT_TRUE(app.InitInstance({}));
  std::string db = Database("board.cam");
  std::filesystem::copy_file(db, folder.Path("board.KVR"));
  std::string gbr = Gerber("board.cam.gbr");
  COrvaneDoc* fromCam = app.OpenDocumentFile(db);
  ASSERT_NE(fromCam, nullptr);
  EXPECT_EQ(fromCam->m_astrLayerName[1], "TOP.GBR");
  EXPECT_EQ(Objects(*fromCam), 1);
  EXPECT_FALSE(fromCam->IsModified());
  ASSERT_NE(app.OpenDocumentFile(folder.Path("board.KVR")), nullptr);
  COrvaneDoc* imported = app.OpenDocumentFile(gbr);
  ASSERT_NE(imported, nullptr);
  EXPECT_EQ(imported->m_astrLayerFile[1], "board.cam.gbr");
  EXPECT_TRUE(imported->IsModified());
  // Four documents: the empty one from start-up, two databases and one import.
  EXPECT_EQ(windows.docs.size(), 4u);
  // The newest comes first, and the imported Gerber file is not entered.
  EXPECT_EQ(app.RecentFiles().Files(), (std::vector<std::string>{folder.Path("board.KVR"), db}));
  EXPECT_EQ(app.OpenDocumentFile(folder.Path("nothing.cam")), nullptr);
  EXPECT_EQ(windows.docs.size(), 4u);
}

TEST_F(AppTest, DamagedDatabaseLeavesNoDocumentAndTheOthersUntouched) {
  ASSERT_TRUE(app.InitInstance({}));
  std::string db = Database("good.cam");
  COrvaneDoc* good = app.OpenDocumentFile(db);
  ASSERT_NE(good, nullptr);
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(db, bytes));
  // Half of a good database still begins correctly and breaks off inside, so the failure comes
  // while reading and not at the first bytes.
  folder.Write("bad.cam", bytes.substr(0, bytes.size() / 2));
  // Taken after the good file was opened, so an equal count later means the failed document was
  // removed again.
  size_t before = windows.docs.size();
  EXPECT_EQ(app.OpenDocumentFile(folder.Path("bad.cam")), nullptr);
  EXPECT_EQ(windows.docs.size(), before);
  EXPECT_FALSE(host.Messages().empty());
  EXPECT_EQ(Objects(*good), 1);
  EXPECT_EQ(good->m_astrLayerName[1], "TOP.GBR");
  // The same through File > Open.
  host.messageAnswers.clear();
  host.fileAnswers.push_back({true, {folder.Path("bad.cam")}, 1, false});
  size_t messages = host.Messages().size();
  app.ExecuteCommand(57601);
  EXPECT_EQ(windows.docs.size(), before);
  // The message list keeps growing over the test, so only a rise above the earlier count shows
  // that this attempt reported something.
  EXPECT_GT(host.Messages().size(), messages);
  ASSERT_FALSE(host.fileRequests.empty());
  EXPECT_EQ(host.fileRequests.back().filter, "Database File (*.cam;*.kvr) |*.cam;*.kvr||");
}

TEST_F(AppTest, FileOpenOfAMissingFileSaysSo) {
  host.fileAnswers.push_back({true, {folder.Path("gone.cam")}, 1, false});
  app.OnFileOpen();
  ASSERT_EQ(host.Messages().size(), 1u);
  EXPECT_EQ(host.Messages()[0], "Cannot Open File for Reading\n\nFile:" + folder.Path("gone.cam"));
}

// SaveModified returns whether the window may close: Cancel gives false; No, or a completed save,
// gives true.
TEST_F(AppTest, ExitAsksToSaveAModifiedDocument) {
  WriteProfileString("PrefGeneral", "Path", folder.dir + "/");
  COrvaneDoc doc;
  doc.OnNewDocument();
  doc.SetTitle("CAM1");
  EXPECT_TRUE(COrvaneApp::SaveModified(doc));  // not modified: no question
  EXPECT_TRUE(host.Messages().empty());
  doc.SetModifiedFlag(true);
  // The host uses up its answers in order, so the first call below gets Cancel and the second No.
  host.messageAnswers = {ui::IDCANCEL, ui::IDNO};
  EXPECT_FALSE(COrvaneApp::SaveModified(doc));
  EXPECT_TRUE(COrvaneApp::SaveModified(doc));
  ASSERT_EQ(host.Messages().size(), 2u);
  EXPECT_EQ(host.Messages()[0], "Save changes to CAM1?");
  // Yes with the save dialog cancelled keeps the window open.
  host.messageAnswers = {ui::IDYES};
  // No file answer is queued here, which the headless host treats as a cancelled dialog.
  EXPECT_FALSE(COrvaneApp::SaveModified(doc));
  // Yes and a file name saves.
  host.messageAnswers = {ui::IDYES};
  host.fileAnswers.push_back({true, {folder.Path("saved.cam")}, 1, false});
  EXPECT_TRUE(COrvaneApp::SaveModified(doc));
  EXPECT_TRUE(FileExists(folder.Path("saved.cam")));
}

// The first call runs before a view is active and must not reach the view made afterwards, so only
// one ZoomAll is expected.
TEST_F(AppTest, ForwardersReachTheActiveView) {
  app.ZoomActiveViewAll();  // no view: nothing happens
  FakeView view;
  SetActiveOrvaneView(&view);
  app.ZoomActiveViewAll();
  app.ZoomToFilmBox(0, 0, 12000, 9000);
  app.ApplyToolPathDialog();
  app.ReverseToolPathDirection();
  app.CancelToolPathDialog();
  app.PickToolPathPlunge();
  app.PickToolPathRetract();
  EXPECT_EQ(view.calls, (std::vector<std::string>{"ZoomAll", "ZoomFilmBox", "ApplyRout", "ReverseRout",
                                                  "CancelRout", "Plunge", "Retract"}));
  // The box is kept as given, with the second corner in elements 2 and 3.
  EXPECT_EQ(view.m_anFilmBox[2], 12000);
  EXPECT_EQ(view.m_anFilmBox[3], 9000);
}

// Command 57600 numbers new documents on from CAM1, and 57616 is the first recent file.
TEST_F(AppTest, AboutNewAndRecentFiles) {
  app.ExecuteCommand(57664);
  EXPECT_EQ(windows.shown.back(), "about");
  app.ExecuteCommand(57600);
  app.ExecuteCommand(57600);
  ASSERT_EQ(windows.docs.size(), 2u);
  EXPECT_EQ(windows.docs[1]->GetTitle(), "CAM2");
  std::string db = Database("r.cam");
  app.RecentFiles().Add(db);
  CommandState s;
  ASSERT_TRUE(app.UpdateCommand(57616, s));
  EXPECT_TRUE(s.m_bEnabled);
  ASSERT_TRUE(app.UpdateCommand(57617, s));
  // The list holds one file, so its second entry stays disabled.
  EXPECT_FALSE(s.m_bEnabled);
  app.ExecuteCommand(57616);
  ASSERT_EQ(windows.docs.size(), 3u);
  EXPECT_EQ(windows.docs[2]->GetPathName(), db);
}

}  // namespace
}  // namespace shelltest
