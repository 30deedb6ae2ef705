// The main frame's commands and forwarders without windows.
#include <gtest/gtest.h>

#include "app/core/framecommands.h"
#include "shell/frameservices.h"
#include "fakes.h"

namespace shelltest {
namespace {

using namespace vorplex;

// Runs the frame's forwarders and its command handler against the recording fakes, with no real
// window. A call enters FrameForwarders or MainFrameCommands, and the tests read the outcome from
// the texts, panes and combo lists that the bar, the view and the window fakes collected. The bar
// and the view are optional targets: before one is set, its calls are dropped without an error.
// Arguments that a fake leaves out of its text, such as the points, are not checked by these
// lists.
class FakeBar : public WorkspaceBarServices {
 public:
  std::vector<std::string> calls;
  void RefreshLayerTree() override { calls.push_back("refresh"); }
  void ResetWorkspace() override { calls.push_back("reset"); }
  void ShowLayersTab() override { calls.push_back("layers"); }
  void ShowObjectInfo(int v) override { calls.push_back("object " + std::to_string(v)); }
  void SetInfoCaption(const std::string& c) override { calls.push_back("caption " + c); }
  void ClearInfoPane() override { calls.push_back("clear"); }
  void ShowNetInfo(double) override { calls.push_back("net"); }
  void ShowPointDistance(const double*, const double*) override { calls.push_back("points"); }
  void ShowObjectDistance(const double*, const double*) override { calls.push_back("objects"); }
  void ShowDrcErrorList() override { calls.push_back("drc"); }
  void ShowNetlist() override { calls.push_back("netlist"); }
  void ShowSelectionInfo() override { calls.push_back("selection"); }
};

TEST(FrameForwarders, WorkspaceCallsWaitForTheBar) {
  FakeFrameWindows windows;
  FrameForwarders frame(windows);
  windows.combos[123] = {"D10"};
  frame.RefreshLayerTree();  // no bar: nothing
  frame.SetInfoCaption("Query Object...");
  frame.ResetWorkspace();    // the combo boxes are emptied in any case
  EXPECT_TRUE(windows.combos[123].empty());
  // The boxes 122, 125 and 126 had no entry before, so a key for them proves that the reset wrote
  // to them too.
  EXPECT_TRUE(windows.combos.count(122) && windows.combos.count(125) && windows.combos.count(126));
  FakeBar bar;
  // From here the bar records. Its list starts with one refresh, which shows that the calls made
  // without a bar were dropped, not kept for later.
  frame.SetWorkspaceBar(&bar);
  double p[2] = {0, 0};
  frame.RefreshLayerTree();
  frame.ResetWorkspace();
  frame.ShowLayersTab();
  frame.ShowObjectInfo(3);
  frame.SetInfoCaption("Query Object...");
  frame.ClearInfoPane();
  frame.ShowNetInfo(1.5);
  frame.ShowPointDistance(p, p);
  frame.ShowObjectDistance(p, p);
  frame.ShowDrcErrorList();
  frame.ShowNetlist();
  frame.ShowSelectionInfo();
  EXPECT_EQ(bar.calls, (std::vector<std::string>{"refresh", "reset", "layers", "object 3", "caption Query Object...",
                                                 "clear", "net", "points", "objects", "drc", "netlist",
                                                 "selection"}));
}

TEST(FrameForwarders, StatusComboAndViewCalls) {
  FakeFrameWindows windows;
  FrameForwarders frame(windows);
  frame.SetStatusPaneText(2, "X=1.250");
  frame.SetStatusPaneText(0, "ignored");  // pane 0 is the coordinate box
  frame.SetCoordinateText("Out of Limits!");
  frame.SetComboText(125, "mm.");
  EXPECT_EQ(windows.panes, (std::map<int, std::string>{{2, "X=1.250"}}));
  EXPECT_EQ(windows.coords, "Out of Limits!");
  EXPECT_EQ(windows.combos[125], (std::vector<std::string>{"mm."}));
  double pt[2] = {1, 2};
  frame.SetLayerVisible(3, true);  // no view: nothing
  FakeView view;
  // The active view is global, so it is taken back below before the local view goes out of scope.
  SetActiveOrvaneView(&view);
  frame.SetLayerVisible(3, true);
  frame.SetLayerVisible(4, false);
  frame.HighlightNet(7);
  frame.ShowDrcErrorAt(pt);
  SetActiveOrvaneView(nullptr);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"Off 3", "On 4", "Net 7", "Drc"}));
  // The preferences and help leave the forwarders as command ids through RunCommand. The fifth
  // call, for the drawing modes, is 33227 and comes after 33228, so the ids do not follow the call
  // order.
  frame.RunGeneralPreferences();
  frame.RunPrinterPreferences();
  frame.RunCuttingBoxPreferences();
  frame.RunImportExportPreferences();
  frame.RunDrawingModesPreferences();
  frame.RunHelp();
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"run 33224", "run 33225", "run 33226", "run 33228", "run 33227",
                                                     "run 57666"}));
}

TEST(MainFrameCommands, HelpWaitsForItsFileAndBarsToggle) {
  ProfileFolder folder;
  FakeFrameWindows windows;
  MainFrameCommands commands(windows, folder.dir + "/");
  CommandState s;
  ASSERT_TRUE(commands.UpdateCommand(57666, s));
  EXPECT_FALSE(s.m_bEnabled);
  // Enabling depends on the file being present at the time of the update: the same handler object
  // answers differently once context.hlp exists.
  folder.Write("context.hlp", "help");
  ASSERT_TRUE(commands.UpdateCommand(57666, s));
  EXPECT_TRUE(s.m_bEnabled);
  commands.ExecuteCommand(57666);
  commands.ExecuteCommand(59392);
  commands.ExecuteCommand(32952);
  commands.ExecuteCommand(33001);
  commands.ExecuteCommand(57665);
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"help " + folder.Path("context.hlp"), "toggle 59392",
                                                     "toolbars", "keymap", "close"}));
  // The check mark of 33019 follows the bar's visibility. Running the command shows the bar
  // through ShowWorkspaceBar, which writes no entry to calls, so the flag is read instead.
  windows.workspaceShown = false;
  ASSERT_TRUE(commands.UpdateCommand(33019, s));
  EXPECT_TRUE(s.m_bCheckable);
  EXPECT_FALSE(s.m_bChecked);
  commands.ExecuteCommand(33019);
  EXPECT_TRUE(windows.workspaceShown);
}

}  // namespace
}  // namespace shelltest
