// libFuzzer target: the tool-table file (*.mts) read into the grid, stored
// into the document (apertures reshaped), and written again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "document/orvanedoc.h"
#include "nc/milltable.h"
#include "platform/ui/uihost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static vorplex::ui::HeadlessHost host;
  static vorplex::COrvaneDoc* doc = [] {
    vorplex::ui::SetHost(&host);
    auto* d = new vorplex::COrvaneDoc;
    d->OnNewDocument();
    d->SetAperture(490, "Square", 200, 200, "");
    d->AddFlashObject(0, 0, 500, 1);
    return d;
  }();
  host.shown.clear();
  for (int i = 0; i < vorplex::kDrillToolCount; ++i) doc->m_pDrillTools[i] = vorplex::DrillTool{};
  doc->m_nUnits = size > 0 ? data[0] & 1 : 0;
  vorplex::MillTableModel model(*doc);
  model.Fill();
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (model.ReadText(text) >= 0) model.Store();
  const std::string out = model.SaveText();
  return out.empty() ? 1 : 0;
}
