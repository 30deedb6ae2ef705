// The frame of the toolkit smoke programs: the wx host and the resources
// installed, a main window shown, the checks run once the event loop runs;
// each failed check prints one line and the program exits non-zero when
// any failed.
//
//   int main(int argc, char** argv) {
//     return wxsmoke::RunSmokeProgram(argc, argv, [](const std::vector<std::string>& args) { ... });
//   }
#pragma once

#include <wx/wx.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/uihost.h"
#include "app/wx/wxhost.h"
#include "resources/resource.h"

namespace wxsmoke {

inline int g_failures = 0;

inline void Check(bool ok, const std::string& what) {
  if (ok) return;
  ++g_failures;
  std::fprintf(stderr, "FAILED: %s\n", what.c_str());
}

inline void CheckText(const std::string& got, const std::string& want, const std::string& what) {
  Check(got == want, what + ": got \"" + got + "\", want \"" + want + "\"");
}

// The checks get the program's arguments after its name.
using SmokeChecks = std::function<void(const std::vector<std::string>& args)>;

class SmokeApp : public wxApp {
 public:
  explicit SmokeApp(SmokeChecks checks) : checks_(std::move(checks)) {}
  bool OnInit() override {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(argv[i].ToStdString());
    host_ = std::make_unique<vorplex::wx::WxHost>();
    vorplex::ui::SetHost(host_.get());
    vorplex::res::InstallResources();
    frame_ = new wxFrame(nullptr, wxID_ANY, "Vorplex", wxPoint(0, 0), wxSize(900, 700));
    frame_->Show();
    SetTopWindow(frame_);
    CallAfter([this, args] {
      checks_(args);
      frame_->Destroy();
    });
    return true;
  }
  int OnRun() override {
    wxApp::OnRun();
    return g_failures == 0 ? 0 : 1;
  }
  int OnExit() override {
    vorplex::ui::SetHost(nullptr);
    host_.reset();
    return wxApp::OnExit();
  }

 private:
  SmokeChecks checks_;
  std::unique_ptr<vorplex::wx::WxHost> host_;
  wxFrame* frame_ = nullptr;
};

inline int RunSmokeProgram(int argc, char** argv, SmokeChecks checks) {
  wxApp::SetInstance(new SmokeApp(std::move(checks)));
  return wxEntry(argc, argv);
}

}  // namespace wxsmoke
