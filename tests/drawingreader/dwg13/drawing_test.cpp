// Whole R2000 drawings built object by object in the test, read through the
// session: tables, block records, entity chains and their failures.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bits_builder.h"
#include "drawing_builder.h"
#include "drawingreader/dwg13/dwg_reader.h"
#include "drawingreader/model/entity.h"
#include "drawingreader/model/session.h"
#include "drawingreader/tolvex.h"
#include "header_fixture.h"

using namespace tolvex;
using dwg13test::BitWriter;

namespace {

using dwg13test::Builder;
using dwg13test::EntityCommon;
using dwg13test::EntityLink;
using dwg13test::Object;

struct Read {
  std::unique_ptr<DrawingSession> s;
  int result = 0;
  std::string failure;
};

Read ReadFile(const std::vector<uint8_t>& bytes) {
  Read r;
  r.s = std::make_unique<DrawingSession>("");
  SetCurrentDrawing(r.s.get());
  r.s->EnsureObjectMap();
  dwg13::MemorySource src(bytes.data(), bytes.size());
  try {
    dwg13::ReadDwgFromSource(*r.s, src, dwg13::DwgRelease::kR2000);
  } catch (const ReadFailure& f) {
    r.result = -408;
    r.failure = f.text ? f.text : "";
  }
  return r;
}

std::vector<int32_t> g_reports;
int32_t g_answer = 0;
int32_t Collect(int32_t code) {
  g_reports.push_back(code);
  return g_answer;
}

class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_reports.clear();
    g_answer = 0;
    CDBSetErrorCallback(nullptr);
  }
  void TearDown() override { CDBSetErrorCallback(nullptr); }
};

std::vector<const LineEntity*> Lines(const BlockRecordObject& b) {
  std::vector<const LineEntity*> out;
  for (const EntityObject* e = b.firstEntity; e && out.size() < 100; e = e->next) {
    if (e->TypeCode() == 1) out.push_back(static_cast<const LineEntity*>(e));
  }
  return out;
}

TEST_F(DrawingTest, ThreeLinesInModelSpace) {
  Builder b;
  b.Standard();
  Read r = ReadFile(b.File());
  ASSERT_EQ(r.result, 0) << r.failure;
  DrawingSession& s = *r.s;
  ASSERT_EQ(s.layers.count(), 1);
  EXPECT_STREQ(s.layers.row(0)->name, "0");
  EXPECT_EQ(HandleValue(s.defaultLayerHandle), 0x10u);
  auto lines = Lines(s.blockList.modelSpace);
  ASSERT_EQ(lines.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(HandleValue(lines[i]->handle), 0x40u + uint64_t(i));
    EXPECT_EQ(HandleValue(lines[i]->layer), 0x10u);
    EXPECT_EQ(HandleValue(lines[i]->owner), 0x1Fu);
    EXPECT_EQ(HandleValue(lines[i]->linetype), 0x15u);  // BYLAYER from the header
    EXPECT_EQ(lines[i]->lineweight, -1);
    EXPECT_EQ(lines[i]->lineweightIndex, 29);
    EXPECT_EQ(lines[i]->colour, -1);
    EXPECT_EQ(lines[i]->start[0], double(i));
    EXPECT_EQ(lines[i]->end[1], 10.0);
    EXPECT_EQ(lines[i]->start[2], 0.0);
  }
  EXPECT_EQ(s.blockList.modelSpace.entityCount, 3);
  EXPECT_STREQ(s.blockList.modelSpace.name, "*Model_Space");
  ASSERT_NE(s.blockList.modelSpace.blockEntity, nullptr);
  EXPECT_STREQ(s.blockList.modelSpace.blockEntity->name, "*Model_Space");
  EXPECT_EQ(s.blockList.paperSpace.entityCount, 0);
  EXPECT_EQ(s.nextHandle, 0x1234u);  // the header's seed is above every handle
  EXPECT_TRUE(g_reports.empty());
}

TEST_F(DrawingTest, NextHandleIsPastTheLargestHandle) {
  Builder b;
  b.Standard();
  b.header.handseed = 0x30;
  Read r = ReadFile(b.File());
  ASSERT_EQ(r.result, 0) << r.failure;
  EXPECT_EQ(r.s->nextHandle, 0x43u);
}

TEST_F(DrawingTest, LineweightAndLinetypeFlags) {
  Builder b;
  b.Standard();
  EntityLink cont;
  cont.linetypeFlags = 2;
  cont.lineweightByte = 0x00;
  b.Line(0x41, 1, 0, 1, 10, cont);
  EntityLink byHandle;
  byHandle.linetypeFlags = 3;
  b.Line(0x42, 2, 0, 2, 10, byHandle);
  Read r = ReadFile(b.File());
  ASSERT_EQ(r.result, 0) << r.failure;
  auto lines = Lines(r.s->blockList.modelSpace);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(HandleValue(lines[1]->linetype), 0x16u);  // CONTINUOUS, no handle read
  EXPECT_EQ(lines[1]->lineweightIndex, 0);
  EXPECT_EQ(lines[1]->lineweight, 0);
  EXPECT_EQ(HandleValue(lines[2]->linetype), 0x16u);  // read from the object
}

