// The device context on a bitmap: raster operations, shapes pixel by pixel,
// fill rules, arcs under the view's y-flipped mapping, clipping, text and
// copies between bitmaps.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/draw/bitmap.h"
#include "platform/draw/cairodc.h"

namespace vorplex {
namespace {

// Draws into small in-memory bitmaps through a device context, then reads the pixels back and
// holds them against colours worked out separately by plain arithmetic. The usual path is to
// create a CBitmap, put a CCairoDC on it, select pens and brushes, draw, and compare every pixel.
// Geometric expectations judge a pixel by its centre, (x + 0.5, y + 0.5), and treat right and
// bottom edges as exclusive. The XOR tests need no expected picture: they compare with an earlier
// Copy or with a second bitmap. Tests share only helpers and constants, so they can run in any
// order.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A bitmap with a pattern of many different colours.
void FillPattern(CBitmap* bmp) {
  // The three channels mix x and y differently, so a shifted, swapped or flattened block shows up
  // as a difference, which a plain background would hide.
  for (int y = 0; y < bmp->Height(); ++y)
    for (int x = 0; x < bmp->Width(); ++x)
      bmp->SetPixel(x, y, RGB(x * 7 + y, y * 13 ^ x, (x * y) & 0xFF));
}

// Projects the point onto the line through a and b, then clamps the position t to 0..1, so beyond
// an end the distance is to that end point. This gives round ends: all points nearer than r form a
// capsule.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  double dx = bx - ax, dy = by - ay;
  double len2 = dx * dx + dy * dy;
  // When a and b coincide the division would be by zero; t = 0 then measures the distance to a, so
  // the capsule becomes a disc.
  double t = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// Winding number of a point about a closed polygon.
int WindingNumber(double px, double py, const std::vector<CPoint>& poly) {
  // Counts the edges crossed by a ray from the point towards larger x. An edge going down the
  // bitmap adds one and an edge going up takes one away. For the point (0, 5), the edge (10, 0) to
  // (10, 10) has cross = 100 and counts +1; reversed, it has -100 and counts -1.
  int w = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const CPoint& a = poly[i];
    // The index wraps round, so the last vertex joins the first and callers need not repeat it.
    const CPoint& b = poly[(i + 1) % poly.size()];
    double cross = (b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y);
    // Each edge includes its upper end and excludes its lower one. A ray through a vertex is
    // therefore not counted twice, and horizontal edges never count.
    if (a.y <= py && b.y > py && cross > 0) ++w;
    if (a.y > py && b.y <= py && cross < 0) --w;
  }
  return w;
}

// Each step turns 144 degrees, which skips a neighbour on the circle and makes the outline cross
// itself. The points of the star are wound once and the middle twice, so the two fill modes differ
// there. The sine is subtracted because bitmap rows grow downwards: Star(60, 60, 55) starts at the
// top, (60, 5).
std::vector<CPoint> Star(int cx, int cy, int r) {
  std::vector<CPoint> pts;
  for (int k = 0; k < 5; ++k) {
    double a = M_PI / 2 + k * 4 * M_PI / 5;
    pts.emplace_back(cx + static_cast<int>(std::lround(r * std::cos(a))),
                     cy - static_cast<int>(std::lround(r * std::sin(a))));
  }
  return pts;
}

// The loop bounds come from a alone, so both bitmaps must have the same size for the count to mean
// anything.
int CountDiff(const CBitmap& a, const CBitmap& b) {
  int n = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.GetPixel(x, y) != b.GetPixel(x, y)) ++n;
  return n;
}

// Copies through GetPixel and SetPixel, so a snapshot does not depend on BitBlt, which is itself
// under test further down.
CBitmap Copy(const CBitmap& src) {
  CBitmap out;
  out.Create(src.Width(), src.Height());
  for (int y = 0; y < src.Height(); ++y)
    for (int x = 0; x < src.Width(); ++x) out.SetPixel(x, y, src.GetPixel(x, y));
  return out;
}

TEST(Raster, OperationsOnKnownPixels) {
  // Between them the channels hold all four pairings of a pen bit and a destination bit: red has 1
  // with 0 and 1 with 1, green has 0 with 0 and 0 with 1. A wrong operation therefore cannot pass
  // by luck. For XOR, FF ^ 0F = F0, 00 ^ 3C = 3C and 0F ^ 0F = 00.
  const COLORREF pen = RGB(0xFF, 0x00, 0x0F);
  const COLORREF dst = RGB(0x0F, 0x3C, 0x0F);
  struct Case {
    int rop;
    COLORREF expect;
  } cases[] = {
      {R2_COPYPEN, RGB(0xFF, 0x00, 0x0F)},
      {R2_BLACK, RGB(0x00, 0x00, 0x00)},
      {R2_MERGEPEN, RGB(0xFF, 0x3C, 0x0F)},      // P | D
      {R2_MERGEPENNOT, RGB(0xFF, 0xC3, 0xFF)},   // P | ~D
      {R2_XORPEN, RGB(0xF0, 0x3C, 0x00)},        // P ^ D
      {R2_NOTXORPEN, RGB(0x0F, 0xC3, 0xFF)},     // ~(P ^ D)
  };
  for (const Case& c : cases) {
    // Through a brush (rectangle fill) and through a pen (line).
    CBitmap bmp;
    // A fresh bitmap for each case, because the expected colours hold only for one operation
    // applied to the original destination colour.
    ASSERT_TRUE(bmp.Create(8, 8, dst));
    CCairoDC dc(&bmp);
    CBrush brush(pen);
    CPen linePen(PS_SOLID, 1, pen);
    dc.SelectStockObject(NULL_PEN);
    dc.SelectObject(&brush);
    dc.SetROP2(c.rop);
    // The rectangle covers x and y 0..3 and the line covers row 6, so the two never overlap. Pixel
    // (5, 2) lies in neither and must keep its colour.
    dc.Rectangle(0, 0, 4, 4);
    dc.SelectObject(&linePen);
    dc.MoveTo(0, 6);
    dc.LineTo(8, 6);
    EXPECT_EQ(bmp.GetPixel(2, 2), c.expect) << "brush, rop " << c.rop;
    EXPECT_EQ(bmp.GetPixel(5, 6), c.expect) << "pen, rop " << c.rop;
    EXPECT_EQ(bmp.GetPixel(5, 2), dst) << "untouched, rop " << c.rop;
  }
}

