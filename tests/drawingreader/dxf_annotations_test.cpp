// HATCH, MLINE, LEADER, VIEWPORT, TOLERANCE and IMAGE read from DXF, walked
// through the records and the blocks they point at.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawingreader/tolvex.h"
#include "tests/drawingreader/test_files.h"

namespace {

using tolvex_test::DxfBuilder;
using tolvex_test::ScratchDir;

// Writes the bytes to a scratch file and keeps it open for reading as long as the object lives.
// The destructor body ends the operation first, and the members, with the scratch directory among
// them, are destroyed after that. A refused file leaves slot negative, which the tests check
// themselves.
class Opened {
 public:
  explicit Opened(const std::string& bytes) {
    path_ = dir_.Write("a.dxf", bytes);
    slot = CDBStartFileReading(path_.c_str());
  }
  ~Opened() {
    if (slot >= 0) CDBEndOperation(slot);
  }
  // The records of the model-space entities in chain order.
  std::vector<DxfEntityRecord> Records() const {
    std::vector<DxfEntityRecord> out;
    const DwgHandle* model = nullptr;
    if (CDBBlockTableFindHandle(slot, "*MODEL_SPACE", &model) != 0) return out;
    const DwgHandle* h = nullptr;
    // CDBGetCurrentEntity reads the entity the walk stands on, so it is called before
    // CDBNextEntity moves on. The limit of 1000 ends the loop if a damaged chain ran in a circle.
    for (int rc = CDBFirstEntity(slot, model, &h); rc == 0 && out.size() < 1000; rc = CDBNextEntity(slot, &h)) {
      DxfEntityRecord r;
      // A fill pattern in place of zeros, so that a test can tell a field the library set to 0
      // from one it left untouched.
      std::memset(&r, 0xAB, sizeof r);
      if (CDBGetCurrentEntity(slot, &r) == 0) out.push_back(r);
    }
    return out;
  }
  int32_t slot = -1;

 private:
  ScratchDir dir_;
  std::string path_;
};

// Returns a builder with the ENTITIES section still open: a test appends its entities and Finish
// closes the section. The header declares AC1015, and the two layers have the handles 10 and 11.
DxfBuilder Begin() {
  DxfBuilder b;
  b.Section("HEADER").G(9, "$ACADVER").G(1, "AC1015").G(9, "$HANDSEED").G(5, "1000").EndSection();
  b.Section("TABLES").G(0, "TABLE").G(2, "LAYER").G(0, "LAYER").G(5, "10").G(2, "0").G(70, "0").G(62, "7");
  b.G(0, "LAYER").G(5, "11").G(2, "FROZEN").G(70, "0").G(62, "1");
  b.G(0, "ENDTAB").EndSection();
  b.Section("ENTITIES");
  return b;
}

// Takes the builder by value, so closing it changes a copy and a test can finish the same content
// once as ASCII and once as binary.
std::string Finish(DxfBuilder b, bool binary) {
  b.EndSection().Eof();
  return binary ? b.Binary() : b.Ascii();
}

// A quarter turn in radians, pi/2, for angles that the file gives in degrees.
constexpr double kQuarter = 1.5707963267948966;

// The same group codes change their meaning with their position in a HATCH. Group 10 is the
// elevation point before the paths, a vertex inside a path and a seed after 98; group 330 is the
// owner before the paths and a source object after 97.
TEST(TolvexDxfHatch, PolylinePathWithBulgesAndSources) {
  DxfBuilder b = Begin();
  b.G(0, "HATCH").G(5, "A0").G(8, "0").G(330, "1F").Point(10, 0, 0, 2.5).G(210, 0.0).G(220, 0.0).G(230, 1.0);
  b.G(2, "SOLID").G(70, "1").G(71, "1").G(91, "1");
  // Flags 3 contain bit 2, which marks a polyline path. Because of it, 72 and 73 are read as the
  // bulge and closed flags and 93 counts vertices; without the bit, 93 would count edges.
  b.G(92, "3").G(72, "1").G(73, "1").G(93, "4");
  const double xy[4][2] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
  // The bulges 0, 0.25, 0.5 and 0.75 are exact in binary, so the checks can ask for equality even
  // after the way through text.
  for (int i = 0; i < 4; ++i) b.G(10, xy[i][0]).G(20, xy[i][1]).G(42, 0.25 * i);
  b.G(97, "2").G(330, "2A").G(330, "2B");
  b.G(75, "1").G(76, "1").G(98, "1").G(10, 1.5).G(20, 1.25);
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "ascii");
    Opened d(Finish(b, binary));
    ASSERT_GE(d.slot, 0);
    const auto recs = d.Records();
    ASSERT_EQ(1u, recs.size());
    const DxfEntityRecord& r = recs[0];
    ASSERT_EQ(26, r.type);
    EXPECT_STREQ("SOLID", r.hatch.patternName);
    EXPECT_EQ(1, r.hatch.solidFill);
    EXPECT_EQ(1, r.hatch.associative);
    EXPECT_EQ(2.5, r.hatch.elevation);
    // The owner stays the one read before the paths.
    EXPECT_EQ(0x1Fu, r.owner->low);
    ASSERT_EQ(1, r.hatch.pathCount);
    const HatchBoundaryPath& p = r.hatch.paths[0];
    EXPECT_EQ(3, p.flags);
    const HatchPolylinePathRecord* pl = p.path.polyline;
    ASSERT_NE(nullptr, pl);
    EXPECT_EQ(1, pl->hasBulges);
    EXPECT_EQ(1, pl->closed);
    ASSERT_EQ(4, pl->vertexCount);
    for (int i = 0; i < 4; ++i) {
      // Vertices are stored flat as x, y pairs: vertex 2, the point (4, 3), lies at the indexes 4
      // and 5.
      EXPECT_EQ(xy[i][0], pl->vertices[2 * i]);
      EXPECT_EQ(xy[i][1], pl->vertices[2 * i + 1]);
      EXPECT_EQ(0.25 * i, pl->bulges[i]);
    }
    ASSERT_EQ(2, p.sourceCount);
    EXPECT_EQ(4, p.sources[0].code);
    EXPECT_EQ(0x2Au, p.sources[0].handle.low);
    EXPECT_EQ(0x2Bu, p.sources[1].handle.low);
    EXPECT_EQ(1, r.hatch.style);
    EXPECT_EQ(1, r.hatch.seedCount);
    EXPECT_EQ(1.5, r.hatch.seeds[0]);
    EXPECT_EQ(1.25, r.hatch.seeds[1]);
  }
}

