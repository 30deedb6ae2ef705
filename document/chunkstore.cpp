// The chunk store of the document's small records.
#include "document/chunkstore.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace vorplex {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUseChunks = false;
#else
constexpr bool kUseChunks = true;
#endif

constexpr size_t kGrain = 8;
constexpr size_t kClasses = kChunkCellMax / kGrain + 1;
constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kChunkBytes = size_t{4} << 20;  // a whole number of slabs

struct FreeCell {
  FreeCell* next;
};

// Each class carves its cells from slabs of its own, so that records of
// one kind made one after another lie side by side (a walk over the
// objects, or the freeing of a list's nodes, reads memory in order).
constexpr size_t kSlabBytes = size_t{64} << 10;

struct Slab {
  char* next = nullptr;
  char* end = nullptr;
};

struct Store {
  FreeCell* free[kClasses] = {};
  Slab slab[kClasses];
  char* next = nullptr;  // the slabs not handed out of the newest chunk
  char* end = nullptr;
  size_t inUse = 0;
};

Store& TheStore() {
  static Store store;
  return store;
}

size_t ClassOf(size_t bytes) { return (bytes + kGrain - 1) / kGrain; }

// A new chunk on a huge-page boundary; the pages come zeroed from the
// kernel on first touch, so nothing is written here.
void NewChunk(Store& s) {
  const size_t span = kChunkBytes + kHugePage;
  void* m = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) throw std::bad_alloc();
  const auto base = reinterpret_cast<uintptr_t>(m);
  const uintptr_t aligned = (base + kHugePage - 1) & ~(kHugePage - 1);
  if (aligned > base) ::munmap(m, aligned - base);
  const uintptr_t tail = aligned + kChunkBytes;
  if (base + span > tail) ::munmap(reinterpret_cast<void*>(tail), base + span - tail);
#ifdef MADV_HUGEPAGE
  ::madvise(reinterpret_cast<void*>(aligned), kChunkBytes, MADV_HUGEPAGE);
#endif
  s.next = reinterpret_cast<char*>(aligned);
  s.end = s.next + kChunkBytes;
}

}  // namespace

void* TakeChunkCell(size_t bytes) {
  if (!kUseChunks || bytes > kChunkCellMax) return ::operator new(bytes);
  if (bytes == 0) bytes = 1;
  Store& s = TheStore();
  const size_t c = ClassOf(bytes);
  const size_t size = c * kGrain;
  s.inUse += size;
  if (FreeCell* cell = s.free[c]) {
    s.free[c] = cell->next;
    return cell;
  }
  Slab& slab = s.slab[c];
  if (static_cast<size_t>(slab.end - slab.next) < size) {
    // The rest of the old slab serves the smaller classes later.
    while (static_cast<size_t>(slab.end - slab.next) >= kGrain) {
      const size_t k = static_cast<size_t>(slab.end - slab.next) / kGrain;
      auto* cell = reinterpret_cast<FreeCell*>(slab.next);
      cell->next = s.free[k];
      s.free[k] = cell;
      slab.next += k * kGrain;
    }
    if (s.next == s.end) NewChunk(s);
    slab.next = s.next;
    slab.end = s.next + kSlabBytes;
    s.next += kSlabBytes;
  }
  void* p = slab.next;
  slab.next += size;
  return p;
}

void GiveChunkCell(void* p, size_t bytes) {
  if (!p) return;
  if (!kUseChunks || bytes > kChunkCellMax) {
    ::operator delete(p);
    return;
  }
  if (bytes == 0) bytes = 1;
  Store& s = TheStore();
  const size_t c = ClassOf(bytes);
  s.inUse -= c * kGrain;
  auto* cell = static_cast<FreeCell*>(p);
  cell->next = s.free[c];
  s.free[c] = cell;
}

size_t ChunkCellBytesInUse() { return TheStore().inUse; }

}  // namespace vorplex
