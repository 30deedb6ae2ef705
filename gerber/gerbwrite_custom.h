// The primitives of a custom aperture definition as the Gerber writers
// see them: the text after the definition's first '*', cut at every
// further '*'.  A primitive without a closing '*' is not one.
#pragma once

#include <string>
#include <vector>

namespace vorplex {

struct WrittenPrimitive {
  std::string m_strText;                // the primitive without its '*'
  char m_cCode = 0;                     // its first character
  std::vector<std::string> m_astrFields;  // comma-separated fields
};

std::vector<WrittenPrimitive> SplitCustomPrimitives(const std::string& strDefinition);

// Field k as a number; false when it is missing or does not read.
bool ReadPrimitiveField(const WrittenPrimitive& p, size_t k, double* pValue);

}  // namespace vorplex
