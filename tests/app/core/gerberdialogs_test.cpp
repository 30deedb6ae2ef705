// The Gerber import and export dialogs as a user drives them: Import
// Gerber and Quick Load through their commands, the export dialog's rows,
// scrolling, directory and extension, the advanced options and the
// Import/Export preferences with what they store.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/core/exportdialogs.h"
#include "app/core/gerbercommands.h"
#include "app/core/gerberdialogs.h"
#include "document/orvanedoc.h"
#include "fakes.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/ui/headless_dialog.h"
#include "platform/ui/uihost.h"
#include "resources/gerberio.h"
#include "resources/resource.h"

namespace shelltest {
namespace {

using namespace vorplex;
namespace r = vorplex::res;

// Drives the Gerber dialogs without a screen: a test queues file picker answers and dialog scripts
// on a headless host, then calls the command, and the scripts run while the dialogs are open.
// Scripts click, type and copy what they see into locals; afterwards the test checks those copies,
// the document and the stored profile. The fixture gives a test a fresh document and its own
// profile folder, and puts the global host, active document and current folder back at the end.
// The two constants are ids of dialogs opened from inside the others.
constexpr unsigned kGerbSetting = 144;
constexpr unsigned kGerbinOptions = 281;
// One flash at 1.0 by 1.0 inch with a 0.010 inch round aperture. The format statement declares two
// integer and four decimal digits with leading zeros omitted, so X10000 reads as 1.0000.
const char kSimpleX[] = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\nD10*\nX10000Y10000D03*\nM02*\n";
// RS-274-D without a format statement: the decimals come from the dialog.
const char kSimpleD[] = "G01*\nD10*\nX10000Y10000D03*\nM02*\n";

// Member order matters: folder is declared first and so destroyed last, after the document and the
// host. The commands reach the host and the profile as globals, which is why SetUp installs them
// before a dialog opens.
class GerberDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::SetHost(&host);
    WriteProfileString("PrefGeneral", "Path", folder.dir + "/");
    doc.OnNewDocument();
    SetActiveOrvaneDoc(&doc);
    // Kept because the Quick Load tests and Apply Directory move the process to another folder.
    startFolder = GetCurrentFolder();
  }
  void TearDown() override {
    // Leaves the temporary folder before it is deleted with the fixture's members, so the next
    // test starts in a folder that exists. The two globals are cleared while host and doc are
    // still alive.
    SetCurrentFolder(startFolder);
    SetActiveOrvaneDoc(nullptr);
    ui::SetHost(nullptr);
  }
  // Queues a script for the dialog with this id. It runs inside the modal call, so locals captured
  // by reference must still be in scope when the command opens the dialog.
  void Script(unsigned id, std::function<void(ui::HeadlessDialog&)> act) {
    host.dialogScripts.push_back({id, std::move(act)});
  }
  ProfileFolder folder;
  ui::HeadlessHost host;
  COrvaneDoc doc;
  std::string startFolder;
};

// ---- Import Gerber (134) ----

TEST_F(GerberDialogTest, ImportGerberDialogShowsItsStartAndCyclesTheDialect) {
  const ui::DialogTemplate* t = r::FindDialog(r::IDD_IMPORTGERB);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->caption, "Import Gerber files...");
  folder.Write("top.gbr", kSimpleD);
  host.fileAnswers.push_back({true, {folder.Path("top.gbr")}, 1, false});
  std::vector<std::string> buttonTexts;
  std::string label, labelAfterSettings, rule;
  int wizardItems = 0, wizardSel = -1, autoDetect = -1;
  // Queued ahead of the settings script, because the Settings click below opens that dialog while
  // this one is still running.
  Script(r::IDD_IMPORTGERB, [&](ui::HeadlessDialog& d) {
    label = d.GetText(r::IDC_IMPGERB_FORMATLABEL);
    wizardItems = d.GetCount(r::IDC_IMPGERB_WIZARD);
    wizardSel = d.GetCurSel(r::IDC_IMPGERB_WIZARD);
    rule = d.GetItemText(r::IDC_IMPGERB_WIZARD, 0);
    autoDetect = d.GetCheck(r::IDC_IMPGERB_AUTODETECT);
    buttonTexts.push_back(d.GetText(r::IDC_IMPGERB_FORMAT));
    // Three clicks make a full turn through the three dialects, so the import still runs as
    // RS-274-D.
    for (int i = 0; i < 3; ++i) {
      d.Click(r::IDC_IMPGERB_FORMAT);
      buttonTexts.push_back(d.GetText(r::IDC_IMPGERB_FORMAT));
    }
    d.Click(r::IDC_IMPGERB_SETTINGS);
    labelAfterSettings = d.GetText(r::IDC_IMPGERB_FORMATLABEL);
    d.Click(r::IDC_IMPGERB_AUTODETECT);  // off: the dialog's digits are read
    d.Click(ui::IDOK);
  });
  Script(kGerbSetting, [](ui::HeadlessDialog& d) {
    d.Type(1042, "2");
    d.Type(1043, "5");
    d.Click(1077);  // Metric (mm)
    d.Click(ui::IDOK);
  });
  ASSERT_TRUE(OnImportGerber(doc));
  EXPECT_EQ(buttonTexts,
            (std::vector<std::string>{"Gerber RS-274", "Gerber RS-274-X", "Gerber FIRE9000", "Gerber RS-274"}));
  EXPECT_EQ(label, "3.4 Leading Abs Inch");
  EXPECT_EQ(labelAfterSettings, "2.5 Leading Abs mm");
  EXPECT_GE(wizardItems, 1);
  EXPECT_EQ(wizardSel, 0);
  EXPECT_EQ(rule, "Auto-Detect Apertures");
  EXPECT_EQ(autoDetect, 1);
  EXPECT_EQ(doc.m_nGerberFormat, kGerberRs274d);
  EXPECT_EQ(doc.m_nIntDigits, 2);
  EXPECT_EQ(doc.m_nDecimals, 5);  // no detection: the digits of the dialog
  EXPECT_EQ(doc.m_nUnits, 1);
  EXPECT_TRUE(doc.m_strWizardTemplate.empty());
  EXPECT_EQ(doc.m_astrLayerFile[1], "top.gbr");
}