// Every kind of shape the program draws, in one scene.
void Scene(CDC& dc, COLORREF penColor, COLORREF brushColor) {
  // These pens and the brush live only until the function returns, while the context keeps
  // pointers to selected objects. That is why the caller's pen and brush are put back at the end.
  CPen wide(PS_SOLID, 9, penColor), thin(PS_SOLID, 1, penColor), dash(PS_DASH, 1, penColor);
  CBrush brush(brushColor);
  CPen* oldPen = dc.SelectObject(&wide);
  CBrush* oldBrush = dc.SelectObject(&brush);
  const CPoint zig[] = {{5, 5}, {60, 40}, {10, 50}, {70, 8}, {20, 20}};
  dc.Polyline(zig, 5);
  std::vector<CPoint> star = Star(50, 70, 30);
  // The fill mode and background mode are not restored. Each is set again before the first shape
  // that depends on it, so a second run of the scene covers the same pixels as the first.
  dc.SetPolyFillMode(WINDING);
  dc.Polygon(star.data(), 5);
  dc.SelectObject(&thin);
  dc.SetPolyFillMode(ALTERNATE);
  dc.Polygon(star.data(), 5);
  dc.Ellipse(30, 10, 75, 45);
  dc.RoundRect(5, 60, 45, 95, 16, 12);
  dc.Rectangle(60, 60, 95, 70);
  // The last four numbers are two points that only give directions from the centre (50, 50): start
  // to the left, end at the top. Counter-clockwise, the default, the arc runs through the bottom
  // and the right, three quarters of the circle.
  dc.Arc(10, 10, 90, 90, 0, 50, 50, 0);
  dc.Polyline(zig, 5);
  dc.SelectObject(&dash);
  dc.SetBkMode(TRANSPARENT);
  const CPoint line[] = {{0, 97}, {99, 80}, {0, 60}};
  dc.Polyline(line, 3);
  dc.SelectObject(&wide);
  dc.Arc(20, 20, 80, 80, 80, 50, 20, 50);
  CRgn a, b, ring;
  a.CreateEllipticRgn(40, 40, 90, 90);
  b.CreateEllipticRgn(55, 55, 75, 75);
  // Both ellipses are centred on (65, 65), with radii 25 and 10, so the difference is a ring with
  // a hole that PaintRgn must leave alone.
  ring.CombineRgn(&a, &b, RGN_DIFF);
  dc.PaintRgn(&ring);
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);
}

TEST(Raster, XorTwiceRestoresTheRaster) {
  CBitmap bmp;
  ASSERT_TRUE(bmp.Create(100, 100));
  FillPattern(&bmp);
  const CBitmap before = Copy(bmp);
  CCairoDC dc(&bmp);
  dc.SetROP2(R2_XORPEN);
  // XOR with the same colour undoes itself: 3C ^ 5A = 66, and 66 ^ 5A = 3C. Shapes may overlap
  // freely as long as both runs cover the same pixels with the same colours, because the order of
  // the XORs does not matter.
  Scene(dc, RGB(0x5A, 0xC3, 0x99), RGB(0x21, 0x7E, 0xF0));
  // Without this check a scene that drew nothing would pass the comparison after the second run.
  EXPECT_GT(CountDiff(before, bmp), 2000);
  Scene(dc, RGB(0x5A, 0xC3, 0x99), RGB(0x21, 0x7E, 0xF0));
  EXPECT_EQ(CountDiff(before, bmp), 0);
  // The inverted XOR undoes itself too, since the two inversions cancel. It starts from the
  // original raster only because the previous pair of runs restored it.
  dc.SetROP2(R2_NOTXORPEN);
  Scene(dc, RGB(1, 2, 3), RGB(200, 100, 50));
  EXPECT_GT(CountDiff(before, bmp), 2000);
  Scene(dc, RGB(1, 2, 3), RGB(200, 100, 50));
  EXPECT_EQ(CountDiff(before, bmp), 0);
}

TEST(Raster, EachShapeCoversAPixelAtMostOnce) {
  // On black, XOR once must give what copying gives: a pixel covered twice
  // by one call (pen over fill, a joint, a self-crossing) would come back
  // black or mixed.
  using Draw = std::function<void(CDC&)>;
  // The pen and brush colours are bitwise complements. If the pen were laid over the fill under
  // XOR, each channel would give FF (F0 ^ 0F, 0F ^ F0, 3C ^ C3), so the overlap would turn white
  // and differ from the copied picture.
  CPen wide(PS_SOLID, 11, RGB(0xF0, 0x0F, 0x3C));
  CPen thin(PS_SOLID, 1, RGB(0xF0, 0x0F, 0x3C));
  CBrush brush(RGB(0x0F, 0xF0, 0xC3));
  const CPoint cross[] = {{5, 5}, {90, 90}, {90, 10}, {10, 90}, {50, 5}};
  std::vector<CPoint> star = Star(50, 50, 45);
  struct Case {
    const char* name;
    CPen* pen;
    Draw draw;
  } cases[] = {
      {"wide self-crossing polyline", &wide, [&](CDC& dc) { dc.Polyline(cross, 5); }},
      {"thin self-crossing polyline", &thin, [&](CDC& dc) { dc.Polyline(cross, 5); }},
      {"star, thin outline", &thin, [&](CDC& dc) { dc.Polygon(star.data(), 5); }},
      {"star, wide outline", &wide, [&](CDC& dc) { dc.Polygon(star.data(), 5); }},
      {"ellipse, wide pen", &wide, [&](CDC& dc) { dc.Ellipse(10, 20, 90, 70); }},
      {"round rect, thin pen", &thin, [&](CDC& dc) { dc.RoundRect(10, 20, 90, 70, 30, 20); }},
      {"rectangle, wide pen", &wide, [&](CDC& dc) { dc.Rectangle(10, 20, 90, 70); }},
      {"arc, wide pen", &wide, [&](CDC& dc) { dc.Arc(10, 10, 90, 90, 90, 10, 10, 50); }},
  };
  for (const Case& c : cases) {
    CBitmap copy, xored;
    ASSERT_TRUE(copy.Create(100, 100, kBlack));
    ASSERT_TRUE(xored.Create(100, 100, kBlack));
    for (CBitmap* b : {&copy, &xored}) {
      CCairoDC dc(b);
      // WINDING fills the middle of the star as well, so the parts of the outline that cross there
      // also have fill next to them.
      dc.SetPolyFillMode(WINDING);
      dc.SelectObject(c.pen);
      dc.SelectObject(&brush);
      // The two bitmaps differ only in the raster operation. On black, 0 ^ P = P, so one coverage
      // per pixel makes them equal, while two by the pen would give P ^ P = 0.
      dc.SetROP2(b == &copy ? R2_COPYPEN : R2_XORPEN);
      c.draw(dc);
    }
    EXPECT_EQ(CountDiff(copy, xored), 0) << c.name;
    // Comparing with a blank bitmap shows that the shape was really drawn; two empty pictures
    // would also be equal.
    CBitmap blank;
    ASSERT_TRUE(blank.Create(100, 100, kBlack));
    EXPECT_GT(CountDiff(copy, blank), 100) << c.name;
  }
}

