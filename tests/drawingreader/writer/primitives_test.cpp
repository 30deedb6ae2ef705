// The DXF value primitives, ASCII and binary, byte for byte; the output
// buffer's flushing and its file.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "drawingreader/model/session.h"
#include "tests/drawingreader/writer/writer_support.h"

namespace {

using tolvex::DrawingSession;
using writertest::Scratch;
using writertest::Slurp;

// The bytes that the calls write in that outputMode.
std::string Written(int32_t mode, const std::function<void(DrawingSession&)>& calls) {
  Scratch dir;
  const std::string path = dir.Path("out.dxf");
  DrawingSession d("in.dxf");
  // Modes below 100 write ASCII and the same number plus 100 the binary form, so 15 and 115 are
  // one DXF version in two forms.
  d.outputMode = mode;
  EXPECT_EQ(0, d.OpenOutputFile(path.c_str()));
  calls(d);
  // Closing has to come before Slurp: it writes out what the buffer still holds, and until then
  // the bytes stand under the name with ".part" added.
  d.CloseDrawing();
  EXPECT_FALSE(d.output.failed);
  return Slurp(path);
}

// Takes ints so that values above 127, such as 0xE9, can be listed without narrowing; zero bytes
// stay in the string like the others.
std::string Bytes(std::initializer_list<int> v) {
  std::string s;
  for (int b : v) s += static_cast<char>(b);
  return s;
}

std::string DoubleBytes(double v) {
  char b[8];
  std::memcpy(b, &v, 8);
  // The length is given because doubles are full of zero bytes: 1.0 has six, and a string built
  // from the pointer alone would stop at the first.
  return std::string(b, 8);
}

struct RealCase {
  double value;
  const char* ascii;
};

TEST(DxfPrimitives, RealsKeepSevenDigitsMoreThanTheirIntegerPart) {
  // The integer part's digits plus seven are kept: 0.1234567891 has none before the point and
  // rounds to 0.1234568, while 1234567.891234 may use 14 and loses nothing. Trailing zeros go, but
  // one decimal stays, as in 2.0.
  const RealCase cases[] = {
      {2.0, "2.0"},          {100.0, "100.0"},          {12.5, "12.5"},      {123456.789, "123456.789"},
      {0.1234567891, "0.1234568"}, {-3.0, "-3.0"},        {0.0, "0.0"},        {1.0 / 3.0, "0.3333333"},
      {359.5, "359.5"},      {1234567.891234, "1234567.891234"},
  };
  for (const RealCase& c : cases) {
    SCOPED_TRACE(c.ascii);
    EXPECT_EQ(std::string(c.ascii) + "\r\n", Written(15, [&](DrawingSession& d) { d.WriteDxfReal(c.value); }));
    // The binary form is the double itself, so nothing is rounded here, not even 1.0 / 3.0.
    EXPECT_EQ(DoubleBytes(c.value), Written(115, [&](DrawingSession& d) { d.WriteDxfReal(c.value); }));
  }
}

TEST(DxfPrimitives, HandlesAreUpperCaseHexWithoutLeadingZeros) {
  EXPECT_EQ("0\r\n", Written(15, [](DrawingSession& d) { d.WriteDxfHandle(DwgHandle{}); }));
  EXPECT_EQ("1A2B\r\n", Written(15, [](DrawingSession& d) { d.WriteDxfHandle(tolvex::MakeHandle(0x1A2B)); }));
  // This handle needs 33 bits; cut to 32 it would print as FF.
  EXPECT_EQ("1000000FF\r\n",
            Written(15, [](DrawingSession& d) { d.WriteDxfHandle(tolvex::MakeHandle(0x1000000FFull)); }));
  // Binary DXF keeps handles as hex text too, ended by a zero byte. That byte is added as a char,
  // since a literal would be cut off at it.
  EXPECT_EQ(std::string("1A2B") + '\0',
            Written(115, [](DrawingSession& d) { d.WriteDxfHandle(tolvex::MakeHandle(0x1A2B)); }));
  EXPECT_EQ(std::string("0") + '\0', Written(115, [](DrawingSession& d) { d.WriteDxfHandle(DwgHandle{}); }));
}

TEST(DxfPrimitives, BinaryDataOf127Bytes) {
  std::vector<uint8_t> data(127);
  std::string hex, raw;
  for (int i = 0; i < 127; ++i) {
    // Gives the odd values 1 to 253, so from i = 64 (129, hex 81) the top bit is set and a signed
    // shift or index would show.
    data[i] = static_cast<uint8_t>(i * 2 + 1);
    static const char kHex[] = "0123456789ABCDEF";
    hex += kHex[data[i] >> 4];
    hex += kHex[data[i] & 15];
    raw += static_cast<char>(data[i]);
  }
  ASSERT_EQ(254u, hex.size());
  EXPECT_EQ(hex + "\r\n", Written(15, [&](DrawingSession& d) { d.WriteDxfBinaryData(data.data(), 127); }));
  // In binary one length byte leads the raw data and nothing ends it; in ASCII the same data is
  // 254 hex digits.
  EXPECT_EQ(Bytes({127}) + raw, Written(115, [&](DrawingSession& d) { d.WriteDxfBinaryData(data.data(), 127); }));
}

TEST(DxfPrimitives, StringsAndNullStrings) {
  EXPECT_EQ("LINE\r\n", Written(15, [](DrawingSession& d) { d.WriteDxfString("LINE"); }));
  // A null text still writes its empty line: without it the next group code would be read as this
  // group's value.
  EXPECT_EQ("\r\n", Written(15, [](DrawingSession& d) { d.WriteDxfString(nullptr); }));
  EXPECT_EQ(std::string("LINE") + '\0', Written(115, [](DrawingSession& d) { d.WriteDxfString("LINE"); }));
  EXPECT_EQ(std::string(1, '\0'), Written(115, [](DrawingSession& d) { d.WriteDxfString(nullptr); }));
}

TEST(DxfPrimitives, GroupCodesTwoBytesAndOneForR12) {
  auto codes = [](DrawingSession& d) {
    d.WriteDxfGroupCode("70");
    d.WriteDxfGroupCode(1001);
    d.WriteDxfGroupCode(0);
  };
  EXPECT_EQ("70\r\n1001\r\n0\r\n", Written(15, codes));
  // Codes go low byte first: 1001 is 0x03E9 and becomes E9 03. The code given as the text "70"
  // ends up as the number 70.
  EXPECT_EQ(Bytes({70, 0, 0xE9, 0x03, 0, 0}), Written(115, codes));
  EXPECT_EQ(Bytes({70, 0, 0xE9, 0x03, 0, 0}), Written(114, codes));
  // R12 binary: one byte, 255 announcing a two-byte code.
  EXPECT_EQ(Bytes({70, 255, 0xE9, 0x03, 0}), Written(112, codes));
}

TEST(DxfPrimitives, IntegersAndPoints) {
  auto values = [](DrawingSession& d) {
    d.WriteDxfInt8(-2);
    d.WriteDxfInt16(-300);
    d.WriteDxfInt32(70000);
  };
  EXPECT_EQ("-2\r\n-300\r\n70000\r\n", Written(15, values));
  // One, two and four bytes in two's complement, low byte first: -300 is 0xFED4 and 70000 is
  // 0x00011170.
  EXPECT_EQ(Bytes({0xFE, 0xD4, 0xFE, 0x70, 0x11, 0x01, 0x00}), Written(115, values));
  EXPECT_EQ("10\r\n1.0\r\n20\r\n2.5\r\n30\r\n-4.0\r\n",
            Written(15, [](DrawingSession& d) { d.WriteDxfPoint(10, 1.0, 2.5, -4.0); }));
  // One call writes three groups, the code rising by ten for each coordinate.
  EXPECT_EQ(Bytes({10, 0}) + DoubleBytes(1.0) + Bytes({20, 0}) + DoubleBytes(2.5) + Bytes({30, 0}) +
                DoubleBytes(-4.0),
            Written(115, [](DrawingSession& d) { d.WriteDxfPoint(10, 1.0, 2.5, -4.0); }));
}

// Fills the buffer to position n with one text line of filler.
void FillTo(DrawingSession& d, int32_t n) {
  // Two characters fewer than n, as the line's CR LF fills the rest. This holds for an empty
  // buffer in an ASCII mode.
  const std::string filler(static_cast<size_t>(n - 2), 'x');
  d.WriteDxfString(filler.c_str());
  // A failed ASSERT leaves only this helper, not the test that called it.
  ASSERT_EQ(n, d.output.position);
}

TEST(DxfPrimitives, ValueThatWouldNotFitFlushesFirstAndReachesTheFileWhole) {
  Scratch dir;
  const std::string path = dir.Path("flush.dxf");
  DrawingSession d("in.dxf");
  d.outputMode = 15;
  ASSERT_EQ(0, d.OpenOutputFile(path.c_str()));
  FillTo(d, tolvex::kOutputBufferSize - 12);
  // 10 characters and CR LF fit exactly: no flush.
  d.WriteDxfString("0123456789");
  EXPECT_EQ(tolvex::kOutputBufferSize, d.output.position);
  EXPECT_EQ(0, d.output.flushedBytes);
  // One more line does not fit: the buffer goes out first.
  d.WriteDxfString("ABCDEFGHIJ");
  EXPECT_EQ(tolvex::kOutputBufferSize, d.output.flushedBytes);
  EXPECT_EQ(12, d.output.position);
  // A text longer than the whole buffer reaches the file whole as well.
  const std::string longText(30000, 'L');
  d.WriteDxfString(longText.c_str());
  d.CloseDrawing();
  ASSERT_FALSE(d.output.failed);
  const std::string file = Slurp(path);
  const std::string tail = "0123456789\r\nABCDEFGHIJ\r\n" + longText + "\r\n";
  // The filler is checked by its length alone; the tail, where the flushes happened, is compared
  // byte for byte.
  ASSERT_EQ(static_cast<size_t>(tolvex::kOutputBufferSize) - 12 + tail.size(), file.size());
  EXPECT_EQ(tail, file.substr(file.size() - tail.size()));
}

TEST(DxfPrimitives, BinaryValueFlushesWhenItsSizeWouldNotFit) {
  Scratch dir;
  const std::string path = dir.Path("flush.dxf");
  DrawingSession d("in.dxf");
  d.outputMode = 115;
  ASSERT_EQ(0, d.OpenOutputFile(path.c_str()));
  d.output.Reserve(0);
  std::vector<uint8_t> zeros(static_cast<size_t>(tolvex::kOutputBufferSize - 7));
  d.output.Put(zeros.data(), static_cast<int32_t>(zeros.size()));
  // The 8 bytes would end at 20481, one past the buffer's 20480, and a value is not split between
  // two flushes.
  d.WriteDxfReal(1.5);  // 8 bytes at 20473: flushed first
  EXPECT_EQ(8, d.output.position);
  EXPECT_EQ(tolvex::kOutputBufferSize - 7, d.output.flushedBytes);
  d.CloseDrawing();
  const std::string file = Slurp(path);
  ASSERT_EQ(zeros.size() + 8, file.size());
  EXPECT_EQ(DoubleBytes(1.5), file.substr(zeros.size()));
}

TEST(DxfPrimitives, FlushCarriesAPartlyWrittenByteToTheStart) {
  Scratch dir;
  const std::string path = dir.Path("bits.bin");
  DrawingSession d("in.dxf");
  ASSERT_EQ(0, d.OpenOutputFile(path.c_str()));
  d.output.Put("\x11\x22\x33", 3);
  // The position still names the unfinished byte, and bitIndex counts its bits in use. A flush may
  // send out only the three whole bytes before it.
  d.output.bytes[3] = 0xA0;  // three bits of the fourth byte written
  d.output.bitIndex = 3;
  EXPECT_EQ(0, d.FlushOutput());
  EXPECT_EQ(0, d.output.position);
  EXPECT_EQ(3, d.output.flushedBytes);
  EXPECT_EQ(0xA0, d.output.bytes[0]);
  EXPECT_EQ("\x11\x22\x33", Slurp(path + ".part"));
  // The byte completed, the rest goes out with it.
  d.output.bitIndex = 0;
  d.output.position = 1;
  EXPECT_EQ(1, d.WriteOutputBytes(0, 1));
  // Back to zero, or closing would write the byte 0xA0 a second time.
  d.output.position = 0;
  d.CloseDrawing();
  EXPECT_EQ("\x11\x22\x33\xA0", Slurp(path));
}

TEST(DxfPrimitives, FailedWriteIsReportedAndLeavesTheFileAsItWas) {
  Scratch dir;
  const std::string path = dir.Path("kept.dxf");
  {
    std::ofstream old(path, std::ios::binary);
    old << "the user's drawing";
  }
  // Writes past 8 KB fail with EFBIG instead of stopping the process.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &old));
  rlimit small = old;
  // Only the soft limit is lowered, so that the process may raise it again at the end.
  small.rlim_cur = 8192;
  ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
  DrawingSession d("in.dxf");
  d.outputMode = 15;
  ASSERT_EQ(0, d.OpenOutputFile(path.c_str()));
  // 60000 bytes in all, far more than the buffer, so a flush within the loop meets the limit and
  // the remaining calls run on a failed output.
  for (int i = 0; i < 5000; ++i) d.WriteDxfString("0123456789");
  EXPECT_TRUE(d.output.failed);
  EXPECT_EQ(-1, d.FlushOutput());
  // Nothing more reaches the file once a write failed.
  EXPECT_EQ(0, d.WriteOutputBytes(0, 1));
  d.CloseDrawing();
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_TRUE(d.output.failed);
  // The output grows under its ".part" name and replaces the old file only on success.
  EXPECT_EQ("the user's drawing", Slurp(path));
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

TEST(DxfPrimitives, OutputThatCannotBeCreated) {
  DrawingSession d("in.dxf");
  EXPECT_EQ(-1, d.OpenOutputFile("/nonexistent-folder/x.dxf"));
  EXPECT_EQ(-1, d.OpenOutputFile(""));
  EXPECT_FALSE(d.output.IsOpen());
}

}  // namespace

namespace {

TEST(DxfPrimitives, ControlCharactersOfTextsTakeTheCaretFormInAscii) {
  // The caret form adds 64 to the character: LF (10) becomes J (74) and CR (13) becomes M (77). A
  // raw line break would split the value and shift all later pairs.
  EXPECT_EQ("a^Jb^Mc\r\n", Written(15, [](DrawingSession& d) { d.WriteDxfString("a\nb\rc"); }));
  EXPECT_EQ(std::string("a\nb") + '\0', Written(115, [](DrawingSession& d) { d.WriteDxfString("a\nb"); }));
}

}  // namespace
