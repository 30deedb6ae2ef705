// camdrive import: the import roads of the program (Gerber files, DXF and
// DWG drawings) with the profile's defaults and every question answered by
// its default, then a summary per layer or a dump of the objects.
#include <array>
#include <bitset>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "camdrive/camdrive.h"
#include "camdrive/camdrive_hpgl.h"
#include "camdrive/camdrive_nc.h"
#include "document/orvanedoc.h"
#include "gerber/reader/numformat.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/ui/uihost.h"

namespace camdrive {
namespace {

// Brings files of several formats into one shared document and then prints a per-layer summary or
// an object dump. The command sorts its files by kind, then runs Gerber, drill, rout, drawings and
// plots in that order, each adding to what the document already holds. The document is either new
// or loaded from a database beforehand, and saving comes last so that it includes every import.
// Totals gathered on the way decide both the printed figures and the exit code.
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

// The document is created on the first call and each later call returns the same object, so a
// caller must reset or load it before relying on its contents. It is held by a plain pointer, so
// no destructor runs for it at exit.
vorplex::COrvaneDoc& DocumentUntilExit() {
  static vorplex::COrvaneDoc* doc = new vorplex::COrvaneDoc();
  return *doc;
}

// Gives each file a layer of its own, then runs the import once for all of them. A negative
// dialect means automatic; with freshDocument false the layers are added to the present document.
void ImportGerberFiles(vorplex::COrvaneDoc& doc, const std::vector<std::string>& files, int dialect,
                       bool freshDocument) {
  using namespace vorplex;
  if (freshDocument) doc.OnNewDocument();
  for (const std::string& f : files) {
    // Zero means no layer is free: naming stops there and the import runs with the layers named so
    // far.
    int layer = doc.FindFreeLayer(1);
    if (layer == 0) break;
    doc.m_astrLayerName[layer] = f;
    doc.m_anLayerHidden[layer] = 0;
    doc.m_nCurrentLayer = layer;
  }
  // The profile's format goes in first, so that the dialect choice below can override parts of it.
  GerberImportFormat settings = LoadGerberImportFormat();
  doc.m_nGerberFormat = settings.gerberType;
  doc.m_nIntDigits = settings.format.m_nLead;
  doc.m_nUnits = settings.format.m_nUnits;
  doc.m_nCoordMode = settings.format.m_nType;
  doc.m_nZeroSuppression = settings.format.m_nZero;
  doc.SetNumberFormat(settings.format.m_nTrail);
  // Automatic mode turns quick load on and replaces the profile's trailing digits with 3; a given
  // dialect turns it off and replaces only the profile's Gerber type.
  if (dialect < 0) {
    doc.m_bQuickLoad = 1;
    doc.SetNumberFormat(3);
  } else {
    doc.m_bQuickLoad = 0;
    doc.m_nGerberFormat = dialect;
  }
  doc.RunGerberImport();
  // The document outlives this call, so these two flags are cleared to keep them from affecting
  // later work on it.
  doc.m_bQuickLoad = 0;
  doc.m_b360Arc = 0;
}

namespace {

// One line per object: layer, kind, D-code, aperture shape and sizes
// (inches), group role, NC code, then the vertices (or the flash centre)
// in inches as the user sees them: the document origin, and for drawings
// the UCS shift, added back.
void DumpObjects(const vorplex::COrvaneDoc& doc, double addX, double addY) {
  using namespace vorplex;
  // Coordinates are in millionths of an inch and the origin in thousandths, hence the factor 1000.
  // With x 1500000, origin 250 and no shift, the dump shows (1500000 + 250000) / 1e6 = 1.75.
  const double ox = (doc.m_dOriginX + addX) * 1000.0, oy = (doc.m_dOriginY + addY) * 1000.0;
  for (POSITION pos = doc.GetFirstBeamPosition(); pos;) {
    const COrvaneBeam* b = doc.GetNextBeam(pos);
    // Aperture slots start at D10, so D12 is slot 2. Codes outside the table keep the "-" shape
    // and zero sizes, which holds the number of fields steady.
    const int slot = b->m_nDcode - 10;
    std::string shape = "-";
    double sx = 0.0, sy = 0.0;
    if (slot >= 0 && slot < kApertureSlots) {
      if (!doc.m_astrApertureShape[static_cast<size_t>(slot)].empty()) shape = doc.m_astrApertureShape[static_cast<size_t>(slot)];
      // Sizes are stored in ten-thousandths of an inch: 600 prints as 0.060000.
      sx = doc.m_pApertureSize[static_cast<size_t>(slot)].x / 10000.0;
      sy = doc.m_pApertureSize[static_cast<size_t>(slot)].y / 10000.0;
    }
    std::string line = StrFormat("%d %s %d %s %.6f %.6f %d %d", b->m_nLayer, KindName(b->m_nKind), b->m_nDcode,
                                 shape.c_str(), sx, sy, b->m_nGroup, b->m_nNcCode);
    if (b->m_nVertices < 2) {
      line += StrFormat(" %.9f,%.9f", (b->m_dX + ox) / 1e6, (b->m_dY + oy) / 1e6);
    } else {
      for (int i = 0; i < b->m_nVertices; ++i) {
        const ImportVertex& v = b->m_pVertices[i];
        line += StrFormat(" %.9f,%.9f", (v.m_dX + ox) / 1e6, (v.m_dY + oy) / 1e6);
        // The bulge is a third value written only when it is not zero, so a reader must accept two
        // or three values per vertex.
        if (v.m_dBulge != 0.0) line += StrFormat(",%.12g", v.m_dBulge);
      }
    }
    std::printf("%s\n", line.c_str());
    // A text group's head: its line's characters (after the eleven fields).
    if (b->m_nGroup == 1) {
      // Skips eleven commas and prints the rest whole, so commas within the text survive. With
      // fewer than eleven, no text line is printed.
      const std::string attr = b->m_strAttr.str();
      size_t at = 0;
      for (int field = 0; field < 11 && at != std::string::npos; ++field) {
        at = attr.find(',', at);
        if (at != std::string::npos) ++at;
      }
      if (at != std::string::npos) std::printf("text %s\n", attr.substr(at).c_str());
    }
  }
}

// Moves the index on only when a value follows. On false the index stays put, and the caller's
// option falls through to its "unknown option" branch.
bool OptionValue(const std::vector<std::string>& args, size_t& i, std::string* out) {
  if (i + 1 >= args.size()) return false;
  *out = args[++i];
  return true;
}

int RunImport(const std::vector<std::string>& args) {
  using namespace vorplex;
  std::string format = "auto", save, kindText = "auto", into, dxfScale, value;
  int dxfUnits = -1;
  bool printLog = false, dump = false;
  NcImportOptions ncOptions;
  HpglImportOptions hpglOptions;
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The empty branches are intended: the condition itself stores the value and steps past it.
    if (a == "--format" && OptionValue(args, i, &format)) {
    } else if (a == "--save" && OptionValue(args, i, &save)) {
    } else if (a == "--kind" && OptionValue(args, i, &kindText)) {
    } else if (a == "--into" && OptionValue(args, i, &into)) {
    } else if (a == "--dxf-scale" && OptionValue(args, i, &dxfScale)) {
    } else if (a == "--dxf-units" && OptionValue(args, i, &value)) {
      if (value.size() != 1 || value[0] < '0' || value[0] > '5') return UsageError("import: --dxf-units 0-5");
      dxfUnits = value[0] - '0';
    } else if ((a == "--nc-format" || a == "--nc-units" || a == "--nc-zero" || a == "--tool-size") &&
               OptionValue(args, i, &value)) {
      std::string error;
      if (!ParseNcOption(a, value, ncOptions, error)) return UsageError(error);
    } else if ((a == "--pen" || a == "--pen-width") && OptionValue(args, i, &value)) {
      std::string error;
      if (!ParseHpglOption(a, value, hpglOptions, error)) return UsageError(error);
    } else if (a == "--log") {
      printLog = true;
    } else if (a == "--dump") {
      dump = true;
    } else if (!a.empty() && a[0] == '-') {
      return UsageError("import: unknown option " + a);
    } else {
      files.push_back(a);
    }
  }
  // An --into database alone is enough, which allows it to be summarised, dumped or saved again
  // without new files.
  if (files.empty() && into.empty()) return UsageError("import: no files");
  // Every file is checked before the document is touched, so one missing name stops the run with
  // nothing imported.
  for (const std::string& f : files)
    if (!FileExists(f)) return Failure("import: cannot read " + f);
  int dialect = -1;
  if (format == "274d") dialect = kGerberRs274d;
  else if (format == "274x") dialect = kGerberRs274x;
  else if (format == "fire9000") dialect = kGerberFire9000;
  else if (format != "auto") return UsageError("import: --format auto|274d|274x|fire9000");
  int forcedKind = -1;
  if (kindText == "gerber") forcedKind = kKindGerber;
  else if (kindText == "dxf") forcedKind = kKindDxf;
  else if (kindText == "dwg") forcedKind = kKindDwg;
  else if (kindText == "drill") forcedKind = kKindDrill;
  else if (kindText == "rout") forcedKind = kKindRout;
  else if (kindText == "hpgl") forcedKind = kKindHpgl;
  else if (kindText != "auto") return UsageError("import: --kind auto|gerber|drill|rout|dxf|dwg|hpgl");

