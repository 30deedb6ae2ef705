// The head of a Fire9000 file: the plotter's job parameters and the
// aperture definitions, all in comment blocks "G04%...%*".
#include <cmath>
#include <string>

#include "document/orvanedoc.h"
#include "gerber/gerbwrite_custom.h"
#include "platform/format.h"

namespace vorplex {

namespace {

// Writes the head of a plotter job as a run of G04 comment blocks, handed to WriteGerberText in
// the order they stand in the file. The job parameters come first and end at EOP; the aperture
// list follows between APR and EOA, built from the slot tables of shape names, sizes and custom
// definitions. Aperture dimensions pass through Trunc, which cuts toward zero, gives 0 for NaN and
// stops at two thousand million either way, so that the conversion to long is defined. An aperture
// that cannot be described is passed over.
long Trunc(double v) {
  if (!(v == v)) return 0;
  if (v > 2.0e9) return 2000000000L;
  if (v < -2.0e9) return -2000000000L;
  return static_cast<long>(v);
}

}  // namespace

void COrvaneDoc::WriteFire9000Header(const std::string& strFile, const std::string& strNext, int bNegative,
                                     int nPass, int nLayer, int nResolution) {
  const bool mm = m_nUnits == 1;
  // Stored sizes are ten-thousandths of an inch; u turns them into inches or millimetres and k
  // then into the integers of the file. A size of 600 is 0.06 inch, 6000 in the file, or 1.524 mm,
  // 152400.
  const double u = mm ? 0.00254 : 0.0001;
  const double k = 100000.0;
  // Custom definitions hold inches already, so one factor does for them what u and k do for the
  // slot sizes; in millimetres it is 25.4 times 100000.
  const double customScale = mm ? 2540000.0 : 100000.0;
  WriteGerberText("G04 Vorplex 2000  FIRE9000 Output*\n");
  // Text that goes through StrFormat doubles its percent signs, while text given straight to
  // WriteGerberText has them single; moving a block from one form to the other means changing
  // them.
  WriteGerberText(StrFormat("G04%%FILE=\"%s\";%%*\n", SplitFileName(strFile, 1).c_str()));
  WriteGerberText("G04%PAR.%*\n");
  WriteGerberText(m_nCoordMode == 1 ? "G04%MODE=I;%*\n" : "G04%MODE=A;%*\n");
  WriteGerberText(mm ? "G04%UNIT=M;%*\n" : "G04%UNIT=I;%*\n");
  WriteGerberText(m_nZeroSuppression == 1 ? "G04%ZERO=T;%*\n" : m_nZeroSuppression == 2 ? "G04%ZERO=N;%*\n"
                                                                                          : "G04%ZERO=L;%*\n");
  WriteGerberText(StrFormat("G04%%FORM=%d.%d;%%*\n", m_nIntDigits, m_nDecimals));
  WriteGerberText(bNegative == 1 ? "G04%IMTP=NEGATIVE;%*\n" : "G04%IMTP=POSITIVE;%*\n");
  WriteGerberText(nResolution == 1   ? "G04%ADRS=EIGHTH;%*\n"
                  : nResolution == 2 ? "G04%ADRS=SIXTEENTH;%*\n"
                                     : "G04%ADRS=Q;%*\n");
  WriteGerberText("G04%MIRR=N;%*\nG04%CROS=X;%*\nG04%XSCL=1.0;%*\nG04%YSCL=1.0;%*\n");
  WriteGerberText(StrFormat("G04%%POEX=%d,%d;%%*\n", m_anPolygonFillDcode[1], m_anPolygonFillDcode[0]));
  WriteGerberText(StrFormat("G04%%POIN=%d,%d;%%*\n", m_anPolygonVoidDcode[1], m_anPolygonVoidDcode[0]));
  const bool odd = nPass % 2 != 0;
  // With a positive image the even passes paint and the odd ones scratch; a negative image swaps
  // the two, so its pass 0 scratches.
  WriteGerberText((odd && bNegative == 0) || (!odd && bNegative != 0) ? "G04%MRGE=SCRATCH;%*\n"
                                                                      : "G04%MRGE=PAINT;%*\n");
  const int lastPass =
      nLayer >= 0 && nLayer < static_cast<int>(m_anLayerLastPass.size()) ? m_anLayerLastPass[static_cast<size_t>(nLayer)] : 0;
  if (nPass < lastPass) {
    WriteGerberText(StrFormat("G04%%NEXT==\"%s\";%%*\n", strNext.c_str()));
    WriteGerberText("G04%NFLG=M;%*\n");
  } else {
    WriteGerberText("G04%NEXT==\"-\";%*\nG04%NFLG=P;%*\n");
  }
  WriteGerberText("G04%EOP.%*\n");
  WriteGerberText(mm ? "G04%APR,2540000.%*\n" : "G04%APR,100000.%*\n");

  for (int slot = 0; slot < 990; ++slot) {
    const std::string& shape = m_astrApertureShape[static_cast<size_t>(slot)];
    if (shape.empty()) continue;
    const int d = slot + 10;
    const double Xd = m_pApertureSize[slot].x * u;  // output unit
    const double Yd = m_pApertureSize[slot].y * u;
    const long X = Trunc(Xd * k), Y = Trunc(Yd * k);
    if (shape == "Round") {
      WriteGerberText(StrFormat("G04%%A%d:CIR,%ld,X0,Y0.%%*\n", d, X));
    } else if (shape == "Donut") {
      // A semicolon keeps the aperture open for another block and a full stop ends it; the minus
      // in front of CIR takes the hole, of diameter Y, out of the disc.
      WriteGerberText(StrFormat("G04%%A%d:CIR,%ld,X0,Y0;%%*\n", d, X));
      WriteGerberText(StrFormat("G04%%-CIR,%ld,X0,Y0.%%*\n", Y));
    } else if (shape == "Rect") {
      WriteGerberText(StrFormat("G04%%A%d:REC,%ld,%ld,X0,Y0.%%*\n", d, X, Y));
    } else if (shape == "Square") {
      WriteGerberText(StrFormat("G04%%A%d:REC,%ld,%ld,X0,Y0.%%*\n", d, X, X));
    } else if (shape == "Oblong") {
      if (Xd > Yd) {
        // A line as wide as the shorter side, its ends pulled in by half of that width. For 0.1 by
        // 0.06 inch, h comes to about 2000 and the line is 6000 wide. The branch keeps h from
        // being negative, which the written minus sign relies on.
        const long h = Trunc((Xd - Yd) / 2.0 * k);
        WriteGerberText(StrFormat("G04%%A%d:REL,%ld,X-%ld,Y%ld,X%ld,Y%ld.%%*\n", d, Y, h, 0L, h, 0L));
      } else {
        const long h = Trunc((Yd - Xd) / 2.0 * k);
        WriteGerberText(StrFormat("G04%%A%d:REL,%ld,X%ld,Y-%ld,X%ld,Y%ld.%%*\n", d, X, 0L, h, 0L, h));
      }
    } else if (shape == "Target") {
      // The clear disc in inches first, so that both units agree.
      const double rIn = m_pApertureSize[slot].x * 0.0001 / 2.0;
      // A large target leaves a ring between its two circles, a small one gets a fixed clear disc;
      // both cases meet at 0.01 when rIn is 0.025. These values are written as diameters, so the
      // outer disc is half as wide as the cross lines are long.
      const double wIn = rIn > 0.025 ? rIn - 0.015 : 0.01;
      const double m = mm ? 25.4 : 1.0;
      const long r = Trunc(rIn * m * k), w = Trunc(wIn * m * k), t = Trunc(75.0 * u * k);
      WriteGerberText(StrFormat("G04%%A%d:CIR,%ld,X0,Y0;%%*\n", d, r));
      WriteGerberText(StrFormat("G04%%-CIR,%ld,X0,Y0;%%*\n", w));
      WriteGerberText(StrFormat("G04%%LNE,%ld,X%ld,Y%ld,X%ld,Y%ld;%%*\n", t, 0L, -r, 0L, r));
      WriteGerberText(StrFormat("G04%%LNE,%ld,X%ld,Y%ld,X%ld,Y%ld.%%*\n", t, -r, 0L, r, 0L));
    } else if (shape == "Thermal") {
      const long o = X, i = Y, g = Trunc((Xd - Yd) / 2.0 * k);
      WriteGerberText(StrFormat("G04%%A%d:CIR,%ld,X0,Y0;%%*\n", d, o));
      WriteGerberText(StrFormat("G04%%-CIR,%ld,X0,Y0;%%*\n", i));
      // The cuts come last, after the hole, and run to o in both directions, twice the disc's
      // radius, so they pass its edge in full.
      WriteGerberText(StrFormat("G04%%-LNE,%ld,X%ld,Y%ld,X%ld,Y%ld;%%*\n", g, -o, -o, o, o));
      WriteGerberText(StrFormat("G04%%-LNE,%ld,X%ld,Y%ld,X%ld,Y%ld.%%*\n", g, -o, o, o, -o));
    } else if (shape == "Diamond") {
      const long hx = Trunc(Xd / 2.0 * k), hy = Trunc(Yd / 2.0 * k);
      WriteGerberText(
          StrFormat("G04%%A%d:POL,X0,Y%ld,STR,X-%ld,Y0,STR,X0,Y-%ld,STR,X%ld,Y0,%%*\n", d, hy, hx, hy, hx));
      WriteGerberText(StrFormat("G04%%STR,X0,Y%ld.%%*\n", hy));
    } else if (shape == "Octagon") {
      const std::array<DPoint, 9> outline = StretchedOctagonOutline(Xd / 2.0, Yd / 2.0);
      std::string text = StrFormat("G04%%A%d:", d);
      for (int p = 0; p <= 8; ++p) {
        const long px = Trunc(outline[static_cast<size_t>(p)].x * k);
        const long py = Trunc(outline[static_cast<size_t>(p)].y * k);
        if (p == 0) {
          text += StrFormat("POL,X%ld,Y%ld,", px, py);
        } else if (p < 8) {
          text += StrFormat("STR,X%ld,Y%ld,", px, py);
        } else {
          text += StrFormat("%%*\nG04%%STR,X%ld,Y%ld.%%*\n", px, py);
        }
      }
      WriteGerberText(text);
    } else if (shape == "RoundRect") {
      const double hx = Xd / 2.0, hy = Yd / 2.0, cd = std::min(hx, hy);
      // The corner discs have diameter c, half the shorter side, and a, b are their centres. For
      // 0.1 by 0.06 inch this gives about c 3000, a 3500, b 1500: the lines of width c along the
      // core reach 3500 + 1500 = 5000, the outer edge.
      const long c = Trunc(cd * k), a = Trunc((hx - cd / 2.0) * k), b = Trunc((hy - cd / 2.0) * k);
      WriteGerberText(StrFormat("G04%%A%d:POL,X%ld,Y%ld,STR,X-%ld,Y%ld,STR,X-%ld,Y-%ld,STR,X%ld,Y-%ld,%%*\n", d, a,
                                b, a, b, a, b, a, b));
      WriteGerberText(StrFormat("G04%%STR,X%ld,Y%ld;%%*\n", a, b));
      WriteGerberText(StrFormat("G04%%CIR,%ld,X%ld,Y%ld;%%*\n", c, a, b));
      WriteGerberText(StrFormat("G04%%CIR,%ld,X-%ld,Y%ld;%%*\n", c, a, b));
      WriteGerberText(StrFormat("G04%%CIR,%ld,X-%ld,Y-%ld;%%*\n", c, a, b));
      WriteGerberText(StrFormat("G04%%CIR,%ld,X%ld,Y-%ld;%%*\n", c, a, b));
      WriteGerberText(StrFormat("G04%%LNE,%ld,X%ld,Y%ld,X-%ld,Y%ld;%%*\n", c, a, b, a, b));
      WriteGerberText(StrFormat("G04%%LNE,%ld,X-%ld,Y%ld,X-%ld,Y-%ld;%%*\n", c, a, b, a, b));
      WriteGerberText(StrFormat("G04%%LNE,%ld,X-%ld,Y-%ld,X%ld,Y-%ld;%%*\n", c, a, b, a, b));
      WriteGerberText(StrFormat("G04%%LNE,%ld,X%ld,Y-%ld,X%ld,Y%ld.%%*\n", c, a, b, a, b));
    } else {
      const std::string& def = m_astrApertureDefinition[static_cast<size_t>(slot)];
      if (def.empty() || GetCustomApertureName(slot).empty()) continue;
      const std::vector<WrittenPrimitive> prims = SplitCustomPrimitives(def);
      if (prims.empty()) continue;
      std::string text = StrFormat("G04%%A%d:", d);
      for (size_t n = 0; n < prims.size(); ++n) {
        const WrittenPrimitive& p = prims[n];
        double v[7] = {};
        if (p.m_cCode == '0') {
          double exposure = 0.0, count = 0.0;
          ReadPrimitiveField(p, 1, &exposure);
          ReadPrimitiveField(p, 2, &count);
          const int corners = static_cast<int>(count);
          if (corners > 0) {
            if (static_cast<int>(exposure) == 0) text += "-";
            text += "POL,";
            const size_t have = p.m_astrFields.size() > 3 ? (p.m_astrFields.size() - 3) / 2 : 0;
            // The smaller of the stated count and the pairs present, so no index runs past the
            // fields: 11 fields hold 4 pairs after the first three.
            const size_t points = std::min(static_cast<size_t>(corners), have);
            for (size_t c = 0; c < points; ++c) {
              if (c > 0) text += "\nG04%STR,";
              if (ReadPrimitiveField(p, 3 + 2 * c, &v[0])) text += StrFormat("X%ld,", Trunc(v[0] * customScale));
              if (ReadPrimitiveField(p, 4 + 2 * c, &v[1])) text += StrFormat("Y%ld,%%*", Trunc(v[1] * customScale));
            }
            text += "\nG04%STR,";
            if (ReadPrimitiveField(p, 3, &v[0])) text += StrFormat("X%ld,", Trunc(v[0] * customScale));
            if (ReadPrimitiveField(p, 4, &v[1])) text += StrFormat("Y%ld", Trunc(v[1] * customScale));
          }
        } else if (p.m_cCode == '1') {
          bool ok = p.m_strText.size() <= 199;
          // Field 0 is the code itself, so exposure lands in v[1], the diameter in v[2] and the
          // centre in v[3] and v[4]; one field that does not read drops the circle.
          for (size_t f = 0; f < 5 && ok; ++f) ok = ReadPrimitiveField(p, f, &v[f]);
          if (ok) {
            if (static_cast<int>(v[1]) == 0) text += "-";
            text += StrFormat("CIR,%ld,X%ld,Y%ld", Trunc(v[2] * customScale), Trunc(v[3] * customScale),
                              Trunc(v[4] * customScale));
          }
        } else if (p.m_cCode == '3') {
          bool ok = p.m_strText.size() <= 199;
          for (size_t f = 0; f < 7 && ok; ++f) ok = ReadPrimitiveField(p, f, &v[f]);
          if (ok) {
            if (static_cast<int>(v[1]) == 0) text += "-";
            text += StrFormat("LNE,%ld,X%ld,Y%ld,X%ld,Y%ld", Trunc(v[2] * customScale), Trunc(v[3] * customScale),
                              Trunc(v[4] * customScale), Trunc(v[5] * customScale), Trunc(v[6] * customScale));
          }
        }
        text += n + 1 < prims.size() ? ";%*\nG04%" : ".%*\n";
      }
      WriteGerberText(text);
    }
  }
  WriteGerberText("G04%EOA.%*\n");
}

}  // namespace vorplex
