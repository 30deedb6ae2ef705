// The prompts of the message pane, their edge cases and their length; the
// selection filters the begins apply.
#include <gtest/gtest.h>

#include "tests/view/function_fixture.h"

namespace vorplex {
namespace {

using FunctionPrompt = FunctionTest;

const char* const kTail = "... (Rt. Button when Done.  Use Toolbar for Window,Filter,etc.)";

TEST_F(FunctionPrompt, SelectionStepsOfErase) {
  COrvaneView& v = FnView();
  ASSERT_TRUE(v.ExecuteCommand(32823));
  EXPECT_EQ(Prompt(), std::string("Erase:  Select Objects") + kTail);
  // Select Window: the corners.
  v.m_nSelectStep = 1;
  v.UpdatePrompt(v.m_ptCursor);
  EXPECT_EQ(Prompt(), "Erase:  Select First Corner..");
  v.m_nSelectStep = 2;
  v.UpdatePrompt(v.m_ptCursor);
  EXPECT_EQ(Prompt(), "Erase:  Select Opposite Corner..");
  // Any other selection step shows nothing.
  v.m_nSelectStep = 4;
  EXPECT_EQ(v.BuildPrompt(), "");
}

TEST_F(FunctionPrompt, FilterTextsAndNames) {
  COrvaneView& v = FnView();
  DefineTool(1, 10);
  struct Case {
    int command;
    std::string expected;
  };
  const Case cases[] = {
      {33077, std::string("Explode Text:  Select Text") + kTail},
      {33250, std::string("Create Rout Path(s):   Select Objects") + kTail},
      {33160, std::string("Select Draws") + kTail},  // the trim tool has no name
      {32854, std::string("Invalid Polygons:  Select Draws") + kTail},
      {33068, std::string("Fill Boundaries:  Select Closed Boundaries") + kTail},
      {33251, std::string("Modify Rout Path(s):   Mill/Rout Objects") + kTail},
      {33134, std::string("Remove from Step/Repeat:  Select Step & Repeat") + kTail},
      {32977, std::string("Teardrop:  Select Flashes") + kTail},
      {33249, std::string("Select Objects") + kTail},  // filter 16, no name
      // Codes that prompt by their point step while selecting.
      {32991, "Drill->Fab Drawing: Select PCB Border (Press  Rt. Button or 'Enter' when Done.)"},
      {33133, "Add to Step/Repeat:  Select Objects to Add to Step/Repeat..."},
      {33241, "Build Part Centroid:  Select Part Footprint...  (Rt. Button when Done.)"},
      {33003, "Draw->Flash Selective: Select Initial Group to be Flashed  (Press  Rt. Button or 'Enter' when Done.)"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(v.ExecuteCommand(c.command)) << c.command;
    EXPECT_EQ(Prompt(), c.expected) << c.command;
    v.OnCancelFunction();
  }
}

TEST_F(FunctionPrompt, HomebasePhasesAndTheReportPickStates) {
  COrvaneView& v = FnView();
  ASSERT_TRUE(v.ExecuteCommand(33074));
  EXPECT_EQ(Prompt(), "Homebase: Select Initial Pair (Press 'Enter' when done)");
  doc_->m_aPatternRects.push_back(CRect(0, 0, 1, 1));
  EXPECT_EQ(v.BuildPrompt(), "Homebase: Select Entire Area to be Converted (Press 'Enter' when done)");
  v.m_nFunction = kFnEpoxy;
  EXPECT_EQ(v.BuildPrompt(), "Add Epoxy: Select Entire Area to be Converted (Press 'Enter' when done)");
  doc_->m_aPatternRects.clear();
  EXPECT_EQ(v.BuildPrompt(), "Add Epoxy: Select Initial Pair (Press 'Enter' when done)");
  v.m_nFunction = kFnPcbReport;
  const std::pair<int, const char*> states[] = {
      {0, "Build PCB Report/Tendrix:  Select the PCB Border..."},
      {7, "Build PCB Report/Tendrix:  Select an object on the Layer..."},
      {-2, "Build PCB Report/Tendrix:  Select the Min. Trace..."},
      {-4, "Build PCB Report/Tendrix:  Select the Gold Fingers..."},
      {-3, "Build PCB Report/Tendrix:  "},
      {51, "Build PCB Report/Tendrix:  "},
  };
  for (const auto& [state, text] : states) {
    services_.pickState = state;
    EXPECT_EQ(v.BuildPrompt(), text) << state;
  }
}

TEST_F(FunctionPrompt, PointStepsAndTheirLastEntries) {
  COrvaneView& v = FnView();
  struct Case {
    int code, step;
    const char* expected;
  };
  const Case cases[] = {
      {4, 0, "Move:  Select First point of displacement..."},
      {4, 5, "Move:  Select Second point of displacement..."},
      {15, 2, "Copy Multiple:  Select Next point of displacement..."},
      {15, 3, ""},  // a row of steps 0, 1 and 2 only
      {22, 2, "Draw Arc:  Select Tangent Point of Arc..."},
      {22, 3, ""},
      {103, 4, "Horizontal Dim.:  Specify dimension location..."},
      {80, 2, ""},
      {7, 9, "Rotate:  Select Base Point..."},
      {63, 1, "Rout: Plunge,Retract:  Select the Plunge Point..."},  // never current, still in the table
      {133, 0, "Edit Text Merge:  Select Text Merge..."},
      {11, 0, ""},  // a worker code without point steps
      {143, 0, ""},
  };
  for (const Case& c : cases) {
    v.m_nFunction = c.code;
    v.m_nStep = c.step;
    EXPECT_EQ(v.BuildPrompt(), c.expected) << c.code << " " << c.step;
  }
  // The polyline's line and arc texts.
  v.m_nFunction = kFnPolyline;
  v.m_nStep = 0;
  EXPECT_EQ(v.BuildPrompt(), "Draw Polyline:  Select Start Point of Polyline...");
  v.m_nStep = 3;
  EXPECT_EQ(v.BuildPrompt(), "Polyline:  Select Next Point...   (Press  Rt. Mouse Button when done)");
  v.m_bPolylineArc = 1;
  EXPECT_EQ(v.BuildPrompt(), "Polyline:  Select End Point of Arc...   (Press  Rt. Mouse Button when done)");
}

TEST_F(FunctionPrompt, ZoomAndInspectStepsComeFirst) {
  COrvaneView& v = FnView();
  ASSERT_TRUE(v.ExecuteCommand(32885));
  v.m_nStep = 1;
  v.UpdatePrompt(v.m_ptCursor);
  const std::string step = "Polyline:  Select Next Point...   (Press  Rt. Mouse Button when done)";
  EXPECT_EQ(Prompt(), step);
  ASSERT_TRUE(v.ExecuteCommand(ID_VIEW_ZOOM_WINDOW));
  EXPECT_EQ(Prompt(), "Zoom Window:  Select First Corner..");
  EXPECT_EQ(v.m_nFunction, kFnPolyline);
  // The zoom ends: the polyline's step again.
  v.m_nZoomStep = 0;
  v.UpdatePrompt(v.m_ptCursor);
  EXPECT_EQ(Prompt(), step);
  // Dynamic zoom cancels the function first.
  ASSERT_TRUE(v.ExecuteCommand(ID_VIEW_ZOOM_DYNAMIC));
  EXPECT_EQ(v.m_nFunction, 0);
  EXPECT_EQ(Prompt(), "Dynamic Zoom:  Select Zoom Point...");
  v.m_nZoomStep = 8;
  EXPECT_EQ(v.BuildPrompt(), "");
  v.m_nZoomStep = 0;
  v.m_nInspectStep = 6;
  EXPECT_EQ(v.BuildPrompt(), "Net Query:  Select Object for Net Query...");
  v.m_nInspectStep = 7;
  EXPECT_EQ(v.BuildPrompt(), "");
}

TEST_F(FunctionPrompt, EveryTextFitsTheBuffer) {
  const std::vector<std::string> texts = AllPromptTexts();
  // 7 zoom, 6 inspect, the point steps and the selection combinations.
  EXPECT_GT(texts.size(), 1500u);
  size_t longest = 0;
  for (const std::string& t : texts) {
    EXPECT_LE(t.size(), COrvaneView::kPromptMax) << t;
    longest = std::max(longest, t.size());
  }
  EXPECT_GT(longest, 100u);
}

// The filter codes 0..18 over a table of objects.
TEST_F(FunctionPrompt, SelectionFiltersOverObjectKinds) {
  auto path = [this](int n, bool closed) {
    COrvaneBeam* b = doc_->NewBeam();
    std::vector<ImportVertex> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      v[static_cast<size_t>(i)].m_dX = 1000.0 * (i % 2 == 0 ? i : i + 1);
      v[static_cast<size_t>(i)].m_dY = 1000.0 * (i / 2);
    }
    if (closed) v.back() = v.front();
    b->SetVertices(v.data(), n);
    b->m_nKind = kBeamRoundPath;
    b->m_nLayer = 1;
    return b;
  };
  COrvaneBeam* flash = Flash(1, 0, 0);
  COrvaneBeam* drill = Flash(1, 100, 0);
  drill->m_nNcCode = 1;
  COrvaneBeam* g32 = Flash(1, 200, 0);
  g32->m_nNcCode = 32;
  COrvaneBeam* custom = Flash(1, 300, 0);
  custom->m_nKind = kBeamCustom;
  COrvaneBeam* pass = Flash(1, 400, 0);
  pass->m_nPass = 1;
  COrvaneBeam* repeat = Flash(1, 500, 0);
  repeat->m_nStepRepeat = 2;
  COrvaneBeam* open = path(2, false);
  COrvaneBeam* closed = path(5, true);
  COrvaneBeam* rout = path(2, false);
  rout->m_dY = 1.0;
  COrvaneBeam* head = path(2, false);
  head->m_nGroup = 1;
  COrvaneBeam* member = Flash(1, 600, 0);
  member->m_nGroup = 2;
  COrvaneBeam* zero = path(2, false);
  zero->m_pVertices[1] = zero->m_pVertices[0];
  COrvaneBeam* closedRepeat = path(5, true);
  closedRepeat->m_nStepRepeat = 1;
  COrvaneBeam* all[] = {flash, drill, g32, custom, pass, repeat, open, closed, rout, head, member, zero, closedRepeat};
  // One string per filter: which of the objects above pass, in order.
  const char* const expected[19] = {
      "1111111111111",  // 0 all
      "1111110000100",  // 1 without vertices
      "0000001110011",  // 2 paths of group role 0
      "0000000001100",  // 3 group role
      "0000100000000",  // 4 composite level
      "0000010000001",  // 5 step and repeat
      "0000000100001",  // 6 closed, role 0
      "0000000010000",  // 7 rout paths
      "0001000000000",  // 8 custom flashes
      "0110000010000",  // 9 rout paths and NC objects without vertices
      "1111111110011",  // 10 role 0
      "0000001111011",  // 11 paths
      "0000001101011",  // 12 paths without the rout mark
      "0000000100000",  // 13 closed, step and repeat 0
      "0000001010010",  // 14 open, role 0
      "0000000001000",  // 15 paths with a group role
      "0100000000000",  // 16 drill hits
      "0000001100001",  // 17 plain paths, not of zero length
      "1111111100001",  // 18 role 0: flashes or plain paths, not of zero length
  };
  for (int f = 0; f <= 18; ++f) {
    std::string got;
    for (COrvaneBeam* b : all) got += PassesSelectFilter(*doc_, *b, f) ? '1' : '0';
    EXPECT_EQ(got, expected[f]) << "filter " << f;
  }
  // BeginSelectFunction splits the document by the filter.
  COrvaneView& v = FnView();
  v.BeginSelectFunction(16);
  EXPECT_EQ(v.m_CandidateList.GetCount(), 1);
  EXPECT_TRUE(v.m_CandidateList.Contains(drill));
  EXPECT_EQ(v.m_ExcludedList.GetCount(), 12);
  EXPECT_EQ(v.m_nSelectStep, 3);
  EXPECT_EQ(v.m_nSelectFilter, 16);
}

}  // namespace
}  // namespace vorplex
