// The aperture table and custom apertures.
#include "doc_fixture.h"

namespace vorplex {
namespace {

// One definition as passed in, with the shape and sizes the table must hold afterwards. Sizes are
// in units of 0.0001 inch, as the conversion test further down shows: 0.01 inch is stored as 100.
struct SetCase {
  const char* shape;
  int x, y;
  const char* wantShape;
  int wantX, wantY;
};

// What happens to a zero depends on the shape. Rect, Square and Oblong copy the other size into
// it, while Target keeps it. A Donut whose second size is equal or zero becomes Round, but a zero
// first size stays. Thermal ends with 300 as its second size in both rows. In the last row -20 is
// stored as 0 and is not filled from the 40, so a negative size is not handled like a zero.
TEST_F(DocTest, SetApertureNormalisesSizes) {
  const SetCase cases[] = {
      {"Donut", 300, 300, "Round", 300, 300}, {"Donut", 300, 0, "Round", 300, 300},
      {"Donut", 0, 200, "Donut", 0, 200},     {"Donut", 500, 200, "Donut", 500, 200},
      {"Thermal", 400, 0, "Thermal", 400, 300}, {"Thermal", 401, 401, "Thermal", 401, 300},
      {"Rect", 0, 250, "Rect", 250, 250},     {"Square", 120, 0, "Square", 120, 120},
      {"Oblong", 0, 90, "Oblong", 90, 90},    {"Target", 0, 250, "Target", 0, 250},
      {"Round", -20, 40, "Round", 0, 40},
  };
  for (const SetCase& c : cases) {
    // Each row needs a fresh document: slot 5 would otherwise be taken, and a differing definition
    // would be remapped to another slot.
    auto doc = NewDoc();
    doc->SetAperture(5, c.shape, c.x, c.y, "");
    EXPECT_EQ(doc->m_astrApertureShape[5], c.wantShape) << c.shape << " " << c.x << "x" << c.y;
    EXPECT_EQ(doc->m_pApertureSize[5].x, c.wantX) << c.shape << " " << c.x << "x" << c.y;
    EXPECT_EQ(doc->m_pApertureSize[5].y, c.wantY) << c.shape << " " << c.x << "x" << c.y;
  }
}

TEST_F(DocTest, SetApertureRefusesSlotsOutsideTheTable) {
  auto doc = NewDoc();
  // The shape array reaches past the usable slots, so 990 and 992 can be read back to see that
  // nothing was stored. -1 cannot be an index, hence the test on slot below.
  for (int slot : {-1, 990, 992}) {
    doc->SetAperture(slot, "Round", 100, 100, "");
    if (slot >= 0) {
      EXPECT_EQ(doc->m_astrApertureShape[static_cast<size_t>(slot)], "") << slot;
    }
  }
  EXPECT_EQ(doc->NextFreeDcode(0), 0);
}

// A definition for a slot that already holds something different goes elsewhere, and
// m_anApertureRemap at the requested slot records where; -1 means it was not moved. A slot with an
// equal definition is preferred to a free one.
TEST_F(DocTest, TakenSlotsRemapDuringAnImport) {
  auto doc = NewDoc();
  doc->SetAperture(0, "Round", 100, 100, "");
  doc->SetAperture(1, "Rect", 50, 60, "");
  // The flag makes the next SetAperture clear the remap, and that call also puts the flag back to
  // 0, so it has to be raised again for each file.
  g_bResetApertureRemap = 1;
  // Same shape and size: stored in place, no remap.
  doc->SetAperture(0, "Round", 100, 100, "");
  EXPECT_EQ(doc->m_anApertureRemap[0], -1);
  EXPECT_EQ(g_bResetApertureRemap, 0);
  // Another shape for slot 0: equal to slot 1, which takes it.
  doc->SetAperture(0, "Rect", 50, 60, "");
  EXPECT_EQ(doc->m_anApertureRemap[0], 1);
  EXPECT_EQ(doc->m_astrApertureShape[0], "Round");
  // No equal slot: the first free one.
  doc->SetAperture(1, "Oblong", 70, 30, "");
  EXPECT_EQ(doc->m_anApertureRemap[1], 2);
  EXPECT_EQ(doc->m_astrApertureShape[2], "Oblong");
  // The next file starts with a cleared remap.
  g_bResetApertureRemap = 1;
  // Slot 500 is free, so this call needs no remap of its own and the checks see only the clearing.
  doc->SetAperture(500, "Round", 10, 10, "");
  EXPECT_EQ(doc->m_anApertureRemap[0], -1);
  EXPECT_EQ(doc->m_anApertureRemap[1], -1);
  // An "Undefined" slot is free for a definition in place.
  doc->m_astrApertureShape[7] = "Undefined";
  doc->SetAperture(7, "Square", 40, 40, "");
  EXPECT_EQ(doc->m_astrApertureShape[7], "Square");
  EXPECT_EQ(doc->m_anApertureRemap[7], -1);
}

TEST_F(DocTest, AFullTableReportsFailure) {
  auto doc = NewDoc();
  // Sizes 10 to 999 differ from slot to slot, so a lookup can match one slot at most.
  for (int i = 0; i < 990; ++i) doc->SetAperture(i, "Round", 10 + i, 10 + i, "");
  EXPECT_EQ(doc->NextFreeDcode(0), -1);
  EXPECT_EQ(doc->FindOrAddAperture(true, 0, "Square", 0.5, 0.5, 0), -1);
  EXPECT_EQ(doc->FindOrAddAperture(true, 0, "Round", 0.0010, 0.0010, 0), 0);  // 10 x 10 is there
  EXPECT_EQ(doc->m_astrApertureShape[990], "");  // D1000 is never handed out
  doc->SetAperture(3, "Square", 77, 77, "");  // a remap finds nowhere to go
  // With neither an equal nor a free slot the new definition is dropped: slot 3 keeps its Round
  // and no remap is recorded.
  EXPECT_EQ(doc->m_astrApertureShape[3], "Round");
  EXPECT_EQ(doc->m_anApertureRemap[3], -1);
}

// The arguments are whether to look for an equal aperture, the slot to start from, the shape, two
// sizes in the document's units, and the tolerance in table units.
TEST_F(DocTest, FindOrAddApertureConvertsUnits) {
  auto doc = NewDoc();
  int s = doc->FindOrAddAperture(true, 0, "Round", 0.01, 0.01, 0);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(doc->m_pApertureSize[0].x, 100);
  EXPECT_EQ(doc->FindOrAddAperture(true, 0, "Round", 0.01, 0.01, 0), 0);
  // Units 1 means millimetres and 0 inches. The tolerance is 0 here, so slot 0 matches only
  // because the converted size is brought to a whole number first.
  doc->m_nUnits = 1;
  EXPECT_EQ(doc->FindOrAddAperture(true, 0, "Round", 0.254, 0.254, 0), 0);  // 100.0998 -> 100
  doc->m_nUnits = 0;
  // Tolerance 1 accepts 99 and 101 for 100.
  EXPECT_EQ(doc->FindOrAddAperture(true, 0, "Round", 0.0099, 0.0099, 1), 0);
  EXPECT_EQ(doc->FindOrAddAperture(true, 0, "Round", 0.0101, 0.0101, 1), 0);
  EXPECT_EQ(doc->FindOrAddAperture(true, 0, "Round", 0.0102, 0.0102, 1), 1);
  // Without search a new slot is taken; a start slot is honoured.
  EXPECT_EQ(doc->FindOrAddAperture(false, 0, "Round", 0.01, 0.01, 0), 2);
  // The search begins at the start slot too: the equal apertures in slots 0 and 2 lie below 490
  // and are not found, so 490 itself is filled.
  EXPECT_EQ(doc->FindOrAddAperture(true, 490, "Round", 0.01, 0.01, 0), 490);
}

TEST_F(DocTest, ApplyApertureShape) {
  auto doc = NewDoc();
  COrvaneBeam* path = doc->NewBeam();
  ImportVertex v[2] = {{0, 0, 0, 0}, {10000, 0, 0, 0}};
  path->SetVertices(v, 2);
  path->m_nWidth = 10;
  path->m_rect = CRect(-5, -5, 15, 5);
  // Beam widths and boxes are ten times coarser than aperture sizes, so 300 gives width 30. The
  // box loses the old half width of 5 and gains the new one of 15: left -5 + 5 - 15 = -15, right
  // 15 - 5 + 15 = 25.
  doc->ApplyApertureShape(path, "Rect", 300, 100);
  EXPECT_EQ(path->m_nKind, kBeamRectPath);
  EXPECT_EQ(path->m_nWidth, 30);
  EXPECT_EQ(path->m_rect, CRect(-15, -15, 25, 15));
  // Width and box must be restored together, because the call derives the bare path's box from
  // both.
  path->m_nWidth = 10;
  path->m_rect = CRect(-5, -5, 15, 5);
  doc->ApplyApertureShape(path, "Poex", 300, 100);
  EXPECT_EQ(path->m_nKind, kBeamPolygon);
  EXPECT_EQ(path->m_nWidth, 1);
  // The bare path covers (0, 0, 10, 0). Half of width 1 is less than a unit, yet the box still
  // grows by 1 on each side.
  EXPECT_EQ(path->m_rect, CRect(-1, -1, 11, 1));

  COrvaneBeam* flash = doc->NewBeam();
  flash->m_rect = CRect(90, 90, 110, 110);
  flash->m_nKind = kBeamRoundFlash;
  doc->ApplyApertureShape(flash, "Thermal", 500, 0);
  EXPECT_EQ(flash->m_nKind, kBeamThermal);
  // A flash is resized about its centre, here (100, 100). Size 500 gives 50 across, 75 to 125;
  // size 0 still leaves a height of 2, 99 to 101.
  EXPECT_EQ(flash->m_rect, CRect(75, 99, 125, 101));
  doc->ApplyApertureShape(flash, "Poex", 100, 100);
  EXPECT_EQ(flash->m_nKind, kBeamThermal);  // polygon names leave a flash's kind
  EXPECT_EQ(flash->m_rect, CRect(95, 95, 105, 105));

  doc->SetAperture(4, "Square", 200, 200, "");
  flash->m_nDcode = 10;
  // A D-code is its slot plus 10, so 14 selects slot 4. The flash takes its kind and box from
  // there: 200 gives 20 across, 90 to 110.
  doc->SetBeamDcode(flash, 14);
  EXPECT_EQ(flash->m_nDcode, 14);
  EXPECT_EQ(flash->m_nKind, kBeamRectFlash);
  EXPECT_EQ(flash->m_rect, CRect(90, 90, 110, 110));
}

TEST_F(DocTest, CustomApertureImages) {
  auto doc = NewDoc();
  // A definition is a name followed by records, each ended by a star. This circle record gives
  // code, add or clear, diameter and centre. The zero sizes passed in are replaced by those of the
  // image.
  doc->SetAperture(0, "Custom", 0, 0, "PAD*1,1,0.0500,0.0000,0.0000*");
  EXPECT_EQ(doc->m_pApertureSize[0].x, 500);
  EXPECT_EQ(doc->m_pApertureSize[0].y, 500);
  ASSERT_EQ(doc->m_astrCustomLibrary.size(), 1u);
  CRect box;
  doc->m_argnAperture1[0].GetRgnBox(&box);
  EXPECT_EQ(box, CRect(-25, -25, 25, 25));
  // The second image is ten times finer than the first, about 500 across where the first has 50.
  doc->m_argnAperture2[0].GetRgnBox(&box);
  EXPECT_NEAR(box.Width(), 500, 2);
  EXPECT_EQ(doc->GetCustomApertureName(0), "PAD");

  // A ring has a hole; the same records the other way round do not.
  CRect r = doc->BuildCustomApertureRegion("RING*1,1,0.0500,0,0*1,0,0.0300,0,0*", 1);
  EXPECT_EQ(r, CRect(-25, -25, 25, 25));
  // Records act in order: a second value of 1 adds the shape, 0 cuts it from what is already
  // there. The cut disc has radius 15, so the centre is out, while (20, 0) lies between 15 and 25
  // and stays in.
  EXPECT_FALSE(doc->m_argnAperture1[1].PtInRegion(0, 0));
  EXPECT_TRUE(doc->m_argnAperture1[1].PtInRegion(20, 0));
  EXPECT_FALSE(doc->m_argnAperture2[1].PtInRegion(0, 0));
  doc->BuildCustomApertureRegion("DISC*1,0,0.0300,0,0*1,1,0.0500,0,0*", 2);
  // Here the clearing record comes first, with nothing to cut yet, and the later disc fills the
  // centre.
  EXPECT_TRUE(doc->m_argnAperture1[2].PtInRegion(0, 0));
  EXPECT_TRUE(doc->m_argnAperture2[2].PtInRegion(0, 0));

  // Tiny and huge circles.
  EXPECT_EQ(doc->BuildCustomApertureRegion("T*1,1,0.001,0,0*", 3), CRect(-1, -1, 1, 1));
  CRect before;
  // Read before the call, since a circle that is not made returns the box of the image the slot
  // already has.
  doc->m_argnAperture1[4].GetRgnBox(&before);
  EXPECT_EQ(doc->BuildCustomApertureRegion("H*1,1,40,0,0*", 4), before);  // nothing made: images stay
}

TEST_F(DocTest, CustomLineImageFollowsTheRegionCellRule) {
  auto doc = NewDoc();
  // Corners (0, 4), (100, 4), (100, -4), (0, -4): half width 5 x sin 1.5707 truncates to 4.
  CRect r = doc->BuildCustomApertureRegion("L*3,1,0.01,0,0,0.1,0*", 0);
  EXPECT_EQ(r, CRect(0, -4, 100, 4));
  const CRgn& rgn = doc->m_argnAperture1[0];
  // Left and top edges belong to the region, right and bottom edges do not: x runs from 0 to 99
  // and y from -4 to 3.
  struct Case {
    int x, y;
    bool in;
  } cases[] = {{0, -4, true}, {99, 3, true}, {50, 0, true}, {100, 0, false}, {-1, 0, false},
               {0, 4, false}, {50, -5, false}, {99, -4, true}};
  for (const Case& c : cases) EXPECT_EQ(rgn.PtInRegion(c.x, c.y), c.in) << c.x << "," << c.y;
  // A polygon record: the square (0,0)..(0.01,0.01).
  r = doc->BuildCustomApertureRegion("S*0,1,4,0,0,0.01,0,0.01,0.01,0,0.01*", 1);
  EXPECT_EQ(r, CRect(0, 0, 10, 10));
  EXPECT_TRUE(doc->m_argnAperture1[1].PtInRegion(9, 9));
  EXPECT_FALSE(doc->m_argnAperture1[1].PtInRegion(10, 5));
}

TEST_F(DocTest, CustomRegionFailuresAreLogged) {
  auto doc = NewDoc();
  // A polygon of one corner cannot be made.
  EXPECT_EQ(doc->BuildCustomApertureRegion("BAD*0,1,1,0.01,0.01*", 6), CRect());
  // Slot 6 is reported as D-code 16. The number after @@ tells the cases apart: 105 when the first
  // record fails, 107 below, where a circle was made before the bad polygon.
  EXPECT_EQ(doc->m_strImportErrorLog, "Error Creating Custom Dcode #16\t\t\t@@105\n");
  CRect box;
  doc->m_argnAperture1[6].GetRgnBox(&box);
  EXPECT_EQ(box, CRect(-50, -50, 50, 50));
  doc->m_strImportErrorLog.clear();
  EXPECT_EQ(doc->BuildCustomApertureRegion("BAD*1,1,0.02,0,0*0,1,1,0.01,0.01*", 6), CRect());
  EXPECT_EQ(doc->m_strImportErrorLog, "Error Creating Custom Dcode #16\t\t\t@@107\n");
}

TEST_F(DocTest, CustomRecordReaderIsBoundedByTheText) {
  auto doc = NewDoc();
  // A corner count far beyond the text, values far longer than a number.
  auto recs = doc->ReadCustomRecords("X*0,1,999999999,0.01,0.02*");
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].m_adValues[0], 1);  // one whole corner was there
  std::string longValue(5000, '1');
  recs = doc->ReadCustomRecords("Y*1,1," + longValue + ",0,0*");
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].m_adValues.size(), 3u);
  recs = doc->ReadCustomRecords("Z*9*1,1,0.5,0.1,0.2*");
  // The record holding just 9 yields nothing and reading goes on with the next. Code and
  // add-or-clear are kept out of m_adValues, so index 2 is the circle's last number.
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].m_nCode, 1);
  EXPECT_DOUBLE_EQ(recs[0].m_adValues[2], 0.2);
  EXPECT_TRUE(doc->ReadCustomRecords("").empty());
}

