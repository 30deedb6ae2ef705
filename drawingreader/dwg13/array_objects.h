// The entity objects of DWG R13, R14 and R2000 drawings whose data hold
// arrays or depend on their kind: DIMENSION, SPLINE, MTEXT, LWPOLYLINE and
// the objects whose data are passed over (3DSOLID, REGION, BODY, OLE2FRAME
// and proxies).
//
// Every count from the file is bounded by the bits the object has left for
// the smallest coding of its elements; a count that cannot fit fails the
// reader, so no array is larger than the object could fill.
#pragma once

#include <cstdint>

#include "drawingreader/dwg13/entity_common.h"

namespace tolvex {
class DimensionEntity;
class SplineEntity;
class MtextEntity;
class LwpolylineEntity;
}  // namespace tolvex

namespace tolvex::dwg13 {

// Object types of these classes; LWPOLYLINE and the R2000 fixed types are
// also the codes that class numbers of the classes section are read as.
enum : int16_t {
  kObjDimOrdinate = 20,
  kObjDimLinear = 21,
  kObjDimAligned = 22,
  kObjDimAngular3 = 23,
  kObjDimAngular2 = 24,
  kObjDimRadius = 25,
  kObjDimDiameter = 26,
  kObjViewport = 34,
  kObjSpline = 36,
  kObjRegion = 37,
  kObjSolid3d = 38,
  kObjBody = 39,
  kObjMtext = 44,
  kObjLeader = 45,
  kObjTolerance = 46,
  kObjMline = 47,
  kObjOle2Frame = 74,
  kObjLwpolyline = 77,
  kObjHatch = 78,
  kObjProxy = 498,
  kObjImage = 506,
};

// A count of elements that take at least `minBits` each: the count when
// the object has the bits left for it, otherwise the reader fails and the
// result is 0.  Counts of zero or less give 0.
int32_t BoundedCount(BitReader& r, int64_t count, uint64_t minBits);

void ReadDimensionData(EntityFrame& f, DimensionEntity& e);
void ReadSplineData(EntityFrame& f, SplineEntity& e);
void ReadMtextData(EntityFrame& f, MtextEntity& e);
void ReadLwpolylineData(EntityFrame& f, LwpolylineEntity& e);

// The spline tests the SPLINE readers set the closed, planar and linear
// flags by.
bool SplineIsClosedFitCurve(const SplineEntity& e);
bool SplineIsPlanar(const SplineEntity& e);
bool SplineIsLinear(const SplineEntity& e);

}  // namespace tolvex::dwg13
