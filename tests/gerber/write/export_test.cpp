// The export run: file names, polygon codes, the files of each dialect,
// the overwrite question, failed writes, and import -> export -> import.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "gerber/aptlist.h"
#include "gerber/gerbexport.h"
#include "platform/paths.h"
#include "resources/resource.h"
#include "tests/gerber/write/write_fixture.h"

namespace gerberwritetest {
namespace {

using vorplex::COrvaneBeam;
using vorplex::GerberExportOptions;
using vorplex::GerberExportResult;
using vorplex::ImportVertex;

TEST(GerberExportNames, LayerNamesPassFilesAndLibrary) {
  struct Case {
    const char* layer;
    const char* file;
  };
  const Case names[] = {
      {"TOP", "TOP.GBR"},           {"TOP.GERBER", "TOP.GERBER.GBR"}, {"TOP.G", "TOP.G"},
      {"TOP.GBR", "TOP.GBR"},       {"/a.b/TOP", "/a.b/TOP.GBR"},     {"C:\\OUT.X\\TOP", "C:\\OUT.X\\TOP.GBR"},
      {"", ""},
  };
  for (const Case& c : names) EXPECT_EQ(vorplex::GerberFileNameForLayer(c.layer), c.file) << c.layer;

  // The pass name swaps the extension for .C and the number. A dot that opens the last path part
  // starts no extension, so "/out/.GBR" becomes "/out/.GBR.C1" and not "/out/.C1".
  EXPECT_EQ(vorplex::GerberPassFileName("TOP.GBR", 1), "TOP.C1");
  EXPECT_EQ(vorplex::GerberPassFileName("/out/TOP.GBR", 2), "/out/TOP.C2");
  EXPECT_EQ(vorplex::GerberPassFileName("/a.b/TOP", 1), "/a.b/TOP.C1");
  EXPECT_EQ(vorplex::GerberPassFileName("/out/.GBR", 1), "/out/.GBR.C1");
  EXPECT_EQ(vorplex::GerberLibraryFileName("/out/APER.LST"), "/out/APER.LIB");
  EXPECT_EQ(vorplex::GerberLibraryFileName("/a.b/APER"), "/a.b/APER.LIB");
}

class ExportTest : public WriteDocTest {
 protected:
  // The base class must run first, because it provides the doc_ used below. The expected texts
  // rest on 2.4 digits: 1 inch is written as 10000, and a coordinate equal to the one before is
  // left out.
  void SetUp() override {
    WriteDocTest::SetUp();
    vorplex::WriteProfileInt("GerberExportSettings", "Lead", 2);
    vorplex::WriteProfileInt("GerberExportSettings", "Trail", 4);
    vorplex::WriteProfileInt("GerberExportSettings", "Optimize", 1);
    // Leftover shapes would occupy D-codes and turn up in the written aperture lists, so a test
    // starts with no shape but those it sets through Slot. Sizes are left as they are.
    for (size_t i = 0; i < doc_->m_astrApertureShape.size(); ++i) {
      doc_->m_astrApertureShape[i].clear();
      doc_->m_astrApertureDefinition[i].clear();
    }
  }
  // A fresh folder, document and host within one test.
  void Restart() {
    // The order matters: the old document and folder go before the new ones are made. Slots,
    // layers and queued host answers are lost too, so the caller has to set them again afterwards.
    TearDown();
    host_ = vorplex::ui::HeadlessHost();
    SetUp();
  }
  // D-codes start at 10, so D100 lives at index 90; a code below 10 would wrap to a huge index.
  // Sizes count in 0.0001 inch, so 100 is 0.0100 inch, while a custom definition holds plain
  // inches.
  void Slot(int dcode, const char* shape, double x, double y, const char* def = "") {
    const size_t s = static_cast<size_t>(dcode - 10);
    doc_->m_astrApertureShape[s] = shape;
    doc_->m_pApertureSize[s].x = x;
    doc_->m_pApertureSize[s].y = y;
    doc_->m_astrApertureDefinition[s] = def;
  }
  // lastPass is the highest pass number, so 2 means passes 0, 1 and 2. An export stores full paths
  // in the name and file fields, so a test that exports twice calls this again to get the bare
  // name back.
  void Layer(int layer, const std::string& name, int lastPass = 0) {
    doc_->m_astrLayerName[static_cast<size_t>(layer)] = name;
    doc_->m_astrLayerFile[static_cast<size_t>(layer)] = name;
    doc_->m_anLayerLastPass[static_cast<size_t>(layer)] = lastPass;
  }
  // Coordinates in inches.
  COrvaneBeam* DocFlash(int layer, double x, double y, int dcode, int pass = 0, int sr = 0) {
    // The document stores micro-inches, so 1.5 inches becomes 1500000. The sr argument is an index
    // into m_astrStepRepeat; 0 means the flash is not repeated.
    COrvaneBeam* b = doc_->NewBeam();
    b->m_nKind = vorplex::kBeamRoundFlash;
    b->m_nLayer = layer;
    b->m_nDcode = dcode;
    b->m_nPass = pass;
    b->m_nStepRepeat = sr;
    b->m_dX = x * 1e6;
    b->m_dY = y * 1e6;
    return b;
  }
  // All vertices have bulge and arc flag 0, so the path is straight until a test edits them. An
  // outline is closed by repeating its first point. Polygons and voids pass D-code 0, and the
  // export writes them with a reserved polygon code or as a region.
  COrvaneBeam* DocPath(int layer, const std::vector<std::pair<double, double>>& pts, int dcode, int kind,
                       int pass = 0) {
    std::vector<ImportVertex> v;
    for (auto [x, y] : pts) v.push_back({x * 1e6, y * 1e6, 0.0, 0});
    COrvaneBeam* b = doc_->NewBeam();
    b->m_nKind = kind;
    b->m_nLayer = layer;
    b->m_nDcode = dcode;
    b->m_nPass = pass;
    b->SetVertices(v.data(), static_cast<int>(v.size()));
    b->RebuildPathRect(0, 0);
    return b;
  }
  // The options the dialog would open with, the format and every file in
  // the test folder.
  GerberExportOptions Options(int format) {
    GerberExportOptions o;
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failure here is recorded
    // and the test carries on with the options as they are.
    EXPECT_TRUE(doc_->PrepareGerberExport(o));
    o.m_nFormat = format;
    // Layers count from 1. Empty names stay empty, so an unused layer does not turn into the bare
    // folder path. The names have to be relative: one that already holds the folder would get it
    // twice.
    for (size_t l = 1; l <= vorplex::kMaxLayer; ++l)
      if (!o.m_astrFiles[l].empty()) o.m_astrFiles[l] = dir_ + "/" + o.m_astrFiles[l];
    // RS-274-D files carry no aperture definitions, so this dialect needs a list beside them; the
    // other two write the definitions into the Gerber file.
    if (format == vorplex::kGerberRs274d) o.m_strApertureFile = dir_ + "/APER.LST";
    return o;
  }
  std::string P(const std::string& name) const { return dir_ + "/" + name; }
  bool Exists(const std::string& name) const { return vorplex::FileExists(P(name)); }
  // A written file with its CR LF line ends checked and turned into "\n".
  std::string Text(const std::string& name) const {
    std::string raw, s;
    EXPECT_TRUE(vorplex::ReadFileBytes(P(name), raw)) << name;
    for (size_t i = 0; i < raw.size(); ++i) {
      // The CR of a pair is dropped and the LF is added on the next turn. A lone CR stays in the
      // text and so makes the comparison in the test fail.
      if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
      if (raw[i] == '\n' && (i == 0 || raw[i - 1] != '\r')) ADD_FAILURE() << name << " bare LF at " << i;
      s += raw[i];
    }
    return s;
  }
};

TEST_F(ExportTest, PolygonCodesFromTheTableOrTheFirstFreeSlots) {
  Slot(15, "Poex", 0, 0);
  Slot(30, "Poex", 0, 0);
  Slot(31, "Poex", 0, 0);  // a third one is not used
  Slot(40, "Poin", 0, 0);
  Slot(100, "Round", 10, 10);
  // A state other than 0 is set beforehand to show that reserving the codes resets it.
  doc_->m_nPolygonFillState = 2;
  doc_->ReserveExportPolygonCodes();
  EXPECT_EQ(doc_->m_anPolygonFillDcode[0], 15);
  EXPECT_EQ(doc_->m_anPolygonFillDcode[1], 30);
  EXPECT_EQ(doc_->m_anPolygonVoidDcode[0], 40);
  // Table entries are taken in D-code order, and a missing one is filled from the free slots
  // starting at D100. Poin has the single entry D40, so its second code has to be searched.
  EXPECT_EQ(doc_->m_anPolygonVoidDcode[1], 101);  // D100 is taken
  EXPECT_EQ(doc_->m_nPolygonFillState, 0);

  Restart();
  doc_->ReserveExportPolygonCodes();
  // With an empty table the four codes come out different, so a code handed out earlier in the
  // same call counts as taken although its slot is still blank.
  EXPECT_EQ(doc_->m_anPolygonFillDcode[0], 100);
  EXPECT_EQ(doc_->m_anPolygonFillDcode[1], 101);
  EXPECT_EQ(doc_->m_anPolygonVoidDcode[0], 102);
  EXPECT_EQ(doc_->m_anPolygonVoidDcode[1], 103);
  // Reserved codes do not enter the table.
  EXPECT_EQ(doc_->m_astrApertureShape[90], "");

  // D998 is the last free slot, and the first fill code takes it. 1000, one past the highest
  // D-code, is what the others get when nothing is free, and more than one code can hold it.
  for (int d = 10; d <= 999; ++d) Slot(d, "Round", 10, 10);
  Slot(998, "", 0, 0);
  doc_->ReserveExportPolygonCodes();
  EXPECT_EQ(doc_->m_anPolygonFillDcode[0], 998);
  EXPECT_EQ(doc_->m_anPolygonFillDcode[1], 1000);
  EXPECT_EQ(doc_->m_anPolygonVoidDcode[1], 1000);
}

// RS-274-D: one file per pass, numbered by the files written, then the
// aperture list with the polygon codes used and the custom library.
TEST_F(ExportTest, Rs274dPassFilesApertureListAndLibrary) {
  Slot(10, "Round", 100, 100);
  Slot(11, "Custom", 500, 500, "PAD*1,1,0.0500,0.0000,0.0000*");
  Layer(1, "TOP.GBR", 2);
  DocFlash(1, 1.0, 1.0, 10, 0);
  DocFlash(1, 2.0, 1.0, 11, 1);
  // Pass 2 holds a stroke and a polygon, so one file shows both the table aperture D10 and the
  // reserved D100, the first free code because no slot is set to Poex.
  DocPath(1, {{0, 0}, {1, 0}}, 10, vorplex::kBeamRoundPath, 2);
  DocPath(1, {{0, 0}, {0.5, 0}, {0.5, 0.5}, {0, 0}}, 0, vorplex::kBeamPolygon, 2);
  const GerberExportResult r = doc_->ExportGerber(Options(vorplex::kGerberRs274d));
  EXPECT_EQ(r.m_nFiles, 3);
  EXPECT_EQ(Text("TOP.GBR"), "G54D10*\nX10000Y10000D03*\nM02*");
  EXPECT_EQ(Text("TOP.C1"), "G54D11*\nX20000Y10000D03*\nM02*");
  // Unchanged values are omitted. The stroke ends at Y0, so the polygon's move is just X0D02;
  // after X5000D01 the draw code stays in force, and Y5000 and X0Y0 go without it.
  EXPECT_EQ(Text("TOP.C2"),
            "G54D10*\nX0Y0D02*\nX10000D01*\n"
            "G54D100*\nX0D02*\nX5000D01*\nY5000*\nX0Y0*\nM02*");
  const std::string list = Text("APER.LST");
  // rfind with start position 0 can match at the very beginning only, so this tests how the list
  // starts.
  EXPECT_EQ(list.rfind("Vorplex 2000   Aperture List\n", 0), 0u) << list;
  EXPECT_NE(list.find("\n10\t\tRound\t\t0.0100:0.0100\t"), std::string::npos) << list;
  EXPECT_NE(list.find("\n100\t\tPoex\t\t0.0010:0.0010"), std::string::npos) << list;
  // No void was written, so its reserved code is not listed, while the fill code used in pass 2
  // is.
  EXPECT_EQ(list.find("Poin"), std::string::npos) << list;
  EXPECT_EQ(Text("APER.LIB").rfind("%AMD11*\n", 0), 0u);
  EXPECT_EQ(doc_->m_strApertureListFile, P("APER.LST"));
  EXPECT_EQ(doc_->m_astrLayerName[1], P("TOP.GBR"));
  EXPECT_EQ(doc_->m_astrLayerFile[1], P("TOP.GBR"));
  EXPECT_EQ(doc_->m_nGerberFormat, vorplex::kGerberRs274d);
}

TEST_F(ExportTest, EmptyPassWritesNoFileAndTheNextTakesItsNumber) {
  Slot(10, "Round", 100, 100);
  // Passes 0 to 2 exist, but nothing is drawn in pass 1. Pass 2 is the second file written and
  // therefore becomes TOP.C1, not TOP.C2.
  Layer(1, "TOP.GBR", 2);
  DocFlash(1, 1.0, 1.0, 10, 0);
  DocFlash(1, 3.0, 1.0, 10, 2);
  Layer(2, "EMPTY.GBR", 0);
  doc_->ExportGerber(Options(vorplex::kGerberRs274d));
  EXPECT_EQ(Text("TOP.C1"), "G54D10*\nX30000Y10000D03*\nM02*");
  EXPECT_FALSE(Exists("TOP.C2"));
  EXPECT_FALSE(Exists("EMPTY.GBR"));
  // No custom aperture: no library.
  EXPECT_FALSE(Exists("APER.LIB"));
}

TEST_F(ExportTest, Fire9000PassFilesNameTheirSuccessor) {
  Slot(10, "Round", 100, 100);
  Layer(1, "TOP.GBR", 1);
  DocFlash(1, 1.0, 1.0, 10, 0);
  DocFlash(1, 2.0, 1.0, 10, 1);
  // The successor is named without its folder, although the options hold full paths. The last file
  // closes the chain with "-" and NFLG=P, and the merge mode changes from PAINT to SCRATCH with
  // the pass.
  doc_->ExportGerber(Options(vorplex::kGerberFire9000));
  const std::string first = Text("TOP.GBR"), second = Text("TOP.C1");
  EXPECT_NE(first.find("G04%FILE=\"TOP.GBR\";%*\n"), std::string::npos);
  EXPECT_NE(first.find("G04%MRGE=PAINT;%*\nG04%NEXT==\"TOP.C1\";%*\nG04%NFLG=M;%*\n"), std::string::npos) << first;
  EXPECT_NE(second.find("G04%FILE=\"TOP.C1\";%*\n"), std::string::npos);
  EXPECT_NE(second.find("G04%MRGE=SCRATCH;%*\nG04%NEXT==\"-\";%*\nG04%NFLG=P;%*\n"), std::string::npos) << second;
  EXPECT_NE(second.find("G04%EOA.%*\nG54D10*\nX20000Y10000D03*\nM02*"), std::string::npos) << second;
}

// One RS-274-X file: a plain block, a step-and-repeat block, the void as
// a fill in its pass and again in the clear pass it adds.  The document
// keeps the void as it was.
TEST_F(ExportTest, SingleRs274xFileWithPolarityAndStepRepeatBlocks) {
  Slot(10, "Round", 100, 100);
  Layer(1, "TOP.GBR", 0);
  // The flash below refers to entry 1: 3 copies in X and 2 in Y, 0.5 and 1.0 inch apart, written
  // as %SRX3Y2I0.500000J1.000000. Entry 0 is blank because index 0 means no repeat.
  doc_->m_astrStepRepeat = {"", "1,3,2,0.500000,1.000000"};
  DocFlash(1, 0.0, 0.0, 10);
  DocFlash(1, 1.0, 0.0, 10, 0, 1);
  COrvaneBeam* hole = DocPath(1, {{0, 0}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}, {0, 0}}, 0, vorplex::kBeamVoid);
  GerberExportOptions o = Options(vorplex::kGerberRs274x);
  o.m_bStepRepeat = 1;
  o.m_bSeparate = 0;
  const GerberExportResult r = doc_->ExportGerber(o);
  EXPECT_EQ(r.m_nFiles, 1);
  // The 0.5 inch square as a region: move to the origin, then one changed coordinate per side at
  // 10000 per inch, ending with Y0 at the start point. The void is expected with this same text
  // under both polarities.
  const std::string fill = "G36*\nX0Y0D02*\nX5000D01*\nY5000*\nX0*\nY0*\nG37*\n";
  // The order of the blocks carries meaning: the clear block comes last so that it erases what the
  // dark blocks drew. The repeat is set back to X1Y1 after the second block, or the fills would be
  // repeated as well.
  EXPECT_EQ(Text("TOP.GBR"),
            "G04 Vorplex 2000  RS274-X Output*\nG04 File Name:" + P("TOP.GBR") +
                " *\n%FSLAX24Y24*%\n%MOIN*%\n%SFA1B1*%\n\n%IPPOS*%\n%ADD10C,0.010000*%\n"
                "%LNTOP-1*%\n%LPD*%\n%SRX1Y1I0J0*%\nG54D10*\nX0Y0D03*\n"
                "%LNTOP-2*%\n%LPD*%\n%SRX3Y2I0.500000J1.000000*%\nG54D10*\nX10000Y0D03*\n"
                "%LNTOP-3*%\n%LPD*%\n%SRX1Y1I0J0*%\n" +
                fill + "%LNTOP-4*%\n%LPC*%\n%SRX1Y1I0J0*%\n" + fill + "M02*");
  // The fill and the extra pass exist during the export alone. Kind, pass and the layer's last
  // pass must be back at their old values, or a second export would start from a changed document.
  EXPECT_EQ(hole->m_nKind, vorplex::kBeamVoid);
  EXPECT_EQ(hole->m_nPass, 0);
  EXPECT_EQ(doc_->m_anLayerLastPass[1], 0);
}

TEST_F(ExportTest, SeparateCompositesExpandsStepRepeatIntoCopies) {
  Slot(10, "Round", 100, 100);
  Layer(1, "TOP.GBR", 0);
  doc_->m_astrStepRepeat = {"", "1,3,2,0.500000,1.000000"};
  DocFlash(1, 1.0, 0.0, 10, 0, 1);
  GerberExportOptions o = Options(vorplex::kGerberRs274x);
  o.m_bStepRepeat = 1;
  o.m_bSeparate = 1;
  doc_->ExportGerber(o);
  const std::string t = Text("TOP.GBR");
  EXPECT_EQ(t.find("%SR"), std::string::npos) << t;
  EXPECT_EQ(t.find("%LN"), std::string::npos) << t;
  // Three copies at 1.0, 1.5 and 2.0 inches form the first row; the second row starts again at
  // X10000, 1.0 inch higher. D03 is repeated for each flash even where one coordinate is left out.
  EXPECT_NE(t.find("G54D10*\nX10000Y0D03*\nX15000D03*\nX20000D03*\nX10000Y10000D03*\nX15000D03*\nX20000D03*\nM02*"),
            std::string::npos)
      << t;
  // The copies are gone again; the source stays.
  EXPECT_EQ(doc_->m_listBeams.GetCount(), 1);
}

TEST_F(ExportTest, EmptyLayerGivesAHeaderOnlyFileInSingleFileMode) {
  Slot(10, "Round", 100, 100);
  Layer(1, "EMPTY.GBR", 0);
  // RS-274-D leaves such a layer without a file. Here the file is still written, and it defines
  // D10 although no object uses it.
  doc_->ExportGerber(Options(vorplex::kGerberRs274x));
  const std::string t = Text("EMPTY.GBR");
  EXPECT_NE(t.find("%ADD10C,0.010000*%\nM02*"), std::string::npos) << t;
}

// With vector fill the polygons of the written layers become strokes of a
// Round aperture before writing, as one undo step; a cancel writes nothing.
TEST_F(ExportTest, VectorFillReplacesPolygonsBeforeWriting) {
  Slot(10, "Round", 100, 100);
  Layer(1, "TOP.GBR", 0);
  Layer(2, "KEEP.GBR", 0);
  COrvaneBeam* square = DocPath(1, {{0, 0}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}, {0, 0}}, 0, vorplex::kBeamPolygon);
  COrvaneBeam* other = DocPath(2, {{0, 0}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}, {0, 0}}, 0, vorplex::kBeamPolygon);
  GerberExportOptions o = Options(vorplex::kGerberRs274x);
  o.m_bVectorFill = 1;
  // Layer 2 is not written, so its polygon must survive the conversion that removes the one on
  // layer 1.
  o.m_abWrite[2] = 0;
  const GerberExportResult r = doc_->ExportGerber(o);
  EXPECT_EQ(r.m_nFiles, 1);
  // The replaced polygon moves to the deleted list and the new strokes are in the added list as
  // well as in the document; undo works from these two lists.
  EXPECT_TRUE(doc_->m_listDeleted.Contains(square));
  EXPECT_TRUE(doc_->m_listBeams.Contains(other));
  // Without this check an empty added list would let the loop below pass without testing anything.
  ASSERT_GT(doc_->m_listAdded.GetCount(), 0);
  for (COrvaneBeam* b : doc_->m_listAdded) {
    EXPECT_TRUE(doc_->m_listBeams.Contains(b));
    EXPECT_EQ(b->m_nLayer, 1);
    EXPECT_EQ(doc_->m_astrApertureShape[static_cast<size_t>(b->m_nDcode - 10)], "Round");
  }
  const std::string t = Text("TOP.GBR");
  EXPECT_EQ(t.find("G36"), std::string::npos) << t;
  // The strokes are 0.005 inch wide, which the 0.01 inch D10 cannot supply, so a further Round
  // aperture must have been defined.
  EXPECT_NE(t.find("C,0.005000*%"), std::string::npos) << t;
  EXPECT_NE(t.find("D01*"), std::string::npos) << t;

  Restart();
  Layer(1, "TOP.GBR", 0);
  DocPath(1, {{0, 0}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}, {0, 0}}, 0, vorplex::kBeamPolygon);
  DocPath(1, {{1, 0}, {1.5, 0}, {1.5, 0.5}, {1, 0.5}, {1, 0}}, 0, vorplex::kBeamPolygon);
  // The click has to be queued before the export, because the progress dialog runs inside that
  // call. Two polygons are needed to tell a stop after the first from a complete conversion.
  host_.ClickAtPump(1, vorplex::res::IDD_PROGRESS, vorplex::res::IDC_PROGRESS_CANCEL);
  o = Options(vorplex::kGerberRs274x);
  o.m_bVectorFill = 1;
  EXPECT_TRUE(doc_->ExportGerber(o).m_bCancelled);
  EXPECT_FALSE(Exists("TOP.GBR"));
  EXPECT_EQ(doc_->m_listDeleted.GetCount(), 1);  // the first one stays converted
}

