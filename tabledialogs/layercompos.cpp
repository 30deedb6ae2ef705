// The Composite Merge dialog: scrolling the rows, the polarity buttons and
// the checks and spread conversion of OK.
#include "tabledialogs/layercompos.h"

#include <algorithm>
#include <cmath>

#include "document/orvanedoc.h"
#include "platform/format.h"
#include "platform/strings.h"
#include "resources/resource.h"

namespace vorplex {

namespace {

// Fifty rows live in arrays indexed from 1, and a window of eight of them is shown through the
// k-indexed members bound to the controls. SaveRows copies the window into the arrays and
// RefreshRows copies it back, both placing it by m_nScrollPos, so a save has to come before the
// position moves. The dark or clear state skips that path, as its buttons write m_anClear
// directly. OK saves the window, checks a copy of the rows, and only then stores the layer names,
// layer numbers and converted spreads that the caller reads.
const char kMissing[] = "Missing  New Layer Name or\nNo Layers have been selected for composite!";

// Mode 0: "L3: Top Copper" gives "Top Copper" (the text after the first
// word and its blank); false when the text has no such part.
bool StripFirstWord(const std::string& text, std::string& rest) {
  // Fails for text with no blank, a leading blank, or nothing after the blank, as in "L3: ", and
  // leaves rest untouched then.
  const size_t blank = text.find(' ');
  if (blank == std::string::npos || blank == 0 || blank + 1 >= text.size()) return false;
  rest = text.substr(blank + 1);
  return true;
}

}  // namespace

CLayerCompos::CLayerCompos(ui::CWnd* pParent) : CDialog(res::IDD_LAYERCOMPOS, pParent) {
  // Rows that are never touched keep this text, which OnOK converts to a spread of 0.
  m_aRowSpread.fill("0.000");
  m_astrSpread.fill("0.000");
  for (int k = 0; k < kVisible; ++k) {
    OnClicked(res::IDC_COMPOS_CLEAR[k], [this, k] { OnClearRow(k); });
    OnControl(res::IDC_COMPOS_LAYER[k], ui::ControlEvent::kSelChange, [this, k] { OnRowLayerChange(k); });
    OnControl(res::IDC_COMPOS_SPREAD[k], ui::ControlEvent::kKillFocus, [this] { UpdateData(true); });
  }
  OnControl(res::IDC_COMPOS_NAME, ui::ControlEvent::kKillFocus, [this] { UpdateData(true); });
  OnClicked(res::IDC_COMPOS_NEGATIVE, [this] { OnNegative(); });
  OnControl(res::IDC_COMPOS_SCROLL, ui::ControlEvent::kScrolled, [this] { OnVScroll(); });
}

void CLayerCompos::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_Text(pDX, res::IDC_COMPOS_NAME, m_strNewLayer);
  for (int k = 0; k < kVisible; ++k) {
    ui::DDX_Text(pDX, res::IDC_COMPOS_NUMBER[k], m_astrNumber[static_cast<size_t>(k)]);
    ui::DDX_Text(pDX, res::IDC_COMPOS_SPREAD[k], m_astrSpread[static_cast<size_t>(k)]);
    ui::DDX_CBString(pDX, res::IDC_COMPOS_LAYER[k], m_astrLayer[static_cast<size_t>(k)]);
  }
}

// The clamp keeps the window inside the rows: from 40 a page down of 8 gives 48 and becomes 42,
// and from 3 a page up gives -5 and becomes 0. It uses no dialog state, so CScaleLayer scrolls
// with it too, passing its own page and last position.
int CLayerCompos::ScrollTarget(int pos, ui::ScrollCode code, int thumb, int page, int last) {
  switch (code) {
    case ui::ScrollCode::kLineUp: pos -= 1; break;
    case ui::ScrollCode::kLineDown: pos += 1; break;
    case ui::ScrollCode::kPageUp: pos -= page; break;
    case ui::ScrollCode::kPageDown: pos += page; break;
    case ui::ScrollCode::kThumb: pos = thumb; break;
  }
  return std::clamp(pos, 0, last);
}

