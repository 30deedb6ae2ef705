// The plot reader: a scanner over the bytes that skips printer escapes,
// reads two-letter mnemonics with their parameters, and a plotter state
// (pen, position, scaling, label settings) that turns the drawing
// commands into entities.  Every loop moves on by at least one byte or
// ends, and every number is clamped, so no file makes it hang or overrun.
#include "hpglreader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lunsplot {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Angles are held in degrees; multiply by this on the way into sin and cos, divide by it on the
// way out of atan2.
constexpr double kDegree = kPi / 180.0;
constexpr char kEtx = 3;
constexpr char kEsc = 27;
// Numbers read from the file stay within the range of HP-GL/2 numbers.
constexpr double kNumberLimit = 1073741823.0;

// Plain ASCII tests, so the locale plays no part and bytes above 127 count as neither letter nor
// digit.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The comparisons are negated so that NaN, which fails both, lands in the first branch and becomes
// 0. Infinities become the limit of their sign.
double Clamp(double v, double limit) {
  if (!(v > -limit)) return v != v ? 0.0 : -limit;
  if (!(v < limit)) return limit;
  return v;
}

// Brings an angle into [0, 360). fmod keeps the sign, so -90 gives -90 and then 270. A tiny
// negative angle can round to exactly 360 when 360 is added, hence the last test.
double NormalDegrees(double a) {
  if (!std::isfinite(a)) return 0.0;
  a = std::fmod(a, 360.0);
  if (a < 0) a += 360.0;
  if (a >= 360.0) a = 0.0;
  return a;
}

// All parsing shares the one cursor i_, and a command's handler must consume its own parameters:
// whatever it leaves is scanned by Run as the next command. Positions are kept in plotter units;
// user units are converted as the parameters are read.
class Reader {
 public:
  // Keeps only a view of the bytes, so they must outlive the reader.
  explicit Reader(std::string_view data) : d_(data) { Initialise(); }

  void Run() {
    while (i_ < d_.size() && !Full()) {
      const char c = d_[i_];
      if (c == kEsc) {
        SkipEscape();
      } else if (c == '@' && d_.substr(i_, 4) == "@PJL") {
        // Without this the words of a job line would be taken for mnemonics, two letters at a
        // time.
        SkipLine();
      } else if (IsLetter(c) && i_ + 1 < d_.size() && IsLetter(d_[i_ + 1])) {
        const char a = Upper(c), b = Upper(d_[i_ + 1]);
        // Moves past the mnemonic first, so a handler starts at its first parameter byte.
        i_ += 2;
        Command(a, b);
      } else {
        ++i_;  // separators, stray characters and single letters
      }
    }
  }

  std::vector<PlotEntity> entities;
  bool truncated = false;

 private:
  // ---- Scanning ----

  bool Full() {
    // Asking has a side effect: at the limit it also records the truncation, which ReadPlot
    // reports.
    if (entities.size() < kMaxEntities) return false;
    truncated = true;
    return true;
  }

  void SkipLine() {
    while (i_ < d_.size() && d_[i_] != '\n') ++i_;
  }

  // PCL escapes: ESC E, ESC % [value] letter, ESC x [group] (value letter)*
  // with a data block after a W; HP-GL device controls ESC . letter
  // [parameters] [:].
  void SkipEscape() {
    ++i_;
    if (i_ >= d_.size()) return;
    const char c = d_[i_];
    if (c == '.') {
      // Passes the dot and the letter. If the data ends at the dot this puts i_ one past the end,
      // which the min below takes back; substr would throw on such a position.
      i_ += 2;
      while (i_ < d_.size() && (IsDigit(d_[i_]) || d_[i_] == ';' || d_[i_] == ',' || d_[i_] == ' ')) ++i_;
      if (i_ < d_.size() && d_[i_] == ':') ++i_;
      i_ = std::min(i_, d_.size());
      return;
    }
    if (c < 0x21 || c > 0x2F) {
      ++i_;  // a two-character escape
      return;
    }
    ++i_;
    // In ESC * b 3 W the b is the group character. After % there is none, so a letter there is
    // already the one that closes the sequence.
    if (c != '%' && i_ < d_.size() && d_[i_] >= 0x60 && d_[i_] <= 0x7E) ++i_;  // group character
    // A lower-case letter lets another value and letter follow, an upper-case one ends the escape:
    // ESC * r 1 a 5 C reads 1a, goes round again and returns at C.
    for (;;) {
      const size_t start = i_;
      while (i_ < d_.size() && (IsDigit(d_[i_]) || d_[i_] == '+' || d_[i_] == '-' || d_[i_] == '.')) ++i_;
      double value = 0;
      ParseDecimal(d_.substr(start, i_ - start), &value);
      if (i_ >= d_.size()) return;
      const char p = d_[i_];
      // The byte is not consumed, so Run looks at it afresh.
      if (p < 0x40 || p > 0x7E) return;  // not an escape after all
      ++i_;
      if (p == 'W' || p == 'w') {  // a data block of `value` bytes
        const double n = std::max(0.0, value);
        // Binary data could look like mnemonics, so it is jumped over whole. The count is compared
        // as a double before the cast, so an oversized one ends at the end of the data instead of
        // overflowing the index.
        i_ = n >= static_cast<double>(d_.size() - i_) ? d_.size() : i_ + static_cast<size_t>(n);
      }
      if (p >= 0x40 && p <= 0x5E) return;  // the final character
    }
  }