TEST_F(DrawingTest, HandleMissingMidChain) {
  Builder b;
  b.Standard();
  b.leaveOutOfMap = {0x41};
  {
    // With a callback that answers 0 the read goes on and the chain ends.
    CDBSetErrorCallback(&Collect);
    Read r = ReadFile(b.File());
    EXPECT_EQ(r.result, 0) << r.failure;
    EXPECT_EQ(g_reports, std::vector<int32_t>{-441});
    EXPECT_EQ(Lines(r.s->blockList.modelSpace).size(), 1u);
    EXPECT_NE(r.s->blockList.modelSpace.endblkEntity, nullptr);
  }
  {
    CDBSetErrorCallback(nullptr);
    Read r = ReadFile(b.File());
    EXPECT_EQ(r.result, -408);
    EXPECT_EQ(r.failure, "Entity Handle not found");
  }
}

TEST_F(DrawingTest, ChainThatComesBackEnds) {
  Builder b;
  b.Standard();
  // The last line points back at the first and the record names a last
  // handle the chain never reaches.
  b.BlockHeader(0x1F, "*Model_Space", 0x20, 0x40, 0x45, 0x21);
  EntityLink back;
  back.nextCode = 4;
  back.next = 0x40;
  b.Line(0x42, 2, 0, 2, 10, back);
  CDBSetErrorCallback(&Collect);
  Read r = ReadFile(b.File());
  EXPECT_EQ(r.result, 0) << r.failure;
  EXPECT_EQ(g_reports, std::vector<int32_t>{-441});
  EXPECT_EQ(Lines(r.s->blockList.modelSpace).size(), 3u);
  CDBSetErrorCallback(nullptr);
  Read r2 = ReadFile(b.File());
  EXPECT_EQ(r2.result, -408);
}

TEST_F(DrawingTest, NoLinksStepsToTheNextHandle) {
  Builder b;
  b.Standard();
  EntityLink none;
  none.noLinks = true;
  b.Line(0x40, 0, 0, 0, 10, none);
  b.Line(0x41, 1, 0, 1, 10, none);
  Read r = ReadFile(b.File());
  ASSERT_EQ(r.result, 0) << r.failure;
  EXPECT_EQ(Lines(r.s->blockList.modelSpace).size(), 3u);
}

TEST_F(DrawingTest, EmptyMapIsACorruptedDrawing) {
  Builder b;
  b.Standard();
  for (auto& [h, bytes] : b.objects) b.leaveOutOfMap.push_back(h);
  Read r = ReadFile(b.File());
  EXPECT_EQ(r.result, -408);
  EXPECT_EQ(r.failure, "Corrupted Drawing file");
}

TEST_F(DrawingTest, UnknownObjectTypeInAChain) {
  Builder b;
  b.Standard();
  BitWriter d, h;
  EntityLink l;
  EntityCommon(d, h, l, 0x10);
  b.objects[0x41] = Object(600, 0x41, d, h);  // no class has this number
  CDBSetErrorCallback(&Collect);
  Read r = ReadFile(b.File());
  EXPECT_EQ(r.result, 0) << r.failure;
  EXPECT_EQ(g_reports, std::vector<int32_t>{-441});
  EXPECT_EQ(Lines(r.s->blockList.modelSpace).size(), 1u);
}

// An INSERT with attributes whose SEQEND is not in the file.
void InsertWithoutSeqend(Builder& b, uint64_t handle) {
  BitWriter d, h;
  EntityLink l;
  EntityCommon(d, h, l, 0x10);
  d.P3(5, 6, 0);
  d.BitsN(3, 2);  // scale 1.0
  d.BD(0.0);
  d.P3(0, 0, 1);
  d.Bit(1);       // attributes follow
  h.H(5, 0x1F);   // block
  h.H(4, 0);      // first attribute: none
  h.H(4, 0);
  h.H(3, 0x77);   // SEQEND, missing
  b.objects[handle] = Object(7, handle, d, h);
}

