/*
 * Prints the view's document: settings come from the profile and the options dialog, are copied
 * into the document, and then steer page count, scaling and layer choice. RunPrintJob shows the
 * order the steps need: prepare, begin, pages from 1 upwards, end. OnBeginPrinting numbers the
 * printable layers, and OnPrint uses those numbers to decide which layers share a page. Page 1
 * also works out the mapping that later pages reuse. The profile's Preview value links a preview
 * with the print started from it, so that the options are not asked twice.
 */
#include "app/core/viewprint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "shell/commandtarget.h"
#include "tabledialogs/preferences.h"
#include "document/orvanedoc.h"
#include "platform/draw/cairodc.h"
#include "platform/draw/gdi.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "view/orvaneview.h"

namespace vorplex {

namespace {

constexpr const char* kSection = "PrintSettings";
constexpr const char* kNothing = "Nothing to Print!";

// Borrowed, not owned; while it is null the three print commands are greyed and do nothing.
PrintFramework* g_framework = nullptr;

// A function-local static is built on first use, so a dialog can be installed regardless of the
// order in which other statics are initialised.
PrintOptionsDialog& OptionsDialog() {
  static PrintOptionsDialog dialog;
  return dialog;
}

bool RunBrellisPrint(PrintSettings& s) {
  CBrellisPrint dlg(nullptr);
  dlg.m_nColor = s.color;
  dlg.m_nWhat = s.what;
  dlg.m_nScale = s.scale;
  dlg.m_strScaleFactor = s.scaleFactor;
  dlg.m_bCenter = s.center;
  dlg.m_bPagePerLayer = s.page;
  dlg.m_nLayersPerPage = s.number;
  dlg.m_bHeader = s.header;
  // On Cancel the settings are still untouched, as they are copied back only after OK.
  if (dlg.DoModal() != ui::IDOK) return false;
  s.color = dlg.m_nColor;
  s.what = dlg.m_nWhat;
  s.scale = dlg.m_nScale;
  s.scaleFactor = dlg.m_strScaleFactor;
  s.center = dlg.m_bCenter;
  s.page = dlg.m_bPagePerLayer;
  s.number = dlg.m_nLayersPerPage;
  s.header = dlg.m_bHeader;
  return true;
}

// A layer counts when it has a file name and is not hidden; the page count and the page numbering
// must share this test to agree.
bool Printable(const COrvaneDoc& doc, int layer) {
  const auto L = static_cast<size_t>(layer);
  return !doc.m_astrLayerName[L].empty() && doc.m_anLayerHidden[L] == 0;
}

}  // namespace

void PrintSettings::Load() {
  color = GetProfileInt(kSection, "Color", 0);
  what = GetProfileInt(kSection, "What", 0);
  scale = GetProfileInt(kSection, "Scale", 0);
  scaleFactor = GetProfileString(kSection, "ScaleFactor", "1.0");
  center = GetProfileInt(kSection, "Center", 0);
  page = GetProfileInt(kSection, "Page", 0);
  number = GetProfileInt(kSection, "Number", 0);
  header = GetProfileInt(kSection, "Header", 1);
  preview = GetProfileInt(kSection, "Preview", 0);
}

void PrintSettings::Save() const {
  WriteProfileInt(kSection, "Color", color);
  WriteProfileInt(kSection, "What", what);
  WriteProfileInt(kSection, "Scale", scale);
  WriteProfileString(kSection, "ScaleFactor", scaleFactor);
  WriteProfileInt(kSection, "Center", center);
  WriteProfileInt(kSection, "Page", page);
  WriteProfileInt(kSection, "Number", number);
  WriteProfileInt(kSection, "Header", header);
  WriteProfileInt(kSection, "Preview", preview);
}

void SetPrintOptionsDialog(PrintOptionsDialog dialog) { OptionsDialog() = std::move(dialog); }

void SetPrintFramework(PrintFramework* framework) { g_framework = framework; }

void RegisterViewPrintCommands(COrvaneView& view) {
  view.OnCommand(kFilePrintCommand, [&view] {
    if (!g_framework) return;
    ViewPrinter printer(view);
    g_framework->Print(printer);
    WriteProfileInt(kSection, "Preview", 0);
  });
  view.OnCommand(kFilePrintScreenCommand, [&view] {
    if (!g_framework) return;
    ViewPrinter printer(view);
    printer.m_bPrintScreen = 1;
    g_framework->Print(printer);
  });
  view.OnCommand(kFilePrintPreviewCommand, [&view] {
    if (!g_framework) return;
    // Stored before the preview opens: a real print that finds 1 here takes over the preview's
    // options without showing the dialog.
    WriteProfileInt(kSection, "Preview", 1);
    g_framework->Preview(view);
  });
  for (int id : {kFilePrintCommand, kFilePrintScreenCommand, kFilePrintPreviewCommand})
    view.OnUpdate(id, [](CommandState& state) { state.Enable(g_framework != nullptr); });
}

bool ViewPrinter::OnPreparePrinting(PrintInfo& info) {
  COrvaneDoc* doc = m_view.GetDocument();
  if (!doc || doc->m_listBeams.IsEmpty()) {
    ui::AfxMessageBox(kNothing, ui::MB_OK);
    return false;
  }
  PrintSettings s;
  s.Load();
  // While the preview itself is being prepared bPreview is set, so this is false and the dialog
  // appears; a later print from that preview finds the stored 1 and skips it.
  const bool fromPreview = !info.bPreview && s.preview == 1;
  if (!fromPreview && m_bPrintScreen == 0) {
    const bool ok = OptionsDialog() ? OptionsDialog()(s) : RunBrellisPrint(s);
    if (!ok) return false;
  }
  if (fromPreview) s.preview = 0;
  doc->m_nPrintColor = s.color;
  doc->m_nPrintWhat = s.what;
  doc->m_nPrintScale = s.scale;
  doc->m_nPrintCenter = s.center;
  doc->m_nPrintPage = s.page;
  doc->m_nPrintNumber = s.number;
  doc->m_nPrintHeader = s.header;
  // Saved before the overrides below, which therefore last for this job only and do not become the
  // next defaults.
  s.Save();
  // For this print only; the profile keeps what was stored.
  if (m_view.m_bDifference != 0) doc->m_nPrintColor = 1;
  // Print Screen shows no options dialog and fixes the result: a single page with the window's
  // current view, no header and no centring.
  if (m_bPrintScreen != 0) {
    doc->m_nPrintColor = 1;
    doc->m_nPrintWhat = doc->m_nPrintScale = doc->m_nPrintCenter = 0;
    doc->m_nPrintPage = doc->m_nPrintNumber = doc->m_nPrintHeader = 0;
  }
  info.nMinPage = 1;
  int n = 0;
  for (int layer = 1; layer <= kMaxLayer; ++layer) n += Printable(*doc, layer) ? 1 : 0;
  if (n == 0) {
    ui::AfxMessageBox(kNothing, ui::MB_OK);
    return false;
  }
  info.nMaxPage = 1;
  if (doc->m_nPrintPage != 0) {
    // Both divisions round up so that a partly filled last page counts: five layers make (5 + 1) /
    // 2 = 3 pages with two per page, and (5 + 3) / 4 = 2 pages with four.
    if (doc->m_nPrintNumber == 1) info.nMaxPage = (n + 1) / 2;
    else if (doc->m_nPrintNumber == 2) info.nMaxPage = (n + 3) / 4;
    else info.nMaxPage = n;
  }
  // Asked last, when the page range is known; by then the options are already saved, even if this
  // dialog is cancelled.
  return !info.printDialog || info.printDialog(info);
}

// Gives printable layers consecutive numbers: if only layers 2, 5 and 7 qualify, they become 1, 2
// and 3. The others get 0.
void ViewPrinter::OnBeginPrinting(CDC*, PrintInfo&) {
  const COrvaneDoc* doc = m_view.GetDocument();
  int next = 0;
  for (int layer = 1; layer <= kMaxLayer; ++layer)
    m_anLayerPage[static_cast<size_t>(layer)] = doc && Printable(*doc, layer) ? ++next : 0;
  m_view.m_nPrintViewportExt = 1;
}

int ViewPrinter::LayerNumbered(int number) const {
  // Layers that do not print hold 0, so without this test a request for 0 would find one of them.
  if (number <= 0) return 0;
  for (int layer = 1; layer <= kMaxLayer; ++layer)
    if (m_anLayerPage[static_cast<size_t>(layer)] == number) return layer;
  return 0;
}

// Page 1 has to be printed first, because it computes the scale and origins that the other pages
// only restore.
void ViewPrinter::OnPrint(CDC* pDC, PrintInfo& info) {
  COrvaneDoc* doc = m_view.GetDocument();
  if (!doc || !pDC) return;
  const int page = info.nCurPage;
  int h = 0;
  m_strHeader.clear();
  if (doc->m_nPrintHeader != 0) {
    // A sixth of an inch in device pixels, 100 at 600 dpi. Moving the top of the rectangle down
    // takes the strip off the height used for scaling.
    h = pDC->GetDeviceCaps(LOGPIXELSY) / 6;
    m_strHeader = "Vorplex 2000: ";
    info.rectDraw.top = h;
  }
  if (page == 1) {
    int W = info.rectDraw.Width();
    int H = info.rectDraw.Height();
    // W and H become the size of one cell: half the height for two layers a page, half of both for
    // four.
    if (doc->m_nPrintPage != 0) {
      if (doc->m_nPrintNumber == 1) {
        H /= 2;
      } else if (doc->m_nPrintNumber == 2) {
        W /= 2;
        H /= 2;
      }
    }
    double dx = 0.0, dy = 0.0;
    if (doc->m_nPrintWhat == 0) {
      const CRect client = m_view.GetClientRect();
      const double cw = std::max(client.Width(), 1), ch = std::max(client.Height(), 1);
      // The smaller ratio makes the whole window fit. A 1000 x 500 client area on 4000 x 3000
      // pixels gives min(4, 6) = 4; the picture is 2000 high, so dy is (3000 - 2000) / 2 = 500 and
      // dx is 0.
      const double k = std::min(std::fabs(W / cw), std::fabs(H / ch));
      m_view.m_nPrintViewportExt = static_cast<int>(m_view.m_nScaleDen * k);
      m_view.m_nPrintWindowExt = m_view.m_nScaleNum;
      m_view.m_ptPrintViewportOrg = m_view.m_ptViewportOrg;
      m_view.m_ptPrintWindowOrg = m_view.m_ptOrigin;
      dx = std::trunc(std::fabs(cw * k - W) / 2);
      dy = std::trunc(std::fabs(ch * k - H) / 2);
    } else {
      const CRect ext = doc->GetVisibleExtents();
      const double ew = std::max(std::abs(ext.right - ext.left), 1), eh = std::max(std::abs(ext.bottom - ext.top), 1);
      const double k = std::min(std::fabs(W / ew), std::fabs(H / eh));
      // The extents are integers, so k is carried as a ratio over 1500: an extent 20000 wide on
      // 5000 pixels has k = 0.25 and gives 375 to 1500. The fraction left after multiplying is cut
      // off.
      m_view.m_nPrintViewportExt = static_cast<int>(1500 * k);
      m_view.m_nPrintWindowExt = 1500;
      m_view.m_ptPrintViewportOrg = CPoint(0, 0);
      m_view.m_ptPrintWindowOrg = CPoint(ext.left, ext.bottom);
      dx = std::trunc(std::fabs(ew * k - W) / 2);
      dy = std::trunc(std::fabs(eh * k - H) / 2);
    }
    if (doc->m_nPrintCenter != 0 && doc->m_nPrintScale == 0) {
      m_view.m_ptPrintViewportOrg.x += static_cast<int>(dx);
      m_view.m_ptPrintViewportOrg.y += static_cast<int>(dy);
    }
    // Saved before the header offset and the cell shifts below, so each later page starts from the
    // same origin and applies its own.
    m_ptSavedWindowOrg = m_view.m_ptPrintWindowOrg;
    m_ptSavedViewportOrg = m_view.m_ptPrintViewportOrg;
    m_nSavedWindowExt = m_view.m_nPrintWindowExt;
    m_nSavedViewportExt = m_view.m_nPrintViewportExt;
    m_nPageWidth = W;
    m_nPageHeight = H;
  } else {
    m_view.m_ptPrintWindowOrg = m_ptSavedWindowOrg;
    m_view.m_ptPrintViewportOrg = m_ptSavedViewportOrg;
    m_view.m_nPrintWindowExt = m_nSavedWindowExt;
    m_view.m_nPrintViewportExt = m_nSavedViewportExt;
  }
  const int W = m_nPageWidth, H = m_nPageHeight;

  if (doc->m_nPrintHeader != 0) {
    // Moves the drawing below the header strip; done on each page, since the restored origin does
    // not include it.
    m_view.m_ptPrintViewportOrg.y += h;
    auto name = [&](int number) {
      const int layer = LayerNumbered(number);
      return layer == 0 ? std::string() : doc->SplitFileName(doc->m_astrLayerName[static_cast<size_t>(layer)], 1);
    };
    if (doc->m_nPrintPage == 0) {
      m_strHeader += doc->GetPathName();
    } else if (doc->m_nPrintNumber == 0) {
      m_strHeader += name(page);
    } else {
      const int per = doc->m_nPrintNumber == 1 ? 2 : 4;
      for (int i = 0; i < per; ++i) {
        // First layer number of the page plus the cell: with four per page, page 2 starts at 4 * 2
        // - 4 + 1 = 5 and covers 5 to 8.
        const int number = per * page - per + 1 + i;
        // The last page may have fewer layers than cells.
        if (LayerNumbered(number) == 0) continue;
        m_strHeader += name(number);
        if (i < per - 1) m_strHeader += ", ";
      }
    }
    // Text mode with zero origins places the header in plain device pixels at the top left corner
    // of the page.
    pDC->SetMapMode(MM_TEXT);
    pDC->SetWindowOrg(0, 0);
    pDC->SetViewportOrg(0, 0);
    CFont font;  // a sixth of an inch high, as the strip it stands in
    font.CreateFont(std::max(h, 1), FW_NORMAL, "");
    CFont* old = pDC->SelectObject(&font);
    pDC->TextOut(0, 0, m_strHeader);
    // The local font must be deselected before it is destroyed at the end of this block.
    pDC->SelectObject(old);
  }

  if (doc->m_nPrintPage == 0) {
    DrawPage(pDC);
  } else if (doc->m_nPrintNumber == 0) {
    if (const int layer = LayerNumbered(page)) DrawLayerAlone(pDC, layer);
  } else if (doc->m_nPrintNumber == 1) {
    // Page 3 takes numbers 5 and 6. The origin moves down one cell height after the first layer,
    // which puts the second below it.
    for (int i = 0; i < 2; ++i) {
      if (const int layer = LayerNumbered(2 * page - 1 + i)) DrawLayerAlone(pDC, layer);
      m_view.m_ptPrintViewportOrg.y += H;
    }
  } else {
    // Cells are filled left to right, then top to bottom: right by W, back by W and down by H,
    // then right by W again.
    for (int i = 0; i < 4; ++i) {
      if (const int layer = LayerNumbered(4 * page - 3 + i)) DrawLayerAlone(pDC, layer);
      if (i == 0) {
        m_view.m_ptPrintViewportOrg.x += W;
      } else if (i == 1) {
        m_view.m_ptPrintViewportOrg.x -= W;
        m_view.m_ptPrintViewportOrg.y += H;
      } else if (i == 2) {
        m_view.m_ptPrintViewportOrg.x += W;
      }
    }
  }
}

// A function set in `draw` replaces the view's own drawing, for single-layer output too.
void ViewPrinter::DrawPage(CDC* pDC) {
  if (draw) draw(pDC);
  else m_view.OnDraw(pDC);
}

// Drawing follows the document's hidden flags, so the other layers are hidden for the length of
// one DrawPage. The saved flags are put back one by one, which keeps layers the user had hidden as
// they were.
void ViewPrinter::DrawLayerAlone(CDC* pDC, int layer) {
  COrvaneDoc* doc = m_view.GetDocument();
  std::array<int, kMaxLayer + 1> saved{};
  for (int i = 1; i <= kMaxLayer; ++i) {
    saved[static_cast<size_t>(i)] = doc->m_anLayerHidden[static_cast<size_t>(i)];
    doc->m_anLayerHidden[static_cast<size_t>(i)] = 1;
  }
  doc->m_anLayerHidden[static_cast<size_t>(layer)] = 0;
  DrawPage(pDC);
  for (int i = 1; i <= kMaxLayer; ++i) doc->m_anLayerHidden[static_cast<size_t>(i)] = saved[static_cast<size_t>(i)];
}

void ViewPrinter::OnEndPrinting(CDC*, PrintInfo& info) {
  m_anLayerPage[0] = 0;
  m_view.m_nPrintViewportExt = 1;
  m_bPrintScreen = 0;
  // After a preview the value stays, because a print started from it still has to find it; after a
  // real print it is cleared so that the next one asks again.
  if (!info.bPreview) WriteProfileInt(kSection, "Preview", 0);
  m_view.Invalidate();
}

// A refused preparation returns false with neither begin nor end called. Once begun, OnEndPrinting
// runs even if beginPage gives no device context and cuts the job short, and the result is still
// true.
bool RunPrintJob(ViewPrinter& printer, PrintInfo& info, const std::function<CDC*(int page)>& beginPage,
                 const std::function<void(int page)>& endPage) {
  if (!printer.OnPreparePrinting(info)) return false;
  printer.OnBeginPrinting(nullptr, info);
  const CRect area = info.rectDraw;
  for (int page = info.nMinPage; page <= info.nMaxPage; ++page) {
    CDC* dc = beginPage ? beginPage(page) : nullptr;
    if (!dc) break;
    info.nCurPage = page;
    // Restored for each page, because OnPrint lowers the top when there is a header and the cut
    // would otherwise carry over.
    info.rectDraw = area;
    printer.OnPrint(dc, info);
    if (endPage) endPage(page);
  }
  printer.OnEndPrinting(nullptr, info);
  return true;
}

namespace {

// The resolution is set before the context is handed out, as OnPrint derives the header height
// from the device's vertical dpi.
std::unique_ptr<CDC> Printing(std::unique_ptr<CCairoDC> dc, int dpi) {
  dc->SetPrinting(true);
  dc->SetResolution(dpi, dpi);
  return dc;
}

}  // namespace

std::unique_ptr<CDC> CreatePrintDC(cairo_t* cr, int width, int height, int dpi) {
  return Printing(std::make_unique<CCairoDC>(cr, width, height), dpi);
}

std::unique_ptr<CDC> CreatePrintDC(CBitmap* page, int dpi) { return Printing(std::make_unique<CCairoDC>(page), dpi); }

}  // namespace vorplex
