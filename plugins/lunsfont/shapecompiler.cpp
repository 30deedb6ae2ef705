// The shape source form (README.md) compiled into a shape font.
#include <cstdlib>
#include <map>
#include <sstream>

#include "shxfont.h"

namespace lunsfont {

namespace {

// Parses the source line by line into shapes held by number, then lays them out as a font:
// signature, byte 0x1a, lowest number, highest number, count, an index of number and length pairs,
// and the definitions. Stroke-form shapes go through CompileStrokes, which turns points into moves
// with EmitMove; length-form shapes collect bytes from the lines that follow. One loop fills index
// and definitions, since ShxFont::Load finds a definition by adding up the lengths before it.
constexpr const char* kSignature = "Vorplex shapes 1.1\r\n";

std::string Trim(std::string s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

bool ParseInt(const std::string& token, long* out) {
  if (token.empty()) return false;
  // The sign comes off before the base is chosen, so "-010" is -16, while "10" is 10 and a lone
  // "0" is 0.
  const bool neg = token[0] == '-';
  const std::string digits = neg || token[0] == '+' ? token.substr(1) : token;
  if (digits.empty()) return false;
  char* end = nullptr;
  // A number written with a leading 0 is hexadecimal, as in shape sources.
  const long v = std::strtol(digits.c_str(), &end, digits.size() > 1 && digits[0] == '0' ? 16 : 10);
  if (*end != '\0') return false;
  *out = neg ? -v : v;
  return true;
}

// A displacement as a vector byte when one fits exactly, else code 8
// pieces of at most 127 units an axis.
void EmitMove(std::string& out, long dx, long dy) {
  // Both tables hold doubled components, which makes the half-unit directions whole numbers and
  // the comparison exact. A move of (2, 1) matches direction 1 at length 2 and becomes byte 0x21.
  static constexpr int kDx2[16] = {2, 2, 2, 1, 0, -1, -2, -2, -2, -2, -2, -1, 0, 1, 2, 2};
  static constexpr int kDy2[16] = {0, 1, 2, 2, 2, 2, 2, 1, 0, -1, -2, -2, -2, -2, -2, -1};
  if (dx == 0 && dy == 0) return;
  for (int d = 0; d < 16; ++d)
    for (int len = 1; len <= 15; ++len)
      if (kDx2[d] * len == 2 * dx && kDy2[d] * len == 2 * dy) {
        out += static_cast<char>((len << 4) | d);
        return;
      }
  // Each axis is clamped by itself: (300, 10) goes out as (127, 10), (127, 0) and (46, 0).
  while (dx != 0 || dy != 0) {
    const long sx = dx > 127 ? 127 : (dx < -127 ? -127 : dx);
    const long sy = dy > 127 ? 127 : (dy < -127 ? -127 : dy);
    out += '\x08';
    out += static_cast<char>(static_cast<signed char>(sx));
    out += static_cast<char>(static_cast<signed char>(sy));
    dx -= sx;
    dy -= sy;
  }
}

// Points are absolute but the bytes are relative, so x and y follow the last point written. "0,0
// 2,0 > 3" becomes 02 01 20 02 10 00 in hexadecimal: pen up, pen down, two right, pen up, one
// right to the advance, end.
bool CompileStrokes(const std::string& strokes, std::string* bytes, std::string* why) {
  std::string body = strokes, adv = "0";
  if (const size_t gt = strokes.find('>'); gt != std::string::npos) {
    body = strokes.substr(0, gt);
    adv = Trim(strokes.substr(gt + 1));
  }
  long advance = 0;
  if (!ParseInt(adv, &advance)) {
    *why = "bad advance \"" + adv + "\"";
    return false;
  }
  long x = 0, y = 0;
  std::stringstream list(body);
  std::string stroke;
  while (std::getline(list, stroke, '|')) {
    std::stringstream pts(stroke);
    std::string p;
    bool first = true;
    while (pts >> p) {
      const size_t comma = p.find(',');
      long px = 0, py = 0;
      if (comma == std::string::npos || !ParseInt(p.substr(0, comma), &px) || !ParseInt(p.substr(comma + 1), &py)) {
        *why = "bad point \"" + p + "\"";
        return false;
      }
      if (first) *bytes += '\x02';
      EmitMove(*bytes, px - x, py - y);
      if (first) *bytes += '\x01';
      first = false;
      x = px;
      y = py;
    }
  }
  *bytes += '\x02';
  // The shape ends with the pen up on the baseline at its advance, where the next character
  // starts; without a '>' that is x = 0.
  EmitMove(*bytes, advance - x, -y);
  *bytes += '\0';
  return true;
}

// Low byte first. Bits above the sixteenth are dropped, so the caller holds shape numbers and
// lengths to 65535.
void PutWord(std::string& out, long v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>((v >> 8) & 0xff);
}

}  // namespace

bool CompileShapeSource(std::string_view source, std::string* font, std::string* error) {
  struct Shape {
    std::string name, bytes;
    long declared = 0;
    int line = 0;
  };
  std::map<long, Shape> shapes;
  std::string signature = kSignature;
  Shape* raw = nullptr;
  std::stringstream in{std::string(source)};
  std::string text;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    *error = "line " + std::to_string(lineNo) + ": " + why;
    return false;
  };
  while (std::getline(in, text)) {
    ++lineNo;
    if (const size_t semi = text.find(';'); semi != std::string::npos) text.resize(semi);
    text = Trim(text);
    if (text.empty()) continue;
    if (text[0] == '@') {  // a signature line of one's own
      signature = text.substr(1) + "\r\n";
      continue;
    }
    if (text[0] == '*') {
      // Bytes may follow only a length-form header, so a new header first shuts off the shape
      // before it.
      raw = nullptr;
      const size_t eq = text.find('=');
      const std::string head = text.substr(1, eq == std::string::npos ? std::string::npos : eq - 1);
      const size_t c1 = head.find(',');
      long code = 0;
      if (c1 == std::string::npos || !ParseInt(Trim(head.substr(0, c1)), &code) || code < 0 || code > 65535)
        return fail("bad shape number");
      if (shapes.count(code)) return fail("shape " + std::to_string(code) + " defined twice");
      Shape& s = shapes[code];
      s.line = lineNo;
      if (eq != std::string::npos) {
        s.name = Trim(head.substr(c1 + 1));
        std::string why;
        if (!CompileStrokes(text.substr(eq + 1), &s.bytes, &why)) return fail(why);
      } else {
        const std::string rest = head.substr(c1 + 1);
        const size_t c2 = rest.find(',');
        if (c2 == std::string::npos || !ParseInt(Trim(rest.substr(0, c2)), &s.declared))
          return fail("a shape needs \"*number,length,name\" or \"*number,name=strokes\"");
        s.name = Trim(rest.substr(c2 + 1));
        raw = &s;
      }
      continue;
    }
    if (!raw) return fail("bytes outside a shape");
    for (char& c : text)
      if (c == '(' || c == ')') c = ' ';
    std::stringstream tokens(text);
    std::string tok;
    while (std::getline(tokens, tok, ',')) {
      tok = Trim(tok);
      if (tok.empty()) continue;
      long v = 0;
      // Signed and unsigned spellings are both taken: -1 and 255 give the same byte 0xff.
      if (!ParseInt(tok, &v) || v < -128 || v > 255) return fail("bad byte \"" + tok + "\"");
      raw->bytes += static_cast<char>(v & 0xff);
    }
  }
  std::string out = signature + '\x1a';
  if (shapes.empty()) {
    *error = "no shapes";
    return false;
  }
  PutWord(out, shapes.begin()->first);
  PutWord(out, shapes.rbegin()->first);
  PutWord(out, static_cast<long>(shapes.size()));
  std::string defs;
  for (auto& [code, s] : shapes) {
    // The index length takes in the name and its zero byte, the declared one only the shape bytes:
    // name "A" with 7 bytes is declared as 7 and indexed as 9.
    const long len = static_cast<long>(s.name.size() + 1 + s.bytes.size());
    // Errors found here are reported at the shape's header, not at the last line read.
    lineNo = s.line;
    if (s.declared != 0 && s.declared != static_cast<long>(s.bytes.size()))
      return fail("shape " + std::to_string(code) + " has " + std::to_string(s.bytes.size()) + " bytes, not " +
                  std::to_string(s.declared));
    if (len > 65535) return fail("shape " + std::to_string(code) + " is too long");
    PutWord(out, code);
    PutWord(out, len);
    defs += s.name;
    defs += '\0';
    defs += s.bytes;
  }
  *font = out + defs;
  return true;
}

}  // namespace lunsfont