TEST_F(DocTest, CustomNamesAreMadeUnique) {
  auto doc = NewDoc();
  doc->SetAperture(0, "Round", 100, 100, "");
  doc->SetAperture(1, "Round", 200, 200, "");
  doc->SetAperture(2, "Custom", 0, 0, "pad*1,1,0.05,0,0*");
  doc->SetAperture(0, "Custom", 0, 0, "PAD*1,1,0.06,0,0*");
  doc->SetAperture(1, "Custom", 0, 0, "Pad*1,1,0.07,0,0*");
  // Slot 0 holds a Round, so PAD moves to slot 3, the first free one. Names are compared without
  // regard to case: PAD clashes with pad and becomes PAD~, then Pad clashes with both pad and PAD~
  // and needs two tildes.
  EXPECT_EQ(doc->m_anApertureRemap[0], 3);
  EXPECT_EQ(doc->m_astrApertureDefinition[3], "PAD~*1,1,0.06,0,0*");
  EXPECT_EQ(doc->m_astrApertureDefinition[4], "Pad~~*1,1,0.07,0,0*");
  EXPECT_EQ(doc->m_pApertureSize[4].x, 700);
  EXPECT_EQ(doc->m_astrCustomLibrary.size(), 3u);
  EXPECT_EQ(doc->FindLibraryApertureByName("PAD*"), 0);
  EXPECT_EQ(doc->FindLibraryApertureByName("*x"), -1);
  EXPECT_EQ(doc->FindLibraryApertureByName("none*"), -1);
  // The name is ignored here and only the records are compared, so "other" finds slot 3 by its
  // 0.06 circle.
  EXPECT_EQ(doc->FindDcodeByCustomDefinition("other*1,1,0.06,0,0*"), 3);
  EXPECT_EQ(doc->FindDcodeByCustomDefinition("other*1,1,0.08,0,0*"), -1);
  doc->m_astrApertureDefinition[5] = "*1,1,0.05,0,0*";
  EXPECT_EQ(doc->GetCustomApertureName(5), "");
}

}  // namespace
}  // namespace vorplex

