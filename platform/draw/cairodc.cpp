// The Cairo device context: the raster side (spans, lines, shapes, regions,
// pixels, copies and text) and the vector side (clipping, paths and
// strokes).
#include "platform/draw/cairodc.h"

#include <cairo.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>

#include "platform/strings.h"

namespace vorplex {

using draw_detail::CapsuleRow;
using draw_detail::CellRange;
using draw_detail::DPoint;
using draw_detail::RoundedBoxRow;
using draw_detail::RowRange;
using draw_detail::Span;

namespace {

// Counting pixels along a dashed line from 0, positions 0 to 17 of each 24 are drawn and 18 to 23
// are the gap. ThinLine() and the dash array in VectorStroke() both take their pattern from these
// two values.
constexpr int kDashOn = 18;   // dashed pens: 18 pixels drawn,
constexpr int kDashPeriod = 24;  // then 6 left out

// The operation is a template argument, so the choice among them is made at compile time and the
// pixel loop carries no branch. Results are masked to 24 bits, keeping the top byte of a pixel 0;
// R2_COPYPEN needs no mask because c comes from ColorToPixel(), which yields 24 bits.
template <int Rop>
inline void RunOp(uint32_t* p, int n, uint32_t c) {
  for (int i = 0; i < n; ++i) {
    if constexpr (Rop == R2_COPYPEN) p[i] = c;
    else if constexpr (Rop == R2_BLACK) p[i] = 0;
    else if constexpr (Rop == R2_MERGEPEN) p[i] = (p[i] | c) & 0xFFFFFF;
    else if constexpr (Rop == R2_MERGEPENNOT) p[i] = (c | ~p[i]) & 0xFFFFFF;
    else if constexpr (Rop == R2_XORPEN) p[i] = (p[i] ^ c) & 0xFFFFFF;
    else if constexpr (Rop == R2_NOTXORPEN) p[i] = ~(p[i] ^ c) & 0xFFFFFF;
  }
}

using RunFn = void (*)(uint32_t*, int, uint32_t);

// Any mode without a case of its own is drawn as R2_COPYPEN, so an unlisted value paints the plain
// pen colour instead of failing.
RunFn RunFor(int rop) {
  switch (rop) {
    case R2_BLACK: return RunOp<R2_BLACK>;
    case R2_MERGEPEN: return RunOp<R2_MERGEPEN>;
    case R2_MERGEPENNOT: return RunOp<R2_MERGEPENNOT>;
    case R2_XORPEN: return RunOp<R2_XORPEN>;
    case R2_NOTXORPEN: return RunOp<R2_NOTXORPEN>;
    default: return RunOp<R2_COPYPEN>;
  }
}

// Halves go up on both sides of zero: 0.5 gives 1, -0.5 gives 0 and -1.5 gives -1. std::round
// would send halves away from zero and make the spacing of pixels change at the origin.
double Round(double v) { return std::floor(v + 0.5); }

// Liang-Barsky: cuts the segment a-b to the box; false when nothing is left.
bool ClipSegment(DPoint* a, DPoint* b, double l, double t, double r, double bt) {
  // t0 and t1 bound the part of the segment still inside, as fractions of its length. For a =
  // (-10, 0), b = (10, 0) and a box from x = 0 to 5, the left side raises t0 to 10/20 = 0.5 and
  // the right side lowers t1 to 15/20 = 0.75, which leaves x from 0 to 5.
  double t0 = 0, t1 = 1;
  const double dx = b->x - a->x, dy = b->y - a->y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a->x - l, r - a->x, a->y - t, bt - a->y};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this side, so dividing by p would fail. It is either wholly
    // outside the side (q below 0) or not limited by it.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double u = q[i] / p[i];
    // A negative p means the segment enters across this side, which can only move the start
    // forward; a positive p means it leaves, which can only move the end back.
    if (p[i] < 0)
      t0 = std::max(t0, u);
    else
      t1 = std::min(t1, u);
    if (t0 > t1) return false;
  }
  // Both new ends are worked out from the old a before either is stored, since overwriting a first
  // would shift the second result.
  DPoint na{a->x + t0 * dx, a->y + t0 * dy}, nb{a->x + t1 * dx, a->y + t1 * dy};
  *a = na;
  *b = nb;
  return true;
}

// v cut to [lo, hi] and made an int (lo and hi are ints).
int ClampInt(double v, int lo, int hi) {
  // Written as a negated comparison so that NaN also ends up at lo. The cast below then sees just
  // values between lo and hi, where converting a double to int is defined.
  if (!(v > lo)) return lo;
  if (v > hi) return hi;
  return static_cast<int>(v);
}

// Visual angle (counter-clockwise as seen, device y pointing down).
double SeenAngle(double x, double y, double cx, double cy) { return std::atan2(cy - y, x - cx); }

// fmod keeps the sign of its argument, so a negative remainder is moved up by one full turn: -pi/2
// becomes 3*pi/2. Arc() relies on this to measure sweeps in one direction.
double Wrap(double a) {
  a = std::fmod(a, 2 * M_PI);
  return a < 0 ? a + 2 * M_PI : a;
}

}  // namespace

// The bitmap is borrowed: the destructor does not release it, so it has to outlive this context. A
// null bitmap gives an empty device area.
CCairoDC::CCairoDC(CBitmap* bitmap) : CDC(bitmap ? bitmap->Bounds() : CRect()), m_bitmap(bitmap) {}

// Takes its own reference on the Cairo context, given back in the destructor, so the caller keeps
// and releases its own. Negative sizes count as 0.
CCairoDC::CCairoDC(cairo_t* cr, int width, int height)
    : CDC(CRect(0, 0, std::max(0, width), std::max(0, height))), m_cr(cairo_reference(cr)) {}

CCairoDC::~CCairoDC() {
  if (m_cr) cairo_destroy(m_cr);
}

// Raster coordinates are rounded to whole pixels here, which lets later code cast them without
// losing anything. Vector coordinates keep their fractions. Both stay doubles, so a point far
// outside the int range survives until it has been clipped.
DPoint CCairoDC::Dev(int x, int y) const {
  if (m_cr) return {ToDeviceX(x), ToDeviceY(y)};
  return {Round(ToDeviceX(x)), Round(ToDeviceY(y))};
}

bool CCairoDC::IsPenDrawn() const { return GetCurrentPen()->GetStyle() != PS_NULL; }

// ---------------------------------------------------------------------------
// Raster side

