// Scan conversion shared by the regions and the raster device context.
//
// Every shape is turned into spans: runs of whole cells of one row.  A cell
// (x, y) is the unit square from (x, y) to (x + 1, y + 1); it belongs to a
// shape when its centre (x + 0.5, y + 0.5) does, with left and top edges
// inside and right and bottom edges outside.  So the rectangle (0, 0, 10, 5)
// covers the cells x 0..9, y 0..4, whichever primitive describes it.
#pragma once

#include <cstddef>
#include <vector>

namespace vorplex::draw_detail {

struct Span {
  int y;
  int x0;  // first cell
  int x1;  // one past the last cell
};

struct DPoint {
  double x = 0;
  double y = 0;
};

// Cells whose centre x lies in [a, b): the range [*x0, *x1).
void CellRange(double a, double b, int* x0, int* x1);

// Rows whose centre lies in [top, bottom), as [*y0, *y1), clamped to
// [rowMin, rowMax).
void RowRange(double top, double bottom, int rowMin, int rowMax, int* y0, int* y1);

// The line y = yc inside a box [l, r) x [t, b) with corner ellipses of
// radii rx, ry (0 for a sharp corner; the box of an ellipse has rx = half
// its width and ry = half its height).  Returns false when it misses.
bool RoundedBoxRow(double l, double t, double r, double b, double rx, double ry, double yc,
                   double* xa, double* xb);

// The line y = yc inside the capsule of radius rad around the segment
// p0-p1 (a disc when both ends agree).  Returns false when it misses.
bool CapsuleRow(DPoint p0, DPoint p1, double rad, double yc, double* xa, double* xb);

// Spans of one or more polygons (counts[i] points each, consecutive in
// pts, each closed implicitly) by the alternate (even-odd) or winding
// (non-zero) rule, for rows [rowMin, rowMax) and cells [xMin, xMax).
// Spans come out sorted by row then x, disjoint.  Returns false, with the
// output cut short, when more than maxSpans spans would be made.
bool PolygonSpans(const DPoint* pts, const int* counts, int nPolys, bool winding, int rowMin,
                  int rowMax, int xMin, int xMax, std::vector<Span>* out, size_t maxSpans);

// Sorts spans by row then x and merges the ones that overlap or touch.
void NormalizeSpans(std::vector<Span>* spans);

// Removes from a (normalised) every cell of b (normalised).
void SubtractSpans(std::vector<Span>* a, const std::vector<Span>& b);

}  // namespace vorplex::draw_detail
