// What the tests know of an installed font, read straight from its file
// with fontconfig and FreeType: the font tables and the advances in font
// units.  The provider under test is not used here.
#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <string>

namespace fontoracle {

struct FontTables {
  bool ok = false;
  std::string file;
  std::string family;  // the family fontconfig chose
  int unitsPerEm = 0;
  int winAscent = 0, winDescent = 0;
  int typoAscender = 0, capHeight = 0;  // capHeight: see Font
  int hheaAscender = 0, hheaDescender = 0, lineGap = 0;
};

// The file and family fontconfig gives for a face name (regular and
// upright unless asked otherwise).
inline FontTables Match(const std::string& face, bool bold = false, bool italic = false) {
  FontTables t;
  FcInit();
  FcPattern* p = FcPatternCreate();
  FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
  FcPatternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(p, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult r;
  if (FcPattern* m = FcFontMatch(nullptr, p, &r)) {
    FcChar8* s = nullptr;
    if (FcPatternGetString(m, FC_FILE, 0, &s) == FcResultMatch) t.file = reinterpret_cast<const char*>(s);
    if (FcPatternGetString(m, FC_FAMILY, 0, &s) == FcResultMatch) t.family = reinterpret_cast<const char*>(s);
    FcPatternDestroy(m);
  }
  FcPatternDestroy(p);
  return t;
}

class Font {
 public:
  explicit Font(const std::string& file) {
    tables.file = file;
    if (FT_Init_FreeType(&lib_) != 0) return;
    if (FT_New_Face(lib_, file.c_str(), 0, &face_) != 0) return;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face_, FT_SFNT_HHEA));
    if (!os2 || !hhea) return;
    tables.unitsPerEm = face_->units_per_EM;
    tables.winAscent = os2->usWinAscent;
    tables.winDescent = os2->usWinDescent;
    tables.typoAscender = os2->sTypoAscender;
    // The cap height: OS/2 has it from version 2 on; older tables leave the
    // top of the 'H' to say it.
    tables.capHeight = os2->version >= 2 ? os2->sCapHeight : 0;
    if (tables.capHeight == 0 && FT_Load_Char(face_, 'H', FT_LOAD_NO_SCALE) == 0)
      tables.capHeight = static_cast<int>(face_->glyph->metrics.horiBearingY);
    tables.hheaAscender = hhea->Ascender;
    tables.hheaDescender = hhea->Descender;
    tables.lineGap = hhea->Line_Gap;
    tables.ok = true;
  }
  ~Font() {
    if (face_) FT_Done_Face(face_);
    if (lib_) FT_Done_FreeType(lib_);
  }
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The advance of a character, font units.
  int Advance(unsigned long ch) const {
    if (!face_ || FT_Load_Char(face_, ch, FT_LOAD_NO_SCALE) != 0) return 0;
    return static_cast<int>(face_->glyph->metrics.horiAdvance);
  }
  // The black box's left and right edges of a character, font units.
  std::pair<int, int> BlackBox(unsigned long ch) const {
    if (!face_ || FT_Load_Char(face_, ch, FT_LOAD_NO_SCALE) != 0) return {0, 0};
    const FT_Glyph_Metrics& m = face_->glyph->metrics;
    return {static_cast<int>(m.horiBearingX), static_cast<int>(m.horiBearingX + m.width)};
  }
  // Contours of a character's outline.
  int Contours(unsigned long ch) const {
    if (!face_ || FT_Load_Char(face_, ch, FT_LOAD_NO_SCALE) != 0) return 0;
    return face_->glyph->outline.n_contours;
  }

  FontTables tables;

 private:
  FT_Library lib_ = nullptr;
  FT_Face face_ = nullptr;
};

}  // namespace fontoracle
