// Wide polylines as closed outline boundaries.  A polyline with a width is
// read from the import buffer (vertices) and the import width buffer (the
// start and end width of the segment at each vertex) and committed as
// boundaries by one of three trace modes:
//   mode 1  one boundary per straight segment and per interpolated arc,
//           mitred where neighbours meet;
//   mode 2  one boundary along the whole path, cut only at very sharp turns
//           and where the path runs straight on;
//   mode 3  one boundary of constant width with round end caps and round
//           outer corners.
// Vector to Outline of the geometry kernel uses the same tracers on a drawn
// track; it lives here beside them.
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "document/orvanedoc.h"
#include "platform/complaint.h"

namespace vorplex {

namespace {

constexpr int kStripLimit = 7995;       // points per side from which a boundary is refused
constexpr int kRoundInputLimit = 5331;  // mode 3 makes nothing from this many buffer entries
constexpr int kWorkBuffer = 16000;
// Mode 2 cuts the path where it turns back sharply (a half turn, see
// HalfTurn, below kSharpHalfTurn) or runs straight on; a closed path is
// joined at its start unless it does either there.
constexpr double kSharpHalfTurn = 0.2618;
constexpr double kStraightFrom = 1.568, kStraightTo = 1.574;
constexpr std::string_view kTooComplex =
    "Boundary created from Polyline Outline is Too Complex, Please Break Complex Polyline to Smaller Segments - "
    "Skipped";

DPoint Polar(const DPoint& p, double angle, double dist) {
  PolarPoint(p.x, p.y, angle, dist);
  return DPoint(g_dResultX, g_dResultY);
}

// The offsets of p along the direction a by h: left and right of travel.
DPoint LeftOf(const DPoint& p, double a, double h) { return Polar(p, a + kQuarterTurnCut, h); }
DPoint RightOf(const DPoint& p, double a, double h) { return Polar(p, a - kQuarterTurnCut, h); }
// The right point as the cut corners and the ends take it.
DPoint RightBehind(const DPoint& p, double a, double h) { return Polar(p, a + kQuarterTurnCut + kWrapHalfTurn, h); }

// Half the angle between the incoming direction a1 and the outgoing a2:
// 1.5707 when the path goes straight on, near 0 when it turns back.
double HalfTurn(double a1, double a2) {
  double t = a2 <= a1 ? std::fabs(kWrapHalfTurn - a1 + a2) : std::fabs(kWrapHalfTurn - a2 + a1);
  if (t > kWrapHalfTurn) t = kWrapFullTurn - t;
  return t / 2;
}

ImportVertex Plain(const DPoint& p) {
  ImportVertex v;
  v.m_dX = p.x;
  v.m_dY = p.y;
  return v;
}

}  // namespace

// The polyline of the import buffer with the entries that open an arc left
// out (the first arc point repeats them).
static std::vector<ImportVertex> CompactPolyline(const VertexBuffer& buffer, int count) {
  const int n = std::clamp(count, 0, buffer.IsAllocated() ? buffer.Capacity() : 0);
  std::vector<ImportVertex> v;
  v.reserve(static_cast<size_t>(n) + 10);
  for (int i = 0; i < n; ++i) {
    if (i < n - 2 && buffer[i].m_nArcFlag == 0 && buffer[i + 1].m_nArcFlag == 1) continue;
    v.push_back(buffer[i]);
  }
  return v;
}

static bool IsDegenerate(const std::vector<ImportVertex>& v) {
  return v.size() < 2 ||
         (v.size() == 2 && v[0].m_dX == v[1].m_dX && v[0].m_dY == v[1].m_dY);
}

void COrvaneDoc::ChooseOutlineAperture() {
  if (m_nOwpFill != 0) {
    m_nImportAperture = FindOrAddAperture(true, 0, "Poex", 0.0, 0.0, 0);
    m_nImportWidth = 0;
  } else {
    // The default line width is in inches; the table takes millimetres in
    // a metric document.
    const double size = m_nUnits == 1 ? m_dDefLine * 25.4 : m_dDefLine;
    m_nImportAperture = FindOrAddAperture(true, 0, "Round", size, size, 0);
    m_nImportWidth = m_nImportAperture >= 0 ? static_cast<int>(m_pApertureSize[m_nImportAperture].x) / 10 : 0;
  }
}

VertexWidth COrvaneDoc::OutlineWidth(int i) const {
  if (i < 0 || i >= static_cast<int>(m_pImportWidths.size())) return VertexWidth();
  return m_pImportWidths[static_cast<size_t>(i)];
}

void COrvaneDoc::CommitOutlineBuffer(int nTarget) {
  if (nTarget == 0)
    CommitImportPolyline();
  else if (nTarget == 1)
    CommitImportBuffer(m_nCurrentAperture, m_nCurrentLayer);
}

void COrvaneDoc::CommitOutlineStrip(const ImportVertex* pLeft, const ImportVertex* pRight, int nCount, int nTarget) {
  if (!pLeft || !pRight || nCount < 1) return;
  if (nCount >= kStripLimit) {
    AppendComplaint(m_strImportErrorLog, kTooComplex, 1, "\t\t");
    return;
  }
  if (!m_pImportBuffer || m_pImportBuffer.Capacity() < 2 * nCount + 1) m_pImportBuffer.Allocate(kWorkBuffer);
  m_nBufferCount = 0;
  for (int i = 0; i < nCount; ++i) AppendImportVertex(pLeft[i].m_dX, pLeft[i].m_dY, 0.0, 0);
  for (int i = nCount - 1; i >= 0; --i) AppendImportVertex(pRight[i].m_dX, pRight[i].m_dY, 0.0, 0);
  AppendImportVertex(pLeft[0].m_dX, pLeft[0].m_dY, 0.0, 0);
  CommitOutlineBuffer(nTarget);
}

void COrvaneDoc::CommitRoundOutline(const ImportVertex* pLeft, const ImportVertex* pRight, int nCount, int nTarget) {
  if (!pLeft || !pRight || nCount < 3) return;
  if (nCount >= kStripLimit) {
    AppendComplaint(m_strImportErrorLog, kTooComplex, 1, "\t\t");
    return;
  }
  if (!m_pImportBuffer || m_pImportBuffer.Capacity() < kWorkBuffer) m_pImportBuffer.Allocate(kWorkBuffer);
  m_nBufferCount = 0;
  const int t = nCount / 3;
  auto first = [](const ImportVertex* s, int j) { return DPoint(s[3 * j]); };
  auto centre = [](const ImportVertex* s, int j) { return DPoint(s[3 * j + 1]); };
  auto third = [](const ImportVertex* s, int j) { return DPoint(s[3 * j + 2]); };
  // A corner between the offset segments in0-in1 and out0-out1: the point
  // `straight` when they run on, their crossing at an inner corner, a
  // round arc from `from` to `to` about the vertex at an outer one.
  auto corner = [&](const DPoint& in0, const DPoint& in1, const DPoint& out0, const DPoint& out1,
                    const DPoint& straight, DPoint from, const DPoint& to, const DPoint& c) {
    if (NearlyEqual(DirectionAngle(in0, in1), DirectionAngle(out0, out1), 0.05)) {
      AppendImportVertex(straight.x, straight.y, 0.0, 0);
    } else if (IntersectSegments(in0, in1, out0, out1, true, 100.0) > 0) {
      AppendImportVertex(g_dResultX, g_dResultY, 0.0, 0);
    } else {
      InterpolateArc(from, to, c, kArcClockwise);
    }
  };
  for (int j = 0; j < t; ++j) {
    const DPoint e = first(pLeft, j), s = third(pLeft, j), c = centre(pLeft, j);
    if (j == 0 || j == t - 1) {
      DPoint from = e;
      InterpolateArc(from, s, c, kArcClockwise);
    } else {
      corner(third(pLeft, j - 1), e, s, first(pLeft, j + 1), s, e, s, c);
    }
  }
  for (int j = t - 1; j >= 0; --j) {
    const DPoint e = first(pRight, j), s = third(pRight, j), c = centre(pRight, j);
    if (j == 0 || j == t - 1) {
      DPoint from = s;
      InterpolateArc(from, e, c, kArcClockwise);
    } else {
      corner(first(pRight, j + 1), s, e, third(pRight, j - 1), e, s, e, c);
    }
  }
  if (m_nBufferCount > 0) {
    const ImportVertex v0 = m_pImportBuffer[0];
    AppendImportVertex(v0.m_dX, v0.m_dY, 0.0, 0);
  }
  CommitOutlineBuffer(nTarget);
}

void COrvaneDoc::OutlineWidePolylineMode1(int nTarget) { OutlineWidePolylineMitred(nTarget, true); }

void COrvaneDoc::OutlineWidePolylineMode2(int nTarget) { OutlineWidePolylineMitred(nTarget, false); }

void COrvaneDoc::OutlineWidePolylineMitred(int nTarget, bool bEverySegment) {
  std::vector<ImportVertex> V = CompactPolyline(m_pImportBuffer, m_nBufferCount);
  if (IsDegenerate(V)) return;
  const int n = static_cast<int>(V.size());
  std::vector<ImportVertex> L(static_cast<size_t>(n) + 10), R(static_cast<size_t>(n) + 10);
  ChooseOutlineAperture();

  auto P = [&](int j) { return DPoint(V[static_cast<size_t>(j)]); };
  auto dir = [&](int a, int b) { return DirectionAngle(P(a), P(b)); };
  // The mitre points at P1 between P0->P1 and P1->P2 on both sides.
  auto mitre = [&](int i0, int i1, int i2, int wA, int wC, DPoint& left, DPoint& right) {
    const double a1 = DirectionAngle(P(i0), P(i1)), a2 = DirectionAngle(P(i1), P(i2));
    const double hA = OutlineWidth(wA).m_dStart / 2, hB = OutlineWidth(wA).m_dEnd / 2;
    const double hC = OutlineWidth(wC).m_dStart / 2, hD = OutlineWidth(wC).m_dEnd / 2;
    for (int side = 0; side < 2; ++side) {
      auto off = [&](const DPoint& p, double a, double h) { return side == 0 ? LeftOf(p, a, h) : RightOf(p, a, h); };
      const DPoint A0 = off(P(i0), a1, hA), A1 = off(P(i1), a1, hB);
      const DPoint B0 = off(P(i1), a2, hC), B1 = off(P(i2), a2, hD);
      DPoint m = A1;
      if (IntersectSegments(A0, A1, B0, B1, false, 100.0) > 0) m = DPoint(g_dResultX, g_dResultY);
      (side == 0 ? left : right) = m;
    }
  };

  DPoint startL, startR;
  bool joined = false;
  if (n > 3 && V[0].m_dX == V[n - 1].m_dX && V[0].m_dY == V[n - 1].m_dY &&
      (V[n - 2].m_dX != V[0].m_dX || V[n - 2].m_dY != V[0].m_dY)) {
    const double theta = HalfTurn(dir(n - 2, 0), dir(0, 1));
    if (theta > kSharpHalfTurn && (theta < kStraightFrom || theta > kStraightTo)) {
      mitre(n - 2, 0, 1, n - 2, 0, startL, startR);
      joined = true;
    }
  }
  if (!joined) {
    const double a = dir(0, 1), h = OutlineWidth(0).m_dStart / 2;
    startL = LeftOf(P(0), a, h);
    startR = RightOf(P(0), a, h);
  }
  int k = 0;
  auto put = [&](const DPoint& l, const DPoint& r) {
    if (k >= static_cast<int>(L.size())) return;
    L[static_cast<size_t>(k)] = Plain(l);
    R[static_cast<size_t>(k)] = Plain(r);
    ++k;
  };
  put(startL, startR);
  for (int j = 1; j <= n - 2; ++j) {
    const double a1 = dir(j - 1, j), a2 = dir(j, j + 1);
    const double theta = HalfTurn(a1, a2);
    if (theta < kSharpHalfTurn || NearlyEqual(theta, kQuarterTurnCut, 0.002)) {
      const double hB = OutlineWidth(j - 1).m_dEnd / 2, hC = OutlineWidth(j).m_dStart / 2;
      put(LeftOf(P(j), a1, hB), RightBehind(P(j), a1, hB));
      CommitOutlineStrip(L.data(), R.data(), k, nTarget);
      k = 0;
      put(LeftOf(P(j), a2, hC), RightOf(P(j), a2, hC));
      continue;
    }
    DPoint ml, mr;
    mitre(j - 1, j, j + 1, j - 1, j, ml, mr);
    put(ml, mr);
    if (bEverySegment && V[static_cast<size_t>(j)].m_nArcFlag != 1) {
      CommitOutlineStrip(L.data(), R.data(), k, nTarget);
      k = 0;
      put(ml, mr);
    }
  }
  if (joined) {
    put(startL, startR);
  } else {
    const double a = dir(n - 2, n - 1);
    const double h = OutlineWidth(n == 2 ? 0 : n - 1).m_dEnd / 2;
    put(LeftOf(P(n - 1), a, h), RightBehind(P(n - 1), a, h));
  }
  if (k > 1) CommitOutlineStrip(L.data(), R.data(), k, nTarget);
}

void COrvaneDoc::OutlineWidePolylineMode3(int nTarget) {
  if (m_nBufferCount >= kRoundInputLimit) return;
  std::vector<ImportVertex> V = CompactPolyline(m_pImportBuffer, m_nBufferCount);
  if (IsDegenerate(V)) return;
  const int n = static_cast<int>(V.size());
  ChooseOutlineAperture();
  std::vector<ImportVertex> L, R;
  L.reserve(3 * static_cast<size_t>(n));
  R.reserve(3 * static_cast<size_t>(n));
  const double h = OutlineWidth(0).m_dEnd / 2;
  auto P = [&](int j) { return DPoint(V[static_cast<size_t>(j)]); };
  for (int j = 0; j < n; ++j) {
    const DPoint c = P(j);
    DPoint l1, r1, l3, r3;
    if (j == 0) {
      const double a = DirectionAngle(P(0), P(1));
      l1 = r1 = Polar(c, a + kWrapHalfTurn, h);
      l3 = LeftOf(c, a, h);
      r3 = RightOf(c, a, h);
    } else if (j < n - 1) {
      const double a1 = DirectionAngle(P(j - 1), c), a2 = DirectionAngle(c, P(j + 1));
      l1 = LeftOf(c, a1, h);
      r1 = RightOf(c, a1, h);
      l3 = LeftOf(c, a2, h);
      r3 = RightOf(c, a2, h);
    } else {
      const double a = DirectionAngle(P(n - 2), c);
      l1 = LeftOf(c, a, h);
      r1 = RightOf(c, a, h);
      l3 = r3 = Polar(c, a, h);
    }
    for (const DPoint& p : {l1, c, l3}) L.push_back(Plain(p));
    for (const DPoint& p : {r1, c, r3}) R.push_back(Plain(p));
  }
  CommitRoundOutline(L.data(), R.data(), 3 * n, nTarget);
}

void COrvaneDoc::ExtendOpenPolylineEnds() {
  const int n = std::clamp(m_nBufferCount, 0, m_pImportBuffer.IsAllocated() ? m_pImportBuffer.Capacity() : 0);
  if (n < 2) return;
  ImportVertex& a = m_pImportBuffer[0];
  const double a0 = DirectionAngle(DPoint(m_pImportBuffer[1]), DPoint(a));
  const DPoint na = Polar(DPoint(a), a0, OutlineWidth(0).m_dStart / 2);
  a.m_dX = na.x;
  a.m_dY = na.y;
  ImportVertex& z = m_pImportBuffer[n - 1];
  const double a1 = DirectionAngle(DPoint(m_pImportBuffer[n - 2]), DPoint(z));
  const DPoint nz = Polar(DPoint(z), a1, OutlineWidth(n - 1).m_dEnd / 2);
  z.m_dX = nz.x;
  z.m_dY = nz.y;
}

void COrvaneDoc::VectorToOutline(COrvaneBeam* pPath, int nMode) {
  if (!pPath) return;
  const int slot = pPath->m_nDcode - 10;
  const bool slotOk = slot >= 0 && slot < kApertureSlots;
  const double sx = slotOk ? m_pApertureSize[slot].x * 100.0 : 0.0;
  const double sy = slotOk ? m_pApertureSize[slot].y * 100.0 : 0.0;
  const int n = pPath->m_pVertices ? pPath->m_nVertices : 0;
  if (n < 1) return;
  if (pPath->m_nKind == kBeamPolygon || pPath->m_nKind == kBeamVoid || !(sx >= 1000.0) || !(sy >= 1000.0)) {
    // Nothing to trace: the path itself, with the current aperture.
    COrvaneBeam* copy = NewBeam();
    CopyBeamWithOffset(pPath, copy, 0.0, 0.0);
    copy->m_nDcode = m_nCurrentAperture;
    copy->m_nLayer = m_nCurrentLayer;
    const int cur = m_nCurrentAperture - 10;
    if (cur >= 0 && cur < kApertureSlots)
      ApplyApertureShape(copy, m_astrApertureShape[static_cast<size_t>(cur)],
                         static_cast<int>(m_pApertureSize[cur].x), static_cast<int>(m_pApertureSize[cur].y));
    return;
  }
  // Blocks sized to the path (a path read from a database may be longer
  // than any builder makes).
  m_pImportBuffer.Allocate(std::max(kWorkBuffer, n));
  m_pImportWidths.assign(static_cast<size_t>(std::max(kWorkBuffer, n)), VertexWidth());
  for (int i = 0; i < n; ++i) {
    m_pImportBuffer[i] = pPath->m_pVertices[i];
    m_pImportWidths[static_cast<size_t>(i)].m_dStart = sx;
    m_pImportWidths[static_cast<size_t>(i)].m_dEnd = sy;
  }
  m_nBufferCount = n;
  if (nMode == 1 || nMode == 2) {
    const ImportVertex& f = m_pImportBuffer[0];
    const ImportVertex& l = m_pImportBuffer[n - 1];
    const bool closed = NearlyEqual(f.m_dX, l.m_dX, 1000.0) && NearlyEqual(f.m_dY, l.m_dY, 1000.0);
    if (!closed) ExtendOpenPolylineEnds();
  }
  if (nMode == 1)
    OutlineWidePolylineMode1(1);
  else if (nMode == 2)
    OutlineWidePolylineMode2(1);
  else if (nMode == 3)
    OutlineWidePolylineMode3(1);
  m_pImportBuffer.Release();
  m_pImportWidths.clear();
  m_nBufferCount = 0;
}

}  // namespace vorplex
