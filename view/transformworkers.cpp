// The workers of the Edit menu that change or duplicate a selection as a
// whole: Erase, Move, Copy, Copy Multiple, Mirror, Rotate and Scale.  Each
// retires the selection and makes the result of new objects, copies of
// the selected ones, so that one Undo puts everything back.
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "dialogs/editboxask.h"
#include "document/orvanedoc.h"
#include "platform/ui/uihost.h"
#include "platform/ui/waitcursor.h"
#include "view/functionregistry.h"
#include "view/functiontable.h"
#include "view/orvaneview.h"

namespace vorplex {

namespace {

// Per run of Mirror, Rotate or Scale: the slot each aperture became, so
// that every aperture is transformed at most once.
class ApertureMap {
 public:
  ApertureMap() { m_slots.fill(-1); }
  // The remembered slot of a D-code (-1 none or out of range).
  int Known(int nDcode) const { return In(nDcode) ? m_slots[static_cast<size_t>(nDcode - 10)] : -1; }
  // A slot from the document call: remembered and given to the copy; a
  // negative slot leaves the copy as it is.
  bool Apply(COrvaneBeam* p, int nSlot) {
    if (nSlot < 0) return false;
    if (In(p->m_nDcode)) m_slots[static_cast<size_t>(p->m_nDcode - 10)] = nSlot;
    p->m_nDcode = nSlot + 10;
    return true;
  }