TEST_F(GerberDialogTest, ImportGerberWithDetectionStartsFromThreeDecimals) {
  // The stored 5 shows up in the label, but with detection left on it does not become the decimals
  // of the import: the file has no format statement and the document ends with 3.
  WriteProfileInt("GerberImportSettings", "Trail", 5);
  folder.Write("top.gbr", kSimpleD);
  host.fileAnswers.push_back({true, {folder.Path("top.gbr")}, 1, false});
  Script(r::IDD_IMPORTGERB, [](ui::HeadlessDialog& d) {
    EXPECT_EQ(d.GetText(r::IDC_IMPGERB_FORMATLABEL), "3.5 Leading Abs Inch");
    d.Click(ui::IDOK);
  });
  ASSERT_TRUE(OnImportGerber(doc));
  EXPECT_EQ(doc.m_nDecimals, 3);
  EXPECT_EQ(doc.m_bQuickLoad, 0);
}

TEST_F(GerberDialogTest, ImportGerberOptionsAndApertureFileComeBack) {
  folder.Write("top.gbr", kSimpleX);
  folder.Write("top.lst", "D10 ROUND 0.010\n");
  WriteProfileString("GerberImportSettings", "AptExtension", "*.REP");
  host.fileAnswers.push_back({true, {folder.Path("top.gbr")}, 1, false});
  // File answers are used in order: the Gerber file first, then the aperture list picked from
  // inside the dialog.
  host.fileAnswers.push_back({true, {folder.Path("top.lst")}, 1, false});
  std::vector<std::string> refusals;
  Script(r::IDD_IMPORTGERB, [&](ui::HeadlessDialog& d) {
    d.Click(r::IDC_IMPGERB_OPTIONS);
    // Copied once the options dialog has closed, so the list holds what was raised up to there and
    // nothing from the import that follows.
    refusals = host.Messages();
    d.Click(r::IDC_IMPGERB_APTPICK);
    EXPECT_EQ(d.GetText(r::IDC_IMPGERB_APTFILE), folder.Path("top.lst"));
    d.Click(ui::IDOK);
  });
  Script(kGerbinOptions, [](ui::HeadlessDialog& d) {
    // A two-character entry is refused as the end of a block. The refusal shows a message and
    // keeps the dialog open, so the same script can go on with a valid entry.
    d.Type(1645, "*;");
    d.Click(ui::IDOK);  // refused, stays open
    EXPECT_FALSE(d.Ended());
    d.Type(1645, "#");
    d.Click(1643);  // 360-degree arcs
    d.Click(ui::IDOK);
  });
  ASSERT_TRUE(OnImportGerber(doc));
  ASSERT_EQ(refusals.size(), 1u) << ::testing::PrintToString(refusals);
  EXPECT_EQ(refusals[0], "Invalid End of Gerber Block Character.\n\nPlease correct");
  ASSERT_EQ(host.fileRequests.size(), 2u);
  EXPECT_EQ(host.fileRequests[1].filter, "Aperture File (*.REP) |*.REP| All Files (*.*) |*.*||");
  EXPECT_FALSE(host.fileRequests[1].multiSelect);
  EXPECT_EQ(doc.m_strApertureListFile, folder.Path("top.lst"));
  EXPECT_EQ(doc.m_cEndOfBlock, '#');
  EXPECT_EQ(doc.m_b360Arc, 0);  // cleared after the run
}

