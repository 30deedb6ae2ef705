// The table-row exports: counts, rows by index and by handle, the block
// lookups and the table index of a handle.
#include <cstring>

#include "drawingreader/api/library.h"
#include "drawingreader/model/session.h"

namespace tolvex {

namespace {

// The row of a handle: the first row that has it, its position held in 16
// bits as the record interface counts rows.
TableRecordObject* RowByHandle(const SymbolTable& table, const DwgHandle* h) {
  if (!h) return nullptr;
  for (int32_t i = 0; i < table.count() && i <= INT16_MAX; ++i)
    if (SameHandle(table.row(i)->handle, *h)) return table.row(i);
  return nullptr;
}

int32_t Fill(const TableRecordObject* row, LayerTableRecord* r) {
  if (!row || !r) return CDB_INVALID_PARAMETER;
  const auto* layer = static_cast<const LayerRow*>(row);
  r->name = layer->name;
  r->handle = &layer->handle;
  r->flags = static_cast<uint8_t>(layer->flags);
  r->colour = static_cast<int16_t>(layer->colour);
  r->linetype = &layer->linetype;
  r->lineweight = layer->lineweight;
  r->plotStyle = &layer->plotStyle;
  r->plotFlag = layer->plotFlag;
  return CDB_OK;
}

int32_t Fill(const TableRecordObject* row, LinetypeTableRecord* r) {
  if (!row || !r) return CDB_INVALID_PARAMETER;
  const auto* lt = static_cast<const LinetypeRow*>(row);
  r->name = lt->name;
  r->handle = &lt->handle;
  r->flags = static_cast<uint8_t>(lt->flags);
  r->description = lt->description;
  r->alignment = static_cast<int16_t>(lt->alignment);
  r->dashCount = lt->dashCount;
  r->patternLength = lt->patternLength;
  if (lt->dashCount && lt->dashes) {
    for (int i = 0; i < lt->dashCount; ++i) lt->dashes[i].style = &lt->dashStyles[i];
    r->dashes = lt->dashes;
  }
  return CDB_OK;
}

int32_t Fill(const TableRecordObject* row, StyleTableRecord* r) {
  if (!row || !r) return CDB_INVALID_PARAMETER;
  const auto* st = static_cast<const StyleRow*>(row);
  r->name = st->name;
  r->handle = &st->handle;
  r->flags = static_cast<uint8_t>(st->flags);
  r->fixedHeight = st->fixedHeight;
  r->widthFactor = st->widthFactor;
  r->obliqueAngle = st->obliqueAngle;
  r->generationFlags = static_cast<uint8_t>(st->generationFlags);
  r->lastHeight = st->lastHeight;
  r->fontFile = st->fontFile;
  r->bigFontFile = st->bigFontFile;
  return CDB_OK;
}

int32_t Fill(const TableRecordObject* row, AppidTableRecord* r) {
  if (!row || !r) return CDB_INVALID_PARAMETER;
  r->name = row->name;
  r->handle = &row->handle;
  r->flags = static_cast<uint8_t>(row->flags);
  return CDB_OK;
}

int32_t Fill(const TableRecordObject* row, UcsTableRecord* r) {
  if (!row || !r) return CDB_INVALID_PARAMETER;
  const auto* u = static_cast<const UcsRow*>(row);
  r->name = u->name;
  r->handle = &u->handle;
  r->flags = 0;
  std::memcpy(r->origin, u->origin, sizeof r->origin);
  std::memcpy(r->xAxis, u->xAxis, sizeof r->xAxis);
  std::memcpy(r->yAxis, u->yAxis, sizeof r->yAxis);
  r->elevation = u->elevation;
  return CDB_OK;
}

int32_t BlockRow(DrawingSession& d, const DwgHandle& h, BlockTableRecord* r) {
  if (!r) return CDB_INVALID_PARAMETER;
  BlockList& b = d.blockList;
  const BlockRecordObject* block = nullptr;
  if (SameHandle(h, b.modelSpaceHandle))
    block = &b.modelSpace;
  else if (SameHandle(h, b.paperSpaceHandle))
    block = &b.paperSpace;
  for (size_t i = 0; !block && i < b.blocks.size(); ++i)
    if (SameHandle(b.blocks[i]->handle, h)) block = b.blocks[i];
  if (!block) return CDB_BLOCK_NOT_FOUND;
  int16_t flags = block->flags;
  if (block->xrefIndex > 0) flags |= 32;
  if (block->xrefMark) flags |= 4;
  if (block->flags & 8) flags |= 8;
  r->name = block->name;
  r->handle = &block->handle;
  r->flags = flags;
  return CDB_OK;
}

// The position of a handle in the first table whose rows hold it.  Every
// row is searched: rows are not ordered by handle.
int32_t TableIndex(DrawingSession& d, const DwgHandle& h, int32_t* index) {
  for (int32_t i = 0; i < static_cast<int32_t>(d.blockList.blocks.size()) && i <= INT16_MAX; ++i) {
    if (SameHandle(d.blockList.blocks[static_cast<size_t>(i)]->handle, h)) {
      *index = i;
      return CDB_OK;
    }
  }
  for (const SymbolTable* t : {&d.appids, &d.layers, &d.linetypes, &d.ucss, &d.views, &d.vports,
                               &d.dimStyles, &d.styles, &d.mlineStyles}) {
    for (int32_t i = 0; i < t->count() && i <= INT16_MAX; ++i) {
      if (SameHandle(t->row(i)->handle, h)) {
        *index = i;
        return CDB_OK;
      }
    }
  }
  return CDB_TABLE_INDEX_OUT_OF_RANGE;
}

}  // namespace

}  // namespace tolvex