 private:
  static bool In(int nDcode) { return nDcode >= 10 && nDcode < 10 + kApertureSlots; }
  std::array<int, kApertureSlots> m_slots{};
};

bool AskNumber(const char* pszPrompt, const char* pszPreset, double* pValue) {
  CEditBoxAsk dlg;
  dlg.m_strPrompt = pszPrompt;
  dlg.m_strValue = pszPreset;
  if (dlg.DoModal() != ui::IDOK) return false;
  *pValue = std::atof(dlg.m_strValue.c_str());
  return true;
}

}  // namespace

void COrvaneView::EraseObjects(BeamList& list) {
  if (!m_pDocument) return;
  BeginEdit(list, true);
}

void COrvaneView::MoveObjects(BeamList& list, int dx, int dy) {
  if (!m_pDocument) return;
  BeginEdit(list, true);
  BeamList made;
  {
    ui::WaitCursor wait;
    for (COrvaneBeam* p : list) AddCopy(p, dx, dy, &made, true);
  }
  RedrawObjectList(made, kRedrawNormal);
}

void COrvaneView::CopyObjects(BeamList& list, int dx, int dy) {
  if (!m_pDocument) return;
  BeginEdit(list, false);
  BeamList made;
  {
    ui::WaitCursor wait;
    for (COrvaneBeam* p : list) AddCopy(p, 0.0, 0.0, &made, true);
    for (COrvaneBeam* p : list) AddCopy(p, dx, dy, &made, false);
  }
  RedrawObjectList(made, kRedrawNormal);
}

void COrvaneView::CopyObjectsMultiple(BeamList& list, int nStep, int dx, int dy) {
  if (!m_pDocument) return;
  BeamList made;
  if (nStep == 1) {
    BeginEdit(list, false);
    ui::WaitCursor wait;
    for (COrvaneBeam* p : list) AddCopy(p, 0.0, 0.0, &made, true);
  }
  {
    ui::WaitCursor wait;
    // The later steps copy from m_CreatedList itself: these copies stay
    // out of it.
    std::vector<COrvaneBeam*> sources;
    for (COrvaneBeam* p : list) sources.push_back(p);
    for (COrvaneBeam* p : sources) AddCopy(p, dx, dy, &made, false);
  }
  RedrawObjectList(made, kRedrawNormal);
}

void COrvaneView::MirrorObjects(BeamList& list, double dBaseX, double dBaseY, double dEndX, double dEndY) {
  if (!m_pDocument) return;
  COrvaneDoc& doc = *m_pDocument;
  const double a[2] = {dBaseX * 1000.0, dBaseY * 1000.0};
  const double b[2] = {dEndX * 1000.0, dEndY * 1000.0};
  int mode = 0;
  double angle = 0.0;
  if (std::fabs(a[0] - b[0]) < 0.001) {
    mode = 1;
  } else if (std::fabs(a[1] - b[1]) < 0.001) {
    mode = 2;
    angle = 180.0;
  }
  if (mode == 0) {
    // Only vertical and horizontal lines mirror: nothing is changed and
    // the last step stays as it was.
    RedrawObjectList(list, kRedrawNormal);
    return;
  }
  const bool deleteOld = ui::AfxMessageBox("Do you Wish to Delete old Objects?", ui::MB_YESNO) == ui::IDYES;
  BeginEdit(list, deleteOld);
  BeamList made;
  {
    ui::WaitCursor wait;
    ApertureMap map;
    for (COrvaneBeam* src : list) {
      COrvaneBeam* p = AddCopy(src, 0.0, 0.0, &made, true);
      if (p->m_nVertices == 0 && p->m_nKind == kBeamCustom)
        map.Apply(p, doc.MirrorCustomAperture(p->m_nDcode - 10, map.Known(p->m_nDcode), static_cast<double>(mode)));
      doc.MirrorBeam(p, a, b);
      if (p->m_nGroup == kGroupHead)
        p->m_strAttr = doc.TransformAttributeString(std::string(p->m_strAttr.view()), 0.0, angle, true);
    }
    if (!deleteOld)
      for (COrvaneBeam* src : list) AddCopy(src, 0.0, 0.0, &made, false);
  }
  RedrawObjectList(made, kRedrawNormal);
}

void COrvaneView::RotateObjects(BeamList& list, double dCentreX, double dCentreY) {
  if (!m_pDocument) return;
  double angle = 0.0;
  if (!AskNumber("Enter Rotation Angle (Degrees):", "90.0", &angle)) {
    RedrawObjectList(list, kRedrawNormal);
    return;
  }
  if (angle >= 360.0) angle -= 360.0;
  RotateObjectsBy(list, dCentreX, dCentreY, angle);
}

void COrvaneView::RotateObjectsBy(BeamList& list, double dCentreX, double dCentreY, double dAngle) {
  if (!m_pDocument) return;
  COrvaneDoc& doc = *m_pDocument;
  // No turn, no edit: the last step stays undoable.
  if (dAngle == 0.0) {
    RedrawObjectList(list, kRedrawNormal);
    return;
  }
  const double centre[2] = {dCentreX * 1000.0, dCentreY * 1000.0};
  BeginEdit(list, true);
  BeamList made;
  {
    ui::WaitCursor wait;
    ApertureMap map;
    for (COrvaneBeam* src : list) {
      COrvaneBeam* p = AddCopy(src, 0.0, 0.0, &made, true);
      const int slot = doc.FindTransformedAperture(p->m_nDcode - 10, map.Known(p->m_nDcode), dAngle, 1.0);
      if (map.Apply(p, slot) && static_cast<size_t>(slot) < doc.m_astrApertureShape.size() &&
          doc.m_astrApertureShape[static_cast<size_t>(slot)] == "Custom")
        p->m_nKind = kBeamCustom;
      doc.RotateBeam(p, centre, dAngle);
      if (p->m_nGroup == kGroupHead)
        p->m_strAttr = doc.TransformAttributeString(std::string(p->m_strAttr.view()), 0.0, dAngle, false);
    }
  }
  RedrawObjectList(made, kRedrawNormal);
}

void COrvaneView::ScaleObjects(BeamList& list, double dCentreX, double dCentreY) {
  if (!m_pDocument) return;
  double value = 0.0;
  if (!AskNumber("Enter Scale Factor (%):", "100.0", &value)) {
    RedrawObjectList(list, kRedrawNormal);
    return;
  }
  const double factor = std::fabs(value) / 100.0;
  if (std::fabs(factor - 1.0) < 0.001 || factor < 0.001) {
    RedrawObjectList(list, kRedrawNormal);
    return;
  }
  const bool apertures = ui::AfxMessageBox("Do you Wish to Scale Apertures?", ui::MB_YESNO) == ui::IDYES;
  ScaleObjectsBy(list, dCentreX, dCentreY, factor, apertures);
}

void COrvaneView::ScaleObjectsBy(BeamList& list, double dCentreX, double dCentreY, double dFactor, bool bApertures) {
  if (!m_pDocument) return;
  COrvaneDoc& doc = *m_pDocument;
  if (std::fabs(dFactor - 1.0) < 0.001 || std::fabs(dFactor) < 0.001) {
    RedrawObjectList(list, kRedrawNormal);
    return;
  }
  const double centre[2] = {dCentreX * 1000.0, dCentreY * 1000.0};
  BeginEdit(list, true);
  BeamList made;
  {
    ui::WaitCursor wait;
    ApertureMap map;
    for (COrvaneBeam* src : list) {
      COrvaneBeam* p = AddCopy(src, 0.0, 0.0, &made, true);
      if (bApertures &&
          map.Apply(p, doc.ScaleAperture(p->m_nDcode - 10, map.Known(p->m_nDcode), dFactor, dFactor)) &&
          p->m_nVertices > 0) {
        p->m_dX = 0.0;
        p->m_dY = 0.0;
      }
      doc.ScaleBeam(p, centre, dFactor, 0.0, 0.0);
      if (p->m_nGroup == kGroupHead)
        p->m_strAttr = doc.TransformAttributeString(std::string(p->m_strAttr.view()), dFactor, 0.0, false);
    }
  }
  RedrawObjectList(made, kRedrawNormal);
}

void RegisterEditWorkers(FunctionRegistry& registry) {
  RegisterFunctionRows(registry, {
                                     {kFnErase, &COrvaneView::EraseObjects, nullptr},
                                     {2, &COrvaneView::ModifyObjects, nullptr},  // Edit > Modify/Change
                                     {3, &COrvaneView::ArrayObjects, nullptr},   // Edit > Array
                                 });
}

}  // namespace vorplex
