// Curve objects: the record pools, the constructors of lines, arcs, circles
// and corners, the arc queries, and the corner, arc and line payloads.
#include "curves/curve_object.h"

#include <cmath>

#include "curves/curve_block.h"
#include "curves/curve_list.h"
#include "curves/curve_math.h"
#include "curves/curve_segment.h"

namespace {

// With the counts at zero a pool has no slots, so until a cache size is set its blocks come
// directly from CurveAlloc and go back to CurveFree.
CurvePool g_curvePool = {0, 0, nullptr, 0, static_cast<int>(sizeof(Curve))};
CurvePool g_arcPool = {0, 0, nullptr, 0, static_cast<int>(sizeof(CurveArcData))};
CurvePool g_linePool = {0, 0, nullptr, 0, static_cast<int>(sizeof(CurveLineData))};

// Frees the cached blocks and then the cache itself. Clearing m_pCache lets CurvePoolTake build a
// new cache later, and the zero slot count keeps the slot loops off the freed array.
void Flush(CurvePool* pool, CurveBlockFn destroy) {
  for (int i = 0; i < pool->m_nSlots; ++i) {
    if (!pool->m_pCache[i]) continue;
    if (destroy) destroy(pool->m_pCache[i]);
    CurveFree(pool->m_pCache[i]);
  }
  CurveFree(pool->m_pCache);
  pool->m_pCache = nullptr;
  pool->m_nSlots = 0;
}

// Releases what a curve owns but not the curve record, which the pool handles. The kind picks the
// routine because payloads have different origins: lines and arcs come from their own pools,
// corners directly from CurveAlloc.
void DestroyPayload(void* block) {
  auto* curve = static_cast<Curve*>(block);
  switch (curve->m_nKind) {
    case CURVE_KIND_LINE:
      CurveLineDataFree(static_cast<CurveLineData*>(curve->m_pData));
      break;
    case CURVE_KIND_ARC:
      CurveArcDataFree(static_cast<CurveArcData*>(curve->m_pData));
      break;
    case CURVE_KIND_CORNER:
      CurveFree(curve->m_pData);
      break;
    case CURVE_KIND_POLYLINE:
      CurvePolylineDataDestroy(static_cast<CurvePolylineData*>(curve->m_pData));
      break;
    default:
      break;
  }
  // The record may now wait in the cache and be destroyed again by Flush; the null keeps the
  // payload from being released twice.
  curve->m_pData = nullptr;
}

// Fits CurvePolylineDataFree to the callback form that CurveListFree takes.
void FreePiece(void* piece) { CurvePolylineDataFree(static_cast<CurvePolylineData*>(piece)); }

bool PointsCoincide(const CurvePoint* a, const CurvePoint* b) { return CurvePointsEqual(a, b); }

// Makes a line curve from its payload (taken over) or gives null.
Curve* FinishLine(CurveLineData* data) {
  if (!data) return nullptr;
  Curve* c = CurveCreate();
  // The payload was handed over, so the caller can no longer free it; it has to go back to its
  // pool here.
  if (!c) {
    CurveLineDataFree(data);
    return nullptr;
  }
  c->m_nKind = CURVE_KIND_LINE;
  c->m_pData = data;
  c->m_dT0 = 0.0;
  c->m_nFlag = 1;
  c->m_dT1 = 1.0;
  c->m_nInfo = 2;
  // Reads the parameter range, so m_dT0 and m_dT1 must be set by this point.
  CurveLineBox(data, c->m_dT0, c->m_dT1, &c->m_box);
  return c;
}

// Makes an arc curve from its payload (taken over) over 0..t1.
Curve* FinishArc(CurveArcData* data, double t1) {
  // Accepts null so that constructors can pass the result of ArcPayload straight in without
  // checking it.
  if (!data) return nullptr;
  Curve* c = CurveCreate();
  if (!c) {
    CurveArcDataFree(data);
    return nullptr;
  }
  c->m_nKind = CURVE_KIND_ARC;
  c->m_pData = data;
  c->m_dT1 = t1;
  c->m_dT0 = 0.0;
  c->m_nFlag = 0;
  // Marks a range that goes past one segment: circles come with t1 = 2 and get 1, single arcs get
  // 0.
  c->m_nInfo = t1 > 1 + g_dCurveTol ? 1 : 0;
  CurveArcBox(data, c->m_dT0, c->m_dT1, &c->m_box);
  return c;
}

// A new arc payload holding the segment, or null (the block given back)
// when the geometry failed.
CurveArcData* ArcPayload(const CurveSegment* seg, bool zeroRadius) {
  CurveArcData* a = CurveArcDataNew();
  if (!a) return nullptr;
  if (!seg) {
    CurveArcDataFree(a);
    return nullptr;
  }
  // Copies the numbers, so callers can build the segment in an array on their stack.
  CurveSegmentCopy(seg, CurveArcSegment(a));
  // Records that the radius is a substitute for zero, which makes CurveArcDataOffset treat the arc
  // differently.
  a->m_bZeroRadius = zeroRadius ? 1 : 0;
  return a;
}

// The common guard of the arc queries: a null curve, a curve of another kind and an arc without
// payload all give null.
const CurveArcData* ArcOf(const Curve* c) {
  return c && c->m_nKind == CURVE_KIND_ARC && c->m_pData ? static_cast<const CurveArcData*>(c->m_pData)
                                                        : nullptr;
}

// The substitute radius of zero-radius circles and corner arcs.
constexpr double kSubstituteRadius = 10 * 0.1;

}  // namespace

