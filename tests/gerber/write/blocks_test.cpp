// Coordinate text, aperture selection, flashes, paths and arcs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/gerber/write/write_fixture.h"

namespace gerberwritetest {
namespace {

using vorplex::ImportVertex;

// Checks the exact text the Gerber writer produces for coordinates, aperture selection, flashes,
// regions, paths and arcs. Each test sets the number format first, then formats points directly or
// passes objects to WriteGerberSelect and the flash or path writer, and compares the collected
// output. Document positions are millionths of an inch, so 10000 becomes 100 in a 2.4 inch format.
// The writer remembers the last position, aperture and draw code, so the expected text depends on
// the calls before it.
struct CoordCase {
  int lead, trail, zero, units;
  int x;
  const char* expected;
};

class CoordinateTest : public WriteDocTest, public ::testing::WithParamInterface<CoordCase> {};

TEST_P(CoordinateTest, FirstAxisText) {
  const CoordCase& c = GetParam();
  Format(c.lead, c.trail, c.zero, 0, c.units);
  // y = x too, so the text is "X..Y.."; only the X half is compared.
  std::string text = doc_->FormatGerberCoordinates(c.x, 0);
  EXPECT_EQ(text.substr(0, text.find('Y')), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, CoordinateTest,
    ::testing::Values(CoordCase{2, 4, 0, 0, 1234560, "X12345"}, CoordCase{2, 4, 2, 0, 1234560, "X012345"},
                      CoordCase{2, 4, 1, 0, 1234560, "X012345"}, CoordCase{2, 4, 0, 0, 1000000, "X10000"},
                      CoordCase{2, 4, 2, 0, 1000000, "X010000"}, CoordCase{2, 4, 1, 0, 1000000, "X01"},
                      CoordCase{2, 4, 0, 0, -500000, "X-5000"}, CoordCase{2, 4, 2, 0, -500000, "X-005000"},
                      CoordCase{2, 4, 1, 0, -500000, "X-005"}, CoordCase{3, 5, 2, 0, 50, "X00000005"},
                      CoordCase{3, 5, 2, 0, 0, "X00000000"}, CoordCase{3, 5, 1, 0, 0, "X0"},
                      // Millimetres: 1 inch is 25.4 mm, 3.3 digits.
                      CoordCase{3, 3, 0, 1, 1000000, "X25400"}, CoordCase{3, 3, 2, 1, 1000000, "X025400"}));

TEST_F(WriteDocTest, LeadingAbsoluteOmitsUnchangedAxes) {
  struct Step {
    int optimize;
    int x, y;
    const char* expected;
  };
  const Step steps[] = {
      {1, 10000, 20000, "X100Y200"}, {1, 10000, 20000, ""},  {1, 30000, 20000, "X300"},
      {1, 30000, 50000, "Y500"},     {0, 30000, 50000, ""},  {0, 30000, 70000, "X300Y700"},
  };
  int optimize = -1;
  for (const Step& s : steps) {
    if (s.optimize != optimize) {
      // The last position is carried across the new Format call, so the first step after the
      // switch is still compared with the point before it.
      int lastX = doc_->m_gerberWriter.m_nLastX, lastY = doc_->m_gerberWriter.m_nLastY;
      Format(2, 4, 0, 0, 0, s.optimize);
      doc_->m_gerberWriter.m_nLastX = lastX;
      doc_->m_gerberWriter.m_nLastY = lastY;
      optimize = s.optimize;
    }
    EXPECT_EQ(doc_->FormatGerberCoordinates(s.x, s.y), s.expected) << s.x << "," << s.y;
  }
}

TEST_F(WriteDocTest, AxisByAxisRepeatsWithoutOptimize) {
  Format(2, 4, 2, 0, 0, 0);
  // In this zero mode a repeated point is written again in full when optimize is 0, whereas the
  // mode used in the test above gives an empty text for it.
  EXPECT_EQ(doc_->FormatGerberCoordinates(10000, 20000), "X000100Y000200");
  EXPECT_EQ(doc_->FormatGerberCoordinates(10000, 20000), "X000100Y000200");
  Format(2, 4, 1, 0, 0, 1);
  EXPECT_EQ(doc_->FormatGerberCoordinates(10000, 20000), "X0001Y0002");
  EXPECT_EQ(doc_->FormatGerberCoordinates(10000, 20000), "");
  EXPECT_EQ(doc_->FormatGerberCoordinates(10000, 30000), "Y0003");
}

TEST_F(WriteDocTest, OriginOffsetEntersEveryAbsoluteValue) {
  doc_->m_dOriginX = 1000.0;  // one inch, in mils
  doc_->m_dOriginY = -500.0;
  Format(2, 4, 0, 0, 0);
  EXPECT_EQ(doc_->m_nExportOffsetX, 10000);
  EXPECT_EQ(doc_->m_nExportOffsetY, -5000);
  EXPECT_EQ(doc_->FormatGerberCoordinates(0, 0), "X10000Y-5000");
  Format(2, 4, 0, 0, 1);
  // One inch is 25.4 mm, or 254000 units at 4 decimals. The scale follows from that: 1000000
  // document units x 0.254 = 254000.
  EXPECT_EQ(doc_->m_nExportOffsetX, 254000);
  EXPECT_NEAR(doc_->m_dExportScale, 0.254, 1e-12);
}

TEST_F(WriteDocTest, IncrementalValuesAreDifferences) {
  // The origin of 100 mils is 1000 file units and enters the first value only: 100 + 1000 = 1100.
  // The next move of 5000 is written as a plain 50.
  doc_->m_dOriginX = 100.0;
  Format(2, 4, 2, 1, 0);
  // First value: the difference from the origin plus the offset; then plain
  // differences.
  EXPECT_EQ(doc_->FormatGerberCoordinates(10000, 20000), "X001100Y000200");
  EXPECT_EQ(doc_->FormatGerberCoordinates(15000, 20000), "X000050");
  EXPECT_EQ(doc_->FormatGerberCoordinates(5000, 10000), "X-000100Y-000100");
  // Many small steps do not drift: 0.33 units each, truncated per point.
  long sum = 0;
  doc_->m_dOriginX = 0.0;
  Format(2, 4, 0, 1, 0);
  std::string text = doc_->FormatGerberCoordinates(1000, 0);
  EXPECT_EQ(text, "X10Y0");
  for (int i = 1; i <= 30; ++i) {
    text = doc_->FormatGerberCoordinates(1000 + 33 * i, 0);
    sum += std::atol(text.c_str() + 1);
  }
  // The end point is 1990 / 100 = 19 and the start 10, so the differences must add up to 9.
  // Cutting each step of 0.33 by itself would add up to 0.
  EXPECT_EQ(sum, (1000 + 33 * 30) / 100 - 10);
}

TEST_F(WriteDocTest, SelectAndFlash) {
  Format(2, 4, 0, 0, 0);
  auto* a = Flash(10000, 20000, 10);
  auto* b = Flash(10000, 20000, 10);
  auto* c = Flash(10000, 20000, 11);
  for (auto* f : {a, b, c}) {
    doc_->WriteGerberSelect(f);
    doc_->WriteGerberFlash(f);
  }
  // The second flash has the same aperture and place, so only D03 is left. Selecting D11 makes the
  // writer repeat the full position.
  EXPECT_EQ(Out(), "G54D10*\nX100Y200D03*\nD03*\nG54D11*\nX100Y200D03*\n");
}

TEST_F(WriteDocTest, PolygonCodesAlternateInPlotterDialects) {
  for (int format : {0, 2}) {
    Format(2, 4, 0, 0, 0);
    doc_->m_nExportFormat = format;
    doc_->m_anPolygonFillDcode[0] = 100;
    doc_->m_anPolygonFillDcode[1] = 101;
    doc_->m_anPolygonVoidDcode[0] = 102;
    doc_->m_anPolygonVoidDcode[1] = 103;
    doc_->m_nPolygonFillState = 0;
    std::vector<ImportVertex> sq = {{0, 0, 0, 0}, {10000, 0, 0, 0}, {10000, 10000, 0, 0}, {0, 0, 0, 0}};
    // The same code 100 is passed each time, yet the writer switches between the two fill codes so
    // that neighbouring polygons differ. The void then starts with its own first code.
    for (int k = 0; k < 3; ++k) doc_->WriteGerberSelect(Path(sq, 100, vorplex::kBeamPolygon));
    EXPECT_EQ(doc_->m_nPolygonFillState, 1);
    doc_->WriteGerberSelect(Path(sq, 102, vorplex::kBeamVoid));
    EXPECT_EQ(doc_->m_nPolygonFillState, 2);
    EXPECT_EQ(Out(), "G54D100*\nG54D101*\nG54D100*\nG54D102*\n") << format;
  }
}

TEST_F(WriteDocTest, RegionInRs274x) {
  Format(2, 4, 0, 0, 0);
  doc_->m_nExportFormat = 1;
  std::vector<ImportVertex> sq = {{0, 0, 0, 0}, {10000, 0, 0, 0}, {10000, 10000, 0, 0}, {0, 0, 0, 0}};
  auto* p = Path(sq, 100, vorplex::kBeamPolygon);
  doc_->WriteGerberSelect(p);
  doc_->WriteGerberPath(p, 0);
  // A region selects no aperture. The draw code D01 is written once and stays in force until G37.
  EXPECT_EQ(Out(), "G36*\nX0Y0D02*\nX100D01*\nY100*\nX0Y0*\nG37*\n");
}

TEST_F(WriteDocTest, PathDrawCodes) {
  struct PathCase {
    int optimize;
    std::vector<ImportVertex> v;
    const char* expected;
  };
  const PathCase cases[] = {
      {1, {{0, 0, 0, 0}, {10000, 0, 0, 0}, {10000, 10000, 0, 0}}, "G54D10*\nX0Y0D02*\nX100D01*\nY100*\n"},
      {0, {{0, 0, 0, 0}, {10000, 0, 0, 0}, {10000, 10000, 0, 0}},
       "G54D10*\nX0Y0D02*\nX100Y0D01*\nX100Y100D01*\n"},
      // A vertex that repeats its predecessor writes nothing; the next
      // segment is still drawn.
      {1, {{0, 0, 0, 0}, {0, 0, 0, 0}, {10000, 0, 0, 0}, {10000, 0, 0, 0}, {10000, 5000, 0, 0}},
       "G54D10*\nX0Y0D02*\nX100D01*\nY50*\n"},
  };
  for (const PathCase& c : cases) {
    Format(2, 4, 0, 0, 0, c.optimize);
    auto* p = Path(c.v, 10, vorplex::kBeamRoundPath);
    doc_->WriteGerberSelect(p);
    doc_->WriteGerberPath(p, 0);
    EXPECT_EQ(Out(), c.expected);
  }
}

TEST_F(WriteDocTest, GroupHeadWritesNothing) {
  Format(2, 4, 0, 0, 0);
  auto* p = Path({{0, 0, 0, 0}, {10000, 0, 0, 0}}, 10, vorplex::kBeamRoundPath);
  p->m_nGroup = 1;
  doc_->WriteGerberPath(p, 0);
  EXPECT_EQ(Out(), "");
}

// A half circle from (0, 0) to (2, 0) inch, through approximation points.
std::vector<ImportVertex> HalfCircle(double bulge) {
  std::vector<ImportVertex> v;
  v.push_back({-1000000, 0, 0, 0});
  v.push_back({0, 0, bulge, 1});
  // The arc runs from (0, 0) to (2, 0) around (1, 0). A positive bulge is counterclockwise, which
  // from the left end leads below the axis, hence the negative sign.
  const double sign = bulge > 0 ? -1.0 : 1.0;
  for (int k = 1; k < 4; ++k) {
    const double a = 3.141592653589793 - k * 3.141592653589793 / 4;
    v.push_back({1000000 + 1000000 * std::cos(a), sign * 1000000 * std::sin(a), 0, 1});
  }
  v.push_back({2000000, 0, 0, 2});
  v.push_back({2000000, 1000000, 0, 0});
  return v;
}

TEST_F(WriteDocTest, ArcsInEveryZeroMode) {
  struct ArcCase {
    int zero;
    double bulge;
    const char* expected;
  };
  const ArcCase cases[] = {
      {0, 1.0,
       "X-10000Y0D02*\nX0D01*\nG75*\nG03X20000I10000J0D01*\nG74*G01*\nY10000*\n"},
      {0, -1.0,
       "X-10000Y0D02*\nX0D01*\nG75*\nG02X20000I10000J0D01*\nG74*G01*\nY10000*\n"},
      {1, 1.0,
       "X-01Y0D02*\nX0D01*\nG75*\nG03X02I010000J0D01*\nG74*G01*\nY01*\n"},
      {2, 1.0,
       "X-010000Y000000D02*\nX000000D01*\nG75*\nG03X020000I10000J0D01*\nG74*G01*\nY010000*\n"},
  };
  for (const ArcCase& c : cases) {
    Format(2, 4, c.zero, 0, 0);
    auto* p = Path(HalfCircle(c.bulge), 10, vorplex::kBeamRoundPath);
    doc_->WriteGerberPath(p, 0);
    EXPECT_EQ(Out(), c.expected) << c.zero << " " << c.bulge;
  }
}

TEST_F(WriteDocTest, ArcsOffWriteEveryPoint) {
  Format(2, 4, 0, 0, 0);
  auto* p = Path(HalfCircle(1.0), 10, vorplex::kBeamRoundPath);
  doc_->WriteGerberPath(p, 1);
  const std::string out = Out();
  EXPECT_EQ(out.find("G75"), std::string::npos);
  size_t lines = 0;
  for (char ch : out) lines += ch == '\n';
  // HalfCircle has seven vertices, and each one gets its own line.
  EXPECT_EQ(lines, 7u);
}

TEST_F(WriteDocTest, ArcAtTheFirstVertexMoves) {
  Format(2, 4, 0, 0, 0);
  std::vector<ImportVertex> v = {{1000000, 0, 1.0, 1}, {-1000000, 0, 0, 2}};
  auto* p = Path(v, 10, vorplex::kBeamRoundPath);
  doc_->WriteGerberPath(p, 0);
  EXPECT_EQ(Out(), "X10000Y0D02*\nG75*\nG03X-10000I-10000J0D01*\nG74*G01*\n");
}

TEST_F(WriteDocTest, DegenerateArcBecomesSegments) {
  Format(2, 4, 0, 0, 0);
  std::vector<ImportVertex> v = {{0, 0, 0, 0}, {10000, 0, 0.5, 1}, {10050, 20, 0, 1}, {10100, 0, 0, 2}};
  auto* p = Path(v, 10, vorplex::kBeamRoundPath);
  doc_->WriteGerberPath(p, 0);
  // The chord is 100 document units, a single file unit, too short for an arc. Its points are cut
  // to 100, 100 and 101 and written as straight segments. WriteGerberPath also changes the object
  // itself, clearing flag and bulge on all vertices.
  EXPECT_EQ(Out(), "X0Y0D02*\nX100D01*\nX100Y0*\nX101Y0*\n");
  for (int i = 0; i < p->m_nVertices; ++i) {
    EXPECT_EQ(p->m_pVertices[i].m_nArcFlag, 0) << i;
    EXPECT_EQ(p->m_pVertices[i].m_dBulge, 0.0) << i;
  }
}

TEST_F(WriteDocTest, SelectionForcesBothAxes) {
  Format(2, 4, 0, 0, 0);
  auto* a = Flash(10000, 20000, 10);
  auto* b = Path({{10000, 20000, 0, 0}, {10000, 30000, 0, 0}}, 11, vorplex::kBeamRoundPath);
  doc_->WriteGerberSelect(a);
  doc_->WriteGerberFlash(a);
  doc_->WriteGerberSelect(b);
  doc_->WriteGerberPath(b, 0);
  // The path starts where the flash was, yet X and Y are both written because a new aperture was
  // selected in between.
  EXPECT_EQ(Out(), "G54D10*\nX100Y200D03*\nG54D11*\nX100Y200D02*\nY300D01*\n");
}

}  // namespace
}  // namespace gerberwritetest
