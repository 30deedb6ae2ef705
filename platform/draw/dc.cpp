// The pen, brush and font objects, and the state every device context
// shares: selections, modes, the mapping and the clip region.
#include "platform/draw/dc.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace vorplex {

// Fills in pens, brushes and fonts and keeps the state that drawing code reads back from a device
// context. Contexts start with shared stock objects selected, and the setters replace one value
// and return the old one so that a caller can restore it. Selected objects are held as plain
// pointers, so they must outlive their selection. Logical coordinates pass through the window and
// viewport settings to become device units, and the clip box makes the reverse trip. The clip
// region itself stays in device units, so later mapping changes don't move it.
bool CPen::CreatePen(int style, int width, COLORREF color) {
  if (m_stock) return false;
  if (style != PS_SOLID && style != PS_DASH && style != PS_NULL) return false;
  m_style = style;
  m_width = std::max(0, width);
  m_color = color & 0xFFFFFF;
  return true;
}

// Clears the hollow flag every time, so a brush made here always paints. The stock null brush gets
// its flag set directly instead.
bool CBrush::CreateSolidBrush(COLORREF color) {
  if (m_stock) return false;
  m_hollow = false;
  m_color = color & 0xFFFFFF;
  return true;
}

bool CFont::CreateFont(int height, int weight, const std::string& face) {
  if (m_stock) return false;
  m_height = height;
  m_weight = weight;
  m_face = face;
  return true;
}

namespace {

struct Stock {
  CBrush whiteBrush, blackBrush, nullBrush;
  CPen whitePen, blackPen, nullPen;
  CFont font;
};

}  // namespace

// The set is built on the first call and is not deleted, so the pointers stay valid even while
// static objects are being destroyed.
CGdiObject* GetStockObject(int index) {
  static Stock* stock = [] {
    auto* s = new Stock;
    s->whiteBrush.CreateSolidBrush(RGB(255, 255, 255));
    s->blackBrush.CreateSolidBrush(RGB(0, 0, 0));
    s->nullBrush.m_hollow = true;
    s->whitePen.CreatePen(PS_SOLID, 0, RGB(255, 255, 255));
    s->blackPen.CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    s->nullPen.CreatePen(PS_NULL, 0, RGB(0, 0, 0));
    s->font.CreateFont(13, FW_NORMAL, "");
    // Marking comes last because the Create calls above refuse an object whose stock flag is set.
    for (CGdiObject* o : std::initializer_list<CGdiObject*>{&s->whiteBrush, &s->blackBrush,
                                                            &s->nullBrush, &s->whitePen,
                                                            &s->blackPen, &s->nullPen, &s->font})
      o->m_stock = true;
    return s;
  }();
  switch (index) {
    case WHITE_BRUSH: return &stock->whiteBrush;
    case BLACK_BRUSH: return &stock->blackBrush;
    case NULL_BRUSH: return &stock->nullBrush;
    case WHITE_PEN: return &stock->whitePen;
    case BLACK_PEN: return &stock->blackPen;
    case NULL_PEN: return &stock->nullPen;
    case -1: return &stock->font;
    default: return nullptr;
  }
}

CFont* GetDefaultFont() { return static_cast<CFont*>(GetStockObject(-1)); }

// Starting from stock objects, with null refused by the typed SelectObject calls, keeps the three
// pointers non-null, so drawing code can use them without a check.
CDC::CDC(CRect bounds)
    : m_pen(static_cast<CPen*>(GetStockObject(BLACK_PEN))),
      m_brush(static_cast<CBrush*>(GetStockObject(WHITE_BRUSH))),
      m_font(GetDefaultFont()),
      m_bounds(bounds) {}

CDC::~CDC() = default;

CPen* CDC::SelectObject(CPen* pen) {
  CPen* old = m_pen;
  if (pen) m_pen = pen;
  return old;
}

CBrush* CDC::SelectObject(CBrush* brush) {
  CBrush* old = m_brush;
  if (brush) m_brush = brush;
  return old;
}

CFont* CDC::SelectObject(CFont* font) {
  CFont* old = m_font;
  if (font) m_font = font;
  return old;
}