// Arcs too small to write become segments in the file only.
TEST_F(ExportTest, WritingLeavesArcsOfTheDocumentAlone) {
  Slot(10, "Round", 100, 100);
  Layer(1, "TOP.GBR", 0);
  // The points are 10 micro-inches apart, while one unit of the 2.4 format is 100, so the whole
  // arc falls inside a single output step.
  COrvaneBeam* b = DocPath(1, {{0, 0}, {0.00001, 0}, {0.00002, 0}}, 10, vorplex::kBeamRoundPath);
  b->m_pVertices[1].m_nArcFlag = 1;
  b->m_pVertices[1].m_dBulge = 0.5;
  b->m_pVertices[2].m_nArcFlag = 2;
  b->m_pVertices[2].m_dBulge = 0.5;
  GerberExportOptions o = Options(vorplex::kGerberRs274x);
  // Arcs are switched on so that the missing G75 comes from the size of the arc and not from the
  // option.
  o.m_bArcs = 1;
  doc_->ExportGerber(o);
  EXPECT_EQ(Text("TOP.GBR").find("G75"), std::string::npos);
  EXPECT_EQ(b->m_pVertices[1].m_nArcFlag, 1);
  EXPECT_EQ(b->m_pVertices[2].m_nArcFlag, 2);
  EXPECT_EQ(b->m_pVertices[2].m_dBulge, 0.5);
}

