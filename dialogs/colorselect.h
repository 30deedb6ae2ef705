// The colour picker: 14 fixed swatches in two rows of seven; a click on a
// swatch closes the dialog with its colour and number.  The numbering is
// the colour palette of the layer dialogs.
#pragma once

#include <string>

#include "platform/types.h"
#include "platform/ui/dialog.h"

namespace vorplex {

class CColorSelect : public ui::CDialog {
 public:
  explicit CColorSelect(ui::CWnd* pParent = nullptr);

  // Swatch `number` (1 to 14); 0 for a number outside the palette.
  static COLORREF SwatchColor(int number);
  static constexpr int kSwatchCount = 14;

  COLORREF m_crColor = 0;  // colour picked
  std::string m_strName;   // number of the swatch picked, "1" to "14"

 protected:
  void OnPaint(ui::DialogPainter& painter) override;
  void OnLButtonDown(unsigned flags, CPoint point) override;
};

}  // namespace vorplex
