// Polyline curves: building and editing at the curve level, and the
// payload services that walk the first block and then every further one.
#include "curves/curve_polyline.h"

#include <cmath>

#include "curves/curve_block.h"
#include "curves/curve_math.h"
#include "curves/curve_object.h"
#include "curves/curve_segment.h"

namespace {

// Gate for the curve-level functions: m_pData holds a different payload for each kind, so the kind
// is tested before the cast. The null it gives for a null curve or another kind can go straight
// into CurvePolylineDataLastBlock, which also answers null, so many callers need just one test
// after both calls.
CurvePolylineData* DataOf(const Curve* c) {
  return c && c->m_nKind == CURVE_KIND_POLYLINE ? static_cast<CurvePolylineData*>(c->m_pData)
                                                : nullptr;
}

// The part of [t0, t1] inside a block that covers offset .. offset + count - 1.
bool Clip(const CurvePolylineData* b, int offset, double t0, double t1, double* lo, double* hi) {
  // All values are parameters of the whole polyline, one unit per segment. A block at offset 3
  // with 4 vertices covers 3 to 6: the range 1.5 to 4 clips to 3 to 4, while 0 to 2 gives lo 3 and
  // hi 2 and is refused.
  if (b->m_nCount < 1) return false;
  double end = offset + (b->m_nCount - 1);
  *lo = t0 > offset ? t0 : offset;
  *hi = t1 < end ? t1 : end;
  // A range that only touches the block in one point passes, with lo equal to hi. That is enough
  // for a box, but length and sub-range callers must also ask for hi > lo.
  return *hi >= *lo;
}

// Has the callback shape the list copy expects, and frees one block as a piece, not as the owner
// of a piece list.
void FreePiece(void* piece) { CurvePolylineDataFree(static_cast<CurvePolylineData*>(piece)); }

// Takes ownership of data: if no curve record can be had, the payload is destroyed here, so
// callers must not free it after a null result. The box is left for the caller to fill.
Curve* MakeRecord(CurvePolylineData* data, double t1, int info) {
  Curve* c = CurveCreate();
  if (!c) {
    CurvePolylineDataDestroy(data);
    return nullptr;
  }
  c->m_nKind = CURVE_KIND_POLYLINE;
  c->m_pData = data;
  c->m_dT0 = 0.0;
  c->m_nFlag = 0;
  c->m_dT1 = t1;
  c->m_nInfo = info;
  return c;
}

// One more vertex means one more segment, so the end parameter and the last segment index must
// move together. For an untrimmed polyline of n vertices they stay at n - 1 and n - 2.
void Raise(Curve* c, int by) {
  c->m_dT1 += by;
  c->m_nInfo += by;
}

}  // namespace

Curve* CurvePolylineBegin(const CurvePoint* first) { return CurvePolylineBeginCap(first, 10); }

Curve* CurvePolylineBeginCap(const CurvePoint* first, int capacity) {
  // A capacity of zero or less becomes 1, because the first point is stored at once and the result
  // of that append is not tested.
  CurvePolylineData* d = CurvePolylineDataNew(nullptr, capacity > 0 ? capacity : 1);
  if (!d) return nullptr;
  CurvePolylineAppend(d, first, 0.0);  // room for it is there: no allocation
  // One vertex makes no segment, hence end parameter 0 and last segment index -1. The first point
  // added later raises them to 1 and 0.
  Curve* c = MakeRecord(d, 0.0, -1);
  if (c) CurveBoxInit(&c->m_box, first);
  return c;
}

Curve* CurvePolylineAddPoint(Curve* curve, const CurvePoint* point) {
  CurvePolylineData* d = DataOf(curve);
  CurvePolylineData* block = CurvePolylineDataLastBlock(d);
  if (!block || !CurvePolylineAppendPoint(block, point)) return nullptr;
  Raise(curve, 1);
  // A straight segment lies between its ends and the previous end is already inside the box, so
  // adding the new point is enough.
  CurveBoxExtend(&curve->m_box, point);
  return curve;
}

