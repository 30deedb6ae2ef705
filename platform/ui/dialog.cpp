// The dialog layer: the number parsing and the range messages of the data
// exchange, the DDX and DDV functions, and CDialog.
#include "platform/ui/dialog.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/format.h"
#include "platform/strings.h"

namespace vorplex::ui {
namespace {

// Moves values between dialog members and controls, checks them on the way back, and runs dialogs
// from window creation to result. UpdateData makes one CDataExchange and hands it to
// DoDataExchange, whose DDX and DDV calls run in order; after the first Fail the later ones do
// nothing. The window reports clicks, grid edits, scrolling and Enter through the Handle
// functions, which run the handlers bound with OnControl; an unbound click on IDOK or IDCANCEL
// goes to OnOK or OnCancel. The window exists only between MakeWindow and its release, so the
// control shorthands test m_window first.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// A whole number with an optional sign and surrounding blanks.
bool ParseInteger(const std::string& text, long long& out) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  // Steps past either sign but notes only the minus. Blanks are not skipped after it, so "- 5"
  // fails.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  size_t digits = 0;
  unsigned long long value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
    // Testing after each digit keeps value at or below 2^40 before the next multiplication, so it
    // cannot overflow however long the text is.
    if (value > (1ull << 40)) return false;  // far beyond every type exchanged here
    ++i;
    ++digits;
  }
  while (i < text.size() && IsSpace(text[i])) ++i;
  // At least one digit and nothing left over: "", "-" and "12a" all fail, and out keeps its old
  // value.
  if (digits == 0 || i != text.size()) return false;
  out = negative ? -static_cast<long long>(value) : static_cast<long long>(value);
  return true;
}

bool ParseNumber(const std::string& text, double& out) {
  const char* begin = text.c_str();
  const char* end = begin;
  double value = StrToDouble(begin, &end);
  // An end that has not moved means no number was read.
  if (end == begin) return false;
  while (*end && IsSpace(*end)) ++end;
  // Rejects trailing text as well as infinities and NaN; out is written only on success.
  if (*end != '\0' || !std::isfinite(value)) return false;
  out = value;
  return true;
}

// Fifteen significant digits show 0.1 as "0.1". A member with more digits than that, such as
// 1.0/3, changes slightly when it is shown and then saved.
std::string FormatNumber(double value) { return StrFormat("%.15g", value); }

// Replaces the first %1, then the first %2 in the result, so the text put in for %1 must not
// itself contain "%2". The callers here pass formatted numbers.
std::string Substitute(std::string text, const std::string& first, const std::string& second) {
  size_t at = text.find("%1");
  if (at != std::string::npos) text.replace(at, 2, first);
  at = text.find("%2");
  if (at != std::string::npos) text.replace(at, 2, second);
  return text;
}

// A failed exchange counts as a reason to skip, which keeps one bad field from raising a series of
// messages.
bool Skip(CDataExchange* pDX) { return pDX == nullptr || pDX->m_bFailed || pDX->Window() == nullptr; }

// Must run before the control is read, because Fail uses these two fields to find the control to
// focus and to decide whether to select its text.
void PrepareControl(CDataExchange* pDX, int id, bool edit) {
  pDX->m_idLastControl = id;
  pDX->m_bEditLastControl = edit;
}

}  // namespace

// ---- data exchange ---------------------------------------------------------

DialogWindow* CDataExchange::Window() const { return m_pDlgWnd ? m_pDlgWnd->Window() : nullptr; }

void CDataExchange::Fail(const std::string& message) {
  AfxMessageBox(message, MB_ICONEXCLAMATION);
  // An id of 0 means no control was exchanged yet, so there is nothing to focus.
  if (DialogWindow* window = Window(); window && m_idLastControl != 0) {
    window->SetFocus(m_idLastControl);
    // Selects the whole text so that typing replaces it.
    if (m_bEditLastControl) window->SetSel(m_idLastControl, 0, -1);
  }
  m_bFailed = true;
}

// The long long bounds hold the full range of both int and unsigned, so both integer checks share
// this message.
std::string IntegerRangeMessage(long long minValue, long long maxValue) {
  return Substitute("Please enter an integer between %1 and %2.", StrFormat("%lld", minValue),
                    StrFormat("%lld", maxValue));
}

