// The Excellon reader on small files: units and zero suppression, NC
// numbers, tools and substitutions, rout paths, routed and drilled circles,
// slots, arcs, drill text, step and repeat, long lines and the complaints.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "nc/excellon.h"
#include "nc/ncobjects.h"
#include "document/beam.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "tests/nc/fixture.h"

namespace nctest {
namespace {

using namespace vorplex;

// Feeds small texts to the reader and checks the objects, the tool table and the import log. Reads
// within one test share the document, so objects and tools pile up unless ClearObjects is called
// in between.
class ExcellonTest : public NcDocTest {
 protected:
  void Format(int lead, int trail, int zero, int units = 0) { SetFormat(lead, trail, zero, units); }
  // The origin is zeroed first, so expected positions are the file's own coordinates in
  // micro-inches. The text goes to layer 1 under the name t.drl.
  void Read(const std::string& text, double defaultSize = 0.032) {
    doc_->m_dOriginX = doc_->m_dOriginY = 0.0;
    ReadExcellonBytes(*doc_, text, "t.drl", defaultSize, 1, 1);
  }
  const std::string& Log() const { return doc_->m_strImportErrorLog; }
  // Looks for a substring anywhere in the log, so tests where order or completeness matters
  // compare Log() as a whole.
  bool Logged(const std::string& line) const { return Log().find(line) != std::string::npos; }
};

TEST_F(ExcellonTest, LeadingAndTrailingZeroLinesSetTheZeroRule) {
  Format(2, 4, 0);
  // The same digits are read twice under opposite rules. With LZ, 0125 is completed to 012500, or
  // 1.25 in at 2.4; with TZ it is plain 125 counts, 0.0125 in. The format starts with rule 0, so
  // the first hit shows that the LZ line took effect.
  Read("INCH,LZ\nX0125Y025\nINCH,TZ\nX0125Y025\n");
  auto hits = WithCode(NcDrillHit);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_DOUBLE_EQ(hits[0]->m_dX, 1250000.0);  // 1.25 in: the digits completed on the right to 6
  EXPECT_DOUBLE_EQ(hits[0]->m_dY, 2500000.0);
  EXPECT_DOUBLE_EQ(hits[1]->m_dX, 12500.0);  // 0.0125 in
  EXPECT_DOUBLE_EQ(hits[1]->m_dY, 2500.0);
  EXPECT_EQ(hits[0]->m_nVertices, 0);
  EXPECT_EQ(doc_->m_astrLayerName[1], "t.drl");
  EXPECT_EQ(doc_->m_astrLayerType[1], "Drill Top");
  // Just the file heading: unit lines are accepted without an entry.
  EXPECT_EQ(Log(), "\nDrill/Rout File: t.drl\n");
}

// The result is in micro-inches. A sign does not count as a digit: under rule 1, -0125 is
// completed to -012500 and gives -1250000.
TEST_F(ExcellonTest, NcNumbersFollowTheZeroRule) {
  struct Case {
    int zero;
    const char* text;
    int expected;
  };
  const Case cases[] = {
      {1, "0125", 1250000}, {1, "-0125", -1250000}, {0, "0125", 12500}, {1, "0", 0}, {0, "0", 0}, {1, "", 0},
  };
  for (const Case& c : cases) {
    Format(2, 4, c.zero);
    EXPECT_EQ(ParseNcNumber(*doc_, c.text), c.expected) << c.text << " zero " << c.zero;
  }
}

// The extra field after TZ makes the first line no match, so the units stay at inch. METRIC,LZ
// sets the units and the zero rule together, while a bare INCH sets the units and leaves the rule
// as the line before it had set it.
TEST_F(ExcellonTest, OnlyTheExactUnitLinesChangeTheUnits) {
  Format(2, 4, 0);
  Read("METRIC,TZ,000.000\n");
  EXPECT_EQ(doc_->m_nUnits, 0);
  Read("METRIC,LZ\n");
  EXPECT_EQ(doc_->m_nUnits, 1);
  EXPECT_EQ(doc_->m_nZeroSuppression, 1);
  Read("INCH\n");
  EXPECT_EQ(doc_->m_nUnits, 0);
  EXPECT_EQ(doc_->m_nZeroSuppression, 1);
}

// Commands are case-sensitive, and tool numbers outside 1 to 99 are refused, as is a T without a
// number. DETECT,ON, M48 and % pass without an entry. None of the lines stops the read.
TEST_F(ExcellonTest, UnknownLinesAndBadToolsAreLogged) {
  Format(2, 4, 0);
  Read("t01\nT0\nT100\nT\n;comment\nR5\nDETECT,ON\nM48\n%\n");
  EXPECT_EQ(Log(),
            "\nDrill/Rout File: t.drl\n"
            "t01\t\tNon-Essential/Unrecognized Code - SKIPPED\t\t\t@@3\n"
            "T0\t\tInvalid Tool Code\t\t\t@@3\n"
            "T100\t\tInvalid Tool Code\t\t\t@@3\n"
            "T\t\tInvalid Tool Code\t\t\t@@3\n"
            ";comment\t\tNon-Essential/Unrecognized Code - SKIPPED\t\t\t@@3\n"
            "R5\t\tNon-Essential/Unrecognized Code - SKIPPED\t\t\t@@3\n");
  EXPECT_TRUE(Objects().empty());
}

TEST_F(ExcellonTest, ToolsAreDefinedFromD500AndRedefinitionsSubstituted) {
  Format(2, 4, 0);
  // Each line for T01 is compared with what tool 1 holds in the table. A new diameter moves it to
  // tool 2 and D501; the old diameter with a feed of 200 still differs, so it moves on to tool 3
  // and D502. The fourth line matches tool 1 again, but T01 goes on meaning tool 3.
  Read("T01C0.035\nX0Y0\nT01C0.040\nX1000Y0\nT01C0.035F200\nX2000Y0\nT01C0.035\nX3000Y0\n");
  EXPECT_EQ(doc_->m_astrApertureShape[490], "Round");
  // Slot 490 is D500. Sizes are tenths of a mil, so 0.035 in is 350.
  EXPECT_DOUBLE_EQ(doc_->m_pApertureSize[490].x, 350.0);
  EXPECT_EQ(Tool(1).m_nDcode, 500);
  EXPECT_DOUBLE_EQ(Tool(1).m_dSize, 350.0);
  EXPECT_DOUBLE_EQ(Tool(1).m_dTab, 350.0);
  EXPECT_EQ(Tool(2).m_nDcode, 501);
  EXPECT_DOUBLE_EQ(Tool(2).m_dSize, 400.0);
  EXPECT_EQ(Tool(3).m_nDcode, 502);
  EXPECT_DOUBLE_EQ(Tool(3).m_dFeed, 200.0);
  EXPECT_TRUE(Logged("Tool #1 is Already Defined, Substitute with Tool#2\t\t\t@@3\n"));
  EXPECT_TRUE(Logged("Tool #1 is Already Defined, Substitute with Tool#3\t\t\t@@3\n"));
  auto hits = WithCode(NcDrillHit);
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0]->m_nDcode, 500);
  EXPECT_EQ(hits[1]->m_nDcode, 501);
  EXPECT_EQ(hits[2]->m_nDcode, 502);
  // The table's own values again: no substitution, but the map stays.
  EXPECT_EQ(hits[3]->m_nDcode, 502);
  EXPECT_EQ(Tool(4).m_nDcode, 0);
  // The last diameter read, 0.035 in, here in whole mils.
  EXPECT_EQ(doc_->m_nImportWidth, 35);
}

