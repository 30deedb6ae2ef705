// Text groups: splitting and formatting attribute strings, placing a
// line's members by justification code, sorting filled glyph contours into
// filled and clear polygons, and the 16.16 fixed-point conversions.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "cadexchange/textgroup.h"
#include "document/orvanedoc.h"
#include "tests/document/doc_fixture.h"

namespace textgrouptest {
namespace {

using namespace vorplex;

// Receives the outputs of SplitTextAttributes in argument order: eleven attribute fields in f,
// then whatever follows them in text. Tests compare f as a whole or by index, so the index is the
// field's position in the attribute string.
struct Split {
  std::array<std::string, 11> f;
  std::string text;
};

// Every output is loaded with fill before the call, so a test can tell an output the splitter left
// alone (still fill) from one it set to empty.
Split SplitOf(const COrvaneDoc& doc, const std::string& attr, const std::string& fill) {
  Split s;
  s.f.fill(fill);
  s.text = fill;
  doc.SplitTextAttributes(attr, s.f[0], s.f[1], s.f[2], s.f[3], s.f[4], s.f[5], s.f[6], s.f[7], s.f[8], s.f[9],
                          s.f[10], s.text);
  return s;
}

class TextGroup : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    doc_ = NewDoc();
    // The slot index is ten less than the D-code that Path takes: slot 0 is D10, and a size of 100
    // gives 0.010 in, so one unit is 0.1 mil.
    doc_->SetAperture(0, "Round", 100, 100, "");  // D10: 0.010 in
    doc_->SetAperture(1, "Poex", 0, 0, "");       // D11
    doc_->SetAperture(2, "Poin", 0, 0, "");       // D12
  }
  void TearDown() override {
    // The document is released while the base fixture is still set up, the reverse of the order in
    // SetUp.
    doc_.reset();
    DocTest::TearDown();
  }
  // Builds one object through the edit buffer and returns it as it stands in the document's list.
  // Coordinates are micro-inches. The first vertex is pushed with kind 0 and the later ones with
  // kind 1; a closed contour gets a final kind 2 entry whose coordinates are just zeros.
  COrvaneBeam* Path(const std::vector<std::pair<int, int>>& pts, int dcode, bool closed = false) {
    for (size_t i = 0; i < pts.size(); ++i) doc_->PushVertex(pts[i].first, pts[i].second, i == 0 ? 0 : 1, 0.0, 0);
    if (closed) doc_->PushVertex(0, 0, 2, 0.0, 0);
    return doc_->CommitEditBuffer(dcode, 1);
  }
  std::vector<COrvaneBeam*> Objects() const {
    std::vector<COrvaneBeam*> out;
    // GetNextBeam moves p on as it returns the current object, so the result follows the
    // document's list order, which the contour tests compare.
    for (POSITION p = doc_->GetFirstBeamPosition(); p;) out.push_back(doc_->GetNextBeam(p));
    return out;
  }

  std::unique_ptr<COrvaneDoc> doc_;
};

// Only the first eleven commas separate fields. Everything after the eleventh is text, so both the
// comma inside "Hello, world," and the one at its end survive.
TEST_F(TextGroup, SplitKeepsCommasOfTheText) {
  Split s = SplitOf(*doc_, "Arial,1,0,1,0,0.2500,15.000,1.000,5000,4,1,Hello, world,", "old");
  const std::array<std::string, 11> want = {"Arial", "1", "0", "1", "0", "0.2500", "15.000", "1.000", "5000", "4", "1"};
  EXPECT_EQ(s.f, want);
  EXPECT_EQ(s.text, "Hello, world,");
}

// The three inputs are an empty first field, a string with no comma, and an empty string. In each
// case the splitter must give up before it writes any output, so all twelve still hold "old".
TEST_F(TextGroup, SplitLeavesOutputsAloneWithoutALeadingField) {
  for (const char* attr : {",1,0,1,0,0.2500,15.000,1.000,5000,4,1,text", "no comma here", ""}) {
    Split s = SplitOf(*doc_, attr, "old");
    for (const std::string& f : s.f) EXPECT_EQ(f, "old") << attr;
    EXPECT_EQ(s.text, "old") << attr;
  }
}

