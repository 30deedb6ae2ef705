// The grids of the dialog windows: their building and events, columns,
// cells, selection, tips and the keyed choice cells.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include <wx/combo.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/renderer.h>
#include <wx/textctrl.h>

#include "app/wx/wxhost.h"
#include "app/wx/wxprivate.h"

namespace vorplex::wx {

// A grid: no row labels; the columns come from SetGridColumns.  Left clicks
// on cells are reported before the grid handles them; right clicks on a
// column header are reported instead of the grid's own handling.  With
// kRowDrag whole rows are selected, and a row dragged onto another place
// of the grid is reported when the button is let go there.
wxWindow* WxDialogWindow::BuildGrid(const ui::DialogItem& item, const wxPoint& pos, const wxSize& size) {
  // Starts with no rows and no columns. SetGridColumns has to come before SetGridRowCount, because
  // added rows take their default values from the recorded columns. wxWANTS_CHARS lets the grid
  // receive keys such as Tab and Enter that the dialog would otherwise use for navigation.
  auto* grid = new wxGrid(native_, item.id == -1 ? wxID_ANY : item.id, pos, size, wxWANTS_CHARS | wxBORDER_SUNKEN);
  bool rows = (item.style & ui::kRowDrag) != 0;
  grid->CreateGrid(0, 0, rows ? wxGrid::wxGridSelectRows : wxGrid::wxGridSelectCells);
  grid->SetRowLabelSize(0);
  grid->DisableDragRowSize();
  if (rows) {
    // In a grid whose rows are dragged a press on a cell must not open an editor, and the frame
    // around the current cell is dropped because whole rows are selected.
    grid->EnableEditing(false);
    grid->SetCellHighlightPenWidth(0);
  }
  // Without an id the grid has no entry and its events could not be told apart, so nothing is
  // bound.
  if (item.id == -1) return grid;
  const int id = item.id;
  // Leaving an edited cell: the dialog may refuse the value or rewrite it.
  grid->Bind(wxEVT_GRID_CELL_CHANGING, [dlg = native_, id](wxGridEvent& e) {
    if (WxDialogWindow* owner = dlg->Owner()) owner->ValidateGridEdit(id, e);
  });
  // Second half of a rewritten edit. ValidateGridEdit runs before the grid stores the typed text,
  // so a replacement written there would be overwritten; it waits in rewrite_ until this event. If
  // "5" is typed and the dialog changes it to "5.0", the grid stores "5" first and this handler
  // then puts in "5.0". The id, row and column must match, so that a leftover is not written into
  // another cell.
  grid->Bind(wxEVT_GRID_CELL_CHANGED, [dlg = native_, id, grid](wxGridEvent& e) {
    e.Skip();
    WxDialogWindow* owner = dlg->Owner();
    if (!owner || owner->rewrite_.id != id || owner->rewrite_.row != e.GetRow() || owner->rewrite_.col != e.GetCol())
      return;
    std::string text = owner->rewrite_.text;
    // The pending rewrite is cleared before the cell is written, so it is applied once.
    owner->rewrite_ = Rewrite{};
    ++owner->updating_;
    grid->SetCellValue(e.GetRow(), e.GetCol(), ToWx(text));
    --owner->updating_;
  });
  // The tooltips of the column under the pointer, over the cells and over
  // the header.
  auto tipOf = [dlg = native_, id](int col, bool header) {
    // The owner and its entry are looked up at each call because tips and columns can change after
    // the grid is built and the owner may be gone. A column without tips gives an empty text,
    // which removes the tooltip.
    WxDialogWindow* owner = dlg->Owner();
    const Entry* e = owner ? owner->Find(id) : nullptr;
    if (!e || col < 0 || col >= static_cast<int>(e->tips.size())) return wxString();
    return ToWx(header ? e->tips[static_cast<size_t>(col)].first : e->tips[static_cast<size_t>(col)].second);
  };
  auto showTip = [](wxWindow* w, const wxString& tip) {
    // The mouse sends many motion events over the same column. Setting an equal tip again would
    // disturb the one being shown, so equal texts end here.
    if (w->GetToolTipText() == tip) return;
    if (tip.empty()) w->UnsetToolTip();
    else w->SetToolTip(tip);
  };
  grid->GetGridWindow()->Bind(wxEVT_MOTION, [grid, tipOf, showTip](wxMouseEvent& e) {
    e.Skip();
    // Mouse positions are relative to the visible part, while the grid's lookups count from its
    // origin. With the grid scrolled down by 200 pixels, a pointer at y 30 stands over the row at
    // 230. Below the last row the lookup is negative and no tip is shown.
    wxPoint u = grid->CalcUnscrolledPosition(e.GetPosition());
    int row = grid->YToRow(u.y);
    int col = grid->XToCol(u.x);
    showTip(grid->GetGridWindow(), row < 0 ? wxString() : tipOf(col, false));
  });
  grid->GetGridColLabelWindow()->Bind(wxEVT_MOTION, [grid, tipOf, showTip](wxMouseEvent& e) {
    e.Skip();
    // The header scrolls sideways with the cells but not downwards, so just x is converted and y
    // is passed as 0.
    int col = grid->XToCol(grid->CalcUnscrolledPosition(wxPoint(e.GetX(), 0)).x);
    showTip(grid->GetGridColLabelWindow(), tipOf(col, true));
  });
  grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, [dlg = native_, id](wxGridEvent& e) {
    e.Skip();
    dlg->GridCommand(id, ui::ControlEvent::kCellClicked, e.GetRow(), e.GetCol(), -1);
  });
  grid->Bind(wxEVT_GRID_LABEL_RIGHT_CLICK, [dlg = native_, id](wxGridEvent& e) {
    // A column header reports row -1 with its column. Row labels have a row, and the corner has -1
    // for both, so these go on to the grid's own handling.
    if (e.GetRow() != -1 || e.GetCol() < 0) {
      e.Skip();
      return;
    }
    dlg->GridCommand(id, ui::ControlEvent::kHeaderRightClicked, -1, e.GetCol(), -1);
  });
  // Delete on a row's header cell (column 0) clears it: reported, the
  // dialog decides what becomes of the row.
  grid->Bind(wxEVT_KEY_DOWN, [dlg = native_, id, grid](wxKeyEvent& e) {
    const int key = e.GetKeyCode();
    // Other keys, other columns and an empty grid keep the grid's usual behaviour. While an editor
    // is open, Delete and Backspace belong to the text being typed.
    if ((key != WXK_DELETE && key != WXK_BACK) || grid->GetGridCursorCol() != 0 || grid->GetGridCursorRow() < 0 ||
        grid->IsCellEditControlEnabled()) {
      e.Skip();
      return;
    }
    const int row = grid->GetGridCursorRow();
    // Reported after the key event has ended, because the dialog may remove the row in reply. The
    // row is copied now, as the cursor may have moved by then.
    dlg->CallAfter([dlg, id, row] { dlg->GridCommand(id, ui::ControlEvent::kRowHeaderCleared, row, 0, -1); });
  });
  if (!rows) return grid;
  struct DragState {
    int row = -1;
    bool moved = false;
    wxPoint start;
  };
  // The press, move and release handlers share this state. The shared pointer held by the handlers
  // keeps it alive after this method has returned.
  auto drag = std::make_shared<DragState>();
  wxWindow* cells = grid->GetGridWindow();
  auto rowAt = [grid](const wxPoint& p) {
    wxPoint u = grid->CalcUnscrolledPosition(p);
    return grid->YToRow(u.y);
  };
  cells->Bind(wxEVT_LEFT_DOWN, [drag, rowAt](wxMouseEvent& e) {
    e.Skip();
    drag->row = rowAt(e.GetPosition());
    drag->moved = false;
    drag->start = e.GetPosition();
  });
  cells->Bind(wxEVT_MOTION, [drag, cells](wxMouseEvent& e) {
    e.Skip();
    if (drag->row < 0 || !e.LeftIsDown()) return;
    wxPoint d = e.GetPosition() - drag->start;
    // A drag begins once the sideways and downward distances add up to more than 4 pixels: a move
    // of 3 and 1 is still a click, 3 and 2 is a drag. The flag stays set until release, so moving
    // back to the start does not turn it into a click again, and the cursor is changed once.
    if (!drag->moved && std::abs(d.x) + std::abs(d.y) > 4) {
      drag->moved = true;
      cells->SetCursor(wxCursor(wxCURSOR_HAND));
    }
  });
  cells->Bind(wxEVT_LEFT_UP, [dlg = native_, id, drag, rowAt, cells](wxMouseEvent& e) {
    e.Skip();
    // The state is copied and cleared before the checks, so the early returns below cannot leave a
    // drag running or the hand cursor showing.
    int from = drag->row;
    bool moved = drag->moved;
    drag->row = -1;
    drag->moved = false;
    cells->SetCursor(wxNullCursor);
    if (from < 0 || !moved) return;
    wxSize client = cells->GetClientSize();
    wxPoint p = e.GetPosition();
    if (p.x < 0 || p.y < 0 || p.x >= client.x || p.y >= client.y) return;  // let go outside the grid
    // Below the last row the lookup gives -1, which differs from a real row and is reported as the
    // target. The dialog's handler has to expect it.
    int to = rowAt(p);
    if (to == from) return;
    // Reported after the grid has finished with the button.
    dlg->CallAfter([dlg, id, from, to] { dlg->GridCommand(id, ui::ControlEvent::kRowDropped, from, to, to); });
  });
  return grid;
}