TEST_F(GerberDialogTest, CancelInTheImportGerberDialogTakesBackThePaths) {
  folder.Write("top.gbr", kSimpleX);
  host.fileAnswers.push_back({true, {folder.Path("top.gbr")}, 1, false});
  // Cancel comes after the file was already picked, so the paths have been taken in and must be
  // dropped again.
  Script(r::IDD_IMPORTGERB, [](ui::HeadlessDialog& d) { d.Click(ui::IDCANCEL); });
  EXPECT_FALSE(OnImportGerber(doc));
  EXPECT_TRUE(doc.m_astrLayerName[1].empty());
  // The next import reads only what it was given.
  folder.Write("bot.gbr", kSimpleX);
  host.fileAnswers.push_back({true, {folder.Path("bot.gbr")}, 1, false});
  Script(r::IDD_IMPORTGERB, [](ui::HeadlessDialog& d) { d.Click(ui::IDOK); });
  ASSERT_TRUE(OnImportGerber(doc));
  // Slot 1 goes to the new file and slot 2 stays empty: had top.gbr lingered from the cancelled
  // run, two layers would have appeared.
  EXPECT_EQ(doc.m_astrLayerFile[1], "bot.gbr");
  EXPECT_TRUE(doc.m_astrLayerName[2].empty());
}

// ---- Quick Load (1536) ----

TEST_F(GerberDialogTest, QuickLoadListsTheFolderEntersFoldersAndImportsEveryFile) {
  const std::string job = folder.Path("job");
  // Sets up the cases of the listing: sub is offered as a folder but .git is not, and .hidden is
  // left out of the files.
  std::filesystem::create_directories(job + "/sub");
  std::filesystem::create_directories(job + "/.git");
  folder.Write("job/TOP.GBR", kSimpleX);
  folder.Write("job/TOP.LST", "D10 ROUND 0.010\n");
  folder.Write("job/NOTES.TXT", "some notes\n");
  folder.Write("job/DRILL.NC", "M48\nT01C0.035\n%\nT01\nX01Y01\nM30\n");
  folder.Write("job/.hidden", "x");
  folder.Write("job/sub/inner.gbr", kSimpleX);
  // Quick Load opens on the current folder, so it is set before the command runs.
  ASSERT_TRUE(SetCurrentFolder(job));
  // Of the stored digits Quick Load takes the 2 but starts the decimals at 3 instead of the stored
  // 5, hence 2.3 in the label.
  WriteProfileInt("GerberImportSettings", "Lead", 2);
  WriteProfileInt("GerberImportSettings", "Trail", 5);
  auto items = [](ui::HeadlessDialog& d, int id) {
    std::vector<std::string> out;
    for (int i = 0; i < d.GetCount(id); ++i) out.push_back(d.GetItemText(id, i));
    return out;
  };
  Script(r::IDD_QUICKLOAD, [&](ui::HeadlessDialog& d) {
    EXPECT_EQ(d.GetCaption(), "Gerber Quick Load...");
    // Both paths are resolved before the comparison, because the temporary folder may be reached
    // through a link or be written with a closing slash.
    EXPECT_EQ(std::filesystem::canonical(d.GetText(r::IDC_QUICK_FOLDER)), std::filesystem::canonical(job));
    EXPECT_EQ(items(d, r::IDC_QUICK_FILES), (std::vector<std::string>{"DRILL.NC", "NOTES.TXT", "TOP.GBR", "TOP.LST"}));
    // The file list is for show: the import takes the folder, not a selection.
    EXPECT_FALSE(d.IsEnabled(r::IDC_QUICK_FILES));
    EXPECT_EQ(items(d, r::IDC_QUICK_FOLDERS), (std::vector<std::string>{"..", "sub"}));
    EXPECT_EQ(items(d, r::IDC_QUICK_DRIVES), (std::vector<std::string>{"/"}));
    EXPECT_EQ(d.GetText(r::IDC_QUICK_LABEL), "Start Units:  2.3 Leading Abs Inch");
    EXPECT_EQ(d.GetItemText(r::IDC_QUICK_WIZARD, d.GetCurSel(r::IDC_QUICK_WIZARD)), "Auto-Detect Apertures");
    EXPECT_EQ(d.GetFocus(), r::IDC_QUICK_FOLDERS);
    // Into sub and back out.
    EXPECT_TRUE(d.DoubleClick(r::IDC_QUICK_FOLDERS, 1));
    EXPECT_EQ(items(d, r::IDC_QUICK_FILES), (std::vector<std::string>{"inner.gbr"}));
    // sub has no folders of its own, so ".." stands alone and index 0 leads back out.
    EXPECT_EQ(items(d, r::IDC_QUICK_FOLDERS), (std::vector<std::string>{".."}));
    EXPECT_TRUE(d.DoubleClick(r::IDC_QUICK_FOLDERS, 0));
    EXPECT_EQ(items(d, r::IDC_QUICK_FILES).size(), 4u);
    d.Click(r::IDC_QUICK_UNITS);
    EXPECT_EQ(d.GetText(r::IDC_QUICK_LABEL), "Start Units:  2.4 Leading Abs Inch");
    d.Click(ui::IDOK);
  });
  Script(kGerbSetting, [](ui::HeadlessDialog& d) {
    d.Type(1043, "4");
    d.Click(ui::IDOK);
  });
  ASSERT_TRUE(OnGerberQuickLoad(doc));
  std::vector<std::string> names;
  // Slots 1 to 50 are scanned instead of slot 1 alone, so a stray layer further on would show up
  // in the list.
  for (int i = 1; i <= 50; ++i)
    if (!doc.m_astrLayerName[static_cast<size_t>(i)].empty()) names.push_back(doc.m_astrLayerFile[static_cast<size_t>(i)]);
  // DRILL.NC is dropped by name; the list and the notes are tried as
  // aperture lists and leave no layer.
  EXPECT_EQ(names, (std::vector<std::string>{"TOP.GBR"}));
  // Four decimals is what the settings dialog typed and also what TOP.GBR declares.
  EXPECT_EQ(doc.m_nDecimals, 4);
  EXPECT_EQ(doc.m_bQuickLoad, 0);
}

