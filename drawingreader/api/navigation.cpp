// The block, entity, attribute, vertex and extended-data exports.
#include <cstring>

#include "drawingreader/api/library.h"
#include "drawingreader/model/entity.h"
#include "drawingreader/model/session.h"

namespace tolvex {

namespace {

// Lets a caller walk through a drawing by cursors kept in its session: one for blocks, one for the
// current entity, one for attributes and one for extended data. Each export first resolves its
// slot with UseSlot, then moves or reads a cursor and in most cases reports through StoreResult,
// which gives 0 or -1 and keeps the code. The "first" calls place a cursor and the "next" calls go
// on from there, so their order matters. Vertices and extended data depend on the current entity,
// so moving to another entity between those calls changes what they work on. Handles are given out
// as pointers into the session's objects and end with the drawing.
BlockRecordObject* FindBlockByHandle(DrawingSession& d, const DwgHandle& h) { return d.blockList.FindByHandle(h); }

int32_t FillBlockHeader(DrawingSession& d, BlockHeaderRecord* r) {
  BlockList& b = d.blockList;
  // A cursor past the last block ends up here too, so this code also marks the end of a walk
  // through the blocks.
  if (!r || b.cursor < 0 || b.cursor >= static_cast<int32_t>(b.blocks.size())) return CDB_INVALID_PARAMETER;
  const BlockRecordObject* block = b.blocks[static_cast<size_t>(b.cursor)];
  r->handle = &block->handle;
  if (block->xrefPath) {
    // The path is put in upper case on a copy from the session's pool, so the block keeps its own
    // spelling.
    char* copy = d.pool->CopyString(block->xrefPath);
    UpperCaseInPlace(copy);
    r->xrefPath = copy;
  } else {
    r->xrefPath = "";
  }
  // Both name fields point to the block's own string, so they are valid only as long as the block
  // is.
  r->name = block->name;
  r->name2 = block->name;
  r->flags = block->flags;
  std::memcpy(r->basePoint, block->basePoint, sizeof r->basePoint);
  return CDB_OK;
}

EntityObject* FindInBlock(BlockRecordObject& b, uint64_t h) {
  // Skips a block without walking its chain when the handle lies outside its range. The two limits
  // must therefore cover each entity in the chain, or the entity would not be found.
  if (h < b.lowestHandle || h > b.highestHandle) return nullptr;
  // The chain is as long as the block's entity count; the bound keeps a
  // damaged chain from running on.
  int64_t steps = static_cast<int64_t>(b.entityCount) + 1;
  // With an entity count of 3 at most 4 entities are visited, even if the chain loops back on
  // itself.
  for (EntityObject* e = b.firstEntity; e && steps-- > 0; e = e->next)
    if (HandleValue(e->handle) == h) return e;
  return nullptr;
}

int32_t GotoEntity(DrawingSession& d, const DwgHandle& handle) {
  // Cleared before the search, so after a failed one there is no current entity and NextEntity
  // reports CDB_API_CALL_ERROR.
  d.currentEntity = nullptr;
  const uint64_t h = HandleValue(handle);
  // Model space is searched first, then paper space, then the blocks in list order; the first
  // match ends the search.
  EntityObject* e = FindInBlock(d.blockList.modelSpace, h);
  if (!e) e = FindInBlock(d.blockList.paperSpace, h);
  for (size_t i = 0; !e && i < d.blockList.blocks.size(); ++i) e = FindInBlock(*d.blockList.blocks[i], h);
  if (!e) return CDB_ENTITY_NOT_FOUND;
  d.currentEntity = e;
  return CDB_OK;
}

int32_t NextEntity(DrawingSession& d, const DwgHandle** out) {
  if (!d.currentEntity) return CDB_API_CALL_ERROR;
  // At the end of the chain the last entity stays current, so asking again gives the same answer.
  if (!d.currentEntity->next) return CDB_ENTITY_NOT_FOUND;
  d.currentEntity = d.currentEntity->next;
  if (out) *out = &d.currentEntity->handle;
  return CDB_OK;
}

int32_t CurrentEntityRecord(DrawingSession& d, DxfEntityRecord* r) {
  if (!r || !d.currentEntity) return CDB_API_CALL_ERROR;
  d.currentEntity->GetRecord(d, r);
  return CDB_OK;
}

// The entity of that handle made current (used directly when it already
// is), checked for its type.
int32_t EntityOfType(DrawingSession& d, const DwgHandle& h, int16_t type, int32_t wrongType) {
  // An entity that is already current saves the search through the blocks. Otherwise the move
  // happens before the type test, so an entity of the wrong type is still left current.
  if (!d.currentEntity || !SameHandle(d.currentEntity->handle, h)) {
    const int32_t rc = GotoEntity(d, h);
    if (rc != CDB_OK) return rc;
  }
  return d.currentEntity->TypeCode() == type ? CDB_OK : wrongType;
}

// Status exports run their operation inside a guard: an allocation failure
// while answering is a result code, never an exception across the C
// boundary.
template <typename Op>
int32_t Guarded(Op op) {
  // A ReadFailure and a failed allocation both come back as CDB_INVALID_PARAMETER, which the
  // callers pass on to StoreResult.
  try {
    return op();
  } catch (const ReadFailure&) {
    return CDB_INVALID_PARAMETER;
  } catch (const std::bad_alloc&) {
    return CDB_INVALID_PARAMETER;
  }
}

}  // namespace

int32_t FirstAttribOf(DrawingSession& d, const DwgHandle& h, EntityObject** attrib);

}  // namespace tolvex

