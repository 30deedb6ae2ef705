// Opens the shared dialogs through the wx host under a virtual display:
// every control of each resource description must exist with its text and
// place, the dialog is photographed (ImageMagick import of the root window)
// and then closed the way a user would.  Prints one line per failed check
// and exits non-zero when any failed.
//   dialog_smoke SHOT-FOLDER
#include <wx/wx.h>

#include <wx/filename.h>
#include <wx/image.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "app/dialogs/colorselect.h"
#include "app/dialogs/editboxask.h"
#include "app/dialogs/progressdlg.h"
#include "platform/wx/wxhost.h"
#include "resources/resource.h"

namespace {

using vorplex::COLORREF;
using vorplex::CPoint;
using vorplex::CRect;
using vorplex::GetBValue;
using vorplex::GetGValue;
using vorplex::GetRValue;
using vorplex::wx::WxDialogWindow;
namespace ui = vorplex::ui;
namespace res = vorplex::res;

class SmokeApp : public wxApp {
 public:
  bool OnInit() override {
    if (argc < 2) {
      std::fprintf(stderr, "usage: dialog_smoke SHOT-FOLDER\n");
      return false;
    }
    shots_ = argv[1].ToStdString();
    wxInitAllImageHandlers();
    host_ = std::make_unique<vorplex::wx::WxHost>();
    ui::SetHost(host_.get());
    res::InstallResources();
    frame_ = new wxFrame(nullptr, wxID_ANY, "Vorplex", wxPoint(0, 0), wxSize(900, 700));
    frame_->SetBackgroundColour(wxColour(64, 64, 64));
    frame_->Show();
    SetTopWindow(frame_);
    CallAfter([this] { RunAll(); });
    return true;
  }

  int OnRun() override {
    wxApp::OnRun();
    return failures_ == 0 ? 0 : 1;
  }

  int OnExit() override {
    ui::SetHost(nullptr);
    host_.reset();
    return wxApp::OnExit();
  }

 private:
  void Check(bool ok, const std::string& what) {
    if (ok) return;
    ++failures_;
    std::fprintf(stderr, "FAILED: %s\n", what.c_str());
  }

  // Lets the windows map and paint.
  void Settle() {
    for (int i = 0; i < 25; ++i) {
      Yield(true);
      wxMilliSleep(20);
    }
  }

  std::string Shot(const std::string& name) {
    std::string path = shots_ + "/" + name;
    const char* args[] = {"import", "-window", "root", path.c_str(), nullptr};
    long status = wxExecute(const_cast<char**>(args), wxEXEC_SYNC | wxEXEC_NOEVENTS);
    Check(status == 0, "screenshot " + path);
    return path;
  }

  // Every control of the template exists where the template puts it, with
  // its text (or the text the dialog gave it, from `texts`).
  void CheckControls(WxDialogWindow& w, const std::map<int, std::string>& texts) {
    const ui::DialogTemplate& t = w.Template();
    std::string where = "dialog " + std::to_string(t.id);
    for (const ui::DialogItem& item : t.items) {
      std::string control = where + " control " + std::to_string(item.id);
      if (item.id == -1) continue;
      if (!w.HasControl(item.id)) {
        Check(false, control + " missing");
        continue;
      }
      CRect want = w.MapDialogRect(CRect(item.x, item.y, item.x + item.cx, item.y + item.cy));
      CRect got = w.GetControlRect(item.id);
      Check(got.left == want.left && got.top == want.top, control + " place");
      if (item.kind == ui::ControlKind::kFrame) {
        Check(w.Control(item.id) == nullptr, control + " is a painted rectangle");
        continue;
      }
      wxWindow* native = w.Control(item.id);
      Check(native != nullptr && native->IsShown(), control + " shown");
      if (native) Check(native->GetId() == item.id, control + " toolkit id");
      auto it = texts.find(item.id);
      std::string expected = it != texts.end() ? it->second : item.text;
      Check(w.GetText(item.id) == expected, control + " text '" + w.GetText(item.id) + "' != '" + expected + "'");
    }
  }

  // The colour of the screenshot at the client point `p` of `w`.
  wxColour ShotPixel(const std::string& path, wxWindow* w, const CPoint& p) {
    wxImage image;
    if (!image.LoadFile(path, wxBITMAP_TYPE_PNG)) return wxColour();
    wxPoint screen = w->ClientToScreen(wxPoint(p.x, p.y));
    if (screen.x < 0 || screen.y < 0 || screen.x >= image.GetWidth() || screen.y >= image.GetHeight())
      return wxColour();
    return wxColour(image.GetRed(screen.x, screen.y), image.GetGreen(screen.x, screen.y),
                    image.GetBlue(screen.x, screen.y));
  }

  void Click(WxDialogWindow& w, int id) {
    wxWindow* control = w.Control(id);
    if (!control) {
      Check(false, "no control " + std::to_string(id) + " to click");
      return;
    }
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(click);
  }

