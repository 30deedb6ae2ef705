// TrueType glyphs for text vectorising: fonts by face name with the
// metrics, character widths and outlines the text vectorisers read, behind
// an interface that tests can replace.  The program's provider reads the
// installed fonts through fontconfig and FreeType.
//
// Units are device units of a font made at a cell height (ascent plus
// descent) of `cellHeight` units, so that ppem = cellHeight x unitsPerEm /
// (usWinAscent + usWinDescent).  Outlines are unhinted, y up, in 16.16
// fixed point, in the record form of native glyph outlines: each contour
// starts at an on-curve point and runs through line records (every point
// on the curve) and quadratic-spline records (off-curve points, with an
// on-curve point implied halfway between two of them, ending on the
// curve).  The contour closes back to its start.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "document/orvanedoc.h"
#include "platform/types.h"

namespace vorplex {

enum GlyphCurveKind : int {
  kGlyphLine = 1,     // a line to each point
  kGlyphQSpline = 2,  // quadratic B-spline: off-curve points, the last one on the curve
};

struct GlyphCurve {
  int kind = kGlyphLine;
  std::vector<FixedPoint> points;
};

struct GlyphContour {
  FixedPoint start;
  std::vector<GlyphCurve> curves;
};

struct GlyphOutline {
  int originX = 0;  // left edge of the black box from the glyph's origin
  std::vector<GlyphContour> contours;  // none for a blank glyph (a space)
};

// Widths of one character: A the space before the black box, B the black
// box, C the space after it; A + B + C is the advance.
struct GlyphAbc {
  int a = 0;
  int b = 0;
  int c = 0;
};

struct GlyphFontMetrics {
  std::string face;          // the face actually used
  bool substituted = false;  // it is not the face asked for
  std::string file;          // the font file read
  int unitsPerEm = 0;
  double ppem = 0.0;
  int ascent = 0;            // typographic ascender (OS/2 sTypoAscender)
  int height = 0;            // cell height: usWinAscent plus usWinDescent, scaled
  int externalLeading = 0;   // line gap beyond the cell
};

class GlyphFont {
 public:
  virtual ~GlyphFont() = default;
  virtual const GlyphFontMetrics& Metrics() const = 0;
  // Codes 0..255 as CP1252 characters.
  virtual std::array<GlyphAbc, 256> AbcWidths() const = 0;
  virtual GlyphOutline Outline(unsigned char code) const = 0;
};

class GlyphProvider {
 public:
  virtual ~GlyphProvider() = default;
  // The faces with TrueType outlines, sorted, each once.
  virtual std::vector<std::string> FaceNames() = 0;
  // The font nearest to the face asked for (see Metrics().substituted);
  // null when no font can be made.  A cell height below 0 asks for that
  // many pixels per em.
  virtual std::unique_ptr<GlyphFont> OpenFont(const std::string& face, int cellHeight, bool bold, bool italic) = 0;
};

// The provider in use (never null): the installed one, else the
// program's fontconfig and FreeType provider.
GlyphProvider& GetGlyphProvider();
// Installs a provider (not owned); null restores the program's own.
void SetGlyphProvider(GlyphProvider* provider);
std::unique_ptr<GlyphProvider> MakeFreeTypeGlyphProvider();

// The outline path of one contour, flattened to integer device points:
// the start, lines to the points of line records, each quadratic-spline
// record as cubic pieces, and a line back to the start (the last point).
// The pieces of a spline record start at the previous on-curve point S,
// take S and the record's next point Q as control points and end halfway
// (integer midpoint) between Q and the point after it, or at the record's
// last point for the last pair.  Every outline point goes through
// COrvaneDoc::FixedPointToPoint first.  Curves are flattened to within
// kGlyphFlatness device units.
inline constexpr double kGlyphFlatness = 0.5;
std::vector<CPoint> FlattenGlyphContour(const GlyphContour& contour);

// Where the text vectorisers put a flattened outline point (device units),
// in micro-inch from the insertion point: moved by the glyph's x offset and
// the line offset (device units), scaled (inches per unit, x by the x
// scale), mirrored in x and y as asked, shifted (micro-inch, truncated:
// +shiftX, -shiftY) and turned by the rotation (radians) about the
// insertion point.
struct GlyphPlacement {
  double xOffset = 0.0;
  double lineOffset = 0.0;
  double scale = 0.0;
  double xscale = 1.0;
  bool mirror = false;
  bool upside = false;
  double shiftX = 0.0;
  double shiftY = 0.0;
  double rotation = 0.0;
};
CPoint PlaceGlyphPoint(const CPoint& p, const GlyphPlacement& g);

}  // namespace vorplex