// The default is given in inches and stored as 320. The tool gets the first aperture from D500 on,
// so its own number, 3, plays no part in the D-code.
TEST_F(ExcellonTest, AToolWithoutDiameterTakesTheDefaultSize) {
  Format(2, 4, 0);
  Read("T03\nX0Y0\n", 0.032);
  EXPECT_TRUE(Logged("Tool #3 has undefined Diameter size, using 0.0320\t\t\t@@3\n"));
  EXPECT_EQ(Tool(3).m_nDcode, 500);
  EXPECT_DOUBLE_EQ(Tool(3).m_dSize, 320.0);
  ASSERT_EQ(WithCode(NcDrillHit).size(), 1u);
  EXPECT_EQ(WithCode(NcDrillHit)[0]->m_nDcode, 500);
}

TEST_F(ExcellonTest, AToolWithoutAFreeApertureStaysUndefined) {
  Format(2, 4, 0);
  // Every slot from D501 on taken; the first tool gets D500, the second none.
  for (int slot = 491; slot < kUsedApertureSlots; ++slot) doc_->SetAperture(slot, "Square", 100, 100, "");
  Read("T02C0.020\nT01C0.035\nX0Y0\n");
  EXPECT_EQ(Tool(2).m_nDcode, 500);
  EXPECT_EQ(Tool(1).m_nDcode, 0);
  EXPECT_TRUE(Logged("T01C0.035\t\tNo Free Aperture from D500 for Tool - Tool Left Undefined\t\t\t@@3\n"));
  // The lack of an aperture is the one complaint; the tool did state a diameter, so the message
  // about a missing one must not appear.
  EXPECT_FALSE(Logged("Tool #1 has undefined"));
  ASSERT_EQ(WithCode(NcDrillHit).size(), 1u);
  EXPECT_EQ(WithCode(NcDrillHit)[0]->m_nDcode, 500);  // the aperture in force
}

