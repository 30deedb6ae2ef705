// A frame whose client is the view's wx window showing one Gerber file,
// as a document window shows it.  It prints "painted X Y W H" (the client
// area on the screen) each time the window has been painted whole after
// a change of size, so that a script can take a screenshot.
//   viewwindow_gui FILE
#include <wx/wx.h>

#include <cstdio>
#include <memory>

#include "app/viewwindow_wx.h"
#include "document/orvanedoc.h"
#include "tests/app/viewwindow/board_document.h"
#include "platform/ui/uihost.h"
#include "view/orvaneview.h"

namespace {

using namespace vorplex;

class Frame : public wxFrame {
 public:
  explicit Frame(const std::string& file) : wxFrame(nullptr, wxID_ANY, "view window check") {
    viewwindow::LoadBoard(doc_, file);
    window_ = new WxViewWindow(this);
    SetClientSize(800, 600);
    view_ = std::make_unique<COrvaneView>(&doc_, window_);
    window_->SetView(view_.get());
    view_->OnActivateView(true);
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Report(); });
    timer_.Start(200);
  }
  ~Frame() override {
    timer_.Stop();
    view_.reset();
  }

 private:
  void Report() {
    const wxSize s = window_->wxWindow::GetClientSize();
    if (view_->HasStaleArea() || s == reported_) return;
    // One more round, so that the screen has shown the last paint.
    if (s != seen_) {
      seen_ = s;
      return;
    }
    reported_ = s;
    const wxPoint p = window_->wxWindow::ClientToScreen(wxPoint(0, 0));
    std::printf("painted %d %d %d %d\n", p.x, p.y, s.x, s.y);
    std::fflush(stdout);
  }

  COrvaneDoc doc_;
  WxViewWindow* window_ = nullptr;
  std::unique_ptr<COrvaneView> view_;
  wxTimer timer_;
  wxSize reported_, seen_;
};

class App : public wxApp {
 public:
  bool OnInit() override {
    if (argc < 2) return false;
    ui::SetHost(&host_);  // every question answered by its default
    auto* f = new Frame(std::string(argv[1].utf8_str()));
    f->Show(true);
    SetTopWindow(f);
    return true;
  }
  int OnExit() override {
    ui::SetHost(nullptr);
    return wxApp::OnExit();
  }

 private:
  ui::HeadlessHost host_;
};

}  // namespace

wxIMPLEMENT_APP(App);
