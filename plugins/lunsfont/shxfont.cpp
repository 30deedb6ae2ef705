// Reading a shape font and interpreting its shape bytes.
#include "shxfont.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>

namespace lunsfont {

namespace {

// Load checks a font's header, index and definitions and splits it into one byte string per shape.
// Vectorize runs Draw for the characters of a line; Draw executes a shape's bytes as commands on a
// State, calling itself for subshapes, and State turns moves, arcs and bulges into polyline
// points. One State serves the whole line, so a shape begins where the one before it ended. Points
// gather in font units and are scaled to the height after the last character.
constexpr double kPi = 3.141592653589793;
constexpr double kOctant = kPi / 4.0;

int Word(std::string_view b, size_t at) {
  return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}

// The sixteen directions of a vector byte, on the sides of a square.
constexpr double kDirX[16] = {1, 1, 1, 0.5, 0, -0.5, -1, -1, -1, -1, -1, -0.5, 0, 0.5, 1, 1};
constexpr double kDirY[16] = {0, 0.5, 1, 1, 1, 1, 1, 0.5, 0, -0.5, -1, -1, -1, -1, -1, -0.5};

}  // namespace

int ShxFont::Load(std::string_view bytes) {
  // Clearing first and filling the members only at the end keeps IsLoaded false after a failed
  // load.
  shapes_.clear();
  above_ = below_ = 0;
  if (bytes.size() > kMaxFontBytes) return kShxTooLarge;
  const size_t eof = bytes.substr(0, 128).find('\x1a');
  if (eof == std::string_view::npos) return kShxNotShapeFont;
  std::string signature(bytes.substr(0, eof));
  for (char& c : signature) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (signature.find("bigfont") != std::string::npos) return kShxBigFont;
  if (signature.find("unifont") != std::string::npos) return kShxUnicodeFont;
  if (signature.find("shapes 1.0") == std::string::npos && signature.find("shapes 1.1") == std::string::npos)
    return kShxNotShapeFont;
  size_t at = eof + 1;
  if (bytes.size() < at + 6) return kShxBadHeader;
  const int count = Word(bytes, at + 4);
  at += 6;
  if (count == 0) return kShxBadHeader;
  if (bytes.size() < at + 4u * static_cast<size_t>(count)) return kShxBadIndex;
  size_t def = at + 4u * static_cast<size_t>(count);
  std::map<int, std::string> shapes;
  for (int i = 0; i < count; ++i) {
    const int code = Word(bytes, at + 4u * static_cast<size_t>(i));
    const size_t len = static_cast<size_t>(Word(bytes, at + 4u * static_cast<size_t>(i) + 2));
    if (def + len > bytes.size()) return kShxBadIndex;
    const std::string_view body = bytes.substr(def, len);
    def += len;
    const size_t nul = body.find('\0');
    // The first zero byte ends the name; at least one byte must follow it, and the last must be 0.
    if (nul == std::string_view::npos || nul + 1 >= body.size() || body.back() != '\0') return kShxBadDefinition;
    shapes[code] = std::string(body.substr(nul + 1));
  }
  const auto info = shapes.find(0);
  // The above value must not be 0, as Vectorize divides by it and IsLoaded tests it.
  if (info == shapes.end() || info->second.size() < 4 || static_cast<unsigned char>(info->second[0]) == 0)
    return kShxNoFontInfo;
  above_ = static_cast<unsigned char>(info->second[0]);
  below_ = static_cast<unsigned char>(info->second[1]);
  shapes.erase(info);  // the font's description draws nothing
  shapes_ = std::move(shapes);
  return kShxOk;
}

int ShxFont::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return kShxCannotOpen;
  std::string bytes;
  char buf[65536];
  // A partial last block makes read fail with gcount above 0, and must still be appended.
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    bytes.append(buf, static_cast<size_t>(in.gcount()));
    if (bytes.size() > kMaxFontBytes) return kShxTooLarge;
  }
  if (in.bad()) return kShxCannotOpen;
  return Load(bytes);
}

const std::string* ShxFont::Shape(int code) const {
  const auto it = shapes_.find(code);
  return it == shapes_.end() ? nullptr : &it->second;
}

// One set of registers for a line. Vectorize resets pen, scale, dry and depth for each character;
// position, counters and output carry on. A subshape works on the same State, so its changes stay
// in force for its caller.
struct ShxFont::State {
  double x = 0.0, y = 0.0;
  double scale = 1.0;
  bool pen = true;
  bool dry = false;  // the command after code 14 is read, not done
  ShxPoint stack[kMaxStack];
  int depth = 0;
  size_t vectors = 0;
  size_t steps = 0;
  ShxStroke stroke;
  std::vector<ShxStroke>* out = nullptr;

