// Drawing text, leaders and dimensions through the DXF import: TEXT and
// ATTRIB justification, MTEXT lines, attachment and word wrap, the "%%"
// sequences, font replacement, attributes, TrueType fill, leaders and the
// entities of dimension blocks.  TrueType placement is checked on a glyph
// provider of the test's own (every character a box 100 units wide at an
// ascent of 1,000), fill on the installed DejaVu Sans, SHX text on a font
// the test compiles and on our own romans.shx.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "cadexchange/dxfimport.h"
#include "cadexchange/shxtext.h"
#include "cadexchange/textgroup.h"
#include "cadexchange/ttfglyphs.h"
#include "document/orvanedoc.h"
#include "platform/profile.h"
#include "shxfont.h"
#include "tests/document/doc_fixture.h"
#include "text_objects.h"
#include "tests/cadexchange/dxfdrawing.h"
#include "tests/drawingreader/test_files.h"

namespace dxftexttest {
namespace {

using namespace vorplex;
using tolvex_test::DxfBuilder;

// Every character but the space is a box 100 units wide and 700 tall.
class BoxFont : public GlyphFont {
 public:
  // At a text height of 0.1 in one font unit is 0.1 / 1,000 in, or 100 document units, so a box is
  // 10,000 wide. Height plus external leading, 1,250 + 50, gives the line step of 1,300 units that
  // the TrueType tests expect; changing either moves their numbers.
  explicit BoxFont(const std::string& face) {
    m_.face = face;
    m_.unitsPerEm = 1000;
    m_.ascent = 1000;
    m_.height = 1250;
    m_.externalLeading = 50;
  }
  const GlyphFontMetrics& Metrics() const override { return m_; }
  // The space advances like any other character, so the width of a string is simply its length
  // times 100 units.
  std::array<GlyphAbc, 256> AbcWidths() const override {
    std::array<GlyphAbc, 256> w{};
    for (GlyphAbc& g : w) g = {0, 100, 0};
    return w;
  }
  // A space returns no contour at all, so it moves the pen but leaves no object to count. Other
  // codes, including those above 127, give one closed contour.
  GlyphOutline Outline(unsigned char code) const override {
    GlyphOutline o;
    if (code == ' ') return o;
    GlyphContour c;
    c.start = {0, 0};
    GlyphCurve line;
    // Points are 16.16 fixed point, hence the shift. The last point repeats the start to close the
    // box.
    for (auto [x, y] : {std::pair{100, 0}, {100, 700}, {0, 700}, {0, 0}}) line.points.push_back({x << 16, y << 16});
    c.curves.push_back(line);
    o.contours.push_back(c);
    return o;
  }

