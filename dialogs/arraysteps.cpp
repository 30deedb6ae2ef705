/*
 * Turns the typed distances or gaps into steps between images, refuses unusable ones, and stores
 * the accepted steps in the same settings object as text and as integers.
 */
#include "dialogs/arraysteps.h"

#include <cstdlib>

#include "platform/format.h"

namespace vorplex {

std::string ApplyArraySteps(ArraySettings& s) {
  double a = 0.0, b = 0.0;
  if (s.m_nSpacing == 1) {
    a = std::atof(s.m_strColGap.c_str()) + s.m_dImageX;
    b = std::atof(s.m_strRowGap.c_str()) + s.m_dImageY;
  } else {
    a = std::atof(s.m_strColDistance.c_str());
    b = std::atof(s.m_strRowDistance.c_str());
  }
  // atof gives 0 for text without a number, so such text is refused like a typed zero. A single
  // column needs no step.
  if (s.m_nColumns >= 2 && a == 0.0) return "The value for Column Distance is Invalid!";
  if (s.m_nRows >= 2 && b == 0.0) return "The value for Row Distance is Invalid!";
  if (s.m_nColumns == 1 && s.m_nRows == 1) return "Nothing to Do!\n\nEither Row or Column count must be greater than 1.";
  // Converted after the gap and image size are added, since both are in document units: 50.8 mm
  // becomes 2 inches, then 2000000.
  if (s.m_bMetric) {
    a /= 25.4;
    b /= 25.4;
  }
  s.m_strStepRepeat = StrFormat("%d,%d,%lf,%lf", s.m_nColumns, s.m_nRows, a, b);
  s.m_nColStep = static_cast<int>(a * 1000000.0);
  s.m_nRowStep = static_cast<int>(b * 1000000.0);
  return std::string();
}

}  // namespace vorplex
