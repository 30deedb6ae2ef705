// The text tool and the dimensions on a view without a screen: the text
// dialog's keys and checks, Draw Text and Edit Text on our SHX fonts and on
// FreeType (through a provider that records what was opened), drill text
// through the drill-text dialog, the four dimensions and the preview of
// the edit buffer.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cadexchange/texttool.h"
#include "cadexchange/ttfglyphs.h"
#include "document/orvanedoc.h"
#include "nc/ncobjects.h"
#include "platform/draw/recordingdc.h"
#include "platform/profile.h"
#include "platform/ui/headless_dialog.h"
#include "platform/ui/uihost.h"
#include "resources/resource.h"
#include "tests/cadexchange/texttool/text_fixture.h"
#include "tests/view/view_fixture.h"

namespace vorplex {
namespace {

// The program's provider, recording every font opened.
class RecordingFaces : public GlyphProvider {
 public:
  // Wraps the FreeType provider instead of faking one, so the tests get real outlines and can
  // still see which faces were asked for.
  RecordingFaces() : real_(MakeFreeTypeGlyphProvider()) {}
  std::vector<std::string> FaceNames() override { return real_->FaceNames(); }
  std::unique_ptr<GlyphFont> OpenFont(const std::string& face, int cellHeight, bool bold, bool italic) override {
    // Recorded before the font is opened, so a request that fails is listed too. A bold italic
    // request reads "Liberation Sans bold italic"; the cell height is not recorded.
    opened.push_back(face + (bold ? " bold" : "") + (italic ? " italic" : ""));
    return real_->OpenFont(face, cellHeight, bold, italic);
  }
  std::vector<std::string> opened;

 private:
  std::unique_ptr<GlyphProvider> real_;
};

// The insertion point (micro-inches) and the twelve attribute fields of a text's head object. The
// tests read f[0] as the font, f[1] mirror, f[3] italic, f[5] height in inches, f[6] rotation,
// f[7] X scale, f[9] justification and f[11] the message.
struct Head {
  double x = 0, y = 0;
  std::string f[12];
};

// Queues dialog scripts, runs the view's commands and reads the outcome from the document's added
// and deleted lists. SetUp makes this document and the recording provider the active ones; both
// are registered by raw pointer and must be withdrawn in TearDown.
class TextTool : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    InstallShxFonts(dir_);
    // A fatal failure in the helper doesn't leave SetUp by itself; without this return the tests
    // would be set up with no fonts.
    if (HasFatalFailure()) return;
    doc_->m_strProgramFolder = dir_ + "/";
    SetActiveOrvaneDoc(doc_.get());
    SetGlyphProvider(&faces_);
    Layer(1, RGB(0, 160, 255));
    Layer(4, RGB(255, 0, 0));
    doc_->m_nCurrentLayer = 1;
    doc_->m_nCurrentAperture = 0;
    view_ = &View();
    view_->m_nRepeat = 0;
  }
  void TearDown() override {
    // faces_ is a member of the fixture, so the registered pointer would dangle once the fixture
    // is destroyed.
    SetGlyphProvider(nullptr);
    SetActiveOrvaneDoc(nullptr);
    ViewTest::TearDown();
  }
  // Runs the text dialog with a script; the dialog's result.
  int RunText(CText& dlg, std::function<void(ui::HeadlessDialog&)> act) {
    // The script goes into the queue first, since DoModal plays it and returns only when the
    // dialog is over. Checks on the controls therefore belong inside act.
    host_.dialogScripts.push_back({res::IDD_TEXT, std::move(act)});
    return dlg.DoModal();
  }
  // The next text dialog types these and presses OK.
  void AnswerText(const std::string& message, const std::string& font = "", const std::string& height = "",
                  int kind = -1, const std::string& rotate = "") {
    // An empty string or kind -1 leaves that control as the dialog loaded it from the Text
    // section, so a test states only what it changes. The message is no exception: empty means
    // nothing is typed.
    host_.dialogScripts.push_back({res::IDD_TEXT, [=](ui::HeadlessDialog& d) {
                                     if (kind == 0) d.Click(res::IDC_TEXT_STANDARD);
                                     if (kind == 1) d.Click(res::IDC_TEXT_TRUETYPE);
                                     if (!font.empty()) d.SetText(res::IDC_TEXT_FONT, font);
                                     if (!height.empty()) d.Type(res::IDC_TEXT_HEIGHT, height);
                                     if (!rotate.empty()) d.Type(res::IDC_TEXT_ROTATE, rotate);
                                     if (!message.empty()) d.Type(res::IDC_TEXT_MESSAGE, message);
                                     d.Click(ui::IDOK);
                                   }});
  }
  std::vector<Head> Heads(const BeamList& list) const {
    std::vector<Head> out;
    for (COrvaneBeam* b : list) {
      // A built text is a run of objects of which the head alone carries the attributes, so the
      // number of heads is the number of text lines.
      if (b->m_nGroup != kGroupHead) continue;
      Head h;
      h.x = b->m_pVertices[0].m_dX;
      h.y = b->m_pVertices[0].m_dY;
      doc_->SplitTextAttributes(b->m_strAttr.str(), h.f[0], h.f[1], h.f[2], h.f[3], h.f[4], h.f[5], h.f[6], h.f[7],
                                h.f[8], h.f[9], h.f[10], h.f[11]);
      out.push_back(h);
    }
    return out;
  }
  // The objects of the added list (the text just built).
  void AddedGroup(BeamList& out) const {
    // Copies pointers, not objects. Take the group before calling EditText, because the edit puts
    // the new text into m_listAdded.
    for (COrvaneBeam* b : doc_->m_listAdded) out.AddTail(b);
  }
  // A previous undo step: one object replaced by another.
  COrvaneBeam* PreviousStep() {
    // Builds by hand what a finished command leaves behind: the old object among the deleted ones,
    // its replacement among the added ones and the undo state set to 1. Tests use it to see that a
    // command which builds nothing leaves that step undoable.
    COrvaneBeam* old = Track(1, 0, 0, 100, 0);
    view_->RetireObject(old);
    doc_->m_listAdded.AddTail(Track(1, 0, 50, 100, 50));
    doc_->m_nUndoState = 1;
    return old;
  }
  // A snapshot of the ten Text keys, to be compared before and after a command. The defaults "?"
  // and -9 stand for a missing key, so a key that a command newly creates shows up as a change as
  // well.
  std::vector<std::string> TextKeys() const {
    std::vector<std::string> out;
    for (const char* k : {"Height", "Style", "Rotate", "XScale", "Quality"})
      out.push_back(GetProfileString("Text", k, "?"));
    for (const char* k : {"Bold", "Fill", "Italic", "Mirror", "Justify"})
      out.push_back(std::to_string(GetProfileInt("Text", k, -9)));
    return out;
  }

