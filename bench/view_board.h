// A benchmark document in a headless view (shown whole at 2000 x 1500
// pixels by ShowView), with the wall-clock milliseconds the edits are
// timed in.
#pragma once

#include <chrono>
#include <memory>

#include "document/orvanedoc.h"
#include "platform/ui/uihost.h"
#include "view/orvaneview.h"
#include "view/viewwindow.h"

namespace vorplex::benchboard {

struct ViewBoard {
  // Opens a view of `size` pixels on the document as it stands.
  void OpenView(CSize size) {
    window = std::make_unique<HeadlessViewWindow>(size);
    view = std::make_unique<COrvaneView>(&doc, window.get());
  }
  // Opens the view on the document as it stands, zoomed to all of it, and
  // paints it once; the view's paints are never cut short by input.
  void ShowView() {
    OpenView(CSize(2000, 1500));
    view->SetPollClock(nullptr, 1000000000LL);
    view->ZoomAll();
    view->PaintStale();
  }
  ui::HeadlessHost host;
  COrvaneDoc doc;
  std::unique_ptr<HeadlessViewWindow> window;
  std::unique_ptr<COrvaneView> view;
};

inline double Ms(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace vorplex::benchboard