CurvePool* CurvePoolOfCurves() { return &g_curvePool; }
CurvePool* CurvePoolOfArcData() { return &g_arcPool; }
CurvePool* CurvePoolOfLineData() { return &g_linePool; }
// A new size is read only when CurvePoolTake builds a cache, which needs no live blocks and no
// existing cache. Changing it while curves are in use has no effect until the pool has emptied.
void CurveSetPoolCacheSize(int n) { g_curvePool.m_nCacheSize = n; }
void CurveArcDataSetPoolCacheSize(int n) { g_arcPool.m_nCacheSize = n; }
void CurveLineDataSetPoolCacheSize(int n) { g_linePool.m_nCacheSize = n; }

// Serves a block from the cache if one is waiting, otherwise from CurveAlloc. A reused block still
// holds its old contents, so the caller must set the fields it relies on. The size matters only
// for new blocks, so a pool must be used with one size throughout.
void* CurvePoolTake(CurvePool* pool, int size) {
  // If the cache array cannot be allocated the pool keeps zero slots and still works, just without
  // reuse.
  if (pool->m_nLive == 0 && pool->m_nCacheSize > 0 && !pool->m_pCache) {
    int bytes = pool->m_nCacheSize * static_cast<int>(sizeof(void*));
    pool->m_pCache = static_cast<void**>(CurveAlloc(bytes));
    if (pool->m_pCache) {
      pool->m_nSlots = pool->m_nCacheSize;
      // A null slot means empty, so the array must be cleared before the search below reads it.
      for (int i = 0; i < pool->m_nSlots; ++i) pool->m_pCache[i] = nullptr;
    }
  }
  pool->m_nLive += 1;
  for (int i = 0; i < pool->m_nSlots; ++i) {
    if (pool->m_pCache[i]) {
      void* b = pool->m_pCache[i];
      pool->m_pCache[i] = nullptr;
      return b;
    }
  }
  void* b = CurveAlloc(size);
  if (!b) {
    pool->m_nLive -= 1;
    // Reached only after the search found no cached block, so there is nothing to destroy and just
    // the empty cache is given up.
    if (pool->m_nLive == 0) Flush(pool, nullptr);
  }
  return b;
}

