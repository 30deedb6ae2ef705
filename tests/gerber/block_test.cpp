// Block parser tests: coordinates, codes, arcs, regions and their complaints.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string_view>
#include <unistd.h>

#include "gerber/reader/blocks.h"
#include "gerber/reader/charsource.h"
#include "tests/gerber/reader_fixture.h"

using namespace vorplex;
using gerbertest::Made;

namespace {

class BlockParser : public gerbertest::ReaderTest {
 protected:
  void SetUp() override {
    target.format.m_nLead = 2;
    target.format.m_nTrail = 4;
  }
  void ExpectPath(const Made& m, std::vector<std::pair<double, double>> pts) {
    ASSERT_FALSE(m.flash);
    ASSERT_EQ(m.v.size(), pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
      EXPECT_NEAR(m.v[i].x, pts[i].first, 1e-9) << i;
      EXPECT_NEAR(m.v[i].y, pts[i].second, 1e-9) << i;
    }
  }
};

TEST_F(BlockParser, LeadingSuppressionReusesTheMissingAxis) {
  Read("X15000Y-2500D02*X25000D01*");
  ASSERT_EQ(target.made.size(), 1u);
  ExpectPath(target.made[0], {{15000, -2500}, {25000, -2500}});
  EXPECT_EQ(target.log, "");
}

TEST_F(BlockParser, TrailingSuppressionScalesByTextLength) {
  target.format.m_nZero = 1;
  Read("X015Y-0025D02*X025D01*");
  ASSERT_EQ(target.made.size(), 1u);
  ExpectPath(target.made[0], {{15000, -2500}, {25000, -2500}});
}

TEST_F(BlockParser, IncrementalAccumulates) {
  Read("G91*X100Y100D02*X100D01*");
  ASSERT_EQ(target.made.size(), 1u);
  ExpectPath(target.made[0], {{100, 100}, {200, 100}});
  EXPECT_EQ(target.format.m_nType, 1);
}

TEST_F(BlockParser, LeadingD01IsRewritten) {
  Read("X0Y0D02*D01X100Y200*");
  ASSERT_EQ(target.made.size(), 1u);
  ExpectPath(target.made[0], {{0, 0}, {100, 200}});
}

struct LogCase {
  const char* text;
  const char* log;
};

class BlockLog : public BlockParser, public ::testing::WithParamInterface<LogCase> {};

TEST_P(BlockLog, Logs) {
  Read(GetParam().text);
  EXPECT_EQ(target.log, GetParam().log);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, BlockLog,
    ::testing::Values(
        LogCase{"G54D7*", "Invalid G54 Tool (Less than 10) - Substituting with D10\t\t\t\t@@37\n"},
        LogCase{"D5*", "Invalid G54 Tool (Less than 10) - Substituting with D10\t\t\t\t@@37\n"},
        LogCase{"G54D1000*", "Invalid G54 Tool (Greater than 999) - Substituting with D10\t\t\t\t@@37\n"},
        LogCase{"G54*", "G54\t\tInvalid DCode\t\t\t@@39\n"},
        LogCase{"G00X100Y100*", "G00X100Y100\t\tInvalid GCode\t\t\t@@40\n"},
        LogCase{"G99*", "G99\t\tInvalid GCode\t\t\t@@40\n"},
        LogCase{"GX1*", "GX1\t\tInvalid GCode\t\t\t@@38\n"},
        LogCase{"DX1*", "DX1\t\tInvalid DCode\t\t\t@@36\n"},
        LogCase{"N10X100*", "N10X100\t\tInvalid Gerber Block\t\t\t@@37\n"},
        LogCase{"I100J100*", "I100J100\t\tInvalid Gerber Block\t\t\t@@37\n"},
        LogCase{"X0Y0D02*G75*G03X100Y0I0J0D01*", "G03X100Y0I0J0D01\t\tInvalid 0-Radius Arc\t\t\t@@42\n"},
        // Cleaning drops blanks, control characters and high codes.
        LogCase{"G 9\t9\r\n\x90*", "G99\t\tInvalid GCode\t\t\t@@40\n"},
        LogCase{"G04 a comment*M00*D0*D1000*G01*", ""},
        // A comment whose text begins with digits is still a comment.
        LogCase{"G04 10-sided polygon*G4 2 more*G04*", ""},
        LogCase{"G0410*", "G0410\t\tInvalid GCode\t\t\t@@40\n"}));

TEST_F(BlockParser, SelectsApertureAndWidth) {
  target.apertures[1] = {"Round", "", 105, 105};
  target.apertures[2] = {"Poex", "", 100, 100};
  Read("G54D11*X0Y0D02*X1D01*");
  EXPECT_EQ(target.aperture, 1);
  EXPECT_EQ(target.width, 10);
  Read("D12*");
  EXPECT_EQ(target.width, 0);
  Read("G54D7*");
  EXPECT_EQ(target.aperture, 0);
}

TEST_F(BlockParser, G00MovesNothing) {
  Read("G00X100Y100*X200Y100D01*");
  ASSERT_EQ(target.made.size(), 1u);
  ExpectPath(target.made[0], {{0, 0}, {200, 100}});
}

TEST_F(BlockParser, G01ParsesTheRest) {
  Read("G01X100Y100*X200Y100D01*");
  ASSERT_EQ(target.made.size(), 1u);
  ExpectPath(target.made[0], {{100, 100}, {200, 100}});
}

TEST_F(BlockParser, RegionContoursAndApertureRestore) {
  target.apertures[1] = {"Round", "", 100, 100};
  Read("G54D11*G36*X0Y0D02*X100Y0D01*X100Y100D01*X0Y0D01*X500Y500D02*X600Y500D01*X600Y600D01*"
       "X500Y500D01*G37*X0Y0D02*X10Y0D01*");
  ASSERT_EQ(target.made.size(), 3u);
  EXPECT_EQ(target.made[0].slot, target.made[1].slot);
  EXPECT_GE(target.made[0].slot, 490);
  EXPECT_EQ(target.apertures[target.made[0].slot].shape, "Poex");
  EXPECT_EQ(target.made[0].v.size(), 4u);
  EXPECT_EQ(target.made[1].v.size(), 4u);
  EXPECT_EQ(target.made[2].slot, 1);
  EXPECT_EQ(target.width, 10);
}

TEST_F(BlockParser, ArcsFullCircleMode) {
  Read("G75*X100Y0D02*G03X0Y100I-100J0D01*");
  ASSERT_EQ(target.arcs, 1);
  const std::vector<double> expect = {100, 0, 0, 100, 0, 0, 3};
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(target.lastArc[i], expect[i], 1e-9) << i;
}

TEST_F(BlockParser, ArcsSingleQuadrantSigns) {
  Read("G74*X100Y0D02*G03X0Y100I100J0D01*");
  ASSERT_EQ(target.arcs, 1);
  EXPECT_NEAR(target.lastArc[4], 0, 1e-9);
  EXPECT_NEAR(target.lastArc[5], 0, 1e-9);
  // Clockwise from (0, 100) to (100, 0) about (0, 0): chord direction from
  // the end to the start is 135 degrees.
  Read("G74*X0Y100D02*G02X100Y0I0J100D01*");
  EXPECT_NEAR(target.lastArc[4], 0, 1e-9);
  EXPECT_NEAR(target.lastArc[5], 0, 1e-9);
  EXPECT_EQ(target.lastArc[6], 2);
  // Counter-clockwise from (0, -100) to (100, 0) about (0, 0) (chord at 45
  // degrees): I turns negative... of the start: centre = S + (0, 100).
  Read("G74*X0Y-100D02*G03X100Y0I0J100D01*");
  EXPECT_NEAR(target.lastArc[4], 0, 1e-9);
  EXPECT_NEAR(target.lastArc[5], 0, 1e-9);
}

// Single-quadrant arcs that cross an axis: the chord's direction alone
// would put the centre off the arc; the centre equally far from both ends
// with at most a quarter turn is taken.  With no such centre, or more than
// one, the chord's rule stands.
struct QuadrantCase {
  const char* blocks;
  double cx, cy;
};

class SingleQuadrantCentres : public BlockParser, public ::testing::WithParamInterface<QuadrantCase> {};

TEST_P(SingleQuadrantCentres, CentreOnTheArc) {
  Read(GetParam().blocks);
  ASSERT_EQ(target.arcs, 1) << GetParam().blocks;
  EXPECT_NEAR(target.lastArc[4], GetParam().cx, 1e-9) << GetParam().blocks;
  EXPECT_NEAR(target.lastArc[5], GetParam().cy, 1e-9) << GetParam().blocks;
  EXPECT_EQ(target.log, "");
}

INSTANTIATE_TEST_SUITE_P(
    Arcs, SingleQuadrantCentres,
    ::testing::Values(
        // 45 to 135 degrees counter-clockwise (the chord rule: (1414, 0)).
        QuadrantCase{"G74*X707Y707D02*G03X-707Y707I707J707D01*", 0, 0},
        // The same arc clockwise.
        QuadrantCase{"G74*X-707Y707D02*G02X707Y707I707J707D01*", 0, 0},
        // Across -Y (225 to 315 degrees) and across +X (315 to 45 degrees).
        QuadrantCase{"G74*X-707Y-707D02*G03X707Y-707I707J707D01*", 0, 0},
        QuadrantCase{"G74*X707Y-707D02*G03X707Y707I707J707D01*", 0, 0},
        // Off by the rounding of the last digit: still the centre at (0, 0).
        QuadrantCase{"G74*X707Y707D02*G03X-707Y708I707J707D01*", 0, 0},
        // A flat arc over the top of a centre below it, and one over the
        // top of the centre at the origin.
        QuadrantCase{"G74*X-2500Y0D02*G02X2500Y0I2500J4000D01*", 0, -4000},
        QuadrantCase{"G74*X2500Y4000D02*G03X-2500Y4000I2500J4000D01*", 0, 0},
        // No centre fits: the chord's rule (chord at 0 degrees: I negative).
        QuadrantCase{"G74*X0Y0D02*G03X1000Y0I50J50D01*", -50, 50}));

TEST_F(BlockParser, ZeroRadiusArcWithD03Flashes) {
  Read("X0Y0D02*G75*G03X100Y50I0J0D03*");
  auto f = Flashes();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].v[0].x, 100);
  EXPECT_EQ(f[0].v[0].y, 50);
  EXPECT_EQ(target.log, "");
}

