// Polyline curves: building and editing with the curve's bookkeeping
// (m_dT1 = vertices - 1, m_nInfo = vertices - 2) and the whole-polyline
// payload services that walk the first block and then every piece.  A
// parameter is global: the segment index counted over all blocks plus the
// parameter within that segment.
#pragma once

#include "curves/curve_base.h"
#include "curves/curve_list.h"

// Curve level (null, false or 0 for a curve that is no polyline).
Curve* CurvePolylineBegin(const CurvePoint* first);
Curve* CurvePolylineBeginCap(const CurvePoint* first, int capacity);
Curve* CurvePolylineAddPoint(Curve* curve, const CurvePoint* point);
// On a failed append the curve is left as it was and the result is null.
Curve* CurvePolylineClose(Curve* curve);
Curve* CurvePolylineNew(int capacity, int count);
Curve* CurvePolylineFromPointArray(const CurvePoint* points, int n);
Curve* CurvePolylineAddArcThrough(Curve* curve, const CurvePoint* through, const CurvePoint* end);
Curve* CurvePolylineAddArcCenter(Curve* curve, const CurvePoint* centre, const CurvePoint* end);
Curve* CurvePolylineAddTangentArc(Curve* curve, const CurvePoint* end);
Curve* CurvePolylineAddArcStartTangent(Curve* curve, const CurvePoint* end,
                                       const CurvePoint* tangent);
Curve* CurvePolylineAddTangentLine(Curve* curve, const CurvePoint* point);
Curve* CurvePolylineAddSegment(Curve* curve, const CurvePoint* start, const CurvePoint* end,
                               double bulge, double tolerance);
Curve* CurvePolylineAddCurve(Curve* polyline, const Curve* piece, double tolerance);
Curve* CurvePolylineDropLastPoint(Curve* curve);
Curve* CurvePolylineSegmentCurve(const Curve* curve, int i);
// The list (a new one when null), or null on an allocation failure (a list
// made here is freed; curves appended to a given list are taken back).
CurveList* CurvePolylineExplode(const Curve* curve, CurveList* list);
int CurvePolylineVertexCount(const Curve* curve);
bool CurvePolylineSegmentGeometry(const Curve* curve, int index, CurvePoint* start,
                                  CurvePoint* end, double* bulge);
bool CurvePolylineSegmentArc(const Curve* curve, int index, uint8_t* isArc, CurvePoint* centre,
                             CurvePoint* end, double* radius, double* startAngle, double* sweep,
                             int* direction);
// Null (curve unchanged) when the new payload cannot be allocated.
Curve* CurvePolylineTrim(Curve* curve, const double* t0, const double* t1);

// Payload level.
int CurvePolylineDataVertexCount(const CurvePolylineData* data);
CurvePolylineData* CurvePolylineDataFirstBlock(const CurvePolylineData* data);
CurvePolylineData* CurvePolylineDataLastBlock(const CurvePolylineData* data);
CurveVertex* CurvePolylineDataFirstVertex(const CurvePolylineData* data);
const CurveSegment* CurvePolylineDataLastSegment(const CurvePolylineData* data);
bool CurvePolylineDataStartPoint(const CurvePolylineData* data, CurvePoint* out);
bool CurvePolylineDataEndPoint(const CurvePolylineData* data, CurvePoint* out);
bool CurvePolylineDataIsClosed(const CurvePolylineData* data);
const CurveSegment* CurvePolylineDataSegment(const CurvePolylineData* data, int index);
bool CurvePolylineDataSegmentGeometry(const CurvePolylineData* data, int index, CurvePoint* start,
                                      CurvePoint* end, double* bulge);
bool CurvePolylineDataSegmentArc(const CurvePolylineData* data, int index, uint8_t* isArc,
                                 CurvePoint* centre, CurvePoint* end, double* radius,
                                 double* startAngle, double* sweep, int* direction);
bool CurvePolylineDataEval(const CurvePolylineData* data, double t, int order, CurvePoint* out);
bool CurvePolylineDataPointTangent(const CurvePolylineData* data, double t, CurvePoint* point,
                                   CurvePoint* tangent);
double CurvePolylineDataCurvatureAt(const CurvePolylineData* data, double t);
double CurvePolylineDataLength(const CurvePolylineData* data, double t0, double t1);
int CurvePolylineDataAxisExtremes(const CurvePolylineData* data, double t0, double t1, int axis,
                                  CurveList* list);
bool CurvePolylineDataParamNear(const CurvePolylineData* data, double t0, double t1,
                                const CurvePoint* p, double maxDistance, double* t, double* best);
bool CurvePolylineDataParamOfPoint(const CurvePolylineData* data, double t0, double t1,
                                   const CurvePoint* p, double* t, CurvePoint* foot);
bool CurvePolylineDataBox(const CurvePolylineData* data, double t0, double t1, CurveBox* box);
bool CurvePolylineDataBoxLast(const CurvePolylineData* data, CurveBox* box);
CurvePolylineData* CurvePolylineDataSub(const CurvePolylineData* data, double t0, double t1);
CurvePolylineData* CurvePolylineDataFromPoints(const CurvePoint* points, int n);
CurvePolylineData* CurvePolylineDataDeepCopy(const CurvePolylineData* data);
CurvePolylineData* CurvePolylineDataSetFirst(CurvePolylineData* data, const CurvePoint* p);
CurvePolylineData* CurvePolylineDataClose(CurvePolylineData* data);
// Append wrappers on the last block that holds vertices.
CurvePolylineData* CurvePolylineDataAppendPoint(CurvePolylineData* data, const CurvePoint* p);
CurvePolylineData* CurvePolylineDataAppendThrough(CurvePolylineData* data,
                                                  const CurvePoint* through,
                                                  const CurvePoint* end);
CurvePolylineData* CurvePolylineDataAppendAround(CurvePolylineData* data, const CurvePoint* centre,
                                                 const CurvePoint* end);
CurvePolylineData* CurvePolylineDataAppendTangentArc(CurvePolylineData* data,
                                                     const CurvePoint* end);
CurvePolylineData* CurvePolylineDataAppendWithTangent(CurvePolylineData* data,
                                                      const CurvePoint* end,
                                                      const CurvePoint* tangent);
CurvePolylineData* CurvePolylineDataAppendStraight(CurvePolylineData* data, const CurvePoint* p);
CurvePolylineData* CurvePolylineDataAppendEnds(CurvePolylineData* data, const CurvePoint* p,
                                               const CurvePoint* q, double bulge,
                                               double tolerance);

// Walks the first block and then every piece: calls fn(block, offset) with
// the running segment offset; stops early when fn returns false.
template <typename Fn>
inline void CurvePolylineForEachBlock(const CurvePolylineData* data, Fn fn) {
  if (!data) return;
  int offset = 0;
  if (!fn(data, offset)) return;
  if (data->m_nCount > 1) offset += data->m_nCount - 1;
  for (CurveListNode* n = data->m_pPieces ? data->m_pPieces->m_pHead : nullptr; n; n = n->m_pNext) {
    auto* b = static_cast<const CurvePolylineData*>(n->m_pData);
    if (!fn(b, offset)) return;
    if (b->m_nCount > 1) offset += b->m_nCount - 1;
  }
}