TEST_F(DrawingTest, MissingSeqendEndsOnlyItsInsertsChain) {
  Builder b;
  b.Standard();
  InsertWithoutSeqend(b, 0x41);
  CDBSetErrorCallback(&Collect);
  Read r = ReadFile(b.File());
  ASSERT_EQ(r.result, 0) << r.failure;
  EXPECT_EQ(g_reports, std::vector<int32_t>{-441});
  // The lines before and after the INSERT are read; so is the INSERT.
  EXPECT_EQ(Lines(r.s->blockList.modelSpace).size(), 2u);
  std::vector<int16_t> types;
  for (const EntityObject* e = r.s->blockList.modelSpace.firstEntity; e && types.size() < 10; e = e->next) {
    types.push_back(e->TypeCode());
  }
  EXPECT_EQ(types, (std::vector<int16_t>{1, 9, 1}));
  auto* in = static_cast<const InsertEntity*>(r.s->blockList.modelSpace.firstEntity->next);
  EXPECT_EQ(in->seqend, nullptr);
  EXPECT_EQ(in->insertion[1], 6.0);
  // Without a callback the report has no text and the read goes on.
  CDBSetErrorCallback(nullptr);
  Read r2 = ReadFile(b.File());
  EXPECT_EQ(r2.result, 0) << r2.failure;
  EXPECT_EQ(Lines(r2.s->blockList.modelSpace).size(), 2u);
}

// An R2000 ATTRIB with the data flags 0xFF: insertion x and y, height and
// text only; then tag, field length and flags.
void Attrib(Builder& b, uint64_t handle, const std::string& tag, const std::string& value) {
  BitWriter d, h;
  EntityLink l;
  l.mode = 0;
  EntityCommon(d, h, l, 0x10);
  d.RC(0xFF);
  d.RD(1.0);
  d.RD(double(handle));
  d.Bit(1);
  d.Bit(1);
  d.RD(2.5);
  d.T(value);
  d.T(tag);
  d.BS(0);
  d.RC(0);
  h.H(5, 0x11);  // style
  b.objects[handle] = Object(2, handle, d, h);
}

TEST_F(DrawingTest, InsertAttributeChainThenTheBlocksNextEntity) {
  Builder b;
  b.Standard();
  {
    BitWriter d, h;
    EntityLink l;
    EntityCommon(d, h, l, 0x10);
    d.P3(5, 6, 0);
    d.BitsN(3, 2);
    d.BD(0.0);
    d.P3(0, 0, 1);
    d.Bit(1);       // attributes follow
    h.H(5, 0x1F);
    h.H(4, 0x50);   // first attribute
    h.H(4, 0x51);   // last attribute
    h.H(3, 0x52);   // SEQEND
    b.objects[0x41] = Object(7, 0x41, d, h);
  }
  Attrib(b, 0x50, "PART", "R12");
  Attrib(b, 0x51, "VALUE", "10k");
  {
    BitWriter d, h;
    EntityLink l;
    l.mode = 0;
    EntityCommon(d, h, l, 0x10);
    b.objects[0x52] = Object(6, 0x52, d, h);
  }
  CDBSetErrorCallback(&Collect);
  Read r = ReadFile(b.File());
  ASSERT_EQ(r.result, 0) << r.failure;
  EXPECT_TRUE(g_reports.empty());
  // The walk goes on from the INSERT's own next entity, not the SEQEND's.
  auto lines = Lines(r.s->blockList.modelSpace);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(HandleValue(lines[1]->handle), 0x42u);
  auto* in = static_cast<const InsertEntity*>(r.s->blockList.modelSpace.firstEntity->next);
  ASSERT_EQ(in->TypeCode(), 9);
  std::vector<std::string> tags;
  for (const EntityObject* a = in->firstAttrib; a && tags.size() < 5; a = a->next) {
    auto* at = static_cast<const AttribEntity*>(a);
    tags.push_back(std::string(at->tag) + "=" + at->text);
    EXPECT_EQ(HandleValue(at->owner), 0x41u);
    EXPECT_EQ(at->insertion[1], double(HandleValue(at->handle)));
  }
  EXPECT_EQ(tags, (std::vector<std::string>{"PART=R12", "VALUE=10k"}));
  ASSERT_NE(in->seqend, nullptr);
  EXPECT_EQ(HandleValue(in->seqend->handle), 0x52u);
  EXPECT_EQ(r.s->blockList.modelSpace.entityCount, 3);
}

TEST_F(DrawingTest, Solid3dDataPassedOverKeepsTheChainInStep) {
  Builder b;
  b.Standard();
  BitWriter d, h;
  EntityLink l;
  EntityCommon(d, h, l, 0x10);
  // Modeler data the reader does not decode, of an odd number of bits.
  d.Bit(0);
  for (int i = 0; i < 41; ++i) d.RC(0xFF);
  d.BitsN(5, 3);
  b.objects[0x41] = Object(38, 0x41, d, h);
  CDBSetErrorCallback(&Collect);
  Read r = ReadFile(b.File());
  ASSERT_EQ(r.result, 0) << r.failure;
  EXPECT_TRUE(g_reports.empty());
  auto lines = Lines(r.s->blockList.modelSpace);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(HandleValue(lines[1]->handle), 0x42u);
  EXPECT_EQ(lines[1]->start[0], 2.0);
  EXPECT_EQ(r.s->blockList.modelSpace.entityCount, 3);
  // The solid is kept with the file offset of its object.
  const EntityObject* solid = r.s->blockList.modelSpace.firstEntity->next;
  ASSERT_NE(solid, nullptr);
  ASSERT_EQ(solid->TypeCode(), 28);
  EXPECT_EQ(HandleValue(solid->handle), 0x41u);
  int32_t offset = 0;
  ASSERT_TRUE(r.s->objectMap->Find(MakeHandle(0x41), &offset));
  EXPECT_EQ(static_cast<const Solid3dEntity*>(solid)->fileOffset, offset);
  EXPECT_EQ(HandleValue(solid->layer), 0x10u);
}