TEST(TolvexDxfHatch, EdgePathOfEveryKindAndPatternLines) {
  DxfBuilder b = Begin();
  b.G(0, "HATCH").G(5, "B0").G(2, "ANSI31").G(70, "0").G(91, "1");
  // Flags without bit 2 make this an edge path, so 93 announces four edges and each following 72
  // opens one and gives its kind.
  b.G(92, "1").G(93, "4");
  b.G(72, "1").G(10, 0.0).G(20, 0.0).G(11, 5.0).G(21, 0.0);
  b.G(72, "2").G(10, 5.0).G(20, 1.0).G(40, 1.0).G(50, 0.0).G(51, 90.0).G(73, "1");
  b.G(72, "3").G(10, 2.0).G(20, 2.0).G(11, 3.0).G(21, 0.0).G(40, 0.5).G(50, 90.0).G(51, 180.0).G(73, "0");
  // Degree 3 with 4 control points needs 4 + 3 + 1 = 8 knots, the number given in 95. Four zeros
  // and four ones clamp the curve at both ends.
  b.G(72, "4").G(94, "3").G(73, "0").G(74, "0").G(95, "8").G(96, "4");
  for (int i = 0; i < 8; ++i) b.G(40, i < 4 ? 0.0 : 1.0);
  for (int i = 0; i < 4; ++i) b.G(10, i * 1.0).G(20, i * 2.0);
  b.G(97, "0");
  // Group 78 announces two pattern lines. Each starts at a 53 and carries its own dash count in
  // 79, which is 2 for the first and 0 for the second.
  b.G(75, "0").G(76, "1").G(52, 45.0).G(41, 2.0).G(78, "2");
  b.G(53, 45.0).G(43, 0.0).G(44, 0.0).G(45, -0.1).G(46, 0.1).G(79, "2").G(49, 0.5).G(49, -0.25);
  b.G(53, 135.0).G(43, 1.0).G(44, 2.0).G(45, 0.3).G(46, 0.4).G(79, "0");
  b.G(47, 0.01).G(98, "0");
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "ascii");
    Opened d(Finish(b, binary));
    ASSERT_GE(d.slot, 0);
    const auto recs = d.Records();
    ASSERT_EQ(1u, recs.size());
    const DxfHatchTail& h = recs[0].hatch;
    ASSERT_EQ(1, h.pathCount);
    const HatchBoundaryPath& p = h.paths[0];
    ASSERT_EQ(4, p.edgeCount);
    const HatchEdgeRecord* e = p.path.edges;
    // The type tells which member of edge is the valid one, so it is asserted before the pointer
    // is followed.
    ASSERT_EQ(1, e[0].type);
    EXPECT_EQ(5.0, e[0].edge.line->end[0]);
    ASSERT_EQ(2, e[1].type);
    EXPECT_EQ(1.0, e[1].edge.arc->radius);
    EXPECT_EQ(0.0, e[1].edge.arc->startAngle);
    EXPECT_NEAR(kQuarter, e[1].edge.arc->endAngle, 1e-12);
    EXPECT_EQ(1, e[1].edge.arc->counterClockwise);
    ASSERT_EQ(3, e[2].type);
    EXPECT_EQ(3.0, e[2].edge.ellipse->majorAxis[0]);
    EXPECT_EQ(0.5, e[2].edge.ellipse->ratio);
    EXPECT_NEAR(2 * kQuarter, e[2].edge.ellipse->endAngle, 1e-12);
    ASSERT_EQ(4, e[3].type);
    const HatchSplineEdge* s = e[3].edge.spline;
    EXPECT_EQ(3, s->degree);
    ASSERT_EQ(8, s->knotCount);
    EXPECT_EQ(1.0, s->knots[7]);
    ASSERT_EQ(4, s->controlCount);
    // The control points are (i, 2i), stored as pairs, so the last one, (3, 6), fills the indexes
    // 6 and 7.
    EXPECT_EQ(3.0, s->controlPoints[6]);
    EXPECT_EQ(6.0, s->controlPoints[7]);
    // Weights are always given: 1.0 where the file has none.
    ASSERT_NE(nullptr, s->weights);
    EXPECT_EQ(1.0, s->weights[3]);
    EXPECT_NEAR(kQuarter / 2, h.patternAngle, 1e-12);
    EXPECT_EQ(2.0, h.patternScale);
    ASSERT_EQ(2, h.patternLineCount);
    EXPECT_NEAR(kQuarter / 2, h.patternLines[0].angle, 1e-12);
    EXPECT_EQ(0.1, h.patternLines[0].offset[1]);
    ASSERT_EQ(2, h.patternLines[0].dashCount);
    EXPECT_EQ(-0.25, h.patternLines[0].dashes[1]);
    EXPECT_EQ(2.0, h.patternLines[1].base[1]);
    EXPECT_EQ(0, h.patternLines[1].dashCount);
    EXPECT_EQ(0.01, h.pixelSize);
    EXPECT_EQ(0, h.seedCount);
  }
}

