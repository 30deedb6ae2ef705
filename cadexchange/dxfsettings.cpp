// DXF import settings files: the writer of version 6 and the reader of
// versions 0 to 6.
#include "cadexchange/dxfsettings.h"

#include <cmath>
#include <optional>
#include <vector>

#include "cadexchange/dxfimportdlg.h"
#include "document/orvanedoc.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "platform/strings.h"
#include "resources/resource.h"

namespace vorplex {

namespace {

// Turns the dialog's and document's import state into tab-separated text, and applies such text
// back. The reader moves strictly forward, one line for each item it expects, so a value's place
// in the file decides where it goes; VERSION: is the one key it compares. The options pass through
// the DXFIn profile section in both directions, while layers, merges and scale live in the dialog
// and apertures in the document. Every way out of the reader runs the same closing step, which
// reloads the units and refreshes the dialog.
constexpr char kSection[] = "DXFIn";
constexpr int kWrittenVersion = 6;
constexpr int kColourLines = 50;

// Integer and string keys of the header part, in file order after SCALE.
struct HeaderKey {
  // Written with its colon; the reader ignores it and goes by position.
  const char* fileKey;
  const char* profileKey;
  bool isInt;
  const char* defaultText;
  int defaultInt;
  // In a file older than this, the reader passes over the entry without using up a line.
  int fromVersion;
};
// The order is the file format: moving or inserting an entry shifts every later value by a line. A
// version 5 file holds the first 13 entries, a version 6 file all 16.
constexpr HeaderKey kHeaderKeys[] = {
    {"DEFAULT_LINE_WIDTH:", "DefLine", false, "0.005", 0, 0},
    {"FILL_CLOSED_BOUND:", "FillClosed", true, "", 0, 0},
    {"OUTLINE_POLY_WIDTH:", "OutPoly", true, "", 0, 0},
    {"FLASH_BLOCKS:", "FlashBlocks", true, "", 1, 0},
    {"FLASH_ROUND_DONUT:", "FlashRound", true, "", 0, 0},
    {"FLASH_RECT_SQUARE:", "FlashRect", true, "", 0, 0},
    {"RECT_RATIO:", "RectRatio", false, "6.0", 0, 0},
    {"IGNORE_HATCH:", "IgnoreHatch", true, "", 0, 0},
    {"FLOATING_ZERO:", "FloatZero", true, "", 1, 0},
    {"TEXT_RATIO:", "TextRatio", false, "10", 0, 0},
    {"TEXT_STYLE:", "TextStyle", false, "romans.shx", 0, 0},
    {"TEXT_OPTION:", "TextOption", true, "", 0, 0},
    {"TEXT_LINE_WIDTH:", "DefText", false, "0.007", 0, 0},
    {"OWP_ENDCAP:", "OwpEndcap", true, "", 0, 6},
    {"OWP_FILL:", "OwpFill", true, "", 1, 6},
    {"TRACEPEC:", "TracePec", true, "", 0, 6},
};

// The file's lines, each without its line end (CR LF or LF).
class Lines {
 public:
  // Only a reference is kept, so the text must outlive this object.
  explicit Lines(const std::string& text) : text_(text) {}
  // "A\r\n\r\nB\n" gives "A", an empty line and "B", then false: a final line end adds no empty
  // line. On false the caller's string keeps its old content.
  bool Next(std::string& line) {
    if (pos_ >= text_.size()) return false;
    const size_t end = text_.find('\n', pos_);
    const size_t stop = end == std::string::npos ? text_.size() : end;
    line.assign(text_, pos_, stop - pos_);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    pos_ = end == std::string::npos ? text_.size() : end + 1;
    return true;
  }

