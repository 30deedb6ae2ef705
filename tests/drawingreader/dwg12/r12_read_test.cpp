// R12 drawings built byte by byte and read through the file opening.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "drawingreader/model/entity.h"
#include "drawingreader/model/session.h"
#include "tests/drawingreader/dwg12/r12_builder.h"

using namespace tolvex;
using r12test::Block;
using r12test::Builder;
using r12test::Bytes;
using r12test::Entity;

namespace {

// Builds small R12 drawings in memory, damages some of them on purpose, and checks what the reader
// makes of them. A test fills a Builder, ReadBytes puts the bytes into a temporary file and opens
// it in a new session, and the test then walks the loaded lists with Chain or looks into the
// tables and header. Read owns that session, so entity pointers taken from it are good only as
// long as the Read lives. References to table rows are checked by comparing handles through
// RowHandle.
struct Read {
  std::unique_ptr<DrawingSession> session;
  int result = 0;
  std::string text;
  DrawingSession& s() { return *session; }
};

// The reader takes a path, so the bytes go through a real file, which is removed before returning;
// the tests therefore see only what the session has loaded. The checks here are EXPECT because the
// fatal ASSERT forms cannot be used in a function that returns a value.
Read ReadBytes(const Bytes& bytes) {
  // This must be a writable array, since mkstemp replaces the six X characters in place with the
  // name it chose.
  char path[] = "/tmp/r12testXXXXXX";
  const int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fd);
  Read r;
  r.session = std::make_unique<DrawingSession>(path);
  SetCurrentDrawing(r.session.get());
  r.result = r.session->OpenDrawingFile();
  // The text is copied into the result so that a test can print it without a null check; it stays
  // empty when the session gives no failure text.
  if (r.session->failureText) r.text = r.session->failureText;
  SetCurrentDrawing(nullptr);
  std::remove(path);
  return r;
}

std::vector<EntityObject*> Chain(const BlockRecordObject& b) {
  std::vector<EntityObject*> out;
  // Counting down beside the link check ends the walk even if the links form a cycle.
  int n = b.entityCount;
  for (EntityObject* e = b.firstEntity; e && n-- > 0; e = e->next) out.push_back(e);
  return out;
}

DwgHandle RowHandle(const SymbolTable& t, int i) { return t.row(i)->handle; }

TEST(R12Line, TwoDimensionalFlagDecidesHowManyDoublesArePointData) {
  Builder b = r12test::Standard();
  b.entities().push_back(r12test::Line(1, 2, 3, 4, 5, 6));
  // With flag 0x04 a line holds four doubles, x and y of each end, so its record is 8 + 32 = 40
  // bytes instead of 8 + 48 = 56. It stands between two full lines so that a wrong size or a flag
  // carried over would also show in the third.
  b.entities().push_back(r12test::Line2d(7, 8, 9, 10));
  b.entities().push_back(r12test::Line(11, 12, 13, 14, 15, 16));
  Read r = ReadBytes(b.Build());
  ASSERT_EQ(r.result, 0) << r.text;
  auto chain = Chain(r.s().blockList.modelSpace);
  ASSERT_EQ(chain.size(), 3u);
  struct Want {
    double start[3], end[3];
  };
  // The flat line must come out with z = 0 at both ends. Exact comparison is fine because the
  // builder copies the bits of each double.
  const Want want[3] = {{{1, 2, 3}, {4, 5, 6}}, {{7, 8, 0}, {9, 10, 0}}, {{11, 12, 13}, {14, 15, 16}}};
  for (int i = 0; i < 3; ++i) {
    auto* l = dynamic_cast<LineEntity*>(chain[i]);
    ASSERT_NE(l, nullptr);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(l->start[k], want[i].start[k]) << i << " " << k;
      EXPECT_EQ(l->end[k], want[i].end[k]) << i << " " << k;
    }
    EXPECT_EQ(l->extrusion[2], 1.0);
    // The tests expect mode 2 for an entity in model space, 1 in paper space and 0 inside a block.
    EXPECT_EQ(l->entityMode, 2);
    EXPECT_TRUE(SameHandle(l->owner, r.s().blockList.modelSpace.handle));
  }
}

