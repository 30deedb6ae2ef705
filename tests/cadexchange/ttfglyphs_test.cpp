// The glyph provider measured against the fonts' own tables, its face
// substitution, and the flattening of glyph contour records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "cadexchange/ttfglyphs.h"
#include "fontoracle.h"
#include "platform/strings.h"

namespace ttfglyphstest {
namespace {

using namespace vorplex;

// Opens installed faces through the glyph provider and compares the metrics, widths and outlines
// with values worked out from the font tables. The table reader opens the path that the font
// reports in its metrics, so both sides measure the same file. Font units become device units by
// the factor cell height over usWinAscent plus usWinDescent. The provider tests need the DejaVu
// and Liberation families installed, while the first two flattening tests build their contours by
// hand and need no font.
FixedPoint Fx(double x, double y) { return FixedPoint{COrvaneDoc::DoubleToFixed(x), COrvaneDoc::DoubleToFixed(y)}; }

// Picks the families by prefix, so the list may also hold related faces beyond the six that the
// next test names. The metrics test runs over all of them.
std::vector<std::string> InstalledTestFaces() {
  std::vector<std::string> out;
  for (const std::string& face : GetGlyphProvider().FaceNames()) {
    if (StartsWithNoCase(face, "DejaVu") || StartsWithNoCase(face, "Liberation")) out.push_back(face);
  }
  return out;
}

TEST(GlyphProvider, OffersTheInstalledTestFacesOnce) {
  const std::vector<std::string> faces = GetGlyphProvider().FaceNames();
  // The order matters for the next check too: adjacent_find sees only equal neighbours, so it
  // finds every duplicate only in a sorted list.
  EXPECT_TRUE(std::is_sorted(faces.begin(), faces.end()));
  EXPECT_EQ(std::adjacent_find(faces.begin(), faces.end()), faces.end());
  for (const char* face : {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "Liberation Sans", "Liberation Serif",
                           "Liberation Mono"}) {
    EXPECT_NE(std::find(faces.begin(), faces.end(), face), faces.end()) << face;
  }
}

// Families fontconfig knows only in the given format.
std::set<std::string> FamiliesOf(const char* format) {
  // The names are copied into a set because the strings belong to the font set, which is destroyed
  // before the return.
  std::set<std::string> out;
  FcPattern* p = FcPatternCreate();
  FcPatternAddString(p, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>(format));
  FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
  if (FcFontSet* set = FcFontList(nullptr, p, os)) {
    for (int i = 0; i < set->nfont; ++i) {
      FcChar8* s = nullptr;
      // A font may carry several family names, so the index runs on until fontconfig reports no
      // further match.
      for (int j = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, j, &s) == FcResultMatch; ++j)
        out.insert(reinterpret_cast<const char*>(s));
    }
    FcFontSetDestroy(set);
  }
  FcObjectSetDestroy(os);
  FcPatternDestroy(p);
  return out;
}

TEST(GlyphProvider, OffersAndOpensOnlyTrueTypeOutlines) {
  FcInit();
  // Holds families that have no TrueType file at all. A family installed in both formats is left
  // out, since the provider may rightly offer it.
  std::set<std::string> otherOnly;
  const std::set<std::string> trueType = FamiliesOf("TrueType");
  for (const char* format : {"CFF", "Type 1"}) {
    for (const std::string& f : FamiliesOf(format))
      if (!trueType.count(f)) otherOnly.insert(f);
  }
  // Without such a family the loop below would check nothing, so the test reports a skip instead
  // of a pass.
  if (otherOnly.empty()) GTEST_SKIP() << "no font without TrueType outlines installed";
  const std::vector<std::string> faces = GetGlyphProvider().FaceNames();
  for (const std::string& f : otherOnly) {
    EXPECT_EQ(std::find(faces.begin(), faces.end(), f), faces.end()) << f;
    // Asking for an unusable face must still give a font: a substitute, marked as one, that comes
    // from a .ttf file.
    std::unique_ptr<GlyphFont> font = GetGlyphProvider().OpenFont(f, 5000, false, false);
    ASSERT_TRUE(font) << f;
    EXPECT_TRUE(font->Metrics().substituted) << f;
    EXPECT_TRUE(EndsWithNoCase(font->Metrics().file, ".ttf")) << f << ": " << font->Metrics().file;
  }
}

TEST(GlyphProvider, MetricsFollowTheFontTables) {
  const std::vector<std::string> faces = InstalledTestFaces();
  // Guards against an empty or short list, with which the loop would pass without testing much.
  ASSERT_GE(faces.size(), 6u);
  for (const std::string& face : faces) {
    for (int cell : {5000, 10000}) {
      std::unique_ptr<GlyphFont> font = GetGlyphProvider().OpenFont(face, cell, false, false);
      ASSERT_TRUE(font) << face;
      const GlyphFontMetrics& m = font->Metrics();
      EXPECT_FALSE(m.substituted) << face;
      fontoracle::Font oracle(m.file);
      ASSERT_TRUE(oracle.tables.ok) << m.file;
      const fontoracle::FontTables& t = oracle.tables;
      // The cell height covers the win ascent and descent, not the em. With 2048 units per em and
      // a win total of 2560, a cell of 5000 gives 5000 * 2048 / 2560 = 4000 pixels per em.
      const double winTotal = t.winAscent + t.winDescent;
      const double s = cell / winTotal;  // device units per font unit
      EXPECT_NEAR(m.ppem, cell * t.unitsPerEm / winTotal, 1e-9) << face;
      // The ascent follows the typographic ascender, although the scale comes from the win values.
      EXPECT_EQ(m.ascent, std::lround(t.typoAscender * s)) << face;
      EXPECT_NEAR(m.height, cell, 1) << face;
      // Only the part of the line gap that the win cell does not already cover counts as leading.
      // With a win total of 2400 and an hhea total of 2300, a line gap of 200 leaves 200 - 100 =
      // 100 units, and one of 50 leaves -50, which is taken as 0.
      const double gap = t.lineGap - (winTotal - (t.hheaAscender - t.hheaDescender));
      EXPECT_EQ(m.externalLeading, std::lround(std::max(0.0, gap) * s)) << face;
      const std::array<GlyphAbc, 256> abc = font->AbcWidths();
      for (int c = 32; c < 127; ++c) {
        const GlyphAbc& w = abc[static_cast<size_t>(c)];
        // The three parts must add up to the rounded advance exactly, as any error here would
        // build up along a line of text. The single parts get a tolerance below.
        EXPECT_EQ(w.a + w.b + w.c, std::lround(oracle.Advance(static_cast<unsigned long>(c)) * s))
            << face << " '" << static_cast<char>(c) << "'";
        // A space has an advance but no black box to compare with.
        if (c == ' ') continue;
        const auto box = oracle.BlackBox(static_cast<unsigned long>(c));
        EXPECT_NEAR(w.a, box.first * s, 1.0) << face << " '" << static_cast<char>(c) << "'";
        // The width depends on two edges, each of which may be a unit off, so it gets twice the
        // tolerance of the left bearing.
        EXPECT_NEAR(w.b, (box.second - box.first) * s, 2.0) << face << " '" << static_cast<char>(c) << "'";
      }
    }
  }
}

TEST(GlyphProvider, LiberationLeadingComesFromTheLineGap) {
  // Liberation Sans has a line gap beyond its usWinAscent and usWinDescent;
  // DejaVu Sans has none.
  std::unique_ptr<GlyphFont> lib = GetGlyphProvider().OpenFont("Liberation Sans", 5000, false, false);
  std::unique_ptr<GlyphFont> dv = GetGlyphProvider().OpenFont("DejaVu Sans", 5000, false, false);
  ASSERT_TRUE(lib && dv);
  fontoracle::Font o(lib->Metrics().file);
  // Checks the premise first: an installed font without a line gap would make the leading check
  // below meaningless.
  ASSERT_GT(o.tables.lineGap, 0);
  EXPECT_GT(lib->Metrics().externalLeading, 0);
  EXPECT_EQ(dv->Metrics().externalLeading, 0);
}

// A name that differs only in case is the same face, reported in the font's own spelling and not
// as substituted. The expected face for an unknown name is asked of fontconfig at run time,
// because it depends on the fonts of the machine.
TEST(GlyphProvider, ReportsTheFaceItSelected) {
  struct Case {
    const char* asked;
    std::string want;
    bool substituted;
  };
  const Case cases[] = {
      {"DejaVu Sans", "DejaVu Sans", false},
      {"dejavu sans", "DejaVu Sans", false},
      {"Arial", "Liberation Sans", true},
      {"NoSuchFace", fontoracle::Match("NoSuchFace").family, true},
  };
  for (const Case& c : cases) {
    // An empty expectation could match an empty reported face, so it fails here first.
    ASSERT_FALSE(c.want.empty()) << c.asked;
    std::unique_ptr<GlyphFont> font = GetGlyphProvider().OpenFont(c.asked, 5000, false, false);
    ASSERT_TRUE(font) << c.asked;
    EXPECT_EQ(font->Metrics().face, c.want) << c.asked;
    EXPECT_EQ(font->Metrics().substituted, c.substituted) << c.asked;
  }
}

// Each style must come from a file of its own. Choosing a style keeps the family name and does not
// count as a substitution.
TEST(GlyphProvider, BoldAndItalicChooseTheirFiles) {
  std::unique_ptr<GlyphFont> regular = GetGlyphProvider().OpenFont("Liberation Sans", 5000, false, false);
  std::unique_ptr<GlyphFont> bold = GetGlyphProvider().OpenFont("Liberation Sans", 5000, true, false);
  std::unique_ptr<GlyphFont> italic = GetGlyphProvider().OpenFont("Liberation Sans", 5000, false, true);
  ASSERT_TRUE(regular && bold && italic);
  // An empty path here would let both inequality checks below pass for the wrong reason.
  EXPECT_FALSE(regular->Metrics().file.empty());
  EXPECT_NE(bold->Metrics().file, regular->Metrics().file);
  EXPECT_NE(italic->Metrics().file, regular->Metrics().file);
  EXPECT_EQ(bold->Metrics().face, "Liberation Sans");
  EXPECT_FALSE(bold->Metrics().substituted);
}

TEST(GlyphProvider, OutlinesAreContourRecordsAtTheCellHeight) {
  std::unique_ptr<GlyphFont> font = GetGlyphProvider().OpenFont("DejaVu Sans", 5000, false, false);
  ASSERT_TRUE(font);
  fontoracle::Font oracle(font->Metrics().file);
  const double s = 5000.0 / (oracle.tables.winAscent + oracle.tables.winDescent);
  // 'O': two contours of splines, within the black box.
  const GlyphOutline o = font->Outline('O');
  // Asserted before the outline is walked, since an empty outline would pass the range checks
  // without testing a point.
  ASSERT_EQ(static_cast<int>(o.contours.size()), oracle.Contours('O'));
  const auto box = oracle.BlackBox('O');
  EXPECT_NEAR(o.originX, box.first * s, 1.0);
  bool spline = false;
  for (const GlyphContour& c : o.contours) {
    for (const GlyphCurve& r : c.curves) {
      spline = spline || r.kind == kGlyphQSpline;
      for (const FixedPoint& p : r.points) {
        // Coordinates are 16.16 fixed point, so 65536 is one device unit. Off-curve points are
        // held to the box as well, with one unit of slack.
        EXPECT_GE(p.x / 65536.0, box.first * s - 1);
        EXPECT_LE(p.x / 65536.0, box.second * s + 1);
      }
    }
  }
  EXPECT_TRUE(spline);
  // 'H' has only lines, and its top lies at the cap height.
  const GlyphOutline h = font->Outline('H');
  ASSERT_EQ(h.contours.size(), 1u);
  int top = INT32_MIN;
  for (const GlyphCurve& r : h.contours[0].curves) {
    EXPECT_EQ(r.kind, kGlyphLine);
    for (const FixedPoint& p : r.points) top = std::max(top, p.y);
  }
  // The tolerance is far below one device unit, so the outline has to keep its fractions;
  // coordinates rounded to whole units would fail at most scales.
  EXPECT_NEAR(top / 65536.0, oracle.tables.capHeight * s, 0.01);
  // A space has no contours.
  EXPECT_TRUE(font->Outline(' ').contours.empty());
}

TEST(GlyphFlattening, LinesGiveTheirPointsAndCloseOnTheStart) {
  GlyphContour c;
  c.start = Fx(0.75, -0.75);  // truncated toward zero: (0, 0)
  // Truncation shows best at -0.5, which gives 0 where rounding down would give -1. Likewise 100.9
  // gives 100 and 50.5 gives 50. The start is not repeated in the record, so the flattening has to
  // add the closing point itself.
  c.curves.push_back(GlyphCurve{kGlyphLine, {Fx(100.9, 0), Fx(100, 50.5), Fx(-0.5, 50)}});
  EXPECT_EQ(FlattenGlyphContour(c), (std::vector<CPoint>{{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}}));
}

TEST(GlyphFlattening, SplinePiecesEndAtIntegerMidpoints) {
  // From S (0, 0): off-curve points (0, 101) and (101, 101), on-curve end
  // (101, 0).  The first piece ends halfway between the off-curve points,
  // at (0 + 101 / 2, 101) = (50, 101), the second at the end.
  GlyphContour c;
  c.start = Fx(0, 0);
  // One record of three points yields two quadratic pieces: (0, 0), (0, 101), (50, 101) and then
  // (50, 101), (101, 101), (101, 0). The odd 101 shows that the midpoint is halved as an integer,
  // 50 and not 50.5.
  c.curves.push_back(GlyphCurve{kGlyphQSpline, {Fx(0, 101), Fx(101, 101), Fx(101, 0)}});
  const std::vector<CPoint> pts = FlattenGlyphContour(c);
  ASSERT_GE(pts.size(), 6u);
  EXPECT_EQ(pts.front(), CPoint(0, 0));
  // The spline itself ends at (101, 0), so this last point comes from closing the contour.
  EXPECT_EQ(pts.back(), CPoint(0, 0));
  EXPECT_NE(std::find(pts.begin(), pts.end(), CPoint(50, 101)), pts.end());
  EXPECT_NE(std::find(pts.begin(), pts.end(), CPoint(101, 0)), pts.end());
  // The pieces S, S, Q, E keep to the hull of their points.
  for (const CPoint& p : pts) {
    EXPECT_GE(p.x, 0);
    EXPECT_LE(p.x, 101);
    EXPECT_GE(p.y, 0);
    EXPECT_LE(p.y, 101);
  }
}

// The cell is 20 times higher, and the larger glyph must get more than three times the points: if
// the small one has 20, the large one needs over 60.
TEST(GlyphFlattening, FinerAtAHigherCellHeight) {
  std::unique_ptr<GlyphFont> coarse = GetGlyphProvider().OpenFont("DejaVu Sans", 500, false, false);
  std::unique_ptr<GlyphFont> fine = GetGlyphProvider().OpenFont("DejaVu Sans", 10000, false, false);
  ASSERT_TRUE(coarse && fine);
  // The at() call throws on an outline without contours, so a missing glyph fails the test.
  const size_t n1 = FlattenGlyphContour(coarse->Outline('O').contours.at(0)).size();
  const size_t n2 = FlattenGlyphContour(fine->Outline('O').contours.at(0)).size();
  EXPECT_GT(n2, n1 * 3);
}

}  // namespace
}  // namespace ttfglyphstest
