// The headless dialog window: the control states, what a user would do to
// them (type, click, select, focus, scroll) and the grid controls.
#include "platform/ui/headless_dialog.h"

#include <algorithm>

#include "platform/strings.h"

namespace vorplex::ui {
namespace {

// Keeps the state of a dialog's controls in memory and lets a script act on them as a user would,
// with no real window. Program calls such as SetText find a control through Get and change it
// without events. User actions such as Click are checked by Usable, may move the focus, change the
// state and then call the dialog's handlers. A handler may end the dialog, which is why ended_ is
// tested again between steps. RunModal joins the two sides: it plays a queued script and cancels
// whatever is left open.
constexpr int kBaseX = 8;  // two pixels per dialog unit each way
constexpr int kBaseY = 16;

bool IsList(ControlKind kind) { return kind == ControlKind::kListBox || kind == ControlKind::kComboBox; }

class RecordingPainter : public DialogPainter {
 public:
  void FillRect(const CRect& rect, COLORREF color) override { fills.push_back({rect, color}); }
  std::vector<HeadlessDialog::Fill> fills;
};

}  // namespace

// A null host is allowed: the state works, but nothing is recorded and no script runs. Otherwise
// the host holds a plain pointer to this object until the destructor removes it, so the host must
// outlive the dialog.
HeadlessDialog::HeadlessDialog(CDialog& dialog, const DialogTemplate& tmpl, bool modal, HeadlessHost* host)
    : dialog_(dialog), tmpl_(tmpl), modal_(modal), host_(host), caption_(tmpl.caption) {
  for (const DialogItem& item : tmpl.items) {
    if (item.id == -1) continue;
    ControlState state;
    state.kind = item.kind;
    state.style = item.style;
    // GetText reads these two kinds from their selected item, so a template text on them is not
    // carried over.
    if (item.kind != ControlKind::kListBox && !(item.kind == ControlKind::kComboBox && (item.style & kDropDownList)))
      state.text = item.text;
    state.enabled = !(item.style & kDisabled);
    state.visible = !(item.style & kHidden);
    state.bitmap = item.bitmap;
    // An item at 10, 5 of size 50 by 14 dialog units becomes the pixel rectangle 20, 10, 120, 38.
    state.rect = DialogUnitsToPixels(CRect(item.x, item.y, item.x + item.cx, item.y + item.cy), kBaseX, kBaseY);
    controls_.emplace(item.id, std::move(state));
  }
  if (host_) {
    host_->openDialogs.push_back(this);
    host_->shown.push_back(HeadlessHost::Shown{"dialog", tmpl.caption, "", tmpl.id});
    host_->dialogs.push_back(HeadlessHost::DialogRecord{tmpl.id, tmpl.caption, modal, 0, false});
    // Kept as an index, since dialogs opened later append to the same container and may move its
    // elements.
    record_ = static_cast<int>(host_->dialogs.size()) - 1;
  }
}

HeadlessDialog::~HeadlessDialog() {
  if (host_) {
    auto& open = host_->openDialogs;
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
  }
}

// Lookup that notes an unknown id in missing_ and returns null; callers such as SetText then do
// nothing.
HeadlessDialog::ControlState* HeadlessDialog::Get(int id) {
  auto it = controls_.find(id);
  if (it == controls_.end()) {
    Missing(id);
    return nullptr;
  }
  return &it->second;
}

const HeadlessDialog::ControlState* HeadlessDialog::Get(int id) const {
  auto it = controls_.find(id);
  if (it == controls_.end()) {
    Missing(id);
    return nullptr;
  }
  return &it->second;
}

void HeadlessDialog::Missing(int id) const {
  if (std::find(missing_.begin(), missing_.end(), id) == missing_.end()) missing_.push_back(id);
}

// Unlike Get, leaves missing_ alone, so a user action on an unknown id fails without being noted
// there.
const HeadlessDialog::ControlState* HeadlessDialog::State(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : &it->second;
}

bool HeadlessDialog::HasControl(int id) const { return controls_.count(id) != 0; }

std::string HeadlessDialog::GetText(int id) const {
  const ControlState* s = Get(id);
  if (!s) return std::string();
  if (s->kind == ControlKind::kListBox || (s->kind == ControlKind::kComboBox && (s->style & kDropDownList))) {
    if (s->selection < 0 || s->selection >= static_cast<int>(s->items.size())) return std::string();
    return s->items[s->selection];
  }
  return s->text;
}

void HeadlessDialog::SetText(int id, const std::string& text) {
  ControlState* s = Get(id);
  if (!s) return;
  // A drop-down list has no text of its own: this selects the first item equal regardless of case,
  // or clears the selection when there is none.
  if (s->kind == ControlKind::kComboBox && (s->style & kDropDownList)) {
    s->selection = -1;
    for (size_t i = 0; i < s->items.size(); ++i) {
      if (EqualsNoCase(s->items[i], text)) {
        s->selection = static_cast<int>(i);
        break;
      }
    }
    return;
  }
  s->text = text;
  // A text set by the program puts the caret at its start.
  s->selStart = s->selEnd = 0;
}

int HeadlessDialog::GetCheck(int id) const {
  const ControlState* s = Get(id);
  return s ? s->check : 0;
}

void HeadlessDialog::SetCheck(int id, int state) {
  ControlState* s = Get(id);
  if (!s) return;
  // State 2 needs kTriState and otherwise counts as 1. Below 0 becomes 0 and above 2 becomes 1, so
  // 5 gives 1 even on a three-state box.
  if (state == 2 && !(s->style & kTriState)) state = 1;
  s->check = state < 0 ? 0 : (state > 2 ? 1 : state);
}

void HeadlessDialog::ResetContent(int id) {
  ControlState* s = Get(id);
  if (!s || !IsList(s->kind)) return;
  s->items.clear();
  s->selection = -1;
  s->marks.clear();
}

// Returns the index the text landed at, or -1 when the control is not a list. With kSort it goes
// after items that compare equal or lower: "b" added to "a", "c" gets index 1.
int HeadlessDialog::AddString(int id, const std::string& text) {
  ControlState* s = Get(id);
  if (!s || !IsList(s->kind)) return -1;
  size_t at = s->items.size();
  if (s->style & kSort) {
    at = 0;
    while (at < s->items.size() && CompareNoCase(s->items[at], text) <= 0) ++at;
  }
  s->items.insert(s->items.begin() + static_cast<long>(at), text);
  // The selection follows its item: with "c" selected at 1, an insert at 1 moves it to 2.
  if (s->selection >= static_cast<int>(at)) ++s->selection;
  // The new text is already in items, so size - 1 is the old count. The insert below then adds an
  // unselected mark at the same place, keeping one mark per item.
  s->marks.resize(s->items.size() - 1);
  s->marks.insert(s->marks.begin() + static_cast<long>(at), 0);
  return static_cast<int>(at);
}

int HeadlessDialog::InsertString(int id, int index, const std::string& text) {
  ControlState* s = Get(id);
  if (!s || !IsList(s->kind)) return -1;
  int count = static_cast<int>(s->items.size());
  // A negative index appends and one beyond the count is refused. kSort is not consulted, so the
  // caller's position stands.
  if (index < 0) index = count;
  if (index > count) return -1;
  s->items.insert(s->items.begin() + index, text);
  if (s->selection >= index) ++s->selection;
  s->marks.resize(s->items.size() - 1);
  s->marks.insert(s->marks.begin() + index, 0);
  return index;
}

int HeadlessDialog::DeleteString(int id, int index) {
  ControlState* s = Get(id);
  if (!s || !IsList(s->kind)) return -1;
  if (index < 0 || index >= static_cast<int>(s->items.size())) return -1;
  s->items.erase(s->items.begin() + index);
  // The item is already gone, so size + 1 is the count before the erase, the length marks needs
  // for its entry at index to be removed.
  s->marks.resize(s->items.size() + 1);
  s->marks.erase(s->marks.begin() + index);
  if (s->selection == index) s->selection = -1;
  else if (s->selection > index) --s->selection;
  return static_cast<int>(s->items.size());
}

int HeadlessDialog::GetCount(int id) const {
  const ControlState* s = Get(id);
  return s ? static_cast<int>(s->items.size()) : 0;
}

std::string HeadlessDialog::GetItemText(int id, int index) const {
  const ControlState* s = Get(id);
  if (!s || index < 0 || index >= static_cast<int>(s->items.size())) return std::string();
  return s->items[index];
}

int HeadlessDialog::GetCurSel(int id) const {
  const ControlState* s = Get(id);
  return s ? s->selection : -1;
}

void HeadlessDialog::SetCurSel(int id, int index) {
  ControlState* s = Get(id);
  if (!s || !IsList(s->kind)) return;
  if (index < -1 || index >= static_cast<int>(s->items.size())) index = -1;
  s->selection = index;
  // A combo box with an edit field shows the chosen item there; clearing the selection leaves that
  // text alone.
  if (s->kind == ControlKind::kComboBox && !(s->style & kDropDownList) && index >= 0) s->text = s->items[index];
}

std::vector<int> HeadlessDialog::GetSelItems(int id) const {
  const ControlState* s = Get(id);
  std::vector<int> out;
  if (!s || !(s->style & kMultiSel)) return out;
  for (size_t i = 0; i < s->marks.size() && i < s->items.size(); ++i)
    if (s->marks[i]) out.push_back(static_cast<int>(i));
  return out;
}

void HeadlessDialog::SetItemSelected(int id, int index, bool selected) {
  ControlState* s = Get(id);
  if (!s || s->kind != ControlKind::kListBox || !(s->style & kMultiSel)) return;
  s->marks.resize(s->items.size());
  // Index -1 sets or clears all the marks; other indexes out of range are ignored. The current
  // selection is not touched.
  if (index == -1) {
    for (char& m : s->marks) m = selected ? 1 : 0;
  } else if (index >= 0 && index < static_cast<int>(s->marks.size())) {
    s->marks[static_cast<size_t>(index)] = selected ? 1 : 0;
  }
}

void HeadlessDialog::SetRange(int id, int low, int high) {
  ControlState* s = Get(id);
  if (!s) return;
  s->low = low;
  s->high = high;
  // The bounds are ordered first because low may exceed high, which std::clamp does not allow:
  // range 10 to 0 with position 12 gives 10.
  s->pos = std::clamp(s->pos, std::min(low, high), std::max(low, high));
}

void HeadlessDialog::SetPos(int id, int pos) {
  ControlState* s = Get(id);
  if (!s) return;
  s->pos = std::clamp(pos, std::min(s->low, s->high), std::max(s->low, s->high));
}

int HeadlessDialog::GetPos(int id) const {
  const ControlState* s = Get(id);
  return s ? s->pos : 0;
}

void HeadlessDialog::SetBitmap(int id, int bitmap) {
  ControlState* s = Get(id);
  if (s) s->bitmap = bitmap;
}

void HeadlessDialog::Enable(int id, bool enable) {
  ControlState* s = Get(id);
  if (!s) return;
  s->enabled = enable;
  // A focus_ of 0 means that no control has the focus. It is lost here without a kKillFocus event,
  // and likewise in Show.
  if (!enable && focus_ == id) focus_ = 0;
}

bool HeadlessDialog::IsEnabled(int id) const {
  const ControlState* s = Get(id);
  return s && s->enabled;
}

void HeadlessDialog::Show(int id, bool show) {
  ControlState* s = Get(id);
  if (!s) return;
  s->visible = show;
  if (!show && focus_ == id) focus_ = 0;
}

bool HeadlessDialog::IsVisible(int id) const {
  const ControlState* s = Get(id);
  return s && s->visible;
}

// Sends no events, unlike MoveFocus, so a focus handler can redirect the focus without starting
// another round of them.
void HeadlessDialog::SetFocus(int id) {
  if (Get(id)) focus_ = id;
}

void HeadlessDialog::SetSel(int id, int start, int end) {
  ControlState* s = Get(id);
  if (!s) return;
  int length = static_cast<int>(s->text.size());
  s->selStart = std::clamp(start, 0, length);
  // A negative end selects to the end of the text, so 0, -1 selects it all. An end before the
  // start is raised to it: 4, 2 gives an empty selection at 4 in a text of six characters.
  s->selEnd = end < 0 ? length : std::clamp(end, s->selStart, length);
}

void HeadlessDialog::GetSel(int id, int& start, int& end) const {
  const ControlState* s = Get(id);
  start = s ? s->selStart : 0;
  end = s ? s->selEnd : 0;
}

CRect HeadlessDialog::GetControlRect(int id) const {
  const ControlState* s = Get(id);
  return s ? s->rect : CRect();
}

CRect HeadlessDialog::MapDialogRect(const CRect& dialogUnits) const {
  return DialogUnitsToPixels(dialogUnits, kBaseX, kBaseY);
}

// There is no message loop: at most one queued script plays the user, and the dialog has ended by
// the time this returns.
int HeadlessDialog::RunModal() {
  if (host_) {
    auto& scripts = host_->dialogScripts;
    for (auto it = scripts.begin(); it != scripts.end(); ++it) {
      // A script with template id 0 fits any dialog; the first fit in queue order is taken.
      if (it->templateId == 0 || it->templateId == tmpl_.id) {
        auto act = std::move(it->act);
        // Erased before it runs, so a nested dialog opened by the script finds the next entry and
        // not this one again. The iterator is not used after this.
        scripts.erase(it);
        if (act && !ended_) act(*this);
        break;
      }
    }
  }
  if (!ended_) dialog_.HandleCommand(IDCANCEL);
  if (!ended_) {
    // The dialog's own cancel handling left it open, so the end is imposed. The forced mark tells
    // this from an ordinary cancel with the same result.
    EndModal(IDCANCEL);
    if (host_ && record_ >= 0) host_->dialogs[record_].forced = true;
  }
  return result_;
}

// Stores the result and returns to the caller, which must test ended_ before going on. A second
// call replaces the result.
void HeadlessDialog::EndModal(int result) {
  ended_ = true;
  result_ = result;
  if (host_ && record_ >= 0) host_->dialogs[record_].result = result;
}

// Gate for user actions: the control must exist, be enabled and visible, and the dialog still be
// open. The state is filled in even when the answer is false, and is null for an unknown id.
bool HeadlessDialog::Usable(int id, const ControlState*& state) const {
  state = State(id);
  return state && state->enabled && state->visible && !ended_;
}

// Replaces the whole text and sends one kEditChange, not one for each character. True is also
// returned when a focus handler ended the dialog before the text was stored.
bool HeadlessDialog::Type(int id, const std::string& text) {
  const ControlState* s;
  if (!Usable(id, s)) return false;
  if (s->kind != ControlKind::kEdit && !(s->kind == ControlKind::kComboBox && !(s->style & kDropDownList)))
    return false;
  if (s->style & kReadOnly) return false;
  if (s->style & kNumber) {
    // A single other character refuses the entire text before the focus moves, so "12a" changes
    // nothing; an empty text passes.
    for (char c : text) {
      if (c < '0' || c > '9') return false;
    }
  }
  MoveFocus(id);
  if (ended_) return true;
  ControlState* state = Get(id);
  state->text = text;
  // The caret stands after the typed text.
  state->selStart = state->selEnd = static_cast<int>(text.size());
  if (state->kind == ControlKind::kComboBox) state->selection = -1;
  dialog_.HandleControlEvent(id, ControlEvent::kEditChange);
  return true;
}

bool HeadlessDialog::Click(int id) {
  const ControlState* s;
  if (!Usable(id, s)) return false;
  if (s->kind != ControlKind::kPushButton && s->kind != ControlKind::kCheckBox &&
      s->kind != ControlKind::kRadioButton)
    return false;
  MoveFocus(id);  // the control that had the focus reports first, as in a real dialog
  // A focus handler may have ended the dialog or disabled this control. The click then has no
  // further effect but still counts as done.
  if (ended_ || !Usable(id, s)) return true;
  switch (s->kind) {
    case ControlKind::kPushButton:
      break;
    case ControlKind::kCheckBox: {
      ControlState* state = Get(id);
      // With kTriState the check cycles 0, 1, 2 and back to 0; otherwise any nonzero state turns
      // to 0.
      if (state->style & kTriState) state->check = (state->check + 1) % 3;
      else state->check = state->check ? 0 : 1;
      break;
    }
    case ControlKind::kRadioButton: {
      // The group holding `id`: back to the button that starts it.
      int start = id;
      // Remembers the latest group start up to the clicked button. With radio buttons 10 (kGroup),
      // 11, 12 (kGroup) and 13, a click on 13 leaves start at 12, and RadioGroup gives 12 and 13.
      // A button after another kind of control also starts a group, matching where RadioGroup
      // stops.
      for (size_t i = 0; i < tmpl_.items.size(); ++i) {
        const DialogItem& item = tmpl_.items[i];
        if (item.kind == ControlKind::kRadioButton && ((item.style & kGroup) || i == 0 ||
                                                       tmpl_.items[i - 1].kind != ControlKind::kRadioButton))
          start = item.id;
        if (item.id == id) break;
      }
      for (int member : tmpl_.RadioGroup(start)) Get(member)->check = member == id ? 1 : 0;
      break;
    }
    default:
      return false;
  }
  // Does nothing unless a focus handler moved the focus elsewhere; it then comes back before
  // kClicked is sent.
  MoveFocus(id);
  if (ended_) return true;
  dialog_.HandleControlEvent(id, ControlEvent::kClicked);
  return true;
}

bool HeadlessDialog::Select(int id, int index) {
  const ControlState* s;
  if (!Usable(id, s) || !IsList(s->kind)) return false;
  if (index < 0 || index >= static_cast<int>(s->items.size())) return false;
  MoveFocus(id);
  if (ended_) return true;
  // Checks the index again, since a focus handler may have shortened the list; the event is sent
  // even if the item was already selected.
  SetCurSel(id, index);
  dialog_.HandleControlEvent(id, ControlEvent::kSelChange);
  return true;
}

bool HeadlessDialog::DoubleClick(int id, int index) {
  if (!Select(id, index)) return false;
  if (!ended_) dialog_.HandleControlEvent(id, ControlEvent::kDoubleClicked);
  return true;
}

void HeadlessDialog::MoveFocus(int id) {
  if (focus_ == id) return;
  int previous = focus_;
  // Set before the events so that the kKillFocus handler can override it: if it calls SetFocus on
  // the previous control, focus_ no longer equals id and kSetFocus is not sent.
  focus_ = id;
  if (previous != 0 && controls_.count(previous)) dialog_.HandleControlEvent(previous, ControlEvent::kKillFocus);
  if (!ended_ && focus_ == id) dialog_.HandleControlEvent(id, ControlEvent::kSetFocus);
}

bool HeadlessDialog::FocusOn(int id) {
  const ControlState* s;
  if (!Usable(id, s)) return false;
  MoveFocus(id);
  return true;
}

bool HeadlessDialog::Scroll(int id, int pos) {
  const ControlState* s;
  if (!Usable(id, s) || s->kind != ControlKind::kScrollBar) return false;
  // Clamped to the range, so the handler may find another position than the one asked for.
  // ScrollStep leaves the position to the dialog.
  SetPos(id, pos);
  dialog_.HandleControlEvent(id, ControlEvent::kScrolled);
  return true;
}

bool HeadlessDialog::SelectText(int id, int start, int end) {
  const ControlState* s;
  if (!Usable(id, s) || s->kind != ControlKind::kEdit) return false;
  MoveFocus(id);
  if (ended_) return true;
  SetSel(id, start, end);
  return true;
}

bool HeadlessDialog::DropDown(int id) {
  const ControlState* s;
  if (!Usable(id, s) || s->kind != ControlKind::kComboBox) return false;
  MoveFocus(id);
  if (ended_) return true;
  dialog_.HandleControlEvent(id, ControlEvent::kDropDown);
  return true;
}

// Leaves the focus alone, so the focused control gets no kKillFocus before the command, unlike
// with a button click.
bool HeadlessDialog::ChooseMenu(int id) {
  const DialogMenuItem* item = tmpl_.FindMenuItem(id);
  if (ended_ || !item || item->disabled) return false;
  dialog_.HandleCommand(id);
  return true;
}

bool HeadlessDialog::ScrollStep(int id, ScrollCode code) {
  const ControlState* s;
  if (!Usable(id, s) || s->kind != ControlKind::kScrollBar) return false;
  dialog_.HandleScroll(id, code);
  return true;
}

bool HeadlessDialog::ToggleItem(int id, int index) {
  const ControlState* s;
  if (!Usable(id, s) || s->kind != ControlKind::kListBox || !(s->style & kMultiSel)) return false;
  if (index < 0 || index >= static_cast<int>(s->items.size())) return false;
  MoveFocus(id);
  if (ended_) return true;
  ControlState* state = Get(id);
  state->marks.resize(state->items.size());
  state->marks[static_cast<size_t>(index)] = state->marks[static_cast<size_t>(index)] ? 0 : 1;
  // The item becomes the current one whether its mark was set or cleared.
  state->selection = index;
  dialog_.HandleControlEvent(id, ControlEvent::kSelChange);
  return true;
}

// ---- grids ------------------------------------------------------------------

void HeadlessDialog::SetGridColumns(int id, const std::vector<GridColumn>& columns, int headerHeight) {
  ControlState* s = Get(id);
  if (!s || s->kind != ControlKind::kGrid) return;
  s->columns = columns;
  // Replacing the columns discards their tips and choice titles, so SetGridColumnTips and
  // SetGridChoices have to come afterwards.
  s->extras.assign(columns.size(), ControlState::ColumnExtra{});
  s->headerHeight = headerHeight;
  for (auto& row : s->cells) row.resize(columns.size());
}

int HeadlessDialog::GetGridRowCount(int id) const {
  const ControlState* s = Get(id);
  return s ? static_cast<int>(s->cells.size()) : 0;
}

// Adds or removes rows at the end. New rows take their width and default texts from the current
// columns, so the columns are set first; going from 2 rows to 4 fills rows 2 and 3.
void HeadlessDialog::SetGridRowCount(int id, int rows) {
  ControlState* s = Get(id);
  if (!s || s->kind != ControlKind::kGrid || rows < 0) return;
  size_t old = s->cells.size();
  s->cells.resize(static_cast<size_t>(rows));
  for (size_t r = old; r < s->cells.size(); ++r) {
    s->cells[r].resize(s->columns.size());
    for (size_t c = 0; c < s->columns.size(); ++c) s->cells[r][c].text = s->columns[c].defaultValue;
  }
  // Neither the selection nor a refused entry may point at a removed row, so both are dropped.
  if (s->selection >= rows) s->selection = -1;
  if (s->editing.row >= rows) s->editing = ControlState::CellEdit{};
}

// Shared bounds check of the cell calls: null for an unknown control or a place outside the grid.
// The setters may cast the const away because they are non-const members and the cell itself is
// not const.
const HeadlessDialog::ControlState::Cell* HeadlessDialog::CellOf(int id, int row, int col) const {
  const ControlState* s = Get(id);
  if (!s || row < 0 || col < 0 || row >= static_cast<int>(s->cells.size())) return nullptr;
  const auto& cells = s->cells[static_cast<size_t>(row)];
  if (col >= static_cast<int>(cells.size())) return nullptr;
  return &cells[static_cast<size_t>(col)];
}

std::string HeadlessDialog::GetCellText(int id, int row, int col) const {
  const ControlState::Cell* c = CellOf(id, row, col);
  return c ? c->text : std::string();
}

void HeadlessDialog::SetCellText(int id, int row, int col, const std::string& text) {
  if (auto* c = const_cast<ControlState::Cell*>(CellOf(id, row, col))) c->text = text;
}

void HeadlessDialog::SetCellColors(int id, int row, int col, COLORREF back, COLORREF text) {
  if (auto* c = const_cast<ControlState::Cell*>(CellOf(id, row, col))) {
    c->back = back;
    c->fore = text;
  }
}

void HeadlessDialog::SetCellCaption(int id, int row, int col, const std::string& caption) {
  if (auto* c = const_cast<ControlState::Cell*>(CellOf(id, row, col))) c->caption = caption;
}

std::string HeadlessDialog::CellCaption(int id, int row, int col) const {
  const ControlState::Cell* c = CellOf(id, row, col);
  return c ? c->caption : std::string();
}

std::pair<COLORREF, COLORREF> HeadlessDialog::CellColors(int id, int row, int col) const {
  const ControlState::Cell* c = CellOf(id, row, col);
  return c ? std::make_pair(c->back, c->fore) : std::make_pair(RGB(255, 255, 255), RGB(0, 0, 0));
}

int HeadlessDialog::GetGridSelection(int id) const {
  const ControlState* s = Get(id);
  return s && s->kind == ControlKind::kGrid ? s->selection : -1;
}

void HeadlessDialog::SetGridSelection(int id, int row) {
  ControlState* s = Get(id);
  if (!s || s->kind != ControlKind::kGrid) return;
  s->selection = row >= 0 && row < static_cast<int>(s->cells.size()) ? row : -1;
}

// The cell is left at once, so validation runs within this call. True does not mean that the text
// was accepted; CellInEdit tells whether it was refused.
bool HeadlessDialog::TypeCell(int id, int row, int col, const std::string& text) {
  const ControlState* s;
  if (!Usable(id, s) || s->kind != ControlKind::kGrid || !CellOf(id, row, col)) return false;
  if (s->columns[static_cast<size_t>(col)].kind != GridCellKind::kText) return false;
  MoveFocus(id);
  if (ended_) return true;
  LeaveCell(id, row, col, text);
  return true;
}

bool HeadlessDialog::ChooseCell(int id, int row, int col, int index) {
  const ControlState* s;
  if (!Usable(id, s) || s->kind != ControlKind::kGrid || !CellOf(id, row, col)) return false;
  const GridColumn& column = s->columns[static_cast<size_t>(col)];
  if (column.kind != GridCellKind::kChoice || index < 0 || index >= static_cast<int>(column.choices.size()))
    return false;
  // Taken before the focus moves, because a focus handler may call SetGridChoices and replace the
  // choices.
  std::string key = GridChoiceKey(column.choices[static_cast<size_t>(index)]);
  MoveFocus(id);
  if (ended_) return true;
  LeaveCell(id, row, col, key);
  return true;
}

// User input reaches a cell through here. Validation gets a copy, so after a refusal the text as
// typed stays pending in editing and the cell keeps its old text. After acceptance the pending
// entry is cleared and the copy, as validation left it, is stored.
void HeadlessDialog::LeaveCell(int id, int row, int col, const std::string& text) {
  std::string value = text;
  bool accepted = dialog_.ValidateGridCell(id, row, col, value);
  ControlState* s = Get(id);
  // Validation may end the dialog; the cell and the pending entry are then left as they were.
  if (!s || ended_) return;
  if (!accepted) {
    s->editing = ControlState::CellEdit{row, col, text};
    return;
  }
  s->editing = ControlState::CellEdit{};
  SetCellText(id, row, col, value);
}

// Offers a refused entry to validation again with the same text. True when nothing was pending or
// the entry is now accepted, false while it is still refused.
bool HeadlessDialog::CommitGridEdit(int id) {
  ControlState* s = Get(id);
  if (!s || s->kind != ControlKind::kGrid || s->editing.row < 0) return true;
  // A copy, because LeaveCell assigns to the editing member these values come from.
  ControlState::CellEdit edit = s->editing;
  LeaveCell(id, edit.row, edit.col, edit.text);
  s = Get(id);
  return s && s->editing.row < 0;
}

const HeadlessDialog::ControlState::CellEdit* HeadlessDialog::CellInEdit(int id) const {
  const ControlState* s = Get(id);
  return s && s->kind == ControlKind::kGrid && s->editing.row >= 0 ? &s->editing : nullptr;
}

void HeadlessDialog::SetGridColumnTips(int id, int col, const std::string& headerTip, const std::string& cellTip) {
  ControlState* s = Get(id);
  if (!s || s->kind != ControlKind::kGrid || col < 0 || col >= static_cast<int>(s->columns.size())) return;
  s->extras.resize(s->columns.size());
  s->extras[static_cast<size_t>(col)].headerTip = headerTip;
  s->extras[static_cast<size_t>(col)].cellTip = cellTip;
}

void HeadlessDialog::SetGridChoices(int id, int col, const std::string& title, const std::vector<std::string>& entries) {
  ControlState* s = Get(id);
  if (!s || s->kind != ControlKind::kGrid || col < 0 || col >= static_cast<int>(s->columns.size())) return;
  s->extras.resize(s->columns.size());
  s->columns[static_cast<size_t>(col)].choices = entries;
  s->extras[static_cast<size_t>(col)].choiceTitle = title;
}

std::string HeadlessDialog::GridToolTip(int id, int row, int col) const {
  const ControlState* s = Get(id);
  if (!s || s->kind != ControlKind::kGrid || col < 0 || col >= static_cast<int>(s->extras.size())) return std::string();
  if (row >= static_cast<int>(s->cells.size())) return std::string();
  const ControlState::ColumnExtra& e = s->extras[static_cast<size_t>(col)];
  // A negative row asks for the header; the rows of a column share one cell tip.
  return row < 0 ? e.headerTip : e.cellTip;
}

std::string HeadlessDialog::GridChoiceTitle(int id, int col) const {
  const ControlState* s = Get(id);
  if (!s || s->kind != ControlKind::kGrid || col < 0 || col >= static_cast<int>(s->extras.size())) return std::string();
  return s->extras[static_cast<size_t>(col)].choiceTitle;
}

bool HeadlessDialog::ClickCell(int id, int row, int col) {
  const ControlState* s;
  if (!Usable(id, s) || s->kind != ControlKind::kGrid || !CellOf(id, row, col)) return false;
  MoveFocus(id);
  if (ended_) return true;
  CDialog::GridEventInfo info;
  info.row = row;
  info.col = col;
  dialog_.HandleGridEvent(id, ControlEvent::kCellClicked, info);
  // The handler may have ended the dialog or removed the row, so the cell is looked up again
  // before it is selected or toggled.
  if (ended_ || !CellOf(id, row, col)) return true;
  s = State(id);
  if (s->style & kRowDrag) SetGridSelection(id, row);
  // A cell holding "1" turns to "0", and any other text, an empty one included, to "1". The change
  // goes through LeaveCell, so validation can refuse it.
  if (s->columns[static_cast<size_t>(col)].kind == GridCellKind::kCheck)
    LeaveCell(id, row, col, GetCellText(id, row, col) == "1" ? "0" : "1");
  return true;
}

bool HeadlessDialog::RightClickHeader(int id, int col) {
  const ControlState* s;
  if (!Usable(id, s) || s->kind != ControlKind::kGrid || col < 0 || col >= static_cast<int>(s->columns.size()))
    return false;
  CDialog::GridEventInfo info;
  info.col = col;
  dialog_.HandleGridEvent(id, ControlEvent::kHeaderRightClicked, info);
  return true;
}

bool HeadlessDialog::ClearRowHeader(int id, int row) {
  const ControlState* s;
  if (!Usable(id, s) || s->kind != ControlKind::kGrid || row < 0 || row >= static_cast<int>(s->cells.size()))
    return false;
  MoveFocus(id);
  CDialog::GridEventInfo info;
  info.row = row;
  // The cells are not changed here; the event names the row and column 0 and leaves the rest to
  // the handler.
  info.col = 0;
  dialog_.HandleGridEvent(id, ControlEvent::kRowHeaderCleared, info);
  return true;
}

// Selects the dragged row and reports both places, but moves no cells: reordering is up to the
// handler. A target of -1 is accepted besides the existing rows.
bool HeadlessDialog::DragRow(int id, int from, int to) {
  const ControlState* s;
  if (!Usable(id, s) || s->kind != ControlKind::kGrid || !(s->style & kRowDrag)) return false;
  int rows = static_cast<int>(s->cells.size());
  if (from < 0 || from >= rows || to < -1 || to >= rows) return false;
  MoveFocus(id);
  if (ended_) return true;
  SetGridSelection(id, from);
  CDialog::GridEventInfo info;
  info.row = from;
  info.dropRow = to;
  dialog_.HandleGridEvent(id, ControlEvent::kRowDropped, info);
  return true;
}

// Runs the dialog's paint handler against a temporary painter and returns the filled rectangles in
// call order; later fills may cover earlier ones.
std::vector<HeadlessDialog::Fill> HeadlessDialog::Paint() {
  RecordingPainter painter;
  dialog_.HandlePaint(painter);
  return painter.fills;
}

}  // namespace vorplex::ui
