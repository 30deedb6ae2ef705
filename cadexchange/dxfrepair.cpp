// The repair of incomplete ASCII DXF files.
#include "cadexchange/dxfrepair.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "cadexchange/dxfimport.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/ui/uihost.h"

namespace vorplex {

namespace {

// Completes an ASCII DXF by inserting the header, version and tables it lacks, and writes the
// result to a temporary copy. RepairDxfFile reads the file and hands its text to RepairDxfText,
// which scans the groups once for what is present and where the sections lie, then splices the
// missing pieces in at those offsets. The given file is only read. A false result covers both a
// file that needs no repair and a failure, and leaves the caller without a path.
constexpr std::string_view kBinarySentinel = "AutoCAD Binary DXF";
constexpr char kCopyFailed[] = "DXF Import:  File Error\n\nCannot create a Temporary DXF File!";

constexpr char kHeaderStart[] = "  0\nSECTION\n  2\nHEADER";
// The leading line end finishes the HEADER line of kHeaderStart. Where the version goes into an
// existing header, it is cut off.
constexpr char kVersion[] = "\n  9\n$ACADVER\n 1\nAC1009\n";

// One group: its code, its value (trimmed) and where its two lines lie.
struct Group {
  int code = 0;
  // A view into the scanned text, which has to outlive the group.
  std::string_view value;
  size_t start = 0;  // the code line
  size_t end = 0;    // after the value line's end
};

struct Section {
  std::string name;
  size_t start = 0;     // the "0 SECTION" group
  size_t afterName = 0;  // after the "2 name" group
  // Stays npos when the section is never closed.
  size_t endsec = std::string::npos;  // the "0 ENDSEC" group
};

class GroupReader {
 public:
  explicit GroupReader(const std::string& text) : t_(text) {}
  // The next line without its end; false at the end of the text.
  bool Line(std::string_view& line, size_t& start) {
    if (pos_ >= t_.size()) return false;
    start = pos_;
    const size_t nl = t_.find('\n', pos_);
    const size_t stop = nl == std::string::npos ? t_.size() : nl;
    line = std::string_view(t_).substr(pos_, stop - pos_);
    // Lets files with CR LF line ends read like those with LF alone.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos_ = nl == std::string::npos ? t_.size() : nl + 1;
    return true;
  }
  // False at the end, or at a code line that is not a number.
  bool Next(Group& g) {
    std::string_view code, value;
    size_t start = 0, valueStart = 0;
    if (!Line(code, start)) return false;
    const std::string c = Trim(code);
    // At most six characters are accepted, so the number fits an int.
    if (c.empty() || c.size() > 6) return false;
    for (size_t i = 0; i < c.size(); ++i)
      if (!(IsDigit(c[i]) || (i == 0 && c[i] == '-'))) return false;
    // A code without a value line ends the reading, just as a bad code does; what was found up to
    // there stands.
    if (!Line(value, valueStart)) return false;
    g.code = AsciiToInt(c.c_str());
    g.value = TrimView(value);
    g.start = start;
    g.end = pos_;
    return true;
  }

