// Shared internal definitions of the drawing-file reader library.
#pragma once

#include <cstddef>
#include <cstdint>

#include "drawingreader/tolvex.h"

namespace tolvex {

// A reader that cannot go on throws a ReadFailure with a constant text;
// DrawingSession::OpenDrawingFile catches it, keeps the text and reports
// -408.
struct ReadFailure {
  const char* text;
};

[[noreturn]] void Fail(const char* text);

inline uint64_t HandleValue(const DwgHandle& h) {
  return (static_cast<uint64_t>(h.high) << 32) | h.low;
}
inline DwgHandle MakeHandle(uint64_t v) {
  return DwgHandle{static_cast<uint32_t>(v), static_cast<uint32_t>(v >> 32)};
}
inline bool HandleIsZero(const DwgHandle& h) { return h.low == 0 && h.high == 0; }
inline bool SameHandle(const DwgHandle& a, const DwgHandle& b) {
  return a.low == b.low && a.high == b.high;
}

// The library heap: zero-filled memory for sessions and row arrays.
void* LibraryAlloc(size_t bytes);
void LibraryFree(void* p);

// Angles: DXF degrees to radians and back.
constexpr double kDegreesToRadians = 0.017453292519944444;
constexpr double kRadiansToDegrees = 57.29577951307855;

}  // namespace tolvex
