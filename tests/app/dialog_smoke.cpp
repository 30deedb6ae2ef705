// Opens the shared dialogs through the wx host under a virtual display:
// every control of each resource description must exist with its text and
// place, the dialog is photographed (ImageMagick import of the root window)
// and then closed the way a user would.  Prints one line per failed check
// and exits non-zero when any failed.
//   dialog_smoke SHOT-FOLDER
#include <wx/wx.h>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/modalhook.h>

#include <dlfcn.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "dialogs/colorselect.h"
#include "dialogs/editboxask.h"
#include "dialogs/progressdlg.h"
#include "app/wx/wxhost.h"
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

// A dialog of every control kind, to check the toolkit side of the data
// exchange.
constexpr unsigned kFormDialog = 60001;
// A radio group is addressed by the id of its first button: the data exchange names kUnitInch for
// the units and kZeroLead for the zeros.
enum : int {
  kName = 100,
  kCount = 101,
  kFlag = 104,
  kTri = 105,
  kUnitInch = 110,
  kUnitMm = 111,
  kZeroLead = 120,
  kZeroTrail = 121,
  kZeroNone = 122,
  kList = 130,
  kCombo = 131,
  kPick = 132,
  kMore = 140,
  kBar = 150,
};

// Built on the first call and kept for the life of the program, so the pointer that
// FindFormOrProgram hands out stays valid.
const ui::DialogTemplate& FormTemplate() {
  static const ui::DialogTemplate form = [] {
    using K = ui::ControlKind;
    ui::DialogTemplate t;
    t.id = kFormDialog;
    t.caption = "Form...";
    t.cx = 220;
    t.cy = 170;
    // The order matters. A radio group runs from a button with kGroup to the next item that has
    // the flag, so kZeroLead starts a second group and kList ends it. Without the flag on
    // kZeroLead all five buttons would exclude each other.
    t.items = {
        {K::kStatic, -1, "Name:", 5, 7, 40, 8, 0, 0},
        {K::kEdit, kName, "", 50, 5, 100, 12, ui::kTabStop | ui::kBorder, 0},
        {K::kEdit, kCount, "", 50, 20, 40, 12, ui::kTabStop | ui::kBorder, 0},
        {K::kCheckBox, kFlag, "&Flag", 100, 20, 50, 10, ui::kTabStop, 0},
        {K::kCheckBox, kTri, "&Maybe", 155, 20, 50, 10, ui::kTabStop | ui::kTriState, 0},
        {K::kGroupBox, -1, "Units:", 3, 35, 100, 30, 0, 0},
        {K::kRadioButton, kUnitInch, "Inch", 8, 47, 40, 10, ui::kGroup | ui::kTabStop, 0},
        {K::kRadioButton, kUnitMm, "mm", 50, 47, 40, 10, 0, 0},
        {K::kRadioButton, kZeroLead, "Leading", 5, 70, 45, 10, ui::kGroup | ui::kTabStop, 0},
        {K::kRadioButton, kZeroTrail, "Trailing", 55, 70, 45, 10, 0, 0},
        {K::kRadioButton, kZeroNone, "None", 105, 70, 45, 10, 0, 0},
        {K::kListBox, kList, "", 5, 85, 60, 40, ui::kGroup | ui::kTabStop | ui::kSort, 0},
        {K::kComboBox, kCombo, "", 70, 85, 60, 40, ui::kTabStop, 0},
        {K::kComboBox, kPick, "", 135, 85, 60, 40, ui::kTabStop | ui::kDropDownList, 0},
        {K::kScrollBar, kBar, "", 70, 110, 120, 10, 0, 0},
        {K::kPushButton, kMore, "&More...", 5, 150, 50, 14, ui::kTabStop, 0},
        {K::kPushButton, ui::IDOK, "OK", 110, 150, 50, 14, ui::kTabStop | ui::kDefault, 303},
        {K::kPushButton, ui::IDCANCEL, "Cancel", 165, 150, 50, 14, ui::kTabStop, 302},
    };
    return t;
  }();
  return form;
}

