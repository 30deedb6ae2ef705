// Copper planes through the whole road: a region of tens of thousands of
// vertices stays one polygon from import to database to export and back,
// and a clear window in a dark plane stays clear when the export turns
// the polygons into strokes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gerber/gerbexport.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "tests/gerber/write/write_fixture.h"
#include "tests/peer/peer_samples.h"

namespace gerberwritetest {
namespace {

using vorplex::COrvaneBeam;
using vorplex::COrvaneDoc;
using vorplex::GerberExportOptions;
using vorplex::peer::Quote;
using vorplex::peer::RunText;

std::vector<const COrvaneBeam*> ObjectsOf(const COrvaneDoc& d) {
  std::vector<const COrvaneBeam*> out;
  for (vorplex::POSITION pos = d.GetFirstBeamPosition(); pos;) out.push_back(d.GetNextBeam(pos));
  return out;
}

class PlaneTest : public WriteDocTest {
 protected:
  void SetUp() override {
    WriteDocTest::SetUp();
    vorplex::WriteProfileInt("GerberExportSettings", "Optimize", 1);
    cwd_ = vorplex::GetCurrentFolder();
    // The import writes its report into the current folder.
    ASSERT_TRUE(vorplex::SetCurrentFolder(dir_));
  }
  void TearDown() override {
    vorplex::SetCurrentFolder(cwd_);
    WriteDocTest::TearDown();
  }
  std::string P(const std::string& name) const { return dir_ + "/" + name; }
  // Reads the files into a new document, one layer each.
  std::unique_ptr<COrvaneDoc> Import(const std::vector<std::string>& files, int dialect) {
    auto d = std::make_unique<COrvaneDoc>();
    d->OnNewDocument();
    d->m_dOriginX = d->m_dOriginY = 0.0;
    for (size_t i = 0; i < files.size(); ++i) d->m_astrLayerName[i + 1] = files[i];
    d->m_bQuickLoad = 0;
    d->m_nGerberFormat = dialect;
    d->m_nIntDigits = 2;
    d->m_nUnits = 0;
    d->m_nCoordMode = 0;
    d->m_nZeroSuppression = 0;
    d->SetNumberFormat(4);
    d->RunGerberImport();
    host_.messageAnswers.clear();
    return d;
  }
  // The export options for layer 1 into `name`, 2.4 inch.
  GerberExportOptions Options(COrvaneDoc& d, int dialect, const std::string& name) {
    GerberExportOptions o;
    EXPECT_TRUE(d.PrepareGerberExport(o));
    o.m_nFormat = dialect;
    o.m_format = vorplex::NumberFormat{};
    o.m_format.m_nLead = 2;
    o.m_format.m_nTrail = 4;
    for (size_t l = 0; l < o.m_abWrite.size(); ++l) o.m_abWrite[l] = 0;
    o.m_abWrite[1] = 1;
    o.m_astrFiles[1] = P(name);
    if (dialect == vorplex::kGerberRs274d) o.m_strApertureFile = P("APER.LST");
    return o;
  }
  bool HavePeer() const {
    return std::system("command -v gerbv >/dev/null 2>&1") == 0 &&
           std::system("command -v compare >/dev/null 2>&1") == 0;
  }
  // gerbv's picture of a file over a window (inches), white on black.
  std::string Render(const std::string& file, const std::string& window, int dpi, const std::string& png) {
    std::system(("gerbv -x png -D " + std::to_string(dpi) + " -b '#000000' -f '#FFFFFFFF' " + window + " -o " +
                 Quote(P(png)) + " " + Quote(file) + " >/dev/null 2>&1")
                    .c_str());
    return P(png);
  }
  long DifferentPixels(const std::string& a, const std::string& b) {
    const std::string ae = RunText("compare -metric AE " + Quote(a) + " " + Quote(b) + " null: 2>&1");
    double d = -1;
    return std::sscanf(ae.c_str(), "%lf", &d) == 1 ? static_cast<long>(d) : -1;
  }
  // The grey value (0..255) of one pixel of a picture.
  int Pixel(const std::string& png, int x, int y) {
    const std::string v =
        RunText("convert " + Quote(png) + " -format '%[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y) +
                "}.g)]' info: 2>/dev/null");
    int g = -1;
    return std::sscanf(v.c_str(), "%d", &g) == 1 ? g : -1;
  }