TEST(R12Text, WithoutOptionsKeepsDefaultsAndStyleIndexesFallBack) {
  struct Case {
    int options;
    int styleIndex;
    int wantStyleRow;
  };
  // Option bit 3 announces a style byte after the text. The standard tables have two styles, so
  // index 1 is kept while 2, the first one past the end, and 200 fall back to row 0. The first
  // case has no style byte at all and also gets row 0.
  const Case cases[] = {{0, 0, 0}, {1 << 3, 1, 1}, {1 << 3, 2, 0}, {1 << 3, 200, 0}};
  for (const Case& c : cases) {
    Builder b = r12test::Standard();
    Entity t;
    t.type = 7;
    t.flags = 0x04;
    t.elevation = 2.5;
    t.options = c.options;
    t.D(1).D(2).D(0.75).Text("FOO");
    if (c.options & (1 << 3)) t.U8(c.styleIndex);
    b.entities().push_back(t);
    Read r = ReadBytes(b.Build());
    ASSERT_EQ(r.result, 0) << r.text;
    auto chain = Chain(r.s().blockList.modelSpace);
    ASSERT_EQ(chain.size(), 1u);
    auto* text = dynamic_cast<TextEntity*>(chain[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->text, "FOO");
    EXPECT_EQ(text->height, 0.75);
    EXPECT_EQ(text->rotation, 0.0);
    EXPECT_EQ(text->widthFactor, 1.0);
    EXPECT_EQ(text->oblique, 0.0);
    // Text stores only x and y in its body, so z comes from the elevation in the common header.
    EXPECT_EQ(text->insertion[2], 2.5);
    EXPECT_TRUE(SameHandle(text->style, RowHandle(r.s().styles, c.wantStyleRow))) << c.styleIndex;
  }
}

// The value is stored before the tag, the reverse of this function's parameters. The three doubles
// are x, y and the text height, and a zero byte closes the body.
Entity Attrib(const std::string& tag, const std::string& value, double x) {
  Entity a;
  a.type = 16;
  a.D(x).D(0).D(0.2).Text(value).Text(tag).U8(0);
  return a;
}

TEST(R12Insert, AttributesFollowedBySeqendFormTheChain) {
  Builder b = r12test::Standard();
  Block blk;
  blk.name = "PART";
  blk.entities.push_back(r12test::Line(0, 0, 0, 1, 1, 0));
  b.AddBlock(blk);
  Entity in;
  in.type = 14;
  // Flag 0x80 says that attributes follow, so the reader has to gather the entities up to type 17
  // under this insert.
  in.flags = 0x80;
  // Bits 1 and 2 announce the x and y scales, written as 2 and 3 after the insertion point. The z
  // scale has no bit set and must keep its default of 1.
  in.options = 1 | 2;
  in.S16(0).D(5).D(6).D(2).D(3);
  b.entities().push_back(in);
  b.entities().push_back(Attrib("A1", "one", 1));
  b.entities().push_back(Attrib("A2", "two", 2));
  b.entities().push_back(r12test::Simple(17));
  // This line shows that the main list resumes after the closing entity. Five entities are
  // written, but only the insert and this line may appear in the model chain.
  b.entities().push_back(r12test::Line(9, 9, 9, 8, 8, 8));
  Read r = ReadBytes(b.Build());
  ASSERT_EQ(r.result, 0) << r.text;
  auto chain = Chain(r.s().blockList.modelSpace);
  ASSERT_EQ(chain.size(), 2u);
  auto* insert = dynamic_cast<InsertEntity*>(chain[0]);
  ASSERT_NE(insert, nullptr);
  EXPECT_EQ(insert->scale[0], 2.0);
  EXPECT_EQ(insert->scale[1], 3.0);
  EXPECT_EQ(insert->scale[2], 1.0);
  EXPECT_EQ(insert->insertion[0], 5.0);
  ASSERT_EQ(r.s().blockList.blocks.size(), 1u);
  EXPECT_TRUE(SameHandle(insert->block, r.s().blockList.blocks[0]->handle));
  EXPECT_EQ(insert->attribsFollow, 1);
  auto* first = dynamic_cast<AttribEntity*>(insert->firstAttrib);
  ASSERT_NE(first, nullptr);
  auto* second = dynamic_cast<AttribEntity*>(first->next);
  ASSERT_NE(second, nullptr);
  EXPECT_STREQ(first->tag, "A1");
  EXPECT_STREQ(first->text, "one");
  EXPECT_STREQ(second->tag, "A2");
  EXPECT_EQ(second->insertion[0], 2.0);
  // The attributes are reachable both by pointer and by handle, and the two routes have to agree
  // on the first, the last and the closing entity.
  EXPECT_TRUE(SameHandle(insert->firstAttribHandle, first->handle));
  EXPECT_TRUE(SameHandle(insert->lastAttribHandle, second->handle));
  ASSERT_NE(insert->seqend, nullptr);
  EXPECT_TRUE(SameHandle(insert->seqendHandle, insert->seqend->handle));
  EXPECT_NE(dynamic_cast<LineEntity*>(chain[1]), nullptr);
  EXPECT_EQ(static_cast<LineEntity*>(chain[1])->start[0], 9.0);
  // The block's own list.
  auto inBlock = Chain(*r.s().blockList.blocks[0]);
  ASSERT_EQ(inBlock.size(), 1u);
  EXPECT_EQ(inBlock[0]->entityMode, 0);
}

// Option bit 3 announces the flag byte that follows the two coordinates; without it the byte would
// not belong to the record's layout.
Entity Vertex(double x, double y, int flags) {
  Entity v;
  v.type = 20;
  v.options = 1 << 3;
  v.D(x).D(y).U8(flags);
  return v;
}

TEST(R12Polyline, VertexFlagsChooseTheSlots) {
  Builder b = r12test::Standard();
  Entity p;
  p.type = 19;
  p.flags = 0x04;
  p.elevation = 4.0;
  p.options = 1;
  // The polyline's own flag byte, announced by option 1. The value 8 is expected to turn into kind
  // 16 below.
  p.U8(8);
  b.entities().push_back(p);
  // This vertex has both the 0x20 vertex flag and its own elevation, so it is expected in the 3D
  // slot with z = 7, not the polyline's 4. The next vertex has neither and takes the 2D slot.
  Entity v3 = Vertex(1, 2, 0x20);
  v3.flags = 0x04;
  v3.elevation = 7.0;
  b.entities().push_back(v3);
  b.entities().push_back(Vertex(3, 4, 0));
  b.entities().push_back(r12test::Simple(17));
  b.entities().push_back(p);  // a second one without vertices
  b.entities().push_back(r12test::Simple(17));
  Read r = ReadBytes(b.Build());
  ASSERT_EQ(r.result, 0) << r.text;
  auto chain = Chain(r.s().blockList.modelSpace);
  ASSERT_EQ(chain.size(), 2u);
  auto* poly = dynamic_cast<PolylineEntity*>(chain[0]);
  ASSERT_NE(poly, nullptr);
  EXPECT_EQ(poly->kind, 16);
  ASSERT_EQ(poly->VertexCount(), 2);
  DxfEntityRecord rec{};
  ASSERT_EQ(poly->GetFirstVertex(&rec), 0);
  EXPECT_EQ(rec.vertex.kind, 2);  // 3D slot
  EXPECT_EQ(rec.vertex.point[0], 1.0);
  EXPECT_EQ(rec.vertex.point[2], 7.0);
  EXPECT_EQ(rec.vertex.flags, 0x20);
  ASSERT_EQ(poly->GetNextVertex(&rec), 0);
  EXPECT_EQ(rec.vertex.kind, 1);  // the 2D slot of mixed vertices
  EXPECT_EQ(rec.vertex.point[1], 4.0);
  EXPECT_NE(poly->seqend, nullptr);
  auto* empty = dynamic_cast<PolylineEntity*>(chain[1]);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->VertexCount(), 0);
  EXPECT_NE(empty->seqend, nullptr);
}

