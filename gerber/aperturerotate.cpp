// Turned apertures: a quarter turn swaps the sizes of a standard
// aperture, other angles make a special custom aperture of the turned
// shape, and custom definitions are turned (and scaled) record by record.
#include <cmath>

#include "document/orvanedoc.h"

namespace vorplex {

namespace {
bool IsTurnedBySpecialDefiner(const std::string& s) {
  return s == "Diamond" || s == "Oblong" || s == "Octagon" || s == "RoundRect" || s == "Rect" || s == "Square" ||
         s == "Target" || s == "Thermal";
}
}  // namespace

int COrvaneDoc::FindTransformedAperture(int nSlot, int nKnown, double dAngle, double dScale) {
  if (nSlot < 0 || nSlot >= kUsedApertureSlots) return -1;
  const std::string shape = m_astrApertureShape[static_cast<size_t>(nSlot)];
  const bool unscaled = NearlyEqual(dScale, 1.0, 0.0001);
  if (shape == "Poex" || shape == "Poin") return -1;
  if (unscaled && (shape == "Round" || shape == "Donut")) return -1;
  if (nKnown >= 0) return nKnown;
  // A free or undefined slot has no shape to turn.
  if (shape.empty() || shape == "Undefined") return -1;
  const double sizeX = m_pApertureSize[nSlot].x, sizeY = m_pApertureSize[nSlot].y;
  const double unit = m_nUnits == 1 ? 393.7 : 10000.0;

  if (shape == "Custom") {
    std::string res = TransformCustomDefinition(m_astrApertureDefinition[static_cast<size_t>(nSlot)], 1, dAngle);
    if (!unscaled) res = TransformCustomDefinition(res, 2, dScale);
    return StoreCustomDefinition(nSlot, res);
  }
  // fmod keeps the sign of the angle: 90.3 and -90.3 are quarter turns,
  // 89.7 is not.
  if (std::fabs(std::fmod(dAngle, 90.0)) < 0.5) {
    if (unscaled && (shape == "Thermal" || shape == "Target")) return -1;
    double x = sizeX, y = sizeY;
    const double a = std::fabs(dAngle);
    if (shape != "Thermal" && shape != "Donut" && (std::fabs(a - 90.0) < 0.5 || std::fabs(a - 270.0) < 0.5))
      std::swap(x, y);
    return FindOrAddAperture(true, 0, shape, x / unit * dScale, y / unit * dScale, 0);
  }
  if (IsTurnedBySpecialDefiner(shape)) {
    DefineSpecialAperture(nSlot, shape, static_cast<int>(dScale * sizeX), static_cast<int>(dScale * sizeY), dAngle,
                          0.0);
    return FindSlotByDefinition(m_strMacroText);
  }
  // Round shapes look the same at every angle: only the scale counts.
  return FindOrAddAperture(true, 0, shape, sizeX / unit * dScale, sizeY / unit * dScale, 0);
}

}  // namespace vorplex
