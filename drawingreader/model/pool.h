// The per-drawing allocator.  Everything a drawing holds is carved from
// large chunks and freed in one go when the drawing is closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace tolvex {

[[noreturn]] void FailOutOfMemory();

class MemoryPool {
 public:
  static constexpr int32_t kChunkSize = 33171;
  static constexpr int32_t kLargest = 33170;  // from here a block of its own
  static constexpr int32_t kRetiredTail = 33169;

  MemoryPool();
  ~MemoryPool();
  MemoryPool(const MemoryPool&) = delete;
  MemoryPool& operator=(const MemoryPool&) = delete;

  // Byte-exact allocation (strings and byte data).  Throws ReadFailure
  // "Out of memory" when the system has none; a negative request is refused
  // the same way.
  uint8_t* Alloc(int32_t bytes);
  // The same rules for objects, doubles and pointers, with the piece and
  // its size aligned to 8 bytes.
  void* AllocAligned(size_t bytes);
  // A pool copy of a text with its NUL.
  char* CopyString(const char* text);
  char* CopyString(const char* text, size_t length);

  // Object heap: the object-map header and pages.
  void* AllocObjectHeap(size_t bytes);

  template <typename T, typename... Args>
  T* New(Args&&... args) {
    return new (AllocAligned(sizeof(T))) T(static_cast<Args&&>(args)...);
  }
  template <typename T>
  T* NewArray(size_t count);  // value-initialised, count checked

  // Inspection, for the pool's own checks.
  int32_t used() const { return used_; }
  int32_t spareSize() const { return spareSize_; }
  const uint8_t* spareBlock() const { return spare_; }
  const uint8_t* currentChunk() const { return chunk_; }

 private:
  struct Block {
    Block* next;
  };
  uint8_t* NewBlock(size_t bytes, Block** list);
  // A fresh chunk of kChunkSize bytes.  The first few come from the system
  // one by one; a large drawing's later chunks are cut from slabs of a few
  // MB on huge-page boundaries, advised for huge pages: a large drawing
  // then takes one page fault per 2 MB of objects instead of one per 4 KB.
  uint8_t* NewChunk();
  // A slab of kSlabBytes on a huge-page boundary, linked into list; its
  // first kHeader bytes hold the link.  Once a drawing has taken a few,
  // the next ones are allocated ahead and their pages faulted in by helper
  // threads, so that the kernel's zeroing of fresh memory runs beside the
  // reading that fills it.
  uint8_t* NewSlab(Block** list);
  static constexpr int32_t kSingleChunks = 8;
  static constexpr size_t kChunkStep = (static_cast<size_t>(kChunkSize) + 15) & ~static_cast<size_t>(15);
  static constexpr size_t kHugePage = size_t{2} << 20;
  static constexpr size_t kSlabBytes = size_t{4} << 20;
  static constexpr int32_t kSlabsBeforeAhead = 2;
  static constexpr int32_t kSlabsAhead = 4;

  Block* stringBlocks_ = nullptr;
  Block* objectBlocks_ = nullptr;
  uint8_t* spare_ = nullptr;
  uint8_t* chunk_ = nullptr;
  int32_t used_ = 0;
  int32_t spareSize_ = 0;
  uint8_t* slab_ = nullptr;
  size_t slabChunksLeft_ = 0;
  // The object heap's first pieces come from the system one by one, a
  // large drawing's later ones from slabs of their own.
  uint8_t* heapSlab_ = nullptr;
  size_t heapSlabLeft_ = 0;
  int32_t heapPieceCount_ = 0;
  int32_t chunkCount_ = 0;
  // Slabs allocated ahead, oldest first; not linked into a list until
  // they are handed out.
  void* ahead_[kSlabsAhead] = {};
  int32_t aheadCount_ = 0;
  int32_t slabCount_ = 0;
};

template <typename T>
T* MemoryPool::NewArray(size_t count) {
  if (count > (SIZE_MAX / 2) / sizeof(T)) FailOutOfMemory();
  T* p = static_cast<T*>(AllocAligned(count * sizeof(T)));
  for (size_t i = 0; i < count; ++i) new (p + i) T();
  return p;
}

}  // namespace tolvex
