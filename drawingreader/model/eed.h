// Extended entity data: per application one byte stream in the item form
// of DWG files, and the cursor that walks it for the exports and fills it
// for the DXF reader.
#pragma once

#include <cstdint>

#include "drawingreader/model/common.h"

namespace tolvex {

class DrawingSession;
class EntityObject;
class MemoryPool;

struct EedBlock {
  EedBlock* next;
  uint8_t* bytes;
  uint32_t used;
  uint32_t capacity;
  int32_t dataSize;

  void Append(MemoryPool& pool, const uint8_t* data, uint32_t count);
};

class EedCursor {
 public:
  void Reset(EntityObject* entity);
  void Bind(EntityObject* entity);
  int32_t FirstApplication(DrawingSession& drawing, EedRecord* record);
  int32_t NextApplication(DrawingSession& drawing, EedRecord* record);
  int32_t FirstData(DrawingSession& drawing, EedRecord* record);
  int32_t NextData(DrawingSession& drawing, EedRecord* record);
  // Decodes the item at the position: 0, -442 or -445.
  int32_t ReadItem(DrawingSession& drawing, EedRecord* record);
  // Appends one item; 0, 1 (unknown application), -421 or -424.
  int32_t AddItem(DrawingSession& drawing, bool newApplication, const EedRecord* record);

  EedBlock* block = nullptr;
  uint32_t position = 0;
  EntityObject* entity = nullptr;

 private:
  bool CopyValue(EedRecord* record, void* destination, uint32_t size, uint32_t count);
};

}  // namespace tolvex