 private:
  static bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
  static std::string_view TrimView(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
  }
  const std::string& t_;
  size_t pos_ = 0;
};

struct Scan {
  DxfRepairNeeds needs;
  std::vector<Section> sections;
  size_t eof = std::string::npos;  // the "0 EOF" group
};

// One pass with two short memories: after SECTION the next group should be its name, after TABLE
// the table's name. If another group comes instead, it is handled like any other.
Scan ScanText(const std::string& text) {
  Scan s;
  GroupReader in(text);
  Group g;
  Section* open = nullptr;
  bool wantName = false, wantTable = false;
  while (in.Next(g)) {
    if (wantName) {
      wantName = false;
      if (g.code == 2 && open) {
        open->name = std::string(g.value);
        open->afterName = g.end;
        if (open->name == "HEADER") s.needs.m_bHeader = true;
        if (open->name == "TABLES") s.needs.m_bTables = true;
        continue;
      }
    }
    if (wantTable) {
      wantTable = false;
      if (g.code == 2) {
        if (g.value == "STYLE") s.needs.m_bStyle = true;
        else if (g.value == "LAYER") s.needs.m_bLayer = true;
        else if (g.value == "DIMSTYLE") s.needs.m_bDimStyle = true;
        else if (g.value == "LTYPE") s.needs.m_bLineType = true;
        continue;
      }
    }
    if (g.code == 0 && g.value == "SECTION") {
      s.sections.push_back(Section{});
      // push_back may move the sections, so the pointer is taken anew after each one.
      open = &s.sections.back();
      open->start = g.start;
      open->afterName = g.end;
      wantName = true;
      s.needs.m_bSections = true;
    } else if (g.code == 0 && g.value == "ENDSEC") {
      // A stray ENDSEC finds no open section and changes nothing.
      if (open && open->endsec == std::string::npos) open->endsec = g.start;
      open = nullptr;
    } else if (g.code == 0 && g.value == "EOF") {
      s.eof = g.start;
      break;
    } else if (open && open->name == "HEADER" && g.code == 9 && g.value == "$ACADVER") {
      // The variable counts only inside the HEADER section.
      s.needs.m_bVersion = true;
    } else if (open && open->name == "TABLES" && g.code == 0 && g.value == "TABLE") {
      wantTable = true;
    }
  }
  return s;
}

// A temporary folder of our own, under $TMPDIR or the system's.
std::string MakePrivateFolder() {
  const char* env = std::getenv("TMPDIR");
  std::string base = env && *env ? env : P_tmpdir;
  if (!base.empty() && base.back() == '/') base.pop_back();
  std::string tmpl = base + "/vorplex-dxf-XXXXXX";
  // mkdtemp writes the folder's name over the X characters, so it needs a buffer it may change. It
  // creates the folder for the current user alone; an empty string reports failure.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) return std::string();
  return std::string(buf.data());
}

}  // namespace

DxfRepairNeeds ExamineDxfText(const std::string& text) { return ScanText(text).needs; }

// LTYPE comes before LAYER because the layer names the CONTINUOUS line type. Each table ends with
// a line end, so the next one starts on a fresh line.
std::string DxfRepairTables(const DxfRepairNeeds& n) {
  std::string t;
  if (!n.m_bStyle || !n.m_bDimStyle) {
    t += "  0\nTABLE\n  2\nSTYLE\n 70\n  1";
    t += "\n  0\nSTYLE\n  2\nSTANDARD\n 70\n  0";
    // Group 4 has an empty value: the line end that opens the next piece is its blank value line.
    // Without it, codes and values would change places from there on.
    t += "\n 40\n0.0\n 41\n1.0\n 50\n0.0\n 71\n  0\n 42\n0.2\n  3\ntxt\n  4\n";
    t += "\n  0\nENDTAB\n";
  }
  if (!n.m_bLineType) {
    t += "  0\nTABLE\n  2\nLTYPE\n 70\n  1";
    t += "\n  0\nLTYPE\n  2\nCONTINUOUS\n 70\n 64\n  3\nSolid line";
    t += "\n 72\n 65\n 73\n  0\n 40\n0.0\n  0\nENDTAB\n";
  }
  if (!n.m_bLayer) {
    t += "  0\nTABLE\n  2\nLAYER\n 70\n 1";
    t += "\n  0\nLAYER\n  2\n0";
    t += "\n 70\n  0\n 62\n7\n  6\nCONTINUOUS";
    t += "\n  0\nENDTAB\n";
  }
  if (!n.m_bDimStyle) {
    t += "  0\nTABLE\n  2\nDIMSTYLE\n 70\n  1";
    t += "\n  0\nDIMSTYLE\n  2\nSTANDARD\n 70\n  0";
    // Groups 3 to 7 have empty values, so these blank lines are part of the pairs.
    t += "\n 3\n\n 4\n\n 5\n\n 6\n\n 7\n";
    t += "\n 40\n1.0\n 41\n0.18\n 42\n0.0625\n 43\n0.38\n 44\n0.18\n 45\n0.0\n 46\n0.0\n 47\n0.0\n 48\n0.0";
    t += "\n 140\n0.18\n 141\n0.09\n 142\n0.0\n 143\n25.4\n 144\n1.0\n 145\n0.0\n 146\n1.0\n 147\n0.09";
    t += "\n 71\n0\n 72\n0\n 73\n1\n 74\n1\n 75\n0\n 76\n0\n 77\n0\n 78\n0";
    t += "\n 170\n0\n 171\n2\n 172\n0\n 173\n1\n 174\n1\n 175\n0\n 176\n0\n 177\n0\n 178\n0";
    t += "\n  0\nENDTAB\n";
  }
  return t;
}

bool RepairDxfText(const std::string& text, std::string* pOut) {
  if (std::string_view(text).substr(0, kBinarySentinel.size()) == kBinarySentinel) return false;
  const Scan s = ScanText(text);
  const DxfRepairNeeds& n = s.needs;
  // A text without any SECTION is not taken for a DXF, and a complete one needs no copy. pOut is
  // left untouched in both cases.
  if (!n.m_bSections || n.Complete()) return false;

  // Insertions at offsets of the original text, applied back to front.
  std::vector<std::pair<size_t, std::string>> inserts;
  // Goes through the sections in file order, so it returns the earliest one that bears any of the
  // names, whatever their order in the list.
  auto sectionStart = [&](std::initializer_list<const char*> names) {
    for (const Section& sec : s.sections)
      for (const char* name : names)
        if (sec.name == name) return sec.start;
    return std::string::npos;
  };
  if (!n.m_bHeader) {
    // m_bSections is set only along with a section, so front() exists.
    inserts.push_back({s.sections.front().start, std::string(kHeaderStart) + kVersion + "  0\nENDSEC\n"});
  } else if (!n.m_bVersion) {
    const size_t at = sectionStart({"HEADER"});
    // Goes right behind the section's name, as the first variable. Should there be several HEADER
    // sections, only the first gets it.
    for (const Section& sec : s.sections)
      if (sec.name == "HEADER" && sec.start == at) inserts.push_back({sec.afterName, std::string(kVersion).substr(1)});
  }
  const std::string tables = DxfRepairTables(n);
  if (!tables.empty()) {
    size_t at = std::string::npos;
    std::string piece = tables;
    // The tables join the first closed TABLES section, just before its ENDSEC. Failing that, they
    // get a section of their own before the blocks, entities or objects, else before EOF, else at
    // the end of the text.
    for (const Section& sec : s.sections)
      if (sec.name == "TABLES" && sec.endsec != std::string::npos) {
        at = sec.endsec;
        break;
      }
    if (at == std::string::npos) {
      piece = "  0\nSECTION\n  2\nTABLES\n" + tables + "  0\nENDSEC\n";
      at = sectionStart({"BLOCKS", "ENTITIES", "OBJECTS"});
      if (at == std::string::npos) at = s.eof;
      if (at == std::string::npos) {
        at = text.size();
        // A last line without a line end would otherwise run into the new section.
        if (!text.empty() && text.back() != '\n') piece = "\n" + piece;
      }
    }
    inserts.push_back({at, piece});
  }
  // The offsets refer to the original text, so the pieces must go in by rising offset. The sort is
  // stable for pieces at the same place: with no header and ENTITIES as the first section, both go
  // there, and the header, added first, stays ahead of the tables.
  std::stable_sort(inserts.begin(), inserts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string out;
  out.reserve(text.size() + 4096);
  size_t from = 0;
  for (const auto& [at, piece] : inserts) {
    out.append(text, from, at - from);
    out += piece;
    from = at;
  }
  out.append(text, from, std::string::npos);
  *pOut = std::move(out);
  return true;
}

bool DxfImporter::RepairDxfFile(const std::string& path, std::string* pRepaired) {
  if (pRepaired) pRepaired->clear();
  // Only names ending in .dxf, in upper or lower case, are examined.
  if (path.size() < 4 || !EqualsNoCase(std::string_view(path).substr(path.size() - 4), ".dxf")) return false;
  // Only a plain file is read (a pipe or a device could block or never end).
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::string text;
  if (!ReadFileBytes(path, text)) return false;
  std::string repaired;
  if (!RepairDxfText(text, &repaired)) return false;

  ui::Host().BeginWaitCursor();
  const std::string folder = MakePrivateFolder();
  const std::string copy = folder.empty() ? std::string() : folder + "/repaired.dxf";
  bool written = false;
  if (!copy.empty()) {
    if (FILE* f = std::fopen(copy.c_str(), "wb")) {
      written = std::fwrite(repaired.data(), 1, repaired.size(), f) == repaired.size();
      // fclose runs even after a short write, and its own failure counts, since the last bytes may
      // reach the disk only then.
      written = std::fclose(f) == 0 && written;
    }
  }
  ui::Host().EndWaitCursor();
  if (!written) {
    // The file goes first, as rmdir removes only an empty folder.
    if (!copy.empty()) std::remove(copy.c_str());
    if (!folder.empty()) rmdir(folder.c_str());
    ui::AfxMessageBox(kCopyFailed, ui::MB_OK);
    return false;
  }
  // The copy and its folder stay on disk for the caller to read.
  if (pRepaired) *pRepaired = copy;
  return true;
}

}  // namespace vorplex
