// The aperture table: defining slots with the import remap, finding or
// adding apertures, and giving objects an aperture's shape.
#include <algorithm>

#include "document/orvanedoc.h"
#include "platform/format.h"

namespace vorplex {

namespace {
// Keeps a table of aperture shapes, definitions and sizes by slot, the slot being the D-code minus
// 10, and carries its changes into the objects. Table sizes count ten-thousandths of an inch;
// object sizes are ten times coarser. A single definition goes through SetAperture, which may move
// it to another slot and note that in m_anApertureRemap; FindOrAddAperture searches first, then
// defines through it. Whole table rows are written directly. A new D-code and a changed row both
// reach the objects through ApplyApertureShape.
int Trunc(double v) { return static_cast<int>(v); }

// The flash kind of a shape name; -1 leaves the kind as it is.
int FlashKindOf(const std::string& s) {
  if (s == "Round") return kBeamRoundFlash;
  if (s == "Square" || s == "Rect") return kBeamRectFlash;
  if (s == "Oblong") return kBeamOblong;
  if (s == "Donut") return kBeamDonut;
  if (s == "Thermal") return kBeamThermal;
  if (s == "Target") return kBeamTarget;
  if (s == "Octagon") return kBeamOctagon;
  if (s == "RoundRect") return kBeamRoundRect;
  if (s == "Diamond") return kBeamDiamond;
  if (s == "Custom") return kBeamCustom;
  return -1;
}
}  // namespace

// Evens out the size first, then picks the slot, then writes. If nSlot already holds a different
// aperture, that one stays and the new one goes elsewhere.
void COrvaneDoc::SetAperture(int nSlot, const std::string& strShape, int nX, int nY, const std::string& strDefIn) {
  if (nSlot < 0 || nSlot > 989) return;
  std::string strDef = strDefIn;
  if (nX < 0) nX = 0;
  if (nY < 0) nY = 0;
  if (strShape == "Donut" && (nY == nX || nY == 0)) {
    // A donut without a hole is a round aperture.
    SetAperture(nSlot, "Round", nX, nX, strDef);
    return;
  }
  if (strShape == "Thermal" && (nY == nX || nY == 0)) {
    nY = Trunc(nX * 0.75);
  } else if ((nX == 0 || nY == 0) && (strShape == "Oblong" || strShape == "Square" || strShape == "Rect")) {
    // A single missing side takes the other one's value: 500 by 0 becomes 500 by 500.
    nX = nY = std::max(nX, nY);
  }

  // A one-shot request: the first definition after it clears the map, and later ones add to it. An
  // entry of -1 means the slot was not moved.
  if (g_bResetApertureRemap == 1) {
    m_anApertureRemap.fill(-1);
    g_bResetApertureRemap = 0;
  }

  int slot = nSlot;
  const std::string& cur = m_astrApertureShape[nSlot];
  if (!cur.empty() && cur != "Undefined") {
    bool inPlace = false;
    // A custom aperture is compared by its definition, since its stored size is measured from the
    // outline and not taken from nX and nY.
    if (strShape == "Custom")
      inPlace = strDef == m_astrApertureDefinition[nSlot];
    else
      inPlace = strShape == cur && nX == Trunc(m_pApertureSize[nSlot].x) && nY == Trunc(m_pApertureSize[nSlot].y);
    if (!inPlace) {
      int found = -1;
      // Only D10..D999 are offered: a full table finds nothing.
      if (strShape != "Custom") {
        // An identical aperture anywhere in the used range is shared instead of being stored
        // twice; the lowest slot wins.
        for (int i = 0; i < kUsedApertureSlots; ++i) {
          if (m_astrApertureShape[i] == strShape && Trunc(m_pApertureSize[i].x) == nX &&
              Trunc(m_pApertureSize[i].y) == nY) {
            found = i;
            break;
          }
        }
      } else {
        size_t star = strDef.find('*');
        std::string name, records;
        if (star != std::string::npos && star > 0) {
          name = strDef.substr(0, star);
          records = strDef.substr(star + 1);
        }
        while (FindLibraryApertureByName(name + "*") >= 0) name += "~";
        strDef = name + "*" + records;
      }
      if (found < 0) {
        for (int i = 0; i < kUsedApertureSlots; ++i) {
          if (m_astrApertureShape[i].empty()) {
            found = i;
            break;
          }
        }
      }
      // With no slot left the definition is dropped, and neither the table nor this slot's remap
      // entry changes.
      if (found < 0) return;
      m_anApertureRemap[nSlot] = found;
      slot = found;
    }
  }

  m_astrApertureShape[slot] = strShape;
  m_astrApertureDefinition[slot] = strDef;
  if (strShape != "Custom") {
    m_pApertureSize[slot].x = nX;
    m_pApertureSize[slot].y = nY;
    return;
  }
  size_t star = strDef.find('*');
  if (star != std::string::npos && star >= 1 && FindLibraryApertureByName(strDef) < 0) {
    m_astrCustomLibrary.push_back(strDef);
    CRect box = BuildCustomApertureRegion(strDef, slot);
    // The box is in object units, hence the factor: an outline 50 wide is stored as 500.
    m_pApertureSize[slot].x = box.Width() * 10.0;
    m_pApertureSize[slot].y = box.Height() * 10.0;
  }
}

// Returns a slot index, or -1 when nothing matches and no slot is free. nTol is in table units:
// with 5, a stored 500 matches 495 to 505 on either side.
int COrvaneDoc::FindOrAddAperture(bool bSearch, int nFromSlot, const std::string& strShape, double dX, double dY,
                                  int nTol) {
  const double f = m_nUnits == 1 ? 393.7 : 10000.0;
  // The 0.1 makes up for products that fall just short before truncation: 1.27 mm times 393.7 is
  // 499.999, which would otherwise give 499 and not 500.
  int x = Trunc(dX * f + 0.1);
  int y = Trunc(dY * f + 0.1);
  if (nFromSlot < 0) nFromSlot = 0;
  if (bSearch) {
    for (int i = nFromSlot; i < kUsedApertureSlots; ++i) {
      if (m_astrApertureShape[i] != strShape) continue;
      int sx = Trunc(m_pApertureSize[i].x), sy = Trunc(m_pApertureSize[i].y);
      if (sx - nTol <= x && x <= sx + nTol && sy - nTol <= y && y <= sy + nTol) return i;
    }
  }
  int n = NextFreeDcode(nFromSlot);
  if (n < nFromSlot || n < 0) return -1;
  // Slot n is empty, so SetAperture writes right there and cannot move the definition away from
  // the index returned below.
  SetAperture(n, strShape, x, y, "");
  return n;
}

// The result is a slot index, not a D-code. Only an empty shape name counts as free here;
// "Undefined" is passed over, though SetAperture overwrites it in place.
int COrvaneDoc::NextFreeDcode(int nFromSlot) const {
  for (int i = std::max(nFromSlot, 0); i < kUsedApertureSlots; ++i)
    if (m_astrApertureShape[i].empty()) return i;
  return -1;
}

void COrvaneDoc::ApplyApertureShape(COrvaneBeam* pBeam, const std::string& strShape, int nX, int nY) {
  if (!pBeam) return;
  // From table units to object units, dropping the remainder: 505 becomes 50.
  nX /= 10;
  nY /= 10;
  // More than one vertex means a path or an outline, where the aperture sets kind and width;
  // anything else is a flash, resized about its centre.
  if (pBeam->m_nVertices > 1) {
    int oldWidth = pBeam->m_nWidth;
    if (strShape == "Poex") {
      pBeam->m_nKind = kBeamPolygon;
      pBeam->m_nWidth = 1;
    } else if (strShape == "Poin") {
      pBeam->m_nKind = kBeamVoid;
      pBeam->m_nWidth = 1;
    } else if (strShape == "Square" || strShape == "Rect") {
      pBeam->m_nKind = kBeamRectPath;
      pBeam->m_nWidth = nX;
    } else {
      pBeam->m_nKind = kBeamRoundPath;
      pBeam->m_nWidth = nX;
    }
    // Half the width change goes to each side: from 10 to 30 the rectangle grows by 10 all round,
    // and a narrower width shrinks it.
    int grow = (pBeam->m_nWidth - oldWidth) / 2;
    pBeam->m_rect.InflateRect(grow, grow);
    BeamList::NoteChanged(pBeam);
    return;
  }
  // An inner size below 10 table units has just been divided down to 0.
  if (nY == 0 && (strShape == "Donut" || strShape == "Thermal")) nY = 2;
  const CRect& r = pBeam->m_rect;
  pBeam->m_rect = COrvaneBeam::RectFromCenter((r.left + r.right) / 2, (r.top + r.bottom) / 2, nX, nY);
  BeamList::NoteChanged(pBeam);
  // The new size applies even when the shape name has no flash kind.
  int kind = FlashKindOf(strShape);
  if (kind >= 0) pBeam->m_nKind = kind;
}

void COrvaneDoc::SetBeamDcode(COrvaneBeam* pBeam, int nDcode) {
  // An unchanged D-code ends here, so setting it again does not reapply the aperture's shape.
  if (!pBeam || pBeam->m_nDcode == nDcode) return;
  pBeam->m_nDcode = nDcode;
  int slot = nDcode - 10;
  if (slot < 0 || slot >= kApertureSlots) return;  // no aperture to take the shape from
  ApplyApertureShape(pBeam, m_astrApertureShape[slot], Trunc(m_pApertureSize[slot].x),
                     Trunc(m_pApertureSize[slot].y));
}

}  // namespace vorplex

