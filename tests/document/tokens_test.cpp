// The token readers and the two name lookups.
#include <gtest/gtest.h>

#include "document/orvanedoc.h"

namespace vorplex {
namespace {

// Checks the readers that cut a token out of a text from a given start, and two name lookups. Each
// reader returns the token as text and leaves the position where it stopped in the global
// g_nTokenPos, so every case checks both.
struct TokenCase {
  const char* text;
  int start;
  std::string want;
  int stop;
};

TEST(Tokens, NextToken) {
  COrvaneDoc doc;
  const TokenCase cases[] = {
      {"X123Y456*", 0, "X123", 4}, {"X123Y456*", 5, "456", 8}, {"X123Y456*", 4, "", 4},
      {"X123Y456*", 8, "", 8},     {"abc", 0, "abc", 3},        {"", 0, "", 0},
  };
  for (const TokenCase& c : cases) {
    // Any of the three delimiters ends the token and is not consumed. Starting on one gives an
    // empty token and no progress, as at 4 in "X123Y456*", so a caller must step over it.
    EXPECT_EQ(doc.NextToken('Y', '*', '*', c.text, c.start), c.want) << c.text << "@" << c.start;
    EXPECT_EQ(g_nTokenPos, c.stop) << c.text << "@" << c.start;
  }
  std::string longText(500, 'a');
  EXPECT_EQ(doc.NextToken('*', '*', '*', longText.c_str(), 0).size(), 500u);  // no fixed limit
}

// A leading plus is dropped from the token but counted in the position; spaces and inner minus
// signs are kept.
TEST(Tokens, ReadSignedInteger) {
  COrvaneDoc doc;
  const TokenCase cases[] = {
      {"+0012X", 0, "0012", 5}, {"-34 5;", 0, "-34 5", 5}, {"1-2*", 0, "1-2", 3}, {"X12", 0, "", 0}, {"X12", 1, "12", 3},
  };
  for (const TokenCase& c : cases) {
    EXPECT_EQ(doc.ReadSignedInteger(c.text, c.start), c.want) << c.text;
    EXPECT_EQ(g_nTokenPos, c.stop) << c.text;
  }
}

// Unlike the integer reader, this one stops at a plus. It collects characters without checking the
// form, so "-.5.5 " passes.
TEST(Tokens, ReadNumber) {
  COrvaneDoc doc;
  const TokenCase cases[] = {
      {"1.25E3", 0, "1.25", 4}, {"+1.5", 0, "", 0}, {"-.5.5 X", 0, "-.5.5 ", 6}, {"Y-3*", 1, "-3", 3},
  };
  for (const TokenCase& c : cases) {
    EXPECT_EQ(doc.ReadNumber(c.text, c.start), c.want) << c.text;
    EXPECT_EQ(g_nTokenPos, c.stop) << c.text;
  }
}

// Both ignore case. FindNameIndex prefers entry 3 to entry 0 and also returns 0 when nothing
// matches, so its 0 is ambiguous; FindNameIndexOrNone returns -1 instead.
TEST(Lookups, OneBasedAndZeroBased) {
  COrvaneDoc doc;
  std::vector<std::string> both = {"Top", "a", "b", "TOP"};
  std::vector<std::string> onlyZero = {"top", "a"};
  std::vector<std::string> none;
  EXPECT_EQ(doc.FindNameIndex(&both, "top"), 3);
  EXPECT_EQ(doc.FindNameIndex(&onlyZero, "Top"), 0);
  EXPECT_EQ(doc.FindNameIndex(&none, "Top"), 0);
  EXPECT_EQ(doc.FindNameIndexOrNone(&both, "top"), 0);
  EXPECT_EQ(doc.FindNameIndexOrNone(&onlyZero, "TOP"), 0);
  EXPECT_EQ(doc.FindNameIndexOrNone(&none, "Top"), -1);
  EXPECT_EQ(doc.FindNameIndexOrNone(&both, "B"), 2);
  EXPECT_EQ(doc.FindNameIndexOrNone(&both, "c"), -1);
  EXPECT_EQ(doc.FindNameIndex(nullptr, "x"), 0);
}

}  // namespace
}  // namespace vorplex
