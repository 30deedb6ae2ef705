#include "gerber/numformat.h"

#include "platform/format.h"
#include "platform/profile.h"

namespace vorplex {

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
