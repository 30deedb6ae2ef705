// The tool table model: grid texts, validation, OK, Clear and the *.mts
// settings file.
#include "nc/milltable.h"

#include <cmath>
#include <map>

#include "document/orvanedoc.h"
#include "nc/tooltext.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/ui/uihost.h"

namespace vorplex {

// Keeps the tool table as display text and turns it into numbers when a cell is validated, the
// rows are stored or a settings file is read. Fill, Clear and ReadText all write rows through
// FillRow, so document tools, blank tools and file tools come out in the same format. Store later
// parses those texts back into the document's tools and then resizes the apertures bound to them.
// Tab widths have no column: ReadText parks them in a side array with a flag per row, Store
// honours the flags, and Fill and Clear drop them.
const char* const MillTableModel::kDcodeChoiceTitle = "Dcode\tShape Description  ";
const char* const MillTableModel::kUniqueDcodeWarning =
    "Aperture/Dcode Reference Warning:\n\nEach Tool Must have its own unique Aperture/Dcode.";
const char* const MillTableModel::kNoVersionMessage = "Open Mill Table:  Unable to Open File!";

namespace {

constexpr const char* kFileTitle = "Vorplex 2000 Mill/Route Table Settings";
// Starts with "TOOL=" like the data lines, but '#' is not a number, so ReadToolLine reports no
// fields and ReadText passes over it.
constexpr const char* kFileColumns = "TOOL=#,SIZE,COMP,FEED,SPEED,ZAXIS,TAB,DCODE,PLATE,COMMENTS";
// ReadText compares whole lines with the two unit texts, so a trailing space or different case
// leaves the unit as it was.
constexpr const char* kUnitsInch = "UNITS=INCH";
constexpr const char* kUnitsMm = "UNITS=MM";
// An aperture's slot is its D-code minus 10, so slot 490 is D500 and slot 989 is D999.
constexpr int kFirstToolAperture = 490;  // D500

// Cell returns a reference, so an out-of-range read needs a string that outlives the call.
const std::string& Empty() {
  static const std::string empty;
  return empty;
}

bool InRange(int nRow, int nCol) { return nRow >= 0 && nRow < MillTableModel::kRows && nCol >= 0 && nCol < kMillColumnCount; }

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return std::string();
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// The fields of a tool line as "TOOL=%d,%lf,%lf,%lf,%lf,%lf,%lf,%d,%d,%s"
// reads them: the count of fields read up to the first that does not read
// (a literal that does not follow ends the count too).  Numbers that are
// not finite, or integers beyond the int range, do not read.
struct ToolLine {
  int fields = 0;
  long tool = 0;
  double values[6] = {};  // size, comp, feed, speed, z-axis, tab
  long dcode = 0;
  long plated = 0;
  std::string comment;    // the rest of the line after the ninth comma
};

// On failure neither p nor *out moves. The bounds matter where long has 64 bits, because ReadText
// narrows the D-code to int.
bool ReadLong(const char*& p, long* out) {
  const char* end = nullptr;
  long v = StrToLong(p, &end);
  if (end == p || v < -2147483647L || v > 2147483647L) return false;
  *out = v;
  p = end;
  return true;
}

bool ReadDouble(const char*& p, double* out) {
  const char* end = nullptr;
  double v = StrToDouble(p, &end);
  if (end == p || !std::isfinite(v)) return false;
  *out = v;
  p = end;
  return true;
}

// Each early return leaves fields at the count reached, from which ReadText decides what it may
// use. "TOOL=3,0.05,0.05,200" stops at the missing comma after 200 with fields at 4: the tool
// number and three values.
ToolLine ReadToolLine(const std::string& line) {
  ToolLine t;
  if (line.compare(0, 5, "TOOL=") != 0) return t;
  const char* p = line.c_str() + 5;
  // At the end of the line *p is the terminating null, which is simply not a comma, so a short
  // line stops here without reading past its text.
  auto comma = [&p] {
    if (*p != ',') return false;
    ++p;
    return true;
  };
  if (!ReadLong(p, &t.tool)) return t;
  t.fields = 1;
  for (double& v : t.values) {
    if (!comma() || !ReadDouble(p, &v)) return t;
    ++t.fields;
  }
  if (!comma() || !ReadLong(p, &t.dcode)) return t;
  t.fields = 8;
  if (!comma() || !ReadLong(p, &t.plated)) return t;
  t.fields = 9;
  if (!comma()) return t;
  t.comment = Trim(p);
  // An empty comment leaves the count at 9, so the plated field is still used.
  if (!t.comment.empty()) t.fields = 10;
  return t;
}

// Keeps each numeric position filled; an empty one would not parse and would end the fields of
// that line when it is read back.
std::string OrZero(const std::string& s) { return s.empty() ? std::string("0") : s; }

}  // namespace

MillTableModel::MillTableModel(COrvaneDoc& doc) : m_doc(doc) { Clear(); }

std::string MillTableModel::HeaderText(int nCol) const {
  // Unit code 1 means millimetres; any other value gives the inch captions.
  const bool mm = m_doc.m_nUnits == 1;
  switch (nCol) {
    case kMillNumber:
      return "#";
    case kMillSize:
      return mm ? "Size (mm.)" : "Size (Inch)";
    case kMillComp:
      return mm ? "Comp. (mm.)" : "Comp. (Inch)";
    case kMillFeed:
      return mm ? "Feed (mm/Sec.)" : "Feed (In/Min)";
    case kMillSpeed:
      return "Speed (RPM)";
    case kMillDepth:
      return mm ? "Z-Axis (mm)" : "Z-Axis (Inch)";
    case kMillPlated:
      return "Plated";
    case kMillDcode:
      return "Ref. Dcode";
    case kMillComment:
      return "Comments";
    default:
      return std::string();
  }
}

const char* MillTableModel::HeaderTip(int nCol) {
  static const char* const tips[kMillColumnCount] = {
      "Tool Number",       "Tool Size",        "Tool/Cutter Compensation", "Feed Rate",
      "Spindle Speed",     "Z-Axis Drill Penetration Depth", "Plated Thru Hole", "Aperture/Dcode Reference",
      "Your Comments/Notes"};
  return nCol >= 0 && nCol < kMillColumnCount ? tips[nCol] : "";
}

const char* MillTableModel::CellTip(int nCol) {
  static const char* const tips[kMillColumnCount] = {
      "Tool Number",
      "Tool Size",
      "Tool/Cutter Compensation (Leave Blank if Not required)",
      "Feed Rate (Leave Blank if Not required)",
      "Spindle Speed (Leave Blank if Not required)",
      "Z-Axis Drill Penetration Depth (Leave Blank if Not required)",
      "Plated Thru Hole",
      "Aperture/Dcode Reference",
      "Your Comments/Notes"};
  return nCol >= 0 && nCol < kMillColumnCount ? tips[nCol] : "";
}

const std::string& MillTableModel::Cell(int nRow, int nCol) const {
  return InRange(nRow, nCol) ? m_cells[static_cast<size_t>(nRow)][static_cast<size_t>(nCol)] : Empty();
}

// Stores the text as it comes. Formatting and the duplicate D-code test belong to ValidateCell, so
// text set here bypasses both.
void MillTableModel::SetCell(int nRow, int nCol, const std::string& strText) {
  if (InRange(nRow, nCol) && nCol != kMillNumber) m_cells[static_cast<size_t>(nRow)][static_cast<size_t>(nCol)] = strText;
}

// The row index is not checked here, so callers must pass 0 to kRows - 1.
void MillTableModel::FillRow(int nRow, const DrillTool& t) {
  auto& row = m_cells[static_cast<size_t>(nRow)];
  const int u = m_doc.m_nUnits;
  row[kMillNumber] = StrFormat("%d", nRow + 1);
  // Size and compensation appear only when positive, while feed, speed and depth appear whenever
  // they are not zero, so a negative depth stays visible.
  row[kMillSize] = t.m_dSize > 0.0 ? FormatToolLength(t.m_dSize, u) : std::string();
  row[kMillComp] = t.m_dComp > 0.0 ? FormatToolLength(t.m_dComp, u) : std::string();
  row[kMillFeed] = t.m_dFeed != 0.0 ? StrFormat("%.1lf", t.m_dFeed) : std::string();
  row[kMillSpeed] = t.m_dSpeed != 0.0 ? StrFormat("%.1lf", t.m_dSpeed) : std::string();
  row[kMillDepth] = t.m_dDepth != 0.0 ? FormatToolLength(t.m_dDepth, u) : std::string();
  row[kMillPlated] = t.m_bPlated != 0 ? "1" : "0";
  row[kMillDcode] = t.m_nDcode != 0 ? StrFormat("%d", t.m_nDcode) : std::string();
  row[kMillComment] = t.m_szComment.substr(0, DrillTool::kCommentMax);
}

void MillTableModel::Fill() {
  for (int r = 0; r < kRows; ++r) FillRow(r, m_doc.m_pDrillTools[r + 1]);
  // With the flags dropped, Store leaves the document's own tab widths alone, even if a file was
  // opened earlier.
  m_abTabFromFile.fill(false);
}

void MillTableModel::Clear() {
  // Running a default tool through FillRow blanks the row but still writes its number.
  for (int r = 0; r < kRows; ++r) FillRow(r, DrillTool{});
  m_abTabFromFile.fill(false);
}

void MillTableModel::BuildDcodeChoices(int nDecimals) {
  // The list is rebuilt from nothing, so it must be sent to the grid again after each call.
  m_astrChoices.clear();
  const char* fmt = nDecimals == 2 ? "%d\t%s  %.2lf : %.2lf" : "%d\t%s  %.4lf : %.4lf";
  for (int slot = kFirstToolAperture; slot < kUsedApertureSlots; ++slot) {
    const std::string& shape = m_doc.m_astrApertureShape[static_cast<size_t>(slot)];
    if (shape.empty() || shape == "Custom") continue;
    const ApertureSize& a = m_doc.m_pApertureSize[slot];
    m_astrChoices.push_back(StrFormat(fmt, slot + 10, shape.c_str(), ToolLengthToUnits(a.x, m_doc.m_nUnits),
                                      ToolLengthToUnits(a.y, m_doc.m_nUnits)));
  }
}

// Each column settles check.text first, and the assignment at the end stores it. A refused D-code
// returns before that, so the cell keeps its old text; an out-of-range cell returns as accepted
// with nothing stored. The caller has to redraw the columns listed in changed.
MillTableModel::CellCheck MillTableModel::ValidateCell(int nRow, int nCol, const std::string& typed) {
  CellCheck check;
  check.text = typed;
  if (!InRange(nRow, nCol)) return check;
  auto& row = m_cells[static_cast<size_t>(nRow)];
  const double v = AsciiToDouble(typed.c_str());
  switch (nCol) {
    case kMillSize:
      // A size that is not above zero is stored as typed and touches no other column. Typing .035
      // in a blank row stores "0.0350" as both size and compensation, then looks for an aperture.
      if (v > 0.0) {
        check.text = StrFormat("%.4lf", v);
        // Blank, zero and negative compensation all count as unset; a positive one already in the
        // row is kept.
        if (!(AsciiToDouble(row[kMillComp].c_str()) > 0.0)) {
          row[kMillComp] = check.text;
          check.changed.push_back(kMillComp);
        }
        // D-codes begin at 10, so 9 or less, including a blank cell, means the row has none yet.
        if (AsciiToInt(row[kMillDcode].c_str()) <= 9) {
          const int slot = m_doc.FindOrAddAperture(false, kFirstToolAperture, "Round", v, v, 0);
          // A full table from D500 up leaves the row without a D-code.
          if (slot >= 0) {
            // The rebuild makes the D-code given to the row appear among the choices.
            BuildDcodeChoices(m_doc.m_nUnits == 1 ? 2 : 4);
            check.choicesRebuilt = true;
            row[kMillDcode] = StrFormat("%d", slot + 10);
            check.changed.push_back(kMillDcode);
          }
        }
      }
      break;
    case kMillComp:
    case kMillDepth:
      if (v > 0.0) check.text = StrFormat("%.4lf", v);
      break;
    case kMillFeed:
    case kMillSpeed:
      if (v > 0.0) check.text = StrFormat("%.1lf", v);
      break;
    case kMillDcode: {
      const int d = AsciiToInt(typed.c_str());
      // A blank or zero D-code skips the search, so several rows may go without one. Retyping 500
      // in the row that already holds it passes, because the row does not compare with itself.
      for (int r = 0; r < kRows && d != 0; ++r) {
        if (r != nRow && AsciiToInt(m_cells[static_cast<size_t>(r)][kMillDcode].c_str()) == d) {
          check.accepted = false;
          check.message = kUniqueDcodeWarning;
          return check;
        }
      }
      break;
    }
    default:
      break;
  }
  row[static_cast<size_t>(nCol)] = check.text;
  return check;
}

// The tools must all be written before the aperture pass, which asks the document which tool owns
// a D-code and needs the finished table for that.
void MillTableModel::Store() {
  const int u = m_doc.m_nUnits;
  for (int r = 0; r < kRows; ++r) {
    const auto& row = m_cells[static_cast<size_t>(r)];
    DrillTool& t = m_doc.m_pDrillTools[r + 1];
    t.m_dSize = ToolLengthFromUnits(AsciiToDouble(row[kMillSize].c_str()), u);
    t.m_dComp = ToolLengthFromUnits(AsciiToDouble(row[kMillComp].c_str()), u);
    t.m_dDepth = ToolLengthFromUnits(AsciiToDouble(row[kMillDepth].c_str()), u);
    t.m_dFeed = AsciiToDouble(row[kMillFeed].c_str());
    t.m_dSpeed = AsciiToDouble(row[kMillSpeed].c_str());
    t.m_nDcode = AsciiToInt(row[kMillDcode].c_str());
    // Anything but exactly "0" counts as plated, blank text included.
    t.m_bPlated = row[kMillPlated] == "0" ? 0 : 1;
    t.m_szComment = row[kMillComment].substr(0, DrillTool::kCommentMax);
    // Rows no file has supplied keep the tab width already in the document.
    if (m_abTabFromFile[static_cast<size_t>(r)]) t.m_dTab = m_adTab[static_cast<size_t>(r)];
  }
  // Apertures from D500 up bound to their tool take the tool size.
  std::map<int, int> sizes;  // D-code -> size in whole ten-thousandths
  for (int i = 1; i < kDrillToolCount; ++i) {
    const DrillTool& t = m_doc.m_pDrillTools[i];
    // When several tools carry one D-code, only the one the document names as its tool sets the
    // size. The range test also keeps the slot index between 490 and 989.
    if (t.m_nDcode < 500 || t.m_nDcode > 999 || m_doc.FindToolForDcode(t.m_nDcode) != i) continue;
    const int size = SaturatingInt(t.m_dSize);
    ApertureSize& a = m_doc.m_pApertureSize[t.m_nDcode - 10];
    a.x = a.y = size;
    sizes[t.m_nDcode] = size;
  }
  if (sizes.empty()) return;
  // With the sizes gathered by D-code, one walk over the objects serves all tools.
  for (COrvaneBeam* b : m_doc.m_listBeams) {
    auto it = sizes.find(b->m_nDcode);
    if (it != sizes.end()) m_doc.ApplyApertureShape(b, "Round", it->second, it->second);
  }
}

// Cell texts go out unconverted, so the UNITS line must name the unit the cells are in. A cleared
// first row becomes "TOOL=1,0,0,0,0,0,0,0,1,".
std::string MillTableModel::SaveText() const {
  std::string out;
  auto line = [&out](const std::string& s) { out += s + "\r\n"; };
  line(kFileTitle);
  line("VER=2");
  line(m_doc.m_nUnits == 1 ? kUnitsMm : kUnitsInch);
  line(kFileColumns);
  line(std::string(58, '-'));
  for (int r = 0; r < kRows; ++r) {
    const auto& row = m_cells[static_cast<size_t>(r)];
    line(StrFormat("TOOL=%d,%s,%s,%s,%s,%s,%s,%s,%s,%s", r + 1, OrZero(row[kMillSize]).c_str(),
                   OrZero(row[kMillComp]).c_str(), OrZero(row[kMillFeed]).c_str(), OrZero(row[kMillSpeed]).c_str(),
                   OrZero(row[kMillDepth]).c_str(), "0", OrZero(row[kMillDcode]).c_str(),
                   OrZero(row[kMillPlated]).c_str(), row[kMillComment].c_str()));
  }
  return out;
}

// Tools the file does not name keep their rows, so reading overlays the table instead of replacing
// it. If a tool number occurs twice, the later line wins and both are counted.
int MillTableModel::ReadText(const std::string& bytes) {
  std::vector<std::string> lines;
  // A last line without a line feed runs to the end of the bytes; start then lands beyond the size
  // and ends the loop.
  for (size_t start = 0; start < bytes.size();) {
    size_t nl = bytes.find('\n', start);
    size_t end = nl == std::string::npos ? bytes.size() : nl;
    std::string l = bytes.substr(start, end - start);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (l.size() > kMaxLineLength) l.resize(kMaxLineLength);
    lines.push_back(l);
    start = end + 1;
  }
  long version = 0;
  const char* p = lines.size() >= 2 ? lines[1].c_str() : "";
  // The line count is tested first so that lines[1] exists. The comma expression steps over "VER="
  // before the number is read. The title line is not compared.
  if (lines.size() < 2 || lines[1].compare(0, 4, "VER=") != 0 || !(p += 4, ReadLong(p, &version))) {
    ui::AfxMessageBox(kNoVersionMessage);
    return -1;
  }
  // A UNITS line affects the tool lines after it, so it has to come before them.
  int fileUnits = m_doc.m_nUnits;
  int read = 0;
  for (size_t i = 2; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l == kUnitsInch) fileUnits = 0;
    if (l == kUnitsMm) fileUnits = 1;
    ToolLine t = ReadToolLine(l);
    // Eight fields reach through the D-code, so plated and comment may be missing. The tool bounds
    // also protect the row index below. A version under 1 yields no tools but is not an error.
    if (version < 1 || t.fields < 8 || t.tool < 1 || t.tool >= kDrillToolCount) continue;
    if (t.dcode != 0 && (t.dcode < 10 || t.dcode > 999)) continue;
    DrillTool tool;
    // Lengths pass through the internal unit, and FillRow then shows them in the document's: 25.4
    // under UNITS=MM appears as 1.0000 in an inch document.
    tool.m_dSize = ToolLengthFromUnits(t.values[0], fileUnits);
    tool.m_dComp = ToolLengthFromUnits(t.values[1], fileUnits);
    tool.m_dFeed = t.values[2];
    tool.m_dSpeed = t.values[3];
    tool.m_dDepth = ToolLengthFromUnits(t.values[4], fileUnits);
    tool.m_dTab = ToolLengthFromUnits(t.values[5], fileUnits);
    tool.m_nDcode = static_cast<int>(t.dcode);
    // Stands for version 1 files and for lines that end before the plated field.
    tool.m_bPlated = 1;
    if (version >= 2 && t.fields >= 9) tool.m_bPlated = t.plated != 0 ? 1 : 0;
    if (version >= 2 && t.fields == 10) tool.m_szComment = t.comment.substr(0, DrillTool::kCommentMax);
    const size_t r = static_cast<size_t>(t.tool - 1);
    FillRow(static_cast<int>(r), tool);
    m_adTab[r] = tool.m_dTab;
    m_abTabFromFile[r] = true;
    ++read;
  }
  return read;
}

bool MillTableModel::Save(const std::string& path) const {
  if (WriteFileAtomic(path, SaveText())) return true;
  ui::AfxMessageBox("PLEASE NOTE:\nCannot Open File for Writing!\nFile: " + path);
  return false;
}

bool MillTableModel::Open(const std::string& path) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) {
    ui::AfxMessageBox("PLEASE NOTE:\nCannot Open File for Reading!\nFile: " + path);
    return false;
  }
  // A file with a version line but no usable tool lines returns 0 and still counts as opened.
  return ReadText(bytes) >= 0;
}

}  // namespace vorplex
