// Byte-string helpers.  Text is kept as the bytes the files hold (CP1252 in
// practice); only ASCII letters fold case, so no byte above 0x7F changes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorplex {

int CompareNoCase(std::string_view a, std::string_view b);  // <0, 0, >0
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
bool EndsWithNoCase(std::string_view text, std::string_view suffix);
// First position of `needle` in `text` ignoring ASCII case, or npos.
size_t FindNoCase(std::string_view text, std::string_view needle, size_t from = 0);

char AsciiUpper(char c);
char AsciiLower(char c);
std::string ToUpperAscii(std::string_view s);
std::string ToLowerAscii(std::string_view s);
void MakeUpperAscii(std::string& s);

std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
std::string Trim(std::string_view s);

// "\n" to "\r\n".
std::string ToCrLf(std::string_view text);

// CP1252 bytes to UTF-8 for showing text in the toolkit, and back.  Bytes
// the code page leaves undefined map to U+FFFD; characters with no CP1252
// byte become '?'.
std::string Cp1252ToUtf8(std::string_view bytes);
// The Unicode code point of one CP1252 byte (U+FFFD for the undefined ones).
uint32_t Cp1252CodePoint(unsigned char b);
std::string Utf8ToCp1252(std::string_view utf8);

}  // namespace vorplex