std::string NumberRangeMessage(double minValue, double maxValue) {
  return Substitute("Please enter a number between %1 and %2.", FormatNumber(minValue), FormatNumber(maxValue));
}

void DDX_Text(CDataExchange* pDX, int id, std::string& value) {
  if (Skip(pDX)) return;
  PrepareControl(pDX, id, true);
  if (pDX->m_bSaveAndValidate) value = pDX->Window()->GetText(id);
  else pDX->Window()->SetText(id, value);
}

void DDX_Text(CDataExchange* pDX, int id, int& value) {
  if (Skip(pDX)) return;
  PrepareControl(pDX, id, true);
  if (!pDX->m_bSaveAndValidate) {
    pDX->Window()->SetText(id, StrFormat("%d", value));
    return;
  }
  long long parsed = 0;
  // The range is tested on the wide value before narrowing. With a 32-bit int, "3000000000" parses
  // but is refused here.
  if (!ParseInteger(pDX->Window()->GetText(id), parsed) || parsed < std::numeric_limits<int>::min() ||
      parsed > std::numeric_limits<int>::max()) {
    pDX->Fail("Please enter an integer.");
    return;
  }
  value = static_cast<int>(parsed);
}

void DDX_Text(CDataExchange* pDX, int id, unsigned& value) {
  if (Skip(pDX)) return;
  PrepareControl(pDX, id, true);
  if (!pDX->m_bSaveAndValidate) {
    pDX->Window()->SetText(id, StrFormat("%u", value));
    return;
  }
  long long parsed = 0;
  // A minus sign is parsed and then refused by the range test, so "-1" cannot wrap to a huge
  // unsigned value.
  if (!ParseInteger(pDX->Window()->GetText(id), parsed) || parsed < 0 ||
      parsed > std::numeric_limits<unsigned>::max()) {
    pDX->Fail("Please enter a positive integer.");
    return;
  }
  value = static_cast<unsigned>(parsed);
}

void DDX_Text(CDataExchange* pDX, int id, double& value) {
  if (Skip(pDX)) return;
  PrepareControl(pDX, id, true);
  if (!pDX->m_bSaveAndValidate) {
    pDX->Window()->SetText(id, FormatNumber(value));
    return;
  }
  double parsed = 0.0;
  if (!ParseNumber(pDX->Window()->GetText(id), parsed)) {
    pDX->Fail("Please enter a number.");
    return;
  }
  value = parsed;
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
  if (Skip(pDX)) return;
  PrepareControl(pDX, id, false);
  if (pDX->m_bSaveAndValidate) value = pDX->Window()->GetCheck(id);
  else pDX->Window()->SetCheck(id, value);
}

void DDX_Check(CDataExchange* pDX, int id, bool& value) {
  // Goes through the int overload. If that call skips for want of a window, state still holds the
  // old value and the write below changes nothing.
  int state = value ? 1 : 0;
  DDX_Check(pDX, id, state);
  if (pDX && !pDX->m_bFailed && pDX->m_bSaveAndValidate) value = state != 0;
}

void DDX_Radio(CDataExchange* pDX, int firstId, int& value) {
  if (Skip(pDX)) return;
  PrepareControl(pDX, firstId, false);
  const DialogTemplate* tmpl = pDX->m_pDlgWnd->GetTemplate();
  if (!tmpl) return;
  std::vector<int> group = tmpl->RadioGroup(firstId);
  DialogWindow* window = pDX->Window();
  if (pDX->m_bSaveAndValidate) {
    // Stays -1 when no button of the group is checked.
    value = -1;
    for (size_t i = 0; i < group.size(); ++i) {
      if (window->GetCheck(group[i])) {
        value = static_cast<int>(i);
        break;
      }
    }
  } else {
    // Sets every button, not just the chosen one, so -1 or an index past the group clears them
    // all. Value 1 in a group of three sets 0, 1, 0.
    for (size_t i = 0; i < group.size(); ++i) window->SetCheck(group[i], static_cast<int>(i) == value ? 1 : 0);
  }
}

// List and combo boxes share the selection calls; -1 means no selection in both directions.
static void ExchangeIndex(CDataExchange* pDX, int id, int& index) {
  if (Skip(pDX)) return;
  PrepareControl(pDX, id, false);
  if (pDX->m_bSaveAndValidate) index = pDX->Window()->GetCurSel(id);
  else pDX->Window()->SetCurSel(id, index);
}