  // Returns whether a digit was seen; *out is written either way. Of several signs the last one
  // counts, and reading stops at a second point, so 1.2.3 gives 1.2.
  static bool ParseDecimal(std::string_view s, double* out) {
    size_t k = 0;
    bool negative = false;
    while (k < s.size() && (s[k] == '+' || s[k] == '-')) negative = s[k++] == '-';
    double v = 0;
    bool any = false;
    while (k < s.size() && IsDigit(s[k])) {
      v = v * 10 + (s[k++] - '0');
      // Keeps a long run of digits from growing to infinity. The cap lies above the limit, so the
      // final clamp still yields the limit.
      if (v > kNumberLimit * 10) v = kNumberLimit * 10;
      any = true;
    }
    if (k < s.size() && s[k] == '.') {
      ++k;
      double scale = 0.1;
      while (k < s.size() && IsDigit(s[k])) {
        v += (s[k++] - '0') * scale;
        scale *= 0.1;
        any = true;
      }
    }
    *out = Clamp(negative ? -v : v, kNumberLimit);
    return any;
  }

  // The numeric parameters of a command: numbers separated by commas or
  // blanks (a sign starts a new number), up to the next letter, ';' or
  // escape.  A quoted string is skipped.
  std::vector<double> Numbers() {
    std::vector<double> v;
    while (i_ < d_.size()) {
      const char c = d_[i_];
      // The semicolon belongs to this command and is consumed; a letter or an escape begins the
      // next one and is left for Run.
      if (c == ';') {
        ++i_;
        break;
      }
      if (IsLetter(c) || c == kEsc) break;
      // Letters inside quotes would otherwise end the list and be read as commands.
      if (c == '"') {
        ++i_;
        while (i_ < d_.size() && d_[i_] != '"') ++i_;
        if (i_ < d_.size()) ++i_;
        continue;
      }
      // A sign is accepted only as the first character, so 10-20 splits into 10 and -20.
      if (IsDigit(c) || c == '+' || c == '-' || c == '.') {
        const size_t start = i_;
        ++i_;
        while (i_ < d_.size() && (IsDigit(d_[i_]) || d_[i_] == '.')) ++i_;
        double value = 0;
        // A sign or point without digits is consumed but adds nothing to the list.
        if (ParseDecimal(d_.substr(start, i_ - start), &value)) v.push_back(value);
        continue;
      }
      ++i_;
    }
    return v;
  }

  // ---- State ----

  void Initialise() {
    // Used by the constructor and by IN. The selected pen is not touched here, so it keeps its
    // number over an IN.
    penDown_ = false;
    relative_ = false;
    x_ = y_ = 0;
    p1x_ = 0;
    p1y_ = 0;
    p2x_ = 10000;
    p2y_ = 7500;
    Defaults();
  }

  // The part of the reset that DF shares with IN: pen position, P1 and P2 stay as they are. The
  // scaling factors keep their old values, which are not read while scaled_ is false.
  void Defaults() {
    scaled_ = false;
    relative_ = false;
    terminator_ = kEtx;
    relativeSize_ = true;
    sizeW_ = 0.75;
    sizeH_ = 1.5;
    direction_ = 0;
    labelOrigin_ = 1;
  }

  // User units to plotter units.
  void ToPlotter(double ux, double uy, double* px, double* py) const {
    if (scaled_) {
      // The user point (sx0_, sy0_) lands on (ox_, oy_). With SC 0,100,0,100 and the default P1
      // and P2 the factors are 100 and 75, so (50, 50) becomes (5000, 3750).
      ux = ox_ + (ux - sx0_) * fx_;
      uy = oy_ + (uy - sy0_) * fy_;
    }
    *px = Clamp(ux, kCoordinateLimit);
    *py = Clamp(uy, kCoordinateLimit);
  }
  void DeltaToPlotter(double ux, double uy, double* px, double* py) const {
    // A distance takes the factors but not the origin, or each relative move would be shifted by
    // P1 again.
    if (scaled_) {
      ux *= fx_;
      uy *= fy_;
    }
    *px = Clamp(ux, kCoordinateLimit);
    *py = Clamp(uy, kCoordinateLimit);
  }
  // A point given absolute, or relative to the pen.
  void Target(double ux, double uy, bool absolute, double* px, double* py) const {
    if (absolute) {
      ToPlotter(ux, uy, px, py);
      return;
    }
    // The pen position is already in plotter units, so the offset is converted first and then
    // added. The sum is clamped again because two values within the limit can add up beyond it.
    DeltaToPlotter(ux, uy, px, py);
    *px = Clamp(*px + x_, kCoordinateLimit);
    *py = Clamp(*py + y_, kCoordinateLimit);
  }
  // A radius uses the x factor alone, so a circle stays a circle when the axes are scaled
  // differently. The absolute value keeps it positive on a mirrored axis.
  double LengthToPlotter(double u) const { return Clamp(scaled_ ? u * std::fabs(fx_) : u, kCoordinateLimit); }