TEST_F(ExcellonTest, RoutPathsEndAtM16) {
  Format(2, 4, 0);
  // G00 sets the first vertex and each G01 adds one, so M16 stores a path of three. X1000 at 2.4
  // under rule 0 is 0.1 in, or 100000 micro-inches. G05 then lets the last X0Y0 count as a drill
  // hit.
  Read("T01C0.100\nG00X0Y0\nG01X1000Y0\nG01X1000Y1000\nM16\nG05\nX0Y0\n");
  auto all = Objects();
  ASSERT_EQ(all.size(), 2u);
  const COrvaneBeam* path = all[0];
  ASSERT_EQ(path->m_nVertices, 3);
  EXPECT_DOUBLE_EQ(path->m_pVertices[1].m_dX, 100000.0);
  EXPECT_DOUBLE_EQ(path->m_pVertices[2].m_dY, 100000.0);
  EXPECT_EQ(path->m_nNcCode, NcNone);
  EXPECT_TRUE(IsRoutPath(*path));
  EXPECT_EQ(all[1]->m_nNcCode, NcDrillHit);  // G05: drill mode again

  // A second G00 comes before any M16, and the text ends with that path open as well, so neither
  // is stored.
  Read("T01C0.100\nG00X0Y0\nG01X1000Y0\nG01X1000Y1000\nG00X5000Y5000\n");
  EXPECT_EQ(Objects().size(), 2u);  // nothing added: the open paths are lost
}

// A rout path carries its compensation in inches in m_dX: 0 when the tool has none. A missing
// value is logged, and the path is still stored.
TEST_F(ExcellonTest, CompensationComesFromTheTool) {
  Format(2, 4, 0);
  Read("G41\nG00X0Y0\nG01X1000Y0\nM16\n");
  EXPECT_TRUE(Logged("Missing Tool Compensation - Left\t\t\t@@3\n"));
  ASSERT_EQ(Objects().size(), 1u);
  EXPECT_EQ(Objects()[0]->m_dX, 0.0);

  Read("G42\n");
  EXPECT_TRUE(Logged("Missing Tool Compensation - Right\t\t\t@@3\n"));

  // CP list entry 2 given to tool 1 by the four-character token T0102.
  Read("CP,2,0.0150\nT0102C0.020\nG42\nG00X0Y0\nG01X1000Y0\nM16\n");
  EXPECT_DOUBLE_EQ(Tool(1).m_dComp, 150.0);
  // The path from the first read is still in the document, so the last object is the one meant.
  auto paths = Objects();
  ASSERT_FALSE(paths.empty());
  EXPECT_DOUBLE_EQ(paths.back()->m_dX, -0.015);
}

