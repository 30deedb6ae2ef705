// Dictionaries, MLINESTYLE and LAYOUT objects built by hand in both forms.
#include "drawingreader/dwg13/dictionaries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bits_builder.h"
#include "drawingreader/dwg13/dwg_reader.h"
#include "drawingreader/dwg13/entries.h"
#include "drawingreader/model/objectmap.h"
#include "drawingreader/model/session.h"
#include "drawingreader/model/pool.h"
#include "drawingreader/model/tables.h"
#include "entry_fixture.h"

using namespace tolvex;
using namespace tolvex::dwg13;
using dwg13test::BitWriter;
using dwg13test::Entry;
using dwg13test::Loaded;

namespace {

// A DICTIONARY object: head, the count and its form's values, the names;
// then owner, one reactor, extension dictionary and the entry handles.
std::vector<uint8_t> Dictionary(bool r2000, int format, const std::vector<std::string>& names,
                                const std::vector<uint64_t>& entries, int count = -1) {
  // `before` collects what precedes the 32-bit size field and `after` what follows it, because the
  // size can be written only once both lengths are known.
  BitWriter before, after, handles;
  before.BS(42);
  // The own handle and extended data stand before the size field in the R13 and R14 forms and
  // after it in R2000, so a reader that picks the wrong form loses its place from here on.
  if (!r2000) {
    before.H(0, 0x17);
    before.BS(0);  // no extended data
  } else {
    after.H(0, 0x17);
    after.BS(0);
  }
  after.BS(1);  // one reactor
  // A negative count means "as many as there are names"; a count of zero or more is stored as
  // given, so that a test can announce more entries than it writes.
  after.BS(count < 0 ? int(names.size()) : count);
  // This byte is the one difference between the R13 and R14 forms built here.
  if (!r2000 && format == 14) after.RC(0);
  if (r2000) {
    after.RC(1);
    after.BS(1);
  }
  for (const std::string& n : names) after.T(n);
  handles.H(4, 0x0C);  // owner
  handles.H(4, 0x0C);  // reactor: the named-object dictionary
  handles.H(3, 0);
  // Entry handles follow the order of the names, since a name and its handle are matched by
  // position alone.
  for (uint64_t e : entries) handles.H(2, e);
  // The size counts the bits from the type to the last name, its own 32 bits included, and so
  // gives the bit position where the handles begin.
  const uint64_t bits = before.BitCount() + 32 + after.BitCount();
  BitWriter all;
  all.Append(before);
  all.RL(uint32_t(bits));
  all.Append(after);
  all.Append(handles);
  // Two size bytes come first, low byte first, and four zero bytes are left at the end. The stored
  // size covers neither, and bits of it above the sixteenth would be dropped.
  std::vector<uint8_t> out(2 + all.bytes().size() + 4, 0);
  out[0] = uint8_t(all.bytes().size() & 0xFF);
  out[1] = uint8_t(all.bytes().size() >> 8);
  for (size_t i = 0; i < all.bytes().size(); ++i) out[2 + i] = all.bytes()[i];
  return out;
}

TEST(DictionaryHead, R13R14AndR2000FormsGiveTheSameEntries) {
  struct {
    bool r2000;
    int format;
    DwgRelease release;
  } forms[] = {{false, 13, DwgRelease::kR13}, {false, 14, DwgRelease::kR14}, {true, 15, DwgRelease::kR2000}};
  for (auto& f : forms) {
    Loaded l(Dictionary(f.r2000, f.format, {"STANDARD", "TWIN"}, {0x18, 0x2A}));
    DictionaryHead d;
    ASSERT_TRUE(ReadDictionaryHead(l.object, f.release, false, d)) << f.format;
    EXPECT_EQ(d.type, 42);
    EXPECT_EQ(d.own, 0x17u);
    EXPECT_EQ(d.reactorCount, 1);
    ASSERT_EQ(d.count, 2) << f.format;
    EXPECT_EQ(d.names, (std::vector<std::string>{"STANDARD", "TWIN"})) << f.format;
    EXPECT_EQ(d.entries, (std::vector<uint64_t>{0x18, 0x2A})) << f.format;
    EXPECT_EQ(d.owner, 0x0Cu);
    EXPECT_EQ(d.firstReactor, 0x0Cu);
    // R13 stores no such byte and R14 stores 0, so both must give 0; the R2000 form stores 1.
    EXPECT_EQ(d.byteValue, f.r2000 ? 1 : 0);
  }
}

TEST(DictionaryHead, CountBeyondTheObjectFails) {
  // The object announces 30000 entries but holds one name and one handle.
  Loaded l(Dictionary(false, 13, {"A"}, {0x18}, 30000));
  DictionaryHead d;
  EXPECT_FALSE(ReadDictionaryHead(l.object, DwgRelease::kR13, false, d));
  // After a failure the head must look empty, so that a loop over its count touches nothing.
  EXPECT_EQ(d.count, 0);
  EXPECT_TRUE(d.entries.empty());
}

// An MLINESTYLE object's data after its name.
BitWriter MlineStyleData(int flagsCode, unsigned flagsValue, unsigned lineCount) {
  BitWriter d;
  d.T("Two lines");
  // The BS is spelled out by hand to let the caller choose its form: code 01 with one byte, or
  // code 00 with 16 bits. Values above 255 need the second.
  if (flagsCode == 1) {
    d.BitsN(1, 2);
    d.RC(flagsValue);
  } else {
    d.BitsN(0, 2);
    d.RS(int(flagsValue));
  }
  d.BS(256);  // fill colour
  d.BD(1.5707963267948966);
  d.BD(0.7853981633974483);
  d.RC(lineCount);
  // With a count of 128 or more no elements are written, because the reader takes the count byte
  // as signed and gets a negative number.
  for (unsigned i = 0; i < lineCount && lineCount < 128; ++i) {
    d.BD(i ? -0.5 : 0.5);
    d.BS(int(i + 1));
    d.BS(-1);
  }
  return d;
}

TEST(MlineStyleEntry, R2000FlagBitsExchangedInPairs) {
  // Bits 1 and 2, 32 and 64, 512 and 1024 change places, while 4, 16 and 256 stay. So 17 (16 + 1)
  // becomes 18 (16 + 2), and 260 (256 + 4) is unchanged.
  struct {
    unsigned dwg;
    int16_t row;
  } cases[] = {{1, 2}, {2, 1}, {32, 64}, {64, 32}, {512, 1024}, {1024, 512}, {0x10 | 1, 0x10 | 2},
               {256 | 4, 256 | 4}};
  for (auto& c : cases) {
    BitWriter h;
    h.H(4, 0x17);
    h.H(3, 0);
    // Flags below 256 go in as a byte and the others as 16 bits, so the exchange is checked
    // through both forms.
    Loaded l(Entry(true, 73, 0x18, "STANDARD", MlineStyleData(c.dwg < 256 ? 1 : 0, c.dwg, 2), h));
    EntryReader e(l.object, l.pool, DwgRelease::kR2000);
    MlineStyleRow row;
    ReadMlineStyleEntry(e, row);
    EXPECT_EQ(row.flags, c.row) << c.dwg;
    EXPECT_STREQ(row.name, "STANDARD");
    EXPECT_STREQ(row.description, "Two lines");
    EXPECT_EQ(row.endAngle, 0.7853981633974483);
    ASSERT_EQ(row.elementCount, 2);
    EXPECT_EQ(row.elements[1].offset, -0.5);
    EXPECT_EQ(row.elements[1].colour, 2);
    EXPECT_EQ(row.elements[1].linetypeIndex, -1);
  }
}

TEST(MlineStyleEntry, R13FlagsAsStoredAndASignedLineCount) {
  BitWriter h;
  Loaded l(Entry(false, 73, 0x18, "STANDARD", MlineStyleData(1, 1, 2), h));
  EntryReader e(l.object, l.pool, DwgRelease::kR13);
  MlineStyleRow row;
  ReadMlineStyleEntry(e, row);
  // The same stored 1 becomes 2 in R2000.
  EXPECT_EQ(row.flags, 1);
  EXPECT_EQ(row.fillColour, -1);  // the BS code 11
  EXPECT_EQ(row.elementCount, 2);

  // A count byte of 200 read as signed is 200 - 256 = -56, and no element array may be made for
  // it.
  Loaded l2(Entry(false, 73, 0x18, "WIDE", MlineStyleData(1, 0, 200), h));
  EntryReader e2(l2.object, l2.pool, DwgRelease::kR13);
  MlineStyleRow row2;
  ReadMlineStyleEntry(e2, row2);
  EXPECT_LT(row2.elementCount, 0);
  EXPECT_EQ(row2.elements, nullptr);
}

TEST(LayoutEntry, PlotSettingsThenTheLayoutValuesAndHandles) {
  BitWriter d, h;
  d.T("");  // printer
  d.BS(688);
  for (double v : {7.5, 20.0, 7.5, 20.0}) d.BD(v);
  d.BD(215.9);
  d.BD(279.4);
  d.T("Letter");
  d.BD(0.0);
  d.BD(0.0);
  d.BS(1);  // paper units
  d.BS(0);  // rotation
  d.BS(5);  // plot type
  for (int i = 0; i < 4; ++i) d.BD(0.0);
  d.T("");  // plot view
  d.BD(1.0);
  d.BD(1.0);
  d.T("acad.ctb");
  d.BS(16);
  d.BD(1.0);
  d.BD(0.0);
  d.BD(0.0);
  // The plot settings end above this line; the layout's own values start with its name.
  d.T("Layout1");
  d.BS(1);  // tab order
  d.BS(1);  // layout flags
  d.P3(0, 0, 0);
  // The four limits are written with RD, unlike the points around them, which use P3. The fourth,
  // 209.55, is the y of the upper limit checked below.
  for (double v : {-6.35, -6.35, 273.05, 209.55}) d.RD(v);
  d.P3(0, 0, 0);
  d.P3(1, 0, 0);
  d.P3(0, 1, 0);
  d.BD(0.0);
  d.BS(0);
  d.P3(1, 2, 0);
  d.P3(100, 200, 0);
  // The reader tells these handles apart by position, so the null ones must be written too.
  h.H(4, 0x1A);  // owner
  h.H(3, 0);     // extension dictionary
  h.H(4, 0x50);  // paper-space block record
  h.H(5, 0x5C);  // last active viewport
  h.H(5, 0);     // base UCS
  h.H(5, 0);     // named UCS
  Loaded l(Entry(true, 500, 0x51, "Setup A", d, h));
  EntryReader e(l.object, l.pool, DwgRelease::kR2000);
  LayoutRow row;
  ReadLayoutEntry(e, row);
  // Matching values alone would not show that a read had failed somewhere along the way.
  EXPECT_FALSE(l.object.reader.failed());
  EXPECT_STREQ(row.name, "Layout1");
  EXPECT_STREQ(row.layoutName, "Layout1");
  // The entry's own name ends up as the page setup name, while the row is named after the layout.
  EXPECT_STREQ(row.pageSetupName, "Setup A");
  ASSERT_NE(row.plotView, nullptr);
  EXPECT_STREQ(row.plotView, "");
  EXPECT_STREQ(row.paperSize, "Letter");
  EXPECT_STREQ(row.styleSheet, "acad.ctb");
  EXPECT_EQ(row.plotLayoutFlags, 688);
  EXPECT_EQ(row.paperHeight, 279.4);
  EXPECT_EQ(row.plotType, 5);
  EXPECT_EQ(row.scaleType, 16);
  EXPECT_EQ(row.tabOrder, 1);
  EXPECT_EQ(row.flags, 1);
  EXPECT_EQ(row.limitsMax[1], 209.55);
  EXPECT_EQ(row.extentsMax[1], 200.0);
  EXPECT_EQ(HandleValue(row.paperSpaceBlock), 0x50u);
  EXPECT_EQ(HandleValue(row.lastViewport), 0x5Cu);
}

// Objects laid one after another in memory with their handles in the map.
struct SmallFile {
  std::vector<uint8_t> bytes;
  std::vector<std::pair<uint64_t, int32_t>> map;
  void Add(uint64_t handle, const std::vector<uint8_t>& object) {
    // The offset is the size before the object's bytes are added; taken afterwards, it would point
    // past the object.
    map.emplace_back(handle, int32_t(bytes.size()));
    bytes.insert(bytes.end(), object.begin(), object.end());
  }
};

struct Session {
  DrawingSession s{""};
  Session() {
    SetCurrentDrawing(&s);
    s.EnsureObjectMap();
  }
  // This body runs before the member `s` is destroyed, so the current drawing never points at a
  // dead session.
  ~Session() { SetCurrentDrawing(nullptr); }
};

TEST(DictionaryTable, EntriesListedTwiceOrMissingAreLeftOut) {
  SmallFile f;
  // Three of the four entries name 0x18 and 0x99 is not in the map, which leaves one row.
  f.Add(0x17, Dictionary(true, 15, {"STANDARD", "AGAIN", "GONE", "THIRD"}, {0x18, 0x18, 0x99, 0x18}));
  BitWriter h;
  h.H(4, 0x17);
  h.H(3, 0);
  f.Add(0x18, Entry(true, 73, 0x18, "STANDARD", MlineStyleData(1, 0, 2), h));
  Session x;
  for (auto& [handle, at] : f.map) x.s.objectMap->Append(MakeHandle(handle), at);
  MemorySource src(f.bytes.data(), f.bytes.size());
  DwgReader reader(x.s, src, DwgRelease::kR2000);
  // The 1 is not a row count: the call for the absent dictionary below returns 1 as well and adds
  // no rows.
  EXPECT_EQ(reader.ReadDictionaryTable(x.s.mlineStyles, 0x17), 1);
  ASSERT_EQ(x.s.mlineStyles.count(), 1);
  EXPECT_STREQ(x.s.mlineStyles.row(0)->name, "STANDARD");
  EXPECT_EQ(HandleValue(x.s.mlineStyles.handle), 0x17u);
  EXPECT_EQ(HandleValue(x.s.mlineStyles.owner), 0x0Cu);  // the dictionary's reactor
  // A dictionary that is not in the map leaves the table empty.
  EXPECT_EQ(reader.ReadDictionaryTable(x.s.layouts, 0x44), 1);
  EXPECT_EQ(x.s.layouts.count(), 0);
}

TEST(NamedObjectDictionary, R2000ReadsTheItemsOfTheOtherEntriesOnce) {
  SmallFile f;
  // The lower-case name checks that standard names are recognised whatever their case. Two entries
  // share 0x30, and 0x18 is an MLINESTYLE.
  f.Add(0x0C, Dictionary(true, 15, {"ACAD_GROUP", "acad_mlinestyle", "MY_DICT", "SAME_DICT", "NOT_A_DICT"},
                         {0x0D, 0x17, 0x30, 0x30, 0x18}));
  // This dictionary and 0x17 exist and hold an item, so the zero counts expected below mean they
  // were skipped, not that they were empty or absent.
  f.Add(0x0D, Dictionary(true, 15, {"G"}, {0x18}));
  f.Add(0x17, Dictionary(true, 15, {"STANDARD"}, {0x18}));
  BitWriter h;
  h.H(4, 0x17);
  h.H(3, 0);
  f.Add(0x18, Entry(true, 73, 0x18, "STANDARD", MlineStyleData(1, 0, 2), h));
  // More items than the named-object dictionary has entries.
  f.Add(0x30, Dictionary(true, 15, {"a", "b", "c", "d", "e", "f"}, {0x18, 0x55, 0x18, 0x18, 0x18, 0x18}));
  Session x;
  for (auto& [handle, at] : f.map) x.s.objectMap->Append(MakeHandle(handle), at);
  MemorySource src(f.bytes.data(), f.bytes.size());
  DwgReader reader(x.s, src, DwgRelease::kR2000);
  reader.ReadNamedObjectDictionary(0x0C);
  const NamedObjectDictionary& n = x.s.namedObjects;
  ASSERT_EQ(n.count, 5);
  EXPECT_STREQ(n.names[1], "acad_mlinestyle");
  EXPECT_EQ(HandleValue(n.handles[2]), 0x30u);
  EXPECT_EQ(n.entryItemCounts[0], 0);  // standard names are not read
  EXPECT_EQ(n.entryItemCounts[1], 0);
  EXPECT_EQ(n.entryItemHandles[1], nullptr);
  // Unlike the rows of a table, items that repeat a handle or are missing from the map are kept:
  // five name 0x18 and one names 0x55.
  ASSERT_EQ(n.entryItemCounts[2], 6);
  EXPECT_EQ(HandleValue(n.entryItemHandles[2][1]), 0x55u);
  EXPECT_EQ(n.entryItemOffsets[2][1], 0);  // not in the map
  // Index 3 is the fourth object added, 0x18.
  EXPECT_EQ(n.entryItemOffsets[2][0], f.map[3].second);
  // Both entries point at one array, so it must not be released once for each of them.
  EXPECT_EQ(n.entryItemHandles[3], n.entryItemHandles[2]);
  // An entry that is not a dictionary keeps its offset and has no items.
  EXPECT_EQ(n.entryOffsets[4], f.map[3].second);
  EXPECT_EQ(n.entryItemCounts[4], 0);
}

}  // namespace
