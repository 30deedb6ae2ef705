// The workspace bar of the real frame, worked as a person works it: the
// program's own application class starts with the Gerber files given,
// then this program finds where the bar's parts are on the screen and
// clicks them with xdotool (real X events): a check box, a swatch (and a
// colour in the dialog it opens), the context menu, the bar's close button
// (refused), and at the end drags the bar off its dock so that it floats.
// Screenshots of each step are checked for content.
//   workspace_check SHOT-FOLDER GERBER-FILE...
#include <wx/wx.h>
#include <wx/aui/aui.h>
#include <wx/evtloop.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/childframe.h"
#include "app/core/documentcommands.h"
#include "tests/app/check_steps.h"
#include "app/mainframe.h"
#include "app/workspacebar_wx.h"
#include "app/wxapp.h"
#include "document/orvanedoc.h"
#include "platform/format.h"
#include "platform/strings.h"
#include "app/wx/wxhost.h"

namespace {

using namespace vorplex;

using checksteps::Check;
using checksteps::g_failures;
using checksteps::Settle;

void Run(const std::string& command) {
  if (std::system(command.c_str()) != 0) std::printf("command failed: %s\n", command.c_str());
}

void Click(wxPoint screen, int button = 1) {
  Run(StrFormat("xdotool mousemove --sync %d %d click %d", screen.x, screen.y, button));
}

class WorkspaceCheckApp : public VorplexWxApp {
 public:
  bool OnInit() override {
    if (argc < 3) return false;
    m_strShots = wx::FromWx(argv[1]);
    for (int i = 2; i < argc; ++i) m_astrFiles.push_back(wx::FromWx(argv[i]));
    if (!VorplexWxApp::OnInit()) return false;
    CallAfter([this] { RunChecks(); });
    return true;
  }
  int OnRun() override {
    int rc = VorplexWxApp::OnRun();
    std::printf("%d failures\n", g_failures);
    return g_failures ? 1 : rc;
  }

 protected:
  std::vector<std::string> CommandLineFiles() const override { return m_astrFiles; }

 private:
  // A screenshot of the screen, or of a part of it; false when it is
  // blank (fewer than `colours` colours).
  bool Shot(const std::string& name, const wxRect& part = wxRect(), int colours = 8) {
    const std::string path = m_strShots + "/" + name + ".png";
    std::string crop;
    if (!part.IsEmpty()) crop = StrFormat(" -crop %dx%d+%d+%d +repage", part.width, part.height, part.x, part.y);
    Run("import -window root" + crop + " '" + path + "'");
    std::string out;
    if (FILE* p = popen(("identify -format '%k' '" + path + "'").c_str(), "r")) {
      char buf[64] = {};
      if (std::fgets(buf, sizeof buf, p)) out = buf;
      pclose(p);
    }
    const int n = std::atoi(out.c_str());
    std::printf("%s: %d colours\n", name.c_str(), n);
    return n >= colours;
  }

  // Runs `step` on the event loop a little later, inside whatever modal
  // loop is running then.
  void Later(int ms, std::function<void()> step) {
    auto* timer = new wxTimer;
    timer->Bind(wxEVT_TIMER, [timer, step](wxTimerEvent&) {
      step();
      timer->Stop();
      wxTheApp->CallAfter([timer] { delete timer; });
    });
    timer->StartOnce(ms);
  }

  bool InModalLoop() const { return wxEventLoopBase::GetActive() != m_pMainLoop; }

  // A window with this title is on the screen (the X server's list).
  static bool Shown(const std::string& title, bool whole = false) {
    const char* helper = std::getenv("X11WINDOW");
    if (!helper) return false;
    std::string out;
    if (FILE* p = popen((std::string(helper) + " list").c_str(), "r")) {
      char buf[4096];
      while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
      pclose(p);
    }
    std::printf("windows: %s\n", out.c_str());
    if (!whole) return out.find(title) != std::string::npos;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
      if (line.size() > title.size() && line.compare(line.size() - title.size(), title.size(), title) == 0 &&
          line[line.size() - title.size() - 1] == ' ')
        return true;
    return false;
  }