namespace {

// Gives null for null and for other controls, so callers can pass an entry's window unchecked.
wxGrid* GridOf(wxWindow* window) { return dynamic_cast<wxGrid*>(window); }

// Includes the null check for the grid, so callers need no separate one before they use a cell.
bool CellInside(const wxGrid* grid, int row, int col) {
  return grid && row >= 0 && col >= 0 && row < grid->GetNumberRows() && col < grid->GetNumberCols();
}

// A header text too wide for its column, broken into lines at its blanks.
wxString WrapHeader(wxGrid* grid, const wxString& text, int width) {
  wxFont font = grid->GetLabelFont();
  auto fits = [&](const wxString& line) {
    int w = 0, h = 0;
    grid->GetTextExtent(line, &w, &h, nullptr, nullptr, &font);
    // Leaves 4 pixels in all for the margins, so the text does not touch the column's borders.
    return w + 4 <= width;
  };
  // A text that fits stays on one line, and one without a blank cannot be broken, so both are
  // returned unchanged.
  if (fits(text) || text.Find(' ') == wxNOT_FOUND) return text;
  wxString out, line;
  for (const wxString& word : wxSplit(text, ' ', '\0')) {
    wxString longer = line.empty() ? word : line + " " + word;
    // Words are added to a line while they fit. At width 60, if "Track Width" measures 64 and
    // "Width Min" 55, then "Track Width Min" becomes "Track" above "Width Min", since 55 + 4 is
    // still within 60. A single word that is too wide gets a line of its own, because an empty
    // line accepts its first word unchecked.
    if (!line.empty() && !fits(longer)) {
      out += line + "\n";
      line = word;
    } else {
      line = longer;
    }
  }
  return out + line;
}

}  // namespace

