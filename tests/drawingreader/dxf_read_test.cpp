// Reading DXF drawings end to end through the exported functions: entity
// records, spaces, blocks, navigation and extended data.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawingreader/tolvex.h"
#include "tests/drawingreader/test_files.h"

namespace {

using tolvex_test::DxfBuilder;
using tolvex_test::ScratchDir;

// Deliberately compared for exact equality below, so it must be the very factor the reader applies
// to degrees.
constexpr double kDeg = 0.017453292519944444;

// The entities section of the drawing used by most tests.
DxfBuilder SimpleEntities() {
  // Seven entities and no other section, so layers, linetypes, text style and handles must all be
  // supplied by the reader. CheckSimpleRecords addresses the entities by position, so their order
  // is part of the test.
  DxfBuilder b;
  b.Section("ENTITIES");
  b.G(0, "LINE").G(8, "Walls").Point(10, 1, 2, 3).Point(11, 4, 5, 6).G(62, "3");
  // The same layer as the line's, spelled in upper case, to show that names are matched without
  // regard to case.
  b.G(0, "CIRCLE").G(8, "WALLS").Point(10, 10, 20, 0).G(40, 2.5).G(39, 0.75);
  b.G(0, "ARC").Point(10, -1, -2, 0).G(40, 3.0).G(50, 90.0).G(51, 180.0);
  b.G(0, "POINT").Point(10, 7, 8, 9).G(50, 45.0);
  b.G(0, "TEXT").Point(10, 1, 1, 0).G(40, 0.5).G(1, "Hello").G(50, 30.0).G(72, "1").Point(11, 2, 2, 0);
  b.G(0, "3DFACE").Point(10, 0, 0, 0).Point(11, 1, 0, 0).Point(12, 1, 1, 0).Point(13, 0, 1, 0).G(70, "5");
  // Groups 41 and 42 are already in radians, unlike the arc's 50 and 51 in degrees, so 2 pi must
  // come back unchanged.
  b.G(0, "ELLIPSE").Point(10, 5, 5, 0).Point(11, 2, 0, 0).G(40, 0.5).G(41, 0.0).G(42, 6.283185307179586);
  b.EndSection().Eof();
  return b;
}

// Writes the bytes to a scratch file and keeps it open for the test. Reading is done through a
// cursor held by the slot, so the helpers below affect one another through the current entity.
class Drawing {
 public:
  explicit Drawing(const std::string& bytes, const char* name = "t.dxf") {
    path_ = dir_.Write(name, bytes);
    slot = CDBStartFileReading(path_.c_str());
  }
  ~Drawing() {
    if (slot >= 0) CDBEndOperation(slot);
  }
  // Returns null if the name is not found. EXPECT is used because ASSERT cannot be used in a
  // function that returns a value, so the test carries on after a failed lookup.
  const DwgHandle* Space(const char* name) const {
    const DwgHandle* h = nullptr;
    EXPECT_EQ(0, CDBBlockTableFindHandle(slot, name, &h));
    return h;
  }
  // Walks a block by first, current and next, and gives an empty vector if there is no first
  // entity. It leaves the cursor on the last entity, which CheckSimpleRecords relies on.
  std::vector<DxfEntityRecord> Records(const DwgHandle* block) const {
    std::vector<DxfEntityRecord> out;
    const DwgHandle* h = nullptr;
    if (CDBFirstEntity(slot, block, &h) != 0) return out;
    // The bound ends the walk even if a faulty chain leads back to an earlier entity.
    for (int i = 0; i < 10000; ++i) {
      DxfEntityRecord r;
      // An export writes only the bytes its entity type uses. Zeroing the rest lets two records be
      // compared with memcmp over the whole tail.
      std::memset(&r, 0, sizeof r);
      EXPECT_EQ(0, CDBGetCurrentEntity(slot, &r));
      out.push_back(r);
      if (CDBNextEntity(slot, &h) != 0) break;
    }
    return out;
  }
  // Passing one byte less than the buffer holds keeps the final zero in place, so the text is
  // terminated even when the message fills the size given.
  std::string Message() const {
    char buf[256] = {};
    CDBGetLastErrorMsg(buf, sizeof buf - 1);
    return buf;
  }
  int32_t slot = -1;

