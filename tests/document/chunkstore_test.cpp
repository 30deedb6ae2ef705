// The chunk store of the document's records, and the object storage built
// on it: cells never overlap across chunks, freed cells serve the next
// request of their size, vertex runs come zeroed and survive copies.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "document/beam.h"
#include "document/chunkstore.h"

namespace vorplex {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kChunks = false;
#else
constexpr bool kChunks = true;
#endif

// Cells of mixed sizes, enough to fill several 4 MB chunks, each filled
// with its own byte: no cell overwrites another, all are 8-byte aligned.
TEST(ChunkStore, CellsOfMixedSizesNeverOverlap) {
  struct Cell {
    unsigned char* p;
    size_t n;
  };
  std::vector<Cell> cells;
  const size_t sizes[] = {24, 160, 2048, 8, 72, 1000, kChunkCellMax + 8};
  for (int i = 0; i < 30000; ++i) {
    const size_t n = sizes[i % 7];
    auto* p = static_cast<unsigned char*>(TakeChunkCell(n));
    ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u);
    std::memset(p, i & 0xFF, n);
    cells.push_back({p, n});
  }
  for (size_t i = 0; i < cells.size(); ++i) {
    for (size_t k = 0; k < cells[i].n; k += 7) ASSERT_EQ(cells[i].p[k], i & 0xFF) << i;
    ASSERT_EQ(cells[i].p[cells[i].n - 1], i & 0xFF) << i;
  }
  for (const Cell& c : cells) GiveChunkCell(c.p, c.n);
}

// A store growing by 64 MB has the pages of the chunks ahead asked for
// while the cells behind them are written: every byte written stays.
TEST(ChunkStore, GrowthPastTheChunksAheadKeepsEveryByte) {
  constexpr size_t kCell = 2040;
  constexpr size_t kCount = (size_t{64} << 20) / kCell;
  std::vector<uint64_t*> cells;
  cells.reserve(kCount);
  for (size_t i = 0; i < kCount; ++i) {
    auto* p = static_cast<uint64_t*>(TakeChunkCell(kCell));
    for (size_t k = 0; k < kCell / 8; k += 31) p[k] = i * 131 + k;
    p[kCell / 8 - 1] = ~i;
    cells.push_back(p);
  }
  for (size_t i = 0; i < kCount; ++i) {
    const uint64_t* p = cells[i];
    for (size_t k = 0; k < kCell / 8; k += 31) ASSERT_EQ(p[k], i * 131 + k) << i;
    ASSERT_EQ(p[kCell / 8 - 1], ~i) << i;
  }
  for (uint64_t* p : cells) GiveChunkCell(p, kCell);
}

// The bytes in use count whole cells of 8-byte steps; a freed cell is the
// next one of its size, not one of another size.
TEST(ChunkStore, FreedCellsServeTheirSize) {
  if (!kChunks) GTEST_SKIP() << "sanitizer builds take every cell from the heap";
  const size_t before = ChunkCellBytesInUse();
  void* a = TakeChunkCell(9);
  void* b = TakeChunkCell(16);
  void* big = TakeChunkCell(kChunkCellMax + 1);  // from the heap, not counted
  EXPECT_EQ(ChunkCellBytesInUse() - before, 32u);
  GiveChunkCell(a, 9);
  EXPECT_EQ(ChunkCellBytesInUse() - before, 16u);
  void* c = TakeChunkCell(24);
  EXPECT_NE(c, a);
  void* d = TakeChunkCell(12);
  EXPECT_EQ(d, a);
  for (auto [p, n] : {std::pair{b, size_t{16}}, {c, size_t{24}}, {d, size_t{12}}, {big, kChunkCellMax + 1}})
    GiveChunkCell(p, n);
  GiveChunkCell(nullptr, 8);
  EXPECT_EQ(ChunkCellBytesInUse(), before);
}

// A vertex run taken from a reused cell is zeroed; SetVertices may copy
// from the object's own run; the points follow the vertices.
TEST(ChunkStore, VertexRunsOfObjects) {
  COrvaneBeam a(5, kBeamRoundPath);
  ImportVertex* v = a.AllocVertices(3);
  for (int i = 0; i < 3; ++i) v[i] = {1000.0 * (i + 1), -2500.0, 0.5, 1};
  a.FreeVertices();
  EXPECT_EQ(a.m_pVertices, nullptr);
  v = a.AllocVertices(3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(v[i].m_dX, 0.0);
    EXPECT_EQ(v[i].m_dBulge, 0.0);
    EXPECT_EQ(v[i].m_nArcFlag, 0);
  }
  v[0] = {1500.0, 2500.0, 0.0, 0};
  v[1] = {-3500.0, 4000.0, 0.25, 2};
  v[2] = {9000.0, 9000.0, 0.0, 0};
  a.m_nVertices = 3;
  a.SetVertices(a.m_pVertices, 2);
  ASSERT_EQ(a.m_nVertices, 2);
  EXPECT_EQ(a.m_pVertices[1].m_dX, -3500.0);
  EXPECT_EQ(a.m_pVertices[1].m_dBulge, 0.25);
  EXPECT_EQ(a.m_pVertices[1].m_nArcFlag, 2);
  ASSERT_EQ(a.m_aPoints.GetSize(), 2);
  EXPECT_EQ(a.m_aPoints[0], CPoint(1, 2));
  EXPECT_EQ(a.m_aPoints[1], CPoint(-3, 4));

  // Points grow across many cells and keep what they held.
  BeamPointArray pts;
  for (int i = 0; i < 5000; ++i) pts.Add(CPoint(i, -i));
  BeamPointArray copy(pts);
  pts.RemoveAll();
  ASSERT_EQ(copy.GetSize(), 5000);
  for (int i = 0; i < 5000; i += 97) EXPECT_EQ(copy[i], CPoint(i, -i));
}

}  // namespace
}  // namespace vorplex
