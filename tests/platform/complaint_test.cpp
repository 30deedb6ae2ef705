// The bytes each form of import complaint line writes.
#include "platform/complaint.h"

#include <gtest/gtest.h>

#include <string>

namespace vorplex {
namespace {

// Complaints with their own text and tab run, appended to a log that
// already holds a line: the expected lines are written out by hand.
struct TextCase {
  const char* text;
  int tag;
  const char* tabs;  // nullptr: the usual tab run
  const char* line;
};

TEST(Complaint, TextTabsAndTag) {
  const TextCase cases[] = {
      {"Dcode(#12) (Created Zero or Negative value) - Using 0.001in", 1, nullptr,
       "Dcode(#12) (Created Zero or Negative value) - Using 0.001in\t\t\t@@1\n"},
      {"Invalid G54 Tool (Less than 10) - Substituting with D10", 37, "\t\t\t\t",
       "Invalid G54 Tool (Less than 10) - Substituting with D10\t\t\t\t@@37\n"},
      {"A Boundary Exceeds 16,000 Sides - Skipped", 41, "\t\t\t\t\t",
       "A Boundary Exceeds 16,000 Sides - Skipped\t\t\t\t\t@@41\n"},
      {"Too Complex - Skipped", 1, "\t\t", "Too Complex - Skipped\t\t@@1\n"},
      {"", 0, "", "@@0\n"},
      {"x", -3, nullptr, "x\t\t\t@@-3\n"},
      {"y", 123456, " ", "y @@123456\n"},
  };
  for (const TextCase& c : cases) {
    std::string log = "before\n";
    if (c.tabs)
      AppendComplaint(log, c.text, c.tag, c.tabs);
    else
      AppendComplaint(log, c.text, c.tag);
    EXPECT_EQ(log, std::string("before\n") + c.line) << c.text;
  }
}

struct BlockCase {
  const char* block;
  const char* message;
  int tag;
  const char* line;
};

TEST(Complaint, BlockQuotedFirst) {
  const BlockCase cases[] = {
      {"G54D07*", "Invalid DCode", 39, "G54D07*\t\tInvalid DCode\t\t\t@@39\n"},
      {"%ADD10XYZ*%", "Invalid Aperture Definition", 30, "%ADD10XYZ*%\t\tInvalid Aperture Definition\t\t\t@@30\n"},
      {"", "Aperture Macro Definition Missing", 5, "\t\tAperture Macro Definition Missing\t\t\t@@5\n"},
      {"1 1 $1", "", 12, "1 1 $1\t\t\t\t\t@@12\n"},
  };
  for (const BlockCase& c : cases) {
    std::string log;
    AppendBlockComplaint(log, c.block, c.message, c.tag);
    EXPECT_EQ(log, c.line) << c.block;
  }
}

// The boundary complaint the builders and the Gerber reader share.
TEST(Complaint, TooManySides) {
  std::string log;
  AppendTooManySides(log, TooManySides::kSkipped);
  AppendTooManySides(log, TooManySides::kSplit);
  EXPECT_EQ(log,
            "A Boundary Exceeds 16,000 Sides - Skipped\t\t\t\t\t@@41\n"
            "A Boundary Exceeds 16,000 Sides - (Created 2 Boundaries)\t\t\t\t\t@@41\n");
}

}  // namespace
}  // namespace vorplex
