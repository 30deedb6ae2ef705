// Polyline vertex blocks: making, copying and growing them, the appends,
// and the segment, point, box, length, nearest-point and extreme queries.
#include "curves/curve_block.h"

#include <climits>
#include <cmath>

#include "curves/curve_list.h"
#include "curves/curve_math.h"
#include "curves/curve_segment.h"

namespace {

int Clamp(int i, int lo, int hi) { return i < lo ? lo : (i > hi ? hi : i); }

// Largest capacity whose byte count still fits the int that CurveAlloc and CurveRealloc take.
constexpr int kMaxCapacity = (INT_MAX - 8) / 24;

// Bytes of a vertex array of capacity n: the last vertex has no bulge slot.
int ArrayBytes(int n) { return n * 24 - 8; }

// Grows to exactly the capacity asked for; the spare room comes from CurvePolylineGrow. It never
// shrinks, and a block without an array gets its first one here, because CurveRealloc allocates
// when given null.
bool EnsureCapacity(CurvePolylineData* block, int capacity) {
  if (capacity <= block->m_nCapacity) return true;
  if (capacity > kMaxCapacity) return false;
  void* p = CurveRealloc(block->m_pVertices, ArrayBytes(capacity));
  // The array pointer and the capacity are still the old ones here, so a failed growth leaves the
  // block usable with its vertices intact.
  if (!p) return false;
  block->m_pVertices = static_cast<CurveVertex*>(p);
  block->m_nCapacity = capacity;
  return true;
}

CurvePoint VertexPoint(const CurvePolylineData* block, int i) {
  // Three doubles per vertex. Reading through doubles touches only x and y, since the last vertex
  // of a full array has no bulge slot behind them.
  const double* v = reinterpret_cast<const double*>(block->m_pVertices) + 3 * i;
  return CurvePoint{v[0], v[1]};
}

// The segment and local parameter of a block parameter; false beyond the
// last vertex or for a block without segments.
bool Locate(const CurvePolylineData* block, double t, int* seg, double* local) {
  // A single vertex has no segment to locate, so callers that accept such a block must handle it
  // before calling.
  if (!block || block->m_nCount < 2) return false;
  if (t > block->m_nCount - 1 + g_dCurveTol) return false;
  // As CurvePolylineSegmentAt; at large parameters t - g_dCurveTol rounds
  // back to t, so the end parameter can land past the last segment, to
  // which it belongs.
  int s = static_cast<int>(std::trunc(t - g_dCurveTol));
  if (s < 0) {
    *seg = 0;
    *local = 0.0;
    return true;
  }
  // Segments run from 0 to count - 2. With 4 vertices the end parameter 3 normally truncates to
  // segment 2 with local 1.0; the clamp gives the same answer when the subtraction above was lost
  // to rounding.
  if (s > block->m_nCount - 2) s = block->m_nCount - 2;
  *seg = s;
  *local = t - s;
  return true;
}

}  // namespace

// Sets up the caller's block, or allocates one when `block` is null. A caller's block must not own
// an array at this point, because the pointer is overwritten without being freed, and its
// m_pPieces is left as it is.
CurvePolylineData* CurvePolylineDataNew(CurvePolylineData* block, int capacity) {
  CurvePolylineData* b = block;
  if (!b) {
    b = static_cast<CurvePolylineData*>(CurveAlloc(sizeof(CurvePolylineData)));
    if (!b) return nullptr;
    b->m_pPieces = nullptr;
  }
  b->m_pVertices = nullptr;
  if (!CurvePolylineDataInit(b, capacity, 0)) {
    // Only a header allocated here is released; a caller's block stays with the caller.
    if (!block) CurveFree(b);
    return nullptr;
  }
  return b;
}

CurvePolylineData* CurvePolylineDataInit(CurvePolylineData* block, int capacity, int count) {
  block->m_nCapacity = capacity;
  block->m_nCount = count;
  block->m_pVertices = nullptr;
  // Zero capacity is a success with a null array; the first append then allocates. A count passed
  // along with it is stored unchecked.
  if (capacity <= 0) return block;
  if (capacity > kMaxCapacity ||
      !(block->m_pVertices = static_cast<CurveVertex*>(CurveAlloc(ArrayBytes(capacity))))) {
    // Leaves an empty block without an array, which can still be freed or grown later.
    block->m_nCapacity = 0;
    block->m_nCount = 0;
    return nullptr;
  }
  return block;
}

