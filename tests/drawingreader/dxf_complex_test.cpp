// INSERT with attributes and POLYLINE with vertices, read from DXF.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawingreader/tolvex.h"
#include "tests/drawingreader/test_files.h"

namespace {

using tolvex_test::DxfBuilder;
using tolvex_test::ScratchDir;

// Keeps a scratch file open as a drawing for the life of the object. Handles() returns the
// library's own handle pointers, which the tests pass back to CDBGetEntity, so they are used while
// the object exists.
class Opened {
 public:
  explicit Opened(const std::string& bytes) {
    path_ = dir_.Write("c.dxf", bytes);
    slot = CDBStartFileReading(path_.c_str());
  }
  ~Opened() {
    if (slot >= 0) CDBEndOperation(slot);
  }
  // The model-space entities' handles in chain order.
  std::vector<const DwgHandle*> Handles() const {
    std::vector<const DwgHandle*> out;
    const DwgHandle* model = nullptr;
    // Without a model space the list stays empty, and the size check in the test reports it.
    if (CDBBlockTableFindHandle(slot, "*MODEL_SPACE", &model) != 0) return out;
    const DwgHandle* h = nullptr;
    for (int rc = CDBFirstEntity(slot, model, &h); rc == 0 && out.size() < 1000; rc = CDBNextEntity(slot, &h))
      out.push_back(h);
    return out;
  }
  int32_t slot = -1;