TEST(TolvexDxfHatch, ValuesWithoutAPlaceAreDropped) {
  DxfBuilder b = Begin();
  // A seed pair before any path, a second path beyond the count, and more
  // vertices than counted.
  b.G(0, "HATCH").G(5, "C0").G(10, 9.0).G(20, 9.0).G(91, "1");
  // Group 93 promises two vertices and three follow. The point (3, 3) has no slot in the array and
  // must neither be stored nor disturb the first two.
  b.G(92, "2").G(72, "0").G(73, "1").G(93, "2").G(10, 1.0).G(20, 1.0).G(10, 2.0).G(20, 2.0).G(10, 3.0).G(20, 3.0);
  b.G(92, "2").G(93, "1").G(10, 7.0).G(20, 7.0);
  // A plain entity behind the surplus values shows that the reader finds its way to the next
  // record.
  b.G(0, "LINE").G(5, "C1").Point(10, 0, 0, 0).Point(11, 1, 1, 0);
  Opened d(Finish(b, false));
  ASSERT_GE(d.slot, 0);
  const auto recs = d.Records();
  ASSERT_EQ(2u, recs.size());
  const DxfHatchTail& h = recs[0].hatch;
  ASSERT_EQ(1, h.pathCount);
  const HatchPolylinePathRecord* pl = h.paths[0].path.polyline;
  ASSERT_EQ(2, pl->vertexCount);
  EXPECT_EQ(2.0, pl->vertices[2]);
  EXPECT_EQ(2.0, pl->vertices[3]);
  EXPECT_EQ(0.0, h.elevation);
  // No pattern lines: the record keeps the caller's bytes there.
  const unsigned char* old = reinterpret_cast<const unsigned char*>(&recs[0].hatch.patternLines);
  // 0xAB is the fill that Records() put into the record before the call.
  EXPECT_EQ(0xAB, old[0]);
  EXPECT_EQ(1, recs[1].type);
}

