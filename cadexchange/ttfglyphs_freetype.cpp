// The program's glyph provider: fonts found by fontconfig, read with
// FreeType from their TrueType tables, measured the way screen fonts of a
// given cell height are.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>

#include "cadexchange/ttfglyphs.h"
#include "platform/strings.h"

namespace vorplex {

namespace {

// Finds installed TrueType fonts with fontconfig and reads their outlines and metrics with
// FreeType. The provider sorts candidates by nearness and has Make open them in turn until one
// works; Make derives a single scale from the requested cell height and hands the open face to a
// FreeTypeFont. That font loads glyphs in font units, applies synthetic bold and slant there, and
// multiplies by the scale last. Widths and outlines both go through Load, so they agree with each
// other.
constexpr int kDefaultCellHeight = 16;  // a font asked for with height 0

// Returns a copy, since the string fontconfig hands out belongs to the pattern. A missing value
// and an index past the last one both give "", which the family loops use as their end.
std::string FcText(FcPattern* p, const char* object, int index) {
  FcChar8* s = nullptr;
  if (FcPatternGetString(p, object, index, &s) != FcResultMatch || !s) return std::string();
  return reinterpret_cast<const char*>(s);
}

bool IsTrueTypeFormat(FcPattern* p) { return FcText(p, FC_FONTFORMAT, 0) == "TrueType"; }

int32_t ToFixed(double deviceUnits) {
  const double v = std::round(deviceUnits * 65536.0);
  // The negated tests also catch NaN, and clamping is needed because casting a double outside the
  // range of int32_t is undefined. In range, 1.5 becomes 98304.
  if (!(v > INT32_MIN)) return INT32_MIN;
  if (!(v < INT32_MAX)) return INT32_MAX;
  return static_cast<int32_t>(v);
}

// Owns one FreeType face. Its methods are const but share that face's glyph slot, which each Load
// overwrites, so outline data must be used before the next Load and one font must not be used from
// two threads at once.
class FreeTypeFont : public GlyphFont {
 public:
  FreeTypeFont(FT_Face face, GlyphFontMetrics metrics, double scale, FT_Pos embolden, const FcMatrix* matrix)
      : face_(face), metrics_(std::move(metrics)), scale_(scale), embolden_(embolden) {
    if (matrix) {
      // Copied by value in 16.16 form, because the matrix belongs to a pattern that OpenFont
      // destroys after Make.
      matrix_.xx = static_cast<FT_Fixed>(matrix->xx * 65536.0);
      matrix_.xy = static_cast<FT_Fixed>(matrix->xy * 65536.0);
      matrix_.yx = static_cast<FT_Fixed>(matrix->yx * 65536.0);
      matrix_.yy = static_cast<FT_Fixed>(matrix->yy * 65536.0);
      hasMatrix_ = true;
    }
  }
  // A font has to go before its provider, as FT_Done_FreeType also frees the faces still open in
  // the library.
  ~FreeTypeFont() override { FT_Done_Face(face_); }

  const GlyphFontMetrics& Metrics() const override { return metrics_; }

  std::array<GlyphAbc, 256> AbcWidths() const override {
    std::array<GlyphAbc, 256> out{};
    for (int code = 0; code < 256; ++code) {
      FT_Pos advance = 0;
      FT_BBox box{};
      // Stays true when loading fails, so such a code gets widths of zero.
      bool blank = true;
      if (Load(static_cast<unsigned char>(code), &advance)) {
        blank = face_->glyph->outline.n_points == 0;
        if (!blank) FT_Outline_Get_BBox(&face_->glyph->outline, &box);
      }
      GlyphAbc& w = out[static_cast<size_t>(code)];
      const int adv = static_cast<int>(std::lround(advance * scale_));
      if (blank) {
        // A blank glyph has no black box, so its whole advance goes into C.
        w.c = adv;
        continue;
      }
      // Rounds outwards so that the box covers the outline. At scale 0.01, xMin 150, xMax 1040 and
      // advance 1200 give A = 1, B = 11 - 1 = 10 and C = 12 - 1 - 10 = 1.
      w.a = static_cast<int>(std::floor(box.xMin * scale_));
      w.b = static_cast<int>(std::ceil(box.xMax * scale_)) - w.a;
      // Taken as the remainder so that A + B + C is exactly the rounded advance; it is negative
      // when the glyph reaches past it.
      w.c = adv - w.a - w.b;
    }
    return out;
  }