Curve* CurvePolylineClose(Curve* curve) {
  CurvePolylineData* d = DataOf(curve);
  // The start is copied to a local first: appending may move the vertex array, and a pointer into
  // it could then go stale. The box needs no update, since the start point is already in it.
  CurvePoint start;
  if (!d || !CurvePolylineDataStartPoint(d, &start)) return nullptr;
  CurvePolylineData* block = CurvePolylineDataLastBlock(d);
  if (!block || !CurvePolylineAppendPoint(block, &start)) return nullptr;
  Raise(curve, 1);
  return curve;
}

// Sets up count vertices without writing coordinates or a box here; both are left to the caller.
// With a count of 5 the parameter runs from 0 to 4 and the last segment index is 3.
Curve* CurvePolylineNew(int capacity, int count) {
  if (count < 0 || count > capacity) return nullptr;
  CurvePolylineData* d = CurvePolylineDataNew(nullptr, capacity);
  if (!d) return nullptr;
  d->m_nCount = count;
  return MakeRecord(d, count - 1, count - 2);
}

// At least one point is needed, as the box is taken from the stored vertices. Three points give
// the parameter range 0 to 2 and last segment index 1.
Curve* CurvePolylineFromPointArray(const CurvePoint* points, int n) {
  if (n < 1) return nullptr;
  CurvePolylineData* d = CurvePolylineDataFromPoints(points, n);
  if (!d) return nullptr;
  Curve* c = MakeRecord(d, n - 1, n - 2);
  if (c) CurvePolylineDataBox(d, 0, n - 1, &c->m_box);
  return c;
}

namespace {
// The four arc appends: on success the box grows by the new segment; on a
// failure the curve is left as it was.
template <typename Op>
Curve* AppendArc(Curve* curve, Op op) {
  // The counters and the box change only after op has succeeded. For this to hold, op must add
  // exactly one segment to the block on success and leave the block alone on failure.
  CurvePolylineData* d = DataOf(curve);
  CurvePolylineData* block = CurvePolylineDataLastBlock(d);
  if (!block || !op(block)) return nullptr;
  Raise(curve, 1);
  // The box is taken from the stored segment and not from the arguments, because an arc can bulge
  // out past both of its end points.
  CurvePolylineDataBoxLast(d, &curve->m_box);
  return curve;
}
}  // namespace

Curve* CurvePolylineAddArcThrough(Curve* curve, const CurvePoint* through, const CurvePoint* end) {
  return AppendArc(curve, [&](CurvePolylineData* b) { return CurvePolylineAppendThrough(b, through, end); });
}

Curve* CurvePolylineAddArcCenter(Curve* curve, const CurvePoint* centre, const CurvePoint* end) {
  return AppendArc(curve, [&](CurvePolylineData* b) { return CurvePolylineAppendAround(b, centre, end); });
}

Curve* CurvePolylineAddTangentArc(Curve* curve, const CurvePoint* end) {
  return AppendArc(curve, [&](CurvePolylineData* b) { return CurvePolylineAppendTangentArc(b, end); });
}

Curve* CurvePolylineAddArcStartTangent(Curve* curve, const CurvePoint* end,
                                       const CurvePoint* tangent) {
  return AppendArc(curve,
                   [&](CurvePolylineData* b) { return CurvePolylineAppendWithTangent(b, end, tangent); });
}

// Shares the arc path although the result is straight: the box then follows the vertex that was
// really stored, whether or not it equals the point passed in.
Curve* CurvePolylineAddTangentLine(Curve* curve, const CurvePoint* point) {
  return AppendArc(curve, [&](CurvePolylineData* b) { return CurvePolylineAppendStraight(b, point); });
}

Curve* CurvePolylineAddSegment(Curve* curve, const CurvePoint* start, const CurvePoint* end,
                               double bulge, double tolerance) {
  return AppendArc(curve, [&](CurvePolylineData* b) {
    return CurvePolylineAppendEnds(b, start, end, bulge, tolerance);
  });
}

