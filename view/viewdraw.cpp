// Painting: the full repaint (screen back buffer and printer), the redraw
// of object lists in place, drawing into any device context, the layer
// order, and the back buffer the window shows.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "document/beamdraw_support.h"
#include "platform/draw/cairodc.h"
#include "platform/draw/dc.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "view/orvaneview.h"

namespace vorplex {

using beamdraw::BrushScope;
using beamdraw::PenScope;

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

long long SteadyMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool Meets(const CRect& a, const CRect& b) {
  CRect r = a;
  r.NormalizeRect();
  return r.left <= b.right && r.right >= b.left && r.top <= b.bottom && r.bottom >= b.top;
}

// Objects bucketed by layer: paths (two vertices or more) and flashes.
struct LayerGroups {
  std::array<std::vector<COrvaneBeam*>, kMaxLayer + 1> lines;
  std::array<std::vector<COrvaneBeam*>, kMaxLayer + 1> flashes;
  void Clear() {
    for (auto& v : lines) v.clear();
    for (auto& v : flashes) v.clear();
  }
  void Add(COrvaneBeam* p) {
    if (p->m_nLayer < 1 || p->m_nLayer > kMaxLayer) return;
    (p->m_nVertices >= 2 ? lines : flashes)[static_cast<size_t>(p->m_nLayer)].push_back(p);
  }
};

LayerGroups& Work() {
  static LayerGroups groups;
  return groups;
}

bool LayerShown(const COrvaneDoc& doc, int h) {
  return h > 0 && h <= kMaxLayer && !doc.m_astrLayerName[static_cast<size_t>(h)].empty() &&
         doc.m_anLayerHidden[static_cast<size_t>(h)] == 0;
}

// The pen, brush and raster operation of one group, put back afterwards.
class GroupScope {
 public:
  GroupScope(CDC* dc, COLORREF c, bool fill, int rop)
      : m_pen(dc, PS_SOLID, 1, c), m_brush(fill ? BrushScope(dc, c) : BrushScope(dc)), m_rop(dc, rop) {}

 private:
  PenScope m_pen;
  BrushScope m_brush;
  beamdraw::RopScope m_rop;
};

// The colour and raster operation of one group.
struct GroupStyle {
  COLORREF colour;
  int rop;
};

// The part all three painters share: the layers in order (each drawn only
// with a name and not hidden); a negative layer with passes is first filled
// with its colour when shapes are filled; then per pass the paths and the
// flashes of that pass with the style the painter gives.  after() runs
// after each object; true stops the paint.  True when stopped.
template <typename Style, typename Fill, typename After>
bool PaintLayers(CDC* pDC, const COrvaneDoc& doc, const std::vector<int>& order, const LayerGroups& groups, int bScaled,
                 CPoint fineOffset, int minSize, Style style, Fill fillLayer, After after) {
  for (int g = 1; g <= kMaxLayer + 1; ++g) {
    const int h = order[static_cast<size_t>(g)];
    if (!LayerShown(doc, h)) continue;
    const size_t L = static_cast<size_t>(h);
    const int lastPass = doc.m_anLayerLastPass[L];
    if (doc.m_anLayerNegative[L] == 1 && lastPass > 0 && doc.m_bFill == 1) fillLayer(doc.m_aclrLayerDraw[L]);
    for (int m = 0; m <= lastPass; ++m) {
      for (int grp = 0; grp < 2; ++grp) {
        const std::vector<COrvaneBeam*>& objs = grp == 0 ? groups.lines[L] : groups.flashes[L];
        if (objs.empty()) continue;
        const GroupStyle st = style(h, m, grp == 1);
        GroupScope scope(pDC, st.colour, doc.m_bFill == 1, st.rop);
        for (COrvaneBeam* p : objs) {
          if (p->m_nPass != m) continue;
          p->Draw(pDC, st.colour, bScaled, fineOffset.x, fineOffset.y, &doc, minSize);
          if (after()) return true;
        }
      }
    }
  }
  return false;
}

// The background substitution: a layer without passes takes the background
// when it is a clear image in a normal view or a dark one in a negative
// view; a layer with passes on its odd passes in a normal view and its even
// ones in a negative view, when shapes are filled.
COLORREF Substitute(const COrvaneDoc& doc, int h, int m, COLORREF c, COLORREF background) {
  const size_t L = static_cast<size_t>(h);
  const int clear = doc.m_anLayerClear[L], neg = doc.m_bNegativeView, fill = doc.m_bFill;
  if (doc.m_anLayerLastPass[L] == 0) {
    if ((clear == 1 && neg == 0) || (clear == 0 && neg == 1)) return background;
  } else if ((m % 2 == 0 && fill == 1 && neg == 1) || (m % 2 == 1 && fill == 1 && neg == 0)) {
    return background;
  }
  return c;
}

}  // namespace

