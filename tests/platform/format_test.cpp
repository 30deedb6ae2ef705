// Formatting and parsing with a decimal point under a comma locale, long
// output and integer parsing.
#include "platform/format.h"

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

namespace vorplex {
namespace {

// Switches the process to a locale with a decimal comma for one test.
class CommaLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"};
    for (const char* n : names) {
      if (std::setlocale(LC_ALL, n)) {
        active_ = true;
        break;
      }
    }
    ASSERT_TRUE(active_) << "no decimal-comma locale installed (package locales-all)";
    char probe[32];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5") << "the locale does not use a decimal comma";
  }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
  bool active_ = false;
};

TEST_F(CommaLocale, FormattingUsesDecimalPoint) {
  EXPECT_EQ(StrFormat("%.4lf", 3.14159), "3.1416");
  EXPECT_EQ(StrFormat("X%dY%d*", 123, -456), "X123Y-456*");
  EXPECT_EQ(StrFormat("%g|%e|%10.3f", 0.5, 1234.5, -2.0), "0.5|1.234500e+03|    -2.000");
  // Thousands grouping must not appear either.
  EXPECT_EQ(StrFormat("%'d", 1234567), "1234567");
}

TEST_F(CommaLocale, ParsingUsesDecimalPoint) {
  double a = 0, b = 0;
  ASSERT_EQ(StrScan("1.25 -3.5", "%lf %lf", &a, &b), 2);
  EXPECT_DOUBLE_EQ(a, 1.25);
  EXPECT_DOUBLE_EQ(b, -3.5);
  const char* end = nullptr;
  EXPECT_DOUBLE_EQ(StrToDouble("2.75mm", &end), 2.75);
  EXPECT_STREQ(end, "mm");
  EXPECT_DOUBLE_EQ(AsciiToDouble("40.0"), 40.0);
  // "1,5" is one and the rest, never one and a half.
  EXPECT_DOUBLE_EQ(AsciiToDouble("1,5"), 1.0);
}

TEST(Format, LongOutputIsComplete) {
  std::string big(1000, 'x');
  std::string out = StrFormat("[%s]", big.c_str());
  EXPECT_EQ(out.size(), 1002u);
  EXPECT_EQ(out.front(), '[');
  EXPECT_EQ(out.back(), ']');
}

TEST(Format, IntegerParsing) {
  EXPECT_EQ(AsciiToInt("  -42abc"), -42);
  EXPECT_EQ(AsciiToInt("abc"), 0);
  const char* end = nullptr;
  EXPECT_EQ(StrToLong("ff*", &end, 16), 255);
  EXPECT_STREQ(end, "*");
}

TEST(Format, SaturatingInt) {
  const std::pair<double, int> cases[] = {
      {0.0, 0},           {2.9, 2},           {-2.9, -2},          {2147483646.5, 2147483646},
      {2147483647.0, INT_MAX}, {1e300, INT_MAX}, {-2147483648.0, INT_MIN}, {-1e300, INT_MIN},
      {HUGE_VAL, INT_MAX}, {-HUGE_VAL, INT_MIN}, {std::nan(""), 0},
  };
  for (auto [v, want] : cases) EXPECT_EQ(SaturatingInt(v), want) << v;
}

}  // namespace
}  // namespace vorplex
