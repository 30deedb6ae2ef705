// The wxWidgets host: message boxes, file and folder dialogs, the pickers,
// the clipboard, the wait cursor and the input queue.
#include "app/wx/wxhost.h"

#include <algorithm>
#include <memory>

#include <wx/app.h>
#include <wx/choicdlg.h>
#include <wx/clipbrd.h>
#include <wx/colordlg.h>
#include <wx/dirdlg.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/filedlgcustomize.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "app/wx/wxprivate.h"
#include "platform/strings.h"
#include "platform/textviewer.h"
#include "platform/ui/filefilter.h"

namespace vorplex::wx {

// A CP1252 byte such as 0x80, the euro sign, becomes the three UTF-8 bytes E2 82 AC first, because
// FromUTF8 accepts only valid UTF-8.
wxString ToWx(const std::string& bytes) { return wxString::FromUTF8(Cp1252ToUtf8(bytes)); }

std::string FromWx(const wxString& text) {
  // The buffer is kept in a named local so that its bytes stay valid while the string is copied
  // from them.
  wxScopedCharBuffer utf8 = text.utf8_str();
  return Utf8ToCp1252(std::string(utf8.data(), utf8.length()));
}

namespace {

// Must agree with MessageAnswer: a three-button Abort/Retry/Ignore box is built from Yes, No and
// Cancel, and the answer is mapped back by the same pairing.
long MessageStyle(unsigned type) {
  long style = 0;
  switch (type & ui::MB_TYPEMASK) {
    case ui::MB_OKCANCEL:
    case ui::MB_RETRYCANCEL:
      style |= wxOK | wxCANCEL;
      if (type & ui::MB_DEFBUTTON2) style |= wxCANCEL_DEFAULT;
      break;
    case ui::MB_YESNO:
      style |= wxYES_NO;
      if (type & ui::MB_DEFBUTTON2) style |= wxNO_DEFAULT;
      break;
    case ui::MB_YESNOCANCEL:
    case ui::MB_ABORTRETRYIGNORE:
      style |= wxYES_NO | wxCANCEL;
      if (type & ui::MB_DEFBUTTON2) style |= wxNO_DEFAULT;
      break;
    default:
      style |= wxOK;
  }
  switch (type & ui::MB_ICONMASK) {
    case ui::MB_ICONSTOP:
      style |= wxICON_ERROR;
      break;
    case ui::MB_ICONQUESTION:
      style |= wxICON_QUESTION;
      break;
    case ui::MB_ICONEXCLAMATION:
      style |= wxICON_WARNING;
      break;
    case ui::MB_ICONINFORMATION:
      style |= wxICON_INFORMATION;
      break;
    default:
      break;
  }
  return style;
}

// Undoes the button substitution of MessageStyle. With MB_ABORTRETRYIGNORE, Yes means Abort, No
// means Retry and Cancel means Ignore; for example, wxID_NO returns IDRETRY there but IDNO in a
// plain Yes/No box.
int MessageAnswer(unsigned type, int answer) {
  unsigned buttons = type & ui::MB_TYPEMASK;
  switch (answer) {
    case wxID_OK:
      return buttons == ui::MB_RETRYCANCEL ? ui::IDRETRY : ui::IDOK;
    case wxID_YES:
      return buttons == ui::MB_ABORTRETRYIGNORE ? ui::IDABORT : ui::IDYES;
    case wxID_NO:
      return buttons == ui::MB_ABORTRETRYIGNORE ? ui::IDRETRY : ui::IDNO;
    case wxID_CANCEL:
      if (buttons == ui::MB_ABORTRETRYIGNORE) return ui::IDIGNORE;
      // A box with only an OK button has no cancel answer to give, so dismissing it counts as OK.
      return buttons == ui::MB_OK ? ui::IDOK : ui::IDCANCEL;
    default:
      return ui::IDCANCEL;
  }
}

// Open dialogs match names regardless of case; save dialogs keep the
// patterns as given, because the toolkit appends the chosen pattern's
// extension to a name typed without one.
wxString WxWildcard(const std::string& filter, bool open) {
  // Builds the toolkit's "description|patterns" pairs. A save entry "Maps" with the patterns *.map
  // and *.bak becomes "Maps|*.map;*.bak", and a further entry follows after another bar.
  wxString out;
  for (const ui::FileFilterEntry& entry : ui::ParseFileFilter(filter)) {
    std::string patterns;
    for (const std::string& p : entry.patterns) {
      if (!patterns.empty()) patterns += ';';
      patterns += open ? ui::CaseFreePattern(p) : p;
    }
    if (!out.empty()) out += "|";
    out += ToWx(entry.description) + "|" + ToWx(patterns);
  }
  return out;
}

// The read-only check box of the file dialogs that ask for one.
class ReadOnlyHook : public wxFileDialogCustomizeHook {
 public:
  void AddCustomControls(wxFileDialogCustomize& customizer) override {
    box_ = customizer.AddCheckBox("Open as &read-only");
  }
  // The state is copied while the toolkit's control still exists; FileDialog reads only this copy
  // once the dialog has closed.
  void TransferDataFromCustomControls() override { checked = box_ && box_->GetValue(); }
  bool checked = false;