  RecordingFaces faces_;
  COrvaneView* view_ = nullptr;
};

// ---- The dialog ----

TEST_F(TextTool, FontKindFollowsTheFirstDotWhenTheDialogOpens) {
  struct Case {
    const char* font;
    int kind;
  };
  // The dot counts only after the first character: "romans.shx" is a standard font, while
  // "Liberation Sans" has no dot and ".x" starts with one, so both open as TrueType.
  for (const Case& c : {Case{"romans.shx", 0}, Case{"Romans.shx", 0}, Case{"Liberation Sans", 1}, Case{".x", 1}}) {
    // Stored before the CText is constructed, so that the dialog opens with this font whichever
    // point it reads the section at.
    WriteProfileString("Text", "Style", c.font);
    CText dlg;
    RunText(dlg, [&](ui::HeadlessDialog& d) {
      EXPECT_EQ(d.GetCaption(), "Draw Text...");
      EXPECT_EQ(d.GetCheck(c.kind == 0 ? res::IDC_TEXT_STANDARD : res::IDC_TEXT_TRUETYPE), 1) << c.font;
      // These controls belong to TrueType alone and are disabled for a standard font, which is why
      // the quality check is skipped for one in the next test.
      for (int id : {res::IDC_TEXT_QUALITY, res::IDC_TEXT_BOLD, res::IDC_TEXT_FILL, res::IDC_TEXT_TTGROUP})
        EXPECT_EQ(d.IsEnabled(id), c.kind == 1) << c.font << " " << id;
      EXPECT_EQ(d.GetText(res::IDC_TEXT_HEIGHT), "0.200");
      EXPECT_EQ(d.GetText(res::IDC_TEXT_QUALITY), "5000");
      EXPECT_EQ(d.GetCount(res::IDC_TEXT_JUSTIFY), 9);
      EXPECT_TRUE(d.MissingControls().empty());
    });
  }
}