bool CLayerCompos::OnInitDialog() {
  CenterWindow();
  if (ui::DialogWindow* w = Window()) {
    for (int k = 0; k < kVisible; ++k) {
      const int id = res::IDC_COMPOS_LAYER[k];
      w->ResetContent(id);
      for (size_t j = 0; j < m_aLayerList.size(); ++j)
        if (j == 0 || !m_aLayerList[j].empty()) w->AddString(id, m_aLayerList[j]);
    }
    w->SetRange(res::IDC_COMPOS_SCROLL, 0, kLastScroll);
  }
  SetDlgItemText(res::IDC_COMPOS_NEGATIVE, m_anClear[kNegative] != 0 ? "Negative" : "Positive");
  // RefreshRows works out its row numbers from this, so it is reset before that call.
  m_nScrollPos = 0;
  if (ui::DialogWindow* w = Window()) w->SetPos(res::IDC_COMPOS_SCROLL, 0);
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  RefreshRows();
  return true;
}

// Must run while m_nScrollPos still matches the screen. At position 8 the eight lines go to rows 9
// to 16; at the last position, 42, they go to 43 to 50, the end of the arrays.
void CLayerCompos::SaveRows() {
  UpdateData(true);
  for (int k = 0; k < kVisible; ++k) {
    const size_t row = static_cast<size_t>(m_nScrollPos + 1 + k);
    m_aRowLayer[row] = m_astrLayer[static_cast<size_t>(k)];
    m_aRowSpread[row] = m_astrSpread[static_cast<size_t>(k)];
  }
}

// Overwrites whatever the controls hold, so anything typed has to reach the arrays through
// SaveRows first.
void CLayerCompos::RefreshRows() {
  for (int k = 0; k < kVisible; ++k) {
    const size_t row = static_cast<size_t>(m_nScrollPos + 1 + k);
    m_astrNumber[static_cast<size_t>(k)] = StrFormat("%d", static_cast<int>(row));
    m_astrLayer[static_cast<size_t>(k)] = m_aRowLayer[row];
    SetDlgItemText(res::IDC_COMPOS_CLEAR[k], m_anClear[row] != 0 ? "Clear" : "Dark");
    m_astrSpread[static_cast<size_t>(k)] = m_aRowSpread[row];
  }
  UpdateData(false);
}

void CLayerCompos::OnClearRow(int k) {
  UpdateData(true);
  const size_t row = static_cast<size_t>(m_nScrollPos + 1 + k);
  if (m_anClear[row] == 1) {
    m_anClear[row] = 0;
    SetDlgItemText(res::IDC_COMPOS_CLEAR[k], "Dark");
  } else {
    m_anClear[row] = 1;
    SetDlgItemText(res::IDC_COMPOS_CLEAR[k], "Clear");
  }
}

void CLayerCompos::OnNegative() {
  // The RefreshRows at the end rewrites the visible fields from the arrays; without this save a
  // spread just typed would be lost.
  SaveRows();
  if (m_anClear[kNegative] == 1) {
    m_anClear[kNegative] = 0;
    SetDlgItemText(res::IDC_COMPOS_NEGATIVE, "Positive");
  } else {
    m_anClear[kNegative] = 1;
    SetDlgItemText(res::IDC_COMPOS_NEGATIVE, "Negative");
  }
  // All fifty rows are flipped, shown or not and used or not, so a second press brings back the
  // earlier pattern.
  for (int row = 1; row <= kRows; ++row) {
    int& c = m_anClear[static_cast<size_t>(row)];
    c = c == 1 ? 0 : 1;
  }
  RefreshRows();
}

void CLayerCompos::OnRowLayerChange(int k) {
  UpdateData(true);
  m_aRowLayer[static_cast<size_t>(m_nScrollPos + 1 + k)] = m_astrLayer[static_cast<size_t>(k)];
}

