// The grids of the laser process table (see nc/processgrids.h).
#include "nc/processgrids.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "document/orvanedoc.h"
#include "platform/format.h"
#include "platform/ui/uihost.h"
#include "resources/resource.h"

namespace vorplex {

namespace {

// Fills two grids from the active document's process table, checks edited cells as they are left,
// and writes the table back on OK. Both dialogs map the column of a cell to a field through a
// small table; TakeFieldCheck then applies the verdict of CheckProcessField, refusing the edit or
// replacing its text. The first dialog also looks up library rows, by material and then by
// thickness, to fill the rest of its single row. Until OK the edits live in the grid alone, and
// the handlers ask for the active document anew instead of keeping a pointer to it.
constexpr const char* kIncomplete = "!\n\nEach Process requires All Information to be completed!";
constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kGrey = RGB(160, 160, 160);

// An empty text has to be ruled out separately, since all_of is true for an empty range. Signs,
// blanks and points are no digits, so "-5" and "5.0" both fail. The cast keeps isdigit defined
// where char is signed and the character is above 127.
bool IsInteger(const std::string& t) {
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The extra %c catches trailing text: "1.5" converts one item and passes, "1.5x" converts two and
// fails. The number may already be in *v when the result is false, so callers go by the result.
bool IsNumber(const std::string& t, double* v) {
  char end = 0;
  return !t.empty() && StrScan(t.c_str(), "%lf%c", v, &end) == 1;
}

ProcessCellCheck Integer(const std::string& t, int low, int high, const std::string& message) {
  ProcessCellCheck c;
  // The tests run left to right, so std::stoi sees one to six digits and can neither throw nor
  // overflow. With limits 0 and 100, "100" passes, "101" is out of range and "0000100" is refused
  // for its length alone.
  if (!IsInteger(t) || t.size() > 6 || std::stoi(t) < low || std::stoi(t) > high) {
    c.message = message;
    return c;
  }
  c.accepted = true;
  c.text = t;
  return c;
}

// A decimal in [low, high]: 0 is written "0.00", a '.' added when missing.
ProcessCellCheck Decimal(const std::string& t, double low, double high, const std::string& message) {
  ProcessCellCheck c;
  double v = 0.0;
  // IsNumber must come first, because it sets the v that the range tests read. Both limits belong
  // to the range.
  if (!IsNumber(t, &v) || v < low || v > high) {
    c.message = message;
    return c;
  }
  c.accepted = true;
  // The zero test is on the value, not the spelling, so "0", "0.0" and "-0" all end as "0.00".
  // Otherwise "5" becomes "5." and "0.15" stays as typed.
  c.text = v == 0.0 ? std::string("0.00") : t.find('.') == std::string::npos ? t + "." : t;
  return c;
}

// The general sentence begins with its exclamation mark because it is joined straight onto the
// field name: an empty kerf reads "Process Not Complete:  Kerf Missing!" and goes on from there.
ProcessCellCheck NotEmpty(const std::string& t, const char* what) {
  ProcessCellCheck c;
  if (t.empty()) {
    c.message = std::string("Process Not Complete:  ") + what + " Missing" + kIncomplete;
    return c;
  }
  c.accepted = true;
  c.text = t;
  return c;
}

// Makes the key by which CGridWnd compares materials: "FR 4" and "FR4" give the same key. Only the
// blank is dropped; case and other characters still count.
std::string WithoutSpaces(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

double ValueOf(const std::string& t) { return StrToDouble(t.c_str()); }

ui::GridColumn Text(const std::string& header, int width) {
  ui::GridColumn c;
  c.header = header;
  c.width = width;
  return c;
}

ui::GridColumn Header() {
  ui::GridColumn c = Text("#", 24);
  c.kind = ui::GridCellKind::kReadOnly;
  return c;
}

}  // namespace

// The field's check of a cell being left: refused with its message, or
// taken as tidied (after its warning).
static void TakeFieldCheck(ui::CDialog& dlg, ProcessField field, const std::string& text);

// The field of a column, from a table of (column, field); false when the
// column has none.
template <size_t N>
static bool FieldOfColumn(const std::pair<int, ProcessField> (&table)[N], int col, ProcessField* field) {
  // *field is written only on a match, and the callers pass it uninitialized, so they must test
  // the result before using it. A column left out of the table gets no field check.
  for (const auto& [c, f] : table)
    if (c == col) {
      *field = f;
      return true;
    }
  return false;
}

// The position of a name is the speed class stored in the document, so reordering the list would
// change the meaning of saved tables. The static vector lets callers keep the reference and
// compare iterators taken from it.
const std::vector<std::string>& ProcessSpeedNames() {
  static const std::vector<std::string> names = {"Slow", "Med.", "Fast"};
  return names;
}

// The one place for the limits of both grids, so a changed limit applies to both. It only judges
// the text; showing messages and changing the cell is left to TakeFieldCheck.
ProcessCellCheck CheckProcessField(ProcessField field, const std::string& t) {
  switch (field) {
    case ProcessField::kPower:
      return Integer(t, 0, 100, "Power:  Invalid or Missing Value!\n\nPower must have an integer value: 0 - 100%");
    case ProcessField::kFeedRate:
      return Integer(t, 1, 600,
                     "Feed Rate:  Invalid or Missing Value!\n\nFeed Rate must have an integer value: 1 - 600 "
                     "(Inch/Second)");
    case ProcessField::kFocusOffset: {
      ProcessCellCheck c = Decimal(t, -10.0, 0.2,
                                   "Focus Offset:  Invalid or Missing Value!\n\nFocus Offset must have a value: -10.000 "
                                   "to 0.200 (Inches)\nWarning:  Positive Setting can Crash Nozzle!!");
      // The range reaches slightly above zero, and that part is accepted with a warning: "0.1"
      // passes and warns, "-0.1" passes silently, "0.3" is refused by the check above.
      if (c.accepted && ValueOf(t) > 0.0)
        c.warning = "Focus Offset:  Positive Value Message!\n\nWarning:  Positive Setting can Crash Nozzle!!";
      return c;
    }
    case ProcessField::kPierceTime:
      return Integer(t, 0, 10000,
                     "Pierce Time:  Invalid or Missing Value!\n\nPierce Time must have an integer value: 0 - 10000 "
                     "(ms)");
    case ProcessField::kPiercePower:
      return Integer(t, 0, 100,
                     "Pierce Power:  Invalid or Missing Value!\n\nPierce Power must have an integer value: 0 - 100%");
    case ProcessField::kKerf: return NotEmpty(t, "Kerf");
    case ProcessField::kNozzleType: return NotEmpty(t, "Nozzle Type");
    case ProcessField::kGasPressure:
      return Integer(t, 2, 80,
                     "Gas Pressure:  Invalid or Missing Value!\n\nGas Pressure must have an integer value: 2 - 80 "
                     "(psi)");
    case ProcessField::kRotary:
      return Decimal(t, 0.0, 6.0, "Rotary:  Invalid or Missing Value!\n\nRotary must have a value: 0.0 to 6.0 (Inches)");
    case ProcessField::kAcceleration: return NotEmpty(t, "Accel");
  }
  // Reached only for a value outside the enumeration; the default result is not accepted and has
  // no message.
  return {};
}

static void TakeFieldCheck(ui::CDialog& dlg, ProcessField field, const std::string& text) {
  const ProcessCellCheck check = CheckProcessField(field, text);
  // A refusal returns before SetGridEditText, so the tidied text, which is empty in that case,
  // never replaces what the user typed.
  if (!check.accepted) {
    dlg.RefuseGridEdit(check.message);
    return;
  }
  if (!check.warning.empty()) ui::AfxMessageBox(check.warning);
  dlg.SetGridEditText(check.text);
}

// ---- Row 1 of the process table ----

CGridProcessTableWnd::CGridProcessTableWnd(ui::CWnd* pParent) : CDialog(IDD, pParent) {
  // The handler gets no arguments; it reads the column and the text of the cell being left from
  // GridEvent().
  OnControl(res::IDC_PROCESSTABLE_GRID, ui::ControlEvent::kCellValidate, [this] { OnValidateCell(); });
}

// The pointers lead into the document's own library array, so they are meant for use at once and
// not for keeping. An empty material matches nothing, which keeps blank library rows out of the
// result.
std::vector<const ProcessTableRow*> CGridProcessTableWnd::RowsOf(const std::string& material) const {
  std::vector<const ProcessTableRow*> out;
  if (const COrvaneDoc* doc = GetActiveOrvaneDoc())
    for (int i = 0; i < kProcessWorkRows; ++i)
      if (!material.empty() && doc->m_pProcessRows[i].m_aszText[0] == material) out.push_back(&doc->m_pProcessRows[i]);
  return out;
}

bool CGridProcessTableWnd::OnInitDialog() {
  CDialog::OnInitDialog();
  ui::DialogWindow* w = Window();
  const COrvaneDoc* doc = GetActiveOrvaneDoc();
  if (w && doc) {
    std::vector<std::string> materials;
    for (int i = 0; i < kProcessWorkRows; ++i) {
      const std::string& m = doc->m_pProcessRows[i].m_aszText[0];
      // Several library rows can share a material and differ in thickness, so each name is taken
      // once, in the order of its first appearance.
      if (!m.empty() && std::find(materials.begin(), materials.end(), m) == materials.end()) materials.push_back(m);
    }
    // The order must follow the Column enumeration, since both the settings below and the cell
    // accesses use its values as indexes.
    std::vector<ui::GridColumn> cols = {Header(),          Text("Material", 80), Text("Thickness", 60),
                                        Text("Power", 44), Text("Feed", 44),     Text("Speed", 44),
                                        Text("Focus", 44), Text("Pierce", 40),   Text("P.Time", 44),
                                        Text("P.Power", 44), Text("Kerf", 44),   Text("Nozzle", 44),
                                        Text("Gas", 40),   Text("Rotary", 44)};
    cols[kMaterial].kind = ui::GridCellKind::kChoice;
    cols[kMaterial].choices = materials;
    cols[kThickness].kind = ui::GridCellKind::kChoice;
    cols[kSpeed].kind = ui::GridCellKind::kChoice;
    cols[kSpeed].choices = ProcessSpeedNames();
    cols[kPierce].kind = ui::GridCellKind::kCheck;
    cols[kPierce].defaultValue = "0";
    w->SetGridColumns(res::IDC_PROCESSTABLE_GRID, cols, 30);
    w->SetGridRowCount(res::IDC_PROCESSTABLE_GRID, 1);
    const ProcessTableRow& r = doc->m_pProcessTable[0];
    const int g = res::IDC_PROCESSTABLE_GRID;
    w->SetCellText(g, 0, 0, "1");
    w->SetCellText(g, 0, kMaterial, r.m_aszText[0]);
    std::vector<std::string> thicknesses;
    // The thickness choices depend on the material, so they are built for the stored one here and
    // rebuilt in OnValidateCell when the material changes.
    for (const ProcessTableRow* p : RowsOf(r.m_aszText[0])) thicknesses.push_back(p->m_aszText[1]);
    w->SetGridChoices(g, kThickness, "Thickness", thicknesses);
    w->SetCellText(g, 0, kThickness, r.m_aszText[1]);
    if (!r.m_aszText[0].empty()) {
      // The clamp keeps the index within the three names whatever the document holds: a stored 7
      // shows as "Fast", a -1 as "Slow".
      const int speed = std::clamp(r.m_anValue[0], 0, 2);
      // One text for each column from kPower to kRotary, in column order, so a new column needs
      // its entry here at the same place. OnOK reads these texts back, so the digits shown are the
      // digits kept: a power of 45.6 shows and returns as 46.
      const std::string cells[] = {StrFormat("%.0lf", r.m_adValue[0]), StrFormat("%.0lf", r.m_adValue[1]),
                                   ProcessSpeedNames()[static_cast<size_t>(speed)], StrFormat("%.2lf", r.m_adValue[2]),
                                   r.m_anValue[1] ? "1" : "0", StrFormat("%.0lf", r.m_adValue[3]),
                                   StrFormat("%.0lf", r.m_adValue[4]), StrFormat("%.3lf", r.m_adValue[5]),
                                   StrFormat("%.0lf", r.m_adValue[6]), StrFormat("%.0lf", r.m_adValue[7]),
                                   StrFormat("%.2lf", r.m_adValue[8])};
      for (int c = kPower; c < kColumns; ++c) w->SetCellText(g, 0, c, cells[c - kPower]);
    }
    ShowPierceStyle(w->GetCellText(g, 0, kPierce) == "1");
  }
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  return true;
}

// Changes the colours only: black text while pierce is on, grey while it is off. Blocking the edit
// itself is done in OnValidateCell.
void CGridProcessTableWnd::ShowPierceStyle(bool on) {
  if (ui::DialogWindow* w = Window())
    w->SetCellColors(res::IDC_PROCESSTABLE_GRID, 0, kPierceTime, kWhite, on ? kBlack : kGrey);
}

void CGridProcessTableWnd::OnValidateCell() {
  ui::DialogWindow* w = Window();
  if (!w) return;
  const GridEventInfo& e = GridEvent();
  const int g = res::IDC_PROCESSTABLE_GRID;
  const std::string text = e.text;
  switch (e.col) {
    case kMaterial: {
      // The cell still holds the previous material here, so leaving it unchanged keeps the row as
      // it is.
      if (text != w->GetCellText(g, 0, kMaterial)) {
        // The values belonged to the old material, so they are emptied from thickness to gas, with
        // pierce set to "0" as its check cell expects. Rotary lies past kGas and keeps its value;
        // the library lookup does not fill it either.
        for (int c = kThickness; c <= kGas; ++c) w->SetCellText(g, 0, c, c == kPierce ? "0" : "");
        std::vector<std::string> thicknesses;
        for (const ProcessTableRow* p : RowsOf(text)) thicknesses.push_back(p->m_aszText[1]);
        w->SetGridChoices(g, kThickness, "Thickness", thicknesses);
        ShowPierceStyle(false);
      }
      return;
    }
    case kThickness: {
      const std::string material = w->GetCellText(g, 0, kMaterial);
      for (const ProcessTableRow* p : RowsOf(material)) {
        // The first library row with this thickness wins, as the loop ends after it. When none
        // matches, the other cells stay as they are.
        if (p->m_aszText[1] != text) continue;
        const int speed = std::clamp(p->m_anValue[0], 0, 2);
        w->SetCellText(g, 0, kPower, StrFormat("%.0lf", p->m_adValue[0]));
        w->SetCellText(g, 0, kFeed, StrFormat("%.0lf", p->m_adValue[1]));
        w->SetCellText(g, 0, kSpeed, ProcessSpeedNames()[static_cast<size_t>(speed)]);
        w->SetCellText(g, 0, kFocus, StrFormat("%.2lf", p->m_adValue[2]));
        w->SetCellText(g, 0, kPierce, p->m_anValue[1] ? "1" : "0");
        w->SetCellText(g, 0, kPierceTime, StrFormat("%.0lf", p->m_adValue[3]));
        w->SetCellText(g, 0, kPiercePower, StrFormat("%.0lf", p->m_adValue[4]));
        w->SetCellText(g, 0, kKerf, StrFormat("%.3lf", p->m_adValue[5]));
        w->SetCellText(g, 0, kNozzle, StrFormat("%.0lf", p->m_adValue[6]));
        w->SetCellText(g, 0, kGas, StrFormat("%.0lf", p->m_adValue[7]));
        ShowPierceStyle(p->m_anValue[1] != 0);
        break;
      }
      return;
    }
    case kPierce: ShowPierceStyle(text == "1"); return;
    case kPierceTime:
      // Pierce time can be changed only while pierce is on; otherwise the edit is refused with an
      // empty message.
      if (w->GetCellText(g, 0, kPierce) != "1") {
        RefuseGridEdit("");
        return;
      }
      break;
    default: break;
  }
  // Speed and pierce are missing on purpose of the lookup: they come from a choice list and a
  // check box, so there is no typed text to judge. Material and thickness have returned above.
  static constexpr std::pair<int, ProcessField> kFields[] = {
      {kPower, ProcessField::kPower},           {kFeed, ProcessField::kFeedRate},
      {kFocus, ProcessField::kFocusOffset},     {kPierceTime, ProcessField::kPierceTime},
      {kPiercePower, ProcessField::kPiercePower}, {kKerf, ProcessField::kKerf},
      {kNozzle, ProcessField::kNozzleType},     {kGas, ProcessField::kGasPressure},
      {kRotary, ProcessField::kRotary}};
  ProcessField field;
  if (FieldOfColumn(kFields, e.col, &field)) TakeFieldCheck(*this, field, text);
}

void CGridProcessTableWnd::OnOK() {
  ui::DialogWindow* w = Window();
  COrvaneDoc* doc = GetActiveOrvaneDoc();
  // An edit may still be open when OK is pressed. It has to be committed before the cells are
  // read, and if that fails the dialog stays open with the document unchanged.
  if (w && !w->CommitGridEdit(res::IDC_PROCESSTABLE_GRID)) return;
  if (w && doc) {
    const int g = res::IDC_PROCESSTABLE_GRID;
    ProcessTableRow& r = doc->m_pProcessTable[0];
    r.m_aszText[0] = w->GetCellText(g, 0, kMaterial);
    r.m_aszText[1] = w->GetCellText(g, 0, kThickness);
    // The position in this list is the index into m_adValue, so the order is fixed by the layout
    // of ProcessTableRow. Speed and pierce are skipped here because they go to m_anValue.
    const int cols[] = {kPower, kFeed, kFocus, kPierceTime, kPiercePower, kKerf, kNozzle, kGas, kRotary};
    for (int i = 0; i < 9; ++i) r.m_adValue[i] = ValueOf(w->GetCellText(g, 0, cols[i]));
    const auto& names = ProcessSpeedNames();
    const auto speed = std::find(names.begin(), names.end(), w->GetCellText(g, 0, kSpeed));
    // Turns the name back into its class, "Fast" into 2; a text that is none of the names, such as
    // an emptied cell, is stored as 0.
    r.m_anValue[0] = speed == names.end() ? 0 : static_cast<int>(speed - names.begin());
    r.m_anValue[1] = w->GetCellText(g, 0, kPierce) == "1" ? 1 : 0;
    doc->SetModifiedFlag();
  }
  EndDialog(ui::IDOK);
}

// ---- One process per row ----

CGridWnd::CGridWnd(ui::CWnd* pParent) : CDialog(IDD, pParent) {
  OnControl(res::IDC_PROCESSGRID_GRID, ui::ControlEvent::kCellValidate, [this] { OnValidateCell(); });
  OnControl(res::IDC_PROCESSGRID_GRID, ui::ControlEvent::kRowHeaderCleared, [this] { OnRowHeaderCleared(); });
}

bool CGridWnd::OnInitDialog() {
  CDialog::OnInitDialog();
  ui::DialogWindow* w = Window();
  const COrvaneDoc* doc = GetActiveOrvaneDoc();
  if (w && doc) {
    std::vector<ui::GridColumn> cols = {Header(),          Text("Material", 80), Text("Power", 44),
                                        Text("Feed", 44),  Text("Focus", 44),    Text("P.Time", 44),
                                        Text("P.Power", 44), Text("", 8),        Text("Kerf", 44),
                                        Text("Nozzle", 44), Text("Gas", 40),     Text("Accel", 44)};
    // This column carries no field; it only stands between pierce power and kerf, and OnOK does
    // not read it.
    cols[kUnused].kind = ui::GridCellKind::kReadOnly;
    const int g = res::IDC_PROCESSGRID_GRID;
    w->SetGridColumns(g, cols, 30);
    // The table counts as a run of filled rows ended by the first one without a material, or by
    // the end of the array. With materials in rows 0 and 1 and none in row 2, two rows are shown.
    int rows = 0;
    while (rows < kProcessTableRows && !doc->m_pProcessTable[rows].m_aszText[0].empty()) ++rows;
    w->SetGridRowCount(g, rows);
    for (int i = 0; i < rows; ++i) {
      const ProcessTableRow& r = doc->m_pProcessTable[i];
      w->SetCellText(g, i, 0, StrFormat("%d", i + 1));
      w->SetCellText(g, i, kMaterial, r.m_aszText[0]);
      w->SetCellText(g, i, kPower, StrFormat("%.0lf", r.m_adValue[0]));
      w->SetCellText(g, i, kFeed, StrFormat("%.0lf", r.m_adValue[1]));
      w->SetCellText(g, i, kFocus, StrFormat("%.2lf", r.m_adValue[2]));
      w->SetCellText(g, i, kPierceTime, StrFormat("%.0lf", r.m_adValue[3]));
      w->SetCellText(g, i, kPiercePower, StrFormat("%.0lf", r.m_adValue[4]));
      w->SetCellText(g, i, kKerf, StrFormat("%.3lf", r.m_adValue[5]));
      w->SetCellText(g, i, kNozzle, StrFormat("%.0lf", r.m_adValue[6]));
      w->SetCellText(g, i, kGas, StrFormat("%.0lf", r.m_adValue[7]));
      w->SetCellText(g, i, kAccel, r.m_aszText[2]);
    }
  }
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  return true;
}

void CGridWnd::OnValidateCell() {
  ui::DialogWindow* w = Window();
  if (!w) return;
  const GridEventInfo& e = GridEvent();
  const int g = res::IDC_PROCESSGRID_GRID;
  switch (e.col) {
    case kMaterial: {
      if (e.text.empty()) {
        RefuseGridEdit("Material is Missing.");
        return;
      }
      const std::string key = WithoutSpaces(e.text);
      for (int r = 0; r < w->GetGridRowCount(g); ++r) {
        // The row being edited is skipped, or a material left unchanged would be reported as its
        // own duplicate.
        if (r != e.row && WithoutSpaces(w->GetCellText(g, r, kMaterial)) == key) {
          RefuseGridEdit("Duplicate Entry Detected!\n\nPlease Change or Delete before Proceeding.");
          return;
        }
      }
      return;
    }
    default: break;
  }
  static constexpr std::pair<int, ProcessField> kFields[] = {
      {kPower, ProcessField::kPower},           {kFeed, ProcessField::kFeedRate},
      {kFocus, ProcessField::kFocusOffset},     {kPierceTime, ProcessField::kPierceTime},
      {kPiercePower, ProcessField::kPiercePower}, {kKerf, ProcessField::kKerf},
      {kNozzle, ProcessField::kNozzleType},     {kGas, ProcessField::kGasPressure},
      {kAccel, ProcessField::kAcceleration}};
  ProcessField field;
  if (FieldOfColumn(kFields, e.col, &field)) TakeFieldCheck(*this, field, e.text);
}

// Deletes by moving the later rows up one place and dropping the last. With four rows and index 1
// cleared, rows 2 and 3 move to 1 and 2, and three remain. Nothing reaches the document before OK.
void CGridWnd::OnRowHeaderCleared() {
  ui::DialogWindow* w = Window();
  const int g = res::IDC_PROCESSGRID_GRID;
  const int row = GridEvent().row;
  if (!w || row < 0 || row >= w->GetGridRowCount(g)) return;
  if (ui::AfxMessageBox("Delete Item?", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES) return;
  const int rows = w->GetGridRowCount(g);
  // Copying runs from the top down, so each row is read before it is overwritten. Column 0 is left
  // out because it holds the row number, not process data.
  for (int r = row; r + 1 < rows; ++r)
    for (int c = 1; c < kColumns; ++c) w->SetCellText(g, r, c, w->GetCellText(g, r + 1, c));
  w->SetGridRowCount(g, rows - 1);
}

void CGridWnd::OnOK() {
  ui::DialogWindow* w = Window();
  COrvaneDoc* doc = GetActiveOrvaneDoc();
  const int g = res::IDC_PROCESSGRID_GRID;
  if (w && !w->CommitGridEdit(g)) return;
  if (w && doc) {
    // The grid's row count is capped at the table's size, so the loop stays inside the document's
    // array.
    const int rows = std::min(w->GetGridRowCount(g), kProcessTableRows);
    for (int i = 0; i < kProcessTableRows; ++i) {
      ProcessTableRow& r = doc->m_pProcessTable[i];
      // Every table row is reset first, which also clears those beyond the last grid row, such as
      // deleted ones. Fields without a column in this grid (thickness, speed class, pierce and
      // rotary) therefore return to their defaults.
      r = ProcessTableRow();
      if (i >= rows) continue;
      r.m_aszText[0] = w->GetCellText(g, i, kMaterial);
      r.m_aszText[2] = w->GetCellText(g, i, kAccel);
      const int cols[] = {kPower, kFeed, kFocus, kPierceTime, kPiercePower, kKerf, kNozzle, kGas};
      for (int k = 0; k < 8; ++k) r.m_adValue[k] = ValueOf(w->GetCellText(g, i, cols[k]));
    }
    doc->SetModifiedFlag();
  }
  EndDialog(ui::IDOK);
}

}  // namespace vorplex
