// Special shapes and drawn objects as macro primitives, and custom flashes
// exploded into ordinary objects.
#include <gtest/gtest.h>

#include <cmath>

#include "gerber/macrobuild.h"
#include "macros_fixture.h"

namespace macrotest {
namespace {

using namespace vorplex;

// One row holds the arguments for a call, in the order they are passed (sizes in inches), and then
// the texts expected back. Texts are compared whole and in order, so the "*\n" that ends some
// records and not others is part of the expectation.
struct ShapeCase {
  const char* code;
  double x, y, rotation, count, width;
  std::vector<std::string> texts;
};

TEST(SpecialShapePrimitives, TextsOfTheShapes) {
  const ShapeCase cases[] = {
      {"RE", 0.03, 0.01, 30, 0, 0, {"21,1,0.030000,0.010000,0,0,30.000000"}},
      {"SQ", 0.02, 0.02, 0, 0, 0, {"21,1,0.020000,0.020000,0,0,0.000000"}},
      {"OB",
       0.06,
       0.02,
       0,
       0,
       0,
       {"21,1,0.040000,0.020000,0,0,0.000000", "1,1,0.020000,0.020000,0.000000",
        "1,1,0.020000,-0.020000,-0.000000"}},
      {"OB",
       0.02,
       0.06,
       0,
       0,
       0,
       {"21,1,0.020000,0.040000,0,0,0.000000", "1,1,0.020000,0.000002,0.020000",
        "1,1,0.020000,-0.000002,-0.020000"}},
      {"TA",
       0.1,
       0.1,
       0,
       0,
       0.0075,
       {"1,1,0.050000,0.0,0.0*\n", "1,0,0.035000,0.0,0.0*\n", "21,1,0.007500,0.100000,0.0,0.0,0.000000*\n",
        "21,1,0.100000,0.007500,0.0,0.0,0.000000*\n"}},
      {"DI",
       0.04,
       0.02,
       15,
       0,
       0,
       {"4,1,4,0.0,0.010000,-0.020000,0.0,0.0,-0.010000,0.020000,0.0,0.0,0.010000,15.000000*\n"}},
      {"TH",
       0.06,
       0.04,
       45,
       4,
       0.01,
       {"1,1,0.060000,0.0,0.0*\n", "1,0,0.040000,0.0,0.0*\n", "21,0,0.010000,0.062000,0.0,0.0,90.000000*\n",
        "21,0,0.062000,0.010000,0.0,0.0,90.000000*\n"}},
      {"XX", 0.02, 0.02, 0, 0, 0, {}},
  };
  for (const ShapeCase& c : cases) {
    std::vector<std::string> got = SpecialShapePrimitives(c.code, c.x, c.y, c.rotation, c.count, c.width);
    // This has to stop the test, because the loop below indexes the expected texts by the position
    // in the result.
    ASSERT_EQ(got.size(), c.texts.size()) << c.code;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], c.texts[i]) << c.code << " text " << i;
  }
}

// Two texts per ring and two cross hairs make 2 * count + 2, so four rings give 10. A count of 0
// is treated as one ring and also gives 4.
TEST(SpecialShapePrimitives, TargetRingsGrowWithTheCount) {
  // Each ring is a dark and a clear circle; the cross hairs come last.
  const std::pair<double, size_t> counts[] = {{0, 4}, {1, 4}, {2, 6}, {3, 8}, {4, 10}};
  for (const auto& [count, texts] : counts)
    EXPECT_EQ(SpecialShapePrimitives("TA", 0.1, 0.1, 0, count, 0.0075).size(), texts) << count;
  std::vector<std::string> four = SpecialShapePrimitives("TA", 0.1, 0.1, 0, 4, 0.0075);
  // Rings run from the outside in: text 0 is the dark circle of the outermost ring, text 7 the
  // clear circle of the fourth, and 8 and 9 are left for the cross hairs.
  EXPECT_EQ(four[0], "1,1,0.090000,0.0,0.0*\n");
  EXPECT_EQ(four[7], "1,0,0.015000,0.0,0.0*\n");
}

// Here the inner height is 0.01 - 2 * 0.008 = -0.006. Putting a minus sign in front of a number
// that is already negative would write "--", which is not a number to a macro reader.
TEST(SpecialShapePrimitives, NegativeInnerSizesKeepOneSign) {
  // A corner radius above half the size makes the inner rectangle
  // negative; no field may then read "--".
  for (const std::string& t : SpecialShapePrimitives("RR", 0.02, 0.01, 0, 0, 0.008))
    EXPECT_EQ(t.find("--"), std::string::npos) << t;
}

class ShapeToMacroTest : public MacroDocTest {};

