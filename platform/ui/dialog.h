// The dialog layer: a dialog class per dialog, constructed with the number
// of its template, with public members, OnInitDialog, handlers bound to
// control ids, OnOK/OnCancel and data exchange between members and controls
// by control id.  Dialog code talks to the DialogWindow interface only; the
// UI host makes the window (a wx window built from the template, or a
// headless one that holds control states for tests).
//
// A dialog in a nutshell:
//
//   class CAskName : public ui::CDialog {
//    public:
//     CAskName() : CDialog(IDD_ASKNAME) {
//       OnClicked(IDC_RESET, [this] { SetDlgItemText(IDC_NAME, ""); });
//     }
//     std::string m_strName;
//     int m_nCount = 1;
//    protected:
//     void DoDataExchange(ui::CDataExchange* pDX) override {
//       ui::DDX_Text(pDX, IDC_NAME, m_strName);
//       ui::DDX_Text(pDX, IDC_COUNT, m_nCount);
//       ui::DDV_MinMaxInt(pDX, m_nCount, 1, 99);
//     }
//   };
//   CAskName dlg;  dlg.m_strName = "x";
//   if (dlg.DoModal() == ui::IDOK) use(dlg.m_strName);
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/types.h"
#include "platform/ui/dlgtemplate.h"
#include "platform/ui/uihost.h"

namespace vorplex::ui {

// Any window a dialog can be owned by (dialogs themselves; null stands for
// the program's main window).
class CWnd {
 public:
  virtual ~CWnd() = default;
};

// What a control reports to its dialog.
enum class ControlEvent {
  kClicked,        // button, check box, radio button
  kDoubleClicked,  // list box item, button
  kSelChange,      // list or combo box selection
  kEditChange,     // edit text changed by the user
  kSetFocus,
  kKillFocus,
  kScrolled,           // scroll bar: moved by the user (read the new place with GetPos)
  kCellClicked,        // grid: left button on a cell (CDialog::GridEventInfo)
  kHeaderRightClicked, // grid: right button on a column header
  kRowDropped,         // grid with kRowDrag: a row dragged and let go over the grid
  kDropDown,           // combo box: its list is about to open
  kCellValidate,       // grid: an edited cell is being left (CDialog::ValidateGridCell)
  kRowHeaderCleared,   // grid: the user cleared a row's header cell (column 0) with Delete
};

// What the user asked of a scroll bar.  The toolkit may already have moved
// the box; a dialog that steps by its own amounts places it itself.
enum class ScrollCode {
  kThumb,  // the box dragged (read the place with GetPos)
  kLineUp,
  kLineDown,
  kPageUp,
  kPageDown,
};

// The cells of a grid column.
enum class GridCellKind {
  kText,      // edited by typing
  kReadOnly,  // shown only (the program may still set it)
  kChoice,    // one of the column's choices
  kCheck,     // a check box holding "1" or "0"
};

// One column of a grid control.  Widths are pixels.
struct GridColumn {
  std::string header;
  int width = 60;
  GridCellKind kind = GridCellKind::kText;
  std::vector<std::string> choices;  // kChoice
  std::string defaultValue;          // what a new row holds
  bool centered = true;
};

// The key of a choice entry: its text up to the first tab.
std::string GridChoiceKey(const std::string& entry);

// Solid fills while a dialog paints, in client pixels.
class DialogPainter {
 public:
  virtual ~DialogPainter() = default;
  virtual void FillRect(const CRect& rect, COLORREF color) = 0;
};

// One open dialog window and its controls, addressed by control id.  Calls
// on an id the window does not hold do nothing and return empty values.
class DialogWindow {
 public:
  virtual ~DialogWindow() = default;