using namespace tolvex;

extern "C" {

int32_t CDBGetFirstBlock(int32_t slot, BlockHeaderRecord* record) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  // The cursor goes back to the start even if the record cannot be filled, for example because it
  // is null.
  d->blockList.cursor = 0;
  return StoreResult(Guarded([&] { return FillBlockHeader(*d, record); }));
}

int32_t CDBGetNextBlock(int32_t slot, BlockHeaderRecord* record) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  // The cursor moves before the block is read, so the first call after CDBGetFirstBlock gives
  // block 1. It may run past the end, where further calls keep failing until CDBGetFirstBlock is
  // called; the test keeps it from overflowing.
  if (d->blockList.cursor < INT32_MAX) ++d->blockList.cursor;
  return StoreResult(Guarded([&] { return FillBlockHeader(*d, record); }));
}

int32_t CDBGetCurrentBlock(int32_t slot, BlockHeaderRecord* record) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  // Reads at the cursor without moving it, so repeated calls describe the same block.
  return StoreResult(Guarded([&] { return FillBlockHeader(*d, record); }));
}

int32_t CDBBlockTableFindHandle(int32_t slot, const char* name, const DwgHandle** out) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  if (!name || !out) return StoreResult(CDB_INVALID_PARAMETER);
  // A search by name leaves the block cursor alone, so it can be made in the middle of a walk.
  const BlockRecordObject* b = d->blockList.FindByName(name);
  if (!b) return StoreResult(CDB_BLOCK_NOT_FOUND);
  *out = &b->handle;
  return StoreResult(CDB_OK);
}

int32_t CDBEntityCount(int32_t slot, const DwgHandle* block, int32_t* count) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  if (!block || !count) return StoreResult(CDB_INVALID_PARAMETER);
  const BlockRecordObject* b = FindBlockByHandle(*d, *block);
  if (!b) return StoreResult(CDB_BLOCK_NOT_FOUND);
  *count = b->entityCount;
  return StoreResult(CDB_OK);
}

int32_t CDBFirstEntity(int32_t slot, const DwgHandle* block, const DwgHandle** out) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  if (!block || !out) return StoreResult(CDB_INVALID_PARAMETER);
  const BlockRecordObject* b = FindBlockByHandle(*d, *block);
  if (!b) return StoreResult(CDB_BLOCK_NOT_FOUND);
  // An empty block leaves no current entity and does not write *out. Otherwise CDBNextEntity goes
  // on from here.
  d->currentEntity = b->firstEntity;
  if (!d->currentEntity) return StoreResult(CDB_EMPTY_BLOCK);
  *out = &d->currentEntity->handle;
  return StoreResult(CDB_OK);
}

int32_t CDBNextEntity(int32_t slot, const DwgHandle** out) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  if (!out) return StoreResult(CDB_INVALID_PARAMETER);
  // Follows the chain of whichever entity is current, which may have been set by CDBGotoEntity as
  // well as by CDBFirstEntity.
  return StoreResult(NextEntity(*d, out));
}

int32_t CDBGetCurrentEntity(int32_t slot, DxfEntityRecord* record) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  return StoreResult(Guarded([&] { return CurrentEntityRecord(*d, record); }));
}

int32_t CDBGetNextEntity(int32_t slot, int32_t, DxfEntityRecord* record) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  const DwgHandle* ignored = nullptr;
  const int32_t rc = NextEntity(*d, &ignored);
  // A failed step returns its own code, not -1, and stores nothing. The end of the chain thus
  // shows up directly as CDB_ENTITY_NOT_FOUND.
  if (rc != CDB_OK) return rc;
  return StoreResult(Guarded([&] { return CurrentEntityRecord(*d, record); }));
}

int32_t CDBGotoEntity(int32_t slot, const DwgHandle* handle) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  if (!handle) return StoreResult(CDB_INVALID_PARAMETER);
  return StoreResult(GotoEntity(*d, *handle));
}

int32_t CDBGetEntity(int32_t slot, const DwgHandle* handle, DxfEntityRecord* record) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  // A null handle gives the same code as an unknown one but leaves the current entity in place,
  // because the search is not run. The code is returned directly and not stored.
  if (!handle || GotoEntity(*d, *handle) != CDB_OK) return CDB_ENTITY_NOT_FOUND;
  return StoreResult(Guarded([&] { return CurrentEntityRecord(*d, record); }));
}

