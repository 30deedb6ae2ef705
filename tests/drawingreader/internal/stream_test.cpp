// The drawing stream: window refills, DXF groups and values, conversions.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawingreader/model/pool.h"
#include "drawingreader/stream/stream.h"
#include "tests/drawingreader/test_files.h"

namespace tolvex {
namespace {

// A stream over a scratch file holding the given bytes.
class StreamFixture {
 public:
  // The members are built in declaration order before this body runs, so the pool, stream and
  // window buffer exist when they are joined here. The buffer is one byte larger than kWindowSize.
  // Bytes go through a real file because the stream refills its window from a FILE*.
  explicit StreamFixture(const std::string& bytes, bool binary = false)
      : window_(static_cast<size_t>(kWindowSize) + 1) {
    path_ = dir_.Write("s.bin", bytes);
    file_ = std::fopen(path_.c_str(), "rb");
    stream.pool = &pool;
    stream.binary = binary;
    stream.Attach(file_, window_.data(), static_cast<int32_t>(bytes.size()));
    // Loads the window from offset 0, so the tests start reading at the first byte without a seek
    // of their own.
    stream.FillWindow(0);
  }
  // Closes the file before the members go, so the scratch directory is destroyed with no open
  // handle into it. The test on file_ matters because fclose must not be given null when fopen
  // failed.
  ~StreamFixture() {
    if (file_) std::fclose(file_);
  }
  MemoryPool pool;
  DrawingStream stream;

