// The aperture file commands: Import Aperture File with its dialog, the
// emptying question, the report of unread lines and the refit; the
// library import and export and the aperture list export; their binding
// on a command target.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "shell/commandtarget.h"
#include "tabledialogs/aperturefiles.h"
#include "platform/paths.h"
#include "resources/resource.h"
#include "tests/tabledialogs/dialogs_fixture.h"

using namespace vorplex;
using ui::HeadlessDialog;

namespace {

// Only UpdateAllViews leaves a trace here, so a test can tell a command that redraws the views
// from one that only changes document data. The other overrides do nothing.
class CountingFrame : public DocumentFrame {
 public:
  void ResetWorkspace() override {}
  void ShowLayersTab() override {}
  void RefreshLayerTree() override {}
  void UpdateAllViews(COrvaneDoc*) override { ++updates; }
  int updates = 0;
};

// Each test runs with the test's own folder as the current folder and with an APTWIZ subfolder
// holding one template, "plain". The tests expect the report APTWIZ.ERR directly in that folder,
// not in APTWIZ.
class ApertureFiles : public dialogstest::DialogDocTest {
 protected:
  void SetUp() override {
    DialogDocTest::SetUp();
    oldFolder_ = GetCurrentFolder();
    ASSERT_TRUE(SetCurrentFolder(dir_));
    // The frame is registered by address and is a member of the fixture, so TearDown has to
    // unregister it before the fixture goes away.
    SetDocumentFrame(&frame_);
    mkdir(Path("APTWIZ").c_str(), 0755);
    // The two patterns read lines such as "D10 ROUND 10", the first number being the D-code and
    // the second the size. With Units=1 the size counts as mils, and "lst" is what Browse puts
    // into its filter. Changing either value changes numbers expected in the tests below.
    WriteText("APTWIZ/plain.awr",
              "[APTWIZ]\nExtension=lst\nUnits=1\nTotalShapes=2\n"
              "SHAPE1=9\nEDIT1=D<D> \"ROUND\" <X>\nENDSHAPE1=ROUND\nSEARCH1=D%lf ROUND %lf\nSSVAL1=2\n"
              "SHAPE2=11\nEDIT2=D<D> \"SQUARE\" <X>\nENDSHAPE2=SQUARE\nSEARCH2=D%lf SQUARE %lf\nSSVAL2=2\n");
  }
  // Frame and current folder outlive a single test, so both are put back here, before the base
  // class tears down its own part.
  void TearDown() override {
    SetDocumentFrame(nullptr);
    SetCurrentFolder(oldFolder_);
    DialogDocTest::TearDown();
  }
  // A failed ASSERT in this helper marks the test as failed but returns only from the helper; the
  // calling test runs on without its file.
  void WriteText(const std::string& name, const std::string& text) { ASSERT_TRUE(WriteFileAtomic(Path(name), text)); }
  static ui::FileDialogResult Chosen(const std::string& path) {
    ui::FileDialogResult r;
    r.ok = true;
    r.paths = {path};
    return r;
  }
  // Chooses the template and the file in the Import Aperture File dialog.
  void ChooseInOpenApt(const std::string& tmpl, const std::string& file) {
    // The script is stored now and runs later, when the command opens the dialog, so it captures
    // both strings by value. The template is found by its text because the list also holds
    // built-in entries. If none matches, nothing gets selected and the dialog refuses OK.
    Script(res::IDD_OPENAPT, [=](HeadlessDialog& d) {
      const int n = d.GetCount(res::IDC_OPENAPT_TEMPLATE);
      for (int i = 0; i < n; ++i) {
        if (d.State(res::IDC_OPENAPT_TEMPLATE)->items[static_cast<size_t>(i)] == tmpl) {
          EXPECT_TRUE(d.Select(res::IDC_OPENAPT_TEMPLATE, i));
        }
      }
      EXPECT_TRUE(d.Type(res::IDC_OPENAPT_FILE, file));
      d.Click(ui::IDOK);
    });
  }
  // Slots count from D10: slot 0 is D10 and slot 5 is D15.
  std::string Shape(int slot) const { return doc_->m_astrApertureShape[static_cast<size_t>(slot)]; }