CurvePolylineData* CurvePolylineDataClone(const CurvePolylineData* block) {
  if (!block) return nullptr;
  // Takes over the source's capacity, spare room included, not just its count. The clone starts
  // with m_pPieces null: further pieces of the chain are not cloned.
  CurvePolylineData* b = CurvePolylineDataNew(nullptr, block->m_nCapacity);
  if (!b) return nullptr;
  if (!CurvePolylineDataCopy(block, b)) {
    CurvePolylineDataFree(b);
    return nullptr;
  }
  return b;
}

// Replaces the vertices of `dst`, reusing its array when that is large enough; m_pPieces of `dst`
// is not touched. If growing fails, `dst` keeps its old contents.
CurvePolylineData* CurvePolylineDataCopy(const CurvePolylineData* src, CurvePolylineData* dst) {
  if (!src || !dst) return nullptr;
  if (!EnsureCapacity(dst, src->m_nCount)) return nullptr;
  dst->m_nCount = src->m_nCount;
  // The last vertex has no bulge to copy: 2 vertices are 5 doubles, not 6. An empty source gives
  // -1, so the loop does not run and no array is read.
  int n = src->m_nCount * 3 - 1;
  const double* s = reinterpret_cast<const double*>(src->m_pVertices);
  double* d = reinterpret_cast<double*>(dst->m_pVertices);
  for (int i = 0; i < n; ++i) d[i] = s[i];
  return dst;
}

// Releases the array before the header that points to it. A list in m_pPieces is not followed, so
// whoever holds one has to dispose of it before this call.
void CurvePolylineDataFree(CurvePolylineData* block) {
  if (!block) return;
  CurveFree(block->m_pVertices);
  CurveFree(block);
}

// Keeps the header, so that the block can be filled again by appending; for a block embedded
// elsewhere this is the way to release the array.
void CurvePolylineDataFreeVertices(CurvePolylineData* block) {
  if (!block) return;
  CurveFree(block->m_pVertices);
  block->m_pVertices = nullptr;
  block->m_nCapacity = 0;
  block->m_nCount = 0;
}

// Changes the recorded number only; no memory is allocated or moved. The value must match the real
// array, because the growth checks rely on it.
void CurvePolylineDataSetCapacity(CurvePolylineData* block, int capacity) {
  block->m_nCapacity = capacity;
}
void CurvePolylineDataSetCount(CurvePolylineData* block, int count) { block->m_nCount = count; }
int CurvePolylineCount(const CurvePolylineData* block) { return block ? block->m_nCount : 0; }
int CurvePolylineCapacity(const CurvePolylineData* block) { return block ? block->m_nCapacity : 0; }

// Makes room for n more vertices without changing the count. Growth adds 10 spare places so that a
// run of single appends does not reallocate each time: a full block of 4 asked for 1 more gets
// capacity 15. Pointers into the old array may be invalid afterwards.
CurvePolylineData* CurvePolylineGrow(CurvePolylineData* block, int n) {
  if (!block) return nullptr;
  if (block->m_nCount + n <= block->m_nCapacity) return block;
  // Written as a subtraction from the limit, so that the sum below cannot overflow when the limit
  // is near.
  if (block->m_nCount > kMaxCapacity - n - 10) return nullptr;
  return EnsureCapacity(block, block->m_nCount + n + 10) ? block : nullptr;
}

// Adds the point and stores the bulge in the vertex before it, since a bulge belongs to the
// segment leaving a vertex. The point must not lie inside this block's own array: growing may move
// the array before the point is read.
CurvePolylineData* CurvePolylineAppend(CurvePolylineData* block, const CurvePoint* p, double bulge) {
  if (!block || !CurvePolylineGrow(block, 1)) return nullptr;
  CurveVertex* v = block->m_pVertices;
  int n = block->m_nCount;
  v[n].m_dX = p->m_dX;
  v[n].m_dY = p->m_dY;
  // An empty block takes the point as its first vertex: there is no
  // segment for the bulge.
  if (n > 0) v[n - 1].m_dBulge = bulge;
  block->m_nCount = n + 1;
  return block;
}

CurvePolylineData* CurvePolylineAppendPoint(CurvePolylineData* block, const CurvePoint* p) {
  return CurvePolylineAppend(block, p, 0.0);
}

