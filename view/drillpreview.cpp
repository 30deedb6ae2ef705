// The drill/rout preview: the speed dialog, the NC objects drawn one by
// one in the order the NC writers output them with a pause after each (a
// key press stops it), and function 90, which draws a rout path a step
// further at every click.
//
// The pause is a sleep in slices of at most 5 ms, with a look for a key
// press after each, behind a sleep that tests replace.  Only key presses
// are taken from the input while the preview runs: clicks and other input
// stay queued for afterwards, as they do during the view's paint.
#include "view/drillpreview.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "document/beamdraw_support.h"
#include "nc/drillorder.h"
#include "nc/ncobjects.h"
#include "platform/draw/cairodc.h"
#include "platform/draw/dc.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "resources/resource.h"
#include "resources/routres.h"
#include "view/orvaneview.h"

namespace vorplex {

namespace {

constexpr int ID_DRILL_PREVIEW = 33063;
constexpr int kMaxSpeed = 32000;
constexpr long long kMicrosPerUnit = 20;  // 500 gives 10 ms
constexpr long long kSliceMicros = 5000;

const char* const kSpeeds[] = {"10",  "50",  "100", "150", "200",  "250",  "300", "350",
                               "400", "450", "500", "750", "1000", "1500", "2000"};

bool Meets(const CRect& a, const CRect& b) {
  CRect r = a;
  r.NormalizeRect();
  return r.left <= b.right && r.right >= b.left && r.top <= b.bottom && r.bottom >= b.top;
}

}  // namespace

// ---- The speed dialog ----

CAnimate::CAnimate(ui::CWnd* pParent) : CDialog(IDD, pParent) {}

void CAnimate::DoDataExchange(ui::CDataExchange* pDX) { ui::DDX_CBString(pDX, res::IDC_ANIMATE_SPEED, m_strSpeed); }

bool CAnimate::OnInitDialog() {
  m_strSpeed = GetProfileString("Animate", "Speed", "500");
  if (ui::DialogWindow* w = Window()) {
    w->ResetContent(res::IDC_ANIMATE_SPEED);
    for (const char* s : kSpeeds) w->AddString(res::IDC_ANIMATE_SPEED, s);
  }
  CDialog::OnInitDialog();
  CenterWindow();
  AttachBitmapButton(ui::IDOK, res::IDB_OK);
  AttachBitmapButton(ui::IDCANCEL, res::IDB_CANCEL);
  return true;
}

void CAnimate::OnOK() {
  if (!UpdateData(true)) return;
  WriteProfileString("Animate", "Speed", m_strSpeed);
  EndDialog(ui::IDOK);
}

int PreviewSpeedOf(const std::string& strSpeed) {
  const double v = AsciiToDouble(strSpeed.c_str());
  if (!(v > 0.0)) return 0;
  return v > kMaxSpeed ? kMaxSpeed : static_cast<int>(v);
}

// ---- The preview ----

void COrvaneView::RegisterPreviewCommands() {
  OnCommand(ID_DRILL_PREVIEW, [this] { OnPreviewDrillRout(); });
}

void COrvaneView::OnPreviewDrillRout() {
  COrvaneDoc* doc = m_pDocument;
  if (!doc) return;
  CAnimate dlg;
  if (dlg.DoModal() != ui::IDOK) return;
  const int speed = PreviewSpeedOf(dlg.m_strSpeed);
  if (speed <= 0) return;
  if (doc->m_nNcOrderMode == kNcSortAutomatic && doc->m_listUserOrder.IsEmpty()) BuildZigzagDrillOrder();
  if (doc->m_nNcOrderMode == kNcSortUser && doc->m_listUserOrder.IsEmpty()) {
    ui::AfxMessageBox(
        "No Objects have been Selected for User Sort!\n\nPlease goto menu: Tools|Sort, and select Object Sequence.",
        ui::MB_OK);
    return;
  }
  PreviewDrillRout(speed);
}

void COrvaneView::PreviewDrillRout(int nDelay, CDC* pDC) {
  COrvaneDoc* doc = m_pDocument;
  m_lastPreviewed.clear();
  if (!doc) return;
  std::unique_ptr<CCairoDC> screen;
  const bool toScreen = pDC == nullptr;
  if (toScreen) {
    EnsureBackBuffer();
    if (!m_backBuffer.IsCreated()) return;
    screen = std::make_unique<CCairoDC>(&m_backBuffer);
    pDC = screen.get();
  }
  ApplyScreenMapping(pDC);
  const int minSize = MinimumSize();
  ui::Host().BeginWaitCursor();
  const std::vector<int> overlayFlags(std::max<size_t>(doc->m_astrStepRepeat.size(), 1), 0);
  const CRect clip = WorldClipBox(pDC);
  FillClipBox(pDC, RGB(0, 0, 0));
  if (toScreen) PresentRect(GetClientRect());

  // The objects in output order.
  std::vector<COrvaneBeam*> order;
  if (doc->m_nNcOrderMode == kNcSortAutomatic) BuildZigzagDrillOrder();
  if (doc->m_nNcOrderMode == kNcSortNone) {
    for (COrvaneBeam* p : doc->m_listBeams)
      if ((p->m_nVertices == 0 && p->m_nNcCode != 0) || (p->m_nVertices > 0 && p->m_dY == kRoutMark))
        order.push_back(p);
  } else {
    for (COrvaneBeam* p : doc->m_listUserOrder) order.push_back(p);
  }

  // The pause in slices, a key press looked for after each.
  auto pause = [this](long long micros) {
    while (micros > 0) {
      const long long slice = std::min(micros, kSliceMicros);
      if (m_previewSleep) m_previewSleep(slice);
      else std::this_thread::sleep_for(std::chrono::microseconds(slice));
      micros -= slice;
      if (ui::Host().TakeKeyPress(nullptr)) return true;
    }
    return false;
  };
  for (COrvaneBeam* p : order) {
    const int layer = p->m_nLayer;
    if (layer < 1 || layer > kMaxLayer || doc->m_anLayerHidden[static_cast<size_t>(layer)] != 0) continue;
    if (!Meets(p->m_rect, clip)) continue;
    const size_t L = static_cast<size_t>(layer);
    const COLORREF c = p->m_nVertices == 0 ? doc->m_aclrLayerFlash[L] : doc->m_aclrLayerDraw[L];
    {
      beamdraw::PenScope pen(pDC, PS_SOLID, 1, c);
      beamdraw::BrushScope brush = doc->m_bFill == 1 ? beamdraw::BrushScope(pDC, c) : beamdraw::BrushScope(pDC);
      p->Draw(pDC, doc->m_aclrLayerDraw[L], m_bFineMode, m_ptFineOffset.x, m_ptFineOffset.y, doc, minSize);
    }
    m_lastPreviewed.push_back(p);
    if (toScreen) {
      CRect rc = DeviceRectOf(p->m_rect);
      rc.InflateRect(2, 2);
      PresentRect(rc);
    }
    if (ui::Host().TakeKeyPress(nullptr)) break;
    ui::Host().RestoreWaitCursor();
    if (pause(static_cast<long long>(nDelay) * kMicrosPerUnit)) break;
  }
  UpdateStatusBar();
  DrawStepRepeatPreviewTo(pDC, overlayFlags);
  if (toScreen) PresentRect(GetClientRect());
  ui::Host().EndWaitCursor();
}

void COrvaneView::RunDrillRoutPreview() {
  COrvaneDoc* doc = m_pDocument;
  if (!doc) return;
  if (m_pWindow) m_pWindow->SetFocus();
  const int saved = doc->m_nNcOrderMode;
  doc->m_nNcOrderMode = kNcSortNone;
  OnPreviewDrillRout();
  doc->m_nNcOrderMode = saved;
}

// ---- Function 90 ----

void COrvaneView::AnimateRoutPath() {
  COrvaneDoc* doc = m_pDocument;
  if (!doc || m_SelectList.IsEmpty()) return;
  COrvaneBeam* path = m_SelectList.GetHead();
  const int n = path->m_nVertices;
  BeamList one;
  one.AddTail(path);
  const int fill = doc->m_bFill;
  doc->m_bFill = 1;
  RedrawObjectList(one, kRedrawErase);
  doc->m_bFill = fill;
  for (int i = std::max(m_nStep, 0); i <= n - 2 && path->m_pVertices; ++i) {
    if (path->m_pVertices[i].m_nArcFlag != 0) continue;
    m_nStep = i + 1;
    // Drawn as if it ended at vertex i + 1: an arc's inner vertices never
    // end a step, so a whole arc is drawn with the line after it.  The
    // object drawing's animation flag (one point shorter) stays off, so
    // the step shows the segments it counts: a path of four line vertices
    // shows two segments, then all three.
    path->m_nVertices = i + 2;
    RedrawObjectList(one, kRedrawNormal);
    path->m_nVertices = n;
    return;
  }
  RedrawObjectList(one, kRedrawNormal);
  m_SelectList.RemoveAll();
  OnCancelFunction();
  if (m_nRepeat == 1) OnRepeatFunction();
}

}  // namespace vorplex