  std::string oldFolder_;
  CountingFrame frame_;
};

// Slot 5 is D15, which the list does not mention, so it must survive the answer No. The table
// counts in tenths of a mil: "D10 ROUND 10" is stored as 100, "D11 SQUARE 20" as 200.
TEST_F(ApertureFiles, ImportAnsweredNoKeepsWhatTheListDoesNotDefine) {
  doc_->SetAperture(5, "Rect", 300, 200, "");
  WriteText("a.lst", "D10 ROUND 10\nD11 SQUARE 20\n");
  ChooseInOpenApt("plain", Path("a.lst"));
  host_.messageAnswers = {ui::IDNO};
  doc_->OnImportApertureFile();
  EXPECT_EQ(host_.Messages(), (std::vector<std::string>{"Do you wish to empty existing Apertures?"}));
  EXPECT_EQ(Shape(0), "Round");
  EXPECT_EQ(doc_->m_pApertureSize[0].x, 100);
  EXPECT_EQ(Shape(1), "Square");
  EXPECT_EQ(doc_->m_pApertureSize[1].x, 200);
  EXPECT_EQ(Shape(5), "Rect");
  EXPECT_EQ(doc_->m_strApertureListFile, Path("a.lst"));
  // A clean read: no report, no viewer.
  EXPECT_FALSE(FileExists(Path("APTWIZ.ERR")));
  // Other kinds of shown items are let through here; only the text viewer would mean that a report
  // was opened.
  for (const auto& s : host_.shown) EXPECT_NE(s.kind, "text");
  EXPECT_TRUE(doc_->IsModified());
  // The views are updated once for the whole import, not once per aperture.
  EXPECT_EQ(frame_.updates, 1);
}

TEST_F(ApertureFiles, ImportAnsweredYesEmptiesEverySlotAndRefitsTheObjects) {
  doc_->SetAperture(5, "Rect", 300, 200, "");
  // An Undefined slot is the exception to the emptying: it keeps its name after Yes, while slot 5
  // beside it becomes blank.
  doc_->SetAperture(6, "Undefined", 100, 100, "");
  doc_->SetAperture(0, "Round", 500, 500, "");
  // This flash uses D10, which the list defines anew, and the next one uses D15, which the list
  // lacks. Together they show that the refit follows both redefined and emptied slots.
  COrvaneBeam* onList = Flash(10, 1, 100000, 100000);
  COrvaneBeam* emptied = Flash(15, 1, 200000, 200000);
  // Objects whose D-code is outside D10..D999 keep their shape and size.
  COrvaneBeam* low = Flash(10, 1, 300000, 300000);
  // Less 10, the D-codes 5 and 1200 would give slots -5 and 1190, both outside the table. The
  // refit has to skip such objects instead of indexing with them.
  low->m_nDcode = 5;
  COrvaneBeam* high = Flash(10, 1, 400000, 400000);
  high->m_nDcode = 1200;
  const CRect lowRect = low->m_rect, highRect = high->m_rect;
  const int lowKind = low->m_nKind, highKind = high->m_nKind;

  WriteText("a.lst", "D10 ROUND 10\nD11 SQUARE 20\n");
  ChooseInOpenApt("plain", Path("a.lst"));
  host_.messageAnswers = {ui::IDYES};
  doc_->OnImportApertureFile();
  EXPECT_EQ(Shape(5), "");
  EXPECT_EQ(doc_->m_pApertureSize[5].x, 0);
  EXPECT_EQ(Shape(6), "Undefined");
  EXPECT_EQ(Shape(0), "Round");
  // D10 now 10 mils wide; D15 fitted to an empty shape of size 0.
  EXPECT_EQ(onList->m_rect.Width(), 10);
  EXPECT_EQ(emptied->m_rect.Width(), 0);
  EXPECT_EQ(low->m_rect, lowRect);
  EXPECT_EQ(high->m_rect, highRect);
  EXPECT_EQ(low->m_nKind, lowKind);
  EXPECT_EQ(high->m_nKind, highKind);
  // Every wait cursor begun during the import must have been ended again, or the depth would stay
  // above zero.
  EXPECT_EQ(host_.waitCursorDepth, 0);
}

TEST_F(ApertureFiles, UnreadLinesAreReportedInAptwizErrAndShown) {
  // The unread second line must not stop the reading, so D11 after it still arrives in slot 1. The
  // last line fits neither pattern, and its leading tab is missing from the report, whose lines
  // end in CR LF.
  WriteText("a.lst", "D10 ROUND 10\nNOT AN APERTURE\nD11 SQUARE 20\n\tD12 OVAL 30\n");
  ChooseInOpenApt("plain", Path("a.lst"));
  host_.messageAnswers = {ui::IDNO};
  doc_->OnImportApertureFile();
  std::string report;
  ASSERT_TRUE(ReadFileBytes(Path("APTWIZ.ERR"), report));
  EXPECT_EQ(report,
            "Aperture Wizard Could Not Determine these Apertures!\r\nWizard Template:  plain\r\n\r\n"
            "NOT AN APERTURE\r\nD12 OVAL 30\r\n");
  ASSERT_FALSE(host_.shown.empty());
  // The viewer comes last and is handed the path of the report, not its text.
  EXPECT_EQ(host_.shown.back().kind, "text");
  EXPECT_EQ(host_.shown.back().text, Path("APTWIZ.ERR"));
  EXPECT_EQ(Shape(1), "Square");
}

// OK is refused twice with the same message: first with both fields empty, then with a file but no
// template. The message list holds nothing else, so a cancelled dialog never reaches the question
// about emptying.
TEST_F(ApertureFiles, CancelEndsTheImportAndTheDialogWantsBothFields) {
  doc_->SetAperture(0, "Round", 500, 500, "");
  Script(res::IDD_OPENAPT, [](HeadlessDialog& d) {
    EXPECT_EQ(d.Template().caption, "Import Aperture File...");
    EXPECT_EQ(d.GetText(res::IDC_OPENAPT_FILE), "");
    EXPECT_EQ(d.GetCurSel(res::IDC_OPENAPT_TEMPLATE), -1);
    const auto& items = d.State(res::IDC_OPENAPT_TEMPLATE)->items;
    // "plain" is the template's file name without its extension; the other two entries are there
    // without any file in APTWIZ.
    EXPECT_EQ(items, (std::vector<std::string>{"plain", "Vorplex!", "Vorplex!  Metric"}));
    d.Click(ui::IDOK);
    EXPECT_FALSE(d.Ended());
    d.Type(res::IDC_OPENAPT_FILE, "x.lst");
    d.Click(ui::IDOK);
    EXPECT_FALSE(d.Ended());
    d.Click(ui::IDCANCEL);
  });
  doc_->OnImportApertureFile();
  const std::string refusal = "Aperture File Name or Wizard Format has not yet been selected!";
  EXPECT_EQ(host_.Messages(), (std::vector<std::string>{refusal, refusal}));
  EXPECT_EQ(Shape(0), "Round");
  EXPECT_FALSE(doc_->IsModified());
}

TEST_F(ApertureFiles, BrowseOffersTheTemplatesExtension) {
  host_.fileAnswers = {Chosen(Path("b.lst"))};
  Script(res::IDD_OPENAPT, [](HeadlessDialog& d) {
    d.Select(res::IDC_OPENAPT_TEMPLATE, 0);  // "plain"
    d.Click(res::IDC_OPENAPT_BROWSE);
    EXPECT_NE(d.GetText(res::IDC_OPENAPT_FILE).find("b.lst"), std::string::npos);
    d.Click(ui::IDCANCEL);
  });
  doc_->OnImportApertureFile();
  ASSERT_EQ(host_.fileRequests.size(), 1u);
  EXPECT_TRUE(host_.fileRequests[0].open);
  EXPECT_EQ(host_.fileRequests[0].filter, "Aperture File (*.lst) |*.lst| All Files (*.*) |*.*||");
  EXPECT_EQ(host_.fileRequests[0].defaultExt, "");

  // A template without a file of its own: the program's own extension.
  host_.fileRequests.clear();
  // This script selects no template before Browse, so the filter falls back to LST, in capitals,
  // where the template gave its own "lst".
  Script(res::IDD_OPENAPT, [](HeadlessDialog& d) {
    d.Click(res::IDC_OPENAPT_BROWSE);
    d.Click(ui::IDCANCEL);
  });
  doc_->OnImportApertureFile();
  ASSERT_EQ(host_.fileRequests.size(), 1u);
  EXPECT_EQ(host_.fileRequests[0].filter, "Aperture File (*.LST) |*.LST| All Files (*.*) |*.*||");
}

TEST_F(ApertureFiles, LibraryCommands) {
  // Nothing to export: the message and no file dialog.
  doc_->OnExportCustomApertureLibrary();
  EXPECT_EQ(host_.Messages(),
            (std::vector<std::string>{"There are no Custom Aperture definitions currently present!\n"
                                      "A Custom Library file (*.LIB) cannot be created!"}));
  EXPECT_TRUE(host_.fileRequests.empty());

  // One entry is enough to get past the refusal above and reach the file dialog.
  doc_->m_astrCustomLibrary.push_back("PAD*1,1,0.0500,0.0000,0.0000*");
  host_.fileAnswers = {Chosen(Path("OUT.LIB"))};
  doc_->OnExportCustomApertureLibrary();
  ASSERT_EQ(host_.fileRequests.size(), 1u);
  EXPECT_FALSE(host_.fileRequests[0].open);
  EXPECT_EQ(host_.fileRequests[0].defaultExt, "LIB");
  EXPECT_EQ(host_.fileRequests[0].fileName, "APER.LIB");
  EXPECT_EQ(host_.fileRequests[0].filter, "Library File (*.LIB) |*.LIB||");
  EXPECT_TRUE(host_.fileRequests[0].overwritePrompt);
  EXPECT_FALSE(host_.fileRequests[0].showReadOnly);
  ASSERT_TRUE(FileExists(Path("OUT.LIB")));

  // Read back into an empty library: modified, no redraw.
  doc_->m_astrCustomLibrary.clear();
  doc_->SetModifiedFlag(false);
  host_.fileAnswers = {Chosen(Path("OUT.LIB"))};
  doc_->OnImportCustomApertureLibrary();
  EXPECT_EQ(host_.fileRequests.back().filter, "Custom Apt. Library File (*.LIB) |*.LIB||");
  EXPECT_EQ(host_.fileRequests.back().defaultExt, "");
  EXPECT_EQ(host_.fileRequests.back().fileName, "");
  ASSERT_EQ(doc_->m_astrCustomLibrary.size(), 1u);
  // Only the name up to the first asterisk is compared, which leaves open how the numbers are
  // written on the way out and back.
  EXPECT_EQ(doc_->m_astrCustomLibrary[0].substr(0, 4), "PAD*");
  EXPECT_TRUE(doc_->IsModified());
  EXPECT_EQ(frame_.updates, 0);

  // Cancel of the file dialog changes nothing.
  doc_->SetModifiedFlag(false);
  // No further file answer was queued for this call, and that counts as a cancelled dialog.
  doc_->OnImportCustomApertureLibrary();
  EXPECT_FALSE(doc_->IsModified());
}

// The dialog proposes the document's present list name, old.LST. After the export the full chosen
// path replaces it, so the next export would propose new.LST.
TEST_F(ApertureFiles, ApertureListExportTakesTheChosenName) {
  doc_->SetAperture(0, "Round", 500, 500, "");
  doc_->m_strApertureListFile = "old.LST";
  host_.fileAnswers = {Chosen(Path("new.LST"))};
  doc_->OnExportApertureList();
  ASSERT_EQ(host_.fileRequests.size(), 1u);
  EXPECT_EQ(host_.fileRequests[0].fileName, "old.LST");
  EXPECT_EQ(host_.fileRequests[0].defaultExt, "LST");
  EXPECT_EQ(host_.fileRequests[0].filter, "Aperture File (*.LST) |*.LST||");
  EXPECT_TRUE(host_.fileRequests[0].overwritePrompt);
  EXPECT_EQ(doc_->m_strApertureListFile, Path("new.LST"));
  EXPECT_TRUE(FileExists(Path("new.LST")));
}

TEST_F(ApertureFiles, CommandsAreBoundOnTheDocumentsTarget) {
  CommandTarget target;
  RegisterApertureFileCommands(target, *doc_);
  for (int id : {32842, 32849, 32850, 32851}) EXPECT_TRUE(target.HandlesCommand(id)) << id;
  // True means that the command was handled, even though all it did was show its refusal.
  EXPECT_TRUE(target.ExecuteCommand(32851));  // empty library: its message
  EXPECT_EQ(host_.Messages().size(), 1u);
  EXPECT_TRUE(target.ExecuteCommand(32842));  // the dialog, cancelled
  ASSERT_FALSE(host_.dialogs.empty());
  EXPECT_EQ(host_.dialogs.back().templateId, res::IDD_OPENAPT);
}

}  // namespace
