// Bitmap files: headers, depths, colour tables, reading back, refusal of
// damaged files, and a check by an outside reader (ImageMagick identify).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/draw/bitmap.h"
#include "platform/draw/cairodc.h"
#include "platform/format.h"
#include "platform/paths.h"

namespace vorplex {
namespace {

// Encodes small pictures to BMP bytes, checks header fields and pixel bytes at their fixed
// offsets, and decodes the bytes again to compare pictures. Damaged input is made by altering a
// copy of a good file, so one change at a time is tested. The last test writes real files and lets
// another program judge them. The two number readers here do no bounds check, so a test must know
// the file is long enough before calling them.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  // The top byte is widened to unsigned first, since as an int a value from 0x80 up would be
  // shifted into the sign bit.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint32_t U16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }

// A picture drawn with colours that every depth holds exactly.
CBitmap Picture(int w, int h) {
  CBitmap bmp;
  bmp.Create(w, h, RGB(255, 255, 255));
  CCairoDC dc(&bmp);
  CBrush black(RGB(0, 0, 0));
  dc.SelectObject(&black);
  dc.SelectStockObject(NULL_PEN);
  // With no pen the ellipse is a plain black filling; the white line drawn afterwards cuts through
  // it from corner to corner. Black and white are in the table of each depth tested.
  dc.Ellipse(2, 2, w - 3, h - 2);
  CPen pen(PS_SOLID, 3, RGB(255, 255, 255));
  dc.SelectObject(&pen);
  dc.MoveTo(0, 0);
  dc.LineTo(w, h);
  return bmp;
}

// Returns what the command prints on standard output and drops its exit status, so callers judge
// by the text. An empty result also stands for a command that could not be started.
std::string RunCommand(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[256];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  return out;
}

TEST(Bmp, HeadersForEachDepth) {
  // A width of 13 leaves padding at the end of the row at each of the four depths, so a wrong row
  // length shows up.
  CBitmap bmp = Picture(13, 7);
  struct Case {
    int bpp;
    // The two headers take 54 bytes and each table colour 4 more: 54 + 2 * 4 = 62, 54 + 16 * 4 =
    // 118 and 54 + 256 * 4 = 1078. 24 bits have no table.
    uint32_t offBits;
    // Rows are rounded up to whole groups of 32 bits: 13 pixels at 4 bits are 52 bits, so two
    // groups or 8 bytes.
    uint32_t rowBytes;
  } cases[] = {{1, 62, 4}, {4, 118, 8}, {8, 1078, 16}, {24, 54, 40}};
  for (const Case& c : cases) {
    std::vector<uint8_t> b = EncodeBmp(bmp, c.bpp);
    // Stops the test on a wrong size, because the offsets below are read without a check.
    ASSERT_EQ(b.size(), c.offBits + c.rowBytes * 7) << c.bpp;
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(U32(b, 2), b.size());
    EXPECT_EQ(U32(b, 6), 0u);  // both reserved words
    EXPECT_EQ(U32(b, 10), c.offBits);
    EXPECT_EQ(U32(b, 14), 40u);
    EXPECT_EQ(U32(b, 18), 13u);
    // A positive height means that the rows run from the bottom up.
    EXPECT_EQ(U32(b, 22), 7u);
    EXPECT_EQ(U16(b, 26), 1u);
    EXPECT_EQ(U16(b, 28), static_cast<uint32_t>(c.bpp));
    EXPECT_EQ(U32(b, 30), 0u);
    EXPECT_EQ(U32(b, 34), c.rowBytes * 7);
  }
  // An unsupported depth and a bitmap that was never created both give an empty result.
  EXPECT_TRUE(EncodeBmp(bmp, 16).empty());
  EXPECT_TRUE(EncodeBmp(CBitmap(), 24).empty());
}

TEST(Bmp, RowsAreStoredBottomUpInBgrOrder) {
  CBitmap bmp;
  ASSERT_TRUE(bmp.Create(2, 2, RGB(0, 0, 0)));
  bmp.SetPixel(0, 1, RGB(0x11, 0x22, 0x33));  // bottom-left: first in the file
  std::vector<uint8_t> b = EncodeBmp(bmp, 24);
  // Two pixels take 6 bytes, padded to 8 for each row.
  ASSERT_EQ(b.size(), 54u + 8u * 2);
  EXPECT_EQ(b[54], 0x33);
  EXPECT_EQ(b[55], 0x22);
  EXPECT_EQ(b[56], 0x11);
  EXPECT_EQ(b[62], 0x00);  // second row (the top one) starts after 8 bytes
}

TEST(Bmp, ReadsBackWhatItWrites) {
  // 24 bits keep every colour; the table depths keep the colours of their
  // tables exactly.
  CBitmap colours;
  ASSERT_TRUE(colours.Create(37, 11));
  // x * 7 reaches 252 and y * 23 reaches 230, so both fit a byte; x * y reaches 360 and has to be
  // masked.
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 37; ++x) colours.SetPixel(x, y, RGB(x * 7, y * 23, (x * y) & 0xFF));
  CBitmap cube;
  ASSERT_TRUE(cube.Create(36, 6));
  // Steps of 51 give six levels from 0 to 255, so the 36 by 6 pixels hold each of the 216
  // combinations once.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 36; ++x) cube.SetPixel(x, y, RGB(x / 6 * 51, x % 6 * 51, y * 51));
  CBitmap standard;
  ASSERT_TRUE(standard.Create(5, 3));
  const COLORREF sixteen[] = {RGB(0, 0, 0),     RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
                              RGB(0, 0, 128),   RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
                              RGB(128, 128, 128), RGB(255, 0, 0), RGB(0, 255, 0),   RGB(255, 255, 0),
                              RGB(0, 0, 255),   RGB(255, 0, 255), RGB(0, 255, 255)};
  // Entry i goes to column i % 5 and row i / 5, so entry 7 lands at (2, 1); the 15 colours fill
  // the 5 by 3 picture.
  for (int i = 0; i < 15; ++i) standard.SetPixel(i % 5, i / 5, sixteen[i]);
  CBitmap mono = Picture(29, 9);
  struct Case {
    const CBitmap* bmp;
    int bpp;
  } cases[] = {{&colours, 24}, {&cube, 8}, {&standard, 4}, {&mono, 1}, {&mono, 8}, {&mono, 24}};
  for (const Case& c : cases) {
    CBitmap back;
    int bpp = 0;
    std::string err;
    ASSERT_TRUE(DecodeBmp(EncodeBmp(*c.bmp, c.bpp), &back, &bpp, &err)) << err;
    EXPECT_EQ(bpp, c.bpp);
    EXPECT_TRUE(back == *c.bmp) << c.bpp;
  }
}

TEST(Bmp, NearestTableColourBelowTwentyFourBits) {
  CBitmap bmp;
  ASSERT_TRUE(bmp.Create(4, 1));
  bmp.SetPixel(3, 0, RGB(200, 210, 190));  // light
  bmp.SetPixel(0, 0, RGB(250, 3, 7));    // almost red
  bmp.SetPixel(1, 0, RGB(100, 100, 100));
  bmp.SetPixel(2, 0, RGB(20, 30, 10));   // dark
  struct Case {
    int bpp;
    // At 8 bits the table has greys between the steps of 51: (200, 210, 190) is nearer to 199 (1 +
    // 121 + 81 = 203 in squares) than to 204 (16 + 36 + 196 = 248).
    COLORREF expect[4];
  } cases[] = {
      {1, {RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255)}},
      {4, {RGB(255, 0, 0), RGB(128, 128, 128), RGB(0, 0, 0), RGB(192, 192, 192)}},
      {8, {RGB(255, 0, 0), RGB(99, 99, 99), RGB(18, 18, 18), RGB(199, 199, 199)}},
  };
  for (const Case& c : cases) {
    CBitmap back;
    ASSERT_TRUE(DecodeBmp(EncodeBmp(bmp, c.bpp), &back, nullptr, nullptr));
    for (int x = 0; x < 4; ++x) EXPECT_EQ(back.GetPixel(x, 0), c.expect[x]) << c.bpp << " " << x;
  }
}