TEST_F(TextTool, OkChecksInOrderAndAcceptsTheBounds) {
  struct Case {
    int kind;
    const char* font;
    const char* height;
    const char* rotate;
    const char* xscale;
    const char* quality;
    const char* message;
    const char* refusal;  // "" accepted
  };
  const char* kRotation = "The value for Text Rotation is Invalid!\n\nIt must be a value between 0 - 360 degrees.";
  const char* kXScale = "The value for Text X Scale is Invalid!\n\nIt must be a value between 0 - 100.";
  const char* kQuality = "The value for Text Quality is Invalid!\n\nIt must be a value between 100 - 20000.";
  // Each refused row has a single bad value, so the message identifies the check that refused it.
  // The accepted rows sit on the bounds: rotation 0 and 360, X scale 0 and 100, quality 100 and
  // 20000. Quality 5 passes with a standard font because it is not checked there.
  const Case cases[] = {
      {1, "romans.shx", "1", "0", "1", "5000", "A", "Invalid TrueType Font Chosen!\nPlease re-select proper TrueType font"},
      {0, "Liberation Sans", "1", "0", "1", "5000", "A",
       "Invalid Standard (*.shx) Font Chosen!\nPlease re-select proper Standard (*.shx) font"},
      {0, "romans.shx", "0", "0", "1", "5000", "A",
       "The value for Text Height is Invalid!\n\nIt must be a value larger than 0."},
      {0, "romans.shx", "1", "360.5", "1", "5000", "A", kRotation},
      {0, "romans.shx", "1", "-1", "1", "5000", "A", kRotation},
      {0, "romans.shx", "1", "0", "100.1", "5000", "A", kXScale},
      {1, "Liberation Sans", "1", "0", "1", "99", "A", kQuality},
      {1, "Liberation Sans", "1", "0", "1", "20001", "A", kQuality},
      {0, "romans.shx", "1", "0", "1", "5000", "", "Missing Text!"},
      {0, "romans.shx", "1", "0", "0", "5", "A", ""},
      {0, "Romans.shx", "1", "360", "100", "5000", "A", ""},
      {1, "Liberation Sans", "1", "0", "0", "100", "A", ""},
      {1, "Liberation Sans", "1", "360", "100", "20000", "A", ""},
  };
  for (const Case& c : cases) {
    // Drops the messages of the earlier rows; the checks below expect none or exactly one for this
    // row.
    host_.shown.clear();
    // The quality edit is open only for TrueType: a standard font keeps
    // whatever the section held.
    WriteProfileString("Text", "Quality", c.quality);
    bool open = false;
    CText dlg;
    const int result = RunText(dlg, [&](ui::HeadlessDialog& d) {
      d.Click(c.kind == 0 ? res::IDC_TEXT_STANDARD : res::IDC_TEXT_TRUETYPE);
      d.SetText(res::IDC_TEXT_FONT, c.font);
      d.Type(res::IDC_TEXT_HEIGHT, c.height);
      d.Type(res::IDC_TEXT_ROTATE, c.rotate);
      d.Type(res::IDC_TEXT_XSCALE, c.xscale);
      d.Type(res::IDC_TEXT_QUALITY, c.quality);
      d.Type(res::IDC_TEXT_MESSAGE, c.message);
      d.Click(ui::IDOK);
      // Has to be read inside the script: a refused OK leaves the dialog open at this point, but
      // by the time DoModal returns it is over either way.
      open = !d.Ended();
    });
    const std::string want = c.refusal;
    EXPECT_EQ(open, !want.empty()) << c.font << " " << c.quality;
    // A refused dialog is still open when its script runs out, and the headless run then ends it
    // as a cancel.
    EXPECT_EQ(result, want.empty() ? ui::IDOK : ui::IDCANCEL);
    if (want.empty()) {
      EXPECT_TRUE(host_.Messages().empty());
      // An accepted OK writes the values to the section as typed. The odd quality 5 is the one put
      // there beforehand.
      EXPECT_EQ(GetProfileString("Text", "Style", ""), c.font);
      EXPECT_EQ(GetProfileString("Text", "Quality", ""), c.quality);
    } else {
      ASSERT_EQ(host_.Messages().size(), 1u) << want;
      EXPECT_EQ(host_.Messages()[0], want);
    }
  }
}

TEST_F(TextTool, ImportTurnsTabsIntoBlanksAndOtherBytesIntoOne) {
  const std::string path = dir_ + "/message.txt";
  // The literal is split after \xC8 because the following c is a hex digit and would be taken into
  // the escape. The file mixes a tab, a byte above 127, a control byte, a CRLF and a bare LF.
  std::ofstream(path, std::ios::binary) << "a\tb\xC8" << "c\r\nd\x01\n";
  // Answers are used in order, one for each click on Import: first the real file, then one that
  // doesn't exist.
  host_.fileAnswers.push_back({true, {path}});
  host_.fileAnswers.push_back({true, {dir_ + "/missing.txt"}});
  CText dlg;
  RunText(dlg, [&](ui::HeadlessDialog& d) {
    d.Type(res::IDC_TEXT_MESSAGE, "kept");
    d.Click(res::IDC_TEXT_IMPORT);
    // The tab becomes five blanks, \xC8 and \x01 become one blank each, and the bare LF comes out
    // as CRLF like the other line end. The import replaces the text "kept" rather than adding to
    // it.
    EXPECT_EQ(d.GetText(res::IDC_TEXT_MESSAGE), "a     b c\r\nd \r\n");
    // Typed again so that the failed import can be seen to leave the message alone.
    d.Type(res::IDC_TEXT_MESSAGE, "kept");
    d.Click(res::IDC_TEXT_IMPORT);
    EXPECT_EQ(d.GetText(res::IDC_TEXT_MESSAGE), "kept");
  });
  ASSERT_EQ(host_.fileRequests.size(), 2u);
  EXPECT_EQ(host_.fileRequests[0].filter, "Text File (*.txt) |*.txt|All Files(*.*)|*.*||");
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0], "PLEASE NOTE:\nCannot Open File for Reading!\nFile: " + dir_ + "/missing.txt");
}

TEST_F(TextTool, TheShxPickerStartsInTheFontFolderAndKeepsTheName) {
  host_.fileAnswers.push_back({true, {dir_ + "/SHXFONT/txt.shx"}});
  CText dlg;
  RunText(dlg, [&](ui::HeadlessDialog& d) {
    d.Click(res::IDC_TEXT_SELECT);
    // Only the file name is kept, not the path, since the text builder looks in the SHXFONT folder
    // by itself.
    EXPECT_EQ(d.GetText(res::IDC_TEXT_FONT), "txt.shx");
  });
  ASSERT_EQ(host_.fileRequests.size(), 1u);
  EXPECT_EQ(host_.fileRequests[0].initialFolder, dir_ + "/SHXFONT");
  EXPECT_EQ(host_.fileRequests[0].filter, "SHX Text/Shape File (*.shx) |*.shx||");
}

// ---- Draw Text ----