TEST(Raster, WidePolylineCoversExactlyItsCapsule) {
  struct Case {
    CPoint a, b;
    int width;           // logical
    int windowExt;       // logical units per viewportExt device pixels
    int viewportExt;
  } cases[] = {
      {{10, 10}, {50, 30}, 10, 1, 1},
      {{5, 40}, {60, 40}, 10, 1, 1},
      {{30, 5}, {30, 55}, 10, 1, 1},
      {{20, 20}, {20, 20}, 10, 1, 1},        // one point: a disc
      {{100, 100}, {500, 400}, 100, 10, 1},  // width 100 at a tenth: 10 pixels
  };
  for (const Case& c : cases) {
    CBitmap bmp;
    ASSERT_TRUE(bmp.Create(70, 70, kBlack));
    CCairoDC dc(&bmp);
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(c.windowExt, c.windowExt);
    dc.SetViewportExt(c.viewportExt, c.viewportExt);
    CPen pen(PS_SOLID, c.width, kWhite);
    dc.SelectObject(&pen);
    const CPoint pts[] = {c.a, c.b};
    dc.Polyline(pts, 2);
    // The expected capsule is worked out in device pixels, so points and width are both scaled. In
    // the last case s = 0.1: (100, 100) becomes (10, 10), (500, 400) becomes (50, 40), and the
    // radius is 100 * 0.1 / 2 = 5.
    const double s = static_cast<double>(c.viewportExt) / c.windowExt;
    const double r = c.width * s / 2;
    int mismatches = 0, covered = 0;
    for (int y = 0; y < 70; ++y)
      for (int x = 0; x < 70; ++x) {
        bool in = SegmentDistance(x + 0.5, y + 0.5, c.a.x * s, c.a.y * s, c.b.x * s, c.b.y * s) < r;
        bool got = bmp.GetPixel(x, y) == kWhite;
        covered += got;
        if (in != got) ++mismatches;
      }
    EXPECT_EQ(mismatches, 0) << c.a.x << "," << c.a.y << " - " << c.b.x << "," << c.b.y;
    // The smallest shape is the disc of radius 5, with an area of about 78 pixels, so 60 is a
    // floor that every case clears.
    EXPECT_GT(covered, 60);
  }
}

TEST(Raster, ThinLinesLeaveOutTheirLastPoint) {
  CBitmap bmp;
  ASSERT_TRUE(bmp.Create(20, 20, kBlack));
  CCairoDC dc(&bmp);
  dc.SelectStockObject(WHITE_PEN);
  dc.MoveTo(2, 3);
  dc.LineTo(12, 3);
  // From x = 2 to x = 12 the line colours columns 2..11. Because the end is left out, a line
  // continuing from there colours the joint once, which matters under XOR.
  for (int x = 0; x < 20; ++x) EXPECT_EQ(bmp.GetPixel(x, 3) == kWhite, x >= 2 && x < 12) << x;
  // A diagonal takes one pixel per step.
  dc.MoveTo(0, 10);
  dc.LineTo(8, 18);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(bmp.GetPixel(k, 10 + k), kWhite) << k;
  EXPECT_EQ(bmp.GetPixel(8, 18), kBlack);
}

TEST(Raster, DashedPenWithTransparentBackground) {
  CBitmap bmp;
  ASSERT_TRUE(bmp.Create(60, 4, RGB(9, 9, 9)));
  CCairoDC dc(&bmp);
  CPen dash(PS_DASH, 1, RGB(255, 0, 0));
  dc.SelectObject(&dash);
  dc.SetBkMode(TRANSPARENT);
  dc.MoveTo(0, 1);
  dc.LineTo(60, 1);
  // The dash pattern repeats every 24 pixels, 18 on and 6 off: x = 17 is red, 18..23 are gap and
  // 24 is red again. In transparent mode the gaps keep the bitmap's own colour.
  for (int x = 0; x < 60; ++x)
    EXPECT_EQ(bmp.GetPixel(x, 1), x % 24 < 18 ? RGB(255, 0, 0) : RGB(9, 9, 9)) << x;
  dc.SetBkMode(OPAQUE);
  dc.SetBkColor(RGB(0, 0, 255));
  dc.MoveTo(0, 2);
  // The pattern starts afresh with this line. Carried on from the first line's 60 pixels, it would
  // begin 12 pixels into a dash and the first gap would open at x = 6 instead of 18.
  dc.LineTo(60, 2);
  for (int x = 0; x < 60; ++x)
    EXPECT_EQ(bmp.GetPixel(x, 2), x % 24 < 18 ? RGB(255, 0, 0) : RGB(0, 0, 255)) << x;
}

TEST(Raster, StarAlternateAgainstWinding) {
  std::vector<CPoint> star = Star(60, 60, 55);
  for (int mode : {ALTERNATE, WINDING}) {
    CBitmap bmp;
    ASSERT_TRUE(bmp.Create(120, 120, kBlack));
    CCairoDC dc(&bmp);
    CBrush brush(kWhite);
    // With an outline pen the edge pixels would take the pen's colour, and the comparison with the
    // pure winding rule would fail there.
    dc.SelectStockObject(NULL_PEN);
    dc.SelectObject(&brush);
    dc.SetPolyFillMode(mode);
    dc.Polygon(star.data(), 5);
    int mismatches = 0;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 120; ++x) {
        int w = WindingNumber(x + 0.5, y + 0.5, star);
        // The middle has winding number -2: non-zero, so WINDING fills it, but even, so ALTERNATE
        // leaves a hole. The points have -1, and -1 & 1 is still 1, so the parity test holds for
        // negative counts.
        bool in = mode == WINDING ? w != 0 : (w & 1) != 0;
        if (in != (bmp.GetPixel(x, y) == kWhite)) ++mismatches;
      }
    EXPECT_EQ(mismatches, 0) << mode;
    EXPECT_EQ(bmp.GetPixel(60, 60) == kWhite, mode == WINDING);
  }
}

