// Apertures that follow their objects: spread and reduced, scaled and
// mirrored apertures found or added in the table, custom definitions
// rewritten under a new name, and the spread or reduce of one object.
// The turned apertures need the special-aperture definer of the Gerber
// code and live beside it (gerber/aperturerotate.cpp).
#include <algorithm>
#include <cmath>
#include <vector>

#include "document/orvanedoc.h"
#include "platform/complaint.h"
#include "platform/format.h"

namespace vorplex {

namespace {

// Derives new apertures from existing ones and gives the slot of the result, or a negative number
// when there is none. Plain shapes get new sizes and go through FindOrAddAperture; custom ones are
// rewritten as text and go through StoreCustomDefinition. Beams reach their derived slot through
// m_anApertureRemap, so beams sharing an aperture share the result. Units change on the way: table
// sizes are ten-thousandths of an inch, custom definitions inches, contour offsets micro-inches,
// and FindOrAddAperture takes document units.
constexpr double kMinSize = 0.001;          // inches
constexpr double kMicro = 1000000.0;        // inches to micro-inch

bool IsPolygonShape(const std::string& s) { return s == "Poex" || s == "Poin"; }

// A negated value; a zero stays 0.0 (no "-0.00000" in the text).
double Negate(double v) { return v == 0.0 ? 0.0 : -v; }

}  // namespace

int COrvaneDoc::FindSlotByDefinition(const std::string& strDef) const {
  // An empty text would match the first slot whose definition is empty, so it counts as not found.
  if (strDef.empty()) return -1;
  for (int i = 0; i <= kUsedApertureSlots && i < kApertureSlots; ++i)
    if (m_astrApertureDefinition[static_cast<size_t>(i)] == strDef) return i;
  return -1;
}

int COrvaneDoc::StoreCustomDefinition(int nSlot, const std::string& strDef) {
  if (strDef.empty()) return -1;
  // The source holds nSlot, so the remap puts the definition into the
  // first free slot (and into the library, with its images).
  SetAperture(nSlot, "Custom", 100, 100, strDef);
  // The new slot is looked up by its text because the definition does not land in nSlot. The
  // result is -1 when no slot took it.
  return FindSlotByDefinition(strDef);
}

// nMode picks the change and what dValue means: 0 mirrors (1 negates x, 2 negates y), 1 turns
// about the origin, 2 multiplies, 3 adds dValue inches to diameters and widths. The result is the
// new name, a star and the rewritten records; only records of code 0, 1 and 3 are written.
std::string COrvaneDoc::TransformCustomDefinition(const std::string& strDef, int nMode, double dValue) {
  const size_t star = strDef.find('*');
  // "ABC*..." in mode 3 becomes "ABCA*", or "ABCA~*" when the library already has that name. A
  // text without a star starts from an empty name.
  std::string name = star == std::string::npos ? std::string() : strDef.substr(0, star);
  static const char* const kLetters[4] = {"M", "R", "S", "A"};
  if (nMode >= 0 && nMode <= 3) name += kLetters[nMode];
  // The library is finite: each round makes the name longer until no
  // entry carries it.
  for (size_t guard = 0; guard <= m_astrCustomLibrary.size() && FindLibraryApertureByName(name + "*") >= 0; ++guard)
    name += "~";
  const std::string full = name + "*";
  std::string res = full;

  auto point = [&](double& x, double& y) {
    if (nMode == 0) {
      if (dValue == 1.0) x = Negate(x);
      if (dValue == 2.0) y = Negate(y);
    } else if (nMode == 1) {
      const DPoint o(0.0, 0.0), p(x, y);
      const double r = PointDistance(o, p);
      // PolarPoint leaves its result in the two globals, so they must be copied before another
      // geometry call overwrites them.
      PolarPoint(0.0, 0.0, DirectionAngle(o, p) + dValue * kDegreeCut, r);
      x = g_dResultX;
      y = g_dResultY;
    } else if (nMode == 2) {
      x *= dValue;
      y *= dValue;
    }
  };
  // The spread of a circle's diameter or a line's width.
  auto spread = [&](double& d, int e, int tag) {
    // Exposure 0 is a cut-out, which shrinks as the aperture grows: a 0.010 hole spread by 0.002
    // becomes 0.008, while a solid circle becomes 0.012.
    d = e == 0 ? d - dValue : d + dValue;
    if (d <= 0.0) {
      d = kMinSize;
      AppendComplaint(m_strImportErrorLog,
                      StrFormat("Custom Dcode( %s ) (Created Zero or Negative value) - Using 0.001in.", full.c_str()), tag);
    }
  };

  for (const CustomPrimitive& rec : ReadCustomRecords(strDef)) {
    std::vector<double> v = rec.m_adValues;
    const int e = rec.m_nExposure;
    if (rec.m_nCode == 1) {
      if (v.size() < 3) continue;  // a record cut short by the end of the text
      double d = v[0], x = v[1], y = v[2];
      if (nMode == 2) d *= dValue;
      if (nMode == 3) spread(d, e, 2);
      point(x, y);
      res += StrFormat("1,%d,%.5lf,%.5lf,%.5lf*", e, d, x, y);
    } else if (rec.m_nCode == 3) {
      if (v.size() < 5) continue;
      double w = v[0], x1 = v[1], y1 = v[2], x2 = v[3], y2 = v[4];
      if (nMode == 2) w *= dValue;
      if (nMode == 3) spread(w, e, 3);
      // In mode 3 point changes nothing, so a spread line keeps its ends and only its width
      // changes.
      point(x1, y1);
      point(x2, y2);
      res += StrFormat("3,%d,%.5lf,%.5lf,%.5lf,%.5lf,%.5lf*", e, w, x1, y1, x2, y2);
    } else if (rec.m_nCode == 0) {
      if (v.empty()) continue;
      // The first value is the announced corner count; n is taken from the coordinates really
      // present, so a shortened record cannot be read past its end. Nine values give four corners.
      const int n = static_cast<int>((v.size() - 1) / 2);
      if (nMode != 3) {
        res += StrFormat("0,%d,%d", e, n);
        for (int k = 0; k < n; ++k) {
          double x = v[static_cast<size_t>(1 + 2 * k)], y = v[static_cast<size_t>(2 + 2 * k)];
          point(x, y);
          res += StrFormat(",%.5lf,%.5lf", x, y);
        }
        res += "*";
        continue;
      }
      // The outline moves by half the amount on every side.
      std::vector<ContourSegment> chain;
      chain.reserve(static_cast<size_t>(n) + 1);
      auto corner = [&](int k) {
        // Corners are scaled to micro-inches for the contour code and divided back when written.
        return DPoint(v[static_cast<size_t>(1 + 2 * k)] * kMicro, v[static_cast<size_t>(2 + 2 * k)] * kMicro);
      };
      for (int k = 0; k + 1 < n; ++k) {
        ContourSegment s;
        const DPoint a = corner(k), b = corner(k + 1);
        s.m_dX1 = a.x, s.m_dY1 = a.y, s.m_dX2 = b.x, s.m_dY2 = b.y;
        chain.push_back(s);
      }
      // An outline that does not repeat its first corner gets a closing segment, as the offset
      // needs a closed chain. Four open corners give three segments plus this one; the tolerance
      // is one micro-inch.
      if (n >= 2 && !IsContourClosed(chain.data(), static_cast<int>(chain.size()), 1.0)) {
        ContourSegment s;
        const DPoint a = corner(n - 1), b = corner(0);
        s.m_dX1 = a.x, s.m_dY1 = a.y, s.m_dX2 = b.x, s.m_dY2 = b.y;
        chain.push_back(s);
      }
      int count = static_cast<int>(chain.size());
      // dValue is the change across the whole shape, so 500000 gives half of it in micro-inches:
      // 0.002 moves each side by 1000. The n - 1 limit also guards the loop below, which reads
      // that many segments.
      const bool ok = n >= 2 && OffsetSegmentChain(chain.data(), &count, std::fabs(dValue) * 500000.0,
                                                   dValue < 0.0 ? 1 : 2, 0) &&
                      count >= n - 1;
      if (!ok) {
        AppendComplaint(m_strImportErrorLog, StrFormat("Custom Dcode( %s ) (Invalid Polygon) - Skipping", full.c_str()), 5);
        continue;
      }
      // The start of the first segment and the ends of the first n - 1:
      // the n corners the record announces, the repeated closing corner
      // included when the outline had one.
      res += StrFormat("0,%d,%d", e, n);
      res += StrFormat(",%.5lf,%.5lf", chain[0].m_dX1 / kMicro, chain[0].m_dY1 / kMicro);
      for (int k = 0; k + 1 < n; ++k)
        res += StrFormat(",%.5lf,%.5lf", chain[static_cast<size_t>(k)].m_dX2 / kMicro,
                         chain[static_cast<size_t>(k)].m_dY2 / kMicro);
      res += "*";
    }
  }
  return res;
}

int COrvaneDoc::SpreadReduceDcode(int nSlot, int nAmount) {
  if (nSlot < 0 || nSlot >= kUsedApertureSlots) return -1;
  const std::string shape = m_astrApertureShape[static_cast<size_t>(nSlot)];
  int r = -1;
  if (shape != "Custom") {
    double x = (m_pApertureSize[nSlot].x + nAmount) / 10000.0;
    double y = (m_pApertureSize[nSlot].y + nAmount) / 10000.0;
    bool replaced = false;
    if (x <= 0.0) x = kMinSize, replaced = true;
    if (y <= 0.0) y = kMinSize, replaced = true;
    if (replaced)
      AppendComplaint(m_strImportErrorLog,
                      StrFormat("Dcode(#%d) (Created Zero or Negative value) - Using 0.001in", nSlot + 10), 1);
    if (m_nUnits == 1) {
      x *= 25.4;
      y *= 25.4;
    }
    m_nImportAperture = -1;
    r = FindOrAddAperture(true, 0, shape, x, y, 1);
    m_nImportAperture = r;
  } else {
    // Custom definitions are in inches whatever the document's units, so the amount is only
    // divided by 10000.
    const std::string res =
        TransformCustomDefinition(m_astrApertureDefinition[static_cast<size_t>(nSlot)], 3, nAmount / 10000.0);
    r = StoreCustomDefinition(nSlot, res);
  }
  if (r < 0)
    AppendComplaint(m_strImportErrorLog,
                    StrFormat("Cannot Spread/Reduce Dcode(#%d) (Created Zero or Negative value) - Skipped", nSlot + 10),
                    1);
  return r;
}

int COrvaneDoc::ScaleAperture(int nSlot, int nKnown, double dScaleX, double dScaleY) {
  if (nSlot < 0 || nSlot >= kUsedApertureSlots) return -1;
  std::string shape = m_astrApertureShape[static_cast<size_t>(nSlot)];
  // A free slot has nothing to scale; a result there would be free too.
  if (shape.empty() || IsPolygonShape(shape)) return -1;
  // A slot the caller already derived is returned as it is, but only after the shape was found fit
  // for scaling.
  if (nKnown >= 0) return nKnown;
  // These shapes take a single factor, so the x scale stands for both and a different y scale is
  // ignored.
  if (shape == "Custom" || shape == "Donut" || shape == "Round" || shape == "Target" || shape == "Thermal")
    dScaleY = dScaleX;
  // A square stretched unevenly is no longer square: scales of 2 and 1 turn it into a "Rect" of
  // twice the width.
  if (dScaleX != dScaleY && shape == "Square") shape = "Rect";
  if (shape == "Custom")
    return StoreCustomDefinition(
        nSlot, TransformCustomDefinition(m_astrApertureDefinition[static_cast<size_t>(nSlot)], 2, dScaleX));
  double x = dScaleX * m_pApertureSize[nSlot].x / 10000.0;
  double y = dScaleY * m_pApertureSize[nSlot].y / 10000.0;
  if (m_nUnits == 1) {
    x *= 25.4;
    y *= 25.4;
  }
  m_nImportAperture = -1;
  const int r = FindOrAddAperture(true, 0, shape, x, y, 0);
  m_nImportAperture = r;
  return r;
}

// Gives -1 for every shape but "Custom". dAxis 1 negates the x values and 2 the y values of the
// definition.
int COrvaneDoc::MirrorCustomAperture(int nSlot, int nKnown, double dAxis) {
  if (nSlot < 0 || nSlot >= kUsedApertureSlots) return -1;
  if (m_astrApertureShape[static_cast<size_t>(nSlot)] != "Custom") return -1;
  if (nKnown >= 0) return nKnown;
  return StoreCustomDefinition(
      nSlot, TransformCustomDefinition(m_astrApertureDefinition[static_cast<size_t>(nSlot)], 0, dAxis));
}

void COrvaneDoc::RemapBeamDcode(COrvaneBeam* pBeam, int nAmount) {
  if (!pBeam) return;
  // These kinds carry their size in the outline, so the contour itself is offset and the D-code
  // stays untouched.
  if (pBeam->m_nKind == kBeamPolygon || pBeam->m_nKind == kBeamVoid) {
    // Half of nAmount in micro-inches: 20, or 0.002 in, moves the contour by 1000. The sign only
    // chooses the direction.
    const double d = std::fabs(nAmount * 50.0);
    COrvaneBeam* r = OffsetContour(pBeam, d, nAmount > 0 ? 2 : 1, 0, false);
    if (!r) return;
    // The offset beam is temporary: its outline and rectangle must be taken over before it is
    // deleted below.
    pBeam->SetVertices(r->m_pVertices, r->m_nVertices);
    pBeam->m_rect = r->m_rect;
    BeamList::NoteChanged(pBeam);
    BeamList one;
    one.AddTail(r);
    DeleteBeamsFromList(one);
    return;
  }
  const int slot = pBeam->m_nDcode - 10;
  if (slot < 0 || slot >= kUsedApertureSlots) return;
  // A negative entry means no slot is known yet. The first beam of an aperture derives it and
  // later ones reuse it, so the table must be reset before a run with another amount.
  int ns = m_anApertureRemap[static_cast<size_t>(slot)];
  if (ns < 0) {
    ns = SpreadReduceDcode(slot, nAmount);
    m_anApertureRemap[static_cast<size_t>(slot)] = ns;
  }
  if (ns < 0 || ns >= kApertureSlots) return;
  pBeam->m_nDcode = ns + 10;
  // A single point is a flash, whose rectangle follows from the new aperture; a drawn beam has its
  // width and rectangle adjusted instead.
  if (pBeam->m_nVertices < 2) {
    ApplyFlashRect(pBeam);
  } else {
    // Beam widths are a tenth of the table size, so 240 gives 24, and never less than 1. Growing
    // from 20 to 24 makes h 2, which widens the rectangle by 2 on each side.
    const int w = std::max(static_cast<int>(m_pApertureSize[ns].x) / 10, 1);
    const int h = (w - pBeam->m_nWidth) / 2;
    pBeam->m_nWidth = w;
    CRect& rc = pBeam->m_rect;
    if (h > 0) {
      rc.InflateRect(h, h);
    } else if (h < 0) {
      const CPoint c = rc.CenterPoint();
      rc = COrvaneBeam::RectFromCenter(c.x, c.y, std::max(rc.Width() + h, 2), std::max(rc.Height() + h, 2));
    }
    BeamList::NoteChanged(pBeam);
  }
  UpdateLayerExtents(pBeam);
}

}  // namespace vorplex
