// A document window with a View menu, the view's keys and a status bar,
// showing one Gerber file; the frame side of the view's status bar is the
// wx status bar.  It prints "painted X Y W H DEN OX OY" (the client area on
// the screen and the view's scale and origin) each time the view has been
// painted whole after a change, and "status N TEXT" as the status bar
// holds a pane's text.  With --filmbox it opens the Film Box dialog
// instead and prints "dialog shown X Y W H" (its place on the screen).
//   zoom_gui FILE [--filmbox]
#include <wx/wx.h>

#include <cstdio>
#include <memory>

#include "app/viewwindow_wx.h"
#include "document/orvanedoc.h"
#include "tests/app/viewwindow/board_document.h"
#include "platform/ui/uihost.h"
#include "app/wx/wxhost.h"
#include "view/filmbox.h"
#include "view/orvaneview.h"

namespace {

using namespace vorplex;

class Frame : public wxFrame, public DocumentFrame {
 public:
  explicit Frame(const std::string& file) : wxFrame(nullptr, wxID_ANY, "zoom check") {
    CreateStatusBar(5);
    SetDocumentFrame(this);
    auto* view = new wxMenu;
    view->Append(WxIdOfCommand(ID_VIEW_ZOOM_IN), "Zoom &In");
    view->Append(WxIdOfCommand(ID_VIEW_ZOOM_OUT), "Zoom &Out");
    view->Append(WxIdOfCommand(ID_VIEW_ZOOM_ALL), "Zoom &All\tHome");
    view->Append(WxIdOfCommand(ID_VIEW_ZOOM_PREVIOUS), "Zoom &Previous\tV");
    view->Append(WxIdOfCommand(ID_VIEW_ORIGIN_CROSS), "O&rigin (Cross Hairs)");
    auto* bar = new wxMenuBar;
    bar->Append(view, "&View");
    SetMenuBar(bar);
    // The keyboard focus stays with the view, as in a document window.
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
      if (view_) view_->ExecuteCommand(CommandOfWxId(e.GetId()));
      if (window_) window_->SetFocus();
    });
    viewwindow::LoadBoard(doc_, file);
    window_ = new WxViewWindow(this);
    SetClientSize(800, 600);
    view_ = std::make_unique<COrvaneView>(&doc_, window_);
    window_->SetView(view_.get());
    view_->OnActivateView(true);
    // The view's keys (Home, V) as the accelerators hand them on.
    window_->onKey = [this](wxKeyEvent& e) {
      int key = e.GetKeyCode();
      if (key == WXK_HOME) key = kKeyHome;
      for (int i = 0; i < kViewCommandKeyCount; ++i) {
        const ViewCommandKey& k = kViewCommandKeys[i];
        if (k.key == key && k.ctrl == e.ControlDown() && k.alt == e.AltDown()) {
          view_->ExecuteCommand(k.id);
          return;
        }
      }
      e.Skip();
    };
    window_->SetFocus();
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Report(); });
    timer_.Start(200);
  }
  ~Frame() override {
    timer_.Stop();
    SetDocumentFrame(nullptr);
    view_.reset();
  }

  // DocumentFrame.
  void ResetWorkspace() override {}
  void ShowLayersTab() override {}
  void RefreshLayerTree() override {}
  void SetStatusPaneText(int nPane, const std::string& text) override {
    if (nPane < 0 || nPane >= GetStatusBar()->GetFieldsCount()) return;
    GetStatusBar()->SetStatusText(wxString::FromUTF8(text.c_str()), nPane);
    GetStatusBar()->Update();
  }

 private:
  void Report() {
    const wxSize s = window_->wxWindow::GetClientSize();
    if (view_->HasStaleArea()) return;
    const std::string state = std::to_string(s.x) + "," + std::to_string(s.y) + "," +
                              std::to_string(view_->m_nScaleDen) + "," + std::to_string(view_->m_ptOrigin.x) + "," +
                              std::to_string(view_->m_ptOrigin.y) + "," + std::to_string(view_->m_bOriginCross) +
                              "," + std::to_string(view_->GetViewStack().size());
    if (state == reported_) return;
    // One more round, so that the screen has shown the last paint.
    if (state != seen_) {
      seen_ = state;
      return;
    }
    reported_ = state;
    for (int pane = 2; pane <= 3; ++pane)
      std::printf("status %d %s\n", pane, GetStatusBar()->GetStatusText(pane).utf8_str().data());
    const wxPoint p = window_->wxWindow::ClientToScreen(wxPoint(0, 0));
    std::printf("painted %d %d %d %d %d %d %d\n", p.x, p.y, s.x, s.y, view_->m_nScaleDen, view_->m_ptOrigin.x,
                view_->m_ptOrigin.y);
    std::fflush(stdout);
  }

  COrvaneDoc doc_;
  WxViewWindow* window_ = nullptr;
  std::unique_ptr<COrvaneView> view_;
  wxTimer timer_;
  std::string reported_, seen_;
};

class App : public wxApp {
 public:
  bool OnInit() override {
    if (argc < 2) return false;
    if (argc > 2 && argv[2] == "--filmbox") {
      wxHost_ = std::make_unique<wx::WxHost>();
      ui::SetHost(wxHost_.get());
      // The dialog alone on the screen: a window manager keeps a modeless
      // window opened without a click under any other window.
      CallAfter([this] {
        auto* w = box_.CreateModeless(nullptr) ? dynamic_cast<wx::WxDialogWindow*>(box_.Window()) : nullptr;
        if (!w) {
          std::printf("dialog failed\n");
          std::fflush(stdout);
          return;
        }
        SetTopWindow(w->Native());
        CallAfter([w] {
          const wxRect r = w->Native()->GetScreenRect();
          std::printf("dialog shown %d %d %d %d\n", r.x, r.y, r.width, r.height);
          std::fflush(stdout);
        });
      });
      return true;
    }
    ui::SetHost(&host_);  // every question answered by its default
    auto* f = new Frame(std::string(argv[1].utf8_str()));
    f->Show(true);
    SetTopWindow(f);
    return true;
  }
  int OnExit() override {
    if (box_.HasWindow()) box_.DestroyWindow();
    ui::SetHost(nullptr);
    return wxApp::OnExit();
  }

 private:
  ui::HeadlessHost host_;
  std::unique_ptr<wx::WxHost> wxHost_;
  CBoundBox box_;
};

}  // namespace

wxIMPLEMENT_APP(App);