void CCairoDC::ApplySpans(const Spans& spans, COLORREF color, int rop) {
  // Overlapping spans are applied twice, and under R2_XORPEN or R2_NOTXORPEN the second pass
  // undoes the first. Shapes whose pieces can overlap therefore merge their spans before coming
  // here. Clipping is done here, so spans may reach outside the clip box.
  if (!m_bitmap || !m_bitmap->IsCreated() || spans.empty()) return;
  const uint32_t c = ColorToPixel(color);
  RunFn run = RunFor(rop);
  const CRgn* clip = ClipRegion();
  const CRect cb = DeviceClipBox();
  // This path tests cb alone, so it depends on DeviceClipBox() already covering no more than the
  // region when that has a single rectangle or none.
  if (clip == nullptr || clip->GetRectCount() <= 1) {
    for (const Span& s : spans) {
      if (s.y < cb.top || s.y >= cb.bottom) continue;
      int x0 = std::max(s.x0, cb.left), x1 = std::min(s.x1, cb.right);
      if (x1 > x0) run(m_bitmap->Row(s.y) + x0, x1 - x0, c);
    }
    return;
  }
  int n = 0;
  // The array belongs to the region and is not freed here. Pixman keeps it in bands: rows
  // ascending, boxes of one band sharing the same top and bottom and running left to right. That
  // order is what makes the binary search on y2 valid.
  const pixman_box32_t* boxes = pixman_region32_rectangles(
      static_cast<pixman_region32_t*>(const_cast<void*>(clip->Native())), &n);
  for (const Span& s : spans) {
    if (s.y < cb.top || s.y >= cb.bottom) continue;
    // First box of the band holding row s.y.
    const pixman_box32_t* b = std::lower_bound(
        boxes, boxes + n, s.y, [](const pixman_box32_t& bx, int y) { return bx.y2 <= y; });
    // Walks the boxes of one band and stops at the next band, whose y1 lies below the row. With
    // bands at rows 0-10 and 20-30, row 15 lands on the second band, fails y1 <= 15 at once and
    // draws nothing.
    for (; b < boxes + n && b->y1 <= s.y; ++b) {
      int x0 = std::max({s.x0, b->x1, cb.left}), x1 = std::min({s.x1, b->x2, cb.right});
      if (x1 > x0) run(m_bitmap->Row(s.y) + x0, x1 - x0, c);
    }
  }
}

// One-pixel line from a to b, leaving out b: every point is taken by the
// exact rounding of the line, so only the part inside the clip box is
// walked.  Dashed pens count pixels in *dashPos across segments.
void CCairoDC::ThinLine(DPoint a, DPoint b, long long* dashPos, Spans* pen, Spans* gaps) const {
  // Ends beyond 2^40 pixels are first cut to that square, keeping the
  // line's course to well within a pixel where it can be seen.
  constexpr double kFar = 1099511627776.0;
  // Past this limit the casts to long long and the products below could overflow. Within it a line
  // has at most 2^41 steps, so 2 * k * dMinor stays near 2^83 and fits in __int128.
  if (std::fabs(a.x) > kFar || std::fabs(a.y) > kFar || std::fabs(b.x) > kFar || std::fabs(b.y) > kFar) {
    if (!ClipSegment(&a, &b, -kFar, -kFar, kFar, kFar)) return;
    // The cut leaves fractions, and the casts that follow would truncate them toward zero, so the
    // ends are rounded to whole pixels again.
    a = {Round(a.x), Round(a.y)};
    b = {Round(b.x), Round(b.y)};
  }
  const long long x0 = static_cast<long long>(a.x), y0 = static_cast<long long>(a.y);
  const long long x1 = static_cast<long long>(b.x), y1 = static_cast<long long>(b.y);
  const long long dx = x1 - x0, dy = y1 - y0;
  // One pixel is drawn per step along the longer axis. A line whose ends fall on the same pixel
  // has no steps and draws nothing, because its end point is left out.
  const long long steps = std::max(std::llabs(dx), std::llabs(dy));
  if (steps == 0) return;
  const CRect cb = DeviceClipBox();
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const long long major0 = xMajor ? x0 : y0;
  const long long dMajor = xMajor ? dx : dy;
  const long long minor0 = xMajor ? y0 : x0;
  const long long dMinor = xMajor ? dy : dx;
  const long long sgn = dMajor > 0 ? 1 : -1;
  // Steps k in [0, steps) whose major coordinate lies in the clip box.
  long long lo = xMajor ? cb.left : cb.top, hi = (xMajor ? cb.right : cb.bottom) - 1;
  // Solves for the first and last step inside the clip box. A line from x = 10 to 0 with clip
  // columns 0 to 4 gives kA = 10 - 4 = 6 and kB = 10 - 0 = 10, which is then cut to steps - 1 = 9,
  // so columns 4 down to 1 are walked.
  long long kA = sgn > 0 ? lo - major0 : major0 - hi;
  long long kB = sgn > 0 ? hi - major0 : major0 - lo;
  kA = std::max(kA, 0LL);
  // Stopping at steps - 1 leaves b to the segment that starts there. Drawing it in both would
  // cancel the shared corner under an XOR pen.
  kB = std::min(kB, steps - 1);
  const bool dashed = GetCurrentPen()->GetStyle() == PS_DASH;
  const bool opaque = GetBkMode() == OPAQUE;
  for (long long k = kA; k <= kB; ++k) {
    long long major = major0 + sgn * k;
    // minor = minor0 + round(k * dMinor / |dMajor|), halves rounded up.
    __int128 num = static_cast<__int128>(2 * k) * dMinor + std::llabs(dMajor);
    __int128 den = 2 * static_cast<__int128>(std::llabs(dMajor));
    // Integer division truncates toward zero, so the negative case is rearranged to round down.
    // With dMinor = -1 and dMajor = 4, step 2 gives num = 0 and q = 0 (-0.5 goes up), while step 3
    // gives num = -2, den = 8 and q = -1.
    __int128 q = num >= 0 ? num / den : -((-num + den - 1) / den);
    long long minor = minor0 + static_cast<long long>(q);
    long long px = xMajor ? major : minor, py = xMajor ? minor : major;
    // The range of k bounds the longer axis alone; the other coordinate can still fall outside the
    // box and is tested per pixel.
    if (px < cb.left || px >= cb.right || py < cb.top || py >= cb.bottom) continue;
    Spans* target = pen;
    // k counts from the true start of the line, including steps skipped by clipping, so the dashes
    // stay in place when just part of the line is redrawn.
    if (dashed && (*dashPos + k) % kDashPeriod >= kDashOn) {
      // In a transparent background mode the gaps are left as they are. In opaque mode they are
      // collected separately, to be painted in the background colour.
      if (!opaque) continue;
      target = gaps;
    }
    Span s{static_cast<int>(py), static_cast<int>(px), static_cast<int>(px) + 1};
    // Extends the previous span when the new pixel touches its right end. A line running leftwards
    // does not meet this test and yields one span per pixel.
    if (!target->empty() && target->back().y == s.y && target->back().x1 == s.x0)
      target->back().x1 = s.x1;
    else
      target->push_back(s);
  }
  *dashPos += steps;
}

// Pen spans of a polyline (or closed outline) of device points.
void CCairoDC::StrokeSpans(const DPoint* pts, int count, bool closed, Spans* pen, Spans* gaps) {
  // Appends to pen and gaps without clearing them, so callers empty the lists first. Pens wider
  // than one pixel are drawn solid even when the style is PS_DASH, and leave gaps untouched.
  const CPen& p = *GetCurrentPen();
  if (p.GetStyle() == PS_NULL || count < 1) return;
  const int w = DevicePenWidth(p);
  // A closed outline has one segment more than an open one, from the last point back to the first;
  // the modulo on i + 1 supplies it.
  const int segs = closed ? count : count - 1;
  if (w <= 1) {
    // One dash counter is passed through the segments, so the pattern continues round the corners
    // instead of starting again at each point.
    long long dash = 0;
    for (int i = 0; i < segs; ++i) ThinLine(pts[i], pts[(i + 1) % count], &dash, pen, gaps);
    // A single segment visits no pixel twice, but several can cross or retrace one another.
    // Merging them makes the pixel count once, which bitwise pen modes need.
    if (segs > 1 || closed) {
      draw_detail::NormalizeSpans(pen);
      draw_detail::NormalizeSpans(gaps);
    }
    return;
  }
  // Wide pens: the union of the capsules of the segments (round ends and
  // joins).
  const CRect cb = DeviceClipBox();
  const double rad = w / 2.0;
  // A lone point in an open line has no segments; the loop still runs once with both ends equal
  // and gives a round dot as wide as the pen.
  for (int i = 0; i < std::max(segs, 1); ++i) {
    DPoint a = pts[i], b = pts[segs == 0 ? i : (i + 1) % count];
    int y0, y1;
    RowRange(std::min(a.y, b.y) - rad, std::max(a.y, b.y) + rad, cb.top, cb.bottom, &y0, &y1);
    const draw_detail::Capsule capsule(a, b, rad);
    // Each row is sampled at its middle, y + 0.5, and the range of x found there is turned into
    // whole cells before being cut to the clip columns.
    for (int y = y0; y < y1; ++y) {
      double xa, xb;
      if (!capsule.Row(y + 0.5, &xa, &xb)) continue;
      int c0, c1;
      CellRange(xa, xb, &c0, &c1);
      c0 = std::max(c0, cb.left);
      c1 = std::min(c1, cb.right);
      if (c1 > c0) pen->push_back({y, c0, c1});
    }
  }
  if (segs > 1) draw_detail::NormalizeSpans(pen);
}