// The lookup that OnInit installs. The form's id is answered here first and every other id goes to
// the program's own resources, so real dialogs and the test form open by the same route.
const ui::DialogTemplate* FindFormOrProgram(unsigned id) {
  return id == kFormDialog ? &FormTemplate() : res::FindDialog(id);
}

// Its members are the values before and after the dialog: Form() checks that they reach the
// controls, changes the controls and checks what OK brings back.
class CFormDialog : public ui::CDialog {
 public:
  CFormDialog() : CDialog(kFormDialog) {
    OnClicked(kMore, [this] { ++m_nMoreClicks; });
    OnClicked(kFlag, [this] { ++m_nFlagClicks; });
  }
  // The starting values avoid the defaults, so a control that was never filled shows up. Indexes
  // count from 0: m_nUnits 1 is "mm", m_nZero 2 is "None", m_nPick 1 is "beta", and m_nTri 2 is
  // the third state.
  std::string m_strName = "first";
  int m_nCount = 3;
  int m_bFlag = 1;
  int m_nTri = 2;
  int m_nUnits = 1;
  int m_nZero = 2;
  std::string m_strListItem = "fig";
  std::string m_strCombo = "typed";
  int m_nPick = 1;
  int m_nMoreClicks = 0;
  int m_nFlagClicks = 0;

 protected:
  // The lists are filled before the base class runs, because the exchange selects "fig" and "beta"
  // by looking in them.
  bool OnInitDialog() override {
    ui::DialogWindow* w = Window();
    for (const char* item : {"pear", "Apple", "fig"}) w->AddString(kList, item);
    for (const char* item : {"one", "two"}) w->AddString(kCombo, item);
    for (const char* item : {"alpha", "beta", "gamma"}) w->AddString(kPick, item);
    // The range comes first, so that position 50 is judged against 10 to 999.
    w->SetRange(kBar, 10, 999);
    w->SetPos(kBar, 50);
    return CDialog::OnInitDialog();
  }
  // One routine serves both directions. The range check follows the exchange of kCount because it
  // judges the number just read: 9 fails 1 to 6 and the dialog stays open.
  void DoDataExchange(ui::CDataExchange* pDX) override {
    ui::DDX_Text(pDX, kName, m_strName);
    ui::DDX_Text(pDX, kCount, m_nCount);
    ui::DDV_MinMaxInt(pDX, m_nCount, 1, 6);
    ui::DDX_Check(pDX, kFlag, m_bFlag);
    ui::DDX_Check(pDX, kTri, m_nTri);
    ui::DDX_Radio(pDX, kUnitInch, m_nUnits);
    ui::DDX_Radio(pDX, kZeroLead, m_nZero);
    ui::DDX_LBString(pDX, kList, m_strListItem);
    ui::DDX_CBString(pDX, kCombo, m_strCombo);
    ui::DDX_CBIndex(pDX, kPick, m_nPick);
  }
};

// Remembers the modal dialog being shown (file dialogs are not among the
// toolkit's list of top-level windows).
class ModalHook : public wxModalDialogHook {
 public:
  // wxID_NONE lets the dialog open as usual; another value would be taken as its answer and it
  // would not be shown.
  int Enter(wxDialog* dialog) override {
    current = dialog;
    return wxID_NONE;
  }
  // Clears the pointer only for the dialog it holds. After a nested dialog closes it is null and
  // does not return to the outer one.
  void Exit(wxDialog* dialog) override {
    if (current == dialog) current = nullptr;
  }
  wxDialog* current = nullptr;
};

// Ends a message box: the toolkit runs it in a loop of its own, so the
// answer goes to the native dialog (ids of the native toolkit).
void EndMessageBox(wxDialog* box, int wxAnswer) {
  using Respond = void (*)(void*, int);
  // Looked up at run time, so the program needs no link to GTK of its own. Where the symbol is
  // absent the pointer is null and no answer is sent.
  static auto respond = reinterpret_cast<Respond>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
  // These are GTK's response codes: OK -5, Cancel -6, Yes -8. Any other answer is sent as No, -9.
  int native = wxAnswer == wxID_OK ? -5 : wxAnswer == wxID_CANCEL ? -6 : wxAnswer == wxID_YES ? -8 : -9;
  if (respond) respond(box->GetHandle(), native);
}