// Once a first field is found, all outputs are written. Here two commas give f[0] and f[1], the
// remainder "rest" goes to the text rather than to f[2], and f[2] to f[10] become empty instead of
// keeping "old".
TEST_F(TextGroup, SplitOfAShortStringEmptiesTheMissingFields) {
  Split s = SplitOf(*doc_, "romans.shx,0,rest", "old");
  EXPECT_EQ(s.f[0], "romans.shx");
  EXPECT_EQ(s.f[1], "0");
  for (size_t i = 2; i < 11; ++i) EXPECT_EQ(s.f[i], "") << i;
  EXPECT_EQ(s.text, "rest");
}

// Both forms write the height with four decimals. The struct form copies rotation and xscale as
// the strings it was given, while the argument form takes numbers and prints four decimals, so
// 12.5 becomes "12.5000".
TEST_F(TextGroup, FormsAAndBShareOneLayout) {
  TextAttributeFields a;
  a.font = "DejaVu Sans";
  a.mirror = 1;
  a.bold = 0;
  a.italic = 1;
  a.fill = 1;
  a.height = 0.125;
  a.rotation = "0.000";
  a.xscale = "1.000";
  a.quality = "5000";
  a.justify = 4;
  a.upside = 0;
  EXPECT_EQ(FormatTextAttributes(a), "DejaVu Sans,1,0,1,1,0.1250,0.000,1.000,5000,4,0,");
  EXPECT_EQ(FormatTextAttributes("romans.shx", 0, 0, 0, 0, 0.1, 12.5, -1.0, 500, 2, 1),
            "romans.shx,0,0,0,0,0.1000,12.5000,-1.0000,500,2,1,");
  // What one form writes, the splitter reads back.
  Split s = SplitOf(*doc_, FormatTextAttributes(a) + "A, B", "");
  // The formatted string ends in a comma, so the text can be appended directly; that eleventh
  // comma is what makes "A, B" the text and keeps its own comma.
  EXPECT_EQ(s.f[0], "DejaVu Sans");
  EXPECT_EQ(s.f[9], "4");
  EXPECT_EQ(s.text, "A, B");
}

// Two strokes of a line made about (0, 0) with the 0.010-in round D10:
// their box is (-5, -5, 405, 705) mils.
struct JustifyCase {
  const char* name;
  int code;
  bool mirror;
  bool originShifted;
  double rotation;
  int wantX0, wantY0;  // where vertex 0 of the first stroke (0, 0) goes, micro-inch
  int wantX1, wantY1;  // and vertex 1 (400000, 0)
};

