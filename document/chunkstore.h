// Storage for the small records a document holds by the million (objects,
// their vertex runs and point blocks, list nodes): cells of a size class,
// carved from large chunks that are taken from the system once, never
// zero-filled by the program and advised for huge pages where the kernel
// offers them.  A freed cell goes to the free list of its class and serves
// the next request of that class.  The program runs on one thread; a
// growing store has helper threads ask the kernel for the pages of the
// chunks it will hand out next, and they touch no cell.
//
// Sanitizer builds take every cell from the plain heap, so that each keeps
// its own overrun and use-after-free checks.
#pragma once

#include <cstddef>

namespace vorplex {

// Requests of up to this many bytes come from the chunks; larger ones from
// the heap.
constexpr size_t kChunkCellMax = 2048;

// A cell of at least `bytes` bytes (8-byte aligned); throws std::bad_alloc.
void* TakeChunkCell(size_t bytes);
// Gives back a cell taken with the same byte count; null does nothing.
void GiveChunkCell(void* p, size_t bytes);

// Bytes of the chunks handed out as cells and not given back, whole cells
// counted; 0 in sanitizer builds (the heap holds everything there).
size_t ChunkCellBytesInUse();

}  // namespace vorplex
