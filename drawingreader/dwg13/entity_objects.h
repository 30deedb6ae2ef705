// The entity objects of DWG R13, R14 and R2000 drawings beyond the common
// data: which in-memory class each object type becomes, the class's own
// values between the common data and the common handles, and the handle
// references that follow the common handles.
#pragma once

#include <cstdint>

#include "drawingreader/dwg13/entity_common.h"

namespace tolvex {
class EntityObject;
class MemoryPool;
class TextLikeEntity;
class PolylineEntity;
class DrawingSession;
}  // namespace tolvex

namespace tolvex::dwg13 {

// Object types of the entity classes read here.
enum : int16_t {
  kObjText = 1,
  kObjAttrib = 2,
  kObjAttdef = 3,
  kObjSeqend = 6,
  kObjInsert = 7,
  kObjMinsert = 8,
  kObjVertex2d = 10,
  kObjVertex3d = 11,
  kObjVertexMesh = 12,
  kObjVertexPface = 13,
  kObjFaceRecord = 14,
  kObjPolyline2d = 15,
  kObjPolyline3d = 16,
  kObjPolyface = 29,
  kObjMesh = 30,
  kObjArc = 17,
  kObjCircle = 18,
  kObjLine = 19,
  kObjPoint = 27,
  kObjFace3d = 28,
  kObjSolid = 31,
  kObjTrace = 32,
  kObjShape = 33,
  kObjEllipse = 35,
  kObjRay = 40,
  kObjXline = 41,
};

// A new entity object of the class of an object type, with its class
// defaults; null for a type this reader passes over.  A proxy keeps the
// class number of the drawing's classes section it was read for (498 when
// none is given).
EntityObject* NewEntityObject(MemoryPool& pool, int16_t type, int16_t classNumber = 0);

// The class values of the object (the cursor just after the common data).
// False when the type has no reader here.  Texts go into the frame's pool
// (without a pool they are passed over).
bool ReadEntityClassData(EntityFrame& f, EntityObject* entity);

// The values of TEXT (and of the attributes, which begin with them), from
// the R2000 data flags or the R13/R14 elevation to the vertical
// justification; the R2000 data flags go to *dataFlags when it is given.
void ReadTextValues(EntityFrame& f, TextLikeEntity& entity, int32_t* dataFlags);

// The values of a VERTEX object into a new slot of the polyline (the
// cursor just after the common data); false when the polyline has no slot
// for the type.
bool ReadVertexData(EntityFrame& f, DrawingSession& drawing, PolylineEntity& polyline,
                    uint64_t handle);

// The class's own handle references, read after the common handles.
void ReadEntityOwnHandles(EntityFrame& f, EntityObject* entity);

}  // namespace tolvex::dwg13
