// The drill adds, drill text and conversions on the recording view: the
// Select Tool and Drill Text dialogs' checks and keys, the drill text's
// NC codes, the plunge hits, Lines to Arc and Lines to Circle, Modify
// Drill(s), Create Drill(s) and the fab drawing's border.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "nc/drilladds.h"
#include "nc/ncobjects.h"
#include "platform/profile.h"
#include "resources/resource.h"
#include "tests/nc/fixture.h"
#include "tests/nc/ncview_recorder.h"

namespace {

using namespace vorplex;
namespace res = vorplex::res;

// The expected text is written out in full here, so a change to the program's wording shows up as
// a failed test.
constexpr const char* kInvalidTool = "Invalid Tool Selected!\n\nPlease Try Again.";
constexpr const char* kHeightInvalid = "The value for Text Height is Invalid!\n\nIt must be a value larger than 0.";

// The tests run the drill commands on a view that records its calls, with the command state and
// the selection kept on that view. Results are read from the document's added and deleted lists
// and from the recorded calls.
class DrillAddsTest : public nctest::NcDocTest {
 protected:
  // The base set-up has to run first, because the view is built on the document it creates.
  void SetUp() override {
    NcDocTest::SetUp();
    view_ = std::make_unique<nctest::RecordingNcView>(*doc_);
    NameLayer(1, "drill.drl", "Drill Top");
  }
  // The view goes first, while the document it was built on still stands.
  void TearDown() override {
    view_.reset();
    NcDocTest::TearDown();
  }
  // Copies the font into the test's own directory, where drill text looks for it. The ASSERT ends
  // this helper only, so a missing font also shows up later as text that wasn't made.
  void InstallTxt() {
    mkdir((dir_ + "/SHXFONT").c_str(), 0755);
    std::ifstream in(std::string(VORPLEX_BIN_DIR) + "/SHXFONT/txt.shx", std::ios::binary);
    ASSERT_TRUE(in.good());
    // The output stream is a temporary, closed at the end of this statement, so the font is
    // complete on disk before a test draws with it.
    std::ofstream(dir_ + "/SHXFONT/txt.shx", std::ios::binary) << in.rdbuf();
  }
  // A path of `dcode` on layer 1 through the points (mils).
  COrvaneBeam* Path(int dcode, const std::vector<std::pair<int, int>>& pts, bool close = false) {
    bool first = true;
    for (auto [x, y] : pts) {
      // Points are given in mils and stored in micro-inches, hence the factor of 1000. The third
      // argument is 0 for the first point and 1 for the following ones.
      doc_->PushVertex(x * 1000, y * 1000, first ? 0 : 1, 0.0, 0);
      first = false;
    }
    // Code 2 closes the path by repeating its first vertex, so four points become five vertices.
    if (close) doc_->PushVertex(0, 0, 2, 0.0, 0);
    return doc_->CommitEditBuffer(dcode, 1);
  }
  // Refills the view's own selection list and returns a reference to it. A later call changes the
  // same list, so don't keep an earlier result.
  BeamList& Select(std::initializer_list<COrvaneBeam*> objects) {
    view_->selectList.RemoveAll();
    for (COrvaneBeam* b : objects) view_->selectList.AddTail(b);
    return view_->selectList;
  }
  std::vector<COrvaneBeam*> Added() const {
    std::vector<COrvaneBeam*> out;
    for (COrvaneBeam* b : doc_->m_listAdded) out.push_back(b);
    return out;
  }
  std::unique_ptr<nctest::RecordingNcView> view_;
};

// ---- Select Tool ----

TEST_F(DrillAddsTest, SelectToolListsBoundToolsAndReturnsTheChosenSlot) {
  Aperture(500, "Round", 350, 350);
  Aperture(501, "Round", 400, 400);
  BindTool(1, 500, 350);
  BindTool(4, 501, 400);
  Tool(4).m_dComp = 1000;
  Tool(4).m_dDepth = 50;
  Script(res::IDD_MILLADD, [](ui::HeadlessDialog& d) {
    ASSERT_EQ(d.GetCount(res::IDC_MILLADD_TOOL), 2);
    // Sizes are in ten-thousandths of an inch: 400 reads 0.0400, the compensation of 1000 reads
    // 0.1000 and the depth of 50 reads 0.0050.
    EXPECT_EQ(d.GetItemText(res::IDC_MILLADD_TOOL, 1), "Tool# 4: 0.0400  C:0.1000  Z:0.0050");
    EXPECT_EQ(d.GetCurSel(res::IDC_MILLADD_TOOL), 1) << "the preset tool";
    d.Select(res::IDC_MILLADD_TOOL, 0);
    d.Click(ui::IDOK);
  });
  CMillAdd dlg;
  dlg.m_nTool = 4;
  ASSERT_EQ(dlg.DoModal(), ui::IDOK);
  // Index 0 of the list is tool 1, so the result is a tool number. The preset of 4 was likewise
  // turned into index 1 when the dialog opened.
  EXPECT_EQ(dlg.m_nTool, 1);
  // Without a preset the first entry is selected.
  Script(res::IDD_MILLADD, [](ui::HeadlessDialog& d) { EXPECT_EQ(d.GetCurSel(res::IDC_MILLADD_TOOL), 0); });
  CMillAdd again;
  EXPECT_EQ(again.DoModal(), ui::IDCANCEL);
}

TEST_F(DrillAddsTest, SelectToolRefusesAnEmptyListAndAToolOfSizeZero) {
  Script(res::IDD_MILLADD, [](ui::HeadlessDialog& d) {
    d.Click(ui::IDOK);
    EXPECT_FALSE(d.Ended());
  });
  CMillAdd empty;
  EXPECT_EQ(empty.DoModal(), ui::IDCANCEL);
  Aperture(500, "Round", 0, 0);
  // The tool is bound, so the list isn't empty this time and the size of 0 is what gets refused.
  // Both cases give the same message.
  BindTool(2, 500, 0);
  Script(res::IDD_MILLADD, [](ui::HeadlessDialog& d) {
    d.Click(ui::IDOK);
    EXPECT_FALSE(d.Ended());
  });
  CMillAdd zero;
  EXPECT_EQ(zero.DoModal(), ui::IDCANCEL);
  EXPECT_EQ(Messages(), (std::vector<std::string>{kInvalidTool, kInvalidTool}));
  // The host's record holds more than message boxes, so the entries are filtered by kind before
  // the icon is checked.
  for (const auto& s : host_.shown)
    if (s.kind == "message") {
      EXPECT_TRUE(s.type & ui::MB_ICONINFORMATION);
    }
}

// ---- Drill text ----

TEST_F(DrillAddsTest, DrillTextHeightIsEightPointTwoTimesTheAperture) {
  // An aperture of 100 is 0.01 in, and 8.2 times that is 0.082 in. The second argument is the
  // document's unit: with 1 the same height is given in millimetres, 0.082 * 25.4 = 2.083.
  EXPECT_EQ(DrillTextHeightText(100, 0), "0.082");
  EXPECT_EQ(DrillTextHeightText(100, 1), "2.083");
  EXPECT_EQ(DrillTextHeightText(250, 0), "0.205");
  EXPECT_EQ(DrillTextHeightText(0, 0), "0.000");
}

TEST_F(DrillAddsTest, VerticalDrillTextGivesCode98AndTheNextDialogOpensOnVertical) {
  InstallTxt();
  Aperture(500, "Round", 100, 100);
  // The current aperture is a slot index, which is the D-code less 10, so 490 is the aperture
  // defined as D500 above.
  doc_->m_nCurrentAperture = 490;
  view_->state.m_dCursorX = 1000;
  view_->state.m_dCursorY = 2000;
  // Fill is switched on beforehand so that the 0 expected after the run shows that drill text
  // turns it off.
  WriteProfileInt("Text", "Fill", 1);
  Script(res::IDD_DRILLTEXT, [](ui::HeadlessDialog& d) {
    EXPECT_EQ(d.GetText(res::IDC_DRILLTEXT_HEIGHT), "0.082");
    EXPECT_FALSE(d.IsEnabled(res::IDC_DRILLTEXT_HEIGHT));
    EXPECT_EQ(d.GetCurSel(res::IDC_DRILLTEXT_ORIENTATION), 0);
    d.Select(res::IDC_DRILLTEXT_ORIENTATION, 1);
    d.Type(res::IDC_DRILLTEXT_MESSAGE, "A1");
    d.Click(ui::IDOK);
  });
  AddDrillText(view_->state, *view_);
  const std::vector<COrvaneBeam*> made = Added();
  ASSERT_GT(made.size(), 2u);
  for (COrvaneBeam* b : made) EXPECT_EQ(b->m_nNcCode, 98);
  // The first object made is the head of the group and sits at the cursor. The cursor is in mils,
  // so 1000 and 2000 become 1000000 and 2000000.
  EXPECT_EQ(made.front()->m_nGroup, kGroupHead);
  EXPECT_EQ(made.front()->m_pVertices[0].m_dX, 1000000.0);
  EXPECT_EQ(made.front()->m_pVertices[0].m_dY, 2000000.0);
  EXPECT_EQ(GetProfileInt("DrillText", "Rotate", -1), 1);
  EXPECT_EQ(GetProfileInt("Text", "Fill", -1), 0);
  EXPECT_EQ(doc_->m_nUndoState, 1);
  EXPECT_EQ(view_->Count("Redraw0"), 1);
  // Vertical strokes: the text runs up the y axis.
  double minX = 1e18, maxX = -1e18, minY = 1e18, maxY = -1e18;
  for (COrvaneBeam* b : made) {
    // The extent is taken from the group's members alone. The head marks the insertion point and
    // would distort the measurement of the strokes.
    if (b->m_nGroup != kGroupMember) continue;
    for (int i = 0; i < b->m_nVertices; ++i) {
      minX = std::min(minX, b->m_pVertices[i].m_dX), maxX = std::max(maxX, b->m_pVertices[i].m_dX);
      minY = std::min(minY, b->m_pVertices[i].m_dY), maxY = std::max(maxY, b->m_pVertices[i].m_dY);
    }
  }
  // Two characters written upwards cover more height than width, so this fails if the code is set
  // to 98 but the strokes aren't turned.
  EXPECT_GT(maxY - minY, maxX - minX);

  Script(res::IDD_DRILLTEXT, [](ui::HeadlessDialog& d) {
    EXPECT_EQ(d.GetCurSel(res::IDC_DRILLTEXT_ORIENTATION), 1);
    d.Select(res::IDC_DRILLTEXT_ORIENTATION, 0);
    d.Type(res::IDC_DRILLTEXT_MESSAGE, "B");
    d.Click(ui::IDOK);
  });
  AddDrillText(view_->state, *view_);
  ASSERT_FALSE(doc_->m_listAdded.IsEmpty());
  // Horizontal text gets 97. The loop also shows that the added list holds the second text alone,
  // since the first one's objects carry 98.
  for (COrvaneBeam* b : doc_->m_listAdded) EXPECT_EQ(b->m_nNcCode, 97);
  EXPECT_EQ(GetProfileInt("DrillText", "Rotate", -1), 0);
}

TEST_F(DrillAddsTest, DrillTextRefusesAZeroHeightAndAnEmptyMessage) {
  InstallTxt();
  doc_->m_nCurrentAperture = 490;  // an empty slot: size 0
  Script(res::IDD_DRILLTEXT, [](ui::HeadlessDialog& d) {
    EXPECT_EQ(d.GetText(res::IDC_DRILLTEXT_HEIGHT), "0.000");
    d.Type(res::IDC_DRILLTEXT_MESSAGE, "X");
    d.Click(ui::IDOK);
    EXPECT_FALSE(d.Ended());
  });
  AddDrillText(view_->state, *view_);
  // This fills the slot that was empty, so the second dialog gets past the height check and is
  // refused for its missing message instead.
  Aperture(500, "Round", 100, 100);
  Script(res::IDD_DRILLTEXT, [](ui::HeadlessDialog& d) {
    d.Click(ui::IDOK);
    EXPECT_FALSE(d.Ended());
  });
  AddDrillText(view_->state, *view_);
  EXPECT_EQ(Messages(), (std::vector<std::string>{kHeightInvalid, "Nothing to Do!"}));
  // Neither refusal may leave anything behind, not even a group head without text.
  EXPECT_TRUE(doc_->m_listAdded.IsEmpty());
  EXPECT_TRUE(Objects().empty());
}

TEST_F(DrillAddsTest, DrillTextOnAnUndefinedSlotNamesItUndefined) {
  InstallTxt();
  doc_->m_nCurrentAperture = 495;
  // Only the size is set, so the slot has a usable height but no shape. The command fills in the
  // missing shape name and still draws the text.
  doc_->m_pApertureSize[495].x = 100;
  Script(res::IDD_DRILLTEXT, [](ui::HeadlessDialog& d) {
    d.Type(res::IDC_DRILLTEXT_MESSAGE, "Z");
    d.Click(ui::IDOK);
  });
  AddDrillText(view_->state, *view_);
  EXPECT_EQ(doc_->m_astrApertureShape[495], "Undefined");
  EXPECT_FALSE(doc_->m_listAdded.IsEmpty());
}

// ---- Plunge hits ----

TEST_F(DrillAddsTest, PlungeHitLiesHalfTheCompensationToTheCompensatedSide) {
  Aperture(500, "Round", 1000, 1000);
  BindTool(1, 500, 1000);
  // The compensation is 0.1 in, so the hit lies 50000 micro-inches from the path's start, at right
  // angles to the direction of travel. The sign of the path's m_dX chooses the side.
  Tool(1).m_dComp = 1000;
  struct Case {
    double dX;
    std::vector<std::pair<int, int>> pts;
    double hitX, hitY;  // micro-inch
  } cases[] = {
      {0.1, {{0, 0}, {1000, 0}}, 0.0, 50000.0},             // along +x: to the left is +y
      {-0.1, {{0, 0}, {1000, 0}}, 0.0, -50000.0},           // to the right
      {0.1, {{0, 0}, {0, 0}, {0, 1000}}, -50000.0, 0.0},    // a duplicated start: vertex 2 gives the way
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dX);
    COrvaneBeam* p = Path(500, c.pts);
    // The third case depends on this. If the doubled point were dropped when the path is stored,
    // the search past a first segment of no length wouldn't be tested.
    ASSERT_EQ(p->m_nVertices, static_cast<int>(c.pts.size())) << "the duplicated start is kept";
    p->m_dX = c.dX;
    AddDrillToPlungePoint(view_->state, *view_, Select({p}));
    std::vector<COrvaneBeam*> hits;
    for (COrvaneBeam* b : Added())
      if (b->m_nVertices == 0) hits.push_back(b);
    ASSERT_EQ(hits.size(), 1u);
    // The quarter turn is the truncated 1.5707: some 5 micro-inch aside.
    EXPECT_NEAR(hits[0]->m_dX, c.hitX, 6.0);
    EXPECT_NEAR(hits[0]->m_dY, c.hitY, 6.0);
    EXPECT_EQ(hits[0]->m_nNcCode, NcDrillHit);
    EXPECT_EQ(hits[0]->m_nDcode, 500);
    EXPECT_EQ(view_->createdList.GetCount(), 2);  // the path's copy and the hit
    EXPECT_TRUE(doc_->m_listDeleted.Contains(p));
  }
}

