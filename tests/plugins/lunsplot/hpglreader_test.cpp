// The plot reader: a table of small plots per command with the entities
// each must give, the encoded numbers of PE, the skipped commands and
// escapes, and inputs that must neither hang nor overrun.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "hpglreader.h"

namespace lunsplottest {
namespace {

using lunsplot::PlotEntity;
using lunsplot::ReadPlot;

// One entity as text: kind, the fields that kind uses rounded to 0.01,
// the pen, and a label's text.
std::string Describe(const PlotEntity& e) {
  // Numbers are rounded to hundredths first and then printed with %g, so whole values carry no
  // decimals and rounding noise from sines and cosines can't break a text comparison. %g keeps six
  // significant digits, which is why the large encoded value 100000000 is expected as 1e+08.
  auto r = [](double v) {
    char buf[48];
    double q = std::round(v * 100.0) / 100.0;
    if (q == 0) q = 0;  // no "-0"
    std::snprintf(buf, sizeof buf, "%g", q);
    return std::string(buf);
  };
  // Only the fields printed here are compared by the table. A field left out of its branch, such
  // as the length of a label, can change without failing a table case and needs a test of its own.
  switch (e.kind) {
    case lunsplot::kLine:
      return "L " + r(e.x1) + "," + r(e.y1) + " " + r(e.x2) + "," + r(e.y2) + " p" + std::to_string(e.pen);
    case lunsplot::kArc:
      return "A " + r(e.x1) + "," + r(e.y1) + " r" + r(e.radius) + " " + r(e.angle1) + ">" + r(e.angle2) + " p" +
             std::to_string(e.pen);
    case lunsplot::kCircle:
      return "C " + r(e.x1) + "," + r(e.y1) + " r" + r(e.radius) + " p" + std::to_string(e.pen);
    // Any kind not named above ends here, so an entity of an unexpected kind shows up as a label
    // text and fails the comparison instead of being dropped.
    default:
      return "T " + r(e.x1) + "," + r(e.y1) + " h" + r(e.y2) + " a" + r(e.angle1) + " p" + std::to_string(e.pen) +
             " '" + e.text + "'";
  }
}

// The order of the result is the order in which the reader gave the entities, and the cases
// compare it as it stands. A reader that gives the same entities in another order fails.
std::vector<std::string> Read(const std::string& plot) {
  std::vector<std::string> out;
  for (const PlotEntity& e : ReadPlot(plot)) out.push_back(Describe(e));
  return out;
}

// One row of the table. The plot is a std::string rather than a literal because several rows join
// literals with the results of Pe and Pe7 or with long runs of one character.
struct Case {
  // This becomes the name of the test once the generator at the end has replaced its blanks and
  // signs, so two rows must still differ after that replacement.
  const char* name;
  std::string plot;
  // An empty list is a real expectation: the command must be read without giving an entity, as for
  // a circle of radius 0.
  std::vector<std::string> expected;
};

// The fixture holds no state. Each row is read by a separate ReadPlot call, so a row must set up
// whatever pen, scaling and character size it depends on.
class Commands : public ::testing::TestWithParam<Case> {};

// The plot itself is added to the failure message, because the generated test name alone doesn't
// show which commands were read.
TEST_P(Commands, GiveTheirEntities) { EXPECT_EQ(Read(GetParam().plot), GetParam().expected) << GetParam().plot; }

// Byte strings of encoded numbers: the digits of v (sign in bit 0) least
// significant first, in base 64 (digits from 63, the last one a
// terminator from 191) or in the seven-bit base 32 (terminators from 95).
std::string Encode(long long v, unsigned base, unsigned terminators) {
  // The sign goes to bit 0 and the magnitude is shifted up by one. So 50 becomes 100 and -50
  // becomes 101, and zero stays 0.
  unsigned long long u = v < 0 ? (static_cast<unsigned long long>(-v) << 1) | 1 : static_cast<unsigned long long>(v) << 1;
  std::string s;
  // The loop tests at its end so that zero still gives one byte, the terminator with digit 0. With
  // a test at the top, Pe(0) would be empty and the following number would be taken in its place.
  do {
    const unsigned d = u % base;
    u /= base;
    // u has already been divided here, so u == 0 marks the last digit, which must come from the
    // terminator range. Pe(-50) has u = 101: digit 37 with 1 left gives byte 100, then digit 1
    // with nothing left gives byte 192.
    s += static_cast<char>(u ? 63 + d : terminators + d);
  } while (u);
  return s;
}
std::string Pe(long long v) { return Encode(v, 64, 191); }
// Base 32 keeps each byte within seven bits: digits run from 63 to 94 and terminators from 95 to
// 126. Pe7(1000) has u = 2000 and gives digits 16, 30 and 1, sent as bytes 79, 93 and 96.
std::string Pe7(long long v) { return Encode(v, 32, 95); }

// Rows are independent, and a new one needs only a plot and its entities. Where a literal
// continues with a letter from A to F after \x03 or \x1b, it is split in two, since a hex escape
// would swallow that letter. Expected numbers can be worked out by hand: in "SC isotropic centred"
// the area is 2000 by 1000 for 10 by 10 user units, so the scale is the smaller of 200 and 100.
// The drawing is then 1000 wide, and half of the spare 1000 puts its left edge at 500.
const Case kCases[] = {
    {"absolute", "IN;SP1;PU100,200;PD300,200,300,400;PU;",
     {"L 100,200 300,200 p1", "L 300,200 300,400 p1"}},
    {"relative", "IN;SP2;PA100,100;PR;PD50,0,0,-25;",
     {"L 100,100 150,100 p2", "L 150,100 150,75 p2"}},
    {"pen down without points then PA", "IN;PU0,0;PD;PA10,0;PU20,0;PA30,0;",
     {"L 0,0 10,0 p1"}},
    {"zero-length draw", "IN;PU5,5;PD5,5;PR0,0;", {"L 5,5 5,5 p1", "L 5,5 5,5 p1"}},
    {"pen numbers", "SP0;PD1,0;SP1234;PD2,0;SP;PD3,0;",
     {"L 0,0 1,0 p0", "L 1,0 2,0 p1234", "L 2,0 3,0 p0"}},
    {"blanks and signs as separators", "PUPA0 0 PD10-10+20 -5,PU;", {"L 0,0 10,-10 p1", "L 10,-10 20,-5 p1"}},
    {"missing separator after a number", "PD100,0PU200,0PD300,0;", {"L 0,0 100,0 p1", "L 200,0 300,0 p1"}},
    {"odd point count drops the last", "PD10,0,20;", {"L 0,0 10,0 p1"}},
    {"lower case mnemonics", "in;sp3;pd10,0;", {"L 0,0 10,0 p3"}},
    // Arcs: counter-clockwise positive, clockwise sent reversed, whole turns as circles.
    {"AA counter-clockwise", "PU100,0;PD;AA0,0,90;", {"A 0,0 r100 0>90 p1"}},
    {"AA clockwise reversed", "PU100,0;PD;AA0,0,-90;", {"A 0,0 r100 270>360 p1"}},
    {"AA whole turn is a circle", "PU100,0;PD;AA0,0,360;", {"C 0,0 r100 p1"}},
    {"AA beyond a turn is a circle", "PU100,0;PD;AA0,0,-720;", {"C 0,0 r100 p1"}},
    {"AA moves the pen to its end", "PU100,0;PD;AA0,0,90;PD0,200;", {"A 0,0 r100 0>90 p1", "L 0,100 0,200 p1"}},
    {"AA pen up moves only", "PU100,0;AA0,0,180;PD-100,50;", {"L -100,0 -100,50 p1"}},
    {"AR relative centre", "PU100,100;PD;AR-100,0,180,5;", {"A 0,100 r100 0>180 p1"}},
    {"AR negative sweep", "PU0,0;PD;AR0,50,-90;", {"A 0,50 r50 180>270 p1"}},
    {"AT through three points", "PU100,0;PD;AT0,100,-100,0;", {"A 0,0 r100 0>180 p1"}},
    {"AT clockwise", "PU-100,0;PD;AT0,100,100,0;", {"A 0,0 r100 0>180 p1"}},
    {"AT collinear is a line", "PU0,0;PD;AT50,0,100,0;", {"L 0,0 100,0 p1"}},
    {"RT relative", "PU100,0;PD;RT-100,100,-200,0;", {"A 0,0 r100 0>180 p1"}},
    // Circles: about the pen, whatever its state; the pen stays.
    {"CI", "PU200,300;CI50;CI100,5;PD210,300;", {"C 200,300 r50 p1", "C 200,300 r100 p1", "L 200,300 210,300 p1"}},
    {"CI negative radius", "PU0,0;CI-25;", {"C 0,0 r25 p1"}},
    {"CI zero radius", "PU0,0;CI0;", {}},
    // Rectangles and wedges as outlines.
    {"EA", "PU10,10;EA30,20;",
     {"L 10,10 30,10 p1", "L 30,10 30,20 p1", "L 30,20 10,20 p1", "L 10,20 10,10 p1"}},
    {"RA as outline", "PU0,0;RA10,10;", {"L 0,0 10,0 p1", "L 10,0 10,10 p1", "L 10,10 0,10 p1", "L 0,10 0,0 p1"}},
    {"ER and RR relative", "PU10,10;ER-10,5;RR5,5;",
     {"L 10,10 0,10 p1", "L 0,10 0,15 p1", "L 0,15 10,15 p1", "L 10,15 10,10 p1", "L 10,10 15,10 p1",
      "L 15,10 15,15 p1", "L 15,15 10,15 p1", "L 10,15 10,10 p1"}},
    {"EW wedge", "PU0,0;EW100,0,90;", {"L 0,0 100,0 p1", "A 0,0 r100 0>90 p1", "L 0,100 0,0 p1"}},
    {"EW whole turn", "PU0,0;EW50,0,360;", {"L 0,0 50,0 p1", "C 0,0 r50 p1"}},
    // Scaling.
    {"SC anisotropic", "IN;SC0,100,0,100;PU0,0;PD100,100;", {"L 0,0 10000,7500 p1"}},
    {"SC with IP", "IN;IP1000,1000,2000,3000;SC0,10,0,10;PU0,0;PD10,10;PR-5,0;",
     {"L 1000,1000 2000,3000 p1", "L 2000,3000 1500,3000 p1"}},
    {"SC isotropic centred", "IN;IP0,0,2000,1000;SC0,10,0,10,1;PU0,0;PD10,10;", {"L 500,0 1500,1000 p1"}},
    {"SC isotropic left bottom", "IN;IP0,0,2000,1000;SC0,10,0,10,1,0,0;PU0,0;PD10,10;", {"L 0,0 1000,1000 p1"}},
    {"SC point factor", "IN;IP100,100,200,200;SC0,2,0,3,2;PU0,0;PD10,10;", {"L 100,100 120,130 p1"}},
    {"SC equal ranges ignored", "IN;SC0,0,0,100;PU0,0;PD10,10;", {"L 0,0 10,10 p1"}},
    {"SC off", "IN;SC0,100,0,100;SC;PU0,0;PD10,10;", {"L 0,0 10,10 p1"}},
    {"IP two values move P1 and P2", "IN;IP0,0,100,100;IP50,50;SC0,1,0,1;PU0,0;PD1,1;", {"L 50,50 150,150 p1"}},
    {"scaled circle radius", "IN;IP0,0,1000,1000;SC0,10,0,10;PU5,5;CI1;", {"C 500,500 r100 p1"}},
    {"scaled AA", "IN;IP0,0,1000,1000;SC0,10,0,10;PU10,5;PD;AA5,5,90;", {"A 500,500 r500 0>90 p1"}},
    {"DF ends scaling", "IN;SC0,100,0,100;DF;PU0,0;PD10,10;", {"L 0,0 10,10 p1"}},
    // Labels: kind 3, height in plotter units, rotation in degrees.
    {"LB default ETX", "IN;SP1;PU100,100;SI0.2,0.3;LBHELLO\x03PD200,100;",
     {"T 100,100 h120 a0 p1 'HELLO'", "L 700,100 200,100 p1"}},
    {"LB pen after label", "IN;PU0,0;SI0.2,0.3;LBAB\x03PD;PR0,0;", {"T 0,0 h120 a0 p1 'AB'", "L 240,0 240,0 p1"}},
    {"DT terminator", "IN;DT#;PU0,0;SI0.1,0.1;LBONE#LBTWO#DT;LBTHREE\x03",
     {"T 0,0 h40 a0 p1 'ONE'", "T 180,0 h40 a0 p1 'TWO'", "T 360,0 h40 a0 p1 'THREE'"}},
    {"DT with mode", "IN;DT*,1;PU0,0;SI0.1,0.1;LBX*", {"T 0,0 h40 a0 p1 'X'"}},
    {"LB without terminator ends the file", "IN;PU0,0;SI0.1,0.1;LBTAIL;PD10,10;", {"T 0,0 h40 a0 p1 'TAIL;PD10,10;'"}},
    {"LB lines", "IN;PU0,0;SI0.1,0.1;LBAB\r\nC\x03", {"T 0,0 h40 a0 p1 'AB'", "T 0,-80 h40 a0 p1 'C'"}},
    {"SR relative size", "IN;IP0,0,10000,8000;SR1,2;PU0,0;LBA\x03", {"T 0,0 h160 a0 p1 'A'"}},
    {"default size", "IN;PU0,0;LBA\x03", {"T 0,0 h112.5 a0 p1 'A'"}},
    {"DI direction", "IN;PU0,0;SI0.1,0.1;DI0,1;LBUP\x03" "DI-1,-1;LBX\x03",
     {"T 0,0 h40 a90 p1 'UP'", "T 0,120 h40 a225 p1 'X'"}},
    {"DR relative direction", "IN;IP0,0,100,200;PU0,0;SI0.1,0.1;DR1,1;LBX\x03", {"T 0,0 h40 a63.43 p1 'X'"}},
    {"LO centre and top", "IN;PU1000,1000;SI0.1,0.1;LO5;LBABC\x03PU1000,1000;LO9;LBAB\x03LO;",
     {"T 920,980 h40 a0 p1 'ABC'", "T 900,960 h40 a0 p1 'AB'"}},
    {"CP", "IN;PU0,0;SI0.1,0.1;CP2,1;LBA\x03" "CP;LBB\x03", {"T 120,80 h40 a0 p1 'A'", "T 0,0 h40 a0 p1 'B'"}},
    {"long label cut to 255", "IN;PU0,0;SI0.1,0.1;LB" + std::string(300, 'x') + "\x03",
     {"T 0,0 h40 a0 p1 '" + std::string(255, 'x') + "'"}},
    // Encoded polylines.
    {"PE relative", "IN;PU0,0;PE" + Pe(100) + Pe(0) + Pe(0) + Pe(-50) + ";",
     {"L 0,0 100,0 p1", "L 100,0 100,-50 p1"}},
    {"PE pen up, absolute, pen select", "IN;PE:" + Pe(4) + "<=" + Pe(10) + Pe(10) + Pe(5) + Pe(0) + ";",
     {"L 10,10 15,10 p4"}},
    {"PE fractional bits", "IN;PE>" + Pe(2) + Pe(6) + Pe(-2) + ";", {"L 0,0 1.5,-0.5 p1"}},
    {"PE seven-bit", "IN;PE7" + Pe7(1000) + Pe7(-3) + ";", {"L 0,0 1000,-3 p1"}},
    {"PE keeps the pen state of before", "IN;PU0,0;PE" + Pe(10) + Pe(0) + ";PR5,0;", {"L 0,0 10,0 p1"}},
    {"PE large values", "IN;PE=" + Pe(100000000) + Pe(-100000000) + ";", {"L 0,0 1e+08,-1e+08 p1"}},
    {"PE with scaling", "IN;IP0,0,1000,1000;SC0,10,0,10;PE=" + Pe(1) + Pe(1) + Pe(1) + Pe(0) + ";",
     {"L 0,0 100,100 p1", "L 100,100 200,100 p1"}},
    // Skipped commands and escapes.
    {"skipped mnemonics", "IN;LT2,5;PW0.35,1;PS1000,2000;FT3,1;BP\"TITLE; with PD\",1;PD10,0;PG;",
     {"L 0,0 10,0 p1"}},
    {"skipped WD and SM", "WDPD100,0\x03SM*;PD10,0;", {"L 0,0 10,0 p1"}},
    {"PCL and PJL", "\x1b%-12345X@PJL ENTER LANGUAGE=HPGL2\n\x1b" "E\x1b%0BIN;PD10,0;\x1b%0A\x1b*c100x200Y\x1b*b3WPD;PD20,0;",
     {"L 0,0 10,0 p1", "L 10,0 20,0 p1"}},
    {"device control", "\x1b.(\x1b.I81;;17:\x1b.N;19:IN;PD5,0;", {"L 0,0 5,0 p1"}},
    {"unknown single letters and junk", "X;%%$;PD1,0;Q", {"L 0,0 1,0 p1"}},
};

// GoogleTest accepts only letters, digits and underscores in a parameter's name, so everything
// else is replaced. "SC with IP" runs as SC_with_IP.
INSTANTIATE_TEST_SUITE_P(Plot, Commands, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string n;
  // The cast is needed because std::isalnum is undefined for negative values other than EOF, which
  // a plain char can hold.
  for (const char* p = info.param.name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return n;
});

// The text form used by the table leaves the label length out, so this test looks at the entity
// itself. Four cells of 60 make 240, less 20 gives 220, and a height of 0.2 cm at 400 units per
// centimetre gives 80.
TEST(Labels, LengthAlongTheBaselineInX2) {
  // SI 0.1 cm: 40 units wide, 60 per character cell, the last half width left out.
  const std::vector<PlotEntity> e = ReadPlot("IN;PU0,0;SI0.1,0.2;LBABCD\x03");
  // This has to be an ASSERT: the lines below index the first entity, which doesn't exist if the
  // label was lost.
  ASSERT_EQ(e.size(), 1u);
  EXPECT_DOUBLE_EQ(e[0].x2, 4 * 60.0 - 20.0);
  EXPECT_DOUBLE_EQ(e[0].y2, 80.0);
}

// Calls the decoder directly, so an error in the number format shows here apart from the handling
// of flags and pen moves around it.
TEST(PeNumbers, DecodeBothModes) {
  struct Row {
    std::string bytes;
    bool sevenBit;
    // The number of binary places: the decoded integer is divided by two to this power. 3 with one
    // place is 1.5, and 1 << 20 with twenty places is 1.
    int fraction;
    double value;
  } rows[] = {
      {Pe(0), false, 0, 0},        {Pe(1), false, 0, 1},           {Pe(-1), false, 0, -1},
      {Pe(63), false, 0, 63},      {Pe(-4000), false, 0, -4000},   {Pe(3), false, 1, 1.5},
      {Pe7(15), true, 0, 15},      {Pe7(-16), true, 0, -16},       {Pe7(123456), true, 0, 123456},
      {Pe(1 << 20), false, 20, 1}, {std::string("\x3f\x3f"), false, 0, 0},  // no terminator: ends with the data
  };
  for (const Row& r : rows) {
    size_t pos = 0;
    // No row expects -99, so a decoder that reports success without storing a value is caught.
    double v = -99;
    ASSERT_TRUE(lunsplot::DecodePeNumber(r.bytes, pos, r.sevenBit, r.fraction, &v)) << r.value;
    // An exact comparison is fine here, because each expected value has an exact binary form.
    EXPECT_EQ(v, r.value);
    // The position must end just behind the number's last byte. If it stopped short or ran on, the
    // next number of a polyline would start at the wrong byte.
    EXPECT_EQ(pos, r.bytes.size());
  }
  size_t pos = 0;
  double v = 0;
  // A byte that can't start a number must be refused with the position left on it, so that the
  // semicolon is still there to be read as the end of the command.
  EXPECT_FALSE(lunsplot::DecodePeNumber(";", pos, false, 0, &v));
  EXPECT_EQ(pos, 0u);
}

// Inputs built to run past ends, loop, or give unbounded values.
TEST(HostileInput, StaysBoundedAndFinite) {
  // Many of these inputs need not give an entity at all. For those the test is that ReadPlot
  // returns, while the loops below check whatever does come out.
  const std::vector<std::string> inputs = {
      "",
      "PE",
      "PE" + std::string(100000, '\x7e'),  // one endless number
      "PE>" + Pe(1000) + Pe(1) + Pe(1) + ";",
      "PE:" + Pe(-5) + Pe(1) + Pe(1),
      "LB",
      "DT",
      "\x1b",
      "\x1b*b99999999999W",
      "\x1b.",
      "PD" + std::string(5000, '9') + ",1;",
      "SC0,1e-300,0,1;PD1,1;",
      "IN;IP0,0,1,1;SC0,0.0000001,0,0.0000001;PD1000000000,1000000000;AA0,0,1e9;CI1e9;",
      "PU1,1;PD;AA1,1,90;AT1,1,1,1;",
      "SP99999999999999999;PD1,1;",
      "SI99999999,99999999;LBX\x03" "CP99999999,99999999;",
      "DI0,0;DR0,0;LO999;LBX\x03",
      "EW-5,99999,-99999;",
      "PU999999999,-999999999;EW2000,110,90;WG5000,300,60;AR3000,0,90;",
      "\"unterminated",
  };
  for (const std::string& in : inputs) {
    for (const PlotEntity& e : ReadPlot(in)) {
      // All seven numbers are checked whatever the kind of entity, so a stray value in a field
      // that the kind doesn't use fails as well.
      for (double v : {e.x1, e.y1, e.x2, e.y2, e.radius, e.angle1, e.angle2}) {
        // The finite check comes first so that an infinity or NaN is reported as such and not as a
        // value over the limit. The message shows 40 characters, since one input is over 100000
        // long.
        ASSERT_TRUE(std::isfinite(v)) << in.substr(0, 40);
        ASSERT_LE(std::fabs(v), lunsplot::kCoordinateLimit) << in.substr(0, 40);
      }
      ASSERT_LE(e.text.size(), lunsplot::kMaxLabelChars);
    }
  }
}

// Each EA must count as four entities, one for each side of its outline, for the sum below to pass
// the limit.
TEST(HostileInput, EntityLimitStopsTheRead) {
  // Four lines per EA: a little over the limit.
  std::string plot = "PU0,0;";
  // The division can lose up to three entities and the ten extra commands add forty, so the plot
  // asks for at least 37 more than the limit whatever its value is.
  const size_t commands = lunsplot::kMaxEntities / 4 + 10;
  plot.reserve(commands * 6);
  for (size_t i = 0; i < commands; ++i) plot += "EA1,1;";
  bool truncated = false;
  const std::vector<PlotEntity> e = ReadPlot(plot, &truncated);
  EXPECT_TRUE(truncated);
  // The count must match the limit exactly: the reader fills it up and then stops, even if that
  // falls between two sides of one rectangle.
  EXPECT_EQ(e.size(), lunsplot::kMaxEntities);
  // The flag is still true from the read before. This shows that ReadPlot also writes false, so a
  // caller may use one variable for several reads.
  ReadPlot("PD1,1;", &truncated);
  EXPECT_FALSE(truncated);
}

}  // namespace
}  // namespace lunsplottest