// ---- Layer order ----

std::vector<int> COrvaneView::LayerOrder(bool bCurrentLast) const {
  std::vector<int> order(kMaxLayer + 2, 0);
  const COrvaneDoc& doc = *m_pDocument;
  // Each layer once, by display order and then by number, so that gaps or
  // repeats in the display orders neither drop nor repeat a layer.
  std::vector<int> layers;
  for (int l = 1; l <= kMaxLayer; ++l) layers.push_back(l);
  std::stable_sort(layers.begin(), layers.end(), [&](int a, int b) {
    return doc.m_anLayerOrder[static_cast<size_t>(a)] < doc.m_anLayerOrder[static_cast<size_t>(b)];
  });
  for (int g = 1; g <= kMaxLayer; ++g) order[static_cast<size_t>(g)] = layers[static_cast<size_t>(g - 1)];
  if (bCurrentLast) {
    const int cur = doc.m_nCurrentLayer;
    for (int g = 1; g <= kMaxLayer; ++g)
      if (order[static_cast<size_t>(g)] == cur) order[static_cast<size_t>(g)] = 0;
    order[kMaxLayer + 1] = cur >= 1 && cur <= kMaxLayer ? cur : 0;
  }
  return order;
}

// ---- Polling ----

void COrvaneView::SetPollClock(PollClock clock, long long nIntervalUs) {
  m_clock = std::move(clock);
  m_nPollIntervalUs = nIntervalUs;
  m_nLastPoll = 0;
}

bool COrvaneView::PollKeyStop() {
  if (m_nPollIntervalUs > 0) {
    const long long now = m_clock ? m_clock() : SteadyMicros();
    if (now - m_nLastPoll < m_nPollIntervalUs) return false;
    m_nLastPoll = now;
  }
  // Only a key press is taken: clicks and other input wait their turn.
  return ui::Host().TakeKeyPress(nullptr);
}

bool COrvaneView::MouseMoveWaits() {
  if (m_nPollIntervalUs > 0) {
    const long long now = m_clock ? m_clock() : SteadyMicros();
    if (now - m_nLastPoll < m_nPollIntervalUs) return false;
    m_nLastPoll = now;
  }
  ui::InputEvent e;
  return ui::Host().PeekInputEvent(e) && e.kind == ui::InputEvent::kMouseMove;
}

// ---- Clip box and fills ----

CRect COrvaneView::WorldClipBox(CDC* pDC) const {
  CRect rc;
  pDC->GetClipBox(&rc);
  rc.NormalizeRect();
  if (m_bFineMode) {
    // Logical units are tenths of a mil from the fine offset.
    CRect w(static_cast<int>(m_ptFineOffset.x + rc.left * 0.1), static_cast<int>(m_ptFineOffset.y + rc.top * 0.1),
            static_cast<int>(m_ptFineOffset.x + rc.right * 0.1), static_cast<int>(m_ptFineOffset.y + rc.bottom * 0.1));
    w.NormalizeRect();
    w.InflateRect(1, 1);
    return w;
  }
  return rc;
}

void COrvaneView::FillClipBox(CDC* pDC, COLORREF color) const {
  if (pDC->IsPrinting() && m_pDocument && m_pDocument->m_nPrintColor == 0) color = kBlack;
  CRect rc;
  pDC->GetClipBox(&rc);
  // A margin of a few device pixels: the fill is cut to the device clip.
  const int m = std::max(4, static_cast<int>(std::ceil(4.0 / std::max(std::fabs(pDC->ScaleX()), 1e-9))));
  rc.InflateRect(m, m);
  pDC->FillSolidRect(rc, color);
}

// ---- OnDraw ----

