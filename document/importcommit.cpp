// The document side of every import: the import state, the number format
// scale, and the commits that turn the import buffer into objects.
#include <algorithm>

#include "document/orvanedoc.h"
#include "platform/complaint.h"
#include "platform/constants.h"
#include "platform/format.h"

namespace vorplex {

namespace {
// Turns the vertices gathered in the import buffer into objects of the document. ResetImportState
// prepares a run and SetNumberFormat sets the global scale that both commits multiply by.
// CommitImportPolyline makes a path from two or more vertices and hands over to CommitImportFlash
// when its only two coincide. Both take layer, aperture and step-repeat index from the shared
// import state, and on success set the vertex count back to zero for the next run.
void (*g_pfnReaderStateReset)(int) = nullptr;
int Trunc(double v) { return static_cast<int>(v); }

// True when a drill tool is bound to the D-code: from the Gerber reader's
// table while it runs, else from the tool table.
bool ImportDcodeHasTool(const COrvaneDoc& doc, int nDcode) {
  // A D-code beyond the end of the reader's table falls through to the tool table lookup.
  const std::vector<unsigned char>& t = doc.m_abImportToolDcodes;
  if (!t.empty() && nDcode >= 0 && static_cast<size_t>(nDcode) < t.size()) return t[static_cast<size_t>(nDcode)] != 0;
  return doc.FindToolForDcode(nDcode) != 0;
}
}  // namespace

// The hook is one pointer for all documents; null switches it off, as ResetImportState tests it
// before the call.
void COrvaneDoc::SetReaderStateReset(void (*fn)(int nDecimals)) { g_pfnReaderStateReset = fn; }

void COrvaneDoc::SetNumberFormat(int nDecimals) {
  m_nDecimals = nDecimals;
  g_dImportScale = ImportScaleOf(nDecimals);
}

void COrvaneDoc::ResetImportState() {
  SetNumberFormat(m_nDecimals);
  m_nGerberReadState = 0;
  m_nImportWidth = 0;
  m_nImportAperture = 0;
  m_bZoomAllPending = 0;
  m_strStepRepeatIndex.clear();
  m_strGerberReadText.clear();
  g_nImportPathState = 0;
  g_nImportPass = 0;
  if (g_pfnReaderStateReset) g_pfnReaderStateReset(m_nDecimals);
  // -1 means "not remapped": the commits replace a slot only when its entry is 0 or more.
  m_anApertureRemap.fill(-1);
  // NewBeam appends at the tail, so the objects of the coming import follow this one.
  m_pImportMark = m_listBeams.GetTail();
  m_listImported.RemoveAll();
  m_bAbsoluteImport = 0;
}

// Returns null when no object is made. The last position is noted, in unscaled buffer units, even
// for a lone vertex or a refused run.
COrvaneBeam* COrvaneDoc::CommitImportPolyline() {
  const int cap = m_pImportBuffer ? m_pImportBuffer.Capacity() : 0;
  const int n = m_nBufferCount;
  // The count is tested before any vertex is read.
  if (n < 2 || cap < 2) {
    if (n >= 1 && n <= cap) {
      m_dLastImportX = m_pImportBuffer[n - 1].m_dX;
      m_dLastImportY = m_pImportBuffer[n - 1].m_dY;
    }
    return nullptr;
  }
  // The standard buffer refuses 15,999 vertices or more; a buffer grown for
  // a region commits everything it holds.
  if (n > cap || (cap <= VertexBuffer::kEditCapacity && n > 15998)) {
    // The count may exceed the capacity here, so the index is held to the last vertex that exists.
    m_dLastImportX = m_pImportBuffer[std::min(n, cap) - 1].m_dX;
    m_dLastImportY = m_pImportBuffer[std::min(n, cap) - 1].m_dY;
    AppendTooManySides(m_strImportErrorLog, TooManySides::kSkipped);
    std::fill(m_pImportBuffer.data(), m_pImportBuffer.data() + std::min(15999, cap), ImportVertex());
    return nullptr;
  }
  m_dLastImportX = m_pImportBuffer[n - 1].m_dX;
  m_dLastImportY = m_pImportBuffer[n - 1].m_dY;
  // The tolerance applies to raw buffer values, before scaling. Both axes must agree, and only a
  // run of exactly two vertices qualifies.
  if (n == 2 && NearlyEqual(m_pImportBuffer[0].m_dX, m_pImportBuffer[1].m_dX, 0.0002) &&
      NearlyEqual(m_pImportBuffer[0].m_dY, m_pImportBuffer[1].m_dY, 0.0002))
    return CommitImportFlash();

  int slot = m_nImportAperture;
  int width = m_nImportWidth;
  if (slot >= 0 && slot < kApertureSlots && m_anApertureRemap[static_cast<size_t>(slot)] >= 0) {
    slot = m_anApertureRemap[static_cast<size_t>(slot)];
    // The remapped aperture also decides the width: a size of 125 gives 12 by integer division,
    // and a size of 9 gives 0, which is raised to 1 below.
    width = Trunc(m_pApertureSize[slot].x) / 10;
  }
  if (slot < 0 || slot >= kApertureSlots) slot = 0;
  if (m_astrApertureShape[static_cast<size_t>(slot)].empty()) m_astrApertureShape[static_cast<size_t>(slot)] = "Undefined";
  if (width <= 0) width = 1;

  COrvaneBeam* b = NewBeam();
  b->m_nWidth = width;
  b->m_nLayer = m_nImportLayer;
  // D-codes start at 10, so slot 0 is D-code 10 and slot 490 is D-code 500.
  b->m_nDcode = slot + 10;
  b->m_nPass = g_nImportPass;
  int sr = 0;
  b->m_nStepRepeat = !m_strStepRepeatIndex.empty() && StrScan(m_strStepRepeatIndex.c_str(), "%d", &sr) == 1 ? sr : 0;
  // Buffer units to thousandths of a mil. With an import scale of 1 and m_nUnits 1, a value of
  // 25.4 becomes 25.4 * 1000 / 25.4 = 1000, which is one mil.
  double s = g_dImportScale * 1000.0;
  if (m_nUnits == 1) s /= 25.4;
  double ox = m_bAbsoluteImport ? 0.0 : m_dOriginX * 1000.0;
  double oy = m_bAbsoluteImport ? 0.0 : m_dOriginY * 1000.0;
  FinishPath(b, slot, m_pImportBuffer.data(), n, s, ox, oy);
  // A path has its position in its vertices, so m_dY serves here to record that a tool is bound to
  // its D-code.
  if (ImportDcodeHasTool(*this, b->m_nDcode)) b->m_dY = 1.0;
  m_nBufferCount = 0;
  g_nImportPathState = 0;
  return b;
}

// Reads vertex 0 without looking at the count, so the caller must have stored the position there.
COrvaneBeam* COrvaneDoc::CommitImportFlash() {
  if (!m_pImportBuffer) return nullptr;
  m_dLastImportX = m_pImportBuffer[0].m_dX;
  m_dLastImportY = m_pImportBuffer[0].m_dY;
  int slot = m_nImportAperture;
  if (slot >= 0 && slot < kApertureSlots && m_anApertureRemap[static_cast<size_t>(slot)] >= 0)
    slot = m_anApertureRemap[static_cast<size_t>(slot)];
  if (slot < 0 || slot >= kApertureSlots) slot = 0;
  std::string& shape = m_astrApertureShape[static_cast<size_t>(slot)];
  if (shape.empty()) shape = "Undefined";

  COrvaneBeam* b = NewBeam();
  b->m_nDcode = slot + 10;
  b->m_nWidth = 1;
  b->m_nLayer = m_nImportLayer;
  b->m_nPass = g_nImportPass;
  int sr = 0;
  b->m_nStepRepeat = !m_strStepRepeatIndex.empty() && StrScan(m_strStepRepeatIndex.c_str(), "%d", &sr) == 1 ? sr : 0;
  double s = g_dImportScale * 1000.0;
  if (m_nUnits == 1) s /= 25.4;
  // With a scale of 1, m_nUnits other than 1 and an origin of 0.5, a buffer value of 2 gives 2000
  // - 500 = 1500. An absolute import leaves the origin out.
  b->m_dX = m_pImportBuffer[0].m_dX * s - (m_bAbsoluteImport ? 0.0 : m_dOriginX * 1000.0);
  b->m_dY = m_pImportBuffer[0].m_dY * s - (m_bAbsoluteImport ? 0.0 : m_dOriginY * 1000.0);
  // The comparison is exact, case included; a shape without a branch of its own, "Undefined" among
  // them, becomes a round flash.
  if (shape == "Round") b->m_nKind = kBeamRoundFlash;
  else if (shape == "Donut") b->m_nKind = kBeamDonut;
  else if (shape == "Square" || shape == "Rect") b->m_nKind = kBeamRectFlash;
  else if (shape == "Oblong") b->m_nKind = kBeamOblong;
  else if (shape == "Octagon") b->m_nKind = kBeamOctagon;
  else if (shape == "Target") b->m_nKind = kBeamTarget;
  else if (shape == "Thermal") b->m_nKind = kBeamThermal;
  else if (shape == "RoundRect") b->m_nKind = kBeamRoundRect;
  else if (shape == "Diamond") b->m_nKind = kBeamDiamond;
  else if (shape == "Custom") b->m_nKind = kBeamCustom;
  else b->m_nKind = kBeamRoundFlash;
  ApplyFlashRect(b);
  m_nBufferCount = 0;
  g_nImportPathState = 0;
  return b;
}

// Call it for i = 0 up to the last vertex, in order: vertex 0 seeds both corners, and the last one
// applies the path rectangle, which needs all points filled in by then.
void COrvaneDoc::AccumulateVertexBounds(COrvaneBeam* b, CPoint* pMin, CPoint* pMax, int i) {
  if (!b || !b->m_pVertices || !pMin || !pMax || i < 0 || i >= b->m_nVertices) return;
  if (b->m_aPoints.GetSize() < b->m_nVertices) b->m_aPoints.SetSize(b->m_nVertices);
  CPoint p(static_cast<int>(b->m_pVertices[i].m_dX / 1000.0), static_cast<int>(b->m_pVertices[i].m_dY / 1000.0));
  b->m_aPoints[i] = p;
  if (i == 0) *pMin = *pMax = p;
  pMin->x = std::min(pMin->x, p.x);
  pMin->y = std::min(pMin->y, p.y);
  pMax->x = std::max(pMax->x, p.x);
  pMax->y = std::max(pMax->y, p.y);
  if (i + 1 == b->m_nVertices) ApplyPathRect(b);
}

}  // namespace vorplex