void WxDialogWindow::SetGridColumns(int id, const std::vector<ui::GridColumn>& columns, int headerHeight) {
  Entry* e = Find(id);
  wxGrid* grid = e ? GridOf(e->window) : nullptr;
  if (!grid) return;
  ++updating_;
  e->columns = columns;
  // The old columns are removed together with their cell texts, while the row count stays. Default
  // values are not filled in here for rows that already exist; SetGridRowCount writes them into
  // the rows it adds.
  if (grid->GetNumberCols() > 0) grid->DeleteCols(0, grid->GetNumberCols());
  grid->AppendCols(static_cast<int>(columns.size()));
  if (headerHeight > 0) grid->SetColLabelSize(headerHeight);
  for (size_t i = 0; i < columns.size(); ++i) {
    const ui::GridColumn& c = columns[i];
    int col = static_cast<int>(i);
    grid->SetColLabelValue(col, WrapHeader(grid, ToWx(c.header), c.width));
    grid->SetColSize(col, c.width);
    // SetColAttr takes over the attribute, and the attribute takes over its editor and renderer,
    // so nothing is released here.
    auto* attr = new wxGridCellAttr;
    if (c.centered) attr->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    switch (c.kind) {
      case ui::GridCellKind::kText:
        break;
      case ui::GridCellKind::kReadOnly:
        attr->SetReadOnly();
        break;
      case ui::GridCellKind::kChoice: {
        wxArrayString choices;
        for (const std::string& choice : c.choices) choices.Add(ToWx(choice));
        attr->SetEditor(new wxGridCellChoiceEditor(choices));
        break;
      }
      case ui::GridCellKind::kCheck:
        attr->SetEditor(new wxGridCellBoolEditor);
        attr->SetRenderer(new wxGridCellBoolRenderer);
        break;
    }
    grid->SetColAttr(col, attr);
  }
  // This setting is static and holds for the check cells of every grid in the program.
  // CaptionCheckRenderer compares with the same "1", so the two must change together.
  wxGridCellBoolEditor::UseStringValues("1", "0");
  --updating_;
}

