// The drill layer tools of COrvaneDoc: flashes to drill hits, the PTH drill
// template built from the outer copper layers and its command, and the
// plated-tool filter.
#include <array>
#include <cstdlib>
#include <vector>

#include "document/orvanedoc.h"
#include "nc/ncobjects.h"
#include "nc/tooltext.h"
#include "platform/ui/uihost.h"

namespace vorplex {

namespace {

constexpr const char* kConvertError = "An error occurred while converting Flashes to Drill.";
constexpr const char* kNoTemplateLayer = "Unable to create a Drill Template Layer.";
constexpr const char* kNoOuterLayers =
    "The Top and/or Bottom route Layers have not yet been defined.\n\nPlease define these Layer types before "
    "proceeding.";
constexpr const char* kDrillLayerExists = "Currently a Drill layer has already been defined.\n\nDo you wish to proceed?";
constexpr const char* kTemplateName = "DrillTemplate";
constexpr int kMapSize = 1001;  // old D-code -> new D-code
constexpr int kFirstToolAperture = 490;  // D500

// A pad counts as round or square when its sides differ by under 2 mils.
bool IsRoundOrSquarePad(const COrvaneBeam* b) {
  return std::abs(b->m_rect.Width() - b->m_rect.Height()) < 2;
}

}  // namespace

// Works on the list in place and decides once per old D-code: the first flash of an aperture finds
// or makes the tool D-code, and the map hands it to the later ones. Objects with vertices or with
// an NC code already are passed over, so a second run leaves earlier hits alone.
void COrvaneDoc::FlashesToDrill(BeamList& list) {
  std::vector<int> map(kMapSize, 0);
  for (COrvaneBeam* b : list) {
    if (b->m_nVertices != 0 || b->m_nNcCode != NcNone) continue;
    const int old = b->m_nDcode;
    if (old < 0 || old >= kMapSize) continue;  // not an aperture D-code: nothing to map it by
    if (map[static_cast<size_t>(old)] == 0) {
      // D-codes count from 10, so D10 is slot 0 and D500 is slot 490. A D-code outside the used
      // slots is taken as size 0.0.
      const int slot = old - 10;
      const double size = slot >= 0 && slot < kUsedApertureSlots ? m_pApertureSize[slot].x : 0.0;
      int entry = -1;
      // The size must match exactly; two apertures of one size therefore share the first tool that
      // has it.
      for (int i = 1; i < kDrillToolCount && entry < 0; ++i)
        if (m_pDrillTools[i].m_dSize == size) entry = m_pDrillTools[i].m_nDcode;
      if (entry < 0) {
        const double units = ToolLengthToUnits(size, m_nUnits);
        // FindOrAddAperture gives a slot, and adding 10 turns it into the D-code; a result below
        // 10 is caught by the check further down.
        entry = FindOrAddAperture(true, kFirstToolAperture, "Round", units, units, 0) + 10;
        const int tool = FindFreeTool();
        // With no free tool the flashes still become hits with the new D-code, but no tool is
        // bound to it here.
        if (tool != 0 && entry >= 10) {
          m_pDrillTools[tool].m_nDcode = entry;
          m_pDrillTools[tool].m_dSize = m_pApertureSize[entry - 10].x;
        }
      }
      map[static_cast<size_t>(old)] = entry;
    }
    const int dcode = map[static_cast<size_t>(old)];
    // Without a usable D-code the whole conversion ends; the flashes before this one stay
    // converted.
    if (dcode < 10) {
      ui::AfxMessageBox(kConvertError);
      return;
    }
    b->m_nDcode = dcode;
    b->m_nKind = kBeamRoundFlash;
    b->m_nNcCode = NcDrillHit;
  }
}

bool COrvaneDoc::BuildDrillTemplate() {
  std::vector<int> top, bottom;
  if (CollectLayersOfType("Top", &top) == 0 || CollectLayersOfType("Bottom", &bottom) == 0) return false;
  BeamList topPads, bottomPads;
  // Only the first layer found of each type is compared.
  FilterObjects(m_listBeams, topPads, top.front(), 0, 1, -1);
  FilterObjects(m_listBeams, bottomPads, bottom.front(), 0, 1, -1);
  std::vector<COrvaneBeam*> matched;
  for (COrvaneBeam* t : topPads) {
    if (!IsRoundOrSquarePad(t)) continue;
    for (COrvaneBeam* b : bottomPads) {
      if (IsRoundOrSquarePad(b) && RectCentersMatch(t->m_rect, b->m_rect, 5)) {
        // One matching bottom pad is enough; leaving the inner loop keeps a top pad from being
        // copied twice.
        matched.push_back(t);
        break;
      }
    }
  }
  const int layer = FindFreeLayer(1);
  if (layer == 0) {
    ui::AfxMessageBox(kNoTemplateLayer);
    return false;
  }
  const size_t k = static_cast<size_t>(layer);
  m_astrLayerName[k] = kTemplateName;
  m_astrLayerFile[k] = kTemplateName;
  m_anLayerHidden[k] = 0;
  m_astrLayerType[k] = "Drill Top";
  BeamList copies;
  // Copies are converted, not the pads, so the top layer keeps its flashes. The layer is set
  // before UpdateLayerExtents, which gets nothing but the beam to go by.
  for (COrvaneBeam* t : matched) {
    COrvaneBeam* c = NewBeam();
    CopyBeamWithOffset(t, c, 0.0, 0.0);
    c->m_nLayer = layer;
    UpdateLayerExtents(c);
    copies.AddTail(c);
  }
  FlashesToDrill(copies);
  return true;
}

void COrvaneDoc::OnBuildDrillLayerPth() {
  if (CollectLayersOfType("Top", nullptr) == 0 || CollectLayersOfType("Bottom", nullptr) == 0) {
    ui::AfxMessageBox(kNoOuterLayers);
    return;
  }
  if (CollectLayersOfType("Drill Top", nullptr) + CollectLayersOfType("Drill Int", nullptr) +
          CollectLayersOfType("Drill Bot", nullptr) >
      0) {
    if (ui::AfxMessageBox(kDrillLayerExists, ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDNO) return;
  }
  ui::Host().BeginWaitCursor();
  BuildDrillTemplate();
  ui::Host().EndWaitCursor();
  SetModifiedFlag();
  if (DocumentFrame* f = GetDocumentFrame()) f->UpdateAllViews(this);
}

// Holds the beams aside, empties the list and adds the kept ones back in their old order.
void COrvaneDoc::KeepPlatedDrills(BeamList& list) {
  std::vector<COrvaneBeam*> all;
  all.reserve(static_cast<size_t>(list.GetCount()));
  for (COrvaneBeam* b : list) all.push_back(b);
  list.RemoveAll();
  for (COrvaneBeam* b : all) {
    const int tool = FindToolForDcode(b->m_nDcode);
    // The range check comes first because a D-code without a tool must not index the tool table.
    if (tool >= 1 && tool < kDrillToolCount && m_pDrillTools[tool].m_bPlated != 0) list.AddTail(b);
  }
}

}  // namespace vorplex
