// Custom aperture library files: the library and the custom D-codes
// written as aperture macros, and library files read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "fixture.h"

namespace apttest {
namespace {

using namespace vorplex;

// Checks the text form of custom apertures in both directions. A library entry is one string, a
// name and then records, each closed by an asterisk; export turns it into an aperture macro block
// in a file, and reading turns such blocks back into entries. The tests put entries straight into
// the document, call the export or read method on a path in the fixture's folder, and compare file
// text, entries or parsed records. Failures are observed through the messages kept by the headless
// host, so a test expecting success also checks that this list is empty.
class LibraryFile : public AptDocTest {};

// A record is code, exposure, then values. Code 0 is a polygon whose first value is its point
// count, here 4, followed by four x,y pairs.
const char* const kSquare = "SQ*0,1,4,0.0250,0.0250,-0.0250,0.0250,-0.0250,-0.0250,0.0250,-0.0250*";
// Code 1 is a circle, here with exposure 0 and diameter 0.01. Code 3 is a line of width 0.005 from
// 0,0 to 0.1,0; it is exported as macro primitive 20.
const char* const kCircleLine = "CL*1,0,0.0100,0.0000,0.0000*3,1,0.0050,0.0000,0.0000,0.1000,0.0000*";

TEST_F(LibraryFile, ExportWritesOneMacroPerEntry) {
  // An entry with a name but no records still gives a macro, while the last entry has records but
  // no name and is left out.
  doc_->m_astrCustomLibrary = {kSquare, kCircleLine, "EMPTY*", "*0,1,3,0,0,1,1,0,1*"};
  doc_->ExportCustomApertureLibrary(Path("a.LIB"));
  // The outline repeats its first point after the fourth and ends with a rotation of 0.0, yet the
  // count stays 4.
  EXPECT_EQ(Read("a.LIB"),
            "%AMSQ*\r\n"
            "4,1,4,0.025000,0.025000,-0.025000,0.025000,-0.025000,-0.025000,0.025000,-0.025000,0.025000,0.025000,0.0*\r\n"
            "%\r\n"
            "%AMCL*\r\n"
            "1,0,0.010000,0.000000,0.000000*\r\n"
            "20,1,0.005000,0.000000,0.000000,0.100000,0.000000,0.0*\r\n"
            "%\r\n"
            "%AMEMPTY*\r\n"
            "%\r\n");
  EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(LibraryFile, PolygonKeepsItsCountAndRecordsMissingNumbersAreDropped) {
  std::string poly = "P12*0,1,12";
  for (int i = 0; i < 12; ++i) poly += ",0.0" + std::to_string(i) + "00,0.0100";
  poly += "*1,1,0.0100*";
  doc_->m_astrCustomLibrary = {poly};
  doc_->ExportCustomApertureLibrary(Path("p.LIB"));
  std::string text = Read("p.LIB");
  // The head with its line end takes 9 characters, which is why the outline is cut out from offset
  // 9 below.
  EXPECT_EQ(text.substr(0, 18), "%AMP12*\r\n4,1,12,0.");
  // 12 points and the first again, each pair "x,y,", then the rotation.
  size_t line = text.find("\r\n", 9);
  std::string outline = text.substr(9, line - 9);
  // Three commas follow 4, 1 and 12, and 13 pairs add two each, so 29 in total.
  EXPECT_EQ(std::count(outline.begin(), outline.end(), ','), 3 + 2 * 13);
  const std::string end = ",0.000000,0.010000,0.0*";
  EXPECT_EQ(outline.substr(outline.size() - end.size()), end);
  EXPECT_EQ(text.substr(line), "\r\n%\r\n");  // the circle without its centre is not written
}

TEST_F(LibraryFile, DcodeMacrosAreInTheDocumentsUnits) {
  // Slot 2 is D12, and the macro takes its name from the D-code, not from PAD in the definition.
  doc_->m_astrApertureShape[2] = "Custom";
  doc_->m_astrApertureDefinition[2] = "PAD*1,1,0.0500,0.0000,0.0000*";
  doc_->m_astrApertureDefinition[3] = "*1,1,0.0500,0.0000,0.0000*";  // no name: left out
  doc_->m_astrApertureShape[4] = "Round";
  doc_->WriteApertureMacroLibrary(Path("in.LIB"));
  EXPECT_EQ(Read("in.LIB"), "%AMD12*\r\n1,1,0.050000,0.000000,0.000000*\r\n%\r\n");
  // The definition stays in inches; writing converts it, 0.05 * 25.4 = 1.27.
  doc_->m_nUnits = 1;
  doc_->WriteApertureMacroLibrary(Path("mm.LIB"));
  EXPECT_EQ(Read("mm.LIB"), "%AMD12*\r\n1,1,1.270000,0.000000,0.000000*\r\n%\r\n");
}

TEST_F(LibraryFile, ExportedLibraryReadsBackOnce) {
  for (int units : {0, 1}) {
    auto src = NewDoc();
    src->m_astrCustomLibrary = {kSquare, kCircleLine};
    src->ExportCustomApertureLibrary(Path("rt.LIB"));
    auto dst = NewDoc();
    dst->m_nUnits = units;
    dst->ReadCustomApertureLibrary(Path("rt.LIB"));
    // The file was written by an inch document, and reading it must leave the target's own unit
    // setting alone.
    EXPECT_EQ(dst->m_nUnits, units);
    ASSERT_EQ(dst->m_astrCustomLibrary.size(), 2u) << units;
    EXPECT_EQ(dst->m_astrCustomLibrary[0].substr(0, 3), "SQ*");
    EXPECT_EQ(dst->m_astrCustomLibrary[1].substr(0, 3), "CL*");
    // The same primitives, in inches.
    std::vector<COrvaneDoc::CustomPrimitive> sq = dst->ReadCustomRecords(dst->m_astrCustomLibrary[0]);
    ASSERT_EQ(sq.size(), 1u);
    EXPECT_EQ(sq[0].m_nCode, 0);
    ASSERT_GE(sq[0].m_adValues.size(), 9u);
    // Value 0 is the point count, so the four corners are values 1 to 8. Comparing magnitudes
    // leaves the signs unchecked.
    for (size_t i = 1; i < 9; ++i) EXPECT_NEAR(std::fabs(sq[0].m_adValues[i]), 0.025, 1e-9) << units;
    std::vector<COrvaneDoc::CustomPrimitive> cl = dst->ReadCustomRecords(dst->m_astrCustomLibrary[1]);
    ASSERT_EQ(cl.size(), 2u);
    EXPECT_EQ(cl[0].m_nCode, 1);
    EXPECT_EQ(cl[0].m_nExposure, 0);
    EXPECT_NEAR(cl[0].m_adValues[0], 0.01, 1e-9);
    EXPECT_EQ(cl[1].m_nCode, 3);
    // The line's values are width, start x, start y, end x, end y, so index 3 is the end at 0.1.
    EXPECT_NEAR(cl[1].m_adValues[3], 0.1, 1e-9);
    const std::vector<std::string> first = dst->m_astrCustomLibrary;
    // A name already in the library is passed over, so a second read neither duplicates nor alters
    // entries.
    dst->ReadCustomApertureLibrary(Path("rt.LIB"));
    EXPECT_EQ(dst->m_astrCustomLibrary, first);
  }
}

TEST_F(LibraryFile, OtherBlocksAndStrayTextArePassedOver) {
  Write("m.LIB",
        "%FSLAX24Y24*%\n%AMA*\n1,1,0.01,0,0*\n%\nG04 stray text*\n%AMB*\n1,1,0.02,0,0*\n%\n"
        "%ADD10C,0.01*%\n%AMa*\n1,1,0.03,0,0*\n%\n%AM*%\n%AMC*\n21,1,0.04,0.02,0,0,0*\n%\n");
  doc_->ReadCustomApertureLibrary(Path("m.LIB"));
  // Of five AM blocks, the repeated name and the nameless one are dropped.
  ASSERT_EQ(doc_->m_astrCustomLibrary.size(), 3u);
  EXPECT_EQ(doc_->m_astrCustomLibrary[0], "A*1,1,0.0100,0.0000,0.0000*");
  EXPECT_EQ(doc_->m_astrCustomLibrary[1], "B*1,1,0.0200,0.0000,0.0000*");
  // "a" is "A" without case; the centre line comes back as a polygon.
  EXPECT_EQ(doc_->m_astrCustomLibrary[2].substr(0, 4), "C*0,");
  EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(LibraryFile, FailuresAreReportedAndChangeNothing) {
  doc_->m_astrCustomLibrary = {kSquare};
  doc_->ReadCustomApertureLibrary(Path("none.LIB"));
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0], "FILE ERROR:\nCannot Open Library file!\nFile Name: " + Path("none.LIB"));
  EXPECT_EQ(doc_->m_astrCustomLibrary.size(), 1u);
  for (int which : {0, 1}) {
    // Cleared for each writer, so that the count of one below belongs to the call just made.
    host_.shown.clear();
    const std::string bad = Path("no/folder/x.LIB");
    if (which == 0)
      doc_->ExportCustomApertureLibrary(bad);
    else
      doc_->WriteApertureMacroLibrary(bad);
    ASSERT_EQ(host_.Messages().size(), 1u);
    EXPECT_EQ(host_.Messages()[0],
              "FILE ERROR:\nCannot Write Library file for Custom Aperture definitions!\nFile Name: " + bad);
  }
}

TEST_F(LibraryFile, DamagedFilesEndCleanly) {
  // The case with a NUL passes its length, 22, because a plain literal would end at the NUL.
  const std::string cases[] = {
      "%AMX*",                                   // ends inside the macro head
      "%AMX*\n1,1,0.01",                         // ends inside a statement
      std::string("%AM\0X*\n1,1,0.01,0,0*\n%", 22),  // a NUL inside the head
      "%AM" + std::string(400, 'N') + "*\n1,1,0.01,0,0*\n%\n",  // a head longer than a block
      std::string(5000, '*'),
      "%%%%%%%%",
  };
  for (const std::string& c : cases) {
    Write("d.LIB", c);
    doc_->ReadCustomApertureLibrary(Path("d.LIB"));
    EXPECT_EQ(doc_->m_nUnits, 0);
  }
  // The document is shared by the cases, so this looks at whatever entries any of them left
  // behind.
  for (const std::string& e : doc_->m_astrCustomLibrary) EXPECT_NE(e.find('*'), std::string::npos) << e;
}

}  // namespace
}  // namespace apttest