TEST(R12List, ErasedAndUnknownEntitiesArePassedOver) {
  Builder b = r12test::Standard();
  b.entities().push_back(r12test::Line(1, 0, 0, 0, 0, 0));
  Entity erased = r12test::Line(66, 0, 0, 0, 0, 0);
  // The high bit of the type byte marks an entity as erased. Its start at 66 would show in the
  // chain if it were read as an ordinary line.
  erased.type = 1 | 0x80;
  b.entities().push_back(erased);
  // The reader can step over an unknown type only by its length: 20 is the 8-byte header plus the
  // 12 filler bytes. A wrong step would lose the line behind it.
  Entity unknown = r12test::Simple(30, 20);
  unknown.body.resize(12, 0xAB);
  b.entities().push_back(unknown);
  b.entities().push_back(r12test::Line(2, 0, 0, 0, 0, 0));
  Read r = ReadBytes(b.Build());
  ASSERT_EQ(r.result, 0) << r.text;
  auto chain = Chain(r.s().blockList.modelSpace);
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(static_cast<LineEntity*>(chain[0])->start[0], 1.0);
  EXPECT_EQ(static_cast<LineEntity*>(chain[1])->start[0], 2.0);
}

TEST(R12List, OptionalHeaderFieldsAreReadInFileOrder) {
  Builder b = r12test::Standard();
  Entity c;
  c.type = 3;
  // With these flags the header grows by an extra flag byte, 2 + 5 bytes of extended data, a
  // colour byte, a linetype word, two doubles and a 1 + 2 byte handle, 38 bytes in all. Each field
  // has a different value, so skipping or swapping one shifts those behind it and fails a check.
  c.flags = 0x01 | 0x02 | 0x04 | 0x08 | 0x20 | 0x40;
  c.extra = 0x02;
  c.eedBytes = Bytes(5, 0xEE);
  c.colour = 3;
  c.linetype = 1;
  c.elevation = 1.5;
  c.thickness = 0.25;
  c.handleBytes = Bytes{0x01, 0x2A};
  // Option 1 announces the three extrusion doubles at the end of the body, after the centre x and
  // y and the radius.
  c.options = 1;
  c.D(10).D(20).D(4).D(0).D(0).D(-1);
  b.entities().push_back(c);
  Read r = ReadBytes(b.Build());
  ASSERT_EQ(r.result, 0) << r.text;
  auto chain = Chain(r.s().blockList.modelSpace);
  ASSERT_EQ(chain.size(), 1u);
  auto* circle = dynamic_cast<CircleEntity*>(chain[0]);
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->colour, 3);
  EXPECT_TRUE(SameHandle(circle->linetype, RowHandle(r.s().linetypes, 1)));
  EXPECT_EQ(circle->elevation, 1.5);
  EXPECT_EQ(circle->thickness, 0.25);
  EXPECT_EQ(circle->centre[0], 10.0);
  EXPECT_EQ(circle->centre[1], 20.0);
  EXPECT_EQ(circle->centre[2], 1.5);
  EXPECT_EQ(circle->radius, 4.0);
  EXPECT_EQ(circle->extrusion[2], -1.0);
}

