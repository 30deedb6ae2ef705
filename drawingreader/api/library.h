// Internal services of the exported interface.
#pragma once

#include <cstdint>

#include "drawingreader/model/common.h"

namespace tolvex {

class DrawingSession;

constexpr int32_t kSlotCount = 100;

// The text of a result code (taken as 16 bits); "Unknown error code" when
// it has none.
const char* ErrorText(int32_t code);
// strncpy into a caller's buffer; -1 for a null buffer or a length (taken
// as 16 bits) below 1.
int32_t CopyText(const char* text, char* buffer, int32_t length);
// The drawing of a valid slot, made current; null with -422 stored.
DrawingSession* UseSlot(int32_t slot);
// Stores a result code: 0 for 0, else -1.
int32_t StoreResult(int32_t code);
// Number of drawings now open.
int32_t OpenSlotCount();

}  // namespace tolvex