  GlyphOutline Outline(unsigned char code) const override {
    GlyphOutline out;
    if (!Load(code, nullptr)) return out;
    FT_Outline& o = face_->glyph->outline;
    if (o.n_points == 0) return out;
    FT_BBox box{};
    FT_Outline_Get_BBox(&o, &box);
    // Rounded as in AbcWidths, so originX equals that character's A width.
    out.originX = static_cast<int>(std::floor(box.xMin * scale_));
    int first = 0;
    for (int c = 0; c < o.n_contours; ++c) {
      // FreeType stores the index of each contour's last point; the first follows from the contour
      // before.
      const int last = o.contours[c];
      if (last >= first) out.contours.push_back(Contour(o, first, last));
      first = last + 1;
    }
    return out;
  }

 private:
  // Loads the glyph of a CP1252 code in font units (synthetic bold and
  // slant applied); the advance in font units when asked.
  bool Load(unsigned char code, FT_Pos* advance) const {
    const uint32_t cp = Cp1252CodePoint(code);
    FT_UInt index = FT_Get_Char_Index(face_, cp);
    // Index 0 means the font lacks the character. Symbol fonts keep their glyphs at 0xF000 plus
    // the code, so that charmap is tried next.
    if (index == 0 && FT_Select_Charmap(face_, FT_ENCODING_MS_SYMBOL) == 0) {
      index = FT_Get_Char_Index(face_, 0xF000u | code);
      // Puts the Unicode charmap back, or the next character would be looked up in the symbol one.
      // If the index is still 0, the font's missing-glyph shape is loaded.
      FT_Select_Charmap(face_, FT_ENCODING_UNICODE);
    }
    // Unscaled loading leaves the points in font units and unhinted, so scale_ is applied just
    // once, by the callers.
    if (FT_Load_Glyph(face_, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0) return false;
    if (face_->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    // Thickens in x only and comes before the slant, so that the matrix slants the already bold
    // shape.
    if (embolden_ > 0) FT_Outline_EmboldenXY(&face_->glyph->outline, embolden_, 0);
    if (hasMatrix_) FT_Outline_Transform(&face_->glyph->outline, &matrix_);
    // Widened by the same strength as the outline, to keep the space after the glyph.
    if (advance) *advance = face_->glyph->metrics.horiAdvance + embolden_;
    return true;
  }

  FixedPoint Point(double x, double y) const { return FixedPoint{ToFixed(x * scale_), ToFixed(y * scale_)}; }

  // One contour in records: from an on-curve point, lines through runs of
  // on-curve points, splines through runs of off-curve points and the
  // on-curve point after them, ending on the start.
  GlyphContour Contour(const FT_Outline& o, int first, int last) const {
    const int n = last - first + 1;
    // Takes an index relative to the contour, as at does; first is added here.
    auto onCurve = [&](int i) { return FT_CURVE_TAG(o.tags[first + i]) == FT_CURVE_TAG_ON; };
    auto at = [&](int i) { return Point(o.points[first + i].x, o.points[first + i].y); };
    int k = 0;
    while (k < n && !onCurve(k)) ++k;
    GlyphContour c;
    std::vector<int> order;  // the points after the start, once round
    if (k < n) {
      c.start = at(k);
      // Wraps round the contour: with 5 points and a start at 2 the order is 3, 4, 0, 1.
      for (int j = 1; j < n; ++j) order.push_back((k + j) % n);
    } else {
      // No point on the curve: start halfway between the last and the first.
      const FT_Vector& a = o.points[last];
      const FT_Vector& b = o.points[first];
      c.start = Point((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
      // The start is a made-up point here, so all the contour's own points still have to be
      // visited.
      for (int j = 0; j < n; ++j) order.push_back(j);
    }
    // An index and not a pointer, since appending to curves can move the records.
    int open = -1;  // the record being filled
    for (int i : order) {
      if (onCurve(i)) {
        // From an on-curve start, the points on, off, on, on give a line record with the first, a
        // spline record with the next two, and a new line record with the last.
        if (open >= 0 && c.curves[static_cast<size_t>(open)].kind == kGlyphQSpline) {
          c.curves[static_cast<size_t>(open)].points.push_back(at(i));  // ends the spline
          open = -1;
          continue;
        }
        if (open < 0) {
          c.curves.push_back(GlyphCurve{kGlyphLine, {}});
          open = static_cast<int>(c.curves.size()) - 1;
        }
      } else if (open < 0 || c.curves[static_cast<size_t>(open)].kind != kGlyphQSpline) {
        // Starting the spline also ends a line record that was being filled, because open moves on
        // to the new one.
        c.curves.push_back(GlyphCurve{kGlyphQSpline, {}});
        open = static_cast<int>(c.curves.size()) - 1;
      }
      c.curves[static_cast<size_t>(open)].points.push_back(at(i));
    }
    // A contour that ends off the curve needs the start as the spline's end point. A line record
    // needs nothing, as the reader closes the contour itself.
    if (open >= 0 && c.curves[static_cast<size_t>(open)].kind == kGlyphQSpline)
      c.curves[static_cast<size_t>(open)].points.push_back(c.start);
    return c;
  }

  FT_Face face_;
  GlyphFontMetrics metrics_;
  double scale_;  // device units per font unit
  // In font units, like the points it is applied to; 0 means no synthetic bold.
  FT_Pos embolden_;
  FT_Matrix matrix_{};
  bool hasMatrix_ = false;
};

// Owns the FreeType library that its fonts' faces live in, so it must outlast them.
class FreeTypeGlyphProvider : public GlyphProvider {
 public:
  FreeTypeGlyphProvider() {
    // A null library makes OpenFont return null; FaceNames still works, as it asks fontconfig
    // alone.
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    FcInit();
  }
  ~FreeTypeGlyphProvider() override {
    if (library_) FT_Done_FreeType(library_);
  }

  std::vector<std::string> FaceNames() override {
    // The set both sorts the names and drops the repeats that the styles of one family bring.
    std::set<std::string> names;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
    // fontconfig returns only the properties listed here, so the format must be among them for the
    // test in the loop.
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FONTFORMAT, nullptr);
    if (FcFontSet* set = FcFontList(nullptr, pattern, objects)) {
      for (int i = 0; i < set->nfont; ++i) {
        if (!IsTrueTypeFormat(set->fonts[i])) continue;
        // A font can carry several family names, for instance in different languages; each is
        // listed.
        for (int j = 0;; ++j) {
          std::string family = FcText(set->fonts[i], FC_FAMILY, j);
          if (family.empty()) break;
          names.insert(family);
        }
      }
      FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return std::vector<std::string>(names.begin(), names.end());
  }

  std::unique_ptr<GlyphFont> OpenFont(const std::string& face, int cellHeight, bool bold, bool italic) override {
    if (!library_) return nullptr;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions have to run before sorting: they add the configured aliases and fill in
    // the defaults that matching relies on.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    std::unique_ptr<GlyphFont> font;
    // The best match that has TrueType outlines.
    if (FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result)) {
      // Goes on to the next candidate when Make fails, so one unreadable file does not end the
      // search.
      for (int i = 0; i < set->nfont && !font; ++i) {
        if (!IsTrueTypeFormat(set->fonts[i])) continue;
        // Merges the request with the font found, which brings in the embolden flag and the matrix
        // that Make reads.
        FcPattern* ready = FcFontRenderPrepare(nullptr, pattern, set->fonts[i]);
        if (!ready) continue;
        font = Make(ready, face, cellHeight);
        FcPatternDestroy(ready);
      }
      FcFontSetDestroy(set);
    }
    FcPatternDestroy(pattern);
    return font;
  }

 private:
  // Returns null when the font cannot be used, closing the face if it was opened; on success the
  // face passes to the FreeTypeFont.
  std::unique_ptr<GlyphFont> Make(FcPattern* match, const std::string& asked, int cellHeight) {
    const std::string file = FcText(match, FC_FILE, 0);
    int index = 0;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FT_Face face = nullptr;
    if (file.empty() || FT_New_Face(library_, file.c_str(), index, &face) != 0) return nullptr;
    FT_ULong glyfLength = 0;
    // With a null buffer FreeType reports only the table's length, which is enough to show that
    // the font has a glyf table.
    if (!FT_IS_SFNT(face) || FT_Load_Sfnt_Table(face, TTAG_glyf, 0, nullptr, &glyfLength) != 0 ||
        face->units_per_EM == 0) {
      FT_Done_Face(face);
      return nullptr;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    const double hheaAscent = hhea ? hhea->Ascender : face->ascender;
    const double hheaDescent = hhea ? hhea->Descender : face->descender;
    const double lineGap = hhea ? hhea->Line_Gap : 0.0;
    // FreeType marks an absent OS/2 table with version 0xFFFF. The hhea descender is negative
    // below the baseline, so its sign is turned to match usWinDescent.
    double winAscent = os2 && os2->version != 0xFFFF ? os2->usWinAscent : hheaAscent;
    double winDescent = os2 && os2->version != 0xFFFF ? os2->usWinDescent : -hheaDescent;
    // An empty cell would make the scale below divide by zero.
    if (winAscent + winDescent <= 0) {
      winAscent = face->units_per_EM;
      winDescent = 0;
    }
    const double typoAscent = os2 && os2->version != 0xFFFF ? os2->sTypoAscender : hheaAscent;

    GlyphFontMetrics m;
    m.file = file;
    m.unitsPerEm = face->units_per_EM;
    double scale = 0.0;  // device units per font unit
    if (cellHeight == 0) cellHeight = kDefaultCellHeight;
    // With 1000 units per em and a cell of 900 + 300 units, height 24 gives scale 0.02 and 20
    // pixels per em, while -24 gives 0.024 and 24 pixels per em.
    if (cellHeight > 0) scale = cellHeight / (winAscent + winDescent);
    else scale = -static_cast<double>(cellHeight) / face->units_per_EM;
    m.ppem = scale * face->units_per_EM;
    m.ascent = static_cast<int>(std::lround(typoAscent * scale));
    // The two parts are rounded separately, so the sum can differ from the height asked for: 12.5
    // and 3.5 give 13 + 4 = 17 for a cell of 16.
    m.height = static_cast<int>(std::lround(winAscent * scale) + std::lround(winDescent * scale));
    // The Windows cell may already include part of the line gap: a gap of 100 with cells of 1200
    // and 1150 leaves 50. A negative rest counts as 0.
    const double extra = lineGap - ((winAscent + winDescent) - (hheaAscent - hheaDescent));
    m.externalLeading = static_cast<int>(std::lround(std::max(0.0, extra) * scale));
    // The face used: the family name that matches the one asked for, else
    // the font's first.
    for (int j = 0;; ++j) {
      std::string family = FcText(match, FC_FAMILY, j);
      if (family.empty()) break;
      if (j == 0) m.face = family;
      if (EqualsNoCase(family, asked)) {
        m.face = family;
        break;
      }
    }
    // Case is ignored, so asking for "arial" and getting "Arial" is no substitution.
    m.substituted = !EqualsNoCase(m.face, asked);

    FcBool embolden = FcFalse;
    FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
    FcMatrix* matrix = nullptr;
    FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix);
    // Integer division in font units: 2048 units per em give a strength of 85.
    const FT_Pos strength = embolden ? face->units_per_EM / 24 : 0;
    return std::make_unique<FreeTypeFont>(face, std::move(m), scale, strength, matrix);
  }

  FT_Library library_ = nullptr;
};

}  // namespace

std::unique_ptr<GlyphProvider> MakeFreeTypeGlyphProvider() { return std::make_unique<FreeTypeGlyphProvider>(); }

}  // namespace vorplex