  // The line must be stored before x_ and y_ change, as they are its start. Moving also sets a new
  // carriage-return point, so the column count starts again at 0.
  void MoveTo(double px, double py) {
    px = Clamp(px, kCoordinateLimit);
    py = Clamp(py, kCoordinateLimit);
    if (penDown_) Line(x_, y_, px, py);
    x_ = px;
    y_ = py;
    column_ = 0;
  }

  // Stores the line with the current pen but does not move it, which lets Rectangle and Wedge draw
  // around an unchanged x_, y_.
  void Line(double ax, double ay, double bx, double by) {
    if (Full()) return;
    PlotEntity e;
    e.kind = kLine;
    e.x1 = Clamp(ax, kCoordinateLimit);
    e.y1 = Clamp(ay, kCoordinateLimit);
    e.x2 = Clamp(bx, kCoordinateLimit);
    e.y2 = Clamp(by, kCoordinateLimit);
    e.pen = pen_;
    entities.push_back(e);
  }

  void Circle(double cx, double cy, double r) {
    // Written as a negation so that a NaN radius is refused along with zero and negative ones.
    if (!(r > 0) || Full()) return;
    PlotEntity e;
    e.kind = kCircle;
    e.x1 = Clamp(cx, kCoordinateLimit);
    e.y1 = Clamp(cy, kCoordinateLimit);
    e.radius = Clamp(r, kCoordinateLimit);
    e.pen = pen_;
    entities.push_back(e);
  }

  // An arc about (cx, cy) through the current point, sweep degrees
  // (positive counter-clockwise); the pen ends at its far end.
  void Arc(double cx, double cy, double sweep) {
    // The radius is the distance from centre to pen. With the pen at (100, 0), centre (0, 0) and a
    // sweep of 90, the start angle is 0 and the pen ends at (0, 100).
    const double r = std::hypot(x_ - cx, y_ - cy);
    const double start = std::atan2(y_ - cy, x_ - cx) / kDegree;
    sweep = Clamp(sweep, 1e6);
    const double endAngle = (start + sweep) * kDegree;
    const double ex = Clamp(cx + r * std::cos(endAngle), kCoordinateLimit);
    const double ey = Clamp(cy + r * std::sin(endAngle), kCoordinateLimit);
    // Only the drawing depends on the pen being down; the position moves on either way, since
    // later commands start from it.
    if (penDown_) ArcEntity(cx, cy, r, start, sweep);
    x_ = ex;
    y_ = ey;
    column_ = 0;
  }

  void ArcEntity(double cx, double cy, double r, double start, double sweep) {
    if (!(r > 0) || sweep == 0 || Full()) return;
    // A whole turn or more has no distinct ends, so it becomes a circle.
    if (std::fabs(sweep) >= 360.0) {
      Circle(cx, cy, r);
      return;
    }
    PlotEntity e;
    e.kind = kArc;
    e.x1 = Clamp(cx, kCoordinateLimit);
    e.y1 = Clamp(cy, kCoordinateLimit);
    e.radius = Clamp(r, kCoordinateLimit);
    // Stored arcs run counter-clockwise, so a clockwise one is entered from its far end: start 10
    // with sweep -30 gives angle1 340 and angle2 370. angle2 may therefore exceed 360.
    e.angle1 = NormalDegrees(sweep > 0 ? start : start + sweep);
    e.angle2 = e.angle1 + std::fabs(sweep);
    if (!(e.angle2 > e.angle1)) return;  // a sweep too small to tell its ends apart
    if (e.angle2 >= e.angle1 + 360.0) {   // rounded up to a whole turn
      Circle(cx, cy, r);
      return;
    }
    e.pen = pen_;
    entities.push_back(e);
  }

