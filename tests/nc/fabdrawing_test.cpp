// The fab drawing builder: the Create Fab Drawing dialog's values, checks
// and profile keys, the frame, title block, border, dimensions and drill
// chart on FabLayer, the symbols from the library or Target, the counts
// inside the border.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "nc/fabdrawing.h"
#include "nc/ncobjects.h"
#include "platform/profile.h"
#include "resources/resource.h"
#include "tests/nc/fixture.h"

namespace {

using namespace vorplex;
namespace res = vorplex::res;

// The program's txt.shx in the SHXFONT folder of `dir`.
void InstallTxtFont(const std::string& dir) {
  // The result of mkdir is ignored, so a folder that already exists does no harm.
  mkdir((dir + "/SHXFONT").c_str(), 0755);
  std::ifstream in(std::string(VORPLEX_BIN_DIR) + "/SHXFONT/txt.shx", std::ios::binary);
  ASSERT_TRUE(in.good());
  // The output stream is a temporary that closes at the end of this statement, so the copy is
  // complete on disk before the caller goes on.
  std::ofstream(dir + "/SHXFONT/txt.shx", std::ios::binary) << in.rdbuf();
}

// A symbol library with FabSymbol1, FabSymbol2 and FabSymbol4 only.
constexpr const char* kTestLibrary =
    "%AMFabSymbol1*\n1,1,0.0600,0,0*\n1,0,0.0480,0,0*\n%\n"
    "%AMFabSymbol2*\n20,1,0.0060,-0.0300,0.0000,0.0300,0.0000,0*\n%\n"
    "%AMFabSymbol4*\n20,1,0.0060,-0.0210,-0.0210,0.0210,0.0210,0*\n"
    "20,1,0.0060,-0.0210,0.0210,0.0210,-0.0210,0*\n%\n";

// The document holds coordinates in thousandths of a mil, so helpers multiply these by 1,000
// before they compare: 500 mils is 500000.0 in m_dX.
struct Vertex {
  int x, y;  // mils
};

// Each case runs in its own working folder with a font, a short symbol library and a fixed date.
// The usual order is Board(), AcceptDialog(), then CreateFabDrawing(), after which the helpers
// search the fab layer by text, path or flash.
class FabDrawingTest : public nctest::NcDocTest {
 protected:
  // The base set-up must come first, since dir_ and Path() are used straight after it.
  void SetUp() override {
    NcDocTest::SetUp();
    InstallTxtFont(dir_);
    std::ofstream(Path("fabsym.lib")) << kTestLibrary;
    // A fixed date makes the Date line of the title block predictable.
    SetFabDrawingClock([] { return FabDate{12, 17, 2026}; });
  }
  void TearDown() override {
    // The clock is set through a free function and not held by the fixture, so it would otherwise
    // carry over into later tests.
    SetFabDrawingClock(nullptr);
    NcDocTest::TearDown();
  }

