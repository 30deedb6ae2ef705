// RS-274-X parameter blocks: apertures, formats, polarity, step and repeat.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/gerber/definition_geometry.h"
#include "tests/gerber/reader_fixture.h"

using namespace vorplex;

namespace {

// Feeds short RS-274-X texts to the reader and checks what reaches the recording target: aperture
// slots, log lines, committed objects and, for some parameters, the read state. Plain apertures
// are compared by shape and size, custom ones by probing points or parsing their definition. Read
// starts a new file but the target keeps its table and log, so tests that expect errors clear the
// log before the next text. More continues the same file, for state that has to last from one text
// to the next.
class Parameters : public gerbertest::ReaderTest {
 protected:
  // D codes start at 10, so D10 is slot 0 and D24 is slot 14; the code passed in must be at least
  // 10.
  const gerbertest::Aperture& Slot(int dcode) { return target.apertures[dcode - 10]; }
};

// Sizes are whole ten-thousandths of an inch, so 0.0500 gives 500. The Custom rows leave x and y
// at 0, and the test does not compare them.
struct ApertureCase {
  const char* text;
  int dcode;
  const char* shape;
  int x, y;
};

class StandardApertures : public Parameters, public ::testing::WithParamInterface<ApertureCase> {};

TEST_P(StandardApertures, Define) {
  Read(GetParam().text);
  const gerbertest::Aperture& a = Slot(GetParam().dcode);
  EXPECT_EQ(a.shape, GetParam().shape) << GetParam().text;
  if (std::string(GetParam().shape) != "Custom") {
    EXPECT_EQ(a.x, GetParam().x) << GetParam().text;
    EXPECT_EQ(a.y, GetParam().y) << GetParam().text;
    EXPECT_EQ(a.definition, "");
  }
  EXPECT_EQ(target.log, "");
}

// Sizes are cut, not rounded: 1.0 mm is 0.03937 inch and gives 393. A hole of 0.00005 inch is half
// a unit, so that circle is Round and not a Donut. A rectangle with one size gets a second size of
// 0, and a polygon of 4 or 8 vertices without rotation stays Custom.
INSTANTIATE_TEST_SUITE_P(
    Apertures, StandardApertures,
    ::testing::Values(ApertureCase{"%ADD10C,0.0500*%", 10, "Round", 500, 500},
                      ApertureCase{"%AD10C,0.0500*%", 10, "Round", 500, 500},
                      ApertureCase{"%MOMM*%%ADD10C,1.0*%", 10, "Round", 393, 393},
                      ApertureCase{"%ADD11C,0.0500X0.0200*%", 11, "Donut", 500, 200},
                      ApertureCase{"%ADD12C,0.0500X0.00005*%", 12, "Round", 500, 500},
                      ApertureCase{"%ADD13R,0.05X0.03*%", 13, "Rect", 500, 300},
                      ApertureCase{"%ADD13R,0.05*%", 13, "Rect", 500, 0},
                      ApertureCase{"%ADD14O,0.05X0.03*%", 14, "Oblong", 500, 300},
                      // A polygon of 4 vertices turned 45 degrees is a square
                      // of side d / sqrt 2; 8 vertices turned 22.5 degrees an
                      // octagon with flats d cos 22.5.
                      ApertureCase{"%ADD15P,0.0600X4X45*%", 15, "Square", 424, 424},
                      ApertureCase{"%ADD16P,0.0600X8X22.5*%", 16, "Octagon", 554, 554},
                      ApertureCase{"%ADD17P,0.0600X4*%", 17, "Custom", 0, 0},
                      ApertureCase{"%ADD18P,0.0600X8*%", 18, "Custom", 0, 0},
                      ApertureCase{"%ADD19P,0.0600X6*%", 19, "Custom", 0, 0}));

// The point is in inches from the aperture centre, and inside means dark, so a point within a hole
// expects false.
struct RegionPoint {
  const char* text;
  int dcode;
  double x, y;
  bool inside;
};

class CustomApertures : public Parameters, public ::testing::WithParamInterface<RegionPoint> {};

TEST_P(CustomApertures, PointTest) {
  Read(GetParam().text);
  const gerbertest::Aperture& a = Slot(GetParam().dcode);
  ASSERT_EQ(a.shape, "Custom");
  EXPECT_EQ(a.definition.compare(0, 4, "D" + std::to_string(GetParam().dcode) + "*"), 0) << a.definition;
  EXPECT_EQ(gerbertest::InsideDefinition(a.definition, GetParam().x, GetParam().y), GetParam().inside)
      << GetParam().text << " " << a.definition;
}

// Many probes sit just either side of an edge. The first hole reaches 0.01 in x and 0.015 in y, so
// 0.015 on X is dark while 0.014 on Y is clear. The square on its vertex keeps x + y within 0.03,
// which 0.016 + 0.016 = 0.032 exceeds. The hexagon's flat lies at 0.03 cos 30 = 0.02598, between
// 0.025 and 0.027.
INSTANTIATE_TEST_SUITE_P(
    Customs, CustomApertures,
    ::testing::Values(
        // Circle 0.05 with a 0.02 x 0.03 clear rectangle.
        RegionPoint{"%ADD13C,0.05X0.02X0.03*%", 13, 0.0, 0.0, false},
        RegionPoint{"%ADD13C,0.05X0.02X0.03*%", 13, 0.015, 0.0, true},
        RegionPoint{"%ADD13C,0.05X0.02X0.03*%", 13, 0.0, 0.014, false},
        RegionPoint{"%ADD13C,0.05X0.02X0.03*%", 13, 0.0, 0.02, true},
        RegionPoint{"%ADD13C,0.05X0.02X0.03*%", 13, 0.0, 0.026, false},
        // Rectangle with a round hole.
        RegionPoint{"%ADD14R,0.1X0.05X0.02*%", 14, 0.0, 0.0, false},
        RegionPoint{"%ADD14R,0.1X0.05X0.02*%", 14, 0.011, 0.0, true},
        RegionPoint{"%ADD14R,0.1X0.05X0.02*%", 14, 0.049, 0.024, true},
        RegionPoint{"%ADD14R,0.1X0.05X0.02*%", 14, 0.051, 0.0, false},
        // Obrounds with holes: horizontal 1.0 x 0.5, vertical 0.5 x 1.0,
        // and 10.0 x 9.5 horizontal.
        RegionPoint{"%ADD17O,1.0X0.5X0.2*%", 17, 0.45, 0.0, true},
        RegionPoint{"%ADD17O,1.0X0.5X0.2*%", 17, 0.0, 0.3, false},
        RegionPoint{"%ADD17O,1.0X0.5X0.2*%", 17, 0.0, 0.0, false},
        RegionPoint{"%ADD17O,1.0X0.5X0.2*%", 17, 0.51, 0.0, false},
        RegionPoint{"%ADD18O,0.5X1.0X0.2*%", 18, 0.0, 0.45, true},
        RegionPoint{"%ADD18O,0.5X1.0X0.2*%", 18, 0.3, 0.0, false},
        RegionPoint{"%ADD19O,10.0X9.5X1.0*%", 19, 4.9, 0.0, true},
        RegionPoint{"%ADD19O,10.0X9.5X1.0*%", 19, 0.0, 4.9, false},
        // Polygons: first vertex on +X at rotation 0.
        RegionPoint{"%ADD17P,0.0600X4*%", 17, 0.029, 0.0, true},
        RegionPoint{"%ADD17P,0.0600X4*%", 17, 0.016, 0.016, false},
        RegionPoint{"%ADD19P,0.0600X6*%", 19, 0.029, 0.0, true},
        RegionPoint{"%ADD19P,0.0600X6*%", 19, 0.0, 0.027, false},
        RegionPoint{"%ADD19P,0.0600X6*%", 19, 0.0, 0.025, true},
        RegionPoint{"%ADD20P,0.0600X6X30*%", 20, 0.0, 0.029, true},
        RegionPoint{"%ADD20P,0.0600X6X30*%", 20, 0.027, 0.0, false},
        RegionPoint{"%ADD21P,0.0600X4X0X0.02*%", 21, 0.0, 0.0, false},
        RegionPoint{"%ADD21P,0.0600X4X0X0.02*%", 21, 0.015, 0.0, true},
        // 11 and 12 vertices, the most Gerber allows: the 12-gon's edge
        // midpoint at 15 degrees lies 0.02898 from the centre, the 11-gon's
        // at 180 degrees 0.02879.
        RegionPoint{"%ADD22P,0.0600X12*%", 22, 0.0299, 0.0, true},
        RegionPoint{"%ADD22P,0.0600X12*%", 22, 0.02753, 0.00738, true},
        RegionPoint{"%ADD22P,0.0600X12*%", 22, 0.02850, 0.00764, false},
        RegionPoint{"%ADD23P,0.0600X11*%", 23, -0.0283, 0.0, true},
        RegionPoint{"%ADD23P,0.0600X11*%", 23, -0.0293, 0.0, false}));

TEST_F(Parameters, PolygonOfThirteenVerticesStaysEmpty) {
  Read("%ADD24P,0.0600X13*%");
  // The star that ends the name "D24*" is at index 3, so the search from 4 would find only the end
  // of a primitive, and there must be none.
  EXPECT_EQ(Slot(24).definition.find('*', 4), std::string::npos) << Slot(24).definition;
}

TEST_F(Parameters, MissingMacroIsLogged) {
  // Slot 10 belongs to D20. Filling it first shows that naming an unknown macro leaves the old
  // shape in place.
  target.apertures[10] = {"Round", "", 5, 5};
  Read("%ADD20FOO*%");
  EXPECT_EQ(target.log, "FOO\t\tAperture Macro Definition Missing\t\t\t@@5\n");
  EXPECT_EQ(Slot(20).shape, "Round");
}

TEST_F(Parameters, TwoCircleMacroIsADonut) {
  Read("%AMDON*1,1,0.05,0,0*1,0,0.02,0,0*%%ADD21DON*%");
  EXPECT_EQ(Slot(21).shape, "Donut");
  EXPECT_EQ(Slot(21).x, 500);
  EXPECT_EQ(Slot(21).y, 200);
  EXPECT_EQ(target.log, "");
}

TEST_F(Parameters, MacroWithVariablesGetsANamePerDcode) {
  Read("%AMBOX*\n0 a box*\n21,1,$1,$2,0,0,$3*\n$4=$1x2*\n1,1,$4,0,0*%\n%ADD22BOX,0.1X0.05X90*%\n%ADD23BOX,0.2X0.1X0*%");
  EXPECT_EQ(target.log, "");
  EXPECT_EQ(Slot(22).shape, "Custom");
  // With variables the geometry depends on the aperture that calls the macro, so the D code is
  // joined to the name; otherwise D22 and D23 would share one name for two shapes.
  EXPECT_EQ(Slot(22).definition.compare(0, 8, "BOXD22*0"), 0) << Slot(22).definition;
  EXPECT_EQ(Slot(23).definition.compare(0, 8, "BOXD23*0"), 0) << Slot(23).definition;
  // Turned 90 degrees the 0.1 x 0.05 box stands upright; the circle of
  // diameter 0.2 covers more.
  EXPECT_TRUE(gerbertest::InsideDefinition(Slot(22).definition, 0.0, 0.095));
  EXPECT_FALSE(gerbertest::InsideDefinition(Slot(22).definition, 0.0, 0.105));
}

TEST_F(Parameters, MacroArithmeticHasPrecedenceAndBrackets) {
  // With $1 = 0.1 and $2 = 0.2 the first diameter is 0.1 + 0.2 x 2 = 0.5 and the second 0.3 x 2 =
  // 0.6. Plain left to right evaluation would give 0.6 for both.
  Read("%AMT*1,1,$1+$2x2,0,0*1,1,($1+$2)x2,1,0*%%ADD24T,0.1X0.2*%");
  auto recs = gerbertest::ParseDefinition(Slot(24).definition);
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_NEAR(recs[0].v[1], 0.5, 1e-9);
  EXPECT_NEAR(recs[1].v[1], 0.6, 1e-9);
}

TEST_F(Parameters, MacroOutlineExpressionsAreEvaluated) {
  Read("%AMTRI*4,1,3,0,0,$1,0,0,$1/2,0,0,0*%%ADD25TRI,1.0*%");
  auto recs = gerbertest::ParseDefinition(Slot(25).definition);
  ASSERT_EQ(recs.size(), 1u);
  // The eight values are the exposure, the point count and three x, y pairs, which puts $1 at v[4]
  // and $1/2 at v[7]. The repeated start point and the rotation are not in the record.
  ASSERT_EQ(recs[0].v.size(), 8u);
  EXPECT_NEAR(recs[0].v[4], 1.0, 1e-9);
  EXPECT_NEAR(recs[0].v[7], 0.5, 1e-9);
}

TEST_F(Parameters, MetricMacroIsConvertedToInches) {
  Read("%MOMM*%%AMCM*1,1,2.54,0,0*21,1,2.54,1.27,0,0,0*%%ADD26CM*%");
  auto recs = gerbertest::ParseDefinition(Slot(26).definition);
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_NEAR(recs[0].v[1], 0.1, 1e-9);
  EXPECT_NEAR(recs[1].v[2], 0.05, 1e-9);
}

TEST_F(Parameters, StepAndRepeat) {
  // The same repeat is given twice to show that it is stored once: the list starts with one empty
  // entry, so a size of 2 means one new text. The 1 by 1 repeat switches it off again.
  Read("%SRX3Y2I0.5J1.0*%X1Y1D03*%SRX3Y2I0.5J1.0*%X2Y2D03*%SRX1Y1I0J0*%X3Y3D03*");
  ASSERT_EQ(target.stepRepeats.size(), 2u);
  EXPECT_EQ(target.stepRepeats[1], "1,3,2,0.500000,1.000000");
  ASSERT_EQ(target.made.size(), 3u);
  EXPECT_EQ(target.made[0].stepRepeat, "1,3,2,0.500000,1.000000");
  EXPECT_EQ(target.made[1].stepRepeat, "1,3,2,0.500000,1.000000");
  EXPECT_EQ(target.made[2].stepRepeat, "");
}

TEST_F(Parameters, StepAndRepeatErrors) {
  const std::pair<const char*, const char*> cases[] = {
      {"%SRXY2*%", "%SRXY2\t\tInvalid Step & Repeat Definition\t\t\t@@7\n"},
      {"%SRX2Y*%", "%SRX2Y\t\tInvalid Step & Repeat Definition\t\t\t@@8\n"},
      {"%SRX2Y2I*%", "%SRX2Y2I\t\tInvalid Step & Repeat Definition\t\t\t@@9\n"},
      {"%SRX2Y2I1J*%", "%SRX2Y2I1J\t\tInvalid Step & Repeat Definition\t\t\t@@10\n"},
  };
  for (auto [text, log] : cases) {
    target.log.clear();
    // A leftover text is planted to show that a faulty statement ends with no step and repeat in
    // force instead of the old one.
    target.stepRepeat = "x";
    Read(text);
    EXPECT_EQ(target.log, log);
    EXPECT_EQ(target.stepRepeat, "");
  }
}

TEST_F(Parameters, FormatStatement) {
  Read("%FSTIX34Y34*%");
  EXPECT_EQ(target.format.m_nZero, 1);
  EXPECT_EQ(target.format.m_nType, 1);
  EXPECT_EQ(target.format.m_nLead, 3);
  EXPECT_EQ(target.format.m_nTrail, 4);
  Read("%FSLAX25Y25*%");
  EXPECT_EQ(target.format.m_nZero, 0);
  EXPECT_EQ(target.format.m_nType, 0);
  EXPECT_EQ(target.format.m_nTrail, 5);
  EXPECT_EQ(state.m_anLayerDecimals[1], 5);
}

TEST_F(Parameters, MirrorIsNeverUndone) {
  Read("%MIA0B1*%");
  EXPECT_EQ(state.m_dMirrorX, 1.0);
  EXPECT_EQ(state.m_dMirrorY, -1.0);
  // B0 leaves the factor at -1. More is needed because Read would begin a new file and run its
  // reset.
  More("%MIA0B0*%");
  EXPECT_EQ(state.m_dMirrorY, -1.0);
  More("%MIA1B1*%");
  EXPECT_EQ(state.m_dMirrorX, -1.0);
}

TEST_F(Parameters, ScaleFactors) {
  Read("%SFA2.0B0.5*%X100Y100D03*");
  EXPECT_EQ(state.m_dScaleX, 2.0);
  EXPECT_EQ(state.m_dScaleY, 0.5);
  ASSERT_EQ(target.made.size(), 1u);
  EXPECT_EQ(target.made[0].v[0].x, 200);
  EXPECT_EQ(target.made[0].v[0].y, 50);
  target.log.clear();
  // Both faults are in one text, so the second log line also shows that reading goes on after the
  // first.
  Read("%SFA*%%SFA1B*%");
  EXPECT_EQ(target.log, "%SFA\t\tInvalid Scale Factor\t\t\t@@5\n%SFA1B\t\tInvalid Scale Factor\t\t\t@@6\n");
}

TEST_F(Parameters, LayerPolarityPasses) {
  // A flash carries the pass in force when it is committed. The first clear and dark pair gives 1
  // and 2, the second 5 and 6, so that dark objects after clear ones get a pass of their own.
  Read("%LPC*%X1Y1D03*%LPD*%X1Y1D03*%LPC*%X1Y1D03*%LPD*%X1Y1D03*");
  ASSERT_EQ(target.made.size(), 4u);
  EXPECT_EQ(target.made[0].pass, 1);
  EXPECT_EQ(target.made[1].pass, 2);
  EXPECT_EQ(target.made[2].pass, 5);
  EXPECT_EQ(target.made[3].pass, 6);
  EXPECT_EQ(target.lastPass[1], 6);
  // Dark at the start of a file is pass 0, unlike dark after clear. The target still holds 6 from
  // the text before, so 0 shows that the new file starts over.
  Read("%LPD*%X1Y1D03*");
  EXPECT_EQ(target.made.back().pass, 0);
}

TEST_F(Parameters, ImagePolarityAndLayerName) {
  Read("%IPNEG*%");
  EXPECT_EQ(target.negative[1], 1);
  Read("%IPPOS*%");
  EXPECT_EQ(target.negative[1], 0);
  // A layer name ends the step and repeat in force, so both the target's text and the state's
  // increment are planted here and must be gone afterwards.
  target.stepRepeat = "1,2,2,0.1,0.1";
  state.m_dIncX = 5;
  More("%LNTOP*%");
  EXPECT_EQ(target.stepRepeat, "");
  EXPECT_EQ(state.m_dIncX, 0);
}

TEST_F(Parameters, IgnoredAndUnknown) {
  Read("%INBOARD*%%IR90*%%OFA0B0*%%ASAXBY*%%LMXY*%");
  EXPECT_EQ(target.log, "");
  Read("%KO*%");
  EXPECT_EQ(target.log, "%KO\t\tInvalid/Unknown Gerber Definition\t\t\t@@11\n");
  target.log.clear();
  // The definitions break off at different points: no D code, no shape, and a circle without a
  // diameter. Each has its own code, 1 to 3, and does not keep the next from being read.
  Read("%ADD*%%ADD10*%%ADD11C*%");
  EXPECT_EQ(target.log,
            "%ADD\t\tEmpty Aperture Definition\t\t\t@@1\n%ADD10\t\tInvalid Aperture Definition\t\t\t@@2\n"
            "%ADD11C\t\tInvalid Aperture Definition\t\t\t@@3\n");
}

// Image and layer parameters that have no effect here: read without a word,
// and they leave the state of what follows as it was.
TEST_F(Parameters, ImageParametersWithoutEffectAreSilent) {
  for (const char* text : {"%INBOARD*%", "%IR90*%", "%OFA0.1B0.2*%", "%ASAXBY*%", "%LMXY*%", "%IFother.gbr*%",
                           "%IJALBL*%", "%IOA0.5B0.5*%"}) {
    target.log.clear();
    // The aperture behind the parameter is the probe: text left unread or a changed scale would
    // keep D10 from being a Round of 500.
    Read(std::string(text) + "%ADD10C,0.0500*%");
    EXPECT_EQ(target.log, "") << text;
    EXPECT_EQ(Slot(10).shape, "Round") << text;
    EXPECT_EQ(Slot(10).x, 500) << text;
  }
}

TEST_F(Parameters, KnockoutRotationAndUnknownLettersAreLogged) {
  for (const char* name : {"%KO", "%ROB45", "%XX"}) {
    target.log.clear();
    Read(std::string(name) + "*%");
    EXPECT_EQ(target.log, std::string(name) + "\t\tInvalid/Unknown Gerber Definition\t\t\t@@11\n");
  }
}

TEST_F(Parameters, EveryParameterOfOnePairIsRead) {
  // One percent pair may hold several statements, each ended by a star. Checking units and both
  // apertures catches a reader that stops after the first.
  Read("%FSLAX24Y24*MOMM*%\n%ADD10C,0.01*ADD11C,0.02*%G01*");
  EXPECT_EQ(target.format.m_nUnits, 1);
  EXPECT_EQ(Slot(10).shape, "Round");
  EXPECT_EQ(Slot(11).shape, "Round");
  EXPECT_EQ(target.log, "");
  Read("%FSLAX24Y24*\nMOIN*\n%");
  EXPECT_EQ(target.format.m_nUnits, 0);
  EXPECT_EQ(target.log, "");
}

TEST_F(Parameters, ClosingPercentIsConsumed) {
  // A closing percent left in the input could be taken for the start of another parameter block
  // and swallow the flash, hence the check for one committed object.
  Read("%MOIN*%G01*X100Y100D03*");
  EXPECT_EQ(target.log, "");
  EXPECT_EQ(target.made.size(), 1u);
}

TEST_F(Parameters, EmptyMacroStatementIsNoComplaint) {
  // The macro name AND15 itself contains D15, so the D code has to end where its digits end.
  // Without variables in the macro, the name is stored with no D code added.
  Read("%AMAND15*\n1,1,0.05,0,0*\n1,0,0.00,0,0*\n1,0,0.00,0.1,0*\n*%\n%ADD15AND15*%");
  // The clear circles of diameter 0 add nothing and are logged once for the
  // macro; the empty statement is no complaint, so one dark circle stays.
  EXPECT_EQ(target.log, "Custom Aperture Primitive of Zero Size - Skipped\t\t\t@@11\n");
  EXPECT_EQ(Slot(15).shape, "Custom");
  EXPECT_EQ(Slot(15).definition, "AND15*1,1,0.0500,0.0000,0.0000*");
  target.log.clear();
  // A width of 0.0001 still shows in four decimals and does not count as zero. Line primitive 20
  // is stored as 3, without its trailing rotation.
  Read("%AMTHIN16*\n20,1,0.0001,0,0,0.05,0,0*\n*%\n%ADD16THIN16*%");
  EXPECT_EQ(target.log, "");
  EXPECT_EQ(Slot(16).definition, "THIN16*3,1,0.0001,0.0000,0.0000,0.0500,0.0000*");
}

TEST_F(Parameters, MacroMayEndAtTheEndOfTheFile) {
  // The text breaks off without star or percent and the macro is still kept, with blanks for its
  // commas and a closing star added.
  Read("%AMOPEN*1,1,0.05,0,0");
  ASSERT_EQ(reader.ReadMacros().size(), 1u);
  EXPECT_EQ(reader.ReadMacros()[0], "OPEN*1 1 0.05 0 0*");
  // EMPTY is now at index 0, so a new file begins its own macro list. A macro without primitives
  // still defines a Custom aperture.
  Read("%AMEMPTY*%%ADD10EMPTY*%");
  EXPECT_EQ(reader.ReadMacros()[0], "EMPTY*");
  EXPECT_EQ(Slot(10).shape, "Custom");
  EXPECT_EQ(Slot(10).definition, "EMPTY*");
}

}  // namespace
