// The colour preferences: defaults, the profile keys, the painted swatches
// and the colour dialog behind each of them.
#include "tabledialogs/prefcolor.h"

#include "tabledialogs/layercompos.h"
#include "document/orvanedoc.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "resources/resource.h"

namespace vorplex {

namespace {

// Layers 1..25; layers 26..50 repeat them.
constexpr COLORREF kDefaults[25] = {
    0x0000FF, 0x00FFFF, 0x80FF80, 0xFFFF80, 0xFF8000, 0xFF80FF, 0xC08000, 0xC0C0C0, 0x808080,
    0x404080, 0x808000, 0x8080FF, 0x80FFFF, 0x008080, 0x808040, 0x40FF00, 0xFF00FF, 0xFF0080,
    0x800080, 0x004080, 0xFF0000, 0xA00000, 0xC080FF, 0x000080, 0x408000,
};

// Swatch rows, dialog units from the top; the draw swatch at x 20, the
// flash swatch at x 35, each 10 x 10.
constexpr int kSwatchY[CPrefColor::kRows] = {11, 25, 39, 53, 67, 81, 95, 109, 123, 137};

// Maps a stored colour to the nearest one the active document reports as displayable; without a
// document the colour passes through unchanged.
COLORREF DisplayColor(int color) {
  const COLORREF c = static_cast<COLORREF>(color);
  const COrvaneDoc* doc = GetActiveOrvaneDoc();
  return doc ? doc->NearestDisplayColor(GetRValue(c), GetGValue(c), GetBValue(c)) : c;
}

}  // namespace

CPrefColor::CPrefColor(ui::CWnd* pParent) : CDialog(res::IDD_PREFCOLOR, pParent) {
  OnControl(res::IDC_PREFCOLOR_SCROLL, ui::ControlEvent::kScrolled, [this] { OnVScroll(); });
}

// Layer 26 gives index 0 and so the colour of layer 1, and layer 50 gives index 24. A number
// outside 1 to 50 gives 0 and does not touch the table.
COLORREF CPrefColor::DefaultColor(int nLayer) {
  if (nLayer < 1 || nLayer > 50) return 0;
  return kDefaults[(nLayer - 1) % 25];
}

// Returns the rectangle that OnInitDialog stored, or a default CRect for a row outside the table.
CRect CPrefColor::SwatchRect(int row, bool flash) const {
  if (row < 0 || row >= kRows) return CRect();
  return flash ? m_arcFlash[static_cast<size_t>(row)] : m_arcDraw[static_cast<size_t>(row)];
}

// Only the row numbers go through data exchange. The colours stay in the two arrays, which
// painting and picking use directly.
void CPrefColor::DoDataExchange(ui::CDataExchange* pDX) {
  for (int r = 0; r < kRows; ++r) ui::DDX_Text(pDX, res::IDC_PREFCOLOR_NUMBER[r], m_astrNumber[static_cast<size_t>(r)]);
}

bool CPrefColor::OnInitDialog() {
  CenterWindow();
  // Draw and flash colours have separate keys but share one default, so both swatches of a layer
  // look alike until one is stored. Index 0 of the arrays stays unused.
  for (int n = 1; n <= 50; ++n) {
    const int color = static_cast<int>(DefaultColor(n));
    m_anDrawColor[static_cast<size_t>(n)] = GetProfileInt("PrefGeneral", StrFormat("Color%d", n), color);
    m_anFlashColor[static_cast<size_t>(n)] = GetProfileInt("PrefGeneral", StrFormat("Flash%d", n), color);
  }
  m_nScrollPos = 0;
  if (ui::DialogWindow* w = Window()) {
    w->SetRange(res::IDC_PREFCOLOR_SCROLL, 0, kLastScroll);
    w->SetPos(res::IDC_PREFCOLOR_SCROLL, 0);
    for (int r = 0; r < kRows; ++r) {
      const int y = kSwatchY[r];
      // The layout is given in dialog units and converted once here, because painting and hit
      // testing work in client pixels.
      m_arcDraw[static_cast<size_t>(r)] = w->MapDialogRect(CRect(20, y, 30, y + 10));
      m_arcFlash[static_cast<size_t>(r)] = w->MapDialogRect(CRect(35, y, 45, y + 10));
    }
  }
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  RefreshColorRows();
  return true;
}

// Numbers the rows from the scroll position: at 0 they read 1 to 10, at 40 they read 41 to 50.
// Call it after a change of position or colour, since it also requests the repaint.
void CPrefColor::RefreshColorRows() {
  for (int r = 0; r < kRows; ++r) m_astrNumber[static_cast<size_t>(r)] = StrFormat("%d", m_nScrollPos + 1 + r);
  UpdateData(false);
  // The swatches are painted with the dialog.
  if (ui::DialogWindow* w = Window()) w->Invalidate();
}

void CPrefColor::OnPaint(ui::DialogPainter& painter) {
  for (int r = 0; r < kRows; ++r) {
    // The scroll position must stay within 0 to kLastScroll. At 40 the last row reaches index 50,
    // the final entry of the arrays.
    const size_t n = static_cast<size_t>(m_nScrollPos + 1 + r);
    painter.FillRect(m_arcDraw[static_cast<size_t>(r)], DisplayColor(m_anDrawColor[n]));
    painter.FillRect(m_arcFlash[static_cast<size_t>(r)], DisplayColor(m_anFlashColor[n]));
  }
}

// Finds the swatch under the click by testing the draw column and then the flash column. The
// rectangles do not overlap, so one click opens at most one colour dialog.
void CPrefColor::OnLButtonDown(unsigned, CPoint point) {
  for (int r = 0; r < kRows; ++r)
    if (m_arcDraw[static_cast<size_t>(r)].PtInRect(point)) PickSwatchColor(r, false);
  for (int r = 0; r < kRows; ++r)
    if (m_arcFlash[static_cast<size_t>(r)].PtInRect(point)) PickSwatchColor(r, true);
}

void CPrefColor::PickSwatchColor(int row, bool flash) {
  const size_t n = static_cast<size_t>(m_nScrollPos + 1 + row);
  // A reference to the array entry itself, so the assignment below changes what OnOK will store.
  // If the colour dialog is cancelled, the function returns before that.
  int& color = flash ? m_anFlashColor[n] : m_anDrawColor[n];
  ui::ColorPickRequest request;
  request.color = static_cast<unsigned>(color);
  request.full = true;
  unsigned chosen = 0;
  if (!ui::Host().PickColor(request, chosen)) return;
  // The displayable match is kept, not the colour as picked, so the swatch and the stored value
  // agree.
  color = static_cast<int>(DisplayColor(static_cast<int>(chosen)));
  RefreshColorRows();
}

void CPrefColor::OnVScroll() {
  ui::DialogWindow* w = Window();
  if (!w) return;
  // The step comes from the scroll helper of CLayerCompos, given this dialog's ten visible rows
  // and its last position. SetPos then brings the bar in line with the result.
  m_nScrollPos = CLayerCompos::ScrollTarget(m_nScrollPos, ScrollRequest(), w->GetPos(res::IDC_PREFCOLOR_SCROLL), kRows,
                                            kLastScroll);
  w->SetPos(res::IDC_PREFCOLOR_SCROLL, m_nScrollPos);
  RefreshColorRows();
}

// Writes 50 draw and 50 flash colours, changed or not, so the built-in defaults no longer apply
// afterwards. UpdateData is not needed because no colour is held in a control.
void CPrefColor::OnOK() {
  for (int n = 1; n <= 50; ++n) {
    WriteProfileInt("PrefGeneral", StrFormat("Color%d", n), m_anDrawColor[static_cast<size_t>(n)]);
    WriteProfileInt("PrefGeneral", StrFormat("Flash%d", n), m_anFlashColor[static_cast<size_t>(n)]);
  }
  EndDialog(ui::IDOK);
}

}  // namespace vorplex