 private:
  ScratchDir dir_;
  std::string path_;
};

// The shared drawing. Its six model-space entities fix the indexes used by the tests: 0 is the
// INSERT with attributes, 1 a 2D polyline, 2 a polyface mesh, 3 a 3D polyline, 4 an INSERT without
// attributes and 5 the LINE. ATTRIB, VERTEX and SEQEND belong to their owner and do not count in
// the chain.
DxfBuilder Drawing() {
  DxfBuilder b;
  b.Section("HEADER").G(9, "$ACADVER").G(1, "AC1015").G(9, "$HANDSEED").G(5, "1000").EndSection();
  b.Section("ENTITIES");
  b.G(0, "INSERT").G(5, "A0").G(8, "0").G(66, "1").G(2, "TITLE").Point(10, 1, 2, 0).G(41, 2.0).G(44, 2.5).G(50, 90.0);
  b.G(0, "ATTRIB").G(5, "A1").Point(10, 0, 0, 0).G(40, 1.0).G(1, "first").G(2, "T1").G(70, "1").G(73, "0");
  b.G(0, "ATTRIB").G(5, "A2").Point(10, 0, 1, 0).G(40, 1.0).G(1, "second").G(2, "T2");
  // Extended data on the SEQEND must be passed over without ending up in the INSERT or the next
  // entity.
  b.G(0, "SEQEND").G(5, "A3").G(1001, "ACAD").G(1070, "1");
  b.G(0, "POLYLINE").G(5, "B0").G(66, "1").G(70, "1").G(30, 4.0);
  // The vertices name a layer of their own, which the reader is expected to disregard in favour of
  // the polyline's. Using i and 2i as coordinates lets the walk check the order as well as the
  // number.
  for (int i = 0; i < 40; ++i) b.G(0, "VERTEX").G(5, "C" + std::to_string(i)).G(8, "ignored").Point(10, i, 2 * i, 0).G(42, 0.5);
  b.G(0, "SEQEND").G(5, "B1");
  // Flag 64 marks a polyface mesh, with three vertices in 71 and one face in 72. Its VERTEX
  // entities carry no handles, so the reader has to manage without group 5.
  b.G(0, "POLYLINE").G(5, "D0").G(70, "64").G(71, "3").G(72, "1");
  b.G(0, "VERTEX").Point(10, 0, 0, 0).G(70, "192");
  b.G(0, "VERTEX").Point(10, 1, 0, 0).G(70, "192");
  b.G(0, "VERTEX").Point(10, 0, 1, 0).G(70, "192");
  // Flag 128 without 64 makes this a face record: 71 to 74 are vertex numbers counted from 1, and
  // a negative sign marks an invisible edge. The sign has to survive reading.
  b.G(0, "VERTEX").Point(10, 0, 0, 0).G(70, "128").G(71, "1").G(72, "2").G(73, "3").G(74, "-4");
  b.G(0, "SEQEND");
  b.G(0, "POLYLINE").G(5, "E0").G(70, "8");
  b.G(0, "VERTEX").Point(10, 1, 2, 3).G(70, "32");
  // No SEQEND: the next entity still reaches the entity loop.
  b.G(0, "INSERT").G(5, "F0").G(2, "TITLE").G(66, "1");
  b.G(0, "SEQEND");
  b.G(0, "LINE").G(5, "F2").Point(10, 0, 0, 0).Point(11, 1, 1, 1);
  b.EndSection().Eof();
  return b;
}

TEST(TolvexDxfComplex, InsertWithAttributes) {
  for (bool binary : {false, true}) {
    Opened d(binary ? Drawing().Binary() : Drawing().Ascii());
    ASSERT_GE(d.slot, 0);
    const auto handles = d.Handles();
    ASSERT_EQ(6u, handles.size());
    DxfEntityRecord r;
    ASSERT_EQ(0, CDBGetEntity(d.slot, handles[0], &r));
    EXPECT_EQ(9, r.type);
    EXPECT_EQ(1, r.insert.attribsFollow);
    EXPECT_EQ(2.5, r.insert.columnSpacing);
    EXPECT_EQ(2.0, r.insert.scale[0]);
    // Only group 41 is in the file, so the y scale shows the default of 1.0.
    EXPECT_EQ(1.0, r.insert.scale[1]);
    EXPECT_EQ(90 * 0.017453292519944444, r.insert.rotation);
    EXPECT_EQ(0xA1u, r.insert.firstAttrib->low);
    EXPECT_EQ(0xA2u, r.insert.lastAttrib->low);
    EXPECT_EQ(0xA3u, r.insert.seqend->low);
    // The block named before it is defined is added.
    BlockTableRecord block;
    ASSERT_EQ(0, CDBGetBlockTable(d.slot, r.insert.block, &block));
    EXPECT_STREQ("TITLE", block.name);
    // The count covers TITLE alone, although Handles() has just found *MODEL_SPACE by name: the
    // space block is not part of it.
    ASSERT_EQ(1, CDBBlockTableCount(d.slot));

    DxfEntityRecord a;
    // Starts a walk whose position is kept by the library under the slot. CDBGetNextAttrib
    // therefore takes no handle and has to follow this call.
    ASSERT_EQ(0, CDBGetFirstAttrib(d.slot, handles[0], &a));
    EXPECT_EQ(11, a.type);
    EXPECT_STREQ("first", a.attrib.value);
    EXPECT_STREQ("T1", a.attrib.tag);
    EXPECT_EQ(1, a.attrib.flags);
    EXPECT_EQ(0, a.attrib.fieldLength);
    ASSERT_EQ(0, CDBGetNextAttrib(d.slot, &a));
    EXPECT_STREQ("second", a.attrib.value);
    EXPECT_EQ(-1, CDBGetNextAttrib(d.slot, &a));
    EXPECT_EQ(CDB_ENTITY_NOT_FOUND, CDBGetLastError());

    // The second INSERT: attributes announced, none read.
    ASSERT_EQ(0, CDBGetEntity(d.slot, handles[4], &r));
    // With no attribute read, lastAttrib holds the handle of the INSERT itself, 0xF0. A caller
    // cannot take it as proof of an attribute; CDBGetFirstAttrib gives the reliable answer below.
    EXPECT_EQ(0xF0u, r.insert.lastAttrib->low);
    EXPECT_EQ(-1, CDBGetFirstAttrib(d.slot, handles[4], &a));
    EXPECT_EQ(CDB_INSERT_NO_ATTRIBS, CDBGetLastError());
    ASSERT_EQ(0, CDBGetEntity(d.slot, handles[5], &r));
    EXPECT_EQ(1, r.type);
  }
}

// The polyline flags decide both kinds checked here: flags 1 give polyline kind 0 with vertices of
// kind 1, flags 8 give kind 1 with vertices of kind 2, and flags 64 give kind 3, where location
// vertices are kind 3 and face records kind 4.
TEST(TolvexDxfComplex, PolylinesAndTheirVertices) {
  Opened d(Drawing().Ascii());
  ASSERT_GE(d.slot, 0);
  const auto handles = d.Handles();
  ASSERT_EQ(6u, handles.size());
  DxfEntityRecord r;
  ASSERT_EQ(0, CDBGetEntity(d.slot, handles[1], &r));
  EXPECT_EQ(12, r.type);
  EXPECT_EQ(0, r.polyline.kind);
  EXPECT_EQ(1, r.polyline.flags);
  EXPECT_EQ(1, r.polyline.hasVertices);
  EXPECT_EQ(4.0, r.polyline.point[2]);
  DxfEntityRecord v;
  ASSERT_EQ(0, CDBGetFirstVertex(d.slot, handles[1], &v));
  // The first vertex is already read, so n starts at 1. It is also the x value expected of the
  // next vertex and ends as the total of 40.
  int n = 1;
  EXPECT_EQ(13, v.type);
  EXPECT_EQ(0xC0u, v.handle->low);
  EXPECT_EQ(r.layer->low, v.layer->low);  // the polyline's layer
  while (CDBGetNextVertex(d.slot, &v) == 0) {
    EXPECT_EQ(1, v.vertex.kind);
    EXPECT_EQ(static_cast<double>(n), v.vertex.point[0]);
    EXPECT_EQ(0.5, v.vertex.bulge);
    ++n;
  }
  EXPECT_EQ(40, n);
  EXPECT_EQ(CDB_NO_MORE_VERTICES, CDBGetLastError());
  // The failed call above closed the walk. Asking again is a misuse and no longer the end of the
  // list, hence a different error code.
  EXPECT_EQ(-1, CDBGetNextVertex(d.slot, &v));
  EXPECT_EQ(CDB_API_CALL_ERROR, CDBGetLastError());

  ASSERT_EQ(0, CDBGetEntity(d.slot, handles[2], &r));
  EXPECT_EQ(3, r.polyline.kind);
  EXPECT_EQ(3, r.polyline.m);
  ASSERT_EQ(0, CDBGetFirstVertex(d.slot, handles[2], &v));
  EXPECT_EQ(3, v.vertex.kind);
  EXPECT_EQ(192, v.vertex.flags);
  // Three steps lead from the first location vertex over the other two to the face record, which
  // comes fourth in the file.
  ASSERT_EQ(0, CDBGetNextVertex(d.slot, &v));
  ASSERT_EQ(0, CDBGetNextVertex(d.slot, &v));
  ASSERT_EQ(0, CDBGetNextVertex(d.slot, &v));
  EXPECT_EQ(4, v.vertex.kind);
  EXPECT_EQ(128, v.vertex.flags);
  EXPECT_EQ(1, v.vertex.index[0]);
  EXPECT_EQ(-4, v.vertex.index[3]);

  ASSERT_EQ(0, CDBGetEntity(d.slot, handles[3], &r));
  EXPECT_EQ(1, r.polyline.kind);
  ASSERT_EQ(0, CDBGetFirstVertex(d.slot, handles[3], &v));
  EXPECT_EQ(2, v.vertex.kind);
  EXPECT_EQ(32, v.vertex.flags);
  EXPECT_EQ(3.0, v.vertex.point[2]);
  EXPECT_EQ(-1, CDBGetNextVertex(d.slot, &v));
  EXPECT_EQ(CDB_NO_MORE_VERTICES, CDBGetLastError());
}

}  // namespace

