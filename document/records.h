// Plain records the document stores: NC tools, process rows, aperture
// sizes, the vertex buffers and the points the geometry helpers take.
#pragma once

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

}  // namespace vorplex
