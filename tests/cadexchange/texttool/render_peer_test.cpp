// A text in our SHX font, one in "Liberation Sans" and a horizontal
// dimension, written as RS-274-X, render in gerbv like camdrive renders
// the same file (within 0.1 % of the pixels, edges aside), with ink inside
// each text's box.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "cadexchange/texttool.h"
#include "gerber/gerbexport.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/ui/headless_dialog.h"
#include "resources/resource.h"
#include "tests/peer/peer_samples.h"
#include "tests/peer/render_compare.h"
#include "tests/cadexchange/texttool/text_fixture.h"
#include "tests/view/view_fixture.h"

namespace vorplex {
namespace {

using peer::Quote;
using peer::RunText;

// Drives the real Draw Text dialog on a document whose program folder is the test's own directory.
// Layer 1 and aperture 0 are made current first, so both texts and the dimension land on the one
// layer that is exported.
class TextRenderPeer : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    InstallShxFonts(dir_);
    // An ASSERT inside InstallShxFonts only returns from that helper, so a failed copy has to stop
    // SetUp here.
    if (HasFatalFailure()) return;
    doc_->m_strProgramFolder = dir_ + "/";
    SetActiveOrvaneDoc(doc_.get());
    Layer(1, RGB(0, 160, 255));
    doc_->m_nCurrentLayer = 1;
    doc_->SetAperture(0, "Round", 80, 80, "");
    doc_->m_nCurrentAperture = 0;
  }
  void TearDown() override {
    // The active document is a raw pointer taken from doc_, so it is cleared before the base class
    // tears down.
    SetActiveOrvaneDoc(nullptr);
    ViewTest::TearDown();
  }
  // A text through Draw Text at (x, y) mils; the box of its objects (mils).
  CRect DrawText(COrvaneView& v, double x, double y, const std::string& message, int kind, const std::string& font,
                 const std::string& height) {
    v.m_dCursorX = x;
    v.m_dCursorY = y;
    // The script is queued before CreateText because the modal dialog plays it while CreateText
    // runs. The lambda captures by copy, so it doesn't depend on the arguments' lifetime.
    host_.dialogScripts.push_back({res::IDD_TEXT, [=](ui::HeadlessDialog& d) {
                                     d.Click(kind == 0 ? res::IDC_TEXT_STANDARD : res::IDC_TEXT_TRUETYPE);
                                     d.SetText(res::IDC_TEXT_FONT, font);
                                     d.Type(res::IDC_TEXT_HEIGHT, height);
                                     d.Type(res::IDC_TEXT_MESSAGE, message);
                                     d.Click(ui::IDOK);
                                   }});
    v.CreateText();
    CRect r = doc_->BeamListExtents(doc_->m_listAdded);
    // Puts top below bottom in value. IsRectEmpty and the row arithmetic in inkIn both rely on
    // that order.
    r.NormalizeRect();
    return r;
  }
};