// The overwrite question for the existing files A.GBR and C.GBR (B.GBR
// does not exist): which files are written, and how many boxes are shown.
TEST_F(ExportTest, OverwriteQuestionYesNoAll) {
  struct Case {
    // The host uses up the answers in order and says Yes once they run out.
    std::vector<int> answers;
    bool aWritten, cWritten;
    size_t boxes;
  };
  // A Yes can be followed by a second box asking about all files. In row two A takes both boxes
  // and C is replaced without a question; in row three declining All brings a box of its own for
  // C. Closing a box counts as No.
  const Case cases[] = {
      {{vorplex::ui::IDNO}, false, true, 2},                                        // No, then Yes by default
      {{vorplex::ui::IDYES, vorplex::ui::IDYES}, true, true, 2},                    // Yes, and All
      {{vorplex::ui::IDYES, vorplex::ui::IDNO, vorplex::ui::IDNO}, true, false, 3}, // Yes, not all, No
      {{vorplex::ui::IDCANCEL, vorplex::ui::IDCANCEL}, false, false, 2},            // closed: kept
  };
  for (const Case& c : cases) {
    // Files and answers of the previous row must go: a B.GBR left over from it would raise a
    // question of its own and change the number of boxes.
    Restart();
    Slot(10, "Round", 100, 100);
    const char* names[] = {"A.GBR", "B.GBR", "C.GBR"};
    for (int l = 1; l <= 3; ++l) {
      Layer(l, names[l - 1]);
      DocFlash(l, 1.0, 1.0, 10);
    }
    // The text "old" is a marker: a file that still holds it was not overwritten.
    ASSERT_TRUE(vorplex::WriteFileAtomic(P("A.GBR"), "old"));
    ASSERT_TRUE(vorplex::WriteFileAtomic(P("C.GBR"), "old"));
    host_.messageAnswers.assign(c.answers.begin(), c.answers.end());
    const GerberExportResult r = doc_->ExportGerber(Options(vorplex::kGerberRs274x));
    const auto shown = host_.Messages();
    // This has to stop the test on a mismatch, since the next line reads the first message.
    ASSERT_EQ(shown.size(), c.boxes);
    EXPECT_EQ(shown[0], P("A.GBR") + "\nalready exists,  Overwrite?");
    EXPECT_EQ(Text("A.GBR") != "old", c.aWritten);
    EXPECT_TRUE(Exists("B.GBR"));
    EXPECT_EQ(Text("C.GBR") != "old", c.cWritten);
    EXPECT_EQ(r.m_nSkipped, (c.aWritten ? 0 : 1) + (c.cWritten ? 0 : 1));
    // A skipped layer takes its new name all the same.
    EXPECT_EQ(doc_->m_astrLayerName[1], P("A.GBR"));
  }
}