  // A closed rectangle of D10 (Round 100: 10 mils) from (x1, y1) to (x2, y2) mils on `layer`.
  COrvaneBeam* Border(int x1, int y1, int x2, int y2, int layer = 2) {
    // Aperture sizes are in ten-thousandths of an inch, so 100 is 10 mils and the outline reaches
    // 5 mils beyond its corner points on each side.
    Aperture(10, "Round", 100, 100);
    doc_->PushVertex(x1 * 1000, y1 * 1000, 0, 0.0, 0);
    doc_->PushVertex(x2 * 1000, y1 * 1000, 1, 0.0, 0);
    doc_->PushVertex(x2 * 1000, y2 * 1000, 1, 0.0, 0);
    doc_->PushVertex(x1 * 1000, y2 * 1000, 1, 0.0, 0);
    // Code 2 ends the outline and its coordinates are no corner. The four corners pushed above
    // become a closed path of five vertices, the count by which the copied border is recognised
    // later.
    doc_->PushVertex(0, 0, 2, 0.0, 0);
    COrvaneBeam* b = doc_->CommitEditBuffer(10, layer);
    // The list is emptied first so that the new outline is the only selected border.
    doc_->m_listPcbBorder.RemoveAll();
    doc_->m_listPcbBorder.AddTail(b);
    return b;
  }
  // Tool n on D-code `dcode` of a Round aperture of `size` ten-thousandths.
  void DrillTool(int n, int dcode, int size, int plated = 1, const std::string& comment = "") {
    Aperture(dcode, "Round", size, size);
    BindTool(n, dcode, size);
    Tool(n).m_bPlated = plated;
    Tool(n).m_szComment = comment;
  }
  // The board of most cases: a 2000 x 1000 mil border on layer 2, a drill
  // layer 1 with tool 1 (two holes inside, one far outside), tool 2 (no
  // holes), tool 3 (unplated, one hole) and tool 4 (one hole).
  void Board() {
    NameLayer(1, "drill.drl", "Drill Top");
    NameLayer(2, "outline.gbr", "Border");
    Border(0, 0, 2000, 1000);
    DrillTool(1, 500, 350, 1, "VIA");
    DrillTool(2, 501, 400);
    DrillTool(3, 502, 500, 0);
    DrillTool(4, 503, 600);
    Flash(500, 1, 500, 500);
    Flash(500, 1, 1500, 500);
    Flash(500, 1, 5000, 5000);
    Flash(502, 1, 1000, 800);
    Flash(503, 1, 200, 200);
    // The extents are brought up to date after the last object, because the dialog centres the
    // frame on them.
    doc_->RecalcExtents();
  }
  // Answers the dialog with OK and the title block texts.
  void AcceptDialog(int size = 0) {
    // This only registers the answers, so it must be called before CreateFabDrawing(). The size is
    // captured by value because the script runs after this function has returned.
    Script(res::IDD_CREATEFAB, [size](ui::HeadlessDialog& d) {
      d.Click(res::IDC_CREATEFAB_SIZE[size]);
      d.Type(res::IDC_CREATEFAB_COMPANY, "Vorplex Boards");
      d.Type(res::IDC_CREATEFAB_CONTACT, "J. Doe");
      d.Type(res::IDC_CREATEFAB_PN, "PN-42");
      d.Click(ui::IDOK);
    });
  }
  // Layers count from 1, so 0 is free to mean that no layer bears the name.
  int FabLayer() const {
    for (int l = 1; l <= kMaxLayer; ++l)
      if (doc_->m_astrLayerName[static_cast<size_t>(l)] == "FabLayer") return l;
    return 0;
  }
  // The result keeps the order of Objects(). Several cases rely on this and take front() as the
  // frame, which is drawn first.
  std::vector<COrvaneBeam*> OnLayer(int layer) const {
    std::vector<COrvaneBeam*> out;
    for (COrvaneBeam* b : Objects())
      if (b->m_nLayer == layer) out.push_back(b);
    return out;
  }
  // The text heads on the fab layer: line text -> anchor (mils).
  std::vector<std::pair<std::string, Vertex>> Texts() const {
    std::vector<std::pair<std::string, Vertex>> out;
    for (COrvaneBeam* b : OnLayer(FabLayer())) {
      // A text is a group of objects and only its head carries the attribute string, so skipping
      // the rest counts each text once.
      if (b->m_nGroup != kGroupHead) continue;
      std::string font, mirror, bold, italic, fill, height, rotation, xscale, quality, justify, upside, text;
      doc_->SplitTextAttributes(b->m_strAttr.str(), font, mirror, bold, italic, fill, height, rotation, xscale,
                                quality, justify, upside, text);
      out.push_back({text, {static_cast<int>(b->m_pVertices[0].m_dX / 1000), static_cast<int>(b->m_pVertices[0].m_dY / 1000)}});
    }
    return out;
  }
  // Both the text and its anchor must match exactly. A text at another place does not count, which
  // is what separates this from CountText().
  bool HasText(const std::string& text, int x, int y) const {
    for (const auto& [t, at] : Texts())
      if (t == text && at.x == x && at.y == y) return true;
    return false;
  }
  int CountText(const std::string& text) const {
    int n = 0;
    for (const auto& [t, at] : Texts()) n += t == text ? 1 : 0;
    return n;
  }
  // A path of the fab layer with exactly these vertices, of D-code `dcode`.
  bool HasPath(const std::vector<Vertex>& v, int dcode) const {
    for (COrvaneBeam* b : OnLayer(FabLayer())) {
      // Text objects are left out by the group test, and the vertex count is compared before the
      // loop so that the index stays within both arrays.
      if (b->m_nGroup != kGroupNone || b->m_nVertices != static_cast<int>(v.size()) || b->m_nDcode != dcode) continue;
      bool same = true;
      // Vertices are compared in order from the first, so the same line drawn in the other
      // direction does not match.
      for (size_t i = 0; i < v.size() && same; ++i)
        same = b->m_pVertices[i].m_dX == v[i].x * 1000.0 && b->m_pVertices[i].m_dY == v[i].y * 1000.0;
      if (same) return true;
    }
    return false;
  }
  // A flash has no vertices. The result holds the marks at the holes as well as the chart's symbol
  // when both use the same D-code.
  std::vector<COrvaneBeam*> FlashesOf(int dcode) const {
    std::vector<COrvaneBeam*> out;
    for (COrvaneBeam* b : OnLayer(FabLayer()))
      if (b->m_nVertices == 0 && b->m_nDcode == dcode) out.push_back(b);
    return out;
  }
  // D-codes begin at 10, so slot 0 is D10. The builder leaves its line aperture current, which
  // makes this valid only after CreateFabDrawing() has run.
  int LineDcode() const { return doc_->m_nCurrentAperture + 10; }
};

// ---- The dialog ----

TEST_F(FabDrawingTest, SheetSizesAThroughE) {
  // Width and height are in mils, so sheet A is 10.5 by 8 inches.
  const int expected[5][2] = {{10500, 8000}, {16000, 10000}, {21000, 16000}, {33000, 21000}, {43000, 33000}};
  for (int n = 0; n < 5; ++n) {
    int w = 0, h = 0;
    ASSERT_TRUE(FabSheetSize(n, &w, &h));
    EXPECT_EQ(w, expected[n][0]);
    EXPECT_EQ(h, expected[n][1]);
  }
  int w = 0, h = 0;
  // The valid sizes are 0 to 4, and the values just outside both ends are refused.
  EXPECT_FALSE(FabSheetSize(5, &w, &h));
  EXPECT_FALSE(FabSheetSize(-1, &w, &h));
}

TEST_F(FabDrawingTest, DialogOffersTheBorderSizeLessItsApertureAndWritesItsKeys) {
  Board();
  // The keys are seeded before the dialog opens: the size should preselect a button and the
  // company should fill its field.
  WriteProfileInt("BuildFab", "Size", 2);
  WriteProfileString("BuildFab", "Company", "Old Co");
  Script(res::IDD_CREATEFAB, [](ui::HeadlessDialog& d) {
    // The border's rectangle is 2,010 mils wide with its aperture, and taking off the 10 mil
    // aperture gives 2.000.
    EXPECT_EQ(d.GetText(res::IDC_CREATEFAB_XDIM), "2.000");
    EXPECT_EQ(d.GetText(res::IDC_CREATEFAB_YDIM), "1.000");
    EXPECT_EQ(d.GetText(res::IDC_CREATEFAB_COMPANY), "Old Co");
    EXPECT_EQ(d.GetCheck(res::IDC_CREATEFAB_SIZE[2]), 1);
    d.Click(res::IDC_CREATEFAB_SIZE[1]);
    d.Type(res::IDC_CREATEFAB_CONTACT, "J. Doe");
    d.Type(res::IDC_CREATEFAB_PN, "PN-42");
    d.Click(ui::IDOK);
  });
  CCreateFab dlg;
  ASSERT_EQ(dlg.DoModal(), ui::IDOK);
  // The default of -1 is no valid size, so a key that was never written would show up here.
  EXPECT_EQ(GetProfileInt("BuildFab", "Size", -1), 1);
  EXPECT_EQ(GetProfileString("BuildFab", "Company", ""), "Old Co");
  EXPECT_EQ(GetProfileString("BuildFab", "Contact", ""), "J. Doe");
  EXPECT_EQ(GetProfileString("BuildFab", "PN", ""), "PN-42");
  // B: 16,000 x 10,000 about the extents' centre, 3,000 to the right.
  const CRect e = doc_->m_aLayerExtents[0];
  const int cx = (e.left + e.right) / 2, cy = (e.top + e.bottom) / 2;
  // The top edge takes the smaller y value, so the frame runs from cy - 5000 to cy + 5000.
  EXPECT_EQ(dlg.m_rectFrame, CRect(cx - 8000 + 3000, cy - 5000, cx + 8000 + 3000, cy + 5000));
}

TEST_F(FabDrawingTest, MetricDocumentOffersMillimetres) {
  Board();
  // The same board is now shown in millimetres: 2 inches times 25.4 is 50.800.
  doc_->m_nUnits = 1;
  Script(res::IDD_CREATEFAB, [](ui::HeadlessDialog& d) {
    EXPECT_EQ(d.GetText(res::IDC_CREATEFAB_XDIM), "50.800");
    EXPECT_EQ(d.GetText(res::IDC_CREATEFAB_YDIM), "25.400");
  });
  CCreateFab dlg;
  // The script ends without a click on OK, and the dialog then counts as cancelled.
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
}

TEST_F(FabDrawingTest, BoardLargerThanTheSheetAsksAndNoKeepsTheDialog) {
  NameLayer(1, "drill.drl", "Drill Top");
  // Only the width is too large for sheet A, 12,000 against 10,500, while the height of 2,000
  // fits. One side is enough to raise the question.
  Border(0, 0, 12000, 2000);
  doc_->RecalcExtents();
  // The answers are used in order: No for the first OK, Yes for the second. The question is
  // therefore asked twice.
  host_.messageAnswers = {ui::IDNO, ui::IDYES};
  Script(res::IDD_CREATEFAB, [](ui::HeadlessDialog& d) {
    d.Click(res::IDC_CREATEFAB_SIZE[0]);
    d.Click(ui::IDOK);
    EXPECT_FALSE(d.Ended()) << "No keeps the dialog open";
    d.Click(ui::IDOK);
  });
  CCreateFab dlg;
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  const std::string ask =
      "Fab Drawing Size Warning!\n\nThe PCB Image is Larger than the Fab Drawing you Selected.\nDo you Wish to "
      "Continue?";
  EXPECT_EQ(Messages(), (std::vector<std::string>{ask, ask}));
}

TEST_F(FabDrawingTest, FrameBeyondTheDrawingAreaOrAnUnknownSizeStays) {
  const std::string wontFit =
      "Fab Drawing Size Warning!\n\nThe Fab Drawing Size you Selected will not properly fit\nwithin the extents.  "
      "Please select a smaller Fab Drawing Size.";
  NameLayer(1, "drill.drl", "Drill Top");
  Border(20000, 0, 22000, 1000);  // E is 43,000 wide: its right edge passes 32,500
  doc_->RecalcExtents();
  Script(res::IDD_CREATEFAB, [](ui::HeadlessDialog& d) {
    // The board's centre is x = 21,000, so E would end at 21,000 + 21,500 + 3,000 = 45,500.
    d.Click(res::IDC_CREATEFAB_SIZE[4]);
    d.Click(ui::IDOK);
    EXPECT_FALSE(d.Ended());
    d.Click(res::IDC_CREATEFAB_SIZE[0]);  // A fits: 10,500 about 21,000 + 3,000 ends at 29,250
    d.Click(ui::IDOK);
  });
  {
    CCreateFab dlg;
    EXPECT_EQ(dlg.DoModal(), ui::IDOK);
    EXPECT_EQ(dlg.m_rectFrame.right, 21000 + 5250 + 3000);
  }
  EXPECT_EQ(Messages(), std::vector<std::string>{wontFit});
  // A size from the profile that no radio button shows.
  host_.shown.clear();
  // Size 7 has no sheet, so the dialog answers OK with the same warning and stays open until it is
  // cancelled.
  WriteProfileInt("BuildFab", "Size", 7);
  Script(res::IDD_CREATEFAB, [](ui::HeadlessDialog& d) {
    d.Click(ui::IDOK);
    EXPECT_FALSE(d.Ended());
  });
  CCreateFab dlg;
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  EXPECT_EQ(Messages(), std::vector<std::string>{wontFit});
}

TEST_F(FabDrawingTest, FiveFrameSizes) {
  const int sizes[5][2] = {{10500, 8000}, {16000, 10000}, {21000, 16000}, {33000, 21000}, {43000, 33000}};
  for (int n = 0; n < 5; ++n) {
    SCOPED_TRACE(n);
    Board();
    AcceptDialog(n);
    doc_->CreateFabDrawing();
    const int fab = FabLayer();
    ASSERT_NE(fab, 0);
    // The frame: (left, top), (left, bottom), (right, bottom), (right, top), closed.
    COrvaneBeam* frame = OnLayer(fab).front();
    ASSERT_EQ(frame->m_nVertices, 5);
    // Vertex 2 is the corner opposite vertex 0, so their x values differ by the width. Vertex 1
    // lies below vertex 0 on the sheet but has the larger y, which makes the height positive.
    const int w = static_cast<int>(frame->m_pVertices[2].m_dX - frame->m_pVertices[0].m_dX) / 1000;
    const int h = static_cast<int>(frame->m_pVertices[1].m_dY - frame->m_pVertices[0].m_dY) / 1000;
    EXPECT_EQ(w, sizes[n][0]);
    EXPECT_EQ(h, sizes[n][1]);
    EXPECT_EQ(frame->m_pVertices[4].m_dX, frame->m_pVertices[0].m_dX);
    EXPECT_EQ(frame->m_pVertices[4].m_dY, frame->m_pVertices[0].m_dY);
    // The fab layer and all objects are removed so that the next pass builds its board afresh and
    // FabLayer() cannot find the previous drawing.
    doc_->ClearLayer(fab);
    doc_->ClearObjects();
  }
}

// ---- The builder ----

TEST_F(FabDrawingTest, MissingBorderOrDrillLayerIsReported) {
  // With neither border nor drill layer, only the border is reported, so that check comes first.
  // Both checks come before the dialog, which has no script here.
  doc_->CreateFabDrawing();
  NameLayer(2, "outline.gbr", "Border");
  Border(0, 0, 100, 100);
  doc_->CreateFabDrawing();
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{
                "Drill to Fab Drawing - Missing PCB Border\n\nYou must Select a PCB Border before Continuing.",
                "Drill Layer Missing!\n\nNo Drill Layer has been Detected."}));
  EXPECT_EQ(FabLayer(), 0);
}