 private:
  ScratchDir dir_;
  std::string path_;
};

// Exact comparison is right here, because the coordinates are passed through without arithmetic.
void ExpectPoint(const double* p, double x, double y, double z) {
  EXPECT_EQ(x, p[0]);
  EXPECT_EQ(y, p[1]);
  EXPECT_EQ(z, p[2]);
}

// Shared by the ASCII, CRLF and binary tests, so all three must give the same values. It returns
// void because ASSERT needs that, and a failed ASSERT leaves only this function.
void CheckSimpleRecords(const Drawing& d) {
  ASSERT_GE(d.slot, 0) << d.Message();
  const DwgHandle* model = d.Space("*model_space");
  // Starts at an impossible count, so a call that succeeds without writing it is noticed.
  int32_t count = -5;
  ASSERT_EQ(0, CDBEntityCount(d.slot, model, &count));
  ASSERT_EQ(7, count);
  const std::vector<DxfEntityRecord> r = d.Records(model);
  ASSERT_EQ(7u, r.size());
  HeaderVariablesRecord hv;
  ASSERT_EQ(0, CDBGetAllVariables(d.slot, &hv));
  const uint32_t bylayer = hv.celtype->low;  // the second linetype row, BYLAYER

  EXPECT_EQ(1, r[0].type);
  ExpectPoint(r[0].line.start, 1, 2, 3);
  ExpectPoint(r[0].line.end, 4, 5, 6);
  EXPECT_EQ(3, r[0].colour);
  // The values seen in these tests are 0 for model space, 1 for paper space and 2 for an entity
  // inside a named block.
  EXPECT_EQ(0, r[0].space);
  EXPECT_EQ(bylayer, r[0].linetype->low);
  // The line gives no group 48, 210 or 370, so these are the defaults: scale 1, extrusion along Z
  // and lineweight -1.
  EXPECT_EQ(1.0, r[0].linetypeScale);
  ExpectPoint(r[0].extrusion, 0, 0, 1);
  EXPECT_EQ(0, r[0].hasEed);
  EXPECT_EQ(-1, r[0].lineweight);

  EXPECT_EQ(3, r[1].type);
  ExpectPoint(r[1].circle.centre, 10, 20, 0);
  EXPECT_EQ(2.5, r[1].circle.radius);
  EXPECT_EQ(0.75, r[1].thickness);
  EXPECT_EQ(-1, r[1].colour);  // no group 62
  // The layer was created by the first entity and found again in other case.
  EXPECT_EQ(r[0].layer->low, r[1].layer->low);
  LayerTableRecord layer;
  ASSERT_EQ(0, CDBGetLayerTable(d.slot, r[1].layer, &layer));
  EXPECT_STREQ("Walls", layer.name);

  EXPECT_EQ(6, r[2].type);
  EXPECT_EQ(90 * kDeg, r[2].arc.startAngle);
  // Guards the constant itself: 90 * kDeg is within about 1e-13 of this value, well inside the
  // tolerance.
  EXPECT_NEAR(1.570796326795, r[2].arc.startAngle, 1e-12);
  EXPECT_EQ(180 * kDeg, r[2].arc.endAngle);
  // 180 * kDeg exceeds pi by about 2e-13, far more than the spacing of doubles there, so a reader
  // using pi / 180 would be caught.
  EXPECT_NE(3.141592653589793, r[2].arc.endAngle);  // the factor, not pi / 180
  LayerTableRecord zero;
  ASSERT_EQ(0, CDBGetLayerTable(d.slot, r[2].layer, &zero));
  EXPECT_STREQ("0", zero.name);  // no group 8

  EXPECT_EQ(2, r[3].type);
  ExpectPoint(r[3].point.point, 7, 8, 9);
  EXPECT_EQ(45 * kDeg, r[3].point.xAxisAngle);

  EXPECT_EQ(5, r[4].type);
  ExpectPoint(r[4].text.insertion, 1, 1, 0);
  ExpectPoint(r[4].text.alignment, 2, 2, 0);
  EXPECT_EQ(0.5, r[4].text.height);
  EXPECT_STREQ("Hello", r[4].text.text);
  EXPECT_EQ(30 * kDeg, r[4].text.rotation);
  // No group 41 was written, so the width factor takes its default of 1 and not 0.
  EXPECT_EQ(1.0, r[4].text.widthFactor);
  EXPECT_EQ(1, r[4].text.hjust);
  EXPECT_EQ(0, r[4].text.zero);
  EXPECT_EQ(hv.textstyle->low, r[4].text.style->low);  // the first text style

  EXPECT_EQ(14, r[5].type);
  ExpectPoint(r[5].face.corners[2], 1, 1, 0);
  ExpectPoint(r[5].face.corners[3], 0, 1, 0);
  EXPECT_EQ(5, r[5].face.invisibleEdges);

  EXPECT_EQ(17, r[6].type);
  ExpectPoint(r[6].ellipse.centre, 5, 5, 0);
  ExpectPoint(r[6].ellipse.majorAxis, 2, 0, 0);
  EXPECT_EQ(0.5, r[6].ellipse.ratio);
  EXPECT_EQ(6.283185307179586, r[6].ellipse.endParameter);

  // Every entity got its own handle.
  for (size_t i = 1; i < r.size(); ++i) EXPECT_NE(r[i - 1].handle->low, r[i].handle->low);
  // The cursor stays on the last entity.
  const DwgHandle* h = nullptr;
  // Works only because Records has left the cursor on the ellipse. The failed step must not move
  // it, as the read below shows.
  EXPECT_EQ(-1, CDBNextEntity(d.slot, &h));
  EXPECT_EQ(CDB_ENTITY_NOT_FOUND, CDBGetLastError());
  DxfEntityRecord last;
  ASSERT_EQ(0, CDBGetCurrentEntity(d.slot, &last));
  EXPECT_EQ(17, last.type);
}

TEST(TolvexDxfRead, EntitiesOnlyAscii) {
  Drawing d(SimpleEntities().Ascii());
  CheckSimpleRecords(d);
}

TEST(TolvexDxfRead, EntitiesOnlyAsciiCrLf) {
  // The carriage return must be taken as part of the line end; left in a value, it would make the
  // text Hello fail its comparison.
  Drawing d(SimpleEntities().Ascii("\r\n"));
  CheckSimpleRecords(d);
}

TEST(TolvexDxfRead, EntitiesOnlyBinary) {
  // The other extension shows that opening does not depend on the name ending in .dxf.
  Drawing d(SimpleEntities().Binary(), "t.bin");
  CheckSimpleRecords(d);
}

// Keeps two drawings open at once, each with its own slot and cursor.
TEST(TolvexDxfRead, BinaryAndAsciiGiveIdenticalRecords) {
  Drawing a(SimpleEntities().Ascii());
  Drawing b(SimpleEntities().Binary());
  ASSERT_GE(a.slot, 0);
  ASSERT_GE(b.slot, 0);
  const auto ra = a.Records(a.Space("*MODEL_SPACE"));
  const auto rb = b.Records(b.Space("*MODEL_SPACE"));
  ASSERT_EQ(ra.size(), rb.size());
  for (size_t i = 0; i < ra.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ra[i].type, rb[i].type);
    // The handles are made up by the reader, so equality means that both encodings number their
    // entities in the same way.
    EXPECT_EQ(ra[i].handle->low, rb[i].handle->low);
    EXPECT_EQ(ra[i].layer->low, rb[i].layer->low);
    EXPECT_EQ(ra[i].colour, rb[i].colour);
    EXPECT_EQ(0, std::memcmp(ra[i].extrusion, rb[i].extrusion, sizeof ra[i].extrusion));
    // Tails hold no pointers for these types except TEXT's text and style.
    if (ra[i].type == 5) {
      EXPECT_STREQ(ra[i].text.text, rb[i].text.text);
      // The alignment point is three doubles, 24 bytes. The whole tail cannot be compared for TEXT
      // because its pointers belong to different slots.
      EXPECT_EQ(0, std::memcmp(&ra[i].text.alignment, &rb[i].text.alignment, 24));
    } else {
      EXPECT_EQ(0, std::memcmp(ra[i].tailBytes, rb[i].tailBytes, 120));
    }
  }
}