  // Three-point arc from the current point through (ix, iy) to (ex, ey).
  void ArcThrough(double ix, double iy, double ex, double ey) {
    const double ax = x_, ay = y_;
    // Twice the cross product of the vectors to the middle and end points: its size tells how far
    // they are from a straight line, its sign the turning direction, positive being
    // counter-clockwise.
    const double d = 2 * ((ix - ax) * (ey - ay) - (iy - ay) * (ex - ax));
    const double scale = std::max({std::fabs(ix - ax), std::fabs(iy - ay), std::fabs(ex - ax), std::fabs(ey - ay)});
    // The product grows with the square of the distances, so the tolerance does too. When all
    // three points coincide both sides are 0 and the negated test still takes this branch.
    if (!(std::fabs(d) > 1e-12 * scale * scale)) {  // collinear or coincident: a line
      // With the end on the start, a single move would have no length, so the pen goes out to the
      // middle point and back.
      if (ax == ex && ay == ey) {
        MoveTo(ix, iy);
        MoveTo(ex, ey);
      } else {
        MoveTo(ex, ey);
      }
      return;
    }
    const double b2 = (ix - ax) * (ix - ax) + (iy - ay) * (iy - ay);
    const double c2 = (ex - ax) * (ex - ax) + (ey - ay) * (ey - ay);
    // The centre of the circle through three points, worked out relative to the current point.
    // From (0, 0) through (100, 100) to (200, 0), d is -40000 and the centre is (100, 0).
    const double cx = ax + ((ey - ay) * b2 - (iy - ay) * c2) / d;
    const double cy = ay + ((ix - ax) * c2 - (ex - ax) * b2) / d;
    const double r = std::hypot(ax - cx, ay - cy);
    const double a0 = std::atan2(ay - cy, ax - cx) / kDegree;
    // Normalised, this is the counter-clockwise way round from start to end. In the example above
    // it is 180, and the negative d turns it into -180, which passes over the top through (100,
    // 100).
    double sweep = NormalDegrees(std::atan2(ey - cy, ex - cx) / kDegree - a0);
    if (d < 0) sweep -= 360.0;  // clockwise through the middle point
    if (penDown_) ArcEntity(cx, cy, r, a0, sweep);
    // Takes the given end point rather than one computed from the angle, so rounding does not
    // build up along a chain of arcs.
    x_ = Clamp(ex, kCoordinateLimit);
    y_ = Clamp(ey, kCoordinateLimit);
  }

  // Four separate lines between opposite corners. The pen ends where it was, and whether it is up
  // or down is not asked.
  void Rectangle(double ax, double ay, double bx, double by) {
    Line(ax, ay, bx, ay);
    Line(bx, ay, bx, by);
    Line(bx, by, ax, by);
    Line(ax, by, ax, ay);
  }

  // ---- Commands ----