  std::vector<std::string> gerberFiles;
  std::vector<std::string> drillFiles, routFiles, plots;
  std::vector<std::pair<std::string, int>> drawings;
  for (const std::string& f : files) {
    // A forced kind applies to all files alike; otherwise each is detected by itself, and a kind
    // not listed below is read as Gerber.
    const int kind = forcedKind >= 0 ? forcedKind : DetectImportKind(f);
    if (kind == kKindHpgl) plots.push_back(f);
    else if (kind == kKindDxf || kind == kKindDwg) drawings.emplace_back(f, kind);
    else if (kind == kKindDrill) drillFiles.push_back(f);
    else if (kind == kKindRout) routFiles.push_back(f);
    else gerberFiles.push_back(f);
  }

  ui::HeadlessHost host;  // every question gets its default; nothing is started
  // The host is local to this function, so each return after this point must first set it back to
  // null.
  ui::SetHost(&host);
  COrvaneDoc& doc = DocumentUntilExit();
  if (!into.empty()) {
    if (!LoadInputs(doc, {into}, kInputDatabase)) {
      ui::SetHost(nullptr);
      return Failure("import: cannot read " + into);
    }
  } else {
    doc.OnNewDocument();
  }
  // Passes false because the document was prepared just above; true would start a new one and lose
  // the --into objects.
  if (!gerberFiles.empty()) ImportGerberFiles(doc, gerberFiles, dialect, false);
  std::string ncLog;
  ImportNcFiles(doc, drillFiles, false, ncOptions, ncLog);
  ImportNcFiles(doc, routFiles, true, ncOptions, ncLog);
  DrawingImportTotals totals;
  for (const auto& [file, kind] : drawings) {
    // A refused drawing is reported and the loop goes on. The host's messages build up over the
    // run, so the latest one is quoted.
    if (!ImportDrawingFile(doc, file, kind, dxfUnits, dxfScale, totals)) {
      const std::vector<std::string> messages = host.Messages();
      std::fprintf(stderr, "camdrive: import: %s refused%s%s\n", file.c_str(), messages.empty() ? "" : ": ",
                   messages.empty() ? "" : messages.back().c_str());
    }
  }