TEST(TolvexDxfRead, PaperSpaceUnknownEntitiesAndKeywordsInValues) {
  DxfBuilder b;
  b.Section("ENTITIES");
  // LINE and EOF are values of groups 1 and 999 here. Taken as keywords, they would add a second
  // line to model space or end the file early.
  b.G(0, "FOO").G(1, "LINE").G(999, "EOF").Point(10, 9, 9, 9);
  // Group 67 with value 1 sends the circle to paper space, so each space ends up with exactly one
  // entity.
  b.G(0, "CIRCLE").G(67, "1").Point(10, 1, 1, 0).G(40, 1.0);
  b.G(0, "LINE").Point(10, 0, 0, 0).Point(11, 1, 0, 0);
  b.EndSection().Eof();
  Drawing d(b.Ascii());
  ASSERT_GE(d.slot, 0) << d.Message();
  // The name is accepted without its asterisk as well.
  const auto model = d.Records(d.Space("MODELSPACE"));
  ASSERT_EQ(1u, model.size());
  EXPECT_EQ(1, model[0].type);
  ExpectPoint(model[0].line.end, 1, 0, 0);
  const auto paper = d.Records(d.Space("*Paper_Space"));
  ASSERT_EQ(1u, paper.size());
  EXPECT_EQ(3, paper[0].type);
  EXPECT_EQ(1, paper[0].space);
}

// One damaged file and the exact message its opening must leave; name only tells the cases apart
// for a reader of the table.
struct FailureCase {
  const char* name;
  std::string bytes;
  const char* message;
};

class TolvexDxfFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(TolvexDxfFailures, ReadFailsWithText) {
  // The slot stays -1, so the error and its text are read without an open drawing.
  Drawing d(GetParam().bytes);
  EXPECT_EQ(-1, d.slot);
  EXPECT_EQ(CDB_DRAWING_CORRUPTED, CDBGetLastError());
  // Message returns a std::string, so this compares characters and not addresses, and upper and
  // lower case count.
  EXPECT_EQ(GetParam().message, d.Message());
}

// The cases are a missing EOF, no ENTITIES section, a text cut after 40 bytes, version AC1018, and
// a LINE in BLOCKS outside a block. The missing section has its own spelling of the message, in
// lower case, so the two texts must not be merged.
INSTANTIATE_TEST_SUITE_P(
    Files, TolvexDxfFailures,
    ::testing::Values(
        FailureCase{"noeof", DxfBuilder().Section("ENTITIES").G(0, "LINE").EndSection().Ascii(), "Invalid Dxf File"},
        FailureCase{"noentities", DxfBuilder().Section("HEADER").EndSection().Eof().Ascii(), "Invalid dxf file"},
        FailureCase{"cutinentity", DxfBuilder().Section("ENTITIES").G(0, "LINE").G(10, 1.0).Ascii().substr(0, 40),
                    "Invalid Dxf File"},
        FailureCase{"badversion", DxfBuilder().Section("HEADER").G(9, "$ACADVER").G(1, "AC1018").EndSection()
                                      .Section("ENTITIES").EndSection().Eof().Ascii(),
                    "Invalid Dxf File"},
        FailureCase{"badblocks", DxfBuilder().Section("BLOCKS").G(0, "LINE").EndSection().Section("ENTITIES")
                                     .EndSection().Eof().Ascii(),
                    "Invalid Dxf File"}));

