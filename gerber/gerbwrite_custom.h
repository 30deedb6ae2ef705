// What the Gerber writers share of the apertures they define: the
// primitives of a custom aperture definition as they see them (the text
// after the definition's first '*', cut at every further '*'; a primitive
// without a closing '*' is not one), and the outline of an octagon.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "document/records.h"

namespace vorplex {

struct WrittenPrimitive {
  std::string m_strText;                // the primitive without its '*'
  char m_cCode = 0;                     // its first character
  std::vector<std::string> m_astrFields;  // comma-separated fields
};

std::vector<WrittenPrimitive> SplitCustomPrimitives(const std::string& strDefinition);

// Field k as a number; false when it is missing or does not read.
bool ReadPrimitiveField(const WrittenPrimitive& p, size_t k, double* pValue);

// The outline of an octagon aperture of half sizes hx and hy, nine points
// with the first repeated last: a regular octagon on the smaller half size
// (its corners 1.0824 times that from the centre, the first at a sixteenth
// of a turn), its quadrants pushed apart along the longer axis.
std::array<DPoint, 9> StretchedOctagonOutline(double hx, double hy);

}  // namespace vorplex