  virtual bool HasControl(int id) const = 0;
  virtual std::string GetText(int id) const = 0;
  virtual void SetText(int id, const std::string& text) = 0;
  // Check boxes and radio buttons: 0 clear, 1 checked, 2 indeterminate.
  virtual int GetCheck(int id) const = 0;
  virtual void SetCheck(int id, int state) = 0;
  // List and combo boxes.
  virtual void ResetContent(int id) = 0;
  virtual int AddString(int id, const std::string& text) = 0;  // the new item's index
  virtual int InsertString(int id, int index, const std::string& text) = 0;  // -1 appends
  virtual int DeleteString(int id, int index) = 0;  // items left, -1 for a bad index
  virtual int GetCount(int id) const = 0;
  virtual std::string GetItemText(int id, int index) const = 0;
  virtual int GetCurSel(int id) const = 0;  // -1: none
  virtual void SetCurSel(int id, int index) = 0;  // -1 clears
  // List boxes with kMultiSel: the selected items in ascending order, and
  // one item selected or not (-1: every item).
  virtual std::vector<int> GetSelItems(int /*id*/) const { return {}; }
  virtual void SetItemSelected(int /*id*/, int /*index*/, bool /*selected*/) {}
  // Progress bars and scroll bars.
  virtual void SetRange(int id, int low, int high) = 0;
  virtual void SetPos(int id, int pos) = 0;
  virtual int GetPos(int id) const = 0;
  // Bitmap buttons and pictures.
  virtual void SetBitmap(int id, int bitmap) = 0;
  // Grids.  Rows and columns count from 0 (the headers are not rows);
  // new rows hold the columns' default values.  Windows without grids keep
  // the defaults below.
  virtual void SetGridColumns(int /*id*/, const std::vector<GridColumn>& /*columns*/, int /*headerHeight*/) {}
  virtual int GetGridRowCount(int /*id*/) const { return 0; }
  virtual void SetGridRowCount(int /*id*/, int /*rows*/) {}
  virtual std::string GetCellText(int /*id*/, int /*row*/, int /*col*/) const { return std::string(); }
  virtual void SetCellText(int /*id*/, int /*row*/, int /*col*/, const std::string& /*text*/) {}
  // The cell's background and text colours.
  virtual void SetCellColors(int /*id*/, int /*row*/, int /*col*/, COLORREF /*back*/, COLORREF /*text*/) {}
  // A check cell's caption, shown beside its box (the cell's text stays
  // "1" or "0").
  virtual void SetCellCaption(int /*id*/, int /*row*/, int /*col*/, const std::string& /*caption*/) {}
  // Grids with kRowDrag: the selected row, -1 none.
  virtual int GetGridSelection(int /*id*/) const { return -1; }
  virtual void SetGridSelection(int /*id*/, int /*row*/) {}
  // Tooltips of a column: over its header and over its cells.
  virtual void SetGridColumnTips(int /*id*/, int /*col*/, const std::string& /*headerTip*/,
                                 const std::string& /*cellTip*/) {}
  // Replaces the choices of a choice column.  Entries may hold columns
  // separated by tabs, shown under the tab-separated `title` (empty: no
  // title line); choosing an entry puts its first column, the key, into
  // the cell.
  virtual void SetGridChoices(int /*id*/, int /*col*/, const std::string& /*title*/,
                              const std::vector<std::string>& /*entries*/) {}
  // Ends an edit still open in the grid the way leaving the cell does;
  // false when the dialog refused the value (the cell stays in edit).
  virtual bool CommitGridEdit(int /*id*/) { return true; }

  virtual void Enable(int id, bool enable) = 0;
  virtual bool IsEnabled(int id) const = 0;
  virtual void Show(int id, bool show) = 0;
  virtual bool IsVisible(int id) const = 0;
  virtual void SetFocus(int id) = 0;
  virtual int GetFocus() const = 0;  // 0: no control has the focus
  // Edit fields: selects characters [start, end), -1 end selects to the end.
  virtual void SetSel(int id, int start, int end) = 0;
  // Edit fields: the selected characters [start, end) (start == end: the
  // caret only).  An edit that lost the focus reports the selection it had
  // when it lost it.
  virtual void GetSel(int /*id*/, int& start, int& end) const { start = end = 0; }

  // The control's rectangle in the dialog's client pixels.
  virtual CRect GetControlRect(int id) const = 0;
  virtual CRect MapDialogRect(const CRect& dialogUnits) const = 0;

  virtual void SetCaption(const std::string& text) = 0;
  virtual std::string GetCaption() const = 0;
  virtual void CenterOnOwner() = 0;
  virtual void Invalidate() = 0;

