// The process table grids and their cell rules: the ranges and messages
// of every field, the library lookup of row 1, the pierce style, the
// duplicate materials and the row-header delete.
#include <gtest/gtest.h>

#include "nc/processgrids.h"
#include "resources/resource.h"
#include "tests/nc/fixture.h"

namespace {

using namespace vorplex;
namespace res = vorplex::res;

// Checks the editing of process tables on two levels: CheckProcessField on single texts, and two
// grid dialogs driven cell by cell from scripts. Both dialogs load the document's m_pProcessTable
// and write it back on OK. CGridProcessTableWnd also reads the library in m_pProcessRows to fill
// its row from the chosen material and thickness, while CGridWnd guards the materials against gaps
// and duplicates. Scripts and message answers must be queued before DoModal.
TEST(ProcessFieldTest, RangesMessagesAndTidiedTexts) {
  // An accepted case compares the whole text, a refused one only the start of its message. A short
  // start such as "Power:  Invalid" is enough where another case of the same field spells out the
  // full wording.
  struct Case {
    ProcessField field;
    const char* text;
    bool accepted;
    const char* kept;  // the text kept, or the start of the message
    // A warning goes with an accepted text: focus 0.1 is kept but warned about because it is
    // positive, while 0.3 is above the limit of 0.200 and is refused with a message and no
    // warning.
    bool warning;
  } cases[] = {
      {ProcessField::kPower, "50", true, "50", false},
      {ProcessField::kPower, "101", false, "Power:  Invalid or Missing Value!\n\nPower must have an integer value: 0 - 100%", false},
      {ProcessField::kPower, "5.0", false, "Power:  Invalid", false},
      {ProcessField::kPower, "", false, "Power:  Invalid", false},
      {ProcessField::kFeedRate, "0", false, "Feed Rate:  Invalid or Missing Value!\n\nFeed Rate must have an integer value: 1 - 600 (Inch/Second)", false},
      {ProcessField::kFeedRate, "600", true, "600", false},
      {ProcessField::kFocusOffset, "0", true, "0.00", false},
      {ProcessField::kFocusOffset, "-1", true, "-1.", false},
      {ProcessField::kFocusOffset, "-10.000", true, "-10.000", false},
      {ProcessField::kFocusOffset, "0.1", true, "0.1", true},
      {ProcessField::kFocusOffset, "0.3", false, "Focus Offset:  Invalid or Missing Value!\n\nFocus Offset must have a value: -10.000 to 0.200 (Inches)\nWarning:  Positive Setting can Crash Nozzle!!", false},
      {ProcessField::kFocusOffset, "", false, "Focus Offset:  Invalid", false},
      {ProcessField::kPierceTime, "10000", true, "10000", false},
      {ProcessField::kPierceTime, "10001", false, "Pierce Time:  Invalid or Missing Value!\n\nPierce Time must have an integer value: 0 - 10000 (ms)", false},
      {ProcessField::kPiercePower, "100", true, "100", false},
      {ProcessField::kPiercePower, "-1", false, "Pierce Power:  Invalid or Missing Value!\n\nPierce Power must have an integer value: 0 - 100%", false},
      {ProcessField::kKerf, "", false, "Process Not Complete:  Kerf Missing!\n\nEach Process requires All Information to be completed!", false},
      {ProcessField::kKerf, "0.008", true, "0.008", false},
      {ProcessField::kNozzleType, "", false, "Process Not Complete:  Nozzle Type Missing!\n\nEach Process requires All Information to be completed!", false},
      {ProcessField::kGasPressure, "1", false, "Gas Pressure:  Invalid or Missing Value!\n\nGas Pressure must have an integer value: 2 - 80 (psi)", false},
      {ProcessField::kGasPressure, "2", true, "2", false},
      {ProcessField::kGasPressure, "80", true, "80", false},
      {ProcessField::kRotary, "0", true, "0.00", false},
      {ProcessField::kRotary, "6", true, "6.", false},
      {ProcessField::kRotary, "6.1", false, "Rotary:  Invalid or Missing Value!\n\nRotary must have a value: 0.0 to 6.0 (Inches)", false},
      {ProcessField::kAcceleration, "", false, "Process Not Complete:  Accel Missing!\n\nEach Process requires All Information to be completed!", false},
  };
  for (const Case& c : cases) {
    // Texts such as "" and "0" occur for several fields, so the trace adds the field's number.
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(static_cast<int>(c.field)));
    const ProcessCellCheck r = CheckProcessField(c.field, c.text);
    EXPECT_EQ(r.accepted, c.accepted);
    if (c.accepted) {
      // Decimal fields tidy what was typed: "6" is kept as "6.", "-1" as "-1." and "0" as "0.00",
      // whereas "-10.000" already has its point and stays.
      EXPECT_EQ(r.text, c.kept);
    } else {
      // Searching backwards from position 0 can match only at the very start, so this is a
      // starts-with test.
      EXPECT_EQ(r.message.rfind(c.kept, 0), 0u) << r.message;
    }
    EXPECT_EQ(!r.warning.empty(), c.warning);
  }
  EXPECT_EQ(CheckProcessField(ProcessField::kFocusOffset, "0.1").warning,
            "Focus Offset:  Positive Value Message!\n\nWarning:  Positive Setting can Crash Nozzle!!");
}

