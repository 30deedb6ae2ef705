// The Gerber block parser: coordinates, D and G codes, arcs in their
// quadrant forms, regions and the complaints of the block reader.
#include "gerber/reader/reader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/complaint.h"
#include "platform/constants.h"
#include "platform/format.h"
#include "platform/ui/uihost.h"

namespace vorplex {

namespace {

// The ends of the first three quadrants for single-quadrant arcs, cut
// short of the quarter, half and three-quarter turns.
constexpr double kQuadrantEnds[3] = {kQuarterTurnCut, 3.1415, 4.7122};

// A G54 tool outside D10..D999 is read as D10, with this complaint.
constexpr std::string_view kG54BelowD10 = "Invalid G54 Tool (Less than 10) - Substituting with D10";
constexpr std::string_view kG54AboveD999 = "Invalid G54 Tool (Greater than 999) - Substituting with D10";
constexpr std::string_view kG54Tabs = "\t\t\t\t";
constexpr int kG54Tag = 37;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

double DirectionAngle(double px, double py, double qx, double qy) {
  if (px == qx && py == qy) return 0.0;
  double a = std::atan2(qy - py, qx - px);
  if (a < 0) a += kTwoPi;
  if (a >= kTwoPi) a = 0.0;
  return a;
}

// AsciiToInt(s), without the library call for the usual short run of
// digits.
int BlockInt(const char* s) {
  int v = 0, i = 0;
  for (; i < 9 && IsDigit(s[i]); ++i) v = v * 10 + (s[i] - '0');
  if (i > 0 && !IsDigit(s[i])) return v;
  return AsciiToInt(s);
}

int DigitsValue(const char* s, int& pos) {
  long v = 0;
  while (IsDigit(s[pos])) {
    if (v < 100000000) v = v * 10 + (s[pos] - '0');
    ++pos;
  }
  return static_cast<int>(v);
}

// Radii of a single-quadrant arc may differ by this many units of the
// file: start, end and offsets are each rounded to the last digit.
constexpr double kQuadrantTolerance = 2.0;

// The sweep from a0 to a1 in the direction of the arc, 0 to 2 pi.
double SweepOf(double a0, double a1, int direction) {
  double sweep = direction == kArcClockwise ? a0 - a1 : a1 - a0;
  if (sweep < 0) sweep += kTwoPi;
  return sweep;
}

// Of the four centres that the unsigned offsets |i|, |j| allow, the one
// equally far (within tolerance) from start and end whose arc in the
// block's direction turns at most a quarter.  When exactly one fits, i
// and j take its signs; otherwise they stay as given.
void SingleQuadrantCentre(double sx, double sy, double ex, double ey, int direction, double tolerance, double& i,
                          double& j) {
  const double ai = std::fabs(i), aj = std::fabs(j);
  int fits = 0;
  double fi = i, fj = j;
  for (int k = 0; k < 4; ++k) {
    const double ci = (k & 1) ? -ai : ai, cj = (k & 2) ? -aj : aj;
    // A zero offset gives the same centre for both signs.
    if (((k & 1) && ai == 0) || ((k & 2) && aj == 0)) continue;
    const double cx = sx + ci, cy = sy + cj;
    const double rs = std::hypot(sx - cx, sy - cy), re = std::hypot(ex - cx, ey - cy);
    if (!(std::fabs(rs - re) <= tolerance) || rs <= 0) continue;
    const double sweep = SweepOf(std::atan2(sy - cy, sx - cx), std::atan2(ey - cy, ex - cx), direction);
    if (sweep > kHalfPi + tolerance / rs + 1e-9) continue;
    ++fits;
    fi = ci;
    fj = cj;
  }
  if (fits != 1) return;
  i = fi;
  j = fj;
}

}  // namespace

void ImportProgress::Begin(int) {}
void ImportProgress::SetMessage(const std::string&) {}
void ImportProgress::Step() { ui::Host().PumpEvents(); }

void GerberReader::SetImportLayer(int layer) {
  layer_ = layer < 1 ? 1 : (layer > kMaxLayer ? kMaxLayer : layer);
  t_.SetImportLayer(layer_);
}

void GerberReader::Log(const std::string& message, int tag) {
  AppendBlockComplaint(t_.Log(), st_.m_szBlock, message, tag);
}

void GerberReader::CommitPending() {
  if (t_.PendingCount() > 1) {
    t_.CommitPolyline();
    st_.m_nDrawState = 0;
  }
}

void GerberReader::SplitLongPath() {
  int p = t_.PendingCount();
  if (p <= kPathSplitVertices) return;
  // A region is one polygon whatever its size: split halves would fill on
  // their own.  The buffer grows for it instead.
  if (st_.m_bRegion && t_.ReservePending(p + kRegionHeadroom)) return;
  AppendTooManySides(t_.Log(), TooManySides::kSplit);
  PendingVertex last = t_.Pending(p - 1);
  t_.CommitPolyline();
  last.bulge = 0;
  last.arcFlag = 0;
  t_.SetPending(0, last);
  t_.SetPendingCount(1);
  st_.m_bFlashPending = 0;
  st_.m_nDrawState = 1;
}

std::string GerberReader::ReadToken(int& pos) const {
  std::string token;
  ReadTokenInto(pos, token);
  return token;
}

void GerberReader::ReadTokenInto(int& pos, std::string& token) const {
  const char* b = st_.m_szBlock;
  const int start = pos;
  bool plus = false;
  while (IsDigit(b[pos]) || b[pos] == '-' || b[pos] == '+') {
    plus = plus || b[pos] == '+';
    ++pos;
  }
  token.clear();
  token.append(b + start, static_cast<size_t>(pos - start));
  // A plus sign is no part of the digits.
  if (plus) token.erase(std::remove(token.begin(), token.end(), '+'), token.end());
}

double GerberReader::ConvertLastAxis(bool isX, bool present, const NumberFormat& f) {
  return ConvertAxisValue(isX, present, f, CoordinateFromDigits(isX ? st_.m_szLastX : st_.m_szLastY, f));
}

double GerberReader::ConvertAxisValue(bool isX, bool present, const NumberFormat& f, double v) {
  if (f.m_nType == 1) {
    double& inc = isX ? st_.m_dIncX : st_.m_dIncY;
    if (present) inc += v;
    v = inc;
  }
  v *= isX ? st_.m_dMirrorX * st_.m_dScaleX : st_.m_dMirrorY * st_.m_dScaleY;
  return ClampToObjectSpace(v, f.m_nTrail);
}

void GerberReader::SelectAperture(int slot) {
  CommitPending();
  t_.SetImportAperture(slot);
  std::string shape = t_.ApertureShape(slot);
  int width = static_cast<int>(t_.ApertureSizeX(slot)) / 10;
  if (shape == "Poex" || shape == "Poin") width = 0;
  t_.SetImportWidth(width);
}

void GerberReader::SetDecimals(int decimals) {
  NumberFormat f = t_.Format();
  f.m_nTrail = decimals;
  t_.SetFormat(f);
}

void GerberReader::ParseGerberBlock() {
  // Cleaning: control characters, blanks, codes of 127 and above and the
  // end-of-block character go.
  char* b = st_.m_szBlock;
  const char eob = t_.EndOfBlock();
  // A comment "G04 ..." (or "G4 ...") whose text begins with digits must
  // not have them read as part of its G number once the blank is gone.
  int commentAt = -1;
  {
    int r = 0;
    while (b[r] && static_cast<unsigned char>(b[r]) <= 32) ++r;
    if (b[r] == 'G') {
      int d = r + 1;
      if (b[d] == '0') ++d;
      if (b[d] == '4' && !IsDigit(b[d + 1])) commentAt = 1;
    }
  }
  {
    // Through pointers of its own: the block's pointer is shared with the
    // lambdas below, and the stores here must not make it reload per byte.
    char* const block = st_.m_szBlock;
    const char* const last = block + kBlockBufferSize - 1;
    const auto dropped = [eob](char ch) {
      const unsigned char c = static_cast<unsigned char>(ch);
      return c <= 32 || c >= 127 || ch == eob;
    };
    // The line end before a block, then the run of characters that stay
    // (most blocks have nothing else to clean): moved down as one piece.
    const char* r = block;
    while (*r && r < last && dropped(*r)) ++r;
    const char* const head = r;
#if defined(__SSE2__)
    // 16 bytes at a time: a character that stays is one of 33..126 other
    // than the end-of-block character (the zero ending the block is none).
    {
      const __m128i blank = _mm_set1_epi8(32), high = _mm_set1_epi8(127), end = _mm_set1_epi8(eob);
      for (; r + 16 <= last; r += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r));
        const __m128i keep =
            _mm_andnot_si128(_mm_cmpeq_epi8(x, end), _mm_and_si128(_mm_cmpgt_epi8(x, blank), _mm_cmplt_epi8(x, high)));
        const unsigned drop = ~static_cast<unsigned>(_mm_movemask_epi8(keep)) & 0xFFFFu;
        if (drop) {
          r += __builtin_ctz(drop);
          break;
        }
      }
    }
#endif
    while (*r && r < last && !dropped(*r)) ++r;
    if (head != block) std::memmove(block, head, static_cast<size_t>(r - head));
    char* w = block + (r - head);
    for (; *r && r < last; ++r) {
      const char ch = *r;
      const unsigned char c = static_cast<unsigned char>(ch);
      if (c <= 32 || c >= 127 || ch == eob) continue;
      *w++ = ch;
    }
    *w = 0;
  }
  st_.m_nPos = 0;

  switch (b[0]) {
    case '%':
      CommitPending();
      if (t_.AutoDetect() || t_.GerberFormatCode() == kGerberRs274x) {
        t_.SetGerberFormatCode(kGerberRs274x);
        ParseGerberParameter();
      }
      return;
    case 'M': {
      CommitPending();
      int pos = 1;
      std::string n = ReadToken(pos);
      if (n.empty() || AsciiToInt(n.c_str()) != 2) return;
      if (t_.GerberFormatCode() == kGerberFire9000 && !st_.m_szNextFile.empty() && src_) {
        std::string next = st_.m_szNextFile;
        st_.m_szNextFile.clear();  // a continuation is followed once
        if (visitedFiles_.insert(next).second && src_->Switch(next)) {
          st_.m_dIncX = st_.m_dIncY = 0;
          return;
        }
      }
      st_.m_bStop = 1;
      return;
    }
    case 'D': {
      int pos = 1;
      if (!IsDigit(b[pos])) {
        Log("Invalid DCode", 36);
        return;
      }
      int n = DigitsValue(b, pos);
      if (n >= 1 && n <= 3) {
        if (b[pos] == 'X' || b[pos] == 'Y') {
          std::string rewritten = std::string(b + pos) + StrFormat("D0%d", n);
          st_.SetBlock(rewritten);
        }
        st_.m_nPos = 0;
        AddBlockVertex();
      } else if (n >= 4 && n <= 999) {
        int slot = n - 10;
        if (slot < 0) {
          AppendComplaint(t_.Log(), kG54BelowD10, kG54Tag, kG54Tabs);
          slot = 0;
        }
        SelectAperture(slot);
      }
      return;
    }
    case 'X':
    case 'Y':
      AddBlockVertex();
      return;
    case 'G':
      break;
    default:
      Log("Invalid Gerber Block", 37);
      return;
  }

  // G-codes.
  int pos = 1;
  if (!IsDigit(b[pos])) {
    Log("Invalid GCode", 38);
    return;
  }
  int n = DigitsValue(b, pos);
  if (commentAt > 0) {
    // The G number is 4 or 04 whatever digits the comment text begins with.
    pos = b[1] == '0' ? 3 : 2;
    n = 4;
  }
  const int after = pos;
  auto parseRest = [&]() {
    // The rest of the block as a block of its own.
    if (std::strlen(b + after) > 1 && nestedBlocks_ < kMaxBlockChars) {
      std::string rest(b + after);
      st_.SetBlock(rest);
      ++nestedBlocks_;
      ParseGerberBlock();
      --nestedBlocks_;
    }
  };
  switch (n) {
    case 1:
      parseRest();
      return;
    case 2:
    case 20:
    case 21:
    case 3:
    case 30:
    case 31: {
      int dir = (n == 2 || n == 20 || n == 21) ? kArcClockwise : kArcCounterClockwise;
      st_.m_nArcDirection = dir;
      if (b[after]) {
        st_.m_nPos = after;
        AddBlockArc(dir);
      }
      return;
    }
    case 4:
      if (b[after] == '%' && (t_.AutoDetect() || t_.GerberFormatCode() == kGerberFire9000)) {
        t_.SetGerberFormatCode(kGerberFire9000);
        st_.m_nPos = 2;
        ParseEmbeddedParameters();
      }
      return;
    case 36: {
      CommitPending();
      st_.m_nSavedAperture = t_.ImportAperture();
      st_.m_nSavedWidth = t_.ImportWidth();
      t_.SetImportWidth(0);
      st_.m_bRegion = 1;
      int slot = t_.FindOrAddAperture(1, 490, "Poex", 0.0, 0.0, 0);
      if (slot >= 0) t_.SetImportAperture(slot);
      return;
    }
    case 37:
      if (t_.PendingCount() > 2) {
        t_.CommitPolyline();
        st_.m_nDrawState = 0;
      }
      if (st_.m_bRegion) {
        st_.m_bRegion = 0;
        t_.SetImportAperture(st_.m_nSavedAperture);
        t_.SetImportWidth(st_.m_nSavedWidth);
      }
      return;
    case 54: {
      CommitPending();
      int p = after + 1;
      if (b[after] == 0 || b[p] == 0) {
        Log("Invalid DCode", 39);
        return;
      }
      int slot = BlockInt(b + p) - 10;
      if (slot < 0) {
        AppendComplaint(t_.Log(), kG54BelowD10, kG54Tag, kG54Tabs);
        slot = 0;
      } else if (slot > 989) {
        AppendComplaint(t_.Log(), kG54AboveD999, kG54Tag, kG54Tabs);
        slot = 0;
      }
      SelectAperture(slot);
      return;
    }
    case 55:
      st_.m_bFlashPending = 1;
      if (t_.PendingCount() == 1) {
        t_.CommitFlash();
        st_.m_nDrawState = 0;
      } else {
        parseRest();
      }
      return;
    case 70:
    case 71: {
      NumberFormat f = t_.Format();
      f.m_nUnits = n == 71 ? 1 : 0;
      t_.SetFormat(f);
      return;
    }
    case 74:
      st_.m_bSingleQuadrant = 1;
      return;
    case 75:
      st_.m_bSingleQuadrant = 0;
      return;
    case 90:
    case 91: {
      NumberFormat f = t_.Format();
      f.m_nType = n == 91 ? 1 : 0;
      t_.SetFormat(f);
      return;
    }
    default:
      Log("Invalid GCode", 40);
      return;
  }
}

