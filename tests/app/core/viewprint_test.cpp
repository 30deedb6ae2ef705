// The print loop of a view: pages per layer with their places on the page,
// the header, Print Screen, the preview's print and "Nothing to Print!".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/viewprint.h"
#include "document/orvanedoc.h"
#include "fakes.h"
#include "platform/draw/gdi.h"
#include "platform/draw/recordingdc.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "view/orvaneview.h"
#include "view/viewwindow.h"

namespace shelltest {
namespace {

using namespace vorplex;

// Prints through a recording device context and notes the state of view and document at each draw,
// because layer visibility and origins are put back once the job is over.
class ViewPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::SetHost(&host);
    WriteProfileString("PrefGeneral", "Path", folder.dir + "/");
    // Accepts the settings as stored and counts how often it was asked; several tests rest on that
    // count.
    SetPrintOptionsDialog([this](PrintSettings&) {
      ++optionsShown;
      return true;
    });
    doc.OnNewDocument();
    view = std::make_unique<COrvaneView>(&doc, &window);
    dc.SetPrinting(true);
    // The resolution fixes the numbers below: a sixth of an inch for the header is 600 / 6 = 100
    // dots.
    dc.SetResolution(600, 600);
  }
  void TearDown() override {
    // The view goes first, while the host, the document and the window it was given are still
    // there.
    view.reset();
    SetPrintOptionsDialog(nullptr);
    ui::SetHost(nullptr);
  }
  // Layers 1..n, each a Gerber file with one flash.
  void Layers(int n) {
    // Layer i has its flash at X = i inches, so no two layers are alike and the extents grow with
    // n.
    for (int i = 1; i <= n; ++i) {
      const std::string name = "l" + std::to_string(i) + ".gbr";
      folder.Write(name, "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\nD10*\nX" + std::to_string(10000 * i) +
                             "Y10000D03*\nM02*\n");
      doc.m_astrLayerName[static_cast<size_t>(i)] = folder.Path(name);
    }
    doc.RunGerberImport();
    // The window's first paint fits the board into it.
    CRecordingDC screen(CRect(0, 0, 1000, 700));
    view->OnDraw(&screen);
  }
  struct Drawn {
    int page;
    std::vector<int> layers;  // the layers visible when it drew
    CPoint viewportOrg;
  };
  // Runs a job; what each draw saw.
  std::vector<Drawn> Print(ViewPrinter& printer, PrintInfo& info, bool* printed = nullptr) {
    std::vector<Drawn> drawn;
    int page = 0;
    // Takes the place of the real drawing, so it must be set before the job starts. It records
    // which layers are visible at that moment; with one layer to a place, the others are hidden
    // only for the time of the draw.
    printer.draw = [&](CDC*) {
      Drawn d{page, {}, view->m_ptPrintViewportOrg};
      for (int i = 1; i <= kMaxLayer; ++i)
        if (doc.m_anLayerHidden[static_cast<size_t>(i)] == 0 && !doc.m_astrLayerName[static_cast<size_t>(i)].empty())
          d.layers.push_back(i);
      drawn.push_back(d);
    };
    // The first callback starts a page and hands out the device; the second runs at the end of a
    // page, when the header text is known, and fills the entry the first one added.
    const bool ok = RunPrintJob(
        printer, info,
        [&](int p) {
          page = p;
          headers.push_back("");
          return &dc;
        },
        [&](int) { headers.back() = printer.LastHeader(); });
    if (printed) *printed = ok;
    return drawn;
  }
  PrintInfo Page() {
    PrintInfo info;
    // At 600 dots per inch this page is 4 by 5 inches. The number of pages is left for the job to
    // fill in.
    info.rectDraw = CRect(0, 0, 2400, 3000);
    return info;
  }

  ProfileFolder folder;
  ui::HeadlessHost host;
  COrvaneDoc doc;
  HeadlessViewWindow window;
  std::unique_ptr<COrvaneView> view;
  CRecordingDC dc{CRect(0, 0, 2400, 3000)};
  std::vector<std::string> headers;
  int optionsShown = 0;
};