 private:
  wxFileDialogCheckBox* box_ = nullptr;
};

}  // namespace

// From here on the toolkit passes each event through FilterEvent before normal handling, so the
// host must stay at one address until it is destroyed.
WxHost::WxHost() { wxEvtHandler::AddFilter(this); }

WxHost::~WxHost() {
  // The toolkit's filter list holds a bare pointer to this object, so it has to come off the list
  // before the object goes. The loop then ends the wait cursors still open, which keeps the
  // toolkit's own nesting count balanced.
  wxEvtHandler::RemoveFilter(this);
  while (busy_ > 0) EndWaitCursor();
}

int WxHost::MessageBox(const std::string& text, const std::string& caption, unsigned type) {
  wxMessageDialog box(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, ToWx(text), ToWx(caption), MessageStyle(type));
  switch (type & ui::MB_TYPEMASK) {
    case ui::MB_RETRYCANCEL:
      box.SetOKCancelLabels("&Retry", "Cancel");
      break;
    case ui::MB_ABORTRETRYIGNORE:
      box.SetYesNoCancelLabels("&Abort", "&Retry", "&Ignore");
      break;
    default:
      break;
  }
  return MessageAnswer(type, box.ShowModal());
}

ui::FileDialogResult WxHost::FileDialog(const ui::FileDialogRequest& request) {
  long style = request.open ? wxFD_OPEN | wxFD_FILE_MUST_EXIST : wxFD_SAVE;
  if (request.open && request.multiSelect) style |= wxFD_MULTIPLE;
  if (!request.open && request.overwritePrompt) style |= wxFD_OVERWRITE_PROMPT;
  std::string folder = request.initialFolder;
  std::string name = request.fileName;
  // A file name may carry a folder. With no initial folder, "maps/a.map" gives the folder "maps"
  // and the name "a.map"; when a folder is given, it wins and the one in the name is dropped.
  size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) {
    if (folder.empty()) folder = name.substr(0, slash);
    name = name.substr(slash + 1);
  }
  wxString title = request.title.empty() ? wxString(request.open ? "Open" : "Save As") : ToWx(request.title);
  ReadOnlyHook readOnly;  // outlives the dialog that refers to it
  wxFileDialog dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, title, ToWx(folder), ToWx(name),
                      WxWildcard(request.filter, request.open), style);
  if (request.showReadOnly) dialog.SetCustomizeHook(readOnly);
  ui::FileDialogResult result;
  // Cancelling returns the result before ok is set or a path is added.
  if (dialog.ShowModal() != wxID_OK) return result;
  result.ok = true;
  result.readOnlyChecked = request.showReadOnly && readOnly.checked;
  // The toolkit counts filters from 0 and the result counts from 1, so the first filter is
  // reported as 1.
  result.filterIndex = dialog.GetFilterIndex() + 1;
  // wxFD_MULTIPLE is set only for open dialogs, so the default extension for saving concerns the
  // single-path branch alone.
  if (style & wxFD_MULTIPLE) {
    wxArrayString paths;
    dialog.GetPaths(paths);
    for (const wxString& p : paths) result.paths.push_back(FromWx(p));
  } else {
    std::string path = FromWx(dialog.GetPath());
    if (!request.open) path = ui::ApplyDefaultExtension(path, request.defaultExt);
    result.paths.push_back(path);
  }
  return result;
}

