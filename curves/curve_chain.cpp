// Curve evaluation by kind (points, tangents, offsets, samples), the boxes
// of curves and lists, and chaining curves by their end points.
#include "curves/curve_chain.h"

#include <cmath>

#include "curves/curve_list.h"
#include "curves/curve_math.h"
#include "curves/curve_object.h"
#include "curves/curve_polyline.h"
#include "curves/curve_roots.h"
#include "curves/curve_segment.h"

// Evaluating a curve means picking the routine that fits m_nKind, and the point, tangent, offset
// and sampling functions below reach it through CurveEvaluateDerivatives or CurveEvaluate.
// CurveUpdateBox stores a curve's box in m_box, and the list functions just combine the stored
// boxes, so a changed curve needs its update first. Chaining repeatedly moves the list node whose
// end lies nearest to either open end of the chain, reading end points through callbacks. The
// polyline builders chain the caller's list in place, then walk it in the new order and append
// curve after curve until one does not fit.
bool CurveEvaluateDerivatives(const Curve* curve, const double* t, int order, CurvePoint* out) {
  if (!curve || !curve->m_pData) return false;
  switch (curve->m_nKind) {
    case CURVE_KIND_LINE:
      CurveLineEval(static_cast<const CurveLineData*>(curve->m_pData), *t, order, out);
      return true;
    case CURVE_KIND_ARC:
      return CurveArcEval(static_cast<const CurveArcData*>(curve->m_pData), *t, order, out);
    case CURVE_KIND_POLYLINE:
      return CurvePolylineDataEval(static_cast<const CurvePolylineData*>(curve->m_pData), *t, order, out);
    case CURVE_KIND_CORNER:
      return CurveCornerEval(static_cast<const CurveCornerData*>(curve->m_pData), *t, order, out);
    default:
      return false;
  }
}

bool CurvePointAt(const Curve* curve, const double* t, CurvePoint* out) {
  return CurveEvaluateDerivatives(curve, t, 0, out);
}

// CurveTangentAt passes a null point, so the routine of a kind added here has to accept a missing
// output.
bool CurveEvaluate(const Curve* curve, const double* t, CurvePoint* point, CurvePoint* tangent) {
  if (!curve || !curve->m_pData) return false;
  switch (curve->m_nKind) {
    case CURVE_KIND_LINE:
      CurveLinePointTangent(static_cast<const CurveLineData*>(curve->m_pData), *t, point, tangent);
      return true;
    case CURVE_KIND_ARC:
      CurveArcPointTangent(static_cast<const CurveArcData*>(curve->m_pData), *t, point, tangent);
      return true;
    case CURVE_KIND_POLYLINE:
      return CurvePolylineDataPointTangent(static_cast<const CurvePolylineData*>(curve->m_pData), *t,
                                           point, tangent);
    case CURVE_KIND_CORNER:
      return CurveCornerPointTangent(static_cast<const CurveCornerData*>(curve->m_pData), *t, point,
                                     tangent);
    default:
      return false;
  }
}

bool CurveTangentAt(const Curve* curve, const double* t, CurvePoint* out) {
  return CurveEvaluate(curve, t, nullptr, out);
}

// A failed evaluation gives 0.0, which the caller cannot tell from a real angle of zero.
double CurveTangentAngleAt(const Curve* curve, const double* t) {
  CurvePoint v;
  if (!CurveTangentAt(curve, t, &v)) return 0.0;
  return CurveVecAngle(&v);
}

// The start and end functions test the curve before they take the address of m_dT0 or m_dT1, so a
// null curve simply gives false (or 0.0 for the angles).
bool CurveStartPoint(const Curve* curve, CurvePoint* out) { return curve && CurvePointAt(curve, &curve->m_dT0, out); }
bool CurveStartTangent(const Curve* curve, CurvePoint* out) { return curve && CurveTangentAt(curve, &curve->m_dT0, out); }
bool CurveStartPointTangent(const Curve* curve, CurvePoint* point, CurvePoint* tangent) {
  return curve && CurveEvaluate(curve, &curve->m_dT0, point, tangent);
}
double CurveStartTangentAngle(const Curve* curve) { return curve ? CurveTangentAngleAt(curve, &curve->m_dT0) : 0.0; }
bool CurveEndPoint(const Curve* curve, CurvePoint* out) { return curve && CurvePointAt(curve, &curve->m_dT1, out); }
bool CurveEndTangent(const Curve* curve, CurvePoint* out) { return curve && CurveTangentAt(curve, &curve->m_dT1, out); }
bool CurveEndPointTangent(const Curve* curve, CurvePoint* point, CurvePoint* tangent) {
  return curve && CurveEvaluate(curve, &curve->m_dT1, point, tangent);
}
double CurveEndTangentAngle(const Curve* curve) { return curve ? CurveTangentAngleAt(curve, &curve->m_dT1) : 0.0; }

