// Line and arc primitives.  A segment is five doubles (start x, start y,
// bulge, end x, end y), the rational quadratic with control points start,
// M and end and weight c on M.  A positive bulge runs counter-clockwise.
#pragma once

#include "curves/curve_base.h"

// Only a pointer to this type appears below, in CurveArcAxisExtremes, so a forward declaration is
// enough; a caller that builds or reads a list needs the full definition.
struct CurveList;

// Evaluation and queries.
bool CurveSegmentEvaluate(const CurveSegment* seg, double t, CurvePoint* point, CurvePoint* deriv);
// `out` is a bare pointer with no length beside it, so the caller has to size it for the order
// requested.
bool CurveSegmentDerivatives(const CurveSegment* seg, double t, int order, CurvePoint* out);
// False when the work buffer cannot be allocated.
bool CurveSegmentHigherDerivatives(const CurveSegment* seg, double t, int order, CurvePoint* out);
// Nine doubles are three for each of the three control points. The bound is not enforced: an array
// parameter is a pointer in C++, so a shorter buffer still compiles.
void CurveSegmentControlPoints(const CurveSegment* seg, double out[9]);
// For a half circle the end tangents are parallel, so M lies at infinity while its weight c is 0.
// Only the product of the two stays finite, which is why the middle point is wanted in weighted
// form.
void CurveSegmentWeightedMiddle(const CurveSegment* seg, double out[3]);
CurvePoint* CurveSegmentStartTangent(const CurveSegment* seg, CurvePoint* out);
CurvePoint* CurveSegmentEndTangent(const CurveSegment* seg, CurvePoint* out);
CurvePoint* CurveSegmentCenter(const CurveSegment* seg, CurvePoint* out);
double CurveSegmentRadius(const CurveSegment* seg);
int CurveSegmentDirection(const CurveSegment* seg);
double CurveSegmentBulge(const CurveSegment* seg);
void CurveSegmentEnds(const CurveSegment* seg, CurvePoint* start, CurvePoint* end, double* bulge);
double CurveSegmentSagitta(const CurveSegment* seg);
CurvePoint* CurveSegmentBulgeVector(const CurveSegment* seg, CurvePoint* out);
// Curvature is the reciprocal of the radius in size, so radius 4 gives 0.25. It stays finite for a
// line, which has no finite radius or centre.
double CurveSegmentCurvature(const CurveSegment* seg);
double CurveSegmentLength(const CurveSegment* seg);
bool CurveSegmentInfo(const CurveSegment* seg, CurvePoint* centre, CurvePoint* end, double* radius,
                      double* startAngle, double* sweep, int* direction);
double CurveSegmentSweepRange(const CurveSegment* seg, double a, double b);
// The parameter of a rational quadratic is not proportional to the angle. On a quarter circle t =
// 0.5 is at 45 degrees by symmetry, but t = 0.25 is at about 21.6 degrees, not 22.5, so angles
// must not be interpolated linearly in t.
double CurveSegmentAngleAt(const CurveSegment* seg, double t);
double CurveSegmentParamAtAngle(const CurveSegment* seg, double angle);

// Boxes and extremes.
int CurveSegmentExtremeParams(const CurveSegment* seg, int axis, double out[2]);
CurveBox* CurveSegmentBox(const CurveSegment* seg, double a, double b, CurveBox* box);
CurveBox* CurveSegmentBoxExtend(const CurveSegment* seg, double a, double b, CurveBox* box);
// The two ends do not bound an arc. The half circle from (1, 0) counter-clockwise to (-1, 0) has
// both ends at y = 0 but reaches y = 1, so axis extremes inside the range count too.
CurveBox* CurveSegmentAddExtremes(const CurveSegment* seg, double a, double b, CurveBox* box);

// Points.
bool CurveSegmentPointParam(const CurveSegment* seg, const CurvePoint* p, double* t,
                            CurvePoint* foot);
bool CurveSegmentNearPoint(const CurveSegment* seg, const CurvePoint* p, double maxDistance,
                           double* t, double* distance);

// Constructions.
CurveSegment* CurveSegmentThroughPoint(const CurvePoint* start, const CurvePoint* through,
                                       const CurvePoint* end, CurveSegment* out);
// One tangent and two points fix the circle: start (0, 0), tangent (1, 0) and end (1, 1) give
// centre (0, 1) and radius 1.
CurveSegment* CurveSegmentFromTangent(const CurvePoint* start, const CurvePoint* tangent,
                                      const CurvePoint* end, CurveSegment* out);
// Two ends and two tangents say more than one arc needs. A single arc matches both tangents only
// when they make equal angles with the chord.
CurveSegment* CurveSegmentFromTangents(const CurvePoint* start, const CurvePoint* startTangent,
                                       const CurvePoint* end, const CurvePoint* endTangent,
                                       CurveSegment* out);
double HalfAngleTangent(double x, double y);
// The centre must be equally far from both ends, or no circle around it meets them. Two arcs still
// join the ends, and `direction` chooses between them.
CurveSegment* CurveSegmentAroundCenter(const CurvePoint* start, const CurvePoint* end,
                                       const CurvePoint* centre, int direction, CurveSegment* out);
CurveSegment* CurveSegmentHalfCircle(const CurvePoint* centre, double radius, CurveSegment* out);
// The start fixes both the radius and the opposite end: centre (1, 1) and start (3, 1) put the end
// at (-1, 1).
CurveSegment* CurveSegmentHalfCircleFrom(const CurvePoint* centre, const CurvePoint* start,
                                         CurveSegment* out);
