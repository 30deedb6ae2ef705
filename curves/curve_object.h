// Curve objects: the record pools, constructors and destructor, the arc
// queries, and the corner, arc and line payloads.
#pragma once

#include "curves/curve_base.h"

// A reuse cache for one record size.  With a cache size of 0 (the default)
// every take is a fresh allocation and every give a free.
struct CurvePool {
  int m_nCacheSize;   // free blocks kept once the pool next starts
  int m_nLive;        // blocks handed out and not given back
  void** m_pCache;    // m_nSlots block pointers, null slots free
  int m_nSlots;
  int m_nBlockSize;
};

using CurveBlockFn = void (*)(void* block);

CurvePool* CurvePoolOfCurves();
CurvePool* CurvePoolOfArcData();
CurvePool* CurvePoolOfLineData();
void CurveSetPoolCacheSize(int n);
void CurveArcDataSetPoolCacheSize(int n);
void CurveLineDataSetPoolCacheSize(int n);
void* CurvePoolTake(CurvePool* pool, int size);
void CurvePoolGive(CurvePool* pool, void* block, CurveBlockFn destroy);

Curve* CurveCreate();
void CurveDestroy(Curve* curve);
CurvePoint* CurvePointNew(double x, double y);
void CurvePointFree(CurvePoint* point);
CurveIntersection* CurveIntersectionNew();
void CurveIntersectionFree(void* record);
CurvePoint* MakePoint2D(double x, double y, CurvePoint* out);
CurvePoint* CurvePointClear(CurvePoint* point);
CurvePoint* CurvePointCopy(const CurvePoint* src, CurvePoint* dst);

// Constructors: a new curve, or null.  Points are read, not kept.
Curve* CurveLine(const CurvePoint* start, const CurvePoint* end);
Curve* CurveArcFromCenter(const CurvePoint* centre, const CurvePoint* start, const CurvePoint* end,
                          int direction);
Curve* CurveArcThrough3Points(const CurvePoint* first, const CurvePoint* through,
                              const CurvePoint* last);
Curve* CurveLineFromVector(const CurvePoint* start, const CurvePoint* vector);
Curve* CurveLineFromAngle(const CurvePoint* start, double angle);
Curve* CurveArcFromBulge(const CurvePoint* start, const CurvePoint* end, double bulge);
Curve* CurveArcFromAngles(const CurvePoint* centre, double radius, double startAngle, double sweep,
                          int direction);
Curve* CurveArcFromStartTangent(const CurvePoint* start, const CurvePoint* tangent,
                                const CurvePoint* end);
Curve* CurveArcFromEndTangent(const CurvePoint* start, const CurvePoint* end,
                              const CurvePoint* tangent);
Curve* CurveArcFromTangents(const CurvePoint* start, const CurvePoint* startTangent,
                            const CurvePoint* end, const CurvePoint* endTangent);
Curve* CurveArcComplement(const Curve* arc);
Curve* CurveArcAroundCorner(const CurvePoint* corner, double radius, const CurvePoint* in,
                            const CurvePoint* out);
Curve* CurveArcBetweenOffsets(const CurvePoint* first, const CurvePoint* second,
                              const CurvePoint* in, const CurvePoint* out, double distance);
Curve* CurveCorner(const CurvePoint* point, const CurvePoint* in, const CurvePoint* out);
Curve* CurveCircle(const CurvePoint* centre, double radius);
Curve* CurveCircleThroughPoint(const CurvePoint* centre, const CurvePoint* point);
Curve* CurveCircleThroughPointDir(const CurvePoint* centre, const CurvePoint* point, int direction);

// Arc queries: false (nothing written) for a curve that is no arc.
bool CurveArcCenter(const Curve* curve, CurvePoint* out);
bool CurveArcDirection(const Curve* curve, int* out);
bool CurveArcRadius(const Curve* curve, double* out);
bool CurveArcStartAngle(Curve* curve, double* out);
bool CurveArcSweep(const Curve* curve, double* out);
bool CurveArcAngleAt(const Curve* curve, double t, double* out);
bool CurveArcParamAtAngle(const Curve* curve, double angle, double* t, int* segment);
bool CurveArcProperties(Curve* curve, CurvePoint* centre, double* radius, double* startAngle,
                        double* sweep, int* direction);
bool CurveGetSegment(const Curve* curve, CurvePoint* start, CurvePoint* end, double* bulge);

// Corner payloads.
CurveCornerData* CurveCornerDataNew(const CurvePoint* point, const CurvePoint* in,
                                    const CurvePoint* out);
bool CurveCornerOffsetArc(const CurveCornerData* corner, double distance, CurveArcData* out);
bool CurveCornerEval(const CurveCornerData* corner, double t, int order, CurvePoint* out);
bool CurveCornerPointTangent(const CurveCornerData* corner, double t, CurvePoint* point,
                             CurvePoint* tangent);

// Arc and line payloads from their pools.
CurveArcData* CurveArcDataNew();
void CurveArcDataFree(CurveArcData* arc);
CurveArcData* CurveArcDataCopy(const CurveArcData* src, CurveArcData* dst);
CurveArcData* CurveArcDataDup(const CurveArcData* src);
bool CurveArcDataOffset(const CurveArcData* src, double distance, CurveArcData* dst);
CurveLineData* CurveLineDataNew();
void CurveLineDataFree(CurveLineData* line);
CurveLineData* CurveLineDataDup(const CurveLineData* src);
CurveLineData* CurveLineDataSet(CurveLineData* line, const CurvePoint* start,
                                const CurvePoint* end);

// Frees a polyline payload with its vertex array and pieces.
void CurvePolylineDataDestroy(CurvePolylineData* data);