// The offset direction comes from the first derivative, so derivative k of the offset needs
// derivative k + 1 of the curve. For order 2 the curve is evaluated to order 3, which fills buf[0]
// to buf[3]; hence order + 2 entries.
bool CurveOffsetDerivatives(const Curve* curve, const double* t, int order, double distance,
                            CurvePoint* out) {
  if (order < 0) return false;
  auto* buf = static_cast<CurvePoint*>(CurveAlloc(static_cast<int>(sizeof(CurvePoint)) * (order + 2)));
  if (!buf) return false;
  bool ok = CurveEvaluateDerivatives(curve, t, order + 1, buf) &&
            OffsetCurveDerivatives(buf, distance, order, out);
  CurveFree(buf);
  return ok;
}

// The order 0 case needs just the point and the first derivative, so a fixed buffer replaces the
// allocation.
bool CurveOffsetPoint(const Curve* curve, const double* t, double distance, CurvePoint* out) {
  CurvePoint buf[2];
  return CurveEvaluateDerivatives(curve, t, 1, buf) && OffsetCurveDerivatives(buf, distance, 0, out);
}

// Needs n >= 2, because the first and last samples are the two ends of the range. A null from or
// to falls back to the curve's own limit. With the range 0 to 1 and n = 5 the step is 0.25, giving
// 0, 0.25, 0.5, 0.75 and 1. On failure the points written so far stay in the array.
bool CurveSamplePoints(const Curve* curve, const double* from, const double* to, int n,
                       CurvePoint* points, CurvePoint* tangentFrom, CurvePoint* tangentTo) {
  if (!curve || n <= 1) return false;
  double a = from ? *from : curve->m_dT0;
  double b = to ? *to : curve->m_dT1;
  double step = (b - a) / (n - 1);
  if (!CurveEvaluate(curve, &a, &points[0], tangentFrom)) return false;
  double t = a;
  for (int i = 1; i < n - 1; ++i) {
    t += step;
    if (!CurvePointAt(curve, &t, &points[i])) return false;
  }
  // The last sample is taken at b itself, not at the summed t, so rounding in the steps cannot
  // move the end point.
  return CurveEvaluate(curve, &b, &points[n - 1], tangentTo);
}

// The box covers the range m_dT0 to m_dT1, so a change of either limit calls for a new update.
// Kinds without a case here, corners among them, keep the box they have.
void CurveUpdateBox(Curve* curve) {
  if (!curve || !curve->m_pData) return;
  switch (curve->m_nKind) {
    case CURVE_KIND_LINE:
      CurveLineBox(static_cast<const CurveLineData*>(curve->m_pData), curve->m_dT0, curve->m_dT1,
                   &curve->m_box);
      break;
    case CURVE_KIND_ARC:
      CurveArcBox(static_cast<const CurveArcData*>(curve->m_pData), curve->m_dT0, curve->m_dT1,
                  &curve->m_box);
      break;
    case CURVE_KIND_POLYLINE:
      CurvePolylineDataBox(static_cast<const CurvePolylineData*>(curve->m_pData), curve->m_dT0,
                           curve->m_dT1, &curve->m_box);
      break;
    default:
      break;
  }
}

// The first box is copied and the others are merged into it, so box needs no value beforehand. An
// empty list leaves it untouched.
bool CurveListBox(const CurveList* curves, CurveBox* box) {
  CurveListNode* n = CurveListHead(curves);
  if (!n) return false;
  CurveBoxCopy(&static_cast<Curve*>(n->m_pData)->m_box, box);
  for (n = n->m_pNext; n; n = n->m_pNext) CurveBoxUnion(box, &static_cast<Curve*>(n->m_pData)->m_box);
  return true;
}

// Extends the box passed in, which must therefore hold a valid box already.
bool CurveListBoxUnion(const CurveList* curves, CurveBox* box) {
  CurveListNode* n = CurveListHead(curves);
  if (!n) return false;
  for (; n; n = n->m_pNext) CurveBoxUnion(box, &static_cast<Curve*>(n->m_pData)->m_box);
  return true;
}