// Two named blocks, one with two entities and one with none, then two entities in model space. The
// given handles are below the seed, hexadecimal 100, so a handle from 0x100 up must have been
// assigned by the reader.
DxfBuilder WithBlock() {
  DxfBuilder b;
  b.Section("HEADER").G(9, "$ACADVER").G(1, "AC1015").G(9, "$HANDSEED").G(5, "100").EndSection();
  b.Section("BLOCKS");
  b.G(0, "BLOCK").G(5, "40").G(8, "0").G(2, "door").G(70, "0").Point(10, 1, 2, 3).G(3, "door");
  b.G(0, "LINE").G(5, "41").Point(10, 0, 0, 0).Point(11, 1, 1, 0);
  // The paper-space flag is set on an entity inside a block on purpose: membership of the block
  // must win over the flag.
  b.G(0, "ARC").G(5, "42").G(67, "1").Point(10, 0, 0, 0).G(40, 1.0);
  b.G(0, "ENDBLK").G(5, "43");
  // Gives no handle, base point or layer, so a block header with only a name and flags has to be
  // accepted.
  b.G(0, "BLOCK").G(2, "empty").G(70, "2");
  b.G(0, "ENDBLK");
  b.EndSection();
  b.Section("ENTITIES");
  b.G(0, "LINE").G(5, "50").Point(10, 5, 5, 0).Point(11, 6, 6, 0);
  b.G(0, "SOLID").G(5, "51").Point(10, 0, 0, 0).Point(11, 1, 0, 0).Point(12, 0, 1, 0).Point(13, 1, 1, 0);
  b.EndSection().Eof();
  return b;
}