Curve* CurvePolylineAddCurve(Curve* polyline, const Curve* piece, double tolerance) {
  // Only lines and arcs come down to two ends and a bulge, which is all that one polyline segment
  // can hold. Other kinds are refused before the polyline is touched.
  if (!piece || (piece->m_nKind != CURVE_KIND_LINE && piece->m_nKind != CURVE_KIND_ARC)) return nullptr;
  CurvePoint s, e;
  double b;
  if (!CurveGetSegment(piece, &s, &e, &b)) return nullptr;
  return CurvePolylineAddSegment(polyline, &s, &e, b, tolerance);
}

Curve* CurvePolylineDropLastPoint(Curve* curve) {
  CurvePolylineData* block = CurvePolylineDataLastBlock(DataOf(curve));
  if (!block) return nullptr;
  Raise(curve, -1);
  return CurvePolylineRemoveLast(block) ? curve : nullptr;
}

// The index i counts from the first segment in the curve's range, m_nFlag, and not from the start
// of the payload. The result is a new curve the caller owns; null means either no such segment or
// a failed allocation or construction.
Curve* CurvePolylineSegmentCurve(const Curve* curve, int i) {
  CurvePolylineData* d = DataOf(curve);
  if (!d) return nullptr;
  int k = curve->m_nFlag + i;
  if (k > curve->m_nInfo) return nullptr;
  const CurveSegment* seg = CurvePolylineDataSegment(d, k);
  if (!seg) return nullptr;
  // A segment is read as five doubles in a row: start x, start y, bulge, end x, end y. A bulge
  // within the tolerance of zero is made a line.
  CurvePoint s{seg[0], seg[1]}, e{seg[3], seg[4]};
  double bulge = seg[2];
  Curve* c = std::fabs(bulge) > g_dCurveTol ? CurveArcFromBulge(&s, &e, bulge) : CurveLine(&s, &e);
  if (!c) return nullptr;
  // The end segments of a trimmed curve may be used only in part, so the fractions carry over to
  // the new curve. With a range of 2.3 to 4.6, segment 2 starts at 0.3 and segment 4 ends at 0.6;
  // if both fall in one segment, both cuts apply.
  if (k == curve->m_nFlag) c->m_dT0 = curve->m_dT0 - curve->m_nFlag;
  if (k == curve->m_nInfo) {
    c->m_dT1 = curve->m_dT1 - curve->m_nInfo;
    if (c->m_nKind == CURVE_KIND_LINE && c->m_dT1 < 1 - g_dCurveTol) c->m_nInfo = 1;
  }
  return c;
}

// All or nothing: on failure the curves added here are destroyed and a list passed in gets back
// its former contents. A curve that is no polyline adds nothing and still returns the list.
CurveList* CurvePolylineExplode(const Curve* curve, CurveList* list) {
  CurveList* out = list ? list : CurveListNew();
  if (!out) return nullptr;
  int added = 0;
  bool failed = false;
  if (DataOf(curve)) {
    for (int i = 0; curve->m_nFlag + i <= curve->m_nInfo; ++i) {
      Curve* c = CurvePolylineSegmentCurve(curve, i);
      // A null curve alone does not tell a missing segment from a failed construction, so the
      // segment is looked up again. Missing just ends the walk; present means failure and a
      // rollback.
      if (!c && CurvePolylineDataSegment(DataOf(curve), curve->m_nFlag + i)) {
        failed = true;  // the segment exists: its curve could not be made
        break;
      }
      if (!c) break;
      if (!CurveListAppend(out, c)) {
        // The curve never got into the list, so the rollback below would miss it and it has to be
        // destroyed here.
        CurveDestroy(c);
        failed = true;
        break;
      }
      ++added;
    }
  }
  if (!failed) return out;
  // Our curves are the last ones in the list, so exactly that many are taken from the tail. Each
  // curve is destroyed before its node goes, as the node holds the pointer to it.
  for (int i = 0; i < added; ++i) {
    CurveDestroy(static_cast<Curve*>(CurveListLastData(out)));
    CurveListRemoveTail(out);
  }
  if (!list) CurveListDelete(out);
  return nullptr;
}

