// Evaluation by kind, offsets, sampling and boxes of curves, and the
// ordering of curves into chains by their end points.
#pragma once

#include "curves/curve_base.h"

struct CurveList;

// Writes the point of a list element (the start or the end of a curve).
using CurveEndPointFn = bool (*)(void* data, CurvePoint* out);

// Evaluation by kind (line, arc, polyline, corner); false for other kinds
// and when the kind's routine fails.
bool CurveEvaluateDerivatives(const Curve* curve, const double* t, int order, CurvePoint* out);
bool CurvePointAt(const Curve* curve, const double* t, CurvePoint* out);
bool CurveEvaluate(const Curve* curve, const double* t, CurvePoint* point, CurvePoint* tangent);
bool CurveTangentAt(const Curve* curve, const double* t, CurvePoint* out);
double CurveTangentAngleAt(const Curve* curve, const double* t);
bool CurveStartPoint(const Curve* curve, CurvePoint* out);
bool CurveStartTangent(const Curve* curve, CurvePoint* out);
bool CurveStartPointTangent(const Curve* curve, CurvePoint* point, CurvePoint* tangent);
double CurveStartTangentAngle(const Curve* curve);
bool CurveEndPoint(const Curve* curve, CurvePoint* out);
bool CurveEndTangent(const Curve* curve, CurvePoint* out);
bool CurveEndPointTangent(const Curve* curve, CurvePoint* point, CurvePoint* tangent);
double CurveEndTangentAngle(const Curve* curve);
bool CurveOffsetDerivatives(const Curve* curve, const double* t, int order, double distance,
                            CurvePoint* out);
bool CurveOffsetPoint(const Curve* curve, const double* t, double distance, CurvePoint* out);
bool CurveSamplePoints(const Curve* curve, const double* from, const double* to, int n,
                       CurvePoint* points, CurvePoint* tangentFrom, CurvePoint* tangentTo);

// Boxes.
void CurveUpdateBox(Curve* curve);
bool CurveListBox(const CurveList* curves, CurveBox* box);
bool CurveListBoxUnion(const CurveList* curves, CurveBox* box);

// End-point callbacks for lists of curves.
bool CurveStartPointOf(void* curve, CurvePoint* out);
bool CurveEndPointOf(void* curve, CurvePoint* out);

// Chaining.  The elements are only reordered (nodes are moved, nothing is
// copied); the destination is returned, or null when a working list header
// cannot be allocated (the source is then unchanged).
CurveList* CurveChainByEndpoints(CurveList* source, CurveEndPointFn start, CurveEndPointFn end,
                                 bool keepDirection, CurveList* destination, double* largestGap,
                                 void** before, void** after);
CurveList* CurveChainList(CurveList* source, CurveEndPointFn start, CurveEndPointFn end,
                          bool keepDirection, CurveList* destination);
double CurveChainGap(const CurveList* source, CurveEndPointFn start, CurveEndPointFn end,
                     void** before, void** after);

// Polylines from chains of line and arc curves (the list is put in chain
// order in place).
Curve* CurvePolylineFromChain(CurveList* curves, double tolerance);
CurveList* CurvePolylinesFromChain(CurveList* curves, double tolerance, CurveList* out);
