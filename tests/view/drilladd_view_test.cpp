// The view's drill adds and conversions run their workers on the view's
// own lists, and the step they leave is undone by Edit > Undo.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "nc/ncobjects.h"
#include "tests/view/click_fixture.h"

namespace vorplex {
namespace {

class DrillAddView : public ClickTest {
 protected:
  void Select(COrvaneView& v, std::initializer_list<COrvaneBeam*> objects) {
    v.BeginSelectFunction(0);
    Pick(v, objects);
  }
  // The view on the program's registry: its workers and its dialogs.
  COrvaneView& ProgramView() {
    COrvaneView& v = FnView();
    v.SetFunctionRegistry(nullptr);
    return v;
  }
  void Tool(int tool, int dcode, double size, double comp = 0.0) {
    ToolOf(tool).m_nDcode = dcode;
    ToolOf(tool).m_dSize = size;
    ToolOf(tool).m_dComp = comp;
  }
  DrillTool& ToolOf(int tool) { return doc_->m_pDrillTools[static_cast<size_t>(tool)]; }
  COrvaneBeam* Hit(int x, int y, int dcode) {
    COrvaneBeam* b = Flash(1, x, y);
    b->m_nDcode = dcode;
    b->m_nNcCode = NcDrillHit;
    return b;
  }
  // A closed plain polyline through the points (mils), with D-code 10.
  COrvaneBeam* Closed(std::initializer_list<std::pair<int, int>> points) {
    int mode = 0;
    for (const auto& pt : points) {
      doc_->PushVertex(pt.first * 1000, pt.second * 1000, mode, 0.0, 0);
      mode = 1;
    }
    doc_->PushVertex(points.begin()->first * 1000, points.begin()->second * 1000, 1, 0.0, 0);
    return doc_->CommitEditBuffer(10, 1);
  }
  void Script(unsigned id, std::function<void(ui::HeadlessDialog&)> f) { host_.dialogScripts.push_back({id, f}); }
  std::vector<COrvaneBeam*> Added() const {
    std::vector<COrvaneBeam*> out;
    for (COrvaneBeam* p : doc_->m_listAdded) out.push_back(p);
    return out;
  }
};

// Each registered drill work runs from its menu command through Execute
// Function on the picked objects, and Undo brings back what it replaced.
TEST_F(DrillAddView, EachDrillWorkRunsThroughExecuteAndUndoes) {
  struct Case {
    const char* name;
    int command, code;
    std::function<std::vector<COrvaneBeam*>()> setUp;  // the objects to pick
    std::function<void(const std::vector<COrvaneBeam*>&)> check;  // on the added objects
  };
  const Case cases[] = {
      {"Create Drill(s)", 33200, 122,
       [&] {
         doc_->SetAperture(2, "Round", 1000, 1000, "");
         Tool(3, 12, 1000.0);
         return std::vector<COrvaneBeam*>{Flash(1, 0, 0), Flash(1, 500, 0)};
       },
       [&](const std::vector<COrvaneBeam*>& added) {
         ASSERT_EQ(added.size(), 2u);
         for (COrvaneBeam* p : added) {
           EXPECT_EQ(p->m_nNcCode, NcDrillHit);
           EXPECT_EQ(p->m_nDcode, 12) << "tool 3, of the flashes' size";
         }
         EXPECT_EQ(added[1]->m_dX, 500000.0);
       }},
      {"Convert Lines to Circle", 33214, 126,
       [&] { return std::vector<COrvaneBeam*>{Closed({{0, 0}, {2000, 0}, {2000, 1000}, {0, 1000}})}; },
       [&](const std::vector<COrvaneBeam*>& added) {
         ASSERT_EQ(added.size(), 1u);
         const COrvaneBeam* c = added[0];
         ASSERT_GT(c->m_nVertices, 2);
         // Radius 1 in about (1, 0.5): from the top point, round to it.
         EXPECT_EQ(c->m_pVertices[0].m_dX, 1000000.0);
         EXPECT_EQ(c->m_pVertices[0].m_dY, 1500000.0);
         const ImportVertex& last = c->m_pVertices[c->m_nVertices - 1];
         EXPECT_NEAR(last.m_dX, 1000000.0, 1.0);
         EXPECT_NEAR(last.m_dY, 1500000.0, 1.0);
         for (int i = 0; i < c->m_nVertices; ++i)
           EXPECT_NEAR(std::hypot(c->m_pVertices[i].m_dX - 1000000.0, c->m_pVertices[i].m_dY - 500000.0), 1000000.0,
                       1.0)
               << i;
       }},
      {"Modify Drill(s)", 33249, 140,
       [&] {
         doc_->SetAperture(1, "Round", 500, 500, "");
         Tool(1, 10, 1000.0);
         Tool(2, 11, 500.0);
         Script(res::IDD_MILLADD, [](ui::HeadlessDialog& d) {
           EXPECT_EQ(d.GetCurSel(res::IDC_MILLADD_TOOL), 0) << "the first hit's tool";
           d.Select(res::IDC_MILLADD_TOOL, 1);
           d.Click(ui::IDOK);
         });
         return std::vector<COrvaneBeam*>{Hit(0, 0, 10), Hit(300, 0, 11)};
       },
       [&](const std::vector<COrvaneBeam*>& added) {
         ASSERT_EQ(added.size(), 2u);
         for (COrvaneBeam* p : added) EXPECT_EQ(p->m_nDcode, 11);
       }},
      {"Add Drill to Plunge Point", 33255, 141,
       [&] {
         Tool(1, 10, 1000.0, 1000.0);
         COrvaneBeam* rout = Track(1, 0, 0, 1000, 0);
         rout->m_dX = 0.1;
         rout->m_dY = kRoutMark;
         return std::vector<COrvaneBeam*>{rout};
       },
       [&](const std::vector<COrvaneBeam*>& added) {
         ASSERT_EQ(added.size(), 2u);
         EXPECT_EQ(added[0]->m_nVertices, 2) << "the path stays";
         const COrvaneBeam* hit = added[1];
         EXPECT_EQ(hit->m_nNcCode, NcDrillHit);
         // Half the compensation to the left; the quarter turn is 1.5707.
         EXPECT_NEAR(hit->m_dX, 0.0, 10.0);
         EXPECT_NEAR(hit->m_dY, 50000.0, 1.0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    COrvaneView& v = ProgramView();
    v.OnCancelFunction();
    const std::vector<COrvaneBeam*> objects = c.setUp();
    const int before = doc_->m_listBeams.GetCount();
    ASSERT_TRUE(v.ExecuteCommand(c.command));
    ASSERT_EQ(v.m_nFunction, c.code);
    for (COrvaneBeam* p : objects) Pick(v, {p});
    ASSERT_TRUE(v.ExecuteCommand(ID_FUNC_EXECUTE));
    EXPECT_EQ(v.m_nFunction, 0);
    EXPECT_TRUE(v.m_SelectList.IsEmpty());
    const std::vector<COrvaneBeam*> added = Added();
    c.check(added);
    for (COrvaneBeam* p : added) EXPECT_TRUE(doc_->m_listBeams.Contains(p));
    v.OnEditUndo();
    for (COrvaneBeam* p : objects) EXPECT_TRUE(doc_->m_listBeams.Contains(p));
    for (COrvaneBeam* p : added) EXPECT_FALSE(doc_->m_listBeams.Contains(p));
    EXPECT_EQ(doc_->m_listBeams.GetCount(), before);
    host_.dialogScripts.clear();
  }
}

// Create Fab Drawing runs from Execute on the picked border: the builder
// reads it as the border and draws onto a layer of its own.
TEST_F(DrillAddView, FabDrawingRunsThroughExecuteOnThePickedBorder) {
  COrvaneView& v = ProgramView();
  // The program folder of the build: its fonts and its fabsym.lib.
  doc_->m_strProgramFolder = std::string(VORPLEX_BIN_DIR) + "/";
  doc_->m_astrLayerType[1] = "Drill Top";
  Layer(2, RGB(255, 255, 0));
  doc_->SetAperture(0, "Round", 300, 300, "");
  Hit(500, 500, 10);
  COrvaneBeam* border = Closed({{0, 0}, {2000, 0}, {2000, 1000}, {0, 1000}});
  border->m_nLayer = 2;
  Script(res::IDD_CREATEFAB, [](ui::HeadlessDialog& d) { d.Click(ui::IDOK); });
  ASSERT_TRUE(v.ExecuteCommand(32991));
  Pick(v, {border});
  ASSERT_TRUE(v.ExecuteCommand(ID_FUNC_EXECUTE));
  EXPECT_EQ(DialogsShown(res::IDD_CREATEFAB), 1);
  EXPECT_EQ(Messages(), std::vector<std::string>{}) << "the builder had its border and its texts";
  int fab = 0;
  for (int l = 1; l <= kMaxLayer; ++l)
    if (doc_->m_astrLayerName[static_cast<size_t>(l)] == "FabLayer") fab = l;
  ASSERT_NE(fab, 0);
  int onFab = 0;
  for (COrvaneBeam* p : doc_->m_listBeams) onFab += p->m_nLayer == fab;
  EXPECT_GT(onFab, 0);
  EXPECT_EQ(v.m_nFunction, 0);
}

// The drill adds' starters: with no tool the tool table is offered; the
// Select Tool dialog's choice makes the tool's D-code current; Cancel in
// either ends the command.
TEST_F(DrillAddView, DrillAddStartersChooseTheirToolWithSelectTool) {
  COrvaneView& v = FnView();
  FunctionRegistry program{true};
  RegisterDrillAddWorkers(program);
  v.SetFunctionRegistry(&program);  // the stand-in services: the real dialogs
  SetActiveOrvaneDoc(doc_.get());    // whose tools the tool table edits
  // No tool: the message, then the tool table; its Cancel ends the command.
  Script(res::IDD_MILLTABLE, [](ui::HeadlessDialog& d) { d.Click(ui::IDCANCEL); });
  ASSERT_TRUE(v.ExecuteCommand(33199));
  EXPECT_EQ(Messages(),
            std::vector<std::string>{"Add Drill Point: No Tools have been defined!\n\nPlease Assign Tool(s) before "
                                     "proceeding."});
  EXPECT_EQ(DialogsShown(res::IDD_MILLTABLE), 1);
  EXPECT_EQ(DialogsShown(res::IDD_MILLADD), 0);
  EXPECT_EQ(v.m_nFunction, 0);
  // Two tools: the second chosen; its D-code 510 is aperture 500.
  doc_->SetAperture(1, "Round", 500, 500, "");
  doc_->SetAperture(500, "Round", 200, 200, "");
  Tool(1, 11, 500.0);
  Tool(6, 510, 200.0);
  doc_->m_nCurrentAperture = 0;
  Script(res::IDD_MILLADD, [](ui::HeadlessDialog& d) {
    ASSERT_EQ(d.GetCount(res::IDC_MILLADD_TOOL), 2);
    d.Select(res::IDC_MILLADD_TOOL, 1);
    d.Click(ui::IDOK);
  });
  ASSERT_TRUE(v.ExecuteCommand(33202));  // Add Drill Circle (G84)
  EXPECT_EQ(doc_->m_nCurrentAperture, 500);
  EXPECT_EQ(v.m_nFunction, 120);
  v.OnCancelFunction();
  // Cancel in Select Tool: nothing starts, the aperture stays.
  Script(res::IDD_MILLADD, [](ui::HeadlessDialog& d) { d.Click(ui::IDCANCEL); });
  ASSERT_TRUE(v.ExecuteCommand(33199));
  EXPECT_EQ(v.m_nFunction, 0);
  EXPECT_EQ(doc_->m_nCurrentAperture, 500);
  EXPECT_EQ(DialogsShown(res::IDD_MILLADD), 2);
  SetActiveOrvaneDoc(nullptr);
}

TEST_F(DrillAddView, LinesToCircleReplacesTheSelectionAndUndoBringsItBack) {
  COrvaneView& v = FnView();
  doc_->SetAperture(0, "Round", 1000, 1000, "");
  COrvaneBeam* a = Track(1, 0, 0, 2000, 0);
  COrvaneBeam* b = Track(1, 0, 1000, 0, 3000);
  Select(v, {a});
  v.ConvertLinesToCircle(v.m_SelectList);
  ASSERT_EQ(doc_->m_listAdded.GetCount(), 1);
  COrvaneBeam* circle = doc_->m_listAdded.GetHead();
  EXPECT_EQ(circle->m_pVertices[0].m_dX, 1000000.0);
  EXPECT_EQ(circle->m_pVertices[0].m_dY, 1000000.0);  // the top of the circle of radius 1 in about (1, 0)
  EXPECT_TRUE(doc_->m_listDeleted.Contains(a));
  EXPECT_TRUE(doc_->m_listBeams.Contains(b));
  EXPECT_EQ(doc_->m_nUndoState, 1);
  v.OnEditUndo();
  EXPECT_TRUE(doc_->m_listBeams.Contains(a));
  EXPECT_FALSE(doc_->m_listBeams.Contains(circle));
}

TEST_F(DrillAddView, CreateDrillsMakesHitsOfTheSelectedFlashes) {
  COrvaneView& v = FnView();
  doc_->SetAperture(0, "Round", 1000, 1000, "");
  COrvaneBeam* a = Flash(1, 0, 0);
  COrvaneBeam* b = Flash(1, 500, 0);
  Select(v, {a, b});
  v.ConvertFlashesToDrills(v.m_SelectList);
  ASSERT_EQ(doc_->m_listAdded.GetCount(), 2);
  for (COrvaneBeam* p : doc_->m_listAdded) EXPECT_EQ(p->m_nNcCode, NcDrillHit);
  EXPECT_NE(doc_->FindToolForDcode(doc_->m_listAdded.GetHead()->m_nDcode), 0);
  v.OnEditUndo();
  EXPECT_TRUE(doc_->m_listBeams.Contains(a));
  EXPECT_TRUE(doc_->m_listBeams.Contains(b));
  EXPECT_EQ(doc_->m_listBeams.GetCount(), 2);
}

}  // namespace
}  // namespace vorplex

namespace vorplex {
namespace {

// The drill adds from the menu as a person uses them: Select Tool, then
// the click places the hit or the drill text with the chosen tool, and
// Undo takes it away.
TEST_F(DrillAddView, DrillAddsPlaceWhatTheClickAsksWithTheChosenTool) {
  COrvaneView& v = Ready();
  v.SetFunctionRegistry(nullptr);
  doc_->m_strProgramFolder = std::string(VORPLEX_BIN_DIR) + "/";
  doc_->SetAperture(1, "Round", 500, 500, "");
  doc_->SetAperture(2, "Round", 100, 100, "");
  Tool(1, 11, 500.0);
  Tool(2, 12, 100.0);
  doc_->m_nCurrentLayer = 1;
  auto chooseSecond = [this] {
    Script(res::IDD_MILLADD, [](ui::HeadlessDialog& d) {
      d.Select(res::IDC_MILLADD_TOOL, 1);
      d.Click(ui::IDOK);
    });
  };
  // Add Drill Point: one hit of tool 2 at the click.
  chooseSecond();
  ASSERT_TRUE(v.ExecuteCommand(33199));
  ASSERT_EQ(v.m_nFunction, 119);
  ClickAt(v, 1000, 500);
  std::vector<COrvaneBeam*> added = Added();
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0]->m_nVertices, 0);
  EXPECT_EQ(added[0]->m_nDcode, 12);
  EXPECT_EQ(added[0]->m_nNcCode, NcDrillHit);
  EXPECT_EQ(added[0]->m_dX, 1000000.0);
  EXPECT_EQ(added[0]->m_dY, 500000.0);
  EXPECT_EQ(v.m_nFunction, 0);
  v.OnEditUndo();
  EXPECT_FALSE(doc_->m_listBeams.Contains(added[0]));
  // Add Drill Text: the text of the current tool's height, vertical.
  chooseSecond();
  ASSERT_TRUE(v.ExecuteCommand(33206));
  ASSERT_EQ(v.m_nFunction, 127);
  std::string offered;
  Script(res::IDD_DRILLTEXT, [&offered](ui::HeadlessDialog& d) {
    offered = d.GetText(res::IDC_DRILLTEXT_HEIGHT);
    d.Select(res::IDC_DRILLTEXT_ORIENTATION, 1);
    d.Type(res::IDC_DRILLTEXT_MESSAGE, "A1");
    d.Click(ui::IDOK);
  });
  ClickAt(v, 0, 0);
  EXPECT_EQ(offered, "0.082");
  added = Added();
  ASSERT_GT(added.size(), 1u) << "the group head and the strokes";
  for (COrvaneBeam* p : added) EXPECT_EQ(p->m_nNcCode, 98);
  EXPECT_EQ(v.m_nFunction, 0);
  v.OnEditUndo();
  for (COrvaneBeam* p : added) EXPECT_FALSE(doc_->m_listBeams.Contains(p));
}

}  // namespace
}  // namespace vorplex