GerberReader::CommonBlockEnds GerberReader::CommonBlockEndsFor(char eob, char second, char cleanEnd) {
  // The characters the common blocks are made of: the ends of blocks must
  // be none of them for such a block to read as it does below.
  const auto inBlock = [](char c) {
    return (c >= '0' && c <= '9') || c == 'X' || c == 'Y' || c == 'D' || c == 'G' || c == '-' || c == '+';
  };
  CommonBlockEnds e;
  e.eob = eob;
  e.usable = eob != 0 && !inBlock(eob) && !inBlock(second) && !inBlock(cleanEnd);
  const auto ends = [&](char c) { return c == eob || c == second || c == cleanEnd; };
  e.crDropped = !ends('\r');
  e.lfDropped = !ends('\n');
  return e;
}

bool GerberReader::ReadCoordinateBlock(const CommonBlockEnds& e) {
  const char eob = e.eob;
  const std::string_view w = src_->Ahead(kFastBlockChars);
  const char* s = w.data();
  const size_t n = w.size();
  // The line end before the block, which the cleaning drops.
  size_t i = 0;
  while (i < n && i < 4 && ((s[i] == '\n' && e.lfDropped) || (s[i] == '\r' && e.crDropped))) ++i;
  const size_t head = i;
  if (i < n && s[i] == 'G') return ReadApertureSelectBlock(eob, s, n, head);
  struct Axis {
    bool present = false;
    size_t start = 0, len = 0;
    unsigned long long sum = 0;
    int digits = 0;
    bool negative = false;
  } ax[2];
  const char letters[2] = {'X', 'Y'};
  for (int k = 0; k < 2; ++k) {
    if (i >= n || s[i] != letters[k]) continue;
    Axis& a = ax[k];
    a.present = true;
    a.start = ++i;
    if (i < n && s[i] == '-') {
      a.negative = true;
      ++i;
    }
    // In locals: the block's characters may alias the record's fields.
    const size_t first = i, stop = std::min(n, i + 16);
    unsigned long long sum = 0;
    size_t j = i;
    for (; j < stop && static_cast<unsigned>(s[j] - '0') < 10; ++j) sum = sum * 10 + static_cast<unsigned>(s[j] - '0');
    i = j;
    a.sum = sum;
    a.digits = static_cast<int>(i - first);
    if (a.digits == 0 || a.digits > 15) return false;
    a.len = i - a.start;
  }
  if (!ax[0].present && !ax[1].present) return false;
  if (i >= n || s[i] != 'D') return false;
  const size_t d = i++;
  if (i < n && s[i] == '0') ++i;
  if (i >= n || s[i] < '1' || s[i] > '3') return false;
  if (++i >= n || s[i] != eob) return false;

  // The block stands in the state's buffer as the cleaning leaves it.
  std::memcpy(st_.m_szBlock, s + head, i - head);
  st_.m_szBlock[i - head] = 0;
  st_.m_nPos = 0;
  nestedBlocks_ = 0;
  SplitLongPath();
  const auto keep = [](std::string& to, const char* from, size_t len) {
    to.resize(len);
    std::memcpy(to.data(), from, len);
  };
  if (ax[0].present) keep(st_.m_szLastX, s + ax[0].start, ax[0].len);
  if (ax[1].present) keep(st_.m_szLastY, s + ax[1].start, ax[1].len);
  const NumberFormat format = t_.Format();
  double value[2];
  for (int k = 0; k < 2; ++k) {
    const Axis& a = ax[k];
    if (!a.present) {
      value[k] = ConvertLastAxis(k == 0, false, format);
      continue;
    }
    const double digits = a.negative ? -static_cast<double>(a.sum) : static_cast<double>(a.sum);
    value[k] = ConvertAxisValue(k == 0, true, format, ScaleSuppressedDigits(digits, a.digits, format));
  }
  src_->Skip(i + 1);
  PendingVertex v;
  v.x = value[0];
  v.y = value[1];
  PlaceBlockVertex(v, static_cast<int>(d - head));
  return true;
}

