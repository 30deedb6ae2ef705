// COrvaneView: construction from the profile, the active view, the
// world-device mapping and fine mode, and the zoom steps the first paint
// after an import runs (Zoom All and the view-state stack).
#include "view/orvaneview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "nc/routdialogs.h"
#include "platform/draw/cairodc.h"
#include "platform/draw/dc.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "view/viewmath.h"

namespace vorplex {

namespace {

constexpr int kSquare = kDrawingSquare;

int Trunc(double v) { return TruncToInt(v); }

// Every live view in the order of construction: the first view of a
// document draws its thumbnail.
std::vector<COrvaneView*>& LiveViews() {
  static std::vector<COrvaneView*> views;
  return views;
}

// Rows bottom-up, blue, green, red, each row padded to 4 bytes.
std::string BmpRows(const CBitmap& bmp) {
  // Rounds up to a multiple of 4: a width of 5 pixels needs 15 bytes and takes 16. The padding
  // keeps the zeros the string was filled with.
  const size_t row = (static_cast<size_t>(bmp.Width()) * 3 + 3) & ~size_t(3);
  std::string px(row * static_cast<size_t>(bmp.Height()), '\0');
  for (int y = 0; y < bmp.Height(); ++y) {
    const uint32_t* src = bmp.Row(bmp.Height() - 1 - y);
    char* dst = &px[row * static_cast<size_t>(y)];
    for (int x = 0; x < bmp.Width(); ++x) {
      dst[3 * x] = static_cast<char>(src[x] & 0xFF);
      dst[3 * x + 1] = static_cast<char>((src[x] >> 8) & 0xFF);
      dst[3 * x + 2] = static_cast<char>((src[x] >> 16) & 0xFF);
    }
  }
  return px;
}

class ViewThumbnails : public ThumbnailSource {
 public:
  // Draws the document's first view at its client size into a bitmap of its own, on white. On
  // false the width, height and pixels are left untouched.
  bool RenderThumbnail(const COrvaneDoc& doc, int& width, int& height, std::string& pixels) override {
    for (COrvaneView* v : LiveViews()) {
      if (v->GetDocument() != &doc) continue;
      const CRect rc = v->GetClientRect();
      CBitmap bmp;
      if (rc.IsRectEmpty() || !bmp.Create(rc.Width(), rc.Height(), RGB(255, 255, 255))) return false;
      CCairoDC dc(&bmp);
      v->OnDraw(&dc);
      width = bmp.Width();
      height = bmp.Height();
      pixels = BmpRows(bmp);
      return true;
    }
    return false;
  }
};

// One object for the whole program: the constructor installs its address and the destructor
// compares against it to know whether the source is its own.
ViewThumbnails& Thumbnails() {
  static ViewThumbnails source;
  return source;
}

}  // namespace

COrvaneView::COrvaneView(COrvaneDoc* pDoc, ViewWindow* pWindow) : m_pDocument(pDoc), m_pWindow(pWindow) {
  m_nScaleDen = 100;
  m_nScaleNum = 1500;
  m_ptViewportOrg = CPoint(0, 0);
  const double x = AsciiToDouble(GetProfileString("PrefGeneral", "XVal", "40.0").c_str());
  const double y = AsciiToDouble(GetProfileString("PrefGeneral", "YVal", "40.0").c_str());
  // With the default 40.0, x becomes -7500 - 1000 = -8500 and y becomes -7500 + 5000 = -2500. This
  // is the world point at the window's upper-left corner.
  m_ptOrigin.x = -Trunc((x - 32.5) * 1000.0) - 1000;
  m_ptOrigin.y = -Trunc((y - 32.5) * 1000.0) + 5000;
  m_ptPrintWindowOrg = m_ptOrigin;
  m_ptGridRef = m_ptOrigin;
  m_nPrintWindowExt = m_nScaleNum;
  m_nArcDir = kArcCounterClockwise;
  m_astrViewStack.clear();
  // The first entry of the stack, so the scale and origin above must be set before it.
  PushViewState();
  LoadDrawSettings();
  m_aDcodeFilter.fill(1);
  m_aLayerFilter.fill(1);
  RegisterCommands();
  RegisterZoomCommands();
  RegisterOverlayCommands();
  RegisterFunctionCommands();
  RegisterUndoCommands();
  RegisterSelectionCommands();
  RegisterSnapCommands();
  RegisterPreviewCommands();
  RegisterConstructCommands();
  RegisterLayerEditCommands();
  RegisterInspectCommands();
  RegisterCommandStates();
  LiveViews().push_back(this);
  // A source that is already installed is kept, whether it came from an earlier view or from
  // elsewhere.
  if (!GetThumbnailSource()) SetThumbnailSource(&Thumbnails());
  if (m_pWindow) {
    const CSize s = m_pWindow->GetClientSize();
    OnSize(s.cx, s.cy);
  }
}

// The document must outlive the view, since its edit buffer is freed here. The view leaves the
// live list before the test for the last one, which withdraws the thumbnail source only if it is
// still ours.
COrvaneView::~COrvaneView() {
  if (GetActiveOrvaneView() == this) SetActiveOrvaneView(nullptr);
  auto& views = LiveViews();
  views.erase(std::remove(views.begin(), views.end(), this), views.end());
  if (views.empty() && GetThumbnailSource() == &Thumbnails()) SetThumbnailSource(nullptr);
  if (m_pDocument) m_pDocument->FreeEditBuffer();
  delete m_pFlashCursor;
}

void COrvaneView::LoadDrawSettings() {
  m_dGridX = AsciiToDouble(GetProfileString("DrawSettings", "GX", "100.0").c_str());
  m_dGridY = AsciiToDouble(GetProfileString("DrawSettings", "GY", "100.0").c_str());
  // A pitch of 0 is replaced by the default, so the grid code never gets a zero step from the
  // profile.
  if (m_dGridX == 0.0) m_dGridX = 100.0;
  if (m_dGridY == 0.0) m_dGridY = 100.0;
  m_nOrtho = GetProfileInt("DrawSettings", "Ortho", 0);
  m_nBlip = GetProfileInt("DrawSettings", "Blip", 1);
  m_nRepeat = GetProfileInt("PrefGeneral", "Repeat", 1);
  m_nCurrentLast = GetProfileInt("PrefGeneral", "Current", 1);
  m_nSnap = GetProfileInt("PrefGeneral", "Snap", 1);
}

void COrvaneView::OnActivateView(bool bActivate) {
  if (bActivate) {
    SetActiveOrvaneView(this);
    if (m_pDocument) SetActiveOrvaneDoc(m_pDocument);
  } else if (GetActiveOrvaneView() == this) {
    SetActiveOrvaneView(nullptr);
  }
}

COrvaneView* GetActiveCOrvaneView() { return dynamic_cast<COrvaneView*>(GetActiveOrvaneView()); }

// ---- Mapping ----

CPoint COrvaneView::WorldToDeviceUnclamped(double x, double y) const {
  // World units per pixel: 1500 / 100 is 15 mils. The cast keeps the fraction that an integer
  // division would drop.
  const double ratio = static_cast<double>(m_nScaleNum) / m_nScaleDen;
  double dx, dy;
  if (m_bFineMode) {
    // The distance from the fine offset is turned into tenths of a mil to match the origin. With a
    // zero origin and a scale of 15000 / 3000, 3 mils are 30 tenths, or 6 pixels.
    dx = ((x - m_ptFineOffset.x) * 10.0 - m_ptOrigin.x) / ratio;
    dy = -(((y - m_ptFineOffset.y) * 10.0 - m_ptOrigin.y) / ratio);
  } else {
    dx = (x - m_ptOrigin.x) / ratio;
    dy = -((y - m_ptOrigin.y) / ratio);
  }
  return CPoint(Trunc(dx), Trunc(dy));
}

// Points far outside the window stop at the edge of the square. Callers that need the true
// position use the unclamped form.
CPoint COrvaneView::WorldToDevice(double x, double y) const {
  const CPoint p = WorldToDeviceUnclamped(x, y);
  return CPoint(std::clamp(p.x, -kSquare, kSquare), std::clamp(p.y, -kSquare, kSquare));
}

// Inverse of WorldToDeviceUnclamped, apart from its truncation to whole pixels. The result is held
// in members, so a second call overwrites the first; read or copy them before converting another
// point.
void COrvaneView::DeviceToWorld(int x, int y) {
  const double ratio = static_cast<double>(m_nScaleNum) / m_nScaleDen;
  if (m_bFineMode) {
    m_dWorldX = m_ptOrigin.x * 0.1 + m_ptFineOffset.x + x * ratio * 0.1;
    m_dWorldY = m_ptOrigin.y * 0.1 + m_ptFineOffset.y - y * ratio * 0.1;
  } else {
    m_dWorldX = m_ptOrigin.x + x * ratio;
    m_dWorldY = m_ptOrigin.y - y * ratio;
  }
}

void COrvaneView::ApplyScreenMapping(CDC* pDC) const {
  pDC->SetMapMode(MM_ISOTROPIC);
  pDC->SetWindowOrg(m_ptOrigin);
  // The negative height turns y up, and the extents give the same ratio as WorldToDevice. The
  // window extent comes before the viewport extent, as isotropic mapping expects.
  pDC->SetWindowExt(m_nScaleNum, -m_nScaleNum);
  pDC->SetViewportOrg(m_ptViewportOrg);
  pDC->SetViewportExt(m_nScaleDen, m_nScaleDen);
}

// Mode 1 expects the origin in mils and moves it into the fine offset. The tenfold numerator
// offsets the smaller unit, so the picture keeps its size and corner. Mode 2 folds the origin
// back, losing fractions of a mil: origin 1234 with offset 500 gives 623.
void COrvaneView::SetFineMode(int nMode) {
  if (nMode == 1) {
    m_bFineMode = 1;
    m_nScaleNum = 15000;
    m_ptFineOffset = m_ptOrigin;
    m_ptOrigin = CPoint(0, 0);
  } else if (nMode == 2) {
    m_bFineMode = 0;
    m_nScaleNum = 1500;
    m_ptOrigin = CPoint(m_ptOrigin.x / 10 + m_ptFineOffset.x, m_ptOrigin.y / 10 + m_ptFineOffset.y);
  }
}

// ---- Zoom ----

void COrvaneView::PushViewState() {
  // Nine integers in a fixed order: origin, numerator, viewport origin, denominator, fine offset,
  // fine flag. Code that reads the stack depends on this order.
  m_astrViewStack.push_back(StrFormat("%d,%d,%d,%d,%d,%d,%d,%d,%d", m_ptOrigin.x, m_ptOrigin.y, m_nScaleNum,
                                      m_ptViewportOrg.x, m_ptViewportOrg.y, m_nScaleDen, m_ptFineOffset.x,
                                      m_ptFineOffset.y, m_bFineMode));
}

CRect COrvaneView::GetClientRect() const {
  // Without a window the back buffer's size stands in for the client area.
  if (!m_pWindow) return CRect(0, 0, m_backBuffer.Width(), m_backBuffer.Height());
  const CSize s = m_pWindow->GetClientSize();
  return CRect(0, 0, s.cx, s.cy);
}

void COrvaneView::CentreCursor() {
  if (!m_pWindow) return;
  const CRect rc = GetClientRect();
  m_pWindow->SetCursorPos(m_pWindow->ClientToScreen(CPoint(rc.Width() / 2, rc.Height() / 2)));
}


// Works in mils and ignores fine mode, so callers settle the fine state afterwards. For 8000 x
// 4000 mils in 800 x 600 pixels the smaller scale, 0.1, gives a denominator of 150, or 10 mils per
// pixel; centring then raises the origin by (6000 - 4000) / 2 = 1000.
bool COrvaneView::FitWorldRect(const CRect& r, bool bCentre) {
  const int dw = r.right - r.left, dh = r.bottom - r.top;
  if (dw == 0 || dh == 0) return false;
  const CRect rc = GetClientRect();
  const double sx = std::fabs(static_cast<double>(rc.Width()) / dw);
  const double sy = std::fabs(static_cast<double>(rc.Height()) / dh);
  m_nScaleDen = Trunc(1500.0 * std::min(sx, sy));
  m_nScaleNum = 1500;
  m_ptViewportOrg = CPoint(0, 0);
  // World y points up, so the rectangle's bottom, its larger y, lies at the top of the window.
  m_ptOrigin = CPoint(r.left, r.bottom);
  if (!bCentre) return true;
  if (m_nScaleDen == 0) return false;
  // 1500 / m_nScaleDen in double: an integer quotient would lose the
  // centring whenever the scale is above 1500.
  const double perPixel = 1500.0 / m_nScaleDen;
  m_ptOrigin.x -= (Trunc(perPixel * rc.Width()) - dw) / 2;
  m_ptOrigin.y += (Trunc(perPixel * rc.Height()) - dh) / 2;
  return true;
}

void COrvaneView::ZoomAll() {
  if (!m_pDocument || m_pDocument->m_listBeams.IsEmpty()) return;
  // A reference, so the tests after GetVisibleExtents read the document's rectangle as it then
  // stands.
  CRect& ext = m_pDocument->m_rectExtents;
  // Extents that reach the drawing square's edge are kept and not centred.
  const bool atLimit = ext.left == -kSquare || ext.top == -kSquare || ext.right == kSquare || ext.bottom == kSquare;
  if (!atLimit) m_pDocument->GetVisibleExtents();
  if (ext.right == ext.left || ext.bottom == ext.top) return;
  m_ptCursor = CPoint(0, 0);
  if (!FitWorldRect(ext, !atLimit)) return;
  // FitWorldRect left the origin and scale in mils, so the fine state must be cleared before the
  // origin is clamped and the state is pushed.
  m_bFineMode = 0;
  m_ptFineOffset = CPoint(0, 0);
  m_nZoomStep = 0;
  m_dCursorX = m_dCursorY = 0.0;
  m_rcZoomBand = CRect();
  ClampOrigin(m_ptOrigin);
  Invalidate();
  PushViewState();
  CentreCursor();
}

// The pending flag is cleared even if ZoomAll finds nothing to show. In that case the stack stays
// empty, as ZoomAll pushes only after a successful fit.
void COrvaneView::ResetViewAndZoomAll() {
  m_astrViewStack.clear();
  if (m_pDocument) m_pDocument->m_bZoomAllPending = 0;
  ZoomAll();
}

// Fits a world rectangle into the window (the film box and net zooms).
bool COrvaneView::ZoomToRect(CRect r) {
  r.NormalizeRect();
  if (!FitWorldRect(r, true)) return false;
  if (!m_bFineMode && m_nScaleDen > 1500) {
    SetFineMode(1);
  } else if (m_bFineMode && m_nScaleDen < 3000) {
    // Clearing the flag is enough, because the fit has already written mils. SetFineMode(2) would
    // divide that origin by 10.
    m_bFineMode = 0;
  } else if (m_bFineMode) {
    // Fine mode is entered again because the fit has replaced the origin with one in mils and the
    // numerator with 1500.
    SetFineMode(1);
  }
  // Limits the magnification to 15000 / 32500, about 0.46 tenths of a mil per pixel.
  if (m_nScaleDen >= 32500) m_nScaleDen = 32500;
  ClampOrigin(m_ptOrigin);
  Invalidate();
  PushViewState();
  return true;
}

void COrvaneView::ZoomFilmBox() {
  if (!m_pDocument || m_pDocument->m_bFilmBox == 0) {
    ZoomAll();
    return;
  }
  // The film corner is taken relative to the document origin: a corner at 1000 with an origin of
  // 200 gives 800.
  const int left = m_nFilmX - Trunc(m_pDocument->m_dOriginX);
  const int top = m_nFilmY - Trunc(m_pDocument->m_dOriginY);
  const CRect r(left, top, left + m_nFilmCX, top + m_nFilmCY);
  // A box under 1000 mils on either side is not zoomed to; the whole drawing is shown instead.
  if (m_nFilmCX >= 1000 && m_nFilmCY >= 1000) {
    ZoomToRect(r);
    CentreCursor();
  } else {
    ZoomAll();
  }
}

// The old highlight is dropped before the search, so a net without objects leaves the list empty,
// shows the message and keeps the inspection step and zoom as they were.
void COrvaneView::HighlightNet(int nNet) {
  if (!m_pDocument) return;
  m_pDocument->m_listHighlight.RemoveAll();
  CRect u;
  for (COrvaneBeam* p : m_pDocument->m_listBeams) {
    if (p->m_nNet != nNet) continue;
    m_pDocument->m_listHighlight.AddTail(p);
    CRect r = p->m_rect;
    // Normalizes a copy, which leaves the object's own rectangle unchanged.
    r.NormalizeRect();
    u = UnionRect(u, r);
  }
  if (u.IsRectEmpty()) {
    ui::AfxMessageBox("Warning: the current netlist\nis not displayed.", ui::MB_ICONINFORMATION);
    return;
  }
  m_nInspectStep = 7;
  ZoomToRect(u);
  m_nZoomStep = 0;
  m_rcZoomBand = CRect();
}


}  // namespace vorplex