TEST(Raster, EllipseEdges) {
  CBitmap bmp;
  ASSERT_TRUE(bmp.Create(60, 40, kBlack));
  CCairoDC dc(&bmp);
  CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
  CBrush brush(RGB(0, 0, 255));
  dc.SelectObject(&pen);
  dc.SelectObject(&brush);
  dc.Ellipse(10, 10, 50, 30);  // 40 x 20 about (30, 20)
  auto inside = [](double x, double y, double rx, double ry) {
    double u = (x - 30) / rx, v = (y - 20) / ry;
    return u * u + v * v < 1;
  };
  int mismatches = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) {
      bool outer = inside(x + 0.5, y + 0.5, 20, 10);
      // The one-pixel pen lies inside the ellipse, so the fill is the same ellipse with both radii
      // one smaller, 19 and 9, and the outline is what lies between the two.
      bool inner = inside(x + 0.5, y + 0.5, 19, 9);
      COLORREF expect = !outer ? kBlack : inner ? RGB(0, 0, 255) : RGB(255, 0, 0);
      if (bmp.GetPixel(x, y) != expect) ++mismatches;
    }
  EXPECT_EQ(mismatches, 0);
  // The shape reaches the left and top edges and stops before the right and
  // bottom ones.
  EXPECT_EQ(bmp.GetPixel(10, 19), RGB(255, 0, 0));
  // The centre of pixel (49, 19) gives u = 19.5 / 20 = 0.975, inside the outer ellipse, but 19.5 /
  // 19 is above 1 for the inner one, so it is outline. One pixel further right, 20.5 / 20 is
  // outside.
  EXPECT_EQ(bmp.GetPixel(49, 19), RGB(255, 0, 0));
  EXPECT_EQ(bmp.GetPixel(50, 19), kBlack);
  EXPECT_EQ(bmp.GetPixel(29, 10), RGB(255, 0, 0));
  EXPECT_EQ(bmp.GetPixel(29, 29), RGB(255, 0, 0));
  EXPECT_EQ(bmp.GetPixel(29, 30), kBlack);
}

TEST(Raster, RoundRectEdges) {
  CBitmap bmp;
  ASSERT_TRUE(bmp.Create(80, 60, kBlack));
  CCairoDC dc(&bmp);
  CBrush brush(kWhite);
  dc.SelectStockObject(NULL_PEN);
  dc.SelectObject(&brush);
  dc.RoundRect(10, 10, 60, 40, 20, 12);  // corner ellipses 20 x 12
  auto inside = [](double x, double y) {
    if (x < 10 || x >= 60 || y < 10 || y >= 40) return false;
    // Clamping finds the nearest point of the inner rectangle spanned by the corner centres, x
    // 20..50 and y 16..34. Along a straight side one term becomes zero; only in the corners do
    // both count. Pixel (10, 10) gives 0.95² + 0.917², about 1.74, so it is left out.
    double cx = std::clamp(x, 20.0, 50.0), cy = std::clamp(y, 16.0, 34.0);
    double u = (x - cx) / 10, v = (y - cy) / 6;
    return u * u + v * v < 1;
  };
  int mismatches = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x)
      if ((bmp.GetPixel(x, y) == kWhite) != inside(x + 0.5, y + 0.5)) ++mismatches;
  EXPECT_EQ(mismatches, 0);
  struct Case {
    int x, y;
    bool in;
  } edges[] = {{10, 25, true}, {59, 25, true}, {60, 25, false}, {35, 10, true},
               {35, 39, true}, {35, 40, false}, {10, 10, false}, {59, 39, false}};
  for (const Case& c : edges) EXPECT_EQ(bmp.GetPixel(c.x, c.y) == kWhite, c.in) << c.x << "," << c.y;
}

TEST(Raster, RectangleOutlineIsInsideTheRectangle) {
  CBitmap bmp;
  ASSERT_TRUE(bmp.Create(20, 20, kBlack));
  CCairoDC dc(&bmp);
  CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
  CBrush brush(RGB(0, 255, 0));
  dc.SelectObject(&pen);
  dc.SelectObject(&brush);
  dc.Rectangle(2, 3, 12, 9);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      // Rectangle(2, 3, 12, 9) covers columns 2..11 and rows 3..8. The outline takes the outermost
      // of these, so column 12 and row 9 stay black.
      bool in = x >= 2 && x < 12 && y >= 3 && y < 9;
      bool border = in && (x == 2 || x == 11 || y == 3 || y == 8);
      COLORREF expect = !in ? kBlack : border ? RGB(255, 0, 0) : RGB(0, 255, 0);
      EXPECT_EQ(bmp.GetPixel(x, y), expect) << x << "," << y;
    }
}

// The view's mapping: y grows upwards, device (50 + x, 50 - y).
void ViewMapping(CDC& dc) {
  dc.SetMapMode(MM_ISOTROPIC);
  dc.SetWindowOrg(0, 0);
  // The negative height against a positive viewport height makes the vertical scale -1. With the
  // origin at (50, 50), logical (10, 20) becomes device (60, 30).
  dc.SetWindowExt(100, -100);
  dc.SetViewportOrg(50, 50);
  dc.SetViewportExt(100, 100);
}

TEST(Raster, ArcDirectionUnderTheYFlippedMapping) {
  // A thermal-like arc on the left of a circle: from above the left point
  // to below it.  Counter-clockwise as seen, it is the short arc through the
  // left; clockwise, the long one round the right.
  const double limit = std::atan2(10.0, 40.0);  // half the short arc's angle
  for (int dir : {AD_COUNTERCLOCKWISE, AD_CLOCKWISE}) {
    CBitmap bmp;
    ASSERT_TRUE(bmp.Create(100, 100, kBlack));
    CCairoDC dc(&bmp);
    ViewMapping(dc);
    dc.SelectStockObject(WHITE_PEN);
    dc.SetArcDirection(dir);
    dc.Arc(-30, -30, 30, 30, -40, 10, -40, -10);
    int drawn = 0, wrongSide = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        if (bmp.GetPixel(x, y) != kWhite) continue;
        ++drawn;
        // Angle from the left, as seen.
        double a = std::atan2(-(y + 0.5 - 50), -(x + 0.5 - 50));
        // The margin of 0.05 radians is about 1.5 pixels at radius 30, enough for the rounding of
        // a thin arc at its two ends.
        bool onShort = std::fabs(a) <= limit + 0.05;
        bool onLong = std::fabs(a) >= limit - 0.05;
        if (dir == AD_COUNTERCLOCKWISE ? !onShort : !onLong) ++wrongSide;
      }
    EXPECT_EQ(wrongSide, 0) << dir;
    EXPECT_GT(drawn, dir == AD_COUNTERCLOCKWISE ? 10 : 150) << dir;
    if (dir == AD_COUNTERCLOCKWISE) {
      EXPECT_LT(drawn, 25);
    }
    // Logical (-30, 0) is the device pixel (20, 50); (30, 0) is (80, 50).
    bool left = bmp.GetPixel(20, 49) == kWhite || bmp.GetPixel(20, 50) == kWhite;
    // Column 79 is read and not 80, because the shape stops before its right edge. Rows 49 and 50
    // are both accepted since the centre line y = 50 runs between them.
    bool right = bmp.GetPixel(79, 49) == kWhite || bmp.GetPixel(79, 50) == kWhite;
    EXPECT_EQ(left, dir == AD_COUNTERCLOCKWISE) << dir;
    EXPECT_EQ(right, dir == AD_CLOCKWISE) << dir;
  }
}