bool GerberReader::ReadApertureSelectBlock(char eob, const char* s, size_t n, size_t head) {
  // "G54D<10..999>" and the block's end, the D-code's digits ending it as
  // the general way reads them.
  if (n < head + 6 || std::memcmp(s + head, "G54D", 4) != 0) return false;
  size_t i = head + 4;
  int value = 0;
  const size_t first = i;
  for (; i < n && i < first + 9 && static_cast<unsigned>(s[i] - '0') < 10; ++i) value = value * 10 + (s[i] - '0');
  if (i == first || i >= n || s[i] != eob || value < 10 || value > 999) return false;
  std::memcpy(st_.m_szBlock, s + head, i - head);
  st_.m_szBlock[i - head] = 0;
  st_.m_nPos = 0;
  nestedBlocks_ = 0;
  src_->Skip(i + 1);
  CommitPending();
  SelectAperture(value - 10);
  return true;
}

void GerberReader::AddBlockVertex() {
  SplitLongPath();
  const char* b = st_.m_szBlock;
  if (std::strpbrk(b, "IJ")) {
    AddBlockArc(st_.m_nArcDirection);
    return;
  }
  int pos = st_.m_nPos;
  bool hasX = false, hasY = false;
  if (b[pos] == 'X') {
    ++pos;
    ReadTokenInto(pos, st_.m_szLastX);
    hasX = true;
  }
  if (b[pos] == 'Y') {
    ++pos;
    ReadTokenInto(pos, st_.m_szLastY);
    hasY = true;
  }
  PendingVertex v;
  const NumberFormat format = t_.Format();
  v.x = ConvertLastAxis(true, hasX, format);
  v.y = ConvertLastAxis(false, hasY, format);
  PlaceBlockVertex(v, pos);
}

