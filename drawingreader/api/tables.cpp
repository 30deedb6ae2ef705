// The table-row exports.
#include "drawingreader/api/library.h"
#include "drawingreader/model/session.h"

namespace tolvex {

namespace {

// The row of a handle: the first row that has it, its position held in 16
// bits as the record interface counts rows.
TableRecordObject* RowByHandle(const SymbolTable& table, const DwgHandle& h) {
  for (int32_t i = 0; i < table.count() && i <= INT16_MAX; ++i)
    if (SameHandle(table.row(i)->handle, h)) return table.row(i);
  return nullptr;
}

int32_t FillLayer(const TableRecordObject* row, LayerTableRecord* r) {
  if (!row || !r || row->kind != TableKind::kLayer) return CDB_INVALID_PARAMETER;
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

}  // namespace

}  // namespace tolvex

using namespace tolvex;

extern "C" {

int32_t CDBLayerTableCount(int32_t slot) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  return d->layers.count();
}

int32_t CDBLayerTableGet(int32_t slot, int32_t index, LayerTableRecord* record) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  return StoreResult(FillLayer(d->layers.row(index), record));
}

int32_t CDBGetLayerTable(int32_t slot, const DwgHandle* handle, LayerTableRecord* record) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  if (!handle) return StoreResult(CDB_INVALID_PARAMETER);
  return StoreResult(FillLayer(RowByHandle(d->layers, *handle), record));
}

}  // extern "C"