 private:
  const std::string& text_;
  size_t pos_ = 0;
};

// "key\tvalue": the value, kept whole; none without a tab or with an
// empty key or value.
std::optional<std::string> ValueOf(const std::string& line) {
  // Only the first tab separates, so a value may hold further tabs.
  const size_t tab = line.find('\t');
  if (tab == std::string::npos || tab == 0 || tab + 1 >= line.size()) return std::nullopt;
  return line.substr(tab + 1);
}

// A whole number and nothing but blanks after it.
std::optional<int> IntOf(const std::string& text) {
  // Reading as a double lets the range be tested before the cast: "2.5" fails the floor test, and
  // a number beyond 2147483647 in either direction is refused instead of overflowing.
  const char* end = nullptr;
  const double v = StrToDouble(text.c_str(), &end);
  if (end == text.c_str() || !std::isfinite(v) || v != std::floor(v) || std::fabs(v) > 2147483647.0)
    return std::nullopt;
  for (const char* p = end; *p; ++p)
    if (*p != ' ' && *p != '\t') return std::nullopt;
  return static_cast<int>(v);
}

// A missing value and a malformed one both come back as none, so callers simply keep what they
// had.
std::optional<int> IntValueOf(const std::string& line) {
  const std::optional<std::string> v = ValueOf(line);
  return v ? IntOf(*v) : std::nullopt;
}

// Empty fields are kept, so positions stay fixed: "3\tRound\t\t5" gives four fields, the third
// empty. A line without tabs gives one field.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return out;
    start = tab + 1;
  }
}

// A version-0 merge line: a spread of 0.0 after each member's flag.
std::string AddMergeSpreads(const std::string& line) {
  // Trailing blanks go first, or they would end up between the last flag and its spread.
  const std::string text = TrimRight(line);
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    fields.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    out += fields[i];
    // The first three fields are left alone, then every second one gets a spread: "a,b,c,d,e,f"
    // becomes "a,b,c,d,0.0,e,f,0.0".
    if (i >= 3 && (i - 3) % 2 == 0) out += ",0.0";
  }
  return out;
}

// An empty line is never a section title.
bool Is(const std::string& line, char c) { return !line.empty() && line[0] == c; }

}  // namespace

std::string FormatDxfSettings(const COpenDXF& dlg, const COrvaneDoc& doc) {
  std::string t;
  auto line = [&t](const std::string& s) { t += s + "\n"; };
  line("***Vorplex! DXF Configuration***");
  line(StrFormat("VERSION:\t%d", kWrittenVersion));
  line("TYPE:\t0");
  line(StrFormat("UNITS:\t%d", dlg.m_nUnits));
  line("SCALE:\t" + dlg.m_strScale);
  for (const HeaderKey& k : kHeaderKeys) {
    if (k.isInt)
      line(StrFormat("%s\t%d", k.fileKey, GetProfileInt(kSection, k.profileKey, k.defaultInt)));
    else
      line(std::string(k.fileKey) + "\t" + GetProfileString(kSection, k.profileKey, k.defaultText));
  }
  line("***Vorplex! Layer***");
  for (size_t i = 0; i < dlg.m_astrLayerNames.size(); ++i) {
    // A layer with no matching flag counts as switched off.
    if (i >= dlg.m_astrLayerFlags.size() || dlg.m_astrLayerFlags[i] != "ON") continue;
    line(dlg.m_astrLayerNames[i]);
    // A missing row is still written, as an empty line; without it the reader would take the next
    // layer's name for this layer's row.
    line(i < dlg.m_astrLayerRows.size() ? dlg.m_astrLayerRows[i] : std::string());
  }
  line("***Vorplex! Merge***");
  line(StrFormat("WRITE_MERGE_ONLY:\t%d", dlg.m_nWriteMergeOnly));
  for (const std::string& def : dlg.m_astrMergeDefinitions) line(def);
  line("***Vorplex! Aperture (Internal Format)***");
  for (int s = 0; s < kApertureSlots; ++s) {
    const size_t si = static_cast<size_t>(s);
    // An empty shape marks an unused slot. Since the reader changes only the slots a file lists,
    // loading leaves these as they are in the document.
    if (doc.m_astrApertureShape[si].empty()) continue;
    // The last field may be empty, but its tab is written, so the line still splits into five.
    line(StrFormat("%d\t%s\t%d\t%d\t%s", s, doc.m_astrApertureShape[si].c_str(),
                   SaturatingInt(doc.m_pApertureSize[si].x), SaturatingInt(doc.m_pApertureSize[si].y),
                   doc.GetCustomApertureName(s).c_str()));
  }
  line("***Vorplex! Color***");
  for (int i = 0; i < kColourLines; ++i) line("0");
  return t;
}