int32_t CDBGetFirstAttrib(int32_t slot, const DwgHandle* insert, DxfEntityRecord* record) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  if (!insert || !record) return StoreResult(CDB_INVALID_PARAMETER);
  // Type 9 is an insert. The call makes it the current entity, and it stays current while the
  // attributes are read.
  int32_t rc = EntityOfType(*d, *insert, 9, CDB_NOT_AN_INSERT);
  if (rc != CDB_OK) return StoreResult(rc);
  EntityObject* first = nullptr;
  rc = FirstAttribOf(*d, d->currentEntity->handle, &first);
  if (rc != CDB_OK) return StoreResult(rc);
  // Attributes have their own cursor, so stepping through them does not disturb a walk over the
  // entities. It is set before the record is filled, so the next attribute can be reached even if
  // filling this one fails.
  d->attributeCursor = first;
  return StoreResult(Guarded([&] {
    first->GetRecord(*d, record);
    return CDB_OK;
  }));
}

int32_t CDBGetNextAttrib(int32_t slot, DxfEntityRecord* record) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  if (!record || !d->attributeCursor) return StoreResult(CDB_API_CALL_ERROR);
  EntityObject* next = d->attributeCursor->next;
  // Attributes, type 11, follow one another in the chain, and the first entity of another type
  // ends the run. The cursor then stays on the last attribute.
  if (!next || next->TypeCode() != 11) return StoreResult(CDB_ENTITY_NOT_FOUND);
  d->attributeCursor = next;
  return StoreResult(Guarded([&] {
    next->GetRecord(*d, record);
    return CDB_OK;
  }));
}

int32_t CDBGetFirstVertex(int32_t slot, const DwgHandle* polyline, DxfEntityRecord* record) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  if (!polyline || !record) return StoreResult(CDB_INVALID_PARAMETER);
  const int32_t rc = EntityOfType(*d, *polyline, 12, CDB_NOT_A_POLYLINE);
  if (rc != CDB_OK) return StoreResult(rc);
  // The cast relies on the check for type 12 just above. The polyline is now the current entity,
  // which is where CDBGetNextVertex looks for it.
  return StoreResult(static_cast<PolylineEntity*>(d->currentEntity)->GetFirstVertex(record));
}

int32_t CDBGetNextVertex(int32_t slot, DxfEntityRecord* record) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  if (!record || !d->currentEntity) return StoreResult(CDB_API_CALL_ERROR);
  // Another call may have moved the current entity since the first vertex was read, so the type is
  // tested again before the cast.
  if (d->currentEntity->TypeCode() != 12) return StoreResult(CDB_NOT_A_POLYLINE);
  return StoreResult(static_cast<PolylineEntity*>(d->currentEntity)->GetNextVertex(record));
}

int32_t CDBGetFirstEedAppid(int32_t slot, EedRecord* record) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  if (!record) return StoreResult(CDB_INVALID_PARAMETER);
  if (!d->currentEntity) return StoreResult(CDB_API_CALL_ERROR);
  // Starts the extended data of the current entity afresh. This is the only one of the four calls
  // that uses Reset; the others use Bind.
  d->eedCursor.Reset(d->currentEntity);
  return StoreResult(d->eedCursor.FirstApplication(*d, record));
}

int32_t CDBGetNextEedAppid(int32_t slot, EedRecord* record) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  if (!record) return StoreResult(CDB_INVALID_PARAMETER);
  if (!d->currentEntity) return StoreResult(CDB_API_CALL_ERROR);
  // The cursor is given the current entity on each call, because that entity may have changed
  // since the last one.
  d->eedCursor.Bind(d->currentEntity);
  return StoreResult(d->eedCursor.NextApplication(*d, record));
}

int32_t CDBGetFirstEedData(int32_t slot, EedRecord* record) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  if (!record) return StoreResult(CDB_INVALID_PARAMETER);
  if (!d->currentEntity) return StoreResult(CDB_API_CALL_ERROR);
  d->eedCursor.Bind(d->currentEntity);
  // Works on the cursor that the application calls also move, so an application should be selected
  // before its data is read.
  return StoreResult(d->eedCursor.FirstData(*d, record));
}

int32_t CDBGetNextEedData(int32_t slot, EedRecord* record) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  if (!record) return StoreResult(CDB_INVALID_PARAMETER);
  if (!d->currentEntity) return StoreResult(CDB_API_CALL_ERROR);
  d->eedCursor.Bind(d->currentEntity);
  // Shares the cursor with the other extended-data calls, so walks over two entities cannot be
  // interleaved within one drawing.
  return StoreResult(d->eedCursor.NextData(*d, record));
}

}  // extern "C"