// After a full turn the end falls on the start, and two equal ends with a bulge no longer say
// where the centre lies. A whole circle therefore needs more than one segment.
CurveSegment* CurveSegmentFromPolar(const CurvePoint* centre, double radius, double startAngle,
                                    double sweep, int direction, CurveSegment* out);
CurveSegment* CurveSegmentAroundCorner(const CurvePoint* corner, double radius,
                                       const CurvePoint* in, const CurvePoint* outDir,
                                       CurveSegment* out);
CurveSegment* CurveSegmentBetweenOffsets(const CurvePoint* first, const CurvePoint* second,
                                         const CurvePoint* in, const CurvePoint* outDir,
                                         double distance, CurveSegment* out);
CurveSegment* CurveSegmentStraight(const CurvePoint* start, const CurvePoint* end,
                                   CurveSegment* out);
CurveSegment* CurveSegmentMake(const CurvePoint* start, const CurvePoint* end, double bulge,
                               CurveSegment* out);
CurveSegment* CurveSegmentCopy(const CurveSegment* src, CurveSegment* dst);
bool CurveSegmentTangentCircleCenter(const CurvePoint* point, const CurvePoint* tangent,
                                     const CurvePoint* other, CurvePoint* out);

// Transformations.
CurveSegment* CurveSegmentReverse(const CurveSegment* src, CurveSegment* dst);
// Works in place, unlike CurveSegmentReverse, which takes separate source and destination
// pointers.
CurveSegment* CurveSegmentNegateBulge(CurveSegment* seg);
CurveSegment* CurveSegmentComplement(const CurveSegment* seg, CurveSegment* out);
CurveSegment* CurveSegmentSubrange(const CurveSegment* seg, double a, double b, CurveSegment* out);
bool CurveSegmentSubrangeEnds(const CurveSegment* seg, double a, double b, CurvePoint* start,
                              CurvePoint* end, double* bulge);
CurveSegment* CurveSegmentExtendTo(const CurveSegment* seg, double a, double b, CurveSegment* out);
// A half needs a new curve shape as well as a new end: splitting a half circle into quarters takes
// the weight on M from 0 to about 0.7071.
void CurveSegmentSplitHalf(const CurveSegment* seg, CurveSegment* first, CurveSegment* second);
bool CurveSegmentOffset(const CurveSegment* seg, double distance, CurveSegment* out);
CurveSegment* CurveSegmentConcentric(const CurveSegment* seg, double radius, CurveSegment* out);
bool CurveSegmentConcentricSigned(const CurveSegment* seg, double radius, CurveSegment* out);

// Arc payloads.  An arc parameter in [0, 2] runs over the arc (0..1) and its
// complement (1..2).
bool CurveArcEval(const CurveArcData* arc, double t, int order, CurvePoint* out);
void CurveArcPointTangent(const CurveArcData* arc, double t, CurvePoint* point,
                          CurvePoint* tangent);
// With the parameter running on into the complement, a quarter arc of radius 1 measures about
// 1.5708 over 0..1 and 4.7124 over 1..2.
double CurveArcLength(const CurveArcData* arc, double t0, double t1);
// Parameters 0 and 2 are the same point of the circle, so the range given decides which of them
// can be the answer there.
bool CurveArcParamNear(const CurveArcData* arc, double tMin, double tMax, const CurvePoint* p,
                       double tolerance, double* t, double* distance);
bool CurveArcParamOfPoint(const CurveArcData* arc, double tMin, double tMax, const CurvePoint* p,
                          double* t, CurvePoint* foot);
// Appends CurveExtremum records; the number appended, or -1 (and nothing
// appended) when a record cannot be allocated.
int CurveArcAxisExtremes(const CurveArcData* arc, double tMin, double tMax, int axis,
                         CurveList* list);
CurveArcData* CurveArcDataComplement(const CurveArcData* src, CurveArcData* dst);
CurveArcData* CurveArcDataReverse(const CurveArcData* src, CurveArcData* dst);
CurveArcData* CurveArcDataNegate(CurveArcData* arc);
double CurveArcDataRadius(const CurveArcData* arc);
double CurveArcDataSweep(const CurveArcData* arc, double t0, double t1);
double CurveArcDataAngleAt(const CurveArcData* arc, double t);
double CurveArcDataParamAtAngle(const CurveArcData* arc, double angle);
int CurveArcDataDirection(const CurveArcData* arc);
double CurveArcDataBulge(const CurveArcData* arc);
// A zero radius has no finite curvature. Passing the value through `out` leaves the return free
// for a status, which CurveSegmentCurvature has no room for.
bool CurveArcDataCurvature(const CurveArcData* arc, double* out);
double CurveArcDataStartAngle(const CurveArcData* arc);
CurvePoint* CurveArcDataCenter(const CurveArcData* arc, CurvePoint* out);
// The centre lies where the normal to the tangent meets the perpendicular bisector of the chord; a
// tangent along the chord makes these parallel, so no finite centre exists.
bool CurveArcCenterFromTangent(const CurvePoint* start, const CurvePoint* end,
                               const CurvePoint* tangent, CurvePoint* out);
bool CurveArcDataIsZeroRadius(const CurveArcData* arc);
// A range of 0 to 2 ends where it starts, so it cannot be told apart from an empty one by its end
// points alone.
bool CurveArcDataSegment(const CurveArcData* arc, double t0, double t1, CurvePoint* start,
                         CurvePoint* end, double* bulge);
CurveBox* CurveArcBox(const CurveArcData* arc, double t0, double t1, CurveBox* box);