// Keeps returned blocks for reuse while others are live and gives back all memory when the last
// one returns. With two slots and three live blocks, the first two returned fill the slots; the
// third brings the count to 0, and all three blocks and the cache are freed.
void CurvePoolGive(CurvePool* pool, void* block, CurveBlockFn destroy) {
  // Leaves before the count is touched, so giving back null does not upset the live count.
  if (!block) return;
  // Runs before the block is stored, so a cached block owns nothing.
  if (destroy) destroy(block);
  pool->m_nLive -= 1;
  if (pool->m_nLive <= 0) {
    pool->m_nLive = 0;
    Flush(pool, destroy);
    CurveFree(block);
    return;
  }
  for (int i = 0; i < pool->m_nSlots; ++i) {
    if (!pool->m_pCache[i]) {
      pool->m_pCache[i] = block;
      return;
    }
  }
  CurveFree(block);
}

// Sets just enough for CurveDestroy to work on a curve that never got a payload. The parameter
// range, flag, info and box are left for the constructor to fill.
Curve* CurveCreate() {
  auto* c = static_cast<Curve*>(CurvePoolTake(&g_curvePool, g_curvePool.m_nBlockSize));
  if (!c) return nullptr;
  c->m_nKind = CURVE_KIND_LINE;
  c->m_pData = nullptr;
  return c;
}

// Takes the payload along with the record, so a payload must not be shared between two curves.
void CurveDestroy(Curve* curve) {
  if (!curve) return;
  CurvePoolGive(&g_curvePool, curve, DestroyPayload);
}

CurvePoint* CurvePointNew(double x, double y) {
  auto* p = static_cast<CurvePoint*>(CurveAlloc(sizeof(CurvePoint)));
  if (p) MakePoint2D(x, y, p);
  return p;
}
void CurvePointFree(CurvePoint* point) { CurveFree(point); }
CurveIntersection* CurveIntersectionNew() {
  return static_cast<CurveIntersection*>(CurveAlloc(sizeof(CurveIntersection)));
}
void CurveIntersectionFree(void* record) { CurveFree(record); }
CurvePoint* MakePoint2D(double x, double y, CurvePoint* out) {
  out->m_dX = x;
  out->m_dY = y;
  return out;
}
CurvePoint* CurvePointClear(CurvePoint* point) { return MakePoint2D(0.0, 0.0, point); }
CurvePoint* CurvePointCopy(const CurvePoint* src, CurvePoint* dst) {
  *dst = *src;
  return dst;
}

// Copies both points. Coincident points are not refused and give a line of zero length.
Curve* CurveLine(const CurvePoint* start, const CurvePoint* end) {
  CurveLineData* d = CurveLineDataNew();
  if (!d) return nullptr;
  CurveLineDataSet(d, start, end);
  return FinishLine(d);
}

Curve* CurveArcFromCenter(const CurvePoint* centre, const CurvePoint* start, const CurvePoint* end,
                          int direction) {
  // Without a chord between the ends a single segment cannot describe the arc, so equal ends are
  // taken as a full circle.
  if (PointsCoincide(start, end)) return CurveCircleThroughPoint(centre, start);
  double seg[5];
  CurveSegment* s = CurveSegmentAroundCenter(start, end, centre, direction, seg);
  return FinishArc(ArcPayload(s, false), 1.0);
}

Curve* CurveArcThrough3Points(const CurvePoint* first, const CurvePoint* through,
                              const CurvePoint* last) {
  // Coincident ends have no chord: a circle is not one arc segment.
  if (PointsCoincide(first, last)) return nullptr;
  double seg[5];
  return FinishArc(ArcPayload(CurveSegmentThroughPoint(first, through, last, seg), false), 1.0);
}

Curve* CurveLineFromVector(const CurvePoint* start, const CurvePoint* vector) {
  CurvePoint end;
  CurveVecAdd(start, vector, &end);
  return CurveLine(start, &end);
}

// An angle alone fixes no length, so the line gets the ratio of the point tolerance to the base
// tolerance. With a ratio of 10, a line from (2, 0) at angle 0 ends at (12, 0). CurveSetTolerance
// keeps this length unchanged because it preserves the ratio.
Curve* CurveLineFromAngle(const CurvePoint* start, double angle) {
  double len = g_dCurvePointTol / g_dCurveTol;
  CurvePoint end{start->m_dX + len * std::cos(angle), start->m_dY + len * std::sin(angle)};
  return CurveLine(start, &end);
}