TEST_F(TextTool, DrawTextPassesInchesAndTheParsedStyleToTheShxBuilder) {
  // The cursor is in mils and the head's vertex in micro-inches, so 1500 becomes 1500000 below.
  view_->m_dCursorX = 1500;
  view_->m_dCursorY = 2000;
  host_.dialogScripts.push_back({res::IDD_TEXT, [](ui::HeadlessDialog& d) {
                                   d.Type(res::IDC_TEXT_ROTATE, "30.5");
                                   d.Type(res::IDC_TEXT_XSCALE, "0.750");
                                   d.Click(res::IDC_TEXT_MIRROR);
                                   d.Click(res::IDC_TEXT_ITALIC);
                                   d.SetCurSel(res::IDC_TEXT_JUSTIFY, 4);
                                   d.Type(res::IDC_TEXT_MESSAGE, "AB");
                                   d.Click(ui::IDOK);
                                 }});
  view_->CreateText();
  const auto heads = Heads(doc_->m_listAdded);
  ASSERT_EQ(heads.size(), 1u);
  EXPECT_DOUBLE_EQ(heads[0].x, 1500000.0);
  EXPECT_DOUBLE_EQ(heads[0].y, 2000000.0);
  // No font was chosen, so this is the dialog's default. Its capital R is kept although the copied
  // file is romans.shx, and the glyphs are still found, as the object count below shows.
  EXPECT_EQ(heads[0].f[0], "Romans.shx");
  EXPECT_EQ(heads[0].f[1], "1");  // mirror
  EXPECT_EQ(heads[0].f[3], "1");  // italic
  EXPECT_EQ(heads[0].f[5], "0.2000");
  // Rotation and X scale are compared as numbers, so the test doesn't depend on how many decimals
  // are stored; the height is compared as text with its four.
  EXPECT_DOUBLE_EQ(std::stod(heads[0].f[6]), 30.5);
  EXPECT_DOUBLE_EQ(std::stod(heads[0].f[7]), 0.75);
  EXPECT_EQ(heads[0].f[9], "4");
  EXPECT_EQ(heads[0].f[11], "AB");
  EXPECT_GT(doc_->m_listAdded.GetCount(), 1);
  for (COrvaneBeam* b : doc_->m_listAdded) {
    EXPECT_EQ(b->m_nLayer, 1);
    // Aperture index 0 is D-code 10, the first aperture code in Gerber.
    EXPECT_EQ(b->m_nDcode, 10);
  }
  EXPECT_EQ(doc_->m_nUndoState, 1);
}

TEST_F(TextTool, AMetricHeightReachesTheBuilderInInches) {
  // Units 1 is millimetres: the typed 5.08 must be stored as 5.08 / 25.4 = 0.2 in.
  doc_->m_nUnits = 1;
  AnswerText("A", "", "5.08");
  view_->CreateText();
  const auto heads = Heads(doc_->m_listAdded);
  ASSERT_EQ(heads.size(), 1u);
  EXPECT_EQ(heads[0].f[5], "0.2000");
}

TEST_F(TextTool, TrueTypeTextTakesItsStyleFromTheSectionOkWrote) {
  AnswerText("Hi", "Liberation Sans", "0.5", 1, "15.000");
  view_->CreateText();
  const auto heads = Heads(doc_->m_listAdded);
  ASSERT_EQ(heads.size(), 1u);
  EXPECT_EQ(heads[0].f[0], "Liberation Sans");
  EXPECT_EQ(heads[0].f[5], "0.5000");
  // Compared as text on purpose: the section's string arrives unchanged, with its three decimals.
  EXPECT_EQ(heads[0].f[6], "15.000");  // mode 0: the Text section
  ASSERT_FALSE(faces_.opened.empty());
  // The bare name shows that the face was requested neither bold nor italic.
  EXPECT_EQ(faces_.opened[0], "Liberation Sans");
  EXPECT_GT(doc_->m_listAdded.GetCount(), 1);
}

TEST_F(TextTool, EachLineOfAMessageBecomesAGroup) {
  // Blanks and tabs around each line are trimmed, and each line gets its own head. CleanMessage,
  // checked last, keeps the CRLFs between the lines and adds none at the end.
  AnswerText("one\r\n  two \r\n\tthree  ");
  view_->CreateText();
  const auto heads = Heads(doc_->m_listAdded);
  ASSERT_EQ(heads.size(), 3u);
  EXPECT_EQ(heads[0].f[11], "one");
  EXPECT_EQ(heads[1].f[11], "two");
  EXPECT_EQ(heads[2].f[11], "three");
  EXPECT_EQ(CText::CleanMessage(" one\r\n  two \r\n three "), "one\r\ntwo\r\nthree");
}

TEST_F(TextTool, BlanksOrCancelBuildNothingAndKeepThePreviousStep) {
  COrvaneBeam* old = PreviousStep();
  // Four blanks are accepted by OK but trim to nothing, so this takes the path after the dialog,
  // while the cancelled run below takes the other.
  AnswerText("    ");
  view_->CreateText();
  host_.dialogScripts.push_back({res::IDD_TEXT, [](ui::HeadlessDialog& d) { d.Click(ui::IDCANCEL); }});
  view_->CreateText();
  EXPECT_TRUE(doc_->m_listDeleted.Contains(old));
  EXPECT_EQ(doc_->m_listAdded.GetCount(), 1);
  // Undo comes last because it uses up the previous step that the two checks above look at.
  view_->OnEditUndo();
  EXPECT_TRUE(doc_->m_listBeams.Contains(old));
}

// ---- Edit Text ----