void DDX_LBIndex(CDataExchange* pDX, int id, int& index) { ExchangeIndex(pDX, id, index); }
void DDX_CBIndex(CDataExchange* pDX, int id, int& index) { ExchangeIndex(pDX, id, index); }

void DDX_LBString(CDataExchange* pDX, int id, std::string& value) {
  if (Skip(pDX)) return;
  PrepareControl(pDX, id, false);
  DialogWindow* window = pDX->Window();
  if (pDX->m_bSaveAndValidate) {
    int selection = window->GetCurSel(id);
    value = selection >= 0 ? window->GetItemText(id, selection) : std::string();
    return;
  }
  // The list must already be filled when this runs: with no matching item the selection is cleared
  // at the end.
  int count = window->GetCount(id);
  for (int i = 0; i < count; ++i) {
    if (EqualsNoCase(window->GetItemText(id, i), value)) {
      window->SetCurSel(id, i);
      return;
    }
  }
  window->SetCurSel(id, -1);
}

void DDX_CBString(CDataExchange* pDX, int id, std::string& value) {
  if (Skip(pDX)) return;
  // Treated as an edit field so that a later failed check selects its text.
  PrepareControl(pDX, id, true);
  // The window's text of a combo box is its edit field, or for a list-only
  // combo box the selected item; setting it selects the matching item.
  if (pDX->m_bSaveAndValidate) value = pDX->Window()->GetText(id);
  else pDX->Window()->SetText(id, value);
}

// Belongs right after the DDX call for the same value, since Fail focuses the last control
// exchanged. The member already holds the out-of-range value by then and is not restored.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minValue, int maxValue) {
  if (!pDX || pDX->m_bFailed || !pDX->m_bSaveAndValidate) return;
  if (value < minValue || value > maxValue) pDX->Fail(IntegerRangeMessage(minValue, maxValue));
}

void DDV_MinMaxUInt(CDataExchange* pDX, unsigned value, unsigned minValue, unsigned maxValue) {
  if (!pDX || pDX->m_bFailed || !pDX->m_bSaveAndValidate) return;
  if (value < minValue || value > maxValue) pDX->Fail(IntegerRangeMessage(minValue, maxValue));
}

void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minValue, double maxValue) {
  if (!pDX || pDX->m_bFailed || !pDX->m_bSaveAndValidate) return;
  // Written as a negated "inside" test so that NaN, for which every comparison is false, is
  // refused.
  if (!(value >= minValue && value <= maxValue)) pDX->Fail(NumberRangeMessage(minValue, maxValue));
}

void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int maxChars) {
  if (!pDX || pDX->m_bFailed || !pDX->m_bSaveAndValidate) return;
  // Counts bytes, as size() does.
  if (static_cast<int>(value.size()) > maxChars)
    pDX->Fail(Substitute("Enter no more than %1 characters.", StrFormat("%d", maxChars), ""));
}

// ---- the dialog ------------------------------------------------------------

CDialog::CDialog(unsigned nIDTemplate, CWnd* pParent) : m_nIDTemplate(nIDTemplate), m_pParent(pParent) {}

// Releases the window while the handler map and grid state still exist. They are declared after
// m_window and would otherwise be destroyed before it, out of reach of a window that reports back
// while closing.
CDialog::~CDialog() { m_window.reset(); }

bool CDialog::MakeWindow(bool modal) {
  // One window at a time: a second DoModal on an open dialog returns -1.
  if (m_window) return false;
  m_pTemplate = FindDialogTemplate(m_nIDTemplate);
  if (!m_pTemplate) {
    std::fprintf(stderr, "Vorplex: dialog template %u is not among the resources\n", m_nIDTemplate);
    return false;
  }
  // Reset before the window is made, so an EndDialog called from OnInitDialog is not overwritten.
  // The result starts as IDCANCEL for a dialog that goes away without EndDialog.
  m_bModal = modal;
  m_bEnded = false;
  m_nResult = IDCANCEL;
  m_window = Host().CreateDialogWindow(*this, *m_pTemplate, modal);
  return m_window != nullptr;
}

