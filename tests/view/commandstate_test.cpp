// The enable and check rules the menus and toolbars show, and the
// forwarding entries of the workspace's Main tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "nc/ncobjects.h"
#include "tests/view/function_fixture.h"

namespace vorplex {
namespace {

using CommandStates = FunctionTest;

CommandState StateOf(const COrvaneView& v, int id) {
  CommandState s;
  EXPECT_TRUE(v.UpdateCommand(id, s)) << id;
  return s;
}

TEST_F(CommandStates, ZoomLimitsFollowTheScale) {
  COrvaneView& v = FnView();
  struct Case {
    int den;
    bool in, out, window;
  };
  const Case cases[] = {{100, true, true, true},    {16349, true, true, true},  {16350, false, true, true},
                        {27999, false, true, true}, {28000, false, true, false}, {10, true, false, true},
                        {11, true, true, true}};
  for (const Case& c : cases) {
    v.m_nScaleDen = c.den;
    EXPECT_EQ(StateOf(v, ID_VIEW_ZOOM_IN).m_bEnabled, c.in) << c.den;
    EXPECT_EQ(StateOf(v, ID_VIEW_ZOOM_OUT).m_bEnabled, c.out) << c.den;
    EXPECT_EQ(StateOf(v, ID_VIEW_ZOOM_WINDOW).m_bEnabled, c.window) << c.den;
  }
  // A grey Zoom In does nothing, whichever way it comes.
  v.m_nScaleDen = 16350;
  ASSERT_TRUE(v.ExecuteCommand(ID_VIEW_ZOOM_IN));
  EXPECT_EQ(v.m_nScaleDen, 16350);
}

TEST_F(CommandStates, SelectionButtonsOnlyDuringASelection) {
  COrvaneView& v = FnView();
  Flash(1, 0, 0);
  const int buttons[] = {32875, 33090, 32876, 33089, 33087, 32958, 32871, 32872, 32874, 32873, 32877, 32878};
  for (int id : buttons) EXPECT_FALSE(StateOf(v, id).m_bEnabled) << id;
  ASSERT_TRUE(v.ExecuteCommand(32823));  // Erase: its pick step
  for (int id : buttons) EXPECT_TRUE(StateOf(v, id).m_bEnabled) << id;
  EXPECT_TRUE(StateOf(v, 32875).m_bChecked);
  EXPECT_TRUE(StateOf(v, 33090).m_bChecked);
  EXPECT_FALSE(StateOf(v, 32876).m_bChecked);
  ASSERT_TRUE(v.ExecuteCommand(32876));
  EXPECT_FALSE(StateOf(v, 32875).m_bChecked);
  EXPECT_TRUE(StateOf(v, 32876).m_bChecked);
  v.OnCancelFunction();
  for (int id : buttons) EXPECT_FALSE(StateOf(v, id).m_bEnabled) << id;
}

TEST_F(CommandStates, SelectFlashAndSelectDrawsAreNeverBothUnticked) {
  COrvaneView& v = FnView();
  Flash(1, 0, 0);
  ASSERT_TRUE(v.ExecuteCommand(32823));
  struct Step {
    int click;  // 0: the state at the start
    bool flash, draws;
  };
  const Step steps[] = {{0, true, true},     {33089, false, true}, {33087, true, false}, {33089, false, true},
                        {33089, true, true}, {33087, true, false}, {33087, true, true}};
  for (const Step& s : steps) {
    if (s.click) {
      ASSERT_TRUE(v.ExecuteCommand(s.click));
    }
    const bool flash = StateOf(v, 33089).m_bChecked, draws = StateOf(v, 33087).m_bChecked;
    EXPECT_EQ(flash, s.flash) << s.click;
    EXPECT_EQ(draws, s.draws) << s.click;
    EXPECT_TRUE(flash || draws);
  }
}

TEST_F(CommandStates, DisplayTogglesTickWithTheirFlags) {
  COrvaneView& v = FnView();
  COrvaneDoc& d = *doc_;
  struct Case {
    int id;
    int* flag;
    int on;
  };
  const Case cases[] = {
      {32795, &d.m_bFill, 1},          {32793, &d.m_bNegativeView, 1}, {32907, &d.m_bTranslucent, 1},
      {32865, &d.m_bFilmBox, 1},       {32861, &v.m_bOriginCross, 1},  {32867, &v.m_bExtentsBox, 1},
      {32805, &v.m_nHighlightDcode, 12}, {33067, &v.m_bDifference, 1},  {32906, &v.m_nOrtho, 1},
      {33108, &d.m_bMillCenter, 1},    {33106, &d.m_bMillPlunge, 1},   {33105, &d.m_bMillRetract, 1},
      {33110, &d.m_bMillArrow, 1},     {33203, &d.m_bDrillSymbol, 1},
  };
  for (const Case& c : cases) {
    *c.flag = 0;
    EXPECT_FALSE(StateOf(v, c.id).m_bChecked) << c.id;
    EXPECT_TRUE(StateOf(v, c.id).m_bCheckable) << c.id;
    *c.flag = c.on;
    EXPECT_TRUE(StateOf(v, c.id).m_bChecked) << c.id;
  }
  // Zoom Film Box is offered while the box is shown.
  d.m_bFilmBox = 0;
  EXPECT_FALSE(StateOf(v, 32931).m_bEnabled);
  d.m_bFilmBox = 1;
  EXPECT_TRUE(StateOf(v, 32931).m_bEnabled);
  // The process-table preview needs a named first row.
  EXPECT_FALSE(StateOf(v, 33246).m_bEnabled);
  d.m_pProcessTable[0].m_aszText[0] = "Standard";
  EXPECT_TRUE(StateOf(v, 33246).m_bEnabled);
}

TEST_F(CommandStates, SortOptionsTickByTheNcOrderMode) {
  COrvaneView& v = FnView();
  for (int mode = 0; mode <= 2; ++mode) {
    doc_->m_nNcOrderMode = mode;
    for (int k = 0; k <= 2; ++k) EXPECT_EQ(StateOf(v, 33216 + k).m_bChecked, k == mode) << mode << " " << k;
  }
}

TEST_F(CommandStates, OpenCompositeStaysGreyUntilItsFunctionIsBuilt) {
  COrvaneView& v = FnView();
  EXPECT_TRUE(StateOf(v, 33053).m_bEnabled);  // every code counts as built here
  v.m_strOpenComposite = "Panel";
  EXPECT_FALSE(StateOf(v, 33053).m_bEnabled);
  // With the program's registry the composites are not built: grey by the
  // rule alone never turns it on.
  v.SetFunctionRegistry(nullptr);
  v.m_strOpenComposite.clear();
  EXPECT_FALSE(StateOf(v, 33053).m_bEnabled);
}

// Each entry gives exactly what its menu command gives: the same function
// started where it is built, nothing where the command is grey.
TEST_F(CommandStates, ForwardingEntriesRunTheirMenuCommands) {
  struct Entry {
    void (COrvaneView::*run)();
    int command;
  };
  const Entry entries[] = {
      {&COrvaneView::RunCreateDrills, 33200},      {&COrvaneView::RunModifyDrills, 33249},
      {&COrvaneView::RunAddDrillPoint, 33199},     {&COrvaneView::RunAddDrillCircle, 33202},
      {&COrvaneView::RunAddDrillSlot, 33201},      {&COrvaneView::RunAddDrillText, 33206},
      {&COrvaneView::RunAddDrillToPlunge, 33255},  {&COrvaneView::RunCreateFabDrawing, 32991},
      {&COrvaneView::RunCreateRoutPaths, 33250},   {&COrvaneView::RunModifyRoutPaths, 33251},
      {&COrvaneView::RunAutoRoutBorder, 33101},    {&COrvaneView::RunAddTabs, 33036},
      {&COrvaneView::RunAddCircleCW, 33204},       {&COrvaneView::RunAddCircleCCW, 33205},
      {&COrvaneView::RunConvertLinesToArc, 33211}, {&COrvaneView::RunConvertLinesToCircle, 33214},
      {&COrvaneView::RunMillBoundary, 33127},      {&COrvaneView::RunPcbSalesQuote, 32981},
  };
  // The commands whose work the program has now: the drill workers and
  // the drill adds' clicks; the program's registry lists the rest grey.
  const std::set<int> programBuilt = {33200, 33249, 33255, 32991, 33214, 33199,
                                      33202, 33201, 33206, 33204, 33205};
  COrvaneView& v = FnView();
  DefineTool(1, 10);
  doc_->m_pDrillTools[1].m_dSize = 100.0;
  Flash(1, 0, 0);
  for (bool all : {true, false}) {
    v.SetFunctionRegistry(all ? &registry_ : nullptr);
    for (const Entry& e : entries) {
      const bool built = all || programBuilt.count(e.command);
      // The menu command first, then the entry, from the same state; the
      // drill adds' Select Tool and question are answered with OK.
      auto answer = [this] {
        host_.dialogScripts.push_back({res::IDD_MILLADD, [](ui::HeadlessDialog& d) { d.Click(ui::IDOK); }});
        AnswerQuestion("0.5");
      };
      answer();
      v.OnCancelFunction();
      v.m_nLastFunction = 0;
      v.ExecuteCommand(e.command);
      const int byMenu = v.m_nFunction, lastByMenu = v.m_nLastFunction, stepByMenu = v.m_nSelectStep;
      host_.dialogScripts.clear();
      answer();
      v.OnCancelFunction();
      v.m_nLastFunction = 0;
      (v.*e.run)();
      EXPECT_EQ(v.m_nFunction, byMenu) << e.command;
      EXPECT_EQ(v.m_nLastFunction, lastByMenu) << e.command;
      EXPECT_EQ(v.m_nSelectStep, stepByMenu) << e.command;
      EXPECT_EQ(lastByMenu != 0, built) << e.command;
      host_.dialogScripts.clear();
    }
  }
  // Options and the X/Y list have no work yet: nothing runs.
  v.OnCancelFunction();
  v.m_nLastFunction = 0;
  v.RunRoutOptions();
  v.RunXYReport();
  EXPECT_EQ(v.m_nLastFunction, 0);
  EXPECT_FALSE(StateOf(v, 33293).m_bEnabled);
}

// Create Drill(s) from the Drill/Rout menu and from the Main tree's entry
// make the same hits of the picked flashes: the flashes of a size with a
// tool take that tool, the others a tool added for their size.
TEST_F(CommandStates, CreateDrillsEntryMakesTheHitsOfItsMenuCommand) {
  using HitRow = std::tuple<double, double, int, int, double>;  // x, y, D-code, NC code, tool size
  COrvaneView& v = FnView();
  v.SetFunctionRegistry(nullptr);  // the program's workers
  doc_->SetAperture(0, "Round", 1000, 1000, "");
  doc_->SetAperture(1, "Round", 500, 500, "");
  doc_->SetAperture(2, "Round", 1000, 1000, "");
  DefineTool(3, 12);
  doc_->m_pDrillTools[3].m_dSize = 1000.0;
  COrvaneBeam* flashes[] = {Flash(1, 0, 0), Flash(1, 500, 250), Flash(1, 1000, 0)};
  flashes[2]->m_nDcode = 11;
  const int before = doc_->m_listBeams.GetCount();
  std::vector<HitRow> got[2];
  for (int way = 0; way < 2; ++way) {
    if (way == 0) ASSERT_TRUE(v.ExecuteCommand(33200));
    else v.RunCreateDrills();
    ASSERT_EQ(v.m_nFunction, 122) << way;
    for (COrvaneBeam* p : flashes) Pick(v, {p});
    ASSERT_TRUE(v.ExecuteCommand(ID_FUNC_EXECUTE));
    for (COrvaneBeam* p : doc_->m_listAdded) {
      const int tool = doc_->FindToolForDcode(p->m_nDcode);
      got[way].emplace_back(p->m_dX, p->m_dY, int(p->m_nDcode), int(p->m_nNcCode),
                            tool ? doc_->m_pDrillTools[static_cast<size_t>(tool)].m_dSize : -1.0);
    }
    std::sort(got[way].begin(), got[way].end());
    v.OnEditUndo();
    EXPECT_EQ(doc_->m_listBeams.GetCount(), before) << way;
    for (COrvaneBeam* p : flashes) EXPECT_TRUE(doc_->m_listBeams.Contains(p)) << way;
  }
  ASSERT_EQ(got[0].size(), 3u);
  EXPECT_EQ(got[0], got[1]);
  EXPECT_EQ(std::get<0>(got[0][1]), 500000.0);
  EXPECT_EQ(std::get<1>(got[0][1]), 250000.0);
  for (const HitRow& h : got[0]) EXPECT_EQ(std::get<3>(h), NcDrillHit);
  EXPECT_EQ(std::get<2>(got[0][0]), 12);  // tool 3's
  EXPECT_EQ(std::get<2>(got[0][1]), 12);
  EXPECT_NE(std::get<2>(got[0][2]), 11) << "a tool's own D-code";
  EXPECT_EQ(std::get<4>(got[0][2]), 500.0);
}

TEST_F(CommandStates, StatusEntryAndItsCommandShowTheSameDialog) {
  COrvaneView& v = FnView();
  for (int way = 0; way < 3; ++way) {
    std::string path;
    host_.dialogScripts.push_back({res::IDD_STATUS, [&path](ui::HeadlessDialog& d) {
                                     path = d.GetText(res::IDC_STATUS_PATH);
                                     d.Click(ui::IDOK);
                                   }});
    if (way == 0) ASSERT_TRUE(v.ExecuteCommand(32910));
    else if (way == 1) v.RunStatusReport();
    else ASSERT_TRUE(v.ExecuteCommand(33292));  // Generate Status Report.
    EXPECT_EQ(DialogsShown(res::IDD_STATUS), way + 1);
    EXPECT_FALSE(path.empty()) << way;
  }
}

}  // namespace
}  // namespace vorplex

namespace vorplex {
namespace {

// Epoxy's first phase opens Add Epoxy Bars; the other pair tools' settings
// are still to come and answer Cancel without a dialog.
TEST_F(CommandStates, EpoxySettingsAreTheAddEpoxyBarsDialog) {
  COrvaneView& v = FnView();
  FunctionServices services;
  host_.dialogScripts.push_back({res::IDD_EPOXY, [](ui::HeadlessDialog& d) {
                                   EXPECT_EQ(d.GetCaption(), "Add Epoxy Bars...");
                                   d.Click(ui::IDOK);
                                 }});
  EXPECT_TRUE(services.RunPairSettings(v, kFnEpoxy));
  EXPECT_EQ(GetProfileString("Epoxy", "Wide", ""), "50");
  EXPECT_FALSE(services.RunPairSettings(v, kFnHomebase));
  EXPECT_EQ(DialogsShown(res::IDD_EPOXY), 1);
}

}  // namespace
}  // namespace vorplex
