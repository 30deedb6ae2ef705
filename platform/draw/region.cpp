// Regions: built from spans, the shapes they are created from, combining,
// offsetting and the queries.
#include "platform/draw/region.h"

#include <pixman.h>

#include <cstdlib>
#include <utility>

#include "platform/draw/spans.h"

namespace vorplex {

using draw_detail::DPoint;
using draw_detail::Span;

namespace {

// Wraps a heap-allocated pixman region in CRgn. Rectangles go straight to pixman, while ellipses
// and polygons are first cut into row spans, which RegionFromSpans joins into bands. Those shapes
// and CombineRgn build their result in a temporary and replace the old region only once it
// succeeds. m_region stays initialised between calls, and m_created separates a region that was
// never created, which CombineRgn, OffsetRgn and the hit tests refuse, from one created empty.
pixman_region32_t* R(void* p) { return static_cast<pixman_region32_t*>(p); }

// Takes long long so that OffsetRgn can test coordinate plus offset before the sum is narrowed to
// int.
bool InLimit(long long v) { return v >= -kRegionCoordLimit && v <= kRegionCoordLimit; }

int Kind(const pixman_region32_t* r) {
  int n = pixman_region32_n_rects(const_cast<pixman_region32_t*>(r));
  return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Builds a region out of normalised spans, joining rows of equal spans into
// bands.
bool RegionFromSpans(const std::vector<Span>& spans, pixman_region32_t* out) {
  std::vector<pixman_box32_t> boxes;
  size_t bandStart = 0;   // first box of the band being grown
  size_t prevRow = 0;     // first span of the previous row
  size_t prevCount = 0;
  size_t i = 0;
  while (i < spans.size()) {
    size_t j = i;
    while (j < spans.size() && spans[j].y == spans[i].y) ++j;
    size_t count = j - i;
    // A row extends the band above only if it follows directly and has the same x ranges. Spans
    // (y, x0, x1) of (0, 2, 5), (1, 2, 5), (2, 3, 5) give two boxes: x [2, 5) for y [0, 2) and x
    // [3, 5) for y [2, 3).
    bool same = prevCount == count && count > 0 && i > 0 && spans[prevRow].y + 1 == spans[i].y;
    for (size_t k = 0; same && k < count; ++k)
      same = spans[prevRow + k].x0 == spans[i + k].x0 && spans[prevRow + k].x1 == spans[i + k].x1;
    if (same) {
      for (size_t k = 0; k < count; ++k) boxes[bandStart + k].y2 = spans[i].y + 1;
    } else {
      bandStart = boxes.size();
      // Checked before growing, so the box count also fits the int passed to pixman.
      if (boxes.size() + count > static_cast<size_t>(kRegionMaxRects)) return false;
      for (size_t k = i; k < j; ++k)
        boxes.push_back({spans[k].x0, spans[k].y, spans[k].x1, spans[k].y + 1});
    }
    prevRow = i;
    prevCount = count;
    i = j;
  }
  return pixman_region32_init_rects(out, boxes.data(), static_cast<int>(boxes.size()));
}

}  // namespace

CRgn::CRgn() : m_region(std::malloc(sizeof(pixman_region32_t))) {
  pixman_region32_init(R(m_region));
}

CRgn::~CRgn() {
  if (m_region) {
    pixman_region32_fini(R(m_region));
    std::free(m_region);
  }
}

// The source gets a fresh empty region instead of null, because DeleteObject, the Create methods
// and the queries use m_region without checking it.
CRgn::CRgn(CRgn&& other) noexcept : m_region(other.m_region), m_created(other.m_created) {
  other.m_region = std::malloc(sizeof(pixman_region32_t));
  pixman_region32_init(R(other.m_region));
  other.m_created = false;
}

CRgn& CRgn::operator=(CRgn&& other) noexcept {
  if (this != &other) {
    // After the swap the other object holds this region's former contents, and DeleteObject
    // releases them. Without the self check, a self-move would clear the region.
    std::swap(m_region, other.m_region);
    std::swap(m_created, other.m_created);
    other.DeleteObject();
  }
  return *this;
}

void CRgn::DeleteObject() {
  pixman_region32_fini(R(m_region));
  pixman_region32_init(R(m_region));
  m_created = false;
}

bool CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
  if (!InLimit(left) || !InLimit(top) || !InLimit(right) || !InLimit(bottom)) return false;
  CRect rc(left, top, right, bottom);
  rc.NormalizeRect();
  pixman_region32_fini(R(m_region));
  if (rc.IsRectEmpty())
    pixman_region32_init(R(m_region));
  else
    pixman_region32_init_rect(R(m_region), rc.left, rc.top, static_cast<unsigned>(rc.Width()),
                              static_cast<unsigned>(rc.Height()));
  // A rectangle without area also counts as created: (5, 5, 5, 9) makes GetRgnBox return
  // NULLREGION, not RGN_ERROR.
  m_created = true;
  return true;
}

bool CRgn::CreateRectRgnIndirect(const CRect& rc) {
  return CreateRectRgn(rc.left, rc.top, rc.right, rc.bottom);
}

bool CRgn::CreateEllipticRgn(int left, int top, int right, int bottom) {
  if (!InLimit(left) || !InLimit(top) || !InLimit(right) || !InLimit(bottom)) return false;
  CRect rc(left, top, right, bottom);
  rc.NormalizeRect();
  if (rc.Height() > kRegionMaxRows) return false;
  std::vector<Span> spans;
  for (int y = rc.top; y < rc.bottom; ++y) {
    double xa, xb;
    // Radii of half the width and height turn the rounded box into a full ellipse, sampled at each
    // row's centre. For (0, 0, 4, 4), row 0 runs from about 0.68 to 3.32 and takes cells 1 and 2,
    // rows 1 and 2 take cells 0 to 3, and row 3 matches row 0, so three boxes result.
    if (!draw_detail::RoundedBoxRow(rc.left, rc.top, rc.right, rc.bottom, rc.Width() / 2.0,
                                    rc.Height() / 2.0, y + 0.5, &xa, &xb))
      continue;
    int x0, x1;
    draw_detail::CellRange(xa, xb, &x0, &x1);
    if (x1 > x0) spans.push_back({y, x0, x1});
  }
  pixman_region32_t tmp;
  if (!RegionFromSpans(spans, &tmp)) return false;
  // The plain struct copy hands the rectangle storage of tmp to m_region, so tmp must not be
  // finalised and the old storage has to be released first.
  pixman_region32_fini(R(m_region));
  *R(m_region) = tmp;
  m_created = true;
  return true;
}

bool CRgn::CreateEllipticRgnIndirect(const CRect& rc) {
  return CreateEllipticRgn(rc.left, rc.top, rc.right, rc.bottom);
}

bool CRgn::CreatePolygonRgn(const CPoint* pts, int count, int fillMode) {
  return CreatePolyPolygonRgn(pts, &count, 1, fillMode);
}

bool CRgn::CreatePolyPolygonRgn(const CPoint* pts, const int* counts, int polyCount,
                                int fillMode) {
  if (pts == nullptr || counts == nullptr || polyCount < 1 || polyCount > kRegionMaxPoints)
    return false;
  if (fillMode != ALTERNATE && fillMode != WINDING) return false;
  long long total = 0;
  for (int i = 0; i < polyCount; ++i) {
    // Two corners are accepted though they enclose no cell, giving a created, empty region.
    if (counts[i] < 2) return false;
    total += counts[i];
    if (total > kRegionMaxPoints) return false;
  }
  std::vector<DPoint> dp(static_cast<size_t>(total));
  int top = kRegionCoordLimit, bottom = -kRegionCoordLimit;
  for (size_t i = 0; i < dp.size(); ++i) {
    if (!InLimit(pts[i].x) || !InLimit(pts[i].y)) return false;
    dp[i] = {static_cast<double>(pts[i].x), static_cast<double>(pts[i].y)};
    top = std::min(top, pts[i].y);
    bottom = std::max(bottom, pts[i].y);
  }
  if (static_cast<long long>(bottom) - top > kRegionMaxRows) return false;
  std::vector<Span> spans;
  if (!draw_detail::PolygonSpans(dp.data(), counts, polyCount, fillMode == WINDING, top, bottom,
                                 -kRegionCoordLimit, kRegionCoordLimit, &spans, kRegionMaxRects))
    return false;
  pixman_region32_t tmp;
  if (!RegionFromSpans(spans, &tmp)) return false;
  pixman_region32_fini(R(m_region));
  *R(m_region) = tmp;
  m_created = true;
  return true;
}

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
  if (a == nullptr || !a->m_created) return RGN_ERROR;
  if (mode != RGN_COPY && (b == nullptr || !b->m_created)) return RGN_ERROR;
  // Working in a temporary lets this region also be a or b, as in r.CombineRgn(&r, &other,
  // RGN_OR).
  pixman_region32_t tmp;
  pixman_region32_init(&tmp);
  pixman_region32_t* ra = const_cast<pixman_region32_t*>(R(a->m_region));
  pixman_region32_t* rb = b ? const_cast<pixman_region32_t*>(R(b->m_region)) : nullptr;
  bool ok = false;
  switch (mode) {
    case RGN_AND: ok = pixman_region32_intersect(&tmp, ra, rb); break;
    case RGN_OR: ok = pixman_region32_union(&tmp, ra, rb); break;
    case RGN_DIFF: ok = pixman_region32_subtract(&tmp, ra, rb); break;
    case RGN_COPY: ok = pixman_region32_copy(&tmp, ra); break;
    default: break;
  }
  // An unknown mode leaves ok false and ends here too, with the temporary released.
  if (!ok || pixman_region32_n_rects(&tmp) > kRegionMaxRects) {
    pixman_region32_fini(&tmp);
    return RGN_ERROR;
  }
  pixman_region32_fini(R(m_region));
  *R(m_region) = tmp;
  m_created = true;
  return Kind(R(m_region));
}

