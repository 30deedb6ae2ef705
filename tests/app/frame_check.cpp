// Checks the real main frame under a virtual X server: the program's own
// application class starts as usual, then this program looks at the
// windows it made and works them with the toolkit's input simulator
// (real X events): the twelve menu titles, five toolbars, four combo
// boxes, the status bar, the view's place, a progress loop with its
// Cancel button, a dropped Gerber file, the bars' show and hide
// commands.
//   frame_check GERBER-FILE
#include <wx/wx.h>
#include <wx/dnd.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <string>

#include "app/childframe.h"
#include "tests/app/check_steps.h"
#include "dialogs/progressdlg.h"
#include "app/mainframe.h"
#include "app/wxapp.h"
#include "app/wx/wxhost.h"
#include "resources/menus.h"
#include "resources/resource.h"

namespace {

using namespace vorplex;

using checksteps::Check;
using checksteps::g_failures;
using checksteps::Settle;

// Drives the inherited application from inside its own event loop: OnInit queues the checks,
// RunChecks works through them on one live frame, Finish closes it, and OnRun turns the failure
// count into the exit code. The checks share that frame and build on each other, so their order
// matters. CheckUndoMenu edits the document that CheckDrop opened, and CheckMenuSwitch closes
// every document window, so it has to come last.
class FrameCheckApp : public VorplexWxApp {
 public:
  // Returning false here makes wxWidgets quit without calling OnRun, so a missing argument runs no
  // checks and prints no count. CallAfter only queues RunChecks; it runs once the event loop is
  // going, when start-up has returned and windows can receive events.
  bool OnInit() override {
    if (argc < 2) return false;
    m_strGerber = wx::FromWx(argv[1]);
    if (!VorplexWxApp::OnInit()) return false;
    CallAfter([this] { RunChecks(); });
    return true;
  }
  // The base call blocks until the event loop ends, so the count is complete when it is printed.
  // Any failure gives exit code 1; with none, the application's own code is passed on.
  int OnRun() override {
    int rc = VorplexWxApp::OnRun();
    std::printf("%d failures\n", g_failures);
    return g_failures ? 1 : rc;
  }

 protected:
  // The list is empty although argv[1] names a file: that path is kept in m_strGerber and opened
  // by CheckDrop instead.
  std::vector<std::string> CommandLineFiles() const override { return {}; }

 private:
  void RunChecks() {
    Settle(4000);  // the splash window goes after 3.5 s
    CMainFrame* frame = Frame();
    Check(frame && frame->IsShown(), "the main frame is shown");
    if (!frame) return Finish();
    Check(frame->IsMaximized(), "the main frame is maximised");
    CChildFrame* child = frame->ActiveChild();
    Check(child != nullptr, "start-up opened a document window");
    // Later checks take the child by reference, so the run stops here without one. Finish still
    // has to be called, since closing the frame is what ends the program.
    if (!child) return Finish();
    CheckMenus(*frame, *child);
    CheckToolbars(*frame);
    CheckStatusBar(*frame);
    CheckView(*child);
    CheckProgress(*frame);
    CheckDrop(*frame);
    CheckUndoMenu(*frame);
    CheckBars(*frame);
    CheckMenuSwitch(*frame);
    Finish();
  }

  void CheckMenus(CMainFrame& frame, CChildFrame& child) {
    wxMenuBar* bar = child.GetMenuBar();
    Check(bar && bar->GetMenuCount() == 12, "the document menu has 12 titles");
    if (!bar) return;
    wxString titles;
    // Each label is followed by a space, so the expected string ends in one too. GetMenuLabelText
    // drops the mnemonic markers and accelerators.
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) titles += bar->GetMenuLabelText(i) + " ";
    Check(titles == "File Edit View Draw Fab Tools Drill/Rout Inspect Tables Window Help Bonus ",
          "menu titles: " + wx::FromWx(titles));
    wxMenuItem* item = bar->FindItem(WxIdOfCommand(57600));
    Check(item && item->GetBitmap().IsOk(), "File > New shows its toolbar picture");
    Check(frame.GetMenuBar() != nullptr, "the main frame has its own menu");
  }

  void CheckToolbars(CMainFrame& frame) {
    int bars = 0;
    wxAuiPaneInfoArray& panes = frame.Manager().GetAllPanes();
    // Each comparison adds 0 or 1, so hidden toolbars and panes that are not toolbars, such as the
    // workspace place, are left out of the count.
    for (size_t i = 0; i < panes.GetCount(); ++i) bars += panes[i].IsToolbar() && panes[i].IsShown();
    Check(bars == 5, "five toolbars are shown (" + std::to_string(bars) + ")");
    for (const res::ToolbarDef& def : res::Toolbars()) {
      wxAuiToolBar* tb = frame.Toolbar(def.id);
      Check(tb && frame.Manager().GetPane(tb).caption == wx::ToWx(def.title), "toolbar " + def.title);
    }
    struct Combo {
      int id;
      int bar;
    };
    // Comparing parents proves the box sits on the intended bar: 123 belongs on 59402, the other
    // three on 59401.
    for (Combo c : {Combo{123, 59402}, Combo{122, 59401}, Combo{125, 59401}, Combo{126, 59401}}) {
      wxComboBox* box = frame.Combo(c.id);
      Check(box && box->GetParent() == frame.Toolbar(c.bar) && box->IsShown(),
            "combo box " + std::to_string(c.id) + " on its toolbar");
    }
    Check(frame.Toolbar(59392)->FindTool(WxIdOfCommand(57601)) != nullptr, "the File toolbar has Open");
  }