using namespace tolvex;

#define TOLVEX_COUNT(fn, member)            \
  int32_t fn(int32_t slot) {                \
    DrawingSession* d = UseSlot(slot);      \
    if (!d) return -1;                      \
    return d->member.count();               \
  }

#define TOLVEX_ROWS(getByIndex, getByHandle, member, Record)                           \
  int32_t getByIndex(int32_t slot, int32_t index, Record* record) {                    \
    DrawingSession* d = UseSlot(slot);                                                 \
    if (!d) return -1;                                                                 \
    return StoreResult(Fill(d->member.row(index), record));                            \
  }                                                                                    \
  int32_t getByHandle(int32_t slot, const DwgHandle* handle, Record* record) {         \
    DrawingSession* d = UseSlot(slot);                                                 \
    if (!d) return -1;                                                                 \
    return StoreResult(Fill(RowByHandle(d->member, handle), record));                  \
  }

extern "C" {

int32_t CDBBlockTableCount(int32_t slot) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  return static_cast<int32_t>(d->blockList.blocks.size());
}
TOLVEX_COUNT(CDBLayerTableCount, layers)
TOLVEX_COUNT(CDBLineTypeTableCount, linetypes)
TOLVEX_COUNT(CDBStyleTableCount, styles)
TOLVEX_COUNT(CDBVportTableCount, vports)
TOLVEX_COUNT(CDBViewTableCount, views)
TOLVEX_COUNT(CDBUCSTableCount, ucss)
TOLVEX_COUNT(CDBAppidTableCount, appids)
TOLVEX_COUNT(CDBDimStyleTableCount, dimStyles)
TOLVEX_COUNT(CDBMLineStyleTableCount, mlineStyles)
TOLVEX_COUNT(CDBLayOutTableCount, layouts)

TOLVEX_ROWS(CDBLayerTableGet, CDBGetLayerTable, layers, LayerTableRecord)
TOLVEX_ROWS(CDBLtypeTableGet, CDBGetLtypeTable, linetypes, LinetypeTableRecord)
TOLVEX_ROWS(CDBStyleTableGet, CDBGetStyleTable, styles, StyleTableRecord)
TOLVEX_ROWS(CDBUcsTableGet, CDBGetUcsTable, ucss, UcsTableRecord)
TOLVEX_ROWS(CDBAppidTableGet, CDBGetAppidTable, appids, AppidTableRecord)

int32_t CDBBlockTableGet(int32_t slot, int32_t index, BlockTableRecord* record) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  DwgHandle h{};
  if (index >= 0 && index < static_cast<int32_t>(d->blockList.blocks.size()))
    h = d->blockList.blocks[static_cast<size_t>(index)]->handle;
  return StoreResult(BlockRow(*d, h, record));
}

int32_t CDBGetBlockTable(int32_t slot, const DwgHandle* handle, BlockTableRecord* record) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  if (!handle) return StoreResult(CDB_INVALID_PARAMETER);
  return StoreResult(BlockRow(*d, *handle, record));
}

int32_t CDBBlockTableFind(int32_t slot, const char* name, int32_t* index) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  if (!name || !index) return StoreResult(CDB_INVALID_PARAMETER);
  const auto& blocks = d->blockList.blocks;
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (blocks[i]->name && CompareNoCase(blocks[i]->name, name) == 0) {
      *index = static_cast<int32_t>(i);
      return StoreResult(CDB_OK);
    }
  }
  return StoreResult(CDB_BLOCK_NOT_FOUND);
}

int32_t CDBGetTableIndex(int32_t slot, const DwgHandle* handle) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  if (!handle) {
    StoreResult(CDB_INVALID_PARAMETER);
    return -1;
  }
  int32_t index = -1;
  const int32_t rc = TableIndex(*d, *handle, &index);
  if (rc != CDB_OK) {
    StoreResult(rc);
    return -1;
  }
  return index;
}

}  // extern "C"
