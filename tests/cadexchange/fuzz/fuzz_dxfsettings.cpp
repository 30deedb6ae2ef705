// libFuzzer target: the readers of outside text of the drawing import's
// dialogs.  An input whose first byte is even is a settings file (*.vds)
// read into a fresh import dialog and document, then written again; an odd
// one is a DXF text handed to the repair, whose copy is examined again (a
// broken text, whose group lines have lost their pairing, need not
// examine as complete afterwards: only the reading is checked).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cadexchange/dxfimport.h"
#include "cadexchange/dxfimportdlg.h"
#include "cadexchange/dxfrepair.h"
#include "cadexchange/dxfsettings.h"
#include "document/orvanedoc.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"

namespace {

// The profile the reader writes, kept off the disk where possible.
void UseScratchProfile() {
  static const bool once = [] {
    const std::string dir = vorplex::FolderExists("/dev/shm") ? "/dev/shm" : "/tmp";
    static const std::string path = dir + "/dxfsettings_fuzz_" + std::to_string(getpid()) + ".ini";
    vorplex::SetAppProfilePath(path);
    std::atexit([] { std::remove(path.c_str()); });
    return true;
  }();
  (void)once;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  UseScratchProfile();
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  vorplex::ui::HeadlessHost host;
  vorplex::ui::SetHost(&host);
  if ((data[0] & 1) == 0) {
    vorplex::COrvaneDoc doc;
    doc.OnNewDocument();
    vorplex::DxfImporter importer(doc);
    vorplex::COpenDXF dlg(importer);
    vorplex::ReadDxfSettings(text, dlg, doc);
    const std::string again = vorplex::FormatDxfSettings(dlg, doc);
    vorplex::ReadDxfSettings(again, dlg, doc);
  } else {
    std::string repaired;
    if (vorplex::RepairDxfText(text, &repaired)) {
      const vorplex::DxfRepairNeeds again = vorplex::ExamineDxfText(repaired);
      if (again.m_bSections != true) std::abort();  // the copy holds at least what the text held
    }
  }
  vorplex::ui::SetHost(nullptr);
  return 0;
}
