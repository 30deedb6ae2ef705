// The Apertures dialog: the 990 D-code slots (D10 to D999), ten rows at a
// time beside a scroll bar.  Each slot has a shape choice, a size text
// "X:Y" in the display unit and a block or custom name.  The caller fills
// the slot arrays, runs the dialog and reads them back after OK.
//
// In document mode three actions write the active document's definition
// of a slot while the dialog is open: a named Custom slot changed to
// another shape loses its definition, a library name picked for a Custom
// slot binds that definition, and Special... stores the definition of a
// special aperture.  Cancel gives the touched slots their definitions and
// images back.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"

namespace vorplex {

class COrvaneDoc;

// One slot handed to the dialog: sizes in ten-thousandths of an inch.
struct ApertureRow {
  std::string m_strShape;
  std::string m_strName;
  double m_dX = 0.0;
  double m_dY = 0.0;
  int m_nSlot = 0;
};

class CApertures : public ui::CDialog {
 public:
  explicit CApertures(ui::CWnd* pParent = nullptr);
  ~CApertures() override;

  static constexpr int kSlots = 990;
  static constexpr int kRows = 10;
  static constexpr int kLastTop = kSlots - kRows;  // 980
  static constexpr int kChoices = 14;
  // The shape list's texts and the shape names they stand for
  // (ApertureShapeChoice order).
  static const char* const kChoiceText[kChoices];
  static const char* const kChoiceShape[kChoices];

  // Slot arrays.
  std::array<int, kSlots> m_aShape;           // choice, 7 "Round" at first
  std::array<std::string, kSlots> m_astrSize;  // "" = no size
  std::array<std::string, kSlots> m_astrName;
  std::array<int, kSlots> m_aUsed{};           // 1: objects use the D-code
  std::vector<std::string> m_astrNameList;     // offered in every name box
  int m_bMetric = 0;
  int m_bMils = 0;
  int m_bBlockMode = 0;
  int m_nTopSlot = 0;
  int m_nLastSlot = 0;
  unsigned m_nGotoDcode = 0;

  void SetApertureRow(ApertureRow row);
  // Shapes with one size: Polygon, Polygon Void, Round, Square, Target.
  static bool IsSingleSizeShape(int nShape);
  std::string FormatSizePair(double x, double y) const;
  void ShowRows();

 protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void DoDataExchange(ui::CDataExchange* pDX) override;

 private:
  void OnKillFocusSize(int r);
  void OnSelChangeShape(int r);
  void OnKillFocusName(int r);
  void OnSelChangeName(int r);
  void OnVScroll();
  void OnNextUndefined();
  void OnDeleteUnused();
  void OnGotoDcode();
  void OnSpecial(int r);
  int ClearCustomName(int s);
  int ApplyLibraryName(int s, const std::string& name);
  std::string FormatCustomSize(int s, const std::string& def);
  void EnableSpecial(int r);
  // Keeps the slot's definition and images for Cancel (once per slot).
  void Remember(int s);
  // Runs a handler unless one is running (a message box or a focus change
  // made by a handler reports focus changes of its own).
  template <typename F>
  void Guarded(F&& f);

  COrvaneDoc* m_pDoc;
  bool m_bBusy = false;
  // Row values exchanged with the controls.
  std::array<std::string, kRows> m_astrRowDcode;
  std::array<int, kRows> m_anRowShape;
  std::array<std::string, kRows> m_astrRowSize;
  std::array<std::string, kRows> m_astrRowName;
  struct Saved;
  std::map<int, std::unique_ptr<Saved>> m_saved;
};

// Tables > Apertures...: the document's aperture table edited in the
// dialog; the rows go back into the table after OK.
void ApertureTableCommand(COrvaneDoc& doc);

}  // namespace vorplex
