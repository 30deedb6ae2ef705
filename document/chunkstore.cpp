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
constexpr size_t kChunkBytes = size_t{4} << 20;

struct FreeCell {
  FreeCell* next;
};

struct Store {
  FreeCell* free[kClasses] = {};
  char* next = nullptr;  // the unused rest of the newest chunk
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
  if (static_cast<size_t>(s.end - s.next) < size) {
    // The rest of the old chunk serves the smaller classes later.
    while (static_cast<size_t>(s.end - s.next) >= kGrain) {
      const size_t left = static_cast<size_t>(s.end - s.next);
      const size_t k = (left > kChunkCellMax ? kChunkCellMax : left) / kGrain;
      auto* cell = reinterpret_cast<FreeCell*>(s.next);
      cell->next = s.free[k];
      s.free[k] = cell;
      s.next += k * kGrain;
    }
    NewChunk(s);
  }
  void* p = s.next;
  s.next += size;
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
