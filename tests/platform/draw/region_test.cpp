// Regions: half-open rectangles, cell-centre polygons and ellipses, the
// combinations, and refusal of regions that cannot be held.
#include "platform/draw/region.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vorplex {
namespace {

// Builds CRgn regions and compares them with answers worked out separately, often cell by cell. A
// cell (x, y) belongs to a shape when its centre (x + 0.5, y + 0.5) lies inside it; InCircle
// applies that rule to circles, and other tests write it out in their scan loops. Those loops
// count mismatches and assert once, so a wrong shape gives one failure rather than thousands.
// Later tests cover bounding boxes, combination results, moves, and calls that must fail while
// leaving the region untouched. Each test builds its own regions, so their order does not matter.
bool InCircle(int x, int y, double cx, double cy, double r) {
  double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
  return dx * dx + dy * dy < r * r;
}

// A pentagram drawn corner by corner, skipping one corner each time.
std::vector<CPoint> Star(int r) {
  std::vector<CPoint> pts;
  for (int k = 0; k < 5; ++k) {
    // Each step turns by 4π/5, or 144 degrees, which skips one corner of the pentagon. With r =
    // 100 the first corners are (0, -100), (-59, 81) and (95, -31); y is negated because it grows
    // downwards.
    double a = M_PI / 2 + k * 4 * M_PI / 5;
    pts.emplace_back(static_cast<int>(std::lround(r * std::cos(a))),
                     static_cast<int>(std::lround(-r * std::sin(a))));
  }
  return pts;
}

TEST(Region, RectangleIsHalfOpen) {
  CRgn rgn;
  ASSERT_TRUE(rgn.CreateRectRgn(10, 5, 0, 0));  // given inverted: normalised
  // The right and bottom edges are excluded: (9, 4) is the last cell held, while column 10 and row
  // 5 are already outside.
  struct Case {
    int x, y;
    bool in;
  } cases[] = {{0, 0, true},   {9, 4, true},   {10, 0, false}, {0, 5, false},
               {-1, 0, false}, {0, -1, false}, {9, 5, false},  {5, 2, true}};
  for (const Case& c : cases) EXPECT_EQ(rgn.PtInRegion(c.x, c.y), c.in) << c.x << "," << c.y;
  CRect box;
  EXPECT_EQ(rgn.GetRgnBox(&box), SIMPLEREGION);
  EXPECT_EQ(box, CRect(0, 0, 10, 5));
}

TEST(Region, EmptyRectangleMakesAnEmptyRegion) {
  CRgn rgn;
  // Zero width is enough to make the region empty, even with a height of 6. Creation still
  // succeeds, so an empty region differs from one never created.
  ASSERT_TRUE(rgn.CreateRectRgn(3, 3, 3, 9));
  // Starts with a real area so that the null check below proves GetRgnBox overwrote it.
  CRect box(1, 1, 2, 2);
  EXPECT_EQ(rgn.GetRgnBox(&box), NULLREGION);
  EXPECT_TRUE(box.IsRectNull());
  EXPECT_FALSE(rgn.PtInRegion(3, 3));
}

TEST(Region, EllipseMinusEllipseIsARing) {
  CRgn outer, inner, ring;
  ASSERT_TRUE(outer.CreateEllipticRgn(-50, -50, 50, 50));
  ASSERT_TRUE(inner.CreateEllipticRgn(-30, -30, 30, 30));
  // RGN_DIFF keeps the first source minus the second, so swapping the operands would give an empty
  // region.
  ASSERT_EQ(ring.CombineRgn(&outer, &inner, RGN_DIFF), COMPLEXREGION);
  // Starts inside out, so the first cell found sets all four sides.
  CRect expectBox(1000, 1000, -1000, -1000);
  int mismatches = 0;
  // The scan runs 10 cells past the outer radius on every side, so stray cells outside the shape
  // are counted too.
  for (int y = -60; y < 60; ++y)
    for (int x = -60; x < 60; ++x) {
      // No tie can arise here: doubled centre coordinates are odd, and two odd squares never add
      // up to 4 * 50 * 50 or 4 * 30 * 30, both multiples of 8.
      bool in = InCircle(x, y, 0, 0, 50) && !InCircle(x, y, 0, 0, 30);
      if (in) {
        expectBox.left = std::min(expectBox.left, x);
        expectBox.top = std::min(expectBox.top, y);
        // Right and bottom lie one past the last cell, since boxes are half-open: a last column of
        // 49 gives 50.
        expectBox.right = std::max(expectBox.right, x + 1);
        expectBox.bottom = std::max(expectBox.bottom, y + 1);
      }
      if (ring.PtInRegion(x, y) != in) ++mismatches;
    }
  EXPECT_EQ(mismatches, 0);
  CRect box;
  ring.GetRgnBox(&box);
  EXPECT_EQ(box, expectBox);
  EXPECT_FALSE(ring.PtInRegion(0, 0));
}

TEST(Region, OffCentreEllipseHoldsItsCellCentres) {
  CRgn e;
  ASSERT_TRUE(e.CreateEllipticRgn(3, 7, 43, 27));  // 40 x 20 about (23, 17)
  int mismatches = 0;
  for (int y = 0; y < 35; ++y)
    for (int x = 0; x < 50; ++x) {
      // Offsets from the centre are divided by the half axes 20 and 10, turning the ellipse into a
      // unit circle. Cell (3, 17) gives u = -0.975 and v = 0.05, which is inside; cell (3, 7)
      // gives v = -0.95 and falls outside.
      double u = (x + 0.5 - 23) / 20, v = (y + 0.5 - 17) / 10;
      if (e.PtInRegion(x, y) != (u * u + v * v < 1)) ++mismatches;
    }
  EXPECT_EQ(mismatches, 0);
}

TEST(Region, PolygonTakesCellsByTheirCentres) {
  const CPoint tri[] = {{0, 0}, {10, 0}, {0, 10}};
  CRgn rgn;
  ASSERT_TRUE(rgn.CreatePolygonRgn(tri, 3, WINDING));
  int mismatches = 0;
  for (int y = -2; y < 12; ++y)
    for (int x = -2; x < 12; ++x) {
      // Centre strictly left of the hypotenuse x + y = 10 (that edge is a
      // right edge, so a centre on it is outside).
      bool in = x >= 0 && y >= 0 && (x + 0.5) + (y + 0.5) < 10;
      if (rgn.PtInRegion(x, y) != in) ++mismatches;
    }
  EXPECT_EQ(mismatches, 0);
  // Cell centres never lie on whole-number edges, so this outline must hold exactly the cells of
  // the rectangle with the same bounds.
  const CPoint square[] = {{2, 3}, {12, 3}, {12, 8}, {2, 8}};
  CRgn poly, rect;
  ASSERT_TRUE(poly.CreatePolygonRgn(square, 4, ALTERNATE));
  ASSERT_TRUE(rect.CreateRectRgn(2, 3, 12, 8));
  EXPECT_TRUE(poly.EqualRgn(&rect));
}

TEST(Region, StarCentreIsInsideOnlyByWinding) {
  std::vector<CPoint> star = Star(100);
  CRgn wind, alt;
  ASSERT_TRUE(wind.CreatePolygonRgn(star.data(), 5, WINDING));
  ASSERT_TRUE(alt.CreatePolygonRgn(star.data(), 5, ALTERNATE));
  // The outline circles the centre twice. Winding number 2 is non-zero, so WINDING includes it,
  // but it is even, so ALTERNATE leaves it out.
  EXPECT_TRUE(wind.PtInRegion(0, 0));
  EXPECT_FALSE(alt.PtInRegion(0, 0));
  // A point in the top arm is inside by both rules; one outside by neither.
  EXPECT_TRUE(wind.PtInRegion(0, -70));
  EXPECT_TRUE(alt.PtInRegion(0, -70));
  // This point is inside the star's bounding box, so the box alone cannot reject it.
  EXPECT_FALSE(wind.PtInRegion(90, -90));
  EXPECT_FALSE(alt.PtInRegion(90, -90));
  CRect bw, ba;
  wind.GetRgnBox(&bw);
  alt.GetRgnBox(&ba);
  // The fill rules differ only in the middle, which touches none of the outermost corners.
  EXPECT_EQ(bw, ba);
}

TEST(Region, PolyPolygonWindingCancelsOppositeLoops) {
  // Two overlapping squares: the first clockwise, the second
  // counter-clockwise (on screen, y down).  Their common part has winding
  // number 0 and is outside; with two loops in the same sense it is inside.
  const CPoint opposite[] = {{0, 0}, {20, 0}, {20, 20}, {0, 20},
                             {10, 10}, {10, 30}, {30, 30}, {30, 10}};
  const CPoint same[] = {{0, 0}, {20, 0}, {20, 20}, {0, 20},
                         {10, 10}, {30, 10}, {30, 30}, {10, 30}};
  // Splits the eight points into two closed loops of four.
  const int counts[] = {4, 4};
  CRgn a, b;
  ASSERT_TRUE(a.CreatePolyPolygonRgn(opposite, counts, 2, WINDING));
  ASSERT_TRUE(b.CreatePolyPolygonRgn(same, counts, 2, WINDING));
  struct Case {
    int x, y;
    bool inOpposite, inSame;
  } cases[] = {{5, 5, true, true}, {15, 15, false, true}, {25, 25, true, true}, {25, 5, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(a.PtInRegion(c.x, c.y), c.inOpposite) << c.x << "," << c.y;
    EXPECT_EQ(b.PtInRegion(c.x, c.y), c.inSame) << c.x << "," << c.y;
  }
}

TEST(Region, CombinationBoxes) {
  CRgn a, b, low;
  ASSERT_TRUE(a.CreateRectRgn(0, 0, 10, 10));
  ASSERT_TRUE(b.CreateRectRgn(5, 5, 20, 15));
  ASSERT_TRUE(low.CreateRectRgn(0, 0, 10, 5));
  // The kind tells whether one rectangle is enough. Taking low from a leaves rows 5 to 9 at full
  // width, so it is simple; taking b from a leaves an L, which is complex although its box is
  // still all of a.
  struct Case {
    const CRgn* x;
    const CRgn* y;
    int mode;
    int kind;
    CRect box;
  } cases[] = {
      {&a, &b, RGN_OR, COMPLEXREGION, CRect(0, 0, 20, 15)},
      {&a, &b, RGN_AND, SIMPLEREGION, CRect(5, 5, 10, 10)},
      {&a, &b, RGN_DIFF, COMPLEXREGION, CRect(0, 0, 10, 10)},
      {&b, &a, RGN_DIFF, COMPLEXREGION, CRect(5, 5, 20, 15)},
      {&a, &low, RGN_DIFF, SIMPLEREGION, CRect(0, 5, 10, 10)},
      {&low, &a, RGN_DIFF, NULLREGION, CRect()},
      {&a, nullptr, RGN_COPY, SIMPLEREGION, CRect(0, 0, 10, 10)},
  };
  for (const Case& c : cases) {
    CRgn r;
    EXPECT_EQ(r.CombineRgn(c.x, c.y, c.mode), c.kind) << c.mode;
    CRect box;
    r.GetRgnBox(&box);
    EXPECT_EQ(box, c.box) << c.mode;
  }
  CRgn u;
  u.CombineRgn(&a, &b, RGN_OR);
  EXPECT_TRUE(u.PtInRegion(19, 14));
  EXPECT_FALSE(u.PtInRegion(19, 4));  // in the box, outside both
  EXPECT_FALSE(u.PtInRegion(2, 12));
}

TEST(Region, RectInRegion) {
  CRgn outer, inner, ring;
  ASSERT_TRUE(outer.CreateEllipticRgn(-50, -50, 50, 50));
  ASSERT_TRUE(inner.CreateEllipticRgn(-30, -30, 30, 30));
  ring.CombineRgn(&outer, &inner, RGN_DIFF);
  // Any shared cell is enough; the rectangle need not fit inside. CRect(49, -1, 60, 1) meets the
  // ring only in column 49, where the centre gives 49.5² + 0.5² = 2450.5, just under 2500.
  struct Case {
    CRect rc;
    bool in;
  } cases[] = {
      {CRect(-10, -10, 10, 10), false},   // inside the hole
      {CRect(-10, -10, 10, 35), true},    // reaches into the ring
      {CRect(50, -5, 60, 5), false},      // right of the box: edge is outside
      {CRect(49, -1, 60, 1), true},       // overlaps the last cell column
      {CRect(60, -5, 40, 5), true},       // given inverted
      {CRect(45, 45, 60, 60), false},     // corner outside the circle
      {CRect(0, 0, 0, 40), false},        // empty
  };
  for (const Case& c : cases)
    EXPECT_EQ(ring.RectInRegion(&c.rc), c.in)
        << c.rc.left << "," << c.rc.top << "," << c.rc.right << "," << c.rc.bottom;
}

TEST(Region, OffsetMovesAndRefusesOverflow) {
  CRgn r;
  ASSERT_TRUE(r.CreateEllipticRgn(0, 0, 20, 10));
  std::vector<CRect> before = r.GetRects();
  EXPECT_EQ(r.OffsetRgn(100, -7), COMPLEXREGION);
  std::vector<CRect> after = r.GetRects();
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) {
    CRect m = before[i];
    m.OffsetRect(100, -7);
    EXPECT_EQ(after[i], m);
  }
  // The region already starts near x = 100, so a further shift by the whole limit passes it. The
  // refusal must come before any rectangle moves, as the next check shows.
  EXPECT_EQ(r.OffsetRgn(kRegionCoordLimit, 0), RGN_ERROR);
  EXPECT_EQ(r.GetRects(), after);
}

TEST(Region, ImpossibleRegionsFailWithAnError) {
  CRgn r;
  // A valid region is made first, so the checks at the end can show that none of the failed calls
  // replaced it.
  ASSERT_TRUE(r.CreateRectRgn(0, 0, 4, 4));
  const CPoint one[] = {{0, 0}};
  const CPoint tall[] = {{0, 0}, {10, 0}, {10, kRegionMaxRows + 10}};
  const CPoint far[] = {{0, 0}, {kRegionCoordLimit + 1, 0}, {0, 5}};
  const int badCounts[] = {3, -1};
  EXPECT_FALSE(r.CreateRectRgn(0, 0, kRegionCoordLimit + 1, 5));
  EXPECT_FALSE(r.CreateEllipticRgn(0, 0, 10, kRegionMaxRows + 1));
  EXPECT_FALSE(r.CreateEllipticRgn(-kRegionCoordLimit - 1, 0, 0, 10));
  EXPECT_FALSE(r.CreatePolygonRgn(one, 1, WINDING));
  EXPECT_FALSE(r.CreatePolygonRgn(nullptr, 3, WINDING));
  EXPECT_FALSE(r.CreatePolygonRgn(tall, 3, WINDING));
  EXPECT_FALSE(r.CreatePolygonRgn(far, 3, WINDING));
  EXPECT_FALSE(r.CreatePolygonRgn(tall, 3, 7));
  EXPECT_FALSE(r.CreatePolyPolygonRgn(tall, badCounts, 2, WINDING));
  EXPECT_FALSE(r.CreatePolyPolygonRgn(tall, badCounts, 0, WINDING));
  // A failed creation leaves the region as it was.
  CRect box;
  EXPECT_EQ(r.GetRgnBox(&box), SIMPLEREGION);
  EXPECT_EQ(box, CRect(0, 0, 4, 4));
  CRgn never;
  CRgn out;
  // One source that was never created spoils the combination whichever side it is on, and the
  // target stays uncreated.
  EXPECT_EQ(out.CombineRgn(&never, &r, RGN_OR), RGN_ERROR);
  EXPECT_EQ(out.CombineRgn(&r, &never, RGN_DIFF), RGN_ERROR);
  EXPECT_EQ(out.CombineRgn(&r, &r, 3), RGN_ERROR);
  EXPECT_FALSE(out.IsCreated());
  EXPECT_EQ(never.OffsetRgn(1, 1), RGN_ERROR);
  EXPECT_FALSE(never.PtInRegion(0, 0));
}

TEST(Region, ManyCornersAreRefusedNotExhausted) {
  // A zigzag whose every row has thousands of spans: more rectangles than a
  // region may hold.
  std::vector<CPoint> zig;
  const int teeth = 10000;
  for (int i = 0; i < teeth; ++i) {
    // Each tooth is 4 cells wide at the top and narrows to a point 1000 rows down. From row 250 to
    // row 749 it covers just two cell centres and stays apart from its neighbours, which makes
    // 10000 spans in each of those rows.
    zig.emplace_back(i * 4, 0);
    zig.emplace_back(i * 4 + 2, 1000);
  }
  // The last three corners run back one row above the teeth, so the inside lies between that line
  // and the zigzag.
  zig.emplace_back(teeth * 4, 0);
  zig.emplace_back(teeth * 4, -1);
  zig.emplace_back(0, -1);
  CRgn r;
  EXPECT_FALSE(r.CreatePolygonRgn(zig.data(), static_cast<int>(zig.size()), ALTERNATE));
  EXPECT_FALSE(r.IsCreated());
}

TEST(Region, MoveKeepsTheShape) {
  CRgn a;
  ASSERT_TRUE(a.CreateRectRgn(1, 2, 3, 4));
  CRgn b(std::move(a));
  EXPECT_TRUE(b.PtInRegion(2, 3));
  // The source of a move becomes uncreated but stays usable, so it can receive a region again
  // below.
  EXPECT_FALSE(a.IsCreated());
  a = std::move(b);
  EXPECT_TRUE(a.PtInRegion(1, 2));
}

}  // namespace
}  // namespace vorplex