// Picks the typed overload from the stored kind. A null object changes nothing and returns null,
// which is also what SelectStockObject gives for an unknown index.
CGdiObject* CDC::SelectObject(CGdiObject* obj) {
  if (obj == nullptr) return nullptr;
  switch (obj->GetKind()) {
    case CGdiObject::Kind::kPen: return SelectObject(static_cast<CPen*>(obj));
    case CGdiObject::Kind::kBrush: return SelectObject(static_cast<CBrush*>(obj));
    case CGdiObject::Kind::kFont: return SelectObject(static_cast<CFont*>(obj));
  }
  return nullptr;
}

CGdiObject* CDC::SelectStockObject(int index) { return SelectObject(GetStockObject(index)); }

// Zero is not an accepted operation, so a caller can tell a refusal from a previous value. The
// other mode setters work the same way.
int CDC::SetROP2(int rop) {
  switch (rop) {
    case R2_BLACK:
    case R2_XORPEN:
    case R2_NOTXORPEN:
    case R2_COPYPEN:
    case R2_MERGEPENNOT:
    case R2_MERGEPEN: break;
    default: return 0;
  }
  int old = m_rop;
  m_rop = rop;
  return old;
}

int CDC::SetPolyFillMode(int mode) {
  if (mode != ALTERNATE && mode != WINDING) return 0;
  int old = m_fillMode;
  m_fillMode = mode;
  return old;
}

int CDC::SetArcDirection(int dir) {
  if (dir != AD_COUNTERCLOCKWISE && dir != AD_CLOCKWISE) return 0;
  int old = m_arcDirection;
  m_arcDirection = dir;
  return old;
}

int CDC::SetBkMode(int mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  int old = m_bkMode;
  m_bkMode = mode;
  return old;
}

// The top byte is dropped, so a stored colour can't equal CLR_INVALID.
COLORREF CDC::SetBkColor(COLORREF c) {
  COLORREF old = m_bkColor;
  m_bkColor = c & 0xFFFFFF;
  return old;
}

COLORREF CDC::SetTextColor(COLORREF c) {
  COLORREF old = m_textColor;
  m_textColor = c & 0xFFFFFF;
  return old;
}

int CDC::SetMapMode(int mode) {
  if (mode != MM_TEXT && mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC) return 0;
  int old = m_mapMode;
  m_mapMode = mode;
  return old;
}

CPoint CDC::SetWindowOrg(int x, int y) {
  CPoint old = m_windowOrg;
  m_windowOrg = CPoint(x, y);
  return old;
}

CSize CDC::SetWindowExt(int cx, int cy) {
  CSize old = m_windowExt;
  // Both extents are checked together, so a refused pair leaves neither half applied. A zero here
  // would make ScaleX or ScaleY divide by zero.
  if (cx != 0 && cy != 0) m_windowExt = CSize(cx, cy);
  return old;
}

CPoint CDC::SetViewportOrg(int x, int y) {
  CPoint old = m_viewportOrg;
  m_viewportOrg = CPoint(x, y);
  return old;
}

CSize CDC::SetViewportExt(int cx, int cy) {
  CSize old = m_viewportExt;
  // A zero viewport extent would give a scale of zero, by which DPtoLP divides.
  if (cx != 0 && cy != 0) m_viewportExt = CSize(cx, cy);
  return old;
}

// In isotropic mode the smaller magnitude wins but each axis keeps its own sign, so a flipped axis
// stays flipped. With window 100 by 100 and viewport 300 by -200, the scales 3 and -2 become 2 and
// -2.
double CDC::ScaleX() const {
  if (m_mapMode == MM_TEXT) return 1.0;
  double sx = static_cast<double>(m_viewportExt.cx) / m_windowExt.cx;
  if (m_mapMode == MM_ISOTROPIC) {
    double sy = static_cast<double>(m_viewportExt.cy) / m_windowExt.cy;
    return std::copysign(std::min(std::fabs(sx), std::fabs(sy)), sx);
  }
  return sx;
}

double CDC::ScaleY() const {
  if (m_mapMode == MM_TEXT) return 1.0;
  double sy = static_cast<double>(m_viewportExt.cy) / m_windowExt.cy;
  if (m_mapMode == MM_ISOTROPIC) {
    double sx = static_cast<double>(m_viewportExt.cx) / m_windowExt.cx;
    return std::copysign(std::min(std::fabs(sx), std::fabs(sy)), sy);
  }
  return sy;
}

