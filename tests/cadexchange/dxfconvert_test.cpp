// The drawing import's converters of polylines, wide polyline outlines,
// solids, points, circles, ellipses, hatches, blocks and inserts, over
// small drawings written group by group (and templates made by hand where
// a drawing cannot hold them).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cadexchange/dxfimport.h"
#include "document/orvanedoc.h"
#include "platform/profile.h"
#include "tests/cadexchange/dxfdrawing.h"
#include "tests/document/doc_fixture.h"

namespace dxfconverttest {
namespace {

using namespace vorplex;
using namespace dxfdrawing;

// Sends small drawings through the importer and checks the objects it leaves in the document.
// Helper functions write entities as DXF groups; the fixture saves the drawing to a file, opens
// it, gives every layer the same option row and runs the import. The tests then read back
// apertures, vertices and log text, with document coordinates turned into drawing inches so that
// expected values can be compared with the drawn ones. One document and one importer serve a whole
// test, so a test with several imports calls OnNewDocument() between them.
constexpr double kUin = 1000000.0;  // micro-inch per inch

// Import options of a layer, all off by default. Text() joins them with commas in the order the
// import takes them, so a row with fill and flashRound set becomes "1,0,0,1,0". The point test
// fills the fields by position, so their order matters there too.
struct Row {
  int fill = 0, outPoly = 0, pec = 0, flashRound = 0, frs = 0;
  std::string Text() const {
    return std::to_string(fill) + "," + std::to_string(outPoly) + "," + std::to_string(pec) + "," +
           std::to_string(flashRound) + "," + std::to_string(frs);
  }
};

// A polyline vertex with the bulge of the segment that leaves it: the tangent of a quarter of the
// arc's angle, so 1 is a half circle and 0.4142 a quarter, positive for counter-clockwise. A start
// below zero means the vertex has no widths of its own; whoever gives a start must give an end as
// well.
struct V {
  double x, y, bulge = 0, start = -1, end = -1;
};

// LWPOLYLINE: a constant width, or per-vertex widths when any vertex has one.
void LwPolyline(DxfBuilder& b, const std::string& layer, const std::vector<V>& vs, bool closed, double width = 0) {
  // Group 90 must match the number of vertices that follow. Group 70 carries the closed flag, so a
  // closed polyline does not repeat its first vertex.
  b.G(0, "LWPOLYLINE").G(8, layer).G(90, std::to_string(vs.size())).G(70, closed ? "1" : "0").G(43, width);
  for (const V& v : vs) {
    b.G(10, v.x).G(20, v.y);
    // The start width alone decides whether the pair is written; a width of 0 counts as given.
    if (v.start >= 0) b.G(40, v.start).G(41, v.end);
    // A missing group 42 means a straight segment, so zero bulges can be left out.
    if (v.bulge != 0) b.G(42, v.bulge);
  }
}

// Writes the older form of a polyline: a header, one VERTEX record per point and a SEQEND. Unlike
// LwPolyline it can carry different start and end widths for the whole line, w0 and w1, in groups
// 40 and 41 of the header.
void Polyline(DxfBuilder& b, const std::string& layer, const std::vector<V>& vs, bool closed, double w0 = 0,
              double w1 = 0) {
  b.G(0, "POLYLINE").G(8, layer).G(66, "1").Point(10, 0, 0, 0).G(70, closed ? "1" : "0").G(40, w0).G(41, w1);
  for (const V& v : vs) {
    b.G(0, "VERTEX").G(8, layer).Point(10, v.x, v.y, 0).G(42, v.bulge);
    // Widths on a vertex stand in for the header's defaults; vertices without their own leave the
    // groups out.
    if (v.start >= 0) b.G(40, v.start).G(41, v.end);
  }
  // Ends the vertex list that group 66 of the header announced.
  b.G(0, "SEQEND").G(8, layer);
}

// Writes the four-cornered entities, SOLID, TRACE and 3DFACE, which differ just in their type name
// here. `c` must hold at least four corners because indexes 0 to 3 are read; a triangle gives its
// third corner twice.
void Corners(DxfBuilder& b, const char* type, const std::string& layer, const std::vector<std::pair<double, double>>& c) {
  b.G(0, type).G(8, layer);
  for (int i = 0; i < 4; ++i) b.Point(10 + i, c[static_cast<size_t>(i)].first, c[static_cast<size_t>(i)].second, 0);
}

void Circle(DxfBuilder& b, const std::string& layer, double x, double y, double r) {
  b.G(0, "CIRCLE").G(8, layer).Point(10, x, y, 0).G(40, r);
}

// The shape is fixed: centre (1,1), the long axis ending 0.5 to the right of it and a ratio of
// 0.5, hence half axes of 0.5 and 0.25. t0 and t1 are the start and end parameters in radians, so
// 0 to 2 pi is the whole ellipse.
void Ellipse(DxfBuilder& b, const std::string& layer, double t0, double t1) {
  b.G(0, "ELLIPSE").G(8, layer).Point(10, 1, 1, 0).Point(11, 0.5, 0, 0).G(40, 0.5).G(41, t0).G(42, t1);
}

// A HATCH of square paths given as (x0, y0, side).
void SquareHatch(DxfBuilder& b, const std::string& layer, bool solid, const std::vector<std::array<double, 3>>& sq) {
  // Group 70 repeats in a number what the pattern name says, 1 for a solid fill, and group 91
  // announces how many boundary paths follow.
  b.G(0, "HATCH").G(8, layer).Point(10, 0, 0, 0).G(2, solid ? "SOLID" : "ANSI31").G(70, solid ? "1" : "0")
      .G(71, "0").G(91, std::to_string(sq.size()));
  for (const auto& s : sq) {
    // Each path is flagged alike, islands included, so the flag does not tell which square lies
    // inside another. Group 93 announces the four edges.
    b.G(92, "1").G(93, "4");
    const double x = s[0], y = s[1], d = s[2];
    // The first corner stands again at the end so that edge i can run from pts[i] to pts[i + 1];
    // the fourth edge then closes the square without a special case.
    const double pts[5][2] = {{x, y}, {x + d, y}, {x + d, y + d}, {x, y + d}, {x, y}};
    for (int i = 0; i < 4; ++i) b.G(72, "1").G(10, pts[i][0]).G(20, pts[i][1]).G(11, pts[i + 1][0]).G(21, pts[i + 1][1]);
    b.G(97, "0");
  }
  b.G(75, "0").G(76, "1");
  // Angle, scale, double flag and line count belong to pattern fills, so a solid hatch leaves them
  // out.
  if (!solid) b.G(52, 0.0).G(41, 1.0).G(77, "0").G(78, "0");
  b.G(98, "0");
}

// Keeps a document and an importer working on it for the length of one test, with shorthands to
// import a drawing and to read the result in inches.
class DxfConvertTest : public DocTest {
 protected:
  // The importer is built on the document, so the document has to exist first. The report file
  // goes into the test's own folder.
  void SetUp() override {
    DocTest::SetUp();
    doc_ = NewDoc();
    importer_ = std::make_unique<DxfImporter>(*doc_);
    importer_->m_strReportPath = dir_ + "/DXFREAD.ERR";
  }
  // Takes things down in the reverse order: the importer goes before the document it was built on,
  // and the base class comes last.
  void TearDown() override {
    importer_.reset();
    doc_.reset();
    DocTest::TearDown();
  }
  // Imports the drawing with every layer on the row `row`.
  int Import(Drawing d, const Row& row = Row()) {
    d.version = "AC1015";
    const std::string path = dir_ + "/t.dxf";
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before OpenDrawing() reads it.
    std::ofstream(path, std::ios::binary) << d.Text();
    // A drawing that cannot be opened gives -1, which fails the 1 the tests expect.
    if (!importer_->OpenDrawing(path)) return -1;
    DxfImportSelection sel = importer_->BuildFirstSelection();
    // One row per layer name the importer found, so layer 0 and the layers used inside blocks get
    // the same options as L.
    sel.m_astrLayerRows.assign(sel.m_astrLayerNames.size(), row.Text());
    return importer_->RunDxfImport(sel);
  }
  // Imports a drawing without blocks whose entities come from `e`. It declares layer L besides
  // layer 0, which is why the callers draw on L.
  int ImportOne(const std::function<void(DxfBuilder&)>& e, const Row& row = Row()) {
    Drawing d;
    d.layers.push_back({"L", 7});
    d.entities = e;
    return Import(d, row);
  }
  // Lists the objects in document order, which the tests rely on when they index the result. The
  // pointers are borrowed from the document, so a fresh list is taken after each import.
  std::vector<COrvaneBeam*> Objects() const {
    std::vector<COrvaneBeam*> out;
    for (POSITION p = doc_->GetFirstBeamPosition(); p;) out.push_back(doc_->GetNextBeam(p));
    return out;
  }
  // D-codes start at 10 while the aperture table starts at slot 0, so D-code 15 is slot 5. The
  // object must already have a D-code of 10 or more, or the index wraps round to a huge number.
  std::string Shape(const COrvaneBeam* b) const { return doc_->m_astrApertureShape[static_cast<size_t>(b->m_nDcode - 10)]; }
  // Aperture sizes in inches.
  double SizeX(const COrvaneBeam* b) const { return doc_->m_pApertureSize[static_cast<size_t>(b->m_nDcode - 10)].x / 10000.0; }
  // The table holds 10000 units to the inch, so 200 is 0.02 in. For a Donut x is the outer and y
  // the inner diameter.
  double SizeY(const COrvaneBeam* b) const { return doc_->m_pApertureSize[static_cast<size_t>(b->m_nDcode - 10)].y / 10000.0; }
  // Positions in drawing inches (the document origin added back).
  double X(double docX) const { return (docX + doc_->m_dOriginX * 1000.0) / kUin; }
  // The origin is held in thousandths of an inch and positions in micro-inches, hence the factor
  // 1000: with an origin of 500, a position of 500000 gives (500000 + 500000) / 1000000 = 1 in.
  double Y(double docY) const { return (docY + doc_->m_dOriginY * 1000.0) / kUin; }
  double VX(const COrvaneBeam* b, int i) const { return X(b->m_pVertices[i].m_dX); }
  double VY(const COrvaneBeam* b, int i) const { return Y(b->m_pVertices[i].m_dY); }
  // A closed path repeats its first vertex at the end. The tolerance is in document units, far
  // below anything drawn. The object needs at least one vertex, so this is not for flashes.
  static bool Closed(const COrvaneBeam* b) {
    const ImportVertex& f = b->m_pVertices[0];
    const ImportVertex& l = b->m_pVertices[b->m_nVertices - 1];
    return std::fabs(f.m_dX - l.m_dX) < 1e-6 && std::fabs(f.m_dY - l.m_dY) < 1e-6;
  }
  // Compares with exact zero, so a segment the importer straightened must have had its bulge
  // cleared; a leftover of 1e-5 would still count as an arc.
  static bool HasBulge(const COrvaneBeam* b) {
    for (int i = 0; i < b->m_nVertices; ++i)
      if (b->m_pVertices[i].m_dBulge != 0) return true;
    return false;
  }

