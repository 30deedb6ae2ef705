// The data every entity object of a DWG R13+ drawing begins and ends with:
// extended data, graphics image, entity mode, colour, linetype scale and
// visibility; and after the class's data the common handle references
// (owner, reactors, extension dictionary, layer, linetype, next entity).
#pragma once

#include <cstdint>

#include "drawingreader/dwg13/bit_reader.h"
#include "drawingreader/dwg13/file_structure.h"
#include "drawingreader/model/pool.h"

namespace tolvex {
class EntityObject;
class MemoryPool;
struct EedBlock;
}  // namespace tolvex

namespace tolvex::dwg13 {

// The link flags of the entity being read.
enum : uint16_t {
  kOwnerPresent = 0x80,  // entity mode 0: an owner handle is present
  kLinetypeBit = 0x02,   // R13/R14: BYLAYER, no handle; R2000: first linetype-flag bit
  kNoLinks = 0x01,       // no previous and next entity handles
};

// The header's linetypes that entities refer to without a handle.
struct ReservedLinetypes {
  uint64_t bylayer = 0, byblock = 0, continuous = 0;
};

struct EntityFrame {
  EntityFrame(DwgObject& o, DwgRelease r, MemoryPool* p = nullptr)
      : object(o), release(r), pool(p) {}
  DwgObject& object;
  DwgRelease release;
  MemoryPool* pool;  // where extended data go; null passes them over
  int16_t type = 0;
  uint16_t commonFlags = 0;
  uint32_t plotStyleFlags = 0;
  uint32_t linetypeFlags = 0;  // R2000: the two linetype-flag bits
  int32_t reactorCount = 0;
  uint64_t handleBit = 0;
  HandleRef nextEntity;  // left as it was when the entity has no links
  BitReader& r() { return object.reader; }
};

// A T value copied into the frame's pool up to its first NUL; null for a
// null text or without a pool.
const char* ReadPoolText(EntityFrame& f);

// An array from the frame's pool; null for no elements or without a pool
// (the values are then read and dropped).
template <typename T>
T* NewPoolArray(EntityFrame& f, size_t n) {
  if (n == 0 || !f.pool) return nullptr;
  return f.pool->NewArray<T>(n);
}

// Size, type and (R13/R14) the own handle: the part the chain walk reads
// before it knows the class.  Returns the own handle of an R13/R14 object
// (0 for R2000, whose common data holds it).
uint64_t ReadEntityStart(EntityFrame& f);

// The extended data of an object: blocks of a BS size (-1 taken as 256),
// the application handle and the data bytes, each kept whole (the handle's
// first byte, its bytes and the data) in a block from the pool.  The list
// is hung from *head; without a pool the data are passed over.
void ReadExtendedData(BitReader& r, MemoryPool* pool, EedBlock** head);

// The common data; the entity's fields are filled where it is given.
void ReadCommonData(EntityFrame& f, EntityObject* entity);
// The common handle references; the cursor is first put on the first bit
// of the handle references.
void ReadCommonHandles(EntityFrame& f, EntityObject* entity, const ReservedLinetypes& linetypes,
                       MemoryPool* pool);

// The class data of the simple entities this reader knows: LINE, POINT,
// CIRCLE, ARC.  False for another class.
bool ReadSimpleEntityData(EntityFrame& f, EntityObject* entity);

// The next handle of an entity chain from a next-entity reference: codes 0
// and 6 step by one, 8 back by one, 10 and 12 by the value, 4 gives the
// value itself; any other code leaves the handle as it is.
uint64_t StepHandleByRef(uint64_t current, const HandleRef& ref);

}  // namespace tolvex::dwg13