// ---- Lines to Arc ----

TEST_F(DrillAddsTest, LinesToArcReplacesVerticesOneToFourOfAnOpenPolyline) {
  Aperture(20, "Round", 100, 100);
  // The circle through the three picks is centred on the origin with a radius of 1000000. Vertices
  // 2 and 3 lie about 1029600 from the centre, so the distance check below fails if either is
  // kept.
  COrvaneBeam* l = Path(20, {{-2000, 0}, {-1000, 0}, {-500, 900}, {500, 900}, {1000, 0}, {2000, 0}});
  l->m_nNcCode = 2;
  view_->state.m_pPickObject = l;
  // The three picks: near vertex 1, near vertex 4, near vertex 2 (on the arc's top).
  doc_->PushVertex(-1000000, 0, 0, 0.0, 1);
  doc_->PushVertex(1000000, 0, 1, 0.0, 4);
  doc_->PushVertex(0, 1000000, 1, 0.0, 2);
  ConvertLinesToArc(view_->state, *view_);
  ASSERT_EQ(doc_->m_listAdded.GetCount(), 1);
  COrvaneBeam* r = doc_->m_listAdded.GetHead();
  ASSERT_GT(r->m_nVertices, 6);
  EXPECT_EQ(r->m_pVertices[0].m_dX, -2000000.0);
  EXPECT_EQ(r->m_pVertices[1].m_dX, -1000000.0);
  EXPECT_EQ(r->m_pVertices[r->m_nVertices - 1].m_dX, 2000000.0);
  EXPECT_NEAR(r->m_pVertices[r->m_nVertices - 2].m_dX, 1000000.0, 1.0);
  double top = 0;
  for (int i = 1; i < r->m_nVertices - 1; ++i) {
    const ImportVertex& v = r->m_pVertices[i];
    EXPECT_NEAR(std::hypot(v.m_dX, v.m_dY), 1000000.0, 2.0) << i;
    top = std::max(top, v.m_dY);
  }
  // The arc is a chain of short chords whose vertices needn't fall on its highest point, so the
  // tolerance is wider here than for the radius.
  EXPECT_NEAR(top, 1000000.0, 5000.0);
  EXPECT_EQ(r->m_nNcCode, 2);
  EXPECT_TRUE(doc_->m_listDeleted.Contains(l));
  EXPECT_EQ(Objects().size(), 1u) << "the temporary arc is gone";
  EXPECT_EQ(view_->Count("Redraw2"), 1);
  EXPECT_EQ(view_->Count("Redraw0"), 1);
}

