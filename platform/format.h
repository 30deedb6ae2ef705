// printf- and scanf-style formatting that always uses the C locale.
//
// Numbers in every file this program reads or writes use a decimal point,
// whatever locale the process runs in, so all text conversion goes through
// these functions and never through the locale-dependent C functions.
#pragma once

#include <cstdarg>
#include <string>

namespace vorplex {

// Formats like snprintf under the C locale and returns the text.
std::string StrFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string StrFormatV(const char* fmt, va_list args);

// Parses like sscanf under the C locale; returns what sscanf returns
// (the number of fields assigned, or EOF).
int StrScan(const char* text, const char* fmt, ...) __attribute__((format(scanf, 2, 3)));

// strtod / atof / atoi under the C locale.  `end` (when given) receives the
// position after the number, as strtod's does.
double StrToDouble(const char* text, const char** end = nullptr);
double AsciiToDouble(const char* text);  // atof: 0.0 when no number
int AsciiToInt(const char* text);        // atoi: 0 when no number
long StrToLong(const char* text, const char** end = nullptr, int base = 10);

// A double read from a file, as an int: truncated toward zero like a cast,
// but a value beyond the int range gives INT_MAX or INT_MIN, and NaN 0.
int SaturatingInt(double v);

}  // namespace vorplex
