// What the toolkit smoke programs share: failed checks counted and
// printed, the modal dialog open at the moment, event pumping, screenshots
// that wait until a window shows over the frame, and button clicks.
#pragma once

#include <wx/wx.h>

#include <wx/image.h>
#include <wx/modalhook.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>

#include "platform/profile.h"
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

// The modal dialog shown last and not yet closed (the toolkit's own
// pickers included).
class ModalHook : public wxModalDialogHook {
 public:
  int Enter(wxDialog* dialog) override {
    current = dialog;
    return wxID_NONE;
  }
  void Exit(wxDialog* dialog) override {
    if (current == dialog) current = nullptr;
  }
  wxDialog* current = nullptr;
};

// Lets the toolkit and the window manager catch up.
inline void Settle() {
  for (int i = 0; i < 25; ++i) {
    if (wxTheApp) wxTheApp->Yield(true);
    wxMilliSleep(20);
  }
}

// Photographs the screen into `path` until `w` shows on top of the frame
// (the middle of its client area is not the frame's colour `frame`), for a
// few seconds at most while the window manager maps it; the picture stays
// in `image`.
inline void Shot(const std::string& path, wxWindow* w, const wxColour& frame, wxImage& image) {
  const std::string name = path.substr(path.find_last_of('/') + 1);
  std::string fault;
  for (int attempt = 0; attempt < 10; ++attempt) {
    Settle();
    const char* args[] = {"import", "-window", "root", path.c_str(), nullptr};
    if (wxExecute(const_cast<char**>(args), wxEXEC_SYNC | wxEXEC_NOEVENTS) != 0) {
      fault = "screenshot " + path;
      continue;
    }
    if (!image.LoadFile(path, wxBITMAP_TYPE_PNG)) {
      fault = "screenshot readable " + path;
      continue;
    }
    const wxSize size = w->GetClientSize();
    const wxPoint p = w->ClientToScreen(wxPoint(size.x / 2, size.y / 2));
    if (p.x < 0 || p.y < 0 || p.x >= image.GetWidth() || p.y >= image.GetHeight()) {
      fault = name + ": window on the screen";
      continue;
    }
    if (wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y)) == frame) {
      fault = name + ": window shown over the frame";
      continue;
    }
    return;
  }
  Check(false, fault);
}

// Presses the button `id` of a dialog window as a click does.
inline void Click(vorplex::wx::WxDialogWindow& w, int id) {
  wxWindow* control = w.Control(id);
  if (!control) {
    Check(false, "no control " + std::to_string(id) + " to click");
    return;
  }
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(control);
  control->GetEventHandler()->ProcessEvent(click);
}

// Every control of the dialog's resource description is there at its
// place, shown unless named in `hidden`, with its text: the template's, or
// the one the dialog gives it (`texts`).  List boxes and progress bars
// carry no text.
inline void CheckTemplateControls(vorplex::wx::WxDialogWindow& w, const std::string& name,
                                  const std::map<int, std::string>& texts, const std::set<int>& hidden = {}) {
  namespace ui = vorplex::ui;
  for (const ui::DialogItem& item : w.Template().items) {
    if (item.id == -1) continue;
    const std::string control = name + " control " + std::to_string(item.id);
    if (!w.HasControl(item.id)) {
      Check(false, control + " missing");
      continue;
    }
    const vorplex::CRect want = w.MapDialogRect(vorplex::CRect(item.x, item.y, item.x + item.cx, item.y + item.cy));
    const vorplex::CRect got = w.GetControlRect(item.id);
    Check(got.left == want.left && got.top == want.top, control + " place");
    Check(w.IsVisible(item.id) == (hidden.count(item.id) == 0), control + " shown");
    if (item.kind == ui::ControlKind::kListBox || item.kind == ui::ControlKind::kProgress) continue;
    auto it = texts.find(item.id);
    const std::string expected = it != texts.end() ? it->second : item.text;
    Check(w.GetText(item.id) == expected, control + " text '" + w.GetText(item.id) + "' != '" + expected + "'");
  }
}

// The frame of a smoke program, in kFrameColour, with the wx host and the
// resources installed and a fresh profile in the shot folder (the first
// argument).  Run() does the program's work once the frame shows; the
// exit code tells whether every check held.
class App : public wxApp {
 public:
  static inline const wxColour kFrameColour{64, 64, 64};

  bool OnInit() override {
    if (argc < 2) {
      std::fprintf(stderr, "usage: %s SHOT-FOLDER\n", argv[0].ToStdString().c_str());
      return false;
    }
    shots_ = argv[1].ToStdString();
    wxInitAllImageHandlers();
    const std::string ini = shots_ + "/smoke.ini";
    std::remove(ini.c_str());
    vorplex::SetAppProfilePath(ini);
    vorplex::WriteProfileString("PrefGeneral", "Path", shots_ + "/");
    modalHook_.Register();
    host_ = std::make_unique<vorplex::wx::WxHost>();
    vorplex::ui::SetHost(host_.get());
    vorplex::res::InstallResources();
    Prepare();
    frame_ = new wxFrame(nullptr, wxID_ANY, "Vorplex", wxPoint(0, 0), wxSize(1000, 800));
    frame_->SetBackgroundColour(kFrameColour);
    frame_->Show();
    SetTopWindow(frame_);
    CallAfter([this] {
      Settle();  // the frame is mapped and placed before dialogs open over it
      Run();
      frame_->Destroy();
    });
    return true;
  }
  int OnRun() override {
    wxApp::OnRun();
    return g_failures == 0 ? 0 : 1;
  }
  int OnExit() override {
    modalHook_.Unregister();
    vorplex::ui::SetHost(nullptr);
    host_.reset();
    return wxApp::OnExit();
  }

 protected:
  // Before the frame is made: profile values and timers of the program.
  virtual void Prepare() {}
  virtual void Run() = 0;
  // A screenshot named `name` in the shot folder, taken once `w` shows.
  void Shot(const std::string& name, wxWindow* w, wxImage& image) {
    wxsmoke::Shot(shots_ + "/" + name, w, kFrameColour, image);
  }
  void Shot(const std::string& name, wxWindow* w) {
    wxImage image;
    Shot(name, w, image);
  }

  // Runs `dlg` modally; once it shows, checks its controls against its
  // template (`texts` for the ones the dialog fills, `hidden` for those it
  // hides), runs `more`, photographs it as NAME.png and cancels it.
  void Open(vorplex::ui::CDialog& dlg, const std::string& name, const std::map<int, std::string>& texts,
            const std::set<int>& hidden = {}, std::function<void(vorplex::wx::WxDialogWindow&)> more = nullptr) {
    CallAfter([&, name, texts, hidden, more] {
      auto* w = dynamic_cast<vorplex::wx::WxDialogWindow*>(dlg.Window());
      if (!w) {
        Check(false, name + ": window");
        return;
      }
      CheckTemplateControls(*w, name, texts, hidden);
      if (more) more(*w);
      Shot(name + ".png", w->Native());
      Click(*w, vorplex::ui::IDCANCEL);
    });
    Check(dlg.DoModal() == vorplex::ui::IDCANCEL, name + " cancelled");
  }

  std::string shots_;
  ModalHook modalHook_;

 private:
  std::unique_ptr<vorplex::wx::WxHost> host_;
  wxFrame* frame_ = nullptr;
};

}  // namespace wxsmoke