// The size 0.03 by 0.01 is halved into corners at +-0.015 and +-0.005, listed counter-clockwise
// from the top right without repeating the first. The last argument selects what happens to the
// text: 1 leaves it in m_strMacroText alone, so slot 4 stays empty, while 0 also stores it as the
// definition of the slot.
TEST_F(ShapeToMacroTest, RectangleEvaluatesToItsCornersAndIsStoredOnRequest) {
  const double params[3] = {0, 0, 0};
  doc_->ShapeToMacro("CM_RE_0_0_0_300_100", 4, "RE", 0.03, 0.01, params, 1);
  EXPECT_EQ(doc_->m_strMacroText, "CM_RE_0_0_0_300_100*0,1,4,0.0150,0.0050,-0.0150,0.0050,-0.0150,-0.0050,0.0150,-0.0050*");
  EXPECT_EQ(doc_->m_astrApertureDefinition[4], "");
  doc_->ShapeToMacro("R", 4, "RE", 0.03, 0.01, params, 0);
  EXPECT_EQ(doc_->m_astrApertureDefinition[4], doc_->m_strMacroText);
  // An unknown code adds no records.
  doc_->ShapeToMacro("N", 5, "ZZ", 0.03, 0.01, params, 0);
  EXPECT_EQ(doc_->m_astrApertureDefinition[5], "N*");
}

// The expected record is the one the inch document gives for 0.03 by 0.01, so the sizes must not
// be scaled by the document's unit.
TEST_F(ShapeToMacroTest, MetricDocumentsReadTheShapesAsInches) {
  const double params[3] = {0, 0, 0};
  doc_->m_nUnits = 1;
  doc_->ShapeToMacro("R", 0, "RE", 0.03, 0.01, params, 1);
  EXPECT_EQ(doc_->m_strMacroText, "R*0,1,4,0.0150,0.0050,-0.0150,0.0050,-0.0150,-0.0050,0.0150,-0.0050*");
}

// Both routes must agree to the last character, name included, which is why the name passed below
// spells out the same sizes. The definer takes ten-thousandths (400, 200) and ShapeToMacro inches
// (0.04, 0.02).
TEST_F(ShapeToMacroTest, SpecialApertureDefinerUsesTheSameTexts) {
  doc_->DefineSpecialAperture(2, "Octagon", 400, 200, 0, 0);
  const double params[3] = {0, 0, 0};
  // Held as a copy, so the comparison still uses the definer's text whatever the next call does to
  // the slot.
  const std::string def = doc_->m_astrApertureDefinition[2];
  doc_->ShapeToMacro("CM_OC_0_0_0_400_200", 2, "OC", 0.04, 0.02, params, 1);
  EXPECT_EQ(def, doc_->m_strMacroText);
  EXPECT_EQ(doc_->m_astrApertureShape[2], "Custom");
  // Nine corners with the ninth closing the first: eight in the record.
  EXPECT_EQ(def.substr(def.find('*') + 1, 6), "0,1,8,");
}

class MacroFromSelectionTest : public MacroDocTest {};

// Object coordinates count 1,000,000 to the inch and aperture sizes 10,000. The flash lies
// 1,000,000 above the given centre, hence y 1.0000, and its size 500 becomes the diameter 0.0500.
// The "X*" set beforehand must survive, since records are appended to m_strMacroText.
TEST_F(MacroFromSelectionTest, RoundFlashRelativeToTheCentre) {
  const int d = Aperture(0, "Round", 500, 500);
  COrvaneBeam* f = Flash(d, 1000000, 2000000, 1);
  ASSERT_NE(f, nullptr);
  doc_->m_strMacroText = "X*";
  doc_->MacroFromSelection(f, 1000000, 1000000);
  EXPECT_EQ(doc_->m_strMacroText, "X*1,1,0.0500,0.0000,1.0000*");
  // On a clear layer the same flash is clear.
  doc_->m_anLayerClear[1] = 1;
  // Records are appended, so without this the dark circle from the first call would still stand in
  // front of the clear one.
  doc_->m_strMacroText.clear();
  doc_->MacroFromSelection(f, 1000000, 1000000);
  EXPECT_EQ(doc_->m_strMacroText, "1,0,0.0500,0.0000,1.0000*");
}

// The path repeats its first point to close itself. That fifth vertex is left out of the record,
// which therefore announces 4 corners and lists four pairs.
TEST_F(MacroFromSelectionTest, PolygonOfFiveVerticesHasFourCorners) {
  const int d = Aperture(0, "Poex", 0, 0);
  COrvaneBeam* p = Path(d, {{0, 0}, {100000, 0}, {100000, 50000}, {0, 50000}, {0, 0}});
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->m_nVertices, 5);
  doc_->MacroFromSelection(p, 0, 0);
  EXPECT_EQ(doc_->m_strMacroText, "0,1,4,0.0000,0.0000,0.1000,0.0000,0.1000,0.0500,0.0000,0.0500*");
  EXPECT_EQ(doc_->m_strImportErrorLog, "");
}