  // Modal dialogs: runs until EndModal and returns its result.
  virtual int RunModal() = 0;
  virtual void EndModal(int result) = 0;
  // Modeless dialogs: shows the window.
  virtual void ShowModeless() = 0;
  // Modeless dialogs: shows the window without taking the focus from the
  // window that has it.
  virtual void ShowModelessInactive() { ShowModeless(); }
  // Modeless dialogs: hides the window, which stays in existence.
  virtual void HideModeless() {}
};

class CDialog;

// The direction and state of one data exchange.  A failed check shows its
// message, puts the focus on the offending control and marks the exchange
// failed; the later calls of the same exchange do nothing.
class CDataExchange {
 public:
  CDataExchange(CDialog* dialog, bool saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}

  CDialog* m_pDlgWnd;
  bool m_bSaveAndValidate;  // true: controls to members
  int m_idLastControl = 0;
  bool m_bEditLastControl = false;
  bool m_bFailed = false;

  // Shows `message` and fails on the last control exchanged.
  void Fail(const std::string& message);
  DialogWindow* Window() const;
};

// Text fields.  Numbers are shown with "%d", "%u" and "%.15g"; a text that
// is not a whole number of the type gets "Please enter an integer.",
// "Please enter a positive integer." or "Please enter a number." and leaves
// both the member and the control as they were.
void DDX_Text(CDataExchange* pDX, int id, std::string& value);
void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, unsigned& value);
void DDX_Text(CDataExchange* pDX, int id, double& value);
// Check boxes: 0, 1 (or 2 for three-state boxes).
void DDX_Check(CDataExchange* pDX, int id, int& value);
void DDX_Check(CDataExchange* pDX, int id, bool& value);  // an indeterminate box reads as true
// A radio group starting at `firstId`: the index of the checked button,
// -1 when none is.
void DDX_Radio(CDataExchange* pDX, int firstId, int& value);
// List and combo boxes: the selected index, or the selected item's text
// (towards the control the first item equal to the text, ignoring case, is
// selected; for a combo box with an edit field the text is set as typed).
void DDX_LBIndex(CDataExchange* pDX, int id, int& index);
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
void DDX_LBString(CDataExchange* pDX, int id, std::string& value);
void DDX_CBString(CDataExchange* pDX, int id, std::string& value);
// Range checks on the value just exchanged (only when saving):
// "Please enter an integer between %1 and %2." and
// "Please enter a number between %1 and %2.".
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minValue, int maxValue);
void DDV_MinMaxUInt(CDataExchange* pDX, unsigned value, unsigned minValue, unsigned maxValue);
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minValue, double maxValue);
void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int maxChars);

// The messages of the checks above, with the bounds filled in.
std::string IntegerRangeMessage(long long minValue, long long maxValue);
std::string NumberRangeMessage(double minValue, double maxValue);

class CDialog : public CWnd {
 public:
  explicit CDialog(unsigned nIDTemplate, CWnd* pParent = nullptr);
  ~CDialog() override;
  CDialog(const CDialog&) = delete;
  CDialog& operator=(const CDialog&) = delete;

  unsigned GetTemplateId() const { return m_nIDTemplate; }
  const DialogTemplate* GetTemplate() const { return m_pTemplate; }
  CWnd* GetParent() const { return m_pParent; }

  // Runs the dialog modally: IDOK, IDCANCEL or what EndDialog was given;
  // -1 when the template is unknown or no window could be made.
  virtual int DoModal();
  // Creates the dialog as a modeless window; false when it cannot be made.
  bool CreateModeless(CWnd* pParent);
  // The same, shown without taking the focus.
  bool CreateModelessInactive(CWnd* pParent);
  // A modeless window hidden (it stays) or shown again without the focus.
  void ShowModelessWindow(bool bShow);
  virtual bool DestroyWindow();
  bool HasWindow() const { return m_window != nullptr; }
  DialogWindow* Window() const { return m_window.get(); }

  // Moves members to controls (false) or controls to members with checks
  // (true); false when a check failed.
  bool UpdateData(bool bSaveAndValidate = true);
  void EndDialog(int result);
  bool IsEnded() const { return m_bEnded; }

