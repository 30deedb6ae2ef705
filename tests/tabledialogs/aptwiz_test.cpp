// The Aperture Wizard: loading a template, the rows over the 25 rules and
// their scrolling, the Shape and tag buttons on the selection the edit had
// when it lost the focus, Save and OK, Clear, a wizard template file read
// through the File menu, the frame's command, and a template made as a
// user makes one reading a public aperture list through Import Aperture
// File.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "shell/commandtarget.h"
#include "tabledialogs/aperturefiles.h"
#include "tabledialogs/aptwiz.h"
#include "gerber/aptwizard.h"
#include "platform/paths.h"
#include "resources/resource.h"
#include "tests/tabledialogs/dialogs_fixture.h"

using namespace vorplex;
using ui::HeadlessDialog;

namespace {

// Each number serves as the position handed to Select on a row's shape list and as the value
// expected in the SHAPE keys of the saved template, so a template written by hand with SHAPE1=9
// shows Round in the first row.
constexpr int kRound = 9, kSquare = 11;  // places in the rows' shape lists

// A test hands its steps to Run as a lambda. Expectations inside the lambda check the dialog while
// it is open; those after Run check what it left behind: template files in the APTWIZ folder, read
// back with WizardTemplateKeys, and the messages and file requests kept in host_. The helpers that
// take a HeadlessDialog belong inside such a lambda. An ASSERT in a helper leaves just that
// helper, so the test itself goes on after the failure.
class AptWizard : public dialogstest::DialogDocTest {
 protected:
  void SetUp() override {
    // The base has to run first: it sets dir_, from which Path builds the folder's name.
    DialogDocTest::SetUp();
    mkdir(Path("APTWIZ").c_str(), 0755);
  }
  void WriteText(const std::string& name, const std::string& text) { ASSERT_TRUE(WriteFileAtomic(Path(name), text)); }
  std::string ReadText(const std::string& name) {
    std::string s;
    EXPECT_TRUE(ReadFileBytes(Path(name), s)) << name;
    return s;
  }
  // Opens the list and picks the template `name`.
  static void Choose(HeadlessDialog& d, const std::string& name) {
    // The items are read after the list has been opened, so the search sees what a user would see
    // there.
    ASSERT_TRUE(d.DropDown(res::IDC_APTWIZ_NAME));
    const auto& items = d.State(res::IDC_APTWIZ_NAME)->items;
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i] == name) {
        ASSERT_TRUE(d.Select(res::IDC_APTWIZ_NAME, static_cast<int>(i)));
        return;
      }
    }
    // Reached only when no item equals the name exactly. The script runs on with no template
    // picked, so later expectations may fail as a consequence.
    ADD_FAILURE() << "no template " << name;
  }
  // Selects the first `what` of row r's line format.
  static void SelectPart(HeadlessDialog& d, int r, const std::string& what, size_t from = 0) {
    // The text is read afresh on each call because every tag put in moves the places behind it.
    // `r` is the row on the screen, not the rule's number: with the scroll bar at 20, row 4 is
    // rule 25. `from` skips earlier occurrences of the same text.
    const std::string text = d.GetText(res::IDC_APTWIZ_EDIT[r]);
    const size_t at = text.find(what, from);
    ASSERT_NE(at, std::string::npos) << what << " in " << text;
    // The end is one past the last character. In "D10 ROUND 0.0200" the size starts at 10 and has
    // 6 characters, so 10 to 16 is selected.
    ASSERT_TRUE(d.SelectText(res::IDC_APTWIZ_EDIT[r], static_cast<int>(at), static_cast<int>(at + what.size())));
  }
  // Presses the tag button "<L>" or, for an empty tag, the Shape button.
  static void Press(HeadlessDialog& d, const std::string& tag) {
    if (tag.empty()) {
      ASSERT_TRUE(d.Click(res::IDC_APTWIZ_QUOTE));
      return;
    }
    // The letters stand in the order of the ids in IDC_APTWIZ_TAG, so a letter's place is its
    // button's index: "D" gives 1 and "X" gives 8. A letter outside this string would give no
    // usable index, and a change to the order of the ids has to be made here too.
    const std::string tags = "ADIOMRSTXY";
    ASSERT_TRUE(d.Click(res::IDC_APTWIZ_TAG[tags.find(tag)]));
  }
  // File > Import > Aperture File with the template `tmpl` and the list,
  // emptying the table first, in the test's folder.
  void ImportList(const std::string& tmpl, const std::string& list) {
    // The import dialog's script and the answer to the message box are both put in place before
    // the command runs, since the command opens them while it executes.
    Script(res::IDD_OPENAPT, [=](HeadlessDialog& d) {
      const auto& items = d.State(res::IDC_OPENAPT_TEMPLATE)->items;
      for (size_t i = 0; i < items.size(); ++i) {
        if (items[i] == tmpl) d.Select(res::IDC_OPENAPT_TEMPLATE, static_cast<int>(i));
      }
      d.Type(res::IDC_OPENAPT_FILE, list);
      d.Click(ui::IDOK);
    });
    host_.messageAnswers = {ui::IDYES};
    const std::string oldFolder = GetCurrentFolder();
    // Should the folder change fail, the helper returns before the command and there is nothing to
    // put back.
    ASSERT_TRUE(SetCurrentFolder(dir_));
    CommandTarget target;
    RegisterApertureFileCommands(target, *doc_);
    // An EXPECT and not an ASSERT, so that the old current folder is restored even when the
    // command fails; otherwise later tests in the process would run in this test's folder.
    EXPECT_TRUE(target.ExecuteCommand(kCmdImportApertureFile));
    SetCurrentFolder(oldFolder);
  }
  // The script is queued first because DoModal does not return until the dialog has ended, so
  // `act` must close it with OK or Cancel. A new CAptWiz is built on each call, which means that a
  // second Run in one test shares nothing with the first through the dialog object.
  void Run(std::function<void(HeadlessDialog&)> act) {
    Script(res::IDD_APTWIZ, std::move(act));
    CAptWiz dlg(nullptr);
    dlg.DoModal();
  }
};