 private:
  GlyphFontMetrics m_;
};

// Opens whatever face it is asked for as a box font, so no test depends on installed fonts. The
// requested names are kept in order, which lets a test check the face name that the import
// derived.
class BoxProvider : public GlyphProvider {
 public:
  std::vector<std::string> FaceNames() override { return {"Box"}; }
  std::unique_ptr<GlyphFont> OpenFont(const std::string& face, int, bool, bool) override {
    asked.push_back(face);
    return std::make_unique<BoxFont>(face);
  }
  std::vector<std::string> asked;
};

// Drawings with the layers "0" and "L".
struct Drawing : dxfdrawing::Drawing {
  Drawing() { layers.push_back({"L", 7}); }
};

// TEXT on layer L in style S0.
void Text(DxfBuilder& b, const std::string& text, double x, double y, double h, int hj = 0, int vj = 0,
          double ax = 0, double ay = 0) {
  b.G(0, "TEXT").G(8, "L").Point(10, x, y, 0).G(40, h).G(1, text).G(7, "S0");
  // The justification codes and the second alignment point are written only when a justification
  // is set. Plain left text therefore has just its insertion point, and ax and ay are ignored for
  // it.
  if (hj || vj) b.G(72, std::to_string(hj)).G(73, std::to_string(vj)).Point(11, ax, ay, 0);
}
void Mtext(DxfBuilder& b, const std::string& text, double x, double y, double h, int attachment, double width = 0) {
  b.G(0, "MTEXT").G(8, "L").Point(10, x, y, 0).G(40, h).G(41, width).G(71, std::to_string(attachment)).G(1, text)
      .G(7, "S0");
}

// An importer that watches the polylines of dimension blocks.
class WatchedImporter : public DxfImporter {
 public:
  using DxfImporter::DxfImporter;
  std::vector<int> polylineVertices;  // vertices read for m_pDxfEntityId at each open polyline
  std::vector<bool> cursorIsTheDimension;
  // Counts the vertices reachable from m_pDxfEntityId before the base class converts the polyline.
  // The count stays 0 when that cursor is not on the polyline passed in, so a wrong cursor shows
  // up as a wrong number. The walk reads into a record of its own and leaves rec untouched.
  void ImportDxfOpenPolyline(const DxfEntityRecord& rec) override {
    int n = 0;
    auto v = std::make_unique<DxfEntityRecord>();
    if (SameHandle(HandleValue(m_pDxfEntityId), HandleValue(rec.handle)))
      for (bool ok = Drawing().FirstVertex(m_pDxfEntityId, *v); ok; ok = Drawing().NextVertex(*v)) ++n;
    polylineVertices.push_back(n);
    DxfImporter::ImportDxfOpenPolyline(rec);
  }
  // The comparison comes after the base call on purpose: converting the block moves m_pDxfEntityId
  // through the block's entities, and it has to be back on the dimension when the call returns.
  void ImportDxfDimension(const DxfEntityRecord& rec) override {
    DxfImporter::ImportDxfDimension(rec);
    cursorIsTheDimension.push_back(SameHandle(HandleValue(m_pDxfEntityId), HandleValue(rec.handle)));
  }
};

class DxfText : public DocTest {
 protected:
  // The base class goes first because the font directory and the report file are placed under its
  // dir_. The fonts must be on disk before a test runs an import.
  void SetUp() override {
    DocTest::SetUp();
    doc_ = NewDoc();
    ASSERT_EQ(mkdir((dir_ + "/SHXFONT").c_str(), 0755), 0);
    std::string font, error;
    // The test font is ten units high. Its A is one vertical stroke of full height and its B one
    // horizontal stroke on the baseline, both advancing ten units. At a height of 0.1 in a B
    // therefore covers 100,000 document units, and each letter makes one member object. A suits
    // checks of the top of a line, B checks of width and baseline.
    ASSERT_TRUE(lunsfont::CompileShapeSource(
        "*0,4,Test\n10,2,0,0\n*32,space=>5\n*65,a=0,0 0,10>10\n*66,b=0,0 10,0>10\n", &font, &error))
        << error;
    std::ofstream(dir_ + "/SHXFONT/test.shx", std::ios::binary) << font;
    // The import looks for fonts below dir_, so the replacement font has to be copied there too.
    std::ifstream romans(std::string(VORPLEX_BIN_DIR) + "/SHXFONT/romans.shx", std::ios::binary);
    std::ofstream(dir_ + "/SHXFONT/romans.shx", std::ios::binary) << romans.rdbuf();
    importer_ = std::make_unique<WatchedImporter>(*doc_);
    importer_->m_strReportPath = dir_ + "/DXFREAD.ERR";
  }
  // The glyph provider and the library name are set through free functions and outlive a test.
  // They are put back here, since the provider may still be boxes_, which is destroyed with the
  // fixture.
  void TearDown() override {
    SetGlyphProvider(nullptr);
    SetShxLibraryName("");
    importer_.reset();
    doc_.reset();
    DocTest::TearDown();
  }
  // Returns -1 when the drawing cannot be opened, otherwise the result of the import. Tests
  // compare with 1, so one assertion covers both steps.
  int Import(const Drawing& d) {
    const std::string path = dir_ + "/t.dxf";
    std::ofstream(path, std::ios::binary) << d.Text();
    if (!importer_->OpenDrawing(path)) return -1;
    return importer_->RunDxfImport(importer_->BuildFirstSelection());
  }
  // The single font becomes that of style S0, the style which Text and Mtext write in their code
  // 7.
  int ImportWith(const std::string& font, const std::function<void(DxfBuilder&)>& e) {
    Drawing d;
    d.styleFonts = {font};
    d.entities = e;
    return Import(d);
  }
  std::vector<COrvaneBeam*> Group(int role) const { return textobjects::Objects(*doc_, role); }
  std::vector<COrvaneBeam*> All() const { return textobjects::Objects(*doc_); }
  // Vertices are stored relative to the document origin, which is kept in units a thousand times
  // coarser. Adding it back gives drawing coordinates at 1,000,000 per drawing unit: x = 1 in the
  // DXF reads as 1,000,000 here.
  double X(const COrvaneBeam* b, int i) const { return b->m_pVertices[i].m_dX + doc_->m_dOriginX * 1000.0; }
  double Y(const COrvaneBeam* b, int i) const { return b->m_pVertices[i].m_dY + doc_->m_dOriginY * 1000.0; }
  struct Box {
    // The limits start inverted so that the first vertex replaces all four. An empty list returns
    // them unchanged.
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  };
  Box Extent(const std::vector<COrvaneBeam*>& list) const {
    Box r;
    for (const COrvaneBeam* b : list)
      for (int i = 0; i < b->m_nVertices; ++i) {
        r.minX = std::min(r.minX, X(b, i));
        r.maxX = std::max(r.maxX, X(b, i));
        r.minY = std::min(r.minY, Y(b, i));
        r.maxY = std::max(r.maxY, Y(b, i));
      }
    return r;
  }
  // The text follows the eleventh comma of a head's attribute:
  // "test.shx,0,0,0,0,0.1000,0.0000,1.0000,500,4,0,B" gives "B". Counting from the front keeps
  // commas inside the text itself. The attribute must have at least eleven commas.
  static std::string LineText(const COrvaneBeam* head) {
    const std::string a = head->m_strAttr.str();
    size_t at = 0;
    for (int i = 0; i < 11; ++i) at = a.find(',', at) + 1;
    return a.substr(at);
  }

