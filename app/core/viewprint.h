// Printing a view, free of the toolkit: the four steps of a print job
// (prepare, begin, each page, end) over a print-info record and a printing
// device context, with the page mapping every page shares, the pages per
// layer and the page header.  A toolkit's print support (or camdrive's PDF
// writer) drives them through RunPrintJob.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/constants.h"
#include "platform/draw/dc.h"
#include "platform/types.h"

typedef struct _cairo cairo_t;

namespace vorplex {

class CBitmap;
class COrvaneDoc;
class COrvaneView;

// What the print loop knows of the job.
struct PrintInfo {
  int nMinPage = 1;
  int nMaxPage = 1;
  int nCurPage = 1;
  bool bPreview = false;
  CRect rectDraw;  // the printable area of the page, device units
  // The print dialog of the toolkit (step 7 of the preparation): false
  // ends the job.  Null: no dialog, the job goes on.
  std::function<bool(PrintInfo&)> printDialog;
};

// The print settings of one job (section "PrintSettings").
struct PrintSettings {
  int color = 0;   // 0 black and white, 1 colour
  int what = 0;    // 0 the window as shown, 1 the extents of the visible layers
  int scale = 0;   // 0 fit to page, 1 the user scale
  std::string scaleFactor = "1.0";
  int center = 0;  // centre on the page (fit to page only)
  int page = 0;    // a page per layer
  int number = 0;  // layers per page: 0 one, 1 two stacked, 2 four in quadrants
  int header = 1;
  int preview = 0;  // 1 while a print preview is open

  void Load();
  void Save() const;
};

// The print options dialog: the settings shown and taken back after OK.
// Null puts the program's own (CBrellisPrint) back.
using PrintOptionsDialog = std::function<bool(PrintSettings& settings)>;
void SetPrintOptionsDialog(PrintOptionsDialog dialog);

class ViewPrinter {
 public:
  explicit ViewPrinter(COrvaneView& view) : m_view(view) {}

  // Print Screen: the window as shown, in colour, fitted, no header.
  int m_bPrintScreen = 0;

  // False when nothing is printed ("Nothing to Print!", or Cancel in a
  // dialog).
  bool OnPreparePrinting(PrintInfo& info);
  void OnBeginPrinting(CDC* pDC, PrintInfo& info);
  void OnPrint(CDC* pDC, PrintInfo& info);
  void OnEndPrinting(CDC* pDC, PrintInfo& info);

  // The page each layer 1 to 50 prints on (0: not printed).
  const std::array<int, kMaxLayer + 1>& LayerPages() const { return m_anLayerPage; }
  // The header text of the last page printed ("" without header).
  const std::string& LastHeader() const { return m_strHeader; }

  // What draws a page: the view's OnDraw by default; a test may watch.
  std::function<void(CDC*)> draw;

 private:
  void DrawPage(CDC* pDC);
  void DrawLayerAlone(CDC* pDC, int layer);
  // The layer whose page number is `number`, or 0.
  int LayerNumbered(int number) const;

  COrvaneView& m_view;
  std::array<int, kMaxLayer + 1> m_anLayerPage{};
  // Page 1's mapping, which every later page of the job reuses.
  CPoint m_ptSavedWindowOrg, m_ptSavedViewportOrg;
  int m_nSavedWindowExt = 1500, m_nSavedViewportExt = 1;
  int m_nPageWidth = 0, m_nPageHeight = 0;
  std::string m_strHeader;
};

// What the toolkit's print support does for the print commands: the
// print dialog and the pages on the printer, and the preview window.
class PrintFramework {
 public:
  virtual ~PrintFramework() = default;
  // The job of `printer` (whose preparation has not run yet) on the printer.
  virtual void Print(ViewPrinter& printer) = 0;
  // The print preview of the view's pages, and printing from it.
  virtual void Preview(COrvaneView& view) = 0;
};
// The program installs its own at start-up; null: the print commands are
// disabled.
void SetPrintFramework(PrintFramework* framework);

inline constexpr int kFilePrintCommand = 57607;         // File > Print... (Ctrl+P)
inline constexpr int kFilePrintPreviewCommand = 57609;  // File > Print Preview
inline constexpr int kFilePrintScreenCommand = 33015;   // File > Print Screen (Print key)
// The three on the view's command table.
void RegisterViewPrintCommands(COrvaneView& view);

// One whole job: prepare, begin, each page from the first to the last
// (`beginPage` gives the page's device context, null to stop; `endPage`
// closes it), end.  False when the job did not print.
bool RunPrintJob(ViewPrinter& printer, PrintInfo& info, const std::function<CDC*(int page)>& beginPage,
                 const std::function<void(int page)>& endPage);

// The printing device context of one page, `dpi` printer dots to the inch:
// on a Cairo context whose user units are those dots and whose device area
// is (0, 0, width, height) (a PDF surface, the toolkit's print job) the
// objects become paths and the header text; on a white picture of the page
// (where the toolkit gives no Cairo context) they become its pixels.
std::unique_ptr<CDC> CreatePrintDC(cairo_t* cr, int width, int height, int dpi);
std::unique_ptr<CDC> CreatePrintDC(CBitmap* page, int dpi);

}  // namespace vorplex
