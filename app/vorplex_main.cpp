// The program's entry: the wxWidgets application with its main window.
#include <wx/wx.h>

#include <memory>

#include "app/tabledialogs/tabledialogs.h"
#include "platform/wx/wxhost.h"
#include "resources/resource.h"

namespace {

class MainFrame : public wxFrame {
 public:
  MainFrame() : wxFrame(nullptr, wxID_ANY, "Vorplex", wxDefaultPosition, wxSize(1024, 768)) {
    auto* fileMenu = new wxMenu;
    fileMenu->Append(wxID_EXIT, "E&xit\tCtrl+Q");
    auto* bar = new wxMenuBar;
    bar->Append(fileMenu, "&File");
    SetMenuBar(bar);
    CreateStatusBar();
    SetStatusText("Ready");
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { Close(true); }, wxID_EXIT);
  }
};

class VorplexApp : public wxApp {
 public:
  bool OnInit() override {
    // Message boxes, file dialogs and the program's dialogs go through the
    // wx host from here on.
    host_ = std::make_unique<vorplex::wx::WxHost>();
    vorplex::ui::SetHost(host_.get());
    vorplex::res::InstallResources();
    vorplex::InstallTableDialogs();
    auto* frame = new MainFrame;
    frame->Show(true);
    SetTopWindow(frame);
    return true;
  }
  int OnExit() override {
    vorplex::ui::SetHost(nullptr);
    host_.reset();
    return wxApp::OnExit();
  }

 private:
  std::unique_ptr<vorplex::wx::WxHost> host_;
};

}  // namespace

wxIMPLEMENT_APP(VorplexApp);
