// Opens the Text Options dialog through the wx host: its controls show the
// profile's values, "&Select..." with TrueType chosen opens the font
// picker over the provider's faces, the face picked there is shown, and
// Cancel leaves the profile as it was.  Each step is photographed.  Prints
// one line per failed check and exits non-zero when any failed.
//   textoptions_smoke SHOT-FOLDER
#include <wx/wx.h>

#include <wx/choicdlg.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cadexchange/textoptions.h"
#include "cadexchange/ttfglyphs.h"
#include "platform/profile.h"
#include "app/wx/wxhost.h"
#include "resources/resource.h"
#include "tests/app/wxsmoke/shots.h"

namespace {

namespace ui = vorplex::ui;
namespace res = vorplex::res;
using vorplex::wx::WxDialogWindow;
using wxsmoke::Check;
using wxsmoke::Click;

class SmokeApp : public wxsmoke::App {
 protected:
  void Prepare() override {
    vorplex::WriteProfileString("DXFIn", "TextStyle", "DejaVu Sans");
    vorplex::WriteProfileInt("DXFIn", "Shx", 1);
    timer_.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnPickerTimer(); });
  }
  void Run() override { RunDialog(); }

 private:
  void RunDialog() {
    vorplex::CDxfText dlg;
    CallAfter([&] {
      auto* w = dynamic_cast<WxDialogWindow*>(dlg.Window());
      if (!w) {
        Check(false, "text options window");
        return;
      }
      Check(w->Native()->IsModal(), "text options is modal");
      Check(w->GetCaption() == "Text Options...", "caption");
      for (const ui::DialogItem& item : w->Template().items) {
        if (item.id != -1) Check(w->Control(item.id) && w->Control(item.id)->IsShown(), "control shown");
      }
      Check(w->GetText(res::IDC_DXFTEXT_STYLE) == "DejaVu Sans", "style from the profile");
      Check(w->GetText(res::IDC_DXFTEXT_QUALITY) == "5000", "quality default");
      Check(w->GetCheck(res::IDC_DXFTEXT_TRUETYPE) == 1, "TrueType chosen");
      Shot("textoptions.png", w->Native());
      pickerSeen_ = false;
      attempts_ = 0;
      timer_.StartOnce(50);
      Click(*w, res::IDC_DXFTEXT_SELECT);  // the picker runs until the timer answers it
      Check(pickerSeen_, "the font picker opened");
      Check(w->GetText(res::IDC_DXFTEXT_STYLE) == "Liberation Sans", "picked face shown");
      Shot("chosen.png", w->Native());
      Click(*w, ui::IDCANCEL);
    });
    Check(dlg.DoModal() == ui::IDCANCEL, "text options cancelled");
    Check(vorplex::GetProfileString("DXFIn", "TextStyle", "") == "DejaVu Sans", "cancel writes nothing");
  }

  void OnPickerTimer() {
    auto* picker = dynamic_cast<wxSingleChoiceDialog*>(modalHook_.current);
    if (!picker || !picker->IsShown()) {
      if (++attempts_ < 150) timer_.StartOnce(30);
      return;
    }
    pickerSeen_ = true;
    const std::vector<std::string> faces = vorplex::GetGlyphProvider().FaceNames();
    const auto current = std::find(faces.begin(), faces.end(), "DejaVu Sans");
    Check(current != faces.end() && picker->GetSelection() == current - faces.begin(),
          "picker starts at the current face");
    Shot("picker.png", picker);
    if (!picker->IsShown()) return;
    const auto it = std::find(faces.begin(), faces.end(), "Liberation Sans");
    Check(it != faces.end(), "Liberation Sans offered");
    if (it != faces.end()) picker->SetSelection(static_cast<int>(it - faces.begin()));
    // OK as its button sends it.
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(picker);
    picker->GetEventHandler()->ProcessEvent(ok);
    Check(picker->GetStringSelection() == "Liberation Sans", "the picker lists the provider's faces");
  }

  wxTimer timer_;
  int attempts_ = 0;
  bool pickerSeen_ = false;
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(SmokeApp);

int main(int argc, char** argv) { return wxEntry(argc, argv); }