bool WxHost::PickFolder(const std::string& title, std::string& folder) {
  // The incoming folder is where the dialog starts; it is overwritten only after OK, so a cancel
  // leaves the caller's value intact.
  wxDirDialog dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, ToWx(title), ToWx(folder));
  if (dialog.ShowModal() != wxID_OK) return false;
  folder = FromWx(dialog.GetPath());
  return true;
}

namespace {

// The modal dialog that asks, so that a picker over it comes back on top;
// the main window when none is open.
wxWindow* AskingWindow() {
  wxWindow* parent = nullptr;
  // The loop runs to the end, so with nested modal dialogs the last shown one in the toolkit's
  // list becomes the parent.
  for (wxWindow* w : wxTopLevelWindows) {
    auto* d = dynamic_cast<wxDialog*>(w);
    if (d && d->IsModal() && d->IsShown()) parent = d;
  }
  if (!parent && wxTheApp) parent = wxTheApp->GetTopWindow();
  return parent;
}

}  // namespace

bool WxHost::PickFont(const ui::FontPickRequest& request, std::string& face) {
  wxArrayString choices;
  // Without a matching face the first entry is preselected.
  int selection = 0;
  for (size_t i = 0; i < request.faces.size(); ++i) {
    choices.Add(ToWx(request.faces[i]));
    if (EqualsNoCase(request.faces[i], request.face)) selection = static_cast<int>(i);
  }
  wxSingleChoiceDialog dialog(AskingWindow(), ToWx("Font:"), ToWx(request.title), choices);
  if (!choices.IsEmpty()) dialog.SetSelection(selection);
  if (dialog.ShowModal() != wxID_OK) return false;
  const int chosen = dialog.GetSelection();
  // Guards the index below, since an empty list can yield wxNOT_FOUND, which is -1.
  if (chosen < 0 || static_cast<size_t>(chosen) >= request.faces.size()) return false;
  // Taken from the request rather than from the dialog's text, so the name comes back byte for
  // byte.
  face = request.faces[static_cast<size_t>(chosen)];
  return true;
}

bool WxHost::PickColor(const ui::ColorPickRequest& request, unsigned& color) {
  wxColourData data;
  data.SetChooseFull(request.full);
  data.SetColour(ToColour(request.color));
  wxColourDialog dialog(AskingWindow(), &data);
  if (!request.title.empty()) dialog.SetTitle(ToWx(request.title));
  if (dialog.ShowModal() != wxID_OK) return false;
  const wxColour chosen = dialog.GetColourData().GetColour();
  // RGB puts red in the lowest byte: red 255, green 128, blue 0 gives 0x0080FF.
  color = RGB(chosen.Red(), chosen.Green(), chosen.Blue());
  return true;
}

// The qualification matters: an unqualified call would find this method and recurse.
bool WxHost::ShowTextFile(const std::string& path) { return vorplex::ShowTextFile(path); }

wxImage ToWxImage(const CBitmap& bitmap) {
  wxImage img(std::max(bitmap.Width(), 1), std::max(bitmap.Height(), 1), true);
  // The image data is packed rows of red, green, blue, so one pointer can run through it. A pixel
  // 0x00FF8000 is written as FF, 80, 00, and its top byte is dropped.
  unsigned char* px = img.GetData();
  for (int y = 0; y < bitmap.Height(); ++y) {
    const uint32_t* row = bitmap.Row(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      *px++ = static_cast<unsigned char>((row[x] >> 16) & 0xFF);
      *px++ = static_cast<unsigned char>((row[x] >> 8) & 0xFF);
      *px++ = static_cast<unsigned char>(row[x] & 0xFF);
    }
  }
  return img;
}

bool WxHost::SetClipboardImage(const CBitmap& image) {
  // ToWxImage would turn an empty picture into a 1 x 1 image, which must not replace what the
  // clipboard holds.
  if (image.Width() < 1 || image.Height() < 1) return false;
  // Other programs ask for the picture as PNG.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxClipboardLocker locker;
  if (!locker) return false;
  // The clipboard takes ownership of the data object, so it is not deleted here; the locker closes
  // the clipboard on return.
  return wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(ToWxImage(image))));
}