  std::unique_ptr<COrvaneDoc> doc_;
  std::unique_ptr<WatchedImporter> importer_;
  BoxProvider boxes_;
};

// ---- SHX text ----

TEST_F(DxfText, TextCentredAndMiddleUsesTheAlignmentPointAsCodeFour) {
  // The insertion point (5, 5) differs from the alignment point (1, 2), so using the wrong one
  // cannot pass. The expected 4 is the field just before the last number in the attribute.
  ASSERT_EQ(1, ImportWith("test.shx", [](DxfBuilder& b) { Text(b, "B", 5, 5, 0.1, 1, 2, 1, 2); }));
  const auto heads = Group(kGroupHead);
  ASSERT_EQ(heads.size(), 1u);
  EXPECT_DOUBLE_EQ(X(heads[0], 0), 1000000.0);
  EXPECT_DOUBLE_EQ(Y(heads[0], 0), 2000000.0);
  EXPECT_EQ(heads[0]->m_strAttr, "test.shx,0,0,0,0,0.1000,0.0000,1.0000,500,4,0,B");
  const Box r = Extent(Group(kGroupMember));
  EXPECT_NEAR((r.minX + r.maxX) / 2, 1000000.0, 1000.0);  // centred to the mil
  EXPECT_NEAR(r.minY, 2000000.0 - 50000.0, 1e-6);          // lowered by half the height
}

TEST_F(DxfText, AlignedAndFitTextIsLeftJustifiedAtTheInsertionPoint) {
  for (int hj : {3, 5}) {
    // A new document and importer for each justification, so that the second pass does not count
    // objects of the first.
    doc_ = NewDoc();
    importer_ = std::make_unique<WatchedImporter>(*doc_);
    importer_->m_strReportPath = dir_ + "/DXFREAD.ERR";
    ASSERT_EQ(1, ImportWith("test.shx", [hj](DxfBuilder& b) { Text(b, "BB", 1, 2, 0.1, hj, 0, 9, 2); }));
    const auto heads = Group(kGroupHead);
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_DOUBLE_EQ(X(heads[0], 0), 1000000.0) << hj;
    const Box r = Extent(Group(kGroupMember));
    EXPECT_NEAR(r.minX, 1000000.0, 1e-6) << hj;
    // Two B strokes of 0.1 in end at 1.2 in; stretching to the second point would have ended at 9
    // in.
    EXPECT_NEAR(r.maxX, 1200000.0, 1e-6) << hj;  // its own height, no stretching
  }
}

TEST_F(DxfText, ShxMtextLinesAndBottomAttachmentPutTheLastBaselineOnThePoint) {
  ASSERT_EQ(1, ImportWith("test.shx", [](DxfBuilder& b) { Mtext(b, "A\\PB", 1, 2, 0.1, 7, 10); }));
  const auto heads = Group(kGroupHead);
  ASSERT_EQ(heads.size(), 2u);
  EXPECT_EQ(LineText(heads[0]), "A");
  EXPECT_EQ(LineText(heads[1]), "B");
  EXPECT_NEAR(Y(heads[1], 0), 2000000.0, 1e-6);
  // The line step for SHX text is 1.667 times the height: 0.1 in gives 166,700 units. With bottom
  // attachment the last line sits on the point and earlier lines are stacked upwards.
  EXPECT_NEAR(Y(heads[0], 0), 2000000.0 + 166700.0, 1e-6);
  // Top left: the first line's top on the point.
  doc_ = NewDoc();
  importer_ = std::make_unique<WatchedImporter>(*doc_);
  importer_->m_strReportPath = dir_ + "/DXFREAD.ERR";
  ASSERT_EQ(1, ImportWith("test.shx", [](DxfBuilder& b) { Mtext(b, "A", 1, 2, 0.1, 1, 10); }));
  EXPECT_NEAR(Extent(Group(kGroupMember)).maxY, 2000000.0, 1e-6);
}

TEST_F(DxfText, MissingTxtShxIsReplacedByTheDefaultFont) {
  ASSERT_EQ(1, ImportWith("txt.shx", [](DxfBuilder& b) { Text(b, "A", 0, 0, 0.1); }));
  EXPECT_NE(doc_->m_strImportErrorLog.find("Cannot locate shx font file " + dir_ +
                                           "/SHXFONT//txt.shx.  Font Replaced with romans.shx\t\t\t@@1\n"),
            std::string::npos)
      << doc_->m_strImportErrorLog;
  // An A of the test font would give a single member, so two members show that another font drew
  // it.
  EXPECT_EQ(Group(kGroupMember).size(), 2u);  // romans' A
}

TEST_F(DxfText, AttributesOffLayerOrInvisibleMakeNothing) {
  Drawing d;
  d.layers.push_back({"Off", 7});
  d.styleFonts = {"test.shx"};
  d.blocks = {[](DxfBuilder& b) {
    b.G(0, "BLOCK").G(8, "0").G(2, "K").G(70, "2").Point(10, 0, 0, 0).G(3, "K");
    b.G(0, "ATTDEF").G(8, "0").Point(10, 0, 0, 0).G(40, 0.1).G(1, "").G(3, "P").G(2, "T").G(70, "0");
    b.G(0, "ENDBLK").G(8, "0");
  }};
  // Code 66 announces the attributes that follow the INSERT up to SEQEND. T1 is visible on a layer
  // that is on, T2 carries the invisible flag 1 in code 70, and T3 lies on the layer that is
  // switched off below. Only T1 may leave objects.
  d.entities = [](DxfBuilder& b) {
    b.G(0, "INSERT").G(8, "L").G(66, "1").G(2, "K").Point(10, 0, 0, 0);
    b.G(0, "ATTRIB").G(8, "L").Point(10, 1, 1, 0).G(40, 0.1).G(1, "AB").G(2, "T1").G(70, "0").G(7, "S0");
    b.G(0, "ATTRIB").G(8, "L").Point(10, 2, 2, 0).G(40, 0.1).G(1, "BB").G(2, "T2").G(70, "1").G(7, "S0");
    b.G(0, "ATTRIB").G(8, "Off").Point(10, 3, 3, 0).G(40, 0.1).G(1, "AA").G(2, "T3").G(70, "0").G(7, "S0");
    b.G(0, "SEQEND").G(8, "L");
  };
  const std::string path = dir_ + "/t.dxf";
  std::ofstream(path, std::ios::binary) << d.Text();
  ASSERT_TRUE(importer_->OpenDrawing(path));
  // Import() is not used here because the selection has to be changed between building and running
  // it. Layer names and flags are parallel arrays, so the index found in one applies to the other.
  DxfImportSelection sel = importer_->BuildFirstSelection();
  for (size_t i = 0; i < sel.m_astrLayerNames.size(); ++i)
    if (sel.m_astrLayerNames[i] == "Off") sel.m_astrLayerFlags[i] = "OFF";
  ASSERT_EQ(1, importer_->RunDxfImport(sel));
  const auto heads = Group(kGroupHead);
  ASSERT_EQ(heads.size(), 1u);
  EXPECT_EQ(LineText(heads[0]), "AB");
  EXPECT_DOUBLE_EQ(X(heads[0], 0), 1000000.0);
  EXPECT_EQ(Group(kGroupMember).size(), 2u);
}

TEST_F(DxfText, FailedShxTextGoesOnAsTrueTypeTextWithoutASecondHead) {
  // The box provider has to be in place before the import, as it supplies the face once the SHX
  // library fails to load.
  SetGlyphProvider(&boxes_);
  SetShxLibraryName(dir_ + "/no_such_library.so");
  ASSERT_EQ(1, ImportWith("test.shx", [](DxfBuilder& b) { Text(b, "AB", 0, 0, 0.1); }));
  SetShxLibraryName("");
  EXPECT_EQ(doc_->m_strImportErrorLog.substr(0, 43), "Unable to load file dll, Lunsfont.dll\t\t@@1\n");
  // One text group of the face standing for the SHX font: the heads of
  // the failed SHX attempt are gone.
  const auto heads = Group(kGroupHead);
  ASSERT_EQ(heads.size(), 1u);
  // The face name is the SHX name without its extension, padded with underscores to eight
  // characters.
  EXPECT_EQ(heads[0]->m_strAttr.str().substr(0, 9), "test____,");
  EXPECT_EQ(Group(kGroupMember).size(), 2u);
}

// ---- TrueType text ----

TEST_F(DxfText, MtextWrapsAtTheLastSpaceBeforeTheOverflow) {
  SetGlyphProvider(&boxes_);
  // 0.01 in a character; the reference width 0.075 in holds seven.
  ASSERT_EQ(1, ImportWith("Arial.ttf", [](DxfBuilder& b) {
    // "aaa bbb" is exactly seven characters, 0.07 in, and still fits; the eighth would reach 0.08
    // in.
    Mtext(b, "aaa bbb ccc", 0, 3, 0.1, 1, 0.075);
    // Seven characters would reach into the second word, so the line goes back to the space and
    // ends after "aaaa".
    Mtext(b, "aaaa bbbb cccc", 0, 2, 0.1, 1, 0.075);
    // Without a space there is nowhere to break, so the word stays whole although it is 0.10 in
    // wide.
    Mtext(b, "aaaaaaaaaa", 0, 1, 0.1, 1, 0.075);
  }));
  std::vector<std::string> lines;
  for (const COrvaneBeam* h : Group(kGroupHead)) lines.push_back(LineText(h));
  EXPECT_EQ(lines, (std::vector<std::string>{"aaa bbb", "ccc", "aaaa", "bbbb", "cccc", "aaaaaaaaaa"}));
}

TEST_F(DxfText, TrueTypeMtextAttachmentSevenPutsTheLastBaselineOnThePoint) {
  SetGlyphProvider(&boxes_);
  ASSERT_EQ(1, ImportWith("Arial.ttf", [](DxfBuilder& b) { Mtext(b, "A\\PB", 1, 2, 0.1, 7, 1); }));
  const auto heads = Group(kGroupHead);
  ASSERT_EQ(heads.size(), 2u);
  // Line step 1,300 units of 0.1 / 1,000 in.
  EXPECT_NEAR(Y(heads[1], 0), 2000000.0, 1e-6);
  EXPECT_NEAR(Y(heads[0], 0), 2000000.0 + 130000.0, 1e-6);
  const auto m = Group(kGroupMember);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_NEAR(Extent({m[1]}).minY, 2000000.0, 1.0);
  // Compared with the SHX head above, the font extension is dropped and the fifth field is 1
  // instead of 0. The bottom attachment is already worked into the position, so the justification
  // field stays 0.
  EXPECT_EQ(heads[0]->m_strAttr, "Arial,0,0,0,1,0.1000,0.0000,1.0000,5000,0,0,A");
}

TEST_F(DxfText, PercentSequences) {
  SetGlyphProvider(&boxes_);
  ASSERT_EQ(1, ImportWith("Arial.ttf", [](DxfBuilder& b) {
    Text(b, "%%c25", 0, 1, 0.1);
    Text(b, "%%uA%%oB", 0, 2, 0.1);
    Text(b, "%%d", 0, 3, 0.1);
  }));
  // Members come in the order of the entities: 0 to 3 are the diameter text, 4 and 5 are A and B,
  // and 6 is the degree sign.
  const auto m = Group(kGroupMember);
  // Diameter: 'o' and '-' at the start, then 2 and 5 a box further each.
  ASSERT_EQ(m.size(), 7u);
  // The two parts of the diameter sign share one left edge and take up one box width, so the 2
  // starts at 10,000 and the 5 at 20,000.
  const std::vector<double> left = {0, 0, 10000, 20000, 0, 10000};
  for (size_t i = 0; i < left.size(); ++i) EXPECT_NEAR(Extent({m[i]}).minX, left[i], 1.0) << i;
  EXPECT_NEAR(Extent({m[4]}).minY, 2000000.0, 1.0);  // drawn without under- or overline
  // Degree: raised a third of the line step (1,300 units).
  EXPECT_NEAR(Extent({m[6]}).minY, 3000000.0 + 1300.0 / 3 * 100.0, 1.0);
  // The head keeps the text as written in the drawing; only the drawn glyphs replace the sequence.
  EXPECT_EQ(LineText(Group(kGroupHead)[0]), "%%c25");
}

TEST_F(DxfText, HighCodesAreDrawnAndCountedInTheWidth) {
  SetGlyphProvider(&boxes_);
  // The second character is above 127. Two boxes are 20,000 units wide; if it were drawn but left
  // out of the width, the text would start only 10,000 left of the point and end at 1,010,000.
  ASSERT_EQ(1, ImportWith("Arial.ttf", [](DxfBuilder& b) { Text(b, "A\xb0", 0, 0, 0.1, 2, 0, 1, 1); }));
  const auto m = Group(kGroupMember);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_NEAR(Extent(m).maxX, 1000000.0, 1.0);  // right justified over both characters
  EXPECT_NEAR(Extent(m).minX, 1000000.0 - 20000.0, 1.0);
}

TEST_F(DxfText, StandardAndShxFaceNames) {
  SetGlyphProvider(&boxes_);
  // An MTEXT font "STANDARD" is the default SHX font; the face standing
  // for an SHX MTEXT font is its name padded to eight characters.
  ASSERT_EQ(1, ImportWith("wide.shx", [](DxfBuilder& b) {
    // The inline font code overrides the style's wide.shx for this text and is removed from the
    // text kept in the head.
    Mtext(b, "\\fSTANDARD;A", 0, 0, 0.1, 1, 1);
    Mtext(b, "A", 0, 1, 0.1, 1, 1);
  }));
  const auto heads = Group(kGroupHead);
  ASSERT_EQ(heads.size(), 2u);
  EXPECT_EQ(heads[0]->m_strAttr.str().substr(0, 11), "romans.shx,");
  EXPECT_EQ(LineText(heads[0]), "A");
  EXPECT_NE(std::find(boxes_.asked.begin(), boxes_.asked.end(), "wide____"), boxes_.asked.end());
  // wide.shx is not there: the default font draws it.
  EXPECT_NE(doc_->m_strImportErrorLog.find("/SHXFONT//wide.shx.  Font Replaced with romans.shx"), std::string::npos);
}

TEST_F(DxfText, FilledTrueTypeOIsOneFilledAndOneClearPolygon) {
  // No box provider is set here, because a box has no inner contour. The O needs a real outline
  // with an outer and an inner one.
  if (GetGlyphProvider().OpenFont("DejaVu Sans", 5000, false, false) == nullptr) GTEST_SKIP() << "no DejaVu Sans";
  // The drawing's Arial, or the face the provider puts in its place.
  ASSERT_EQ(1, ImportWith("Arial.ttf", [](DxfBuilder& b) { Text(b, "O", 0, 0, 0.1); }));
  const auto m = Group(kGroupMember);
  ASSERT_EQ(m.size(), 2u);
  // The slot returned plus 10 is the D-code stored in the objects, as D-codes start at 10.
  const int poin = doc_->FindOrAddAperture(true, 0, "Poin", 0.0, 0.0, 0) + 10;
  const int poex = doc_->FindOrAddAperture(true, 0, "Poex", 0.0, 0.0, 0) + 10;
  int clear = 0, filled = 0;
  for (const COrvaneBeam* b : m) {
    if (b->m_nKind == kBeamVoid && b->m_nDcode == poin) ++clear;
    if (b->m_nKind != kBeamVoid && b->m_nDcode == poex) ++filled;
  }
  EXPECT_EQ(clear, 1);
  EXPECT_EQ(filled, 1);
}

TEST_F(DxfText, TextWithoutAnApertureMakesNothingAndIsCounted) {
  SetGlyphProvider(&boxes_);
  // Occupies every slot with a square of a different size, so that no slot is free for the
  // aperture the text needs. The import still returns 1, since a full table only skips the
  // entities concerned.
  for (int slot = 0; slot < kApertureSlots; ++slot) doc_->SetAperture(slot, "Square", 10 + slot, 10 + slot, "");
  ASSERT_EQ(1, ImportWith("Arial.ttf", [](DxfBuilder& b) {
    Text(b, "A", 0, 0, 0.1);
    Mtext(b, "B", 0, 1, 0.1, 1, 1);
  }));
  EXPECT_TRUE(Group(kGroupHead).empty());
  EXPECT_TRUE(Group(kGroupMember).empty());
  EXPECT_EQ(importer_->m_nApertureFullSkips, 2);
  EXPECT_NE(doc_->m_strImportErrorLog.find("Aperture Table Full\t\t2 Entities Skipped\t\t\t@@1\n"),
            std::string::npos);
}

// ---- Leaders and dimensions ----

TEST_F(DxfText, LeaderBecomesOneOpenPathAndNeedsTwoVertices) {
  // Code 76 is the number of vertices. The first leader has one and is dropped, so the single
  // object left must be the second, with its three vertices.
  ASSERT_EQ(1, ImportWith("test.shx", [](DxfBuilder& b) {
    b.G(0, "LEADER").G(8, "L").G(76, "1").Point(10, 0, 0, 0);
    b.G(0, "LEADER").G(8, "L").G(76, "3").Point(10, 0, 0, 0).Point(10, 1, 0, 0).Point(10, 1, 1, 0);
  }));
  const auto all = All();
  ASSERT_EQ(all.size(), 1u);
  ASSERT_EQ(all[0]->m_nVertices, 3);
  EXPECT_DOUBLE_EQ(X(all[0], 2), 1000000.0);
  EXPECT_DOUBLE_EQ(Y(all[0], 2), 1000000.0);
  EXPECT_EQ(doc_->m_astrApertureShape[static_cast<size_t>(all[0]->m_nDcode - 10)], "Round");
}

TEST_F(DxfText, DimensionBlockEntitiesAreConvertedWithTheirOwnVertices) {
  Drawing d;
  d.styleFonts = {"test.shx"};
  // The block holds three drawable entities: a line, a polyline and a text. VERTEX and SEQEND
  // belong to the polyline and do not add to the count of 3 checked below.
  d.blocks = {[](DxfBuilder& b) {
    b.G(0, "BLOCK").G(8, "0").G(2, "*D1").G(70, "1").Point(10, 0, 0, 0).G(3, "*D1");
    b.G(0, "LINE").G(8, "0").Point(10, 0, 0, 0).Point(11, 1, 0, 0);
    b.G(0, "POLYLINE").G(8, "0").G(66, "1").G(70, "0");
    b.G(0, "VERTEX").G(8, "0").Point(10, 0, 0, 0);
    b.G(0, "VERTEX").G(8, "0").Point(10, 1, 1, 0);
    b.G(0, "VERTEX").G(8, "0").Point(10, 2, 0, 0);
    b.G(0, "SEQEND").G(8, "0");
    b.G(0, "TEXT").G(8, "0").Point(10, 0.5, 0.1, 0).G(40, 0.1).G(1, "A").G(7, "S0");
    b.G(0, "ENDBLK").G(8, "0");
  }};
  d.entities = [](DxfBuilder& b) {
    b.G(0, "DIMENSION").G(8, "L").G(2, "*D1").Point(10, 0, 0, 0).Point(11, 0.5, 0.1, 0).G(70, "0");
    // A plain line after the dimension shows that reading goes on in model space once the block is
    // done. The converted-line count of 1 is this line alone, as the block's line goes into the
    // dimension count.
    b.G(0, "LINE").G(8, "L").Point(10, 5, 5, 0).Point(11, 6, 5, 0);
  };
  ASSERT_EQ(1, Import(d));
  EXPECT_EQ(importer_->polylineVertices, std::vector<int>{3});
  EXPECT_EQ(importer_->cursorIsTheDimension, std::vector<bool>{true});
  EXPECT_EQ(importer_->m_nDimensionBlockEntities, 3);
  EXPECT_EQ(Group(kGroupHead).size(), 1u);                     // the dimension's text
  EXPECT_EQ(importer_->m_anConverted[DxfImporter::kLine], 1);  // the model-space line after it
}

}  // namespace
}  // namespace dxftexttest
