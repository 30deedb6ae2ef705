// The DWG bit writes of the output buffer: golden bit vectors laid out by
// hand, every write read back through the bit reader from every start bit,
// the object framing (sizes, patches after a flush, the two-word size) and
// the handle links of entities and rows.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "drawingreader/dwg13/bit_reader.h"
#include "drawingreader/dwg13/entity_common.h"
#include "drawingreader/dwg13/entity_writer.h"
#include "drawingreader/dwg13/file_structure.h"
#include "drawingreader/stream/output.h"
#include "tests/drawingreader/writer/writer_support.h"
#include "tests/drawingreader/dwg13/bits_builder.h"

namespace {

using tolvex::OutputBuffer;
using tolvex::dwg13::BitReader;
using tolvex::dwg13::HandleRef;
using dwg13test::B8;
using dwg13test::Bits;

// An output buffer on a scratch file.
class Out {
 public:
  // Each object opens its own output file in its own scratch folder, so the cases in a loop start
  // from a fresh buffer.
  Out() { EXPECT_EQ(0, o.Open(dir_.Path("out.dwg").c_str())); }
  // The buffer's bytes so far (a partly written byte included).
  std::vector<uint8_t> Bytes() const {
    // position counts the complete bytes and bitIndex the bits used in the next one: after 19 bits
    // that is 2 and 3, which gives 3 bytes. Only what is still in the buffer is seen, so tests
    // that flush read the file instead.
    return std::vector<uint8_t>(o.bytes, o.bytes + o.position + (o.bitIndex ? 1 : 0));
  }
  // The whole file after closing.
  std::string File() {
    // Closing comes first because the last bytes may still be in the buffer. Nothing can be
    // written through o after this call.
    EXPECT_EQ(0, o.Close());
    return writertest::Slurp(dir_.Path("out.dwg"));
  }
  OutputBuffer o;

