// camdrive export-rout: read a database or Excellon rout files (as
// `camdrive import --kind rout` reads them), then write one layer, or all
// of them, as an Excellon rout/mill file through the program's rout writer
// with the export dialog's header.
#include <cstdio>
#include <string>
#include <vector>

#include "camdrive/camdrive.h"
#include "camdrive/camdrive_nc.h"
#include "document/orvanedoc.h"
#include "nc/drillexport.h"
#include "nc/millwrite.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/ui/uihost.h"

namespace camdrive {
namespace {

int RunExportRout(const std::vector<std::string>& args) {
  using namespace vorplex;
  std::string out;
  int layer = -1;
  bool step = false;
  NcImportOptions format;  // 2.3, inch, trailing zeros kept (",LZ"): the dialog's defaults
  std::vector<std::string> inputs;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--out" && i + 1 < args.size()) {
      out = args[++i];
    } else if (a == "--layer" && i + 1 < args.size()) {
      char end = 0;
      if (StrScan(args[++i].c_str(), "%d%c", &layer, &end) != 1 || layer < 0 || layer > kMaxLayer)
        return UsageError("export-rout: --layer 0-50");
    } else if ((a == "--nc-format" || a == "--nc-units" || a == "--nc-zero") && i + 1 < args.size()) {
      std::string error;
      if (!ParseNcOption(a, args[++i], format, error)) return UsageError("export-rout" + error.substr(6));
    } else if (a == "--step") {
      step = true;
    } else if (!a.empty() && a[0] == '-') {
      return UsageError("export-rout: unknown option " + a);
    } else {
      inputs.push_back(a);
    }
  }
  if (inputs.empty()) return UsageError("export-rout: no input");
  if (out.empty()) return UsageError("export-rout: --out FILE");
  if (layer < 0) return UsageError("export-rout: --layer N (0: all layers)");
  for (const std::string& f : inputs)
    if (!FileExists(f)) return Failure("export-rout: cannot read " + f);

  ui::HeadlessHost host;
  ui::SetHost(&host);
  COrvaneDoc& doc = DocumentUntilExit();
  int rc = 0;
  if (!LoadNcInputs(doc, inputs, true)) rc = Failure("export-rout: cannot read " + inputs[0]);
  if (rc == 0 && layer > 0 && doc.m_astrLayerName[static_cast<size_t>(layer)].empty())
    rc = Failure(StrFormat("export-rout: layer %d has no name", layer));
  if (rc == 0) {
    doc.RecalcExtents();  // the automatic order sorts within the extents
    host.shown.clear();
    SetDrillExportFormat(doc, format.lead, format.trail, format.units, format.zero);
    const std::string header = RoutHeaderText(doc, format.lead, format.trail, format.units, format.zero);
    const bool written = WriteMillFile(doc, layer, step, header, out);
    PrintMessages(host);
    if (!written) {
      rc = Failure("export-rout: " + out + " was not written");
    } else {
      const MillWriteResult& r = LastMillWrite();
      for (int t = 0; t < kDrillToolCount; ++t)
        if (r.counts[t] > 0) std::printf("T%02d %ld\n", t, r.counts[t]);
      std::printf("written %s\n", out.c_str());
    }
  }
  ui::SetHost(nullptr);
  return rc;
}

CommandRegistrar exportRoutCommand(
    {"export-rout",
     "IN... --layer N|0 --out FILE [--nc-format L.T] [--nc-units inch|mm] [--nc-zero lead|trail|none] [--step]",
     "write one layer (0: all) of a database (or of Excellon files read as import --kind rout does) as an Excellon "
     "rout/mill file",
     RunExportRout});

}  // namespace
}  // namespace camdrive