bool CurveStartPointOf(void* curve, CurvePoint* out) { return CurveStartPoint(static_cast<Curve*>(curve), out); }
bool CurveEndPointOf(void* curve, CurvePoint* out) { return CurveEndPoint(static_cast<Curve*>(curve), out); }

namespace {

// Unlinks a node without freeing it. The node must belong to this list, since head, tail and count
// are corrected here.
void Detach(CurveList* list, CurveListNode* node) {
  if (node->m_pPrev) node->m_pPrev->m_pNext = node->m_pNext;
  else list->m_pHead = node->m_pNext;
  if (node->m_pNext) node->m_pNext->m_pPrev = node->m_pPrev;
  else list->m_pTail = node->m_pPrev;
  node->m_pPrev = node->m_pNext = nullptr;
  --list->m_nCount;
}

// The node must be detached first, because its old links are overwritten. In an empty list it
// becomes both head and tail.
void Attach(CurveList* list, CurveListNode* node, bool atHead) {
  if (atHead) {
    node->m_pNext = list->m_pHead;
    node->m_pPrev = nullptr;
    if (list->m_pHead) list->m_pHead->m_pPrev = node;
    else list->m_pTail = node;
    list->m_pHead = node;
  } else {
    node->m_pPrev = list->m_pTail;
    node->m_pNext = nullptr;
    if (list->m_pTail) list->m_pTail->m_pNext = node;
    else list->m_pHead = node;
    list->m_pTail = node;
  }
  ++list->m_nCount;
}

// The point starts at the origin so that a callback that fails without writing still gives a
// defined value.
CurvePoint PointOf(CurveEndPointFn fn, void* data) {
  CurvePoint p{0.0, 0.0};
  fn(data, &p);
  return p;
}

}  // namespace

// Starts with the first element of source and keeps s and e as the open start and end of the
// chain. Each round scans what is left for the closest element, so the work grows with the square
// of the list length.
CurveList* CurveChainByEndpoints(CurveList* source, CurveEndPointFn start, CurveEndPointFn end,
                                 bool keepDirection, CurveList* destination, double* largestGap,
                                 void** before, void** after) {
  CurveList* dest = destination ? destination : CurveListNew();
  if (!dest) return nullptr;
  double gap = 0.0;
  if (before) *before = nullptr;
  if (after) *after = nullptr;
  CurveList* work = source;
  CurveList* made = nullptr;
  // When a list is chained into itself, its nodes first move to a temporary list, so that dest can
  // be rebuilt while work is emptied.
  if (source == dest) {
    made = CurveListNew();
    if (!made) return nullptr;
    CurveListSplice(made, dest);
    work = made;
  }
  if (work && work->m_pHead) {
    CurveListNode* first = work->m_pHead;
    CurvePoint s = PointOf(start, first->m_pData), e = PointOf(end, first->m_pData);
    Detach(work, first);
    Attach(dest, first, false);
    void* previous = first->m_pData;
    while (work->m_pHead) {
      CurveListNode* best = nullptr;
      double bestDist = 0.0;
      bool follow = true;
      CurvePoint newEnd{0.0, 0.0};
      for (CurveListNode* x = work->m_pHead; x; x = x->m_pNext) {
        CurvePoint xs = PointOf(start, x->m_pData), xe = PointOf(end, x->m_pData);
        // The first two candidates join start to end; the other two join like ends and are tried
        // only when keepDirection is false. The elements themselves are not turned, just the open
        // end is chosen to match. With a chain from (0,0) to (1,0) and an element from (2,0) to
        // (1,0), the third candidate has distance 0, and e becomes (2,0).
        struct Candidate {
          double d;
          bool follow;
          CurvePoint next;
        } cands[4] = {{CurveDist(&e, &xs), true, xe}, {CurveDist(&s, &xe), false, xs},
                      {CurveDist(&e, &xe), true, xs}, {CurveDist(&s, &xs), false, xe}};
        int n = keepDirection ? 2 : 4;
        for (int k = 0; k < n; ++k) {
          // The strict comparison lets the earlier element, and within it the earlier candidate,
          // win a tie.
          if (best && !(cands[k].d < bestDist)) continue;
          best = x;
          bestDist = cands[k].d;
          follow = cands[k].follow;
          newEnd = cands[k].next;
        }
      }
      // Of equal gaps the first is kept. If every joint is exact, before and after stay null.
      if (gap < bestDist) {
        gap = bestDist;
        if (before) *before = previous;
        if (after) *after = best->m_pData;
      }
      Detach(work, best);
      Attach(dest, best, !follow);
      if (follow) e = newEnd;
      else s = newEnd;
      previous = best->m_pData;
    }
  }
  // The loop has moved each node to dest by now, so the temporary list is empty.
  if (made) CurveListDelete(made);
  if (largestGap) *largestGap = gap;
  return dest;
}