TEST_F(DrillAddsTest, LinesToArcOfThreePointsOnALineKeepsThePathAndTheUndoStep) {
  Aperture(20, "Round", 100, 100);
  COrvaneBeam* earlier = Path(20, {{0, 5000}, {100, 5000}});
  COrvaneBeam* l = Path(20, {{0, 0}, {1000, 1000}, {2000, 2000}, {3000, 3000}});
  BeamList one;
  one.AddTail(earlier);
  // Gives the document an undo step that the failed conversion has to leave as it is.
  view_->RetireObjectList(one);  // the previous edit's undo step
  view_->state.m_pPickObject = l;
  // The three picks lie on the line y = x, and no circle passes through three points on one line.
  doc_->PushVertex(0, 0, 0, 0.0, 0);
  doc_->PushVertex(3000000, 3000000, 1, 0.0, 3);
  doc_->PushVertex(1000000, 1000000, 1, 0.0, 1);
  ConvertLinesToArc(view_->state, *view_);
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), "Error Creating Arc");
  EXPECT_TRUE(doc_->m_listBeams.Contains(l));
  EXPECT_TRUE(doc_->m_listDeleted.Contains(earlier));
  EXPECT_EQ(doc_->m_nUndoState, 1);
  // The one object left is the path itself. The earlier path was retired, and the failed attempt
  // left no arc behind.
  EXPECT_EQ(Objects().size(), 1u);
}

