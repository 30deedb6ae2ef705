// TrueType text to outlines: a typed text becomes one text group per line
// whose members are the glyphs' contours, drawn with the current aperture
// or, with Fill, as filled polygons with clear polygons for the holes.
// The glyphs come from the glyph provider at a cell height of Quality
// device units and are scaled down to the text height, so curves are
// flattened relative to Quality, not to the text size.
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cadexchange/textgroup.h"
#include "cadexchange/ttfglyphs.h"
#include "document/orvanedoc.h"
#include "platform/format.h"
#include "platform/profile.h"

namespace vorplex {

namespace {

// PushVertex takes 15,991 vertices into the edit buffer: a contour keeps
// its first 15,990 points and the copy of its start that closes it.
constexpr int kContourPoints = 15990;
// Degrees to radians as the text tools have always turned their text.
constexpr double kTextDegree = 0.01745;

struct TextSettings {
  std::string rotate, xscale, quality;
  int bold = 0, fill = 0, italic = 0, mirror = 0, justify = 0, upside = 0;
};

TextSettings ReadTextSettings(int nMode) {
  TextSettings s;
  if (nMode == 1) {
    s.rotate = "0.000";
    s.xscale = "1.000";
    s.quality = "10000";
    s.upside = GetProfileInt("Text", "Upside", 0);
    return s;
  }
  const char* section = nMode == 2 ? "Dimension" : "Text";
  s.rotate = GetProfileString(section, "Rotate", "0.000");
  s.xscale = GetProfileString(section, "XScale", "1.000");
  s.quality = GetProfileString(section, "Quality", "5000");
  s.bold = GetProfileInt(section, "Bold", 0);
  s.fill = GetProfileInt(section, "Fill", 0);
  s.italic = GetProfileInt(section, "Italic", 0);
  s.mirror = GetProfileInt(section, "Mirror", 0);
  s.justify = GetProfileInt(section, "Justify", 0);
  s.upside = GetProfileInt(section, "Upside", 0);
  return s;
}

int Trunc(double v) { return SaturatingInt(v); }

bool IsPrintable(char c) { return static_cast<signed char>(c) >= 32; }

}  // namespace

void COrvaneDoc::TextToOutlines(const std::string& strText, const std::string& strFace, double x, double y,
                                double dHeight, int nMode) {
  if (strText.empty()) return;
  const TextSettings set = ReadTextSettings(nMode);
  TextAttributeFields fields;
  fields.font = strFace;
  fields.mirror = set.mirror;
  fields.bold = set.bold;
  fields.italic = set.italic;
  fields.fill = set.fill;
  fields.height = dHeight;
  fields.rotation = set.rotate;
  fields.xscale = set.xscale;
  fields.quality = set.quality;
  fields.justify = set.justify;
  fields.upside = set.upside;
  const std::string attributes = FormatTextAttributes(fields);

  const int textDcode = m_nCurrentAperture + 10;
  int fillDcode = textDcode, clearDcode = textDcode;
  if (set.fill) {
    fillDcode = FindOrAddAperture(true, 0, "Poex", 0.0, 0.0, 0) + 10;
    clearDcode = FindOrAddAperture(true, 0, "Poin", 0.0, 0.0, 0) + 10;
  }

  std::unique_ptr<GlyphFont> font =
      GetGlyphProvider().OpenFont(strFace, AsciiToInt(set.quality.c_str()), set.bold != 0, set.italic != 0);
  if (!font || font->Metrics().ascent <= 0) return;
  const GlyphFontMetrics& metrics = font->Metrics();
  const double scale = dHeight / metrics.ascent;
  const double lineStep = metrics.height + metrics.externalLeading;
  const std::array<GlyphAbc, 256> abc = font->AbcWidths();
  auto advance = [&](char c) {
    const GlyphAbc& w = abc[static_cast<unsigned char>(c)];
    return set.italic ? w.b : w.a + w.b + w.c;
  };
  const double xscale = AsciiToDouble(set.xscale.c_str());
  const double rotation = AsciiToDouble(set.rotate.c_str()) * kTextDegree;

  // First pass: the lines' texts and widths.
  std::vector<std::string> lineText(1);
  std::vector<double> lineWidth(1, 0.0);
  for (char c : strText) {
    if (c == '\r') {
      lineText.emplace_back();
      lineWidth.push_back(0.0);
    } else if (IsPrintable(c)) {
      lineWidth.back() += advance(c);
      lineText.back() += c;
    }
  }
  const int column = set.justify % 3, row = set.justify / 3;
  const double sign = set.mirror ? 1.0 : -1.0;
  std::vector<double> shift(lineWidth.size(), 0.0);
  for (size_t i = 0; i < lineWidth.size(); ++i) {
    const double width = lineWidth[i] * std::fabs(scale * xscale);
    if (column == 1) shift[i] = sign * width * 500000.0;
    else if (column == 2) shift[i] = sign * width * 1000000.0;
  }
  const double ascent = metrics.ascent * scale;
  double v = 0.0;
  if (row == 1) v = ascent * 500000.0;
  else if (row == 2) v = ascent * 1000000.0;

  auto makeHead = [&](double headY, size_t line) {
    const int hx = Trunc(x * 1000000.0), hy = Trunc(headY * 1000000.0);
    PushVertex(hx, hy, 0, 0.0, 0);
    PushVertex(hx, hy + 3000, 1, 0.0, 0);
    if (COrvaneBeam* head = CommitEditBuffer(textDcode, m_nCurrentLayer)) {
      head->m_nGroup = kGroupHead;
      head->m_strAttr = attributes + lineText[line];
      m_listAdded.AddTail(head);
    }
  };

  // Second pass: heads and glyph contours.
  double xOffset = 0.0, lineOffset = 0.0;
  size_t line = 0;
  bool firstGlyph = true;
  makeHead(y, 0);
  const int originX = Trunc(x * 1000000.0), originY = Trunc(y * 1000000.0);
  std::string text = strText;  // "%%p" is rewritten as it is drawn
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      xOffset = 0.0;
      lineOffset -= lineStep;
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;  // only a line feed goes with it
      ++line;
      firstGlyph = true;
      makeHead(y + lineOffset * scale, line);
      continue;
    }
    if (!IsPrintable(c)) continue;
    bool plusMinus = false;
    if (c == '%' && i + 2 < text.size() && text[i + 1] == '%' && (text[i + 2] == 'p' || text[i + 2] == 'P')) {
      // "%%p": a '+' that does not advance, then a '_' under it.
      text[i + 1] = '+';
      text[i + 2] = '_';
      c = text[++i];
      plusMinus = true;
    }
    const GlyphOutline outline = font->Outline(static_cast<unsigned char>(c));
    if (firstGlyph) {
      xOffset = -outline.originX;
      firstGlyph = false;
    }
    BeamList glyph;
    for (const GlyphContour& contour : outline.contours) {
      std::vector<CPoint> pts = FlattenGlyphContour(contour);
      if (pts.size() < 2) continue;
      if (static_cast<int>(pts.size()) > kContourPoints + 1) pts.resize(static_cast<size_t>(kContourPoints) + 1);
      const GlyphPlacement place{xOffset, lineOffset, scale, xscale, set.mirror != 0, set.upside != 0, shift[line],
                                 v, rotation};
      for (size_t k = 0; k < pts.size(); ++k) {
        const CPoint q = PlaceGlyphPoint(pts[k], place);
        const int mode = k == 0 ? 0 : (k + 1 == pts.size() ? 2 : 1);
        PushVertex(q.x + originX, q.y + originY, mode, 0.0, 0);
      }
      COrvaneBeam* member = CommitEditBuffer(set.fill ? fillDcode : textDcode, m_nCurrentLayer);
      if (!member) continue;
      member->m_nGroup = kGroupMember;
      m_listAdded.AddTail(member);
      glyph.AddTail(member);
    }
    if (set.fill) ClassifyGlyphContours(glyph, clearDcode);
    if (!plusMinus) xOffset += advance(c);
  }
}

}  // namespace vorplex
