// The 2D curve library: shared records, kinds, result codes, tolerances and
// the memory functions through which every allocation of the library goes.
//
// The library is a set of plain functions over plain records.  It shows no
// messages and raises nothing: failure is a null pointer, false or a negative
// result.  A Curve owns its payload; lists never own their data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <numbers>

// Angles of the library, in radians (the same doubles as the program's own
// constants: the library includes nothing of the program).
inline constexpr double kCurvePi = std::numbers::pi;
inline constexpr double kCurveHalfPi = kCurvePi / 2;
inline constexpr double kCurveTwoPi = 2 * kCurvePi;

// A plane point or vector.
struct CurvePoint {
  double m_dX;
  double m_dY;
};

// An axis-parallel box.
struct CurveBox {
  double m_dMinX;
  double m_dMinY;
  double m_dMaxX;
  double m_dMaxY;
};

// Kinds of a curve (Curve::m_nKind).
enum CurveKind : int {
  CURVE_KIND_LINE = 0,
  CURVE_KIND_ARC = 1,
  CURVE_KIND_POLYLINE = 2,
  CURVE_KIND_CORNER = 6,
};

// Results of the intersection operations (>= 0 is a count).
enum CurveResult : int {
  CURVE_RESULT_COINCIDE = -1,   // collinear lines or arcs on one circle
  CURVE_RESULT_BAD_KIND = -4,   // a kind the array drivers do not handle
  CURVE_RESULT_SAME_CURVE = -25 // both arguments are one curve object
};

// Kinds of one intersection result.
enum CurveHitKind : int {
  CURVE_HIT_CROSSING = 1,
  CURVE_HIT_TOUCHING = 2,
  CURVE_HIT_OVERLAP_INSIDE = -2,  // overlap boundary inside the other segment
  CURVE_HIT_OVERLAP_END = -1,     // overlap boundary where two ends meet
};

struct CurveList;

// One curve.
struct Curve {
  int32_t m_nKind;   // CurveKind
  void* m_pData;     // owned payload of the kind
  CurveBox m_box;    // box of the part m_dT0 .. m_dT1
  double m_dT0;      // start parameter of the part in use
  int32_t m_nFlag;   // polyline: first segment in use; line 1; arc, corner 0
  double m_dT1;      // end parameter of the part in use
  int32_t m_nInfo;   // polyline: last segment in use; line 2 (or 1); arc 1 = full circle
};

// Line payload: point at t is (1 - t)·start + t·end.
struct CurveLineData {
  CurvePoint m_ptStart;
  CurvePoint m_ptEnd;
};

// Arc payload.  The first five doubles have the layout of a CurveSegment
// (start x, start y, bulge, end x, end y).
struct CurveArcData {
  CurvePoint m_ptStart;
  double m_dBulge;
  CurvePoint m_ptEnd;
  uint8_t m_bZeroRadius;  // the arc stands for the single point at its centre
};

// One polyline vertex; the bulge belongs to the segment to the next vertex.
struct CurveVertex {
  double m_dX;
  double m_dY;
  double m_dBulge;
};

// A polyline vertex block.  The curve's own block may hold further blocks
// (pieces) that continue the chain from its last vertex; piece blocks keep
// m_pPieces null.
struct CurvePolylineData {
  CurveVertex* m_pVertices;  // owned; capacity·24 - 8 bytes
  int32_t m_nCount;
  int32_t m_nCapacity;
  CurveList* m_pPieces;      // owned list of CurvePolylineData, or null
};

// Corner payload: a curve of zero length where two curves meet.
struct CurveCornerData {
  CurvePoint m_pt;
  CurvePoint m_vecIn;
  CurvePoint m_vecOut;
};

// A parameter and the segment it lies on.
struct CurveParam {
  double m_dT;
  int32_t m_nSegment;
};

// One intersection record of a list.
struct CurveIntersection {
  CurvePoint m_pt;
  double m_dDistance;
  double m_dParamA;
  int32_t m_nSegmentA;
  double m_dParamB;
  int32_t m_nSegmentB;
  int32_t m_nType;       // CurveHitKind
  uint8_t m_bNearTangent;
};

// One axis-extreme point.
struct CurveExtremum {
  double m_dParam;
  int32_t m_nSegment;
  double m_dValue;
  int32_t m_nMark;
};

// A segment is a view of five doubles: start x, start y, bulge, end x, end y
// (the head of a CurveArcData, or a CurveVertex followed by the next vertex's
// x and y).  It is always handled through a pointer to its first double.
using CurveSegment = double;

// Tolerances, process-wide.
extern double g_dCurvePointTol;  // 1e-11: coordinates coincide, lengths zero
extern double g_dCurveTol;       // 1e-12: parameters coincide, bulges zero
extern double g_dCurveFineTol;   // 1e-14: kept at g_dCurveTol × 0.01

// Memory.  CurveAlloc(0) gives a 32-byte block; a negative size gives null.
void* CurveAlloc(int size);
void* CurveRealloc(void* block, int size);
void CurveFree(void* block);

// Allocation accounting and failure injection, for tests.  After
// CurveAllocFailAfter(n) the next n allocations succeed and every later one
// fails until CurveAllocFailAfter(-1) is called.
void CurveAllocFailAfter(int n);
long CurveAllocLiveBlocks();   // blocks handed out and not freed
long CurveAllocCalls();        // allocations attempted since the start

// Segment views.
inline CurveSegment* CurveArcSegment(CurveArcData* arc) { return reinterpret_cast<double*>(arc); }
inline const CurveSegment* CurveArcSegment(const CurveArcData* arc) {
  return reinterpret_cast<const double*>(arc);
}