namespace {

// Clamps before the cast, since converting an out-of-range double to int is undefined. The negated
// test also catches NaN, which becomes INT_MIN. Halves round away from zero.
int RoundToInt(double v) {
  if (!(v > INT_MIN)) return INT_MIN;
  if (v >= INT_MAX) return INT_MAX;
  return static_cast<int>(std::lround(v));
}

}  // namespace

void CDC::LPtoDP(CPoint* pts, int count) const {
  for (int i = 0; i < count; ++i) {
    pts[i].x = RoundToInt(ToDeviceX(pts[i].x));
    pts[i].y = RoundToInt(ToDeviceY(pts[i].y));
  }
}

// Inverts LPtoDP, but rounding can lose the original point: at scale 0.5 with zero origins,
// logical 3 maps to 1.5, becomes device 2 and returns as 4.
void CDC::DPtoLP(CPoint* pts, int count) const {
  double sx = ScaleX(), sy = ScaleY();
  for (int i = 0; i < count; ++i) {
    pts[i].x = RoundToInt((pts[i].x - m_viewportOrg.x) / sx + m_windowOrg.x);
    pts[i].y = RoundToInt((pts[i].y - m_viewportOrg.y) / sy + m_windowOrg.y);
  }
}

void CDC::LPtoDP(CRect* rc) const {
  CPoint p[2] = {{rc->left, rc->top}, {rc->right, rc->bottom}};
  LPtoDP(p, 2);
  rc->SetRect(p[0].x, p[0].y, p[1].x, p[1].y);
}

void CDC::DPtoLP(CRect* rc) const {
  CPoint p[2] = {{rc->left, rc->top}, {rc->right, rc->bottom}};
  DPtoLP(p, 2);
  rc->SetRect(p[0].x, p[0].y, p[1].x, p[1].y);
}

// Only the horizontal scale counts, even when the axes differ. Width 3 at scale 0.5 gives 1.5 and
// rounds to 2, while width 0 gives 1. The test before the cast caps huge widths.
int CDC::DevicePenWidth(const CPen& pen) const {
  double w = pen.GetWidth() * std::fabs(ScaleX());
  if (!(w < 1e9)) return 1000000000;
  return std::max(1, static_cast<int>(std::lround(w)));
}

int CDC::SelectClipRgn(const CRgn* rgn) {
  if (rgn == nullptr) {
    m_hasClip = false;
    m_clip.DeleteObject();
    return SIMPLEREGION;
  }
  // The region is copied, so the caller may change or delete its own afterwards. If the copy
  // fails, the context is left without a clip.
  int kind = m_clip.CopyRgn(rgn);
  m_hasClip = kind != RGN_ERROR;
  return kind;
}

CRect CDC::DeviceClipBox() const {
  if (!m_hasClip) return m_bounds;
  CRect box;
  m_clip.GetRgnBox(&box);
  return IntersectRect(box, m_bounds);
}

int CDC::GetClipBox(CRect* rc) const {
  CRect box = DeviceClipBox();
  int kind = box.IsRectEmpty() ? NULLREGION
             : (m_hasClip && m_clip.GetRectCount() > 1) ? COMPLEXREGION
                                                        : SIMPLEREGION;
  if (rc) {
    if (box.IsRectEmpty()) {
      rc->SetRectEmpty();
    } else {
      *rc = box;
      DPtoLP(rc);
      // A negative scale swaps the edges on the way to logical units, so they are put back in
      // order.
      rc->NormalizeRect();
    }
  }
  return kind;
}

int CDC::GetDeviceCaps(int index) const {
  switch (index) {
    case HORZRES: return m_bounds.Width();
    case VERTRES: return m_bounds.Height();
    case LOGPIXELSX: return m_dpiX;
    case LOGPIXELSY: return m_dpiY;
    default: return 0;
  }
}

void CDC::SetResolution(int dpiX, int dpiY) {
  if (dpiX > 0) m_dpiX = dpiX;
  if (dpiY > 0) m_dpiY = dpiY;
}

CPoint CDC::MoveTo(int x, int y) {
  CPoint old = m_pos;
  m_pos = CPoint(x, y);
  return old;
}

}  // namespace vorplex