// Only the end point and the bulge are taken. The segment's start is not compared with the last
// vertex, so the caller must supply a segment that begins there. A null segment adds nothing and
// counts as success.
CurvePolylineData* CurvePolylineAppendSegment(CurvePolylineData* block, const CurveSegment* seg) {
  if (!seg) return block;
  // Copying the end, and passing the bulge by value, lets `seg` be a view into this same block
  // even if the append moves the array.
  CurvePoint end{seg[3], seg[4]};
  return CurvePolylineAppend(block, &end, seg[2]);
}

CurvePolylineData* CurvePolylineAppendSegmentIf(CurvePolylineData* block, const CurveSegment* seg,
                                                int flag) {
  return flag == 1 ? CurvePolylineAppendSegment(block, seg) : block;
}

CurvePolylineData* CurvePolylineAppendThrough(CurvePolylineData* block, const CurvePoint* through,
                                              const CurvePoint* end) {
  CurvePoint last;
  if (!CurvePolylineLastPoint(block, &last)) return nullptr;
  double seg[5];
  CurveSegmentThroughPoint(&last, through, end, seg);
  return CurvePolylineAppendSegment(block, seg);
}

CurvePolylineData* CurvePolylineAppendAround(CurvePolylineData* block, const CurvePoint* centre,
                                             const CurvePoint* end) {
  CurvePoint last;
  if (!CurvePolylineLastPoint(block, &last)) return nullptr;
  double seg[5];
  if (!CurveSegmentAroundCenter(&last, end, centre, 1, seg)) return nullptr;
  return CurvePolylineAppendSegment(block, seg);
}

// Continues in the direction in which the last segment ends, so at least one segment must exist; a
// block with a single vertex is refused.
CurvePolylineData* CurvePolylineAppendTangentArc(CurvePolylineData* block, const CurvePoint* end) {
  const CurveSegment* lastSeg = CurvePolylineLastSegment(block);
  if (!lastSeg) return nullptr;
  CurvePoint tan;
  CurveSegmentEndTangent(lastSeg, &tan);
  return CurvePolylineAppendWithTangent(block, end, &tan);
}

CurvePolylineData* CurvePolylineAppendWithTangent(CurvePolylineData* block, const CurvePoint* end,
                                                  const CurvePoint* tangent) {
  CurvePoint last;
  if (!CurvePolylineLastPoint(block, &last)) return nullptr;
  double seg[5];
  if (!CurveSegmentFromTangent(&last, tangent, end, seg)) return nullptr;
  return CurvePolylineAppendSegment(block, seg);
}

// Extends the last segment's end tangent in a straight line to the foot of the perpendicular from
// p. With the last point (2,0), tangent (1,0) and p (5,3), the dot product is 3 and the new vertex
// is (5,0). A point behind the end gives a segment running backwards.
CurvePolylineData* CurvePolylineAppendStraight(CurvePolylineData* block, const CurvePoint* p) {
  const CurveSegment* lastSeg = CurvePolylineLastSegment(block);
  if (!lastSeg) return nullptr;
  CurvePoint tan, last, w, foot;
  CurveSegmentEndTangent(lastSeg, &tan);
  CurvePolylineLastPoint(block, &last);
  double tt = CurveVecDot(&tan, &tan);
  if (tt <= 0) return nullptr;
  CurveVecSub(p, &last, &w);
  // Dividing by the squared length makes the result independent of the tangent's length, so it
  // need not be a unit vector.
  CurveVecAddScaled(&last, &tan, CurveVecDot(&w, &tan) / tt, &foot);
  return CurvePolylineAppendPoint(block, &foot);
}