// Counts the vertices of the whole payload, even when the curve's own range covers only part of
// it.
int CurvePolylineVertexCount(const Curve* curve) {
  CurvePolylineData* d = DataOf(curve);
  return d ? CurvePolylineDataVertexCount(d) : 0;
}

bool CurvePolylineSegmentGeometry(const Curve* curve, int index, CurvePoint* start,
                                  CurvePoint* end, double* bulge) {
  if (!curve) return false;
  return CurvePolylineDataSegmentGeometry(static_cast<const CurvePolylineData*>(curve->m_pData), index,
                                          start, end, bulge);
}

// The index counts from the start of the payload, unlike the one for CurvePolylineSegmentCurve,
// which is relative to m_nFlag.
bool CurvePolylineSegmentArc(const Curve* curve, int index, uint8_t* isArc, CurvePoint* centre,
                             CurvePoint* end, double* radius, double* startAngle, double* sweep,
                             int* direction) {
  CurvePolylineData* d = DataOf(curve);
  if (!d) return false;
  return CurvePolylineDataSegmentArc(d, index, isArc, centre, end, radius, startAngle, sweep, direction);
}

Curve* CurvePolylineTrim(Curve* curve, const double* t0, const double* t1) {
  CurvePolylineData* d = DataOf(curve);
  // A curve of another kind comes back unchanged, so for a non-null curve a null result means that
  // the sub-range could not be built.
  if (!d) return curve;
  double a = t0 ? *t0 : curve->m_dT0;
  double b = t1 ? *t1 : curve->m_dT1;
  // The new payload is complete before the old one is destroyed, so a failure leaves the curve
  // usable as it was. A null bound keeps the curve's present limit at that end.
  CurvePolylineData* sub = CurvePolylineDataSub(d, a, b);
  if (!sub) return nullptr;
  CurvePolylineDataDestroy(d);
  curve->m_pData = sub;
  int n = CurvePolylineDataVertexCount(sub);
  // The cut payload is numbered afresh from 0, so the old range no longer applies. A payload of 4
  // vertices gets the range 0 to 3 and last segment index 2.
  curve->m_dT0 = 0.0;
  curve->m_nFlag = 0;
  curve->m_dT1 = n - 1;
  curve->m_nInfo = n - 2;
  return curve;
}

// ---------------------------------------------------------------------------
// Payload level.

int CurvePolylineDataVertexCount(const CurvePolylineData* data) {
  if (!data) return 0;
  int n = data->m_nCount;
  // Each further block repeats the end vertex of the block before it, so it adds one vertex less
  // than it stores. Blocks of 4 and 3 vertices make 4 + 2 = 6 vertices and 5 segments.
  for (CurveListNode* p = CurveListHead(data->m_pPieces); p; p = CurveNodeNext(p))
    n += static_cast<CurvePolylineData*>(CurveNodeData(p))->m_nCount - 1;
  return n;
}

CurvePolylineData* CurvePolylineDataFirstBlock(const CurvePolylineData* data) {
  if (!data) return nullptr;
  if (data->m_nCount > 0) return const_cast<CurvePolylineData*>(data);
  return static_cast<CurvePolylineData*>(CurveListFirstData(data->m_pPieces));
}

// Finds the block that appends go to. A block returned from here has at least one vertex, which
// the appends need as the start of the new segment.
CurvePolylineData* CurvePolylineDataLastBlock(const CurvePolylineData* data) {
  if (!data) return nullptr;
  auto* last = static_cast<CurvePolylineData*>(CurveListLastData(data->m_pPieces));
  if (last && last->m_nCount > 0) return last;
  if (data->m_nCount > 0) return const_cast<CurvePolylineData*>(data);
  return nullptr;
}

CurveVertex* CurvePolylineDataFirstVertex(const CurvePolylineData* data) {
  CurvePolylineData* b = nullptr;
  CurvePolylineForEachBlock(data, [&](const CurvePolylineData* blk, int) {
    if (blk->m_nCount > 0) {
      b = const_cast<CurvePolylineData*>(blk);
      return false;
    }
    return true;
  });
  return b ? b->m_pVertices : nullptr;
}