Curve* CurveArcFromBulge(const CurvePoint* start, const CurvePoint* end, double bulge) {
  double seg[5];
  return FinishArc(ArcPayload(CurveSegmentMake(start, end, bulge, seg), false), 1.0);
}

// Builds the arc from polar data. A sweep of a full turn, within tolerance, is stored as a half
// circle whose parameter runs on to 2, because one segment cannot close on itself.
Curve* CurveArcFromAngles(const CurvePoint* centre, double radius, double startAngle, double sweep,
                          int direction) {
  bool full = sweep >= kCurveTwoPi - g_dCurveTol;
  double stored = full ? kCurvePi : sweep;
  bool zero = std::fabs(radius) <= g_dCurvePointTol;
  double r = radius;
  if (zero) {
    // Chooses the substitute radius so that the chord 2 * r * sin(stored / 2) comes to 0.1 times
    // the tolerance ratio whatever the sweep. With a ratio of 10, a sweep of pi gives r = 0.5 and
    // pi / 3 gives r = 1, both with a chord of 1. The floor of 0.01 stops r from growing without
    // limit for tiny sweeps.
    double s = std::fabs(std::sin(stored / 2));
    r = 0.05 * (g_dCurvePointTol / g_dCurveTol) / (s > 0.01 ? s : 0.01);
  }
  double seg[5];
  CurveSegmentFromPolar(centre, r, startAngle, stored, direction, seg);
  return FinishArc(ArcPayload(seg, zero), full ? 2.0 : 1.0);
}

Curve* CurveArcFromStartTangent(const CurvePoint* start, const CurvePoint* tangent,
                                const CurvePoint* end) {
  // Equal ends give no chord and a zero tangent gives no direction, so neither case determines an
  // arc.
  if (PointsCoincide(start, end) || CurveVecIsZero(tangent)) return nullptr;
  double seg[5];
  return FinishArc(ArcPayload(CurveSegmentFromTangent(start, tangent, end, seg), false), 1.0);
}

// Solves the mirrored problem: an arc that leaves the end along the negated tangent and arrives at
// the start, which is then reversed to run from start to end.
Curve* CurveArcFromEndTangent(const CurvePoint* start, const CurvePoint* end,
                              const CurvePoint* tangent) {
  if (PointsCoincide(start, end) || CurveVecIsZero(tangent)) return nullptr;
  CurvePoint back;
  CurveVecNeg(tangent, &back);
  double seg[5];
  // Checked here and not left to ArcPayload, because the reversal below needs a filled segment.
  if (!CurveSegmentFromTangent(end, &back, start, seg)) return nullptr;
  CurveSegmentReverse(seg, seg);
  return FinishArc(ArcPayload(seg, false), 1.0);
}

Curve* CurveArcFromTangents(const CurvePoint* start, const CurvePoint* startTangent,
                            const CurvePoint* end, const CurvePoint* endTangent) {
  double seg[5];
  return FinishArc(
      ArcPayload(CurveSegmentFromTangents(start, startTangent, end, endTangent, seg), false), 1.0);
}

Curve* CurveArcComplement(const Curve* arc) {
  const CurveArcData* a = ArcOf(arc);
  if (!a) return nullptr;
  CurveArcData* d = CurveArcDataNew();
  if (!d) return nullptr;
  if (!CurveArcDataComplement(a, d)) {  // a straight arc has no complement
    CurveArcDataFree(d);
    return nullptr;
  }
  return FinishArc(d, 1.0);
}

// A zero radius still gets real geometry, built with the substitute radius and flagged, so that
// the turn at the corner is not lost and a later offset has an arc to work from.
Curve* CurveArcAroundCorner(const CurvePoint* corner, double radius, const CurvePoint* in,
                            const CurvePoint* out) {
  bool zero = std::fabs(radius) <= g_dCurveTol;
  double seg[5];
  CurveSegmentAroundCorner(corner, zero ? kSubstituteRadius : radius, in, out, seg);
  return FinishArc(ArcPayload(seg, zero), 1.0);
}

