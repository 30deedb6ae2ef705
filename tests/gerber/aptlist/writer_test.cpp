// The aperture list writer, and lists we write read back through the
// built-in templates.
#include <gtest/gtest.h>

#include "fixture.h"
#include "gerber/aptlist.h"

namespace apttest {
namespace {

using namespace vorplex;

// Checks the aperture list writer from both ends: the exact bytes it puts out, and whether a list
// survives being read into a second document. Tests fill slots with Put, call WriteApertureList,
// then compare the text with Head plus the expected rows or load it through the built-in
// templates. Listing a custom aperture raises the global g_bCustomApertureListed, which outlives
// the document, so TearDown clears it for the next test.
class ListWriter : public AptDocTest {
 protected:
  // D10 is slot 0 and D999 slot 989, so dcode must be at least 10. Sizes are in ten-thousandths of
  // an inch: 250 is listed as 0.0250. Leaving out def empties any earlier definition of the slot.
  void Put(COrvaneDoc& d, int dcode, const std::string& shape, double x, double y, const std::string& def = "") {
    d.m_astrApertureShape[static_cast<size_t>(dcode - 10)] = shape;
    d.m_pApertureSize[dcode - 10].x = x;
    d.m_pApertureSize[dcode - 10].y = y;
    d.m_astrApertureDefinition[static_cast<size_t>(dcode - 10)] = def;
  }
  void TearDown() override {
    g_bCustomApertureListed = 0;
    AptDocTest::TearDown();
  }
  // zero, type and units bring their own leading line break, so an empty string leaves that line
  // out altogether. The text stops right after the 56 dashes because a row starts with its line
  // break instead of ending with one.
  static std::string Head(const std::string& format, const std::string& zero, const std::string& type,
                          const std::string& units) {
    return "Vorplex 2000   Aperture List\r\n\r\nFormat:  " + format + zero + type + units +
           "\r\n     \r\nDCODE:\t\tTYPE:\t\t   X  :  Y\tBLOCK/CUSTOM:\r\n" + std::string(56, '-');
  }
};

TEST_F(ListWriter, ListIsByteExact) {
  doc_->m_nIntDigits = 2;
  doc_->m_nDecimals = 4;
  doc_->m_nZeroSuppression = 1;
  doc_->m_nCoordMode = 1;
  Put(*doc_, 10, "Round", 100, 100);
  Put(*doc_, 11, "Rect", 250, 120);
  // A custom row shows only the definition's name, the text before its first '*', and zeros in
  // place of the stored 500 by 500.
  Put(*doc_, 12, "Custom", 500, 500, "PAD*1,1,0.0500,0.0000,0.0000*");
  Put(*doc_, 13, "Undefined", 0, 0);
  Put(*doc_, 999, "Square", 33, 33);
  g_bCustomApertureListed = 0;
  doc_->WriteApertureList(Path("a.lst"));
  EXPECT_EQ(Read("a.lst"),
            Head("2.4", "\r\nZero Suppression:  Trailing", "\r\nType:  Incremental", "\r\nUNITS: English (In.)") +
                "\r\n10\t\tRound\t\t0.0100:0.0100\t"
                "\r\n11\t\tRect\t\t0.0250:0.0120\t"
                "\r\n12\t\tCustom\t\t0.0000:0.0000\tPAD"
                "\r\n13\t\tUndefined\t\t0.0000:0.0000\t"
                "\r\n999\t\tSquare\t\t0.0033:0.0033\t");
  EXPECT_EQ(g_bCustomApertureListed, 1);
  EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(ListWriter, EmptyTableMetricAndOtherFormatValues) {
  doc_->m_nIntDigits = 3;
  doc_->m_nDecimals = 3;
  doc_->m_nZeroSuppression = 2;
  doc_->m_nCoordMode = 0;
  doc_->m_nUnits = 1;
  doc_->WriteApertureList(Path("e.lst"));
  EXPECT_EQ(Read("e.lst"), Head("3.3", "\r\nZero Suppression:  None (Explicit Decimal)", "\r\nType:  Absolute",
                                "\r\nUNITS: Metric (mm)"));
  // Slot sizes stay in ten-thousandths of an inch whatever the unit: 100 is 0.0100 inch, times
  // 25.4 gives the 0.2540 listed in metric.
  Put(*doc_, 10, "Round", 100, 100);
  doc_->m_nZeroSuppression = 7;  // no line for other values
  doc_->m_nCoordMode = 5;
  doc_->WriteApertureList(Path("m.lst"));
  EXPECT_EQ(Read("m.lst"), Head("3.3", "", "", "\r\nUNITS: Metric (mm)") + "\r\n10\t\tRound\t\t0.2540:0.2540\t");
}

TEST_F(ListWriter, HeaderTextRunsOnIntoItsLineBreaks) {
  Write("apthead.txt", "ACME Boards\r\nRev A");
  doc_->WriteApertureList(Path("h.lst"));
  // The header text has no line break at its end, yet a blank line must part it from the title, so
  // the writer has to add both breaks.
  const std::string start = "ACME Boards\r\nRev A\r\n\r\nVorplex 2000   Aperture List\r\n";
  EXPECT_EQ(Read("h.lst").substr(0, start.size()), start);
}

TEST_F(ListWriter, PolygonRowsFollowTheLastExport) {
  doc_->m_anPolygonFillDcode[0] = 500;
  doc_->m_anPolygonFillDcode[1] = 501;
  doc_->m_anPolygonVoidDcode[0] = 502;
  doc_->m_anPolygonVoidDcode[1] = 503;
  Put(*doc_, 501, "Round", 10, 10);  // a defined slot keeps its own row
  struct Case {
    int state;
    std::string rows;
  } cases[] = {
      {0, "\r\n501\t\tRound\t\t0.0010:0.0010\t"},
      {1, "\r\n500\t\tPoex\t\t0.0010:0.0010\r\n501\t\tRound\t\t0.0010:0.0010\t"},
      {2, "\r\n500\t\tPoex\t\t0.0010:0.0010\r\n501\t\tRound\t\t0.0010:0.0010\t\r\n502\t\tPoin\t\t0.0010:0.0010"
          "\r\n503\t\tPoin\t\t0.0010:0.0010"},
  };
  // State 0 lists no polygon codes, 1 adds the fill codes and 2 the void codes as well. Rows stay
  // in D-code order, so D501's own row lands between 500 and 502.
  for (const Case& c : cases) {
    doc_->m_nPolygonFillState = c.state;
    doc_->WriteApertureList(Path("p.lst"));
    std::string text = Read("p.lst");
    EXPECT_EQ(text.substr(text.find(std::string(56, '-')) + 56), c.rows) << c.state;
  }
}

TEST_F(ListWriter, UnwritableFileIsReported) {
  doc_->WriteApertureList(Path("no/such/folder/a.lst"));
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0], "PLEASE NOTE:\nCannot Write to Aperture File!\nFile Name: " + Path("no/such/folder/a.lst"));
}

struct Row {
  int dcode;
  const char* shape;
  double x, y;
};
// Small and odd sizes exercise the rounding. In metric, D989's x of 1 is 0.00254 mm, listed as
// 0.0025; read back that is about 0.984, which must round to 1 for the exact comparison to hold.
const Row kTable[] = {
    {10, "Round", 100, 100},     {11, "Round", 7, 7},         {12, "Rect", 600, 250},     {13, "Square", 123, 123},
    {14, "Oblong", 800, 300},    {15, "Donut", 700, 350},     {16, "Thermal", 900, 600},  {17, "Target", 1250, 1250},
    {18, "Octagon", 555, 555},   {19, "Diamond", 400, 250},   {20, "RoundRect", 625, 420}, {70, "Round", 10000, 10000},
    {500, "Round", 9999, 9999}, {989, "Rect", 1, 3},        {999, "Oblong", 4321, 1234},
};

TEST_F(ListWriter, OwnListReadsBackThroughTheBuiltInTemplates) {
  for (int units : {0, 1}) {
    auto src = NewDoc();
    src->m_nUnits = units;
    for (const Row& r : kTable) Put(*src, r.dcode, r.shape, r.x, r.y);
    src->WriteApertureList(Path("own.LST"));
    auto dst = NewDoc();
    dst->m_nUnits = units;
    dst->m_strApertureListFile = Path("own.LST");
    dst->DetectWizardTemplate(Path("own.LST"));
    EXPECT_EQ(dst->m_strApertureListFormat, units == 0 ? "Vorplex!" : "Vorplex!  Metric");
    EXPECT_EQ(dst->m_strImportErrorLog, "") << units;
    // Going over all used slots, not just those in kTable, also catches a reader that fills a slot
    // the list never named.
    for (int slot = 0; slot < kUsedApertureSlots; ++slot) {
      EXPECT_EQ(dst->m_astrApertureShape[slot], src->m_astrApertureShape[slot]) << units << " D" << slot + 10;
      EXPECT_EQ(dst->m_pApertureSize[slot].x, src->m_pApertureSize[slot].x) << units << " D" << slot + 10;
      EXPECT_EQ(dst->m_pApertureSize[slot].y, src->m_pApertureSize[slot].y) << units << " D" << slot + 10;
    }
  }
}

TEST_F(ListWriter, CustomRowsAreNotReadBack) {
  Put(*doc_, 10, "Round", 100, 100);
  Put(*doc_, 11, "Custom", 500, 500, "PAD*1,1,0.0500,0.0000,0.0000*");
  doc_->WriteApertureList(Path("c.lst"));
  auto dst = NewDoc();
  dst->m_strApertureListFile = Path("c.lst");
  EXPECT_EQ(dst->ReadApertureFile("Vorplex!", 1), 1);  // one error: the custom row
  EXPECT_EQ(dst->m_astrApertureShape[0], "Round");
  EXPECT_EQ(dst->m_astrApertureShape[1], "");
  EXPECT_EQ(dst->m_strImportErrorLog, "11\t\tCustom\t\t0.0000:0.0000\tPAD");
  // The list of the other unit is not read by a template.
  EXPECT_EQ(dst->ReadApertureFile("Vorplex!  Metric", 1), 10);
}

}  // namespace
}  // namespace apttest