TEST_F(FabDrawingTest, BottomDrillLayerServesWhenThereIsNoTopOne) {
  Board();
  // Only the layer's type changes. The drill layer is found by this type, with "Drill Bot"
  // accepted when no "Drill Top" exists.
  doc_->m_astrLayerType[1] = "Drill Bot";
  AcceptDialog();
  doc_->CreateFabDrawing();
  EXPECT_NE(FabLayer(), 0);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(FabDrawingTest, FullTableOfLayersEndsAfterItsMessage) {
  Board();
  // Layers 1 and 2 belong to the board, so filling from 3 upwards leaves no free one for FabLayer.
  for (int l = 3; l <= kMaxLayer; ++l) NameLayer(l, "L" + std::to_string(l), "Top");
  AcceptDialog();
  const size_t before = Objects().size();
  doc_->CreateFabDrawing();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("Layer"), std::string::npos) << Messages()[0];
  EXPECT_EQ(FabLayer(), 0);
  EXPECT_EQ(Objects().size(), before);
}

TEST_F(FabDrawingTest, FrameThatCannotBeMadeStopsAfterTheLayer) {
  Board();
  doc_->m_anLayerLocked[3] = 1;  // the free layer FabLayer takes
  AcceptDialog();
  const size_t before = Objects().size();
  doc_->CreateFabDrawing();
  EXPECT_EQ(Messages(), std::vector<std::string>{
                            "Create Fab Drawing - Error\n\nAn Error occured while Creating Fab Drawing\nPlease try Again."});
  // The new layer keeps its name and type after the failure. Nothing is rolled back, but no object
  // is added either.
  EXPECT_EQ(FabLayer(), 3);
  EXPECT_EQ(doc_->m_astrLayerType[3], "Temporary");
  EXPECT_EQ(Objects().size(), before);
}