TEST(Bmp, DamagedFilesAreRefused) {
  const std::vector<uint8_t> good = EncodeBmp(Picture(10, 10), 8);
  struct Case {
    const char* what;
    // Works on the raw header bytes: 10 is the pixel offset, 14 the header size, 18 the width, 22
    // the height, 26 the planes, 28 the depth, 30 the compression and 46 the number of table
    // colours. Setting byte 47 to 2 therefore asks for 512 colours, more than 8 bits can index.
    std::function<void(std::vector<uint8_t>&)> damage;
  } cases[] = {
      {"cut short", [](std::vector<uint8_t>& b) { b.resize(b.size() - 1); }},
      {"headers cut", [](std::vector<uint8_t>& b) { b.resize(40); }},
      {"no BM", [](std::vector<uint8_t>& b) { b[0] = 'X'; }},
      {"compressed", [](std::vector<uint8_t>& b) { b[30] = 1; }},
      {"16 bits", [](std::vector<uint8_t>& b) { b[28] = 16; }},
      {"two planes", [](std::vector<uint8_t>& b) { b[26] = 2; }},
      {"huge width", [](std::vector<uint8_t>& b) { b[21] = 0x7F; }},
      {"zero height", [](std::vector<uint8_t>& b) { b[22] = b[23] = b[24] = b[25] = 0; }},
      {"table too long", [](std::vector<uint8_t>& b) { b[47] = 2; }},
      {"pixels before the table ends", [](std::vector<uint8_t>& b) { b[10] = 60; b[11] = 0; }},
      {"index beyond a short table", [](std::vector<uint8_t>& b) { b[46] = 1; b[47] = 0; }},
      {"header size past the end", [](std::vector<uint8_t>& b) { b[16] = 0x10; }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> b = good;
    c.damage(b);
    CBitmap out;
    std::string err;
    EXPECT_FALSE(DecodeBmp(b, &out, nullptr, &err)) << c.what;
    EXPECT_FALSE(err.empty()) << c.what;
    // A refused file must leave the output bitmap uncreated, not half filled.
    EXPECT_FALSE(out.IsCreated()) << c.what;
  }
  // The undamaged file has to be read, or the refusals above would prove nothing.
  CBitmap ok;
  EXPECT_TRUE(DecodeBmp(good, &ok, nullptr, nullptr));
}

TEST(Bmp, EveryCutOrChangedByteIsHandled) {
  for (int bpp : {1, 4, 8, 24}) {
    const std::vector<uint8_t> good = EncodeBmp(Picture(9, 5), bpp);
    // Every shorter file is refused.
    for (size_t n = 0; n < good.size(); ++n) {
      // Starts with an empty file and ends one byte short, so even missing padding in the last row
      // counts as damage.
      std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
      CBitmap out;
      EXPECT_FALSE(DecodeBmp(cut, &out, nullptr, nullptr)) << bpp << " cut to " << n;
    }
    // Every header byte changed: either refused, or read with the size the
    // header then gives.
    for (size_t i = 0; i < 54; ++i)
      for (uint8_t v : {uint8_t{0}, uint8_t{0x7F}, uint8_t{0xFF}}) {
        std::vector<uint8_t> b = good;
        b[i] = v;
        CBitmap out;
        // Refusal is a valid outcome, as is reading on when the changed byte does not matter, such
        // as a reserved one.
        if (!DecodeBmp(b, &out, nullptr, nullptr)) continue;
        int32_t h = static_cast<int32_t>(U32(b, 22));
        EXPECT_EQ(out.Width(), static_cast<int>(U32(b, 18))) << bpp << " byte " << i;
        EXPECT_EQ(out.Height(), h < 0 ? -h : h) << bpp << " byte " << i;
      }
  }
}

TEST(Bmp, TopDownRowsAreRead) {
  CBitmap bmp;
  ASSERT_TRUE(bmp.Create(3, 2, RGB(0, 0, 0)));
  // The marked pixel is in the top row alone, so a picture read upside down would differ.
  bmp.SetPixel(2, 0, RGB(9, 8, 7));
  std::vector<uint8_t> b = EncodeBmp(bmp, 24);
  // Flip the row order and make the height negative.
  std::vector<uint8_t> flipped(b.begin(), b.begin() + 54);
  // A row of three pixels is 9 bytes padded to 12. The top row is stored second, from byte 66, and
  // is now copied in first.
  flipped.insert(flipped.end(), b.begin() + 54 + 12, b.end());
  flipped.insert(flipped.end(), b.begin() + 54, b.begin() + 54 + 12);
  uint32_t h = static_cast<uint32_t>(-2);
  // Writes -2 low byte first, as FE FF FF FF at bytes 22 to 25.
  for (int i = 0; i < 4; ++i) flipped[22 + i] = (h >> (8 * i)) & 0xFF;
  CBitmap back;
  ASSERT_TRUE(DecodeBmp(flipped, &back, nullptr, nullptr));
  EXPECT_TRUE(back == bmp);
}

TEST(Bmp, OutsideReaderAgreesOnSizeAndDepth) {
  // The shell prints the program's path if it finds it, so empty text means it is not installed
  // and the test fails at once.
  ASSERT_FALSE(RunCommand("command -v identify").empty()) << "ImageMagick identify is needed";
  CBitmap bmp = Picture(123, 45);
  struct Case {
    int bpp;
    const char* depth;  // bits per channel as identify reports them
    const char* cls;
  } cases[] = {{1, "1", "PseudoClass"}, {4, "4", "PseudoClass"}, {8, "8", "PseudoClass"}, {24, "8", "DirectClass"}};
  for (const Case& c : cases) {
    std::string path = PathJoin(::testing::TempDir(), StrFormat("draw_bmp_%d.bmp", c.bpp));
    ASSERT_TRUE(WriteBmpFile(path, bmp, c.bpp));
    std::string out = RunCommand("identify -format '%m %w %h %z %r' '" + path + "' 2>&1");
    // The nested searches find the fourth space, so the text before it is format, width, height
    // and depth, for example "BMP3 123 45 8".
    EXPECT_EQ(out.substr(0, out.find(' ', out.find(' ', out.find(' ', out.find(' ') + 1) + 1) + 1)),
              std::string("BMP3 123 45 ") + c.depth)
        << out;
    EXPECT_NE(out.find(c.cls), std::string::npos) << out;
    std::remove(path.c_str());
  }
}

}  // namespace
}  // namespace vorplex