TEST_F(TextRenderPeer, TextsAndADimensionRenderInGerbvAsTheyDoHere) {
  if (std::system("command -v gerbv >/dev/null 2>&1") != 0) GTEST_SKIP() << "gerbv not installed";
  if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick not installed";
  COrvaneView& v = View();
  v.m_nRepeat = 0;
  const CRect shx = DrawText(v, 1000, 1500, "VORPLEX 12", 0, "romans.shx", "0.25");
  const CRect ttf = DrawText(v, 1000, 2200, "Text", 1, kDefaultTextFace, "0.3");
  ASSERT_FALSE(shx.IsRectEmpty());
  ASSERT_FALSE(ttf.IsRectEmpty());
  // Points are in micro-inches: the measured points lie at x = 1 in and x = 3 in, and the third
  // sets the dimension line at y = 0.6 in, below them.
  doc_->PushVertex(1000000, 1000000, 0, 0.0, 0);
  doc_->PushVertex(3000000, 1000000, 1, 0.0, 0);
  doc_->PushVertex(2000000, 600000, 1, 0.0, 0);
  v.CreateDimension(1);
  ASSERT_GT(doc_->m_listAdded.GetCount(), 3);
  EXPECT_TRUE(host_.Messages().empty());

  GerberExportOptions o;
  ASSERT_TRUE(doc_->PrepareGerberExport(o));
  o.m_nFormat = kGerberRs274x;
  o.m_format = NumberFormat{};
  o.m_astrFiles[1] = dir_ + "/text.gbr";
  // Only layer 1 has a file name, so writing is switched off for each layer above it.
  for (size_t l = 2; l < o.m_abWrite.size(); ++l) o.m_abWrite[l] = 0;
  o.m_abWrite[1] = 1;
  doc_->ExportGerber(o);
  ASSERT_TRUE(FileExists(o.m_astrFiles[1]));

  const std::string ours = dir_ + "/ours.bmp", peer = dir_ + "/peer.png", peerBmp = dir_ + "/peer.bmp";
  const std::string run = dir_ + "/run";
  ASSERT_EQ(mkdir(run.c_str(), 0755), 0);
  // camdrive gets the run folder as its configuration home, which keeps the user's settings out of
  // the picture. Its standard output carries the window that gerbv is given next.
  const std::string text = RunText("cd " + Quote(run) + " && XDG_CONFIG_HOME=" + Quote(run) + " " +
                                   Quote(VORPLEX_CAMDRIVE) + " render " + Quote(o.m_astrFiles[1]) +
                                   " --mono --dpi 300 --out " + Quote(ours) + " 2>/dev/null");
  double l = 0, b = 0, w = 0, h = 0;
  const size_t at = text.find("window ");
  ASSERT_NE(at, std::string::npos) << text;
  ASSERT_EQ(std::sscanf(text.c_str() + at, "window %lf %lf %lf %lf", &l, &b, &w, &h), 4);
  // The same window, 300 dpi and no border put both pictures on one pixel grid; otherwise the
  // comparison would count shifts as differences.
  std::system(("gerbv -x png -B 0 -D 300 -b '#FFFFFF' -f '#000000FF' " +
               StrFormat("-O %.6fx%.6f -W %.6fx%.6f", l, b, w, h) + " -o " + Quote(peer) + " " +
               Quote(o.m_astrFiles[1]) + " >/dev/null 2>&1")
                  .c_str());
  std::system(("convert " + Quote(peer) + " -background white -flatten BMP3:" + Quote(peerBmp) + " >/dev/null 2>&1")
                  .c_str());
  CBitmap a, g;
  ASSERT_TRUE(peer::ReadBmp(ours, &a));
  ASSERT_TRUE(peer::ReadBmp(peerBmp, &g));
  long pixels = 0;
  const long differ = peer::ErodedDifference(a, g, &pixels);
  std::printf("text render: %ld of %ld pixels differ\n", differ, pixels);
  // Integer form of 0.1 %: a picture of 1,000,000 pixels may differ in at most 1000.
  EXPECT_LE(differ * 1000, pixels);
  // Ink of gerbv's picture inside each text's box; the file holds user
  // coordinates (the document's origin added).
  auto inkIn = [&](const CRect& r) {
    long n = 0;
    const double ox = doc_->m_dOriginX / 1000.0, oy = doc_->m_dOriginY / 1000.0;
    // Mils become inches, then pixels from the window's left edge. With origin 0 and l = 0.5, a
    // left side of 1000 mils gives (1.0 - 0.5) * 300 = column 150.
    const int x0 = static_cast<int>((r.left / 1000.0 + ox - l) * 300);
    const int x1 = static_cast<int>((r.right / 1000.0 + ox - l) * 300);
    // Rows count down from the window's top edge b + h, so the box's larger y gives the first row.
    // With b = 0, h = 3 and origin 0, 1750 mils gives row 375.
    const int y0 = static_cast<int>((b + h - r.bottom / 1000.0 - oy) * 300);
    const int y1 = static_cast<int>((b + h - r.top / 1000.0 - oy) * 300);
    for (int y = std::max(0, y0); y < std::min(g.Height(), y1); ++y)
      for (int x = std::max(0, x0); x < std::min(g.Width(), x1); ++x) n += peer::Dark(g.Row(y)[x]);
    return n;
  };
  const long inkShx = inkIn(shx), inkTtf = inkIn(ttf);
  std::printf("ink: %ld pixels in the SHX text's box, %ld in the TrueType text's\n", inkShx, inkTtf);
  EXPECT_GT(inkShx, 1000);
  EXPECT_GT(inkTtf, 1000);
}

}  // namespace
}  // namespace vorplex