CurveList* CurveChainList(CurveList* source, CurveEndPointFn start, CurveEndPointFn end,
                          bool keepDirection, CurveList* destination) {
  return CurveChainByEndpoints(source, start, end, keepDirection, destination, nullptr, nullptr, nullptr);
}

// Chains a copy of the list, so the order of source is left alone. A result of 0.0 also stands for
// a failed allocation.
double CurveChainGap(const CurveList* source, CurveEndPointFn start, CurveEndPointFn end,
                     void** before, void** after) {
  CurveList* copy = CurveListShallowCopy(source);
  if (!copy) return 0.0;
  double gap = 0.0;
  CurveChainByEndpoints(copy, start, end, false, copy, &gap, before, after);
  CurveListDelete(copy);
  return gap;
}

namespace {
Curve* BeginAt(const Curve* first, double tolerance) {
  CurvePoint p;
  if (!CurveStartPoint(first, &p)) return nullptr;
  Curve* poly = CurvePolylineBegin(&p);
  if (poly && !CurvePolylineAddCurve(poly, first, tolerance)) {
    CurveDestroy(poly);
    return nullptr;
  }
  return poly;
}
}  // namespace

// Stops at the first curve that cannot be appended and returns the polyline built up to there, so
// the result may cover just the front of the chain.
Curve* CurvePolylineFromChain(CurveList* curves, double tolerance) {
  if (!CurveListHead(curves)) return nullptr;
  if (!CurveChainByEndpoints(curves, CurveStartPointOf, CurveEndPointOf, false, curves, nullptr,
                             nullptr, nullptr))
    return nullptr;
  CurveListNode* n = CurveListHead(curves);
  Curve* poly = BeginAt(static_cast<Curve*>(n->m_pData), tolerance);
  if (!poly) return nullptr;
  for (n = n->m_pNext; n; n = n->m_pNext)
    if (!CurvePolylineAddCurve(poly, static_cast<Curve*>(n->m_pData), tolerance)) break;
  return poly;
}

// Either the new polylines are added to out or, on failure, out gets back the contents it had.
CurveList* CurvePolylinesFromChain(CurveList* curves, double tolerance, CurveList* out) {
  CurveList* list = out ? out : CurveListNew();
  if (!list) return nullptr;
  int added = 0;
  bool failed = false;
  if (CurveListHead(curves) &&
      CurveChainByEndpoints(curves, CurveStartPointOf, CurveEndPointOf, false, curves, nullptr,
                            nullptr, nullptr)) {
    Curve* poly = nullptr;
    for (CurveListNode* n = CurveListHead(curves); n && !failed; n = n->m_pNext) {
      auto* c = static_cast<Curve*>(n->m_pData);
      // A curve that does not fit ends the current polyline and begins the next. If A and B join
      // and C lies apart, the list receives A with B, then C.
      if (poly && CurvePolylineAddCurve(poly, c, tolerance)) continue;
      if (poly) {
        if (!CurveListAppend(list, poly)) {
          CurveDestroy(poly);
          failed = true;
          break;
        }
        ++added;
      }
      poly = BeginAt(c, tolerance);
      if (!poly) failed = true;
    }
    if (poly && !failed) {
      if (CurveListAppend(list, poly)) {
        ++added;
      } else {
        CurveDestroy(poly);
        failed = true;
      }
    }
  }
  if (!failed) return list;
  // The new polylines are the last nodes of the list, so removing that many from the tail undoes
  // this call. Each is destroyed first, while its node still leads to it.
  for (int i = 0; i < added; ++i) {
    CurveDestroy(static_cast<Curve*>(CurveListLastData(list)));
    CurveListRemoveTail(list);
  }
  if (!out) CurveListDelete(list);
  return nullptr;
}
