// The records of the entity kinds after the common header: which fields
// each kind reads, in which order, and under which option bits.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

#include "drawingreader/model/entity.h"
#include "drawingreader/model/session.h"
#include "tests/drawingreader/dwg12/r12_builder.h"

using namespace tolvex;
using r12test::Builder;
using r12test::Bytes;
using r12test::Entity;

namespace {

// Builds small R12 drawings in memory, each with one entity under test, and checks the fields the
// reader takes from it. ReadOne writes the drawing to a temporary file, opens it through a
// DrawingSession and hands that session back, as the tests reach the entities through its model
// space. Behind the entity it places a LINE that starts at x = 99, so a record read too short or
// too long shows up in the entity that follows. One table covers the dimension types, the other
// pairs a record with its checks for further kinds.
struct Read {
  std::unique_ptr<DrawingSession> session;
  int result = 0;
};

// Non-fatal EXPECT is used here because gtest's ASSERT macros need a function that returns void,
// and this one returns the session. A failed write is thus reported while the read still runs.
Read ReadOne(const Entity& e) {
  Builder b = r12test::Standard();
  b.entities().push_back(e);
  b.entities().push_back(r12test::Line(99, 0, 0, 0, 0, 0));  // must still follow
  const Bytes bytes = b.Build();
  // mkstemp overwrites the six X characters in place, so the path has to be a writable array and
  // not a string literal.
  char path[] = "/tmp/r12recXXXXXX";
  const int fd = mkstemp(path);
  EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fd);
  Read r;
  r.session = std::make_unique<DrawingSession>(path);
  SetCurrentDrawing(r.session.get());
  r.result = r.session->OpenDrawingFile();
  // The session goes to the caller and dies there, so the global pointer is cleared before it
  // could outlive it.
  SetCurrentDrawing(nullptr);
  std::remove(path);
  return r;
}

struct Case {
  const char* what;
  std::function<Entity()> make;
  std::function<void(DrawingSession&, EntityObject*)> check;
};

// Flags and options go in as given and nothing checks them against the fields appended later. A
// case must set the option bit for each optional field it writes, or the reader takes the
// following bytes for something else.
Entity Make(int type, int flags, int options) {
  Entity e;
  e.type = type;
  e.flags = flags;
  e.options = options;
  return e;
}

// A DIMENSION with its type byte, definition point (1,1,1), first and
// second extension-line points (3,3,3) and (4,4,4).
Entity Dimension(int type) {
  // The four option bits announce the optional parts in rising order: bit 1 the type byte, bit 3
  // and bit 4 the two extension-line points, bit 8 the rotation 0.5.
  Entity e = Make(23, 0, (1 << 1) | (1 << 3) | (1 << 4) | (1 << 8));
  // The text midpoint (2,2) is written without a z, unlike the definition point, and the test
  // expects 0 for it.
  e.S16(0).D(1).D(1).D(1).D(2).D(2).U8(type);
  e.D(3).D(3).D(3).D(4).D(4).D(4).D(0.5);
  return e;
}

// The type byte carries the kind in its low part and two marks above it. 70 is 0x40 + 6, so it
// gives kind 20 with ordinateX set; 0x80 | 1 gives kind 22 with dimensionFlags 0 instead of 1.
// Type 9 has no kind of its own and comes out as 21, like type 0. For types 5 and 6 the points
// change places: the file's 1, 3, 4 land in p13, p14, p10.
TEST(R12Records, DimensionKindsAndTheirPointOrder) {
  struct Case {
    int type, kind, ordinateX, flags;
    double p10, p13, p14;
  };
  const Case cases[] = {
      {0, 21, 0, 1, 1, 3, 4},   {1, 22, 0, 1, 1, 3, 4},  {2, 24, 0, 1, 1, 3, 4},
      {3, 26, 0, 1, 1, 3, 4},   {4, 25, 0, 1, 1, 3, 4},  {5, 23, 0, 1, 4, 1, 3},
      {6, 20, 0, 1, 4, 1, 3},   {70, 20, 1, 1, 4, 1, 3}, {9, 21, 0, 1, 1, 3, 4},
      {0x80 | 1, 22, 0, 0, 1, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Read r = ReadOne(Dimension(c.type));
    ASSERT_EQ(r.result, 0);
    BlockRecordObject& model = r.session->blockList.modelSpace;
    // Two entities are required before the list is walked, so that the next pointer used below
    // leads to the added LINE.
    ASSERT_EQ(model.entityCount, 2);
    auto* dim = dynamic_cast<DimensionEntity*>(model.firstEntity);
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->kind, c.kind);
    EXPECT_EQ(dim->ordinateX, c.ordinateX);
    EXPECT_EQ(dim->dimensionFlags, c.flags);
    EXPECT_EQ(dim->points[0][0], c.p10);
    EXPECT_EQ(dim->points[3][0], c.p13);
    EXPECT_EQ(dim->points[4][0], c.p14);
    EXPECT_EQ(dim->points[1][0], 2.0);
    EXPECT_EQ(dim->points[1][2], 0.0);
    EXPECT_EQ(dim->dimensionRotation, 0.5);
    EXPECT_TRUE(HandleIsZero(dim->block));  // the drawing has no blocks
    EXPECT_EQ(dynamic_cast<LineEntity*>(model.firstEntity->next)->start[0], 99.0);
  }
}