  void Command(char a, char b) {
    // Packs both letters into one number for the switch; letters are below 256, so two different
    // pairs cannot share a code.
    const int code = a * 256 + b;
    switch (code) {
      // Numbers is called for its effect on i_ alone: the parameters have to be passed over even
      // though they are not used.
      case 'I' * 256 + 'N': Numbers(); Initialise(); break;
      case 'D' * 256 + 'F': Numbers(); Defaults(); break;
      case 'S' * 256 + 'P': {
        const std::vector<double> v = Numbers();
        // Clamped before the cast because converting a double outside the range of int is
        // undefined. SP without a parameter selects pen 0.
        pen_ = v.empty() ? 0 : static_cast<int>(Clamp(v[0], 2147483000.0));
        break;
      }
      // The pen state is set before Points runs, as MoveTo looks at it for each point.
      case 'P' * 256 + 'U': penDown_ = false; Points(Numbers()); break;
      case 'P' * 256 + 'D': penDown_ = true; Points(Numbers()); break;
      // The mode lasts beyond this command: PU and PD also read their points by it.
      case 'P' * 256 + 'A': relative_ = false; Points(Numbers()); break;
      case 'P' * 256 + 'R': relative_ = true; Points(Numbers()); break;
      case 'A' * 256 + 'A':
      case 'A' * 256 + 'R': {
        const std::vector<double> v = Numbers();
        // A command with too few parameters draws nothing; its numbers are already consumed, so
        // scanning goes on behind them.
        if (v.size() < 3) break;
        double cx, cy;
        Target(v[0], v[1], b == 'A', &cx, &cy);
        Arc(cx, cy, v[2]);
        break;
      }
      case 'A' * 256 + 'T':
      case 'R' * 256 + 'T': {
        const std::vector<double> v = Numbers();
        if (v.size() < 4) break;
        double ix, iy, ex, ey;
        // Both points are worked out before the pen moves, so in RT each is relative to the start
        // of the arc, not to the other. Here the first letter tells absolute from relative, where
        // AA and AR use the second.
        Target(v[0], v[1], a == 'A', &ix, &iy);
        Target(v[2], v[3], a == 'A', &ex, &ey);
        ArcThrough(ix, iy, ex, ey);
        break;
      }
      case 'C' * 256 + 'I': {
        const std::vector<double> v = Numbers();
        if (!v.empty()) Circle(x_, y_, LengthToPlotter(std::fabs(v[0])));
        break;
      }
      // The R commands yield the same outline as the E commands; no fill is stored.
      case 'E' * 256 + 'A':
      case 'R' * 256 + 'A':
      case 'E' * 256 + 'R':
      case 'R' * 256 + 'R': {
        const std::vector<double> v = Numbers();
        if (v.size() < 2) break;
        double bx, by;
        Target(v[0], v[1], b == 'A', &bx, &by);
        Rectangle(x_, y_, bx, by);
        break;
      }
      case 'E' * 256 + 'W':
      case 'W' * 256 + 'G': {
        const std::vector<double> v = Numbers();
        if (v.size() < 3) break;
        // A negative radius turns the wedge to the opposite side: -100 with start 30 becomes
        // radius 100 with start 210.
        Wedge(LengthToPlotter(std::fabs(v[0])), v[0] < 0 ? v[1] + 180.0 : v[1], Clamp(v[2], 360.0));
        break;
      }
      case 'S' * 256 + 'C': Scale(Numbers()); break;
      case 'I' * 256 + 'P': InputPoints(Numbers()); break;
      case 'I' * 256 + 'R': InputPointsRelative(Numbers()); break;
      case 'P' * 256 + 'E': Encoded(); break;
      case 'L' * 256 + 'B': Label(); break;
      case 'W' * 256 + 'D':
      // The text is read and dropped; left in place, its letters would run as commands.
      case 'B' * 256 + 'L': TakeLabelText(); break;
      case 'D' * 256 + 'T': Terminator(); break;
      case 'S' * 256 + 'M': SymbolMode(); break;
      case 'S' * 256 + 'I':
      case 'S' * 256 + 'R': {
        // SI without parameters gives the relative default size back.
        const std::vector<double> v = Numbers();
        relativeSize_ = b == 'R' || v.size() < 2;
        if (v.size() >= 2) sizeW_ = v[0], sizeH_ = v[1];
        else sizeW_ = 0.75, sizeH_ = 1.5;
        break;
      }
      case 'D' * 256 + 'I':
      case 'D' * 256 + 'R': {
        const std::vector<double> v = Numbers();
        // A zero vector has no direction, so it counts like missing parameters and gives
        // horizontal text.
        if (v.size() < 2 || (v[0] == 0 && v[1] == 0)) {
          direction_ = 0;
          break;
        }
        double run = v[0], rise = v[1];
        if (b == 'R') {
          // DR gives percentages of the P1 to P2 distances. With the default 10000 by 7500, DR 1,1
          // is a run of 100 and a rise of 75, about 36.9 degrees instead of 45.
          run *= (p2x_ - p1x_) / 100.0;
          rise *= (p2y_ - p1y_) / 100.0;
        }
        direction_ = NormalDegrees(std::atan2(rise, run) / kDegree);
        break;
      }
      case 'L' * 256 + 'O': {
        const std::vector<double> v = Numbers();
        const int n = v.empty() ? 1 : static_cast<int>(Clamp(v[0], 100.0));
        // Any number outside 1-9, 11-19 and 21 falls back to origin 1.
        labelOrigin_ = (n >= 1 && n <= 9) || (n >= 11 && n <= 19) || n == 21 ? n : 1;
        break;
      }
      case 'C' * 256 + 'P': {
        // Without parameters CP acts as carriage return and line feed: back by the columns
        // written, then one line down.
        const std::vector<double> v = Numbers();
        if (v.size() >= 2) CharacterMove(v[0], v[1]);
        else CharacterMove(-static_cast<double>(column_), -1);
        break;
      }
      default: Numbers(); break;  // read and left alone
    }
  }

  void Points(const std::vector<double>& v) {
    // Works in pairs; an odd number at the end is ignored. Each MoveTo changes the pen position,
    // so relative pairs add up: PR 10,0,10,0 ends 20 units to the right.
    for (size_t k = 0; k + 1 < v.size(); k += 2) {
      double px, py;
      Target(v[k], v[k + 1], !relative_, &px, &py);
      MoveTo(px, py);
      if (Full()) return;
    }
  }

  // The pen is the centre. Radius 100, start 0 and sweep 90 give a line out to (100, 0), the arc,
  // and a line back from (0, 100), all relative to it. A full turn keeps only the first radius.
  void Wedge(double r, double start, double sweep) {
    if (!(r > 0) || sweep == 0) return;
    const double cx = x_, cy = y_;
    const double a0 = start * kDegree, a1 = (start + sweep) * kDegree;
    Line(cx, cy, cx + r * std::cos(a0), cy + r * std::sin(a0));
    ArcEntity(cx, cy, r, start, sweep);
    if (std::fabs(sweep) < 360.0) Line(cx + r * std::cos(a1), cy + r * std::sin(a1), cx, cy);
  }

