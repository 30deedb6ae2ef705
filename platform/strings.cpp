// ASCII case folding and comparison, trimming, line ends, and the
// conversions between CP1252 and UTF-8.
#include "platform/strings.h"

#include <cstdint>

namespace vorplex {

// Folds, compares, searches, trims and re-encodes byte strings; no call leaves state behind for
// the next. Case-insensitive tests rest on AsciiLower: CompareNoCase folds byte pairs,
// EqualsNoCase adds a length check, and the prefix, suffix and search functions pass it slices.
// Both code page conversions share kCp1252High, read by index towards UTF-8 and searched by value
// on the way back.
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Folding goes down, so '_' (0x5F) sorts before the letters. The unsigned bytes put values above
// 0x7F after ASCII even where char is signed. When the common part is equal the shorter text sorts
// first: "ab" against "ABC" gives -1.
int CompareNoCase(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    unsigned char ca = static_cast<unsigned char>(AsciiLower(a[i]));
    unsigned char cb = static_cast<unsigned char>(AsciiLower(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  // The size test must come first: the subtraction below is unsigned and would wrap for a suffix
  // longer than the text.
  return text.size() >= suffix.size() &&
         EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

size_t FindNoCase(std::string_view text, std::string_view needle, size_t from) {
  // An empty needle matches where the search starts, the end of the text included.
  if (needle.empty()) return from <= text.size() ? from : std::string_view::npos;
  for (size_t i = from; i + needle.size() <= text.size(); ++i) {
    if (EqualsNoCase(text.substr(i, needle.size()), needle)) return i;
  }
  return std::string_view::npos;
}

std::string ToUpperAscii(std::string_view s) {
  std::string out(s);
  MakeUpperAscii(out);
  return out;
}

std::string ToLowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

void MakeUpperAscii(std::string& s) {
  for (char& c : s) c = AsciiUpper(c);
}

namespace {
// A fixed list keeps the locale out of it; bytes above 0x7F, such as 0xA0, do not count as blanks.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// CP1252 0x80..0x9F; 0 marks the five undefined bytes.
const uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Three bytes are enough because the callers' largest value is 0xFFFD. Example: 0x20AC becomes E2
// 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}
}  // namespace

std::string TrimLeft(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && IsSpace(s[i])) ++i;
  return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && IsSpace(s[n - 1])) --n;
  return std::string(s.substr(0, n));
}

// The string from TrimRight lives until the whole expression ends, so the view TrimLeft takes of
// it stays valid.
std::string Trim(std::string_view s) { return TrimLeft(TrimRight(s)); }

std::string ToCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    // Expects bare "\n" line ends: a '\r' already there is copied and does not suppress the added
    // one.
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

uint32_t Cp1252CodePoint(unsigned char b) {
  // Only 0x80..0x9F needs the table; the other bytes equal their code points. 0x80 gives 0x20AC,
  // 0x81 gives 0xFFFD.
  if (b >= 0x80 && b < 0xA0) return kCp1252High[b - 0x80] ? kCp1252High[b - 0x80] : 0xFFFD;
  return b;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) AppendUtf8(out, Cp1252CodePoint(static_cast<unsigned char>(ch)));
  return out;
}

// Each pass writes one byte and consumes at least one, so the output never outgrows the input.
// U+FFFD has no byte here, so an undefined CP1252 byte comes back from a round trip as '?'.
std::string Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    uint32_t cp = 0;
    size_t len = 1;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F;
      len = 2;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F;
      len = 3;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07;
      len = 4;
    } else {
      // A stray continuation byte or an impossible lead byte costs one '?' and one step.
      out.push_back('?');
      ++i;
      continue;
    }
    // A sequence cut off by the end gives a single '?' for all that remains.
    if (i + len > utf8.size()) {
      out.push_back('?');
      break;
    }
    bool ok = true;
    for (size_t k = 1; k < len; ++k) {
      unsigned char c = static_cast<unsigned char>(utf8[i + k]);
      if ((c & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // After a bad continuation byte only the lead is skipped, so the rest is read afresh: C3 41
    // gives "?A".
    i += ok ? len : 1;
    if (!ok) {
      out.push_back('?');
      continue;
    }
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      out.push_back(static_cast<char>(cp));
      continue;
    }
    char mapped = '?';
    for (int k = 0; k < 32; ++k) {
      // The zero entries cannot match, since cp below 0x80 was handled above. U+2019 sits at index
      // 18 and gives 0x92.
      if (kCp1252High[k] == cp) mapped = static_cast<char>(0x80 + k);
    }
    out.push_back(mapped);
  }
  return out;
}

}  // namespace vorplex
