#include "app/viewprint_wx.h"

#include <cairo.h>
#include <wx/dc.h>
#include <wx/image.h>
#include <wx/print.h>
#include <wx/wx.h>

#include <algorithm>
#include <memory>

#include "app/core/viewprint.h"
#include "platform/draw/bitmap.h"
#include "platform/ui/uihost.h"
#include "app/wx/wxhost.h"
#include "view/orvaneview.h"

namespace vorplex {

namespace {

// Where the page gives no Cairo context of the print job (the preview's
// page, whose graphics context does not carry the preview's own scale), a
// page is drawn into a picture of at most this many dots per inch and put
// on it at its scale.
constexpr int kPictureDpi = 150;

// The print job's own Cairo context (GTK's printer DC), its state saved
// and its user units set to the page's logical units, the printer's dots;
// null for a page drawn through a graphics context or with no Cairo
// context at all.  The printer DC maps its coordinates itself, so its
// mapping is put on the context here.
cairo_t* BeginCairoPage(wxDC& dc) {
  if (dc.GetGraphicsContext() || !dc.GetImpl()) return nullptr;
  cairo_t* cr = static_cast<cairo_t*>(dc.GetImpl()->GetCairoContext());
  if (!cr) return nullptr;
  constexpr int kUnit = 1 << 16;
  cairo_save(cr);
  cairo_translate(cr, dc.LogicalToDeviceX(0), dc.LogicalToDeviceY(0));
  cairo_scale(cr, static_cast<double>(dc.LogicalToDeviceXRel(kUnit)) / kUnit,
              static_cast<double>(dc.LogicalToDeviceYRel(kUnit)) / kUnit);
  return cr;
}

class ViewPrintout : public wxPrintout {
 public:
  ViewPrintout(std::shared_ptr<ViewPrinter> printer, bool prepared)
      : wxPrintout("Vorplex"), m_printer(std::move(printer)), m_bPrepared(prepared) {}

  PrintInfo m_info;

  void OnPreparePrinting() override {
    m_info.bPreview = IsPreview();
    if (!m_bPrepared) m_bOk = m_printer->OnPreparePrinting(m_info);
    m_bPrepared = true;
  }
  void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override {
    *minPage = *pageFrom = m_bOk ? m_info.nMinPage : 0;
    *maxPage = *pageTo = m_bOk ? m_info.nMaxPage : 0;
  }
  bool HasPage(int page) override { return m_bOk && page >= m_info.nMinPage && page <= m_info.nMaxPage; }
  void OnBeginPrinting() override { m_printer->OnBeginPrinting(nullptr, m_info); }
  void OnEndPrinting() override { m_printer->OnEndPrinting(nullptr, m_info); }

  bool OnPrintPage(int page) override {
    wxDC* dc = GetDC();
    if (!dc || !m_bOk) return false;
    int ppiX = 0, ppiY = 0, pageW = 0, pageH = 0;
    GetPPIPrinter(&ppiX, &ppiY);
    GetPageSizePixels(&pageW, &pageH);
    if (ppiX <= 0 || ppiY <= 0 || pageW <= 0 || pageH <= 0) return false;
    m_info.nCurPage = page;
    if (cairo_t* cr = IsPreview() ? nullptr : BeginCairoPage(*dc)) {
      {
        const std::unique_ptr<CDC> pdc = CreatePrintDC(cr, pageW, pageH, ppiX);
        m_info.rectDraw = CRect(0, 0, pageW, pageH);
        m_printer->OnPrint(pdc.get(), m_info);
      }
      cairo_restore(cr);
      return true;
    }
    const int dpi = std::min(ppiX, kPictureDpi);
    const double f = static_cast<double>(dpi) / ppiX;
    const int w = std::max(1, static_cast<int>(pageW * f)), h = std::max(1, static_cast<int>(pageH * f));
    CBitmap picture;
    if (!picture.Create(w, h, RGB(255, 255, 255))) return false;
    {
      const std::unique_ptr<CDC> pdc = CreatePrintDC(&picture, dpi);
      m_info.rectDraw = CRect(0, 0, w, h);
      m_printer->OnPrint(pdc.get(), m_info);
    }
    const wxImage img = wx::ToWxImage(picture);
    // The page in printer pixels, whatever scale the toolkit's device has.
    double sx = 1.0, sy = 1.0;
    dc->GetUserScale(&sx, &sy);
    dc->SetUserScale(sx / f, sy / f);
    dc->DrawBitmap(wxBitmap(img), 0, 0, false);
    dc->SetUserScale(sx, sy);
    return true;
  }

 private:
  std::shared_ptr<ViewPrinter> m_printer;
  bool m_bPrepared = false;
  bool m_bOk = true;
};

class WxPrintFramework : public PrintFramework {
 public:
  explicit WxPrintFramework(wxWindow* parent) : m_parent(parent) {}

  void Print(ViewPrinter& job) override {
    // The job's own preparation (options) first, then the toolkit's print
    // dialog, as the print loop's last step of preparation.
    auto printer = std::make_shared<ViewPrinter>(job);
    PrintInfo info;
    if (!printer->OnPreparePrinting(info)) return;
    ViewPrintout printout(printer, true);
    printout.m_info = info;
    wxPrintDialogData data(m_printData);
    wxPrinter wxp(&data);
    if (wxp.Print(Parent(), &printout, true)) m_printData = wxp.GetPrintDialogData().GetPrintData();
    job.m_bPrintScreen = printer->m_bPrintScreen;
  }

  void Preview(COrvaneView& view) override {
    auto forPreview = std::make_shared<ViewPrinter>(view);
    auto forPrint = std::make_shared<ViewPrinter>(view);
    wxPrintDialogData data(m_printData);
    auto* preview = new wxPrintPreview(new ViewPrintout(forPreview, false), new ViewPrintout(forPrint, false), &data);
    if (!preview->IsOk()) {
      delete preview;
      return;
    }
    auto* frame = new wxPreviewFrame(preview, Parent(), "Print Preview", wxPoint(60, 60), wxSize(900, 760));
    frame->Initialize();
    frame->Show();
  }

 private:
  wxWindow* Parent() const { return m_parent ? m_parent : wxTheApp->GetTopWindow(); }

  wxWindow* m_parent;
  wxPrintData m_printData;
};

}  // namespace

void InstallWxPrintFramework(wxWindow* parent) {
  static std::unique_ptr<WxPrintFramework> framework;
  framework = std::make_unique<WxPrintFramework>(parent);
  SetPrintFramework(framework.get());
}

}  // namespace vorplex
