// What the program asks of the user interface outside its own dialogs:
// message boxes, file and folder dialogs, the text viewer, the wait cursor
// and the input queue.  The wx program installs its host at start-up; tests
// install a headless host that answers from a script and records what was
// shown.  With no host installed, a headless host that answers every
// question with its default is used, so core code never blocks.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/bitmap.h"

namespace vorplex::ui {

class CDialog;
class CWnd;
class DialogWindow;
class HeadlessDialog;
struct DialogTemplate;

// Message box buttons and icons, and the answers.
enum MessageBoxType : unsigned {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_ABORTRETRYIGNORE = 0x2,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_RETRYCANCEL = 0x5,
  MB_TYPEMASK = 0xF,
  MB_ICONHAND = 0x10,
  MB_ICONSTOP = 0x10,
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONEXCLAMATION = 0x30,
  MB_ICONWARNING = 0x30,
  MB_ICONINFORMATION = 0x40,
  MB_ICONASTERISK = 0x40,
  MB_ICONMASK = 0xF0,
  MB_DEFBUTTON2 = 0x100,
};
enum DialogResult : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// A file dialog request.  `filter` has the "Name (*.ext) |*.ext||" form.
struct FileDialogRequest {
  bool open = true;
  std::string title;
  std::string filter;
  std::string defaultExt;
  std::string fileName;
  std::string initialFolder;
  bool multiSelect = false;
  bool overwritePrompt = false;
  bool showReadOnly = false;
};

struct FileDialogResult {
  bool ok = false;
  std::vector<std::string> paths;
  int filterIndex = 1;        // 1-based, as the dialog reports it
  bool readOnlyChecked = false;
};

// A font picker request: the face names to choose from and the one shown
// chosen at first.
struct FontPickRequest {
  std::string title;
  std::vector<std::string> faces;
  std::string face;
};

// A colour dialog request: the colour shown chosen at first (0x00BBGGRR)
// and whether the custom-colour part is open from the start.
struct ColorPickRequest {
  std::string title;
  unsigned color = 0;
  bool full = true;
};

// One entry of the input queue, for polls during long work.
struct InputEvent {
  enum Kind { kKeyDown, kMouse, kOther, kMouseMove };
  Kind kind = kOther;
  int key = 0;
};

class UiHost {
 public:
  virtual ~UiHost() = default;
  // Returns IDOK, IDCANCEL, IDYES, IDNO... as the buttons of `type` allow.
  virtual int MessageBox(const std::string& text, const std::string& caption, unsigned type) = 0;
  virtual FileDialogResult FileDialog(const FileDialogRequest& request) = 0;
  // False on Cancel; `folder` holds the start folder and receives the choice.
  virtual bool PickFolder(const std::string& title, std::string& folder) = 0;
  // Lets the user choose one of the request's faces; false on Cancel,
  // else `face` receives the choice.  The base answers Cancel.
  virtual bool PickFont(const FontPickRequest& request, std::string& face);
  // The colour dialog; false on Cancel, else `color` (0x00BBGGRR)
  // receives the choice.  The base answers Cancel.
  virtual bool PickColor(const ColorPickRequest& request, unsigned& color);
  // Shows a report or log without waiting; false when no viewer starts.
  virtual bool ShowTextFile(const std::string& path) = 0;
  virtual void BeginWaitCursor() = 0;
  virtual void EndWaitCursor() = 0;
  // Takes the next waiting input event out of the queue; false when none.
  virtual bool TakeInputEvent(InputEvent& event) = 0;
  // Takes the first waiting key press out of the queue and leaves every
  // other waiting event where it is; false when no key press waits.
  virtual bool TakeKeyPress(int* key = nullptr) = 0;
  // Looks at the next waiting input event without taking it; false when
  // none waits (or the host cannot tell).
  virtual bool PeekInputEvent(InputEvent& event) {
    (void)event;
    return false;
  }
  // Dispatches waiting window events (a step of a long operation).
  virtual void PumpEvents() = 0;

