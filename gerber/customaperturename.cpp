// The special aperture names and the table of their shape codes.
#include "gerber/customaperturename.h"

#include <cmath>

#include "platform/format.h"

namespace vorplex {

namespace {

// Turns the parameters of a special aperture into a name and back, and finds shapes in one fixed
// table by code, choice or name. The lookups compare exactly, case included, and return pointers
// into that static table, so callers must not free them.
constexpr SpecialApertureShape kShapes[] = {
    {"DI", 1, "Diamond"},    {"OB", 3, "Oblong"}, {"OC", 4, "Octagon"}, {"RR", 8, "RoundRect"},
    {"RE", 9, "Rect"},       {"SQ", 10, "Square"}, {"TA", 11, "Target"}, {"TH", 12, "Thermal"},
};

// Cuts the fraction off toward zero: 12.9 gives 12 and -12.9 gives -12. Larger values are clamped
// to 2e9 either way and NaN or infinity gives 0, because converting a double that does not fit a
// long is undefined.
long TruncToLong(double v) {
  if (!std::isfinite(v)) return 0;
  if (v > 2e9) return 2000000000L;
  if (v < -2e9) return -2000000000L;
  return static_cast<long>(v);
}

}  // namespace

const SpecialApertureShape* SpecialShapeByCode(const std::string& code) {
  for (const SpecialApertureShape& s : kShapes)
    if (code == s.m_pszCode) return &s;
  return nullptr;
}

const SpecialApertureShape* SpecialShapeByChoice(int nChoice) {
  for (const SpecialApertureShape& s : kShapes)
    if (nChoice == s.m_nChoice) return &s;
  return nullptr;
}

const SpecialApertureShape* SpecialShapeByName(const std::string& shape) {
  for (const SpecialApertureShape& s : kShapes)
    if (shape == s.m_pszShape) return &s;
  return nullptr;
}

std::string FormatSpecialApertureName(const SpecialApertureName& name) {
  return StrFormat("CM_%2s_%d_%ld_%ld_%ld_%ld", name.m_strCode.c_str(), name.m_nRotation,
                   static_cast<long>(name.m_nCount), name.m_nWidth, TruncToLong(name.m_dX), TruncToLong(name.m_dY));
}

// The result is filled only after all six items were read, so on false it keeps its old values.
bool ParseSpecialApertureName(const std::string& text, SpecialApertureName& out) {
  char code[3] = {0, 0, 0};
  int rotation = 0, count = 0;
  long width = 0;
  double x = 0.0, y = 0.0;
  if (StrScan(text.c_str(), "CM_%2s_%d_%d_%ld_%lf_%lf", code, &rotation, &count, &width, &x, &y) != 6) return false;
  out.m_strCode = code;
  out.m_nRotation = rotation;
  out.m_nCount = count;
  out.m_nWidth = width;
  out.m_dX = x;
  out.m_dY = y;
  return true;
}

}  // namespace vorplex
