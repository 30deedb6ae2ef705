// The RS-274-X head: format statement, macros, aperture definitions and
// layer blocks; and what the Gerber reader makes of it again.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "tests/gerber/write/write_fixture.h"

namespace gerberwritetest {
namespace {

// Fills a document's aperture table from short lists of shapes, has it write the head of a Gerber
// file and compares the text, whole or by fragments. The tests call Format first, which resets the
// writer and empties the output, then Slots where apertures matter, then the writer; Out returns
// what was written. Two tests go on to flash objects and end the file: one reads it back into a
// second document, the other hands it to gerbv. Position i in a list becomes slot i and D-code i +
// 10.
struct SlotSpec {
  const char* shape;
  // Sizes count in 0.0001 inch, whatever the units of the file: 100 is written as 0.010000 in
  // inches.
  double x, y;
  const char* definition;
};

// One slot per shape, from D10 on.
const SlotSpec kEveryShape[] = {
    {"Round", 100, 100, ""},
    {"Donut", 500, 250, ""},
    {"Rect", 600, 400, ""},
    {"Square", 500, 300, ""},
    {"Oblong", 800, 400, ""},
    {"Target", 1000, 1000, ""},
    {"Thermal", 1000, 600, ""},
    {"Diamond", 600, 400, ""},
    {"Octagon", 500, 500, ""},
    {"Octagon", 1000, 500, ""},
    {"RoundRect", 1000, 600, ""},
    {"Custom", 100, 100, "MYPAD*1,1,0.05,0,0*3,0,0.01,-0.02,0,0.02,0*"},
    {"Poex", 0, 0, ""},
    {"Undefined", 0, 0, ""},
};

class HeaderTest : public WriteDocTest {
 protected:
  // Clears shape and definition in the whole table first, so that slots of an earlier call in the
  // same test write nothing. With n = 0 the specs pointer is not read and the table stays empty; n
  // must not exceed the table's size.
  void Slots(const SlotSpec* specs, size_t n) {
    for (size_t i = 0; i < doc_->m_astrApertureShape.size(); ++i) {
      doc_->m_astrApertureShape[i].clear();
      doc_->m_astrApertureDefinition[i].clear();
    }
    for (size_t i = 0; i < n; ++i) {
      doc_->m_astrApertureShape[i] = specs[i].shape;
      doc_->m_pApertureSize[i].x = specs[i].x;
      doc_->m_pApertureSize[i].y = specs[i].y;
      doc_->m_astrApertureDefinition[i] = specs[i].definition;
    }
  }
};

// Macros named after a shape carry the D-code, so the two octagons cannot clash. The square
// Octagon, 0.05 inch across its flats, becomes a standard polygon with corner diameter 0.05 / cos
// 22.5° = 0.054120; the 0.1 x 0.05 one needs a macro with corners at 0.05 cos 45° = 0.0354 and
// 0.025 tan 22.5° = 0.0104. The RoundRect's corner radius is a quarter of the short side, 0.06 / 4
// = 0.015, which puts the corner centres at 0.035, 0.015. D22 and D23 (Poex, Undefined) produce no
// line.
const char kHeaderInch[] =
    "G04 Vorplex 2000  RS274-X Output*\n"
    "G04 File Name:/out/TOP.GBR *\n"
    "%FSLAX24Y24*%\n"
    "%MOIN*%\n"
    "%SFA1B1*%\n"
    "\n"
    "%IPPOS*%\n"
    "%AMTARGET15*\n"
    "1,1,0.050000,0,0*\n"
    "1,0,0.035000,0,0*\n"
    "20,1,0.007500,0.000000,-0.050000,0.000000,0.050000,0*\n"
    "20,1,0.007500,-0.050000,0.000000,0.050000,0.000000,0*\n"
    "%\n"
    "%AMTHERMAL16*\n"
    "1,1,0.100000,0,0*\n"
    "1,0,0.060000,0,0*\n"
    "20,0,0.020000,-0.051000,-0.051000,0.051000,0.051000,0*\n"
    "20,0,0.020000,-0.051000,0.051000,0.051000,-0.051000,0*\n"
    "%\n"
    "%AMDIAMOND17*\n"
    "4,1,4,0.0,0.020000,-0.030000,0.0,0.0,-0.020000,0.030000,0.0,0.0,0.020000,0.0*\n"
    "%\n"
    "%AMOCTAGON19*\n"
    "4,1,8,0.0500,0.0104,0.0354,0.0250,-0.0354,0.0250,-0.0500,0.0104,-0.0500,-0.0104,-0.0354,-0.0250,"
    "0.0354,-0.0250,0.0500,-0.0104,0.0500,0.0104,0.0*\n"
    "%\n"
    "%AMROUNDRECT20*\n"
    "4,1,4,0.035000,0.015000,-0.035000,0.015000,-0.035000,-0.015000,0.035000,-0.015000,0.035000,0.015000,0.0*\n"
    "1,1,0.030000,0.035000,0.015000*\n"
    "1,1,0.030000,-0.035000,0.015000*\n"
    "1,1,0.030000,-0.035000,-0.015000*\n"
    "1,1,0.030000,0.035000,-0.015000*\n"
    "20,1,0.030000,0.035000,0.015000,-0.035000,0.015000,0.0*\n"
    "20,1,0.030000,-0.035000,0.015000,-0.035000,-0.015000,0.0*\n"
    "20,1,0.030000,-0.035000,-0.015000,0.035000,-0.015000,0.0*\n"
    "20,1,0.030000,0.035000,-0.015000,0.035000,0.015000,0.0*\n"
    "%\n"
    "%AMMYPAD*\n"
    "1,1,0.050000,0.000000,0.000000*\n"
    "20,0,0.010000,-0.020000,0.000000,0.020000,0.000000,0.0*\n"
    "%\n"
    "%ADD10C,0.010000*%\n"
    "%ADD11C,0.050000X0.025000*%\n"
    "%ADD12R,0.060000X0.040000*%\n"
    "%ADD13R,0.050000X0.030000*%\n"
    "%ADD14O,0.080000X0.040000*%\n"
    "%ADD15TARGET15*%\n"
    "%ADD16THERMAL16*%\n"
    "%ADD17DIAMOND17*%\n"
    "%ADD18P,0.054120X8X22.5*%\n"
    "%ADD19OCTAGON19*%\n"
    "%ADD20ROUNDRECT20*%\n"
    "%ADD21MYPAD*%\n";

// Compares the full text, so the order counts too: the macros must all stand before the aperture
// definitions that name them.
TEST_F(HeaderTest, OneSlotPerShape) {
  Format(2, 4, 0, 0, 0);
  Slots(kEveryShape, std::size(kEveryShape));
  doc_->WriteRs274xHeader("/out/TOP.GBR", 0);
  EXPECT_EQ(Out(), kHeaderInch);
}

TEST_F(HeaderTest, FormatStatementAndPolarity) {
  struct Case {
    // zero 0, 1, 2 gives L, T, D in the format statement; type 0, 1 gives A, I; units 0, 1 gives
    // IN, MM.
    int lead, trail, zero, type, units, negative;
    const char* fs;
    const char* mo;
    const char* ip;
  };
  const Case cases[] = {
      {2, 4, 0, 0, 0, 0, "%FSLAX24Y24*%", "%MOIN*%", "%IPPOS*%"},
      {3, 5, 1, 1, 0, 1, "%FSTIX35Y35*%", "%MOIN*%", "%IPNEG*%"},
      {3, 3, 2, 0, 1, 0, "%FSDAX33Y33*%", "%MOMM*%", "%IPPOS*%"},
  };
  for (const Case& c : cases) {
    Format(c.lead, c.trail, c.zero, c.type, c.units);
    // With no shapes the header ends at the polarity line, which lets the whole text be compared.
    Slots(nullptr, 0);
    doc_->WriteRs274xHeader("TOP.GBR", c.negative);
    const std::string expected = std::string("G04 Vorplex 2000  RS274-X Output*\nG04 File Name:TOP.GBR *\n") + c.fs +
                                 "\n" + c.mo + "\n%SFA1B1*%\n\n" + c.ip + "\n";
    EXPECT_EQ(Out(), expected);
  }
}

TEST_F(HeaderTest, TargetInMillimetresMatchesTheInchTarget) {
  const SlotSpec small[] = {{"Target", 400, 400, ""}};
  // Inch: r = 0.02, so the clear disc is the 0.01 inch minimum.
  Format(2, 4, 0, 0, 0);
  Slots(small, 1);
  doc_->WriteRs274xHeader("T", 0);
  // The clear disc is the outer one less two line widths, 0.02 - 2 x 0.0075 = 0.005, which falls
  // below the minimum and is raised to 0.01. The 1000 target above stays clear of it: 0.05 - 0.015
  // = 0.035.
  EXPECT_NE(Out().find("1,1,0.020000,0,0*\n1,0,0.010000,0,0*\n20,1,0.007500,"), std::string::npos) << Out();
  // Millimetres: the same sizes times 25.4, the clear disc positive.
  Format(3, 3, 0, 0, 1);
  Slots(small, 1);
  doc_->WriteRs274xHeader("T", 0);
  EXPECT_NE(Out().find("1,1,0.508000,0,0*\n1,0,0.254000,0,0*\n20,1,0.190500,"), std::string::npos) << Out();
}

TEST_F(HeaderTest, CustomPrimitives) {
  const SlotSpec custom[] = {
      // A polygon, a circle, and a last line without its closing '*'.
      {"Custom", 100, 100, "TRI*0,1,3,0,0,0.1,0,0,0.1*1,0,0.02,0.01,0.01*3,1,0.01,0,0,0.1,0.1"},
      // A polygon with no corners and an unknown code write nothing.
      {"Custom", 100, 100, "NIL*0,1,0*7,1,2,3*"},
  };
  // Units are millimetres here, while the definitions hold inches: the corner at 0.1 comes out as
  // 2.54, the circle's diameter 0.02 as 0.508.
  Format(2, 4, 0, 0, 1);
  Slots(custom, 2);
  doc_->WriteRs274xHeader("T", 0);
  const std::string out = Out();
  // The closing '%' directly after the circle shows that the unterminated vector line was dropped.
  // The outline counts three corners but lists four points, the first one repeated to close it.
  const std::string tri =
      "%AMTRI*\n4,1,3,0.000000,0.000000,\n2.540000,0.000000,\n0.000000,2.540000,\n0.000000,0.000000,0.0*\n"
      "1,0,0.508000,0.254000,0.254000*\n%\n";
  EXPECT_NE(out.find(tri), std::string::npos) << out;
  // A macro left without primitives is still written, because D11 below refers to it by name.
  EXPECT_NE(out.find("%AMNIL*\n%\n"), std::string::npos) << out;
  EXPECT_NE(out.find("%ADD10TRI*%\n%ADD11NIL*%\n"), std::string::npos) << out;
}

TEST_F(HeaderTest, LayerBlocksAreNumberedInOrder) {
  Format(2, 4, 0, 0, 0);
  doc_->m_gerberWriter.m_nBlockCount = 0;
  // Values a fresh writer would not hold, so that the checks at the end can see them being reset.
  doc_->m_nExportDcode = 12;
  doc_->m_gerberWriter.m_nLastX = 5;
  // Even passes are dark and odd ones clear. The block name is the file name without folder and
  // extension, followed by the running count.
  for (int pass = 0; pass < 3; ++pass) doc_->WriteLayerPolarity("C:\\OUT\\TOP.GBR", pass);
  EXPECT_EQ(Out(), "%LNTOP-1*%\n%LPD*%\n%LNTOP-2*%\n%LPC*%\n%LNTOP-3*%\n%LPD*%\n");
  // After a new layer block neither the aperture nor the last point may be taken as known, so the
  // next object has to state both again.
  EXPECT_EQ(doc_->m_nExportDcode, -1);
  EXPECT_EQ(doc_->m_gerberWriter.m_nLastX, vorplex::COrvaneDoc::kGerberNoPoint);
}

// Writes the header and one flash per defined shape, reads the file back
// into a new document and compares the apertures.
TEST_F(HeaderTest, ApertureTableReadsBack) {
  const SlotSpec shapes[] = {
      {"Round", 100, 100, ""},  {"Donut", 500, 250, ""},   {"Rect", 600, 400, ""},
      {"Oblong", 800, 400, ""}, {"Octagon", 500, 500, ""},
  };
  for (int units : {0, 1}) {
    Format(units == 0 ? 2 : 3, 4, 0, 0, units);
    Slots(shapes, std::size(shapes));
    doc_->m_nExportFormat = 1;
    doc_->WriteRs274xHeader("rt.gbr", 0);
    for (size_t i = 0; i < std::size(shapes); ++i) {
      auto* f = Flash(100000.0 * static_cast<double>(i), 50000, static_cast<int>(i) + 10);
      // The select must come before the flash, which itself relies on the aperture chosen last.
      doc_->WriteGerberSelect(f);
      doc_->WriteGerberFlash(f);
    }
    doc_->WriteGerberText("M02*\n");
    const std::string path = dir_ + "/rt.gbr";
    // Takes the raw output and not Out(), so the file keeps its CR LF line ends. The temporary
    // stream closes at the end of the statement, before the import opens the file.
    std::ofstream(path, std::ios::binary) << doc_->m_strGerberOut;

    vorplex::COrvaneDoc back;
    back.OnNewDocument();
    back.m_astrLayerName[1] = path;
    back.m_bQuickLoad = 1;
    back.RunGerberImport();
    EXPECT_EQ(back.m_strImportErrorLog.find("@@"), std::string::npos) << back.m_strImportErrorLog;
    std::vector<vorplex::COrvaneBeam*> objs;
    for (vorplex::POSITION pos = back.GetFirstBeamPosition(); pos;) objs.push_back(back.GetNextBeam(pos));
    // Fatal, because the loop below uses the object's index to look up the expected shape.
    ASSERT_EQ(objs.size(), std::size(shapes)) << units;
    for (size_t i = 0; i < objs.size(); ++i) {
      // The slot comes from the object's own D-code, so the comparison still holds if the reader
      // fills its table in another order.
      const int slot = objs[i]->m_nDcode - 10;
      ASSERT_GE(slot, 0);
      EXPECT_EQ(back.m_astrApertureShape[static_cast<size_t>(slot)], shapes[i].shape) << i << " " << units;
      EXPECT_NEAR(back.m_pApertureSize[slot].x, shapes[i].x, 0.5) << i << " " << units;
      EXPECT_NEAR(back.m_pApertureSize[slot].y, shapes[i].y, 0.5) << i << " " << units;
      // Positions count in micro-inch: the tolerance of 100 is 0.0001 inch, one step of the inch
      // file's four decimals.
      EXPECT_NEAR(objs[i]->m_dX, 100000.0 * static_cast<double>(i), 100.0);
      EXPECT_NEAR(objs[i]->m_dY, 50000.0, 100.0);
    }
  }
}

}  // namespace
}  // namespace gerberwritetest