  // The screen point of an item's part: the state icon, the icon or the
  // label, found by the tree's own hit test along the item's row.
  bool ItemPoint(PaneWindowWx& pane, PaneTree::Item item, int flag, wxPoint& screen) {
    wxRect r;
    if (!pane.ItemRect(item, r, true)) return false;
    wxTreeCtrl* tree = pane.Tree();
    for (int x = r.GetRight(); x >= 0; --x) {
      int flags = 0;
      wxTreeItemId id = tree->HitTest(wxPoint(x, r.y + r.height / 2), flags);
      if (id.IsOk() && (flags & flag)) {
        screen = tree->ClientToScreen(wxPoint(x - 3, r.y + r.height / 2));
        int check = 0;
        tree->HitTest(tree->ScreenToClient(screen), check);
        if (!(check & flag)) screen.x += 3;
        return true;
      }
    }
    return false;
  }

  void RunChecks() {
    m_pMainLoop = wxEventLoopBase::GetActive();
    Settle(4000);  // the splash window goes after 3.5 s
    CMainFrame* frame = Frame();
    Check(frame && frame->WorkspaceBar(), "the frame has its workspace bar");
    if (!frame || !frame->WorkspaceBar()) return Finish();
    WorkspaceBarWindow& bar = *frame->WorkspaceBar();
    ProjectWorkspaceWnd& model = bar.Bar();
    wxAuiPaneInfo& pane = frame->Manager().GetPane(&bar);
    Check(pane.IsOk() && pane.IsShown() && pane.IsDocked() && pane.dock_direction == wxAUI_DOCK_LEFT,
          "the bar is docked at the left edge");
    Check(pane.caption == "Project Workspace", "its caption is Project Workspace");
    const wxRect barRect = bar.GetScreenRect();
    const wxRect frameRect = frame->GetScreenRect();
    Check(barRect.x - frameRect.x < 40 && barRect.width >= 100 && barRect.width < 400,
          StrFormat("it stands at the left, %d pixels wide", barRect.width));
    wxAuiNotebook* book = bar.Notebook();
    Check(book->GetPageCount() == 3, "three tabs");
    bool iconsOnly = book->GetPageCount() == 3;
    for (size_t i = 0; i < book->GetPageCount(); ++i)
      iconsOnly = iconsOnly && book->GetPageText(i).empty() && book->GetPageBitmap(i).IsOk();
    Check(iconsOnly, "the tabs show icons only");
    Check(book->GetSelection() == 1 && model.ActiveTab() == 1,
          StrFormat("the Layers tab is the current page (%d, %d)", book->GetSelection(), model.ActiveTab()));
    Check(Shot("bar", barRect), "the bar is not blank");

    PaneWindowWx* layers = bar.PaneWindow(kLayersPaneId);
    CChildFrame* child = frame->ActiveChild();
    Check(child != nullptr, "a document window is open");
    if (!child || !layers) return Finish();
    COrvaneDoc& doc = child->Document();
    LayerView& lv = model.m_wndLayers;
    const std::vector<PaneTree::Item> items = lv.GetChildren(PaneTree::kRoot);
    Check(items.size() == m_astrFiles.size(), StrFormat("the Layers tree lists %zu layers", items.size()));
    if (items.empty()) return Finish();
    std::string order;
    bool sorted = true;
    for (size_t i = 0; i < items.size(); ++i) {
      order += lv.GetItemText(items[i]) + " ";
      if (i > 0) sorted = sorted && CompareNoCase(lv.GetItemText(items[i - 1]), lv.GetItemText(items[i])) <= 0;
      wxRect r;
      sorted = sorted && layers->ItemRect(items[i], r);
    }
    Check(sorted, "the items are shown in alphabetical order");
    std::printf("layers shown: %s\n", order.c_str());
    const PaneTree::Item first = items.front();
    const int layer = lv.LayerFromItem(first);

    // The check box: hides the layer, then shows it again.
    wxPoint box;
    Check(ItemPoint(*layers, first, wxTREE_HITTEST_ONITEMSTATEICON, box), "the first item's check box is shown");
    Click(box);
    Settle(800);
    std::printf("after the click: hidden %d, state %d\n", doc.m_anLayerHidden[static_cast<size_t>(layer)],
                lv.GetItemState(lv.GetChildren(PaneTree::kRoot).front()));
    Check(doc.m_anLayerHidden[static_cast<size_t>(layer)] == 1 && lv.GetItemState(lv.GetChildren(PaneTree::kRoot).front()) == kLayerStateEmpty,
          "a click on the check box hides the layer and empties the box");
    Check(Shot("unchecked", barRect), "the bar after the click is not blank");
    Click(box);
    Settle(800);
    Check(doc.m_anLayerHidden[static_cast<size_t>(layer)] == 0, "a second click shows it again");

    // The swatch: the colour dialog, where the fourth swatch (blue) is
    // clicked.
    wxPoint swatch;
    Check(ItemPoint(*layers, lv.GetChildren(PaneTree::kRoot).front(), wxTREE_HITTEST_ONITEMICON, swatch),
          "the first item's swatch is shown");
    bool dialogSeen = false;
    Later(1500, [this, &dialogSeen] {
      for (wxWindow* w : wxTopLevelWindows) {
        auto* dlg = dynamic_cast<wxDialog*>(w);
        if (!dlg || !dlg->IsShown() || dlg->GetTitle() != "Select Color...") continue;
        dialogSeen = true;
        Shot("colours", dlg->GetScreenRect());
        const wxSize c = dlg->GetClientSize();
        Click(dlg->ClientToScreen(wxPoint(c.x / 2, c.y * 11 / 37)));
        return;
      }
      Run("xdotool key Escape");
    });
    Click(swatch);
    Settle(3000);
    Check(dialogSeen, "the swatch opens the colour choice");
    Check(doc.m_aclrLayerDraw[static_cast<size_t>(layer)] == 0xFF0000, "the layer takes the colour clicked");

    // The context menu: its first line names the type, Down Return picks
    // "&ON", which hides the layer.
    wxPoint label;
    Check(ItemPoint(*layers, lv.GetChildren(PaneTree::kRoot).front(), wxTREE_HITTEST_ONITEMLABEL, label),
          "the first item's label is shown");
    const int hiddenBefore = doc.m_anLayerHidden[static_cast<size_t>(layer)];
    Later(1500, [this] {
      Shot("menu", wxRect(), 8);
      Run("xdotool key Down Return");
    });
    Click(label, 3);
    Settle(3000);
    Check(doc.m_anLayerHidden[static_cast<size_t>(layer)] == 1 - hiddenBefore,
          "a right click opens the context menu, and its ON item switches the layer");

    CheckTabClicks(*frame, bar);

    // The close button: refused with a message; the bar stays.
    const int caption = frame->Manager().GetArtProvider()->GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
    const int button = frame->Manager().GetArtProvider()->GetMetric(wxAUI_DOCKART_PANE_BUTTON_SIZE);
    const wxRect paneRect(frame->ClientToScreen(pane.rect.GetPosition()), pane.rect.GetSize());
    std::printf("pane at %d,%d %dx%d, bar at %d,%d %dx%d, caption %d, button %d\n", paneRect.x, paneRect.y,
                paneRect.width, paneRect.height, barRect.x, barRect.y, barRect.width, barRect.height, caption, button);
    bool messageSeen = false;
    Later(1500, [this, &messageSeen] {
      messageSeen = Shown("Vorplex", true);
      Shot("refusal");
      Run("xdotool key Return");
    });
    // The caption row stands above the pane's own rectangle.
    Click(wxPoint(paneRect.GetRight() - button / 2 - 2, paneRect.y - caption / 2 - 1));
    Settle(3000);
    Check(messageSeen, "the close button shows the refusal message");
    Check(frame->Manager().GetPane(&bar).IsShown() && bar.IsShownOnScreen(), "the bar stays");

    // Dragged by its caption: the bar floats.
    const wxPoint grip(paneRect.x + 20, paneRect.y - caption / 2 - 1);
    Run(StrFormat("xdotool mousemove --sync %d %d mousedown 1", grip.x, grip.y));
    for (int step = 1; step <= 10; ++step) {
      Run(StrFormat("xdotool mousemove --sync %d %d", grip.x + step * 45, grip.y + step * 30));
      Settle(60);
    }
    Run("xdotool mouseup 1");
    Settle(1500);
    Check(frame->Manager().GetPane(&bar).IsFloating(), "dragged by its caption, the bar floats");
    Check(Shot("floating"), "the screen with the floating bar is not blank");
    Finish();
  }