TEST(R12List, AJumpContinuesTheListElsewhere) {
  Builder b = r12test::Standard();
  const Entity first = r12test::Line(1, 0, 0, 0, 0, 0);
  const Entity skipped = r12test::Line(77, 0, 0, 0, 0, 0);
  // The target is an offset from the start of the file. With 56-byte lines and an 8-byte jump it
  // is 1724 + 56 + 8 + 56 = 1844, just behind the line to be skipped. It must be worked out before
  // the entities are added, from the same order in which they are pushed.
  const int64_t afterJump = b.entitiesStart() + static_cast<int64_t>(first.Encode().size()) + 8 +
                            static_cast<int64_t>(skipped.Encode().size());
  b.entities().push_back(first);
  b.entities().push_back(r12test::Jump(afterJump));
  b.entities().push_back(skipped);
  b.entities().push_back(r12test::Line(2, 0, 0, 0, 0, 0));
  Read r = ReadBytes(b.Build());
  ASSERT_EQ(r.result, 0) << r.text;
  auto chain = Chain(r.s().blockList.modelSpace);
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(static_cast<LineEntity*>(chain[0])->start[0], 1.0);
  EXPECT_EQ(static_cast<LineEntity*>(chain[1])->start[0], 2.0);
}

TEST(R12List, PaperSpaceEntitiesMoveOnlyFromTheModelList) {
  Builder b = r12test::Standard();
  Entity onPaper = r12test::Line(3, 0, 0, 0, 0, 0);
  onPaper.flags = 0x40;
  onPaper.extra = 0x04;
  // The word is not plainly 1, so a reader that kept all of it would store 257 and fail the check
  // on the block's copy at the end.
  onPaper.paper = 0x0101;  // low byte 1
  b.entities().push_back(onPaper);
  b.entities().push_back(r12test::Line(4, 0, 0, 0, 0, 0));
  Block blk;
  blk.name = "KEEP";
  // The same entity goes into a block, where the paper mark must neither move it nor be cleared.
  blk.entities.push_back(onPaper);
  b.AddBlock(blk);
  Read r = ReadBytes(b.Build());
  ASSERT_EQ(r.result, 0) << r.text;
  DrawingSession& s = r.s();
  auto model = Chain(s.blockList.modelSpace);
  auto paper = Chain(s.blockList.paperSpace);
  ASSERT_EQ(model.size(), 1u);
  ASSERT_EQ(paper.size(), 1u);
  EXPECT_EQ(static_cast<LineEntity*>(model[0])->start[0], 4.0);
  EXPECT_EQ(static_cast<LineEntity*>(paper[0])->start[0], 3.0);
  // The mark is reset once the entity has moved, since its list now says where it belongs; owner
  // and mode have to follow the move too.
  EXPECT_EQ(paper[0]->paperSpace, 0);
  EXPECT_EQ(paper[0]->entityMode, 1);
  EXPECT_TRUE(SameHandle(paper[0]->owner, s.blockList.paperSpace.handle));
  ASSERT_NE(s.blockList.paperSpace.blockEntity, nullptr);
  EXPECT_EQ(s.blockList.paperSpace.blockEntity->entityMode, 1);
  auto kept = Chain(*s.blockList.blocks[0]);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0]->paperSpace, 1);
}