  void Progress() {
    vorplex::CProgressDlg progress;
    progress.m_nTotal = 4;
    progress.m_strMessage = "Reading top.gbr";
    Check(progress.Create(nullptr), "progress window made");
    Check(!frame_->IsEnabled(), "main window disabled under the progress window");
    auto* w = dynamic_cast<WxDialogWindow*>(progress.Window());
    if (!w) return;
    CheckControls(*w, {{res::IDC_PROGRESS_MESSAGE, "Reading top.gbr"}, {res::IDC_PROGRESS_PERCENT, ""}});
    Check(w->GetCaption() == "Working, Please Wait...", "progress caption");
    progress.StepProgress();
    progress.StepProgress();
    Check(w->GetText(res::IDC_PROGRESS_PERCENT) == "50%", "progress text after two of four");
    Check(w->GetPos(res::IDC_PROGRESS_BAR) == 50, "progress bar after two of four");
    progress.SetMessage("Reading bottom.gbr");
    Check(w->GetText(res::IDC_PROGRESS_MESSAGE) == "Reading bottom.gbr", "progress message");
    Settle();
    Shot("progress.png");
    // The close box and Esc leave it; the Cancel button only clears the flag.
    w->Native()->Close();
    Check(w->Native()->IsShown() && progress.m_bContinue, "progress window stays after the close box");
    Click(*w, res::IDC_PROGRESS_CANCEL);
    Check(!progress.m_bContinue, "Cancel clears the continue flag");
    Check(w->Native()->IsShown(), "progress window stays after Cancel");
    progress.StepProgress();
    progress.StepProgress();
    progress.StepProgress();
    Check(w->GetText(res::IDC_PROGRESS_PERCENT) == "125%" && w->GetPos(res::IDC_PROGRESS_BAR) == 100,
          "past the total the bar stays full");
    progress.DestroyWindow();
    Check(frame_->IsEnabled(), "main window enabled after the progress window");
  }

  void EditBox() {
    const std::string prompt = "Enter New Layer Name:\nsecond line\nthird line";
    {
      vorplex::CEditBoxAsk ask;
      ask.m_strPrompt = prompt;
      ask.m_strValue = "TOP";
      CallAfter([&] {
        auto* w = dynamic_cast<WxDialogWindow*>(ask.Window());
        if (!w) {
          Check(false, "prompt window");
          return;
        }
        CheckControls(*w, {{res::IDC_EDITBOX_VALUE, "TOP"}, {res::IDC_EDITBOX_PROMPT, prompt}});
        Check(w->GetCaption().empty(), "prompt caption is empty");
        Check(w->Native()->IsModal(), "prompt is modal");
        Settle();
        Shot("editboxask.png");
        static_cast<wxTextCtrl*>(w->Control(res::IDC_EDITBOX_VALUE))->SetValue("BOTTOM COPPER");
        Click(*w, ui::IDOK);
      });
      Check(ask.DoModal() == ui::IDOK, "prompt OK");
      Check(ask.m_strValue == "BOTTOM COPPER", "prompt returns the typed text");
    }
    {
      vorplex::CEditBoxAsk ask;
      ask.m_strPrompt = prompt;
      ask.m_strValue = "TOP";
      CallAfter([&] {
        auto* w = dynamic_cast<WxDialogWindow*>(ask.Window());
        if (!w) return;
        static_cast<wxTextCtrl*>(w->Control(res::IDC_EDITBOX_VALUE))->SetValue("changed");
        w->Native()->Close();  // the close box
      });
      Check(ask.DoModal() == ui::IDCANCEL, "prompt close box cancels");
      Check(ask.m_strValue == "TOP", "prompt Cancel keeps the proposal");
    }
  }

  void ColorSelect() {
    vorplex::CColorSelect pick;
    CallAfter([&] {
      auto* w = dynamic_cast<WxDialogWindow*>(pick.Window());
      if (!w) {
        Check(false, "colour window");
        return;
      }
      CheckControls(*w, {});
      Check(w->GetCaption() == "Select Color...", "colour caption");
      Settle();
      std::string shot = Shot("colorselect.png");
      // The swatches are painted with their colours.
      for (int number = 1; number <= vorplex::CColorSelect::kSwatchCount; ++number) {
        CPoint centre = w->GetControlRect(res::IDC_COLOR_FIRST + number - 1).CenterPoint();
        wxColour seen = ShotPixel(shot, w->Native(), centre);
        COLORREF want = vorplex::CColorSelect::SwatchColor(number);
        Check(seen.IsOk() && seen.Red() == GetRValue(want) && seen.Green() == GetGValue(want) &&
                  seen.Blue() == GetBValue(want),
              "swatch " + std::to_string(number) + " painted");
      }
      // Between two swatches nothing happens; on the fourth it picks.
      CRect first = w->GetControlRect(res::IDC_COLOR_FIRST);
      CRect second = w->GetControlRect(res::IDC_COLOR_FIRST + 1);
      wxMouseEvent between(wxEVT_LEFT_DOWN);
      between.SetPosition(wxPoint((first.right + second.left) / 2, first.CenterPoint().y));
      w->Native()->GetEventHandler()->ProcessEvent(between);
      Check(!pick.IsEnded(), "a click between swatches does nothing");
      wxMouseEvent down(wxEVT_LEFT_DOWN);
      CPoint fourth = w->GetControlRect(res::IDC_COLOR_FIRST + 3).CenterPoint();
      down.SetPosition(wxPoint(fourth.x, fourth.y));
      w->Native()->GetEventHandler()->ProcessEvent(down);
    });
    Check(pick.DoModal() == ui::IDOK, "colour OK");
    Check(pick.m_crColor == 0xFF0000 && pick.m_strName == "4", "fourth swatch is blue, number 4");
  }

  void RunAll() {
    Progress();
    EditBox();
    ColorSelect();
    std::fprintf(stderr, "%d failed checks\n", failures_);
    frame_->Destroy();
  }

  std::string shots_;
  std::unique_ptr<vorplex::wx::WxHost> host_;
  wxFrame* frame_ = nullptr;
  int failures_ = 0;
};

}  // namespace

wxIMPLEMENT_APP(SmokeApp);