int WxDialogWindow::GetGridRowCount(int id) const {
  const Entry* e = Find(id);
  wxGrid* grid = e ? GridOf(e->window) : nullptr;
  return grid ? grid->GetNumberRows() : 0;
}

void WxDialogWindow::SetGridRowCount(int id, int rows) {
  Entry* e = Find(id);
  wxGrid* grid = e ? GridOf(e->window) : nullptr;
  if (!grid || rows < 0) return;
  ++updating_;
  // An open editor might stand in a row about to be removed, so it is closed first. updating_ is
  // already raised, so its value is stored without asking the dialog to validate it.
  if (grid->IsCellEditControlEnabled()) grid->DisableCellEditControl();
  int old = grid->GetNumberRows();
  // Rows are taken from the end: going from 5 to 3 deletes 2 rows starting at index 3. The rows
  // that remain keep their contents.
  if (rows < old) grid->DeleteRows(rows, old - rows);
  if (rows > old) {
    grid->AppendRows(rows - old);
    for (int r = old; r < rows; ++r) {
      // Writes defaults into the new rows alone. The second bound covers a recorded column list
      // that is longer than the grid's real column count.
      for (size_t c = 0; c < e->columns.size() && static_cast<int>(c) < grid->GetNumberCols(); ++c)
        grid->SetCellValue(r, static_cast<int>(c), ToWx(e->columns[c].defaultValue));
    }
  }
  --updating_;
}

std::string WxDialogWindow::GetCellText(int id, int row, int col) const {
  const Entry* e = Find(id);
  wxGrid* grid = e ? GridOf(e->window) : nullptr;
  if (!CellInside(grid, row, col)) return std::string();
  // A cell being edited holds its typed value in the editor (not while
  // that value is being validated: the dialog reads the stored cells).
  if (validating_ == 0 && grid->IsCellEditControlEnabled()) grid->SaveEditControlValue();
  // Saving the editor above can run the dialog's ValidateGridCell. If the dialog refuses the typed
  // value, the cell still holds the old one and that is what is returned.
  return FromWx(grid->GetCellValue(row, col));
}

void WxDialogWindow::SetCellText(int id, int row, int col, const std::string& text) {
  Entry* e = Find(id);
  wxGrid* grid = e ? GridOf(e->window) : nullptr;
  if (!CellInside(grid, row, col)) return;
  ++updating_;
  grid->SetCellValue(row, col, ToWx(text));
  --updating_;
}

void WxDialogWindow::SetCellColors(int id, int row, int col, COLORREF back, COLORREF text) {
  Entry* e = Find(id);
  wxGrid* grid = e ? GridOf(e->window) : nullptr;
  if (!CellInside(grid, row, col)) return;
  grid->SetCellBackgroundColour(row, col, ToColour(back));
  grid->SetCellTextColour(row, col, ToColour(text));
  // Setting the colours changes the cell's attributes but does not repaint it, so the cell is
  // refreshed explicitly.
  grid->RefreshBlock(row, col, row, col);
}

namespace {

// A check cell with a caption: the box at the left, the caption beside it.
class CaptionCheckRenderer : public wxGridCellRenderer {
 public:
  explicit CaptionCheckRenderer(const wxString& caption) : caption_(caption) {}
  void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
            bool isSelected) override {
    // The base class paints the background, including the selection colour, so it has to come
    // before the box and the caption.
    wxGridCellRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
    const wxSize box = wxRendererNative::Get().GetCheckBoxSize(&grid);
    // The box sits 2 pixels from the left and is centred in height: a 13-pixel box in a 20-pixel
    // row starts 3 pixels down. The caption begins 6 pixels plus the box width from the cell's
    // edge.
    const wxRect boxRect(rect.x + 2, rect.y + (rect.height - box.y) / 2, box.x, box.y);
    const bool on = grid.GetCellValue(row, col) == "1";
    wxRendererNative::Get().DrawCheckBox(&grid, dc, boxRect, on ? static_cast<int>(wxCONTROL_CHECKED) : 0);
    wxRect text = rect;
    text.x += box.x + 6;
    // In a column narrower than the box the remaining width would be negative, so it stops at 0.
    text.width = std::max(0, text.width - box.x - 6);
    dc.SetFont(attr.GetFont());
    dc.SetTextForeground(isSelected ? grid.GetSelectionForeground() : attr.GetTextColour());
    grid.DrawTextRectangle(dc, caption_, text, wxALIGN_LEFT, wxALIGN_CENTRE);
  }
  wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int, int) override {
    dc.SetFont(attr.GetFont());
    const wxSize box = wxRendererNative::Get().GetCheckBoxSize(&grid);
    const wxSize text = dc.GetTextExtent(caption_);
    return wxSize(box.x + 8 + text.x, std::max(box.y, text.y) + 2);
  }
  wxGridCellRenderer* Clone() const override { return new CaptionCheckRenderer(caption_); }

 private:
  wxString caption_;
};

}  // namespace