TEST_F(TextTool, EditTextKeepsTheTextSectionAndMakesTheTextsLayerCurrent) {
  for (bool trueType : {false, true}) {
    // The text is built on layer 4 with aperture 0. Layer and aperture are then changed, so the
    // edit has to restore both from the text itself.
    doc_->m_nCurrentLayer = 4;
    doc_->m_nCurrentAperture = 0;
    if (trueType) AnswerText("Old", "Liberation Sans", "", 1);
    else AnswerText("Old");
    view_->CreateText();
    BeamList group;
    AddedGroup(group);
    // Remembered so that the old text can be followed into the deleted list and, after Undo, back
    // into the document.
    const COrvaneBeam* oldHead = group.GetHead();
    doc_->m_nCurrentLayer = 1;
    doc_->m_nCurrentAperture = 5;
    // The section now differs from the text in height, font and justification. An edit that wrote
    // the text's own style back to the section would change the snapshot taken below.
    WriteProfileString("Text", "Height", "0.123");
    WriteProfileString("Text", "Style", "txt.shx");
    WriteProfileInt("Text", "Justify", 7);
    const std::vector<std::string> before = TextKeys();
    host_.dialogScripts.push_back({res::IDD_TEXT, [&](ui::HeadlessDialog& d) {
                                     EXPECT_EQ(d.GetCaption(), "Edit Text...");
                                     EXPECT_EQ(d.GetText(res::IDC_TEXT_MESSAGE), "Old");
                                     // The kind comes from the text being edited: the section says
                                     // txt.shx in both rounds, yet the TrueType text opens as
                                     // TrueType.
                                     EXPECT_EQ(d.GetCheck(res::IDC_TEXT_TRUETYPE), trueType ? 1 : 0);
                                     d.Type(res::IDC_TEXT_MESSAGE, "New");
                                     d.Type(res::IDC_TEXT_ROTATE, "45");
                                     d.Click(ui::IDOK);
                                   }});
    view_->EditText(group);
    EXPECT_EQ(TextKeys(), before) << trueType;
    EXPECT_EQ(doc_->m_nCurrentLayer, 4);
    EXPECT_EQ(doc_->m_nCurrentAperture, 0);
    const auto heads = Heads(doc_->m_listAdded);
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0].f[11], "New");
    EXPECT_DOUBLE_EQ(std::stod(heads[0].f[6]), 45.0);
    // The old objects are retired, not destroyed, which is what lets a single Undo bring them
    // back.
    EXPECT_TRUE(doc_->m_listDeleted.Contains(const_cast<COrvaneBeam*>(oldHead)));
    for (COrvaneBeam* b : doc_->m_listAdded) EXPECT_EQ(b->m_nLayer, 4);
    // One Undo brings the old text back.
    view_->OnEditUndo();
    EXPECT_TRUE(doc_->m_listBeams.Contains(const_cast<COrvaneBeam*>(oldHead)));
  }
}

TEST_F(TextTool, FiveMetricEditsKeepTheHeight) {
  doc_->m_nUnits = 1;
  AnswerText("A", "", "5.08");
  view_->CreateText();
  // Each round edits the result of the round before, so a rounding error in the conversion would
  // add up. 0.2000 in is shown as 5.0800 mm and must return as 0.2000 in.
  for (int i = 0; i < 5; ++i) {
    BeamList group;
    AddedGroup(group);
    host_.dialogScripts.push_back({res::IDD_TEXT, [](ui::HeadlessDialog& d) {
                                     EXPECT_EQ(d.GetText(res::IDC_TEXT_HEIGHT), "5.0800");
                                     d.Click(ui::IDOK);
                                   }});
    view_->EditText(group);
    const auto heads = Heads(doc_->m_listAdded);
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0].f[5], "0.2000") << i;
  }
}

TEST_F(TextTool, DrillTextIsEditedInTheDrillTextDialog) {
  for (int orientation : {0, 1}) {
    AnswerText("12");
    view_->CreateText();
    BeamList group;
    AddedGroup(group);
    for (COrvaneBeam* b : group) {
      // Turns the freshly drawn text into drill text by marking every object of the group;
      // EditText then opens the drill-text dialog instead of the text dialog. Step repeat and pass
      // get unusual values to show that they carry over to the rebuilt objects.
      b->m_nNcCode = NcDrillTextM97;
      b->m_nStepRepeat = 3;
      b->m_nPass = 2;
    }
    const int textDialogs = static_cast<int>(host_.dialogs.size());
    host_.dialogScripts.push_back({res::IDD_DRILLTEXT, [&](ui::HeadlessDialog& d) {
                                     EXPECT_EQ(d.GetText(res::IDC_DRILLTEXT_MESSAGE), "12");
                                     EXPECT_EQ(d.GetText(res::IDC_DRILLTEXT_HEIGHT), "0.2000");
                                     d.SetCurSel(res::IDC_DRILLTEXT_ORIENTATION, orientation);
                                     d.Type(res::IDC_DRILLTEXT_MESSAGE, "34");
                                     d.Click(ui::IDOK);
                                   }});
    view_->EditText(group);
    // Exactly one more dialog than before: the text dialog must not open as well.
    ASSERT_EQ(static_cast<int>(host_.dialogs.size()), textDialogs + 1);
    EXPECT_EQ(host_.dialogs.back().templateId, res::IDD_DRILLTEXT);
    ASSERT_GT(doc_->m_listAdded.GetCount(), 1);
    for (COrvaneBeam* b : doc_->m_listAdded) {
      // The orientation list selects the code: entry 0 gives M97 and entry 1 gives M98, whatever
      // the text had before.
      EXPECT_EQ(b->m_nNcCode, orientation == 0 ? NcDrillTextM97 : NcDrillTextM98);
      EXPECT_EQ(b->m_nStepRepeat, 3);
      EXPECT_EQ(b->m_nPass, 2);
    }
    EXPECT_EQ(Heads(doc_->m_listAdded)[0].f[11], "34");
  }
}