const CurveSegment* CurvePolylineDataLastSegment(const CurvePolylineData* data) {
  if (!data) return nullptr;
  // Goes backwards because a block with fewer than two vertices holds no segment, so the last
  // segment may lie in an earlier piece or in the first block.
  for (CurveListNode* p = CurveListTail(data->m_pPieces); p; p = CurveNodePrev(p)) {
    auto* b = static_cast<CurvePolylineData*>(CurveNodeData(p));
    if (b->m_nCount >= 2) return CurvePolylineLastSegment(b);
  }
  return CurvePolylineLastSegment(data);
}

bool CurvePolylineDataStartPoint(const CurvePolylineData* data, CurvePoint* out) {
  CurveVertex* v = CurvePolylineDataFirstVertex(data);
  if (!v) return false;
  *out = CurvePoint{v->m_dX, v->m_dY};
  return true;
}

bool CurvePolylineDataEndPoint(const CurvePolylineData* data, CurvePoint* out) {
  if (!data) return false;
  for (CurveListNode* p = CurveListTail(data->m_pPieces); p; p = CurveNodePrev(p))
    if (CurvePolylineLastPoint(static_cast<CurvePolylineData*>(CurveNodeData(p)), out)) return true;
  return CurvePolylineLastPoint(data, out);
}

bool CurvePolylineDataIsClosed(const CurvePolylineData* data) {
  CurvePoint a, b;
  // An empty polyline has no ends to compare and counts as open. Otherwise only the two end
  // positions matter, not the number of blocks or segments between them.
  if (!CurvePolylineDataStartPoint(data, &a) || !CurvePolylineDataEndPoint(data, &b)) return false;
  return CurvePointsEqual(&a, &b);
}

const CurveSegment* CurvePolylineDataSegment(const CurvePolylineData* data, int index) {
  if (!data || index < 0) return nullptr;
  const CurveSegment* found = nullptr;
  // The remaining index is passed by address and carries over from block to block. With 4 vertices
  // in the first block, index 4 passes its three segments and becomes segment 1 of the next.
  int idx = index;
  CurvePolylineForEachBlock(data, [&](const CurvePolylineData* b, int) {
    found = CurvePolylineSegmentByIndex(b, &idx);
    return found == nullptr;
  });
  return found;
}

bool CurvePolylineDataSegmentGeometry(const CurvePolylineData* data, int index, CurvePoint* start,
                                      CurvePoint* end, double* bulge) {
  const CurveSegment* seg = CurvePolylineDataSegment(data, index);
  if (!seg) return false;
  CurveSegmentEnds(seg, start, end, bulge);
  return true;
}

bool CurvePolylineDataSegmentArc(const CurvePolylineData* data, int index, uint8_t* isArc,
                                 CurvePoint* centre, CurvePoint* end, double* radius,
                                 double* startAngle, double* sweep, int* direction) {
  if (index < 0 || index > CurvePolylineDataVertexCount(data) - 2) return false;
  const CurveSegment* seg = CurvePolylineDataSegment(data, index);
  if (!seg) return false;
  CurvePoint c;
  // A segment with no centre is straight. For it only isArc and the end point are written; centre,
  // radius, angles and direction keep the caller's values, so isArc must be looked at before they
  // are used.
  bool arc = CurveSegmentCenter(seg, &c) != nullptr;
  if (isArc) *isArc = arc ? 1 : 0;
  if (arc) CurveSegmentInfo(seg, centre, end, radius, startAngle, sweep, direction);
  else if (end) *end = CurvePoint{seg[3], seg[4]};
  return true;
}

