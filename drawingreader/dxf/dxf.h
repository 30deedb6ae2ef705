// Internal interface of the DXF reader.
#pragma once

#include <cstdint>

#include "drawingreader/model/common.h"

namespace tolvex {

class DrawingSession;
class EntityObject;
struct BlockRecordObject;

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
// Appends an entity to a block's chain.
void AppendEntity(BlockRecordObject* destination, EntityObject* entity);

}  // namespace tolvex