// ---- Dimensions ----

class Dimensions : public TextTool {
 protected:
  // Appends to the edit buffer in micro-inches, the first point with mode 0 and the rest with mode
  // 1. It doesn't empty the buffer first, so points left by an earlier call would come before
  // these.
  void Points(std::initializer_list<DPoint> pts) {
    int mode = 0;
    for (const DPoint& p : pts) {
      doc_->PushVertex(static_cast<int>(p.x), static_cast<int>(p.y), mode, 0.0, 0);
      mode = 1;
    }
  }
  // Objects with group 0 are the dimension's own lines; those of its text have another group. The
  // order is the order of creation, which the tests index: extension lines first, then the
  // dimension line or its two halves.
  std::vector<COrvaneBeam*> Lines() const {
    std::vector<COrvaneBeam*> out;
    for (COrvaneBeam* b : doc_->m_listAdded)
      if (b->m_nGroup == 0) out.push_back(b);
    return out;
  }
  // First and last vertex as x, y, x, y. Vertices between them, as in a radius leader, are left
  // out.
  static std::vector<double> Ends(const COrvaneBeam* b) {
    return {b->m_pVertices[0].m_dX, b->m_pVertices[0].m_dY, b->m_pVertices[b->m_nVertices - 1].m_dX,
            b->m_pVertices[b->m_nVertices - 1].m_dY};
  }
};

TEST_F(Dimensions, OrdinateLeadersAndTheirText) {
  struct Case {
    DPoint F, D;
    DPoint leaderStart;
    const char* text;
    double rotation;
    // 3 where the text runs on upwards or to the right of D, 5 where it lies below or to the left,
    // so that it grows away from the leader.
    int justify;
    DPoint at;  // micro-inch
  };
  // The leader starts 0.1 in from F towards D, or at F itself when D is closer than that, as in
  // the first row. In the oblique row F to D is (0.6, 0.8), 1 in long, so it starts at (1.06,
  // 2.08). A vertical leader shows X, the others show Y, and the text sits 0.1 in beyond D.
  const Case cases[] = {
      {{1e6, 1e6}, {1e6, 1.05e6}, {1e6, 1e6}, "1.000", 90, 3, {1e6, 1.15e6}},             // up, close
      {{1e6, 1e6}, {1e6, 2e6}, {1e6, 1.1e6}, "1.000", 90, 3, {1e6, 2.1e6}},               // up
      {{1e6, 2e6}, {0, 2e6}, {0.9e6, 2e6}, "2.000", 0, 5, {-0.1e6, 2e6}},                 // left
      {{1e6, 2e6}, {1e6, 1e6}, {1e6, 1.9e6}, "1.000", 90, 5, {1e6, 0.9e6}},               // down
      {{1e6, 2e6}, {1.6e6, 2.8e6}, {1.06e6, 2.08e6}, "2.000", 0, 3, {1.7e6, 2.8e6}},      // oblique
  };
  doc_->m_dOriginX = doc_->m_dOriginY = 0.0;
  for (const Case& c : cases) {
    doc_->m_listAdded.RemoveAll();
    Points({c.F, c.D});
    view_->CreateDimension(0);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u) << c.text;
    const auto e = Ends(lines[0]);
    EXPECT_NEAR(e[0], c.leaderStart.x, 1.0);
    EXPECT_NEAR(e[1], c.leaderStart.y, 1.0);
    EXPECT_NEAR(e[2], c.D.x, 1.0);
    EXPECT_NEAR(e[3], c.D.y, 1.0);
    const auto heads = Heads(doc_->m_listAdded);
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0].f[11], c.text);
    EXPECT_DOUBLE_EQ(std::stod(heads[0].f[6]), c.rotation);
    EXPECT_EQ(heads[0].f[9], std::to_string(c.justify));
    EXPECT_NEAR(heads[0].x, c.at.x, 1.0);
    EXPECT_NEAR(heads[0].y, c.at.y, 1.0);
    EXPECT_EQ(heads[0].f[0], "txt.shx");
    // The command empties the edit buffer, so the points of the next row start a new set.
    EXPECT_EQ(doc_->GetEditVertexCount(), 0);
  }
}

TEST_F(Dimensions, OrdinateValuesAreInUserCoordinates) {
  doc_->m_dOriginX = 500.0;  // mils
  doc_->m_dOriginY = -250.0;
  Points({{1e6, 1e6}, {2e6, 1.5e6}});
  view_->CreateDimension(0);
  // The leader is mainly horizontal, so it shows F's Y: 1.000 in plus the origin's -0.250 gives
  // 0.750. The second one is vertical and shows X: 1.000 + 0.500 = 1.500.
  EXPECT_EQ(Heads(doc_->m_listAdded)[0].f[11], "0.750");
  doc_->m_listAdded.RemoveAll();
  Points({{1e6, 1e6}, {1e6, 3e6}});
  view_->CreateDimension(0);
  EXPECT_EQ(Heads(doc_->m_listAdded)[0].f[11], "1.500");
}

