// Text groups: how a vectorised text line keeps its parameters.
//
// The document has no text objects.  Every text line becomes a head
// object (m_nGroup kGroupHead: a two-vertex path from the anchor (x, y) to
// (x, y + 3000) micro-inch, never drawn) followed by the members
// (kGroupMember) that draw its glyphs.  The head's m_strAttr holds the
// attribute string: eleven comma-separated fields and then the line's
// characters, which may hold commas themselves:
//
//   font, mirror, bold, italic, fill, height (inches, "%.4lf"), rotation
//   (degrees), x scale, quality (TrueType cell height), justification code
//   0..8 (3 x row + column), upside down, text
//
// Justification: column 0 starts the line at the insertion point, 1
// centres it, 2 ends it there; row 0 puts the first baseline on the
// insertion point, row 1 moves the text down by half its height, row 2 by
// its whole height.
#pragma once

#include <string>

namespace vorplex {

// The eleven fields of an attribute string before the text.  Rotation, x
// scale and quality are kept as texts: the TrueType text tool stores its
// settings as typed.
struct TextAttributeFields {
  std::string font;
  int mirror = 0;
  int bold = 0;
  int italic = 0;
  int fill = 0;
  double height = 0.0;  // inches
  std::string rotation;
  std::string xscale;
  std::string quality;
  int justify = 0;
  int upside = 0;
};

// Form A: "%s,%d,%d,%d,%d,%.4lf,%s,%s,%s,%d,%d," (rotation, x scale and
// quality as given).
std::string FormatTextAttributes(const TextAttributeFields& f);
// Form B: rotation and x scale as "%.4lf", quality as "%d"; the same
// layout as form A.
std::string FormatTextAttributes(const std::string& font, int mirror, int bold, int italic, int fill, double height,
                                 double rotation, double xscale, int quality, int justify, int upside);

}  // namespace vorplex