TEST_F(ExportTest, FailedWriteNamesTheFileAndTheReasonAndGoesOn) {
  Slot(10, "Round", 100, 100);
  // The folder "missing" is never created, so the first pass cannot be opened. Layer 2 follows to
  // show that a failure ends its own layer and not the run.
  Layer(1, "missing/TOP.GBR", 1);
  DocFlash(1, 1.0, 1.0, 10, 0);
  DocFlash(1, 2.0, 1.0, 10, 1);
  Layer(2, "BOT.GBR");
  DocFlash(2, 1.0, 1.0, 10);
  const GerberExportResult r = doc_->ExportGerber(Options(vorplex::kGerberRs274d));
  const auto shown = host_.Messages();
  ASSERT_EQ(shown.size(), 1u);  // the layer's later pass is not tried
  EXPECT_EQ(shown[0], "PLEASE NOTE:\nCannot Open File for Gerber Output!\nFile: " + P("missing/TOP.GBR") +
                          "\nNo such file or directory");
  EXPECT_EQ(r.m_nFailed, 1);
  EXPECT_EQ(r.m_nFiles, 1);
  EXPECT_TRUE(Exists("BOT.GBR"));
}

// A layer whose file is many times the piece the writer hands on at once:
// the file holds every block in order, in both file layouts, and the
// output text is empty afterwards.
TEST_F(ExportTest, LargeLayerStreamsIntoItsFile) {
  Slot(10, "Round", 100, 100);
  Slot(11, "Round", 200, 200);
  constexpr int kFlashes = 150000;  // about 3.5 MB of blocks
  std::string blocks;
  for (int i = 0; i < kFlashes; ++i) {
    // Both coordinates differ from those of the flash before, so no block leaves out X or Y and
    // the expected text can be built without that rule. The largest X is 459997, which still fits
    // 2.4 digits.
    const int x = 10000 + i * 3, y = 20000 + (i % 977) * 7;  // ten-thousandths
    COrvaneBeam* b = DocFlash(1, 0.0, 0.0, i < kFlashes / 2 ? 10 : 11);
    // The position is set again from whole numbers: 10000 times 100 is exactly 1000000
    // micro-inches, with no rounding that could shift a digit.
    b->m_dX = x * 100.0;
    b->m_dY = y * 100.0;
    if (i == 0 || i == kFlashes / 2) blocks += i == 0 ? "G54D10*\n" : "G54D11*\n";
    blocks += "X" + std::to_string(x) + "Y" + std::to_string(y) + "D03*\n";
  }
  for (const int format : {vorplex::kGerberRs274x, vorplex::kGerberRs274d}) {
    // The file of the first format would otherwise raise the overwrite question in the second
    // round.
    std::remove(P("BIG.GBR").c_str());
    Layer(1, "BIG.GBR", 0);
    GerberExportOptions o = Options(format);
    o.m_bSeparate = 0;
    const GerberExportResult r = doc_->ExportGerber(o);
    EXPECT_EQ(r.m_nFiles, 1) << format;
    EXPECT_EQ(r.m_nFailed, 0) << format;
    const std::string text = Text("BIG.GBR");
    // The heads of the two formats differ, but from the first aperture selection on the text must
    // be identical, so the comparison starts there.
    const size_t at = text.find("G54D10*\n");
    ASSERT_NE(at, std::string::npos) << format;
    EXPECT_EQ(text.substr(at), blocks + "M02*") << format;
    EXPECT_TRUE(doc_->m_strGerberOut.empty());
    EXPECT_EQ(doc_->m_pGerberSink, nullptr);
    // The folder must hold no temporary file once the export has returned.
    EXPECT_EQ(vorplex::FolderEntries(dir_, [](const std::string& n) { return n.find(".tmp") != std::string::npos; }),
              std::vector<std::string>{});
  }
}