TEST(R12Header, ArrowSizeZeroBecomesTheStandardSize) {
  struct Case {
    double stored, want;
  };
  // A stored size of 0 must be read as 0.18, while 0.25 passes through unchanged. The other values
  // are poked at their own offsets so that a shifted read would be noticed.
  for (const Case& c : {Case{0.0, 0.18}, Case{0.25, 0.25}}) {
    Builder b = r12test::Standard();
    r12test::PokeD(b.header(), 427, c.stored);
    r12test::PokeD(b.header(), 459, 0.01);
    r12test::PokeD(b.header(), 467, 0.02);
    r12test::PokeD(b.header(), 94, 12.5);
    Read r = ReadBytes(b.Build());
    ASSERT_EQ(r.result, 0) << r.text;
    EXPECT_EQ(r.s().header.dimasz, c.want);
    EXPECT_EQ(r.s().header.dimtp, 0.01);
    EXPECT_EQ(r.s().header.dimtm, 0.02);
    EXPECT_EQ(r.s().header.insbase[0], 12.5);
    // The builder puts 0.0625 at offset 435, directly behind the 8 bytes of the arrow size at 427,
    // so this also checks the neighbouring field.
    EXPECT_EQ(r.s().header.dimexo, 0.0625);
  }
}

TEST(R12Header, DatesAreDayAndMillisecondPairsAndTheColourIsAWord) {
  struct Case {
    int colour, want;
  };
  // 256 is the case that needs a full word: its low byte is 0, so a reader taking one byte could
  // not tell it from colour 0. It must become -1, while 0 and 5 stay as they are.
  for (const Case& c : {Case{256, -1}, Case{0, 0}, Case{5, 5}}) {
    Builder b = r12test::Standard();
    Bytes& h = b.header();
    auto put32 = [&](size_t at, int32_t v) {
      // The value is made unsigned before shifting, and the bytes are stored lowest first.
      for (int i = 0; i < 4; ++i) h[at + i] = static_cast<uint8_t>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    };
    put32(799, 2459714);
    put32(803, 37853160);
    put32(807, 2459715);
    put32(811, 100);
    put32(815, 3);
    put32(819, 8900);
    r12test::Poke16(h, 795, c.colour);
    Read r = ReadBytes(b.Build());
    ASSERT_EQ(r.result, 0) << r.text;
    const HeaderVariables& v = r.s().header;
    EXPECT_EQ(v.tdcreateDay, 2459714);
    EXPECT_EQ(v.tdcreateMs, 37853160);
    EXPECT_EQ(v.tdupdateDay, 2459715);
    EXPECT_EQ(v.tdupdateMs, 100);
    EXPECT_EQ(v.tdindwgDays, 3);
    EXPECT_EQ(v.tdindwgMs, 8900);
    EXPECT_EQ(v.cecolor, c.want);
  }
}