namespace gerberwritetest {
namespace {

// gerbv reads a whole written file (every shape, a track, an arc and a
// region) without a complaint.
TEST_F(HeaderTest, PeerReadsTheWrittenFile) {
  if (std::system("command -v gerbv >/dev/null 2>&1") != 0) GTEST_SKIP() << "gerbv not installed";
  Format(2, 4, 0, 0, 0);
  Slots(kEveryShape, std::size(kEveryShape));
  doc_->m_nExportFormat = 1;
  doc_->WriteRs274xHeader("peer.gbr", 0);
  // Stops at D21: the last two entries of the list get no aperture definition and could not be
  // flashed.
  for (int i = 0; i < 12; ++i) {
    auto* f = Flash(200000.0 * i, 0, 10 + i);
    doc_->WriteGerberSelect(f);
    doc_->WriteGerberFlash(f);
  }
  auto* track = Path({{0, 500000, 0, 0}, {1000000, 500000, 1.0, 1}, {2000000, 500000, 0, 2}}, 10,
                     vorplex::kBeamRoundPath);
  doc_->WriteGerberSelect(track);
  doc_->WriteGerberPath(track, 0);
  // The last vertex repeats the first to close the outline.
  auto* region = Path({{0, 1000000, 0, 0}, {500000, 1000000, 0, 0}, {500000, 1500000, 0, 0}, {0, 1000000, 0, 0}},
                      100, vorplex::kBeamPolygon);
  doc_->WriteGerberSelect(region);
  doc_->WriteGerberPath(region, 0);
  doc_->WriteGerberText("M02*\n");
  const std::string in = dir_ + "/peer.gbr";
  std::ofstream(in, std::ios::binary) << doc_->m_strGerberOut;
  const std::string cmd = "gerbv -x png -D 100 -o '" + dir_ + "/peer.png' '" + in + "' > '" + dir_ + "/peer.log' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream log(dir_ + "/peer.log");
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  // Leaving out the first letter matches both "Error" and "error", and likewise for warnings.
  EXPECT_EQ(text.find("rror"), std::string::npos) << text;
  EXPECT_EQ(text.find("arning"), std::string::npos) << text;
  // Opened at its end, so tellg gives the file size; a missing picture gives -1 and fails as well.
  std::ifstream png(dir_ + "/peer.png", std::ios::binary | std::ios::ate);
  EXPECT_GT(static_cast<long>(png.tellg()), 100L);
}

}  // namespace
}  // namespace gerberwritetest