void COrvaneView::OnDraw(CDC* pDC) {
  m_bPaintStopped = false;
  m_nLastDrawn = 0;
  m_nLastExamined = 0;
  COrvaneDoc* doc = m_pDocument;
  if (!doc || !pDC) return;
  if (doc->m_bPaintSuspended == 1) return;
  if (doc->m_bZoomAllPending == 1) {
    ResetViewAndZoomAll();
    return;
  }
  ui::Host().BeginWaitCursor();
  m_anStepRepeatShown.assign(std::max<size_t>(doc->m_astrStepRepeat.size(), 1), 0);
  const bool printing = pDC->IsPrinting();
  int minSize = 0;
  if (!printing) {
    ApplyScreenMapping(pDC);
    minSize = MinimumSize();
  } else {
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowOrg(m_ptPrintWindowOrg);
    pDC->SetViewportOrg(m_ptPrintViewportOrg);
    if (doc->m_nPrintScale == 0) {
      pDC->SetWindowExt(m_nPrintWindowExt, -m_nPrintWindowExt);
      pDC->SetViewportExt(m_nPrintViewportExt, m_nPrintViewportExt);
    } else {
      const double f = AsciiToDouble(GetProfileString("PrintSettings", "ScaleFactor", "1.0").c_str());
      if (f < 0.1) {
        ui::AfxMessageBox(
            "Invalid Scale Factor!\n\nScale Factor Must be Numberic and Greater than 0.1\nPlease change",
            ui::MB_OK);
        ui::Host().EndWaitCursor();
        return;
      }
      pDC->SetWindowExt(1000, -1000);
      pDC->SetViewportExt(static_cast<int>(pDC->GetDeviceCaps(LOGPIXELSX) * f),
                          static_cast<int>(pDC->GetDeviceCaps(LOGPIXELSY) * f));
    }
  }
  const CRect clip = WorldClipBox(pDC);

  // Sort: the objects meeting the clip box, by layer, in list order.
  LayerGroups& groups = Work();
  groups.Clear();
  doc->m_beamIndex.Query(clip, &m_hits, &m_nLastExamined);
  for (COrvaneBeam* p : m_hits) {
    if (p->m_nLayer < 1 || p->m_nLayer > kMaxLayer || doc->m_anLayerHidden[static_cast<size_t>(p->m_nLayer)] != 0)
      continue;
    groups.Add(p);
    if (p->m_nStepRepeat >= 0 && static_cast<size_t>(p->m_nStepRepeat) < m_anStepRepeatShown.size())
      m_anStepRepeatShown[static_cast<size_t>(p->m_nStepRepeat)] = 1;
  }

  if (doc->m_bNegativeView == 1) FillClipBox(pDC, doc->m_aclrLayerDraw[1]);

  const COLORREF background = printing ? kWhite : kBlack;
  const bool stop = PaintLayers(
      pDC, *doc, LayerOrder(m_nCurrentLast == 1), groups, m_bFineMode, m_ptFineOffset, minSize,
      [&](int h, int m, bool flash) {
        const size_t L = static_cast<size_t>(h);
        COLORREF c = flash ? doc->m_aclrLayerFlash[L] : doc->m_aclrLayerDraw[L];
        if (m_bDifference) c = kRed;
        if (printing && doc->m_nPrintColor == 0) c = kBlack;
        c = Substitute(*doc, h, m, c, background);
        int rop = R2_COPYPEN;
        if (c != kBlack) {
          if (m_bDifference) rop = printing ? R2_NOTXORPEN : R2_XORPEN;
          else if (doc->m_bTranslucent == 1) rop = printing ? R2_MERGEPENNOT : R2_MERGEPEN;
        }
        return GroupStyle{c, rop};
      },
      [&](COLORREF c) { FillClipBox(pDC, c); },
      [&] {
        ++m_nLastDrawn;
        return PollKeyStop();
      });
  m_bPaintStopped = stop;
  UpdateStatusBar();
  if (!printing) {
    if (!m_SelectList.IsEmpty()) DrawListToDC(pDC, m_SelectList, kRedrawHighlight);
    m_rcMarker = CRect();
    DrawOverlays(pDC, true);
    if ((m_nInspectStep == 3 || (m_nInspectStep >= 5 && m_nInspectStep <= 8)) && !doc->m_listHighlight.IsEmpty())
      DrawListToDC(pDC, doc->m_listHighlight, kRedrawHighlight);
    // The object-to-object line survives a repaint; any other measure line
    // is gone with it and must not be erased again.
    if (m_nInspectStep == 4 && !m_rcMeasureLine.IsRectNull())
      DrawMeasureLineTo(pDC, m_rcMeasureLine, 0);
    else
      m_rcMeasureLine = CRect();
  }
  ui::Host().EndWaitCursor();
}

// ---- Redraw of lists ----

