// libFuzzer target: the Excellon reader over arbitrary bytes, read into one
// layer of a document whose number format the first byte chooses (decimal
// digits, zero rule, units), with step and repeat, arcs and drill text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "document/orvanedoc.h"
#include "nc/excellon.h"
#include "platform/ui/uihost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static vorplex::ui::HeadlessHost host;
  static vorplex::COrvaneDoc* doc = [] {
    vorplex::ui::SetHost(&host);
    auto* d = new vorplex::COrvaneDoc;
    d->OnNewDocument();
    return d;
  }();
  host.shown.clear();
  doc->ClearObjects();
  for (int i = 0; i < vorplex::kDrillToolCount; ++i) doc->m_pDrillTools[i] = vorplex::DrillTool{};
  for (auto& shape : doc->m_astrApertureShape) shape.clear();
  const unsigned char option = size > 0 ? data[0] : 0;
  doc->m_nIntDigits = 2;
  doc->m_nZeroSuppression = (option >> 3) % 3;
  doc->m_nUnits = (option >> 5) & 1;
  doc->m_nCoordMode = (option >> 6) & 1;
  doc->SetNumberFormat(1 + option % 6);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  vorplex::ReadExcellonBytes(*doc, bytes, "fuzz.drl", 0.032, 1, 1);
  return 0;
}