// The order of the two circles matters: a clear primitive erases only what was drawn before it, so
// the hole of 0.0300 must follow the disc of 0.0600.
TEST_F(MacroFromSelectionTest, DonutHasAClearHoleAndCustomFlashesAddNothing) {
  const int d = Aperture(0, "Donut", 600, 300);
  doc_->MacroFromSelection(Flash(d, 0, 0), 0, 0);
  EXPECT_EQ(doc_->m_strMacroText, "1,1,0.0600,0.0000,0.0000*1,0,0.0300,0.0000,0.0000*");
  const int c = Aperture(1, "Custom", 100, 100, "C*1,1,0.0100,0.0000,0.0000*");
  doc_->m_strMacroText.clear();
  doc_->MacroFromSelection(Flash(c, 0, 0), 0, 0);
  EXPECT_EQ(doc_->m_strMacroText, "");
}

// Each segment gives a line record as wide as the aperture (100, or 0.0100). The first adds
// circles at its end and its start, the next only at its end, so three vertices get three circles
// and the shared corner is not doubled.
TEST_F(MacroFromSelectionTest, RoundTrackIsLinesWithRoundJoints) {
  const int d = Aperture(0, "Round", 100, 100);
  COrvaneBeam* p = Path(d, {{0, 0}, {100000, 0}, {100000, 100000}});
  ASSERT_NE(p, nullptr);
  doc_->MacroFromSelection(p, 0, 0);
  EXPECT_EQ(doc_->m_strMacroText,
            "3,1,0.0100,0.0000,0.0000,0.1000,0.0000*1,1,0.0100,0.1000,0.0000*1,1,0.0100,0.0000,0.0000*"
            "3,1,0.0100,0.1000,0.0000,0.1000,0.1000*1,1,0.0100,0.1000,0.1000*");
}

class ExplodeTest : public MacroDocTest {};

// The circle sits 0.1 in right of the macro's origin, so the new flash lands at 1,000,000 +
// 100,000. Its diameter of 0.02 in must come back as an aperture size of 200 in both directions.
TEST_F(ExplodeTest, CircleBecomesARoundFlash) {
  const int d = Aperture(0, "Custom", 200, 200, "C*1,1,0.0200,0.1000,0.0000*");
  COrvaneBeam* f = Flash(d, 1000000, 2000000);
  ASSERT_NE(f, nullptr);
  doc_->ExplodeCustomFlash(f);
  ASSERT_EQ(doc_->m_listAdded.GetCount(), 1);
  COrvaneBeam* r = doc_->m_listAdded.GetHead();
  EXPECT_EQ(r->m_nKind, kBeamRoundFlash);
  EXPECT_EQ(r->m_dX, 1100000);
  EXPECT_EQ(r->m_dY, 2000000);
  // The slot is worked out from the D-code of the new flash, because the explosion and not the
  // test chose the aperture.
  const int slot = r->m_nDcode - 10;
  EXPECT_EQ(doc_->m_astrApertureShape[slot], "Round");
  EXPECT_EQ(doc_->m_pApertureSize[slot].x, 200);
  EXPECT_EQ(doc_->m_pApertureSize[slot].y, 200);
  EXPECT_EQ(doc_->m_nUndoState, 1);
  EXPECT_EQ(r->m_nLayer, f->m_nLayer);
}

// Both fields are set on the flash before it is exploded, and the disc, the hole and the slot must
// each carry them over.
TEST_F(ExplodeTest, PrimitivesStayInTheBlockAndPassOfTheirFlash) {
  const int d = Aperture(0, "Custom", 500, 500,
                         "RING*1,1,0.0500,0.0000,0.0000*1,0,0.0300,0.0000,0.0000*3,0,0.0040,-0.0100,0.0000,0.0100,0.0000*");
  COrvaneBeam* f = Flash(d, 1000000, 1000000);
  f->m_nStepRepeat = 2;
  f->m_nPass = 1;
  doc_->ExplodeCustomFlash(f);
  ASSERT_EQ(doc_->m_listAdded.GetCount(), 3);
  for (POSITION p = doc_->m_listAdded.GetHeadPosition(); p;) {
    const COrvaneBeam* b = doc_->m_listAdded.GetNext(p);
    EXPECT_EQ(b->m_nStepRepeat, 2);
    EXPECT_EQ(b->m_nPass, 1);
  }
}