TEST(TolvexNavigation, BlocksAndTheirEntities) {
  Drawing d(WithBlock().Ascii());
  ASSERT_GE(d.slot, 0) << d.Message();
  char version[8] = {};
  ASSERT_EQ(0, CDBGetDrawingVersion(d.slot, version));
  EXPECT_STREQ("AC1015", version);
  BlockHeaderRecord b;
  std::memset(&b, 0xCC, sizeof b);
  ASSERT_EQ(0, CDBGetFirstBlock(d.slot, &b));
  EXPECT_STREQ("DOOR", b.name);  // block names are kept in upper case
  EXPECT_STREQ("DOOR", b.name2);
  EXPECT_STREQ("", b.xrefPath);
  ExpectPoint(b.basePoint, 1, 2, 3);
  // Without a block-record table the record gets a handle of its own,
  // above the file's handles.
  EXPECT_GE(b.handle->low, 0x100u);
  const DwgHandle* door = nullptr;
  ASSERT_EQ(0, CDBBlockTableFindHandle(d.slot, "Door", &door));
  int32_t n = 0;
  ASSERT_EQ(0, CDBEntityCount(d.slot, door, &n));
  EXPECT_EQ(2, n);
  const auto inside = d.Records(door);
  ASSERT_EQ(2u, inside.size());
  EXPECT_EQ(2, inside[0].space);
  EXPECT_EQ(6, inside[1].type);  // the paper-space flag keeps it in its block
  ASSERT_EQ(0, CDBGetNextBlock(d.slot, &b));
  EXPECT_STREQ("EMPTY", b.name);
  EXPECT_EQ(2, b.flags);
  // Kept in a pointer of its own, because later calls fill b again.
  const DwgHandle* empty = b.handle;
  const DwgHandle* h = nullptr;
  // An empty block is an error and leaves no current entity. The next step therefore reports a
  // call out of order, not the end of a chain.
  EXPECT_EQ(-1, CDBFirstEntity(d.slot, empty, &h));
  EXPECT_EQ(CDB_EMPTY_BLOCK, CDBGetLastError());
  EXPECT_EQ(-1, CDBNextEntity(d.slot, &h));
  EXPECT_EQ(CDB_API_CALL_ERROR, CDBGetLastError());
  EXPECT_EQ(-1, CDBGetNextBlock(d.slot, &b));
  EXPECT_EQ(CDB_INVALID_PARAMETER, CDBGetLastError());
  // Running past the last block can be repeated without harm, and CDBGetFirstBlock starts the walk
  // again.
  EXPECT_EQ(-1, CDBGetNextBlock(d.slot, &b));
  EXPECT_EQ(0, CDBGetFirstBlock(d.slot, &b));
  EXPECT_EQ(-1, CDBGetFirstBlock(d.slot, nullptr));
  EXPECT_EQ(-1, CDBBlockTableFindHandle(d.slot, "window", &h));
  EXPECT_EQ(CDB_BLOCK_NOT_FOUND, CDBGetLastError());
  DwgHandle nowhere{0x7777, 0};
  EXPECT_EQ(-1, CDBEntityCount(d.slot, &nowhere, &n));
  EXPECT_EQ(CDB_BLOCK_NOT_FOUND, CDBGetLastError());

  // Goto into a named block, then a handle nobody has.
  DwgHandle arc{0x42, 0};
  ASSERT_EQ(0, CDBGotoEntity(d.slot, &arc));
  DxfEntityRecord r;
  ASSERT_EQ(0, CDBGetCurrentEntity(d.slot, &r));
  EXPECT_EQ(6, r.type);
  // A failed goto drops the current entity instead of keeping the arc, so the read that follows
  // must fail too.
  EXPECT_EQ(-1, CDBGotoEntity(d.slot, &nowhere));
  EXPECT_EQ(CDB_ENTITY_NOT_FOUND, CDBGetLastError());
  EXPECT_EQ(-1, CDBGetCurrentEntity(d.slot, &r));
  EXPECT_EQ(CDB_API_CALL_ERROR, CDBGetLastError());
  // Unlike the calls above, this one returns the error code itself and not -1.
  EXPECT_EQ(CDB_ENTITY_NOT_FOUND, CDBGetEntity(d.slot, &nowhere, &r));

  // The last entity: the unstored -412 of CDBGetNextEntity.
  DwgHandle solid{0x51, 0};
  ASSERT_EQ(0, CDBGetEntity(d.slot, &solid, &r));
  EXPECT_EQ(8, r.type);
  ExpectPoint(r.solid.corners[3], 1, 1, 0);
  // Called for its effect: the stored error is 0 afterwards, which gives the steps below a known
  // start.
  CDBGetErrorNumber(d.slot);
  EXPECT_EQ(0, CDBGetLastError());
  CDBGotoEntity(d.slot, &nowhere);  // stores -412
  ASSERT_EQ(0, CDBGotoEntity(d.slot, &solid));
  // The code comes back as the return value, while the stored error reads 0 even though -412 was
  // stored two calls earlier. A caller has to look at the result here, not at CDBGetLastError.
  EXPECT_EQ(CDB_ENTITY_NOT_FOUND, CDBGetNextEntity(d.slot, 0, &r));
  EXPECT_EQ(0, CDBGetLastError());

  DwgHandle line{0x50, 0};
  ASSERT_EQ(0, CDBGotoEntity(d.slot, &line));
  // The middle argument has no influence on which entity is returned: 12345 still gives the solid
  // that follows the line.
  ASSERT_EQ(0, CDBGetNextEntity(d.slot, 12345, &r));
  EXPECT_EQ(8, r.type);
  EXPECT_EQ(-1, CDBGetFirstAttrib(d.slot, &line, &r));
  EXPECT_EQ(CDB_NOT_AN_INSERT, CDBGetLastError());
  EXPECT_EQ(-1, CDBGetFirstVertex(d.slot, &line, &r));
  EXPECT_EQ(CDB_NOT_A_POLYLINE, CDBGetLastError());
  // After a failed first call the two next calls differ: the vertex one reports that this is no
  // polyline, the attribute one a call out of order.
  EXPECT_EQ(-1, CDBGetNextVertex(d.slot, &r));
  EXPECT_EQ(CDB_NOT_A_POLYLINE, CDBGetLastError());
  EXPECT_EQ(-1, CDBGetNextAttrib(d.slot, &r));
  EXPECT_EQ(CDB_API_CALL_ERROR, CDBGetLastError());
  EXPECT_EQ(-1, CDBGetFirstAttrib(d.slot, nullptr, &r));
  EXPECT_EQ(CDB_INVALID_PARAMETER, CDBGetLastError());
}

// The walk over blocks visits named ones only, so a drawing with nothing but model-space entities
// has no first block.
TEST(TolvexNavigation, NoNamedBlocks) {
  Drawing d(SimpleEntities().Ascii());
  ASSERT_GE(d.slot, 0);
  BlockHeaderRecord b;
  EXPECT_EQ(-1, CDBGetFirstBlock(d.slot, &b));
  EXPECT_EQ(CDB_INVALID_PARAMETER, CDBGetLastError());
  EXPECT_EQ(-1, CDBGetCurrentBlock(d.slot, &b));
}