  // Declared before the importer so that it is destroyed after it, even when TearDown() has not
  // reset them.
  std::unique_ptr<COrvaneDoc> doc_;
  std::unique_ptr<DxfImporter> importer_;
};

// ---- Polylines ----

TEST_F(DxfConvertTest, TwoArcCircleBecomesRoundOrDonutFlash) {
  // Two half circles between (1,1) and (1.2,1) make a circle of diameter 0.2 about (1.1,1). The
  // width lies half inside and half outside that line: 0.05 gives 0.25 outside and 0.15 inside, a
  // Donut. At 0.2 the hole shrinks to 0.2 - 0.2 = 0, so the result is a Round of 0.4.
  struct Case {
    double width;
    const char* shape;
    double x, y;
  } cases[] = {{0.0, "Round", 0.2, 0.2}, {0.05, "Donut", 0.25, 0.15}, {0.2, "Round", 0.4, 0.4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    // Starts each case with an empty document; objects of the case before would otherwise spoil
    // the count below.
    doc_->OnNewDocument();
    Row row;
    row.flashRound = 1;
    ASSERT_EQ(1, ImportOne([&](DxfBuilder& b) { Polyline(b, "L", {{1, 1, 1}, {1.2, 1, 1}}, true, c.width, c.width); },
                           row));
    auto obj = Objects();
    ASSERT_EQ(obj.size(), 1u);
    EXPECT_TRUE(obj[0]->IsFlash());
    EXPECT_EQ(Shape(obj[0]), c.shape);
    EXPECT_NEAR(SizeX(obj[0]), c.x, 1e-4);
    EXPECT_NEAR(SizeY(obj[0]), c.y, 1e-4);
    EXPECT_NEAR(X(obj[0]->m_dX), 1.1, 1e-9);
    EXPECT_NEAR(Y(obj[0]->m_dY), 1.0, 1e-9);
  }
}

// Bulges of 1 out and -1 back run along the same half circle twice and enclose nothing. In the
// second shape a third vertex follows the two half circles. Both must stay paths although round
// flashes are switched on for the layer.
TEST_F(DxfConvertTest, NoCircleWithOpposedBulgesOrAThirdVertex) {
  Row row;
  row.flashRound = 1;
  const std::vector<std::vector<V>> shapes = {{{0, 0, 1}, {0.2, 0, -1}}, {{0, 0, 1}, {0.2, 0, 1}, {0.3, 0.3}}};
  for (const auto& vs : shapes) {
    doc_->OnNewDocument();
    ASSERT_EQ(1, ImportOne([&](DxfBuilder& b) { LwPolyline(b, "L", vs, true); }, row));
    auto obj = Objects();
    ASSERT_EQ(obj.size(), 1u);
    EXPECT_TRUE(obj[0]->IsPath());
    EXPECT_TRUE(HasBulge(obj[0]));
    EXPECT_TRUE(Closed(obj[0]));
  }
}

TEST_F(DxfConvertTest, CircleOverAnInchIsARingOfItsWidth) {
  // Round flashes are allowed here, yet the diameter of 1.2 in is too large for one, so the circle
  // is drawn with a Round as wide as the polyline, 0.01.
  Row row;
  row.flashRound = 1;
  ASSERT_EQ(1, ImportOne([](DxfBuilder& b) { Polyline(b, "L", {{0, 0, 1}, {1.2, 0, 1}}, true, 0.01, 0.01); }, row));
  auto obj = Objects();
  ASSERT_EQ(obj.size(), 1u);
  ASSERT_TRUE(obj[0]->IsPath());
  EXPECT_EQ(Shape(obj[0]), "Round");
  EXPECT_NEAR(SizeX(obj[0]), 0.01, 1e-6);
  EXPECT_TRUE(Closed(obj[0]));
  // Starts on the right of the centre (0.6, 0) and runs round it.
  EXPECT_NEAR(VX(obj[0], 0), 1.2, 1e-9);
  // Measures the distance of each vertex from the centre; half the diameter of 1.2 is 0.6.
  for (int i = 0; i < obj[0]->m_nVertices; ++i)
    EXPECT_NEAR(std::hypot(VX(obj[0], i) - 0.6, VY(obj[0], i)), 0.6, 1e-6);
}

// Each case but the first breaks one condition. Sides of 0.1 and 0.3 are 3 to 1 and still flash,
// 0.1 and 0.7 are 7 to 1 and do not. The third shape has one corner 0.002 too high, and the fourth
// is the good rectangle turned off the axes.
TEST_F(DxfConvertTest, RectangleFlashOnlyForAxisParallelEqualSidesWithinTheRatio) {
  struct Case {
    const char* name;
    std::vector<V> v;
    bool flash;
  };
  // Cosine and sine of 10 degrees turn the corners about (0,0): a corner (w, h) moves to (w * c -
  // h * s, w * s + h * c), which for (0.1, 0.3) is the third corner of the turned case.
  const double c = std::cos(10 * 3.141592653589793 / 180), s = std::sin(10 * 3.141592653589793 / 180);
  const Case cases[] = {
      {"0.1 x 0.3", {{1, 1}, {1.1, 1}, {1.1, 1.3}, {1, 1.3}}, true},
      {"0.1 x 0.7", {{1, 1}, {1.1, 1}, {1.1, 1.7}, {1, 1.7}}, false},
      {"unequal sides", {{1, 1}, {1.1, 1}, {1.1, 1.3}, {1, 1.302}}, false},
      {"turned 10 degrees", {{0, 0}, {0.1 * c, 0.1 * s}, {0.1 * c - 0.3 * s, 0.1 * s + 0.3 * c}, {-0.3 * s, 0.3 * c}},
       false},
  };
  Row row;
  row.frs = 1;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    doc_->OnNewDocument();
    ASSERT_EQ(1, ImportOne([&](DxfBuilder& b) { Polyline(b, "L", k.v, true); }, row));
    auto obj = Objects();
    ASSERT_EQ(obj.size(), 1u);
    EXPECT_EQ(obj[0]->IsFlash(), k.flash);
    if (k.flash) {
      EXPECT_EQ(Shape(obj[0]), "Rect");
      EXPECT_NEAR(SizeX(obj[0]), 0.1, 1e-6);
      EXPECT_NEAR(SizeY(obj[0]), 0.3, 1e-6);
      // A flash sits at the middle of the rectangle: (1 + 1.1) / 2 = 1.05 and (1 + 1.3) / 2 =
      // 1.15.
      EXPECT_NEAR(X(obj[0]->m_dX), 1.05, 1e-9);
      EXPECT_NEAR(Y(obj[0]->m_dY), 1.15, 1e-9);
      EXPECT_EQ(obj[0]->m_nKind, kBeamRectFlash);
    } else {
      // Four corners and the first one again.
      EXPECT_EQ(obj[0]->m_nVertices, 5);
    }
  }
}

TEST_F(DxfConvertTest, ShortWideSegmentIsARectPadAlongItsAxis) {
  Row row;
  row.frs = 1;
  // A segment 0.1 long and 0.02 wide becomes a pad whose long side follows the segment: a vertical
  // one is 0.02 by 0.1, a horizontal one 0.1 by 0.02. The lightweight cases run backwards, down
  // and to the left, and must still give positive sizes.
  struct Case {
    bool lw;
    V a, b;
    double sx, sy;
  } cases[] = {{false, {1, 1}, {1, 1.1}, 0.02, 0.1}, {false, {1, 1}, {1.1, 1}, 0.1, 0.02},
               {true, {1, 1.1}, {1, 1}, 0.02, 0.1}, {true, {1.1, 1}, {1, 1}, 0.1, 0.02}};
  for (const Case& k : cases) {
    doc_->OnNewDocument();
    ASSERT_EQ(1, ImportOne(
                     [&](DxfBuilder& b) {
                       // The lightweight form has one constant width; the older form needs its
                       // start and end widths equal to describe the same bar.
                       if (k.lw) LwPolyline(b, "L", {k.a, k.b}, false, 0.02);
                       else Polyline(b, "L", {k.a, k.b}, false, 0.02, 0.02);
                     },
                     row));
    auto obj = Objects();
    ASSERT_EQ(obj.size(), 1u);
    ASSERT_TRUE(obj[0]->IsFlash());
    EXPECT_EQ(Shape(obj[0]), "Rect");
    EXPECT_NEAR(SizeX(obj[0]), k.sx, 1e-6);
    EXPECT_NEAR(SizeY(obj[0]), k.sy, 1e-6);
    // The pad is centred on the segment, so the middle of both ends is expected whichever way it
    // was drawn.
    EXPECT_NEAR(X(obj[0]->m_dX), (k.a.x + k.b.x) / 2, 1e-9);
    EXPECT_NEAR(Y(obj[0]->m_dY), (k.a.y + k.b.y) / 2, 1e-9);
  }
}

TEST_F(DxfConvertTest, VerticesAndBulgesAsTheReaderTakesThem) {
  struct Case {
    const char* name;
    std::vector<V> v;
    bool closed;
    std::vector<std::pair<double, double>> points;  // expected, when not only an arc test
    bool arc;
  };
  // In the first case the later vertex at (1,0) wins and takes the bulge of 0.5 away with the
  // earlier one. A bulge of 0.01 is an arc of 4 * atan(0.01), about 2.3 degrees, too short for one
  // step. An open polyline has no segment after its last vertex, so a bulge there has nothing to
  // bend.
  const Case cases[] = {
      {"repeated vertex replaces", {{0, 0}, {1, 0, 0.5}, {1, 0}, {2, 0}}, false, {{0, 0}, {1, 0}, {2, 0}}, false},
      {"bulge 1e-5 is straight", {{0, 0, 1e-5}, {1, 0}}, false, {{0, 0}, {1, 0}}, false},
      {"arc below one step is straight", {{0, 0, 0.01}, {1, 0}}, false, {{0, 0}, {1, 0}}, false},
      {"open last bulge ignored", {{0, 0}, {1, 0, 1}}, false, {{0, 0}, {1, 0}}, false},
      {"closed last bulge closes with an arc", {{0, 0}, {1, 0}, {1, 1, 0.4142135623730951}}, true, {}, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    doc_->OnNewDocument();
    ASSERT_EQ(1, ImportOne([&](DxfBuilder& b) { LwPolyline(b, "L", k.v, k.closed); }));
    auto obj = Objects();
    ASSERT_EQ(obj.size(), 1u);
    const COrvaneBeam* b = obj[0];
    // Must hold for the straight cases too: they were drawn with bulges that the importer has to
    // drop, not just to flatten.
    EXPECT_EQ(HasBulge(b), k.arc);
    if (!k.arc) {
      ASSERT_EQ(b->m_nVertices, static_cast<int>(k.points.size()));
      for (int i = 0; i < b->m_nVertices; ++i) {
        EXPECT_NEAR(VX(b, i), k.points[static_cast<size_t>(i)].first, 1e-9);
        EXPECT_NEAR(VY(b, i), k.points[static_cast<size_t>(i)].second, 1e-9);
      }
    } else {
      // A quarter arc from (1,1) back to (0,0) about (1,0), ending on the first point.
      const int n = b->m_nVertices;
      // The closing arc is checked from its end backwards: the last vertex is the first point
      // again, the one before it still carries a counter-clockwise bulge, and the one before that
      // lies on the circle of radius 1 about (1,0).
      EXPECT_NEAR(VX(b, n - 1), 0.0, 1e-9);
      EXPECT_NEAR(VY(b, n - 1), 0.0, 1e-9);
      EXPECT_GT(b->m_pVertices[n - 2].m_dBulge, 0.0);
      EXPECT_NEAR(std::hypot(VX(b, n - 3) - 1.0, VY(b, n - 3)), 1.0, 1e-4);
    }
  }
}

TEST_F(DxfConvertTest, PolyfaceFaceRecordsAndSplineFramePointsAreNoVertices) {
  // Flag 64 makes the first polyline a polyface mesh: its points carry 192 (64 + 128) and its face
  // record just 128, with point numbers in place of a position. Flag 4 makes the second a
  // spline-fitted polyline, where 16 marks a point of the control frame and 8 a point of the curve
  // itself.
  ASSERT_EQ(1, ImportOne([](DxfBuilder& b) {
    b.G(0, "POLYLINE").G(8, "L").G(66, "1").Point(10, 0, 0, 0).G(70, "64").G(71, "3").G(72, "1");
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{1, 1}, {2, 1}, {2, 2}})
      b.G(0, "VERTEX").G(8, "L").Point(10, x, y, 0).G(70, "192");
    b.G(0, "VERTEX").G(8, "L").Point(10, 0, 0, 0).G(70, "128").G(71, "1").G(72, "2").G(73, "3");
    b.G(0, "SEQEND").G(8, "L");
    b.G(0, "POLYLINE").G(8, "L").G(66, "1").Point(10, 0, 0, 0).G(70, "4");
    b.G(0, "VERTEX").G(8, "L").Point(10, 5, 5, 0).G(70, "16");
    b.G(0, "VERTEX").G(8, "L").Point(10, 3, 1, 0).G(70, "8");
    b.G(0, "VERTEX").G(8, "L").Point(10, 4, 1, 0).G(70, "8");
    b.G(0, "SEQEND").G(8, "L");
  }));
  auto obj = Objects();
  ASSERT_EQ(obj.size(), 2u);
  ASSERT_EQ(obj[0]->m_nVertices, 3);
  // The face record was written at (0,0), so an x below 1 would mean it had been taken for a
  // corner.
  for (int i = 0; i < 3; ++i) EXPECT_GE(VX(obj[0], i), 1.0);
  ASSERT_EQ(obj[1]->m_nVertices, 2);
  EXPECT_NEAR(VX(obj[1], 0), 3, 1e-9);
}

// The polyline is written as open and closes by ending on its first point, so the importer has to
// recognise closure from the coordinates, not from the flag.
TEST_F(DxfConvertTest, ClosedZeroWidthPathIsFilledOnlyWithFillClosed) {
  for (int fill : {0, 1}) {
    doc_->OnNewDocument();
    Row row;
    row.fill = fill;
    ASSERT_EQ(1, ImportOne([](DxfBuilder& b) { LwPolyline(b, "L", {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, false); }, row));
    auto obj = Objects();
    ASSERT_EQ(obj.size(), 1u);
    EXPECT_EQ(Shape(obj[0]), fill ? "Poex" : "Round");
    EXPECT_EQ(obj[0]->m_nKind, fill ? kBeamPolygon : kBeamRoundPath);
    if (!fill) {
      // A line without a width is drawn with the default line, 0.005 in while DefLine is not set.
      EXPECT_NEAR(SizeX(obj[0]), 0.005, 1e-9);
    }
  }
}

TEST_F(DxfConvertTest, WidthWithoutOutliningDrawsWithTheFirstWidth) {
  // OutPoly off: Round of W0.  OutPoly on but only the vertices wide: not
  // outlined, drawn like a zero-width polyline.
  struct Case {
    // Both cases give the vertices a width of 0.05, which must not turn up in the result: the
    // first takes the polyline's own 0.02, the second the default line of 0.005.
    int outPoly;
    double w0;
    double vertexWidth;
    double size;
  } cases[] = {{0, 0.02, 0.05, 0.02}, {1, 0.0, 0.05, 0.005}};
  for (const Case& k : cases) {
    doc_->OnNewDocument();
    Row row;
    row.outPoly = k.outPoly;
    ASSERT_EQ(1, ImportOne(
                     [&](DxfBuilder& b) {
                       Polyline(b, "L", {{0, 0, 0, k.vertexWidth, k.vertexWidth}, {1, 0, 0, k.vertexWidth, k.vertexWidth},
                                         {1, 1, 0, k.vertexWidth, k.vertexWidth}},
                                true, k.w0, k.w0);
                     },
                     row));
    auto obj = Objects();
    ASSERT_EQ(obj.size(), 1u);
    EXPECT_EQ(Shape(obj[0]), "Round");
    EXPECT_NEAR(SizeX(obj[0]), k.size, 1e-9);
    // Three corners, and the first again because the polyline is closed.
    EXPECT_EQ(obj[0]->m_nVertices, 4);
  }
}

TEST_F(DxfConvertTest, EndcapReachesBeyondAndTracePecStopsAtTheEnds) {
  // Half the width of 0.1 is 0.05. The end cap pushes the outline out by that much at both ends,
  // to -0.05 and 1.05. TracePec draws in the end points instead, to 0.05 and 0.95, so the Round of
  // 0.1 paints just up to 0 and 1. With neither, the line keeps its ends at 0 and 1.
  struct Case {
    const char* key;
    int outPoly;
    double lo, hi;
  } cases[] = {{"OwpEndcap", 1, -0.05, 1.05}, {"TracePec", 0, 0.05, 0.95}, {"none", 0, 0.0, 1.0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.key);
    doc_->OnNewDocument();
    // Both keys are written in each round, 1 for the one under test and 0 for the other, so a
    // setting does not leak into the next case.
    WriteProfileInt("DXFIn", "OwpEndcap", std::string(k.key) == "OwpEndcap");
    WriteProfileInt("DXFIn", "TracePec", std::string(k.key) == "TracePec");
    Row row;
    row.outPoly = k.outPoly;
    ASSERT_EQ(1, ImportOne([](DxfBuilder& b) { LwPolyline(b, "L", {{0, 0}, {1, 0}}, false, 0.1); }, row));
    auto obj = Objects();
    ASSERT_EQ(obj.size(), 1u);
    // Start values beyond any vertex, so the first vertex sets both. They measure vertex
    // positions, not the width painted around them.
    double lo = 1e9, hi = -1e9;
    for (int i = 0; i < obj[0]->m_nVertices; ++i) {
      lo = std::min(lo, VX(obj[0], i));
      hi = std::max(hi, VX(obj[0], i));
    }
    // The outline's corners are offset at the tracers' 1.5707 rather than
    // a true quarter turn: 0.05 x cos(1.5707) off in x.
    EXPECT_NEAR(lo, k.lo, 1e-5);
    EXPECT_NEAR(hi, k.hi, 1e-5);
  }
}

// ---- Wide polyline outlines through the import ----

TEST_F(DxfConvertTest, OutlineModeChoosesTheTracer) {
  // An L of width 0.1: mode 0 a boundary per segment, mode 1 one mitred
  // boundary of six corners, mode 2 one with round ends.
  struct Case {
    // Vertex counts include the closing one: mode 0 makes a rectangle of 4 + 1 = 5 for each of the
    // two segments, and mode 1 has the six corners of the L + 1 = 7.
    int mode;
    size_t boundaries;
    int vertices;  // of the first boundary; 0 when only round ends are tested
  } cases[] = {{0, 2, 5}, {1, 1, 7}, {2, 1, 0}};
  Row row;
  row.outPoly = 1;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mode);
    doc_->OnNewDocument();
    // Has to be written before the import that is meant to follow it.
    WriteProfileInt("DXFIn", "Mode", k.mode);
    ASSERT_EQ(1, ImportOne([](DxfBuilder& b) { LwPolyline(b, "L", {{0, 0}, {1, 0}, {1, 1}}, false, 0.1); }, row));
    auto obj = Objects();
    ASSERT_EQ(obj.size(), k.boundaries);
    for (const COrvaneBeam* b : obj) {
      EXPECT_EQ(Shape(b), "Poex");
      EXPECT_TRUE(Closed(b));
    }
    if (k.vertices) {
      EXPECT_EQ(obj[0]->m_nVertices, k.vertices);
    } else {
      // The number of vertices in a round end is left open; that the boundary contains arcs at all
      // is what sets mode 2 apart.
      EXPECT_TRUE(HasBulge(obj[0]));
    }
  }
}