TEST_F(TextGroup, JustifyPlacesTheStrokesByCode) {
  // Code 4 takes half the box width from x, 1000 - 200 = 800 mils, and half the height from y,
  // 2000 - 350 = 1650. Code 8 gives 1000 - 405 = 595 and 2000 - 700 = 1300: the drop is the height
  // argument, not the box top of 705. Mirrored code 2 puts the left edge, -5, on the insertion
  // point, hence 1005. With the origin shift, code 1 gives 1000 - 200 - 100 = 700.
  const JustifyCase cases[] = {
      {"code 0", 0, false, false, 0.0, 1000000, 2000000, 1400000, 2000000},
      {"code 4 centres the box and lowers by half the height", 4, false, false, 0.0, 800000, 1650000, 1200000,
       1650000},
      {"code 8 ends at the right edge, lowered by the height", 8, false, false, 0.0, 595000, 1300000, 995000,
       1300000},
      {"code 2 mirrored starts from the left edge", 2, true, false, 0.0, 1005000, 2000000, 1405000, 2000000},
      {"rotation about the insertion point", 0, false, false, 90.0, 1000000, 2000000, 1000000, 2400000},
      {"origin-shifted: column 1 less the origin", 1, false, true, 0.0, 700000, 2000000, 1100000, 2000000},
      {"origin-shifted: column 0 keeps its shift", 0, false, true, 0.0, 1000000, 2000000, 1400000, 2000000},
  };
  for (const JustifyCase& c : cases) {
    // Strokes of the previous case are dropped, and the origin below is set in both branches, so
    // no case depends on the one before it.
    doc_->ClearObjects();
    // The origin is in mils: 100.0 moves a result by 100000 micro-inches.
    doc_->m_dOriginX = c.originShifted ? 100.0 : 0.0;
    doc_->m_dOriginY = c.originShifted ? 50.0 : 0.0;
    BeamList members;
    members.AddTail(Path({{0, 0}, {400000, 0}}, 10));
    members.AddTail(Path({{0, 0}, {0, 700000}}, 10));
    // The expected positions are worked out from this box, which includes the 5-mil half width of
    // the round aperture on each side. If it differs, the numbers below mean nothing, so the test
    // stops.
    ASSERT_EQ(doc_->BeamListExtents(members), CRect(-5, -5, 405, 705)) << "fixture";
    doc_->JustifyTextGroup(members, 1.0, 2.0, c.code, c.mirror, 0.7, c.rotation, c.originShifted);
    // Only the horizontal stroke is measured; the vertical one is there to give the box its
    // height.
    const COrvaneBeam* s = members.GetHead();
    EXPECT_NEAR(s->m_pVertices[0].m_dX, c.wantX0, 1e-3) << c.name;
    EXPECT_NEAR(s->m_pVertices[0].m_dY, c.wantY0, 1e-3) << c.name;
    EXPECT_NEAR(s->m_pVertices[1].m_dX, c.wantX1, 1e-3) << c.name;
    EXPECT_NEAR(s->m_pVertices[1].m_dY, c.wantY1, 1e-3) << c.name;
  }
}

TEST_F(TextGroup, OriginShiftedRotationTurnsAboutTheUnshiftedPoint) {
  doc_->m_dOriginX = 100.0;
  doc_->m_dOriginY = 50.0;
  BeamList members;
  members.AddTail(Path({{0, 0}, {400000, 0}}, 10));
  doc_->JustifyTextGroup(members, 1.0, 2.0, 0, false, 0.5, 180.0, true);
  // Moved to (1000000, 2000000) and (1400000, 2000000), then half a turn
  // about (900000, 1950000).
  const COrvaneBeam* s = members.GetHead();
  // A half turn maps a point to twice the centre minus the point: x is 1800000 - 1000000 = 800000
  // and y is 3900000 - 2000000 = 1900000.
  EXPECT_NEAR(s->m_pVertices[0].m_dX, 800000, 1e-3);
  EXPECT_NEAR(s->m_pVertices[0].m_dY, 1900000, 1e-3);
  EXPECT_NEAR(s->m_pVertices[1].m_dX, 400000, 1e-3);
  EXPECT_NEAR(s->m_pVertices[1].m_dY, 1900000, 1e-3);
}

TEST_F(TextGroup, AnEmptyGroupStaysWhereItIs) {
  COrvaneBeam* head = Path({{1000000, 2000000}, {1000000, 2003000}}, 10);
  head->m_nGroup = kGroupHead;
  BeamList none;
  // The head object is in the document but not in the list passed in. Code 4 and a 30-degree
  // rotation would both visibly move it if the call reached beyond its members, so the comparisons
  // below are exact.
  doc_->JustifyTextGroup(none, 5.0, 5.0, 4, false, 1.0, 30.0, false);
  EXPECT_EQ(head->m_pVertices[0].m_dX, 1000000);
  EXPECT_EQ(head->m_pVertices[1].m_dY, 2003000);
  EXPECT_EQ(Objects().size(), 1u);
}