TEST_F(ExplodeTest, ClearPartsStayClear) {
  // A ring: dark disc, clear hole, and a clear slot across it.
  const int d = Aperture(0, "Custom", 500, 500,
                         "RING*1,1,0.0500,0.0000,0.0000*1,0,0.0300,0.0000,0.0000*3,0,0.0040,-0.0100,0.0000,0.0100,0.0000*");
  COrvaneBeam* f = Flash(d, 1000000, 1000000);
  doc_->ExplodeCustomFlash(f);
  ASSERT_EQ(doc_->m_listAdded.GetCount(), 3);
  std::vector<COrvaneBeam*> made;
  for (POSITION p = doc_->m_listAdded.GetHeadPosition(); p;) made.push_back(doc_->m_listAdded.GetNext(p));
  EXPECT_EQ(made[0]->m_nKind, kBeamRoundFlash);
  // The hole is a void whose every vertex lies on the circle of 0.015 in.
  ASSERT_EQ(made[1]->m_nKind, kBeamVoid);
  ASSERT_GT(made[1]->m_nVertices, 8);
  for (int i = 0; i < made[1]->m_nVertices; ++i) {
    const ImportVertex& v = made[1]->m_pVertices[i];
    EXPECT_NEAR(std::hypot(v.m_dX - 1000000, v.m_dY - 1000000), 15000, 2) << i;
  }
  const ImportVertex& first = made[1]->m_pVertices[0];
  const ImportVertex& last = made[1]->m_pVertices[made[1]->m_nVertices - 1];
  EXPECT_NEAR(first.m_dX, last.m_dX, 1);
  EXPECT_NEAR(first.m_dY, last.m_dY, 1);
  // The clear slot is a four-cornered void, closed.
  ASSERT_EQ(made[2]->m_nKind, kBeamVoid);
  // Four corners plus the closing point. The slot runs from -0.01 to 0.01 in with half its width,
  // 0.002 in, on either side, so vertices 0 and 2 are opposite corners: (990000, 998000) and
  // (1010000, 1002000) about the flash at (1000000, 1000000).
  ASSERT_EQ(made[2]->m_nVertices, 5);
  EXPECT_NEAR(made[2]->m_pVertices[0].m_dX, 990000, 1);
  EXPECT_NEAR(made[2]->m_pVertices[0].m_dY, 998000, 1);
  EXPECT_NEAR(made[2]->m_pVertices[2].m_dX, 1010000, 1);
  EXPECT_NEAR(made[2]->m_pVertices[2].m_dY, 1002000, 1);
}

// Closing adds one vertex to each outline: the triangle has 3 + 1 and the line, a rectangle with
// square ends, 4 + 1.
TEST_F(ExplodeTest, PolygonsAndLinesBecomeFilledPolygons) {
  const int d = Aperture(0, "Custom", 500, 500,
                         "P*0,1,3,0.0000,0.0000,0.0100,0.0000,0.0000,0.0100*3,1,0.0020,0.0000,0.0000,0.0000,0.0200*");
  doc_->ExplodeCustomFlash(Flash(d, 0, 0));
  ASSERT_EQ(doc_->m_listAdded.GetCount(), 2);
  COrvaneBeam* poly = doc_->m_listAdded.GetHead();
  EXPECT_EQ(poly->m_nKind, kBeamPolygon);
  EXPECT_EQ(poly->m_nVertices, 4);
  COrvaneBeam* line = doc_->m_listAdded.GetTail();
  EXPECT_EQ(line->m_nKind, kBeamPolygon);
  ASSERT_EQ(line->m_nVertices, 5);
  // Upward line of width 0.002: right side first.
  EXPECT_NEAR(line->m_pVertices[0].m_dX, 1000, 1);
  EXPECT_NEAR(line->m_pVertices[1].m_dY, 20000, 1);
  EXPECT_NEAR(line->m_pVertices[2].m_dX, -1000, 1);
}

// The definition holds a circle that would otherwise explode, so only the lock on layer 2 keeps
// the list empty. The undo state must stay 0 as well, as there is nothing to undo.
TEST_F(ExplodeTest, LockedLayerAndEmptyDefinitionMakeNothing) {
  const int d = Aperture(0, "Custom", 200, 200, "C*1,1,0.0200,0.0000,0.0000*0,1,3,0,0,0.01,0,0,0.01*");
  COrvaneBeam* f = Flash(d, 0, 0, 2);
  doc_->m_anLayerLocked[2] = 1;
  doc_->ExplodeCustomFlash(f);
  EXPECT_EQ(doc_->m_listAdded.GetCount(), 0);
  EXPECT_EQ(doc_->m_nUndoState, 0);
  // This flash is on layer 1, which is not locked; it is refused because its aperture is not a
  // custom one. A null object must be ignored too.
  const int e = Aperture(1, "Round", 100, 100);
  doc_->ExplodeCustomFlash(Flash(e, 0, 0));
  doc_->ExplodeCustomFlash(nullptr);
  EXPECT_EQ(doc_->m_listAdded.GetCount(), 0);
}

}  // namespace
}  // namespace macrotest