int CDialog::DoModal() {
  if (!MakeWindow(true)) return -1;
  // Picks a first focus only if OnInitDialog returned true and set none itself. It may also have
  // destroyed the window, hence the test of m_window.
  if (OnInitDialog() && m_window && m_window->GetFocus() == 0) {
    for (const DialogItem& item : m_pTemplate->items) {
      // Takes the first tab stop in template order that is enabled and visible; items with id -1
      // are passed over.
      if (item.id == -1 || !(item.style & kTabStop)) continue;
      if (!m_window->IsEnabled(item.id) || !m_window->IsVisible(item.id)) continue;
      m_window->SetFocus(item.id);
      if (item.kind == ControlKind::kEdit) m_window->SetSel(item.id, 0, -1);
      break;
    }
  }
  int result = m_nResult;
  // If OnInitDialog already called EndDialog, the modal loop never starts and that result is
  // returned.
  if (m_window && !m_bEnded) result = m_window->RunModal();
  else if (m_bEnded) result = m_nResult;
  // The window goes before the caller gets control back; the members stay, so exchanged values can
  // still be read.
  m_window.reset();
  m_bEnded = true;
  m_nResult = result;
  return result;
}

bool CDialog::CreateModeless(CWnd* pParent) {
  m_pParent = pParent;
  if (!MakeWindow(false)) return false;
  // Runs before the window is shown, so it appears with its controls filled. The return value is
  // not used: modeless dialogs get no first focus from here.
  OnInitDialog();
  if (m_window) m_window->ShowModeless();
  // OnInitDialog may have destroyed the window, so this is tested again.
  return m_window != nullptr;
}

bool CDialog::CreateModelessInactive(CWnd* pParent) {
  m_pParent = pParent;
  if (!MakeWindow(false)) return false;
  OnInitDialog();
  if (m_window) m_window->ShowModelessInactive();
  return m_window != nullptr;
}

void CDialog::ShowModelessWindow(bool bShow) {
  if (!m_window || m_bModal) return;
  if (bShow)
    m_window->ShowModelessInactive();
  else
    m_window->HideModeless();
}

bool CDialog::DestroyWindow() {
  if (!m_window) return false;
  m_window.reset();
  return true;
}

// A failed save is not rolled back: members exchanged before the failing control keep their new
// values.
bool CDialog::UpdateData(bool bSaveAndValidate) {
  if (!m_window) return false;
  CDataExchange dx(this, bSaveAndValidate);
  DoDataExchange(&dx);
  return !dx.m_bFailed;
}

// A modeless dialog only records the result; its window stays until DestroyWindow or the
// destructor releases it.
void CDialog::EndDialog(int result) {
  m_bEnded = true;
  m_nResult = result;
  if (m_window && m_bModal) m_window->EndModal(result);
}

// Each pair of id and event holds one handler; binding again replaces it, and an empty handler
// counts as unbound.
void CDialog::OnControl(int id, ControlEvent event, Handler handler) {
  m_handlers[{id, event}] = std::move(handler);
}

void CDialog::HandleControlEvent(int id, ControlEvent event) {
  auto it = m_handlers.find({id, event});
  if (it != m_handlers.end() && it->second) {
    Handler handler = it->second;  // the handler may rebind itself
    handler();
    return;
  }
  // Only clicks have a default action. A handler bound to IDOK or IDCANCEL runs instead of OnOK or
  // OnCancel, not in addition.
  if (event != ControlEvent::kClicked) return;
  if (id == IDOK) OnOK();
  else if (id == IDCANCEL) OnCancel();
}

void CDialog::HandleGridEvent(int id, ControlEvent event, const GridEventInfo& info) {
  GridEventInfo saved = m_gridEvent;  // a handler may run a dialog whose grid reports too
  m_gridEvent = info;
  HandleControlEvent(id, event);
  m_gridEvent = saved;
}

// Without a tab, find returns npos and the whole entry is the key: "A1\tfirst" and "A1" both give
// "A1".
std::string GridChoiceKey(const std::string& entry) { return entry.substr(0, entry.find('\t')); }

