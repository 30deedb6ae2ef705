// The DXF reader's frame: the section loop, the defaults for sections a
// file lacks, and the entity loop.
#include "drawingreader/dxf/dxf.h"
#include "drawingreader/model/entity.h"
#include "drawingreader/model/session.h"

namespace tolvex {

namespace {
// Bits combined in dxfSectionsSeen. A bit is also set when defaults stand in for a section, so
// that the defaults are made once. The classes bit is recorded but is not among those
// FinishDxfSections requires.
enum : int16_t {
  kSeenHeader = 1,
  kSeenClasses = 2,
  kSeenTables = 4,
  kSeenBlocks = 8,
  kSeenEntities = 16,
  kSeenObjects = 32,
};
}  // namespace

// Runs through the file and hands each named section to its reader, which returns the first group
// code after the section. Before tables, blocks and entities, defaults are created for earlier
// sections that have not been seen. The result is that of FinishDxfSections once EOF is found, or
// 0 if the data or a value text runs out before it.
int DrawingSession::ReadDxfSections() {
  dxfSectionsSeen = 0;
  bool afterSection = false;  // the group before was 0 "SECTION"
  int16_t code = stream.ReadDxfGroupCode();
  // Every group consumes at least one byte, so the loop ends with the data.
  while (code != -1) {
    if (stream.SkipBinaryValue(code) == 0) {
      // A binary value between "SECTION" and the group 2 breaks the pair, so what follows is no
      // longer taken as a section name.
      afterSection = false;
      code = stream.ReadDxfGroupCode();
      continue;
    }
    const char* value = stream.ReadDxfValueText();
    if (!value) return 0;
    // Keywords count only where the format puts them: "EOF" and "SECTION"
    // as group 0, the section name as the group 2 right after it.
    if (code == 0 && CompareNoCase(value, "EOF") == 0) {
      // The current multiline style is looked up at the end of the file because the styles come
      // from the OBJECTS section, long after the header that names the current one. An unknown
      // name gives a zero handle.
      const TableRecordObject* ml = mlineStyles.FindRecord(header.cmlstyleName);
      header.cmlstyle = defaultMlineStyleHandle = ml ? ml->handle : DwgHandle{};
      vpEntityHeaders.handle = header.vpEntityHeaderTableHandle = AllocateHandle();
      return FinishDxfSections();
    }
    // Uses the flag left by the previous group, so it must be computed before the next line
    // updates it. For 0 "SECTION", 2 "HEADER" the first group sets afterSection; the second finds
    // it set, becomes named, and clears it.
    const bool named = afterSection && code == 2;
    afterSection = code == 0 && CompareNoCase(value, "SECTION") == 0;
    if (!named) {
      code = stream.ReadDxfGroupCode();
      continue;
    }
    if (CompareNoCase(value, "Header") == 0) {
      code = ReadDxfHeader();
      dxfSectionsSeen |= kSeenHeader;
    } else if (CompareNoCase(value, "CLASSES") == 0) {
      code = ReadDxfClasses();
      dxfSectionsSeen |= kSeenClasses;
    } else if (CompareNoCase(value, "Tables") == 0) {
      EnsureDxfSectionsBefore(2);
      code = ReadDxfTables();
      dxfSectionsSeen |= kSeenTables;
      ResolveDxfCurrentNames();
    } else if (CompareNoCase(value, "Blocks") == 0) {
      EnsureDxfSectionsBefore(3);
      code = ReadDxfBlocks();
      dxfSectionsSeen |= kSeenBlocks;
    } else if (CompareNoCase(value, "Entities") == 0) {
      // Consumes the group 0 in front of the first entity name, because ReadDxfEntityList begins
      // as if that code had just been read.
      stream.ReadDxfGroupCode();
      EnsureDxfSectionsBefore(4);
      code = ReadDxfEntityList(&blockList.modelSpace, &blockList.paperSpace);
      dxfSectionsSeen |= kSeenEntities;
    } else if (CompareNoCase(value, "OBJECTS") == 0) {
      code = ReadDxfObjects();
      dxfSectionsSeen |= kSeenObjects;
    } else {
      // The groups of an unknown section are then walked by this same loop until the next
      // "SECTION" pair or EOF.
      code = stream.ReadDxfGroupCode();
    }
  }
  return 0;
}

// The kind is 2 before tables, 3 before blocks and 4 before entities. A file that holds nothing
// but ENTITIES comes here with 4 and gets new handles, default tables and default blocks, in that
// order.
void DrawingSession::EnsureDxfSectionsBefore(int kind) {
  if (!(dxfSectionsSeen & kSeenHeader)) {
    dxfSectionsSeen |= kSeenHeader;
    // Without a header the handles in the file are not kept: ReadDxfEntityList then allocates one
    // for every entity and block end.
    assignNewHandles = 1;
  }
  if (kind >= 3 && !(dxfSectionsSeen & kSeenTables)) {
    CreateDefaultTables();
    AssignCurrentTableEntries();
    dxfSectionsSeen |= kSeenTables;
  }
  if (kind == 4 && !(dxfSectionsSeen & kSeenBlocks)) {
    CreateDefaultBlocks();
    dxfSectionsSeen |= kSeenBlocks;
  }
}

int16_t DrawingSession::FinishDxfSections() {
  const int16_t needed = kSeenHeader | kSeenTables | kSeenBlocks | kSeenEntities;
  // Reading ENTITIES has already set the bits of the header, tables and blocks through
  // EnsureDxfSectionsBefore, so in effect this fails for a file without an ENTITIES section.
  if ((dxfSectionsSeen & needed) != needed) Fail("Invalid dxf file");
  if (!(dxfSectionsSeen & kSeenObjects)) {
    CreateDefaultObjects();
    dxfSectionsSeen |= kSeenObjects;
  }
  return 1;
}

// Returns the code that follows ENDSEC, like the section readers, or -1 when the data ends first.
int16_t SkipDxfSection(DrawingSession& d) {
  int16_t code = d.stream.ReadDxfGroupCode();
  while (code != -1) {
    const char* text = d.stream.SkipDxfValue(code);
    if (code == 0 && !text) return -1;
    if (code == 0 && CompareNoCase(text, "ENDSEC") == 0) return d.stream.ReadDxfGroupCode();
    code = d.stream.ReadDxfGroupCode();
  }
  return -1;
}

// Adds to the end of a singly linked list. The handle must be final before the call, since the
// first and last handles and the lowest and highest values are copied from it and are not updated
// later.
void AppendEntity(BlockRecordObject* destination, EntityObject* entity) {
  destination->entityCount += 1;
  if (!destination->firstEntity) {
    destination->firstEntity = entity;
    destination->firstHandle = entity->handle;
  } else {
    destination->lastEntity->next = entity;
  }
  destination->lastEntity = entity;
  destination->lastHandle = entity->handle;
  const uint64_t h = HandleValue(entity->handle);
  if (h < destination->lowestHandle) destination->lowestHandle = h;
  if (h > destination->highestHandle) destination->highestHandle = h;
}

// Serves both the ENTITIES section, where paper is given, and the contents of one block, which end
// at ENDBLK. The return value is the next unhandled group code, 0 when a value text is missing.
int16_t DrawingSession::ReadDxfEntityList(BlockRecordObject* target, BlockRecordObject* paper) {
  target->originKind = 2;
  if (paper) paper->originKind = 2;
  ForgetEntityListRows();
  // The caller consumed the group 0 before the first entity name.
  int16_t code = 0;
  while (code >= 0) {
    if (stream.SkipBinaryValue(code) == 0) {
      code = stream.ReadDxfGroupCode();
      continue;
    }
    const char* value = nullptr;
    if (code == 0 && hasPendingEntityName) {
      // The name was taken from the stream earlier, so it is used once in place of a read; the
      // flag is cleared so that the next group 0 reads its own text.
      hasPendingEntityName = false;
      value = pendingEntityName;
    } else {
      value = stream.ReadDxfValueText();
    }
    if (!value) return 0;
    // Entity names count only as group 0 values.
    if (code != 0) {
      code = stream.ReadDxfGroupCode();
      continue;
    }
    if (CompareNoCase(value, "ENDSEC") == 0) return stream.ReadDxfGroupCode();
    if (CompareNoCase(value, "ENDBLK") == 0) {
      auto* end = pool->New<EndblkEntity>();
      target->endblkEntity = end;
      end->layer = defaultLayerHandle;
      code = ReadDxfEntityGroups(*this, end);
      if (dxfVersion == 12 || assignNewHandles || HandleIsZero(end->handle)) end->handle = AllocateHandle();
      target->endblkHandle = end->handle;
      return code;
    }
    EntityObject* entity = CreateDxfEntity(*this, value);
    // The groups of an unsupported entity are passed over by this loop, as their codes are not 0.
    if (!entity) {
      code = stream.ReadDxfGroupCode();
      continue;
    }
    // An entity without group 8 lies on layer 0.
    const TableRecordObject* zero = FindEntityListRow(layers, "0");
    // Set before the groups are read, so that a group 8 in the entity can replace it.
    entity->layer = zero ? zero->handle : defaultLayerHandle;
    code = ReadDxfEntityGroups(*this, entity);
    // A handle that an earlier entity holds is replaced, as is a missing
    // one: walks that go back to an entity by its handle would otherwise
    // land on the other entity and run round for ever.
    if (dxfVersion == 12 || assignNewHandles || HandleIsZero(entity->handle) ||
        !TakeEntityHandle(HandleValue(entity->handle))) {
      entity->handle = AllocateHandle();
      // The new handle is claimed too, so that a later entity carrying the same value in the file
      // is given another. If two entities both hold 2A, the first keeps it and the second is
      // renumbered.
      TakeEntityHandle(HandleValue(entity->handle));
    }
    // Tested after the groups are read: a handle that is still zero means the entity named no
    // linetype.
    if (HandleIsZero(entity->linetype)) {
      const TableRecordObject* bylayer = FindEntityListRow(linetypes, "ByLayer");
      entity->linetype = bylayer ? bylayer->handle : DwgHandle{};
    }
    BlockRecordObject* destination = target;
    // In the ENTITIES section the flag moves the entity to the paper-space list and is then
    // cleared. Without a paper list, the entity stays in its block and keeps the flag.
    if (entity->paperSpace && paper) {
      entity->paperSpace = 0;
      destination = paper;
    }
    entity->entityMode = destination == &blockList.modelSpace   ? 2
                         : destination == &blockList.paperSpace ? 1
                                                                : 0;
    AppendEntity(destination, entity);
    CheckUserBreak();
  }
  return 0;
}

}  // namespace tolvex