// Outline and inside of a box with corner ellipses, in device units.  The
// pen lies inside the box for width 1 and is centred on the box's edge
// cells for wider pens.
void CCairoDC::BoxSpans(double l, double t, double r, double b, double rx, double ry, Spans* pen,
                        Spans* fill) {
  const CRect cb = DeviceClipBox();
  const bool penOn = IsPenDrawn();
  const int w = penOn ? DevicePenWidth(*GetCurrentPen()) : 0;
  // The halving is integer division. For w = 3 and l = 10, out is 1: the outer edge is at 9 and
  // the inner edge at 12, so the pen covers cells 9 to 11, centred on cell 10. For w = 1, out is 0
  // and the pen covers cell 10 alone.
  const double out = w > 0 ? (w - 1) / 2 : 0;
  const double ol = l - out, ot = t - out, orr = r + out, ob = b + out;
  // A radius of 0 is kept at 0 so that square corners stay square under a wide pen.
  const double orx = rx > 0 ? rx + out : 0, ory = ry > 0 ? ry + out : 0;
  const double ilft = ol + w, itop = ot + w, irgt = orr - w, ibot = ob - w;
  // The inner corners shrink by the pen width and become square once the pen is wider than the
  // outer radius.
  const double irx = std::max(0.0, orx - w), iry = std::max(0.0, ory - w);
  int y0, y1;
  RowRange(ot, ob, cb.top, cb.bottom, &y0, &y1);
  for (int y = y0; y < y1; ++y) {
    double yc = y + 0.5, oa, obb;
    if (!RoundedBoxRow(ol, ot, orr, ob, orx, ory, yc, &oa, &obb)) continue;
    int o0, o1;
    CellRange(oa, obb, &o0, &o1);
    int i0 = 0, i1 = 0;
    double ia, ib;
    // Fails on rows that do not reach the inner box, such as the top and bottom edges. i0 and i1
    // then stay 0 and the whole row goes to the pen.
    if (w > 0 && RoundedBoxRow(ilft, itop, irgt, ibot, irx, iry, yc, &ia, &ib)) {
      CellRange(ia, ib, &i0, &i1);
      // Rounding to cells could put an inner end outside the outer one; holding it within o0 to o1
      // keeps the pen pieces and the inside from overlapping.
      i0 = std::max(i0, o0);
      i1 = std::min(i1, o1);
    }
    auto add = [&](Spans* s, int a, int bb) {
      a = std::max(a, cb.left);
      bb = std::min(bb, cb.right);
      if (s && bb > a) s->push_back({y, a, bb});
    };
    // Without a pen the whole row is inside; with one it splits into left edge, inside and right
    // edge, or is pen throughout. Pen and fill share no pixel, so a raster operation touches each
    // pixel once.
    if (w == 0) {
      add(fill, o0, o1);
    } else if (i1 > i0) {
      add(pen, o0, i0);
      add(fill, i0, i1);
      add(pen, i1, o1);
    } else {
      add(pen, o0, o1);
    }
  }
}

// A null or empty list is skipped. The pen goes last, so where a dashed outline crosses its own
// gap, the pen colour stays on top in copy mode.
void CCairoDC::PaintPenAndFill(Spans* pen, Spans* gaps, Spans* fill) {
  const CBrush& br = *GetCurrentBrush();
  if (fill && !fill->empty() && !br.IsHollow()) ApplySpans(*fill, br.GetColor(), GetROP2());
  if (gaps && !gaps->empty()) ApplySpans(*gaps, GetBkColor(), GetROP2());
  if (pen && !pen->empty()) ApplySpans(*pen, GetCurrentPen()->GetColor(), GetROP2());
}

void CCairoDC::RegionSpans(const CRgn& rgn, Spans* out) const {
  const CRect cb = DeviceClipBox();
  for (const CRect& r : rgn.GetRects()) {
    // Edges are rounded, not sizes, so two rectangles that share an edge still meet after scaling,
    // with neither a seam nor an overlap between them.
    double l = Round(ToDeviceX(r.left)), rr = Round(ToDeviceX(r.right));
    double t = Round(ToDeviceY(r.top)), b = Round(ToDeviceY(r.bottom));
    if (l > rr) std::swap(l, rr);
    if (t > b) std::swap(t, b);
    // Clamping both edges gives equal values for a rectangle wholly outside the clip box, which
    // makes it empty, and limits the row loop to visible rows.
    int x0 = ClampInt(l, cb.left, cb.right), x1 = ClampInt(rr, cb.left, cb.right);
    int y0 = ClampInt(t, cb.top, cb.bottom), y1 = ClampInt(b, cb.top, cb.bottom);
    if (x1 <= x0) continue;
    for (int y = y0; y < y1; ++y) out->push_back({y, x0, x1});
  }
}

// ---------------------------------------------------------------------------
// Shapes

bool CCairoDC::LineTo(int x, int y) {
  // The segment is built from the old position before that is replaced. On the raster side a thin
  // line omits its end pixel, which the next LineTo() then draws as its start.
  CPoint pts[2] = {m_pos, CPoint(x, y)};
  m_pos = CPoint(x, y);
  return Polyline(pts, 2);
}

bool CCairoDC::Polyline(const CPoint* pts, int count) {
  if (pts == nullptr || count < 2) return false;
  // m_points and the m_span lists are scratch storage kept between calls to reuse their memory.
  // Their contents hold for the current call alone, and the span lists must be cleared because the
  // helpers append.
  std::vector<DPoint>& d = m_points;
  d.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) d[i] = Dev(pts[i].x, pts[i].y);
  if (m_cr) return VectorStroke(d, false);
  m_spanPen.clear();
  m_spanGaps.clear();
  StrokeSpans(d.data(), count, false, &m_spanPen, &m_spanGaps);
  PaintPenAndFill(&m_spanPen, &m_spanGaps, nullptr);
  return true;
}

