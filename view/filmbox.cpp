// The Film Box dialog and the "BoxNames" records it reads and writes.
#include "view/filmbox.h"

#include <cmath>
#include <cstdlib>

#include "platform/format.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "resources/resource.h"
#include "view/viewmath.h"

namespace vorplex {

namespace {

// The Film Box dialog keeps its boxes as comma-separated text records in one profile section,
// under keys numbered from 1. Each scan counts up and stops at the first empty record, so the
// numbers must stay without gaps. OnInitDialog lists the names and loads the box that "Current"
// points to, a selection change loads another, and OnOK checks the typed text, converts it to mils
// and writes the record back.
constexpr const char* kSection = "BoxNames";

std::string BoxKey(int n) { return StrFormat("BoxName%d", n); }

// The whole text as a number (blanks around it allowed).
bool ReadNumber(const std::string& text, double* pValue) {
  const char* s = text.c_str();
  while (*s == ' ' || *s == '\t') ++s;
  if (*s == '\0') return false;
  char* end = nullptr;
  const double v = std::strtod(s, &end);
  if (end == s) return false;
  while (*end == ' ' || *end == '\t') ++end;
  // Text left over after the number refuses the whole field, so "12abc" fails, while "1e1" passes
  // as 10. The finite test is needed because strtod also accepts "inf" and "nan".
  if (*end != '\0' || !std::isfinite(v)) return false;
  *pValue = v;
  return true;
}

}  // namespace

bool ParseFilmBoxRecord(const std::string& strRecord, FilmBoxRecord* pRecord) {
  char name[256] = {0};
  FilmBoxRecord r;
  // The width of 255 leaves room for the terminating zero in name. The caller's record is written
  // only after all five fields were read, so a failed parse leaves it as it was.
  if (StrScan(strRecord.c_str(), "%lf,%lf,%lf,%lf,%255s", &r.cx, &r.cy, &r.x, &r.y, name) != 5) return false;
  r.name = name;
  *pRecord = r;
  return true;
}

std::string FilmBoxRecordName(const std::string& strRecord) {
  // The name is the last field, so "8.5,11,0,0,Panel" gives "Panel". A record without a comma
  // comes back whole.
  const size_t comma = strRecord.rfind(',');
  return comma == std::string::npos ? strRecord : strRecord.substr(comma + 1);
}

CBoundBox::CBoundBox(ui::CWnd* pParent) : CDialog(res::IDD_BOUNDBOX, pParent) {
  OnControl(res::IDC_BOUNDBOX_NAME, ui::ControlEvent::kSelChange, [this] {
    ui::DialogWindow* w = Window();
    if (!w) return;
    const int sel = w->GetCurSel(res::IDC_BOUNDBOX_NAME);
    if (sel < 0) return;
    // The edit fields are refreshed only after a successful load, so a record that does not read
    // leaves the typed values on the screen.
    if (LoadBox(w->GetItemText(res::IDC_BOUNDBOX_NAME, sel))) ShowFields();
  });
}

// With "A" in record 1 and "B" in record 2, saving "B" reuses BoxName2 and saving "C" takes
// BoxName3. Taking the first empty key is what keeps the numbering free of gaps.
std::string CBoundBox::KeyForName(const std::string& strName) {
  for (int n = 1;; ++n) {
    const std::string rec = GetProfileString(kSection, BoxKey(n), "");
    if (rec.empty() || FilmBoxRecordName(rec) == strName) return BoxKey(n);
  }
}

bool CBoundBox::LoadBox(const std::string& strName) {
  for (int n = 1;; ++n) {
    const std::string rec = GetProfileString(kSection, BoxKey(n), "");
    if (rec.empty()) return false;
    if (FilmBoxRecordName(rec) != strName) continue;
    FilmBoxRecord r;
    // The first record with the name decides: if it does not parse, later ones are not tried. The
    // members are set only below this point.
    if (!ParseFilmBoxRecord(rec, &r)) return false;
    m_strName = strName;
    m_strWidth = StrFormat("%.3f", r.cx);
    m_strHeight = StrFormat("%.3f", r.cy);
    m_strCornerX = StrFormat("%.3f", r.x);
    m_strCornerY = StrFormat("%.3f", r.y);
    return true;
  }
}

void CBoundBox::ShowFields() {
  SetDlgItemText(res::IDC_BOUNDBOX_WIDTH, m_strWidth);
  SetDlgItemText(res::IDC_BOUNDBOX_HEIGHT, m_strHeight);
  SetDlgItemText(res::IDC_BOUNDBOX_CORNERX, m_strCornerX);
  SetDlgItemText(res::IDC_BOUNDBOX_CORNERY, m_strCornerY);
}

bool CBoundBox::OnInitDialog() {
  CenterWindow();
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  ui::DialogWindow* w = Window();
  if (w) {
    w->ResetContent(res::IDC_BOUNDBOX_NAME);
    for (int n = 1;; ++n) {
      const std::string rec = GetProfileString(kSection, BoxKey(n), "");
      if (rec.empty()) break;
      w->AddString(res::IDC_BOUNDBOX_NAME, FilmBoxRecordName(rec));
    }
  }
  // "Current" holds a key such as "BoxName2", not a box name, so finding the box takes a second
  // lookup.
  const std::string current = GetProfileString(kSection, "Current", "");
  if (!current.empty()) {
    const std::string rec = GetProfileString(kSection, current, "");
    if (!rec.empty()) LoadBox(FilmBoxRecordName(rec));
  }
  m_bStartUp = GetProfileInt(kSection, "StartUP", 0);
  if (w) {
    for (int i = 0; i < w->GetCount(res::IDC_BOUNDBOX_NAME); ++i)
      if (w->GetItemText(res::IDC_BOUNDBOX_NAME, i) == m_strName) w->SetCurSel(res::IDC_BOUNDBOX_NAME, i);
  }
  SetDlgItemText(res::IDC_BOUNDBOX_NAME, m_strName);
  ShowFields();
  CheckDlgButton(res::IDC_BOUNDBOX_STARTUP, m_bStartUp);
  return true;
}

void CBoundBox::OnOK() {
  m_strName = GetDlgItemText(res::IDC_BOUNDBOX_NAME);
  m_strWidth = GetDlgItemText(res::IDC_BOUNDBOX_WIDTH);
  m_strHeight = GetDlgItemText(res::IDC_BOUNDBOX_HEIGHT);
  m_strCornerX = GetDlgItemText(res::IDC_BOUNDBOX_CORNERX);
  m_strCornerY = GetDlgItemText(res::IDC_BOUNDBOX_CORNERY);
  m_bStartUp = IsDlgButtonChecked(res::IDC_BOUNDBOX_STARTUP);
  // The lambda returns nothing, so "return refuse(...)" leaves OnOK before EndDialog and the
  // dialog stays open at the field in question.
  auto refuse = [this](const char* message, int id) {
    ui::AfxMessageBox(message, ui::MB_OK);
    GotoDlgCtrl(id);
  };
  if (m_strName.empty()) return refuse("Missing  Film Box Name!", res::IDC_BOUNDBOX_NAME);
  double w = 0, h = 0, x = 0, y = 0;
  // Written as a negated range, with both ends excluded for the sizes; the corners below may equal
  // -65 or 65.
  if (!ReadNumber(m_strWidth, &w) || !(w > 0.0 && w < 65.0))
    return refuse("Film Box (X Size) Must Be Non-Zero and Less Than 65 Inches!", res::IDC_BOUNDBOX_WIDTH);
  if (!ReadNumber(m_strHeight, &h) || !(h > 0.0 && h < 65.0))
    return refuse("Film Box (Y Size) Must Be Non-Zero and Less Than 65 Inches!", res::IDC_BOUNDBOX_HEIGHT);
  if (!ReadNumber(m_strCornerX, &x) || !(x >= -65.0 && x <= 65.0))
    return refuse("Film Box (X Orgin) Must Be Between -65 & 65 Inches!", res::IDC_BOUNDBOX_CORNERX);
  if (!ReadNumber(m_strCornerY, &y) || !(y >= -65.0 && y <= 65.0))
    return refuse("Film Box (Y Orgin) Must Be Between -65 & 65 Inches!", res::IDC_BOUNDBOX_CORNERY);
  // The fraction of a mil is cut off toward zero: 8.5 gives 8500 and -0.0019 gives -1. The record
  // below keeps the text as typed.
  m_nWidth = TruncToInt(w * 1000.0);
  m_nHeight = TruncToInt(h * 1000.0);
  m_nCornerX = TruncToInt(x * 1000.0);
  m_nCornerY = TruncToInt(y * 1000.0);
  const std::string key = KeyForName(m_strName);
  WriteProfileString(kSection, key,
                     m_strWidth + "," + m_strHeight + "," + m_strCornerX + "," + m_strCornerY + "," + m_strName);
  WriteProfileString(kSection, "Current", key);
  WriteProfileInt(kSection, "StartUP", m_bStartUp);
  EndDialog(ui::IDOK);
}

}  // namespace vorplex