TEST_F(DxfConvertTest, OutlinesWithoutOwpFillAreClosedDefLineDraws) {
  // The wide line is still outlined, but the outline is drawn as a thin line and not filled. The
  // unusual width of 0.008 shows that it comes from DefLine: it is neither the polyline's 0.1 nor
  // the standard 0.005. The 5 vertices are the bar's four corners and the closing one.
  WriteProfileInt("DXFIn", "OwpFill", 0);
  WriteProfileString("DXFIn", "DefLine", "0.008");
  Row row;
  row.outPoly = 1;
  ASSERT_EQ(1, ImportOne([](DxfBuilder& b) { LwPolyline(b, "L", {{0, 0}, {1, 0}}, false, 0.1); }, row));
  auto obj = Objects();
  ASSERT_EQ(obj.size(), 1u);
  EXPECT_EQ(Shape(obj[0]), "Round");
  EXPECT_NEAR(SizeX(obj[0]), 0.008, 1e-9);
  EXPECT_EQ(obj[0]->m_nKind, kBeamRoundPath);
  EXPECT_TRUE(Closed(obj[0]));
  EXPECT_EQ(obj[0]->m_nVertices, 5);
}

// ---- Solids, points, circles, ellipses, hatches ----

TEST_F(DxfConvertTest, FaceRectangleFlashesAndZigZagIsAPolygonInItsOrder) {
  Row row;
  row.frs = 1;
  // These corners run round the edge of an upright 0.8 by 0.4 rectangle, so the face can become a
  // single pad centred on (0.4, 0.2).
  ASSERT_EQ(1, ImportOne([](DxfBuilder& b) { Corners(b, "3DFACE", "L", {{0, 0}, {0.8, 0}, {0.8, 0.4}, {0, 0.4}}); },
                         row));
  auto obj = Objects();
  ASSERT_EQ(obj.size(), 1u);
  ASSERT_TRUE(obj[0]->IsFlash());
  EXPECT_EQ(Shape(obj[0]), "Rect");
  EXPECT_NEAR(SizeX(obj[0]), 0.8, 1e-9);
  EXPECT_NEAR(SizeY(obj[0]), 0.4, 1e-9);
  EXPECT_NEAR(X(obj[0]->m_dX), 0.4, 1e-9);
  EXPECT_NEAR(Y(obj[0]->m_dY), 0.2, 1e-9);

  doc_->OnNewDocument();
  // The same four points with the last two exchanged, so the outline crosses itself. Flashes are
  // still allowed by the row, but the corners must come through as a path in the order given,
  // neither sorted nor replaced by a pad.
  ASSERT_EQ(1, ImportOne([](DxfBuilder& b) { Corners(b, "3DFACE", "L", {{0, 0}, {0.8, 0}, {0, 0.4}, {0.8, 0.4}}); },
                         row));
  obj = Objects();
  ASSERT_EQ(obj.size(), 1u);
  ASSERT_EQ(obj[0]->m_nVertices, 5);
  const double want[5][2] = {{0, 0}, {0.8, 0}, {0, 0.4}, {0.8, 0.4}, {0, 0}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(VX(obj[0], i), want[i][0], 1e-9);
    EXPECT_NEAR(VY(obj[0], i), want[i][1], 1e-9);
  }
}