int ReadDxfSettings(const std::string& text, COpenDXF& dlg, COrvaneDoc& doc) {
  Lines in(text);
  std::string line;
  int version = 0;
  ui::DialogWindow* w = dlg.Window();
  // Units reach the dialog only here, from the profile and clamped to 0..5, so a bad stored value
  // cannot become an index. The members must be final before they are sent to the window.
  auto finish = [&] {
    dlg.m_nUnits = std::clamp(GetProfileInt(kSection, "Units", 0), 0, 5);
    if (w) {
      dlg.UpdateData(false);
      dlg.CountLayersOn();
    }
    return version;
  };

  // Version and type.
  if (!in.Next(line) || !in.Next(line)) return finish();
  // The second line is the version in newer files but already the type in version 0. Comparing the
  // key keeps "TYPE:\t0" from being read as a version, and that line is then used below without
  // reading another.
  const std::optional<int> v = IntValueOf(line);
  if (v && line.substr(0, line.find('\t')) == "VERSION:") {
    version = *v;
    if (!in.Next(line)) return finish();
  }
  if (const std::optional<int> type = IntValueOf(line)) WriteProfileInt(kSection, "Type", *type);

  // Units and scale.
  if (!in.Next(line)) return finish();
  if (const std::optional<int> units = IntValueOf(line); units && *units >= 0 && *units <= 5)
    WriteProfileInt(kSection, "Units", *units);
  // Older files have no scale line; reading one anyway would shift all the options that follow.
  if (version >= 3) {
    if (!in.Next(line)) return finish();
    if (const std::optional<std::string> scale = ValueOf(line)) dlg.m_strScale = *scale;
  } else {
    dlg.m_strScale = "1.0";
  }

  // The DXFIn options, one line each.
  for (const HeaderKey& k : kHeaderKeys) {
    if (version < k.fromVersion) continue;
    if (!in.Next(line)) return finish();
    if (k.isInt) {
      // A malformed value leaves the stored option alone, but its line is used up, so the next
      // option still lines up.
      if (const std::optional<int> value = IntValueOf(line)) WriteProfileInt(kSection, k.profileKey, *value);
    } else if (const std::optional<std::string> value = ValueOf(line)) {
      WriteProfileString(kSection, k.profileKey, *value);
    }
  }

  // Layers: a name line, then its row unless a section line follows.
  if (!in.Next(line)) return finish();
  // Cleared only once the section title has been read: a file that ends within the options keeps
  // the dialog's layers.
  dlg.m_astrLayerNames.clear();
  dlg.m_astrLayerFlags.clear();
  dlg.m_astrLayerRows.clear();
  if (w) w->SetGridRowCount(res::IDC_OPENDXF_GRID, 0);
  bool ended = !in.Next(line);
  while (!ended && !Is(line, '*')) {
    // Blank lines are skipped only where a name is expected; after a name, a blank line is that
    // layer's empty row.
    if (Trim(line).empty()) {
      ended = !in.Next(line);
      continue;
    }
    const std::string name = line;
    std::string row;
    ended = !in.Next(line);
    const bool hasRow = !ended && !Is(line, '*');
    if (hasRow) row = line;
    // The three lists share one index and must grow together.
    dlg.m_astrLayerNames.push_back(name);
    dlg.m_astrLayerFlags.push_back("ON");
    dlg.m_astrLayerRows.push_back(row);
    DxfLayerRow r;
    // Old rows hold three numbers: "1,0,1" sets fill, outline and round flash. A partial match may
    // already have set some of them, so on failure all three are taken from the profile.
    if (version < 5) {
      r.m_nPec = GetProfileInt(kSection, "Pec", 1);
      r.m_nFrs = GetProfileInt(kSection, "Frs", 0);
      if (StrScan(row.c_str(), "%d,%d,%d", &r.m_nFillClosed, &r.m_nOutPoly, &r.m_nFlashRound) != 3) {
        r.m_nFillClosed = GetProfileInt(kSection, "FillClosed", 0);
        r.m_nOutPoly = GetProfileInt(kSection, "OutPoly", 0);
        r.m_nFlashRound = GetProfileInt(kSection, "FlashRound", 0);
      }
    } else if (!DxfLayerRow::Parse(row, &r)) {
      r = DxfLayerRow{GetProfileInt(kSection, "FillClosed", 0), GetProfileInt(kSection, "OutPoly", 0),
                      GetProfileInt(kSection, "Pec", 1), GetProfileInt(kSection, "FlashRound", 0),
                      GetProfileInt(kSection, "Frs", 0)};
    }
    // The parsed values feed only the grid; the dialog's list keeps the row's text as read.
    if (w)
      CGridDxf::AppendLayer(*w, res::IDC_OPENDXF_GRID, name, r.m_nFillClosed, r.m_nOutPoly, r.m_nFlashRound,
                            r.m_nFrs);
    // Without a row, the line already holds the next section title, which the loop condition must
    // still see.
    if (hasRow) ended = !in.Next(line);
  }
  if (ended) return finish();

  // Merge definitions.
  if (!in.Next(line)) return finish();
  if (const std::optional<int> flag = IntValueOf(line)) dlg.m_nWriteMergeOnly = *flag;
  dlg.m_astrMergeDefinitions.clear();
  ended = !in.Next(line);
  for (; !ended && !Is(line, '*'); ended = !in.Next(line)) {
    // The loop's own step still reads the next line after this skip.
    if (line.size() <= 1) continue;
    dlg.m_astrMergeDefinitions.push_back(version >= 1 ? line : AddMergeSpreads(line));
  }
  if (ended || version < 3) return finish();

  // The aperture table and the block bindings.
  dlg.m_astrApertureBlocks.clear();
  ended = !in.Next(line);
  for (; !ended && !Is(line, '*'); ended = !in.Next(line)) {
    if (line.size() < 2) continue;
    const std::vector<std::string> f = SplitTabs(line);
    // Four fields are accepted as a line without a custom name. An empty shape is refused because
    // it would mark the slot unused.
    if (f.size() < 4 || f.size() > 5 || f[1].empty()) continue;
    const std::optional<int> slot = IntOf(f[0]), x = IntOf(f[2]), y = IntOf(f[3]);
    // Everything is checked before the first assignment, so a bad line never leaves a slot half
    // changed.
    if (!slot || !x || !y || *slot < 0 || *slot >= kApertureSlots || *x < 0 || *y < 0) continue;
    const size_t si = static_cast<size_t>(*slot);
    const std::string custom = f.size() == 5 ? f[4] : std::string();
    doc.m_astrApertureShape[si] = f[1];
    doc.m_pApertureSize[si].x = *x;
    doc.m_pApertureSize[si].y = *y;
    // A custom name "PAD" in slot 12 gives the definition "PAD*" and the binding "PAD - 12".
    doc.m_astrApertureDefinition[si] = custom.empty() ? std::string() : custom + "*";
    if (!custom.empty()) dlg.m_astrApertureBlocks.push_back(StrFormat("%s - %d", custom.c_str(), *slot));
  }
  // Version 4 on: the colour lines follow; nothing reads them.
  return finish();
}

}  // namespace vorplex