TEST(TolvexDxfMline, VerticesWithTheirLineParameters) {
  DxfBuilder b = Begin();
  // The counts in 72 and 73, three vertices and two lines, come before the first vertex, as the
  // arrays are sized from them.
  b.G(0, "MLINE").G(5, "D0").G(2, "STANDARD").G(340, "1A").G(40, 2.0).G(70, "1").G(71, "3").G(72, "3").G(73, "2");
  b.Point(10, 0, 0, 0);
  for (int v = 0; v < 3; ++v) {
    b.Point(11, v, 2 * v, 0).Point(12, 1, 0, 0).Point(13, 0, 1, 0);
    b.G(74, "2").G(41, v * 1.0).G(41, v + 0.5).G(75, "0");
    // A line without segment parameters: the values after it are dropped.
    b.G(74, "0").G(41, 99.0).G(75, "1").G(42, 0.75);
  }
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "ascii");
    Opened d(Finish(b, binary));
    ASSERT_GE(d.slot, 0);
    const auto recs = d.Records();
    ASSERT_EQ(1u, recs.size());
    const DxfMlineTail& m = recs[0].mline;
    ASSERT_EQ(24, recs[0].type);
    EXPECT_EQ(2.0, m.scale);
    EXPECT_EQ(1, m.justification);
    EXPECT_EQ(3, m.flags);
    EXPECT_EQ(0x1Au, m.style->low);
    ASSERT_EQ(3, m.vertexCount);
    ASSERT_EQ(2, m.lineCount);
    for (int v = 0; v < 3; ++v) {
      const MlineVertexRecord& vr = m.vertices[v];
      EXPECT_EQ(2.0 * v, vr.point[1]);
      EXPECT_EQ(1.0, vr.miter[1]);
      ASSERT_NE(nullptr, vr.lines);
      ASSERT_EQ(2, vr.lines[0].segmentCount);
      EXPECT_EQ(v + 0.5, vr.lines[0].segments[1]);
      EXPECT_EQ(0, vr.lines[0].fillCount);
      EXPECT_EQ(0, vr.lines[1].segmentCount);
      ASSERT_EQ(1, vr.lines[1].fillCount);
      EXPECT_EQ(0.75, vr.lines[1].fills[0]);
    }
  }
}

TEST(TolvexDxfMline, LineCountAfterTheFirstVertexDoesNotWidenItsArrays) {
  DxfBuilder b = Begin();
  // The first 73 announces one line, and the vertex array is made for that number. The 73 that
  // follows the vertex says five, and the four further lines sent below must not be written past
  // the array.
  b.G(0, "MLINE").G(5, "D1").G(72, "1").G(73, "1").Point(11, 0, 0, 0).G(73, "5");
  for (int l = 0; l < 5; ++l) b.G(74, "1").G(41, 1.0 * l);
  Opened d(Finish(b, false));
  ASSERT_GE(d.slot, 0);
  const auto recs = d.Records();
  ASSERT_EQ(1u, recs.size());
  EXPECT_EQ(1, recs[0].mline.lineCount);
  EXPECT_EQ(0.0, recs[0].mline.vertices[0].lines[0].segments[0]);
}