class ProcessGridTest : public nctest::NcDocTest {
 protected:
  // Fills library row i. The fixed values are there to be recognised after a lookup: in m_adValue,
  // index 0 is power, 1 feed, 2 focus, 3 pierce time and 5 kerf; in m_anValue, 0 is speed and 1
  // pierce. Index 8 of m_adValue, the rotary value, is not set here.
  void Library(int i, const std::string& material, const std::string& thickness, double power, int pierce) {
    ProcessTableRow& r = doc_->m_pProcessRows[i];
    r.m_aszText[0] = material;
    r.m_aszText[1] = thickness;
    r.m_adValue[0] = power;
    r.m_adValue[1] = 200;
    r.m_adValue[2] = -0.05;
    r.m_adValue[3] = 300;
    r.m_adValue[4] = 40;
    r.m_adValue[5] = 0.008;
    r.m_adValue[6] = 2;
    r.m_adValue[7] = 20;
    r.m_anValue[0] = 1;
    r.m_anValue[1] = pierce;
  }
};

TEST_F(ProcessGridTest, RowOneTakesTheLibraryRowOfItsMaterialAndThickness) {
  Library(0, "Steel", "0.05", 60, 1);
  // The Alu row shares the thickness 0.10 and comes first, so a lookup that ignored the material
  // would give power 70 instead of 80.
  Library(1, "Alu", "0.10", 70, 1);
  Library(2, "Steel", "0.10", 80, 0);
  constexpr int g = res::IDC_PROCESSTABLE_GRID;
  using W = CGridProcessTableWnd;
  Script(res::IDD_PROCESSTABLEGRID, [](ui::HeadlessDialog& d) {
    ASSERT_TRUE(d.ChooseCell(g, 0, W::kMaterial, 0));  // Steel
    EXPECT_EQ(d.GetCellText(g, 0, W::kMaterial), "Steel");
    // The choice counts within the thicknesses of Steel: entry 1 is library row 2, not row 1.
    ASSERT_TRUE(d.ChooseCell(g, 0, W::kThickness, 1));  // 0.10: the second Steel row
    EXPECT_EQ(d.GetCellText(g, 0, W::kPower), "80");
    EXPECT_EQ(d.GetCellText(g, 0, W::kFeed), "200");
    EXPECT_EQ(d.GetCellText(g, 0, W::kSpeed), "Med.");
    EXPECT_EQ(d.GetCellText(g, 0, W::kFocus), "-0.05");
    EXPECT_EQ(d.GetCellText(g, 0, W::kPierce), "0");
    EXPECT_EQ(d.GetCellText(g, 0, W::kKerf), "0.008");
    EXPECT_EQ(d.CellColors(g, 0, W::kPierceTime).second, RGB(160, 160, 160)) << "pierce off: greyed";
    // The library row has pierce 0, so the typed 100 is refused and the looked-up 300 stays.
    d.TypeCell(g, 0, W::kPierceTime, "100");
    EXPECT_NE(d.CellInEdit(g), nullptr) << "pierce time only with pierce on";
    EXPECT_EQ(d.GetCellText(g, 0, W::kPierceTime), "300");
    // The click turns pierce from 0 to 1, which ungreys the time and lets the same 100 through.
    d.ClickCell(g, 0, W::kPierce);
    EXPECT_EQ(d.GetCellText(g, 0, W::kPierce), "1");
    EXPECT_EQ(d.CellColors(g, 0, W::kPierceTime).second, RGB(0, 0, 0));
    d.TypeCell(g, 0, W::kPierceTime, "100");
    EXPECT_EQ(d.CellInEdit(g), nullptr);
    EXPECT_EQ(d.GetCellText(g, 0, W::kPierceTime), "100");
    d.TypeCell(g, 0, W::kRotary, "2");
    EXPECT_EQ(d.GetCellText(g, 0, W::kRotary), "2.");
    // 120 is above the limit of 100. The cell stays in edit and holds the dialog open until 90 is
    // accepted.
    d.TypeCell(g, 0, W::kPower, "120");
    EXPECT_NE(d.CellInEdit(g), nullptr);
    d.Click(ui::IDOK);
    EXPECT_FALSE(d.Ended()) << "OK leaves a refused cell in edit";
    d.TypeCell(g, 0, W::kPower, "90");
    d.Click(ui::IDOK);
  });
  CGridProcessTableWnd dlg;
  (void)dlg.DoModal();
  // Material and thickness are stored as texts, the other cells as numbers: the "2." of the rotary
  // cell arrives as 2.0.
  const ProcessTableRow& r = doc_->m_pProcessTable[0];
  EXPECT_EQ(r.m_aszText[0], "Steel");
  EXPECT_EQ(r.m_aszText[1], "0.10");
  EXPECT_EQ(r.m_adValue[0], 90);
  EXPECT_EQ(r.m_adValue[3], 100);
  EXPECT_EQ(r.m_adValue[8], 2.0);
  EXPECT_EQ(r.m_anValue[0], 1);
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back().rfind("Power:  Invalid", 0), 0u);
}

