// Font file stems of drawing text styles and the TrueType faces they
// stand for (the drawing import looks faces up; the DXF export names the
// file of a face).
#pragma once

#include <span>
#include <string>

namespace vorplex {

struct FontFaceRow {
  const char* key;   // the font file's name without extension
  const char* face;  // the face name
};

// The 217 rows in table order.
std::span<const FontFaceRow> FontFaceTable();

// The face of the first row whose key equals the stem without regard to
// case, else "DEFAULTFONT" (the import then uses its default font).
std::string DxfFontFaceName(const std::string& strStem);
// The key of the first row whose face equals the face without regard to
// case, else the face unchanged.
std::string DxfFontFile(const std::string& strFace);

}  // namespace vorplex