bool CCairoDC::Polygon(const CPoint* pts, int count) {
  if (pts == nullptr || count < 2) return false;
  std::vector<DPoint>& d = m_points;
  d.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) d[i] = Dev(pts[i].x, pts[i].y);
  if (m_cr) return VectorShape(d, true, true);
  m_spanPen.clear();
  m_spanGaps.clear();
  m_spanFill.clear();
  const CRect cb = DeviceClipBox();
  if (!GetCurrentBrush()->IsHollow())
    draw_detail::PolygonSpans(d.data(), &count, 1, GetPolyFillMode() == WINDING, cb.top, cb.bottom,
                              cb.left, cb.right, &m_spanFill, SIZE_MAX);
  StrokeSpans(d.data(), count, true, &m_spanPen, &m_spanGaps);
  draw_detail::NormalizeSpans(&m_spanPen);
  draw_detail::NormalizeSpans(&m_spanGaps);
  // The outline is taken out of the inside, dashes and gaps alike. Otherwise an XOR fill and an
  // XOR pen would both act on the edge pixels and mix their colours there.
  draw_detail::SubtractSpans(&m_spanFill, m_spanPen);
  draw_detail::SubtractSpans(&m_spanFill, m_spanGaps);
  PaintPenAndFill(&m_spanPen, &m_spanGaps, &m_spanFill);
  return true;
}

namespace {

// Corner points of a box with corner ellipses, for the vector side.
std::vector<DPoint> BoxOutline(double l, double t, double r, double b, double rx, double ry) {
  std::vector<DPoint> pts;
  // Corner ellipses wider or taller than the box are cut to half its sides, where neighbouring
  // corners just meet. A zero radius in either direction gives a plain four-point box.
  rx = std::min(rx, (r - l) / 2);
  ry = std::min(ry, (b - t) / 2);
  if (rx <= 0 || ry <= 0) return {{l, t}, {r, t}, {r, b}, {l, b}};
  // The number of steps per quarter grows with the square root of the larger radius. A radius of
  // 100 gives 30 steps, so 31 points per corner and 124 in total.
  int n = static_cast<int>(std::clamp(std::ceil(std::sqrt(std::max(rx, ry)) * 3), 4.0, 512.0));
  const DPoint centres[4] = {{r - rx, t + ry}, {r - rx, b - ry}, {l + rx, b - ry}, {l + rx, t + ry}};
  for (int q = 0; q < 4; ++q)
    for (int i = 0; i <= n; ++i) {
      // Each quarter starts where the last one ended. The first begins at -90 degrees, the top of
      // the top right corner, and because y points down the outline runs clockwise as seen, in the
      // order of the centres.
      double a = -M_PI / 2 + (q + static_cast<double>(i) / n) * M_PI / 2;
      pts.push_back({centres[q].x + rx * std::cos(a), centres[q].y + ry * std::sin(a)});
    }
  return pts;
}

}  // namespace

bool CCairoDC::Rectangle(int left, int top, int right, int bottom) {
  return RoundRect(left, top, right, bottom, 0, 0);
}

bool CCairoDC::RoundRect(int left, int top, int right, int bottom, int ew, int eh) {
  // A mirrored mapping can swap the sides, so the corners are put in order after conversion, not
  // before.
  DPoint a = Dev(left, top), b = Dev(right, bottom);
  double l = std::min(a.x, b.x), r = std::max(a.x, b.x);
  double t = std::min(a.y, b.y), bt = std::max(a.y, b.y);
  // ew and eh are full widths and heights of the corner ellipse, hence the halving; the absolute
  // value copes with a mirrored axis.
  double rx = std::fabs(ew * ScaleX()) / 2, ry = std::fabs(eh * ScaleY()) / 2;
  if (m_cr) return VectorShape(BoxOutline(l, t, r, bt, rx, ry), true, true);
  m_spanPen.clear();
  m_spanFill.clear();
  m_spanGaps.clear();
  const CPen& pen = *GetCurrentPen();
  // Dashes are drawn for square corners, a one-pixel pen and a box at least two cells each way;
  // other dashed boxes get a solid outline from BoxSpans(). On a side of one cell, opposite edges
  // would fall on the same pixels.
  if (rx == 0 && ry == 0 && pen.GetStyle() == PS_DASH && DevicePenWidth(pen) == 1 && r - l >= 2 &&
      bt - t >= 2) {
    // A dashed outline runs round the edge cells like a closed line.
    const DPoint corners[4] = {{l, t}, {r - 1, t}, {r - 1, bt - 1}, {l, bt - 1}};
    StrokeSpans(corners, 4, true, &m_spanPen, &m_spanGaps);
    if (!GetCurrentBrush()->IsHollow()) {
      const CRect cb = DeviceClipBox();
      int y0, y1;
      RowRange(t + 1, bt - 1, cb.top, cb.bottom, &y0, &y1);
      const int x0 = ClampInt(l + 1, cb.left, cb.right);
      const int x1 = ClampInt(r - 1, cb.left, cb.right);
      for (int y = y0; x1 > x0 && y < y1; ++y) m_spanFill.push_back({y, x0, x1});
    }
    PaintPenAndFill(&m_spanPen, &m_spanGaps, &m_spanFill);
    return true;
  }
  BoxSpans(l, t, r, bt, rx, ry, &m_spanPen, GetCurrentBrush()->IsHollow() ? nullptr : &m_spanFill);
  PaintPenAndFill(&m_spanPen, nullptr, &m_spanFill);
  return true;
}

bool CCairoDC::Ellipse(int left, int top, int right, int bottom) {
  DPoint a = Dev(left, top), b = Dev(right, bottom);
  double l = std::min(a.x, b.x), r = std::max(a.x, b.x);
  double t = std::min(a.y, b.y), bt = std::max(a.y, b.y);
  // An ellipse is a box whose corner radii are half its sides, so the same helpers draw both.
  if (m_cr) return VectorShape(BoxOutline(l, t, r, bt, (r - l) / 2, (bt - t) / 2), true, true);
  m_spanPen.clear();
  m_spanFill.clear();
  BoxSpans(l, t, r, bt, (r - l) / 2, (bt - t) / 2, &m_spanPen,
           GetCurrentBrush()->IsHollow() ? nullptr : &m_spanFill);
  PaintPenAndFill(&m_spanPen, nullptr, &m_spanFill);
  return true;
}

