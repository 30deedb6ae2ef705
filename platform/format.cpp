// Formatting and scanning in the C locale, and the number conversions
// built on them.
#include "platform/format.h"

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <vector>

namespace vorplex {
namespace {

// The C locale, created once.  uselocale() switches only the calling
// thread, so the process locale (and other threads) are never touched.
locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

// Puts the calling thread into the C locale for the object's lifetime. The destructor restores the
// locale the thread had before, so every return path restores it and scopes may nest.
class CLocaleScope {
 public:
  CLocaleScope() : previous_(uselocale(CLocale())) {}
  ~CLocaleScope() { uselocale(previous_); }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t previous_;
};

}  // namespace

std::string StrFormatV(const char* fmt, va_list args) {
  CLocaleScope scope;
  char small[256];
  va_list copy;
  // vsnprintf uses up the list it is given, so the first pass runs on a copy and args stays intact
  // for a second pass.
  va_copy(copy, args);
  int n = vsnprintf(small, sizeof small, fmt, copy);
  va_end(copy);
  if (n < 0) return std::string();
  // n is the full length without the NUL, even when the output was cut. 255 characters fit the
  // buffer; 256 need the second pass, with one extra byte for the NUL that resize then drops.
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
  std::string out(static_cast<size_t>(n) + 1, '\0');
  vsnprintf(out.data(), out.size(), fmt, args);
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string StrFormat(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string out = StrFormatV(fmt, args);
  va_end(args);
  return out;
}

int StrScan(const char* text, const char* fmt, ...) {
  CLocaleScope scope;
  va_list args;
  va_start(args, fmt);
  int n = vsscanf(text, fmt, args);
  va_end(args);
  return n;
}

double StrToDouble(const char* text, const char** end) {
  char* e = nullptr;
  double v = strtod_l(text, &e, CLocale());
  // When text holds no number, e equals text, which lets a caller tell "0" from no number.
  if (end) *end = e;
  return v;
}

double AsciiToDouble(const char* text) { return strtod_l(text, nullptr, CLocale()); }

int AsciiToInt(const char* text) {
  return static_cast<int>(strtol_l(text, nullptr, 10, CLocale()));
}

int SaturatingInt(double v) {
  // NaN fails both range tests below, and casting it or an out-of-range double to int is
  // undefined, so all three checks must precede the cast.
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return static_cast<int>(v);
}

long StrToLong(const char* text, const char** end, int base) {
  char* e = nullptr;
  long v = strtol_l(text, &e, base, CLocale());
  if (end) *end = e;
  return v;
}

}  // namespace vorplex