TEST_F(BlockParser, ArcWithD02OnlyMoves) {
  Read("X100Y0D02*G75*G03X0Y100I-100J0D02*X0Y200D01*");
  EXPECT_EQ(target.arcs, 0);
  ASSERT_EQ(target.made.size(), 1u);
  ExpectPath(target.made[0], {{0, 100}, {0, 200}});
}

TEST_F(BlockParser, FlashPendingUntilDraw) {
  Read("G55*X100Y100*X200Y200*X300Y300D01*X400Y400*");
  auto f = Flashes();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].v[0].x, 100);
  EXPECT_EQ(f[1].v[0].x, 200);
  auto p = Paths();
  ASSERT_EQ(p.size(), 1u);
  ExpectPath(p[0], {{200, 200}, {300, 300}, {400, 400}});
}

TEST_F(BlockParser, FlashAndModalDraw) {
  Read("X10Y10D03*X20Y10D01*X30Y10*X40Y10D02*X50Y10D03*");
  auto f = Flashes();
  ASSERT_EQ(f.size(), 2u);
  auto p = Paths();
  ASSERT_EQ(p.size(), 1u);
  ExpectPath(p[0], {{10, 10}, {20, 10}, {30, 10}});
}

TEST_F(BlockParser, LongPathIsSplit) {
  std::string text = "X0Y0D02*";
  for (int i = 1; i <= 16500; ++i) text += "X" + std::to_string(i) + "D01*";
  Read(text);
  auto p = Paths();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].v.size() + p[1].v.size(), 16502u);
  EXPECT_EQ(p[1].v.front().x, p[0].v.back().x);
  EXPECT_EQ(p[1].v.back().x, 16500);
  EXPECT_EQ(target.log, "A Boundary Exceeds 16,000 Sides - (Created 2 Boundaries)\t\t\t\t\t@@41\n");
}