  HpglImportTotals plotTotals;
  ImportHpglFiles(doc, plots, hpglOptions, plotTotals);
  if (plotTotals.refused > 0) {
    for (const std::string& m : host.Messages()) std::fprintf(stderr, "camdrive: import: %s\n", m.c_str());
  }

  if (dump) {
    DumpObjects(doc, totals.ucsShiftX, totals.ucsShiftY);
  } else {
    // Counted in arrays (kinds and D-codes are small fields of the object):
    // the summary walks every object of boards of millions.
    struct LayerSummary {
      // The offset makes room for negative kinds: -128 to 127 map to 0 to 255, so a track, kind 3,
      // is counted at 131. A kind beyond that range would index outside the array.
      std::array<long, 256> kinds{};     // by kind + 128
      std::bitset<65536> dcodes;         // by D-code + 32768
      long objects = 0;
    };
    // One slot more than the layers, so the layer number is the index and slot 0 stays unused.
    std::vector<LayerSummary> layers(static_cast<size_t>(kMaxLayer) + 1);
    for (POSITION pos = doc.GetFirstBeamPosition(); pos;) {
      const COrvaneBeam* b = doc.GetNextBeam(pos);
      if (b->m_nLayer < 1 || b->m_nLayer > kMaxLayer) continue;  // never shown
      LayerSummary& s = layers[static_cast<size_t>(b->m_nLayer)];
      ++s.objects;
      ++s.kinds[static_cast<size_t>(b->m_nKind + 128)];
      // Accepts D-codes from -32768 to 32767; beyond that, set throws.
      s.dcodes.set(static_cast<size_t>(b->m_nDcode + 32768));
    }
    long total = 0;
    for (int layer = 1; layer <= kMaxLayer; ++layer) {
      const LayerSummary& s = layers[static_cast<size_t>(layer)];
      // A named layer is listed even when empty, and an unnamed one as soon as it holds objects.
      if (doc.m_astrLayerName[layer].empty() && s.objects == 0) continue;
      total += s.objects;
      std::printf("layer %d: %s  objects %ld", layer, doc.m_astrLayerName[layer].c_str(), s.objects);
      for (size_t k = 0; k < s.kinds.size(); ++k)
        if (s.kinds[k]) std::printf("  %s %ld", KindName(static_cast<int>(k) - 128), s.kinds[k]);
      // Counts the different D-codes its objects carry, not the apertures defined in the document.
      std::printf("  apertures %zu\n", s.dcodes.count());
    }
    long lines = 0;
    for (char c : doc.m_strImportErrorLog) lines += c == '\n';
    long complaints = 0;
    // The search resumes two characters on, past the mark just found, so "@@@@" counts as two
    // complaints.
    for (size_t p = doc.m_strImportErrorLog.find("@@"); p != std::string::npos;
         p = doc.m_strImportErrorLog.find("@@", p + 2))
      ++complaints;
    std::printf("total objects %ld\nlog lines %ld  complaints %ld\n", total, lines, complaints);
    if (!drawings.empty()) {
      std::printf("drawings %d  refused %d\n", totals.files, totals.refused);
      for (int t = 1; t < 32; ++t) {
        if (!totals.converted[t] && !totals.skipped[t] && !totals.awaiting[t]) continue;
        std::printf("entity %s converted %ld skipped %ld awaiting %ld\n", DrawingTypeName(t), totals.converted[t],
                    totals.skipped[t], totals.awaiting[t]);
      }
    }
    if (!plots.empty()) std::printf("plots %d  refused %d\n", plotTotals.files, plotTotals.refused);
    if (!drillFiles.empty() || !routFiles.empty()) PrintNcSummary(doc, ncLog);
    // The drill and rout log takes precedence when it has text. It is passed as an argument, so
    // percent signs in it print as they are.
    if (printLog) std::printf("%s", (ncLog.empty() ? doc.m_strImportErrorLog : ncLog).c_str());
  }