TEST(R12Handles, TablesAndSpacesGetHandlesAndTheNextHandleIsAtLeast46) {
  Builder b = r12test::Standard();
  b.entities().push_back(r12test::Line(1, 0, 0, 0, 0, 0));
  Read r = ReadBytes(b.Build());
  ASSERT_EQ(r.result, 0) << r.text;
  DrawingSession& s = r.s();
  // This is a lower bound, not an exact value, because the drawing's own entities and rows may
  // take further handles.
  EXPECT_GE(s.nextHandle, 46u);
  EXPECT_EQ(HandleValue(s.header.blockTableHandle), 1u);
  EXPECT_EQ(HandleValue(s.header.styleTableHandle), 3u);
  EXPECT_EQ(HandleValue(s.header.linetypeTableHandle), 5u);
  EXPECT_EQ(HandleValue(s.header.mlineStyleDictionaryHandle), 14u);
  EXPECT_FALSE(HandleIsZero(s.blockList.modelSpace.handle));
  EXPECT_FALSE(HandleIsZero(s.blockList.paperSpace.handle));
  EXPECT_STREQ(s.blockList.modelSpace.name, "*MODEL_SPACE");
  EXPECT_STREQ(s.blockList.paperSpace.name, "*PAPER_SPACE");
  ASSERT_NE(s.blockList.modelSpace.blockEntity, nullptr);
  ASSERT_NE(s.blockList.paperSpace.endblkEntity, nullptr);
  // The builder leaves the header zero apart from the version and two dimension sizes, and the
  // current layer and style are then expected to be the first rows.
  EXPECT_TRUE(SameHandle(s.header.clayer, RowHandle(s.layers, 0)));
  EXPECT_TRUE(SameHandle(s.header.textstyle, RowHandle(s.styles, 0)));
  // The builder writes no multiline style, so this one has to be supplied by the reader.
  EXPECT_EQ(s.mlineStyles.count(), 1);
}

