// The polyline vertex store, record heads and the extended-data item form.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "drawingreader/model/eed.h"
#include "drawingreader/model/entity.h"
#include "drawingreader/model/session.h"

namespace tolvex {
namespace {

// Gives each test a session filled in memory, with the default tables, instead of one read from a
// file. The session is also made the current drawing, and the destructor body clears that pointer
// before the member d is destroyed, so it is not left dangling.
class Model : public ::testing::Test {
 protected:
  Model() : d("m.dxf") {
    d.EnsureObjectMap();
    SetCurrentDrawing(&d);
    d.CreateDefaultTables();
  }
  ~Model() override { SetCurrentDrawing(nullptr); }
  DrawingSession d;
};

// A vertex type, the polyline kind that holds it, and how many such slots fit in one block.
struct SpillCase {
  int vertexType;
  int32_t kind;
  int perBlock;
};

class TolvexVertexStore : public Model, public ::testing::WithParamInterface<SpillCase> {};

// Fills one block exactly, which must still be both first and last, then asks for one more slot.
// That slot has to open a second block linked from the first, while VertexCount sums over both.
TEST_P(TolvexVertexStore, SpillsIntoANewBlockAfterTheLimit) {
  const SpillCase c = GetParam();
  PolylineEntity p;
  p.kind = c.kind;
  for (int i = 0; i < c.perBlock; ++i) ASSERT_NE(nullptr, p.NewVertexSlot(d, c.vertexType));
  EXPECT_EQ(p.firstBlock, p.lastBlock);
  EXPECT_EQ(c.perBlock, p.firstBlock->count);
  void* spilled = p.NewVertexSlot(d, c.vertexType);
  ASSERT_NE(nullptr, spilled);
  ASSERT_NE(p.firstBlock, p.lastBlock);
  EXPECT_EQ(p.lastBlock, p.firstBlock->next);
  EXPECT_EQ(1, p.lastBlock->count);
  EXPECT_EQ(c.perBlock + 1, p.VertexCount());
}

// Types 11 and 12 fit 71 to a block, the others 39. A change to a slot's size or to the block size
// shows up here.
INSTANTIATE_TEST_SUITE_P(Kinds, TolvexVertexStore,
                         ::testing::Values(SpillCase{10, 15, 39}, SpillCase{18, 15, 39},
                                           SpillCase{11, 16, 71}, SpillCase{12, 30, 71},
                                           SpillCase{13, 29, 39}, SpillCase{14, 29, 39}));

// A refused type must not leave an empty block behind. GetNextVertex without a successful
// GetFirstVertex is a misuse error, which differs from the plain end of the list.
TEST_F(Model, UnknownVertexTypeGivesNoSlot) {
  PolylineEntity p;
  EXPECT_EQ(nullptr, p.NewVertexSlot(d, 9));
  EXPECT_EQ(nullptr, p.firstBlock);
  DxfEntityRecord r;
  EXPECT_EQ(CDB_NO_MORE_VERTICES, p.GetFirstVertex(&r));
  EXPECT_EQ(CDB_API_CALL_ERROR, p.GetNextVertex(&r));
}

TEST_F(Model, VertexIterationAcrossBlocks) {
  PolylineEntity p;
  p.kind = 15;
  p.handle = MakeHandle(0x99);
  p.layer = MakeHandle(0x10);
  // With 39 slots of this type to a block, 45 vertices fill one block and put 6 in the next, so
  // the iteration has to cross the link.
  for (int i = 0; i < 45; ++i) {
    auto* s = static_cast<Vertex2dSlot*>(p.NewVertexSlot(d, 10));
    s->handle = MakeHandle(static_cast<uint64_t>(0x200 + i));
    s->point[0] = i;
    s->bulge = 0.5;
    s->tangent = 0.25;
  }
  DxfEntityRecord r;
  std::memset(&r, 0, sizeof r);
  ASSERT_EQ(0, p.GetFirstVertex(&r));
  EXPECT_EQ(13, r.type);
  EXPECT_EQ(1, r.vertex.kind);
  EXPECT_EQ(0x200u, r.handle->low);
  // The slot was given no layer. The record takes the polyline's.
  EXPECT_EQ(0x10u, r.layer->low);
  EXPECT_EQ(0, r.hasEed);
  EXPECT_EQ(0.25, r.vertex.tangent);
  // Starts at 1 because GetFirstVertex has already delivered vertex 0.
  int n = 1;
  while (p.GetNextVertex(&r) == 0) {
    EXPECT_EQ(static_cast<double>(n), r.vertex.point[0]);
    EXPECT_EQ(0.5, r.vertex.bulge);
    ++n;
  }
  EXPECT_EQ(45, n);
  // Once the end has been reported the iteration is over, and a further call is a misuse error
  // until GetFirstVertex restarts it.
  EXPECT_EQ(CDB_API_CALL_ERROR, p.GetNextVertex(&r));
  ASSERT_EQ(0, p.GetFirstVertex(&r));  // starts over
  EXPECT_EQ(0.0, r.vertex.point[0]);
}

// Both entry kinds share one slot layout: flagsOrIndexes[0] holds the flags of a vertex (192) but
// the first corner index of a face (1).
TEST_F(Model, PolyfaceEntriesAndPolylineRecord) {
  PolylineEntity p;
  p.kind = 29;
  p.elevation = 4.0;
  auto* v = static_cast<FaceVertexSlot*>(p.NewVertexSlot(d, 13));
  v->entryKind = 13;
  v->flagsOrIndexes[0] = 192;
  v->point[2] = 1.5;
  auto* f = static_cast<FaceVertexSlot*>(p.NewVertexSlot(d, 14));
  f->entryKind = 14;
  f->flagsOrIndexes[0] = 1;
  f->flagsOrIndexes[1] = 2;
  f->flagsOrIndexes[2] = -3;
  f->point[0] = 9.0;
  DxfEntityRecord r;
  ASSERT_EQ(0, p.GetFirstVertex(&r));
  EXPECT_EQ(3, r.vertex.kind);
  EXPECT_EQ(192, r.vertex.flags);
  EXPECT_EQ(1.5, r.vertex.point[2]);
  ASSERT_EQ(0, p.GetNextVertex(&r));
  EXPECT_EQ(4, r.vertex.kind);
  // A face record gets the fixed flags 128 and a zero point, whatever the slot's point holds; the
  // 9.0 stored above must not come through.
  EXPECT_EQ(128, r.vertex.flags);
  EXPECT_EQ(0.0, r.vertex.point[0]);
  EXPECT_EQ(-3, r.vertex.index[2]);
  EXPECT_EQ(CDB_NO_MORE_VERTICES, p.GetNextVertex(&r));

  // The fill pattern makes a field that GetRecord leaves unwritten recognisable.
  std::memset(&r, 0xCC, sizeof r);
  p.GetRecord(d, &r);
  EXPECT_EQ(12, r.type);
  EXPECT_EQ(3, r.polyline.kind);
  EXPECT_EQ(1, r.polyline.hasVertices);
  EXPECT_EQ(4.0, r.polyline.point[2]);
  PolylineEntity odd;
  odd.kind = 7;
  std::memset(&r, 0xCC, sizeof r);
  odd.GetRecord(d, &r);
  EXPECT_EQ(static_cast<int16_t>(0xCCCC), r.polyline.kind);  // other kinds leave it
  EXPECT_EQ(0, r.polyline.hasVertices);
}

TEST_F(Model, RecordHeadSpaceAndDefaults) {
  LineEntity line;
  DxfEntityRecord r;
  // Mode 2 gives space 0 and mode 1 gives space 1. Mode 0 gives 2, and so does the out-of-range 5.
  for (auto [mode, space] : {std::pair<int16_t, int16_t>{2, 0}, {1, 1}, {0, 2}, {5, 2}}) {
    line.entityMode = mode;
    line.GetRecord(d, &r);
    EXPECT_EQ(space, r.space);
  }
  EXPECT_EQ(-1, r.colour);
  EXPECT_EQ(1.0, r.linetypeScale);
  EXPECT_EQ(-1, r.lineweight);
  InsertEntity insert(0);
  insert.GetRecord(d, &r);
  EXPECT_EQ(1.0, r.insert.scale[0]);
  EXPECT_EQ(1.0, r.insert.scale[2]);
  EXPECT_EQ(1, r.insert.columns);
  EXPECT_EQ(1, r.insert.rows);
  RayEntity ray(1), xline(0);
  EXPECT_EQ(19, ray.TypeCode());
  EXPECT_EQ(20, xline.TypeCode());
}

class Eed : public Model {
 protected:
  // The raw bytes of the entity's first block.
  std::string Bytes() const {
    // The length is passed explicitly because the stream may contain zero bytes.
    return e.eed ? std::string(reinterpret_cast<const char*>(e.eed->bytes), e.eed->used) : "";
  }
  // Builds an item from zeroed memory. A text of 256 characters fills the field and has no
  // terminator, so strnlen bounds the copy.
  EedRecord Item(int16_t group, const char* text = "") {
    EedRecord r;
    std::memset(&r, 0, sizeof r);
    r.group = group;
    std::memcpy(r.value.text, text, strnlen(text, 256));
    return r;
  }
  LineEntity e;
};

// Adds an application, one brace and two bad items, then compares the raw bytes and reads them
// back with a second cursor.
TEST_F(Eed, ApplicationHandleBytesAndBraces) {
  d.appids.Append(d.pool->New<AppidRow>());
  TableRecordObject* app = d.appids.row(1);
  app->name = "MYAPP";
  app->handle = MakeHandle(0x1A2);
  d.eedCursor.Reset(&e);
  // The name is matched without regard to case. Reading gives the row's spelling, MYAPP, since
  // only the handle is stored.
  EedRecord r = Item(1001, "myapp");
  ASSERT_EQ(0, d.eedCursor.AddItem(d, true, &r));
  r = Item(1002, "{");
  ASSERT_EQ(0, d.eedCursor.AddItem(d, false, &r));
  r = Item(1002, "x");
  EXPECT_EQ(CDB_INVALID_PARAMETER, d.eedCursor.AddItem(d, false, &r));
  // An application name is refused when the first-item argument is false.
  r = Item(1001, "late");
  EXPECT_EQ(CDB_API_CALL_ERROR, d.eedCursor.AddItem(d, false, &r));
  // 0x52 announces a two-byte handle, 01 A2, high byte first. Then 0x02 is group 1002 less 1000,
  // and 0x00 is the opening brace. The two refused items added nothing.
  EXPECT_EQ(std::string("\x52\x01\xA2\x02\x00", 5), Bytes());
  // Counts the item bytes after the application's handle, not the whole stream of five.
  EXPECT_EQ(2, e.eed->dataSize);

  EedCursor c;
  c.Reset(&e);
  EedRecord out;
  ASSERT_EQ(0, c.FirstApplication(d, &out));
  EXPECT_EQ(1001, out.group);
  EXPECT_STREQ("MYAPP", out.value.text);
  ASSERT_EQ(0, c.NextData(d, &out));
  EXPECT_EQ(1002, out.group);
  EXPECT_STREQ("{", out.value.text);
  EXPECT_EQ(CDB_EED_APP_EXHAUSTED, c.NextData(d, &out));
}

// A name without a row is not an error: adding the item creates the row, with flags 4.
TEST_F(Eed, UnknownApplicationIsAddedByName) {
  d.eedCursor.Reset(&e);
  EedRecord r = Item(1001, "NEWAPP");
  ASSERT_EQ(0, d.eedCursor.AddItem(d, true, &r));
  const TableRecordObject* row = d.appids.FindRecord("NEWAPP");
  ASSERT_NE(nullptr, row);
  EXPECT_EQ(4, row->flags);
}

TEST_F(Eed, LongTextsAndBinaryLimits) {
  d.eedCursor.Reset(&e);
  EedRecord r = Item(1001, "ACAD");
  ASSERT_EQ(0, d.eedCursor.AddItem(d, true, &r));
  const std::string full(256, 'q');
  r = Item(1000);
  std::memcpy(r.value.text, full.data(), 256);
  ASSERT_EQ(0, d.eedCursor.AddItem(d, false, &r));
  r = Item(1004);
  r.value.binary.count = 127;
  for (int i = 0; i < 127; ++i) r.value.binary.bytes[i] = static_cast<uint8_t>(i);
  ASSERT_EQ(0, d.eedCursor.AddItem(d, false, &r));
  // One byte more than the 127 accepted above.
  r.value.binary.count = 128;
  EXPECT_EQ(CDB_INVALID_PARAMETER, d.eedCursor.AddItem(d, false, &r));

  EedCursor c;
  c.Reset(&e);
  EedRecord out;
  EXPECT_EQ(CDB_API_CALL_ERROR, c.FirstData(d, &out));  // no application reached yet
  ASSERT_EQ(0, c.FirstApplication(d, &out));
  ASSERT_EQ(0, c.FirstData(d, &out));
  EXPECT_EQ(1000, out.group);
  // Compared by length, as 256 characters leave no room for a terminator.
  EXPECT_EQ(0, std::memcmp(out.value.text, full.data(), 256));  // no NUL
  ASSERT_EQ(0, c.NextData(d, &out));
  EXPECT_EQ(1004, out.group);
  EXPECT_EQ(127, out.value.binary.count);
  EXPECT_EQ(126, out.value.binary.bytes[126]);
}

TEST_F(Eed, DamagedItemsAreReportedNotRead) {
  // Hand-made streams: a count byte of 128, an unknown code, a value that
  // runs past the block and a text length above 256.
  struct {
    std::string bytes;
    int32_t first;
    int16_t group;
  } cases[] = {{std::string("\x51\x01\x04\x80", 4), CDB_EED_INVALID_ITEM, 0},
               {std::string("\x51\x01\x07", 3), CDB_EED_INVALID_ITEM, 0},
               {std::string("\x51\x01\x28\x01\x02", 5), CDB_OK, 1040},
               {std::string("\x51\x01\x00\x01\x01\x1e", 6), CDB_EED_INVALID_ITEM, 0},
               {std::string("\x51\x01\x00", 3), CDB_EED_APP_EXHAUSTED, 0}};
  // Each stream starts with 51 01, the one-byte handle 1, so the ACAD row must carry that handle
  // for FirstApplication to find its name.
  d.appids.row(0)->handle = MakeHandle(1);
  for (const auto& c : cases) {
    EedBlock block{};
    // The block points straight into the case's string, and capacity equals used, so a read past
    // the end leaves the string's data.
    block.bytes = reinterpret_cast<uint8_t*>(const_cast<char*>(c.bytes.data()));
    block.used = static_cast<uint32_t>(c.bytes.size());
    block.capacity = block.used;
    LineEntity owner;
    owner.eed = &block;
    EedCursor cursor;
    cursor.Reset(&owner);
    EedRecord out;
    ASSERT_EQ(0, cursor.FirstApplication(d, &out));
    EXPECT_STREQ("ACAD", out.value.text);
    EXPECT_EQ(c.first, cursor.NextData(d, &out)) << c.bytes.size();
    if (c.first == CDB_OK) {
      EXPECT_EQ(c.group, out.group);
      // 0x28 is 40, so group 1040, but only two of the eight bytes of the real are present. The
      // item is reported as zero, not as an error.
      EXPECT_EQ(0.0, out.value.real);  // ran past the block
    }
  }
}

// Writes enough reals to pass the range of a 16-bit size, then checks that each one comes back in
// order.
TEST_F(Eed, GrowsPastSixtyFourKilobytes) {
  d.eedCursor.Reset(&e);
  EedRecord r = Item(1001, "ACAD");
  ASSERT_EQ(0, d.eedCursor.AddItem(d, true, &r));
  r = Item(1040);
  for (int i = 0; i < 10000; ++i) {
    r.value.real = i;
    ASSERT_EQ(0, d.eedCursor.AddItem(d, false, &r));
  }
  // Two bytes for the application's handle, then nine for each real: a code byte and eight of
  // value. That makes 90002, above 65536.
  EXPECT_EQ(2u + 9u * 10000u, e.eed->used);
  EedCursor c;
  c.Reset(&e);
  EedRecord out;
  EXPECT_EQ(CDB_API_CALL_ERROR, c.FirstData(d, &out));  // no application reached yet
  ASSERT_EQ(0, c.FirstApplication(d, &out));
  ASSERT_EQ(0, c.FirstData(d, &out));
  int n = 1;
  while (c.NextData(d, &out) == 0) {
    ASSERT_EQ(static_cast<double>(n), out.value.real);
    ++n;
  }
  EXPECT_EQ(10000, n);
}

}  // namespace
}  // namespace tolvex

namespace tolvex {
namespace {

// Indexes 0 to 2 would be rows of the table; 1 and 2 are tried here. The out-of-range -1 and 3
// fall back to row 0, while 32767 and 32766 select rows 1 and 2.
TEST_F(Model, LayerLinetypeIndexesOfR12Drawings) {
  // Linetypes: BYBLOCK, BYLAYER, CONTINUOUS.
  struct {
    int32_t index;
    int row;
  } cases[] = {{32767, 1}, {32766, 2}, {1, 1}, {-1, 0}, {3, 0}, {2, 2}};
  for (const auto& c : cases) {
    // The same row serves every case, so resolving must overwrite the earlier handle: -1 follows a
    // case that left row 1 there.
    auto* layer = static_cast<LayerRow*>(d.layers.row(0));
    layer->r12LinetypeIndex = c.index;
    d.layers.ResolveLayerLinetypes(d.linetypes);
    EXPECT_TRUE(SameHandle(d.linetypes.row(c.row)->handle, layer->linetype)) << c.index;
  }
}

}  // namespace
}  // namespace tolvex