void WxDialogWindow::SetCellCaption(int id, int row, int col, const std::string& caption) {
  Entry* e = Find(id);
  wxGrid* grid = e ? GridOf(e->window) : nullptr;
  if (!CellInside(grid, row, col)) return;
  // The cell's own renderer takes precedence over the column's, and the grid takes ownership of
  // it. The column's editor is not touched, so a check cell still toggles as before.
  grid->SetCellRenderer(row, col, new CaptionCheckRenderer(ToWx(caption)));
  grid->RefreshBlock(row, col, row, col);
}

int WxDialogWindow::GetGridSelection(int id) const {
  const Entry* e = Find(id);
  wxGrid* grid = e ? GridOf(e->window) : nullptr;
  if (!grid) return -1;
  // This counts selected rows, so a few selected cells alone give -1. With several rows selected
  // the first one in the toolkit's list is returned.
  wxArrayInt rows = grid->GetSelectedRows();
  return rows.empty() ? -1 : rows[0];
}

void WxDialogWindow::SetGridSelection(int id, int row) {
  Entry* e = Find(id);
  wxGrid* grid = e ? GridOf(e->window) : nullptr;
  if (!grid) return;
  ++updating_;
  // The old selection is dropped before the row is checked, so a row out of range, such as -1,
  // serves to clear the selection.
  grid->ClearSelection();
  if (row >= 0 && row < grid->GetNumberRows()) {
    grid->SelectRow(row);
    grid->MakeCellVisible(row, 0);
  }
  --updating_;
}

void WxDialogWindow::SetGridColumnTips(int id, int col, const std::string& headerTip, const std::string& cellTip) {
  Entry* e = Find(id);
  if (!e || !GridOf(e->window) || col < 0 || col >= static_cast<int>(e->columns.size())) return;
  // The tips are kept in step with the recorded columns, so SetGridColumns has to run first.
  // Resizing keeps the tips already given to other columns.
  e->tips.resize(e->columns.size());
  e->tips[static_cast<size_t>(col)] = {headerTip, cellTip};
}

namespace {

// Returns at least one field, even for an empty text, which lets callers read fields[0] without a
// check. Empty fields are kept: two tabs in a row give an empty column between their neighbours.
std::vector<wxString> SplitTabs(const std::string& text) {
  std::vector<wxString> out;
  size_t start = 0;
  while (true) {
    size_t tab = text.find('\t', start);
    out.push_back(ToWx(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start)));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return out;
}

// The dropped list of a keyed choice cell: one row per entry, its
// tab-separated columns under the title's.
class KeyedChoicePopup : public wxListView, public wxComboPopup {
 public:
  KeyedChoicePopup(std::string title, std::vector<std::string> entries)
      : title_(std::move(title)), entries_(std::move(entries)) {}