  void CheckStatusBar(CMainFrame& frame) {
    wxStatusBar* sb = frame.StatusBar();
    Check(sb && sb->GetFieldsCount() == 5, "the status bar has five panes");
    if (!sb) return;
    Check(sb->GetStatusText(4) == "None", "pane 4 shows None");
    Check(frame.CoordsBox() && frame.CoordsBox()->GetParent() == sb && frame.CoordsBox()->GetId() == 132,
          "the coordinate box sits in the status bar");
    // The text is set through the program's own interface and read back from the wx control, which
    // tests the link between the two. The next checks do the same for the combo and coordinate
    // boxes.
    frame.Forwarders().SetStatusPaneText(2, "X=1.000");
    Check(sb->GetStatusText(2) == "X=1.000", "SetStatusPaneText writes pane 2");
    GetMainFrameServices()->SetComboText(123, "D10    Round    0.0100 : 0.0100");
    Check(frame.Combo(123)->GetValue() == "D10    Round    0.0100 : 0.0100" && frame.Combo(123)->GetCount() == 1,
          "the view's status update sets the aperture box's only entry");
    GetMainFrameServices()->SetCoordinateText("1.2500:0.5000");
    Check(frame.CoordsBox()->GetValue() == "1.2500:0.5000", "the coordinate box takes the cursor position");
    // Box 123 holds one entry from the check above, so a count of 0 here shows that the reset
    // removed it.
    frame.ResetWorkspace();
    Check(frame.Combo(123)->GetCount() == 0, "ResetWorkspace empties the combo boxes");
    wxAuiPaneInfo& ws = frame.Manager().GetPane(frame.WorkspacePlace());
    Check(ws.IsOk() && ws.caption == "Project Workspace" && ws.dock_direction == wxAUI_DOCK_LEFT,
          "the workspace place is docked left");
  }

  void CheckView(CChildFrame& child) {
    wxWindow* view = child.View();
    Check(view->GetBackgroundColour() == *wxBLACK, "the view's place is black");
    Check(view->GetCursor().IsOk(), "the view's place has its cross-hair cursor");
    Check(GetActiveOrvaneView() == &child.OrvaneView(), "the document window's view is the active view");
    Check(GetMainFrame()->CurrentRoute().FindHandler(ID_VIEW_ZOOM_ALL) == &child.OrvaneView(),
          "the view leads the command route");
  }

  // Runs the kind of loop a long job would: step until m_bContinue turns false or 2000 steps are
  // done. At 5 ms of sleep per step an ignored Cancel costs at least 10 seconds and then fails the
  // check.
  void CheckProgress(CMainFrame& frame) {
    CProgressDlg progress;
    progress.m_nTotal = 2000;
    Check(progress.Create(nullptr), "the progress window opens");
    Check(!frame.IsEnabled(), "the frame is disabled while the progress window is up");
    auto* window = dynamic_cast<wx::WxDialogWindow*>(progress.Window());
    wxWindow* cancel = window ? window->Control(res::IDC_PROGRESS_CANCEL) : nullptr;
    Check(cancel != nullptr, "the progress window has its Cancel button");
    int steps = 0;
    wxUIActionSimulator sim;
    for (; steps < 2000 && progress.m_bContinue; ++steps) {
      progress.StepProgress();
      wxMilliSleep(5);
      // The click comes once, after 31 steps, when the window has had time to appear. The target
      // is the button's screen position plus half its size, and the yield lets the pointer move be
      // handled before the button press.
      if (steps == 30 && cancel) {
        sim.MouseMove(cancel->GetScreenRect().GetPosition() + cancel->GetSize() / 2);
        wxYield();
        sim.MouseClick();
      }
    }
    Check(!progress.m_bContinue && steps < 2000, "Cancel ended the loop after " + std::to_string(steps) + " steps");
    progress.DestroyWindow();
    Settle();
    Check(frame.IsEnabled(), "the frame is enabled again");
  }