Curve* CurveArcBetweenOffsets(const CurvePoint* first, const CurvePoint* second,
                              const CurvePoint* in, const CurvePoint* out, double distance) {
  double seg[5];
  CurveSegmentBetweenOffsets(first, second, in, out, distance, seg);
  // Flagged as zero-radius whatever the distance, so CurveArcDataOffset takes its concentric
  // branch for this arc.
  return FinishArc(ArcPayload(seg, true), 1.0);
}

// A corner has a position and two directions but no extent, so its box is the single point.
Curve* CurveCorner(const CurvePoint* point, const CurvePoint* in, const CurvePoint* out) {
  CurveCornerData* d = CurveCornerDataNew(point, in, out);
  if (!d) return nullptr;
  Curve* c = CurveCreate();
  if (!c) {
    // Corner payloads come from CurveAlloc and not from a pool, so they are freed directly.
    CurveFree(d);
    return nullptr;
  }
  c->m_nKind = CURVE_KIND_CORNER;
  c->m_pData = d;
  c->m_dT0 = 0.0;
  c->m_nFlag = 0;
  c->m_dT1 = 1.0;
  c->m_nInfo = 0;
  CurveBoxInit(&c->m_box, point);
  return c;
}

Curve* CurveCircle(const CurvePoint* centre, double radius) {
  bool zero = std::fabs(radius) <= g_dCurvePointTol;
  double seg[5];
  CurveSegmentHalfCircle(centre, zero ? kSubstituteRadius : radius, seg);
  // The payload is a half circle; the range 0..2 runs through it and on through the other half.
  return FinishArc(ArcPayload(seg, zero), 2.0);
}

Curve* CurveCircleThroughPoint(const CurvePoint* centre, const CurvePoint* point) {
  return CurveCircleThroughPointDir(centre, point, 1);
}

Curve* CurveCircleThroughPointDir(const CurvePoint* centre, const CurvePoint* point, int direction) {
  // A point on the centre means radius zero, which CurveCircle handles with its substitute radius.
  if (PointsCoincide(centre, point)) return CurveCircle(centre, 0.0);
  double seg[5];
  CurveSegmentHalfCircleFrom(centre, point, seg);
  // The segment is built for direction 1; negating its bulge makes it run the other way. Values
  // other than 1 all count as the reverse direction.
  if (direction != 1) seg[2] = -seg[2];
  return FinishArc(ArcPayload(seg, false), 2.0);
}

bool CurveArcCenter(const Curve* curve, CurvePoint* out) {
  const CurveArcData* a = ArcOf(curve);
  if (!a) return false;
  // Uses a local point so that out stays untouched when the centre cannot be found.
  CurvePoint c;
  if (!CurveArcDataCenter(a, &c)) return false;
  *out = c;
  return true;
}

bool CurveArcDirection(const Curve* curve, int* out) {
  const CurveArcData* a = ArcOf(curve);
  if (!a) return false;
  *out = CurveArcDataDirection(a);
  return true;
}

bool CurveArcRadius(const Curve* curve, double* out) {
  const CurveArcData* a = ArcOf(curve);
  if (!a) return false;
  *out = CurveArcDataRadius(a);
  return true;
}

// Measures the direction from the centre to the point at m_dT0, so a trimmed arc reports its
// trimmed start. The curve is not const because its start parameter may be changed here.
bool CurveArcStartAngle(Curve* curve, double* out) {
  const CurveArcData* a = ArcOf(curve);
  if (!a) return false;
  CurvePoint c;
  if (!CurveArcDataCenter(a, &c)) return false;
  // Limits the stored start to 2, the end of the second half of a circle, and the change stays in
  // the curve.
  if (curve->m_dT0 >= 2) curve->m_dT0 = 2;
  CurvePoint p, v;
  CurveArcPointTangent(a, curve->m_dT0, &p, nullptr);
  CurveVecSub(&p, &c, &v);
  *out = CurveVecAngle(&v);
  return true;
}

// Covers the curve's own range m_dT0..m_dT1, so a circle counts both halves and a trimmed arc just
// its remaining part.
bool CurveArcSweep(const Curve* curve, double* out) {
  const CurveArcData* a = ArcOf(curve);
  if (!a) return false;
  *out = CurveArcDataSweep(a, curve->m_dT0, curve->m_dT1);
  return true;
}