TEST_F(DrillAddsTest, LinesToArcIndexRulesOfAClosedPath) {
  // A closed square (5 vertices, the last the first again): picks at
  // vertex 0 (the closing corner, nearer as index 4) and vertex 1, the
  // third on the part between them.
  Aperture(20, "Round", 100, 100);
  // The corner at (0, 0) is both index 0 and index 4. Going from 3 to 4 replaces the left edge
  // alone, while going from 0 to 3 would replace the other three sides.
  COrvaneBeam* l = Path(20, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, true);
  view_->state.m_pPickObject = l;
  doc_->PushVertex(0, 1000000, 0, 0.0, 3);      // r = 3
  doc_->PushVertex(0, 0, 1, 0.0, 0);            // s = 0: n - r = 2 < 3, so s = 4
  doc_->PushVertex(-200000, 500000, 1, 0.0, 3); // m = 3: inside r..s
  ConvertLinesToArc(view_->state, *view_);
  ASSERT_EQ(doc_->m_listAdded.GetCount(), 1);
  COrvaneBeam* r = doc_->m_listAdded.GetHead();
  // Vertices 0 to 2 kept, then the arc from (0, 1000) through the bulge to (0, 0).
  EXPECT_EQ(r->m_pVertices[0].m_dX, 0.0);
  EXPECT_EQ(r->m_pVertices[1].m_dX, 1000000.0);
  EXPECT_EQ(r->m_pVertices[2].m_dY, 1000000.0);
  EXPECT_EQ(r->m_pVertices[3].m_dX, 0.0);
  EXPECT_EQ(r->m_pVertices[3].m_dY, 1000000.0);
  double left = 0;
  for (int i = 3; i < r->m_nVertices; ++i) left = std::min(left, r->m_pVertices[i].m_dX);
  // The third pick is level with the middle of the left edge, so its x of -200000 is also the
  // arc's leftmost point. The tolerance allows for chord vertices that miss it.
  EXPECT_NEAR(left, -200000.0, 3000.0);
  EXPECT_NEAR(r->m_pVertices[r->m_nVertices - 1].m_dY, 0.0, 1.0);
}