TEST_F(ExcellonTest, RoutedCircleStartsAtTheCentre) {
  Format(2, 4, 0);
  // At 2.4 under rule 0, A0250 is a radius of 0.025 in. The path leads from the centre at 500000
  // to the top at 525000 and goes round until it is back at the top.
  Read("CP,1,0.0100\nT0101C0.020\nG32X5000Y5000A0250\n");
  auto circles = WithCode(NcCircleG32);
  ASSERT_EQ(circles.size(), 1u);
  const COrvaneBeam* c = circles[0];
  ASSERT_GT(c->m_nVertices, 4);
  EXPECT_DOUBLE_EQ(c->m_pVertices[0].m_dX, 500000.0);
  EXPECT_DOUBLE_EQ(c->m_pVertices[0].m_dY, 500000.0);
  EXPECT_NEAR(c->m_pVertices[1].m_dX, 500000.0, 1e-6);
  EXPECT_NEAR(c->m_pVertices[1].m_dY, 525000.0, 1e-6);
  EXPECT_NEAR(c->m_pVertices[c->m_nVertices - 1].m_dY, 525000.0, 1e-6);
  // Clockwise from the top: the right side comes before the bottom.
  int right = -1, bottom = -1;
  for (int i = 0; i < c->m_nVertices; ++i) {
    if (right < 0 && c->m_pVertices[i].m_dX > 524000.0) right = i;
    if (bottom < 0 && c->m_pVertices[i].m_dY < 476000.0) bottom = i;
  }
  ASSERT_GE(right, 0);
  ASSERT_GE(bottom, 0);
  EXPECT_LT(right, bottom);
  EXPECT_DOUBLE_EQ(c->m_dX, 0.01);
  EXPECT_DOUBLE_EQ(c->m_dY, kRoutMark);

  // Without an A word there is no radius: the line is logged and no circle is added, so the count
  // stays at 1.
  Read("G32X5000Y5000\n");
  EXPECT_TRUE(Logged("G32X5000Y5000\t\tInvalid Radius for Routed Circle (Skipped)\t\t\t@@13\n"));
  EXPECT_EQ(WithCode(NcCircleG32).size(), 1u);
}

// An arc starts where the path stands, and no G00 has set a start here. The log shows the line
// without its G code, and the number at the end tells a G02 complaint from a G03 one.
TEST_F(ExcellonTest, ArcsNeedALeadPoint) {
  Format(2, 4, 0);
  Read("G02X2000Y0A1000\n");
  EXPECT_TRUE(Logged("X2000Y0A1000\t\tInvalid Arc Definition - No Lead Point Given\t\t\t@@21\n"));
  EXPECT_TRUE(Objects().empty());
  Read("G03X2000Y0A1000\n");
  EXPECT_TRUE(Logged("X2000Y0A1000\t\tInvalid Arc Definition - No Lead Point Given\t\t\t@@22\n"));
}

TEST_F(ExcellonTest, ArcByRadiusBendsToItsSide) {
  Format(2, 4, 0);
  // The ends are 0.2 in apart and the radius is 0.1 in, so each arc is a half circle and just its
  // direction decides whether it rises to 100000 or falls to -100000.
  Read("T01C0.010\nG00X0Y0\nG02X2000Y0A1000\nM16\nG00X0Y0\nG03X2000Y0A1000\nM16\n");
  auto paths = Objects();
  ASSERT_EQ(paths.size(), 2u);
  // Starting from 0 is sound because both paths begin at Y 0. The tolerance of 300 allows for
  // vertices that straddle the highest point.
  auto extremeY = [](const COrvaneBeam* b) {
    double lo = 0, hi = 0;
    for (int i = 0; i < b->m_nVertices; ++i) {
      lo = std::min(lo, b->m_pVertices[i].m_dY);
      hi = std::max(hi, b->m_pVertices[i].m_dY);
    }
    return std::make_pair(lo, hi);
  };
  // Clockwise from (0, 0) to (0.2, 0) about (0.1, 0) goes over the top.
  EXPECT_NEAR(extremeY(paths[0]).second, 100000.0, 300.0);
  EXPECT_NEAR(extremeY(paths[0]).first, 0.0, 1e-6);
  EXPECT_NEAR(extremeY(paths[1]).first, -100000.0, 300.0);
  EXPECT_NEAR(paths[0]->m_pVertices[paths[0]->m_nVertices - 1].m_dX, 200000.0, 1e-6);
}

struct CircleCase {
  int trail;
  const char* text;
  double rightX;   // micro-inches: the first vertex, centre + radius
  double centreX;
};

class DrilledCircleTest : public ExcellonTest, public ::testing::WithParamInterface<CircleCase> {};

