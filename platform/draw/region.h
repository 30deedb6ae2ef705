// Regions: sets of whole cells kept as y-bands of x-sorted rectangles.
//
// Rectangles are half-open (left and top inside, right and bottom outside);
// ellipses and polygons take the cells whose centres they hold (see
// spans.h).  Every creation reports failure instead of building a region
// the program could not hold: coordinates beyond kRegionCoordLimit, shapes
// taller than kRegionMaxRows rows, polygons of more than kRegionMaxPoints
// corners and results of more than kRegionMaxRects rectangles are refused.
#pragma once

#include <vector>

#include "platform/types.h"

namespace vorplex {

// Fill rules of polygons.
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;

// Combination modes of CombineRgn.
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

// Results of CombineRgn, OffsetRgn and GetRgnBox.
constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

constexpr int kRegionCoordLimit = 1 << 27;
constexpr int kRegionMaxRows = 1 << 20;
constexpr int kRegionMaxPoints = 1 << 20;
constexpr int kRegionMaxRects = 1 << 21;

class CRgn {
 public:
  CRgn();
  ~CRgn();
  CRgn(const CRgn&) = delete;
  CRgn& operator=(const CRgn&) = delete;
  CRgn(CRgn&& other) noexcept;
  CRgn& operator=(CRgn&& other) noexcept;

  // Each Create* replaces the contents and returns false (leaving the
  // region as it was) when the shape cannot be made.
  bool CreateRectRgn(int left, int top, int right, int bottom);
  bool CreateRectRgnIndirect(const CRect& rc);
  bool CreateEllipticRgn(int left, int top, int right, int bottom);
  bool CreateEllipticRgnIndirect(const CRect& rc);
  bool CreatePolygonRgn(const CPoint* pts, int count, int fillMode);
  bool CreatePolyPolygonRgn(const CPoint* pts, const int* counts, int polyCount, int fillMode);

  // this = a op b (b unused for RGN_COPY).  A region that was never created
  // becomes one.  Returns RGN_ERROR when an operand is missing or the
  // result would be too large; this region is then unchanged.
  int CombineRgn(const CRgn* a, const CRgn* b, int mode);
  int CopyRgn(const CRgn* src) { return CombineRgn(src, nullptr, RGN_COPY); }
  int OffsetRgn(int dx, int dy);
  int OffsetRgn(CPoint pt) { return OffsetRgn(pt.x, pt.y); }

  // The bounding box (empty: (0, 0, 0, 0)) and the kind of region.
  int GetRgnBox(CRect* rc) const;
  bool PtInRegion(int x, int y) const;
  bool PtInRegion(CPoint pt) const { return PtInRegion(pt.x, pt.y); }
  // True when any cell of the rectangle belongs to the region.
  bool RectInRegion(const CRect* rc) const;
  bool EqualRgn(const CRgn* other) const;

  // The rectangles, band by band (top to bottom, left to right).
  std::vector<CRect> GetRects() const;
  int GetRectCount() const;

  bool IsCreated() const { return m_created; }
  void DeleteObject();

  // The underlying pixman region (a pixman_region32_t*), for the device
  // contexts.
  const void* Native() const { return m_region; }

 private:
  void* m_region;  // pixman_region32_t
  bool m_created = false;
};

}  // namespace vorplex
