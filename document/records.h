// Plain records the document stores: NC tools, process rows, aperture
// sizes, the vertex buffers and the points the geometry helpers take; the
// contour segments, outline points and fixed-point glyph points its
// members pass.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "document/beam.h"
#include "platform/constants.h"

namespace vorplex {

// A point of two doubles (micro-inch, or reader units while importing).
struct DPoint {
  double x = 0.0;
  double y = 0.0;
  constexpr DPoint() = default;
  constexpr DPoint(double px, double py) : x(px), y(py) {}
  constexpr DPoint(const ImportVertex& v) : x(v.m_dX), y(v.m_dY) {}  // NOLINT: a vertex's position
};

// One NC tool.  Lengths in ten-thousandths of an inch; the meaning of the
// fields beyond what the document stores belongs to the NC code.
struct DrillTool {
  static constexpr size_t kCommentMax = 103;
  double m_dSize = 0.0;
  double m_dComp = 0.0;
  double m_dFeed = 0.0;
  double m_dSpeed = 0.0;
  double m_dDepth = 0.0;
  double m_dTab = 0.0;
  int m_bPlated = 1;
  int m_nDcode = 0;  // bound D-code, 0 none
  std::string m_szComment;  // at most kCommentMax characters
};
constexpr int kDrillToolCount = 100;  // tools 1..99 are used

// One row of the process table: three texts, nine doubles, six ints.
struct ProcessTableRow {
  static constexpr size_t kTextMax = 99;
  std::string m_aszText[3];
  double m_adValue[9] = {};
  int m_anValue[6] = {};
};
constexpr int kProcessTableRows = 10;
constexpr int kProcessWorkRows = 150;

// X and Y size of an aperture slot, ten-thousandths of an inch.
struct ApertureSize {
  double x = 0.0;
  double y = 0.0;
};

// A scratch array of vertices whose capacity travels with it, so that no
// write can run past its end.  Indexing works as on a plain array.
class VertexBuffer {
 public:
  static constexpr int kEditCapacity = 16000;

  VertexBuffer() = default;
  VertexBuffer(const VertexBuffer&) = delete;
  VertexBuffer& operator=(const VertexBuffer&) = delete;

  // A zeroed array of n vertices (replacing any previous one).
  void Allocate(int n);
  void Release();
  int Capacity() const { return m_nCapacity; }
  explicit operator bool() const { return m_p != nullptr; }
  bool IsAllocated() const { return m_p != nullptr; }
  ImportVertex* data() { return m_p.get(); }
  const ImportVertex* data() const { return m_p.get(); }
  ImportVertex& operator[](int i) { return m_p[i]; }
  const ImportVertex& operator[](int i) const { return m_p[i]; }
  // Swaps arrays with another buffer.
  void Swap(VertexBuffer& other);
  // Room for at least n vertices, keeping those held (new ones zeroed);
  // false, with the buffer as it was, when the memory cannot be had.
  bool Reserve(int n);

 private:
  std::unique_ptr<ImportVertex[]> m_p;
  int m_nCapacity = 0;
};

// Per-vertex start and end widths of the import buffer (micro-inch).
struct VertexWidth {
  double m_dStart = 0.0;
  double m_dEnd = 0.0;
};

// One line (kind 0: start x1, y1, end x2, y2) or arc (kind 1: centre x1,
// y1, radius, angles from the centre to its start and end, bulge as in
// ImportVertex, m_bCcw 1 for a positive bulge) of a contour chain;
// micro-inch and radians.
struct ContourSegment {
  int m_nKind = 0;
  double m_dX1 = 0.0, m_dY1 = 0.0, m_dX2 = 0.0, m_dY2 = 0.0;
  double m_dStartAngle = 0.0, m_dEndAngle = 0.0, m_dRadius = 0.0, m_dBulge = 0.0;
  int m_bCcw = 0;
};

// One record of an outline point list (micro-inch): kind 0 a plain point,
// 1.0 the start of an arc whose centre is the next record and whose end
// the record after that, 2.0 the final end of an arc (adds nothing).
struct OutlinePoint {
  double m_dX = 0.0;
  double m_dY = 0.0;
  double m_dKind = 0.0;
};

// A glyph outline point in 16.16 fixed point (the value times 65,536), as
// the glyph outlines of text fonts give them.
struct FixedPoint {
  int32_t x = 0;
  int32_t y = 0;
};

}  // namespace vorplex