bool CurvePolylineDataEval(const CurvePolylineData* data, double t, int order, CurvePoint* out) {
  // A negative t is evaluated at 0, so out can still receive the start values, but the result is
  // false. Callers may use that output only knowing that the parameter was out of range.
  bool negative = t < 0;
  if (negative) t = 0;
  bool ok = false, found = false;
  CurvePolylineForEachBlock(data, [&](const CurvePolylineData* b, int offset) {
    if (b->m_nCount < 1) return true;
    double local = t - offset;
    // The block is passed over only when t lies beyond its end by more than the tolerance, so a
    // joint belongs to the earlier block. With 4 vertices first, t = 3 is local 3 there and t =
    // 3.5 is local 0.5 in the next block. Past the last block nothing is found.
    if (local > b->m_nCount - 1 + g_dCurveTol) return true;
    found = true;
    ok = CurvePolylineDerivatives(b, local, order, out);
    return false;
  });
  return found && ok && !negative;
}

bool CurvePolylineDataPointTangent(const CurvePolylineData* data, double t, CurvePoint* point,
                                   CurvePoint* tangent) {
  // Treats negative and joint parameters as CurvePolylineDataEval does, so at a joint between
  // blocks the tangent comes from the earlier block.
  bool negative = t < 0;
  if (negative) t = 0;
  bool ok = false;
  CurvePolylineForEachBlock(data, [&](const CurvePolylineData* b, int offset) {
    if (b->m_nCount < 1) return true;
    double local = t - offset;
    if (local > b->m_nCount - 1 + g_dCurveTol) return true;
    ok = CurvePolylinePointTangent(b, local, point, tangent);
    return false;
  });
  return ok && !negative;
}

// Gives 0 both on a straight segment and when no block covers t, so 0 does not prove that the
// parameter was in range.
double CurvePolylineDataCurvatureAt(const CurvePolylineData* data, double t) {
  double k = 0.0;
  CurvePolylineForEachBlock(data, [&](const CurvePolylineData* b, int offset) {
    double local = t - offset;
    if (b->m_nCount < 2 || local > b->m_nCount - 1 + g_dCurveTol) return true;
    CurvePolylineCurvature(b, local, &k);
    return false;
  });
  return k;
}

double CurvePolylineDataLength(const CurvePolylineData* data, double t0, double t1) {
  double len = 0.0;
  CurvePolylineForEachBlock(data, [&](const CurvePolylineData* b, int offset) {
    double lo, hi;
    // The clipped bounds stay in whole-polyline parameters and the offset goes along with them.
    // For blocks covering 0 to 3 and 3 to 6, the range 1.5 to 5 is summed as 1.5 to 3 plus 3 to 5;
    // a mere touch is skipped.
    if (b->m_nCount >= 2 && Clip(b, offset, t0, t1, &lo, &hi) && hi > lo)
      len += CurvePolylineLength(b, lo, hi, offset);
    return true;
  });
  return len;
}

int CurvePolylineDataAxisExtremes(const CurvePolylineData* data, double t0, double t1, int axis,
                                  CurveList* list) {
  int total = 0;
  bool failed = false;
  CurvePolylineForEachBlock(data, [&](const CurvePolylineData* b, int offset) {
    // A negative count reports failure. The total covers finished blocks only, so a block that
    // fails has to leave the list as it found it for the rollback to remove the right entries.
    int n = CurvePolylineExtremes(b, t0, t1, offset, axis, list);
    if (n < 0) {
      failed = true;
      return false;
    }
    total += n;
    return true;
  });
  if (!failed) return total;
  for (int i = 0; i < total; ++i) {
    // The record is freed while the tail node still points to it; after the node is removed it
    // could no longer be reached.
    CurveFree(CurveListLastData(list));
    CurveListRemoveTail(list);
  }
  return -1;
}

bool CurvePolylineDataParamNear(const CurvePolylineData* data, double t0, double t1,
                                const CurvePoint* p, double maxDistance, double* t, double* best) {
  bool found = false;
  CurvePolylineForEachBlock(data, [&](const CurvePolylineData* b, int offset) {
    // Blocks are tried in parameter order and the walk ends at the first one reporting a hit, so t
    // and best come from that block.
    found = CurvePolylineNearPoint(b, t0, t1, offset, p, maxDistance, t, best);
    return !found;
  });
  return found;
}