 private:
  writertest::Scratch dir_;
};

// Gives the eight bytes of a double from the lowest to the highest, taken by shifts so that the
// host's byte order does not matter. 2.5 is 0x4004000000000000, so it gives six zero bytes, then
// 0x04 and 0x40.
std::string RdBits(double d) {
  uint64_t v;
  std::memcpy(&v, &d, 8);
  std::string s;
  for (int i = 0; i < 8; ++i) s += B8(unsigned(v >> (8 * i)) & 0xFF);
  return s;
}

// Builds a double from an exact bit pattern, which a decimal literal would not show; the cases
// with a default value depend on which single bytes differ.
double FromBits(uint64_t v) {
  double d;
  std::memcpy(&d, &v, 8);
  return d;
}

// One case: the name shown on failure, the write to run, and the bits it must produce, without the
// lead bits that the test puts before them.
struct Golden {
  const char* what;
  std::function<void(OutputBuffer&)> write;
  std::string bits;
};

TEST(DwgBitWrites, GoldenVectorsFromEveryStartBit) {
  const double dflt = 1.0;                          // 0x3FF0000000000000
  // From the lowest byte this is 78 56 34 12 00 00 F0 3F, which differs from the default in the
  // first four bytes only, so prefix 01 and those four are expected.
  const double low4 = FromBits(0x3FF0000012345678);  // bytes 5-8 as the default's
  // Here bytes 5 and 6 differ as well. They are written ahead of the lower four, hence CD AB 78 56
  // 34 12 after prefix 10.
  const double low6 = FromBits(0x3FF0ABCD12345678);  // bytes 7-8 as the default's
  // The cases sit on both sides of each change of form: a short of 255 still fits the one-byte
  // form and 256 needs two bytes, while 0 and -1 take two bits and no data. Plain numbers go low
  // byte first, but handle bytes go high byte first after a nibble for the code and one for the
  // byte count.
  const std::vector<Golden> cases = {
      {"B 1", [](OutputBuffer& o) { o.WriteBit(1); }, "1"},
      {"BB 2", [](OutputBuffer& o) { o.WriteBits(2, 2); }, "10"},
      {"RC 0xA5", [](OutputBuffer& o) { o.WriteRawChar(0xA5); }, "10100101"},
      {"RS 0x1234", [](OutputBuffer& o) { o.WriteRawShort(0x1234); }, B8(0x34) + B8(0x12)},
      {"RL 0x01020304", [](OutputBuffer& o) { o.WriteRawLong(0x01020304); }, B8(4) + B8(3) + B8(2) + B8(1)},
      {"RD 2.5", [](OutputBuffer& o) { o.WriteRawDouble(2.5); }, RdBits(2.5)},
      {"BS 0", [](OutputBuffer& o) { o.WriteBitShort(0); }, "10"},
      {"BS -1", [](OutputBuffer& o) { o.WriteBitShort(-1); }, "11"},
      {"BS 255", [](OutputBuffer& o) { o.WriteBitShort(255); }, "01" + B8(0xFF)},
      {"BS 256", [](OutputBuffer& o) { o.WriteBitShort(256); }, "00" + B8(0x00) + B8(0x01)},
      {"BS -32768", [](OutputBuffer& o) { o.WriteBitShort(-32768); }, "00" + B8(0x00) + B8(0x80)},
      {"BL 0", [](OutputBuffer& o) { o.WriteBitLong(0); }, "10"},
      {"BL -1", [](OutputBuffer& o) { o.WriteBitLong(-1); }, "11"},
      {"BL 7", [](OutputBuffer& o) { o.WriteBitLong(7); }, "01" + B8(7)},
      {"BL 70000", [](OutputBuffer& o) { o.WriteBitLong(70000); }, "00" + B8(0x70) + B8(0x11) + B8(0x01) + B8(0x00)},
      {"CL 300", [](OutputBuffer& o) { o.WriteByteCountLong(300); }, "10" + B8(0x2C) + B8(0x01)},
      {"CL 70000", [](OutputBuffer& o) { o.WriteByteCountLong(70000); }, "11" + B8(0x70) + B8(0x11) + B8(0x01)},
      {"BD 0.0", [](OutputBuffer& o) { o.WriteBitDouble(0.0); }, "10"},
      {"BD -0.0", [](OutputBuffer& o) { o.WriteBitDouble(-0.0); }, "10"},
      {"BD 1.0", [](OutputBuffer& o) { o.WriteBitDouble(1.0); }, "01"},
      {"BD 2.5", [](OutputBuffer& o) { o.WriteBitDouble(2.5); }, "00" + RdBits(2.5)},
      {"DD default", [=](OutputBuffer& o) { o.WriteBitDoubleWithDefault(dflt, dflt); }, "00"},
      {"DD four bytes", [=](OutputBuffer& o) { o.WriteBitDoubleWithDefault(low4, dflt); },
       "01" + B8(0x78) + B8(0x56) + B8(0x34) + B8(0x12)},
      {"DD six bytes 5 6 1 2 3 4", [=](OutputBuffer& o) { o.WriteBitDoubleWithDefault(low6, dflt); },
       "10" + B8(0xCD) + B8(0xAB) + B8(0x78) + B8(0x56) + B8(0x34) + B8(0x12)},
      {"DD whole", [=](OutputBuffer& o) { o.WriteBitDoubleWithDefault(2.5, dflt); }, "11" + RdBits(2.5)},
      {"H 0x12C code 5", [](OutputBuffer& o) { o.WriteHandleRef(0x12C, 5); }, "0101" "0010" + B8(0x01) + B8(0x2C)},
      {"H 0 code 3", [](OutputBuffer& o) { o.WriteHandleRef(0, 3); }, "0011" "0000"},
      {"soft pointer 0x1FFFF", [](OutputBuffer& o) { o.WriteSoftPointerRef(0x1FFFF); },
       "0100" "0011" + B8(0x01) + B8(0xFF) + B8(0xFF)},
      {"T empty", [](OutputBuffer& o) { o.WriteText(""); }, "10"},
      {"T null", [](OutputBuffer& o) { o.WriteText(nullptr); }, "10"},
      {"T AB", [](OutputBuffer& o) { o.WriteText("AB"); }, "01" + B8(2) + B8('A') + B8('B')},
  };
  for (const Golden& c : cases) {
    for (int start = 0; start < 8; ++start) {
      Out out;
      // Ones before the value show that the writes keep the bits before
      // them.
      const std::string lead(size_t(start), '1');
      // Writes as many ones as the start bit asks for, and nothing for start 0.
      out.o.WriteBits(0xFF, start);
      c.write(out.o);
      EXPECT_EQ(Bits(lead + c.bits), out.Bytes()) << c.what << " from bit " << start;
    }
  }
}

// Random values of every kind from every start bit, read back through the
// bit reader.
TEST(DwgBitWrites, EveryWriteReadsBackFromEveryStartBit) {
  // The seed is fixed and the generator's sequence is set by the C++ standard, so a failing round
  // comes back with the same values on the next run.
  std::mt19937_64 rng(20261217);
  // Takes the top bits of a draw. The argument must be from 1 to 64, because 0 would shift by the
  // full width, which is undefined.
  auto any = [&](int bits) { return rng() >> (64 - bits); };
  for (int start = 0; start < 8; ++start) {
    for (int round = 0; round < 40; ++round) {
      Out out;
      out.o.WriteBits(0, start);
      const auto bs = int16_t(any(16));
      // Values from 0 to 255 reach the short forms, which a random 16-bit value would rarely do.
      const auto bsSmall = int16_t(any(8));
      const auto bl = int32_t(any(32));
      const auto cl = int32_t(any(31));
      // The mask clears the sign and the lowest exponent bit. The exponent can then never be all
      // ones, so there is no infinity and no NaN, which would fail the equality checks even when
      // read back correctly.
      const double bd = FromBits(any(64) & 0x7FEFFFFFFFFFFFFFull);
      const double dflt = FromBits(any(64) & 0x7FEFFFFFFFFFFFFFull);
      // Values near the default take the shorter DD forms.
      uint64_t near;
      std::memcpy(&near, &dflt, 8);
      // Changes the low 32 bits in every third round and only the low 16 in the others. The upper
      // four bytes stay those of the default, and the exponent is untouched, so the value stays
      // finite.
      near ^= any(32) >> (round % 3 == 0 ? 0 : 16);
      const double dd = FromBits(near);
      // The width grows with the round, from 1 bit to 40, so handles of different byte counts are
      // written.
      const uint64_t h = any(int(1 + round % 64));
      const int code = int(any(4));
      const double p[3] = {bd, 1.0, 0.0};
      std::string text;
      // Up to 63 letters from a to p, so no zero byte can cut the text short when it is passed as
      // a C string.
      for (int i = 0, n = int(any(6)); i < n; ++i) text += char('a' + any(4));
      const auto rc = uint8_t(any(8));
      const auto rs = int16_t(any(16));
      const auto rl = uint32_t(any(32));

      out.o.WriteBit(1);
      out.o.WriteBits(any(5) | 1, 5);
      out.o.WriteRawChar(rc);
      out.o.WriteRawShort(rs);
      out.o.WriteRawLong(rl);
      out.o.WriteRawDouble(bd);
      out.o.WriteBitShort(bs);
      out.o.WriteBitShort(bsSmall);
      out.o.WriteBitLong(bl);
      out.o.WriteByteCountLong(cl);
      out.o.WriteBitDouble(bd);
      out.o.WriteBitDoubleWithDefault(dd, dflt);
      out.o.Write3BitDouble(p);
      out.o.WriteHandleRef(h, code);
      out.o.WriteText(text.c_str());
      const std::vector<uint8_t> bytes = out.Bytes();

      // The stream holds no markers between values, so the reads must follow the writes in exactly
      // the same order and kind. One read of the wrong width would shift all that come after it.
      BitReader r(bytes.data(), bytes.size());
      r.ReadBits(start);
      EXPECT_EQ(1u, r.ReadBit());
      r.ReadBits(5);
      EXPECT_EQ(rc, r.ReadRawChar());
      EXPECT_EQ(rs, r.ReadRawShort());
      EXPECT_EQ(rl, r.ReadRawLong());
      EXPECT_EQ(bd, r.ReadRawDouble());
      EXPECT_EQ(bs, r.ReadBitShort());
      EXPECT_EQ(bsSmall, r.ReadBitShort());
      EXPECT_EQ(bl, r.ReadBitLong());
      EXPECT_EQ(cl, r.ReadByteCountLong());
      EXPECT_EQ(bd, r.ReadBitDouble());
      EXPECT_EQ(dd, r.ReadBitDoubleWithDefault(dflt));
      double q[3];
      r.Read3BitDouble(q);
      EXPECT_EQ(bd, q[0]);
      EXPECT_EQ(1.0, q[1]);
      EXPECT_EQ(0.0, q[2]);
      const HandleRef ref = r.ReadHandleRef();
      EXPECT_EQ(code, ref.code);
      EXPECT_EQ(h, ref.handle);
      std::string back;
      EXPECT_TRUE(r.ReadText(back));
      EXPECT_EQ(text, back);
      EXPECT_FALSE(r.failed());
      // Only the unused bits of the last byte may remain; more would mean that a write produced
      // bits its read did not consume.
      EXPECT_LT(r.BitsLeft(), 8u) << "start " << start << " round " << round;
    }
  }
}

// A write that does not fit flushes the complete bytes and goes on in the
// partly written byte.
TEST(DwgBitWrites, LongStreamsFlushAndReadBackWhole) {
  Out out;
  std::vector<int32_t> values;
  out.o.ResetOutput();
  out.o.WriteBit(1);
  // Most of these values need 34 bits, a prefix of 2 and the 32 of the number, so the stream comes
  // to about 85,000 bytes and the values cross byte borders at changing offsets.
  for (int32_t i = 0; i < 20000; ++i) {
    values.push_back(i * 37 - 5000);
    out.o.WriteBitLong(values.back());
  }
  // Makes sure the buffer really was flushed on the way; without that the test would say nothing
  // about carrying on in a partly written byte.
  EXPECT_GT(out.o.flushedBytes, 0);
  const int32_t total = out.o.OutputPosition();
  out.o.AlignOutputToByte();
  const std::string file = out.File();
  ASSERT_GE(file.size(), size_t(total));
  BitReader r(reinterpret_cast<const uint8_t*>(file.data()), file.size());
  EXPECT_EQ(1u, r.ReadBit());
  for (int32_t v : values) ASSERT_EQ(v, r.ReadBitLong());
}

TEST(DwgBitWrites, PatchAtMarkFillsThePlaceholderAtAnyBit) {
  for (int start = 0; start < 8; ++start) {
    Out out;
    out.o.ResetOutput();
    out.o.WriteBits(0x7F, start);
    out.o.MarkOutputPosition();
    out.o.WriteRawLong(0);
    // Three bits behind the placeholder show that the patch leaves what follows it alone, as the
    // ones in front do for what precedes it.
    out.o.WriteBits(0x5, 3);
    out.o.PatchRawLongAtMark(0xDEADBEEF);
    const std::vector<uint8_t> b = out.Bytes();
    BitReader r(b.data(), b.size());
    EXPECT_EQ(start ? (1u << start) - 1 : 0u, r.ReadBits(start));
    EXPECT_EQ(0xDEADBEEFu, r.ReadRawLong());
    EXPECT_EQ(5u, r.ReadBits(3));
  }
}

// The size bytes: an object in the buffer, an object larger than the
// buffer (the size and the data-size patch go into the file), and one of
// 32768 bytes or more (a size of two words).
TEST(DwgBitWrites, FinishObjectFramesObjectsOfAnySize) {
  // With the 5 bytes that the bit and the long take, the bodies give 15, 30005 and 40005 data
  // bytes. Only the last passes 32767 and needs the wider size.
  for (int32_t body : {10, 30000, 40000}) {
    Out out;
    // Puts the object at an offset other than 0, so a size patched at the start of the file
    // instead of the start of the object would be noticed.
    out.o.WriteRawChar(0x99);  // a byte of an earlier object
    ASSERT_EQ(0, out.o.EndObjectOutput());
    const int32_t at = out.o.outputOffset;
    out.o.ResetOutput();
    // Two zero bytes hold the place of the size until FinishObject knows it.
    out.o.WriteRawChar(0);
    out.o.WriteRawChar(0);
    out.o.WriteBit(1);
    out.o.MarkOutputPosition();
    out.o.WriteRawLong(0);
    for (int32_t i = 0; i < body; ++i) out.o.WriteRawChar(uint8_t(i * 7));
    // Must come after the last body byte and before the alignment, because the patched value
    // counts bits without the padding: 1 + 32 + 8 * 10 = 113 for the smallest body.
    tolvex::dwg13::PatchDataSize(out.o);
    out.o.AlignOutputToByte();
    out.o.WriteRawShort(int16_t(-1));
    ASSERT_EQ(0, out.o.FinishObject());
    const std::string file = out.File();
    // The object must end before the file does for the loader: add a byte.
    std::string padded = file + '\0';
    tolvex::dwg13::MemorySource padSrc(reinterpret_cast<const uint8_t*>(padded.data()), padded.size());
    tolvex::dwg13::DwgObject obj;
    ASSERT_TRUE(tolvex::dwg13::LoadObject(padSrc, at, obj)) << body;
    // The bit, the RL and the bytes, to the next byte.
    const int32_t dataBytes = 5 + body;
    EXPECT_EQ(dataBytes, obj.size) << body;
    EXPECT_EQ(dataBytes >= 32768 ? 4 : 2, obj.prefixWidth) << body;
    BitReader& r = obj.reader;
    r.SeekBit(uint64_t(obj.prefixWidth) * 8);
    EXPECT_EQ(1u, r.ReadBit());
    EXPECT_EQ(uint32_t(1 + 32 + 8 * body), r.ReadRawLong()) << body;
    for (int32_t i = 0; i < body; ++i) ASSERT_EQ(uint8_t(i * 7), r.ReadRawChar()) << i;
    // The two bytes written after the alignment belong to the file but not to obj.size, hence the
    // 2. For the body of 10 that is at + 2 + 15 + 2.
    EXPECT_EQ(size_t(at + obj.prefixWidth + obj.size + 2), file.size()) << body;
  }
}

// Entity links: each reads back through StepHandleByRef as the target.
TEST(DwgLinks, WriteLinkRefCodes) {
  // The cases expect code 6 for the next handle, 8 for the one before, 10 and 12 for a distance
  // forward or back, and 4 for the handle itself. From 0x100, target 0x90 is 0x70 away and goes as
  // a distance, while 0x80 is as far away as its own value and goes as itself.
  struct Case {
    uint64_t own, target;
    int code;
    uint64_t value;
  } cases[] = {
      {0x100, 0x101, 6, 0},    {0x100, 0xFF, 8, 0},     {0x100, 0x180, 10, 0x80}, {0x100, 0x300, 10, 0x200},
      {0x100, 0xF0, 12, 0x10}, {0x100, 0x90, 12, 0x70}, {0x100, 0x80, 4, 0x80},   {0x100, 0x40, 4, 0x40},
      {0x100, 0, 4, 0},        {0, 2, 4, 2},            {0, 0x5000, 4, 0x5000},   {0, 1, 6, 0},
  };
  for (const Case& c : cases) {
    Out out;
    tolvex::dwg13::WriteLinkRef(out.o, c.own, c.target);
    const std::vector<uint8_t> b = out.Bytes();
    BitReader r(b.data(), b.size());
    const HandleRef ref = r.ReadHandleRef();
    EXPECT_EQ(c.code, ref.code) << std::hex << c.own << " -> " << c.target;
    EXPECT_EQ(c.value, ref.handle) << std::hex << c.own << " -> " << c.target;
    // A null target is written as code 4 with value 0 and names no object, so there is nothing to
    // step to.
    if (c.target) {
      EXPECT_EQ(c.target, tolvex::dwg13::StepHandleByRef(c.own, ref));
    }
  }
}

// Here a handle may also refer to itself, which is expected as code 12 with distance 0. Going
// back, the smaller number wins: from 0x100, 0x81 is 0x7F away and goes as that distance, but 0x7F
// is 0x81 away and goes as itself.
TEST(DwgLinks, WriteRelativeHandleCodes) {
  struct Case {
    uint64_t own, target;
    int code;
    uint64_t value;
  } cases[] = {
      {0x10, 0x11, 6, 0}, {0x10, 0x12, 10, 2},  {0x10, 0x0F, 8, 0},   {0x10, 0x05, 4, 0x05},
      {0x10, 0x0C, 12, 4}, {0x10, 0x10, 12, 0}, {0x10, 0, 4, 0},      {0x10, 0x40, 10, 0x30},
      {0, 0x40, 4, 0x40}, {0x100, 0x7F, 4, 0x7F}, {0x100, 0x81, 12, 0x7F},
  };
  for (const Case& c : cases) {
    Out out;
    tolvex::dwg13::WriteRelativeHandle(out.o, c.own, c.target);
    const std::vector<uint8_t> b = out.Bytes();
    BitReader r(b.data(), b.size());
    const HandleRef ref = r.ReadHandleRef();
    EXPECT_EQ(c.code, ref.code) << std::hex << c.own << " -> " << c.target;
    EXPECT_EQ(c.value, ref.handle) << std::hex << c.own << " -> " << c.target;
  }
}

}  // namespace