  bool Create(wxWindow* parent) override {
    long style = wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SIMPLE;
    if (title_.empty()) style |= wxLC_NO_HEADER;
    if (!wxListView::Create(parent, wxID_ANY, wxPoint(0, 0), wxDefaultSize, style)) return false;
    std::vector<wxString> titles = SplitTabs(title_);
    size_t columns = titles.size();
    // The list is as wide as its longest line. With 2 titles and an entry of 3 fields there are 3
    // columns, the last one without a heading.
    for (const std::string& entry : entries_) columns = std::max(columns, SplitTabs(entry).size());
    for (size_t c = 0; c < columns; ++c)
      InsertColumn(static_cast<long>(c), c < titles.size() ? titles[c] : wxString());
    for (size_t r = 0; r < entries_.size(); ++r) {
      std::vector<wxString> fields = SplitTabs(entries_[r]);
      long row = InsertItem(static_cast<long>(r), fields[0]);
      for (size_t c = 1; c < fields.size(); ++c) SetItem(row, static_cast<long>(c), fields[c]);
    }
    // The widths are measured after the rows are in, because they follow the contents as well as
    // the headings.
    for (size_t c = 0; c < columns; ++c) SetColumnWidth(static_cast<int>(c), wxLIST_AUTOSIZE_USEHEADER);
    // A click on a row takes its key and closes the list; beside the rows the hit test finds
    // nothing and the list stays open. The rows are in the order of entries_, so the item number
    // is also the entry's index. value_ is set before Dismiss because the combo control reads it
    // while closing.
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
      int flags = 0;
      long item = HitTest(e.GetPosition(), flags);
      if (item >= 0 && item < static_cast<long>(entries_.size())) {
        value_ = ToWx(ui::GridChoiceKey(entries_[static_cast<size_t>(item)]));
        Dismiss();
      }
    });
    return true;
  }
  wxWindow* GetControl() override { return this; }
  void SetStringValue(const wxString& s) override {
    // The value is kept even if no entry has that key, so opening and closing the list does not
    // lose a cell's unlisted value.
    value_ = s;
    for (size_t r = 0; r < entries_.size(); ++r) {
      if (ToWx(ui::GridChoiceKey(entries_[r])) == s) {
        Select(static_cast<long>(r));
        EnsureVisible(static_cast<long>(r));
        return;
      }
    }
  }
  wxString GetStringValue() const override { return value_; }
  wxSize GetAdjustedSize(int minWidth, int prefHeight, int maxHeight) override {
    int width = 0;
    for (int c = 0; c < GetColumnCount(); ++c) width += GetColumnWidth(c);
    // Room for every entry and the title line, up to what the screen allows.
    wxRect row;
    // The height of a real row is used if there is one; an empty list estimates it from the font.
    int rowHeight = GetItemCount() > 0 && GetItemRect(0, row) ? row.height : GetCharHeight() + 4;
    int height = rowHeight * (GetItemCount() + (title_.empty() ? 0 : 1)) + 8;
    // The preferred height limits the list, though to no less than three rows, and the screen's
    // maximum is applied last. With 18-pixel rows, 20 entries and a title, 18 * 21 + 8 gives 386;
    // a preferred height of 200 cuts it to 200.
    if (prefHeight > 0) height = std::min(height, std::max(prefHeight, rowHeight * 3));
    return wxSize(std::max(minWidth, width + 24), std::min(maxHeight, height));
  }

 private:
  std::string title_;
  std::vector<std::string> entries_;
  wxString value_;
};

// A choice cell whose list shows the entries' columns and whose cell keeps
// the key of the entry chosen.
class KeyedChoiceEditor : public wxGridCellEditor {
 public:
  KeyedChoiceEditor(std::string title, std::vector<std::string> entries)
      : title_(std::move(title)), entries_(std::move(entries)) {}

  void Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler) override {
    auto* combo = new wxComboCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxCB_READONLY);
    combo->SetPopupControl(new KeyedChoicePopup(title_, entries_));
    m_control = combo;
    // The base class attaches the grid's event handler to m_control, so the control must be
    // assigned before this call.
    wxGridCellEditor::Create(parent, id, evtHandler);
  }
  void BeginEdit(int row, int col, wxGrid* grid) override {
    // The stored value is remembered so that Reset can bring it back when the edit is cancelled.
    value_ = grid->GetTable()->GetValue(row, col);
    Combo()->SetValue(value_);
    Combo()->SetFocus();
  }
  // Must not write to the grid. False tells the grid that nothing changed, and no change events
  // follow. On true the grid sends its changing event first and calls ApplyEdit only if that is
  // not vetoed, so value_ carries the new key between the two calls.
  bool EndEdit(int, int, const wxGrid*, const wxString& oldval, wxString* newval) override {
    wxString value = Combo()->GetValue();
    if (value == oldval) return false;
    value_ = value;
    if (newval) *newval = value;
    return true;
  }
  void ApplyEdit(int row, int col, wxGrid* grid) override { grid->GetTable()->SetValue(row, col, value_); }
  void Reset() override { Combo()->SetValue(value_); }
  wxGridCellEditor* Clone() const override { return new KeyedChoiceEditor(title_, entries_); }
  wxString GetValue() const override { return Combo()->GetValue(); }

 private:
  // The cast holds because Create makes the control a wxComboCtrl; before Create there is no
  // control to use.
  wxComboCtrl* Combo() const { return static_cast<wxComboCtrl*>(m_control); }
  std::string title_;
  std::vector<std::string> entries_;
  wxString value_;
};

}  // namespace

