// Fire9000 parameters: ratios, aperture shapes, polygon codes, complaints.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>

#include "tests/gerber/definition_geometry.h"
#include "tests/gerber/reader_fixture.h"

using namespace vorplex;

namespace {

// Feeds Fire9000 parameter comments to the reader and checks the aperture table, format, state and
// log they leave. Sizes in the text are divided by the APR ratio to give inches and are stored in
// ten-thousandths. Simple shapes get a named table entry, while offset or compound ones become
// Custom with a primitive text. SetUp selects the dialect directly, so no test depends on
// detection, and Slot turns a D-code into its table index, which needs a code of at least 10.
class Fire9000 : public gerbertest::ReaderTest {
 protected:
  void SetUp() override { target.gerberFormat = 2; }
  const gerbertest::Aperture& Slot(int dcode) { return target.apertures[dcode - 10]; }
};

TEST_F(Fire9000, StandardApertures) {
  // At 100000 units per inch, 1000 is 0.01 inch and is stored as 100; 300 becomes 30.
  Read("G04%APR,100000.%*\nG04%A10:CIR,1000,X0,Y0.%*\nG04%A11:REC,2000,1000,X0,Y0.%*\nG04%A14:SQR,300,X0,Y0.%*\n");
  EXPECT_EQ(Slot(10).shape, "Round");
  EXPECT_EQ(Slot(10).x, 100);
  EXPECT_EQ(Slot(10).y, 100);
  EXPECT_EQ(Slot(11).shape, "Rect");
  EXPECT_EQ(Slot(11).x, 200);
  EXPECT_EQ(Slot(11).y, 100);
  EXPECT_EQ(Slot(14).shape, "Square");
  EXPECT_EQ(Slot(14).x, 30);
  EXPECT_EQ(target.log, "");
}

TEST_F(Fire9000, OffsetRectangleIsCustom) {
  Read("G04%APR,100000.%*G04%A11:REC,2000,1000,X500,Y0.%*");
  EXPECT_EQ(Slot(11).shape, "Custom");
  // The 0.02 by 0.01 inch rectangle is centred at x = 0.005, so it runs from -0.005 to 0.015. The
  // corners go counterclockwise from the upper right.
  EXPECT_EQ(Slot(11).definition,
            "A11*0,1,4,0.0150,0.0050,-0.0050,0.0050,-0.0050,-0.0050,0.0150,-0.0050*");
}

TEST_F(Fire9000, ContinuedTwoCirclesMakeADonut) {
  // The semicolon keeps the definition open for the next block and the full stop ends it. The
  // leading minus makes the second circle clear.
  Read("G04%APR,100000.%*\nG04%A12:CIR,5000,X0,Y0;%*\nG04%-CIR,3000,X0,Y0.%*\nX1Y1D03*");
  EXPECT_EQ(Slot(12).shape, "Donut");
  EXPECT_EQ(Slot(12).x, 500);
  EXPECT_EQ(Slot(12).y, 300);
  EXPECT_EQ(target.made.size(), 1u);
  EXPECT_EQ(target.log, "");
}

TEST_F(Fire9000, RoundEndedLine) {
  // The stroke is 0.01 wide between x = -0.02 and 0.02, with a circle on each end.
  Read("G04%APR,100000.%*G04%A13:REL,1000,X-2000,Y0,X2000,Y0.%*");
  EXPECT_EQ(Slot(13).shape, "Custom");
  EXPECT_EQ(Slot(13).definition,
            "A13*3,1,0.0100,-0.0200,0.0000,0.0200,0.0000*1,1,0.0100,0.0200,0.0000*1,1,0.0100,-0.0200,0.0000*");
  // The end circles add their radius of 0.005, so the shape reaches x = 0.025; the two probes lie
  // on either side of that.
  EXPECT_TRUE(gerbertest::InsideDefinition(Slot(13).definition, 0.0245, 0));
  EXPECT_FALSE(gerbertest::InsideDefinition(Slot(13).definition, 0.0255, 0));
}

TEST_F(Fire9000, RingAndPolygon) {
  // The arc radius is 20 and the line width 10, so the ring's diameters are 2 x 20 + 10 = 50 and 2
  // x 20 - 10 = 30, or 500 and 300 at 1000 units per inch.
  Read("G04%APR,1000.%*G04%A15:ARC,10,X0,Y0,X20,Y0.%*G04%A16:POL,X0Y0STRX10Y0STRX10Y10.%*");
  ASSERT_EQ(Slot(15).shape, "Donut");  // two circles, dark then clear
  EXPECT_EQ(Slot(15).x, 500);
  EXPECT_EQ(Slot(15).y, 300);
  EXPECT_EQ(Slot(16).shape, "Custom");
  EXPECT_EQ(Slot(16).definition, "A16*0,1,3,0.0000,0.0000,0.0100,0.0000,0.0100,0.0100*");
}

TEST_F(Fire9000, DefinitionBeforeAnyRatioUsesTheInchRatio) {
  // With no ratio given, 1000 still comes out as 100, the same as under 100000 units per inch.
  Read("G04%A10:CIR,1000,X0,Y0.%*");
  EXPECT_EQ(Slot(10).x, 100);
  // The ratio of one file does not carry into the next.
  Read("G04%APR,2540000.%*");
  EXPECT_EQ(state.m_dApertureRatio, 2540000.0);
  Read("G04%A11:CIR,1000,X0,Y0.%*");
  // Under the ratio of the previous read this size would be about 4.
  EXPECT_EQ(Slot(11).x, 100);
}

TEST_F(Fire9000, Settings) {
  Read("G04%FORM=2.5;%*G04%ZERO=T;%*G04%MODE=I;%*G04%UNIT=M;%*G04%MIRR=Y;%*G04%XSCL=2.0;%*G04%YSCL=0.5;%*");
  EXPECT_EQ(target.format.m_nLead, 2);
  EXPECT_EQ(target.format.m_nTrail, 5);
  // FORM sets the decimals of the current layer as well as those of the format.
  EXPECT_EQ(state.m_anLayerDecimals[1], 5);
  EXPECT_EQ(target.format.m_nZero, 1);
  EXPECT_EQ(target.format.m_nType, 1);
  EXPECT_EQ(target.format.m_nUnits, 1);
  EXPECT_EQ(state.m_dMirrorY, -1.0);
  EXPECT_EQ(state.m_dScaleX, 2.0);
  EXPECT_EQ(state.m_dScaleY, 0.5);
  // These change values that the first text set, so a later parameter overrides an earlier one.
  More("G04%ZERO=N;%*G04%IMTP=NEGATIVE;%*G04%UNIT=I;%*");
  EXPECT_EQ(target.format.m_nZero, 0);
  EXPECT_EQ(target.negative[1], 1);
  EXPECT_EQ(target.format.m_nUnits, 0);
  EXPECT_EQ(target.log, "");
}

TEST_F(Fire9000, MergePasses) {
  // Each object takes the pass in force when it is made.
  Read("G04%MRGE=SCRATCH;%*X1Y1D03*G04%MRGE=PAINT;%*X1Y1D03*");
  ASSERT_EQ(target.made.size(), 2u);
  EXPECT_EQ(target.made[0].pass, 1);
  EXPECT_EQ(target.made[1].pass, 2);
}

TEST_F(Fire9000, PolygonCodes) {
  Read("G04%POEX=11,12;%*G04%POIN=13,14;%*");
  EXPECT_EQ(Slot(11).shape, "Poex");
  EXPECT_EQ(Slot(12).shape, "Poex");
  EXPECT_EQ(Slot(13).shape, "Poin");
  EXPECT_EQ(Slot(14).shape, "Poin");
}

// Sizes and D-codes far beyond any table: sizes saturate, codes miss the
// table, and the reading goes on.
TEST_F(Fire9000, ValuesBeyondTheIntRange) {
  // One unit divided by 1e-300 is far above what an int can hold.
  Read("G04%APR,1e-300.%*G04%A10:CIR,1,X0,Y0.%*");
  EXPECT_EQ(Slot(10).shape, "Round");
  EXPECT_EQ(Slot(10).x, INT_MAX);
  Read("G04%POEX=1e300,-1e300;%*G04%POIN=13,14;%*");
  EXPECT_EQ(Slot(13).shape, "Poin");
  EXPECT_EQ(Slot(14).shape, "Poin");
}

TEST_F(Fire9000, Complaints) {
  // A complaint repeats the block without its asterisk, then gives the message and an @@ code. The
  // rows with an empty log are parameters passed over silently, such as an aperture without a
  // D-code.
  const std::pair<const char*, const char*> cases[] = {
      {"G04%APR,.%*", "G04%APR,.%\t\tInvalid Aperture Ratio\t\t\t@@21\n"},
      {"G04%APR,0.%*", "G04%APR,0.%\t\tInvalid Aperture Ratio\t\t\t@@21\n"},
      {"G04%POEX=%*", "G04%POEX=%\t\tInvalid Polygon Definition\t\t\t@@19\n"},
      {"G04%POEX=11,%*", "G04%POEX=11,%\t\tInvalid Polygon Definition\t\t\t@@20\n"},
      {"G04%XSCL=%*", "G04%XSCL=%\t\tInvalid X-Scale Definition\t\t\t@@26\n"},
      {"G04%YSCL=%*", "G04%YSCL=%\t\tInvalid Y-Scale Definition\t\t\t@@27\n"},
      {"G04%A:CIR,1.%*", ""},
      {"G04%A10:CIR.%*", "G04%A10:CIR.%\t\tInvalid Aperture Definition\t\t\t@@23\n"},
      {"G04%A10:CIR,100.%*", "G04%A10:CIR,100.%\t\tInvalid Aperture Definition\t\t\t@@30\n"},
      {"G04%A10:REC,100,X0.%*", "G04%A10:REC,100,X0.%\t\tInvalid Aperture Definition\t\t\t@@29\n"},
      {"G04%FILE=\"x\";%*G04%PAR.%*G04%EOP.%*", ""},
  };
  for (auto [text, log] : cases) {
    // Leaves each row with its own complaint alone.
    target.log.clear();
    Read(text);
    EXPECT_EQ(target.log, log) << text;
  }
}

class Fire9000Files : public Fire9000 {
 protected:
  std::string Write(const std::string& name, const std::string& text) {
    std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  void ReadFile(const std::string& path) {
    FileCharSource src;
    ASSERT_TRUE(src.Open(path));
    reader.SetSource(&src);
    reader.BeginFile();
    reader.SetCurrentPath(path);
    reader.ReadBlocks();
    // src is destroyed on return, so the reader must not keep pointing at it.
    reader.SetSource(nullptr);
  }
};

TEST_F(Fire9000Files, ContinuationFile) {
  std::string part2 = Write("f9k_part2.gbr", "X5Y5D03*M02*");
  // M02 switches to the named file instead of ending the job, and the flash at 9,9 behind it is
  // never read.
  ReadFile(Write("f9k_part1.gbr", "G04%NEXT==\"" + part2 + "\";%*X1Y1D03*M02*X9Y9D03*"));
  ASSERT_EQ(target.made.size(), 2u);
  EXPECT_EQ(target.made[1].v[0].x, 5);
  // A quoted "-" clears the continuation.
  target.made.clear();
  ReadFile(Write("f9k_part1.gbr", "G04%NEXT==\"" + part2 + "\";%*G04%NEXT==\"-\";%*X1Y1D03*M02*"));
  EXPECT_EQ(target.made.size(), 1u);
  std::remove(part2.c_str());
}

TEST_F(Fire9000Files, ContinuationChainsEnd) {
  // Two files naming each other, and one naming itself: each is read once.
  std::string a = ::testing::TempDir() + "f9k_a.gbr", b = ::testing::TempDir() + "f9k_b.gbr";
  // The chain goes from a to b, whose M02 names a again; a has been read, so the reading ends with
  // one flash from each.
  Write("f9k_a.gbr", "G04%NEXT==\"" + b + "\";%*X1Y1D03*M02*");
  Write("f9k_b.gbr", "G04%NEXT==\"" + a + "\";%*X2Y2D03*M02*");
  gerbertest::RecordingTarget& t = target;
  FileCharSource src;
  ASSERT_TRUE(src.Open(a));
  reader.SetSource(&src);
  reader.BeginFile();
  reader.SetCurrentPath(a);
  reader.ReadBlocks();
  EXPECT_EQ(t.made.size(), 2u);
  // A file naming itself ends at its own M02.
  std::string c = Write("f9k_c.gbr", "G04%NEXT==\"" + ::testing::TempDir() + "f9k_c.gbr\";%*X3Y3D03*M02*");
  // The recorded objects pile up across readings, so the count starts afresh.
  t.made.clear();
  ReadFile(c);
  EXPECT_EQ(t.made.size(), 1u);
  std::remove(c.c_str());
  std::remove(a.c_str());
  std::remove(b.c_str());
}

}  // namespace
