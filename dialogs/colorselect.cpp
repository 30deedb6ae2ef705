// The colour picker: the 14 swatch colours, painting them and the click
// that picks one.
#include "dialogs/colorselect.h"

#include "platform/format.h"
#include "resources/resource.h"

namespace vorplex {
namespace {

// Swatches 1 to 14 (controls 1602 to 1615), as 0x00BBGGRR.
constexpr COLORREF kSwatches[CColorSelect::kSwatchCount] = {
    0x0000FF,  // red
    0x00FF00,  // green
    0xFFFF00,  // cyan
    0xFF0000,  // blue
    0xFF00FF,  // magenta
    0x00FFFF,  // yellow
    0xC0C0C0,  // light grey
    0x000080,  // dark red
    0x008000,  // dark green
    0x808000,  // teal
    0x800000,  // navy
    0x800080,  // purple
    0x008080,  // olive
    0x808080,  // grey
};

}  // namespace

CColorSelect::CColorSelect(ui::CWnd* pParent) : CDialog(res::IDD_COLORSELECT, pParent) {}

COLORREF CColorSelect::SwatchColor(int number) {
  return number >= 1 && number <= kSwatchCount ? kSwatches[number - 1] : 0;
}

void CColorSelect::OnPaint(ui::DialogPainter& painter) {
  for (int i = 0; i < kSwatchCount; ++i) painter.FillRect(GetControlRect(res::IDC_COLOR_FIRST + i), kSwatches[i]);
}

void CColorSelect::OnLButtonDown(unsigned, CPoint point) {
  for (int i = 0; i < kSwatchCount; ++i) {
    if (GetControlRect(res::IDC_COLOR_FIRST + i).PtInRect(point)) {
      m_crColor = kSwatches[i];
      m_strName = StrFormat("%d", i + 1);
      EndDialog(ui::IDOK);
      return;
    }
  }
}

}  // namespace vorplex
