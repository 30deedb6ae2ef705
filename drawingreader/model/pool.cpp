// The per-drawing allocator: its chunks and separate blocks, aligned
// allocation, string copies and freeing everything at close.
#include "drawingreader/model/pool.h"

#include <sys/mman.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <thread>

#include "drawingreader/model/common.h"

namespace tolvex {

void FailOutOfMemory() { Fail("Out of memory"); }

namespace {
// Each block carries a link header; the usable area starts 16 bytes in so
// that it keeps malloc's alignment.
constexpr size_t kHeader = 16;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOLVEX_POOL_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(TOLVEX_POOL_SANITIZED) || !defined(MADV_POPULATE_WRITE)
constexpr bool kPrepareAhead = false;
#else
constexpr bool kPrepareAhead = true;
#endif

// The helpers that fault in the pages of slabs allocated ahead.  A helper
// only asks the kernel to map the pages writable: it never reads or writes
// them, so a slab is handed out at once, whether or not a helper has
// reached it.  A pool that closes withdraws what it posted first, so no
// helper touches memory that has been freed.  Made once and never
// destroyed: a helper still waiting at exit never meets a destroyed lock.
class SlabPreparer {
 public:
  static constexpr int kHelpers = 2;
  static constexpr int kQueue = 16;

  // Null when no helper thread could be started.
  static SlabPreparer* Get() {
    static SlabPreparer* preparer = [] {
      auto* p = new SlabPreparer();
      int started = 0;
      for (int i = 0; i < kHelpers; ++i) {
        try {
          std::thread(&SlabPreparer::Run, p, i).detach();
          ++started;
        } catch (...) {
          break;
        }
      }
      if (started == 0) {
        delete p;
        return static_cast<SlabPreparer*>(nullptr);
      }
      return p;
    }();
    return preparer;
  }

  void Post(const void* owner, void* slab, size_t bytes) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (count_ == kQueue) return;  // its writes will fault the pages in
      queue_[count_++] = Item{owner, slab, bytes};
    }
    wake_.notify_one();
  }

  // Takes the owner's slabs off the queue and waits until no helper works
  // on one of them.
  void Withdraw(const void* owner) {
    std::unique_lock<std::mutex> hold(lock_);
    int kept = 0;
    for (int i = 0; i < count_; ++i)
      if (queue_[i].owner != owner) queue_[kept++] = queue_[i];
    count_ = kept;
    done_.wait(hold, [&] {
      for (const void* busy : busy_)
        if (busy == owner) return false;
      return true;
    });
  }

 private:
  struct Item {
    const void* owner;
    void* slab;
    size_t bytes;
  };

  void Run(int helper) {
    for (;;) {
      Item item;
      {
        std::unique_lock<std::mutex> hold(lock_);
        wake_.wait(hold, [this] { return count_ > 0; });
        item = queue_[0];
        for (int i = 1; i < count_; ++i) queue_[i - 1] = queue_[i];
        --count_;
        busy_[helper] = item.owner;
      }
#ifdef MADV_POPULATE_WRITE
      ::madvise(item.slab, item.bytes, MADV_POPULATE_WRITE);
#endif
      {
        std::lock_guard<std::mutex> hold(lock_);
        busy_[helper] = nullptr;
      }
      done_.notify_all();
    }
  }

  std::mutex lock_;
  std::condition_variable wake_;
  std::condition_variable done_;
  Item queue_[kQueue] = {};
  int count_ = 0;
  const void* busy_[kHelpers] = {};
};

// A slab from malloc on a huge-page boundary, advised for huge pages; null
// when the system has no memory for it.
void* AllocSlab(size_t bytes, size_t alignment) {
  void* raw = nullptr;
  if (posix_memalign(&raw, alignment, bytes) != 0) return nullptr;
#ifdef MADV_HUGEPAGE
  if (raw) madvise(raw, bytes, MADV_HUGEPAGE);
#endif
  return raw;
}
}  // namespace

uint8_t* MemoryPool::NewBlock(size_t bytes, Block** list) {
  if (bytes > SIZE_MAX - kHeader) FailOutOfMemory();
  auto* raw = static_cast<uint8_t*>(std::malloc(bytes + kHeader));
  if (!raw) FailOutOfMemory();
  auto* b = reinterpret_cast<Block*>(raw);
  b->next = *list;
  *list = b;
  return raw + kHeader;
}

// The slab comes from malloc, so that the leak checker still sees what
// the drawing's objects point to; its pages are left untouched until the
// objects are built in them.
uint8_t* MemoryPool::NewSlab(Block** list) {
  void* raw;
  if (aheadCount_ > 0) {
    raw = ahead_[0];
    for (int32_t i = 1; i < aheadCount_; ++i) ahead_[i - 1] = ahead_[i];
    ahead_[--aheadCount_] = nullptr;
  } else {
    raw = AllocSlab(kSlabBytes, kHugePage);
    if (!raw) FailOutOfMemory();
  }
  ++slabCount_;
  if (kPrepareAhead && slabCount_ >= kSlabsBeforeAhead) {
    if (SlabPreparer* preparer = SlabPreparer::Get()) {
      while (aheadCount_ < kSlabsAhead) {
        void* next = AllocSlab(kSlabBytes, kHugePage);
        if (!next) break;  // not needed yet: a later request reports it
        ahead_[aheadCount_++] = next;
        preparer->Post(this, next, kSlabBytes);
      }
    }
  }
  auto* b = static_cast<Block*>(raw);
  b->next = *list;
  *list = b;
  return static_cast<uint8_t*>(raw) + kHeader;
}

