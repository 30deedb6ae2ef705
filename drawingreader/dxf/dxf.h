// Internal interface of the DXF reader.
#pragma once

#include <cstdint>

#include "drawingreader/model/common.h"

namespace tolvex {

class DrawingSession;
class EntityObject;
struct BlockRecordObject;
class SymbolTable;
struct LayoutRow;

// The entity object for a DXF entity name, or null for a name that has no
// class.
EntityObject* CreateDxfEntity(DrawingSession& drawing, const char* name);
// The rule for objects the file numbers itself: a fresh handle in R12
// files, in files without a header, and where the file gives none.
void ApplyFreshHandle(DrawingSession& drawing, DwgHandle* handle);
// The handle of the linetype row named "ByLayer", or 0.
DwgHandle ByLayerLinetype(DrawingSession& drawing);
// The layer of an entity without group 8: layer 0.
DwgHandle DefaultEntityLayer(DrawingSession& drawing);
// Aims the extended-data cursor at the entity and runs its group reader; returns the code of the group 0 that
// ends it, or -1 at the end of the data.
int16_t ReadDxfEntityGroups(DrawingSession& drawing, EntityObject* entity);
// Passes over the rest of a section; returns the code after its ENDSEC, or
// -1 when the data ends first.
int16_t SkipDxfSection(DrawingSession& drawing);
// The handle of the table row of that name; a name no row holds (or one
// whose row has the handle 0) adds the row.  A null name gives 0.
DwgHandle RowHandleByName(DrawingSession& drawing, SymbolTable& table, const char* name);
// A count read from the file: 0 for a negative one; one that the rest of
// the file could not hold at minBytes per value ends the read ("Invalid
// file").
int32_t CheckedCount(DrawingSession& drawing, int32_t count, int32_t minBytes);
// Appends a layout row with its initial values and a pool copy of the name
// (null stays null) to the layout table.
LayoutRow* AddLayoutRow(DrawingSession& drawing, const char* name);
// Writes one table row, LAYOUT or MLINESTYLE object or BLOCK_RECORD entry
// as DXF groups: 0, or -1 when a write to the output failed.
struct TableRecordObject;
int32_t WriteDxf(DrawingSession& drawing, const TableRecordObject& row);
// Appends an entity to a block's chain.
void AppendEntity(BlockRecordObject* destination, EntityObject* entity);

}  // namespace tolvex
