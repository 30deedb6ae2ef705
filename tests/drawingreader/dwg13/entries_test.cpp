// Table entry objects built by hand in both forms and read back.
#include "drawingreader/dwg13/entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bits_builder.h"
#include "entry_fixture.h"
#include "drawingreader/model/pool.h"
#include "drawingreader/model/tables.h"

using namespace tolvex;
using namespace tolvex::dwg13;
using dwg13test::BitWriter;
using dwg13test::Entry;
using dwg13test::Loaded;

namespace {

// Packs table entry data bit by bit, wraps it in an object and checks the row that the matching
// reader fills. A test writes the kind's data into one BitWriter and the handles into another;
// Entry puts the common head before them, and Loaded frames the bytes and holds the pool that
// EntryReader takes along with the object. The values carry no tags, so they must be written in
// exactly the order in which the reader of that release takes them. The first test needs no object
// and checks the packing of the flags word alone.
TEST(GroupedFlags, FlagsWordOfTheAssumedForms) {
  // The word is packed from the top: flag64, two bits of code, the dependent bit, then n - 4
  // following bits. So {1, 2, 1, 6, 0} gives 1 10 1 00 = 52, and {0, 3, 1, 5, 1} gives 0 11 1 1 =
  // 15. With n = 4 there is no room for following bits.
  struct C {
    uint32_t flag64, code, dep;
    int n;
    uint32_t following;
    int16_t want;
  } cases[] = {
      {0, 2, 0, 6, 0, 16},   // VIEW and VPORT: 010000
      {1, 2, 1, 6, 0, 52},   // 110100
      {0, 2, 0, 4, 0, 4},    // DIMSTYLE and UCS: 0100
      {1, 2, 0, 4, 0, 12},   // 1100
      {0, 3, 1, 5, 1, 15},   // 01111
  };
  for (const auto& c : cases) {
    XrefPart x;
    x.flag64 = c.flag64;
    x.indexCode = c.code;
    x.dependent = c.dep;
    EXPECT_EQ(GroupedFlags(x, c.n, c.following), c.want);
  }
}

// Writes the layer data in R13 order. The xref index is stored plus one, so 0 stands for no index
// and is read back as -1.
void LayerR13(BitWriter& d, int xrefPlusOne, int frozen, int off, int locked, int colour) {
  d.Bit(0);
  d.BS(xrefPlusOne);
  d.Bit(0);
  d.Bit(unsigned(frozen));
  d.Bit(unsigned(off));
  d.Bit(0);
  d.Bit(unsigned(locked));
  d.BS(colour);
}

// Frozen counts 1, off 2 and locked 4 in the flags, so the frozen and locked layer gives 5. The
// off state is also shown by the sign of the colour: 7 is read as -7.
TEST(LayerEntry, R13FlagsColourAndLinetype) {
  struct C {
    const char* name;
    int xrefPlusOne, frozen, off, locked, colour;
    int16_t flags, xrefIndex;
    int32_t colourRead;
  } cases[] = {
      {"plain", 0, 0, 0, 0, 7, 0, -1, 7},
      {"off", 0, 0, 1, 0, 7, 2, -1, -7},
      {"frozen locked", 1, 1, 0, 1, 3, 5, 0, 3},
  };
  for (const auto& c : cases) {
    BitWriter d, h;
    LayerR13(d, c.xrefPlusOne, c.frozen, c.off, c.locked, c.colour);
    // Three common handles come before the kind's own. No reactor handles are needed because Entry
    // writes a reactor count of 0. The fourth handle is therefore the linetype, 0x16.
    h.H(4, 2);
    h.H(3, 0);
    h.H(5, 0);
    h.H(5, 0x16);
    Loaded l(Entry(false, 51, 0x10, "WALLS", d, h));
    EntryReader e(l.object, l.pool, DwgRelease::kR13);
    LayerRow row;
    ReadLayerEntry(e, row);
    EXPECT_FALSE(l.object.reader.failed()) << c.name;
    EXPECT_STREQ(row.name, "WALLS") << c.name;
    EXPECT_EQ(HandleValue(row.handle), 0x10u) << c.name;
    EXPECT_EQ(row.flags, c.flags) << c.name;
    EXPECT_EQ(row.xrefIndex, c.xrefIndex) << c.name;
    EXPECT_EQ(row.colour, c.colourRead) << c.name;
    EXPECT_EQ(HandleValue(row.linetype), 0x16u) << c.name;
  }
}

// The index stays 0 in both runs and only the dependent bit changes, which adds 16 to the flags:
// 32 becomes 48.
TEST(LinetypeEntry, R2000XrefFlagsAndDashes) {
  for (int dependent = 0; dependent < 2; ++dependent) {
    BitWriter d, h;
    d.Bit(1);
    d.BS(1);  // xref index + 1 = 1: index 0
    d.Bit(unsigned(dependent));
    d.T("Dashed __ __");
    d.BD(0.75);
    d.RC(65);
    d.RC(2);
    // The dash count of 2 written just before decides how many of these groups are read, and also
    // how many style handles are expected after the three common ones.
    for (int i = 0; i < 2; ++i) {
      d.BD(i == 0 ? 0.5 : -0.25);
      d.BS(0);
      d.RD(0);
      d.RD(0);
      d.BD(1.0);
      d.BD(0.0);
      d.BS(0);
    }
    // The R2000 form has a 256-byte area after the dashes, written here as zeros because neither
    // dash refers to text in it.
    for (int i = 0; i < 256; ++i) d.RC(0);
    h.H(4, 5);
    h.H(3, 0);
    h.H(5, 0);
    h.H(5, 0x40);
    h.H(5, 0x41);
    Loaded l(Entry(true, 57, 0x30, "DASHED", d, h));
    EntryReader e(l.object, l.pool, DwgRelease::kR2000);
    LinetypeRow row;
    ReadLinetypeEntry(e, row);
    EXPECT_FALSE(l.object.reader.failed());
    EXPECT_EQ(row.flags, dependent ? 48 : 32);
    EXPECT_EQ(row.xrefIndex, 0);
    EXPECT_STREQ(row.description, "Dashed __ __");
    EXPECT_EQ(row.patternLength, 0.75);
    EXPECT_EQ(row.alignment, 65);
    ASSERT_EQ(row.dashCount, 2);
    EXPECT_EQ(row.dashes[0].length, 0.5);
    EXPECT_EQ(row.dashes[1].length, -0.25);
    EXPECT_EQ(row.dashes[1].scale, 1.0);
    EXPECT_EQ(HandleValue(row.dashStyles[0]), 0x40u);
    EXPECT_EQ(HandleValue(row.dashStyles[1]), 0x41u);
  }
}

// The VPORT data up to the corners, in the R2000 form.
void VportR2000(BitWriter& d, double height, double width, unsigned viewBits) {
  // These bits form the flags word of 16: a clear 64-flag, the code 2 of a zero BS, a clear
  // dependent bit and two more bits, 0 10 0 00. Those last two are the height's code, written by
  // hand so that a height of 0.0 does not get a shorter code and change the word.
  d.Bit(0);
  d.BS(0);
  d.Bit(0);
  d.BitsN(0, 2);  // the height's BD code: a raw double follows
  d.RD(height);
  d.BD(width);
  d.RD(1);
  d.RD(2);
  d.P3(0, 0, 0);
  d.P3(0, 0, 1);
  for (int i = 0; i < 4; ++i) d.BD(0);
  d.BitsN(viewBits, 4);
  d.BitsN(0, 5);
  d.BitsN(2, 3);  // render mode
  d.RD(0);
  d.RD(0);
  d.RD(1);
  d.RD(1);
  d.Bit(1);  // UCS follow
  d.BS(100);
  d.Bit(1);
  d.Bit(1);
  d.Bit(1);  // both UCS icon bits
  d.Bit(1);
  d.RD(0.5);
  d.RD(0.5);
  d.Bit(0);
  d.Bit(0);
  d.BS(0);
  d.BD(0);
  d.RD(0);
  d.RD(0);
  d.RD(0.25);
  d.RD(0.25);
  d.Bit(0);
  d.Bit(1);  // UCS per viewport
  d.P3(0, 0, 0);
  d.P3(1, 0, 0);
  d.P3(0, 1, 0);
  d.BD(0);
  d.BS(0);
}

// The aspect ratio is width over height, 3.0 / 2.0 = 1.5, but a height of 0 gives the width
// itself, 3.0. The first three view bits count 1, 2 and 4, while the fourth is inverted: clear
// adds 16. UCS follow adds 8 in all three cases, so 0xE gives 7 + 16 + 8 and 0xF gives 7 + 8.
TEST(VportEntry, R2000AspectViewModeAndIcons) {
  struct C {
    double height, width;
    unsigned viewBits;
    double aspect;
    int16_t viewMode;
  } cases[] = {
      {2.0, 3.0, 0xF, 1.5, 7 | 8},
      {0.0, 3.0, 0xE, 3.0, 1 | 2 | 4 | 16 | 8},
      {4.0, 1.0, 0x0, 0.25, 16 | 8},
  };
  for (const auto& c : cases) {
    BitWriter d, h;
    VportR2000(d, c.height, c.width, c.viewBits);
    Loaded l(Entry(true, 65, 0x29, "*Active", d, h));
    EntryReader e(l.object, l.pool, DwgRelease::kR2000);
    VportRow row;
    ReadVportEntry(e, row);
    EXPECT_FALSE(l.object.reader.failed());
    EXPECT_EQ(row.flags, 16);
    EXPECT_EQ(row.height, c.height);
    EXPECT_EQ(row.aspectRatio, c.aspect);
    EXPECT_EQ(row.viewMode, c.viewMode);
    EXPECT_EQ(row.renderMode, 2);
    EXPECT_EQ(row.circleZoom, 100);
    EXPECT_EQ(row.ucsIcon, 3);
    EXPECT_EQ(row.gridOn, 1);
    EXPECT_EQ(row.gridSpacing[1], 0.5);
    EXPECT_EQ(row.snapSpacing[0], 0.25);
    EXPECT_EQ(row.ucsPerViewport, 1.0);
    EXPECT_EQ(row.ucsXAxis[0], 1.0);
    EXPECT_EQ(row.centre[1], 2.0);
  }
}

// A BS takes 2 bits for 0, 10 bits for 2 and 18 bits for 300. Reading DIMAZIN at a fixed width
// would misplace the values after it, so the test checks fields on both sides, from dimasz before
// it to dimatfit near the end.
TEST(DimStyleEntry, R2000DimazinKeepsTheFollowingValuesInStep) {
  for (int dimazin : {0, 2, 300}) {
    BitWriter d, h;
    d.Bit(0);
    d.BS(0);
    d.Bit(0);
    d.T("");
    d.T("");
    for (int i = 0; i < 9; ++i) d.BD(i == 1 ? 0.18 : 1.0);
    for (int i = 0; i < 6; ++i) d.Bit(0);
    d.BS(1);
    d.BS(0);
    d.BS(dimazin);
    for (int i = 0; i < 8; ++i) d.BD(i == 0 ? 2.5 : 1.0);
    d.BD(0);
    d.Bit(0);
    d.BS(2);
    for (int i = 0; i < 4; ++i) d.Bit(0);
    for (int i = 0; i < 3; ++i) d.BS(0);
    for (int i = 0; i < 11; ++i) d.BS(i == 1 ? 3 : 0);
    d.Bit(0);
    d.Bit(0);
    for (int i = 0; i < 4; ++i) d.BS(0);
    d.Bit(0);
    d.BS(3);
    d.BS(-2);
    d.BS(-2);
    d.Bit(0);
    h.H(4, 0xA);
    h.H(3, 0);
    h.H(5, 0);
    h.H(5, 0x11);
    for (int i = 0; i < 4; ++i) h.H(5, 0);
    Loaded l(Entry(true, 69, 0x27, "Standard", d, h));
    EntryReader e(l.object, l.pool, DwgRelease::kR2000);
    DimStyleRow row;
    ReadDimStyleEntry(e, row);
    EXPECT_FALSE(l.object.reader.failed()) << dimazin;
    EXPECT_EQ(row.flags, 4) << dimazin;
    EXPECT_EQ(row.dimasz, 0.18) << dimazin;
    EXPECT_EQ(row.dimtad, 1) << dimazin;
    EXPECT_EQ(row.dimtxt, 2.5) << dimazin;
    EXPECT_EQ(row.dimaltd, 2) << dimazin;
    EXPECT_EQ(row.dimdec, 3) << dimazin;
    EXPECT_EQ(row.dimatfit, 3) << dimazin;
    EXPECT_EQ(HandleValue(row.dimtxsty), 0x11u) << dimazin;
  }
}

// Type 51 is the layer type used above, not the 49 of a block header. The reader must refuse it
// before it writes to the row, so the preset flags of 9 survive and the name stays null.
TEST(BlockHeaderEntry, AnotherTypeLeavesTheRecordAlone) {
  BitWriter d, h;
  Loaded l(Entry(true, 51, 0x1F, "NOT A BLOCK", d, h));
  EntryReader e(l.object, l.pool, DwgRelease::kR2000);
  BlockRecordObject row;
  row.flags = 9;
  auto x = ReadBlockHeaderEntry(e, row);
  EXPECT_FALSE(x.read);
  EXPECT_EQ(row.name, nullptr);
  EXPECT_EQ(row.flags, 9);
}

// The R2000 form counts the INSERTs of a block by non-zero bytes before a
// zero; their handles come between the ENDBLK and the layout.
TEST(BlockHeaderEntry, R2000InsertHandlesBeforeTheLayout) {
  for (int inserts : {0, 3}) {
    BitWriter d, h;
    d.Bit(0);  // 64-flag
    d.BS(0);   // xref index + 1
    for (int i = 0; i < 5; ++i) d.Bit(0);
    d.Bit(1);  // loaded
    d.P3(1, 2, 3);
    d.T("");
    for (int i = 0; i < inserts; ++i) d.RC(1);
    d.RC(0);
    d.T("");
    d.BL(0);  // no preview: nothing skipped
    h.H(4, 1);
    h.H(3, 0);
    h.H(5, 0);
    h.H(3, 0x31);  // BLOCK
    h.H(4, 0x40);
    h.H(4, 0x44);
    h.H(3, 0x32);  // ENDBLK
    // With three inserts the handles are 0x90, 0x91 and 0x92. A wrong count would make the layout
    // come out as one of these or as whatever follows 0x22.
    for (int i = 0; i < inserts; ++i) h.H(4, 0x90 + uint64_t(i));
    h.H(5, 0x22);  // layout
    Loaded l(Entry(true, 49, 0x30, "PART", d, h));
    EntryReader e(l.object, l.pool, DwgRelease::kR2000);
    BlockRecordObject row;
    auto x = ReadBlockHeaderEntry(e, row);
    ASSERT_TRUE(x.read);
    EXPECT_STREQ(row.name, "PART");
    EXPECT_EQ(row.basePoint[2], 3.0);
    EXPECT_EQ(row.loaded, 1);
    ASSERT_EQ(row.insertCount, inserts);
    for (int i = 0; i < inserts; ++i) EXPECT_EQ(HandleValue(row.insertHandles[i]), 0x90u + uint64_t(i));
    // A block without inserts must leave the array null rather than point to an empty one.
    EXPECT_EQ(inserts == 0, row.insertHandles == nullptr);
    EXPECT_EQ(HandleValue(row.endblkHandle), 0x32u);
    EXPECT_EQ(HandleValue(row.layout), 0x22u);
  }
}

TEST(Entries, TruncatedObjectsFailInsideTheirData) {
  BitWriter d, h;
  LayerR13(d, 0, 0, 0, 0, 7);
  h.H(4, 2);
  h.H(3, 0);
  h.H(5, 0);
  h.H(5, 0x16);
  auto full = Entry(false, 51, 0x10, "WALLS", d, h);
  // The bound is the condition of LoadObject: two size bytes, the data and two check bytes must
  // end before the end of the buffer. Loaded expects success, so a larger cut would fail there
  // before the reader is tried.
  for (size_t cut = 0; cut + 4 < full.size(); ++cut) {
    // The object claims fewer bytes than it needs.
    auto bytes = full;
    const size_t size = cut;
    bytes[0] = uint8_t(size & 0xFF);
    bytes[1] = uint8_t(size >> 8);
    Loaded l(bytes);
    EntryReader e(l.object, l.pool, DwgRelease::kR13);
    LayerRow row;
    ReadLayerEntry(e, row);
    // Whether a read fails is left open, since a late cut can still hold the whole entry. What
    // must hold is that the position never passes the limit.
    EXPECT_LE(l.object.reader.BitPosition(), l.object.reader.BitLimit());
  }
}

}  // namespace