TEST_F(BlockParser, RegionIsNeverSplit) {
  // 40,000 straight vertices in a region: one polygon, no complaint.
  std::string text = "G36*X0Y0D02*";
  for (int i = 1; i <= 20000; ++i) text += "X" + std::to_string(i) + "Y" + std::to_string(i % 2) + "D01*";
  for (int i = 20000; i >= 1; --i) text += "X" + std::to_string(i) + "Y-1000D01*";
  text += "X0Y0D01*G37*";
  Read(text);
  auto p = Paths();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].v.size(), 40002u);
  EXPECT_EQ(p[0].v.back().x, 0);
  EXPECT_EQ(p[0].v[20000].x, 20000);
  EXPECT_EQ(target.log, "");
  EXPECT_GT(target.reserves, 0);
  // Arcs past the standard buffer: 600 half circles (about 45 points each).
  target.made.clear();
  text = "G75*G36*X0Y0D02*";
  for (int i = 1; i <= 600; ++i) text += "G03X" + std::to_string(i * 200) + "Y0I100J0D01*";
  text += "X120000Y-500D01*X0Y-500D01*X0Y0D01*G37*";
  Read(text);
  p = Paths();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_GT(p[0].v.size(), 16000u);
  EXPECT_EQ(p[0].v.back().x, 0);
  EXPECT_EQ(target.log, "");
  // A buffer that cannot grow splits the region as before.
  target.made.clear();
  target.maxPending = 16000;
  text = "G36*X0Y0D02*";
  for (int i = 1; i <= 16500; ++i) text += "X" + std::to_string(i) + "D01*";
  text += "G37*";
  Read(text);
  EXPECT_EQ(Paths().size(), 2u);
  EXPECT_EQ(target.log, "A Boundary Exceeds 16,000 Sides - (Created 2 Boundaries)\t\t\t\t\t@@41\n");
}