  // SC xmin,xmax,ymin,ymax[,type[,left,bottom]]; type 2 gives a point
  // and a factor per axis instead.  Equal ranges leave the scaling as it
  // was; no parameters end it.
  void Scale(const std::vector<double>& v) {
    if (v.size() < 4) {
      // No parameters switch the scaling off; one to three are ignored.
      if (v.empty()) scaled_ = false;
      return;
    }
    const int type = v.size() >= 5 ? static_cast<int>(v[4]) : 0;
    if (type == 2) {
      // A zero factor would collapse the whole axis onto one point.
      if (v[1] == 0 || v[3] == 0) return;
      sx0_ = v[0];
      sy0_ = v[2];
      fx_ = v[1];
      fy_ = v[3];
      ox_ = p1x_;
      oy_ = p1y_;
      scaled_ = true;
      return;
    }
    if (v[1] == v[0] || v[3] == v[2]) return;
    sx0_ = v[0];
    sy0_ = v[2];
    fx_ = (p2x_ - p1x_) / (v[1] - v[0]);
    fy_ = (p2y_ - p1y_) / (v[3] - v[2]);
    ox_ = p1x_;
    oy_ = p1y_;
    if (type == 1) {  // isotropic: the smaller factor on both axes, placed by left and bottom
      // Left and bottom count only when both are given; otherwise the drawing is centred. SC
      // 0,100,0,100,1 with the default P1 and P2 has factors 100 and 75, so 75 is used on both
      // axes. That leaves 2500 units spare in x, and half of it moves the origin to (1250, 0).
      const double left = v.size() >= 7 ? Clamp(v[5], 100.0) : 50.0;
      const double bottom = v.size() >= 7 ? Clamp(v[6], 100.0) : 50.0;
      const double f = std::min(std::fabs(fx_), std::fabs(fy_));
      const double spareX = (p2x_ - p1x_) - f * std::fabs(v[1] - v[0]) * (fx_ < 0 ? -1 : 1);
      const double spareY = (p2y_ - p1y_) - f * std::fabs(v[3] - v[2]) * (fy_ < 0 ? -1 : 1);
      fx_ = fx_ < 0 ? -f : f;
      fy_ = fy_ < 0 ? -f : f;
      ox_ += spareX * left / 100.0;
      oy_ += spareY * bottom / 100.0;
    }
    if (!std::isfinite(fx_) || !std::isfinite(fy_) || fx_ == 0 || fy_ == 0) return;
    scaled_ = true;
  }

  void InputPoints(const std::vector<double>& v) {
    if (v.empty()) {
      p1x_ = 0, p1y_ = 0, p2x_ = 10000, p2y_ = 7500;
    } else if (v.size() >= 4) {
      // Equal x or y values would make a frame without width or height, and the scaling and
      // relative character sizes are derived from it.
      if (v[0] == v[2] || v[1] == v[3]) return;
      p1x_ = v[0], p1y_ = v[1], p2x_ = v[2], p2y_ = v[3];
    } else if (v.size() >= 2) {
      // Two numbers move P1, and P2 follows at the same distance: IP 1000,1000 from the defaults
      // puts P2 at (11000, 8500).
      const double w = p2x_ - p1x_, h = p2y_ - p1y_;
      p1x_ = v[0], p1y_ = v[1], p2x_ = v[0] + w, p2y_ = v[1] + h;
    }
  }

  // IR: P1 and P2 as percentages of the default page.
  void InputPointsRelative(const std::vector<double>& v) {
    std::vector<double> p;
    // Even positions are x and refer to 10000, odd ones are y and refer to 7500: IR 0,0,50,50 puts
    // P2 at (5000, 3750). An empty list stays empty, so InputPoints restores the defaults.
    for (size_t k = 0; k < v.size() && k < 4; ++k) p.push_back(Clamp(v[k], 1e6) / 100.0 * (k % 2 ? 7500 : 10000));
    InputPoints(p);
  }

  void Terminator() {
    // DT c[,mode]: the character right after the mnemonic, ';' or nothing
    // restores ETX.
    if (i_ >= d_.size() || d_[i_] == ';') {
      terminator_ = kEtx;
      if (i_ < d_.size()) ++i_;
      return;
    }
    // The byte is taken as it is, even a letter or a digit; only then is the optional mode read as
    // a number.
    terminator_ = d_[i_++];
    Numbers();
  }

  void SymbolMode() {
    // Consumed without a look at its value, since a letter used as symbol could pair up with the
    // next letter into a mnemonic.
    if (i_ < d_.size() && d_[i_] != ';') ++i_;  // the symbol
    if (i_ < d_.size() && d_[i_] == ';') ++i_;
  }

  // The default 0.75 percent of a 10000-unit span is 75 units. The result is negative when P2 lies
  // left of P1; EmitLabel stores absolute values.
  double CharWidth() const { return relativeSize_ ? sizeW_ / 100.0 * (p2x_ - p1x_) : sizeW_ * kUnitsPerCm; }
  double CharHeight() const { return relativeSize_ ? sizeH_ / 100.0 * (p2y_ - p1y_) : sizeH_ * kUnitsPerCm; }