// Reads the files into a new document as the import does.
std::unique_ptr<vorplex::COrvaneDoc> ImportFiles(const std::vector<std::string>& files, int dialect, int lead,
                                                 int trail) {
  auto d = std::make_unique<vorplex::COrvaneDoc>();
  d->OnNewDocument();
  // Layer 0 is skipped, so the first file goes to layer 1.
  for (size_t i = 0; i < files.size(); ++i) d->m_astrLayerName[i + 1] = files[i];
  d->m_bQuickLoad = 0;
  d->m_nGerberFormat = dialect;
  d->m_nIntDigits = lead;
  // The zeros mean inch, absolute coordinates and omitted leading zeros, as in the files used
  // here. An RS-274-D file does not state any of this, so the values must match those it was
  // written with.
  d->m_nUnits = 0;
  d->m_nCoordMode = 0;
  d->m_nZeroSuppression = 0;
  d->SetNumberFormat(trail);
  d->RunGerberImport();
  return d;
}

// The result is in list order, which lets the round trip compare objects by index. The pointers
// belong to the document and are valid only while it lives.
std::vector<const COrvaneBeam*> ObjectsOf(const vorplex::COrvaneDoc& d) {
  std::vector<const COrvaneBeam*> out;
  for (vorplex::POSITION pos = d.GetFirstBeamPosition(); pos;) out.push_back(d.GetNextBeam(pos));
  return out;
}