TEST_F(BlockParser, ArcsStayWithinTheBuffer) {
  // Arcs appended to a long path split it before they would overflow.
  std::string text = "G75*X0Y0D02*";
  for (int i = 1; i <= 15900; ++i) text += "X" + std::to_string(i) + "D01*";
  text += "G03X15900Y0I-100J0D01*";
  Read(text);
  EXPECT_NE(target.log.find("@@41"), std::string::npos);
  for (const Made& m : target.made) EXPECT_LE(m.v.size(), 15991u);
  EXPECT_EQ(target.arcs, 1);
  // An arc step so small that one arc cannot fit is drawn straight.
  target.log.clear();
  target.arcStep = 1e-7;
  Read("G75*X100Y0D02*G03X0Y100I-100J0D01*");
  EXPECT_EQ(target.log, "A Boundary Exceeds 16,000 Sides - Skipped\t\t\t\t\t@@41\n");
  ASSERT_EQ(target.made.size() >= 1, true);
  ExpectPath(target.made.back(), {{100, 0}, {0, 100}});
}

TEST_F(BlockParser, ParametersIgnoredWithoutDetection) {
  target.autoDetect = false;
  target.gerberFormat = 0;
  Read("%FSLAX35Y35*%X100Y100D03*");
  EXPECT_EQ(target.log, "");
  EXPECT_EQ(target.format.m_nTrail, 4);
  EXPECT_EQ(target.gerberFormat, 0);
}

TEST_F(BlockParser, M02EndsTheFile) {
  Read("X1Y1D03*M02*X2Y2D03*");
  EXPECT_EQ(target.made.size(), 1u);
  EXPECT_EQ(state.m_bStop, 1);
}