// Joins a segment p-q whose direction is not known: whichever end lies within the tolerance of the
// block's last point is the joint, and the other end is appended. Null when neither end fits.
CurvePolylineData* CurvePolylineAppendEnds(CurvePolylineData* block, const CurvePoint* p,
                                           const CurvePoint* q, double bulge, double tolerance) {
  if (!block || block->m_nCount < 1) return nullptr;
  // A block of one segment has no settled direction yet, so it may be turned round to bring its
  // first point to the end. For example (0,0)-(1,0) joined with p (0,0), q (0,1) becomes (1,0),
  // (0,0), (0,1). Longer blocks grow at their last point only.
  if (block->m_nCount == 2) {
    CurvePoint first = VertexPoint(block, 0);
    if (CurveDist(&first, p) <= tolerance || CurveDist(&first, q) <= tolerance) {
      CurveVertex* v = block->m_pVertices;
      double x = v[0].m_dX, y = v[0].m_dY;
      v[0].m_dX = v[1].m_dX;
      v[0].m_dY = v[1].m_dY;
      v[1].m_dX = x;
      v[1].m_dY = y;
      // Travelling an arc the other way reverses the sign of its bulge.
      v[0].m_dBulge = -v[0].m_dBulge;
    }
  }
  CurvePoint last = VertexPoint(block, block->m_nCount - 1);
  if (CurveDist(&last, p) <= tolerance) return CurvePolylineAppend(block, q, bulge);
  // The segment is entered at q and run towards p, hence the negated bulge.
  if (CurveDist(&last, q) <= tolerance) return CurvePolylineAppend(block, p, -bulge);
  return nullptr;
}

// Appends a straight segment back to the start without testing whether the block is closed
// already. The first point is copied out beforehand, because the append may move the array.
CurvePolylineData* CurvePolylineCloseBlock(CurvePolylineData* block) {
  CurvePoint first;
  if (!CurvePolylineFirstPoint(block, &first)) return nullptr;
  return CurvePolylineAppendPoint(block, &first);
}

// Null also comes back when the removal has just emptied the block, so it does not always mean
// that nothing was changed. The array and the capacity are kept.
CurvePolylineData* CurvePolylineRemoveLast(CurvePolylineData* block) {
  if (!block || block->m_nCount <= 0) return nullptr;
  block->m_nCount -= 1;
  return block->m_nCount <= 0 ? nullptr : block;
}

// Needs capacity, not an existing vertex, and leaves the count and the bulge alone; on an empty
// block the caller still has to set the count.
CurvePolylineData* CurvePolylineSetFirst(CurvePolylineData* block, const CurvePoint* p) {
  if (!block || block->m_nCapacity < 1 || !block->m_pVertices) return nullptr;
  block->m_pVertices[0].m_dX = p->m_dX;
  block->m_pVertices[0].m_dY = p->m_dY;
  return block;
}

// Fills in the coordinates with straight segments between them but does not set m_nCount; the
// caller does that. It does not grow the block either, so n must fit the capacity.
CurvePolylineData* CurvePolylineFromPoints(const CurvePoint* points, int n,
                                           CurvePolylineData* block) {
  if (!block || n > block->m_nCapacity) return nullptr;
  CurveVertex* v = block->m_pVertices;
  for (int i = 0; i < n; ++i) {
    v[i].m_dX = points[i].m_dX;
    v[i].m_dY = points[i].m_dY;
    // When n equals the capacity, the last vertex's bulge would lie beyond the end of the array.
    if (i < n - 1) v[i].m_dBulge = 0.0;
  }
  return block;
}

bool CurvePolylineSegmentAt(const CurvePolylineData* block, double* t, int* segment) {
  int n = block->m_nCount;
  int s = static_cast<int>(std::trunc(*t - g_dCurveTol));
  if (s < 0) {
    *segment = 0;
    *t = 0.0;
    return true;
  }
  if (s < n - 1) {
    *segment = s;
    return true;
  }
  *segment = n - 2;
  *t -= n - 1;
  return *t <= 1 + g_dCurveTol;
}

// An index past this block is reduced by the block's segment count, so the caller can carry on
// with the next block of a chain: with 4 vertices, index 5 becomes 2. A null result with an
// unchanged index can mean a negative index or an empty block.
const CurveSegment* CurvePolylineSegmentByIndex(const CurvePolylineData* block, int* index) {
  if (!block || block->m_nCount <= 0 || *index < 0) return nullptr;
  int segments = block->m_nCount - 1;
  if (*index < segments) return CurvePolylineSegmentPtr(block, *index);
  *index -= segments;
  return nullptr;
}

CurveVertex* CurvePolylineFirstVertex(CurvePolylineData* block) {
  if (!block || block->m_nCount <= 0) return nullptr;
  return block->m_pVertices;
}

// The result points into the vertex array and is good only until the block grows or is freed.
const CurveSegment* CurvePolylineLastSegment(const CurvePolylineData* block) {
  if (!block || block->m_nCount <= 1) return nullptr;
  return CurvePolylineSegmentPtr(block, block->m_nCount - 2);
}

