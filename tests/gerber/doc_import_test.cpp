// Gerber files read into a document through DocumentImportTarget.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "gerber/reader/charsource.h"
#include "gerber/docimport.h"
#include "gerber/reader/readstate.h"
#include "platform/paths.h"
#include "tests/gerber/doc_fixture.h"

using namespace vorplex;

namespace {

// Writes Gerber text to a file in the test's folder, runs the document's import on it and checks
// what the document then holds. Import puts the path in layer slot 1 and starts the run; Objects
// walks the document's list so that a test can index the results in order. The tests compare
// several scales: coordinates in millionths of an inch, line widths and region images in
// thousandths, aperture sizes in ten-thousandths. Some tests skip the file and drive the parameter
// and vertex calls through the shared read state, which must be given a block first.
class DocumentImport : public gerbertest::GerberDocTest {
 protected:
  void Import(const std::string& name, const std::string& text, bool autoDetect = true) {
    std::string path = Path(name);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // import opens it.
    std::ofstream(path, std::ios::binary) << text;
    doc_->m_astrLayerName[1] = path;
    doc_->m_bQuickLoad = autoDetect ? 1 : 0;
    doc_->RunGerberImport();
  }
  std::vector<COrvaneBeam*> Objects() {
    std::vector<COrvaneBeam*> out;
    for (POSITION pos = doc_->GetFirstBeamPosition(); pos;) out.push_back(doc_->GetNextBeam(pos));
    return out;
  }
};

// The text draws a line, flashes a rectangle and two macro apertures, and fills a region, giving
// five objects.
TEST_F(DocumentImport, ObjectsInTheDocumentsUnits) {
  Import("board.gbr",
         "%FSLAX24Y24*%%MOIN*%%ADD10C,0.0100*%%ADD11R,0.0600X0.0400*%\n"
         "%AMTH*7,0,0,1.0,0.6,0.1,45*%%ADD12TH*%\n%AMTRI*5,1,3,0,0,2,0*%%ADD13TRI*%\n"
         "D10*X0Y0D02*X10000Y0D01*D11*X10000Y10000D03*D12*X20000Y0D03*D13*X30000Y0D03*\n"
         "G36*X0Y0D02*X10000Y0D01*X10000Y10000D01*X0Y0D01*G37*M02*\n");
  auto objs = Objects();
  ASSERT_EQ(objs.size(), 5u);
  EXPECT_EQ(objs[0]->m_nKind, 3);
  EXPECT_EQ(objs[0]->m_nWidth, 10);
  EXPECT_EQ(objs[0]->m_nDcode, 10);
  ASSERT_EQ(objs[0]->m_nVertices, 2);
  // With 2.4 digits X10000 is 1.0000 inch, or 1000000 in the document.
  EXPECT_DOUBLE_EQ(objs[0]->m_pVertices[1].m_dX, 1000000.0);
  EXPECT_EQ(objs[1]->m_nKind, 2);
  EXPECT_DOUBLE_EQ(objs[1]->m_dX, 1000000.0);
  EXPECT_DOUBLE_EQ(objs[1]->m_dY, 1000000.0);
  EXPECT_EQ(objs[2]->m_nKind, 9);
  EXPECT_EQ(objs[3]->m_nKind, 9);
  EXPECT_EQ(objs[4]->m_nKind, 0);
  // The region has no aperture in the file; it gets a D-code whose table entry, at D-code minus
  // 10, has the shape Poex.
  EXPECT_EQ(doc_->m_astrApertureShape[objs[4]->m_nDcode - 10], "Poex");
  EXPECT_EQ(doc_->m_astrLayerName[1], "board.gbr");
  EXPECT_EQ(doc_->m_astrLayerFile[1], "board.gbr");
  EXPECT_EQ(doc_->m_nGerberFormat, 1);
  // Complaints carry an @@ code, so its absence means none, even if the log has a heading.
  EXPECT_EQ(doc_->m_strImportErrorLog.find("@@"), std::string::npos) << doc_->m_strImportErrorLog;
  EXPECT_EQ(doc_->m_bPaintSuspended, 0);
  EXPECT_EQ(doc_->m_bZoomAllPending, 1);

  // The custom apertures' images (thousandths of an inch about the centre):
  // a thermal of outer diameter 1000, inner 600 and gaps of 100 along the
  // diagonals; a triangle with its first corner at (1000, 0).
  const CRgn& thermal = doc_->m_argnAperture1[objs[2]->m_nDcode - 10];
  // Radius 400 lies between the inner 300 and the outer 500, so points on the axes are filled
  // while the diagonal ones, about 400 out as well, fall in the gaps.
  EXPECT_TRUE(thermal.PtInRegion(400, 0));
  EXPECT_TRUE(thermal.PtInRegion(0, 400));
  EXPECT_FALSE(thermal.PtInRegion(283, 283));
  EXPECT_FALSE(thermal.PtInRegion(283, -283));
  EXPECT_FALSE(thermal.PtInRegion(0, 0));
  EXPECT_FALSE(thermal.PtInRegion(520, 0));
  const CRgn& tri = doc_->m_argnAperture1[objs[3]->m_nDcode - 10];
  // The circumradius is 1000, so the side facing the corner is at x = -500. At x = 0 the slanted
  // edge is at about y = 577, which leaves 600 outside.
  EXPECT_TRUE(tri.PtInRegion(950, 0));
  EXPECT_TRUE(tri.PtInRegion(-490, 0));
  EXPECT_FALSE(tri.PtInRegion(-520, 0));
  EXPECT_FALSE(tri.PtInRegion(0, 600));
}

TEST_F(DocumentImport, GuessedFormatIsScaledDown) {
  // Three decimals make X400000 400 inches. No format is stated in the file, so the import scales
  // by 0.01 to 4 inches and ends with five decimals.
  doc_->SetNumberFormat(3);
  Import("big.gbr", "G04 x*X0Y0D02*X400000Y300000D01*X100000Y100000D03*");
  auto objs = Objects();
  ASSERT_EQ(objs.size(), 2u);
  ASSERT_EQ(objs[0]->m_nVertices, 2);
  EXPECT_NEAR(objs[0]->m_pVertices[1].m_dX, 4000000.0, 1e-6);
  EXPECT_NEAR(objs[0]->m_pVertices[1].m_dY, 3000000.0, 1e-6);
  EXPECT_GE(objs[0]->m_rect.right, 4000);
  EXPECT_LE(objs[0]->m_rect.right, 4002);
  EXPECT_NEAR(objs[1]->m_dX, 1000000.0, 1e-6);
  // The corrected count also reaches layer 2, which had no file.
  EXPECT_EQ(GetGerberReadState().m_anLayerDecimals[2], 5);
}

TEST_F(DocumentImport, MetricCoordinates) {
  // X25400 with three decimals is 25.4 mm, one inch; 0.254 mm is 0.01 inch, stored as 100.
  Import("mm.gbr", "%FSLAX33Y33*%%MOMM*%%ADD10C,0.254*%D10*X25400Y0D03*");
  auto objs = Objects();
  ASSERT_EQ(objs.size(), 1u);
  EXPECT_NEAR(objs[0]->m_dX, 1000000.0, 1e-6);
  EXPECT_EQ(doc_->m_pApertureSize[0].x, 100);
}

TEST_F(DocumentImport, UndefinedApertureFoundAfterTheRun) {
  // The report goes into the current folder.
  const std::string cwd = GetCurrentFolder();
  ASSERT_TRUE(SetCurrentFolder(dir_));
  Import("undef.gbr", "G04 x*%FSLAX24Y24*%%ADD10C,0.01*%D15*X0Y0D03*X100Y0D03*D16*X0Y0D02*X500Y0D01*D10*X0Y0D03*M02*");
  // Put back before the next assertion, which could leave the test early.
  SetCurrentFolder(cwd);
  auto objs = Objects();
  ASSERT_EQ(objs.size(), 4u);
  EXPECT_EQ(doc_->m_astrApertureShape[5], "Undefined");
  EXPECT_EQ(doc_->m_astrApertureShape[6], "Undefined");
  EXPECT_EQ(doc_->CheckUndefinedApertures("x"), 1);
  // Each undefined D-code once, under the heading of its file; the run
  // writes its report.
  EXPECT_EQ(doc_->m_strImportErrorLog, "\nGerber File: " + Path("undef.gbr") +
                                           "\nD15\t\tUndefined Aperture Used\t\t\t@@43\n"
                                           "D16\t\tUndefined Aperture Used\t\t\t@@43\n");
  std::ifstream report(Path("GERBREAD.ERR"), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(report)), std::istreambuf_iterator<char>());
  // The report file ends its lines with CR LF, the log with LF alone.
  EXPECT_NE(text.find("D16\t\tUndefined Aperture Used\t\t\t@@43\r\n"), std::string::npos);
}