bool CCairoDC::Arc(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  DPoint a = Dev(left, top), b = Dev(right, bottom);
  double l = std::min(a.x, b.x), r = std::max(a.x, b.x);
  double t = std::min(a.y, b.y), bt = std::max(a.y, b.y);
  DPoint s = Dev(xs, ys), e = Dev(xe, ye);
  const double cx = (l + r) / 2, cy = (t + bt) / 2;
  // The start and end points need not lie on the ellipse: just their direction from the centre
  // counts.
  const double as = SeenAngle(s.x, s.y, cx, cy), ae = SeenAngle(e.x, e.y, cx, cy);
  const bool ccw = GetArcDirection() == AD_COUNTERCLOCKWISE;
  // Measures from start to end in the drawing direction. From 0 to pi/2 this is pi/2
  // counter-clockwise but 3*pi/2 clockwise. When both directions are equal the result is 0, taken
  // below as a full turn.
  double sweep = ccw ? Wrap(ae - as) : Wrap(as - ae);
  if (sweep == 0) sweep = 2 * M_PI;
  if (m_cr) {
    std::vector<DPoint> pts;
    double rx = (r - l) / 2, ry = (bt - t) / 2;
    // Uses 12 steps per square root of the radius for a full turn, scaled to the sweep. A radius
    // of 100 and half a turn give 60 steps.
    int n = static_cast<int>(std::clamp(std::ceil(std::sqrt(std::max(rx, ry)) * 12 * sweep / (2 * M_PI)), 8.0, 2048.0));
    for (int i = 0; i <= n; ++i) {
      double ang = as + (ccw ? 1 : -1) * sweep * i / n;
      pts.push_back({cx + rx * std::cos(ang), cy - ry * std::sin(ang)});
    }
    return VectorStroke(pts, false);
  }
  if (!IsPenDrawn()) return true;
  m_spanPen.clear();
  // The whole ellipse outline is made first and the arc is cut out of it, so its pixels match
  // those Ellipse() draws with the same pen and box.
  BoxSpans(l, t, r, bt, (r - l) / 2, (bt - t) / 2, &m_spanPen, nullptr);
  if (sweep < 2 * M_PI) {
    Spans kept;
    for (const Span& sp : m_spanPen)
      for (int x = sp.x0; x < sp.x1; ++x) {
        // The angle is taken at the middle of the pixel, and the pixel stays if it lies no further
        // round from the start than the sweep. Adjacent survivors are joined back into spans.
        double ang = SeenAngle(x + 0.5, sp.y + 0.5, cx, cy);
        double off = ccw ? Wrap(ang - as) : Wrap(as - ang);
        if (off > sweep) continue;
        if (!kept.empty() && kept.back().y == sp.y && kept.back().x1 == x)
          ++kept.back().x1;
        else
          kept.push_back({sp.y, x, x + 1});
      }
    m_spanPen.swap(kept);
    // Wide pens end an arc with round caps on the pen's centre line.
    const int w = DevicePenWidth(*GetCurrentPen());
    if (w > 1) {
      // Distance from the box edge to the middle of the pen ring. For w = 3 it is 1 - 1.5 = -0.5:
      // the ring reaches from 1 outside the edge to 2 inside, and its middle is half a pixel
      // inside.
      const double mid = (w - 1) / 2 - w / 2.0;
      const double mrx = (r - l) / 2 + mid, mry = (bt - t) / 2 + mid;
      const double ends[2] = {as, ccw ? as + sweep : as - sweep};
      const CRect cb = DeviceClipBox();
      for (double ang : ends) {
        DPoint c{cx + mrx * std::cos(ang), cy - mry * std::sin(ang)};
        int y0, y1;
        RowRange(c.y - w / 2.0, c.y + w / 2.0, cb.top, cb.bottom, &y0, &y1);
        for (int y = y0; y < y1; ++y) {
          double xa, xb;
          // A capsule with both ends at the same point is a disc, which forms the round cap. Its
          // columns are not cut here, as ApplySpans() does that.
          if (!CapsuleRow(c, c, w / 2.0, y + 0.5, &xa, &xb)) continue;
          int c0, c1;
          CellRange(xa, xb, &c0, &c1);
          if (c1 > c0) m_spanPen.push_back({y, c0, c1});
        }
      }
      // The caps overlap the arc's own pixels, so they are merged before a bitwise pen mode is
      // applied.
      draw_detail::NormalizeSpans(&m_spanPen);
    }
  }
  PaintPenAndFill(&m_spanPen, nullptr, nullptr);
  return true;
}

COLORREF CCairoDC::SetPixel(int x, int y, COLORREF color) {
  // Returns the colour asked for, not one read back. A pixel hidden by clipping still counts as
  // set; on the raster side a position beyond the range check gives CLR_INVALID.
  return SetPixelV(x, y, color) ? (color & 0xFFFFFF) : CLR_INVALID;
}

bool CCairoDC::SetPixelV(int x, int y, COLORREF color) {
  DPoint d = Dev(x, y);
  if (m_cr) {
    cairo_save(m_cr);
    VectorClip();
    cairo_rectangle(m_cr, std::floor(d.x), std::floor(d.y), 1, 1);
    VectorFillPath(color, false);
    cairo_restore(m_cr);
    return true;
  }
  // Keeps the casts and x + 1 within int range. The negated form also rejects NaN.
  if (!(d.x > -1e9 && d.x < 1e9 && d.y > -1e9 && d.y < 1e9)) return false;
  Spans one{{static_cast<int>(d.y), static_cast<int>(d.x), static_cast<int>(d.x) + 1}};
  ApplySpans(one, color, R2_COPYPEN);
  return true;
}

COLORREF CCairoDC::GetPixel(int x, int y) const {
  // A context drawing to Cairo has no bitmap to read, so its pixels are reported as CLR_INVALID,
  // like those outside the clip.
  if (!m_bitmap) return CLR_INVALID;
  DPoint d = Dev(x, y);
  if (!(d.x > -1e9 && d.x < 1e9 && d.y > -1e9 && d.y < 1e9)) return CLR_INVALID;
  int px = static_cast<int>(d.x), py = static_cast<int>(d.y);
  if (!DeviceClipBox().PtInRect(CPoint(px, py))) return CLR_INVALID;
  if (const CRgn* clip = ClipRegion(); clip && !clip->PtInRegion(px, py)) return CLR_INVALID;
  return m_bitmap->GetPixel(px, py);
}

bool CCairoDC::PaintRgn(const CRgn* rgn) { return FillRgn(rgn, GetCurrentBrush()); }

bool CCairoDC::FillRgn(const CRgn* rgn, CBrush* brush) {
  if (rgn == nullptr || !rgn->IsCreated() || brush == nullptr) return false;
  if (brush->IsHollow()) return true;
  if (m_cr) {
    cairo_save(m_cr);
    VectorClip();
    const CRect bounds = DeviceBounds();
    for (const CRect& r : rgn->GetRects()) {
      double l = ToDeviceX(r.left), rr = ToDeviceX(r.right);
      double t = ToDeviceY(r.top), b = ToDeviceY(r.bottom);
      if (l > rr) std::swap(l, rr);
      if (t > b) std::swap(t, b);
      // Huge rectangles are cut to one unit beyond the page, because Cairo holds coordinates in a
      // fixed-point format of limited range. The cut edges lie off the page.
      l = std::max<double>(l, bounds.left - 1);
      t = std::max<double>(t, bounds.top - 1);
      rr = std::min<double>(rr, bounds.right + 1);
      b = std::min<double>(b, bounds.bottom + 1);
      if (rr > l && b > t) cairo_rectangle(m_cr, l, t, rr - l, b - t);
    }
    // The rectangles are gathered in one path and filled together, so the blend is applied in one
    // operation.
    VectorFillPath(brush->GetColor(), true);
    cairo_restore(m_cr);
    return true;
  }
  m_spanFill.clear();
  RegionSpans(*rgn, &m_spanFill);
  draw_detail::NormalizeSpans(&m_spanFill);
  ApplySpans(m_spanFill, brush->GetColor(), GetROP2());
  return true;
}

void CCairoDC::FillRect(const CRect* rc, CBrush* brush) {
  if (rc == nullptr || brush == nullptr || brush->IsHollow()) return;
  FillSolidRect(*rc, brush->GetColor());
}