bool CurvePolylineFirstPoint(const CurvePolylineData* block, CurvePoint* out) {
  if (!block || block->m_nCount <= 0) return false;
  *out = VertexPoint(block, 0);
  return true;
}

bool CurvePolylineLastPoint(const CurvePolylineData* block, CurvePoint* out) {
  if (!block || block->m_nCount <= 0) return false;
  *out = VertexPoint(block, block->m_nCount - 1);
  return true;
}

// Looks at this block's own ends only, not at further pieces. A block with one vertex compares
// that vertex with itself.
bool CurvePolylineIsClosed(const CurvePolylineData* block) {
  CurvePoint a, b;
  if (!CurvePolylineFirstPoint(block, &a) || !CurvePolylineLastPoint(block, &b)) return false;
  return CurvePointsEqual(&a, &b);
}

// `out` needs order + 1 entries, the point itself first. The local parameter advances at the same
// rate as the block's, so the derivatives need no scaling. At a vertex between two segments the
// earlier one answers, because Locate assigns the joint to it.
bool CurvePolylineDerivatives(const CurvePolylineData* block, double t, int order,
                              CurvePoint* out) {
  if (!block || block->m_nCount < 1) return false;
  if (block->m_nCount == 1) {
    if (order < 0) return true;
    out[0] = VertexPoint(block, 0);
    // A lone vertex is a constant curve whatever t is, so its derivatives vanish.
    for (int k = 1; k <= order; ++k) out[k] = CurvePoint{0.0, 0.0};
    return true;
  }
  int s;
  double local;
  if (!Locate(block, t, &s, &local)) return false;
  return CurveSegmentDerivatives(CurvePolylineSegmentPtr(block, s), local, order, out);
}

bool CurvePolylinePointTangent(const CurvePolylineData* block, double t, CurvePoint* point,
                               CurvePoint* tangent) {
  if (!block || block->m_nCount < 1) return false;
  if (block->m_nCount == 1) {
    if (point) *point = VertexPoint(block, 0);
    if (tangent) *tangent = CurvePoint{0.0, 0.0};
    return true;
  }
  int s;
  double local;
  if (!Locate(block, t, &s, &local)) return false;
  return CurveSegmentEvaluate(CurvePolylineSegmentPtr(block, s), local, point, tangent);
}

// Curvature does not vary along a line or an arc, so only the segment is needed, not the local
// parameter. Unlike the point queries above, a block with one vertex fails here.
bool CurvePolylineCurvature(const CurvePolylineData* block, double t, double* out) {
  int s;
  double local;
  if (!Locate(block, t, &s, &local)) return false;
  *out = CurveSegmentCurvature(CurvePolylineSegmentPtr(block, s));
  return true;
}

namespace {
// Shared body of the two range queries: `extend` grows a box that already holds something,
// otherwise the first segment starts it afresh. `offset` is the parameter at which this block
// begins within its chain.
bool BoxRange(const CurvePolylineData* block, double a, double b, int offset, CurveBox* box,
              bool extend) {
  if (!block || block->m_nCount < 1) return false;
  if (block->m_nCount == 1) {
    CurvePoint p = VertexPoint(block, 0);
    if (extend) CurveBoxExtend(box, &p);
    else CurveBoxInit(box, &p);
    return true;
  }
  a -= offset;
  b -= offset;
  int last = block->m_nCount - 2;
  int ia = static_cast<int>(std::trunc(a));
  int jb = static_cast<int>(std::trunc(b));
  int i = Clamp(ia, 0, last);
  const CurveSegment* seg = CurvePolylineSegmentPtr(block, i);
  if (ia == jb) {
    if (extend) CurveSegmentBoxExtend(seg, a - i, b - i, box);
    else CurveSegmentBox(seg, a - i, b - i, box);
    return true;
  }
  // The first segment is taken from a to its end, and this must come first since it initialises
  // the box that the middle pass only extends.
  if (extend) CurveSegmentBoxExtend(seg, a - i, 1.0, box);
  else CurveSegmentBox(seg, a - i, 1.0, box);
  CurvePolylineBoxMiddle(block, a, b, box);
  return true;
}
}  // namespace

bool CurvePolylineBoxRange(const CurvePolylineData* block, double a, double b, int offset,
                           CurveBox* box) {
  return BoxRange(block, a, b, offset, box, false);
}