TEST_F(ProcessGridTest, NewMaterialClearsTheRowAndListsItsThicknesses) {
  Library(0, "Steel", "0.05", 60, 1);
  Library(1, "Alu", "0.10", 70, 1);
  Library(2, "Alu", "0.20", 75, 1);
  // Starts with a filled Steel row, so that there is something to clear.
  doc_->m_pProcessTable[0] = doc_->m_pProcessRows[0];
  constexpr int g = res::IDC_PROCESSTABLE_GRID;
  using W = CGridProcessTableWnd;
  Script(res::IDD_PROCESSTABLEGRID, [](ui::HeadlessDialog& d) {
    EXPECT_EQ(d.GetCellText(g, 0, W::kPower), "60");
    // Values looked up for Steel would be wrong beside Alu, so the change empties the thickness
    // and everything that depends on it.
    ASSERT_TRUE(d.ChooseCell(g, 0, W::kMaterial, 1));  // Alu
    EXPECT_EQ(d.GetCellText(g, 0, W::kPower), "");
    EXPECT_EQ(d.GetCellText(g, 0, W::kThickness), "");
    EXPECT_EQ(d.GetCellText(g, 0, W::kGas), "");
    // Entry 1 of the Alu list is 0.20 from library row 2, hence power 75.
    EXPECT_TRUE(d.ChooseCell(g, 0, W::kThickness, 1));
    EXPECT_FALSE(d.ChooseCell(g, 0, W::kThickness, 2)) << "two Alu thicknesses";
    EXPECT_EQ(d.GetCellText(g, 0, W::kThickness), "0.20");
    EXPECT_EQ(d.GetCellText(g, 0, W::kPower), "75");
  });
  CGridProcessTableWnd dlg;
  // The script presses no button, so the dialog ends as cancelled and its edits are dropped.
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  EXPECT_EQ(doc_->m_pProcessTable[0].m_aszText[0], "Steel") << "Cancel keeps the table";
}

