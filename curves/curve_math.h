// Curve arithmetic: tolerance accessors, vector and point arithmetic, angles
// and bulge formulas, boxes, and line payloads.
#pragma once

#include "curves/curve_base.h"

// Tolerances.
void CurveSetTolerance(double t);
// Can be called before or after CurveSetTolerance with the same outcome, since that function keeps
// the ratio.
void CurveSetPointTolRatio(double r);
double CurveGetTolerance();
double CurveGetPointTolRatio();
// Meant for values compared at the point tolerance; CurveIsZeroParam uses the base tolerance, as
// the parameter tests do.
bool CurveIsZero(double x);
bool CurveIsZeroParam(double x);
bool CurveVecIsZero(const CurvePoint* v);
bool CurvePointsEqual(const CurvePoint* a, const CurvePoint* b);
void CurveNoop();

// Vectors and points.  Each writes out and returns it unless it gives a number.
CurvePoint* CurveVecAdd(const CurvePoint* a, const CurvePoint* b, CurvePoint* out);
CurvePoint* CurveVecSub(const CurvePoint* a, const CurvePoint* b, CurvePoint* out);
CurvePoint* CurveVecNeg(const CurvePoint* v, CurvePoint* out);
CurvePoint* CurveVecScale(const CurvePoint* v, double s, CurvePoint* out);
CurvePoint* CurveVecAddScaled(const CurvePoint* p, const CurvePoint* v, double s, CurvePoint* out);
CurvePoint* CurveVecCombine(const CurvePoint* a, double s, const CurvePoint* b, double t,
                            CurvePoint* out);
CurvePoint* CurveVecAdd2Scaled(const CurvePoint* p, const CurvePoint* a, double s,
                               const CurvePoint* b, double t, CurvePoint* out);
// Values of t outside 0..1 extrapolate along the line; nothing is clamped.
CurvePoint* CurveVecLerp(const CurvePoint* a, const CurvePoint* b, double t, CurvePoint* out);
CurvePoint* CurveVecMidpoint(const CurvePoint* a, const CurvePoint* b, CurvePoint* out);
CurvePoint* CurveVecAddRightNormal(const CurvePoint* p, const CurvePoint* v, double s,
                                   CurvePoint* out);
CurvePoint* CurveVecRightNormal(const CurvePoint* v, CurvePoint* out);
double CurveVecDot(const CurvePoint* a, const CurvePoint* b);
double CurveVecCross(const CurvePoint* a, const CurvePoint* b);
double CurveVecLength(const CurvePoint* v);
double CurveVecLengthSq(const CurvePoint* v);
double CurveVecNormL1(const CurvePoint* v);
double CurveDist(const CurvePoint* a, const CurvePoint* b);
double CurveDistSq(const CurvePoint* a, const CurvePoint* b);
double CurveDistL1(const CurvePoint* a, const CurvePoint* b);
// Check the result before using out, which keeps its old contents when v is too short.
bool CurveVecNormalize(const CurvePoint* v, CurvePoint* out);
bool CurveVecScaleL1(const CurvePoint* v, CurvePoint* out);
bool CurveVecParallel(const CurvePoint* a, const CurvePoint* b);
// Both vectors must have nonzero length, as the product of the lengths is the divisor; the same
// holds for CurveVecCosAngle.
double CurveVecSinAngle(const CurvePoint* a, const CurvePoint* b);
double CurveVecCosAngle(const CurvePoint* a, const CurvePoint* b);
double CurveVecAngleBetween(const CurvePoint* a, const CurvePoint* b);
double CurveVecAngle(const CurvePoint* v);
bool CurveVecBetween(const CurvePoint* a, const CurvePoint* b, const CurvePoint* v);
// The angle is in radians. When many vectors turn by one angle, call CurveVecRotateCS with a
// cosine and sine worked out once.
CurvePoint* CurveVecRotate(const CurvePoint* v, double angle, CurvePoint* out);
CurvePoint* CurveVecRotateCS(const CurvePoint* v, double cs, double sn, CurvePoint* out);
CurvePoint* CurvePointRotate(const CurvePoint* p, const CurvePoint* centre, double angle,
                             CurvePoint* out);
CurvePoint* CurvePointRotateCS(const CurvePoint* p, const CurvePoint* centre, double cs,
                               double sn, CurvePoint* out);
CurvePoint* CurvePointMirror(const CurvePoint* p, const CurvePoint* q, const CurvePoint* n,
                             CurvePoint* out);
