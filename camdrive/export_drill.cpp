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
#include "document/orvanedoc.h"
#include "nc/drillexport.h"
#include "nc/drillwrite.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/ui/uihost.h"

namespace camdrive {

bool LoadNcInputs(vorplex::COrvaneDoc& doc, const std::vector<std::string>& inputs, bool rout) {
  using namespace vorplex;
  if (inputs.size() == 1 && EqualsNoCase(PathExtension(inputs[0]), "cam")) return doc.OnOpenDocument(inputs[0]);
  doc.OnNewDocument();
  std::string log;
  return ImportNcFiles(doc, inputs, rout, NcImportOptions(), log) == static_cast<int>(inputs.size());
}

void PrintMessages(const vorplex::ui::HeadlessHost& host) {
  for (const std::string& m : host.Messages()) std::fprintf(stderr, "camdrive: message: %s\n", m.c_str());
}

namespace {

int RunExportDrill(const std::vector<std::string>& args) {
  using namespace vorplex;
  std::string out, value;
  int layer = 0;
  bool basic = false, step = false, report = true;
  NcImportOptions format;  // 2.3, inch; the export's zero default is trailing zeros kept (",LZ")
  std::vector<std::string> inputs;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--out" && i + 1 < args.size()) {
      out = args[++i];
    } else if (a == "--layer" && i + 1 < args.size()) {
      char end = 0;
      if (StrScan(args[++i].c_str(), "%d%c", &layer, &end) != 1 || layer < 1 || layer > kMaxLayer)
        return UsageError("export-drill: --layer 1-50");
    } else if ((a == "--nc-format" || a == "--nc-units" || a == "--nc-zero") && i + 1 < args.size()) {
      std::string error;
      if (!ParseNcOption(a, args[++i], format, error)) return UsageError("export-drill" + error.substr(6));
    } else if (a == "--basic") {
      basic = true;
    } else if (a == "--step") {
      step = true;
    } else if (a == "--no-report") {
      report = false;
    } else if (!a.empty() && a[0] == '-') {
      return UsageError("export-drill: unknown option " + a);
    } else {
      inputs.push_back(a);
    }
  }
  if (inputs.empty()) return UsageError("export-drill: no input");
  if (out.empty()) return UsageError("export-drill: --out FILE");
  if (layer == 0) return UsageError("export-drill: --layer N");
  for (const std::string& f : inputs)
    if (!FileExists(f)) return Failure("export-drill: cannot read " + f);

  ui::HeadlessHost host;
  ui::SetHost(&host);
  COrvaneDoc& doc = DocumentUntilExit();
  int rc = 0;
  if (!LoadNcInputs(doc, inputs, false)) rc = Failure("export-drill: cannot read " + inputs[0]);
  if (rc == 0 && doc.m_astrLayerName[static_cast<size_t>(layer)].empty())
    rc = Failure(StrFormat("export-drill: layer %d has no name", layer));
  if (rc == 0) {
    doc.RecalcExtents();  // the automatic order sorts within the extents
    host.shown.clear();
    SetDrillExportFormat(doc, format.lead, format.trail, format.units, format.zero);
    std::string header;
    if (basic) {
      BindLayerFlashTools(doc, layer);
      header = doc.BuildDrillHeader();
    } else {
      header = DrillHeaderText(doc, format.lead, format.trail, format.units, format.zero);
    }
    const bool written = doc.WriteDrillFile(layer, basic ? false : step, basic ? true : report, header, out, basic);
    PrintMessages(host);
    if (!written) {
      rc = Failure("export-drill: " + out + " was not written");
    } else {
      const DrillWriteResult& r = LastDrillWrite();
      for (int t = 0; t < kDrillToolCount; ++t)
        if (r.counts[t] > 0) std::printf("T%02d %ld\n", t, r.counts[t]);
      std::printf("written %s\n", out.c_str());
    }
  }
  ui::SetHost(nullptr);
  return rc;
}

int RunNcReport(const std::vector<std::string>& args) {
  using namespace vorplex;
  if (args.size() < 3 || (args[0] != "drill" && args[0] != "rout"))
    return UsageError("nc-report drill|rout IN... OUT");
  const bool rout = args[0] == "rout";
  const std::vector<std::string> inputs(args.begin() + 1, args.end() - 1);
  const std::string out = args.back();
  for (const std::string& f : inputs)
    if (!FileExists(f)) return Failure("nc-report: cannot read " + f);
  ui::HeadlessHost host;
  ui::SetHost(&host);
  COrvaneDoc& doc = DocumentUntilExit();
  int rc = 0;
  if (!LoadNcInputs(doc, inputs, rout)) {
    rc = Failure("nc-report: cannot read " + inputs[0]);
  } else {
    host.shown.clear();
    if (rout) doc.WriteRoutMillReport(out);
    else doc.WriteDrillReport(out);
    PrintMessages(host);
    if (!host.Messages().empty()) rc = Failure("nc-report: " + out + " was not written");
  }
  ui::SetHost(nullptr);
  return rc;
}

CommandRegistrar exportDrillCommand(
    {"export-drill",
     "IN... --layer N --out FILE [--basic] [--nc-format L.T] [--nc-units inch|mm] [--nc-zero lead|trail|none] "
     "[--step] [--no-report]",
     "write one layer of a database (or of Excellon files read as import --kind drill does) as an Excellon drill "
     "file",
     RunExportDrill});

CommandRegistrar ncReportCommand({"nc-report", "drill|rout IN... OUT",
                                  "write the document's drill (Drill.RPT) or rout/mill (Rout.RPT) report",
                                  RunNcReport});

}  // namespace
}  // namespace camdrive