namespace vorplex {
namespace {

TEST_F(DocTest, ApertureDialogRowsComeBack) {
  auto doc = NewDoc();
  doc->SetAperture(0, "Round", 100, 100, "");
  doc->SetAperture(1, "Round", 200, 200, "");
  doc->SetAperture(2, "Rect", 300, 100, "");
  doc->SetAperture(3, "Custom", 0, 0, "PAD*1,1,0.05,0,0*");
  // The flashes use D-codes 10 and 12, that is slots 0 and 2, so the checks can see edited rows
  // reach beams already placed.
  COrvaneBeam* f = doc->AddFlashObject(0, 0, 10, 1);
  COrvaneBeam* g = doc->AddFlashObject(0, 0, 12, 1);
  // A row pairs a shape number with size text, one number or two joined by a colon. The vector
  // spans all 990 slots, and rows not set below keep their default.
  std::vector<COrvaneDoc::ApertureTableRow> rows(990);
  rows[0] = {2, "0.02:0.04"};      // a Donut typed inner first: outer and inner swap
  rows[1] = {7, ""};               // a cleared row frees its slot
  rows[2] = {9, "0.0300:0.0100"};  // unchanged
  rows[3] = {0, "0.0500:0.0500"};  // only the custom name would differ: nothing here
  rows[4] = {13, "0.1:0.1"};       // Undefined: left alone
  rows[5] = {10, "25"};            // a Square in mils with one number
  doc->ApplyApertureTableRows(rows, 0, 5);
  EXPECT_EQ(doc->m_astrApertureShape[0], "Donut");
  EXPECT_DOUBLE_EQ(doc->m_pApertureSize[0].x, 400);
  EXPECT_DOUBLE_EQ(doc->m_pApertureSize[0].y, 200);
  EXPECT_EQ(f->m_nKind, kBeamDonut);
  EXPECT_EQ(f->m_rect.Width(), 40);
  EXPECT_EQ(doc->m_astrApertureShape[1], "");
  EXPECT_EQ(doc->m_pApertureSize[1].x, 0.0);
  EXPECT_EQ(doc->m_astrApertureShape[2], "Rect");
  EXPECT_EQ(g->m_rect.Width(), 30);
  EXPECT_EQ(doc->m_astrApertureDefinition[3], "PAD*1,1,0.05,0,0*");
  EXPECT_EQ(doc->m_astrApertureShape[4], "");
  EXPECT_DOUBLE_EQ(doc->m_pApertureSize[5].x, 250000);  // inches: 25 x 10000
  EXPECT_EQ(doc->m_nCurrentAperture, 5);
  EXPECT_TRUE(doc->IsModified());

  auto mm = NewDoc();
  mm->m_nUnits = 1;
  std::vector<COrvaneDoc::ApertureTableRow> r2(990);
  r2[0] = {7, "0.254"};
  r2[1] = {3, "1.27:0.635"};
  // The middle argument 1 selects the small unit, which depends on the document: millimetres with
  // m_nUnits 1, mils in the third document, which keeps its default units.
  mm->ApplyApertureTableRows(r2, 1, 0);
  EXPECT_NEAR(mm->m_pApertureSize[0].x, 100, 1e-9);  // millimetres / 0.00254
  EXPECT_NEAR(mm->m_pApertureSize[1].y, 250, 1e-9);
  EXPECT_EQ(mm->m_astrApertureShape[1], "Oblong");
  std::vector<COrvaneDoc::ApertureTableRow> r3(990);
  r3[0] = {7, "25"};
  auto mils = NewDoc();
  mils->ApplyApertureTableRows(r3, 1, -1);
  EXPECT_DOUBLE_EQ(mils->m_pApertureSize[0].x, 250);  // mils x 10
  // A current row of -1 selects nothing, and the current aperture is 0.
  EXPECT_EQ(mils->m_nCurrentAperture, 0);
}

}  // namespace
}  // namespace vorplex