TEST_F(ViewPrintTest, FiveLayersFourToAPageInQuadrants) {
  Layers(5);
  WriteProfileInt("PrintSettings", "Page", 1);
  WriteProfileInt("PrintSettings", "Number", 2);
  ViewPrinter printer(*view);
  PrintInfo info = Page();
  const std::vector<Drawn> drawn = Print(printer, info);
  EXPECT_EQ(info.nMaxPage, 2);
  ASSERT_EQ(drawn.size(), 5u);
  // Places are compared with the first draw, so the test does not depend on how the board is
  // scaled.
  const CPoint o = drawn[0].viewportOrg;
  // W is 1200 and H is 1450. Five layers at four to a page fill the first page left to right, then
  // downwards, and the fifth starts again at the first place of page 2.
  const int W = 2400 / 2, H = (3000 - 100) / 2;  // the header takes a sixth of an inch
  const struct {
    int page;
    int layer;
    CPoint at;
  } want[] = {{1, 1, o}, {1, 2, CPoint(o.x + W, o.y)}, {1, 3, CPoint(o.x, o.y + H)}, {1, 4, CPoint(o.x + W, o.y + H)},
              {2, 5, o}};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(drawn[i].page, want[i].page) << i;
    EXPECT_EQ(drawn[i].layers, std::vector<int>{want[i].layer}) << i;
    EXPECT_EQ(drawn[i].viewportOrg, want[i].at) << i;
  }
  EXPECT_EQ(headers[0], "Vorplex 2000: l1.gbr, l2.gbr, l3.gbr, l4.gbr");
  EXPECT_EQ(headers[1], "Vorplex 2000: l5.gbr, ");  // ", " after each of the first three that exists
  // One layer is shown at a time during the job, so the visibility must be put back for all of
  // them afterwards.
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(doc.m_anLayerHidden[static_cast<size_t>(i)], 0) << "restored " << i;
  EXPECT_EQ(optionsShown, 1);
}

// Number 1 means two to a page, one above the other, 1450 dots apart. Three layers need two pages.
TEST_F(ViewPrintTest, TwoToAPageLeavesTheLowerHalfOfTheLastPageEmpty) {
  Layers(3);
  WriteProfileInt("PrintSettings", "Page", 1);
  WriteProfileInt("PrintSettings", "Number", 1);
  ViewPrinter printer(*view);
  PrintInfo info = Page();
  const std::vector<Drawn> drawn = Print(printer, info);
  EXPECT_EQ(info.nMaxPage, 2);
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[2].page, 2);
  EXPECT_EQ(drawn[2].layers, std::vector<int>{3});
  EXPECT_EQ(drawn[2].viewportOrg, drawn[0].viewportOrg);  // the upper half
  EXPECT_EQ(drawn[1].viewportOrg.y - drawn[0].viewportOrg.y, (3000 - 100) / 2);
  ASSERT_EQ(headers.size(), 2u);
  EXPECT_EQ(headers[1], "Vorplex 2000: l3.gbr, ");
}

TEST_F(ViewPrintTest, PrintScreenPrintsTheWindowInColourWithoutHeaderAndKeepsTheProfile) {
  Layers(2);
  const struct {
    const char* key;
    // Each value is set against what Print Screen uses, so a setting taken from the profile by
    // mistake would show, and so would one written back to it.
    int value;
  } stored[] = {{"Color", 0}, {"What", 1}, {"Scale", 1}, {"Center", 1}, {"Page", 1}, {"Number", 2}, {"Header", 1}};
  for (const auto& s : stored) WriteProfileInt("PrintSettings", s.key, s.value);
  ViewPrinter printer(*view);
  printer.m_bPrintScreen = 1;
  PrintInfo info = Page();
  // The device is shared by the whole fixture; clearing it makes the search for text below speak
  // of this job alone.
  dc.Clear();
  const std::vector<Drawn> drawn = Print(printer, info);
  EXPECT_EQ(optionsShown, 0);
  EXPECT_EQ(info.nMaxPage, 1);
  ASSERT_EQ(drawn.size(), 1u);
  // Both layers in a single draw, although the profile asks for one at a time.
  EXPECT_EQ(drawn[0].layers, (std::vector<int>{1, 2}));
  EXPECT_EQ(doc.m_nPrintColor, 1);
  EXPECT_EQ(doc.m_nPrintHeader, 0);
  EXPECT_EQ(doc.m_nPrintCenter, 0);
  EXPECT_EQ(doc.m_nPrintScale, 0);
  EXPECT_EQ(headers[0], "");
  EXPECT_TRUE(dc.CallsNamed("TextOut").empty());
  // Fitted to the page from the window's own origin, not centred.
  EXPECT_EQ(drawn[0].viewportOrg, view->m_ptViewportOrg);
  EXPECT_EQ(view->m_nPrintWindowExt, view->m_nScaleNum);
  for (const auto& s : stored) EXPECT_EQ(GetProfileInt("PrintSettings", s.key, -1), s.value) << s.key;
  // The flag holds for one job, so the next print from the same printer follows the profile again.
  EXPECT_EQ(printer.m_bPrintScreen, 0);
}