void WxDialogWindow::SetGridChoices(int id, int col, const std::string& title, const std::vector<std::string>& entries) {
  Entry* e = Find(id);
  wxGrid* grid = e ? GridOf(e->window) : nullptr;
  if (!grid || col < 0 || col >= static_cast<int>(e->columns.size()) || col >= grid->GetNumberCols()) return;
  ++updating_;
  if (grid->IsCellEditControlEnabled() && grid->GetGridCursorCol() == col) grid->HideCellEditControl();
  e->columns[static_cast<size_t>(col)].choices = entries;
  // The new attribute replaces the column's old one as a whole, so the centring has to be set
  // again along with the editor.
  auto* columnAttr = new wxGridCellAttr;
  if (e->columns[static_cast<size_t>(col)].centered) columnAttr->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
  columnAttr->SetEditor(new KeyedChoiceEditor(title, entries));
  grid->SetColAttr(col, columnAttr);
  --updating_;
}

bool WxDialogWindow::CommitGridEdit(int id) {
  Entry* e = Find(id);
  wxGrid* grid = e ? GridOf(e->window) : nullptr;
  if (!grid || !grid->IsCellEditControlEnabled()) return true;
  // Closing the editor runs ValidateGridEdit before it returns, and that sets editRefused_ on a
  // refusal. The flag is reset first, because an unchanged value triggers no validation and an
  // older refusal would otherwise be returned. With no editor open there is nothing to refuse and
  // the answer is true.
  editRefused_ = false;
  grid->DisableCellEditControl();
  return !editRefused_;
}

void WxDialogWindow::ValidateGridEdit(int id, wxGridEvent& event) {
  // Values written by the program are not put to the dialog, which would otherwise be asked about
  // its own changes.
  if (updating_ != 0) return;
  const int row = event.GetRow(), col = event.GetCol();
  std::string typed = FromWx(event.GetString());
  std::string text = typed;
  // While the dialog decides, GetCellText must not save the open editor, as that would start the
  // same validation again. The counter makes it read the stored cells instead.
  ++validating_;
  bool accepted = dialog_.ValidateGridCell(id, row, col, text);
  --validating_;
  if (!accepted) {
    editRefused_ = true;
    // The veto keeps the old value in the cell. The editor is reopened with the text as typed, not
    // with what the dialog may have made of it, so the user can correct the entry.
    event.Veto();
    ReopenGridEdit(id, row, col, typed);
    return;
  }
  editRefused_ = false;
  // Noted just when the dialog changed the text; the grid still stores the typed value next, and
  // the changed-event handler then replaces it.
  if (text != typed) rewrite_ = Rewrite{id, row, col, text};
}

// A refused value: the cell goes back into edit with the text typed, once
// the grid has finished closing the editor.
void WxDialogWindow::ReopenGridEdit(int id, int row, int col, const std::string& text) {
  native_->CallAfter([dlg = native_, id, row, col, text] {
    WxDialogWindow* owner = dlg->Owner();
    Entry* e = owner ? owner->Find(id) : nullptr;
    wxGrid* grid = e ? GridOf(e->window) : nullptr;
    // By the time this runs the rows may have changed or another cell may be in edit, and then the
    // reopening is dropped.
    if (!CellInside(grid, row, col) || grid->IsCellEditControlEnabled()) return;
    grid->SetGridCursor(row, col);
    // Opening the editor loads the stored value into it, so the refused text is put in afterwards.
    grid->EnableCellEditControl();
    // GetCellEditor returns a counted reference, which the DecRef at the end gives back.
    wxGridCellEditor* editor = grid->GetCellEditor(row, col);
    if (!editor) return;
    if (auto* edit = dynamic_cast<wxTextCtrl*>(editor->GetControl())) edit->SetValue(ToWx(text));
    else if (auto* combo = dynamic_cast<wxComboCtrl*>(editor->GetControl())) combo->SetValue(ToWx(text));
    editor->DecRef();
  });
}

}  // namespace vorplex::wx