TEST(Raster, WideArcsEndInRoundCaps) {
  CBitmap bmp;
  ASSERT_TRUE(bmp.Create(100, 100, kBlack));
  CCairoDC dc(&bmp);
  CPen pen(PS_SOLID, 9, kWhite);
  dc.SelectObject(&pen);
  // The upper right quarter, counter-clockwise as seen from the right.
  dc.Arc(20, 20, 80, 80, 100, 50, 50, 0);
  EXPECT_EQ(bmp.GetPixel(70, 30), kWhite);   // on the quarter
  // The pen's radius is 4.5, so the cap reaches less than five pixels past the start at y = 50:
  // row 52 is covered and row 56 is not.
  EXPECT_EQ(bmp.GetPixel(79, 52), kWhite);   // in the cap below its start
  EXPECT_EQ(bmp.GetPixel(79, 56), kBlack);   // beyond the cap
  EXPECT_EQ(bmp.GetPixel(48, 20), kWhite);   // in the cap left of its end
  EXPECT_EQ(bmp.GetPixel(30, 30), kBlack);   // the rest of the circle
  EXPECT_EQ(bmp.GetPixel(30, 70), kBlack);
}

TEST(Raster, DashedRectangleOutline) {
  CBitmap bmp;
  ASSERT_TRUE(bmp.Create(80, 20, kBlack));
  CCairoDC dc(&bmp);
  CPen dash(PS_DASH, 1, RGB(255, 0, 0));
  CBrush brush(RGB(0, 0, 255));
  dc.SelectObject(&dash);
  dc.SelectObject(&brush);
  dc.SetBkMode(TRANSPARENT);
  dc.Rectangle(0, 0, 60, 10);
  // Gaps along the top stay black and not blue, so the brush must not run underneath the outline.
  // Column 59 is left out because it is also part of the right side.
  for (int x = 0; x < 59; ++x)
    EXPECT_EQ(bmp.GetPixel(x, 0), x % 24 < 18 ? RGB(255, 0, 0) : kBlack) << x;
  EXPECT_EQ(bmp.GetPixel(30, 5), RGB(0, 0, 255));
  EXPECT_EQ(bmp.GetPixel(60, 5), kBlack);
  EXPECT_EQ(bmp.GetPixel(30, 10), kBlack);
}

TEST(Raster, ArcWithEqualEndsIsTheWholeEllipse) {
  CBitmap a, b;
  ASSERT_TRUE(a.Create(50, 50, kBlack));
  ASSERT_TRUE(b.Create(50, 50, kBlack));
  CCairoDC da(&a), db(&b);
  CPen pen(PS_SOLID, 3, kWhite);
  da.SelectObject(&pen);
  db.SelectObject(&pen);
  // A new context has a white brush, which Ellipse would use to fill the middle. Arc draws no
  // fill, so the two pictures match only with a hollow brush here.
  db.SelectStockObject(NULL_BRUSH);
  da.Arc(5, 5, 45, 45, 5, 25, 5, 25);
  db.Ellipse(5, 5, 45, 45);
  EXPECT_EQ(CountDiff(a, b), 0);
  EXPECT_EQ(a.GetPixel(25, 25), kBlack);
}

TEST(Raster, ClipRegionIsRespected) {
  CRgn r1, r2, clip;
  ASSERT_TRUE(r1.CreateEllipticRgn(10, 10, 70, 70));
  ASSERT_TRUE(r2.CreateRectRgn(50, 0, 60, 100));
  // The clip is a disc with the vertical band x 50..59 cut out. It is asserted because everything
  // below relies on that shape.
  ASSERT_EQ(clip.CombineRgn(&r1, &r2, RGN_DIFF), COMPLEXREGION);
  CBitmap bmp;
  ASSERT_TRUE(bmp.Create(100, 100, kBlack));
  CCairoDC dc(&bmp);
  EXPECT_EQ(dc.SelectClipRgn(&clip), COMPLEXREGION);
  CBrush brush(RGB(0, 255, 0));
  CPen pen(PS_SOLID, 7, RGB(255, 0, 0));
  dc.SelectObject(&brush);
  dc.SelectObject(&pen);
  dc.Rectangle(0, 0, 100, 100);
  const CPoint line[] = {{0, 0}, {99, 99}, {0, 99}};
  dc.Polyline(line, 3);
  dc.SetPixelV(55, 40, kWhite);  // in the cut-out band: not drawn
  CFont font;
  font.CreateFont(30, FW_BOLD, "");
  dc.SelectObject(&font);
  dc.SetTextColor(kWhite);
  CRect box(0, 0, 100, 100);
  dc.DrawText("MMMM", &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  int outside = 0, insideDrawn = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      bool drawn = bmp.GetPixel(x, y) != kBlack;
      if (!clip.PtInRegion(x, y) && drawn) ++outside;
      if (clip.PtInRegion(x, y) && drawn) ++insideDrawn;
    }
  EXPECT_EQ(outside, 0);
  int inClip = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) inClip += clip.PtInRegion(x, y);
  // No colour used here is black, so every pixel of the clip region must have changed. Together
  // with the check that nothing outside was drawn, the painted area is exactly the region.
  EXPECT_EQ(insideDrawn, inClip);  // the rectangle covered the whole clip region
  CRect cb;
  EXPECT_EQ(dc.GetClipBox(&cb), COMPLEXREGION);
  // The band lies between the disc's left and right ends, so removing it leaves the bounding box
  // as it was.
  EXPECT_EQ(cb, CRect(10, 10, 70, 70));
  // Pixel (55, 40) exists in the bitmap but lies in the cut-out band, so the context will not read
  // it. Once the clip is removed it reads black, which shows that SetPixelV wrote nothing there.
  EXPECT_EQ(dc.GetPixel(55, 40), CLR_INVALID);
  dc.SelectClipRgn(nullptr);
  EXPECT_EQ(dc.GetPixel(55, 40), kBlack);
}

TEST(Raster, ClipBoxIsInLogicalUnits) {
  CBitmap bmp;
  ASSERT_TRUE(bmp.Create(100, 80));
  CCairoDC dc(&bmp);
  ViewMapping(dc);
  CRect cb;
  EXPECT_EQ(dc.GetClipBox(&cb), SIMPLEREGION);
  // Device rows 0..80 map to logical y 50 down to -30. The box comes back with the smaller value
  // as top, so the flipped axis does not give a negative height.
  EXPECT_EQ(cb, CRect(-50, -30, 50, 50));
  dc.SetWindowExt(1000, -1000);  // ten logical units per pixel
  dc.GetClipBox(&cb);
  EXPECT_EQ(cb, CRect(-500, -300, 500, 500));
}

