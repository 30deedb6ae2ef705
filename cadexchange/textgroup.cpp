// Text groups: the attribute string, placing a line's members, sorting
// the contours of filled glyphs, and the 16.16 fixed-point conversions of
// glyph outlines.
#include "cadexchange/textgroup.h"

#include <array>
#include <vector>

#include "document/orvanedoc.h"
#include "platform/format.h"

namespace vorplex {

std::string FormatTextAttributes(const TextAttributeFields& f) {
  return StrFormat("%s,%d,%d,%d,%d,%.4lf,%s,%s,%s,%d,%d,", f.font.c_str(), f.mirror, f.bold, f.italic, f.fill,
                   f.height, f.rotation.c_str(), f.xscale.c_str(), f.quality.c_str(), f.justify, f.upside);
}

std::string FormatTextAttributes(const std::string& font, int mirror, int bold, int italic, int fill, double height,
                                 double rotation, double xscale, int quality, int justify, int upside) {
  TextAttributeFields f;
  f.font = font;
  f.mirror = mirror;
  f.bold = bold;
  f.italic = italic;
  f.fill = fill;
  f.height = height;
  f.rotation = StrFormat("%.4lf", rotation);
  f.xscale = StrFormat("%.4lf", xscale);
  f.quality = StrFormat("%d", quality);
  f.justify = justify;
  f.upside = upside;
  return FormatTextAttributes(f);
}

void COrvaneDoc::SplitTextAttributes(std::string strAttr, std::string& strFont, std::string& strMirror,
                                     std::string& strBold, std::string& strItalic, std::string& strFill,
                                     std::string& strHeight, std::string& strRotation, std::string& strXScale,
                                     std::string& strQuality, std::string& strJustify, std::string& strUpside,
                                     std::string& strText) const {
  const size_t first = strAttr.find(',');
  if (first == std::string::npos || first == 0) return;
  const std::array<std::string*, 11> fields = {&strFont,     &strMirror, &strBold,    &strItalic,
                                               &strFill,     &strHeight, &strRotation, &strXScale,
                                               &strQuality,  &strJustify, &strUpside};
  size_t start = 0;
  for (std::string* field : fields) {
    const size_t comma = strAttr.find(',', start);
    if (comma == std::string::npos) {
      field->clear();  // fewer than eleven commas: the missing fields are empty
      continue;
    }
    *field = strAttr.substr(start, comma - start);
    start = comma + 1;
  }
  strText = strAttr.substr(start);
}

void COrvaneDoc::JustifyTextGroup(const BeamList& members, double x, double y, int nJustify, bool bMirror,
                                  double dHeight, double dRotation, bool bOriginShifted) {
  if (members.IsEmpty()) return;
  const double px = x * 1000000.0, py = y * 1000000.0;
  const int row = nJustify / 3, column = nJustify % 3;
  double dy = 0.0;
  if (row == 1) dy = dHeight * -500000.0;
  else if (row == 2) dy = dHeight * -1000000.0;
  // The strokes' own extent, in mils.
  const CRect r = BeamListExtents(members);
  double dx = 0.0;
  if (column == 1) dx = -(r.CenterPoint().x * 1000.0);
  else if (column == 2) dx = bMirror ? -(r.left * 1000.0) : -(r.right * 1000.0);
  if (bOriginShifted && (column == 1 || column == 2)) dx -= m_dOriginX * 1000.0;
  for (COrvaneBeam* b : members) MoveBeam(b, px + dx, py + dy);
  if (dRotation == 0.0) return;
  double centre[2] = {px, py};
  if (bOriginShifted) {
    centre[0] -= m_dOriginX * 1000.0;
    centre[1] -= m_dOriginY * 1000.0;
  }
  for (COrvaneBeam* b : members) RotateBeam(b, centre, dRotation);
}

void COrvaneDoc::ClassifyGlyphContours(const BeamList& contours, int nClearDcode) {
  for (COrvaneBeam* p : contours) {
    if (!p || p->m_aPoints.IsEmpty()) continue;
    const CRect& pr = p->m_rect;
    const CPoint corners[4] = {{pr.left, pr.top}, {pr.right, pr.top}, {pr.right, pr.bottom}, {pr.left, pr.bottom}};
    for (COrvaneBeam* q : contours) {
      if (!q || q->m_nKind == kBeamVoid || q->m_rect == pr || q->m_aPoints.IsEmpty()) continue;
      bool inside = true;
      for (const CPoint& c : corners) inside = inside && q->m_rect.PtInRect(c);
      if (!inside) continue;
      CRgn region;
      if (!region.CreatePolygonRgn(q->m_aPoints.data(), q->m_aPoints.GetSize(), WINDING)) continue;
      if (!region.PtInRegion(p->m_aPoints[0])) continue;
      p->m_nKind = kBeamVoid;
      p->m_nDcode = nClearDcode;
      // Drawn after the filled contours.
      if (m_listBeams.Remove(p)) m_listBeams.AddTail(p);
      break;
    }
  }
}

int32_t COrvaneDoc::DoubleToFixed(double v) { return static_cast<int32_t>(v * 65536.0); }

int COrvaneDoc::FixedToInt(int32_t v) { return static_cast<int>(static_cast<double>(v) / 65536.0); }

CPoint COrvaneDoc::FixedPointToPoint(const FixedPoint& p) { return CPoint(FixedToInt(p.x), FixedToInt(p.y)); }

}  // namespace vorplex
