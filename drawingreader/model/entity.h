// The entity object model: every graphic entity is one object of a class
// derived from EntityObject, allocated from the drawing's pool and chained
// into its block.
#pragma once

#include <cstdint>

#include "drawingreader/model/common.h"

namespace tolvex {

class DrawingSession;
struct EedBlock;

class EntityObject {
 public:
  EntityObject() = default;
  virtual ~EntityObject() = default;
  virtual int16_t TypeCode() const { return 31; }

  DwgHandle owner{};
  DwgHandle handle{};
  DwgHandle linetype{};
  DwgHandle layer{};
  double linetypeScale = 1.0;
  int32_t objectSize = 0;
  double elevation = 0.0;
  EedBlock* eed = nullptr;
  int16_t invisible = 0;
  int16_t reactorCount = 0;
  int32_t paperSpace = 0;
  // 0 owned by a block, 1 paper space, 2 model space; the readers set it
  // from the destination block.
  int16_t entityMode = 0;
  DwgHandle* reactors = nullptr;
  int16_t displayFlags = 16;
  uint8_t graphicsFlag = 0;
  int16_t lineweight = -1;
  int16_t lineweightIndex = 29;
  DwgHandle reactorHandle{};
  int16_t colour = -1;
  double thickness = 0.0;
  EntityObject* next = nullptr;
  double extrusion[3] = {0.0, 0.0, 1.0};
};

class BlockEntity : public EntityObject {
 public:
  const char* name = nullptr;
  const char* xrefPath = nullptr;
  int16_t blockFlags = 0;
  double basePoint[3] = {};
};

class EndblkEntity : public EntityObject {};

class SeqendEntity : public EntityObject {};

}  // namespace tolvex