// Runs every check from inside the event loop: OnInit queues RunAll, each step opens a dialog, and
// destroying the frame ends the loop. Modal calls block, so the code that handles a dialog is
// queued or put on the timer before it opens.
class SmokeApp : public wxApp {
 public:
  bool OnInit() override {
    // Returning false ends the program before its loop starts, so no check runs.
    if (argc < 2) {
      std::fprintf(stderr, "usage: dialog_smoke SHOT-FOLDER\n");
      return false;
    }
    shots_ = argv[1].ToStdString();
    wxInitAllImageHandlers();
    modalHook_.Register();
    timer_.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnAnswerTimer(); });
    // The host and the resource lookup must be in place before the first dialog, as the dialogs
    // find their window and template through them.
    host_ = std::make_unique<vorplex::wx::WxHost>();
    ui::SetHost(host_.get());
    ui::InstallResources(ui::ResourceSource{&FindFormOrProgram, &res::FindString});
    frame_ = new wxFrame(nullptr, wxID_ANY, "Vorplex", wxPoint(0, 0), wxSize(900, 700));
    frame_->SetBackgroundColour(wxColour(64, 64, 64));
    frame_->Show();
    SetTopWindow(frame_);
    // Deferred until the loop runs, because the checks depend on queued events and the timer.
    CallAfter([this] { RunAll(); });
    return true;
  }

  // The toolkit's own result is dropped; only the count of failed checks decides the exit status.
  int OnRun() override {
    wxApp::OnRun();
    return failures_ == 0 ? 0 : 1;
  }

  // The global host pointer is cleared before the host is destroyed, so it never points at a dead
  // object.
  int OnExit() override {
    modalHook_.Unregister();
    ui::SetHost(nullptr);
    host_.reset();
    return wxApp::OnExit();
  }

 private:
  // A failed check is counted and the run goes on. Code that needs a pointer afterwards must
  // therefore test it itself.
  void Check(bool ok, const std::string& what) {
    if (ok) return;
    ++failures_;
    std::fprintf(stderr, "FAILED: %s\n", what.c_str());
  }

  // Lets the windows map and paint.
  void Settle() {
    // 25 rounds of 20 ms give the display at least half a second. The argument true makes a nested
    // Yield return quietly instead of raising an error.
    for (int i = 0; i < 25; ++i) {
      Yield(true);
      wxMilliSleep(20);
    }
  }

  std::string Shot(const std::string& name) {
    std::string path = shots_ + "/" + name;
    const char* args[] = {"import", "-window", "root", path.c_str(), nullptr};
    // Waits for the program to end, without handling events meanwhile, so the dialog cannot change
    // while it is photographed. Any status but 0 is a failed check, and the path is returned all
    // the same.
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
      // Labels and group boxes share the id -1, so they cannot be looked up one by one.
      if (item.id == -1) continue;
      if (!w.HasControl(item.id)) {
        Check(false, control + " missing");
        continue;
      }
      // The template is in dialog units, so its rectangle is mapped to pixels before comparing.
      // Only left and top must match; the size is not compared.
      CRect want = w.MapDialogRect(CRect(item.x, item.y, item.x + item.cx, item.y + item.cy));
      CRect got = w.GetControlRect(item.id);
      Check(got.left == want.left && got.top == want.top, control + " place");
      // A frame item has a place but no native window, so the checks on visibility, id and text do
      // not apply.
      if (item.kind == ui::ControlKind::kFrame) {
        Check(w.Control(item.id) == nullptr, control + " is a painted rectangle");
        continue;
      }
      wxWindow* native = w.Control(item.id);
      Check(native != nullptr && native->IsShown(), control + " shown");
      if (native) Check(native->GetId() == item.id, control + " toolkit id");
      // A text from the map wins over the template's, for controls the dialog fills itself, such
      // as kCount with "3".
      auto it = texts.find(item.id);
      std::string expected = it != texts.end() ? it->second : item.text;
      Check(w.GetText(item.id) == expected, control + " text '" + w.GetText(item.id) + "' != '" + expected + "'");
    }
  }

  // The colour of the screenshot at the client point `p` of `w`.
  wxColour ShotPixel(const std::string& path, wxWindow* w, const CPoint& p) {
    wxImage image;
    if (!image.LoadFile(path, wxBITMAP_TYPE_PNG)) return wxColour();
    // The picture is of the root window, so a screen position is also a pixel position in it. A
    // point outside it, like an unreadable file, gives an invalid colour that callers detect with
    // IsOk.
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
    // Sent straight to the control's handlers, so their effect is complete when Click returns. If
    // a handler opens a message box, Click returns only after that is answered.
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(click);
  }

  void Progress() {
    vorplex::CProgressDlg progress;
    // With a total of 4 each step is worth 25 percent, so two steps give 50%.
    progress.m_nTotal = 4;
    progress.m_strMessage = "Reading top.gbr";
    Check(progress.Create(nullptr), "progress window made");
    Check(!frame_->IsEnabled(), "main window disabled under the progress window");
    auto* w = dynamic_cast<WxDialogWindow*>(progress.Window());
    if (!w) return;
    // The percentage is empty until the first step.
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
    // A click waiting in the queue is handled by the next step.
    wxWindow* cancel = w->Control(res::IDC_PROGRESS_CANCEL);
    // QueueEvent takes ownership of the event, so it is made with new and not deleted here.
    auto* queued = new wxCommandEvent(wxEVT_BUTTON, res::IDC_PROGRESS_CANCEL);
    queued->SetEventObject(cancel);
    cancel->GetEventHandler()->QueueEvent(queued);
    Check(progress.m_bContinue, "a queued click waits for the step");
    progress.StepProgress();
    Check(!progress.m_bContinue, "Cancel clears the continue flag");
    Check(w->Native()->IsShown(), "progress window stays after Cancel");
    progress.StepProgress();
    progress.StepProgress();
    progress.StepProgress();
    // Six steps in all: two at the start, one that handled Cancel, three after it. Six of four is
    // 150 percent in the text, while the bar stops at 100.
    Check(w->GetText(res::IDC_PROGRESS_PERCENT) == "150%" && w->GetPos(res::IDC_PROGRESS_BAR) == 100,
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
      // Queued before DoModal and run by its loop, once the window exists. Capturing `ask` by
      // reference works because DoModal does not return until this code has closed the dialog.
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
        // Changed first, so that the check after DoModal shows the edit was dropped and not merely
        // absent.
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
        // Swatch numbers start at 1 and their ids run on from IDC_COLOR_FIRST, so number 4 is at
        // IDC_COLOR_FIRST + 3.
        CPoint centre = w->GetControlRect(res::IDC_COLOR_FIRST + number - 1).CenterPoint();
        wxColour seen = ShotPixel(shot, w->Native(), centre);
        COLORREF want = vorplex::CColorSelect::SwatchColor(number);
        // The colour must match exactly. IsOk is tested first, so an invalid colour fails without
        // its parts being read.
        Check(seen.IsOk() && seen.Red() == GetRValue(want) && seen.Green() == GetGValue(want) &&
                  seen.Blue() == GetBValue(want),
              "swatch " + std::to_string(number) + " painted");
      }
      // Between two swatches nothing happens; on the fourth it picks.
      CRect first = w->GetControlRect(res::IDC_COLOR_FIRST);
      CRect second = w->GetControlRect(res::IDC_COLOR_FIRST + 1);
      wxMouseEvent between(wxEVT_LEFT_DOWN);
      // Halfway between the right edge of the first swatch and the left edge of the second, at the
      // height of their row.
      between.SetPosition(wxPoint((first.right + second.left) / 2, first.CenterPoint().y));
      w->Native()->GetEventHandler()->ProcessEvent(between);
      Check(!pick.IsEnded(), "a click between swatches does nothing");
      wxMouseEvent down(wxEVT_LEFT_DOWN);
      CPoint fourth = w->GetControlRect(res::IDC_COLOR_FIRST + 3).CenterPoint();
      down.SetPosition(wxPoint(fourth.x, fourth.y));
      // The click goes to the dialog's own window with a position, and the dialog works out which
      // swatch was hit. This one ends it, so it comes last.
      w->Native()->GetEventHandler()->ProcessEvent(down);
    });
    Check(pick.DoModal() == ui::IDOK, "colour OK");
    // A COLORREF holds blue in its high byte, so 0xFF0000 is blue and not red.
    Check(pick.m_crColor == 0xFF0000 && pick.m_strName == "4", "fourth swatch is blue, number 4");
  }

  void Form() {
    CFormDialog form;
    CallAfter([&] {
      auto* w = dynamic_cast<WxDialogWindow*>(form.Window());
      if (!w) {
        Check(false, "form window");
        return;
      }
      CheckControls(*w, {{kName, "first"}, {kCount, "3"}, {kCombo, "typed"}, {kPick, "beta"}, {kList, "fig"}});
      // Members into controls.
      Check(w->GetCheck(kFlag) == 1 && w->GetCheck(kTri) == 2, "check boxes from members");
      Check(w->GetCheck(kUnitInch) == 0 && w->GetCheck(kUnitMm) == 1, "first radio group from its member");
      Check(w->GetCheck(kZeroLead) == 0 && w->GetCheck(kZeroTrail) == 0 && w->GetCheck(kZeroNone) == 1,
            "second radio group from its member");
      Check(w->GetCount(kList) == 3 && w->GetItemText(kList, 0) == "Apple" && w->GetItemText(kList, 2) == "pear",
            "sorted list box");
      // Sorting without regard to case gives Apple, fig, pear, so "fig" is at index 1.
      Check(w->GetCurSel(kList) == 1, "list selection from its member");
      Check(w->GetCurSel(kPick) == 1, "list-only combo selection from its member");
      Check(w->GetPos(kBar) == 50, "scroll bar position in its range");
      // Far beyond the range, to see it held at the upper end, 999.
      w->SetPos(kBar, 5000);
      Check(w->GetPos(kBar) == 999, "scroll bar position kept in its range");
      // Enable, show, a handler.
      form.EnableDlgItem(kMore, false);
      // The native control and the dialog window's own record must agree, so both are asked; the
      // same holds for visibility below.
      Check(!w->Control(kMore)->IsEnabled() && !w->IsEnabled(kMore), "disabled button");
      form.EnableDlgItem(kMore, true);
      form.ShowDlgItem(kCount, false);
      Check(!w->Control(kCount)->IsShown() && !w->IsVisible(kCount), "hidden edit");
      form.ShowDlgItem(kCount, true);
      Click(*w, kMore);
      Check(form.m_nMoreClicks == 1, "button handler");
      Settle();
      Shot("form.png");
      // What a user changes, back into the members on OK.
      static_cast<wxTextCtrl*>(w->Control(kName))->SetValue("second");
      // A count out of range: the message, and the dialog stays open with
      // the typed text.
      static_cast<wxTextCtrl*>(w->Control(kCount))->SetValue("9");
      // Armed before the click, because the click on OK does not return while the range message is
      // open; only the timer can answer it.
      AnswerNextModal(
          "range message", [](wxDialog* d) { return dynamic_cast<wxMessageDialog*>(d) != nullptr; },
          [this](wxDialog* d) {
            Check(vorplex::wx::FromWx(static_cast<wxMessageDialog*>(d)->GetMessage()) ==
                      "Please enter an integer between 1 and 6.",
                  "range message text");
            EndMessageBox(d, wxID_OK);
          });
      Click(*w, ui::IDOK);
      Check(!form.IsEnded() && w->Native()->IsShown(), "a bad count keeps the form open");
      Check(w->GetText(kCount) == "9" && w->GetText(kName) == "second", "a bad count loses nothing typed");
      static_cast<wxTextCtrl*>(w->Control(kCount))->SetValue("6");
      auto* flag = static_cast<wxCheckBox*>(w->Control(kFlag));
      flag->SetValue(false);
      // Setting the value from code sends no event, so the handler would not run. The event is
      // sent by hand, as a user's click would send it.
      wxCommandEvent toggled(wxEVT_CHECKBOX, kFlag);
      toggled.SetEventObject(flag);
      flag->GetEventHandler()->ProcessEvent(toggled);
      static_cast<wxCheckBox*>(w->Control(kTri))->Set3StateValue(wxCHK_UNCHECKED);
      static_cast<wxRadioButton*>(w->Control(kUnitInch))->SetValue(true);
      static_cast<wxRadioButton*>(w->Control(kZeroTrail))->SetValue(true);
      // Index 2 of the sorted list is "pear". The combo boxes below take index 1 for "two" and
      // index 2 for "gamma".
      static_cast<wxListBox*>(w->Control(kList))->SetSelection(2);
      static_cast<wxComboBox*>(w->Control(kCombo))->SetSelection(1);
      static_cast<wxComboBox*>(w->Control(kPick))->SetSelection(2);
      Click(*w, ui::IDOK);
    });
    Check(form.DoModal() == ui::IDOK, "form OK");
    // Exactly one, so filling the box from its member at the start did not call the handler.
    Check(form.m_nFlagClicks == 1, "check box handler");
    Check(form.m_strName == "second" && form.m_nCount == 6, "texts into members");
    Check(form.m_bFlag == 0 && form.m_nTri == 0, "check boxes into members");
    Check(form.m_nUnits == 0 && form.m_nZero == 1, "radio groups into members");
    Check(form.m_strListItem == "pear", "list item into its member");
    Check(form.m_strCombo == "two" && form.m_nPick == 2, "combo boxes into members");
  }

  // Answers the next toolkit dialog `match` accepts, once it runs modally.
  void AnswerNextModal(std::string what, std::function<bool(wxDialog*)> match, std::function<void(wxDialog*)> act) {
    // Holds one pending answer; a second call before the first is used replaces it. Call it before
    // the code that opens the dialog, since that code blocks.
    answerWhat_ = std::move(what);
    answerMatch_ = std::move(match);
    answerAct_ = std::move(act);
    attempts_ = 0;
    timer_.StartOnce(30);
  }

  void OnAnswerTimer() {
    wxDialog* dialog = modalHook_.current;
    // An empty matcher means that nothing is waiting, so the tick is ignored.
    if (!answerMatch_) return;
    // Message boxes run the toolkit's own loop and do not count as modal.
    bool running = dialog && (dialog->IsModal() || dynamic_cast<wxMessageDialog*>(dialog));
    if (!running || !answerMatch_(dialog)) {
      // Looks again every 30 ms, up to 150 times, about 4.5 seconds. After that the missing dialog
      // is a failed check and the wait ends.
      if (++attempts_ < 150) {
        timer_.StartOnce(30);
      } else {
        Check(false, answerWhat_ + " shown");
        answerMatch_ = nullptr;
      }
      return;
    }
    // The pending answer is cleared before it runs, because it may pump events, as the save
    // dialog's does through Settle, and may arm the next answer itself.
    auto act = std::move(answerAct_);
    answerMatch_ = nullptr;
    act(dialog);
  }

  // Message boxes: texts, and the toolkit's answers mapped to the program's.
  void MessageBoxes() {
    // A box type, the toolkit button pressed and the answer the program must get. In two rows the
    // ids differ in meaning: Retry is wxID_OK in a Retry/Cancel box but wxID_NO in an
    // Abort/Retry/Ignore box.
    struct Case {
      unsigned type;
      int press;
      int answer;
    };
    const Case cases[] = {
        {ui::MB_OK | ui::MB_ICONINFORMATION, wxID_OK, ui::IDOK},
        {ui::MB_OKCANCEL, wxID_CANCEL, ui::IDCANCEL},
        {ui::MB_YESNO | ui::MB_ICONQUESTION, wxID_YES, ui::IDYES},
        {ui::MB_YESNO, wxID_NO, ui::IDNO},
        {ui::MB_YESNOCANCEL | ui::MB_ICONEXCLAMATION, wxID_CANCEL, ui::IDCANCEL},
        {ui::MB_RETRYCANCEL, wxID_OK, ui::IDRETRY},
        {ui::MB_ABORTRETRYIGNORE | ui::MB_ICONSTOP, wxID_NO, ui::IDRETRY},
    };
    for (const Case& c : cases) {
      std::string what = "message box " + std::to_string(c.type);
      // The text has line breaks and a byte outside ASCII, so the way to the toolkit and back
      // through FromWx must keep both.
      std::string text = "PLEASE NOTE:\nCannot Open File for Reading\n\nFile:caf\xe9.gbr";
      AnswerNextModal(
          what, [](wxDialog* d) { return dynamic_cast<wxMessageDialog*>(d) != nullptr; },
          [this, what, text, c](wxDialog* d) {
            auto* box = static_cast<wxMessageDialog*>(d);
            Check(vorplex::wx::FromWx(box->GetMessage()) == text, what + " text");
            Check(box->GetTitle() == "Vorplex", what + " caption");
            EndMessageBox(box, c.press);
          });
      // Blocks until the timer has pressed the button, so each case is finished before the next is
      // armed.
      Check(ui::AfxMessageBox(text, c.type) == c.answer, what + " answer");
    }
  }

  // The save dialog as the database save asks for it.
  void SaveDialog() {
    ui::FileDialogRequest request;
    request.open = false;
    request.filter = "Database File (*.cam) |*.cam||";
    request.defaultExt = "cam";
    request.fileName = "board";
    request.initialFolder = shots_;
    request.overwritePrompt = true;
    request.showReadOnly = true;
    AnswerNextModal(
        "save dialog", [](wxDialog* d) { return dynamic_cast<wxFileDialog*>(d) != nullptr; },
        [this](wxDialog* d) {
          auto* dialog = static_cast<wxFileDialog*>(d);
          // The toolkit's form of the filter: the space before the bar and the closing double bar
          // are gone.
          Check(dialog->GetWildcard() == "Database File (*.cam)|*.cam",
                "save dialog filter " + dialog->GetWildcard().ToStdString());
          Check(dialog->GetDirectory().ToStdString() == shots_,
                "save dialog folder " + dialog->GetDirectory().ToStdString());
          Check(dialog->GetFilename() == "board", "save dialog proposed name " + dialog->GetFilename().ToStdString());
          Settle();
          Shot("save.png");
          // Accepts the proposed name untouched. "board" has no extension, so the result must come
          // back as board.cam with the default one added.
          dialog->EndModal(wxID_OK);
        });
    ui::FileDialogResult result = ui::Host().FileDialog(request);
    Check(result.ok, "save dialog OK");
    // The path is read only after the size check, and the message too allows for an empty list.
    Check(result.paths.size() == 1 && result.paths[0] == shots_ + "/board.cam",
          "save dialog path with its default extension: " + (result.paths.empty() ? "" : result.paths[0]));
    Check(!result.readOnlyChecked, "read-only box left clear");
  }

  // One dialog at a time, since the timer and the pending answer are shared. Destroying the frame,
  // the last top-level window, lets the loop end and OnRun return.
  void RunAll() {
    MessageBoxes();
    SaveDialog();
    Progress();
    EditBox();
    ColorSelect();
    Form();
    std::fprintf(stderr, "%d failed checks\n", failures_);
    frame_->Destroy();
  }

  std::string shots_;
  std::unique_ptr<vorplex::wx::WxHost> host_;
  // Owned by the toolkit and ended with Destroy, so there is no smart pointer here.
  wxFrame* frame_ = nullptr;
  int failures_ = 0;
  int attempts_ = 0;
  std::string answerWhat_;
  std::function<bool(wxDialog*)> answerMatch_;
  std::function<void(wxDialog*)> answerAct_;
  ModalHook modalHook_;
  wxTimer timer_;
};

}  // namespace

// Supplies the program's main function, which creates the SmokeApp and exits with the value OnRun
// returns.
wxIMPLEMENT_APP(SmokeApp);