TEST_F(TextGroup, AFilledOKeepsItsOuterAndClearsItsInnerAtTheEnd) {
  BeamList glyph;
  COrvaneBeam* outer = Path({{0, 0}, {1000000, 0}, {1000000, 1000000}, {0, 1000000}}, 11, true);
  COrvaneBeam* inner = Path({{250000, 250000}, {750000, 250000}, {750000, 750000}, {250000, 750000}}, 11, true);
  glyph.AddTail(inner);  // the inner one first: it moves, the outer does not
  glyph.AddTail(outer);
  // Committed after both contours, so that the inner one is not already last in the document;
  // otherwise its move to the end could not be seen.
  COrvaneBeam* later = Path({{3000000, 0}, {3500000, 0}}, 10);
  doc_->ClassifyGlyphContours(glyph, 12);
  EXPECT_EQ(outer->m_nKind, kBeamPolygon);
  EXPECT_EQ(outer->m_nDcode, 11);
  EXPECT_EQ(inner->m_nKind, kBeamVoid);
  EXPECT_EQ(inner->m_nDcode, 12);
  // The document order was outer, inner, later. A cleared contour changes its kind, takes the
  // second aperture code and goes behind every other object, while the filled one keeps its place.
  EXPECT_EQ(Objects(), (std::vector<COrvaneBeam*>{outer, later, inner}));
}

TEST_F(TextGroup, ContoursWithEqualRectanglesAreNeverCompared) {
  // The second square lies inside the first's rectangle and its first
  // point inside the first's region, but the rectangles are equal.
  BeamList glyph;
  COrvaneBeam* a = Path({{0, 0}, {1000000, 0}, {1000000, 1000000}, {0, 1000000}}, 11, true);
  // The same square as a, started from another corner, so the two differ in their points but not
  // in their rectangle.
  COrvaneBeam* b = Path({{0, 1000000}, {0, 0}, {1000000, 0}, {1000000, 1000000}}, 11, true);
  ASSERT_EQ(a->m_rect, b->m_rect);
  glyph.AddTail(a);
  glyph.AddTail(b);
  doc_->ClassifyGlyphContours(glyph, 12);
  EXPECT_EQ(a->m_nKind, kBeamPolygon);
  EXPECT_EQ(b->m_nKind, kBeamPolygon);
  EXPECT_EQ(Objects(), (std::vector<COrvaneBeam*>{a, b}));
}

TEST_F(TextGroup, AContourInsideTheBoxButOutsideTheShapeStaysFilled) {
  // An L whose box holds the small square, which lies in the L's notch.
  BeamList glyph;
  COrvaneBeam* ell = Path({{0, 0}, {1000000, 0}, {1000000, 300000}, {300000, 300000}, {300000, 1000000}, {0, 1000000}},
                          11, true);
  // The dot spans 600000 to 800000 on both axes, while the L is only 300000 wide in each arm. A
  // test on rectangles alone would clear the dot; the test against the shape itself must keep it
  // filled.
  COrvaneBeam* dot = Path({{600000, 600000}, {800000, 600000}, {800000, 800000}, {600000, 800000}}, 11, true);
  glyph.AddTail(ell);
  glyph.AddTail(dot);
  doc_->ClassifyGlyphContours(glyph, 12);
  EXPECT_EQ(dot->m_nKind, kBeamPolygon);
  EXPECT_EQ(ell->m_nKind, kBeamPolygon);
}

// In 16.16 form 65536 stands for 1.0. 0.99999999 scales to just under 65536 and is cut to 65535
// rather than rounded up.
TEST_F(TextGroup, FixedPointTruncatesTowardZero) {
  EXPECT_EQ(COrvaneDoc::DoubleToFixed(1.0), 65536);
  EXPECT_EQ(COrvaneDoc::DoubleToFixed(-1.5), -98304);
  EXPECT_EQ(COrvaneDoc::DoubleToFixed(0.99999999), 65535);
  EXPECT_EQ(COrvaneDoc::DoubleToFixed(-0.99999999), -65535);
  EXPECT_EQ(COrvaneDoc::FixedToInt(98304), 1);
  // -98304 is -1.5 and must give -1, and -65535 must give 0. A plain arithmetic right shift by 16
  // would round down to -2 and -1, so negative values need division or an equivalent.
  EXPECT_EQ(COrvaneDoc::FixedToInt(-98304), -1);
  EXPECT_EQ(COrvaneDoc::FixedToInt(-65535), 0);
  EXPECT_EQ(COrvaneDoc::FixedPointToPoint(FixedPoint{-65537, 131071}), CPoint(-1, 1));
}

}  // namespace
}  // namespace textgrouptest