TEST(Raster, MappingConversions) {
  CBitmap bmp;
  ASSERT_TRUE(bmp.Create(10, 10));
  CCairoDC dc(&bmp);
  ViewMapping(dc);
  struct Case {
    CPoint logical, device;
  } cases[] = {{{0, 0}, {50, 50}}, {{10, 20}, {60, 30}}, {{-50, -50}, {0, 100}}};
  for (const Case& c : cases) {
    CPoint p = c.logical;
    dc.LPtoDP(&p);
    EXPECT_EQ(p, c.device);
    dc.DPtoLP(&p);
    EXPECT_EQ(p, c.logical);
  }
  // Isotropic takes the smaller scale on both axes; anisotropic keeps both.
  dc.SetViewportExt(50, 200);
  // The extents give 50 / 100 = 0.5 across and 200 / -100 = -2 down. Isotropic mode uses the
  // smaller size for both axes but keeps each sign, so the y axis stays flipped.
  EXPECT_DOUBLE_EQ(dc.ScaleX(), 0.5);
  EXPECT_DOUBLE_EQ(dc.ScaleY(), -0.5);
  dc.SetMapMode(MM_ANISOTROPIC);
  EXPECT_DOUBLE_EQ(dc.ScaleY(), -2.0);
  // Pens keep their logical width through the mapping, but never get
  // thinner than one pixel.
  dc.SetMapMode(MM_ISOTROPIC);
  CPen wide(PS_SOLID, 10, 0), hair(PS_SOLID, 1, 0), zero(PS_SOLID, 0, 0);
  // At scale 0.5 a width of 10 gives 5 pixels. A width of 1 would give half a pixel and is raised
  // to 1, and so is a width of 0.
  EXPECT_EQ(dc.DevicePenWidth(wide), 5);
  EXPECT_EQ(dc.DevicePenWidth(hair), 1);
  EXPECT_EQ(dc.DevicePenWidth(zero), 1);
  // A zero extent is refused.
  EXPECT_EQ(dc.SetWindowExt(0, 5), CSize(100, -100));
  EXPECT_EQ(dc.GetWindowExt(), CSize(100, -100));
}

TEST(Raster, DeepZoomCoordinatesStayExact) {
  // Logical points far outside a 200 x 100 device at 1000 pixels per
  // logical unit (device coordinates in the tens of millions).
  CBitmap bmp;
  ASSERT_TRUE(bmp.Create(200, 100, kBlack));
  CCairoDC dc(&bmp);
  dc.SetMapMode(MM_ISOTROPIC);
  dc.SetWindowExt(1, 1);
  dc.SetViewportExt(1000, 1000);
  dc.SetViewportOrg(100, 50);
  dc.SelectStockObject(WHITE_PEN);
  // The line y = x / 2 through the centre: device y - 50 = (x - 100) / 2.
  dc.MoveTo(-30000, -15000);
  dc.LineTo(30000, 15000);
  int mismatches = 0;
  for (int x = 0; x < 200; ++x) {
    // Halves round towards larger y: x = 101 gives floor(0.5 + 0.5) = 1, so row 51. At x = 199 the
    // result is row 100, just below the bitmap, which is why it is skipped.
    int expectY = 50 + static_cast<int>(std::floor((x - 100) / 2.0 + 0.5));
    if (expectY >= 100) continue;
    if (bmp.GetPixel(x, expectY) != kWhite) {
      ++mismatches;
      ADD_FAILURE() << x << "," << expectY;
    }
  }
  EXPECT_EQ(mismatches, 0);
  // A polygon much larger than the device fills all of it.
  CBrush brush(RGB(0, 0, 255));
  dc.SelectObject(&brush);
  dc.SelectStockObject(NULL_PEN);
  const CPoint big[] = {{-30000, -30000}, {30000, -30000}, {0, 30000}};
  dc.Polygon(big, 3);
  EXPECT_EQ(bmp.GetPixel(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(bmp.GetPixel(199, 99), RGB(0, 0, 255));
}

TEST(Raster, ExtremeCoordinatesAreDrawnWithoutOverflow) {
  // Logical coordinates near the int limits at 30,000 pixels per unit: far
  // beyond any integer device type.  Every call must still draw what falls
  // on the device.
  CBitmap bmp;
  ASSERT_TRUE(bmp.Create(64, 48, kBlack));
  CCairoDC dc(&bmp);
  dc.SetMapMode(MM_ISOTROPIC);
  dc.SetWindowExt(1, 1);
  dc.SetViewportExt(30000, 30000);
  dc.SetViewportOrg(32, 24);
  // At 30,000 pixels per unit this reaches 6 * 10^13 pixels, far past a 32-bit int. Even before
  // scaling, the width from -big to big is 4,000,000,000 and does not fit in an int either.
  const int big = 2000000000;
  CBrush blue(RGB(0, 0, 255));
  dc.SelectObject(&blue);
  dc.SelectStockObject(NULL_PEN);
  struct Case {
    const char* what;
    std::function<void()> draw;
  } cases[] = {
      {"rectangle", [&] { dc.Rectangle(-big, -big, big, big); }},
      {"round rect", [&] { dc.RoundRect(-big, -big, big, big, big, big); }},
      {"ellipse", [&] { dc.Ellipse(-big, -big, big, big); }},
      {"polygon", [&] {
         const CPoint p[] = {{-big, -big}, {big, -big}, {big, big}, {-big, big}};
         dc.Polygon(p, 4);
       }},
      {"solid rect", [&] { dc.FillSolidRect(CRect(-big, -big, big, big), RGB(0, 0, 255)); }},
      {"region", [&] {
         CRgn r;
         // A smaller size is enough here: 100,000 units are 3,000,000,000 pixels, already past the
         // limit of a signed 32-bit int.
         r.CreateRectRgn(-100000, -100000, 100000, 100000);
         dc.PaintRgn(&r);
       }},
  };
  for (const Case& c : cases) {
    // Every case should end up all blue, so without clearing first, one that drew nothing would
    // pass on the picture left by the case before.
    bmp.Fill(kBlack);
    c.draw();
    int blue = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) blue += bmp.GetPixel(x, y) == RGB(0, 0, 255);
    EXPECT_EQ(blue, 64 * 48) << c.what;
  }
  bmp.Fill(kBlack);
  CPen wide(PS_SOLID, 1, kWhite);  // 30,000 pixels wide
  dc.SelectObject(&wide);
  dc.MoveTo(-big, -big);
  dc.LineTo(big, big);
  EXPECT_EQ(bmp.GetPixel(0, 0), kWhite);
  EXPECT_EQ(bmp.GetPixel(63, 47), kWhite);
  bmp.Fill(kBlack);
  // Width 0 gives a line one pixel wide at any scale, whereas width 1 at this scale covers the
  // whole bitmap.
  CPen thin(PS_SOLID, 0, kWhite);
  dc.SelectObject(&thin);
  dc.MoveTo(-big, 0);
  dc.LineTo(big, 0);  // the row of logical y = 0
  for (int x = 0; x < 64; ++x) EXPECT_EQ(bmp.GetPixel(x, 24), kWhite) << x;
  CRect focus(-big, -big, big, big);
  dc.DrawFocusRect(&focus);  // its edges lie far outside: nothing changes
  for (int x = 0; x < 64; ++x) EXPECT_EQ(bmp.GetPixel(x, 0), kBlack) << x;
}

TEST(Raster, SetPixelIgnoresTheRasterOperation) {
  CBitmap bmp;
  ASSERT_TRUE(bmp.Create(4, 4, RGB(1, 2, 3)));
  CCairoDC dc(&bmp);
  dc.SetROP2(R2_XORPEN);
  // With XOR applied, the red channel would be 1 ^ 200 = 201 instead of 200.
  EXPECT_TRUE(dc.SetPixelV(1, 1, RGB(200, 100, 50)));
  EXPECT_EQ(dc.SetPixel(2, 2, RGB(7, 8, 9)), RGB(7, 8, 9));
  EXPECT_EQ(bmp.GetPixel(1, 1), RGB(200, 100, 50));
  EXPECT_EQ(dc.GetPixel(2, 2), RGB(7, 8, 9));
  EXPECT_EQ(dc.GetPixel(9, 9), CLR_INVALID);
}

TEST(Raster, PaintRgnUsesTheMappingAndTheBrush) {
  CBitmap bmp;
  ASSERT_TRUE(bmp.Create(100, 100, kBlack));
  CCairoDC dc(&bmp);
  ViewMapping(dc);
  CRgn r;
  ASSERT_TRUE(r.CreateRectRgn(0, 0, 20, 10));  // logical, y up: device x 50..69, y 40..49
  CBrush brush(RGB(0, 200, 0));
  dc.SelectObject(&brush);
  EXPECT_TRUE(dc.PaintRgn(&r));
  CBrush red(RGB(255, 0, 0));
  CRgn s;
  ASSERT_TRUE(s.CreateRectRgn(-10, -10, 0, 0));
  // FillRgn paints with the brush passed to it, not the selected green one. This square maps to
  // columns 40..49 and rows 50..59, so it meets the first region only at a corner.
  EXPECT_TRUE(dc.FillRgn(&s, &red));
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      COLORREF expect = (x >= 50 && x < 70 && y >= 40 && y < 50)   ? RGB(0, 200, 0)
                        : (x >= 40 && x < 50 && y >= 50 && y < 60) ? RGB(255, 0, 0)
                                                                   : kBlack;
      // An assertion that stops at the first wrong pixel, since a misplaced region could otherwise
      // report thousands of failures.
      ASSERT_EQ(bmp.GetPixel(x, y), expect) << x << "," << y;
    }
  CRgn never;
  // A region that was never created has nothing to paint, and the call must report failure.
  EXPECT_FALSE(dc.PaintRgn(&never));
}