TEST_F(AptWizard, ShapeAndTagButtonsWorkOnTheRememberedSelection) {
  Run([&](HeadlessDialog& d) {
    EXPECT_EQ(d.Template().caption, "Aperture Wizard...");
    EXPECT_EQ(d.GetText(res::IDC_APTWIZ_SCALE), "1.0");
    // Nothing selected yet.
    Press(d, "X");
    // The sample is turned into a line format piece by piece: the tag buttons replace the selected
    // text with the tag, while the Shape button keeps the text and puts quotes around it.
    d.Type(res::IDC_APTWIZ_EDIT[0], "D10 ROUND 0.0200");
    SelectPart(d, 0, "0.0200");
    Press(d, "X");
    EXPECT_EQ(d.GetText(res::IDC_APTWIZ_EDIT[0]), "D10 ROUND <X>");
    SelectPart(d, 0, "ROUND");
    Press(d, "");
    EXPECT_EQ(d.GetText(res::IDC_APTWIZ_EDIT[0]), "D10 \"ROUND\" <X>");
    SelectPart(d, 0, "10");
    Press(d, "D");
    EXPECT_EQ(d.GetText(res::IDC_APTWIZ_EDIT[0]), "D<D> \"ROUND\" <X>");
    // A caret without a selection is no selection.
    d.SelectText(res::IDC_APTWIZ_EDIT[0], 3, 3);
    Press(d, "Y");
    EXPECT_EQ(d.GetText(res::IDC_APTWIZ_EDIT[0]), "D<D> \"ROUND\" <X>");
    d.Click(ui::IDCANCEL);
  });
  // One message comes from the press before anything was typed and one from the bare caret. The
  // three presses with a real selection must add none.
  EXPECT_EQ(host_.Messages(), (std::vector<std::string>{"No Edit Box Selection Has Been Made",
                                                        "No Edit Box Selection Has Been Made"}));
  // The host records other things besides messages in the same list, hence the test of the kind.
  for (const auto& shown : host_.shown) {
    if (shown.kind == "message") {
      EXPECT_EQ(shown.type, static_cast<unsigned>(ui::MB_OK | ui::MB_ICONINFORMATION));
    }
  }
}