// A damaged file that gives two entities one handle: the walk that goes
// back to each entity by its handle (as the importer does after every
// conversion) must visit each once and end.
TEST(TolvexNavigation, RepeatedEntityHandlesGetHandlesOfTheirOwn) {
  DxfBuilder b;
  b.Section("HEADER").G(9, "$ACADVER").G(1, "AC1015").G(9, "$HANDSEED").G(5, "100").EndSection();
  b.Section("BLOCKS");
  b.G(0, "BLOCK").G(5, "40").G(8, "0").G(2, "dim").G(70, "1").Point(10, 0, 0, 0).G(3, "dim");
  // The start x values 0 to 3 identify the four lines, since their handles 49, 4A, 49, 4A do not.
  b.G(0, "LINE").G(5, "49").Point(10, 0, 0, 0).Point(11, 1, 0, 0);
  b.G(0, "LINE").G(5, "4A").Point(10, 1, 0, 0).Point(11, 2, 0, 0);
  b.G(0, "LINE").G(5, "49").Point(10, 2, 0, 0).Point(11, 3, 0, 0);
  b.G(0, "LINE").G(5, "4A").Point(10, 3, 0, 0).Point(11, 4, 0, 0);
  b.G(0, "ENDBLK").G(5, "43");
  b.EndSection();
  b.Section("ENTITIES");
  b.G(0, "LINE").G(5, "41").Point(10, 5, 5, 0).Point(11, 6, 6, 0);
  b.G(0, "POINT").G(5, "4A").Point(10, 7, 7, 0);
  b.EndSection().Eof();
  Drawing d(b.Ascii());
  ASSERT_GE(d.slot, 0) << d.Message();

  const DwgHandle* dim = nullptr;
  ASSERT_EQ(0, CDBBlockTableFindHandle(d.slot, "dim", &dim));
  std::vector<double> starts;
  std::vector<uint64_t> handles;
  const DwgHandle* cursor = nullptr;
  // The limit of 20 turns an endless walk into a failed comparison. If the third line kept handle
  // 49, the goto would return to the first line and the walk would run 0, 1, 2, 1, 2 and so on.
  for (int rc = CDBFirstEntity(d.slot, dim, &cursor); rc == 0 && starts.size() < 20;
       rc = CDBNextEntity(d.slot, &cursor)) {
    DxfEntityRecord r;
    std::memset(&r, 0, sizeof r);
    ASSERT_EQ(0, CDBGetCurrentEntity(d.slot, &r));
    starts.push_back(r.line.start[0]);
    // The number is copied, because cursor points elsewhere after the next step.
    handles.push_back(cursor->low);
    ASSERT_EQ(0, CDBGotoEntity(d.slot, cursor));
  }
  EXPECT_EQ((std::vector<double>{0, 1, 2, 3}), starts);
  ASSERT_EQ(4u, handles.size());
  // The first holder keeps the file's handle; the repeats take new ones
  // above the file's.
  EXPECT_EQ(0x49u, handles[0]);
  EXPECT_EQ(0x4Au, handles[1]);
  EXPECT_GE(handles[2], 0x100u);
  EXPECT_GE(handles[3], 0x100u);
  EXPECT_NE(handles[2], handles[3]);

  // The model-space point that repeats a block entity's handle is found by
  // its own new handle, and the old one still names the block's line.
  const DwgHandle* model = d.Space("*Model_Space");
  const auto inModel = d.Records(model);
  ASSERT_EQ(2u, inModel.size());
  EXPECT_EQ(2, inModel[1].type);
  DwgHandle old{0x4A, 0};
  DxfEntityRecord r;
  std::memset(&r, 0, sizeof r);
  ASSERT_EQ(0, CDBGetEntity(d.slot, &old, &r));
  EXPECT_EQ(1, r.type);
  EXPECT_DOUBLE_EQ(1.0, r.line.start[0]);
}

// Entities that name layers again, in either case, many more of them than
// the reader keeps at hand, one name too long to keep, and entities without
// a layer: each lies on the row its name first made.
TEST(TolvexDxfRead, LayersNamedAgainFindTheirRows) {
  // Forty characters, the one name meant to be too long for the reader's short-term store; it must
  // still lead to a single row.
  const std::string longName(40, 'Q');
  std::vector<std::string> names;
  for (int i = 0; i < 100; ++i) names.push_back("Layer" + std::to_string(i));
  names.push_back(longName);
  DxfBuilder b;
  b.Section("ENTITIES");
  std::vector<std::string> expected;
  // The first pass creates the rows, the second names them in upper case and the third as first
  // written. Each pass writes 101 named points and 15 without a layer, 348 points in all.
  for (int pass = 0; pass < 3; ++pass) {
    for (size_t i = 0; i < names.size(); ++i) {
      std::string written = names[i];
      if (pass == 1)
        for (char& c : written) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      b.G(0, "POINT").G(8, written.c_str()).Point(10, static_cast<double>(i), 0, 0);
      // The spelling of the first pass is expected even for upper-case names, because a row keeps
      // the name it was made with.
      expected.push_back(names[i]);
      if (i % 7 == 0) {
        b.G(0, "POINT").Point(10, -1, 0, 0);
        expected.push_back("0");
      }
    }
  }
  b.EndSection().Eof();
  Drawing d(b.Ascii());
  ASSERT_GE(d.slot, 0) << d.Message();
  const std::vector<DxfEntityRecord> r = d.Records(d.Space("*Model_Space"));
  ASSERT_EQ(expected.size(), r.size());
  for (size_t i = 0; i < r.size(); ++i) {
    LayerTableRecord layer;
    ASSERT_EQ(0, CDBGetLayerTable(d.slot, r[i].layer, &layer)) << i;
    ASSERT_STREQ(expected[i].c_str(), layer.name) << i;
  }
  // One row per name, and layer 0.
  EXPECT_EQ(static_cast<int32_t>(names.size()) + 1, CDBLayerTableCount(d.slot));
}