TEST(R12Tables, LinetypesGainByblockAndBylayerAndLayersResolveTheirIndexes) {
  Builder b;
  // The layers cover the linetype index cases: 0 and 1 are real rows, 32767 stands for BYBLOCK,
  // 32766 for BYLAYER, and 99 is outside the table and falls back to row 0.
  b.Layer("0", 7, 0).Layer("A", 1, 32767).Layer("B", 2, 32766).Layer("C", 3, 99).Layer("D", 4, 1);
  b.Style("STANDARD", "txt");
  b.Linetype("CONTINUOUS", {}).Linetype("DASHED", {0.5, -0.25});
  // Twelve dashes fill all the slots of a linetype record, so the last one is checked for being
  // cut off.
  b.Linetype("TWELVE", {1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1});
  Read r = ReadBytes(b.Build());
  ASSERT_EQ(r.result, 0) << r.text;
  DrawingSession& s = r.s();
  // Three linetypes come from the file and the two special ones are appended behind them, which
  // keeps the file's own indexes valid.
  ASSERT_EQ(s.linetypes.count(), 5);
  EXPECT_STREQ(s.linetypes.row(3)->name, "BYBLOCK");
  EXPECT_STREQ(s.linetypes.row(4)->name, "BYLAYER");
  EXPECT_EQ(s.linetypes.row(3)->flags, 4);
  EXPECT_TRUE(SameHandle(s.linetypes.row(0)->handle, s.header.continuousLinetypeHandle));
  auto* twelve = static_cast<LinetypeRow*>(s.linetypes.row(2));
  ASSERT_EQ(twelve->dashCount, 12);
  EXPECT_EQ(twelve->dashes[11].length, -1.0);
  EXPECT_EQ(static_cast<LinetypeRow*>(s.linetypes.row(1))->dashCount, 2);
  struct Want {
    int layer, linetypeRow;
  };
  for (const Want& w : {Want{0, 0}, Want{1, 3}, Want{2, 4}, Want{3, 0}, Want{4, 1}}) {
    auto* layer = static_cast<LayerRow*>(s.layers.row(w.layer));
    EXPECT_TRUE(SameHandle(layer->linetype, RowHandle(s.linetypes, w.linetypeRow))) << layer->name;
  }
  // The builder stores flags 5 in a style record, so this shows that the stored value is not
  // simply passed on.
  EXPECT_EQ(s.styles.row(0)->flags, 16);
}

TEST(R12Tables, LayerNamesKeep31CharactersAndNegativeColoursStay) {
  Builder b;
  // 32 characters fill the name field completely and leave no terminating zero, so the reader has
  // to end the name itself after 31.
  const std::string longName(32, 'N');
  b.Layer("0", 7, 0).Layer(longName, -5, 0);
  b.Style("STANDARD", "txt");
  b.Linetype("CONTINUOUS", {});
  Read r = ReadBytes(b.Build());
  ASSERT_EQ(r.result, 0) << r.text;
  ASSERT_EQ(r.s().layers.count(), 2);
  EXPECT_EQ(std::string(r.s().layers.row(1)->name), longName.substr(0, 31));
  // The sign survives only if the colour word is read as signed.
  EXPECT_EQ(static_cast<LayerRow*>(r.s().layers.row(1))->colour, -5);
  EXPECT_EQ(static_cast<LayerRow*>(r.s().layers.row(0))->colour, 7);
}

TEST(R12Entities, LayerAndLinetypeIndexesOutsideTheTablesFallBack) {
  struct Case {
    int layer, wantLayerRow, linetype, wantLinetypeRow;
  };
  // Linetype rows: CONTINUOUS, DASHED, BYBLOCK, BYLAYER.
  const Case cases[] = {{1, 1, 1, 1}, {-1, 0, 32767, 2}, {2, 0, 32766, 3}, {200, 0, -5, 0}, {0, 0, 4, 0}};
  for (const Case& c : cases) {
    Builder b = r12test::Standard();
    Entity l = r12test::Line(1, 1, 1, 2, 2, 2);
    l.layer = c.layer;
    // Both optional fields are present, so the unchanged colour 5 shows that a bad linetype index
    // does not disturb the field before it.
    l.flags = 0x02 | 0x01;
    l.colour = 5;
    l.linetype = c.linetype;
    b.entities().push_back(l);
    Read r = ReadBytes(b.Build());
    ASSERT_EQ(r.result, 0) << r.text;
    auto chain = Chain(r.s().blockList.modelSpace);
    ASSERT_EQ(chain.size(), 1u);
    EXPECT_TRUE(SameHandle(chain[0]->layer, RowHandle(r.s().layers, c.wantLayerRow))) << c.layer;
    EXPECT_TRUE(SameHandle(chain[0]->linetype, RowHandle(r.s().linetypes, c.wantLinetypeRow))) << c.linetype;
    EXPECT_EQ(chain[0]->colour, 5);
  }
}

