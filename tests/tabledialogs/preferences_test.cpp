// General Preferences, Drawing Modes and Print Setup: the dialogs' checks
// and enabling rules, and what their commands store and apply.
#include <gtest/gtest.h>

#include "shell/commandtarget.h"
#include "tabledialogs/preferences.h"
#include "dialogs_fixture.h"
#include "fakeview.h"
#include "resources/resource.h"

namespace dialogstest {
namespace {

using namespace vorplex;
using ui::HeadlessDialog;

// The four refusals are compared character for character, line breaks included, so they must
// change together with the dialogs.
const char kXRefused[] = "Invalid Number is Entered for X Size\n\nMust be non-zero and not Greater than 65";
const char kYRefused[] = "Invalid Number is Entered for Y Size\n\nMust be non-zero and not Greater than 65";
const char kGridRefused[] = "Grid Size cannot be Zero!\n\nPlease Change!";
const char kScaleRefused[] = "Invalid Scale Factor!\n\nScale Factor Must be Numberic and Greater than 0.1\nPlease change";

// The fixture registers a frame that counts repaints, so the tests can tell which commands redraw
// the drawing and which only store values.
class PreferencesTest : public DialogDocTest {
 protected:
  void SetUp() override {
    DialogDocTest::SetUp();
    SetDocumentFrame(&frame_);
  }
  void TearDown() override {
    // The registered pointer refers to a member of this fixture, so it is taken back before the
    // member is destroyed.
    SetDocumentFrame(nullptr);
    DialogDocTest::TearDown();
  }
  CountingFrame frame_;
};

// Both ends of the range are allowed: 1 and 65 pass, 0.5 and 65.5 do not, so the text is not cut
// to a whole number first. Width and height have their own message, and each bad case has only one
// wrong side to make clear which is expected.
TEST_F(PreferencesTest, GeneralSizesBetweenOneAndSixtyFive) {
  struct Case {
    const char* width;
    const char* height;
    const char* message;  // null: taken
  };
  const Case cases[] = {
      {"0", "40", kXRefused},  {"66", "40", kXRefused}, {"0.5", "40", kXRefused}, {"-3", "40", kXRefused},
      {"1", "40", nullptr},    {"65", "65", nullptr},   {"40", "0", kYRefused},   {"40", "-3", kYRefused},
      {"40", "65.5", kYRefused}, {"abc", "40", kXRefused},
  };
  for (const Case& c : cases) {
    host_.shown.clear();
    // Zero stands for a dialog still open after OK. The script has to note this itself, because
    // DoModal returns only once the dialog has been closed in some way.
    int result = 0;
    Script(res::IDD_PREFGENERAL, [&](HeadlessDialog& d) {
      d.Type(res::IDC_PREFGEN_WIDTH, c.width);
      d.Type(res::IDC_PREFGEN_HEIGHT, c.height);
      d.Click(ui::IDOK);
      result = d.Ended() ? d.Result() : 0;
    });
    CPrefGeneral dlg;
    dlg.DoModal();
    if (c.message) {
      EXPECT_EQ(result, 0) << c.width << " x " << c.height;
      EXPECT_EQ(host_.Messages(), std::vector<std::string>{c.message}) << c.width << " x " << c.height;
    } else {
      EXPECT_EQ(result, ui::IDOK) << c.width << " x " << c.height;
      EXPECT_TRUE(host_.Messages().empty());
    }
  }
}

// A separator is added only when the path is not empty and does not already end in one. An empty
// path stays empty; with a separator it would name the root folder.
TEST_F(PreferencesTest, GeneralStoresItsKeysAndThePathEndsInASeparator) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  for (const Case& c : {Case{"/opt/vorplex", "/opt/vorplex/"}, Case{"", ""}, Case{"/opt/cam/", "/opt/cam/"}}) {
    WriteProfileString("PrefGeneral", "Arc", "2");
    Script(res::IDD_PREFGENERAL, [&](HeadlessDialog& d) {
      EXPECT_EQ(d.GetText(res::IDC_PREFGEN_ARC), "2");
      EXPECT_EQ(d.GetCount(res::IDC_PREFGEN_ARC), 11);
      EXPECT_EQ(d.GetText(res::IDC_PREFGEN_WIDTH), "40.0");
      EXPECT_EQ(d.GetCheck(res::IDC_PREFGEN_REPEAT), 1);
      EXPECT_EQ(d.GetCheck(res::IDC_PREFGEN_SUPPRESSUNDO), 0);
      // Suppressing undo cannot be chosen when the dialog opens with these values.
      EXPECT_FALSE(d.IsEnabled(res::IDC_PREFGEN_SUPPRESSUNDO));
      d.Type(res::IDC_PREFGEN_PATH, c.typed);
      d.Type(res::IDC_PREFGEN_ARC, "0");
      d.Type(res::IDC_PREFGEN_BROWSER, "/usr/bin/firefox");
      d.Click(res::IDC_PREFGEN_TRANS);
      d.Click(ui::IDOK);
      // The separator is added to the edit itself, not just to the text that is stored.
      EXPECT_EQ(d.GetText(res::IDC_PREFGEN_PATH), c.stored);
    });
    // A null view is enough for storing: the profile is written without a document to apply it to.
    GeneralPreferencesCommand(nullptr);
    EXPECT_EQ(GetProfileString("PrefGeneral", "Path", "?"), c.stored);
    EXPECT_EQ(GetProfileString("PrefGeneral", "Arc", "?"), "2");  // 0 is not stored
    EXPECT_EQ(GetProfileString("PrefGeneral", "Path2", "?"), "/usr/bin/firefox");
    EXPECT_EQ(GetProfileInt("PrefGeneral", "Trans", -1), 1);
    EXPECT_EQ(GetProfileString("PrefGeneral", "XVal", "?"), "40.0");
    EXPECT_EQ(GetProfileInt("PrefGeneral", "Current", -1), 1);
    EXPECT_EQ(GetProfileInt("PrefGeneral", "Apt", -1), 1);
    // The script toggles this box. Without the reset the next pass would start with it on, and the
    // click would store 0.
    WriteProfileInt("PrefGeneral", "Trans", 0);
  }
}

TEST_F(PreferencesTest, GeneralBrowsesFoldersAndOpensTheColours) {
  // One answer for each browse click, in order. The empty one is a cancelled folder dialog and
  // must leave the path as it was.
  host_.folderAnswers = {"/data/cam", "", "/usr/bin"};
  Script(res::IDD_PREFGENERAL, [&](HeadlessDialog& d) {
    d.Type(res::IDC_PREFGEN_PATH, "/old");
    d.Click(res::IDC_PREFGEN_BROWSEPATH);
    EXPECT_EQ(d.GetText(res::IDC_PREFGEN_PATH), "/data/cam");
    d.Click(res::IDC_PREFGEN_BROWSEPATH);  // cancelled
    EXPECT_EQ(d.GetText(res::IDC_PREFGEN_PATH), "/data/cam");
    d.Click(res::IDC_PREFGEN_BROWSEBROWSER);
    EXPECT_EQ(d.GetText(res::IDC_PREFGEN_BROWSER), "/usr/bin");
    // This opens the colour dialog while General is still open. Its script is registered further
    // down, but before the command runs, which is early enough.
    d.Click(res::IDC_PREFGEN_COLORS);
    d.Click(ui::IDCANCEL);
  });
  Script(res::IDD_PREFCOLOR, [](HeadlessDialog& d) { d.Click(ui::IDOK); });
  GeneralPreferencesCommand(nullptr);
  ASSERT_EQ(host_.dialogs.size(), 2u);
  EXPECT_EQ(host_.dialogs[1].templateId, res::IDD_PREFCOLOR);
  EXPECT_EQ(host_.shown[1].kind, "folder");
  EXPECT_EQ(host_.shown[1].text, "Select Directory");
  // The colours are stored although General was cancelled; its keys are not.
  EXPECT_EQ(GetProfileInt("PrefGeneral", "Color1", -1), 0x0000FF);
  // Getting the default "?" back shows that the browser folder picked above was not stored.
  EXPECT_EQ(GetProfileString("PrefGeneral", "Path2", "?"), "?");
}

TEST_F(PreferencesTest, GeneralOkReloadsTheActiveDocumentAndView) {
  FakeView view(doc_.get());
  // Starts at 0 so that the value 1 at the end can only come from the reload.
  view.m_nRepeat = 0;
  WriteProfileInt("PrefGeneral", "Color1", 0x112233);
  WriteProfileInt("PrefGeneral", "Flash2", 0x445566);
  const double originBefore = doc_->m_dOriginX;
  // Without a view the document is left alone.
  Script(res::IDD_PREFGENERAL, [](HeadlessDialog& d) {
    d.Type(res::IDC_PREFGEN_WIDTH, "10");
    d.Click(ui::IDOK);
  });
  GeneralPreferencesCommand(nullptr);
  // The width 10 is in the profile by now, but without a view nothing carries it to the document.
  EXPECT_EQ(doc_->m_dOriginX, originBefore);
  EXPECT_NE(doc_->m_aclrLayerDraw[1], 0x112233u);
  Script(res::IDD_PREFGENERAL, [&](HeadlessDialog& d) {
    d.Type(res::IDC_PREFGEN_WIDTH, "20");
    d.Type(res::IDC_PREFGEN_HEIGHT, "30");
    d.Type(res::IDC_PREFGEN_PATH, dir_);
    d.Click(ui::IDOK);
  });
  GeneralPreferencesCommand(&view);
  // The document's origin is the entered size less 32.5, times 1000: 20 gives -12500 for X and 30
  // gives -2500 for Y.
  EXPECT_DOUBLE_EQ(doc_->m_dOriginX, (20 - 32.5) * 1000);
  EXPECT_DOUBLE_EQ(doc_->m_dOriginY, (30 - 32.5) * 1000);
  EXPECT_EQ(doc_->m_aclrLayerDraw[1], 0x112233u);
  EXPECT_EQ(doc_->m_aclrLayerFlash[2], 0x445566u);
  EXPECT_EQ(doc_->m_strProgramFolder, dir_ + "/");
  // Two commands ended with OK, but only the second had a view that could reload its settings.
  EXPECT_EQ(view.drawSettingsLoads, 1);
  EXPECT_EQ(view.m_nRepeat, 1);
}

// One number sets both pitches, and ":" or "x" separates two. An empty text leaves the 100 that
// both had on entry. Millimetres are turned into mils by the factor 39.37, so 1 gives 39.37.
TEST_F(PreferencesTest, DrawingModesGridTexts) {
  struct Case {
    int units;
    const char* text;
    double x, y;
  };
  const Case cases[] = {
      {0, "50", 50, 50}, {0, "50:25", 50, 25}, {0, "", 100, 100}, {1, "1", 39.37, 39.37}, {0, "10x20", 10, 20},
  };
  for (const Case& c : cases) {
    // The dialog is not told the unit; it takes it from the fixture's document, so this must be
    // set before DoModal.
    doc_->m_nUnits = c.units;
    Script(res::IDD_GRIDSNAP, [&](HeadlessDialog& d) {
      d.Type(res::IDC_GRID_SIZE, c.text);
      d.Click(ui::IDOK);
    });
    CGridSnap dlg;
    dlg.m_dGridX = dlg.m_dGridY = 100.0;
    ASSERT_EQ(dlg.DoModal(), ui::IDOK) << c.text;
    EXPECT_NEAR(dlg.m_dGridX, c.x, 1e-9) << c.text;
    EXPECT_NEAR(dlg.m_dGridY, c.y, 1e-9) << c.text;
  }
}

TEST_F(PreferencesTest, DrawingModesShowsMillimetresAndRefusesZeroPitches) {
  doc_->m_nUnits = 1;
  Script(res::IDD_GRIDSNAP, [&](HeadlessDialog& d) {
    // The pitches are held in mils and shown in the document's unit: 100 / 39.37 gives 2.540 with
    // three decimals.
    EXPECT_EQ(d.GetText(res::IDC_GRID_SIZE), "2.540:2.540");
    EXPECT_EQ(d.GetText(res::IDC_GRID_SIZELABEL), "Size X:Y (mm)");
    EXPECT_EQ(d.GetCount(res::IDC_GRID_SNAP), 12);
    // The text of snap mode 7, which is set on the dialog before it opens.
    EXPECT_EQ(d.GetText(res::IDC_GRID_SNAP), "Intersection");
    d.Click(ui::IDCANCEL);
  });
  {
    CGridSnap dlg;
    dlg.m_dGridX = dlg.m_dGridY = 100.0;
    dlg.m_nSnapMode = 7;
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  }
  doc_->m_nUnits = 0;
  // A zero in either half is refused, as are a negative number and text that is not a number. All
  // four share one message.
  for (const char* bad : {"0:10", "-5", "10:0", "abc"}) {
    host_.shown.clear();
    Script(res::IDD_GRIDSNAP, [&](HeadlessDialog& d) {
      EXPECT_EQ(d.GetText(res::IDC_GRID_SIZELABEL), "Size X:Y (mils)");
      EXPECT_EQ(d.GetText(res::IDC_GRID_SIZE), "25.0:10.0");
      d.Type(res::IDC_GRID_SIZE, bad);
      d.Click(ui::IDOK);
      EXPECT_FALSE(d.Ended()) << bad;
    });
    CGridSnap dlg;
    dlg.m_dGridX = 25.0;
    dlg.m_dGridY = 10.0;
    // The refused OK left the dialog open, so the end of the script counts as a cancel.
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(host_.Messages(), std::vector<std::string>{kGridRefused}) << bad;
  }
}

TEST_F(PreferencesTest, DrawingModesArcDirectionAndTheStoredDefaults) {
  FakeView view(doc_.get());
  // The value 2 checks the clockwise button. The click on the other one must store 3.
  WriteProfileInt("DrawSettings", "ArcDir", 2);
  WriteProfileString("DrawSettings", "GX", "0");  // read as 100
  Script(res::IDD_GRIDSNAP, [&](HeadlessDialog& d) {
    EXPECT_EQ(d.GetCheck(res::IDC_GRID_CLOCKWISE), 1);
    EXPECT_EQ(d.GetCheck(res::IDC_GRID_COUNTERCLOCKWISE), 0);
    EXPECT_EQ(d.GetCheck(res::IDC_GRID_ON), 1);
    EXPECT_EQ(d.GetCheck(res::IDC_GRID_BLIPS), 1);
    EXPECT_EQ(d.GetText(res::IDC_GRID_SIZE), "100.0:100.0");
    EXPECT_EQ(d.GetText(res::IDC_GRID_SNAP), "Off");
    EXPECT_EQ(d.GetCheck(res::IDC_GRID_INCH), 1);
    d.Click(res::IDC_GRID_COUNTERCLOCKWISE);
    d.Click(res::IDC_GRID_ORTHO);
    d.Select(res::IDC_GRID_SNAP, 2);
    d.Type(res::IDC_GRID_SIZE, "25:50");
    d.Click(ui::IDOK);
  });
  DrawingModesPreferencesCommand(&view);
  EXPECT_EQ(GetProfileInt("DrawSettings", "ArcDir", -1), 3);
  EXPECT_EQ(GetProfileInt("DrawSettings", "Ortho", -1), 1);
  EXPECT_EQ(GetProfileInt("DrawSettings", "Snap", -1), 2);
  EXPECT_EQ(GetProfileInt("DrawSettings", "Units", -1), 0);
  // The pitches are stored as text with six decimals, always in mils here because the unit is
  // inches.
  EXPECT_EQ(GetProfileString("DrawSettings", "GX", "?"), "25.000000");
  EXPECT_EQ(GetProfileString("DrawSettings", "GY", "?"), "50.000000");
  EXPECT_EQ(view.m_nArcDir, 3);
  EXPECT_EQ(view.m_nOrtho, 1);
  EXPECT_EQ(view.m_dGridX, 25.0);
  // The command applies the stored modes to the view and repaints once for all the changes
  // together.
  EXPECT_EQ(frame_.repaints, 1);
  // The same values again: no repaint; without a view nothing is applied.
  Script(res::IDD_GRIDSNAP, [](HeadlessDialog& d) { d.Click(ui::IDOK); });
  DrawingModesPreferencesCommand(&view);
  EXPECT_EQ(frame_.repaints, 1);
  Script(res::IDD_GRIDSNAP, [](HeadlessDialog& d) {
    d.Type(res::IDC_GRID_SIZE, "5");
    d.Click(ui::IDOK);
  });
  DrawingModesPreferencesCommand(nullptr);
  // The profile has the new pitch 5, but the view keeps 25 because the command was given none to
  // apply it to.
  EXPECT_EQ(view.m_dGridX, 25.0);
  EXPECT_EQ(GetProfileString("DrawSettings", "GX", "?"), "5.000000");
}

// This command takes its starting values from the view and the document and writes them back
// there. The profile is left out, which the last check confirms by finding no Units key.
TEST_F(PreferencesTest, DrawingModesOfTheViewEditTheViewAndDocument) {
  FakeView view(doc_.get());
  view.m_dGridX = 10;
  view.m_dGridY = 10;
  doc_->m_nSnap = 4;
  Script(res::IDD_GRIDSNAP, [](HeadlessDialog& d) {
    EXPECT_EQ(d.GetText(res::IDC_GRID_SIZE), "10.0:10.0");
    EXPECT_EQ(d.GetText(res::IDC_GRID_SNAP), "CenterLine");
    d.Click(res::IDC_GRID_BLIPS);
    d.Click(ui::IDOK);
  });
  DrawingModesViewCommand(view);
  EXPECT_EQ(view.m_nBlip, 0);
  // Switching the blips changes the view and updates its status, but does not repaint the drawing.
  EXPECT_EQ(frame_.repaints, 0);
  EXPECT_EQ(view.statusUpdates, 1);
  Script(res::IDD_GRIDSNAP, [](HeadlessDialog& d) {
    d.Click(res::IDC_GRID_METRIC);
    // The unit is switched before the size is typed, to show that the order does not matter. Read
    // as millimetres, 20 would have become 20 * 39.37 = 787.4.
    d.Type(res::IDC_GRID_SIZE, "20");
    d.Click(ui::IDOK);
  });
  DrawingModesViewCommand(view);
  EXPECT_EQ(doc_->m_nUnits, 1);
  EXPECT_EQ(view.m_dGridX, 20.0);  // read in the unit the dialog opened with
  EXPECT_EQ(frame_.repaints, 1);
  EXPECT_EQ(GetProfileInt("DrawSettings", "Units", -1), -1);
}

TEST_F(PreferencesTest, PrintSetupEnablingRules) {
  CommandTarget app;
  int setups = 0;
  // Stands in for the application's handler. The counter shows that the Setup button sends this
  // command along the route given to the dialog.
  app.OnCommand(57606, [&] { ++setups; });
  CommandRoute route{&app};
  Script(res::IDD_PRINTSETUP, [&](HeadlessDialog& d) {
    // The layout buttons count only with one page per layer, so they start disabled. The stored
    // choice 2 is still shown as checked on the Quadrant button.
    for (int id : {res::IDC_PRINT_SINGLE, res::IDC_PRINT_DOUBLE, res::IDC_PRINT_QUADRANT})
      EXPECT_FALSE(d.IsEnabled(id));
    EXPECT_EQ(d.GetCheck(res::IDC_PRINT_QUADRANT), 1);
    EXPECT_TRUE(d.IsEnabled(res::IDC_PRINT_CENTER));
    // Centring goes with fitting to the page: a user scale disables it, and Fit enables it again.
    d.Click(res::IDC_PRINT_USERSCALE);
    EXPECT_FALSE(d.IsEnabled(res::IDC_PRINT_CENTER));
    d.Click(res::IDC_PRINT_FIT);
    EXPECT_TRUE(d.IsEnabled(res::IDC_PRINT_CENTER));
    d.Click(res::IDC_PRINT_PAGEPERLAYER);
    EXPECT_TRUE(d.IsEnabled(res::IDC_PRINT_DOUBLE));
    // The second click turns the box off again, and the buttons must follow it both ways.
    d.Click(res::IDC_PRINT_PAGEPERLAYER);
    EXPECT_FALSE(d.IsEnabled(res::IDC_PRINT_DOUBLE));
    d.Click(res::IDC_PRINT_SETUP);
    // The limit itself is allowed: 0.05 is refused and 0.1 is taken.
    d.Type(res::IDC_PRINT_SCALEFACTOR, "0.05");
    d.Click(ui::IDOK);
    EXPECT_FALSE(d.Ended());
    d.Type(res::IDC_PRINT_SCALEFACTOR, "0.1");
    d.Click(ui::IDOK);
  });
  CBrellisPrint dlg;
  dlg.m_nLayersPerPage = 2;
  dlg.m_pRoute = &route;
  ASSERT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(host_.Messages(), std::vector<std::string>{kScaleRefused});
  EXPECT_EQ(setups, 1);
  // No layout button was clicked, so disabling and enabling them must not have changed the choice.
  EXPECT_EQ(dlg.m_nLayersPerPage, 2);
  // Fit was the last scale button clicked, and its value is 0.
  EXPECT_EQ(dlg.m_nScale, 0);
  EXPECT_EQ(dlg.m_strScaleFactor, "0.1");
}

TEST_F(PreferencesTest, PrinterPreferencesStoreTheKeysAndTheDocumentsCopy) {
  FakeView view(doc_.get());
  WriteProfileInt("PrintSettings", "Scale", 1);
  Script(res::IDD_PRINTSETUP, [](HeadlessDialog& d) {
    // The stored Scale of 1 is a user scale, so the rule for centring has to be applied when the
    // dialog opens, not only on a click.
    EXPECT_FALSE(d.IsEnabled(res::IDC_PRINT_CENTER));
    EXPECT_EQ(d.GetText(res::IDC_PRINT_SCALEFACTOR), "1.0");
    EXPECT_EQ(d.GetCheck(res::IDC_PRINT_HEADER), 1);
    d.Click(res::IDC_PRINT_COLOR);
    d.Click(res::IDC_PRINT_EXTENTS);
    // This has to come before the Double button, which is enabled only with one page per layer.
    d.Click(res::IDC_PRINT_PAGEPERLAYER);
    d.Click(res::IDC_PRINT_DOUBLE);
    d.Type(res::IDC_PRINT_SCALEFACTOR, "2.5");
    d.Click(ui::IDOK);
  });
  // No route is needed because the script never clicks Setup. The view leads to the document that
  // gets a copy of the settings.
  PrinterPreferencesCommand(nullptr, &view);
  EXPECT_EQ(doc_->m_nPrintColor, 1);
  EXPECT_EQ(doc_->m_nPrintWhat, 1);
  EXPECT_EQ(doc_->m_nPrintScale, 1);
  EXPECT_EQ(doc_->m_nPrintPage, 1);
  EXPECT_EQ(doc_->m_nPrintNumber, 1);
  // The header box was not touched, so its default goes to the document with the other values.
  EXPECT_EQ(doc_->m_nPrintHeader, 1);
  EXPECT_EQ(GetProfileString("PrintSettings", "ScaleFactor", "?"), "2.5");
  EXPECT_EQ(GetProfileInt("PrintSettings", "Number", -1), 1);
  EXPECT_EQ(GetProfileInt("PrintSettings", "Center", -1), 0);
  EXPECT_EQ(view.drawSettingsLoads, 1);
  // Cancel changes nothing.
  Script(res::IDD_PRINTSETUP, [](HeadlessDialog& d) {
    d.Click(res::IDC_PRINT_BLACKWHITE);
    d.Click(ui::IDCANCEL);
  });
  PrinterPreferencesCommand(nullptr, &view);
  EXPECT_EQ(doc_->m_nPrintColor, 1);
  // Black and white was chosen before the cancel, so both the document and the profile must still
  // say colour.
  EXPECT_EQ(GetProfileInt("PrintSettings", "Color", -1), 1);
}

TEST_F(PreferencesTest, FrameCommandsOpenTheirDialogs) {
  FakeView view(doc_.get());
  CommandTarget frame, app;
  int setups = 0;
  app.OnCommand(57606, [&] { ++setups; });
  // The view and the route are passed as functions, not as values, so a command can ask for them
  // when it runs.
  RegisterPreferenceCommands(
      frame, [&] { return &view; }, [&] { return CommandRoute{&frame, &app}; });
  Script(res::IDD_PREFGENERAL, [](HeadlessDialog& d) { d.Click(ui::IDCANCEL); });
  Script(res::IDD_GRIDSNAP, [](HeadlessDialog& d) { d.Click(ui::IDCANCEL); });
  // Scripts are found by the dialog's template, so each of the three commands below meets its own.
  Script(res::IDD_PRINTSETUP, [](HeadlessDialog& d) {
    d.Click(res::IDC_PRINT_SETUP);
    d.Click(ui::IDOK);
  });
  // The frame answers the three preference commands. The Setup command is handled by the
  // application, the second target on the route.
  CommandRoute route{&frame, &app};
  EXPECT_TRUE(route.Execute(33224));
  EXPECT_TRUE(route.Execute(33227));
  EXPECT_TRUE(route.Execute(33225));
  // The dialogs are recorded in the order of the Execute calls, so the captions show which command
  // opened which. The check stops the test before a missing entry is read.
  ASSERT_EQ(host_.dialogs.size(), 3u);
  EXPECT_EQ(host_.dialogs[0].caption, "General Preferences...");
  EXPECT_EQ(host_.dialogs[1].caption, "Drawing Modes...");
  EXPECT_EQ(host_.dialogs[2].caption, "Print Setup/Preferences...");
  EXPECT_EQ(setups, 1);
  // The two cancelled dialogs load nothing.
  EXPECT_EQ(view.drawSettingsLoads, 1);  // after Printer's OK
}

}  // namespace
}  // namespace dialogstest