  std::string cwd_;
};

// A plane of 40,003 vertices: a long strip whose top edge is a fine saw.
std::string SawPlane(int teeth) {
  std::string t = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\nG54D10*\nG36*\nX0Y0D02*\n";
  for (int i = 0; i < teeth; ++i) t += vorplex::StrFormat("X%dY%dD01*\n", i * 5, 10000 + (i % 2) * 20);
  t += vorplex::StrFormat("X%dY0D01*\nX0Y0D01*\nG37*\nM02*\n", (teeth - 1) * 5);
  return t;
}

TEST_F(PlaneTest, FortyThousandVerticesStayOnePolygon) {
  const int teeth = 40000;
  ASSERT_TRUE(vorplex::WriteFileAtomic(P("plane.gbr"), SawPlane(teeth)));
  const size_t vertices = static_cast<size_t>(teeth) + 3;
  auto in = Import({P("plane.gbr")}, vorplex::kGerberRs274x);
  EXPECT_EQ(in->m_strImportErrorLog.find("@@"), std::string::npos) << in->m_strImportErrorLog.substr(0, 400);
  auto objs = ObjectsOf(*in);
  ASSERT_EQ(objs.size(), 1u);
  EXPECT_EQ(objs[0]->m_nKind, vorplex::kBeamPolygon);
  ASSERT_EQ(static_cast<size_t>(objs[0]->m_nVertices), vertices);
  EXPECT_EQ(objs[0]->m_aPoints.GetSize(), objs[0]->m_nVertices);
  EXPECT_DOUBLE_EQ(objs[0]->m_pVertices[teeth].m_dY, 10000 * 100.0 + ((teeth - 1) % 2) * 2000.0);

  // The database keeps it whole.
  ASSERT_TRUE(in->OnSaveDocument(P("plane.cam")));
  auto db = std::make_unique<COrvaneDoc>();
  ASSERT_TRUE(db->OnOpenDocument(P("plane.cam")));
  objs = ObjectsOf(*db);
  ASSERT_EQ(objs.size(), 1u);
  ASSERT_EQ(static_cast<size_t>(objs[0]->m_nVertices), vertices);
  EXPECT_DOUBLE_EQ(objs[0]->m_pVertices[12345].m_dX, 12344 * 500.0);

  // The export writes one region, and reads back as one polygon.
  db->m_dOriginX = db->m_dOriginY = 0.0;
  GerberExportOptions o = Options(*db, vorplex::kGerberRs274x, "out.gbr");
  ASSERT_EQ(db->ExportGerber(o).m_nFiles, 1);
  std::string text;
  ASSERT_TRUE(vorplex::ReadFileBytes(P("out.gbr"), text));
  EXPECT_EQ(text.find("G36*"), text.rfind("G36*"));
  auto back = Import({P("out.gbr")}, vorplex::kGerberRs274x);
  EXPECT_EQ(back->m_strImportErrorLog.find("@@"), std::string::npos) << back->m_strImportErrorLog.substr(0, 400);
  objs = ObjectsOf(*back);
  ASSERT_EQ(objs.size(), 1u);
  EXPECT_EQ(objs[0]->m_nKind, vorplex::kBeamPolygon);
  EXPECT_EQ(static_cast<size_t>(objs[0]->m_nVertices), vertices);

  // gerbv draws the export as it draws the original.
  if (!HavePeer()) GTEST_SKIP() << "gerbv or ImageMagick not installed";
  const std::string window = "-O -0.05x-0.05 -W 20.1x1.2";
  const std::string a = Render(P("plane.gbr"), window, 100, "a.png");
  const std::string b = Render(P("out.gbr"), window, 100, "b.png");
  EXPECT_EQ(Pixel(a, 1000, 60), 255);  // inside the plane
  const long differ = DifferentPixels(a, b);
  ASSERT_GE(differ, 0);
  EXPECT_LE(differ * 1000, 2010L * 120L) << differ << " pixels differ";
}

// A dark plane of one inch with a clear window of 0.2 inch in its middle.
const char kPlaneWithWindow[] =
    "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\nG54D10*\n"
    "G36*\nX0Y0D02*\nX10000Y0D01*\nX10000Y10000D01*\nX0Y10000D01*\nX0Y0D01*\nG37*\n"
    "%LPC*%\n"
    "G36*\nX4000Y4000D02*\nX6000Y4000D01*\nX6000Y6000D01*\nX4000Y6000D01*\nX4000Y4000D01*\nG37*\n"
    "M02*\n";

// True when a stroke of the object covers the point (micro-inch).
bool Covers(const COrvaneDoc& d, const COrvaneBeam* b, double x, double y) {
  if (b->m_nVertices < 2) return false;
  const int slot = b->m_nDcode - 10;
  const double r = slot >= 0 && slot < vorplex::kApertureSlots ? d.m_pApertureSize[slot].x * 50.0 : 0.0;
  for (int i = 1; i < b->m_nVertices; ++i) {
    const double ax = b->m_pVertices[i - 1].m_dX, ay = b->m_pVertices[i - 1].m_dY;
    const double bx = b->m_pVertices[i].m_dX, by = b->m_pVertices[i].m_dY;
    const double dx = bx - ax, dy = by - ay, len = dx * dx + dy * dy;
    const double t = len > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / len, 0.0, 1.0) : 0.0;
    if (std::hypot(ax + t * dx - x, ay + t * dy - y) <= r) return true;
  }
  return false;
}

// The passes of the objects that cover the point.
std::vector<int> PassesCovering(const COrvaneDoc& d, double x, double y) {
  std::vector<int> passes;
  for (const COrvaneBeam* b : ObjectsOf(d))
    if (Covers(d, b, x, y)) passes.push_back(b->m_nPass);
  return passes;
}

struct FillCase {
  int dialect;
  int separate;  // one file per pass in RS-274-X
  const char* name;
};

class ClearWindow : public PlaneTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ClearWindow, StaysClearWhenVectorFilled) {
  const FillCase& c = GetParam();
  ASSERT_TRUE(vorplex::WriteFileAtomic(P("plane.gbr"), kPlaneWithWindow));
  auto doc = Import({P("plane.gbr")}, vorplex::kGerberRs274x);
  ASSERT_EQ(ObjectsOf(*doc).size(), 2u);
  ASSERT_EQ(ObjectsOf(*doc)[1]->m_nPass, 1);
  GerberExportOptions o = Options(*doc, c.dialect, "TOP.GBR");
  o.m_bVectorFill = 1;
  o.m_bSeparate = c.separate;
  ASSERT_FALSE(doc->ExportGerber(o).m_bCancelled);
  const double cx = 500000.0, cy = 500000.0;  // the middle of the window
  const double px = 200000.0, py = 200000.0;  // a point of the plane
  if (c.dialect == vorplex::kGerberRs274x && c.separate == 0) {
    // One file: the window's strokes come in the clear block.
    auto back = Import({P("TOP.GBR")}, c.dialect);
    const std::vector<int> passes = PassesCovering(*back, cx, cy);
    ASSERT_FALSE(passes.empty());
    EXPECT_EQ(*std::max_element(passes.begin(), passes.end()) % 2, 1);
    const std::vector<int> plane = PassesCovering(*back, px, py);
    ASSERT_FALSE(plane.empty());
    EXPECT_EQ(*std::max_element(plane.begin(), plane.end()), 0);
    if (!HavePeer()) GTEST_SKIP() << "gerbv or ImageMagick not installed";
    const std::string png = Render(P("TOP.GBR"), "-O 0x0 -W 1x1", 100, "top.png");
    EXPECT_EQ(Pixel(png, 50, 50), 0);      // the window
    EXPECT_EQ(Pixel(png, 20, 80), 255);    // the plane
    return;
  }
  // One file per pass: the clear file covers the whole window, the dark
  // file the plane.
  std::vector<std::string> clear = {P("TOP.C1")}, dark = {P("TOP.GBR")};
  if (c.dialect == vorplex::kGerberRs274d) {
    clear.push_back(P("APER.LST"));
    dark.push_back(P("APER.LST"));
  }
  ASSERT_TRUE(vorplex::FileExists(P("TOP.C1")));
  auto back = Import(clear, c.dialect);
  EXPECT_FALSE(PassesCovering(*back, cx, cy).empty());
  for (double x : {410000.0, 450000.0, 550000.0, 590000.0})
    EXPECT_FALSE(PassesCovering(*back, x, cy).empty()) << x;
  EXPECT_TRUE(PassesCovering(*back, px, py).empty());
  back = Import(dark, c.dialect);
  EXPECT_FALSE(PassesCovering(*back, px, py).empty());
}

