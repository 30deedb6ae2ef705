// "Settings...": the dialog that edits one NumberFormat (template 144).
// Callers copy their five values in, run it modally and copy them back
// only after OK.
#pragma once

#include "gerber/reader/numformat.h"
#include "platform/ui/dialog.h"

namespace vorplex {

class CGerbSetting : public ui::CDialog {
 public:
  static constexpr unsigned IDD = 144;
  static constexpr int IDC_LEAD = 1042;       // "Integer"
  static constexpr int IDC_TRAIL = 1043;      // "Decimal"
  static constexpr int IDC_ABSOLUTE = 1082;   // radio group Absolute, Incremental
  static constexpr int IDC_INCREMENTAL = 1083;
  static constexpr int IDC_INCH = 1076;       // radio group English (In.), Metric (mm)
  static constexpr int IDC_METRIC = 1077;
  static constexpr int IDC_LEADING = 1084;    // radio group Leading, Trailing, None
  static constexpr int IDC_TRAILING = 1085;
  static constexpr int IDC_NONE = 1086;
  static constexpr int kBitmapOk = 303;
  static constexpr int kBitmapCancel = 302;

  explicit CGerbSetting(ui::CWnd* pParent = nullptr) : CDialog(IDD, pParent) {}

  int m_nLead = 3;
  int m_nTrail = 4;
  int m_nType = 0;
  int m_nUnits = 0;
  int m_nZero = 0;

  void SetFormat(const NumberFormat& f);
  NumberFormat GetFormat() const;

 protected:
  void DoDataExchange(ui::CDataExchange* pDX) override;
  bool OnInitDialog() override;
};

// "Settings..." of the Gerber and NC dialogs: the number-format dialog on
// `format`; true, with the values taken back, after OK.
bool EditNumberFormat(NumberFormat& format);
// The same on a dialog's five format members (FormatMembers).
template <class Dialog>
bool EditFormatMembers(Dialog& d) {
  NumberFormat f = FormatMembers(d);
  if (!EditNumberFormat(f)) return false;
  SetFormatMembers(d, f);
  return true;
}

}  // namespace vorplex
