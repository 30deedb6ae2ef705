// camdrive render: a picture of a database or of Gerber files, drawn by the
// view's painters, written as a 24-bit BMP file.
//
//   --dpi N      the bitmap export's mapping over the union of the visible
//                objects' rectangles: one inch is N pixels
//   --size WxH   that union fitted into W x H pixels as Zoom All fits it
//   --mono       black on white (colour scheme 0)
//   --screen     (with --size) the paint of a headless view of that size
//                after Zoom All, as the window shows it
//   --kind K     auto (drill files told by content, as the import does),
//                gerber or drill; --nc-format, --nc-units, --nc-zero and
//                --tool-size give the drill files' number format
//
// The window drawn (inches in the files' coordinates, lower-left corner
// and size) and the time of
// each step are printed, so that a peer can render the same window.
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "camdrive/camdrive.h"
#include "camdrive/camdrive_nc.h"
#include "document/orvanedoc.h"
#include "platform/draw/cairodc.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/ui/uihost.h"
#include "view/bitmapfile.h"
#include "view/orvaneview.h"
#include "view/viewwindow.h"

namespace camdrive {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

int RunRender(const std::vector<std::string>& args) {
  using namespace vorplex;
  std::string out;
  int dpi = 0, width = 0, height = 0;
  bool mono = false, screen = false;
  std::string kind = "auto";
  NcImportOptions ncOptions;
  std::vector<std::string> inputs;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--dpi" && i + 1 < args.size()) {
      dpi = std::atoi(args[++i].c_str());
      if (dpi < 1) return UsageError("render: --dpi takes a number above 0");
    } else if (a == "--size" && i + 1 < args.size()) {
      if (std::sscanf(args[++i].c_str(), "%dx%d", &width, &height) != 2 || width < 1 || height < 1)
        return UsageError("render: --size WxH");
    } else if (a == "--out" && i + 1 < args.size()) {
      out = args[++i];
    } else if (a == "--mono") {
      mono = true;
    } else if (a == "--screen") {
      screen = true;
    } else if (a == "--kind" && i + 1 < args.size()) {
      kind = args[++i];
      if (kind != "auto" && kind != "gerber" && kind != "drill") return UsageError("render: --kind auto|gerber|drill");
    } else if ((a == "--nc-format" || a == "--nc-units" || a == "--nc-zero" || a == "--tool-size") &&
               i + 1 < args.size()) {
      std::string error;
      if (!ParseNcOption(a, args[++i], ncOptions, error)) return UsageError(error);
    } else if (!a.empty() && a[0] == '-') {
      return UsageError("render: unknown option " + a);
    } else {
      inputs.push_back(a);
    }
  }
  if ((dpi > 0) == (width > 0)) return UsageError("render: --dpi N or --size WxH");
  if (screen && width == 0) return UsageError("render: --screen needs --size");
  if (out.empty()) return UsageError("render: --out FILE.bmp");
  if (inputs.empty()) return UsageError("render: no input");

  ui::HeadlessHost host;
  ui::SetHost(&host);
  struct Unset {
    ~Unset() { ui::SetHost(nullptr); }
  } unset;
  const auto t0 = Clock::now();
  COrvaneDoc doc;
  std::vector<std::string> gerberFiles, drillFiles;
  for (const std::string& f : inputs) {
    const bool drill = kind == "drill" || (kind == "auto" && !EqualsNoCase(PathExtension(f), "cam") &&
                                           FileExists(f) && DetectImportKind(f) == kKindDrill);
    (drill ? drillFiles : gerberFiles).push_back(f);
  }
  if (drillFiles.empty()) {
    if (!LoadInputs(doc, inputs)) return Failure("render: cannot read " + inputs[0]);
  } else {
    for (const std::string& f : drillFiles)
      if (!FileExists(f)) return Failure("render: cannot read " + f);
    ImportGerberFiles(doc, gerberFiles, -1);
    std::string ncLog;
    ImportNcFiles(doc, drillFiles, false, ncOptions, ncLog);
  }
  doc.RecalcExtents();
  const auto t1 = Clock::now();

  // The union of the visible layers' objects; the painters pass over the
  // hidden layers themselves, so the whole list is handed to them.
  CRect u;
  int shown = 0;
  for (COrvaneBeam* p : doc.m_listBeams) {
    const int l = p->m_nLayer;
    if (l < 1 || l > kMaxLayer || doc.m_astrLayerName[static_cast<size_t>(l)].empty() ||
        doc.m_anLayerHidden[static_cast<size_t>(l)] != 0)
      continue;
    CRect r = p->m_rect;
    r.NormalizeRect();
    u = ++shown == 1 ? r : UnionRect(u, r);
  }
  if (shown == 0) return Failure("render: nothing to draw");

  CBitmap bmp;
  std::string error;
  double pxPerMil = 0.0;
  CPoint topLeft;  // world point at pixel (0, 0)
  if (screen) {
    HeadlessViewWindow window(CSize(width, height));
    COrvaneView view(&doc, &window);
    if (doc.m_bZoomAllPending != 1) view.ZoomAll();
    view.Invalidate();
    view.PaintStale();
    const CBitmap& back = view.GetBackBuffer();
    if (!bmp.Create(back.Width(), back.Height())) return Failure("render: no bitmap");
    for (int y = 0; y < back.Height(); ++y)
      for (int x = 0; x < back.Width(); ++x) bmp.Row(y)[x] = back.Row(y)[x];
    pxPerMil = static_cast<double>(view.m_nScaleDen) / view.m_nScaleNum;
    topLeft = view.m_ptOrigin;
  } else if (dpi > 0) {
    const CRect r = ExportBitmapRect(u, dpi);
    if (!CheckExportBitmapSize(r.Width(), r.Height(), &error)) return Failure("render: " + error);
    if (!bmp.Create(r.Width(), r.Height(), RGB(255, 255, 255))) return Failure("render: no bitmap");
    CCairoDC dc(&bmp);
    ApplyExportMapping(&dc, u, dpi);
    COrvaneView view(&doc, nullptr);
    view.DrawObjectsToDC(&dc, doc.m_listBeams, mono ? 0 : 1);
    pxPerMil = dpi / 1000.0;
    topLeft = CPoint(u.left, u.bottom);
  } else {
    if (!CheckExportBitmapSize(width, height, &error)) return Failure("render: " + error);
    if (!bmp.Create(width, height, RGB(255, 255, 255))) return Failure("render: no bitmap");
    // Fitted as Zoom All fits the extents.
    HeadlessViewWindow window(CSize(width, height));
    COrvaneView view(&doc, &window);
    view.FitWorldRect(u, true);
    CCairoDC dc(&bmp);
    view.ApplyScreenMapping(&dc);
    view.DrawObjectsToDC(&dc, doc.m_listBeams, mono ? 0 : 1);
    pxPerMil = static_cast<double>(view.m_nScaleDen) / view.m_nScaleNum;
    topLeft = view.m_ptOrigin;
  }
  const auto t2 = Clock::now();
  if (!WriteExportBitmap(out, bmp, &error)) return Failure("render: cannot write " + out + ": " + error);
  const auto t3 = Clock::now();
  const double wIn = bmp.Width() / pxPerMil / 1000.0, hIn = bmp.Height() / pxPerMil / 1000.0;
  std::printf("bitmap %d x %d\n", bmp.Width(), bmp.Height());
  // In the files' coordinates: the document keeps objects relative to its
  // origin.
  const double left = (topLeft.x + doc.m_dOriginX) / 1000.0, top = (topLeft.y + doc.m_dOriginY) / 1000.0;
  std::printf("window %.6f %.6f %.6f %.6f\n", left, top - hIn, wIn, hIn);
  std::printf("objects %d\n", shown);
  std::fprintf(stderr, "import %.3f s, paint %.3f s, write %.3f s\n", Seconds(t0, t1), Seconds(t1, t2),
               Seconds(t2, t3));
  // The picture is written: a board of a million objects is not taken
  // apart object by object, the process ends here.
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(0);
}

CommandRegistrar renderCommand({"render",
                                "IN... (--dpi N | --size WxH) [--mono] [--screen] [--kind auto|gerber|drill] "
                                "[--nc-format L.T] [--nc-units inch|mm] [--nc-zero lead|trail|none] [--tool-size D] "
                                "--out FILE.bmp",
                                "draw a database, Gerber files or Excellon drill files into a BMP file", RunRender});

}  // namespace
}  // namespace camdrive