TEST(TolvexRecords, FillWritesOnlyTheTypesBytes) {
  DxfBuilder b;
  b.Section("ENTITIES");
  b.G(0, "TEXT").G(5, "A1").Point(10, 1, 2, 3).G(40, 2.0).G(1, "abc").Point(11, 7, 7, 7);
  b.G(0, "LINE").G(5, "A2").Point(10, 0, 0, 0).Point(11, 1, 1, 1);
  b.G(0, "REGION").G(5, "A3").G(8, "R");
  b.EndSection().Eof();
  Drawing d(b.Ascii());
  ASSERT_GE(d.slot, 0) << d.Message();
  // No HEADER: every entity gets a new handle, so walk the chain.
  const auto all = d.Records(d.Space("*MODEL_SPACE"));
  ASSERT_EQ(3u, all.size());
  DxfEntityRecord r;
  std::memset(&r, 0xCC, sizeof r);
  // The same record is filled twice, first as TEXT and then as LINE, and the copy taken in between
  // shows which bytes the second fill left alone.
  ASSERT_EQ(0, CDBGetEntity(d.slot, all[0].handle, &r));
  DxfEntityRecord text = r;
  ASSERT_EQ(0, CDBGetEntity(d.slot, all[1].handle, &r));
  EXPECT_EQ(1, r.type);
  // A LINE tail is 48 bytes; the TEXT bytes after it stay.
  EXPECT_EQ(0, std::memcmp(text.tailBytes + 48, r.tailBytes + 48, sizeof r.tailBytes - 48));
  // For a line only the low half of the type is written, so the 0xCC fill survives in the high
  // half. For the region below, the high half is set to 0.
  EXPECT_EQ(0xCCCC, static_cast<uint16_t>(r.typeHigh));

  const DwgHandle* region = nullptr;
  // Continues from the line, because CDBGetEntity has made it the current entity.
  ASSERT_EQ(0, CDBNextEntity(d.slot, &region));
  std::memset(&r, 0xCC, sizeof r);
  ASSERT_EQ(0, CDBGetEntity(d.slot, region, &r));
  EXPECT_EQ(31, r.type);
  EXPECT_EQ(0, r.typeHigh);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&r);
  // The two halves of the type take the first 4 bytes. Nothing after them is written for a region,
  // not even its layer, so a caller must not read the common fields.
  for (size_t i = 4; i < sizeof r; ++i) ASSERT_EQ(0xCC, bytes[i]) << i;
}

TEST(TolvexEed, ApplicationsAndItems) {
  DxfBuilder b;
  b.Section("ENTITIES");
  // Groups 1010, 1020 and 1030 are one point and must come back as a single item. The second
  // application holds braces and a 32-bit number.
  b.G(0, "LINE").G(5, "10").Point(10, 0, 0, 0).Point(11, 1, 0, 0)
      .G(1001, "APP").G(1010, 1.0).G(1020, 2.0).G(1030, 3.0).G(1000, "note").G(1070, "7")
      .G(1001, "OTHER").G(1040, 2.5).G(1002, "{").G(1071, "70000").G(1002, "}");
  b.G(0, "LINE").G(5, "11").Point(10, 0, 0, 0).Point(11, 1, 0, 0);
  b.EndSection().Eof();
  for (const std::string& bytes : {b.Ascii(), b.Binary()}) {
    Drawing d(bytes);
    ASSERT_GE(d.slot, 0) << d.Message();
    const auto recs = d.Records(d.Space("*MODEL_SPACE"));
    ASSERT_EQ(2u, recs.size());
    EXPECT_EQ(1, recs[0].hasEed);
    EedRecord e;
    // The second line has none.
    ASSERT_EQ(0, CDBGotoEntity(d.slot, recs[1].handle));
    // Without extended data there is no current application either, so asking for its first item
    // is reported as a call out of order.
    EXPECT_EQ(-1, CDBGetFirstEedAppid(d.slot, &e));
    EXPECT_EQ(CDB_EED_NONE, CDBGetLastError());
    EXPECT_EQ(-1, CDBGetFirstEedData(d.slot, &e));
    EXPECT_EQ(CDB_API_CALL_ERROR, CDBGetLastError());

    ASSERT_EQ(0, CDBGotoEntity(d.slot, recs[0].handle));
    std::memset(&e, 0xCC, sizeof e);
    ASSERT_EQ(0, CDBGetFirstEedAppid(d.slot, &e));
    EXPECT_EQ(1001, e.group);
    EXPECT_STREQ("APP", e.value.text);
    EXPECT_EQ(0, e.zero[0]);
    // The next data item right after the application item.
    ASSERT_EQ(0, CDBGetNextEedData(d.slot, &e));
    EXPECT_EQ(1010, e.group);
    ExpectPoint(e.value.point, 1, 2, 3);
    ASSERT_EQ(0, CDBGetNextEedData(d.slot, &e));
    EXPECT_EQ(1000, e.group);
    EXPECT_STREQ("note", e.value.text);
    ASSERT_EQ(0, CDBGetNextEedData(d.slot, &e));
    EXPECT_EQ(1070, e.group);
    EXPECT_EQ(7, e.value.int16Value);
    // The items end at the next 1001 group, which is not returned as data. The application cursor
    // stays usable, so the next call moves on to OTHER.
    EXPECT_EQ(-1, CDBGetNextEedData(d.slot, &e));
    EXPECT_EQ(CDB_EED_APP_EXHAUSTED, CDBGetLastError());
    ASSERT_EQ(0, CDBGetNextEedAppid(d.slot, &e));
    EXPECT_STREQ("OTHER", e.value.text);
    ASSERT_EQ(0, CDBGetFirstEedData(d.slot, &e));
    EXPECT_EQ(1040, e.group);
    EXPECT_EQ(2.5, e.value.real);
    ASSERT_EQ(0, CDBGetNextEedData(d.slot, &e));
    EXPECT_EQ(1002, e.group);
    EXPECT_STREQ("{", e.value.text);
    ASSERT_EQ(0, CDBGetNextEedData(d.slot, &e));
    // 70000 does not fit in 16 bits, so group 1071 has to be read as a 32-bit value, unlike 1070.
    EXPECT_EQ(70000, e.value.int32Value);
    ASSERT_EQ(0, CDBGetNextEedData(d.slot, &e));
    EXPECT_STREQ("}", e.value.text);
    EXPECT_EQ(-1, CDBGetNextEedAppid(d.slot, &e));
    EXPECT_EQ(CDB_EED_NO_MORE_APPS, CDBGetLastError());
    // Another current entity resets the cursor.
    ASSERT_EQ(0, CDBGotoEntity(d.slot, recs[1].handle));
    EXPECT_EQ(-1, CDBGetNextEedAppid(d.slot, &e));
    EXPECT_EQ(CDB_API_CALL_ERROR, CDBGetLastError());
    EXPECT_EQ(-1, CDBGetFirstEedAppid(d.slot, nullptr));
    EXPECT_EQ(CDB_INVALID_PARAMETER, CDBGetLastError());
  }
}