void CCairoDC::FillSolidRect(const CRect& rc, COLORREF color) {
  DPoint a = Dev(rc.left, rc.top), b = Dev(rc.right, rc.bottom);
  double l = std::min(a.x, b.x), r = std::max(a.x, b.x);
  double t = std::min(a.y, b.y), bt = std::max(a.y, b.y);
  const CRect cb = DeviceClipBox();
  // Edges are held to one pixel outside the clip box, which makes the casts valid and bounds the
  // row loop. With clip rows 0 to 100, a rectangle from -5000 to 5000 becomes -1 to 101, or 102
  // rows.
  l = std::clamp<double>(l, cb.left - 1, cb.right + 1);
  t = std::clamp<double>(t, cb.top - 1, cb.bottom + 1);
  r = std::clamp<double>(r, cb.left - 1, cb.right + 1);
  bt = std::clamp<double>(bt, cb.top - 1, cb.bottom + 1);
  if (r <= l || bt <= t) return;
  if (m_cr) {
    cairo_save(m_cr);
    VectorClip();
    cairo_rectangle(m_cr, l, t, r - l, bt - t);
    VectorFillPath(color, false);
    cairo_restore(m_cr);
    return;
  }
  m_spanFill.clear();
  for (int y = static_cast<int>(t); y < static_cast<int>(bt); ++y)
    m_spanFill.push_back({y, static_cast<int>(l), static_cast<int>(r)});
  // The current raster operation is ignored: a solid rectangle is copied, unlike FillRgn(), which
  // uses GetROP2().
  ApplySpans(m_spanFill, color, R2_COPYPEN);
}

void CCairoDC::DrawFocusRect(const CRect* rc) {
  if (rc == nullptr) return;
  DPoint a = Dev(rc->left, rc->top), b = Dev(rc->right, rc->bottom);
  double l = std::min(a.x, b.x), r = std::max(a.x, b.x);
  double t = std::min(a.y, b.y), bt = std::max(a.y, b.y);
  const CRect cb = DeviceClipBox();
  // Far edges are moved to two pixels outside the clip box, not onto it, so a side that is really
  // out of view does not appear as a false line at the border.
  l = std::clamp<double>(l, cb.left - 2, cb.right + 2);
  t = std::clamp<double>(t, cb.top - 2, cb.bottom + 2);
  r = std::clamp<double>(r, cb.left - 2, cb.right + 2);
  bt = std::clamp<double>(bt, cb.top - 2, cb.bottom + 2);
  if (r <= l || bt <= t) return;
  if (m_cr) {
    cairo_save(m_cr);
    VectorClip();
    cairo_set_line_width(m_cr, 1);
    const double dash[] = {1, 1};
    cairo_set_dash(m_cr, dash, 2, 0);
    // The half-unit shift runs the one-unit line through the middle of the edge pixels.
    cairo_rectangle(m_cr, l + 0.5, t + 0.5, r - l - 1, bt - t - 1);
    // The difference with white inverts what lies below, matching the XOR with white used on the
    // raster side.
    cairo_set_operator(m_cr, CAIRO_OPERATOR_DIFFERENCE);
    cairo_set_source_rgb(m_cr, 1, 1, 1);
    cairo_stroke(m_cr);
    cairo_restore(m_cr);
    return;
  }
  const int il = static_cast<int>(l), ir = static_cast<int>(r) - 1;
  const int it = static_cast<int>(t), ib = static_cast<int>(bt) - 1;
  Spans dots;
  auto dot = [&](int x, int y) {
    // Dots depend on the absolute position, not on the rectangle's corner. The same rectangle
    // therefore hits the same pixels again, and a second XOR call restores the picture.
    if (((x + y) & 1) == 0) dots.push_back({y, x, x + 1});
  };
  for (int x = il; x <= ir; ++x) {
    dot(x, it);
    // In a frame one row high the top and bottom are the same row; dotting it twice is avoided
    // here, as is the same case for a single column below.
    if (ib != it) dot(x, ib);
  }
  for (int y = it + 1; y < ib; ++y) {
    dot(il, y);
    if (ir != il) dot(ir, y);
  }
  draw_detail::NormalizeSpans(&dots);
  ApplySpans(dots, RGB(255, 255, 255), R2_XORPEN);
}

