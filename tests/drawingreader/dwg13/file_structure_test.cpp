// The handles section, loading one object, the class table, and the
// handles and classes of the corpus drawings.
#include "drawingreader/dwg13/file_structure.h"

#include <gtest/gtest.h>

#include <fstream>
#include <cstring>
#include <iterator>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "bits_builder.h"
#include "drawingreader/dwg13/class_table.h"

using namespace tolvex::dwg13;

namespace {

// Unsigned and signed modular chars, written by hand.
void PutMC64(std::vector<uint8_t>& v, uint64_t x) {
  // Seven bits go into each byte, lowest first, and the top bit says that more follow: 0x12345
  // becomes C5 C6 04. The loop tests at its end so that 0 still writes one byte.
  do {
    uint8_t b = uint8_t(x & 0x7F);
    x >>= 7;
    if (x) b |= 0x80;
    v.push_back(b);
  } while (x);
}
void PutMC(std::vector<uint8_t>& v, int32_t x) {
  const bool neg = x < 0;
  // The value is widened before it is negated, because the smallest int32_t has no positive
  // counterpart in 32 bits.
  uint32_t m = neg ? uint32_t(-int64_t(x)) : uint32_t(x);
  // The last byte has room for six bits, since 0x40 holds the sign. So 100 needs two bytes, E4 00,
  // although it fits in seven bits, while -20 fits in one, 54.
  while (m >= 0x40) {
    v.push_back(uint8_t(0x80 | (m & 0x7F)));
    m >>= 7;
  }
  v.push_back(uint8_t(m | (neg ? 0x40 : 0)));
}

// One page: big-endian size, pairs, two check bytes.
std::vector<uint8_t> Page(const std::vector<std::pair<uint64_t, int32_t>>& pairs) {
  std::vector<uint8_t> body;
  for (auto& p : pairs) {
    PutMC64(body, p.first);
    PutMC(body, p.second);
  }
  std::vector<uint8_t> page;
  // The size counts its own two bytes and the pairs but not the check bytes, so an empty page has
  // size 2.
  const size_t s = body.size() + 2;
  page.push_back(uint8_t(s >> 8));
  page.push_back(uint8_t(s & 0xFF));
  page.insert(page.end(), body.begin(), body.end());
  page.push_back(0xAA);
  page.push_back(0xBB);
  return page;
}

std::vector<std::pair<uint64_t, int32_t>> Parse(const std::vector<uint8_t>& section,
                                                 HandlesSectionResult* out = nullptr) {
  std::vector<std::pair<uint64_t, int32_t>> got;
  HandlesSectionResult r;
  ParseHandlesSection(section.data(), section.size(), r,
                      [&](uint64_t h, int32_t o) { got.emplace_back(h, o); });
  if (out) *out = r;
  return got;
}

// A page of size 2 is the regular end of the section, hence no entries and no damage.
TEST(HandlesSection, EmptyPageGivesNoEntries) {
  HandlesSectionResult r;
  auto got = Parse(Page({}), &r);
  EXPECT_TRUE(got.empty());
  EXPECT_FALSE(r.damaged);
  EXPECT_EQ(r.entries, 0);
}

// Pairs are deltas that add up within a page: 1, 1 + 2 = 3, 3 + 0x10 = 0x13, with offsets 100, 150
// and 130. The second page counts from zero again, giving 5 and 200 rather than 0x18 and 330. The
// largest handle is a maximum over the pages, not the last one read.
TEST(HandlesSection, EveryPageStartsFromZero) {
  auto s = Page({{1, 100}, {2, 50}, {0x10, -20}});
  auto p2 = Page({{5, 200}});
  s.insert(s.end(), p2.begin(), p2.end());
  auto p3 = Page({});
  s.insert(s.end(), p3.begin(), p3.end());
  HandlesSectionResult r;
  auto got = Parse(s, &r);
  std::vector<std::pair<uint64_t, int32_t>> want = {{1, 100}, {3, 150}, {0x13, 130}, {5, 200}};
  EXPECT_EQ(got, want);
  EXPECT_FALSE(r.damaged);
  EXPECT_EQ(r.largestHandle, 0x13u);
}

// Both numbers need three bytes here, and the negative delta brings the offset back to exactly 0.
TEST(HandlesSection, MultiByteDeltas) {
  auto got = Parse(Page({{0x12345, 70000}, {1, -70000}}));
  std::vector<std::pair<uint64_t, int32_t>> want = {{0x12345, 70000}, {0x12346, 0}};
  EXPECT_EQ(got, want);
}

// Pairs read before the damage are still delivered, so the first two cases yield one entry each.
// Sizes 0 and 1 are below the two bytes that a size must count for itself, and a single byte
// cannot hold a size at all.
TEST(HandlesSection, DamagedPagesStopWithoutOverrun) {
  struct C {
    const char* name;
    std::vector<uint8_t> bytes;
    size_t entries;
  } cases[] = {
      // The page claims more bytes than the section holds.
      {"page past section", {0x00, 0x10, 0x01, 0x05}, 1},
      // The last pair's offset runs over the page end (continuation bit).
      {"pair past page", {0x00, 0x05, 0x01, 0x05, 0x02, 0x85, 0xAA, 0xBB}, 1},
      {"page size 0", {0x00, 0x00, 0x01, 0x02}, 0},
      {"page size 1", {0x00, 0x01}, 0},
      {"one byte", {0x00}, 0},
  };
  for (const auto& c : cases) {
    HandlesSectionResult r;
    auto got = Parse(c.bytes, &r);
    EXPECT_TRUE(r.damaged) << c.name;
    EXPECT_EQ(got.size(), c.entries) << c.name;
  }
}

// A minimal file: header with the three locators, then the sections.
std::vector<uint8_t> FileWith(const std::vector<uint8_t>& handles, uint32_t declaredSize,
                              uint32_t seekerShift = 0) {
  std::vector<uint8_t> f(64, 0);
  std::memcpy(f.data(), "AC1014", 6);
  // The section is placed directly after the 64-byte header. Its position goes to offset 44 and
  // its size to 48; a shift moves the stated position away from the real one.
  const uint32_t seeker = uint32_t(f.size()) + seekerShift;
  dwg13test::PutRL(f, 44, seeker);
  dwg13test::PutRL(f, 48, declaredSize);
  f.insert(f.end(), handles.begin(), handles.end());
  return f;
}

TEST(HandlesSection, LocatedThroughTheFileHeader) {
  auto page = Page({{1, 10}, {1, 10}});
  auto file = FileWith(page, uint32_t(page.size()));
  MemorySource src(file.data(), file.size());
  std::vector<std::pair<uint64_t, int32_t>> got;
  auto r = ReadHandlesSection(src, [&](uint64_t h, int32_t o) { got.emplace_back(h, o); });
  EXPECT_TRUE(r.found);
  EXPECT_FALSE(r.truncated);
  EXPECT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1], std::make_pair(uint64_t(2), int32_t(20)));

  // A size that reaches past the end of the file is cut to what is there and reported as
  // truncated, and both entries still arrive.
  auto longer = FileWith(page, uint32_t(page.size()) + 100);
  MemorySource src2(longer.data(), longer.size());
  got.clear();
  r = ReadHandlesSection(src2, [&](uint64_t h, int32_t o) { got.emplace_back(h, o); });
  EXPECT_TRUE(r.truncated);
  EXPECT_EQ(got.size(), 2u);

  // The stated position, 64 + 1000, lies beyond the file. The section counts as not found and the
  // callback must not run.
  auto beyond = FileWith(page, uint32_t(page.size()), 1000);
  MemorySource src3(beyond.data(), beyond.size());
  r = ReadHandlesSection(src3, [&](uint64_t, int32_t) { ADD_FAILURE(); });
  EXPECT_FALSE(r.found);
}