TEST(TolvexDxfRead, ClassesSectionIsReadAndNumbered) {
  DxfBuilder b;
  b.Section("CLASSES");
  b.G(0, "CLASS").G(1, "LWPOLYLINE").G(2, "AcDbPolyline").G(3, "ObjectDBX Classes").G(90, "0").G(280, "0").G(281, "1");
  b.G(0, "CLASS").G(1, "HATCH").G(2, "AcDbHatch").G(3, "ObjectDBX Classes").G(90, "0").G(280, "0").G(281, "1");
  b.EndSection();
  b.Section("ENTITIES").G(0, "POINT").Point(10, 1, 2, 3).EndSection().Eof();
  // The two class entries must be consumed in both encodings without disturbing the entities that
  // follow them.
  for (const std::string& bytes : {b.Ascii(), b.Binary()}) {
    Drawing d(bytes);
    ASSERT_GE(d.slot, 0) << d.Message();
    const auto r = d.Records(d.Space("*MODEL_SPACE"));
    ASSERT_EQ(1u, r.size());
    ExpectPoint(r[0].point.point, 1, 2, 3);
  }
}

TEST(TolvexDxfRead, CommonGroupEdgeCases) {
  DxfBuilder b;
  b.Section("ENTITIES");
  // The 360 inside the braces belongs to the extension dictionary; the 330 after them is the
  // owner.
  b.G(0, "LINE").G(102, "{ACAD_XDICTIONARY").G(360, "2A").G(102, "}").G(330, "1F").G(370, "17");
  // Handles 10 and 11 are reactors. Taking the first 330 found would give the wrong owner.
  b.G(0, "LINE").G(102, "{ACAD_REACTORS").G(330, "10").G(330, "11").G(102, "}").G(330, "1F").G(370, "11");
  b.G(0, "LINE").G(370, "-2").G(48, 2.0).G(60, "1").Point(210, 0, 0, -1);
  b.G(0, "ATTDEF").G(1, "v").G(2, "TAG").G(3, "Prompt?").G(70, "1").G(73, "200").G(74, "2");
  b.EndSection().Eof();
  Drawing d(b.Ascii());
  ASSERT_GE(d.slot, 0) << d.Message();
  const auto r = d.Records(d.Space("*MODEL_SPACE"));
  ASSERT_EQ(4u, r.size());
  EXPECT_EQ(0x1Fu, r[0].owner->low);
  // Lineweights are brought to the standard steps: 17 goes to its nearest, 18, and 11, midway
  // between 9 and 13, goes to 9.
  EXPECT_EQ(18, r[0].lineweight);
  EXPECT_EQ(0x1Fu, r[1].owner->low);
  EXPECT_EQ(9, r[1].lineweight);
  EXPECT_EQ(-2, r[2].lineweight);  // BYBLOCK is kept
  EXPECT_EQ(2.0, r[2].linetypeScale);
  EXPECT_EQ(1, r[2].invisible);
  ExpectPoint(r[2].extrusion, 0, 0, -1);
  EXPECT_EQ(10, r[3].type);
  EXPECT_STREQ("TAG", r[3].attdef.tag);
  EXPECT_STREQ("Prompt?", r[3].attdef.prompt);
  EXPECT_STREQ("v", r[3].attdef.value);
  EXPECT_EQ(1, r[3].attdef.flags);
  // The field length passes through a signed 8-bit value, so 200 comes back as 200 - 256 = -56.
  EXPECT_EQ(-56, r[3].attdef.fieldLength);
  EXPECT_EQ(2, r[3].attdef.vjust);
}

}  // namespace