void WxHost::BeginWaitCursor() {
  ++busy_;
  wxBeginBusyCursor();
}

void WxHost::EndWaitCursor() {
  // An unmatched call is ignored, so the host never ends a busy cursor that it did not begin.
  if (busy_ <= 0) return;
  --busy_;
  wxEndBusyCursor();
}

void WxHost::RestoreWaitCursor() {
  // Sets the shape again without touching the count, so no extra EndWaitCursor is needed.
  if (busy_ > 0) wxSetCursor(*wxHOURGLASS_CURSOR);
}

int WxHost::FilterEvent(wxEvent& event) {
  // Events are recorded only during the yield in TakeInputEvent; otherwise they pass through
  // untouched.
  if (!polling_) return Event_Skip;
  wxEventType type = event.GetEventType();
  if (type == wxEVT_KEY_DOWN) {
    ui::InputEvent taken;
    taken.kind = ui::InputEvent::kKeyDown;
    taken.key = static_cast<wxKeyEvent&>(event).GetKeyCode();
    input_.push_back(taken);
    return Event_Processed;  // the key is taken out of the queue
  }
  // Unlike a key, a click is noted and still dispatched to its window, because control falls
  // through to Event_Skip.
  if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN) {
    ui::InputEvent seen;
    seen.kind = ui::InputEvent::kMouse;
    input_.push_back(seen);
  }
  return Event_Skip;
}

bool WxHost::TakeInputEvent(ui::InputEvent& event) {
  // Queued events are handed out first, oldest first; the toolkit is polled only when none are
  // left.
  if (input_.empty() && wxTheApp) {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    // An event handler run by a yield may call back into here, and a nested yield is avoided by
    // using only what is already queued.
    if (loop && !loop->IsYielding()) {
      polling_ = true;
      loop->YieldFor(wxEVT_CATEGORY_USER_INPUT);
      polling_ = false;
    }
  }
  if (input_.empty()) return false;
  event = input_.front();
  input_.pop_front();
  return true;
}

// Mouse events ahead of the key are discarded: a queue of click, click, key returns the key and
// loses both clicks. A null key pointer still consumes the key press.
bool WxHost::TakeKeyPress(int* key) {
  ui::InputEvent event;
  // Clicks seen while polling were dispatched as usual; only keys are held.
  while (TakeInputEvent(event)) {
    if (event.kind == ui::InputEvent::kKeyDown) {
      if (key) *key = event.key;
      return true;
    }
  }
  return false;
}

void WxHost::PumpEvents() {
  // The true argument makes a nested call return quietly instead of raising the toolkit's
  // recursion assertion.
  if (wxTheApp) wxTheApp->Yield(true);
}

std::unique_ptr<ui::DialogWindow> WxHost::CreateDialogWindow(ui::CDialog& dialog, const ui::DialogTemplate& tmpl,
                                                             bool modal) {
  if (!wxTheApp) return nullptr;
  // A dialog without a parent gets the main window, since NativeWindow maps null to it.
  wxWindow* parent = NativeWindow(dialog.GetParent());
  return std::make_unique<WxDialogWindow>(dialog, tmpl, modal, parent);
}

wxWindow* WxHost::NativeWindow(ui::CWnd* window) {
  if (!window) return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  auto* dialog = dynamic_cast<ui::CDialog*>(window);
  // Only dialogs whose window was built by this host have a toolkit window; other kinds of window
  // end up as null.
  auto* wxWindowOfDialog = dialog ? dynamic_cast<WxDialogWindow*>(dialog->Window()) : nullptr;
  return wxWindowOfDialog ? wxWindowOfDialog->Native() : nullptr;
}

bool WxHost::IsWindowEnabled(ui::CWnd* window) {
  wxWindow* native = NativeWindow(window);
  return native && native->IsEnabled();
}

void WxHost::EnableWindow(ui::CWnd* window, bool enable) {
  // A null window means the main window here too, so EnableWindow(nullptr, false) disables that; a
  // window with no toolkit counterpart is skipped.
  if (wxWindow* native = NativeWindow(window)) native->Enable(enable);
}

}  // namespace vorplex::wx