TEST(LoadObject, FramesTheObjectInsideTheFile) {
  std::vector<uint8_t> f = {0x03, 0x00, 0xA1, 0xA2, 0xA3, 0xC1, 0xC2, 0xFF};
  MemorySource src(f.data(), f.size());
  DwgObject o;
  ASSERT_TRUE(LoadObject(src, 0, o));
  EXPECT_EQ(o.size, 3);
  EXPECT_EQ(o.prefixWidth, 2);
  // The reader covers the two prefix bytes and the three data bytes, but not the check value.
  EXPECT_EQ(o.reader.size(), 5u);
  // The object with its check value must end before the end of the file.
  std::vector<uint8_t> exact = {0x03, 0x00, 0xA1, 0xA2, 0xA3, 0xC1, 0xC2};
  MemorySource src2(exact.data(), exact.size());
  EXPECT_FALSE(LoadObject(src2, 0, o));
  // A negative offset, an offset with one byte left for the two-byte size, and an offset past the
  // end must all be refused.
  EXPECT_FALSE(LoadObject(src, -1, o));
  EXPECT_FALSE(LoadObject(src, 7, o));
  EXPECT_FALSE(LoadObject(src, 100, o));
  // Two size words: 0x8001, 0x0000 gives 1 byte of data after 4 prefix bytes.
  std::vector<uint8_t> two = {0x01, 0x80, 0x00, 0x00, 0x5A, 0xC1, 0xC2, 0x00};
  MemorySource src3(two.data(), two.size());
  ASSERT_TRUE(LoadObject(src3, 0, o));
  EXPECT_EQ(o.prefixWidth, 4);
  EXPECT_EQ(o.size, 1);
  int w = 0;
  // The reader starts at the size prefix, so the size has to be read first to reach the data.
  // After the one data byte nothing is left, which shows that the check bytes are outside its
  // limit.
  EXPECT_EQ(o.reader.ReadObjectSize(&w), 1);
  EXPECT_EQ(o.reader.ReadRawChar(), 0x5A);
  EXPECT_EQ(o.reader.BitsLeft(), 0u);
}