  void CharacterMove(double spaces, double lines) {
    const double a = direction_ * kDegree;
    const double dx = Clamp(spaces, 1e6) * 1.5 * CharWidth();
    const double dy = Clamp(lines, 1e6) * 2.0 * CharHeight();
    // Sets the position directly: MoveTo would draw a line with the pen down and clear the column
    // count.
    x_ = Clamp(x_ + dx * std::cos(a) - dy * std::sin(a), kCoordinateLimit);
    y_ = Clamp(y_ + dx * std::sin(a) + dy * std::cos(a), kCoordinateLimit);
    column_ = std::max(0.0, column_ + spaces);
  }

  // The text of LB (and the skipped WD and BL) up to the terminator or the
  // end of the file.
  std::string_view TakeLabelText() {
    // Only the terminator ends the text, so semicolons and escapes in it are ordinary characters.
    // The view returned points into the file's bytes and leaves the terminator out, though it is
    // consumed.
    const size_t start = i_;
    while (i_ < d_.size() && d_[i_] != terminator_) ++i_;
    const std::string_view text = d_.substr(start, i_ - start);
    if (i_ < d_.size()) ++i_;
    return text;
  }

  void Label() {
    const std::string_view text = TakeLabelText();
    std::string line;
    // A run of text must be emitted before any control character moves the pen, as EmitLabel
    // places it at the current position and advances past it. Each run becomes an entity of its
    // own.
    auto flush = [&] {
      if (!line.empty()) EmitLabel(line);
      line.clear();
    };
    for (char c : text) {
      if (c == '\r') {
        flush();
        // Goes back by the columns counted so far: after AB the count is 2, so carriage return and
        // line feed put the next character right below the A.
        CharacterMove(-column_, 0);
      } else if (c == '\n') {
        flush();
        CharacterMove(0, -1);
      } else if (c == '\b') {
        flush();
        CharacterMove(-1, 0);
      } else if (static_cast<unsigned char>(c) >= 32 && c != 127) {
        // Bytes from 128 up are kept as they are, thanks to the unsigned cast; the remaining
        // control characters are dropped.
        line += c;
      }
    }
    flush();
  }

  void EmitLabel(const std::string& text) {
    if (Full()) return;
    const size_t n = std::min(text.size(), kMaxLabelChars);
    const double w = CharWidth(), h = CharHeight();
    // The origin point: 1-3 left, 4-6 centre, 7-9 right; bottom, middle, top.
    int o = labelOrigin_ == 21 ? 1 : labelOrigin_ % 10;
    if (o == 0) o = 1;
    // Every character takes a cell of 1.5 widths, less the gap after the last one: two characters
    // of width 75 measure 187.5.
    const double length = static_cast<double>(n) * 1.5 * w - 0.5 * w;
    // Shifts from the pen to the start of the baseline. With origin 5 the text goes back half its
    // length here and down half its height below, so its middle sits on the pen. Origins 11 to 19
    // are placed like 1 to 9.
    const double along = o >= 7 ? -length : (o >= 4 ? -length / 2 : 0.0);
    const int row = (o - 1) % 3;  // 0 bottom, 1 middle, 2 top
    const double across = row == 2 ? -h : (row == 1 ? -h / 2 : 0.0);
    const double a = direction_ * kDegree;
    PlotEntity e;
    e.kind = kLabel;
    e.x1 = Clamp(x_ + along * std::cos(a) - across * std::sin(a), kCoordinateLimit);
    e.y1 = Clamp(y_ + along * std::sin(a) + across * std::cos(a), kCoordinateLimit);
    e.x2 = Clamp(std::fabs(length), kCoordinateLimit);
    e.y2 = Clamp(std::fabs(h), kCoordinateLimit);
    e.angle1 = direction_;
    e.pen = pen_;
    e.text.assign(text, 0, n);
    entities.push_back(std::move(e));
    // Advances by the full text even when the stored label was cut, and from the pen rather than
    // the shifted start, so following text lines up.
    CharacterMove(static_cast<double>(text.size()), 0);
  }