bool CurvePolylineBoxRangeExtend(const CurvePolylineData* block, double a, double b, int offset,
                                 CurveBox* box) {
  return BoxRange(block, a, b, offset, box, true);
}

// Extends the box by the covered part of each segment from 1 on; segment 0 is left to the caller.
// For a 1.5 and b 3.2 it takes 0.5 to 1 of segment 1, all of segment 2 and 0 to 0.2 of segment 3.
// Visiting the caller's first segment again does not change the box.
void CurvePolylineBoxMiddle(const CurvePolylineData* block, double a, double b, CurveBox* box) {
  for (int k = 1; k <= block->m_nCount - 2; ++k) {
    if (a - k > 1 || b - k < 0) continue;
    double lo = a - k > 0 ? a - k : 0.0;
    double hi = b - k < 1 ? b - k : 1.0;
    CurveSegmentBoxExtend(CurvePolylineSegmentPtr(block, k), lo, hi, box);
  }
}

// Adds the partial first segment, the whole ones between and the partial last one: 0.5 to 2.25 is
// half of segment 0, all of segment 1 and the first quarter of segment 2.
double CurvePolylineLength(const CurvePolylineData* block, double a, double b, int offset) {
  if (!block || block->m_nCount < 2) return 0.0;
  a -= offset;
  b -= offset;
  int last = block->m_nCount - 2;
  int i = Clamp(static_cast<int>(std::trunc(a)), 0, last);
  // The block's end parameter truncates to one past the last segment; clamping turns it into the
  // last segment with fraction 1.
  int j = Clamp(static_cast<int>(std::trunc(b)), 0, last);
  double fa = a - i, fb = b - j;
  double sub[5];
  if (i == j) {
    CurveSegmentSubrange(CurvePolylineSegmentPtr(block, i), fa, fb, sub);
    return CurveSegmentLength(sub);
  }
  CurveSegmentSubrange(CurvePolylineSegmentPtr(block, i), fa, 1.0, sub);
  double len = CurveSegmentLength(sub);
  for (int k = i + 1; k <= j - 1; ++k) len += CurveSegmentLength(CurvePolylineSegmentPtr(block, k));
  // When b falls on a vertex, j is the segment after it and contributes nothing.
  if (fb > g_dCurveTol) {
    CurveSegmentSubrange(CurvePolylineSegmentPtr(block, j), 0.0, fb, sub);
    len += CurveSegmentLength(sub);
  }
  return len;
}

bool CurvePolylineNearPoint(const CurvePolylineData* block, double a, double b, int offset,
                            const CurvePoint* p, double maxDistance, double* t, double* best) {
  if (!block) return false;
  a -= offset;
  b -= offset;
  bool won = false;
  for (int i = 0; i < block->m_nCount - 1; ++i) {
    double lt, d;
    if (!CurveSegmentNearPoint(CurvePolylineSegmentPtr(block, i), p, maxDistance, &lt, &d)) continue;
    if (i + lt < a - g_dCurveTol || i + lt > b + g_dCurveTol) continue;
    // Without `best` any hit will do: the first segment with one in range ends the search, even if
    // a later segment is nearer.
    if (!best) {
      if (t) *t = offset + i + lt;
      return true;
    }
    if (!won || d < *best) {
      if (t) *t = offset + i + lt;
      *best = d;
      won = true;
    }
  }
  return best ? *best <= maxDistance : false;
}

bool CurvePolylineClosestPoint(const CurvePolylineData* block, double a, double b, int offset,
                               const CurvePoint* p, double* t, CurvePoint* foot) {
  if (!block) return false;
  a -= offset;
  b -= offset;
  bool won = false;
  double bestDist = 0.0;
  for (int i = 0; i < block->m_nCount - 1; ++i) {
    double lt;
    CurvePoint f;
    if (!CurveSegmentPointParam(CurvePolylineSegmentPtr(block, i), p, &lt, &f)) continue;
    // A foot outside a..b is dropped, not moved to the range's end, so the call can return false
    // although the range itself is not empty.
    if (i + lt < a - g_dCurveTol || i + lt > b + g_dCurveTol) continue;
    double d = CurveDist(p, &f);
    // The strict comparison keeps the earlier segment when two are equally near, as at a shared
    // vertex.
    if (!won || d < bestDist) {
      bestDist = d;
      *t = offset + i + lt;
      if (foot) *foot = f;
      won = true;
    }
  }
  return won;
}