  // Handlers bound to a control id.
  using Handler = std::function<void()>;
  void OnControl(int id, ControlEvent event, Handler handler);
  void OnClicked(int id, Handler handler) { OnControl(id, ControlEvent::kClicked, std::move(handler)); }

  // Control shorthands (do nothing without a window).
  void SetDlgItemText(int id, const std::string& text);
  std::string GetDlgItemText(int id) const;
  void CheckDlgButton(int id, int state);
  int IsDlgButtonChecked(int id) const;
  void CheckRadioButton(int firstId, int lastId, int checkedId);
  void EnableDlgItem(int id, bool enable);
  void ShowDlgItem(int id, bool show);
  void GotoDlgCtrl(int id);
  void SetWindowText(const std::string& text);
  void CenterWindow();
  // Gives a push button the bitmap resource `bitmap` (OK 303, Cancel 302).
  void AttachBitmapButton(int id, int bitmap);
  CRect GetControlRect(int id) const;
  // The control Enter presses instead of the template's default button;
  // a control without a click handler (a scroll bar) makes Enter do nothing.
  void SetDefID(int id) { m_nDefId = id; }

  // Where the grid event being handled happened: the cell (row -1 for a
  // header), and for kRowDropped the row dragged (row) and the row it was
  // let go on (dropRow, -1 below the last row).
  // For kCellValidate, the text the user left in the cell (the handler
  // may rewrite it with SetGridEditText or refuse it with RefuseGridEdit).
  struct GridEventInfo {
    int row = -1;
    int col = -1;
    int dropRow = -1;
    std::string text;
    bool refused = false;
  };
  const GridEventInfo& GridEvent() const { return m_gridEvent; }
  // Inside a kCellValidate handler: the text the cell keeps instead of the
  // one typed; or the refusal, with a message shown first (none when
  // empty).  A refused cell keeps its old value and stays in edit.
  void SetGridEditText(const std::string& text) { m_gridEvent.text = text; }
  void RefuseGridEdit(const std::string& message);
  // Called by the window when the user leaves an edited cell of grid `id`
  // with `text`: runs the kCellValidate handler (none accepts everything)
  // and returns whether the value is taken, with `text` as the cell is to
  // hold it.
  bool ValidateGridCell(int id, int row, int col, std::string& text);
  // What the user asked of the scroll bar whose kScrolled is being
  // handled (kThumb outside such a handler).
  ScrollCode ScrollRequest() const { return m_scrollCode; }

  // Called by the window.
  void HandleControlEvent(int id, ControlEvent event);
  void HandleGridEvent(int id, ControlEvent event, const GridEventInfo& info);
  void HandleScroll(int id, ScrollCode code);
  void HandleCommand(int id) { HandleControlEvent(id, ControlEvent::kClicked); }
  void HandleEnter();
  void HandleLButtonDown(unsigned flags, CPoint point) { OnLButtonDown(flags, point); }
  void HandlePaint(DialogPainter& painter) { OnPaint(painter); }

 protected:
  // The base moves the members into the controls and returns true (the
  // window then gives the focus to the first control of the tab order).
  virtual bool OnInitDialog();
  // The base exchanges and checks the controls and ends with IDOK; a failed
  // check keeps the dialog open.
  virtual void OnOK();
  virtual void OnCancel();
  virtual void DoDataExchange(CDataExchange* pDX);
  virtual void OnPaint(DialogPainter&) {}
  virtual void OnLButtonDown(unsigned /*flags*/, CPoint /*point*/) {}

 private:
  bool MakeWindow(bool modal);

  unsigned m_nIDTemplate;
  CWnd* m_pParent;
  const DialogTemplate* m_pTemplate = nullptr;
  std::unique_ptr<DialogWindow> m_window;
  bool m_bModal = false;
  bool m_bEnded = false;
  int m_nResult = IDCANCEL;
  std::map<std::pair<int, ControlEvent>, Handler> m_handlers;
  GridEventInfo m_gridEvent;
  ScrollCode m_scrollCode = ScrollCode::kThumb;
  int m_nDefId = 0;
};

}  // namespace vorplex::ui
