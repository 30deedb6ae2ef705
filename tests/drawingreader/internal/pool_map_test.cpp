// The memory pool, the object map and the lineweight table.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "drawingreader/model/common.h"
#include "drawingreader/model/lineweight.h"
#include "drawingreader/model/objectmap.h"
#include "drawingreader/model/pool.h"

namespace tolvex {
namespace {

TEST(TolvexPool, LargeRequestGetsItsOwnBlock) {
  MemoryPool pool;
  uint8_t* big = pool.Alloc(33170);
  ASSERT_NE(nullptr, big);
  EXPECT_EQ(0, pool.used());
  uint8_t* a = pool.Alloc(33169);
  EXPECT_EQ(pool.currentChunk(), a);
  EXPECT_EQ(33169, pool.used());
}

TEST(TolvexPool, RetiredTailServesSmallerRequestsFromItsTop) {
  MemoryPool pool;
  pool.Alloc(33100);
  const uint8_t* oldChunk = pool.currentChunk();
  uint8_t* p = pool.Alloc(100);  // does not fit: new chunk, tail kept
  EXPECT_NE(oldChunk, pool.currentChunk());
  EXPECT_EQ(pool.currentChunk(), p);
  EXPECT_EQ(100, pool.used());
  EXPECT_EQ(oldChunk + 33100, pool.spareBlock());
  EXPECT_EQ(69, pool.spareSize());
  uint8_t* q = pool.Alloc(60);
  EXPECT_EQ(pool.spareBlock() + 9, q);
  EXPECT_EQ(9, pool.spareSize());
  // The spare block serves only requests smaller than what it has left.
  uint8_t* r = pool.Alloc(9);
  EXPECT_EQ(pool.currentChunk() + 100, r);
  EXPECT_EQ(109, pool.used());
  EXPECT_EQ(9, pool.spareSize());
}

TEST(TolvexPool, ZeroByteRequests) {
  MemoryPool pool;
  pool.Alloc(10);
  EXPECT_EQ(pool.currentChunk() + 10, pool.Alloc(0));
  EXPECT_EQ(10, pool.used());
  pool.Alloc(33165);  // does not fit: retires a tail of 33169 - 10 bytes
  ASSERT_NE(nullptr, pool.spareBlock());
  EXPECT_EQ(33159, pool.spareSize());
  EXPECT_EQ(pool.spareBlock() + pool.spareSize(), pool.Alloc(0));
}

TEST(TolvexPool, AlignedPiecesAreAlignedAndDoNotOverlap) {
  MemoryPool pool;
  pool.Alloc(3);
  uintptr_t last = 0;
  for (size_t size : {1u, 7u, 8u, 24u, 33000u, 5u, 40000u, 16u}) {
    auto p = reinterpret_cast<uintptr_t>(pool.AllocAligned(size));
    EXPECT_EQ(0u, p % 8) << size;
    EXPECT_NE(last, p);
    last = p;
  }
  // A retired, odd-sized tail still hands out aligned pieces.
  pool.Alloc(33000);
  pool.Alloc(1000);
  ASSERT_GT(pool.spareSize(), 64);
  auto p = reinterpret_cast<uintptr_t>(pool.AllocAligned(16));
  EXPECT_EQ(0u, p % 8);
}

TEST(TolvexPool, NegativeAndHugeRequestsFail) {
  MemoryPool pool;
  EXPECT_THROW(pool.Alloc(-1), ReadFailure);
  EXPECT_THROW(pool.NewArray<double>(SIZE_MAX / 4), ReadFailure);
}

TEST(TolvexPool, StringCopies) {
  MemoryPool pool;
  char* s = pool.CopyString("LAYER");
  EXPECT_STREQ("LAYER", s);
  EXPECT_STREQ("", pool.CopyString(nullptr));
  EXPECT_EQ(7, pool.used());
}

DwgHandle H(uint64_t v) { return MakeHandle(v); }

TEST(TolvexObjectMap, PageEdgeAndSearches) {
  MemoryPool pool;
  ObjectMap map(&pool);
  for (uint64_t h = 1; h <= 1024; ++h) map.Append(H(h), static_cast<int32_t>(h * 10));
  EXPECT_EQ(1, map.lastPage());
  EXPECT_EQ(0, map.lastUsed());
  EXPECT_EQ(1024, map.EntryCount());
  // Last hit in the first page, then the 1024th entry forward from it.
  EXPECT_EQ(5000, map.FindOffset(H(500)));
  EXPECT_EQ(10240, map.FindOffset(H(1024)));
  EXPECT_EQ(0, map.lastHitPage());
  EXPECT_EQ(1023, map.lastHitEntry());
  // A smaller handle is found through the page ranges.
  EXPECT_EQ(30, map.FindOffset(H(3)));
  EXPECT_EQ(2, map.lastHitEntry());
  EXPECT_EQ(30, map.FindOffset(H(3)));
  EXPECT_EQ(2, map.lastHitEntry());
  map.Append(H(2000), 7);
  EXPECT_EQ(7, map.FindOffset(H(2000)));
  EXPECT_EQ(1, map.lastHitPage());
  EXPECT_EQ(0, map.lastHitEntry());
  EXPECT_EQ(10, map.FindOffset(H(1)));
  EXPECT_THROW(map.FindOffset(H(1500)), ReadFailure);
  EXPECT_TRUE(map.SetOffset(H(2000), 9));
  EXPECT_EQ(9, map.FindOffset(H(2000)));
}

TEST(TolvexObjectMap, HighWordsAndEmptyMap) {
  MemoryPool pool;
  ObjectMap map(&pool);
  EXPECT_THROW(map.FindOffset(H(0)), ReadFailure);
  EXPECT_THROW(map.FindOffset(H(1)), ReadFailure);
  map.Append(H(0x100000001ull), 1);
  map.Append(H(0x200000000ull), 2);
  EXPECT_EQ(2, map.FindOffset(H(0x200000000ull)));
  EXPECT_EQ(1, map.FindOffset(H(0x100000001ull)));
  EXPECT_THROW(map.FindOffset(H(1)), ReadFailure);
}

TEST(TolvexObjectMap, PageTableLimit) {
  MemoryPool pool;
  ObjectMap map(&pool);
  const int64_t limit = int64_t{ObjectMap::kPageEntries} * ObjectMap::kMaxPages - 1;
  for (int64_t i = 0; i < limit; ++i) map.Append(H(static_cast<uint64_t>(i + 1)), 0);
  EXPECT_EQ(limit, map.EntryCount());
  EXPECT_THROW(map.Append(H(static_cast<uint64_t>(limit + 1)), 0), ReadFailure);
  EXPECT_EQ(limit, map.EntryCount());
  int32_t offset = -1;
  EXPECT_TRUE(map.Find(H(static_cast<uint64_t>(limit)), &offset));
}

struct WeightCase {
  int16_t in;
  int16_t value;
  int16_t index;
};

class TolvexLineweight : public ::testing::TestWithParam<WeightCase> {};

TEST_P(TolvexLineweight, SnapsToTheStandardValue) {
  int16_t v = GetParam().in;
  EXPECT_EQ(GetParam().index, LineweightToIndex(&v));
  EXPECT_EQ(GetParam().value, v);
  EXPECT_EQ(GetParam().value, LineweightFromIndex(GetParam().index));
}

INSTANTIATE_TEST_SUITE_P(
    Values, TolvexLineweight,
    ::testing::Values(WeightCase{0, 0, 0}, WeightCase{7, 5, 1}, WeightCase{8, 9, 2},
                      WeightCase{9, 9, 2}, WeightCase{14, 13, 3}, WeightCase{16, 15, 4}, WeightCase{51, 50, 11},
                      WeightCase{52, 53, 12}, WeightCase{205, 200, 22}, WeightCase{206, 211, 23},
                      WeightCase{210, 211, 23}, WeightCase{211, 211, 23}, WeightCase{250, 211, 23},
                      WeightCase{-1, -1, 29}, WeightCase{-5, -1, 29},
                      // BYBLOCK and default keep their own values.
                      WeightCase{-2, -2, 30}, WeightCase{-3, -3, 31}));

TEST(TolvexLineweight, IndexesWithoutAStandardValue) {
  EXPECT_EQ(-1, LineweightFromIndex(24));
  EXPECT_EQ(-1, LineweightFromIndex(29));
  EXPECT_EQ(-2, LineweightFromIndex(30));
  EXPECT_EQ(-3, LineweightFromIndex(31));
  EXPECT_EQ(211, LineweightFromIndex(23));
}

// A large drawing's chunks keep their whole size, whether they come one
// by one or from a shared slab.
TEST(TolvexPool, ManyChunksDoNotOverlap) {
  MemoryPool pool;
  std::vector<uint8_t*> chunks;
  for (int i = 0; i < 100; ++i) {
    uint8_t* p = pool.Alloc(33000);
    ASSERT_EQ(pool.currentChunk(), p);
    std::memset(p, i, 33000);
    chunks.push_back(p);
  }
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(i, chunks[i][0]);
    EXPECT_EQ(i, chunks[i][32999]);
  }
  // Each chunk still takes requests up to its full size after the first.
  uint8_t* tail = pool.Alloc(170);
  EXPECT_EQ(pool.currentChunk() + 33000, tail);
  std::memset(tail, 0xEE, 170);
  EXPECT_EQ(99, chunks[99][32999]);
}

// Past its first slabs a pool takes slabs allocated ahead, whose pages
// helper threads fault in while the chunks are written: every byte written
// stays, and no two chunks share memory.  Pools closed just after they
// posted slabs (while a helper may still work on them) leave the next pool
// sound.
TEST(TolvexPool, SlabsPreparedAheadKeepEveryByte) {
  for (int round = 0; round < 12; ++round) {
    MemoryPool pool;
    for (int i = 0; i < 400; ++i) std::memset(pool.Alloc(33000), 0x5A, 33000);  // three slabs: some posted
  }
  MemoryPool pool;
  constexpr int kChunks = 2000;  // about 64 MB: many slabs past those prepared ahead
  std::vector<uint8_t*> chunks;
  for (int i = 0; i < kChunks; ++i) {
    uint8_t* p = pool.Alloc(33000);
    for (int k = 0; k < 33000; k += 4096) p[k] = static_cast<uint8_t>(i * 7 + k / 4096);
    p[32999] = static_cast<uint8_t>(i);
    chunks.push_back(p);
  }
  int wrong = 0;
  for (int i = 0; i < kChunks; ++i) {
    for (int k = 0; k < 33000; k += 4096) wrong += chunks[i][k] != static_cast<uint8_t>(i * 7 + k / 4096);
    wrong += chunks[i][32999] != static_cast<uint8_t>(i);
  }
  EXPECT_EQ(0, wrong);
  std::vector<uint8_t*> sorted = chunks;
  std::sort(sorted.begin(), sorted.end());
  for (size_t i = 1; i < sorted.size(); ++i) EXPECT_GE(sorted[i] - sorted[i - 1], 33000) << i;
}

}  // namespace
}  // namespace tolvex
