// Edit > Modify/Change: the selection replaced by copies with a new
// D-code, a new layer, or both.
#include <cstdio>
#include <string>

#include "document/orvanedoc.h"
#include "document/targetlayer.h"
#include "platform/format.h"
#include "platform/ui/uihost.h"
#include "platform/ui/waitcursor.h"
#include "view/orvaneview.h"

namespace vorplex {

namespace {
ModifyDialog* g_pModify = nullptr;

// Translates the two polygon names of the dialog into the names the aperture table is searched
// with. Null means no translation, and the caller then uses the shape text as it stands.
const char* MappedShape(const std::string& shape) {
  if (shape == "Polygon") return "Poex";
  if (shape == "Polygon Void") return "Poin";
  return nullptr;
}
}  // namespace

ModifyDialog* GetModifyDialog() { return g_pModify; }
void SetModifyDialog(ModifyDialog* pDialog) { g_pModify = pDialog; }

// D-codes and aperture slots differ by 10, so "D25 ..." gives D-code 25 and slot 15. Results start
// from 0, and an aperture text that does not parse, or lies outside 10 to 1000, counts as no
// D-code change.
std::string ApplyModifyChoice(COrvaneDoc& doc, ModifyChoice& c) {
  c.m_nNewDcode = 0;
  if (c.m_bUseDcode) {
    int d = 0;
    if (std::sscanf(c.m_strAperture.c_str(), "D%d", &d) == 1 && d >= 10 && d <= 1000) {
      c.m_nNewDcode = d;
      doc.m_nCurrentAperture = d - 10;
    }
  } else if (!c.m_strSize.empty()) {
    double x = 0.0, y = 0.0;
    char sep = 0;
    // All three parts must be read: "50x30" gives 50 and 30 with any single character between
    // them, while "50" alone adds no aperture.
    if (std::sscanf(c.m_strSize.c_str(), "%lf%c%lf", &x, &sep, &y) == 3) {
      const char* mapped = MappedShape(c.m_strShape);
      const int slot = doc.FindOrAddAperture(true, 0, mapped ? std::string(mapped) : c.m_strShape, x, y, 0);
      if (slot >= 0) {
        c.m_nNewDcode = slot + 10;
        doc.m_nCurrentAperture = slot;
      }
    }
  }
  c.m_nNewLayer = TargetLayerOf(c.m_strLayer);
  // -1 asks for a new layer. It is made before the test below, which then sees the real layer
  // number.
  if (c.m_nNewLayer == -1) c.m_nNewLayer = MakeTargetLayer(doc);
  if (c.m_nNewDcode == 0 && c.m_nNewLayer == 0)
    return "No New Modifications have been Made,\nthus Nothing will be done!";
  return std::string();
}

void COrvaneView::ModifyObjects(BeamList& list) {
  if (!m_pDocument) return;
  ModifyChoice c;
  ModifyDialog* dlg = GetModifyDialog();
  if (!dlg || !dlg->Run(*m_pDocument, c)) {
    // Nothing has been retired yet, so a cancel only has to draw the selection normally again.
    RedrawObjectList(list, kRedrawNormal);
    return;
  }
  ModifyObjectsWith(list, c);
}

void COrvaneView::ModifyObjectsWith(BeamList& list, const ModifyChoice& c) {
  if (!m_pDocument) return;
  COrvaneDoc& doc = *m_pDocument;
  BeginEdit(list, true);
  BeamList made;
  {
    ui::WaitCursor wait;
    const int slot = c.m_nNewDcode - 10;
    // D-code 0 (keep) would give slot -10, so the slot is checked before it indexes the aperture
    // arrays.
    const bool dcode = c.m_nNewDcode != 0 && slot >= 0 && slot < kApertureSlots;
    for (COrvaneBeam* src : list) {
      // BeginEdit has already retired the sources. The changes go to an in-place copy, which
      // leaves each source as it was for Undo.
      COrvaneBeam* p = AddCopy(src, 0.0, 0.0, &made, true);
      if (dcode) {
        p->m_nDcode = c.m_nNewDcode;
        const ApertureSize& size = doc.m_pApertureSize[static_cast<size_t>(slot)];
        doc.ApplyApertureShape(p, doc.m_astrApertureShape[static_cast<size_t>(slot)], static_cast<int>(size.x),
                               static_cast<int>(size.y));
        if (p->m_nVertices > 0) {
          p->m_dX = 0.0;
          p->m_dY = 0.0;
        }
      }
      if (c.m_nNewLayer != 0) p->m_nLayer = c.m_nNewLayer;
  }
  }
  RedrawObjectList(made, kRedrawNormal);
}

}  // namespace vorplex