std::vector<std::pair<double, double>> Points(const COrvaneBeam* b, double tol) {
  std::vector<std::pair<double, double>> out;
  for (int k = 0; k < b->m_nVertices; ++k) {
    const double x = b->m_pVertices[k].m_dX, y = b->m_pVertices[k].m_dY;
    // The comparison is with the last point kept, not with the previous vertex. With a tolerance
    // of 100, X values 0, 60 and 120 give 0 and 120: 60 is dropped, but 120 is too far from 0.
    if (!out.empty() && std::fabs(out.back().first - x) <= tol && std::fabs(out.back().second - y) <= tol) continue;
    out.emplace_back(x, y);
  }
  return out;
}

// Eight objects: two strokes split by the second D02, two D11 flashes, one each of D12 and D13, an
// arc and a region. The arc is a quarter circle of 1 inch radius around (3, 1), from (3, 0) to (4,
// 1).
const char kBoard[] =
    "%FSLAX24Y24*%\n%MOIN*%\n"
    "%ADD10C,0.0100*%\n%ADD11R,0.0600X0.0400*%\n%ADD12O,0.0800X0.0300*%\n%ADD13C,0.0500X0.0250*%\n"
    "G54D10*\nX0Y0D02*\nX12345Y0D01*\nX12345Y6789D01*\nX0Y0D02*\nX-5000Y3000D01*\n"
    "G54D11*\nX20000Y20000D03*\nX21111D03*\n"
    "G54D12*\nX-7777Y-3333D03*\n"
    "G54D13*\nX1Y2D03*\n"
    "G54D10*\nG75*\nX30000Y0D02*\nG03X40000Y10000I0J10000D01*\nG01*\n"
    "G36*\nX0Y30000D02*\nX5000Y30000D01*\nX5000Y35000D01*\nX0Y35000D01*\nX0Y30000D01*\nG37*\n"
    "M02*\n";