  // Makes the window of `dialog` from its template, not yet shown.  The
  // base makes a headless window that answers a modal run with Cancel.
  virtual std::unique_ptr<DialogWindow> CreateDialogWindow(CDialog& dialog, const DialogTemplate& tmpl, bool modal);
  // Owner windows; null stands for the program's main window.
  virtual bool IsWindowEnabled(CWnd* window);
  virtual void EnableWindow(CWnd* window, bool enable);
  // Shows the wait cursor again when something replaced it.
  virtual void RestoreWaitCursor() {}
  // Puts a picture on the clipboard; false when there is no clipboard.
  virtual bool SetClipboardImage(const CBitmap& /*image*/) { return false; }
};

// The host in use (never null).
UiHost& Host();
// Installs a host (not owned); null restores the default headless host.
void SetHost(UiHost* host);

// Shorthand: a message box with the program's caption "Vorplex".
int AfxMessageBox(const std::string& text, unsigned type = MB_OK);

// A host for tests and the headless driver.  Every question is answered
// from the queued answers, or with the default of its buttons (IDOK, IDYES
// for a Yes/No box, Cancel for file and folder dialogs) when the queue is
// empty.  Everything shown is recorded, texts exactly as given.
class HeadlessHost : public UiHost {
 public:
  struct Shown {
    std::string kind;  // "message", "file", "folder", "font", "color", "text", "dialog"
    std::string text;  // message text, dialog title or file path
    std::string caption;
    unsigned type = 0;  // message box type; for a dialog its template; for a colour the one shown first
  };

  // What the user does with a modal dialog: set controls and press a
  // button through the dialog's methods.  A script that leaves the dialog
  // open is followed by Cancel, so a run never blocks.
  struct DialogScript {
    unsigned templateId = 0;  // 0: whatever dialog opens next
    std::function<void(HeadlessDialog&)> act;
  };
  // One dialog shown, with how it ended.
  struct DialogRecord {
    unsigned templateId = 0;
    std::string caption;
    bool modal = false;
    int result = 0;       // the modal result; 0 while open or for modeless
    bool forced = false;  // ended by the host after Cancel did not end it
  };

  int MessageBox(const std::string& text, const std::string& caption, unsigned type) override;
  FileDialogResult FileDialog(const FileDialogRequest& request) override;
  bool PickFolder(const std::string& title, std::string& folder) override;
  bool PickFont(const FontPickRequest& request, std::string& face) override;
  bool PickColor(const ColorPickRequest& request, unsigned& color) override;
  bool ShowTextFile(const std::string& path) override;
  void BeginWaitCursor() override { ++waitCursorDepth; }
  void EndWaitCursor() override {
    if (waitCursorDepth > 0) --waitCursorDepth;
  }
  bool TakeInputEvent(InputEvent& event) override;
  bool TakeKeyPress(int* key = nullptr) override;
  bool PeekInputEvent(InputEvent& event) override;
  void PumpEvents() override;
  std::unique_ptr<DialogWindow> CreateDialogWindow(CDialog& dialog, const DialogTemplate& tmpl, bool modal) override;
  bool IsWindowEnabled(CWnd* window) override;
  void EnableWindow(CWnd* window, bool enable) override;
  void RestoreWaitCursor() override { ++waitCursorRestores; }
  bool SetClipboardImage(const CBitmap& image) override;

  // Presses control `controlId` of the open dialog of template
  // `templateId` during the `n`-th event pump from now (n >= 1).
  void ClickAtPump(int n, unsigned templateId, int controlId);
  // The open dialog of `templateId` shown last, or null.
  HeadlessDialog* FindOpenDialog(unsigned templateId) const;

  // The script.
  std::deque<int> messageAnswers;
  std::deque<FileDialogResult> fileAnswers;
  std::deque<std::string> folderAnswers;  // "" answers Cancel
  std::deque<std::string> fontAnswers;    // "" answers Cancel
  std::deque<long long> colorAnswers;     // 0x00BBGGRR; -1 answers Cancel
  std::deque<InputEvent> input;
  std::deque<DialogScript> dialogScripts;
  // Called on every event pump after the scheduled clicks.
  std::function<void(HeadlessHost&)> onPump;
  bool mainWindowEnabled = true;

  // The record.
  std::vector<Shown> shown;
  std::vector<FileDialogRequest> fileRequests;
  std::vector<FontPickRequest> fontRequests;
  std::vector<ColorPickRequest> colorRequests;
  int waitCursorDepth = 0;
  int pumpCount = 0;
  int waitCursorRestores = 0;
  std::vector<DialogRecord> dialogs;
  std::vector<HeadlessDialog*> openDialogs;
  std::vector<CBitmap> clipboardImages;  // a copy of every picture put on the clipboard

  // Texts of the message boxes shown so far.
  std::vector<std::string> Messages() const;

 private:
  struct PumpClick {
    int atPump;
    unsigned templateId;
    int controlId;
  };
  std::vector<PumpClick> pumpClicks_;
};

}  // namespace vorplex::ui
