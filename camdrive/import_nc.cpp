// camdrive import of Excellon drill and rout files: the content test that
// tells drill and plot files from Gerber, the number format options, the
// read through the program's reader, and the per-layer NC summary.
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "camdrive/camdrive_nc.h"
#include "document/orvanedoc.h"
#include "nc/excellon.h"
#include "nc/ncimport.h"
#include "platform/format.h"
#include "platform/paths.h"

namespace camdrive {

namespace {

// The content tests see no more than this much of a file; a marker further in has no effect.
constexpr size_t kDetectBytes = 65536;

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "T<digits>...C" on one line (blanks ignored): a tool definition.
bool IsToolDefinition(std::string_view line) {
  // "T01C0.0320" passes with i at 3; "TC1" fails because no digit follows the T, and "T01" alone
  // fails because it has no C.
  if (line.empty() || line[0] != 'T') return false;
  size_t i = 1;
  while (i < line.size() && IsDigit(line[i])) ++i;
  return i > 1 && line.find('C', i) != std::string_view::npos;
}

// The first line that decides ends the search: M48 or a tool definition means Excellon, a
// coordinate line before either means not. Other lines, such as a lone "%", are passed over.
bool IsExcellon(std::string_view head) {
  size_t pos = 0;
  while (pos < head.size()) {
    size_t end = head.find('\n', pos);
    if (end == std::string_view::npos) end = head.size();
    std::string line;
    // Only printable characters other than the blank are kept, so "T01 C0.032\r" is tested as
    // "T01C0.032" and zero bytes or line-end remains do no harm.
    for (size_t i = pos; i < end; ++i)
      if (static_cast<unsigned char>(head[i]) > 32 && static_cast<unsigned char>(head[i]) < 127) line += head[i];
    pos = end + 1;
    if (line.empty()) continue;
    if (line.rfind("M48", 0) == 0) return true;
    if (IsToolDefinition(line)) return true;
    if (line[0] == 'X' || line[0] == 'Y') return false;
  }
  return false;
}

// PCL and PJL escapes, blanks and control characters skipped, then two
// upper-case letters not followed by a third.
bool IsHpgl(std::string_view h) {
  size_t i = 0;
  // Each pass skips one escape or one @PJL line and starts again, since they may come in any order
  // and number. ESC is itself below 32, so the blank skip has to leave it out by name.
  for (;;) {
    while (i < h.size() && static_cast<unsigned char>(h[i]) <= 32 && h[i] != 27) ++i;
    if (i < h.size() && h[i] == 27) {
      ++i;
      if (i < h.size() && h[i] == '%') {  // ESC % -12345X, ESC % 0B, ESC % 1B
        ++i;
        while (i < h.size() && (IsDigit(h[i]) || h[i] == '-' || h[i] == '+')) ++i;
        // Steps over the closing letter: in ESC %-12345X the loop above takes "-12345" and this
        // takes the X, which would otherwise be read as the first letter of the plot.
        if (i < h.size()) ++i;
      } else if (i < h.size() && h[i] == 'E') {
        ++i;
      } else {  // a parameterised escape: up to its upper-case final letter
        while (i < h.size() && !IsUpper(h[i])) ++i;
        if (i < h.size()) ++i;
      }
      continue;
    }
    if (h.substr(i, 4) == "@PJL") {
      const size_t end = h.find('\n', i);
      // A @PJL line that does not end within the bytes read leaves no plot text to judge.
      if (end == std::string_view::npos) return false;
      i = end + 1;
      continue;
    }
    break;
  }
  if (i + 1 >= h.size()) return false;
  if (!IsUpper(h[i]) || !IsUpper(h[i + 1])) return false;
  // "IN;" passes, "INCH" fails on its third letter, and "G04" has already failed on the digit. Two
  // letters at the very end of the text also pass.
  return i + 2 >= h.size() || !IsUpper(h[i + 2]);
}

}  // namespace

int DetectPlotOrDrill(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return kKindGerber;
  std::string head(kDetectBytes, '\0');
  // fread gets the full size before the string is cut to what was read, so the tests do not see
  // the zero filling of a short file.
  head.resize(std::fread(head.data(), 1, head.size(), f));
  std::fclose(f);
  // Excellon is tried first and wins if both tests would accept the text; what neither accepts is
  // Gerber.
  if (IsExcellon(head)) return kKindDrill;
  if (IsHpgl(head)) return kKindHpgl;
  return kKindGerber;
}

// The values go into o only after they pass their check, together with a Given flag that
// ImportNcFiles uses to rank them above a format stated in the file. An option name not listed
// here changes nothing and returns true.
bool ParseNcOption(const std::string& option, const std::string& value, NcImportOptions& o, std::string& error) {
  if (option == "--nc-format") {
    int lead = 0, trail = 0;
    char end = 0;
    // Exactly two items must be read: "2.4" gives 2, "24" gives 1, and "2.4x" gives 3 because %c
    // takes the x.
    if (vorplex::StrScan(value.c_str(), "%d.%d%c", &lead, &trail, &end) != 2 || lead < 1 || lead > 6 ||
        trail < 1 || trail > 6) {
      error = "import: --nc-format L.T with digits 1-6";
      return false;
    }
    o.lead = lead;
    o.trail = trail;
    o.digitsGiven = true;
  } else if (option == "--nc-units") {
    if (value == "inch") o.units = 0;
    else if (value == "mm") o.units = 1;
    else {
      error = "import: --nc-units inch|mm";
      return false;
    }
    o.unitsGiven = true;
  } else if (option == "--nc-zero") {
    if (value == "lead") o.zero = 0;
    else if (value == "trail") o.zero = 1;
    else if (value == "none") o.zero = 2;
    else {
      error = "import: --nc-zero lead|trail|none";
      return false;
    }
    o.zeroGiven = true;
  } else if (option == "--tool-size") {
    double size = 0;
    char end = 0;
    if (vorplex::StrScan(value.c_str(), "%lf%c", &size, &end) != 1 || !(size > 0)) {
      error = "import: --tool-size D above 0";
      return false;
    }
    o.toolSize = size;
  }
  return true;
}

// Reads all files with one number format and one default tool size. The result is ReadNcFiles'
// count, which LoadInputs compares with the number of inputs.
int ImportNcFiles(vorplex::COrvaneDoc& doc, const std::vector<std::string>& files, bool rout,
                  const NcImportOptions& o, std::string& log) {
  using namespace vorplex;
  if (files.empty()) return 0;
  vorplex::NumberFormat format;
  format.m_nLead = o.lead;
  format.m_nTrail = o.trail;
  format.m_nUnits = o.units;
  format.m_nZero = o.zero;
  format.m_nType = 0;
  // For drill files, the first file that states any part of its format sets it for the whole list;
  // later files are not asked. Rout files use the options or their defaults alone.
  if (!rout) {
    for (const std::string& path : files) {
      StatedNcFormat stated = ReadStatedNcFormatOfFile(path);
      if (!stated.Any()) continue;
      // Parts the user gave are struck from the stated format, so ApplyTo cannot replace them.
      // With --nc-units mm and a file stating inches and digits, only the digits come from the
      // file.
      if (o.digitsGiven) stated.lead = stated.trail = std::nullopt;
      if (o.unitsGiven) stated.units = std::nullopt;
      if (o.zeroGiven) stated.zero = std::nullopt;
      stated.ApplyTo(format);
      break;
    }
  }
  // This has to follow the format's settling, because the default sizes depend on its final units.
  const double size = o.toolSize > 0 ? o.toolSize
                                      : (rout ? MillDefaultSize("", format.m_nUnits) : DrillDefaultSize("", format.m_nUnits));
  const int read = ReadNcFiles(doc, files, format, size, rout);
  log += doc.m_strImportErrorLog;
  return read;
}

void PrintNcSummary(const vorplex::COrvaneDoc& doc, const std::string& log) {
  using namespace vorplex;
  // Ordered maps make the layers and codes print in ascending order.
  std::map<int, std::map<int, long>> codes;  // layer -> NC code -> objects
  for (POSITION pos = doc.GetFirstBeamPosition(); pos;) {
    const COrvaneBeam* b = doc.GetNextBeam(pos);
    // An object with code 0 still counts if its layer is a drill or rout layer, so such layers
    // show in the summary too.
    if (b->m_nNcCode != 0 || doc.m_astrLayerType[static_cast<size_t>(b->m_nLayer)] == "Drill Top" ||
        doc.m_astrLayerType[static_cast<size_t>(b->m_nLayer)] == "Rout/Mill")
      ++codes[b->m_nLayer][b->m_nNcCode];
  }
  for (const auto& [layer, byCode] : codes) {
    std::printf("nc layer %d:", layer);
    for (auto [code, n] : byCode) std::printf("  code %d: %ld", code, n);
    std::printf("\n");
  }
  for (int t = 1; t < kDrillToolCount; ++t) {
    const DrillTool& tool = doc.m_pDrillTools[t];
    if (tool.m_nDcode == 0) continue;
    // Size and compensation are divided by 10000 for printing: a stored 320 appears as 0.0320.
    std::printf("tool T%02d D%d size %.4f comp %.4f feed %.0f speed %.0f\n", t, tool.m_nDcode, tool.m_dSize / 10000.0,
                tool.m_dComp / 10000.0, tool.m_dFeed, tool.m_dSpeed);
  }
  long complaints = 0;
  // The search goes on two characters further, so each marker is counted once and "@@@@" counts as
  // two.
  for (size_t p = log.find("@@"); p != std::string::npos; p = log.find("@@", p + 2)) ++complaints;
  std::printf("nc complaints %ld\n", complaints);
}

}  // namespace camdrive