  // The screen point of a tab of the bar's notebook, found by the tab
  // row's own hit test.
  static bool TabPoint(wxAuiNotebook& book, size_t index, wxPoint& screen) {
    wxAuiTabCtrl* ctrl = nullptr;
    int idx = -1;
    if (index >= book.GetPageCount() || !book.FindTab(book.GetPage(index), &ctrl, &idx) || !ctrl) return false;
    const wxSize size = ctrl->GetClientSize();
    for (int x = 1; x < size.x; ++x) {
      wxWindow* hit = nullptr;
      if (ctrl->TabHitTest(x, size.y / 2, &hit) && hit == book.GetPage(index)) {
        screen = ctrl->ClientToScreen(wxPoint(x + 6, size.y / 2));
        return true;
      }
    }
    return false;
  }

  // With three documents open, a click on each tab shows that tab's pane;
  // the program keeps running and the active document stays the one it was.
  void CheckTabClicks(CMainFrame& frame, WorkspaceBarWindow& bar) {
    CChildFrame* board = frame.ActiveChild();
    frame.RunCommand(cmd::kFileNew);
    Settle(800);
    frame.RunCommand(cmd::kFileNew);
    Settle(800);
    const std::vector<CChildFrame*> children = frame.Children();
    Check(children.size() == 3, StrFormat("three documents are open (%zu)", children.size()));
    CChildFrame* active = frame.ActiveChild();
    const wxString title = frame.GetTitle();
    Check(active != nullptr && active != board, "the last new document is the active one");
    wxAuiNotebook* book = bar.Notebook();
    for (size_t tab : {size_t{2}, size_t{0}, size_t{1}}) {
      wxPoint point;
      Check(TabPoint(*book, tab, point), StrFormat("tab %zu is on the screen", tab));
      Click(point);
      Settle(800);
      Check(book->GetSelection() == static_cast<int>(tab) && bar.Bar().ActiveTab() == static_cast<int>(tab),
            StrFormat("a click on tab %zu shows its pane (%d)", tab, book->GetSelection()));
      Check(frame.ActiveChild() == active && frame.GetTitle() == title,
            StrFormat("the active document stays after the click on tab %zu (%s)", tab,
                      wx::FromWx(frame.GetTitle()).c_str()));
      Check(Shot(StrFormat("tab%zu", tab), bar.GetScreenRect()), "the bar after the tab click is not blank");
    }
  }

  void Finish() {
    if (CMainFrame* frame = Frame()) {
      for (CChildFrame* c : frame->Children()) c->Document().SetModifiedFlag(false);
      frame->Close(true);
    }
  }

  std::string m_strShots;
  std::vector<std::string> m_astrFiles;
  wxEventLoopBase* m_pMainLoop = nullptr;
};

}  // namespace

wxIMPLEMENT_APP(WorkspaceCheckApp);