void CLayerCompos::OnVScroll() {
  ui::DialogWindow* w = Window();
  if (!w) return;
  // The save uses the old position and the refresh the new one, so the order matters. The scroll
  // bar is set last, to the clamped position.
  SaveRows();
  m_nScrollPos =
      ScrollTarget(m_nScrollPos, ScrollRequest(), w->GetPos(res::IDC_COMPOS_SCROLL), kVisible, kLastScroll);
  RefreshRows();
  w->SetPos(res::IDC_COMPOS_SCROLL, m_nScrollPos);
}

// Works on copies and changes no member, so OnOK can still refuse. Outside mode 0 each non-empty
// row counts and the numbers stay 0. In mode 0 "L3: Top Copper" becomes "Top Copper" with number
// 3, provided the whole text equals a list entry; other text with a second part still counts, with
// number 0.
int CLayerCompos::CountUsedRows(std::array<std::string, 51>& rows, std::array<int, 51>& numbers) const {
  int used = 0;
  rows = m_aRowLayer;
  numbers.fill(0);
  for (int row = 1; row <= kRows; ++row) {
    std::string& text = rows[static_cast<size_t>(row)];
    if (text.empty()) continue;
    if (m_nMode != 0) {
      ++used;
      continue;
    }
    std::string name;
    // Such a row keeps its text in the copy but adds nothing to the count.
    if (!StripFirstWord(text, name)) continue;
    for (size_t j = 1; j < m_aLayerList.size(); ++j) {
      int number = 0;
      if (m_aLayerList[j] == text && StrScan(text.c_str(), "L%d:", &number) == 1) {
        numbers[static_cast<size_t>(row)] = number;
        break;
      }
    }
    text = name;
    ++used;
  }
  return used;
}

void CLayerCompos::OnOK() {
  SaveRows();
  if (m_nMode == 2) {
    // Levels of the composite that no row names any more are dropped.
    std::string dropped;
    for (size_t j = 1; j < m_aLayerList.size(); ++j) {
      const std::string& entry = m_aLayerList[j];
      // Only entries beginning with a capital C are taken as composite levels; the comparison with
      // the rows below ignores case.
      if (entry.empty() || entry[0] != 'C') continue;
      bool kept = false;
      for (int row = 1; row <= kRows && !kept; ++row)
        kept = EqualsNoCase(m_aRowLayer[static_cast<size_t>(row)], entry);
      if (!kept) dropped += entry + "\n";
    }
    if (!dropped.empty() &&
        ui::AfxMessageBox("The following Composite Layers will be Removed\nfrom the database if you continue:\n\n" +
                              dropped + "\nDo you want to continue?",
                          ui::MB_YESNO | ui::MB_ICONINFORMATION) == ui::IDNO)
      return;
  }
  // The rows are cut down only when OK goes through, so that a refused OK
  // leaves every row, shown or not, as it was.
  std::array<std::string, 51> rows;
  std::array<int, 51> numbers{};
  const int used = CountUsedRows(rows, numbers);
  if (used == 0 || m_strNewLayer.empty()) {
    ui::AfxMessageBox(kMissing);
    return;
  }
  // From here OK can no longer be refused. In mode 0 the rows now hold bare names instead of list
  // entries, so the numbers must be stored with them.
  m_aRowLayer = rows;
  m_anRowLayerNumber = numbers;
  const COrvaneDoc* doc = GetActiveOrvaneDoc();
  const bool metric = doc && doc->m_nUnits == 1;
  for (int row = 1; row <= kRows; ++row) {
    // A spread of 0.005 inch gives 100, that is 0.01 inch over the full width, the entered value
    // counted twice. With metric units 25.4 gives 20000, the same as 1 does in inches.
    double v = AsciiToDouble(m_aRowSpread[static_cast<size_t>(row)].c_str()) * 20000.0;
    if (metric) v /= 25.4;
    // The clamp keeps the value within the range of int before the cast, which drops the fraction;
    // a result that is not finite becomes 0.
    m_anSpread[static_cast<size_t>(row)] = std::isfinite(v) ? static_cast<int>(std::clamp(v, -2e9, 2e9)) : 0;
  }
  EndDialog(ui::IDOK);
}

}  // namespace vorplex