TEST_F(DxfConvertTest, TriangleSolidAndTraceAlike) {
  for (const char* type : {"SOLID", "TRACE"}) {
    for (int fill : {0, 1}) {
      SCOPED_TRACE(std::string(type) + (fill ? " filled" : ""));
      doc_->OnNewDocument();
      Row row;
      row.fill = fill;
      // The fourth corner repeats the third. It must collapse, leaving three corners and the
      // closing vertex, 4 in all.
      ASSERT_EQ(1, ImportOne([&](DxfBuilder& b) { Corners(b, type, "L", {{0, 0}, {1, 0}, {0, 1}, {0, 1}}); }, row));
      auto obj = Objects();
      ASSERT_EQ(obj.size(), 1u);
      EXPECT_EQ(obj[0]->m_nVertices, 4);
      EXPECT_TRUE(Closed(obj[0]));
      EXPECT_EQ(Shape(obj[0]), fill ? "Poex" : "Round");
    }
  }
}

TEST_F(DxfConvertTest, CirclesFlashBelowAnInchAndAreDrawnOrFilledFromAnInch) {
  // The limit applies to the diameter: a radius of 0.25 is 0.5 in and flashes, while 0.5 is
  // exactly 1 in and already counts as too large. What is not flashed is drawn with a Round or, on
  // a fill layer, becomes a polygon.
  struct Case {
    double radius;
    int fill;
    bool flash;
    const char* shape;
  } cases[] = {{0.25, 0, true, "Round"}, {0.5, 0, false, "Round"}, {0.5, 1, false, "Poex"}};
  for (const Case& k : cases) {
    doc_->OnNewDocument();
    Row row;
    row.flashRound = 1;
    row.fill = k.fill;
    ASSERT_EQ(1, ImportOne([&](DxfBuilder& b) { Circle(b, "L", 2, 3, k.radius); }, row));
    auto obj = Objects();
    ASSERT_EQ(obj.size(), 1u);
    EXPECT_EQ(obj[0]->IsFlash(), k.flash);
    EXPECT_EQ(Shape(obj[0]), k.shape);
    if (k.flash) {
      EXPECT_NEAR(SizeX(obj[0]), 0.5, 1e-9);
      EXPECT_NEAR(X(obj[0]->m_dX), 2, 1e-9);
    } else {
      EXPECT_TRUE(Closed(obj[0]));
      // The path starts on the right of the centre: 2 + 0.5 = 2.5.
      EXPECT_NEAR(VX(obj[0], 0), 2.5, 1e-9);
    }
  }
}