TEST(TolvexDxfLeader, CountedVerticesAndDefaults) {
  DxfBuilder b = Begin();
  // Group 76 counts two vertices, so the third point is dropped. Index 5 of the flat x, y, z array
  // is then the last value kept, the 6 of the second point.
  b.G(0, "LEADER").G(5, "E0").G(3, "NEWSTYLE").G(72, "1").G(76, "2");
  b.Point(10, 1, 2, 3).Point(10, 4, 5, 6).Point(10, 7, 8, 9).Point(211, 1, 0, 0).G(40, 0.18);
  b.G(0, "LEADER").G(5, "E1").G(71, "0");
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "ascii");
    Opened d(Finish(b, binary));
    ASSERT_GE(d.slot, 0);
    const auto recs = d.Records();
    ASSERT_EQ(2u, recs.size());
    const DxfLeaderTail& l = recs[0].leader;
    ASSERT_EQ(22, recs[0].type);
    ASSERT_EQ(2, l.vertexCount);
    EXPECT_EQ(6.0, l.vertices[5]);
    EXPECT_EQ(1, l.pathType);
    EXPECT_EQ(1.0, l.horizontalDirection[0]);
    EXPECT_EQ(0.18, l.textHeight);
    // Without group 71 the arrowhead flag stays 1.
    EXPECT_EQ(1, l.arrowhead);
    EXPECT_EQ(0, recs[1].leader.arrowhead);
    // The named dimension style was added to its table.
    bool found = false;
    for (int32_t i = 0; i < CDBDimStyleTableCount(d.slot); ++i) {
      DimStyleTableRecord s;
      ASSERT_EQ(0, CDBDimStyleTableGet(d.slot, i, &s));
      if (s.name && std::strcmp(s.name, "NEWSTYLE") == 0) {
        found = true;
        // The leader refers to its style by handle, so the entry found by name must carry the same
        // one.
        EXPECT_EQ(s.handle->low, l.style->low);
      }
    }
    EXPECT_TRUE(found);
  }
}

TEST(TolvexDxfViewport, GroupsAndFrozenLayerIndexes) {
  DxfBuilder b = Begin();
  // Group 67 with the value 1 puts the entity in paper space. Records() walks model space and
  // would not find it, so this test walks the chain itself.
  b.G(0, "VIEWPORT").G(5, "F0").G(67, "1").Point(10, 5, 4, 0).G(40, 10.0).G(41, 8.0).G(68, "2").G(69, "3");
  b.G(12, 1.0).G(22, 2.0).Point(16, 0, 0, 1).Point(17, 3, 3, 0).G(45, 20.0).G(50, 15.0).G(51, 30.0);
  // Group 341 names the layer with handle 11, the one Begin() calls FROZEN.
  b.G(72, "1000").G(90, "32864").G(1, "plot.ctb").G(341, "11").G(281, "2");
  b.G(0, "VIEWPORT").G(5, "F1").G(67, "1").G(71, "0");
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "ascii");
    Opened d(Finish(b, binary));
    ASSERT_GE(d.slot, 0);
    // Both viewports lie in paper space.
    const DwgHandle* paper = nullptr;
    ASSERT_EQ(0, CDBBlockTableFindHandle(d.slot, "*PAPER_SPACE", &paper));
    const DwgHandle* h = nullptr;
    ASSERT_EQ(0, CDBFirstEntity(d.slot, paper, &h));
    DxfEntityRecord r;
    ASSERT_EQ(0, CDBGetCurrentEntity(d.slot, &r));
    ASSERT_EQ(16, r.type);
    // A reference into r, not a copy: the checks through it have to come before r is filled with
    // the second viewport.
    const DxfViewportTail& v = r.viewport;
    EXPECT_EQ(5.0, v.centre[0]);
    EXPECT_EQ(8.0, v.height);
    EXPECT_EQ(2, v.status);
    EXPECT_EQ(3, v.id);
    EXPECT_EQ(2.0, v.viewCentre[1]);
    EXPECT_EQ(1.0, v.direction[2]);
    EXPECT_EQ(3.0, v.target[1]);
    EXPECT_EQ(20.0, v.viewHeight);
    // The two angles keep the degrees of the file.
    EXPECT_EQ(15.0, v.snapAngle);
    EXPECT_EQ(30.0, v.twist);
    EXPECT_EQ(1000, v.circleZoom);
    EXPECT_EQ(32864, v.statusFlags);
    EXPECT_STREQ("plot.ctb", v.plotStyleSheet);
    EXPECT_EQ(2, v.renderMode);
    // The first viewport has no group 71, so 1 is the default. The second gives 71 as 0, checked
    // at the end of the loop.
    EXPECT_EQ(1, v.ucsPerViewport);
    // Frozen layers are passed over in DXF: an empty index array, a fresh
    // one on each call.
    EXPECT_EQ(0, v.frozenCount);
    ASSERT_NE(nullptr, v.frozenLayers);
    DxfEntityRecord again;
    ASSERT_EQ(0, CDBGetCurrentEntity(d.slot, &again));
    // Both records are still in use here, so different addresses show two separate arrays and not
    // one buffer handed out twice.
    EXPECT_NE(v.frozenLayers, again.viewport.frozenLayers);
    ASSERT_EQ(0, CDBNextEntity(d.slot, &h));
    ASSERT_EQ(0, CDBGetCurrentEntity(d.slot, &r));
    EXPECT_EQ(0, r.viewport.ucsPerViewport);
  }
}

