// The Excellon reader of COrvaneDoc: the line dispatch, tools, drill and
// rout coordinates, routed and drilled circles, slots, arcs, drill text and
// step-and-repeat blocks.  Coordinates go through the Gerber block reader
// (AddBlockVertex, AddBlockArc) on the shared read state and the document's
// import buffer and commits.
#include "nc/excellon.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "dialogs/progressdlg.h"
#include "cadexchange/shxtext.h"
#include "document/orvanedoc.h"
#include "gerber/docimport.h"
#include "gerber/reader/reader.h"
#include "gerber/reader/readstate.h"
#include "nc/ncobjects.h"
#include "platform/complaint.h"
#include "platform/constants.h"
#include "platform/format.h"
#include "platform/paths.h"

namespace vorplex {

namespace {

// A longer line is handed on in pieces, each dispatched as a line of its own. The copy SetLine
// puts into the shared block is held to this length plus its terminator.
constexpr int kLinePiece = 119;           // characters of a line read at once
constexpr int kFirstToolSlot = 490;       // D500
constexpr double kMaxToolDiameter = 1e5;  // units; keeps the aperture sizes in range
// Total vertices that all the copies of one reader may hold, tested with kMaxRepeatCopies before
// each copy is made. In a read of several files they share one reader and so one budget.
constexpr long kMaxRepeatVertices = 4000000;
constexpr const char* kUnrecognized = "Non-Essential/Unrecognized Code - SKIPPED";
constexpr const char* kInvalidTool = "Invalid Tool Code";
constexpr const char* kNoToolAperture = "No Free Aperture from D500 for Tool - Tool Left Undefined";
constexpr const char* kInvalidRadius = "Invalid Radius for Routed Circle (Skipped)";
constexpr const char* kNoLeadPoint = "Invalid Arc Definition - No Lead Point Given";
constexpr const char* kCopiesCut = "Step and Repeat Copies Beyond the Limit - Cut";
constexpr const char* kNestingCut = "Step and Repeat Nested Too Deep - Block Not Counted";
constexpr const char* kBadCircle = "Invalid Diameter for Drilled Circle (Skipped)";

// Cleared by BeginRead and filled while reading, so it describes the last call as a whole, not its
// last file.
ExcellonReadResult g_lastRead;

bool StartsXY(const std::string& s) { return !s.empty() && (s[0] == 'X' || s[0] == 'Y'); }

double Pow10(int n) { return std::pow(10.0, n); }

// NaN gives 0 and values outside the int range stop at its ends, because casting such a double
// straight to int is undefined behaviour.
int TruncToInt(double v) {
  if (!(v == v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// The bytes 0x21..0x7E of a line piece, into `out`.
void CleanLine(std::string_view raw, std::string& out) {
  // Blanks and the line end go as well, so codes can be compared with plain string literals. Text
  // that needs its blanks has to be taken from the raw piece instead.
  out.clear();
  for (char c : raw) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x21 && u <= 0x7E) out += c;
  }
}

// The next piece of at most kLinePiece characters, ending after a line
// feed when one comes first; false at the end of the bytes.
bool NextPiece(std::string_view bytes, size_t& pos, std::string_view& piece) {
  // Each call takes at least one byte, so a caller's loop ends. A line of 200 characters and a
  // line feed comes back as pieces of 119 and 82 bytes.
  if (pos >= bytes.size()) return false;
  size_t end = pos;
  const size_t limit = std::min(bytes.size(), pos + kLinePiece);
  while (end < limit) {
    if (bytes[end++] == '\n') break;
  }
  piece = bytes.substr(pos, end - pos);
  pos = end;
  return true;
}

// Turns one line at a time into document objects. A coordinate is read into the import buffer by
// the block reader; a hit or a finished path is then committed from there. The tool map, the
// compensation list and the modal radius outlive a file, so with several files the later ones see
// what the earlier ones set.
class ExcellonReader {
 public:
  ExcellonReader(COrvaneDoc& doc, double defaultSize)
      : d_(doc), target_(doc), st_(GetGerberReadState()), block_(target_, st_), defaultSize_(defaultSize) {
    // Each tool number stands for itself until a conflicting definition moves it to another table
    // entry.
    for (int i = 0; i < 100; ++i) toolMap_[i] = i;
    W_ = ImportScaleOf(d_.m_nDecimals) * 0.001;
    st_.m_szLastX = "0";
    st_.m_szLastY = "0";
    // The negated test turns NaN into 0 as well as zero and negative sizes, before the upper limit
    // is applied.
    if (!(defaultSize_ > 0.0)) defaultSize_ = 0.0;
    defaultSize_ = std::min(defaultSize_, kMaxToolDiameter);
  }

  void ReadFile(std::string_view bytes, const std::string& path);

 private:
  void Line(std::string_view raw);
  void LogLine(const char* message, int tag) { AppendBlockComplaint(d_.m_strImportErrorLog, line_, message, tag); }
  // Makes text the current line for both this class and the block reader, which starts again at
  // its first character. Complaints quote line_, so after a call with the rest of a line they show
  // that rest only.
  void SetLine(std::string_view text) {
    line_.assign(text.substr(0, kLinePiece));
    std::memcpy(st_.m_szBlock, line_.data(), line_.size());
    st_.m_szBlock[line_.size()] = 0;
    st_.m_nPos = 0;
    st_.m_nDrawState = 1;
  }
  // Largest radius in buffer counts. Multiplied by the size of a count, scale * 0.001, it comes to
  // one million file units whatever the number format.
  double Limit() const { return 1e9 / ImportScaleOf(d_.m_nDecimals); }
  void EmptyBuffer() { d_.m_nBufferCount = 0; }
  void ReadPoint() {
    st_.m_nDrawState = 1;
    block_.AddBlockVertex();
  }
  // There is no range check here; callers look at m_nBufferCount first.
  ImportVertex& Point(int i) { return d_.m_pImportBuffer[i]; }
  COrvaneBeam* CommitPath();
  COrvaneBeam* CommitHit();
  // The list borrows the pointer and the document keeps the object. A commit that produced nothing
  // is passed over.
  void AddToPattern(COrvaneBeam* b) {
    if (b) pattern_.push_back(b);
  }
  double RadiusFromText(const std::string& text) const;
  double ToolCompensation(const char* missing);
  int DrillDcodeSlot() const { return d_.m_nImportAperture; }

  void GCode();
  void MCode();
  void ToolLine();
  void CoordinateLine();
  void DrilledCircle(size_t at);
  void DrilledSlot(size_t at);
  void RoutedCircle(const std::string& rest, int code);
  void ReadRoutArc(const std::string& rest, int dir);
  void CannedText(int code);
  void ReadCannedText(const std::string& text, double height, double rotation, int code);
  bool DefineTool(int tool, double dia, int feed, int speed, double depth);

  // Step and repeat.
  struct RepeatLine {
    double dx = 0, dy = 0;
    int mirrorX = 0, mirrorY = 0, turn = 0;
  };
  RepeatLine ReadRepeatLine(const std::string& text) const;
  bool CopyPattern();  // false when the copies were cut
  bool RepeatOnce(const RepeatLine& r);  // false when copies were cut
  void DeletePattern();
  void CopiesBecomePattern();
  void EndPattern();
  void EndStepRepeat();

  COrvaneDoc& d_;
  DocumentImportTarget target_;
  GerberReadState& st_;
  GerberReader block_;
  double defaultSize_;
  // Size of one buffer count in the file's unit: dividing a length by it gives counts. It is taken
  // once in the constructor, so the number format must be set before the reader is made.
  double W_ = 0.001;
  // From the tool number in the file to the entry of the document's tool table that holds it.
  int toolMap_[100] = {};
  // Compensations from the CP lines by their index, in ten-thousandths of an inch. Entry 0 is not
  // set by a CP line and stays 0.
  double compList_[100] = {};
  // Arc radius in buffer counts. It is modal: an arc or routed circle without an A value takes the
  // last one.
  double radius_ = 0;
  // Number of the last G00 to G03, with G05 setting it back to 0. At 2 or 3 a bare coordinate line
  // is read as another arc.
  int interp_ = 0;
  // 1 after G00, 0 after G05. It decides whether a plain coordinate line is a drill hit or one
  // more point of a path.
  int rout_ = 0;
  // Signed compensation in inches, positive for left (G41) and negative for right (G42), put on a
  // path when it is committed.
  double comp_ = 0;
  std::vector<COrvaneBeam*> pattern_, copies_;  // objects of the document
  // Offset in micro-inches at which the next copy of the pattern is placed, summed over the repeat
  // lines.
  double stepX_ = 0, stepY_ = 0;
  RepeatLine flags_;
  // Number of step-and-repeat blocks now open.
  int depth_ = 0;
  bool repeatsInBlock_ = false;
  long copiesMade_ = 0, verticesCopied_ = 0;
  std::string line_;
  std::string clean_;
  // The line before cleaning, kept because drill text needs its blanks.
  std::string_view raw_;
  // The bytes and the position are members because drill text takes its coordinate line from the
  // stream itself, ahead of the main loop.
  std::string_view bytes_;
  size_t pos_ = 0;

 public:
  ~ExcellonReader() = default;
};

// A single point makes no path. The buffer is empty afterwards in either case, so the next path
// starts fresh.
COrvaneBeam* ExcellonReader::CommitPath() {
  COrvaneBeam* b = d_.m_nBufferCount > 1 ? d_.CommitImportPolyline() : nullptr;
  d_.m_nBufferCount = 0;
  return b;
}

COrvaneBeam* ExcellonReader::CommitHit() {
  const int n = d_.m_nBufferCount;
  if (n < 1) return nullptr;
  // Only the newest point counts for a hit, so it is moved to the front and points left from
  // earlier lines are dropped.
  Point(0) = Point(n - 1);
  d_.m_nBufferCount = 1;
  COrvaneBeam* b = d_.CommitImportFlash();
  d_.m_nBufferCount = 0;
  return b;
}

// With a decimal point the text is a length in the file's unit. Without one it is a coordinate
// number, which ParseNcNumber gives in millionths of that unit, hence the factor 1e-6. Both are
// then divided by W_ to get counts.
double ExcellonReader::RadiusFromText(const std::string& text) const {
  double counts;
  if (text.find('.') != std::string::npos)
    counts = AsciiToDouble(text.c_str()) / W_;
  else
    counts = ParseNcNumber(d_, text) * 1e-6 / W_;
  const double limit = Limit();
  if (counts > limit) counts = limit;
  if (counts < -limit) counts = -limit;
  return counts;
}

// Finds the tool through its D code, which is the aperture slot plus 10, and turns its table value
// from ten-thousandths of an inch into inches. An aperture without a tool is logged with the
// caller's message and gives 0.
double ExcellonReader::ToolCompensation(const char* missing) {
  const int tool = d_.FindToolForDcode(d_.m_nImportAperture + 10);
  if (tool < 1 || tool >= kDrillToolCount) {
    AppendComplaint(d_.m_strImportErrorLog, missing, 3);
    return 0.0;
  }
  return d_.m_pDrillTools[tool].m_dComp / 10000.0;
}

// Starts each file in drill mode, without compensation and with no points waiting.
void ExcellonReader::ReadFile(std::string_view bytes, const std::string& path) {
  bytes_ = bytes;
  pos_ = 0;
  rout_ = 0;
  comp_ = 0;
  EmptyBuffer();
  d_.m_strImportErrorLog += "\nDrill/Rout File: " + path + "\n";
  std::string_view piece;
  while (NextPiece(bytes_, pos_, piece)) Line(piece);
}

void ExcellonReader::Line(std::string_view raw) {
  raw_ = raw;
  CleanLine(raw, clean_);
  if (clean_.empty()) return;
  SetLine(clean_);
  const std::string& l = line_;
  switch (l[0]) {
    case 'A': {
      // A radius on a line of its own only sets the modal value for later arcs.
      const std::string text = d_.ReadNumber(l.c_str(), 1);
      if (!text.empty()) radius_ = RadiusFromText(text);
      return;
    }
    case 'C': {
      if (l == "CCW,OFF" || l == "CCW,ON") return;
      int tool = 0;
      double value = 0;
      // The value is in the file's unit and is stored in ten-thousandths of an inch, one
      // millimetre being 393.7 of them. "CP,1,0.05" in an inch file stores 500 at index 1. The
      // unit line must therefore come before the CP lines.
      if (StrScan(l.c_str(), "CP,%d,%lf", &tool, &value) == 2 && tool >= 1 && tool <= 99 && std::isfinite(value))
        compList_[tool] = value * (d_.m_nUnits == 1 ? 393.7 : 10000.0);
      return;
    }
    // Header words such as "FMAT,2" and "DETECT,ON", comments and the end-of-header mark are
    // passed over without a complaint.
    case 'D': case 'F': case 'H': case 'S': case 'V': case 'Z': case '%': case '/':
      return;
    case 'G':
      GCode();
      return;
    case 'I':
      // LZ and TZ name the zeros that are kept, while the field holds the ones left out: LZ means
      // trailing zeros are suppressed (1), TZ leading ones (0).
      if (l == "INCH,LZ") {
        d_.m_nUnits = 0;
        d_.m_nZeroSuppression = 1;
      } else if (l == "INCH,TZ") {
        d_.m_nUnits = 0;
        d_.m_nZeroSuppression = 0;
      } else if (l == "INCH," || l == "INCH") {
        d_.m_nUnits = 0;
      }
      return;
    case 'M':
      // The unit words share their first letter with the M codes, so they are compared before the
      // rest goes to MCode.
      if (l == "METRIC,LZ") {
        d_.m_nUnits = 1;
        d_.m_nZeroSuppression = 1;
      } else if (l == "METRIC,TZ") {
        d_.m_nUnits = 1;
        d_.m_nZeroSuppression = 0;
      } else if (l == "METRIC," || l == "METRIC") {
        d_.m_nUnits = 1;
      } else {
        MCode();
      }
      return;
    case 'R': {
      if (l == "R" || (l.size() > 1 && l[1] == ',')) return;
      int count = 0, m = 0;
      char c = 0;
      char rest[2];
      // Three conversions are enough: the count, the M number and one character after it.
      // "R3M02X1000" gives 3, 2 and 'X', and the repeat line is then read from the 'M' on.
      if (StrScan(l.c_str(), "R%dM%d%c%1s", &count, &m, &c, rest) >= 3) {
        const size_t at = l.find('M');
        const RepeatLine r = ReadRepeatLine(l.substr(at));
        repeatsInBlock_ = true;
        for (int k = 0; k < count; ++k) {
          // With nothing to copy, the offset of all remaining repeats is added in one go, so a
          // huge count costs no loop. For count 3 and dx 1000 the step grows by 3000.
          if (pattern_.empty()) {
            const double left = static_cast<double>(count - k);
            stepX_ += r.dx * left;
            stepY_ += r.dy * left;
            flags_ = r;
            break;
          }
          // Once a limit is reached the other repeats would be cut as well, so the loop stops
          // after a single complaint.
          if (!RepeatOnce(r)) break;  // cut
        }
        return;
      }
      LogLine(kUnrecognized, 3);
      return;
    }
    case 'T':
      ToolLine();
      return;
    case 'X':
    case 'Y':
      CoordinateLine();
      return;
    default:
      LogLine(kUnrecognized, 3);
      return;
  }
}

void ExcellonReader::GCode() {
  const std::string number = d_.ReadSignedInteger(line_, 1);
  if (number.empty()) return;
  const int g = AsciiToInt(number.c_str());
  // ReadSignedInteger leaves the place where the number ended in g_nTokenPos, so the rest of the
  // line is taken before another number is read.
  const std::string rest = line_.substr(std::min(static_cast<size_t>(g_nTokenPos), line_.size()));
  switch (g) {
    case 0:
      rout_ = 1;
      interp_ = 0;
      if (StartsXY(rest)) {
        SetLine(rest);
        // A G00 move starts a new path: older points are dropped and its target becomes the lead
        // point for the G01, G02 or G03 that follows.
        EmptyBuffer();
        ReadPoint();
      }
      return;
    case 1:
      interp_ = 1;
      if (StartsXY(rest)) {
        SetLine(rest);
        ReadPoint();
      }
      return;
    case 2:
    case 3:
      // The direction is kept, so later lines with coordinates alone continue as arcs.
      interp_ = g;
      ReadRoutArc(rest, g);
      return;
    case 5:
      rout_ = 0;
      interp_ = 0;
      return;
    case 32:
    case 33:
      RoutedCircle(rest, g);
      return;
    case 40:
      comp_ = 0;
      return;
    case 41:
      comp_ = ToolCompensation("Missing Tool Compensation - Left");
      return;
    case 42:
      comp_ = -ToolCompensation("Missing Tool Compensation - Right");
      return;
    case 84:
      DrilledCircle(line_.find("G84"));
      return;
    case 85:
      DrilledSlot(line_.find("G85"));
      return;
    default:
      return;
  }
}

// Codes that are not handled here pass without a complaint, unlike an unknown first letter in
// Line.
void ExcellonReader::MCode() {
  int m = 0;
  if (StrScan(line_.c_str(), "M%d", &m) != 1) return;
  switch (m) {
    case 1:
    case 24:
      EndPattern();
      return;
    case 2:
    case 26:
      repeatsInBlock_ = true;
      // One repeat line makes one copy of the pattern; the R form repeats the same step.
      RepeatOnce(ReadRepeatLine(line_));
      return;
    case 8:
    case 27:
      EndStepRepeat();
      return;
    case 16:
    case 17:
      // Fewer than two points make no path and are thrown away. A path joins the pattern so that a
      // later repeat line copies it too.
      if (d_.m_nBufferCount >= 2) {
        COrvaneBeam* b = CommitPath();
        AddToPattern(b);
        if (b && comp_ != 0.0) b->m_dX = comp_;
      }
      EmptyBuffer();
      return;
    case 25:
      // Only the pointer lists are emptied; the objects they named stay in the document.
      pattern_.clear();
      copies_.clear();
      repeatsInBlock_ = false;
      if (depth_ >= kMaxRepeatNesting) {
        LogLine(kNestingCut, 3);
        return;
      }
      ++depth_;
      return;
    case 97:
    case 98:
      CannedText(m);
      return;
    default:
      return;
  }
}

// A new "Round" aperture from D500 up bound to the tool; false (the line
// logged, the tool and the aperture in force unchanged) when no slot is free.
bool ExcellonReader::DefineTool(int tool, double dia, int feed, int speed, double depth) {
  // The D code of a slot is the slot plus 10, so slot 490 is D500. The tool entry is written after
  // the slot is known to be valid, and its size is read back from the aperture so that both agree.
  const int slot = d_.FindOrAddAperture(false, kFirstToolSlot, "Round", dia, dia, 0);
  if (slot < 0) {
    LogLine(kNoToolAperture, 3);
    return false;
  }
  DrillTool& t = d_.m_pDrillTools[tool];
  t.m_nDcode = slot + 10;
  t.m_dSize = t.m_dTab = d_.m_pApertureSize[slot].x;
  t.m_dFeed = feed;
  t.m_dSpeed = speed;
  t.m_dDepth = depth;
  d_.m_nImportAperture = slot;
  return true;
}

// Handles definition and selection alike: the number, then an optional size after 'C' with feed,
// speed and depth, and last the choice of the aperture that following hits use.
void ExcellonReader::ToolLine() {
  st_.m_dIncX = st_.m_dIncY = 0;
  const std::string token = d_.ReadSignedInteger(line_, 1);
  if (token.empty()) {
    LogLine(kInvalidTool, 3);
    return;
  }
  int tool;
  // Four digits are two numbers: "T0102" is tool 1 with compensation index 2, and "T0100" sets its
  // compensation to 0.
  if (token.size() == 4) {
    tool = AsciiToInt(token.substr(0, 2).c_str());
    const int index = AsciiToInt(token.substr(2).c_str());
    if (tool >= 1 && tool <= 99 && index >= 0 && index <= 99)
      d_.m_pDrillTools[toolMap_[tool]].m_dComp = compList_[index];
  } else {
    // More than nine characters may not fit an int, so such a token is turned into a number that
    // the range test rejects.
    tool = token.size() > 9 ? -1 : AsciiToInt(token.c_str());
  }
  if (tool < 1 || tool > 99) {
    LogLine(kInvalidTool, 3);
    return;
  }
  const bool metric = d_.m_nUnits == 1;
  bool noSlot = false;
  const size_t c = line_.find('C', 1);
  if (c != std::string::npos) {
    double dia = 0;
    // A missing, unreadable, negative or NaN diameter becomes 0, which below means that the line
    // states no size.
    if (StrScan(line_.c_str() + c + 1, "%lf", &dia) != 1 || !(dia > 0)) dia = 0;
    dia = std::min(dia, kMaxToolDiameter);
    int feed = 0, speed = 0;
    const size_t f = line_.find('F', 1), s = line_.find('S', 1), z = line_.find('Z', 1);
    if (f == std::string::npos || StrScan(line_.c_str() + f + 1, "%d", &feed) != 1 || feed <= 0) feed = 0;
    if (s == std::string::npos || StrScan(line_.c_str() + s + 1, "%d", &speed) != 1 || speed <= 0) speed = 0;
    double depth = 0;
    if (z != std::string::npos)
      depth = ParseNcNumber(d_, line_.substr(z + 1)) * 1e-6 * (metric ? 393.7 : 10000.0);
    DrillTool& t = d_.m_pDrillTools[tool];
    // A tool the table does not have yet is defined directly under its own number.
    if (t.m_nDcode == 0 && dia > 0) {
      noSlot = !DefineTool(tool, dia, feed, speed, depth);
    } else if (t.m_nDcode != 0 && dia > 0) {
      const double size = dia * (metric ? 393.7 : 10000.0);
      // Repeating a definition with the same values changes nothing. A different one must not
      // alter the entry, which earlier objects may use, so it goes to a free tool. If T1 is held
      // at 300 and "T1C0.035" comes in inches (350) with tool 7 free, toolMap_[1] becomes 7 and a
      // later "T1" selects tool 7.
      if (!(d_.NearlyEqual(t.m_dSize, size, 5) && t.m_dFeed == feed && t.m_dSpeed == speed && t.m_dDepth == depth)) {
        const int n = d_.FindFreeTool();
        if (n >= 1 && n <= 99) {
          if (DefineTool(n, dia, feed, speed, depth)) {
            toolMap_[tool] = n;
            AppendComplaint(d_.m_strImportErrorLog,
                            StrFormat("Tool #%d is Already Defined, Substitute with Tool#%d", tool, n), 3);
          }
        }
      }
    }
  }
  // A tool used without a size gets the caller's default. When the search for a slot has just
  // failed it is not tried again, which would log the same complaint twice.
  if (d_.m_pDrillTools[tool].m_nDcode == 0 && !noSlot) {
    if (DefineTool(tool, defaultSize_, 0, 0, 0))
      AppendComplaint(d_.m_strImportErrorLog,
                      StrFormat("Tool #%d has undefined Diameter size, using %.4lf", tool, defaultSize_), 3);
  }
  // The tool is looked up through the map, so a number that was moved selects its substitute. An
  // undefined tool has D code 0 and leaves the aperture in force.
  const int dcode = d_.m_pDrillTools[toolMap_[tool]].m_nDcode;
  if (dcode >= 10 && dcode - 10 < kApertureSlots) {
    d_.m_nImportAperture = dcode - 10;
    d_.m_nImportWidth = static_cast<int>(d_.m_pApertureSize[dcode - 10].x) / 10;
  }
}

// The order of the tests matters: an arc mode claims the line first, then an embedded G84 or G85,
// and only what remains is a plain point. In rout mode that point stays in the buffer until M16 or
// M17 commits the path.
void ExcellonReader::CoordinateLine() {
  if (interp_ == 2 || interp_ == 3) {
    ReadRoutArc(line_, interp_);
    return;
  }
  const size_t g84 = line_.find("G84");
  if (g84 != std::string::npos) {
    DrilledCircle(g84);
    return;
  }
  const size_t g85 = line_.find("G85");
  if (g85 != std::string::npos) {
    DrilledSlot(g85);
    return;
  }
  ReadPoint();
  if (rout_ == 0) {
    COrvaneBeam* b = CommitHit();
    if (b) b->m_nNcCode = NcDrillHit;
    AddToPattern(b);
  }
}

// X..Y..G84X<diameter>, or G84X<diameter> about the last position.  The
// diameter with a decimal point is in the file's unit; without one it is
// a coordinate number, the form the drill writer gives it.
void ExcellonReader::DrilledCircle(size_t at) {
  EmptyBuffer();
  ReadPoint();
  if (d_.m_nBufferCount < 1) return;
  const ImportVertex c = Point(d_.m_nBufferCount - 1);
  const std::string text = at + 4 <= line_.size() ? d_.ReadNumber(line_.c_str(), static_cast<int>(at + 4)) : "";
  double dia;  // file units
  if (text.empty())
    dia = 0.125;
  else if (text.find('.') != std::string::npos)
    dia = AsciiToDouble(text.c_str());
  else
    dia = ParseNcNumber(d_, text) * 1e-6;
  // Half the diameter, converted to counts: a diameter of 0.25 gives 0.125 file units before the
  // division by W_.
  double r = dia / 2.0 / W_;
  r = std::min(r, Limit());
  EmptyBuffer();
  if (!(r > 0)) {
    LogLine(kBadCircle, 3);
    return;
  }
  // The circle is made of two half turns, right to left and back, because a single arc would start
  // and end at the same point.
  DPoint right(c.m_dX + r, c.m_dY), left(c.m_dX - r, c.m_dY), centre(c.m_dX, c.m_dY);
  DPoint s = right;
  d_.InterpolateArc(s, left, centre, kArcCounterClockwise);
  s = left;
  d_.InterpolateArc(s, right, centre, kArcCounterClockwise);
  COrvaneBeam* b = CommitPath();
  if (b) b->m_nNcCode = NcDrillCircleG84;
}

void ExcellonReader::DrilledSlot(size_t at) {
  EmptyBuffer();
  ReadPoint();
  // What follows the three characters of G85 is the far end. "X1000Y1000G85X2000Y1000" leaves
  // "X2000Y1000", which is made the current line and read as the second point.
  const std::string rest = line_.substr(std::min(at + 3, line_.size()));
  if (rest.empty()) return;
  SetLine(rest);
  ReadPoint();
  COrvaneBeam* b = CommitPath();
  if (b) b->m_nNcCode = NcDrillSlotG85;
}

void ExcellonReader::RoutedCircle(const std::string& rest, int code) {
  if (!StartsXY(rest)) return;
  const size_t a = rest.find('A');
  // An A value replaces the modal radius; without one the last radius is used, and it must be
  // positive.
  if (a != std::string::npos) radius_ = RadiusFromText(rest.substr(a + 1));
  if (!(radius_ > 0)) {
    LogLine(kInvalidRadius, 13);
    EmptyBuffer();
    return;
  }
  SetLine(rest);
  ReadPoint();
  if (d_.m_nBufferCount < 1) return;
  const ImportVertex c = Point(0);
  const double r = radius_;
  const DPoint centre(c.m_dX, c.m_dY), top(c.m_dX, c.m_dY + r), bottom(c.m_dX, c.m_dY - r);
  const int dir = code == 32 ? kArcClockwise : kArcCounterClockwise;
  // Two half turns again, here from the top to the bottom and back, in the direction the code
  // gives.
  DPoint s = top;
  d_.InterpolateArc(s, bottom, centre, dir);
  s = bottom;
  d_.InterpolateArc(s, top, centre, dir);
  COrvaneBeam* b = CommitPath();
  if (b) {
    b->m_nNcCode = code;
    AddToPattern(b);
    b->m_dX = ToolCompensation("Missing Tool Compensation - Circle (G32-G33)");
    b->m_dY = kRoutMark;
  }
  EmptyBuffer();
}

void ExcellonReader::ReadRoutArc(const std::string& rest, int dir) {
  if (!StartsXY(rest)) return;
  SetLine(rest);
  st_.m_nArcDirection = dir;
  st_.m_bSingleQuadrant = 0;
  if (rest.find('I') != std::string::npos && rest.find('J') != std::string::npos) {
    block_.AddBlockArc(dir);
    return;
  }
  ReadPoint();
  const size_t a = rest.find('A');
  if (a != std::string::npos) {
    const std::string text = d_.ReadNumber(rest.c_str(), static_cast<int>(a + 1));
    radius_ = RadiusFromText(text);
  }
  const int n = d_.m_nBufferCount;
  // The arc starts at the point before this one, so the buffer must already hold a point from an
  // earlier move.
  if (n < 2) {
    LogLine(kNoLeadPoint, dir == kArcClockwise ? 21 : 22);
    return;
  }
  const DPoint s(Point(n - 2).m_dX, Point(n - 2).m_dY), e(Point(n - 1).m_dX, Point(n - 1).m_dY);
  const double h = PointDistance(s, e) / 2.0;
  const double ang = DirectionAngle(s, e);
  PolarPoint(s.x, s.y, ang, h);
  // PolarPoint leaves its result in two globals, so it is copied before the next call overwrites
  // them.
  const DPoint m(g_dResultX, g_dResultY);
  DPoint centre = m;
  // The centre lies on the perpendicular through the middle of the chord, right of the travel for
  // clockwise and left for counter-clockwise, which picks the shorter arc. A chord of 6 with
  // radius 5 gives h = 3 and an offset of 4. A radius below half the chord cannot reach both ends,
  // so the middle stays the centre and the arc is a half circle.
  if (radius_ >= h) {
    const double off = std::sqrt(radius_ * radius_ - h * h);
    PolarPoint(m.x, m.y, dir == kArcClockwise ? ang - kPi / 2 : ang + kPi / 2, off);
    centre = DPoint(g_dResultX, g_dResultY);
  }
  // Both ends are taken off the buffer because InterpolateArc puts the points of the arc there
  // itself.
  d_.m_nBufferCount = n - 2;
  DPoint start = s;
  d_.InterpolateArc(start, e, centre, dir);
}

// The text starts after the first four characters of the raw line. The following line holds the
// position and is taken from the stream here, so the main loop does not read it as a hit.
void ExcellonReader::CannedText(int code) {
  std::string text = raw_.size() > 4 ? std::string(raw_.substr(4)) : std::string();
  // The line end is not part of the text.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  const int slot = d_.m_nImportAperture;
  const double size = slot >= 0 && slot < kApertureSlots ? d_.m_pApertureSize[slot].x : 0.0;
  // The height in inches follows the tool size: 300 (0.03 inch) gives 0.246, or 8.2 times the
  // diameter.
  const double height = size * 100.0 * 8.2e-6;
  std::string_view piece;
  if (!NextPiece(bytes_, pos_, piece)) return;
  EmptyBuffer();
  CleanLine(piece, clean_);
  SetLine(clean_);
  ReadPoint();
  // M98 text is turned by a quarter circle, in radians.
  ReadCannedText(text, height, code == 98 ? 1.5707 : 0.0, code);
}

// One drill-text group: the text in "romans.shx" at the buffer's first
// point, made through the document's SHX text builder with the tool's
// aperture, every object of it carrying the code.  The builder takes
// micro-inches, so the number format is set to whole micro-inches of an
// inch for the call and restored after it.
void ExcellonReader::ReadCannedText(const std::string& text, double height, double rotation, int code) {
  if (text.empty() || d_.m_nBufferCount < 1) {
    EmptyBuffer();
    return;
  }
  // The position is converted with the file's own number format, so this has to be done before the
  // format is changed for the text builder.
  const double unit = ImportScaleOf(d_.m_nDecimals) * 0.001;
  double x = Point(0).m_dX * unit, y = Point(0).m_dY * unit;  // the file's unit
  if (d_.m_nUnits == 1) {  // inches, as the height is
    x /= 25.4;
    y /= 25.4;
  }
  EmptyBuffer();
  double insert[2] = {x * 1000000.0, y * 1000000.0};
  ShxImportTextParams p;
  p.text = text;
  p.font = kDefaultShxFont;
  p.insert = insert;
  p.height = height;
  p.xscale = 1.0;
  p.rotation = rotation;
  p.ncCode = code;
  const int decimals = d_.m_nDecimals, units = d_.m_nUnits;
  d_.m_nUnits = 0;
  d_.SetNumberFormat(6);
  if (d_.ImportShxText(p)) ++g_lastRead.texts;
  d_.m_nUnits = units;
  d_.SetNumberFormat(decimals);
  EmptyBuffer();
}

ExcellonReader::RepeatLine ExcellonReader::ReadRepeatLine(const std::string& text) const {
  RepeatLine r;
  const size_t x = text.find('X', 1), y = text.find('Y', 1);
  std::string tx, ty;
  if (x != std::string::npos && y != std::string::npos && y > x) {
    tx = text.substr(x + 1, y - x - 1);
    ty = d_.ReadNumber(text.c_str(), static_cast<int>(y + 1));
  } else {
    if (x != std::string::npos) tx = d_.ReadNumber(text.c_str(), static_cast<int>(x + 1));
    if (y != std::string::npos) ty = d_.ReadNumber(text.c_str(), static_cast<int>(y + 1));
  }
  double dx = tx.empty() ? 0 : ParseNcNumber(d_, tx), dy = ty.empty() ? 0 : ParseNcNumber(d_, ty);
  // ParseNcNumber gives millionths of the file's unit, and steps are held in micro-inches: 25.4 mm
  // reads as 25400000 and becomes 1000000.
  if (d_.m_nUnits == 1) {
    dx = std::trunc(dx / 25.4);
    dy = std::trunc(dy / 25.4);
  }
  r.dx = dx;
  r.dy = dy;
  // The mirror and turn codes count wherever they stand in the line, each with two spellings.
  auto has = [&](const char* code) { return text.find(code) != std::string::npos; };
  r.mirrorX = has("M80") || has("M21");
  r.mirrorY = has("M90") || has("M22");
  r.turn = has("M70") || has("M23");
  return r;
}

// Adds one copy of each pattern object to the document, turned and mirrored by flags_ and then
// moved by the summed step. On reaching a limit it stops, and the copies already made stay.
bool ExcellonReader::CopyPattern() {
  const double ox = d_.m_dOriginX * 1000.0, oy = d_.m_dOriginY * 1000.0;
  const double limit = 1e9;  // micro-inches the object space holds
  auto place = [&](double& x, double& y) {
    if (flags_.turn) {
      // Reflection about minus the origin. With ox = 100, x = 50 becomes -250, and -100 lies
      // midway between them. Doing it in both axes makes a half turn.
      x = -(x + ox) - ox;
      y = -(y + oy) - oy;
    }
    if (flags_.mirrorX) x = -(x + ox) - ox;
    if (flags_.mirrorY) y = -(y + oy) - oy;
    x = std::clamp(x + stepX_, -limit, limit);
    y = std::clamp(y + stepY_, -limit, limit);
  };
  // A mirror in one axis turns the arcs the other way.
  const bool flip = (flags_.mirrorX != 0) != (flags_.mirrorY != 0);
  for (const COrvaneBeam* src : pattern_) {
    // Tested before the new object is made, so a refused copy leaves nothing half built.
    if (copiesMade_ >= kMaxRepeatCopies || verticesCopied_ + src->m_nVertices > kMaxRepeatVertices) {
      ++g_lastRead.copiesCut;
      return false;
    }
    COrvaneBeam* b = d_.NewBeam();
    d_.CopyBeamWithOffset(src, b, 0.0, 0.0);
    // The copied rectangle belongs to the source position, so it is cleared and rebuilt from the
    // moved vertices or the aperture.
    b->m_rect = CRect(0, 0, 0, 0);
    ++copiesMade_;
    verticesCopied_ += src->m_nVertices;
    if (b->m_nVertices > 1 && b->m_pVertices) {
      CPoint mn, mx;
      for (int i = 0; i < b->m_nVertices; ++i) {
        ImportVertex& v = b->m_pVertices[i];
        place(v.m_dX, v.m_dY);
        if (flip) v.m_dBulge = -v.m_dBulge;
        d_.AccumulateVertexBounds(b, &mn, &mx, i);
      }
    } else {
      place(b->m_dX, b->m_dY);
      // A flash has no vertices to measure, so its rectangle comes from the aperture: a size of
      // 300 gives 30, and 2 is the least. Without a valid slot both sides are 2.
      const int slot = b->m_nDcode - 10;
      int w = 2, h = 2;
      if (slot >= 0 && slot < kApertureSlots) {
        w = std::max(2, static_cast<int>(d_.m_pApertureSize[slot].x) / 10);
        h = std::max(2, static_cast<int>(d_.m_pApertureSize[slot].y) / 10);
      }
      b->m_rect = COrvaneBeam::RectFromCenter(static_cast<int>(b->m_dX / 1000.0), static_cast<int>(b->m_dY / 1000.0), w, h);
    }
    d_.m_listImported.AddTail(b);
    copies_.push_back(b);
  }
  return true;
}

// The copy is placed with the step and flags of the earlier repeat lines, and r takes effect from
// the next copy on. Starting at step 0, two lines with dx 1000 give copies at 0 and 1000; the one
// at 0 stands in for the original, which is deleted later.
bool ExcellonReader::RepeatOnce(const RepeatLine& r) {
  const bool whole = CopyPattern();
  if (!whole) LogLine(kCopiesCut, 3);
  stepX_ += r.dx;
  stepY_ += r.dy;
  flags_ = r;
  return whole;
}

// The list is cleared with the deletion because its pointers would otherwise name objects that are
// gone.
void ExcellonReader::DeletePattern() {
  BeamList list;
  for (COrvaneBeam* b : pattern_) list.AddTail(b);
  d_.DeleteBeamsFromList(list);
  pattern_.clear();
}

void ExcellonReader::CopiesBecomePattern() {
  // Without copies the pattern stays as it is and only the step goes back to 0. DeletePattern
  // leaves pattern_ empty, so the swap also empties copies_.
  if (!copies_.empty()) {
    DeletePattern();
    pattern_.swap(copies_);
  }
  copies_.clear();
  stepX_ = stepY_ = 0;
}

void ExcellonReader::EndPattern() { CopiesBecomePattern(); }

void ExcellonReader::EndStepRepeat() {
  // At the outermost block the copies stay in the document and the lists are dropped. In a nested
  // block the copies become the pattern, so the enclosing block repeats them.
  if (depth_ < 2) {
    // A block without repeat lines keeps its objects.
    if (repeatsInBlock_) DeletePattern();
    pattern_.clear();
    copies_.clear();
    depth_ = 0;
    repeatsInBlock_ = false;
    return;
  }
  CopiesBecomePattern();
  flags_ = RepeatLine();
  --depth_;
}

// Starts a call: the import state reset, the log emptied, the import
// buffer allocated.
void BeginRead(COrvaneDoc& doc) {
  g_lastRead = ExcellonReadResult();
  doc.ResetImportState();
  doc.m_strImportErrorLog.clear();
  doc.m_pImportBuffer.Allocate(kImportBufferVertices);
  doc.m_nBufferCount = 0;
}

void EndRead(COrvaneDoc& doc) {
  doc.m_pImportBuffer.Release();
  doc.m_nBufferCount = 0;
}

// Types other than 1 and 2 leave the layer's type text as it was.
void FinishLayer(COrvaneDoc& doc, int layer, const std::string& path, int layerType) {
  const std::string name = doc.SplitFileName(path, 1);
  doc.m_astrLayerName[static_cast<size_t>(layer)] = name;
  doc.m_astrLayerFile[static_cast<size_t>(layer)] = name;
  doc.m_astrLayerSource[static_cast<size_t>(layer)] = path;
  if (layerType == 1) doc.m_astrLayerType[static_cast<size_t>(layer)] = "Drill Top";
  else if (layerType == 2) doc.m_astrLayerType[static_cast<size_t>(layer)] = "Rout/Mill";
}

void UseLayer(COrvaneDoc& doc, int layer) {
  doc.m_nCurrentLayer = layer;
  doc.m_anLayerHidden[static_cast<size_t>(layer)] = 0;
  doc.m_nImportLayer = layer;
}

}  // namespace

// Returns millionths of the file's unit. With trailing zeros suppressed the length of the text
// gives the scale: for 2 integer and 4 decimal digits "0125" is 125 times 10^(6-4), or 12500,
// which is 1.25. A minus sign adds one to the length, so negative numbers get one power more. Zero
// and NaN return 0, and too large a result stops at the int range.
int ParseNcNumber(const COrvaneDoc& doc, const std::string& text) {
  double a = std::strtod(text.c_str(), nullptr);
  if (a == 0 || !(a == a)) return 0;
  if (doc.m_nZeroSuppression == 1) {
    const int n = doc.m_nIntDigits + doc.m_nDecimals;
    const int len = static_cast<int>(std::min<size_t>(text.size(), 1000));
    a *= Pow10(a > 0 ? n - len : n - len + 1);
  }
  return TruncToInt(1000.0 * ImportScaleOf(doc.m_nDecimals) * a);
}

const ExcellonReadResult& LastExcellonRead() { return g_lastRead; }

int ReadExcellonBytes(COrvaneDoc& doc, std::string_view bytes, const std::string& name, double defaultSize,
                      int layer, int layerType) {
  // A layer number out of range is replaced by layer 1 rather than refused.
  if (layer < 1 || layer > kMaxLayer) layer = 1;
  BeginRead(doc);
  {
    ExcellonReader reader(doc, defaultSize);
    UseLayer(doc, layer);
    reader.ReadFile(bytes, name);
  }
  FinishLayer(doc, layer, name, layerType);
  EndRead(doc);
  return 1;
}

int COrvaneDoc::ReadExcellonFiles(const std::vector<std::string>& files, double dDefaultSize, int nLayer,
                                  int nLayerType) {
  BeginRead(*this);
  CProgressDlg progress;
  // The total is at least 1, so an empty list does not give the dialog a total of 0.
  progress.m_nTotal = files.empty() ? 1 : static_cast<int>(files.size());
  progress.Create(nullptr);
  int read = 0;
  {
    // One reader serves all the files, so a tool moved to a substitute in one file is still mapped
    // in the next.
    ExcellonReader reader(*this, dDefaultSize);
    for (const std::string& path : files) {
      // With layer 0 each file gets a free layer of its own; any other number puts all files on
      // that layer. A file with no valid layer is passed over and not counted.
      const int layer = nLayer != 0 ? nLayer : FindFreeLayer(1);
      if (layer < 1 || layer > kMaxLayer) continue;
      UseLayer(*this, layer);
      progress.SetMessage(StrFormat("Reading File: %s", SplitFileName(path, 1).c_str()));
      std::string bytes;
      // An unreadable file is left out of the count, and its layer is not named after it.
      if (!ReadFileBytes(path, bytes)) continue;
      reader.ReadFile(bytes, path);
      FinishLayer(*this, layer, path, nLayerType);
      ++read;
      progress.StepProgress();
    }
  }
  EndRead(*this);
  progress.DestroyWindow();
  return read;
}

// ---- The number format a file states ----

namespace {

// "000.000" or "00.0000": the digit counts on either side of the point.
bool ReadDigitPattern(std::string_view text, int& lead, int& trail) {
  const size_t point = text.find('.');
  // There must be digits on both sides of the point. A second point fails the test for zeros
  // below, so "000.000" gives 3 and 3 while "0.0.0" is refused.
  if (point == std::string_view::npos || point == 0 || point + 1 >= text.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (i != point && text[i] != '0') return false;
  lead = static_cast<int>(point);
  trail = static_cast<int>(text.size() - point - 1);
  return lead <= 6 && trail <= 6;
}

}  // namespace

// Values the file did not state keep what the format already holds.
void StatedNcFormat::ApplyTo(NumberFormat& format) const {
  if (lead) format.m_nLead = *lead;
  if (trail) format.m_nTrail = *trail;
  if (units) format.m_nUnits = *units;
  if (zero) format.m_nZero = *zero;
}

StatedNcFormat ReadStatedNcFormat(std::string_view head) {
  StatedNcFormat stated;
  size_t pos = 0;
  std::string_view piece;
  std::string line;
  bool inHeader = false;
  while (NextPiece(head, pos, piece)) {
    CleanLine(piece, line);
    for (char& c : line) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (line.empty()) continue;
    // Coordinates end the search, so a format named after the first of them has no effect.
    if (line[0] == 'X' || line[0] == 'Y') break;
    if (line.rfind("M48", 0) == 0) {
      inHeader = true;
      continue;
    }
    // These marks end the search only after M48, so a '%' ahead of the header does not stop it.
    if (inHeader && (line == "%" || line == "M95")) break;
    int lead = 0, trail = 0;
    char end = 0;
    if (line.rfind(";FILE_FORMAT=", 0) == 0) {
      // The extra %c catches anything after the digits: "2:4" converts two fields and is taken,
      // "2:4X" converts three and is refused.
      if (StrScan(line.c_str() + 13, "%d:%d%c", &lead, &trail, &end) == 2 && lead >= 1 && lead <= 6 &&
          trail >= 1 && trail <= 6) {
        stated.lead = lead;
        stated.trail = trail;
      }
      continue;
    }
    int units = -1;
    std::string_view rest;
    if (line.rfind("INCH", 0) == 0) {
      units = 0;
      rest = std::string_view(line).substr(4);
    } else if (line.rfind("METRIC", 0) == 0) {
      units = 1;
      rest = std::string_view(line).substr(6);
    }
    // The unit word must stand alone or be followed by a comma, so "INCHES" is not taken as a unit
    // line.
    if (units < 0 || (!rest.empty() && rest[0] != ',')) continue;
    stated.units = units;
    // Each turn starts at a comma, and unknown fields are passed over. "METRIC,TZ,000.000" gives
    // units 1, zero 0 and 3 digits on each side. A later line replaces what an earlier one stated.
    while (!rest.empty()) {
      rest.remove_prefix(1);  // the comma
      const size_t comma = rest.find(',');
      const std::string_view field = rest.substr(0, comma);
      if (field == "LZ") stated.zero = 1;
      else if (field == "TZ") stated.zero = 0;
      else if (ReadDigitPattern(field, lead, trail) && lead >= 1 && trail >= 1) {
        stated.lead = lead;
        stated.trail = trail;
      }
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma);
    }
  }
  return stated;
}

StatedNcFormat ReadStatedNcFormatOfFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {};
  // The first 65536 bytes are enough to look for a header. The string is cut to what was read, and
  // a file that cannot be opened gives a result with nothing stated.
  std::string head(65536, '\0');
  head.resize(std::fread(head.data(), 1, head.size(), f));
  std::fclose(f);
  return ReadStatedNcFormat(head);
}

}  // namespace vorplex
