// Fire9000 parameters: the "G04%...%" comment blocks with the unit, format,
// modes, polarity passes, continuation file and aperture definitions.
#include <climits>
#include <cmath>
#include <cstring>

#include "gerber/reader/reader.h"
#include "platform/complaint.h"
#include "platform/format.h"
#include "platform/paths.h"

namespace vorplex {

namespace {

// Turns one parameter comment block into changes to the reader's state and to the import target.
// ParseEmbeddedParameters finds the keyword in the block held in st_ and dispatches on its first
// letters; an A followed by a digit goes to EmbeddedDefinition, which sets a standard aperture or
// collects custom primitive text through EmbeddedPrimitives. A definition may run past its block,
// and then ReadEmbeddedPiece and the outline branch take further characters from src_. Sizes are
// divided by st_.m_dApertureRatio, so the ratio has to be set before the definitions it scales.
constexpr double kMinSize = 0.00025;
constexpr int kMaxPieces = 100000;
constexpr size_t kMaxPieceChars = 1 << 16;
constexpr int kMaxPrimitives = 10000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The table slot of a D-code read as a number (D10 is slot 0); one far
// outside the table stays outside it.
int SlotOfDcode(double dcode) { return SaturatingInt(std::fmax(-1e9, std::fmin(dcode, 1e9))) - 10; }

// Reads the text from pos up to one of the stop characters (or the end).
bool ReadValue(const std::string& s, size_t& pos, const char* stops, double& v) {
  size_t start = pos;
  while (pos < s.size() && !std::strchr(stops, s[pos])) ++pos;
  // An empty value fails and leaves v as it was. On success pos stays on the stop character, which
  // callers test to see what follows.
  if (pos == start) return false;
  v = AsciiToDouble(s.substr(start, pos - start).c_str());
  if (!std::isfinite(v)) v = 0;
  return true;
}

// A "," then optionally the letter, then a value.
bool ReadField(const std::string& s, size_t& pos, char letter, const char* stops, double& v) {
  if (pos < s.size() && s[pos] == ',') ++pos;
  if (letter) {
    // The comma is already consumed when the letter turns out to be missing, so pos cannot be used
    // to retry the same field.
    if (pos >= s.size() || s[pos] != letter) return false;
    ++pos;
  }
  return ReadValue(s, pos, stops, v);
}

// Takes half extents and writes four corners counter-clockwise from the top right. With x = y = 0
// and hw = hh = 0.025 the record starts "0,1,4,0.0250,0.0250,-0.0250,0.0250".
void AppendRect(std::string& work, bool dark, double x, double y, double hw, double hh) {
  work += dark ? "0,1," : "0,0,";
  work += StrFormat("4,%.4lf,%.4lf,%.4lf,%.4lf,%.4lf,%.4lf,%.4lf,%.4lf*", x + hw, y + hh, x - hw, y + hh, x - hw,
                    y - hh, x + hw, y - hh);
}

void AppendCircle(std::string& work, bool dark, double d, double x, double y) {
  work += (dark ? "1,1," : "1,0,") + StrFormat("%.4lf,%.4lf,%.4lf*", d, x, y);
}

}  // namespace

void GerberReader::ParseEmbeddedParameters() {
  const std::string b = st_.m_szBlock;
  size_t k = 3;
  while (k < b.size() && (b[k] < '@' || b[k] > '[')) ++k;
  if (k >= b.size()) return;
  const char c0 = b[k];
  const char c1 = k + 1 < b.size() ? b[k + 1] : 0;
  // Reads past the end give NUL, so the fixed offsets below need no length test: a short block
  // simply fails to match.
  auto at = [&](size_t i) { return i < b.size() ? b[i] : '\0'; };
  NumberFormat f = t_.Format();

  if (c0 == 'A' && c1 == 'P') {
    size_t p = b.find(',', k);
    double ratio = 0;
    // A "." ends the value here instead of acting as a decimal point. The ratio is a divisor
    // later, so zero and negative values are refused and the previous ratio stays.
    if (p == std::string::npos || !ReadValue(b, ++p, ".%", ratio) || !(ratio > 0)) {
      Log("Invalid Aperture Ratio", 21);
      return;
    }
    st_.m_dApertureRatio = ratio;
    return;
  }
  if (c0 == 'A' && IsDigit(c1)) {
    EmbeddedDefinition(static_cast<int>(k));
    return;
  }
  if (c0 == 'F' && c1 == 'O') {
    char i = at(k + 5), d = at(k + 7);
    // Both digits must be present before either is stored; otherwise the old format stays whole.
    if (IsDigit(i) && IsDigit(d)) {
      f.m_nLead = i - '0';
      f.m_nTrail = d - '0';
      t_.SetFormat(f);
      st_.m_anLayerDecimals[layer_] = f.m_nTrail;
    }
    return;
  }
  if (c0 == 'I') {
    if (b == "G04%IMTP=POSITIVE;%") t_.SetLayerNegative(layer_, 0);
    if (b == "G04%IMTP=NEGATIVE;%") t_.SetLayerNegative(layer_, 1);
    return;
  }
  if (c0 == 'M' && c1 == 'I') {
    if (at(k + 5) == 'Y') st_.m_dMirrorY = -1.0;
    return;
  }
  if (c0 == 'M' && c1 == 'O') {
    f.m_nType = at(k + 5) == 'I' ? 1 : 0;
    t_.SetFormat(f);
    return;
  }
  if (c0 == 'M' && c1 == 'R') {
    // Each merge step owns two pass numbers, and the layer's polarity decides which of them is
    // painted. With n = 3, PAINT gives 6 and SCRATCH 7 on a positive layer, 7 and 6 on a negative
    // one. The polarity is read now, so a later IMTP does not change a pass already chosen.
    int neg = t_.LayerNegative(layer_) ? 1 : 0;
    int n = st_.m_nPassCount;
    if (b == "G04%MRGE=PAINT;%") st_.m_nPass = 2 * n + neg;
    if (b == "G04%MRGE=SCRATCH;%") st_.m_nPass = 2 * n + 1 - neg;
    t_.SetLayerLastPass(layer_, st_.m_nPass);
    t_.SetImportPass(st_.m_nPass);
    // The count stops growing at INT_MAX / 2 - 1, which keeps 2 * n + 1 within an int.
    if (st_.m_nPassCount < INT_MAX / 2 - 1) ++st_.m_nPassCount;
    return;
  }
  if (c0 == 'N' && c1 == 'E') {
    size_t q = b.find('"', k);
    std::string name;
    if (q != std::string::npos) {
      size_t e = b.find('"', q + 1);
      // Without a closing quote the name runs to the end of the block.
      name = b.substr(q + 1, e == std::string::npos ? std::string::npos : e - q - 1);
    }
    if (name.empty() || name == "-") {
      st_.m_szNextFile.clear();
    } else {
      // A bare name lies beside the file being read.
      if (LastSeparator(name) == std::string::npos && !currentPath_.empty()) {
        std::string beside = PathJoin(PathFolder(currentPath_), name);
        if (FileExists(beside)) name = beside;
      }
      st_.m_szNextFile = name;
    }
    return;
  }
  if (c0 == 'P' && c1 == 'O') {
    const char* shape = at(k + 2) == 'E' ? "Poex" : "Poin";
    size_t p = b.find('=', k);
    double d1 = 0, d2 = 0;
    if (p == std::string::npos || !ReadValue(b, ++p, ",%", d1)) {
      Log("Invalid Polygon Definition", 19);
      return;
    }
    if (p < b.size() && b[p] == ',') ++p;
    bool second = ReadValue(b, p, ";%", d2);
    // The first D-code is set before the second is checked, so it stays in the table when the
    // second is missing.
    t_.SetAperture(SlotOfDcode(d1), shape, 0, 0, "");
    if (!second) {
      Log("Invalid Polygon Definition", 20);
      return;
    }
    t_.SetAperture(SlotOfDcode(d2), shape, 0, 0, "");
    return;
  }
  if (c0 == 'U') {
    if (b == "G04%UNIT=I;%") f.m_nUnits = 0;
    if (b == "G04%UNIT=M;%") f.m_nUnits = 1;
    t_.SetFormat(f);
    return;
  }
  if ((c0 == 'X' || c0 == 'Y') && c1 == 'S') {
    size_t p = b.find('=', k);
    std::string run;
    if (p != std::string::npos)
      for (++p; p < b.size() && (IsDigit(b[p]) || b[p] == '.'); ++p) run += b[p];
    if (run.empty()) {
      Log(c0 == 'X' ? "Invalid X-Scale Definition" : "Invalid Y-Scale Definition", c0 == 'X' ? 26 : 27);
      return;
    }
    (c0 == 'X' ? st_.m_dScaleX : st_.m_dScaleY) = AsciiToDouble(run.c_str());
    return;
  }
  if (c0 == 'Z' && c1 == 'E') {
    f.m_nZero = at(k + 5) == 'T' ? 1 : 0;
    t_.SetFormat(f);
    return;
  }
}

// The next continuation piece of a definition straight from the file: the
// characters up to the next end-of-block character or ".".  False when the
// piece ended at the end of the file; `dot` tells a "." end.
bool GerberReader::ReadEmbeddedPiece(std::string& piece) {
  piece.clear();
  if (!src_) return false;
  // The source's characters are compared as non-negative ints, so a terminator above 127 would not
  // match if it were left as a signed char.
  const int eob = static_cast<unsigned char>(t_.EndOfBlock());
  for (;;) {
    int c = src_->Get();
    if (c < 0) return false;
    if (c == eob) return true;
    if (c == '.') {
      // The "." is kept because EmbeddedDefinition looks at the last character of the piece to
      // know that the definition is over.
      piece += '.';
      return true;
    }
    // "*" is dropped because it separates the records of a custom definition. Characters over the
    // size limit are still consumed, so the source ends up behind the piece either way.
    if (c >= '!' && c <= '~' && c != '*' && piece.size() < kMaxPieceChars) piece += static_cast<char>(c);
  }
}

// Tries the short way first: a single centred circle, square or rectangle becomes a standard
// aperture. Whatever does not fit is rebuilt from the colon as custom primitives, reading more
// pieces until the "." is found.
void GerberReader::EmbeddedDefinition(int k) {
  const std::string b = st_.m_szBlock;
  size_t p = static_cast<size_t>(k) + 1;
  std::string digits;
  while (p < b.size() && IsDigit(b[p])) digits += b[p++];
  // At most six digits keep the conversion to int from overflowing. D10 becomes slot 0.
  if (digits.empty() || digits.size() > 6) {
    Log("Invalid Aperture Definition", 22);
    return;
  }
  const int slot = AsciiToInt(digits.c_str()) - 10;
  size_t colon = b.find(':', k);
  if (colon == std::string::npos) {
    Log("Invalid Aperture Definition", 22);
    return;
  }
  size_t stop = b.find_first_of(".;", colon);
  // A "." before any ";" means one primitive that ends inside this block. A ";" first means that
  // more primitives may follow.
  const bool complete = stop != std::string::npos && b[stop] == '.';
  const double ratio = st_.m_dApertureRatio;

  if (complete) {
    size_t comma = b.find(',', colon);
    std::string shape = comma == std::string::npos ? "" : b.substr(colon + 1, comma - colon - 1);
    if (shape == "CIR" || shape == "SQR" || shape == "REC") {
      size_t q = comma;
      double w = 0, h = 0, x = 0, y = 0;
      bool ok = ReadField(b, q, 0, ",%;.", w);
      h = w;
      // q stands on the comma after the width. If an X follows it, the height was left out and the
      // rectangle keeps h = w.
      if (ok && shape == "REC" && q + 1 < b.size() && b[q + 1] != 'X') ok = ReadField(b, q, 0, ",%;.", h);
      bool okx = ok && ReadField(b, q, 'X', ",%;.", x);
      bool oky = okx && ReadField(b, q, 'Y', ".;%", y);
      if (!okx || !oky) {
        int tag = shape == "REC" ? (okx ? 29 : 28) : (okx ? 31 : 30);
        Log("Invalid Aperture Definition", tag);
        return;
      }
      // A standard aperture has no offset, so an off-centre shape falls through to the custom
      // path. For a size of 50 and a ratio of 1000 the value converted is 50 / 1000 * 10000 + 0.1
      // = 500.1.
      if (x == 0 && y == 0) {
        auto size = [&](double v) { return SaturatingInt(v / ratio * 10000 + 0.1); };
        const char* name = shape == "CIR" ? "Round" : (shape == "SQR" ? "Square" : "Rect");
        t_.SetAperture(slot, name, size(w), size(shape == "REC" ? h : w), "");
        return;
      }
    } else if (comma == std::string::npos) {
      Log("Invalid Aperture Definition", 23);
      return;
    }
  }

  // A custom aperture of one or more primitives.
  std::string work = "A" + digits + "*";
  bool ended = false;
  EmbeddedPrimitives(work, b, colon, ended);
  if (complete) ended = true;
  std::string piece;
  for (int pieces = 0; !ended && pieces < kMaxPieces; ++pieces) {
    bool more = ReadEmbeddedPiece(piece);
    // The first four characters of a continuation piece are skipped, the length of a "G04%"
    // prefix; a piece with nothing after them adds no primitive.
    if (piece.size() > 4) EmbeddedPrimitives(work, piece, 4, ended);
    if (!more || (!piece.empty() && piece.back() == '.')) break;
  }

  // One dark circle and one clear circle make a donut.
  if (work.size() < 100) {
    std::string body = work.substr(digits.size() + 2);
    size_t s1 = body.find('*');
    size_t s2 = s1 == std::string::npos ? std::string::npos : body.find('*', s1 + 1);
    // The second "*" must be the last character, so exactly two records qualify, dark first and
    // clear second. "1,1,0.0600,0.0000,0.0000*1,0,0.0300,0.0000,0.0000*" gives a donut of 600 and
    // 300. A clear circle printed as 0.0000 leaves a plain round.
    if (s2 != std::string::npos && s2 + 1 == body.size() && body.compare(0, 4, "1,1,") == 0 &&
        body.compare(s1 + 1, 4, "1,0,") == 0) {
      int x = SaturatingInt(AsciiToDouble(body.c_str() + 4) * 10000 + 0.1);
      int y = SaturatingInt(AsciiToDouble(body.c_str() + s1 + 5) * 10000 + 0.1);
      if (y == 0)
        t_.SetAperture(slot, "Round", x, x, "");
      else
        t_.SetAperture(slot, "Donut", x, y, "");
      return;
    }
  }
  t_.SetAperture(slot, "Custom", 100, 100, work);
}

// Appends one record per primitive to work, starting at start in text. ended is set only when a
// "." closes the definition; on other returns it is left alone, and the caller may read the next
// piece.
void GerberReader::EmbeddedPrimitives(std::string& work, const std::string& text, int start, bool& ended) {
  const double ratio = st_.m_dApertureRatio;
  size_t pos = static_cast<size_t>(start);
  for (int n = 0; n < kMaxPrimitives && pos < text.size(); ++n) {
    bool dark = true;
    // Skips colons, semicolons and digits up to the shape name. A "-" among them makes the
    // primitive clear instead of dark.
    while (pos < text.size() && text[pos] < 'A') {
      if (text[pos] == '-') dark = false;
      ++pos;
    }
    size_t e = text.find_first_of(",%", pos);
    std::string shape = text.substr(pos, e == std::string::npos ? std::string::npos : e - pos);
    pos = e == std::string::npos ? text.size() : e;
    auto logTag = [&](int tag) {
      AppendBlockComplaint(t_.Log(), text, "Invalid Aperture Definition", tag);
    };
    if (shape == "CIR" || shape == "SQR") {
      double d = 0, x = 0, y = 0;
      if (!ReadField(text, pos, 0, ",%;.", d)) return;
      if (!ReadField(text, pos, 'X', ",%;.", x)) return logTag(30);
      if (!ReadField(text, pos, 'Y', ".;%", y)) return logTag(31);
      d /= ratio, x /= ratio, y /= ratio;
      // The limit applies after the division by the ratio. A smaller shape adds no record, but
      // parsing goes on behind it.
      if (d > kMinSize) {
        if (shape == "CIR")
          AppendCircle(work, dark, d, x, y);
        else
          AppendRect(work, dark, x, y, d / 2, d / 2);
      }
    } else if (shape == "REC") {
      double w = 0, h = 0, x = 0, y = 0;
      if (!ReadField(text, pos, 0, ",%;.", w)) return;
      h = w;
      if (pos + 1 < text.size() && text[pos + 1] != 'X' && !ReadField(text, pos, 0, ",%;.", h)) return;
      if (!ReadField(text, pos, 'X', ",%;.", x)) return logTag(28);
      if (!ReadField(text, pos, 'Y', ".;%", y)) return logTag(29);
      w /= ratio, h /= ratio, x /= ratio, y /= ratio;
      if (w > kMinSize && h > kMinSize) AppendRect(work, dark, x, y, w / 2, h / 2);
    } else if (shape == "LNE" || shape == "REL" || shape == "ARC") {
      double w = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      if (!ReadField(text, pos, 0, ",%;.", w)) return;
      if (!ReadField(text, pos, 'X', ",%;.", x1)) return logTag(32);
      if (!ReadField(text, pos, 'Y', ",%;.", y1)) return logTag(33);
      if (!ReadField(text, pos, 'X', ",%;.", x2)) return logTag(34);
      if (!ReadField(text, pos, 'Y', ".;%", y2)) return logTag(35);
      w /= ratio, x1 /= ratio, y1 /= ratio, x2 /= ratio, y2 /= ratio;
      if (shape == "ARC") {
        // The first point is the centre and the second lies on the circle. The ring is a large
        // circle with a smaller one of the opposite polarity on top, so the order matters: r =
        // 0.05 and w = 0.01 give diameters 0.11 and 0.09.
        double r = std::hypot(x2 - x1, y2 - y1);
        if (r > kMinSize) {
          AppendCircle(work, dark, 2 * r + w, x1, y1);
          AppendCircle(work, !dark, 2 * r - w, x1, y1);
        }
      } else if (w > kMinSize) {
        work += (dark ? "3,1," : "3,0,") + StrFormat("%.4lf,%.4lf,%.4lf,%.4lf,%.4lf*", w, x1, y1, x2, y2);
        // REL differs from LNE by a circle of the line's width at each end, which rounds the ends.
        if (shape == "REL") {
          AppendCircle(work, dark, w, x2, y2);
          AppendCircle(work, dark, w, x1, y1);
        }
      }
    } else if (shape == "POL") {
      // The outline may go on in the following characters of the file.
      std::string rest = text.substr(pos);
      // The outline is read on only if this text holds no end mark. Extra characters do no harm,
      // since the points are found by searching for X and Y.
      if (rest.find_first_of(";.") == std::string::npos && src_) {
        for (size_t i = 0; i < kMaxPieceChars; ++i) {
          int c = src_->Get();
          if (c < 0) break;
          if (c >= '!') rest += static_cast<char>(c);
          if (c == ';' || c == '.') break;
        }
        const int eob = static_cast<unsigned char>(t_.EndOfBlock());
        // Drops the remainder of that block, so the next read starts behind its terminator.
        for (int c = 0; c >= 0 && c != eob;) c = src_->Get();
      }
      size_t end = rest.find_first_of(";.");
      std::string pts = rest.substr(0, end);
      std::vector<double> xy;
      size_t q = 0;
      for (int count = 0; count < 1000; ++count) {
        size_t xp = pts.find('X', q);
        if (xp == std::string::npos) break;
        size_t yp = pts.find('Y', xp);
        if (yp == std::string::npos) break;
        xy.push_back(AsciiToDouble(pts.c_str() + xp + 1) / ratio);
        xy.push_back(AsciiToDouble(pts.c_str() + yp + 1) / ratio);
        q = yp + 1;
      }
      size_t points = xy.size() / 2;
      // Outlines with fewer than 3 or more than 50 points are left out without a log entry.
      if (points >= 3 && points <= 50) {
        work += dark ? "0,1," : "0,0,";
        work += StrFormat("%d", static_cast<int>(points));
        for (size_t i = 0; i < xy.size(); i += 2) work += StrFormat(",%.4lf,%.4lf", xy[i], xy[i + 1]);
        work += "*";
      }
      if (end != std::string::npos && rest[end] == '.') {
        ended = true;
        return;
      }
      if (end == std::string::npos) return;
      // Go on after the outline in the text of this block.
      size_t left = text.find_first_of(";.", pos);
      // The end mark came from the file and not from this text, so nothing is left to parse here.
      if (left == std::string::npos) return;
      pos = left;
      if (text[pos] == '.') {
        ended = true;
        return;
      }
    } else {
      // Not a shape of the definition language: nothing to add.
    }
    // After a primitive: another in the same block, or the end.
    if (pos < text.size() && text[pos] == ';' && pos + 1 < text.size() && text[pos + 1] != '%') {
      ++pos;
      continue;
    }
    if (text.find('.', start) != std::string::npos) ended = true;
    return;
  }
}

}  // namespace vorplex