TEST_F(BlockParser, UnitsAndModes) {
  Read("G71*G91*");
  EXPECT_EQ(target.format.m_nUnits, 1);
  EXPECT_EQ(target.format.m_nType, 1);
  Read("G70*G90*");
  EXPECT_EQ(target.format.m_nUnits, 0);
  EXPECT_EQ(target.format.m_nType, 0);
}

TEST_F(BlockParser, HugeCoordinatesAreHeldInRange) {
  Read(std::string("X") + std::string(90, '9') + "Y-" + std::string(90, '9') + "D03*");
  ASSERT_EQ(target.made.size(), 1u);
  EXPECT_TRUE(std::isfinite(target.made[0].v[0].x));
  EXPECT_LE(std::fabs(target.made[0].v[0].x * 0.1), 1e9 + 1);
}

// Block splitting.
struct SplitCase {
  std::string text;
  bool newline;
  std::vector<std::string> blocks;  // blocks handed on
};

std::vector<std::string> Split(const std::string& text, bool newline) {
  StringCharSource src(text);
  GerberReadState st;
  std::vector<std::string> out;
  for (int i = 0; i < 1000; ++i) {
    int r = ReadNextBlock(src, '*', newline ? '\n' : 0, st);
    if (r < 0) break;
    if (r == 1) out.push_back(st.m_szBlock);
  }
  return out;
}

TEST(BlockSplit, Cases) {
  const std::string b199(199, 'X'), b200(200, 'X');
  const SplitCase cases[] = {
      {"G01*X1*", false, {"G01", "X1"}},
      {"*M*G01*", false, {"G01"}},
      {b199 + "*G01*", false, {b199, "G01"}},
      // 200 characters: dropped with the character after it.
      {b200 + "*G01*", false, {"G01"}},
      {b200 + "AG01*", false, {"G01"}},
      {std::string("X1\nY1*"), true, {"X1", "Y1"}},
      {std::string("X1\nY1*"), false, {"X1\nY1"}},
      {std::string("X1\0Y1*", 6), false, {"X1", "Y1"}},
      {std::string("X1*\xFFX2*"), false, {"X1"}},
      {std::string("X1*X2"), false, {"X1", "X2"}},
  };
  for (const SplitCase& c : cases) EXPECT_EQ(Split(c.text, c.newline), c.blocks) << c.text;
}

// The blocks of a text as the splitting rule states them, over the whole
// text at once: '*' before a block is skipped, a block ends at '*' or the
// second terminator, 2 to 199 characters are handed on, 200 and more are
// dropped with the character after them, 0xFF ends the text.
std::vector<std::string> RuleSplit(const std::string& text, char second) {
  auto at = [&](size_t k) {
    return k < text.size() && static_cast<unsigned char>(text[k]) != 0xFF ? static_cast<unsigned char>(text[k]) : -1;
  };
  std::vector<std::string> out;
  size_t i = 0;
  for (;;) {
    while (at(i) == '*') ++i;
    if (at(i) < 0) break;
    std::string block(1, static_cast<char>(at(i++)));
    bool tooLong = false;
    for (;;) {
      if (block.size() >= 200) {
        if (at(i) >= 0) ++i;  // lost
        tooLong = true;
        break;
      }
      const int c = at(i);
      if (c < 0) break;
      ++i;
      if (c == '*' || c == static_cast<unsigned char>(second)) break;
      block += static_cast<char>(c);
    }
    if (!tooLong && block.size() >= 2) out.push_back(block);
  }
  return out;
}