TEST(TolvexDxfTolerance, TextStyleAndNormal) {
  DxfBuilder b = Begin();
  b.G(0, "TOLERANCE").G(5, "G0").G(3, "STANDARD").Point(10, 1, 1, 0).Point(11, 0, 1, 0).Point(12, 0, 0, -1);
  // The font switch and the %% code belong to the text and have to arrive unchanged; the reader
  // does not interpret them.
  b.G(1, "{\\Fgdt;j}%%v0.1");
  // Three boundary pairs against a count of two: the surplus pair must not keep the image from
  // being read.
  b.G(0, "IMAGE").G(5, "G1").Point(10, 1, 2, 0).G(91, "2").G(14, 0.0).G(24, 0.0).G(14, 9.0).G(24, 9.0).G(14, 5.0).G(24, 5.0);
  Opened d(Finish(b, false));
  ASSERT_GE(d.slot, 0);
  const auto recs = d.Records();
  ASSERT_EQ(2u, recs.size());
  ASSERT_EQ(23, recs[0].type);
  EXPECT_STREQ("{\\Fgdt;j}%%v0.1", recs[0].tolerance.text);
  EXPECT_EQ(1.0, recs[0].tolerance.xAxis[1]);
  EXPECT_EQ(-1.0, recs[0].tolerance.normal[2]);
  // An image is kept but handed out as a type-31 record.
  EXPECT_EQ(31, recs[1].type);
  EXPECT_EQ(0, recs[1].typeHigh);
}

// Counts the rest of the file cannot hold end the read with an error code.
TEST(TolvexDxfArrays, HugeCountsAreRefused) {
  // The counts try different limits. 30000 still fits a signed 16-bit value, and 2147483647 is the
  // largest 32-bit one. With 16 bytes for a pair of doubles, 1073741824 seeds need 2^34 bytes, a
  // product that becomes 0 in 32 bits. None is backed by data, as the count is the last group of
  // its entity.
  struct Case {
    const char* entity;
    int code;
    const char* count;
  } cases[] = {
      {"HATCH", 91, "2000000000"}, {"HATCH", 98, "1073741824"}, {"LEADER", 76, "30000"},
      {"MLINE", 72, "30000"},      {"IMAGE", 91, "2147483647"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entity) + " " + std::to_string(c.code));
    DxfBuilder b = Begin();
    b.G(0, c.entity).G(5, "H0").G(c.code, c.count);
    Opened d(Finish(b, false));
    EXPECT_LT(d.slot, 0);
    // Read while d is still alive, so that no later library call can replace the error code.
    EXPECT_EQ(CDB_DRAWING_CORRUPTED, CDBGetLastError());
  }
}

// Counts that each fit in the rest of the file but together promise far
// more than it holds end the read too, before their arrays add up.
TEST(TolvexDxfArrays, RepeatedCountsAreBounded) {
  for (const char* entity : {"LEADER", "IMAGE", "HATCH"}) {
    SCOPED_TRACE(entity);
    DxfBuilder b = Begin();
    b.G(0, entity).G(5, "J0");
    // In a HATCH the repeated count is 93, which needs an open path. Flags 2 make it a polyline
    // path, so each 93 asks for a vertex array.
    if (std::string(entity) == "HATCH") b.G(91, "1").G(92, "2");
    const int code = std::string(entity) == "LEADER" ? 76 : std::string(entity) == "IMAGE" ? 91 : 93;
    // One count of 1500 is plausible for a file of this length, but 4000 of them promise 6000000
    // elements. A check of each count alone would let them pass, so the reader has to keep a
    // running total.
    for (int i = 0; i < 4000; ++i) b.G(code, "1500");
    Opened d(Finish(b, false));
    EXPECT_LT(d.slot, 0);
    EXPECT_EQ(CDB_DRAWING_CORRUPTED, CDBGetLastError());
  }
}

}  // namespace
