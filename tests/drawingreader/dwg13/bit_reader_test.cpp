// The bit reader: the bit-coded values, handles, texts, object sizes,
// modular chars, extended data, unaligned values and reads past the end.
#include "drawingreader/dwg13/bit_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bits_builder.h"

using dwg13test::B8;
using dwg13test::Bits;
using tolvex::dwg13::BitReader;
using tolvex::dwg13::DwgRelease;

namespace {

// Feeds BitReader streams written out bit by bit and checks both what each read returns and where
// it leaves the cursor, since a right value with a wrong bit count would spoil whatever is read
// next. Bits packs a string of 0 and 1 into bytes and pads the last with zeros, and B8 spells one
// byte, so a case can be read as the stream it stands for. The two parameterised suites share
// IntCase; the other tests carry small tables or streams of their own. The byte vector stays a
// named local beside its reader, because the reader is given a pointer into it.
struct IntCase {
  const char* name;
  std::string bits;
  // Wide enough for the 16-bit and the 32-bit reads alike, with the sign kept, so one struct
  // serves both suites.
  int64_t expected;
  uint64_t endBit;  // where the cursor stands after the read
};

class BitShortTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(BitShortTest, Decodes) {
  const IntCase& c = GetParam();
  auto bytes = Bits(c.bits);
  BitReader r(bytes.data(), bytes.size());
  EXPECT_EQ(r.ReadBitShort(), c.expected);
  EXPECT_EQ(r.BitPosition(), c.endBit);
  EXPECT_FALSE(r.failed());
}

// The two code bits choose the form: 00 a whole short, 01 one unsigned byte, 10 zero and 11 minus
// one with no bytes after them. For short_min the bytes 00 80 are taken low byte first as 0x8000,
// which is -32768 as a signed short, and the cursor ends at 2 + 16 = 18.
INSTANTIATE_TEST_SUITE_P(
    Codes, BitShortTest,
    ::testing::Values(IntCase{"zero", "10", 0, 2}, IntCase{"minus_one", "11", -1, 2},
                      IntCase{"byte_255", "01" + B8(0xFF), 255, 10},
                      IntCase{"byte_3", "01" + B8(0x03), 3, 10},
                      IntCase{"short_min", "00" + B8(0x00) + B8(0x80), -32768, 18},
                      IntCase{"short_256", "00" + B8(0x00) + B8(0x01), 256, 18},
                      IntCase{"short_1234", "00" + B8(0x34) + B8(0x12), 0x1234, 18}),
    [](const auto& info) { return std::string(info.param.name); });

class BitLongTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(BitLongTest, Decodes) {
  const IntCase& c = GetParam();
  auto bytes = Bits(c.bits);
  BitReader r(bytes.data(), bytes.size());
  EXPECT_EQ(r.ReadBitLong(), c.expected);
  EXPECT_EQ(r.BitPosition(), c.endBit);
}

// The codes are those of the short, but 00 is followed by four bytes, so the cursor ends at 2 + 32
// = 34. The byte 0x80 gives 128 and not -128: the one-byte form is not sign-extended, and a
// negative number other than -1 needs the long form.
INSTANTIATE_TEST_SUITE_P(
    Codes, BitLongTest,
    ::testing::Values(IntCase{"zero", "10", 0, 2}, IntCase{"minus_one", "11", -1, 2},
                      IntCase{"byte", "01" + B8(0x80), 128, 10},
                      IntCase{"long", "00" + B8(0x78) + B8(0x56) + B8(0x34) + B8(0x12), 0x12345678, 34},
                      IntCase{"negative", "00" + B8(0xFE) + B8(0xFF) + B8(0xFF) + B8(0xFF), -2, 34}),
    [](const auto& info) { return std::string(info.param.name); });

// Here 01, 10 and 11 count one, two and three bytes, and 00 means four. This differs from
// ReadBitLong, where 10 and 11 are finished values, so the two reads cannot stand in for one
// another.
TEST(ByteCountLong, CodesGiveByteCounts) {
  struct C {
    std::string bits;
    int32_t v;
  } cases[] = {
      {"01" + B8(0x7F), 0x7F},
      {"10" + B8(0x34) + B8(0x12), 0x1234},
      {"11" + B8(0x56) + B8(0x34) + B8(0x12), 0x123456},
      {"00" + B8(0x01) + B8(0x00) + B8(0x00) + B8(0x80), int32_t(0x80000001u)},
  };
  for (const auto& c : cases) {
    auto b = Bits(c.bits);
    BitReader r(b.data(), b.size());
    EXPECT_EQ(r.ReadByteCountLong(), c.v) << c.bits;
  }
}

// The count 010 is 2, the bytes 2C 01 are taken low byte first as 0x12C, and 3 + 16 bits bring the
// cursor to 19.
TEST(BitLongLong, ThreeBitCountThenBytes) {
  auto b = Bits("010" + B8(0x2C) + B8(0x01));
  BitReader r(b.data(), b.size());
  EXPECT_EQ(r.ReadBitLongLong(), 0x12Cu);
  EXPECT_EQ(r.BitPosition(), 19u);
}

TEST(BitDouble, Codes) {
  auto b = Bits("10" "11" "01");
  BitReader r(b.data(), b.size());
  // Codes 10 and 11 both read as 0.0, and 01 as 1.0. None of them takes data beyond its two bits,
  // hence position 6 after three reads.
  EXPECT_EQ(r.ReadBitDouble(), 0.0);
  EXPECT_EQ(r.ReadBitDouble(), 0.0);
  EXPECT_EQ(r.ReadBitDouble(), 1.0);
  EXPECT_EQ(r.BitPosition(), 6u);
  // 00 then the eight bytes of 1.5 (0x3FF8000000000000), lowest first.
  auto f = Bits("00" + B8(0) + B8(0) + B8(0) + B8(0) + B8(0) + B8(0) + B8(0xF8) + B8(0x3F));
  BitReader r2(f.data(), f.size());
  EXPECT_EQ(r2.ReadBitDouble(), 1.5);
  EXPECT_EQ(r2.BitPosition(), 66u);
}

// Builds a double from its bit pattern, so that the tests below can name an expected value byte by
// byte. The copy through memcpy avoids reading the integer through a double pointer, which the
// language does not allow.
double FromBits(uint64_t v) {
  double d;
  std::memcpy(&d, &v, 8);
  return d;
}

TEST(BitDoubleWithDefault, Codes) {
  // All eight bytes differ, so the expected patterns show exactly which were kept and which
  // replaced. The pattern is not a NaN, which would compare unequal even to itself.
  const double deflt = FromBits(0x1122334455667788ull);
  // 00: the default whatever follows, and nothing else consumed.
  {
    auto b = Bits("00" + B8(0xFF) + B8(0xFF));
    BitReader r(b.data(), b.size());
    EXPECT_EQ(r.ReadBitDoubleWithDefault(deflt), deflt);
    EXPECT_EQ(r.BitPosition(), 2u);
  }
  // 01: four bytes replace bytes 1-4 (lowest first).
  {
    auto b = Bits("01" + B8(0xA1) + B8(0xA2) + B8(0xA3) + B8(0xA4));
    BitReader r(b.data(), b.size());
    // The low half 55667788 gives way to A4A3A2A1 and the high half 11223344 stays. The cursor
    // moves 2 + 32 = 34 bits.
    EXPECT_EQ(r.ReadBitDoubleWithDefault(deflt), FromBits(0x11223344A4A3A2A1ull));
    EXPECT_EQ(r.BitPosition(), 34u);
  }
  // 10: six bytes: bytes 5 and 6, then bytes 1-4.
  {
    auto b = Bits("10" + B8(0xB5) + B8(0xB6) + B8(0xB1) + B8(0xB2) + B8(0xB3) + B8(0xB4));
    BitReader r(b.data(), b.size());
    // B5 and B6 come first in the stream but land above the other four, in place of 44 and 33.
    // Only the top bytes 11 22 of the default survive, and 2 + 48 bits are consumed.
    EXPECT_EQ(r.ReadBitDoubleWithDefault(deflt), FromBits(0x1122B6B5B4B3B2B1ull));
    EXPECT_EQ(r.BitPosition(), 50u);
  }
  // 11: a whole RD.
  {
    auto b = Bits("11" + B8(0) + B8(0) + B8(0) + B8(0) + B8(0) + B8(0) + B8(0) + B8(0x40));
    BitReader r(b.data(), b.size());
    EXPECT_EQ(r.ReadBitDoubleWithDefault(deflt), 2.0);
  }
}

TEST(Handle, CodeCountBytes) {
  // code 5, count 2, bytes 0x01 0x2C, then code 4 count 0.
  auto b = Bits("0101" "0010" + B8(0x01) + B8(0x2C) + "0100" "0000");
  BitReader r(b.data(), b.size());
  // The four-bit code and the four-bit count take 8 bits and the bytes 16 more, so the next handle
  // starts at bit 24. Handle bytes run highest first, 01 2C giving 0x12C, the reverse of the raw
  // numbers; a count of 0 gives handle 0.
  auto h = r.ReadHandleRef();
  EXPECT_EQ(h.code, 5);
  EXPECT_EQ(h.handle, 0x12Cu);
  EXPECT_EQ(r.BitPosition(), 24u);
  auto z = r.ReadHandleRef();
  EXPECT_EQ(z.code, 4);
  EXPECT_EQ(z.handle, 0u);
  EXPECT_EQ(r.BitPosition(), 32u);
}

TEST(Handle, SkipPassesOverBytes) {
  auto b = Bits("0011" "0011" + B8(1) + B8(2) + B8(3) + "10");
  BitReader r(b.data(), b.size());
  // The skip must use the count just as the read does: 8 bits and three bytes make 32. The short
  // read after it shows that the cursor is where the next value begins.
  r.SkipHandle();
  EXPECT_EQ(r.BitPosition(), 32u);
  EXPECT_EQ(r.ReadBitShort(), 0);
}

TEST(Text, LengthZeroAndContent) {
  auto b = Bits("10" "01" + B8(3) + B8('a') + B8('B') + B8('c'));
  BitReader r(b.data(), b.size());
  // Starts non-empty so that a text of length zero is seen to clear the string and not merely
  // leave it.
  std::string s = "x";
  EXPECT_TRUE(r.ReadText(s));
  EXPECT_EQ(s, "");
  EXPECT_EQ(r.BitPosition(), 2u);
  EXPECT_TRUE(r.ReadText(s));
  EXPECT_EQ(s, "aBc");
}

// As a length, code 11 means 256, although ReadBitShort returns -1 for the same bits; the text
// read has to make the change itself.
TEST(Text, LengthCode11Holds256Characters) {
  std::string bits = "11";
  for (int i = 0; i < 256; ++i) bits += B8(unsigned('A' + i % 26));
  auto b = Bits(bits);
  BitReader r(b.data(), b.size());
  std::string s;
  ASSERT_TRUE(r.ReadText(s));
  ASSERT_EQ(s.size(), 256u);
  EXPECT_EQ(s[0], 'A');
  EXPECT_EQ(s[255], char('A' + 255 % 26));
}

TEST(Text, NegativeLengthIsNull) {
  auto b = Bits("00" + B8(0xFE) + B8(0xFF));
  BitReader r(b.data(), b.size());
  std::string s;
  // The length FE FF is -2. ReadText then returns false while the reader stays good, so false
  // alone does not mean that the data ran out; failed() tells the two apart.
  EXPECT_FALSE(r.ReadText(s));
  EXPECT_FALSE(r.failed());
}

TEST(ObjectSize, OneAndTwoWords) {
  {
    const uint8_t b[] = {0x34, 0x12, 0xAA, 0xBB};
    BitReader r(b, sizeof b);
    int w = 0;
    EXPECT_EQ(r.ReadObjectSize(&w), 0x1234);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(r.BitPosition(), 16u);
  }
  {
    const uint8_t b[] = {0x01, 0x80, 0x02, 0x00};
    BitReader r(b, sizeof b);
    int w = 0;
    // The top bit of the first word says that a second follows, which supplies the bits from 15
    // up: 0x8001 leaves 1, and 2 shifted by 15 is 65536, together 65537. The out value gives the
    // bytes used, 4 here and 2 for a single word.
    EXPECT_EQ(r.ReadObjectSize(&w), 65537);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(r.BitPosition(), 32u);
  }
}

// Each byte carries seven bits, lowest group first, and 0x80 says that more follow. In the signed
// form bit 0x40 of the last byte is the sign: 81 41 gives 1 + 1 * 128 with the sign set, -129. The
// 64-bit form has no sign, so the same bytes give 1 + 65 * 128 = 8321.
TEST(ModularChar, SignedAndUnsigned) {
  struct C {
    std::vector<uint8_t> bytes;
    int32_t v;
  } cases[] = {{{0x81, 0x41}, -129}, {{0x05}, 5}, {{0x45}, -5}, {{0xFF, 0x3F}, 0x3F * 128 + 0x7F}};
  for (const auto& c : cases) {
    size_t pos = 0;
    int count = 0;
    int32_t v = 0;
    ASSERT_TRUE(tolvex::dwg13::ReadModularChar(c.bytes.data(), c.bytes.size(), pos, v, count));
    EXPECT_EQ(v, c.v);
    EXPECT_EQ(pos, c.bytes.size());
    EXPECT_EQ(count, int(c.bytes.size()));
  }
  const uint8_t u[] = {0x81, 0x41};
  size_t pos = 0;
  // Starts at 10 to show that the bytes used are added to the count, not stored in it.
  int count = 10;
  uint64_t v = 0;
  ASSERT_TRUE(tolvex::dwg13::ReadModularChar64(u, sizeof u, pos, v, count));
  EXPECT_EQ(v, 1u + (0x41u << 7));
  EXPECT_EQ(count, 12);
}

TEST(ModularChar, RunningPastTheEndConsumesNothing) {
  const uint8_t b[] = {0x81, 0x82};
  size_t pos = 0;
  int count = 0;
  int32_t v = 7;
  EXPECT_FALSE(tolvex::dwg13::ReadModularChar(b, sizeof b, pos, v, count));
  // A failed read leaves position and count as they were.
  EXPECT_EQ(pos, 0u);
  EXPECT_EQ(count, 0);
  uint64_t u = 0;
  EXPECT_FALSE(tolvex::dwg13::ReadModularChar64(b, sizeof b, pos, u, count));
  // The last byte does end the number, and it lies within the span, but eleven continuation bytes
  // before it are too many for either width.
  const uint8_t endless[12] = {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01};
  EXPECT_FALSE(tolvex::dwg13::ReadModularChar(endless, sizeof endless, pos, v, count));
  EXPECT_FALSE(tolvex::dwg13::ReadModularChar64(endless, sizeof endless, pos, u, count));
}

// The cases show bits 0 and 1, 5 and 6, and 9 and 10 changing places: 0x22 has bits 1 and 5 and
// becomes bits 0 and 6, 0x41. Bit 8 stays put, so code 11 still gives 256.
TEST(MlineStyleFlags, BitPairsExchanged) {
  struct C {
    std::string bits;
    int32_t v;
  } cases[] = {
      {"01" + B8(0x01), 2},
      {"01" + B8(0x22), 0x41},
      {"00" + B8(0x00) + B8(0x02), 0x400},
      {"00" + B8(0x40) + B8(0x04), 0x220},
      {"10", 0},
      {"11", 256},
  };
  for (const auto& c : cases) {
    auto b = Bits(c.bits);
    BitReader r(b.data(), b.size());
    EXPECT_EQ(r.ReadMlineStyleFlags(), c.v) << c.bits;
  }
}

TEST(ExtendedData, SizeCode11Skips256Bytes) {
  // A block is a size, a handle and that many bytes; the size does not count the handle. Code 11
  // has to mean 256 bytes here, and the blocks go on until a size of zero.
  std::string bits = "11" "0101" "0001" + B8(0x12);
  for (int i = 0; i < 256; ++i) bits += B8(0xFF);
  bits += "01" + B8(2) + "0101" "0001" + B8(0x13) + B8(0) + B8(0);
  bits += "10" "01" + B8(0x77);
  auto b = Bits(bits);
  BitReader r(b.data(), b.size());
  r.SkipExtendedData();
  EXPECT_FALSE(r.failed());
  EXPECT_EQ(r.ReadBitShort(), 0x77);
}

TEST(ThicknessAndExtrusion, R2000FormsAndR13Forms) {
  // In R2000 a leading 1 bit stands for the default, thickness 0 or direction (0, 0, 1), and a 0
  // bit is followed by the full values. R13 has no such bit, and its thickness is a plain bit
  // double. The bits add up as 1 + 3 + 1 + 7 + 2 = 14.
  auto b = Bits("1" "0" "01" "1" "0" "10" "10" "01" "01" "10" "10");
  BitReader r(b.data(), b.size());
  EXPECT_EQ(r.ReadThickness(DwgRelease::kR2000), 0.0);
  EXPECT_EQ(r.ReadThickness(DwgRelease::kR2000), 1.0);
  double e[3] = {5, 5, 5};
  r.ReadExtrusion(DwgRelease::kR2000, e);
  EXPECT_EQ(e[2], 1.0);
  r.ReadExtrusion(DwgRelease::kR2000, e);
  EXPECT_EQ(e[0], 0.0);
  EXPECT_EQ(e[1], 0.0);
  EXPECT_EQ(e[2], 1.0);
  EXPECT_EQ(r.ReadThickness(DwgRelease::kR13), 1.0);
  EXPECT_EQ(r.BitPosition(), 14u);
  // The third double takes its code 00 from the padding of the last byte and then asks for eight
  // bytes that are not there, which sets the failure.
  r.ReadExtrusion(DwgRelease::kR13, e);  // 10 10: two zeros, then the data ends
  EXPECT_TRUE(r.failed());
}

TEST(ThreeB, StopsAtZeroOrThreeBits) {
  auto b = Bits("0" "10" "110" "111");
  // The four values take 1, 2, 3 and 3 bits, 9 in all.
  BitReader r(b.data(), b.size());
  EXPECT_EQ(r.Read3B(), 0u);
  EXPECT_EQ(r.Read3B(), 2u);
  EXPECT_EQ(r.Read3B(), 6u);
  EXPECT_EQ(r.Read3B(), 7u);
  EXPECT_EQ(r.BitPosition(), 9u);
}

// Every kind read from bit 5 of a byte gives what it gives at bit 0.
TEST(Alignment, ValueStartingAtBit5) {
  struct Kind {
    const char* name;
    std::string bits;
    // Gives its result as text, so that numbers, handles and strings can share one table and one
    // comparison.
    std::function<std::string(BitReader&)> read;
  };
  const std::string rd = B8(0) + B8(0) + B8(0) + B8(0) + B8(0) + B8(0) + B8(0x24) + B8(0xC0);  // -10.0
  std::vector<Kind> kinds = {
      {"RC", B8(0xA5), [](BitReader& r) { return std::to_string(r.ReadRawChar()); }},
      {"RS", B8(0x34) + B8(0x92), [](BitReader& r) { return std::to_string(r.ReadRawShort()); }},
      {"RL", B8(0x78) + B8(0x56) + B8(0x34) + B8(0x12), [](BitReader& r) { return std::to_string(r.ReadRawLong()); }},
      {"RD", rd, [](BitReader& r) { return std::to_string(r.ReadRawDouble()); }},
      {"BS", "00" + B8(0x34) + B8(0x92), [](BitReader& r) { return std::to_string(r.ReadBitShort()); }},
      {"BL", "01" + B8(0xC3), [](BitReader& r) { return std::to_string(r.ReadBitLong()); }},
      {"BD", "00" + rd, [](BitReader& r) { return std::to_string(r.ReadBitDouble()); }},
      {"H", "0011" "0010" + B8(0xAB) + B8(0xCD), [](BitReader& r) {
         auto h = r.ReadHandleRef();
         return std::to_string(h.code) + ":" + std::to_string(h.handle);
       }},
      {"T", "01" + B8(2) + B8('O') + B8('K'), [](BitReader& r) {
         std::string s;
         r.ReadText(s);
         return s;
       }},
  };
  for (const auto& k : kinds) {
    auto at0 = Bits(k.bits);
    // The five bits in front are not all zero, so any of them that leaks into the value changes
    // it.
    auto at5 = Bits("10110" + k.bits);
    BitReader r0(at0.data(), at0.size());
    BitReader r5(at5.data(), at5.size());
    r5.ReadBits(5);
    std::string v0 = k.read(r0);
    std::string v5 = k.read(r5);
    EXPECT_EQ(v0, v5) << k.name;
    EXPECT_EQ(r5.BitPosition(), r0.BitPosition() + 5) << k.name;
    EXPECT_FALSE(r5.failed()) << k.name;
  }
  // Spot values so that both sides are not equally wrong.
  auto b = Bits("10110" "00" + B8(0x34) + B8(0x92));
  BitReader r(b.data(), b.size());
  r.ReadBits(5);
  // The value has its top bit set, so the sign must survive the shift as well.
  EXPECT_EQ(r.ReadBitShort(), int16_t(0x9234));
}

// Reads never pass the end of the span: they fail and yield zero.
TEST(Bounds, ReadsPastTheEndFail) {
  struct C {
    const char* name;
    std::vector<uint8_t> bytes;
    std::function<void(BitReader&)> read;
  };
  // The counted cases ask for more than their bytes hold: a handle that claims fifteen bytes and
  // has two, a text of 100 characters with one. Such counts must not carry the cursor beyond the
  // span.
  std::vector<C> cases = {
      {"RL from 3 bytes", {1, 2, 3}, [](BitReader& r) { EXPECT_EQ(r.ReadRawLong(), 0u); }},
      {"RD from 7 bytes", {1, 2, 3, 4, 5, 6, 7}, [](BitReader& r) { EXPECT_EQ(r.ReadRawDouble(), 0.0); }},
      {"BS RS form short", Bits("00" + B8(1)), [](BitReader& r) { r.ReadBitShort(); }},
      {"H count 15", Bits("0101" "1111" + B8(1) + B8(2)), [](BitReader& r) { EXPECT_EQ(r.ReadHandle(), 0u); }},
      {"T longer than data", Bits("01" + B8(100) + B8('a')), [](BitReader& r) {
         std::string s;
         EXPECT_FALSE(r.ReadText(s));
         EXPECT_TRUE(s.empty());
       }},
      {"skip handle bytes", Bits("0101" "0100" + B8(1)), [](BitReader& r) { r.SkipHandle(); }},
      {"ext data size", Bits("01" + B8(200) + "0101" "0000"), [](BitReader& r) { r.SkipExtendedData(); }},
      {"empty span", {}, [](BitReader& r) { EXPECT_EQ(r.ReadBit(), 0u); }},
  };
  for (auto& c : cases) {
    BitReader r(c.bytes.data(), c.bytes.size());
    c.read(r);
    EXPECT_TRUE(r.failed()) << c.name;
    // A failed read leaves the cursor at the limit, not where the value began, so later reads find
    // nothing left and yield zero.
    EXPECT_EQ(r.BitPosition(), r.BitLimit()) << c.name;
    EXPECT_EQ(r.ReadBitLong(), 0) << c.name;
    EXPECT_EQ(r.BitsLeft(), 0u) << c.name;
  }
}

TEST(Bounds, SeekAndLimit) {
  const uint8_t b[] = {0xFF, 0x00, 0xFF};
  BitReader r(b, sizeof b);
  r.SeekBit(8);
  EXPECT_EQ(r.ReadRawChar(), 0x00);
  r.LimitTo(20);  // three bytes remain framed (bits up to 24)
  r.SeekBit(16);
  EXPECT_EQ(r.ReadRawChar(), 0xFF);
  EXPECT_FALSE(r.failed());
  // The cursor stands at bit 24 after the last read, beyond the new limit, so lowering the limit
  // is itself a failure.
  r.LimitTo(9);
  EXPECT_TRUE(r.failed());
  BitReader r2(b, sizeof b);
  // The span has 24 bits, and seeking to 25 fails before anything is read.
  r2.SeekBit(25);
  EXPECT_TRUE(r2.failed());
}

}  // namespace