INSTANTIATE_TEST_SUITE_P(Dialects, ClearWindow,
                         ::testing::Values(FillCase{vorplex::kGerberRs274x, 0, "Rs274xOneFile"},
                                           FillCase{vorplex::kGerberRs274x, 1, "Rs274xPerPass"},
                                           FillCase{vorplex::kGerberRs274d, 0, "Rs274d"},
                                           FillCase{vorplex::kGerberFire9000, 0, "Fire9000"}),
                         [](const ::testing::TestParamInfo<FillCase>& i) { return std::string(i.param.name); });

// A polygon void written in a file of its own pass selects a void code:
// the file defines it.
TEST_F(PlaneTest, VoidCodesAreDefinedInTheFilesThatSelectThem) {
  doc_->m_astrApertureShape[0] = "Round";
  doc_->m_pApertureSize[0].x = doc_->m_pApertureSize[0].y = 100;
  doc_->m_astrLayerName[1] = doc_->m_astrLayerFile[1] = "TOP.GBR";
  std::vector<vorplex::ImportVertex> v = {
      {0, 0, 0, 0}, {500000, 0, 0, 0}, {500000, 500000, 0, 0}, {0, 500000, 0, 0}, {0, 0, 0, 0}};
  COrvaneBeam* hole = doc_->NewBeam();
  hole->m_nKind = vorplex::kBeamVoid;
  hole->m_nLayer = 1;
  hole->SetVertices(v.data(), static_cast<int>(v.size()));
  hole->RebuildPathRect(0, 0);
  GerberExportOptions o = Options(*doc_, vorplex::kGerberRs274x, "TOP.GBR");
  o.m_bSeparate = 1;
  ASSERT_EQ(doc_->ExportGerber(o).m_nFiles, 1);
  std::string text;
  ASSERT_TRUE(vorplex::ReadFileBytes(P("TOP.GBR"), text));
  const int code = doc_->m_anPolygonVoidDcode[0];
  ASSERT_GE(code, 10);
  EXPECT_NE(text.find(vorplex::StrFormat("G54D%d*", code)), std::string::npos) << text;
  EXPECT_NE(text.find(vorplex::StrFormat("%%ADD%dC,0.001000*%%", code)), std::string::npos) << text;
  EXPECT_NE(text.find("%ADD10C,0.010000*%"), std::string::npos) << text;
}

}  // namespace
}  // namespace gerberwritetest
