// Aperture macros: statement parsing, variable expansion, expression
// evaluation and primitives turned into custom aperture definitions.
#include "gerber/reader/macro.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "platform/complaint.h"
#include "platform/constants.h"
#include "platform/format.h"

namespace vorplex {

namespace {

// Takes aperture macros from statement text to the primitive records of a custom aperture.
// ParseApertureMacro checks one statement and stores it as a blank-separated record, or as
// "#n=(...)" for an assignment. ExpandMacroVariables then walks the stored text in order, updating
// the MacroValues and replacing expressions by numbers through ExpressionParser. MacroToPrimitives
// converts a single numeric record, scaling metric values to inches, and calls itself for the
// shapes that are built from simpler ones. It expects commas between the fields, unlike the text
// the first two steps produce.
constexpr int kMaxOutlinePoints = 2500;
constexpr int kMaxMoireRings = 1000;
constexpr int kMaxExpressionDepth = 64;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An optionally signed run of digits, nothing else.
bool IsInteger(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  // An empty field or a lone sign is not an integer.
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (!IsDigit(s[i])) return false;
  return true;
}

int ClampedInt(std::string_view digits) {
  // A view need not end in NUL, so the digits are copied before conversion. Values outside the int
  // range become the nearest limit instead of wrapping.
  std::string text(digits);
  long v = StrToLong(text.c_str());
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// A plain decimal number such as 0.05, -1, +2.5 or .5.
bool IsPlainNumber(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  bool digits = false, point = false;
  for (; i < s.size(); ++i) {
    if (IsDigit(s[i])) {
      digits = true;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  // At least one digit is required: "5." and ".5" pass, "." and "-" do not.
  return digits;
}

// The pieces are views into s, which has to outlive them unchanged. A run of blanks counts as one
// separator, so no piece is empty.
std::vector<std::string_view> SplitBlanks(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    size_t start = i;
    while (i < s.size() && s[i] != ' ') ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

// Recursive descent over one expression.
class ExpressionParser {
 public:
  // Keeps a view and a reference, so both arguments must outlive the parser.
  ExpressionParser(std::string_view text, const MacroValues& values) : s_(text), values_(values) {}

  bool Parse(double& result) {
    if (!Sum(result, 0)) return false;
    SkipBlanks();
    // The whole text has to be used up; "1+2)" fails here although its sum was read.
    if (pos_ != s_.size()) return false;
    if (!std::isfinite(result)) result = 0.0;
    return true;
  }

 private:
  void SkipBlanks() {
    while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
  }
  // Adds products from left to right, so "5-2-1" is 2. Since Product takes its factors first,
  // "$1+2x3" with $1 = 4 gives 10. depth grows only with brackets and signs, not with the length
  // of a chain.
  bool Sum(double& v, int depth) {
    if (!Product(v, depth)) return false;
    for (;;) {
      SkipBlanks();
      if (pos_ >= s_.size() || (s_[pos_] != '+' && s_[pos_] != '-')) return true;
      char op = s_[pos_++];
      double rhs = 0;
      if (!Product(rhs, depth)) return false;
      v = op == '+' ? v + rhs : v - rhs;
    }
  }
  bool Product(double& v, int depth) {
    if (!Unary(v, depth)) return false;
    for (;;) {
      SkipBlanks();
      if (pos_ >= s_.size()) return true;
      char op = s_[pos_];
      // Any other character is left for the caller: Sum looks for its own operators, and a bracket
      // level for its ")".
      if (op != 'x' && op != 'X' && op != '/') return true;
      ++pos_;
      double rhs = 0;
      if (!Unary(rhs, depth)) return false;
      if (op == '/')
        v = rhs != 0.0 ? v / rhs : 0.0;
      else
        v *= rhs;
    }
  }
  bool Unary(double& v, int depth) {
    // Bounds the recursion, so a long run of signs or opening brackets fails instead of exhausting
    // the stack.
    if (depth > kMaxExpressionDepth) return false;
    SkipBlanks();
    if (pos_ < s_.size() && (s_[pos_] == '-' || s_[pos_] == '+')) {
      char sign = s_[pos_++];
      if (!Unary(v, depth + 1)) return false;
      if (sign == '-') v = -v;
      return true;
    }
    return Primary(v, depth);
  }
  bool Primary(double& v, int depth) {
    SkipBlanks();
    if (pos_ >= s_.size()) return false;
    char c = s_[pos_];
    if (c == '(') {
      ++pos_;
      if (!Sum(v, depth + 1)) return false;
      SkipBlanks();
      if (pos_ >= s_.size() || s_[pos_] != ')') return false;
      ++pos_;
      return true;
    }
    if (c == '$') {
      ++pos_;
      size_t start = pos_;
      while (pos_ < s_.size() && IsDigit(s_[pos_])) ++pos_;
      if (pos_ == start) return false;
      int n = ClampedInt(s_.substr(start, pos_ - start));
      if (n < 1) return false;
      // A variable numbered above the table reads as 0, while $0 is an error. Slot n holds $n,
      // with no shift by one.
      v = n <= kMacroVariableCount ? values_.v[n] : 0.0;
      return true;
    }
    size_t start = pos_;
    bool digits = false, point = false;
    while (pos_ < s_.size()) {
      char d = s_[pos_];
      if (IsDigit(d)) {
        digits = true;
      } else if (d == '.' && !point) {
        point = true;
      } else {
        // A second point ends the number: "1.2.3" reads as 1.2 and the leftover ".3" makes Parse
        // fail.
        break;
      }
      ++pos_;
    }
    if (!digits) return false;
    std::string number(s_.substr(start, pos_ - start));
    v = StrToDouble(number.c_str());
    return true;
  }

  std::string_view s_;
  const MacroValues& values_;
  size_t pos_ = 0;
};

// Turns the point counter-clockwise about the origin, not about the centre of a shape: (1, 0) by
// 90 degrees becomes (0, 1). Both results are computed before x is overwritten, because ny needs
// the old x.
void Rotate(double& x, double& y, double degrees) {
  if (degrees == 0.0) return;
  double a = degrees * kPi / 180.0;
  double c = std::cos(a), s = std::sin(a);
  double nx = x * c - y * s;
  double ny = x * s + y * c;
  x = nx;
  y = ny;
}

// Reads the fields of one primitive record.
class FieldReader {
 public:
  FieldReader(std::string_view s, size_t pos) : s_(s), pos_(pos) {}
  size_t Pos() const { return pos_; }

  // The run of digits, "-", "+" and blanks ("+" left out).
  bool SignedInteger(long& v) {
    // Stops on the delimiter without consuming it, unlike Number and Count. Callers step over it
    // themselves with Pos() + 1.
    std::string run;
    size_t start = pos_;
    while (pos_ < s_.size() && (IsDigit(s_[pos_]) || s_[pos_] == '-' || s_[pos_] == '+' || s_[pos_] == ' ')) {
      if (s_[pos_] != '+' && s_[pos_] != ' ') run += s_[pos_];
      ++pos_;
    }
    if (pos_ == start) return false;
    bool anyDigit = false;
    for (char c : run) anyDigit |= IsDigit(c);
    if (!anyDigit) return false;
    v = StrToLong(run.c_str());
    return true;
  }
  // One numeric field, then the delimiter after it.
  bool Number(double& v) {
    std::string run;
    size_t start = pos_;
    while (pos_ < s_.size() && (IsDigit(s_[pos_]) || s_[pos_] == '-' || s_[pos_] == '.' || s_[pos_] == ' ')) {
      if (s_[pos_] != ' ') run += s_[pos_];
      ++pos_;
    }
    // An empty or missing field fails. Stepping over the delimiter below may move pos_ past the
    // end, which the bounds test in the loop tolerates on the next call.
    if (pos_ == start) return false;
    v = StrToDouble(run.c_str());
    if (!std::isfinite(v)) v = 0.0;
    ++pos_;
    return true;
  }
  // A count field: an integer, a fraction after it skipped.
  bool Count(long& n) {
    if (!SignedInteger(n)) return false;
    // Counts computed from variables arrive with four decimals, so "4.0000" has to read as 4.
    if (pos_ < s_.size() && s_[pos_] == '.') {
      ++pos_;
      while (pos_ < s_.size() && IsDigit(s_[pos_])) ++pos_;
    }
    ++pos_;
    return true;
  }
  bool Numbers(double* out, int count) {
    for (int i = 0; i < count; ++i)
      if (!Number(out[i])) return false;
    return true;
  }

 private:
  std::string_view s_;
  size_t pos_;
};

void AppendPolygon(std::string& work, bool dark, const std::vector<double>& xy) {
  work += dark ? "0,1," : "0,0,";
  work += StrFormat("%d", static_cast<int>(xy.size() / 2));
  for (size_t i = 0; i + 1 < xy.size(); i += 2) work += StrFormat(",%.4lf,%.4lf", xy[i], xy[i + 1]);
  work += "*";
}

}  // namespace

std::string BracketMacroField(const std::string& field) {
  // Brackets keep a compound field together as one value. "$1x2" becomes "($1x2)", while "$1" and
  // "$12" are short enough to be plain variables and stay as they are.
  if (field.find('$') != std::string::npos && field.size() > 3) return "(" + field + ")";
  return field;
}

void ParseApertureMacro(std::string& work, std::string& log, std::string_view statement) {
  // Primitive 0 is a comment: nothing to read and nothing to complain about.
  {
    size_t i = 0;
    while (i < statement.size() && static_cast<unsigned char>(statement[i]) <= ' ') ++i;
    // "0" counts as a comment only when the code ends there; "0.5" goes on to the checks below.
    if (i < statement.size() && statement[i] == '0' &&
        (i + 1 == statement.size() || (!IsDigit(statement[i + 1]) && statement[i + 1] != '.')))
      return;
  }
  // Blanks, tabs and line ends vanish and commas become single blanks.
  // Brackets stay: they group the statement's arithmetic.
  std::string norm;
  norm.reserve(statement.size());
  for (char c : statement) {
    if (static_cast<unsigned char>(c) <= ' ') continue;
    norm += c == ',' ? ' ' : c;
  }
  auto complain = [&](const char* message, int tag) {
    AppendBlockComplaint(log, norm, message, tag);
  };

  if (!norm.empty() && norm[0] == '$') {
    size_t eq = norm.find('=');
    // Without "=" the length is 0, so var is empty and the statement is refused below. "$3=$1x2"
    // is stored as "#3=($1x2)*".
    std::string_view var = std::string_view(norm).substr(1, eq == std::string::npos ? 0 : eq - 1);
    bool digitsOnly = !var.empty();
    for (char c : var) digitsOnly &= IsDigit(c);
    if (eq == std::string::npos || !digitsOnly || ClampedInt(var) < 1) {
      complain("Invalid Aperture Macro", 18);
      return;
    }
    work += StrFormat("#%d=(", ClampedInt(var));
    work += norm.substr(eq + 1);
    work += ")*";
    return;
  }

  // The fields are views into norm, so norm must not change from here on.
  std::vector<std::string_view> f = SplitBlanks(norm);
  if (f.empty() || !IsInteger(f[0])) {
    complain("Invalid Aperture Macro", 18);
    return;
  }
  int code = ClampedInt(f[0]);
  // Codes 20 and 2 are the same line primitive and are stored under one number.
  if (code == 20) code = 2;

  // fields counts the code itself. exposure tells that the second field is an exposure, which must
  // be a literal integer.
  struct Shape {
    int code;
    size_t fields;
    bool exposure;
    const char* message;
    int tag;
  };
  static const Shape kShapes[] = {
      {1, 5, true, "Invalid Round Aperture Macro", 12},
      {2, 8, true, "Invalid Line-Vector Aperture Macro", 13},
      {21, 7, true, "Invalid Rectangle Aperture Macro", 14},
      {22, 7, true, "Invalid Rectangle Aperture Macro", 15},
      {5, 7, true, "Invalid Polygon Aperture Macro", 16},
      {6, 10, false, "Invalid Moire Aperture Macro", 17},
      {7, 7, false, "Invalid Thermal Aperture Macro", 18},
  };
  // An outline has no fixed number of fields, so it is stored without a field check;
  // MacroToPrimitives validates its points.
  if (code == 4) {
    work += norm;
    work += "*";
    return;
  }
  for (const Shape& shape : kShapes) {
    if (shape.code != code) continue;
    if (f.size() < shape.fields || (shape.exposure && !IsInteger(f[1]))) {
      complain(shape.message, shape.tag);
      return;
    }
    std::string record = StrFormat("%d", code);
    size_t first = 1;
    if (shape.exposure) {
      record += StrFormat(" %d", ClampedInt(f[1]));
      first = 2;
    }
    // "1,1,$1+0.1,0,0" is stored as "1 1 ($1+0.1) 0 0*".
    for (size_t i = first; i < shape.fields; ++i) {
      record += ' ';
      record += BracketMacroField(std::string(f[i]));
    }
    work += record;
    work += "*";
    return;
  }
  complain("Invalid Aperture Macro", 18);
}

// On false, result may hold the value of the part already read, so the return value has to be
// tested.
bool EvalMacroExpression(std::string_view expression, const MacroValues& values, double& result) {
  result = 0.0;
  ExpressionParser parser(expression, values);
  return parser.Parse(result);
}

// A failed expression gives 0 here and cannot be told from a true zero.
double EvalMacroExpression(std::string_view expression, const MacroValues& values) {
  double v = 0.0;
  if (!EvalMacroExpression(expression, values, v)) return 0.0;
  return v;
}

std::string ExpandMacroVariables(std::string_view text, MacroValues& values) {
  size_t star = text.find('*');
  if (star == std::string_view::npos) return std::string(text);
  // Everything up to the first "*" is the header and is copied untouched. With $1 = 0.05,
  // "M*#2=($1x2)*1 1 $2 0 0*" becomes "M*1 1 0.1000 0 0*".
  std::string out(text.substr(0, star + 1));
  size_t pos = star + 1;
  while (pos < text.size()) {
    size_t end = text.find('*', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view record = text.substr(pos, end - pos);
    pos = end + 1;
    if (record.empty()) continue;
    if (record[0] == '#') {
      size_t i = 1;
      while (i < record.size() && IsDigit(record[i])) ++i;
      // Any malformed record makes the whole result empty. Assignments made before it remain in
      // values.
      if (i == 1) return {};
      int n = ClampedInt(record.substr(1, i - 1));
      if (n < 1 || i >= record.size() || record[i] != '=') return {};
      double v = 0.0;
      if (!EvalMacroExpression(record.substr(i + 1), values, v)) return {};
      // Takes effect for the records that follow, so their order matters. A number above the table
      // is evaluated but not kept.
      if (n <= kMacroVariableCount) values.v[n] = v;
      continue;
    }
    std::vector<std::string_view> fields = SplitBlanks(record);
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i) out += ' ';
      // Plain numbers keep their digits as written; only computed fields are printed to four
      // decimals.
      if (IsPlainNumber(fields[i])) {
        out += fields[i];
        continue;
      }
      double v = 0.0;
      if (!EvalMacroExpression(fields[i], values, v)) return {};
      out += StrFormat("%.4f", v);
    }
    out += '*';
  }
  return out;
}

void MacroToPrimitives(std::string& work, std::string& log, bool metric, std::string_view record,
                       bool* zeroLogged) {
  // A primitive without extent adds nothing; a macro's first one is logged.
  auto empty = [&] {
    // A null flag silences the message. Otherwise the flag is shared with the nested calls below,
    // so one compound shape logs it at most once.
    if (!zeroLogged || *zeroLogged) return;
    *zeroLogged = true;
    AppendComplaint(log, "Custom Aperture Primitive of Zero Size - Skipped", 11);
  };
  size_t start = 0;
  if (start < record.size() && record[start] == '\r') ++start;
  if (start < record.size() && record[start] == '\n') ++start;
  FieldReader r(record, start);
  long codeValue = 0;
  if (!r.SignedInteger(codeValue)) return;
  int code = codeValue == 20 ? 2 : static_cast<int>(codeValue);
  const double unit = metric ? 1.0 / 25.4 : 1.0;

  bool dark = true;
  size_t fieldStart = r.Pos();
  if (code == 1 || code == 2 || code == 21 || code == 22 || code == 4 || code == 5) {
    // The exposure is the field after the code's comma.
    size_t p = r.Pos() + 1;
    // A record that ends at the code has no exposure and adds nothing.
    if (p >= record.size()) return;
    size_t q = p;
    while (q < record.size() && record[q] != ',') ++q;
    std::string exposure(record.substr(p, q - p));
    // Dark when the whole part of the field is 1.
    const double e = StrToDouble(exposure.c_str());
    dark = e >= 1.0 && e < 2.0;
    fieldStart = q + 1;
  } else if (code == 6 || code == 7) {
    fieldStart = r.Pos() + 1;
  } else {
    return;
  }
  FieldReader fr(record, fieldStart);

  switch (code) {
    case 1: {
      double v[3];
      if (!fr.Numbers(v, 3)) return;
      double d = v[0] * unit, x = v[1] * unit, y = v[2] * unit;
      if (d > 0) work += (dark ? "1,1," : "1,0,") + StrFormat("%.4lf,%.4lf,%.4lf*", d, x, y);
      else empty();
      return;
    }
    case 2: {
      double v[6];
      if (!fr.Numbers(v, 6)) return;
      double x1 = v[1], y1 = v[2], x2 = v[3], y2 = v[4];
      // The end points turn about the macro's origin, so a line away from it also changes place.
      Rotate(x1, y1, v[5]);
      Rotate(x2, y2, v[5]);
      double w = v[0] * unit;
      if (w > 0)
        work += (dark ? "3,1," : "3,0,") +
                StrFormat("%.4lf,%.4lf,%.4lf,%.4lf,%.4lf*", w, x1 * unit, y1 * unit, x2 * unit, y2 * unit);
      else
        empty();
      return;
    }
    case 21:
    case 22: {
      double v[5];
      if (!fr.Numbers(v, 5)) return;
      double w = v[0], h = v[1], x = v[2], y = v[3];
      double c[8];
      bool big;
      // Code 21 gives the rectangle's centre, code 22 its lower left corner. The corners are then
      // rotated about the origin and scaled.
      if (code == 21) {
        double hw = w / 2, hh = h / 2;
        double k[8] = {x + hw, y + hh, x - hw, y + hh, x - hw, y - hh, x + hw, y - hh};
        std::copy(k, k + 8, c);
        big = hw > 0 && hh > 0;
      } else {
        double k[8] = {x + w, y + h, x, y + h, x, y, x + w, y};
        std::copy(k, k + 8, c);
        big = w > 0 && h > 0;
      }
      if (!big) {
        empty();
        return;
      }
      std::vector<double> xy;
      for (int i = 0; i < 8; i += 2) {
        Rotate(c[i], c[i + 1], v[4]);
        xy.push_back(c[i] * unit);
        xy.push_back(c[i + 1] * unit);
      }
      AppendPolygon(work, dark, xy);
      return;
    }
    case 4: {
      long n = 0;
      if (!fr.Count(n)) return;
      // Checked before the allocation, so a negative or huge count never sizes the vector.
      if (n < 2 || n > kMaxOutlinePoints) {
        AppendComplaint(log, "Custom Aperture Definition Exceeds 2500 boundaries - Skipped", 11);
        return;
      }
      // The count leaves out the closing point: n = 4 means five points, or ten numbers.
      std::vector<double> pts(static_cast<size_t>(2 * (n + 1)));
      if (!fr.Numbers(pts.data(), static_cast<int>(pts.size()))) return;
      double rot = 0;
      if (!fr.Number(rot)) return;
      // An open outline gets its first point appended, so the resize below always removes a
      // closing point and no real corner. A closed square goes from ten numbers to eight.
      if (pts[0] != pts[pts.size() - 2] || pts[1] != pts[pts.size() - 1]) {
        pts.push_back(pts[0]);
        pts.push_back(pts[1]);
      }
      pts.resize(pts.size() - 2);  // the closing point is not written
      for (size_t i = 0; i + 1 < pts.size(); i += 2) {
        Rotate(pts[i], pts[i + 1], rot);
        pts[i] *= unit;
        pts[i + 1] *= unit;
      }
      AppendPolygon(work, dark, pts);
      return;
    }
    case 5: {
      long n = 0;
      if (!fr.Count(n)) return;
      double v[4];
      if (!fr.Numbers(v, 4)) return;
      if (n < 3 || n > 12) return;  // Gerber polygons have 3 to 12 vertices
      // The first vertex lies at the rotation angle, measured from +X.
      std::vector<double> xy;
      double a0 = v[3] * kPi / 180.0;
      for (long i = 0; i < n; ++i) {
        // Vertices are spaced by a full turn over n. For n = 4, diameter 0.1 and no rotation, the
        // first two lie at 0.05 along X and 0.05 along Y from the centre.
        double a = a0 + static_cast<double>(i) * 2.0 * kPi / static_cast<double>(n);
        xy.push_back((v[0] + v[2] / 2 * std::cos(a)) * unit);
        xy.push_back((v[1] + v[2] / 2 * std::sin(a)) * unit);
      }
      AppendPolygon(work, dark, xy);
      return;
    }
    case 6: {
      double v[5];
      if (!fr.Numbers(v, 5)) return;
      long k = 0;
      if (!fr.Count(k)) return;
      double w[3];
      if (!fr.Numbers(w, 3)) return;
      double cx = v[0], cy = v[1], d = v[2], t = v[3], g = v[4];
      double c = w[0], l = w[1], rot = w[2];
      // The nested calls apply the unit factor, so the values are passed unscaled; scaling here as
      // well would apply it twice.
      MacroToPrimitives(work, log, metric, StrFormat("1,1,%.4f,%.4f,%.4f", d, cx, cy), zeroLogged);
      // Rings shrink by 2t + 2g each; a step that does not shrink ends them.
      if (t + g > 0) {
        if (k > kMaxMoireRings) k = kMaxMoireRings;
        // Rings are stacked discs, each covering the middle of the one before. With d = 0.1, t = g
        // = 0.01 and k = 2 the diameters are 0.1 dark, 0.08 clear, 0.06 dark and, after the loop,
        // 0.04 clear: two rings.
        for (long i = 1; i < k && d > 0; ++i) {
          d -= 2 * t;
          if (d > 0) MacroToPrimitives(work, log, metric, StrFormat("1,0,%.4f,%.4f,%.4f", d, cx, cy), zeroLogged);
          d -= 2 * g;
          if (d > 0) MacroToPrimitives(work, log, metric, StrFormat("1,1,%.4f,%.4f,%.4f", d, cx, cy), zeroLogged);
        }
        d -= 2 * t;
        if (d > 0) MacroToPrimitives(work, log, metric, StrFormat("1,0,%.4f,%.4f,%.4f", d, cx, cy), zeroLogged);
      }
      // The two bars of the cross come last, because the clear discs would erase them otherwise.
      MacroToPrimitives(work, log, metric, StrFormat("21,1,%.4f,%.4f,%.4f,%.4f,%.4f", c, l, cx, cy, rot), zeroLogged);
      MacroToPrimitives(work, log, metric, StrFormat("21,1,%.4f,%.4f,%.4f,%.4f,%.4f", l, c, cx, cy, rot), zeroLogged);
      return;
    }
    case 7: {
      double v[6];
      if (!fr.Numbers(v, 6)) return;
      double cx = v[0], cy = v[1], od = v[2], id = v[3], g = v[4], rot = v[5];
      MacroToPrimitives(work, log, metric, StrFormat("1,1,%.4f,%.4f,%.4f", od, cx, cy), zeroLogged);
      MacroToPrimitives(work, log, metric, StrFormat("1,0,%.4f,%.4f,%.4f", id, cx, cy), zeroLogged);
      // The clear bars cut the ring into four parts, so they must follow the dark disc. They are
      // 0.01 longer than the outer diameter, which carries the cut past the rim.
      MacroToPrimitives(work, log, metric, StrFormat("21,0,%.4f,%.4f,%.4f,%.4f,%.4f", g, od + 0.01, cx, cy, rot), zeroLogged);
      MacroToPrimitives(work, log, metric, StrFormat("21,0,%.4f,%.4f,%.4f,%.4f,%.4f", od + 0.01, g, cx, cy, rot), zeroLogged);
      return;
    }
    default:
      return;
  }
}

}  // namespace vorplex