// ---- Lines to Circle ----

TEST_F(DrillAddsTest, LinesToCircleOfATwoByOneInchRectangle) {
  Aperture(20, "Round", 100, 100);
  for (int dir : {kArcCounterClockwise, kArcClockwise}) {
    SCOPED_TRACE(dir);
    // The circle is centred on the rectangle, at (1000000, 500000), and its radius is half the
    // longer side, 1000000. It therefore starts at the top, y = 1500000, and reaches down to y =
    // -500000.
    COrvaneBeam* rect = Path(20, {{0, 0}, {2000, 0}, {2000, 1000}, {0, 1000}}, true);
    rect->m_nNcCode = 2;
    rect->m_dX = 0.1;
    view_->state.m_nArcDirection = dir;
    ConvertLinesToCircle(view_->state, *view_, Select({rect}));
    EXPECT_TRUE(doc_->m_listDeleted.Contains(rect));
    ASSERT_EQ(doc_->m_listAdded.GetCount(), 1);
    COrvaneBeam* c = doc_->m_listAdded.GetHead();
    const ImportVertex* v = c->m_pVertices;
    const int n = c->m_nVertices;
    ASSERT_GT(n, 8);
    EXPECT_EQ(v[0].m_dX, 1000000.0);
    EXPECT_EQ(v[0].m_dY, 1500000.0);
    EXPECT_NEAR(v[n - 1].m_dX, 1000000.0, 1.0);
    EXPECT_NEAR(v[n - 1].m_dY, 1500000.0, 1.0);
    // Asks for a vertex exactly at the bottom, half a turn from the start. The radius check alone
    // would also pass for a circle that isn't divided evenly.
    bool bottom = false;
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(std::hypot(v[i].m_dX - 1000000.0, v[i].m_dY - 500000.0), 1000000.0, 2.0) << i;
      bottom = bottom || (std::fabs(v[i].m_dX - 1000000.0) < 1.0 && std::fabs(v[i].m_dY + 500000.0) < 1.0);
    }
    EXPECT_TRUE(bottom);
    // The second point of the way round: to the left for counter-clockwise.
    int k = 1;
    while (k < n && v[k].m_dX == v[0].m_dX) ++k;
    ASSERT_LT(k, n);
    EXPECT_EQ(v[k].m_dX < v[0].m_dX, dir == kArcCounterClockwise);
    // The NC code and the compensation have to pass to the circle, or the converted path would be
    // machined differently from the rectangle.
    EXPECT_EQ(c->m_nNcCode, 2);
    EXPECT_EQ(c->m_dX, 0.1);
  }
}