TEST_F(AptWizard, SaveCompilesTheRulesAndOkClosesOnlyWhenItSucceeded) {
  Run([&](HeadlessDialog& d) {
    // Three presses of OK follow: the first fails on the empty name and extension, the second on a
    // rule without a number tag, and the third saves and closes.
    d.Click(ui::IDOK);  // no name, no extension
    EXPECT_FALSE(d.Ended());
    d.Type(res::IDC_APTWIZ_NAME, "mine");
    d.Type(res::IDC_APTWIZ_EXTENSION, "apt");
    d.Select(res::IDC_APTWIZ_SHAPE[0], kRound);
    d.Type(res::IDC_APTWIZ_EDIT[0], "\"ROUND\" <X>");  // neither an A nor a D tag
    d.Click(ui::IDOK);
    EXPECT_FALSE(d.Ended());
    // Typing replaces the row's former text, as the saved EDIT1 shows.
    d.Type(res::IDC_APTWIZ_EDIT[0], "D<D> \"ROUND\" <X>");
    d.Click(ui::IDOK);
    EXPECT_TRUE(d.Ended());
  });
  const std::vector<std::string> msgs = host_.Messages();
  ASSERT_EQ(msgs.size(), 2u);
  EXPECT_EQ(msgs[0], "Missing  Wizard Name or  Aperture File Extension!");
  EXPECT_EQ(msgs[1],
            "Missing  Aperture or Dcode Number TypeCast on Standard Line Format\n\"ROUND\" <X>\n\nExample:  <A> or <D>");
  WizardTemplateKeys keys;
  // Load takes the folder with its closing slash and the template's name without an extension. The
  // defaults given to the getters below differ from the expected values, so a key that was not
  // written cannot pass.
  ASSERT_TRUE(keys.Load(dir_ + "/", "mine"));
  EXPECT_EQ(keys.GetString("Extension", ""), "apt");
  EXPECT_EQ(keys.GetInt("SHAPE1", 0), kRound);
  EXPECT_EQ(keys.GetString("EDIT1", ""), "D<D> \"ROUND\" <X>");
  // The quoted word of the line format becomes the rule's end word, without its quotes.
  EXPECT_EQ(keys.GetString("ENDSHAPE1", ""), "ROUND");
  // The compiled scan format: the D and X tags each become %lf and the quotes are dropped, so D<D>
  // "ROUND" <X> gives D%lf ROUND %lf. SSVAL1 is the number of values that such a scan stores, here
  // 2. A skipped column, written %*s, does not count towards it, as the template of the public
  // list test below shows.
  EXPECT_EQ(keys.GetString("SEARCH1", ""), "D%lf ROUND %lf");
  EXPECT_EQ(keys.GetInt("SSVAL1", 0), 2);
  EXPECT_EQ(keys.GetInt("TotalShapes", -1), 1);
  // The scale was not typed: the value the dialog starts with is saved as well.
  EXPECT_EQ(keys.GetString("Scale", ""), "1.0");
}

TEST_F(AptWizard, LoadedTemplateWithAnotherLineFormatShowsNoRulesAndKeepsThem) {
  // LineFormat=1 is what sets this template apart. The template in the Clear test has no such key,
  // and there EDIT1 does appear in its row.
  const std::string body =
      "[APTWIZ]\nExtension=gbx\nMoveTo=START\nStopAt=END\nMoveToAdditional=2\nLineFormat=1\nUnits=2\n"
      "Multiple=1\nScale=2.5\nSHAPE1=9\nEDIT1=D<D> \"R\" <X>\nENDSHAPE1=R\nSEARCH1=D%lf R %lf\nSSVAL1=2\n"
      "TotalShapes=1\n";
  WriteText("APTWIZ/other.awr", body);
  Run([&](HeadlessDialog& d) {
    Choose(d, "other");
    EXPECT_EQ(d.GetText(res::IDC_APTWIZ_EXTENSION), "gbx");
    EXPECT_EQ(d.GetText(res::IDC_APTWIZ_MOVETO), "START");
    EXPECT_EQ(d.GetText(res::IDC_APTWIZ_STOPAT), "END");
    EXPECT_EQ(d.GetText(res::IDC_APTWIZ_ADDITIONAL), "2");
    EXPECT_EQ(d.GetText(res::IDC_APTWIZ_UNITS), "mm.");
    EXPECT_EQ(d.GetCheck(res::IDC_APTWIZ_MULTIPLE), 1);
    EXPECT_EQ(d.GetText(res::IDC_APTWIZ_SCALE), "2.5");
    // The file does hold an EDIT1, so empty rows mean that the rule was held back on purpose,
    // while the general fields above were filled.
    for (int r = 0; r < 5; ++r) EXPECT_EQ(d.GetText(res::IDC_APTWIZ_EDIT[r]), "") << r;
    // Saving with five empty rows is the risky step. If the rows were written out as they stand,
    // EDIT1 and SEARCH1 would be lost and TotalShapes would drop from 1 to 0.
    d.Click(res::IDC_APTWIZ_SAVE);
    EXPECT_FALSE(d.Ended());
    d.Click(ui::IDCANCEL);
  });
  WizardTemplateKeys keys;
  ASSERT_TRUE(keys.Load(dir_ + "/", "other"));
  EXPECT_EQ(keys.GetString("EDIT1", ""), "D<D> \"R\" <X>");
  EXPECT_EQ(keys.GetString("SEARCH1", ""), "D%lf R %lf");
  EXPECT_EQ(keys.GetInt("TotalShapes", 0), 1);
  EXPECT_EQ(keys.GetInt("LineFormat", 0), 1);
}