void GerberReader::PlaceBlockVertex(const PendingVertex& v, int pos) {
  const char* b = st_.m_szBlock;
  int p = t_.PendingCount();
  t_.SetPending(p, v);
  if (b[pos] == 'D') {
    ++pos;
    if (b[pos] == '0') ++pos;
    switch (b[pos]) {
      case '1':
        if (p == 0) {
          PendingVertex start;
          t_.LastCommittedPoint(start.x, start.y);
          t_.SetPending(1, v);
          t_.SetPending(0, start);
          p = 2;
        } else {
          ++p;
        }
        st_.m_nDrawState = 1;
        st_.m_bFlashPending = 0;
        break;
      case '2':
        CommitPending();
        t_.SetPending(0, v);
        st_.m_bFlashPending = 0;
        p = 1;
        break;
      case '3':
        CommitPending();
        t_.SetPending(0, v);
        t_.SetPendingCount(1);
        t_.CommitFlash();
        st_.m_nDrawState = 0;
        p = 0;
        break;
      default:
        if (st_.m_nDrawState == 1) ++p;
        break;
    }
  } else if (st_.m_nDrawState == 1) {
    ++p;
  } else {
    t_.SetPending(0, v);
    p = 1;
  }
  t_.SetPendingCount(p);
  st_.m_nPos = pos;
  if (st_.m_bFlashPending && p == 1) {
    t_.CommitFlash();
    st_.m_nDrawState = 0;
  }
}

