// camdrive export-drill and nc-report: read a database or Excellon files
// (as `camdrive import --kind drill` reads them), then write one layer as
// an Excellon drill file through the program's drill writer (the advanced
// export's header, or the basic export with its tool binding), or the
// document's Drill.RPT / Rout.RPT report.
#include <cstdio>
#include <string>
#include <vector>

#include "camdrive/camdrive.h"
#include "camdrive/camdrive_nc.h"
#include "camdrive/toolrun.h"
#include "document/orvanedoc.h"
#include "nc/drillexport.h"
#include "nc/drillwrite.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/ui/uihost.h"

namespace camdrive {

namespace {

// Turns one layer, or the whole document's report, into a file while a headless host collects what
// the program would have shown. The export checks its options before it loads, then sets the
// number format, builds the header and calls the writer, whose per-tool counts are read back
// afterwards. The report command handles its own arguments and host, and tells failure by the
// messages left behind. Both are tied to their command names by the registrars at the end.
int RunExportDrill(ToolSession& s) {
  using namespace vorplex;
  // Zero stands for "not given": the parse below accepts 1 and up, so a zero later means the
  // option was missing.
  int layer = 0;
  NcImportOptions format;  // 2.3, inch; the export's zero default is trailing zeros kept (",LZ")
  if (s.Has("--layer")) {
    char end = 0;
    // The extra %c catches trailing text: "12" converts one item and passes, "12x" converts two
    // and is refused.
    if (StrScan(s.Value("--layer").c_str(), "%d%c", &layer, &end) != 1 || layer < 1 || layer > kMaxLayer)
      return s.UsageError("--layer 1-50");
  }
  for (const char* option : {"--nc-format", "--nc-units", "--nc-zero"}) {
    std::string error;
    // The first eight characters, the length of "import: ", are cut from the parser's message;
    // substr throws if the message is shorter.
    if (s.Has(option) && !ParseNcOption(option, s.Value(option), format, error))
      return s.UsageError(error.substr(std::string("import: ").size()));
  }
  const bool basic = s.Has("--basic"), step = s.Has("--step"), report = !s.Has("--no-report");
  const std::string& out = s.Out();
  if (s.Inputs().empty()) return s.UsageError("no input");
  if (out.empty()) return s.UsageError("--out FILE");
  if (layer == 0) return s.UsageError("--layer N");
  if (const int rc = s.Load()) return rc;

  COrvaneDoc& doc = s.Doc();
  if (doc.m_astrLayerName[static_cast<size_t>(layer)].empty())
    return s.Failure(StrFormat("layer %d has no name", layer));
  doc.RecalcExtents();  // the automatic order sorts within the extents
  // Drops whatever loading showed, so the messages printed after the write belong to the export.
  s.Host().shown.clear();
  SetDrillExportFormat(doc, format.lead, format.trail, format.units, format.zero);
  std::string header;
  if (basic) {
    // Binding changes the document the header is then built from, so it has to come first.
    BindLayerFlashTools(doc, layer);
    header = doc.BuildDrillHeader();
  } else {
    header = DrillHeaderText(doc, format.lead, format.trail, format.units, format.zero);
  }
  // With --basic the other two switches have no effect: step codes are off and the report is on.
  const bool written = doc.WriteDrillFile(layer, basic ? false : step, basic ? true : report, header, out, basic);
  s.PrintMessages();
  if (!written) return s.Failure(out + " was not written");
  const DrillWriteResult& r = LastDrillWrite();
  for (int t = 0; t < kDrillToolCount; ++t)
    if (r.counts[t] > 0) std::printf("T%02d %ld\n", t, r.counts[t]);
  std::printf("written %s\n", out.c_str());
  return 0;
}

int RunNcReport(const std::vector<std::string>& args) {
  using namespace vorplex;
  if (args.size() < 3 || (args[0] != "drill" && args[0] != "rout"))
    return UsageError("nc-report drill|rout IN... OUT");
  const bool rout = args[0] == "rout";
  // For "drill a b r.rpt" the inputs are a and b; the count check above guarantees at least one,
  // so inputs[0] exists.
  const std::vector<std::string> inputs(args.begin() + 1, args.end() - 1);
  const std::string out = args.back();
  for (const std::string& f : inputs)
    if (!FileExists(f)) return Failure("nc-report: cannot read " + f);
  ui::HeadlessHost host;
  ui::SetHost(&host);
  COrvaneDoc& doc = DocumentUntilExit();
  int rc = 0;
  if (!LoadInputs(doc, inputs, rout ? kInputRout : kInputDrill)) {
    rc = Failure("nc-report: cannot read " + inputs[0]);
  } else {
    host.shown.clear();
    if (rout) doc.WriteRoutMillReport(out);
    else doc.WriteDrillReport(out);
    PrintMessages(host);
    // The report calls give no result here, so any message since the clear counts as a failed
    // write.
    if (!host.Messages().empty()) rc = Failure("nc-report: " + out + " was not written");
  }
  // The host is a local object, so it is unhooked before it goes out of scope.
  ui::SetHost(nullptr);
  return rc;
}

ToolRegistrar exportDrillTool(
    {"export-drill",
     "IN... --layer N --out FILE [--basic] [--nc-format L.T] [--nc-units inch|mm] [--nc-zero lead|trail|none] "
     "[--step] [--no-report]",
     "write one layer of a database (or of Excellon files read as import --kind drill does) as an Excellon drill "
     "file",
     RunExportDrill,
     {{"--layer", true, "N: the layer written"},
      {"--basic", false, "the basic export: the layer's flashes bound to free tools"},
      {"--nc-format", true, "L.T: the digits before and after the point"},
      {"--nc-units", true, "inch|mm"},
      {"--nc-zero", true, "lead|trail|none: the zeros left out"},
      {"--step", false, "the step-and-repeat codes"},
      {"--no-report", false, "no report beside the file"}},
     kInputDrill});

CommandRegistrar ncReportCommand({"nc-report", "drill|rout IN... OUT",
                                  "write the document's drill (Drill.RPT) or rout/mill (Rout.RPT) report",
                                  RunNcReport});

}  // namespace
}  // namespace camdrive