// A file far larger than the reader's buffer: blocks of every length cross
// the refills, and the end mark lies beyond several of them.
TEST(BlockSplit, FileAcrossBuffers) {
  std::string text;
  for (int i = 0; text.size() < 900000; ++i) {
    const int len = 1 + (i * 37) % 230;
    for (int k = 0; k < len; ++k) text += static_cast<char>('A' + (i + k) % 26);
    text += (i % 5 == 0) ? "\n" : "*";
  }
  const std::string tail = "X9*\xFFX8*";
  const std::string path = testing::TempDir() + "vorplex-blocks-" + std::to_string(getpid()) + ".gbr";
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), f), text.size());
    std::fputs(tail.c_str(), f);
    ASSERT_EQ(std::fclose(f), 0);
  }
  for (const bool newline : {false, true}) {
    FileCharSource src;
    ASSERT_TRUE(src.Open(path));
    GerberReadState st;
    std::vector<std::string> got;
    for (int r; (r = ReadNextBlock(src, '*', newline ? '\n' : 0, st)) >= 0;)
      if (r == 1) got.push_back(st.m_szBlock);
    const std::vector<std::string> want = RuleSplit(text + tail, newline ? '\n' : 0);
    ASSERT_GT(want.size(), 4000u);
    EXPECT_TRUE(want.back().ends_with("X9")) << want.back();  // nothing after the end mark
    EXPECT_EQ(got, want) << newline;
  }
  std::remove(path.c_str());
}

// Get, Unget, Ahead and Skip agree on a file across its refills.
TEST(BlockSplit, SourceStepsAcrossBuffers) {
  std::string text;
  for (int i = 0; i < 700000; ++i) text += static_cast<char>('0' + i % 10);
  const std::string path = testing::TempDir() + "vorplex-source-" + std::to_string(getpid()) + ".txt";
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), f), text.size());
    ASSERT_EQ(std::fclose(f), 0);
  }
  FileCharSource src;
  ASSERT_TRUE(src.Open(path));
  size_t at = 0;
  while (at < text.size()) {
    const std::string_view ahead = src.Ahead(1000);
    if (ahead.empty()) {
      const int c = src.Get();
      ASSERT_EQ(c, text[at]) << at;
      src.Unget();
      ASSERT_EQ(src.Get(), text[at]) << at;
      ++at;
      continue;
    }
    ASSERT_EQ(ahead, std::string_view(text).substr(at, ahead.size())) << at;
    src.Skip(ahead.size());
    at += ahead.size();
    src.Unget();  // back by one character, once
    src.Unget();
    ASSERT_EQ(src.Get(), text[at - 1]) << at;
  }
  EXPECT_EQ(src.Get(), -1);
  src.Rewind();
  EXPECT_EQ(src.Get(), '0');
  std::remove(path.c_str());
}

TEST(AutoScale, Steps) {
  EXPECT_EQ(AutoScaleStep(400, 300, 27.5), 2);
  EXPECT_EQ(AutoScaleStep(400, 20, 27.5), 0);
  EXPECT_EQ(AutoScaleStep(30, 30, 27.5), 1);
  EXPECT_EQ(AutoScaleStep(5000, 5000, 27.5), 3);
  EXPECT_EQ(AutoScaleStep(27.5, 27.5, 27.5), 0);
  EXPECT_EQ(AutoScaleStep(0, 0, 27.5), 0);
  EXPECT_EQ(AutoScaleStep(1e9, 1e9, 27.5), 0);
}

}  // namespace

