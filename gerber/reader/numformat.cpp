// Number formats: digit strings to coordinates, the object-space clamp,
// format labels and the import format kept in the profile.
#include "gerber/reader/numformat.h"

#include <cmath>

#include "platform/format.h"
#include "platform/profile.h"

namespace vorplex {

namespace {

// The plain case of almost every coordinate: a sign at most and up to 15
// digits, which a double holds exactly, so the sum equals what strtod gives.
bool PlainDigits(std::string_view text, double& v) {
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) i = 1;
  if (i == text.size() || text.size() - i > 15) return false;
  unsigned long long sum = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    sum = sum * 10 + static_cast<unsigned>(c - '0');
  }
  v = negative ? -static_cast<double>(sum) : static_cast<double>(sum);
  return true;
}

}  // namespace

double CoordinateFromDigits(std::string_view digits, const NumberFormat& format) {
  double v = 0;
  if (!PlainDigits(digits, v)) {
    const std::string text(digits);  // strtod reads up to a terminating zero
    const char* end = nullptr;
    v = StrToDouble(text.c_str(), &end);
    const std::string_view number(text.c_str(), static_cast<size_t>(end - text.c_str()));
    if (number.find('.') != std::string_view::npos) return v * std::pow(10.0, format.m_nTrail);
  }
  const bool sign = !digits.empty() && (digits[0] == '-' || digits[0] == '+');
  return ScaleSuppressedDigits(v, static_cast<int>(digits.size()) - (sign ? 1 : 0), format);
}

double ScaleSuppressedDigits(double v, int digitCount, const NumberFormat& format) {
  if (format.m_nZero == 1 && v != 0 && std::isfinite(v)) v *= std::pow(10.0, format.m_nLead + format.m_nTrail - digitCount);
  return v;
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