bool CurvePolylineDataParamOfPoint(const CurvePolylineData* data, double t0, double t1,
                                   const CurvePoint* p, double* t, CurvePoint* foot) {
  bool found = false;
  CurvePolylineForEachBlock(data, [&](const CurvePolylineData* b, int offset) {
    // If the point fits in several blocks, the one with the lower parameters wins, as the walk
    // stops there.
    found = CurvePolylineClosestPoint(b, t0, t1, offset, p, t, foot);
    return !found;
  });
  return found;
}

bool CurvePolylineDataBox(const CurvePolylineData* data, double t0, double t1, CurveBox* box) {
  bool started = false;
  CurvePolylineForEachBlock(data, [&](const CurvePolylineData* b, int offset) {
    double lo, hi;
    if (!Clip(b, offset, t0, t1, &lo, &hi)) return true;
    CurveBox part;
    if (!CurvePolylineBoxRange(b, lo, hi, offset, &part)) return true;
    // The first part is assigned, since the caller's box may hold nothing valid yet; later parts
    // are merged into it. If no block meets the range, the box stays untouched and the result is
    // false.
    if (started) CurveBoxUnion(box, &part);
    else *box = part;
    started = true;
    return true;
  });
  return started;
}

// Only grows the box, which must already be valid for the rest of the polyline. Looking at one
// segment spares a walk through every block after each append.
bool CurvePolylineDataBoxLast(const CurvePolylineData* data, CurveBox* box) {
  const CurveSegment* seg = CurvePolylineDataLastSegment(data);
  if (!seg) return false;
  CurvePoint start{seg[0], seg[1]};
  CurveBoxExtend(box, &start);
  CurveSegmentAddExtremes(seg, 0.0, 1.0, box);
  return true;
}

// Cuts block by block and keeps the block structure. For blocks covering 0 to 3 and 3 to 6, the
// range 1.5 to 4.25 gives a first block from 1.5 to 3 and a piece from 3 to 4.25.
CurvePolylineData* CurvePolylineDataSub(const CurvePolylineData* data, double t0, double t1) {
  if (!data) return nullptr;
  CurvePolylineData* out = nullptr;
  bool failed = false;
  CurvePolylineForEachBlock(data, [&](const CurvePolylineData* b, int offset) {
    double lo, hi;
    CurvePolylineData* part = nullptr;
    if (b->m_nCount >= 2 && Clip(b, offset, t0, t1, &lo, &hi) && hi > lo) {
      part = CurvePolylineSubrange(b, lo, hi, offset, nullptr);
      // A null part is accepted when the overlap is at most twice the tolerance, as such a sliver
      // may leave no segment. For a longer overlap null means failure, and the walk stops.
      if (!part && hi - lo > 2 * g_dCurveTol) {
        failed = true;
        return false;
      }
    }
    if (!out) {
      // The first block's part, or an empty first block.
      out = part ? part : CurvePolylineDataNew(nullptr, 0);
      if (!out) {
        failed = true;
        return false;
      }
      // The result must start without a piece list: the test further down creates one when the
      // first piece arrives, and nothing may be shared with the source.
      out->m_pPieces = nullptr;
      return true;
    }
    if (!part) return true;
    if (!out->m_pPieces && !(out->m_pPieces = CurveListNew())) {
      // Until the append succeeds the part belongs to nobody else, so it is freed here. Once in
      // the list, it goes with the result when that is destroyed.
      CurvePolylineDataFree(part);
      failed = true;
      return false;
    }
    if (!CurveListAppend(out->m_pPieces, part)) {
      CurvePolylineDataFree(part);
      failed = true;
      return false;
    }
    return true;
  });
  if (failed) {
    CurvePolylineDataDestroy(out);
    return nullptr;
  }
  return out;
}