bool CCairoDC::BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc,
                      uint32_t rop) {
  // The source must be a context of this class with a created bitmap, and SRCCOPY is the one
  // operation handled. A null source also fails here, since dynamic_cast passes null through.
  auto* s = dynamic_cast<CCairoDC*>(src);
  if (rop != SRCCOPY || s == nullptr || s->m_bitmap == nullptr || !s->m_bitmap->IsCreated())
    return false;
  DPoint d0 = Dev(x, y), d1 = Dev(x + width, y + height);
  DPoint s0 = s->Dev(xSrc, ySrc);
  const CBitmap& sb = *s->m_bitmap;
  // The destination block, cut to what can be drawn, and where its first
  // pixel comes from in the source.
  const CRect cb = DeviceClipBox();
  const double l = std::max<double>(std::min(d0.x, d1.x), cb.left);
  const double t = std::max<double>(std::min(d0.y, d1.y), cb.top);
  const double r = std::min<double>(std::max(d0.x, d1.x), cb.right);
  const double b = std::min<double>(std::max(d0.y, d1.y), cb.bottom);
  // A block wholly outside the clip box is a success with nothing to do.
  if (r <= l || b <= t) return true;
  const int dl = static_cast<int>(l), dt = static_cast<int>(t);
  const int w = static_cast<int>(r - l), h = static_cast<int>(b - t);
  // What was cut from the left or top is skipped in the source too: a block at x = -5 cut to 0
  // starts five pixels further into the source. Pixels are taken one for one, without stretching.
  const double sx0 = s0.x + (l - std::min(d0.x, d1.x)), sy0 = s0.y + (t - std::min(d0.y, d1.y));
  if (m_cr) {
    cairo_save(m_cr);
    VectorClip();
    cairo_surface_flush(sb.Surface());
    cairo_rectangle(m_cr, dl, dt, w, h);
    cairo_clip(m_cr);
    // Places the source so that its pixel (sx0, sy0) falls on (dl, dt). With dl = 10 and sx0 = 3
    // the source's left edge goes to 7.
    cairo_set_source_surface(m_cr, sb.Surface(), dl - sx0, dt - sy0);
    cairo_paint(m_cr);
    cairo_restore(m_cr);
    return true;
  }
  if (!m_bitmap) return false;
  // Copy the source block first, so that a block moved within one bitmap
  // is read before it is written.  Pixels from outside the source stay.
  constexpr uint32_t kNone = 0xFFFFFFFF;
  // Source pixels are masked to 24 bits when stored, so none can equal the marker, and positions
  // outside the source keep it and are skipped when writing.
  std::vector<uint32_t> block(static_cast<size_t>(w) * static_cast<size_t>(h), kNone);
  for (int j = 0; j < h; ++j) {
    double sy = sy0 + j;
    if (sy < 0 || sy >= sb.Height()) continue;
    const uint32_t* row = sb.Row(static_cast<int>(sy));
    for (int i = 0; i < w; ++i) {
      double sx = sx0 + i;
      if (sx >= 0 && sx < sb.Width()) block[static_cast<size_t>(j) * w + i] = row[static_cast<int>(sx)] & 0xFFFFFF;
    }
  }
  const CRgn* clip = ClipRegion();
  for (int j = 0; j < h; ++j) {
    int yy = dt + j;
    uint32_t* row = m_bitmap->Row(yy);
    for (int i = 0; i < w; ++i) {
      int xx = dl + i;
      uint32_t v = block[static_cast<size_t>(j) * w + i];
      if (v == kNone) continue;
      // The block was cut to the clip box alone, so a clip region of another shape has to be
      // tested for each pixel.
      if (clip && !clip->PtInRegion(xx, yy)) continue;
      row[xx] = v;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// Text

namespace {

struct TextLayout {
  double x = 0, baseline = 0, ascent = 0, descent = 0, advance = 0;
};

// A font height below 0 is the size of the characters; above 0, the height
// of the whole line (ascent and descent), as fonts are asked for.
void SetFont(cairo_t* cr, const CFont& font, double px) {
  // Expects px as a positive device size. The anti-aliasing choice suits the raster mask;
  // TextVector() replaces it after this call.
  const std::string& face = font.GetFace();
  cairo_select_font_face(cr, face.empty() ? "DejaVu Sans" : face.c_str(), CAIRO_FONT_SLANT_NORMAL,
                         font.GetWeight() >= FW_BOLD ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, px);
  // The font is measured at size px and then scaled so that its line becomes px high. With px = 20
  // and a measured line of 24, the size becomes 20 * 20 / 24, about 16.7.
  if (font.GetHeight() > 0) {
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    double line = fe.ascent + fe.descent;
    if (line > 0) cairo_set_font_size(cr, px * px / line);
  }
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_NONE);
  cairo_set_font_options(cr, fo);
  cairo_font_options_destroy(fo);
}

TextLayout Layout(cairo_t* cr, const std::string& utf8, const CRect& box, unsigned format,
                  bool atPoint) {
  // Measures with the font currently set on cr, so SetFont() has to come first on the same
  // context.
  cairo_font_extents_t fe;
  cairo_text_extents_t te;
  cairo_font_extents(cr, &fe);
  cairo_text_extents(cr, utf8.c_str(), &te);
  TextLayout t;
  t.ascent = fe.ascent;
  t.descent = fe.descent;
  t.advance = te.x_advance;
  // For text at a point, the box's top left corner is the top left of the line, and the alignment
  // flags are ignored.
  if (atPoint) {
    t.x = box.left;
    t.baseline = box.top + fe.ascent;
    return t;
  }
  if (format & DT_CENTER)
    t.x = (box.left + box.right) / 2.0 - te.x_advance / 2;
  else if (format & DT_RIGHT)
    t.x = box.right - te.x_advance;
  else
    t.x = box.left;
  // Vertical placement needs DT_SINGLELINE as well; without it the text starts at the top. In a
  // box from 0 to 40 with ascent 15 and descent 5 the baseline is 20 + 5 = 25, so the line covers
  // 10 to 30.
  if ((format & DT_VCENTER) && (format & DT_SINGLELINE))
    t.baseline = (box.top + box.bottom) / 2.0 + (fe.ascent - fe.descent) / 2;
  else if ((format & DT_BOTTOM) && (format & DT_SINGLELINE))
    t.baseline = box.bottom - fe.descent;
  else
    t.baseline = box.top + fe.ascent;
  t.x = std::floor(t.x + 0.5);
  t.baseline = std::floor(t.baseline + 0.5);
  return t;
}

}  // namespace

int CCairoDC::TextRaster(const std::string& text, const CRect& box, unsigned format, bool atPoint) {
  const CFont& font = *GetCurrentFont();
  const double px = std::fabs(font.GetHeight() * ScaleY());
  // Text under one pixel or over 4096 pixels high is not drawn and reports a height of 0.
  if (px < 1 || px > 4096) return 0;
  const std::string utf8 = Cp1252ToUtf8(text);
  // The mask's size depends on the layout, so the text is first measured on a throwaway one-pixel
  // surface.
  cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* pc = cairo_create(probe);
  SetFont(pc, font, px);
  TextLayout t = Layout(pc, utf8, box, format, atPoint);
  cairo_destroy(pc);
  cairo_surface_destroy(probe);
  const int height = static_cast<int>(std::ceil(t.ascent + t.descent));
  CRect area(static_cast<int>(std::floor(t.x)), static_cast<int>(t.baseline - std::ceil(t.ascent)),
             static_cast<int>(std::ceil(t.x + t.advance)), static_cast<int>(t.baseline + std::ceil(t.descent)));
  CRect limit = DeviceClipBox();
  if (!atPoint && !(format & DT_NOCLIP)) limit = IntersectRect(limit, box);
  area = IntersectRect(area, limit);
  // The line height is returned even when the text is empty or out of view, so callers can still
  // use it for spacing.
  if (area.IsRectEmpty() || utf8.empty()) return height;
  if (GetBkMode() == OPAQUE) {
    m_spanFill.clear();
    for (int y = area.top; y < area.bottom; ++y) m_spanFill.push_back({y, area.left, area.right});
    ApplySpans(m_spanFill, GetBkColor(), R2_COPYPEN);
  }
  // The mask covers just the visible part of the text, which limits its size; the text origin is
  // shifted by the area's corner to match.
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, area.Width(), area.Height());
  cairo_t* cr = cairo_create(mask);
  SetFont(cr, font, px);
  cairo_move_to(cr, t.x - area.left, t.baseline - area.top);
  cairo_show_text(cr, utf8.c_str());
  cairo_destroy(cr);
  cairo_surface_flush(mask);
  const unsigned char* data = cairo_image_surface_get_data(mask);
  const int stride = cairo_image_surface_get_stride(mask);
  m_spanFill.clear();
  // Cairo gives a null data pointer for a surface it could not create; the loop is then skipped
  // and no text appears.
  for (int j = 0; data && j < area.Height(); ++j)
    for (int i = 0; i < area.Width(); ++i) {
      // Coverage of half or more counts as a text pixel, giving hard edges. Going through spans
      // lets the clip region apply to text as it does to shapes.
      if (data[j * stride + i] < 128) continue;
      int x = area.left + i, y = area.top + j;
      if (!m_spanFill.empty() && m_spanFill.back().y == y && m_spanFill.back().x1 == x)
        ++m_spanFill.back().x1;
      else
        m_spanFill.push_back({y, x, x + 1});
    }
  cairo_surface_destroy(mask);
  ApplySpans(m_spanFill, GetTextColor(), R2_COPYPEN);
  return height;
}

int CCairoDC::DrawText(const std::string& text, CRect* rc, unsigned format) {
  if (rc == nullptr) return 0;
  CRect box = *rc;
  LPtoDP(&box);
  // A mirrored mapping can turn the box inside out, so it is put in order after conversion. The
  // work is done on a copy, leaving the caller's rectangle unchanged.
  box.NormalizeRect();
  int h = m_cr ? TextVector(text, box, format, false) : TextRaster(text, box, format, false);
  double sy = std::fabs(ScaleY());
  // The height is measured in device units and turned back into logical ones; a zero scale cannot
  // be divided by, so the device height is returned then.
  return sy > 0 ? static_cast<int>(std::lround(h / sy)) : h;
}

bool CCairoDC::TextOut(int x, int y, const std::string& text) {
  CPoint p(x, y);
  LPtoDP(&p);
  // An empty box serves as a point, and the atPoint argument keeps it from being used as a
  // clipping box.
  CRect box(p.x, p.y, p.x, p.y);
  if (m_cr)
    TextVector(text, box, 0, true);
  else
    TextRaster(text, box, 0, true);
  return true;
}

int CCairoDC::TextVector(const std::string& text, const CRect& box, unsigned format, bool atPoint) {
  const CFont& font = *GetCurrentFont();
  const double px = std::fabs(font.GetHeight() * ScaleY());
  if (px < 1 || px > 65536) return 0;
  const std::string utf8 = Cp1252ToUtf8(text);
  cairo_save(m_cr);
  VectorClip();
  SetFont(m_cr, font, px);
  // Must follow SetFont(), which turns smoothing off, and precede Layout(), so that the text is
  // measured with the same options it is drawn with.
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_set_font_options(m_cr, fo);  // smooth outlines on paper
  cairo_font_options_destroy(fo);
  TextLayout t = Layout(m_cr, utf8, box, format, atPoint);
  if (!atPoint && !(format & DT_NOCLIP)) {
    cairo_rectangle(m_cr, box.left, box.top, box.Width(), box.Height());
    cairo_clip(m_cr);
  }
  if (GetBkMode() == OPAQUE) {
    cairo_rectangle(m_cr, t.x, t.baseline - t.ascent, t.advance, t.ascent + t.descent);
    VectorFillPath(GetBkColor(), false);
  }
  // Set after the background has been filled, because that fill replaces the context's source
  // colour.
  VectorSetSource(GetTextColor(), false);
  cairo_move_to(m_cr, t.x, t.baseline);
  cairo_show_text(m_cr, utf8.c_str());
  cairo_restore(m_cr);
  return static_cast<int>(std::ceil(t.ascent + t.descent));
}

// ---------------------------------------------------------------------------
// Vector side

namespace {

// Sutherland-Hodgman against one side of the box.
std::vector<DPoint> ClipSide(const std::vector<DPoint>& in, int side, double v) {
  std::vector<DPoint> out;
  auto inside = [&](const DPoint& p) {
    switch (side) {
      case 0: return p.x >= v;
      case 1: return p.x <= v;
      case 2: return p.y >= v;
      default: return p.y <= v;
    }
  };
  auto cut = [&](const DPoint& a, const DPoint& b) {
    // Called just when one end is inside and the other outside, so the two coordinates differ and
    // the division is defined.
    double f = (side < 2) ? (v - a.x) / (b.x - a.x) : (v - a.y) / (b.y - a.y);
    return DPoint{a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)};
  };
  // Goes round the closed outline, keeping inside points and adding a crossing wherever an edge
  // changes sides. Empty input gives empty output, since the loop with its modulo does not run.
  for (size_t i = 0; i < in.size(); ++i) {
    const DPoint& a = in[i];
    const DPoint& b = in[(i + 1) % in.size()];
    bool ia = inside(a), ib = inside(b);
    if (ia) out.push_back(a);
    if (ia != ib) out.push_back(cut(a, b));
  }
  return out;
}

}  // namespace

