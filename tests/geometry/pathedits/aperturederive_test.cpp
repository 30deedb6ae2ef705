// Derived apertures: spread and reduced, scaled, turned and mirrored
// apertures, rewritten custom definitions and the spread of objects.
#include <string>

#include "pathedits_fixture.h"

namespace vorplex {
namespace {

// Read access to the document's aperture table for the tests below. A slot is the table index, ten
// less than the D-code, so slot 0 is D10. Sizes count in 0.0001 in: 100 is 10 mils. The table has
// free slots, and a derivation that fails returns -1, so tests check the returned slot before they
// read its size or definition.
class DeriveTest : public PathEditTest {
 protected:
  // The guard turns a failed derivation (-1) into a readable mismatch. X, Y and Def index the
  // table directly and need a slot of 0 or more.
  std::string Shape(int slot) const { return slot >= 0 ? doc->m_astrApertureShape[slot] : "(none)"; }
  int X(int slot) const { return static_cast<int>(doc->m_pApertureSize[slot].x); }
  int Y(int slot) const { return static_cast<int>(doc->m_pApertureSize[slot].y); }
  std::string Def(int slot) const { return doc->m_astrApertureDefinition[slot]; }
};

TEST_F(DeriveTest, RoundSpreadAndReducedInInchAndMillimetreDocuments) {
  // Sizes, tolerance and message text must come out the same whatever the document's unit.
  for (int units : {0, 1}) {
    SCOPED_TRACE(units);
    doc->OnNewDocument();
    doc->m_nUnits = units;
    doc->SetAperture(0, "Round", 100, 100, "");
    doc->m_strImportErrorLog.clear();
    // The amount is added to the whole diameter, not to each side: 100 + 20 = 120.
    const int up = doc->SpreadReduceDcode(0, 20);
    ASSERT_GE(up, 1);
    EXPECT_EQ(Shape(up), "Round");
    EXPECT_EQ(X(up), 120);
    EXPECT_EQ(Y(up), 120);
    EXPECT_EQ(doc->m_nImportAperture, up);
    EXPECT_EQ(doc->m_strImportErrorLog, "");
    // The same again finds it (tolerance 1).
    EXPECT_EQ(doc->SpreadReduceDcode(0, 21), up);

    // 100 - 150 = -50 is no diameter, so the result falls back to 10, the 0.001 in of the message,
    // and a slot is still returned.
    const int down = doc->SpreadReduceDcode(0, -150);
    ASSERT_GE(down, 0);
    EXPECT_EQ(Shape(down), "Round");
    EXPECT_EQ(X(down), 10);
    EXPECT_EQ(doc->m_strImportErrorLog, "Dcode(#10) (Created Zero or Negative value) - Using 0.001in\t\t\t@@1\n");
  }
}

TEST_F(DeriveTest, FullTableCannotSpread) {
  // Fills the slots after D10 with sizes from 1001 up. The wanted 100 + 7 = 107 is then more than
  // the tolerance of 1 from each of them and from D10, so there is neither a match to reuse nor a
  // free slot.
  for (int i = 1; i < kUsedApertureSlots; ++i) doc->SetAperture(i, "Round", 1000 + i, 1000 + i, "");
  doc->m_strImportErrorLog.clear();
  EXPECT_EQ(doc->SpreadReduceDcode(0, 7), -1);
  EXPECT_EQ(doc->m_strImportErrorLog,
            "Cannot Spread/Reduce Dcode(#10) (Created Zero or Negative value) - Skipped\t\t\t@@1\n");
}

TEST_F(DeriveTest, ScaledApertures) {
  doc->SetAperture(1, "Square", 200, 200, "");
  doc->SetAperture(2, "Donut", 400, 200, "");
  doc->SetAperture(3, "Poex", 10, 10, "");
  // The second argument is a slot already chosen, -1 meaning derive one; the last two are the x
  // and y factors. Unequal factors make a square a rectangle: 200 * 1.5 = 300 by 200 * 2.0 = 400.
  const int rect = doc->ScaleAperture(1, -1, 1.5, 2.0);
  ASSERT_GE(rect, 0);
  EXPECT_EQ(Shape(rect), "Rect");
  EXPECT_EQ(X(rect), 300);
  EXPECT_EQ(Y(rect), 400);
  // Both diameters of a donut take the x factor, 400 * 0.5 and 200 * 0.5, so it stays round; the y
  // factor of 2.0 has no effect.
  const int donut = doc->ScaleAperture(2, -1, 0.5, 2.0);
  ASSERT_GE(donut, 0);
  EXPECT_EQ(Shape(donut), "Donut");
  EXPECT_EQ(X(donut), 200);
  EXPECT_EQ(Y(donut), 100);
  const int square = doc->ScaleAperture(1, -1, 2.0, 2.0);
  EXPECT_EQ(Shape(square), "Square");
  EXPECT_EQ(X(square), 400);
  EXPECT_EQ(doc->ScaleAperture(3, -1, 2.0, 2.0), -1);
  // A slot passed in comes straight back, and nothing is derived.
  EXPECT_EQ(doc->ScaleAperture(1, 17, 2.0, 2.0), 17);
  EXPECT_EQ(doc->ScaleAperture(500, -1, 2.0, 2.0), -1);  // a free slot
}

TEST_F(DeriveTest, TurnedStandardApertures) {
  doc->SetAperture(1, "Rect", 300, 100, "");
  struct Case {
    double angle;
    int x, y;
  } cases[] = {{90, 100, 300}, {-270.2, 100, 300}, {90.3, 100, 300}, {180, 300, 100}, {450, 300, 100}};
  // A quarter turn swaps width and height, so no custom shape is needed. Small fractions past the
  // quarter, as in 90.3 or -270.2, still count as one.
  for (const Case& c : cases) {
    const int r = doc->FindTransformedAperture(1, -1, c.angle, 1.0);
    ASSERT_GE(r, 0) << c.angle;
    EXPECT_EQ(Shape(r), "Rect") << c.angle;
    EXPECT_EQ(X(r), c.x) << c.angle;
    EXPECT_EQ(Y(r), c.y) << c.angle;
  }
  // Not a quarter turn: a special custom aperture of the turned shape.
  const int special = doc->FindTransformedAperture(1, -1, 89.7, 1.0);
  ASSERT_GE(special, 0);
  EXPECT_EQ(Shape(special), "Custom");
  // rfind with position 0 tests the prefix only; the 89 in the name is the angle of 89.7 without
  // its fraction.
  EXPECT_EQ(Def(special).rfind("CM_RE_89_", 0), 0u) << Def(special);
  EXPECT_EQ(Def(special), doc->m_strMacroText);

  doc->SetAperture(0, "Round", 100, 100, "");
  // A circle looks the same at every angle, so a turn without a scale gives -1, meaning no new
  // aperture. With a factor of 2.0 the size changes and a slot is made.
  EXPECT_EQ(doc->FindTransformedAperture(0, -1, 37.0, 1.0), -1);
  EXPECT_EQ(doc->FindTransformedAperture(0, -1, 90.0, 1.0), -1);
  const int twice = doc->FindTransformedAperture(0, -1, 90.0, 2.0);
  ASSERT_GE(twice, 0);
  EXPECT_EQ(Shape(twice), "Round");
  EXPECT_EQ(X(twice), 200);
  EXPECT_EQ(doc->FindTransformedAperture(1, 42, 89.7, 1.0), 42);
}

TEST_F(DeriveTest, TurnedCustomDefinitionGetsAFreshName) {
  doc->SetAperture(5, "Custom", 100, 100, "PAD*1,1,0.0200,0.0100,0.0000*");
  ASSERT_EQ(Shape(5), "Custom");
  // The circle's centre (0.01, 0) turns counter-clockwise to (0, 0.01), its diameter stays, and
  // the values are written again with five decimals.
  const int r = doc->FindTransformedAperture(5, -1, 90.0, 1.0);
  ASSERT_GE(r, 0);
  EXPECT_NE(r, 5);
  EXPECT_EQ(Def(r), "PADR*1,1,0.02000,0.00000,0.01000*");
  EXPECT_EQ(Def(5), "PAD*1,1,0.0200,0.0100,0.0000*");
  // An equal custom result is not looked up: the second call takes another slot, and the name
  // already in the library gets a "~".
  const int again = doc->FindTransformedAperture(5, -1, 90.0, 1.0);
  ASSERT_GE(again, 0);
  EXPECT_NE(again, r);
  EXPECT_EQ(Def(again), "PADR~*1,1,0.02000,0.00000,0.01000*");
  // Turned and scaled: the turn's name gets the scale's letter.
  const int scaled = doc->FindTransformedAperture(5, -1, 90.0, 2.0);
  ASSERT_GE(scaled, 0);
  // Only the start of the name and its end with the records are checked, because the names taken
  // above may put "~" between them.
  EXPECT_EQ(Def(scaled).rfind("PADR", 0), 0u);
  EXPECT_NE(Def(scaled).find("S*1,1,0.04000,0.00000,0.02000*"), std::string::npos) << Def(scaled);
}

TEST_F(DeriveTest, MirroredCustomDefinition) {
  const std::string pad = "PAD*1,1,0.0200,0.0100,0.0000*3,0,0.0050,0.0000,0.0000,0.0000,0.0100*";
  // The second argument picks the change: 0 mirrors, 2 scales, 3 spreads or reduces. For a mirror
  // the value picks the axis; 1.0 negates x, and a zero stays without a sign.
  EXPECT_EQ(doc->TransformCustomDefinition(pad, 0, 1.0),
            "PADM*1,1,0.02000,-0.01000,0.00000*3,0,0.00500,0.00000,0.00000,0.00000,0.01000*");
  // 2.0 negates y, here only the line's end. The name is PADM again without a "~", as this call
  // returns text and stores nothing in the table.
  EXPECT_EQ(doc->TransformCustomDefinition(pad, 0, 2.0),
            "PADM*1,1,0.02000,0.01000,0.00000*3,0,0.00500,0.00000,0.00000,0.00000,-0.01000*");
  // With 3.0 the coordinates stay as they are, yet the name still gets its letter.
  EXPECT_EQ(doc->TransformCustomDefinition(pad, 0, 3.0),
            "PADM*1,1,0.02000,0.01000,0.00000*3,0,0.00500,0.00000,0.00000,0.00000,0.01000*");
  doc->SetAperture(5, "Custom", 100, 100, pad);
  doc->SetAperture(6, "Round", 100, 100, "");
  const int r = doc->MirrorCustomAperture(5, -1, 1.0);
  ASSERT_GE(r, 0);
  EXPECT_EQ(Def(r).substr(0, 5), "PADM*");
  EXPECT_EQ(doc->MirrorCustomAperture(6, -1, 1.0), -1);
  EXPECT_EQ(doc->MirrorCustomAperture(5, 33, 1.0), 33);
}

TEST_F(DeriveTest, CustomSpreadAndReduce) {
  // A closed square outline of 0.02 in, spread by 0.004: each side moves
  // out by 0.002 and the record keeps its five corners.
  const std::string sq = "SQ*0,1,5,-0.0100,-0.0100,0.0100,-0.0100,0.0100,0.0100,-0.0100,0.0100,-0.0100,-0.0100*";
  EXPECT_EQ(doc->TransformCustomDefinition(sq, 3, 0.004),
            "SQA*0,1,5,-0.01200,-0.01200,0.01200,-0.01200,0.01200,0.01200,-0.01200,0.01200,-0.01200,-0.01200*");
  // Without the closing corner: four corners again.
  const std::string open4 = "SQ*0,1,4,-0.0100,-0.0100,0.0100,-0.0100,0.0100,0.0100,-0.0100,0.0100*";
  EXPECT_EQ(doc->TransformCustomDefinition(open4, 3, -0.004),
            "SQA*0,1,4,-0.00800,-0.00800,0.00800,-0.00800,0.00800,0.00800,-0.00800,0.00800*");
  EXPECT_EQ(doc->m_strImportErrorLog, "");

  // A dark circle of 0.003 reduced by 0.004: 0.001 and the "@@2" line; a
  // clear circle grows when the aperture shrinks.
  doc->m_strImportErrorLog.clear();
  EXPECT_EQ(doc->TransformCustomDefinition("CIR*1,1,0.0030,0.0000,0.0000*1,0,0.0010,0.0000,0.0000*", 3, -0.004),
            "CIRA*1,1,0.00100,0.00000,0.00000*1,0,0.00500,0.00000,0.00000*");
  EXPECT_EQ(doc->m_strImportErrorLog,
            "Custom Dcode( CIRA* ) (Created Zero or Negative value) - Using 0.001in.\t\t\t@@2\n");
  doc->m_strImportErrorLog.clear();
  // Only the width of a line record changes, 0.001 - 0.002 raised to 0.001; its end points stay.
  EXPECT_EQ(doc->TransformCustomDefinition("LN*3,1,0.0010,0.0000,0.0000,0.0100,0.0000*", 3, -0.002),
            "LNA*3,1,0.00100,0.00000,0.00000,0.01000,0.00000*");
  EXPECT_EQ(doc->m_strImportErrorLog,
            "Custom Dcode( LNA* ) (Created Zero or Negative value) - Using 0.001in.\t\t\t@@3\n");

  // Corners on one line cannot be offset: the record is left out.
  doc->m_strImportErrorLog.clear();
  // The circle after the dropped outline is still spread, 0.010 + 0.002 = 0.012: one bad record
  // does not end the rewrite.
  EXPECT_EQ(doc->TransformCustomDefinition("FL*0,1,3,0.0000,0.0000,0.0100,0.0000,0.0200,0.0000*1,1,0.0100,0,0*", 3,
                                           0.002),
            "FLA*1,1,0.01200,0.00000,0.00000*");
  EXPECT_EQ(doc->m_strImportErrorLog, "Custom Dcode( FLA* ) (Invalid Polygon) - Skipping\t\t\t@@5\n");

  // Through the table: the spread definition is stored in a slot of its own.
  doc->SetAperture(5, "Custom", 100, 100, sq);
  // 40 table units are 0.004 in, the same spread as the first case above.
  const int r = doc->SpreadReduceDcode(5, 40);
  ASSERT_GE(r, 0);
  EXPECT_NE(r, 5);
  EXPECT_EQ(Def(r).substr(0, 4), "SQA*");
  EXPECT_EQ(Shape(r), "Custom");
}

TEST_F(DeriveTest, ScaledCustomAndUnknownRecords) {
  // A record code the definitions do not know is dropped.
  EXPECT_EQ(doc->TransformCustomDefinition("T*1,1,0.0100,0.0010,0.0020*7,1,5*", 2, 2.0),
            "TS*1,1,0.02000,0.00200,0.00400*");
  // Names already in the library get a "~".
  doc->SetAperture(5, "Custom", 100, 100, "TS*1,1,0.0100,0.0000,0.0000*");
  EXPECT_EQ(doc->TransformCustomDefinition("T*1,1,0.0100,0.0010,0.0020*", 2, 2.0),
            "TS~*1,1,0.02000,0.00200,0.00400*");
  // A damaged record (values cut off) is not written.
  EXPECT_EQ(doc->TransformCustomDefinition("T*1,1,0.0100", 2, 2.0), "TS~*");
}

TEST_F(DeriveTest, RemapBeamDcodeSpreadsFlashesAndTracks) {
  doc->SetAperture(0, "Round", 100, 100, "");
  // -1 marks a slot with no derived aperture yet. The first remap enters its result here, and
  // later objects of the same D-code must end on that same slot.
  doc->m_anApertureRemap.fill(-1);
  COrvaneBeam* f1 = Flash(10, 0, 0);
  COrvaneBeam* f2 = Flash(10, 500000, 0);
  COrvaneBeam* t = Path(10, {{0, 0}, {100000, 0}});
  ASSERT_EQ(t->m_nWidth, 10);
  // A copy, since the remap changes the object in place.
  const CRect before = t->m_rect;
  doc->RemapBeamDcode(f1, 40);
  const int slot = f1->m_nDcode - 10;
  EXPECT_EQ(Shape(slot), "Round");
  EXPECT_EQ(X(slot), 140);
  // Rectangles are in mils: a diameter of 140 is 14 mils, 7 to each side of the centre.
  EXPECT_EQ(f1->m_rect, CRect(-7, -7, 7, 7));
  EXPECT_EQ(doc->m_anApertureRemap[0], slot);
  doc->RemapBeamDcode(f2, 40);
  EXPECT_EQ(f2->m_nDcode, f1->m_nDcode);
  doc->RemapBeamDcode(t, 40);
  EXPECT_EQ(t->m_nDcode, f1->m_nDcode);
  EXPECT_EQ(t->m_nWidth, 14);
  // The width grows from 10 to 14 mils, so each edge moves out by half of that, 2 mils.
  EXPECT_EQ(t->m_rect, CRect(before.left - 2, before.top - 2, before.right + 2, before.bottom + 2));

  // Shrinking a track: the rectangle shrinks about its centre.
  doc->m_anApertureRemap.fill(-1);
  // The remap entries hold for one amount only, so they are cleared before the change from 40 to
  // -80. This track starts on the spread aperture: 140 - 80 = 60, a width of 6 mils.
  COrvaneBeam* wide = Path(slot + 10, {{0, 0}, {100000, 0}});
  const CRect wr = wide->m_rect;
  doc->RemapBeamDcode(wide, -80);
  EXPECT_EQ(X(wide->m_nDcode - 10), 60);
  EXPECT_EQ(wide->m_nWidth, 6);
  EXPECT_EQ(wide->m_rect.Width(), wr.Width() - 4);
}

TEST_F(DeriveTest, RemapBeamDcodeOffsetsPolygons) {
  doc->SetAperture(3, "Poex", 10, 10, "");
  COrvaneBeam* poly = Square(0, 0, 100000, true, 13);
  ASSERT_EQ(poly->m_nKind, kBeamPolygon);
  const int count = ObjectCount();
  doc->RemapBeamDcode(poly, 200);  // 0.02 in: 0.01 in on every side
  // The polygon itself is changed and no helper path stays in the list, so the pointer and the
  // D-code remain valid.
  EXPECT_EQ(ObjectCount(), count);
  EXPECT_EQ(poly->m_nDcode, 13);
  const Box b = VertexBox(poly);
  EXPECT_NEAR(b.x0, -10000, 5);
  EXPECT_NEAR(b.x1, 110000, 5);
  EXPECT_EQ(poly->m_aPoints.GetSize(), poly->m_nVertices);
  EXPECT_LE(poly->m_rect.left, -9);  // the rectangle follows the new corners
  // Works on the corners already spread: 0.04 in less is 20,000 micro-inch on each side, from
  // -10,000 to 10,000 and from 110,000 to 90,000.
  doc->RemapBeamDcode(poly, -400);
  EXPECT_NEAR(VertexBox(poly).x0, 10000, 10);
  EXPECT_NEAR(VertexBox(poly).x1, 90000, 10);
  EXPECT_EQ(ObjectCount(), count);
}

}  // namespace
}  // namespace vorplex
