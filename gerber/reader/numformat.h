// The number format of coordinate files and the Gerber dialect code.
//
// A coordinate in a Gerber, drill or rout file is a bare digit string; its
// meaning comes from the number format: integer and decimal digit counts,
// which zeros are left out, absolute or incremental values, and the unit.
#pragma once

#include <string>
#include <string_view>

#include "platform/constants.h"

namespace vorplex {

// The fields are named after the profile keys that store them.
struct NumberFormat {
  int m_nLead = 3;   // integer digits, 1..6
  int m_nTrail = 4;  // decimal digits, 1..6
  int m_nType = 0;   // 0 absolute, 1 incremental
  int m_nUnits = 0;  // 0 inch, 1 millimetre
  int m_nZero = 0;   // 0 leading zeros left out, 1 trailing, 2 none

  bool operator==(const NumberFormat&) const = default;
};

// The five number-format members (m_nLead, m_nTrail, m_nType, m_nUnits,
// m_nZero) a dialog keeps, to and from one NumberFormat.
template <class Dialog>
NumberFormat FormatMembers(const Dialog& d) {
  return NumberFormat{d.m_nLead, d.m_nTrail, d.m_nType, d.m_nUnits, d.m_nZero};
}
template <class Dialog>
void SetFormatMembers(Dialog& d, const NumberFormat& f) {
  d.m_nLead = f.m_nLead;
  d.m_nTrail = f.m_nTrail;
  d.m_nType = f.m_nType;
  d.m_nUnits = f.m_nUnits;
  d.m_nZero = f.m_nZero;
}

// The value of a coordinate's digits in file units (steps of 10^-m_nTrail
// of the unit), before the incremental sum and the axis factors.  The text
// is read as strtod reads it (a sign, digits, up to the first other
// character).  When the format leaves out trailing zeros, the digits are
// the leading ones of m_nLead + m_nTrail; a leading sign is no digit, and
// more digits than that move the value down.  A number with a decimal point
// is given in the unit and ignores the zero rule.  Digits beyond what a
// double holds give +-infinity, which ClampToObjectSpace takes to its edge.
double CoordinateFromDigits(std::string_view digits, const NumberFormat& format);
// The value of a coordinate of digitCount digits (sign not counted) whose
// digits read as v: with trailing zeros suppressed the digits are the
// leading ones of the format's, and v is scaled to match.
double ScaleSuppressedDigits(double v, int digitCount, const NumberFormat& format);

// A coordinate in file units with `decimals` decimal digits, kept within
// what the integer object space (thousandths of an inch, +-1e9 at most)
// can hold.  NaN goes to the lower edge.
inline double ClampToObjectSpace(double value, int decimals) {
  const double limit = 1e9 / ImportScaleOf(decimals);
  if (!(value > -limit)) return -limit;
  if (!(value < limit)) return limit;
  return value;
}

// The Gerber dialect of a document or a file.
enum GerberFormat : int {
  kGerberRs274d = 0,    // coordinates and D-codes; apertures from a list file
  kGerberRs274x = 1,    // parameters in % blocks
  kGerberFire9000 = 2,  // parameters in comment blocks beginning "G04%"
};

// "3.4 Leading Abs Inch": digits, zero suppression, type and unit.
std::string FormatNumberFormatLabel(const NumberFormat& format);

// The text of the dialect push button of the import dialogs, and the next
// dialect of its cycle 0 -> 1 -> 2 -> 0.
const char* GerberFormatButtonText(int gerberFormat);
int NextGerberFormat(int gerberFormat);

// The Gerber import format of the profile, section "GerberImportSettings".
struct GerberImportFormat {
  NumberFormat format;
  int gerberType = kGerberRs274d;
};
GerberImportFormat LoadGerberImportFormat();

// A digit count the settings dialog accepts.
inline bool IsValidDigitCount(int n) { return n >= 1 && n <= 6; }

}  // namespace vorplex