uint8_t* MemoryPool::NewChunk() {
  if (chunkCount_ < kSingleChunks) {
    ++chunkCount_;
    return NewBlock(kChunkSize, &stringBlocks_);
  }
  if (slabChunksLeft_ == 0) {
    slab_ = NewSlab(&stringBlocks_);
    slabChunksLeft_ = (kSlabBytes - kHeader) / kChunkStep;
  }
  uint8_t* chunk = slab_;
  slab_ += kChunkStep;
  --slabChunksLeft_;
  return chunk;
}

MemoryPool::MemoryPool() {
  // The first chunk is taken lazily-free: a failure here cannot be
  // reported by a constructor, so it is taken on the first request.
}

MemoryPool::~MemoryPool() {
  // What this pool posted is withdrawn before anything is freed: a slab
  // already handed out may still be on the helpers' queue.
  if (kPrepareAhead && slabCount_ >= kSlabsBeforeAhead) {
    if (SlabPreparer* preparer = SlabPreparer::Get()) preparer->Withdraw(this);
  }
  for (int32_t i = 0; i < aheadCount_; ++i) std::free(ahead_[i]);
  for (Block* lists : {stringBlocks_, objectBlocks_}) {
    while (lists) {
      Block* next = lists->next;
      std::free(lists);
      lists = next;
    }
  }
}

uint8_t* MemoryPool::Alloc(int32_t bytes) {
  if (bytes < 0) FailOutOfMemory();
  if (!chunk_) {
    chunk_ = NewChunk();
    used_ = 0;
  }
  if (bytes >= kLargest) return NewBlock(static_cast<size_t>(bytes), &stringBlocks_);
  if (bytes < spareSize_) {
    spareSize_ -= bytes;
    return spare_ + spareSize_;
  }
  if (used_ + bytes > kLargest) {
    if (used_ < kLargest && spareSize_ < kRetiredTail - used_) {
      spare_ = chunk_ + used_;
      spareSize_ = kRetiredTail - used_;
    }
    chunk_ = NewChunk();
    used_ = 0;
  }
  uint8_t* p = chunk_ + used_;
  used_ += bytes;
  return p;
}

void* MemoryPool::AllocAligned(size_t request) {
  if (request > static_cast<size_t>(INT32_MAX) - 8) FailOutOfMemory();
  int32_t bytes = static_cast<int32_t>((request + 7) & ~static_cast<size_t>(7));
  if (bytes == 0) bytes = 8;
  if (!chunk_) {
    chunk_ = NewChunk();
    used_ = 0;
  }
  if (bytes >= kLargest) return NewBlock(static_cast<size_t>(bytes), &stringBlocks_);
  if (spare_ && bytes < spareSize_) {
    uintptr_t top = reinterpret_cast<uintptr_t>(spare_) + static_cast<uintptr_t>(spareSize_ - bytes);
    top &= ~static_cast<uintptr_t>(7);
    if (top >= reinterpret_cast<uintptr_t>(spare_)) {
      spareSize_ = static_cast<int32_t>(top - reinterpret_cast<uintptr_t>(spare_));
      return reinterpret_cast<void*>(top);
    }
  }
  int32_t at = (used_ + 7) & ~7;
  if (at + bytes > kLargest) {
    if (used_ < kLargest && spareSize_ < kRetiredTail - used_) {
      spare_ = chunk_ + used_;
      spareSize_ = kRetiredTail - used_;
    }
    chunk_ = NewChunk();
    at = 0;
  }
  used_ = at + bytes;
  return chunk_ + at;
}

char* MemoryPool::CopyString(const char* text) {
  return CopyString(text ? text : "", text ? std::strlen(text) : 0);
}

char* MemoryPool::CopyString(const char* text, size_t length) {
  if (length >= static_cast<size_t>(INT32_MAX)) FailOutOfMemory();
  auto* p = reinterpret_cast<char*>(Alloc(static_cast<int32_t>(length + 1)));
  if (length) std::memcpy(p, text, length);
  p[length] = '\0';
  return p;
}

void* MemoryPool::AllocObjectHeap(size_t bytes) {
  // Pieces of up to a sixteenth of a slab share slabs; larger ones get a
  // block of their own.
  constexpr size_t kShared = kSlabBytes / 16;
  if (bytes > kShared || heapPieceCount_ < kSingleChunks) {
    ++heapPieceCount_;
    return NewBlock(bytes, &objectBlocks_);
  }
  const size_t step = (bytes + 15) & ~static_cast<size_t>(15);
  if (step > heapSlabLeft_) {
    heapSlab_ = NewSlab(&objectBlocks_);
    heapSlabLeft_ = kSlabBytes - kHeader;
  }
  uint8_t* p = heapSlab_;
  heapSlab_ += step;
  heapSlabLeft_ -= step;
  return p;
}

}  // namespace tolvex