TEST_F(FabDrawingTest, CancelDrawsNothing) {
  Board();
  const size_t before = Objects().size();
  doc_->CreateFabDrawing();  // no script: the dialog is cancelled
  EXPECT_EQ(FabLayer(), 0);
  EXPECT_EQ(Objects().size(), before);
}

TEST_F(FabDrawingTest, FabLayerIsTheOnlyVisibleLayerAndCurrent) {
  Board();
  AcceptDialog();
  doc_->CreateFabDrawing();
  const int fab = FabLayer();
  // Layers 1 and 2 are taken by the board, so the first free one is 3.
  ASSERT_EQ(fab, 3);
  EXPECT_EQ(doc_->m_astrLayerFile[3], "FabLayer");
  EXPECT_EQ(doc_->m_astrLayerType[3], "Temporary");
  EXPECT_EQ(doc_->m_nCurrentLayer, 3);
  // The hidden flag is set on unused layers too, not just on those that hold data.
  for (int l = 1; l <= kMaxLayer; ++l) EXPECT_EQ(doc_->m_anLayerHidden[static_cast<size_t>(l)], l == 3 ? 0 : 1) << l;
  EXPECT_TRUE(doc_->IsModified());
  EXPECT_EQ(doc_->m_bZoomAllPending, 1);
  // The line aperture: Round 0.005 in.
  const int slot = doc_->m_nCurrentAperture;
  EXPECT_EQ(doc_->m_astrApertureShape[static_cast<size_t>(slot)], "Round");
  EXPECT_EQ(doc_->m_pApertureSize[static_cast<size_t>(slot)].x, 50.0);
}

