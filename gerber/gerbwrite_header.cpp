// The head of an RS-274-X file: format, units, polarity, the macros of the
// shapes without a standard aperture, and one definition per defined
// D-code; and the layer-name and layer-polarity blocks.
#include <cmath>
#include <string>

#include "document/orvanedoc.h"
#include "gerber/gerbwrite_custom.h"
#include "platform/format.h"

namespace vorplex {

// Opens an RS-274-X file and supplies the helpers that cut up custom definitions and outline
// octagons. The head is written in two passes over the aperture slots: the first gives a macro to
// the shapes that need one, the second writes the D-code definitions, which call those macros by
// name, so the order and the names of both passes have to agree. Sizes come from the slots in
// ten-thousandths of an inch, custom numbers in inches. The layer block restarts the writer's
// state and sets the polarity for the objects of one pass.
std::vector<WrittenPrimitive> SplitCustomPrimitives(const std::string& strDefinition) {
  std::vector<WrittenPrimitive> out;
  const size_t star = strDefinition.find('*');
  if (star == std::string::npos) return out;
  // What stands before the first star is the name and is dropped: "RING*1,1,0.05,0,0*" leaves one
  // primitive with five fields, its code '1' being field 0 as well.
  std::string rest = strDefinition.substr(star + 1);
  while (rest.size() > 1) {
    // The search starts at 1, so the text has at least one character and reading its first one
    // below is valid.
    const size_t end = rest.find('*', 1);
    if (end == std::string::npos) break;
    WrittenPrimitive p;
    p.m_strText = rest.substr(0, end);
    p.m_cCode = p.m_strText[0];
    size_t from = 0;
    for (;;) {
      const size_t comma = p.m_strText.find(',', from);
      p.m_astrFields.push_back(p.m_strText.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
    out.push_back(std::move(p));
    rest.erase(0, end + 1);
  }
  return out;
}

bool ReadPrimitiveField(const WrittenPrimitive& p, size_t k, double* pValue) {
  if (k >= p.m_astrFields.size()) return false;
  const char* text = p.m_astrFields[k].c_str();
  const char* end = nullptr;
  const double v = StrToDouble(text, &end);
  // Nothing was consumed, so *pValue keeps what the caller had put there; callers that ignore the
  // result set it to zero first. Text after a number is accepted.
  if (end == nullptr || end == text) return false;
  *pValue = v;
  return true;
}

std::array<DPoint, 9> StretchedOctagonOutline(double hx, double hy) {
  double R = 0.0, sx = 0.0, sy = 0.0;
  if (hx < hy) {
    R = 1.0824 * hx;
    sy = hy - hx;
  } else {
    // Equal half sizes come here too, with sx 0. For 0.05 by 0.03, R is 0.03247 and the first
    // corner lies at 0.03 + 0.02 = 0.05 across, which is hx.
    R = 1.0824 * hy;
    sx = hx - hy;
  }
  std::array<DPoint, 9> out;
  for (int k = 0; k <= 8; ++k) {
    const double a = kSixteenthTurnRounded + kEighthTurnRounded * k;
    // Point 8 closes the outline and must shift like point 0; 8 / 2 would give 4 and send it to
    // the opposite side.
    const int q = k == 8 ? 0 : k / 2;  // quadrant of the point
    out[static_cast<size_t>(k)].x = R * std::cos(a) + (q == 0 || q == 3 ? sx : -sx);
    out[static_cast<size_t>(k)].y = R * std::sin(a) + (q <= 1 ? sy : -sy);
  }
  return out;
}

namespace {

constexpr int kDefinedSlots = 990;  // D10..D999

// The flat-to-flat width of an octagon over its circumscribed diameter.
const double kOctagonRatio = 1.0 / std::cos(kPi / 8.0);

}  // namespace

void COrvaneDoc::WriteRs274xHeader(const std::string& strFile, int bNegative) {
  const bool mm = m_nUnits == 1;
  const double u = mm ? 0.00254 : 0.0001;
  const double m = mm ? 25.4 : 1.0;
  WriteGerberText("G04 Vorplex 2000  RS274-X Output*\n");
  WriteGerberText(StrFormat("G04 File Name:%s *\n", strFile.c_str()));
  const char* zero = m_nZeroSuppression == 1 ? "T" : m_nZeroSuppression == 2 ? "D" : "L";
  WriteGerberText(StrFormat("%%FS%s%sX%d%dY%d%d*%%\n", zero, m_nCoordMode == 1 ? "I" : "A", m_nIntDigits,
                            m_nDecimals, m_nIntDigits, m_nDecimals));
  WriteGerberText(mm ? "%MOMM*%\n" : "%MOIN*%\n");
  WriteGerberText("%SFA1B1*%\n\n");
  WriteGerberText(bNegative != 0 ? "%IPNEG*%\n" : "%IPPOS*%\n");

  // Macros.
  for (int slot = 0; slot < kDefinedSlots; ++slot) {
    const std::string& shape = m_astrApertureShape[static_cast<size_t>(slot)];
    if (shape.empty()) continue;
    const int d = slot + 10;
    const double X = m_pApertureSize[slot].x * u;
    const double Y = m_pApertureSize[slot].y * u;
    if (shape == "Target") {
      // The clear disc is worked out in inches, then converted, so that a
      // millimetre file gets the same target as an inch file.
      const double rIn = m_pApertureSize[slot].x * 0.0001 / 2.0;
      const double wIn = rIn > 0.025 ? rIn - 0.015 : 0.01;
      const double r = rIn * m, w = wIn * m, t = 75.0 * u;
      WriteGerberText(StrFormat("%%AMTARGET%d*\n", d));
      WriteGerberText(StrFormat("1,1,%lf,0,0*\n", r));
      WriteGerberText(StrFormat("1,0,%lf,0,0*\n", w));
      // The cross is drawn after the clear disc, which would otherwise wipe out its middle.
      WriteGerberText(StrFormat("20,1,%lf,%lf,%lf,%lf,%lf,0*\n", t, 0.0, -r, 0.0, r));
      WriteGerberText(StrFormat("20,1,%lf,%lf,%lf,%lf,%lf,0*\n", t, -r, 0.0, r, 0.0));
      WriteGerberText("%\n");
    } else if (shape == "Thermal") {
      // The cuts end at 0.51 of the outer diameter both ways, about 0.72 of it from the centre, so
      // they pass the disc's edge at 0.5. Sizes 0.1 and 0.07 give a cut width of 0.015.
      const double o = X, i = Y, h = 0.51 * o, g = std::fabs(o - i) / 2.0;
      WriteGerberText(StrFormat("%%AMTHERMAL%d*\n", d));
      WriteGerberText(StrFormat("1,1,%lf,0,0*\n", o));
      WriteGerberText(StrFormat("1,0,%lf,0,0*\n", i));
      WriteGerberText(StrFormat("20,0,%lf,%lf,%lf,%lf,%lf,0*\n", g, -h, -h, h, h));
      WriteGerberText(StrFormat("20,0,%lf,%lf,%lf,%lf,%lf,0*\n", g, -h, h, h, -h));
      WriteGerberText("%\n");
    } else if (shape == "Diamond") {
      const double hx = X / 2.0, hy = Y / 2.0;
      WriteGerberText(StrFormat("%%AMDIAMOND%d*\n", d));
      WriteGerberText(StrFormat("4,1,4,0.0,%lf,-%lf,0.0,0.0,-%lf,%lf,0.0,0.0,%lf,0.0*\n", hy, hx, hy, hx, hy));
      WriteGerberText("%\n");
    } else if (shape == "Octagon") {
      // A regular octagon needs no macro, since the definitions use the standard polygon for it;
      // the same test stands there and the two must stay equal.
      if (m_pApertureSize[slot].x == m_pApertureSize[slot].y) continue;
      std::string line = StrFormat("%%AMOCTAGON%d*\n", d) + "4,1,8";
      for (const DPoint& pt : StretchedOctagonOutline(X / 2.0, Y / 2.0)) line += StrFormat(",%.4f,%.4f", pt.x, pt.y);
      WriteGerberText(line + ",0.0*\n%\n");
    } else if (shape == "RoundRect") {
      // The discs at the four corners have diameter c and centres a, b; lines of the same width
      // along the core fill out to the edge, as a + c / 2 is hx. With sizes that are not negative
      // a and b are not either, which the literal minus signs below need.
      const double hx = X / 2.0, hy = Y / 2.0, c = std::min(hx, hy), a = hx - c / 2.0, b = hy - c / 2.0;
      WriteGerberText(StrFormat("%%AMROUNDRECT%d*\n", d));
      WriteGerberText(StrFormat("4,1,4,%lf,%lf,-%lf,%lf,-%lf,-%lf,%lf,-%lf,%lf,%lf,0.0*\n", a, b, a, b, a, b, a,
                                b, a, b));
      WriteGerberText(StrFormat("1,1,%lf,%lf,%lf*\n", c, a, b));
      WriteGerberText(StrFormat("1,1,%lf,-%lf,%lf*\n", c, a, b));
      WriteGerberText(StrFormat("1,1,%lf,-%lf,-%lf*\n", c, a, b));
      WriteGerberText(StrFormat("1,1,%lf,%lf,-%lf*\n", c, a, b));
      WriteGerberText(StrFormat("20,1,%lf,%lf,%lf,-%lf,%lf,0.0*\n", c, a, b, a, b));
      WriteGerberText(StrFormat("20,1,%lf,-%lf,%lf,-%lf,-%lf,0.0*\n", c, a, b, a, b));
      WriteGerberText(StrFormat("20,1,%lf,-%lf,-%lf,%lf,-%lf,0.0*\n", c, a, b, a, b));
      WriteGerberText(StrFormat("20,1,%lf,%lf,-%lf,%lf,%lf,0.0*\n", c, a, b, a, b));
      WriteGerberText("%\n");
    } else {
      const std::string& def = m_astrApertureDefinition[static_cast<size_t>(slot)];
      const std::string name = GetCustomApertureName(slot);
      if (def.empty() || name.empty()) continue;
      WriteGerberText(StrFormat("%%AM%s*\n", name.c_str()));
      for (const WrittenPrimitive& p : SplitCustomPrimitives(def)) {
        double v[7] = {};
        if (p.m_cCode == '0') {
          double exposure = 0.0, count = 0.0;
          ReadPrimitiveField(p, 1, &exposure);
          ReadPrimitiveField(p, 2, &count);
          const int n = static_cast<int>(count);
          if (n <= 0) continue;
          // Record codes differ from the macro's: '0' becomes an outline (4), '1' stays a circle
          // and '3' becomes a vector line (20).
          std::string text = StrFormat("4,%d,%d,", static_cast<int>(exposure), n);
          // Only the points the record holds; a count beyond them adds none.
          const size_t have = p.m_astrFields.size() > 3 ? (p.m_astrFields.size() - 3) / 2 : 0;
          const size_t points = std::min(static_cast<size_t>(n), have);
          for (size_t k = 0; k < points; ++k) {
            if (ReadPrimitiveField(p, 3 + 2 * k, &v[0])) text += StrFormat("%.6lf,", v[0] * m);
            if (ReadPrimitiveField(p, 4 + 2 * k, &v[1])) text += StrFormat("%.6lf,\n", v[1] * m);
          }
          // An outline of n corners takes n + 1 points, so the first corner is written again
          // before the rotation.
          if (ReadPrimitiveField(p, 3, &v[0])) text += StrFormat("%.6lf,", v[0] * m);
          if (ReadPrimitiveField(p, 4, &v[1])) text += StrFormat("%.6lf,", v[1] * m);
          WriteGerberText(text + "0.0*\n");
        } else if (p.m_cCode == '1') {
          // All five fields have to read, the code included; a text over 199 characters or a field
          // that fails leaves this circle out and the macro goes on.
          bool ok = p.m_strText.size() <= 199;
          for (size_t k = 0; k < 5 && ok; ++k) ok = ReadPrimitiveField(p, k, &v[k]);
          if (ok) {
            WriteGerberText(StrFormat("1,%d,%lf,%lf,%lf*\n", static_cast<int>(v[1]), v[2] * m, v[3] * m, v[4] * m));
          }
        } else if (p.m_cCode == '3') {
          bool ok = p.m_strText.size() <= 199;
          for (size_t k = 0; k < 7 && ok; ++k) ok = ReadPrimitiveField(p, k, &v[k]);
          if (ok) {
            WriteGerberText(StrFormat("20,%d,%lf,%lf,%lf,%lf,%lf,0.0*\n", static_cast<int>(v[1]), v[2] * m,
                                      v[3] * m, v[4] * m, v[5] * m, v[6] * m));
          }
        }
      }
      WriteGerberText("%\n");
    }
  }

  // Definitions.
  for (int slot = 0; slot < kDefinedSlots; ++slot) {
    const std::string& shape = m_astrApertureShape[static_cast<size_t>(slot)];
    if (shape.empty()) continue;
    const int d = slot + 10;
    const double X = m_pApertureSize[slot].x * u;
    const double Y = m_pApertureSize[slot].y * u;
    if (shape == "Round") {
      WriteGerberText(StrFormat("%%ADD%dC,%lf*%%\n", d, X));
    } else if (shape == "Donut") {
      WriteGerberText(StrFormat("%%ADD%dC,%lfX%lf*%%\n", d, X, Y));
    } else if (shape == "Rect" || shape == "Square") {
      WriteGerberText(StrFormat("%%ADD%dR,%lfX%lf*%%\n", d, X, Y));
    } else if (shape == "Oblong") {
      WriteGerberText(StrFormat("%%ADD%dO,%lfX%lf*%%\n", d, X, Y));
    } else if (shape == "Target" || shape == "Thermal" || shape == "Diamond" || shape == "RoundRect") {
      // Gives the names used by the macros above: slot 5 as RoundRect calls ROUNDRECT15 for D15.
      std::string upper = shape;
      for (char& ch : upper) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
      WriteGerberText(StrFormat("%%ADD%d%s%d*%%\n", d, upper.c_str(), d));
    } else if (shape == "Custom") {
      const std::string name = GetCustomApertureName(slot);
      WriteGerberText(StrFormat("%%ADD%d%s*%%\n", d, name.c_str()));
    } else if (shape == "Octagon") {
      if (m_pApertureSize[slot].x == m_pApertureSize[slot].y) {
        // A regular polygon aperture takes the circumscribed diameter and
        // starts at +X: turned by 22.5 degrees its flats lie on the axes.
        WriteGerberText(StrFormat("%%ADD%dP,%lfX8X22.5*%%\n", d, X * kOctagonRatio));
      } else {
        WriteGerberText(StrFormat("%%ADD%dOCTAGON%d*%%\n", d, d));
      }
    }
  }
}

void COrvaneDoc::WriteLayerPolarity(const std::string& strFile, int nPass) {
  // The point reached so far stays the reference of incremental values:
  // the plotter's current point does not move at a layer block.
  const int prevX = m_gerberWriter.m_nPrevX, prevY = m_gerberWriter.m_nPrevY;
  const double baseX = m_gerberWriter.m_dIncBaseX, baseY = m_gerberWriter.m_dIncBaseY;
  // The saving above has to come before this reset, and the values go back only in incremental
  // mode, where the next coordinate is a difference from them.
  ResetGerberWriter();
  if (m_nCoordMode == 1) {
    m_gerberWriter.m_nPrevX = prevX;
    m_gerberWriter.m_nPrevY = prevY;
    m_gerberWriter.m_dIncBaseX = baseX;
    m_gerberWriter.m_dIncBaseY = baseY;
  }
  // No slot has this D-code, as they start at 10, so the aperture used before the block is not
  // carried over it.
  m_nExportDcode = -1;
  ++m_gerberWriter.m_nBlockCount;
  const std::string name = StrFormat("%s-%d", SplitFileName(strFile, 0).c_str(), m_gerberWriter.m_nBlockCount);
  WriteGerberText(StrFormat("%%LN%s*%%\n", name.c_str()));
  // Odd passes clear and even passes are dark, the same split as MRGE uses for a positive Fire9000
  // image.
  WriteGerberText(nPass % 2 != 0 ? "%LPC*%\n" : "%LPD*%\n");
}

}  // namespace vorplex