// Files whose lengths, offsets or counts do not fit end with -408, never a
// loop or a read outside the file.
TEST(R12Damage, BadLengthsCountsAndCyclesEndWithAnError) {
  struct Case {
    const char* what;
    void (*make)(Builder&);
  };
  // Each case breaks one number that the reader uses to move or to count. Lengths of 0 and 4 are
  // below the 8-byte header: the first would never advance and the second would land inside the
  // same record.
  const Case cases[] = {
      {"erased entity shorter than a header",
       [](Builder& b) {
         Entity e = r12test::Simple(1 | 0x80, 4);
         b.entities().push_back(e);
       }},
      {"known entity of length 0", [](Builder& b) { b.entities().push_back(r12test::Simple(1, 0)); }},
      {"entity running past the end",
       [](Builder& b) {
         Entity e = r12test::Line(1, 1, 1, 2, 2, 2);
         // The value still fits a signed 16-bit length, so it is the file size of under 3000 bytes
         // that it violates, not its sign.
         e.lengthOverride = 30000;
         b.entities().push_back(e);
       }},
      {"jump back to the start",
       [](Builder& b) {
         b.entities().push_back(r12test::Line(1, 1, 1, 2, 2, 2));
         // The jump leads back to the first line, so every step is valid by itself and only the
         // repetition can be detected.
         b.AddJumpToStart();
       }},
      {"layer count beyond the file", [](Builder& b) { b.OverrideCount(1, 30000); }},
      {"negative style count", [](Builder& b) { b.OverrideCount(2, -1); }},
      // A damaged vertex ends the vertices only; the list then meets it
      // again and ends the read.
      {"negative vertex length",
       [](Builder& b) {
         Entity p;
         p.type = 19;
         b.entities().push_back(p);
         b.entities().push_back(r12test::Simple(20, -20));
       }},
  };
  for (const Case& c : cases) {
    Builder b = r12test::Standard();
    c.make(b);
    Read r = ReadBytes(b.Build());
    EXPECT_EQ(r.result, -408) << c.what;
    EXPECT_FALSE(r.text.empty()) << c.what;
  }
}

TEST(R12Damage, EveryTruncationEndsCleanly) {
  Builder b = r12test::Standard();
  Block blk;
  blk.name = "PART";
  blk.entities.push_back(r12test::Line(0, 0, 0, 1, 1, 0));
  b.AddBlock(blk);
  Entity in;
  // An insert with attributes is used so that cuts also fall inside an attribute and before its
  // closing entity.
  in.type = 14;
  in.flags = 0x80;
  in.S16(0).D(5).D(6);
  b.entities().push_back(in);
  b.entities().push_back(Attrib("A1", "one", 1));
  b.entities().push_back(r12test::Simple(17));
  const Bytes whole = b.Build();
  // The whole file must read first; otherwise the failures counted below would say nothing about
  // the cuts.
  ASSERT_EQ(ReadBytes(whole).result, 0);
  int failed = 0;
  // Every length from an empty file to one byte short is tried, each in a new session. The check
  // does not stop the loop, so all bad lengths are reported in one run.
  for (size_t n = 0; n < whole.size(); ++n) {
    Read r = ReadBytes(Bytes(whole.begin(), whole.begin() + static_cast<long>(n)));
    EXPECT_TRUE(r.result == 0 || r.result == -408) << n;
    if (r.result != 0) ++failed;
  }
  // Cutting the directory off the end always loses the drawing.
  EXPECT_GT(failed, 150);
}

}  // namespace