  // PE: flags ':' pen, '<' pen up for the next point, '>' fraction bits,
  // '=' absolute next point, '7' seven-bit numbers; coordinates in pairs,
  // relative unless marked.  Ends at ';', an escape or the end of data.
  void Encoded() {
    const bool wasDown = penDown_;
    // The up and absolute marks serve one point and are then cleared; seven-bit mode and fraction
    // bits hold until the command ends.
    bool sevenBit = false, upNext = false, absoluteNext = false;
    int fraction = 0;
    while (i_ < d_.size() && !Full()) {
      const char c = d_[i_];
      if (c == ';') {
        ++i_;
        break;
      }
      if (c == kEsc) break;
      // The flag characters all lie below 63, where the encoded digits begin, so the two cannot be
      // confused.
      if (c == '7') {
        sevenBit = true;
        ++i_;
        continue;
      }
      if (c == ':' || c == '>') {
        ++i_;
        double v = 0;
        // Pen number and fraction bits are whole numbers, hence 0 fraction bits. If no digit
        // follows, the flag has already been passed and the loop still advances.
        if (!DecodePeNumber(d_, i_, sevenBit, 0, &v)) continue;
        if (c == ':') pen_ = static_cast<int>(Clamp(v, 2147483000.0));
        else fraction = static_cast<int>(Clamp(v, 26.0));
        if (fraction < 0) fraction = 0;
        continue;
      }
      if (c == '<') {
        upNext = true;
        ++i_;
        continue;
      }
      if (c == '=') {
        absoluteNext = true;
        ++i_;
        continue;
      }
      double ex = 0, ey = 0;
      if (!DecodePeNumber(d_, i_, sevenBit, fraction, &ex)) {
        // A failed decode leaves i_ where it was, so without this step the loop would never end.
        ++i_;  // not a digit: skipped
        continue;
      }
      // An x without its y is dropped, and the byte that stopped the decode is looked at again as
      // a flag.
      if (!DecodePeNumber(d_, i_, sevenBit, fraction, &ey)) continue;
      double px, py;
      Target(ex, ey, absoluteNext, &px, &py);
      // Inside PE each point is drawn to unless marked with '<', whatever PU or PD said before;
      // that state comes back when the command ends.
      penDown_ = !upNext;
      MoveTo(px, py);
      upNext = absoluteNext = false;
    }
    penDown_ = wasDown;
  }

  std::string_view d_;
  size_t i_ = 0;
  int pen_ = 1;
  bool penDown_ = false, relative_ = false;
  // The pen position, in plotter units and within the coordinate limit.
  double x_ = 0, y_ = 0;
  double p1x_ = 0, p1y_ = 0, p2x_ = 10000, p2y_ = 7500;
  bool scaled_ = false;
  // Scaling: the user point (sx0_, sy0_) maps to the plotter point (ox_, oy_), with fx_ and fy_
  // plotter units per user unit. Valid only while scaled_ is true.
  double sx0_ = 0, sy0_ = 0, fx_ = 1, fy_ = 1, ox_ = 0, oy_ = 0;
  char terminator_ = kEtx;
  bool relativeSize_ = true;
  // Percentages of the P1 to P2 distances while relativeSize_ is true, centimetres otherwise.
  double sizeW_ = 0.75, sizeH_ = 1.5;
  double direction_ = 0;
  int labelOrigin_ = 1;
  double column_ = 0;  // characters since the carriage-return point
};

}  // namespace

bool DecodePeNumber(std::string_view data, size_t& pos, bool sevenBit, int fractionBits, double* value) {
  const int base = sevenBit ? 32 : 64;
  const unsigned first = 63, lastDigit = sevenBit ? 94 : 126;
  // Two ranges of bytes carry the same digit values; one from the second range also ends the
  // number.
  const unsigned firstEnd = sevenBit ? 95 : 191, lastEnd = sevenBit ? 126 : 254;
  size_t k = pos;
  double v = 0, weight = 1;
  bool any = false;
  while (k < data.size()) {
    // Read as unsigned, since terminating digits above 127 would be negative where char is signed.
    const unsigned c = static_cast<unsigned char>(data[k]);
    if (c >= first && c <= lastDigit) {
      // The lowest digit comes first. In seven-bit mode the bytes 67 and 97 are 4 and a closing 2,
      // so 4 + 2 * 32 = 68; the even value means plus and halves to 34, while 69 would give -34.
      v += (c - first) * weight;
      weight *= base;
      any = true;
      ++k;
      // Keeps the weight finite: a zero digit times infinity would be NaN.
      if (weight > 1e300) weight = 1e300;
    } else if (c >= firstEnd && c <= lastEnd) {
      v += (c - firstEnd) * weight;
      any = true;
      ++k;
      break;
    } else {
      break;
    }
  }
  if (!any) return false;
  pos = k;
  v = Clamp(v, 2.0 * kNumberLimit * 4194304.0);
  // The sign in the lowest bit of the integer value.
  const double half = std::floor(v / 2);
  const bool negative = v - 2 * half >= 0.5;
  double r = negative ? -half : half;
  // Bounds the shift below, which would be undefined for a negative count or one of 64 and more.
  fractionBits = std::clamp(fractionBits, 0, 26);
  r /= static_cast<double>(std::uint64_t{1} << fractionBits);
  *value = Clamp(r, kNumberLimit);
  return true;
}

std::vector<PlotEntity> ReadPlot(std::string_view bytes, bool* truncated) {
  Reader r(bytes);
  r.Run();
  if (truncated) *truncated = r.truncated;
  // A member is not moved by a plain return, so the move is spelled out to spare copying all
  // entities.
  return std::move(r.entities);
}

}  // namespace lunsplot
