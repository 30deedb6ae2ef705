// Installing the UI host, message boxes, and the headless host that
// answers from its script and records what was asked.
#include "platform/ui/uihost.h"

#include "platform/textviewer.h"
#include "platform/ui/dialog.h"
#include "platform/ui/headless_dialog.h"

namespace vorplex::ui {
namespace {

// The default host answers every question with its default and records
// nothing beyond its own lists; file viewers are started for real.
class DefaultHost : public HeadlessHost {
 public:
  // Calls the base first so the request is still recorded, then returns the real viewer's result
  // in place of the base's constant true.
  bool ShowTextFile(const std::string& path) override {
    HeadlessHost::ShowTextFile(path);
    // The namespace qualifier matters: an unqualified call would find this member and recurse
    // without end.
    return vorplex::ShowTextFile(path);
  }
};

// Returns a reference to the static pointer, so SetHost assigns through it and Host reads the same
// slot.
UiHost*& CurrentHost() {
  static UiHost* host = nullptr;
  return host;
}

// The low four bits pick the button set, so icon flags do not disturb the switch. For example,
// MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 is 0x124: the mask leaves 0x4, and bit 0x100 turns
// IDYES into IDNO. The retry and abort sets ignore MB_DEFBUTTON2.
int DefaultAnswer(unsigned type) {
  switch (type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
      return (type & MB_DEFBUTTON2) ? IDNO : IDYES;
    case MB_OKCANCEL:
      return (type & MB_DEFBUTTON2) ? IDCANCEL : IDOK;
    case MB_RETRYCANCEL:
      return IDRETRY;
    case MB_ABORTRETRYIGNORE:
      return IDABORT;
    default:
      return IDOK;
  }
}

}  // namespace

// The fallback is built on the first call that finds no host and then lives until exit, so its
// recorded lists carry over when a host is installed and later removed.
UiHost& Host() {
  UiHost* host = CurrentHost();
  if (host) return *host;
  static DefaultHost fallback;
  return fallback;
}

// Only the pointer is kept, so the host must stay alive until another one, or null, is installed.
void SetHost(UiHost* host) { CurrentHost() = host; }

int AfxMessageBox(const std::string& text, unsigned type) { return Host().MessageBox(text, "Vorplex", type); }

int HeadlessHost::MessageBox(const std::string& text, const std::string& caption, unsigned type) {
  shown.push_back(Shown{"message", text, caption, type});
  // A scripted answer is returned as queued, without a check that the box has such a button.
  if (messageAnswers.empty()) return DefaultAnswer(type);
  int answer = messageAnswers.front();
  messageAnswers.pop_front();
  return answer;
}

FileDialogResult HeadlessHost::FileDialog(const FileDialogRequest& request) {
  shown.push_back(Shown{"file", request.title, "", 0});
  fileRequests.push_back(request);
  // A default result has ok set to false, which callers see as Cancel.
  if (fileAnswers.empty()) return FileDialogResult{};
  FileDialogResult answer = fileAnswers.front();
  fileAnswers.pop_front();
  return answer;
}

bool HeadlessHost::PickFolder(const std::string& title, std::string& folder) {
  shown.push_back(Shown{"folder", title, "", 0});
  if (folderAnswers.empty()) return false;
  std::string answer = folderAnswers.front();
  folderAnswers.pop_front();
  // An empty answer is used up like any other, but the caller's folder stays unchanged.
  if (answer.empty()) return false;
  folder = answer;
  return true;
}

bool UiHost::PickFont(const FontPickRequest&, std::string&) { return false; }

bool HeadlessHost::PickFont(const FontPickRequest& request, std::string& face) {
  shown.push_back(Shown{"font", request.title, "", 0});
  fontRequests.push_back(request);
  if (fontAnswers.empty()) return false;
  std::string answer = fontAnswers.front();
  fontAnswers.pop_front();
  if (answer.empty()) return false;
  face = answer;
  return true;
}

bool UiHost::PickColor(const ColorPickRequest&, unsigned&) { return false; }

bool HeadlessHost::PickColor(const ColorPickRequest& request, unsigned& color) {
  shown.push_back(Shown{"color", request.title, "", request.color});
  colorRequests.push_back(request);
  if (colorAnswers.empty()) return false;
  const long long answer = colorAnswers.front();
  colorAnswers.pop_front();
  // The sign is tested before masking, because -1 & 0xFFFFFF would give 0xFFFFFF, a valid white.
  if (answer < 0) return false;
  color = static_cast<unsigned>(answer & 0xFFFFFF);
  return true;
}

// Stores its own pixel copy, so the caller may change or destroy the image afterwards. When the
// copy cannot be created, nothing is recorded.
bool HeadlessHost::SetClipboardImage(const CBitmap& image) {
  CBitmap copy;
  if (!copy.Create(image.Width(), image.Height())) return false;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) copy.Row(y)[x] = image.Row(y)[x];
  clipboardImages.push_back(std::move(copy));
  return true;
}

