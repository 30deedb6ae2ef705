// libFuzzer target: each input is written to a file whose name ends in
// ".dxf" and imported into a fresh document with the import dialog's first
// selection, every question answered by its default.  With an odd length
// the first layer's row turns on every conversion and the first block is
// bound to an aperture, so that those roads are fuzzed as well.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cadexchange/dxfimport.h"
#include "document/orvanedoc.h"
#include "platform/ui/uihost.h"

namespace {

const std::string& InputPath() {
  static const std::string* const path = [] {
    const char* dir = std::getenv("TOLVEX_FUZZ_DIR");
    auto* p = new std::string(std::string(dir && *dir ? dir : "/tmp") + "/dxfimport_fuzz_" +
                              std::to_string(getpid()) + ".dxf");
    std::atexit([] {
      std::remove(InputPath().c_str());
      std::remove((InputPath() + ".ERR").c_str());
    });
    return p;
  }();
  return *path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = InputPath();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  vorplex::ui::HeadlessHost host;
  vorplex::ui::SetHost(&host);
  {
    vorplex::COrvaneDoc doc;
    doc.OnNewDocument();
    vorplex::DxfImporter importer(doc);
    importer.m_strReportPath = path + ".ERR";
    if (importer.OpenDrawing(path)) {
      vorplex::DxfImportSelection sel = importer.BuildFirstSelection();
      if ((size & 1) && !sel.m_astrLayerRows.empty()) sel.m_astrLayerRows[0] = "1,1,1,1,1";
      if ((size & 1) && !sel.m_astrBlockNames.empty()) sel.m_astrApertureBlocks = {sel.m_astrBlockNames[0] + " - 5"};
      importer.RunDxfImport(sel);
    }
  }
  vorplex::ui::SetHost(nullptr);
  return 0;
}
