// The shape-font reader and Lunsfont.so: every shape code on fonts the
// test compiles, the "%%" sequences, damaged and refused fonts, our own
// romans.shx and txt.shx, and the entry points as the program calls them.
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shxfont.h"

namespace shxfonttest {
namespace {

using namespace lunsfont;

// A compile fault is reported with the compiler's message but does not stop the test: the caller
// still gets the string back and its own checks run on it.
std::string Compile(const std::string& source) {
  std::string font, error;
  EXPECT_TRUE(CompileShapeSource(source, &font, &error)) << error;
  return font;
}

// A font of above 10 whose shape 65 ('A') holds the given bytes and
// whose shape 66 moves up 2.
std::string FontWithA(const std::string& bytes, const std::string& more = "") {
  // The 0 in "*65,0,a" leaves the byte count open, so a case may hold any number of bytes; a count
  // that is given has to match. The bytes bring their own closing 0, and more must be whole shape
  // definitions because it follows the end of shape 66.
  return Compile("*0,4,Test\n10,2,0,0\n*65,0,a\n" + bytes + "\n*66,0,b\n024,0\n" + more);
}

// The strokes of "A" in font units (height = above).
std::vector<ShxStroke> StrokesOf(const std::string& font, const std::string& text = "A", int* rc = nullptr) {
  ShxFont f;
  EXPECT_EQ(f.Load(font), kShxOk);
  std::vector<ShxStroke> strokes;
  const int r = f.Vectorize(text, 10.0, &strokes);
  // A caller that passes rc judges the result itself; without rc the text has to vectorise.
  if (rc) {
    *rc = r;
  } else {
    EXPECT_EQ(r, kShxOk);
  }
  return strokes;
}

// Rounding to three decimals lets arc points be compared as text. No strokes give an empty string,
// and front() is reached only when there is one.
std::string Describe(const std::vector<ShxStroke>& strokes) {
  std::ostringstream o;
  for (const ShxStroke& s : strokes) {
    o << (&s == &strokes.front() ? "[" : " [");
    for (const ShxPoint& p : s) o << " " << std::round(p.x * 1000) / 1000 << "," << std::round(p.y * 1000) / 1000;
    o << " ]";
  }
  return o.str();
}

// A file that cannot be read gives an empty string, not an error; in the OwnFont tests it is the
// following Load that then fails.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The bytes are shape A's source as FontWithA takes it, and the strokes are the exact text of
// Describe, spaces included.
struct CodeCase {
  const char* what;
  const char* bytes;
  const char* strokes;
};

class ShapeCode : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ShapeCode, DrawsItsStrokes) {
  EXPECT_EQ(Describe(StrokesOf(FontWithA(GetParam().bytes))), GetParam().strokes) << GetParam().what;
}

// Centre (-1, 0), radius 1, from angle 0 to 180 degrees in sixteenths of a turn.
constexpr const char* kHalfCircle =
    "[ 0,0 -0.076,0.383 -0.293,0.707 -0.617,0.924 -1,1 -1.383,0.924 -1.707,0.707 -1.924,0.383 -2,0 ]";

// A number with a leading 0 is hexadecimal, any other decimal. In a vector byte the high digit is
// the length and the low digit the direction: 014 goes to (0,1), 032 adds (3,3) for (3,4), and 021
// adds (2,1) for (5,5). Factors build on each other: 4,2 doubles, then 3,4 leaves 2/4, so the
// second unit is 0.5 long. In 0A1 the top bit means clockwise and the remaining 21 means start
// octant 2, one octant. The half-octant arc offsets are 128 of 256, so that arc runs from 22.5 to
// 67.5 degrees.
INSTANTIATE_TEST_SUITE_P(
    AllCodes, ShapeCode,
    ::testing::Values(
        CodeCase{"vector bytes: north 1, diagonal 3, east-north-east 2", "014,032,021,0", "[ 0,0 0,1 3,4 5,5 ]"},
        CodeCase{"vector bytes west, south and the odd directions", "018,01C,017,01F,0", "[ 0,0 -1,0 -1,-1 -2,-0.5 -1,-1 ]"},
        CodeCase{"0 ends the shape before its last byte", "010,0,014,0", "[ 0,0 1,0 ]"},
        CodeCase{"1 pen down and 2 pen up", "2,014,1,010,0", "[ 0,1 1,1 ]"},
        CodeCase{"3 divides and 4 multiplies the lengths", "4,2,010,3,4,010,0", "[ 0,0 2,0 2.5,0 ]"},
        CodeCase{"5 push and 6 pop: the pop moves without drawing", "5,010,6,014,0", "[ 0,0 1,0 ] [ 0,0 0,1 ]"},
        CodeCase{"7 draws a subshape from the current position", "010,7,66,010,0", "[ 0,0 1,0 1,2 2,2 ]"},
        CodeCase{"8 one displacement of signed bytes", "8,(3,-2),0", "[ 0,0 3,-2 ]"},
        CodeCase{"9 displacements until (0,0)", "9,(1,1),(2,0),(0,0),010,0", "[ 0,0 1,1 3,1 4,1 ]"},
        CodeCase{"10 octant arc: radius 1, four octants counter-clockwise from octant 0", "10,(1,004),0", kHalfCircle},
        CodeCase{"10 octant arc clockwise from octant 2", "10,(1,0A1),0", "[ 0,0 0.383,-0.076 0.707,-0.293 ]"},
        CodeCase{"11 fractional arc with zero offsets is the octant arc", "11,(0,0,0,1,004),0", kHalfCircle},
        CodeCase{"11 fractional arc from half an octant to half an octant", "11,(128,128,0,2,002),0",
                 "[ 0,0 -0.434,0.649 -1.082,1.082 ]"},
        CodeCase{"12 bulge 127 is a half circle counter-clockwise", "12,(2,0,127),0",
                 "[ 0,0 0.076,-0.383 0.293,-0.707 0.617,-0.924 1,-1 1.383,-0.924 1.707,-0.707 1.924,-0.383 2,0 ]"},
        CodeCase{"12 bulge 0 is a straight line", "12,(2,1,0),0", "[ 0,0 2,1 ]"},
        CodeCase{"13 bulge arcs until (0,0)", "13,(0,2,0),(2,0,0),(0,0),0", "[ 0,0 0,2 2,2 ]"},
        CodeCase{"14 the vertical-only command is skipped", "14,8,(5,5),010,0", "[ 0,0 1,0 ]"},
        CodeCase{"15 is passed over", "15,010,0", "[ 0,0 1,0 ]"}));

TEST(ShxFont, SubshapeSeesTheCallersScale) {
  // Shape 66 moves up 2; the caller has doubled the lengths.
  EXPECT_EQ(Describe(StrokesOf(FontWithA("4,2,7,66,0"))), "[ 0,0 0,4 ]");
}

// The scale is the height divided by the above value: 250000 / 10 makes one font unit 25000.
TEST(ShxFont, HeightScalesTheAboveValue) {
  ShxFont f;
  ASSERT_EQ(f.Load(FontWithA("012,0")), kShxOk);  // 1 unit up and right (above 10)
  std::vector<ShxStroke> s;
  ASSERT_EQ(f.Vectorize("A", 250000.0, &s), kShxOk);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_DOUBLE_EQ(s[0][1].x, 25000.0);
  EXPECT_DOUBLE_EQ(s[0][1].y, 25000.0);
}

TEST(ShxFont, PercentSequencesDrawTheirShapes) {
  // In the stroke form the number after ">" is the advance, so in "%d" the percent sign moves on 2
  // and the d runs from 2 to 5. Shape 100 is there so that a "%%d" read as a plain d would draw a
  // different line from the degree shape.
  const std::string font = Compile(
      "*0,4,T\n10,2,0,0\n*37,percent=0,0 0,1>2\n*127,degree=0,0 1,0>2\n*128,pm=0,0 0,2>2\n*129,dia=0,0 1,1>2\n"
      "*100,d=0,0 3,0>4\n");
  EXPECT_EQ(Describe(StrokesOf(font, "%%d")), "[ 0,0 1,0 ]");
  EXPECT_EQ(Describe(StrokesOf(font, "%%P")), "[ 0,0 0,2 ]");
  EXPECT_EQ(Describe(StrokesOf(font, "%%c")), "[ 0,0 1,1 ]");
  EXPECT_EQ(Describe(StrokesOf(font, "%%%")), "[ 0,0 0,1 ]");
  // Any other sequence draws nothing; a character without a shape too.
  EXPECT_EQ(Describe(StrokesOf(font, "%%u")), "");
  EXPECT_EQ(Describe(StrokesOf(font, "Z")), "");
  // A lone "%" or "%%" at the end is a percent sign.
  EXPECT_EQ(Describe(StrokesOf(font, "%d")), "[ 0,0 0,1 ] [ 2,0 5,0 ]");
}

TEST(ShxFont, DamagedFontsGiveTheirErrorNumbers) {
  ShxFont f;
  std::vector<ShxStroke> s;
  // The vectorize number is compared only where open is kShxOk; in the other rows its 0 is a
  // filler.
  struct Case {
    std::string font;
    std::string text;
    int open;
    int vectorize;
  };
  std::string pastEnd = FontWithA("010,0");
  // The offset steps over the marker, six header bytes, the four-byte index entry of shape 0 and
  // the two-byte number of shape 65. The changed length then reaches past the end of the font.
  pastEnd[pastEnd.find('\x1a') + 1 + 6 + 4 + 2] = '\x7f';  // the length word of shape 65
  // Some rows come in pairs around a limit: four pushes with four pops pass, a fifth push
  // overflows. A shape that calls itself and two that call each other end in the same depth error.
  // In "8,0" the 0 is taken as the first operand, so the second is lacking.
  const std::vector<Case> cases = {
      {"not a font at all", "A", kShxNotShapeFont, 0},
      {Compile("@Test bigfont 1.0\n*0,4,T\n10,2,0,0\n"), "A", kShxBigFont, 0},
      {Compile("@Test unifont 1.0\n*0,4,T\n10,2,0,0\n"), "A", kShxUnicodeFont, 0},
      {Compile("@Test shapes 2.0\n*0,4,T\n10,2,0,0\n"), "A", kShxNotShapeFont, 0},
      {Compile("*1,0,x\n010,0\n"), "A", kShxNoFontInfo, 0},
      {Compile("*0,4,T\n0,2,0,0\n"), "A", kShxNoFontInfo, 0},
      {pastEnd, "A", kShxBadIndex, 0},
      {FontWithA("7,65,0"), "A", kShxOk, kShxSubshapeDepth},
      {FontWithA("7,67,0", "*67,0,c\n7,65,0\n"), "A", kShxOk, kShxSubshapeDepth},
      {FontWithA("5,5,5,5,5,0"), "A", kShxOk, kShxStackOverflow},
      {FontWithA("5,5,5,5,6,6,6,6,0"), "A", kShxOk, kShxOk},
      {FontWithA("6,0"), "A", kShxOk, kShxStackUnderflow},
      {FontWithA("8,0"), "A", kShxOk, kShxCutCommand},
      {FontWithA("11,1,2,0"), "A", kShxOk, kShxCutCommand},
      {FontWithA("3,0,0"), "A", kShxOk, kShxBadDefinition},
      {FontWithA("010,0"), "A", kShxOk, kShxOk},
  };
  // One ShxFont serves all rows, so a row also shows that a failed load or drawing before it
  // leaves nothing that changes its result.
  for (const Case& c : cases) {
    EXPECT_EQ(f.Load(c.font), c.open) << c.font.substr(0, 40);
    if (c.open == kShxOk) {
      EXPECT_EQ(f.Vectorize(c.text, 10.0, &s), c.vectorize) << c.font.substr(0, 40);
    }
  }
  ASSERT_EQ(f.Load(FontWithA("010,0")), kShxOk);
  EXPECT_EQ(f.Vectorize("A", 0.0, &s), kShxBadHeight);
  // NaN needs its own check because every ordered comparison with it is false, so a test for
  // "height <= 0" alone would let it through.
  EXPECT_EQ(f.Vectorize("A", std::nan(""), &s), kShxBadHeight);
  ShxFont none;
  EXPECT_EQ(none.Vectorize("A", 1.0, &s), kShxNoFont);
}

TEST(ShxFont, SubshapesThatMultiplyStopAtTheVectorLimit) {
  // Each level draws the next one 255 times over: far more than the limit.
  std::string src = "*0,4,T\n10,2,0,0\n";
  for (int level = 65; level < 70; ++level) {
    src += "*" + std::to_string(level) + ",0,l\n";
    // Shapes 65 to 68 each call the next one 250 times and shape 69 holds 250 vectors, which makes
    // 250^5, about 977,000 million. The chain is only four calls deep, so that the vector limit is
    // met and not the depth limit.
    for (int k = 0; k < 250; ++k) src += level == 69 ? "010," : "7," + std::to_string(level + 1) + ",";
    src += "0\n";
  }
  int rc = 0;
  const auto strokes = StrokesOf(Compile(src), "A", &rc);
  EXPECT_EQ(rc, kShxTooManyVectors);
  // After the failure the caller gets no partial drawing.
  EXPECT_TRUE(strokes.empty());
}

class OwnFont : public ::testing::TestWithParam<const char*> {};

// The closing loop tries each prefix from no bytes to one short of the whole, so even a single
// lost byte at the end has to be noticed.
TEST_P(OwnFont, HasAShapeForEveryPrintableCharacterAndTheThreeSigns) {
  const std::string bytes = ReadFile(std::string(VORPLEX_BIN_DIR) + "/SHXFONT/" + GetParam());
  ShxFont f;
  ASSERT_EQ(f.Load(bytes), kShxOk);
  for (int c = 32; c <= 129; ++c) {
    ASSERT_NE(f.Shape(c), nullptr) << c;
    std::vector<ShxStroke> s;
    // Codes 128 and 129 are negative where char is signed, so the reader must take text bytes as
    // unsigned to find their shapes.
    ASSERT_EQ(f.Vectorize(std::string(1, static_cast<char>(c)), 1000.0, &s), kShxOk) << c;
    if (c != ' ') {
      EXPECT_FALSE(s.empty()) << c;
    }
  }
  // Cut anywhere, the font does not open.
  for (size_t n = 0; n < bytes.size(); ++n) ASSERT_NE(f.Load(bytes.substr(0, n)), kShxOk) << n;
}

TEST_P(OwnFont, CapitalsReachTheHeight) {
  ShxFont f;
  ASSERT_EQ(f.Load(ReadFile(std::string(VORPLEX_BIN_DIR) + "/SHXFONT/" + GetParam())), kShxOk);
  std::vector<ShxStroke> s;
  ASSERT_EQ(f.Vectorize("H", 1000.0, &s), kShxOk);
  // The start values lie far outside the drawing, so an H without strokes fails both checks below.
  double top = -1e9, bottom = 1e9;
  for (const auto& st : s)
    for (const auto& p : st) {
      top = std::max(top, p.y);
      bottom = std::min(bottom, p.y);
    }
  EXPECT_DOUBLE_EQ(top, 1000.0);
  EXPECT_DOUBLE_EQ(bottom, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Fonts, OwnFont, ::testing::Values("romans.shx", "txt.shx"));

TEST(ShapeCompiler, ReportsTheLineOfAFault) {
  std::string font, error;
  EXPECT_FALSE(CompileShapeSource("*0,4,T\n10,2,0,0\n*65,3,a\n010,0\n", &font, &error));
  EXPECT_EQ(error, "line 3: shape 65 has 2 bytes, not 3");
  EXPECT_FALSE(CompileShapeSource("*0,4,T\n10,2,0,0\n*65,a=0,0 x,1>2\n", &font, &error));
  EXPECT_EQ(error, "line 3: bad point \"x,1\"");
  EXPECT_FALSE(CompileShapeSource("010,0\n", &font, &error));
  EXPECT_EQ(error, "line 1: bytes outside a shape");
  EXPECT_FALSE(CompileShapeSource("*0,4,T\n10,2,0,0\n*65,0,a\n256\n", &font, &error));
  EXPECT_EQ(error, "line 4: bad byte \"256\"");
}

// A displacement byte is signed and stops at 127, so 200 is split into 127 and 73. The pen then
// goes up and returns from (201,11) to the advance point (0,0) in two moves, -127,-11 and -74,0.
TEST(ShapeCompiler, StrokesUseVectorBytesWhereTheyFit) {
  // Up 9 is a vector byte; (1,2) is two units in direction 3; (200,0)
  // needs two displacements.
  std::string font, error;
  ASSERT_TRUE(CompileShapeSource("*0,4,T\n10,2,0,0\n*65,a=0,0 0,9 1,11 201,11>0\n", &font, &error)) << error;
  ShxFont f;
  ASSERT_EQ(f.Load(font), kShxOk);
  const std::string& a = *f.Shape(65);
  // The length 18 is given because the bytes contain zeros, at the first of which a plain literal
  // would end.
  EXPECT_EQ(a, std::string("\x02\x01\x94\x23\x08\x7f\x00\x08\x49\x00\x02\x08\x81\xf5\x08\xb6\x00\x00", 18));
}

// ---- The entry points of Lunsfont.so ----

struct Library {
  void* handle = nullptr;
  int (*open)(const char*) = nullptr;
  int (*vectorize)(const char*, double, int, int, int, int, int, int) = nullptr;
  int (*entity)(int*, double*, double*, double*, double*, double*, double*, double*, int*, int*, int*) = nullptr;
  int (*close)() = nullptr;
  explicit Library(const std::string& path) {
    // RTLD_NOW makes an unresolved symbol fail here and not at a later call. If loading fails, the
    // pointers stay null, which the test checks before it uses them.
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return;
    // dlsym gives an untyped address, so the compiler cannot notice when a signature declared
    // above differs from the library's.
    open = reinterpret_cast<decltype(open)>(dlsym(handle, "OpenSHXFont"));
    vectorize = reinterpret_cast<decltype(vectorize)>(dlsym(handle, "VectorizeSHXText"));
    entity = reinterpret_cast<decltype(entity)>(dlsym(handle, "GetSHXEntity"));
    close = reinterpret_cast<decltype(close)>(dlsym(handle, "CloseSHXFont"));
  }
  ~Library() {
    if (handle) dlclose(handle);
  }
};

TEST(LunsfontLibrary, HandsOutContiguousVectorsWithAPenUpAfterEachStroke) {
  Library lib(std::string(VORPLEX_BIN_DIR) + "/Lunsfont.so");
  ASSERT_TRUE(lib.handle && lib.open && lib.vectorize && lib.entity && lib.close);
  const std::string path = testing::TempDir() + "/two_strokes.shx";
  {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // library opens it.
    std::ofstream(path, std::ios::binary) << Compile("*0,4,T\n10,2,0,0\n*65,a=0,0 0,10|5,0 5,5 10,5>12\n");
  }
  EXPECT_EQ(lib.vectorize("A", 1.0, 0, 0, 0, 0, 0, 0), kShxNoFont);
  EXPECT_EQ(lib.close(), 0);
  EXPECT_EQ(lib.open((path + ".missing").c_str()), kShxCannotOpen);
  ASSERT_EQ(lib.open(path.c_str()), 1);
  // Height 1000 over above 10 scales by 100, and the advance of 12 becomes 1200. Each A gives five
  // entities: one vector and a pen-up, then two vectors and a pen-up.
  ASSERT_EQ(lib.vectorize("AA", 1000.0, 0, 0, 0, 0, 0, 0), 1);
  std::ostringstream o;
  int kind = -1, pen = -1, i1, i2;
  double x1, y1, x2, y2, d1, d2, d3;
  // The library keeps the reading position between calls and returns 0 when the vectors run out. A
  // pen-up is a zero-length entity at the stroke's end; "-0" is how the stream prints a negated
  // zero y.
  while (lib.entity(&kind, &x1, &y1, &x2, &y2, &d1, &d2, &d3, &pen, &i1, &i2)) {
    EXPECT_EQ(kind, 0);
    o << x1 << "," << y1 << ">" << x2 << "," << y2 << (pen > 0 ? " " : " up ");
  }
  // y grows downward; the second A starts 1,200 further on.
  EXPECT_EQ(o.str(),
            "0,-0>0,-1000 0,-1000>0,-1000 up 500,-0>500,-500 500,-500>1000,-500 1000,-500>1000,-500 up "
            "1200,-0>1200,-1000 1200,-1000>1200,-1000 up 1700,-0>1700,-500 1700,-500>2200,-500 "
            "2200,-500>2200,-500 up ");
  // Closing an open font returns 1, where the close before any open returned 0.
  EXPECT_EQ(lib.close(), 1);
  EXPECT_EQ(lib.entity(&kind, &x1, &y1, &x2, &y2, &d1, &d2, &d3, &pen, &i1, &i2), 0);
  EXPECT_EQ(lib.vectorize("A", 1000.0, 0, 0, 0, 0, 0, 0), kShxNoFont);  // nothing kept after the close
}

}  // namespace
}  // namespace shxfonttest
