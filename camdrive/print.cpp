// camdrive print: the view's print job on Letter pages of a PDF file, with
// the profile's "PrintSettings" (no options dialog), as a window of
// 1000 x 700 pixels after Zoom All shows the input.
//
//   --dpi N   printer dots per inch (default 300)
//
// The pages go to a temporary file beside FILE.pdf, which replaces it only
// once the whole document is written.
#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/core/viewprint.h"
#include "camdrive/camdrive.h"
#include "document/orvanedoc.h"
#include "platform/paths.h"
#include "platform/ui/uihost.h"
#include "view/orvaneview.h"
#include "view/viewwindow.h"

namespace camdrive {
namespace {

int RunPrint(const std::vector<std::string>& args) {
  using namespace vorplex;
  std::string out;
  int dpi = 300;
  std::vector<std::string> inputs;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--out" && i + 1 < args.size()) {
      out = args[++i];
    } else if (args[i] == "--dpi" && i + 1 < args.size()) {
      dpi = std::atoi(args[++i].c_str());
      if (dpi < 10 || dpi > 2400) return UsageError("print: --dpi takes 10 to 2400");
    } else if (!args[i].empty() && args[i][0] == '-') {
      return UsageError("print: unknown option " + args[i]);
    } else {
      inputs.push_back(args[i]);
    }
  }
  if (out.empty()) return UsageError("print: --out FILE.pdf");
  if (inputs.empty()) return UsageError("print: no input");

  ui::HeadlessHost host;
  ui::SetHost(&host);
  COrvaneDoc& doc = DocumentUntilExit();
  if (!LoadInputs(doc, inputs)) return Failure("print: cannot read " + inputs[0]);
  HeadlessViewWindow window(CSize(1000, 700));
  COrvaneView view(&doc, &window);
  view.Invalidate();
  view.PaintStale();  // the first paint fits the input into the window
  SetPrintOptionsDialog([](PrintSettings&) { return true; });

  const std::string temp = out + ".part";
  const int width = dpi * 17 / 2, height = dpi * 11;  // Letter, 8.5 x 11 inches
  cairo_surface_t* surface = cairo_pdf_surface_create(temp.c_str(), 612.0, 792.0);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, 72.0 / dpi, 72.0 / dpi);
  ViewPrinter printer(view);
  PrintInfo info;
  info.rectDraw = CRect(0, 0, width, height);
  std::unique_ptr<CDC> page;
  int pages = 0;
  const bool printed = RunPrintJob(
      printer, info,
      [&](int) {
        page = CreatePrintDC(cr, width, height, dpi);
        return page.get();
      },
      [&](int) {
        page.reset();
        cairo_show_page(cr);
        ++pages;
      });
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  for (const std::string& m : host.Messages()) std::fprintf(stderr, "camdrive: %s\n", m.c_str());
  ui::SetHost(nullptr);
  if (!printed || pages == 0) {
    std::remove(temp.c_str());
    return Failure("print: nothing printed");
  }
  if (status != CAIRO_STATUS_SUCCESS || std::rename(temp.c_str(), out.c_str()) != 0) {
    std::remove(temp.c_str());
    return Failure("print: cannot write " + out + (status != CAIRO_STATUS_SUCCESS
                                                       ? std::string(": ") + cairo_status_to_string(status)
                                                       : std::string()));
  }
  std::printf("pages %d\n", pages);
  std::fflush(stdout);
  std::_Exit(0);  // a large board is not taken apart object by object
}

CommandRegistrar printCommand({"print", "IN... --out FILE.pdf [--dpi N]",
                               "print a database or Gerber files on Letter pages of a PDF file with the profile's "
                               "print settings",
                               RunPrint});

}  // namespace
}  // namespace camdrive