TEST_F(DxfConvertTest, PointIsADefLineFlashWhateverTheLayer) {
  // Every option is on, to show that none of them changes a point: it stays a Round of the default
  // 0.005.
  Row row{1, 1, 1, 1, 1};
  ASSERT_EQ(1, ImportOne([](DxfBuilder& b) { b.G(0, "POINT").G(8, "L").Point(10, 0.5, 0.25, 0); }, row));
  auto obj = Objects();
  ASSERT_EQ(obj.size(), 1u);
  EXPECT_TRUE(obj[0]->IsFlash());
  EXPECT_EQ(Shape(obj[0]), "Round");
  EXPECT_NEAR(SizeX(obj[0]), 0.005, 1e-9);
  EXPECT_NEAR(X(obj[0]->m_dX), 0.5, 1e-9);
  EXPECT_NEAR(Y(obj[0]->m_dY), 0.25, 1e-9);
}

TEST_F(DxfConvertTest, EllipseByItsSweep) {
  const double pi = 3.141592653589793;
  struct Case {
    const char* name;
    // Half the sweep gives half the vertices, 63 against 126. Only the full sweep closes and can
    // be filled; the last case has fill on and is still drawn as an open line.
    double t0, t1;
    int fill;
    int vertices;
    bool closed;
    const char* shape;
  } cases[] = {
      {"full", 0, 2 * pi, 0, 126, true, "Round"},
      {"full filled", 0, 2 * pi, 1, 126, true, "Poex"},
      {"0 to pi is an open half", 0, pi, 0, 63, false, "Round"},
      {"pi/2 to 3pi/2 stays open on a fill layer", pi / 2, 3 * pi / 2, 1, 63, false, "Round"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    doc_->OnNewDocument();
    Row row;
    row.fill = k.fill;
    ASSERT_EQ(1, ImportOne([&](DxfBuilder& b) { Ellipse(b, "L", k.t0, k.t1); }, row));
    auto obj = Objects();
    ASSERT_EQ(obj.size(), 1u);
    const COrvaneBeam* b = obj[0];
    EXPECT_EQ(b->m_nVertices, k.vertices);
    EXPECT_EQ(Closed(b), k.closed);
    EXPECT_EQ(Shape(b), k.shape);
    // Every point on the ellipse about (1,1) with half axes 0.5 and 0.25.
    for (int i = 0; i < b->m_nVertices; ++i) {
      // Divides by the half axes, which turns the ellipse into a circle of radius 1.
      const double u = (VX(b, i) - 1) / 0.5, v = (VY(b, i) - 1) / 0.25;
      EXPECT_NEAR(u * u + v * v, 1.0, 1e-9);
    }
    // The ends must sit exactly at t0 and t1, not at the nearest step. For pi/2 the cosine is 0,
    // which puts the first vertex at x = 1.
    EXPECT_NEAR(VX(b, 0), 1 + 0.5 * std::cos(k.t0), 1e-9);
    EXPECT_NEAR(VX(b, b->m_nVertices - 1), 1 + 0.5 * std::cos(k.t1), 1e-9);
  }
}

TEST_F(DxfConvertTest, SolidHatchIslandIsClearAfterItsOuterPath) {
  Row row;
  row.fill = 1;
  // The island is given first: it is still committed after the path around it.
  ASSERT_EQ(1, ImportOne([](DxfBuilder& b) { SquareHatch(b, "L", true, {{0.25, 0.25, 0.5}, {0, 0, 1}}); }, row));
  auto obj = Objects();
  ASSERT_EQ(obj.size(), 2u);
  // The second vertex tells the two squares apart: 0 + 1 = 1.0 for the outer one and 0.25 + 0.5 =
  // 0.75 for the island. The order matters because the island clears what was laid down before it;
  // placed first, it would be covered by the outer polygon.
  EXPECT_EQ(Shape(obj[0]), "Poex");
  EXPECT_EQ(obj[0]->m_nKind, kBeamPolygon);
  EXPECT_NEAR(VX(obj[0], 1), 1.0, 1e-9);
  EXPECT_EQ(Shape(obj[1]), "Poin");
  EXPECT_EQ(obj[1]->m_nKind, kBeamVoid);
  EXPECT_NEAR(VX(obj[1], 1), 0.75, 1e-9);
  for (const COrvaneBeam* b : obj) EXPECT_EQ(b->m_nVertices, 5);
}

TEST_F(DxfConvertTest, PatternHatchIsClosedDrawsAndIgnoreHatchNothing) {
  Row row;
  row.fill = 1;
  // The layer has fill on and the inner square is an island, yet a pattern hatch is neither filled
  // nor cleared: both paths come out as plain closed lines.
  ASSERT_EQ(1, ImportOne([](DxfBuilder& b) { SquareHatch(b, "L", false, {{0, 0, 1}, {0.25, 0.25, 0.5}}); }, row));
  auto obj = Objects();
  ASSERT_EQ(obj.size(), 2u);
  for (const COrvaneBeam* b : obj) {
    EXPECT_EQ(Shape(b), "Round");
    EXPECT_TRUE(Closed(b));
  }
  doc_->OnNewDocument();
  WriteProfileInt("DXFIn", "IgnoreHatch", 1);
  // A solid hatch on its own, so nothing else can leave an object. The import still reports
  // success with an empty result.
  ASSERT_EQ(1, ImportOne([](DxfBuilder& b) { SquareHatch(b, "L", true, {{0, 0, 1}}); }, row));
  EXPECT_TRUE(Objects().empty());
}

TEST_F(DxfConvertTest, HatchArcSweepsFromStartToEndInItsDirection) {
  // A line to (1,0), then a counter-clockwise arc about (0,0) from 350 to
  // 10 degrees: it sweeps 20 degrees, not 340.
  const double deg = 3.141592653589793 / 180;
  ASSERT_EQ(1, ImportOne([&](DxfBuilder& b) {
    b.G(0, "HATCH").G(8, "L").Point(10, 0, 0, 0).G(2, "SOLID").G(70, "1").G(71, "0").G(91, "1");
    b.G(92, "1").G(93, "2");
    b.G(72, "1").G(10, 0.0).G(20, 0.0).G(11, 1.0).G(21, 0.0);
    // Group 72 with 2 makes this edge an arc: centre, radius, start and end angle in degrees, and
    // 73 set to 1 for counter-clockwise.
    b.G(72, "2").G(10, 0.0).G(20, 0.0).G(40, 1.0).G(50, 350.0).G(51, 10.0).G(73, "1");
    b.G(97, "0").G(75, "0").G(76, "1").G(98, "0");
  }));
  auto obj = Objects();
  ASSERT_EQ(obj.size(), 1u);
  const COrvaneBeam* b = obj[0];
  // The arc ends at 20 degrees, then the path closes back to (0,0).
  const int n = b->m_nVertices;
  ASSERT_GE(n, 4);
  // The sweep is laid on from where the line ended, (1,0) at 0 degrees, and not from 350 degrees,
  // so the arc ends at 0 + 20.
  EXPECT_NEAR(VX(b, n - 2), std::cos(20 * deg), 1e-9);
  EXPECT_NEAR(VY(b, n - 2), std::sin(20 * deg), 1e-9);
  // An arc started at 350 degrees, run clockwise or taken the long way round would dip below the x
  // axis. The tolerance allows for rounding at y = 0.
  for (int i = 1; i < n - 1; ++i) EXPECT_GE(VY(b, i), -1e-9);
}

TEST_F(DxfConvertTest, FullApertureTableSkipsAndCountsCircleOutlineAndScaledCopy) {
  Drawing d;
  d.layers.push_back({"L", 7});
  d.blocks.push_back([](DxfBuilder& b) { Block(b, "B", 0, 0, [](DxfBuilder& c) { Line(c, "0", 0, 0, 1, 0); }); });
  // Each entity needs an aperture the full table does not have: a Round of 0.5 in, a polygon for
  // the outline, and the block's default line of 0.005 scaled 300 times to 1.5 in.
  d.entities = [](DxfBuilder& b) {
    Circle(b, "L", 0, 0, 0.25);
    LwPolyline(b, "L", {{0, 0}, {1, 0}}, false, 0.1);
    Insert(b, "L", "B", 1, 1, 300);
  };
  // Every slot holds a Round of 0.0001 .. 0.0990 in; the default line is one of them.
  for (int i = 0; i < kUsedApertureSlots; ++i) doc_->SetAperture(i, "Round", i + 1, i + 1, "");
  Row row;
  row.flashRound = 1;
  row.outPoly = 1;
  ASSERT_EQ(1, Import(d, row));
  EXPECT_TRUE(Objects().empty());
  // The three losses share one log line with a count, rather than one line each.
  EXPECT_NE(doc_->m_strImportErrorLog.find("Aperture Table Full\t\t3 Entities Skipped\t\t\t@@1\n"), std::string::npos)
      << doc_->m_strImportErrorLog;
}

// ---- Blocks and inserts ----

Drawing OneBlock(double bx, double by, const std::function<void(DxfBuilder&)>& body,
                 const std::function<void(DxfBuilder&)>& entities) {
  // Builds a drawing with one block B whose base point is (bx, by), and with layers L and M to
  // place it on.
  Drawing d;
  d.layers.push_back({"L", 7});
  d.layers.push_back({"M", 7});
  // Captures by copy because the callback runs later, inside Text(), when the arguments of this
  // function are gone.
  d.blocks.push_back([=](DxfBuilder& b) { Block(b, "B", bx, by, body); });
  d.entities = entities;
  return d;
}

void Point(DxfBuilder& b, const std::string& layer, double x, double y) {
  b.G(0, "POINT").G(8, layer).Point(10, x, y, 0);
}

// Inserts block B on layer L at its own size, as a grid: groups 70 and 71 hold the numbers of
// columns and rows, 44 and 45 the distances between them, and 50 the turn in degrees.
void ArrayInsert(DxfBuilder& b, double x, double y, double rotDeg, int cols, int rows, double dc, double dr) {
  b.G(0, "INSERT").G(8, "L").G(2, "B").Point(10, x, y, 0).G(41, 1.0).G(42, 1.0).G(50, rotDeg)
      .G(70, std::to_string(cols)).G(71, std::to_string(rows)).G(44, dc).G(45, dr);
}

TEST_F(DxfConvertTest, InsertWithoutCountsPlacesOneCopyWithTheBaseOnTheInsertionPoint) {
  // Column and row counts of 0 still mean one copy. The line starts on the block's base point
  // (10,5), which lands on (2,3), so it runs from 2 to 3 in x.
  ASSERT_EQ(1, Import(OneBlock(10, 5, [](DxfBuilder& c) { Line(c, "0", 10, 5, 11, 5); },
                               [](DxfBuilder& b) { ArrayInsert(b, 2, 3, 0, 0, 0, 0, 0); })));
  auto obj = Objects();
  ASSERT_EQ(obj.size(), 1u);  // no template is left
  ASSERT_EQ(obj[0]->m_nVertices, 2);
  EXPECT_NEAR(VX(obj[0], 0), 2, 1e-9);
  EXPECT_NEAR(VY(obj[0], 0), 3, 1e-9);
  EXPECT_NEAR(VX(obj[0], 1), 3, 1e-9);
  // The line was drawn on layer 0 inside the block and takes the layer of the insert.
  EXPECT_EQ(obj[0]->m_nLayer, doc_->FindNameIndex(&doc_->m_astrLayerName, "L"));
  // The block's template objects must be gone once the import ends; left behind, they would show
  // up beside the copies.
  EXPECT_TRUE(importer_->m_aDxfBlockObjects[0].IsEmpty());
  // The integer points count thousandths of an inch, so the line of 1 in spans 1000.
  EXPECT_EQ(obj[0]->m_aPoints[1].x - obj[0]->m_aPoints[0].x, 1000);  // integer points refreshed
}

TEST_F(DxfConvertTest, ArrayIsTurnedOnlyAtTheQuarterTurns) {
  struct Case {
    // Three columns 1 apart and two rows 2 apart. At 90.0002 degrees, near enough to a quarter
    // turn, a column step of (1,0) becomes (0,1) and a row step of (0,2) becomes (-2,0). At 45
    // degrees the grid stays upright. The copies step along x first in both lists.
    double rot;
    std::vector<std::pair<double, double>> cells;
  } cases[] = {
      {90.0002, {{5, 5}, {3, 5}, {5, 6}, {3, 6}, {5, 7}, {3, 7}}},
      {45.0, {{5, 5}, {6, 5}, {7, 5}, {5, 7}, {6, 7}, {7, 7}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.rot);
    doc_->OnNewDocument();
    ASSERT_EQ(1, Import(OneBlock(0, 0, [](DxfBuilder& c) { Point(c, "0", 0, 0); },
                                 [&](DxfBuilder& b) { ArrayInsert(b, 5, 5, k.rot, 3, 2, 1, 2); })));
    auto obj = Objects();
    ASSERT_EQ(obj.size(), k.cells.size());
    for (size_t i = 0; i < obj.size(); ++i) {
      EXPECT_NEAR(X(obj[i]->m_dX), k.cells[i].first, 1e-6) << i;
      EXPECT_NEAR(Y(obj[i]->m_dY), k.cells[i].second, 1e-6) << i;
    }
  }
}

TEST_F(DxfConvertTest, ScaledInsertScalesRoundFlashes) {
  Row row;
  row.flashRound = 1;
  // The circle has a diameter of 0.01 and sits 0.5 to the right of the block's base point. A scale
  // of 2 doubles both: the flash becomes 0.02 wide and lands at 4 + 0.5 * 2 = 5.
  ASSERT_EQ(1, Import(OneBlock(1, 1, [](DxfBuilder& c) { Circle(c, "0", 1.5, 1, 0.005); },
                               [](DxfBuilder& b) { Insert(b, "L", "B", 4, 4, 2); }),
                      row));
  auto obj = Objects();
  ASSERT_EQ(obj.size(), 1u);
  EXPECT_EQ(Shape(obj[0]), "Round");
  EXPECT_NEAR(SizeX(obj[0]), 0.02, 1e-9);
  EXPECT_NEAR(X(obj[0]->m_dX), 5, 1e-9);
  EXPECT_NEAR(Y(obj[0]->m_dY), 4, 1e-9);
  // The bounding rectangle must follow the new size: 0.02 in is 20 thousandths, where the unscaled
  // flash would need just 10.
  EXPECT_GE(obj[0]->m_rect.Width(), 20);
}

TEST_F(DxfConvertTest, TurnedRectFlashBecomesCustomAndARectPathKeepsItsKind) {
  // Templates made by hand: a Rect flash and a path drawn with the Rect.
  const int rect = doc_->FindOrAddAperture(true, 0, "Rect", 0.02, 0.01, 0);
  ASSERT_GE(rect, 0);
  // Gives block 0 a base point at the origin, so the templates turn about (0,0).
  importer_->m_aDxfBlockBase.assign(1, {0, 0, 0});
  COrvaneBeam* flash = doc_->NewBeam();
  flash->m_nDcode = rect + 10;
  flash->m_nKind = kBeamRectFlash;
  // One inch to the right of the base point, so the turned position is simply the cosine and sine
  // of the angle.
  flash->m_dX = 1000000;
  COrvaneBeam* path = doc_->NewBeam();
  path->m_nDcode = rect + 10;
  path->m_nKind = kBeamRectPath;
  const ImportVertex v[2] = {{0, 0, 0, 0}, {1000000, 0, 0, 0}};
  path->SetVertices(v, 2);
  importer_->m_aDxfBlockObjects[0].AddTail(flash);
  importer_->m_aDxfBlockObjects[0].AddTail(path);
  auto rec = std::make_unique<DxfEntityRecord>();
  rec->type = DxfImporter::kInsert;
  rec->insert.scale[0] = rec->insert.scale[1] = 1.0;
  // In radians and far from a quarter turn, so an upright Rect can no longer show the turned
  // flash.
  rec->insert.rotation = 0.5;
  // Called directly for block 0 with target layer 3, without a drawing, since the templates above
  // were put into the importer by hand.
  importer_->ExplodeDxfInsert(*rec, 0, 3);
  auto obj = Objects();
  // NewBeam() had already added the two templates to the document, so the copies are the third and
  // fourth objects, in template order.
  ASSERT_EQ(obj.size(), 4u);
  EXPECT_EQ(Shape(obj[2]), "Custom");
  EXPECT_EQ(obj[2]->m_nKind, kBeamCustom);
  // A path keeps its aperture: turning it moves its vertices, and the Rect that draws it stays as
  // it is.
  EXPECT_EQ(obj[3]->m_nKind, kBeamRectPath);
  EXPECT_NEAR(X(obj[2]->m_dX), std::cos(0.5), 1e-9);
  EXPECT_NEAR(Y(obj[2]->m_dY), std::sin(0.5), 1e-9);
  EXPECT_EQ(obj[2]->m_nLayer, 3);
}

TEST_F(DxfConvertTest, TextHeadOfAScaledCopyTakesTheScaledSize) {
  importer_->m_aDxfBlockBase.assign(1, {0, 0, 0});
  COrvaneBeam* head = doc_->NewBeam();
  head->m_nGroup = 1;
  head->m_nDcode = 10;
  // The sixth field is the text size, 0.1. It must follow the scale while the fields around it
  // come through character by character.
  head->m_strAttr = "romans.shx,0,0,0,0,0.100000,0.000000,1.000000,0,0,0,AB";
  importer_->m_aDxfBlockObjects[0].AddTail(head);
  auto rec = std::make_unique<DxfEntityRecord>();
  rec->type = DxfImporter::kInsert;
  rec->insert.scale[0] = rec->insert.scale[1] = 2.0;
  importer_->ExplodeDxfInsert(*rec, 0, 1);
  auto obj = Objects();
  // The template itself counts as the first object, so the copy is at index 1.
  ASSERT_EQ(obj.size(), 2u);
  // 0.1 * 2 = 0.2, written with four decimals; the template had six, so the field was really
  // written anew.
  EXPECT_EQ(std::string(obj[1]->m_strAttr.view()), "romans.shx,0,0,0,0,0.2000,0.000000,1.000000,0,0,0,AB");
}

TEST_F(DxfConvertTest, LayerZeroTakesTheLayerOfThePlacingInsert) {
  Drawing d;
  d.layers.push_back({"L", 7});
  d.layers.push_back({"M", 7});
  d.blocks.push_back([](DxfBuilder& b) {
    Block(b, "OUTER", 0, 0, [](DxfBuilder& c) {
      // The three lines come out at y = 0, 1 and 2, which tells them apart later: OUTER's own
      // line, INNER placed on layer 0, and INNER placed on M. The first two pass layer 0 up to the
      // insert on L, while the third stops at M.
      Line(c, "0", 0, 0, 1, 0);
      Insert(c, "0", "INNER", 0, 1);
      Insert(c, "M", "INNER", 0, 2);
    });
  });
  d.blocks.push_back([](DxfBuilder& b) { Block(b, "INNER", 0, 0, [](DxfBuilder& c) { Line(c, "0", 0, 0, 1, 0); }); });
  d.entities = [](DxfBuilder& b) { Insert(b, "L", "OUTER", 0, 0); };
  ASSERT_EQ(1, Import(d));
  auto obj = Objects();
  ASSERT_EQ(obj.size(), 3u);
  const int l = doc_->FindNameIndex(&doc_->m_astrLayerName, "L"), m = doc_->FindNameIndex(&doc_->m_astrLayerName, "M");
  ASSERT_GT(l, 0);
  ASSERT_GT(m, 0);
  std::map<int, int> layerOfY;
  // Keyed by height so the test does not depend on the order of the objects. Rounding matters: a y
  // of 0.9999999 cut to an integer would be filed under 0.
  for (const COrvaneBeam* b : obj) layerOfY[static_cast<int>(std::lround(VY(b, 0)))] = b->m_nLayer;
  EXPECT_EQ(layerOfY[0], l);
  EXPECT_EQ(layerOfY[1], l);
  EXPECT_EQ(layerOfY[2], m);
}

TEST_F(DxfConvertTest, NestedBlockBaseComesFromTheBlockList) {
  // INNER is placed by OUTER only, so it has no entry of its own among the
  // referenced blocks; its base point still lands on the insertion point.
  Drawing d;
  d.layers.push_back({"L", 7});
  d.blocks.push_back([](DxfBuilder& b) {
    Block(b, "OUTER", 0, 0, [](DxfBuilder& c) { Insert(c, "0", "INNER", 5, 5); });
  });
  d.blocks.push_back([](DxfBuilder& b) {
    // The line starts on INNER's base point, so it must begin at (5,5). If the base were taken as
    // (0,0), it would begin at (6,7).
    Block(b, "INNER", 1, 2, [](DxfBuilder& c) { Line(c, "0", 1, 2, 2, 2); });
  });
  d.entities = [](DxfBuilder& b) { Insert(b, "L", "OUTER", 0, 0); };
  ASSERT_EQ(1, Import(d));
  auto obj = Objects();
  ASSERT_EQ(obj.size(), 1u);
  EXPECT_NEAR(VX(obj[0], 0), 5, 1e-9);
  EXPECT_NEAR(VY(obj[0], 0), 5, 1e-9);
}

TEST_F(DxfConvertTest, SevenLevelsKeepSixAndLogTheSkippedInsert) {
  Drawing d;
  d.layers.push_back({"L", 7});
  // Builds a chain in which each block draws a line at the height of its own number and inserts
  // the next. B7 would be the seventh level, so its line at y = 7 is the one that must be missing.
  for (int i = 1; i <= 7; ++i) {
    // Takes i by value because the callbacks run after this loop has ended.
    d.blocks.push_back([i](DxfBuilder& b) {
      Block(b, "B" + std::to_string(i), 0, 0, [i](DxfBuilder& c) {
        Line(c, "0", 0, i, 1, i);
        if (i < 7) Insert(c, "0", "B" + std::to_string(i + 1), 0, 0);
      });
    });
  }
  d.entities = [](DxfBuilder& b) { Insert(b, "L", "B1", 0, 0); };
  ASSERT_EQ(1, Import(d));
  auto obj = Objects();
  ASSERT_EQ(obj.size(), 6u);
  // The lines arrive from the outermost block inwards, at heights 1 to 6.
  for (size_t i = 0; i < obj.size(); ++i) EXPECT_NEAR(VY(obj[i], 0), static_cast<double>(i + 1), 1e-9);
  const std::string& log = doc_->m_strImportErrorLog;
  const std::string line = "Insert\t\tNested block(More than 6 levels) Skipped\t\t\t@@1\n";
  ASSERT_NE(log.find(line), std::string::npos) << log;
  // The first and the last match are the same place, so the line was logged exactly once.
  EXPECT_EQ(log.find(line), log.rfind(line));
}

// A block that inserts itself ten times multiplies at every level; the
// scan of its nested inserts stops at its budget, logs it once and the
// import still ends.
TEST_F(DxfConvertTest, SelfInsertingBlockStopsAtTheNestedBudget) {
  Drawing d;
  d.layers.push_back({"L", 7});
  d.blocks.push_back([](DxfBuilder& b) {
    Block(b, "SELF", 0, 0, [](DxfBuilder& c) {
      Line(c, "0", 0, 0, 1, 0);
      for (int k = 0; k < 10; ++k) Insert(c, "0", "SELF", k, 0);
    });
  });
  d.entities = [](DxfBuilder& b) { Insert(b, "L", "SELF", 0, 0); };
  // A small budget keeps the test quick. It must be set before the import, and the number also
  // appears in the log line.
  importer_->m_nMaxNestedVisits = 50;
  ASSERT_EQ(1, Import(d));
  const std::string& log = doc_->m_strImportErrorLog;
  const std::string line = "Insert\t\tNested block entities beyond 50 Skipped\t\t\t@@1\n";
  ASSERT_NE(log.find(line), std::string::npos) << log;
  EXPECT_EQ(log.find(line), log.rfind(line));
  // The objects are bounded by the budget, and the check after it makes sure that hitting the
  // limit does not throw away what was read up to then.
  EXPECT_LE(Objects().size(), 50u);
  EXPECT_GT(Objects().size(), 0u);
}

TEST_F(DxfConvertTest, DownExtrusionIsCorrectedInTheFirstLevelOnly) {
  Drawing d;
  d.layers.push_back({"L", 7});
  d.blocks.push_back([](DxfBuilder& b) {
    Block(b, "B1", 0, 0, [](DxfBuilder& c) {
      LwPolyline(c, "0", {{1, 0}, {2, 0}}, false);
      // Groups belong to the entity written last, so this gives the polyline an extrusion pointing
      // down, which makes its own X axis run the other way: 1 becomes -1.
      c.Point(210, 0, 0, -1);
      Line(c, "0", 1, 3, 2, 3);  // world coordinates: never mirrored
      c.Point(210, 0, 0, -1);
      Insert(c, "0", "B2", 0, 0);
    });
  });
  d.blocks.push_back([](DxfBuilder& b) {
    Block(b, "B2", 0, 0, [](DxfBuilder& c) {
      LwPolyline(c, "0", {{1, 1}, {2, 1}}, false);
      // The same extrusion as in B1, but one level deeper, where the points are expected as drawn.
      c.Point(210, 0, 0, -1);
    });
  });
  d.entities = [](DxfBuilder& b) { Insert(b, "L", "B1", 0, 0); };
  ASSERT_EQ(1, Import(d));
  auto obj = Objects();
  ASSERT_EQ(obj.size(), 3u);
  EXPECT_NEAR(VX(obj[0], 0), -1, 1e-9);  // level 1: mirrored in X
  EXPECT_NEAR(VX(obj[1], 0), 1, 1e-9);   // the LINE
  EXPECT_NEAR(VX(obj[2], 0), 1, 1e-9);   // level 2: as drawn
  const std::string& log = doc_->m_strImportErrorLog;
  const std::string line = "Corrected: Entity Extrusion Dir.(Z=-1)\t\t\t\t@@1\n";
  ASSERT_NE(log.find(line), std::string::npos);
  // Several entities point down, yet the correction is logged once for the entity that was
  // inserted.
  EXPECT_EQ(log.find(line), log.rfind(line));
}

TEST_F(DxfConvertTest, NestedApertureBlockFlashMovesOnlyWithTheInsertsAbove) {
  Drawing d;
  d.layers.push_back({"L", 7});
  d.blocks.push_back([](DxfBuilder& b) { Block(b, "PAD", 0, 0, [](DxfBuilder& c) { Line(c, "0", 0, 0, 1, 1); }); });
  d.blocks.push_back([](DxfBuilder& b) {
    // The scale of 5 and the turn of 30 belong to the pad's own insert and must not affect the
    // flash; just its position (1,0) and the insert of B above it count.
    Block(b, "B", 0, 0, [](DxfBuilder& c) { Insert(c, "0", "PAD", 1, 0, 5, 30); });
  });
  d.entities = [](DxfBuilder& b) { Insert(b, "L", "B", 10, 10); };
  doc_->SetAperture(5, "Square", 200, 200, "");
  // Written out by hand because Import() offers no way to change the selection between opening the
  // drawing and running the import.
  const std::string path = dir_ + "/t.dxf";
  d.version = "AC1015";
  std::ofstream(path, std::ios::binary) << d.Text();
  ASSERT_TRUE(importer_->OpenDrawing(path));
  DxfImportSelection sel = importer_->BuildFirstSelection();
  // Names the block and the aperture slot that replaces it, so PAD's line is not drawn and a flash
  // of slot 5 takes its place.
  sel.m_astrApertureBlocks = {"PAD - 5"};
  ASSERT_EQ(1, importer_->RunDxfImport(sel));
  auto obj = Objects();
  ASSERT_EQ(obj.size(), 1u);
  // Slot 5 is D-code 5 + 10 = 15, and the flash lands at 10 + 1 = 11 in x.
  EXPECT_EQ(obj[0]->m_nDcode, 15);
  EXPECT_NEAR(X(obj[0]->m_dX), 11, 1e-9);
  EXPECT_NEAR(Y(obj[0]->m_dY), 10, 1e-9);
}

TEST_F(DxfConvertTest, MirroredInsertMirrorsItsArcs) {
  ASSERT_EQ(1, Import(OneBlock(0, 0, [](DxfBuilder& c) { Arc(c, "0", 0, 0, 1, 0, 90); },
                               [](DxfBuilder& b) {
                                 // A scale of -1 in x alone is a mirror. The quarter from (1,0) to
                                 // (0,1) becomes one from (-1,0) to (0,1), and its direction turns
                                 // from counter-clockwise to clockwise.
                                 b.G(0, "INSERT").G(8, "L").G(2, "B").Point(10, 0, 0, 0).G(41, -1.0).G(42, 1.0);
                               })));
  auto obj = Objects();
  ASSERT_EQ(obj.size(), 1u);
  const COrvaneBeam* b = obj[0];
  const int n = b->m_nVertices;
  EXPECT_NEAR(VX(b, 0), -1, 1e-9);
  EXPECT_NEAR(VY(b, n - 1), 1, 1e-9);
  // Clockwise now: every arc vertex's bulge is negative, and the points
  // stay in the upper left quarter.
  for (int i = 0; i < n; ++i) {
    if (b->m_pVertices[i].m_nArcFlag != 0) {
      EXPECT_LT(b->m_pVertices[i].m_dBulge, 0);
    }
    EXPECT_LE(VX(b, i), 1e-9);
    EXPECT_NEAR(std::hypot(VX(b, i), VY(b, i)), 1.0, 1e-6);
  }
}

TEST_F(DxfConvertTest, ArrayCountsAreCutToAThousandEachWithALogLine) {
  // 5000 columns are cut to 1000 and the single row stays, so 1000 * 1 copies are left.
  ASSERT_EQ(1, Import(OneBlock(0, 0, [](DxfBuilder& c) { Point(c, "0", 0, 0); },
                               [](DxfBuilder& b) { ArrayInsert(b, 0, 0, 0, 5000, 1, 0.01, 0); })));
  EXPECT_EQ(Objects().size(), 1000u);
  EXPECT_NE(doc_->m_strImportErrorLog.find("Insert\t\tArray of more than 1000 Columns or Rows Cut to 1000\t\t\t@@1\n"),
            std::string::npos);
}

TEST_F(DxfConvertTest, InsertsOfNoNumberOrHugeFactorsStayInTheObjectSpace) {
  // Scales and turns that are no numbers or overflow: the copies' points
  // stop at the edge of the object space, their apertures keep the D-code.
  for (const char* scale : {"nan", "1e300", "-inf"}) {
    SCOPED_TRACE(scale);
    doc_->OnNewDocument();
    Row row;
    row.flashRound = 1;
    // Text values go into the number groups so that the reader meets them as a broken file would
    // give them.
    ASSERT_EQ(1, Import(OneBlock(0, 0,
                                 [](DxfBuilder& c) {
                                   Circle(c, "0", 0.5, 0.5, 0.01);
                                   Line(c, "0", 0, 0, 1, 0);
                                 },
                                 [&](DxfBuilder& b) {
                                   b.G(0, "INSERT").G(8, "L").G(2, "B").Point(10, 1, 1, 0).G(41, scale).G(42, scale)
                                       .G(50, "nan");
                                   // An ordinary insert of the same block follows the damaged one,
                                   // so the templates are used again after it.
                                   Insert(b, "L", "B", 1, 1, 1);
                                 }),
                        row));
    EXPECT_GE(importer_->m_anConverted[DxfImporter::kInsert], 1);
    for (const COrvaneBeam* b : Objects()) {
      EXPECT_TRUE(std::isfinite(b->m_dX) && std::isfinite(b->m_dY));
      // Flashes have a position and paths have vertices, so both are tested on each object.
      for (int i = 0; i < b->m_nVertices; ++i)
        EXPECT_TRUE(std::isfinite(b->m_pVertices[i].m_dX) && std::isfinite(b->m_pVertices[i].m_dY));
    }
  }
}

TEST_F(DxfConvertTest, CopiesPastTheLimitAreCutWithALogLine) {
  // Four columns and two rows ask for 8 copies, so the last three are dropped.
  importer_->m_nMaxInsertCopies = 5;
  ASSERT_EQ(1, Import(OneBlock(0, 0, [](DxfBuilder& c) { Point(c, "0", 0, 0); },
                               [](DxfBuilder& b) { ArrayInsert(b, 0, 0, 0, 4, 2, 0.1, 0.1); })));
  auto obj = Objects();
  ASSERT_EQ(obj.size(), 5u);
  EXPECT_NEAR(X(obj[4]->m_dX), 0.0, 1e-9);  // rows first: the fifth copy opens the second row
  EXPECT_NEAR(Y(obj[4]->m_dY), 0.1, 1e-9);
  EXPECT_NE(doc_->m_strImportErrorLog.find("Insert\t\tCopies beyond 5 Skipped\t\t\t@@1\n"), std::string::npos);
}

TEST_F(DxfConvertTest, PolylineBeyondTheBufferIsDroppedWithTheSidesComplaint) {
  // 17,000 straight vertices: the reader keeps 16,000, the commit refuses them.
  std::vector<V> vs;
  // The y value alternates between 0 and 0.001, so no vertex repeats another and no three in a row
  // lie on one line that could be merged.
  for (int i = 0; i < 17000; ++i) vs.push_back({i * 0.001, (i % 2) * 0.001});
  ASSERT_EQ(1, ImportOne([&](DxfBuilder& b) { LwPolyline(b, "L", vs, false); }));
  EXPECT_TRUE(Objects().empty());
  EXPECT_NE(doc_->m_strImportErrorLog.find("A Boundary Exceeds 16,000 Sides - Skipped"), std::string::npos);
  // A polyline the buffer holds still follows.
  doc_->OnNewDocument();
  // Keeps the first 15,000 of the same points, so just the length differs from the polyline that
  // was refused.
  vs.resize(15000);
  ASSERT_EQ(1, ImportOne([&](DxfBuilder& b) { LwPolyline(b, "L", vs, false); }));
  auto obj = Objects();
  ASSERT_EQ(obj.size(), 1u);
  // The exact count also shows that nothing of the dropped polyline was left in the buffer.
  EXPECT_EQ(obj[0]->m_nVertices, 15000);
}

}  // namespace
}  // namespace dxfconverttest