namespace {

TEST(TolvexDxfArrays, LwpolylineCountsAndFlags) {
  DxfBuilder b;
  b.Section("ENTITIES");
  // The values belong to the vertex before them: the bulge 0.5 to the first, the widths 0.1 and
  // 0.2 to the second. The third pair exceeds the count of 2, and its bulge 9.0 must go with it
  // and not overwrite that of the second vertex.
  b.G(0, "LWPOLYLINE").G(5, "10").G(90, "2").G(70, "129").G(38, 1.25)
      .G(10, 1.0).G(20, 2.0).G(42, 0.5).G(10, 3.0).G(20, 4.0).G(40, 0.1).G(41, 0.2).G(10, 5.0).G(20, 6.0).G(42, 9.0);
  b.G(0, "LWPOLYLINE").G(5, "11").G(43, 0.3).G(90, "1").G(10, 7.0).G(20, 8.0).G(40, 1.0);
  b.G(0, "LINE").G(5, "12");
  b.EndSection().Eof();
  for (bool binary : {false, true}) {
    Opened d(binary ? b.Binary() : b.Ascii());
    ASSERT_GE(d.slot, 0);
    const auto h = d.Handles();
    ASSERT_EQ(3u, h.size());
    DxfEntityRecord r;
    ASSERT_EQ(0, CDBGetEntity(d.slot, h[0], &r));
    EXPECT_EQ(25, r.type);
    EXPECT_EQ(129, r.lwpolyline.flags);  // closed with linetype generation
    ASSERT_EQ(2, r.lwpolyline.vertexCount);  // the third pair is dropped
    EXPECT_EQ(3.0, r.lwpolyline.vertices[2]);
    EXPECT_EQ(4.0, r.lwpolyline.vertices[3]);
    // One bulge in the file is enough for an array over both vertices; the vertex without one
    // reads 0.0. The widths behave the same way.
    EXPECT_EQ(2, r.lwpolyline.bulgeCount);
    EXPECT_EQ(0.5, r.lwpolyline.bulges[0]);
    EXPECT_EQ(0.0, r.lwpolyline.bulges[1]);
    EXPECT_EQ(2, r.lwpolyline.widthCount);
    EXPECT_EQ(0.2, r.lwpolyline.endWidths[1]);
    EXPECT_EQ(1.25, r.lwpolyline.elevation);
    EXPECT_EQ(0, r.lwpolyline.zero);
    ASSERT_EQ(0, CDBGetEntity(d.slot, h[1], &r));
    EXPECT_EQ(0.3, r.lwpolyline.constantWidth);
    EXPECT_EQ(nullptr, r.lwpolyline.startWidths);  // a width given before the count
    EXPECT_EQ(0, r.lwpolyline.widthCount);
  }
}

TEST(TolvexDxfArrays, CountLargerThanTheFileIsRefused) {
  DxfBuilder b;
  // At 16 bytes a vertex this count would ask for 32 GB, while a single pair follows. It has to be
  // refused before anything of that size is allocated.
  b.Section("ENTITIES").G(0, "LWPOLYLINE").G(90, "2000000000").G(10, 1.0).G(20, 1.0).EndSection().Eof();
  Opened d(b.Ascii());
  EXPECT_EQ(-1, d.slot);
  EXPECT_EQ(CDB_DRAWING_CORRUPTED, CDBGetLastError());
}

TEST(TolvexDxfArrays, MtextJoinsItsTextGroups) {
  DxfBuilder b;
  b.Section("ENTITIES");
  // Long text comes in pieces, group 3 for the leading ones and group 1 for the last. They are
  // joined in file order with nothing between them, so the blanks must come from the pieces
  // themselves.
  b.G(0, "MTEXT").G(5, "20").Point(10, 1, 2, 0).G(40, 2.5).G(41, 30.0).G(71, "5").G(3, "first part, ").G(3, "second, ")
      .G(1, "end").G(7, "Notes");
  b.EndSection().Eof();
  Opened d(b.Ascii());
  ASSERT_GE(d.slot, 0);
  const auto h = d.Handles();
  ASSERT_EQ(1u, h.size());
  DxfEntityRecord r;
  ASSERT_EQ(0, CDBGetEntity(d.slot, h[0], &r));
  EXPECT_EQ(21, r.type);
  EXPECT_STREQ("first part, second, end", r.mtext.text);
  EXPECT_EQ(2.5, r.mtext.height);
  EXPECT_EQ(30.0, r.mtext.width);
  EXPECT_EQ(5, r.mtext.attachment);
  // No direction is given in the file, so this is the default x axis.
  EXPECT_EQ(1.0, r.mtext.xAxis[0]);
  StyleTableRecord st;
  ASSERT_EQ(0, CDBGetStyleTable(d.slot, r.mtext.style, &st));
  EXPECT_STREQ("Notes", st.name);  // added by name
}

}  // namespace