bool HeadlessHost::ShowTextFile(const std::string& path) {
  shown.push_back(Shown{"text", path, "", 0});
  return true;
}

bool HeadlessHost::TakeInputEvent(InputEvent& event) {
  if (input.empty()) return false;
  event = input.front();
  input.pop_front();
  return true;
}

std::unique_ptr<DialogWindow> UiHost::CreateDialogWindow(CDialog& dialog, const DialogTemplate& tmpl, bool modal) {
  return std::make_unique<HeadlessDialog>(dialog, tmpl, modal, nullptr);
}

bool UiHost::IsWindowEnabled(CWnd*) { return true; }

void UiHost::EnableWindow(CWnd*, bool) {}

std::unique_ptr<DialogWindow> HeadlessHost::CreateDialogWindow(CDialog& dialog, const DialogTemplate& tmpl,
                                                               bool modal) {
  // The window receives a pointer to this host, so the host has to outlive it.
  return std::make_unique<HeadlessDialog>(dialog, tmpl, modal, this);
}

namespace {
// Gives null when the window is not a dialog, or when its dialog has no headless window at the
// moment.
HeadlessDialog* HeadlessWindowOf(CWnd* window) {
  auto* dialog = dynamic_cast<CDialog*>(window);
  return dialog ? dynamic_cast<HeadlessDialog*>(dialog->Window()) : nullptr;
}
}  // namespace

bool HeadlessHost::IsWindowEnabled(CWnd* window) {
  if (!window) return mainWindowEnabled;
  HeadlessDialog* headless = HeadlessWindowOf(window);
  // A window without a headless dialog behind it counts as disabled here, unlike in the base,
  // which reports every window enabled.
  return headless ? headless->windowEnabled : false;
}

void HeadlessHost::EnableWindow(CWnd* window, bool enable) {
  if (!window) {
    mainWindowEnabled = enable;
    return;
  }
  if (HeadlessDialog* headless = HeadlessWindowOf(window)) headless->windowEnabled = enable;
}

void HeadlessHost::PumpEvents() {
  // Counting comes first, so a click scheduled for the next pump is due in this pass.
  ++pumpCount;
  // Clicks due now, in the order they were asked for; a click may schedule
  // further ones, so the list is taken out first.
  std::vector<PumpClick> due;
  for (auto it = pumpClicks_.begin(); it != pumpClicks_.end();) {
    if (it->atPump <= pumpCount) {
      due.push_back(*it);
      it = pumpClicks_.erase(it);
    } else {
      ++it;
    }
  }
  for (const PumpClick& click : due) {
    // The dialog is looked up anew for each click, since an earlier click may have closed it. A
    // click whose dialog is not open is dropped, not retried.
    if (HeadlessDialog* dialog = FindOpenDialog(click.templateId)) dialog->Click(click.controlId);
  }
  if (onPump) onPump(*this);
}

void HeadlessHost::ClickAtPump(int n, unsigned templateId, int controlId) {
  // Stores an absolute pump number: with pumpCount at 5, n = 3 is due at pump 8. Values below 1
  // count as 1, so a click scheduled from within a pump waits for a later one.
  pumpClicks_.push_back(PumpClick{pumpCount + (n < 1 ? 1 : n), templateId, controlId});
}

HeadlessDialog* HeadlessHost::FindOpenDialog(unsigned templateId) const {
  // Searches from the back, so the newest wins when one template is open twice.
  for (auto it = openDialogs.rbegin(); it != openDialogs.rend(); ++it) {
    if ((*it)->Template().id == templateId) return *it;
  }
  return nullptr;
}

bool HeadlessHost::TakeKeyPress(int* key) {
  for (auto it = input.begin(); it != input.end(); ++it) {
    if (it->kind == InputEvent::kKeyDown) {
      if (key) *key = it->key;
      // Erasing invalidates the deque's iterators, so the key is read before this and the loop is
      // left right after.
      input.erase(it);
      return true;
    }
  }
  return false;
}

bool HeadlessHost::PeekInputEvent(InputEvent& event) {
  if (input.empty()) return false;
  event = input.front();
  return true;
}

// Keeps the order in which the boxes were shown and skips other kinds of entries.
std::vector<std::string> HeadlessHost::Messages() const {
  std::vector<std::string> out;
  for (const Shown& s : shown) {
    if (s.kind == "message") out.push_back(s.text);
  }
  return out;
}

}  // namespace vorplex::ui
