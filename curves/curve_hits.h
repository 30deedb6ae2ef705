// Segment intersection solvers: any two segments through one Bernstein
// quadratic, a segment against a whole line, the end-point hits of
// overlapping segments and arcs, and the drivers over polyline blocks that
// record hits as CurveIntersection records.  Hit arrays hold at least two
// entries; a result of -1 means the two lie on one line or one circle.
#pragma once

#include "curves/curve_base.h"

struct CurveList;

bool CurveIntersectionAdd(double tA, int segmentA, double tB, int segmentB, const CurvePoint* pt,
                          int type, int recent, CurveList* list);
int CurveLineOverlap(const CurveLineData* a, double a0, double a1, const CurveLineData* b,
                     double b0, double b1, double tA[], double tB[], CurvePoint pts[],
                     int kinds[]);
int CurveIntersectSortByA(double tA[], double tB[], CurvePoint pts[], int kinds[], int n);
int CurveSegmentHits(const CurveSegment* a, const CurveSegment* b, double tA[], double tB[],
                     CurvePoint pts[], int types[]);
int CurveSegmentHitsOrdered(const CurveSegment* x, const CurveSegment* y, CurvePoint* chordY,
                            double tX[], double tY[], CurvePoint pts[], int types[]);
int CurveSegmentLineHits(const CurveSegment* s, const CurveLineData* line, double tS[],
                         double tL[], CurvePoint pts[], int types[]);
int CurveSegmentOverlapHits(const CurveSegment* a, const CurveSegment* b, double tA[], double tB[],
                            CurvePoint pts[], int types[]);
bool CurveOverlapHitIsNew(const double tA[], const double tB[], int type, int n);
int CurveArcOverlapHits(const CurveArcData* a, double a0, double a1, const CurveArcData* b,
                        double b0, double b1, double tA[], double tB[], CurvePoint pts[],
                        int types[]);
bool CurveArcOverlapIsNew(const double tA[], const double tB[], int type, int n);

// Polyline block drivers; each returns the number of records added and
// advances the offsets by the block's segment count.
int CurvePolylineHits(const CurvePolylineData* a, int* offsetA, const CurvePolylineData* b,
                      int* offsetB, CurveList* list);
int CurvePolylineSelfHits(const CurvePolylineData* block, int* offset, CurveList* list);
int CurvePolylineLineHits(const CurvePolylineData* block, int* offset, const CurveLineData* line,
                          CurveList* list);
int CurvePolylineArcHits(const CurvePolylineData* block, int* offset, const CurveArcData* arc,
                         bool fullCircle, CurveList* list);
