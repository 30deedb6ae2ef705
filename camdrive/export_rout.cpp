// camdrive export-rout: read a database or Excellon rout files (as
// `camdrive import --kind rout` reads them), then write one layer, or all
// of them, as an Excellon rout/mill file through the program's rout writer
// with the export dialog's header.
#include <cstdio>
#include <string>
#include <vector>

#include "camdrive/camdrive.h"
#include "camdrive/camdrive_nc.h"
#include "camdrive/toolrun.h"
#include "document/orvanedoc.h"
#include "nc/drillexport.h"
#include "nc/millwrite.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/ui/uihost.h"

namespace camdrive {
namespace {

int RunExportRout(ToolSession& s) {
  using namespace vorplex;
  int layer = -1;
  NcImportOptions format;  // 2.3, inch, trailing zeros kept (",LZ"): the dialog's defaults
  if (s.Has("--layer")) {
    char end = 0;
    if (StrScan(s.Value("--layer").c_str(), "%d%c", &layer, &end) != 1 || layer < 0 || layer > kMaxLayer)
      return s.UsageError("--layer 0-50");
  }
  for (const char* option : {"--nc-format", "--nc-units", "--nc-zero"}) {
    std::string error;
    if (s.Has(option) && !ParseNcOption(option, s.Value(option), format, error))
      return s.UsageError(error.substr(std::string("import: ").size()));
  }
  const bool step = s.Has("--step");
  const std::string& out = s.Out();
  if (s.Inputs().empty()) return s.UsageError("no input");
  if (out.empty()) return s.UsageError("--out FILE");
  if (layer < 0) return s.UsageError("--layer N (0: all layers)");
  if (const int rc = s.Load()) return rc;

  COrvaneDoc& doc = s.Doc();
  if (layer > 0 && doc.m_astrLayerName[static_cast<size_t>(layer)].empty())
    return s.Failure(StrFormat("layer %d has no name", layer));
  doc.RecalcExtents();  // the automatic order sorts within the extents
  s.Host().shown.clear();
  SetDrillExportFormat(doc, format.lead, format.trail, format.units, format.zero);
  const std::string header = RoutHeaderText(doc, format.lead, format.trail, format.units, format.zero);
  const bool written = WriteMillFile(doc, layer, step, header, out);
  s.PrintMessages();
  if (!written) return s.Failure(out + " was not written");
  const MillWriteResult& r = LastMillWrite();
  for (int t = 0; t < kDrillToolCount; ++t)
    if (r.counts[t] > 0) std::printf("T%02d %ld\n", t, r.counts[t]);
  std::printf("written %s\n", out.c_str());
  return 0;
}

ToolRegistrar exportRoutTool(
    {"export-rout",
     "IN... --layer N|0 --out FILE [--nc-format L.T] [--nc-units inch|mm] [--nc-zero lead|trail|none] [--step]",
     "write one layer (0: all) of a database (or of Excellon files read as import --kind rout does) as an Excellon "
     "rout/mill file",
     RunExportRout,
     {{"--layer", true, "N: the layer written, 0 for all"},
      {"--nc-format", true, "L.T: the digits before and after the point"},
      {"--nc-units", true, "inch|mm"},
      {"--nc-zero", true, "lead|trail|none: the zeros left out"},
      {"--step", false, "the step-and-repeat codes"}},
     kInputRout});

}  // namespace
}  // namespace camdrive
