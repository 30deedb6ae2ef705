// The dialog window built from a dialog template: its controls, their
// events and the dialog's menu buttons (the grids are in wxgrid.cpp).
#include <algorithm>
#include <memory>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/scrolbar.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "app/wx/wxhost.h"
#include "app/wx/wxpictures.h"
#include "app/wx/wxprivate.h"
#include "platform/strings.h"

namespace vorplex::wx {

using ui::ControlKind;

// Turns a dialog template into a native window and gives the dialog class access to its controls
// by id. Build creates the controls in template order and records those with an id in controls_,
// which the accessors search through Find. User events go the other way: the handlers call Command
// or Scroll on the native dialog with the id and an event code. updating_ is raised while values
// are set from code, and ValidateGridEdit leaves such changes alone. The base units must be set
// before a rectangle is mapped, so Build runs before the other methods are of use.
WxDialogWindow::WxDialogWindow(ui::CDialog& dialog, const ui::DialogTemplate& tmpl, bool modal, wxWindow* parent)
    : dialog_(dialog), tmpl_(tmpl), modal_(modal) {
  long style = 0;
  if (tmpl.style & ui::kCaption) style |= wxCAPTION;
  if (tmpl.style & ui::kSysMenu) style |= wxSYSTEM_MENU | wxCLOSE_BOX;
  if (!(tmpl.style & ui::kCaption)) style |= wxBORDER_RAISED;
  native_ = new WxDialog(this, parent, ToWx(tmpl.caption), style);
  Build();
}

WxDialogWindow::~WxDialogWindow() {
  // Detach comes first so that events raised by hiding and destroying no longer reach this object.
  // Destroy does not delete a top-level window at once, so handlers that captured native_ still
  // hold a valid pointer until the toolkit deletes it.
  if (!native_) return;
  native_->Detach();
  native_->Hide();
  native_->Destroy();
  native_ = nullptr;
}

wxDialog* WxDialogWindow::Native() const { return native_; }

void WxDialogWindow::Build() {
  // A template without a point size gets 8 points. The font is set before the text is measured,
  // since the base units and with them the place and size of the controls depend on it.
  wxFont font(wxFontInfo(tmpl_.pointSize > 0 ? tmpl_.pointSize : 8).Family(wxFONTFAMILY_SWISS));
  native_->SetFont(font);
  // Base units of the dialog font: the average width of the letters and
  // the character height.
  wxSize extent = native_->GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // The text holds 52 letters, so dividing by 26 gives twice the average width, and adding 1
  // before halving rounds it to the nearest pixel. An extent of 338 gives 13, then 14 / 2 = 7 for
  // an average of 6.5. The lower bound of 1 keeps the units usable if the measurement gives
  // nothing.
  baseX_ = std::max(1, (extent.x / 26 + 1) / 2);
  baseY_ = std::max(1, native_->GetCharHeight());
  CRect client = MapDialogRect(CRect(0, 0, tmpl_.cx, tmpl_.cy));
  // The menu buttons use baseX_ for their width, so they are built after the base units. Their
  // height, 0 without menus, moves the template's controls down below the button row.
  const int menuHeight = BuildMenuButtons();
  // With the menu's buttons as the only children the dialog would stretch
  // the first one over its client area: the size is set after the controls.
  if (menuHeight == 0) native_->SetClientSize(client.Width(), client.Height());

  const ui::DialogItem* previous = nullptr;
  for (const ui::DialogItem& item : tmpl_.items) {
    CRect r = MapDialogRect(CRect(item.x, item.y, item.x + item.cx, item.y + item.cy));
    r.OffsetRect(0, menuHeight);
    wxPoint pos(r.left, r.top);
    wxSize size(r.Width(), r.Height());
    // The toolkit takes ids below 32767 only; a control beyond (a
    // framework command such as 57606 on a button) gets a free id and is
    // known by its window.
    wxWindowID wid = item.id == -1 || item.id >= 32767 ? wxID_ANY : item.id;
    wxWindow* w = nullptr;
    wxString text = ToWx(item.text);
    switch (item.kind) {
      case ControlKind::kStatic: {
        // Without wxST_NO_AUTORESIZE a later SetText would resize the control to its new label,
        // and centred or right-aligned text would lose the template's rectangle.
        long s = wxST_NO_AUTORESIZE;
        if (item.style & ui::kAlignCenter) s |= wxALIGN_CENTRE_HORIZONTAL;
        else if (item.style & ui::kAlignRight) s |= wxALIGN_RIGHT;
        else s |= wxALIGN_LEFT;
        w = new wxStaticText(native_, wid, text, pos, size, s);
        break;
      }
      // No window is made, so w stays null. An id still gets an entry with rectangle and flags,
      // which is why callers of Find also check entry->window before they use it.
      case ControlKind::kFrame:
        break;  // a rectangle the dialog paints itself
      case ControlKind::kPicture:
        w = new wxStaticBitmap(native_, wid, ResourceBitmap(item.bitmap, size), pos, size);
        break;
      case ControlKind::kEdit: {
        long s = 0;
        if (item.style & ui::kMultiline) s |= wxTE_MULTILINE;
        if (item.style & ui::kReadOnly) s |= wxTE_READONLY;
        if (item.style & ui::kPassword) s |= wxTE_PASSWORD;
        if (!(item.style & ui::kBorder)) s |= wxBORDER_NONE;
        auto* edit = new wxTextCtrl(native_, wid, text, pos, size, s);
        // The validator filters what the user types. Text set from code through SetText does not
        // pass through it.
        if (item.style & ui::kNumber) edit->SetValidator(wxTextValidator(wxFILTER_DIGITS));
        if (item.id != -1) {
          int id = item.id;
          // The handler is bound after the control got its first text, so that text is not
          // reported. SetText uses ChangeValue, which sends no wxEVT_TEXT, so changes from code
          // stay silent too.
          edit->Bind(wxEVT_TEXT, [dlg = native_, id](wxCommandEvent&) { dlg->Command(id, ui::ControlEvent::kEditChange); });
          BindFocusEvents(edit, id);
        }
        w = edit;
        break;
      }
      case ControlKind::kPushButton: {
        auto* button = new wxButton(native_, wid, text, pos, size);
        if (item.style & ui::kDefault) button->SetDefault();
        if (item.bitmap) button->SetBitmap(ResourceBitmap(item.bitmap, wxSize(16, 16)));
        w = button;
        break;
      }
      case ControlKind::kCheckBox:
        // Check boxes and radio buttons take the toolkit's height: it will
        // not draw them smaller.
        w = new wxCheckBox(native_, wid, text, pos, wxSize(size.x, -1),
                           (item.style & ui::kTriState) ? wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER : 0);
        break;
      case ControlKind::kRadioButton: {
        // A radio button opens a new group if it has the group style or does not directly follow
        // another radio button. In the order radio, radio, edit, radio the first two exclude each
        // other and the last one stands in a group of its own. Reordering template items can
        // therefore change the groups.
        bool starts = (item.style & ui::kGroup) || !previous || previous->kind != ControlKind::kRadioButton;
        w = new wxRadioButton(native_, wid, text, pos, wxSize(size.x, -1), starts ? wxRB_GROUP : 0);
        break;
      }
      case ControlKind::kGroupBox:
        w = new wxStaticBox(native_, wid, text, pos, size);
        break;
      case ControlKind::kListBox:
        w = new wxListBox(native_, wid, pos, size, 0, nullptr,
                          ((item.style & ui::kMultiSel) ? wxLB_EXTENDED : wxLB_SINGLE) |
                              ((item.style & ui::kSort) ? wxLB_SORT : 0) |
                              ((item.style & ui::kVScroll) ? wxLB_ALWAYS_SB : 0));
        break;
      case ControlKind::kComboBox: {
        long s = (item.style & ui::kDropDownList) ? wxCB_READONLY : wxCB_DROPDOWN;
        if (item.style & ui::kSort) s |= wxCB_SORT;
        // The template's height includes the dropped list.
        auto* combo = new wxComboBox(native_, wid, wxEmptyString, pos, wxSize(size.x, -1), 0, nullptr, s);
        // Typing is reported for combo boxes with an edit field. In a drop-down list the value
        // changes by selection, which the dialog-wide wxEVT_COMBOBOX handler reports as
        // kSelChange.
        if (item.id != -1 && !(item.style & ui::kDropDownList)) {
          int id = item.id;
          combo->Bind(wxEVT_TEXT, [dlg = native_, id](wxCommandEvent&) { dlg->Command(id, ui::ControlEvent::kEditChange); });
        }
        if (item.id != -1) {
          int id = item.id;
          combo->Bind(wxEVT_COMBOBOX_DROPDOWN, [dlg = native_, id](wxCommandEvent& e) {
            e.Skip();
            dlg->Command(id, ui::ControlEvent::kDropDown);
          });
          BindFocusEvents(combo, item.id);
        }
        w = combo;
        break;
      }
      case ControlKind::kProgress:
        w = new wxGauge(native_, wid, 100, pos, size, wxGA_HORIZONTAL | wxGA_SMOOTH);
        break;
      case ControlKind::kScrollBar: {
        auto* bar = new wxScrollBar(native_, wid, pos, size, (item.style & ui::kVertical) ? wxSB_VERTICAL : wxSB_HORIZONTAL);
        if (item.id != -1) {
          int id = item.id;
          // A scroll request carries a code but no position. Jumps to either end count as kThumb
          // like a drag, and the dialog can read the resulting place with GetPos.
          const std::pair<wxEventTypeTag<wxScrollEvent>, ui::ScrollCode> requests[] = {
              {wxEVT_SCROLL_TOP, ui::ScrollCode::kThumb},          {wxEVT_SCROLL_BOTTOM, ui::ScrollCode::kThumb},
              {wxEVT_SCROLL_LINEUP, ui::ScrollCode::kLineUp},      {wxEVT_SCROLL_LINEDOWN, ui::ScrollCode::kLineDown},
              {wxEVT_SCROLL_PAGEUP, ui::ScrollCode::kPageUp},      {wxEVT_SCROLL_PAGEDOWN, ui::ScrollCode::kPageDown},
              {wxEVT_SCROLL_THUMBTRACK, ui::ScrollCode::kThumb},   {wxEVT_SCROLL_THUMBRELEASE, ui::ScrollCode::kThumb}};
          // The code is copied by an init capture because a structured binding cannot be captured
          // directly before C++20. The table is local to this case, so the handlers must not refer
          // to it.
          for (const auto& [type, code] : requests)
            bar->Bind(type, [dlg = native_, id, code = code](wxScrollEvent&) { dlg->Scroll(id, code); });
        }
        w = bar;
        break;
      }
      case ControlKind::kGrid:
        w = BuildGrid(item, pos, size);
        break;
    }
    if (w && (item.style & ui::kDisabled)) w->Disable();
    if (w && (item.style & ui::kHidden)) w->Hide();
    // Items with id -1 exist on screen but have no entry, so the accessors cannot reach them. If
    // two items share an id, the later one replaces the earlier one in controls_.
    if (item.id != -1) {
      Entry entry{item.kind, item.style, w, r, true, true, 0, 100, 0, {}, 0, 0, {}};
      entry.enabled = !(item.style & ui::kDisabled);
      entry.visible = !(item.style & ui::kHidden);
      // The window's real rectangle is recorded, since check boxes, radio buttons and combo boxes
      // choose their own height. An item without a window keeps the mapped template rectangle.
      if (w) r = CRect(w->GetPosition().x, w->GetPosition().y, w->GetPosition().x + w->GetSize().x,
                       w->GetPosition().y + w->GetSize().y);
      entry.rect = r;
      controls_[item.id] = entry;
    }
    // Updated for items of every kind, including those without a window, so a frame between two
    // radio buttons also separates their groups.
    previous = &item;
  }

  if (menuHeight != 0) native_->SetClientSize(client.Width(), client.Height() + menuHeight);

  // The handlers hold the toolkit dialog, which outlives this window until
  // the toolkit deletes it and drops every event once detached.
  native_->Bind(wxEVT_BUTTON, [dlg = native_](wxCommandEvent& e) { dlg->Command(dlg->EventId(e), ui::ControlEvent::kClicked); });
  // Command events travel up from the child to the dialog, so one handler per event type serves
  // the controls of that kind. The handlers do not skip the event, so the toolkit's default
  // handling further on does not see it.
  native_->Bind(wxEVT_CHECKBOX,
                [dlg = native_](wxCommandEvent& e) { dlg->Command(dlg->EventId(e), ui::ControlEvent::kClicked); });
  native_->Bind(wxEVT_RADIOBUTTON,
                [dlg = native_](wxCommandEvent& e) { dlg->Command(dlg->EventId(e), ui::ControlEvent::kClicked); });
  native_->Bind(wxEVT_LISTBOX,
                [dlg = native_](wxCommandEvent& e) { dlg->Command(dlg->EventId(e), ui::ControlEvent::kSelChange); });
  native_->Bind(wxEVT_LISTBOX_DCLICK,
                [dlg = native_](wxCommandEvent& e) { dlg->Command(dlg->EventId(e), ui::ControlEvent::kDoubleClicked); });
  native_->Bind(wxEVT_COMBOBOX,
                [dlg = native_](wxCommandEvent& e) { dlg->Command(dlg->EventId(e), ui::ControlEvent::kSelChange); });
}

// The control that had the focus reports kKillFocus, the one that gets it
// kSetFocus; the toolkit's own handling goes on.
void WxDialogWindow::BindFocusEvents(wxWindow* window, int id) {
  // The owner is compared with this before a member is touched, because the event can arrive after
  // this object has been detached. The selection is stored before kKillFocus is sent, so a dialog
  // that calls GetSel while handling that event already gets it. For a combo box the cast gives
  // null and nothing is stored.
  window->Bind(wxEVT_KILL_FOCUS, [this, dlg = native_, id](wxFocusEvent& e) {
    e.Skip();
    // The selection the edit had is kept for the dialog to read later.
    if (dlg->Owner() == this) {
      Entry* entry = Find(id);
      if (auto* edit = entry ? dynamic_cast<wxTextCtrl*>(entry->window) : nullptr)
        edit->GetSelection(&entry->selStart, &entry->selEnd);
    }
    dlg->Command(id, ui::ControlEvent::kKillFocus);
  });
  window->Bind(wxEVT_SET_FOCUS, [dlg = native_, id](wxFocusEvent& e) {
    e.Skip();
    dlg->Command(id, ui::ControlEvent::kSetFocus);
  });
}

// Gives null for an unknown id. A found entry can still have a null window, as frames do.
WxDialogWindow::Entry* WxDialogWindow::Find(int id) {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : &it->second;
}

const WxDialogWindow::Entry* WxDialogWindow::Find(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : &it->second;
}

wxWindow* WxDialogWindow::Control(int id) const {
  const Entry* e = Find(id);
  return e ? e->window : nullptr;
}

// Climbs from the window through its parents, so an inner window, such as the editor inside a
// grid, is reported as the control that holds it. The climb ends at the dialog; a null window, or
// one that belongs to no recorded control, gives 0.
int WxDialogWindow::IdOf(wxWindow* window) const {
  for (wxWindow* w = window; w && w != native_; w = w->GetParent()) {
    for (const auto& [id, entry] : controls_) {
      if (entry.window == w) return id;
    }
  }
  return 0;
}

bool WxDialogWindow::HasControl(int id) const { return Find(id) != nullptr; }

std::string WxDialogWindow::GetText(int id) const {
  const Entry* e = Find(id);
  if (!e || !e->window) return std::string();
  if (auto* text = dynamic_cast<wxTextCtrl*>(e->window)) return FromWx(text->GetValue());
  if (auto* combo = dynamic_cast<wxComboBox*>(e->window)) return FromWx(combo->GetValue());
  // A list box answers with the text of its selected line, or an empty string without a selection.
  // Edits and combo boxes are handled above by their value, and the other kinds fall through to
  // their label.
  if (auto* list = dynamic_cast<wxListBox*>(e->window)) {
    int sel = list->GetSelection();
    return sel == wxNOT_FOUND ? std::string() : FromWx(list->GetString(sel));
  }
  return FromWx(e->window->GetLabel());
}

// The early return stands before ++updating_ on purpose: a return between the increment and the
// decrement would leave the counter raised, and grid edits would then no longer be validated. It
// is a counter rather than a flag so that nested updates stay covered until the outermost one
// ends.
void WxDialogWindow::SetText(int id, const std::string& text) {
  Entry* e = Find(id);
  if (!e || !e->window) return;
  ++updating_;
  wxString value = ToWx(text);
  if (auto* edit = dynamic_cast<wxTextCtrl*>(e->window)) {
    edit->ChangeValue(value);
  } else if (auto* combo = dynamic_cast<wxComboBox*>(e->window)) {
    // A drop-down list cannot show a text outside its list, so the first entry equal under
    // EqualsNoCase is selected. Without a match found stays wxNOT_FOUND, which clears the
    // selection.
    if (e->style & ui::kDropDownList) {
      int found = wxNOT_FOUND;
      for (unsigned i = 0; i < combo->GetCount(); ++i) {
        if (EqualsNoCase(FromWx(combo->GetString(i)), text)) {
          found = static_cast<int>(i);
          break;
        }
      }
      combo->SetSelection(found);
    } else {
      combo->ChangeValue(value);
    }
  } else if (auto* label = dynamic_cast<wxStaticText*>(e->window)) {
    // An unchanged label is left as it is, so setting the same text repeatedly causes no repaint.
    if (label->GetLabel() != value) label->SetLabel(value);
  } else {
    e->window->SetLabel(value);
  }
  --updating_;
}

// Returns 0 for off, 1 for on and 2 for undetermined. Unknown ids and controls that are neither
// check box nor radio button also give 0.
int WxDialogWindow::GetCheck(int id) const {
  const Entry* e = Find(id);
  if (!e || !e->window) return 0;
  if (auto* check = dynamic_cast<wxCheckBox*>(e->window)) {
    switch (check->Get3StateValue()) {
      case wxCHK_CHECKED:
        return 1;
      case wxCHK_UNDETERMINED:
        return 2;
      default:
        return 0;
    }
  }
  if (auto* radio = dynamic_cast<wxRadioButton*>(e->window)) return radio->GetValue() ? 1 : 0;
  return 0;
}

void WxDialogWindow::SetCheck(int id, int state) {
  Entry* e = Find(id);
  if (!e || !e->window) return;
  ++updating_;
  if (auto* check = dynamic_cast<wxCheckBox*>(e->window)) {
    // State 2 needs a three-state box. On a two-state box it falls to the other branch and, being
    // non-zero, checks it.
    if (state == 2 && check->Is3State()) check->Set3StateValue(wxCHK_UNDETERMINED);
    else check->SetValue(state != 0);
  } else if (auto* radio = dynamic_cast<wxRadioButton*>(e->window)) {
    if (state) radio->SetValue(true);  // a group always keeps one button on
  }
  --updating_;
}

void WxDialogWindow::ResetContent(int id) {
  Entry* e = Find(id);
  if (!e || !e->window) return;
  ++updating_;
  // List boxes and combo boxes share the wxItemContainer interface, so the list methods here cast
  // to it and serve both. For other controls the cast gives null and the call does nothing.
  if (auto* items = dynamic_cast<wxItemContainer*>(e->window)) items->Clear();
  --updating_;
}

// The returned index is where the item landed, which in a sorted list need not be the end. Use it
// rather than the old count for later calls; -1 means the id names no list.
int WxDialogWindow::AddString(int id, const std::string& text) {
  Entry* e = Find(id);
  auto* items = e && e->window ? dynamic_cast<wxItemContainer*>(e->window) : nullptr;
  if (!items) return -1;
  ++updating_;
  int at = items->Append(ToWx(text));
  --updating_;
  return at;
}

// A negative index appends, and an index equal to the count is still valid. With 3 items, index 3
// adds a fourth and index 4 returns -1 without a change. The toolkit does not accept an insertion
// at a chosen place in a sorted list; AddString serves those.
int WxDialogWindow::InsertString(int id, int index, const std::string& text) {
  Entry* e = Find(id);
  auto* items = e && e->window ? dynamic_cast<wxItemContainer*>(e->window) : nullptr;
  if (!items) return -1;
  int count = static_cast<int>(items->GetCount());
  if (index < 0) index = count;
  if (index > count) return -1;
  ++updating_;
  int at = items->Insert(ToWx(text), static_cast<unsigned>(index));
  --updating_;
  return at;
}

// Returns the number of items left, not the index removed: deleting from a list of 3 gives 2, and
// deleting the last one gives 0. Failure is -1, so test for a negative value and not for 0.
int WxDialogWindow::DeleteString(int id, int index) {
  Entry* e = Find(id);
  auto* items = e && e->window ? dynamic_cast<wxItemContainer*>(e->window) : nullptr;
  if (!items || index < 0 || index >= static_cast<int>(items->GetCount())) return -1;
  ++updating_;
  items->Delete(static_cast<unsigned>(index));
  --updating_;
  return static_cast<int>(items->GetCount());
}

int WxDialogWindow::GetCount(int id) const {
  const Entry* e = Find(id);
  auto* items = e && e->window ? dynamic_cast<wxItemContainer*>(e->window) : nullptr;
  return items ? static_cast<int>(items->GetCount()) : 0;
}

// An index out of range gives an empty string, which looks the same as an item with empty text;
// GetCount tells the two apart.
std::string WxDialogWindow::GetItemText(int id, int index) const {
  const Entry* e = Find(id);
  auto* items = e && e->window ? dynamic_cast<wxItemContainer*>(e->window) : nullptr;
  if (!items || index < 0 || index >= static_cast<int>(items->GetCount())) return std::string();
  return FromWx(items->GetString(static_cast<unsigned>(index)));
}

int WxDialogWindow::GetCurSel(int id) const {
  const Entry* e = Find(id);
  auto* items = e && e->window ? dynamic_cast<wxItemContainer*>(e->window) : nullptr;
  if (!items) return -1;
  int sel = items->GetSelection();
  return sel == wxNOT_FOUND ? -1 : sel;
}

void WxDialogWindow::SetCurSel(int id, int index) {
  Entry* e = Find(id);
  auto* items = e && e->window ? dynamic_cast<wxItemContainer*>(e->window) : nullptr;
  if (!items) return;
  // An index outside the list clears the selection instead of failing. With 3 items, 2 selects the
  // last one while 3 and -10 both become -1.
  if (index < -1 || index >= static_cast<int>(items->GetCount())) index = -1;
  ++updating_;
  items->SetSelection(index < 0 ? wxNOT_FOUND : index);
  --updating_;
}

// Works for multiple-selection list boxes; a single-selection one gives an empty result even with
// a line selected, and GetCurSel is the call for it. The indexes are sorted so that callers can
// rely on ascending order.
std::vector<int> WxDialogWindow::GetSelItems(int id) const {
  const Entry* e = Find(id);
  auto* list = e && e->window ? dynamic_cast<wxListBox*>(e->window) : nullptr;
  std::vector<int> out;
  if (!list || !(e->style & ui::kMultiSel)) return out;
  wxArrayInt selected;
  list->GetSelections(selected);
  for (int i : selected) out.push_back(i);
  std::sort(out.begin(), out.end());
  return out;
}

// Index -1 applies the state to the whole list. Another index outside the list matches no item and
// changes nothing.
void WxDialogWindow::SetItemSelected(int id, int index, bool selected) {
  Entry* e = Find(id);
  auto* list = e && e->window ? dynamic_cast<wxListBox*>(e->window) : nullptr;
  if (!list || !(e->style & ui::kMultiSel)) return;
  ++updating_;
  const int count = static_cast<int>(list->GetCount());
  for (int i = 0; i < count; ++i)
    if (index == -1 || i == index) list->SetSelection(i, selected);
  --updating_;
}

// Bounds given in reverse are swapped and the position is clamped into them. The toolkit's
// controls count from 0, so they get the position less low: a range of 50 to 150 with pos 0 stores
// 50 and shows 0 of a span of 100. The span is at least 1 even if both bounds are equal.
void WxDialogWindow::SetRange(int id, int low, int high) {
  Entry* e = Find(id);
  if (!e) return;
  e->low = std::min(low, high);
  e->high = std::max(low, high);
  e->pos = std::clamp(e->pos, e->low, e->high);
  int span = std::max(1, e->high - e->low);
  if (auto* gauge = dynamic_cast<wxGauge*>(e->window)) {
    gauge->SetRange(span);
    gauge->SetValue(e->pos - e->low);
  } else if (auto* bar = dynamic_cast<wxScrollBar*>(e->window)) {
    // The thumb is 1 wide and the highest position is the range less the thumb, hence span + 1.
    // For 0 to 10 the range is 11, and the thumb can reach 10.
    bar->SetScrollbar(e->pos - e->low, 1, span + 1, 1);
  }
}

void WxDialogWindow::SetPos(int id, int pos) {
  Entry* e = Find(id);
  if (!e) return;
  e->pos = std::clamp(pos, e->low, e->high);
  if (auto* gauge = dynamic_cast<wxGauge*>(e->window)) gauge->SetValue(e->pos - e->low);
  else if (auto* bar = dynamic_cast<wxScrollBar*>(e->window)) bar->SetThumbPosition(e->pos - e->low);
}

// A control is asked for its own value because the user can move a scroll bar's thumb without a
// call to SetPos. Adding low reverses the shift made in SetRange and SetPos.
int WxDialogWindow::GetPos(int id) const {
  const Entry* e = Find(id);
  if (!e) return 0;
  if (auto* gauge = dynamic_cast<wxGauge*>(e->window)) return gauge->GetValue() + e->low;
  if (auto* bar = dynamic_cast<wxScrollBar*>(e->window)) return bar->GetThumbPosition() + e->low;
  return e->pos;
}

void WxDialogWindow::SetBitmap(int id, int bitmap) {
  Entry* e = Find(id);
  if (!e || !e->window) return;
  if (auto* button = dynamic_cast<wxButton*>(e->window)) button->SetBitmap(ResourceBitmap(bitmap, wxSize(16, 16)));
  else if (auto* picture = dynamic_cast<wxStaticBitmap*>(e->window))
    picture->SetBitmap(ResourceBitmap(bitmap, picture->GetSize()));
}

void WxDialogWindow::Enable(int id, bool enable) {
  Entry* e = Find(id);
  if (!e) return;
  e->enabled = enable;
  if (e->window) e->window->Enable(enable);
}

bool WxDialogWindow::IsEnabled(int id) const {
  const Entry* e = Find(id);
  if (!e) return false;
  // The toolkit counts a window as enabled only if its parents are too, so this can be false while
  // the whole dialog is disabled. The stored flag answers for items without a window.
  return e->window ? e->window->IsEnabled() : e->enabled;
}

void WxDialogWindow::Show(int id, bool show) {
  Entry* e = Find(id);
  if (!e) return;
  e->visible = show;
  // An item without a window is painted by the dialog, so the dialog has to be repainted for the
  // change to appear.
  if (e->window) e->window->Show(show);
  else native_->Refresh();
}

bool WxDialogWindow::IsVisible(int id) const {
  const Entry* e = Find(id);
  if (!e) return false;
  // IsShown looks at the control's own state, so a shown control counts as visible even while the
  // dialog is hidden.
  return e->window ? e->window->IsShown() : e->visible;
}

void WxDialogWindow::SetFocus(int id) {
  Entry* e = Find(id);
  if (e && e->window && e->window->IsEnabled() && e->window->IsShown()) e->window->SetFocus();
}

// Gives 0 when no window has the focus or when it lies outside this dialog's controls, since IdOf
// accepts null.
int WxDialogWindow::GetFocus() const { return IdOf(wxWindow::FindFocus()); }

// A negative end means the end of the text: 0, -1 selects everything, and 3, -1 selects from
// position 3 to the last one.
void WxDialogWindow::SetSel(int id, int start, int end) {
  Entry* e = Find(id);
  auto* edit = e ? dynamic_cast<wxTextCtrl*>(e->window) : nullptr;
  if (!edit) return;
  if (start == 0 && end < 0) edit->SelectAll();
  else edit->SetSelection(start, end < 0 ? edit->GetLastPosition() : end);
}

void WxDialogWindow::GetSel(int id, int& start, int& end) const {
  start = end = 0;
  const Entry* e = Find(id);
  auto* edit = e ? dynamic_cast<wxTextCtrl*>(e->window) : nullptr;
  if (!edit) return;
  long from = e->selStart, to = e->selEnd;
  // While the edit has the focus its live selection is read. Otherwise the answer is what the
  // kill-focus handler stored, so a button's handler can still learn what was selected before the
  // click.
  if (wxWindow::FindFocus() == edit) edit->GetSelection(&from, &to);
  start = static_cast<int>(from);
  end = static_cast<int>(to);
}

namespace {
// Dialog menu items keep ids below the toolkit's limit: command ids
// (32767 and up) are shifted as the frame's menus shift them.
int DialogMenuWxId(int id) { return id >= 0x7fff ? WxIdOfCommand(id) : id; }
}  // namespace

// Puts the buttons side by side at the top, where x grows by the width of each one. The result is
// the tallest button plus a gap of 2, or 0 without menus, and Build relies on 0 meaning that there
// is no row.
int WxDialogWindow::BuildMenuButtons() {
  if (tmpl_.menus.empty()) return 0;
  int x = 0, height = 0;
  for (const ui::DialogMenu& menu : tmpl_.menus) {
    auto* button = new wxButton(native_, wxID_ANY, ToWx(menu.title), wxPoint(x, 0), wxDefaultSize, wxBU_EXACTFIT);
    // Room for the text and the button's frame.
    wxSize best = button->GetBestSize();
    best.x = std::max(best.x, native_->GetTextExtent(ToWx(menu.title)).x + 2 * baseX_ + 8);
    button->SetSize(best);
    // The event is not skipped, so a click on a menu button stops here and does not reach the
    // dialog's button handler as a command. The popup is built anew at each click and opens at the
    // button's lower left corner.
    button->Bind(wxEVT_BUTTON, [dlg = native_, button, &menu](wxCommandEvent&) {
      wxMenu popup;
      for (const ui::DialogMenuItem& item : menu.items) {
        popup.Append(DialogMenuWxId(item.id), ToWx(item.text));
        if (item.disabled) popup.Enable(DialogMenuWxId(item.id), false);
      }
      dlg->PopupMenu(&popup, button->GetPosition() + wxPoint(0, button->GetSize().y));
    });
    x += button->GetSize().x;
    height = std::max(height, button->GetSize().y);
  }
  // Menu items come back as commands of their ids.
  native_->Bind(wxEVT_MENU, [dlg = native_, this](wxCommandEvent& e) {
    int id = e.GetId();
    // The popup carries shifted ids, so the item is found by shifting the template's ids in the
    // same way and comparing. An id without a match is passed on as it came.
    for (const ui::DialogMenu& m : tmpl_.menus)
      for (const ui::DialogMenuItem& item : m.items)
        if (DialogMenuWxId(item.id) == id) id = item.id;
    dlg->Command(id, ui::ControlEvent::kClicked);
  });
  return height + 2;
}

CRect WxDialogWindow::GetControlRect(int id) const {
  const Entry* e = Find(id);
  if (!e) return CRect();
  // Items without a window answer with the rectangle recorded in Build; for the others the current
  // place is read, in the dialog's client coordinates.
  if (!e->window) return e->rect;
  wxRect r = e->window->GetRect();
  return CRect(r.x, r.y, r.x + r.width, r.y + r.height);
}

CRect WxDialogWindow::MapDialogRect(const CRect& dialogUnits) const {
  return ui::DialogUnitsToPixels(dialogUnits, baseX_, baseY_);
}

void WxDialogWindow::SetCaption(const std::string& text) { native_->SetTitle(ToWx(text)); }

std::string WxDialogWindow::GetCaption() const { return FromWx(native_->GetTitle()); }

void WxDialogWindow::CenterOnOwner() { native_->CentreOnParent(); }

void WxDialogWindow::Invalidate() { native_->Refresh(); }

int WxDialogWindow::RunModal() {
  int result = native_->ShowModal();
  return result;
}

void WxDialogWindow::EndModal(int result) {
  // The toolkit accepts EndModal only while its modal loop runs, so the call is ignored for a
  // modeless dialog or one that has already ended.
  if (native_ && native_->IsModal()) native_->EndModal(result);
}

void WxDialogWindow::ShowModeless() {
  // Without a parent there is nothing to centre on, and the toolkit's own placing stands. Update
  // paints at once, so the content appears even if the caller keeps the event loop busy.
  if (native_->GetParent()) native_->CentreOnParent();
  native_->Show();
  native_->Update();
}

void WxDialogWindow::ShowModelessInactive() {
  // Returning early for a shown dialog keeps it where the user moved it, since the steps below
  // would centre it again. Unlike ShowModeless, this leaves the activation with the current
  // window.
  if (native_->IsShown()) return;
  if (native_->GetParent()) native_->CentreOnParent();
  native_->ShowWithoutActivating();
  native_->Update();
}

void WxDialogWindow::HideModeless() { native_->Hide(); }

}  // namespace vorplex::wx