CurvePolylineData* CurvePolylineDataFromPoints(const CurvePoint* points, int n) {
  // Zero points are allowed here and give an empty payload; only the curve-level constructor
  // insists on at least one.
  if (n < 0) return nullptr;
  CurvePolylineData* d = CurvePolylineDataNew(nullptr, n);
  if (!d) return nullptr;
  CurvePolylineFromPoints(points, n, d);
  d->m_nCount = n;
  return d;
}

CurvePolylineData* CurvePolylineDataDeepCopy(const CurvePolylineData* data) {
  if (!data) return nullptr;
  CurvePolylineData* out = CurvePolylineDataClone(data);
  if (!out) return nullptr;
  // Cleared before the pieces are copied, so the copy can never refer to the source's list, not
  // even on the failure path below.
  out->m_pPieces = nullptr;
  if (!data->m_pPieces) return out;
  out->m_pPieces = CurveListDeepCopy(
      data->m_pPieces, [](void* p) -> void* { return CurvePolylineDataClone(static_cast<CurvePolylineData*>(p)); },
      FreePiece);
  if (!out->m_pPieces) {
    CurvePolylineDataFree(out);
    return nullptr;
  }
  return out;
}

CurvePolylineData* CurvePolylineDataSetFirst(CurvePolylineData* data, const CurvePoint* p) {
  // The point goes to the first block, or to the first piece when that block is empty. The whole
  // payload is returned, not the block that was changed.
  return CurvePolylineSetFirst(CurvePolylineDataFirstBlock(data), p) ? data : nullptr;
}

CurvePolylineData* CurvePolylineDataClose(CurvePolylineData* data) {
  CurvePoint start;
  if (!CurvePolylineDataStartPoint(data, &start)) return nullptr;
  return CurvePolylineDataAppendPoint(data, &start);
}

namespace {
// Shared by the payload-level appends: op works on the last block, and data comes back on success.
// No curve is known here, so the parameter range, last segment index and box of an owning curve do
// not change; whoever holds that curve must keep them in step.
template <typename Op>
CurvePolylineData* OnLast(CurvePolylineData* data, Op op) {
  CurvePolylineData* b = CurvePolylineDataLastBlock(data);
  return b && op(b) ? data : nullptr;
}
}  // namespace

CurvePolylineData* CurvePolylineDataAppendPoint(CurvePolylineData* data, const CurvePoint* p) {
  return OnLast(data, [&](CurvePolylineData* b) { return CurvePolylineAppendPoint(b, p); });
}
CurvePolylineData* CurvePolylineDataAppendThrough(CurvePolylineData* data,
                                                  const CurvePoint* through,
                                                  const CurvePoint* end) {
  return OnLast(data, [&](CurvePolylineData* b) { return CurvePolylineAppendThrough(b, through, end); });
}
CurvePolylineData* CurvePolylineDataAppendAround(CurvePolylineData* data, const CurvePoint* centre,
                                                 const CurvePoint* end) {
  return OnLast(data, [&](CurvePolylineData* b) { return CurvePolylineAppendAround(b, centre, end); });
}
CurvePolylineData* CurvePolylineDataAppendTangentArc(CurvePolylineData* data,
                                                     const CurvePoint* end) {
  return OnLast(data, [&](CurvePolylineData* b) { return CurvePolylineAppendTangentArc(b, end); });
}
CurvePolylineData* CurvePolylineDataAppendWithTangent(CurvePolylineData* data,
                                                      const CurvePoint* end,
                                                      const CurvePoint* tangent) {
  return OnLast(data,
                [&](CurvePolylineData* b) { return CurvePolylineAppendWithTangent(b, end, tangent); });
}
CurvePolylineData* CurvePolylineDataAppendStraight(CurvePolylineData* data, const CurvePoint* p) {
  return OnLast(data, [&](CurvePolylineData* b) { return CurvePolylineAppendStraight(b, p); });
}
CurvePolylineData* CurvePolylineDataAppendEnds(CurvePolylineData* data, const CurvePoint* p,
                                               const CurvePoint* q, double bulge,
                                               double tolerance) {
  return OnLast(data,
                [&](CurvePolylineData* b) { return CurvePolylineAppendEnds(b, p, q, bulge, tolerance); });
}