TEST_F(GerberDialogTest, QuickLoadFolderStepsStopAtTheRoot) {
  // Stepping up from /a gives / and not an empty text, and ".." at the root stays there. Entering
  // usr from / gives /usr with a single slash. The folders need not exist, since the step is
  // worked out on the text.
  struct Case {
    const char* folder;
    const char* entry;
    const char* entered;
  } cases[] = {{"/a/b", "..", "/a"}, {"/a", "..", "/"}, {"/", "..", "/"}, {"/", "usr", "/usr"}, {"/a", "c", "/a/c"}};
  for (const Case& c : cases) EXPECT_EQ(CQuickLoad::EnterFolder(c.folder, c.entry), c.entered) << c.folder;
  // At the root no ".." is offered. front() needs the root to hold at least one listed folder.
  EXPECT_EQ(QuickLoadFolderList("/").front() == "..", false);
}

TEST_F(GerberDialogTest, QuickLoadCancelImportsNothing) {
  folder.Write("TOP.GBR", kSimpleX);
  ASSERT_TRUE(SetCurrentFolder(folder.dir));
  Script(r::IDD_QUICKLOAD, [](ui::HeadlessDialog& d) { d.Click(ui::IDCANCEL); });
  EXPECT_FALSE(OnGerberQuickLoad(doc));
  EXPECT_TRUE(doc.m_astrLayerName[1].empty());
  EXPECT_FALSE(doc.IsModified());
}

// ---- Export Gerber (141) ----

class ExportDialogTest : public GerberDialogTest {
 protected:
  // Opens the export dialog on `files` (layer -> file name), runs `act`.
  int Run(const std::map<int, std::string>& files, int format, std::function<void(ui::HeadlessDialog&)> act) {
    // A new dialog object for each run, so that nothing carries over. It replaces the previous
    // one, whose results must be read before that.
    dlg = std::make_unique<CExportGerb>();
    dlg->m_nFormat = format;
    // Slots are indexed by layer number, so {3, "BOT.GBR"} fills m_astrFiles[3], and layers left
    // out of the map stay unnamed.
    for (const auto& [layer, name] : files) dlg->m_astrFiles[static_cast<size_t>(layer)] = name;
    Script(r::IDD_EXPORTGERB, std::move(act));
    return dlg->DoModal();
  }
  // Reads the five visible rows as layer:file:flag, so "3:BOT.GBR:1" is layer 3, named and flagged
  // for writing. With the list scrolled, the first part tells which layers the rows show.
  static std::vector<std::string> Rows(ui::HeadlessDialog& d) {
    std::vector<std::string> out;
    for (int k = 0; k < 5; ++k)
      out.push_back(d.GetText(r::IDC_EXPGERB_ROWBUTTON[k]) + ":" + d.GetText(r::IDC_EXPGERB_ROWEDIT[k]) + ":" +
                    std::to_string(d.GetCheck(r::IDC_EXPGERB_ROWCHECK[k])));
    return out;
  }
  std::unique_ptr<CExportGerb> dlg;
};