int CRgn::OffsetRgn(int dx, int dy) {
  if (!m_created) return RGN_ERROR;
  pixman_region32_t* r = R(m_region);
  if (pixman_region32_not_empty(r)) {
    const pixman_box32_t* e = pixman_region32_extents(r);
    // Testing the extents covers every rectangle inside them. With x2 at 1 << 27, dx = 1 is
    // refused and nothing moves.
    if (!InLimit(static_cast<long long>(e->x1) + dx) || !InLimit(static_cast<long long>(e->x2) + dx) ||
        !InLimit(static_cast<long long>(e->y1) + dy) || !InLimit(static_cast<long long>(e->y2) + dy))
      return RGN_ERROR;
    pixman_region32_translate(r, dx, dy);
  }
  return Kind(r);
}

int CRgn::GetRgnBox(CRect* rc) const {
  if (!m_created) {
    if (rc) rc->SetRectEmpty();
    return RGN_ERROR;
  }
  const pixman_region32_t* r = R(m_region);
  if (rc) {
    if (pixman_region32_not_empty(const_cast<pixman_region32_t*>(r))) {
      const pixman_box32_t* e = pixman_region32_extents(const_cast<pixman_region32_t*>(r));
      rc->SetRect(e->x1, e->y1, e->x2, e->y2);
    } else {
      rc->SetRectEmpty();
    }
  }
  return Kind(r);
}

