// Tables > Apertures...: the rows shown, sizes typed and normalised when a
// field is left, the buttons, OK taking the rows into the table, Cancel
// changing nothing, library names, and the table opened after an import
// that left undefined apertures.
#include <fstream>
#include <string>
#include <vector>

#include "tabledialogs/apertures.h"
#include "resources/resource.h"
#include "tests/tabledialogs/dialogs_fixture.h"

using namespace vorplex;
using ui::HeadlessDialog;

namespace {

constexpr const char* kPad = "PAD*1,1,0.0500,0.0000,0.0000*";  // a 0.05 in circle

// The starting table has D10 as a 50 mil Round, used by one flash, and D11 as a 50 by 30 mil Rect
// that no object uses. Several tests depend on that difference between a used and an unused
// aperture.
class AperturesDialog : public dialogstest::DialogDocTest {
 protected:
  void SetUp() override {
    DialogDocTest::SetUp();
    doc_->SetAperture(0, "Round", 500, 500, "");
    doc_->SetAperture(1, "Rect", 500, 300, "");
    Flash(10, 1);
    doc_->m_nCurrentAperture = 0;
  }
  // Types `text` into row r's size field and leaves it.
  static void TypeSize(HeadlessDialog& d, int r, const std::string& text) {
    // Typing alone leaves the raw text in the field. Moving the focus to the name box of the same
    // row is what makes the dialog read and normalise it.
    EXPECT_TRUE(d.Type(res::IDC_APT_SIZE[r], text));
    EXPECT_TRUE(d.FocusOn(res::IDC_APT_NAME[r]));
  }
  // The label carries a trailing asterisk when objects use the D-code, so D10 reads "10*" and D11
  // reads "11".
  static std::string Label(HeadlessDialog& d, int r) { return d.GetText(res::IDC_APT_DCODE[r]); }
  // A copy of the table's shapes, sizes and definitions. The aperture regions are not part of it,
  // so tests that care about them compare them separately.
  struct Table {
    std::vector<std::string> shapes;
    std::vector<ApertureSize> sizes;
    std::vector<std::string> defs;
  };
  Table Snapshot() const {
    Table t;
    for (int s = 0; s < kApertureSlots; ++s) {
      t.shapes.push_back(doc_->m_astrApertureShape[static_cast<size_t>(s)]);
      t.sizes.push_back(doc_->m_pApertureSize[s]);
      t.defs.push_back(doc_->m_astrApertureDefinition[static_cast<size_t>(s)]);
    }
    return t;
  }
  // Sizes are compared exactly, without tolerance, because an untouched table must hold the very
  // same values. The loop runs over a's sizes and relies on both tables having come from Snapshot,
  // which gives them equal length.
  static bool Same(const Table& a, const Table& b) {
    if (a.shapes != b.shapes || a.defs != b.defs) return false;
    for (size_t i = 0; i < a.sizes.size(); ++i)
      if (a.sizes[i].x != b.sizes[i].x || a.sizes[i].y != b.sizes[i].y) return false;
    return true;
  }
};

TEST_F(AperturesDialog, RowsShowTheTableInTheDisplayUnit) {
  // A stored 500 is 50.0 mils or 0.0500 inch, and 300 is 50.0's neighbour 30.0 or 0.0300. In the
  // third case the units ask for millimetres, which win over the mils setting: 0.03 inch becomes
  // 0.7620.
  struct Case {
    int units, apt;
    const char* round;
    const char* rect;
  } cases[] = {
      {0, 1, "50.0:50.0", "50.0:30.0"},
      {0, 0, "0.0500:0.0500", "0.0500:0.0300"},
      {1, 1, "1.2700:1.2700", "1.2700:0.7620"},  // 0.05 in is 1.27 mm
  };
  for (const Case& c : cases) {
    doc_->m_nUnits = c.units;
    WriteProfileInt("PrefGeneral", "Apt", c.apt);
    Script(res::IDD_APERTURES, [&c](HeadlessDialog& d) {
      EXPECT_EQ(d.GetCaption(), "Apertures...");
      EXPECT_EQ(Label(d, 0), "10*");
      EXPECT_EQ(Label(d, 1), "11");
      EXPECT_EQ(Label(d, 9), "19");
      EXPECT_EQ(d.GetText(res::IDC_APT_SHAPE[0]), "Round");
      EXPECT_EQ(d.GetText(res::IDC_APT_SHAPE[1]), "Rect");
      EXPECT_EQ(d.GetText(res::IDC_APT_SHAPE[2]), "Round");  // a free slot
      EXPECT_EQ(d.GetText(res::IDC_APT_SIZE[0]), c.round);
      EXPECT_EQ(d.GetText(res::IDC_APT_SIZE[1]), c.rect);
      // A free slot also reads "Round", so the empty size is what tells it from a defined one.
      EXPECT_EQ(d.GetText(res::IDC_APT_SIZE[2]), "");
      EXPECT_EQ(d.GetCount(res::IDC_APT_SHAPE[4]), 14);
      EXPECT_EQ(d.GetItemText(res::IDC_APT_SHAPE[4], 5), "Polygon");
      EXPECT_EQ(d.GetText(res::IDC_APT_GOTOVALUE), "10");
      EXPECT_FALSE(d.IsEnabled(res::IDC_APT_NEXTUNDEF));  // no Undefined slot
      EXPECT_TRUE(d.IsEnabled(res::IDC_APT_DELUNUSED));   // D11 is defined and unused
      EXPECT_FALSE(d.IsEnabled(res::IDC_APT_ASSIGN));
      EXPECT_FALSE(d.IsEnabled(res::IDC_APT_COMPRESS));
      d.PressEnter();  // ends nothing
      EXPECT_FALSE(d.Ended());
      d.Click(ui::IDCANCEL);
    });
    doc_->OnApertureTable();
  }
  // One dialog per case proves that every script ran; expectations inside a script that never
  // started would fail nothing.
  EXPECT_EQ(host_.dialogs.size(), 3u);
  // Painting must be released again after Cancel too, not just after OK.
  EXPECT_EQ(doc_->m_bPaintSuspended, 0);
}

TEST_F(AperturesDialog, OpensOnTheCurrentApertureAndMovesWithGotoScrollAndNextUndefined) {
  // Slot 985 is D995, too near the end to stand in the top row. With ten rows and D999 as the last
  // entry, the top row stops at D990, while the Goto field still names D995.
  doc_->m_nCurrentAperture = 985;
  doc_->SetAperture(987, "Undefined", 0, 0, "");
  Script(res::IDD_APERTURES, [](HeadlessDialog& d) {
    EXPECT_EQ(Label(d, 0), "990");
    EXPECT_EQ(Label(d, 9), "999");
    EXPECT_EQ(d.GetText(res::IDC_APT_GOTOVALUE), "995");
    EXPECT_TRUE(d.Scroll(res::IDC_APT_SCROLL, 100));
    EXPECT_EQ(Label(d, 0), "110");
    EXPECT_TRUE(d.IsEnabled(res::IDC_APT_NEXTUNDEF));
    // The Undefined slot 987 is D997, so it lands in row 7 of the last page. The focus goes to the
    // top row all the same, not to the row that was found.
    d.Click(res::IDC_APT_NEXTUNDEF);
    EXPECT_EQ(Label(d, 0), "990");
    EXPECT_EQ(d.GetText(res::IDC_APT_SHAPE[7]), "Undefined");
    EXPECT_EQ(d.GetFocus(), res::IDC_APT_SHAPE[0]);
    // Goto: 10 to 999, else the standard prompt and no move.
    d.Scroll(res::IDC_APT_SCROLL, 0);
    for (const char* bad : {"5", "1000"}) {
      d.Type(res::IDC_APT_GOTOVALUE, bad);
      d.Click(res::IDC_APT_GOTO);
      EXPECT_EQ(Label(d, 0), "10*") << bad;
      EXPECT_EQ(d.GetFocus(), res::IDC_APT_GOTOVALUE);
    }
    // 999 is a valid entry but is held back to the last full page, whereas 500 has enough rows
    // after it to become the top row.
    d.Type(res::IDC_APT_GOTOVALUE, "999");
    d.Click(res::IDC_APT_GOTO);
    EXPECT_EQ(Label(d, 0), "990");
    d.Type(res::IDC_APT_GOTOVALUE, "500");
    d.Click(res::IDC_APT_GOTO);
    EXPECT_EQ(Label(d, 0), "500");
    d.Click(ui::IDCANCEL);
  });
  doc_->OnApertureTable();
  const auto messages = host_.Messages();
  // Exactly two messages, one per bad number, which also shows that 999 and 500 were accepted
  // silently.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "Please enter an integer between 10 and 999.");
  EXPECT_EQ(messages[1], "Please enter an integer between 10 and 999.");
}

TEST_F(AperturesDialog, TypedSizesAreNormalisedWhenTheFieldIsLeft) {
  // One number is used for both sides, except that choices 2 and 12 take three quarters of it as
  // the second: 50 gives 50.0:37.5. Choice 10 forces both sides equal, so 20x30 becomes 20.0:20.0.
  // Both "x" and ":" separate the sides. Zero, a negative or text empties the field, and one bad
  // side is enough, as in 20:-3.
  struct Case {
    int mils;
    int shape;
    const char* typed;
    const char* shown;
  } cases[] = {
      {0, 7, "0.05", "0.0500:0.0500"},      {0, 9, "0.06x0.03", "0.0600:0.0300"},
      {0, 9, "0.06", "0.0600:0.0600"},      {1, 2, "50", "50.0:37.5"},
      {1, 12, "50", "50.0:37.5"},           {1, 2, "50:40", "50.0:40.0"},
      {1, 10, "20x30", "20.0:20.0"},        {1, 9, "0", ""},
      {1, 9, "-1", ""},                     {1, 9, "abc", ""},
      {1, 9, "20:-3", ""},                  {1, 0, "12:12", ""},  // a Custom size is not typed
  };
  for (const Case& c : cases) {
    // A new dialog object for each case keeps a size stored by one case from showing up in the
    // next, above all where an empty result is expected.
    CApertures dlg;
    dlg.m_bMils = c.mils;
    Script(res::IDD_APERTURES, [&c](HeadlessDialog& d) {
      EXPECT_TRUE(d.Select(res::IDC_APT_SHAPE[3], c.shape));
      TypeSize(d, 3, c.typed);
      EXPECT_EQ(d.GetText(res::IDC_APT_SIZE[3]), c.shown) << c.typed;
      d.Click(ui::IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), ui::IDOK);
    EXPECT_EQ(dlg.m_astrSize[3], c.shown) << c.typed;
    EXPECT_EQ(dlg.m_aShape[3], c.shape);
    // The row counts as the last one edited even when its size was rejected.
    EXPECT_EQ(dlg.m_nLastSlot, 3);
  }
}

// Clearing a field empties only what is shown. Scrolling by one and back redraws the row from the
// stored text, so 30.0:30.0 returns, and OK keeps it.
TEST_F(AperturesDialog, AClearedFieldKeepsTheStoredSize) {
  CApertures dlg;
  dlg.m_bMils = 1;
  Script(res::IDD_APERTURES, [](HeadlessDialog& d) {
    TypeSize(d, 4, "30");
    TypeSize(d, 4, "");
    EXPECT_EQ(d.GetText(res::IDC_APT_SIZE[4]), "");
    d.Scroll(res::IDC_APT_SCROLL, 1);
    d.Scroll(res::IDC_APT_SCROLL, 0);
    EXPECT_EQ(d.GetText(res::IDC_APT_SIZE[4]), "30.0:30.0");
    d.Click(ui::IDOK);
  });
  dlg.DoModal();
  EXPECT_EQ(dlg.m_astrSize[4], "30.0:30.0");
}

// Leaving row 9 scrolls the table by one: D19 moves up to row 8 and D20 takes its place. The focus
// ends on the shape box of row 9, although TypeSize had asked for the name box.
TEST_F(AperturesDialog, LeavingTheLastRowShowsTheNextSlotInIt) {
  CApertures dlg;
  dlg.m_bMils = 1;
  Script(res::IDD_APERTURES, [](HeadlessDialog& d) {
    TypeSize(d, 9, "50");
    EXPECT_EQ(Label(d, 0), "11");
    EXPECT_EQ(Label(d, 9), "20");
    EXPECT_EQ(d.GetText(res::IDC_APT_SIZE[8]), "50.0:50.0");
    EXPECT_EQ(d.GetFocus(), res::IDC_APT_SHAPE[9]);
    // At the end of the table the rows stay.
    d.Type(res::IDC_APT_GOTOVALUE, "999");
    d.Click(res::IDC_APT_GOTO);
    // The last page starts at slot 980, so row 9 is now slot 989 and there is nothing further to
    // scroll to.
    TypeSize(d, 9, "60");
    EXPECT_EQ(Label(d, 9), "999");
    EXPECT_EQ(d.GetText(res::IDC_APT_SIZE[9]), "60.0:60.0");
    d.Click(ui::IDOK);
  });
  dlg.DoModal();
  // Each size must be stored under the slot the row showed while it was typed. If the scroll came
  // first, the 50 would end up in slot 10.
  EXPECT_EQ(dlg.m_astrSize[9], "50.0:50.0");
  EXPECT_EQ(dlg.m_astrSize[989], "60.0:60.0");
}

TEST_F(AperturesDialog, OkTakesTheRowsIntoTheTable) {
  // Set before the table is opened, since this setting decides how the typed numbers are read: 0.1
  // means 0.1 inch, stored as 1000.
  WriteProfileInt("PrefGeneral", "Apt", 0);  // inches
  COrvaneBeam* flash = Flash(11, 1, 0, 0);
  Script(res::IDD_APERTURES, [](HeadlessDialog& d) {
    TypeSize(d, 1, "0.1x0.05");
    d.Select(res::IDC_APT_SHAPE[2], 2);  // Donut
    TypeSize(d, 2, "0.02:0.04");
    EXPECT_EQ(d.GetText(res::IDC_APT_SIZE[2]), "0.0200:0.0400");
    d.Click(ui::IDOK);
  });
  doc_->OnApertureTable();
  EXPECT_EQ(doc_->m_astrApertureShape[1], "Rect");
  EXPECT_DOUBLE_EQ(doc_->m_pApertureSize[1].x, 1000);
  EXPECT_DOUBLE_EQ(doc_->m_pApertureSize[1].y, 500);
  // The object's rectangle is in whole mils, so the new 0.1 by 0.05 inch gives 100 by 50.
  EXPECT_EQ(flash->m_rect.Width(), 100);  // the objects of a changed slot follow it
  EXPECT_EQ(flash->m_rect.Height(), 50);
  // The outer size comes first.
  EXPECT_EQ(doc_->m_astrApertureShape[2], "Donut");
  // The field kept 0.0200:0.0400 as typed; the two sides are swapped only when OK writes them,
  // giving 400 and 200.
  EXPECT_DOUBLE_EQ(doc_->m_pApertureSize[2].x, 400);
  EXPECT_DOUBLE_EQ(doc_->m_pApertureSize[2].y, 200);
  EXPECT_EQ(doc_->m_nCurrentAperture, 2);  // the slot edited last
  EXPECT_TRUE(doc_->IsModified());
  EXPECT_EQ(doc_->m_bPaintSuspended, 0);
}

// Slots 1 and 7 have no objects and are freed, while slot 0 is kept for its flash. The button
// greys out once nothing unused is left.
TEST_F(AperturesDialog, DeleteUnusedFreesEveryUnusedSlotOnOk) {
  doc_->SetAperture(7, "Oblong", 200, 100, "");
  Script(res::IDD_APERTURES, [](HeadlessDialog& d) {
    d.Click(res::IDC_APT_DELUNUSED);
    EXPECT_FALSE(d.IsEnabled(res::IDC_APT_DELUNUSED));
    EXPECT_EQ(d.GetText(res::IDC_APT_SIZE[1]), "");
    EXPECT_EQ(d.GetText(res::IDC_APT_SHAPE[7]), "Round");
    EXPECT_EQ(d.GetText(res::IDC_APT_SIZE[0]), "50.0:50.0");
    d.Click(ui::IDOK);
  });
  doc_->OnApertureTable();
  EXPECT_EQ(doc_->m_astrApertureShape[0], "Round");
  // A freed row shows "Round" without a size, but OK must write an empty shape for it. Taking the
  // shown name literally would turn every free slot into a Round.
  EXPECT_EQ(doc_->m_astrApertureShape[1], "");
  EXPECT_EQ(doc_->m_astrApertureShape[7], "");
  EXPECT_DOUBLE_EQ(doc_->m_pApertureSize[7].x, 0.0);
}

TEST_F(AperturesDialog, CancelChangesNothingInTheTable) {
  doc_->SetAperture(3, "Custom", 0, 0, kPad);
  // The region is copied by itself because Snapshot does not cover it.
  CRgn image;
  ASSERT_NE(image.CopyRgn(&doc_->m_argnAperture1[3]), RGN_ERROR);
  const Table before = Snapshot();
  // Cleared after the setup, so that a flag found set at the end could only come from the
  // cancelled dialog.
  doc_->SetModifiedFlag(false);
  Script(res::IDD_APERTURES, [](HeadlessDialog& d) {
    EXPECT_EQ(d.GetText(res::IDC_APT_NAME[3]), "PAD");
    TypeSize(d, 0, "80");
    d.Select(res::IDC_APT_SHAPE[1], 12);
    d.Select(res::IDC_APT_SHAPE[3], 9);  // the Custom slot becomes a Rect: its name goes
    EXPECT_EQ(d.GetText(res::IDC_APT_NAME[3]), "");
    d.Click(res::IDC_APT_DELUNUSED);
    d.Click(ui::IDCANCEL);
  });
  doc_->OnApertureTable();
  EXPECT_TRUE(Same(Snapshot(), before));
  EXPECT_TRUE(doc_->m_argnAperture1[3].EqualRgn(&image));
  EXPECT_EQ(doc_->m_nCurrentAperture, 0);
  EXPECT_FALSE(doc_->IsModified());
}

TEST_F(AperturesDialog, LibraryNamesBindOnlyToCustomRows) {
  doc_->m_astrCustomLibrary.push_back(kPad);
  Script(res::IDD_APERTURES, [](HeadlessDialog& d) {
    ASSERT_EQ(d.GetCount(res::IDC_APT_NAME[0]), 1);
    EXPECT_EQ(d.GetItemText(res::IDC_APT_NAME[0], 0), "PAD");
    // The selection itself succeeds, hence the true result, but the dialog then takes it back,
    // leaving the text empty and no item selected, and shows its message.
    EXPECT_TRUE(d.Select(res::IDC_APT_NAME[0], 0));  // a Round row
    EXPECT_EQ(d.GetText(res::IDC_APT_NAME[0]), "");
    EXPECT_EQ(d.GetCurSel(res::IDC_APT_NAME[0]), -1);
    d.Select(res::IDC_APT_SHAPE[2], 0);  // Custom
    EXPECT_TRUE(d.Select(res::IDC_APT_NAME[2], 0));
    // The size is worked out from the library definition, not typed: a 0.0500 inch circle shows as
    // 50.0:50.0.
    EXPECT_EQ(d.GetText(res::IDC_APT_SIZE[2]), "50.0:50.0");
    EXPECT_EQ(d.GetText(res::IDC_APT_NAME[2]), "PAD");
    d.Click(ui::IDOK);
  });
  doc_->OnApertureTable();
  const auto messages = host_.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Block/Custom Name pulldown may Not be Used,\nUntil you have Selected the Shape to be a Custom!");
  EXPECT_EQ(doc_->m_astrApertureDefinition[2], kPad);
  EXPECT_EQ(doc_->m_astrApertureShape[2], "Custom");
  EXPECT_DOUBLE_EQ(doc_->m_pApertureSize[2].x, 500);
  // The region is in mils around the origin. A 50 mil circle has a radius of 25, so x = 24 lies
  // inside and x = 30 outside.
  EXPECT_TRUE(doc_->m_argnAperture1[2].PtInRegion(24, 0));
  EXPECT_FALSE(doc_->m_argnAperture1[2].PtInRegion(30, 0));
  EXPECT_EQ(doc_->m_astrApertureShape[0], "Round");
}

// Choosing a name from the library gives the row a definition and a size while the dialog is open.
// Cancel must leave no part of that in the document, including the region of the slot, which is
// compared with a copy taken beforehand.
TEST_F(AperturesDialog, ALibraryNameBoundAndThenCancelledLeavesTheSlotAsItWas) {
  doc_->m_astrCustomLibrary.push_back(kPad);
  CRgn image;
  image.CopyRgn(&doc_->m_argnAperture1[2]);
  Script(res::IDD_APERTURES, [](HeadlessDialog& d) {
    d.Select(res::IDC_APT_SHAPE[2], 0);
    d.Select(res::IDC_APT_NAME[2], 0);
    d.Click(ui::IDCANCEL);
  });
  doc_->OnApertureTable();
  EXPECT_EQ(doc_->m_astrApertureDefinition[2], "");
  EXPECT_TRUE(doc_->m_argnAperture1[2].EqualRgn(&image));
  EXPECT_EQ(doc_->m_astrApertureShape[2], "");
}

TEST_F(AperturesDialog, OpensAfterAnImportThatLeftUndefinedApertures) {
  WriteProfileString("PrefGeneral", "XVal", "32.5");
  WriteProfileString("PrefGeneral", "YVal", "32.5");
  const std::string path = Path("undef.gbr");
  // D15 is selected and flashed without an ADD definition, which is what makes it undefined. The
  // stream is a temporary and closes at the end of this statement, so the file is complete before
  // the import reads it.
  std::ofstream(path, std::ios::binary) << "G04 x*%FSLAX24Y24*%D15*X0Y0D03*M02*";
  doc_->m_astrLayerName[2] = path;
  doc_->m_bQuickLoad = 1;
  // Without this flag the test could pass its script's checks by never opening the table.
  bool tableShown = false;
  Script(res::IDD_UNDEFAPT, [](HeadlessDialog& d) { d.Click(ui::IDOK); });
  Script(res::IDD_APERTURES, [&tableShown](HeadlessDialog& d) {
    tableShown = true;
    EXPECT_TRUE(d.IsEnabled(res::IDC_APT_NEXTUNDEF));
    // Slot 5 can stand in the top row, unlike one near D999, so the search puts D15 there. Its
    // asterisk comes from the imported flash.
    d.Click(res::IDC_APT_NEXTUNDEF);
    EXPECT_EQ(Label(d, 0), "15*");
    EXPECT_EQ(d.GetText(res::IDC_APT_SHAPE[0]), "Undefined");
    d.Select(res::IDC_APT_SHAPE[0], 7);  // Round
    // OK is clicked without first moving the focus out of the field, so the pending text has to be
    // taken over by OK itself: 12 mils, stored as 120.
    d.Type(res::IDC_APT_SIZE[0], "12");
    d.Click(ui::IDOK);
  });
  doc_->RunGerberImport();
  EXPECT_TRUE(tableShown);
  EXPECT_EQ(doc_->m_astrApertureShape[5], "Round");
  EXPECT_DOUBLE_EQ(doc_->m_pApertureSize[5].x, 120);
  EXPECT_EQ(doc_->CheckUndefinedApertures("x"), 0);
}

TEST_F(AperturesDialog, NoTableAfterAnImportWithEveryApertureDefined) {
  WriteProfileString("PrefGeneral", "XVal", "32.5");
  WriteProfileString("PrefGeneral", "YVal", "32.5");
  const std::string path = Path("good.gbr");
  // The same drawing as in the test above, but with an ADD entry giving D15 a 0.01 inch circle, so
  // there is no undefined aperture to ask about.
  std::ofstream(path, std::ios::binary) << "G04 x*%FSLAX24Y24*%%ADD15C,0.0100*%D15*X0Y0D03*M02*";
  doc_->m_astrLayerName[2] = path;
  doc_->m_bQuickLoad = 1;
  doc_->RunGerberImport();
  for (const auto& r : host_.dialogs) EXPECT_NE(r.templateId, res::IDD_APERTURES);
  // The flash must have arrived; an import that read nothing would open no table either.
  EXPECT_EQ(ObjectsOnLayer(2), 1);
}

}  // namespace

namespace {

// A fixture of its own because these tests fill the dialog's rows directly and have no use for the
// D10 and D11 set up above.
class AperturesRows : public dialogstest::DialogDocTest {};

TEST_F(AperturesRows, ShapeNamesBecomeChoicesAndUnknownNamesShowAsCustom) {
  // Names must match the table's spelling exactly, including case: "round" falls back to choice 0.
  // So does "Polygon", which is only the label shown for choice 5; the table's name for it is
  // "Poex".
  struct Case {
    const char* shape;
    int choice;
  } cases[] = {{"Custom", 0}, {"Poex", 5}, {"Poin", 6}, {"Round", 7}, {"Thermal", 12},
               {"Undefined", 13}, {"round", 0}, {"Polygon", 0}, {"", 0}};
  CApertures dlg;
  for (const Case& c : cases) {
    dlg.SetApertureRow(ApertureRow{c.shape, "N", 10, 20, 4});
    EXPECT_EQ(dlg.m_aShape[4], c.choice) << c.shape;
  }
  // Slots 990 and -1 lie just outside the table and are ignored. Slot 4 still holds the last case,
  // its 10 and 20 shown in inches as 0.0010 and 0.0020.
  dlg.SetApertureRow(ApertureRow{"Round", "", 10, 10, 990});  // no such slot
  dlg.SetApertureRow(ApertureRow{"Round", "", 10, 10, -1});
  EXPECT_EQ(dlg.m_astrSize[4], "0.0010:0.0020");
  EXPECT_EQ(dlg.m_astrName[4], "N");
}

// In block mode the name boxes list the names handed to the dialog, and the rule that only Custom
// rows may take a name does not apply. The controls for custom apertures and unused or undefined
// slots are hidden.
TEST_F(AperturesRows, BlockModeOffersNamesWithoutTheCustomActions) {
  doc_->SetAperture(0, "Round", 100, 100, "");
  CApertures dlg;
  dlg.m_bBlockMode = 1;
  dlg.m_bMils = 1;
  // Given out of order on purpose: sorting puts PAD_A first, so index 1 in the script picks VIA.
  dlg.m_astrNameList = {"VIA", "PAD_A"};
  dlg.SetApertureRow(ApertureRow{"Round", "", 100, 100, 0});
  Script(res::IDD_APERTURES, [](HeadlessDialog& d) {
    for (int id : {res::IDC_APT_SPECIAL[0], res::IDC_APT_DELUNUSED, res::IDC_APT_NEXTUNDEF, res::IDC_APT_COMPRESS,
                   res::IDC_APT_ASSIGN})
      EXPECT_FALSE(d.IsVisible(id)) << id;
    EXPECT_EQ(d.GetItemText(res::IDC_APT_NAME[0], 0), "PAD_A");  // the name boxes keep their lists sorted
    EXPECT_TRUE(d.Select(res::IDC_APT_NAME[0], 1));              // a Round row may take a block name
    d.FocusOn(res::IDC_APT_SIZE[1]);
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_TRUE(host_.Messages().empty());
  EXPECT_EQ(dlg.m_astrName[0], "VIA");
  EXPECT_EQ(dlg.m_astrSize[0], "10.0:10.0");
  // DoModal changes only the dialog's own rows. The document stays as it was because
  // OnApertureTable, the command that writes rows back, is not involved here.
  EXPECT_EQ(doc_->m_astrApertureDefinition[0], "");
}

}  // namespace