// A classes section: 16 marker bytes, RL size, the entries.
std::vector<uint8_t> ClassesSection(
    const std::vector<std::tuple<int, std::string, std::string>>& entries) {
  // The fields have no separators, so the order of these writes is the entry format. The bytes are
  // appended after the size is known, because the size goes in front of them.
  dwg13test::BitWriter w;
  for (auto& [num, cls, dxf] : entries) {
    w.BS(num);
    w.BS(0);
    w.T("ObjectDBX Classes");
    w.T(cls);
    w.T(dxf);
    w.Bit(0);
    w.BS(0x1F2);
  }
  std::vector<uint8_t> s(16, 0x8D);
  const uint32_t size = uint32_t(w.bytes().size());
  dwg13test::PutRL(s, 16, size + 4);
  s.insert(s.end(), w.bytes().begin(), w.bytes().end());
  s.insert(s.end(), {0x00, 0x00});
  return s;
}

// A known class gets a slot of its own, and an unknown one is kept among the others and reported
// as a proxy. The next class number is one above the highest, 501 + 1 = 502.
TEST(ClassTable, SlotsAndOtherClasses) {
  auto s = ClassesSection({{500, "AcDbLWPOLYLINE", "LWPOLYLINE"}, {501, "MyCustom", "MYCUSTOM"}});
  ClassTable t;
  EXPECT_EQ(t.ParseClassesSection(s.data(), s.size()), 2);
  EXPECT_EQ(t.KindOf(500), ClassKind::kLwpolyline);
  EXPECT_EQ(t.KindOf(501), ClassKind::kProxy);
  EXPECT_EQ(t.KindOf(502), ClassKind::kNone);
  EXPECT_EQ(t.nextClassNumber, 502);
  EXPECT_EQ(t.lwpolyline.dxfName, "LWPOLYLINE");
  EXPECT_EQ(t.lwpolyline.applicationName, "ObjectDBX Classes");
  EXPECT_EQ(t.lwpolyline.itemClassId, 0x1F2);
  ASSERT_NE(t.FindOther(501), nullptr);
  EXPECT_EQ(t.FindOther(501)->className, "MyCustom");
}

TEST(ClassTable, NamesIgnoreCaseAndTrailingNul) {
  // The length of 13 is given explicitly because a string built from the literal alone would stop
  // at the NUL. AcDbPolyline has its own slot but the same kind as AcDbLWPOLYLINE, and its stored
  // name has lost the NUL.
  auto s = ClassesSection({{510, "acdbhatch", "HATCH"},
                           {511, std::string("AcDbPolyline\0", 13), "LWPOLYLINE"},
                           {512, "AcDbRasterImage", "IMAGE"},
                           {513, "AcDbOle2Frame", "OLE2FRAME"}});
  ClassTable t;
  EXPECT_EQ(t.ParseClassesSection(s.data(), s.size()), 4);
  EXPECT_EQ(t.KindOf(510), ClassKind::kHatch);
  EXPECT_EQ(t.KindOf(511), ClassKind::kLwpolyline);
  EXPECT_EQ(t.KindOf(512), ClassKind::kRasterImage);
  EXPECT_EQ(t.KindOf(513), ClassKind::kOle2Frame);
  EXPECT_TRUE(t.others().empty());
  EXPECT_EQ(t.polyline.className, "AcDbPolyline");
}

