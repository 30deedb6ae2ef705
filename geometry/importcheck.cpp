// The check after an import: an implausibly large import is offered a
// scale-down, one outside the drawing square a new origin, a declined or
// empty one is deleted, and an accepted one is finished (step-and-repeat
// extents, pending aperture shapes, extents, layer types).
#include <algorithm>
#include <array>
#include <cmath>

#include "dialogs/editboxask.h"
#include "document/orvanedoc.h"
#include "platform/format.h"
#include "platform/ui/uihost.h"
#include "platform/ui/waitcursor.h"

namespace vorplex {

namespace {

constexpr double kMaxInches = 65.0;
constexpr int kSquare = 32500;  // the drawing square, mils
constexpr char kTooLarge[] =
    "Imported file(s) are too large!\n\nWidth:%.1lf in. (%.1lf mm.)\nHeight:%.1lf in. (%.1lf mm.)\nDo you wish to "
    "Scale down?";
constexpr char kOutOfRange[] = "Imported file(s), Origin is out of range!\n\nDo you wish to Adjust their origin?";

// The factor proposed for an import of the given larger side (inches).
const char* ProposedFactor(double dSide) {
  if (dSide > 6500.0) return "0.001";
  if (dSide > 3250.0) return "0.05";
  if (dSide > 650.0) return "0.01";
  if (dSide > 325.0) return "0.1";
  return "0.5";
}

}  // namespace

void COrvaneDoc::CheckImportExtents() {
  // The import: everything behind the mark, walked from the tail back to
  // the mark each time it is needed (the steps below change objects, never
  // the list).
  auto forEachImported = [this](auto&& fn) {
    for (POSITION pos = m_listBeams.GetTailPosition(); pos;) {
      COrvaneBeam* b = m_listBeams.GetPrev(pos);
      if (b == m_pImportMark) break;
      fn(b);
    }
  };
  CRect r(0, 0, 0, 0);
  forEachImported([&r](COrvaneBeam* b) { r = UnionRect(r, b->m_rect); });
  r.NormalizeRect();
  const double w = r.Width() * 0.001, h = r.Height() * 0.001;
  // A document that held objects before keeps its origin.
  const bool fixedOrigin = m_pImportMark != nullptr;

  bool accepted = false;
  if (w < 0.001 || h < 0.001) {
    accepted = false;
  } else if (w > kMaxInches || h > kMaxInches) {
    CEditBoxAsk ask(nullptr);
    ask.m_strPrompt = StrFormat(kTooLarge, w, w * 25.4, h, h * 25.4);
    ask.m_strValue = ProposedFactor(std::max(w, h));
    double f = 0.0;
    if (ask.DoModal() == ui::IDOK) {
      const char* end = nullptr;
      f = StrToDouble(ask.m_strValue.c_str(), &end);
      if (end == ask.m_strValue.c_str()) f = 0.0;  // no number at all
    }
    // Only a true reduction: 0 or less would collapse or mirror the import.
    if (std::isfinite(f) && f > 0.0 && f <= 1.0) {
      accepted = true;
      ui::WaitCursor wait;
      const double cx = r.Width() * f * 0.5 + r.left, cy = r.Height() * f * 0.5 + r.top;
      if (!fixedOrigin) {
        m_dOriginX += cx;
        m_dOriginY += cy;
      }
      std::array<int, kApertureSlots> remap;
      remap.fill(-1);
      const double corner[2] = {r.left * 1000.0, r.top * 1000.0};
      forEachImported([&](COrvaneBeam* b) {
        const int slot = b->m_nDcode - 10;
        if (slot >= 0 && slot < kApertureSlots) {
          const int k = ScaleAperture(slot, remap[static_cast<size_t>(slot)], f, f);
          if (k >= 0) {
            remap[static_cast<size_t>(slot)] = k;
            b->m_nDcode = k + 10;
          }
        }
        ScaleBeam(b, corner, f, cx * 1000.0, cy * 1000.0);
      });
    }
  } else if (r.left <= -kSquare || r.top <= -kSquare || r.right >= kSquare || r.bottom >= kSquare ||
             (m_bCenterLoad && !fixedOrigin)) {
    if (m_bCenterLoad || ui::AfxMessageBox(kOutOfRange, ui::MB_YESNO) == ui::IDYES) {
      accepted = true;
      ui::WaitCursor wait;
      const int dx = -(r.left + r.Width() / 2), dy = -(r.top + r.Height() / 2);
      if (!fixedOrigin) {
        m_dOriginX -= dx;
        m_dOriginY -= dy;
      }
      // The extents are worked out afresh below (RecalcExtents).
      forEachImported([&](COrvaneBeam* b) { OffsetBeam(b, dx * 1000.0, dy * 1000.0); });
    }
  } else {
    accepted = true;
  }

  if (!accepted) {
    ui::WaitCursor wait;
    BeamList declined;
    forEachImported([&declined](COrvaneBeam* b) { declined.AddTail(b); });
    DeleteBeamsFromList(declined);
    return;
  }
  for (size_t i = m_astrStepRepeatExtent.size(); i < m_astrStepRepeat.size(); ++i)
    UpdateStepRepeatRecord(static_cast<int>(i));
  ApplyPendingApertureShapes();
  RecalcExtents();
  DetectLayerTypes();
  if (DocumentFrame* frame = GetDocumentFrame()) frame->ShowLayersTab();
}

void COrvaneDoc::ApplyPendingApertureShapes() {
  for (POSITION pos = m_listBeams.GetHeadPosition(); pos;) {
    COrvaneBeam* b = m_listBeams.GetNext(pos);
    const bool path = b->m_nVertices > 0 && b->m_nWidth == 1 && b->m_nKind == kBeamRoundPath;
    const bool flash =
        b->m_nVertices == 0 && b->m_rect.Width() == 2 && b->m_rect.Height() == 2 && b->m_nKind == kBeamRoundFlash;
    if (!path && !flash) continue;
    const int slot = b->m_nDcode - 10;
    if (slot < 0 || slot >= kApertureSlots) continue;
    const std::string& shape = m_astrApertureShape[static_cast<size_t>(slot)];
    // A free slot has no shape to give.
    if (shape.empty() || shape == "Undefined") continue;
    ApplyApertureShape(b, shape, static_cast<int>(m_pApertureSize[slot].x), static_cast<int>(m_pApertureSize[slot].y));
  }
}

}  // namespace vorplex