// Unlike CurvePointMirror this takes a direction, so it needs no base point; n must again have
// unit length.
CurvePoint* CurveVecReflect(const CurvePoint* v, const CurvePoint* n, CurvePoint* out);
double CurveTriangleArea2(const CurvePoint* a, const CurvePoint* b, const CurvePoint* c);
// Pass null for out when the parameter alone is wanted. CurveLineParamOfPoint is the variant that
// accepts a line without length.
double CurveProjectParam(const CurvePoint* a, const CurvePoint* b, const CurvePoint* p,
                         CurvePoint* out);
int CurvePointSide(const CurvePoint* p, const CurvePoint* q, const CurvePoint* v);
void CurveChordCoords(const CurvePoint* a, const CurvePoint* b, const CurvePoint* p, double* u,
                      double* v);

// Angles and bulges.
double CurveAngle2(double y, double x);
// A bulge is the tangent of a quarter of the sweep: 1 gives pi, a half circle, and 0 a straight
// segment. The sign carries the turning direction, and the result stays within one full turn
// either way.
double CurveBulgeToAngle(double b);
double CurveTanHalf(double x);
double CurveSubArcBulge(double b, double t0, double t1);
double CurveArcParamBlend(double b, double s, double t0, double t1);
double CurveBulgeParamAtAngle(double angle, double b);
double CurveBulgeAngleAtParam(double t, double b);
// Cuts towards zero, so 1.7 falls in segment 1 and -0.3 in segment 0. Call it again after changing
// m_dT, because the segment is a stored copy.
CurveParam* CurveParamSetSegment(CurveParam* param);

// Boxes.
CurveBox* CurveBoxInit(CurveBox* box, const CurvePoint* p);
// The box must already hold valid limits, from CurveBoxInit for instance; there is no empty box
// that grows from nothing.
CurveBox* CurveBoxExtend(CurveBox* box, const CurvePoint* p);
// With n of zero or less, out is left unwritten, so the caller must not read it then.
CurveBox* CurveBoxFromPoints(const CurvePoint* points, int n, CurveBox* out);
CurveBox* CurveBoxUnion(CurveBox* box, const CurveBox* other);
CurveBox* CurveBoxUnionTo(const CurveBox* a, const CurveBox* b, CurveBox* out);
CurveBox* CurveBoxCopy(const CurveBox* src, CurveBox* dst);
CurveBox* CurveBoxInflate(CurveBox* box, double m);
// A null centre means the origin, and negative sizes are taken by absolute value.
CurveBox* CurveBoxFromCenter(CurveBox* box, const CurvePoint* centre, double w, double h);
CurvePoint* CurveBoxCenter(const CurveBox* box, CurvePoint* out);
double CurveBoxWidth(const CurveBox* box);
double CurveBoxHeight(const CurveBox* box);
// Points on the border are inside; m widens the box on all four sides.
bool CurveBoxContains(const CurveBox* box, const CurvePoint* p, double m);
bool CurveBoxesOverlapBy(const CurveBox* a, const CurveBox* b, double m);
bool CurveBoxesOverlap(const CurveBox* a, const CurveBox* b);
// The point tolerance is added to m, so a margin of 0 matches CurveBoxesOverlap.
bool CurveBoxesOverlapMargin(const CurveBox* a, const CurveBox* b, double m);
CurveBox* CurveLineBox(const CurveLineData* line, double t0, double t1, CurveBox* box);

// Line payloads.
void CurveLineEval(const CurveLineData* line, double t, int order, CurvePoint* out);
// Pass null for the part that is not wanted. The tangent is the full vector from start to end, not
// a unit vector.
void CurveLinePointTangent(const CurveLineData* line, double t, CurvePoint* point,
                           CurvePoint* tangent);
double CurveLineParamOfPoint(const CurveLineData* line, const CurvePoint* p, CurvePoint* foot);
CurveLineData* CurveLineOffset(const CurveLineData* src, double distance, CurveLineData* dst);
// Signed: on a line of length 10, going from 0.75 to 0.25 gives -5.
double CurveLineLength(const CurveLineData* line, double t0, double t1);
double CurveLineSpanL1(const CurveLineData* line);
CurveLineData* CurveLineReverse(const CurveLineData* src, CurveLineData* dst);
// Reports the part from t0 to t1, with a bulge of 0 because it is straight. The three outputs may
// each be null, and the result is true whatever the input.
bool CurveLineSegment(const CurveLineData* line, double t0, double t1, CurvePoint* start,
                      CurvePoint* end, double* bulge);
// Gives null when the allocation fails. The caller owns the block and returns it with
// CurveFreeBlock.
CurveLineData* CurveLineDataFromPoints(const CurvePoint* p, const CurvePoint* q);
void CurveFreeBlock(void* block);