// Without classes the numbering starts at 500, and negative or unassigned numbers have no kind.
// When a number is added twice, the later class is the one found.
TEST(ClassTable, EmptySectionAndSameNumberTwice) {
  auto s = ClassesSection({});
  ClassTable t;
  EXPECT_EQ(t.ParseClassesSection(s.data(), s.size()), 0);
  EXPECT_EQ(t.nextClassNumber, 500);
  for (int16_t n : {int16_t(-1), int16_t(-11), int16_t(500)}) EXPECT_EQ(t.KindOf(n), ClassKind::kNone);
  t.AddDxfClass("First", 600, "App", "FIRST", 0, 0, 0, 1, 0);
  t.AddDxfClass("Second", 600, "App", "SECOND", 0, 0, 0, 1, 0);
  EXPECT_EQ(t.FindOther(600)->className, "Second");
  EXPECT_EQ(t.KindOf(600), ClassKind::kProxy);
}

TEST(ClassTable, TruncatedSectionStopsInsideItsData) {
  auto s = ClassesSection({{500, "AcDbLWPOLYLINE", "LWPOLYLINE"}, {501, "MyCustom", "MYCUSTOM"}});
  // Every possible length is tried, including cuts inside the markers, the size field and a
  // string. The result may be any count up to the two entries written.
  for (size_t n = 0; n < s.size(); ++n) {
    ClassTable t;
    int got = t.ParseClassesSection(s.data(), n);
    EXPECT_LE(got, 2);
  }
  // A size field far beyond the data ends with the data.
  dwg13test::PutRL(s, 16, 0x7FFFFFFF);
  ClassTable t;
  EXPECT_EQ(t.ParseClassesSection(s.data(), s.size()), 2);
}

// A file that cannot be opened gives an empty vector, which the caller takes as a missing corpus.
std::vector<uint8_t> ReadCorpus(const char* rel) {
  std::ifstream f(std::string(VORPLEX_CORPUS_DIR) + "/dwg/" + rel, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), {});
}

TEST(CorpusStructure, HandlesAndClassesOfRealFiles) {
  struct C {
    const char* file;
    int64_t entries;
    uint64_t largest;
    int classes;
    int16_t lwpolylineType;
  } cases[] = {
      {"example_r13.dwg", 5785, 0x1FAE, 40, -1},
      {"example_r14.dwg", 832, 0xE37, 38, 535},
      {"example_2000.dwg", 750, 0xBE6, 35, -1},
      {"sample_2000.dwg", 61, 0x9D, 4, -1},
  };
  for (const auto& c : cases) {
    auto bytes = ReadCorpus(c.file);
    if (bytes.empty()) GTEST_SKIP() << "corpus not present";
    MemorySource src(bytes.data(), bytes.size());
    int64_t loaded = 0;
    // Each object is loaded as soon as its handle is read, so the equal counts below prove that
    // every offset in the section leads to an object that lies within the file.
    auto r = ReadHandlesSection(src, [&](uint64_t, int32_t off) {
      DwgObject o;
      if (LoadObject(src, off, o)) ++loaded;
    });
    EXPECT_TRUE(r.found) << c.file;
    EXPECT_FALSE(r.damaged) << c.file;
    EXPECT_EQ(r.entries, c.entries) << c.file;
    EXPECT_EQ(loaded, c.entries) << c.file;
    EXPECT_EQ(r.largestHandle, c.largest) << c.file;
    ClassTable t;
    EXPECT_EQ(t.ReadClassesSection(src), c.classes) << c.file;
    EXPECT_EQ(t.nextClassNumber, 500 + c.classes) << c.file;
    // A type of -1 in the table means that no lightweight polyline class is checked for that
    // drawing.
    if (c.lwpolylineType > 0) {
      EXPECT_EQ(t.KindOf(c.lwpolylineType), ClassKind::kLwpolyline);
    }
  }
}

}  // namespace