// Right and bottom edges are outside: a region of (0, 0, 10, 5) holds (9, 4) but not (10, 4).
bool CRgn::PtInRegion(int x, int y) const {
  if (!m_created) return false;
  return pixman_region32_contains_point(const_cast<pixman_region32_t*>(R(m_region)), x, y,
                                        nullptr);
}

bool CRgn::RectInRegion(const CRect* rc) const {
  if (!m_created || rc == nullptr) return false;
  CRect n = *rc;
  n.NormalizeRect();
  if (n.IsRectEmpty()) return false;
  pixman_box32_t box{n.left, n.top, n.right, n.bottom};
  return pixman_region32_contains_rectangle(const_cast<pixman_region32_t*>(R(m_region)), &box) !=
         PIXMAN_REGION_OUT;
}

bool CRgn::EqualRgn(const CRgn* other) const {
  // A region never created equals nothing, not even itself.
  if (other == nullptr || !m_created || !other->m_created) return false;
  return pixman_region32_equal(const_cast<pixman_region32_t*>(R(m_region)),
                               const_cast<pixman_region32_t*>(R(other->m_region)));
}

// Needs no m_created check, since a region never created is a valid empty one and yields an empty
// list.
std::vector<CRect> CRgn::GetRects() const {
  std::vector<CRect> out;
  int n = 0;
  const pixman_box32_t* b =
      pixman_region32_rectangles(const_cast<pixman_region32_t*>(R(m_region)), &n);
  out.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out.emplace_back(b[i].x1, b[i].y1, b[i].x2, b[i].y2);
  return out;
}

int CRgn::GetRectCount() const {
  return pixman_region32_n_rects(const_cast<pixman_region32_t*>(R(m_region)));
}

}  // namespace vorplex