bool CurveArcAngleAt(const Curve* curve, double t, double* out) {
  const CurveArcData* a = ArcOf(curve);
  if (!a) return false;
  *out = CurveArcDataAngleAt(a, t);
  return true;
}

// The whole part of the parameter is the segment number: 1.4 lies in segment 1, the second half of
// a circle. Both outputs may be null.
bool CurveArcParamAtAngle(const Curve* curve, double angle, double* t, int* segment) {
  const CurveArcData* a = ArcOf(curve);
  if (!a) return false;
  double p = CurveArcDataParamAtAngle(a, angle);
  if (t) *t = p;
  if (segment) *segment = static_cast<int>(std::trunc(p));
  return true;
}

// Fills just the outputs that are not null. The getter stands before && ok, so a failure, such as
// a missing centre, does not stop the later ones from running.
bool CurveArcProperties(Curve* curve, CurvePoint* centre, double* radius, double* startAngle,
                        double* sweep, int* direction) {
  if (!ArcOf(curve)) return false;
  bool ok = true;
  if (centre) ok = CurveArcCenter(curve, centre) && ok;
  if (radius) ok = CurveArcRadius(curve, radius) && ok;
  if (startAngle) ok = CurveArcStartAngle(curve, startAngle) && ok;
  // Runs after the start angle, which may have limited m_dT0, so both values describe the same
  // range.
  if (sweep) ok = CurveArcSweep(curve, sweep) && ok;
  if (direction) ok = CurveArcDirection(curve, direction) && ok;
  return ok;
}

// Answers for lines and arcs, trimmed to the curve's range. Other kinds give false and leave the
// outputs alone.
bool CurveGetSegment(const Curve* curve, CurvePoint* start, CurvePoint* end, double* bulge) {
  if (!curve || !curve->m_pData) return false;
  if (curve->m_nKind == CURVE_KIND_LINE)
    return CurveLineSegment(static_cast<const CurveLineData*>(curve->m_pData), curve->m_dT0,
                            curve->m_dT1, start, end, bulge);
  if (curve->m_nKind == CURVE_KIND_ARC)
    return CurveArcDataSegment(static_cast<const CurveArcData*>(curve->m_pData), curve->m_dT0,
                               curve->m_dT1, start, end, bulge);
  return false;
}

CurveCornerData* CurveCornerDataNew(const CurvePoint* point, const CurvePoint* in,
                                    const CurvePoint* out) {
  auto* d = static_cast<CurveCornerData*>(CurveAlloc(sizeof(CurveCornerData)));
  if (!d) return nullptr;
  d->m_pt = *point;
  d->m_vecIn = *in;
  d->m_vecOut = *out;
  return d;
}

// Offsetting a sharp corner opens it into an arc around the corner point with the distance as its
// radius. A distance within tolerance leaves no arc, so the result is false and out is not
// written.
bool CurveCornerOffsetArc(const CurveCornerData* corner, double distance, CurveArcData* out) {
  if (std::fabs(distance) <= g_dCurvePointTol) return false;
  CurveSegmentAroundCorner(&corner->m_pt, distance, &corner->m_vecIn, &corner->m_vecOut,
                           CurveArcSegment(out));
  out->m_bZeroRadius = 0;
  return true;
}

// The position is the corner point for every t, but a direction exists only at t = 0 (incoming)
// and t = 1 (outgoing). In between, an order of 1 or more gives false, with out[0] already
// written. out needs room for order + 1 entries.
bool CurveCornerEval(const CurveCornerData* corner, double t, int order, CurvePoint* out) {
  if (order < 0) return true;
  out[0] = corner->m_pt;
  if (order >= 1) {
    if (std::fabs(t) <= g_dCurveTol) out[1] = corner->m_vecIn;
    else if (std::fabs(t - 1) <= g_dCurveTol) out[1] = corner->m_vecOut;
    else return false;
  }
  for (int k = 2; k <= order; ++k) out[k] = CurvePoint{0.0, 0.0};
  return true;
}

