// The colour preferences: the preferred draw and flash colour of each of
// the 50 layers, as two swatches per layer, ten layers at a time.  A click
// on a swatch opens the colour dialog.  The colours live in profile
// section "PrefGeneral", keys "Color%d" and "Flash%d".
#pragma once

#include <array>
#include <string>

#include "platform/types.h"
#include "platform/ui/dialog.h"

namespace vorplex {

class CPrefColor : public ui::CDialog {
 public:
  explicit CPrefColor(ui::CWnd* pParent = nullptr);

  static constexpr int kRows = 10;
  static constexpr int kLastScroll = 40;

  // The colour of layer n (1..50) while the profile holds none.
  static COLORREF DefaultColor(int nLayer);
  // The swatch of visible row r (0..9), draw or flash column, in client
  // pixels (set when the dialog opens).
  CRect SwatchRect(int row, bool flash) const;

  int m_nScrollPos = 0;  // first visible layer - 1
  std::array<int, 51> m_anDrawColor{};
  std::array<int, 51> m_anFlashColor{};

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(ui::CDataExchange* pDX) override;
  void OnPaint(ui::DialogPainter& painter) override;
  void OnLButtonDown(unsigned flags, CPoint point) override;

 private:
  void RefreshColorRows();
  void PickSwatchColor(int row, bool flash);
  void OnVScroll();

  std::array<std::string, kRows> m_astrNumber;
  std::array<CRect, kRows> m_arcDraw;
  std::array<CRect, kRows> m_arcFlash;
};

}  // namespace vorplex