 private:
  tolvex_test::ScratchDir dir_;
  std::string path_;
  std::FILE* file_ = nullptr;
  std::vector<uint8_t> window_;
};

// Low byte first: 1071 is 0x042F and becomes 2F 04, and -5 becomes FB FF. The brace list keeps
// zero bytes, which a C string literal would end at.
std::string Le16(int v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
// The cast to unsigned makes the shifts well defined for negative values. 70000 is 0x00011170 and
// gives 70 11 01 00.
std::string Le32(int32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
  return s;
}
// Copies the host's own representation, so the result is little-endian only on a little-endian
// machine.
std::string LeDouble(double d) {
  std::string s(8, '\0');
  std::memcpy(s.data(), &d, 8);
  return s;
}

TEST(TolvexStreamLines, EndingsAndCarriageReturns) {
  StreamFixture f("SECTION\r\nSECTION\nABC\rX\n  8\n\n-12x\nlast");
  EXPECT_STREQ("SECTION", f.stream.ReadDxfLine());
  EXPECT_STREQ("SECTION", f.stream.ReadDxfLine());
  EXPECT_STREQ("ABC", f.stream.ReadDxfLine());
  EXPECT_EQ(8, f.stream.ReadAsciiGroupCode());
  EXPECT_EQ(0, f.stream.ReadAsciiGroupCode());
  EXPECT_EQ(-12, f.stream.ReadAsciiGroupCode());
  // A last line without LF is no data.
  EXPECT_EQ(nullptr, f.stream.ReadDxfLine());
  // Past the end each kind of read has its own answer: -1 for codes and numbers, 0 for handles, ""
  // for strings. A caller cannot tell the -1 of a number from a stored -1, so the end has to be
  // noticed at the group code.
  EXPECT_EQ(-1, f.stream.ReadAsciiGroupCode());
  EXPECT_EQ(-1, f.stream.ReadDxfInt16());
  EXPECT_EQ(-1.0, f.stream.ReadDxfDouble());
  EXPECT_EQ(0u, f.stream.ReadDxfHandle());
  EXPECT_STREQ("", f.stream.ReadDxfString());
}

// Lines placed so that one of them straddles the window's end.
class TolvexStreamStraddle : public ::testing::TestWithParam<int> {};

// The text is over two windows long, so reading it through crosses a window edge at least twice.
// Each line is checked against the list kept beside it, which would show a byte lost or doubled at
// a refill.
TEST_P(TolvexStreamStraddle, LinesAcrossTheWindowEdgeReadWhole) {
  const int shift = GetParam();
  std::string bytes;
  std::vector<std::string> lines;
  int n = 0;
  while (bytes.size() < static_cast<size_t>(kWindowSize) * 2 + 1000) {
    ++n;
    std::string line = "line" + std::to_string(n) + std::string(static_cast<size_t>((n * 37 + shift) % 90), 'x');
    lines.push_back(line);
    bytes += line + (n % 2 ? "\r\n" : "\n");
  }
  StreamFixture f(bytes);
  for (const std::string& line : lines) {
    const char* got = f.stream.ReadDxfLine();
    ASSERT_NE(nullptr, got);
    ASSERT_EQ(line, got);
  }
  EXPECT_EQ(nullptr, f.stream.ReadDxfLine());
}

// Each shift gives another run of line lengths, which moves the window's edge to another spot
// within a line or its ending.
INSTANTIATE_TEST_SUITE_P(Shifts, TolvexStreamStraddle, ::testing::Values(0, 1, 2, 17, 45, 89));

// A line has to fit in the window to be handed out whole. The short line before it must still read
// normally; the long one raises ReadFailure instead of coming back cut.
TEST(TolvexStreamLines, LineLongerThanTheWindowThrows) {
  StreamFixture f("8\n" + std::string(kWindowSize + 10, 'a') + "\n");
  EXPECT_STREQ("8", f.stream.ReadDxfLine());
  try {
    f.stream.ReadDxfLine();
    // Reached only when the read returns, so a missing exception fails the test instead of passing
    // unnoticed.
    FAIL() << "no failure";
  } catch (const ReadFailure& e) {
    EXPECT_STREQ("Invalid dxf file", e.text);
  }
}

// In a text file binary data is a line of hex digit pairs, and the count comes back through the
// pointer. Both line endings are tried because a CR must not be taken for a digit.
TEST(TolvexStreamLines, AsciiBinaryData) {
  for (const char* end : {"\r\n", "\n"}) {
    StreamFixture f(std::string("0A0B0C") + end + "FFf" + end);
    int16_t count = 0;
    const uint8_t* data = f.stream.ReadDxfBinaryData(&count);
    ASSERT_NE(nullptr, data);
    // The count must be right before the bytes are indexed, hence ASSERT and not EXPECT.
    ASSERT_EQ(3, count);
    EXPECT_EQ(0x0A, data[0]);
    EXPECT_EQ(0x0B, data[1]);
    EXPECT_EQ(0x0C, data[2]);
    data = f.stream.ReadDxfBinaryData(&count);
    ASSERT_EQ(1, count);  // a digit left over is dropped
    EXPECT_EQ(0xFF, data[0]);
  }
}

TEST(TolvexStreamBinary, GroupCodeWidths) {
  {
    // The trailing "xx" keeps the second code away from the file's end, where it would count as no
    // data.
    StreamFixture f(Le16(1071) + Le16(0) + "xx", true);
    EXPECT_EQ(1071, f.stream.ReadBinaryGroupCode());
    EXPECT_EQ(0, f.stream.ReadBinaryGroupCode());
  }
  {
    // With one-byte codes the bytes are 08, FE, FF E9 03: 8, then 254, the largest code that fits
    // in one byte, then the marker and 1001 as 0x03E9. That is 1 + 1 + 3 = 5 bytes, the position
    // checked at the end.
    StreamFixture f(std::string("\x08\xFE", 2) + "\xFF" + Le16(1001) + "tail", true);
    f.stream.groupCodeWidth = 1;
    EXPECT_EQ(8, f.stream.ReadBinaryGroupCode());
    EXPECT_EQ(254, f.stream.ReadBinaryGroupCode());
    // 255 announces a two-byte code.
    EXPECT_EQ(1001, f.stream.ReadBinaryGroupCode());
    EXPECT_EQ(5, f.stream.AbsolutePosition());
  }
  {
    // A code whose last byte is the file's last byte counts as no data.
    StreamFixture f(Le16(10), true);
    EXPECT_EQ(-1, f.stream.ReadBinaryGroupCode());
    EXPECT_EQ(0, f.stream.AbsolutePosition());
  }
}

// One group code with the bytes of its value. A result of 0 means the value was stepped over; 1
// means the code holds text, which is left unread, so consumed is then 0.
struct SkipCase {
  int16_t code;
  std::string value;
  int result;
  int32_t consumed;
};

class TolvexStreamSkip : public ::testing::TestWithParam<SkipCase> {};

TEST_P(TolvexStreamSkip, ValueWidths) {
  const SkipCase& c = GetParam();
  // The tail keeps the value from touching the file's end. The stream starts at 0, so the absolute
  // position afterwards is the number of bytes consumed.
  StreamFixture f(c.value + "ENDTAIL", true);
  EXPECT_EQ(c.result, f.stream.SkipBinaryValue(c.code));
  EXPECT_EQ(c.consumed, f.stream.AbsolutePosition());
}

// The code alone decides the width: 1070 takes two bytes and 1071 four. For 310 the first byte is
// a length, so 03 and three data bytes make 4.
INSTANTIATE_TEST_SUITE_P(
    Codes, TolvexStreamSkip,
    ::testing::Values(SkipCase{280, Le16(3), 0, 2}, SkipCase{70, Le16(3), 0, 2},
                      SkipCase{95, Le32(9), 0, 4}, SkipCase{40, LeDouble(1.5), 0, 8},
                      SkipCase{1071, Le32(9), 0, 4}, SkipCase{1070, Le16(9), 0, 2},
                      SkipCase{1040, LeDouble(2), 0, 8}, SkipCase{110, LeDouble(2), 0, 8},
                      SkipCase{370, Le16(-3), 0, 2}, SkipCase{420, Le32(5), 0, 4},
                      SkipCase{160, LeDouble(0), 0, 8}, SkipCase{290, "\x01", 0, 1},
                      SkipCase{310, std::string("\x03\x01\x02\x03", 4), 0, 4},
                      SkipCase{277, Le16(1), 0, 2}, SkipCase{1, "abc", 1, 0},
                      SkipCase{5, "2F", 1, 0}));

// The values take 2 + 4 + 8 + 5 + 3 = 22 bytes and leave only the Z. One byte is too few for a
// 16-bit value, which gives -1, and it has no NUL after it, so the string read gives null.
TEST(TolvexStreamBinary, ValuesAndEndOfData) {
  StreamFixture f(Le16(-5) + Le32(70000) + LeDouble(2.25) + std::string("TEXT\0", 5) +
                      std::string("\x02\xAA\xBB", 3) + "Z",
                  true);
  EXPECT_EQ(-5, f.stream.ReadDxfInt16());
  EXPECT_EQ(70000, f.stream.ReadDxfInt32());
  EXPECT_EQ(2.25, f.stream.ReadDxfDouble());
  EXPECT_STREQ("TEXT", f.stream.ReadDxfValueText());
  int16_t n = 0;
  const uint8_t* data = f.stream.ReadDxfBinaryData(&n);
  ASSERT_NE(nullptr, data);
  EXPECT_EQ(2, n);
  EXPECT_EQ(0xBB, data[1]);
  EXPECT_EQ(-1, f.stream.ReadDxfInt16());
  EXPECT_EQ(nullptr, f.stream.ReadBinaryString());
}

TEST(TolvexStreamBinary, StringRunningToTheEndIsNoData) {
  StreamFixture f(std::string("ABC"), true);
  EXPECT_EQ(nullptr, f.stream.ReadBinaryString());
}

// Byte p holds the low eight bits of p * 7, so the data read back tells which position it came
// from.
TEST(TolvexStreamBytes, SeeksAndWindowRefills) {
  std::string bytes(kWindowSize * 2 + 50, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  StreamFixture f(bytes);
  const auto size = static_cast<int32_t>(bytes.size());
  // The position just after the last byte is a valid target; one further, or below zero, is
  // refused.
  EXPECT_EQ(1, f.stream.SeekTo(size));
  EXPECT_EQ(0, f.stream.SeekTo(size + 1));
  EXPECT_EQ(0, f.stream.SeekTo(-1));
  EXPECT_EQ(1, f.stream.SeekTo(100));
  std::vector<uint8_t> out(kWindowSize + 1);
  // More than one window cannot be read at once. The refusal comes before anything moves, so the
  // position stays at 100.
  EXPECT_EQ(0, f.stream.ReadBytes(out.data(), kWindowSize + 1));
  EXPECT_EQ(100, f.stream.AbsolutePosition());
  // Exactly one window is allowed, but from 100 it runs past the window loaded at 0, so the stream
  // refills at 100 before copying.
  EXPECT_EQ(1, f.stream.ReadBytes(out.data(), kWindowSize));
  EXPECT_EQ(100, f.stream.windowOffset);  // refilled first
  for (int i = 0; i < kWindowSize; i += 997) EXPECT_EQ(static_cast<uint8_t>((100 + i) * 7), out[static_cast<size_t>(i)]);
  EXPECT_EQ(1, f.stream.SeekBy(-50));
  EXPECT_EQ(100 + kWindowSize - 50, f.stream.AbsolutePosition());
  // The position is now kWindowSize + 50. Adding the size goes beyond the end, and subtracting it
  // gives -kWindowSize, so both are refused.
  EXPECT_EQ(0, f.stream.SeekBy(size));
  EXPECT_EQ(0, f.stream.SeekBy(-size));
}

// The plain reads give zero at the end, unlike the DXF value reads, which give -1.
TEST(TolvexStreamBytes, ReadsPastTheEndGiveZeroBytes) {
  StreamFixture f(std::string("\x01\x02", 2));
  EXPECT_EQ(0x0201, f.stream.ReadInt16());
  EXPECT_EQ(0, f.stream.ReadInt32());
  EXPECT_EQ(0.0, f.stream.ReadDouble());
}

// The 16-bit count comes first. Zero gives an empty string and -1 gives null, while a count of 30
// with five bytes left throws.
TEST(TolvexStreamBytes, CountedStrings) {
  StreamFixture f(Le16(3) + "abc" + Le16(0) + Le16(-1) + Le16(30) + "short");
  EXPECT_STREQ("abc", f.stream.ReadCountedString());
  EXPECT_STREQ("", f.stream.ReadCountedString());
  EXPECT_EQ(nullptr, f.stream.ReadCountedString());
  EXPECT_THROW(f.stream.ReadCountedString(), ReadFailure);
}

TEST(TolvexStreamText, ParseHexHandle) {
  EXPECT_EQ(0x2Fu, ParseHexHandle("2F"));
  EXPECT_EQ(0x1A2B3C4D5E6Full, ParseHexHandle("1A2B3C4D5E6F"));
  EXPECT_EQ(0u, ParseHexHandle(""));
  EXPECT_EQ(0xFFFFFFFFFFFFFFFFull, ParseHexHandle("FFFFFFFFFFFFFFFF"));
  EXPECT_EQ(0x12345u, ParseHexHandle("12345"));
  EXPECT_EQ(0xabcdu, ParseHexHandle("abcd"));
  // Text without a hex digit gives 0, the same as an empty string, so 0 cannot be told from a
  // missing handle.
  EXPECT_EQ(0u, ParseHexHandle("zz"));
}

// Conversion skips leading blanks and stops at the first character that does not fit. Integers too
// large for 32 bits stay at 2147483647; reals overflow to infinity and underflow to 0. An exponent
// letter without digits is ignored, so "3.e" is 3.
TEST(TolvexStreamText, DecimalConversions) {
  EXPECT_EQ(42, ParseDecimalInt(" 42abc"));
  EXPECT_EQ(-7, ParseDecimalInt("-7"));
  EXPECT_EQ(0, ParseDecimalInt("x1"));
  EXPECT_EQ(2147483647, ParseDecimalInt("99999999999999999999"));
  EXPECT_EQ(1.5, ParseDecimalReal("  1.5"));
  EXPECT_EQ(-0.25, ParseDecimalReal("-.25"));
  EXPECT_EQ(1e20, ParseDecimalReal("1e+20"));
  EXPECT_EQ(3.0, ParseDecimalReal("3.e"));
  EXPECT_EQ(120.0, ParseDecimalReal("1.2E2xyz"));
  EXPECT_EQ(0.0, ParseDecimalReal("abc"));
  EXPECT_EQ(0.0, ParseDecimalReal("."));
  EXPECT_EQ(0.0, ParseDecimalReal("1e-999"));
  EXPECT_TRUE(std::isinf(ParseDecimalReal("1e999")));
  EXPECT_EQ(0.1, ParseDecimalReal("0.1"));
}

// Plain decimals against the C library's conversion, bit for bit: short
// and long digit strings, up to 25 digits after the point, either sign, and
// the values next to 2^53 where the short road gives way to the full one.
TEST(TolvexStreamText, DecimalRealsAreCorrectlyRounded) {
  // 9007199254740993 is 2^53 + 1, halfway between two doubles, and must round to the even one,
  // 9007199254740992.
  std::vector<std::string> texts = {"9007199254740992", "9007199254740993", "900719925474099.3",
                                    "0.1000000000000000055511151231257827", "1234567890123456789",
                                    "12345678901234567890", "0.0000000000000000000001", "0.00000000000000000000001",
                                    "-0", "-0.000", "5.", "00012.5000", "4.35", "0.3", "2.675", "1.005"};
  // The fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937_64 random(29);
  for (int n = 0; n < 20000; ++n) {
    std::string t = (random() % 3 == 0) ? "-" : "";
    const int whole = static_cast<int>(random() % 12), fraction = static_cast<int>(random() % 26);
    for (int k = 0; k < whole; ++k) t += static_cast<char>('0' + random() % 10);
    if (fraction > 0 || whole == 0) t += '.';
    // A number without whole digits gets at least one digit after the point, so a lone "." is
    // never generated.
    for (int k = 0; k < fraction || (whole == 0 && k == 0); ++k) t += static_cast<char>('0' + random() % 10);
    texts.push_back(t);
  }
  for (const std::string& t : texts) {
    const double expected = std::strtod(t.c_str(), nullptr);
    const double got = ParseDecimalReal(t.c_str());
    // Comparing bytes tells -0 from 0, which == would treat as equal.
    ASSERT_EQ(0, std::memcmp(&expected, &got, sizeof got)) << t << ": " << got << " instead of " << expected;
  }
}

TEST(TolvexStreamText, HexHandlesOfSixteenDigitsOrFewer) {
  std::mt19937_64 random(29);
  for (int n = 0; n < 5000; ++n) {
    std::string t;
    // Sixteen hex digits fill 64 bits exactly; beyond that strtoull would clamp and no longer
    // serve as the reference.
    const int digits = 1 + static_cast<int>(random() % 16);
    for (int k = 0; k < digits; ++k) t += "0123456789abcdefABCDEF"[random() % 22];
    ASSERT_EQ(std::strtoull(t.c_str(), nullptr, 16), ParseHexHandle(t.c_str())) << t;
  }
}

TEST(TolvexStreamText, CaseInsensitiveComparisons) {
  EXPECT_EQ(0, CompareNoCase("Section", "SECTION"));
  EXPECT_NE(0, CompareNoCase("SEC", "SECTION"));
  EXPECT_NE(0, CompareNoCase("SECTIONS", "SECTION"));
  EXPECT_EQ(0, CompareNoCase("", ""));
  EXPECT_NE(0, CompareNoCase("\xE4", "\xC4"));  // only a-z fold
  EXPECT_EQ(0, CompareNoCaseN("AC1012\0x", "AC1012", 6));
  // The count is the index of the last character compared, so 6 takes in a seventh character. Here
  // that is x against the terminating NUL, which differs; in the case above both are NUL. Likewise
  // 17 reaches the final F of the 18-character sentinel text.
  EXPECT_NE(0, CompareNoCaseN("AC1012x", "AC1012", 6));
  EXPECT_EQ(0, CompareNoCaseN("ac1015", "AC10", 2));
  EXPECT_EQ(0, CompareNoCaseN("AutoCAD Binary DXF\r\n", "AutoCAD Binary DXF", 17));
  EXPECT_NE(0, CompareNoCaseN("AutoCAD Binary DXG", "AutoCAD Binary DXF", 17));
  // An array, not a pointer to a literal, because the function writes into it. The byte E4 stays
  // as it is, since only a-z change.
  char text[] = "Layer_0-\xE4z";
  UpperCaseInPlace(text);
  EXPECT_STREQ("LAYER_0-\xE4Z", text);
}

}  // namespace
}  // namespace tolvex
