// The chunk store of the document's small records.
#include "document/chunkstore.h"

#include <sys/mman.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <thread>

namespace vorplex {

namespace {

// Sanitizer builds take every cell from the heap (clang says so through
// __has_feature, gcc through __SANITIZE_ADDRESS__).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORPLEX_CHUNKS_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(VORPLEX_CHUNKS_SANITIZED)
constexpr bool kUseChunks = false;
#else
constexpr bool kUseChunks = true;
#endif

constexpr size_t kGrain = 8;
constexpr size_t kClasses = kChunkCellMax / kGrain + 1;
constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kChunkBytes = size_t{4} << 20;  // a whole number of slabs

// Once the store has grown past a few chunks, the chunks to come are asked
// of the kernel ahead by helper threads, so that the zeroing of fresh pages
// runs beside the work that fills them.  A helper never reads or writes the
// cells: the kernel's page tables are the only thing it changes, and a page
// no helper has reached yet is simply faulted in by the first write as
// before.  Several helpers share the queue, since clearing pages is slower
// than filling them.
constexpr int kChunksBeforeAhead = 4;
constexpr int kChunksAhead = 6;
constexpr int kHelpers = 3;

// The chunks are carved from one large reservation of address space, so
// that growing the store makes no mapping call: such a call waits for the
// helpers' page requests to finish, which would stall the work they serve.
// A chunk past the reservation (or every chunk, where the system refuses
// it) gets a mapping of its own.
constexpr size_t kReservationBytes = size_t{64} << 30;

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

// The helper's queue of chunks to populate.  Made once and never freed, so
// that a helper still waiting at exit never meets a destroyed lock.
struct Populator {
  std::mutex lock;
  std::condition_variable wake;
  char* queue[kChunksAhead + 1] = {};
  int count = 0;

  void Post(char* chunk) {
    {
      std::lock_guard<std::mutex> hold(lock);
      if (count == kChunksAhead + 1) return;  // the writes will fault it in
      queue[count++] = chunk;
    }
    wake.notify_one();
  }

  void Run() {
    for (;;) {
      char* chunk;
      {
        std::unique_lock<std::mutex> hold(lock);
        wake.wait(hold, [this] { return count > 0; });
        chunk = queue[0];
        for (int i = 1; i < count; ++i) queue[i - 1] = queue[i];
        --count;
      }
#ifdef MADV_POPULATE_WRITE
      ::madvise(chunk, kChunkBytes, MADV_POPULATE_WRITE);
#endif
    }
  }
};

// The helper, started with the first chunk mapped ahead; null when no
// thread could be started (the pages are then faulted in by their writes).
Populator* ThePopulator() {
  static Populator* populator = [] {
    auto* p = new Populator();
    int started = 0;
    for (int i = 0; i < kHelpers; ++i) {
      try {
        std::thread(&Populator::Run, p).detach();
        ++started;
      } catch (...) {
        break;
      }
    }
    if (started == 0) {
      delete p;
      return static_cast<Populator*>(nullptr);
    }
    return p;
  }();
  return populator;
}

struct Store {
  FreeCell* free[kClasses] = {};
  Slab slab[kClasses];
  char* next = nullptr;  // the slabs not handed out of the newest chunk
  char* end = nullptr;
  size_t inUse = 0;
  int chunks = 0;                 // chunks handed to the slabs so far
  char* ahead[kChunksAhead] = {};  // mapped, posted to the helper, in order
  int aheadCount = 0;
};

Store& TheStore() {
  static Store store;
  return store;
}

size_t ClassOf(size_t bytes) { return (bytes + kGrain - 1) / kGrain; }

// A new mapping of `bytes` on a huge-page boundary, advised for huge
// pages; null when the system refuses it.  The pages come zeroed from the
// kernel on first touch, so nothing is written here.
char* MapAligned(size_t bytes, int extraFlags) {
  const size_t span = bytes + kHugePage;
  void* m = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | extraFlags, -1, 0);
  if (m == MAP_FAILED) return nullptr;
  const auto base = reinterpret_cast<uintptr_t>(m);
  const uintptr_t aligned = (base + kHugePage - 1) & ~(kHugePage - 1);
  if (aligned > base) ::munmap(m, aligned - base);
  const uintptr_t tail = aligned + bytes;
  if (base + span > tail) ::munmap(reinterpret_cast<void*>(tail), base + span - tail);
#ifdef MADV_HUGEPAGE
  ::madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
#endif
  return reinterpret_cast<char*>(aligned);
}

// The reserved address space, taken at the first chunk: pages are only
// committed where they are touched (the reservation is not counted against
// the system's commit limit), and the kernel is told once that the whole
// range wants huge pages.
struct Reservation {
  char* next = nullptr;
  char* end = nullptr;
};

Reservation& TheReservation() {
  static Reservation r = [] {
    Reservation out;
    out.next = MapAligned(kReservationBytes, MAP_NORESERVE);
    if (out.next) out.end = out.next + kReservationBytes;
    return out;
  }();
  return r;
}

char* MapChunk() {
  Reservation& r = TheReservation();
  if (r.next && static_cast<size_t>(r.end - r.next) >= kChunkBytes) {
    char* chunk = r.next;
    r.next += kChunkBytes;
    return chunk;
  }
  char* own = MapAligned(kChunkBytes, 0);
  if (!own) throw std::bad_alloc();
  return own;
}

// The next chunk for the slabs: the oldest one mapped ahead, or a fresh
// one.  A growing store keeps kChunksAhead chunks mapped ahead of it.
void NewChunk(Store& s) {
  char* chunk;
  if (s.aheadCount > 0) {
    chunk = s.ahead[0];
    for (int i = 1; i < s.aheadCount; ++i) s.ahead[i - 1] = s.ahead[i];
    --s.aheadCount;
  } else {
    chunk = MapChunk();
  }
  ++s.chunks;
  if (s.chunks >= kChunksBeforeAhead) {
    if (Populator* populator = ThePopulator()) {
      while (s.aheadCount < kChunksAhead) {
        char* next = MapChunk();
        s.ahead[s.aheadCount++] = next;
        populator->Post(next);
      }
    }
  }
  s.next = chunk;
  s.end = chunk + kChunkBytes;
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