CRect COrvaneView::DrawListToDC(CDC* pDC, const BeamList& list, int nMode) {
  COrvaneDoc* doc = m_pDocument;
  ApplyScreenMapping(pDC);
  const int minSize = MinimumSize();
  const CRect clip = WorldClipBox(pDC);
  LayerGroups groups;
  CRect changed;
  for (COrvaneBeam* p : list) {
    if (p->m_nLayer < 1 || p->m_nLayer > kMaxLayer || doc->m_anLayerHidden[static_cast<size_t>(p->m_nLayer)] != 0)
      continue;
    if (!Meets(p->m_rect, clip)) continue;
    groups.Add(p);
    changed = UnionRect(changed, DeviceRectOf(p->m_rect));
  }
  if (doc->m_bNegativeView == 1) {
    FillClipBox(pDC, doc->m_aclrLayerDraw[1]);
    changed = CRect(-1, -1, 1 << 30, 1 << 30);
  } else if (nMode == kRedrawRepaint) {
    FillClipBox(pDC, kBlack);
    changed = CRect(-1, -1, 1 << 30, 1 << 30);
  }
  PaintLayers(
      pDC, *doc, LayerOrder(true), groups, m_bFineMode, m_ptFineOffset, minSize,
      [&](int h, int m, bool flash) {
        const size_t L = static_cast<size_t>(h);
        COLORREF c = flash ? doc->m_aclrLayerFlash[L] : doc->m_aclrLayerDraw[L];
        const int clear = doc->m_anLayerClear[L], neg = doc->m_bNegativeView;
        if (doc->m_anLayerLastPass[L] == 0) {
          if ((clear == 1 && neg == 0) || (clear == 0 && neg == 1)) c = kBlack;
        } else if (m % 2 == 1 && doc->m_bFill == 1) {
          c = kBlack;
        }
        if (nMode == kRedrawHighlight && c != kBlack) c = kWhite;
        if (nMode == kRedrawErase) c = kBlack;
        return GroupStyle{c, doc->m_bTranslucent == 1 && c != kBlack ? R2_MERGEPEN : R2_COPYPEN};
      },
      // A redraw of some objects leaves the rest of the window alone: no
      // negative layer fills the clip box here.
      [](COLORREF) {}, [&] { return nMode == kRedrawRepaint && MouseMoveWaits(); });
  if (nMode == kRedrawNormal || nMode == kRedrawRepaint) {
    m_rcMarker = CRect();
    DrawOverlays(pDC, false);
    if (m_nInspectStep >= 5 && m_nInspectStep <= 8 && !doc->m_listHighlight.IsEmpty() &&
        &list != &doc->m_listHighlight)
      changed = UnionRect(changed, DrawListToDC(pDC, doc->m_listHighlight, kRedrawHighlight));
  }
  return changed;
}

void COrvaneView::RedrawObjectList(const BeamList& list, int nMode) {
  COrvaneDoc* doc = m_pDocument;
  if (!doc) return;
  if (doc->m_bTranslucent == 2) {
    doc->m_bTranslucent = 1;
  } else if (doc->m_bTranslucent == 1 && nMode == kRedrawNormal) {
    doc->m_bTranslucent = 2;
    RedrawObjectList(list, kRedrawErase);
    doc->m_bTranslucent = 1;
  }
  if (nMode != kRedrawRepaint) ui::Host().BeginWaitCursor();
  EnsureBackBuffer();
  CRect changed;
  if (m_backBuffer.IsCreated()) {
    CCairoDC dc(&m_backBuffer);
    changed = DrawListToDC(&dc, list, nMode);
  }
  UpdateStatusBar();
  if (nMode != kRedrawRepaint) ui::Host().EndWaitCursor();
  if (!changed.IsRectEmpty()) changed.InflateRect(2, 2);
  changed = IntersectRect(changed, GetClientRect());
  if (m_pWindow && !changed.IsRectEmpty()) m_pWindow->Present(m_backBuffer, changed);
}

CRect COrvaneView::DeviceRectOf(const CRect& rcWorld) const {
  const CPoint a = WorldToDevice(rcWorld.left, rcWorld.top), b = WorldToDevice(rcWorld.right, rcWorld.bottom);
  CRect r(a.x, a.y, b.x, b.y);
  r.NormalizeRect();
  r.right += 1;
  r.bottom += 1;
  return r;
}

// ---- Drawing into any device context ----