// ---- Modify Drill(s) and Create Drill(s) ----

TEST_F(DrillAddsTest, ModifyDrillsPutsHitsOfSeveralSizesOnTheChosenTool) {
  Aperture(500, "Round", 350, 350);
  Aperture(501, "Round", 400, 400);
  Aperture(502, "Square", 500, 500);
  BindTool(1, 500, 350);
  BindTool(2, 501, 400);
  BindTool(3, 502, 500);
  COrvaneBeam* a = Flash(500, 1, 0, 0);
  COrvaneBeam* b = Flash(501, 1, 100, 0);
  COrvaneBeam* c = Flash(502, 1, 200, 0);
  Script(res::IDD_MILLADD, [](ui::HeadlessDialog& d) {
    EXPECT_EQ(d.GetCurSel(res::IDC_MILLADD_TOOL), 0) << "the first object's tool";
    // Index 2 is tool 3, whose aperture is square, so the change affects the shape of the round
    // hits as well as their size.
    d.Select(res::IDC_MILLADD_TOOL, 2);
    d.Click(ui::IDOK);
  });
  ModifyDrills(view_->state, *view_, Select({a, b, c}));
  const std::vector<COrvaneBeam*> copies = Added();
  ASSERT_EQ(copies.size(), 3u);
  for (COrvaneBeam* x : copies) {
    EXPECT_EQ(x->m_nDcode, 502);
    EXPECT_EQ(x->m_nKind, kBeamRectFlash);
    // The size of 500 is 0.05 in, and the rectangle is kept in mils, hence 50. A copy that took
    // the new D-code but kept its old extent would fail here.
    EXPECT_EQ(x->m_rect.Width(), 50);
  }
  EXPECT_TRUE(doc_->m_listDeleted.Contains(a) && doc_->m_listDeleted.Contains(c));
  EXPECT_EQ(view_->Count("Invalidate"), 1);
  // Cancel changes nothing but the view.
  ModifyDrills(view_->state, *view_, Select({copies[0]}));
  EXPECT_EQ(Added().size(), 3u);
  EXPECT_EQ(view_->Count("Invalidate"), 2);
}

