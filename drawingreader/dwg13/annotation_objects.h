// The entity objects of DWG R13, R14 and R2000 drawings with view, leader
// and fill data: VIEWPORT, LEADER, TOLERANCE, MLINE, HATCH and IMAGE, and
// the objects whose data are passed over (3DSOLID, REGION, BODY,
// OLE2FRAME and proxies), which keep their file offset.
//
// Counts from the file are bounded by the bits the object has left for the
// smallest coding of their elements (BoundedCount), so a damaged count
// fails the reader instead of sizing an array.
#pragma once

#include <cstdint>

#include "drawingreader/dwg13/entity_common.h"

namespace tolvex {
class EntityObject;
class ViewportEntity;
class LeaderEntity;
class ToleranceEntity;
class MlineEntity;
class HatchEntity;
class ImageEntity;
}  // namespace tolvex

namespace tolvex::dwg13 {

void ReadViewportData(EntityFrame& f, ViewportEntity& e);
void ReadLeaderData(EntityFrame& f, LeaderEntity& e);
void ReadToleranceData(EntityFrame& f, ToleranceEntity& e);
void ReadMlineData(EntityFrame& f, MlineEntity& e);
// A HATCH polyline path with a negative point count ends the read with
// "Invalid file".
void ReadHatchData(EntityFrame& f, HatchEntity& e);
// An IMAGE clip boundary of fewer than one vertex ends the read with
// "Invalid vertex count".
void ReadImageData(EntityFrame& f, ImageEntity& e);

// The handle references after the common handles.
void ReadViewportHandles(EntityFrame& f, ViewportEntity& e);
void ReadLeaderHandles(EntityFrame& f, LeaderEntity& e);
void ReadHatchHandles(EntityFrame& f, HatchEntity& e);
void ReadImageHandles(EntityFrame& f, ImageEntity& e);

// The objects whose data are passed over: the file offset of the object is
// kept; their common handles are read from the end of their data.
void KeepPassedOverOffset(EntityFrame& f, EntityObject& e);

}  // namespace tolvex::dwg13
