// The wxWidgets side of the UI layer: the host the program installs at
// start-up, and the dialog window it builds from a dialog template.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/string.h>

class wxGridEvent;

#include "platform/ui/dialog.h"
#include "platform/ui/uihost.h"

namespace vorplex {

// The toolkit takes menu and tool ids below 32767 only; the program's
// command ids (32774 to 59402) are shifted down by this much on their way
// into menus, toolbars and accelerator tables and back.
inline constexpr int kWxCommandOffset = 30000;
inline int WxIdOfCommand(int command) { return command - kWxCommandOffset; }
inline int CommandOfWxId(int wxId) { return wxId + kWxCommandOffset; }

}  // namespace vorplex

namespace vorplex::wx {

// The picture as the toolkit's image (an empty picture gives a 1 x 1 image).
wxImage ToWxImage(const CBitmap& bitmap);

// CP1252 bytes to the toolkit and back.
wxString ToWx(const std::string& bytes);
std::string FromWx(const wxString& text);

class WxDialogWindow;

class WxHost : public ui::UiHost, public wxEventFilter {
 public:
  WxHost();
  ~WxHost() override;

  int MessageBox(const std::string& text, const std::string& caption, unsigned type) override;
  ui::FileDialogResult FileDialog(const ui::FileDialogRequest& request) override;
  bool PickFolder(const std::string& title, std::string& folder) override;
  bool PickFont(const ui::FontPickRequest& request, std::string& face) override;
  bool PickColor(const ui::ColorPickRequest& request, unsigned& color) override;
  bool ShowTextFile(const std::string& path) override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;
  void RestoreWaitCursor() override;
  bool SetClipboardImage(const CBitmap& image) override;
  bool TakeInputEvent(ui::InputEvent& event) override;
  bool TakeKeyPress(int* key = nullptr) override;
  void PumpEvents() override;
  std::unique_ptr<ui::DialogWindow> CreateDialogWindow(ui::CDialog& dialog, const ui::DialogTemplate& tmpl,
                                                       bool modal) override;
  bool IsWindowEnabled(ui::CWnd* window) override;
  void EnableWindow(ui::CWnd* window, bool enable) override;

  // The toolkit window of `window` (null: the main window), or null.
  static wxWindow* NativeWindow(ui::CWnd* window);

  int FilterEvent(wxEvent& event) override;

 private:
  std::deque<ui::InputEvent> input_;
  bool polling_ = false;
  int busy_ = 0;
};

// The toolkit dialog the window builds.
class WxDialog;

class WxDialogWindow : public ui::DialogWindow {
 public:
  WxDialogWindow(ui::CDialog& dialog, const ui::DialogTemplate& tmpl, bool modal, wxWindow* parent);
  ~WxDialogWindow() override;

  bool HasControl(int id) const override;
  std::string GetText(int id) const override;
  void SetText(int id, const std::string& text) override;
  int GetCheck(int id) const override;
  void SetCheck(int id, int state) override;
  void ResetContent(int id) override;
  int AddString(int id, const std::string& text) override;
  int InsertString(int id, int index, const std::string& text) override;
  int DeleteString(int id, int index) override;
  int GetCount(int id) const override;
  std::string GetItemText(int id, int index) const override;
  int GetCurSel(int id) const override;
  void SetCurSel(int id, int index) override;
  std::vector<int> GetSelItems(int id) const override;
  void SetItemSelected(int id, int index, bool selected) override;
  void SetRange(int id, int low, int high) override;
  void SetPos(int id, int pos) override;
  int GetPos(int id) const override;
  void SetBitmap(int id, int bitmap) override;
  void SetGridColumns(int id, const std::vector<ui::GridColumn>& columns, int headerHeight) override;
  int GetGridRowCount(int id) const override;
  void SetGridRowCount(int id, int rows) override;
  std::string GetCellText(int id, int row, int col) const override;
  void SetCellText(int id, int row, int col, const std::string& text) override;
  void SetCellColors(int id, int row, int col, COLORREF back, COLORREF text) override;
  void SetCellCaption(int id, int row, int col, const std::string& caption) override;
  int GetGridSelection(int id) const override;
  void SetGridSelection(int id, int row) override;
  void SetGridColumnTips(int id, int col, const std::string& headerTip, const std::string& cellTip) override;
  void SetGridChoices(int id, int col, const std::string& title, const std::vector<std::string>& entries) override;
  bool CommitGridEdit(int id) override;
  void Enable(int id, bool enable) override;
  bool IsEnabled(int id) const override;
  void Show(int id, bool show) override;
  bool IsVisible(int id) const override;
  void SetFocus(int id) override;
  int GetFocus() const override;
  void SetSel(int id, int start, int end) override;
  void GetSel(int id, int& start, int& end) const override;
  CRect GetControlRect(int id) const override;
  CRect MapDialogRect(const CRect& dialogUnits) const override;
  void SetCaption(const std::string& text) override;
  std::string GetCaption() const override;
  void CenterOnOwner() override;
  void Invalidate() override;
  int RunModal() override;
  void EndModal(int result) override;
  void ShowModeless() override;
  void ShowModelessInactive() override;
  void HideModeless() override;

  wxDialog* Native() const;
  // The toolkit control of `id`; null for a swatch rectangle or a missing id.
  wxWindow* Control(int id) const;
  ui::CDialog& Dialog() { return dialog_; }
  const ui::DialogTemplate& Template() const { return tmpl_; }

 private:
  friend class WxDialog;
  struct Entry {
    ui::ControlKind kind;
    unsigned style;
    wxWindow* window = nullptr;  // null for swatch rectangles
    CRect rect;                  // client pixels
    bool enabled = true;
    bool visible = true;
    int low = 0;
    int high = 100;
    int pos = 0;
    std::vector<ui::GridColumn> columns;  // grids
    long selStart = 0;                    // edits: the selection when the focus left
    long selEnd = 0;
    std::vector<std::pair<std::string, std::string>> tips;  // grids: header and cell tip per column
  };
  Entry* Find(int id);
  const Entry* Find(int id) const;
  void Build();
  void BindFocusEvents(wxWindow* window, int id);
  // The dialog's menu: a strip of buttons above the controls, each popping
  // up its menu (a dialog has no menu bar).  Returns the strip's height.
  int BuildMenuButtons();
  wxWindow* BuildGrid(const ui::DialogItem& item, const wxPoint& pos, const wxSize& size);
  int IdOf(wxWindow* window) const;

  ui::CDialog& dialog_;
  const ui::DialogTemplate& tmpl_;
  bool modal_;
  WxDialog* native_ = nullptr;
  std::map<int, Entry> controls_;
  int baseX_ = 6;
  int baseY_ = 13;
  int updating_ = 0;  // >0 while the program itself changes controls
  int validating_ = 0;     // >0 while the dialog validates a grid cell
  bool editRefused_ = false;  // the last cell value left was refused
  // Grids: the value a cell keeps instead of the one typed, set while the
  // dialog validates and stored once the grid has taken the edit.
  struct Rewrite {
    int id = 0, row = -1, col = -1;
    std::string text;
  };
  Rewrite rewrite_;
  void ValidateGridEdit(int id, wxGridEvent& event);
  void ReopenGridEdit(int id, int row, int col, const std::string& text);
};

}  // namespace vorplex::wx
