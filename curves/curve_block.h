// Polyline vertex blocks.  Vertex i and the point of vertex i + 1 form
// segment i; a block parameter's integer part is the segment and the rest
// the segment's own parameter.
#pragma once

#include "curves/curve_base.h"

struct CurveList;

// Segment i of a block, read in place.
inline CurveSegment* CurvePolylineSegmentPtr(CurvePolylineData* block, int i) {
  return reinterpret_cast<double*>(block->m_pVertices) + 3 * i;
}
inline const CurveSegment* CurvePolylineSegmentPtr(const CurvePolylineData* block, int i) {
  return reinterpret_cast<const double*>(block->m_pVertices) + 3 * i;
}

// Blocks.  A block whose vertex array cannot be allocated is not made (null).
CurvePolylineData* CurvePolylineDataNew(CurvePolylineData* block, int capacity);
CurvePolylineData* CurvePolylineDataInit(CurvePolylineData* block, int capacity, int count);
CurvePolylineData* CurvePolylineDataClone(const CurvePolylineData* block);
CurvePolylineData* CurvePolylineDataCopy(const CurvePolylineData* src, CurvePolylineData* dst);
void CurvePolylineDataFree(CurvePolylineData* block);
void CurvePolylineDataFreeVertices(CurvePolylineData* block);
void CurvePolylineDataSetCapacity(CurvePolylineData* block, int capacity);
void CurvePolylineDataSetCount(CurvePolylineData* block, int count);
int CurvePolylineCount(const CurvePolylineData* block);
int CurvePolylineCapacity(const CurvePolylineData* block);
// Null when the array cannot be reallocated; the block then keeps its old
// array and stays valid.
CurvePolylineData* CurvePolylineGrow(CurvePolylineData* block, int n);

// Appending; each gives the block, or null when nothing could be appended.
CurvePolylineData* CurvePolylineAppend(CurvePolylineData* block, const CurvePoint* p, double bulge);
CurvePolylineData* CurvePolylineAppendPoint(CurvePolylineData* block, const CurvePoint* p);
CurvePolylineData* CurvePolylineAppendSegment(CurvePolylineData* block, const CurveSegment* seg);
CurvePolylineData* CurvePolylineAppendSegmentIf(CurvePolylineData* block, const CurveSegment* seg,
                                                int flag);
CurvePolylineData* CurvePolylineAppendThrough(CurvePolylineData* block, const CurvePoint* through,
                                              const CurvePoint* end);
CurvePolylineData* CurvePolylineAppendAround(CurvePolylineData* block, const CurvePoint* centre,
                                             const CurvePoint* end);
CurvePolylineData* CurvePolylineAppendTangentArc(CurvePolylineData* block, const CurvePoint* end);
CurvePolylineData* CurvePolylineAppendWithTangent(CurvePolylineData* block, const CurvePoint* end,
                                                  const CurvePoint* tangent);
CurvePolylineData* CurvePolylineAppendStraight(CurvePolylineData* block, const CurvePoint* p);
CurvePolylineData* CurvePolylineAppendEnds(CurvePolylineData* block, const CurvePoint* p,
                                           const CurvePoint* q, double bulge, double tolerance);
CurvePolylineData* CurvePolylineCloseBlock(CurvePolylineData* block);
CurvePolylineData* CurvePolylineRemoveLast(CurvePolylineData* block);
CurvePolylineData* CurvePolylineSetFirst(CurvePolylineData* block, const CurvePoint* p);
CurvePolylineData* CurvePolylineFromPoints(const CurvePoint* points, int n,
                                           CurvePolylineData* block);

// Queries.
bool CurvePolylineSegmentAt(const CurvePolylineData* block, double* t, int* segment);
const CurveSegment* CurvePolylineSegmentByIndex(const CurvePolylineData* block, int* index);
CurveVertex* CurvePolylineFirstVertex(CurvePolylineData* block);
const CurveSegment* CurvePolylineLastSegment(const CurvePolylineData* block);
bool CurvePolylineFirstPoint(const CurvePolylineData* block, CurvePoint* out);
bool CurvePolylineLastPoint(const CurvePolylineData* block, CurvePoint* out);
bool CurvePolylineIsClosed(const CurvePolylineData* block);
// Evaluation within the block's range 0 .. count - 1 (within g_dCurveTol);
// a parameter beyond the last vertex gives false.
bool CurvePolylineDerivatives(const CurvePolylineData* block, double t, int order,
                              CurvePoint* out);
bool CurvePolylinePointTangent(const CurvePolylineData* block, double t, CurvePoint* point,
                               CurvePoint* tangent);
bool CurvePolylineCurvature(const CurvePolylineData* block, double t, double* out);
bool CurvePolylineBoxRange(const CurvePolylineData* block, double a, double b, int offset,
                           CurveBox* box);
bool CurvePolylineBoxRangeExtend(const CurvePolylineData* block, double a, double b, int offset,
                                 CurveBox* box);
void CurvePolylineBoxMiddle(const CurvePolylineData* block, double a, double b, CurveBox* box);
double CurvePolylineLength(const CurvePolylineData* block, double a, double b, int offset);
bool CurvePolylineNearPoint(const CurvePolylineData* block, double a, double b, int offset,
                            const CurvePoint* p, double maxDistance, double* t, double* best);
bool CurvePolylineClosestPoint(const CurvePolylineData* block, double a, double b, int offset,
                               const CurvePoint* p, double* t, CurvePoint* foot);
// Number of CurveExtremum records appended, or -1 (nothing appended) when a
// record cannot be allocated.
int CurvePolylineExtremes(const CurvePolylineData* block, double a, double b, int offset, int axis,
                          CurveList* list);
CurvePolylineData* CurvePolylineSubrange(const CurvePolylineData* block, double a, double b,
                                         int offset, CurvePolylineData* dest);