namespace {

TEST(TolvexDxfArrays, SplineArraysAndWeights) {
  DxfBuilder b;
  b.Section("ENTITIES");
  // Flags 12 are 8 for planar and 4 for rational. The 8 knots in 72 match 4 control points of
  // degree 3, as 4 + 3 + 1 = 8.
  b.G(0, "SPLINE").G(5, "30").G(70, "12").G(71, "3").G(72, "8").G(73, "4").G(74, "0");
  for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0, 7.0}) b.G(40, k);  // one knot too many
  // A weight in 41 applies to the control point before it. The last two points have none, so the
  // array has to be filled up to keep one weight for each point.
  b.Point(10, 0, 0, 0).G(41, 1.0).Point(10, 1, 2, 0).G(41, 0.5).Point(10, 2, 2, 0).Point(10, 3, 0, 0);
  b.Point(12, 1, 0, 0);
  // A spline given by fit points alone. It is recorded as kind 2 and has no control points, while
  // the one above is kind 1.
  b.G(0, "SPLINE").G(5, "31").G(70, "8").G(71, "3").G(74, "2").Point(11, 0, 0, 0).Point(11, 5, 5, 0);
  b.EndSection().Eof();
  Opened d(b.Ascii());
  ASSERT_GE(d.slot, 0);
  const auto h = d.Handles();
  ASSERT_EQ(2u, h.size());
  DxfEntityRecord r;
  ASSERT_EQ(0, CDBGetEntity(d.slot, h[0], &r));
  EXPECT_EQ(18, r.type);
  EXPECT_EQ(12, r.spline.flags);
  EXPECT_EQ(3, r.spline.degree);
  EXPECT_EQ(8, r.spline.knotCount);
  EXPECT_EQ(1.0, r.spline.knots[7]);
  ASSERT_EQ(4, r.spline.controlCount);
  // Control points are stored as x, y, z triples: index 4 is the y of the second point and index 9
  // the x of the fourth.
  EXPECT_EQ(2.0, r.spline.controlPoints[4]);
  EXPECT_EQ(3.0, r.spline.controlPoints[9]);
  EXPECT_EQ(0.5, r.spline.weights[1]);
  EXPECT_EQ(1.0, r.spline.weights[3]);  // not given: 1.0
  EXPECT_EQ(1, r.spline.weighted);
  EXPECT_EQ(1, r.spline.kind);
  EXPECT_EQ(1.0, r.spline.startTangent[0]);
  EXPECT_EQ(0.0000001, r.spline.controlTolerance);
  ASSERT_EQ(0, CDBGetEntity(d.slot, h[1], &r));
  EXPECT_EQ(2, r.spline.kind);
  EXPECT_EQ(0, r.spline.weighted);
  ASSERT_EQ(2, r.spline.fitCount);
  EXPECT_EQ(5.0, r.spline.fitPoints[4]);
  EXPECT_EQ(0, r.spline.controlCount);
}

}  // namespace

