// The coordinate conversion shared by the Gerber and NC readers: digit
// strings to file units under each zero rule, and the clamp to the object
// space.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "gerber/reader/numformat.h"

namespace {

using vorplex::ClampToObjectSpace;
using vorplex::CoordinateFromDigits;
using vorplex::NumberFormat;

constexpr int kLeading = 0, kTrailing = 1, kNone = 2;
constexpr double kInf = std::numeric_limits<double>::infinity();

struct DigitsCase {
  std::string digits;
  int lead, trail, zero;
  double expected;  // file units
};

void PrintTo(const DigitsCase& c, std::ostream* os) {
  *os << '"' << c.digits.substr(0, 20) << "\" " << c.lead << '.' << c.trail << " zero " << c.zero;
}

const std::string kNines(400, '9');  // more than a double holds

const DigitsCase kDigits[] = {
    // Leading zeros left out: the digits are the value.
    {"12345", 3, 4, kLeading, 12345},
    {"000120", 3, 4, kLeading, 120},
    {"-12345", 3, 4, kLeading, -12345},
    {"+7", 3, 4, kLeading, 7},
    {"0", 3, 4, kLeading, 0},
    // No zeros left out: the same.
    {"0012345", 3, 4, kNone, 12345},
    {"12", 3, 4, kNone, 12},
    // Trailing zeros left out: the digits are the first of 3 + 4.
    {"1", 3, 4, kTrailing, 1000000},
    {"12", 3, 4, kTrailing, 1200000},
    {"1234567", 3, 4, kTrailing, 1234567},
    {"0012", 2, 5, kTrailing, 12000},
    {"00", 3, 4, kTrailing, 0},
    // The sign is no digit.
    {"-12", 3, 4, kTrailing, -1200000},
    {"+12", 3, 4, kTrailing, 1200000},
    {"-0012", 2, 4, kTrailing, -1200},
    // More digits than the format has move the value down.
    {"123456789", 3, 4, kTrailing, 1234567.89},
    {"123456789", 3, 4, kLeading, 123456789},
    // Characters after the number still take digit places.
    {"12-3", 3, 4, kTrailing, 12000},
    {"12-3", 3, 4, kLeading, 12},
    // A decimal point gives the value in the unit, whatever the zero rule.
    {"1.5", 3, 4, kLeading, 15000},
    {"1.5", 3, 4, kTrailing, 15000},
    {"-0.25", 2, 3, kTrailing, -250},
    {".5", 3, 2, kNone, 50},
    {"12.", 3, 4, kLeading, 120000},
    // No digits.
    {"", 3, 4, kLeading, 0},
    {"", 3, 4, kTrailing, 0},
    {"-", 3, 4, kTrailing, 0},
    // Fifteen digits and more: the same value whichever way it is read.
    {"999999999999999", 3, 4, kLeading, 999999999999999.0},
    {"-123456789012345", 3, 4, kLeading, -123456789012345.0},
    {"1234567890123456", 3, 4, kLeading, 1234567890123456.0},
    {"12345678901234567", 3, 4, kLeading, 12345678901234568.0},
    {"123456789012345", 3, 4, kTrailing, 1234567.89012345},
    // Beyond what a double holds.
    {kNines, 3, 4, kLeading, kInf},
    {kNines, 3, 4, kTrailing, kInf},
    {"-" + kNines, 3, 4, kTrailing, -kInf},
};

class CoordinateDigits : public ::testing::TestWithParam<DigitsCase> {};

TEST_P(CoordinateDigits, FileUnits) {
  const DigitsCase& c = GetParam();
  NumberFormat f;
  f.m_nLead = c.lead;
  f.m_nTrail = c.trail;
  f.m_nZero = c.zero;
  EXPECT_DOUBLE_EQ(CoordinateFromDigits(c.digits, f), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CoordinateDigits, ::testing::ValuesIn(kDigits));

// The digits are a range of a longer text: what follows it is not read.
TEST(CoordinateDigitsRange, ReadsOnlyTheRange) {
  NumberFormat f;
  f.m_nZero = kTrailing;
  const std::string block = "X12Y345D01";
  EXPECT_DOUBLE_EQ(CoordinateFromDigits(std::string_view(block).substr(1, 2), f), 1200000);
  EXPECT_DOUBLE_EQ(CoordinateFromDigits(std::string_view(block).substr(4, 3), f), 3450000);
}

struct ClampCase {
  double value;
  int decimals;
  double expected;
};

void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.value << " decimals " << c.decimals; }

// The object space holds +-1e9 thousandths of an inch: +-1e9 / 100 file
// units with one decimal, 1e9 / 10 with two, ... and 1e9 / 0.001 with six
// (and any other count).
const ClampCase kClamps[] = {
    {5e6, 1, 5e6},
    {2e7, 1, 1e7},
    {-2e7, 1, -1e7},
    {1e7, 1, 1e7},
    {-1e7, 1, -1e7},
    {2e8, 2, 1e8},
    {2e9, 3, 1e9},
    {12345, 4, 12345},
    {-3e10, 4, -1e10},
    {2e11, 5, 1e11},
    {2e12, 6, 1e12},
    {2e12, 0, 1e12},
    {2e12, 7, 1e12},
    {kInf, 4, 1e10},
    {-kInf, 4, -1e10},
    // NaN goes to the lower edge.
    {std::nan(""), 4, -1e10},
};

class ObjectSpaceClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ObjectSpaceClamp, KeepsWithinTheLimit) {
  const ClampCase& c = GetParam();
  EXPECT_DOUBLE_EQ(ClampToObjectSpace(c.value, c.decimals), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ObjectSpaceClamp, ::testing::ValuesIn(kClamps));

}  // namespace