// Import -> export -> import: the same objects at the same places (within
// one unit of the output format) with the same apertures, in each dialect.
TEST_F(ExportTest, RoundTripInEveryDialect) {
  ASSERT_TRUE(vorplex::WriteFileAtomic(P("board.gbr"), kBoard));
  for (int dialect : {vorplex::kGerberRs274d, vorplex::kGerberRs274x, vorplex::kGerberFire9000}) {
    SCOPED_TRACE(dialect);
    auto src = ImportFiles({P("board.gbr")}, vorplex::kGerberRs274x, 2, 4);
    ASSERT_EQ(src->m_strImportErrorLog.find("@@"), std::string::npos) << src->m_strImportErrorLog;
    const auto before = ObjectsOf(*src);
    ASSERT_EQ(before.size(), 8u);
    std::vector<std::string> beforeShapes;
    for (const COrvaneBeam* b : before) beforeShapes.push_back(src->m_astrApertureShape[b->m_nDcode - 10]);

    // Options and the export work on doc_, so the imported document takes its place and the
    // fixture's own is held aside. The pointers in before stay valid until doc_ is reset at the
    // end of the round.
    vorplex::COrvaneDoc* keep = doc_.release();
    doc_.reset(src.release());
    GerberExportOptions o = Options(dialect);
    // The imported layer name is already a full path, so the one built by Options holds the folder
    // twice and has to be replaced.
    o.m_astrFiles[1] = P("out.gbr");
    o.m_format.m_nLead = 3;
    o.m_format.m_nTrail = 4;
    // From the second dialect on out.gbr exists already; no answer is queued, so the host's
    // default Yes lets it be replaced.
    const GerberExportResult r = doc_->ExportGerber(o);
    ASSERT_EQ(r.m_nFiles, 1);
    std::vector<std::string> files = {P("out.gbr")};
    if (dialect == vorplex::kGerberRs274d) files.push_back(P("APER.LST"));
    auto back = ImportFiles(files, dialect, 3, 4);
    EXPECT_EQ(back->m_strImportErrorLog.find("@@"), std::string::npos) << back->m_strImportErrorLog;
    const auto after = ObjectsOf(*back);
    ASSERT_EQ(after.size(), before.size());
    const double unit = 100.0;  // 0.0001 inch in micro-inch
    for (size_t i = 0; i < before.size(); ++i) {
      const COrvaneBeam* a = before[i];
      const COrvaneBeam* b = after[i];
      SCOPED_TRACE(i);
      // The Fire9000 reader makes a custom aperture of a rounded line.
      const bool custom = dialect == vorplex::kGerberFire9000 && beforeShapes[i] == "Oblong";
      EXPECT_EQ(b->m_nKind, custom ? vorplex::kBeamCustom : a->m_nKind);
      const size_t sa = static_cast<size_t>(a->m_nDcode - 10), sb = static_cast<size_t>(b->m_nDcode - 10);
      EXPECT_EQ(back->m_astrApertureShape[sb], custom ? "Custom" : beforeShapes[i]);
      // A polygon's D-code is a reserved one and need not be that of the source, so the shape is
      // compared and the code is not.
      if (beforeShapes[i] != "Poex") {
        EXPECT_EQ(b->m_nDcode, a->m_nDcode);
      }
      if (beforeShapes[i] != "Poex" && !custom) {
        EXPECT_EQ(back->m_pApertureSize[sb].x, doc_->m_pApertureSize[sa].x);
        EXPECT_EQ(back->m_pApertureSize[sb].y, doc_->m_pApertureSize[sa].y);
      }
      // A flash has no vertices and is placed by its own position; a path is compared point by
      // point below.
      if (a->m_nVertices == 0) {
        EXPECT_EQ(b->m_nVertices, 0);
        EXPECT_NEAR(b->m_dX, a->m_dX, unit);
        EXPECT_NEAR(b->m_dY, a->m_dY, unit);
        continue;
      }
      // A vertex that repeats its predecessor (the start of an arc) is
      // not written again: compare the paths without repeats.
      const auto pa = Points(a, unit), pb = Points(b, unit);
      ASSERT_EQ(pb.size(), pa.size());
      for (size_t k = 0; k < pa.size(); ++k) {
        EXPECT_NEAR(pb[k].first, pa[k].first, unit) << k;
        EXPECT_NEAR(pb[k].second, pa[k].second, unit) << k;
      }
    }
    doc_.reset(keep);
  }
}

}  // namespace
}  // namespace gerberwritetest