void GerberReader::AddBlockArc(int direction) {
  SplitLongPath();
  const char* b = st_.m_szBlock;
  const std::string sxText = st_.m_szLastX, syText = st_.m_szLastY;
  const double incX0 = st_.m_dIncX, incY0 = st_.m_dIncY;
  int pos = st_.m_nPos;
  bool hasX = false, hasY = false;
  std::string iText = "0", jText = "0";
  if (b[pos] == 'X') {
    ++pos;
    st_.m_szLastX = ReadToken(pos);
    hasX = true;
  }
  if (b[pos] == 'Y') {
    ++pos;
    st_.m_szLastY = ReadToken(pos);
    hasY = true;
  }
  if (b[pos] == 'I') {
    ++pos;
    iText = ReadToken(pos);
  }
  if (b[pos] == 'J') {
    ++pos;
    jText = ReadToken(pos);
  }
  st_.m_nPos = pos;

  NumberFormat f = t_.Format();
  double ex = CoordinateFromDigits(st_.m_szLastX, f), ey = CoordinateFromDigits(st_.m_szLastY, f);
  double sx = CoordinateFromDigits(sxText, f), sy = CoordinateFromDigits(syText, f);
  double di = CoordinateFromDigits(iText, f), dj = CoordinateFromDigits(jText, f);
  if (f.m_nType == 1) {
    sx = incX0;
    sy = incY0;
    if (hasX) st_.m_dIncX += ex;
    if (hasY) st_.m_dIncY += ey;
    ex = st_.m_dIncX;
    ey = st_.m_dIncY;
  }
  const double fx = st_.m_dMirrorX * st_.m_dScaleX, fy = st_.m_dMirrorY * st_.m_dScaleY;
  sx *= fx;
  ex *= fx;
  di *= fx;
  sy *= fy;
  ey *= fy;
  dj *= fy;
  for (double* v : {&sx, &sy, &ex, &ey, &di, &dj}) *v = ClampToObjectSpace(*v, f.m_nTrail);

  // The D-code of the block, if any.
  int dcode = -1;
  for (const char* d = std::strrchr(b, 'D'); d && d != b;) {
    int p = static_cast<int>(d - b) + 1;
    if (IsDigit(b[p])) dcode = DigitsValue(b, p);
    break;
  }

  if (AsciiToDouble(iText.c_str()) == 0 && AsciiToDouble(jText.c_str()) == 0) {
    if (std::strstr(b + 1, "D03") || std::strstr(b + 1, "D3")) {
      CommitPending();
      PendingVertex e;
      e.x = ex;
      e.y = ey;
      t_.SetPending(0, e);
      t_.SetPendingCount(1);
      t_.CommitFlash();
      st_.m_nDrawState = 0;
    } else {
      Log("Invalid 0-Radius Arc", 42);
    }
    return;
  }

  if (dcode == 2) {
    // An arc block with D02 only moves to its end point.
    CommitPending();
    PendingVertex e;
    e.x = ex;
    e.y = ey;
    t_.SetPending(0, e);
    t_.SetPendingCount(1);
    st_.m_bFlashPending = 0;
    return;
  }

  if (st_.m_bSingleQuadrant) {
    di = std::fabs(di);
    dj = std::fabs(dj);
    double a = direction == kArcCounterClockwise ? DirectionAngle(sx, sy, ex, ey) : DirectionAngle(ex, ey, sx, sy);
    if (a < kQuadrantEnds[0]) {
      di = -di;
    } else if (a < kQuadrantEnds[1]) {
      di = -di;
      dj = -dj;
    } else if (a < kQuadrantEnds[2]) {
      dj = -dj;
    }
    // The chord's direction picks a centre off the arc when the arc
    // crosses an axis; the one centre as far from the end as from the
    // start that gives at most a quarter turn is the arc's.
    const double resolution = std::max({std::fabs(fx), std::fabs(fy), 1e-9});
    SingleQuadrantCentre(sx, sy, ex, ey, direction, kQuadrantTolerance * resolution, di, dj);
  }
  double cx = sx + di, cy = sy + dj;

  // Keep the arc within the import buffer: split the path before an arc
  // that would not fit, and draw an arc that cannot fit at all straight.
  double a0 = DirectionAngle(cx, cy, sx, sy), a1 = DirectionAngle(cx, cy, ex, ey);
  double sweep = direction == kArcClockwise ? (a0 > a1 ? a0 - a1 : a0 - a1 + kTwoPi) : (a1 > a0 ? a1 - a0 : a1 - a0 + kTwoPi);
  double step = t_.ArcStep();
  double estimate = step > 0 ? sweep / step + 4 : 1e18;
  int p = t_.PendingCount();
  const bool grown = st_.m_bRegion && p + estimate > kPathSplitVertices && estimate < kRegionArcVertices &&
                     t_.ReservePending(p + static_cast<int>(estimate) + kRegionHeadroom);
  if (grown) {
    t_.InterpolateArc(sx, sy, ex, ey, cx, cy, direction);
    st_.m_nDrawState = 1;
    return;
  }
  if (p + estimate > kPathSplitVertices && p > 1) {
    AppendTooManySides(t_.Log(), TooManySides::kSplit);
    PendingVertex last = t_.Pending(p - 1);
    t_.CommitPolyline();
    last.bulge = 0;
    last.arcFlag = 0;
    t_.SetPending(0, last);
    t_.SetPendingCount(1);
    p = 1;
  }
  if (p + estimate > kPathSplitVertices) {
    AppendTooManySides(t_.Log(), TooManySides::kSkipped);
    PendingVertex s, e;
    s.x = sx, s.y = sy, e.x = ex, e.y = ey;
    if (p == 0) t_.SetPending(p++, s);
    t_.SetPending(p++, e);
    t_.SetPendingCount(p);
  } else {
    t_.InterpolateArc(sx, sy, ex, ey, cx, cy, direction);
  }
  st_.m_nDrawState = 1;
}

}  // namespace vorplex
