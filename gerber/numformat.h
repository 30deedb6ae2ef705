// The number format of coordinate files and the Gerber dialect code.
//
// A coordinate in a Gerber, drill or rout file is a bare digit string; its
// meaning comes from the number format: integer and decimal digit counts,
// which zeros are left out, absolute or incremental values, and the unit.
#pragma once

#include <string>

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