void COrvaneView::DrawObjectsToDC(CDC* pDC, const BeamList& list, int bColour) {
  COrvaneDoc* doc = m_pDocument;
  if (!doc || !pDC) return;
  const CSize we = pDC->GetWindowExt(), ve = pDC->GetViewportExt();
  const int minSize = ve.cx != 0 ? we.cx * 7 / (ve.cx * 4) : 0;
  LayerGroups groups;
  for (COrvaneBeam* p : list) {
    if (p->m_nLayer < 1 || p->m_nLayer > kMaxLayer || doc->m_anLayerHidden[static_cast<size_t>(p->m_nLayer)] != 0)
      continue;
    groups.Add(p);
  }
  if (doc->m_bNegativeView == 1) FillClipBox(pDC, doc->m_aclrLayerDraw[1]);
  PaintLayers(
      pDC, *doc, LayerOrder(true), groups, 0, CPoint(), minSize,
      [&](int h, int m, bool flash) {
        const size_t L = static_cast<size_t>(h);
        COLORREF c = bColour ? (flash ? doc->m_aclrLayerFlash[L] : doc->m_aclrLayerDraw[L]) : kBlack;
        c = Substitute(*doc, h, m, c, !flash ? kWhite : (bColour ? kBlack : kWhite));
        return GroupStyle{c, doc->m_bTranslucent == 1 && c != kBlack && bColour ? R2_MERGEPEN : R2_COPYPEN};
      },
      [&](COLORREF c) { FillClipBox(pDC, c); }, [] { return false; });
}

// ---- The back buffer and the window ----

void COrvaneView::EnsureBackBuffer() {
  const CRect rc = GetClientRect();
  if (rc.IsRectEmpty()) return;
  if (m_backBuffer.IsCreated() && m_backBuffer.Width() == rc.Width() && m_backBuffer.Height() == rc.Height()) return;
  OnSize(rc.Width(), rc.Height());
}

void COrvaneView::OnSize(int cx, int cy) {
  if (cx <= 0 || cy <= 0) return;
  if (m_backBuffer.IsCreated() && m_backBuffer.Width() == cx && m_backBuffer.Height() == cy) return;
  CBitmap next;
  if (!next.Create(cx, cy, kBlack)) return;
  const int oldW = m_backBuffer.IsCreated() ? m_backBuffer.Width() : 0;
  const int oldH = m_backBuffer.IsCreated() ? m_backBuffer.Height() : 0;
  for (int y = 0; y < std::min(oldH, cy); ++y) {
    const uint32_t* src = m_backBuffer.Row(y);
    uint32_t* dst = next.Row(y);
    std::copy(src, src + std::min(oldW, cx), dst);
  }
  m_backBuffer = std::move(next);
  // What the old buffer did not cover is stale.
  const CRect right(oldW, 0, cx, cy), below(0, oldH, cx, cy);
  if (cx > oldW) Invalidate(&right);
  if (cy > oldH) Invalidate(&below);
}

void COrvaneView::Invalidate(const CRect* pRect) {
  const CRect all = GetClientRect();
  const CRect r = pRect ? IntersectRect(*pRect, all) : all;
  if (r.IsRectEmpty()) return;
  // A rectangle inside another adds nothing; one holding others replaces them.
  for (const CRect& s : m_aStale)
    if (IntersectRect(s, r) == r) return;
  m_aStale.erase(std::remove_if(m_aStale.begin(), m_aStale.end(), [&r](const CRect& s) { return IntersectRect(s, r) == s; }),
                 m_aStale.end());
  m_aStale.push_back(r);
  if (m_pWindow) m_pWindow->RequestPaint();
}

void COrvaneView::PaintStale() {
  EnsureBackBuffer();
  // A paint may ask for another (the Zoom All after an import): run a few.
  for (int round = 0; round < 3 && !m_aStale.empty(); ++round) {
    std::vector<CRect> stale;
    stale.swap(m_aStale);
    if (!m_backBuffer.IsCreated()) return;
    for (const CRect& s : stale) {
      const CRect r = IntersectRect(s, GetClientRect());
      if (r.IsRectEmpty()) continue;
      CCairoDC dc(&m_backBuffer);
      dc.FillSolidRect(r, kBlack);
      CRgn clip;
      clip.CreateRectRgnIndirect(r);
      dc.SelectClipRgn(&clip);
      OnDraw(&dc);
      if (m_pWindow) m_pWindow->Present(m_backBuffer, r);
      // A Zoom All run by this paint makes everything stale again.
      if (!m_aStale.empty() && m_aStale.front() == GetClientRect()) break;
    }
  }
}

}  // namespace vorplex