TEST_F(FabDrawingTest, TitleBlockBorderAndDimensions) {
  Board();
  AcceptDialog();
  doc_->CreateFabDrawing();
  ASSERT_NE(FabLayer(), 0);
  COrvaneBeam* frame = OnLayer(FabLayer()).front();
  // Vertex 0 holds the smallest x and y of the frame, so the title block is measured upwards from
  // here in steps of 200 mils.
  const int left = static_cast<int>(frame->m_pVertices[0].m_dX / 1000), low = static_cast<int>(frame->m_pVertices[0].m_dY / 1000);
  EXPECT_TRUE(HasText("Company:  Vorplex Boards", left + 500, low + 1220));
  EXPECT_TRUE(HasText("Contact:  J. Doe", left + 500, low + 1020));
  EXPECT_TRUE(HasText("P/N:  PN-42", left + 500, low + 820));
  // The drawn text is matched without the line feed that FabTitleTexts() puts after the date.
  EXPECT_TRUE(HasText("Date:  12/17/2026", left + 500, low + 620));
  EXPECT_TRUE(HasText("Units:  Inches", left + 500, low + 420));
  // The border copied onto the layer.
  int copies = 0;
  for (COrvaneBeam* b : OnLayer(FabLayer()))
    copies += b->m_nDcode == 10 && b->m_nVertices == 5 ? 1 : 0;
  EXPECT_EQ(copies, 1);
  // R: the border's rectangle (-5, -5, 2005, 1005) grown by 100 / 20.
  const int d = LineDcode();
  // The extension lines start 100 mils outside R, at 1010 + 100, and are 400 long.
  EXPECT_TRUE(HasPath({{2010, 1110}, {2010, 1510}}, d));
  EXPECT_TRUE(HasPath({{-10, 1110}, {-10, 1510}}, d));
  EXPECT_TRUE(HasPath({{-110, 1010}, {-510, 1010}}, d));
  EXPECT_TRUE(HasPath({{-110, -10}, {-510, -10}}, d));
  // The dimension lines lie halfway along the extension lines, at 1110 + 200. They stop at 600 and
  // 1400, leaving a gap of 800 around the middle for the text.
  EXPECT_TRUE(HasPath({{2010, 1310}, {1400, 1310}}, d));
  EXPECT_TRUE(HasPath({{-10, 1310}, {600, 1310}}, d));
  EXPECT_TRUE(HasPath({{-310, -10}, {-310, 250}}, d));
  EXPECT_TRUE(HasPath({{-310, 1010}, {-310, 750}}, d));
  // The figure is the border's size without its aperture, not the 2,020 mil width of R. The anchor
  // is 300 left of the middle and 50 below the line.
  EXPECT_TRUE(HasText("2.000", 700, 1260));
  EXPECT_TRUE(HasText("1.000", -710, 450));
}

