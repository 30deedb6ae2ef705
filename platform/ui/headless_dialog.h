// The headless dialog window: it holds the state of every control of the
// template, so a test can open a dialog, change controls the way a user
// would, press a button and read the dialog's members.  Dialog units are
// two pixels each way.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"

namespace vorplex::ui {

class HeadlessHost;

class HeadlessDialog : public DialogWindow {
 public:
  struct ControlState {
    ControlKind kind = ControlKind::kStatic;
    unsigned style = 0;
    std::string text;
    int check = 0;
    std::vector<std::string> items;
    int selection = -1;
    std::vector<char> marks;  // kMultiSel list boxes: one per item, 1 selected
    bool enabled = true;
    bool visible = true;
    int low = 0;
    int high = 100;
    int pos = 0;
    int bitmap = 0;
    int selStart = 0;
    int selEnd = 0;
    CRect rect;  // client pixels
    // Grids.
    struct Cell {
      std::string text;
      COLORREF back = RGB(255, 255, 255);
      COLORREF fore = RGB(0, 0, 0);
      std::string caption;  // check cells: the text beside the box
    };
    std::vector<GridColumn> columns;
    int headerHeight = 0;
    std::vector<std::vector<Cell>> cells;  // [row][col]
    struct ColumnExtra {
      std::string headerTip;
      std::string cellTip;
      std::string choiceTitle;
    };
    std::vector<ColumnExtra> extras;  // per column, set by SetGridColumnTips and SetGridChoices
    // A cell whose typed value was refused: it stays in edit with the text.
    struct CellEdit {
      int row = -1;
      int col = -1;
      std::string text;
    };
    CellEdit editing;
  };
  struct Fill {
    CRect rect;
    COLORREF color;
  };

  // `host` may be null (no script, no record).
  HeadlessDialog(CDialog& dialog, const DialogTemplate& tmpl, bool modal, HeadlessHost* host);
  ~HeadlessDialog() override;

  // DialogWindow.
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
  void SetGridColumns(int id, const std::vector<GridColumn>& columns, int headerHeight) override;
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
  int GetFocus() const override { return focus_; }
  void SetSel(int id, int start, int end) override;
  void GetSel(int id, int& start, int& end) const override;
  CRect GetControlRect(int id) const override;
  CRect MapDialogRect(const CRect& dialogUnits) const override;
  void SetCaption(const std::string& text) override { caption_ = text; }
  std::string GetCaption() const override { return caption_; }
  void CenterOnOwner() override { centered_ = true; }
  void Invalidate() override { ++invalidations_; }
  int RunModal() override;
  void EndModal(int result) override;
  void ShowModeless() override {
    shown_ = true;
    shownInactive_ = false;
  }
  void ShowModelessInactive() override {
    shown_ = true;
    shownInactive_ = true;
  }
  void HideModeless() override { shown_ = false; }

  // What a user does.  Each returns false, and does nothing, when the
  // control is missing, hidden, disabled or of the wrong kind.
  bool Type(int id, const std::string& text);  // edit fields and combo boxes
  bool Click(int id);                           // buttons, check boxes, radio buttons
  bool Select(int id, int index);               // list and combo boxes
  bool DoubleClick(int id, int index);          // list boxes
  // Moves the focus the way Tab or a click does: the control that had it
  // reports kKillFocus, the new one kSetFocus.  Typing, clicking and
  // selecting move the focus the same way first.
  bool FocusOn(int id);
  // Scroll bars: the user moves the box to `pos` (clamped to the range).
  bool Scroll(int id, int pos);
  // Edit fields: the user selects characters [start, end) with the mouse
  // (the focus moves there first).
  bool SelectText(int id, int start, int end);
  // Combo boxes: the user opens the list (the focus moves there first).
  bool DropDown(int id);
  // The user chooses item `id` of the dialog's menu; false when the menu
  // has no such item or shows it disabled.
  bool ChooseMenu(int id);
  // Scroll bars: the user clicks an arrow or the bar beside the box; the
  // box stays where it is unless the dialog moves it.
  bool ScrollStep(int id, ScrollCode code);
  // Multi-selection list boxes: a Ctrl click on item `index` selects it or
  // takes it out of the selection.
  bool ToggleItem(int id, int index);
  // Grids.  TypeCell edits a text cell and leaves it, ChooseCell picks
  // choice `index` of a choice cell (its key goes into the cell); both let
  // the dialog validate the value first, and a refused value leaves the
  // cell as it was and in edit (CellInEdit).  ClickCell reports the click and then, on a check cell,
  // toggles it as the grid does; RightClickHeader reports a click on a
  // column header; DragRow drags row `from` and lets go on row `to` (-1
  // below the last row) of a grid with kRowDrag.
  bool TypeCell(int id, int row, int col, const std::string& text);
  bool ChooseCell(int id, int row, int col, int index);
  bool ClickCell(int id, int row, int col);
  bool RightClickHeader(int id, int col);
  // Clears the header cell (column 0) of row `row` as the Delete key does.
  bool ClearRowHeader(int id, int row);
  bool DragRow(int id, int from, int to);
  // The refused edit still open in the grid, or null.
  const ControlState::CellEdit* CellInEdit(int id) const;
  // What the grid shows when the pointer rests on a column's header (row
  // -1) or on one of its cells; empty without a tip.
  std::string GridToolTip(int id, int row, int col) const;
  // The title line above a choice column's entries.
  std::string GridChoiceTitle(int id, int col) const;
  // The caption shown beside a check cell's box; empty until set.
  std::string CellCaption(int id, int row, int col) const;
  // The colours of a grid cell (back, text); black on white until set.
  std::pair<COLORREF, COLORREF> CellColors(int id, int row, int col) const;
  void PressEnter() { dialog_.HandleEnter(); }
  void PressEscape() { dialog_.HandleCommand(IDCANCEL); }
  void CloseBox() { dialog_.HandleCommand(IDCANCEL); }
  void MouseDown(CPoint point) { dialog_.HandleLButtonDown(1, point); }
  // Lets the dialog paint and returns its fills.
  std::vector<Fill> Paint();

  const ControlState* State(int id) const;
  const DialogTemplate& Template() const { return tmpl_; }
  CDialog& Dialog() { return dialog_; }
  bool IsModal() const { return modal_; }
  bool IsShown() const { return shown_; }
  // Shown (last) without taking the focus.
  bool ShownInactive() const { return shownInactive_; }
  bool IsCentered() const { return centered_; }
  bool Ended() const { return ended_; }
  int Result() const { return result_; }
  // Ids that dialog code addressed but the template does not hold.
  const std::vector<int>& MissingControls() const { return missing_; }
  // Owner state of this window, for dialogs opened over it.
  bool windowEnabled = true;

 private:
  ControlState* Get(int id);
  const ControlState* Get(int id) const;
  bool Usable(int id, const ControlState*& state) const;
  void Missing(int id) const;
  const ControlState::Cell* CellOf(int id, int row, int col) const;
  void MoveFocus(int id);
  // Validates and stores a value the user leaves in a cell.
  void LeaveCell(int id, int row, int col, const std::string& text);

  CDialog& dialog_;
  const DialogTemplate& tmpl_;
  bool modal_;
  HeadlessHost* host_;
  int record_ = -1;
  std::map<int, ControlState> controls_;
  std::string caption_;
  int focus_ = 0;
  bool shown_ = false;
  bool shownInactive_ = false;
  bool centered_ = false;
  bool ended_ = false;
  int result_ = IDCANCEL;
  int invalidations_ = 0;
  mutable std::vector<int> missing_;
};

}  // namespace vorplex::ui
