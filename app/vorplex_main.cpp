// The program's entry: the wxWidgets application with its main window.
#include <wx/wx.h>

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
    auto* frame = new MainFrame;
    frame->Show(true);
    SetTopWindow(frame);
    return true;
  }
};

}  // namespace

wxIMPLEMENT_APP(VorplexApp);