TEST_F(DocumentImport, ParameterBlocksOfALibraryFile) {
  GerberReadState& st = GetGerberReadState();
  StringCharSource lib("\n1,1,0.05,0,0*\n1,0,0.02,0,0*\n%\n");
  // The block holds only the opening of the macro; the body comes from lib up to the % line, with
  // commas turned into blanks and lines joined by asterisks.
  st.SetBlock("%AMDON");
  ParseGerberParameterFrom(*doc_, &lib);
  EXPECT_EQ(doc_->m_strMacroText, "DON*1 1 0.05 0 0*1 0 0.02 0 0*");
  ASSERT_EQ(doc_->m_astrReadMacros.size(), 1u);
  st.SetBlock("%ADD10DON");
  doc_->ParseGerberParameter();
  // A dark 0.05 circle with a clear 0.02 circle in it is recognised as a donut of 500 and 200.
  EXPECT_EQ(doc_->m_astrApertureShape[0], "Donut");
  EXPECT_EQ(doc_->m_pApertureSize[0].x, 500);
  EXPECT_EQ(doc_->m_pApertureSize[0].y, 200);
}

TEST_F(DocumentImport, ReaderStateResetWithTheDocument) {
  GerberReadState& st = GetGerberReadState();
  st.m_dMirrorX = -1;
  st.m_anLayerDecimals[7] = 1;
  doc_->SetNumberFormat(5);
  doc_->ResetImportState();
  EXPECT_EQ(st.m_dMirrorX, 1.0);
  // The layer gets the document's current decimals, not a fixed default.
  EXPECT_EQ(st.m_anLayerDecimals[7], 5);
}

TEST_F(DocumentImport, NcStyleVertexCalls) {
  doc_->m_pImportBuffer.Allocate(16000);
  doc_->m_nBufferCount = 0;
  GerberReadState& st = GetGerberReadState();
  // Clears what an earlier import left in the shared state, such as mirroring.
  st = GerberReadState();
  st.SetBlock("X100Y200D02");
  doc_->AddBlockVertex();
  st.SetBlock("X300Y200D01");
  doc_->AddBlockVertex();
  EXPECT_EQ(doc_->m_nBufferCount, 2);
  // The vertex keeps the file's raw 300; no document scale is applied at this stage.
  EXPECT_DOUBLE_EQ(doc_->m_pImportBuffer[1].m_dX, 300);
  doc_->m_pImportBuffer.Release();
  doc_->m_nBufferCount = 0;
}

}  // namespace