TEST(Raster, FocusRectTwiceDisappears) {
  CBitmap bmp;
  ASSERT_TRUE(bmp.Create(40, 40));
  FillPattern(&bmp);
  const CBitmap before = Copy(bmp);
  CCairoDC dc(&bmp);
  CRect rc(5, 6, 30, 25);
  dc.DrawFocusRect(&rc);
  int changed = 0, offBorder = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if (bmp.GetPixel(x, y) != before.GetPixel(x, y)) {
        ++changed;
        bool border = (x == 5 || x == 29 || y == 6 || y == 24) && x >= 5 && x < 30 && y >= 6 && y < 25;
        if (!border) ++offBorder;
      }
  EXPECT_EQ(offBorder, 0);
  // The rectangle is 25 by 19 pixels, so its border has 2 * 25 + 2 * 19 - 4 = 84 pixels. Every
  // other one makes about 42, well inside the limits of 30 and 60.
  EXPECT_GT(changed, 30);
  EXPECT_LT(changed, 60);  // dotted: about every other border pixel
  // The raster operation was never changed from copying, so DrawFocusRect must invert by itself
  // for the second call to undo the first.
  dc.DrawFocusRect(&rc);
  EXPECT_EQ(CountDiff(before, bmp), 0);
}

TEST(Raster, TextIsDrawnInTheRectangle) {
  CBitmap bmp;
  ASSERT_TRUE(bmp.Create(200, 60, kBlack));
  CCairoDC dc(&bmp);
  CFont font;
  font.CreateFont(20, FW_NORMAL, "DejaVu Sans");
  dc.SelectObject(&font);
  dc.SetTextColor(RGB(255, 255, 0));
  // An opaque background would colour the area behind the letters, and those pixels would be
  // counted as a colour other than the text's.
  dc.SetBkMode(TRANSPARENT);
  CRect box(50, 10, 150, 50);
  int h = dc.DrawText("R12", &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  EXPECT_GE(h, 18);
  int in = 0, out = 0, other = 0;
  long sumX = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x) {
      COLORREF c = bmp.GetPixel(x, y);
      if (c == kBlack) continue;
      if (c != RGB(255, 255, 0)) ++other;  // aliased: text colour only
      if (box.PtInRect(CPoint(x, y))) {
        ++in;
        sumX += x;
      } else {
        ++out;
      }
    }
  EXPECT_GT(in, 40);
  EXPECT_EQ(out, 0);
  EXPECT_EQ(other, 0);
  // The average column of the inked pixels should be near the middle of the box, (50 + 150) / 2 =
  // 100. The tolerance allows for letters that carry more ink on one side.
  EXPECT_NEAR(static_cast<double>(sumX) / in, 100.0, 8.0);  // centred
  // Opaque background fills behind the text only.
  dc.SetBkMode(OPAQUE);
  dc.SetBkColor(RGB(0, 0, 255));
  dc.TextOut(5, 5, "x");
  EXPECT_EQ(bmp.GetPixel(5, 5), RGB(0, 0, 255));
  EXPECT_EQ(bmp.GetPixel(40, 5), kBlack);
}