TEST_F(ProcessGridTest, MaterialsAreRequiredAndUniqueWithoutSpaces) {
  doc_->m_pProcessTable[0].m_aszText[0] = "Mild Steel";
  doc_->m_pProcessTable[1].m_aszText[0] = "Alu";
  constexpr int g = res::IDC_PROCESSGRID_GRID;
  Script(res::IDD_PROCESSGRID, [](ui::HeadlessDialog& d) {
    EXPECT_EQ(d.GetGridRowCount(g), 2);
    // Spaces do not count in the comparison: MildSteel collides with "Mild Steel" in row 0, and
    // the old text Alu comes back.
    d.TypeCell(g, 1, CGridWnd::kMaterial, "MildSteel");
    EXPECT_EQ(d.GetCellText(g, 1, CGridWnd::kMaterial), "Alu");
    // An empty material is refused by keeping the cell in edit, so a name must be typed before the
    // script can go on.
    d.TypeCell(g, 1, CGridWnd::kMaterial, "");
    EXPECT_NE(d.CellInEdit(g), nullptr);
    d.TypeCell(g, 1, CGridWnd::kMaterial, "Copper");
    EXPECT_EQ(d.CellInEdit(g), nullptr);
    d.TypeCell(g, 1, CGridWnd::kAccel, "");
    EXPECT_NE(d.CellInEdit(g), nullptr);
    d.TypeCell(g, 1, CGridWnd::kAccel, "5");
    // Positive but within the limit: the value is kept and only a warning is shown.
    d.TypeCell(g, 1, CGridWnd::kFocus, "0.2");
    EXPECT_EQ(d.GetCellText(g, 1, CGridWnd::kFocus), "0.2");
    d.Click(ui::IDOK);
  });
  CGridWnd dlg;
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  // The exact list also fixes the order and shows that the accepted entries, Copper and 5, raise
  // no message.
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "Duplicate Entry Detected!\n\nPlease Change or Delete before Proceeding.",
                            "Material is Missing.",
                            "Process Not Complete:  Accel Missing!\n\nEach Process requires All Information to be "
                            "completed!",
                            "Focus Offset:  Positive Value Message!\n\nWarning:  Positive Setting can Crash Nozzle!!"}));
  EXPECT_EQ(doc_->m_pProcessTable[1].m_aszText[0], "Copper");
  EXPECT_DOUBLE_EQ(doc_->m_pProcessTable[1].m_adValue[2], 0.2);
}

TEST_F(ProcessGridTest, ClearingARowHeaderAsksAndYesDeletesTheRow) {
  const char* names[] = {"A", "B", "C"};
  for (int i = 0; i < 3; ++i) doc_->m_pProcessTable[i].m_aszText[0] = names[i];
  constexpr int g = res::IDC_PROCESSGRID_GRID;
  // The answers are used up in order: the first question gets No, the second Yes.
  host_.messageAnswers = {ui::IDNO, ui::IDYES};
  Script(res::IDD_PROCESSGRID, [](ui::HeadlessDialog& d) {
    ASSERT_TRUE(d.ClearRowHeader(g, 1));
    EXPECT_EQ(d.GetGridRowCount(g), 3) << "No keeps the row";
    ASSERT_TRUE(d.ClearRowHeader(g, 1));
    ASSERT_EQ(d.GetGridRowCount(g), 2);
    EXPECT_EQ(d.GetCellText(g, 0, CGridWnd::kMaterial), "A");
    // The rows close up after the delete, so C moves from index 2 to 1.
    EXPECT_EQ(d.GetCellText(g, 1, CGridWnd::kMaterial), "C");
    // Index 2 no longer exists, so nothing is asked; the messages below are just the two earlier
    // questions.
    EXPECT_FALSE(d.ClearRowHeader(g, 2));
    d.Click(ui::IDOK);
  });
  CGridWnd dlg;
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Delete Item?", "Delete Item?"}));
  EXPECT_EQ(doc_->m_pProcessTable[1].m_aszText[0], "C");
  // The slot freed at the end must be emptied on OK, or C would be stored twice.
  EXPECT_EQ(doc_->m_pProcessTable[2].m_aszText[0], "");
}

}  // namespace