bool CDialog::ValidateGridCell(int id, int row, int col, std::string& text) {
  // Without a handler the value is accepted as typed.
  if (m_handlers.find({id, ControlEvent::kCellValidate}) == m_handlers.end()) return true;
  GridEventInfo info;
  info.row = row;
  info.col = col;
  info.text = text;
  GridEventInfo saved = m_gridEvent;
  // The handler answers through m_gridEvent: SetGridEditText changes its text and RefuseGridEdit
  // sets its flag. Both must be read before the outer event is put back.
  m_gridEvent = info;
  HandleControlEvent(id, ControlEvent::kCellValidate);
  bool accepted = !m_gridEvent.refused;
  // After a refusal the caller's text is left alone.
  if (accepted) text = m_gridEvent.text;
  m_gridEvent = saved;
  return accepted;
}

void CDialog::RefuseGridEdit(const std::string& message) {
  m_gridEvent.refused = true;
  if (!message.empty()) AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
}

void CDialog::HandleScroll(int id, ScrollCode code) {
  // Saved and restored so that nested scroll events unwind correctly and ScrollRequest gives
  // kThumb again afterwards.
  ScrollCode saved = m_scrollCode;
  m_scrollCode = code;
  HandleControlEvent(id, ControlEvent::kScrolled);
  m_scrollCode = saved;
}

void CDialog::HandleEnter() {
  if (!m_window || !m_pTemplate) return;
  // Enter presses the default button, or OK; a dialog with neither ignores it.
  if (m_nDefId != 0) {
    // A control set with SetDefID wins over the template's default button, and is not tested for
    // being enabled or visible.
    HandleControlEvent(m_nDefId, ControlEvent::kClicked);
    return;
  }
  int id = m_pTemplate->DefaultButton();
  if (id == 0 && m_window->HasControl(IDOK)) id = IDOK;
  // A disabled or hidden default button swallows Enter; no other button is tried.
  if (id == 0 || !m_window->IsEnabled(id) || !m_window->IsVisible(id)) return;
  HandleControlEvent(id, ControlEvent::kClicked);
}

// An override that fills lists should do so before calling this, since exchanging by index or
// string needs the items in place.
bool CDialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void CDialog::OnOK() {
  if (!UpdateData(true)) return;
  EndDialog(IDOK);
}

// Nothing is moved out of the controls, so the members keep what they held before.
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::SetDlgItemText(int id, const std::string& text) {
  if (m_window) m_window->SetText(id, text);
}

std::string CDialog::GetDlgItemText(int id) const { return m_window ? m_window->GetText(id) : std::string(); }

void CDialog::CheckDlgButton(int id, int state) {
  if (m_window) m_window->SetCheck(id, state);
}

int CDialog::IsDlgButtonChecked(int id) const { return m_window ? m_window->GetCheck(id) : 0; }

// Walks the template in item order from firstId through lastId, both included, and touches only
// radio buttons. A checkedId outside that stretch leaves them all clear.
void CDialog::CheckRadioButton(int firstId, int lastId, int checkedId) {
  if (!m_window || !m_pTemplate) return;
  bool inside = false;
  for (const DialogItem& item : m_pTemplate->items) {
    if (item.id == firstId) inside = true;
    if (inside && item.kind == ControlKind::kRadioButton) m_window->SetCheck(item.id, item.id == checkedId ? 1 : 0);
    if (item.id == lastId) break;
  }
}

void CDialog::EnableDlgItem(int id, bool enable) {
  if (m_window) m_window->Enable(id, enable);
}

void CDialog::ShowDlgItem(int id, bool show) {
  if (m_window) m_window->Show(id, show);
}

void CDialog::GotoDlgCtrl(int id) {
  if (!m_window) return;
  m_window->SetFocus(id);
  if (m_pTemplate) {
    const DialogItem* item = m_pTemplate->Find(id);
    // Selecting the whole text applies to edit fields only; other controls just get the focus.
    if (item && item->kind == ControlKind::kEdit) m_window->SetSel(id, 0, -1);
  }
}

void CDialog::SetWindowText(const std::string& text) {
  if (m_window) m_window->SetCaption(text);
}

void CDialog::CenterWindow() {
  if (m_window) m_window->CenterOnOwner();
}

void CDialog::AttachBitmapButton(int id, int bitmap) {
  if (m_window) m_window->SetBitmap(id, bitmap);
}

CRect CDialog::GetControlRect(int id) const { return m_window ? m_window->GetControlRect(id) : CRect(); }

}  // namespace vorplex::ui
