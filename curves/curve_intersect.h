// Curve intersection: the line and arc solvers, the array drivers and the
// list drivers with polylines and self-crossings.  Result arrays hold at
// least two entries; the results are CurveResult codes.
#pragma once

#include "curves/curve_base.h"

// Curve intersection comes in three layers: solvers that take bare line and arc payloads, array
// drivers that take whole curves and write parallel result arrays supplied by the caller, and list
// drivers and polyline loops that take a CurveList instead. The list type is only declared, which
// is enough for the pointers used here; code that reads the list needs its own header.
struct CurveList;

// Array drivers.
int CurveIntersect(const Curve* a, const Curve* b, double tA[], double tB[], CurvePoint pts[],
                   int kinds[], uint8_t flags[]);
int CurveIntersectUnbounded(const Curve* a, const Curve* b, double tA[], double tB[],
                            CurvePoint pts[], int kinds[], uint8_t flags[]);

// List drivers.
int CurveSelfIntersectionCount(const Curve* polyline, CurveList* list);
int CurveIntersectToList(const Curve* a, const Curve* b, CurveList* list);
int CurveIntersectAllToList(const Curve* a, const Curve* b, CurveList* list);
int CurveLineOverlapToList(const Curve* a, const Curve* b, CurveList* list);
int CurveArcOverlapToList(const Curve* a, const Curve* b, CurveList* list);
bool CurveIntersectionInsert(CurveList* list, CurveParam a, CurveParam b, CurvePoint pt,
                             double distance, int kind, uint8_t flag);
void CurveIntersectionSwapAB(CurveList* list, int n);
int CurveIntersectionDropClosing(double endParam, int lastSegment, int side, CurveList* list, int n);
bool CurveIsClosed(const Curve* curve);

// Solvers over payloads.
int CurveLineLineSolve(const CurveLineData* a, const CurveLineData* b, double tA[], double tB[],
                       CurvePoint pts[], int kinds[], uint8_t flags[]);
// The line comes first, so a caller holding the arc first has to exchange the payloads and also
// the two parameter arrays. A line meets a circle in at most two points, which the two-entry
// minimum of the arrays covers.
int CurveLineArcSolve(const CurveLineData* line, const CurveArcData* arc, double tLine[],
                      double tArc[], CurvePoint pts[], int kinds[], uint8_t flags[]);
int CurveArcArcSolve(const CurveArcData* a, const CurveArcData* b, double tA[], double tB[],
                     CurvePoint pts[], int kinds[], uint8_t flags[]);
int CurveLineLineSolveBounded(const CurveLineData* a, double a0, double a1, const CurveLineData* b,
                              double b0, double b1, double tA[], double tB[], CurvePoint pts[],
                              int kinds[]);
// Bounds follow the argument order: a0 and a1 sit beside the line, b0 and b1 beside the arc. There
// is no flags array here.
int CurveLineArcSolveBounded(const CurveLineData* line, double a0, double a1,
                             const CurveArcData* arc, double b0, double b1, double tA[],
                             double tB[], CurvePoint pts[], int kinds[]);
int CurveArcArcSolveBounded(const CurveArcData* a, double a0, double a1, const CurveArcData* b,
                            double b0, double b1, double tA[], double tB[], CurvePoint pts[],
                            int kinds[]);

// Polyline loops over the first block and every piece; the number of
// records appended.
int CurvePolylineSelfIntersect(const CurvePolylineData* data, CurveList* list);
int CurvePolylinePairIntersect(const CurvePolylineData* a, const CurvePolylineData* b,
                               CurveList* list);
// The number of hits grows with the segments: a zigzag of three can cross one line three times,
// more than the two entries a result array is sure to have.
int CurvePolylineLineIntersect(const CurvePolylineData* data, const CurveLineData* line,
                               CurveList* list);
int CurvePolylineArcIntersect(const CurvePolylineData* data, const CurveArcData* arc,
                              bool fullCircle, CurveList* list);