TEST_F(AptWizard, ClearKeepsMultipleAndScale) {
  // Multiple and Scale are given values other than the ones expected to be reset; 0.5 in
  // particular differs from the 1.0 of a fresh dialog, so a reset of the scale would show.
  WriteText("APTWIZ/t.awr", "[APTWIZ]\nExtension=apt\nMultiple=1\nScale=0.5\nUnits=1\nSHAPE1=9\nEDIT1=D<D> \"R\" <X>\n");
  Run([&](HeadlessDialog& d) {
    Choose(d, "t");
    // Checked before Clear, since an empty row afterwards proves something only if the row was
    // filled.
    EXPECT_EQ(d.GetText(res::IDC_APTWIZ_EDIT[0]), "D<D> \"R\" <X>");
    EXPECT_EQ(d.GetText(res::IDC_APTWIZ_SHAPE[0]), "Round");
    d.Click(res::IDC_APTWIZ_CLEAR);
    EXPECT_EQ(d.GetText(res::IDC_APTWIZ_NAME), "");
    EXPECT_EQ(d.GetText(res::IDC_APTWIZ_EXTENSION), "");
    // The template had Units=1, which is not Inch, so this shows that Clear moves the list back
    // and does not just leave it alone.
    EXPECT_EQ(d.GetText(res::IDC_APTWIZ_UNITS), "Inch");
    EXPECT_EQ(d.GetText(res::IDC_APTWIZ_EDIT[0]), "");
    EXPECT_EQ(d.GetCheck(res::IDC_APTWIZ_MULTIPLE), 1);
    EXPECT_EQ(d.GetText(res::IDC_APTWIZ_SCALE), "0.5");
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(AptWizard, ScrollingStopsWithRules21To25Shown) {
  Run([&](HeadlessDialog& d) {
    d.Type(res::IDC_APTWIZ_NAME, "many");
    d.Type(res::IDC_APTWIZ_EXTENSION, "apt");
    d.Type(res::IDC_APTWIZ_EDIT[0], "first");
    // Five rows are shown over 25 rules, so the first row can stand at most 20 rules down. A
    // request for 30 is held at 20, where the rows show rules 21 to 25.
    EXPECT_TRUE(d.Scroll(res::IDC_APTWIZ_SCROLL, 30));
    EXPECT_EQ(d.GetPos(res::IDC_APTWIZ_SCROLL), 20);
    // Row 0 now stands for rule 21, which is empty; the text typed for rule 1 must not stay in the
    // edit.
    EXPECT_EQ(d.GetText(res::IDC_APTWIZ_EDIT[0]), "");
    d.Select(res::IDC_APTWIZ_SHAPE[4], kSquare);
    d.Type(res::IDC_APTWIZ_EDIT[4], "<D> \"SQ\" <X>");  // rule 25
    // Going to the top and back again shows that a text belongs to its rule and not to the edit it
    // was typed in: row 4 gives up rule 25 and gets it back.
    d.Scroll(res::IDC_APTWIZ_SCROLL, 0);
    EXPECT_EQ(d.GetText(res::IDC_APTWIZ_EDIT[0]), "first");
    d.Scroll(res::IDC_APTWIZ_SCROLL, 20);
    EXPECT_EQ(d.GetText(res::IDC_APTWIZ_EDIT[4]), "<D> \"SQ\" <X>");
    d.Click(res::IDC_APTWIZ_SAVE);
    d.Click(ui::IDCANCEL);
  });
  WizardTemplateKeys keys;
  ASSERT_TRUE(keys.Load(dir_ + "/", "many"));
  // Rule 1 has a text but no shape: passed over.
  EXPECT_EQ(keys.GetString("EDIT1", "none"), "none");
  EXPECT_EQ(keys.GetString("EDIT25", ""), "<D> \"SQ\" <X>");
  EXPECT_EQ(keys.GetInt("SHAPE25", 0), kSquare);
  // The total counts the rules that were saved, not the highest rule number: rule 25 alone gives
  // 1.
  EXPECT_EQ(keys.GetInt("TotalShapes", 0), 1);
}

TEST_F(AptWizard, TemplateFileFillsAllRules) {
  std::string awt = "Aperture Wizard Template\nWizardName: From File\nExtension: APR\nMoveTo: Begin Table\n"
                    "StopAt: End Table\nMoveToAdditional: 1\nUnits: MILS\nRules:\n";
  // Odd rules are Round and even ones Rectangle, and the number is part of the quoted word. A rule
  // that lands one row off therefore shows both a wrong shape and a wrong text: row 1 must be
  // Rectangle (rule 2) and, at scroll position 20, row 4 must be Round (rule 25).
  for (int n = 1; n <= 25; ++n) {
    awt += "Shape" + std::to_string(n) + ": " + (n % 2 ? "Round" : "Rectangle") + "\n";
    awt += "Format" + std::to_string(n) + ": D<D> \"R" + std::to_string(n) + "\" <X>\n";
  }
  WriteText("in.awt", awt);
  ui::FileDialogResult chosen;
  chosen.ok = true;
  chosen.paths = {Path("in.awt")};
  // The answer has to be waiting before the menu command asks for a file.
  host_.fileAnswers = {chosen};
  Run([&](HeadlessDialog& d) {
    EXPECT_TRUE(d.ChooseMenu(res::IDM_APTWIZ_OPEN));
    EXPECT_EQ(d.GetText(res::IDC_APTWIZ_NAME), "From File");
    EXPECT_EQ(d.GetText(res::IDC_APTWIZ_EXTENSION), "APR");
    EXPECT_EQ(d.GetText(res::IDC_APTWIZ_MOVETO), "Begin Table");
    EXPECT_EQ(d.GetText(res::IDC_APTWIZ_STOPAT), "End Table");
    EXPECT_EQ(d.GetText(res::IDC_APTWIZ_ADDITIONAL), "1");
    EXPECT_EQ(d.GetText(res::IDC_APTWIZ_UNITS), "MILS");
    EXPECT_EQ(d.GetText(res::IDC_APTWIZ_EDIT[0]), "D<D> \"R1\" <X>");
    EXPECT_EQ(d.GetText(res::IDC_APTWIZ_SHAPE[1]), "Rectangle");
    d.Scroll(res::IDC_APTWIZ_SCROLL, 20);
    EXPECT_EQ(d.GetText(res::IDC_APTWIZ_EDIT[4]), "D<D> \"R25\" <X>");
    EXPECT_EQ(d.GetText(res::IDC_APTWIZ_SHAPE[4]), "Round");
    // The menu's Save writes it, and the dialog stays open.
    EXPECT_TRUE(d.ChooseMenu(res::IDC_APTWIZ_SAVE));
    EXPECT_FALSE(d.Ended());
    d.Click(ui::IDCANCEL);
  });
  // Opening the template asked for a file once; the Save that followed asked for none.
  ASSERT_EQ(host_.fileRequests.size(), 1u);
  EXPECT_EQ(host_.fileRequests[0].defaultExt, "awt");
  EXPECT_EQ(host_.fileRequests[0].filter, "Aperture Wizard Template File (*.AWT) |*.awt||");
  WizardTemplateKeys keys;
  ASSERT_TRUE(keys.Load(dir_ + "/", "From File"));
  // Rules 21 to 25 were on the screen when Save ran, so a total of 25 shows that the twenty rules
  // scrolled out of view were compiled too.
  EXPECT_EQ(keys.GetInt("TotalShapes", 0), 25);
  EXPECT_EQ(keys.GetString("ENDSHAPE25", ""), "R25");
}

TEST_F(AptWizard, TemplateFileThatCannotBeReadSaysSoOrChangesNothing) {
  ui::FileDialogResult missing;
  missing.ok = true;
  missing.paths = {Path("none.awt")};
  WriteText("plain.awt", "no template here\n");
  // Copied to take over ok = true; just the path differs.
  ui::FileDialogResult plain = missing;
  plain.paths = {Path("plain.awt")};
  // The answers are used in this order: the first Open gets the path that does not exist, the
  // second a file that can be read but is no template.
  host_.fileAnswers = {missing, plain};
  Run([&](HeadlessDialog& d) {
    d.Type(res::IDC_APTWIZ_NAME, "kept");
    d.ChooseMenu(res::IDM_APTWIZ_OPEN);
    d.ChooseMenu(res::IDM_APTWIZ_OPEN);
    EXPECT_EQ(d.GetText(res::IDC_APTWIZ_NAME), "kept");
    d.Click(ui::IDCANCEL);
  });
  // A single message for two attempts: the file that cannot be opened is reported, the one without
  // a template is passed over in silence.
  EXPECT_EQ(host_.Messages(),
            (std::vector<std::string>{"PLEASE NOTE:\nCannot Open File for Reading!\nFile: " + Path("none.awt")}));
}

TEST_F(AptWizard, FrameCommandRunsItWithTheDocumentBusy) {
  CommandTarget frame;
  RegisterApertureWizardCommand(frame);
  // Starts at a value the flag is not expected to have, so a script that was not run cannot be
  // mistaken for an idle document.
  int busy = -1;
  Script(res::IDD_APTWIZ, [&](HeadlessDialog& d) {
    busy = doc_->m_bPaintSuspended;
    d.Click(ui::IDCANCEL);
  });
  EXPECT_TRUE(frame.ExecuteCommand(32809));
  EXPECT_EQ(busy, 1);
  // The flag must be back at 0 after the dialog was cancelled, or the document would stay marked
  // as busy.
  EXPECT_EQ(doc_->m_bPaintSuspended, 0);
}

TEST_F(AptWizard, TemplatesComeFromTheDocumentsFolderElseTheProfilesPath) {
  const std::string other = Path("docfolder");
  mkdir(other.c_str(), 0755);
  mkdir((other + "/APTWIZ").c_str(), 0755);
  // The two folders hold templates of different names, so the list itself tells which folder was
  // read.
  WriteText("docfolder/APTWIZ/docs.awr", "[APTWIZ]\nExtension=x\n");
  WriteText("APTWIZ/profiles.awr", "[APTWIZ]\nExtension=y\n");
  doc_->m_strProgramFolder = other + "/";
  std::vector<std::string> seen;
  // Used for both runs, because each opening of the dialog needs a script of its own. `seen` is
  // captured by reference and outlives the dialog.
  auto look = [&](HeadlessDialog& d) {
    d.DropDown(res::IDC_APTWIZ_NAME);
    seen = d.State(res::IDC_APTWIZ_NAME)->items;
    d.Click(ui::IDCANCEL);
  };
  Run(look);
  EXPECT_EQ(seen, (std::vector<std::string>{"docs", "Vorplex!", "Vorplex!  Metric"}));
  // The document still exists but is no longer the active one, so the wizard has no document to
  // take a folder from and falls back on the profile's.
  SetActiveOrvaneDoc(nullptr);
  Run(look);
  EXPECT_EQ(seen, (std::vector<std::string>{"profiles", "Vorplex!", "Vorplex!  Metric"}));
}

// A template made in the wizard the way a user makes one reads the public
// aperture table into the same apertures as the hand-written template of
// the aperture list tests.
TEST_F(AptWizard, TemplateMadeInTheWizardReadsAPublicListThroughTheImport) {
  const std::string list = std::string(VORPLEX_CORPUS_DIR) + "/gerbv/example/ekf/ekf_08.apt";
  if (!FileExists(list)) GTEST_SKIP() << "corpus not present";
  WriteText("APTWIZ/blenden.awr",
            "[APTWIZ]\nExtension=apt\nUnits=1\nMoveTo=Auxilliary  Shape\nMoveToAdditional=2\nTotalShapes=2\n"
            "SHAPE1=9\nEDIT1=<D> <X> <S> \"round\"\nENDSHAPE1=round\nSEARCH1=%lf %lf %*s round\nSSVAL1=2\n"
            "SHAPE2=11\nEDIT2=<D> <X> <S> \"square\"\nENDSHAPE2=square\nSEARCH2=%lf %lf %*s square\nSSVAL2=2\n");
  Run([&](HeadlessDialog& d) {
    d.Type(res::IDC_APTWIZ_NAME, "made");
    d.Type(res::IDC_APTWIZ_EXTENSION, "apt");
    d.Type(res::IDC_APTWIZ_MOVETO, "Auxilliary  Shape");
    d.Select(res::IDC_APTWIZ_ADDITIONAL, 2);
    d.Select(res::IDC_APTWIZ_UNITS, 1);  // MILS
    // Sample lines pasted from the list, cut after the shape.
    d.Select(res::IDC_APTWIZ_SHAPE[0], kRound);
    // The sample goes through the same steps as a user's would: quote the shape, then turn the
    // columns into tags from left to right. The blanks between the columns stay in the format,
    // which does no harm, as a run of blanks in a scan format matches any run of blanks in the
    // line.
    d.Type(res::IDC_APTWIZ_EDIT[0], "10      4          0    round");
    SelectPart(d, 0, "round");
    Press(d, "");
    SelectPart(d, 0, "10");
    Press(d, "D");
    SelectPart(d, 0, "4");
    Press(d, "X");
    // By now the code and the size have become tags, so the 0 found from place 8 on is the third
    // column, whose value is thrown away.
    SelectPart(d, 0, "0", 8);
    Press(d, "S");
    d.Select(res::IDC_APTWIZ_SHAPE[1], kSquare);
    d.Type(res::IDC_APTWIZ_EDIT[1], "60     50          0    square");
    SelectPart(d, 1, "square");
    Press(d, "");
    SelectPart(d, 1, "60");
    Press(d, "D");
    SelectPart(d, 1, "50");
    Press(d, "X");
    SelectPart(d, 1, "0", 8);
    Press(d, "S");
    EXPECT_EQ(d.GetText(res::IDC_APTWIZ_EDIT[0]), "<D>      <X>          <S>    \"round\"");
    d.Click(ui::IDOK);
    EXPECT_TRUE(d.Ended());
  });
  // A message here would mean that a press found no selection or that the save was refused.
  ASSERT_TRUE(host_.Messages().empty());

  // The list read through the hand-written template.
  auto reference = std::make_unique<COrvaneDoc>();
  reference->OnNewDocument();
  reference->m_strProgramFolder = doc_->m_strProgramFolder;
  reference->m_strApertureListFile = list;
  ASSERT_LT(reference->ReadApertureFile("blenden", 1), 10);

  // The same list through File > Import > Aperture File with the new one.
  ImportList("made", list);

  // Two empty tables would compare equal as well, so the filled slots are counted and must exceed
  // 50. Slot 0 is D10.
  int defined = 0;
  for (int s = 0; s < kUsedApertureSlots; ++s) {
    const size_t i = static_cast<size_t>(s);
    EXPECT_EQ(doc_->m_astrApertureShape[i], reference->m_astrApertureShape[i]) << "D" << s + 10;
    EXPECT_EQ(doc_->m_pApertureSize[s].x, reference->m_pApertureSize[s].x) << "D" << s + 10;
    EXPECT_EQ(doc_->m_pApertureSize[s].y, reference->m_pApertureSize[s].y) << "D" << s + 10;
    defined += !doc_->m_astrApertureShape[i].empty();
  }
  EXPECT_GT(defined, 50);
  // D10: round, 4 mils.
  EXPECT_EQ(doc_->m_astrApertureShape[0], "Round");
  // Sizes are held in tenths of a mil: 4 mils give 40.
  EXPECT_EQ(doc_->m_pApertureSize[0].x, 40);
}

}  // namespace

namespace {

// The list of another CAD system writes its sizes in mils with a decimal
// comma ("29,528").  The scan reads numbers with a decimal point, so a
// template made in the wizard takes the whole mils before the comma and
// passes over the rest as a word: the sizes come in without their
// fractions.
TEST_F(AptWizard, TemplateMadeInTheWizardReadsAListWithDecimalCommasInWholeMils) {
  const std::string list = std::string(VORPLEX_CORPUS_DIR) + "/gerbv/example/protel-pnp/SE_SG_IF_V2.apr";
  if (!FileExists(list)) GTEST_SKIP() << "corpus not present";
  constexpr int kOblong = 5, kRectangle = 10;
  Run([&](HeadlessDialog& d) {
    d.Type(res::IDC_APTWIZ_NAME, "protel");
    d.Type(res::IDC_APTWIZ_EXTENSION, "apr");
    d.Select(res::IDC_APTWIZ_UNITS, 1);  // MILS
    const struct {
      int shape;
      const char* sample;
      const char* word;
    } rows[] = {{kOblong, "D10   ROUNDED            13,000      13,000", "ROUNDED"},
                {kRectangle, "D11   RECTANGULAR        24,000      80,000", "RECTANGULAR"}};
    for (int r = 0; r < 2; ++r) {
      d.Select(res::IDC_APTWIZ_SHAPE[r], rows[r].shape);
      d.Type(res::IDC_APTWIZ_EDIT[r], rows[r].sample);
      SelectPart(d, r, rows[r].word);
      Press(d, "");
      SelectPart(d, r, r == 0 ? "10" : "11");
      Press(d, "D");
      const std::string text = d.GetText(res::IDC_APTWIZ_EDIT[r]);
      // The inner find gives the opening quote and the outer one the closing quote, so the search
      // starts behind the shape word and stops at the first size. A plain search for "13" would
      // not tell the two equal sizes of the first sample apart, and the second sample has other
      // digits.
      const size_t x = text.find_first_of("0123456789", text.find('"', text.find('"') + 1));
      // Two characters suffice because the whole mils in both samples have two digits.
      SelectPart(d, r, text.substr(x, 2), x);
      Press(d, "X");
      // The second size is still untouched, so the first "000" is the fraction of the first one.
      // The comma stays in the format as a literal: on "13,000" the scan reads 13, matches the
      // comma and skips 000.
      SelectPart(d, r, "000");
      Press(d, "S");
      const std::string next = d.GetText(res::IDC_APTWIZ_EDIT[r]);
      // Starting at the skip tag leaves the first size behind, so the next digits belong to the
      // second.
      const size_t y = next.find_first_of("0123456789", next.find("<S>"));
      SelectPart(d, r, next.substr(y, 2), y);
      Press(d, "Y");
      SelectPart(d, r, "000");
      Press(d, "S");
    }
    EXPECT_EQ(d.GetText(res::IDC_APTWIZ_EDIT[0]), "D<D>   \"ROUNDED\"            <X>,<S>      <Y>,<S>");
    d.Click(ui::IDOK);
    EXPECT_TRUE(d.Ended());
  });

  ImportList("protel", list);
  // ImportList made the test's folder the current one, so this is where such a file is looked for.
  EXPECT_FALSE(FileExists(Path("APTWIZ.ERR")));

  // Every line of the list, read here by hand: D-code, shape, whole mils.
  std::string text;
  ASSERT_TRUE(ReadFileBytes(list, text));
  int lines = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    // A last line without a line end runs to the end of the text; `at` then passes the size and
    // the loop ends.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    int dcode = 0, x = 0, y = 0;
    char shape[16] = {0};
    // Four values are stored: the fraction of the first size is read and dropped by %*d, and that
    // of the second is left unread. "D10 ROUNDED 13,000 13,000" gives 10, ROUNDED, 13 and 13.
    // Lines that give fewer, such as headings, are passed over. The width 15 leaves room for the
    // closing zero in `shape`.
    if (std::sscanf(line.c_str(), "D%d %15s %d,%*d %d", &dcode, shape, &x, &y) != 4) continue;
    ++lines;
    const size_t slot = static_cast<size_t>(dcode - 10);
    EXPECT_EQ(doc_->m_astrApertureShape[slot], std::string(shape) == "ROUNDED" ? "Oblong" : "Rect") << line;
    // Whole mils times ten: 29,528 counts as 29 mils and must be stored as 290.
    EXPECT_EQ(doc_->m_pApertureSize[slot].x, x * 10) << line;
    EXPECT_EQ(doc_->m_pApertureSize[slot].y, y * 10) << line;
  }
  // Without this the test would also pass if no line matched the pattern.
  EXPECT_GT(lines, 100);
}

}  // namespace
