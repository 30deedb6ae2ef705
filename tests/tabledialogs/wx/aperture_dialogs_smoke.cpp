// The aperture dialogs through the wx host under a virtual display with a
// window manager: Special... pressed in the Apertures dialog opens the
// special aperture definition, whose OK makes the row a special Custom
// aperture; the Import Aperture File dialog lists the templates; the
// Aperture Wizard shows its File menu button, pops the menu up, takes a
// selection from an edit after it lost the focus and saves through the
// menu's Save item.  Each dialog is photographed (ImageMagick import of
// the root window).  Prints one line per failed check and exits non-zero
// when any failed.
//   aperture_dialogs_smoke SHOT-FOLDER
#include <wx/wx.h>

#include <wx/modalhook.h>

#include <cstdio>
#include <memory>
#include <string>

#include "tabledialogs/aperturefiles.h"
#include "tabledialogs/apertures.h"
#include "tabledialogs/aptwiz.h"
#include "document/orvanedoc.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "app/wx/wxhost.h"
#include "resources/resource.h"
#include "tests/tabledialogs/wx/smoke_checks.h"

namespace {

namespace ui = vorplex::ui;
namespace res = vorplex::res;
using vorplex::wx::WxDialogWindow;

using smoke::Check;
using smoke::CheckText;

// Remembers the modal dialog being shown.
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

void Press(wxWindow* dialog, int id) {
  wxWindow* control = dialog ? dialog->FindWindow(id) : nullptr;
  if (!control) {
    Check(false, "no control " + std::to_string(id) + " to press");
    return;
  }
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(control);
  control->GetEventHandler()->ProcessEvent(click);
}

std::string LabelOf(wxWindow* dialog, int id) {
  wxWindow* control = dialog ? dialog->FindWindow(id) : nullptr;
  if (auto* text = dynamic_cast<wxTextCtrl*>(control)) return vorplex::wx::FromWx(text->GetValue());
  return control ? vorplex::wx::FromWx(control->GetLabel()) : std::string();
}

class SmokeApp : public wxApp {
 public:
  bool OnInit() override {
    if (argc < 2) {
      std::fprintf(stderr, "usage: aperture_dialogs_smoke SHOT-FOLDER\n");
      return false;
    }
    shots_ = argv[1].ToStdString();
    modalHook_.Register();
    host_ = std::make_unique<vorplex::wx::WxHost>();
    ui::SetHost(host_.get());
    res::InstallResources();
    frame_ = new wxFrame(nullptr, wxID_ANY, "Vorplex", wxPoint(0, 0), wxSize(900, 700));
    frame_->SetBackgroundColour(wxColour(64, 64, 64));
    frame_->Show();
    SetTopWindow(frame_);
    CallAfter([this] {
      RunAll();
      frame_->Destroy();
    });
    return true;
  }
  int OnRun() override {
    wxApp::OnRun();
    return smoke::g_failures == 0 ? 0 : 1;
  }
  int OnExit() override {
    modalHook_.Unregister();
    ui::SetHost(nullptr);
    host_.reset();
    return wxApp::OnExit();
  }

 private:
  void Settle() {
    for (int i = 0; i < 25; ++i) {
      Yield(true);
      wxMilliSleep(20);
    }
  }
  void Shot(const std::string& name) {
    std::string path = shots_ + "/" + name;
    const char* args[] = {"import", "-window", "root", path.c_str(), nullptr};
    long status = wxExecute(const_cast<char**>(args), wxEXEC_SYNC | wxEXEC_NOEVENTS);
    Check(status == 0, "screenshot " + path);
  }

  void RunAll() {
    const std::string folder = shots_ + "/";
    vorplex::SetAppProfilePath(folder + "smoke.ini");
    vorplex::WriteProfileString("PrefGeneral", "Path", folder);
    vorplex::WriteProfileInt("PrefGeneral", "Apt", 0);
    vorplex::COrvaneDoc doc;
    doc.OnNewDocument();
    vorplex::SetActiveOrvaneDoc(&doc);
    Special(doc);
    OpenApt();
    Wizard(folder);
    vorplex::SetActiveOrvaneDoc(nullptr);
  }