  void EndStroke() {
    // A stroke handed out has at least two points; GetSHXEntity relies on it not being empty when
    // it calls back().
    if (stroke.size() >= 2) out->push_back(std::move(stroke));
    stroke.clear();
  }
  int MoveTo(double nx, double ny) {
    if (!std::isfinite(nx) || !std::isfinite(ny)) return kShxOutOfRange;
    if (pen) {
      if (stroke.empty()) stroke.push_back({x, y});
      stroke.push_back({nx, ny});
      if (++vectors > kMaxVectors) return kShxTooManyVectors;
    }
    x = nx;
    y = ny;
    return kShxOk;
  }
  int Move(double dx, double dy) { return MoveTo(x + dx * scale, y + dy * scale); }
  // An arc about (cx, cy) from angle a0 through sweep (radians), in
  // pieces of at most a sixteenth of a turn.
  int Arc(double cx, double cy, double r, double a0, double sweep) {
    // A quarter turn gives 4 pieces; the 1e-9 keeps rounding from making them 5.
    const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 8.0) - 1e-9)));
    for (int k = 1; k <= n; ++k) {
      const double a = a0 + sweep * k / n;
      if (int rc = MoveTo(cx + r * std::cos(a), cy + r * std::sin(a)); rc != kShxOk) return rc;
    }
    return kShxOk;
  }
  // The bulge over 127 is the tangent of a quarter of the arc's angle. Bulge 127 over (2, 0) from
  // the origin is a half circle about (1, 0) with radius 1, counterclockwise through (1, -1); a
  // negative bulge runs clockwise.
  int Bulge(int dx, int dy, int bulge) {
    if (bulge < -127) bulge = -127;
    if (bulge == 0) return Move(dx, dy);
    const double ex = dx * scale, ey = dy * scale;
    const double theta = 4.0 * std::atan(bulge / 127.0);
    const double k = 1.0 / (2.0 * std::tan(theta / 2.0));
    const double cx = x + ex / 2.0 - ey * k, cy = y + ey / 2.0 + ex * k;
    const double r = std::hypot(x - cx, y - cy);
    const double endX = x + ex, endY = y + ey;
    if (int rc = Arc(cx, cy, r, std::atan2(y - cy, x - cx), theta); rc != kShxOk) return rc;
    x = endX;  // the end exactly where the displacement leads
    y = endY;
    if (pen && !stroke.empty()) stroke.back() = {x, y};
    return kShxOk;
  }
};