namespace {

TEST(TolvexDxfComplex, DimensionKinds) {
  // Each case gives the flags in group 70, an optional subclass marker and the type expected from
  // them. Bit 128 is removed, so 160 = 128 + 32 gives 32, while bit 64 stays and 102 is unchanged.
  // A 3 without bit 32 is read as 32, and flags 32 with the aligned marker become 33.
  struct {
    const char* flags;
    const char* subclass;
    int16_t type;
  } cases[] = {{"160", nullptr, 32}, {"33", nullptr, 33},   {"102", nullptr, 102}, {"38", nullptr, 38},
               {"3", nullptr, 32},   {"34", nullptr, 34},   {"35", nullptr, 35},   {"36", nullptr, 36},
               {"37", nullptr, 37},  {"32", "AcDbAlignedDimension", 33}};
  DxfBuilder b;
  b.Section("ENTITIES");
  for (const auto& c : cases) {
    b.G(0, "DIMENSION").G(2, "*D1").G(3, "STANDARD").Point(10, 1, 2, 3).Point(13, 4, 5, 6).G(42, 12.5).G(52, 30.0);
    b.G(70, c.flags);
    if (c.subclass) b.G(100, c.subclass);
  }
  // A rotated dimension as R2000 files write it.
  b.G(0, "DIMENSION").G(100, "AcDbDimension").G(70, "32").G(100, "AcDbAlignedDimension").G(100, "AcDbRotatedDimension");
  b.EndSection().Eof();
  Opened d(b.Ascii());
  ASSERT_GE(d.slot, 0);
  const auto h = d.Handles();
  ASSERT_EQ(11u, h.size());
  for (size_t i = 0; i < h.size(); ++i) {
    DxfEntityRecord r;
    ASSERT_EQ(0, CDBGetEntity(d.slot, h[i], &r));
    EXPECT_EQ(15, r.type);
    const int16_t expected = i < 10 ? cases[i].type : 32;
    EXPECT_EQ(expected, r.dimension.dimensionType) << i;
    if (i < 10) {
      EXPECT_EQ(12.5, r.dimension.measurement);
      EXPECT_EQ(6.0, r.dimension.points[3][2]);
      const bool linearOrAligned = expected == 32 || expected == 33;
      // Group 52 is in all ten cases but is taken over for the types 32 and 33 alone, where 30
      // degrees become about 0.5236 radians. The other types have to show 0.
      EXPECT_EQ(linearOrAligned ? 30 * 0.017453292519944444 : 0.0, r.dimension.oblique) << i;
    }
  }
  // The dimension block named before it exists is added.
  int32_t index = -1;
  EXPECT_EQ(0, CDBBlockTableFind(d.slot, "*D1", &index));
  // Ten dimensions name STANDARD and one entry results, so a name already added is found again and
  // not added twice.
  EXPECT_EQ(1, CDBDimStyleTableCount(d.slot));
}

}  // namespace