namespace {

// The common coordinate blocks are read straight from the file's window;
// every other block goes the general way.  A blank before a block makes it
// take the general way, and changes nothing else: so each random file must
// read exactly as it does with a blank before every block.
class CoordinateBlockTest : public gerbertest::ReaderTest {
 protected:
  struct Outcome {
    std::vector<Made> made;
    std::string log, lastX, lastY;
  };
  Outcome ReadWith(const std::vector<std::string>& blocks, const std::vector<std::string>& ends, bool blanks,
                   const NumberFormat& format, bool newline) {
    target = gerbertest::RecordingTarget();
    target.format = format;
    target.newline = newline;
    state = GerberReadState();
    std::string text;
    for (size_t i = 0; i < blocks.size(); ++i) text += (blanks ? " " : "") + blocks[i] + ends[i];
    Read(text);
    return {target.made, target.log, state.m_szLastX, state.m_szLastY};
  }
};

bool SameDouble(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }

TEST_F(CoordinateBlockTest, RandomFilesReadAsTheyDoTheGeneralWay) {
  std::mt19937 rng(29);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  auto number = [&]() {
    static const char* const kOdd[] = {"-0", "0", "+12", "12-3", "-", "1.5", "1234567890123456", "123456789012345",
                                       "-000", "99999999"};
    if (pick(6) == 0) return std::string(kOdd[pick(10)]);
    std::string s = pick(3) == 0 ? "-" : "";
    const int digits = 1 + pick(9);
    for (int i = 0; i < digits; ++i) s += static_cast<char>('0' + pick(10));
    return s;
  };
  auto block = [&]() -> std::string {
    static const char* const kD[] = {"D01", "D02", "D03", "D1", "D2", "D3", "D001", "D010", "D04", "", "D"};
    static const char* const kOther[] = {"G54D11", "G54D10", "G01X5Y5D01", "D01X7Y8", "X1Y2I3J4D01", "Y1X2D01",
                                         "G04 X1Y1D01", "M00", "\tX1Y1D01", "X1Y1D01 ", "G54D5", "G54D1000",
                                         "G54D0012", "G54D999", "G54D12X1Y1D01", "G54D", "G54D1234567890", "G54X11",
                                         "G54D13", "G55D11"};
    if (pick(6) == 0) return kOther[pick(20)];
    std::string b;
    const int axes = pick(4);  // 0 both, 1 X, 2 Y, 3 both
    if (axes != 2) b += "X" + number();
    if (axes != 1) b += "Y" + number();
    return b + kD[pick(11)];
  };
  static const char* const kEnds[] = {"*", "*\n", "*\r\n", "**\n", "*\n\n\n\n\n", "\n", "*\r"};
  long blocksRead = 0;
  for (int round = 0; round < 400; ++round) {
    NumberFormat f;
    f.m_nLead = 2 + pick(2);
    f.m_nTrail = 3 + pick(3);
    f.m_nZero = pick(3);
    f.m_nType = pick(4) == 0 ? 1 : 0;
    const bool newline = pick(3) == 0;
    std::vector<std::string> blocks(static_cast<size_t>(1 + pick(60))), ends(blocks.size());
    blocks[0] = "G54D10";
    for (size_t i = 1; i < blocks.size(); ++i) blocks[i] = block();
    for (std::string& e : ends) e = kEnds[pick(7)];
    const Outcome fast = ReadWith(blocks, ends, false, f, newline);
    const Outcome general = ReadWith(blocks, ends, true, f, newline);
    blocksRead += static_cast<long>(blocks.size());
    ASSERT_EQ(fast.made.size(), general.made.size()) << round;
    for (size_t i = 0; i < fast.made.size(); ++i) {
      const Made &a = fast.made[i], &b = general.made[i];
      EXPECT_EQ(a.flash, b.flash) << round << " " << i;
      EXPECT_EQ(a.slot, b.slot) << round << " " << i;
      ASSERT_EQ(a.v.size(), b.v.size()) << round << " " << i;
      for (size_t k = 0; k < a.v.size(); ++k) {
        EXPECT_TRUE(SameDouble(a.v[k].x, b.v[k].x)) << round << " " << i << " " << a.v[k].x << " " << b.v[k].x;
        EXPECT_TRUE(SameDouble(a.v[k].y, b.v[k].y)) << round << " " << i << " " << a.v[k].y << " " << b.v[k].y;
        EXPECT_TRUE(SameDouble(a.v[k].bulge, b.v[k].bulge)) << round << " " << i;
        EXPECT_EQ(a.v[k].arcFlag, b.v[k].arcFlag) << round << " " << i;
      }
    }
    EXPECT_EQ(fast.log, general.log) << round;
    EXPECT_EQ(fast.lastX, general.lastX) << round;
    EXPECT_EQ(fast.lastY, general.lastY) << round;
  }
  EXPECT_GT(blocksRead, 10000);
}

}  // namespace