namespace {

// Shared start of both VIEW forms. As for VPORT, the two code bits of the height are written by
// hand, which keeps the R13 flags word at 0 10 0 00 = 16.
void ViewCommon(BitWriter& d) {
  d.Bit(0);
  d.BS(0);
  d.Bit(0);
  d.BitsN(0, 2);
  d.RD(8.0);  // height
  d.BD(12.0);
  d.RD(3);
  d.RD(4);
  d.P3(0, 0, 0);
  d.P3(0, 0, 1);
  for (int i = 0; i < 4; ++i) d.BD(0);
}

TEST(ViewEntry, R13FlagsWordAndViewMode) {
  BitWriter d, h;
  ViewCommon(d);
  // In R13 a single bit gives view mode 1 and the next four, 0101, give render mode 5. R2000 lays
  // this part out differently.
  d.Bit(1);
  d.BitsN(5, 4);
  Loaded l(Entry(false, 61, 0x60, "TOP", d, h));
  EntryReader e(l.object, l.pool, DwgRelease::kR13);
  ViewRow row;
  ReadViewEntry(e, row);
  EXPECT_FALSE(l.object.reader.failed());
  EXPECT_EQ(row.flags, 16);
  EXPECT_EQ(row.height, 8.0);
  EXPECT_EQ(row.width, 12.0);
  EXPECT_EQ(row.centre[1], 4.0);
  EXPECT_EQ(row.viewMode, 1);
  EXPECT_EQ(row.renderMode, 5);
}

TEST(ViewEntry, R2000UcsOnlyWhenAssociated) {
  for (int ucs = 0; ucs < 2; ++ucs) {
    BitWriter d, h;
    ViewCommon(d);
    d.BitsN(0xF, 4);  // view mode 7
    d.BitsN(0, 5);
    d.BitsN(1, 3);
    d.Bit(1);  // a paper-space view
    d.Bit(unsigned(ucs));
    if (ucs) {
      d.P3(5, 6, 7);
      d.P3(1, 0, 0);
      d.P3(0, 1, 0);
      d.BD(2.0);
      // Just the low byte is kept as the ortho type: 0x103 is read as 3.
      d.BS(0x103);
    }
    Loaded l(Entry(true, 61, 0x60, "TOP", d, h));
    EntryReader e(l.object, l.pool, DwgRelease::kR2000);
    ViewRow row;
    // A preset value shows that the origin is left alone when no UCS is associated; a reader that
    // cleared it would give 0 instead of -9.
    row.ucsOrigin[0] = -9;
    ReadViewEntry(e, row);
    EXPECT_FALSE(l.object.reader.failed());
    EXPECT_EQ(row.viewMode, 7);
    EXPECT_EQ(row.flags, 1);
    EXPECT_EQ(row.renderMode, 1);
    EXPECT_EQ(row.ucsFlag, ucs);
    EXPECT_EQ(row.ucsOrigin[0], ucs ? 5.0 : -9.0);
    EXPECT_EQ(row.orthoType, ucs ? 3 : 0);
    EXPECT_EQ(row.ucsElevation, ucs ? 2.0 : 0.0);
  }
}

}  // namespace
