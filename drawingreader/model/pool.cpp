// The per-drawing allocator: its chunks and separate blocks, aligned
// allocation, string copies and freeing everything at close.
#include "drawingreader/model/pool.h"

#include <sys/mman.h>

#include <cstdlib>
#include <initializer_list>
#include <cstring>

#include "drawingreader/model/common.h"

namespace tolvex {

void FailOutOfMemory() { Fail("Out of memory"); }

namespace {
// Each block carries a link header; the usable area starts 16 bytes in so
// that it keeps malloc's alignment.
constexpr size_t kHeader = 16;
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
  void* raw = nullptr;
  if (posix_memalign(&raw, kHugePage, kSlabBytes) != 0 || !raw) FailOutOfMemory();
#ifdef MADV_HUGEPAGE
  madvise(raw, kSlabBytes, MADV_HUGEPAGE);
#endif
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
