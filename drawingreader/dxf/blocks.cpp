// The BLOCKS section: each BLOCK header, its entities and its ENDBLK.
#include <cstring>

#include "drawingreader/dxf/dxf.h"
#include "drawingreader/model/entity.h"
#include "drawingreader/model/session.h"

namespace tolvex {

BlockRecordObject* BlockList::AddBlockRecordByName(DrawingSession& d, const char* name) {
  BlockRecordObject* record = AddBlockRecord(d);
  record->name = d.pool->CopyString(name);
  record->flags = 0;
  record->handle = d.AllocateHandle();
  record->originKind = 2;
  d.EnsureBlockEnds(record);
  if (std::strcmp(record->name, "*Paper_Space0") == 0) record->name = d.pool->CopyString("*Paper_Space");
  return record;
}

// Reads the BLOCK's groups and ties it to its block record; 0 with the
// record, or -1 when no record can be found.
int16_t ReadDxfBlockHeader(DrawingSession& d, BlockEntity* block, BlockRecordObject** out) {
  DrawingStream& s = d.stream;
  block->xrefPath = nullptr;
  BlockRecordObject* record = nullptr;
  for (;;) {
    const int16_t code = s.ReadDxfGroupCode();
    if (code <= 0) {
      if (code < 0 || !record) return -1;
      record->blockEntity = block;
      if (HandleIsZero(block->handle)) block->handle = d.AllocateHandle();
      record->blockHandle = block->handle;
      *out = record;
      return 0;
    }
    if (block->ReadDxfCommonGroup(d, code)) continue;
    switch (code) {
      case 2: {
        char* name = s.ReadDxfString();
        UpperCaseInPlace(name);
        block->name = name;
        record = d.blockList.FindByName(name);
        // Drawings without a block-record table (R12, or files that leave
        // it out) get the record here.
        if (!record) {
          record = d.blockList.AddBlockRecord(d);
          record->name = d.pool->CopyString(name);
          record->flags = 0;
          record->handle = d.AllocateHandle();
          record->originKind = 2;
        }
        if (d.dxfVersion == 12 || d.assignNewHandles) block->handle = d.AllocateHandle();
        if (!record->name) record->name = d.pool->CopyString(name);
        break;
      }
      case 1:
        if (!record) return -1;
        block->xrefPath = s.ReadDxfString();
        record->xrefPath = block->xrefPath;
        break;
      case 10:
      case 20:
      case 30: {
        if (!record) return -1;
        const double v = s.ReadDxfDouble();
        const int k = code / 10 - 1;
        block->basePoint[k] = v;
        record->basePoint[k] = v;
        break;
      }
      case 70: {
        if (!record) return -1;
        const auto flags = static_cast<int8_t>(s.ReadDxfInt16());
        block->blockFlags = flags;
        record->flags = flags;
        if (flags & (4 | 8 | 16 | 32)) record->xrefMark = 1;
        break;
      }
      default:
        s.SkipDxfValue(code);
        break;
    }
  }
}

int16_t DrawingSession::ReadDxfBlocks() {
  stream.ReadDxfGroupCode();
  const char* value = stream.ReadDxfValueText();
  // The spaces get their records here when no block-record table gave
  // them.
  if (dxfVersion == 12 || HandleIsZero(blockList.modelSpace.handle)) CreateDefaultBlocks();
  while (value && CompareNoCase(value, "EndSec") != 0) {
    if (CompareNoCase(value, "Block") != 0) return -1;
    auto* block = pool->New<BlockEntity>();
    block->layer = defaultLayerHandle;
    eedCursor.Reset(block);
    BlockRecordObject* record = nullptr;
    if (ReadDxfBlockHeader(*this, block, &record) < 0 || !record) return -1;
    block->entityMode = record == &blockList.modelSpace ? 2 : record == &blockList.paperSpace ? 1 : 0;
    const int16_t code = ReadDxfEntityList(record, nullptr);
    if (code < 0) return -1;
    // The entity list ends after ENDBLK with the code of the next group 0
    // (or after ENDSEC with the code that follows it).
    value = code == 0 ? stream.ReadDxfValueText() : nullptr;
    if (code != 0) return code;
    CheckUserBreak();
  }
  if (!value) return -1;
  return stream.ReadDxfGroupCode();
}

}  // namespace tolvex