  void CheckDrop(CMainFrame& frame) {
    size_t before = frame.Children().size();
    auto* drop = dynamic_cast<wxFileDropTarget*>(frame.GetDropTarget());
    Check(drop != nullptr, "the main window takes dropped files");
    if (!drop) return;
    wxArrayString files;
    files.Add(wx::ToWx(m_strGerber));
    // The drop handler is called directly with a one-file list, so no drag is simulated; 10, 10 is
    // just a point in the window.
    drop->OnDropFiles(10, 10, files);
    Settle();
    Check(frame.Children().size() == before + 1, "a dropped Gerber file opens a new document");
    CChildFrame* child = frame.ActiveChild();
    Check(child && !child->Document().m_astrLayerFile[1].empty(), "its layer 1 holds the file");
  }

  // Edit > Undo and Redo after an update-UI pass of the menu bar: after an
  // erase Undo is offered and Redo grey, after Undo the reverse.
  void CheckUndoMenu(CMainFrame& frame) {
    CChildFrame* child = frame.ActiveChild();
    wxMenuBar* bar = frame.GetMenuBar();
    // The document must hold objects, because the checks below compare the object count before and
    // after an erase.
    if (!child || !bar || child->Document().m_listBeams.IsEmpty()) {
      Check(false, "a document with objects for the undo check");
      return;
    }
    // Menu items keep their last enabled state until an update pass, so UpdateMenus runs before
    // each query. A missing item reads as disabled; both commands are therefore also checked once
    // in the enabled state.
    auto enabled = [bar](int command) {
      bar->UpdateMenus();
      wxMenuItem* item = bar->FindItem(WxIdOfCommand(command));
      return item && item->IsEnabled();
    };
    const int before = child->Document().m_listBeams.GetCount();
    // The order counts: Erase starts the command, Select All gives it its objects, and Execute
    // carries it out.
    for (int command : {32823, 32873, 32878}) frame.RouteCommand(command);  // Erase, Select All, Execute
    Settle();
    Check(child->Document().m_listBeams.GetCount() < before, "Erase took the objects");
    Check(enabled(57643) && !enabled(57644), "after an edit Undo is enabled and Redo grey");
    frame.RouteCommand(57643);
    Settle();
    Check(child->Document().m_listBeams.GetCount() == before, "Undo gave them back");
    Check(!enabled(57643) && enabled(57644), "after Undo Redo is enabled and Undo grey");
    frame.RouteCommand(32870);
  }

  void CheckBars(CMainFrame& frame) {
    // The same command hides the bar and shows it again, and its number is also the toolbar's id.
    frame.RouteCommand(59392);
    Settle();
    Check(!frame.IsBarVisible(59392), "the File toolbar can be hidden");
    frame.RouteCommand(59392);
    Check(frame.IsBarVisible(59392), "and shown again");
    // The pane is hidden first so that its being visible afterwards is the command's doing. Update
    // applies the changed pane state to the layout.
    frame.Manager().GetPane(frame.WorkspacePlace()).Hide();
    frame.Manager().Update();
    frame.RouteCommand(33019);
    Check(frame.IsWorkspaceBarVisible(), "33019 shows the workspace bar");
  }

  // With the last document window closed the main frame's own menu 128
  // is back.
  void CheckMenuSwitch(CMainFrame& frame) {
    for (CChildFrame* c : frame.Children()) {
      // The flag is cleared before closing because the undo check has edited a document.
      // Close(true) then forces the window shut.
      c->Document().SetModifiedFlag(false);
      c->Close(true);
      Settle(200);
    }
    Settle();
    Check(frame.Children().empty(), "every document window closed");
    wxMenuBar* bar = frame.GetMenuBar();
    Check(bar && bar->GetMenuCount() == 3, "menu 128 has its three titles again");
    // The database opened by the drop test is not there, but the file
    // list shows what the recent-file list holds.
    if (bar) {
      wxMenu* file = bar->GetMenu(0);
      wxMenuItem* recent = file->FindChildItem(WxIdOfCommand(57616));
      Check(recent != nullptr, "menu 128 has its recent-file place");
    }
    Check(frame.GetTitle() == "Vorplex", "the title names no document");
    Check(GetActiveOrvaneDoc() == nullptr, "no document is active");
    Check(!frame.CurrentRoute().Query(57603).m_bEnabled, "Save finds no handler without a document");
    // All windows were closed above, so exactly one child proves that New works from the main
    // frame's own menu with no document open.
    Check(frame.RouteCommand(57600) && frame.Children().size() == 1, "File > New opens a document window");
    Settle();
    Check(frame.ActiveChild() && frame.ActiveChild()->GetMenuBar()->GetMenuCount() == 12,
          "and its menu 129 is shown");
  }

  // Ends the run, both after the last check and on the early exits. Modified flags are cleared
  // before the forced close, and once the frame is gone the event loop ends and OnRun can report.
  void Finish() {
    if (CMainFrame* frame = Frame()) {
      for (CChildFrame* c : frame->Children()) c->Document().SetModifiedFlag(false);
      frame->Close(true);
    }
  }

  // Set in OnInit before the base class starts up, and read by CheckDrop.
  std::string m_strGerber;
};

}  // namespace

wxIMPLEMENT_APP(FrameCheckApp);
