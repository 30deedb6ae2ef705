// RS-274-X parameter blocks.
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>

#include "document/steprepeat.h"
#include "gerber/reader/macro.h"
#include "gerber/reader/reader.h"
#include "platform/complaint.h"
#include "platform/constants.h"
#include "platform/format.h"

namespace vorplex {

namespace {

// Reads the RS-274-X parameters of one "%" pair and turns them into reader state, apertures and
// step-and-repeat definitions. ParseGerberParameter starts from the block already in
// st_.m_szBlock, then cuts further parameters from src_ into the same buffer, where
// ParseOneParameter picks a handler by letter. Macro texts gather unevaluated in macros_, and an
// aperture definition looks one up by name, so a macro must precede the apertures that use it.
// Sizes and steps are converted as they are read, so the unit must be set before them.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Must not exceed kMacroVariableCount: DefineMacroAperture writes one MacroValues entry per
// modifier.
constexpr int kMaxModifiers = 50;
// Applied to the macro's name and to the name in an aperture definition alike, so longer names
// still match, by their first 59 characters.
constexpr size_t kMaxNameChars = 59;
constexpr int kMaxParametersPerPair = 10000;
constexpr size_t kMaxStatementChars = 1 << 20;
constexpr int kMaxMacroStatements = 100000;

// Reads the run of digits, "-", "+" ("+" left out) at pos.
bool ReadSignedInteger(const char* b, int& pos, int& value) {
  std::string run;
  while (IsDigit(b[pos]) || b[pos] == '-' || b[pos] == '+') {
    if (b[pos] != '+') run += b[pos];
    ++pos;
  }
  bool digit = false;
  for (char c : run) digit |= IsDigit(c);
  if (!digit) return false;
  long v = StrToLong(run.c_str());
  // Matters where long is wider than int: the value stops at the int range instead of wrapping.
  value = v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
  return true;
}

// Reads the run of digits, "-" and "." at pos.
bool ReadNumber(const char* b, int& pos, double& value) {
  std::string run;
  while (IsDigit(b[pos]) || b[pos] == '-' || b[pos] == '.') run += b[pos++];
  if (run.empty()) return false;
  value = StrToDouble(run.c_str());
  // A run of digits too long for a double counts as 0, so no infinity reaches the scale factors or
  // steps.
  if (!std::isfinite(value)) value = 0;
  return true;
}

// Text from pos up to the first of the delimiters or the end.
std::string NextToken(const char* b, int& pos, const char* delimiters) {
  std::string out;
  while (b[pos] && !std::strchr(delimiters, b[pos])) out += b[pos++];
  return out;
}

double Value(const std::string& s) { return s.empty() ? 0.0 : AsciiToDouble(s.c_str()); }

}  // namespace

// Gives the table's unit, 1/10000 inch; a millimetre is about 393.7 of them. The cast truncates,
// so 0.1 is added first: a product of 34.9999999 still gives 35, while 1 mm gives 393.8 and so
// 393.
int GerberReader::SizeToTenThousandths(double v) const {
  double s = t_.Format().m_nUnits == 1 ? v * 393.7 : v * 10000.0;
  s += 0.1;
  // The negated comparisons also catch NaN, which becomes 2e9; converting NaN or an out-of-range
  // double to int would be undefined.
  if (!(s < 2e9)) s = 2e9;
  if (!(s > -2e9)) s = -2e9;
  return static_cast<int>(s);
}

// Without src_ only the parameter already in the block is handled.
void GerberReader::ParseGerberParameter() {
  ParseOneParameter();
  // The parameters inside one "%" pair are read one after the other; the
  // "%" that closes the pair is consumed.
  for (int i = 0; i < kMaxParametersPerPair && src_; ++i) {
    if (std::strncmp(st_.m_szBlock, "%AM", 3) == 0 && st_.m_szBlock[3]) {
      // A macro has read its closing "%".
      return;
    }
    int c = src_->Get();
    while (c >= 0 && c <= ' ' && c != 0) c = src_->Get();
    if (c < 0) return;
    if (c == '%') return;
    const char eob = t_.EndOfBlock();
    if (c == eob || c == 0) {
      // The end-of-block character or zero is put back for whoever reads src_ next; only a closing
      // "%" is consumed here.
      src_->Unget();
      return;
    }
    // The next parameter of the same pair.
    std::string block = "%";
    int n = 0;
    bool closed = false;
    while (c >= 0 && c != eob && n < kMaxBlockChars) {
      if (c == '%') {
        closed = true;
        break;
      }
      // Blanks, control characters and non-ASCII bytes are dropped but still count towards
      // kMaxBlockChars, so the limit bounds what is read, not what is kept.
      if (c > ' ' && c < 127) block += static_cast<char>(c);
      ++n;
      c = src_->Get();
    }
    st_.SetBlock(block);
    if (closed) {
      // The "%" goes back so that the next turn of the loop finds it and ends the pair, after this
      // last parameter has been handled.
      src_->Unget();
    }
    ParseOneParameter();
  }
}

void GerberReader::ParseOneParameter() {
  const char* b = st_.m_szBlock;
  int pos = 1;
  while (b[pos] && (b[pos] < '@' || b[pos] > '[')) ++pos;
  // L is the index of the first character from "@" to "[", which skips digits and punctuation
  // before the code. The handlers count their fields from it, testing each character for the
  // terminating zero before looking at the one after it.
  const int L = pos;
  if (!b[L]) return;
  const char next = b[L + 1];
  switch (b[L]) {
    case 'A':
      if (next == 'D') ParseApertureDefinition(L);
      if (next == 'M') ParseApertureMacroBlock(L);
      return;
    case 'F': {
      NumberFormat f = t_.Format();
      // In "%FSLAX34Y34" L is 1, so "L" at L + 2 gives zero rule 0 and "A" at L + 3 gives
      // absolute. Only "T" selects trailing and only "I" incremental.
      f.m_nZero = b[L + 1] && b[L + 2] == 'T' ? 1 : 0;
      f.m_nType = b[L + 1] && b[L + 2] && b[L + 3] == 'I' ? 1 : 0;
      const char* x = std::strchr(b + L, 'X');
      // The digits after "X" serve both axes: "X34" sets 3 integer and 4 decimal digits, and those
      // after "Y" are not read. Without two digits the previous counts stay.
      if (x && IsDigit(x[1]) && IsDigit(x[2])) {
        f.m_nLead = x[1] - '0';
        f.m_nTrail = x[2] - '0';
        st_.m_anLayerDecimals[layer_] = f.m_nTrail;
      }
      t_.SetFormat(f);
      return;
    }
    case 'I':
      if (next == 'P') {
        // The whole block must match; any other text leaves the layer's polarity unchanged.
        if (std::strcmp(b, "%IPPOS") == 0) t_.SetLayerNegative(layer_, 0);
        if (std::strcmp(b, "%IPNEG") == 0) t_.SetLayerNegative(layer_, 1);
      }
      return;
    case 'L':
      if (next == 'N') {
        st_.m_dIncX = st_.m_dIncY = 0;
        t_.SetStepRepeatText("");
      } else if (next == 'P') {
        int& p = st_.m_nPass;
        int& n = st_.m_nPassCount;
        char polarity = b[L + 2];
        // Even passes are dark and odd ones clear. A new number is taken only when the polarity
        // changes, and n grows with every LP, so passes keep rising: from p = 0 and n = 0, the
        // sequence D, C, D, D, C gives 0, 3, 4, 4, 9.
        if (polarity == 'D' && p % 2 != 0) p = 2 * n;
        if (polarity == 'C' && p % 2 == 0) p = 2 * n + 1;
        t_.SetLayerLastPass(layer_, p);
        t_.SetImportPass(p);
        // The bound keeps 2 * n + 1 within int.
        if (n < INT_MAX / 2 - 1) ++n;
      }
      return;
    case 'M':
      if (next == 'O') {
        NumberFormat f = t_.Format();
        if (std::strcmp(b, "%MOIN") == 0) f.m_nUnits = 0;
        if (std::strcmp(b, "%MOMM") == 0) f.m_nUnits = 1;
        t_.SetFormat(f);
      } else if (next == 'I') {
        // The flags sit at fixed places: in "%MIA1B0" the character at L + 3 is A's "1" and the
        // one at L + 5 is B's "0".
        if (b[L + 2] && b[L + 3] == '1') st_.m_dMirrorX = -1.0;
        if (b[L + 2] && b[L + 3] && b[L + 4] && b[L + 5] == '1') st_.m_dMirrorY = -1.0;
      }
      return;
    case 'O':
      return;
    case 'S':
      if (next == 'F') {
        int p = L + 3;
        // L + 3 skips the axis letter, as in "%SFA1.5B2". When the block ends after "SF", p stays
        // on the terminating zero, so the read fails there instead of running past it.
        if (!b[L + 2]) p = L + 2;
        double v = 0;
        if (!ReadNumber(b, p, v)) {
          Log("Invalid Scale Factor", 5);
          return;
        }
        // Stored before the second factor is read, so a failure there keeps the new X scale and
        // the old Y scale.
        st_.m_dScaleX = v;
        if (b[p]) ++p;
        if (!ReadNumber(b, p, v)) {
          Log("Invalid Scale Factor", 6);
          return;
        }
        st_.m_dScaleY = v;
      } else if (next == 'R') {
        StepAndRepeat(L);
      }
      return;
    default:
      Log("Invalid/Unknown Gerber Definition", 11);
      return;
  }
}

void GerberReader::StepAndRepeat(int L) {
  const char* b = st_.m_szBlock;
  int pos = L + 2;
  int nx = 1, ny = 1;
  double di = 0.0, dj = 0.0;
  auto fail = [&](int tag) {
    t_.SetStepRepeatText("");
    Log("Invalid Step & Repeat Definition", tag);
  };
  if (b[pos] == 'X') {
    ++pos;
    if (!ReadSignedInteger(b, pos, nx)) return fail(7);
  }
  if (b[pos] == 'Y') {
    ++pos;
    if (!ReadSignedInteger(b, pos, ny)) return fail(8);
  }
  if (b[pos] == 'I') {
    ++pos;
    if (!ReadNumber(b, pos, di)) return fail(9);
  }
  if (b[pos] == 'J') {
    ++pos;
    if (!ReadNumber(b, pos, dj)) return fail(10);
  }
  // One copy in each direction with no distance, as in a bare "SR", ends the repeat.
  if (nx == 1 && ny == 1 && di == 0.0 && dj == 0.0) {
    t_.SetStepRepeatText("");
    return;
  }
  if (t_.Format().m_nUnits == 1) {
    di /= 25.4;
    dj /= 25.4;
  }
  std::string& last = t_.LastStepRepeat();
  const std::optional<StepRepeatDef> prev = StepRepeatDef::Parse(last);
  // Repeating the latest definition reuses it instead of adding another. Distances are compared as
  // text with six decimals, so 0.39370079 and 0.39370081 both read 0.393701 and count as equal.
  // Earlier definitions are not searched.
  if (prev && prev->nx == nx && prev->ny == ny && StrFormat("%lf", prev->dx) == StrFormat("%lf", di) &&
      StrFormat("%lf", prev->dy) == StrFormat("%lf", dj)) {
    t_.SetStepRepeatText(last);
    return;
  }
  StepRepeatDef def;
  // Taken before the new definition is added.
  def.index = t_.StepRepeatCount();
  def.nx = nx;
  def.ny = ny;
  def.dx = di;
  def.dy = dj;
  std::string text = def.Format();
  last = text;
  t_.AddStepRepeat(text);
  t_.SetStepRepeatText(text);
}

// In "%ADD10C,0.05X0.02" the code is 10, the name "C" and the modifiers "0.05" and "0.02".
void GerberReader::ParseApertureDefinition(int L) {
  const char* b = st_.m_szBlock;
  int pos = L + 2;
  if (b[pos] == 'D') ++pos;
  int dcode = 0;
  if (!ReadSignedInteger(b, pos, dcode)) {
    Log("Empty Aperture Definition", 1);
    return;
  }
  const char eob[4] = {',', '*', t_.EndOfBlock(), 0};
  std::string name = NextToken(b, pos, eob);
  if (name.empty()) {
    Log("Invalid Aperture Definition", 2);
    return;
  }
  if (name.size() > kMaxNameChars) name.resize(kMaxNameChars);
  // Always full length, with empty strings for absent modifiers, so the shape code can index m[4]
  // without checking a count. Modifiers beyond the fiftieth are ignored.
  std::vector<std::string> m(kMaxModifiers);
  if (b[pos]) {
    ++pos;
    const char delim[4] = {',', 'X', t_.EndOfBlock(), 0};
    int count = 0;
    m[count++] = NextToken(b, pos, delim);
    while (b[pos] == 'X' && count < kMaxModifiers) {
      ++pos;
      m[count++] = NextToken(b, pos, delim);
    }
  }
  int slot = dcode - 10;
  // The length test sends a longer name that merely begins with one of these letters to the
  // macros.
  if (name.size() == 1 && std::strchr("CROP", name[0]))
    DefineStandardAperture(slot, dcode, name, m);
  else
    DefineMacroAperture(slot, dcode, name, m);
}

// Plain shapes go to the table through define. Shapes it cannot hold are composed as macro
// primitives: custom starts the record text, so it must run before the first add. The modifiers
// are passed on in file units, because MacroToPrimitives does the metric conversion.
void GerberReader::DefineStandardAperture(int slot, int dcode, const std::string& name,
                                          const std::vector<std::string>& m) {
  if (m[0].empty()) {
    Log("Invalid Aperture Definition", 3);
    return;
  }
  const bool metric = t_.Format().m_nUnits == 1;
  std::string work;
  auto custom = [&]() {
    work = StrFormat("D%d*", dcode);
  };
  auto add = [&](const std::string& record) { MacroToPrimitives(work, t_.Log(), metric, record); };
  // One size makes a round hole, two a rectangular one; exposure 0 clears what the records before
  // it have drawn, so the hole must be added last.
  auto hole = [&](const std::string& a, const std::string& b) {
    if (b.empty())
      add(StrFormat("1,0,%s,0,0", a.c_str()));
    else
      add(StrFormat("21,0,%s,%s,0,0,0", a.c_str(), b.c_str()));
  };
  auto define = [&](const char* shape, double x, double y) {
    t_.SetAperture(slot, shape, SizeToTenThousandths(x), SizeToTenThousandths(y), "");
  };
  const double m0 = Value(m[0]), m1 = Value(m[1]);
  switch (name[0]) {
    case 'C':
      if (m[1].empty() || m1 < 0.0001) {
        define("Round", m0, m0);
      } else if (m[2].empty()) {
        define("Donut", m0, m1);
      } else {
        custom();
        add(StrFormat("1,1,%s,0,0", m[0].c_str()));
        add(StrFormat("21,0,%s,%s,0,0,0", m[1].c_str(), m[2].c_str()));
        t_.SetAperture(slot, "Custom", 100, 100, work);
      }
      return;
    case 'R':
      if (m[2].empty()) {
        define("Rect", m0, m1);
      } else {
        custom();
        add(StrFormat("21,1,%s,%s,0,0,0", m[0].c_str(), m[1].c_str()));
        hole(m[2], m[3]);
        t_.SetAperture(slot, "Custom", 100, 100, work);
      }
      return;
    case 'O':
      if (m[2].empty()) {
        define("Oblong", m0, m1);
      } else {
        custom();
        double x = m0, y = m1;
        // A bar with a circle at each end: 0.06 by 0.1 gives a bar 0.06 by 0.04 and circles of
        // diameter 0.06 at y = -0.02 and 0.02, together 0.1 high. The branch keeps off from being
        // negative, since the format writes its own minus sign.
        if (x < y) {
          double off = (y - x) / 2;
          add(StrFormat("21,1,%.6f,%.6f,0,0,0", x, y - x));
          add(StrFormat("1,1,%.6f,-%.6f,-%.6f", x, 0.0, off));
          add(StrFormat("1,1,%.6f,%.6f,%.6f", x, 0.0, off));
        } else {
          double off = (x - y) / 2;
          add(StrFormat("21,1,%.6f,%.6f,0,0,0", x - y, y));
          add(StrFormat("1,1,%.6f,-%.6f,-%.6f", y, off, 0.0));
          add(StrFormat("1,1,%.6f,%.6f,%.6f", y, off, 0.0));
        }
        hole(m[2], m[3]);
        t_.SetAperture(slot, "Custom", 100, 100, work);
      }
      return;
    case 'P': {
      // A regular polygon: outer (circumscribed) diameter m0, m1 vertices,
      // the first vertex on +X turned by m2 degrees.  A square or octagon
      // that stands as the table's own shapes (sides on the axes) is one.
      double rot = m[2].empty() ? 0.0 : Value(m[2]);
      std::string vertices = m[1];
      if (m[3].empty()) {
        // The remainder folds equivalent turns together: a square turned by 45, 135 or -45 degrees
        // gives 45, an octagon turned by 22.5 or 67.5 gives 22.5.
        double r45 = std::fmod(std::fabs(rot), 90.0);
        double r22 = std::fmod(std::fabs(rot), 45.0);
        if (vertices == "4" && std::fabs(r45 - 45.0) < 1e-9) {
          // m0 is measured across the corners but the table wants the distance across the sides:
          // 0.1 gives about 0.0707 for a square, and about 0.0924 for the octagon below.
          double side = m0 * std::sqrt(0.5);
          define("Square", side, side);
          return;
        }
        if (vertices == "8" && std::fabs(r22 - 22.5) < 1e-9) {
          double flats = m0 * std::cos(kPi / 8);
          define("Octagon", flats, flats);
          return;
        }
      }
      custom();
      add(StrFormat("5,1,%s,0,0,%s,%s", m[1].c_str(), m[0].c_str(), m[2].empty() ? "0" : m[2].c_str()));
      if (!m[3].empty()) hole(m[3], m[4]);
      t_.SetAperture(slot, "Custom", 100, 100, work);
      return;
    }
  }
}

// Finds the macro, evaluates it with this definition's modifiers and stores the resulting records.
// If the name occurs more than once in macros_, the first text is used.
void GerberReader::DefineMacroAperture(int slot, int dcode, const std::string& name,
                                       const std::vector<std::string>& m) {
  const std::string* macro = nullptr;
  for (const std::string& text : macros_) {
    // Names have at most 59 characters, so the "*" that ends one lies within these 95.
    std::string head = text.substr(0, 95);
    size_t star = head.find('*');
    if (star != std::string::npos && head.compare(0, star, name) == 0 && star == name.size()) {
      macro = &text;
      break;
    }
  }
  if (!macro) {
    AppendBlockComplaint(t_.Log(), name, "Aperture Macro Definition Missing", 5);
    return;
  }
  std::string text = *macro;
  std::string defName = name;
  MacroValues values;
  // $1 is the first modifier, hence the shift by one; absent modifiers count as 0.
  for (int i = 0; i < kMaxModifiers; ++i) values.v[i + 1] = Value(m[i]);
  // Must be tested before the expansion, which removes the variables. Apertures that use such a
  // macro with different modifiers differ in shape, so the D-code is added to the name, as in
  // "THD12".
  bool variable = text.find('$') != std::string::npos || text.find('(') != std::string::npos;
  text = ExpandMacroVariables(text, values);
  if (variable) defName = StrFormat("%sD%d", name.c_str(), dcode);
  for (char& c : text)
    if (c == ' ') c = ',';
  std::string work = defName + "*";
  const bool metric = t_.Format().m_nUnits == 1;
  size_t star = text.find('*');
  // Shared by all records of this macro, so that only its first primitive of zero size is logged.
  bool zeroLogged = false;
  // A failed expansion is an empty text without "*"; no primitive is then added and the definition
  // holds only its name.
  if (star != std::string::npos) {
    size_t pos = star + 1;
    while (pos < text.size()) {
      size_t end = text.find('*', pos);
      if (end == std::string::npos) end = text.size();
      if (end > pos)
        MacroToPrimitives(work, t_.Log(), metric, std::string_view(text).substr(pos, end - pos), &zeroLogged);
      pos = end + 1;
    }
  }
  // One dark circle and one clear circle make a donut.
  if (work.size() < 100) {
    std::string body = work.substr(defName.size() + 1);
    size_t s1 = body.find('*');
    size_t s2 = s1 == std::string::npos ? std::string::npos : body.find('*', s1 + 1);
    // Exactly two records are required, the dark circle first. The diameter follows the four
    // characters of code and exposure, hence the offsets 4 and s1 + 5. Records are in inches, so
    // diameters 0.0600 and 0.0300 become 600 and 300.
    if (s2 != std::string::npos && s2 + 1 == body.size() && body.compare(0, 4, "1,1,") == 0 &&
        body.compare(s1 + 1, 4, "1,0,") == 0) {
      double d1 = AsciiToDouble(body.c_str() + 4);
      double d2 = AsciiToDouble(body.c_str() + s1 + 5);
      int x = SaturatingInt(10000 * d1), y = SaturatingInt(10000 * d2);
      if (y == 0)
        t_.SetAperture(slot, "Round", x, x, "");
      else
        t_.SetAperture(slot, "Donut", x, y, "");
      return;
    }
  }
  t_.SetAperture(slot, "Custom", 100, 100, work);
}

// The block holds only the name; the statements are read straight from src_ up to and including
// the closing "%". Nothing is evaluated here, as the variables get their values only from an
// aperture definition.
void GerberReader::ParseApertureMacroBlock(int L) {
  std::string name = std::string(st_.m_szBlock + L + 2);
  if (name.size() > kMaxNameChars) name.resize(kMaxNameChars);
  std::string work = name + "*";
  if (src_) {
    const int eob = static_cast<unsigned char>(t_.EndOfBlock());
    int c = src_->Get();
    while (c > 0 && c < '!') c = src_->Get();
    for (int statements = 0; c > 0 && c != '%' && statements < kMaxMacroStatements; ++statements) {
      std::string stmt;
      bool first = true;
      bool endedAtPercent = false;
      while (c >= 0) {
        if (!first && (c == eob || c == '%' || c == 0)) {
          endedAtPercent = c == '%';
          break;
        }
        // Beyond the size limit characters are dropped but still read, so the next statement
        // starts in the right place.
        if (c > ' ' && stmt.size() < kMaxStatementChars) stmt += static_cast<char>(c);
        first = false;
        c = src_->Get();
      }
      // A statement of the end-of-block character alone is empty.
      if (!stmt.empty() && !(stmt.size() == 1 && static_cast<unsigned char>(stmt[0]) == eob))
        ParseApertureMacro(work, t_.Log(), stmt);
      // Checked after the statement is handed over, so a last statement closed by "%" without an
      // end-of-block character is kept.
      if (endedAtPercent || c < 0) break;
      c = src_->Get();
      while (c > 0 && c < '!') c = src_->Get();
    }
  }
  macros_.push_back(work);
}

}  // namespace vorplex
