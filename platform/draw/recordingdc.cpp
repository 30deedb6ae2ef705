// The recording device context: every drawing call stored with its
// arguments.
#include "platform/draw/recordingdc.h"

namespace vorplex {

// Stands in for a real device by turning each drawing call into a stored record, without producing
// pixels. A call goes through Add, which saves the arguments together with the pen, brush, font
// and modes selected at that moment; the method then adds extras such as points, text or region
// data. Arguments stay in the logical units they were given in, with no mapping or clipping
// applied. Calls refused for missing input leave no record, and CallsNamed picks out the stored
// ones afterwards.
CRecordingDC::CRecordingDC(CRect bounds) : CDC(bounds) {}

// Copies values rather than pointers, so later selections or changes to a pen don't alter old
// records. The returned reference is to the newest record and should be used before the next Add,
// which may move the stored calls.
DcCall& CRecordingDC::Add(const std::string& name, std::vector<int> args) {
  DcCall c;
  c.name = name;
  c.args = std::move(args);
  const CPen& pen = *GetCurrentPen();
  c.penStyle = pen.GetStyle();
  c.penWidth = pen.GetWidth();
  c.penColor = pen.GetColor();
  const CBrush& br = *GetCurrentBrush();
  c.brushHollow = br.IsHollow();
  c.brushColor = br.GetColor();
  c.rop = GetROP2();
  c.fillMode = GetPolyFillMode();
  c.arcDirection = GetArcDirection();
  c.bkMode = GetBkMode();
  c.textColor = GetTextColor();
  const CFont& font = *GetCurrentFont();
  c.fontHeight = font.GetHeight();
  c.fontWeight = font.GetWeight();
  c.fontFace = font.GetFace();
  m_calls.push_back(std::move(c));
  return m_calls.back();
}

// Returns copies in call order, matching the name exactly; the list is empty when nothing matches.
std::vector<DcCall> CRecordingDC::CallsNamed(const std::string& name) const {
  std::vector<DcCall> out;
  for (const DcCall& c : m_calls)
    if (c.name == name) out.push_back(c);
  return out;
}

CPoint CRecordingDC::MoveTo(int x, int y) {
  Add("MoveTo", {x, y});
  return CDC::MoveTo(x, y);
}

bool CRecordingDC::LineTo(int x, int y) {
  // The start point is read from m_pos, so the record must be made before the next line moves the
  // position. After MoveTo(1, 2), LineTo(5, 6) stores the points (1, 2) and (5, 6).
  Add("LineTo", {x, y}).points = {m_pos, CPoint(x, y)};
  m_pos = CPoint(x, y);
  return true;
}

bool CRecordingDC::Polyline(const CPoint* pts, int count) {
  if (pts == nullptr || count < 2) return false;
  // The vertices are copied, so the caller's array need not outlive the call; the arguments hold
  // just the count.
  Add("Polyline", {count}).points.assign(pts, pts + count);
  return true;
}

bool CRecordingDC::Polygon(const CPoint* pts, int count) {
  if (pts == nullptr || count < 2) return false;
  Add("Polygon", {count}).points.assign(pts, pts + count);
  return true;
}

bool CRecordingDC::Rectangle(int l, int t, int r, int b) {
  Add("Rectangle", {l, t, r, b});
  return true;
}

bool CRecordingDC::RoundRect(int l, int t, int r, int b, int ew, int eh) {
  Add("RoundRect", {l, t, r, b, ew, eh});
  return true;
}

bool CRecordingDC::Ellipse(int l, int t, int r, int b) {
  Add("Ellipse", {l, t, r, b});
  return true;
}

bool CRecordingDC::Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  Add("Arc", {l, t, r, b, xs, ys, xe, ye});
  return true;
}

COLORREF CRecordingDC::SetPixel(int x, int y, COLORREF color) {
  Add("SetPixel", {x, y, static_cast<int>(color & 0xFFFFFF)});
  return color & 0xFFFFFF;
}

bool CRecordingDC::SetPixelV(int x, int y, COLORREF color) {
  Add("SetPixelV", {x, y, static_cast<int>(color & 0xFFFFFF)});
  return true;
}

// No pixels are kept, so even a point just set with SetPixel reads as invalid.
COLORREF CRecordingDC::GetPixel(int, int) const { return CLR_INVALID; }

bool CRecordingDC::PaintRgn(const CRgn* rgn) {
  if (rgn == nullptr || !rgn->IsCreated()) return false;
  DcCall& c = Add("PaintRgn", {});
  // A region is reduced to its box and rectangle count, so different shapes that share both look
  // the same in the record.
  rgn->GetRgnBox(&c.regionBox);
  c.regionRects = rgn->GetRectCount();
  return true;
}

bool CRecordingDC::FillRgn(const CRgn* rgn, CBrush* brush) {
  if (rgn == nullptr || !rgn->IsCreated() || brush == nullptr) return false;
  DcCall& c = Add("FillRgn", {});
  rgn->GetRgnBox(&c.regionBox);
  c.regionRects = rgn->GetRectCount();
  // Add stored the selected brush, so its fields are replaced with the brush passed in, which is
  // the one this call uses. FillRect does the same.
  c.brushHollow = brush->IsHollow();
  c.brushColor = brush->GetColor();
  return true;
}

void CRecordingDC::FillRect(const CRect* rc, CBrush* brush) {
  if (rc == nullptr || brush == nullptr) return;
  DcCall& c = Add("FillRect", {rc->left, rc->top, rc->right, rc->bottom});
  c.brushHollow = brush->IsHollow();
  c.brushColor = brush->GetColor();
}

void CRecordingDC::FillSolidRect(const CRect& rc, COLORREF color) {
  // The colour goes in as the fifth argument, while the brush fields still describe the selected
  // brush.
  Add("FillSolidRect", {rc.left, rc.top, rc.right, rc.bottom, static_cast<int>(color & 0xFFFFFF)});
}

int CRecordingDC::DrawText(const std::string& text, CRect* rc, unsigned format) {
  if (rc == nullptr) return 0;
  DcCall& c = Add("DrawText", {rc->left, rc->top, rc->right, rc->bottom});
  c.text = text;
  c.format = format;
  // The font height stands for the text height whatever the text or its line count, and the
  // caller's rectangle is left unchanged.
  return GetCurrentFont()->GetHeight();
}

bool CRecordingDC::TextOut(int x, int y, const std::string& text) {
  Add("TextOut", {x, y}).text = text;
  return true;
}

void CRecordingDC::DrawFocusRect(const CRect* rc) {
  if (rc) Add("DrawFocusRect", {rc->left, rc->top, rc->right, rc->bottom});
}

// The source context is neither read nor recorded, so a null one is accepted.
bool CRecordingDC::BitBlt(int x, int y, int w, int h, CDC*, int xs, int ys, uint32_t rop) {
  Add("BitBlt", {x, y, w, h, xs, ys, static_cast<int>(rop)});
  return true;
}

}  // namespace vorplex