TEST_F(Dimensions, HorizontalWithoutDistanceKeepsThePreviousStep) {
  COrvaneBeam* old = PreviousStep();
  // The two points are 999 micro-inches apart, just under one mil, which still counts as no
  // distance.
  Points({{1e6, 0}, {1e6 + 999, 0}, {1e6, 1e6}});
  view_->CreateDimension(1);
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0], "There is No Horizontal Distance to Measure!");
  EXPECT_TRUE(doc_->m_listDeleted.Contains(old));
  EXPECT_EQ(doc_->m_listAdded.GetCount(), 1);
  // Too few points: their message, and still nothing changes.
  Points({{0, 0}, {1e6, 0}});
  view_->CreateDimension(1);
  ASSERT_EQ(host_.Messages().size(), 2u);
  EXPECT_EQ(host_.Messages()[1], "All Required Points for Dimension have not been Assigned!\n\nPlease Try Again.");
  EXPECT_TRUE(doc_->m_listDeleted.Contains(old));
}

TEST_F(Dimensions, HorizontalLinesGapsAndUndo) {
  // Wide: two dimension lines 0.05 in from the text's box.
  Points({{0, 0}, {3e6, 0}, {1.5e6, 1e6}});
  view_->CreateDimension(1);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  BeamList text;
  for (COrvaneBeam* b : doc_->m_listAdded)
    if (b->m_nGroup != 0) text.AddTail(b);
  CRect R = doc_->BeamListExtents(text);
  R.NormalizeRect();
  // The extension lines begin 0.1 in above the measured points and end 0.1 in past the dimension
  // line at y = 1 in, hence 0.1e6 to 1.1e6.
  EXPECT_EQ(Ends(lines[0]), (std::vector<double>{0, 0.1e6, 0, 1.1e6}));
  EXPECT_EQ(Ends(lines[1]), (std::vector<double>{3e6, 0.1e6, 3e6, 1.1e6}));
  // The box is in mils and the vertices in micro-inches, so the side is multiplied by 1000; 50000
  // is the 0.05 in clearance on each side of the text.
  EXPECT_EQ(Ends(lines[2]), (std::vector<double>{0, 1e6, R.left * 1000.0 - 50000, 1e6}));
  EXPECT_EQ(Ends(lines[3]), (std::vector<double>{R.right * 1000.0 + 50000, 1e6, 3e6, 1e6}));
  EXPECT_EQ(Heads(doc_->m_listAdded)[0].f[11], "3.000");
  // Collected before Undo, which takes the objects out of the added list.
  std::vector<COrvaneBeam*> made;
  for (COrvaneBeam* b : doc_->m_listAdded) made.push_back(b);
  view_->OnEditUndo();
  for (COrvaneBeam* b : made) EXPECT_FALSE(doc_->m_listBeams.Contains(b));
  // Narrow and short: one line through the text, extension lines without
  // a gap, going down past D.
  doc_->m_listAdded.RemoveAll();
  // The points are 0.08 in above the dimension line, less than the 0.1 in gap, so the extension
  // lines start at the points and run down to 0.1 in below y = 0. With only 0.1 in between them
  // the line is not split around the text, which leaves three lines.
  Points({{0, 0.08e6}, {0.1e6, 0.08e6}, {0.05e6, 0}});
  view_->CreateDimension(1);
  lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(Ends(lines[0]), (std::vector<double>{0, 0.08e6, 0, -0.1e6}));
  EXPECT_EQ(Ends(lines[2]), (std::vector<double>{0, 0, 0.1e6, 0}));
}

TEST_F(Dimensions, VerticalSplitsAtTheTextHeight) {
  // The horizontal case turned by 90 degrees: extension lines run in x from 0.1 in to 1.1 in, past
  // the dimension line at x = 1 in, and the text is rotated with it.
  Points({{0, 3e6}, {0, 0}, {1e6, 1.5e6}});
  view_->CreateDimension(2);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  const auto heads = Heads(doc_->m_listAdded);
  EXPECT_DOUBLE_EQ(std::stod(heads[0].f[6]), 90.0);
  EXPECT_EQ(heads[0].f[9], "4");
  EXPECT_EQ(Ends(lines[0]), (std::vector<double>{0.1e6, 3e6, 1.1e6, 3e6}));
  EXPECT_EQ(Ends(lines[2])[0], 1e6);
  EXPECT_EQ(Ends(lines[2])[1], 3e6);
  EXPECT_EQ(Ends(lines[3])[3], 0);
  EXPECT_LT(Ends(lines[2])[3], 3e6);
  // The upper half ends above the point where the lower half starts; the space between them is the
  // text's.
  EXPECT_GT(Ends(lines[2])[3], Ends(lines[3])[1]);
}

TEST_F(Dimensions, AccuracyAndUnitsFormatTheValue) {
  struct Case {
    int units;
    int accuracy;
    double length;
    const char* text;  // "" none
  };
  // Accuracy is the number of decimals: 12.4 in with none reads "12", and 1 in with millimetres
  // and two reads "25.40". With 7 no text is made, so the dimension line stays whole and there are
  // three lines, not four.
  for (const Case& c : {Case{0, 0, 12.4e6, "12"}, Case{0, 6, 1e6, "1.000000"}, Case{1, 2, 1e6, "25.40"},
                        Case{0, 7, 1e6, ""}}) {
    doc_->m_nUnits = c.units;
    WriteProfileInt("Dimension", "Accuracy", c.accuracy);
    doc_->m_listAdded.RemoveAll();
    Points({{0, 0}, {c.length, 0}, {c.length / 2, 1e6}});
    view_->CreateDimension(1);
    const auto heads = Heads(doc_->m_listAdded);
    if (*c.text == 0) {
      EXPECT_TRUE(heads.empty());
      EXPECT_EQ(Lines().size(), 3u);
      continue;
    }
    ASSERT_EQ(heads.size(), 1u) << c.text;
    EXPECT_EQ(heads[0].f[11], c.text);
    // The text's height stays in inches whatever the units of the value.
    EXPECT_EQ(heads[0].f[5], "0.2000");
  }
}