TEST_F(DrillAddsTest, CreateDrillsTurnsTheSelectedFlashesIntoHits) {
  Aperture(30, "Round", 320, 320);
  COrvaneBeam* a = Flash(30, 1, 0, 0);
  COrvaneBeam* b = Flash(30, 1, 100, 0);
  ConvertFlashesToDrills(view_->state, *view_, Select({a, b}));
  const std::vector<COrvaneBeam*> copies = Added();
  ASSERT_EQ(copies.size(), 2u);
  for (COrvaneBeam* x : copies) EXPECT_EQ(x->m_nNcCode, NcDrillHit);
  // No tool was bound in this test, so the conversion has to make one. It takes the flash's size
  // of 320, and a result of 0 would mean that the D-code has no tool.
  const int t = doc_->FindToolForDcode(copies[0]->m_nDcode);
  ASSERT_NE(t, 0);
  EXPECT_EQ(Tool(t).m_dSize, 320.0);
  EXPECT_TRUE(doc_->m_listDeleted.Contains(a));
  EXPECT_EQ(a->m_nNcCode, 0) << "the retired flash stays as it was, for Undo";
}

// ---- Create Fab Drawing ----

TEST_F(DrillAddsTest, FabDrawingTakesAClosedBorderOrTheJoinOfAnOpenOne) {
  Aperture(20, "Round", 100, 100);
  COrvaneBeam* closed = Path(20, {{0, 0}, {1000, 0}, {1000, 1000}}, true);
  DrillToFabDrawing(view_->state, *view_, Select({closed}));
  // A border that is already closed is used as it stands, without asking for a join.
  EXPECT_EQ(view_->Count("JoinBorder"), 0);
  ASSERT_EQ(doc_->m_listPcbBorder.GetCount(), 1);
  EXPECT_EQ(doc_->m_listPcbBorder.GetHead(), closed);
  // The list is checked first because reading its last entry is undefined when it is empty. No
  // script is queued for this dialog, so the test learns from the host's record that it was
  // opened.
  ASSERT_FALSE(host_.dialogs.empty());
  EXPECT_EQ(host_.dialogs.back().templateId, res::IDD_CREATEFAB);

  COrvaneBeam* open = Path(20, {{0, 0}, {1000, 0}, {1000, 1000}});
  // The view is told to answer the join with the closed outline, so the border list must hold that
  // answer and not the open path that was selected.
  view_->joinAnswer = closed;
  DrillToFabDrawing(view_->state, *view_, Select({open}));
  EXPECT_EQ(view_->Count("JoinBorder"), 1);
  EXPECT_EQ(doc_->m_listPcbBorder.GetHead(), closed);
  EXPECT_EQ(view_->Count("Redraw0"), 1);
  // The counts run on across both calls, so this is the total for the closed and the open border.
  EXPECT_EQ(view_->Count("Invalidate"), 2);
}

}  // namespace
