// The entity dispatcher and the converters of lines, arcs and the INSERTs
// of blocks that stand for apertures.
#include <cmath>
#include <string_view>

#include "cadexchange/dxfimport.h"
#include "document/orvanedoc.h"
#include "gerber/reader/numformat.h"
#include "platform/complaint.h"

namespace vorplex {

namespace {
// Routes each entity to its converter and holds the converters for lines, arcs and aperture
// blocks. A converter picks an aperture, fills the shared m_pImportBuffer, sets m_nBufferCount,
// clamps the points and commits them to the document, in that order. The buffer, the current
// aperture and the current width live in the document, so only one entity can be under
// construction at a time. A converter that gets no aperture makes no object.
constexpr const char* kUnsupported = "Unsupported Entity Skipped";  // of an unnamed block
constexpr int kArcBuffer = 16000;
// Micro-inch have six decimals of an inch.
constexpr int kMicroInchDecimals = 6;
}  // namespace

// Works on the first m_nBufferCount vertices, so the count must be set before the call; the
// capacity test keeps a larger count inside the buffer.
void DxfImporter::ClampImportBuffer() {
  for (int i = 0; i < m_doc.m_nBufferCount && i < m_doc.m_pImportBuffer.Capacity(); ++i) {
    ImportVertex& v = m_doc.m_pImportBuffer[i];
    v.m_dX = ClampToObjectSpace(v.m_dX, kMicroInchDecimals);
    v.m_dY = ClampToObjectSpace(v.m_dY, kMicroInchDecimals);
  }
}

const char* DxfImporter::UnsupportedName(int nType) {
  switch (nType) {
    case kViewport: return "VIEWPORT";
    case kSpline: return "SPLINE";
    case kRegion: return "REGION";
    case k3dSolid: return "3DSOLID";
    case kBody: return "BODY";
    case kRay: return "RAY";
    case kXline: return "XLINE";
    case kMline: return "MLINE";
    case kImage: return "IMAGE";
    case kTolerance: return "TOLERANCE";
    case kShape: return "SHAPE";
    default: return "";
  }
}

// Returns an index from 1 upwards, or 0 for a layer that is not known.
int DxfImporter::FindDxfLayerIndex(const DwgHandle* pHandle) const {
  const DwgHandle h = HandleValue(pHandle);
  // (0,0) is no layer: it never matches a layer the drawing does not name.
  if (h.low == 0 && h.high == 0) return 0;
  // Names and handles are parallel arrays; the shorter one sets the last index at which both have
  // an entry.
  const int last = std::min<int>(static_cast<int>(m_aDxfLayerNames.size()) - 1,
                                 static_cast<int>(m_aDxfLayerHandles.size()) - 1);
  for (int i = 1; i <= last; ++i)
    if (SameHandle(m_aDxfLayerHandles[static_cast<size_t>(i)], h)) return i;
  return 0;
}

// Grows the buffer when needed but does not shrink or clear it. Old vertices may remain, which is
// why the converters assign a fresh ImportVertex before filling one in.
void DxfImporter::PrepareImportBuffer(int n) {
  if (!m_doc.m_pImportBuffer || m_doc.m_pImportBuffer.Capacity() < n) m_doc.m_pImportBuffer.Allocate(n);
  m_doc.m_nBufferCount = 0;
}

bool DxfImporter::TakeLineAperture() { return TakeImportAperture("Round", m_doc.m_dDefLine, m_doc.m_dDefLine); }

// Makes the aperture and its width current for the next commit, or counts the failure and leaves
// both unchanged.
bool DxfImporter::TakeImportAperture(const char* shape, double dX, double dY) {
  const int slot = m_doc.FindOrAddAperture(true, 0, shape, dX, dY, 0);
  if (slot < 0 || slot >= kApertureSlots) {
    ++m_nApertureFullSkips;
    return false;
  }
  m_doc.m_nImportAperture = slot;
  // Sizes are ten times finer than widths, so a size of 50 gives width 5. "Poex" marks a filled
  // outline and takes width 0.
  m_doc.m_nImportWidth =
      std::string_view(shape) == "Poex" ? 0 : static_cast<int>(m_doc.m_pApertureSize[static_cast<size_t>(slot)].x) / 10;
  return true;
}

bool DxfImporter::TakeClosedAperture(bool bFill) {
  return bFill ? TakeImportAperture("Poex", 0.0, 0.0) : TakeLineAperture();
}

void DxfImporter::ImportDxfEntity(const DxfEntityRecord& rec) {
  switch (rec.type) {
    case kLine: ImportDxfLine(rec); return;
    case kArc: ImportDxfArc(rec); return;
    case kSolid:
    case k3dFace: ImportDxfSolid(rec, 0); return;
    case kTrace: ImportDxfSolid(rec, 1); return;
    case kPoint: ImportDxfPoint(rec); return;
    case kCircle: ImportDxfCircle(rec); return;
    case kPolyline:
      // Bit 1 of the polyline flags marks a closed polyline.
      if (rec.polyline.flags & 1) ImportDxfClosedPolyline(rec);
      else ImportDxfOpenPolyline(rec);
      return;
    case kLwPolyline:
      if (rec.lwpolyline.flags & 1) ImportDxfClosedLwPolyline(rec);
      else ImportDxfOpenLwPolyline(rec);
      return;
    case kEllipse: ImportDxfEllipse(rec); return;
    case kText: ImportDxfText(rec, 1); return;
    case kMtext: ImportDxfText(rec, 5); return;
    case kLeader: ImportDxfLeader(rec); return;
    case kDimension: ImportDxfDimension(rec); return;
    case kInsert: {
      // An INSERT of an aperture block ends here even when its slot was unusable, so it is not
      // exploded as an ordinary block.
      if (FlashDxfApertureBlock(rec) >= 0) return;
      const int layer = FindDxfLayerIndex(rec.layer);
      const int r = FindDxfBlockIndex(rec.insert.block);
      // A block missing from the table places no objects, yet the INSERT's attributes are still
      // imported.
      if (r >= 0) ExplodeDxfInsert(rec, r, layer);
      if (rec.insert.attribsFollow != 0) ImportDxfAttributes(rec);
      return;
    }
    // An attribute definition is only a pattern for the attributes of INSERTs, so it is passed
    // over without a complaint.
    case kAttdef: return;
    case kHatch: ImportDxfHatch(rec); return;
    default:
      m_doc.m_strImportErrorLog += UnsupportedName(rec.type);
      AppendBlockComplaint(m_doc.m_strImportErrorLog, "", kUnsupported, 1);
      return;
  }
}

void DxfImporter::ImportDxfLine(const DxfEntityRecord& rec) {
  if (!TakeLineAperture()) return;
  PrepareImportBuffer(5);
  ImportVertex& a = m_doc.m_pImportBuffer[0];
  ImportVertex& b = m_doc.m_pImportBuffer[1];
  a = ImportVertex();
  b = ImportVertex();
  a.m_dX = rec.line.start[0] * m_dDxfScale;
  a.m_dY = rec.line.start[1] * m_dDxfScale;
  b.m_dX = rec.line.end[0] * m_dDxfScale;
  b.m_dY = rec.line.end[1] * m_dDxfScale;
  // Must come before ClampImportBuffer, which would otherwise find no vertices to clamp.
  m_doc.m_nBufferCount = 2;
  ClampImportBuffer();
  m_doc.CommitImportPolyline();
  m_doc.m_nBufferCount = 0;
}

void DxfImporter::ImportDxfArc(const DxfEntityRecord& rec) {
  const DPoint centre(rec.arc.centre[0] * m_dDxfScale, rec.arc.centre[1] * m_dDxfScale);
  const double radius = rec.arc.radius * m_dDxfScale;
  if (radius == 0.0) return;
  const double sweep = rec.arc.endAngle - rec.arc.startAngle;
  PolarPoint(centre.x, centre.y, rec.arc.startAngle, radius);
  DPoint start(g_dResultX, g_dResultY);
  DPoint end;
  // An end a whole number of turns from the start is a full circle,
  // however its end point rounds; equal angles are no arc at all.
  const bool fullTurn = sweep != 0.0 && std::fabs(std::remainder(sweep, 2.0 * kPi)) < 1e-9;
  if (fullTurn) {
    end = start;
  } else {
    PolarPoint(centre.x, centre.y, rec.arc.endAngle, radius);
    end = DPoint(g_dResultX, g_dResultY);
    // Coinciding ends without a full turn must stop here, since InterpolateArc is given equal
    // points for a complete circle.
    if (start.x == end.x && start.y == end.y) return;
  }
  // Taken only after the tests above, so an arc that yields nothing adds no aperture to the table.
  if (!TakeLineAperture()) return;
  PrepareImportBuffer(kArcBuffer);
  m_doc.InterpolateArc(start, end, centre, kArcCounterClockwise);
  ClampImportBuffer();
  m_doc.CommitImportPolyline();
  m_doc.m_nBufferCount = 0;
}

// Returns the index of the matching aperture block, or -1 when the INSERT is an ordinary one. A
// result of 0 or more means "handled", not "flashed": an unusable slot is counted as skipped and
// still returns its index.
int DxfImporter::FlashDxfApertureBlock(const DxfEntityRecord& rec) {
  const DwgHandle block = HandleValue(rec.insert.block);
  if (block.low == 0 && block.high == 0) return -1;
  for (size_t i = 0; i < m_aDxfApertureBlocks.size(); ++i) {
    if (!SameHandle(m_aDxfApertureBlocks[i], block)) continue;
    const int slot = i < m_aDxfApertureSlots.size() ? m_aDxfApertureSlots[i] : -1;
    if (slot < 0 || slot >= kApertureSlots) {
      ++m_nApertureFullSkips;
      return static_cast<int>(i);
    }
    PrepareImportBuffer(2);
    ImportVertex& v = m_doc.m_pImportBuffer[0];
    v = ImportVertex();
    v.m_dX = rec.insert.insertion[0] * m_dDxfScale;
    v.m_dY = rec.insert.insertion[1] * m_dDxfScale;
    m_doc.m_nImportAperture = slot;
    m_doc.m_nImportWidth = static_cast<int>(m_doc.m_pApertureSize[static_cast<size_t>(slot)].x) / 10;
    m_doc.m_nBufferCount = 1;
    ClampImportBuffer();
    m_doc.CommitImportFlash();
    m_doc.m_nBufferCount = 0;
    return static_cast<int>(i);
  }
  return -1;
}

}  // namespace vorplex
