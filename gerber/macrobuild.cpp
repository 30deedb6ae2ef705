// Aperture-macro builders: special shapes and drawn objects described as
// RS-274-X primitives and evaluated into custom definitions, and the
// explosion of a custom flash into ordinary objects.
#include "gerber/macrobuild.h"

#include <cmath>
#include <string>
#include <vector>

#include "document/orvanedoc.h"
#include "gerber/reader/macro.h"
#include "platform/format.h"

namespace vorplex {

namespace {

// A number the texts write behind a literal "-": the value negated and
// printed with its own sign, so that "-" and a negative value never give
// "--" (the text is the same for every value that is not negative).
std::string Minus(double v) { return StrFormat("%f", -v); }
std::string Plain(double v) { return StrFormat("%f", v); }

// PolarPoint leaves its answer in two global variables, so they are read at once, before another
// call can replace them.
DPoint Polar(double angle, double dist) {
  PolarPoint(0.0, 0.0, angle, dist);
  return DPoint(g_dResultX, g_dResultY);
}

// Truncation toward zero that stays defined for any double.
int TruncInt(double v) {
  if (!(v == v)) return 0;
  if (v > 2e9) return 2000000000;
  if (v < -2e9) return -2000000000;
  return static_cast<int>(v);
}

}  // namespace

// Gives the macro texts of one shape, which ShapeToMacro evaluates one by one. Sizes and the width
// w are in inches, R is a rotation in degrees, and n is a count that only "TA" and "TH" use. Order
// matters within the list, since a clear part wipes out only what was drawn before it. A code that
// matches no case gives an empty list.
std::vector<std::string> SpecialShapePrimitives(const std::string& code, double dX, double dY, double R, double n,
                                                double w) {
  std::vector<std::string> out;
  // The circle texts carry no rotation, so their centres are turned here by r, while the other
  // texts pass R on in degrees.
  const double r = R * kDegreeCut;
  if (code == "DI") {
    out.push_back("4,1,4,0.0," + Plain(dY / 2) + "," + Minus(dX / 2) + ",0.0,0.0," + Minus(dY / 2) + "," +
                  Plain(dX / 2) + ",0.0,0.0," + Plain(dY / 2) + "," + Plain(R) + "*\n");
  } else if (code == "OB") {
    double d = 0;
    DPoint c;
    // For 0.1 by 0.06 this is a rectangle of 0.04 by 0.06 and two discs of diameter 0.06 centred
    // 0.02 either way along the longer axis. Equal sizes leave a rectangle of no width and both
    // discs at the centre.
    if (dX >= dY) {
      d = dY;
      out.push_back(StrFormat("21,1,%.6f,%.6f,0,0,%.6f", dX - dY, dY, R));
      c = Polar(r, (dX - dY) / 2);
    } else {
      d = dX;
      out.push_back(StrFormat("21,1,%.6f,%.6f,0,0,%.6f", dX, dY - dX, R));
      c = Polar(r + kQuarterTurnCut, (dY - dX) / 2);
    }
    out.push_back(StrFormat("1,1,%.6f,%.6f,%.6f", d, c.x, c.y));
    out.push_back(StrFormat("1,1,%.6f,%.6f,%.6f", d, -c.x, -c.y));
  } else if (code == "OC") {
    std::string t = "4,1,8";
    for (int k = 0; k <= 8; ++k) {
      DPoint p = COrvaneDoc::OctagonCorner(k, dX / 2, dY / 2);
      t += StrFormat(",%.4f,%.4f", p.x, p.y);
    }
    t += StrFormat(",%.4f*\n%%\n", R);
    out.push_back(t);
  } else if (code == "RE" || code == "SQ") {
    out.push_back(StrFormat("21,1,%.6f,%.6f,0,0,%.6f", dX, dY, R));
  } else if (code == "RR") {
    // w is the corner radius, so a and b are the corner centres and t the width of the edge lines.
    // For 0.1 by 0.06 with w 0.01 they are 0.04, 0.02 and 0.02, and 0.04 + 0.01 reaches the edge.
    const double a = dX / 2 - w, b = dY / 2 - w, t = 2 * w;
    const std::string T = Plain(t), A = Plain(a), B = Plain(b), nA = Minus(a), nB = Minus(b), Rt = Plain(R);
    out.push_back("20,1," + T + "," + A + "," + B + "," + nA + "," + B + "," + Rt + "*\n");
    out.push_back("20,1," + T + "," + nA + "," + B + "," + nA + "," + nB + "," + Rt + "*\n");
    out.push_back("20,1," + T + "," + nA + "," + nB + "," + A + "," + nB + "," + Rt + "*\n");
    out.push_back("20,1," + T + "," + A + "," + nB + "," + A + "," + B + "," + Rt + "*\n");
    out.push_back("4,1,4," + A + "," + B + "," + nA + "," + B + "," + nA + "," + nB + "," + A + "," + nB + "," + A +
                  "," + B + "," + Rt + "*\n");
    const double dist = std::sqrt(a * a + b * b);
    // One angle serves two opposite corners: a1 for (a, b) and, half a turn on, (-a, -b); a3 for
    // the other pair. Adding r turns the discs with the edges.
    const double a1 = DirectionAngle(DPoint(0, 0), DPoint(a, b)) + r;
    const double a3 = DirectionAngle(DPoint(0, 0), DPoint(-a, b)) + r;
    for (double ang : {a1, a1 + kHalfTurnRounded, a3, a3 + kHalfTurnRounded}) {
      DPoint c = Polar(ang, dist);
      out.push_back(StrFormat("1,1,%f,%f,%f*\n", t, c.x, c.y));
    }
  } else if (code == "TA") {
    // A dark disc, then a clear one smaller by w all round. The rings below go from large to small
    // because each clear disc would erase any smaller ring drawn earlier. A count of 3 gives rings
    // at 0.9, 0.7 and 0.5 of dX.
    auto ring = [&](double k) {
      out.push_back(StrFormat("1,1,%f,0.0,0.0*\n", dX * k));
      out.push_back(StrFormat("1,0,%f,0.0,0.0*\n", dX * k - 2 * w));
    };
    if (n > 1) ring(0.9);
    if (n > 2) ring(0.7);
    ring(0.5);
    if (n > 3) ring(0.3);
    out.push_back(StrFormat("21,1,%f,%f,0.0,0.0,%f*\n", w, dY, R));
    out.push_back(StrFormat("21,1,%f,%f,0.0,0.0,%f*\n", dX, w, R));
  } else if (code == "TH") {
    out.push_back(StrFormat("1,1,%f,0.0,0.0*\n", dX));
    out.push_back(StrFormat("1,0,%f,0.0,0.0*\n", dY));
    // The extra 0.002 carries the cut past the edge of the disc. One bar makes two gaps; a count
    // above 2 adds the second bar across it, for four.
    out.push_back(StrFormat("21,0,%f,%f,0.0,0.0,%f*\n", w, dX + 0.002, R + 45));
    if (n > 2) out.push_back(StrFormat("21,0,%f,%f,0.0,0.0,%f*\n", dX + 0.002, w, R + 45));
  }
  return out;
}

void COrvaneDoc::ShapeToMacro(const std::string& strName, int nSlot, const std::string& strCode, double dX,
                              double dY, const double* pParams, int bNoStore) {
  // The text starts afresh with the name and a star, because SplitCustomPrimitives later drops
  // what stands before the first star.
  m_strMacroText = strName + "*";
  const double rotation = pParams ? pParams[0] : 0.0;
  const double count = pParams ? pParams[1] : 0.0;
  const double width = pParams ? pParams[2] : 0.0;
  // The texts are written in inches whatever the document's units are, so
  // they are evaluated as inches.
  for (const std::string& text : SpecialShapePrimitives(strCode, dX, dY, rotation, count, width))
    vorplex::MacroToPrimitives(m_strMacroText, m_strImportErrorLog, false, text);
  if (!bNoStore && nSlot >= 0 && nSlot < kApertureSlots)
    m_astrApertureDefinition[static_cast<size_t>(nSlot)] = m_strMacroText;
}

void COrvaneDoc::MacroFromSelection(const COrvaneBeam* pObj, int nX, int nY) {
  if (!pObj) return;
  const int layer = pObj->m_nLayer;
  // Exposure follows the layer: 0 on a clear one, 1 on others and outside the table. F is the
  // opposite, for holes and voids.
  const int E = layer >= 0 && layer < kLayerSlots && m_anLayerClear[static_cast<size_t>(layer)] != 0 ? 0 : 1;
  const int F = 1 - E;
  const int slot = pObj->m_nDcode - 10;
  const bool slotOk = slot >= 0 && slot < kApertureSlots;
  const double X = slotOk ? m_pApertureSize[slot].x * 0.0001 : 0.0;
  const double Y = slotOk ? m_pApertureSize[slot].y * 0.0001 : 0.0;
  // Positions are millionths of an inch and become inches relative to (nX, nY): 250000 to the
  // right of it gives 0.25.
  const double dx = (pObj->m_dX - nX) * 0.000001, dy = (pObj->m_dY - nY) * 0.000001;
  const int n = pObj->m_pVertices ? pObj->m_nVertices : 0;
  auto vx = [&](int k) { return (pObj->m_pVertices[k].m_dX - nX) * 0.000001; };
  auto vy = [&](int k) { return (pObj->m_pVertices[k].m_dY - nY) * 0.000001; };
  auto add = [&](const std::string& text) { MacroToPrimitives(text); };
  auto circle = [&](int e, double d, double x, double y) { add(StrFormat("1,%d,%.4lf,%.4lf,%.4lf*\n", e, d, x, y)); };

  switch (pObj->m_nKind) {
    case kBeamPolygon:
    case kBeamVoid: {
      if (n < 1) return;
      // The count leaves out the starting point, so five stored vertices give a count of 4
      // followed by all five points.
      std::string t = StrFormat("4,%d,%d", pObj->m_nKind == kBeamPolygon ? E : F, n - 1);
      for (int k = 0; k < n; ++k) t += StrFormat(",%.4lf,%.4lf", vx(k), vy(k));
      t += ",0*\n%\n";
      add(t);
      return;
    }
    case kBeamRoundFlash:
      circle(E, X, dx, dy);
      return;
    case kBeamRectFlash:
      add(StrFormat("21,%d,%.4lf,%.4lf,%.4lf,%.4lf,0", E, X, Y, dx, dy));
      return;
    case kBeamRoundPath:
    case kBeamRectPath:
      for (int k = 1; k < n; ++k) {
        add(StrFormat("2,%d,%.4lf,%.4lf,%.4lf,%.4lf,%.4lf,0*\n", E, X, vx(k - 1), vy(k - 1), vx(k), vy(k)));
        // Each vertex gets its cap once: the first segment caps its end and its start, later ones
        // only their end, because their start was the end before.
        for (int c : {k, 0}) {
          if (c == 0 && k != 1) break;
          if (pObj->m_nKind == kBeamRoundPath)
            circle(E, X, vx(c), vy(c));
          else
            add(StrFormat("21,%d,%.4lf,%.4lf,%.4lf,%.4lf,0*\n", E, X, X, vx(c), vy(c)));
        }
      }
      return;
    case kBeamDonut:
      circle(E, X, dx, dy);
      circle(F, Y, dx, dy);
      return;
    case kBeamOblong:
      if (X >= Y) {
        add(StrFormat("21,%d,%.4lf,%.4lf,%.4lf,%.4lf,0", E, X - Y, Y, dx, dy));
        add(StrFormat("1,%d,%.4lf,%.4lf,%.4lf", E, Y, dx + (X - Y) / 2, dy));
        add(StrFormat("1,%d,%.4lf,%.4lf,%.4lf", E, Y, dx - (X - Y) / 2, dy));
      } else {
        add(StrFormat("21,%d,%.4lf,%.4lf,%.4lf,%.4lf,0", E, X, Y - X, dx, dy));
        add(StrFormat("1,%d,%.4lf,%.4lf,%.4lf", E, X, dx, dy + (Y - X) / 2));
        add(StrFormat("1,%d,%.4lf,%.4lf,%.4lf", E, X, dx, dy - (Y - X) / 2));
      }
      return;
    case kBeamTarget:
      circle(E, X / 2, dx, dy);
      circle(F, X / 2 - 0.014, dx, dy);
      add(StrFormat("21,%d,%.4lf,%.4lf,%.4lf,%.4lf,0*\n", E, 0.007, Y, dx, dy));
      add(StrFormat("21,%d,%.4lf,%.4lf,%.4lf,%.4lf,0*\n", E, X, 0.007, dx, dy));
      return;
    case kBeamThermal: {
      circle(E, X, dx, dy);
      circle(F, Y, dx, dy);
      const double g = (X - Y) / 2;
      add(StrFormat("2,%d,%.4lf,%.4lf,%.4lf,%.4lf,%.4lf,0*\n", F, g, dx + X, dy + X, dx - X, dy - X));
      add(StrFormat("2,%d,%.4lf,%.4lf,%.4lf,%.4lf,%.4lf,0*\n", F, g, dx - X, dy + X, dx + X, dy - X));
      return;
    }
    case kBeamOctagon: {
      std::string t = StrFormat("4,%d,8", E);
      for (int k = 0; k <= 8; ++k) {
        DPoint p = OctagonCorner(k, X / 2, Y / 2);
        t += StrFormat(",%.4lf,%.4lf", p.x + dx, p.y + dy);
      }
      t += ",0*\n%\n";
      add(t);
      return;
    }
    case kBeamRoundRect: {
      const double c = (X < Y ? X : Y) / 4;
      const double a = X / 2 - c, b = Y / 2 - c, t = 2 * c;
      const DPoint q[4] = {{dx + a, dy + b}, {dx - a, dy + b}, {dx - a, dy - b}, {dx + a, dy - b}};
      for (int k = 0; k < 4; ++k) {
        const DPoint& p0 = q[k];
        const DPoint& p1 = q[(k + 1) % 4];
        add(StrFormat("20,%d,%.4lf,%.4lf,%.4lf,%.4lf,%.4lf,0*\n", E, t, p0.x, p0.y, p1.x, p1.y));
      }
      std::string poly = StrFormat("4,%d,4", E);
      for (int k = 0; k <= 4; ++k) poly += StrFormat(",%.4lf,%.4lf", q[k % 4].x, q[k % 4].y);
      add(poly + ",0*\n");
      for (int k : {1, 2, 3, 0}) circle(E, t, q[k].x, q[k].y);
      return;
    }
    case kBeamDiamond:
      add(StrFormat("4,%d,4,%.4lf,%.4lf,%.4lf,%.4lf,%.4lf,%.4lf,%.4lf,%.4lf,%.4lf,%.4lf,0*\n", E, dx, dy + Y / 2,
                    dx - X / 2, dy, dx, dy - Y / 2, dx + X / 2, dy, dx, dy + Y / 2));
      return;
    default:
      return;  // custom flashes and anything else add nothing
  }
}

// Turns the records of the flash's definition into objects of their own and appends them to
// m_listAdded. A null flash, a D-code outside the table or an empty definition adds nothing.
void COrvaneDoc::ExplodeCustomFlash(COrvaneBeam* pFlash) {
  if (!pFlash) return;
  const int slot = pFlash->m_nDcode - 10;
  if (slot < 0 || slot >= kApertureSlots) return;
  const std::string def = m_astrApertureDefinition[static_cast<size_t>(slot)];
  if (def.empty()) return;
  const double cx = pFlash->m_dX, cy = pFlash->m_dY;
  const int layer = pFlash->m_nLayer;
  auto toX = [&](double x) { return TruncInt(x * 1000000.0 + cx); };
  auto toY = [&](double y) { return TruncInt(y * 1000000.0 + cy); };
  // Dark parts become filled polygons and flashes; clear parts become
  // polygon voids, so that a ring stays a ring.
  auto polygonSlot = [&](int exposure) { return FindOrAddAperture(true, 0, exposure == 0 ? "Poin" : "Poex", 0, 0, 0); };
  auto made = [&](COrvaneBeam* b) {
    if (!b) return;
    CopyBeamAttributes(pFlash, b, 0);  // the flash's step-and-repeat block and polarity pass
    m_listAdded.AddTail(b);
    m_nUndoState = 1;
  };
  auto commitPolygon = [&](const std::vector<DPoint>& corners, int exposure) {
    if (corners.empty()) return;
    // The slot is settled before the first vertex goes in, so a failure here leaves no half-built
    // outline in the edit buffer.
    const int s = polygonSlot(exposure);
    if (s < 0) return;
    for (size_t k = 0; k < corners.size(); ++k)
      PushVertex(toX(corners[k].x), toY(corners[k].y), k == 0 ? 0 : 1, 0.0, 0);
    PushVertex(0, 0, 2, 0.0, 0);
    made(CommitEditBuffer(s + 10, layer));
  };

  for (const CustomPrimitive& p : ReadCustomRecords(def)) {
    const std::vector<double>& v = p.m_adValues;
    if (p.m_nCode == 0) {
      std::vector<DPoint> corners;
      // v[0] holds the corner count, so pairs begin at 1; a last value without a partner is left
      // out.
      for (size_t k = 1; k + 1 < v.size(); k += 2) corners.emplace_back(v[k], v[k + 1]);
      commitPolygon(corners, p.m_nExposure);
    } else if (p.m_nCode == 1) {
      if (v.size() < 3) continue;
      const double d = v[0];
      if (p.m_nExposure != 0) {
        // The diameter is in inches, while the aperture is asked for in the document's units,
        // hence 25.4 for millimetres.
        const int s = FindOrAddAperture(true, 0, "Round", m_nUnits == 1 ? d * 25.4 : d,
                                        m_nUnits == 1 ? d * 25.4 : d, 0);
        if (s < 0) continue;
        made(AddFlashObject(toX(v[1]), toY(v[2]), s + 10, layer));
      } else {
        // A clear circle: a void whose edge is the circle.
        const int s = polygonSlot(0);
        if (s < 0 || !(d > 0)) continue;
        const DPoint c(toX(v[1]), toY(v[2]));
        // The arc begins and ends at this point, the rightmost of the circle, and so makes a full
        // turn; a diameter of zero was turned away above since it has no edge.
        const DPoint start(toX(v[1] + d / 2), c.y);
        PushVertex(static_cast<int>(start.x), static_cast<int>(start.y), 0, 0.0, 0);
        SetEditVertexCount(0);
        PushArc(c, start, start, kArcCounterClockwise);
        made(CommitEditBuffer(s + 10, layer));
      }
    } else if (p.m_nCode == 3) {
      if (v.size() < 5) continue;
      const DPoint p1(v[1], v[2]), p2(v[3], v[4]);
      const double a = DirectionAngle(p1, p2), h = v[0] / 2;
      std::vector<DPoint> corners;
      // The corners go round the rectangle: to the right of p1 and p2, then to the left of p2 and
      // p1. From (0, 0) to (0.1, 0) with width 0.02 they are (0, -0.01), (0.1, -0.01), (0.1, 0.01)
      // and (0, 0.01).
      for (const auto& [pt, turn] : {std::pair{p1, -kQuarterTurnCut}, {p2, -kQuarterTurnCut}, {p2, kQuarterTurnCut}, {p1, kQuarterTurnCut}}) {
        PolarPoint(pt.x, pt.y, a + turn, h);
        corners.emplace_back(g_dResultX, g_dResultY);
      }
      commitPolygon(corners, p.m_nExposure);
    }
  }
}

}  // namespace vorplex
