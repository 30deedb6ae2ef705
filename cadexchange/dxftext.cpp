// Drawing text, leaders and dimensions: TEXT, MTEXT and ATTRIB entities
// become text groups (SHX fonts through ImportShxText, every other font
// through the TrueType glyphs), a LEADER one open path, a DIMENSION the
// entities of its block, and the attributes of an INSERT text.
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cadexchange/dxfimport.h"
#include "cadexchange/shxtext.h"
#include "cadexchange/textgroup.h"
#include "cadexchange/ttfglyphs.h"
#include "document/orvanedoc.h"
#include "platform/complaint.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "platform/strings.h"

namespace vorplex {

namespace {

// Turns drawing text into groups: each line gets a short head polyline carrying the attributes and
// the line's text, followed by polylines for its glyph outlines. ImportDxfText gathers the
// entity's fields, finds the font and aperture, tries the stroke fonts where the name asks for
// them, and otherwise measures, wraps and draws outlines. Attributes come through the same method,
// while a dimension sends its block's entities back through the general import. The document's
// import buffer, aperture, width and layer are shared state, so code that borrows them puts back
// what its caller still needs.
constexpr int kTextBufferVertices = 16000;
// Ten vertices below the buffer's size.
constexpr int kContourPoints = 15990;
// A half turn in radians, rounded to four decimals.
constexpr double kMtextTurn = 3.1416;
constexpr double kDegreesPerRadian = 180.0 / 3.141592653589793;
constexpr int kMaxDimensionDepth = 8;  // dimension blocks inside dimension blocks

// An SHX file name: ".shx", ".SHX" or ".Shx" after the first character.
bool IsShxFontName(const std::string& font) {
  for (const char* ext : {".shx", ".SHX", ".Shx"}) {
    // A name that is nothing but the extension is not accepted.
    const size_t at = font.find(ext);
    if (at != std::string::npos && at >= 1) return true;
  }
  return false;
}

// The face name standing for an SHX file: the name without extension,
// padded with '_' to eight characters when it has two to seven.
std::string ShxFaceName(const std::string& font) {
  // "txt.shx" becomes "txt_____" and "romans.shx" becomes "romans__". A name without a dot is kept
  // whole before padding.
  std::string face = font.substr(0, font.rfind('.'));
  if (face.size() >= 2 && face.size() <= 7) face.resize(8, '_');
  return face;
}

// MTEXT formatting removed: "\l", "\L" and "\~" go, "\\" is one
// backslash, "\P" stays, any other "\x" code goes up to its ';', braces
// go, 177 becomes "%%p" and every other code from 127 on a space.
std::string RewriteMtext(const std::string& in) {
  // "{\fArial;A\PB}" becomes "A\PB": the braces and the font code go, the line break stays for the
  // later passes to find.
  std::string out;
  for (size_t i = 0; i < in.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(in[i]);
    if (c == '\\') {
      const char next = i + 1 < in.size() ? in[i + 1] : '\0';
      if (next == 'l' || next == 'L' || next == '~') {
        ++i;
      } else if (next == '\\') {
        out += '\\';
        ++i;
      } else if (next == 'P') {
        out += "\\P";
        ++i;
      } else {
        const size_t semi = in.find(';', i + 1);
        // A code with no closing ';' takes the rest of the text with it.
        if (semi == std::string::npos) break;
        i = semi;
      }
    } else if (c == '{' || c == '}') {
    } else if (c == 177) {
      // The drawing loop later expands this into a plus-minus sign.
      out += "%%p";
    } else if (c >= 127) {
      out += ' ';
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// A break is one character as CR but two as "\P", so callers must step over the 'P' themselves.
bool IsLineBreak(const std::string& t, size_t i) { return t[i] == '\r' || (t[i] == '\\' && i + 1 < t.size() && t[i + 1] == 'P'); }

}  // namespace

// The two lists run in parallel and the first match wins; without one the name comes back empty.
void DxfImporter::FindDxfStyleFont(std::string& out, const DwgHandle* style) const {
  out.clear();
  const DwgHandle h = HandleValue(style);
  for (size_t i = 0; i < m_aDxfStyleHandles.size() && i < m_aDxfStyleFonts.size(); ++i)
    if (SameHandle(m_aDxfStyleHandles[i], h)) {
      out = m_aDxfStyleFonts[i];
      return;
    }
}

// Brings the source kinds (5 is MTEXT, 1 is TEXT, others are attributes) into one set of local
// values, so that everything after the apertures is chosen depends only on those. A stroke font
// that succeeds ends the method early; all other text falls through to the outlines.
void DxfImporter::ImportDxfText(const DxfEntityRecord& rec, int nSource) {
  const bool mtext = nSource == 5;
  std::string text, font;
  double ins[2] = {0, 0}, height = 0, xscale = 1.0, rotation = 0, oblique = 0, refWidth = 0;
  int generation = 0, justify = 0;
  const DwgHandle* style = nullptr;
  // Packs row and column as 3 * row + column: h 1 with v 2 gives 4, which is split again below
  // into column 1 and row 1. Values outside the known ones fall back to left or baseline.
  auto justification = [](int h, int v) { return 3 * (v == 2 ? 1 : (v == 3 ? 2 : 0)) + (h >= 0 && h <= 2 ? h : 0); };
  if (mtext) {
    const DxfMtextTail& m = rec.mtext;
    text = m.text ? m.text : "";
    ins[0] = m.insertion[0];
    ins[1] = m.insertion[1];
    height = m.height;
    rotation = std::atan2(m.xAxis[1], m.xAxis[0]);
    // Attachment 1 to 9 becomes 0 to 8, with row 0 at the top; 5 gives 4, the middle of the middle
    // row.
    justify = m.attachment >= 1 && m.attachment <= 9 ? m.attachment - 1 : 0;
    style = m.style;
    // Without a stated width, one text height per character is allowed.
    refWidth = m.width > 0 ? m.width : static_cast<double>(text.size()) * m.height;
    // Seen from behind, the text is mirrored and turned half round.
    if (rec.extrusion[2] < 0) {
      generation = 2;
      rotation += kMtextTurn;
    }
  } else {
    auto take = [&](const auto& t, const char* value) {
      text = value ? value : "";
      justify = justification(t.hjust, t.vjust);
      // Justified text hangs on its alignment point; only the default uses the insertion point.
      ins[0] = justify ? t.alignment[0] : t.insertion[0];
      ins[1] = justify ? t.alignment[1] : t.insertion[1];
      height = t.height;
      xscale = t.widthFactor;
      rotation = t.rotation;
      oblique = t.oblique;
      generation = t.generation;
      style = t.style;
    };
    if (nSource == 1) take(rec.text, rec.text.text);
    else take(rec.attrib, rec.attrib.value);
  }
  // 2 mirrors, 4 turns upside down, and 6 does both.
  const bool mirror = generation == 2 || generation == 6;
  const bool upside = generation == 4 || generation == 6;
  FindDxfStyleFont(font, style);
  if (mtext) {
    // Must come before the rewrite, which removes the code. A leading "\fArial|b0;" gives the font
    // "Arial" and overrides the style; codes further on do not change the font.
    if (text.size() > 2 && text[0] == '\\' && (text[1] == 'f' || text[1] == 'F')) {
      const size_t end = text.find_first_of("{};|", 3);
      if (end != std::string::npos) font = text.substr(2, end - 2);
    }
    text = RewriteMtext(text);
  }
  ins[0] *= m_dDxfScale;
  ins[1] *= m_dDxfScale;
  // Heights and widths now use the unit of aperture sizes, while the insertion point stays in
  // coordinates; placing multiplies by 1000000 again.
  height *= m_dDxfScale / 1000000.0;
  refWidth *= m_dDxfScale / 1000000.0;
  // Tested after the rewrite, so MTEXT made only of codes asks for no aperture.
  if (text.empty()) return;
  bool replaced = false;
  if (EqualsNoCase(font, "STANDARD")) {
    font = m_strTextStyle;
    // Also switches off the slant further down.
    replaced = true;
  }

  // The text's aperture: the fill pair, or a Round of the text's line width.
  const int fill = GetProfileInt("DXFIn", "Fill", 1);
  const int quality = AsciiToInt(GetProfileString("DXFIn", "Quality", "5000").c_str());
  int fillSlot = -1, clearSlot = -1;
  if (fill) {
    fillSlot = m_doc.FindOrAddAperture(true, 0, "Poex", 0.0, 0.0, 0);
    clearSlot = m_doc.FindOrAddAperture(true, 0, "Poin", 0.0, 0.0, 0);
    // Both slots are needed before anything is made, since a filled glyph may have holes.
    if (fillSlot < 0 || clearSlot < 0) {
      ++m_nApertureFullSkips;
      return;
    }
    m_doc.m_nImportWidth = 0;
  } else {
    // Rounded up to the next thousandth: a height of 0.125 with a ratio of 10 gives 0.0125, then
    // 0.013.
    const double w = m_nTextOption ? std::ceil(height / m_dTextRatio * 1000.0) / 1000.0 : m_dDefText;
    const int slot = m_doc.FindOrAddAperture(true, 0, "Round", w, w, 0);
    if (slot < 0 || slot >= kApertureSlots) {
      ++m_nApertureFullSkips;
      return;
    }
    m_doc.m_nImportAperture = slot;
    m_doc.m_nImportWidth = static_cast<int>(m_doc.m_pApertureSize[static_cast<size_t>(slot)].x) / 10;
  }

  // The import settings ImportShxText reads; a text it had no aperture for
  // is counted with the others and makes nothing.
  m_doc.m_strTextStyle = m_strTextStyle;
  m_doc.m_nTextOption = m_nTextOption;
  m_doc.m_dDefText = m_dDefText;
  m_doc.m_dTextRatio = m_dTextRatio;
  bool apertureFull = false;
  auto shx = [&](const std::string& t, const std::string& f, double* at, double xs, double ob, int gen, int just) {
    ShxImportTextParams p;
    p.text = t;
    p.font = f;
    p.insert = at;
    p.height = height;
    p.xscale = xs;
    p.rotation = rotation;
    p.oblique = ob;
    p.generation = gen;
    p.ownAperture = 1;
    p.ncCode = 0;
    p.justify = just;
    const int before = m_doc.m_nTextApertureFull;
    // Marks where the list ended, so a failed attempt can be told from earlier beams. With an
    // empty list this is null and the walk below runs to the beginning.
    const COrvaneBeam* last = m_doc.m_listBeams.GetTail();
    const int rc = m_doc.ImportShxText(p);
    if (rc == 0) {
      // The text goes on as TrueType text: what the failed attempt made
      // (heads without strokes) would stand beside it as a second text.
      BeamList made;
      // Walking back from the tail and adding at the head keeps the original order.
      for (POSITION pos = m_doc.m_listBeams.GetTailPosition(); pos;) {
        COrvaneBeam* b = m_doc.m_listBeams.GetPrev(pos);
        if (b == last) break;
        made.AddHead(b);
      }
      if (!made.IsEmpty()) m_doc.DeleteBeamsFromList(made);
    }
    if (m_doc.m_nTextApertureFull != before) {
      // Only the increase is added, since the document's counter also holds earlier texts. The
      // flag stops the caller from trying outlines for a text already counted.
      m_nApertureFullSkips += m_doc.m_nTextApertureFull - before;
      apertureFull = true;
    }
    return rc != 0;
  };
  // MTEXT waits until after the word wrap, because its breaks must be in the text first.
  if (!mtext && font.find(".shx") != std::string::npos) {
    // A copy, because the callee gets a pointer to it and the outline path still needs the
    // original point.
    double at[2] = {ins[0], ins[1]};
    if (shx(text, font, at, xscale, oblique, generation, justify) || apertureFull) return;
  }
  const std::string shxFont = font;
  const bool shxMtext = mtext && IsShxFontName(font);
  std::string face = IsShxFontName(font) ? ShxFaceName(font) : font;

  const bool italic = !replaced && oblique != 0.0;
  GlyphProvider& provider = GetGlyphProvider();
  std::unique_ptr<GlyphFont> glyphs = provider.OpenFont(face, quality, false, italic);
  bool useItalic = italic;
  // An unknown font is reported once and replaced by the configured style, which may itself be a
  // stroke font.
  if (!glyphs) {
    AppendComplaint(m_doc.m_strImportErrorLog, StrFormat("%s Replaced with %s", face.c_str(), m_strTextStyle.c_str()), 1);
    face = m_strTextStyle;
    if (face.find(".shx") != std::string::npos) {
      double at[2] = {ins[0], ins[1]};
      if (shx(text, face, at, xscale, oblique, generation, justify) || apertureFull) return;
    }
  }
  // A font the system quietly replaced is treated like a missing one, so that the configured style
  // is used. The italic flag goes too, or the widths below would follow the wrong rule.
  if (!glyphs || (!face.empty() && glyphs->Metrics().substituted)) {
    glyphs = provider.OpenFont(m_strTextStyle, quality, false, false);
    useItalic = false;
    replaced = true;
  }
  // The ascent is the divisor of the scale on the next lines.
  if (!glyphs || glyphs->Metrics().ascent <= 0) return;
  const GlyphFontMetrics& metrics = glyphs->Metrics();
  const double scale = height / metrics.ascent;
  const double lineStep = metrics.height + metrics.externalLeading;
  const std::array<GlyphAbc, 256> abc = glyphs->AbcWidths();
  // Slanted glyphs advance by their black width alone, others by the full cell.
  auto advance = [&](char c) {
    const GlyphAbc& w = abc[static_cast<unsigned char>(c)];
    return useItalic ? w.b : w.a + w.b + w.c;
  };
  // Into glyph units, the unit in which the lines are measured.
  if (scale != 0.0) refWidth /= scale;
  // An MTEXT point marks the top of the block, so the first baseline lies one ascent below it.
  double lineOffset = mtext ? -metrics.ascent : 0.0;

  // Measuring, and the MTEXT word wrap.
  std::vector<double> widths(1, 0.0);
  int breaks = 0;
  {
    long candidate = -1;
    double candidateWidth = 0.0;
    const double spaceB = abc[' '].b;
    auto wrap = [&]() {
      // With a limit of 100, words of 40 and blanks of 10, "aaa bbb ccc" reaches 140. The second
      // blank becomes a break, the line keeps 100 - 10 = 90, and 40 moves to the new line. A
      // single word wider than the limit has no blank to break at and stays whole.
      if (widths.back() > refWidth && candidate >= 0) {
        text[static_cast<size_t>(candidate)] = '\r';
        const double moved = widths.back() - candidateWidth;
        widths.back() = candidateWidth - spaceB;
        widths.push_back(moved);
        ++breaks;
        candidate = -1;
      }
    };
    for (size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (IsLineBreak(text, i)) {
        if (c == '\\') ++i;
        widths.push_back(0.0);
        ++breaks;
        candidate = -1;
        continue;
      }
      if (mtext) {
        // Tested before the blank is added, so a blank at the end of a line cannot push it over
        // the limit.
        if (static_cast<signed char>(c) <= 32) wrap();
        widths.back() += advance(c);
        if (static_cast<signed char>(c) <= 32) {
          candidate = static_cast<long>(i);
          candidateWidth = widths.back();
        }
      } else if (static_cast<unsigned char>(c) > 31) {
        // Codes 128 to 255 are drawn with their CP1252 glyphs and counted.
        widths.back() += advance(c);
      }
    }
    // The last word has no blank after it to trigger the test.
    if (mtext) wrap();
  }

  const int column = justify % 3, row = justify / 3;
  if (shxMtext) {
    // The SHX road places the block as the TrueType road does: the first
    // line's top on the point, middle and bottom raised by half or all of
    // the block's height.
    double at[2] = {ins[0], ins[1] - height * 1000000.0};
    // Two breaks at a height of 0.1 give 0.1 + 0.3334, so 433400 in coordinates.
    const double block = (height + breaks * 1.667 * height) * 1000000.0;
    if (row == 1) at[1] += block / 2.0;
    else if (row == 2) at[1] += block;
    // Only the column is passed on, as the row is already in the point.
    if (shx(text, shxFont, at, 1.0, 0.0, 0, column) || apertureFull) return;
  }

  const std::string attributes = FormatTextAttributes(face, mirror ? 1 : 0, 0, useItalic ? 1 : 0, fill, height,
                                                      rotation * kDegreesPerRadian, xscale, quality, column,
                                                      upside ? 1 : 0);
  const double sign = mirror ? 1.0 : -1.0;
  std::vector<double> shift(widths.size(), 0.0);
  for (size_t i = 0; i < widths.size(); ++i) {
    const double w = widths[i] * std::fabs(scale * xscale);
    // Centred text moves back by half its width, right-aligned text by all of it: a width of 0.4
    // gives -200000 or -400000. Mirrored text runs the other way, hence the sign.
    if (column == 1) shift[i] = sign * w * 500000.0;
    else if (column == 2) shift[i] = sign * w * 1000000.0;
  }
  double v = 0.0;
  // From the first line's top to the last baseline, in coordinates.
  const double c = std::fabs((breaks * lineStep + metrics.ascent) * scale) * 1000000.0;
  if (row == 1) v = c / 2.0;
  else if (row == 2) v = c;
  // TEXT rows move the block down from its point, MTEXT rows move it up, because MTEXT already
  // starts at its top.
  if (mtext) v = -v;

  VertexBuffer own;
  own.Allocate(kTextBufferVertices);
  // A private buffer is swapped in, so the caller's vertices survive. The guard is declared after
  // it and so is destroyed first, swapping back on every way out.
  m_doc.m_pImportBuffer.Swap(own);
  struct Restore {
    COrvaneDoc& doc;
    VertexBuffer& own;
    ~Restore() {
      doc.m_pImportBuffer.Swap(own);
      doc.m_nBufferCount = 0;
    }
  } restore{m_doc, own};
  // Set again before each commit of a filled text; without fill the Round chosen above stays in
  // force.
  auto useFillAperture = [&] {
    if (!fill) return;
    m_doc.m_nImportAperture = fillSlot;
  };
  size_t line = 0;
  auto head = [&]() {
    useFillAperture();
    ImportVertex* b = m_doc.m_pImportBuffer.data();
    b[0] = b[1] = ImportVertex();
    b[0].m_dX = b[1].m_dX = ins[0];
    // The head is a short upright stroke of 3000 at the line's baseline, which keeps the line's
    // place even if it draws no glyph.
    b[0].m_dY = ins[1] + lineOffset * scale * 1000000.0 - v;
    b[1].m_dY = b[0].m_dY + 3000.0;
    m_doc.m_nBufferCount = 2;
    ClampImportBuffer();
    if (COrvaneBeam* h = m_doc.CommitImportPolyline()) {
      h->m_nGroup = kGroupHead;
      std::string lineText;
      // The text is scanned again to pick out this line alone; control codes are left out, but
      // "%%" codes stay as written.
      for (size_t i = 0, n = 0; i < text.size(); ++i) {
        if (IsLineBreak(text, i)) {
          if (text[i] == '\\') ++i;
          ++n;
          continue;
        }
        if (n == line && static_cast<unsigned char>(text[i]) >= 32) lineText += text[i];
      }
      h->m_strAttr = attributes + lineText;
    }
    m_doc.m_nBufferCount = 0;
  };
  double xOffset = 0.0;
  bool firstGlyph = true;
  auto draw = [&](char ch, bool advances) {
    const GlyphOutline outline = glyphs->Outline(static_cast<unsigned char>(ch));
    if (firstGlyph) {
      // Pulls the line's first glyph left so that its outline starts at the line's origin.
      xOffset = -outline.originX;
      firstGlyph = false;
    }
    BeamList glyph;
    for (const GlyphContour& contour : outline.contours) {
      std::vector<CPoint> pts = FlattenGlyphContour(contour);
      // A single point draws no line.
      if (pts.size() < 2) continue;
      if (pts.size() > static_cast<size_t>(kContourPoints)) pts.resize(kContourPoints);
      ImportVertex* b = m_doc.m_pImportBuffer.data();
      const GlyphPlacement place{xOffset, lineOffset, scale, xscale, mirror, upside, shift[line], v, rotation};
      for (size_t k = 0; k < pts.size(); ++k) {
        const CPoint q = PlaceGlyphPoint(pts[k], place);
        b[k] = ImportVertex();
        b[k].m_dX = q.x + ins[0];
        b[k].m_dY = q.y + ins[1];
      }
      m_doc.m_nBufferCount = static_cast<int>(pts.size());
      ClampImportBuffer();
      useFillAperture();
      COrvaneBeam* member = m_doc.CommitImportPolyline();
      m_doc.m_nBufferCount = 0;
      if (!member) continue;
      member->m_nGroup = kGroupMember;
      // Only the head carries the attributes.
      member->m_strAttr.clear();
      glyph.AddTail(member);
    }
    // Called once the glyph is complete, so that all its contours are seen together.
    if (fill) m_doc.ClassifyGlyphContours(glyph, clearSlot + 10);
    // Without an advance, the next glyph is drawn over this one.
    if (advances) xOffset += advance(ch);
  };

  // Comes before the glyphs, so each group begins with its head; later lines get theirs at the
  // break.
  head();
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (IsLineBreak(text, i)) {
      if (ch == '\\') ++i;
      xOffset = 0.0;
      lineOffset -= lineStep;
      ++line;
      firstGlyph = true;
      head();
      continue;
    }
    if (static_cast<unsigned char>(ch) < 32) continue;
    if (ch == '%' && i + 2 < text.size() && text[i + 1] == '%') {
      const char code = text[i + 2];
      // Together with the loop's own step this passes both percent signs and the code letter.
      i += 2;
      switch (code) {
        case 'p':
        case 'P':
          // The sign is built from two glyphs in one place, and only the second moves on.
          draw('+', false);
          draw('_', true);
          break;
        case 'd':
        case 'D':
          // Raised by a third of a line for the degree sign, then lowered again for the text after
          // it.
          lineOffset += lineStep / 3.0;
          draw('o', true);
          lineOffset -= lineStep / 3.0;
          break;
        case 'c':
        case 'C':
          draw('o', false);
          draw('-', true);
          break;
        case '%': draw('%', true); break;
        default: break;  // underline, overline and other codes are dropped
      }
      continue;
    }
    draw(ch, true);
  }
}

void DxfImporter::ImportDxfLeader(const DxfEntityRecord& rec) {
  const int n = rec.leader.vertexCount;
  // A path needs two points.
  if (n < 2 || !rec.leader.vertices) return;
  if (!TakeLineAperture()) return;
  PrepareImportBuffer(n + 2);
  for (int i = 0; i < n; ++i) {
    ImportVertex& v = m_doc.m_pImportBuffer[i];
    v = ImportVertex();
    // Vertices are stored as x, y, z triples; z is ignored.
    v.m_dX = rec.leader.vertices[3 * i] * m_dDxfScale;
    v.m_dY = rec.leader.vertices[3 * i + 1] * m_dDxfScale;
  }
  m_doc.m_nBufferCount = n;
  ClampImportBuffer();
  m_doc.CommitImportPolyline();
  m_doc.m_nBufferCount = 0;
}

void DxfImporter::ImportDxfDimension(const DxfEntityRecord& rec) {
  // A dimension block that holds a dimension of itself ends here.
  if (m_nDimensionDepth >= kMaxDimensionDepth || !rec.dimension.block) return;
  // Saved because the loop makes each block entity the current one; the fields after the dimension
  // must find it again.
  const DwgHandle* dimension = m_pDxfEntityId;
  ++m_nDimensionDepth;
  // Each nesting level needs a record of its own; on the heap, nested dimensions do not fill the
  // stack.
  auto entity = std::make_unique<DxfEntityRecord>();
  const DwgHandle* cursor = nullptr;
  for (bool ok = m_drawing.FirstEntity(rec.dimension.block, &cursor); ok; ok = m_drawing.NextEntity(&cursor)) {
    if (!m_drawing.CurrentEntity(*entity)) continue;
    // The block entity is the current one while it converts, so that its
    // vertices and attributes are read for it.
    m_pDxfEntityId = cursor;
    ++m_nDimensionBlockEntities;
    ImportDxfEntity(*entity);
    // Converting an entity may move the drawing's position, for example to its attributes, so it
    // is set back before the next step.
    m_drawing.GotoEntity(cursor);
  }
  --m_nDimensionDepth;
  m_pDxfEntityId = dimension;
  // The caller's own walk over the entities continues from here.
  m_drawing.GotoEntity(dimension);
}

void DxfImporter::ImportDxfAttributes(const DxfEntityRecord&) {
  // Each attribute is drawn on its own layer, and the insert's layer is put back at the end.
  const int layer = m_doc.m_nImportLayer;
  auto attrib = std::make_unique<DxfEntityRecord>();
  for (bool ok = m_drawing.FirstAttrib(m_pDxfEntityId, *attrib); ok; ok = m_drawing.NextAttrib(*attrib)) {
    m_doc.m_nImportLayer = FindDxfLayerIndex(attrib->layer);
    // Attributes on an unknown or unwanted layer, or marked invisible in either place, make no
    // text.
    if (m_doc.m_nImportLayer <= 0 || (attrib->attrib.flags & 1) || attrib->invisible) continue;
    ImportDxfText(*attrib, 2);
  }
  m_doc.m_nImportLayer = layer;
}

}  // namespace vorplex