  // Partial success still returns 0: one refusal in three drawings passes, three in three gives 1
  // unless Gerber files were also given.
  int rc = totals.refused > 0 && totals.refused == totals.files && gerberFiles.empty() ? 1 : 0;
  if (plotTotals.refused > 0 && plotTotals.refused == plotTotals.files && gerberFiles.empty() && drawings.empty()) rc = 1;
  // The save is tried even when the code is already 1, and runs before the host is removed so that
  // it can still show messages.
  if (!save.empty() && !doc.OnSaveDocument(save)) rc = Failure("import: cannot write " + save);
  ui::SetHost(nullptr);
  return rc;
}

// The synopsis is only help text here: RunImport parses the arguments itself, so a new option must
// be added in both places.
CommandRegistrar importCommand(
    {"import",
     "[--kind auto|gerber|drill|rout|dxf|dwg|hpgl] [--format auto|274d|274x|fire9000] [--nc-format L.T] "
     "[--nc-units inch|mm] [--nc-zero lead|trail|none] [--tool-size D] [--dxf-units 0-5] [--dxf-scale S] "
     "[--pen layer|aperture|none] [--pen-width W] [--into IN.cam] [--log] [--dump] FILE... [--save OUT.cam]",
     "read Gerber files, Excellon drill and rout files, DXF/DWG drawings and HPGL plots into a document and summarise the layers", RunImport});

}  // namespace
}  // namespace camdrive