TEST_F(ExportDialogTest, OpensWithItsRowsFlagsAndStoredOptions) {
  // Written before Run constructs the dialog, as the arcs box and the extension are filled from
  // the profile.
  WriteProfileInt("GerbExAdvanced", "Circular", 1);
  WriteProfileString("GerbExAdvanced", "Extension", "art");
  std::vector<std::string> rows;
  Run({{1, "TOP.GBR"}, {3, "BOT.GBR"}}, kGerberRs274x, [&](ui::HeadlessDialog& d) {
    EXPECT_EQ(d.GetCaption(), "Export Gerber Data...");
    EXPECT_EQ(d.GetText(r::IDC_EXPGERB_FORMAT), "RS-274-X");
    EXPECT_EQ(d.GetText(r::IDC_EXPGERB_FORMATLABEL), "3.4 Leading Abs Inch");
    EXPECT_EQ(d.GetText(r::IDC_EXPGERB_WRITEALL), "Clear All");
    EXPECT_EQ(d.GetText(r::IDC_EXPGERB_EXTENSION), "art");
    EXPECT_EQ(d.GetCheck(r::IDC_EXPGERB_ARCS), 1);
    // RS-274-X carries its aperture definitions in the file itself, so the controls for a separate
    // aperture file are hidden.
    EXPECT_FALSE(d.IsVisible(r::IDC_EXPGERB_APTFILE));
    EXPECT_FALSE(d.IsVisible(r::IDC_EXPGERB_APTPICK));
    rows = Rows(d);
    // An unnamed layer given a name in its row gets no flag by that.
    d.Type(r::IDC_EXPGERB_ROWEDIT[1], "MID.GBR");
    d.FocusOn(r::IDC_EXPGERB_ROWEDIT[0]);
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(rows, (std::vector<std::string>{"1:TOP.GBR:1", "2::0", "3:BOT.GBR:1", "4::0", "5::0"}));
  EXPECT_EQ(dlg->m_astrFiles[2], "MID.GBR");
  EXPECT_EQ(dlg->m_abWrite[2], 0);
  EXPECT_EQ(dlg->m_abWrite[1], 1);
  EXPECT_EQ(dlg->m_bArcs, 1);
}

TEST_F(ExportDialogTest, WriteAllAfterClearAllFlagsEveryNamedLayer) {
  std::vector<std::string> cleared, written;
  std::string text;
  Run({{1, "TOP.GBR"}, {2, "MID.GBR"}}, kGerberRs274x, [&](ui::HeadlessDialog& d) {
    // Starts from a mixed state: layer 2 is unticked and layer 4 gets a name without a flag. The
    // button still acts as Clear All, so the first click clears the flags, and the second sets
    // those of 1, 2 and 4 and leaves the unnamed 3 and 5 at 0.
    d.Click(r::IDC_EXPGERB_ROWCHECK[1]);  // layer 2 off
    d.Type(r::IDC_EXPGERB_ROWEDIT[3], "NEW.GBR");
    // Moves the focus off the edited row before a button is pressed, as it would move by hand.
    d.FocusOn(r::IDC_EXPGERB_ROWEDIT[0]);
    d.Click(r::IDC_EXPGERB_WRITEALL);
    cleared = Rows(d);
    text = d.GetText(r::IDC_EXPGERB_WRITEALL);
    d.Click(r::IDC_EXPGERB_WRITEALL);
    written = Rows(d);
    EXPECT_EQ(d.GetText(r::IDC_EXPGERB_WRITEALL), "Clear All");
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(text, "Write All");
  EXPECT_EQ(cleared, (std::vector<std::string>{"1:TOP.GBR:0", "2:MID.GBR:0", "3::0", "4:NEW.GBR:0", "5::0"}));
  EXPECT_EQ(written, (std::vector<std::string>{"1:TOP.GBR:1", "2:MID.GBR:1", "3::0", "4:NEW.GBR:1", "5::0"}));
}

TEST_F(ExportDialogTest, ScrollingShowsLaterLayersAndKeepsTheTexts) {
  std::vector<std::string> at45, back, again;
  Run({{1, "TOP.GBR"}, {48, "L48.GBR"}}, kGerberRs274x, [&](ui::HeadlessDialog& d) {
    d.Type(r::IDC_EXPGERB_ROWEDIT[1], "TWO.GBR");
    // Five rows cover 50 layers: position p shows layers p + 1 to p + 5, so 45 is the last
    // position and shows 46 to 50.
    d.Scroll(r::IDC_EXPGERB_SCROLL, 45);
    at45 = Rows(d);
    // Row index 4 at position 45 is layer 50, so the text must end up in m_astrFiles[50] although
    // the rows show other layers in between.
    d.Type(r::IDC_EXPGERB_ROWEDIT[4], "L50.GBR");
    d.ScrollStep(r::IDC_EXPGERB_SCROLL, ui::ScrollCode::kPageDown);  // stays at 45
    EXPECT_EQ(d.GetPos(r::IDC_EXPGERB_SCROLL), 45);
    d.Scroll(r::IDC_EXPGERB_SCROLL, 0);
    back = Rows(d);
    d.ScrollStep(r::IDC_EXPGERB_SCROLL, ui::ScrollCode::kLineDown);
    EXPECT_EQ(d.GetPos(r::IDC_EXPGERB_SCROLL), 1);
    d.Scroll(r::IDC_EXPGERB_SCROLL, 45);
    again = Rows(d);
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(at45, (std::vector<std::string>{"46::0", "47::0", "48:L48.GBR:1", "49::0", "50::0"}));
  EXPECT_EQ(back, (std::vector<std::string>{"1:TOP.GBR:1", "2:TWO.GBR:0", "3::0", "4::0", "5::0"}));
  EXPECT_EQ(again, (std::vector<std::string>{"46::0", "47::0", "48:L48.GBR:1", "49::0", "50:L50.GBR:0"}));
  EXPECT_EQ(dlg->m_astrFiles[50], "L50.GBR");
  EXPECT_EQ(dlg->m_astrFiles[2], "TWO.GBR");
}

TEST_F(ExportDialogTest, ApplyDirectoryMovesTheFlaggedFilesAndCreatesTheFolder) {
  const std::string out = folder.Path("out/new");
  Run({{1, "/old/TOP.GBR"}, {2, "/old/MID.GBR"}, {3, "/old/BOT.GBR"}}, kGerberRs274d, [&](ui::HeadlessDialog& d) {
    EXPECT_TRUE(d.IsVisible(r::IDC_EXPGERB_APTFILE));
    d.Click(r::IDC_EXPGERB_ROWCHECK[1]);  // MID stays where it was
    d.Type(r::IDC_EXPGERB_DIRECTORY, out);
    d.Click(r::IDC_EXPGERB_APPLYDIR);
    // The box comes back with a closing slash, and the bare file name is set behind it:
    // /old/TOP.GBR keeps TOP.GBR and loses /old.
    EXPECT_EQ(d.GetText(r::IDC_EXPGERB_DIRECTORY), out + "/");
    EXPECT_EQ(d.GetText(r::IDC_EXPGERB_ROWEDIT[0]), out + "/TOP.GBR");
    d.Click(ui::IDOK);
  });
  EXPECT_TRUE(FolderExists(out));
  EXPECT_EQ(dlg->m_astrFiles[1], out + "/TOP.GBR");
  EXPECT_EQ(dlg->m_astrFiles[2], "/old/MID.GBR");
  EXPECT_EQ(dlg->m_astrFiles[3], out + "/BOT.GBR");
  // Applied again, an existing folder is left as it is and becomes current.
  Run({{1, out + "/TOP.GBR"}}, kGerberRs274x, [&](ui::HeadlessDialog& d) {
    d.Type(r::IDC_EXPGERB_DIRECTORY, out);
    d.Click(r::IDC_EXPGERB_APPLYDIR);
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(std::filesystem::canonical(GetCurrentFolder()), std::filesystem::canonical(out));
  EXPECT_EQ(dlg->m_astrFiles[1], out + "/TOP.GBR");
}

TEST_F(ExportDialogTest, ApplyExtensionChangesOnlyTheFileNamePart) {
  // The extension is what follows the last dot after the last slash. The dot in /a.b/TOP belongs
  // to the folder, so art is appended; TOP.C.GBR loses GBR but keeps C; and in .GBR the dot opens
  // the name, so the result is .GBR.art.
  struct Case {
    const char* file;
    const char* result;
  } cases[] = {{"TOP.GBR", "TOP.art"}, {"TOP", "TOP.art"}, {"/a.b/TOP", "/a.b/TOP.art"},
               {"/x/TOP.C.GBR", "/x/TOP.C.art"}, {"/x/.GBR", "/x/.GBR.art"}};
  for (const Case& c : cases) EXPECT_EQ(CExportGerb::ApplyExtension(c.file, "art"), c.result) << c.file;
  Run({{1, "TOP.GBR"}, {2, "TOP"}, {3, "/a.b/TOP"}, {4, "SKIP.GBR"}}, kGerberRs274x, [](ui::HeadlessDialog& d) {
    d.Click(r::IDC_EXPGERB_ROWCHECK[3]);  // layer 4 not written
    d.Type(r::IDC_EXPGERB_EXTENSION, "art");
    d.Click(r::IDC_EXPGERB_APPLYEXT);
    EXPECT_EQ(d.GetText(r::IDC_EXPGERB_ROWEDIT[1]), "TOP.art");
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(dlg->m_astrFiles[1], "TOP.art");
  EXPECT_EQ(dlg->m_astrFiles[2], "TOP.art");
  EXPECT_EQ(dlg->m_astrFiles[3], "/a.b/TOP.art");
  EXPECT_EQ(dlg->m_astrFiles[4], "SKIP.GBR");
  EXPECT_EQ(GetProfileString("GerbExAdvanced", "Extension", ""), "art");
}

TEST_F(ExportDialogTest, RS274DNeedsAnApertureFileAndTheDialectCycles) {
  std::vector<std::string> texts;
  bool openAfterOk = false;
  int shownAfterCycle = -1;
  const int result = Run({{1, "TOP.GBR"}}, kGerberRs274d, [&](ui::HeadlessDialog& d) {
    // No aperture file was given, so this OK is refused and the script goes on in the same dialog.
    d.Click(ui::IDOK);
    openAfterOk = !d.Ended();
    for (int i = 0; i < 3; ++i) {
      d.Click(r::IDC_EXPGERB_FORMAT);
      texts.push_back(d.GetText(r::IDC_EXPGERB_FORMAT));
    }
    shownAfterCycle = d.IsVisible(r::IDC_EXPGERB_APTPICK) ? 1 : 0;
    d.Click(r::IDC_EXPGERB_FORMAT);  // RS-274-X: no aperture file needed
    d.Click(ui::IDOK);
  });
  EXPECT_TRUE(openAfterOk);
  // One message for two OK clicks: the second, in RS-274-X, passed without a complaint.
  ASSERT_EQ(host.Messages().size(), 1u) << ::testing::PrintToString(host.Messages());
  EXPECT_EQ(host.Messages()[0], "Gerber RS-274  requires an Aperture file!");
  EXPECT_EQ(texts, (std::vector<std::string>{"RS-274-X", "Fire9000", "RS-274"}));
  EXPECT_EQ(shownAfterCycle, 1);
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(dlg->m_nFormat, kGerberRs274x);
}

TEST_F(ExportDialogTest, CancelStoresNothing) {
  const int result = Run({{1, "TOP.GBR"}}, kGerberRs274x, [](ui::HeadlessDialog& d) {
    d.Click(r::IDC_EXPGERB_ARCS);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  // "unset" is the fallback given here, so getting it back shows that the key was not written at
  // all, not even as 0.
  EXPECT_EQ(GetProfileString("GerbExAdvanced", "Circular", "unset"), "unset");
}

TEST_F(GerberDialogTest, AdvancedOptionsEnableTheResolutionOnlyForFire9000) {
  // One dialog and one script for each dialect. enabled is local to the pass, so the results do
  // not mix.
  for (int format : {kGerberRs274d, kGerberRs274x, kGerberFire9000}) {
    std::vector<bool> enabled;
    Script(r::IDD_GERBADV, [&](ui::HeadlessDialog& d) {
      for (int id : {r::IDC_GERBADV_RES4, r::IDC_GERBADV_RES8, r::IDC_GERBADV_RES16, r::IDC_GERBADV_RESGROUP})
        enabled.push_back(d.IsEnabled(id));
      // Resolution 1 is the middle button, and it is ticked even while the group is disabled.
      EXPECT_EQ(d.GetCheck(r::IDC_GERBADV_RES8), 1);
      d.Click(r::IDC_GERBADV_VECTORFILL);
      d.Click(ui::IDOK);
    });
    CGerbAdv adv;
    adv.m_nFormat = format;
    adv.m_nFireRes = 1;
    EXPECT_EQ(adv.DoModal(), ui::IDOK);
    EXPECT_EQ(adv.m_bVectorFill, 1);
    const bool fire = format == kGerberFire9000;
    EXPECT_EQ(enabled, (std::vector<bool>{fire, fire, fire, fire})) << format;
  }
}

// ---- Import/Export Preferences (241) ----

TEST_F(GerberDialogTest, PreferencesShowTheEmptyProfileDefaultsAndCycleTheDialects) {
  std::vector<std::string> importTexts, exportTexts;
  Script(r::IDD_IMPORTEXPORT, [&](ui::HeadlessDialog& d) {
    EXPECT_EQ(d.GetCaption(), "Import/Export Preferences...");
    EXPECT_EQ(d.GetText(r::IDC_IMPEXP_GERBEREXT), "*.GBR;*.GER;*.PHO");
    EXPECT_EQ(d.GetText(r::IDC_IMPEXP_APTEXT), "*.LST;*.APT;*.APR;*.REP");
    EXPECT_EQ(d.GetText(r::IDC_IMPEXP_QUICKSIZE), "27.5");
    EXPECT_EQ(d.GetText(r::IDC_IMPEXP_IMPORTLABEL), "3.4 Leading Abs Inch");
    EXPECT_EQ(d.GetText(r::IDC_IMPEXP_EXPORTLABEL), "3.4 Leading Abs Inch");
    EXPECT_EQ(d.GetCheck(r::IDC_IMPEXP_OPTIMIZE), 1);
    importTexts.push_back(d.GetText(r::IDC_IMPEXP_IMPORTTYPE));
    exportTexts.push_back(d.GetText(r::IDC_IMPEXP_EXPORTTYPE));
    // Both buttons step through the same ring of three but start apart: import at RS274-D, export
    // at RS274-X. Three clicks bring both back to the start.
    for (int i = 0; i < 3; ++i) {
      d.Click(r::IDC_IMPEXP_IMPORTTYPE);
      d.Click(r::IDC_IMPEXP_EXPORTTYPE);
      importTexts.push_back(d.GetText(r::IDC_IMPEXP_IMPORTTYPE));
      exportTexts.push_back(d.GetText(r::IDC_IMPEXP_EXPORTTYPE));
    }
    d.Click(ui::IDCANCEL);
  });
  EXPECT_FALSE(RunImportExportPreferences());
  EXPECT_EQ(importTexts, (std::vector<std::string>{"RS274-D", "RS274-X", "Fire9000", "RS274-D"}));
  EXPECT_EQ(exportTexts, (std::vector<std::string>{"RS274-X", "Fire9000", "RS274-D", "RS274-X"}));
}

TEST_F(GerberDialogTest, PreferencesCancelKeepsTheExportSettingsButTheAdvancedOptionsStay) {
  // The lead is stored as 2, typed as 5 in the nested dialog and dropped by Cancel, so 2 is still
  // stored at the end.
  WriteProfileInt("GerberExportSettings", "Lead", 2);
  Script(r::IDD_IMPORTEXPORT, [&](ui::HeadlessDialog& d) {
    EXPECT_EQ(d.GetText(r::IDC_IMPEXP_EXPORTLABEL), "2.4 Leading Abs Inch");
    d.Click(r::IDC_IMPEXP_EXPORTSETTINGS);
    EXPECT_EQ(d.GetText(r::IDC_IMPEXP_EXPORTLABEL), "5.4 Leading Abs Inch");
    d.Click(r::IDC_IMPEXP_EXPORTTYPE);  // Fire9000: the advanced dialog offers the resolution
    d.Click(r::IDC_IMPEXP_EXPORTOPTIONS);
    d.Click(ui::IDCANCEL);
  });
  Script(kGerbSetting, [](ui::HeadlessDialog& d) {
    d.Type(1042, "5");
    d.Click(ui::IDOK);
  });
  Script(r::IDD_GERBADV, [](ui::HeadlessDialog& d) {
    EXPECT_TRUE(d.IsEnabled(r::IDC_GERBADV_RES16));
    d.Click(r::IDC_GERBADV_STEPREPEAT);
    d.Click(r::IDC_GERBADV_RES16);
    d.Click(ui::IDOK);
  });
  EXPECT_FALSE(RunImportExportPreferences());
  EXPECT_EQ(GetProfileInt("GerberExportSettings", "Lead", 0), 2);
  // The fallback -1 shows that the changed dialect was not stored. The advanced dialog saved its
  // values on its own OK, so Step and FireRes stay; FireRes 2 is the third choice, RES16.
  EXPECT_EQ(GetProfileInt("GerberExportSettings", "GerberType", -1), -1);
  EXPECT_EQ(GetProfileInt("GerbExAdvanced", "Step", 0), 1);
  EXPECT_EQ(GetProfileInt("GerbExAdvanced", "FireRes", 0), 2);
}

TEST_F(GerberDialogTest, PreferencesOkReachesTheNextImportGerberDialog) {
  Script(r::IDD_IMPORTEXPORT, [](ui::HeadlessDialog& d) {
    d.Type(r::IDC_IMPEXP_GERBEREXT, "*.ART");
    d.Type(r::IDC_IMPEXP_QUICKSIZE, "30x");  // stored as typed
    d.Click(r::IDC_IMPEXP_IMPORTTYPE);
    d.Click(r::IDC_IMPEXP_IMPORTSETTINGS);
    d.Click(r::IDC_IMPEXP_IMPORTOPTIONS);
    d.Click(r::IDC_IMPEXP_OPTIMIZE);
    d.Click(ui::IDOK);
  });
  Script(kGerbSetting, [](ui::HeadlessDialog& d) {
    d.Type(1043, "5");
    d.Click(1085);  // trailing zeros
    d.Click(ui::IDOK);
  });
  Script(kGerbinOptions, [](ui::HeadlessDialog& d) {
    EXPECT_EQ(d.GetText(1645), "*");
    d.Type(1645, "!");
    d.Click(ui::IDOK);
  });
  EXPECT_TRUE(RunImportExportPreferences());
  EXPECT_EQ(GetProfileString("GerberImportSettings", "Extension", ""), "*.ART");
  EXPECT_EQ(GetProfileString("GerberImportSettings", "GerberQuickSize", ""), "30x");
  EXPECT_EQ(GetProfileString("GerberImportSettings", "EndString", ""), "!");
  EXPECT_EQ(GetProfileInt("GerberImportSettings", "GerberType", -1), 1);
  EXPECT_EQ(GetProfileInt("GerberImportSettings", "Trail", -1), 5);
  EXPECT_EQ(GetProfileInt("GerberExportSettings", "Optimize", -1), 0);
  // The export dialect was not touched: OK also stores the export side, here with its default
  // RS274-X.
  EXPECT_EQ(GetProfileInt("GerberExportSettings", "GerberType", -1), 1);
  // The next Import Gerber: the new filter, dialect and format.
  folder.Write("a.art", kSimpleX);
  host.fileAnswers.push_back({true, {folder.Path("a.art")}, 1, false});
  std::string button, label;
  Script(r::IDD_IMPORTGERB, [&](ui::HeadlessDialog& d) {
    button = d.GetText(r::IDC_IMPGERB_FORMAT);
    label = d.GetText(r::IDC_IMPGERB_FORMATLABEL);
    d.Click(ui::IDCANCEL);
  });
  OnImportGerber(doc);
  ASSERT_FALSE(host.fileRequests.empty());
  // The file picker and the dialog both start from the stored preferences: filter *.ART, dialect
  // RS-274-X, and 3.5 with trailing zeros, where the 3 is the unchanged default and the 5 was
  // typed.
  EXPECT_EQ(host.fileRequests.back().filter, "Gerber File (*.ART) |*.ART| All Files (*.*) |*.*||");
  EXPECT_EQ(button, "Gerber RS-274-X");
  EXPECT_EQ(label, "3.5 Trailing Abs Inch");
}

}  // namespace
}  // namespace shelltest
