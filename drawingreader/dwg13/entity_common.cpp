// The extended data, the common data and the common handles of entity
// objects, the simple entities read from them alone, and handle steps.
#include "drawingreader/dwg13/entity_common.h"

#include <cstring>
#include <string>

#include "drawingreader/model/common.h"
#include "drawingreader/model/eed.h"
#include "drawingreader/model/entity.h"
#include "drawingreader/model/lineweight.h"
#include "drawingreader/model/pool.h"

namespace tolvex::dwg13 {

namespace {
// Reads from the bit stream what entity objects share, and the class data of four simple kinds.
// ReadEntityStart puts the cursor after the size prefix and sets the frame's type, ReadCommonData
// goes on from there, the class data follow, and ReadCommonHandles comes last. The EntityFrame
// carries the state between them: the flag bits, reactor count and handle position found by the
// common data decide which handles the last step reads and where. Another order of calls would
// misread the object.
constexpr int16_t kArc = 17, kCircle = 18, kLine = 19, kPoint = 27;
}

// The blocks are chained in file order through last, and *head is written only when a first block
// is stored, so it keeps its value for an object without extended data.
void ReadExtendedData(BitReader& r, MemoryPool* pool, EedBlock** head) {
  EedBlock* last = nullptr;
  // Each block consumes at least its size and handle byte, so the loop ends
  // with the data.
  while (!r.failed()) {
    int32_t size = r.ReadBitShort();
    if (size == -1) size = 256;
    if (size <= 0) break;
    const uint8_t first = r.ReadRawChar();
    const uint32_t count = first & 0x0F;
    // The block: the handle's first byte, its count bytes and the data.
    const uint64_t length = 1 + uint64_t(count) + uint64_t(size);
    // The first byte is already consumed, so length - 1 bytes must remain. With a first byte of
    // 0x52 and a size of 10, count is 2, length is 13 and 96 bits are needed. The test comes
    // before the allocation, so a false size reserves nothing.
    if ((length - 1) * 8 > r.BitsLeft()) {
      r.Fail();
      break;
    }
    if (!pool || !head) {
      r.AdvanceBits(length - 1, 0);
      continue;
    }
    auto* block = pool->New<EedBlock>();
    block->next = nullptr;
    block->bytes = pool->Alloc(int32_t(length + 1));
    block->bytes[0] = first;
    for (uint64_t i = 1; i < length; ++i) block->bytes[i] = r.ReadRawChar();
    block->bytes[length] = 0;
    block->used = uint32_t(length);
    block->capacity = uint32_t(length + 1);
    block->dataSize = size;
    if (last) {
      last->next = block;
    } else {
      *head = block;
    }
    last = block;
  }
}

uint64_t ReadEntityStart(EntityFrame& f) {
  BitReader& r = f.r();
  const uint64_t start = uint64_t(f.object.prefixWidth) * 8;
  r.SeekBit(start);
  f.type = r.ReadBitShort();
  if (f.release == DwgRelease::kR2000) return 0;
  return r.ReadHandle();
}

void ReadCommonData(EntityFrame& f, EntityObject* e) {
  BitReader& r = f.r();
  const uint64_t start = uint64_t(f.object.prefixWidth) * 8;
  EntityObject scratch;
  // Without an entity the values land in a scratch object, yet the frame is still filled, so the
  // handles can be read all the same.
  EntityObject& x = e ? *e : scratch;
  if (f.release == DwgRelease::kR2000) {
    const uint32_t bits = r.ReadRawLong();
    x.objectSize = int32_t(bits);
    // The stored size counts bits from the end of the prefix: a prefix of 2 bytes and a size of
    // 400 put the handles at bit 416. R13/R14 store it later, after the graphics.
    f.handleBit = start + bits;
    x.handle = MakeHandle(r.ReadHandle());
  }
  ReadExtendedData(r, e ? f.pool : nullptr, &x.eed);
  const uint32_t graphics = r.ReadBit();
  x.graphicsFlag = uint8_t(graphics);
  if (graphics) {
    const uint32_t n = r.ReadRawLong();
    r.AdvanceBits(n, 0);
  }
  if (f.release != DwgRelease::kR2000) {
    const uint32_t bits = r.ReadRawLong();
    x.objectSize = int32_t(bits);
    f.handleBit = start + bits;
  }
  const uint32_t mode = r.ReadBits(2);
  x.entityMode = int16_t(mode);
  f.commonFlags = mode == 0 ? kOwnerPresent : 0;
  const int16_t reactors = r.ReadBitShort();
  x.reactorCount = reactors > 0 ? reactors : 0;
  f.reactorCount = x.reactorCount;
  if (f.release != DwgRelease::kR2000) {
    f.commonFlags = uint16_t(f.commonFlags | r.ReadBits(2));
    x.colour = r.ReadBitShort();
    x.linetypeScale = r.ReadBitDouble();
    x.invisible = r.ReadBitShort();
    return;
  }
  f.commonFlags = uint16_t(f.commonFlags | r.ReadBit());
  x.colour = r.ReadBitShort();
  x.linetypeScale = r.ReadBitDouble();
  f.commonFlags = uint16_t(f.commonFlags | (r.ReadBit() << 1));
  const uint32_t three = r.ReadBits(3);
  // With kLinetypeBit set and three equal to 5, plotStyleFlags is 1, linetypeFlags is 3 (a handle
  // is stored) and displayFlags starts as 160; its low three bits are filled further down.
  f.plotStyleFlags = three & 3;
  x.displayFlags = int16_t(three << 5);
  f.linetypeFlags = ((f.commonFlags & kLinetypeBit) ? 2u : 0u) | ((three >> 2) & 1u);
  x.invisible = r.ReadBitShort();
  x.displayFlags = int16_t(x.displayFlags | r.ReadBits(3));
  x.lineweightIndex = int16_t(r.ReadBits(5));
  x.lineweight = LineweightFromIndex(x.lineweightIndex);
}

void ReadCommonHandles(EntityFrame& f, EntityObject* e, const ReservedLinetypes& lt,
                       MemoryPool* pool) {
  BitReader& r = f.r();
  EntityObject scratch;
  EntityObject& x = e ? *e : scratch;
  // Seeking makes the handles independent of how much class data was consumed. A position before
  // the data or past the bit limit is ignored, and reading goes on from the cursor.
  if (f.handleBit >= uint64_t(f.object.prefixWidth) * 8 && f.handleBit <= r.BitLimit()) {
    r.SeekBit(f.handleBit);
  }
  if (f.commonFlags & kOwnerPresent) r.SkipHandle();
  if (f.reactorCount > 0) {
    // Every handle takes at least one byte.
    const uint64_t n = uint64_t(f.reactorCount);
    // With 80 bits left, a count of 11 fails here before an array is allocated, and both counts
    // are cleared.
    if (n > r.BitsLeft() / 8) {
      r.Fail();
      x.reactorCount = 0;
      f.reactorCount = 0;
    } else if (pool && e) {
      x.reactors = pool->NewArray<DwgHandle>(size_t(n));
      for (uint64_t i = 0; i < n; ++i) x.reactors[i] = MakeHandle(r.ReadHandle());
    } else {
      for (uint64_t i = 0; i < n; ++i) r.SkipHandle();
    }
  }
  r.SkipHandle();  // extension dictionary
  // R2000 stores the links before the layer, R13/R14 after the linetype, hence one lambda called
  // at two places. A failed read leaves nextEntity unchanged.
  auto links = [&]() {
    if (f.commonFlags & kNoLinks) return;
    r.SkipHandle();  // previous entity
    HandleRef next = r.ReadHandleRef();
    if (!r.failed()) f.nextEntity = next;
  };
  if (f.release != DwgRelease::kR2000) {
    x.layer = MakeHandle(r.ReadHandle());
    x.linetype = (f.commonFlags & kLinetypeBit) ? MakeHandle(lt.bylayer) : MakeHandle(r.ReadHandle());
    links();
    return;
  }
  links();
  x.layer = MakeHandle(r.ReadHandle());
  switch (f.linetypeFlags) {
    case 0: x.linetype = MakeHandle(lt.bylayer); break;
    case 1: x.linetype = MakeHandle(lt.byblock); break;
    case 2: x.linetype = MakeHandle(lt.continuous); break;
    default: x.linetype = MakeHandle(r.ReadHandle()); break;
  }
  // A plot style given by handle follows the linetype.
  if (f.plotStyleFlags == 3) r.SkipHandle();
}

bool ReadSimpleEntityData(EntityFrame& f, EntityObject* e) {
  BitReader& r = f.r();
  switch (f.type) {
    case kLine: {
      auto* line = static_cast<LineEntity*>(e);
      if (f.release != DwgRelease::kR2000) {
        r.Read3BitDouble(line->start);
        r.Read3BitDouble(line->end);
        line->thickness = r.ReadBitDouble();
        r.Read3BitDouble(line->extrusion);
        return true;
      }
      const uint32_t zZero = r.ReadBit();
      line->start[0] = r.ReadRawDouble();
      // Each end value defaults to the start value of its axis, so the start must be read first.
      // When zZero is set, neither z is in the stream and both keep what the entity held.
      line->end[0] = r.ReadBitDoubleWithDefault(line->start[0]);
      line->start[1] = r.ReadRawDouble();
      line->end[1] = r.ReadBitDoubleWithDefault(line->start[1]);
      if (!zZero) {
        line->start[2] = r.ReadRawDouble();
        line->end[2] = r.ReadBitDoubleWithDefault(line->start[2]);
      }
      line->thickness = r.ReadThickness(DwgRelease::kR2000);
      r.ReadExtrusion(DwgRelease::kR2000, line->extrusion);
      return true;
    }
    case kPoint: {
      auto* p = static_cast<PointEntity*>(e);
      r.Read3BitDouble(p->point);
      p->thickness = r.ReadThickness(f.release);
      r.ReadExtrusion(f.release, p->extrusion);
      p->xAxisAngle = r.ReadBitDouble();
      return true;
    }
    case kCircle: {
      auto* c = static_cast<CircleEntity*>(e);
      r.Read3BitDouble(c->centre);
      c->radius = r.ReadBitDouble();
      c->thickness = r.ReadThickness(f.release);
      r.ReadExtrusion(f.release, c->extrusion);
      return true;
    }
    case kArc: {
      auto* a = static_cast<ArcEntity*>(e);
      r.Read3BitDouble(a->centre);
      a->radius = r.ReadBitDouble();
      a->thickness = r.ReadThickness(f.release);
      r.ReadExtrusion(f.release, a->extrusion);
      a->startAngle = r.ReadBitDouble();
      a->endAngle = r.ReadBitDouble();
      return true;
    }
    default: return false;
  }
}

// From 0x50, code 10 with value 3 gives 0x53 and code 12 gives 0x4D. The arithmetic is unsigned,
// so a step back past zero wraps to a very large handle.
uint64_t StepHandleByRef(uint64_t current, const HandleRef& ref) {
  switch (ref.code) {
    case 0:
    case 6: return current + 1;
    case 4: return ref.handle;
    case 8: return current - 1;
    case 10: return current + ref.handle;
    case 12: return current - ref.handle;
    default: return current;
  }
}

const char* ReadPoolText(EntityFrame& f) {
  std::string s;
  // The text is read before the pool is tested, so the cursor moves past it even when nothing is
  // kept.
  if (!f.r().ReadText(s) || !f.pool) return nullptr;
  const size_t n = ::strnlen(s.c_str(), s.size());
  return f.pool->CopyString(s.c_str(), n);
}

}  // namespace tolvex::dwg13