// Returns at the end command or with the first error. The depth argument counts nested subshapes,
// while st.depth counts saved positions. A code without a shape succeeds and draws nothing, in a
// subshape call too.
int ShxFont::Draw(int code, State& st, int depth) const {
  if (depth > kMaxSubshapeDepth) return kShxSubshapeDepth;
  const std::string* shape = Shape(code);
  if (!shape) return kShxOk;
  const std::string_view b(*shape);
  size_t i = 0;
  auto need = [&](size_t n) { return i + n <= b.size(); };
  auto u8 = [&]() { return static_cast<int>(static_cast<unsigned char>(b[i++])); };
  auto s8 = [&]() { return static_cast<int>(static_cast<signed char>(b[i++])); };
  while (i < b.size()) {
    if (++st.steps > kMaxSteps) return kShxTooManyVectors;
    // The flag holds for one command. A skipped command still reads its arguments, or the next one
    // would start in the middle of them.
    const bool dry = st.dry;
    st.dry = false;
    const int op = u8();
    int rc = kShxOk;
    if (op >= 0x10) {
      if (!dry) rc = st.Move(kDirX[op & 15] * (op >> 4), kDirY[op & 15] * (op >> 4));
    } else {
      switch (op) {
        case 0:
          if (!dry) return kShxOk;
          break;
        case 1:
          if (!dry) st.pen = true;
          break;
        case 2:
          if (!dry) {
            st.pen = false;
            st.EndStroke();
          }
          break;
        case 3:
        case 4: {
          if (!need(1)) return kShxCutCommand;
          const int f = u8();
          if (dry) break;
          if (f == 0) return kShxBadDefinition;
          st.scale = op == 3 ? st.scale / f : st.scale * f;
          break;
        }
        case 5:
          if (dry) break;
          if (st.depth >= kMaxStack) return kShxStackOverflow;
          st.stack[st.depth++] = {st.x, st.y};
          break;
        case 6:
          if (dry) break;
          if (st.depth <= 0) return kShxStackUnderflow;
          --st.depth;
          // The jump back is not drawn, so the stroke ends first; with the pen down, the next
          // vector opens a new one at the restored position.
          st.EndStroke();
          st.x = st.stack[st.depth].x;
          st.y = st.stack[st.depth].y;
          break;
        case 7: {
          if (!need(1)) return kShxCutCommand;
          const int sub = u8();
          if (!dry) rc = Draw(sub, st, depth + 1);
          break;
        }
        case 8: {
          if (!need(2)) return kShxCutCommand;
          const int dx = s8(), dy = s8();
          if (!dry) rc = st.Move(dx, dy);
          break;
        }
        case 9:
          for (;;) {
            if (!need(2)) return kShxCutCommand;
            const int dx = s8(), dy = s8();
            if (dx == 0 && dy == 0) break;
            if (!dry && (rc = st.Move(dx, dy)) != kShxOk) return rc;
          }
          break;
        case 10: {
          if (!need(2)) return kShxCutCommand;
          const double r = u8() * st.scale;
          const int oct = u8();
          if (dry) break;
          const int dir = (oct & 0x80) ? -1 : 1, s = (oct >> 4) & 7;
          // The low three bits count octants, with 0 for all 8; bits 4 to 6 give the start and the
          // top bit means clockwise. 0xA0 is a clockwise full circle from the top.
          const int n = (oct & 7) == 0 ? 8 : oct & 7;
          const double a0 = s * kOctant;
          rc = st.Arc(st.x - r * std::cos(a0), st.y - r * std::sin(a0), r, a0, dir * n * kOctant);
          break;
        }
        case 11: {
          if (!need(5)) return kShxCutCommand;
          const int startOff = u8(), endOff = u8();
          const int rh = u8(), rl = u8();
          const int oct = u8();
          if (dry) break;
          const double r = (rh * 256 + rl) * st.scale;
          const int dir = (oct & 0x80) ? -1 : 1, s = (oct >> 4) & 7;
          const int n = (oct & 7) == 0 ? 8 : oct & 7;
          // Offsets are in 256ths of an octant. Start 128, end 64 and octant byte 0x02 run from
          // 22.5 to 56.25 degrees, as the end offset counts into the last octant; an end offset of
          // 0 takes that octant whole.
          const double a0 = (s + dir * startOff / 256.0) * kOctant;
          double a1 = endOff == 0 ? (s + dir * n) * kOctant : (s + dir * (n - 1) + dir * endOff / 256.0) * kOctant;
          double sweep = a1 - a0;
          // With start 128 and end 64 in a single octant the sweep comes out a quarter octant
          // backwards; adding a full turn makes it 7.75 octants.
          if (sweep * dir < 0) sweep += dir * 2.0 * kPi;
          rc = st.Arc(st.x - r * std::cos(a0), st.y - r * std::sin(a0), r, a0, sweep);
          break;
        }
        case 12: {
          if (!need(3)) return kShxCutCommand;
          const int dx = s8(), dy = s8(), bulge = s8();
          if (!dry) rc = st.Bulge(dx, dy, bulge);
          break;
        }
        case 13:
          for (;;) {
            if (!need(2)) return kShxCutCommand;
            const int dx = s8(), dy = s8();
            // The closing pair has no bulge byte, so the third byte is asked for only after this
            // test.
            if (dx == 0 && dy == 0) break;
            if (!need(1)) return kShxCutCommand;
            const int bulge = s8();
            if (!dry && (rc = st.Bulge(dx, dy, bulge)) != kShxOk) return rc;
          }
          break;
        case 14:
          // The next command is for vertical text only; lines are horizontal.
          if (!dry) st.dry = true;
          break;
        default:  // 15: no command; the byte is passed over
          break;
      }
    }
    if (rc != kShxOk) return rc;
  }
  // The last byte of every definition is 0, so only an argument can reach
  // here: the command ran past its definition.
  return kShxCutCommand;
}

int ShxFont::Vectorize(std::string_view text, double height, std::vector<ShxStroke>* strokes) const {
  strokes->clear();
  if (!IsLoaded()) return kShxNoFont;
  if (!std::isfinite(height) || height <= 0.0) return kShxBadHeight;
  State st;
  st.out = strokes;
  for (size_t i = 0; i < text.size(); ++i) {
    int code = static_cast<unsigned char>(text[i]);
    // The escape needs a character after it: a "%%" that ends the text is drawn as two plain '%'
    // shapes.
    if (text[i] == '%' && i + 2 < text.size() && text[i + 1] == '%') {
      switch (std::tolower(static_cast<unsigned char>(text[i + 2]))) {
        case 'd': code = 127; break;
        case 'p': code = 128; break;
        case 'c': code = 129; break;
        case '%': code = '%'; break;
        default: code = -1; break;
      }
      i += 2;
      if (code < 0) continue;
    }
    st.pen = true;
    st.scale = 1.0;
    st.dry = false;
    st.depth = 0;
    const int rc = Draw(code, st, 0);
    // Ended here so that a stroke does not run on into the next character, though the position
    // does.
    st.EndStroke();
    if (rc != kShxOk) {
      strokes->clear();
      return rc;
    }
  }
  // With an above value of 8 and a height of 4, k is 0.5 and the points are halved.
  const double k = height / above_;
  for (ShxStroke& s : *strokes)
    for (ShxPoint& p : s) {
      p.x *= k;
      p.y *= k;
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        strokes->clear();
        return kShxOutOfRange;
      }
    }
  return kShxOk;
}

}  // namespace lunsfont