// Appends the extremes along one axis to the list and returns how many, or -1 when memory runs
// out. Here a and b stay in chain parameters and each candidate is shifted by `offset` instead.
int CurvePolylineExtremes(const CurvePolylineData* block, double a, double b, int offset, int axis,
                          CurveList* list) {
  if (!block || !list) return 0;
  int added = 0;
  for (int i = 0; i < block->m_nCount - 1; ++i) {
    const CurveSegment* seg = CurvePolylineSegmentPtr(block, i);
    double ps[2];
    int n = CurveSegmentExtremeParams(seg, axis, ps);
    for (int k = 0; k < n; ++k) {
      double g = offset + ps[k] + i;
      if (g < a - g_dCurveTol || g > b + g_dCurveTol) continue;
      auto* last = static_cast<CurveExtremum*>(CurveListLastData(list));
      // An extreme on a vertex can be reported by both adjoining segments with the same parameter;
      // only the first is kept. The list's last record may also stem from an earlier block of the
      // chain.
      if (last && std::fabs(last->m_dParam - g) <= g_dCurvePointTol) continue;
      auto* rec = static_cast<CurveExtremum*>(CurveAlloc(sizeof(CurveExtremum)));
      if (!rec || !CurveListAppend(list, rec)) {
        CurveFree(rec);
        // Takes back just the records added by this call, from the tail, so the list is as it was
        // before. The data is freed separately because lists do not own it.
        for (int r = 0; r < added; ++r) {
          CurveFree(CurveListLastData(list));
          CurveListRemoveTail(list);
        }
        return -1;
      }
      CurvePoint pt;
      CurveSegmentEvaluate(seg, ps[k], &pt, nullptr);
      rec->m_dParam = g;
      rec->m_nSegment = i + offset;
      rec->m_dValue = axis == 0 ? pt.m_dX : pt.m_dY;
      rec->m_nMark = 1;
      ++added;
    }
  }
  return added;
}

// Cuts a..b out as a block of its own, into `dest` or a new one that the caller then owns. For 4
// vertices and 0.5 to 2.25, i is 0 and j is 2, which gives 4 vertices: the point at 0.5, vertices
// 1 and 2, and the point at 2.25.
CurvePolylineData* CurvePolylineSubrange(const CurvePolylineData* block, double a, double b,
                                         int offset, CurvePolylineData* dest) {
  if (!block || block->m_nCount <= 0) return dest;
  int n = block->m_nCount;
  double a1 = a - offset > 0 ? a - offset : 0.0;
  double b1 = b - offset < n - 1 ? b - offset : n - 1;
  // Also refuses a block with a single vertex, since a1 is at least 0.
  if (a1 >= n - 1 || b1 <= 0) return nullptr;
  // The tolerance is subtracted at the end and added at the start, so a range that begins or ends
  // on a vertex does not pick up a zero-length piece of the neighbouring segment: 1 to 2 gives i
  // and j both 1.
  int j = Clamp(static_cast<int>(std::trunc(b1 - g_dCurveTol)), 0, n - 2);
  int i = static_cast<int>(std::trunc(a1 + g_dCurveTol));
  if (j < i) return nullptr;  // an empty range
  int count = j - i + 2;
  CurvePolylineData* out = dest;
  if (out) {
    if (!EnsureCapacity(out, count)) return nullptr;
  } else {
    out = CurvePolylineDataNew(nullptr, count);
    if (!out) return nullptr;
  }
  out->m_nCount = count;
  if (i == j) {
    CurveSegmentSubrange(CurvePolylineSegmentPtr(block, i), a1 - i, b1 - j,
                         CurvePolylineSegmentPtr(out, 0));
    return out;
  }
  CurveSegmentSubrange(CurvePolylineSegmentPtr(block, i), a1 - i, 1.0, CurvePolylineSegmentPtr(out, 0));
  // Inner vertices are copied whole with their bulges. The first cut wrote only the coordinates of
  // vertex 1, so its bulge comes from here or, when only two segments are involved, from the last
  // cut below.
  for (int k = 1; k <= j - i - 1; ++k) out->m_pVertices[k] = block->m_pVertices[i + k];
  CurveSegmentSubrange(CurvePolylineSegmentPtr(block, j), 0.0, b1 - j,
                       CurvePolylineSegmentPtr(out, count - 2));
  return out;
}