namespace vorplex {

namespace {
// Indexed by m_nChoice, so the order matters: the clearing test below relies on 7 being "Round",
// and 13 lies just past the end.
const char* const kChoiceNames[] = {"Custom", "Diamond", "Donut",     "Oblong", "Octagon", "Poex",   "Poin",
                                    "Round",  "RoundRect", "Rect",    "Square", "Target",  "Thermal"};
}  // namespace

void COrvaneDoc::ApplyApertureTableRows(const std::vector<ApertureTableRow>& rows, int nAptUnit, int nCurrentSlot) {
  // New shape and size per changed slot; the objects are visited once.
  struct Change {
    bool changed = false;
    std::string shape;
    int x = 0, y = 0;
  };
  std::vector<Change> changes(kApertureSlots);
  const int n = std::min(static_cast<int>(rows.size()), kUsedApertureSlots);
  for (int slot = 0; slot < n; ++slot) {
    const ApertureTableRow& row = rows[static_cast<size_t>(slot)];
    if (!row.m_strSize.empty() && row.m_nChoice != 13) {
      std::string name = row.m_nChoice >= 0 && row.m_nChoice <= 12 ? kChoiceNames[row.m_nChoice] : "Round";
      double x = 0.0, y = 0.0;
      int got = StrScan(row.m_strSize.c_str(), "%lf:%lf", &x, &y);
      if (got < 1) continue;  // no number at all: the row is left as it was
      if (got == 1) y = x;
      // Factors to table units: 2.54 mm gives 1000, and otherwise a typed 50 gives 500 with
      // nAptUnit 1, or 0.05 gives 500 without it.
      const double f = m_nUnits == 1 ? 1.0 / 0.00254 : (nAptUnit == 1 ? 10.0 : 10000.0);
      x *= f;
      y *= f;
      if (name == "Round" || name == "Square" || name == "Target") y = x;
      // The larger number goes first, so the order typed for these two shapes does not matter.
      if ((name == "Donut" || name == "Thermal") && y > x) std::swap(x, y);
      // Compared before the table is overwritten below; afterwards the old values would be gone
      // and no object would be updated.
      if (name != m_astrApertureShape[static_cast<size_t>(slot)] || x != m_pApertureSize[slot].x ||
          y != m_pApertureSize[slot].y) {
        changes[static_cast<size_t>(slot)] = Change{true, name, Trunc(x), Trunc(y)};
      }
      m_astrApertureShape[static_cast<size_t>(slot)] = name;
      m_pApertureSize[slot].x = x;
      m_pApertureSize[slot].y = y;
    } else if (row.m_strSize.empty() && row.m_nChoice == 7) {
      m_astrApertureShape[static_cast<size_t>(slot)].clear();
      m_astrApertureDefinition[static_cast<size_t>(slot)].clear();
      m_pApertureSize[slot] = ApertureSize();
    }
  }
  for (COrvaneBeam* b : m_listBeams) {
    int slot = b->m_nDcode - 10;
    if (slot < 0 || slot >= kUsedApertureSlots || !changes[static_cast<size_t>(slot)].changed) continue;
    const Change& c = changes[static_cast<size_t>(slot)];
    ApplyApertureShape(b, c.shape, c.x, c.y);
  }
  if (nCurrentSlot >= 0 && nCurrentSlot < n && !rows[static_cast<size_t>(nCurrentSlot)].m_strSize.empty() &&
      rows[static_cast<size_t>(nCurrentSlot)].m_nChoice != 13)
    m_nCurrentAperture = nCurrentSlot;
  // Comes after the loop because the objects' rectangles have just changed, and before the views
  // are updated.
  RecalcExtents();
  SetModifiedFlag();
  if (DocumentFrame* f = GetDocumentFrame()) f->UpdateAllViews(this);
}

}  // namespace vorplex