// Same rule as CurveCornerEval: a request without a tangent succeeds for every t, and point is
// filled even when the tangent fails.
bool CurveCornerPointTangent(const CurveCornerData* corner, double t, CurvePoint* point,
                             CurvePoint* tangent) {
  if (point) *point = corner->m_pt;
  if (!tangent) return true;
  if (std::fabs(t) <= g_dCurveTol) *tangent = corner->m_vecIn;
  else if (std::fabs(t - 1) <= g_dCurveTol) *tangent = corner->m_vecOut;
  else return false;
  return true;
}

CurveArcData* CurveArcDataNew() {
  return static_cast<CurveArcData*>(CurvePoolTake(&g_arcPool, g_arcPool.m_nBlockSize));
}
void CurveArcDataFree(CurveArcData* arc) { CurvePoolGive(&g_arcPool, arc, nullptr); }
// The segment copy does not cover the zero-radius flag, so it is carried over separately.
CurveArcData* CurveArcDataCopy(const CurveArcData* src, CurveArcData* dst) {
  uint8_t flag = src->m_bZeroRadius;
  CurveSegmentCopy(CurveArcSegment(src), CurveArcSegment(dst));
  dst->m_bZeroRadius = flag;
  return dst;
}
CurveArcData* CurveArcDataDup(const CurveArcData* src) {
  CurveArcData* d = CurveArcDataNew();
  return d ? CurveArcDataCopy(src, d) : nullptr;
}

// Has two branches. An arc flagged as zero-radius gets its offset radius from the distance by way
// of the concentric segment, and the result says whether that came out positive. Other arcs are
// moved by the distance, and the result is true even when they collapse.
bool CurveArcDataOffset(const CurveArcData* src, double distance, CurveArcData* dst) {
  if (src->m_bZeroRadius) {
    double seg[5];
    bool positive = CurveSegmentConcentricSigned(CurveArcSegment(src), distance, seg);
    CurveSegmentCopy(seg, CurveArcSegment(dst));
    dst->m_bZeroRadius = 0;
    return positive;
  }
  // Built in a local array so that the source is still intact if the move fails, also when dst is
  // src.
  double seg[5];
  bool moved = CurveSegmentOffset(CurveArcSegment(src), distance, seg);
  double r = CurveSegmentRadius(seg);
  // A straight arc moves as a line.
  if (moved && (r > g_dCurvePointTol || CurveSegmentRadius(CurveArcSegment(src)) < 0)) {
    CurveSegmentCopy(seg, CurveArcSegment(dst));
    dst->m_bZeroRadius = 0;
  } else {
    // The offset used up the radius, as when an arc of radius 5 is moved inwards by 5. The old
    // shape is kept and flagged as zero-radius, so the ends and centre remain available to a
    // further offset.
    CurveArcDataCopy(src, dst);
    dst->m_bZeroRadius = 1;
  }
  return true;
}

CurveLineData* CurveLineDataNew() {
  return static_cast<CurveLineData*>(CurvePoolTake(&g_linePool, g_linePool.m_nBlockSize));
}
// For lines from CurveLineDataNew or CurveLineDataDup. No destroy callback is needed, since the
// payload holds two points and owns nothing.
void CurveLineDataFree(CurveLineData* line) { CurvePoolGive(&g_linePool, line, nullptr); }
CurveLineData* CurveLineDataDup(const CurveLineData* src) {
  CurveLineData* d = CurveLineDataNew();
  if (d) *d = *src;
  return d;
}
CurveLineData* CurveLineDataSet(CurveLineData* line, const CurvePoint* start,
                                const CurvePoint* end) {
  line->m_ptStart = *start;
  line->m_ptEnd = *end;
  return line;
}

// Frees the pieces through the list, then the record that points to them; the other order would
// read m_pPieces from a released block. Null is accepted, which DestroyPayload relies on for a
// polyline curve without payload.
void CurvePolylineDataDestroy(CurvePolylineData* data) {
  if (!data) return;
  CurveListFree(data->m_pPieces, FreePiece);
  data->m_pPieces = nullptr;
  CurvePolylineDataFree(data);
}
