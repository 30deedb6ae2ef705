// Program-wide results and state (one user-interface thread) and the
// plane-geometry helpers on points of two doubles that write the shared
// result point.
#pragma once

#include "document/records.h"

namespace vorplex {

// The shared result point, written by the plane-geometry helpers and the
// geometry services that produce a point; callers read it at once.
extern double g_dResultX;
extern double g_dResultY;
// The distance left by COrvaneDoc::PerpendicularFoot.
extern double g_dResultDist;
// Read position of the token readers (NextToken, ReadSignedInteger, ReadNumber).
extern int g_nTokenPos;
// Import state shared with the readers: reader units to mils, the polarity
// pass of new objects, the reader's path state (0 after every commit).
extern double g_dImportScale;
extern int g_nImportPass;
extern int g_nImportPathState;
// Set by the Gerber importer before each file: the next SetAperture clears
// the import remap.
extern int g_bResetApertureRemap;

// Plane-geometry helpers on points of two doubles.
// Result point = (x + r cos a, y + r sin a).
void PolarPoint(double x, double y, double dAngle, double r);
double SinOfQuotient(double a, double b);
// Direction of q seen from p, radians in [0, 2 pi); 0 when p == q.
double DirectionAngle(const DPoint& p, const DPoint& q);
double PointDistance(const DPoint& p, const DPoint& q);
// Distance of p from the line a-b.  nMode 1 also puts the foot of the
// perpendicular into the result point and returns 99999999.0 (result point
// untouched) when the foot is not on the segment.
double PointSegmentDistance(const DPoint& a, const DPoint& b, const DPoint& p, int nMode);
// a + (b - a) / 2 with the difference wrapped at 3.1414 / 6.2828.
double MidAngle(double a, double b);

}  // namespace vorplex