TEST_F(ViewPrintTest, TheHeaderMovesTheDrawingASixthOfAnInchDown) {
  Layers(1);
  CPoint at[2];
  for (int header : {0, 1}) {
    WriteProfileInt("PrintSettings", "Header", header);
    ViewPrinter printer(*view);
    PrintInfo info = Page();
    const std::vector<Drawn> drawn = Print(printer, info);
    ASSERT_EQ(drawn.size(), 1u);
    at[header] = drawn[0].viewportOrg;
  }
  EXPECT_EQ(at[1].x, at[0].x);
  EXPECT_EQ(at[1].y - at[0].y, 100);  // 600 dots per inch / 6
}

// Two ways to the same message: an empty document, and layers that are all hidden. Both are
// noticed before the options dialog would open.
TEST_F(ViewPrintTest, NothingToPrintWithoutObjectsOrWithoutAVisibleNamedLayer) {
  ViewPrinter printer(*view);
  PrintInfo info = Page();
  // Starts as true, so that false can only come from the job.
  bool printed = true;
  EXPECT_TRUE(Print(printer, info, &printed).empty());
  EXPECT_FALSE(printed);
  ASSERT_EQ(host.Messages().size(), 1u);
  EXPECT_EQ(host.Messages()[0], "Nothing to Print!");
  EXPECT_EQ(optionsShown, 0);
  Layers(2);
  doc.m_anLayerHidden[1] = doc.m_anLayerHidden[2] = 1;
  EXPECT_TRUE(Print(printer, info, &printed).empty());
  EXPECT_FALSE(printed);
  ASSERT_EQ(host.Messages().size(), 2u);
  EXPECT_EQ(host.Messages()[1], "Nothing to Print!");
}

// The stored Preview value carries the state between two printers: the preview asks for the
// options and leaves it at 1, then the real print finds the 1, skips the question and sets it to
// 0. The next print asks again.
TEST_F(ViewPrintTest, APrintFromThePreviewAsksNothingAndEndsThePreviewState) {
  Layers(1);
  WriteProfileInt("PrintSettings", "Preview", 1);
  {
    ViewPrinter preview(*view);
    PrintInfo info = Page();
    info.bPreview = true;
    EXPECT_EQ(Print(preview, info).size(), 1u);
    EXPECT_EQ(optionsShown, 1);  // the preview shows the options
    EXPECT_EQ(GetProfileInt("PrintSettings", "Preview", -1), 1);
  }
  ViewPrinter printer(*view);
  PrintInfo info = Page();
  EXPECT_EQ(Print(printer, info).size(), 1u);
  EXPECT_EQ(optionsShown, 1);  // none for the print from the preview
  EXPECT_EQ(GetProfileInt("PrintSettings", "Preview", -1), 0);
  // Cancel in the options ends the job before any page.
  SetPrintOptionsDialog([](PrintSettings&) { return false; });
  bool printed = true;
  EXPECT_TRUE(Print(printer, info, &printed).empty());
  EXPECT_FALSE(printed);
}

TEST_F(ViewPrintTest, APageDrawsTheObjectsAndTheHeaderOnThePrinter) {
  Layers(2);
  WriteProfileInt("PrintSettings", "What", 1);  // the extents of the visible layers
  ViewPrinter printer(*view);
  PrintInfo info = Page();
  // No draw function is set here, so the view's real drawing runs. The callback for the end of a
  // page may be null.
  ASSERT_TRUE(RunPrintJob(printer, info, [&](int) { return &dc; }, nullptr));
  const std::vector<DcCall> text = dc.CallsNamed("TextOut");
  ASSERT_EQ(text.size(), 1u);
  // With all layers on one page the header names the document; layer names appear only when layers
  // are printed separately.
  EXPECT_EQ(text[0].text, "Vorplex 2000: " + doc.GetPathName());
  size_t shapes = 0;
  // A flash may reach the device by any of these three calls, so they are counted together; two
  // layers must give at least two.
  for (const DcCall& c : dc.Calls()) shapes += c.name == "Ellipse" || c.name == "PaintRgn" || c.name == "Polygon";
  std::string names;
  for (const DcCall& c : dc.Calls()) names += c.name + " ";
  EXPECT_GE(shapes, 2u) << names;
  EXPECT_EQ(view->m_nPrintViewportExt, 1);  // back after the job
}

}  // namespace
}  // namespace shelltest