// The circle starts at its rightmost point and closes there. Its leftmost X must then be twice the
// centre less the right end: for a centre at 1000000 and a right end at 1250000 that is 750000. A
// diameter taken for a radius would fail the first check.
TEST_P(DrilledCircleTest, DiameterByTheCoordinateFormat) {
  const CircleCase& c = GetParam();
  Format(2, c.trail, 0);
  Read(c.text);
  auto circles = WithCode(NcDrillCircleG84);
  ASSERT_EQ(circles.size(), 1u) << c.text;
  const COrvaneBeam* b = circles[0];
  EXPECT_NEAR(b->m_pVertices[0].m_dX, c.rightX, 1e-3) << c.text;
  double minX = b->m_pVertices[0].m_dX;
  for (int i = 0; i < b->m_nVertices; ++i) minX = std::min(minX, b->m_pVertices[i].m_dX);
  EXPECT_NEAR(minX, 2 * c.centreX - c.rightX, 1e-3) << c.text;
  EXPECT_NEAR(b->m_pVertices[b->m_nVertices - 1].m_dX, c.rightX, 1e-3) << c.text;
}

// In the first case X0500 at three decimals is a diameter of 0.5 in, so the radius adds 250000 to
// the centre. G84 on a line of its own uses the last position. A diameter with a decimal point is
// taken as written under either zero rule. The default of 0.125 in adds 62500.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrilledCircleTest,
    ::testing::Values(CircleCase{3, "INCH,TZ\nX1000Y1000G84X0500\n", 1250000.0, 1000000.0},
                      CircleCase{3, "INCH,TZ\nX1000Y1000\nG84X0500\n", 1250000.0, 1000000.0},
                      // 0500 with trailing zeros left out at 2.4: 50,000 counts, 5.0 in.
                      CircleCase{4, "INCH,LZ\nX1000Y1000G84X0500\n", 12500000.0, 10000000.0},
                      CircleCase{4, "INCH,LZ\nX01Y01G84X0.5\n", 1250000.0, 1000000.0},
                      CircleCase{4, "INCH,TZ\nX10000Y10000G84X0.5\n", 1250000.0, 1000000.0},
                      // No diameter: 0.125 of the unit.
                      CircleCase{3, "INCH,TZ\nX1000Y1000G84\n", 1062500.0, 1000000.0}));

TEST_F(ExcellonTest, SlotIsATwoPointPath) {
  Format(2, 4, 0);
  // The first slot has both ends on one line. The second line pair drills at X2000 and then starts
  // the slot there.
  Read("X0Y0G85X1000Y0\nX2000Y0\nG85X3000Y0\n");
  auto slots = WithCode(NcDrillSlotG85);
  ASSERT_EQ(slots.size(), 2u);
  ASSERT_EQ(slots[0]->m_nVertices, 2);
  EXPECT_DOUBLE_EQ(slots[0]->m_pVertices[0].m_dX, 0.0);
  EXPECT_DOUBLE_EQ(slots[0]->m_pVertices[1].m_dX, 100000.0);
  // From the last position.
  ASSERT_EQ(slots[1]->m_nVertices, 2);
  EXPECT_DOUBLE_EQ(slots[1]->m_pVertices[0].m_dX, 200000.0);
  EXPECT_DOUBLE_EQ(slots[1]->m_pVertices[1].m_dX, 300000.0);
}