TEST_F(FabDrawingTest, DateLineEndsWithALineFeed) {
  // Month and day are printed without leading zeros. The last argument is the unit, 0 for inches
  // and 1 for millimetres.
  const std::vector<std::string> t = FabTitleTexts({"C", "P", "N"}, FabDate{3, 4, 2027}, 0);
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(t[3], "Date:  3/4/2027\n");
  EXPECT_EQ(t[4], "Units:  Inches");
  EXPECT_EQ(FabTitleTexts({}, FabDate{}, 1)[4], "Units:  Metric(mm)");
}

TEST_F(FabDrawingTest, ChartRowsSymbolsAndCountsInsideTheBorder) {
  Board();
  AcceptDialog();
  doc_->CreateFabDrawing();
  ASSERT_NE(FabLayer(), 0);
  const int d = LineDcode();
  // x0 = R.right + 1,000, y0 = cy + 1,000.
  const int x0 = 3010, y0 = 1500;
  // A row is 4,000 wide and 200 high, hangs down from y and has four column lines. Texts stand 100
  // right of their column's left edge and 160 below the row's top.
  auto row = [&](int y) {
    EXPECT_TRUE(HasPath({{x0, y}, {x0 + 4000, y}, {x0 + 4000, y - 200}, {x0, y - 200}, {x0, y}}, d)) << y;
    for (int c : {1000, 1500, 2000, 2500}) EXPECT_TRUE(HasPath({{x0 + c, y}, {x0 + c, y - 200}}, d)) << y << " " << c;
  };
  row(y0);
  EXPECT_TRUE(HasText("HOLE SIZE", x0 + 100, y0 - 160));
  EXPECT_TRUE(HasText("QTY", x0 + 1100, y0 - 160));
  EXPECT_TRUE(HasText("SYM", x0 + 1600, y0 - 160));
  EXPECT_TRUE(HasText("PLT", x0 + 2100, y0 - 160));
  EXPECT_TRUE(HasText("COMMENTS", x0 + 2600, y0 - 160));
  EXPECT_EQ(CountText("SYM"), 1) << "SYM stands on the header row only";
  // Tool 1: two of its three holes lie inside R.
  row(y0 - 200);
  EXPECT_TRUE(HasText("0.035", x0 + 100, y0 - 360));
  // The hole at (5000, 5000) lies outside the border and is left out of the quantity.
  EXPECT_TRUE(HasText("2", x0 + 1100, y0 - 360));
  EXPECT_TRUE(HasText("YES", x0 + 2100, y0 - 360));
  EXPECT_TRUE(HasText("VIA", x0 + 2600, y0 - 360));
  // Tool 2 has no holes: no row, but FabSymbol2 is used up; tool 3 takes
  // FabSymbol3, which the library lacks: a Target of its size.
  row(y0 - 400);
  EXPECT_TRUE(HasText("0.050", x0 + 100, y0 - 560));
  EXPECT_TRUE(HasText("1", x0 + 1100, y0 - 560));
  EXPECT_TRUE(HasText("NO", x0 + 2100, y0 - 560));
  row(y0 - 600);
  EXPECT_TRUE(HasText("0.060", x0 + 100, y0 - 760));
  // Tool 2's size must not appear anywhere, which shows that its row is dropped and not merely
  // left without a quantity.
  EXPECT_EQ(CountText("0.040"), 0);

  // The symbols: tool 1's FabSymbol1 and tool 4's FabSymbol4 custom, tool 3 a Target.
  auto symbolAt = [&](int y) -> COrvaneBeam* {
    // The SYM column runs from 1500 to 2000, so its symbol sits at x0 + 1750, in the middle of the
    // row's height. Whole numbers make the exact comparison of doubles reliable.
    for (COrvaneBeam* b : OnLayer(FabLayer()))
      if (b->m_nVertices == 0 && b->m_dX == (x0 + 1750) * 1000.0 && b->m_dY == y * 1000.0) return b;
    return nullptr;
  };
  COrvaneBeam* s1 = symbolAt(y0 - 300);
  COrvaneBeam* s3 = symbolAt(y0 - 500);
  COrvaneBeam* s4 = symbolAt(y0 - 700);
  ASSERT_TRUE(s1 && s3 && s4);
  const auto shape = [&](COrvaneBeam* b) { return doc_->m_astrApertureShape[static_cast<size_t>(b->m_nDcode - 10)]; };
  const auto def = [&](COrvaneBeam* b) { return doc_->m_astrApertureDefinition[static_cast<size_t>(b->m_nDcode - 10)]; };
  EXPECT_EQ(shape(s1), "Custom");
  // Eleven characters include the closing star, so a name such as FabSymbol10 could not pass for
  // FabSymbol1.
  EXPECT_EQ(def(s1).substr(0, 11), "FabSymbol1*");
  EXPECT_EQ(shape(s3), "Target");
  EXPECT_EQ(doc_->m_pApertureSize[static_cast<size_t>(s3->m_nDcode - 10)].x, 500.0);
  EXPECT_EQ(shape(s4), "Custom");
  EXPECT_EQ(def(s4).substr(0, 11), "FabSymbol4*");
  EXPECT_GE(s1->m_nDcode, 500) << "a new custom slot comes from D500 up";
  // The ring of FabSymbol1 is 0.06 in across.
  EXPECT_NEAR(doc_->m_pApertureSize[static_cast<size_t>(s1->m_nDcode - 10)].x, 600.0, 20.0);

  // The marks at the holes: two of FabSymbol1 (the hole outside R has none),
  // centred on the hole with the hole's size, kind Custom; one Target.
  std::vector<COrvaneBeam*> marks1 = FlashesOf(s1->m_nDcode);
  // The chart's own symbol shares the D-code with the marks and is taken out, which leaves the two
  // at the holes.
  marks1.erase(std::remove(marks1.begin(), marks1.end(), s1), marks1.end());
  ASSERT_EQ(marks1.size(), 2u);
  EXPECT_EQ(marks1[0]->m_dX, 500000.0);
  EXPECT_EQ(marks1[1]->m_dX, 1500000.0);
  EXPECT_EQ(marks1[0]->m_nKind, kBeamCustom);
  // The rectangle follows the 35 mil hole and not the 60 mil symbol: 500 - 17.5 and 500 + 17.5,
  // cut to 482 and 517.
  EXPECT_EQ(marks1[0]->m_rect, CRect(482, 482, 517, 517));
  std::vector<COrvaneBeam*> marks3 = FlashesOf(s3->m_nDcode);
  ASSERT_EQ(marks3.size(), 2u);  // the hole and the chart's symbol
  // The mark at the hole is added before the chart's symbol, so it comes first in the list.
  EXPECT_EQ(marks3[0]->m_nKind, kBeamTarget);
  EXPECT_EQ(marks3[0]->m_dY, 800000.0);
  // The drill layer's holes stay where they were, now drill hits.
  int hits = 0;
  for (COrvaneBeam* b : OnLayer(1)) hits += b->m_nNcCode == NcDrillHit ? 1 : 0;
  // All five holes become hits, including the one beyond the border that the chart does not count.
  EXPECT_EQ(hits, 5);
}