  void Special(vorplex::COrvaneDoc& doc) {
    doc.SetAperture(0, "Rect", 600, 300, "");
    vorplex::CApertures dlg;
    dlg.SetApertureRow(vorplex::ApertureRow{"Rect", "", 600, 300, 0});
    Check(dlg.CreateModeless(nullptr), "apertures open");
    auto* w = dynamic_cast<WxDialogWindow*>(dlg.Window());
    if (!w) return;
    Check(w->IsEnabled(res::IDC_APT_SPECIAL[0]), "Special... of a Rect row enabled");
    Check(!w->IsEnabled(res::IDC_APT_SPECIAL[1]), "Special... of a Round row disabled");
    // A modeless window opened without a user's click stays under the
    // frame with a window manager: brought up as a click would.
    w->Native()->Raise();
    Settle();
    bool seen = false;
    CallAfter([&] {
      wxDialog* special = modalHook_.current;
      seen = special != nullptr;
      if (!special) return;
      CheckText(vorplex::wx::FromWx(special->GetTitle()), "Special Aperture Definition...", "special caption");
      CheckText(LabelOf(special, res::IDC_SPECIAL_HEADING), "DCode 10  Rect  0.0600:0.0300", "special heading");
      special->Raise();
      Settle();
      Shot("special.png");
      if (auto* rotation = dynamic_cast<wxTextCtrl*>(special->FindWindow(res::IDC_SPECIAL_ROTATION)))
        rotation->SetValue("45");
      Press(special, ui::IDOK);
    });
    Press(w->Native(), res::IDC_APT_SPECIAL[0]);
    Check(seen, "special dialog shown");
    CheckText(w->GetText(res::IDC_APT_NAME[0]), "CM_RE_45_0_0_600_300", "row's special name");
    CheckText(w->GetText(res::IDC_APT_SHAPE[0]), "Custom", "row's shape");
    Settle();
    Shot("apertures.png");
    dlg.DestroyWindow();
  }

  void OpenApt() {
    vorplex::COpenApt dlg;
    bool seen = false;
    CallAfter([&] {
      auto* w = dynamic_cast<WxDialogWindow*>(dlg.Window());
      seen = w != nullptr;
      if (!w) return;
      Check(w->GetCount(res::IDC_OPENAPT_TEMPLATE) == 2, "the two built-in templates listed");
      Settle();
      Shot("openapt.png");
      Press(w->Native(), ui::IDCANCEL);
    });
    Check(dlg.DoModal() == ui::IDCANCEL, "import dialog cancelled");
    Check(seen, "import dialog shown");
  }

  void Wizard(const std::string& folder) {
    vorplex::CAptWiz dlg;
    bool seen = false;
    CallAfter([&] {
      auto* w = dynamic_cast<WxDialogWindow*>(dlg.Window());
      seen = w != nullptr;
      if (!w) return;
      wxButton* file = nullptr;
      for (wxWindow* child : w->Native()->GetChildren()) {
        auto* b = dynamic_cast<wxButton*>(child);
        if (b && b->GetLabel() == "&File") file = b;
      }
      Check(file != nullptr, "wizard has its File menu button");
      // The controls sit below the menu's button.
      if (file) {
        Check(w->GetControlRect(res::IDC_APTWIZ_NAME).top >= file->GetRect().GetBottom(),
              "controls below the File button");
      }
      Settle();
      Shot("aptwiz.png");
      // The menu pops up; a photograph, then Escape closes it.
      if (file) {
        wxTimer* timer = new wxTimer();
        timer->Bind(wxEVT_TIMER, [this, timer](wxTimerEvent&) {
          Shot("aptwiz_menu.png");
          const char* esc[] = {"xdotool", "key", "Escape", nullptr};
          wxExecute(const_cast<char**>(esc), wxEXEC_SYNC | wxEXEC_NOEVENTS);
          timer->Stop();
        });
        timer->StartOnce(600);
        wxCommandEvent click(wxEVT_BUTTON, file->GetId());
        click.SetEventObject(file);
        file->GetEventHandler()->ProcessEvent(click);
        delete timer;
      }
      // A selection made in a row's edit is read after the edit lost the
      // focus.
      auto* edit = dynamic_cast<wxTextCtrl*>(w->Control(res::IDC_APTWIZ_EDIT[0]));
      if (edit) {
        edit->SetFocus();
        edit->SetValue("D10 ROUND 0.0200");
        edit->SetSelection(10, 16);
        Settle();
        w->Control(res::IDC_APTWIZ_SCALE)->SetFocus();
        Settle();
        int start = 0, end = 0;
        w->GetSel(res::IDC_APTWIZ_EDIT[0], start, end);
        Check(start == 10 && end == 16, "selection kept after the focus left: " + std::to_string(start) + "," +
                                            std::to_string(end));
        Press(w->Native(), res::IDC_APTWIZ_TAG[8]);  // <X>
        CheckText(w->GetText(res::IDC_APTWIZ_EDIT[0]), "D10 ROUND <X>", "tag replaced the selection");
      }
      // Save through the menu item.
      w->SetText(res::IDC_APTWIZ_NAME, "smoke");
      w->SetText(res::IDC_APTWIZ_EXTENSION, "apt");
      wxCommandEvent save(wxEVT_MENU, res::IDC_APTWIZ_SAVE);
      w->Native()->GetEventHandler()->ProcessEvent(save);
      Check(vorplex::FileExists(folder + "APTWIZ/smoke.awr"), "menu Save wrote the template");
      Press(w->Native(), ui::IDCANCEL);
    });
    Check(dlg.DoModal() == ui::IDCANCEL, "wizard closed");
    Check(seen, "wizard shown");
  }

  std::string shots_;
  ModalHook modalHook_;
  std::unique_ptr<vorplex::wx::WxHost> host_;
  wxFrame* frame_ = nullptr;
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(SmokeApp);

int main(int argc, char** argv) { return wxEntry(argc, argv); }