TEST_F(ExcellonTest, DrillTextIsATextGroupAtTheNextLinesPoint) {
  InstallRomans(dir_);
  Format(2, 4, 0);
  // Each M97 or M98 line takes the next line as its position. The third M97 carries no text: it is
  // not counted, and its position line makes no hit either.
  Read("T01C0.010\nM97,AB C\r\nX1000Y1000\nM98,UP\nX2000Y0\nM97,\nX0Y0\n");
  EXPECT_EQ(LastExcellonRead().texts, 2);
  EXPECT_TRUE(WithCode(NcDrillHit).empty());  // the position lines make no hits
  std::vector<COrvaneBeam*> heads;
  for (COrvaneBeam* b : Objects())
    if (b->m_nGroup == kGroupHead) heads.push_back(b);
  ASSERT_EQ(heads.size(), 2u);
  struct Expect {
    const char* text;
    int code;
    double x, y;
    double degrees;
  };
  const Expect expect[] = {{"AB C", 97, 100000.0, 100000.0, 0.0}, {"UP", 98, 200000.0, 0.0, 89.9944}};
  for (size_t i = 0; i < heads.size(); ++i) {
    const COrvaneBeam* h = heads[i];
    const Expect& e = expect[i];
    EXPECT_EQ(doc_->GetAttributeText(h), e.text);  // the blank stays, the line end goes
    EXPECT_EQ(h->m_nNcCode, e.code);
    EXPECT_EQ(h->m_nDcode, 500);
    ASSERT_GE(h->m_nVertices, 1);
    EXPECT_DOUBLE_EQ(h->m_pVertices[0].m_dX, e.x);
    EXPECT_DOUBLE_EQ(h->m_pVertices[0].m_dY, e.y);
    std::string font, mirror, bold, italic, fill, height, rotation, xscale, quality, justify, upside, text;
    doc_->SplitTextAttributes(h->m_strAttr.str(), font, mirror, bold, italic, fill, height, rotation, xscale,
                              quality, justify, upside, text);
    EXPECT_EQ(font, "romans.shx");
    EXPECT_NEAR(AsciiToDouble(height.c_str()), 0.082, 1e-9);  // 8.2 times the 0.010 in tool
    EXPECT_NEAR(AsciiToDouble(rotation.c_str()), e.degrees, 0.001);  // 1.5707 radians
  }
  // The strokes follow their head, on the tool's aperture, with its code;
  // the turned text runs up from its point.
  std::vector<const COrvaneBeam*> members[2];
  // Strokes are assigned by document order: each head opens a new group and the members after it
  // belong to it. The indexing relies on the check above that there are exactly two heads.
  int group = -1;
  for (COrvaneBeam* b : Objects()) {
    if (b->m_nGroup == kGroupHead) ++group;
    else if (b->m_nGroup == kGroupMember && group >= 0) members[group].push_back(b);
  }
  for (int g = 0; g < 2; ++g) {
    ASSERT_FALSE(members[g].empty()) << g;
    double minX = 1e18, maxX = -1e18, minY = 1e18, maxY = -1e18;
    for (const COrvaneBeam* m : members[g]) {
      EXPECT_EQ(m->m_nNcCode, expect[g].code);
      EXPECT_EQ(m->m_nDcode, 500);
      for (int i = 0; i < m->m_nVertices; ++i) {
        minX = std::min(minX, m->m_pVertices[i].m_dX);
        maxX = std::max(maxX, m->m_pVertices[i].m_dX);
        minY = std::min(minY, m->m_pVertices[i].m_dY);
        maxY = std::max(maxY, m->m_pVertices[i].m_dY);
      }
    }
    // The 0.010 in tool gives a height of 0.082 in, or 82000 micro-inches above the text's point,
    // with room for the font's own proportions. For the turned text the height points left, so its
    // strokes stay at or below X 200000.
    if (g == 0) {
      EXPECT_GE(minX, 100000.0 - 1000.0);
      EXPECT_GT(maxX - minX, maxY - minY);  // "AB C" is wider than high
      EXPECT_NEAR(maxY - 100000.0, 82000.0, 20000.0);
    } else {
      EXPECT_GE(minY, -1000.0);
      EXPECT_GT(maxY - minY, maxX - minX);  // "UP" turned runs upwards
      EXPECT_LE(maxX, 200000.0 + 1000.0);
    }
  }

  // A metric file's position is taken in inches.
  doc_->ClearObjects();
  // The third argument is the zero rule and the fourth the units. At four decimals X1000 is 0.1
  // mm, about 3937 micro-inches; taken as inches it would be 100000.
  Format(2, 4, 0, 1);
  Read("T01C0.254\nM97,MM\nX1000Y1000\n");
  EXPECT_EQ(LastExcellonRead().texts, 1);
  bool found = false;
  for (COrvaneBeam* b : Objects()) {
    if (b->m_nGroup != kGroupHead) continue;
    found = true;
    EXPECT_NEAR(b->m_pVertices[0].m_dX, 0.1 / 25.4 * 1e6, 1e-6);  // 0.1 mm
    EXPECT_EQ(b->m_nNcCode, 97);
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(doc_->m_nDecimals, 4);  // the format of the read is restored after the text
  EXPECT_EQ(doc_->m_nUnits, 1);
}

TEST_F(ExcellonTest, DrillTextWithoutItsFontIsLogged) {
  Format(2, 4, 0);
  // The font is not installed for this test. The position line after M97 is still used up, so
  // X1000Y1000 gives no hit and the one hit comes from the line after it.
  Read("T01C0.010\nM97,AB\nX1000Y1000\nX2000Y0\n");
  EXPECT_EQ(LastExcellonRead().texts, 0);
  EXPECT_TRUE(Logged("Cannot locate shx font file")) << Log();
  ASSERT_EQ(WithCode(NcDrillHit).size(), 1u);  // the read goes on
  EXPECT_DOUBLE_EQ(WithCode(NcDrillHit)[0]->m_dX, 200000.0);
}

std::vector<double> HitXs(const std::vector<COrvaneBeam*>& hits) {
  std::vector<double> xs;
  for (const COrvaneBeam* b : hits) xs.push_back(b->m_dX);
  return xs;
}

TEST_F(ExcellonTest, StepAndRepeatLeavesOneInstancePerRepeatLine) {
  Format(2, 4, 0);
  // The block's own hole is the first instance, and each M02 line but the last places the next
  // one. Two lines therefore give two holes, and the offset of the last line is not seen.
  Read("M25\nX0Y0\nM01\nM02X1000Y0\nM02X1000Y0\nM08\n");
  EXPECT_EQ(HitXs(WithCode(NcDrillHit)), (std::vector<double>{0.0, 100000.0}));

  doc_->ClearObjects();
  Read("M25\nX0300Y0200\nM01\nM02X1000Y0M80\nM02X1000Y0\nM08\n");
  auto hits = WithCode(NcDrillHit);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_DOUBLE_EQ(hits[0]->m_dX, 30000.0);
  EXPECT_DOUBLE_EQ(hits[1]->m_dX, -30000.0 + 100000.0);  // mirrored in X, then moved
  EXPECT_DOUBLE_EQ(hits[1]->m_dY, 20000.0);

  doc_->ClearObjects();
  // R3 counts as three M02 lines. The offsets add up, so the holes lie at 0, 100000 and 200000.
  Read("M25\nX0Y0\nM01\nR3M02X1000Y0\nM08\n");
  EXPECT_EQ(HitXs(WithCode(NcDrillHit)), (std::vector<double>{0.0, 100000.0, 200000.0}));
}

TEST_F(ExcellonTest, ABlockWithoutRepeatLinesKeepsItsHoles) {
  Format(2, 4, 0);
  // With no M02 line there is nothing to repeat, yet both holes of the block stay in the document
  // once.
  Read("M25\nX0Y0\nX1000Y0\nM01\nM08\n");
  EXPECT_EQ(HitXs(WithCode(NcDrillHit)), (std::vector<double>{0.0, 100000.0}));
}

TEST_F(ExcellonTest, RepeatedRoutPathsAreCopiedWithTheirArcs) {
  Format(2, 4, 0);
  // The first M02 line makes the copy, mirrored by M90 and moved 0.5 in up, and the second closes
  // the count. The mirror comes before the move, so the copy's Y is -y + 500000.
  Read("T01C0.010\nM25\nG00X0Y0\nG03X2000Y0A1000\nM16\nM01\nM02Y5000M90\nM02X0Y0\nM08\n");
  auto paths = Objects();
  ASSERT_EQ(paths.size(), 2u);
  const COrvaneBeam* a = paths[0];
  const COrvaneBeam* b = paths[1];
  ASSERT_EQ(a->m_nVertices, b->m_nVertices);
  for (int i = 0; i < a->m_nVertices; ++i) {
    EXPECT_DOUBLE_EQ(b->m_pVertices[i].m_dX, a->m_pVertices[i].m_dX);
    EXPECT_DOUBLE_EQ(b->m_pVertices[i].m_dY, -a->m_pVertices[i].m_dY + 500000.0);
    EXPECT_DOUBLE_EQ(b->m_pVertices[i].m_dBulge, -a->m_pVertices[i].m_dBulge);  // the mirror turns the arcs
  }
  EXPECT_TRUE(IsRoutPath(*b));
}

TEST_F(ExcellonTest, RepeatCopiesAreBounded) {
  Format(2, 4, 0);
  // Either line alone asks for two million copies. The total stops at the limit with the original
  // included, and copiesCut counts the two lines that were cut short, not the copies left out.
  Read("M25\nX0Y0\nM01\nR2000000M02X1Y0\nR2000000M02X1Y0\nM08\n");
  EXPECT_EQ(static_cast<long>(Objects().size()), kMaxRepeatCopies);
  EXPECT_EQ(LastExcellonRead().copiesCut, 2);
  EXPECT_TRUE(Logged("R2000000M02X1Y0\t\tStep and Repeat Copies Beyond the Limit - Cut\t\t\t@@3\n"));
}

TEST_F(ExcellonTest, NestingIsCountedUpToItsLimit) {
  Format(2, 4, 0);
  std::string text;
  // One M25 more than the limit allows. That last one is logged and not counted, and the hole
  // after it is kept although no block is ever closed.
  for (int i = 0; i <= kMaxRepeatNesting; ++i) text += "M25\n";
  Read(text + "X0Y0\n");
  EXPECT_EQ(Log(), "\nDrill/Rout File: t.drl\nM25\t\tStep and Repeat Nested Too Deep - Block Not Counted\t\t\t@@3\n");
  EXPECT_EQ(WithCode(NcDrillHit).size(), 1u);
}

TEST_F(ExcellonTest, ALongLineIsReadInPieces) {
  Format(2, 4, 0);
  // The slash and 118 letters fill the first piece of 119 characters, so the coordinates open the
  // second. The letters after them do not spoil the hit, and the first piece makes none.
  std::string line = "/" + std::string(118, 'Q') + "X1000Y2000" + std::string(71, 'Z');
  ASSERT_EQ(line.size(), 200u);
  Read(line + "\n");
  auto hits = WithCode(NcDrillHit);
  ASSERT_EQ(hits.size(), 1u);  // the second piece begins with X1000Y2000
  EXPECT_DOUBLE_EQ(hits[0]->m_dX, 100000.0);
  EXPECT_DOUBLE_EQ(hits[0]->m_dY, 200000.0);
}

TEST_F(ExcellonTest, BlanksAndControlCharactersAreRemoved) {
  Format(2, 4, 0);
  // Once cleaned, the first line reads X1000Y2000. The literal is split after \x01 because the
  // zeros that follow would otherwise be taken as part of the hex escape.
  Read("  X 10 00\tY20\x01" "00 \r\n\x7f\n");
  auto hits = WithCode(NcDrillHit);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_DOUBLE_EQ(hits[0]->m_dX, 100000.0);
  EXPECT_DOUBLE_EQ(hits[0]->m_dY, 200000.0);
}

TEST_F(ExcellonTest, FilesGoToNewLayersAndUnreadableOnesAreSkipped) {
  Format(2, 4, 0);
  const std::string a = Path("a.drl"), b = Path("b.rte");
  ASSERT_TRUE(WriteFileAtomic(a, "T01C0.035\nX0Y0\n"));
  ASSERT_TRUE(WriteFileAtomic(b, "T01C0.040\nX0Y0\n"));
  // The missing file uses up no layer and is not counted, so b.rte lands on layer 2 and the call
  // returns 2. The last argument is 2 here and gives the type Rout/Mill.
  EXPECT_EQ(doc_->ReadExcellonFiles({a, Path("missing.drl"), b}, 0.032, 0, 2), 2);
  EXPECT_EQ(doc_->m_astrLayerName[1], "a.drl");
  EXPECT_EQ(doc_->m_astrLayerName[2], "b.rte");
  EXPECT_EQ(doc_->m_astrLayerType[2], "Rout/Mill");
  EXPECT_TRUE(doc_->m_astrLayerName[3].empty());
  auto hits = WithCode(NcDrillHit);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0]->m_nLayer, 1);
  EXPECT_EQ(hits[1]->m_nLayer, 2);
  // T01 in b.rte has another diameter than the T01 of a.drl, so it is substituted just as within a
  // single file: tool 2 with D501.
  EXPECT_EQ(hits[1]->m_nDcode, 501);  // the tool map lives for the call
  EXPECT_EQ(Log(), "\nDrill/Rout File: " + a + "\n\nDrill/Rout File: " + b +
                       "\nTool #1 is Already Defined, Substitute with Tool#2\t\t\t@@3\n");
  // The buffer used for the import is released by the time the call returns.
  EXPECT_FALSE(doc_->m_pImportBuffer.IsAllocated());
}

}  // namespace
}  // namespace nctest
