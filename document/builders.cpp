// The edit and import vertex buffers, arc interpolation, and the builders
// that turn a buffer or a few points into an object.
#include <algorithm>
#include <cmath>

#include "document/orvanedoc.h"
#include "platform/complaint.h"
#include "platform/format.h"
#include "platform/ui/uihost.h"

namespace vorplex {

namespace {
constexpr int kPushLimit = 15991;    // pushes from this count on are ignored
constexpr int kArcLimit = 15500;     // arcs are pushed only up to this count
constexpr int kInterpLimit = 15990;  // interpolation stops here
constexpr int kArcScratch = 800;
constexpr char kInvalidArc[] = "Invalid Arc or Circle!\n\nMust have 3 properly defined points";
constexpr char kPushLimitReached[] = "Boundary Limit of 16,000 Sides Reached!";
constexpr char kLockedLayer[] = "Current Layer is Locked!\n\nNo Drawing can be preformed in this Layer!";

int Trunc(double v) { return static_cast<int>(v); }

// The guard of the builders from two points of the edit buffer: a locked
// layer is refused with its message, fewer than two points make nothing;
// either way the edit buffer is freed and the answer is false.
bool TwoPointBuilderMayRun(COrvaneDoc& doc, bool bLocked) {
  if (bLocked) ui::AfxMessageBox(kLockedLayer, ui::MB_ICONINFORMATION);
  if (bLocked || doc.GetEditVertexCount() < 2) {
    doc.FreeEditBuffer();
    return false;
  }
  return true;
}

// The arc scratch (the import buffer) holds a full circle about c, counter-
// clockwise from a to the opposite point b and back.
void ScratchFullCircle(COrvaneDoc& doc, const DPoint& a, const DPoint& b, const DPoint& c) {
  doc.m_pImportBuffer.Allocate(doc.ArcScratchCapacity());
  doc.m_nBufferCount = 0;
  DPoint s = a;
  doc.InterpolateArc(s, b, c, kArcCounterClockwise);
  s = b;
  doc.InterpolateArc(s, a, c, kArcCounterClockwise);
}
}  // namespace

bool COrvaneDoc::IsLayerLocked(int nLayer) const {
  return nLayer >= 0 && nLayer < kLockSlots && m_anLayerLocked[static_cast<size_t>(nLayer)] == 1;
}

void COrvaneDoc::NameLayerIfUnnamed(int nLayer) {
  if (nLayer < 1 || nLayer >= kLayerSlots || nLayer >= static_cast<int>(m_astrLayerName.size())) return;
  if (!m_astrLayerName[static_cast<size_t>(nLayer)].empty()) return;
  m_astrLayerName[static_cast<size_t>(nLayer)] = StrFormat("Layer%d", nLayer);
  m_astrLayerFile[static_cast<size_t>(nLayer)] = m_astrLayerName[static_cast<size_t>(nLayer)];
}

int COrvaneDoc::ArcScratchCapacity() const {
  // Two half arcs of a circle, their start copies and ends, and a margin.
  double step = m_dArcStep > 0.0 ? m_dArcStep : 0.07;
  double need = kFullTurnRounded / step + 16.0;
  if (!(need < VertexBuffer::kEditCapacity)) return VertexBuffer::kEditCapacity;
  return std::max(kArcScratch, static_cast<int>(need));
}

// ------------------------------------------------------------- the buffers

void COrvaneDoc::PushVertex(int x, int y, int nMode, double dBulge, int nArcFlag) {
  if (nMode == 0) {
    m_pEditBuffer.Allocate(VertexBuffer::kEditCapacity);
    m_nBufferCount = 0;
    m_bPushLimitShown = 0;
  }
  if (!m_pEditBuffer) return;
  if (m_nBufferCount >= kPushLimit || m_nBufferCount >= m_pEditBuffer.Capacity()) {
    // The user sees once per path why points stop being added.
    if (!m_bPushLimitShown) {
      m_bPushLimitShown = 1;
      ui::AfxMessageBox(kPushLimitReached);
    }
    return;
  }
  ImportVertex& v = m_pEditBuffer[m_nBufferCount];
  if (nMode == 2 && m_nBufferCount > 0) {
    v.m_dX = m_pEditBuffer[0].m_dX;
    v.m_dY = m_pEditBuffer[0].m_dY;
  } else {
    v.m_dX = x;
    v.m_dY = y;
  }
  v.m_dBulge = dBulge;
  v.m_nArcFlag = nArcFlag;
  ++m_nBufferCount;
}

void COrvaneDoc::PushArc(const DPoint& centre, const DPoint& start, const DPoint& end, int nDir) {
  if (!m_pEditBuffer || m_nBufferCount > kArcLimit) return;
  const int before = m_nBufferCount;
  m_pImportBuffer.Allocate(ArcScratchCapacity());
  m_nBufferCount = 0;
  DPoint s = start;
  InterpolateArc(s, end, centre, nDir);
  // The arc goes after what was there, as far as the edit buffer holds.
  int n = std::min(m_nBufferCount, m_pEditBuffer.Capacity() - before);
  std::copy(m_pImportBuffer.data(), m_pImportBuffer.data() + n, m_pEditBuffer.data() + before);
  m_nBufferCount = before + n;
  m_pImportBuffer.Release();
}

void COrvaneDoc::UndoPolylineSegment() {
  if (!m_pEditBuffer || m_nBufferCount > kArcLimit) return;
  if (m_nBufferCount < 1) {
    ui::AfxMessageBox("Draw Polyline: Everything has been Undone.");
    return;
  }
  int found = 0;
  for (int i = m_nBufferCount - 1; i >= 1; --i) {
    if (m_pEditBuffer[i].m_nArcFlag == 0) {
      found = i;
      break;
    }
  }
  m_nBufferCount = found;
}

bool COrvaneDoc::AppendImportVertex(double x, double y, double dBulge, int nArcFlag) {
  if (!m_pImportBuffer || m_nBufferCount < 0 || m_nBufferCount >= m_pImportBuffer.Capacity()) return false;
  ImportVertex& v = m_pImportBuffer[m_nBufferCount++];
  v.m_dX = x;
  v.m_dY = y;
  v.m_dBulge = dBulge;
  v.m_nArcFlag = nArcFlag;
  return true;
}

void COrvaneDoc::InterpolateArc(DPoint& start, const DPoint& end, const DPoint& centre, int nDir) {
  if (NearlyEqual(start.x, end.x, 1e-6) && NearlyEqual(start.y, end.y, 1e-6) &&
      !(NearlyEqual(start.x, centre.x, 1e-6) && NearlyEqual(start.y, centre.y, 1e-6))) {
    // A full circle has no chord: its bulge would be infinite.  It is
    // stored as two half arcs through the point opposite the start.
    DPoint opposite(2.0 * centre.x - start.x, 2.0 * centre.y - start.y);
    DPoint first = start;
    InterpolateOneArc(first, opposite, centre, nDir);
    DPoint second = opposite;
    InterpolateOneArc(second, end, centre, nDir);
    start = second;
    return;
  }
  InterpolateOneArc(start, end, centre, nDir);
}

void COrvaneDoc::InterpolateOneArc(DPoint& start, const DPoint& end, const DPoint& centre, int nDir) {
  // A buffer grown past the standard size (a region being read) keeps its
  // last ten vertices free, as the standard one does.
  const int cap = m_pImportBuffer.Capacity();
  const int interpLimit = cap > VertexBuffer::kEditCapacity ? cap - (VertexBuffer::kEditCapacity - kInterpLimit)
                                                            : kInterpLimit;
  // The whole arc must fit: the start, its copy and the end at least.
  if (m_nBufferCount > interpLimit || !m_pImportBuffer || m_nBufferCount + 3 > cap) {
    AppendTooManySides(m_strImportErrorLog, TooManySides::kSkipped);
    return;
  }
  double a0 = DirectionAngle(centre, start);
  double a1 = DirectionAngle(centre, end);
  double r = PointDistance(centre, start);
  AppendImportVertex(start.x, start.y, 0.0, 0);
  double b = ArcBulge(start, end, centre, nDir);
  AppendImportVertex(start.x, start.y, b, 1);
  const bool cw = nDir == kArcClockwise;
  double t = cw ? (a0 > a1 ? a1 : a1 - kFullTurnRounded) : (a1 > a0 ? a1 : a1 + kFullTurnRounded);
  const double step = m_dArcStep > 0.0 ? m_dArcStep : 0.07;
  if (std::fabs(t - a0) <= step) {
    ImportVertex& last = m_pImportBuffer[m_nBufferCount - 1];
    last.m_dX = end.x;
    last.m_dY = end.y;
    last.m_dBulge = 0.0;
    last.m_nArcFlag = 0;
    start = end;
    return;
  }
  // Room is kept for the end vertex whatever the buffer's size.
  const int limit = std::min(interpLimit, cap - 1);
  a0 += cw ? -step : step;
  PolarPoint(centre.x, centre.y, a0, r);
  if (m_nBufferCount < limit) {
    AppendImportVertex(g_dResultX, g_dResultY, b, 1);
    start = DPoint(g_dResultX, g_dResultY);
  }
  for (;;) {
    a0 += cw ? -step : step;
    bool shortOfT = cw ? a0 > t : a0 < t;
    if (!shortOfT || m_nBufferCount >= limit) break;
    PolarPoint(centre.x, centre.y, a0, r);
    AppendImportVertex(g_dResultX, g_dResultY, b, 1);
    start = DPoint(g_dResultX, g_dResultY);
  }
  AppendImportVertex(end.x, end.y, b, 2);
}

void COrvaneDoc::FreeEditBuffer() {
  m_pEditBuffer.Release();
  m_nBufferCount = 0;
}

int COrvaneDoc::GetEditVertexCount() const { return m_pEditBuffer ? m_nBufferCount : 0; }
double COrvaneDoc::GetEditVertexX(int i) const { return m_pEditBuffer[i].m_dX; }
double COrvaneDoc::GetEditVertexY(int i) const { return m_pEditBuffer[i].m_dY; }
double COrvaneDoc::GetEditVertexBulge(int i) const { return m_pEditBuffer[i].m_dBulge; }
int COrvaneDoc::GetEditVertexFlag(int i) const { return m_pEditBuffer[i].m_nArcFlag; }
void COrvaneDoc::SetEditVertexCount(int n) {
  m_nBufferCount = std::clamp(n, 0, m_pEditBuffer ? m_pEditBuffer.Capacity() : 0);
}
void COrvaneDoc::SetEditVertexBulge(int i, double dBulge) {
  if (m_pEditBuffer && i >= 0 && i < m_pEditBuffer.Capacity()) m_pEditBuffer[i].m_dBulge = dBulge;
}

// ------------------------------------------------------------ the commits

// Vertices (scaled and shifted), kind, width, points and rectangle of a
// path on aperture slot nSlot.
void COrvaneDoc::FinishPath(COrvaneBeam* b, int nSlot, const ImportVertex* v, int n, double dScale, double dOffX,
                            double dOffY) {
  const bool slotOk = nSlot >= 0 && nSlot < kApertureSlots;
  static const std::string kNoShape;
  const std::string& shape = slotOk ? m_astrApertureShape[static_cast<size_t>(nSlot)] : kNoShape;
  if (shape == "Poex") {
    b->m_nKind = kBeamPolygon;
    b->m_nWidth = 1;
  } else if (shape == "Poin") {
    b->m_nKind = kBeamVoid;
    b->m_nWidth = 1;
  } else if (shape == "Square" || shape == "Rect") {
    b->m_nKind = kBeamRectPath;
  } else {
    b->m_nKind = kBeamRoundPath;
  }
  ImportVertex* dst = b->AllocVertices(n);
  for (int i = 0; i < n; ++i) {
    dst[i].m_dX = v[i].m_dX * dScale - dOffX;
    dst[i].m_dY = v[i].m_dY * dScale - dOffY;
    dst[i].m_dBulge = v[i].m_dBulge;
    dst[i].m_nArcFlag = v[i].m_nArcFlag;
  }
  b->m_nVertices = n;
  ApplyPathRect(b);
}

COrvaneBeam* COrvaneDoc::CommitEditBuffer(int nDcode, int nLayer) {
  const int n = m_pEditBuffer ? std::min(m_nBufferCount, m_pEditBuffer.Capacity()) : 0;
  if (n < 2 || IsLayerLocked(nLayer)) {
    FreeEditBuffer();
    return nullptr;
  }
  NameLayerIfUnnamed(nLayer);
  COrvaneBeam* b = NewBeam();
  const int slot = nDcode - 10;
  double sx = slot >= 0 && slot < kApertureSlots ? m_pApertureSize[slot].x : 0.0;
  b->m_nWidth = std::max(Trunc(sx / 10.0), 1);
  b->m_nLayer = nLayer;
  b->m_nDcode = nDcode;
  FinishPath(b, slot, m_pEditBuffer.data(), n, 1.0, 0.0, 0.0);
  UpdateLayerExtents(b);
  if (FindToolForDcode(nDcode) != 0) b->m_dY = 1.0;
  FreeEditBuffer();
  return b;
}

COrvaneBeam* COrvaneDoc::CommitImportBuffer(int nDcode, int nLayer) {
  m_pEditBuffer.Allocate(VertexBuffer::kEditCapacity);
  int n = m_pImportBuffer ? std::min({m_nBufferCount, m_pImportBuffer.Capacity(), m_pEditBuffer.Capacity()}) : 0;
  if (n < 0) n = 0;
  if (n > 0) std::copy(m_pImportBuffer.data(), m_pImportBuffer.data() + n, m_pEditBuffer.data());
  m_nBufferCount = n;
  return CommitEditBuffer(nDcode, nLayer);
}

COrvaneBeam* COrvaneDoc::AddSegmentObject(const DPoint& p1, const DPoint& p2, int nDcode, int nLayer) {
  if (IsLayerLocked(nLayer)) return nullptr;
  NameLayerIfUnnamed(nLayer);
  COrvaneBeam* b = NewBeam();
  const int slot = nDcode - 10;
  double sx = slot >= 0 && slot < kApertureSlots ? m_pApertureSize[slot].x : 0.0;
  b->m_nWidth = std::max(Trunc(sx / 10.0), 1);
  b->m_nLayer = nLayer;
  b->m_nDcode = nDcode;
  ImportVertex v[2] = {{p1.x, p1.y, 0.0, 0}, {p2.x, p2.y, 0.0, 0}};
  FinishPath(b, slot, v, 2, 1.0, 0.0, 0.0);
  UpdateLayerExtents(b);
  if (FindToolForDcode(nDcode) != 0) b->m_dY = 1.0;
  return b;
}

COrvaneBeam* COrvaneDoc::AddFlashObject(int x, int y, int nDcode, int nLayer) {
  if (IsLayerLocked(nLayer)) return nullptr;
  NameLayerIfUnnamed(nLayer);
  COrvaneBeam* b = NewBeam();
  b->m_nDcode = nDcode;
  b->m_nWidth = 1;
  b->m_nLayer = nLayer;
  const int slot = nDcode - 10;
  const std::string shape = slot >= 0 && slot < kApertureSlots ? m_astrApertureShape[static_cast<size_t>(slot)] : "";
  if (shape == "Diamond") b->m_nKind = kBeamDiamond;
  else if (shape == "Donut") b->m_nKind = kBeamDonut;
  else if (shape == "Square" || shape == "Rect") b->m_nKind = kBeamRectFlash;
  else if (shape == "RoundRect") b->m_nKind = kBeamRoundRect;
  else if (shape == "Oblong") b->m_nKind = kBeamOblong;
  else if (shape == "Octagon") b->m_nKind = kBeamOctagon;
  else if (shape == "Target") b->m_nKind = kBeamTarget;
  else if (shape == "Thermal") b->m_nKind = kBeamThermal;
  else if (shape == "Custom") b->m_nKind = kBeamCustom;
  else b->m_nKind = kBeamRoundFlash;
  b->m_dX = x;
  b->m_dY = y;
  ApplyFlashRect(b);
  UpdateLayerExtents(b);
  return b;
}

COrvaneBeam* COrvaneDoc::AddArcFromCenter(int nDcode, int nLayer, int nDir) {
  const int n = GetEditVertexCount();
  bool valid = n == 3;
  if (valid) {
    const ImportVertex* v = m_pEditBuffer.data();
    bool sameX = v[0].m_dX == v[1].m_dX && v[1].m_dX == v[2].m_dX;
    bool sameY = v[0].m_dY == v[1].m_dY && v[1].m_dY == v[2].m_dY;
    valid = !sameX && !sameY;
  }
  if (!valid || IsLayerLocked(nLayer)) {
    ui::AfxMessageBox(valid ? kLockedLayer : kInvalidArc, ui::MB_ICONINFORMATION);
    FreeEditBuffer();
    return nullptr;
  }
  DPoint c(m_pEditBuffer[0]), s(m_pEditBuffer[1]), e(m_pEditBuffer[2]);
  m_pImportBuffer.Allocate(ArcScratchCapacity());
  m_nBufferCount = 0;
  InterpolateArc(s, e, c, nDir);
  m_pEditBuffer.Swap(m_pImportBuffer);
  m_pImportBuffer.Release();
  return CommitEditBuffer(nDcode, nLayer);
}

COrvaneBeam* COrvaneDoc::AddCircleFromCenter(int nDcode, int nLayer) {
  if (!TwoPointBuilderMayRun(*this, IsLayerLocked(nLayer))) return nullptr;
  DPoint c(m_pEditBuffer[0]);
  double r = PointDistance(c, DPoint(m_pEditBuffer[1]));
  ScratchFullCircle(*this, DPoint(c.x + r, c.y), DPoint(c.x - r, c.y), c);
  m_pEditBuffer.Swap(m_pImportBuffer);
  m_pImportBuffer.Release();
  return CommitEditBuffer(nDcode, nLayer);
}

COrvaneBeam* COrvaneDoc::AddEllipseInBox(int nDcode, int nLayer) {
  if (!TwoPointBuilderMayRun(*this, IsLayerLocked(nLayer))) return nullptr;
  const ImportVertex p0 = m_pEditBuffer[0], p1 = m_pEditBuffer[1];
  double w = std::fabs(p0.m_dX - p1.m_dX), h = std::fabs(p0.m_dY - p1.m_dY);
  DPoint centre(std::min(p0.m_dX, p1.m_dX) + w / 2.0, std::min(p0.m_dY, p1.m_dY) + h / 2.0);
  ScratchFullCircle(*this, DPoint(1000000.0, 0.0), DPoint(-1000000.0, 0.0), DPoint(0.0, 0.0));
  for (int i = 0; i < m_nBufferCount; ++i) {
    ImportVertex& v = m_pImportBuffer[i];
    v.m_dX = v.m_dX * (w / 2000000.0) + centre.x;
    v.m_dY = v.m_dY * (h / 2000000.0) + centre.y;
    v.m_dBulge = 0.0;
    v.m_nArcFlag = 0;
  }
  m_pEditBuffer.Swap(m_pImportBuffer);
  m_pImportBuffer.Release();
  return CommitEditBuffer(nDcode, nLayer);
}

}  // namespace vorplex
