// Special apertures: a standard shape turned by whole degrees or with its
// own corner radius, rings or spokes, kept as a custom aperture whose name
// holds every parameter, so that the definition dialog can open it again.
//
// The name is "CM_", a two-letter shape code, then rotation (degrees),
// count (rings or spokes, 0 for shapes without), width, X size and Y size,
// each after "_".  Width and sizes are always ten-thousandths of an inch,
// whatever unit the name was made in.
#pragma once

#include <string>

namespace vorplex {

// One shape a special aperture can have: its code in the name, its index
// in the Apertures dialog's shape list and its aperture-table name.
struct SpecialApertureShape {
  const char* m_pszCode;   // "RE"
  int m_nChoice;           // 9
  const char* m_pszShape;  // "Rect"
};
// The eight shapes: DI, OB, OC, RR, RE, SQ, TA, TH.  Null when none fits.
const SpecialApertureShape* SpecialShapeByCode(const std::string& code);
const SpecialApertureShape* SpecialShapeByChoice(int nChoice);
const SpecialApertureShape* SpecialShapeByName(const std::string& shape);

struct SpecialApertureName {
  std::string m_strCode;
  int m_nRotation = 0;
  int m_nCount = 0;
  long m_nWidth = 0;
  double m_dX = 0.0;
  double m_dY = 0.0;
};

// "CM_%2s_%d_%ld_%ld_%ld_%ld"; X and Y are truncated toward zero.
std::string FormatSpecialApertureName(const SpecialApertureName& name);
// Reads "CM_%2s_%d_%d_%ld_%lf_%lf"; false unless all six items are read.
// The code is not checked against the table.
bool ParseSpecialApertureName(const std::string& text, SpecialApertureName& out);

}  // namespace vorplex
