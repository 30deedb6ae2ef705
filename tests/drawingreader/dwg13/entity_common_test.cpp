// The common data and handles of entity objects, built by hand.
#include "drawingreader/dwg13/entity_common.h"

#include <gtest/gtest.h>

#include <vector>

#include "bits_builder.h"
#include "drawingreader/model/eed.h"
#include "drawingreader/model/entity.h"
#include "drawingreader/model/pool.h"

using namespace tolvex;
using namespace tolvex::dwg13;
using dwg13test::BitWriter;

namespace {

// An R13/R14 LINE: type, own handle, then `common` (extended data ...),
// the data size in bits placed before the handles, the handles.
std::vector<uint8_t> R13Object(int type, uint64_t own, const BitWriter& eedAndGraphics,
                               const BitWriter& rest, const BitWriter& handles) {
  // The object is laid down in file order: type, own handle, extended data and graphics, the data
  // size, the remaining common and class values, then the handles. R13/R14 puts the size after the
  // graphics, so `eedAndGraphics` and `rest` have to come as two separate writers.
  BitWriter before;
  before.BS(type);
  before.H(0, own);
  before.Append(eedAndGraphics);
  // The size counts from the first bit of the type to the last bit of `rest`, its own 32 bits
  // included. That makes it the bit offset in the body where the handles begin; leaving out the 32
  // would send the handle reader into the class data.
  const uint64_t bits = before.BitCount() + 32 + rest.BitCount();
  BitWriter all;
  all.Append(before);
  all.RL(uint32_t(bits));
  all.Append(rest);
  all.Append(handles);
  const auto& body = all.bytes();
  // Two size bytes in front, low byte first (a body of 300 bytes gives 0x2C, 0x01), and four zero
  // bytes behind for the check value.
  std::vector<uint8_t> out(2 + body.size() + 4, 0);
  out[0] = uint8_t(body.size() & 0xFF);
  out[1] = uint8_t(body.size() >> 8);
  for (size_t i = 0; i < body.size(); ++i) out[2 + i] = body[i];
  return out;
}

// Class values of an R13 LINE in stored order: start (1, 2, 0), end (3, 4, 0), thickness,
// extrusion. R2000 lays a LINE out differently, so this helper fits R13 objects only.
void LineData(BitWriter& d) {
  d.P3(1, 2, 0);
  d.P3(3, 4, 0);
  d.BD(0);
  d.P3(0, 0, 1);
}

// Each of the three settings removes handles from the stream: model space has no owner handle,
// BYLAYER no linetype handle, and the no-links bit no previous and next. What remains is the
// extension dictionary and the layer.
TEST(CommonR13, ModelSpaceNoLinksBylayerReadsOnlyTheLayer) {
  BitWriter eed, rest, h;
  eed.BS(0);
  eed.Bit(0);
  rest.BitsN(2, 2);  // model space
  rest.BS(0);
  rest.Bit(1);  // linetype BYLAYER
  rest.Bit(1);  // no links
  rest.BS(3);
  rest.BD(1.0);
  rest.BS(0);
  LineData(rest);
  h.H(3, 0);
  h.H(5, 0x10);
  h.H(5, 0x99);  // nothing may read this
  auto bytes = R13Object(19, 0x50, eed, rest, h);
  MemorySource src(bytes.data(), bytes.size());
  DwgObject o;
  ASSERT_TRUE(LoadObject(src, 0, o));
  MemoryPool pool;
  EntityFrame f(o, DwgRelease::kR13, &pool);
  // Seeded with a recognisable code, so that the check below can tell a link left alone from one
  // that was read.
  f.nextEntity = HandleRef{8, 0};
  EXPECT_EQ(ReadEntityStart(f), 0x50u);
  LineEntity line;
  ReadCommonData(f, &line);
  ASSERT_TRUE(ReadSimpleEntityData(f, &line));
  ReservedLinetypes lt{0x15, 0x14, 0x16};
  ReadCommonHandles(f, &line, lt, &pool);
  EXPECT_FALSE(o.reader.failed());
  EXPECT_EQ(line.entityMode, 2);
  EXPECT_EQ(line.colour, 3);
  EXPECT_EQ(HandleValue(line.layer), 0x10u);
  // No linetype handle is in the stream; 0x15 is the first of the reserved handles passed in,
  // which stands for BYLAYER.
  EXPECT_EQ(HandleValue(line.linetype), 0x15u);
  EXPECT_EQ(f.nextEntity.code, 8);  // left as it was
  EXPECT_EQ(line.end[1], 4.0);
}

// The opposite settings of the test above, so every optional handle is present. Their order is
// fixed: owner, one handle per reactor, extension dictionary, layer, linetype, previous, next. One
// handle too many or too few shifts all the later ones.
TEST(CommonR13, OwnerLinksAndLinetypeHandle) {
  BitWriter eed, rest, h;
  eed.BS(0);
  eed.Bit(0);
  rest.BitsN(0, 2);  // owned by a block
  rest.BS(1);        // one reactor
  rest.Bit(0);
  rest.Bit(0);
  // Colour 256 is read back as -1, as checked below.
  rest.BS(256);
  rest.BD(2.0);
  rest.BS(1);
  LineData(rest);
  h.H(4, 0x1F);  // owner
  h.H(4, 0x70);  // reactor
  h.H(3, 0);     // extension dictionary
  h.H(5, 0x10);  // layer
  h.H(5, 0x16);  // linetype
  h.H(6, 0);     // previous
  h.H(10, 3);    // next: 3 further on
  auto bytes = R13Object(19, 0x50, eed, rest, h);
  MemorySource src(bytes.data(), bytes.size());
  DwgObject o;
  ASSERT_TRUE(LoadObject(src, 0, o));
  MemoryPool pool;
  EntityFrame f(o, DwgRelease::kR13, &pool);
  ReadEntityStart(f);
  LineEntity line;
  ReadCommonData(f, &line);
  ReadSimpleEntityData(f, &line);
  ReadCommonHandles(f, &line, ReservedLinetypes{0x15, 0x14, 0x16}, &pool);
  EXPECT_FALSE(o.reader.failed());
  EXPECT_EQ(line.colour, -1);
  EXPECT_EQ(line.linetypeScale, 2.0);
  EXPECT_EQ(line.invisible, 1);
  ASSERT_EQ(line.reactorCount, 1);
  EXPECT_EQ(HandleValue(line.reactors[0]), 0x70u);
  EXPECT_EQ(HandleValue(line.linetype), 0x16u);
  EXPECT_EQ(f.nextEntity.code, 10);
  // The next link is kept as code and value, not as a finished handle. Stepping it from the
  // entity's own handle gives 0x50 + 3 = 0x53.
  EXPECT_EQ(StepHandleByRef(0x50, f.nextEntity), 0x53u);
}

// The stored block size leaves out the handle in front of the data, while `used` counts both: 2
// handle bytes + 3 data bytes = 5, and 2 + 5 = 7 for the second block.
TEST(CommonData, ExtendedDataBlocksAndGraphics) {
  BitWriter eed, rest, h;
  // Two blocks of sizes 3 and 5, each with a one-byte handle of code 5.
  eed.BS(3);
  eed.RC(0x51);
  eed.RC(0x12);
  for (int i = 0; i < 3; ++i) eed.RC(0xA0 + unsigned(i));
  eed.BS(5);
  eed.RC(0x51);
  eed.RC(0x13);
  for (int i = 0; i < 5; ++i) eed.RC(0xB0 + unsigned(i));
  // A block size of zero ends the list; the graphics bit follows at once.
  eed.BS(0);
  eed.Bit(1);  // a graphics image of 10 bytes
  eed.RL(10);
  for (int i = 0; i < 10; ++i) eed.RC(0xEE);
  rest.BitsN(2, 2);
  rest.BS(0);
  rest.Bit(1);
  rest.Bit(1);
  rest.BS(5);
  rest.BD(1.0);
  rest.BS(0);
  LineData(rest);
  h.H(3, 0);
  h.H(5, 0x10);
  auto bytes = R13Object(19, 0x50, eed, rest, h);
  MemorySource src(bytes.data(), bytes.size());
  DwgObject o;
  ASSERT_TRUE(LoadObject(src, 0, o));
  MemoryPool pool;
  EntityFrame f(o, DwgRelease::kR13, &pool);
  ReadEntityStart(f);
  LineEntity line;
  ReadCommonData(f, &line);
  ReadSimpleEntityData(f, &line);
  // Colour and start point lie behind the image, so they come out right only if exactly its 10
  // bytes were passed over.
  EXPECT_EQ(line.colour, 5);
  EXPECT_EQ(line.start[0], 1.0);
  ASSERT_NE(line.eed, nullptr);
  EXPECT_EQ(line.eed->used, 5u);
  EXPECT_EQ(line.eed->dataSize, 3);
  EXPECT_EQ(line.eed->bytes[0], 0x51);
  EXPECT_EQ(line.eed->bytes[1], 0x12);
  EXPECT_EQ(line.eed->bytes[4], 0xA2);
  ASSERT_NE(line.eed->next, nullptr);
  EXPECT_EQ(line.eed->next->used, 7u);
  EXPECT_EQ(line.eed->next->bytes[6], 0xB4);
  EXPECT_EQ(line.eed->next->next, nullptr);
  EXPECT_EQ(line.graphicsFlag, 1);
}

// The block claims 200 bytes, far more than the object holds. The framing itself is sound, so
// LoadObject succeeds and the failure appears first in ReadCommonData, which must not leave a
// half-filled block on the entity.
TEST(CommonData, ExtendedDataPastTheObjectFails) {
  BitWriter eed, rest, h;
  eed.BS(200);
  eed.RC(0x51);
  eed.RC(0x12);
  auto bytes = R13Object(19, 0x50, eed, rest, h);
  MemorySource src(bytes.data(), bytes.size());
  DwgObject o;
  ASSERT_TRUE(LoadObject(src, 0, o));
  MemoryPool pool;
  EntityFrame f(o, DwgRelease::kR13, &pool);
  ReadEntityStart(f);
  LineEntity line;
  ReadCommonData(f, &line);
  EXPECT_TRUE(o.reader.failed());
  EXPECT_EQ(line.eed, nullptr);
}

// Seen from 0x100: codes 0 and 6 step one up, 8 one down, 10 adds the value and 12 subtracts it
// (0x100 - 5 = 0xFB). Code 4 gives the value itself, and codes 2 and 5 leave the starting handle
// unchanged.
TEST(StepHandle, Codes) {
  struct C {
    int16_t code;
    uint64_t value, want;
  } cases[] = {{0, 0, 0x101}, {6, 0, 0x101}, {8, 0, 0xFF}, {10, 5, 0x105},
               {12, 5, 0xFB},  {4, 0x77, 0x77}, {2, 0x77, 0x100}, {5, 0x77, 0x100}};
  for (const auto& c : cases) {
    EXPECT_EQ(StepHandleByRef(0x100, HandleRef{c.code, c.value}), c.want) << c.code;
  }
}

}  // namespace