TEST(Raster, FontHeightsSignedAsLineOrCharacterSize) {
  // A positive height is the whole line; a negative one the character
  // size, so the same magnitude gives the larger text.
  int heights[2] = {0, 0};
  int inked[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    CBitmap bmp;
    ASSERT_TRUE(bmp.Create(200, 80, kBlack));
    CCairoDC dc(&bmp);
    CFont font;
    font.CreateFont(i == 0 ? 30 : -30, FW_NORMAL, "");
    dc.SelectObject(&font);
    dc.SetTextColor(kWhite);
    dc.SetBkMode(TRANSPARENT);
    CRect box(0, 0, 200, 80);
    heights[i] = dc.DrawText("Hg", &box, DT_LEFT | DT_TOP | DT_SINGLELINE);
    // Text is drawn without smoothing, so counting pure white pixels counts all of its ink. This
    // shows that the letters themselves grow with the negative height, not only the line.
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 200; ++x) inked[i] += bmp.GetPixel(x, y) == kWhite;
  }
  EXPECT_NEAR(heights[0], 30, 1);
  EXPECT_GT(heights[1], heights[0]);
  EXPECT_GT(inked[1], inked[0]);
}

TEST(Raster, BitBltCopiesBlocks) {
  CBitmap src, dst;
  ASSERT_TRUE(src.Create(30, 30));
  ASSERT_TRUE(dst.Create(30, 30, kBlack));
  FillPattern(&src);
  CCairoDC ds(&src), dd(&dst);
  EXPECT_TRUE(dd.BitBlt(5, 6, 10, 8, &ds, 12, 3, SRCCOPY));
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      bool in = x >= 5 && x < 15 && y >= 6 && y < 14;
      // Moves the pixel back to the block's corner and on to the source corner: target (5, 6)
      // comes from (12, 3), and the last one, (14, 13), from (21, 10).
      COLORREF expect = in ? src.GetPixel(x - 5 + 12, y - 6 + 3) : kBlack;
      ASSERT_EQ(dst.GetPixel(x, y), expect) << x << "," << y;
    }
  // Within one bitmap, overlapping blocks move as a whole.
  const CBitmap before = Copy(src);
  // The block moves right and down over itself. A plain forward copy would read pixels it had
  // already overwritten: (4, 4) needs the old (2, 2), which by then holds (0, 0). Hence the
  // comparison with the snapshot.
  EXPECT_TRUE(ds.BitBlt(2, 2, 20, 20, &ds, 0, 0, SRCCOPY));
  for (int y = 2; y < 22; ++y)
    for (int x = 2; x < 22; ++x) ASSERT_EQ(src.GetPixel(x, y), before.GetPixel(x - 2, y - 2));
  EXPECT_FALSE(dd.BitBlt(0, 0, 5, 5, &ds, 0, 0, 0x00660046));
  // A block far larger than the device is cut to it.
  CBitmap fill;
  ASSERT_TRUE(fill.Create(10, 10, RGB(7, 7, 7)));
  CCairoDC df(&fill);
  // The huge offsets cancel, so each target pixel reads the source 3 columns right and 4 rows
  // down. The block ends at 100,000,000, beyond the device, so only the 10 by 10 source limits
  // what is copied: (2, 1) reads (5, 5).
  EXPECT_TRUE(dd.BitBlt(-2000000000, -2000000000, 2100000000, 2100000000, &df, -2000000000 + 3,
                        -2000000000 + 4, SRCCOPY));
  EXPECT_EQ(dst.GetPixel(4, 5), RGB(7, 7, 7));  // source (7, 9)
  EXPECT_EQ(dst.GetPixel(2, 1), RGB(7, 7, 7));
  EXPECT_EQ(dst.GetPixel(7, 1), kBlack);  // source (10, 5) lies outside it: unchanged
  EXPECT_EQ(dst.GetPixel(3, 6), kBlack);  // source (6, 10)
}

TEST(Raster, SelectionReturnsThePreviousObjects) {
  CBitmap bmp;
  ASSERT_TRUE(bmp.Create(4, 4));
  CCairoDC dc(&bmp);
  CPen pen(PS_SOLID, 3, RGB(1, 2, 3));
  CPen* stock = dc.SelectObject(&pen);
  // A new context starts with the black stock pen and the white stock brush, and each selection
  // hands back the object it replaces so that the caller can restore it.
  EXPECT_EQ(stock, GetStockObject(BLACK_PEN));
  CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
  EXPECT_EQ(oldBrush, GetStockObject(WHITE_BRUSH));
  EXPECT_TRUE(dc.GetCurrentBrush()->IsHollow());
  dc.SelectObject(oldBrush);
  // The very address of pen comes back, so the context refers to the caller's object and the
  // object must outlive its selection.
  EXPECT_EQ(dc.SelectObject(stock), &pen);
  // Stock objects are shared by all users, so creating a new pen in one must be refused; otherwise
  // every later WHITE_PEN would change.
  EXPECT_FALSE(static_cast<CPen*>(GetStockObject(WHITE_PEN))->CreatePen(PS_SOLID, 5, 0));
  EXPECT_EQ(dc.SetROP2(R2_XORPEN), R2_COPYPEN);
  // An unknown operation returns 0 and leaves the current one in force, as the next check shows.
  EXPECT_EQ(dc.SetROP2(99), 0);
  EXPECT_EQ(dc.GetROP2(), R2_XORPEN);
}

TEST(Raster, BitmapCreationLimits) {
  CBitmap b;
  EXPECT_FALSE(b.Create(0, 10));
  EXPECT_FALSE(b.Create(10, -1));
  EXPECT_FALSE(b.Create(kBitmapMaxSide + 1, 1));
  // That would be 900,000,000 pixels: the total is limited as well as the length of a side.
  EXPECT_FALSE(b.Create(30000, 30000));  // more pixels than allowed
  // Failed attempts must leave the object empty yet usable, since the same bitmap is then created
  // successfully.
  EXPECT_FALSE(b.IsCreated());
  EXPECT_TRUE(b.Create(3, 2, RGB(10, 20, 30)));
  EXPECT_EQ(b.GetPixel(2, 1), RGB(10, 20, 30));
  EXPECT_EQ(b.GetPixel(3, 1), CLR_INVALID);
}

TEST(Raster, DeviceReportsItsResolution) {
  CBitmap bmp;
  ASSERT_TRUE(bmp.Create(640, 480));
  CCairoDC dc(&bmp);
  EXPECT_FALSE(dc.IsPrinting());
  dc.SetResolution(300, 600);
  dc.SetPrinting(true);
  EXPECT_TRUE(dc.IsPrinting());
  // The resolution is the one set by hand and may differ between the axes, while the size in
  // pixels comes from the bitmap and is not affected by it.
  EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 300);
  EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 600);
  EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 640);
  EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 480);
}

}  // namespace
}  // namespace vorplex
