// camdrive import: the Gerber import road of the program with the
// profile's defaults and every question answered by its default, then a
// summary per layer.
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "camdrive/camdrive.h"
#include "document/orvanedoc.h"
#include "gerber/numformat.h"
#include "platform/format.h"
#include "platform/ui/uihost.h"

namespace camdrive {
namespace {

const char* KindName(int kind) {
  switch (kind) {
    case 0: return "polygon";
    case 1: return "round";
    case 2: return "rect";
    case 3: return "track";
    case 4: return "square-track";
    case 5: return "donut";
    case 6: return "oblong";
    case 7: return "target";
    case 8: return "thermal";
    case 9: return "custom";
    case 11: return "void";
    case 12: return "octagon";
    case 13: return "roundrect";
    case 14: return "diamond";
    default: return "other";
  }
}

}  // namespace

vorplex::COrvaneDoc& DocumentUntilExit() {
  static vorplex::COrvaneDoc* doc = new vorplex::COrvaneDoc();
  return *doc;
}

void ImportGerberFiles(vorplex::COrvaneDoc& doc, const std::vector<std::string>& files, int dialect) {
  using namespace vorplex;
  doc.OnNewDocument();
  for (const std::string& f : files) {
    int layer = doc.FindFreeLayer(1);
    if (layer == 0) break;
    doc.m_astrLayerName[layer] = f;
    doc.m_anLayerHidden[layer] = 0;
    doc.m_nCurrentLayer = layer;
  }
  GerberImportFormat settings = LoadGerberImportFormat();
  doc.m_nGerberFormat = settings.gerberType;
  doc.m_nIntDigits = settings.format.m_nLead;
  doc.m_nUnits = settings.format.m_nUnits;
  doc.m_nCoordMode = settings.format.m_nType;
  doc.m_nZeroSuppression = settings.format.m_nZero;
  doc.SetNumberFormat(settings.format.m_nTrail);
  if (dialect < 0) {
    doc.m_bQuickLoad = 1;
    doc.SetNumberFormat(3);
  } else {
    doc.m_bQuickLoad = 0;
    doc.m_nGerberFormat = dialect;
  }
  doc.RunGerberImport();
  doc.m_bQuickLoad = 0;
  doc.m_b360Arc = 0;
}

namespace {

int RunImport(const std::vector<std::string>& args) {
  using namespace vorplex;
  std::string format = "auto", save;
  bool printLog = false;
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--format" && i + 1 < args.size()) {
      format = args[++i];
    } else if (args[i] == "--save" && i + 1 < args.size()) {
      save = args[++i];
    } else if (args[i] == "--log") {
      printLog = true;
    } else if (!args[i].empty() && args[i][0] == '-') {
      return UsageError("import: unknown option " + args[i]);
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.empty()) return UsageError("import: no files");
  int dialect = -1;
  if (format == "274d") dialect = kGerberRs274d;
  else if (format == "274x") dialect = kGerberRs274x;
  else if (format == "fire9000") dialect = kGerberFire9000;
  else if (format != "auto") return UsageError("import: --format auto|274d|274x|fire9000");

  ui::HeadlessHost host;  // every question gets its default; nothing is started
  ui::SetHost(&host);
  COrvaneDoc& doc = DocumentUntilExit();
  ImportGerberFiles(doc, files, dialect);

  struct LayerSummary {
    std::map<int, long> kinds;
    std::set<int> dcodes;
    long objects = 0;
  };
  std::map<int, LayerSummary> layers;
  for (POSITION pos = doc.GetFirstBeamPosition(); pos;) {
    const COrvaneBeam* b = doc.GetNextBeam(pos);
    LayerSummary& s = layers[b->m_nLayer];
    ++s.objects;
    ++s.kinds[b->m_nKind];
    s.dcodes.insert(b->m_nDcode);
  }
  long total = 0;
  for (int layer = 1; layer <= kMaxLayer; ++layer) {
    if (doc.m_astrLayerName[layer].empty() && !layers.count(layer)) continue;
    LayerSummary& s = layers[layer];
    total += s.objects;
    std::printf("layer %d: %s  objects %ld", layer, doc.m_astrLayerName[layer].c_str(), s.objects);
    for (auto [kind, n] : s.kinds) std::printf("  %s %ld", KindName(kind), n);
    std::printf("  apertures %zu\n", s.dcodes.size());
  }
  long lines = 0;
  for (char c : doc.m_strImportErrorLog) lines += c == '\n';
  long complaints = 0;
  for (size_t p = doc.m_strImportErrorLog.find("@@"); p != std::string::npos;
       p = doc.m_strImportErrorLog.find("@@", p + 2))
    ++complaints;
  std::printf("total objects %ld\nlog lines %ld  complaints %ld\n", total, lines, complaints);
  if (printLog) std::printf("%s", doc.m_strImportErrorLog.c_str());

  int rc = 0;
  if (!save.empty() && !doc.OnSaveDocument(save)) rc = Failure("import: cannot write " + save);
  ui::SetHost(nullptr);
  return rc;
}

CommandRegistrar importCommand({"import", "[--format auto|274d|274x|fire9000] [--log] FILE... [--save OUT.cam]",
                                "read Gerber files into a new document and summarise the layers", RunImport});

}  // namespace
}  // namespace camdrive