TEST_F(FabDrawingTest, MetricDocumentGivesMillimetreSizesAndUnits) {
  Board();
  doc_->m_nUnits = 1;
  AcceptDialog();
  doc_->CreateFabDrawing();
  ASSERT_NE(FabLayer(), 0);
  EXPECT_EQ(CountText("Units:  Metric(mm)"), 1);
  // The dimensions and the chart's sizes both follow the document's unit: 2.000 inches becomes
  // 50.800 and 0.050 becomes 1.270.
  EXPECT_EQ(CountText("50.800"), 1);
  EXPECT_EQ(CountText("25.400"), 1);
  EXPECT_EQ(CountText("0.889"), 1);  // 0.035 in
  EXPECT_EQ(CountText("1.270"), 1);  // 0.050 in
  // The line aperture is 0.127 mm, 0.005 in.
  EXPECT_NEAR(doc_->m_pApertureSize[static_cast<size_t>(doc_->m_nCurrentAperture)].x, 50.0, 0.5);
}

TEST_F(FabDrawingTest, UnreadableLibraryGivesTargetsAfterItsMessage) {
  Board();
  // The library that SetUp() wrote is removed before the builder looks for it.
  std::remove(Path("fabsym.lib").c_str());
  AcceptDialog();
  doc_->CreateFabDrawing();
  // There is one message for the whole drawing, although several tools ask for a symbol.
  ASSERT_EQ(Messages().size(), 1u);
  // A position of 0 means that the message starts with this text, and whatever follows it is left
  // open.
  EXPECT_EQ(Messages()[0].rfind("FILE ERROR:\nCannot Open Library file!", 0), 0u);
  int custom = 0, target = 0;
  for (COrvaneBeam* b : OnLayer(FabLayer())) {
    if (b->m_nVertices != 0) continue;
    custom += b->m_nKind == kBeamCustom ? 1 : 0;
    target += b->m_nKind == kBeamTarget ? 1 : 0;
  }
  EXPECT_EQ(custom, 0);
  EXPECT_EQ(target, 4 + 3);  // four marks, three chart symbols
}