TEST_F(Dimensions, RadiusReadsTheArcsRadius) {
  // Centre, start and end of a quarter circle. Start and end both lie 0.25 in from the centre,
  // which is the radius expected in the text.
  doc_->PushVertex(1000000, 1000000, 0, 0.0, 0);
  doc_->PushVertex(1250000, 1000000, 1, 0.0, 0);
  doc_->PushVertex(1000000, 1250000, 1, 0.0, 0);
  COrvaneBeam* arc = doc_->AddArcFromCenter(10, 1, kArcCounterClockwise);
  ASSERT_NE(arc, nullptr);
  int v = -1;
  // Finds the first vertex flagged as part of an arc; together with the object it plays the part
  // of the user's pick, from which the dimension takes its radius.
  for (int i = 0; i < arc->m_nVertices && v < 0; ++i)
    if (arc->m_pVertices[i].m_nArcFlag == 1) v = i;
  ASSERT_GE(v, 0);
  view_->m_pPickObject = arc;
  view_->m_nPickVertex[0] = v;
  // These points only shape the leader. They become one object with three vertices, and the text
  // is placed at the last one.
  Points({{1.2e6, 1.2e6}, {1.5e6, 1.5e6}, {2e6, 1.5e6}});
  view_->CreateDimension(3);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->m_nVertices, 3);
  const auto heads = Heads(doc_->m_listAdded);
  ASSERT_EQ(heads.size(), 1u);
  EXPECT_EQ(heads[0].f[11], "0.250R");
  EXPECT_NEAR(heads[0].x, 2e6, 1.0);
  EXPECT_NEAR(heads[0].y, 1.5e6, 1.0);
}

TEST_F(Dimensions, TheSettingsDialogStoresItsKeys) {
  host_.dialogScripts.push_back({res::IDD_DIMENSION, [](ui::HeadlessDialog& d) {
                                   EXPECT_EQ(d.GetCaption(), "Dimension Settings...");
                                   EXPECT_EQ(d.GetText(res::IDC_DIMENSION_FONT), "txt.shx");
                                   EXPECT_EQ(d.GetCurSel(res::IDC_DIMENSION_ACCURACY), 3);
                                   // The offset is hidden here, yet OK still stores its key, as
                                   // the check for "0.100" below shows.
                                   EXPECT_FALSE(d.IsVisible(res::IDC_DIMENSION_OFFSET));
                                   d.Type(res::IDC_DIMENSION_QUALITY, "99");
                                   d.Click(ui::IDOK);
                                   // A quality of 99 is refused and the dialog stays open, so the
                                   // same script goes on to correct it to the lower bound 100 and
                                   // presses OK again.
                                   EXPECT_FALSE(d.Ended());
                                   d.Type(res::IDC_DIMENSION_QUALITY, "100");
                                   d.Type(res::IDC_DIMENSION_HEIGHT, "0.1");
                                   d.SetCurSel(res::IDC_DIMENSION_ACCURACY, 1);
                                   d.Click(ui::IDOK);
                                 }});
  doc_->OnDimensionSettings();
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0], "The value for Text Quality is Invalid!\n\nIt must be a value between 100 - 20000.");
  EXPECT_EQ(GetProfileString("Dimension", "Height", ""), "0.1");
  EXPECT_EQ(GetProfileInt("Dimension", "Accuracy", -1), 1);
  EXPECT_EQ(GetProfileString("Dimension", "Offset", ""), "0.100");
  EXPECT_EQ(GetProfileInt("Dimension", "Upside", -1), 0);
}

// ---- The edit buffer's preview ----

TEST_F(Dimensions, ThePreviewDrawsTwoPointsOrMoreInTheLayersColour) {
  CRecordingDC dc;
  view_->ApplyScreenMapping(&dc);
  Points({{0, 0}});
  // A single point has no segment to draw: the returned box is empty and nothing is recorded.
  EXPECT_TRUE(view_->DrawEditBufferPreviewTo(&dc).IsRectEmpty());
  EXPECT_TRUE(ShapeColours(dc).empty());
  Points({{0, 0}, {500000, 0}, {500000, 500000}});
  view_->DrawEditBufferPreviewTo(&dc);
  // The colour is that of layer 1, the current layer set up by the fixture, and it is the only one
  // used.
  ASSERT_EQ(ShapeColours(dc), (std::vector<COLORREF>{RGB(0, 160, 255)}));
  // The width: the aperture's size in pixels at the scale.
  view_->m_nScaleNum = 10;
  view_->m_nScaleDen = 1;
  EXPECT_EQ(view_->EditBufferPreviewWidth(), 10);
  // With scale and aperture unchanged, this function alone brings the width from 10 pixels down to
  // 1.
  view_->m_nFunction = 84;
  EXPECT_EQ(view_->EditBufferPreviewWidth(), 1);
}

}  // namespace
}  // namespace vorplex
