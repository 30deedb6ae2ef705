// camdrive export-dxf: reads a database or Gerber files, then writes the
// chosen layers as one DXF file through the program's export run, with
// the dialog's defaults (every named layer, the profile's Trace and
// Explode).  Prints the file's entities per layer and kind, as counted
// from the written file.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "cadexchange/dxfexport.h"
#include "camdrive/camdrive.h"
#include "document/beam.h"
#include "document/orvanedoc.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/ui/uihost.h"

namespace camdrive {
namespace {

// The entities of the ENTITIES section per layer and type, from the file's
// group pairs (code line, value line).
std::map<std::string, std::map<std::string, long>> CountEntities(const std::string& bytes) {
  std::map<std::string, std::map<std::string, long>> counts;
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  bool inEntities = false;
  std::string type;
  for (size_t i = 0; i + 1 < lines.size(); i += 2) {
    const int code = vorplex::AsciiToInt(lines[i].c_str());
    const std::string& value = lines[i + 1];
    if (code == 2 && type == "SECTION") inEntities = value == "ENTITIES";
    if (code == 0) {
      type = value;
      if (value == "ENDSEC") inEntities = false;
    } else if (code == 8 && inEntities && !type.empty()) {
      ++counts[value][type];
      type.clear();  // one count per entity
    }
  }
  return counts;
}

bool ParseLayers(const std::string& text, std::array<int, vorplex::kMaxLayer + 1>& layers) {
  layers.fill(0);
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find(',', at);
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(at, end - at);
    const int n = vorplex::AsciiToInt(item.c_str());
    if (n < 1 || n > vorplex::kMaxLayer || vorplex::StrFormat("%d", n) != item) return false;
    layers[static_cast<size_t>(n)] = 1;
    at = end + 1;
  }
  return true;
}

int RunExportDxf(const std::vector<std::string>& args) {
  using namespace vorplex;
  std::string out, trace, explode, layers, filter;
  bool haveLayers = false;
  std::vector<std::string> inputs;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool value = i + 1 < args.size();
    if (a == "--out" && value) {
      out = args[++i];
    } else if (a == "--trace" && value) {
      trace = args[++i];
    } else if (a == "--explode" && value) {
      explode = args[++i];
    } else if (a == "--layers" && value) {
      layers = args[++i];
      haveLayers = true;
    } else if (a == "--filter" && value) {
      filter = args[++i];
    } else if (!a.empty() && a[0] == '-') {
      return UsageError("export-dxf: unknown option " + a);
    } else {
      inputs.push_back(a);
    }
  }
  if (out.empty()) return UsageError("export-dxf: --out FILE.dxf");
  if (inputs.empty()) return UsageError("export-dxf: no input");
  DxfExportChoice choice;
  choice.m_nTrace = DxfExportTraceSetting();
  choice.m_bExplode = DxfExportExplodeSetting();
  if (!trace.empty()) {
    if (trace != "0" && trace != "1" && trace != "2") return UsageError("export-dxf: --trace 0|1|2");
    choice.m_nTrace = trace[0] - '0';
  }
  if (!explode.empty()) {
    if (explode != "0" && explode != "1") return UsageError("export-dxf: --explode 0|1");
    choice.m_bExplode = explode[0] - '0';
  }
  if (haveLayers && !ParseLayers(layers, choice.m_abLayers)) return UsageError("export-dxf: --layers N,N... (1..50)");
  choice.m_abLeftOut = ParseDcodeFilter(filter);

  ui::HeadlessHost host;
  ui::SetHost(&host);
  COrvaneDoc& doc = DocumentUntilExit();
  int rc = 0;
  if (!LoadInputs(doc, inputs)) rc = Failure("export-dxf: cannot read " + inputs[0]);
  if (rc == 0 && doc.CheckUndefinedApertures("All Apertures must be defined before DXF Export!") == 1)
    rc = Failure("export-dxf: undefined apertures in use");
  if (rc == 0) {
    if (!haveLayers)
      for (int n = 1; n <= kMaxLayer; ++n)
        choice.m_abLayers[static_cast<size_t>(n)] = doc.m_astrLayerName[static_cast<size_t>(n)].empty() ? 0 : 1;
    const DxfExportResult result = WriteDxfExportFile(doc, choice, out);
    if (!result.m_bWritten) {
      rc = Failure("export-dxf: cannot write " + out + ": " + result.m_strError);
    } else {
      std::string bytes;
      ReadFileBytes(out, bytes);
      for (const auto& [layer, kinds] : CountEntities(bytes)) {
        std::printf("layer %s:", layer.c_str());
        for (const auto& [kind, n] : kinds) std::printf("  %s %ld", kind.c_str(), n);
        std::printf("\n");
      }
      std::printf("objects written %ld  bytes %zu\n", result.m_nObjects, bytes.size());
    }
  }
  for (const std::string& m : host.Messages()) std::fprintf(stderr, "camdrive: %s\n", m.c_str());
  ui::SetHost(nullptr);
  return rc;
}

// camdrive arc-flags: the document's step-and-repeat definitions
// ("step-repeat K TEXT"), then one line per object of the document
// (database or Gerber files): layer, kind, group role, step-and-repeat
// index and the arc flag of every vertex as one digit each ("-" for a
// flash), for checks that count what a writer makes of paths and arcs.
int RunArcFlags(const std::vector<std::string>& args) {
  using namespace vorplex;
  if (args.empty()) return UsageError("arc-flags: no input");
  for (const std::string& a : args)
    if (!a.empty() && a[0] == '-') return UsageError("arc-flags: unknown option " + a);
  ui::HeadlessHost host;
  ui::SetHost(&host);
  COrvaneDoc& doc = DocumentUntilExit();
  int rc = 0;
  if (!LoadInputs(doc, args)) {
    rc = Failure("arc-flags: cannot read " + args[0]);
  } else {
    for (size_t k = 1; k < doc.m_astrStepRepeat.size(); ++k)
      std::printf("step-repeat %zu %s\n", k, doc.m_astrStepRepeat[k].c_str());
    std::string line;
    for (const COrvaneBeam* b : doc.m_listBeams) {
      line = StrFormat("%d %d %d %d ", b->m_nLayer, b->m_nKind, b->m_nGroup, b->m_nStepRepeat);
      if (b->m_nVertices < 2 || b->m_pVertices == nullptr) line += '-';
      for (int i = 0; i < b->m_nVertices && b->m_pVertices != nullptr; ++i)
        line += static_cast<char>('0' + std::min(9, std::max(0, b->m_pVertices[i].m_nArcFlag)));
      std::printf("%s\n", line.c_str());
    }
  }
  ui::SetHost(nullptr);
  return rc;
}

CommandRegistrar arcFlagsCommand({"arc-flags", "IN...",
                                  "print the step-and-repeat definitions and every object's layer, kind, group, block and arc flags", RunArcFlags});

CommandRegistrar exportDxfCommand(
    {"export-dxf", "IN... --out FILE.dxf [--trace 0|1|2] [--explode 0|1] [--layers N,N...] [--filter TEXT]",
     "write the layers of a database or of Gerber files as one DXF file", RunExportDxf});

}  // namespace
}  // namespace camdrive