TEST(R12Records, EachKindReadsItsFieldsAndTheListGoesOn) {
  const Case cases[] = {
      {"POINT 3D with angle",
       [] { return Make(2, 0, 1 << 4).D(1).D(2).D(3).D(0.5); },
       [](DrawingSession&, EntityObject* e) {
         auto* p = dynamic_cast<PointEntity*>(e);
         ASSERT_NE(p, nullptr);
         EXPECT_EQ(p->point[2], 3.0);
         EXPECT_EQ(p->xAxisAngle, 0.5);
       }},
      {"POINT 2D",
       [] { return Make(2, 0x04, 0).D(1).D(2); },
       [](DrawingSession&, EntityObject* e) {
         // Flag 0x04 says the point has no z in the record, so two numbers are written where the
         // case before has three.
         auto* p = dynamic_cast<PointEntity*>(e);
         ASSERT_NE(p, nullptr);
         EXPECT_EQ(p->point[1], 2.0);
         EXPECT_EQ(p->point[2], 0.0);
       }},
      {"VIEWPORT",
       [] { return Make(24, 0, 0).D(5).D(4).D(0.5).D(10).D(7.5).S16(2); },
       [](DrawingSession& d, EntityObject* e) {
         auto* v = dynamic_cast<ViewportEntity*>(e);
         ASSERT_NE(v, nullptr);
         EXPECT_EQ(v->centre[0], 5.0);
         EXPECT_EQ(v->centre[1], 4.0);
         EXPECT_EQ(v->centre[2], 0.5);
         EXPECT_EQ(v->width, 10.0);
         EXPECT_EQ(v->height, 7.5);
         EXPECT_EQ(v->id, 2);
         // The record of the exports: type 16 with the fields read.
         DxfEntityRecord r;
         v->GetRecord(d, &r);
         EXPECT_EQ(r.type, 16);
         EXPECT_EQ(r.viewport.height, 7.5);
         EXPECT_EQ(r.viewport.id, 2);
         EXPECT_EQ(r.viewport.frozenCount, 0);
       }},
      {"ARC at an elevation",
       [] {
         // With flag 0x04 the centre is only (1,2) and its z comes from the elevation, so the next
         // number, 5, must be the radius.
         Entity e = Make(8, 0x04, 0);
         e.elevation = 3.0;
         return e.D(1).D(2).D(5).D(0.25).D(1.5);
       },
       [](DrawingSession&, EntityObject* e) {
         auto* a = dynamic_cast<ArcEntity*>(e);
         ASSERT_NE(a, nullptr);
         EXPECT_EQ(a->centre[2], 3.0);
         EXPECT_EQ(a->radius, 5.0);
         EXPECT_EQ(a->startAngle, 0.25);
         EXPECT_EQ(a->endAngle, 1.5);
       }},
      {"SOLID at an elevation",
       [] {
         Entity e = Make(11, 0x04, 0);
         e.elevation = 2.0;
         return e.D(0).D(0).D(1).D(0).D(0).D(1).D(1).D(1);
       },
       [](DrawingSession&, EntityObject* e) {
         auto* s = dynamic_cast<SolidEntity*>(e);
         ASSERT_NE(s, nullptr);
         // The record holds four x, y pairs; every corner has to receive the elevation as its z.
         for (auto& c : s->corners) EXPECT_EQ(c[2], 2.0);
         EXPECT_EQ(s->corners[3][0], 1.0);
       }},
      {"3DFACE with invisible edges",
       [] {
         Entity e = Make(22, 0, 1);
         // Number i belongs to corner i / 3, coordinate i % 3, so the last one, 11, is
         // corners[3][2].
         for (int i = 0; i < 12; ++i) e.D(i);
         return e.U8(5);
       },
       [](DrawingSession&, EntityObject* e) {
         auto* f = dynamic_cast<Face3dEntity*>(e);
         ASSERT_NE(f, nullptr);
         EXPECT_EQ(f->corners[3][2], 11.0);
         EXPECT_EQ(f->invisibleEdges, 5);
         EXPECT_EQ(f->extrusion[2], 1.0);
       }},
      {"SHAPE with rotation and style number",
       [] { return Make(4, 0, 1 | 2).D(6).D(7).D(1.5).U8(33).D(0.5).U8(1); },
       [](DrawingSession&, EntityObject* e) {
         // The insertion point has two numbers although flag 0x04 is not set: the third, 1.5, is
         // the size. The TEXT, ATTDEF and INSERT cases are written the same way.
         auto* s = dynamic_cast<ShapeEntity*>(e);
         ASSERT_NE(s, nullptr);
         EXPECT_EQ(s->insertion[1], 7.0);
         EXPECT_EQ(s->size, 1.5);
         EXPECT_EQ(s->shapeNumber, 33);
         EXPECT_EQ(s->rotation, 0.5);
         EXPECT_EQ(s->styleNumber, 1);
       }},
      {"ATTDEF with prompt, field length and alignment",
       [] {
         return Make(15, 0, 1 | (1 << 7) | (1 << 9))
             .D(1)
             .D(2)
             .D(0.3)
             .Text("dflt")
             .Text("Ask?")
             .Text("TAG")
             .U8(8)
             .S16(12)
             .D(4)
             .D(5)
             .U8(2);
       },
       [](DrawingSession& s, EntityObject* e) {
         auto* a = dynamic_cast<AttdefEntity*>(e);
         ASSERT_NE(a, nullptr);
         EXPECT_STREQ(a->text, "dflt");
         EXPECT_STREQ(a->prompt, "Ask?");
         EXPECT_STREQ(a->tag, "TAG");
         EXPECT_EQ(a->attributeFlags, 8);
         EXPECT_EQ(a->fieldLength, 12);
         EXPECT_EQ(a->alignment[0], 4.0);
         EXPECT_EQ(a->vjust, 2);
         // The record names no style, so the entity is expected to take the handle of the first
         // row of the style table.
         EXPECT_TRUE(SameHandle(a->style, s.styles.row(0)->handle));
       }},
      {"INSERT array without attributes",
       [] { return Make(14, 0, (1 << 2) | (1 << 4) | (1 << 5) | (1 << 6)).S16(7).D(1).D(2).D(0.75).S16(3).S16(4).D(2.5); },
       [](DrawingSession&, EntityObject* e) {
         auto* in = dynamic_cast<InsertEntity*>(e);
         ASSERT_NE(in, nullptr);
         EXPECT_TRUE(HandleIsZero(in->block));  // no block 7
         EXPECT_EQ(in->rotation, 0.75);
         EXPECT_EQ(in->columns, 3);
         EXPECT_EQ(in->rows, 4);
         EXPECT_EQ(in->columnSpacing, 2.5);
         // The LINE follows the INSERT directly and must stay an entity of its own, not be taken
         // into an attribute chain.
         EXPECT_EQ(in->firstAttrib, nullptr);
         EXPECT_EQ(in->seqend, nullptr);
       }},
      {"TEXT with justification and alignment",
       [] { return Make(7, 0, (1 << 5) | (1 << 6) | (1 << 8)).D(1).D(2).D(0.5).Text("AB").U8(1).D(3).D(4).U8(3); },
       [](DrawingSession&, EntityObject* e) {
         auto* t = dynamic_cast<TextEntity*>(e);
         ASSERT_NE(t, nullptr);
         EXPECT_EQ(t->hjust, 1);
         EXPECT_EQ(t->alignment[1], 4.0);
         EXPECT_EQ(t->vjust, 3);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Read r = ReadOne(c.make());
    ASSERT_EQ(r.result, 0);
    BlockRecordObject& model = r.session->blockList.modelSpace;
    ASSERT_EQ(model.entityCount, 2);
    // A failed ASSERT inside the check leaves only that lambda, so the LINE behind the entity is
    // still examined.
    c.check(*r.session, model.firstEntity);
    auto* after = dynamic_cast<LineEntity*>(model.firstEntity->next);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->start[0], 99.0);
  }
}

}  // namespace