void CCairoDC::VectorClip() {
  // Call it before building a path, since cairo_clip() consumes the current one, and between
  // cairo_save() and cairo_restore(), since a Cairo clip can only be narrowed. A region without
  // rectangles clips everything away.
  if (const CRgn* clip = ClipRegion()) {
    for (const CRect& r : clip->GetRects()) cairo_rectangle(m_cr, r.left, r.top, r.Width(), r.Height());
    cairo_clip(m_cr);
  }
}

// Raster operations on paper: Cairo blends cannot be bitwise.  COPYPEN and
// BLACK are exact; for colours of full or empty channels LIGHTEN gives
// P | D, DIFFERENCE gives P ^ D, and DIFFERENCE with ~P gives ~(P ^ D);
// MULTIPLY stands in for P | ~D (it gives P on white paper).
void CCairoDC::VectorSetSource(COLORREF color, bool useRop) {
  cairo_operator_t op = CAIRO_OPERATOR_OVER;
  if (useRop) {
    switch (GetROP2()) {
      case R2_BLACK: color = 0; break;
      case R2_MERGEPEN: op = CAIRO_OPERATOR_LIGHTEN; break;
      case R2_MERGEPENNOT: op = CAIRO_OPERATOR_MULTIPLY; break;
      case R2_XORPEN: op = CAIRO_OPERATOR_DIFFERENCE; break;
      case R2_NOTXORPEN:
        op = CAIRO_OPERATOR_DIFFERENCE;
        // For white, the complement is black, and the difference with black leaves the paper as it
        // is, just as ~(P ^ D) does for a white P.
        color = ~color & 0xFFFFFF;
        break;
      default: break;
    }
  }
  cairo_set_operator(m_cr, op);
  cairo_set_source_rgb(m_cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

void CCairoDC::VectorFillPath(COLORREF color, bool useRop) {
  VectorSetSource(color, useRop);
  cairo_fill(m_cr);
}

bool CCairoDC::VectorStroke(const std::vector<DPoint>& pts, bool closed) {
  const CPen& pen = *GetCurrentPen();
  if (pen.GetStyle() == PS_NULL || pts.size() < 2) return true;
  const int w = DevicePenWidth(pen);
  const CRect b = DeviceBounds();
  // Lines are cut a pen width and two units beyond the page, so the false ends made by clipping,
  // with their round caps, stay out of sight.
  const double m = w + 2.0;
  const double l = b.left - m, t = b.top - m, r = b.right + m, bt = b.bottom + m;
  cairo_save(m_cr);
  VectorClip();
  cairo_set_line_width(m_cr, w);
  cairo_set_line_cap(m_cr, w > 1 ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_SQUARE);
  cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
  // Wide pens stay solid even in dashed style, in keeping with StrokeSpans().
  if (pen.GetStyle() == PS_DASH && w <= 1) {
    const double dash[] = {kDashOn, kDashPeriod - kDashOn};
    cairo_set_dash(m_cr, dash, 2, 0);
  }
  const size_t segs = closed ? pts.size() : pts.size() - 1;
  bool open = false;
  DPoint last{};
  for (size_t i = 0; i < segs; ++i) {
    DPoint a = pts[i], c = pts[(i + 1) % pts.size()];
    if (!ClipSegment(&a, &c, l, t, r, bt)) {
      open = false;
      continue;
    }
    // The path goes on while a segment starts exactly where the last one ended, which gives a
    // proper join. After a cut or a dropped segment a new piece is begun.
    if (!open || a.x != last.x || a.y != last.y) cairo_move_to(m_cr, a.x, a.y);
    cairo_line_to(m_cr, c.x, c.y);
    last = c;
    open = true;
  }
  VectorSetSource(pen.GetColor(), true);
  // The pieces are stroked together, so a line crossing itself is blended once and does not cancel
  // under the difference operator.
  cairo_stroke(m_cr);
  cairo_restore(m_cr);
  return true;
}

bool CCairoDC::VectorShape(const std::vector<DPoint>& outline, bool closed, bool fillable) {
  const CBrush& br = *GetCurrentBrush();
  if (fillable && !br.IsHollow()) {
    const CRect b = DeviceBounds();
    std::vector<DPoint> poly = outline;
    // Each pass cuts the result of the one before. The two-unit margin puts the edges added along
    // the cut outside the page.
    poly = ClipSide(poly, 0, b.left - 2.0);
    poly = ClipSide(poly, 1, b.right + 2.0);
    poly = ClipSide(poly, 2, b.top - 2.0);
    poly = ClipSide(poly, 3, b.bottom + 2.0);
    if (poly.size() >= 3) {
      cairo_save(m_cr);
      VectorClip();
      cairo_set_fill_rule(m_cr, GetPolyFillMode() == WINDING ? CAIRO_FILL_RULE_WINDING
                                                             : CAIRO_FILL_RULE_EVEN_ODD);
      cairo_move_to(m_cr, poly[0].x, poly[0].y);
      for (size_t i = 1; i < poly.size(); ++i) cairo_line_to(m_cr, poly[i].x, poly[i].y);
      cairo_close_path(m_cr);
      VectorFillPath(br.GetColor(), true);
      cairo_restore(m_cr);
    }
  }
  // The stroke gets the uncut outline, since the clipped polygon has extra edges along the page
  // border that are not part of the shape. It follows the fill so that the pen lies on top.
  return VectorStroke(outline, closed);
}

}  // namespace vorplex
