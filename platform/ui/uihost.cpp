#include "platform/ui/uihost.h"

#include "platform/textviewer.h"

namespace vorplex::ui {
namespace {

// The default host answers every question with its default and records
// nothing beyond its own lists; file viewers are started for real.
class DefaultHost : public HeadlessHost {
 public:
  bool ShowTextFile(const std::string& path) override {
    HeadlessHost::ShowTextFile(path);
    return vorplex::ShowTextFile(path);
  }
};

UiHost*& CurrentHost() {
  static UiHost* host = nullptr;
  return host;
}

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

UiHost& Host() {
  UiHost* host = CurrentHost();
  if (host) return *host;
  static DefaultHost fallback;
  return fallback;
}

void SetHost(UiHost* host) { CurrentHost() = host; }

int AfxMessageBox(const std::string& text, unsigned type) { return Host().MessageBox(text, "Vorplex", type); }

int HeadlessHost::MessageBox(const std::string& text, const std::string& caption, unsigned type) {
  shown.push_back(Shown{"message", text, caption, type});
  if (messageAnswers.empty()) return DefaultAnswer(type);
  int answer = messageAnswers.front();
  messageAnswers.pop_front();
  return answer;
}

FileDialogResult HeadlessHost::FileDialog(const FileDialogRequest& request) {
  shown.push_back(Shown{"file", request.title, "", 0});
  fileRequests.push_back(request);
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
  if (answer.empty()) return false;
  folder = answer;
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

std::vector<std::string> HeadlessHost::Messages() const {
  std::vector<std::string> out;
  for (const Shown& s : shown) {
    if (s.kind == "message") out.push_back(s.text);
  }
  return out;
}

}  // namespace vorplex::ui