TEST_F(FabDrawingTest, ProgramLibraryHoldsSixteenDistinctSymbolsOfLinesAndCircles) {
  std::remove(Path("fabsym.lib").c_str());
  // The program's own library takes the place of the short test one, so all sixteen names can be
  // looked up.
  std::ifstream in(std::string(VORPLEX_BIN_DIR) + "/fabsym.lib");
  ASSERT_TRUE(in.good());
  std::ofstream(Path("fabsym.lib")) << in.rdbuf();
  doc_->ReadCustomApertureLibrary(Path("fabsym.lib"));
  std::vector<std::string> records;
  for (int n = 1; n <= 16; ++n) {
    // The star belongs to the name that is looked up and marks its end. A negative result means
    // that the entry was not found.
    const int entry = doc_->FindLibraryApertureByName("FabSymbol" + std::to_string(n) + "*");
    ASSERT_GE(entry, 0) << n;
    const std::string& e = doc_->m_astrCustomLibrary[static_cast<size_t>(entry)];
    // The name is cut off at the first star so that two symbols with different names but equal
    // shapes are still found to be the same.
    const std::string body = e.substr(e.find('*') + 1);
    for (const auto& p : doc_->ReadCustomRecords(e)) EXPECT_TRUE(p.m_nCode == 1 || p.m_nCode == 3) << n;
    // The count is taken before the body is added, so a symbol is never compared with itself.
    EXPECT_EQ(std::count(records.begin(), records.end(), body), 0) << n << " repeats another symbol";
    records.push_back(body);
    // A definition that reads well could still draw nothing, so its region must also have an area.
    EXPECT_FALSE(doc_->BuildCustomApertureRegion(e, 600).IsRectEmpty()) << n;
  }
  EXPECT_TRUE(Messages().empty());
}

}  // namespace