TEST_F(DrawingTest, R2000LayerValuesWord) {
  struct C {
    const char* name;
    unsigned word;
    int colour;
    int flags;
    int colourRead;
    int lineweight;
  } cases[] = {
      {"plain", 0x10, 7, 0, 7, 0},
      {"off", 0x12, 7, 0, -7, 0},
      {"off colour 0", 0x12, 0, 0, 0, 0},
      {"frozen locked", 0x19, 3, 1 | 4, 3, 0},
      {"frozen in new viewports", 0x14, 3, 2, 3, 0},
      {"lineweight index 5 (8-bit form)", 0xB0, 1, 0, 1, 18},
      {"lineweight index 29 (16-bit form)", 0x3B0, 1, 0, 1, -1},
      {"zero form", 0x00, 5, 0, 5, 0},
  };
  for (const auto& c : cases) {
    Builder b;
    b.Standard();
    b.Layer(0x10, "L", c.colour, c.word);
    Read r = ReadFile(b.File());
    ASSERT_EQ(r.result, 0) << c.name << ": " << r.failure;
    auto* row = static_cast<LayerRow*>(r.s->layers.row(0));
    EXPECT_EQ(row->flags, c.flags) << c.name;
    EXPECT_EQ(row->colour, c.colourRead) << c.name;
    EXPECT_EQ(row->lineweight, c.lineweight) << c.name;
    EXPECT_EQ(row->referenced, 1) << c.name;
    EXPECT_EQ(HandleValue(row->linetype), 0x16u) << c.name;
  }
}

// Every truncation of a small drawing ends with the drawing read or a read
// failure, never a fault (the sanitizer build checks the reads).
TEST_F(DrawingTest, EveryTruncationEnds) {
  Builder b;
  b.Standard();
  auto f = b.File();
  for (size_t n = 0; n < f.size(); ++n) {
    std::vector<uint8_t> cut(f.begin(), f.begin() + long(n));
    Read r = ReadFile(cut);
    // The handles section lies in the last 80 bytes: a file cut before it
    // has no object map.
    if (n + 80 < f.size()) {
      EXPECT_EQ(r.result, -408) << n;
    }
  }
  EXPECT_EQ(ReadFile(f).result, 0);
}

}  // namespace

namespace {

TEST_F(DrawingTest, TreedepthReportedOnceAndReadGoesOn) {
  Builder b;
  b.Standard();
  b.header.treedepth = 3000;
  CDBSetErrorCallback(&Collect);
  Read r = ReadFile(b.File());
  EXPECT_EQ(r.result, 0) << r.failure;
  EXPECT_EQ(g_reports, std::vector<int32_t>{-436});
  EXPECT_EQ(Lines(r.s->blockList.modelSpace).size(), 3u);
  EXPECT_EQ(r.s->header.treedepth, 3000);
  // An answer other than 0 ends the read.
  g_reports.clear();
  g_answer = 1;
  Read stopped = ReadFile(b.File());
  EXPECT_EQ(stopped.result, -408);
  EXPECT_EQ(stopped.failure, "User break! Aborted file reading");
}

}  // namespace

namespace {

// Block records that all name the same chain: the walks together are
// bounded by the objects of the file.
TEST_F(DrawingTest, ChainsReadOverAndOverEnd) {
  Builder b;
  b.Standard();
  // Block records that all name the chain of model space: each adds one
  // object to the file but three steps to the walks.
  std::vector<uint64_t> records;
  for (uint64_t i = 0; i < 120; ++i) {
    records.push_back(0x100 + i);
    b.BlockHeader(0x100 + i, "B" + std::to_string(i), 0x20, 0x40, 0x42, 0x21);
  }
  b.BlockControl(records);
  CDBSetErrorCallback(&Collect);
  Read r = ReadFile(b.File());
  EXPECT_EQ(r.result, 0) << r.failure;
  ASSERT_FALSE(g_reports.empty());
  for (int32_t code : g_reports) EXPECT_EQ(code, -441);
  EXPECT_EQ(r.s->blockList.blocks.size(), 120u);
}

}  // namespace
