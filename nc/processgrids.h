// The grids of the laser process table: CGridProcessTableWnd edits row 1
// of the document's process table, filled from the document's library of
// 150 processes by material and thickness; CGridWnd edits one process per
// row, keyed by material, and deletes a row whose header is cleared.  No
// command opens them; the *.cam file reads and writes the table whether
// or not they are shown.
//
// The fields of a ProcessTableRow: texts 0 material, 1 thickness, 2
// acceleration; values 0 power, 1 feed rate, 2 focus offset, 3 pierce
// time, 4 pierce power, 5 kerf, 6 nozzle type, 7 gas pressure, 8 rotary;
// ints 0 speed class (0 Slow, 1 Med., 2 Fast), 1 pierce on.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

namespace vorplex {

class COrvaneDoc;
struct ProcessTableRow;

// The checked fields of both grids.
enum class ProcessField {
  kPower,
  kFeedRate,
  kFocusOffset,
  kPierceTime,
  kPiercePower,
  kKerf,
  kNozzleType,
  kGasPressure,
  kRotary,
  kAcceleration,
};

// A cell left by the user: refused with its message, or taken as `text`
// (a warning, when set, is shown first).
struct ProcessCellCheck {
  bool accepted = false;
  std::string text;
  std::string message;
  std::string warning;
};
ProcessCellCheck CheckProcessField(ProcessField field, const std::string& text);
// The speed class names.
const std::vector<std::string>& ProcessSpeedNames();

class CGridProcessTableWnd : public ui::CDialog {
 public:
  static constexpr unsigned IDD = 3101;
  // The grid's columns (0 is the row header).
  enum Column {
    kMaterial = 1, kThickness, kPower, kFeed, kSpeed, kFocus, kPierce, kPierceTime, kPiercePower, kKerf, kNozzle,
    kGas, kRotary, kColumns
  };
  explicit CGridProcessTableWnd(ui::CWnd* pParent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnValidateCell();
  void ShowPierceStyle(bool on);
  // The library rows of a material, in library order.
  std::vector<const ProcessTableRow*> RowsOf(const std::string& material) const;
};

class CGridWnd : public ui::CDialog {
 public:
  static constexpr unsigned IDD = 3102;
  enum Column {
    kMaterial = 1, kPower, kFeed, kFocus, kPierceTime, kPiercePower, kUnused, kKerf, kNozzle, kGas, kAccel,
    kColumns
  };
  explicit CGridWnd(ui::CWnd* pParent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnValidateCell();
  void OnRowHeaderCleared();
};

}  // namespace vorplex
