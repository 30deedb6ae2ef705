// Root solvers and rational derivatives.  A root solver gives the number of
// roots written (0, 1 or 2), or -1 when the equation vanishes identically;
// each root has a multiplicity (1 simple, 2 double).
#pragma once

#include "curves/curve_base.h"

int LinearRoot(double a, double b, double* root, int* mult);
int QuadraticRoots(double a, double b, double c, double roots[2], int mult[2]);
int BernsteinQuadraticRoots(double b0, double b1, double b2, double roots[2], int mult[2]);
int QuadraticRootsPlain(double a, double b, double c, double roots[2]);
int RatioCriticalPoints(double a, double b, double c, double d, double e, double f,
                        double roots[2], int mult[2]);
bool RatioMinimumAt(double a, double b, double c, double d, double e, double f, double* t);
void BinomialTable(int m, double* table);
// coefficients: C0, C1, C2 as (x, y, w) triples; out: 3·(n + 1) doubles.
void HomogeneousQuadraticDerivatives(const double coefficients[9], double t, int n, double* out);
// hom: 3·(n + 1) doubles (x, y, w per order).  False for a zero weight or when
// the work table cannot be allocated.
bool RationalDerivatives(const double* hom, int n, CurvePoint* out);
bool SpeedDerivatives(const CurvePoint* first, const double* table, int n, double* out);
bool UnitNormalDerivatives(const CurvePoint* deriv, int n, CurvePoint* out);
bool OffsetCurveDerivatives(const CurvePoint* deriv, double distance, int n, CurvePoint* out);
bool IntervalsOverlap(double lo1, double hi1, double lo2, double hi2);
double* CopyDoubles(const double* src, int n, double* dst);
void ZeroDoubles(double* values, int n);
double MaxAbsDouble(const double* values, int n);
void OrderPair(double a, double b, double* low, double* high);
void SwapDoubleArrays(double* a, double* b, int n);
