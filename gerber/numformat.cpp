// Number formats: digit strings to coordinates, the object-space clamp,
// format labels and the import format kept in the profile.
#include "gerber/numformat.h"

#include <cmath>

#include "platform/format.h"
#include "platform/profile.h"

namespace vorplex {

namespace {

// The import scale (file units to thousandths of an inch) of the decimals.
double ImportScaleOf(int decimals) {
  // The scale is the size of one file unit in thousandths of an inch: with 3 decimals a unit is
  // 0.001 inch, so 1.0; with 5 it is 0.01. The default serves 6 decimals and also takes counts
  // outside 1..6.
  switch (decimals) {
    case 1: return 100.0;
    case 2: return 10.0;
    case 3: return 1.0;
    case 4: return 0.1;
    case 5: return 0.01;
    default: return 0.001;
  }
}

}  // namespace

// The result counts units of the last decimal place, not inches or millimetres: with 3.4 digits,
// 10000 stands for 1.0.
double CoordinateFromDigits(std::string_view digits, const NumberFormat& format) {
  const std::string text(digits);  // strtod reads up to a terminating zero
  const char* end = nullptr;
  double v = StrToDouble(text.c_str(), &end);
  const std::string_view number(text.c_str(), static_cast<size_t>(end - text.c_str()));
  // A written decimal point overrides zero suppression: "1.5" with 4 decimals gives 15000. The
  // search covers just the part the number parser took, so a point in later text has no effect.
  if (number.find('.') != std::string_view::npos) return v * std::pow(10.0, format.m_nTrail);
  // With trailing zeros left out, the digits are aligned to the left end of the field. In 3.4
  // format "15" has 2 of 7 digits, so it is multiplied by 10^5 to 1500000, which is 150.0000. A
  // sign is not counted as a digit.
  if (format.m_nZero == 1 && v != 0 && std::isfinite(v)) {
    const bool sign = !text.empty() && (text[0] == '-' || text[0] == '+');
    const int len = static_cast<int>(text.size()) - (sign ? 1 : 0);
    v *= std::pow(10.0, format.m_nLead + format.m_nTrail - len);
  }
  return v;
}

double ClampToObjectSpace(double value, int decimals) {
  const double limit = 1e9 / ImportScaleOf(decimals);
  // The comparisons are negated so that NaN, which fails every comparison, leaves here as -limit
  // instead of passing through.
  if (!(value > -limit)) return -limit;
  if (!(value < limit)) return limit;
  return value;
}

std::string FormatNumberFormatLabel(const NumberFormat& format) {
  std::string label = StrFormat("%d.%d ", format.m_nLead, format.m_nTrail);
  switch (format.m_nZero) {
    case 0: label += "Leading "; break;
    case 1: label += "Trailing "; break;
    default: label += "None "; break;
  }
  label += format.m_nType == 1 ? "Inc " : "Abs ";
  label += format.m_nUnits == 1 ? "mm" : "Inch";
  return label;
}

const char* GerberFormatButtonText(int gerberFormat) {
  switch (gerberFormat) {
    case kGerberRs274x: return "Gerber RS-274-X";
    case kGerberFire9000: return "Gerber FIRE9000";
    default: return "Gerber RS-274";
  }
}

// Codes outside 0..1, including 2 and negative ones, go to 0.
int NextGerberFormat(int gerberFormat) {
  return gerberFormat >= 0 && gerberFormat < 2 ? gerberFormat + 1 : 0;
}

GerberImportFormat LoadGerberImportFormat() {
  const char* section = "GerberImportSettings";
  GerberImportFormat f;
  f.format.m_nLead = GetProfileInt(section, "Lead", 3);
  f.format.m_nTrail = GetProfileInt(section, "Trail", 4);
  f.format.m_nUnits = GetProfileInt(section, "Units", 0);
  f.format.m_nType = GetProfileInt(section, "Type", 0);
  f.format.m_nZero = GetProfileInt(section, "Zero", 0);
  f.gerberType = GetProfileInt(section, "GerberType", 0);
  return f;
}

}  // namespace vorplex
